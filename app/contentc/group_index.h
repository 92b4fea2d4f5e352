// Which layout groups a content key belongs to, without testing every glob of every group: globs are
// filed under their leading literal segments, so a key is tested only against the globs whose
// literal start it has.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/contentc/layout.h"

namespace contentc {

class GroupIndex {
 public:
  explicit GroupIndex(const std::vector<Group>& groups);

  // The groups, in layout order, with an include glob that matches `key` (MatchGlob), at most
  // `limit` of them: the same groups, in the same order, as testing every group in turn.
  std::vector<std::size_t> Matching(std::string_view key, std::size_t limit) const;

 private:
  struct Glob {
    std::size_t group;
    std::string text;
    std::string tail;  // the literal end of its last segment: a key it matches ends so
  };
  // Globs by their leading literal segments joined with "/" ("" for a glob that starts with a
  // wildcard), each list in layout order.
  std::unordered_map<std::string, std::vector<Glob>> by_prefix_;
};

}  // namespace contentc
