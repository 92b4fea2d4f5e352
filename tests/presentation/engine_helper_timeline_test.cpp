// EngineHelper's timeline operations from scripts: PauseTimeLine holds a playing director where it
// is, PlayTimeLine lets it go on, and nil does nothing.
#include <gtest/gtest.h>

#include "boot/register_components.h"
#include "engine/anim/playable_director.h"
#include "engine/content/object_template.h"
#include "presentation/engine_helper.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/lua_api_fixture.h"

namespace {

class EngineHelperTimelineTest : public testsupport::EngineTest {
 protected:
  EngineHelperTimelineTest() {
    Game::RegisterFrameworkComponents();
    auto tpl = engine::ObjectTemplate::Parse(R"({"name": "Cutscene", "components": [
        {"type": "PlayableDirector", "duration": 10}]})");
    EXPECT_TRUE(tpl) << tpl.message();
    director_ = (*tpl)->Instantiate()->GetComponent<engine::PlayableDirector>();
    Step(1, 0.25f);  // plays on awake from its first frame
    lua_.Run(R"(director = engine.GameObject.Find("Cutscene"):GetComponent("PlayableDirector"))");
  }
  engine::PlayableDirector* director_;
  luaapitest::HostApiLua lua_;
};

TEST_F(EngineHelperTimelineTest, PauseHoldsTheTimelineAndPlayLetsItGoOn) {
  ASSERT_EQ(director_->time(), 0.25);
  lua_.Run("Common.Utils.EngineHelper.PauseTimeLine(director)");
  Step(2, 0.25f);
  EXPECT_EQ(director_->time(), 0.25);
  EXPECT_EQ(director_->state(), engine::PlayState::Playing);  // held, not paused
  lua_.Run("Common.Utils.EngineHelper.PlayTimeLine(director)");
  Step(2, 0.25f);
  EXPECT_EQ(director_->time(), 0.75);

  EXPECT_EQ(lua_.ErrorOf("Common.Utils.EngineHelper.PauseTimeLine(nil)"), "");
  Common::Utils::EngineHelper::PlayTimeLine(nullptr);
  engine::Destroy(director_->gameObject());
  EXPECT_EQ(lua_.ErrorOf("Common.Utils.EngineHelper.PauseTimeLine(director)"), "");  // destroyed: none
  EXPECT_EQ(director_->rootPlayableSpeed(), 1);
}

}  // namespace
