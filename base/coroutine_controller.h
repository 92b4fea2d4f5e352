// CoroutineController: the global task runner. Plain objects start their frame-stepped tasks on
// CoroutineController::Instance() so the tasks run on the global object and outlive scene changes.
#pragma once

#include <utility>

#include "base/u_global_singleton.h"
#include "engine/core/task.h"

namespace Common::Utils {

class CoroutineController : public Common::Template::UGlobalSingleton<CoroutineController> {
  ENGINE_COMPONENT("Common.Utils.CoroutineController")

 public:
  // Starts `task` on the global runner; it outlives the caller and any scene change.
  static engine::TaskHandle StartGlobalTask(engine::Task task) { return Instance()->StartTask(std::move(task)); }
};

}  // namespace Common::Utils
