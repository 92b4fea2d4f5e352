// Build settings text: refused past the JSON nesting limit, read up to it.
#include <gtest/gtest.h>

#include "base/build_settings.h"
#include "tests/support/nested_json.h"

TEST(BuildSettings, NestingPastTheJsonLimitIsRefusedAndUpToItReads) {
  std::string error;
  EXPECT_FALSE(Game::BuildSettings::Parse(testsupport::OpenJsonArrays(), &error));
  EXPECT_EQ(error, "bad JSON at offset 512: nesting deeper than 512 levels");

  // Members the settings do not know are skipped, however deep.
  auto settings = Game::BuildSettings::Parse(
      R"({"first_scene": "Scenes/Main", "notes": )" + testsupport::NestedJsonArrays(511) + "}", &error);
  ASSERT_TRUE(settings) << error;
  EXPECT_EQ(settings->first_scene, "Scenes/Main");
}
