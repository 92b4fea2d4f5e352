// Member reading for the input event kinds.
#include "app/gameclient/input/input_script_fields.h"

#include <cmath>
#include <limits>

namespace gameclient {

// Checks and reads the members of one event kind's JSON object, turning each bad value into a
// one-line reason. The constructor vets the shape and the member names, and a caller must see ok()
// true before reading anything, since looking up a member needs an object. The readers go through
// Find and report through Fail, whose false result lets callers chain reads with || and stop at
// the first error. The value, the kind's name and the error string are held by reference or
// pointer, so they must outlive the reader.
KindFields::KindFields(const rapidjson::Value& value, const char* kind, std::string_view shape,
                       std::initializer_list<std::string_view> allowed, std::string* error)
    : value_(value), kind_(kind), error_(error) {
  if (!value.IsObject()) {
    *error = "\"" + std::string(kind) + "\" must be an object: " + std::string(shape);
    return;
  }
  for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
    std::string_view name(it->name.GetString(), it->name.GetStringLength());
    bool known = false;
    for (std::string_view a : allowed) known = known || a == name;
    if (!known) {
      *error = "\"" + std::string(kind) + "\" has an unknown member \"" + std::string(name) + "\"";
      return;
    }
  }
  ok_ = true;
}

const rapidjson::Value* KindFields::Find(const char* member) const {
  auto it = value_.FindMember(member);
  return it == value_.MemberEnd() ? nullptr : &it->value;
}

bool KindFields::Has(const char* member) const { return Find(member) != nullptr; }

bool KindFields::Fail(const char* member, std::string_view reason) const {
  *error_ = "\"" + std::string(kind_) + "\".\"" + member + "\" " + std::string(reason);
  return false;
}

namespace {
bool FiniteNumber(const rapidjson::Value& v, float* out) {
  // The range is tested as a double, before narrowing: 1e39 is a finite double but lies beyond the
  // largest float, about 3.4e38, and converting it would be undefined.
  if (!v.IsNumber() || !std::isfinite(v.GetDouble()) || std::fabs(v.GetDouble()) > std::numeric_limits<float>::max()) {
    return false;
  }
  *out = static_cast<float>(v.GetDouble());
  return true;
}
}  // namespace

bool KindFields::Point(const char* member, engine::Vector2* out) const {
  const rapidjson::Value* v = Find(member);
  // The tests run left to right, so the size is known before the elements are indexed. When only y
  // is bad, out->x has already been written.
  if (!v || !v->IsArray() || v->Size() != 2 || !FiniteNumber((*v)[0], &out->x) || !FiniteNumber((*v)[1], &out->y)) {
    return Fail(member, "must be [x, y] with two finite numbers");
  }
  return true;
}

bool KindFields::Number(const char* member, float* out) const {
  const rapidjson::Value* v = Find(member);
  if (!v || !FiniteNumber(*v, out)) return Fail(member, "must be a finite number");
  return true;
}

bool KindFields::WholeNumber(const char* member, std::uint64_t min, std::uint64_t max, std::uint64_t* out) const {
  const rapidjson::Value* v = Find(member);
  if (v && v->IsUint64() && v->GetUint64() >= min && v->GetUint64() <= max) {
    *out = v->GetUint64();
    return true;
  }
  // With no real upper bound, the range message would end in 18446744073709551615, so it is put in
  // words instead.
  if (max == std::numeric_limits<std::uint64_t>::max()) {
    return Fail(member, min == 0 ? "must be a non-negative integer" : "must be a positive integer");
  }
  return Fail(member, "must be an integer from " + std::to_string(min) + " to " + std::to_string(max));
}

bool KindFields::Key(const char* member, engine::KeyCode* out) const {
  const rapidjson::Value* v = Find(member);
  if (!v || !v->IsString()) return Fail(member, "must be a key name (\"W\", \"UpArrow\", \"Space\", ...)");
  std::string_view name(v->GetString(), v->GetStringLength());
  std::optional<engine::KeyCode> key = engine::KeyCodeFromName(name);
  // A name that maps to KeyCode::None is refused as well, so a successful read yields a real key.
  if (!key || *key == engine::KeyCode::None) return Fail(member, "names no key: \"" + std::string(name) + "\"");
  *out = *key;
  return true;
}

bool ReadFinger(const KindFields& fields, int* out) {
  std::uint64_t finger = 0;
  // The upper limit is the largest int, which keeps the cast below from changing the value.
  if (fields.Has("finger") && !fields.WholeNumber("finger", 0, std::numeric_limits<int>::max(), &finger)) return false;
  *out = static_cast<int>(finger);
  return true;
}

// Zero must stay out: StrokesAction divides by this count, and KeyAction takes 0 to mean a single
// press, so a held key would never come up.
bool ReadFrames(const KindFields& fields, std::uint64_t* out) { return fields.WholeNumber("frames", 1, 1'000'000'000, out); }

}  // namespace gameclient
