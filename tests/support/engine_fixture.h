// A fresh engine per test, with a log capture and a component that runs a body on Start.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace testsupport {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : engine_(std::make_unique<engine::Engine>()) { engine::Log::SetEnabled(true); }

  // Steps n frames of dt seconds.
  void Step(int n = 1, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine_->Step(dt);
  }
  std::uint64_t Frame() const { return engine_->time().frameCount; }

  std::unique_ptr<engine::Engine> engine_;
  engine::ScopedLogCapture log_;
};

// A component that does nothing but own tasks started from tests.
class TaskHost : public engine::Component {
  ENGINE_COMPONENT("Tests.TaskHost")
};

}  // namespace testsupport
