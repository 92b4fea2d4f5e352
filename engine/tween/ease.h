// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps to the share of the
// change applied. Back and elastic curves overshoot, so eased values may leave 0..1 in between.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : std::uint8_t {  // one byte, so it packs with the tween step's other fields
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// What a tween uses when nothing sets its ease: quick off the mark, settling gently into the end,
// which reads well for interface motion. Sequences default to Linear instead (see sequence.h).
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Out-quad, the default curve, inside 0..1.
inline float OutQuadWithin(float t) { return t * (2 - t); }

// The eased value at progress t (0..1; every curve gives 0 at 0 and 1 at 1).
float EaseCurveValue(Ease ease, float t);
// The same, with the default curve worked out in place: most tweens use it, and the frame step
// then makes no call for it.
inline float EaseValue(Ease ease, float t) {
  return ease == kDefaultEase && t > 0 && t < 1 ? OutQuadWithin(t) : EaseCurveValue(ease, t);
}

// The curve's name as written in content ("OutQuad"), and back; names match ignoring case.
const char* EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
