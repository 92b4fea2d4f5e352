// Path finding on a grid: shortest routes around walls without cutting their corners, errors for
// closed walls and ends off the graph, and rescans of only the cells asked for.
#include <gtest/gtest.h>

#include "tests/engine/nav/nav_fixture.h"

namespace {

using engine::Vector3;

class GridPathTest : public navtest::NavTest {
 protected:
  // Every waypoint on a walkable cell, each step to one of the eight neighbours, and no diagonal step
  // past a blocked cell.
  void ExpectWalkable(const engine::Path& path) {
    for (size_t i = 0; i < path.vectorPath.size(); ++i) {
      const auto cell = grid_->CellAt(path.vectorPath[i]);
      ASSERT_TRUE(cell && grid_->Walkable(*cell)) << "waypoint " << i;
      if (i == 0) continue;
      const auto before = *grid_->CellAt(path.vectorPath[i - 1]);
      const int dx = cell->x - before.x, dz = cell->z - before.z;
      ASSERT_TRUE(std::abs(dx) <= 1 && std::abs(dz) <= 1 && (dx || dz)) << "waypoint " << i;
      if (dx && dz) {
        EXPECT_TRUE(grid_->Walkable({before.x + dx, before.z}) && grid_->Walkable({before.x, before.z + dz}))
            << "corner cut at waypoint " << i;
      }
    }
  }
};

TEST_F(GridPathTest, GoesAroundAWallThroughItsGapOnAShortestRoute) {
  Wall(0, 1, -5, 3);  // blocks column 5 in rows 0..7; rows 8 and 9 stay open
  const engine::Path path = Search(Centre(1, 1), Centre(8, 1));
  ASSERT_FALSE(path.error) << path.errorLog;
  ASSERT_FALSE(path.vectorPath.empty());
  EXPECT_EQ(path.vectorPath.front(), Centre(1, 1));
  EXPECT_EQ(path.vectorPath.back(), Centre(8, 1));
  ExpectWalkable(path);
  // Up to (4, 8), straight through (5, 8) to (6, 8) since the wall's top corners may not be cut,
  // then down: 5 diagonal and 11 straight steps.
  EXPECT_NEAR(Length(path), 11 + 5 * std::sqrt(2.0f), 1e-3f);
  // The wall's faces lie on cell borders: the columns beside it stay walkable.
  EXPECT_TRUE(grid_->Walkable({4, 0}) && grid_->Walkable({6, 0}));
  EXPECT_FALSE(grid_->Walkable({5, 7}));
}

TEST_F(GridPathTest, FailsThroughAClosedWallAndForEndsOffOrInsideObstacles) {
  Wall(0, 1, -5, 5);
  Wall(-5, 5, -1, 0)->SetLayer(0);  // not on the obstacle layers: blocks nothing
  struct Case {
    const char* label;
    Vector3 from, to;
    const char* why;
  } cases[] = {
      {"closed wall", Centre(1, 1), Centre(8, 1), "no walkable route joins the start and the end"},
      {"start off the graph", {-6, 0, 0}, Centre(1, 1), "the start point is off the graph"},
      {"end off the graph", Centre(1, 1), {0, 0, 5.5f}, "the end point is off the graph"},
      {"end in the wall", Centre(1, 1), Centre(5, 1), "the end point is on a blocked cell"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const engine::Path path = Search(c.from, c.to);
    EXPECT_TRUE(path.error);
    EXPECT_EQ(path.errorLog, c.why);
    EXPECT_TRUE(path.vectorPath.empty());
  }
}

TEST_F(GridPathTest, UpdateGraphsRescansOnlyTheCellsInsideTheBox) {
  engine::GameObject* wall = Wall(0, 1, -5, 5);
  astar_->Scan();
  ASSERT_TRUE(Search(Centre(1, 1), Centre(8, 1)).error);

  wall->transform()->SetPosition({-3.5f, 1, 0});  // now over column 1
  astar_->UpdateGraphs(engine::Bounds({3, 0, 0}, {2, 1, 20}));  // beside both places: nothing changes
  EXPECT_FALSE(grid_->Walkable({5, 4}));
  EXPECT_TRUE(grid_->Walkable({1, 4}));

  astar_->UpdateGraphs(engine::Bounds({0.5f, 0, 0}, {1, 1, 10}));  // the old place only
  EXPECT_TRUE(grid_->Walkable({5, 4}));
  EXPECT_TRUE(grid_->Walkable({1, 4})) << "outside the box: not rescanned yet";
  const engine::Path path = Search(Centre(2, 1), Centre(8, 1));
  ASSERT_FALSE(path.error) << path.errorLog;
  EXPECT_EQ(path.vectorPath.size(), 7u);

  astar_->Scan();
  EXPECT_FALSE(grid_->Walkable({1, 4}));
}

TEST_F(GridPathTest, AGridResizedAfterItsScanIsScannedAgainBeforeUse) {
  astar_->Scan();
  grid_->width = 20;  // now x runs from -10 to 10
  EXPECT_FALSE(grid_->Walkable({15, 0})) << "not scanned at this size";
  const engine::Path path = Search({-9.5f, 0, -4.5f}, {9.5f, 0, -4.5f});
  ASSERT_FALSE(path.error) << path.errorLog;
  EXPECT_EQ(path.vectorPath.size(), 20u);
}

TEST_F(GridPathTest, OnlyTheLatestRequestOfASeekerIsAnsweredAndNotAfterItIsDestroyed) {
  int first = 0, second = 0;
  seeker_->StartPath(Centre(0, 0), Centre(9, 9), [&](const engine::Path&) { ++first; });
  seeker_->StartPath(Centre(0, 0), Centre(9, 0), [&](const engine::Path& path) {
    ++second;
    EXPECT_EQ(path.vectorPath.size(), 10u);
  });
  EXPECT_FALSE(seeker_->IsDone());
  Step(2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(seeker_->IsDone());

  seeker_->StartPath(Centre(0, 0), Centre(9, 0), [&](const engine::Path&) { ++second; });
  engine::Destroy(seeker_->gameObject());
  Step(3);
  EXPECT_EQ(second, 1);
}

TEST_F(GridPathTest, WithoutAnActiveSystemTheAnswerIsAnError) {
  astar_->SetEnabled(false);
  EXPECT_EQ(engine::AstarPath::active(), nullptr);
  EXPECT_EQ(Search(Centre(0, 0), Centre(1, 0)).errorLog, "no active path-finding system");
  astar_->SetEnabled(true);
  EXPECT_EQ(engine::AstarPath::active(), astar_);
}

}  // namespace
