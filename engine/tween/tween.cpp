// Tween timing: delay, loops, completion and kill, and the callbacks around them.
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {
const char* LoopTypeName(LoopType type) {
  switch (type) {
    case LoopType::Restart: return "Restart";
    case LoopType::Yoyo: return "Yoyo";
    case LoopType::Incremental: return "Incremental";
  }
  return "Restart";
}
}  // namespace

// Runs a callback slot. The callback is moved out while it runs, so one that sets its own slot
// again (or kills the tween and drops it) never destroys the function that is running; it is put
// back unless it was replaced. Moving never allocates, so this stays cheap in every frame step.
void Tween::Invoke(Callback& slot) {
  if (!slot) return;
  Tween::Callback running = std::move(slot);
  // A moved-from std::function is left in an unspecified state; emptying it makes the test below
  // mean "the callback set a new one".
  slot = nullptr;
  running();
  if (!slot) slot = std::move(running);
}

// The callback may set or clear its own slot; the flag follows whatever the slot holds afterwards.
void Tween::RunOnUpdate() {
  Invoke(seldom_->on_update);
  has_on_update_ = static_cast<bool>(seldom_->on_update);
}

Tween::Tween(double duration, Ease ease) : duration_(std::max(0.0, duration)), ease_(ease) {}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  // From here on loops_ is either -1 or at least 1, which FullDuration and PlaceOf rely on.
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loop_type_ = type;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  seldom_->delay = std::max(0.0f, seconds);
  // Before the start, the whole new delay is waited, whatever has already passed. After it, the
  // value is only stored, for Restart and for slot times in a sequence.
  if (!started_) delay_left_ = seldom_->delay;
  return *this;
}

Tween& Tween::SetAutoKill(bool auto_kill) {
  auto_kill_ = auto_kill;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  relative_ = relative;
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  unscaled_time_ = unscaled;
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  seldom_->target_id = target ? target->id() : 0;
  const auto* component = dynamic_cast<const Component*>(target);
  // The owner's id is kept so that HasTarget can match the game object by comparing ids alone.
  seldom_->target_owner_id = component && component->gameObject() ? component->gameObject()->id() : 0;
  return *this;
}

Tween& Tween::OnStart(Callback callback) {
  seldom_->on_start = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(Callback callback) {
  seldom_->on_update = std::move(callback);
  has_on_update_ = static_cast<bool>(seldom_->on_update);
  return *this;
}
Tween& Tween::OnComplete(Callback callback) {
  seldom_->on_complete = std::move(callback);
  return *this;
}
Tween& Tween::OnKill(Callback callback) {
  seldom_->on_kill = std::move(callback);
  return *this;
}

bool Tween::HasTarget(const Object& object) const {
  return object.id() == seldom_->target_id || (seldom_->target_owner_id != 0 && object.id() == seldom_->target_owner_id);
}

void Tween::SetDriven(const Object& driven) {
  driven_ = true;
  // A later SetTarget changes only what lookups find; this handle still decides whether the tween
  // may go on.
  driven_handle_ = driven.handle();
  SetTarget(&driven);
}

double Tween::FullDuration() const {
  // Infinity lets the clamp and end tests in MoveTo serve endless tweens without a case of their
  // own.
  return loops_ < 0 ? std::numeric_limits<double>::infinity() : duration_ * loops_;
}

// With duration 2 and 3 loops, position 3 is loop 1 at ratio 0.5, and 4 is loop 2 at ratio 0.
// Position 6 would be loop 3, so it becomes the end of loop 2.
Tween::Place Tween::PlaceOf(double position) const {
  const int last_loop = loops_ < 0 ? std::numeric_limits<int>::max() : loops_ - 1;
  if (duration_ <= 0) return {loops_ < 0 ? 0 : last_loop, 1};
  const double loop = std::floor(position / duration_);
  if (loop > last_loop) return {last_loop, 1};
  return {static_cast<int>(loop), (position - loop * duration_) / duration_};
}

void Tween::Play() {
  if (!killed_ && !complete_) playing_ = true;
}

void Tween::Pause() { playing_ = false; }

void Tween::Restart(bool include_delay) {
  if (killed_) return;
  // Rewind leaves started_ set, so the start value read the first time is kept and on_start does
  // not run again.
  Rewind();
  delay_left_ = include_delay ? seldom_->delay : 0;
  playing_ = true;
}

void Tween::Goto(float position, bool and_play) {
  if (killed_) return;
  delay_left_ = 0;
  MoveTo(std::max(0.0f, position), false);
  // MoveTo kills the tween if its driven object is gone.
  if (killed_) return;
  playing_ = and_play && !complete_;
}

void Tween::Complete() {
  if (killed_ || complete_) return;
  delay_left_ = 0;
  if (loops_ >= 0) {
    MoveTo(FullDuration(), true);
    return;
  }
  // Forever: the end of the loop it is in.
  if (!started_) MoveTo(0, false);
  if (killed_) return;
  // MoveTo can't reach an infinite end, so the current loop is shown at ratio 1 and finished
  // directly.
  const int loop = PlaceOf(position_).loop;
  Apply({loop, 1}, true);
  if (!killed_) Finish(true);
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete) Complete();
  // Complete may have auto-killed the tween, in which case on_kill has already run.
  if (killed_) return;
  // Set before the hooks, so a Kill made from inside them returns at once and on_kill runs a
  // single time.
  killed_ = true;
  playing_ = false;
  Killed();
  Invoke(seldom_->on_kill);
}

