// The engine helper toolkit's script class (Common.Utils.EngineHelper).
#pragma once

#include "engine/lua/class_builder.h"
#include "presentation/engine_helper.h"

namespace engine::lua {
class Registry;
}

namespace Common::Utils {

// Declares the class and adds every area's members to it.
void RegisterEngineHelperApi(engine::lua::Registry& registry);

// The members of one area each, in its own file (engine_helper_<area>_bindings.cpp).
using EngineHelperClass = engine::lua::ClassBuilder<EngineHelper>;
void AddEngineHelperRenderMembers(EngineHelperClass& helper);
void AddEngineHelperCaptureMembers(EngineHelperClass& helper);
void AddEngineHelperNavMembers(EngineHelperClass& helper);
void AddEngineHelperObjectsMembers(EngineHelperClass& helper);
void AddEngineHelperDialogueMembers(EngineHelperClass& helper);

// EngineObjectExtend, the null test (engine_helper_objects_bindings.cpp).
void RegisterEngineObjectExtendApi(engine::lua::Registry& registry);

}  // namespace Common::Utils
