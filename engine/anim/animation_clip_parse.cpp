// Reading an AnimationClip from its JSON text (the format is in README, "Animation clips").
#include <rapidjson/document.h>

#include <algorithm>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/core/json_parse.h"

namespace engine {

namespace {

// Puts the place before the problem, as in "curves[0].keys[2]: a key must be an object", and
// leaves the prefix out when where is empty, for problems of the clip as a whole.
Status Invalid(const std::string& where, const std::string& problem) {
  return Status(StatusCode::invalid_data, where.empty() ? problem : where + ": " + problem);
}

// A member that, when present, must be a number of at least 0.
Status ReadTime(const rapidjson::Value& object, const char* member, const std::string& where, float* out) {
  auto it = object.FindMember(member);
  // An absent member succeeds and leaves *out alone. Parse relies on this to spot a missing
  // length, and ReadKey and ReadEvent check for "time" themselves beforehand.
  if (it == object.MemberEnd()) return Status();
  if (!it->value.IsNumber()) return Invalid(where, std::string("\"") + member + "\" must be a number");
  const double value = it->value.GetDouble();
  if (value < 0) return Invalid(where, std::string("\"") + member + "\" must not be negative");
  *out = static_cast<float>(value);
  return Status();
}

// An absent member leaves *out empty, which lets callers tell a missing number from a given 0.
Status ReadOptionalNumber(const rapidjson::Value& object, const char* member, const std::string& where,
                          std::optional<float>* out) {
  auto it = object.FindMember(member);
  if (it == object.MemberEnd()) return Status();
  if (!it->value.IsNumber()) return Invalid(where, std::string("\"") + member + "\" must be a number");
  *out = it->value.GetFloat();
  return Status();
}

// Stops at the first problem; the key may then be partly filled, so the caller discards it.
Status ReadKey(const rapidjson::Value& json, const std::string& where, Keyframe* key) {
  if (!json.IsObject()) return Invalid(where, "a key must be an object");
  if (!json.HasMember("time")) return Invalid(where, "a key needs a \"time\"");
  if (Status s = ReadTime(json, "time", where, &key->time); !s) return s;
  std::optional<float> value;
  if (Status s = ReadOptionalNumber(json, "value", where, &value); !s) return s;
  // ReadOptionalNumber accepts a missing member, so the required value is checked here.
  if (!value) return Invalid(where, "a key needs a \"value\"");
  key->value = *value;
  auto mode = json.FindMember("mode");
  if (mode != json.MemberEnd()) {
    // IsString is tested first because RapidJSON's GetString needs a string value. With no "mode"
    // the key keeps Keyframe's default.
    if (!mode->value.IsString() || !KeyModeFromName(mode->value.GetString(), &key->mode)) {
      return Invalid(where, "\"mode\" must be \"linear\", \"constant\" or \"smooth\"");
    }
  }
  // Tangents left empty here are filled from the neighbouring keys by the AnimationCurve
  // constructor.
  if (Status s = ReadOptionalNumber(json, "inTangent", where, &key->inTangent); !s) return s;
  return ReadOptionalNumber(json, "outTangent", where, &key->outTangent);
}

Result<AnimationCurve> ReadCurve(const rapidjson::Value& json, const std::string& where) {
  if (!json.IsObject()) return Invalid(where, "a curve must be an object");
  // A missing "path" stays empty and is not an error.
  std::string path;
  auto path_member = json.FindMember("path");
  if (path_member != json.MemberEnd()) {
    if (!path_member->value.IsString()) return Invalid(where, "\"path\" must be a text");
    path = path_member->value.GetString();
  }
  auto property_member = json.FindMember("property");
  CurveProperty property{};
  if (property_member == json.MemberEnd() || !property_member->value.IsString()) {
    return Invalid(where, "a curve needs a \"property\" text");
  }
  if (!CurvePropertyFromName(property_member->value.GetString(), &property)) {
    return Invalid(where, std::string("unknown property \"") + property_member->value.GetString() + "\"");
  }
  auto keys_member = json.FindMember("keys");
  // An empty list is refused because Parse takes keys().back() of each curve it gets.
  if (keys_member == json.MemberEnd() || !keys_member->value.IsArray() || keys_member->value.Empty()) {
    return Invalid(where, "a curve needs a non-empty \"keys\" list");
  }
  std::vector<Keyframe> keys;
  for (rapidjson::SizeType i = 0; i < keys_member->value.Size(); ++i) {
    Keyframe key;
    // The index is added to the place, giving for example "curves[1].keys[0]".
    if (Status s = ReadKey(keys_member->value[i], where + ".keys[" + std::to_string(i) + "]", &key); !s) return s;
    keys.push_back(key);
  }
  return AnimationCurve(std::move(path), property, std::move(keys));
}

Status ReadOptionalText(const rapidjson::Value& json, const char* member, const std::string& where, std::string* out) {
  auto it = json.FindMember(member);
  if (it == json.MemberEnd()) return Status();
  if (!it->value.IsString()) return Invalid(where, std::string("\"") + member + "\" must be a text");
  *out = it->value.GetString();
  return Status();
}

Result<AnimationEvent> ReadEvent(const rapidjson::Value& json, const std::string& where) {
  if (!json.IsObject()) return Invalid(where, "an event must be an object");
  AnimationEvent event;
  if (!json.HasMember("time")) return Invalid(where, "an event needs a \"time\"");
  if (Status s = ReadTime(json, "time", where, &event.time); !s) return s;
  if (Status s = ReadOptionalText(json, "functionName", where, &event.functionName); !s) return s;
  // Catches both a missing name and an empty one, since a missing one leaves the string empty.
  if (event.functionName.empty()) return Invalid(where, "an event needs a \"functionName\"");
  if (Status s = ReadOptionalText(json, "stringParameter", where, &event.stringParameter); !s) return s;
  auto int_member = json.FindMember("intParameter");
  if (int_member != json.MemberEnd()) {
    // true and false become 1 and 0. IsInt refuses a number written as 2.0 or one that does not
    // fit an int.
    if (int_member->value.IsBool()) {
      event.intParameter = int_member->value.GetBool() ? 1 : 0;
    } else if (int_member->value.IsInt()) {
      event.intParameter = int_member->value.GetInt();
    } else {
      return Invalid(where, "\"intParameter\" must be a whole number or true/false");
    }
  }
  std::optional<float> float_parameter;
  if (Status s = ReadOptionalNumber(json, "floatParameter", where, &float_parameter); !s) return s;
  event.floatParameter = float_parameter.value_or(0);
  return event;
}

}  // namespace

// Reads and checks the curves and events before making the clip, so a failure returns only a
// status and never a half-built clip. Members it does not know are ignored.
Result<std::shared_ptr<AnimationClip>> AnimationClip::Parse(std::string_view text, std::string name) {
  rapidjson::Document doc;
  if (Status json = ParseJson(text, doc); !json) return Invalid("", json.message());
  if (!doc.IsObject()) return Invalid("", "an animation clip must be a JSON object");

  // ReadTime refuses negative numbers, so -1 still standing after the call means the text gave no
  // length.
  float length = -1;
  if (Status s = ReadTime(doc, "length", "", &length); !s) return s;
  std::optional<float> frame_rate;
  if (Status s = ReadOptionalNumber(doc, "frameRate", "", &frame_rate); !s) return s;
  if (frame_rate && *frame_rate <= 0) return Invalid("", "\"frameRate\" must be more than 0");
  WrapMode wrap_mode = WrapMode::Default;
  auto wrap = doc.FindMember("wrapMode");
  // A missing mode stays Default; a value that is not a string is refused before its text is read.
  if (wrap != doc.MemberEnd() && (!wrap->value.IsString() || !WrapModeFromName(wrap->value.GetString(), &wrap_mode))) {
    return Invalid("", "\"wrapMode\" must be one of Default, Once, Loop, PingPong, ClampForever");
  }

  std::vector<AnimationCurve> curves;
  float last_time = 0;
  auto curves_member = doc.FindMember("curves");
  if (curves_member != doc.MemberEnd()) {
    if (!curves_member->value.IsArray()) return Invalid("", "\"curves\" must be a list");
    for (rapidjson::SizeType i = 0; i < curves_member->value.Size(); ++i) {
      auto curve = ReadCurve(curves_member->value[i], "curves[" + std::to_string(i) + "]");
      if (!curve) return curve.status();
      // The curve's constructor has sorted its keys, so back() is the latest whatever the order in
      // the text.
      last_time = std::max(last_time, curve->keys().back().time);
      curves.push_back(std::move(*curve));
    }
  }
  std::vector<AnimationEvent> events;
  auto events_member = doc.FindMember("events");
  if (events_member != doc.MemberEnd()) {
    if (!events_member->value.IsArray()) return Invalid("", "\"events\" must be a list");
    for (rapidjson::SizeType i = 0; i < events_member->value.Size(); ++i) {
      auto event = ReadEvent(events_member->value[i], "events[" + std::to_string(i) + "]");
      if (!event) return event.status();
      last_time = std::max(last_time, event->time);
      events.push_back(std::move(*event));
    }
  }
  // With no length given, the clip ends at its latest key or event: a last key at 1.5 and an event
  // at 2 give 2. With neither, the length is 0.
  if (length < 0) {
    length = last_time;
  } else {
    // A given length is checked against events only; later curve keys are accepted. This runs
    // while events is still in the text's order, so the index in the message matches the list in
    // the text.
    for (size_t i = 0; i < events.size(); ++i) {
      if (events[i].time > length) {
        return Invalid("events[" + std::to_string(i) + "]", "\"time\" is past the clip's \"length\"");
      }
    }
  }

  // A missing frame rate becomes 60.
  auto clip = std::make_shared<AnimationClip>(std::move(name), length, frame_rate.value_or(60), wrap_mode);
  for (AnimationCurve& curve : curves) clip->AddCurve(std::move(curve));
  // AddEvent puts each event in its place by time, so the text may list them in any order.
  for (AnimationEvent& event : events) clip->AddEvent(std::move(event));
  return clip;
}

}  // namespace engine
