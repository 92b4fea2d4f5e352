// EngineHelper's path-finding members for scripts.
#include <tuple>

#include "engine/lua/math_records.h"
#include "engine/nav/ai_path.h"
#include "engine/nav/seeker.h"
#include "presentation/engine_helper_bindings.h"

namespace Common::Utils {

// The two refresh operations are bound as they are. AddAStartComp needs a wrapper because its
// second result comes back through a pointer parameter, which a script cannot pass.
void AddEngineHelperNavMembers(EngineHelperClass& helper) {
  helper.Static("RefreshAStarMapAll", &EngineHelper::RefreshAStarMapAll)
      .Doc("rescans every graph of the active path-finding system (engine.AstarPath.active); none: nothing")
      .Static("RefreshAStarMap", &EngineHelper::RefreshAStarMap)
      .Doc("rescans the active system's graph cells inside the box (an engine.Bounds)")
      .Static("AddAStartComp",
              [](engine::GameObject* obj) {
                engine::AIPath* follower = nullptr;
                // A nil or destroyed obj throws here, before the tuple is built, so the script
                // gets an error and not a pair of nils.
                engine::Seeker* seeker = EngineHelper::AddAStartComp(obj, &follower);
                return std::make_tuple(seeker, follower);
              })
      .Doc("adds a Seeker, a SimpleSmoothModifier and an AIPath with the character tuning to obj; returns the "
           "engine.Seeker and the engine.AIPath");
}

}  // namespace Common::Utils
