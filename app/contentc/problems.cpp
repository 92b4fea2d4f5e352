// Collecting and printing a build's problems.
#include "app/contentc/problems.h"

#include <algorithm>

namespace contentc {

// Records a run's findings and turns byte offsets into readable positions; a run that recorded
// only warnings, or nothing, has no errors.
bool Problems::HasErrors() const {
  return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.error; });
}

void Problems::Print(std::ostream& err) const {
  for (const Entry& e : entries_) err << "contentc: " << (e.error ? "error: " : "warning: ") << e.where << ": " << e.reason << "\n";
}

std::string PositionIn(const std::filesystem::path& file, std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1, line_start = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') ++line, line_start = i + 1;
  }
  return file.string() + ":" + std::to_string(line) + ":" + std::to_string(offset - line_start + 1);
}

}  // namespace contentc
