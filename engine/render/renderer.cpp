// Renderer materials, property blocks, bounds and template fields.
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/content/content_system.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// Loads a content key for a component and hands the result to take while the component lives.
template <typename T, typename Owner, typename Take>
void LoadForComponent(Owner* owner, const std::string& key, Take take) {
  TypedOperationHandle<T> load = ContentSystem::Instance().LoadAssetAsync<T>(key);
  // Holds a Ref and not the raw owner, because the load may finish after the component is gone.
  auto deliver = [self = Ref<Owner>(owner), key, take](const TypedOperationHandle<T>& done) {
    std::shared_ptr<T> asset = done.Result();
    const std::string error = done.Error();
    // Released before the checks below, so a failed or ownerless load gives its handle back too;
    // result and error were taken out first.
    done.Release();
    if (!self) return;
    if (!asset) {
      LogError("{0} on {1}: {2} did not load: {3}", self->TypeName(), self->gameObject()->name(), key, error);
      return;
    }
    take(*self, std::move(asset));
  };
  if (load.IsDone()) {
    deliver(load);
  } else {
    load.OnCompleted(deliver);
  }
}

// The world box of the rectangle lo..hi in the object's XY plane.
Bounds WorldBoxOfLocalRect(const Transform& transform, Vector2 lo, Vector2 hi) {
  // All four corners are needed, since a rotation can make any of them the outermost. The unit
  // quad turned 45 degrees about z reaches about 0.707 from its centre in x and y.
  Bounds box(transform.TransformPoint({lo.x, lo.y, 0}), {});
  box.Encapsulate(transform.TransformPoint({hi.x, lo.y, 0}));
  box.Encapsulate(transform.TransformPoint({lo.x, hi.y, 0}));
  box.Encapsulate(transform.TransformPoint({hi.x, hi.y, 0}));
  return box;
}

}  // namespace

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  shared_materials_ = std::move(materials);
  owns_materials_ = false;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return shared_materials_.empty() ? nullptr : shared_materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (shared_materials_.empty()) shared_materials_.resize(1);
  shared_materials_.front() = std::move(material);
  owns_materials_ = false;
}

// Copies are made on the first call after shared materials were assigned. The returned list is
// itself a copy, so replacing an entry in it changes nothing here, while changing a material it
// points to does.
std::vector<std::shared_ptr<Material>> Renderer::materials() {
  if (!owns_materials_) {
    for (std::shared_ptr<Material>& slot : shared_materials_) {
      if (slot) slot = std::make_shared<Material>(*slot);
    }
    owns_materials_ = true;
  }
  return shared_materials_;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
  // Assigned materials are used as they are: the caller chose them for this renderer.
  shared_materials_ = std::move(materials);
  // Marks them as own, so materials() hands back these same objects instead of copying them.
  owns_materials_ = true;
}

// Goes through materials(), so the first call copies every filled slot, not just the first.
std::shared_ptr<Material> Renderer::material() {
  std::vector<std::shared_ptr<Material>> own = materials();
  return own.empty() ? nullptr : own.front();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  if (shared_materials_.empty()) shared_materials_.resize(1);
  shared_materials_.front() = std::move(material);
  owns_materials_ = true;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
  if (materialIndex < 0) return;
  const auto index = static_cast<std::size_t>(materialIndex);
  // Setting slot 2 on an empty list makes three blocks; the first two hold no overrides and
  // HasPropertyBlock reports them as none.
  if (property_blocks_.size() <= index) property_blocks_.resize(index + 1);
  property_blocks_[index] = block;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block, int materialIndex) const {
  block.Clear();
  if (HasPropertyBlock(materialIndex)) block = property_blocks_[static_cast<std::size_t>(materialIndex)];
}

bool Renderer::HasPropertyBlock(int materialIndex) const {
  return materialIndex >= 0 && static_cast<std::size_t>(materialIndex) < property_blocks_.size() &&
         !property_blocks_[static_cast<std::size_t>(materialIndex)].isEmpty();
}

Bounds Renderer::bounds() const { return WorldBoxOfLocalRect(*transform(), {-0.5f, -0.5f}, {0.5f, 0.5f}); }

void Renderer::ReadFields(const FieldReader& fields) {
  Component::ReadFields(fields);
  if (fields.Has("materials")) material_keys_ = fields.Strings("materials");
  // Read second, so "material" wins when a template has both.
  if (fields.Has("material")) material_keys_ = {fields.String("material")};
  // Written as a signed int in templates (-1: every layer).
  rendering_layer_mask_ =
      static_cast<std::uint32_t>(fields.Int("renderingLayerMask", static_cast<int>(rendering_layer_mask_)));
  sorting_order_ = fields.Int("sortingOrder", sorting_order_);
}

void Renderer::Awake() { LoadMaterialKeys(); }

void Renderer::LoadMaterialKeys() {
  if (material_keys_.empty()) return;
  // The keys are taken out first, so running this again loads nothing.
  std::vector<std::string> keys = std::move(material_keys_);
  material_keys_.clear();
  // The slots exist before any load starts, because a finished load fills its slot at once. Each
  // keeps its key's index, so the order holds whichever load ends first; an empty key leaves
  // nullptr.
  shared_materials_.assign(keys.size(), nullptr);
  owns_materials_ = false;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].empty()) continue;
    LoadForComponent<Material>(this, keys[i], [i](Renderer& self, std::shared_ptr<Material> loaded) {
      // A script may have replaced the list meanwhile: fill the slot only if it is still there.
      if (i >= self.shared_materials_.size() || self.shared_materials_[i]) return;
      // When materials() ran during the load, the list is marked as own, so the late material is
      // copied too.
      self.shared_materials_[i] = self.owns_materials_ ? std::make_shared<Material>(*loaded) : std::move(loaded);
    });
  }
}

Bounds SpriteRenderer::bounds() const {
  if (!sprite_) return Bounds(transform()->position(), {});
  const Rect& rect = sprite_->rect();
  const Vector2 size{rect.width / kPixelsPerUnit, rect.height / kPixelsPerUnit};
  // The pivot is a fraction of the size. A 200 by 100 pixel sprite with pivot (0.5, 0) is 2 by 1
  // units, from (-1, 0) to (1, 1).
  const Vector2 lo{-sprite_->pivot().x * size.x, -sprite_->pivot().y * size.y};
  return WorldBoxOfLocalRect(*transform(), lo, {lo.x + size.x, lo.y + size.y});
}

void SpriteRenderer::ReadFields(const FieldReader& fields) {
  Renderer::ReadFields(fields);
  sprite_key_ = fields.String("sprite", sprite_key_);
  color_ = fields.Colour("color", color_);
  flip_x_ = fields.Bool("flipX", flip_x_);
  flip_y_ = fields.Bool("flipY", flip_y_);
}

void SpriteRenderer::Awake() {
  Renderer::Awake();
  // A sprite set before Awake wins over the key, and the test on delivery does the same for one
  // set during the load.
  if (sprite_key_.empty() || sprite_) return;
  LoadForComponent<Sprite>(this, sprite_key_, [](SpriteRenderer& self, std::shared_ptr<Sprite> loaded) {
    if (!self.sprite_) self.sprite_ = std::move(loaded);
  });
}

}  // namespace engine
