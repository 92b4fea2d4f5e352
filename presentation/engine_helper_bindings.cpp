// Script surface of the engine helper toolkit: Common.Utils.EngineHelper's static operations.
#include "presentation/engine_helper_bindings.h"

#include "engine/anim/playable_director.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/registry.h"
#include "presentation/engine_helper.h"

namespace Common::Utils {

// Builds the script class for EngineHelper on a single class builder. The timeline operations are
// bound here, then the same builder is passed by reference to one function per area, so their
// members all land on one script class.
void RegisterEngineHelperApi(engine::lua::Registry& registry) {
  EngineHelperClass helper = registry.Class<EngineHelper>("Common.Utils.EngineHelper");
  helper.Static("PauseTimeLine", &EngineHelper::PauseTimeLine)
      .Doc("holds a timeline player (engine.PlayableDirector) where it is: its root playable's speed goes to 0; "
           "nil: nothing")
      .Static("PlayTimeLine", &EngineHelper::PlayTimeLine)
      .Doc("lets a timeline player held by PauseTimeLine play on: its root playable's speed goes to 1; nil: nothing");
  AddEngineHelperRenderMembers(helper);
  AddEngineHelperCaptureMembers(helper);
  AddEngineHelperNavMembers(helper);
  AddEngineHelperObjectsMembers(helper);
  AddEngineHelperDialogueMembers(helper);
  // Takes the registry rather than helper, because what it registers is not a member of this
  // class.
  RegisterEngineObjectExtendApi(registry);
}

}  // namespace Common::Utils
