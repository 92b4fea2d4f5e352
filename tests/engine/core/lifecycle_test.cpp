// Component hooks: their order within a frame, activation, destruction and application quit.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/engine_fixture.h"

namespace {

// Checks when the engine calls component hooks by having them recorded. A Recorder hook appends
// "label.Hook" to the vector that g_trace points at, which LifecycleTest aims at its own trace_
// while a test runs. Tests build objects, drive frames with Step, and compare the lines from
// Take(), which also empties the trace for the next phase. The scene test looks objects up by name
// instead, and the last one counts calls and checks what FrameHooks() reports for a type.
std::vector<std::string>* g_trace = nullptr;

class Recorder : public engine::Component {
  ENGINE_COMPONENT("Tests.Recorder")

 public:
  std::string label = "r";

 protected:
  void Mark(const char* hook) {
    // With no LifecycleTest alive the pointer is null, and the hook is dropped.
    if (g_trace) g_trace->push_back(label + "." + hook);
  }
  void Awake() override { Mark("Awake"); }
  void OnEnable() override { Mark("OnEnable"); }
  void Start() override { Mark("Start"); }
  void Update() override { Mark("Update"); }
  void LateUpdate() override { Mark("LateUpdate"); }
  void FixedUpdate() override { Mark("FixedUpdate"); }
  void OnApplicationPause(bool paused) override { Mark(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Mark("Quit"); }
  void OnDisable() override { Mark("OnDisable"); }
  void OnDestroy() override { Mark("OnDestroy"); }
};

class LifecycleTest : public testsupport::EngineTest {
 protected:
  LifecycleTest() { g_trace = &trace_; }
  // This body runs before trace_ and the base fixture are destroyed, so hooks that fire while the
  // base takes down its engine find a null pointer and not a vector that is gone.
  ~LifecycleTest() override { g_trace = nullptr; }
  Recorder* Add(engine::GameObject* o, const std::string& label) {
    auto* r = o->AddComponent<Recorder>();
    // Set only after AddComponent returns. On an active object Awake and OnEnable are already
    // recorded as "r" by then; on an inactive one they come later and carry the new label.
    r->label = label;
    return r;
  }
  // The exchange hands over the lines and leaves trace_ empty, so a comparison covers just what
  // happened since the last Take().
  std::vector<std::string> Take() { return std::exchange(trace_, {}); }
  std::vector<std::string> trace_;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
  auto* o = engine::GameObject::Create("o");
  Recorder* r = o->AddComponent<Recorder>();  // Awake and OnEnable inside AddComponent: label "r"
  EXPECT_EQ(Take(), (Lines{"r.Awake", "r.OnEnable"}));
  r->label = "a";
  Step(1, 0.02f);  // fixed steps come before Start: the first frame has none for a new component
  EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
  // The component has started by now, so the same 0.02 seconds bring a fixed step ahead of Update.
  Step(1, 0.02f);
  EXPECT_EQ(Take(), (Lines{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  Step(1, 0.01f);  // less than one fixed step
  EXPECT_EQ(Take(), (Lines{"a.Update", "a.LateUpdate"}));
}

// The frame goes hook by hook, not component by component: both Starts come before the first
// Update, and both Updates before the first LateUpdate.
TEST_F(LifecycleTest, ComponentsStartAndUpdateInCreationOrder) {
  auto* o = engine::GameObject::Create("o");
  Add(o, "first");
  Add(engine::GameObject::Create("p"), "second");
  // Drops the Awake and OnEnable lines left by the setup.
  Take();
  Step(1, 0.01f);
  EXPECT_EQ(Take(), (Lines{"first.Start", "second.Start", "first.Update", "second.Update", "first.LateUpdate",
                           "second.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
  auto* parent = engine::GameObject::Create("parent");
  parent->SetActive(false);
  auto* child = engine::GameObject::Create("child");
  child->transform()->SetParent(parent->transform());
  // The child itself was never switched off; its inactive parent alone holds Awake back.
  Add(child, "c");
  EXPECT_TRUE(Take().empty());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"c.Awake", "c.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(Take(), (Lines{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyIsImmediateForLookupsAndDeferredForHooks) {
  auto* o = engine::GameObject::Create("victim");
  auto* child = engine::GameObject::Create("kid");
  child->transform()->SetParent(o->transform());
  Add(o, "v");
  engine::Ref<engine::GameObject> ref(o);
  Step(1);
  Take();
  engine::Destroy(o);
  EXPECT_FALSE(ref);
  // The raw pointer is still used after Destroy, so the object's memory has to outlast that call
  // even though the Ref already reads as empty.
  EXPECT_FALSE(o->IsAlive());
  EXPECT_FALSE(child->IsAlive());
  EXPECT_EQ(engine::GameObject::Find("victim"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("kid"), nullptr);
  EXPECT_TRUE(Take().empty());  // hooks wait for the end of the frame
  Step(1, 0.01f);
  EXPECT_EQ(Take(), (Lines{"v.OnDisable", "v.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateSkipsLaterHooksOfThatFrame) {
  auto* a = engine::GameObject::Create("a");
  auto* b = engine::GameObject::Create("b");
  Add(a, "a");
  Add(b, "b");
  Step(1);
  Take();
  struct Killer : engine::Component {
    engine::GameObject* target = nullptr;
    void Update() override { engine::Destroy(target); }
  };
  // Created after a and b, so it updates last; b is gone from the next frame's Update on.
  engine::GameObject::Create("k")->AddComponent<Killer>()->target = b;
  Step(1, 0.01f);
  // b still gets its Update because the killer runs after it. Its LateUpdate is missing, and its
  // OnDisable and OnDestroy follow the frame's last LateUpdate.
  EXPECT_EQ(Take(), (Lines{"a.Update", "b.Update", "a.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
}

TEST_F(LifecycleTest, QuitDeliversQuitThenDisableThenDestroy) {
  Add(engine::GameObject::Create("a"), "a");
  Add(engine::GameObject::Create("b"), "b");
  Step(1);
  Take();
  engine_->Quit();
  // Quit goes in three passes over the components, so b hears of the quit before a is disabled,
  // and both are disabled before either is destroyed.
  EXPECT_EQ(Take(), (Lines{"a.Quit", "b.Quit", "a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
  EXPECT_TRUE(engine_->hasQuit());
}

// Destroys its target from its quit hook, as a game releasing its content at quit does.
class QuitReleaser : public engine::Component {
  ENGINE_COMPONENT("Tests.QuitReleaser")

 public:
  engine::GameObject* target = nullptr;

 protected:
  void OnApplicationQuit() override { engine::Destroy(target); }
};

// b has no Quit line because the QuitReleaser was added before b's Recorder, and its hook destroys
// b before b's turn comes. That destruction is finished before the remaining objects are taken
// down, so b's two hooks come ahead of a's.
TEST_F(LifecycleTest, WhatAQuitHookDestroysStillGetsItsDisableAndDestroyHooks) {
  engine::GameObject::Create("q")->AddComponent<QuitReleaser>()->target = engine::GameObject::Create("b");
  Add(engine::GameObject::Find("b"), "b");
  Add(engine::GameObject::Create("a"), "a");
  Step(1);
  Take();
  engine_->Quit();
  EXPECT_EQ(Take(), (Lines{"a.Quit", "b.OnDisable", "b.OnDestroy", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, PauseReachesEveryAwakeComponent) {
  Add(engine::GameObject::Create("a"), "a");
  Take();
  engine_->SetApplicationPaused(true);
  engine_->SetApplicationPaused(false);
  EXPECT_EQ(Take(), (Lines{"a.Pause", "a.Resume"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdates) {
  Recorder* r = Add(engine::GameObject::Create("a"), "a");
  // Disabled before its first frame, so Start is still owed and must come after the later
  // OnEnable, not get lost.
  r->SetEnabled(false);
  Take();
  Step(1, 0.01f);
  EXPECT_TRUE(Take().empty());
  r->SetEnabled(true);
  Step(1, 0.01f);
  EXPECT_EQ(Take(), (Lines{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, NewSceneDestroysItsObjectsButKeepsSurvivors) {
  auto* keep = engine::GameObject::Create("keep");
  // Called on the parent alone; the child survives through its parent, although it is attached
  // only afterwards.
  keep->DontDestroyOnLoad();
  auto* kid = engine::GameObject::Create("kid");
  kid->transform()->SetParent(keep->transform());
  engine::GameObject::Create("gone");
  engine_->NewScene();
  Step(1);
  EXPECT_NE(engine::GameObject::Find("keep"), nullptr);
  EXPECT_NE(engine::GameObject::Find("kid"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("gone"), nullptr);
  EXPECT_EQ(engine::GameObject::Create("fresh")->scene(), engine_->activeScene());
}

namespace {

// Overrides only Update; the frame loop need not visit it for the other per-frame hooks.
class UpdateOnly : public engine::Component {
  ENGINE_COMPONENT("Tests.UpdateOnly")

 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

// Declares no type of its own: what it overrides must still run.
class LateOnTop : public UpdateOnly {
 public:
  int late_updates = 0;

 protected:
  void LateUpdate() override { ++late_updates; }
};

class NoFrameHooks : public engine::Component {
  ENGINE_COMPONENT("Tests.NoFrameHooks")
};

}  // namespace

TEST_F(LifecycleTest, TheFrameLoopVisitsAComponentForTheHooksItsTypeOverrides) {
  engine::GameObject* o = engine::GameObject::Create("o");
  EXPECT_EQ(o->AddComponent<NoFrameHooks>()->FrameHooks(), 0u);
  EXPECT_EQ(o->AddComponent<UpdateOnly>()->FrameHooks(), unsigned{engine::kUpdateHook});
  EXPECT_EQ(o->transform()->FrameHooks(), 0u);
  auto* late = o->AddComponent<LateOnTop>();
  // LateOnTop has no ENGINE_COMPONENT of its own, so it reports all frame hooks. Taking over
  // UpdateOnly's kUpdateHook would leave its LateUpdate uncalled.
  EXPECT_EQ(late->FrameHooks(), unsigned{engine::kAllFrameHooks});
  Step();
  Step();
  EXPECT_EQ(late->updates, 2);
  EXPECT_EQ(late->late_updates, 2);
}
