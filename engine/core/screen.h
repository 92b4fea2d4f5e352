// Screen and application facts a runner or a test sets and the framework reads.
#pragma once

#include <string>

#include "engine/math/vector.h"

namespace engine {

struct Screen {
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  int width = 1080;
  int height = 1920;
  Rect safeArea{0, 0, 1080, 1920};
  float dpi = 326;
  int sleepTimeout = kSystemSetting;

  // Sets the size and makes the safe area the whole screen.
  void SetSize(int w, int h) {
    width = w;
    height = h;
    safeArea = Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
  }
};

struct ApplicationInfo {
  std::string version = "1.0.0";
  std::string identifier = "com.example.game";
  std::string platform = "Linux";
  std::string systemLanguage = "English";  // engine language name: "English", "ChineseSimplified", ...
  std::string region = "US";
  std::string deviceUniqueIdentifier = "headless-device";
  std::string persistentDataPath = "./data";
};

}  // namespace engine
