// LocalizationManager over text tables loaded as content, and the localized text elements.
#include <gtest/gtest.h>

#include "boot/localization_manager.h"
#include "boot/text_localization.h"
#include "tests/script/script_host_fixture.h"

namespace {

// Three small text tables are mounted as content, and the tests switch between them to see which
// texts are served. A switch reports through a callback, so the Switch helper steps the engine
// until that callback has run, and only then are texts read from the shared manager or from the
// text elements.
class LocalizationTest : public scripthosttest::ScriptHostTest {
 protected:
  LocalizationTest() {
    // The English table has three keys but two values, so "C" is left without a text. The last
    // table is not JSON at all, which makes the parse fail after the content itself was found.
    Mount({{"Assets/Res/Text/English.txt", R"({"keys": ["A", "B", "C"], "values": ["Apple", "Banana"]})"},
           {"Assets/Res/Text/ChineseSimplified.txt", R"({"keys": ["A"], "values": ["苹果"]})"},
           {"Assets/Res/Text/Broken.txt", "not json"}});
  }
  LocalizationManager& lm() { return *LocalizationManager::Instance(); }
  // Switches and steps until the callback ran.
  void Switch(const std::string& language) {
    bool done = false;
    lm().SwitchLanguage(language, [&] { done = true; });
    // A callback that already ran inside SwitchLanguage ends the loop before its first step;
    // otherwise the load gets at most ten frames.
    for (int i = 0; i < 10 && !done; ++i) Step();
    ASSERT_TRUE(done) << language;
  }
};

}  // namespace

TEST_F(LocalizationTest, TablesLoadAsContentAndServeTexts) {
  Switch("English");
  EXPECT_TRUE(LocalizationManager::Initialize);
  EXPECT_EQ(lm().GetValue(std::string("A")), "Apple");
  EXPECT_EQ(lm().GetValue(std::string("C")), "");  // keys beyond the values list are not in the table
  EXPECT_EQ(lm().GetValue(std::string("Z")), "");
  EXPECT_EQ(lm().GetValue(std::nullopt), "[Text ID IS NULL]");
  bool called = false;
  lm().SwitchLanguage("English", [&] { called = true; });  // current and loaded: at once, no load
  EXPECT_TRUE(called);
  Switch("ChineseSimplified");
  EXPECT_EQ(lm().GetValue(std::string("A")), "苹果");
}

TEST_F(LocalizationTest, ABrokenOrMissingTableKeepsThePreviousOneAndStillCompletes) {
  Switch("English");
  // Clearing the log here ties the messages checked below to the failing switches.
  log_->Clear();
  Switch("Broken");
  EXPECT_EQ(lm().GetValue(std::string("A")), "Apple");
  EXPECT_TRUE(log_->Contains("is not a keys/values JSON object"));
  // No table of this name is mounted, so the content load itself fails. Switch still asserts that
  // the callback ran, so a caller waiting on it is not left hanging.
  Switch("Klingon");
  EXPECT_EQ(lm().GetValue(std::string("A")), "Apple");
  EXPECT_TRUE(log_->Contains("did not load"));
}

TEST_F(LocalizationTest, EnabledElementsFollowTheTableDisabledOnesCatchUpWhenEnabled) {
  Switch("English");
  auto* live = engine::GameObject::Create("live", true)->AddComponent<TextLocalization>();
  live->textID = "A";
  live->isLocalizationEnabled = true;
  live->Localize();
  auto* sleeping_object = engine::GameObject::Create("sleeping", true);
  auto* sleeping = sleeping_object->AddComponent<TextLocalization3D>();
  sleeping->textID = "A";
  sleeping->isLocalizationEnabled = true;
  sleeping->Localize();
  // This element never sets isLocalizationEnabled, so its textID has no effect and a language
  // switch leaves its own text alone.
  auto* fixed = engine::GameObject::Create("fixed", true)->AddComponent<TextLocalization>();
  fixed->textID = "A";
  fixed->SetText("as authored");
  // Deactivated before the switch, the element misses the change and still reads "Apple"
  // afterwards.
  sleeping_object->SetActive(false);
  Switch("ChineseSimplified");
  EXPECT_EQ(live->text(), "苹果");
  EXPECT_EQ(sleeping->text(), "Apple");
  EXPECT_EQ(fixed->text(), "as authored");
  // No frame is stepped between this call and the check, so the text has to be refreshed during
  // the activation itself.
  sleeping_object->SetActive(true);
  EXPECT_EQ(sleeping->text(), "苹果");
}
