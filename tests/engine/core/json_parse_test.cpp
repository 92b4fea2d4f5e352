// The shared JSON reader: nesting up to the limit reads, deeper is refused without a crash.
#include <gtest/gtest.h>

#include "engine/core/json_parse.h"
#include "tests/support/nested_json.h"

namespace {

using testsupport::NestedJsonArrays;
using testsupport::OpenJsonArrays;

// Depth of the deepest chain of objects and arrays, walked without recursion.
int DepthOf(const rapidjson::Value& root) {
  // The root container counts as 1, so [1] has depth 1 and {"a":[1]} has depth 2; a plain value as
  // root gives 0.
  int depth = 0;
  for (const rapidjson::Value* at = &root; at->IsArray() || at->IsObject();) {
    ++depth;
    // An empty container is counted but has no first child to step into.
    if (at->IsArray() ? at->Empty() : at->ObjectEmpty()) break;
    // Steps into the first element or member only, which is enough for these texts because no
    // later sibling is deeper than the first.
    at = at->IsArray() ? &(*at)[0] : &at->MemberBegin()->value;
  }
  return depth;
}

// NestedObjects(2) gives {"a":{"a":1}}. Each level opens with five characters, which the expected
// offsets below rely on.
std::string NestedObjects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  text += "1";
  return text + std::string(depth, '}');
}

TEST(JsonParse, ReadsUpToTheNestingLimitAndRefusesDeeperText) {
  const std::string kTooDeep = "nesting deeper than 512 levels";
  struct Case {
    const char* what;
    std::string text;
    int depth;           // of the document read; 0: refused
    std::string reason;  // when refused
    std::size_t offset;
  };
  // The limit comes from the header, while the expected reason and offsets spell out 512, so they
  // must change together.
  const int kLimit = engine::kMaxJsonDepth;
  // An offset points at the bracket that goes one level too deep. Of 513 arrays, 512 fit at
  // offsets 0 to 511 and the next stands at 512. For objects it is 512 * 5 = 2560. Behind an outer
  // [ only 511 objects fit, which gives 1 + 511 * 5 = 2556.
  const Case cases[] = {
      {"arrays at the limit", NestedJsonArrays(kLimit), kLimit, "", 0},
      {"objects at the limit", NestedObjects(kLimit), kLimit, "", 0},
      {"siblings each at the limit", "[" + NestedJsonArrays(kLimit - 1) + "," + NestedJsonArrays(kLimit - 1) + "]", kLimit, "", 0},
      {"one array past the limit", NestedJsonArrays(kLimit + 1), 0, kTooDeep, 512},
      {"one object past the limit", NestedObjects(kLimit + 1), 0, kTooDeep, 512 * 5},
      {"hostile arrays", OpenJsonArrays(), 0, kTooDeep, 512},
      {"hostile objects inside an array", "[" + NestedObjects(testsupport::kHostileJsonDepth), 0, kTooDeep, 1 + 511 * 5},
      {"a broken text keeps the parser's reason", "[1, 2", 0, "Missing a comma or ']' after an array element.", 5},
      {"an empty text", "", 0, "The document is empty.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rapidjson::Document document;
    // Starts as an object, so the IsNull check below shows that a refused text resets the
    // document.
    document.SetObject();
    engine::JsonParseError error;
    const engine::Status read = engine::ParseJson(c.text, document, &error);
    if (c.depth > 0) {
      ASSERT_TRUE(read) << read.message();
      EXPECT_EQ(DepthOf(document), c.depth);
    } else {
      ASSERT_FALSE(read);
      EXPECT_EQ(read.code(), engine::StatusCode::invalid_data);
      EXPECT_EQ(read.message(), error.Describe());
      EXPECT_EQ(error.reason, c.reason);
      EXPECT_EQ(error.offset, c.offset);
      EXPECT_TRUE(document.IsNull());
    }
  }
}

TEST(JsonParse, SkipsAByteOrderMarkAndDescribesErrorsWithTheirOffset) {
  rapidjson::Document document;
  ASSERT_TRUE(engine::ParseJson("\xEF\xBB\xBF{\"a\": [1]}", document, nullptr));
  EXPECT_EQ(document["a"][0].GetInt(), 1);

  engine::JsonParseError error;
  ASSERT_FALSE(engine::ParseJson("{\"a\": " + OpenJsonArrays(), document, &error));
  // The prefix is six characters long and its object takes one level, so 511 arrays fit and the
  // next bracket stands at 6 + 511 = 517.
  EXPECT_EQ(error.Describe(), "bad JSON at offset 517: nesting deeper than 512 levels");
}

}  // namespace
