// Particle systems in the frame loop: emission over time and in bursts, lifetimes, the start delay,
// stopping (by itself, by Stop, by deactivation) with each stop action, and seeded repeatability.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/particle_system.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::ParticleStopAction;
using engine::ParticleSystem;

// Seconds per frame, 50 frames to the second. The expected counts rest on it: a rate of 50
// releases one particle a frame, and 0.1 s is five frames.
constexpr float kDt = 0.02f;

// Records the frames in which the system on its object reported a stop.
class StopRecorder : public engine::Component, public engine::ParticleSystemStoppedReceiver {
  ENGINE_COMPONENT("Tests.StopRecorder")

 public:
  // Keeps the frame number, so a test can count the reports and also work out when one came, as
  // (frame - start) * kDt.
  void OnParticleSystemStopped() override { frames.push_back(engine::Engine::Current().time().frameCount); }
  std::vector<std::uint64_t> frames;
};

class ParticleSystemTest : public testsupport::EngineTest {
 protected:
  // A system that does not play on its own: each test sets it up, then plays it.
  // Set up while inactive, as a template is, so playOnAwake is off before the system first enables.
  ParticleSystem* AddSystem(const char* name = "Fx") {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetActive(false);
    // The recorder sits on the system's own object, which is where the stop is reported. A further
    // AddSystem call makes recorder_ point at the newer object's recorder.
    recorder_ = object->AddComponent<StopRecorder>();
    auto* system = object->AddComponent<ParticleSystem>();
    system->main().playOnAwake = false;
    object->SetActive(true);
    return system;
  }
  // The particle counts after each of n frames.
  std::vector<int> Counts(const ParticleSystem& system, int n) {
    // Entry i is the count after frame i + 1, so counts[9] belongs to 0.2 s.
    std::vector<int> counts;
    for (int i = 0; i < n; ++i) {
      Step(1, kDt);
      counts.push_back(system.particleCount());
    }
    return counts;
  }

  // Owned by the object of the latest AddSystem call; it must not be used once that object is
  // destroyed.
  StopRecorder* recorder_ = nullptr;
};

