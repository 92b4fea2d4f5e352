// The camera renderer's test scene.
#include "tests/engine/render/capture_scene.h"

#include "engine/content/material.h"
#include "engine/content/object_template.h"
#include "engine/core/component_registry.h"

namespace rendertest {

// Sets up what the renderer tests share: the constructor registers the components, sizes the
// screen and makes the main camera, and the helpers then add cameras, interface trees and quads to
// the scene. Solid and NineSliceTexture make textures in code, so the tests load no image files
// for them. PixelAt reads a rendered picture back in the screen's own coordinates.
CaptureScene::CaptureScene() {
  engine::RegisterEngineComponents();
  engine_->screen().SetSize(kWidth, kHeight);
  camera_ = AddCamera("Main", engine::Color{0.2f, 0.2f, 0.4f, 1});
}

engine::Camera* CaptureScene::AddCamera(const std::string& name, engine::Color background) {
  auto* camera = engine::GameObject::Create(name)->AddComponent<engine::Camera>();
  camera->SetOrthographic(true);
  // This is half the view's height. On the 64-pixel screen, 2 units make 32 pixels per unit, so a
  // unit quad covers 32 × 32 pixels.
  camera->SetOrthographicSize(1);
  camera->SetBackgroundColor(background);
  return camera;
}

engine::GameObject* CaptureScene::AddInterface(const char* template_text) {
  auto parsed = engine::ObjectTemplate::Parse(template_text);
  // A template that does not parse marks the test as failed but does not stop it, and the caller
  // gets null.
  EXPECT_TRUE(parsed) << parsed.message();
  return parsed ? (*parsed)->Instantiate() : nullptr;
}

engine::MeshRenderer* CaptureScene::AddQuad(const std::string& name, engine::Vector3 position, engine::Color color) {
  engine::GameObject* object = engine::GameObject::Create(name);
  object->transform()->SetPosition(position);
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  // Each quad has a material of its own, so its colour does not affect the other quads.
  auto material = std::make_shared<engine::Material>("Unlit/Color");
  material->SetColor("_Color", color);
  renderer->SetSharedMaterial(material);
  return renderer;
}

std::shared_ptr<engine::Texture> Solid(int width, int height, engine::Color32 color) {
  auto texture = std::make_shared<engine::Texture>(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) texture->SetPixel32(x, y, color);
  }
  return texture;
}

std::shared_ptr<engine::Texture> NineSliceTexture() {
  auto texture = std::make_shared<engine::Texture>(12, 12);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      // Pixels 0 to 3 and 8 to 11 are border on either axis, 4 to 7 the middle. Border on both
      // axes makes a corner, on one axis an edge, on neither the centre.
      const bool side_x = x < 4 || x >= 8, side_y = y < 4 || y >= 8;
      texture->SetPixel32(x, y, side_x && side_y ? engine::Color32{220, 40, 40, 255}
                                : side_y         ? engine::Color32{40, 200, 60, 255}
                                : side_x         ? engine::Color32{230, 210, 40, 255}
                                                 : engine::Color32{40, 80, 220, 255});
    }
  }
  return texture;
}

engine::Color32 PixelAt(const engine::RgbaImage& image, int x, int y) {
  // Rows are stored from the top down while y counts up from the bottom, so y = 0 in a 64-row
  // picture reads row 63. The point must lie inside the picture, as nothing checks it here.
  const std::uint8_t* p = image.pixels.data() + (static_cast<size_t>(image.height - 1 - y) * image.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace rendertest
