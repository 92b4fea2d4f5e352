// UpdateView: the launcher's progress view — a status text, a progress text and a progress bar,
// with an optional tip panel opened by "RemindBtn".
#pragma once

#include <string>

#include "boot/base_view.h"
#include "engine/ui/widgets.h"

namespace Game {

class UpdateView : public BaseView {
 public:
  // "Splash/SplashLoading" for Chinese devices ("cn" or "tc"), else "Splash/SplashLoading_en".
  std::optional<std::string> Path() const override;
  std::optional<std::string> Name() const override { return "Launcher"; }
  // Binds TxtHint, TxtProgress, SplashBar, RemindBtn and TipPanel/bg/closeBtn, and hooks the two
  // buttons to open and close "TipPanel".
  void Init() override;
  void Reset();
  void SetStatusText(const std::string& txt);
  void SetProgressText(const std::string& txt);
  // value is a percentage: the bar shows value / 100.
  void SetProgress(float value);
  engine::GameObject* GetGo(const std::string& name);
  // Unhooks both buttons, then destroys the view object.
  void Close() override;

  engine::Text* txtStat() const { return txt_stat_.get(); }
  engine::Text* txtProg() const { return txt_prog_.get(); }
  engine::Slider* slider() const { return slider_.get(); }

 private:
  engine::Ref<engine::Text> txt_stat_;
  engine::Ref<engine::Text> txt_prog_;
  engine::Ref<engine::Slider> slider_;
  engine::Ref<engine::Button> open_pop_;
  engine::Ref<engine::Button> close_pop_;
};

}  // namespace Game
