// The timing fields every authored tween shares (AnimationTween entries, PathTween), as object
// templates write them:
//   "duration": 1, "delay": 0, "ease": "OutQuad", "loops": 1, "loopType": "Restart" | "Yoyo" |
//   "Incremental", "unscaledTime": false, "relative": false
// An unknown ease or loop type is a warning naming it (`context` says whose), and the default stands.
#pragma once

#include <string>

#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

class FieldReader;

struct AuthoredTiming {
  float duration = 1;
  float delay = 0;
  Ease ease = kDefaultEase;
  int loops = 1;
  LoopType loop_type = LoopType::Restart;
  bool unscaled_time = false;
  bool relative = false;

  // Fields absent keep the values already here.
  void Read(const FieldReader& fields, const std::string& context);
  // Sets delay, ease, loops, unscaled time and relative on a tween made with this duration.
  void ApplyTo(Tween& tween) const;
};

}  // namespace engine
