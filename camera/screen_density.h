// What the drag and follow cameras share about the screen and the interface under the pointer.
#pragma once

namespace Game::Camera {

// The interface layer: a pointer over an object on it neither pans nor zooms the camera.
inline constexpr int kInterfaceLayer = 5;
// Density used when the screen reports 0 dpi: the baseline density of phone screens.
inline constexpr float kFallbackDpi = 160;

// The screen's dots per inch, or kFallbackDpi when it reports none, so no drag or pinch divides by 0.
float ScreenDpi();

}  // namespace Game::Camera
