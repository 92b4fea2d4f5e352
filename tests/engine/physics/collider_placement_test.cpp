// Colliders follow their transforms and their own dimensions, and report world bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/object_template.h"
#include "engine/physics/collision_world.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::Vector3;
using physicstest::PhysicsTest;

TEST_F(PhysicsTest, ACastFindsTheColliderWhereItsTransformNowIs) {
  engine::BoxCollider* box = Box("Box", {0, 0, 0});
  engine::RaycastHit hit;
  const Vector3 down{0, -1, 0};
  ASSERT_EQ(FirstHit({0, 10, 0}, down), "Box");

  box->transform()->SetPosition({3, 0, 0});
  EXPECT_EQ(FirstHit({0, 10, 0}, down), "");
  EXPECT_EQ(FirstHit({3, 10, 0}, down, engine::kInfinity, &hit), "Box");
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

  // A long thin box turned a quarter about y reaches along z instead of x.
  box->SetSize({6, 1, 1});
  EXPECT_EQ(FirstHit({5.5f, 10, 0}, down), "Box");
  box->transform()->SetEulerAngles({0, 90, 0});
  EXPECT_EQ(FirstHit({5.5f, 10, 0}, down), "");
  EXPECT_EQ(FirstHit({3, 10, 2.5f}, down), "Box");

  // Scale and movement of a parent carry over to the collider below it.
  engine::GameObject* rig = Object("Rig", {0, 0, 0});
  box->transform()->SetParent(rig->transform());
  rig->transform()->SetLocalScale({1, 4, 1});
  EXPECT_EQ(FirstHit({3, 10, 0}, down, engine::kInfinity, &hit), "Box");
  EXPECT_NEAR(hit.distance, 8, 1e-3f);
  rig->transform()->SetPosition({0, 0, -20});
  EXPECT_EQ(FirstHit({3, 10, 0}, down), "");
  EXPECT_EQ(FirstHit({3, 10, -20}, down), "Box");

  box->SetCenter({0, 0, 10});  // local space: 10 along the turned box's z, which is world x
  EXPECT_EQ(FirstHit({13, 10, -20}, down), "Box");
}

// An unlimited cast is followed as far as the colliders reach, so that reach must follow a collider
// that moves far out, and a cast that starts far away must still come back to the others.
TEST_F(PhysicsTest, AnUnlimitedCastReachesAColliderMovedFarOut) {
  Box("Near", {0, 0, 0});
  engine::BoxCollider* far = Box("Far", {0, 0, 0});
  far->transform()->SetPosition({0, 0, 0});
  ASSERT_EQ(FirstHit({0, 10, 0}, {0, -1, 0}), "Near");
  far->transform()->SetPosition({5000, 0, 0});
  EXPECT_EQ(FirstHit({4000, 0, 0}, {1, 0, 0}), "Far");
  EXPECT_EQ(FirstHit({-9000, 0, 0}, {1, 0, 0}), "Near");
}

TEST_F(PhysicsTest, SpheresScaleByTheirLargestAxisAndPlanesTurnWithTheirObject) {
  engine::SphereCollider* ball = Sphere("Ball", {0, 0, 0}, 1);
  ball->transform()->SetLocalScale({1, 3, 2});
  engine::RaycastHit hit;
  EXPECT_EQ(FirstHit({10, 0, 0}, {-1, 0, 0}, engine::kInfinity, &hit), "Ball");
  EXPECT_NEAR(hit.distance, 7, 1e-3f);

  // A wall: the plane turned to face -x, standing at x = 50.
  Plane("Wall", {50, 0, 0}, {0, 0, 90});
  EXPECT_EQ(FirstHit({20, 0, 0}, {1, 0, 0}, engine::kInfinity, &hit), "Wall");
  EXPECT_NEAR(hit.distance, 30, 1e-3f);
  EXPECT_TRUE(engine::ApproxEqual(hit.normal, {-1, 0, 0}, 1e-3f));
  EXPECT_EQ(FirstHit({20, 0, 0}, {1, 0, 0}, 29), "");
}

