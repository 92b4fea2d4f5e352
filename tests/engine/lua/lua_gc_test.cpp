// The per-frame tick: a bounded incremental collector step.
#include <gtest/gtest.h>

#include "tests/engine/lua/lua_fixture.h"

namespace {

TEST(LuaTick, EachTickDoesABoundedShareOfTheCollection) {
  engine::lua::LuaEnv env(engine::lua::LuaEnv::Options{.gcStepKb = 16});
  env.DoString("collectgarbage('stop'); collectgarbage('collect')");
  const size_t base = env.MemoryBytes();
  env.DoString("for i = 1, 200000 do local t = {i} end");  // about 10 MB of garbage
  const size_t withGarbage = env.MemoryBytes();
  ASSERT_GT(withGarbage, base + 5'000'000);
  env.Tick();
  EXPECT_GT(env.MemoryBytes(), base + 5'000'000);  // one tick is not a full collection
  int ticks = 1;
  while (env.MemoryBytes() > base + 1'000'000 && ticks < 100000) {
    env.Tick();
    ++ticks;
  }
  EXPECT_LE(env.MemoryBytes(), base + 1'000'000);  // ticks alone get through the garbage
  EXPECT_GT(ticks, 10);
}

TEST(LuaTick, AFinalizerErrorIsLoggedNotThrown) {
  engine::ScopedLogCapture log;
  engine::lua::LuaEnv env;
  env.DoString("collectgarbage('stop'); setmetatable({}, {__gc = function() error('finalizer failed') end})");
  for (int i = 0; i < 1000 && log->Messages(engine::LogKind::Exception).empty(); ++i) EXPECT_NO_THROW(env.Tick());
  ASSERT_FALSE(log->Messages(engine::LogKind::Exception).empty());
  EXPECT_NE(log->Messages(engine::LogKind::Exception)[0].find("finalizer failed"), std::string::npos);
}

}  // namespace
