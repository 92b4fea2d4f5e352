// BaseView's binding to its scene object.
#include "boot/base_view.h"

#include "base/game_define.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "presentation/engine_helper.h"

namespace Game {

using Common::Utils::EngineHelper;

engine::GameObject* BaseView::UIObj() {
  if (engine::GameObject* live = ui_object_.get()) return live;
  auto name = Name();
  if (!name) return nullptr;
  engine::GameObject* canvas = GameDefine::UICanvas();
  if (engine::Transform* found = EngineHelper::FindTheChild(canvas, *name, true)) {
    ui_object_ = found->gameObject();
    return found->gameObject();
  }
  auto path = Path();
  engine::Transform* notch = EngineHelper::FindTheChild(canvas, "NotchFit", true);
  engine::Transform* parent = notch ? notch : (canvas ? canvas->transform() : nullptr);
  // Made under its parent: an interface template made at the scene root, outside any canvas, would
  // lose its rectangles' anchors before it was moved under the canvas.
  engine::GameObject* view = path ? engine::Engine::Current().resources().Instantiate(*path, parent) : nullptr;
  if (!view) {
    engine::LogError("View {0}: the built-in template {1} is missing", *name, path.value_or("(none)"));
    return nullptr;
  }
  view->SetName(*name);
  engine::Transform* t = view->transform();
  t->SetLocalPosition(engine::Vector3::Zero());
  t->SetLocalScale(engine::Vector3::One());
  t->SetLocalRotation(engine::Quaternion::Identity());
  ui_object_ = view;
  return view;
}

void BaseView::Show() {
  if (engine::GameObject* o = UIObj()) o->SetActive(true);
}

void BaseView::Hide() {
  if (engine::GameObject* o = UIObj()) o->SetActive(false);
}

void BaseView::Close() {
  if (engine::GameObject* o = ui_object_.get()) engine::Destroy(o);
}

}  // namespace Game
