// Graphics: interface components that draw something on their element's rectangle. A graphic that
// is a raycast target takes pointer hits for its element.
#pragma once

#include "engine/core/component.h"

namespace engine {

class Graphic : public Component {
 public:
  bool raycastTarget() const { return raycast_target_; }
  void SetRaycastTarget(bool on) { raycast_target_ = on; }
  // Reads "raycastTarget".
  void ReadFields(const FieldReader& fields) override;

 protected:
  explicit Graphic(bool raycast_target) : raycast_target_(raycast_target) {}

 private:
  bool raycast_target_;
};

}  // namespace engine
