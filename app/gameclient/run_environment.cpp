// Installing a run's settings, and restoring the process-wide one.
#include "app/gameclient/run_environment.h"

#include <filesystem>

#include "boot/game_launcher.h"
#include "engine/audio/audio_file_output.h"
#include "engine/core/engine.h"
#include "engine/core/whole_file.h"
#include "engine/services/native_bridge.h"
#include "engine/web/web_settings.h"
#include "platform/device_util.h"

namespace gameclient {

namespace {

// The engine's application platform name for a device platform; empty for an unknown one.
std::string ApplicationPlatform(const std::string& platform) {
  if (platform == "linux") return "Linux";
  if (platform == "android") return "Android";
  if (platform == "ios") return "iOS";
  return {};
}

// A CA file is usable when it can be read and holds at least one PEM certificate; otherwise every
// request would fail its TLS check much later, far from the cause.
bool CheckCaFile(const std::string& path, std::string* error) {
  std::error_code ec;
  const std::optional<std::string> text =
      std::filesystem::is_regular_file(path, ec) ? std::optional<std::string>(engine::ReadWholeText(path)) : std::nullopt;
  if (!text) {
    *error = "cannot read the CA file " + path;
    return false;
  }
  if (text->find("CERTIFICATE-----") == std::string::npos) {
    *error = "the CA file " + path + " holds no PEM certificate";
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<RunEnvironment> RunEnvironment::Open(const RunOptions& options, std::string* error) {
  std::unique_ptr<RunEnvironment> env(new RunEnvironment());
  env->application_platform_ = ApplicationPlatform(options.platform);
  if (env->application_platform_.empty()) {
    *error = "unknown platform " + options.platform + " (linux, android or ios)";
    return nullptr;
  }
  if (!options.ca_file.empty() && !CheckCaFile(options.ca_file, error)) return nullptr;
  env->native_ = std::make_shared<engine::DesktopNativeSide>();
  if (!options.native_answers.empty() && !env->native_->LoadAnswersFile(options.native_answers, error)) return nullptr;
  if (!options.native_log.empty()) {
    env->native_log_path_ = options.native_log;
    env->native_log_.open(options.native_log, std::ios::binary | std::ios::trunc);
    if (!env->native_log_) {
      *error = "cannot write the native log " + options.native_log;
      return nullptr;
    }
  }
  for (const ScreenshotRequest& shot : options.screenshots) {
    // Found out before any frame, as for the other output files, not when the picture is taken.
    const std::filesystem::path folder = std::filesystem::path(shot.file).parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
      *error = "cannot write the screenshot " + shot.file + ": " + folder.string() + " is not a folder";
      return nullptr;
    }
  }
  if (!options.audio_out.empty()) {
    auto audio_out = engine::AudioFileOutput::Create(options.audio_out);
    if (!audio_out) {
      *error = audio_out.message();
      return nullptr;
    }
    env->audio_out_ = std::move(*audio_out);
  }

  Game::GameLauncher::SetOffline(options.offline);
  if (options.connect_timeout > 0) engine::WebSettings::SetConnectTimeout(options.connect_timeout);
  if (options.stall_timeout > 0) engine::WebSettings::SetStallTimeout(options.stall_timeout);
  if (!options.ca_file.empty()) engine::WebSettings::SetCaFile(options.ca_file);
  Game::Plat::DeviceUtil::UsePlatform(options.platform);
  engine::NativeSide::SetCurrent(env->native_);
  return env;
}

RunEnvironment::~RunEnvironment() = default;

void RunEnvironment::ApplyTo(engine::Engine& engine) const {
  engine.application().platform = application_platform_;
  if (audio_out_) audio_out_->Attach(engine);
}

bool RunEnvironment::FinishAudioOut(std::string* error) {
  if (!audio_out_) return true;
  const engine::Status closed = audio_out_->Close();
  if (!closed) *error = closed.message();
  return closed.ok();
}

bool RunEnvironment::WriteNativeLog(std::string* error) {
  if (!native_log_.is_open()) return true;
  for (const engine::NativeCall& call : native_->calls()) {
    // Text arguments may hold line breaks; written escaped, each call stays on one line.
    for (char c : call.ToString()) {
      if (c == '\n') {
        native_log_ << "\\n";
      } else if (c == '\r') {
        native_log_ << "\\r";
      } else {
        native_log_ << c;
      }
    }
    native_log_ << '\n';
  }
  native_log_.close();
  if (!native_log_) {
    *error = "cannot write the native log " + native_log_path_;
    return false;
  }
  return true;
}

}  // namespace gameclient
