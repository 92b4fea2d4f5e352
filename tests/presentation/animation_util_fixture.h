// Animation utility tests' ground: a fresh engine, the script manager's Lua with a dispatcher that
// records the script events it receives, and a "Door" object whose Animation holds the clip "Open"
// (1 s, local x = seconds into the clip, the key frame "Mid" at 0.4 s) reachable from Lua as `anim`.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/lua/env.h"
#include "script/script_manager.h"
#include "tests/support/engine_fixture.h"

namespace animutiltest {

// 1/8 s: sums of it are exact.
inline constexpr float kDt = 0.125f;

class AnimationUtilTest : public testsupport::EngineTest {
 protected:
  AnimationUtilTest() {
    door_ = engine::GameObject::Create("Door");
    anim_ = door_->AddComponent<engine::Animation>();
    anim_->SetPlayAutomatically(false);
    clip_ = std::make_shared<engine::AnimationClip>("Open", 1.0f, 30.0f, engine::WrapMode::Once);
    engine::Keyframe start, end;
    end.time = end.value = 1;
    clip_->AddCurve(engine::AnimationCurve("", engine::CurveProperty::LocalPositionX, {start, end}));
    clip_->AddEvent({0.4f, "AddKeyFrameName", "Mid", 0, 0});
    anim_->AddClip(clip_, "Open");

    auto* scripts = Common::Utils::ScriptManager::Instance();
    scripts->InitLuaEnv();
    Lua(R"(
      events = {}
      Common.Utils.ScriptManager.Instance:SetDispathcLuaEventFunc(function(...)
        local parts = {}
        for i = 1, select('#', ...) do
          local v = select(i, ...)
          if type(v) == 'table' then v = table.concat(v, ';') elseif type(v) == 'userdata' then v = v.name end
          parts[i] = tostring(v)
        end
        events[#events + 1] = table.concat(parts, ',')
      end)
      AnimationUtil = Common.Utils.AnimationUtil
      anim = engine.GameObject.Find('Door'):GetComponent('Animation')
      calls = {}
      function Recorder(name) return function() calls[#calls + 1] = name .. '@' .. engine.Time.frameCount end end
    )");
  }

  void Frames(int n, float dt = kDt) { Step(n, dt); }
  void Lua(const std::string& code) { Common::Utils::ScriptManager::Instance()->LuaEnv()->DoString(code, "test"); }
  std::string Str(const std::string& expression) {
    return Common::Utils::ScriptManager::Instance()
        ->LuaEnv()
        ->DoString("return tostring(" + expression + ")", "probe")
        .at(0)
        .As<std::string>();
  }
  // The callbacks run so far, "name@frame" joined by "|", and the script events likewise.
  std::string Calls() { return Str("table.concat(calls, '|')"); }
  std::string Events() { return Str("table.concat(events, '|')"); }
  float X() const { return door_->transform()->localPosition().x; }
  int Event2LuaCount(const std::string& key) const {
    int count = 0;
    for (const auto& e : clip_->events()) count += e.functionName == "Event2Lua" && e.stringParameter == key;
    return count;
  }

  engine::GameObject* door_ = nullptr;
  engine::Animation* anim_ = nullptr;
  std::shared_ptr<engine::AnimationClip> clip_;
};

}  // namespace animutiltest
