// Animation's template fields and the clips they name, loaded through the content system.
#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/anim/animation_system.h"
#include "engine/content/content_system.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

// Turns template fields into clip keys and playback settings, then loads each clip and adds it as
// a state. Awake works from what ReadFields stored, so the fields must be read first. A load that
// is already done is taken at once and the others on completion; both pass through the animation
// system's sharing before TakeLoadedClip adds the clip.
void Animation::ReadFields(const FieldReader& fields) {
  Component::ReadFields(fields);
  clip_keys_ = fields.Strings("clips");
  default_clip_key_ = fields.String("clip", default_clip_key_);
  // Awake loads only the listed keys, so a default clip missing from the list is appended: clips
  // "a" with default "b" loads a, then b.
  if (!default_clip_key_.empty() &&
      std::find(clip_keys_.begin(), clip_keys_.end(), default_clip_key_) == clip_keys_.end()) {
    clip_keys_.push_back(default_clip_key_);
  }
  play_automatically_ = fields.Bool("playAutomatically", play_automatically_);
  const std::string wrap = fields.String("wrapMode");
  if (!wrap.empty() && !WrapModeFromName(wrap, &fields_wrap_mode_)) {
    LogWarning("Animation: unknown wrapMode '{0}'", wrap);
  }
}

void Animation::Awake() {
  for (const std::string& key : clip_keys_) LoadClip(key);
}

void Animation::LoadClip(const std::string& key) {
  TypedOperationHandle<AnimationClip> load = ContentSystem::Instance().LoadAssetAsync<AnimationClip>(key);
  // The clip is shared through the animation system, so the load is released once it has given it.
  auto take = [self = Ref<Animation>(this), key](const TypedOperationHandle<AnimationClip>& done) {
    std::shared_ptr<AnimationClip> clip = done.Result();
    const std::string error = done.Error();
    done.Release();
    // Release comes before this check, so the load is given up even when the component is gone.
    if (!self) return;
    if (!clip) {
      LogError("Animation on {0}: the clip {1} did not load: {2}", self->gameObject()->name(), key, error);
      return;
    }
    self->TakeLoadedClip(key, AnimationSystem::Current().ShareClip(key, std::move(clip)));
  };
  if (load.IsDone()) {
    take(load);
  } else {
    load.OnCompleted(take);
  }
}

void Animation::TakeLoadedClip(const std::string& key, std::shared_ptr<AnimationClip> clip) {
  const std::string name = clip->name();
  AddClip(clip, name);
  if (fields_wrap_mode_ != WrapMode::Default) GetState(name)->SetWrapMode(fields_wrap_mode_);
  if (key != default_clip_key_) return;
  default_clip_ = std::move(clip);
  // Only the default clip starts playback, and only if the component is active when that clip
  // arrives.
  if (play_automatically_ && isActiveAndEnabled()) Play();
}

}  // namespace engine
