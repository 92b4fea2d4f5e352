/*
 * Fills a test's content tree in two passes, first the fixed launcher parts and then the ones the
 * caller names.
 */
#include "tests/app/gameclient/demo_tree.h"

namespace gameclient_test {

namespace fs = std::filesystem;

void CopyDemoLauncher(const fs::path& tree, std::initializer_list<const char*> more) {
  fs::create_directories(tree);
  for (const char* part : {"content.json", "version.txt", "build_settings.json", "Resources"}) {
    fs::copy(kDemo / part, tree / part, fs::copy_options::recursive);
  }
  for (const char* part : more) {
    // fs::copy does not create parent directories, so a nested part such as a/b needs tree/a
    // first.
    fs::create_directories((tree / part).parent_path());
    fs::copy(kDemo / part, tree / part, fs::copy_options::recursive);
  }
}

}  // namespace gameclient_test
