// ReflectionHelper: properties by name, objects by class name, and the calling class's name.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/task.h"
#include "storage/reflection_helper.h"
#include "tests/support/engine_fixture.h"

using Common::Utils::ReflectionHelper;
using Common::Utils::TypeRegistry;

namespace Tests::Reflect {

// Tests access to objects by name: reading and writing properties, creating instances, and finding
// the class a call comes from. The small classes here each stand for one case, such as
// inheritance, a private constructor, a constructor that throws, or a coroutine. The fixture
// registers four of them under dotted names, and the tests then reach them through
// ReflectionHelper by those names. A refused request gives an empty result or false without a log
// line, while an exception thrown by the called code is caught and logged.
class Hero {
 public:
  Hero() = default;
  Hero(std::string name, int64_t level) : name_(std::move(name)), level_(level) {}
  virtual ~Hero() = default;

  const std::string& Name() const { return name_; }
  int64_t Level() const { return level_; }
  void SetLevel(int64_t level) {
    // Throws before the assignment, so a refused level leaves the old one in place.
    if (level < 0) throw std::invalid_argument("negative level");
    level_ = level;
  }

  std::string FromMember() const { return ReflectionHelper::GetCurrentClassName(); }
  std::string FromLambda() const {
    // The call comes from the lambda's own function, whose name is nested in that of FromLambda,
    // yet the answer must still be the enclosing class.
    auto callback = [] { return ReflectionHelper::GetCurrentClassName(); };
    return callback();
  }
  static std::string FromStatic() { return ReflectionHelper::GetCurrentClassName(); }

  int score = 0;  // a stored field, not a property

 private:
  std::string name_;
  // The default shows up in the tests as the level of an object made without arguments.
  int64_t level_ = 1;
};

// Adds one property of its own and takes the rest from Hero, to test lookup through a registered
// base.
class Boss : public Hero {
 public:
  int Phase() const { return 2; }
};

// Only the registry may make one.
class Hidden {
 public:
  int value = 4;

 private:
  Hidden() = default;
  // Lets the registry's builder call the private constructor, which no other code outside the
  // class can do.
  friend class Common::Utils::TypeBuilder<Hidden>;
};

// Its one constructor throws whatever it is given, so creation fails inside the class's own code.
struct Exploding {
  explicit Exploding(int) { throw std::runtime_error("boom"); }
};

class Loader : public engine::Component {
  ENGINE_COMPONENT("Tests.Reflect.Loader")

 public:
  // Records the class name before and after a suspension, because the second part runs when the
  // engine resumes the coroutine and not from the first caller. names is held by reference and
  // must outlive the task.
  engine::Task Run(std::vector<std::string>& names) {
    names.push_back(ReflectionHelper::GetCurrentClassName());
    co_await engine::NextFrame();
    names.push_back(ReflectionHelper::GetCurrentClassName());
  }
};

}  // namespace Tests::Reflect

