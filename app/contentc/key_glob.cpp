// Glob matching over "/"-separated keys.
#include "app/contentc/key_glob.h"

#include <vector>

namespace contentc {

namespace {
// The parts are views into text, so the text must outlive them. Empty segments are kept: "a//b"
// gives "a", "" and "b", and an empty text gives one empty segment.
std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t cut = text.find('/', start);
    parts.push_back(text.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
    if (cut == std::string_view::npos) return parts;
    start = cut + 1;
  }
}

// One segment against one pattern segment with "*" and "?".
bool MatchSegment(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (star != std::string_view::npos) {
      // A mismatch goes back to the latest "*" and lets it take one character more. With "a*bc"
      // against "abbc" the star first takes nothing, "c" then fails on the second "b", and the
      // retry from there matches.
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool MatchParts(const std::vector<std::string_view>& glob, std::size_t g, const std::vector<std::string_view>& key, std::size_t k) {
  if (g == glob.size()) return k == key.size();
  if (glob[g] == "**") {
    for (std::size_t skip = k; skip <= key.size(); ++skip) {
      if (MatchParts(glob, g + 1, key, skip)) return true;
    }
    return false;
  }
  return k < key.size() && MatchSegment(glob[g], key[k]) && MatchParts(glob, g + 1, key, k + 1);
}
}  // namespace

bool MatchGlob(std::string_view glob, std::string_view key) { return MatchParts(Split(glob), 0, Split(key), 0); }

}  // namespace contentc
