// Camera projection: camera space is the transform's frame without scale (x right, y up, z forward).
#include "engine/camera/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/math/mathf.h"
#include "engine/math/ray.h"

namespace engine {

Camera* Camera::main() {
  for (GameObject* object : GameObject::FindGameObjectsWithTag(kMainCameraTag)) {
    for (Camera* camera : object->GetComponents<Camera>()) {
      if (camera->enabled()) return camera;
    }
  }
  return nullptr;
}

// Clamps the edges rather than the size, so a part beyond the screen is cut off. With x -0.25 and
// width 0.75 on an 800 pixel wide screen, the edges become 0 and 0.5 and the result spans pixels 0
// to 400.
Rect Camera::pixelRect() const {
  const Screen& screen = Engine::Current().screen();
  const float x0 = Mathf::Clamp01(rect_.x), x1 = Mathf::Clamp01(rect_.xMax());
  const float y0 = Mathf::Clamp01(rect_.y), y1 = Mathf::Clamp01(rect_.yMax());
  const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

// Rounded to the nearest whole pixel for callers; the projection methods use the unrounded
// pixelRect.
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  const Rect pixels = pixelRect();
  return pixels.width / pixels.height;
}

// Moves the camera to the origin first, then undoes its rotation. Scale stays out, so local z is a
// distance in world units.
Vector3 Camera::WorldToCameraPoint(Vector3 position) const {
  return Quaternion::Inverse(transform()->rotation()) * (position - transform()->position());
}

Vector3 Camera::CameraToWorldPoint(Vector3 local) const {
  return transform()->position() + transform()->rotation() * local;
}

// Perspective extents grow with z: at 90 degrees and z 10 the half height is 10 * tan(45°) = 10,
// and an aspect of 1.5 makes the half width 15. Orthographic extents are the same at every z.
Vector2 Camera::HalfExtentsAt(float z) const {
  const float halfHeight = orthographic_ ? orthographic_size_ : z * std::tan(field_of_view_ * 0.5f * Mathf::Deg2Rad);
  return {halfHeight * aspect(), halfHeight};
}

// Maps -half..half to 0..1: with half extents of 10, a local x of 5 gives 0.5 + 0.5 * 5 / 10 =
// 0.75. Behind a perspective camera z and the extents are negative, which mirrors x and y, so look
// at the sign of z before using them.
Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
  const Vector3 local = WorldToCameraPoint(position);
  const Vector2 half = HalfExtentsAt(local.z);
  return {0.5f + 0.5f * local.x / half.x, 0.5f + 0.5f * local.y / half.y, local.z};
}

// Undoes WorldToViewportPoint, with z choosing the depth: x 0.75 becomes 0.5 of the half width, or
// 5 when that is 10.
Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
  const Vector2 half = HalfExtentsAt(position.z);
  return CameraToWorldPoint({(position.x * 2 - 1) * half.x, (position.y * 2 - 1) * half.y, position.z});
}

// Only x and y change space; z passes through, so ScreenToWorldPoint still has its depth.
Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
  const Rect pixels = pixelRect();
  return {(position.x - pixels.x) / pixels.width, (position.y - pixels.y) / pixels.height, position.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
  const Rect pixels = pixelRect();
  return {pixels.x + position.x * pixels.width, pixels.y + position.y * pixels.height, position.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
  return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(Vector3 position) const {
  const Vector3 onNear = ViewportToWorldPoint({position.x, position.y, near_clip_plane_});
  // Perspective rays fan out from the camera position through the near point; orthographic rays
  // are parallel and differ only in where they start.
  const Vector3 direction = orthographic_ ? transform()->forward() : onNear - transform()->position();
  return Ray(onNear, direction);
}

Ray Camera::ScreenPointToRay(Vector3 position) const { return ViewportPointToRay(ScreenToViewportPoint(position)); }

// Each current value goes in as the fallback, so a template need only name the fields it changes.
void Camera::ReadFields(const FieldReader& fields) {
  field_of_view_ = fields.Float("fieldOfView", field_of_view_);
  orthographic_ = fields.Bool("orthographic", orthographic_);
  orthographic_size_ = fields.Float("orthographicSize", orthographic_size_);
  near_clip_plane_ = fields.Float("nearClipPlane", near_clip_plane_);
  far_clip_plane_ = fields.Float("farClipPlane", far_clip_plane_);
  depth_ = fields.Float("depth", depth_);
  const FieldReader rect = fields.Object("rect");
  rect_ = {rect.Float("x", rect_.x), rect.Float("y", rect_.y), rect.Float("width", rect_.width),
           rect.Float("height", rect_.height)};
  // Without the Has test, a template that leaves the field out would turn an Overlay camera into a
  // Base one. A value other than "Overlay" means Base.
  if (fields.Has("renderType")) {
    render_type_ = fields.String("renderType") == "Overlay" ? CameraRenderType::Overlay : CameraRenderType::Base;
  }
  culling_mask_ = fields.Int("cullingMask", culling_mask_);
  // Written as a signed int in templates (-1: every layer).
  rendering_layer_mask_ =
      static_cast<std::uint32_t>(fields.Int("renderingLayerMask", static_cast<int>(rendering_layer_mask_)));
  background_color_ = fields.Colour("backgroundColor", background_color_);
}

// Skips destroyed overlays but leaves their entries in stack_; AddToStack is what clears them out.
std::vector<Camera*> Camera::cameraStack() const {
  std::vector<Camera*> live;
  for (const Ref<Camera>& overlay : stack_) {
    if (Camera* camera = overlay.get()) live.push_back(camera);
  }
  return live;
}

void Camera::AddToStack(Camera* overlay, int index) {
  if (!overlay || overlay == this || !overlay->IsAlive()) return;
  // Removed before the insert, so index counts places in the stack without this overlay: moving A
  // to 1 in A, B, C gives B, A, C.
  RemoveFromStack(overlay);
  // Destroyed overlays still hold places in stack_: count positions among the live ones.
  std::erase_if(stack_, [](const Ref<Camera>& ref) { return !ref; });
  if (index < 0 || static_cast<std::size_t>(index) >= stack_.size()) {
    stack_.push_back(overlay);
  } else {
    stack_.insert(stack_.begin() + index, overlay);
  }
}

void Camera::RemoveFromStack(Camera* overlay) {
  if (!overlay) return;
  // Compares ids, so the entries need not be resolved to live cameras.
  std::erase_if(stack_, [overlay](const Ref<Camera>& ref) { return ref.id() == overlay->id(); });
}

}  // namespace engine
