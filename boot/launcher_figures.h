// The launcher's figures and the texts made from them: version numbers of version texts, the two
// number forms of its progress texts, and the path rewrites between a catalog and its companions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/content/content_operation.h"

namespace Game::LauncherFigures {

// The decimal digit runs of the text, in order, summed with the weights 10000, 100, 1, 1, ... ("1.2.3"
// gives 10203, "1.2.3.4" 10207). Each run is logged as "Match: <run>". A run beyond the 32-bit range
// counts as the largest 32-bit number; a text without digits gives 0.
std::int64_t VersionNumber(std::string_view text);

// "#0.00": at least one integer digit and exactly two decimals.
std::string FixedTwo(double value);
// The general number form with up to 15 significant digits ("12.5", "100").
std::string General(double value);
// floor(fraction × 10000) / 100: a percentage with two decimals that never rounds up (0.49999 → 49.99).
double PercentOf(double fraction);
// bytes as megabytes (1048576 bytes each) in the "#0.00" form.
std::string Megabytes(double bytes);

// "Succeeded", "Failed" or "None", as the launcher's status lines show a handle's status.
std::string StatusName(engine::OperationStatus status);

// The address with the regular expression "catalog.*.json" (greedy: from the first "catalog" to the
// last "json") replaced by "version.txt"; unchanged when it does not match.
std::string VersionUrlOf(const std::string& catalogUrl);
// The same rewrite and ".json" → ".hash" (the dot matching any character), applied to the file name
// of a local path only, so a folder whose name happens to match is never rewritten.
std::string VersionPathOf(const std::string& path);
std::string HashPathOf(const std::string& catalogPath);

}  // namespace Game::LauncherFigures
