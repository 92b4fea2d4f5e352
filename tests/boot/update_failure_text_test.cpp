// The update-failure pop-up's text follows the failure's code, not the words of its reason.
#include <gtest/gtest.h>

#include "boot/localization_manager.h"
#include "boot/update_failure_text.h"
#include "tests/script/script_host_fixture.h"

namespace {

using engine::Status;
using engine::StatusCode;

// Failures are turned into pop-up texts through a mounted English table that holds only the two
// messages in play. The constructor waits for that table to load, because the texts are looked up
// in the current language.
class UpdateFailureTextTest : public scripthosttest::ScriptHostTest {
 protected:
  UpdateFailureTextTest() {
    Mount({{"Assets/Res/Text/English.txt",
            R"({"keys": ["LC_ERROR_LOADING_DISK_FULL", "LC_ERROR_LOADING_FAIL_DOWNLOAD_FILE"], "values": ["Disk full", "Download failed"]})"}});
    bool done = false;
    LocalizationManager::Instance()->SwitchLanguage("English", [&] { done = true; });
    for (int i = 0; i < 10 && !done; ++i) Step();
    // An ASSERT macro returns from its function, which a constructor does not allow, so this check
    // is an EXPECT.
    EXPECT_TRUE(done);
  }
};

TEST_F(UpdateFailureTextTest, TheCodeDecidesWhetherTheDiskIsFull) {
  // The second row carries the wording of a full disk under io_error and must still give "Download
  // failed"; a lookup that searched the message would answer "Disk full" there.
  const struct {
    Status failure;
    const char* text;
  } cases[] = {
      {Status(StatusCode::storage_full, "cannot cache bundle art: write failed"), "Disk full"},
      {Status(StatusCode::io_error, "cannot write art.bundle: No space left on device"), "Download failed"},
      {Status(StatusCode::integrity_mismatch, "CRC 1 does not match the expected 2"), "Download failed"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Game::UpdateFailureText(c.failure), c.text) << c.failure.message();
  }
}

}  // namespace
