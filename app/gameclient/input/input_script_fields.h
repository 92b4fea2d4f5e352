// Reading the members of an input event's kind value, with errors in the script's style
// ("drag"."frames" must be a positive integer).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "engine/input/key_code.h"
#include "engine/math/vector.h"

namespace gameclient {

// An event kind's object value, for reading its members; ok() is false, with *error set, when the
// value is not an object or has a member outside `allowed`.
class KindFields {
 public:
  KindFields(const rapidjson::Value& value, const char* kind, std::string_view shape,
             std::initializer_list<std::string_view> allowed, std::string* error);
  bool ok() const { return ok_; }
  bool Has(const char* member) const;

  // Each reads a member that must be there, false with *error set when it is missing or bad.
  bool Point(const char* member, engine::Vector2* out) const;  // [x, y], finite numbers
  bool Number(const char* member, float* out) const;           // finite
  bool WholeNumber(const char* member, std::uint64_t min, std::uint64_t max, std::uint64_t* out) const;
  bool Key(const char* member, engine::KeyCode* out) const;  // a key name

  // Sets *error to `"kind"."member" <reason>` and returns false.
  bool Fail(const char* member, std::string_view reason) const;

 private:
  const rapidjson::Value* Find(const char* member) const;

  const rapidjson::Value& value_;
  const char* kind_;
  std::string* error_;
  bool ok_ = false;
};

// "finger": a non-negative integer, 0 when it is left out.
bool ReadFinger(const KindFields& fields, int* out);
// "frames": a positive integer, bounded so that no frame of the event overflows.
bool ReadFrames(const KindFields& fields, std::uint64_t* out);

}  // namespace gameclient
