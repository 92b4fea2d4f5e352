// A colour gradient over 0..1: colour keys and alpha keys, each sorted by time, evaluated apart and
// put together. Used by lights' colour controls and by particles' colour over their lifetime.
//
// Template form (every member optional):
//   {"colorKeys": [{"color": [r, g, b, a], "time": 0}, ...], "alphaKeys": [{"alpha": 1, "time": 0}, ...],
//    "mode": "Blend" | "Fixed"}
#pragma once

#include <vector>

#include "engine/math/vector.h"

namespace engine {

class FieldReader;

struct GradientColorKey {
  Color color;  // its alpha is not used: alpha keys give the alpha
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

// Blend interpolates between the keys on either side; Fixed takes the first key at or after t.
enum class GradientMode { Blend, Fixed };

class Gradient {
 public:
  // Opaque white all along.
  Gradient();

  // Keys are sorted by time (a stable sort, so equal times keep their order) and their times
  // clamped to 0..1. An empty list reads as white, or as alpha 1.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return color_keys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alpha_keys_; }
  GradientMode mode() const { return mode_; }
  void SetMode(GradientMode mode) { mode_ = mode; }

  // The colour at t (clamped to 0..1; a NaN reads as 0): before the first key that key's value,
  // after the last the last one's.
  Color Evaluate(float t) const;

  // Reads the template form above; members that are absent keep the default's.
  static Gradient Read(const FieldReader& fields);

 private:
  std::vector<GradientColorKey> color_keys_;
  std::vector<GradientAlphaKey> alpha_keys_;
  GradientMode mode_ = GradientMode::Blend;
};

}  // namespace engine
