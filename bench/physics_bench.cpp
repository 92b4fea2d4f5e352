// A ray cast among 1 000 scattered box colliders: the collision world against testing the ray on
// every box's world box in turn. "AfterAMove" moves an unrelated object before each cast, so the
// world re-checks every collider's placement first (once a frame in a game where anything moves).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "bench/brute_force_rays.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace {

constexpr int kBoxes = 1000;
constexpr int kRays = 512;

// Axis-aligned boxes on a 200 × 200 field, so both implementations test the same shapes, and rays
// from camera heights down onto the field.
struct Scene {
  engine::Engine engine;
  std::vector<engine::BoxCollider*> colliders;
  std::vector<engine::Bounds> boxes;
  std::vector<engine::Ray> rays;
  engine::GameObject* mover = nullptr;

  Scene() {
    std::mt19937 random(20260101);
    std::uniform_real_distribution<float> field(-100, 100), size(1, 4), height(20, 40);
    for (int i = 0; i < kBoxes; ++i) {
      engine::GameObject* object = engine::GameObject::Create("Box");
      object->transform()->SetPosition({field(random), size(random) / 2, field(random)});
      auto* box = object->AddComponent<engine::BoxCollider>();
      box->SetSize({size(random), size(random), size(random)});
      colliders.push_back(box);
    }
    boxes = benchrays::WorldBoxes(colliders);
    for (int i = 0; i < kRays; ++i) {
      engine::Vector3 from{field(random), height(random), field(random)};
      engine::Vector3 to{field(random), 0, field(random)};
      rays.emplace_back(from, to - from);
    }
    mover = engine::GameObject::Create("Mover");
    CheckAgreement();
  }

  // Both implementations must find the same box for every ray, or the timings compare nothing.
  void CheckAgreement() const {
    int hits = 0, disagreements = 0;
    for (const engine::Ray& ray : rays) {
      engine::RaycastHit hit;
      bool found = engine::Physics::Raycast(ray, &hit);
      benchrays::BoxHit brute = benchrays::NearestBox(boxes, ray);
      hits += found;
      if (found != (brute.index >= 0) || (found && hit.collider != colliders[brute.index])) ++disagreements;
    }
    std::fprintf(stderr, "physics_bench: %d of %d rays hit a box; %d disagreements\n", hits, kRays, disagreements);
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void CastWithPhysics(benchmark::State& state, bool move_first) {
  Scene& scene = TheScene();
  std::size_t next = 0;
  float x = 0;
  for (auto _ : state) {
    if (move_first) scene.mover->transform()->SetPosition({x += 1, 0, 0});
    engine::RaycastHit hit;
    benchmark::DoNotOptimize(engine::Physics::Raycast(scene.rays[next++ % kRays], &hit));
  }
}

void CastBruteForce(benchmark::State& state, bool /*move_first*/) {
  Scene& scene = TheScene();
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(benchrays::NearestBox(scene.boxes, scene.rays[next++ % kRays]));
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Named <implementation>/<case>; the first implementation of each case is the subject, the other
  // its anchor (scripts/bench prints the ratios).
  const std::pair<const char*, void (*)(benchmark::State&, bool)> implementations[] = {
      {"CollisionWorld", CastWithPhysics},
      {"BruteForce", CastBruteForce},
  };
  for (bool move_first : {false, true}) {
    for (const auto& [name, function] : implementations) {
      std::string label = std::string(name) + (move_first ? "/Raycast1000BoxesAfterAMove" : "/Raycast1000Boxes");
      benchmark::RegisterBenchmark(label.c_str(), function, move_first)->Unit(benchmark::kMicrosecond);
    }
  }
  TheScene();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
