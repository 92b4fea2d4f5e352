// Every content reader refuses JSON nested past the shared limit with its reason, and still reads
// documents nested almost that deep.
#include <gtest/gtest.h>

#include "engine/content/asset_decoder.h"
#include "tests/engine/content/content_fixture.h"
#include "tests/support/nested_json.h"

namespace contenttest {
namespace {

using engine::ResourceType;
using testsupport::NestedJsonArrays;
using testsupport::OpenJsonArrays;

// Feeds two texts per resource type through engine::DecodeAsset: one that opens arrays past the
// nesting limit, one nested about 500 deep. The first must fail as invalid_data with the limit in
// its message, the second must decode. The table pairs a file name and type with the readable
// text, and Bytes turns a text into the byte vector the decoder takes. A sibling reader stands by
// for formats that refer to other files.
std::vector<std::uint8_t> Bytes(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

TEST(ContentNesting, DeepTextIsRefusedWithTheReasonAndNearlyAsDeepTextReads) {
  // The object around the "note" value is one level itself, so 499 arrays make 499 + 1 = 500,
  // below the limit of 512. The plain JSON case has no such object and uses 500 arrays directly.
  const std::string deep = NestedJsonArrays(499);  // 500 levels once inside the top object
  struct Case {
    const char* name;
    ResourceType type;
    std::string readable;  // nested 500 deep where the format lets it
  };
  const Case cases[] = {
      {"Assets/Data/Any.json", ResourceType::Json, NestedJsonArrays(500)},
      {"Assets/Prefabs/Box.template.json", ResourceType::ObjectTemplate, R"({"name": "Box", "note": )" + deep + "}"},
      {"Assets/Scenes/Main.scene.json", ResourceType::Scene, R"({"name": "Main", "note": )" + deep + "}"},
      {"Assets/Res/UI/Glint.mat.json", ResourceType::Material, R"({"shader": "Unlit", "note": )" + deep + "}"},
      {"Assets/Res/UI/Icons.spriteatlas", ResourceType::SpriteAtlas, R"({"texture": "Icons.png", "note": )" + deep + "}"},
      {"aa/settings.json", ResourceType::RuntimeSettings, R"({"contentVersion": "1", "note": )" + deep + "}"},
      {"aa/catalog.json", ResourceType::ContentCatalog, R"({"entries": [], "note": )" + deep + "}"},
  };
  // Answers any path with a 2 by 2 PNG, so the atlas case can get its Icons.png without a file on
  // disk.
  engine::SiblingReader siblings = [](const std::string&, std::string*) -> std::optional<std::vector<std::uint8_t>> {
    return PngBytes(2, 2);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto deep_result = engine::DecodeAsset(c.name, c.type, Bytes(OpenJsonArrays()), siblings);
    EXPECT_EQ(deep_result.code(), engine::StatusCode::invalid_data);
    EXPECT_NE(deep_result.message().find("nesting deeper than 512 levels"), std::string::npos) << deep_result.message();
    const auto readable = engine::DecodeAsset(c.name, c.type, Bytes(c.readable), siblings);
    EXPECT_TRUE(readable) << readable.message();
  }
}

}  // namespace
}  // namespace contenttest
