// Checks of command-line values that say plainly what is wrong: numbers that must be finite and
// positive (nan and inf are refused), whole numbers with a lower bound (a sign or a fraction is
// refused before any conversion could wrap it), and the tools' common --version and --help setup.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

namespace gameclient {

// A finite number above 0.
CLI::Validator PositiveFinite();
// Digits only, at least `min`, at most what a 32-bit signed number holds (`max_value` for sizes).
CLI::Validator WholeNumberFrom(long long min, long long max_value = 2147483647LL);
// --version printing "<tool> <project version>", and defaults shown in --help.
void SetUpTool(CLI::App& app, const std::string& tool);

}  // namespace gameclient
