// Rectangle transforms: the rectangle from anchors, pivot and the parent's rectangle.
#include "engine/core/rect_transform.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"

namespace engine {

// The parent's size() calls rect() in turn, so each call climbs to the topmost rectangle; nothing
// is cached. The anchored position plays no part.
Rect RectTransform::rect() const {
  Vector2 size = size_delta_;
  auto* parent_rect = dynamic_cast<RectTransform*>(parent());
  if (parent_rect) {
    Vector2 p = parent_rect->size();
    // With a parent 200 wide, anchors 0.25 to 0.75 and a sizeDelta of 10, the width is 200 * 0.5 +
    // 10 = 110; a pivot of 0.5 then puts x at -55.
    size = {p.x * (anchor_max_.x - anchor_min_.x) + size_delta_.x, p.y * (anchor_max_.y - anchor_min_.y) + size_delta_.y};
  } else {
    for (Component* c : gameObject()->GetAllComponents()) {
      if (auto* root = dynamic_cast<RectRoot*>(c)) {
        // The first RectRoot found sets the size, and sizeDelta is then ignored.
        size = root->RootRectSize();
        break;
      }
    }
  }
  return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::ReadFields(const FieldReader& f) {
  anchor_min_ = f.Vec2("anchorMin", anchor_min_);
  anchor_max_ = f.Vec2("anchorMax", anchor_max_);
  pivot_ = f.Vec2("pivot", pivot_);
  size_delta_ = f.Vec2("sizeDelta", size_delta_);
  anchored_position_ = f.Vec2("anchoredPosition", anchored_position_);
}

}  // namespace engine
