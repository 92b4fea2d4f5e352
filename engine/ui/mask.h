// Masks: an element whose descendants are cut to its rectangle, so a part of a child outside it is
// neither drawn nor hit.
#pragma once

#include "engine/core/component.h"

namespace engine {

class Clipper : public Component {
 public:
  // Whether it cuts its descendants now (it is enabled and, for a Mask, has a shape).
  virtual bool Clips() const { return isActiveAndEnabled(); }
};

// Cuts to the shape of the graphic on its own object; without an enabled graphic it cuts nothing.
class Mask : public Clipper {
  ENGINE_COMPONENT("Mask")

 public:
  bool Clips() const override;
};

// Cuts to its rectangle, with or without a graphic.
class RectMask2D : public Clipper {
  ENGINE_COMPONENT("RectMask2D")
};

}  // namespace engine
