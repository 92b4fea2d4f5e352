// contentc init: writing the minimum game into a new folder.
#include <system_error>

#include "app/contentc/build_error.h"
#include "app/contentc/contentc.h"
#include "app/contentc/output_folder.h"
#include "app/contentc/starter_game.h"

namespace contentc {

// Turns away a target that is a file or a folder with something in it before anything is written,
// then writes the starter files through an OutputFolder. Commit follows the last Write, so a
// BuildError on the way returns 2 without reaching it.
int RunInit(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
    err << "contentc: " << dir.string() << ": refused: it is not a folder\n";
    return 2;
  }
  // A missing folder fails the first test and goes on. is_empty gives false on an error, so a
  // folder that cannot be listed is refused too.
  if (std::filesystem::is_directory(dir, ec) && !std::filesystem::is_empty(dir, ec)) {
    err << "contentc: " << dir.string() << ": refused: the folder is not empty (init writes a new game into a missing or empty folder)\n";
    return 2;
  }
  try {
    OutputFolder folder(dir);
    for (const StarterFile& file : StarterGame()) folder.Write(file.path, file.text);
    folder.Commit();
  } catch (const BuildError& e) {
    err << "contentc: error: " << e.what() << "\n";
    return 2;
  }
  out << "contentc: wrote the minimum game into " << dir.string() << " (" << StarterGame().size()
      << " files); build it with: contentc build " << dir.string() << " --package PACKAGE --server SERVER\n";
  return 0;
}

}  // namespace contentc
