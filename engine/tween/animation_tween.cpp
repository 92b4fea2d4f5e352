// The authored tween list: reading entries, making their tweens and playing them.
#include "engine/tween/animation_tween.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"
#include "engine/tween/tweeners.h"
#include "engine/ui/widgets.h"

namespace engine {

namespace {
// Turns authored entries into live tweens and controls them as a group, by id or by index.
// ReadFields fills entries_, and MakeTweens later builds live_ from it, one slot per entry in the
// same order, so an index means the same entry in both lists. The play, restart and lookup calls
// make the tweens first if Start has not done so. A slot may hold null when its entry could not be
// made, so code that walks live_ checks for that.
struct NamedKind {
  AuthoredTween::Kind kind;
  const char* name;
};
// KindFromName searches this table, so a kind without a row here cannot be named in content.
constexpr NamedKind kKinds[] = {
    {AuthoredTween::Kind::Move, "Move"},           {AuthoredTween::Kind::MoveY, "MoveY"},
    {AuthoredTween::Kind::LocalMoveX, "LocalMoveX"}, {AuthoredTween::Kind::LocalMoveY, "LocalMoveY"},
    {AuthoredTween::Kind::Rotate, "Rotate"},       {AuthoredTween::Kind::Scale, "Scale"},
    {AuthoredTween::Kind::SizeDelta, "SizeDelta"}, {AuthoredTween::Kind::Fade, "Fade"},
};

// "to" as the kind takes it: a number (its x) or an array.
Vector3 ReadTo(const FieldReader& fields, AuthoredTween::Kind kind) {
  switch (kind) {
    case AuthoredTween::Kind::Move:
    case AuthoredTween::Kind::Rotate: return fields.Vec3("to");
    case AuthoredTween::Kind::SizeDelta: return fields.Vec2("to");
    // One-number kinds keep their value in x: "to": 40 becomes (40, 0, 0), and Make passes on
    // to.x.
    default: return {fields.Float("to"), 0, 0};
  }
}
}  // namespace

// Writes *kind only on a match, which must be exact, including case.
bool AuthoredTween::KindFromName(const std::string& name, Kind* kind) {
  for (const NamedKind& k : kKinds) {
    if (name == k.name) {
      *kind = k.kind;
      return true;
    }
  }
  return false;
}

std::shared_ptr<Tween> AuthoredTween::Make(GameObject& object) const {
  Transform& t = *object.transform();
  std::shared_ptr<Tween> made;
  switch (kind) {
    case Kind::Move: made = tween::Move(t, to, timing.duration); break;
    case Kind::MoveY: made = tween::MoveY(t, to.x, timing.duration); break;
    case Kind::LocalMoveX: made = tween::LocalMoveX(t, to.x, timing.duration); break;
    case Kind::LocalMoveY: made = tween::LocalMoveY(t, to.x, timing.duration); break;
    case Kind::Rotate: made = tween::Rotate(t, to, timing.duration); break;
    case Kind::Scale: made = tween::Scale(t, to.x, timing.duration); break;
    case Kind::SizeDelta:
      // The object's transform may be a plain Transform. The cast then gives null, made stays
      // empty, and the warning below reports it.
      if (auto* rect = dynamic_cast<RectTransform*>(&t)) made = tween::SizeDelta(*rect, Vector2(to), timing.duration, snapping);
      break;
    case Kind::Fade:
      if (auto* text = object.GetComponent<Text>()) made = tween::Fade(*text, to.x, timing.duration);
      break;
  }
  if (!made) {
    LogWarning("AnimationTween on {0}: tween \"{1}\" needs a {2}", object.name(), id,
               kind == Kind::Fade ? "Text" : "RectTransform");
    return nullptr;
  }
  // Duration already went into the tween when it was made; the remaining timing fields are set
  // here.
  timing.ApplyTo(*made);
  made->SetAutoKill(auto_kill);
  // Paused rather than left unmade, so the tween already exists when Play or GetTween asks for it.
  if (!auto_play) made->Pause();
  return made;
}

void AnimationTween::ReadFields(const FieldReader& fields) {
  Component::ReadFields(fields);
  const rapidjson::Value* list = fields.raw() && fields.raw()->IsObject() && fields.raw()->HasMember("tweens")
                                     ? &(*fields.raw())["tweens"]
                                     : nullptr;
  if (!list || !list->IsArray()) return;
  for (const rapidjson::Value& item : list->GetArray()) {
    const FieldReader entry(&item);
    AuthoredTween authored;
    authored.id = entry.String("id");
    const std::string kind = entry.String("tween");
    // The kind has to be known before "to" is read, since it decides whether a number or an array
    // is expected.
    if (!AuthoredTween::KindFromName(kind, &authored.kind)) {
      LogWarning("AnimationTween: unknown tween \"{0}\" (id \"{1}\") left out", kind, authored.id);
      continue;
    }
    authored.to = ReadTo(entry, authored.kind);
    authored.timing.Read(entry, "AnimationTween \"" + authored.id + "\"");
    // The current member value is passed as the fallback, so a missing field keeps the struct's
    // default.
    authored.snapping = entry.Bool("snapping", authored.snapping);
    authored.auto_play = entry.Bool("autoPlay", authored.auto_play);
    authored.auto_kill = entry.Bool("autoKill", authored.auto_kill);
    entries_.push_back(std::move(authored));
  }
}

void AnimationTween::Start() { MakeTweens(); }

void AnimationTween::OnDestroy() {
  for (auto& tween : live_) {
    // Other code may still hold the shared pointer from GetTween, so dropping live_ alone would
    // not end the tween.
    if (tween) tween->Kill();
  }
}

void AnimationTween::MakeTweens() {
  // A filled live_ means the tweens were already made, so Start after an earlier Play does not
  // create a second set.
  if (!live_.empty() || !gameObject()) return;
  // A null from Make is stored too. Skipping it would shift later tweens away from their entries.
  for (const AuthoredTween& entry : entries_) live_.push_back(entry.Make(*gameObject()));
}

std::shared_ptr<Tween> AnimationTween::GetTween(size_t index) {
  if (!IsAlive()) return nullptr;
  MakeTweens();
  return index < live_.size() ? live_[index] : nullptr;
}

std::shared_ptr<Tween> AnimationTween::GetTween(const std::string& id) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    // With duplicate ids the first entry wins here, whereas Play(id) plays all of them.
    if (entries_[i].id == id) return GetTween(i);
  }
  return nullptr;
}

