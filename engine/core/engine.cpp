// The frame loop, destruction, quit and the task scheduler.
#include "engine/core/engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/content/package_files.h"
#include "engine/content/resources.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Live engines in construction order; the last is current.
std::vector<Engine*>& LiveEngines() {
  static std::vector<Engine*> engines;
  return engines;
}
constexpr int kMaxFixedStepsPerFrame = 50;
}  // namespace

Engine::Engine()
    : package_files_(std::make_unique<PackageFiles>()), resources_(std::make_unique<Resources>()) {
  LiveEngines().push_back(this);
  Log::SetMainThread();
}

Engine::~Engine() {
  // While it goes, this engine is the current one: what its objects and services do on the way out
  // reaches this engine, also when a newer one was made before it was destroyed.
  std::erase(LiveEngines(), this);
  LiveEngines().push_back(this);
  for (ScheduledTask& t : tasks_) {
    // A coroutine frame's locals may refer to scene objects, so the frames go while objects_ is
    // still whole.
    if (t.top) t.top.destroy();
  }
  tasks_.clear();
  roots_.clear();
  ClearComponentLists();
  objects_.clear();
  services_.TearDown();
  std::erase(LiveEngines(), this);
}

Engine& Engine::Current() {
  if (LiveEngines().empty()) {
    throw std::logic_error(
        "no engine is running: the engine (or one of its services) was used before an engine was made or after it "
        "was destroyed");
  }
  return *LiveEngines().back();
}
bool Engine::HasCurrent() { return !LiveEngines().empty(); }

GameObject* Engine::AdoptObject(std::unique_ptr<GameObject> object) {
  objects_.push_back(std::move(object));
  return objects_.back().get();
}

void Engine::RegisterComponent(Component* component) {
  components_.push_back(component);
  unstarted_.push_back(component);
  // FrameHooks is virtual, so the component must be fully constructed here; from a base
  // constructor the call would not reach the derived type's override.
  const unsigned hooks = component->FrameHooks();
  if (hooks & kUpdateHook) update_hooks_.push_back(component);
  if (hooks & kLateUpdateHook) late_update_hooks_.push_back(component);
  if (hooks & kFixedUpdateHook) fixed_update_hooks_.push_back(component);
}

int Engine::AddSystem(FrameStage stage, std::function<void()> system) {
  systems_.push_back({next_system_id_, stage, std::move(system)});
  return next_system_id_++;
}

void Engine::RemoveSystem(int id) {
  std::erase_if(systems_, [id](const System& s) { return s.id == id; });
}

void Engine::PostCompletion(std::function<void()> fn) { completions_.push_back(std::move(fn)); }

void Engine::RunStage(FrameStage stage) {
  auto systems = systems_;  // a system may add or remove systems
  // Because this walks the copy, a system removed during the stage still gets its turn, and one
  // added first runs the next time its stage does.
  for (const System& s : systems) {
    if (s.stage == stage) s.fn();
  }
}

void Engine::Step(float dt) {
  if (has_quit_) return;
  ++time_.frameCount;
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.unscaledTime += dt;
  time_.time += time_.deltaTime;
  {
    // The enclosing braces end this window's life after the Input systems, before any completion
    // runs.
    InputState::LiveWindow live_input = input_.BeginFrame(time_.unscaledTime);
    RunStage(FrameStage::Input);
  }

  std::vector<std::function<void()>> due;
  // Swapping the queue out lets a completion post another without growing the vector being walked.
  due.swap(completions_);
  for (auto& fn : due) fn();
  Log::DeliverQueued();
  RunStage(FrameStage::Completion);

  RunFixedSteps();
  RunStartAndUpdate();
  RunTasks();
  RunStage(FrameStage::Animation);
  RunLateUpdate();
  RunStage(FrameStage::Gui);
  EndOfFrame();
}

void Engine::RunFixedSteps() {
  fixed_accumulator_ += time_.deltaTime;
  int steps = 0;
  // With fixedDeltaTime 0.02 and a deltaTime of 0.05, two steps run and 0.01 stays; the next 0.05
  // makes 0.06 and three steps run. The 1e-7 keeps rounding from losing a step that is due.
  while (fixed_accumulator_ + 1e-7 >= time_.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
    fixed_accumulator_ -= time_.fixedDeltaTime;
    ++steps;
    RunStage(FrameStage::Physics);
    // Walks by index up to a count taken beforehand, since a hook may create components and
    // reallocate the list. Dead entries stay in place until EndOfFrame, so the indices hold.
    for (size_t i = 0, n = fixed_update_hooks_.size(); i < n; ++i) {
      Component* c = fixed_update_hooks_[i];
      if (c->IsAlive() && c->started_ && c->enable_notified_) c->FixedUpdate();
    }
  }
  if (steps == kMaxFixedStepsPerFrame) fixed_accumulator_ = 0;  // a huge frame: drop the backlog
}

