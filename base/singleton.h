// Singleton bases: Singleton<T> for plain objects made on first use, and the failure they raise.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace Common::Template {

class SingletonException : public std::runtime_error {
 public:
  explicit SingletonException(const std::string& msg) : std::runtime_error(msg) {}
};

// Base of plain singletons. T names itself with `static constexpr const char* kTypeName` (its full
// name, "Common.Utils.ResManager") and has a public parameterless constructor.
//
// Instance() constructs T on first use; the base part of that construction throws
// SingletonException if an instance is already stored (so a second `T` made by other means
// fails), then T's Init() runs, and only then is the object stored. An Init must therefore not
// read Instance() of its own type. An instance belongs to the engine that was current when it was
// made and is destroyed when that engine ends (an end-of-engine hook, engine/core/engine_services.h);
// the next Instance() makes a fresh one under the engine then current. With no engine running,
// Instance() throws std::logic_error.
template <typename T>
class Singleton {
 public:
  static T* Instance() {
    if (!_Instance) {
      engine::Engine& owner = engine::Engine::Current();
      std::unique_ptr<T> created(new T());
      created->Init();
      _Instance = created.release();
      owner.services().AtEnd([] { delete std::exchange(_Instance, nullptr); });
    }
    return _Instance;
  }

  virtual void Init() { engine::LogInfo("init"); }
  virtual ~Singleton() = default;

 protected:
  Singleton() {
    if (_Instance) {
      throw SingletonException(std::string("This") + T::kTypeName + "Singleton Instance is not null !!!!!");
    }
  }

  static inline T* _Instance = nullptr;
};

}  // namespace Common::Template
