// Registration of the engine's math records with the Lua that gives their script types arithmetic
// (the scripts live in math_records_*.cpp).
#include "engine/lua/math_records.h"

#include <initializer_list>
#include <string>

#include "engine/lua/math_records_scripts.h"
#include "engine/lua/registry.h"

namespace engine::lua {

namespace {

std::string RecordScript(std::initializer_list<const char*> parts) {
  std::string script = math_scripts::kRecordPrelude;
  for (const char* part : parts) script += part;
  return script;
}

}  // namespace

namespace detail {
void ReadRayDirection(lua_State* L, int idx, Ray& ray) { ray.direction = Stack<Vector3>::Get(L, idx).Normalized(); }
}  // namespace detail

void RegisterMathRecords(Registry& registry) {
  using namespace math_scripts;
  // Records are installed in this order: Vector2's script makes engine.Mathf, which the others use.
  registry.AddRecord<Vector2>({}, std::string(kMathf) + RecordScript({kVector2, kVectorCommon}))
      .AddRecord<Vector3>({}, RecordScript({kVector3, kVectorCommon, kVector3Extras}))
      .AddRecord<Vector4>({}, RecordScript({kVector4, kVectorCommon}))
      .AddRecord<Quaternion>({}, RecordScript({kQuaternion}))
      .AddRecord<Bounds>({}, RecordScript({kBounds}))
      .AddRecord<Ray>({}, RecordScript({kRay}))
      .AddRecord<Plane>({}, RecordScript({kPlane}))
      .AddRecord<Color>({}, RecordScript({kColor}))
      .AddRecord<Rect>({}, RecordScript({kRect}));
}

}  // namespace engine::lua
