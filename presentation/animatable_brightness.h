// AnimatableBrightness: hands two numbers that animation clips drive to the material of the
// interface image on its object, at start and then every frame: "_Value" ← intensity and
// "_Brightness" ← brightness. The shader reading them is content.
//
// Template fields (optional): "intensity" (default 0), "brightness" (default 1).
#pragma once

#include "engine/core/component.h"

namespace Common::Utils {

class AnimatableBrightness : public engine::Component {
  ENGINE_COMPONENT("AnimatableBrightness")

 public:
  float intensity = 0;
  float brightness = 1;

  void ReadFields(const engine::FieldReader& fields) override;

 protected:
  void Start() override { Apply(); }
  void Update() override { Apply(); }

 private:
  // Nothing without an image on the object.
  void Apply();
};

}  // namespace Common::Utils
