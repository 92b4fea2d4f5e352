// Frame-stepped tasks: C++20 coroutines run on the main thread by the frame loop.
//
//   engine::Task Blink(Widget* w) {
//     co_await engine::NextFrame();              // resumes in the next frame
//     co_await engine::WaitForSeconds(0.5f);     // first frame whose scaled time reaches +0.5 s
//     co_await engine::WaitUntil([&] { ... });   // checked once per frame from the next frame on
//     co_await engine::WaitForDone([&] { return op.IsDone(); });  // at once if already done
//     co_await OtherTask();                      // nested: its first step runs now; we resume the
//   }                                            //   frame it ends, right after it
//
// A task is started with Component::StartTask (its first step runs inside that call) and lives as
// long as the component: when the component is destroyed the task never resumes and its frame is
// freed at the end of the frame. An exception escaping a task is logged as an exception line.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/object.h"

namespace engine {

class TaskScheduler;

// Scheduler-side state of one started (top-level) task, shared by every coroutine nested in it.
struct TaskRoot {
  ObjectId owner = 0;
  std::coroutine_handle<> top;
  std::coroutine_handle<> current;   // the innermost suspended coroutine, resumed when ready
  std::function<bool()> ready;       // the wait: resume when it returns true
  std::uint64_t wait_frame = 0;      // the frame in which the wait began
  bool wait_skips_own_frame = false; // next-frame, delay and condition waits never resume in it
  bool done = false;
  bool stopped = false;
};

class Task {
 public:
  struct promise_type {
    TaskRoot* root = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a task nests it: it starts at once, the awaiting task resumes right after it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle outer) noexcept;
  void await_resume();

 private:
  Handle handle_;
};

// The awaitable behind every wait except nesting.
struct FrameWait {
  std::function<bool()> ready;
  bool skips_own_frame = true;  // false: an operation already done continues at once

  bool await_ready() const { return !skips_own_frame && ready(); }
  void await_suspend(Task::Handle h);
  void await_resume() const noexcept {}
};

// Resume in the next frame.
FrameWait NextFrame();
// Resume in the first frame whose accumulated scaled time reaches now + seconds.
FrameWait WaitForSeconds(float seconds);
// Resume in the first later frame in which the condition holds (checked once per frame).
FrameWait WaitUntil(std::function<bool()> condition);
// Continue at once if done() already holds, otherwise in the frame step where it first does.
FrameWait WaitForDone(std::function<bool()> done);

// Anything with IsDone() — operation handles, web requests — awaited by reference.
template <typename T>
FrameWait WaitFor(const T& operation) {
  return WaitForDone([&operation] { return operation.IsDone(); });
}

// A reference to a started task: tells whether it has ended.
class TaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(std::shared_ptr<TaskRoot> root) : root_(std::move(root)) {}
  bool IsDone() const { return !root_ || root_->done || root_->stopped; }

 private:
  std::shared_ptr<TaskRoot> root_;
};

}  // namespace engine
