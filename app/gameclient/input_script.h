// Input scripts: frame-stamped events that `gameclient run --input FILE` injects into the frames.
//
//   { "events": [ { "frame": 12, "click": "Launcher/RemindBtn" },
//                 { "frame": 30, "native": { "object": "AndroidWapper", "method": "OnMessage",
//                                            "text": "..." } } ] }
//
// Frames are numbered from 1, the first frame stepped (engine::FrameTime::frameCount). Every event
// has "frame" (a positive integer) and exactly one kind member:
//   "click"   the name of an active interface object, or a path "a/b/c" whose first part names an
//             active object and whose rest are children below it; its Button (or Toggle) is clicked
//             the way a pointer click does it.
//   "native"  a message from the native side: "object" and "method" (non-empty texts) and "text"
//             (a text, default empty), delivered by engine::NativeSide::Deliver.
// Events of one frame run in file order. A new kind is one file (input_script_<kind>.cpp) and one
// entry in the kind table of input_script.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gameclient {

// What an event does when its frame comes.
class InputAction {
 public:
  virtual ~InputAction() = default;
  // Runs in step 1 of `frame`. A target that is missing or cannot take the event is a warning line;
  // the run goes on.
  virtual void Apply(std::uint64_t frame) const = 0;
};

struct InputEvent {
  std::uint64_t frame = 0;
  std::shared_ptr<const InputAction> action;
};

// The script's events, sorted by frame (file order kept within a frame). On bad JSON or a bad event
// returns none and sets *error to one line, naming the event by its index ("events[3]: ...").
std::optional<std::vector<InputEvent>> ParseInputScript(std::string_view json, std::string* error);

// ParseInputScript on a file's text; the reason names the file, and a file that cannot be read is an
// error as well.
std::optional<std::vector<InputEvent>> LoadInputScript(const std::string& path, std::string* error);

}  // namespace gameclient
