// AnimaitonKeyFrameEvents: sits on an animated object and turns the events of its clips into script
// callbacks and script events. It handles four event function names:
//
//   "AddKeyFrameName"    (string) marks a named time a clip can start from; nothing happens here.
//   "Event2Lua"          (string key) calls the callback registered under key one frame later (once
//                        per registration), or, with none, sends the script event parts[0], the
//                        object, parts, where parts is the key split at every ",".
//   "SetAnimatorAction"  (int) sets the object's Animator integer parameter "Action".
//   "PauseTimeline"      (bool pauseAll) pauses the object's PlayableDirector: with pauseAll by holding
//                        its root speed at 0 (EngineHelper::PauseTimeLine), else Pause().
//
// At start it hands the object's director, if any, to the audio manager's timeline tracks.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/anim/animation_event_receiver.h"
#include "engine/core/component.h"

namespace Common::Utils {

class AnimaitonKeyFrameEvents : public engine::Component, public engine::AnimationEventReceiver {
  ENGINE_COMPONENT("Common.Utils.AnimaitonKeyFrameEvents")

 public:
  using Callback = std::function<void()>;

  // Registers cb under key, replacing an earlier one; an empty cb removes the key.
  void AddEvent(const std::string& key, Callback cb);
  bool HasEvent(const std::string& key) const;
  // Hands the object's PlayableDirector, if it has one, to AudioManager::AddTimelineAudioTrack.
  void UpdateTimeLineSoundState();

  // The handlers clip events call.
  void Event2Lua(const std::string& key);
  void AddKeyFrameName(const std::string& name);
  void SetAnimatorAction(int action);
  void PauseTimeline(bool pauseAll);

  bool OnAnimationEvent(const engine::AnimationEvent& event) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Made on the first registration, dropped when it empties.
  std::unique_ptr<std::map<std::string, Callback>> luaEventHander;
};

}  // namespace Common::Utils
