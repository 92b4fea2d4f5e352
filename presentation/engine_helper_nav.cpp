// EngineHelper's path finding: graph refreshes on the active system and a character's path-finding
// components with the game's tuning.
#include "engine/nav/ai_path.h"
#include "engine/nav/astar_path.h"
#include "engine/nav/seeker.h"
#include "engine/nav/simple_smooth_modifier.h"
#include "presentation/engine_helper.h"
#include "presentation/engine_helper_require.h"

namespace Common::Utils {

void EngineHelper::RefreshAStarMapAll() {
  if (engine::AstarPath* system = engine::AstarPath::active()) system->Scan();
}

void EngineHelper::RefreshAStarMap(const engine::Bounds& b) {
  if (engine::AstarPath* system = engine::AstarPath::active()) system->UpdateGraphs(b);
}

engine::Seeker* EngineHelper::AddAStartComp(engine::GameObject* obj, engine::AIPath** follower) {
  // Checked before the first AddComponent, so a null or destroyed obj throws with nothing added.
  engine::GameObject& target = RequireArgument(obj, "AddAStartComp", "obj");
  auto* seeker = target.AddComponent<engine::Seeker>();

  auto* smooth = target.AddComponent<engine::SimpleSmoothModifier>();
  // Makes the smoother cut the path into pieces of even length, which is what gives
  // maxSegmentLength its effect.
  smooth->uniformLength = true;
  smooth->maxSegmentLength = 2;
  smooth->iterations = 1;
  smooth->strength = 0.6f;

  auto* ai = target.AddComponent<engine::AIPath>();
  // With canSearch off below, this interval matters only if a caller turns automatic searching on
  // again.
  ai->repathRate = 0.1f;
  ai->slowdownDistance = 1;
  ai->endReachedDistance = 0.05f;
  // The character slows from 1 unit away and counts as arrived within 0.05, yet keeps moving to
  // the exact destination.
  ai->whenCloseToDestination = engine::CloseToDestinationMode::ContinueToExactDestination;
  // In degrees per second: a full turn of 360 takes about 0.44 seconds.
  ai->rotationSpeed = 810;
  ai->radius = 1.6f;
  ai->height = 5.2f;
  ai->canSearch = false;  // the caller asks for paths
  // follower is optional; the seeker is returned either way.
  if (follower) *follower = ai;
  return seeker;
}

}  // namespace Common::Utils
