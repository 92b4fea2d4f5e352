// Renderers: the components that put an object into the world's picture through materials.
//
// A renderer holds shared materials (content objects other renderers may hold too) and, once a
// script asks for materials(), copies of its own in their place, so changing those touches this
// renderer only. Per-material property blocks override single properties without a copy.
// A camera draws a renderer when the renderer is enabled and active and its renderingLayerMask
// shares a bit with the camera's renderingLayerMask and its object's layer is in the camera's
// cullingMask.
//
// Template fields (all optional): "materials" (a list of material content keys), "material" (one
// key), "renderingLayerMask", "sortingOrder"; SpriteRenderer adds "sprite" (a key), "color",
// "flipX", "flipY". Keys load through the content system when the renderer awakes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/material.h"
#include "engine/content/texture.h"
#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/vector.h"
#include "engine/render/material_property_block.h"

namespace engine {

class Renderer : public Component {
 public:
  static constexpr const char* kTypeName = "Renderer";
  const char* TypeName() const override { return kTypeName; }

  // enabled() / SetEnabled are Component's: a disabled renderer is not drawn.

  // The materials as assigned (empty slots are nullptr). Assigning drops the own copies.
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return shared_materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  std::shared_ptr<Material> sharedMaterial() const;  // the first, or nullptr
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own copies of its materials, made on first use (an empty slot stays empty);
  // from then on they are what sharedMaterials() holds and what is drawn.
  std::vector<std::shared_ptr<Material>> materials();
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
  std::shared_ptr<Material> material();  // materials()'s first, or nullptr
  void SetMaterial(std::shared_ptr<Material> material);

  // Which rendering layers the renderer is on, one bit each; 1 (layer 0 only) unless set.
  std::uint32_t renderingLayerMask() const { return rendering_layer_mask_; }
  void SetRenderingLayerMask(std::uint32_t mask) { rendering_layer_mask_ = mask; }

  // Overrides for material slot materialIndex; an empty block removes them. Get copies them into
  // block (empty when there are none). An index below 0 is ignored on set, read as empty on get.
  void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex = 0);
  void GetPropertyBlock(MaterialPropertyBlock& block, int materialIndex = 0) const;
  bool HasPropertyBlock(int materialIndex = 0) const;

  // Drawing order among renderers; higher draws later (on top).
  int sortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }

  // The world box the renderer covers: its unit quad in the object's XY plane, transformed.
  virtual Bounds bounds() const;

  void ReadFields(const FieldReader& fields) override;

 protected:
  Renderer() = default;
  void Awake() override;

 private:
  void LoadMaterialKeys();

  std::vector<std::shared_ptr<Material>> shared_materials_;
  bool owns_materials_ = false;  // shared_materials_ are this renderer's copies
  std::vector<MaterialPropertyBlock> property_blocks_;
  std::uint32_t rendering_layer_mask_ = 1;
  int sorting_order_ = 0;
  std::vector<std::string> material_keys_;  // from the template, loaded on Awake
};

// A unit quad (-0.5..0.5 in x and y) in its object's XY plane, scaled by the transform, coloured by
// "_Color" and textured by "_MainTex" of its first material, property block first.
class MeshRenderer : public Renderer {
  ENGINE_COMPONENT("MeshRenderer")
};

// Stands in for deformed meshes: materials, mask and enabled flag; drawn like a MeshRenderer.
class SkinnedMeshRenderer : public Renderer {
  ENGINE_COMPONENT("SkinnedMeshRenderer")
};

// The renderer of a particle system: materials, mask and enabled flag; draws the live particles of
// the ParticleSystem on its object (engine/render/world_painter.h).
class ParticleSystemRenderer : public Renderer {
  ENGINE_COMPONENT("ParticleSystemRenderer")
};

// A sprite in its object's XY plane, one world unit per 100 sprite pixels, placed by its pivot,
// tinted by color and mirrored by flipX / flipY.
class SpriteRenderer : public Renderer {
  ENGINE_COMPONENT("SpriteRenderer")

 public:
  static constexpr float kPixelsPerUnit = 100;

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool flipX() const { return flip_x_; }
  void SetFlipX(bool flip) { flip_x_ = flip; }
  bool flipY() const { return flip_y_; }
  void SetFlipY(bool flip) { flip_y_ = flip; }

  // The sprite's rectangle in the world (an empty box at the object's position without a sprite).
  Bounds bounds() const override;

  void ReadFields(const FieldReader& fields) override;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<Sprite> sprite_;
  Color color_{1, 1, 1, 1};
  bool flip_x_ = false;
  bool flip_y_ = false;
  std::string sprite_key_;
};

}  // namespace engine
