// Transform hierarchy and world placement.
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {
// Derives world placement on demand by walking up the parent chain, since only local values are
// stored; world setters go back through the inverse. A write stamps just the transform it touches,
// not its children, whose world placement moves with it. Sibling order lives in the parent's child
// list or, without a parent, in the engine's scene roots. Dividing by a zero scale component gives
// 0, not infinity.
Vector3 SafeDivide(Vector3 a, Vector3 b) {
  auto div = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(local_position_) : local_position_;
}

// Needs a parent: parent_ is dereferenced unchecked, and SetPosition calls this only when there is
// one.
void Transform::SetPositionUnderParent(Vector3 world) {
  local_position_ = parent_->InverseTransformPoint(world);
  NoteChange();
}

Quaternion Transform::rotation() const {
  return parent_ ? (parent_->rotation() * local_rotation_).Normalized() : local_rotation_;
}

void Transform::SetRotation(Quaternion world) {
  local_rotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * world).Normalized() : world.Normalized();
  NoteChange();
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), local_scale_) : local_scale_;
}

// Scales, rotates, then translates at each level: with scale 2, no rotation and position (1,0,0),
// the point (3,0,0) becomes (7,0,0) in the parent's space.
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = local_rotation_ * Vector3::Scale(local_scale_, local) + local_position_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes the outermost ancestor first, then this level in reverse order: (7,0,0) less (1,0,0),
// over scale 2, is (3,0,0) again.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  return SafeDivide(Quaternion::Inverse(local_rotation_) * (p - local_position_), local_scale_);
}

std::vector<Transform*>& Transform::Siblings() const {
  return parent_ ? parent_->children_ : Engine::Current().SceneRoots();
}

void Transform::Detach() { std::erase(Siblings(), this); }

void Transform::SetParent(Transform* parent, bool world_position_stays) {
  if (parent == this || (parent && parent->IsChildOf(this))) return;  // would make a cycle
  // Read before parent_ changes, because these values come from the old chain.
  Vector3 world_pos = position();
  Quaternion world_rot = rotation();
  Vector3 world_scale = lossyScale();
  bool was_active = gameObject()->activeInHierarchy();
  int scene = gameObject()->scene();
  // Siblings() follows parent_, so this must run before the new parent is set, or the old list
  // would keep its entry.
  Detach();
  parent_ = parent;
  NoteChange();
  Siblings().push_back(this);
  if (!parent) gameObject()->scene_ = scene;  // a new root keeps the scene it was in
  if (world_position_stays) {
    SetPosition(world_pos);
    SetRotation(world_rot);
    local_scale_ = parent ? SafeDivide(world_scale, parent->lossyScale()) : world_scale;
  }
  if (was_active != gameObject()->activeInHierarchy()) gameObject()->OnHierarchyActiveChanged();
}

// From period 1, a write notes 1; the next look opens period 2 and returns 1, so a later write,
// noting 2, compares greater. Another look without a write returns 1 again.
std::uint64_t Transform::ChangeStamp() {
  if (change_period_.changed) {
    ++change_period_.number;
    change_period_.changed = false;
  }
  return change_period_.number - 1;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[index] : nullptr;
}

Transform* Transform::Find(const std::string& name_or_path) const {
  const Transform* at = this;
  size_t start = 0;
  while (at) {
    size_t slash = name_or_path.find('/', start);
    std::string_view part(name_or_path.data() + start,
                          (slash == std::string::npos ? name_or_path.size() : slash) - start);
    const Transform* next = nullptr;
    for (Transform* child : at->children_) {
      // The first live match wins without backtracking: with two children named "a", "a/b"
      // searches only under the first.
      if (child->IsAlive() && child->gameObject()->name() == part) {
        next = child;
        break;
      }
    }
    if (slash == std::string::npos) return const_cast<Transform*>(next);
    at = next;
    start = slash + 1;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  auto& s = Siblings();
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& s = Siblings();
  std::erase(s, this);
  // Clamped after the erase, so the size leaves this transform out: among three siblings the
  // highest index is 2.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size())); }

Transform::~Transform() = default;

}  // namespace engine
