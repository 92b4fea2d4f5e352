// A small screen, a camera and helpers to put interface and world objects in front of it, for
// tests of the camera renderer.
#pragma once

#include <memory>
#include <string>

#include "engine/camera/camera.h"
#include "engine/content/texture.h"
#include "engine/core/game_object.h"
#include "engine/media/png.h"
#include "engine/render/camera_renderer.h"
#include "engine/render/renderer.h"
#include "tests/support/engine_fixture.h"

namespace rendertest {

// The screen's size in pixels.
inline constexpr int kWidth = 96, kHeight = 64;

class CaptureScene : public testsupport::EngineTest {
 protected:

  CaptureScene();

  // An orthographic camera at the origin looking along +z, showing 2 world units top to bottom.
  engine::Camera* AddCamera(const std::string& name, engine::Color background);
  // An interface object tree from template text (a root with a Canvas covers the screen).
  engine::GameObject* AddInterface(const char* template_text);
  // A mesh-renderer unit quad at position, coloured by a material's "_Color".
  engine::MeshRenderer* AddQuad(const std::string& name, engine::Vector3 position, engine::Color color);

  engine::RgbaImage Render() { return engine::RenderCamera(*camera_, kWidth, kHeight); }

  engine::Camera* camera_ = nullptr;
};

// A width × height texture of one colour.
std::shared_ptr<engine::Texture> Solid(int width, int height, engine::Color32 color);
// 12 × 12 pixels meant to be cut with a 4-pixel border: red corners, green top and bottom edges,
// yellow sides and a blue centre, so each of the nine slices shows where it lands.
std::shared_ptr<engine::Texture> NineSliceTexture();
// The pixel at screen point (x, y), origin at the lower left.
engine::Color32 PixelAt(const engine::RgbaImage& image, int x, int y);

}  // namespace rendertest
