// RectMask3D: an interface rectangle mask (it still clips its 2D children) that also keeps an
// invisible quad, "Mask3D", exactly over its rectangle, drawn with a stencil-writing material and
// an id. 3D content under it matches the id through RectMaskItem3D; the stencil shaders are content.
//
// Refresh: the material's "_TextureMask" keyword follows EnableTexture; the quad is made once
// (a unit quad on the "UI" layer, parented keeping its world placement) unless one was adopted at
// start; the quad is scaled to the rectangle measured in the mask's own space between its world
// corners 0 and 2, and moved by size × (0.5 - pivot) so it covers the rectangle whatever the
// pivot; its renderer's own material gets "_ID", "_TextureMask" (1 or 0) and "_Mask" (the mask
// texture, the white texture when none is set).
#pragma once

#include <array>
#include <memory>

#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "engine/ui/mask.h"

namespace engine {
class GameObject;
class Material;
class Texture;
}  // namespace engine

namespace Common::Utils {

class RectMask3D : public engine::RectMask2D {
  ENGINE_COMPONENT("Common.Utils.RectMask3D")

 public:
  static constexpr const char* kQuadName = "Mask3D";

  engine::Ref<engine::GameObject> m_Mask3D;
  std::shared_ptr<engine::Material> m_Material;
  std::shared_ptr<engine::Texture> m_MaskTexture;
  std::array<engine::Vector3, 4> viewWorldConers{};
  std::array<engine::Vector2, 2> rectCorners{};

  int id() const { return m_ID; }
  // A different value is stored and refreshes.
  void SetId(int id);
  bool EnableTexture() const { return m_EnableTexture; }
  void SetEnableTexture(bool on);
  void Refresh();

  // Reads "id" and "enableTexture".
  void ReadFields(const engine::FieldReader& fields) override;

 protected:
  void Start() override;

 private:
  void EnsureQuad();
  void PlaceQuad();

  int m_ID = 1;
  bool m_EnableTexture = false;
};

}  // namespace Common::Utils
