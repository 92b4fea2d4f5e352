// Stencil values on the materials of masked 3D content.
#include "presentation/rect_mask_item_3d.h"

#include "engine/content/material.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/ui/widgets.h"

namespace Common::Utils {

// Writes an id and a stencil comparison into the materials of an object's image and of the
// renderers in its tree. Awake and a changed type both lead to Refresh, which hands each material
// to SetMeterailAttr. The id is a plain field, so a new one takes effect only at the next Refresh.
void RectMaskItem3D::Awake() {
  Refresh();
  isAwake_ = true;
}

void RectMaskItem3D::SetType(MaskType type) {
  if (type == m_Type) return;
  m_Type = type;
  Refresh();
}

void RectMaskItem3D::Refresh() {
  if (engine::Image* image = gameObject()->GetComponent<engine::Image>()) SetMeterailAttr(image->material());
  for (engine::Renderer* renderer : gameObject()->GetComponentsInChildren<engine::Renderer>(/*include_inactive=*/true)) {
    SetMeterailAttr(renderer->material());
  }
}

void RectMaskItem3D::SetMeterailAttr(const std::shared_ptr<engine::Material>& m) {
  if (!m) {
    engine::LogWarning(gameObject()->name() + " not instantiated");
    return;
  }
  m->SetInt("_ID", m_ID);
  m->SetInt("_MaskComp", static_cast<int>(m_Type));
}

void RectMaskItem3D::ReadFields(const engine::FieldReader& f) {
  m_ID = f.Int("id", m_ID);
  const int type = f.Int("type", static_cast<int>(m_Type));
  // Only 3 and 8 pass; another number, such as 5, leaves m_Type as it was, so the cast cannot
  // produce a value outside the enum.
  if (type == static_cast<int>(MaskType::Equal) || type == static_cast<int>(MaskType::Always)) {
    m_Type = static_cast<MaskType>(type);
  }
}

}  // namespace Common::Utils
