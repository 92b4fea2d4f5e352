// Screenshots of a run.
#include "app/gameclient/screenshots.h"

#include <charconv>
#include <exception>

#include "engine/camera/camera.h"
#include "engine/core/atomic_write.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/media/png.h"
#include "engine/render/camera_renderer.h"

namespace gameclient {

namespace {
constexpr std::string_view kQuit = "quit";
constexpr std::string_view kPngSuffix = ".png";

bool EndsWithPng(const std::string& file) {
  // A bare ".png" is refused, and the size test also keeps the subtraction from wrapping on
  // shorter text. The match is case-sensitive.
  return file.size() > kPngSuffix.size() && file.compare(file.size() - kPngSuffix.size(), kPngSuffix.size(), kPngSuffix) == 0;
}

// The camera's picture written to file; "" or why it is not.
std::string Write(engine::Engine& engine, engine::Camera& camera, const std::string& file) {
  const engine::Screen& screen = engine.screen();
  std::optional<std::vector<std::uint8_t>> png;
  try {
    png = engine::EncodePng(engine::RenderCamera(camera, screen.width, screen.height));
  } catch (const std::exception& e) {
    return e.what();  // the renderer's libraries cannot be opened
  }
  // A picture that could not be encoded has no error code of its own, so it is reported as an
  // invalid argument and the file is not touched.
  const std::error_code written =
      png ? engine::ReplaceFileAtomically(file, *png) : std::make_error_code(std::errc::invalid_argument);
  return written ? written.message() : "";
}
}  // namespace

std::optional<ScreenshotRequest> ParseScreenshotRequest(const std::string& text) {
  // Splits at the first colon, so the file name may hold more: "12:a:b.png" is frame 12 and file
  // "a:b.png".
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  ScreenshotRequest request;
  request.file = text.substr(colon + 1);
  if (!EndsWithPng(request.file)) return std::nullopt;
  const std::string_view when(text.data(), colon);
  // Leaves frame at 0, the mark AtEnd looks for. A typed 0 is refused below, so the two cannot be
  // confused.
  if (when == kQuit) return request;
  auto [end, ec] = std::from_chars(when.data(), when.data() + when.size(), request.frame);
  // The number must reach up to the colon: "12x" stops early, while an empty text, "-1" or a
  // number too large for 64 bits is refused too.
  if (ec != std::errc() || end != when.data() + when.size() || request.frame == 0) return std::nullopt;
  return request;
}

void Screenshots::AfterFrame(engine::Engine& engine, std::uint64_t frame) {
  // Goes through the whole list, since several requests may name the same frame.
  for (const ScreenshotRequest& request : requests_) {
    if (request.frame == frame) Take(engine, request, frame);
  }
}

void Screenshots::AtEnd(engine::Engine& engine, std::uint64_t frame) {
  for (const ScreenshotRequest& request : requests_) {
    // Takes only the quit requests; one for a frame the run never reached is not made up for here.
    if (request.frame == 0) Take(engine, request, frame);
  }
}

void Screenshots::Take(engine::Engine& engine, const ScreenshotRequest& request, std::uint64_t frame) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    engine::LogWarning("--screenshot: no main camera after frame {0}; {1} is not written", frame, request.file);
    return;
  }
  const std::string failure = Write(engine, *camera, request.file);
  if (failure.empty()) return;
  const std::string line = engine::Format("--screenshot: cannot write {0}: {1}", request.file, failure);
  engine::LogError(line);
  // Later failures are logged but do not replace the first one.
  if (!first_failure_) first_failure_ = line;
}

}  // namespace gameclient
