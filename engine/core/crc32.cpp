// CRC-32 by folding with carry-less multiplication (the reflected-polynomial method: four 128-bit
// lanes folded 512 bits at a time, then to one lane, then a Barrett reduction to 32 bits), and zlib
// for short pieces, the tail and processors without the instruction.
#include "engine/core/crc32.h"

#include <zlib.h>

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace engine {

namespace {

std::uint32_t ZlibCrc(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  // zlib takes 32-bit lengths: large inputs go in pieces.
  while (size > 0) {
    const auto piece = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
    crc = static_cast<std::uint32_t>(::crc32(crc, data, piece));
    data += piece;
    size -= piece;
  }
  return crc;
}

#if defined(__x86_64__)
constexpr std::size_t kFoldMinimum = 64;

// Folding constants of the reflected CRC-32 polynomial: x^(4*128+32) and x^(4*128-32) mod P for the
// 512-bit step, x^(128+32) and x^(128-32) for the 128-bit step, x^64 for the 64-bit step, then P and
// floor(x^64 / P) for the Barrett reduction (all bit-reflected).
constexpr long long kK1 = 0x154442bd4, kK2 = 0x1c6e41596;
constexpr long long kK3 = 0x1751997d0, kK4 = 0x0ccaa009e;
constexpr long long kK5 = 0x163cd6124;
constexpr long long kPoly = 0x1db710641, kMu = 0x1f7011641;

__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i lane, __m128i constants, __m128i next) {
  const __m128i low = _mm_clmulepi64_si128(lane, constants, 0x00);
  const __m128i high = _mm_clmulepi64_si128(lane, constants, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

// The raw (not inverted) CRC state extended by `size` bytes, `size` a multiple of 16 and at least 64.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t FoldBlocks(std::uint32_t state, const std::uint8_t* data, std::size_t size) {
  auto load = [](const std::uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
  __m128i x1 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(static_cast<int>(state)));
  __m128i x2 = load(data + 16), x3 = load(data + 32), x4 = load(data + 48);
  data += 64;
  size -= 64;
  const __m128i k12 = _mm_set_epi64x(kK2, kK1);
  for (; size >= 64; data += 64, size -= 64) {
    x1 = Fold(x1, k12, load(data));
    x2 = Fold(x2, k12, load(data + 16));
    x3 = Fold(x3, k12, load(data + 32));
    x4 = Fold(x4, k12, load(data + 48));
  }
  const __m128i k34 = _mm_set_epi64x(kK4, kK3);
  __m128i x = Fold(x1, k34, x2);
  x = Fold(x, k34, x3);
  x = Fold(x, k34, x4);
  for (; size >= 16; data += 16, size -= 16) x = Fold(x, k34, load(data));

  // 128 bits to 64, then 96 to 64, then Barrett to 32.
  const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);
  x = _mm_xor_si128(_mm_clmulepi64_si128(x, k34, 0x10), _mm_srli_si128(x, 8));
  x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, mask32), _mm_set_epi64x(0, kK5), 0x00), _mm_srli_si128(x, 4));
  const __m128i barrett = _mm_set_epi64x(kMu, kPoly);
  __m128i t = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x, mask32), barrett, 0x10), mask32);
  t = _mm_clmulepi64_si128(t, barrett, 0x00);
  return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(t, x), 1));
}

bool CanFold() {
  static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return can;
}
#endif

}  // namespace

std::uint32_t Crc32Update(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
#if defined(__x86_64__)
  if (size >= kFoldMinimum && CanFold()) {
    const std::size_t blocks = size & ~std::size_t{15};
    // zlib's value is the inverted state.
    crc = ~FoldBlocks(~crc, data, blocks);
    data += blocks;
    size -= blocks;
  }
#endif
  return ZlibCrc(crc, data, size);
}

}  // namespace engine
