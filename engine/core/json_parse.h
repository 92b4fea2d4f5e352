// The one reader of JSON text from outside (content, option files, server answers, saved data).
//
// Parsing never recurses, and a document nests at most kMaxJsonDepth objects and arrays, so code
// that walks a parsed document recursively (templates, field readers, serializers) cannot run out of
// stack on hostile input. Values live in the document's memory pool and are freed at once, never
// one by one, so destroying a deep document does not recurse either.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "engine/core/status.h"

namespace engine {

inline constexpr int kMaxJsonDepth = 512;

struct JsonParseError {
  std::string reason;      // the parser's sentence ("Invalid value."), or "nesting deeper than 512 levels"
  std::size_t offset = 0;  // bytes into the text

  // "bad JSON at offset 12: Invalid value."
  std::string Describe() const;
};

// Parses text (a leading UTF-8 byte-order mark is skipped) into *document. On failure answers
// invalid_data with the described error ("bad JSON at offset 12: Invalid value.") and leaves
// *document null; *detail, when given, receives the reason and offset apart (for a caller that
// turns the offset into a line and column). A reader that walks its documents without recursion
// may allow a deeper `maxDepth` for formats that spend several levels per step.
Status ParseJson(std::string_view text, rapidjson::Document& document, JsonParseError* detail = nullptr,
                 int maxDepth = kMaxJsonDepth);

}  // namespace engine
