// The white texture.
#include "engine/ui/white_texture.h"

#include "engine/content/texture.h"

namespace engine {

// Builds and fills the texture on the first call only; later calls share that object, and C++
// initialises a function-local static once even across threads.
std::shared_ptr<Texture> WhiteTexture() {
  static const std::shared_ptr<Texture> white = [] {
    auto texture = std::make_shared<Texture>(4, 4, TextureFormat::RGBA32);
    for (int y = 0; y < texture->height(); ++y) {
      for (int x = 0; x < texture->width(); ++x) texture->SetPixel32(x, y, Color32{255, 255, 255, 255});
    }
    texture->SetName("white");
    return texture;
  }();
  return white;
}

}  // namespace engine
