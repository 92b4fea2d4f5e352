// One Lua value per host object, however it is pushed: through a base pointer first and a derived
// one later, the object stays the same table key.
#include <gtest/gtest.h>

#include "tests/engine/lua/lua_fixture.h"

namespace {

using luatest::Counter;
using luatest::LoudCounter;
using luatest::LuaTest;

// Derived from a registered class but not registered itself: pushed as Counter*, the bridge can
// only give it the Counter class.
class UnlistedLoudCounter : public LoudCounter {};

using LuaObjectIdentity = LuaTest;

TEST_F(LuaObjectIdentity, ABasePushThenADerivedPushGiveOneValue) {
  auto* loud = engine::GameObject::Create("c")->AddComponent<UnlistedLoudCounter>();
  loud->label = "hey";
  env_.SetGlobal("asBase", static_cast<Counter*>(loud));
  env_.DoString("seen = {[asBase] = 'first'}");
  env_.SetGlobal("asDerived", static_cast<LoudCounter*>(loud));
  EXPECT_TRUE(Eval<bool>("return rawequal(asBase, asDerived)"));
  EXPECT_EQ(Eval<std::string>("return seen[asDerived]"), "first");
  EXPECT_EQ(Eval<std::string>("return asBase:Shout()"), "hey!") << "the one value now has the derived class's members";
  env_.SetGlobal("again", static_cast<Counter*>(loud));
  EXPECT_TRUE(Eval<bool>("return rawequal(again, asBase)"));
  engine::Destroy(loud);
  EXPECT_TRUE(Eval<bool>("return engine.isnull(asBase) and engine.isnull(asDerived)"));
}

}  // namespace
