// The motion utilities over the engine's tween library.
#include "presentation/motion_util.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "base/script_events.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"
#include "engine/core/transform.h"
#include "engine/tween/animation_tween.h"
#include "engine/tween/path_tween.h"
#include "engine/tween/path_tweener.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweeners.h"
#include "engine/ui/widgets.h"

namespace Common::Utils {

namespace {

using engine::GameObject;
using engine::Tween;
using engine::Vector3;

// The fly-icon timings: the burst, the pause, the flight, and each half of the goal's pulse.
constexpr float kBurstSeconds = 0.1f;
// A flight takes 0.1 + 0.05 + 0.4 = 0.55 s from the call to the landing callback; the goal's pulse
// then runs for another 2 x 0.1 s.
constexpr float kBurstPauseSeconds = 0.05f;
constexpr float kFlightSeconds = 0.4f;
constexpr float kPulseHalfSeconds = 0.1f;
// An end scale, not a factor on the goal's current scale: the pulse goes to 1.1 and then to 1.
constexpr float kPulseScale = 1.1f;

// Never returns, so callers may use the checked value right after the test. A text reads like
// "Common.Utils.MotionUtil.PlayDoPath: obj is nil or destroyed".
[[noreturn]] void Fail(const char* operation, const std::string& what) {
  throw std::invalid_argument(std::string("Common.Utils.MotionUtil.") + operation + ": " + what);
}

// Turns a script's pointer into a reference that is alive at the time of the call. The null test
// has to come first, because IsAlive is called through the pointer.
template <typename T>
T& Require(T* object, const char* operation, const char* name) {
  if (object == nullptr || !object->IsAlive()) Fail(operation, std::string(name) + " is nil or destroyed");
  return *object;
}

// Checks the object, then the component, then its entries, so the error names the first thing that
// is lacking. Callers may rely on entry 0 existing.
engine::AnimationTween& RequireAnimationTween(GameObject* obj, const char* operation) {
  GameObject& go = Require(obj, operation, "obj");
  auto* component = go.GetComponent<engine::AnimationTween>();
  if (component == nullptr) Fail(operation, go.name() + " has no AnimationTween");
  if (component->entries().empty()) Fail(operation, "the AnimationTween on " + go.name() + " has no tweens");
  return *component;
}

// The live tween of the first authored entry; an entry that cannot be made counts as none.
std::shared_ptr<Tween> RequireFirstTween(engine::AnimationTween& component, const char* operation) {
  std::shared_ptr<Tween> tween = component.GetTween(size_t{0});
  // Throwing here lets callers dereference the result without a test of their own.
  if (!tween) {
    Fail(operation, "the first tween of the AnimationTween on " + component.gameObject()->name() + " could not be made");
  }
  return tween;
}

// Sends the name alone, with no parameter; PlayDoPath builds its own two-value events instead.
void Notify(const std::string& cmd) { SendScriptEvent({engine::lua::LuaValue(cmd)}); }

// The callback owns its copy of cmd, since the caller's string may be gone when the tween ends. An
// empty cmd is not filtered out here.
Tween::Callback NotifyLater(std::string cmd) {
  return [cmd = std::move(cmd)] { Notify(cmd); };
}

// Turns t at once to look at a world point (nothing when the point is where t is).
void LookAt(engine::Transform& t, Vector3 point) {
  // The limit is on the squared length: 1e-12 means points closer than about 1e-6 units, where no
  // usable direction is left to look along.
  const Vector3 direction = point - t.position();
  if (direction.SqrMagnitude() > 1e-12f) t.SetRotation(engine::Quaternion::LookRotation(direction));
}

}  // namespace

void MotionUtil::PlayMotion(GameObject* obj, const std::string& cmd) {
  engine::AnimationTween& component = RequireAnimationTween(obj, "PlayMotion");
  // More than a log line: RequireFirstTween throws here when the tween cannot be made, before
  // anything is played.
  engine::LogInfo("target = {0}", RequireFirstTween(component, "PlayMotion")->TargetName());
  // Played through the component, so a tween that was killed is made anew before it takes cmd.
  if (std::shared_ptr<Tween> tween = component.PlayAt(0)) tween->OnComplete(NotifyLater(cmd));
}

void MotionUtil::PlayDoPath(GameObject* obj, const std::string& onPlay, const std::string& onComplete,
                            const std::string& playPara, const std::string& completePara) {
  GameObject& go = Require(obj, "PlayDoPath", "obj");
  auto* path = go.GetComponent<engine::PathTween>();
  if (path == nullptr) Fail("PlayDoPath", go.name() + " has no PathTween");
  if (path->waypoints.empty()) Fail("PlayDoPath", "the PathTween on " + go.name() + " has no waypoints");
  // The listener holds copies of both strings, because the path may raise its event long after
  // this call has returned.
  if (path->hasOnPlay && !onPlay.empty()) {
    path->onPlay.AddListener([onPlay, playPara] { SendScriptEvent({onPlay, playPara}); });
  }
  if (path->hasOnComplete && !onComplete.empty()) {
    path->onComplete.AddListener([onComplete, completePara] { SendScriptEvent({onComplete, completePara}); });
  }
  // Played last, so that listeners added above are in place for a play event raised during the
  // call.
  path->Play();
}

void MotionUtil::MotionMoveY(GameObject* obj, const std::string& cmd) {
  engine::Transform& t = *Require(obj, "MotionMoveY", "obj").transform();
  // Read once, so the target is fixed at the call: from a world y of 5 the object goes to 65. A
  // second call during the motion measures from the height reached by then.
  const float y = t.position().y;
  engine::LogInfo("go.transform.position.y = {0}#{1}", y, t.localPosition().y);
  engine::tween::MoveY(t, y + 60, 1)->OnComplete(NotifyLater(cmd));
}

void MotionUtil::RestartMotion(GameObject* obj) {
  engine::AnimationTween& component = RequireAnimationTween(obj, "RestartMotion");
  std::shared_ptr<Tween> tween = RequireFirstTween(component, "RestartMotion");
  engine::LogInfo("RestartMotion: {0}", tween->Describe());
  // The false keeps the tween from running on after the jump; it waits at time 0 until something
  // plays it.
  tween->Goto(0, false);
}

// False means that the tween exists but is not playing; a missing object, component or tween
// throws instead.
bool MotionUtil::IsMotionPlaying(GameObject* obj) {
  return RequireFirstTween(RequireAnimationTween(obj, "IsMotionPlaying"), "IsMotionPlaying")->IsPlaying();
}

// The checked component is dropped; the exception on a failed check is the whole effect.
void MotionUtil::GetTweenerTo(GameObject* obj) { RequireAnimationTween(obj, "GetTweenerTo"); }

void MotionUtil::MotionLocalMoveX(GameObject* obj, float offset, float duration, const std::string& cmd) {
  engine::Transform& t = *Require(obj, "MotionLocalMoveX", "obj").transform();
  // The tween takes an end value, so the offset is added to the current local x: 10 with an offset
  // of -4 ends at 6.
  engine::tween::LocalMoveX(t, t.localPosition().x + offset, duration)->OnComplete(NotifyLater(cmd));
}

void MotionUtil::MotionMove(GameObject* obj, Vector3 end, float duration, const std::string& cmd, bool isRotate) {
  engine::Transform& t = *Require(obj, "MotionMove", "obj").transform();
  // Done before the tween starts and not part of it: the turn is immediate, and only the position
  // changes over duration.
  if (isRotate) LookAt(t, end);
  engine::tween::Move(t, end, duration)->SetEase(engine::Ease::Linear).OnComplete(NotifyLater(cmd));
}

void MotionUtil::MotionRotate(GameObject* obj, Vector3 direction, float duration, const std::string& cmd) {
  engine::Transform& t = *Require(obj, "MotionRotate", "obj").transform();
  // Rotate takes Euler angles as its goal, so the direction is first made into a rotation and then
  // into angles.
  const Vector3 angles = engine::Quaternion::LookRotation(direction, Vector3::Up()).EulerAngles();
  engine::tween::Rotate(t, angles, duration)->SetLoops(1).OnComplete(NotifyLater(cmd));
}

void MotionUtil::MotionGuideChange(engine::RectTransform* rect, engine::Vector2 goalSize, float defaultWidth,
                                   float defaultHight) {
  engine::RectTransform& r = Require(rect, "MotionGuideChange", "rect");
  // The tween is given only its goal, so the starting size must be in place before it is made. No
  // event is sent at the end of this motion.
  r.SetSizeDelta({defaultWidth, defaultHight});
  engine::tween::SizeDelta(r, goalSize, 0.5f, /*snapping=*/true);
}

void MotionUtil::MotionPath(GameObject* obj, const std::vector<Vector3>& path, float duration, const std::string& cmd) {
  // The engine has no rigid bodies: the transform is what the body would move.
  engine::Transform& body = *Require(obj, "MotionPath", "obj").transform();
  // An earlier tween left running would go on writing the same transform and compete with the
  // path.
  engine::TweenSystem::Current().Kill(body, /*complete=*/false);
  engine::tween::PathOptions options;
  options.type = engine::PathType::CatmullRom;
  // An open path ends at the last waypoint instead of returning to the first.
  options.closed = false;
  options.resolution = 20;
  options.orient = true;
  options.look_ahead = 0;
  engine::tween::Path(body, path, duration, options)->SetLoops(1).OnComplete(NotifyLater(cmd));
}

void MotionUtil::DoTipsNote(GameObject* obj, engine::Text* label, const std::string& cmd) {
  engine::Transform& t = *Require(obj, "DoTipsNote", "obj").transform();
  engine::Text& text = Require(label, "DoTipsNote", "label");
  auto sequence = engine::tween::NewSequence();
  // An absolute local height, unlike the offset in MotionMoveY: a tip already at 100 does not rise
  // again.
  sequence->Append(engine::tween::LocalMoveY(t, 100, 0.5f));
  // Join starts the fade together with the move, so the pair lasts 1 s, the longer of the two.
  // With the interval after it, cmd goes out 2 s after the start.
  sequence->Join(engine::tween::Fade(text, 0, 1));
  sequence->AppendInterval(1);
  sequence->AppendCallback(NotifyLater(cmd));
}

void MotionUtil::DoFlyIconsMove(GameObject* node, Vector3 from, GameObject* goal,
                                const std::optional<std::string>& cmd) {
  engine::Transform& icon = *Require(node, "DoFlyIconsMove", "node").transform();
  // Sampled once: a goal that moves later does not bend the flight.
  const Vector3 goal_position = Require(goal, "DoFlyIconsMove", "goal").transform()->position();
  icon.SetPosition(from);
  engine::Random& random = engine::Engine::Current().random();
  // A random point around from in polar form, 0.2 to 1 unit away in the xy plane with z kept. An
  // angle of pi/2 and a radius of 0.5 give from + (0, 0.5, 0).
  const float angle = random.Range(0.0f, 2 * std::numbers::pi_v<float>);
  const float radius = random.Range(0.2f, 1.0f);
  const Vector3 burst = from + Vector3{radius * std::cos(angle), radius * std::sin(angle), 0};

  auto flight = engine::tween::NewSequence();
  flight->Append(engine::tween::Move(icon, burst, kBurstSeconds));
  flight->AppendInterval(kBurstPauseSeconds);
  flight->Append(engine::tween::Move(icon, goal_position, kFlightSeconds));
  // Either object may be gone by the time the icon lands.
  engine::Ref<GameObject> icon_object(node), goal_object(goal);
  // Nil and "" become the same value, so one test in the callback covers both.
  const std::string event = cmd.value_or("");
  flight->AppendCallback([icon_object, goal_object, event] {
    if (GameObject* g = goal_object.get()) {
      // The pulse is a sequence of its own, so the icon is hidden and the event sent as the pulse
      // begins, not after it.
      auto pulse = engine::tween::NewSequence();
      pulse->Append(engine::tween::Scale(*g->transform(), kPulseScale, kPulseHalfSeconds));
      pulse->Append(engine::tween::Scale(*g->transform(), 1, kPulseHalfSeconds));
    }
    if (GameObject* n = icon_object.get()) n->SetActive(false);
    if (!event.empty()) Notify(event);
  });
}

}  // namespace Common::Utils
