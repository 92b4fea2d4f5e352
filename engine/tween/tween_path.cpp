// Path evaluation: segment points, the length table and constant-speed lookup.
#include "engine/tween/tween_path.h"

#include <algorithm>

namespace engine {

TweenPath::TweenPath(std::vector<Vector3> points, PathType type, bool closed, int resolution)
    : points_(std::move(points)), type_(type), resolution_(std::max(1, resolution)) {
  // At least one point always exists, so front() and back() are valid in PointAt.
  if (points_.empty()) points_.push_back({});
  const int n = static_cast<int>(points_.size());
  closed_ = closed && n > 1;
  // A closed path has one more segment, from the last point back to the first.
  segments_ = closed_ ? n : n - 1;
  lengths_.reserve(segments_ * resolution_ + 1);
  lengths_.push_back(0);
  Vector3 previous = points_.front();
  for (int segment = 0; segment < segments_; ++segment) {
    for (int step = 1; step <= resolution_; ++step) {
      const Vector3 p = SegmentPoint(segment, static_cast<float>(step) / resolution_);
      // Sums straight chords, so a curve's length is approximate and gets closer with a higher
      // resolution. The table never decreases, which the binary search in PointAt needs.
      lengths_.push_back(lengths_.back() + Vector3::Distance(previous, p));
      previous = p;
    }
  }
}

Vector3 TweenPath::Control(int index) const {
  const int n = static_cast<int>(points_.size());
  // In C++ -1 % n is -1, hence the second step: with 4 points, index -1 becomes 3.
  if (closed_) return points_[((index % n) + n) % n];
  // Past an open end the neighbour is mirrored: points at 0 and 5 give -5 before the first. A
  // single point gives itself.
  if (index < 0) return points_[0] * 2 - points_[std::min(1, n - 1)];
  if (index >= n) return points_[n - 1] * 2 - points_[std::max(0, n - 2)];
  return points_[index];
}

Vector3 TweenPath::SegmentPoint(int segment, float u) const {
  const Vector3 p1 = Control(segment), p2 = Control(segment + 1);
  if (type_ == PathType::Linear) return Vector3::LerpUnclamped(p1, p2, u);
  const Vector3 p0 = Control(segment - 1), p3 = Control(segment + 2);
  const float u2 = u * u, u3 = u2 * u;
  // Uniform Catmull-Rom: u = 0 gives p1 and u = 1 gives p2, so the curve passes through the
  // waypoints.
  return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}

Vector3 TweenPath::PointAt(float share) const {
  if (segments_ == 0) return points_.front();
  if (share <= 0) return points_.front();
  if (share >= 1) return closed_ ? points_.front() : points_.back();
  const float total = Length();
  if (total <= 0) return points_.front();
  // Linear points at 0, 2 and 10 with resolution 2 give the table 0, 1, 2, 6, 10. Share 0.4 wants
  // length 4: sample 3, halfway from 2 to 6, so along is 1.25, a quarter into segment 1, which is
  // 4.
  const float wanted = share * total;
  // The first sample at or past the wanted length, and the share of the way to it from the one before.
  auto after = std::lower_bound(lengths_.begin() + 1, lengths_.end(), wanted);
  if (after == lengths_.end()) --after;  // rounding in the sum
  const int sample = static_cast<int>(after - lengths_.begin());
  const float from = lengths_[sample - 1], to = *after;
  // Coinciding samples have equal lengths; the test avoids dividing by zero.
  const float within = to > from ? (wanted - from) / (to - from) : 0;
  const float along = (static_cast<float>(sample - 1) + within) / resolution_;
  const int segment = std::min(static_cast<int>(along), segments_ - 1);
  return SegmentPoint(segment, along - static_cast<float>(segment));
}

}  // namespace engine
