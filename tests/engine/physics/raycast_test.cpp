// Ray casts against box, sphere and plane colliders: what is hit, where, and what is left out.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::Vector3;

// One target per direction from the probe point (0, 1, 0), each at 4 units, and a ground plane 1
// below it.
class RaycastScene : public physicstest::PhysicsTest {
 protected:
  // Most boxes are 2 units wide with their centre 5 units from the probe, so the near face is at 5
  // - 1 = 4; the ball of radius 1 works out the same. Off and Behind share one diagonal, so a ray
  // that skips the first must go on to the second. Destroyed is already marked here but no step
  // has run, so a test that does not call Step casts against a box that is still waiting to be
  // freed.
  RaycastScene() {
    Plane("Ground", {0, 0, 0});
    Box("Crate", {0, 1, 5}, {2, 2, 2});
    Box("FarCrate", {0, 1, 10}, {2, 2, 2});
    Sphere("Ball", {5, 1, 0}, 1);
    Box("Hidden", {-5, 1, 0}, {2, 2, 2})->gameObject()->SetLayer(engine::kIgnoreRaycastLayer);
    Box("Water", {0, 1, -5}, {2, 2, 2})->gameObject()->SetLayer(4);
    Box("Off", {4, 1, 4}, {2, 2, 2})->SetEnabled(false);
    Box("Behind", {8, 1, 8}, {2, 2, 2});
    Box("Inactive", {-4, 1, 4}, {2, 2, 2})->gameObject()->SetActive(false);
    engine::Destroy(Box("Destroyed", {-4, 1, -4}, {2, 2, 2})->gameObject());
  }
};

// An empty hit means a miss, and distance and normal are then not looked at. A zero normal on a
// hit means that it is not checked, as for Behind, which is struck exactly on an edge where two
// faces meet.
struct RayCase {
  const char* label;
  Vector3 origin;
  Vector3 direction;
  float maxDistance;
  int layerMask;
  const char* hit;  // "" for no hit
  // Measured in world units whatever the length of direction: {0, -3, 4} from height 3 reaches the
  // ground after one whole direction vector, which is 5 units.
  float distance;
  Vector3 normal;
};

constexpr Vector3 kProbe{0, 1, 0};
const float kDiagonalToFace = 3 * std::sqrt(2.0f);  // from the probe to a corner-on box at (±4, ±4)

// A ray that starts inside a collider does not hit that collider: from the middle of Crate at z =
// 5 the first hit is FarCrate's face at z = 9, hence 4. The long rays climb 0.001 in z per unit of
// x and meet the crate's side at x = -1 after 149 units, so 5.85 arrives at 5.999, inside the edge
// at 6, and 5.87 arrives at 6.019, past it.
const RayCase kRayCases[] = {
    {"box face", kProbe, {0, 0, 1}, engine::kInfinity, engine::kDefaultRaycastLayers, "Crate", 4, {0, 0, -1}},
    {"sphere", kProbe, {1, 0, 0}, engine::kInfinity, engine::kDefaultRaycastLayers, "Ball", 4, {-1, 0, 0}},
    {"plane from above", kProbe, {0, -1, 0}, engine::kInfinity, engine::kDefaultRaycastLayers, "Ground", 1, {0, 1, 0}},
    {"plane from below", {20, -3, 20}, {0, 1, 0}, engine::kInfinity, engine::kDefaultRaycastLayers, "Ground", 3,
     {0, -1, 0}},
    {"slanted onto the plane", {0, 3, -30}, {0, -3, 4}, engine::kInfinity, engine::kDefaultRaycastLayers, "Ground", 5,
     {0, 1, 0}},
    {"nothing above", kProbe, {0, 1, 0}, engine::kInfinity, engine::kDefaultRaycastLayers, "", 0, {}},
    {"short of the box", kProbe, {0, 0, 1}, 3.9f, engine::kDefaultRaycastLayers, "", 0, {}},
    {"just reaching the box", kProbe, {0, 0, 1}, 4.1f, engine::kDefaultRaycastLayers, "Crate", 4, {0, 0, -1}},
    {"ignore-raycast layer left out by default", kProbe, {-1, 0, 0}, engine::kInfinity,
     engine::kDefaultRaycastLayers, "", 0, {}},
    {"ignore-raycast layer when asked for", kProbe, {-1, 0, 0}, engine::kInfinity, ~0, "Hidden", 4, {1, 0, 0}},
    {"layer in the mask", kProbe, {0, 0, -1}, engine::kInfinity, 1 << 4, "Water", 4, {0, 0, 1}},
    {"layer not in the mask", kProbe, {0, 0, -1}, engine::kInfinity, ~(1 << 4), "", 0, {}},
    {"disabled collider passed through", kProbe, {1, 0, 1}, engine::kInfinity, engine::kDefaultRaycastLayers,
     "Behind", kDiagonalToFace + 4 * std::sqrt(2.0f), {}},
    {"inactive object", kProbe, {-1, 0, 1}, engine::kInfinity, engine::kDefaultRaycastLayers, "", 0, {}},
    {"destroyed this frame", kProbe, {-1, 0, -1}, engine::kInfinity, engine::kDefaultRaycastLayers, "", 0, {}},
    {"from inside a box", {0, 1, 5}, {0, 0, 1}, engine::kInfinity, engine::kDefaultRaycastLayers, "FarCrate", 4,
     {0, 0, -1}},
    {"from inside a sphere", {5, 1, 0}, {0, -1, 0}, engine::kInfinity, engine::kDefaultRaycastLayers, "Ground", 1,
     {0, 1, 0}},
    // 150 units out, a thousandth either side of the crate's top-back edge (z = 6).
    {"long ray just inside an edge", {-150, 1, 5.85f}, {150, 0, 0.15f}, engine::kInfinity,
     engine::kDefaultRaycastLayers, "Crate", 149 * std::sqrt(1 + 1e-6f), {-1, 0, 0}},
    {"long ray just past an edge", {-150, 1, 5.87f}, {150, 0, 0.15f}, engine::kInfinity,
     engine::kDefaultRaycastLayers, "", 0, {}},
    {"zero direction", kProbe, {0, 0, 0}, engine::kInfinity, engine::kDefaultRaycastLayers, "", 0, {}},
    {"zero length", kProbe, {0, 0, 1}, 0, engine::kDefaultRaycastLayers, "", 0, {}},
};

