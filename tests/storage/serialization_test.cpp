// Serialization: the list and map JSON forms as exact text, round trips, pairing rules, records, bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "storage/serialization.h"
#include "storage/type_registry.h"
#include "tests/support/nested_json.h"

using Common::Template::JsonSerializer;
using Common::Template::Serialization;
using Common::Utils::OrderedMap;
using Common::Utils::TypeRegistry;

namespace {

using Texts = std::vector<std::string>;

// The shape of a download cache entry: stored fields in their order, and one that is not stored.
struct CacheEntry {
  std::string m_Key;
  std::string m_Path;
  Texts m_CachedHash;
  std::string m_Hash;
  std::vector<uint32_t> m_CachedCrc;
  uint32_t m_Crc = 0;
  bool m_IsDone = false;
  // Has no Field call in the fixture, so it stays out of the JSON text and a record read back
  // holds 2 here, whatever the written one held.
  int m_RetryCount = 2;

  // Compares m_RetryCount too, although it is not stored, so a test has to put the default back
  // before it compares a written record with the one read.
  bool operator==(const CacheEntry&) const = default;
};

struct Node {
  std::string name;
  // A shared pointer lets a node be its own successor, which is how the last test builds nesting
  // without an end.
  std::shared_ptr<Node> next;
};

class SerializationTest : public ::testing::Test {
 protected:
  SerializationTest() {
    // The order of the Field calls is the order of the members in the exact text the record test
    // expects. The constructor runs anew for every test in the fixture, so Register has to accept
    // the same type and name again.
    TypeRegistry::Register<CacheEntry>("Tests.Json.CacheEntry")
        .Field("m_Key", &CacheEntry::m_Key)
        .Field("m_Path", &CacheEntry::m_Path)
        .Field("m_CachedHash", &CacheEntry::m_CachedHash)
        .Field("m_Hash", &CacheEntry::m_Hash)
        .Field("m_CachedCrc", &CacheEntry::m_CachedCrc)
        .Field("m_Crc", &CacheEntry::m_Crc)
        .Field("m_IsDone", &CacheEntry::m_IsDone);
    TypeRegistry::Register<Node>("Tests.Json.Node").Field("name", &Node::name).Field("next", &Node::next);
  }

  Texts Errors() { return log_->Messages(engine::LogKind::Error); }
  Texts Warnings() { return log_->Messages(engine::LogKind::Warning); }

