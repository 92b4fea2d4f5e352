// Reading and applying authored timing fields.
#include "engine/tween/authored_timing.h"

#include "engine/core/field_reader.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Reads the timing fields shared by authored tweens and applies them to a live tween. Read takes
// each field with the present value as fallback, so an owner can set its own defaults beforehand;
// ApplyTo is called later, once the tween has been made with the duration.
bool LoopTypeFromName(const std::string& name, LoopType* out) {
  if (name == "Restart") *out = LoopType::Restart;
  else if (name == "Yoyo") *out = LoopType::Yoyo;
  else if (name == "Incremental") *out = LoopType::Incremental;
  else return false;
  return true;
}
}  // namespace

void AuthoredTiming::Read(const FieldReader& fields, const std::string& context) {
  duration = fields.Float("duration", duration);
  delay = fields.Float("delay", delay);
  loops = fields.Int("loops", loops);
  unscaled_time = fields.Bool("unscaledTime", unscaled_time);
  relative = fields.Bool("relative", relative);
  if (fields.Has("ease")) {
    const std::string name = fields.String("ease");
    // An unknown name leaves ease as it was, and the warning names the curve that stays in use.
    if (auto found = EaseFromName(name)) {
      ease = *found;
    } else {
      LogWarning("{0}: unknown ease \"{1}\", using {2}", context, name, EaseName(ease));
    }
  }
  if (fields.Has("loopType")) {
    const std::string name = fields.String("loopType");
    // LoopTypeFromName writes its output only on a match, so an unknown name leaves loop_type
    // unchanged.
    if (!LoopTypeFromName(name, &loop_type)) LogWarning("{0}: unknown loop type \"{1}\", using Restart", context, name);
  }
}

// Duration is left out because the tween takes it when it is made.
void AuthoredTiming::ApplyTo(Tween& tween) const {
  tween.SetDelay(delay).SetEase(ease).SetLoops(loops, loop_type).SetUnscaledTime(unscaled_time).SetRelative(relative);
}

}  // namespace engine
