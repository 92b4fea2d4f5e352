// Motion utility tests' ground: a fresh engine stepped at a fixed dt, the tween components for
// templates, and the script manager's Lua, whose dispatcher records the script events it receives.
#pragma once

#include <string>

#include "engine/content/object_template.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/lua/env.h"
#include "engine/tween/register_tween_components.h"
#include "script/script_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/script_event_log.h"

namespace motiontest {

// 1/8 s: sums of it are exact, so the frame a tween ends in is plain to count.
inline constexpr float kDt = 0.125f;

class MotionTest : public testsupport::EngineTest {
 protected:
  MotionTest() {
    engine::RegisterEngineComponents();
    engine::RegisterTweenComponents();
    testsupport::RecordScriptEvents();
    Run("MotionUtil = Common.Utils.MotionUtil");
  }

  void Frames(int n, float dt = kDt) { Step(n, dt); }
  static engine::lua::LuaEnv& Lua() { return *Common::Utils::ScriptManager::Instance()->LuaEnv(); }
  static void Run(const std::string& code) { Lua().DoString(code, "test"); }
  // The script events received so far, "name,arg" joined by "|".
  static std::string Events() { return testsupport::RecordedScriptEvents(); }
  // The message of the error the code raises in a script ("" when it raises none).
  static std::string ErrorOf(const std::string& code) {
    return Lua()
        .DoString("local ok, message = pcall(function() " + code + " end) return ok and '' or tostring(message)")
        .at(0)
        .As<std::string>();
  }

  static engine::Transform& Object(const std::string& name, engine::Vector3 position = {}) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform()->SetPosition(position);
    return *object->transform();
  }
  static engine::GameObject* Instantiate(const std::string& text) {
    auto tpl = engine::ObjectTemplate::Parse(text);
    EXPECT_TRUE(tpl) << tpl.message();
    return tpl ? (*tpl)->Instantiate() : nullptr;
  }
  bool Logged(const std::string& text) {
    for (const std::string& line : log_->Messages(engine::LogKind::Log)) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

}  // namespace motiontest
