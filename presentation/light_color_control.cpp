/*
 * Drives one scene light from a progress value: setMainLight records the progress, applies the
 * colour and then leaves the brightness to setLightIntensity. Both reach the light through
 * mainLight(), which resolves a name read from a template at the first need and afterwards returns
 * the held reference. SetMainLight and ReadFields can each say which light is meant, and the
 * latest to do so wins.
 */
#include "presentation/light_color_control.h"

#include <utility>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Common::Utils {

void LightColorControl::setMainLight(float progress) {
  engine::Light* light = mainLight();
  if (!light) return;
  // Stored after the light test, so time keeps its old value when there is no light.
  time = progress;
  light->SetColor(main_light_change_->Evaluate(progress));
  setLightIntensity(progress);
}

void LightColorControl::setLightIntensity(float progress) {
  engine::Light* light = mainLight();
  if (!light) return;
  const float share = strong_->Evaluate(progress).a;
  // With min_intensity 0.5, max_intenxity 1.5 and an alpha of 0.25 this gives 0.5 + 0.25 × 1 =
  // 0.75.
  light->SetIntensity(min_intensity + share * (max_intenxity - min_intensity));
}

engine::Light* LightColorControl::mainLight() {
  if (!main_light_name_.empty()) {
    // Emptying the name before the search makes this a single attempt: a failed lookup warns once,
    // not at every progress update.
    const std::string name = std::exchange(main_light_name_, {});
    engine::GameObject* holder = engine::GameObject::Find(name);
    main_light_ = holder ? holder->GetComponent<engine::Light>() : nullptr;
    if (!main_light_) {
      engine::LogWarning("LightColorControl on '{0}': no active object named '{1}' with a Light for mainLight",
                         gameObject()->name(), name);
    }
  }
  return main_light_.get();
}

void LightColorControl::SetMainLight(engine::Light* light) {
  // A name still pending would make the next mainLight() call replace the light set here.
  main_light_name_.clear();
  main_light_ = light;
}

void LightColorControl::SetMainLightChange(std::shared_ptr<engine::Gradient> gradient) {
  // Never left null, because setMainLight calls Evaluate on it without a test.
  main_light_change_ = gradient ? std::move(gradient) : std::make_shared<engine::Gradient>();
}

void LightColorControl::SetStrong(std::shared_ptr<engine::Gradient> gradient) {
  strong_ = gradient ? std::move(gradient) : std::make_shared<engine::Gradient>();
}

void LightColorControl::ReadFields(const engine::FieldReader& fields) {
  Component::ReadFields(fields);
  main_light_name_ = fields.String("mainLight", main_light_name_);
  if (fields.Has("mainLightChange")) SetMainLightChange(std::make_shared<engine::Gradient>(
                                         engine::Gradient::Read(fields.Object("mainLightChange"))));
  if (fields.Has("strong")) SetStrong(std::make_shared<engine::Gradient>(engine::Gradient::Read(fields.Object("strong"))));
  min_intensity = fields.Float("min_intensity", min_intensity);
  max_intenxity = fields.Float("max_intenxity", max_intenxity);
  time = fields.Float("time", time);
}

}  // namespace Common::Utils
