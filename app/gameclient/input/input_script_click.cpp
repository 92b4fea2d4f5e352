// The "click" input event: clicks the Button (or Toggle) of an active interface object.
#include <memory>

#include "app/gameclient/input/input_script_kinds.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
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

class ClickAction : public InputAction {
 public:
  explicit ClickAction(std::string target) : target_(std::move(target)) {}

  void Apply(std::uint64_t frame) const override {
    engine::GameObject* object = FindActive(target_);
    if (!object) {
      engine::LogWarning("input: frame {0}: no active object {1} to click", frame, target_);
      return;
    }
    bool clicked = false;
    if (auto* button = object->GetComponent<engine::Button>()) {
      clicked = button->Click();
    } else if (auto* toggle = object->GetComponent<engine::Toggle>()) {
      clicked = toggle->Click();
    } else {
      engine::LogWarning("input: frame {0}: {1} has no Button or Toggle to click", frame, target_);
      return;
    }
    if (!clicked) engine::LogWarning("input: frame {0}: {1} is not interactable; the click was ignored", frame, target_);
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
