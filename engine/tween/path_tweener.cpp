// The path tweener: the path is built from the start position as the tween starts.
#include "engine/tween/path_tweener.h"

#include <algorithm>
#include <optional>

#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tween_values.h"

namespace engine::tween {

namespace {

// Share of the path either side of a point used to find the path's direction there.
constexpr float kDirectionStep = 1e-3f;

class PathTweener final : public Tween {
 public:
  PathTweener(Transform& target, std::vector<Vector3> waypoints, float duration, PathOptions options)
      : Tween(duration, kDefaultEase), target_(target), waypoints_(std::move(waypoints)), options_(options) {
    SetDriven(target);
  }

 private:
  void CaptureStart() override {
    const Vector3 start = target_.position();
    std::vector<Vector3> points{start};
    for (Vector3 p : waypoints_) {
      if (relative()) p = p + start;
      // A first waypoint where the target already is would be a segment of no length.
      if (points.size() > 1 || !ApproxEqual(p, start, 1e-6f)) points.push_back(p);
    }
    path_.emplace(std::move(points), options_.type, options_.closed, options_.resolution);
    end_ = path_->PointAt(1);
  }

  void ApplyAt(double eased, int loop, bool /*fire*/) override {
    const float share = std::clamp(static_cast<float>(eased), 0.0f, 1.0f);
    Vector3 position = path_->PointAt(share);
    if (loopType() == LoopType::Incremental && loop > 0) {
      position = tweenvalues::Increment(position, path_->PointAt(0), end_, loop);
    }
    target_.SetPosition(position);
    if (options_.orient) Orient(share);
  }

  void Orient(float share) {
    Vector3 direction;
    if (options_.look_ahead > 0) {
      float ahead = share + options_.look_ahead;
      if (path_->closed() && ahead > 1) ahead -= 1;
      direction = path_->PointAt(std::min(ahead, 1.0f)) - path_->PointAt(share);
    } else {
      const float before = std::max(0.0f, share - kDirectionStep), after = std::min(1.0f, share + kDirectionStep);
      direction = path_->PointAt(after) - path_->PointAt(before);
    }
    // At the very end of an open path there is nothing ahead: keep the way it faces.
    if (direction.SqrMagnitude() > 1e-12f) target_.SetRotation(Quaternion::LookRotation(direction));
  }

  const char* KindName() const override { return "Path"; }

  Transform& target_;  // used only after the base has checked that it is alive
  std::vector<Vector3> waypoints_;
  PathOptions options_;
  std::optional<TweenPath> path_;
  Vector3 end_;
};

}  // namespace

std::shared_ptr<Tween> Path(Transform& target, std::vector<Vector3> waypoints, float duration, PathOptions options) {
  auto tween = std::make_shared<PathTweener>(target, std::move(waypoints), duration, options);
  TweenSystem::Current().Add(tween);
  return tween;
}

}  // namespace engine::tween
