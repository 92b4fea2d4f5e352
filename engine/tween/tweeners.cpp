// The property tweeners: one template over the value a property holds, and a small description of
// each property (how to read and write it on its target).
#include "engine/tween/tweeners.h"

#include <utility>

#include "engine/core/rect_transform.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tween_values.h"
#include "engine/ui/widgets.h"

namespace engine::tween {

namespace {

// Ties a property's Get and Set to the generic PropertyTweener, whose Value type is whatever Get
// returns. The public functions below go through Make, which builds the tweener and hands it to
// the current TweenSystem before returning it. CaptureStart then reads the start through Get, and
// ApplyAt writes each interpolated value back through Set. CaptureStart has to come first: until
// then start_ is only a default value and a relative end_ is still a bare change.
struct WorldPosition {
  static constexpr const char* kName = "Move";
  static Vector3 Get(const Transform& t) { return t.position(); }
  static void Set(Transform& t, Vector3 v) { t.SetPosition(v); }
};
struct WorldY {
  static constexpr const char* kName = "MoveY";
  static float Get(const Transform& t) { return t.position().y; }
  static void Set(Transform& t, float y) {
    // Read afresh for each write, so x and z keep whatever other code gave them since the last
    // step.
    Vector3 p = t.position();
    p.y = y;
    t.SetPosition(p);
  }
};
struct LocalX {
  static constexpr const char* kName = "LocalMoveX";
  static float Get(const Transform& t) { return t.localPosition().x; }
  static void Set(Transform& t, float x) {
    // Only x is replaced in a fresh copy, so LocalMoveX and LocalMoveY can run on one transform
    // together without undoing each other.
    Vector3 p = t.localPosition();
    p.x = x;
    t.SetLocalPosition(p);
  }
};
struct LocalY {
  static constexpr const char* kName = "LocalMoveY";
  static float Get(const Transform& t) { return t.localPosition().y; }
  static void Set(Transform& t, float y) {
    Vector3 p = t.localPosition();
    p.y = y;
    t.SetLocalPosition(p);
  }
};
struct WorldRotation {
  static constexpr const char* kName = "Rotate";
  static Quaternion Get(const Transform& t) { return t.rotation(); }
  static void Set(Transform& t, Quaternion q) { t.SetRotation(q); }
};
struct LocalScale {
  static constexpr const char* kName = "Scale";
  static Vector3 Get(const Transform& t) { return t.localScale(); }
  static void Set(Transform& t, Vector3 s) { t.SetLocalScale(s); }
};
struct RectSize {
  static constexpr const char* kName = "SizeDelta";
  static Vector2 Get(const RectTransform& t) { return t.sizeDelta(); }
  static void Set(RectTransform& t, Vector2 size) { t.SetSizeDelta(size); }
};
struct TextAlpha {
  static constexpr const char* kName = "Fade";
  static float Get(const Text& t) { return t.color().a; }
  static void Set(Text& t, float alpha) {
    // Starts from the current colour, so a change of r, g or b made during the fade survives.
    Color c = t.color();
    c.a = alpha;
    t.SetColor(c);
  }
};

template <typename Target, typename Property>
class PropertyTweener final : public Tween {
 public:
  using Value = decltype(Property::Get(std::declval<const Target&>()));

  PropertyTweener(Target& target, Value end, float duration, bool snapping)
      : Tween(duration, kDefaultEase), target_(target), end_(end), snapping_(snapping) {
    SetDriven(target);
  }

 private:
  // A relative end becomes absolute here: start 3 with change 2 leaves end_ at 5. As end_ is
  // overwritten, a relative tweener must capture once only.
  void CaptureStart() override {
    start_ = Property::Get(target_);
    if (relative()) end_ = tweenvalues::Add(start_, end_);
  }
  void ApplyAt(double eased, int loop, bool /*fire*/) override {
    const float e = static_cast<float>(eased);
    // Loop 0 has no earlier loops to add, so without snapping it takes the direct path below even
    // when incremental.
    if (snapping_ || (loop > 0 && loopType() == LoopType::Incremental)) {
      Property::Set(target_, Adjusted(tweenvalues::Interpolate(start_, end_, e), loop));
      return;
    }
    // Computed right where it is handed on: a value kept for the adjustments above went through
    // the stack, and reading it back stalled every frame step.
    Property::Set(target_, tweenvalues::Interpolate(start_, end_, e));
  }
  // Shifts by the finished loops, then rounds. With start 0, end 10, loop 2 and e 0.5, 5 becomes 5
  // + 2 * 10 = 25. Rounding comes last so that the sum is whole: 2.5 + 2.5 gives 5, where rounding
  // first would give 3 + 2.5 = 5.5.
  Value Adjusted(Value value, int loop) const {
    if (loopType() == LoopType::Incremental && loop > 0) value = tweenvalues::Increment(value, start_, end_, loop);
    return snapping_ ? tweenvalues::Snap(value) : value;
  }
  const char* KindName() const override { return Property::kName; }

  Target& target_;  // used only after the base has checked that it is alive
  Value start_{};
  // The bare change until CaptureStart when the tween is relative, the absolute end value after
  // it.
  Value end_;
  bool snapping_;
};

template <typename Property, typename Target, typename Value>
std::shared_ptr<Tween> Make(Target& target, Value end, float duration, bool snapping = false) {
  auto tween = std::make_shared<PropertyTweener<Target, Property>>(target, end, duration, snapping);
  // The system keeps its own shared pointer, so the tween plays on even if the caller drops the
  // returned one.
  TweenSystem::Current().Add(tween);
  return tween;
}

}  // namespace

std::shared_ptr<Tween> Move(Transform& target, Vector3 end, float duration) {
  return Make<WorldPosition>(target, end, duration);
}
std::shared_ptr<Tween> MoveY(Transform& target, float end, float duration) {
  return Make<WorldY>(target, end, duration);
}
std::shared_ptr<Tween> LocalMoveX(Transform& target, float end, float duration) {
  return Make<LocalX>(target, end, duration);
}
std::shared_ptr<Tween> LocalMoveY(Transform& target, float end, float duration) {
  return Make<LocalY>(target, end, duration);
}
// The angles become one orientation here, so whole turns are lost: from 0, an end of 350 degrees
// about one axis turns 10 degrees backwards, and 360 does not turn at all.
std::shared_ptr<Tween> Rotate(Transform& target, Vector3 end_euler_angles, float duration) {
  return Make<WorldRotation>(target, Quaternion::Euler(end_euler_angles), duration);
}
// Each axis runs from its own start: (1, 2, 1) towards 3 is (2, 2.5, 2) halfway.
std::shared_ptr<Tween> Scale(Transform& target, float end, float duration) {
  return Make<LocalScale>(target, Vector3{end, end, end}, duration);
}
std::shared_ptr<Tween> SizeDelta(RectTransform& target, Vector2 end, float duration, bool snapping) {
  return Make<RectSize>(target, end, duration, snapping);
}
std::shared_ptr<Tween> Fade(Text& target, float end_alpha, float duration) {
  return Make<TextAlpha>(target, end_alpha, duration);
}

}  // namespace engine::tween
