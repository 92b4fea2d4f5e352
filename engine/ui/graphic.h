// Graphics: interface components that draw something on their element's rectangle. A graphic that
// is a raycast target takes pointer hits for its element.
#pragma once

#include <memory>

#include "engine/core/component.h"

namespace engine {

class Material;

class Graphic : public Component {
 public:
  // The material the graphic draws with. Without one set, the graphic makes its own default
  // ("UI/Default") on first ask, so what one graphic's script writes into it touches no other.
  std::shared_ptr<Material> material();
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

  bool raycastTarget() const { return raycast_target_; }
  void SetRaycastTarget(bool on) { raycast_target_ = on; }
  // Reads "raycastTarget".
  void ReadFields(const FieldReader& fields) override;

 protected:
  explicit Graphic(bool raycast_target) : raycast_target_(raycast_target) {}

 private:
  bool raycast_target_;
  std::shared_ptr<Material> material_;
};

}  // namespace engine
