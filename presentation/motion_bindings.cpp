// Script surface of the motion utilities: Common.Utils.MotionUtil.
#include "presentation/motion_bindings.h"

#include "engine/core/rect_transform.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/math_records.h"
#include "engine/lua/registry.h"
#include "engine/ui/widgets.h"
#include "presentation/motion_util.h"

namespace Common::Utils {

// Each function is bound straight to its MotionUtil namesake without an adapting lambda, so
// changing a C++ parameter list also changes how scripts must call it. By their descriptions, most
// of the motions report their end by sending the event cmd. RestartMotion, IsMotionPlaying,
// GetTweenerTo and MotionGuideChange mention no such event, so a script should not wait for one
// after them.
void RegisterMotionApi(engine::lua::Registry& registry) {
  // Repeated calls differ between the first two entries: PlayMotion replaces the earlier
  // completion, while three PlayDoPath calls with an onComplete leave three listeners and so three
  // sends per completion. Where a description gives several times, they combine: DoTipsNote waits
  // for the longer of 0.5 s and 1 s and then 1 s more, about 2 s to its event, and DoFlyIconsMove
  // takes 0.1 + 0.05 + 0.4 = 0.55 s before the goal starts to pulse.
  registry.Class<MotionUtil>("Common.Utils.MotionUtil")
      .Static("PlayMotion", &MotionUtil::PlayMotion)
      .Doc("plays the first tween of obj's AnimationTween; its completion (replacing any it had) sends the event "
           "cmd; logs \"target = \" and the tween's target")
      .Static("PlayDoPath", &MotionUtil::PlayDoPath)
      .Doc("plays obj's PathTween; when its play / complete event is in use and onPlay / onComplete is not \"\", adds a "
           "listener sending (onPlay, playPara) / (onComplete, completePara); listeners add up over calls")
      .Static("MotionMoveY", &MotionUtil::MotionMoveY)
      .Doc("world y up by 60 over 1 s, then the event cmd; logs \"go.transform.position.y = \" world y # local y")
      .Static("RestartMotion", &MotionUtil::RestartMotion)
      .Doc("the first tween of obj's AnimationTween back to its start, paused; logs \"RestartMotion: \" and the tween")
      .Static("IsMotionPlaying", &MotionUtil::IsMotionPlaying)
      .Doc("whether the first tween of obj's AnimationTween is playing")
      .Static("GetTweenerTo", &MotionUtil::GetTweenerTo)
      .Doc("an error unless obj's AnimationTween has a tween; nothing else")
      .Static("MotionLocalMoveX", &MotionUtil::MotionLocalMoveX)
      .Doc("local x by offset over duration seconds, then the event cmd")
      .Static("MotionMove", &MotionUtil::MotionMove)
      .Doc("world position to end over duration, linear, then the event cmd; with isRotate obj first looks at end")
      .Static("MotionRotate", &MotionUtil::MotionRotate)
      .Doc("rotation to the look rotation along direction (world up) over duration, the short way, then the event cmd")
      .Static("MotionGuideChange", &MotionUtil::MotionGuideChange)
      .Doc("rect's sizeDelta set to (defaultWidth, defaultHight), then to goalSize over 0.5 s in whole units")
      .Static("MotionPath", &MotionUtil::MotionPath)
      .Doc("stops obj's tweens (no completions) and moves it along a Catmull-Rom path through the engine.Vector3 "
           "list over duration, facing along it, then the event cmd")
      .Static("DoTipsNote", &MotionUtil::DoTipsNote)
      .Doc("local y to 100 in 0.5 s while label (engine.Text) fades out in 1 s; 1 s after both, the event cmd")
      .Static("DoFlyIconsMove", &MotionUtil::DoFlyIconsMove)
      .Doc("node placed at from bursts a random 0.2..1 units (0.1 s), waits 0.05 s and flies to goal's position of "
           "now (0.4 s); then goal pulses to 1.1 and back, node is deactivated and the event cmd (unless nil or \"\") "
           "is sent");
}

}  // namespace Common::Utils
