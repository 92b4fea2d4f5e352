// The engine's current quality level, kept as one of its services.
#include "engine/render/quality_settings.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine::QualitySettings {

namespace {
// Built on the first call and shared after that; the default level and the clamp both take their
// top from its size, so a new name moves them together.
const std::vector<std::string>& LevelNames() {
  static const std::vector<std::string> kNames{"Low", "Medium", "High"};
  return kNames;
}

struct QualityLevel {
  static constexpr ServiceStage kServiceStage = ServiceStage::Platform;
  int level = static_cast<int>(LevelNames().size()) - 1;
};
}  // namespace

std::vector<std::string> names() { return LevelNames(); }

int GetQualityLevel() { return Engine::Current().services().Get<QualityLevel>().level; }

void SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
  // With three names last is 2, so 7 becomes 2 and -1 becomes 0.
  const int last = static_cast<int>(LevelNames().size()) - 1;
  int clamped = std::clamp(level, 0, last);
  if (clamped != level) LogWarning("QualitySettings: no quality level {0}; using {1}", level, clamped);
  Engine::Current().services().Get<QualityLevel>().level = clamped;
}

}  // namespace engine::QualitySettings
