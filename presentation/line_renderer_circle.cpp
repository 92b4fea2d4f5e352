// The circle's mesh.
#include "presentation/line_renderer_circle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/field_reader.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/white_texture.h"

namespace Common::Utils {

// NaN and the infinities become 0, since clamp alone would let NaN through to the conversion to
// int.
void LineRendererCircle::SetFillAmount(float amount) {
  // Outside 0..1 the step count would grow without bound (or turn negative).
  fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
  SetVerticesDirty();
}

void LineRendererCircle::SetFill(bool on) {
  fill = on;
  SetVerticesDirty();
}

void LineRendererCircle::SetThickness(int units) {
  thickness = units;
  SetVerticesDirty();
}

void LineRendererCircle::SetSegments(int count) {
  segments = std::clamp(count, 0, kMaxSegments);
  SetVerticesDirty();
}

void LineRendererCircle::SetTexture(std::shared_ptr<engine::Texture> texture) {
  if (texture == m_Texture) return;
  m_Texture = std::move(texture);
  SetAllDirty();
}

std::shared_ptr<engine::Texture> LineRendererCircle::mainTexture() const {
  return m_Texture ? m_Texture : engine::WhiteTexture();
}

void LineRendererCircle::OnPopulateMesh(engine::VertexHelper& vh) const {
  const engine::RectTransform* rect_transform = rectTransform();
  if (!rect_transform) return;
  const engine::Rect r = rect_transform->rect();
  // For a 100 × 120 rectangle with pivot.x 0.5 and thickness 5, the outer radius is 50 and the
  // inner 45.
  const float outer_radius = std::min(r.width, r.height) * rect_transform->pivot().x;
  const float inner_radius = outer_radius - static_cast<float>(thickness);
  engine::Vector2 prev_outer{-outer_radius, 0}, prev_inner{-inner_radius, 0};
  const engine::Color tint = color();
  // The loop starts at 1, so the extra 1 here lets a full circle close: fill 1 with 360 segments
  // gives 361 steps and i runs 1 to 360. Fill 0.5 gives ⌊180.5⌋ = 180 steps, so 179 segments are
  // drawn.
  const int steps = static_cast<int>(std::floor(fillAmount * static_cast<float>(segments + 1)));
  // With segments 0, steps is at most 1, so the loop body does not run and this quotient goes
  // unused.
  const double degrees_per_segment = 360.0 / segments;
  for (int i = 1; i < steps; ++i) {
    // Taken from i rather than summed up, so rounding errors do not pile up along the circle. With
    // 4 segments, i = 1 is 90 degrees and lands on the bottom point.
    const double theta = degrees_per_segment * i * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(theta)), s = static_cast<float>(std::sin(theta));
    const engine::Vector2 outer{-outer_radius * c, -outer_radius * s};
    const engine::Vector2 inner = fill ? engine::Vector2{0, 0} : engine::Vector2{-inner_radius * c, -inner_radius * s};
    // Index of this segment's first vertex. Neighbours share no vertices, because the same point
    // needs different texture coordinates in each.
    const int n = vh.currentVertCount();
    vh.AddVert({prev_outer.x, prev_outer.y, 0}, tint, uvs[0]);
    vh.AddVert({outer.x, outer.y, 0}, tint, uvs[1]);
    vh.AddVert({inner.x, inner.y, 0}, tint, uvs[2]);
    vh.AddTriangle(n, n + 2, n + 1);
    if (!fill) {
      vh.AddVert({prev_inner.x, prev_inner.y, 0}, tint, uvs[3]);
      // Second half of the ring's quad, wound the same way as the first triangle.
      vh.AddTriangle(n, n + 3, n + 2);
    }
    prev_outer = outer;
    prev_inner = inner;
  }
}

void LineRendererCircle::ReadFields(const engine::FieldReader& f) {
  engine::MaskableGraphic::ReadFields(f);
  // Goes through the setters so template values get the same clamping as values set from code; an
  // absent field keeps its present value.
  SetFillAmount(f.Float("fillAmount", fillAmount));
  SetFill(f.Bool("fill", fill));
  SetThickness(f.Int("thickness", thickness));
  SetSegments(f.Int("segments", segments));
}

}  // namespace Common::Utils
