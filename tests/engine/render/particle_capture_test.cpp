// A seeded particle burst as the camera renderer draws it, compared pixel for pixel with
// tests/fixtures/render/particle_burst.png, and the particle renderer's visibility rules.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/register_fx_components.h"
#include "engine/render/register_render_components.h"
#include "tests/engine/render/capture_reference.h"
#include "tests/engine/render/capture_scene.h"

namespace rendertest {
namespace {

// Forty particles from one burst, fading over their second of life, on a quad behind them.
constexpr const char* kBurst = R"({
  "name": "Burst", "transform": {"position": [0, 0, 5]},
  "components": [
    {"type": "ParticleSystem", "loop": false, "duration": 1, "startLifetime": 1, "startSpeed": 1.5,
     "startSize": 0.12, "startColor": [1, 0.8, 0.2, 1], "randomSeed": 3, "stopAction": "Disable",
     "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 40}]},
     "colorOverLifetime": {"alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}},
    {"type": "ParticleSystemRenderer"}
  ]
})";

class ParticleCapture : public CaptureScene {
 protected:
  // Both sets of components are registered before the burst is built from its text. The backdrop
  // lies at z 8, behind the burst at z 5, so fading particles blend with a known colour.
  ParticleCapture() {
    engine::RegisterRenderComponents();
    engine::RegisterFxComponents();
    AddQuad("Backdrop", {0.5f, 0.3f, 8}, {0.1f, 0.5f, 0.3f, 1});
    burst_ = AddInterface(kBurst);
  }
  // The constructor can't use ASSERT, so each test checks this pointer before using it.
  engine::GameObject* burst_ = nullptr;
};

// Compares the pixel bytes but not the sizes, which is enough for pictures drawn by the same
// camera.
bool SamePicture(const engine::RgbaImage& a, const engine::RgbaImage& b) { return a.pixels == b.pixels; }

TEST_F(ParticleCapture, BurstDrawsItsParticlesAsFadingSquares) {
  ASSERT_NE(burst_, nullptr);
  // 25 frames of 0.02 s make 0.5 s, half of the one-second lifetime: all 40 particles are still
  // alive and about half faded.
  Step(25, 0.02f);
  ASSERT_EQ(burst_->GetComponent<engine::ParticleSystem>()->particleCount(), 40);
  EXPECT_TRUE(MatchesReference(Render(), "particle_burst"));
}

TEST_F(ParticleCapture, ParticleRendererFollowsItsMaskAndEnabledFlag) {
  ASSERT_NE(burst_, nullptr);
  auto* renderer = burst_->GetComponent<engine::ParticleSystemRenderer>();
  renderer->SetEnabled(false);
  Step(10, 0.02f);
  // The burst is already running, so the renderer's flag is what keeps it out of this picture.
  const engine::RgbaImage without = Render();
  renderer->SetEnabled(true);
  EXPECT_FALSE(SamePicture(Render(), without));
  // Masks 1 and 2 have no bit in common (1 & 2 is 0), so the camera skips the renderer although it
  // is enabled again.
  camera_->SetRenderingLayerMask(1);
  renderer->SetRenderingLayerMask(2);
  EXPECT_TRUE(SamePicture(Render(), without));
}

TEST_F(ParticleCapture, StoppedBurstDrawsNothing) {
  ASSERT_NE(burst_, nullptr);
  auto* renderer = burst_->GetComponent<engine::ParticleSystemRenderer>();
  renderer->SetEnabled(false);
  const engine::RgbaImage without = Render();
  renderer->SetEnabled(true);
  // 60 frames of 0.02 s make 1.2 s, past both the one-second duration and the last particle's
  // lifetime, so the stop action has had time to run.
  Step(60, 0.02f);
  EXPECT_FALSE(burst_->activeSelf()) << "the Disable stop action ran";
  EXPECT_TRUE(SamePicture(Render(), without));
}

}  // namespace
}  // namespace rendertest
