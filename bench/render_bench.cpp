// The camera renderer against the floor of any software renderer: a 1080 × 1920 capture of the sample
// game's launcher interface (its canvas and the download progress view: a full-screen panel, a
// Chinese title, hint and tip texts, a progress bar and a button) over a world quad, against a memset
// of the same number of pixels and one copy of them into a picture, in the same run. The capture is the
// subject, registered first. "captures_per_second" is each side's rate.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/content/material.h"
#include "engine/content/object_template.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/whole_file.h"
#include "engine/render/camera_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/widgets.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
const std::filesystem::path kDemoResources = DEMO_RESOURCES_DIR;

engine::GameObject* InstantiateFile(const std::filesystem::path& path, engine::Transform* parent) {
  auto text = engine::ReadWholeText(path);
  if (!text) return nullptr;
  auto parsed = engine::ObjectTemplate::Parse(*text);
  return parsed ? (*parsed)->Instantiate(parent) : nullptr;
}

struct LauncherScene {
  LauncherScene() {
    engine::RegisterEngineComponents();
    engine.screen().SetSize(kWidth, kHeight);
    camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    engine::GameObject* quad = engine::GameObject::Create("Quad");
    quad->transform()->SetPosition({0, 0, 5});
    auto material = std::make_shared<engine::Material>("Unlit/Color");
    material->SetColor("_Color", {0.3f, 0.5f, 0.3f, 1});
    quad->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    engine::GameObject* canvas = InstantiateFile(kDemoResources / "Templates/UICanvas.template.json", nullptr);
    view = canvas ? InstantiateFile(kDemoResources / "Splash/SplashLoading.template.json", canvas->transform()) : nullptr;
    if (view) {
      // The progress view as the download shows it: a hint, a tip and the bar a third along.
      if (auto* hint = view->transform()->Find("TxtHint")) {
        hint->gameObject()->GetComponent<engine::Text>()->SetText("正在下载资源 <color=#FFD040>12.5 MB</color> / 40 MB");
      }
      if (auto* bar = view->transform()->Find("SplashBar")) {
        bar->gameObject()->GetComponent<engine::Slider>()->SetValue(0.33f);
      }
    }
  }
  engine::Engine engine;
  engine::Camera* camera = nullptr;
  engine::GameObject* view = nullptr;
};

void CaptureLauncherView(benchmark::State& state) {
  LauncherScene scene;
  if (!scene.view) {
    state.SkipWithError("the demo's launcher templates did not load");
    return;
  }
  for (auto _ : state) {
    engine::RgbaImage picture = engine::RenderCamera(*scene.camera, kWidth, kHeight);
    benchmark::DoNotOptimize(picture.pixels.data());
  }
  state.counters["captures_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The floor: clear a frame of the same size and copy it into a picture of its own.
void MemsetAndBlit(benchmark::State& state) {
  std::vector<std::uint8_t> frame(static_cast<size_t>(kWidth) * kHeight * 4);
  for (auto _ : state) {
    std::memset(frame.data(), 0x40, frame.size());
    engine::RgbaImage picture{kWidth, kHeight, std::vector<std::uint8_t>(frame.size())};
    std::memcpy(picture.pixels.data(), frame.data(), frame.size());
    benchmark::DoNotOptimize(picture.pixels.data());
  }
  state.counters["captures_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Named <implementation>/<case>; the first is the subject, the other its anchor.
  benchmark::RegisterBenchmark("CameraRenderer/Capture1080x1920Launcher", CaptureLauncherView)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("MemsetAndBlit/Capture1080x1920Launcher", MemsetAndBlit)->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
