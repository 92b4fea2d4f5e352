// An asynchronous load of one thing (a bundle from its file, an asset from a bundle, a built-in
// resource): started now, done in step 2 of the next frame, never inside the call that started it.
//
//   std::shared_ptr<engine::LoadRequest<engine::AssetBundle>> request = files.LoadAsync(path);
//   co_await engine::WaitFor(*request);   // then request->result, or nullptr and request->failure
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/status.h"

namespace engine {

template <typename T>
struct LoadRequest {
  bool isDone = false;
  float progress = 0;          // 0 until done, then 1
  std::shared_ptr<T> result;   // once done: what was loaded, nullptr when the load failed
  Status failure;              // once done without a result: why (ok otherwise)

  bool IsDone() const { return isDone; }
};

// A request that runs `load` on the current engine in step 2 of the next frame and is then done.
template <typename T>
std::shared_ptr<LoadRequest<T>> StartLoadRequest(std::function<Result<std::shared_ptr<T>>()> load) {
  auto request = std::make_shared<LoadRequest<T>>();
  Engine::Current().PostCompletion([request, load = std::move(load)] {
    Result<std::shared_ptr<T>> loaded = load();
    if (loaded) {
      request->result = std::move(*loaded);
    } else {
      request->failure = loaded.status();
    }
    request->progress = 1;
    request->isDone = true;
  });
  return request;
}

}  // namespace engine
