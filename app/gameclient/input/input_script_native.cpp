// The "native" input event: a message from the native side to a named scene object.
#include <memory>

#include "app/gameclient/input/input_script_kinds.h"
#include "engine/services/native_bridge.h"

namespace gameclient {

namespace {

class NativeMessageAction : public InputAction {
 public:
  NativeMessageAction(std::string object, std::string method, std::string text)
      : object_(std::move(object)), method_(std::move(method)), text_(std::move(text)) {}

  // Deliver writes the warning line when nothing receives the message.
  void Apply(std::uint64_t) const override { engine::NativeSide::Current().Deliver(object_, method_, text_); }

 private:
  std::string object_;
  std::string method_;
  std::string text_;
};

// The member as a text into *out; a missing optional member leaves *out as it is.
bool TextMember(const rapidjson::Value& value, const char* name, bool required, std::string* out, std::string* error) {
  auto it = value.FindMember(name);
  if (it == value.MemberEnd() && !required) return true;
  if (it == value.MemberEnd() || !it->value.IsString() || (required && it->value.GetStringLength() == 0)) {
    *error = std::string("\"native\".\"") + name + "\" must be a " + (required ? "non-empty " : "") + "text";
    return false;
  }
  out->assign(it->value.GetString(), it->value.GetStringLength());
  return true;
}

}  // namespace

std::unique_ptr<InputAction> ParseNativeEvent(const rapidjson::Value& value, std::string* error) {
  if (!value.IsObject()) {
    *error = "\"native\" must be an object with \"object\", \"method\" and \"text\"";
    return nullptr;
  }
  for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
    std::string name(it->name.GetString(), it->name.GetStringLength());
    if (name != "object" && name != "method" && name != "text") {
      *error = "\"native\" has an unknown member \"" + name + "\"";
      return nullptr;
    }
  }
  std::string object, method, text;
  if (!TextMember(value, "object", true, &object, error) || !TextMember(value, "method", true, &method, error) ||
      !TextMember(value, "text", false, &text, error)) {
    return nullptr;
  }
  return std::make_unique<NativeMessageAction>(std::move(object), std::move(method), std::move(text));
}

}  // namespace gameclient
