// A camera's picture: background, world, overlay cameras, interface.
#include "engine/render/camera_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/content/texture.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/canvas_painter.h"
#include "engine/render/painter.h"
#include "engine/render/world_painter.h"

namespace engine {
namespace {

constexpr Color kOpaqueBlack{0, 0, 0, 1};

// The world as one camera sees it, inside its part of the screen.
void PaintCameraView(Painter& painter, const Camera& camera, bool clear_background) {
  painter.PushClip(camera.pixelRect());
  if (clear_background) painter.Clear(camera.backgroundColor());
  PaintWorld(painter, camera);
  PaintCameraCanvases(painter, camera);
  painter.PopClip();
}

}  // namespace

RgbaImage RenderCamera(Camera& camera, int width, int height) {
  const Screen& screen = Engine::Current().screen();
  Painter painter(width, height, screen.width, screen.height);
  painter.Clear(kOpaqueBlack);
  // An overlay camera drawn on its own has no base picture under it: its background counts.
  PaintCameraView(painter, camera, /*clear_background=*/true);
  if (camera.renderType() == CameraRenderType::Base) {
    for (const Camera* overlay : camera.cameraStack()) {
      if (overlay->isActiveAndEnabled()) PaintCameraView(painter, *overlay, /*clear_background=*/false);
    }
  }
  PaintOverlayCanvases(painter);
  return painter.TakeImage();
}

std::shared_ptr<Texture> CaptureCamera(Camera& camera, Rect rect) {
  const Screen& screen = Engine::Current().screen();
  const int width = std::max(static_cast<int>(rect.width), 0), height = std::max(static_cast<int>(rect.height), 0);
  auto texture = std::make_shared<Texture>(width, height, TextureFormat::RGB24);
  if (width > 0 && height > 0) {
    const RgbaImage view = RenderCamera(camera, screen.width, screen.height);
    const int left = static_cast<int>(std::floor(rect.x)), bottom = static_cast<int>(std::floor(rect.y));
    for (int y = 0; y < height; ++y) {
      const int row_from_bottom = bottom + y;
      if (row_from_bottom < 0 || row_from_bottom >= view.height) continue;
      const std::uint8_t* row = view.pixels.data() + static_cast<size_t>(view.height - 1 - row_from_bottom) * view.width * 4;
      for (int x = 0; x < width; ++x) {
        const int column = left + x;
        if (column < 0 || column >= view.width) continue;
        const std::uint8_t* p = row + static_cast<size_t>(column) * 4;
        texture->SetPixel32(x, y, Color32{p[0], p[1], p[2], 255});
      }
    }
    texture->Apply();
  }
  // Drawing went to a target of its own; the camera is left drawing to the screen.
  camera.SetTargetTexture(nullptr);
  return texture;
}

}  // namespace engine
