// Path finding from templates and scripts: an object template sets up the system's graphs and the
// follower's tuning, and a script's StartPath callback gets the path in a later frame.
#include <gtest/gtest.h>

#include "engine/content/object_template.h"
#include "engine/nav/ai_path.h"
#include "engine/nav/register_nav_components.h"
#include "tests/engine/nav/nav_fixture.h"
#include "tests/support/lua_api_fixture.h"

namespace {

class NavScriptTest : public navtest::NavTest {
 protected:
  NavScriptTest() {
    engine::RegisterNavComponents();
    engine::RegisterPhysicsComponents();
  }
  luaapitest::HostApiLua lua_;
};

TEST_F(NavScriptTest, TemplatesSetTheGraphsAndTheFollowersTuning) {
  auto tpl = engine::ObjectTemplate::Parse(R"({"name": "Level", "components": [
      {"type": "AstarPath", "graphs": [{"center": [10, 0, 0], "width": 4, "depth": 2, "nodeSize": 2, "mask": 512}]},
      {"type": "Seeker"},
      {"type": "AIPath", "repathRate": 0.1, "whenCloseToDestination": "ContinueToExactDestination",
       "canSearch": false, "radius": 1.6}]})");
  ASSERT_TRUE(tpl) << tpl.message();
  engine::GameObject* level = (*tpl)->Instantiate();
  auto* system = level->GetComponent<engine::AstarPath>();
  ASSERT_EQ(engine::AstarPath::active(), system);  // enabled last
  ASSERT_EQ(system->graphs().size(), 1u);
  const engine::GridGraph& grid = *system->graphs()[0];
  EXPECT_EQ(grid.CellCenter({3, 1}), engine::Vector3(13, 0, 1));
  EXPECT_EQ(grid.mask, 512);

  auto* follower = level->GetComponent<engine::AIPath>();
  EXPECT_FLOAT_EQ(follower->repathRate, 0.1f);
  EXPECT_EQ(follower->whenCloseToDestination, engine::CloseToDestinationMode::ContinueToExactDestination);
  EXPECT_FALSE(follower->canSearch);
  EXPECT_FLOAT_EQ(follower->radius, 1.6f);
  EXPECT_FLOAT_EQ(follower->height, 2);

  // The follower searches through its seeker when asked, from its object to the destination.
  follower->destination = {13, 0, 1};
  follower->SearchPath();
  EXPECT_TRUE(follower->pathPending());
  Step();
  EXPECT_FALSE(follower->pathPending());
  EXPECT_FALSE(follower->hasPath()) << "the level object stands off this graph";
  level->transform()->SetPosition({9, 0, -1});
  follower->SearchPath();
  Step();
  EXPECT_EQ(follower->path().size(), 3u);
}

TEST_F(NavScriptTest, AFollowerThatCanSearchAsksAgainEveryRepathRateOnceItHasADestination) {
  auto* follower = seeker_->gameObject()->AddComponent<engine::AIPath>();
  follower->repathRate = 0.1f;
  Step(10, 0.05f);
  EXPECT_FALSE(follower->pathPending() || follower->hasPath()) << "no destination: no search";

  follower->destination = Centre(3, 0);
  Wall(-5, 5, -1, 0);  // a wall across the grid between the walker and the destination
  Step(1, 0.05f);      // more than repathRate since it last could: it searches at once
  EXPECT_TRUE(follower->pathPending());
  Step(1, 0.05f);
  EXPECT_FALSE(follower->pathPending());
  EXPECT_FALSE(follower->hasPath());
  engine::Destroy(engine::GameObject::Find("Wall"));
  astar_->Scan();
  Step(3, 0.05f);  // the next search, 0.1 s after the last one was asked for
  EXPECT_TRUE(follower->hasPath());
  EXPECT_EQ(follower->path().back(), Centre(3, 0));
}

TEST_F(NavScriptTest, ScriptsGetThePathInALaterFrame) {
  Wall(0, 1, -5, 5);
  lua_.Run(R"(
    seeker = engine.GameObject.Find("Walker"):GetComponent("Seeker")
    answers = {}
    seeker:StartPath(engine.Vector3(-4.5, 0, -4.5), engine.Vector3(-4.5, 0, -2.5), function(path)
      answers[#answers + 1] = #path.vectorPath .. " " .. tostring(path.error) .. " " .. path.vectorPath[2].z
    end)
    seeker:StartPath(engine.Vector3(-4.5, 0, 0), engine.Vector3(4.5, 0, 0), function(path)
      answers[#answers + 1] = tostring(path.error) .. " " .. path.errorLog
    end)
  )");
  EXPECT_EQ(lua_.Str("#answers"), "0");
  Step();
  EXPECT_EQ(lua_.Str("table.concat(answers, '|')"), "true no walkable route joins the start and the end")
      << "the second request replaced the first";
  lua_.Run(R"(seeker:StartPath(engine.Vector3(-4.5, 0, -4.5), engine.Vector3(-4.5, 0, -2.5), function(path)
      answers[#answers + 1] = #path.vectorPath .. " " .. tostring(path.error) .. " " .. path.vectorPath[2].z
    end)
    engine.AstarPath.active:Scan())");
  Step();
  EXPECT_EQ(lua_.Str("answers[2]"), "3 false -3.5");
}

}  // namespace
