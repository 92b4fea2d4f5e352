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
//   "touch"   {"phase": "begin"|"move"|"end"|"cancel", "finger": 0, "x": 100, "y": 200}: one touch
//             event ("finger" a non-negative integer, default 0; "x" and "y" in pixels, origin lower
//             left, with "begin" and "move" only).
//   "drag"    {"finger": 0, "from": [x, y], "to": [x, y], "frames": 10}: the finger begins at "from"
//             on the event's frame, moves in equal steps on each of the next "frames" frames (the
//             last reaching "to"), and ends on the frame after that. "from" and "to" may each name
//             an interface object instead (as "click" does): the centre of its screen rectangle
//             when the drag begins.
//   "press"   a named object (its centre) or [x, y], or {"on": either, "finger": 0}: a finger goes
//             down there.
//   "release" the same, "on" optional: the finger moves there (when given) and comes up.
//   "scroll"  {"on": object or [x, y], "notches": -2}: the mouse moves there and its wheel turns.
//   A named object that is not active, or not on a root canvas, drops these with a warning.
//   "pinch"   {"center": [x, y], "from": 100, "to": 300, "frames": 10}: fingers 0 and 1, level with
//             the centre and "from" pixels apart, spread (or close) to "to" pixels apart on the
//             drag's schedule.
//   "mouse"   one of {"down": 0}, {"up": 0} (buttons 0, 1, 2), {"move": [x, y]}, {"scroll": 1.5}
//             (notches; negative scrolls back).
//   "key"     one of {"down": "W"}, {"up": "W"}, {"hold": "W", "frames": 30} (down on the event's
//             frame, up "frames" frames later); key names as engine::KeyCodeFromName takes them.
// Events of one frame run in file order, after the later frames of events begun before it. A new kind is one file (input_script_<kind>.cpp) and one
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
  // the run goes on. A feed the engine's input refuses (std::invalid_argument: a finger that is not
  // down, a key already held) is a warning line too, and drops the rest of the event.
  virtual void Apply(std::uint64_t frame) const = 0;
  // An event that goes on over later frames (a drag, a held key) runs Continue(frame, n) in step 1
  // of the n-th frame after its first, for n = 1 .. followingFrames().
  virtual std::uint64_t followingFrames() const { return 0; }
  virtual void Continue(std::uint64_t /*frame*/, std::uint64_t /*n*/) const {}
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
