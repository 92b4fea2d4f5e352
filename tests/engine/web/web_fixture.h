// The fixture of web tests: a fresh engine (with default web settings), a test server, and stepping frames until a request ends.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/web/web_request.h"
#include "engine/web/web_settings.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/test_server.h"

namespace webtest {

using namespace std::chrono_literals;

// Web settings a test sets belong to its engine and end with it.
class WebTest : public testsupport::EngineTest {
 protected:
  // Sends and steps until the request is done.
  void Run(engine::WebRequest& request) {
    request.Send();
    ASSERT_TRUE(StepUntil([&] { return request.IsDone(); })) << request.url();
  }

  testsupport::TestServer server_;
};

}  // namespace webtest
