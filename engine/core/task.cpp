// Coroutine plumbing of frame-stepped tasks: nesting, final hand-back and the frame waits.
#include "engine/core/task.h"

#include "engine/core/engine.h"

namespace engine {

// Passes control between nested coroutines and the frame loop. Awaiting a task links it to its
// awaiter and their shared TaskRoot, then starts it; a frame wait parks the suspended coroutine
// and its condition in that root; a task that ends resumes its awaiter or, at the top level, marks
// the root done.
Task& Task::operator=(Task&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Task::~Task() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) return p.continuation;
  if (p.root) p.root->done = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Task::await_suspend(Handle outer) noexcept {
  promise_type& inner = handle_.promise();
  inner.root = outer.promise().root;
  inner.continuation = outer;
  if (inner.root) inner.root->ready = nullptr;
  return handle_;
}

void Task::await_resume() {
  // The exception stays in the nested promise until this point, so it surfaces at the awaiting
  // coroutine's co_await.
  if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void FrameWait::await_suspend(Task::Handle h) {
  TaskRoot* root = h.promise().root;
  if (!root) return;
  root->current = h;
  root->ready = std::move(ready);
  root->wait_frame = Engine::Current().time().frameCount;
  root->wait_skips_own_frame = skips_own_frame;
}

FrameWait NextFrame() {
  return FrameWait{[] { return true; }, true};
}

FrameWait WaitForSeconds(float seconds) {
  double target = Engine::Current().time().time + seconds;
  // The 1e-9 slack keeps a total that rounding left just short of the target from costing another
  // frame.
  return FrameWait{[target] { return Engine::Current().time().time >= target - 1e-9; }, true};
}

FrameWait WaitUntil(std::function<bool()> condition) { return FrameWait{std::move(condition), true}; }

FrameWait WaitForDone(std::function<bool()> done) { return FrameWait{std::move(done), false}; }

}  // namespace engine
