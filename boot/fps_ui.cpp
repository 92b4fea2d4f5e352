// FpsUI: the per-frame count and the interface-stage label.
#include "boot/fps_ui.h"

#include <cstdio>

#include "engine/core/engine.h"

std::string FpsUI::LabelText() const { return "<color=#00ff00><size=25>FPS:" + FpsText + "</size></color>"; }

void FpsUI::Update() {
  // Unscaled time keeps the rate true when the game's time scale is slowed or stopped.
  time += engine::Time().unscaledDeltaTime;
  frameCount += 1;
  if (time >= 1.0f) {
    char rate[32];
    // 61 frames over 1.01 s give "60.40"; dividing by the real sum corrects for the overshoot past
    // one second.
    std::snprintf(rate, sizeof rate, "%.2f", frameCount / time);
    FpsText = rate;
    time = 0;
    frameCount = 0;
  }
}

void FpsUI::OnEnable() {
  engine::Ref<FpsUI> self(this);
  gui_system_ = engine::Engine::Current().AddSystem(engine::FrameStage::Gui, [self] {
    // The reference yields null once the component is gone, so a late pass does nothing.
    if (FpsUI* ui = self.get()) ui->OnGUI();
  });
}

void FpsUI::OnDisable() {
  if (gui_system_ && engine::Engine::HasCurrent()) engine::Engine::Current().RemoveSystem(gui_system_);
  gui_system_ = 0;
}

void FpsUI::OnGUI() { drawn_label_ = LabelText(); }
