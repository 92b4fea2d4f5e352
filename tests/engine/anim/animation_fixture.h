// Clip animation tests: an engine per test, frames of an exactly representable dt, a receiver that
// records the events it is given, and clips built in code or from JSON.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/animation_event_receiver.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/support/engine_fixture.h"

namespace animtest {

// 1/8 s: sums of it are exact.
inline constexpr float kDt = 0.125f;

// Records "functionName:stringParameter" for every event whose function it handles.
class EventLog : public engine::Component, public engine::AnimationEventReceiver {
  ENGINE_COMPONENT("Tests.EventLog")

 public:
  bool OnAnimationEvent(const engine::AnimationEvent& event) override {
    if (event.functionName != "Mark") return false;
    seen.push_back(event.stringParameter);
    return true;
  }
  std::vector<std::string> seen;
};

class AnimationTest : public testsupport::EngineTest {
 protected:
  void Frames(int n, float dt = kDt) { Step(n, dt); }

  // A clip of `length` seconds moving local x from 0 to `length` (x tells the sampled time), with
  // a "Mark" event named after each given time.
  static std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, float length, engine::WrapMode mode,
                                                     std::vector<float> marks = {}) {
    auto clip = std::make_shared<engine::AnimationClip>(name, length, 30.0f, mode);
    engine::Keyframe start, end;
    end.time = end.value = length;
    clip->AddCurve(engine::AnimationCurve("", engine::CurveProperty::LocalPositionX, {start, end}));
    for (float t : marks) clip->AddEvent({t, "Mark", std::to_string(t).substr(0, 5), 0, 0});
    return clip;
  }

  // An object with an EventLog and an Animation that does not play by itself.
  engine::Animation& Animated(const std::string& name = "Door") {
    object_ = engine::GameObject::Create(name);
    events_ = object_->AddComponent<EventLog>();
    auto* animation = object_->AddComponent<engine::Animation>();
    animation->SetPlayAutomatically(false);
    return *animation;
  }
  float X() const { return object_->transform()->localPosition().x; }

  engine::GameObject* object_ = nullptr;
  EventLog* events_ = nullptr;
};

}  // namespace animtest
