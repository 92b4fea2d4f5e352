// xoshiro128** (Blackman and Vigna), its state filled from the seed by SplitMix64.
#include "engine/core/random.h"

#include <bit>

namespace engine {

namespace {
std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// Next() >> 8 leaves 24 bits, which a float holds exactly, so value() gives at most 16777215 /
// 16777216 and stays below 1.
constexpr float kTwoToMinus24 = 1.0f / 16777216.0f;
}  // namespace

void Random::InitState(int seed) {
  // The cast to 32 bits keeps a negative seed from being sign-extended: -1 becomes 4294967295.
  std::uint64_t x = static_cast<std::uint32_t>(seed);
  const std::uint64_t a = SplitMix64(x);
  const std::uint64_t b = SplitMix64(x);
  state_ = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
            static_cast<std::uint32_t>(b >> 32)};
  if (a == 0 && b == 0) state_[0] = 1;  // the generator never leaves an all-zero state
}

std::uint32_t Random::Next() {
  // The result comes from the state before it advances. The steps below must keep their order,
  // since later ones use words just changed.
  const std::uint32_t result = std::rotl(state_[1] * 5, 7) * 9;
  const std::uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = std::rotl(state_[3], 11);
  return result;
}

float Random::value() { return static_cast<float>(Next() >> 8) * kTwoToMinus24; }

int Random::Range(int min, int maxExclusive) {
  // Returns without a draw, so an empty range does not advance the sequence.
  if (maxExclusive <= min) return min;
  // Subtracted in 64 bits because the span can exceed an int, up to 4294967295.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Lemire's multiply-and-reject: no modulo bias, whatever the span.
  std::uint64_t m = static_cast<std::uint64_t>(Next()) * span;
  if (static_cast<std::uint32_t>(m) < span) {
    // This is 2^32 mod span: for a span of 10 it is 6, so draws whose low word is 0 to 5 are
    // repeated.
    const std::uint32_t threshold = (0u - span) % span;
    while (static_cast<std::uint32_t>(m) < threshold) m = static_cast<std::uint64_t>(Next()) * span;
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

float Random::Range(float min, float maxInclusive) {
  const float u = static_cast<float>(Next() >> 8) / 16777215.0f;  // [0, 1], both ends reachable
  // Weighting both bounds gives maxInclusive exactly at u = 1 and avoids their difference, which
  // could overflow.
  return min * (1 - u) + maxInclusive * u;
}

}  // namespace engine
