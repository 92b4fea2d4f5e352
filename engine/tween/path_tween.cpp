// The authored path: reading it, and playing it with its events.
#include "engine/tween/path_tween.h"

#include <optional>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
// Reads an authored path and moves the object along it, raising events at the start and on
// completion. ReadFields fills the public settings, and Play builds a tween from them when there
// is none to resume. Settings changed during a run therefore take effect only when a later Play
// builds a new tween. The component keeps that tween in tween_ to pause it, resume it or kill it
// on destruction.
std::optional<Vector3> ReadPoint(const rapidjson::Value& item) {
  if (!item.IsArray() || item.Size() != 3) return std::nullopt;
  for (const auto& c : item.GetArray()) {
    if (!c.IsNumber()) return std::nullopt;
  }
  return Vector3{item[0].GetFloat(), item[1].GetFloat(), item[2].GetFloat()};
}
}  // namespace

// Set before any fields are read, so a path without an "ease" runs at Linear rather than the
// general default, OutQuad.
PathTween::PathTween() { timing.ease = Ease::Linear; }

void PathTween::ReadFields(const FieldReader& fields) {
  Component::ReadFields(fields);
  timing.Read(fields, "PathTween");
  if (const rapidjson::Value* raw = fields.raw(); raw && raw->IsObject() && raw->HasMember("waypoints")) {
    const rapidjson::Value& list = (*raw)["waypoints"];
    if (list.IsArray()) {
      // Cleared only once an array is found, so a missing or mistyped list keeps the waypoints
      // already set. A bad item is skipped and the rest still load.
      waypoints.clear();
      for (const rapidjson::Value& item : list.GetArray()) {
        if (auto point = ReadPoint(item)) {
          waypoints.push_back(*point);
        } else {
          // The fields may be read while the component has no object, so the name falls back to
          // empty text.
          LogWarning("PathTween on {0}: a waypoint that is not [x, y, z] left out", gameObject() ? gameObject()->name() : "");
        }
      }
    }
  }
  if (fields.Has("pathType")) {
    const std::string type = fields.String("pathType");
    if (type == "Linear") path.type = PathType::Linear;
    else if (type == "CatmullRom") path.type = PathType::CatmullRom;
    else LogWarning("PathTween: unknown path type \"{0}\", using CatmullRom", type);
  }
  path.closed = fields.Bool("closed", path.closed);
  path.resolution = fields.Int("resolution", path.resolution);
  path.orient = fields.Bool("orientToPath", path.orient);
  path.look_ahead = fields.Float("lookAhead", path.look_ahead);
  playOnStart = fields.Bool("playOnStart", playOnStart);
  hasOnPlay = fields.Bool("hasOnPlay", hasOnPlay);
  hasOnComplete = fields.Bool("hasOnComplete", hasOnComplete);
}

void PathTween::Start() {
  if (playOnStart) Play();
}

void PathTween::OnDestroy() {
  if (tween_) tween_->Kill();
}

void PathTween::Play() {
  if (!IsAlive() || !gameObject()) return;
  // An unfinished tween, paused or running, continues from where it stands; calling Play again
  // does not send it back to the start.
  if (tween_ && tween_->IsActive() && !tween_->IsComplete()) {
    tween_->Play();
    return;
  }
  // A completed tween may still be alive, so it is killed before its replacement takes over the
  // same transform.
  if (tween_) tween_->Kill();
  tween_ = tween::Path(*gameObject()->transform(), waypoints, timing.duration, path);
  // Applied straight after the tween is made, since only the duration and path were passed to it.
  timing.ApplyTo(*tween_);
  // Through a reference: the tween may outlive this component when only the component is destroyed.
  Ref<PathTween> self(this);
  tween_->OnStart([self] {
    // The reference gives null once the component is gone, and the event is then skipped.
    if (PathTween* p = self.get()) p->onPlay.Invoke();
  });
  tween_->OnComplete([self] {
    if (PathTween* p = self.get()) p->onComplete.Invoke();
  });
}

void PathTween::Pause() {
  if (tween_) tween_->Pause();
}

}  // namespace engine