TEST_F(PhysicsTest, BoundsAreTheWorldBoxAroundTheShape) {
  engine::BoxCollider* box = Box("Box", {1, 2, 3}, {2, 2, 4});
  box->SetCenter({0, 1, 0});
  box->transform()->SetLocalScale({1, 2, 1});
  engine::Bounds b = box->bounds();
  EXPECT_TRUE(engine::ApproxEqual(b.center, {1, 4, 3}));
  EXPECT_TRUE(engine::ApproxEqual(b.extents, {1, 2, 2}));

  // Turned 45° about y, a 2 × 2 × 2 cube's corners reach √2 along x and z.
  box->SetCenter({});
  box->SetSize({2, 2, 2});
  box->transform()->SetLocalScale(Vector3::One());
  box->transform()->SetEulerAngles({0, 45, 0});
  b = box->bounds();
  EXPECT_TRUE(engine::ApproxEqual(b.center, {1, 2, 3}));
  EXPECT_TRUE(engine::ApproxEqual(b.extents, {std::sqrt(2.0f), 1, std::sqrt(2.0f)}));

  engine::SphereCollider* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
  ball->transform()->SetLocalScale({1, 4, 1});
  EXPECT_TRUE(engine::ApproxEqual(ball->bounds().extents, {2, 2, 2}));

  const float inf = std::numeric_limits<float>::infinity();
  engine::Bounds floor = Plane("Floor", {0, -1, 0})->bounds();
  EXPECT_EQ(floor.extents, (Vector3{inf, 0, inf}));
  EXPECT_EQ(floor.center, (Vector3{0, -1, 0}));
}

TEST_F(PhysicsTest, TemplatesDeclareColliders) {
  engine::RegisterPhysicsComponents();
  auto tpl = engine::ObjectTemplate::Parse(R"({"name": "Gate", "transform": {"position": [0, 0, 10]},
    "components": [{"type": "BoxCollider", "center": [0, 2, 0], "size": [4, 4, 1], "isTrigger": true},
                   {"type": "SphereCollider", "radius": 3, "enabled": false}]})");
  ASSERT_TRUE(tpl) << tpl.message();
  engine::GameObject* gate = (*tpl)->Instantiate();
  auto* box = gate->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(box->size(), (Vector3{4, 4, 1}));
  EXPECT_FLOAT_EQ(gate->GetComponent<engine::SphereCollider>()->radius(), 3);
  engine::RaycastHit hit;
  EXPECT_EQ(FirstHit({0, 3.5f, 0}, {0, 0, 1}, engine::kInfinity, &hit), "Gate");
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_EQ(FirstHit({0, -0.5f, 0}, {0, 0, 1}), "");  // below the box, inside the disabled sphere's reach
}

TEST_F(PhysicsTest, OverlappingPairsAreThoseWhoseBoxesMeet) {
  Box("A", {0, 0, 0}, {2, 2, 2});
  Box("B", {1.5f, 0, 0}, {2, 2, 2});
  Box("C", {10, 0, 0}, {2, 2, 2});
  std::vector<std::string> pairs;
  auto list = [&] {
    pairs.clear();
    engine::CollisionWorld::Current().ForEachOverlappingPair([&](engine::Collider& a, engine::Collider& b) {
      std::string x = a.gameObject()->name(), y = b.gameObject()->name();
      pairs.push_back(x < y ? x + y : y + x);
    });
  };
  list();
  EXPECT_EQ(pairs, (std::vector<std::string>{"AB"}));
  engine::GameObject::Find("C")->transform()->SetPosition({0.5f, 0, 0});
  list();
  std::sort(pairs.begin(), pairs.end());
  EXPECT_EQ(pairs, (std::vector<std::string>{"AB", "AC", "BC"}));
  engine::GameObject::Find("A")->transform()->SetPosition({-30, 0, 0});
  list();
  EXPECT_EQ(pairs, (std::vector<std::string>{"BC"}));
}

}  // namespace
