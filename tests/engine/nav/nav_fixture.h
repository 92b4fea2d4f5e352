// Path-finding tests' ground: a fresh engine with an active AstarPath holding one 10 × 10 grid of unit
// cells around the origin (cell (x, z) has its centre at (x - 4.5, 0, z - 4.5)) whose obstacles are
// colliders on layer 9, and walls made of box colliders on that layer.
#pragma once

#include <cmath>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/nav/astar_path.h"
#include "engine/nav/seeker.h"
#include "engine/physics/primitive_colliders.h"
#include "tests/support/engine_fixture.h"

namespace navtest {

inline constexpr int kWallLayer = 9;

class NavTest : public testsupport::EngineTest {
 protected:
  NavTest() {
    astar_ = engine::GameObject::Create("Pathfinder")->AddComponent<engine::AstarPath>();
    engine::GridGraph& grid = astar_->AddGridGraph();
    grid.width = 10;
    grid.depth = 10;
    grid.mask = 1 << kWallLayer;
    grid_ = &grid;
  }

  // A box wall standing on the ground, x from x0 to x1 and z from z0 to z1, 2 high.
  engine::GameObject* Wall(float x0, float x1, float z0, float z1) {
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->SetLayer(kWallLayer);
    wall->transform()->SetPosition({(x0 + x1) / 2, 1, (z0 + z1) / 2});
    wall->AddComponent<engine::BoxCollider>()->SetSize({x1 - x0, 2, z1 - z0});
    return wall;
  }

  static engine::Vector3 Centre(int x, int z) { return {x - 4.5f, 0, z - 4.5f}; }

  // The seeker's answer, after the frames it takes.
  engine::Path Search(engine::Vector3 from, engine::Vector3 to) {
    std::optional<engine::Path> answer;
    seeker_->StartPath(from, to, [&answer](const engine::Path& path) { answer = path; });
    EXPECT_FALSE(answer) << "answered inside StartPath";
    Step();
    EXPECT_TRUE(answer) << "no answer in the next frame";
    return answer.value_or(engine::Path::Failed("no answer"));
  }

  static float Length(const engine::Path& path) {
    float length = 0;
    for (size_t i = 1; i < path.vectorPath.size(); ++i) {
      length += engine::Vector3::Distance(path.vectorPath[i - 1], path.vectorPath[i]);
    }
    return length;
  }

  engine::AstarPath* astar_;
  engine::GridGraph* grid_;
  engine::Seeker* seeker_ = engine::GameObject::Create("Walker")->AddComponent<engine::Seeker>();
};

}  // namespace navtest
