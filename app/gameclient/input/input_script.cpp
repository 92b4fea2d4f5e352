// Input script parsing: the event list, each event's frame and its one kind member.
#include "app/gameclient/input/input_script.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/gameclient/input/input_script_kinds.h"
#include "engine/core/json_parse.h"

namespace gameclient {

namespace {

// Turns the text of an input script into a list of events ready to run. LoadInputScript reads a
// file and hands its text to ParseInputScript, which walks the "events" list and passes each item
// to ParseEvent. That one reads the timing members itself and looks the remaining name up in
// kKinds, whose parser builds the action. The first failure abandons the whole script, and each
// level puts its own context in front of the reason: the event's index, then the file's path.
struct InputKind {
  const char* member;
  InputKindParser parse;
};

// Every event kind, by its member name.
constexpr InputKind kKinds[] = {
    {"click", ParseClickEvent},
    {"native", ParseNativeEvent},
    {"touch", ParseTouchEvent},
    {"drag", ParseDragEvent},
    {"pinch", ParsePinchEvent},
    {"mouse", ParseMouseEvent},
    {"key", ParseKeyEvent},
    {"press", ParsePressEvent},
    {"release", ParseReleaseEvent},
    {"scroll", ParseScrollEvent},
};

// The result points into the static table, so it stays valid for the whole run. nullptr tells
// ParseEvent that the name is neither a timing member nor a kind.
const InputKind* KindNamed(std::string_view member) {
  for (const InputKind& kind : kKinds) {
    if (member == kind.member) return &kind;
  }
  return nullptr;
}

// Built from the table, so the error messages list a newly added kind without being edited.
std::string KindList() {
  std::string out;
  for (const InputKind& kind : kKinds) out += std::string(out.empty() ? "" : ", ") + "\"" + kind.member + "\"";
  return out;
}

// One event; on failure sets *error to the reason (without the event's index).
std::optional<InputEvent> ParseEvent(const rapidjson::Value& value, std::string* error) {
  // Iterating the members is only defined for an object, so this comes before the loop.
  if (!value.IsObject()) {
    *error = "must be an object";
    return std::nullopt;
  }
  InputEvent event;
  const InputKind* kind = nullptr;
  const rapidjson::Value* kind_value = nullptr;
  bool has_frame = false;
  bool has_when = false;
  bool has_wait_detail = false;  // "after" or "timeout", which only a "when" event takes
  const auto frames = [&](const rapidjson::Value& v, const char* member, bool positive, std::uint64_t* out) {
    // IsUint64 holds only for non-negative integers, so -1, 12.0 and "12" are all refused. Zero is
    // refused where it has a meaning of its own: frame 0 marks a waiting event and timeout 0 means
    // no limit.
    if (!v.IsUint64() || (positive && v.GetUint64() == 0)) {
      *error = std::string("\"") + member + "\" must be a " + (positive ? "positive" : "non-negative") + " integer";
      return false;
    }
    *out = v.GetUint64();
    return true;
  };
  for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
    std::string_view name(it->name.GetString(), it->name.GetStringLength());
    if (name == "frame") {
      if (!frames(it->value, "frame", true, &event.frame)) return std::nullopt;
      has_frame = true;
    } else if (name == "when") {
      constexpr std::string_view kActive = "active:";
      std::string_view when = it->value.IsString() ? std::string_view(it->value.GetString(), it->value.GetStringLength()) : "";
      // The size test refuses a bare "active:" that names no object. "active:Hud/BtnClick" leaves
      // "Hud/BtnClick" in when_active.
      if (!when.starts_with(kActive) || when.size() == kActive.size()) {
        *error = "\"when\" must be \"active:<object or path>\"";
        return std::nullopt;
      }
      event.when_active = std::string(when.substr(kActive.size()));
      has_when = true;
    } else if (name == "after") {
      if (!frames(it->value, "after", false, &event.after)) return std::nullopt;
      has_wait_detail = true;
    } else if (name == "timeout") {
      if (!frames(it->value, "timeout", true, &event.timeout)) return std::nullopt;
      has_wait_detail = true;
    } else if (const InputKind* named = KindNamed(name)) {
      // This also catches the same kind given twice, such as two "click" members.
      if (kind) {
        *error = "has both \"" + std::string(kind->member) + "\" and \"" + named->member + "\"; one kind per event";
        return std::nullopt;
      }
      kind = named;
      kind_value = &it->value;
    } else {
      *error = "unknown member \"" + std::string(name) + "\" (kinds: " + KindList() + ")";
      return std::nullopt;
    }
  }
  // Equal flags mean both or neither were given, and has_frame then tells which message fits.
  if (has_frame == has_when) {
    *error = has_frame ? "has both \"frame\" and \"when\"; one of them" : "has no \"frame\" (or \"when\")";
    return std::nullopt;
  }
  // Checked after the loop because members may come in any order: "after" may stand before its
  // "when".
  if (has_wait_detail && !has_when) {
    *error = "\"after\" and \"timeout\" go with \"when\"";
    return std::nullopt;
  }
  if (!kind) {
    *error = "has no kind member (one of " + KindList() + ")";
    return std::nullopt;
  }
  // The kind's parser runs last, once the event's own members are known to be good. kind_value
  // points into the document, which is still alive here.
  std::unique_ptr<InputAction> action = kind->parse(*kind_value, error);
  if (!action) return std::nullopt;
  event.action = std::move(action);
  return event;
}

}  // namespace

std::optional<std::vector<InputEvent>> ParseInputScript(std::string_view json, std::string* error) {
  rapidjson::Document doc;
  engine::JsonParseError bad;
  if (!engine::ParseJson(json, doc, &bad)) {
    *error = bad.Describe();
    return std::nullopt;
  }
  // MemberEnd of a document that is not an object is undefined, so the kind is checked first.
  const rapidjson::Value* list = nullptr;
  // A missing "events" and one that is not a list both leave list null and share the error below.
  if (doc.IsObject()) {
    if (auto found = doc.FindMember("events"); found != doc.MemberEnd() && found->value.IsArray()) list = &found->value;
  }
  if (!list) {
    *error = "expected an object with an \"events\" list";
    return std::nullopt;
  }
  std::vector<InputEvent> events;
  const auto& items = list->GetArray();
  for (rapidjson::SizeType i = 0; i < items.Size(); ++i) {
    std::string reason;
    std::optional<InputEvent> event = ParseEvent(items[i], &reason);
    if (!event) {
      *error = "events[" + std::to_string(i) + "]: " + reason;
      return std::nullopt;
    }
    // Recorded before the sort, after which the position in the vector no longer tells the place
    // in the file.
    event->index = i;
    events.push_back(std::move(*event));
  }
  // Waiting events (frame 0) go last, in file order.
  std::stable_sort(events.begin(), events.end(), [](const InputEvent& a, const InputEvent& b) {
    // Frames 30, 0, 12 become 12, 30, 0. Two waiting events compare as equal both ways, which the
    // sort's ordering rules require and which keeps them in file order.
    return a.frame != 0 && (b.frame == 0 || a.frame < b.frame);
  });
  return events;
}

std::optional<std::vector<InputEvent>> LoadInputScript(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read the input script " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string reason;
  auto events = ParseInputScript(text.str(), &reason);
  // *error is written only on failure, and reads like: input script a.json: events[3]: has no
  // "frame" (or "when").
  if (!events) *error = "input script " + path + ": " + reason;
  return events;
}

}  // namespace gameclient
