// EngineHelper's object, geometry, colour, flag and script-data members for scripts, and the
// EngineObjectExtend class.
#include <optional>
#include <string>
#include <tuple>

#include "engine/camera/camera.h"
#include "engine/core/rect_transform.h"
#include "engine/lua/math_records.h"
#include "engine/lua/registry.h"
#include "presentation/engine_helper_bindings.h"
#include "presentation/engine_object_extend.h"

namespace Common::Utils {
namespace {

using engine::Vector2;
using engine::Vector3;

// All three are bound directly, as none has an out parameter. Their handling of nil differs:
// ChangeLayer and DestroyGameObject return quietly, while ShowFps requires its object and raises
// an error.
void AddObjectMembers(EngineHelperClass& helper) {
  helper.Static("ChangeLayer", &EngineHelper::ChangeLayer)
      .Doc("moves obj and its active descendants to the named layer, except objects on \"block\"; an unknown name "
           "or nil: nothing")
      .Static("DestroyGameObject", &EngineHelper::DestroyGameObject)
      .Doc("destroys obj; nil: nothing")
      .Static("ShowFps", &EngineHelper::ShowFps)
      .Doc("adds the frame-rate display FpsUI to obj unless it has one");
}

// Operations that write through a pointer are wrapped in lambdas which return the success flag and
// the value together; the rest are bound directly. The nil rules come from the operations
// themselves: a missing camera in the ray casts is an error, whereas View2Local answers false for
// a missing rectangle.
void AddGeometryMembers(EngineHelperClass& helper) {
  helper
      .Static("GetPositionbyViewportPosition",
              [](engine::Camera* camera, Vector3 viewport, float maxDistance) {
                Vector3 position;
                // The address is always passed, so position is written on a hit and on a miss, and
                // the script gets two values in both cases.
                const bool hit = EngineHelper::GetPositionbyViewportPosition(camera, viewport, maxDistance, &position);
                return std::make_tuple(hit, position);
              })
      .Doc("casts the camera's ray through the viewport point against layer 10: true and the hit point (logged "
           "\"Hit: <name>\"), or false and (0,0,0)")
      .Static("GetPositionbyScreenPointPosition",
              [](engine::Camera* camera, Vector2 screenPoint, float maxDistance) {
                Vector3 position;
                // Takes a Vector2 because a screen point needs no depth; the operation adds z = 0
                // itself.
                const bool hit =
                    EngineHelper::GetPositionbyScreenPointPosition(camera, screenPoint, maxDistance, &position);
                return std::make_tuple(hit, position);
              })
      .Doc("the same from a screen point in pixels, against every layer but 2")
      .Static("MoveTowards", &EngineHelper::MoveTowards)
      .Doc("the point at most distance from cur towards dest, never past it")
      .Static("SetLocalRotation", &EngineHelper::SetLocalRotation)
      .Doc("sets the transform's local rotation from Euler angles in degrees")
      .Static("RotateTowards", &EngineHelper::RotateTowards)
      .Doc("turns the transform to look at dest from its world position, world up as up")
      .Static("RotateTowardsLocal", &EngineHelper::RotateTowardsLocal)
      .Doc("the same with the direction taken from its local position; the world rotation is set")
      .Static("View2Local",
              [](engine::RectTransform* rect, Vector2 viewportPoint, engine::Camera* cam) {
                Vector2 local;
                // A nil cam is a valid argument here: it selects the screen-overlay case. The
                // local point is zeroed before the checks, so the second result is defined even
                // when the first is false.
                const bool inPlane = EngineHelper::View2Local(rect, viewportPoint, cam, &local);
                return std::make_tuple(inPlane, local);
              })
      .Doc("true and the viewport point (through the main camera) in rect's local plane as seen through cam; "
           "false and (0,0) without a main camera or rect, or off the plane")
      .Static("GetLength", &EngineHelper::GetLength)
      .Doc("the distance between two points")
      .Static("GetAngle", &EngineHelper::GetAngle)
      .Doc("the signed angle in degrees from one engine.Vector2 to another, counter-clockwise positive, -180..180")
      .Static("CalculateDistanceY", &EngineHelper::CalculateDistanceY)
      .Doc("the height difference |a.y - b.y| of two objects' world positions")
      .Static("GetColor", &EngineHelper::GetColor)
      .Doc("an engine.Color from #RGB, #RGBA, #RRGGBB, #RRGGBBAA or a colour name; anything else is opaque white");
}

// DefineFlag keeps only the low five bits of n, so 33 gives 2, the same as 1, and -1 gives the
// same value as 31. GetMD5 is wrapped with an optional parameter so that nil can reach it as an
// empty optional; nil and the empty string then both come back as nil. StrToArray counts UTF-16
// units, so a character above U+FFFF adds two entries to the list.
void AddFlagAndDataMembers(EngineHelperClass& helper) {
  helper.Static("DefineFlag", &EngineHelper::DefineFlag)
      .Doc("1 << (n mod 32) as a signed 32-bit value: DefineFlag(31) is -2147483648")
      .Static("HasFlag", &EngineHelper::HasFlag)
      .Doc("whether flags and op share a bit")
      .Static("AddFlag", &EngineHelper::AddFlag)
      .Doc("flags with op's bits set")
      .Static("RemoveFlag", &EngineHelper::RemoveFlag)
      .Doc("flags with op's bits cleared")
      .Static("StrToArray", &EngineHelper::StrToArray)
      .Doc("a new list of the string's UTF-16 code units, one string each (each half of a character beyond the "
           "Basic Multilingual Plane, which UTF-8 cannot write alone, is U+FFFD)")
      .Static("GetMD5",
              [](std::optional<std::string> s) { return s ? EngineHelper::GetMD5(*s) : std::nullopt; })
      .Doc("the MD5 of the string's bytes as 32 lower-case hex digits; nil for nil or \"\"");
}

}  // namespace

// Adds all three groups to the one class object it is given. The split only keeps the long binding
// list readable; a new member goes into the group whose operations it resembles.
void AddEngineHelperObjectsMembers(EngineHelperClass& helper) {
  AddObjectMembers(helper);
  AddGeometryMembers(helper);
  AddFlagAndDataMembers(helper);
}

// Takes the registry and not the EngineHelper class, because IsNull belongs to a script class of
// its own. Its argument may be nil or destroyed, since telling that is its whole purpose.
void RegisterEngineObjectExtendApi(engine::lua::Registry& registry) {
  registry.Class<EngineObjectExtend>("EngineObjectExtend")
      .Static("IsNull", [](const engine::Object* o) { return EngineObjectExtend::IsNull(o); })
      .Doc("true for nil and for a destroyed engine object or transform");
}

}  // namespace Common::Utils
