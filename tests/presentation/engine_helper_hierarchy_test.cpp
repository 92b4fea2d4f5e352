// EngineHelper's hierarchy operations: descendant lookups, re-parenting, sibling order, component
// lookups and replacement, layers.
#include <gtest/gtest.h>

#include "engine/ui/widgets.h"
#include "presentation/engine_helper.h"
#include "tests/support/engine_fixture.h"

using Common::Utils::EngineHelper;
using Common::Utils::TypeKey;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// Counts OnDestroy calls, so a test can see when a destroyed component's hooks run.
class Probe : public engine::Component {
  ENGINE_COMPONENT("Tests.Probe")

 public:
  // One counter for all probes that lives on between tests, so a test that reads it has to set it
  // to 0 first.
  static inline int destroyed = 0;

 protected:
  void OnDestroy() override { ++destroyed; }
};

// root
//  ├ A ─┬ B ── Deep
//  │    ├ M ── Z      (A's Z below is a direct child of A, after M)
//  │    └ Z
//  └ C ── B
class EngineHelperHierarchyTest : public testsupport::EngineTest {
 protected:
  // Without a parent the object stays at the top of the scene. A new child goes to the end of its
  // parent's children, so the order of the calls is the sibling order.
  GameObject* Make(const char* name, GameObject* parent) {
    GameObject* o = GameObject::Create(name);
    if (parent) o->transform()->SetParent(parent->transform(), false);
    return o;
  }

  // These initialisers run in the order of declaration, after the base fixture is constructed.
  // Each object needs its parent declared above it, and moving a line can change the sibling order
  // that the tests rely on.
  GameObject* root = Make("root", nullptr);
  GameObject* a = Make("A", root);
  GameObject* ab = Make("B", a);
  GameObject* deep = Make("Deep", ab);
  GameObject* am = Make("M", a);
  GameObject* amz = Make("Z", am);
  GameObject* az = Make("Z", a);
  GameObject* c = Make("C", root);
  GameObject* cb = Make("B", c);
};

// Passes null through, so a case table can state "not found" as a null object.
Transform* T(GameObject* o) { return o ? o->transform() : nullptr; }

// The name or path is first tried on the given parent, then, if recursive, in the same way on each
// child in turn. For "Z", root has no such child, so the search moves to A, whose own Z is found
// before M is entered, although M stands earlier.
TEST_F(EngineHelperHierarchyTest, FindTheChildTriesDirectChildrenFirstThenDescendsInChildOrder) {
  struct Case {
    const char* name;
    bool recursively;
    GameObject* expected;
  } cases[] = {
      {"A", false, a},
      {"B", false, nullptr},  // only a grandchild
      {"B", true, ab},        // A's B before C's B
      {"Z", true, az},        // A's own child Z before M's child Z
      {"Deep", true, deep},
      {"A/B", false, ab},
      {"C/B", false, cb},
      {"B/Deep", false, nullptr},  // a path starts at the given parent only...
      {"B/Deep", true, deep},      // ...the descent then tries it under each child
      {"M/Z", true, amz},
      {"A/Missing", true, nullptr},
      {"Missing", true, nullptr},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(EngineHelper::FindTheChild(root, k.name, k.recursively), T(k.expected))
        << k.name << (k.recursively ? " recursive" : " direct");
  }
}

TEST_F(EngineHelperHierarchyTest, FindTheChildPrefersADirectChildOverEarlierDescendants) {
  // Walking straight down through A would meet A's B first; the direct child has to win although
  // it was added last.
  GameObject* direct = Make("B", root);  // last child of root, after A and C
  EXPECT_EQ(EngineHelper::FindTheChild(root, "B", true), direct->transform());
}

