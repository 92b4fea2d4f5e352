// Sequence timelines: laying tweens and callbacks out, and moving them as the sequence plays.
#include "engine/tween/sequence.h"

#include <algorithm>

#include "engine/tween/tween_system.h"

namespace engine {

// Append, Join and Insert differ only in the start time they hand to Place, which then moves
// last_start_ and, if needed, end_; a Join after an Insert lines up with the inserted tween.
Sequence& Sequence::Append(std::shared_ptr<Tween> tween) {
  Place(end_, std::move(tween), nullptr);
  return *this;
}

Sequence& Sequence::Join(std::shared_ptr<Tween> tween) {
  Place(last_start_, std::move(tween), nullptr);
  return *this;
}

Sequence& Sequence::Insert(float time, std::shared_ptr<Tween> tween) {
  Place(std::max(0.0f, time), std::move(tween), nullptr);
  return *this;
}

// Adds no entry, only time. After a 0.5 s tween, AppendInterval(1) leaves last_start_ at 0.5 and
// end_ at 1.5, so a Join now starts together with the gap.
Sequence& Sequence::AppendInterval(float seconds) {
  last_start_ = end_;
  end_ += std::max(0.0f, seconds);
  SetDuration(std::max(duration_, end_));
  return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
  Place(end_, nullptr, std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float time, Callback callback) {
  Place(std::max(0.0f, time), nullptr, std::move(callback));
  return *this;
}

void Sequence::Place(double start, std::shared_ptr<Tween> tween, Callback callback) {
  if (tween) {
    if (tween.get() == this || tween->nested_ || !tween->IsActive()) return;  // already placed or gone
    // Keeps Finish from auto-killing the tween, since a rewind or a yoyo loop may need it again.
    tween->nested_ = true;
    // An endless tween has an infinite SlotDuration, which would make the sequence endless too, so
    // it is cut to one loop before its length is read.
    if (tween->loops() < 0) tween->SetLoops(1, tween->loopType());
  } else if (!callback) {
    return;
  }
  const double length = tween ? tween->SlotDuration() : 0;
  last_start_ = start;
  end_ = std::max(end_, start + length);
  SetDuration(std::max(duration_, start + length));
  // upper_bound lands after entries with an equal start, which keeps ties in the order added.
  auto after = std::upper_bound(entries_.begin(), entries_.end(), start,
                                [](double at, const std::unique_ptr<Entry>& e) { return at < e->start; });
  entries_.insert(after, std::make_unique<Entry>(Entry{start, std::move(tween), std::move(callback)}));
}

void Sequence::ApplyAt(double eased, int loop, bool fire) {
  const double time = eased * duration_;
  if (loop != shown_loop_) {
    // A new loop: a restart begins the timeline again; a yoyo loop turns round where it stands.
    if (loopType() != LoopType::Yoyo) RewindEntries();
    shown_loop_ = loop;
  }
  if (time >= shown_) {
    MoveForward(time, fire);
  } else {
    MoveBackward(time);
  }
  // Set after the move, because MoveForward compares callbacks with the old value. It is set on
  // silent jumps too, so callbacks jumped over do not run later.
  shown_ = time;
}

void Sequence::MoveForward(double to, bool fire) {
  // By index: a callback may append to this sequence.
  for (size_t i = 0; i < entries_.size(); ++i) {
    // A callback run earlier in this loop may have killed the sequence.
    if (!IsActive()) return;
    Entry& e = *entries_[i];
    if (e.start > to) break;
    if (!e.tween) {
      // Covers times after shown_ up to and including `to`: a callback at 2 runs in the step from
      // 1.9 to 2, not in the one from 2 to 2.1.
      if (fire && e.start > shown_) e.callback();
      continue;
    }
    Tween& t = *e.tween;
    if (!t.IsActive()) continue;
    const double slot = std::min(to - e.start, t.SlotDuration());
    if (!t.ShownAtSlot(slot)) t.MoveToSlot(slot, fire);
  }
}

void Sequence::MoveBackward(double to) {
  // Last to first, so where two tweens set the same value the earlier one is written last and its
  // value stands.
  for (size_t i = entries_.size(); i-- > 0;) {
    Entry& e = *entries_[i];
    if (!e.tween || !e.tween->IsActive() || !e.tween->started_) continue;
    const double slot = std::clamp(to - e.start, 0.0, e.tween->SlotDuration());
    if (!e.tween->ShownAtSlot(slot)) e.tween->MoveToSlot(slot, false);
  }
}

void Sequence::RewindEntries() {
  for (size_t i = entries_.size(); i-- > 0;) {
    const std::shared_ptr<Tween>& t = entries_[i]->tween;
    if (t && t->IsActive()) t->Rewind();
  }
  // Below every start time, so a callback at 0 runs again on the next forward step.
  shown_ = -1;
}

void Sequence::Killed() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i]->tween) entries_[i]->tween->Kill();
  }
}

namespace tween {
std::shared_ptr<Sequence> NewSequence() {
  auto sequence = std::make_shared<Sequence>();
  TweenSystem::Current().Add(sequence);
  return sequence;
}
}  // namespace tween

}  // namespace engine
