// FpsUI: measures the frame rate over about a second and draws it as a green label.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/math/vector.h"

class FpsUI : public engine::Component {
  ENGINE_COMPONENT("FpsUI")

 public:
  // The rectangle of the label, in pixels.
  static constexpr engine::Rect kLabelRect{100, 0, 400, 180};

  std::string FpsText;  // the last measured rate, two decimals
  float time = 0;       // unscaled seconds accumulated
  int frameCount = 0;   // frames accumulated

  // The label's rich text: "<color=#00ff00><size=25>FPS:" + FpsText + "</size></color>".
  std::string LabelText() const;
  // What the interface pass drew last: the rich text of the label in kLabelRect ("" until the first
  // pass). The engine draws nothing itself; this is the label as it would be shown.
  const std::string& drawnLabel() const { return drawn_label_; }

 protected:
  // Counts the frame; once a second or more has gathered, FpsText = frames / seconds and both
  // counters start again.
  void Update() override;
  // The immediate-mode pass: registered with the engine's interface stage while enabled.
  void OnEnable() override;
  void OnDisable() override;
  void OnGUI();

 private:
  int gui_system_ = 0;
  std::string drawn_label_;
};
