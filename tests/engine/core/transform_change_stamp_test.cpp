// Change stamps: a reader that looked at the transforms can tell afterwards which of them changed,
// through every setter, and the collision world (the reader) follows changes made right after it
// looked, several in one go, and moves of a parent.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/engine_fixture.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {
class TransformChangeStampTest : public testsupport::EngineTest {};
}  // namespace

TEST_F(TransformChangeStampTest, EverySetterCountsAsAChangeAfterTheLastLook) {
  GameObject* parent = GameObject::Create("parent");
  struct Case {
    const char* name;
    bool under_parent;
    std::function<void(Transform&)> change;
  };
  const Case cases[] = {
      {"SetLocalPosition", false, [](Transform& t) { t.SetLocalPosition({1, 2, 3}); }},
      {"SetLocalRotation", false, [](Transform& t) { t.SetLocalRotation(engine::Quaternion::Euler(0, 30, 0)); }},
      {"SetLocalScale", false, [](Transform& t) { t.SetLocalScale({2, 2, 2}); }},
      {"SetLocalEulerAngles", false, [](Transform& t) { t.SetLocalEulerAngles({10, 0, 0}); }},
      {"SetPosition at the root", false, [](Transform& t) { t.SetPosition({4, 5, 6}); }},
      {"SetPosition under a parent", true, [](Transform& t) { t.SetPosition({4, 5, 6}); }},
      {"SetRotation", false, [](Transform& t) { t.SetRotation(engine::Quaternion::Euler(0, 0, 45)); }},
      {"SetRotation under a parent", true, [](Transform& t) { t.SetRotation(engine::Quaternion::Euler(0, 0, 45)); }},
      {"SetParent", false, [&](Transform& t) { t.SetParent(parent->transform(), false); }},
  };
  for (const Case& c : cases) {
    Transform& moved = *GameObject::Create("moved")->transform();
    Transform& still = *GameObject::Create("still")->transform();
    if (c.under_parent) moved.SetParent(parent->transform());
    const std::uint64_t look = Transform::ChangeStamp();
    c.change(moved);
    EXPECT_GT(moved.changedAt(), look) << c.name;
    EXPECT_LE(still.changedAt(), look) << c.name;
  }
}

TEST_F(TransformChangeStampTest, LooksAgreeOnlyWhenNothingChangedBetweenThem) {
  Transform& a = *GameObject::Create("a")->transform();
  Transform& b = *GameObject::Create("b")->transform();
  const std::uint64_t first = Transform::ChangeStamp();
  EXPECT_EQ(Transform::ChangeStamp(), first);  // nothing changed

  // Two changes before the next look: both after the first, neither after the second.
  a.SetLocalPosition({1, 0, 0});
  b.SetLocalPosition({2, 0, 0});
  const std::uint64_t second = Transform::ChangeStamp();
  EXPECT_GT(second, first);
  for (const Transform* t : {&a, &b}) {
    EXPECT_GT(t->changedAt(), first);
    EXPECT_LE(t->changedAt(), second);
  }

  // A change straight after a look is after it, and the next look differs.
  a.SetLocalPosition({3, 0, 0});
  EXPECT_GT(a.changedAt(), second);
  EXPECT_LE(b.changedAt(), second);
  EXPECT_GT(Transform::ChangeStamp(), second);
}

namespace {
class ChangeStampReaderTest : public physicstest::PhysicsTest {};
}  // namespace

// Each cast brings the collision world up to date, so it is a reader taking a look.
TEST_F(ChangeStampReaderTest, TheCollisionWorldFollowsEveryChangeAfterItsLook) {
  const Vector3 down{0, -1, 0};
  engine::BoxCollider* a = Box("A", {0, 0, 0});
  engine::BoxCollider* b = Box("B", {10, 0, 0});
  ASSERT_EQ(FirstHit({0, 10, 0}, down), "A");

  // Moved right after the look, two in one go.
  a->transform()->SetPosition({20, 0, 0});
  b->transform()->SetPosition({30, 0, 0});
  EXPECT_EQ(FirstHit({0, 10, 0}, down), "");
  EXPECT_EQ(FirstHit({10, 10, 0}, down), "");
  EXPECT_EQ(FirstHit({20, 10, 0}, down), "A");
  EXPECT_EQ(FirstHit({30, 10, 0}, down), "B");

  // Only the parent moves after the look; the child's collider goes with it.
  GameObject* rig = Object("Rig", {0, 0, 0});
  b->transform()->SetParent(rig->transform());
  ASSERT_EQ(FirstHit({30, 10, 0}, down), "B");
  rig->transform()->SetPosition({0, 0, 50});
  EXPECT_EQ(FirstHit({30, 10, 0}, down), "");
  EXPECT_EQ(FirstHit({30, 10, 50}, down), "B");
}