void Engine::RunStartAndUpdate() {
  // Components made by a Start or Update hook wait for the next frame: both loops stop at what
  // existed when the step began.
  const size_t unstarted = unstarted_.size();
  const size_t updating = update_hooks_.size();
  for (size_t i = 0; i < unstarted; ++i) {
    Component* c = unstarted_[i];
    if (c->IsAlive() && c->enable_notified_ && !c->started_) {
      c->started_ = true;
      c->Start();
    }
  }
  // Those still waiting (disabled, inactive) stay, in order, ahead of any made meanwhile.
  const auto waiting_end = std::remove_if(unstarted_.begin(), unstarted_.begin() + static_cast<std::ptrdiff_t>(unstarted),
                                          [](const Component* c) { return !c->IsAlive() || c->started_; });
  // Only the first `unstarted` entries are compacted. If A has started, B is disabled and A's
  // Start made C, the list goes from A, B, C to B, C.
  unstarted_.erase(waiting_end, unstarted_.begin() + static_cast<std::ptrdiff_t>(unstarted));
  for (size_t i = 0; i < updating; ++i) {
    Component* c = update_hooks_[i];
    // A component started by the loop above passes this test, so its first Update comes in the
    // same frame as its Start.
    if (c->IsAlive() && c->enable_notified_ && c->started_) c->Update();
  }
}

void Engine::RunLateUpdate() {
  for (size_t i = 0, n = late_update_hooks_.size(); i < n; ++i) {
    Component* c = late_update_hooks_[i];
    if (c->IsAlive() && c->enable_notified_ && c->started_) c->LateUpdate();
  }
}

TaskHandle Engine::StartTask(Component& owner, Task task) {
  if (!task.valid()) return {};
  if (!owner.IsAlive()) return {};
  auto root = std::make_shared<TaskRoot>();
  // From here on the scheduler is responsible for the coroutine frame: FreeDeadTasks or the
  // destructor destroys it.
  Task::Handle top = task.release();
  top.promise().root = root.get();
  root->owner = owner.id();
  root->top = top;
  root->current = top;
  tasks_.push_back({root, top});
  // Resumed through a copy, because the first step may start further tasks and reallocate tasks_.
  // The copy also shares ownership of the root.
  ScheduledTask copy = tasks_.back();
  ResumeTask(copy);
  return TaskHandle(root);
}

void Engine::ResumeTask(ScheduledTask& task) {
  TaskRoot& root = *task.root;
  std::coroutine_handle<> h = root.current;
  // Cleared before the resume, so that a wait condition set during the step survives it.
  root.ready = nullptr;
  h.resume();
  // An exception that ends a task is logged here and goes no further, so the other tasks and the
  // rest of the frame still run.
  if (root.done && task.top.promise().error) {
    try {
      std::rethrow_exception(task.top.promise().error);
    } catch (const std::exception& e) {
      Log::Write(LogKind::Exception, e.what());
    } catch (...) {
      Log::Write(LogKind::Exception, "unknown exception in a frame-stepped task");
    }
  }
}

void Engine::RunTasks() {
  // The size is read again on each pass, so a task started by another task is reached in this same
  // loop.
  for (size_t i = 0; i < tasks_.size(); ++i) {
    ScheduledTask t = tasks_[i];
    TaskRoot& root = *t.root;
    if (root.done || root.stopped) continue;
    // The owner is looked up by id, so no pointer to a component that may already be freed is
    // followed.
    if (!Object::FindById(root.owner)) {
      root.stopped = true;
      continue;
    }
    if (!root.ready) continue;
    // With wait_frame 10, the task is passed over in frame 10 and its condition is first asked in
    // frame 11.
    if (root.wait_skips_own_frame && root.wait_frame >= time_.frameCount) continue;
    if (root.ready()) ResumeTask(t);
  }
}

void Engine::StopTasks(const Component& owner) {
  for (ScheduledTask& t : tasks_) {
    // Only marks the task, since it may be the one running now, and destroying a coroutine that is
    // not suspended is undefined behaviour. The frame is freed in FreeDeadTasks.
    if (t.root->owner == owner.id()) t.root->stopped = true;
  }
}

size_t Engine::RunningTaskCount() const {
  return std::count_if(tasks_.begin(), tasks_.end(), [](const ScheduledTask& t) {
    return !t.root->done && !t.root->stopped && Object::FindById(t.root->owner);
  });
}

void Engine::FreeDeadTasks() {
  std::erase_if(tasks_, [](ScheduledTask& t) {
    bool dead = t.root->done || t.root->stopped || !Object::FindById(t.root->owner);
    if (dead) {
      // The root can outlive the frame through a TaskHandle, so its flags are settled here: a task
      // that ran to its end reads as done and not stopped, even if StopTasks marked it.
      t.root->stopped = !t.root->done;
      t.top.destroy();
    }
    return dead;
  });
}

