// Graphic fields.
#include "engine/ui/graphic.h"

#include "engine/content/material.h"
#include "engine/core/field_reader.h"

namespace engine {

// The default is kept in material_, so later calls return the same object; after
// SetMaterial(nullptr) the next call makes a new one.
std::shared_ptr<Material> Graphic::material() {
  if (!material_) material_ = std::make_shared<Material>("UI/Default");
  return material_;
}

void Graphic::ReadFields(const FieldReader& f) { raycast_target_ = f.Bool("raycastTarget", raycast_target_); }

}  // namespace engine
