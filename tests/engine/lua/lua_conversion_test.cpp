// Values crossing between host and Lua: primitives, text with zeros, containers, records as copies.
#include <gtest/gtest.h>

#include <map>

#include "tests/engine/lua/lua_fixture.h"

namespace {

using engine::lua::LuaFunction;
using engine::lua::LuaValues;
using luatest::LuaTest;

// Adds a round-trip helper to the shared fixture. The identity function changes nothing, so a
// difference after Echo can only come from the conversion to Lua or the one back.
class LuaConversion : public LuaTest {
 protected:
  // Sends a value to Lua and back through an identity function.
  template <typename T>
  T Echo(const T& value) {
    LuaFunction echo = Eval<LuaFunction>("return function(v) return v end");
    // T is both the pushed type and the type read back. It is deduced from the argument, so a test
    // names it where the exact width matters.
    return echo.Call<T>(value);
  }
};

TEST_F(LuaConversion, ValuesSurviveTheRoundTrip) {
  EXPECT_EQ(Echo(42), 42);
  // This is -(2^53 + 1), which a double cannot hold: a detour through a Lua float would come back
  // as -9007199254740992.
  EXPECT_EQ(Echo<std::int64_t>(-9007199254740993LL), -9007199254740993LL);
  EXPECT_DOUBLE_EQ(Echo(0.1), 0.1);
  EXPECT_FLOAT_EQ(Echo(2.5f), 2.5f);
  EXPECT_EQ(Echo(true), true);
  EXPECT_EQ(Echo(false), false);
  // The length is given because a plain literal would end at the first zero; both the inner and
  // the trailing zero must survive.
  EXPECT_EQ(Echo(std::string("a\0b\0", 4)), std::string("a\0b\0", 4));
  EXPECT_EQ(Echo(std::optional<int>()), std::nullopt);
  EXPECT_EQ(Echo(std::optional<int>(3)), 3);
  // The empty string in the middle must keep its place, so the list stays three long.
  EXPECT_EQ(Echo(std::vector<std::string>{"x", "", "z"}), (std::vector<std::string>{"x", "", "z"}));
  EXPECT_EQ(Echo(std::map<std::string, int>{{"a", 1}, {"b", 2}}), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
  EXPECT_EQ(Echo(engine::Vector2{1, 2}), (engine::Vector2{1, 2}));
  EXPECT_EQ(Echo(engine::Vector3{1, -2, 3.5f}), (engine::Vector3{1, -2, 3.5f}));
  EXPECT_EQ(Echo(engine::Quaternion{0, 0.5f, 0, 1}), (engine::Quaternion{0, 0.5f, 0, 1}));
  EXPECT_EQ(Echo(engine::Color{0.1f, 0.2f, 0.3f, 0.4f}), (engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(Echo(engine::Rect{1, 2, 30, 40}), (engine::Rect{1, 2, 30, 40}));
}

TEST_F(LuaConversion, LuaValuesReadAsTheHostTypeLikeLuasOwnLibrary) {
  EXPECT_EQ(Eval<int>("return '10'"), 10);  // numeric strings convert
  EXPECT_EQ(Eval<int>("return 3.0"), 3);    // floats with an exact integer value
  EXPECT_EQ(Eval<std::string>("return 12"), "12");
  // Nil reads as false, following Lua's own truth rules, instead of raising a conversion error.
  EXPECT_FALSE(Eval<bool>("return nil"));
  EXPECT_EQ(Eval<engine::Color>("return {r = 0.5}"), (engine::Color{0.5f, 1, 1, 1}));  // missing fields keep defaults
  EXPECT_EQ(Eval<std::optional<std::string>>("return nil"), std::nullopt);
}

TEST_F(LuaConversion, ValuesThatDoNotConvertNameWhatWasExpected) {
  struct Case {
    const char* code;
    const char* message;
  };
  // The numeric cases differ in kind: 1.5 has no integer value at all, while 2^40 is a whole
  // number, 1099511627776, that does not fit an int. In the Join case the 2 converts to text, so
  // index 3 is the first element to fail.
  const Case cases[] = {
      {"return Tests.Util.Statics.Add(1.5, 2)", "bad argument #1 to 'Tests.Util.Statics.Add' (number has no integer representation)"},
      {"return Tests.Util.Statics.Add(1, 'x')", "bad argument #2 to 'Tests.Util.Statics.Add' (number expected, got string)"},
      {"return Tests.Util.Statics.Add(1)", "bad argument #2 to 'Tests.Util.Statics.Add' (number expected, got no value)"},
      {"return Tests.Util.Statics.Add(2^40, 1)", "bad argument #1 to 'Tests.Util.Statics.Add' (integer out of range)"},
      {"return Tests.Util.Statics.Join({'a', 2, {}}, ',')",
       "bad argument #1 to 'Tests.Util.Statics.Join' (string expected, got table at index 3)"},
      {"return Tests.Util.Statics.Scale({x = 1, y = 'up'}, 2)",
       "bad argument #1 to 'Tests.Util.Statics.Scale' (Vector3 expected, got table with field 'y' a string)"},
      {"return Tests.Util.Statics.Scale(engine.Color(), 2)",
       "bad argument #1 to 'Tests.Util.Statics.Scale' (Vector3 expected, got Color)"},
      {"return Tests.Util.Statics.Scale(Tests.Service.Get(), 2)",
       "bad argument #1 to 'Tests.Util.Statics.Scale' (Vector3 expected, got Tests.Service)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // ErrorOf returns "" when nothing is raised, so a case that unexpectedly succeeds fails the
    // search below.
    const std::string message = ErrorOf(c.code);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    // rfind with position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(message.rfind("[string \"chunk\"]:1: ", 0), 0u) << message;  // the caller's position
  }
}

TEST_F(LuaConversion, RecordsAreCopiesBothWays) {
  luatest::Counter* counter = NewCounter();
  env_.DoString(R"(
    local p = counter.position
    p.x = 99
    copy = p
    again = counter.position
  )");
  EXPECT_EQ(counter->position, (engine::Vector3{1, 2, 3}));  // the Lua copy changed, the host value did not
  EXPECT_EQ(Eval<float>("return copy.x"), 99);
  // rawequal compares identity and skips the metatable, so it shows that each read of the property
  // makes a new object; == compares the components.
  EXPECT_TRUE(Eval<bool>("return rawequal(again, copy) == false and again == engine.Vector3(1, 2, 3)"));
  // The assignment copies p into the host, so setting p.y to 0 afterwards must leave the host's 5
  // alone.
  env_.DoString("local p = engine.Vector3(4, 5, 6); counter.position = p; p.y = 0");
  EXPECT_EQ(counter->position, (engine::Vector3{4, 5, 6}));
}

TEST_F(LuaConversion, RecordTypesHaveArithmeticAndText) {
  // Multiplication binds first: (1, 1, 1) * 2 is (2, 2, 2), and adding (1, 2, 3) gives (3, 4, 5).
  EXPECT_EQ(Eval<engine::Vector3>("return engine.Vector3(1, 2, 3) + engine.Vector3(1, 1, 1) * 2"),
            (engine::Vector3{3, 4, 5}));
  // A plain table with x, y and z is accepted where a Vector3 is expected, and whole components
  // print without a decimal part.
  EXPECT_EQ(Eval<std::string>("return tostring(Tests.Util.Statics.Scale({x = 1, y = 2, z = 0.5}, 2))"),
            "Vector3(2, 4, 1)");
  // The expected values come from the C++ operators, so these checks prove that scripts and host
  // agree. In the script the right operand decides whether * rotates a vector or composes two
  // rotations.
  const engine::Quaternion q = engine::Quaternion::Euler(10, 20, 30);
  LuaFunction rotate = Eval<LuaFunction>("return function(q, v) return q * v end");
  EXPECT_TRUE(engine::ApproxEqual(rotate.Call<engine::Vector3>(q, engine::Vector3{1, 2, 3}), q * engine::Vector3{1, 2, 3}));
  LuaFunction compose = Eval<LuaFunction>("return function(a, b) return a * b end");
  EXPECT_TRUE(engine::ApproxEqual(compose.Call<engine::Quaternion>(q, q), q * q));
}

TEST_F(LuaConversion, SeveralResultsAndAnyValues) {
  // The host tuple arrives as two separate results: the assert checks the second and the return
  // hands back the first.
  EXPECT_EQ(Eval<int>("local n, s = Tests.Util.Statics.Pair(); assert(s == 'seven'); return n"), 7);
  LuaValues values = env_.DoString("return 1, 2.5, 'x', true, nil, {}");
  // The nil between other results keeps its slot and is counted.
  ASSERT_EQ(values.size(), 6u);
  EXPECT_EQ(values[0].type(), engine::lua::LuaValue::Type::Integer);
  EXPECT_EQ(values[1].As<double>(), 2.5);
  EXPECT_EQ(values[2].As<std::string>(), "x");
  EXPECT_TRUE(values[3].As<bool>());
  EXPECT_TRUE(values[4].IsNil());
  EXPECT_EQ(values[5].TypeName(), "table");
  // Unlike '10' above, 'x' is not a numeric string, so reading it as an int throws.
  EXPECT_THROW(values[2].As<int>(), engine::lua::LuaError);
}

}  // namespace
