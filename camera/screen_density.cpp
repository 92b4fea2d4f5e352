/*
 * Reads the current screen's density, replacing zero or negative readings with the fallback.
 */
#include "camera/screen_density.h"

#include "engine/core/engine.h"

namespace Game::Camera {

float ScreenDpi() {
  const float dpi = engine::Engine::Current().screen().dpi;
  return dpi > 0 ? dpi : kFallbackDpi;
}

}  // namespace Game::Camera
