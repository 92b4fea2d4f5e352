// Canvas sizing from the screen and the scaler.
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

// Works out how many screen pixels a canvas unit covers and, from that, how large a canvas is in
// its own units. RootRectSize takes the pixel size of the screen, or of the camera ScreenCamera
// returns, and divides it by the scaler's factor; a world space canvas uses its rectangle instead.
// The factor blends the width and height ratios as logarithms, so opposite ratios cancel: twice
// the reference width and half its height at match 0.5 give 1.
float CanvasScaler::scaleFactor() const {
  const Screen& screen = Engine::Current().screen();
  // Zero or less has no finite logarithm, so such sizes count as unscaled.
  if (reference_resolution_.x <= 0 || reference_resolution_.y <= 0 || screen.width <= 0 || screen.height <= 0) {
    return 1;
  }
  double log_w = std::log2(screen.width / static_cast<double>(reference_resolution_.x));
  double log_h = std::log2(screen.height / static_cast<double>(reference_resolution_.y));
  return static_cast<float>(std::pow(2.0, log_w + (log_h - log_w) * match_));
}

void CanvasScaler::ReadFields(const FieldReader& f) {
  reference_resolution_ = f.Vec2("referenceResolution", reference_resolution_);
  match_ = f.Float("matchWidthOrHeight", match_);
}

namespace {

// Indexed by the enum's value, so the order must match RenderMode.
constexpr const char* kRenderModeNames[kRenderModeCount] = {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"};

RenderMode ReadRenderMode(const FieldReader& f, RenderMode fallback) {
  if (!f.Has("renderMode")) return fallback;
  // The default -1 is outside the valid range, so falling back on it leads to the comparison by
  // name.
  const int number = f.Int("renderMode", -1);
  if (number >= 0 && number < kRenderModeCount) return static_cast<RenderMode>(number);
  const std::string name = f.String("renderMode");
  for (int i = 0; i < kRenderModeCount; ++i) {
    if (name == kRenderModeNames[i]) return static_cast<RenderMode>(i);
  }
  LogWarning("Canvas: unknown renderMode in the template; it stays {0}", kRenderModeNames[static_cast<int>(fallback)]);
  return fallback;
}

}  // namespace

Camera* Canvas::worldCamera() const {
  // Searches on each call until an object with a Camera turns up, so the camera may appear after
  // the canvas. Clearing the name then ends the search for good.
  if (!world_camera_ && !world_camera_name_.empty()) {
    if (GameObject* holder = GameObject::Find(world_camera_name_)) {
      if (Camera* camera = holder->GetComponent<Camera>()) {
        world_camera_ = camera;
        world_camera_name_.clear();
      }
    }
  }
  return world_camera_.get();
}

void Canvas::SetWorldCamera(Camera* camera) {
  world_camera_ = camera;
  // Drops a pending template name, which would otherwise bring a camera back after nullptr was
  // set.
  world_camera_name_.clear();
}

Camera* Canvas::ScreenCamera() const {
  if (render_mode_ != RenderMode::ScreenSpaceCamera) return nullptr;
  Camera* camera = worldCamera();
  return camera && camera->isActiveAndEnabled() ? camera : nullptr;
}

float Canvas::scaleFactor() const {
  if (render_mode_ == RenderMode::WorldSpace) return 1;
  auto* scaler = gameObject()->GetComponent<CanvasScaler>();
  return scaler ? scaler->scaleFactor() : 1;
}

Vector2 Canvas::RootRectSize() const {
  if (render_mode_ == RenderMode::WorldSpace) {
    auto* rect = dynamic_cast<const RectTransform*>(gameObject()->transform());
    return rect ? rect->sizeDelta() : Vector2{};
  }
  const Screen& screen = Engine::Current().screen();
  Vector2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
  if (const Camera* camera = ScreenCamera()) {
    const Rect view = camera->pixelRect();
    size = {view.width, view.height};
  }
  const float factor = scaleFactor();
  // With the default 1080 x 1920 reference, a 2160 x 3840 screen has factor 2 and gives 1080 x
  // 1920 units.
  return size / factor;
}

void Canvas::ReadFields(const FieldReader& f) {
  sorting_order_ = f.Int("sortingOrder", sorting_order_);
  render_mode_ = ReadRenderMode(f, render_mode_);
  world_camera_name_ = f.String("worldCamera", world_camera_name_);
  plane_distance_ = f.Float("planeDistance", plane_distance_);
}

}  // namespace engine