TEST_F(RaycastScene, CastsFindTheNearestAllowedColliderWithPointNormalAndDistance) {
  for (const RayCase& c : kRayCases) {
    SCOPED_TRACE(c.label);
    engine::RaycastHit hit;
    bool found = engine::Physics::Raycast(c.origin, c.direction, &hit, c.maxDistance, c.layerMask);
    // An ASSERT ends the whole test, so a wrong hit or miss stops the table here instead of
    // reading an object from a hit that was never filled in. The EXPECT checks below let the
    // remaining cases run.
    ASSERT_EQ(found, *c.hit != '\0');
    if (!found) continue;
    EXPECT_EQ(hit.gameObject()->name(), c.hit);
    EXPECT_EQ(hit.transform(), hit.gameObject()->transform());
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The expected point is computed from the expected distance, so the table needs no column for
    // it. This relies on the ray normalizing its direction: the slanted case must land at (0, 0,
    // -26), 5 units from its origin.
    EXPECT_TRUE(engine::ApproxEqual(hit.point, engine::Ray(c.origin, c.direction).GetPoint(c.distance), 1e-3f));
    if (c.normal != Vector3{}) {
      EXPECT_TRUE(engine::ApproxEqual(hit.normal, c.normal, 1e-3f))
          << hit.normal.x << ", " << hit.normal.y << ", " << hit.normal.z;
    }
  }
}

TEST_F(RaycastScene, RaycastAllListsEveryColliderOnceNearestFirst) {
  // Down a slope from the probe side: into the crate's front face, out of its back and on to the
  // ground beyond it; the far crate is above the ray's ground point.
  engine::Ray slope({0, 1.5f, 0}, {0, -0.2f, 1});
  std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(slope);
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(h.gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Crate", "Ground"}));
  ASSERT_EQ(hits.size(), 2u);
  // One unit of z is sqrt(1 + 0.2 * 0.2) = sqrt(1.04) units along the ray. The crate is listed
  // once, at its entry, although the ray crosses two of its faces.
  EXPECT_NEAR(hits[0].distance, 4 * std::sqrt(1.04f), 1e-3f);
  EXPECT_NEAR(hits[1].distance, 7.5f * std::sqrt(1.04f), 1e-3f);

  // At y = 1 the ray runs parallel to the ground and never meets it, which leaves the faces at 4
  // and 9. A length of 3 ends before both.
  std::vector<engine::RaycastHit> level = engine::Physics::RaycastAll(engine::Ray(kProbe, {0, 0, 1}), 100);
  ASSERT_EQ(level.size(), 2u);
  EXPECT_EQ(level[0].gameObject()->name(), "Crate");
  EXPECT_EQ(level[1].gameObject()->name(), "FarCrate");
  EXPECT_TRUE(engine::Physics::RaycastAll(engine::Ray(kProbe, {0, 0, 1}), 3).empty());
}

TEST_F(RaycastScene, DestroyedCollidersStayOutOnceFreedAndReenabledOnesComeBack) {
  Step();  // the destroyed box is freed at the end of this frame
  EXPECT_EQ(FirstHit(kProbe, {-1, 0, -1}), "");
  // Behind is on the same diagonal and would be hit once Off is gone, so it is taken out first to
  // make a miss show as "".
  engine::GameObject::Find("Behind")->SetActive(false);
  auto* off = engine::GameObject::Find("Off")->GetComponent<engine::BoxCollider>();
  off->SetEnabled(true);
  EXPECT_EQ(FirstHit(kProbe, {1, 0, 1}), "Off");
  // The collider must be out of casts at once, and still be out after the step that frees it.
  engine::Destroy(off);
  EXPECT_EQ(FirstHit(kProbe, {1, 0, 1}), "");
  Step();
  EXPECT_EQ(FirstHit(kProbe, {1, 0, 1}), "");
}

using physicstest::PhysicsTest;

// Uses the plain fixture, because RaycastScene's constructor would have filled the engine with
// colliders.
TEST_F(PhysicsTest, AnEngineWithoutCollidersHitsNothing) {
  EXPECT_EQ(FirstHit(kProbe, {0, 0, 1}), "");
  EXPECT_TRUE(engine::Physics::RaycastAll(engine::Ray(kProbe, {0, 0, 1})).empty());
}

}  // namespace
