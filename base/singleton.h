// Singleton bases: Singleton<T> for plain objects made on first use, and the failure they raise.
#pragma once

#include <stdexcept>
#include <string>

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
// read Instance() of its own type. Instances live until the process ends.
template <typename T>
class Singleton {
 public:
  static T* Instance() {
    if (!_Instance) {
      T* created = new T();
      created->Init();
      _Instance = created;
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
