// 10 000 position tweens advanced a frame at a time: the tween system's step 6 against a plain loop
// doing the same arithmetic (the default ease, then a lerp of each Vector3), once into an array and
// once into the same transforms. The tweens run for far longer than the benchmark, so every frame
// moves all of them. Heap allocations during the tween frames are counted and printed: the step is
// meant to make none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweeners.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// Tweens and transforms are over-aligned, so their allocations come here.
void* operator new(std::size_t size, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  const auto alignment = static_cast<std::size_t>(align);
  const std::size_t rounded = (size ? size : 1) + alignment - 1;  // aligned_alloc wants a multiple
  if (void* p = std::aligned_alloc(alignment, rounded / alignment * alignment)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr int kTweens = 10000;
constexpr float kDt = 1.0f / 60;
constexpr float kDuration = 1e5f;

struct Scene {
  engine::Engine engine;
  std::vector<engine::Transform*> transforms;
  std::vector<engine::Vector3> starts, ends, positions;
  std::vector<float> elapsed;

  Scene() {
    for (int i = 0; i < kTweens; ++i) {
      engine::Transform* t = engine::GameObject::Create("Mover")->transform();
      const engine::Vector3 start{static_cast<float>(i), 0, 0}, end{0, static_cast<float>(i), 1};
      t->SetPosition(start);
      engine::tween::Move(*t, end, kDuration);
      transforms.push_back(t);
      starts.push_back(start);
      ends.push_back(end);
    }
    positions = starts;
    elapsed.assign(kTweens, 0);
    engine.Step(kDt);  // the tweens first move in the frame after the one they were made in
  }

  // What a frame does before step 6 that the tween system reads: the frame number and its delta.
  void NextFrame() {
    engine::FrameTime& time = engine.time();
    ++time.frameCount;
    time.deltaTime = time.unscaledDeltaTime = kDt;
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// The default ease (out-quad) of the elapsed share, then the lerp the tweeners do.
engine::Vector3 EasedLerp(const Scene& s, int i, float elapsed) {
  const float t = elapsed >= kDuration ? 1 : elapsed / kDuration;
  const float e = t * (2 - t);
  return s.starts[i] * (1 - e) + s.ends[i] * e;
}

void AdvanceTweens(benchmark::State& state) {
  Scene& scene = TheScene();
  engine::TweenSystem& system = engine::TweenSystem::Current();
  const long before = allocations.load();
  long frames = 0;
  for (auto _ : state) {
    scene.NextFrame();
    system.Advance();
    ++frames;
  }
  std::fprintf(stderr, "tween_bench: %ld heap allocations in %ld tween frames; %zu tweens live\n",
               allocations.load() - before, frames, system.ActiveCount());
  benchmark::DoNotOptimize(scene.transforms[kTweens - 1]->position());
}

void PlainLoopIntoArray(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      scene.elapsed[i] += kDt;
      scene.positions[i] = EasedLerp(scene, i, scene.elapsed[i]);
    }
    benchmark::DoNotOptimize(scene.positions.data());
    benchmark::ClobberMemory();
  }
}

void PlainLoopIntoTransforms(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      scene.elapsed[i] += kDt;
      scene.transforms[i]->SetPosition(EasedLerp(scene, i, scene.elapsed[i]));
    }
    benchmark::ClobberMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Named <implementation>/<case>; the first is the subject, the others its anchors.
  benchmark::RegisterBenchmark("TweenSystem/Advance10000Moves", AdvanceTweens)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("PlainLoop/Advance10000Moves", PlainLoopIntoArray)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("PlainLoopOnTransforms/Advance10000Moves", PlainLoopIntoTransforms)
      ->Unit(benchmark::kMicrosecond);
  TheScene();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
