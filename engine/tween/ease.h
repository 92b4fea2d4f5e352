// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps to the share of the
// change applied. Back and elastic curves overshoot, so eased values may leave 0..1 in between.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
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

// The eased value at progress t (0..1; every curve gives 0 at 0 and 1 at 1).
float EaseValue(Ease ease, float t);

// The curve's name as written in content ("OutQuad"), and back; names match ignoring case.
const char* EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
