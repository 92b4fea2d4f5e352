// Include globs of the layout, matched against content keys.
#pragma once

#include <string_view>

namespace contentc {

// Matches a key ("Assets/Scripts/Main.txt") against a glob: "**" as a whole segment matches any
// number of segments (none included), "*" any run of characters within one segment, "?" one
// character other than "/"; everything else matches itself.
bool MatchGlob(std::string_view glob, std::string_view key);

}  // namespace contentc
