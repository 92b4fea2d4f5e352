// The native side's shared parts: value texts, message delivery and the current side.
#include "engine/services/native_bridge.h"

#include "engine/core/engine.h"
#include "engine/core/messages.h"

namespace engine {

namespace {
// The current engine's side: a DesktopNativeSide without answers until one is set.
struct StoredSide {
  static constexpr ServiceStage kServiceStage = ServiceStage::Platform;
  // Starts non-null, and SetCurrent keeps it so; Current dereferences it without a check.
  std::shared_ptr<NativeSide> side = std::make_shared<DesktopNativeSide>();
};
// Returns the slot itself, not a copy, so SetCurrent can assign through it.
std::shared_ptr<NativeSide>& Stored() { return Engine::Current().services().Get<StoredSide>().side; }
}  // namespace

std::string NativeValueText(const NativeValue& value) {
  if (std::holds_alternative<std::monostate>(value)) return "none";
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  std::string out = "\"";
  // The three other alternatives have returned by now, so std::get cannot throw. The text a"b
  // becomes "a\"b".
  for (char c : std::get<std::string>(value)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

bool NativeSide::Deliver(const std::string& object, const std::string& method, const std::string& text) {
  return SendMessageTo(object, method, text);
}

NativeSide& NativeSide::Current() { return *Stored(); }

// The returned pointer shares ownership, so the side outlives a later SetCurrent; the reference
// from Current does not keep it alive.
std::shared_ptr<NativeSide> NativeSide::CurrentShared() { return Stored(); }

void NativeSide::SetCurrent(std::shared_ptr<NativeSide> side) {
  // Null resets to a new desktop side with no answers and no recorded calls.
  Stored() = side ? std::move(side) : std::make_shared<DesktopNativeSide>();
}

std::string NativeCall::ToString() const {
  std::string out;
  switch (kind) {
    case Kind::NewObject: out = "new " + className; break;
    case Kind::Call: out = className + "#" + std::to_string(object) + "." + method; break;
    case Kind::CallStatic: out = className + "." + method; break;
  }
  out += '(';
  // The separator goes before each argument but the first: "a" and 5 give ("a", 5).
  for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + NativeValueText(args[i]);
  out += ')';
  return out;
}

}  // namespace engine
