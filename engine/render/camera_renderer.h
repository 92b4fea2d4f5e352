// Software drawing of what a camera sees (cairo for shapes and pictures, pango for text).
//
// RenderCamera draws the camera's background colour, the world sprite and mesh renderers it sees
// (engine/render/world_painter.h) and the canvases drawn in its picture, then each live camera of its
// overlay stack over that the same way, then the overlay canvases on top of everything
// (engine/render/canvas_painter.h). The result depends only
// on the scene: anti-aliasing, font hinting and metrics are pinned so the same scene gives the same
// pixels.
#pragma once

#include <memory>

#include "engine/math/vector.h"
#include "engine/media/png.h"

namespace engine {

class Camera;
class Texture;

// The camera and its overlay stack as a width × height picture, rows from the top down.
RgbaImage RenderCamera(Camera& camera, int width, int height);

// The pixels of `rect` (screen pixels, origin at the lower left) of the camera's view rendered at the
// screen's size, as an RGB24 texture of (int)rect.width × (int)rect.height (a negative size counts as 0;
// one beyond the texture limit is std::invalid_argument, before any drawing). Parts of the rect outside
// the screen are black. The camera is left without a target texture.
std::shared_ptr<Texture> CaptureCamera(Camera& camera, Rect rect);

}  // namespace engine
