// EngineHelper's object operations: layer changes that spare "block" objects, guarded destruction
// and the frame-rate display.
#include <stdexcept>

#include "engine/core/component_registry.h"
#include "presentation/engine_helper.h"
#include "presentation/engine_helper_require.h"

namespace Common::Utils {
namespace {

// The frame-rate display belongs to the boot layer; it is reached by its registered name.
constexpr const char* kFpsDisplay = "FpsUI";

void ChangeLayerOfActiveTree(engine::GameObject& obj, int layer, int block) {
  if (obj.layer() != block) obj.SetLayer(layer);
  engine::Transform* t = obj.transform();
  for (int i = 0; i < t->childCount(); ++i) {
    engine::GameObject& child = *t->GetChild(i)->gameObject();
    if (child.IsAlive() && child.activeInHierarchy()) ChangeLayerOfActiveTree(child, layer, block);
  }
}

}  // namespace

void EngineHelper::ChangeLayer(engine::GameObject* obj, const std::string& layerName) {
  if (!Live(obj)) return;
  const engine::Layers& layers = engine::Engine::Current().layers();
  const int layer = layers.NameToLayer(layerName);
  if (layer < 0) return;
  ChangeLayerOfActiveTree(*obj, layer, layers.NameToLayer("block"));
}

void EngineHelper::DestroyGameObject(engine::GameObject* obj) {
  if (Live(obj)) engine::Destroy(obj);
}

void EngineHelper::ShowFps(engine::GameObject* obj) {
  engine::GameObject& target = RequireArgument(obj, "ShowFps", "obj");
  if (target.GetComponent(kFpsDisplay)) return;
  auto display = engine::ComponentRegistry::Create(kFpsDisplay);
  if (!display) throw std::logic_error("Common.Utils.EngineHelper.ShowFps: no component is registered as FpsUI");
  target.AddComponent(std::move(display));
}

}  // namespace Common::Utils
