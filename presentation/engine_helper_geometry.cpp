// EngineHelper's geometry and physics: ray casts from viewport and screen points, small vector
// helpers, rotations towards a point and a viewport point in a rectangle's plane.
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"
#include "engine/math/plane.h"
#include "engine/math/quaternion.h"
#include "engine/math/ray.h"
#include "engine/physics/physics.h"
#include "presentation/engine_helper.h"
#include "presentation/engine_helper_require.h"

namespace Common::Utils {
namespace {

// A mask holds one bit for each layer: 1 << 10 is 1024, so a ray from the viewport operation can
// hit layer 10 and nothing else. The screen-point operation passes kDefaultRaycastLayers instead,
// so the two can answer differently for the same spot.
constexpr int kViewportRayLayers = 1 << 10;

// The nearest hit of ray on the layers, logged, as the two ray-cast operations report it.
bool CastForPosition(const engine::Ray& ray, float maxDistance, int layerMask, engine::Vector3* position) {
  engine::RaycastHit hit;
  const bool found = engine::Physics::Raycast(ray, &hit, maxDistance, layerMask);
  // The hit's object is read only after a successful cast; on a miss there is none to name.
  if (found) engine::Log::Write(engine::LogKind::Log, "Hit: " + hit.gameObject()->name());
  // position is optional. A miss writes zero, which is also a possible hit point, so callers must
  // decide by the returned bool and not by the coordinates.
  if (position) *position = found ? hit.point : engine::Vector3::Zero();
  return found;
}

}  // namespace

bool EngineHelper::GetPositionbyViewportPosition(engine::Camera* camera, engine::Vector3 viewport, float maxDistance,
                                                 engine::Vector3* position) {
  // Throws std::invalid_argument for a null or destroyed camera before any ray is built, so
  // position is then left unwritten.
  const engine::Camera& cam = RequireArgument(camera, "GetPositionbyViewportPosition", "camera");
  return CastForPosition(cam.ViewportPointToRay(viewport), maxDistance, kViewportRayLayers, position);
}

bool EngineHelper::GetPositionbyScreenPointPosition(engine::Camera* camera, engine::Vector2 screenPoint,
                                                    float maxDistance, engine::Vector3* position) {
  const engine::Camera& cam = RequireArgument(camera, "GetPositionbyScreenPointPosition", "camera");
  return CastForPosition(cam.ScreenPointToRay({screenPoint.x, screenPoint.y, 0}), maxDistance,
                         engine::kDefaultRaycastLayers, position);
}

engine::Vector3 EngineHelper::MoveTowards(engine::Vector3 cur, engine::Vector3 dest, float distance) {
  return engine::Vector3::MoveTowards(cur, dest, distance);
}

void EngineHelper::SetLocalRotation(engine::Transform* transform, float x, float y, float z) {
  RequireArgument(transform, "SetLocalRotation", "transform").SetLocalRotation(engine::Quaternion::Euler(x, y, z));
}

void EngineHelper::RotateTowards(engine::Transform* transform, engine::Vector3 dest) {
  engine::Transform& t = RequireArgument(transform, "RotateTowards", "transform");
  // The direction is the world vector from the transform to dest, so dest must be a world point.
  t.SetRotation(engine::Quaternion::LookRotation(dest - t.position(), engine::Vector3::Up()));
}

void EngineHelper::RotateTowardsLocal(engine::Transform* transform, engine::Vector3 dest) {
  engine::Transform& t = RequireArgument(transform, "RotateTowardsLocal", "transform");
  // Only the starting point differs from RotateTowards: where the local and world positions are
  // equal, both give the same rotation.
  t.SetRotation(engine::Quaternion::LookRotation(dest - t.localPosition(), engine::Vector3::Up()));
}

bool EngineHelper::View2Local(engine::RectTransform* rect, engine::Vector2 viewportPoint, engine::Camera* cam,
                              engine::Vector2* local) {
  // Cleared before the first early return, so every false result leaves a requested local at
  // (0,0).
  if (local) *local = engine::Vector2::Zero();
  engine::Camera* main = engine::Camera::main();
  if (!main || !Live(rect)) return false;
  // The main camera only turns the viewport point into pixels. The sight line through those pixels
  // then comes from cam, which may be another camera.
  const engine::Vector3 screen = main->ViewportToScreenPoint({viewportPoint.x, viewportPoint.y, 0});
  // Without a camera the rectangle is on the screen overlay, whose world units are screen pixels.
  const engine::Ray sight = Live(cam) ? cam->ScreenPointToRay({screen.x, screen.y, 0})
                                      : engine::Ray({screen.x, screen.y, -100}, engine::Vector3::Forward());
  // The plane goes through the rectangle's position with its turned back axis as the normal, so it
  // follows a tilted rectangle instead of assuming one that faces the screen.
  const engine::Plane plane(rect->rotation() * engine::Vector3::Back(), rect->position());
  float enter = 0;
  if (!plane.Raycast(sight, &enter)) return false;
  // enter is the distance along the ray to the plane. The world point found there is taken into
  // the rectangle's own space, where it lies in the plane, so dropping z in the next step loses
  // nothing.
  const engine::Vector3 point = rect->InverseTransformPoint(sight.GetPoint(enter));
  if (local) *local = {point.x, point.y};
  return true;
}

float EngineHelper::GetLength(engine::Vector3 a, engine::Vector3 b) { return engine::Vector3::Distance(a, b); }

float EngineHelper::GetAngle(engine::Vector2 from, engine::Vector2 to) {
  // Opposite or zero vectors have no turning sense; they count as counter-clockwise.
  const float cross = from.x * to.y - from.y * to.x;
  // Angle has no sign; the cross product supplies it. From (1,0) to (0,1) cross is 1 and the
  // result is 90; from (0,1) to (1,0) cross is -1 and the result is -90.
  return engine::Vector2::Angle(from, to) * (cross < 0 ? -1.0f : 1.0f);
}

float EngineHelper::CalculateDistanceY(engine::GameObject* a, engine::GameObject* b) {
  const float ya = RequireArgument(a, "CalculateDistanceY", "a").transform()->position().y;
  const float yb = RequireArgument(b, "CalculateDistanceY", "b").transform()->position().y;
  // Only the heights count, in either order: y values of 2 and 5 give 3 however far apart the
  // objects are sideways.
  return std::fabs(ya - yb);
}

}  // namespace Common::Utils
