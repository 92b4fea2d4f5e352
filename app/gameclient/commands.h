// The gameclient command line: one entry point that parses arguments and runs a sub-command.
#pragma once

#include <CLI/CLI.hpp>

namespace gameclient {

// Parses the command line and runs the chosen sub-command; returns the process exit code.
int Main(int argc, char** argv);

// Each sub-command lives in its own file and adds itself here. The callback it installs stores the
// sub-command's exit code in *exit_code.
void AddRunCommand(CLI::App& app, int* exit_code);       // run_command.cpp
void AddLuaTableCommand(CLI::App& app, int* exit_code);  // luatable_command.cpp
void AddCipherCommand(CLI::App& app, int* exit_code);    // cipher_command.cpp
void AddScriptCommand(CLI::App& app, int* exit_code);    // script_command.cpp
void AddServeCommand(CLI::App& app, int* exit_code);     // serve_command.cpp
void AddApiCommand(CLI::App& app, int* exit_code);       // api_command.cpp

}  // namespace gameclient