// The caller must have run MakeTweens and checked the index, as there is no bounds check here.
void AnimationTween::PlayEntry(size_t index) {
  // A reference to the slot, so a tween made anew replaces the old one in live_ and later calls
  // find it.
  std::shared_ptr<Tween>& tween = live_[index];
  // A killed tween cannot be resumed, so it is rebuilt from its entry. This is the usual case for
  // autoKill entries that have finished.
  if (tween && !tween->IsActive()) tween = entries_[index].Make(*gameObject());
  if (!tween) return;
  if (tween->IsComplete()) {
    tween->Restart();
  } else {
    tween->Play();
  }
}

void AnimationTween::Play() {
  if (!IsAlive()) return;
  MakeTweens();
  for (size_t i = 0; i < live_.size(); ++i) PlayEntry(i);
}

void AnimationTween::Play(const std::string& id) {
  if (!IsAlive()) return;
  MakeTweens();
  for (size_t i = 0; i < live_.size(); ++i) {
    if (entries_[i].id == id) PlayEntry(i);
  }
}

std::shared_ptr<Tween> AnimationTween::PlayAt(size_t index) {
  if (!IsAlive()) return nullptr;
  MakeTweens();
  if (index >= live_.size()) return nullptr;
  PlayEntry(index);
  // Read after PlayEntry, which may have put a new tween in the slot.
  return live_[index];
}

void AnimationTween::Pause() {
  // Does not call MakeTweens: before the tweens exist there is nothing to pause.
  for (auto& tween : live_) {
    if (tween) tween->Pause();
  }
}

void AnimationTween::Restart() {
  if (!IsAlive()) return;
  MakeTweens();
  for (auto& tween : live_) {
    if (tween) tween->Restart();
  }
}

bool AnimationTween::IsPlaying() const {
  for (const auto& tween : live_) {
    if (tween && tween->IsPlaying()) return true;
  }
  return false;
}

}  // namespace engine
