// Projecting and drawing world renderers.
#include "engine/render/world_painter.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/painter.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

// A renderer's rectangle in its object's XY plane: lower-left, lower-right and upper-left corners
// in local units, with the picture's matching part.
struct LocalQuad {
  // Three corners are enough for a parallelogram: the fourth is lower-right plus upper-left minus
  // lower-left. The order carries the picture's orientation, so swapping corner coordinates
  // mirrors the picture.
  std::array<Vector3, 3> corners;
  std::shared_ptr<const Texture> texture;
  // In the texture's pixels. It stays empty for an untextured mesh quad, which is filled without
  // reading it.
  Rect source;
  Color color;
};

// A quad that passed the clip tests, with its sort keys. The distance is the projected depth of
// the quad's centre, and PaintWorld paints larger distances first.
struct ScreenQuad {
  std::array<Vector2, 3> corners;
  float distance = 0;
  int sortingOrder = 0;
  LocalQuad quad;
};

// Sizes the rectangle from the sprite's pixel rect, so the object's scale applies on top of it
// later, in Project. A renderer without a sprite gives nullopt and is skipped.
std::optional<LocalQuad> SpriteQuad(const SpriteRenderer& renderer) {
  const Sprite* sprite = renderer.sprite().get();
  if (!sprite) return std::nullopt;
  const Rect& r = sprite->rect();
  const float w = r.width / SpriteRenderer::kPixelsPerUnit, h = r.height / SpriteRenderer::kPixelsPerUnit;
  // The pivot is a fraction of the rectangle and lands on the object's origin. With w = 2 and
  // pivot.x = 0.25, left is -0.5 and right is 1.5.
  float left = -sprite->pivot().x * w, right = left + w;
  float bottom = -sprite->pivot().y * h, top = bottom + h;
  // Swapping the edges keeps the rectangle where it is and reverses the picture inside it: left
  // -0.5 and right 1.5 become 1.5 and -0.5, so the picture's left side is drawn at 1.5.
  if (renderer.flipX()) std::swap(left, right);
  if (renderer.flipY()) std::swap(bottom, top);
  LocalQuad quad{{Vector3{left, bottom, 0}, Vector3{right, bottom, 0}, Vector3{left, top, 0}}, nullptr, r,
                 renderer.color()};
  quad.texture = sprite->texture();
  return quad;
}

// "_Color" and "_MainTex" of the first material, the property block's values first; white and
// untextured where neither has them.
LocalQuad MeshQuad(const Renderer& renderer) {
  // A unit square centred on the origin, so the object's transform alone decides its size and
  // place. The renderer's actual mesh is not consulted.
  LocalQuad quad{{Vector3{-0.5f, -0.5f, 0}, Vector3{0.5f, -0.5f, 0}, Vector3{-0.5f, 0.5f, 0}}, nullptr, {},
                 Color{1, 1, 1, 1}};
  MaterialPropertyBlock block;
  renderer.GetPropertyBlock(block, 0);
  const Material* material = renderer.sharedMaterials().empty() ? nullptr : renderer.sharedMaterials()[0].get();
  if (block.HasProperty("_Color")) {
    quad.color = block.GetColor("_Color");
  } else if (material && material->HasProperty("_Color")) {
    quad.color = material->GetColor("_Color");
  }
  // A null texture in the block counts as not set and falls through to the material, whereas the
  // colour above is chosen by HasProperty.
  std::shared_ptr<Texture> texture = block.GetTexture("_MainTex");
  if (!texture && material) texture = material->GetTextureObject("_MainTex");
  if (texture) {
    quad.texture = texture;
    quad.source = Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  }
  return quad;
}

// Picks the quad by the renderer's dynamic type. Other types give nullopt and are not drawn;
// PaintWorld takes particle renderers out before it gets here.
std::optional<LocalQuad> QuadOf(const Renderer& renderer) {
  if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(&renderer)) return SpriteQuad(*sprite);
  if (dynamic_cast<const MeshRenderer*>(&renderer) || dynamic_cast<const SkinnedMeshRenderer*>(&renderer)) {
    return MeshQuad(renderer);
  }
  return std::nullopt;
}

bool Sees(const Camera& camera, const Renderer& renderer) {
  if (!renderer.isActiveAndEnabled()) return false;
  const int layer = renderer.gameObject()->layer();
  // The range test must come before the shift, because shifting a 32-bit value by a negative count
  // or by 32 or more is undefined. For layer 5 and mask 0x20 the shift leaves 1, so the layer is
  // seen.
  const bool layer_in_mask = layer >= 0 && layer < 32 && (static_cast<unsigned>(camera.cullingMask()) >> layer) & 1u;
  return layer_in_mask && (renderer.renderingLayerMask() & camera.renderingLayerMask()) != 0;
}

