// math.random and math.randomseed draw from the engine's seedable source.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "tests/engine/lua/lua_fixture.h"

namespace {

// Ties Lua's math.random and math.randomseed to the engine's random source. Draws() puts thirty
// draws of three forms into one line of text, so whole sequences compare as strings, and equal
// seeds must give equal lines. A second test checks the limits of the drawn values and the errors
// for bad arguments.
class EngineRandomInLua : public luatest::LuaTest {
 protected:
  // Ten draws of each form, as one line of text.
  std::string Draws() {
    return Eval<std::string>(R"(
      local t = {}
      for i = 1, 10 do t[#t + 1] = string.format("%.6f", math.random()) end
      for i = 1, 10 do t[#t + 1] = math.random(6) end
      for i = 1, 10 do t[#t + 1] = math.random(-3, 3) end
      return table.concat(t, " "))");
  }
};

TEST_F(EngineRandomInLua, TheEnginesSeedDecidesAScriptsDraws) {
  engine::Engine::Current().random().InitState(42);
  const std::string first = Draws();
  engine::Engine::Current().random().InitState(42);
  EXPECT_EQ(Draws(), first);
  engine::Engine::Current().random().InitState(43);
  EXPECT_NE(Draws(), first);
  // A script's own seed seeds the same source.
  env_.DoString("math.randomseed(42)");
  // The source was last seeded with 43, so getting the first line again shows that the script's
  // call reseeded it.
  EXPECT_EQ(Draws(), first);
}

TEST_F(EngineRandomInLua, DrawsStayInTheirIntervalAndBadIntervalsAreRefused) {
  // The fraction must stay below 1, while whole draws may reach both ends. An interval with a
  // single value is valid.
  EXPECT_TRUE(Eval<bool>(R"(
    for i = 1, 2000 do
      local f, d, r = math.random(), math.random(6), math.random(-3, 3)
      if f < 0 or f >= 1 or d < 1 or d > 6 or r < -3 or r > 3 or math.type(d) ~= "integer" then return false end
    end
    return math.random(5, 5) == 5)"));
  EXPECT_NE(ErrorOf("math.random(3, 1)").find("interval is empty"), std::string::npos);
  EXPECT_NE(ErrorOf("math.random(0, 1 << 40)").find("interval is too large"), std::string::npos);
  EXPECT_NE(ErrorOf("math.random(1, 2, 3)").find("wrong number of arguments"), std::string::npos);
  // An empty text means no error: a seed far beyond the integer range is accepted.
  EXPECT_EQ(ErrorOf("math.randomseed(1e300)"), "");
}

}  // namespace
