// Tweens: a value moved from where it is towards an end value over a duration, and the timing,
// loops, callbacks and control every kind of tween shares (tweeners.h, path_tweener.h, sequence.h).
//
// Timing. A tween advances in step 6 of every frame (TweenSystem) by the frame's scaled delta, or
// its unscaled delta with SetUnscaledTime. One created during a frame, or between two frames,
// first advances in the next frame's step 6. Its delay passes first; then it starts: it reads its
// start value from the target (so a tween queued behind others starts from where they left it) and
// on-start runs. A tween of duration d completes in the frame whose accumulated time reaches d
// (within kTimeEpsilon, so a sum of float frame deltas that lands a hair short still counts):
// that frame applies the end value exactly, then on-update, then on-complete, then, with auto-kill
// (the default), the tween is killed.
//
// Loops: SetLoops(n) plays the duration n times (-1: forever). Restart jumps back to the start
// value each loop, Yoyo plays every second loop backwards (the ease mirrored in time), Incremental
// starts each loop where the last one ended.
//
// Targets: a tween that drives an object (a transform, a text) checks that the object is alive
// before every change it makes; once it is destroyed the tween is killed in its next step (on-kill
// runs, on-complete does not) and never touches it again.
//
// Ownership: the TweenSystem holds every playing tween until it is killed; callers keep a
// shared_ptr only to control it later, and a killed tween stays valid to ask (IsActive false).
// Callbacks run on the main thread from within the frame step; a callback may make, kill or control
// any tween, itself included.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine {

enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };

// Accumulated frame time within this of a tween's end counts as reaching it.
inline constexpr double kTimeEpsilon = 1e-5;

// Aligned to a cache line: what the frame step reads of a tweener (the base's step fields and the
// tweener's own values after them) then fills two lines, not three.
class alignas(64) Tween {
 public:
  using Callback = std::function<void()>;

  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Settings; each returns the tween for chaining.
  Tween& SetEase(Ease ease);
  // loops: how many times the duration plays (-1 forever; 0 counts as 1).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  // With auto-kill (the default) the tween is killed as it completes; without, it stays, complete,
  // and can be restarted or moved with Goto.
  Tween& SetAutoKill(bool auto_kill);
  // The end value counts from the start value (end = start + end) instead of being absolute.
  Tween& SetRelative(bool relative);
  // Advances by the unscaled frame delta, so it plays on while the time scale is 0.
  Tween& SetUnscaledTime(bool unscaled);
  // The object TweenSystem::Kill and IsTweening find the tween by. A tweener's target is the
  // component it drives; either that object or its game object finds it.
  Tween& SetTarget(const Object* target);
  // Setting a callback again replaces the one set before.
  Tween& OnStart(Callback callback);
  Tween& OnUpdate(Callback callback);
  Tween& OnComplete(Callback callback);
  Tween& OnKill(Callback callback);

  Ease ease() const { return ease_; }
  int loops() const { return loops_; }
  LoopType loopType() const { return loop_type_; }
  float delay() const { return static_cast<float>(seldom_->delay); }
  bool autoKill() const { return auto_kill_; }
  bool unscaledTime() const { return unscaled_time_; }
  bool relative() const { return relative_; }
  // The target object while it is alive, else nullptr.
  Object* target() const { return seldom_->target_id ? Object::FindById(seldom_->target_id) : nullptr; }
  // True when object is this tween's target or the game object of its target component.
  bool HasTarget(const Object& object) const;

