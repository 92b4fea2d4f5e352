// PathTween: a path authored on an object (its waypoints in world space), played on the object's
// transform:
//
//   {"type": "PathTween", "waypoints": [[0, 0, 5], [5, 0, 5]], "duration": 2,
//    "pathType": "CatmullRom" | "Linear", "closed": false, "resolution": 10,
//    "orientToPath": false, "lookAhead": 0, "playOnStart": true,
//    "hasOnPlay": false, "hasOnComplete": false, ...timing fields (authored_timing.h)}
//
// The ease defaults to Linear here, so a path reads at even speed. onPlay is invoked as the path
// starts (after its delay) and onComplete as it ends; hasOnPlay / hasOnComplete tell whoever adds
// listeners whether the content means those events to be used. The tween is killed when the
// component is destroyed.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/vector.h"
#include "engine/tween/authored_timing.h"
#include "engine/tween/path_tweener.h"

namespace engine {

class PathTween : public Component {
  ENGINE_COMPONENT("PathTween")

 public:
  PathTween();

  std::vector<Vector3> waypoints;
  AuthoredTiming timing;
  tween::PathOptions path;
  bool playOnStart = true;
  bool hasOnPlay = false;
  bool hasOnComplete = false;
  Event<> onPlay;
  Event<> onComplete;

  // Starts the path from where the object is, or resumes it if paused; one that has ended or was
  // killed starts anew.
  void Play();
  void Pause();
  // The live tween, or nullptr before the first Play.
  const std::shared_ptr<Tween>& tween() const { return tween_; }

  void ReadFields(const FieldReader& fields) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<Tween> tween_;
};

}  // namespace engine
