/*
 * Loads two numbers from the template and copies them to the image's material, looking the image
 * up again on every call.
 */
#include "presentation/animatable_brightness.h"

#include "engine/content/material.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"

namespace Common::Utils {

void AnimatableBrightness::Apply() {
  auto* image = gameObject()->GetComponent<engine::Image>();
  if (!image) return;
  const std::shared_ptr<engine::Material> material = image->material();
  material->SetFloat("_Value", intensity);
  material->SetFloat("_Brightness", brightness);
}

void AnimatableBrightness::ReadFields(const engine::FieldReader& fields) {
  Component::ReadFields(fields);
  // The current value serves as the fallback, so an absent field leaves the member's initial value
  // in place.
  intensity = fields.Float("intensity", intensity);
  brightness = fields.Float("brightness", brightness);
}

}  // namespace Common::Utils
