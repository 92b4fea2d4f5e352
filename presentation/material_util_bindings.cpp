// Script surface of Common.Utils.MaterialUtil.
#include "presentation/material_util_bindings.h"

#include "engine/lua/class_builder.h"
#include "engine/lua/math_records.h"
#include "engine/lua/registry.h"
#include "engine/lua/shared_object.h"
#include "engine/render/renderer.h"
#include "presentation/material_util.h"

namespace Common::Utils {

// MaterialUtil cannot be constructed, so everything is bound as a static function. An
// std::invalid_argument for an empty or destroyed renderer is not caught here and passes on to the
// registry's call layer.
void RegisterMaterialUtilApi(engine::lua::Registry& registry) {
  registry.Class<MaterialUtil>("Common.Utils.MaterialUtil")
      .Static("GetRendererPropertyBlock",
              [](engine::Renderer* renderer) {
                // The C++ function returns the block by value; moving it into a shared pointer
                // gives the script an object that can outlive this call.
                return std::make_shared<engine::MaterialPropertyBlock>(MaterialUtil::GetRendererPropertyBlock(renderer));
              })
      .Doc("a new engine.MaterialPropertyBlock holding the renderer's overrides of its first material")
      .Static("SetRendererPropertyColor", &MaterialUtil::SetRendererPropertyColor)
      .Doc("(renderer, propertyName, colour): the renderer's overrides become this one colour alone")
      .Static("SetRendererPropertyTexture", &MaterialUtil::SetRendererPropertyTexture)
      .Doc("(renderer, propertyName, texture): the renderer's overrides become this one texture alone");
}

}  // namespace Common::Utils
