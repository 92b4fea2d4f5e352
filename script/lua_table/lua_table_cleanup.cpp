// Comment and white-space removal for Lua-table text, reproducing the clean-up pattern in one pass.
#include "script/lua_table/lua_table_cleanup.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// One clean-up in progress: the input, the output cursor and what is known about comments.
class Cleaner {
 public:
  Cleaner(const unsigned char* s, std::size_t n, char* out) : s_(s), n_(n), w_(out), comments_(s, n) {}

  // Cleans from i to the end, a byte at a time. The output cursor lives in a local while bytes are
  // stored, since a store through a char pointer could otherwise change it.
  void Scalar(std::size_t i) {
    char* w = w_;
    while (i < n_) {
      unsigned char c = s_[i];
      unsigned char cls = kClasses[c];
      if (cls <= kSpace) {  // the common case, without a branch on which of the two
        *w = static_cast<char>(c);
        w += cls == kKeep;
        ++i;
      } else {
        w_ = w;
        i = Special(i);
        w = w_;
      }
    }
    w_ = w;
  }

  // Handles a dash or a possible multi-byte white-space lead at i; returns the next position.
  std::size_t Special(std::size_t i) {
    unsigned char cls = kClasses[s_[i]];
    if (cls == kDash) {
      std::size_t end = i + 1 < n_ && s_[i + 1] == '-' ? comments_.MatchAt(i) : 0;
      if (end != 0) return end;
    } else if (std::size_t wide = WideSpaceLength(s_, i, n_, cls)) {
      return i + wide;
    }
    *w_++ = static_cast<char>(s_[i]);
    return i + 1;
  }

#if defined(__x86_64__)
  // Cleans 16 bytes at a time while no dash or multi-byte white-space lead is in sight; compacts
  // away ASCII white space with a byte shuffle.
  __attribute__((target("ssse3,popcnt"))) void Blocks(std::size_t& i);
#endif

  char* End() const { return w_; }

 private:
  const unsigned char* s_;
  std::size_t n_;
  char* w_;
  CommentMatcher comments_;
};

#if defined(__x86_64__)

// For every 8-bit keep mask, the positions of its set bits, packed from the low byte; 0x80 fills.
constexpr std::array<std::uint64_t, 256> MakeCompactShuffles() {
  std::array<std::uint64_t, 256> shuffles{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    std::uint64_t pattern = 0;
    int at = 0;
    for (int bit = 0; bit < 8; ++bit) {
      if (mask & (1u << bit)) pattern |= std::uint64_t(bit) << (8 * at++);
    }
    for (; at < 8; ++at) pattern |= std::uint64_t(0x80) << (8 * at);
    shuffles[mask] = pattern;
  }
  return shuffles;
}
constexpr std::array<std::uint64_t, 256> kCompactShuffles = MakeCompactShuffles();

__attribute__((target("ssse3,popcnt"))) void Cleaner::Blocks(std::size_t& i) {
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i four = _mm_set1_epi8(4);
  const __m128i dash = _mm_set1_epi8('-');
  const __m128i c2 = _mm_set1_epi8(static_cast<char>(0xC2));
  const __m128i e1 = _mm_set1_epi8(static_cast<char>(0xE1));
  const __m128i e2 = _mm_set1_epi8(static_cast<char>(0xE2));
  const __m128i e3 = _mm_set1_epi8(static_cast<char>(0xE3));
  char* w = w_;
  std::size_t at = i;
  while (at + 16 <= n_) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s_ + at));
    __m128i special = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, dash), _mm_cmpeq_epi8(v, c2)),
        _mm_or_si128(_mm_cmpeq_epi8(v, e1), _mm_or_si128(_mm_cmpeq_epi8(v, e2), _mm_cmpeq_epi8(v, e3))));
    __m128i from_tab = _mm_sub_epi8(v, tab);  // \t \n \v \f \r are tab + 0..4
    __m128i white =
        _mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(_mm_min_epu8(from_tab, four), from_tab));
    unsigned special_bits = static_cast<unsigned>(_mm_movemask_epi8(special));
    unsigned drop = static_cast<unsigned>(_mm_movemask_epi8(white));
    if (special_bits != 0) {
      // Bytes before the first special one follow the white-space mask; the special one goes the
      // slow way, which may jump past a comment.
      unsigned first = static_cast<unsigned>(__builtin_ctz(special_bits));
      for (unsigned k = 0; k < first; ++k) {
        *w = static_cast<char>(s_[at + k]);
        w += ((drop >> k) & 1u) ^ 1u;
      }
      w_ = w;
      at = Special(at + first);
      w = w_;
      continue;
    }
    if (drop == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(w), v);
      w += 16;
    } else {
      // Output never runs ahead of input, so both 8-byte stores stay within the first at + 16 bytes.
      unsigned keep = ~drop & 0xFFFFu;
      unsigned low = keep & 0xFFu;
      unsigned high = keep >> 8;
      __m128i shuffle = _mm_set_epi64x(static_cast<long long>(kCompactShuffles[high] + 0x0808080808080808ull),
                                       static_cast<long long>(kCompactShuffles[low]));
      __m128i packed = _mm_shuffle_epi8(v, shuffle);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(w), packed);
      w += __builtin_popcount(low);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(w), _mm_srli_si128(packed, 8));
      w += __builtin_popcount(high);
    }
    at += 16;
  }
  w_ = w;
  i = at;
}

bool HasBlockInstructions() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
  }();
  return has;
}

#endif

}  // namespace

std::size_t CleanIntoScalar(std::string_view text, char* out) {
  Cleaner cleaner(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out);
  cleaner.Scalar(0);
  return static_cast<std::size_t>(cleaner.End() - out);
}

std::size_t CleanInto(std::string_view text, char* out) {
#if defined(__x86_64__)
  if (HasBlockInstructions()) {
    Cleaner cleaner(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out);
    std::size_t i = 0;
    cleaner.Blocks(i);
    cleaner.Scalar(i);
    return static_cast<std::size_t>(cleaner.End() - out);
  }
#endif
  return CleanIntoScalar(text, out);
}

std::string CleanText(std::string_view text) {
  std::string out(text.size(), '\0');
  out.resize(CleanInto(text, out.data()));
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
