// LightColorControl: maps a progress value in [0, 1] (the time of day, say) to the colour and
// intensity of a scene light through two gradients: mainLightChange gives the colour, the alpha of
// strong the share of the way from min_intensity to max_intenxity.
//
// Template fields (optional): "mainLight" (the name of an active object with a Light, looked up on
// first use), "mainLightChange" and "strong" (gradients, engine/render/gradient.h),
// "min_intensity", "max_intenxity", "time".
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/gradient.h"
#include "engine/render/light.h"

namespace Common::Utils {

class LightColorControl : public engine::Component {
  ENGINE_COMPONENT("LightColorControl")

 public:
  // With no light, both do nothing.
  // Stores progress in time, sets the light's colour to mainLightChange at progress, then its intensity.
  void setMainLight(float progress);
  // Intensity = min_intensity + a × (max_intenxity − min_intensity), a the alpha of strong at progress.
  void setLightIntensity(float progress);

  engine::Light* mainLight();
  void SetMainLight(engine::Light* light);
  // Gradients are shared with whoever set or read them; setting none puts an opaque white one.
  const std::shared_ptr<engine::Gradient>& mainLightChange() const { return main_light_change_; }
  void SetMainLightChange(std::shared_ptr<engine::Gradient> gradient);
  const std::shared_ptr<engine::Gradient>& strong() const { return strong_; }
  void SetStrong(std::shared_ptr<engine::Gradient> gradient);

  float min_intensity = 0;
  float max_intenxity = 1;
  float time = 0;  // the last progress applied

  void ReadFields(const engine::FieldReader& fields) override;

 private:
  engine::Ref<engine::Light> main_light_;
  std::string main_light_name_;  // from the template, looked up on first use
  std::shared_ptr<engine::Gradient> main_light_change_ = std::make_shared<engine::Gradient>();
  std::shared_ptr<engine::Gradient> strong_ = std::make_shared<engine::Gradient>();
};

}  // namespace Common::Utils
