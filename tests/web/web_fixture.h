// The fixture of web tests: a fresh engine, a test server, and stepping frames until a request ends.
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

class WebTest : public testsupport::EngineTest {
 protected:
  WebTest() { ResetSettings(); }
  ~WebTest() override { ResetSettings(); }

  static void ResetSettings() {
    engine::WebSettings::SetCaFile("");
    engine::WebSettings::SetConnectTimeout(0);  // 0: the defaults
    engine::WebSettings::SetStallTimeout(0);
  }


  // Sends and steps until the request is done.
  void Run(engine::WebRequest& request) {
    request.Send();
    ASSERT_TRUE(StepUntil([&] { return request.IsDone(); })) << request.url();
  }

  testsupport::TestServer server_;
};

}  // namespace webtest
