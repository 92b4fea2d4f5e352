// EngineHelper: wiring interface widgets' events to callbacks.
#include "presentation/engine_helper.h"

#include "engine/ui/widgets.h"

namespace Common::Utils {

namespace {

// Clears every listener of event, then adds listener unless it is empty.
template <typename... Args>
void Rewire(engine::Event<Args...>& event, std::function<void(Args...)> listener) {
  event.RemoveAllListeners();
  if (listener) event.AddListener(std::move(listener));
}

}  // namespace

void EngineHelper::SetButtonClickHandler(engine::Button* button, std::function<void(const std::string&)> cb) {
  if (!Live(button)) return;
  std::function<void()> forward;
  if (cb) {
    // The listener lives in the button's own event, so the button outlives every call of it.
    forward = [button, cb = std::move(cb)] { cb(button->gameObject()->name()); };
  }
  Rewire(button->onClick, std::move(forward));
}

void EngineHelper::SetSliderValueChangeHandler(engine::Slider* slider, std::function<void(float)> cb) {
  if (Live(slider)) Rewire(slider->onValueChanged, std::move(cb));
}

void EngineHelper::SetToggleValueChangeHandler(engine::Toggle* toggle, std::function<void(bool)> cb) {
  if (Live(toggle)) Rewire(toggle->onValueChanged, std::move(cb));
}

void EngineHelper::SetTextInputValueChangeHandler(engine::InputField* input,
                                                  std::function<void(const std::string&)> cb) {
  if (Live(input)) Rewire(input->onValueChanged, std::move(cb));
}

void EngineHelper::SetTextInputEndEditHandler(engine::InputField* input, std::function<void(const std::string&)> cb) {
  if (Live(input)) Rewire(input->onEndEdit, std::move(cb));
}

void EngineHelper::SetDropdownValueChangeHandler(engine::Dropdown* dropdown, std::function<void(int)> cb) {
  if (Live(dropdown)) Rewire(dropdown->onValueChanged, std::move(cb));
}

}  // namespace Common::Utils
