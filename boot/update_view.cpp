// The launcher's progress view.
#include "boot/update_view.h"

#include "base/game_define.h"
#include "presentation/engine_helper.h"

namespace Game {

using Common::Utils::EngineHelper;

// Drives the launcher's loading screen: it picks a layout by device language, looks up the widgets
// in it and writes status, progress text and bar value to them. Init must run before the setters
// have an effect, because it fills the references they test. A text or slider that the layout
// lacks is skipped quietly.
std::optional<std::string> UpdateView::Path() const {
  std::string code = GameDefine::SimpleLanguage();
  return code == "cn" || code == "tc" ? "Splash/SplashLoading" : "Splash/SplashLoading_en";
}

void UpdateView::Init() {
  engine::GameObject* root = UIObj();
  txt_stat_ = EngineHelper::GetTheChildComponent<engine::Text>(root, "TxtHint");
  txt_prog_ = EngineHelper::GetTheChildComponent<engine::Text>(root, "TxtProgress");
  slider_ = EngineHelper::GetTheChildComponent<engine::Slider>(root, "SplashBar");
  open_pop_ = EngineHelper::GetTheChildComponent<engine::Button>(root, "RemindBtn");
  close_pop_ = EngineHelper::GetTheChildComponent<engine::Button>(root, "TipPanel/bg/closeBtn");
  // Without the open button the tip panel cannot be opened from here, so neither click handler is
  // installed.
  if (!open_pop_) return;
  // The handlers hold an engine reference instead of the raw root pointer, and look the panel up
  // again at each click.
  engine::Ref<engine::GameObject> view(root);
  auto set_tip = [view](bool active) {
    if (engine::Transform* tip = EngineHelper::FindTheChild(view.get(), "TipPanel", true)) {
      tip->gameObject()->SetActive(active);
    }
  };
  EngineHelper::SetButtonClickHandler(open_pop_.get(), [set_tip](const std::string&) { set_tip(true); });
  EngineHelper::SetButtonClickHandler(close_pop_.get(), [set_tip](const std::string&) { set_tip(false); });
}

void UpdateView::Reset() {
  SetStatusText("");
  SetProgressText("");
  if (engine::Slider* bar = slider_.get()) bar->SetValue(0);
}

void UpdateView::SetStatusText(const std::string& txt) {
  if (engine::Text* t = txt_stat_.get()) t->SetText(txt);
}

void UpdateView::SetProgressText(const std::string& txt) {
  if (engine::Text* t = txt_prog_.get()) t->SetText(txt);
}

void UpdateView::SetProgress(float value) {
  // The value is passed on unclamped, so callers keep it within 0 to 100; 45 sets the slider to
  // 0.45.
  if (engine::Slider* bar = slider_.get()) bar->SetValue(value / 100.0f);
}

engine::GameObject* UpdateView::GetGo(const std::string& name) {
  engine::Transform* t = EngineHelper::FindTheChild(UIObj(), name, true);
  // An unknown name gives null, which the caller has to check.
  return t ? t->gameObject() : nullptr;
}

void UpdateView::Close() {
  // The handlers come off first, while the view object still exists.
  EngineHelper::SetButtonClickHandler(open_pop_.get(), nullptr);
  EngineHelper::SetButtonClickHandler(close_pop_.get(), nullptr);
  BaseView::Close();
}

}  // namespace Game
