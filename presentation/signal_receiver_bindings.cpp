// Script surface of the timeline signal receiver: Common.Utils.SignalReceiverWithParams. Signal assets
// are names (nil or "" for none); reactions are functions without arguments, whose errors are
// logged, never raised into the timeline.
#include "presentation/signal_receiver_bindings.h"

#include <optional>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/lua/class_builder.h"
#include "engine/lua/registry.h"
#include "engine/lua/script_callback.h"
#include "presentation/signal_receiver_with_params.h"

namespace Common::Utils {

namespace {

// Exposes the receiver's entry table to scripts, converting nil assets to empty names and script
// functions to reactions on the way in, and back again on the way out. ReactionOf wraps a function
// in a ScriptReaction, which the receiver holds as an ordinary std::function, and FunctionOf
// recovers it by asking for that exact type. Asset and index checks are left to the receiver, so
// the lambdas only convert.
constexpr const char* kClass = "Common.Utils.SignalReceiverWithParams";

using Receiver = SignalReceiverWithParams;
using Asset = std::optional<std::string>;

// A script function as a reaction; kept as this type so the table can give the function back.
struct ScriptReaction {
  // Passed to CallScript with the function. It names the method that attached the reaction, for
  // example "Common.Utils.SignalReceiverWithParams.AddReaction", not the one that runs it.
  std::string where;
  engine::lua::LuaFunction fn;
  void operator()() const { engine::lua::CallScript(where, fn); }
};

// A nil function becomes an empty reaction instead of a ScriptReaction around nothing, so the
// receiver's test before the call skips it.
Receiver::Reaction ReactionOf(const char* member, engine::lua::LuaFunction fn) {
  if (!fn) return {};
  return ScriptReaction{std::string(kClass) + "." + member, std::move(fn)};
}

// The result is nil for a missing entry, for an empty reaction and for a reaction set from C++
// with another callable type, because target gives null unless the stored type is exactly
// ScriptReaction.
engine::lua::LuaFunction FunctionOf(const Receiver::Reaction* reaction) {
  const auto* script = reaction ? reaction->target<ScriptReaction>() : nullptr;
  return script ? script->fn : engine::lua::LuaFunction();
}

Asset AssetOrNil(const std::string& asset) { return asset.empty() ? Asset() : Asset(asset); }

// Methods that take or return a single asset or a reaction need a lambda for the conversion.
// GetRegisteredSignals is bound directly, which is why its list holds "" where
// GetSignalAssetAtIndex gives nil.
void RegisterReceiver(engine::lua::Registry& registry) {
  registry.Class<Receiver>(kClass)
      .Base<engine::Component>()
      .Method("OnNotify", [](Receiver& r, Asset asset) { r.OnNotify(asset.value_or("")); })
      .Doc("as the timeline does when it passes a marker of the asset: runs the reaction of its entry, if any")
      .Method("AddReaction",
              [](Receiver& r, Asset asset, engine::lua::LuaFunction fn) {
                // A nil asset arrives as "", which the receiver refuses, so nil and "" fail alike.
                r.AddReaction(asset.value_or(""), ReactionOf("AddReaction", std::move(fn)));
              })
      .Doc("appends an entry; a missing asset, or one already in the table, is an error")
      .Method("AddEmptyReaction",
              [](Receiver& r, engine::lua::LuaFunction fn) { return r.AddEmptyReaction(ReactionOf("AddEmptyReaction", std::move(fn))); })
      .Doc("appends an entry without an asset and returns its index (from 0)")
      .Method("Remove", [](Receiver& r, Asset asset) { r.Remove(asset.value_or("")); })
      .Doc("removes the asset's entry; an asset not in the table is an error")
      .Method("GetRegisteredSignals", &Receiver::GetRegisteredSignals)
      .Doc("the assets of the entries in order (\"\" for an entry without one)")
      .Method("GetReaction", [](const Receiver& r, Asset asset) { return FunctionOf(r.GetReaction(asset.value_or(""))); })
      .Doc("the reaction of the asset's entry, or nil")
      .Method("Count", &Receiver::Count)
      .Doc("the number of entries")
      .Method("ChangeSignalAtIndex", [](Receiver& r, int idx, Asset asset) { r.ChangeSignalAtIndex(idx, asset.value_or("")); })
      .Doc("gives entry idx (from 0) the asset (nil: none); an asset another entry holds is an error")
      .Method("RemoveAtIndex", &Receiver::RemoveAtIndex)
      .Doc("removes entry idx (from 0)")
      .Method("ChangeReactionAtIndex",
              [](Receiver& r, int idx, engine::lua::LuaFunction fn) {
                // Passing nil clears the reaction but keeps the entry and its asset.
                r.ChangeReactionAtIndex(idx, ReactionOf("ChangeReactionAtIndex", std::move(fn)));
              })
      .Doc("replaces the reaction of entry idx (from 0)")
      .Method("GetReactionAtIndex", [](const Receiver& r, int idx) { return FunctionOf(&r.GetReactionAtIndex(idx)); })
      .Doc("the reaction of entry idx (from 0), or nil for an empty one")
      .Method("GetSignalAssetAtIndex", [](const Receiver& r, int idx) { return AssetOrNil(r.GetSignalAssetAtIndex(idx)); })
      .Doc("the asset of entry idx (from 0), or nil for none");
}

}  // namespace

void RegisterSignalReceiverApi(engine::lua::Registry& registry) { RegisterReceiver(registry); }

void RegisterSignalReceiverComponents() { engine::ComponentRegistry::Register<SignalReceiverWithParams>(); }

}  // namespace Common::Utils
