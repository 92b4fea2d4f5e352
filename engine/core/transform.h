// Transforms: local placement, the parent–child hierarchy and world placement derived from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

// Aligned so that the fields a position write touches (see below) never straddle two cache lines.
class alignas(32) Transform : public Component {
  ENGINE_COMPONENT("Transform")

 public:
  Vector3 localPosition() const { return local_position_; }
  void SetLocalPosition(Vector3 p) {
    local_position_ = p;
    NoteChange();
  }
  Quaternion localRotation() const { return local_rotation_; }
  void SetLocalRotation(Quaternion q) {
    local_rotation_ = q.Normalized();
    NoteChange();
  }
  Vector3 localScale() const { return local_scale_; }
  void SetLocalScale(Vector3 s) {
    local_scale_ = s;
    NoteChange();
  }
  Vector3 localEulerAngles() const { return local_rotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) {
    local_rotation_ = Quaternion::Euler(degrees);
    NoteChange();
  }

  Vector3 position() const;
  // Inline for a transform at the root, which is what most per-frame movers are.
  void SetPosition(Vector3 world) {
    if (parent_) {
      SetPositionUnderParent(world);
      return;
    }
    local_position_ = world;
    NoteChange();
  }
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // World scale as the product of local scales (exact without rotated non-uniform scale).
  Vector3 lossyScale() const;

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }
  Vector3 right() const { return rotation() * Vector3::Right(); }

  Transform* parent() const { return parent_; }
  // Re-parents under parent (nullptr: scene root), appended as the last child. With
  // world_position_stays the world placement is kept, otherwise the local one.
  void SetParent(Transform* parent, bool world_position_stays = true);
  Transform* root() const;

  int childCount() const { return static_cast<int>(children_.size()); }
  // nullptr when index is out of range.
  Transform* GetChild(int index) const;
  // A direct child by name, or a path of child names "a/b/c" from this transform; live children only.
  Transform* Find(const std::string& name_or_path) const;
  bool IsChildOf(const Transform* ancestor) const;

  int GetSiblingIndex() const;
  // Clamped to the valid range.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Change stamps, for caches of world placements (the collision world's). A reader takes
  // ChangeStamp() when it looks; a transform whose changedAt() is greater than that changed (its
  // local placement or its parent) after the look, and two looks that get the same number had no
  // change anywhere between them. Frame-thread only, like the transforms themselves.
  static std::uint64_t ChangeStamp();
  std::uint64_t changedAt() const { return changed_at_; }

  ~Transform() override;

 private:
  // A write only notes the period it falls in; a look closes the period if anything changed in it,
  // so every write after a look compares greater. No read-modify-write per write: a frame that
  // moves thousands of transforms would pay for each. Per thread, so a transform touched off the
  // frame thread (a fault) cannot race the frame thread's counter.
  struct ChangePeriod {
    std::uint64_t number;  // what writes in the current period note
    bool changed;          // whether any write fell in it
  };
  static inline constinit thread_local ChangePeriod change_period_{1, false};
  void NoteChange() {
    changed_at_ = change_period_.number;
    change_period_.changed = true;
  }

  void SetPositionUnderParent(Vector3 world);

  friend class GameObject;
  friend class Engine;
  std::vector<Transform*>& Siblings() const;
  void Detach();

  // What a position write touches (parent_, changed_at_, local_position_) lies together, so a frame
  // that moves many transforms reads one cache line of each.
  Transform* parent_ = nullptr;
  std::uint64_t changed_at_ = 0;
  Vector3 local_position_;
  Quaternion local_rotation_;
  Vector3 local_scale_ = Vector3::One();
  std::vector<Transform*> children_;
};

}  // namespace engine
