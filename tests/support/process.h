// Runs a command line and captures its exit code and output (tests of the command-line tools).
#pragma once

#include <string>

namespace testsupport {

struct ProcessResult {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs `command` through /bin/sh; stdout and stderr are captured separately.
ProcessResult RunCommand(const std::string& command);

// The gameclient and contentc binaries of this build, quoted for a shell.
std::string GameclientCommand();
std::string ContentcCommand();

}  // namespace testsupport
