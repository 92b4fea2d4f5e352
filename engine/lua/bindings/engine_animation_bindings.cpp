// Script surface of the clip animation: engine.Animation, engine.AnimationState, engine.AnimationClip
// and the events a clip carries (engine.AnimationEvent, copies).
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/format.h"
#include "engine/lua/bindings/content_bindings.h"
#include "engine/lua/bindings/engine_bindings.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/registry.h"
#include "engine/lua/shared_object.h"

namespace engine::lua::bindings {

namespace {

using engine::AnimationClip;
using engine::AnimationEvent;
using engine::AnimationState;

// Each event is copied into a shared object of its own, so a script that keeps one holds data
// separate from the clip's list. The copies follow the order of clip.events(), and a clip without
// events gives an empty vector. The events getter below comes through here on each read, so two
// reads give different objects for the same event.
std::vector<std::shared_ptr<AnimationEvent>> EventCopies(const AnimationClip& clip) {
  std::vector<std::shared_ptr<AnimationEvent>> copies;
  for (const AnimationEvent& event : clip.events()) copies.push_back(std::make_shared<AnimationEvent>(event));
  return copies;
}

// The write half of wrapMode: the property's getter turns the mode into a name with WrapModeName,
// and this turns a name back into a mode. The name is checked before the state is touched, so a
// rejected one leaves the old mode in force.
void SetWrapModeByName(AnimationState& state, const std::string& name) {
  // Left without a value on purpose of the call below, which fills it through the pointer; it is
  // read only after that call has returned true, since the other path throws.
  engine::WrapMode mode;
  if (!engine::WrapModeFromName(name, &mode)) {
    // The message carries the rejected text in place of {0}: a script that sets "Bounce" reads
    // 'Bounce' there, followed by the names that are accepted.
    throw std::runtime_error(engine::Format(
        "engine.AnimationState.wrapMode: '{0}' is not Default, Once, Loop, PingPong or ClampForever", name));
  }
  state.SetWrapMode(mode);
}

}  // namespace

// Each Doc text belongs to the member declared just before it, so a new member must go after the
// previous one's Doc, not between the two. engine::Component, the base of Animation, is not
// declared here; engine_bindings.h lists it under RegisterEngineObjectsApi.
void RegisterEngineAnimationApi(Registry& registry) {
  registry.Class<AnimationEvent>("engine.AnimationEvent")
      .Getter("time", [](const AnimationEvent& e) { return e.time; })
      .Doc("seconds into the clip")
      .Getter("functionName", [](const AnimationEvent& e) { return e.functionName; })
      .Doc("the handler the event is delivered to")
      .Getter("stringParameter", [](const AnimationEvent& e) { return e.stringParameter; })
      .Doc("the text parameter")
      .Getter("intParameter", [](const AnimationEvent& e) { return e.intParameter; })
      .Doc("the whole-number parameter (a true/false one is 1/0)")
      .Getter("floatParameter", [](const AnimationEvent& e) { return e.floatParameter; })
      .Doc("the number parameter");

  // Declares engine.ContentObject, which the clip class below names as its base. Repeated calls on
  // one registry do nothing, so this function and the audio registration can both make the call,
  // in either order.
  RegisterContentTypes(registry);
  // Scripts can only read a clip: its members here are getters without setters, and events hands
  // out copies.
  registry.Class<AnimationClip>("engine.AnimationClip")
      .Base<engine::ContentObject>()
      .Getter("name", [](const AnimationClip& c) { return c.name(); })
      .Doc("the clip's name (a loaded clip's is its file name without .anim.json)")
      .Getter("length", &AnimationClip::length)
      .Doc("the clip's length in seconds")
      .Getter("frameRate", &AnimationClip::frameRate)
      .Doc("the frames per second it was authored at")
      .Getter("events", [](const AnimationClip& c) { return EventCopies(c); })
      .Doc("copies of the clip's events (engine.AnimationEvent), in time order");

  // Scripts get a state by name from Animation's GetState below. time and normalizedTime show the
  // same position in two units: at 3 seconds into a looping clip 2 seconds long, normalizedTime
  // reads 1.5.
  registry.Class<AnimationState>("engine.AnimationState")
      .Getter("name", [](const AnimationState& s) { return s.name(); })
      .Doc("the name the clip was added under")
      .Getter("clip", [](const AnimationState& s) { return s.sharedClip(); })
      .Doc("the engine.AnimationClip it plays")
      .Property("speed", &AnimationState::speed, &AnimationState::SetSpeed)
      .Doc("how fast time runs: negative plays backwards, 0 holds the pose and fires no events")
      .Property("time", &AnimationState::time, &AnimationState::SetTime)
      .Doc("seconds into the clip (looping states count on past the length)")
      .Property("normalizedTime", &AnimationState::normalizedTime, &AnimationState::SetNormalizedTime)
      .Doc("time over length")
      .Property("weight", &AnimationState::weight, &AnimationState::SetWeight)
      .Doc("the share of the pose this state gives, 0 to 1; set ends a cross-fade")
      .Property("enabled", &AnimationState::enabled, &AnimationState::SetEnabled)
      .Doc("an enabled state advances and poses its object")
      .Property("wrapMode", [](const AnimationState& s) { return std::string(engine::WrapModeName(s.wrapMode())); },
                &SetWrapModeByName)
      .Doc("\"Default\" (the clip's), \"Once\", \"Loop\", \"PingPong\" or \"ClampForever\"")
      .Getter("length", &AnimationState::length)
      .Doc("the clip's length in seconds")
      .Property("layer", &AnimationState::layer, &AnimationState::SetLayer)
      .Doc("Play and CrossFade stop the other states of the same layer; higher layers blend first");

  using engine::Animation;
  // Clips are addressed by name throughout. Play passes its true or false on to the script, while
  // the CrossFade wrapper returns nothing, so a script that must know whether a name exists can
  // test GetState for nil.
  registry.Class<Animation>("engine.Animation")
      .Base<engine::Component>()
      .Method("Play", [](Animation& a, const std::string& name) { return a.Play(name); })
      .Doc("plays the named clip at full weight from its time, stopping the others of its layer; false when missing")
      .Method("CrossFade", [](Animation& a, const std::string& name, std::optional<float> fade) {
        // value_or replaces only an absent length: CrossFade("run") fades over 0.3 seconds, while
        // an explicit 0 is passed on as 0.
        a.CrossFade(name, fade.value_or(0.3f));
      })
      .Doc("fades the named clip in and the others of its layer out over fadeLength seconds (default 0.3)")
      .Method("Stop", [](Animation& a, std::optional<std::string> name) {
        // The choice depends on whether a name was given, not on whether a clip has it, so a
        // misspelt name still goes to the named overload and does not stop every clip.
        if (name) {
          a.Stop(*name);
        } else {
          a.Stop();
        }
      })
      .Doc("stops and rewinds the named clip, or every clip with no name")
      .Method("IsPlaying", [](const Animation& a, const std::string& name) { return a.IsPlaying(name); })
      .Doc("whether the named clip's state is enabled")
      .Getter("isPlaying", [](const Animation& a) { return a.isPlaying(); })
      .Doc("whether any clip is playing")
      .Method("Sample", &Animation::Sample)
      .Doc("poses the object at the playing states' times now")
      .Method("GetState", [](const Animation& a, const std::string& name) { return a.SharedState(name); })
      .Doc("the named engine.AnimationState, or nil")
      .Method("GetClipCount", &Animation::GetClipCount)
      .Doc("how many clips the animation holds")
      .Getter("clip", [](const Animation& a) { return a.defaultClip(); })
      .Doc("the default clip (played by playAutomatically), or nil")
      .Property("playAutomatically", &Animation::playAutomatically, &Animation::SetPlayAutomatically)
      .Doc("whether the default clip plays when the component is enabled");
}

}  // namespace engine::lua::bindings
