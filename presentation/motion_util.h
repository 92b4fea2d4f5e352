// MotionUtil: ready-made tweened motions for scripts (moves, rotations, a spline path, a rising
// and fading tip, flying reward icons) and control of the tweens authored on an object
// (AnimationTween, PathTween). Every operation starts its tween and returns at once; its end is
// told to the scripts as a script event (SendScriptEvent) named by the caller, sent from the tween
// step of a later frame. Tweens with no easing named here use the tween library's default.
//
// A missing object, a missing tween component, or one without tweens is an error for the calling
// script: the operation throws std::invalid_argument. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/singleton.h"
#include "engine/math/vector.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace Common::Utils {

class MotionUtil : public Common::Template::Singleton<MotionUtil> {
 public:
  static constexpr const char* kTypeName = "Common.Utils.MotionUtil";

  // The first authored tween of obj's AnimationTween, played; its completion (replacing any it
  // had) sends cmd. Logs "target = <the tween's target>".
  static void PlayMotion(engine::GameObject* obj, const std::string& cmd);
  // Plays obj's PathTween; when the path's play / complete event is in use and the name is not
  // "", a listener is added to it that sends (name, para). Listeners add up over calls.
  static void PlayDoPath(engine::GameObject* obj, const std::string& onPlay, const std::string& onComplete,
                         const std::string& playPara, const std::string& completePara);
  // World y up by 60 over 1 s, then cmd. Logs the world and local y first.
  static void MotionMoveY(engine::GameObject* obj, const std::string& cmd);
  // The first authored tween back at its start (time 0), paused. Logs its text form first.
  static void RestartMotion(engine::GameObject* obj);
  static bool IsMotionPlaying(engine::GameObject* obj);
  // Only checks that obj has an AnimationTween with a tween.
  static void GetTweenerTo(engine::GameObject* obj);
  // Local x by offset over duration, then cmd.
  static void MotionLocalMoveX(engine::GameObject* obj, float offset, float duration, const std::string& cmd);
  // To the world position end over duration, evenly (linear); with isRotate obj first turns to
  // look at end. Then cmd.
  static void MotionMove(engine::GameObject* obj, engine::Vector3 end, float duration, const std::string& cmd,
                         bool isRotate);
  // To the rotation looking along direction (world up), the short way, then cmd.
  static void MotionRotate(engine::GameObject* obj, engine::Vector3 direction, float duration, const std::string& cmd);
  // The rect's sizeDelta set to (defaultWidth, defaultHight), then tweened to goalSize over 0.5 s
  // in whole units.
  static void MotionGuideChange(engine::RectTransform* rect, engine::Vector2 goalSize, float defaultWidth,
                                float defaultHight);
  // Stops every tween on obj's transform (without their completions) and moves it along a
  // Catmull-Rom path through the waypoints over duration, facing along the way; then cmd.
  static void MotionPath(engine::GameObject* obj, const std::vector<engine::Vector3>& path, float duration,
                         const std::string& cmd);
  // A tip: local y to 100 in 0.5 s while the label fades out in 1 s; 1 s after both, cmd.
  static void DoTipsNote(engine::GameObject* obj, engine::Text* label, const std::string& cmd);
  // A reward icon: placed at from, a small burst in a random direction (0.1 s), a pause (0.05 s),
  // a flight to where goal is now (0.4 s); then goal pulses, node is deactivated and, when cmd is
  // given (not nil or ""), cmd is sent.
  static void DoFlyIconsMove(engine::GameObject* node, engine::Vector3 from, engine::GameObject* goal,
                             const std::optional<std::string>& cmd);
};

}  // namespace Common::Utils
