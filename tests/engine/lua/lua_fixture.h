// Sample host classes bound into a fresh Lua environment for the bridge's tests.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/lua/bridge.h"
#include "tests/support/engine_fixture.h"

namespace luatest {

// Counts live instances: proves destructors ran when a host function throws.
struct Tracked {
  static inline int live = 0;
  Tracked() { ++live; }
  Tracked(const Tracked&) { ++live; }
  ~Tracked() { --live; }
};

// A component: an engine object whose script references follow its liveness.
class Counter : public engine::Component {
  ENGINE_COMPONENT("Tests.Counter")

 public:
  int value = 0;
  std::string label = "counter";
  engine::Vector3 position{1, 2, 3};
  engine::Event<int> changed;

  void Add(int n) {
    value += n;
    changed.Invoke(value);
  }
  int Value() const { return value; }
  bool IsSame(const Counter* other) const { return other == this; }
};

// A subclass registered with Counter as base.
class LoudCounter : public Counter {
  ENGINE_COMPONENT("Tests.LoudCounter")

 public:
  std::string Shout() const { return label + "!"; }
};

// A host singleton referenced by raw pointer (it outlives every environment).
struct Service {
  std::string name = "service";
  int calls = 0;
  int Call(int x) {
    ++calls;
    return x * 2;
  }
};

struct Statics {
  static inline std::string cdn = "https://cdn";
  static int Add(int a, int b) { return a + b; }
  static std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? std::string(separator) : "") + parts[i];
    return out;
  }
  static std::optional<int> Half(int n) { return n % 2 == 0 ? std::optional<int>(n / 2) : std::nullopt; }
  static engine::Vector3 Scale(const engine::Vector3& v, float k) { return v * k; }
  static std::tuple<int, std::string> Pair() { return {7, "seven"}; }
  static void Throw(const std::string& message) {
    Tracked guard;
    throw std::runtime_error(message);
  }
  // Calls back into Lua from inside a host function.
  static int CallBack(const engine::lua::LuaFunction& fn, int x) {
    Tracked guard;
    return fn.Call<int>(x);
  }
};

inline Service& TheService() {
  static Service service;
  return service;
}

inline void DeclareTestClasses(engine::lua::Registry& registry) {
  registry.Class<Counter>("Tests.Counter")
      .Method("Add", &Counter::Add)
      .Method("IsSame", &Counter::IsSame)
      .Method("Twice", [](Counter& c) { return c.value * 2; })
      .Getter("Value", &Counter::Value)
      .Property("label", &Counter::label)
      .Property("position", &Counter::position)
      .Event("changed", &Counter::changed);
  registry.Class<LoudCounter>("Tests.LoudCounter").Base<Counter>().Method("Shout", &LoudCounter::Shout);
  registry.Class<Service>("Tests.Service")
      .Static("Get", [] { return &TheService(); })
      .Method("Call", &Service::Call)
      .Property("name", &Service::name)
      .Getter("calls", &Service::calls);
  registry.Class<Statics>("Tests.Util.Statics")
      .Static("Add", &Statics::Add)
      .Static("Join", &Statics::Join)
      .Static("Half", &Statics::Half)
      .Static("Scale", &Statics::Scale)
      .Static("Pair", &Statics::Pair)
      .Static("Throw", &Statics::Throw)
      .Static("CallBack", &Statics::CallBack)
      .StaticProperty("CDN", &Statics::cdn)
      .StaticGetter("Version", [] { return std::string("1.0"); });
}

// A fresh engine and a Lua environment bound to the test classes.
class LuaTest : public testsupport::EngineTest {
 protected:
  LuaTest() {
    DeclareTestClasses(registry_);
    env_.Bind(registry_);
  }

  // Runs code and returns its first result converted to T.
  template <typename T>
  T Eval(const std::string& code) {
    engine::lua::LuaValues results = env_.DoString(code);
    return results.empty() ? engine::lua::LuaValue().As<T>() : results.front().As<T>();
  }
  // The message of the LuaError the code raises ("" when it raises none).
  std::string ErrorOf(const std::string& code) {
    try {
      env_.DoString(code);
    } catch (const engine::lua::LuaError& e) {
      return e.message();
    }
    return "";
  }
  Counter* NewCounter(const std::string& global = "counter") {
    Counter* counter = engine::GameObject::Create("c")->AddComponent<Counter>();
    env_.SetGlobal(global, counter);
    return counter;
  }

  engine::lua::Registry registry_;
  engine::lua::LuaEnv env_;
};

}  // namespace luatest