  // Starts afresh with each test, but is shared by the rows of a table inside one test. Those
  // loops clear it before each row so that counts belong to that row.
  engine::ScopedLogCapture log_;
};

template <typename V>
OrderedMap<V> MapOf(std::initializer_list<std::pair<const char*, V>> entries) {
  // Set is called in list order, so the braces in a test spell out the insertion order the map
  // form must keep.
  OrderedMap<V> map;
  for (const auto& [key, value] : entries) map.Set(key, value);
  return map;
}

template <typename V>
std::vector<std::pair<std::string, V>> EntriesOf(const OrderedMap<V>& map) {
  // A vector compares by position, so two maps with equal pairs in a different order count as
  // different.
  std::vector<std::pair<std::string, V>> entries;
  for (const auto& entry : map) entries.emplace_back(entry.key, entry.value);
  return entries;
}

TEST_F(SerializationTest, ListFormIsOneObjectWithTarget) {
  const Texts scripts = {"Assets/Scripts/Main.txt", "Assets/Scripts/Game/Net/Socket.txt"};
  const Serialization<std::string> list(scripts);
  EXPECT_EQ(list.ToJson(), R"({"target":["Assets/Scripts/Main.txt","Assets/Scripts/Game/Net/Socket.txt"]})");
  // An empty list still writes the "target" member, as an empty array.
  EXPECT_EQ(Serialization<int>(std::vector<int>{}).ToJson(), R"({"target":[]})");
  // Passing true gives the indented form: four spaces a level, a space after the colon and no line
  // break at the end.
  EXPECT_EQ(Serialization<std::string>(Texts{"a", "b"}).ToJson(true),
            "{\n    \"target\": [\n        \"a\",\n        \"b\"\n    ]\n}");

  EXPECT_EQ(Serialization<std::string>::FromJson(*list.ToJson())->ToList(), scripts);
  // A byte-order mark, other members and a missing "target" are all fine.
  EXPECT_EQ(Serialization<std::string>::FromJson("\xEF\xBB\xBF{\"other\": 1, \"target\": [\"x\"]}")->ToList(), Texts{"x"});
  EXPECT_EQ(Serialization<double>::FromJson(R"({})")->ToList(), std::vector<double>{});
  // Floats take the shortest text that reads back as the same float: 0.1f gives 0.1, not the
  // widened 0.10000000149011612. A whole number keeps a decimal part, so 2 becomes 2.0.
  EXPECT_EQ(Serialization<float>(std::vector<float>{0.1f, 2, -1.5e30f}).ToJson(), R"({"target":[0.1,2.0,-1.5e+30]})");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(SerializationTest, MapFormKeepsInsertionOrderBothWays) {
  // The keys are deliberately out of alphabetical order (Z, A, M), so a container that sorted them
  // would fail the text check below.
  Serialization<std::string, std::string> table(MapOf<std::string>({{"LC_WORD_Z", "z"}, {"LC_WORD_A", "a"}, {"LC_ERROR_M", "m"}}));
  const std::string json = *table.ToJson();
  EXPECT_EQ(json, R"({"keys":["LC_WORD_Z","LC_WORD_A","LC_ERROR_M"],"values":["z","a","m"]})");

  auto read = Serialization<std::string, std::string>::FromJson(json);
  ASSERT_TRUE(read);
  EXPECT_EQ(EntriesOf(read->ToDictionary()),
            (std::vector<std::pair<std::string, std::string>>{{"LC_WORD_Z", "z"}, {"LC_WORD_A", "a"}, {"LC_ERROR_M", "m"}}));
  EXPECT_EQ(read->keys(), (Texts{"LC_WORD_Z", "LC_WORD_A", "LC_ERROR_M"}));

  // Called by hand so the two parallel lists can be looked at directly: values()[i] belongs to
  // keys()[i].
  table.OnBeforeSerialize();
  EXPECT_EQ(table.keys(), read->keys());
  EXPECT_EQ(table.values(), (Texts{"z", "a", "m"}));
}

TEST_F(SerializationTest, MapFormPairsTheListsByIndex) {
  // Pairing stops at the shorter list without a warning, and a missing list counts as empty. With
  // keys a, b, a and values X, Y, Z the first "a" wins: Z is dropped and one warning is logged.
  struct Case {
    const char* json;
    std::vector<std::pair<std::string, std::string>> entries;
    bool warns;
  } cases[] = {
      {R"({"keys":["a","b"],"values":["X"]})", {{"a", "X"}}, false},
      {R"({"keys":["a"],"values":["X","Y"]})", {{"a", "X"}}, false},
      {R"({"keys":["a","b","a"],"values":["X","Y","Z"]})", {{"a", "X"}, {"b", "Y"}}, true},
      {R"({"keys":["a"]})", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    log_->Clear();
    auto read = Serialization<std::string, std::string>::FromJson(c.json);
    ASSERT_TRUE(read);
    EXPECT_EQ(EntriesOf(read->ToDictionary()), c.entries);
    EXPECT_EQ(Warnings().size(), c.warns ? 1u : 0u);
  }
}

TEST_F(SerializationTest, RecordValuesAreObjectsOfTheirStoredFields) {
  // 4294967295 is the largest uint32_t, so a detour through a signed 32-bit type would show up as
  // -1. The last value sets m_RetryCount to 0, unlike its default of 2, so that storing it by
  // mistake would be noticed.
  CacheEntry entry{"a/ui.bundle", "/content-cache", {"h0", "h1"}, "h1", {7, 4294967295u}, 4294967295u, true, 0};
  const Serialization<std::string, CacheEntry> record(MapOf<CacheEntry>({{"a/ui.bundle", entry}}));
  const std::string json = *record.ToJson();
  EXPECT_EQ(json, R"({"keys":["a/ui.bundle"],"values":[{"m_Key":"a/ui.bundle","m_Path":"/content-cache",)"
                  R"("m_CachedHash":["h0","h1"],"m_Hash":"h1","m_CachedCrc":[7,4294967295],"m_Crc":4294967295,)"
                  R"("m_IsDone":true}]})");

  auto read = Serialization<std::string, CacheEntry>::FromJson(json);
  ASSERT_TRUE(read);
  entry.m_RetryCount = 2;  // not stored: a record read back has the default
  EXPECT_EQ(*read->ToDictionary().Find("a/ui.bundle"), entry);

  // Members the type lacks are ignored; stored fields the text lacks keep their defaults.
  auto partial = JsonSerializer::FromJson<CacheEntry>(R"({"m_Key":"k","m_Extra":[1,{"x":2}]})");
  ASSERT_TRUE(partial);
  EXPECT_EQ(*partial, (CacheEntry{"k", "", {}, "", {}, 0, false, 2}));
  // Up to the reader's nesting limit, however deep the ignored member.
  auto nested = JsonSerializer::FromJson<CacheEntry>(R"({"m_Key":"k","m_Extra":)" + testsupport::NestedJsonArrays(511) + "}");
  // 511 arrays plus the record's own object make 512 levels, the deepest the reader accepts; the
  // bad-text test covers one level more.
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->m_Key, "k");
}

TEST_F(SerializationTest, BadTextGivesNoneAndOneErrorLine) {
  // The brackets balance, so depth is the one thing wrong. Offsets count from 0, so offset 512 is
  // the 513th bracket, the first beyond the limit.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  struct Case {
    std::string json;
    // A fragment of the logged line. Text that parses but has the wrong shape is reported by a
    // path from the root $, so the 2 in ["a", 2] is $.target[1].
    const char* error;
  } cases[] = {
      {"", "The document is empty."},
      {R"({"target": ["a")", "Missing a comma or ']' after an array element."},
      {R"({"target": []} {})", "The document root must not be followed by other values."},
      {R"(["a"])", "$: expected an object"},
      {R"({"target": "a"})", "$.target: expected an array"},
      {R"({"target": ["a", 2]})", "$.target[1]: expected a string"},
      {deep, "nesting deeper than 512 levels (at offset 512)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    log_->Clear();
    EXPECT_FALSE(Serialization<std::string>::FromJson(c.json));
    // Stops the test here on a wrong count, because the checks below index the first line.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find(c.error), std::string::npos) << Errors()[0];
    EXPECT_TRUE(Errors()[0].starts_with("JsonSerializer.FromJson failed! with err = ")) << Errors()[0];
  }

  log_->Clear();
  // One bad member refuses the whole map. The extra parentheses keep the comma between the
  // template arguments from splitting the macro's argument.
  EXPECT_FALSE((Serialization<std::string, CacheEntry>::FromJson(R"({"keys":["a"],"values":[{"m_Crc":-1}]})")));
  EXPECT_EQ(Errors(), Texts{"JsonSerializer.FromJson failed! with err = $.values[0].m_Crc: integer out of range"});
}

TEST_F(SerializationTest, WhatHasNoJsonFormIsRefused) {
  EXPECT_FALSE(Serialization<double>(std::vector<double>{1, NAN}).ToJson());
  auto loop = std::make_shared<Node>(Node{"a", nullptr});
  // The node now contains itself, so writing it would go on for ever without the writer's limit of
  // 128 levels.
  loop->next = loop;
  EXPECT_FALSE(JsonSerializer::ToJson(loop));
  // Breaks the cycle; otherwise the node would hold a reference to itself and not be freed.
  loop->next = nullptr;
  struct Unregistered {
    int x = 0;
  };
  EXPECT_FALSE(JsonSerializer::ToJson(Unregistered{}));
  const Texts errors = Errors();
  // One line for each refused call, in call order: the NaN, the loop, the unregistered type.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("NaN and infinity have no JSON form"), std::string::npos);
  EXPECT_NE(errors[1].find("nested deeper than 128 levels"), std::string::npos);
  EXPECT_NE(errors[2].find("Unregistered is not registered"), std::string::npos) << errors[2];
}

}  // namespace
