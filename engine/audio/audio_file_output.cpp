// The mix's WAV file through libsndfile.
#include "engine/audio/audio_file_output.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/sndfile_library.h"
#include "engine/core/engine.h"

namespace engine {

namespace {
Status WriteFailure(const std::string& path, const std::string& why) {
  return Status(StatusCode::io_error, "cannot write the audio output " + path + ": " + why);
}
}  // namespace

Result<std::unique_ptr<AudioFileOutput>> AudioFileOutput::Create(const std::string& path) {
  std::string unavailable;
  const sndfile::Api* sf = sndfile::Library(&unavailable);
  if (!sf) return WriteFailure(path, unavailable);
  SF_INFO info{};
  info.samplerate = AudioSystem::kOutputFrequency;
  info.channels = AudioSystem::kOutputChannels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf->open(path.c_str(), SFM_WRITE, &info);
  if (!file) return WriteFailure(path, sf->strerror(nullptr));
  // Louder than full scale clips instead of wrapping round to the other sign.
  sf->command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  sf->command(file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
  return std::unique_ptr<AudioFileOutput>(new AudioFileOutput(path, file));
}

AudioFileOutput::~AudioFileOutput() { (void)Close(); }

void AudioFileOutput::Attach(Engine& engine) {
  Detach();
  engine_ = &engine;
  engine.services().Get<AudioSystem>().SetOutput([this](std::span<const float> stereo) { Write(stereo); });
}

void AudioFileOutput::Detach() {
  if (!engine_) return;
  // The engine may be gone already (then its audio system went with it), or ending, its services
  // being torn down.
  if (Engine::HasCurrent() && &Engine::Current() == engine_) {
    if (auto* system = engine_->services().Find<AudioSystem>()) system->SetOutput(nullptr);
  }
  engine_ = nullptr;
}

void AudioFileOutput::Write(std::span<const float> stereo) {
  if (!file_ || stereo.empty()) return;
  const auto frames = static_cast<sf_count_t>(stereo.size() / AudioSystem::kOutputChannels);
  // The file was opened through the library, so it is loaded.
  const sndfile::Api* sf = sndfile::Library(nullptr);
  const sf_count_t written = sf->writef_float(file_, stereo.data(), frames);
  if (written > 0) frames_written_ += static_cast<std::uint64_t>(written);
  if (written != frames && failure_) failure_ = WriteFailure(path_, sf->strerror(file_));
}

Status AudioFileOutput::Close() {
  Detach();
  if (file_) {
    if (sndfile::Library(nullptr)->close(file_) != 0 && failure_) failure_ = WriteFailure(path_, "the file could not be closed");
    file_ = nullptr;
  }
  return failure_;
}

}  // namespace engine
