// Writes an engine's mix to a WAV file as it is made: 16-bit PCM, stereo, 48 kHz, frame by frame.
//
// The header is brought up to date after every write, so the file is whole however the run ends;
// closing (or destroying the output) writes it a last time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/status.h"

struct sf_private_tag;

namespace engine {

class Engine;

class AudioFileOutput {
 public:
  // Creates (or empties) the file; failure says why ("cannot write the audio output <path>: ...").
  static Result<std::unique_ptr<AudioFileOutput>> Create(const std::string& path);
  ~AudioFileOutput();
  AudioFileOutput(const AudioFileOutput&) = delete;
  AudioFileOutput& operator=(const AudioFileOutput&) = delete;

  // From now on every frame of `engine` writes its mix here, until Close.
  void Attach(Engine& engine);
  // Appends interleaved left/right frames (values beyond -1..1 clip).
  void Write(std::span<const float> stereo);
  // Stops taking the mix and closes the file; the first failure of any write or of the close.
  Status Close();

  std::uint64_t framesWritten() const { return frames_written_; }

 private:
  AudioFileOutput(std::string path, sf_private_tag* file) : path_(std::move(path)), file_(file) {}
  void Detach();

  std::string path_;
  sf_private_tag* file_;
  Engine* engine_ = nullptr;
  std::uint64_t frames_written_ = 0;
  Status failure_;
};

}  // namespace engine
