/*
 * Overlays a light's colour and intensity from template fields, current values serving as
 * defaults.
 */
#include "engine/render/light.h"

#include "engine/core/field_reader.h"

namespace engine {

void Light::ReadFields(const FieldReader& fields) {
  Component::ReadFields(fields);
  color_ = fields.Colour("color", color_);
  intensity_ = fields.Float("intensity", intensity_);
}

}  // namespace engine
