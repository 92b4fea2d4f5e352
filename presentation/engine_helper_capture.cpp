// EngineHelper's capture rows: a camera's picture as a texture or a sprite.
#include "engine/camera/camera.h"
#include "engine/content/texture.h"
#include "engine/render/camera_renderer.h"
#include "presentation/engine_helper.h"
#include "presentation/engine_helper_require.h"

namespace Common::Utils {

// Takes a camera's picture through the engine's camera renderer, after RequireArgument has turned
// the pointer into a reference. CaptureCamera passes the caller's rect on, while ScreenShot builds
// one from the current screen size and wraps the resulting texture in a sprite.
std::shared_ptr<engine::Texture> EngineHelper::CaptureCamera(engine::Camera* camera, const engine::Rect& rect) {
  return engine::CaptureCamera(RequireArgument(camera, "CaptureCamera", "camera"), rect);
}

std::shared_ptr<engine::Sprite> EngineHelper::ScreenShot(engine::Camera* camera) {
  engine::Camera& shot = RequireArgument(camera, "ScreenShot", "camera");
  const engine::Screen& screen = engine::Engine::Current().screen();
  const engine::Rect whole{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
  // Calls the engine function directly, so a missing camera is reported under ScreenShot's name.
  return engine::Sprite::WholeTexture(engine::CaptureCamera(shot, whole), {0.5f, 0.5f});
}

}  // namespace Common::Utils
