// AnimationTween: tweens authored on an object in its template, played together or by id. Each
// entry moves one property of the object it sits on:
//
//   {"type": "AnimationTween", "tweens": [
//     {"id": "show", "tween": "LocalMoveY", "to": 40, "duration": 0.5, "ease": "OutBack",
//      "autoPlay": true, "autoKill": false, ...timing fields (authored_timing.h)},
//     {"id": "grow", "tween": "SizeDelta", "to": [300, 80], "snapping": true}]}
//
// "tween" is one of Move, MoveY, LocalMoveX, LocalMoveY, Rotate (to: Euler angles), Scale (to: a
// number), SizeDelta (on a RectTransform), Fade (the Text's alpha); "to" is a number or an array
// as the kind takes. An unknown kind is a warning and the entry is left out. The live tweens are
// made at Start (or when first asked for), those with autoPlay (default true) playing; autoKill
// defaults to false so they can be played again. They are killed when the component is destroyed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/tween/authored_timing.h"

namespace engine {

class GameObject;

struct AuthoredTween {
  enum class Kind { Move, MoveY, LocalMoveX, LocalMoveY, Rotate, Scale, SizeDelta, Fade };

  std::string id;
  Kind kind = Kind::Move;
  Vector3 to;  // the one-number kinds use x, SizeDelta x and y
  AuthoredTiming timing;
  bool snapping = false;
  bool auto_play = true;
  bool auto_kill = false;

  // The kind named in content, or false.
  static bool KindFromName(const std::string& name, Kind* kind);
  // A live tween of this entry on `object`; nullptr (with a warning) when the object lacks what
  // the kind moves (a RectTransform, a Text).
  std::shared_ptr<Tween> Make(GameObject& object) const;
};

class AnimationTween : public Component {
  ENGINE_COMPONENT("AnimationTween")

 public:
  // The authored entries; changes count until the live tweens are made.
  std::vector<AuthoredTween>& entries() { return entries_; }
  const std::vector<AuthoredTween>& entries() const { return entries_; }

  // The live tween of entry `index` (or the first entry with `id`), made first if need be;
  // nullptr when there is no such entry or it could not be made.
  std::shared_ptr<Tween> GetTween(size_t index);
  std::shared_ptr<Tween> GetTween(const std::string& id);

  // Plays every entry's tween, or those with `id`, from where it stands; a complete one plays
  // again from its start, and a killed one is made anew.
  void Play();
  void Play(const std::string& id);
  // Plays entry `index` as Play does and returns its live tween (a new one when the old was
  // killed); nullptr when there is no such entry or it could not be made.
  std::shared_ptr<Tween> PlayAt(size_t index);
  void Pause();
  // Every entry's tween back to its start, playing.
  void Restart();
  // Whether any entry's tween is playing.
  bool IsPlaying() const;

  void ReadFields(const FieldReader& fields) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void MakeTweens();
  void PlayEntry(size_t index);

  std::vector<AuthoredTween> entries_;
  std::vector<std::shared_ptr<Tween>> live_;  // by entry; empty until made
};

}  // namespace engine
