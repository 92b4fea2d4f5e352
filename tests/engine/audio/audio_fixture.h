// A fresh engine with a listener at the origin, sources on objects of their own, and the mix of the
// frames stepped caught.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/engine/audio/sound_files.h"
#include "tests/support/engine_fixture.h"

namespace audiotest {

class AudioTest : public testsupport::EngineTest {
 protected:
  // 1/64 s frames (a float holds it exactly): 750 output frames each.
  static constexpr float kDt = 1.0f / 64;
  static constexpr std::size_t kFramesPerStep = 750;

  AudioTest() {
    listener_ = engine::GameObject::Create("Listener")->AddComponent<engine::AudioListener>();
    engine::AudioSystem::Current().SetOutput([this](std::span<const float> stereo) {
      mix_.insert(mix_.end(), stereo.begin(), stereo.end());
    });
  }

  engine::AudioSource* Source(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 at = {}) {
    engine::GameObject* object = engine::GameObject::Create("Source");
    object->transform()->SetPosition(at);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->SetClip(std::move(clip));
    return source;
  }

  // The mixed values of the last n steps (interleaved left/right).
  std::span<const float> LastSteps(std::size_t n) const {
    const std::size_t values = n * kFramesPerStep * 2;
    return std::span<const float>(mix_).last(std::min(values, mix_.size()));
  }

  engine::AudioListener* listener_;
  std::vector<float> mix_;
};

}  // namespace audiotest
