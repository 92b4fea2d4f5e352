// A multipart/form-data body built from data sections and file sections.
#include "engine/web/multipart_form.h"

#include <algorithm>
#include <random>
#include <string_view>

namespace engine {

namespace {
// Returns "form-" followed by 32 random characters, 37 in all, which stays under the 70 that
// multipart allows. Uniqueness against the payload is left to Encode.
std::string RandomBoundary() {
  static constexpr char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  thread_local std::mt19937 random{std::random_device{}()};
  // Both bounds are inclusive: the array holds 62 characters plus the terminator, so sizeof gives
  // 63 and the highest index is 61. One more would let the terminator into the boundary.
  std::uniform_int_distribution<int> pick(0, sizeof kChars - 2);
  std::string boundary = "form-";
  for (int i = 0; i < 32; ++i) boundary.push_back(kChars[pick(random)]);
  return boundary;
}

bool Contains(const std::vector<std::uint8_t>& data, std::string_view text) {
  return std::search(data.begin(), data.end(), text.begin(), text.end()) != data.end();
}

std::string Escaped(std::string_view name) {
  std::string out;
  for (char c : name) {
    // A raw quote would close the quoted name early, and a raw CR or LF would end the header line.
    // So a"b becomes a%22b, while other bytes, UTF-8 included, pass unchanged.
    if (c == '"') out += "%22";
    else if (c == '\r') out += "%0D";
    else if (c == '\n') out += "%0A";
    else out.push_back(c);
  }
  return out;
}

void Append(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }
}  // namespace

void MultipartForm::AddField(std::string name, std::string value) {
  sections_.push_back({std::move(name), std::vector<std::uint8_t>(value.begin(), value.end()), false, {}, {}});
}

void MultipartForm::AddFile(std::string name, std::vector<std::uint8_t> data, std::string fileName,
                            std::string contentType) {
  sections_.push_back({std::move(name), std::move(data), true, std::move(fileName), std::move(contentType)});
}

MultipartForm::Encoded MultipartForm::Encode() const {
  std::string boundary;
  // Draws again while the candidate occurs in any section's data, since a receiver finds the end
  // of a section only by the boundary.
  do {
    boundary = RandomBoundary();
  } while (std::any_of(sections_.begin(), sections_.end(),
                       [&](const Section& s) { return Contains(s.data, boundary); }));

  Encoded encoded;
  for (const Section& s : sections_) {
    Append(encoded.body, "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + Escaped(s.name) + "\"");
    if (s.isFile) {
      Append(encoded.body, "; filename=\"" + Escaped(s.fileName) + "\"\r\nContent-Type: ");
      Append(encoded.body, s.contentType.empty() ? "application/octet-stream" : Escaped(s.contentType));
    }
    Append(encoded.body, "\r\n\r\n");
    // The data goes in byte for byte, with no escaping or length.
    encoded.body.insert(encoded.body.end(), s.data.begin(), s.data.end());
    Append(encoded.body, "\r\n");
  }
  // The trailing "--" marks the end of the form; a form without sections consists of this line
  // alone.
  Append(encoded.body, "--" + boundary + "--\r\n");
  encoded.contentType = "multipart/form-data; boundary=" + boundary;
  return encoded;
}

}  // namespace engine
