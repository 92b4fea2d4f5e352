// A scene light: its colour and intensity, for scripts and effect controls to set. The software
// renderer does not shade by lights, so nothing in the picture changes with them.
//
// Template fields (optional): "color" ([r, g, b, a], default white), "intensity" (default 1).
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

class Light : public Component {
  ENGINE_COMPONENT("Light")

 public:
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity; }

  void ReadFields(const FieldReader& fields) override;

 private:
  Color color_{1, 1, 1, 1};
  float intensity_ = 1;
};

}  // namespace engine