TEST_F(EngineHelperHierarchyTest, LookupsTreatNullAndDestroyedObjectsAsNone) {
  EXPECT_EQ(EngineHelper::FindTheChild(nullptr, "A", true), nullptr);
  EXPECT_EQ(EngineHelper::GetFirstChild(nullptr), nullptr);
  EXPECT_EQ(EngineHelper::GetObjComponent(nullptr, "Transform"), nullptr);
  EXPECT_EQ(EngineHelper::GetTheChildComponent<engine::Button>(nullptr, "B"), nullptr);
  EXPECT_EQ(EngineHelper::AddTheChildComponent<Probe>(nullptr, "B"), nullptr);
  EXPECT_EQ(EngineHelper::SetSiblingIndex(nullptr, 0), -1);
  // Neither this call nor the next returns anything to compare; they pass by leaving null alone.
  EngineHelper::SetGameObjectLayerRecursively(nullptr, 3);
  EngineHelper::AddChildToParent(root->transform(), nullptr, false);

  // For lookups a destroyed object is gone at once, not just at the end of the frame. The checks
  // below therefore come before Step.
  engine::Destroy(a);
  EXPECT_EQ(EngineHelper::FindTheChild(a, "B", true), nullptr);
  EXPECT_EQ(EngineHelper::GetFirstChild(a), nullptr);
  EXPECT_EQ(EngineHelper::FindTheChild(root, "B", true), cb->transform());  // A's subtree is gone
  EXPECT_EQ(EngineHelper::GetFirstChild(root), c->transform());
  Step();
}

TEST_F(EngineHelperHierarchyTest, GetFirstChildAndSetSiblingIndex) {
  EXPECT_EQ(EngineHelper::GetFirstChild(root), a->transform());
  EXPECT_EQ(EngineHelper::GetFirstChild(deep), nullptr);

  // The result is the index actually taken, which may differ from the one asked for: 99 among
  // root's two children becomes 1, and -5 becomes 0.
  EXPECT_EQ(EngineHelper::SetSiblingIndex(c->transform(), 0), 0);
  EXPECT_EQ(EngineHelper::GetFirstChild(root), c->transform());
  EXPECT_EQ(EngineHelper::SetSiblingIndex(c->transform(), 99), 1);  // clamped to the last position
  EXPECT_EQ(EngineHelper::SetSiblingIndex(az->transform(), -5), 0);
}

TEST_F(EngineHelperHierarchyTest, AddChildToParentResetsLocalPlacementOrKeepsWorldPlacement) {
  Transform* parent = Make("parent", nullptr)->transform();
  // Shift, turn and scale all differ from the identity, so a child that wrongly kept or lost one
  // of them would show it. The scale is the same on all axes, so a turned child can keep its world
  // scale without skew: a local scale of 1.5 under 2 gives 3.
  parent->SetLocalPosition({5, 0, 0});
  parent->SetLocalEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  auto make_child = [&](const char* name) {
    Transform* t = Make(name, nullptr)->transform();
    t->SetLocalPosition({1, 2, 3});
    t->SetLocalEulerAngles({0, 0, 30});
    t->SetLocalScale({3, 3, 3});
    return t;
  };

  Transform* reset = make_child("reset");
  // With false the child's own placement is thrown away, and it lands exactly on the parent.
  EngineHelper::AddChildToParent(parent, reset, false);
  EXPECT_EQ(reset->parent(), parent);
  EXPECT_EQ(reset->localPosition(), Vector3::Zero());
  EXPECT_EQ(reset->localScale(), Vector3::One());
  EXPECT_TRUE(engine::ApproxEqual(reset->localRotation(), engine::Quaternion::Identity()));
  EXPECT_TRUE(engine::ApproxEqual(reset->position(), parent->position()));

  Transform* kept = make_child("kept");
  // Taken before the child gets its parent, while local and world rotation are still the same.
  engine::Quaternion world_rotation = kept->rotation();
  EngineHelper::AddChildToParent(parent, kept, true);
  EXPECT_EQ(kept->parent(), parent);
  // Keeping the world placement means recomputing the local one through the parent's inverse,
  // which rounds, hence the approximate comparisons.
  EXPECT_TRUE(engine::ApproxEqual(kept->position(), Vector3{1, 2, 3}));
  EXPECT_TRUE(engine::ApproxEqual(kept->rotation(), world_rotation));
  EXPECT_TRUE(engine::ApproxEqual(kept->lossyScale(), Vector3{3, 3, 3}));
}

TEST_F(EngineHelperHierarchyTest, AddChildToParentRefusesACycleWithoutTouchingTheChild) {
  // Deep lies below A, so the call would close a loop. A position other than zero is needed to see
  // that the refusal comes before the reset which false would otherwise bring.
  a->transform()->SetLocalPosition({7, 0, 0});
  EngineHelper::AddChildToParent(deep->transform(), a->transform(), false);
  EXPECT_EQ(a->transform()->parent(), root->transform());
  EXPECT_EQ(a->transform()->localPosition(), (Vector3{7, 0, 0}));
}