// World corners (lower-left, lower-right, upper-left) on the screen; nullopt when a corner is
// nearer than the near clip plane or all of them are beyond the far one.
std::optional<ScreenQuad> ProjectCorners(const Camera& camera, const std::array<Vector3, 3>& world, int sortingOrder,
                                         LocalQuad quad) {
  ScreenQuad out{{}, 0, sortingOrder, std::move(quad)};
  bool beyond_far = true;
  for (size_t i = 0; i < 3; ++i) {
    const Vector3 screen = camera.WorldToScreenPoint(world[i]);
    // One corner in front of the near plane rejects the whole quad; quads are not cut at the
    // plane.
    if (screen.z < camera.nearClipPlane()) return std::nullopt;
    // Stays true only while every corner so far is past the far plane. With a far plane of 100,
    // depths 90, 110 and 110 keep the quad, and it is drawn whole.
    beyond_far = beyond_far && screen.z > camera.farClipPlane();
    out.corners[i] = Vector2{screen.x, screen.y};
  }
  if (beyond_far) return std::nullopt;
  // The midpoint of the lower-right and upper-left corners is the parallelogram's centre. It is
  // taken in world space and then projected, so the sort key is the depth of the real centre.
  out.distance = camera.WorldToScreenPoint((world[1] + world[2]) * 0.5f).z;
  return out;
}

std::optional<ScreenQuad> Project(const Camera& camera, const Renderer& renderer, LocalQuad quad) {
  const Transform& transform = *renderer.gameObject()->transform();
  std::array<Vector3, 3> world;
  for (size_t i = 0; i < 3; ++i) world[i] = transform.TransformPoint(quad.corners[i]);
  return ProjectCorners(camera, world, renderer.sortingOrder(), std::move(quad));
}

// The live particles of the system on a particle renderer's object, as squares facing the camera,
// tinted by the renderer's material (as a mesh quad is) and textured by its "_MainTex".
void AddParticleQuads(const Camera& camera, const ParticleSystemRenderer& renderer, std::vector<ScreenQuad>& visible) {
  const ParticleSystem* system = renderer.gameObject()->GetComponent<ParticleSystem>();
  if (!system || system->particleCount() == 0) return;
  // Colour and texture are looked up once and copied for each particle; the look's own corners are
  // not used.
  const LocalQuad look = MeshQuad(renderer);
  const Transform& transform = *renderer.gameObject()->transform();
  // Building the squares from the camera's axes keeps them parallel to the picture plane however
  // the object is turned. The object's transform moves the centres but does not scale the squares.
  const Vector3 right = camera.transform()->right(), up = camera.transform()->up();
  for (const Particle& particle : system->particles()) {
    const Vector3 centre = transform.TransformPoint(particle.position);
    const Vector3 half_right = right * (particle.size / 2), half_up = up * (particle.size / 2);
    const Color tint = system->colorAt(particle);
    LocalQuad quad = look;
    quad.color = Color{look.color.r * tint.r, look.color.g * tint.g, look.color.b * tint.b, look.color.a * tint.a};
    // Half the size goes to each side of the centre: a particle of size 2 reaches from -1 to +1
    // along both axes.
    const std::array<Vector3, 3> world{centre - half_right - half_up, centre + half_right - half_up,
                                       centre - half_right + half_up};
    // Each particle is clipped and later sorted by itself, so one system can lie partly in front
    // of and partly behind another object.
    if (auto projected = ProjectCorners(camera, world, renderer.sortingOrder(), std::move(quad))) {
      visible.push_back(std::move(*projected));
    }
  }
}

}  // namespace

void PaintWorld(Painter& painter, const Camera& camera) {
  std::vector<ScreenQuad> visible;
  for (const Transform* root : Engine::Current().SceneRoots()) {
    if (!root->gameObject()->IsAlive()) continue;
    for (const Renderer* renderer : root->gameObject()->GetComponentsInChildren<Renderer>()) {
      if (!Sees(camera, *renderer)) continue;
      if (const auto* particles = dynamic_cast<const ParticleSystemRenderer*>(renderer)) {
        AddParticleQuads(camera, *particles, visible);
        continue;
      }
      std::optional<LocalQuad> quad = QuadOf(*renderer);
      if (!quad) continue;
      if (std::optional<ScreenQuad> projected = Project(camera, *renderer, *quad)) visible.push_back(*projected);
    }
  }
  // Painting far to near lets nearer quads cover farther ones without a depth buffer. The sort is
  // stable, so quads equal in both distance and sorting order keep the order in which the scene
  // walk found them.
  std::stable_sort(visible.begin(), visible.end(), [](const ScreenQuad& a, const ScreenQuad& b) {
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.sortingOrder < b.sortingOrder;
  });
  for (const ScreenQuad& q : visible) {
    if (q.quad.texture) {
      painter.DrawImage(q.quad.texture->image(), q.quad.source, q.corners, q.quad.color);
    } else {
      painter.FillParallelogram(q.corners, q.quad.color);
    }
  }
}

}  // namespace engine