TEST_F(ParticleSystemTest, CountRisesWithEmissionAndFallsWithLifetime) {
  ParticleSystem* system = AddSystem();
  system->main().loop = false;
  system->main().duration = 1;
  system->main().startLifetime = 0.5f;
  system->emission().rateOverTime = 50;  // one per frame
  system->Play();
  const std::vector<int> counts = Counts(*system, 100);
  // Rising for the first lifetime, then level while emission and expiry balance, then falling to 0.
  EXPECT_NEAR(counts[9], 10, 1);
  // Worked from the settings: after 0.4 s 20 particles are out; at 0.8 s the level is 0.5 s × 50 =
  // 25; at 1.2 s those born between 0.7 and 1.0 s remain, 15; by 1.6 s the last, born at about 1.0
  // s, has expired. The tolerance of 1 allows for rounding at frame edges.
  EXPECT_NEAR(counts[19], 20, 1);
  EXPECT_NEAR(counts[39], 25, 1);
  EXPECT_NEAR(counts[59], 15, 1);
  EXPECT_EQ(counts[79], 0);
  // Nothing expires in the first 0.5 s, so the count must grow in each of these frames.
  for (size_t i = 1; i < 20; ++i) EXPECT_GT(counts[i], counts[i - 1]) << "frame " << i + 1;
  // Emission ended at 1.0 s, frame 50, so from frame 52 on the count can only stay or fall.
  for (size_t i = 51; i < 80; ++i) EXPECT_LE(counts[i], counts[i - 1]) << "frame " << i + 1;
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsAfterDurationPlusLifetime) {
  ParticleSystem* system = AddSystem();
  system->main().loop = false;
  system->main().duration = 1;
  system->main().startLifetime = 0.6f;
  system->main().stopAction = ParticleStopAction::Callback;
  system->Play();
  const std::uint64_t started = Frame();
  // Three seconds, well beyond the expected 1.6, so that a second report would be caught by the
  // size check.
  Step(150, kDt);
  ASSERT_EQ(recorder_->frames.size(), 1u);
  const double stopped_after = (recorder_->frames[0] - started) * kDt;
  // 1 s of emission plus the 0.6 s lifetime of the last particle; two frames of slack cover where
  // in a frame the birth and the expiry fall.
  EXPECT_NEAR(stopped_after, 1.6, 2 * kDt);
  EXPECT_FALSE(system->isPlaying());
  EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(ParticleSystemTest, LoopingSystemRunsUntilStoppedThenLivesOutItsParticles) {
  ParticleSystem* system = AddSystem();
  system->main().duration = 0.5f;
  system->main().startLifetime = 0.4f;
  system->main().stopAction = ParticleStopAction::Callback;
  system->emission().rateOverTime = 50;
  system->Play();
  // Four seconds are eight cycles of 0.5 s. The loop flag is left at its default, so this also
  // shows that systems loop unless told otherwise.
  Step(200, kDt);
  EXPECT_TRUE(system->isPlaying());
  EXPECT_TRUE(recorder_->frames.empty());
  const int live = system->particleCount();
  EXPECT_GT(live, 0);

  system->Stop();
  EXPECT_EQ(system->particleCount(), live) << "Stop keeps the live particles";
  const std::uint64_t stopped = Frame();
  // 0.8 s is twice the lifetime. The report is due when the last particle, born just before Stop,
  // has lived its 0.4 s, not at the call to Stop.
  Step(40, kDt);
  ASSERT_EQ(recorder_->frames.size(), 1u);
  EXPECT_NEAR((recorder_->frames[0] - stopped) * kDt, 0.4, 2 * kDt);
}

// What is expected of the object after the stop: the number of reports its recorder got, whether
// it is still active, and whether it still exists. For a destroyed object the first two are not
// checked.
struct StopActionCase {
  const char* name;
  ParticleStopAction action;
  size_t callbacks;
  bool active, alive;
};

TEST_F(ParticleSystemTest, StopActionRunsOnceTheSystemHasStopped) {
  const StopActionCase cases[] = {
      {"none", ParticleStopAction::None, 0, true, true},
      {"callback", ParticleStopAction::Callback, 1, true, true},
      {"disable", ParticleStopAction::Disable, 0, false, true},
      {"destroy", ParticleStopAction::Destroy, 0, true, false},
  };
  for (const StopActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* system = AddSystem();
    engine::GameObject* object = system->gameObject();
    // The Ref turns false when its object is destroyed, so it can be asked afterwards, when the
    // raw pointer may no longer be followed.
    const engine::Ref<engine::GameObject> alive(object);  // a destroyed object's storage goes at the frame's end
    system->main().loop = false;
    system->main().duration = 0.1f;
    system->main().startLifetime = 0.1f;
    system->main().stopAction = c.action;
    system->emission().rateOverTime = 50;
    system->Play();
    // After 0.1 s emission is just ending and its last particles live until about 0.2 s, so no
    // stop action may have run yet.
    Step(5, kDt);
    EXPECT_TRUE(object->activeSelf() && recorder_->frames.empty()) << "not before the last particle is gone";
    Step(20, kDt);
    EXPECT_EQ(static_cast<bool>(alive), c.alive);
    // The recorder went with the destroyed object, so neither recorder_ nor object may be touched
    // from here on.
    if (!c.alive) continue;
    EXPECT_EQ(recorder_->frames.size(), c.callbacks);
    EXPECT_EQ(object->activeSelf(), c.active);
    // Clears the object away before the next case; the extra frame lets the destruction complete.
    engine_->Destroy(object);
    Step();
  }
}

TEST_F(ParticleSystemTest, StartDelayBurstsAndTheParticleLimit) {
  ParticleSystem* system = AddSystem();
  system->main().duration = 0.5f;
  system->main().startDelay = 0.1f;
  system->main().startLifetime = 0.3f;
  system->main().maxParticles = 25;
  system->emission().rateOverTime = 0;
  // Burst times count from the end of the delay, so the bursts fall at 0.1 s and 0.3 s, and the
  // next cycle's first one at 0.6 s.
  system->emission().bursts = {{0, 10}, {0.2f, 30}};
  system->Play();
  const std::vector<int> counts = Counts(*system, 40);
  EXPECT_EQ(counts[3], 0) << "nothing during the delay";
  EXPECT_EQ(counts[5], 10) << "the burst at 0 once the delay is over";
  // At 0.36 s the first ten are still alive, so only 15 of the second burst's 30 fit under the
  // limit of 25. Those 15 are what is left at 0.46 s, after the first ten expired at 0.4 s.
  EXPECT_EQ(counts[17], 25) << "the second burst up to the limit";
  EXPECT_EQ(counts[22], 15) << "the first burst's particles are gone";
  EXPECT_EQ(counts[33], 10) << "the next cycle's first burst (the rest gone)";
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticlesAndEachPlayRepeats) {
  auto positions = [](const ParticleSystem& system) {
    std::vector<engine::Vector3> out;
    for (const engine::Particle& p : system.particles()) out.push_back(p.position);
    return out;
  };
  ParticleSystem* a = AddSystem("A");
  ParticleSystem* b = AddSystem("B");
  ParticleSystem* other = AddSystem("Other");
  // The other two keep the default seed, which is therefore the same for separate systems and not
  // drawn at random.
  other->main().randomSeed = 7;
  for (ParticleSystem* s : {a, b, other}) {
    s->emission().rateOverTime = 0;
    s->emission().bursts = {{0, 5}};
    s->Play();
  }
  Step(3, kDt);
  const std::vector<engine::Vector3> first = positions(*a);
  ASSERT_EQ(first.size(), 5u);
  EXPECT_EQ(positions(*b), first);
  EXPECT_NE(positions(*other), first);

  // Clear removes the live particles and Stop ends the play, so the next Play starts from nothing.
  // Three frames follow it, as in the first play, so the particles have the same age and their
  // positions can be compared.
  a->Clear();
  a->Stop();
  Step(1, kDt);
  a->Play();
  Step(3, kDt);
  EXPECT_EQ(positions(*a), first) << "a new play draws the same directions again";
}

TEST_F(ParticleSystemTest, DeactivatingEndsThePlayWithoutTheStopActionAndPlayOnAwakeReplays) {
  ParticleSystem* system = AddSystem();
  // Turned back on after AddSystem switched it off, so that the reactivation below starts a play
  // by itself.
  system->main().playOnAwake = true;
  system->main().stopAction = ParticleStopAction::Callback;
  engine::GameObject* object = system->gameObject();
  system->Play();
  Step(10, kDt);
  ASSERT_GT(system->particleCount(), 0);

  object->SetActive(false);
  EXPECT_FALSE(system->isPlaying());
  EXPECT_EQ(system->particleCount(), 0);
  // Further frames, so that a report that was merely late would show up too.
  Step(10, kDt);
  EXPECT_TRUE(recorder_->frames.empty());
  system->Play();
  EXPECT_FALSE(system->isPlaying()) << "an inactive system does not play";

  object->SetActive(true);
  EXPECT_TRUE(system->isPlaying());
  Step(10, kDt);
  EXPECT_GT(system->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayWithChildrenReachesActiveDescendantsOnly) {
  ParticleSystem* parent = AddSystem("Parent");
  ParticleSystem* child = AddSystem("Child");
  ParticleSystem* hidden = AddSystem("Hidden");
  child->transform()->SetParent(parent->transform());
  hidden->transform()->SetParent(parent->transform());
  hidden->gameObject()->SetActive(false);
  // With false only the parent itself plays; the call without an argument includes the children.
  // AddSystem's playOnAwake = false matters here, or the child would already be playing.
  parent->Play(false);
  EXPECT_FALSE(child->isPlaying());
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  EXPECT_FALSE(hidden->isPlaying());
  parent->Stop();
  EXPECT_FALSE(child->isEmitting());
}

TEST(ParticleEmitterTest, RateCarriesFractionsAndLongStretchesCountOneCycleOfBursts) {
  engine::ParticleMainSettings main;
  main.duration = 1;
  engine::ParticleEmissionSettings emission;
  emission.rateOverTime = 10;
  engine::ParticleEmitter emitter;
  int released = 0;
  // Each stretch is worth 0.01 s × 10 = 0.1 of a particle, so the emitter must carry the remainder
  // between calls. The extra 1e-9 lifts the sum just above 1, which rounding could otherwise leave
  // a hair below.
  for (int i = 0; i < 10; ++i) released += emitter.Release(i * 0.01, (i + 1) * 0.01 + 1e-9, main, emission);
  EXPECT_EQ(released, 1) << "ten stretches of a tenth of a particle each";

  emission.rateOverTime = 0;
  emission.bursts = {{0.5f, 5}};
  EXPECT_EQ(emitter.Release(0, 1e6, main, emission), 5) << "a looping system skipped a million cycles";
  main.loop = false;
  // In a looping system the burst at 0.5 would recur at 1.5, inside this stretch.
  EXPECT_EQ(emitter.Release(1.5, 2.5, main, emission), 0) << "no bursts after the first cycle";
}

}  // namespace
