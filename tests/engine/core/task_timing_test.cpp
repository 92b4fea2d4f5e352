// When frame-stepped tasks resume, for every kind of wait.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/engine_fixture.h"

using engine::Task;

namespace {

// Records "frame:label" as a task runs.
struct Trace {
  // Entries stay in the order they ran, so comparing the whole vector checks the frame of each
  // step, the order within a frame and that nothing extra ran.
  std::vector<std::string> lines;
  void Mark(const std::string& label) { lines.push_back(std::to_string(engine::Time().frameCount) + ":" + label); }
};

// The coroutine keeps only a reference to the trace, so the caller's Trace must outlive the task.
Task NextFrameTask(Trace& t) {
  t.Mark("a");
  co_await engine::NextFrame();
  t.Mark("b");
  co_await engine::NextFrame();
  t.Mark("c");
}

Task DelayTask(Trace& t, float seconds) {
  t.Mark("a");
  co_await engine::WaitForSeconds(seconds);
  t.Mark("b");
}

// The flag comes by reference and is read again on each call of the predicate, so a change the
// caller makes after starting the task is seen.
Task ConditionTask(Trace& t, const bool& flag) {
  t.Mark("a");
  co_await engine::WaitUntil([&flag] { return flag; });
  t.Mark("b");
}

Task DoneTask(Trace& t, const bool& done) {
  t.Mark("a");
  co_await engine::WaitForDone([&done] { return done; });
  t.Mark("b");
}

Task Child(Trace& t, int waits) {
  t.Mark("child");
  // With zero waits the loop does not suspend at all, so the child runs to its end inside the
  // caller's step.
  for (int i = 0; i < waits; ++i) co_await engine::NextFrame();
  t.Mark("child-end");
}

Task Outer(Trace& t, int child_waits) {
  t.Mark("outer");
  co_await Child(t, child_waits);
  t.Mark("outer-after");
}

class TaskTimingTest : public testsupport::EngineTest {
 protected:
  testsupport::TaskHost* Host() {
    // Created on first use, so that the host is made in whichever engine is current by then.
    if (!host_) host_ = engine::GameObject::Create("host")->AddComponent<testsupport::TaskHost>();
    return host_;
  }
  testsupport::TaskHost* host_ = nullptr;
};

}  // namespace

TEST_F(TaskTimingTest, WaitsResumeInTheirFrames) {
  bool flag_true = true;
  bool done_true = true;
  struct Case {
    const char* name;
    std::function<Task(Trace&)> make;
    std::vector<std::string> expected;
  };
  // Every task starts after frame 1 (time 0.02 s); frames are 0.02 s apart.
  const std::vector<Case> cases = {
      {"next frame", [](Trace& t) { return NextFrameTask(t); }, {"1:a", "2:b", "3:c"}},
      {"delay reaches target", [](Trace& t) { return DelayTask(t, 0.05f); }, {"1:a", "4:b"}},
      {"zero delay waits a frame", [](Trace& t) { return DelayTask(t, 0); }, {"1:a", "2:b"}},
      {"condition already true waits a frame", [&](Trace& t) { return ConditionTask(t, flag_true); },
       {"1:a", "2:b"}},
      {"done operation continues at once", [&](Trace& t) { return DoneTask(t, done_true); }, {"1:a", "1:b"}},
      {"nested task with waits", [](Trace& t) { return Outer(t, 2); },
       {"1:outer", "1:child", "3:child-end", "3:outer-after"}},
      {"nested task without waits", [](Trace& t) { return Outer(t, 0); },
       {"1:outer", "1:child", "1:child-end", "1:outer-after"}},
  };
  for (const Case& c : cases) {
    // A fresh engine per case puts the frame count and the clock back to their start, which the
    // expected frame numbers rely on.
    engine_ = std::make_unique<engine::Engine>();
    // The cached host belonged to the engine just replaced; without this reset Host() would hand
    // out a stale pointer.
    host_ = nullptr;
    Trace trace;
    Step(1);
    Host()->StartTask(c.make(trace));
    // Runs frames 2 to 6, enough for the slowest case: a delay of 0.05 s begun at 0.02 s is due at
    // 0.07 s, which frame 3 (0.06 s) misses and frame 4 (0.08 s) passes.
    Step(5);
    EXPECT_EQ(trace.lines, c.expected) << c.name;
  }
}

TEST_F(TaskTimingTest, OperationDoneInALaterFrameResumesInThatFrame) {
  Trace trace;
  bool done = false;
  Step(1);
  Host()->StartTask(DoneTask(trace, done));
  Step(1);
  engine_->PostCompletion([&done] { done = true; });  // delivered in step 2 of frame 3
  Step(2);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"1:a", "3:b"}));
}

TEST_F(TaskTimingTest, DelayCountsScaledTime) {
  Trace trace;
  Step(1);
  // Each 0.02 s frame now adds 0.01 s of scaled time, so a delay of 0.02 s takes two frames and
  // ends in frame 3 instead of frame 2.
  engine_->time().timeScale = 0.5f;
  Host()->StartTask(DelayTask(trace, 0.02f));
  Step(3);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"1:a", "3:b"}));
}

TEST_F(TaskTimingTest, TasksResumeInTheOrderTheyStarted) {
  Trace trace;
  Step(1);
  // The captured reference lives in the closure, not in the coroutine's frame, so make has to
  // outlive both tasks. The name is passed by value and so is kept in each frame.
  auto make = [&trace](std::string name) -> Task {
    co_await engine::NextFrame();
    trace.Mark(name);
  };
  Host()->StartTask(make("first"));
  Host()->StartTask(make("second"));
  Step(1);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"2:first", "2:second"}));
}

TEST_F(TaskTimingTest, DestroyingTheOwnerStopsTheTask) {
  Trace trace;
  Step(1);
  engine::TaskHandle handle = Host()->StartTask(NextFrameTask(trace));
  engine::Destroy(Host()->gameObject());
  // Left alone, the task would have marked b and c in frames 2 and 3, so these steps would expose
  // a task that kept running.
  Step(3);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"1:a"}));
  // A stopped task counts as done although its body did not reach the end.
  EXPECT_TRUE(handle.IsDone());
  EXPECT_EQ(engine_->RunningTaskCount(), 0u);
}

TEST_F(TaskTimingTest, TaskThatDestroysItsOwnerMidStepFinishesTheStepOnly) {
  Trace trace;
  Step(1);
  auto self_destroy = [&trace](engine::GameObject* self) -> Task {
    co_await engine::NextFrame();
    // Destroying the owner does not unwind the running coroutine: the code goes on to the next
    // co_await, and the task is not resumed from there.
    engine::Destroy(self);
    trace.Mark("destroyed");
    co_await engine::NextFrame();
    trace.Mark("never");
  };
  Host()->StartTask(self_destroy(Host()->gameObject()));
  Step(3);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"2:destroyed"}));
}

TEST_F(TaskTimingTest, ExceptionInATaskIsLoggedAndEndsIt) {
  Step(1);
  auto failing = []() -> Task {
    co_await engine::NextFrame();
    throw std::runtime_error("boom");
  };
  engine::TaskHandle handle = Host()->StartTask(failing());
  // The throw comes in frame 2, inside the engine's step; it must not escape from Step, or the
  // test would fail here.
  Step(2);
  EXPECT_TRUE(handle.IsDone());
  EXPECT_EQ(log_->Messages(engine::LogKind::Exception), (std::vector<std::string>{"boom"}));
}
