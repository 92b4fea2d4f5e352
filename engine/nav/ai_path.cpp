// The path follower's searches and template fields.
#include "engine/nav/ai_path.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/nav/seeker.h"

namespace engine {

// Keeps a follower supplied with a recent path. Update counts time and calls SearchPath once the
// interval has passed and no request is outstanding; SearchPath restarts the clock and raises the
// pending flag, and the seeker's callback lowers it and replaces the waypoints.
void AIPath::SearchPath() {
  if (!std::isfinite(destination.x) || !std::isfinite(destination.y) || !std::isfinite(destination.z)) return;
  Seeker* seeker = gameObject()->GetComponent<Seeker>();
  if (!seeker) {
    Log::Write(LogKind::Warning, "AIPath.SearchPath: " + gameObject()->name() + " has no Seeker");
    return;
  }
  since_search_ = 0;
  // Raised before StartPath, so a callback that runs inside that call still leaves it false.
  path_pending_ = true;
  // The callback holds a Ref, not a bare pointer, and does nothing if the component is gone when
  // the path arrives.
  seeker->StartPath(transform()->position(), destination, [self = Ref<AIPath>(this)](const Path& found) {
    AIPath* follower = self.get();
    if (!follower) return;
    follower->path_pending_ = false;
    follower->path_ = found.vectorPath;
  });
}

void AIPath::Update() {
  if (!canSearch) return;
  since_search_ += Time().deltaTime;
  // The clock also runs while a search is pending or no destination is set, so the next search may
  // start on the first Update after that ends.
  if (since_search_ >= repathRate && !path_pending_) SearchPath();
}

void AIPath::ReadFields(const FieldReader& fields) {
  repathRate = fields.Float("repathRate", repathRate);
  slowdownDistance = fields.Float("slowdownDistance", slowdownDistance);
  endReachedDistance = fields.Float("endReachedDistance", endReachedDistance);
  if (fields.Has("whenCloseToDestination")) {
    whenCloseToDestination = fields.String("whenCloseToDestination") == "ContinueToExactDestination"
                                 ? CloseToDestinationMode::ContinueToExactDestination
                                 : CloseToDestinationMode::Stop;
  }
  rotationSpeed = fields.Float("rotationSpeed", rotationSpeed);
  radius = fields.Float("radius", radius);
  height = fields.Float("height", height);
  maxSpeed = fields.Float("maxSpeed", maxSpeed);
  canSearch = fields.Bool("canSearch", canSearch);
  canMove = fields.Bool("canMove", canMove);
  destination = fields.Vec3("destination", destination);
}

}  // namespace engine