namespace {

using namespace Tests::Reflect;

class ReflectionHelperTest : public testsupport::EngineTest {
 protected:
  ReflectionHelperTest() {
    // Hero's constructor without arguments is not listed here, yet creation without arguments
    // works in the tests below. score is registered as a field to show that property lookup passes
    // it over.
    TypeRegistry::Register<Hero>("Tests.Reflect.Hero")
        .Field("score", &Hero::score)
        .Property("Name", &Hero::Name)
        .Property("Level", &Hero::Level, &Hero::SetLevel)
        .Constructor<std::string, int64_t>();
    // Base<Hero> is what lets a Boss answer for Hero's properties and be created as a Hero.
    TypeRegistry::Register<Boss>("Tests.Reflect.Boss").Base<Hero>().Property("Phase", &Boss::Phase);
    // Puts the class in a named module, so a lookup that names no module must miss it.
    TypeRegistry::Register<Hidden>("Tests.Reflect.Hidden").Module("Plugins");
    TypeRegistry::Register<Exploding>("Tests.Reflect.Exploding").Constructor<int>();
  }
  std::vector<std::string> Errors() { return log_->Messages(engine::LogKind::Error); }
};

TEST_F(ReflectionHelperTest, ReadsAndWritesPropertiesByName) {
  Hero hero("Ana", 3);
  EXPECT_EQ(ReflectionHelper::GetObjectValue<std::string>(hero, "Name"), "Ana");
  EXPECT_EQ(ReflectionHelper::GetObjectValue<int64_t>(hero, "Level"), 3);
  EXPECT_FALSE(ReflectionHelper::GetObjectValue<int>(hero, "Level"));  // not exactly the property's type
  EXPECT_FALSE(ReflectionHelper::GetObjectValue<int>(hero, "score"));   // fields are not properties
  EXPECT_FALSE(ReflectionHelper::GetObjectValue<int>(hero, "Missing"));

  // Writing is more lenient than reading: an int is accepted for the int64 property, while reading
  // it as int gives none.
  EXPECT_TRUE(ReflectionHelper::SetObjectValue(hero, "Level", 7));  // an int converts to the int64 property
  EXPECT_EQ(hero.Level(), 7);
  EXPECT_FALSE(ReflectionHelper::SetObjectValue(hero, "Level", "seven"));
  // A fractional number is refused and not cut down to 7.
  EXPECT_FALSE(ReflectionHelper::SetObjectValue(hero, "Level", 7.5));
  EXPECT_FALSE(ReflectionHelper::SetObjectValue(hero, "Name", std::string("Bo")));  // read-only
  // Has to come before the next call, which adds an error line; up to here every refusal was
  // silent.
  EXPECT_TRUE(Errors().empty());
  // The value converts, but the setter throws. The exception does not reach the caller, the result
  // is false and the level stays 7.
  EXPECT_FALSE(ReflectionHelper::SetObjectValue(hero, "Level", -1));
  EXPECT_EQ(Errors(), std::vector<std::string>{"ReflectionHelper.SetObjectValue failed! field = Level with err = negative level"});
  EXPECT_EQ(hero.Level(), 7);

  // The object's own registered class answers, with what it inherits.
  Boss boss;
  // The reference has type Hero, which knows no Phase, so the lookup must go by the object's
  // actual class.
  const Hero& asHero = boss;
  EXPECT_EQ(ReflectionHelper::GetObjectValue<int>(asHero, "Phase"), 2);
  EXPECT_EQ(ReflectionHelper::GetObjectValue<int64_t>(asHero, "Level"), 1);
}

TEST_F(ReflectionHelperTest, CreatesRegisteredClassesByName) {
  auto plain = ReflectionHelper::CreateInstance<Hero>("Tests.Reflect", "Hero");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->Level(), 1);
  // The arguments are matched by position, and the int 3 is converted to the int64 parameter. The
  // same two in reverse order are refused below.
  auto named = ReflectionHelper::CreateInstance<Hero>("Tests.Reflect", "Hero", {std::string("Ana"), 3});
  ASSERT_TRUE(named);
  EXPECT_EQ(named->Name(), "Ana");
  EXPECT_EQ(named->Level(), 3);
  EXPECT_FALSE(ReflectionHelper::CreateInstance<Hero>("Tests.Reflect", "Hero", {3, std::string("Ana")}));
  EXPECT_FALSE(ReflectionHelper::CreateInstance<Hero>("Tests.Reflect", "Nobody"));
  // The two parts joined by a dot give Tests.Reflect.Hero.Extra, which starts with a registered
  // name but is not one.
  EXPECT_FALSE(ReflectionHelper::CreateInstance<Hero>("Tests", "Reflect.Hero.Extra"));

  // A class may be made as a registered base of it, not the other way round.
  auto boss = ReflectionHelper::CreateInstance<Hero>("Tests.Reflect", "Boss");
  ASSERT_TRUE(boss);
  // Confirms that a real Boss was made and not just its Hero part.
  EXPECT_TRUE(dynamic_cast<Boss*>(boss.get()));
  EXPECT_FALSE(ReflectionHelper::CreateInstance<Boss>("Tests.Reflect", "Hero"));

