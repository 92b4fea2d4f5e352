// Contacts and triggers from the fixed step: enter, stay and exit on both objects in creation order,
// trigger or collision hooks by the pair's flags, exact touching by shape, and exits for colliders
// that are disabled or destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collision_world.h"
#include "engine/physics/contact_receiver.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::ContactOther;
using engine::Vector3;

// Drives colliders through fixed steps and compares the contact hooks they receive with an
// expected transcript. Each ContactLog appends one line per hook to this shared list, the tests
// move, disable or destroy colliders and call Step, and Heard joins the lines and empties the
// list. Because reading also clears, an expectation covers just what happened since the previous
// Heard, and a bare Heard call drops events that a test does not care about.
std::vector<std::string> g_heard;

// Logs "Own:Hook:Other" for every hook ("-" for an other that is gone).
class ContactLog : public engine::Component, public engine::ContactReceiver {
  ENGINE_COMPONENT("Tests.ContactLog")

 public:
  void OnCollisionEnter(const ContactOther& o) override { Log("CollisionEnter", o); }
  void OnCollisionStay(const ContactOther& o) override { Log("CollisionStay", o); }
  void OnCollisionExit(const ContactOther& o) override { Log("CollisionExit", o); }
  void OnTriggerEnter(const ContactOther& o) override { Log("TriggerEnter", o); }
  void OnTriggerStay(const ContactOther& o) override { Log("TriggerStay", o); }
  void OnTriggerExit(const ContactOther& o) override { Log("TriggerExit", o); }

  // Makes the hook destroy its partner while events are still being delivered. Log looks at it
  // after every kind of hook; an other that is already gone is skipped.
  bool destroy_other_on_enter = false;

 private:
  // The object and the collider are checked separately because either can be missing: a destroyed
  // collider on a surviving object gives "Guest(no collider)", a destroyed object gives "-(no
  // collider)".
  void Log(const char* hook, const ContactOther& other) {
    std::string name = other.gameObject ? other.gameObject->name() : "-";
    if (!other.collider) name += "(no collider)";
    g_heard.push_back(gameObject()->name() + ":" + hook + ":" + name);
    // Comes last, when the other's name has already been copied into the logged line.
    if (destroy_other_on_enter && other.gameObject) engine::Destroy(other.gameObject);
  }
};

class ContactsTest : public physicstest::PhysicsTest {
 protected:
  // The list is a global that outlives a single test, so lines left by one test would otherwise
  // turn up in the next one's first Heard.
  ContactsTest() { g_heard.clear(); }

  // Hands the collider back so that making, listening and keeping the pointer fit in one
  // expression.
  template <typename C>
  static C* Listening(C* collider) {
    collider->gameObject()->template AddComponent<ContactLog>();
    return collider;
  }
  // What was heard since the last call, joined by " ".
  static std::string Heard() {
    std::string out;
    for (const std::string& line : g_heard) out += (out.empty() ? "" : " ") + line;
    g_heard.clear();
    return out;
  }
};

TEST_F(ContactsTest, APairEntersStaysAndExitsOnBothObjectsOlderFirst) {
  Listening(Box("Wall", {0, 0, 0}));
  engine::SphereCollider* ball = Listening(Sphere("Ball", {5, 0, 0}, 0.5f));
  Step();
  EXPECT_EQ(Heard(), "");
  // The wall's face is at x = 0.5 and the ball's near side now at 0.9 - 0.5 = 0.4, an overlap of
  // 0.1.
  ball->transform()->SetPosition({0.9f, 0, 0});
  EXPECT_EQ(Heard(), "") << "contacts are found in the fixed step, not when a transform moves";
  Step();
  EXPECT_EQ(Heard(), "Wall:CollisionEnter:Ball Ball:CollisionEnter:Wall");
  Step();
  EXPECT_EQ(Heard(), "Wall:CollisionStay:Ball Ball:CollisionStay:Wall");
  ball->transform()->SetPosition({3, 0, 0});
  Step();
  EXPECT_EQ(Heard(), "Wall:CollisionExit:Ball Ball:CollisionExit:Wall");
  Step();
  EXPECT_EQ(Heard(), "");
}

TEST_F(ContactsTest, EventsFollowCreationOrderWhateverTheBroadphaseFinds) {
  // Made in the order A, B, C; moved into one another so that the youngest arrives first.
  Listening(Box("A", {10, 0, 0}));
  Listening(Box("B", {20, 0, 0}));
  engine::BoxCollider* c = Listening(Box("C", {0, 0, 0}));
  Step();
  // B moves before A, and C last, so neither the order of moves nor the positions match the order
  // of creation. With centres at 0.5, 0.5 and 0.25, all three unit boxes overlap.
  for (const char* name : {"B", "A"}) engine::GameObject::Find(name)->transform()->SetPosition({0.5f, 0, 0});
  c->transform()->SetPosition({0.25f, 0, 0});
  Step();
  // Pairs are sorted by their older member, then by the younger one: A-B, A-C, B-C. Within a pair
  // the older object hears first.
  EXPECT_EQ(Heard(),
            "A:CollisionEnter:B B:CollisionEnter:A A:CollisionEnter:C C:CollisionEnter:A "
            "B:CollisionEnter:C C:CollisionEnter:B");
}

