#include "tests/support/fresh_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace testsupport {

void ExpectExitInFreshProcess(const std::function<int()>& body, int code, const std::string& pattern) {
  // "threadsafe" starts the binary again; the default style forks this process as it is.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const int exit_code = body();
        std::cerr.flush();
        std::_Exit(exit_code);
      },
      ::testing::ExitedWithCode(code), pattern);
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace testsupport
