// The launcher's figures: version numbers, number forms and catalog companion paths.
#include "boot/launcher_figures.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <regex>

#include "engine/core/log.h"

namespace Game::LauncherFigures {

// Condenses version texts into one weighted number, formats doubles as display texts, and derives
// a catalog's companion names by regular expression. The functions keep no state between calls
// except two patterns that are compiled on first use. Megabyte counts are divided first and then
// go through the two-decimal formatter. The two path rewrites share a helper that leaves the
// folder part alone, while the URL rewrite searches the whole address.
std::int64_t VersionNumber(std::string_view text) {
  std::int64_t sum = 0;
  int exponent = 4;
  for (std::size_t at = 0; at < text.size();) {
    if (!std::isdigit(static_cast<unsigned char>(text[at]))) {
      ++at;
      continue;
    }
    std::size_t end = at;
    std::int64_t run = 0;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
      // Clamping at every digit keeps run at or below 2147483647, so run * 10 + 9 stays far inside
      // 64 bits however long the digit run is.
      run = std::min<std::int64_t>(run * 10 + (text[end] - '0'), std::numeric_limits<std::int32_t>::max());
      ++end;
    }
    engine::LogInfo("Match: {0}", text.substr(at, end - at));
    std::int64_t weight = 1;
    for (int i = 0; i < exponent; ++i) weight *= 10;
    sum += run * weight;
    // The exponent goes 4, 2, 0 and then stays 0, so "1.12.3" gives 10000 + 1200 + 3 = 11203. With
    // up to three runs, the sums sort like the versions as long as the second and third runs stay
    // below 100.
    if (exponent - 2 >= 0) exponent -= 2;
    else exponent = 0;
    at = end;
  }
  return sum;
}

std::string FixedTwo(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string text = buffer;
  // A small negative value such as -0.001 prints as "-0.00"; the sign is dropped so that a rounded
  // zero has one form.
  if (text == "-0.00") text = "0.00";
  return text;
}

std::string General(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

// The floor comes before the division: 0.99999 becomes 9999 and then 99.99, so 100 is not reached
// before the fraction is 1.
double PercentOf(double fraction) { return std::floor(fraction * 10000.0) / 100.0; }

std::string Megabytes(double bytes) { return FixedTwo(bytes / 1048576.0); }

std::string StatusName(engine::OperationStatus status) {
  switch (status) {
    case engine::OperationStatus::Succeeded: return "Succeeded";
    case engine::OperationStatus::Failed: return "Failed";
    // None, like a value outside the enumerators, leaves the switch and takes the final return.
    case engine::OperationStatus::None: break;
  }
  return "None";
}

namespace {
const std::regex& CatalogPattern() {
  static const std::regex pattern("catalog.*.json");
  return pattern;
}
const std::regex& JsonPattern() {
  static const std::regex pattern(".json");
  return pattern;
}
// Applies the rewrite to the part after the last "/".
std::string RewriteFileName(const std::string& path, const std::regex& pattern, const char* replacement) {
  // npos means there is no folder part, so the whole path is the name. For "a.json/catalog_1.json"
  // the slash is at 6 and name is 7, so only "catalog_1.json" is rewritten.
  const std::size_t slash = path.find_last_of('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, name) + std::regex_replace(path.substr(name), pattern, replacement);
}
}  // namespace

std::string VersionUrlOf(const std::string& catalogUrl) {
  // Text after the last "json", such as a query string, stays in the address.
  return std::regex_replace(catalogUrl, CatalogPattern(), "version.txt");
}

std::string VersionPathOf(const std::string& path) { return RewriteFileName(path, CatalogPattern(), "version.txt"); }

std::string HashPathOf(const std::string& catalogPath) { return RewriteFileName(catalogPath, JsonPattern(), ".hash"); }

}  // namespace Game::LauncherFigures
