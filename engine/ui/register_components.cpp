// Registration of the engine's own component types for object templates.
#include "engine/core/component_registry.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/mask.h"
#include "engine/ui/widgets.h"

namespace engine {

// Hands the interface component types to ComponentRegistry, one call a type. Nothing here
// discovers types by itself, so a new component class is registered by this function only once it
// has its own line. The bases Selectable and Graphic are not listed; the widgets built on them are
// registered instead.
void RegisterEngineComponents() {
  ComponentRegistry::Register<Canvas>();
  ComponentRegistry::Register<CanvasScaler>();
  ComponentRegistry::Register<Button>();
  ComponentRegistry::Register<Slider>();
  ComponentRegistry::Register<Toggle>();
  ComponentRegistry::Register<InputField>();
  ComponentRegistry::Register<Dropdown>();
  ComponentRegistry::Register<Text>();
  ComponentRegistry::Register<Image>();
  ComponentRegistry::Register<EventSystem>();
  ComponentRegistry::Register<GraphicRaycaster>();
  ComponentRegistry::Register<Mask>();
  ComponentRegistry::Register<EventTrigger>();
  ComponentRegistry::Register<RectMask2D>();
}

}  // namespace engine
