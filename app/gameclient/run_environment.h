// The settings a gameclient run changes, checked and set from the options: the web requests'
// certificate authority and time limits, the native side and the device layer's platform, on the
// run's engine (they end with it), and the launcher's offline switch, process-wide and put back after.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "app/gameclient/client_runner.h"

namespace engine {
class AudioFileOutput;
class DesktopNativeSide;
class Engine;
}  // namespace engine

namespace gameclient {

class RunEnvironment {
 public:
  // Checks the options' files and, when all are good, installs the settings on the current engine
  // (made before): the CA file (a readable file holding a PEM certificate), the time limits, the
  // platform, and a fresh recording desktop native side with the native answers. The native log is
  // opened (emptied) here, and so is the audio output, so a path that cannot be written fails before
  // the run. On failure
  // changes nothing, returns nullptr and sets *error to a one-line reason.
  static std::unique_ptr<RunEnvironment> Open(const RunOptions& options, std::string* error);
  ~RunEnvironment();
  RunEnvironment(const RunEnvironment&) = delete;
  RunEnvironment& operator=(const RunEnvironment&) = delete;

  // The engine's application platform matching the device platform ("Linux", "Android", "iOS"), and
  // the audio output taking the engine's mix.
  void ApplyTo(engine::Engine& engine) const;
  // Writes every native call of the run, one per line (engine::NativeCall::ToString, line breaks
  // inside written as \n and \r), to the native log; true without one. False, with *error set,
  // when the file could not be written whole.
  bool WriteNativeLog(std::string* error);
  // Closes the audio output (its header is whole even without this, however the run ends); true
  // without one. False, with *error set, when a write failed.
  bool FinishAudioOut(std::string* error);

 private:
  RunEnvironment() = default;

  std::string application_platform_;
  std::shared_ptr<engine::DesktopNativeSide> native_;
  std::string native_log_path_;
  std::ofstream native_log_;
  std::unique_ptr<engine::AudioFileOutput> audio_out_;
};

}  // namespace gameclient