TEST_F(ContactsTest, ATriggerOnEitherSideMakesATriggerPair) {
  struct Case {
    bool first_trigger, second_trigger;
    const char* enter;
  };
  const Case kCases[] = {
      {false, false, "First:CollisionEnter:Second Second:CollisionEnter:First"},
      {true, false, "First:TriggerEnter:Second Second:TriggerEnter:First"},
      {false, true, "First:TriggerEnter:Second Second:TriggerEnter:First"},
      {true, true, "First:TriggerEnter:Second Second:TriggerEnter:First"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.enter);
    engine::BoxCollider* first = Listening(Box("First", {0, 0, 0}));
    engine::BoxCollider* second = Listening(Box("Second", {0.5f, 0, 0}));
    first->SetIsTrigger(c.first_trigger);
    second->SetIsTrigger(c.second_trigger);
    Step();
    EXPECT_EQ(Heard(), c.enter);
    // The kind is fixed when the pair begins: turning the flag off mid-contact still exits as begun.
    first->SetIsTrigger(false);
    second->SetIsTrigger(false);
    engine::Destroy(second->gameObject());
    engine::Destroy(first->gameObject());
    // Lets the destroyed pair's contact end, and the bare Heard drops whatever that logged, so the
    // next case can reuse both names and start from an empty list.
    Step();
    Heard();
  }
}

TEST_F(ContactsTest, OnlyShapesThatReallyTouchMakeAContact) {
  struct Case {
    const char* what;
    Vector3 ball_at;  // a ball of radius 0.5 against a unit box at the origin and the plane y = -2
    bool touches;
  };
  // The near misses are small: at x = 1.01 the ball ends 0.01 from the face, and at y = -1.49 it
  // ends 0.01 above the plane. At (0.9, 0.9) the box's edge at (0.5, 0.5) is 0.4 * sqrt(2) = 0.57
  // away, more than the radius.
  const Case kCases[] = {
      {"overlapping a face", {0.95f, 0, 0}, true},
      {"a hair off the face, within the broadphase's margin", {1.01f, 0, 0}, false},
      {"in the box's corner box but off its rounded corner", {0.9f, 0.9f, 0}, false},
      {"dipping into the plane", {5, -1.6f, 0}, true},
      {"just above the plane", {5, -1.49f, 0}, false},
  };
  Box("Box", {0, 0, 0});
  Plane("Floor", {0, -2, 0});
  engine::SphereCollider* ball = Listening(Sphere("Ball", {20, 20, 0}, 0.5f));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ball->transform()->SetPosition(c.ball_at);
    Step();
    EXPECT_EQ(!Heard().empty(), c.touches);
    // Parks the ball away from both shapes so that the contact ends before the next case. Without
    // this, going from 0.95 to 1.01 would log an exit, and a case that must stay silent would look
    // like a touch.
    ball->transform()->SetPosition({20, 20, 0});
    Step();
    Heard();
  }
}

TEST_F(ContactsTest, OnlyPairsSomeoneListensToAreFollowed) {
  engine::BoxCollider* wall = Box("Wall", {0, 0, 0});
  Box("Crate", {0.5f, 0, 0});
  Step();
  // The boxes overlap by half a unit, but with no receiver on either object there is no contact to
  // count. A receiver on one side is enough to change that.
  EXPECT_EQ(engine::CollisionWorld::Current().contactCount(), 0);
  wall->gameObject()->AddComponent<ContactLog>();
  Step();
  EXPECT_EQ(Heard(), "Wall:CollisionEnter:Crate") << "a receiver added during a contact hears it begin";
}

TEST_F(ContactsTest, ADisabledOrDestroyedColliderExits) {
  Listening(Box("Zone", {0, 0, 0}))->SetIsTrigger(true);
  engine::BoxCollider* guest = Listening(Box("Guest", {0.5f, 0, 0}));
  Step();
  EXPECT_EQ(Heard(), "Zone:TriggerEnter:Guest Guest:TriggerEnter:Zone");

  guest->SetEnabled(false);
  Step();
  EXPECT_EQ(Heard(), "Zone:TriggerExit:Guest Guest:TriggerExit:Zone") << "the disabled side still hears its exit";
  guest->SetEnabled(true);
  Step();
  EXPECT_EQ(Heard(), "Zone:TriggerEnter:Guest Guest:TriggerEnter:Zone");

  engine::Destroy(guest);  // the collider alone: its object and receiver stay
  Step();
  EXPECT_EQ(Heard(), "Zone:TriggerExit:Guest(no collider) Guest:TriggerExit:Zone");

  // Guest has lost its collider by now, so the new pair is Zone and Visitor alone.
  engine::BoxCollider* visitor = Listening(Box("Visitor", {-0.5f, 0, 0}));
  Step();
  Heard();
  engine::Destroy(visitor->gameObject());  // its receivers go with it
  Step();
  EXPECT_EQ(Heard(), "Zone:TriggerExit:-(no collider)");
  Step();
  EXPECT_EQ(Heard(), "");
}

TEST_F(ContactsTest, AHookThatDestroysTheOtherObjectSilencesItsReceivers) {
  engine::BoxCollider* trap = Listening(Box("Trap", {0, 0, 0}));
  // Trap is the older object, so its enter hook runs first and destroys Mouse before Mouse's own
  // enter is delivered. The flag is still set at the exit, but by then there is no object left to
  // destroy.
  trap->gameObject()->GetComponent<ContactLog>()->destroy_other_on_enter = true;
  Listening(Box("Mouse", {0.5f, 0, 0}));
  Step();
  EXPECT_EQ(Heard(), "Trap:CollisionEnter:Mouse");
  Step();
  EXPECT_EQ(Heard(), "Trap:CollisionExit:-(no collider)");
  EXPECT_EQ(engine::CollisionWorld::Current().contactCount(), 0);
}

}  // namespace