void Tween::AdvanceBeyondSteady(double dt) {
  if (delay_left_ > 0) {
    delay_left_ -= dt;
    if (delay_left_ > kTimeEpsilon) return;
    // Time left over from the delay goes into the tween: with 0.1 s to wait and a 0.3 s frame, it
    // starts 0.2 s in.
    dt = std::max(0.0, -delay_left_);
    delay_left_ = 0;
  }
  double position = position_ + dt;
  // Snaps to the exact end, since MoveTo finishes only at position >= full.
  if (position >= FullDuration() - kTimeEpsilon) position = FullDuration();
  MoveTo(position, true);
}

void Tween::MoveTo(double position, bool fire) {
  if (killed_) return;
  const double full = FullDuration();
  position = std::clamp(position, 0.0, full);
  if (!started_) {
    if (!DrivenAlive()) {
      Kill();
      return;
    }
    // Set before on_start runs, so a callback that calls Goto or Restart does not start the tween
    // a second time.
    started_ = true;
    CaptureStart();
    if (fire) Invoke(seldom_->on_start);
    if (killed_) return;
  }
  const double previous = position_;
  position_ = position;
  const Place place = PlaceOf(position);
  // Stepping forward over loop ends finishes the loop it leaves first, so what happens at the end
  // of a loop (a sequence's last callbacks) is not skipped.
  if (loops_ != 1 && position > previous && duration_ > 0) {
    // With duration 1, a step from 0.9 to 1.1 shows loop 0 at ratio 1, then loop 1 at 0.1, and
    // on_update runs for both. Loops passed over whole in between are not shown.
    if (const int left = PlaceOf(previous).loop; left < place.loop) {
      Apply({left, 1}, fire);
      if (killed_) return;
    }
  }
  Apply(place, fire);
  if (killed_) return;
  if (position >= full) {
    // Moving to the end again while already complete does not repeat on_complete.
    if (!complete_) Finish(fire);
  } else {
    complete_ = false;
  }
}

void Tween::Apply(Place place, bool fire) {
  // Checked on each Apply, as a callback since the last one may have destroyed the object.
  if (!DrivenAlive()) {
    Kill();
    return;
  }
  const bool backwards = loop_type_ == LoopType::Yoyo && place.loop % 2 == 1;
  // Mirrored before easing, so a yoyo loop retraces the same curve: ratio 0.25 of loop 1 shows
  // what 0.75 of loop 0 did.
  const double ratio = backwards ? 1 - place.ratio : place.ratio;
  ApplyAt(ease_ == Ease::Linear ? ratio : EaseValue(ease_, static_cast<float>(ratio)), place.loop, fire);
  if (fire && has_on_update_ && !killed_) RunOnUpdate();
}

void Tween::Finish(bool fire) {
  complete_ = true;
  playing_ = false;
  // A silent finish also skips auto-kill, so Goto to the end leaves the tween complete but still
  // active.
  if (!fire) return;
  Invoke(seldom_->on_complete);
  if (auto_kill_ && !nested_) Kill();
}

void Tween::MoveToSlot(double slot_time, bool fire) {
  // Starting now would read the start value too early. A tween that has started goes on instead,
  // and MoveTo clamps the negative position to 0.
  if (!started_ && slot_time < seldom_->delay) return;
  MoveTo(slot_time - seldom_->delay, fire);
}

bool Tween::ShownAtSlot(double slot_time) const {
  if (!started_) return slot_time < seldom_->delay;
  const double position = std::clamp(slot_time - seldom_->delay, 0.0, FullDuration());
  // Exact comparison works because MoveTo gets its position from the same subtraction and clamp.
  // complete_ matters for a zero-length tween: once rewound it is at 0, which is also its end, yet
  // must play again.
  return position == position_ && complete_ == (position >= FullDuration());
}

void Tween::Rewind() {
  if (started_) MoveTo(0, false);
  // Moving a zero-length tween to 0 marks it complete, so the flag is cleared afterwards.
  complete_ = false;
  // Must follow MoveTo, which for a sequence sets shown_ to 0; RewindEntries then puts it back to
  // -1.
  Rewound();
}

std::string Tween::TargetName() const {
  const Object* object = target();
  if (const auto* component = dynamic_cast<const Component*>(object); component && component->gameObject()) {
    return component->gameObject()->name() + " (" + component->TypeName() + ")";
  }
  if (const auto* go = dynamic_cast<const GameObject*>(object)) return go->name();
  return "none";
}

std::string Tween::Describe() const {
  // Killed is tested first, as an auto-killed tween is also complete.
  const std::string state = killed_ ? "killed" : complete_ ? "complete" : playing_ ? "playing" : "paused";
  return Format("{0}(target = {1}, duration {2}, ease {3}, loops {4} {5}, delay {6}, {7})", KindName(),
                TargetName(), duration_, EaseName(ease_), loops_, LoopTypeName(loop_type_), seldom_->delay, state);
}

}  // namespace engine
