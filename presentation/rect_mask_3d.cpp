// The 3D rect mask's quad.
#include "presentation/rect_mask_3d.h"

#include "engine/content/material.h"
#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_corners.h"
#include "engine/ui/white_texture.h"

namespace Common::Utils {

// Keeps a child quad fitted to a rectangle mask and passes the mask's id, texture switch and
// texture on to the quad's own material. Start and both setters end in Refresh, which switches the
// shared material's keyword, makes sure a quad exists, places it and then writes the properties.
// ReadFields only stores values, which reach the material at the next Refresh. The quad follows a
// rectangle that changes size or pivot only when Refresh runs again.
void RectMask3D::SetId(int id) {
  if (id == m_ID) return;
  m_ID = id;
  Refresh();
}

void RectMask3D::SetEnableTexture(bool on) {
  if (on == m_EnableTexture) return;
  m_EnableTexture = on;
  Refresh();
}

void RectMask3D::Start() {
  engine::RectMask2D::Start();
  // The first direct child with the quad's name is adopted, so an object that already carries one
  // does not get a second.
  if (!m_Mask3D) {
    for (int i = 0; i < transform()->childCount(); ++i) {
      engine::GameObject* child = transform()->GetChild(i)->gameObject();
      if (child->name() == kQuadName) {
        m_Mask3D = child;
        break;
      }
    }
  }
  Refresh();
}

void RectMask3D::Refresh() {
  if (m_Material) {
    if (m_EnableTexture) {
      m_Material->EnableKeyword("_TextureMask");
    } else {
      m_Material->DisableKeyword("_TextureMask");
    }
  }
  EnsureQuad();
  if (!m_MaskTexture) m_MaskTexture = engine::WhiteTexture();
  PlaceQuad();
  engine::Renderer* renderer = m_Mask3D->GetComponent<engine::Renderer>();
  std::shared_ptr<engine::Material> own = renderer ? renderer->material() : nullptr;
  // An adopted child may have no renderer or no material; the quad is then placed but its
  // properties stay unset.
  if (!own) return;
  own->SetInt("_ID", m_ID);
  own->SetInt("_TextureMask", m_EnableTexture ? 1 : 0);
  own->SetTexture("_Mask", m_MaskTexture);
}

void RectMask3D::EnsureQuad() {
  if (m_Mask3D) return;
  // There is no editing tool here to hide the quad from; it is an ordinary child.
  engine::GameObject* quad = engine::GameObject::Create(kQuadName);
  quad->SetLayer(engine::Engine::Current().layers().NameToLayer("UI"));
  quad->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m_Material);
  quad->transform()->SetParent(transform(), /*world_position_stays=*/true);
  m_Mask3D = quad;
}

void RectMask3D::PlaceQuad() {
  const auto* rect = dynamic_cast<const engine::RectTransform*>(transform());
  if (!rect) return;
  viewWorldConers = engine::GetWorldCorners(*rect);
  // Measuring in local space keeps the mask's own scale out of the size, since the quad inherits
  // that scale as a child.
  const engine::Vector3 lower_left = rect->InverseTransformPoint(viewWorldConers[0]);
  const engine::Vector3 upper_right = rect->InverseTransformPoint(viewWorldConers[2]);
  rectCorners = {engine::Vector2{lower_left.x, lower_left.y}, engine::Vector2{upper_right.x, upper_right.y}};
  const engine::Vector2 size = rectCorners[1] - rectCorners[0];
  const engine::Vector2 pivot = rect->pivot();
  engine::Transform* quad = m_Mask3D->transform();
  quad->SetLocalScale({size.x, size.y, 0});
  // For size 200 by 100 and pivot (0, 1) this gives (100, -50), the rectangle's centre as seen
  // from its pivot.
  quad->SetLocalPosition({size.x * (0.5f - pivot.x), size.y * (0.5f - pivot.y), 0});
}

void RectMask3D::ReadFields(const engine::FieldReader& f) {
  engine::RectMask2D::ReadFields(f);
  m_ID = f.Int("id", m_ID);
  m_EnableTexture = f.Bool("enableTexture", m_EnableTexture);
}

}  // namespace Common::Utils
