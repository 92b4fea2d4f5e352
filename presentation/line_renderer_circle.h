// LineRendererCircle: an interface graphic drawing a circle, a filled pie or a ring of given
// thickness, grown counter-clockwise from its left-most point through the bottom as FillAmount
// goes from 0 to 1 (a progress indicator).
//
// Geometry: s is the smaller side of the rectangle, the outer radius R = s × pivot.x and the inner
// radius r = R - thickness, about the rectangle's local origin. ⌊FillAmount × (segments + 1)⌋ = M
// steps i = 1 … M - 1 each emit one segment of 360 / segments degrees from the previous point to
// the point at angle i: for a pie the triangle to the centre, for a ring a quad between the radii.
// Each segment carries the whole texture: (0,1), (1,1), (1,0), (0,0) on previous outer, outer,
// inner and previous inner.
#pragma once

#include <array>
#include <memory>

#include "engine/ui/maskable_graphic.h"
#include "engine/ui/vertex_helper.h"

namespace Common::Utils {

class LineRendererCircle : public engine::MaskableGraphic {
  ENGINE_COMPONENT("Common.Utils.LineRendererCircle")

 public:
  static constexpr int kMaxSegments = 360;

  float FillAmount() const { return fillAmount; }
  // Clamped to 0..1; marks the geometry for rebuilding.
  void SetFillAmount(float amount);
  const std::shared_ptr<engine::Texture>& texture() const { return m_Texture; }
  // A different texture is stored and marks geometry and material for rebuilding.
  void SetTexture(std::shared_ptr<engine::Texture> texture);
  std::shared_ptr<engine::Texture> mainTexture() const override;
  // Each setter marks the geometry for rebuilding.
  bool Fill() const { return fill; }  // pie (true) or ring (false)
  void SetFill(bool on);
  int Thickness() const { return thickness; }  // ring thickness in local units
  void SetThickness(int units);
  int Segments() const { return segments; }  // segments of a full circle
  void SetSegments(int count);               // clamped to 0..360

  // Reads "fillAmount", "fill", "thickness" and "segments" (0..360) besides the graphic's fields.
  void ReadFields(const engine::FieldReader& fields) override;

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) const override;

 private:
  std::shared_ptr<engine::Texture> m_Texture;
  float fillAmount = 0;
  bool fill = true;
  int thickness = 5;
  int segments = kMaxSegments;
  std::array<engine::Vector2, 4> uvs{engine::Vector2{0, 1}, engine::Vector2{1, 1}, engine::Vector2{1, 0},
                                     engine::Vector2{0, 0}};
};

}  // namespace Common::Utils
