// Canvases: the root of an interface hierarchy, sized from the screen through its scaler.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/math/vector.h"

namespace engine {

class Camera;

// Values in this order from 0, as scripts see them (engine.RenderMode).
enum class RenderMode {
  ScreenSpaceOverlay,  // over every camera's picture, covering the screen
  ScreenSpaceCamera,   // in its world camera's picture, covering that camera's part of the screen
  WorldSpace,          // its rectangle placed in the world, seen by the cameras whose mask has its layer
};
inline constexpr int kRenderModeCount = 3;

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

// Template fields: sortingOrder, renderMode ("ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"
// or its number), worldCamera (the name of an object holding a Camera, looked up when first needed)
// and planeDistance.
class Canvas : public Component, public RectRoot {
  ENGINE_COMPONENT("Canvas")

 public:
  int sortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }
  RenderMode renderMode() const { return render_mode_; }
  void SetRenderMode(RenderMode mode) { render_mode_ = mode; }
  // The camera a screen-space camera canvas is drawn by (without one it draws as an overlay); a world
  // space canvas uses it for nothing. nullptr when none or destroyed.
  Camera* worldCamera() const;
  void SetWorldCamera(Camera* camera);
  // How far in front of its world camera a screen-space camera canvas stands, in world units: it is
  // drawn only between the camera's near and far planes, and farther canvases of one sorting order
  // draw first.
  float planeDistance() const { return plane_distance_; }
  void SetPlaneDistance(float distance) { plane_distance_ = distance; }
  // The world camera when this canvas is drawn in a camera's picture, nullptr when it is drawn as a
  // screen overlay (an overlay, or a screen-space camera canvas without a live camera).
  Camera* ScreenCamera() const;

  // Screen pixels per canvas unit: the scaler's factor on this object, else 1 (always 1 in world space).
  float scaleFactor() const;
  // In canvas units: the screen's size, or the world camera's part of it (divided by the scaler's
  // factor when there is a scaler); in world space the rectangle's own size.
  Vector2 RootRectSize() const override;

  void ReadFields(const FieldReader& fields) override;

 private:
  int sorting_order_ = 0;
  RenderMode render_mode_ = RenderMode::ScreenSpaceOverlay;
  mutable Ref<Camera> world_camera_;
  mutable std::string world_camera_name_;  // from the template, until found
  float plane_distance_ = 100;
};

}  // namespace engine
