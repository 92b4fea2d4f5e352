// Seeker: asks the active path-finding system for paths on behalf of its object. A request is
// answered in a later frame (the engine's completion step), never inside StartPath; the path has
// gone through the object's enabled SimpleSmoothModifiers by then. A new request replaces one still
// waiting (the old callback never runs), and a destroyed seeker answers nothing.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/nav/path.h"

namespace engine {

class Seeker : public Component {
  ENGINE_COMPONENT("Seeker")

 public:
  using PathCallback = std::function<void(const Path&)>;

  void StartPath(Vector3 from, Vector3 to, PathCallback callback);
  // False while a request waits for its answer.
  bool IsDone() const { return !pending_; }

 private:
  void Answer(Vector3 from, Vector3 to, const PathCallback& callback);

  unsigned request_ = 0;  // the latest request; older answers are dropped
  bool pending_ = false;
};

}  // namespace engine
