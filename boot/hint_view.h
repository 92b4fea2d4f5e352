// HintView: the launcher's pop-up — a title, a content text and one confirm button.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "boot/base_view.h"
#include "engine/ui/widgets.h"

namespace Game {

class HintView : public BaseView {
 public:
  std::optional<std::string> Path() const override { return "Splash/PopUpdateFailed"; }
  std::optional<std::string> Name() const override { return "HintView"; }
  // Binds TxtTitle, TxtInfo and BtnConfirm.
  void Init() override;

  // Shows a pop-up; its confirm button destroys it and then calls action (which may be empty).
  static std::shared_ptr<HintView> Show(const std::string& title, const std::string& content,
                                        std::function<void()> action);
  using BaseView::Show;

  engine::Text* txtTitle() const { return txt_title_.get(); }
  engine::Text* txtContent() const { return txt_content_.get(); }
  engine::Button* btnConfirm() const { return btn_confirm_.get(); }

 private:
  engine::Ref<engine::Text> txt_title_;
  engine::Ref<engine::Text> txt_content_;
  engine::Ref<engine::Button> btn_confirm_;
};

}  // namespace Game
