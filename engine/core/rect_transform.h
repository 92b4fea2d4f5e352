// Rectangle transforms of interface elements: anchors and pivot relative to the parent rectangle.
#pragma once

#include "engine/core/transform.h"
#include "engine/math/vector.h"

namespace engine {

// Implemented by a component (a canvas) that gives the rectangle of a root rectangle transform.
class RectRoot {
 public:
  virtual ~RectRoot() = default;
  virtual Vector2 RootRectSize() const = 0;
};

class RectTransform : public Transform {
  ENGINE_COMPONENT("RectTransform")

 public:
  Vector2 anchorMin() const { return anchor_min_; }
  void SetAnchorMin(Vector2 v) { anchor_min_ = v; }
  Vector2 anchorMax() const { return anchor_max_; }
  void SetAnchorMax(Vector2 v) { anchor_max_ = v; }
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 v) { pivot_ = v; }
  // Size relative to the anchored area: size = parent size × (anchorMax − anchorMin) + sizeDelta.
  Vector2 sizeDelta() const { return size_delta_; }
  void SetSizeDelta(Vector2 v) { size_delta_ = v; }
  // The pivot's offset from the anchor reference point.
  Vector2 anchoredPosition() const { return anchored_position_; }
  void SetAnchoredPosition(Vector2 v) { anchored_position_ = v; }

  // The rectangle in local units, relative to the pivot. A rectangle transform without a
  // rectangle-transform parent takes the size of the canvas it is on (see Canvas), else its
  // sizeDelta alone.
  Rect rect() const;
  Vector2 size() const { Rect r = rect(); return {r.width, r.height}; }

  void ReadFields(const FieldReader& fields) override;

 private:
  Vector2 anchor_min_{0.5f, 0.5f};
  Vector2 anchor_max_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 size_delta_{100, 100};
  Vector2 anchored_position_;
};

}  // namespace engine
