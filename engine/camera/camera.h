// The camera component: projection between world space, the viewport and screen pixels.
//
// A camera looks along its transform's +z with +y up (position and rotation only; scale is ignored).
// Viewport points run 0..1 across the camera's rect, screen points are pixels with the origin at the
// lower left of the screen (Engine::Current().screen()), and the z of both is the distance in front of
// the camera along its forward. Perspective cameras have a vertical field of view; orthographic ones
// show orthographicSize world units from the centre to the top of the view.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

struct Ray;

class Camera : public Component {
  ENGINE_COMPONENT("Camera")

 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  // The first enabled camera on an active object tagged "MainCamera", in scene order; nullptr if none.
  static Camera* main();

  float fieldOfView() const { return field_of_view_; }  // vertical, degrees
  void SetFieldOfView(float degrees) { field_of_view_ = degrees; }
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  float orthographicSize() const { return orthographic_size_; }  // half the view's height
  void SetOrthographicSize(float size) { orthographic_size_ = size; }
  float nearClipPlane() const { return near_clip_plane_; }
  void SetNearClipPlane(float distance) { near_clip_plane_ = distance; }
  float farClipPlane() const { return far_clip_plane_; }
  void SetFarClipPlane(float distance) { far_clip_plane_ = distance; }
  float depth() const { return depth_; }  // drawing order among cameras
  void SetDepth(float depth) { depth_ = depth; }

  // The part of the screen the camera draws to, in viewport units (0..1 each way).
  Rect rect() const { return rect_; }
  void SetRect(Rect rect) { rect_ = rect; }
  // rect() in pixels of the current screen, clipped to the screen.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height of pixelRect().
  float aspect() const;

  Vector3 WorldToScreenPoint(Vector3 position) const;
  Vector3 ScreenToWorldPoint(Vector3 position) const;
  Vector3 WorldToViewportPoint(Vector3 position) const;
  Vector3 ViewportToWorldPoint(Vector3 position) const;
  Vector3 ScreenToViewportPoint(Vector3 position) const;
  Vector3 ViewportToScreenPoint(Vector3 position) const;
  // The ray from the near plane through the point (its z is ignored): from the camera's position
  // outwards for a perspective camera, along the camera's forward for an orthographic one.
  Ray ScreenPointToRay(Vector3 position) const;
  Ray ViewportPointToRay(Vector3 position) const;

  // Template fields: fieldOfView, orthographic, orthographicSize, nearClipPlane, farClipPlane, depth,
  // and rect as {"x", "y", "width", "height"} in viewport units.
  void ReadFields(const FieldReader& fields) override;

 private:
  Vector3 WorldToCameraPoint(Vector3 position) const;
  Vector3 CameraToWorldPoint(Vector3 local) const;
  // Half the view's width and height at distance z in front of the camera.
  Vector2 HalfExtentsAt(float z) const;

  float field_of_view_ = 60;
  bool orthographic_ = false;
  float orthographic_size_ = 5;
  float near_clip_plane_ = 0.3f;
  float far_clip_plane_ = 1000;
  float depth_ = 0;
  Rect rect_{0, 0, 1, 1};
};

}  // namespace engine
