// Errors across the boundary: one LuaError type with message and traceback, C++ exceptions turned
// into Lua errors after their destructors ran, and nested host/Lua calls.
#include <gtest/gtest.h>

#include "tests/engine/lua/lua_fixture.h"

namespace {

using engine::lua::LuaError;
using engine::lua::LuaFunction;
using luatest::LuaTest;
using luatest::Tracked;

// Needs no setup beyond the shared fixture. Since Tracked::live is static and carries over between
// tests, a test that checks it sets it to 0 first.
class LuaErrors : public LuaTest {};

TEST_F(LuaErrors, ScriptErrorsArriveWithMessageAndTraceback) {
  // Taken before the failing chunks and compared at the end, so an error path that leaves values
  // on the Lua stack shows up.
  const int top = lua_gettop(env_.state());
  try {
    // The leading '@' tells Lua that the chunk name is a file name, so positions read
    // "game/main.lua:1:" and not [string "..."].
    env_.DoString("local function inner() error('boom') end\nfunction outer() inner() end\nouter()", "@game/main.lua");
    FAIL() << "no error";
  } catch (const LuaError& e) {
    EXPECT_EQ(e.message(), "game/main.lua:1: boom");
    EXPECT_NE(e.traceback().find("stack traceback:"), std::string::npos);
    EXPECT_NE(e.traceback().find("in function 'outer'"), std::string::npos) << e.traceback();
  }
  try {
    // This fails while compiling; no function was running, so the traceback is empty.
    env_.DoString("x = = 1");
    FAIL() << "no error";
  } catch (const LuaError& e) {
    EXPECT_NE(e.message().find("[string \"chunk\"]:1:"), std::string::npos);
    EXPECT_TRUE(e.traceback().empty());
  }
  // An error object need not be a string: __tostring supplies the message if present, otherwise a
  // generic text names the type.
  EXPECT_EQ(ErrorOf("error(setmetatable({}, {__tostring = function() return 'custom' end}))"), "custom");
  EXPECT_EQ(ErrorOf("error({})"), "(error object is a table value)");
  EXPECT_EQ(lua_gettop(env_.state()), top);  // the stack is as it was
}

TEST_F(LuaErrors, AHostExceptionBecomesALuaErrorAfterItsDestructorsRan) {
  Tracked::live = 0;
  env_.DoString(R"(
    ok, message = pcall(Tests.Util.Statics.Throw, 'disk full')
  )");
  // Throw holds a Tracked guard when it throws; 0 means the guard was destroyed before the script
  // got the error.
  EXPECT_EQ(Tracked::live, 0);
  EXPECT_FALSE(Eval<bool>("return ok"));
  EXPECT_EQ(Eval<std::string>("return message"), "disk full");
  const std::string message = ErrorOf("\nTests.Util.Statics.Throw('no space')");
  EXPECT_EQ(message, "[string \"chunk\"]:2: no space");
  EXPECT_EQ(Tracked::live, 0);
}

TEST_F(LuaErrors, ErrorsPropagateThroughNestedHostAndLuaCalls) {
  Tracked::live = 0;
  // Lua -> host (CallBack) -> Lua (the function) -> host (CallBack) -> Lua (the innermost, failing).
  env_.DoString(R"(
    local S = Tests.Util.Statics
    function innermost(x) if x > 1 then error('deep failure ' .. x) end return x end
    function middle(x) return S.CallBack(innermost, x + 1) end
    function top() return S.CallBack(middle, 1) end
  )");
  try {
    env_.GetFunction<int()>("top")();
    FAIL() << "no error";
  } catch (const LuaError& e) {
    EXPECT_EQ(e.message(), "[string \"chunk\"]:3: deep failure 2");
    EXPECT_NE(e.traceback().find("in function 'innermost'"), std::string::npos) << e.traceback();
    EXPECT_NE(e.traceback().find("in function 'top'"), std::string::npos) << e.traceback();
  }
  // Both nested CallBack frames held a guard, so 0 shows that each host frame was unwound.
  EXPECT_EQ(Tracked::live, 0);
  // Caught in the middle by a script, the inner error is an ordinary Lua error.
  EXPECT_EQ(Eval<std::string>(R"(
    local ok, message = pcall(Tests.Util.Statics.CallBack, innermost, 5)
    return message
  )"),
            "[string \"chunk\"]:3: deep failure 5");
  // The same route still works after the failures: 1 is not above 1, so innermost returns it.
  EXPECT_EQ(Eval<int>("return Tests.Util.Statics.CallBack(innermost, 1)"), 1);
}

TEST_F(LuaErrors, HostCallsBackIntoLuaFromInsideACoroutine) {
  // The callback returns 2 * 3 before the coroutine yields, so the yield never has to cross a host
  // frame; the first resume hands out the 6.
  EXPECT_EQ(Eval<int>(R"(
    local S = Tests.Util.Statics
    return coroutine.wrap(function()
      local v = S.CallBack(function(x) return x * 3 end, 2)
      coroutine.yield(v)
    end)()
  )"),
            6);
  // Level 0 keeps error from adding a position, so the message is exactly 'inside'.
  EXPECT_EQ(Eval<std::string>(R"(
    local co = coroutine.create(function()
      return Tests.Util.Statics.CallBack(function() error('inside', 0) end, 1)
    end)
    local ok, message = coroutine.resume(co)
    return message
  )"),
            "inside");
}

TEST_F(LuaErrors, CallsIntoADisposedEnvironmentFail) {
  LuaFunction f = Eval<LuaFunction>("return function() return 1 end");
  env_.Dispose();
  EXPECT_FALSE(env_.IsOpen());
  // f was obtained before Dispose and is still held by the host; calling it must raise a LuaError
  // and not touch the closed state.
  EXPECT_THROW(f.Call<int>(), LuaError);
  EXPECT_THROW(env_.DoString("return 1"), LuaError);
  EXPECT_FALSE(f.ref().IsOpen());
}

struct Disposer {
  engine::lua::LuaEnv* env;
  void Run() { env->Dispose(); }
};

TEST_F(LuaErrors, DisposingFromInsideAScriptCallClosesWhenTheCallReturns) {
  // Static storage lets the lambda below name it without a capture; env is set anew to this
  // fixture's environment.
  static Disposer disposer;
  disposer.env = &env_;
  registry_.Class<Disposer>("Tests.Disposer").Static("Get", [] { return &disposer; }).Method("Run", &Disposer::Run);
  env_.Bind(registry_);
  // The return after Run must still execute, so Dispose cannot close the state while the chunk is
  // running on it.
  const engine::lua::LuaValues results = env_.DoString("Tests.Disposer.Get():Run(); return 'finished'");
  ASSERT_EQ(results.size(), 1u);
  // The result is read after the environment has closed, so it must stay readable without it.
  EXPECT_EQ(results[0].As<std::string>(), "finished");
  EXPECT_FALSE(env_.IsOpen());
}

}  // namespace
