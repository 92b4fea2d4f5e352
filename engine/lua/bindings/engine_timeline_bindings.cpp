// Script surface of the animator and the timeline player: engine.Animator, engine.PlayableDirector,
// engine.TrackAsset and the engine.PlayState / engine.TrackKind values.
#include "engine/anim/animator.h"
#include "engine/anim/playable_director.h"
#include "engine/lua/bindings/engine_bindings.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/registry.h"
#include "engine/lua/shared_object.h"

namespace engine::lua::bindings {

namespace {
// The script types of the value tables.
struct PlayStateValues {};
// Registry::Class identifies a class by its C++ type, so each value table needs a struct of its
// own; one struct shared by both would give engine.PlayState and engine.TrackKind the same
// ClassKey.
struct TrackKindValues {};

// Each entry hands over a plain member pointer, so beyond the bridge's own conversion of arguments
// nothing is checked here: parameter names and kinds are judged by Animator itself.
void RegisterAnimator(Registry& registry) {
  using engine::Animator;
  // Base looks engine::Component up at once and throws std::logic_error when it is not registered
  // yet. Doc writes to the member added last, so each Doc has to stay directly behind the member
  // it describes.
  registry.Class<Animator>("engine.Animator")
      .Base<engine::Component>()
      .Method("SetInteger", &Animator::SetInteger)
      .Doc("sets an Int parameter; an unknown name or another kind is a warning and changes nothing")
      .Method("GetInteger", &Animator::GetInteger)
      .Doc("an Int parameter's value (0, with a warning, for an unknown name or another kind)")
      .Method("SetFloat", &Animator::SetFloat)
      .Doc("sets a Float parameter (warning as SetInteger)")
      .Method("GetFloat", &Animator::GetFloat)
      .Doc("a Float parameter's value (0, with a warning, when there is none)")
      .Method("SetBool", &Animator::SetBool)
      .Doc("sets a Bool parameter (warning as SetInteger)")
      .Method("GetBool", &Animator::GetBool)
      .Doc("a Bool parameter's value (false, with a warning, when there is none)")
      .Method("SetTrigger", &Animator::SetTrigger)
      .Doc("sets a Trigger: it stays set until a state it selects is entered")
      .Method("ResetTrigger", &Animator::ResetTrigger)
      .Doc("clears a Trigger that has not been spent yet")
      .Method("HasParameter", &Animator::HasParameter)
      .Doc("whether the animator has a parameter of that name (no warning)");
}

// Declares the value tables together with the classes that use them, because enumerations reach
// scripts as plain integers: director.state == engine.PlayState.Playing compares two numbers.
void RegisterDirector(Registry& registry) {
  using engine::PlayableDirector;
  using engine::TrackAsset;
  // No Base is declared, so scripts reach only the members listed here. name and kind are Getters,
  // which leave the member's set function null; muted is the one with a setter. The cast in kind
  // has to yield the same numbers as the engine.TrackKind constants below.
  registry.Class<TrackAsset>("engine.TrackAsset")
      .Getter("name", &TrackAsset::name)
      .Doc("the track's name")
      .Getter("kind", [](const TrackAsset& track) { return static_cast<int>(track.kind()); })
      .Doc("one of engine.TrackKind")
      .Property("muted", &TrackAsset::muted, &TrackAsset::SetMuted)
      .Doc("a muted track does nothing; a change counts from the director's next RebuildGraph()");

  // state is a Getter, so a script changes it through the methods and not by assignment. The
  // lambda of GetOutputTracks takes the director as its first parameter; ClassBuilder drops that
  // one from the documented parameters, so the method is listed as taking none.
  registry.Class<PlayableDirector>("engine.PlayableDirector")
      .Base<engine::Component>()
      .Method("Play", &PlayableDirector::Play)
      .Doc("plays from the current time, building the graph when there is none")
      .Method("Pause", &PlayableDirector::Pause)
      .Doc("holds the time where it is and pauses the timeline's audio")
      .Method("Resume", &PlayableDirector::Resume)
      .Doc("goes on after Pause (nothing after Stop)")
      .Method("Stop", &PlayableDirector::Stop)
      .Doc("frees the graph: time back to 0, nothing sounding, root speed back to 1")
      .Property("time", &PlayableDirector::time, &PlayableDirector::SetTime)
      .Doc("seconds into the timeline; set moves there (clamped to 0..duration) without sending the markers skipped")
      .Getter("duration", &PlayableDirector::duration)
      .Doc("the timeline's length in seconds")
      .Getter("state", [](const PlayableDirector& director) { return static_cast<int>(director.state()); })
      .Doc("engine.PlayState.Playing or Paused")
      .Method("RebuildGraph", &PlayableDirector::RebuildGraph)
      .Doc("builds the graph afresh from the tracks (their muted flags), keeping time, state and root speed")
      .Method("GetRootPlayableSpeed", &PlayableDirector::rootPlayableSpeed)
      .Doc("the speed the timeline plays at (1 unless set)")
      .Method("SetRootPlayableSpeed", &PlayableDirector::SetRootPlayableSpeed)
      .Doc("0 holds the timeline where it is (audio paused), 1 plays it")
      .Method("GetOutputTracks",
              [](PlayableDirector& director) { return director.timeline()->tracks(); })
      .Doc("the timeline's tracks, in order (a list of engine.TrackAsset)");

  // A Constant copies its number when it is declared and counts as a static member, so it is read
  // on the class table and not on an instance.
  registry.Class<PlayStateValues>("engine.PlayState")
      .Constant("Paused", static_cast<int>(engine::PlayState::Paused))
      .Doc("a director that is not playing (0)")
      .Constant("Playing", static_cast<int>(engine::PlayState::Playing))
      .Doc("a playing director (1)");
  // The numbers come from casts of the enumerators, so reordering engine::TrackKind moves these
  // constants and TrackAsset.kind together; the numbers quoted in the Doc texts must be edited by
  // hand.
  registry.Class<TrackKindValues>("engine.TrackKind")
      .Constant("Animation", static_cast<int>(engine::TrackKind::Animation))
      .Doc("poses an object with its Animation's clips (0)")
      .Constant("Audio", static_cast<int>(engine::TrackKind::Audio))
      .Doc("plays clips through an AudioSource (1)")
      .Constant("Activation", static_cast<int>(engine::TrackKind::Activation))
      .Doc("switches an object on during its spans (2)")
      .Constant("Signal", static_cast<int>(engine::TrackKind::Signal))
      .Doc("sends markers to the director's object (3)");
}
}  // namespace

// Must run after engine::Component is registered, since both helpers name it as a base.
void RegisterEngineTimelineApi(Registry& registry) {
  // The two calls may swap places: neither helper uses a class of the other as a base.
  RegisterAnimator(registry);
  RegisterDirector(registry);
}

}  // namespace engine::lua::bindings
