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
#include "engine/render/renderer.h"

namespace engine {
namespace {

// A renderer's rectangle in its object's XY plane: lower-left, lower-right and upper-left corners
// in local units, with the picture's matching part.
struct LocalQuad {
  std::array<Vector3, 3> corners;
  std::shared_ptr<const Texture> texture;
  Rect source;
  Color color;
};

struct ScreenQuad {
  std::array<Vector2, 3> corners;
  float distance = 0;
  int sortingOrder = 0;
  LocalQuad quad;
};

std::optional<LocalQuad> SpriteQuad(const SpriteRenderer& renderer) {
  const Sprite* sprite = renderer.sprite().get();
  if (!sprite) return std::nullopt;
  const Rect& r = sprite->rect();
  const float w = r.width / SpriteRenderer::kPixelsPerUnit, h = r.height / SpriteRenderer::kPixelsPerUnit;
  float left = -sprite->pivot().x * w, right = left + w;
  float bottom = -sprite->pivot().y * h, top = bottom + h;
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
  std::shared_ptr<Texture> texture = block.GetTexture("_MainTex");
  if (!texture && material) texture = material->GetTextureObject("_MainTex");
  if (texture) {
    quad.texture = texture;
    quad.source = Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  }
  return quad;
}

std::optional<LocalQuad> QuadOf(const Renderer& renderer) {
  if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(&renderer)) return SpriteQuad(*sprite);
  if (dynamic_cast<const MeshRenderer*>(&renderer) || dynamic_cast<const SkinnedMeshRenderer*>(&renderer)) {
    return MeshQuad(renderer);
  }
  return std::nullopt;  // particle renderers draw nothing yet
}

bool Sees(const Camera& camera, const Renderer& renderer) {
  if (!renderer.isActiveAndEnabled()) return false;
  const int layer = renderer.gameObject()->layer();
  const bool layer_in_mask = layer >= 0 && layer < 32 && (static_cast<unsigned>(camera.cullingMask()) >> layer) & 1u;
  return layer_in_mask && (renderer.renderingLayerMask() & camera.renderingLayerMask()) != 0;
}

std::optional<ScreenQuad> Project(const Camera& camera, const Renderer& renderer, LocalQuad quad) {
  const Transform& transform = *renderer.gameObject()->transform();
  ScreenQuad out{{}, 0, renderer.sortingOrder(), quad};
  bool beyond_far = true;
  for (size_t i = 0; i < 3; ++i) {
    const Vector3 screen = camera.WorldToScreenPoint(transform.TransformPoint(quad.corners[i]));
    if (screen.z < camera.nearClipPlane()) return std::nullopt;
    beyond_far = beyond_far && screen.z > camera.farClipPlane();
    out.corners[i] = Vector2{screen.x, screen.y};
  }
  if (beyond_far) return std::nullopt;
  const Vector3 centre_local = (quad.corners[1] + quad.corners[2]) * 0.5f;
  out.distance = camera.WorldToScreenPoint(transform.TransformPoint(centre_local)).z;
  return out;
}

}  // namespace

void PaintWorld(Painter& painter, const Camera& camera) {
  std::vector<ScreenQuad> visible;
  for (const Transform* root : Engine::Current().SceneRoots()) {
    if (!root->gameObject()->IsAlive()) continue;
    for (const Renderer* renderer : root->gameObject()->GetComponentsInChildren<Renderer>()) {
      if (!Sees(camera, *renderer)) continue;
      std::optional<LocalQuad> quad = QuadOf(*renderer);
      if (!quad) continue;
      if (std::optional<ScreenQuad> projected = Project(camera, *renderer, *quad)) visible.push_back(*projected);
    }
  }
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