  // Control. Play resumes a paused tween (a complete one stays complete: Restart it).
  void Play();
  void Pause();
  // Back to the start value, playing again from its delay (or without it).
  void Restart(bool include_delay = true);
  // Jumps to `position` seconds into its loops (the delay counts as passed) without running
  // callbacks; it stays paused unless and_play. Landing on the end marks it complete.
  void Goto(float position, bool and_play = false);
  // Jumps to the end value: on-update and on-complete run, then auto-kill applies. A tween that
  // loops forever ends its current loop.
  void Complete();
  // Stops the tween for good (complete: Complete first); on-kill runs once.
  void Kill(bool complete = false);

  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return playing_ && !killed_; }
  bool IsComplete() const { return complete_; }
  // One loop's duration, and every loop's (infinity when it loops forever); neither counts the delay.
  float Duration() const { return static_cast<float>(duration_); }
  double FullDuration() const;
  // Seconds into its loops (the delay not counted).
  float Elapsed() const { return static_cast<float>(position_); }
  // A text form for logs: kind, target, duration, ease, loops and state.
  std::string Describe() const;
  // The target as logs show it: its object's name (and the component's type), or "none".
  std::string TargetName() const;

 protected:
  Tween(double duration, Ease ease);

  // Ties the tween to the object it changes: every step checks that object is alive first. It
  // also becomes the target (SetTarget).
  void SetDriven(const Object& driven);
  void SetDuration(double duration) { duration_ = duration; }

  // Reads the start value from the target, as the tween starts.
  virtual void CaptureStart() {}
  // Shows the tween at eased progress `eased` of loop `loop` (0 first). fire: callbacks may run (a
  // sequence's), false while rewinding or jumping. Double, so a linear timeline keeps frame times
  // exact enough to land on what is placed at them.
  virtual void ApplyAt(double eased, int loop, bool fire) = 0;
  virtual const char* KindName() const = 0;
  // Called once the tween has been moved back to its start by Restart (or by its sequence).
  virtual void Rewound() {}
  // Called once as the tween is killed, before on-kill.
  virtual void Killed() {}

 private:
  friend class TweenSystem;
  friend class Sequence;

  struct Place {
    int loop;
    double ratio;
  };
  Place PlaceOf(double position) const;

  // The frame step: the delay, then the position, by the frame's delta. Most steps are of a
  // started, single-loop tween that stays short of its end; they take the steady path, which
  // does what MoveTo would (one Apply in loop 0) without its start, loop and end bookkeeping.
  // Inline, as the tween system's loop runs it for every tween in every frame.
  void Advance(double dt) {
    if (!playing_ || killed_ || complete_) return;
    if (started_ && loops_ == 1 && delay_left_ <= 0 && dt >= 0) {
      const double position = position_ + dt;
      if (position < duration_ - kTimeEpsilon) {
        position_ = position;
        ApplySteady(position / duration_);
        return;
      }
    }
    AdvanceBeyondSteady(dt);
  }
  void AdvanceBeyondSteady(double dt);
  // Runs a callback slot, safe against the callback replacing or dropping itself.
  static void Invoke(Callback& slot);
  // Apply in loop 0 with callbacks, which never plays backwards.
  void ApplySteady(double ratio) {
    if (!DrivenAlive()) {
      Kill();
      return;
    }
    ApplyAt(ease_ == Ease::Linear ? ratio : EaseValue(ease_, static_cast<float>(ratio)), 0, true);
    if (has_on_update_ && !killed_) RunOnUpdate();
  }
  void RunOnUpdate();
  // Shows the tween at position (clamped to its loops), starting it first if it has not started.
  void MoveTo(double position, bool fire);
  void Apply(Place place, bool fire);
  void Finish(bool fire);
  bool DrivenAlive() const { return !driven_ || Object::IsAlive(driven_handle_); }

  // Inside a sequence: the time the tween takes there (delay and loops; forever counts as once),
  // and showing it at slot_time seconds into its place.
  double SlotDuration() const { return seldom_->delay + FullDuration(); }
  void MoveToSlot(double slot_time, bool fire);
  // Whether MoveToSlot(slot_time) would leave it as it is (already shown there).
  bool ShownAtSlot(double slot_time) const;
  void Rewind();

  // What every frame step reads comes first, together and packed, so a tweener's own values
  // follow within the same two cache lines; what only making, killing, lookups and sequences touch
  // is kept apart (seldom_), so 10 000 tweens cost little more memory traffic than the values they
  // move.
  double position_ = 0;
  double duration_;
  double delay_left_ = 0;
  ObjectHandle driven_handle_;
  std::uint64_t added_in_frame_ = 0;  // the frame it was handed to the system in
  int loops_ = 1;
  Ease ease_;
  LoopType loop_type_ = LoopType::Restart;
  bool driven_ = false;  // a target was set: its handle says whether it lives
  bool has_on_update_ = false;  // seldom_->on_update is set
  bool started_ = false;
  bool playing_ = true;
  bool complete_ = false;
  bool killed_ = false;
  bool nested_ = false;  // played by a sequence, not by the system
  bool auto_kill_ = true;
  bool unscaled_time_ = false;
  bool relative_ = false;

  struct Seldom {
    ObjectId target_id = 0;
    ObjectId target_owner_id = 0;  // the game object of a component target
    double delay = 0;
    Callback on_start, on_update, on_complete, on_kill;
  };
  std::unique_ptr<Seldom> seldom_ = std::make_unique<Seldom>();
};

}  // namespace engine
