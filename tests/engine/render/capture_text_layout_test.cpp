// Text placement in its rectangle: the nine alignments, overflow past the sides, whole lines only,
// and the same fields set by a script.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"
#include "tests/engine/render/capture_reference.h"
#include "tests/engine/render/capture_scene.h"
#include "tests/support/lua_api_fixture.h"

namespace rendertest {
namespace {

using CaptureTextLayout = CaptureScene;

constexpr int kScreenWidth = 192, kScreenHeight = 160;

// A grey box with a text "Ab" at `alignment`, its centre at (x, y) from the screen's centre.
std::string AlignedBox(const char* alignment, int x, int y) {
  return R"({ "name": ")" + std::string(alignment) + R"(", "transform": {"anchoredPosition": [)" +
         std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [56, 36]},
      "components": [ {"type": "Image", "color": [0.3, 0.3, 0.3, 1]},
                      {"type": "Text", "fontSize": 12, "text": "Ab", "alignment": ")" + alignment + R"("} ] })";
}

TEST_F(CaptureTextLayout, NineAlignmentsOverflowAndWholeLines) {
  engine_->screen().SetSize(kScreenWidth, kScreenHeight);
  std::string children;
  const char* rows[3][3] = {{"UpperLeft", "UpperCenter", "UpperRight"},
                            {"MiddleLeft", "MiddleCenter", "MiddleRight"},
                            {"LowerLeft", "LowerCenter", "LowerRight"}};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) children += AlignedBox(rows[row][col], -60 + 60 * col, 56 - 40 * row) + ",";
  }
  // Too long for its box: runs past both sides on one line instead of wrapping.
  children += R"({ "name": "Overflow", "transform": {"anchoredPosition": [-48, -62], "sizeDelta": [40, 24]},
      "components": [ {"type": "Image", "color": [0.3, 0.3, 0.3, 1]},
                      {"type": "Text", "fontSize": 10, "text": "runs past", "horizontalOverflow": "Overflow"} ] },)";
  // Wraps to three lines of which two fit: the third is not drawn and the two sit at the bottom.
  children += R"({ "name": "Truncated", "transform": {"anchoredPosition": [48, -62], "sizeDelta": [48, 28]},
      "components": [ {"type": "Image", "color": [0.3, 0.3, 0.3, 1]},
                      {"type": "Text", "fontSize": 10, "text": "one two three four five six",
                       "alignment": "LowerLeft", "verticalOverflow": "Truncate"} ] })";
  AddInterface((R"({ "name": "Ui", "rect": true, "components": [ {"type": "Canvas"} ], "children": [)" + children +
                "] }")
                   .c_str());
  EXPECT_TRUE(MatchesReference(engine::RenderCamera(*camera_, kScreenWidth, kScreenHeight), "text_alignment"));
}

TEST_F(CaptureTextLayout, ScriptsSetTheSameFieldsAsTemplates) {
  AddInterface(R"({ "name": "Ui", "rect": true, "components": [ {"type": "Canvas"} ], "children": [
    { "name": "Label", "transform": {"sizeDelta": [80, 40]},
      "components": [ {"type": "Text", "fontSize": 10, "text": "a long label here",
                       "alignment": "UpperRight", "horizontalOverflow": "Overflow", "verticalOverflow": "Truncate"} ] } ] })");
  const engine::RgbaImage from_template = Render();
  auto* text = engine::GameObject::Find("Label")->GetComponent<engine::Text>();
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  text->SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
  text->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  ASSERT_NE(from_template.pixels, Render().pixels);

  luaapitest::HostApiLua lua;
  lua.Run(R"(
    local text = engine.GameObject.Find("Label"):GetComponent("Text")
    text.alignment = engine.TextAnchor.UpperRight
    text.horizontalOverflow = engine.HorizontalWrapMode.Overflow
    text.verticalOverflow = engine.VerticalWrapMode.Truncate
  )");
  EXPECT_EQ(from_template.pixels, Render().pixels);
  EXPECT_NE("", lua.ErrorOf("engine.GameObject.Find('Label'):GetComponent('Text').alignment = 9"));
}

}  // namespace
}  // namespace rendertest
