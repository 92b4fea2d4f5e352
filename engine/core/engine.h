// The engine: owns the scene objects and steps frames deterministically.
//
// The frame contract: Engine::Step(dt) runs one frame in exactly this order (this comment is the one
// place it is written down; README and docs point here):
//   0. After Quit, Step does nothing.
//   1. Time advances: frameCount + 1, unscaledDeltaTime = dt, deltaTime = dt × timeScale, and both
//      clocks move on. Then the input state rolls over and takes the events fed since the last frame
//      (engine/input/input_state.h), and the Input stage systems run, so injected input already sees
//      the new time and what they feed counts for this frame.
//   2. Completions posted before this point are delivered, in the order they were posted (one posted
//      while delivering waits for the next frame); then log lines queued by worker threads reach the
//      message handlers (Log::DeliverQueued); then the Completion stage systems run.
//   3. Fixed steps: the scaled delta is added to an accumulator and every whole fixedDeltaTime in it
//      runs the Physics stage systems, then FixedUpdate of started, enabled components. At most 50
//      steps a frame; a frame that would need more drops the rest of the backlog.
//   4. Start of enabled components not yet started, then Update of started ones, in creation order.
//      Components created during this step wait for the next frame.
//   5. Frame-stepped tasks resume, in the order they started; a task whose owner died is stopped.
//   6. Animation stage systems (tweens, clip animation and animators, timelines, particles, audio),
//      in the order each was first used; audio advances by the unscaled dt (sound is real time).
//   7. LateUpdate hooks, then Gui stage systems.
//   8. End of frame: destroyed objects and components get OnDisable / OnDestroy (repeated until the
//      hooks destroy nothing more), finished or orphaned tasks are freed, then the dead are freed.
//
// One engine is current at a time (the most recently constructed one still alive, or the one being
// destroyed while its destructor runs); the static lookups (GameObject::Find, Time, ...) use it.
// Current() with no engine alive throws std::logic_error; code that may run without one (tools
// before their engine exists, static destructors, worker threads) asks HasCurrent() first.
//
// Services (engine/core/engine_services.h): the content system, web transfers and settings, the
// native side, system services, framework singletons and cached framework state all belong to an
// engine and die with it. Destruction: frame-stepped tasks, then the scene objects, then the
// services stage by stage (framework state, web transfers, content, platform).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_services.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/task.h"
#include "engine/core/time.h"
#include "engine/input/input_state.h"

namespace engine {

enum class FrameStage { Input, Completion, Physics, Animation, Gui };

class PackageFiles;
class Resources;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine; throws std::logic_error when none is alive.
  static Engine& Current();
  static bool HasCurrent();

  // Runs one frame of dt seconds (unscaled).
  void Step(float dt);

  FrameTime& time() { return time_; }
  Screen& screen() { return screen_; }
  ApplicationInfo& application() { return application_; }
  Layers& layers() { return layers_; }
  PackageFiles& packageFiles() { return *package_files_; }
  Resources& resources() { return *resources_; }
  EngineServices& services() { return services_; }
  // Touches, mouse and keys (engine/input/input_state.h); rolled over in step 1 of Step.
  InputState& input() { return input_; }
  Random& random() { return random_; }

  // A system run at a stage of every frame (web polling, tweens, physics, ...). Returns an id.
  int AddSystem(FrameStage stage, std::function<void()> system);
  void RemoveSystem(int id);

  // Runs fn in step 2 of the next frame: asynchronous work never completes inside the call that
  // started it.
  void PostCompletion(std::function<void()> fn);

  // Destroys an object (with its children and components) or one component: dead at once, hooks
  // and storage at the end of the frame.
  void Destroy(Object* object);

  // Application pause and quit. Quit delivers OnApplicationQuit to every live component, then
  // OnDisable, then OnDestroy, and frees every object.
  void SetApplicationPaused(bool paused);
  void Quit();
  // A script or the game asks to quit; the runner delivers Quit after the frame.
  void RequestQuit(int exit_code = 0) { quit_requested_ = true; quit_code_ = exit_code; }
  bool quitRequested() const { return quit_requested_; }
  int quitCode() const { return quit_code_; }
  bool hasQuit() const { return has_quit_; }

  // Scenes: every object belongs to the scene that was active when it was made, unless kept with
  // DontDestroyOnLoad. NewScene destroys the active scene's objects and makes a fresh one active.
  int activeScene() const { return active_scene_; }
  static constexpr int kDontDestroyScene = -1;
  void NewScene();

  // Root transforms of every scene, in order.
  std::vector<Transform*>& SceneRoots() { return roots_; }

  // Tasks (Component::StartTask).
  TaskHandle StartTask(Component& owner, Task task);
  void StopTasks(const Component& owner);
  size_t RunningTaskCount() const;
  // Scene objects alive (their storage not yet released), for the run's resource figures.
  size_t LiveObjectCount() const { return objects_.size(); }

  // Framework hooks: called for every component as it is created.
  void RegisterComponent(Component* component);
  GameObject* AdoptObject(std::unique_ptr<GameObject> object);

 private:
  struct ScheduledTask {
    std::shared_ptr<TaskRoot> root;
    Task::Handle top;
  };
  struct System {
    int id;
    FrameStage stage;
    std::function<void()> fn;
  };

  void RunStage(FrameStage stage);
  void RunFixedSteps();
  void RunStartAndUpdate();
  void RunTasks();
  void RunLateUpdate();
  void EndOfFrame();
  void ForgetDeadComponents();
  void ClearComponentLists();
  void ResumeTask(ScheduledTask& task);
  void FreeDeadTasks();
  void FinishDestroy(Component* component);

  FrameTime time_;
  Screen screen_;
  ApplicationInfo application_;
  Layers layers_;
  InputState input_;
  Random random_;
  std::unique_ptr<PackageFiles> package_files_;
  std::unique_ptr<Resources> resources_;
  EngineServices services_{*this};

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> components_;  // creation order; dead entries removed at end of frame
  // Subsequences of components_, in the same order: those not yet started, and those whose type
  // has each per-frame hook (Component::FrameHooks).
  std::vector<Component*> unstarted_;
  std::vector<Component*> update_hooks_;
  std::vector<Component*> late_update_hooks_;
  std::vector<Component*> fixed_update_hooks_;
  std::vector<Component*> pending_destroy_;
  std::vector<ScheduledTask> tasks_;
  std::vector<System> systems_;
  int next_system_id_ = 1;
  std::vector<std::function<void()>> completions_;
  double fixed_accumulator_ = 0;
  int active_scene_ = 1;
  bool quit_requested_ = false;
  int quit_code_ = 0;
  bool has_quit_ = false;
  bool in_task_step_ = false;
};

// Shorthands for the current engine.
inline FrameTime& Time() { return Engine::Current().time(); }
void Destroy(Object* object);

}  // namespace engine
