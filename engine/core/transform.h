// Transforms: local placement, the parent–child hierarchy and world placement derived from it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

class Transform : public Component {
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
  void SetPosition(Vector3 world);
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

  // A number that grows whenever any transform's local placement or parent changes, and the value it
  // had when this transform last changed: a cache of world placements (the collision world's) can tell
  // at a glance that nothing moved, and otherwise which transforms (or their parents) did.
  static std::uint64_t ChangeStamp() { return change_stamp_.load(std::memory_order_relaxed); }
  std::uint64_t changedAt() const { return changed_at_; }

  ~Transform() override;

 private:
  // One counter for the process, so it only ever grows even with engines on several threads.
  void NoteChange() { changed_at_ = change_stamp_.fetch_add(1, std::memory_order_relaxed) + 1; }
  static inline std::atomic<std::uint64_t> change_stamp_{0};

  friend class GameObject;
  friend class Engine;
  std::vector<Transform*>& Siblings() const;
  void Detach();

  Vector3 local_position_;
  Quaternion local_rotation_;
  Vector3 local_scale_ = Vector3::One();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint64_t changed_at_ = 0;
};

}  // namespace engine
