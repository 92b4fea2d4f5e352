// AnimaitonKeyFrameEvents: the four clip event handlers and the callbacks registered for them.
#include "presentation/animaiton_key_frame_events.h"

#include <vector>

#include "audio/audio_manager.h"
#include "base/coroutine_controller.h"
#include "base/script_events.h"
#include "engine/anim/animator.h"
#include "engine/anim/playable_director.h"
#include "engine/core/game_object.h"
#include "engine/core/task.h"
// Without it a GameObject* would reach LuaValue as a bool.
#include "engine/lua/host_object.h"
#include "presentation/engine_helper.h"

namespace Common::Utils {

namespace {

// Runs on the global task runner, so the callback may destroy the animated object.
engine::Task CallNextFrame(AnimaitonKeyFrameEvents::Callback cb) {
  // cb is a by-value parameter, so the coroutine keeps its own copy across this wait; a reference
  // could dangle by the time it resumes.
  co_await engine::NextFrame();
  cb();
}

// Empty pieces are kept: "a,,b" gives "a", "", "b", and "" gives one empty piece. The result
// therefore has at least one element, which Event2Lua relies on when it reads parts[0].
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1) {
    parts.push_back(text.substr(start, comma - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

// The map exists only while it holds a callback, so an empty cb for an unknown key, or with no map
// at all, changes nothing.
void AnimaitonKeyFrameEvents::AddEvent(const std::string& key, Callback cb) {
  if (!cb) {
    if (luaEventHander) {
      luaEventHander->erase(key);
      if (luaEventHander->empty()) luaEventHander.reset();
    }
    return;
  }
  if (!luaEventHander) luaEventHander = std::make_unique<std::map<std::string, Callback>>();
  (*luaEventHander)[key] = std::move(cb);
}

// Turns false as soon as Event2Lua takes the callback, one frame before that callback runs.
bool AnimaitonKeyFrameEvents::HasEvent(const std::string& key) const {
  return luaEventHander && luaEventHander->count(key) > 0;
}

void AnimaitonKeyFrameEvents::UpdateTimeLineSoundState() {
  if (auto* director = gameObject()->GetComponent<engine::PlayableDirector>()) {
    AudioManager::Instance()->AddTimelineAudioTrack(director);
  }
}

void AnimaitonKeyFrameEvents::Event2Lua(const std::string& key) {
  if (luaEventHander) {
    auto found = luaEventHander->find(key);
    if (found != luaEventHander->end()) {
      // The callback is moved out first because erase destroys the map entry. Removing the key
      // before the callback is scheduled lets the callback register the same key again without
      // losing the new entry.
      Callback cb = std::move(found->second);
      luaEventHander->erase(found);
      if (luaEventHander->empty()) luaEventHander.reset();
      CoroutineController::StartGlobalTask(CallNextFrame(std::move(cb)));
      return;
    }
  }
  // The key "hit,3" sends "hit", the object and the list "hit", "3"; the event name is thus also
  // the first list element.
  const std::vector<std::string> parts = SplitAtCommas(key);
  SendScriptEvent({engine::lua::LuaValue(parts[0]), engine::lua::LuaValue(gameObject()), engine::lua::LuaValue(parts)});
}

void AnimaitonKeyFrameEvents::AddKeyFrameName(const std::string&) {}

void AnimaitonKeyFrameEvents::SetAnimatorAction(int action) {
  if (auto* animator = gameObject()->GetComponent<engine::Animator>()) animator->SetInteger("Action", action);
}

void AnimaitonKeyFrameEvents::PauseTimeline(bool pauseAll) {
  auto* director = gameObject()->GetComponent<engine::PlayableDirector>();
  if (!director) return;
  if (pauseAll) {
    EngineHelper::PauseTimeLine(director);
  } else {
    director->Pause();
  }
}

// The result says whether the name was recognised, not whether anything happened:
// SetAnimatorAction on an object without an Animator still gives true.
bool AnimaitonKeyFrameEvents::OnAnimationEvent(const engine::AnimationEvent& event) {
  const std::string& name = event.functionName;
  if (name == "Event2Lua") {
    Event2Lua(event.stringParameter);
  } else if (name == "AddKeyFrameName") {
    AddKeyFrameName(event.stringParameter);
  } else if (name == "SetAnimatorAction") {
    SetAnimatorAction(event.intParameter);
  } else if (name == "PauseTimeline") {
    // The clip event carries the flag as an integer: 0 means a plain Pause(), and any other value
    // holds the root speed at 0.
    PauseTimeline(event.intParameter != 0);
  } else {
    return false;
  }
  return true;
}

void AnimaitonKeyFrameEvents::Start() { UpdateTimeLineSoundState(); }

// Drops the callbacks still waiting for their event; one already handed to the global task is no
// longer in the map and is not affected.
void AnimaitonKeyFrameEvents::OnDestroy() { luaEventHander.reset(); }

}  // namespace Common::Utils
