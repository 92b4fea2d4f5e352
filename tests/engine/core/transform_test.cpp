// Transforms: world placement through parents, re-parenting, child lookups and sibling order.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/engine_fixture.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {
// Checks rotations, the transform hierarchy, object and component lookups, and layer names against
// values worked out by hand. The two quaternion tests need no engine and fix the rotation
// convention that the placement tests then build on. The others run on the engine fixture, build
// small trees of objects and read the results straight back without stepping a frame, so every
// change has to take effect at once. Vectors and rotations are compared approximately because they
// pass through floating-point trigonometry.
class TransformTest : public testsupport::EngineTest {};
}  // namespace

TEST(Quaternion, EulerAppliesZThenXThenY) {
  // 90° about z turns +x into +y; then 90° about x turns +y into +z; then 90° about y turns +z into +x.
  Quaternion q = Quaternion::Euler(90, 90, 90);
  // The order matters: turning about y, then x, then z would take +x to -z, then +y, then -x.
  EXPECT_TRUE(engine::ApproxEqual(q * Vector3{1, 0, 0}, Vector3{1, 0, 0}));
  EXPECT_TRUE(engine::ApproxEqual(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3{1, 0, 0}));
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  // The cases with x at 90 or 270 are the poles, where different y and z angles describe the same
  // rotation.
  const Vector3 cases[] = {{10, 20, 30}, {0, 0, 0}, {350, 180, 45}, {90, 30, 0}, {270, 10, 0}, {45, 300, 200}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    // Compares rotations, not angles, since EulerAngles may return another triple for the same
    // rotation.
    EXPECT_TRUE(engine::ApproxEqual(Quaternion::Euler(q.EulerAngles()), q))
        << e.x << "," << e.y << "," << e.z;
  }
}

TEST_F(TransformTest, WorldPlacementComposesParents) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c");
  child->transform()->SetParent(parent->transform(), false);
  parent->transform()->SetLocalPosition({10, 0, 0});
  parent->transform()->SetLocalEulerAngles({0, 90, 0});
  parent->transform()->SetLocalScale({2, 2, 2});
  child->transform()->SetLocalPosition({0, 0, 1});
  // Scale comes first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), turns
  // about y to (2, 0, 0) and moves by 10 to (12, 0, 0).
  EXPECT_TRUE(engine::ApproxEqual(child->transform()->position(), Vector3{12, 0, 0}));
  child->transform()->SetPosition({10, 5, 0});
  // The same steps undone: (10, 5, 0) less the parent's position is (0, 5, 0), the turn about y
  // leaves it as it is, and halving gives 2.5.
  EXPECT_TRUE(engine::ApproxEqual(child->transform()->localPosition(), Vector3{0, 2.5f, 0}));
  EXPECT_TRUE(engine::ApproxEqual(child->transform()->lossyScale(), Vector3{2, 2, 2}));
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
  GameObject* parent = GameObject::Create("p");
  parent->transform()->SetLocalPosition({5, 0, 0});
  parent->transform()->SetLocalEulerAngles({0, 0, 90});
  GameObject* a = GameObject::Create("a");
  a->transform()->SetLocalPosition({1, 2, 3});
  GameObject* b = GameObject::Create("b");
  b->transform()->SetLocalPosition({1, 2, 3});

  // Keeping the world placement means the local one is recomputed, here to (2, 4, 3) under the
  // turned and shifted parent.
  a->transform()->SetParent(parent->transform(), true);
  EXPECT_TRUE(engine::ApproxEqual(a->transform()->position(), Vector3{1, 2, 3}));
  EXPECT_TRUE(engine::ApproxEqual(a->transform()->rotation(), Quaternion::Identity()));

  b->transform()->SetParent(parent->transform(), false);
  EXPECT_TRUE(engine::ApproxEqual(b->transform()->localPosition(), Vector3{1, 2, 3}));
  // The local (1, 2, 3) turns about z to (-2, 1, 3), and the parent's offset of 5 makes it (3, 1,
  // 3).
  EXPECT_TRUE(engine::ApproxEqual(b->transform()->position(), Vector3{3, 1, 3}));
}

