// One frame of the camera rig — CameraMove following a finger drag and CameraFollow placing the
// camera with keep-focus on, so its view checks cast rays — among 1 000 scattered box colliders,
// against the brute-force loop of the same ray-box tests alone: the rays the frame's view checks
// cast, each tested on every box's world box in turn. The frame does everything the tests do and
// the rest of the frame besides, so its target is within 1.2× of them.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <random>
#include <vector>

#include "bench/brute_force_rays.h"
#include "camera/camera_follow.h"
#include "camera/camera_move.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"

namespace {

using engine::Vector3;

constexpr int kBoxes = 1000;
constexpr float kDt = 1.0f / 60;
// The finger sweeps right for half the cycle and back for the other half, so the rig's motion
// repeats every kCycleFrames frames.
constexpr int kCycleFrames = 120;
constexpr float kFingerStepPixels = 12;
constexpr std::array<float, 5> kCandidateFractions = {0, 0.25f, 0.5f, 0.75f, 1};

// What the brute-force loop tests for one frame: the rays of its view checks, and the entity's box.
struct FrameRays {
  std::vector<engine::Ray> rays;
  engine::Bounds entity_box;
};

struct Scene {
  engine::Engine engine;
  std::vector<engine::Bounds> boxes;  // the scenery's world boxes; the last slot is the entity's
  std::vector<FrameRays> cycle;
  engine::GameObject* entity = nullptr;
  engine::BoxCollider* entity_box = nullptr;
  Game::Camera::CameraFollow* follow = nullptr;
  int frame = 0;
  float finger_x = 300;

  Scene() {
    std::mt19937 random(20261226);
    std::uniform_real_distribution<float> field(-60, 60), size(1, 4);
    std::vector<engine::BoxCollider*> scenery;
    for (int i = 0; i < kBoxes; ++i) {
      engine::GameObject* object = engine::GameObject::Create("Box");
      object->transform()->SetPosition({field(random), size(random) / 2, field(random)});
      auto* box = object->AddComponent<engine::BoxCollider>();
      box->SetSize({size(random), size(random), size(random)});
      scenery.push_back(box);
    }
    boxes = benchrays::WorldBoxes(scenery);

    // The movement area is on the ignore-raycast layer, so the view checks pass through it.
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->SetLayer(engine::kIgnoreRaycastLayer);
    ground->transform()->SetPosition({0, -0.5f, 0});
    auto* area = ground->AddComponent<engine::BoxCollider>();
    area->SetSize({120, 1, 120});

    entity = engine::GameObject::Create("Entity");
    entity->transform()->SetPosition({0, 0.5f, 0});
    entity_box = entity->AddComponent<engine::BoxCollider>();
    boxes.push_back(entity_box->bounds());

    engine::GameObject* rig = engine::GameObject::Create("Rig");
    rig->transform()->SetPosition({0, 10, -20});
    rig->AddComponent<engine::Camera>();
    follow = rig->AddComponent<Game::Camera::CameraFollow>();
    follow->m_KeepFocus = true;
    follow->SetEntity(entity);
    auto* move = rig->AddComponent<Game::Camera::CameraMove>();
    move->SetEntity(entity);
    move->SetMoveBoxCollider(area);

    engine.input().feed().BeginTouch(0, {finger_x, 900});
    engine.Step(kDt);
    RecordCycle();
  }

  // One frame of the rig: the finger moves on, the engine steps.
  void StepFrame() {
    const bool rightwards = frame % kCycleFrames < kCycleFrames / 2;
    finger_x += rightwards ? kFingerStepPixels : -kFingerStepPixels;
    engine.input().feed().MoveTouch(0, {finger_x, 900});
    engine.Step(kDt);
    ++frame;
  }

  // Steps one cycle and rebuilds, after each frame, the view checks its placement made: candidates
  // from the base position up to the raised one, each cast until one sees the entity.
  void RecordCycle() {
    int casts = 0, disagreements = 0;
    for (int i = 0; i < kCycleFrames; ++i) {
      StepFrame();
      FrameRays record;
      record.entity_box = entity_box->bounds();
      boxes.back() = record.entity_box;
      const Vector3 target = entity->transform()->position();
      const Vector3 base = target - follow->Offset();
      const Vector3 top = base + Vector3{0, follow->distance(), 0};
      Vector3 chosen = base;
      for (float fraction : kCandidateFractions) {
        const Vector3 candidate = Vector3::Slerp(base, top, fraction);
        record.rays.emplace_back(candidate, target - candidate);
        if (benchrays::NearestBox(boxes, record.rays.back()).index == kBoxes) {
          chosen = candidate;
          break;
        }
      }
      casts += static_cast<int>(record.rays.size());
      if (!engine::ApproxEqual(chosen, follow->transform()->position(), 1e-3f)) ++disagreements;
      cycle.push_back(std::move(record));
    }
    std::fprintf(stderr, "camera_bench: %.2f view-check rays a frame; %d of %d frames placed elsewhere than the "
                         "brute-force checks choose\n",
                 static_cast<double>(casts) / kCycleFrames, disagreements, kCycleFrames);
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void CameraFrame(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) scene.StepFrame();
}

void BruteForceRays(benchmark::State& state) {
  Scene& scene = TheScene();
  std::size_t next = 0;
  for (auto _ : state) {
    const FrameRays& frame = scene.cycle[next++ % scene.cycle.size()];
    scene.boxes.back() = frame.entity_box;
    for (const engine::Ray& ray : frame.rays) benchmark::DoNotOptimize(benchrays::NearestBox(scene.boxes, ray));
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Named <implementation>/<case>; the first implementation is the subject, the other its anchor
  // (scripts/bench prints the ratio).
  benchmark::RegisterBenchmark("CameraFrame/KeepFocus1000Boxes", CameraFrame)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BruteForceRays/KeepFocus1000Boxes", BruteForceRays)->Unit(benchmark::kMicrosecond);
  TheScene();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
