// Animation: plays clips on its object by name. Each clip added gets an AnimationState; the states
// that are enabled advance in frame step 6 (engine/anim/animation_system.h) by the scaled dt × their
// speed, pose the object blended by weight, and deliver the events they pass to the object's
// AnimationEventReceiver components.
//
// Template fields: "clips" (content keys of .anim.json clips; a state is named after its clip's file,
// "Anims/Open.anim.json" is "Open"), "clip" (the default clip's key, added too when not in "clips"),
// "playAutomatically" (true: the default clip plays when the component is enabled) and "wrapMode"
// (given to every state). The clips load when the component wakes and their states appear when the
// loads complete, in a later frame; the default clip then plays if the component is still enabled.
// Every Animation of an engine given the same key shares one clip (AnimationSystem::ShareClip).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_state.h"
#include "engine/core/component.h"

namespace engine {

class Animation : public Component {
  ENGINE_COMPONENT("Animation")

 public:
  Animation();
  ~Animation() override;

  // Adds a state for clip under name, replacing a state of that name.
  void AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
  void RemoveClip(const std::string& name);
  // nullptr when missing.
  AnimationState* GetState(const std::string& name);
  const AnimationState* GetState(const std::string& name) const;
  int GetClipCount() const { return static_cast<int>(states_.size()); }
  // States in the order their clips were added; nullptr out of range.
  AnimationState* GetStateAt(int index);
  // The named state, kept alive for as long as the holder keeps it (a script's reference outlives a
  // RemoveClip or the component); null when missing.
  std::shared_ptr<AnimationState> SharedState(const std::string& name) const;

  // The clip played by Play() and by playAutomatically.
  AnimationClip* clip() const { return default_clip_.get(); }
  const std::shared_ptr<AnimationClip>& defaultClip() const { return default_clip_; }
  void SetClip(std::shared_ptr<AnimationClip> clip) { default_clip_ = std::move(clip); }
  bool playAutomatically() const { return play_automatically_; }
  void SetPlayAutomatically(bool on) { play_automatically_ = on; }

  // Plays the named state at full weight from its current time and stops the other states of its
  // layer. False when there is no such state.
  bool Play(const std::string& name);
  // Plays the default clip's state.
  bool Play();
  // Fades the named state in and the others of its layer out over fadeLength seconds.
  void CrossFade(const std::string& name, float fadeLength = 0.3f);
  // Stops every state (or the named one) and rewinds it.
  void Stop();
  void Stop(const std::string& name);
  bool isPlaying() const;
  bool IsPlaying(const std::string& name) const;
  // Poses the object at the enabled states' current times now, blended by weight.
  void Sample();

  // Frame step 6 (the animation system calls it): advance, pose, deliver events.
  void Advance(float delta);

  void ReadFields(const FieldReader& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StopOthersInLayer(const AnimationState& kept);
  void Deliver(const std::vector<AnimationEvent>& events);
  void LoadClip(const std::string& key);
  void TakeLoadedClip(const std::string& key, std::shared_ptr<AnimationClip> clip);

  std::vector<std::string> clip_keys_;
  std::string default_clip_key_;
  WrapMode fields_wrap_mode_ = WrapMode::Default;

  std::vector<std::shared_ptr<AnimationState>> states_;
  std::shared_ptr<AnimationClip> default_clip_;
  bool play_automatically_ = true;
};

}  // namespace engine
