// Common.Utils.SignalReceiverWithParams: a timeline signal receiver with an ordered table of
// (signal asset, reaction) entries; when the director passes a marker, the reaction of the first
// entry with the marker's asset runs. A signal asset is known by its name; the empty name is no
// asset (an entry may have none, and a marker without one runs nothing). A reaction takes no
// arguments; an empty one does nothing.
//
// Every operation that fails throws and leaves the table as it was: index errors
// (std::out_of_range), a missing asset (std::invalid_argument naming "asset"), and an asset used
// twice (std::invalid_argument "SignalAsset already used."), also when ChangeSignalAtIndex moves an
// asset onto an entry that had none.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/timeline_signal_receiver.h"
#include "engine/core/component.h"

namespace Common::Utils {

class SignalReceiverWithParams : public engine::Component, public engine::TimelineSignalReceiver {
  ENGINE_COMPONENT("Common.Utils.SignalReceiverWithParams")

 public:
  using SignalAsset = std::string;  // "" is none
  using Reaction = std::function<void()>;

  // The two parallel lists, always of equal length.
  struct EventKeyValue2 {
    std::vector<SignalAsset> m_Signals;
    std::vector<Reaction> m_Events;
    const std::vector<SignalAsset>& signals() const { return m_Signals; }
    const std::vector<Reaction>& events() const { return m_Events; }
  };

  EventKeyValue2 m_Events;

  // From the director: runs the reaction of the first entry holding the marker's asset, if any.
  void OnSignal(const std::string& name, engine::PlayableDirector& director) override;
  void OnNotify(const SignalAsset& asset);

  void AddReaction(const SignalAsset& asset, Reaction reaction);
  // Appends an entry without an asset; its index.
  int AddEmptyReaction(Reaction reaction);
  void Remove(const SignalAsset& asset);
  const std::vector<SignalAsset>& GetRegisteredSignals() const { return m_Events.m_Signals; }
  // The reaction of the first entry with the asset; nullptr when none has it.
  const Reaction* GetReaction(const SignalAsset& asset) const;
  int Count() const { return static_cast<int>(m_Events.m_Signals.size()); }

  void ChangeSignalAtIndex(int idx, const SignalAsset& newKey);
  void RemoveAtIndex(int idx);
  void ChangeReactionAtIndex(int idx, Reaction reaction);
  const Reaction& GetReactionAtIndex(int idx) const;
  const SignalAsset& GetSignalAssetAtIndex(int idx) const;

  static constexpr const char* kAlreadyUsed = "SignalAsset already used.";
  static constexpr const char* kNotRegistered = "The SignalAsset is not registered with this receiver.";

 private:
  // The index of the first entry with the asset, or -1.
  int Find(const SignalAsset& asset) const;
  // Throws std::out_of_range naming the operation unless idx is an entry's index.
  size_t CheckIndex(int idx, const char* operation) const;
};

}  // namespace Common::Utils
