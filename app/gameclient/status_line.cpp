// The live status line: its text, and drawing it between log lines.
#include "app/gameclient/status_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace gameclient {

namespace {

constexpr int kBarCells = 20;
constexpr const char* kEraseLine = "\r\x1b[K";

// The next UTF-8 character of text at *at: its code point (U+FFFD for a bad sequence) and length.
char32_t NextChar(const std::string& text, size_t at, size_t* length) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || at + n > text.size()) {
    *length = 1;
    return 0xFFFD;
  }
  char32_t code = n == 1 ? lead : lead & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      *length = 1;
      return 0xFFFD;
    }
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  *length = n;
  return code;
}

// Terminal columns a character takes: two for East Asian wide and full-width forms, else one.
int CharColumns(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                 (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                 (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD)
             ? 2
             : 1;
}

// text with control characters as spaces, cut to at most `columns` terminal columns.
std::string Fit(const std::string& text, int columns) {
  std::string out;
  int used = 0;
  for (size_t at = 0, length = 0; at < text.size(); at += length) {
    char32_t c = NextChar(text, at, &length);
    int width = CharColumns(c);
    if (used + width > columns) break;
    used += width;
    if (c < 0x20 || c == 0x7F) {
      out += ' ';
    } else if (c == 0xFFFD && length == 1) {
      out += "\xEF\xBF\xBD";
    } else {
      out.append(text, at, length);
    }
  }
  return out;
}

}  // namespace

std::string FormatStatusLine(const StatusFigures& figures, int columns) {
  float fraction = std::isnan(figures.fraction) ? 0.0f : std::clamp(figures.fraction, 0.0f, 1.0f);
  int filled = std::clamp(static_cast<int>(std::floor(fraction * kBarCells)), 0, kBarCells);
  std::string line = "[" + std::string(filled, '#') + std::string(kBarCells - filled, '-') + "]";
  for (const std::string* text : {&figures.status, &figures.progress}) {
    if (!text->empty()) line += "  " + *text;
  }
  return columns < 2 ? std::string() : Fit(line, columns - 1);
}

class StatusLine::Sink : public engine::LogSink {
 public:
  explicit Sink(StatusLine& owner) : owner_(owner) {}
  void Write(const engine::LogLine& line) override {
    std::lock_guard<std::mutex> lock(owner_.mutex_);
    if (line.kind < owner_.least_) return;  // not shown: the status line stays as it is
    owner_.EraseLocked();
    owner_.inner_->Write(line);
  }

 private:
  StatusLine& owner_;
};

StatusLine::StatusLine(std::ostream& terminal, std::shared_ptr<engine::LogSink> console, std::function<int()> columns,
                       Clock clock)
    : terminal_(terminal),
      inner_(std::move(console)),
      sink_(std::make_shared<Sink>(*this)),
      columns_(std::move(columns)),
      clock_(std::move(clock)) {
  engine::Log::AddSink(sink_);
}

StatusLine::~StatusLine() {
  Finish();
  // After this no thread is inside the sink: the log calls sinks under the lock RemoveSink takes.
  engine::Log::RemoveSink(sink_);
}

void StatusLine::Update(const std::optional<StatusFigures>& figures) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!figures) {
    EndLocked();
    return;
  }
  latest_ = figures;
  const auto now = clock_();
  if (ever_drawn_ && now - last_draw_ < kMinInterval) return;
  DrawLocked();
}

void StatusLine::Finish() {
  std::lock_guard<std::mutex> lock(mutex_);
  EndLocked();
}

void StatusLine::EraseLocked() {
  if (!visible_) return;
  terminal_ << kEraseLine << std::flush;
  visible_ = false;
}

void StatusLine::DrawLocked() {
  std::string line = FormatStatusLine(*latest_, columns_());
  if (visible_ && line == drawn_) return;
  terminal_ << '\r' << line << "\x1b[K" << std::flush;
  drawn_ = std::move(line);
  visible_ = true;
  ever_drawn_ = true;
  last_draw_ = clock_();
}

void StatusLine::EndLocked() {
  if (!latest_) return;
  DrawLocked();
  terminal_ << '\n' << std::flush;
  latest_.reset();
  visible_ = false;
  ever_drawn_ = false;
}

int TerminalColumns() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace gameclient
