// Host classes seen from Lua: static and instance operations, properties, events, bases, the text
// of the script surface.
#include <gtest/gtest.h>

#include "tests/engine/lua/lua_fixture.h"

namespace {

using luatest::Counter;
using luatest::LuaTest;

// Gives these tests a suite name of their own; the environment, registry and log come from
// LuaTest. NewCounter() returns a host object that scripts reach as the global counter, so both
// sides work on the same one.
class LuaBinding : public LuaTest {};

TEST_F(LuaBinding, ClassesAreReachedByTheirFullPath) {
  EXPECT_EQ(Eval<int>("return Tests.Util.Statics.Add(2, 3)"), 5);
  EXPECT_EQ(Eval<std::string>("return Tests.Util.Statics.Join({'a', 'b', 'c'}, '/')"), "a/b/c");
  // An odd number has no half here: the empty optional reaches Lua as nil and comes back as
  // nullopt.
  EXPECT_EQ(Eval<std::optional<int>>("return Tests.Util.Statics.Half(3)"), std::nullopt);
  EXPECT_TRUE(Eval<bool>("return require('Tests.Util.Statics') == Tests.Util.Statics"));
}

TEST_F(LuaBinding, StaticPropertiesReadAndWrite) {
  EXPECT_EQ(Eval<std::string>("return Tests.Util.Statics.CDN"), "https://cdn");
  env_.DoString("Tests.Util.Statics.CDN = 'https://other'");
  EXPECT_EQ(luatest::Statics::cdn, "https://other");
  // The field is static and outlives this test, so its old value is put back for other tests.
  luatest::Statics::cdn = "https://cdn";
  EXPECT_EQ(Eval<std::string>("return Tests.Util.Statics.Version"), "1.0");
  EXPECT_NE(ErrorOf("Tests.Util.Statics.Version = '2'").find("property 'Tests.Util.Statics.Version' is read-only"),
            std::string::npos);
  env_.DoString("function Tests.Util.Statics.Helper() return 'script helper' end");  // scripts may extend a class
  EXPECT_EQ(Eval<std::string>("return Tests.Util.Statics.Helper()"), "script helper");
}

TEST_F(LuaBinding, InstanceOperationsAndProperties) {
  Counter* counter = NewCounter();
  env_.DoString("counter:Add(5); counter:Add(2); counter.label = 'renamed'");
  EXPECT_EQ(counter->value, 7);
  EXPECT_EQ(counter->label, "renamed");
  EXPECT_EQ(Eval<int>("return counter.Value"), 7);
  EXPECT_EQ(Eval<int>("return counter:Twice()"), 14);
  EXPECT_TRUE(Eval<bool>("return counter:IsSame(counter)"));
  // Reading an unknown member gives nil, while assigning to one is an error.
  EXPECT_EQ(Eval<std::optional<int>>("return counter.NoSuchThing"), std::nullopt);
}

TEST_F(LuaBinding, MisuseOfMembersIsAClearError) {
  NewCounter();
  struct Case {
    const char* code;
    const char* message;
  };
  // Arguments are counted without self, so 'many' is argument 1. In counter.Add(5), called with a
  // dot, the 5 lands in the place of self, hence the "bad self" message.
  const Case cases[] = {
      {"counter.Value = 3", "property 'Tests.Counter.Value' is read-only"},
      {"counter.Missing = 3", "Tests.Counter has no property 'Missing'"},
      {"counter.Add = 3", "cannot assign to method 'Tests.Counter.Add'"},
      {"counter.label = {}", "bad value for property 'Tests.Counter.label' (string expected, got table)"},
      {"counter:Add('many')", "bad argument #1 to 'Tests.Counter.Add' (number expected, got string)"},
      {"counter.Add(5)", "bad self to 'Tests.Counter.Add' (Tests.Counter expected, got number)"},
      {"counter:IsSame(Tests.Service.Get())", "bad argument #1 to 'Tests.Counter.IsSame' (Tests.Counter expected, got Tests.Service)"},
      {"counter.changed = print", "cannot assign to event 'Tests.Counter.changed'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::string message = ErrorOf(c.code);
    // Searches for the message instead of comparing it, so text that Lua puts around it does not
    // matter.
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

TEST_F(LuaBinding, ABaseClassLendsItsMembersAndAcceptsDerivedObjects) {
  auto* loud = engine::GameObject::Create("loud")->AddComponent<luatest::LoudCounter>();
  engine::Component* asBase = loud;  // pushed through a base pointer: the most derived class is used
  env_.SetGlobal("loud", asBase);
  env_.DoString("loud:Add(4); loud.label = 'hey'");
  // Add and label are declared on the base class Counter, yet they work on the derived object.
  EXPECT_EQ(loud->value, 4);
  EXPECT_EQ(Eval<std::string>("return loud:Shout()"), "hey!");
  NewCounter();
  // The derived object passes as a Counter argument; the answer is false only because it is a
  // different object.
  EXPECT_TRUE(Eval<bool>("return counter:IsSame(loud) == false"));
  // The pattern keeps just the leading class name and leaves out whatever follows it.
  EXPECT_EQ(Eval<std::string>("return tostring(loud):match('^[%w.]+')"), "Tests.LoudCounter");
}

TEST_F(LuaBinding, ScriptsListenToHostEvents) {
  Counter* counter = NewCounter();
  // A function added twice is called twice, and Remove takes off one entry at a time. The
  // counter's values 1, 2 and 3 therefore meet one, two and one listeners, which gives 1,2,2,3.
  env_.DoString(R"(
    seen = {}
    function onChanged(v) seen[#seen + 1] = v end
    counter.changed:Add(onChanged)
    counter:Add(1)
    counter.changed:Add(onChanged)
    counter:Add(1)
    counter.changed:Remove(onChanged)
    counter:Add(1)
    counter.changed:Remove(onChanged)
    counter.changed:Remove(onChanged)  -- nothing left: does nothing
  )");
  // Raises the event from the host after the last removal; nothing more may appear in seen.
  counter->Add(10);
  EXPECT_EQ(Eval<std::string>("return table.concat(seen, ',')"), "1,2,2,3");
  EXPECT_EQ(counter->changed.ListenerCount(), 0u);
}

TEST_F(LuaBinding, AFailingListenerIsLoggedNotThrownAtTheHost) {
  Counter* counter = NewCounter();
  env_.DoString("counter.changed:Add(function(v) error('listener broke at ' .. v) end)");
  // The event is raised by host code, which must not see the script's error; it goes to the log as
  // an exception line instead.
  EXPECT_NO_THROW(counter->Add(3));
  // Stops the test if nothing was logged, since the reads of the last line below need one.
  ASSERT_EQ(log_->Messages(engine::LogKind::Exception).size(), 1u);
  EXPECT_NE(log_->lines.back().message.find("listener broke at 3"), std::string::npos);
  EXPECT_NE(log_->lines.back().stack.find("stack traceback:"), std::string::npos);
}

TEST_F(LuaBinding, DisposingTheEnvironmentTakesItsListenersOffHostEvents) {
  Counter* counter = NewCounter();
  env_.DoString("counter.changed:Add(function() end)");
  ASSERT_EQ(counter->changed.ListenerCount(), 1u);
  // The listener belongs to the environment, so it has to leave the event here; otherwise the Add
  // below would call into a closed environment.
  env_.Dispose();
  EXPECT_EQ(counter->changed.ListenerCount(), 0u);
  EXPECT_NO_THROW(counter->Add(1));
}

TEST_F(LuaBinding, RawPointerObjectsKeepTheirIdentity) {
  EXPECT_EQ(Eval<int>("local s = Tests.Service.Get(); return s:Call(21)"), 42);
  // rawequal ignores __eq, so the two calls must return the very same Lua object, not merely equal
  // ones.
  EXPECT_TRUE(Eval<bool>("return rawequal(Tests.Service.Get(), Tests.Service.Get())"));
  EXPECT_EQ(Eval<std::string>("return Tests.Service.Get().name"), "service");
}

TEST_F(LuaBinding, TheRegistryDescribesTheScriptSurface) {
  const std::string text = registry_.Describe();
  // The line break at the end of an entry makes it match up to the end of its line, so a return
  // type added to Add(integer) would fail. A question mark stands for a result that may be nil.
  for (const char* line : {
           "class Tests.Counter\n",
           "  method   Add(integer)\n",
           "  method   Twice() -> integer\n",
           "  method   IsSame(Tests.Counter) -> boolean\n",
           "  get      Value : integer\n",
           "  get/set  position : Vector3\n",
           "  event    changed(integer)\n",
           "class Tests.LoudCounter : Tests.Counter\n",
           "  static   Get() -> Tests.Service\n",
           "  static   Join({string}, string) -> string\n",
           "  static   Half(integer) -> integer?\n",
           "  static   CallBack(function, integer) -> integer\n",
           "  static   Pair() -> integer, string\n",
           "  static get/set  CDN : string\n",
           "record engine.Vector3 { x, y, z }\n",
       }) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
  EXPECT_LT(text.find("class Tests.Counter"), text.find("class Tests.LoudCounter"));  // sorted by path
  EXPECT_LT(text.find("class Tests.Service"), text.find("class Tests.Util.Statics"));
}

TEST(LuaRegistry, RefusesConflictingDeclarations) {
  // A fresh registry, so the only declarations in it are the ones made here.
  engine::lua::Registry registry;
  registry.Class<luatest::Service>("Tests.Service").Method("Call", &luatest::Service::Call);
  // A path already used by one type cannot be given to another.
  EXPECT_THROW(registry.Class<luatest::Statics>("Tests.Service"), std::logic_error);
  // Nor can a type that has a path be declared again under a second one.
  EXPECT_THROW(registry.Class<luatest::Service>("Tests.Other"), std::logic_error);
  EXPECT_THROW(registry.Class<luatest::Service>("Tests.Service").Method("Call", &luatest::Service::Call),
               std::logic_error);
  // Counter is not declared in this registry, so it cannot serve as a base; a base has to be
  // declared first.
  EXPECT_THROW(registry.Class<luatest::LoudCounter>("Tests.Loud").Base<luatest::Counter>(), std::logic_error);
}

}  // namespace
