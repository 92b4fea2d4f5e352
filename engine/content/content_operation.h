// One operation of the keyed content system: its state, its holders, its completion.
//
// Operations are made by ContentSystem and reached through OperationHandle; providers see theirs
// through a ProvideHandle. This header is the machinery under both; callers rarely need it.
//
// Life: an operation is held by acquisitions (HandleToken). Each load hands out a new acquisition;
// copies of a handle share one. Releasing the last acquisition destroys the operation: its release
// hooks run (the provider's Release, destroying a tracked instance, releasing the operations it
// depended on) and every handle to it turns invalid.
//
// Dropped acquisitions: when the last copy of an acquisition goes without a release, the
// acquisition is released all the same, through Release, in step 2 of the next frame (posted with
// Engine::PostCompletion) — never inside the destructor that let go, which may run in the middle of
// other content work (a completion, a provider's call, the script collector). Until then the
// operation stays shared: a load in between joins it instead of loading again. When that frame never
// comes (the engine is destroyed first) the release runs as the engine lets go of its queue; with no
// engine at all it runs at once. A copy held by a pending completion callback counts as a copy: the
// acquisition goes after the callback ran.
//
// Completion: Complete() sets the status, runs internal continuations at once (so a chain whose
// every part completes inside the starting call is done when that call returns) and posts the
// completion callbacks to step 2 of the next frame (Engine::PostCompletion): callbacks never run
// inside the call that started or completed the operation.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_object.h"
#include "engine/core/status.h"

namespace engine {

enum class OperationStatus { None, Succeeded, Failed };

class OperationHandle;
class ContentOperation;

// One acquisition of an operation: valid until released (once) or until its operation is destroyed.
// Destroying one that was never released releases it later (see "Dropped acquisitions" above).
struct HandleToken {
  HandleToken() = default;
  HandleToken(const HandleToken&) = delete;
  HandleToken& operator=(const HandleToken&) = delete;
  ~HandleToken();

  std::shared_ptr<ContentOperation> operation;
  bool released = false;

  bool IsValid() const;
};

class ContentOperation : public std::enable_shared_from_this<ContentOperation> {
 public:
  using Callback = std::function<void(const OperationHandle&)>;

  explicit ContentOperation(std::string debugName) : debug_name_(std::move(debugName)) {}
  ~ContentOperation();
  ContentOperation(const ContentOperation&) = delete;
  ContentOperation& operator=(const ContentOperation&) = delete;

  // A new acquisition of `operation` (which must be alive).
  static std::shared_ptr<HandleToken> Acquire(const std::shared_ptr<ContentOperation>& operation);
  // Releases an acquisition: false when it was already released or its operation is gone. The last
  // release destroys the operation. Explicit releases and dropped acquisitions both come here.
  static bool Release(const std::shared_ptr<HandleToken>& token);

  const std::string& debugName() const { return debug_name_; }
  bool IsAlive() const { return alive_; }
  bool IsDone() const { return status_ != OperationStatus::None; }
  OperationStatus status() const { return status_; }
  const std::shared_ptr<ContentObject>& result() const { return result_; }
  // Why it failed: the code of the failure that ended it (storage_full for a full disk) and its
  // reason; ok unless it failed.
  const Status& failure() const { return failure_; }
  const std::string& error() const { return failure_.message(); }
  int holders() const { return holders_; }
  // 1 once done; otherwise the progress function's value clamped to 0..1 (0 without one).
  float PercentComplete() const;

  void SetProgress(std::function<float()> progress) { progress_ = std::move(progress); }
  // Ends the operation: succeeded when `outcome` is ok, else failed with it. A second call is
  // ignored (with a warning); so is a call after destruction.
  void Complete(std::shared_ptr<ContentObject> result, Status outcome);
  // The same for a failure that has no code of its own: it fails with io_error and `error`.
  void Complete(std::shared_ptr<ContentObject> result, bool success, std::string error = {});
  // Runs fn when the operation is done: at once if it is, else inside Complete. Internal chaining.
  void WhenDone(std::function<void()> fn);
  // A completion callback through `token`: posted when the operation completes (at once, for the
  // next frame, if it is done already) and skipped if the token is no longer valid when it runs.
  void AddCallback(const std::shared_ptr<HandleToken>& token, Callback callback);
  // Release hooks, run once in reverse order when the operation is destroyed.
  void OnDestroy(std::function<void()> hook) { destroy_hooks_.push_back(std::move(hook)); }
  // Something the operation keeps until it is destroyed (a running web request); it is let go in the
  // next frame, never inside the call that destroys the operation.
  void KeepAlive(std::shared_ptr<void> thing) { kept_.push_back(std::move(thing)); }

 private:
  void Destroy();
  static void Post(std::shared_ptr<HandleToken> token, Callback callback);

  struct PendingCallback {
    std::shared_ptr<HandleToken> token;
    Callback callback;
  };

  std::string debug_name_;
  OperationStatus status_ = OperationStatus::None;
  std::shared_ptr<ContentObject> result_;
  Status failure_;
  std::function<float()> progress_;
  std::vector<std::function<void()>> continuations_;
  std::vector<PendingCallback> callbacks_;
  std::vector<std::function<void()>> destroy_hooks_;
  std::vector<std::shared_ptr<void>> kept_;
  int holders_ = 0;
  bool alive_ = true;
};

}  // namespace engine
