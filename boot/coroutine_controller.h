// CoroutineController: the global task runner. Plain objects start their frame-stepped tasks on
// CoroutineController::Instance() so the tasks run on the global object and outlive scene changes.
#pragma once

#include "boot/u_global_singleton.h"

namespace Common::Utils {

class CoroutineController : public Common::Template::UGlobalSingleton<CoroutineController> {
  ENGINE_COMPONENT("Common.Utils.CoroutineController")
};

}  // namespace Common::Utils
