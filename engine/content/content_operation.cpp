// Content operations: holders, completion, callbacks and destruction.
#include "engine/content/content_operation.h"

#include <algorithm>

#include "engine/content/operation_handle.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Runs fn in step 2 of the next frame; without an engine (a tool, or after the engine went away)
// there is no next frame and fn is dropped.
void NextFrame(std::function<void()> fn) {
  if (Engine::HasCurrent()) Engine::Current().PostCompletion(std::move(fn));
}
}  // namespace

bool HandleToken::IsValid() const { return !released && operation && operation->IsAlive(); }

HandleToken::~HandleToken() {
  if (released || !operation || !operation->IsAlive()) return;
  // The last copy went without a release: a fresh acquisition takes over the hold and is released
  // in the next frame. Should that completion be dropped unrun (its engine destroyed), the fresh
  // acquisition is dropped in turn and comes back here, by then without that engine.
  auto orphan = std::make_shared<HandleToken>();
  orphan->operation = std::move(operation);
  if (Engine::HasCurrent()) {
    Engine::Current().PostCompletion([orphan] { ContentOperation::Release(orphan); });
  } else {
    ContentOperation::Release(orphan);
  }
}

ContentOperation::~ContentOperation() {
  // Only reached without Destroy when no acquisition ever held it. What it kept may be the web
  // request whose completion is running right now, so it goes in the next frame here too.
  if (!kept_.empty()) NextFrame([kept = std::move(kept_)] {});
}

std::shared_ptr<HandleToken> ContentOperation::Acquire(const std::shared_ptr<ContentOperation>& operation) {
  auto token = std::make_shared<HandleToken>();
  token->operation = operation;
  ++operation->holders_;
  return token;
}

bool ContentOperation::Release(const std::shared_ptr<HandleToken>& token) {
  if (!token || !token->IsValid()) return false;
  token->released = true;
  std::shared_ptr<ContentOperation> operation = std::move(token->operation);
  if (--operation->holders_ <= 0) operation->Destroy();
  return true;
}

float ContentOperation::PercentComplete() const {
  if (IsDone()) return 1.0f;
  if (!progress_) return 0.0f;
  return std::clamp(progress_(), 0.0f, 1.0f);
}

void ContentOperation::Complete(std::shared_ptr<ContentObject> result, bool success, std::string error) {
  Complete(std::move(result), success ? Status() : Status(StatusCode::io_error, std::move(error)));
}

void ContentOperation::Complete(std::shared_ptr<ContentObject> result, Status outcome) {
  if (!alive_) return;
  if (IsDone()) {
    LogWarning("Content operation {0} was completed twice; the second completion is ignored", debug_name_);
    return;
  }
  status_ = outcome ? OperationStatus::Succeeded : OperationStatus::Failed;
  result_ = std::move(result);
  failure_ = std::move(outcome);
  progress_ = nullptr;
  auto keep = shared_from_this();  // a continuation may release the last holder
  for (PendingCallback& pending : callbacks_) Post(std::move(pending.token), std::move(pending.callback));
  callbacks_.clear();
  auto continuations = std::move(continuations_);
  continuations_.clear();
  for (auto& fn : continuations) fn();
}

void ContentOperation::WhenDone(std::function<void()> fn) {
  if (IsDone()) {
    fn();
  } else {
    continuations_.push_back(std::move(fn));
  }
}

void ContentOperation::AddCallback(const std::shared_ptr<HandleToken>& token, Callback callback) {
  if (!callback || !alive_) return;
  if (IsDone()) {
    Post(token, std::move(callback));
  } else {
    callbacks_.push_back({token, std::move(callback)});
  }
}

void ContentOperation::Post(std::shared_ptr<HandleToken> token, Callback callback) {
  NextFrame([token = std::move(token), callback = std::move(callback)] {
    if (token && token->IsValid()) callback(OperationHandle(token));
  });
}

void ContentOperation::Destroy() {
  if (!alive_) return;
  alive_ = false;
  auto keep = shared_from_this();
  callbacks_.clear();
  continuations_.clear();
  progress_ = nullptr;
  auto hooks = std::move(destroy_hooks_);
  destroy_hooks_.clear();
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) (*it)();
  if (!kept_.empty()) NextFrame([kept = std::move(kept_)] {});
  kept_.clear();
  result_.reset();
}

}  // namespace engine
