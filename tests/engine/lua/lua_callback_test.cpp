// std::function<void(...)> parameters of registered members: the bridge makes them from script
// functions, calls them with their arguments, and logs a script error under the member's name
// instead of letting it reach the host code that calls back.
#include <functional>
#include <map>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/lua/surface.h"
#include "tests/engine/lua/lua_fixture.h"

namespace {

// Keeps one listener and calls it from host code, then goes on with its own bookkeeping.
struct Notifier {
  using Listener = std::function<void(int, const std::string&, luatest::Counter*)>;
  // Static, so it outlives the fixture of a single test; the fixture's destructor has to empty it.
  static inline Listener shared;

  Listener listener;
  int fired = 0;

  void Listen(Listener fn) { listener = std::move(fn); }
  static void ListenShared(Listener fn) { shared = std::move(fn); }
  void Fire(int n, const std::string& text, luatest::Counter* counter) {
    // Calling an empty std::function throws std::bad_function_call, so the listener is tested
    // first.
    if (listener) listener(n, text, counter);
    // Reached only when the listener returns normally, which lets the tests use the count as proof
    // that the host went on after a script error.
    ++fired;
  }
  bool HasListener() const { return static_cast<bool>(listener); }
};

class LuaCallbacks : public luatest::LuaTest {
 protected:
  // The base constructor has already bound registry_ once. Notifier is registered after that, so
  // the environment is bound again before notifier_ is handed over as a global.
  LuaCallbacks() {
    registry_.Class<Notifier>("Tests.Notifier")
        .Method("Listen", &Notifier::Listen)
        .Method("Fire", &Notifier::Fire)
        .Getter("HasListener", &Notifier::HasListener)
        .Static("ListenShared", &Notifier::ListenShared);
    env_.Bind(registry_);
    env_.SetGlobal("notifier", &notifier_);
  }
  // This body runs before the base class destroys env_, so the script function kept in the static
  // is released while its environment still exists, and no listener leaks into the next test.
  ~LuaCallbacks() override { Notifier::shared = {}; }

  std::vector<std::string> Exceptions() { return log_->Messages(engine::LogKind::Exception); }

  Notifier notifier_;
};

TEST_F(LuaCallbacks, AScriptListenerCalledFromHostCodeReceivesItsArguments) {
  luatest::Counter* counter = NewCounter();
  counter->value = 5;
  env_.DoString(R"(
    notifier:Listen(function(n, text, c) got = n .. ' ' .. text .. ' ' .. c.Value end)
    Tests.Notifier.ListenShared(function(n) shared = n end)
  )");
  // The listener joins 3, "apples" and c.Value with spaces; Value is a getter, so the script reads
  // 5 without calling it.
  notifier_.Fire(3, "apples", counter);
  // The script function declares only n, so Lua drops the empty text and the null counter.
  Notifier::shared(9, "", nullptr);
  EXPECT_EQ(Eval<std::string>("return got"), "3 apples 5");
  EXPECT_EQ(Eval<int>("return shared"), 9);
}

TEST_F(LuaCallbacks, AnErrorInTheListenerIsLoggedUnderTheMembersNameAndTheHostGoesOn) {
  env_.DoString("notifier:Listen(function() error('no room') end)\n"
                "Tests.Notifier.ListenShared(function() error('no time') end)");
  EXPECT_NO_THROW(notifier_.Fire(1, "", nullptr));
  EXPECT_NO_THROW(Notifier::shared(1, "", nullptr));
  // Called back from a host call a script made: the script goes on too.
  env_.DoString("notifier:Fire(2, '', nil)\nafter = notifier.HasListener");
  // One call came from the host and one from the script; both got past the failing listener to the
  // increment.
  EXPECT_EQ(notifier_.fired, 2);
  EXPECT_TRUE(Eval<bool>("return after"));

  const std::vector<std::string> errors = Exceptions();
  // Two errors come from the direct calls and the third from the Fire made by the script, in that
  // order.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "Tests.Notifier.Listen callback: [string \"chunk\"]:1: no room");
  EXPECT_EQ(errors[1], "Tests.Notifier.ListenShared callback: [string \"chunk\"]:2: no time");
  EXPECT_EQ(errors[2], errors[0]);
  EXPECT_NE(log_->lines.back().stack.find("stack traceback:"), std::string::npos);
}

TEST_F(LuaCallbacks, NilGivesAnEmptyFunctionAndANonFunctionIsABadArgument) {
  env_.DoString("notifier:Listen(function() end)");
  EXPECT_TRUE(notifier_.HasListener());
  // Nil replaces the stored listener with an empty function, so HasListener turns from true to
  // false.
  env_.DoString("notifier:Listen(nil)");
  EXPECT_FALSE(notifier_.HasListener());
  EXPECT_EQ(ErrorOf("notifier:Listen('later')"),
            "[string \"chunk\"]:1: bad argument #1 to 'Tests.Notifier.Listen' (function expected, got string)");
}

TEST_F(LuaCallbacks, AListenerOutlivingItsEnvironmentIsSkipped) {
  env_.DoString("notifier:Listen(function() error('gone') end)");
  env_.Dispose();
  // notifier_ still holds its function after Dispose. Had the script body run, 'gone' would have
  // been logged, so the empty log shows that the call was skipped.
  EXPECT_NO_THROW(notifier_.Fire(1, "", nullptr));
  EXPECT_TRUE(Exceptions().empty());
}

TEST_F(LuaCallbacks, TheSurfacePrintsTheParameterAsFunction) {
  std::map<std::string, std::string> signatures;
  for (const engine::lua::SurfaceRow& row : engine::lua::DescribeSurface(registry_)) {
    // The surface also has rows for the fixture's other classes, hence the filter on the owner. A
    // missing member would read as "" from the map and fail the comparison below.
    if (row.owner == "Tests.Notifier") signatures[row.member] = row.signature;
  }
  EXPECT_EQ(signatures["Listen"], "Listen(function)");
  EXPECT_EQ(signatures["ListenShared"], "ListenShared(function)");
}

}  // namespace
