// gameclient run --dump-tree FRAME:FILE: the active scene tree written as JSON after a frame, so a
// bot or a test can see what is on screen — objects in scene order with their tag, layer, world
// position, component type names, texts, the states of buttons, toggles and sliders, and the
// rectangles of interface objects.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace gameclient {

struct TreeDumpRequest {
  std::uint64_t frame = 0;
  std::string file;
};

// "FRAME:FILE" with a positive frame; none when the text is not of that form.
std::optional<TreeDumpRequest> ParseTreeDumpRequest(const std::string& text);

// The active scene tree as JSON text.
std::string DumpActiveTree(engine::Engine& engine);

// Writes the requested dumps after their frames; a file that cannot be written is an error line.
class TreeDumps {
 public:
  explicit TreeDumps(std::vector<TreeDumpRequest> requests) : requests_(std::move(requests)) {}
  // Called after frame `frame` was stepped.
  void AfterFrame(engine::Engine& engine, std::uint64_t frame) const;

 private:
  std::vector<TreeDumpRequest> requests_;
};

}  // namespace gameclient
