// The scratch-off eraser, 3D rect masks and circle graphic (ColorEraser, RectMask3D, RectMaskItem3D, LineRendererCircle).
#pragma once

namespace engine::lua {
class Registry;
}

namespace Common::Utils {

void RegisterMaskGraphicsApi(engine::lua::Registry& registry);
// The components for object templates. Idempotent.
void RegisterMaskGraphicsComponents();

}  // namespace Common::Utils
