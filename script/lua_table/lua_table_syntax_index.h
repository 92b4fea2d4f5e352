// Where the syntax and quote characters of cleaned Lua-table text are, found 64 bytes at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Common::Utils::luatable {

// The quote characters (' and ") of one segment, as far as it has been scanned.
struct Quotes {
  bool any = false;
  bool odd = false;
  std::size_t first = 0;
  std::size_t last = 0;

  void Clear() {
    any = false;
    odd = false;
  }

  // Adds the quotes at base + each set bit of bits.
  void Add(std::size_t base, std::uint64_t bits) {
    if (bits == 0) return;
    if (!any) first = base + static_cast<std::size_t>(__builtin_ctzll(bits));
    any = true;
    last = base + 63 - static_cast<std::size_t>(__builtin_clzll(bits));
    bits ^= bits >> 32;
    bits ^= bits >> 16;
    bits ^= bits >> 8;
    bits ^= bits >> 4;
    odd ^= ((0x6996u >> (bits & 0xFu)) & 1u) != 0;
  }
};

// Yields the positions of "=", ",", "{" and "}" in order, adding the quotes passed on the way. Every
// byte is classified once, with SSE2 where the processor has it.
class SyntaxIndex {
 public:
  SyntaxIndex(const char* text, std::size_t size) : s_(text), n_(size) { Load(0); }

  // The first syntax character at or after from (which never decreases between calls), or the size;
  // the quotes in [from, that position) are added to quotes.
  std::size_t Next(std::size_t from, Quotes& quotes) {
    if (from >= n_) return n_;
    while (from >= base_ + 64) Load(base_ + 64);
    for (;;) {
      std::uint64_t from_here = ~0ull << (from - base_);
      std::uint64_t syntax = syntax_ & from_here;
      std::uint64_t quote = quote_ & from_here;
      if (syntax != 0) {
        std::size_t at = static_cast<std::size_t>(__builtin_ctzll(syntax));
        quotes.Add(base_, quote & ((1ull << at) - 1));
        return base_ + at;
      }
      quotes.Add(base_, quote);
      if (base_ + 64 >= n_) return n_;
      Load(base_ + 64);
      from = base_;
    }
  }

 private:
  void Load(std::size_t base) {
    base_ = base;
    syntax_ = 0;
    quote_ = 0;
#if defined(__SSE2__)
    if (base + 64 <= n_) {
      for (int part = 0; part < 4; ++part) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s_ + base + 16 * part));
        __m128i syntax = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('=')), _mm_cmpeq_epi8(v, _mm_set1_epi8(','))),
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('{')), _mm_cmpeq_epi8(v, _mm_set1_epi8('}'))));
        __m128i quote =
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\'')));
        syntax_ |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(syntax)))
                   << (16 * part);
        quote_ |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(quote))) << (16 * part);
      }
      return;
    }
#endif
    std::size_t end = base + 64 < n_ ? base + 64 : n_;
    for (std::size_t i = base; i < end; ++i) {
      char c = s_[i];
      std::uint64_t bit = 1ull << (i - base);
      if (c == '=' || c == ',' || c == '{' || c == '}') syntax_ |= bit;
      if (c == '"' || c == '\'') quote_ |= bit;
    }
  }

  const char* s_;
  std::size_t n_;
  std::size_t base_ = 0;
  std::uint64_t syntax_ = 0;  // bit k: s_[base_ + k] is a syntax character
  std::uint64_t quote_ = 0;   // bit k: s_[base_ + k] is a quote character
};

}  // namespace Common::Utils::luatable