TEST_F(EngineHelperHierarchyTest, GetTheChildComponentInEachFormAndGetObjComponent) {
  // The button sits on A's B and the slider on C's B. A lookup by name settles on the first B and
  // does not go on to another that has the wanted component, so the slider is reached only through
  // the path "C/B".
  auto* button = ab->AddComponent<engine::Button>();
  cb->AddComponent<engine::Slider>();

  EXPECT_EQ(EngineHelper::GetTheChildComponent(root, "B", TypeKey::Of<engine::Button>()), button);
  EXPECT_EQ(EngineHelper::GetTheChildComponent(root, "B", TypeKey::Of<engine::Selectable>()), button);  // base type
  EXPECT_EQ(EngineHelper::GetTheChildComponent(root, "B", TypeKey::Of<engine::Slider>()), nullptr);  // A's B has none
  // An empty key matches no component, even though the child exists and has some.
  EXPECT_EQ(EngineHelper::GetTheChildComponent(root, "B", TypeKey{}), nullptr);
  EXPECT_EQ(EngineHelper::GetTheChildComponent(root, "B", std::string("Button")), button);
  EXPECT_EQ(EngineHelper::GetTheChildComponent(root, "B", std::string("Slider")), nullptr);
  EXPECT_EQ(EngineHelper::GetTheChildComponent<engine::Button>(root, "B"), button);
  EXPECT_NE(EngineHelper::GetTheChildComponent<engine::Slider>(root, "C/B"), nullptr);
  EXPECT_EQ(EngineHelper::GetTheChildComponent<engine::Button>(root, "Missing"), nullptr);

  EXPECT_EQ(EngineHelper::GetObjComponent(ab, "Button"), button);
  EXPECT_EQ(EngineHelper::GetObjComponent(ab, "Slider"), nullptr);
}

TEST_F(EngineHelperHierarchyTest, AddTheChildComponentReplacesEveryOldOneTheirHooksRunAtEndOfFrame) {
  // Clears what earlier tests may have counted.
  Probe::destroyed = 0;
  Probe* old1 = ab->AddComponent<Probe>();
  Probe* old2 = ab->AddComponent<Probe>();

  Probe* fresh = EngineHelper::AddTheChildComponent<Probe>(root, "B");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->gameObject(), ab);
  // The old pointers can still be asked here, because the components are merely marked until the
  // frame ends. GetComponent and GetComponents already pass over them.
  EXPECT_FALSE(old1->IsAlive());
  EXPECT_FALSE(old2->IsAlive());
  EXPECT_EQ(ab->GetComponent<Probe>(), fresh);
  EXPECT_EQ(ab->GetComponents<Probe>().size(), 1u);
  EXPECT_EQ(Probe::destroyed, 0);  // not before the end of the frame

  Step();
  // One call for each of the two old probes; the new one must not be among those torn down.
  EXPECT_EQ(Probe::destroyed, 2);
  EXPECT_TRUE(fresh->IsAlive());
  EXPECT_EQ(ab->GetComponent<Probe>(), fresh);

  // Without a matching child nothing is created, and the caller gets null.
  EXPECT_EQ(EngineHelper::AddTheChildComponent<Probe>(root, "Missing"), nullptr);
}

TEST_F(EngineHelperHierarchyTest, SetGameObjectLayerRecursivelySetsEveryDescendantButNotTheObject) {
  root->SetLayer(1);
  GameObject* outsider = Make("outsider", nullptr);
  EngineHelper::SetGameObjectLayerRecursively(root, 5);
  // The given object keeps its own layer. A caller who wants it on the new layer too has to call
  // SetLayer on it.
  EXPECT_EQ(root->layer(), 1);
  // All eight descendants, down to the third level, so a version that stopped at the direct
  // children would fail.
  for (GameObject* o : {a, ab, deep, am, amz, az, c, cb}) EXPECT_EQ(o->layer(), 5) << o->name();
  EXPECT_EQ(outsider->layer(), 0);
}

}  // namespace
