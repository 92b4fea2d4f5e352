// The one way contentc reports bad input: the file at fault and why.
#pragma once

#include <stdexcept>
#include <string>

namespace contentc {

class BuildError : public std::runtime_error {
 public:
  BuildError(std::string file, std::string reason)
      : std::runtime_error(file + ": " + reason), file_(std::move(file)), reason_(std::move(reason)) {}

  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string file_;
  std::string reason_;
};

}  // namespace contentc
