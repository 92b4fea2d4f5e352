// The engine's random source (Engine::random()): xoshiro128** seeded through SplitMix64, so the same
// seed gives the same numbers on every run and machine. An engine starts at kDefaultSeed, which
// `gameclient run --seed N` replaces.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class Random {
 public:
  static constexpr int kDefaultSeed = 1;

  Random() { InitState(kDefaultSeed); }

  void InitState(int seed);
  // Uniform in [0, 1).
  float value();
  // Uniform in [min, maxExclusive); min when maxExclusive <= min.
  int Range(int min, int maxExclusive);
  // Uniform in [min, maxInclusive]; either bound may be the larger.
  float Range(float min, float maxInclusive);

 private:
  std::uint32_t Next();

  std::array<std::uint32_t, 4> state_{};
};

}  // namespace engine
