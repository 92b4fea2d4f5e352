// CameraShake: the heights it draws, how long it lasts, and its fixed rest position.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "camera/camera_shake.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "tests/support/engine_fixture.h"

using engine::Vector3;
using Game::Camera::CameraShake;

namespace {

constexpr int kSeed = 7;
const Vector3 kRest{1, 2, 3};

// A camera object at kRest with a CameraShake, and a second random source with the engine's seed
// that replays the draws the shake should make.
class CameraShakeTest : public testsupport::EngineTest {
 protected:
  CameraShakeTest() {
    engine_->random().InitState(kSeed);
    replay_.InitState(kSeed);
    camera_ = engine::GameObject::Create("Camera");
    camera_->transform()->SetPosition(kRest);
    shake_ = camera_->AddComponent<CameraShake>();
  }
  Vector3 At() const { return camera_->transform()->position(); }

  engine::Random replay_;
  engine::GameObject* camera_ = nullptr;
  CameraShake* shake_ = nullptr;
};

TEST_F(CameraShakeTest, ShakeTwoByOneDrawsNineteenHeightsThenStopsWhereItIs) {
  shake_->Shake(2, 1);
  float expected_y = kRest.y;
  std::set<int> steps_seen;
  for (int frame = 1; frame <= 19; ++frame) {
    Step();
    const int k = replay_.Range(-2, 4);
    steps_seen.insert(k);
    if (k != 0) expected_y = kRest.y + 0.05f * k;  // k = 0 leaves the last height
    EXPECT_FLOAT_EQ(expected_y, At().y) << "frame " << frame << ", k " << k;
    EXPECT_FLOAT_EQ(kRest.x, At().x);
    EXPECT_FLOAT_EQ(kRest.z, At().z);
    EXPECT_TRUE(shake_->isShaking());
  }
  EXPECT_GT(steps_seen.size(), 1u) << "the steps are drawn anew each frame";

  Step();  // the 20th frame: the counter reaches 2
  EXPECT_FALSE(shake_->isShaking());
  EXPECT_FLOAT_EQ(expected_y, At().y) << "a finished shake leaves the object where it is";
  Step(5);
  EXPECT_FLOAT_EQ(expected_y, At().y);
  EXPECT_EQ(replay_.Range(-2, 4), engine_->random().Range(-2, 4)) << "a stopped shake draws nothing";
}

TEST_F(CameraShakeTest, HeightsSpanMinusTwoToThreeStepsOfTheMagnitude) {
  shake_->Shake(100, 2);  // 999 frames
  std::set<int> steps;
  for (int frame = 0; frame < 999; ++frame) {
    Step();
    steps.insert(static_cast<int>(std::lround((At().y - kRest.y) / (0.05f * 2))));
  }
  EXPECT_EQ((std::set<int>{-2, -1, 0, 1, 2, 3}), steps) << "0 only before the first non-zero draw";
}

TEST_F(CameraShakeTest, RestIsWhereTheObjectWasCreatedAndANewShakeRestarts) {
  camera_->transform()->SetPosition({9, 9, 9});  // moved after the component was created
  shake_->Shake(0.5f, 4);
  int shaking_frames = 0;
  for (int frame = 0; frame < 10; ++frame) {
    Step();
    if (!shake_->isShaking()) break;
    ++shaking_frames;
    if (shake_->shakeLength() != 0) {
      EXPECT_EQ(kRest + Vector3(0, 0.05f * shake_->shakeLength(), 0), At()) << "frame " << frame;
    }
  }
  EXPECT_EQ(4, shaking_frames);
  EXPECT_EQ(kRest, shake_->restPosition());

  shake_->Shake(0.5f, 4);
  Step();
  EXPECT_TRUE(shake_->isShaking());
  EXPECT_FLOAT_EQ(0.1f, shake_->counter());
}

}  // namespace
