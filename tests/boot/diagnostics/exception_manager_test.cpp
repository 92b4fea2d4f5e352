// ExceptionManager: which log lines reach the script callback, and no recursion through it.
#include <stdexcept>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "boot/exception_manager.h"
#include "tests/boot/diagnostics/diagnostics_fixture.h"

namespace diagtest {
namespace {

using Common::Utils::ExceptionManager;
using engine::LogKind;

// Writes log lines of different kinds and checks which of them reach the script callback. The
// fixture makes sure the ExceptionManager exists and installs a callback that collects message and
// stack pairs in forwarded_; some tests put their own callback in its place, since setting one
// replaces the last. Forwarding has to survive a callback that logs or throws, and stops while the
// component is disabled.
class ExceptionManagerTest : public DiagnosticsTest {
 protected:
  ExceptionManagerTest() {
    ExceptionManager::Instance();
    ExceptionManager::SetExceptionCallback([this](const std::string& message, const std::string& stack) {
      forwarded_.emplace_back(message, stack);
    });
  }
  std::vector<std::pair<std::string, std::string>> forwarded_;
};

TEST_F(ExceptionManagerTest, ErrorAssertAndExceptionLinesAreForwardedPlainAndWarningLinesAreNot) {
  const struct {
    LogKind kind;
    bool forwarded;
  } cases[] = {{LogKind::Log, false}, {LogKind::Warning, false}, {LogKind::Error, true}, {LogKind::Assert, true},
               {LogKind::Exception, true}};
  for (const auto& c : cases) {
    // Each row counts only its own line, so the size check can ask for exactly one.
    forwarded_.clear();
    engine::Log::Write(c.kind, std::string(engine::LogKindName(c.kind)) + " line", "stack of it");
    SCOPED_TRACE(std::string(engine::LogKindName(c.kind)));
    if (c.forwarded) {
      ASSERT_EQ(forwarded_.size(), 1u);
      EXPECT_EQ(forwarded_[0].first, std::string(engine::LogKindName(c.kind)) + " line");
      EXPECT_EQ(forwarded_[0].second, "stack of it");
    } else {
      EXPECT_TRUE(forwarded_.empty());
    }
  }
}

TEST_F(ExceptionManagerTest, ACallbackThatLogsAnErrorIsNotEnteredAgain) {
  int calls = 0;
  ExceptionManager::SetExceptionCallback([&calls](const std::string& message, const std::string&) {
    ++calls;
    // This is an error line too, the kind that gets forwarded; without a guard the callback would
    // call itself without end.
    engine::LogError("script saw: {0}", message);
  });
  engine::LogError("first");
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log_->Contains("script saw: first")) << "the callback's own line is still logged";
  engine::LogError("second");
  EXPECT_EQ(calls, 2) << "forwarding resumes once the callback has returned";
}

TEST_F(ExceptionManagerTest, ACallbackThatThrowsIsLoggedAndForwardingGoesOn) {
  int calls = 0;
  ExceptionManager::SetExceptionCallback([&calls](const std::string&, const std::string&) {
    ++calls;
    throw std::runtime_error("script error in handler");
  });
  // The exception must not travel out of the logging call into the code that logged.
  EXPECT_NO_THROW(engine::LogError("one"));
  EXPECT_TRUE(log_->Contains("the exception callback failed: script error in handler"));
  engine::LogError("two");
  // Two errors give exactly two calls, so the line reporting the callback's failure was not itself
  // passed to the callback.
  EXPECT_EQ(calls, 2);
}

TEST_F(ExceptionManagerTest, NoCallbackOrADisabledComponentForwardsNothing) {
  // An empty function takes the fixture's callback away.
  ExceptionManager::SetExceptionCallback({});
  engine::LogError("nobody listens");
  EXPECT_TRUE(forwarded_.empty());

  ExceptionManager::SetExceptionCallback([this](const std::string& m, const std::string& s) { forwarded_.emplace_back(m, s); });
  ExceptionManager::Instance()->SetEnabled(false);
  engine::LogError("disabled");
  EXPECT_TRUE(forwarded_.empty());
  ExceptionManager::Instance()->SetEnabled(true);
  // Off and on once more: a subscription left behind by disabling would deliver the next line
  // twice.
  ExceptionManager::Instance()->SetEnabled(false);
  ExceptionManager::Instance()->SetEnabled(true);
  engine::LogError("enabled again");
  EXPECT_EQ(forwarded_.size(), 1u) << "one subscription however often it is enabled";
}

}  // namespace
}  // namespace diagtest
