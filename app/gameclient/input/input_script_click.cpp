// The "click" input event: clicks the Button (or Toggle) of an active interface object. On a canvas
// the event system can hit, the click is a tap at the centre of the object's screen rectangle, taken
// by whatever is topmost there; elsewhere (no event system, no raycaster on its canvas, an object
// that is not an interface element) the widget is clicked directly.
#include <memory>
#include <optional>

#include "app/gameclient/input/input_script_kinds.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/screen_rect.h"
#include "engine/ui/widgets.h"

namespace gameclient {

engine::GameObject* FindActive(const std::string& target) {
  size_t slash = target.find('/');
  engine::GameObject* root = engine::GameObject::Find(target.substr(0, slash));
  if (!root || slash == std::string::npos) return root;
  engine::Transform* child = root->transform()->Find(target.substr(slash + 1));
  engine::GameObject* found = child ? child->gameObject() : nullptr;
  return found && found->activeInHierarchy() ? found : nullptr;
}

namespace {

// "Root/child/object", for naming what a click hit.
std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (engine::Transform* at = object.transform()->parent(); at; at = at->parent()) {
    path = at->gameObject()->name() + "/" + path;
  }
  return path;
}

// Where a tap reaches object through the event system; nullopt when it cannot.
std::optional<engine::Vector2> TapPoint(const engine::GameObject& object) {
  if (!engine::EventSystem::current() || !engine::RaycasterOf(object)) return std::nullopt;
  const std::optional<engine::Rect> rect = engine::ScreenRectOf(object);
  if (!rect) return std::nullopt;
  return engine::Vector2{rect->x + rect->width / 2, rect->y + rect->height / 2};
}

class ClickAction : public InputAction {
 public:
  explicit ClickAction(std::string target) : target_(std::move(target)) {}

  void Apply(std::uint64_t frame) const override {
    engine::GameObject* object = FindActive(target_);
    if (!object) {
      engine::LogWarning("input: frame {0}: no active object {1} to click", frame, target_);
      return;
    }
    auto* button = object->GetComponent<engine::Button>();
    auto* toggle = button ? nullptr : object->GetComponent<engine::Toggle>();
    engine::Selectable* widget = button ? static_cast<engine::Selectable*>(button) : toggle;
    if (!widget) {
      engine::LogWarning("input: frame {0}: {1} has no Button or Toggle to click", frame, target_);
      return;
    }
    const bool operable = widget->IsOperable();
    bool clicked_target = false;
    if (std::optional<engine::Vector2> point = TapPoint(*object)) {
      const engine::TapResult tap = engine::EventSystem::current()->Tap(*point);
      clicked_target = tap.clicked == object;
      if (!clicked_target) {
        engine::GameObject* took = tap.clicked ? tap.clicked : tap.hit;
        engine::LogInfo("input: frame {0}: the click on {1} hit {2}", frame, target_, took ? PathOf(*took) : "nothing");
      }
    } else {
      clicked_target = true;
      button ? button->Click() : toggle->Click();
    }
    if (clicked_target && !operable) {
      engine::LogWarning("input: frame {0}: {1} is not interactable; the click was ignored", frame, target_);
    }
  }

 private:
  std::string target_;
};

}  // namespace

std::unique_ptr<InputAction> ParseClickEvent(const rapidjson::Value& value, std::string* error) {
  if (!value.IsString() || value.GetStringLength() == 0) {
    *error = "\"click\" must be a non-empty text";
    return nullptr;
  }
  return std::make_unique<ClickAction>(std::string(value.GetString(), value.GetStringLength()));
}

}  // namespace gameclient
