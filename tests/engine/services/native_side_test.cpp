// The native side: messages delivered to the wapper components reach the scripts' event channel,
// and the desktop side's answers file and call errors.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/services/native_bridge.h"
#include "tests/platform/platform_fixture.h"
#include "tests/support/nested_json.h"
#include "tests/support/temp_dir.h"

using Game::Plat::DeviceUtil;

namespace {

using platformtest::PlatformTest;

// The native boundary is crossed both ways through side_. Deliver sends a message in to a method
// of a named object, while CallStatic, NewObject and Call go out and get their values from a table
// of answers keyed by class and method. A message arrives only once DeviceUtil has set up the
// wapper for the chosen platform, so UsePlatform and Device come before Deliver.
TEST_F(PlatformTest, NativeMessagesReachTheScriptsThroughTheWappers) {
  ListenToScriptEvents();
  EXPECT_FALSE(side_->Deliver("UGlobalGameObject", "OnAndroidMessage", "early")) << "no wapper yet";

  DeviceUtil::UsePlatform("android");
  // Called for its effect: it puts the wapper in place, and the delivery refused above now
  // succeeds.
  DeviceUtil::Device();
  EXPECT_TRUE(side_->Deliver("UGlobalGameObject", "OnAndroidMessage", R"({"login":"ok"})"));
  EXPECT_EQ(ScriptEvents(), R"(FS_ON_ANDROID_MSG,{"login":"ok"})");

  DeviceUtil::UsePlatform("ios");
  DeviceUtil::Device();
  EXPECT_TRUE(log_->Contains("IOSWapper InitWapper"));
  EXPECT_TRUE(side_->Deliver("UGlobalGameObject", "OnIOSMessage", ""));
  // An empty message still raises its event, with nothing after the comma.
  EXPECT_EQ(ScriptEvents(), R"(FS_ON_ANDROID_MSG,{"login":"ok"}|FS_ON_IOS_MSG,)");

  EXPECT_FALSE(side_->Deliver("Nowhere", "OnAndroidMessage", "lost"));
  EXPECT_TRUE(log_->Contains("SendMessage: no active object named Nowhere for OnAndroidMessage"));
}

TEST_F(PlatformTest, DesktopSideAnswersFromItsFileForStaticAndInstanceCalls) {
  testsupport::TempDir dir;
  std::ofstream(dir.File("answers.json")) << R"({"C": {"text": "t", "flag": true, "count": -3, "nothing": null}})";
  std::string error;
  ASSERT_TRUE(side_->LoadAnswersFile(dir.File("answers.json").string(), &error)) << error;
  EXPECT_EQ(side_->CallStatic("C", "text", {}), engine::NativeValue(std::string("t")));
  EXPECT_EQ(side_->CallStatic("C", "flag", {}), engine::NativeValue(true));
  EXPECT_EQ(side_->CallStatic("C", "nothing", {}), engine::NativeValue());
  // An unlisted method gives the same empty value as a null answer, so a caller cannot tell the
  // two apart.
  EXPECT_EQ(side_->CallStatic("C", "unlisted", {}), engine::NativeValue());
  const engine::NativeObjectId object = side_->NewObject("C", {7, false});
  EXPECT_EQ(side_->Call(object, "count", {std::string("a\"b")}), engine::NativeValue(-3));
  // The object shows as its class and number, and the quote inside the text argument is escaped.
  EXPECT_EQ(side_->calls().back().ToString(), "C#1.count(\"a\\\"b\")");
  EXPECT_EQ(side_->calls()[side_->calls().size() - 2].ToString(), "new C(7, false)");

  // An id that was not handed out, or an empty class name, throws, unlike an unlisted method.
  EXPECT_THROW(side_->Call(object + 1, "count", {}), engine::NativeCallError);
  EXPECT_THROW(side_->NewObject("", {}), engine::NativeCallError);
  EXPECT_THROW(side_->CallStatic("", "count", {}), engine::NativeCallError);
}

TEST_F(PlatformTest, BadAnswersAreRefusedAndKeepThePreviousOnes) {
  side_->SetAnswer("C", "m", std::string("kept"));
  // Each text is paired with a part of the error it must give. The fourth has a valid "m" ahead of
  // a bad "x": were entries stored as they are read, "m" would end as "new" and not "kept".
  // 4294967296 is 2 to the 32nd, which would wrap to 0 if narrowed unchecked.
  const std::pair<std::string, std::string> cases[] = {
      {"{not json", "native answers: "},
      {"[]", "native answers: the text must be an object of class names"},
      {R"({"C": 5})", R"(native answers: "C" must be an object of method names)"},
      {R"({"C": {"m": "new", "x": 1.5}})", R"("C"."x" must be a text, a boolean, a 32-bit integer or null)"},
      {R"({"C": {"x": 4294967296}})", R"("C"."x")"},
      {R"({"C": {"x": [1]}})", R"("C"."x")"},
      {testsupport::OpenJsonArrays(), "native answers: nesting deeper than 512 levels at offset 512"},
      {R"({"C": {"x": )" + testsupport::OpenJsonArrays(), "native answers: nesting deeper than 512 levels"},
  };
  for (const auto& [json, reason] : cases) {
    std::string error;
    EXPECT_FALSE(side_->LoadAnswers(json, &error)) << json;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(side_->LoadAnswersFile("/nonexistent/answers.json", &error));
  EXPECT_EQ(error, "native answers: cannot read /nonexistent/answers.json");
  EXPECT_EQ(side_->CallStatic("C", "m", {}), engine::NativeValue(std::string("kept")));
}

}  // namespace
