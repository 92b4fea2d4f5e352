// EngineObjectExtend: the null test for engine object references.
#pragma once

#include "engine/core/object.h"
#include "engine/core/transform.h"

class EngineObjectExtend {
 public:
  EngineObjectExtend() = delete;

  // True when o is empty (never set) or names a destroyed object.
  static bool IsNull(const engine::Object* o) { return o == nullptr || !o->IsAlive(); }
  // The same for a transform reference.
  static bool IsNull(const engine::Transform* t) { return IsNull(static_cast<const engine::Object*>(t)); }
};
