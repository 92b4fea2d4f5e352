// The launcher's progress view.
#include "boot/update_view.h"

#include "base/game_define.h"
#include "presentation/engine_helper.h"

namespace Game {

using Common::Utils::EngineHelper;

std::optional<std::string> UpdateView::Path() const {
  std::string code = GameDefine::SimpleLanguage();
  return code == "cn" || code == "tc" ? "Splash/SplashLoading" : "Splash/SplashLoading_en";
}

void UpdateView::Init() {
  engine::GameObject* root = UIObj();
  txtStat_ = EngineHelper::GetTheChildComponent<engine::Text>(root, "TxtHint");
  txtProg_ = EngineHelper::GetTheChildComponent<engine::Text>(root, "TxtProgress");
  slider_ = EngineHelper::GetTheChildComponent<engine::Slider>(root, "SplashBar");
  openPop_ = EngineHelper::GetTheChildComponent<engine::Button>(root, "RemindBtn");
  closePop_ = EngineHelper::GetTheChildComponent<engine::Button>(root, "TipPanel/bg/closeBtn");
  if (!openPop_) return;
  engine::Ref<engine::GameObject> view(root);
  auto set_tip = [view](bool active) {
    if (engine::Transform* tip = EngineHelper::FindTheChild(view.get(), "TipPanel", true)) {
      tip->gameObject()->SetActive(active);
    }
  };
  EngineHelper::SetButtonClickHandler(openPop_.get(), [set_tip](const std::string&) { set_tip(true); });
  EngineHelper::SetButtonClickHandler(closePop_.get(), [set_tip](const std::string&) { set_tip(false); });
}

void UpdateView::Reset() {
  SetStatusText("");
  SetProgressText("");
  if (engine::Slider* bar = slider_.get()) bar->SetValue(0);
}

void UpdateView::SetStatusText(const std::string& txt) {
  if (engine::Text* t = txtStat_.get()) t->SetText(txt);
}

void UpdateView::SetProgressText(const std::string& txt) {
  if (engine::Text* t = txtProg_.get()) t->SetText(txt);
}

void UpdateView::SetAnnouncementText(const std::string& txt) {
  if (engine::Text* t = txtAnno_.get()) t->SetText(txt);
}

void UpdateView::SetProgress(float value) {
  if (engine::Slider* bar = slider_.get()) bar->SetValue(value / 100.0f);
}

engine::GameObject* UpdateView::GetGo(const std::string& name) {
  engine::Transform* t = EngineHelper::FindTheChild(UIObj(), name, true);
  return t ? t->gameObject() : nullptr;
}

void UpdateView::Close() {
  EngineHelper::SetButtonClickHandler(openPop_.get(), nullptr);
  EngineHelper::SetButtonClickHandler(closePop_.get(), nullptr);
  BaseView::Close();
}

}  // namespace Game
