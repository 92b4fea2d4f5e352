// Component state: enable bookkeeping, tasks and message handlers.
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

// Keeps the hooks a component has received in step with its enabled flag and its object's
// activity: SetEnabled stores the flag, and SyncEnabledState sends a hook only on a change. Tasks
// are handed to the current engine with this component as owner; message handlers stay here, in a
// map by name.
bool Component::IsTypeNamed(const std::string& name) const {
  std::string_view full = TypeName();
  if (full == name) return true;
  size_t dot = full.rfind('.');
  return dot != std::string_view::npos && full.substr(dot + 1) == name;
}

Transform* Component::transform() const { return game_object_ ? game_object_->transform() : nullptr; }

void Component::SetEnabled(bool enabled) {
  enabled_ = enabled;
  SyncEnabledState();
}

bool Component::isActiveAndEnabled() const {
  return IsAlive() && enabled_ && game_object_ && game_object_->activeInHierarchy();
}

void Component::RunAwake() {
  if (awoken_) return;
  // Set before the hook, so a SetEnabled call inside Awake cannot run Awake a second time.
  awoken_ = true;
  Awake();
}

void Component::SyncEnabledState() {
  if (!IsAlive() || !game_object_) return;  // a destroyed component gets its hooks at end of frame
  if (game_object_->activeInHierarchy()) RunAwake();
  // Worked out after RunAwake, because Awake may itself disable or destroy the component.
  bool should = isActiveAndEnabled();
  if (should && !enable_notified_) {
    enable_notified_ = true;
    OnEnable();
  } else if (!should && enable_notified_) {
    enable_notified_ = false;
    OnDisable();
  }
}

TaskHandle Component::StartTask(Task task) { return Engine::Current().StartTask(*this, std::move(task)); }

void Component::StopAllTasks() { Engine::Current().StopTasks(*this); }

void Component::RegisterMessage(const std::string& method, MessageHandler handler) {
  messages_[method] = std::move(handler);
}

bool Component::ReceiveMessage(const std::string& method, const std::string& argument) {
  auto it = messages_.find(method);
  if (it == messages_.end()) return false;
  MessageHandler handler = it->second;  // the handler may replace itself
  handler(argument);
  return true;
}

void Component::ReadFields(const FieldReader&) {}

}  // namespace engine
