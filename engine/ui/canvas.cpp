// Canvas sizing from the screen and the scaler.
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/field_reader.h"

namespace engine {

float CanvasScaler::scaleFactor() const {
  const Screen& screen = Engine::Current().screen();
  if (reference_resolution_.x <= 0 || reference_resolution_.y <= 0 || screen.width <= 0 || screen.height <= 0) {
    return 1;
  }
  double log_w = std::log2(screen.width / static_cast<double>(reference_resolution_.x));
  double log_h = std::log2(screen.height / static_cast<double>(reference_resolution_.y));
  return static_cast<float>(std::pow(2.0, log_w + (log_h - log_w) * match_));
}

void CanvasScaler::ReadFields(const FieldReader& f) {
  reference_resolution_ = f.Vec2("referenceResolution", reference_resolution_);
  match_ = f.Float("matchWidthOrHeight", match_);
}

float Canvas::scaleFactor() const {
  auto* scaler = gameObject()->GetComponent<CanvasScaler>();
  return scaler ? scaler->scaleFactor() : 1;
}

Vector2 Canvas::RootRectSize() const {
  const Screen& screen = Engine::Current().screen();
  const float factor = scaleFactor();
  return {screen.width / factor, screen.height / factor};
}

void Canvas::ReadFields(const FieldReader& f) { sorting_order_ = f.Int("sortingOrder", sorting_order_); }

}  // namespace engine
