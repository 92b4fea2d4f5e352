// EngineHelper's path finding from scripts: AddAStartComp's components and tuning (the follower as a
// second result), the follower's search through them, and the graph refreshes on the active system.
#include <gtest/gtest.h>

#include "boot/register_components.h"
#include "engine/nav/ai_path.h"
#include "engine/nav/astar_path.h"
#include "engine/nav/seeker.h"
#include "engine/nav/simple_smooth_modifier.h"
#include "engine/physics/primitive_colliders.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/lua_api_fixture.h"

namespace {

// Drives EngineHelper's path finding calls from Lua and checks the results on the C++ objects
// behind them. The constructor sets up one 20 by 20 grid graph and an object left at the origin;
// one test equips that object and searches a path, the other stands a wall on the grid and
// refreshes. The constructor calls no Scan(), so the refresh test does so itself before it reads
// cells.
class EngineHelperNavTest : public testsupport::EngineTest {
 protected:
  EngineHelperNavTest() {
    Game::RegisterFrameworkComponents();
    engine::GridGraph& grid = engine::GameObject::Create("Pathfinder")->AddComponent<engine::AstarPath>()->AddGridGraph();
    grid.width = 20;
    grid.depth = 20;
    // Bit 9 is the layer the test wall is put on; the two must stay equal for the wall to block
    // cells.
    grid.mask = 1 << 9;
    grid_ = &grid;
    engine::GameObject::Create("Hero");
  }
  engine::GridGraph* grid_;
  luaapitest::HostApiLua lua_;
};

TEST_F(EngineHelperNavTest, AddAStartCompGivesTheCharacterTuningAndBothComponents) {
  // Both results are globals on purpose: the later Run and Str calls are separate chunks and could
  // not see locals.
  lua_.Run(R"(
    hero = engine.GameObject.Find("Hero")
    seeker, follower = Common.Utils.EngineHelper.AddAStartComp(hero)
  )");
  EXPECT_EQ(lua_.Str("seeker == hero:GetComponent('Seeker')"), "true");
  EXPECT_EQ(lua_.Str("follower == hero:GetComponent('AIPath')"), "true");
  engine::GameObject* hero = engine::GameObject::Find("Hero");
  const auto* smooth = hero->GetComponent<engine::SimpleSmoothModifier>();
  ASSERT_NE(smooth, nullptr);
  EXPECT_TRUE(smooth->uniformLength);
  EXPECT_FLOAT_EQ(smooth->maxSegmentLength, 2);
  EXPECT_EQ(smooth->iterations, 1);
  EXPECT_FLOAT_EQ(smooth->strength, 0.6f);
  EXPECT_EQ(lua_.Str("string.format('%g %g %g %d %g %g %g %s', follower.repathRate, follower.slowdownDistance, "
                     "follower.endReachedDistance, follower.whenCloseToDestination, follower.rotationSpeed, "
                     "follower.radius, follower.height, tostring(follower.canSearch))"),
            "0.1 1 0.05 1 810 1.6 5.2 false");
  EXPECT_EQ(lua_.Str("follower.whenCloseToDestination == engine.CloseToDestinationMode.ContinueToExactDestination"),
            "true");

  // No searches of its own: nothing is pending until the caller asks; then the smoothed path arrives.
  lua_.Run("follower.destination = engine.Vector3(5.5, 0, 0.5)");
  Step(10);
  EXPECT_EQ(lua_.Str("follower.pathPending"), "false");
  EXPECT_EQ(lua_.Str("follower.hasPath"), "false");
  lua_.Run("follower:SearchPath()");
  Step();
  const auto& path = hero->GetComponent<engine::AIPath>()->path();
  ASSERT_EQ(path.size(), 4u);  // cells 0.5 .. 5.5 cut into pieces of 2
  EXPECT_EQ(path.front(), engine::Vector3(0.5f, 0, 0.5f));
  // 5 units in pieces of at most 2 need three pieces, hence four points; the first piece has the
  // full length, not an equal third.
  EXPECT_EQ(path[1], engine::Vector3(2.5f, 0, 0.5f));
  EXPECT_EQ(path.back(), engine::Vector3(5.5f, 0, 0.5f));

  EXPECT_NE(lua_.ErrorOf("Common.Utils.EngineHelper.AddAStartComp(nil)").find("obj is nil or destroyed"),
            std::string::npos);
}

TEST_F(EngineHelperNavTest, RefreshesRescanTheActiveSystemsGraphs) {
  grid_->Scan();
  engine::GameObject* wall = engine::GameObject::Create("Wall");
  wall->SetLayer(9);
  wall->AddComponent<engine::BoxCollider>()->SetSize({1, 2, 1});
  wall->transform()->SetPosition({0.5f, 1, 0.5f});  // over cell (10, 10)
  // Cells keep the state of the last scan: the wall already stands here, yet the cell stays
  // walkable until a refresh covers it.
  ASSERT_TRUE(grid_->Walkable({10, 10}));

  lua_.Run("Common.Utils.EngineHelper.RefreshAStarMap(engine.Bounds(engine.Vector3(5, 0, 5), engine.Vector3(1, 1, 1)))");
  EXPECT_TRUE(grid_->Walkable({10, 10})) << "the box is elsewhere";
  // x and z from -1 to 1 take in cell (10, 10), which spans 0 to 1.
  lua_.Run("Common.Utils.EngineHelper.RefreshAStarMap(engine.Bounds(engine.Vector3(0, 0, 0), engine.Vector3(2, 1, 2)))");
  EXPECT_FALSE(grid_->Walkable({10, 10}));

  wall->transform()->SetPosition({3.5f, 1, 0.5f});
  // No step runs after the move, so the refresh must find the collider at its new place at once: x
  // 3.5 lies in cell 13, and cell 10 is freed.
  lua_.Run("Common.Utils.EngineHelper.RefreshAStarMapAll()");
  EXPECT_TRUE(grid_->Walkable({10, 10}));
  EXPECT_FALSE(grid_->Walkable({13, 10}));

  engine::AstarPath::active()->SetEnabled(false);
  EXPECT_EQ(lua_.ErrorOf("Common.Utils.EngineHelper.RefreshAStarMapAll()"), "") << "no active system: nothing";
}

}  // namespace
