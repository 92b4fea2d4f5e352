// SignalReceiverWithParams: the entry table's operations, each checked before it writes.
#include "presentation/signal_receiver_with_params.h"

#include <algorithm>
#include <stdexcept>

namespace Common::Utils {

// Keeps assets and reactions in two parallel lists, where one index is one entry, and runs the
// matching reaction when a signal arrives. OnSignal ignores the director and forwards to OnNotify,
// so timeline markers and direct calls take the same path. Operations by asset find their index
// with Find, those by index go through CheckIndex, and both happen before a write. These methods
// keep non-empty names unique, while empty ones may repeat.
void SignalReceiverWithParams::OnSignal(const std::string& name, engine::PlayableDirector&) { OnNotify(name); }

void SignalReceiverWithParams::OnNotify(const SignalAsset& asset) {
  // Without this test an empty name would match the first entry that has no asset and run its
  // reaction.
  if (asset.empty()) return;
  const int index = Find(asset);
  if (index < 0) return;
  // A copy: the reaction may change the table it sits in.
  const Reaction reaction = m_Events.m_Events[static_cast<size_t>(index)];
  // Calling an empty std::function throws, so an entry without a reaction is passed over.
  if (reaction) reaction();
}

void SignalReceiverWithParams::AddReaction(const SignalAsset& asset, Reaction reaction) {
  if (asset.empty()) throw std::invalid_argument("AddReaction: the argument asset is missing");
  if (Find(asset) >= 0) throw std::invalid_argument(kAlreadyUsed);
  m_Events.m_Signals.push_back(asset);
  m_Events.m_Events.push_back(std::move(reaction));
}

int SignalReceiverWithParams::AddEmptyReaction(Reaction reaction) {
  m_Events.m_Signals.emplace_back();
  m_Events.m_Events.push_back(std::move(reaction));
  return Count() - 1;
}

void SignalReceiverWithParams::Remove(const SignalAsset& asset) {
  // An empty name counts as not registered; otherwise Find would pick an entry without an asset
  // and remove it. Such entries are removed by index.
  const int index = asset.empty() ? -1 : Find(asset);
  if (index < 0) throw std::invalid_argument(kNotRegistered);
  RemoveAtIndex(index);
}

const SignalReceiverWithParams::Reaction* SignalReceiverWithParams::GetReaction(const SignalAsset& asset) const {
  const int index = asset.empty() ? -1 : Find(asset);
  // The pointer leads into the vector, so adding or removing entries can leave it dangling.
  return index < 0 ? nullptr : &m_Events.m_Events[static_cast<size_t>(index)];
}

void SignalReceiverWithParams::ChangeSignalAtIndex(int idx, const SignalAsset& newKey) {
  const size_t i = CheckIndex(idx, "ChangeSignalAtIndex");
  // This comes before the duplicate test, which would otherwise find entry i itself and refuse its
  // own name.
  if (m_Events.m_Signals[i] == newKey) return;
  // An asset held by another entry stays unique: refused before anything is written.
  if (!newKey.empty() && Find(newKey) >= 0) throw std::invalid_argument(kAlreadyUsed);
  m_Events.m_Signals[i] = newKey;
}

void SignalReceiverWithParams::RemoveAtIndex(int idx) {
  const size_t i = CheckIndex(idx, "RemoveAtIndex");
  // Both lists lose the same position and later entries move down: after removing index 1 of
  // three, the former entry 2 is entry 1.
  m_Events.m_Signals.erase(m_Events.m_Signals.begin() + static_cast<std::ptrdiff_t>(i));
  m_Events.m_Events.erase(m_Events.m_Events.begin() + static_cast<std::ptrdiff_t>(i));
}

void SignalReceiverWithParams::ChangeReactionAtIndex(int idx, Reaction reaction) {
  m_Events.m_Events[CheckIndex(idx, "ChangeReactionAtIndex")] = std::move(reaction);
}

const SignalReceiverWithParams::Reaction& SignalReceiverWithParams::GetReactionAtIndex(int idx) const {
  return m_Events.m_Events[CheckIndex(idx, "GetReactionAtIndex")];
}

const SignalReceiverWithParams::SignalAsset& SignalReceiverWithParams::GetSignalAssetAtIndex(int idx) const {
  return m_Events.m_Signals[CheckIndex(idx, "GetSignalAssetAtIndex")];
}

int SignalReceiverWithParams::Find(const SignalAsset& asset) const {
  const auto& signals = m_Events.m_Signals;
  const auto it = std::find(signals.begin(), signals.end(), asset);
  return it == signals.end() ? -1 : static_cast<int>(it - signals.begin());
}

size_t SignalReceiverWithParams::CheckIndex(int idx, const char* operation) const {
  // With three entries 0 to 2 pass and 3 throws; an empty table refuses every index. Negative
  // values are caught before the cast, which would turn them into huge positions.
  if (idx < 0 || idx >= Count()) {
    throw std::out_of_range(std::string(operation) + ": index " + std::to_string(idx) + " is out of range (" +
                            std::to_string(Count()) + " entries)");
  }
  return static_cast<size_t>(idx);
}

}  // namespace Common::Utils
