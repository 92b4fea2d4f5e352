// A scratch stroke of 100 moves over a 1024 × 1024 card: ColorEraser's move steps (curve, stamps,
// mask writes, hand-over to the material, completion checks) against a plain loop erasing the same
// brush squares in a bare RGBA buffer. Covering the mask again between strokes is left out of both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/texture.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/render/canvas_painter_sprites.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "presentation/color_eraser.h"
#include "presentation/scratch_mask.h"

namespace {

constexpr int kSide = 1024;
constexpr int kBrush = 40;
constexpr int kMoves = 100;

// The stroke's pointer positions in screen pixels: a wave across the card, 10 pixels a move.
std::vector<engine::Vector2> StrokePoints() {
  std::vector<engine::Vector2> points;
  for (int i = 0; i < kMoves; ++i) {
    const float x = 12 + 10.0f * i;
    points.push_back({x, kSide / 2.0f + 300 * std::sin(x / 90)});
  }
  return points;
}

struct Card {
  engine::Engine engine;
  Common::Utils::ColorEraser* eraser = nullptr;

  Card() {
    engine.screen().SetSize(kSide, kSide);
    engine::GameObject* ui = engine::GameObject::Create("Ui", /*rect=*/true);
    ui->AddComponent<engine::Canvas>();
    engine::GameObject* card = engine::GameObject::Create("Card", /*rect=*/true);
    card->transform()->SetParent(ui->transform(), false);
    static_cast<engine::RectTransform*>(card->transform())->SetSizeDelta({kSide, kSide});
    engine::InterfaceSprites::Current().Set(
        "card", engine::Sprite::WholeTexture(std::make_shared<engine::Texture>(kSide, kSide)));
    card->AddComponent<engine::Image>()->SetSprite("card");
    eraser = card->AddComponent<Common::Utils::ColorEraser>();
    eraser->brushScale = kBrush;
    engine.Step(1.0f / 60);  // starts the eraser
  }
};

void ColorEraserStroke(benchmark::State& state) {
  Card card;
  const std::vector<engine::Vector2> points = StrokePoints();
  for (auto _ : state) {
    state.PauseTiming();
    card.eraser->Reset();
    state.ResumeTiming();
    card.eraser->BeginStroke(points[0]);
    for (const engine::Vector2& p : points) card.eraser->MoveTo(p);
    card.eraser->EndStroke();
    benchmark::DoNotOptimize(card.eraser->eraseLength());
  }
  state.counters["erased_pixels"] = card.eraser->eraseLength();
}

// The same squares as the eraser stamps: the move step's curve points, each the centre of a brush
// square (the card covers the screen, so a screen point is its mask pixel).
std::vector<engine::Vector2> SquareCorners() {
  std::vector<engine::Vector2> corners;
  const auto add = [&corners](engine::Vector2 p) { corners.push_back({p.x - kBrush / 2, p.y - kBrush / 2}); };
  const std::vector<engine::Vector2> points = StrokePoints();
  engine::Vector2 penult = points[0], last = points[0];
  add(points[0]);
  for (size_t i = 1; i < points.size(); ++i) {
    const float d = engine::Vector2::Distance(points[i], last);
    const std::vector<engine::Vector2> curve =
        Common::Utils::StrokeCurve(penult, last, points[i], static_cast<int>(std::floor(2 * d / kBrush)) + 1);
    for (const engine::Vector2& q : curve) add(q);
    last = points[i];
    penult = curve[curve.size() - 2];
  }
  return corners;
}

void PlainLoopStroke(benchmark::State& state) {
  std::vector<std::uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4, 255);
  const std::vector<engine::Vector2> corners = SquareCorners();
  long erased = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    erased = 0;
    state.ResumeTiming();
    for (const engine::Vector2& corner : corners) {
      const int x0 = std::max(0, static_cast<int>(corner.x)), x1 = std::min(kSide, static_cast<int>(corner.x) + kBrush);
      const int y0 = std::max(0, static_cast<int>(corner.y)), y1 = std::min(kSide, static_cast<int>(corner.y) + kBrush);
      for (int y = y0; y < y1; ++y) {
        std::uint8_t* alpha = pixels.data() + (static_cast<size_t>(kSide - 1 - y) * kSide + x0) * 4 + 3;
        for (int x = x0; x < x1; ++x, alpha += 4) {
          if (*alpha == 0) continue;
          *alpha = 0;
          ++erased;
        }
      }
    }
    benchmark::DoNotOptimize(erased);
  }
  state.counters["erased_pixels"] = static_cast<double>(erased);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Named <implementation>/<case>; the first is the subject, the other its anchor.
  benchmark::RegisterBenchmark("ColorEraser/Scratch1024x1024", ColorEraserStroke)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("PlainLoop/Scratch1024x1024", PlainLoopStroke)->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
