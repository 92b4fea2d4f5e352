// Timelines: their duration, tracks, and reading them from a director's template fields.
#include "engine/anim/timeline_asset.h"

#include <algorithm>

#include "engine/core/field_reader.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// The array member `name` of a template object, or nullptr.
const rapidjson::Value* ArrayField(const FieldReader& fields, const char* name) {
  const rapidjson::Value* object = fields.raw();
  // FindMember may only be called on a JSON object, so a missing or differently typed value ends
  // here.
  if (!object || !object->IsObject()) return nullptr;
  auto found = object->FindMember(name);
  // A member that is not an array counts as absent, so callers can use GetArray on any non-null
  // result.
  return found != object->MemberEnd() && found->value.IsArray() ? &found->value : nullptr;
}

// The track's kind picks both the list that is read and the shape of its entries: a "clips" list
// on a signal track is ignored.
void ReadEntries(const FieldReader& fields, TrackAsset& track) {
  const char* list = track.kind() == TrackKind::Activation ? "spans"
                     : track.kind() == TrackKind::Signal   ? "markers"
                                                           : "clips";
  const rapidjson::Value* entries = ArrayField(fields, list);
  if (!entries) return;
  for (const rapidjson::Value& item : entries->GetArray()) {
    const FieldReader entry(&item);
    switch (track.kind()) {
      case TrackKind::Animation:
      case TrackKind::Audio: {
        TrackClip clip;
        clip.clip = entry.String("clip");
        clip.start = entry.Float("start");
        clip.length = entry.Float("length");
        // Entries may stand in any order in the content, since AddClip sorts them in by start
        // time.
        track.AddClip(std::move(clip));
        break;
      }
      case TrackKind::Activation: track.AddSpan({entry.Float("start"), entry.Float("end")}); break;
      case TrackKind::Signal: track.AddMarker({entry.Float("time"), entry.String("name")}); break;
    }
  }
}
}  // namespace

double TimelineAsset::duration() const {
  // An authored 0 counts as set; only a negative value falls through to the tracks.
  if (duration_ >= 0) return duration_;
  double end = 0;
  // Muted tracks count too. Tracks ending at 2.5 and 4 give 4, no tracks give 0. Nothing is
  // cached, so a clip length filled in later moves the end.
  for (const auto& track : tracks_) end = std::max(end, track->end());
  return end;
}

std::vector<TrackAsset*> TimelineAsset::GetOutputTracks() {
  std::vector<TrackAsset*> out;
  out.reserve(tracks_.size());
  for (const auto& track : tracks_) out.push_back(track.get());
  return out;
}

TrackAsset& TimelineAsset::AddTrack(std::string name, TrackKind kind) {
  // Each track is its own heap object, so the returned reference stays valid when the vector
  // grows.
  tracks_.push_back(std::make_shared<TrackAsset>(std::move(name), kind));
  return *tracks_.back();
}

std::unique_ptr<TimelineAsset> TimelineAsset::Read(const FieldReader& fields) {
  auto timeline = std::make_unique<TimelineAsset>();
  // The fallback of -1 is the unset value, which leaves the duration to the tracks.
  if (fields.Has("duration")) timeline->SetDuration(fields.Float("duration", -1));
  const rapidjson::Value* tracks = ArrayField(fields, "tracks");
  if (!tracks) return timeline;
  for (const rapidjson::Value& item : tracks->GetArray()) {
    const FieldReader entry(&item);
    const std::string name = entry.String("name");
    const std::string kind_name = entry.String("kind");
    TrackKind kind;
    // Decided before AddTrack, so a skipped entry leaves no empty track behind.
    if (!TrackKindFromName(kind_name, &kind)) {
      LogWarning("PlayableDirector: track \"{0}\" of unknown kind \"{1}\" left out", name, kind_name);
      continue;
    }
    TrackAsset& track = timeline->AddTrack(name, kind);
    track.SetBinding(entry.String("binding"));
    track.SetMuted(entry.Bool("muted"));
    ReadEntries(entry, track);
  }
  return timeline;
}

}  // namespace engine
