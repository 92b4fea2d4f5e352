// Path finding on a 200 × 200 grid with 1 000 scattered box obstacles. After an obstacle moves:
// UpdateGraphs over a 10 × 10 box, anchored by a rescan of the whole grid. Corner to corner: A*,
// anchored by a breadth-first flood over the same cells and steps until it reaches the goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <vector>
#include <random>

#include "engine/core/engine.h"
#include "engine/nav/astar_path.h"
#include "engine/nav/grid_path_search.h"
#include "engine/physics/primitive_colliders.h"

namespace {

constexpr int kSide = 200;
constexpr int kBoxes = 1000;
constexpr int kObstacleLayer = 9;

struct Scene {
  engine::Engine engine;
  engine::GridGraph* grid = nullptr;
  engine::GameObject* moved = nullptr;

  Scene() {
    std::mt19937 random(20260101);
    std::uniform_real_distribution<float> field(-kSide / 2 + 5, kSide / 2 - 5), size(1, 4);
    for (int i = 0; i < kBoxes; ++i) {
      engine::GameObject* object = engine::GameObject::Create("Box");
      object->SetLayer(kObstacleLayer);
      object->transform()->SetPosition({field(random), 1, field(random)});
      object->AddComponent<engine::BoxCollider>()->SetSize({size(random), 2, size(random)});
      moved = object;
    }
    grid = &engine::GameObject::Create("Pathfinder")->AddComponent<engine::AstarPath>()->AddGridGraph();
    grid->width = grid->depth = kSide;
    grid->mask = 1 << kObstacleLayer;
    grid->Scan();
    const engine::Path path = engine::SearchGridPath(*grid, Corner(-1), Corner(1));
    std::fprintf(stderr, "nav_bench: corner to corner %s, %zu waypoints\n", path.error ? "blocked" : "open",
                 path.vectorPath.size());
  }
  static engine::Vector3 Corner(float sign) { return {sign * (kSide / 2 - 0.5f), 0, sign * (kSide / 2 - 0.5f)}; }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// Moves one obstacle back and forth, then brings the grid up to date one way or the other.
void AfterAMove(benchmark::State& state, bool whole_grid) {
  Scene& scene = TheScene();
  float x = 0;
  for (auto _ : state) {
    x = x > 0 ? -1.0f : 1.0f;
    scene.moved->transform()->SetPosition({x, 1, 0});
    if (whole_grid) {
      scene.grid->Scan();
    } else {
      scene.grid->UpdateArea(engine::Bounds({0, 0, 0}, {10, 2, 10}));
    }
  }
}
BENCHMARK_CAPTURE(AfterAMove, update_box, false)->Name("UpdateGraphs/after_a_move")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AfterAMove, scan_all, true)->Name("Scan/after_a_move")->Unit(benchmark::kMicrosecond);

void SearchAStar(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::SearchGridPath(*scene.grid, Scene::Corner(-1), Scene::Corner(1)));
  }
}
BENCHMARK(SearchAStar)->Name("AStar/corner_to_corner")->Unit(benchmark::kMicrosecond);

// The least any search over these cells does: visit them in order of steps until the goal.
void FloodFill(benchmark::State& state) {
  Scene& scene = TheScene();
  const engine::GridGraph& grid = *scene.grid;
  const engine::GridCell start = *grid.CellAt(Scene::Corner(-1)), goal = *grid.CellAt(Scene::Corner(1));
  for (auto _ : state) {
    std::vector<bool> seen(static_cast<size_t>(kSide) * kSide, false);
    std::deque<engine::GridCell> open{start};
    seen[start.z * kSide + start.x] = true;
    while (!open.empty() && !(open.front() == goal)) {
      const engine::GridCell here = open.front();
      open.pop_front();
      for (int dz = -1; dz <= 1; ++dz) {
        for (int dx = -1; dx <= 1; ++dx) {
          const engine::GridCell next{here.x + dx, here.z + dz};
          if (!grid.Walkable(next) || seen[next.z * kSide + next.x]) continue;
          seen[next.z * kSide + next.x] = true;
          open.push_back(next);
        }
      }
    }
    benchmark::DoNotOptimize(open.size());
  }
}
BENCHMARK(FloodFill)->Name("FloodFill/corner_to_corner")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
