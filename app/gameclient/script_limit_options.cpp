// The Lua limits options.
#include "app/gameclient/script_limit_options.h"

#include <cmath>
#include <string>

#include "app/gameclient/option_checks.h"

namespace gameclient {

namespace {

// Registers the two Lua limit options on a command and writes what is parsed through the caller's
// limits pointer, which must outlive parsing. The budget is bound directly, while a callback
// converts the memory limit from MiB to bytes.
constexpr std::size_t kMiB = std::size_t{1} << 20;

// 0 (no budget) or a finite positive number of seconds.
CLI::Validator FiniteNotNegative() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double value = 0;
        // The cast also accepts "nan", which a plain value < 0 test would let through.
        if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value < 0) {
          return "expected 0 or a finite positive number, got " + text;
        }
        return {};
      },
      "SECONDS >= 0");
}

}  // namespace

void AddScriptLimitOptions(CLI::App* command, engine::lua::ScriptLimits* limits) {
  command
      ->add_option("--lua-call-budget", limits->callBudgetSeconds,
                   "Seconds of wall time one call into Lua may take before it ends with a script error; 0: none")
      ->check(FiniteNotNegative());
  // The upper bound of 2^40 MiB keeps the product with kMiB at 2^60, within a 64-bit size_t.
  command
      ->add_option_function<std::size_t>(
          "--lua-memory-limit", [limits](std::size_t mb) { limits->memoryLimitBytes = mb * kMiB; },
          "MiB the Lua heap may hold before the running call ends with a script error; 0: none")
      ->check(WholeNumberFrom(0, 1LL << 40))
      ->default_str(std::to_string(limits->memoryLimitBytes / kMiB));
}

}  // namespace gameclient
