// The engine's mixer against plain loops over the same samples: 32 looping sources (half mono, half
// stereo, half of them positional) mixed for one second of audio, in 60 frames of 800 output frames.
// Clips at the output rate are added as they are; clips at 44.1 kHz are resampled, against a plain
// loop doing the same linear interpolation. "real_time_factor" is seconds of audio mixed per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/content/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace {

constexpr int kSources = 32;
constexpr int kFramesPerSecond = 60;
constexpr std::size_t kBlock = engine::AudioSystem::kOutputFrequency / kFramesPerSecond;

std::shared_ptr<engine::AudioClip> Tone(int channels, int frequency, double hz) {
  engine::WavData data;
  data.channels = channels;
  data.frequency = frequency;
  data.samples = static_cast<std::uint64_t>(frequency);  // one second
  for (std::uint64_t i = 0; i < data.samples; ++i) {
    const auto v = static_cast<float>(0.1 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / frequency));
    for (int c = 0; c < channels; ++c) data.data.push_back(v);
  }
  return std::make_shared<engine::AudioClip>(std::move(data));
}

// An engine with a listener and the sources playing; gains[i] is what the mixer applies to source i.
struct Scene {
  explicit Scene(int frequency) {
    engine::GameObject::Create("Listener")->AddComponent<engine::AudioListener>();
    for (int i = 0; i < kSources; ++i) {
      clips.push_back(Tone(i % 2 ? 2 : 1, frequency, 200 + 10 * i));
      engine::GameObject* object = engine::GameObject::Create("Source");
      const bool positional = i % 4 >= 2;
      object->transform()->SetPosition({0, 0, positional ? 4.0f : 0.0f});
      auto* source = object->AddComponent<engine::AudioSource>();
      source->SetClip(clips.back());
      source->SetLoop(true);
      source->SetVolume(0.5f);
      source->SetSpatialBlend(positional ? 1.0f : 0.0f);
      source->Play();
      gains.push_back(positional ? 0.5f / 4 : 0.5f);
    }
  }
  engine::Engine engine;
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  std::vector<float> gains;
  std::vector<float> out = std::vector<float>(2 * kBlock);
};

void MixerSecond(benchmark::State& state, int frequency) {
  Scene scene(frequency);
  engine::AudioSystem& system = engine::AudioSystem::Current();
  for (auto _ : state) {
    for (int f = 0; f < kFramesPerSecond; ++f) {
      system.Mix(kBlock, scene.out.data());
      benchmark::DoNotOptimize(scene.out.data());
      benchmark::ClobberMemory();
    }
  }
  state.counters["real_time_factor"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

// The same clips, block by block, at the same gains, as plain loops: multiply-add at the output
// rate, the interpolation arithmetic otherwise.
void PlainSecond(benchmark::State& state, int frequency) {
  Scene scene(frequency);
  std::vector<double> positions(kSources, 0.0);
  const double step = static_cast<double>(frequency) / engine::AudioSystem::kOutputFrequency;
  for (auto _ : state) {
    for (int f = 0; f < kFramesPerSecond; ++f) {
      std::fill(scene.out.begin(), scene.out.end(), 0.0f);
      for (int s = 0; s < kSources; ++s) {
        const engine::AudioClip& clip = *scene.clips[s];
        const float* samples = clip.interleaved();
        const int stride = clip.channels();
        const int right = stride > 1 ? 1 : 0;
        const float gain = scene.gains[s];
        const auto length = static_cast<std::size_t>(clip.samples());
        double& position = positions[s];
        if (step == 1.0) {
          // A block never runs past the end: the one-second clips hold a whole number of blocks.
          const auto first = static_cast<std::size_t>(position);
          for (std::size_t i = 0; i < kBlock; ++i) {
            const float* frame = samples + (first + i) * stride;
            scene.out[2 * i] += gain * frame[0];
            scene.out[2 * i + 1] += gain * frame[right];
          }
        } else {
          for (std::size_t i = 0; i < kBlock; ++i) {
            const double at = position + static_cast<double>(i) * step;
            auto a = static_cast<std::size_t>(at);
            const auto t = static_cast<float>(at - static_cast<double>(a));
            if (a >= length) a -= length;
            const std::size_t b = a + 1 < length ? a + 1 : 0;
            const float* fa = samples + a * stride;
            const float* fb = samples + b * stride;
            scene.out[2 * i] += gain * (fa[0] + (fb[0] - fa[0]) * t);
            scene.out[2 * i + 1] += gain * (fa[right] + (fb[right] - fa[right]) * t);
          }
        }
        position = std::fmod(position + step * kBlock, static_cast<double>(length));
      }
      benchmark::DoNotOptimize(scene.out.data());
      benchmark::ClobberMemory();
    }
  }
  state.counters["real_time_factor"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Named <implementation>/<case>; the first is the subject, the other its anchor.
  benchmark::RegisterBenchmark("AudioSystem/Mix32SourcesOneSecond48k", MixerSecond, 48000)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("PlainMultiplyAdd/Mix32SourcesOneSecond48k", PlainSecond, 48000)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("AudioSystem/Mix32SourcesOneSecond44k", MixerSecond, 44100)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("PlainInterpolation/Mix32SourcesOneSecond44k", PlainSecond, 44100)->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
