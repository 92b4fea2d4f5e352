// Launcher views over the demo's built-in templates: binding, language choice, progress, the tip
// panel and the pop-up's confirm order.
#include <gtest/gtest.h>

#include "boot/hint_view.h"
#include "boot/tips_helper.h"
#include "boot/update_view.h"
#include "engine/core/rect_transform.h"
#include "tests/boot/boot_fixture.h"

using Game::BaseView;
using Game::HintView;
using Game::UpdateView;

namespace {
// The views are created through BaseView and HintView, then driven by direct calls and button
// clicks, and the tests read the resulting state back from the scene objects. The views live under
// the interface canvas, and CreateView binds to a live object of its name before it makes a new
// one, so what is already in the scene decides what a test gets.
class ViewsTest : public testsupport::BootTest {};
}  // namespace

TEST_F(ViewsTest, ProgressViewFollowsTheDeviceLanguageAndBindsItsChildren) {
  struct Case {
    const char* language;
    const char* title;
  };
  for (Case c : {Case{"English", "Demo Game"}, Case{"ChineseSimplified", "演示游戏"}}) {
    // The language has to be set before the view is created, since the title is checked without
    // any later refresh.
    engine_->application().systemLanguage = c.language;
    auto view = BaseView::CreateView<UpdateView>();
    engine::GameObject* root = view->UIObj();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "Launcher");
    EXPECT_EQ(root->transform()->parent()->gameObject()->name(), "NotchFit");
    // Made under the canvas, the view keeps its interface rectangles (made at the scene root it lost them).
    EXPECT_NE(dynamic_cast<engine::RectTransform*>(root->transform()), nullptr);
    EXPECT_NE(dynamic_cast<engine::RectTransform*>(root->transform()->Find("TxtTitle")), nullptr);
    EXPECT_EQ(root->transform()->Find("TxtTitle")->gameObject()->GetComponent<engine::Text>()->text(), c.title);
    ASSERT_NE(view->slider(), nullptr);
    // Progress is given in percent while the slider runs from 0 to 1, so 55.5 becomes 0.555.
    view->SetProgress(55.5f);
    EXPECT_FLOAT_EQ(view->slider()->value(), 0.555f);
    view->SetStatusText("status");
    view->Reset();
    EXPECT_EQ(view->txtStat()->text(), "");
    EXPECT_FLOAT_EQ(view->slider()->value(), 0);
    // Closing the view and stepping a frame clears the way for the next language; a Launcher still
    // alive would be bound again, with the title it already has.
    view->Close();
    Step(1);
  }
}

TEST_F(ViewsTest, ASecondViewBindsToTheLiveObject) {
  auto first = BaseView::CreateView<UpdateView>();
  auto second = BaseView::CreateView<UpdateView>();
  EXPECT_EQ(first->UIObj(), second->UIObj());
}

TEST_F(ViewsTest, RemindButtonOpensAndCloseButtonClosesTheTipPanel) {
  auto view = BaseView::CreateView<UpdateView>();
  engine::GameObject* tip = view->GetGo("TipPanel");
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(tip->activeSelf());
  view->GetGo("RemindBtn")->GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(tip->activeSelf());
  view->GetGo("closeBtn")->GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(tip->activeSelf());
}

TEST_F(ViewsTest, ATemplateWithoutRemindButtonHooksNothing) {
  engine::GameObject* canvas = Game::GameDefine::UICanvas();
  // An object of the view's name is put under the canvas first, so CreateView binds to it instead
  // of making one from the template.
  engine::GameObject* bare = engine::GameObject::Create("Launcher", true);
  bare->transform()->SetParent(canvas->transform(), false);
  engine::GameObject* tip = engine::GameObject::Create("TipPanel", true);
  tip->transform()->SetParent(bare->transform(), false);
  auto view = BaseView::CreateView<UpdateView>();
  EXPECT_EQ(view->UIObj(), bare);
  // With the remind button present the panel starts hidden. Here it stays active, because without
  // that button nothing could open it again.
  EXPECT_TRUE(tip->activeSelf());
  view->SetProgress(50);  // no bar: nothing happens
  view->SetStatusText("x");
}

TEST_F(ViewsTest, ConfirmDestroysThePopUpBeforeTheActionRuns) {
  // These references test false once their object is destroyed, which lets the action see whether
  // the pop-up is already gone.
  engine::Ref<engine::GameObject> first_object;
  engine::Ref<engine::GameObject> second_object;
  bool object_dead_in_action = false;
  auto first = HintView::Show("Title", "Content", [&] {
    object_dead_in_action = !first_object;
    // The action opens another pop-up of the same kind. Were the first destroyed only after the
    // action, the second could be bound to the dying object and vanish with it.
    second_object = HintView::Show("Again", "Second", nullptr)->UIObj();
  });
  // The action captured this variable by reference, so it can be filled in after Show as long as
  // that happens before the click.
  first_object = first->UIObj();
  EXPECT_EQ(first->txtTitle()->text(), "Title");
  EXPECT_EQ(first->txtContent()->text(), "Content");
  first->btnConfirm()->Click();
  EXPECT_TRUE(object_dead_in_action);
  ASSERT_TRUE(second_object);
  // Different ids prove that the second pop-up is a new object and not the first one reused.
  EXPECT_NE(second_object.id(), first_object.id());
}

TEST_F(ViewsTest, TipFollowsThePointer) {
  engine::GameObject* element = engine::GameObject::Create("element", true);
  engine::GameObject* tip = engine::GameObject::Create("tip", true);
  // The tip is parented before the helper is added, so the helper can find it among the element's
  // children without being told.
  tip->transform()->SetParent(element->transform(), false);
  tip->SetActive(false);
  auto* helper = element->AddComponent<Game::TipsHelper>();
  EXPECT_EQ(helper->tip(), tip);
  helper->OnPointerEnter();
  EXPECT_TRUE(tip->activeSelf());
  helper->OnPointerExit();
  EXPECT_FALSE(tip->activeSelf());
}
