// MaterialUtil: per-renderer overrides of the first material's properties (material slot 0).
//
// Each setter replaces the renderer's overrides with a block holding only the one property it sets,
// so a colour set before a texture is gone once the texture is set. The renderer is required
// (std::invalid_argument when it is empty or destroyed).
#pragma once

#include <memory>
#include <string>

#include "engine/math/vector.h"
#include "engine/render/material_property_block.h"

namespace engine {
class Renderer;
class Texture;
}  // namespace engine

namespace Common::Utils {

class MaterialUtil {
 public:
  MaterialUtil() = delete;

  // A new block holding the renderer's current overrides of slot 0 (empty when it has none).
  static engine::MaterialPropertyBlock GetRendererPropertyBlock(engine::Renderer* renderer);
  static void SetRendererPropertyColor(engine::Renderer* renderer, const std::string& propertyName,
                                       engine::Color color);
  static void SetRendererPropertyTexture(engine::Renderer* renderer, const std::string& propertyName,
                                         std::shared_ptr<engine::Texture> texture);
};

}  // namespace Common::Utils
