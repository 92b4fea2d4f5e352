// Singleton bases: construction order, the failure text, and re-creation of component singletons.
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "base/coroutine_controller.h"
#include "base/singleton.h"
#include "base/u_global_singleton.h"
#include "tests/support/engine_fixture.h"

namespace {

// Two probes, a plain singleton and a component singleton, record how often and when their bases
// initialise them. The tests create them through Instance, then try a second construction, destroy
// the component, or replace the fixture's engine, and check which instance comes back.
class Probe : public Common::Template::Singleton<Probe> {
 public:
  static constexpr const char* kTypeName = "Tests.Boot.Probe";
  int inits = 0;
  // Starts as true, so a false can only come from Init having run.
  bool stored_during_init = true;
  std::string note;
  void Init() override {
    Singleton::Init();
    ++inits;
    // The instance is stored after Init returns, so code in Init cannot count on finding it there.
    stored_during_init = _Instance != nullptr;
  }
};

class GlobalProbe : public Common::Template::UGlobalSingleton<GlobalProbe> {
  ENGINE_COMPONENT("Tests.Boot.GlobalProbe")
 public:
  static inline int inits = 0;
  void Init() override { ++inits; }
};

class SingletonTest : public testsupport::EngineTest {};

}  // namespace

TEST_F(SingletonTest, InitRunsOnceBeforeTheInstanceIsStored) {
  Probe* first = Probe::Instance();
  EXPECT_EQ(Probe::Instance(), first);
  EXPECT_EQ(first->inits, 1);
  EXPECT_FALSE(first->stored_during_init);
  EXPECT_EQ(log_->Messages(engine::LogKind::Log), (std::vector<std::string>{"init"}));
}

TEST_F(SingletonTest, SecondConstructionFailsWithTheTypeNameAndKeepsTheInstance) {
  Probe* first = Probe::Instance();
  try {
    // The constructor itself has to throw; FAIL is reached only if it does not.
    Probe second;
    FAIL() << "a second construction must throw";
  } catch (const Common::Template::SingletonException& e) {
    EXPECT_STREQ(e.what(), "ThisTests.Boot.ProbeSingleton Instance is not null !!!!!");
  }
  EXPECT_EQ(Probe::Instance(), first);
}

TEST_F(SingletonTest, AnInstanceEndsWithTheEngineItWasMadeUnder) {
  Probe::Instance()->note = "set under the first engine";
  // The new engine is built before the assignment destroys the old one. The reset further down is
  // different: it leaves no engine at all, and Instance then throws.
  engine_ = std::make_unique<engine::Engine>();
  EXPECT_EQ(Probe::Instance()->note, "");
  EXPECT_EQ(Probe::Instance()->inits, 1) << "made and initialised afresh";
  engine_.reset();
  EXPECT_THROW(Probe::Instance(), std::logic_error);
  engine_ = std::make_unique<engine::Engine>();
}

TEST_F(SingletonTest, GlobalComponentIsRecreatedAfterItWasDestroyed) {
  // The counter is static and outlives each test, so it is set back before counting.
  GlobalProbe::inits = 0;
  GlobalProbe* first = GlobalProbe::Instance();
  EXPECT_EQ(GlobalProbe::inits, 1);
  EXPECT_EQ(first->gameObject()->name(), "UGlobalGameObject");
  EXPECT_EQ(first->gameObject()->scene(), engine::Engine::kDontDestroyScene);
  // Destroys the component only. Its game object stays, and the next instance is added to that
  // same object.
  engine::Destroy(first);
  GlobalProbe* second = GlobalProbe::Instance();
  EXPECT_NE(second, first);
  EXPECT_EQ(GlobalProbe::inits, 2);
  EXPECT_EQ(second->gameObject(), GlobalProbe::GlobalGameObject());
  EXPECT_EQ(Common::Utils::CoroutineController::Instance()->gameObject(), second->gameObject());
}

TEST_F(SingletonTest, AnExistingGlobalObjectIsUsed) {
  // Placed before the singleton's first use; the global object is looked up by name, so this one
  // is adopted and no second one is made.
  engine::GameObject* placed = engine::GameObject::Create("UGlobalGameObject");
  EXPECT_EQ(GlobalProbe::GlobalGameObject(), placed);
  EXPECT_EQ(GlobalProbe::GlobalTransform(), placed->transform());
  EXPECT_EQ(GlobalProbe::Instance()->gameObject(), placed);
}

TEST_F(SingletonTest, QuitClearsTheStoredInstance) {
  GlobalProbe* first = GlobalProbe::Instance();
  (void)first;
  // Quit comes while an instance is stored; a new one must be obtainable under the next engine.
  engine_->Quit();
  engine_ = std::make_unique<engine::Engine>();
  EXPECT_NE(GlobalProbe::Instance(), nullptr);
}
