// SDKManager's advertising and chat-group calls reach the device layer (the Linux base device).
#include <gtest/gtest.h>

#include "boot/sdk_manager.h"
#include "tests/platform/platform_fixture.h"

namespace {

using Game::SDK::SDKManager;

// Calls SDKManager and observes the effect at the far end: script events for advertisements,
// opened addresses for the chat group. ScriptEvents returns what the listening script gathered in
// its events table, as one string.
class SDKManagerTest : public platformtest::PlatformTest {};

TEST_F(SDKManagerTest, PlayAdPicksTheAdKindAndAnyOtherTypeDoesNothing) {
  ListenToScriptEvents();
  const struct {
    int type;
    const char* events;
  } cases[] = {{1, "EVENT_AD_END,1,40000"}, {2, "EVENT_AD_END,2"}, {3, "EVENT_AD_END,3"}, {4, ""}, {0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Empties the script's table so that each row sees only its own events; types 4 and 0 must
    // leave it empty.
    Common::Utils::ScriptManager::Instance()->LuaEnv()->DoString("events = {}");
    SDKManager::Instance()->PlayAd(c.type);
    EXPECT_EQ(ScriptEvents(), c.events);
  }
}

TEST_F(SDKManagerTest, JumpQQGroupOpensTheDevicesJoinPage) {
  SDKManager::Instance()->JumpQQGroup("12345");
  ASSERT_EQ(engine::SystemServices::Instance().openedUrls().size(), 1u);
  EXPECT_EQ(engine::SystemServices::Instance().openedUrls()[0],
            std::string(platformtest::kChatPage) + "?k=12345&jump_from=webapi");
}

}  // namespace
