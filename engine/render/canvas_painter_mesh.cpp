// Drawing interface meshes.
#include "engine/render/canvas_painter_mesh.h"

#include <array>
#include <cmath>
#include <optional>

#include "engine/content/texture.h"
#include "engine/render/graphics_library.h"
#include "engine/render/painter.h"
#include "engine/ui/maskable_graphic.h"
#include "engine/ui/screen_rect.h"
#include "engine/ui/white_texture.h"

namespace engine {
namespace {

using Triangle = std::array<Vector2, 3>;  // screen points

// Adds to the current path instead of starting a new one, so triangles pile up into one shape
// until a fill or clip uses them.
void AddTrianglePath(cairo_t* cr, const Painter& painter, const Triangle& screen) {
  const Vector2 a = painter.ToDevice(screen[0]), b = painter.ToDevice(screen[1]), c = painter.ToDevice(screen[2]);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_line_to(cr, c.x, c.y);
  cairo_close_path(cr);
}

// cairo_fill also clears the path, so the next triangle added begins a fresh shape.
void FillPath(cairo_t* cr, Color color) {
  cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
  cairo_fill(cr);
}

// Where texture coordinates (0,0), (1,0) and (0,1) land on the screen under the affine map that
// takes each vertex's coordinates to its point; none when the coordinates are collinear.
std::optional<std::array<Vector2, 3>> TextureCorners(const Triangle& screen, const std::array<Vector2, 3>& uv) {
  // With coordinates (0.5,0.5), (1,0.5), (0.5,1) at points (10,10), (60,10), (10,60), det is 0.25,
  // per_u is (100,0) and per_v is (0,100). The origin is then (-40,-40), and the corners are
  // (-40,-40), (60,-40) and (-40,60).
  const Vector2 d1 = uv[1] - uv[0], d2 = uv[2] - uv[0];
  const float det = d1.x * d2.y - d2.x * d1.y;
  // det is twice the signed area of the triangle in texture space. Near zero the divisions below
  // would blow up; a negative value is fine and means the texture appears mirrored.
  if (std::fabs(det) < 1e-9f) return std::nullopt;
  const Vector2 e1 = screen[1] - screen[0], e2 = screen[2] - screen[0];
  // Screen offset per unit of u and of v: [e1 e2] times the inverse of [d1 d2].
  const Vector2 per_u = (e1 * d2.y - e2 * d1.y) / det;
  const Vector2 per_v = (e2 * d1.x - e1 * d2.x) / det;
  const Vector2 origin = screen[0] - per_u * uv[0].x - per_v * uv[0].y;
  return std::array<Vector2, 3>{origin, origin + per_u, origin + per_v};
}

void DrawTexturedTriangle(Painter& painter, const Texture& texture, const Triangle& screen,
                          const std::array<Vector2, 3>& uv, Color tint) {
  cairo_t* cr = painter.context();
  const auto corners = TextureCorners(screen, uv);
  if (!corners) {  // the triangle shows one texel line: its tint is the best guess
    AddTrianglePath(cr, painter, screen);
    FillPath(cr, tint);
    return;
  }
  // The whole texture is drawn, and the clip keeps only this triangle's part of it. Without the
  // save and restore, the next triangle would be clipped to this one as well.
  cairo_save(cr);
  AddTrianglePath(cr, painter, screen);
  cairo_clip(cr);
  const Rect whole{0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())};
  painter.DrawImage(texture.image(), whole, *corners, tint);
  cairo_restore(cr);
}

}  // namespace

bool PaintGraphicMesh(Painter& painter, const Component& component, const ScreenSpace& space) {
  const auto* graphic = dynamic_cast<const MaskableGraphic*>(&component);
  if (!graphic) return false;
  if (!graphic->enabled()) return true;
  const UIMesh& mesh = graphic->mesh();
  const std::shared_ptr<Texture> texture = graphic->mainTexture();
  // A texture without pixels has nothing to sample, so its mesh is filled with vertex colours. The
  // choice holds for the whole mesh, so plain and textured triangles never mix in the loop.
  const bool plain = !texture || texture == WhiteTexture() || texture->width() == 0 || texture->height() == 0;
  cairo_t* cr = painter.context();
  bool path_open = false;
  Color path_color;
  // Stops before an incomplete last triangle: seven indices draw two triangles, and fewer than
  // three draw nothing.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const UIVertex* v[3] = {&mesh.vertices[mesh.indices[i]], &mesh.vertices[mesh.indices[i + 1]],
                            &mesh.vertices[mesh.indices[i + 2]]};
    Triangle screen;
    for (int k = 0; k < 3; ++k) screen[k] = space.ToScreen(Vector2{v[k]->position.x, v[k]->position.y});
    const Color color = v[0]->color;
    if (!plain) {
      DrawTexturedTriangle(painter, *texture, screen, {v[0]->uv0, v[1]->uv0, v[2]->uv0}, color);
      continue;
    }
    // The finished run must be filled before this triangle joins the path, or the triangle would
    // take the old colour. For red, red, blue, the reds are filled together here at the third
    // triangle, and the blue one after the loop.
    if (path_open && !(color == path_color)) FillPath(cr, path_color);
    path_open = true;
    path_color = color;
    AddTrianglePath(cr, painter, screen);
  }
  if (path_open) FillPath(cr, path_color);
  return true;
}

}  // namespace engine
