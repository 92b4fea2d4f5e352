/*
 * Reads and writes the property overrides of a renderer's slot 0. Each operation works on a local
 * block and passes its renderer through Required, which turns an unusable one into an exception
 * naming the operation.
 */
#include "presentation/material_util.h"

#include <stdexcept>

#include "engine/render/renderer.h"

namespace Common::Utils {

namespace {
engine::Renderer& Required(engine::Renderer* renderer, const char* operation) {
  // The null test must come first, as IsAlive is called through the pointer; a destroyed renderer
  // can still have a non-null one.
  if (!renderer || !renderer->IsAlive()) {
    throw std::invalid_argument(std::string("MaterialUtil.") + operation + ": renderer is required");
  }
  return *renderer;
}
}  // namespace

engine::MaterialPropertyBlock MaterialUtil::GetRendererPropertyBlock(engine::Renderer* renderer) {
  engine::MaterialPropertyBlock block;
  Required(renderer, "GetRendererPropertyBlock").GetPropertyBlock(block, 0);
  return block;
}

void MaterialUtil::SetRendererPropertyColor(engine::Renderer* renderer, const std::string& propertyName,
                                            engine::Color color) {
  engine::MaterialPropertyBlock block;
  block.SetColor(propertyName, color);
  // Required runs before SetPropertyBlock, so when it throws only the local block is lost.
  Required(renderer, "SetRendererPropertyColor").SetPropertyBlock(block, 0);
}

void MaterialUtil::SetRendererPropertyTexture(engine::Renderer* renderer, const std::string& propertyName,
                                              std::shared_ptr<engine::Texture> texture) {
  engine::MaterialPropertyBlock block;
  block.SetTexture(propertyName, std::move(texture));
  Required(renderer, "SetRendererPropertyTexture").SetPropertyBlock(block, 0);
}

}  // namespace Common::Utils
