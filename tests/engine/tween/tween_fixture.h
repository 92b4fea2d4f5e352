// An engine per test for tweens: frames of a fixed, exactly representable dt, and objects to move.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"
#include "tests/support/engine_fixture.h"

namespace tweentest {

// 1/8 s: sums of it are exact, so "the frame whose time reaches d" is plain to count.
inline constexpr float kDt = 0.125f;

class TweenTest : public testsupport::EngineTest {
 protected:
  void Frames(int n, float dt = kDt) { Step(n, dt); }
  static engine::Transform& Object(const std::string& name = "Mover", engine::Vector3 position = {}) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform()->SetPosition(position);
    return *object->transform();
  }
  static engine::TweenSystem& Tweens() { return engine::TweenSystem::Current(); }
};

}  // namespace tweentest
