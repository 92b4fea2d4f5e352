/*
 * Plays, times and hides a particle effect and passes its start and end on to callbacks. The play
 * methods that take or make an end callback set it first and then start the effect. After that,
 * Update finds the start by comparing particle counts between frames, while the end is raised by
 * the particle system's own stop.
 */
#include "presentation/particle_controller.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"

namespace Common::Utils {
namespace {

// Replaces every listener of event with fn (none when fn is empty).
void Assign(engine::Event<>& event, std::function<void()> fn) {
  event.RemoveAllListeners();
  if (fn) event.AddListener(std::move(fn));
}

}  // namespace

void ParticleController::StartPlayingParticle() {
  gameObject()->SetActive(true);
  if (auto* system = gameObject()->GetComponent<engine::ParticleSystem>()) {
    system->Play(true);
  } else {
    // The search already reaches nested systems, so each is played alone rather than with its
    // children.
    for (auto* below : gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) below->Play(false);
  }
}

void ParticleController::DisableParticle() { gameObject()->SetActive(false); }

void ParticleController::AddEndCallback(std::function<void()> cb) {
  if (auto* system = gameObject()->GetComponent<engine::ParticleSystem>()) {
    system->main().stopAction = engine::ParticleStopAction::Callback;
    system->main().loop = false;
  }
  Assign(callback, std::move(cb));
}

void ParticleController::AddStartCallback(std::function<void()> cb) { Assign(onSpawn, std::move(cb)); }

void ParticleController::PlayWithAction(std::function<void()> cb) {
  AddEndCallback(std::move(cb));
  StartPlayingParticle();
}

void ParticleController::PlayOnce() {
  AddEndCallback([this] { DisableParticle(); });
  StartPlayingParticle();
}

float ParticleController::GetLength() const {
  float longest = 0;
  for (const auto* system : gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) {
    if (!system->isActiveAndEnabled() || !system->emission().enabled) continue;
    const engine::ParticleMainSettings& main = system->main();
    if (main.loop) return -1;
    // With rate 10, delay 0.5, duration 2 and lifetime 3 the result is 0.5 + 3 = 3.5; with rate 0
    // the duration is ignored.
    const float lasts = system->emission().rateOverTime <= 0 ? main.startLifetime
                                                              : std::max(main.duration, main.startLifetime);
    longest = std::max(longest, main.startDelay + lasts);
  }
  return longest;
}

// The start callback is cleared before it is called, so one it assigns in its turn stays.
void ParticleController::Update() {
  const auto* system = gameObject()->GetComponent<engine::ParticleSystem>();
  const int count = system ? system->particleCount() : 0;
  if (count > _numberOfParticles && onSpawn.ListenerCount() > 0) {
    // The copy keeps the listeners callable after the removal on the next line.
    engine::Event<> fire = onSpawn;
    onSpawn.RemoveAllListeners();
    fire.Invoke();
  }
  _numberOfParticles = count;
}

}  // namespace Common::Utils
