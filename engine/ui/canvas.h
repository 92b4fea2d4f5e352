// Canvases: the root of an interface hierarchy, sized from the screen through its scaler.
#pragma once

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/math/vector.h"

namespace engine {

// Scales the interface with the screen: by width (match 0), by height (match 1) or a blend.
class CanvasScaler : public Component {
  ENGINE_COMPONENT("CanvasScaler")

 public:
  Vector2 referenceResolution() const { return reference_resolution_; }
  void SetReferenceResolution(Vector2 r) { reference_resolution_ = r; }
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match) { match_ = match; }
  // Screen pixels per canvas unit: 2^lerp(log2(W / refW), log2(H / refH), match).
  float scaleFactor() const;

  void ReadFields(const FieldReader& fields) override;

 private:
  Vector2 reference_resolution_{1080, 1920};
  float match_ = 0;
};

class Canvas : public Component, public RectRoot {
  ENGINE_COMPONENT("Canvas")

 public:
  int sortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }
  // Screen pixels per canvas unit: the scaler's factor on this object, else 1.
  float scaleFactor() const;
  // The screen size in canvas units (divided by the scaler's factor when there is a scaler).
  Vector2 RootRectSize() const override;

  void ReadFields(const FieldReader& fields) override;

 private:
  int sorting_order_ = 0;
};

}  // namespace engine
