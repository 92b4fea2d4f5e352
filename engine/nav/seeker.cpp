// Seeker requests: searched and smoothed in the completion step of the next frame.
#include "engine/nav/seeker.h"

#include "engine/core/engine.h"
#include "engine/nav/astar_path.h"
#include "engine/nav/simple_smooth_modifier.h"

namespace engine {

void Seeker::StartPath(Vector3 from, Vector3 to, PathCallback callback) {
  const unsigned request = ++request_;
  pending_ = true;
  Engine::Current().PostCompletion([self = Ref<Seeker>(this), request, from, to, callback = std::move(callback)] {
    Seeker* seeker = self.get();
    // Two quick calls get numbers 1 and 2; when 1 comes due request_ is 2, so it stops here and
    // pending_ stays true for 2.
    if (!seeker || seeker->request_ != request) return;
    // Cleared before Answer, so a callback that calls StartPath again leaves pending_ set for the
    // new request.
    seeker->pending_ = false;
    seeker->Answer(from, to, callback);
  });
}

void Seeker::Answer(Vector3 from, Vector3 to, const PathCallback& callback) {
  AstarPath* system = AstarPath::active();
  Path path = system ? system->FindPath(from, to) : Path::Failed("no active path-finding system");
  if (!path.error) {
    // Modifiers chain: each enabled one works on the previous one's output.
    for (SimpleSmoothModifier* modifier : gameObject()->GetComponents<SimpleSmoothModifier>()) {
      if (modifier->enabled()) path.vectorPath = modifier->Apply(path.vectorPath);
    }
  }
  if (callback) callback(path);
}

}  // namespace engine
