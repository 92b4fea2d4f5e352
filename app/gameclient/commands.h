// The gameclient command line: one entry point that parses arguments and runs a sub-command.
#pragma once

namespace gameclient {

// Parses the command line and runs the chosen sub-command; returns the process exit code.
int Main(int argc, char** argv);

}  // namespace gameclient
