// What a build found wrong: every error and warning of one run, each with the file (and where in
// it) and a reason, so that one run names them all.
#pragma once

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace contentc {

class Problems {
 public:
  void Error(std::string where, std::string reason) { entries_.push_back({true, std::move(where), std::move(reason)}); }
  void Warning(std::string where, std::string reason) { entries_.push_back({false, std::move(where), std::move(reason)}); }
  // Adds every entry of `other` after those found so far.
  void Append(const Problems& other) { entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end()); }
  bool HasErrors() const;
  // "contentc: error: <where>: <reason>" or "contentc: warning: ...", one line each, in the order found.
  void Print(std::ostream& err) const;

 private:
  struct Entry {
    bool error;
    std::string where, reason;
  };
  std::vector<Entry> entries_;
};

// "<file>:<line>:<column>" of byte `offset` of `text`; lines and columns count from 1, columns in bytes.
std::string PositionIn(const std::filesystem::path& file, std::string_view text, std::size_t offset);

}  // namespace contentc
