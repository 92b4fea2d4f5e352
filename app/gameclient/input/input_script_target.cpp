// Input targets: named objects placed by their rectangle transforms, or positions.
#include "app/gameclient/input/input_script_target.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "app/gameclient/input/input_script_fields.h"
#include "app/gameclient/input/input_script_kinds.h"
#include "engine/core/game_object.h"
#include "engine/ui/screen_rect.h"

namespace gameclient {

// Reads an input target from JSON and later turns it into a point. Read accepts a non-empty text
// or a pair of numbers, and a non-empty object_ is what marks the named form. Resolve looks the
// name up again on every call, so an object that moved gives a new point. Bad JSON comes back as
// false, while a target that cannot be resolved throws std::invalid_argument.
bool InputTarget::Read(const rapidjson::Value& value, InputTarget* out) {
  if (value.IsString() && value.GetStringLength() > 0) {
    *out = InputTarget();
    out->object_.assign(value.GetString(), value.GetStringLength());
    return true;
  }
  if (!value.IsArray() || value.Size() != 2) return false;
  double xy[2];
  for (unsigned i = 0; i < 2; ++i) {
    if (!value[i].IsNumber() || !std::isfinite(value[i].GetDouble())) return false;
    xy[i] = value[i].GetDouble();
  }
  *out = InputTarget({static_cast<float>(xy[0]), static_cast<float>(xy[1])});
  // 1e300 is finite as a double but beyond the range of a float, so the narrowed values are tested
  // again. *out is already overwritten when this returns false.
  return std::isfinite(out->position_.x) && std::isfinite(out->position_.y);
}

engine::Vector2 InputTarget::Resolve(std::string_view verb) const {
  if (object_.empty()) return position_;
  engine::GameObject* object = FindActive(object_);
  if (!object) throw std::invalid_argument("no active object " + object_ + " to " + std::string(verb));
  const std::optional<engine::Rect> rect = engine::ScreenRectOf(*object);
  if (!rect) throw std::invalid_argument(object_ + " is not an interface element on a canvas; nothing to " + std::string(verb));
  // The centre: x 100 with width 40 gives 120.
  return {rect->x + rect->width / 2, rect->y + rect->height / 2};
}

bool ReadTargetMember(const rapidjson::Value& value, const KindFields& fields, const char* member, InputTarget* out) {
  // RapidJSON's operator[] needs the member to exist, so Has comes first.
  if (fields.Has(member) && InputTarget::Read(value[member], out)) return true;
  return fields.Fail(member, "must be " + std::string(InputTarget::kShape));
}

}  // namespace gameclient
