// The services an engine owns: one object of each type, made on first use and destroyed with the
// engine, so that nothing one run makes or configures reaches the next engine.
//
//   engine::WebMulti& multi = engine::Engine::Current().services().Get<engine::WebMulti>();
//
// The static access points (ContentSystem::Instance(), WebMulti::Instance(), ...) are such
// lookups on the current engine. A service type says when it dies relative to the others:
//
//   static constexpr engine::ServiceStage kServiceStage = engine::ServiceStage::Content;
//
// and is made with T(Engine&) when it has that constructor, else with T().
//
// End-of-engine hooks: state that is not an object of its own (a singleton's instance, statics the
// framework caches) is tied to an engine with AtEnd, registered when it is first used under that
// engine; state written through plain statics that have no first use to hook registers once for the
// whole process with EveryEngineEnd. Both run at the Framework stage.
//
// Teardown, when the engine is destroyed (after its scene objects and tasks are gone, while it is
// still the current engine): stage by stage in the order of ServiceStage, newest first within a
// stage; the EveryEngineEnd hooks run after the engine's own Framework-stage entries. A service made
// during teardown is torn down in its stage's turn, or at once when that stage has passed.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class Engine;

// The order services die in, first to last.
enum class ServiceStage {
  Framework,  // singletons and cached framework state: they may still use every service below
  Transfers,  // network transfers: cancelled before what they download into goes
  Content,    // the content system and the bundle cache
  Platform,   // settings and system-side services (native side, notifications, web settings)
};

class EngineServices {
 public:
  explicit EngineServices(Engine& engine) : engine_(engine) {}
  ~EngineServices() { TearDown(); }
  EngineServices(const EngineServices&) = delete;
  EngineServices& operator=(const EngineServices&) = delete;

  // This engine's T, made on first use.
  template <typename T>
  T& Get() {
    if (T* found = Find<T>()) return *found;
    std::shared_ptr<T> made;
    if constexpr (std::is_constructible_v<T, Engine&>) {
      made = std::make_shared<T>(engine_);
    } else {
      made = std::make_shared<T>();
    }
    T& service = *made;
    Add(typeid(T), T::kServiceStage, std::move(made));
    return service;
  }
  // This engine's T, or nullptr when it was not made.
  template <typename T>
  T* Find() const {
    return static_cast<T*>(Lookup(typeid(T)));
  }

  // Runs `hook` when this engine ends (Framework stage, newest first).
  void AtEnd(std::function<void()> hook);
  // Runs `hook` when any engine ends, for the rest of the process (see the header comment).
  static void EveryEngineEnd(std::function<void()> hook);

  // Destroys every service and runs the hooks, in the order above. The engine's destructor calls it.
  void TearDown();

 private:
  struct Entry {
    std::type_index type;
    ServiceStage stage;
    std::shared_ptr<void> object;
  };

  void Add(std::type_index type, ServiceStage stage, std::shared_ptr<void> object);
  void* Lookup(std::type_index type) const;
  // Takes the newest entry of the earliest stage out of the table (the table must not be empty).
  Entry TakeNext();

  Engine& engine_;
  std::vector<Entry> entries_;  // creation order
  bool every_engine_hooks_run_ = false;
};

}  // namespace engine
