// Canvas3D: keeps its panels in drawing order by distance to the main camera.
#include "presentation/canvas_3d.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/core/transform.h"

namespace Game::UI {

// Keeps a canvas's child objects in sibling order by their distance from the main camera.
// RefreshPosition takes a snapshot of the children into panels_; UpdateSibling measures and sorts
// that snapshot, then writes the order back as sibling indices. A child added after the last
// snapshot gets no index from UpdateSibling until RefreshPosition runs again.
void Canvas3D::RefreshPosition() {
  panels_.clear();
  engine::Transform& canvas = *transform();
  for (int i = 0; i < canvas.childCount(); ++i) {
    engine::Transform* child = canvas.GetChild(i);
    panels_.push_back(Panel{child, child->localPosition(), 0, i});
  }
}

void Canvas3D::UpdateSibling() {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return;
  const engine::Vector3 eye = camera->transform()->position();
  const engine::Transform& canvas = *transform();
  for (Panel& panel : panels_) {
    const engine::Vector3 away = canvas.TransformPoint(panel.localPosition) - eye;
    panel.squaredDistance = engine::Vector3::Dot(away, away);
  }
  std::sort(panels_.begin(), panels_.end(), [](const Panel& a, const Panel& b) {
    // Squared distances 4, 9, 9 gathered as 0, 1, 2 end up as 1, 2, 0. std::sort is not stable, so
    // without the tie rule equal panels could swap places between calls.
    if (a.squaredDistance != b.squaredDistance) return a.squaredDistance > b.squaredDistance;
    return a.gathered < b.gathered;
  });
  int index = 0;
  for (const Panel& panel : panels_) {
    engine::Transform* child = panel.transform.get();
    if (child == nullptr || child->parent() != &canvas) continue;  // destroyed or moved away since
    // index advances only for panels that are still children here, so skipped ones leave no gap in
    // the numbering.
    child->SetSiblingIndex(index++);
  }
}

}  // namespace Game::UI
