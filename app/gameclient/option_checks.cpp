// Command-line value checks with plain reasons.
#include "app/gameclient/option_checks.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace gameclient {

// Builds CLI11 validators for numbers and sets up the options the tools share. A validator returns
// an empty text to accept a value and a reason to refuse it; the value itself is left unchanged.
CLI::Validator PositiveFinite() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it cannot use, so "12abc" leaves end on 'a'. "1e999"
        // overflows and sets errno, which is why errno is cleared first.
        if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(value) || value <= 0) {
          return "must be a positive number, got " + text;
        }
        return {};
      },
      "POSITIVE");
}

CLI::Validator WholeNumberFrom(long long min, long long max_value) {
  return CLI::Validator(
      [min, max_value](std::string& text) -> std::string {
        const std::string expected = "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max_value);
        // Eighteen digits always fit a long long, so stoll cannot throw. Leading zeros count
        // towards the limit.
        if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) {
          return expected + ", got " + text;
        }
        const long long value = std::stoll(text);
        if (value < min || value > max_value) return expected + ", got " + text;
        return {};
      },
      "WHOLE");
}

void SetUpTool(CLI::App& app, const std::string& tool) {
  app.set_version_flag("--version", tool + " " + GAMECLIENT_PROJECT_VERSION, "Print the tool's version and exit");
  // Applies to options added afterwards, so this call belongs before them.
  app.option_defaults()->always_capture_default();
}

}  // namespace gameclient