void Engine::Destroy(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    go->transform()->Detach();
    go->transform()->parent_ = nullptr;
    go->MarkDeadRecursive(pending_destroy_);
    return;
  }
  auto* component = dynamic_cast<Component*>(object);
  if (!component) return;
  if (component == component->transform()) {
    Log::Write(LogKind::Error, "Can't destroy Transform component of '" + component->gameObject()->name() +
                                   "'. Destroy the object instead.");
    return;
  }
  component->MarkDead();
  pending_destroy_.push_back(component);
}

void Destroy(Object* object) { Engine::Current().Destroy(object); }

void Engine::FinishDestroy(Component* c) {
  if (c->destroy_delivered_) return;
  // Set before the hooks run, so OnDisable and OnDestroy are not delivered twice; Quit sets the
  // same flag for the components it handles itself.
  c->destroy_delivered_ = true;
  if (c->enable_notified_) {
    c->enable_notified_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
}

void Engine::EndOfFrame() {
  // Whatever dies goes through pending_destroy_, so a frame that destroyed nothing has nothing to
  // free (and skips walking every object and component).
  const bool anything_died = !pending_destroy_.empty();
  // Hooks may destroy more: keep going until nothing is pending.
  while (!pending_destroy_.empty()) {
    std::vector<Component*> batch;
    // Hooks that destroy more objects add to the emptied pending_destroy_ and not to the batch
    // being walked; the outer loop then takes them as the next batch.
    batch.swap(pending_destroy_);
    for (Component* c : batch) FinishDestroy(c);
  }
  // Comes before the early return because tasks can finish in a frame where nothing died, and
  // before any storage is freed.
  FreeDeadTasks();
  if (!anything_died) return;
  // These lists hold raw pointers and the filter calls IsAlive through them, so they must be
  // purged before the components are freed below.
  ForgetDeadComponents();
  for (auto& object : objects_) {
    if (object->IsAlive()) {
      std::erase_if(object->components_, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
    }
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); });
}

void Engine::ForgetDeadComponents() {
  const auto dead = [](const Component* c) { return !c->IsAlive(); };
  for (auto* list : {&components_, &unstarted_, &update_hooks_, &late_update_hooks_, &fixed_update_hooks_}) {
    std::erase_if(*list, dead);
  }
}

void Engine::ClearComponentLists() {
  for (auto* list : {&components_, &unstarted_, &update_hooks_, &late_update_hooks_, &fixed_update_hooks_}) {
    list->clear();
  }
}

void Engine::SetApplicationPaused(bool paused) {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->IsAlive() && c->awoken_) c->OnApplicationPause(paused);
  }
}

void Engine::Quit() {
  if (has_quit_) return;
  EndOfFrame();
  // Held as Ref and not as raw pointers, because the EndOfFrame between phases can free
  // components; each phase checks get() again.
  std::vector<Ref<Component>> live(components_.begin(), components_.end());
  // Whatever a phase's hooks destroy gets its own disable and destroy hooks before the next phase,
  // as at the end of any frame, so nothing it registered elsewhere outlives it unannounced.
  for (auto& ref : live) {
    if (Component* c = ref.get(); c && c->awoken_) c->OnApplicationQuit();
  }
  EndOfFrame();
  for (auto& ref : live) {
    if (Component* c = ref.get(); c && c->enable_notified_) {
      c->enable_notified_ = false;
      c->OnDisable();
    }
  }
  EndOfFrame();
  for (auto& ref : live) {
    if (Component* c = ref.get(); c && c->awoken_) {
      // Marks the delivery, so if a hook destroys this component, the EndOfFrame below does not
      // send OnDestroy again.
      c->destroy_delivered_ = true;
      c->OnDestroy();
    }
  }
  EndOfFrame();
  has_quit_ = true;
  for (auto& object : objects_) object->MarkDeadRecursive(pending_destroy_);
  // The phases above have already sent the hooks, so the list is dropped without going through
  // FinishDestroy.
  pending_destroy_.clear();
  roots_.clear();
  FreeDeadTasks();
  ClearComponentLists();
  objects_.clear();
}

void Engine::NewScene() {
  // Loops over a copy, so changes to roots_ during destruction cannot disturb the iteration.
  auto roots = roots_;
  for (Transform* root : roots) {
    // Objects kept across scenes carry kDontDestroyScene, -1, which never equals the active
    // number: that starts at 1 and only grows.
    if (root->gameObject()->scene_ == active_scene_) Destroy(root->gameObject());
  }
  ++active_scene_;
}

}  // namespace engine
