// ColorEraser: stamps along strokes, completion at the configured share, masks set from outside,
// scratching again after Reset, and the script surface.
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/material.h"
#include "engine/content/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "presentation/color_eraser.h"
#include "presentation/scratch_mask.h"
#include "tests/presentation/scratch_card_scene.h"
#include "tests/support/lua_api_fixture.h"

namespace scratchtest {
namespace {

using Common::Utils::ColorEraser;
using Common::Utils::CountErased;
using engine::Vector2;

// A width × height mask whose first `erased` pixels (row by row from the bottom) are erased.
std::shared_ptr<engine::Texture> MaskWithErased(int width, int height, int erased) {
  auto mask = std::make_shared<engine::Texture>(width, height, engine::TextureFormat::ARGB32);
  // Alpha 0 means erased, 255 still covered. With width 50 and 425 erased pixels, rows 0 to 7 are
  // clear and row 8 is clear up to x 24.
  for (int i = 0; i < width * height; ++i) mask->SetPixel32(i % width, i / width, {0, 0, 0, std::uint8_t(i < erased ? 0 : 255)});
  return mask;
}

TEST_F(ScratchCardTest, StartCoversAMaskTheSizeOfTheImagesTextureAndHandsItToTheMaterial) {
  ColorEraser* eraser = MakeCard(100, 60, 40);
  const auto& mask = eraser->GetEraseTexture();
  ASSERT_TRUE(mask);
  EXPECT_EQ(100, mask->width());
  EXPECT_EQ(60, mask->height());
  EXPECT_EQ(engine::TextureFormat::ARGB32, mask->format());
  EXPECT_EQ(0, CountErased(*mask));
  EXPECT_EQ(6000, eraser->textureLength());
  // The material holds the same texture object, not a copy, so later stamps reach it without
  // another hand-over.
  EXPECT_EQ(mask, card_->GetComponent<engine::Image>()->material()->GetTextureObject("_RendTex"));
  EXPECT_EQ(card_->transform()->parent()->gameObject(), eraser->canvas()->gameObject());
}

TEST_F(ScratchCardTest, ATapStampsTheBrushSquareCentredUnderThePointer) {
  ColorEraser* eraser = MakeCard(100, 60, 40);
  Tap(OverCard(-10, 5));
  // Local (-10, 5): lower-left corner (-10 + 50 - 20, 5 + 30 - 20) = (20, 15), side 40.
  const auto& mask = *eraser->GetEraseTexture();
  EXPECT_EQ(1600, eraser->eraseLength());
  EXPECT_EQ(1600, CountErased(mask));
  // The square covers x 20 to 59 and y 15 to 54. Two opposite corners are checked, then the
  // neighbouring pixel beyond each of the four sides, so a shift by one pixel would show.
  EXPECT_EQ(0, mask.GetPixel32(20, 15).a);
  EXPECT_EQ(0, mask.GetPixel32(59, 54).a);
  EXPECT_EQ(255, mask.GetPixel32(19, 15).a);
  EXPECT_EQ(255, mask.GetPixel32(60, 54).a);
  EXPECT_EQ(255, mask.GetPixel32(20, 14).a);
  EXPECT_EQ(255, mask.GetPixel32(59, 55).a);
}

TEST_F(ScratchCardTest, BrushSquaresOverTheEdgeTouchOnlyPixelsInside) {
  ColorEraser* eraser = MakeCard(100, 60, 40);
  Tap(OverCard(-60, -40));  // corner at (-30, -30): a 10 × 10 corner of the square is inside
  // Clipped pixels are not counted: the square spans -30 to 9 on both axes, which leaves 10 × 10
  // of its 1600 pixels.
  EXPECT_EQ(100, eraser->eraseLength());
  EXPECT_EQ(100, CountErased(*eraser->GetEraseTexture()));
}

TEST_F(ScratchCardTest, StampsPerMoveFollowTheDistanceAndTheBrush) {
  struct Case {
    float distance;
    int stamps;
  };
  // 100 px with brush 40: 6 segments, 7 curve points; 0.5 px or less: the new point only.
  const Case cases[] = {{100, 7}, {10, 2}, {0.5f, 1}, {0.2f, 1}};
  ColorEraser* eraser = MakeCard(100, 60, 40);
  for (const Case& c : cases) {
    // Sets the stroke's starting point. It may stamp as well, so the version is read after it.
    eraser->MoveTo(OverCard(0, 0));
    const std::uint64_t before = eraser->GetEraseTexture()->version();
    eraser->MoveTo(OverCard(c.distance, 0));
    // The texture's version rises once per stamp, even where nothing is left to erase, as in the
    // shorter strokes that run over the first one. The erased pixel count could not tell those
    // stamps apart.
    EXPECT_EQ(c.stamps, static_cast<int>(eraser->GetEraseTexture()->version() - before)) << c.distance;
  }
}

TEST(StrokeCurve, RunsFromTheLastPointToTheNewOneBentTowardThePointBefore) {
  // The arguments are the point before, the last point, the new point and the number of segments;
  // 2 segments give 3 points. The point before only bends the curve, which does not pass through
  // it. Halfway, x is ¼·10 = 2.5 and y is ½·10 = 5.
  const std::vector<Vector2> curve = Common::Utils::StrokeCurve({0, 10}, {0, 0}, {10, 0}, 2);
  ASSERT_EQ(3u, curve.size());
  EXPECT_EQ((Vector2{0, 0}), curve[0]);
  EXPECT_EQ((Vector2{2.5f, 5}), curve[1]);  // ¼·m + ½·s + ¼·e
  EXPECT_EQ((Vector2{10, 0}), curve[2]);
}

TEST_F(ScratchCardTest, FinishesInTheStampThatReachesTheShareAndErasesEverything) {
  // 50 × 10 mask, brush 10: each tap erases one 10 × 10 block, a fifth of the card.
  ColorEraser* eraser = MakeCard(50, 10, 10);
  int finished = 0;
  eraser->SetFinishEvent([&finished] { ++finished; });
  // The blocks start at x 0, 10 and 20, so they do not overlap: 300 of 500 pixels, or 60 %, which
  // is still below the share.
  for (float x : {-20.0f, -10.0f, 0.0f}) Tap(OverCard(x, 0));
  EXPECT_FALSE(eraser->isFinish());
  EXPECT_EQ(300, CountErased(*eraser->GetEraseTexture()));
  EXPECT_EQ(0, finished);

  Tap(OverCard(10, 0));  // 80 %
  EXPECT_TRUE(eraser->isFinish());
  EXPECT_EQ(1, finished);
  // Four taps cover 400 pixels; the last 100 are cleared by finishing itself.
  EXPECT_EQ(500, CountErased(*eraser->GetEraseTexture()));

  // Lands on the block that was never tapped. A finished card must not report a second time.
  Tap(OverCard(20, 0));
  EXPECT_EQ(1, finished);
}

// The shares are 85 %, 70 %, 85 % and 50 %. In the last case the 500 erased pixels equal the whole
// 50 × 10 card but are half of the 100 × 10 mask, so measuring against the card's size would
// finish wrongly.
TEST_F(ScratchCardTest, ASetMaskIsCountedAndFinishesAtOnceWhenFarEnough) {
  struct Case {
    int width;
    int erased;
    bool finishes;
  };
  // Shares of the set mask's own pixels: a mask of another size than the card's counts as well.
  const Case cases[] = {{50, 425, true}, {50, 350, false}, {100, 850, true}, {100, 500, false}};
  ColorEraser* eraser = MakeCard(50, 10, 10);
  int finished = 0;
  eraser->SetFinishEvent([&finished] { ++finished; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width * 100 + c.erased);
    // The callback's total runs on over all cases, so each one looks at its own increase.
    const int before = finished;
    auto mask = MaskWithErased(c.width, 10, c.erased);
    eraser->SetEraseTexture(mask);
    EXPECT_EQ(mask, eraser->GetEraseTexture());
    // The state is judged afresh for each mask: the second case goes back to unfinished after the
    // first has finished, and the third finishes again.
    EXPECT_EQ(c.finishes, eraser->isFinish());
    EXPECT_EQ(c.finishes ? 1 : 0, finished - before);
    // The eraser works on the caller's texture itself, so finishing clears the mask that was
    // passed in.
    EXPECT_EQ(c.finishes ? c.width * 10 : c.erased, CountErased(*mask));
    EXPECT_EQ(mask, card_->GetComponent<engine::Image>()->material()->GetTextureObject("_RendTex"));
  }
}

TEST_F(ScratchCardTest, AfterResetTheCardCanBeScratchedAndFinishedAgain) {
  ColorEraser* eraser = MakeCard(50, 10, 10);
  int finished = 0;
  eraser->SetFinishEvent([&finished] { ++finished; });
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    // The first round resets an untouched card, the second a finished one. The callback is set
    // once, before the loop, and has to survive both.
    eraser->Reset();
    EXPECT_FALSE(eraser->isFinish());
    EXPECT_EQ(0, eraser->eraseLength());
    EXPECT_EQ(500, eraser->textureLength());
    EXPECT_EQ(0, CountErased(*eraser->GetEraseTexture()));
    for (float x : {-20.0f, -10.0f, 0.0f, 10.0f}) Tap(OverCard(x, 0));
    EXPECT_TRUE(eraser->isFinish());
    EXPECT_EQ(round, finished);
  }
}

TEST_F(ScratchCardTest, WhileNotInteractableTapsEraseNothing) {
  ColorEraser* eraser = MakeCard(50, 10, 10);
  eraser->SetInteractable(false);
  Tap(OverCard(0, 0));
  EXPECT_EQ(0, eraser->eraseLength());
  eraser->SetInteractable(true);
  Tap(OverCard(0, 0));
  EXPECT_EQ(100, eraser->eraseLength());
}

TEST_F(ScratchCardTest, ScriptsScratchAndHearTheFinish) {
  MakeCard(50, 10, 40);
  luaapitest::HostApiLua lua;
  lua.Run(R"(
    eraser = engine.GameObject.Find("Card"):GetComponent("ColorEraser")
    eraser.brushScale = 10
    eraser.finishPercent = 0.4
    finished = 0
    eraser:SetFinishEvent(function() finished = finished + 1 end)
  )");
  Tap(OverCard(-20, 0));
  EXPECT_EQ("0 100.0 false", lua.Str("finished .. ' ' .. eraser.eraseLength .. ' ' .. tostring(eraser.isFinish)"));
  // Brings the total to 200 of 500 pixels, exactly the 0.4 set above: reaching the share is
  // enough, it need not be exceeded.
  Tap(OverCard(0, 0));
  EXPECT_EQ("1 true 500.0", lua.Str("finished .. ' ' .. tostring(eraser.isFinish) .. ' ' .. eraser.textureLength"));
  lua.Run("eraser:Reset()");
  // Reset restores the cover, so the alpha of pixel (0, 0), which had been erased, is 1 again.
  EXPECT_EQ("false 0.0 1.0", lua.Str("tostring(eraser.isFinish) .. ' ' .. eraser.eraseLength .. ' ' .. "
                                   "eraser:GetEraseTexture():GetPixel(0, 0).a"));
}

}  // namespace
}  // namespace scratchtest
