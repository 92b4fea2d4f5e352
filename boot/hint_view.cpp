// The launcher's pop-up.
#include "boot/hint_view.h"

#include "presentation/engine_helper.h"

namespace Game {

using Common::Utils::EngineHelper;

void HintView::Init() {
  engine::GameObject* root = UIObj();
  txt_title_ = EngineHelper::GetTheChildComponent<engine::Text>(root, "TxtTitle");
  txt_content_ = EngineHelper::GetTheChildComponent<engine::Text>(root, "TxtInfo");
  btn_confirm_ = EngineHelper::GetTheChildComponent<engine::Button>(root, "BtnConfirm");
}

std::shared_ptr<HintView> HintView::Show(const std::string& title, const std::string& content,
                                         std::function<void()> action) {
  auto view = CreateView<HintView>();
  if (engine::Text* t = view->txtTitle()) t->SetText(title);
  if (engine::Text* t = view->txtContent()) t->SetText(content);
  // The handler keeps the view alive until the pop-up is confirmed; destroying the object drops it.
  EngineHelper::SetButtonClickHandler(view->btnConfirm(), [view, action](const std::string&) {
    view->Close();
    if (action) action();
  });
  return view;
}

}  // namespace Game
