// Comment and white-space removal for Lua-table text, reproducing the clean-up pattern in one pass.
#include "script/lua_table_cleanup.h"

#include <array>
#include <cstring>

namespace Common::Utils::luatable {

namespace {

enum ByteClass : unsigned char { kKeep, kSpace, kDash, kLeadC2, kLeadE1, kLeadE2, kLeadE3 };

constexpr std::array<unsigned char, 256> MakeClasses() {
  std::array<unsigned char, 256> classes{};
  for (unsigned char c : {'\t', '\n', '\v', '\f', '\r', ' '}) classes[c] = kSpace;
  classes['-'] = kDash;
  classes[0xC2] = kLeadC2;
  classes[0xE1] = kLeadE1;
  classes[0xE2] = kLeadE2;
  classes[0xE3] = kLeadE3;
  return classes;
}
constexpr std::array<unsigned char, 256> kClasses = MakeClasses();

// Length of the multi-byte white-space character starting at s[i] (whose lead byte has class cls), or 0.
std::size_t WideSpaceLength(const unsigned char* s, std::size_t i, std::size_t n, unsigned char cls) {
  std::size_t left = n - i;
  switch (cls) {
    case kLeadC2:  // U+0085, U+00A0
      return left >= 2 && (s[i + 1] == 0x85 || s[i + 1] == 0xA0) ? 2 : 0;
    case kLeadE1:  // U+1680
      return left >= 3 && s[i + 1] == 0x9A && s[i + 2] == 0x80 ? 3 : 0;
    case kLeadE2: {
      if (left < 3) return 0;
      unsigned char b1 = s[i + 1];
      unsigned char b2 = s[i + 2];
      if (b1 == 0x80) {  // U+2000-U+200A, U+2028, U+2029, U+202F
        return (b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF ? 3 : 0;
      }
      return b1 == 0x81 && b2 == 0x9F ? 3 : 0;  // U+205F
    }
    case kLeadE3:  // U+3000
      return left >= 3 && s[i + 1] == 0x80 && s[i + 2] == 0x80 ? 3 : 0;
    default:
      return 0;
  }
}

// Matches the two comment alternatives at a "--". Remembers what earlier attempts proved about the rest
// of the text, so that a run of dashes on a last line without a line feed stays linear.
class CommentMatcher {
 public:
  CommentMatcher(const unsigned char* s, std::size_t n) : s_(s), n_(n) {}

  // End of the comment starting with the "--" at i, or 0 when neither comment alternative matches.
  std::size_t MatchAt(std::size_t i) {
    if (inert_) return 0;
    std::size_t from = i + 2;
    const void* nl = std::memchr(s_ + from, '\n', n_ - from);
    std::size_t line_end = nl ? static_cast<const unsigned char*>(nl) - s_ : n_;
    if (block_possible_) {
      std::size_t open = FindOpenBrackets(from, line_end);
      if (open != kNone) {
        std::size_t close = LastCloseBrackets();
        // Once a block comment fails (or has reached the last "]]"), every later "[[" lies too far
        // right for one to match again.
        block_possible_ = false;
        if (close != kNone && close >= open + 3) return close + 2;
      }
    }
    if (nl) return line_end + 1;
    // No line feed after this point and no block comment possible: no later "--" can match either.
    inert_ = true;
    return 0;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Position of the first "[[" in [from, end), or kNone.
  std::size_t FindOpenBrackets(std::size_t from, std::size_t end) const {
    while (from + 1 < end) {
      const void* hit = std::memchr(s_ + from, '[', end - from - 1);
      if (!hit) return kNone;
      std::size_t at = static_cast<const unsigned char*>(hit) - s_;
      if (s_[at + 1] == '[') return at;
      from = at + 1;
    }
    return kNone;
  }

  // Position of the last "]]" of the whole text, or kNone; found once.
  std::size_t LastCloseBrackets() {
    if (!close_known_) {
      close_known_ = true;
      for (std::size_t r = n_; r >= 2; --r) {
        if (s_[r - 1] == ']' && s_[r - 2] == ']') {
          close_ = r - 2;
          break;
        }
      }
    }
    return close_;
  }

  const unsigned char* s_;
  std::size_t n_;
  bool block_possible_ = true;
  bool inert_ = false;
  bool close_known_ = false;
  std::size_t close_ = kNone;
};

}  // namespace

std::string CleanText(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::string out;
  out.resize(n);
  char* w = out.data();
  CommentMatcher comments(s, n);
  std::size_t i = 0;
  while (i < n) {
    unsigned char cls = kClasses[s[i]];
    if (cls == kKeep) {
      *w++ = static_cast<char>(s[i++]);
      continue;
    }
    if (cls == kSpace) {
      ++i;
      continue;
    }
    if (cls == kDash) {
      std::size_t end = i + 1 < n && s[i + 1] == '-' ? comments.MatchAt(i) : 0;
      if (end != 0) {
        i = end;
      } else {
        *w++ = '-';
        ++i;
      }
      continue;
    }
    std::size_t wide = WideSpaceLength(s, i, n, cls);
    if (wide != 0) {
      i += wide;
    } else {
      *w++ = static_cast<char>(s[i++]);
    }
  }
  out.resize(static_cast<std::size_t>(w - out.data()));
  return out;
}

std::optional<std::string_view> InsideOuterBraces(std::string_view cleaned) {
  std::size_t open = cleaned.find('{');
  std::size_t close = cleaned.rfind('}');
  if (open == std::string_view::npos || close == std::string_view::npos || open > close) {
    return std::nullopt;
  }
  return cleaned.substr(open + 1, close - open - 1);
}

}  // namespace Common::Utils::luatable
