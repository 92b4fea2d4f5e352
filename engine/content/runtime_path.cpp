// Runtime path of the keyed content system.
#include "engine/content/runtime_path.h"

#include "engine/content/package_files.h"
#include "engine/core/engine.h"

namespace engine {

std::string ContentRuntimePath() { return (Engine::Current().packageFiles().root() / "aa").string(); }

}  // namespace engine
