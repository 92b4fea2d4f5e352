// Command runner for tool tests.
#include "tests/support/process.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace testsupport {

namespace {
std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}
}  // namespace

ProcessResult RunCommand(const std::string& command) {
  TempDir dir;
  // The single quotes keep a temporary path with spaces in one piece. The redirections come last,
  // so in a list such as "a; b" they apply to b alone.
  std::string full = command + " >'" + dir.File("out").string() + "' 2>'" + dir.File("err").string() + "'";
  int status = std::system(full.c_str());
  ProcessResult result;
  // A shell ended by a signal has no exit code and gives -1.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Both files must be read before dir's destructor deletes them.
  result.out = Slurp(dir.File("out"));
  result.err = Slurp(dir.File("err"));
  return result;
}

std::string GameclientCommand() { return std::string("'") + GAMECLIENT_BINARY + "'"; }
std::string ContentcCommand() { return std::string("'") + CONTENTC_BINARY + "'"; }

}  // namespace testsupport