TEST_F(TransformTest, RefusesToParentUnderItsOwnDescendant) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  b->transform()->SetParent(a->transform());
  // This would close a loop of parents. The call is refused and leaves both links as they were.
  a->transform()->SetParent(b->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_EQ(b->transform()->parent(), a->transform());
}

TEST_F(TransformTest, ChildrenByIndexNameAndPath) {
  GameObject* root = GameObject::Create("root");
  // New children go to the end, so the order of the add calls gives the indices checked below.
  auto add = [](GameObject* parent, const char* name) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    return o;
  };
  GameObject* a = add(root, "a");
  GameObject* b = add(a, "b");
  add(root, "c");
  EXPECT_EQ(root->transform()->childCount(), 2);
  EXPECT_EQ(root->transform()->GetChild(0), a->transform());
  EXPECT_EQ(root->transform()->GetChild(5), nullptr);
  EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
  EXPECT_EQ(root->transform()->Find("b"), nullptr);  // a grandchild is no direct child
  EXPECT_EQ(root->transform()->Find("a/x"), nullptr);
  engine::Destroy(a);
  // No frame is stepped after Destroy, so the object must leave the lookup and the child count at
  // once.
  EXPECT_EQ(root->transform()->Find("a"), nullptr);
  EXPECT_EQ(root->transform()->childCount(), 1);
}

TEST_F(TransformTest, SiblingIndexMovesAndClamps) {
  GameObject* root = GameObject::Create("root");
  std::vector<GameObject*> kids;
  for (const char* n : {"0", "1", "2"}) {
    kids.push_back(GameObject::Create(n));
    kids.back()->transform()->SetParent(root->transform());
  }
  // The order goes from 0, 1, 2 to 2, 0, 1, which pushes the first child to index 1.
  kids[2]->transform()->SetSiblingIndex(0);
  EXPECT_EQ(root->transform()->GetChild(0), kids[2]->transform());
  EXPECT_EQ(kids[0]->transform()->GetSiblingIndex(), 1);
  // An index past the end is clamped to the last place, 2 for three children.
  kids[2]->transform()->SetSiblingIndex(99);
  EXPECT_EQ(kids[2]->transform()->GetSiblingIndex(), 2);
}

TEST_F(TransformTest, FindSeesActiveObjectsOnlyAndTagsAndComponentsByName) {
  GameObject* a = GameObject::Create("same");
  a->SetActive(false);
  GameObject* b = GameObject::Create("same");
  b->SetTag("TAG_CAMERA_ENTITY");
  // The first object has the same name but is inactive, so the search passes over it.
  EXPECT_EQ(GameObject::Find("same"), b);
  EXPECT_EQ(GameObject::FindWithTag("TAG_CAMERA_ENTITY"), b);
  auto* host = a->AddComponent<testsupport::TaskHost>();
  EXPECT_EQ(a->GetComponent("TaskHost"), host);
  // A component answers to its bare name and to its qualified one, even on an inactive object.
  EXPECT_EQ(a->GetComponent("Tests.TaskHost"), host);
  GameObject* parent = GameObject::Create("parent");
  a->transform()->SetParent(parent->transform());
  // The flag decides whether inactive children are searched; the host sits on one, so only true
  // finds it.
  EXPECT_EQ(parent->GetComponentInChildren<testsupport::TaskHost>(false), nullptr);
  EXPECT_EQ(parent->GetComponentInChildren<testsupport::TaskHost>(true), host);
}

TEST_F(TransformTest, LayersByName) {
  engine::Layers& layers = engine_->layers();
  EXPECT_EQ(layers.NameToLayer("UI"), 5);
  EXPECT_EQ(layers.NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(layers.NameToLayer("Ground"), -1);
  EXPECT_TRUE(layers.SetUserLayer(9, "Ground"));
  // Layer 5 already carries the built-in name UI, so renaming it is refused, while 9 is free to
  // take.
  EXPECT_FALSE(layers.SetUserLayer(5, "block"));
  EXPECT_EQ(layers.NameToLayer("Ground"), 9);
  EXPECT_EQ(layers.LayerToName(9), "Ground");
}
