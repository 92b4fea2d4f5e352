// A fresh engine per test, with a log capture and a component that runs a body on Start.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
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
  // Steps frames, letting real time pass between them (for work on other threads or sockets),
  // until `done` holds; false after `limit`.
  bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Step();
    }
    return true;
  }

  std::unique_ptr<engine::Engine> engine_;
  engine::ScopedLogCapture log_;
};

// A component that does nothing but own tasks started from tests.
class TaskHost : public engine::Component {
  ENGINE_COMPONENT("Tests.TaskHost")
};

}  // namespace testsupport
