// A multipart/form-data body built from data sections and file sections.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Sections are sent in the order they are added:
//   data section:  Content-Disposition: form-data; name="<name>"            then the value
//   file section:  Content-Disposition: form-data; name="<name>"; filename="<fileName>"
//                  Content-Type: <contentType> (application/octet-stream when empty), then the bytes
// Quotes, CR and LF in names and content types are sent as %22, %0D and %0A. The boundary is random and chosen so that
// it occurs in no section.
class MultipartForm {
 public:
  struct Section {
    std::string name;
    std::vector<std::uint8_t> data;
    bool isFile = false;
    std::string fileName;
    std::string contentType;
  };

  void AddField(std::string name, std::string value);
  void AddFile(std::string name, std::vector<std::uint8_t> data, std::string fileName, std::string contentType);
  const std::vector<Section>& sections() const { return sections_; }

  // The body and its "multipart/form-data; boundary=..." content type, built together.
  struct Encoded {
    std::vector<std::uint8_t> body;
    std::string contentType;
  };
  Encoded Encode() const;

 private:
  std::vector<Section> sections_;
};

}  // namespace engine
