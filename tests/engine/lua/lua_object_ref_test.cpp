// References to engine objects: identity while alive, empty once destroyed.
#include <gtest/gtest.h>

#include "tests/engine/lua/lua_fixture.h"

namespace {

using luatest::Counter;
using luatest::LuaTest;

// Checks that a live host object has one Lua value and that this value becomes an empty reference
// once engine::Destroy has run. NewCounter() leaves its object in the Lua global counter, and the
// chunks read that global while the test changes the object from the host side.
class LuaObjectRefs : public LuaTest {
 protected:
  // A null argument counts as -100, so it can't be confused with a counter whose value is 0: two
  // counters at 5 give 10, two nulls give -200.
  static int Sum(Counter* a, Counter* b) { return (a ? a->value : -100) + (b ? b->value : -100); }
};

TEST_F(LuaObjectRefs, TheSameObjectIsTheSameValue) {
  Counter* counter = NewCounter();
  env_.SetGlobal("again", counter);
  EXPECT_TRUE(Eval<bool>("return rawequal(counter, again)"));
  EXPECT_TRUE(Eval<bool>("local t = {[counter] = 'x'}; return t[again] == 'x'"));
  EXPECT_EQ(env_.GetGlobal<Counter*>("counter"), counter);
}

TEST_F(LuaObjectRefs, ADestroyedObjectReadsAsEmpty) {
  registry_.Class<LuaObjectRefs>("Tests.Refs").Static("Sum", &LuaObjectRefs::Sum);
  env_.Bind(registry_);
  Counter* counter = NewCounter();
  counter->value = 5;
  EXPECT_FALSE(Eval<bool>("return engine.isnull(counter)"));
  EXPECT_EQ(Eval<int>("return Tests.Refs.Sum(counter, counter)"), 10);
  engine::Destroy(counter);
  EXPECT_TRUE(Eval<bool>("return engine.isnull(counter)"));
  EXPECT_TRUE(Eval<bool>("return engine.isnull(nil)"));
  EXPECT_EQ(Eval<int>("return Tests.Refs.Sum(counter, nil)"), -200);  // passed to the host as nullptr
  EXPECT_EQ(env_.GetGlobal<Counter*>("counter"), nullptr);
  for (const char* code : {"counter:Add(1)", "return counter.Value", "counter.label = 'x'", "counter.changed:Add(print)"}) {
    SCOPED_TRACE(code);
    EXPECT_NE(ErrorOf(code).find(": object is destroyed"), std::string::npos) << ErrorOf(code);
  }
  EXPECT_EQ(Eval<std::string>("return tostring(counter)"), "Tests.Counter (destroyed)");
  Step();  // the storage is freed at the end of the frame: the reference stays safe
  EXPECT_TRUE(Eval<bool>("return engine.isnull(counter)"));
  // The message still names the class and method after the storage is freed, so its text must not
  // be read from the object.
  EXPECT_NE(ErrorOf("counter:Add(1)").find("Tests.Counter.Add: object is destroyed"), std::string::npos);
}

TEST_F(LuaObjectRefs, PushingADestroyedObjectGivesNil) {
  Counter* counter = engine::GameObject::Create("c")->AddComponent<Counter>();
  engine::Destroy(counter);
  // Here the first push comes after Destroy, so there is no older reference to reuse and the
  // script sees a plain nil.
  env_.SetGlobal("gone", counter);
  EXPECT_TRUE(Eval<bool>("return gone == nil"));
}

}  // namespace
