// Sequences: tweens and callbacks laid out on one timeline and played as one tween.
//
//   auto s = tween::NewSequence();
//   s->Append(tween::LocalMoveY(t, 100, 0.5f));   // 0 .. 0.5
//   s->Join(tween::Fade(text, 0, 1));             // 0 .. 1, with the last appended
//   s->AppendInterval(1);                         // 1 .. 2
//   s->AppendCallback([] { ... });                // at 2
//
// A tween put in a sequence is played by it alone: the sequence moves it to its place on the
// timeline (its own delay, ease and loops included; a tween looping forever plays once there), it
// starts when the sequence reaches it, and it is never auto-killed there. In each step the tweens and
// callbacks the sequence passes run in the order of their start times (ties in the order added);
// callbacks run only when time moves forward, never while a yoyo loop plays backwards or the
// sequence is rewound. Killing a sequence kills its tweens. A sequence's ease warps its whole timeline and defaults to Linear, so the
// times laid out are the times things happen. Incremental loops play as Restart.
#pragma once

#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace engine {

class Sequence final : public Tween {
 public:
  Sequence() : Tween(0, Ease::Linear) {}

  // After everything laid out so far.
  Sequence& Append(std::shared_ptr<Tween> tween);
  // At the start time of whatever was added last (tween, interval or callback).
  Sequence& Join(std::shared_ptr<Tween> tween);
  // At `time` seconds from the start; the sequence grows to fit it.
  Sequence& Insert(float time, std::shared_ptr<Tween> tween);
  // Empty time after everything laid out so far.
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(Callback callback);
  Sequence& InsertCallback(float time, Callback callback);

 private:
  struct Entry {
    double start;
    std::shared_ptr<Tween> tween;  // empty for a callback
    Callback callback;
  };

  void Place(double start, std::shared_ptr<Tween> tween, Callback callback);
  void ApplyAt(double eased, int loop, bool fire) override;
  const char* KindName() const override { return "Sequence"; }
  void Rewound() override { RewindEntries(); }
  // Its tweens go with it.
  void Killed() override;
  void MoveForward(double to, bool fire);
  void MoveBackward(double to);
  void RewindEntries();

  // By start time, ties in the order added; each entry stays where it is in memory while a
  // callback of its own adds more.
  std::vector<std::unique_ptr<Entry>> entries_;
  double end_ = 0;              // where Append puts the next tween
  double last_start_ = 0;       // where Join puts the next tween
  double shown_ = -1;           // the timeline time last shown (-1: nothing shown yet)
  int shown_loop_ = 0;
};

namespace tween {
// A new, empty sequence, playing, handed to the current engine's TweenSystem.
std::shared_ptr<Sequence> NewSequence();
}  // namespace tween

}  // namespace engine
