// Input scripts: frame-stamped events that `gameclient run --input FILE` injects into the frames.
//
//   { "events": [ { "frame": 12, "click": "Launcher/RemindBtn" },
//                 { "when": "active:Hud/BtnClick", "after": 5, "click": "Hud/BtnClick" },
//                 { "frame": 30, "native": { "object": "UGlobalGameObject", "method": "OnAndroidMessage",
//                                            "text": "..." } } ] }
//
// Frames are numbered from 1, the first frame stepped (engine::FrameTime::frameCount). Every event
// has exactly one kind member and either "frame" (a positive integer) or "when":
//   "when"    "active:<object or path>" (the lookup of "click" below): the event runs at the first
//             frame that object is active, "after" frames later (default 0); an event whose object
//             is not active by frame "timeout" (default: no limit) is dropped with an error line.
// The kinds:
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
  std::uint64_t frame = 0;  // 0 for an event that waits for an object (`when`)
  std::shared_ptr<const InputAction> action;
  // For "when" events: the object waited for, the frames after it turned active, the last frame
  // to wait (0: no limit), and the event's index in the file (for its messages).
  std::string when_active;
  std::uint64_t after = 0;
  std::uint64_t timeout = 0;
  std::size_t index = 0;
};

// The script's events, frame-stamped ones sorted by frame (file order kept within a frame), then the
// "when" events in file order. On bad JSON or a bad event
// returns none and sets *error to one line, naming the event by its index ("events[3]: ...").
std::optional<std::vector<InputEvent>> ParseInputScript(std::string_view json, std::string* error);

// ParseInputScript on a file's text; the reason names the file, and a file that cannot be read is an
// error as well.
std::optional<std::vector<InputEvent>> LoadInputScript(const std::string& path, std::string* error);

}  // namespace gameclient
