// A fresh engine with the animator and director components registered, objects from template text,
// and clips whose pose tells the time they were sampled at (local x = seconds into the clip).
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/track_asset.h"
#include "engine/anim/register_timeline_components.h"
#include "engine/content/object_template.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/support/engine_fixture.h"

namespace timelinetest {

class TimelineTest : public testsupport::EngineTest {
 protected:
  TimelineTest() {
    engine::RegisterEngineComponents();
    engine::RegisterTimelineComponents();
  }

  engine::GameObject* Instantiate(const std::string& text) {
    auto tpl = engine::ObjectTemplate::Parse(text);
    EXPECT_TRUE(tpl) << tpl.message();
    return tpl ? (*tpl)->Instantiate() : nullptr;
  }

  // A clip of `length` seconds moving local x from 0 to `length`, played once.
  static std::shared_ptr<engine::AnimationClip> ClockClip(const std::string& name, float length) {
    auto clip = std::make_shared<engine::AnimationClip>(name, length, 30.0f, engine::WrapMode::Once);
    engine::Keyframe start, end;
    end.time = end.value = length;
    clip->AddCurve(engine::AnimationCurve("", engine::CurveProperty::LocalPositionX, {start, end}));
    return clip;
  }

  // Gives `object` an Animation holding clock clips of these names, each `length` long.
  static engine::Animation* AddClips(engine::GameObject& object, std::initializer_list<const char*> names,
                                     float length = 1) {
    auto* animation = object.GetComponent<engine::Animation>();
    if (!animation) animation = object.AddComponent<engine::Animation>();
    animation->SetPlayAutomatically(false);
    for (const char* name : names) animation->AddClip(ClockClip(name, length), name);
    return animation;
  }

  static float X(const engine::GameObject& object) { return object.transform()->localPosition().x; }

  // An animation-track entry: the named clip from `start`, for its own length.
  static engine::TrackClip ClipAt(std::string name, double start) {
    engine::TrackClip clip;
    clip.clip = std::move(name);
    clip.start = start;
    return clip;
  }
};

}  // namespace timelinetest
