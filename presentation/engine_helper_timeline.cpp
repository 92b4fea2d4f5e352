// EngineHelper's timeline operations: holding and releasing a director through its root speed.
#include "engine/anim/playable_director.h"
#include "presentation/engine_helper.h"

namespace Common::Utils {

void EngineHelper::PauseTimeLine(engine::PlayableDirector* director) {
  if (Live(director)) director->SetRootPlayableSpeed(0);
}

void EngineHelper::PlayTimeLine(engine::PlayableDirector* director) {
  if (Live(director)) director->SetRootPlayableSpeed(1);
}

}  // namespace Common::Utils
