// gameclient run --screenshot FRAME:FILE.png / quit:FILE.png: what the main camera and its overlay
// stack show (engine/render/camera_renderer.h), at the screen's size, written as PNG after a frame or
// after the run's last frame, whatever ended the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace gameclient {

struct ScreenshotRequest {
  std::uint64_t frame = 0;  // 0: the last frame of the run
  std::string file;
};

// "FRAME:FILE.png" with a positive frame, or "quit:FILE.png"; none when the text is neither.
std::optional<ScreenshotRequest> ParseScreenshotRequest(const std::string& text);

// Takes the requested screenshots. A frame without a main camera is a warning and that picture is
// not written; a picture that cannot be drawn or written is an error line, and the run goes on but
// reports it (firstFailure). Files are replaced through a temporary file beside them, so a reader
// never sees half a picture.
class Screenshots {
 public:
  explicit Screenshots(std::vector<ScreenshotRequest> requests) : requests_(std::move(requests)) {}
  // Called after frame `frame` was stepped.
  void AfterFrame(engine::Engine& engine, std::uint64_t frame);
  // Called once after the run's last frame (`frame` of them), before application quit.
  void AtEnd(engine::Engine& engine, std::uint64_t frame);
  // "--screenshot: cannot write FILE: reason" for the first picture that failed, if one did.
  const std::optional<std::string>& firstFailure() const { return first_failure_; }

 private:
  void Take(engine::Engine& engine, const ScreenshotRequest& request, std::uint64_t frame);

  std::vector<ScreenshotRequest> requests_;
  std::optional<std::string> first_failure_;
};

}  // namespace gameclient
