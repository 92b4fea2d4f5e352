// Script surface of the animation utilities: Common.Utils.AnimationUtil and the
// Common.Utils.AnimaitonKeyFrameEvents component.
#include "presentation/animation_util_bindings.h"

#include <optional>

#include "engine/anim/animation.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/registry.h"
#include "engine/lua/shared_object.h"
#include "presentation/animaiton_key_frame_events.h"
#include "presentation/animation_util.h"

namespace Common::Utils {

namespace {
// A nil key is a missing one, as "" is.
std::string KeyOrEmpty(const std::optional<std::string>& key) { return key.value_or(""); }
}  // namespace

// Each Doc text describes the entry just before it, so an entry and its Doc must be moved
// together.
void RegisterAnimationUtilApi(engine::lua::Registry& registry) {
  using Callback = AnimationUtil::Callback;
  // The argument order differs between the entries: cb is third in Play but last in GotoAndPlay
  // and GotoAndStop. Only the two AddKeyFrameEvent entries need a lambda, to accept a nil key; the
  // others bind the C++ function directly.
  registry.Class<AnimationUtil>("Common.Utils.AnimationUtil")
      .Static("Play", &AnimationUtil::Play)
      .Doc("Play(anim, name, cb, speed, keyFrameName): starts the clip at the key frame (0 when none matches) at speed, "
           "stopping the others of its layer; cb (or nil) runs one frame after the clip reaches its end (its start "
           "when speed <= 0); a missing clip logs \"Animation <name> not exist!\"")
      .Static("GotoAndPlay", &AnimationUtil::GotoAndPlay)
      .Doc("GotoAndPlay(anim, name, keyFrameName, cb): Play at speed 1")
      .Static("GotoAndStop", &AnimationUtil::GotoAndStop)
      .Doc("GotoAndStop(anim, name, keyFrameName, cb): Play at speed 0, holding the key frame")
      .Static("AddKeyFrameEvent",
              [](engine::Animation* anim, std::optional<std::string> key, Callback cb) {
                // A nil key arrives as "", fails the key.empty() test in AddKeyFrameEvent and ends
                // in its error line, so nil and "" behave alike for scripts.
                AnimationUtil::AddKeyFrameEvent(anim, KeyOrEmpty(key), std::move(cb));
              })
      .Doc("registers cb under key on anim's object (adding AnimaitonKeyFrameEvents); any of them nil logs "
           "\"AddKeyFrameEvent every parms canot be nil!\"")
      .Static("AddKeyFrameEventOnObj",
              [](engine::GameObject* obj, std::optional<std::string> key, Callback cb) {
                // Only the key is converted here. A nil cb is passed on as an empty callback,
                // which AddEvent takes as the order to remove the key.
                AnimationUtil::AddKeyFrameEventOnObj(obj, KeyOrEmpty(key), std::move(cb));
              })
      .Doc("registers cb under key on obj (nil cb removes the key); a nil key or obj logs the same error")
      .Static("Reset", &AnimationUtil::Reset)
      .Doc("poses the object at the clip's first frame and leaves the clip not playing")
      .Static("GetFirstClipName", &AnimationUtil::GetFirstClipName)
      .Doc("true and the first clip's name, or false and \"\"")
      .Static("GetAnimationState", &AnimationUtil::GetAnimationState)
      .Doc("the named engine.AnimationState, or nil");

  // The handlers are the same functions that clip events reach through OnAnimationEvent, so a
  // script can trigger them by hand: calling Event2Lua with a registered key uses that
  // registration up, just as the clip would. PauseTimeline takes a bool here, whereas a clip event
  // supplies an integer. HasEvent and OnAnimationEvent have no entry.
  registry.Class<AnimaitonKeyFrameEvents>("Common.Utils.AnimaitonKeyFrameEvents")
      .Base<engine::Component>()
      .Method("AddEvent", [](AnimaitonKeyFrameEvents& e, const std::string& key, Callback cb) {
        // cb is this lambda's own copy, so it can be moved into the map.
        e.AddEvent(key, std::move(cb));
      })
      .Doc("registers cb under key, replacing an earlier one; nil removes the key")
      .Method("UpdateTimeLineSoundState", &AnimaitonKeyFrameEvents::UpdateTimeLineSoundState)
      .Doc("hands the object's PlayableDirector, if any, to the audio manager's timeline tracks")
      .Method("Event2Lua", &AnimaitonKeyFrameEvents::Event2Lua)
      .Doc("as a clip event: the callback under key one frame later, else the script event of the key's comma parts")
      .Method("AddKeyFrameName", &AnimaitonKeyFrameEvents::AddKeyFrameName)
      .Doc("as a clip event: nothing (it marks a key frame)")
      .Method("SetAnimatorAction", &AnimaitonKeyFrameEvents::SetAnimatorAction)
      .Doc("sets the object's Animator integer parameter \"Action\"")
      .Method("PauseTimeline", &AnimaitonKeyFrameEvents::PauseTimeline)
      .Doc("pauses the object's PlayableDirector: with pauseAll by holding its root speed at 0, else Pause()");
}

// Registers the type with the engine's component registry, a separate step from the script
// registration above; neither function calls the other, so both have to be called.
void RegisterAnimationUtilComponents() { engine::ComponentRegistry::Register<AnimaitonKeyFrameEvents>(); }

}  // namespace Common::Utils
