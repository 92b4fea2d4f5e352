// The camera component: projection between world space, the viewport and screen pixels.
//
// A camera looks along its transform's +z with +y up (position and rotation only; scale is ignored).
// Viewport points run 0..1 across the camera's rect, screen points are pixels with the origin at the
// lower left of the screen (Engine::Current().screen()), and the z of both is the distance in front of
// the camera along its forward. Perspective cameras have a vertical field of view; orthographic ones
// show orthographicSize world units from the centre to the top of the view.
//
// Stacking: a Base camera draws itself, then the Overlay cameras of its stack in order on top of
// its picture (an overlay draws nothing on its own). Which objects a camera draws: those whose
// layer is in cullingMask and whose renderers share a bit with renderingLayerMask. A camera with a
// target texture draws into it instead of the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace engine {

struct Ray;
class Texture;

enum class CameraRenderType { Base, Overlay };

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

  CameraRenderType renderType() const { return render_type_; }
  void SetRenderType(CameraRenderType type) { render_type_ = type; }
  // The overlay cameras stacked on this one that are still alive, in drawing order.
  std::vector<Camera*> cameraStack() const;
  // Puts overlay into the stack at index (appended when index < 0 or past the end); one already in
  // the stack moves there. Nothing for nullptr or this camera itself.
  void AddToStack(Camera* overlay, int index = -1);
  void RemoveFromStack(Camera* overlay);

  // Bit n set: objects on layer n are drawn. All layers unless set.
  int cullingMask() const { return culling_mask_; }
  void SetCullingMask(int mask) { culling_mask_ = mask; }
  // The renderer layers drawn (Renderer::renderingLayerMask bits). All unless set.
  std::uint32_t renderingLayerMask() const { return rendering_layer_mask_; }
  void SetRenderingLayerMask(std::uint32_t mask) { rendering_layer_mask_ = mask; }
  // What a Base camera clears its picture to before drawing.
  Color backgroundColor() const { return background_color_; }
  void SetBackgroundColor(Color color) { background_color_ = color; }
  // The texture drawn into instead of the screen; nullptr: the screen.
  const std::shared_ptr<Texture>& targetTexture() const { return target_texture_; }
  void SetTargetTexture(std::shared_ptr<Texture> texture) { target_texture_ = std::move(texture); }

  // Template fields: fieldOfView, orthographic, orthographicSize, nearClipPlane, farClipPlane, depth,
  // and rect as {"x", "y", "width", "height"} in viewport units; renderType ("Base" / "Overlay"),
  // cullingMask, renderingLayerMask and backgroundColor.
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
  CameraRenderType render_type_ = CameraRenderType::Base;
  std::vector<Ref<Camera>> stack_;
  int culling_mask_ = -1;
  std::uint32_t rendering_layer_mask_ = 0xFFFFFFFFu;
  Color background_color_{0.19f, 0.30f, 0.47f, 1};
  std::shared_ptr<Texture> target_texture_;
};

}  // namespace engine
