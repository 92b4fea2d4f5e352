// Animation from an object template: clips named by content key load through the content system,
// the default clip plays by itself, and objects given the same key share one clip.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/anim/register_animation_components.h"
#include "engine/content/content_system.h"
#include "engine/content/object_template.h"
#include "engine/core/component_registry.h"
#include "tests/engine/anim/animation_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using animtest::AnimationTest;

// Loops on its own; kWheel asks for ClampForever instead, so a test can tell the authored mode
// from the override.
constexpr const char* kSpin = R"({"length": 1, "wrapMode": "Loop",
  "curves": [{"property": "localEulerAngles.y", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}]})";
constexpr const char* kWave = R"({"length": 0.5, "curves": [{"property": "localScale.x", "keys": [{"time": 0, "value": 2}]}]})";

class AnimationTemplateTest : public AnimationTest {
 protected:
  // The component types are registered before any template names them. Each ofstream is a
  // temporary that closes at the end of its statement, so both files are complete on disk before
  // the tree is mounted.
  AnimationTemplateTest() {
    engine::RegisterEngineComponents();
    engine::RegisterAnimationComponents();
    std::filesystem::create_directories(tree_.File("Assets/Anims"));
    std::ofstream(tree_.File("Assets/Anims/Spin.anim.json")) << kSpin;
    std::ofstream(tree_.File("Assets/Anims/Wave.anim.json")) << kWave;
    EXPECT_TRUE(engine::ContentSystem::Instance().MountSourceTree(tree_.path()));
  }
  // A parse failure is recorded without ending the test, and null comes back, so a caller has to
  // check the result before using it.
  engine::GameObject* Instantiate(const std::string& text) {
    auto parsed = engine::ObjectTemplate::Parse(text);
    EXPECT_TRUE(parsed) << parsed.message();
    return parsed ? (*parsed)->Instantiate(nullptr) : nullptr;
  }

  testsupport::TempDir tree_;
};

// The default "clip" is not repeated in "clips", so a wheel ends up with two clips: Wave from the
// list and Spin from the default.
constexpr const char* kWheel = R"({"name": "Wheel", "components": [{"type": "Animation",
    "clips": ["Assets/Anims/Wave.anim.json"], "clip": "Assets/Anims/Spin.anim.json", "wrapMode": "ClampForever"}]})";

TEST_F(AnimationTemplateTest, ClipsLoadByKeyAndTheDefaultOnePlaysByItself) {
  engine::GameObject* wheel = Instantiate(kWheel);
  ASSERT_NE(wheel, nullptr);
  auto* animation = wheel->GetComponent<engine::Animation>();
  ASSERT_NE(animation, nullptr);
  // Loading spreads over frames, so the test steps until both clips are in; the assertion keeps
  // the lookups below from running on states that never arrived.
  ASSERT_TRUE(StepUntil([&] { return animation->GetClipCount() == 2; }));
  // The listed clip comes first and the default last. Each state is named after its file, without
  // the folder or ".anim.json".
  EXPECT_EQ(animation->GetStateAt(0)->name(), "Wave");
  EXPECT_EQ(animation->GetStateAt(1)->name(), "Spin");
  EXPECT_EQ(animation->GetState("Spin")->wrapMode(), engine::WrapMode::ClampForever);
  EXPECT_TRUE(animation->IsPlaying("Spin"));
  // Being listed only makes a clip available; the default alone starts.
  EXPECT_FALSE(animation->IsPlaying("Wave"));
  EXPECT_EQ(log_->Messages(engine::LogKind::Error), std::vector<std::string>{});
}

TEST_F(AnimationTemplateTest, ObjectsGivenTheSameKeyShareOneClipAndAMissingKeyLogs) {
  engine::GameObject* a = Instantiate(kWheel);
  engine::GameObject* b = Instantiate(kWheel);
  engine::GameObject* c = Instantiate(R"({"name": "Lost", "components": [{"type": "Animation",
      "clips": ["Assets/Anims/Gone.anim.json"]}]})");
  auto* first = a->GetComponent<engine::Animation>();
  auto* second = b->GetComponent<engine::Animation>();
  ASSERT_TRUE(StepUntil([&] { return first->GetClipCount() == 2 && second->GetClipCount() == 2; }));
  // Each wheel has its own Spin state, so the clips behind the states are compared.
  EXPECT_EQ(first->GetState("Spin")->clip(), second->GetState("Spin")->clip());
  // The failed load may be reported later than the good ones finish, so it gets its own wait,
  // which also guards the [0] below.
  ASSERT_TRUE(StepUntil([&] { return !log_->Messages(engine::LogKind::Error).empty(); }));
  EXPECT_NE(log_->Messages(engine::LogKind::Error)[0].find("Assets/Anims/Gone.anim.json"), std::string::npos);
  EXPECT_EQ(c->GetComponent<engine::Animation>()->GetClipCount(), 0);
}

}  // namespace
