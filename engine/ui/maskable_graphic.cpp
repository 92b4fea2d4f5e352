// Mesh building of maskable graphics.
#include "engine/ui/maskable_graphic.h"

#include "engine/core/field_reader.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/white_texture.h"

namespace engine {

void MaskableGraphic::SetColor(Color color) {
  if (color == color_) return;
  color_ = color;
  SetVerticesDirty();  // the colour is carried by the vertices
}

std::shared_ptr<Texture> MaskableGraphic::mainTexture() const { return WhiteTexture(); }

const RectTransform* MaskableGraphic::rectTransform() const {
  return dynamic_cast<const RectTransform*>(transform());
}

Rect MaskableGraphic::rect() const {
  const RectTransform* rect_transform = rectTransform();
  return rect_transform ? rect_transform->rect() : Rect{};
}

const UIMesh& MaskableGraphic::mesh() const {
  const Rect now = rect();
  // The rectangle is compared on each call, so a resize needs no SetVerticesDirty.
  if (vertices_dirty_ || now != built_for_) {
    VertexHelper vh;
    OnPopulateMesh(vh);
    mesh_ = vh.TakeMesh();
    built_for_ = now;
    // Cleared after OnPopulateMesh, so a mark set during the build is lost; overrides must not
    // count on one.
    vertices_dirty_ = false;
  }
  return mesh_;
}

void MaskableGraphic::OnPopulateMesh(VertexHelper& vh) const {
  const Rect r = rect();
  vh.AddVert({r.x, r.y, 0}, color_, {0, 0});
  vh.AddVert({r.x, r.yMax(), 0}, color_, {0, 1});
  vh.AddVert({r.xMax(), r.yMax(), 0}, color_, {1, 1});
  vh.AddVert({r.xMax(), r.y, 0}, color_, {1, 0});
  // The vertices run lower-left, upper-left, upper-right, lower-right; the two triangles share the
  // diagonal from 0 to 2.
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

void MaskableGraphic::ReadFields(const FieldReader& f) {
  Graphic::ReadFields(f);
  color_ = f.Colour("color", color_);
  // color_ was assigned directly, past SetColor and its mark, so the mesh is marked here.
  SetVerticesDirty();
}

}  // namespace engine