  // Another module's class is found only when that module is named; a private constructor serves.
  EXPECT_FALSE(ReflectionHelper::CreateInstance<Hidden>("Tests.Reflect", "Hidden"));
  auto hidden = ReflectionHelper::CreateInstance<Hidden>("Tests.Reflect", "Hidden", "Plugins");
  ASSERT_TRUE(hidden);
  EXPECT_EQ(hidden->value, 4);
  // Hero is not in Plugins, so naming a module does not rule out classes registered without one.
  EXPECT_TRUE(ReflectionHelper::CreateInstance<Hero>("Tests.Reflect", "Hero", "Plugins"));  // falls back

  EXPECT_TRUE(Errors().empty());
  // The exception from the constructor ends in an empty result and a log line with the full dotted
  // name and the message.
  EXPECT_FALSE(ReflectionHelper::CreateInstance<Exploding>("Tests.Reflect", "Exploding", {1}));
  EXPECT_EQ(Errors(), std::vector<std::string>{"ReflectionHelper.CreateInstance failed! type = Tests.Reflect.Exploding with err = boom"});
}

TEST_F(ReflectionHelperTest, CurrentClassNameOfMembersCallbacksAndTasks) {
#if defined(__cpp_lib_source_location)
  // The calling function's name comes from std::source_location. Without it the helper can only
  // answer with its fallback name, which the other branch expects.
  const std::string expected = "Hero";
  const std::string loader = "Loader";
#else
  const std::string expected = "UnknowClassName";  // no qualified caller names from this compiler
  const std::string loader = expected;
#endif
  Hero hero;
  EXPECT_EQ(hero.FromMember(), expected);
  EXPECT_EQ(hero.FromLambda(), expected);
  EXPECT_EQ(Hero::FromStatic(), expected);

  std::vector<std::string> names;
  auto* component = engine::GameObject::Create("loader")->AddComponent<Loader>();
  // The first part of Run records a name and then waits for the next frame, so the second name
  // appears only once the engine has been stepped.
  component->StartTask(component->Run(names));
  Step(2);
  // Two entries prove that the coroutine was resumed, and that the name is still found after the
  // wait.
  EXPECT_EQ(names, (std::vector<std::string>{loader, loader}));
}

TEST(ReflectionHelperClassName, ReadsTheClassOutOfSignatures) {
  // The signatures follow the styles of different compilers. The class is the last named scope
  // before the method: in "ns::Pool<T>::Grow() [with T = std::pair<int, int>]" the template
  // arguments and the bracketed part are ignored, which leaves Pool. Lambda parts and unnamed
  // namespaces do not count as classes, so a free function, a bare name or an empty text gives the
  // fallback.
  struct Case {
    const char* signature;
    const char* name;
  } cases[] = {
      {"void Common::Utils::AssetBundleManager::Load(const std::string&)", "AssetBundleManager"},
      {"Common::Utils::AssetBundleManager::Load(const std::string&)::<lambda(int)>", "AssetBundleManager"},
      {"auto Common::Utils::AssetBundleManager::Load(int)::(anonymous class)::operator()(int) const",
       "AssetBundleManager"},
      {"static void ns::Pool<T>::Grow() [with T = std::pair<int, int>]", "Pool"},
      {"engine::Task Game::GameLauncher::CheckUpdate()", "GameLauncher"},
      {"int (* ns::Table::Lookup())(int)", "Table"},
      {"bool ns::Filter::operator()(int)", "Filter"},
      {"void ns::{anonymous}::Helper::Run()", "Helper"},
      {"void ns::(anonymous namespace)::Helper::Run()", "Helper"},
      {"ns::Widget::~Widget()", "Widget"},
      {"void Main()", "UnknowClassName"},
      {"void {anonymous}::Free()", "UnknowClassName"},
      {"Load", "UnknowClassName"},
      {"", "UnknowClassName"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReflectionHelper::ClassNameOfFunction(c.signature), c.name) << c.signature;
}

}  // namespace
