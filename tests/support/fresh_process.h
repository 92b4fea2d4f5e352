// Runs a piece of a test in a fresh process, for what a process does only once (opening libraries,
// first-use set-up): the test binary is started again for the running test alone, so nothing this
// process loaded earlier counts.
#pragma once

#include <functional>
#include <string>

namespace testsupport {

// Expects `body`, run in the fresh process, to return `code` (its exit code) with standard error
// matching the regular expression `pattern`. Everything before the call runs again in that process.
void ExpectExitInFreshProcess(const std::function<int()>& body, int code, const std::string& pattern = "");

}  // namespace testsupport
