// AnimationClip: parsing JSON and its errors, curve evaluation, and posing a hierarchy.
#include <gtest/gtest.h>

#include "engine/anim/animation_clip.h"
#include "engine/content/asset_decoder.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/widgets.h"
#include "tests/engine/anim/animation_fixture.h"

namespace {

using animtest::AnimationTest;
using engine::AnimationClip;
using engine::CurveProperty;

// Shared by the parsing, decoding and sampling tests, whose expected numbers follow from it. The
// events are listed late first to show that parsing sorts them. The first curve has no path and so
// drives the sampled object itself, and its last key, at 1, lies before the clip's length of 2.
constexpr const char* kDoorClip = R"({
  "length": 2, "frameRate": 30, "wrapMode": "Loop",
  "curves": [
    {"property": "localPosition.x", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]},
    {"path": "Arm/Hand", "property": "localScale.y", "keys": [{"time": 0, "value": 1, "mode": "constant"},
                                                           {"time": 1, "value": 3}]},
    {"path": "Arm", "property": "color.a", "keys": [{"time": 0, "value": 1}, {"time": 2, "value": 0}]}
  ],
  "events": [{"time": 1.5, "functionName": "Late", "intParameter": true},
             {"time": 0.5, "functionName": "Early", "stringParameter": "x", "floatParameter": 2.5}]
})";

// Curves keep the order of the text while events are sorted by time, so "Early" at 0.5 comes
// before "Late" at 1.5. The intParameter given as true is read as 1.
TEST(AnimationClipParse, ReadsLengthRateModeCurvesAndEventsInTimeOrder) {
  auto clip = AnimationClip::Parse(kDoorClip, "Door");
  ASSERT_TRUE(clip) << clip.message();
  EXPECT_EQ((*clip)->name(), "Door");
  EXPECT_EQ((*clip)->length(), 2);
  EXPECT_EQ((*clip)->frameRate(), 30);
  EXPECT_EQ((*clip)->wrapMode(), engine::WrapMode::Loop);
  ASSERT_EQ((*clip)->curves().size(), 3u);
  EXPECT_EQ((*clip)->curves()[1].path(), "Arm/Hand");
  ASSERT_EQ((*clip)->events().size(), 2u);
  EXPECT_EQ((*clip)->events()[0].functionName, "Early");
  EXPECT_EQ((*clip)->events()[0].stringParameter, "x");
  EXPECT_EQ((*clip)->events()[0].floatParameter, 2.5f);
  EXPECT_EQ((*clip)->events()[1].intParameter, 1);
}

// The latest key is at 0.75 and the latest event at 1.25, so the length is 1.25. Without a
// "wrapMode" the clip gets Default.
TEST(AnimationClipParse, WithoutALengthLastsToItsLatestKeyOrEvent) {
  auto clip = AnimationClip::Parse(R"({"curves": [{"property": "color.r", "keys": [{"time": 0.75, "value": 1}]}],
                                       "events": [{"time": 1.25, "functionName": "F"}]})", "c");
  ASSERT_TRUE(clip) << clip.message();
  EXPECT_EQ((*clip)->length(), 1.25f);
  EXPECT_EQ((*clip)->wrapMode(), engine::WrapMode::Default);
}

// Each case pairs a text that breaks one rule with a part of the message it must give. Where the
// message names a place, its index counts from 0: curves[0].keys[1] is the second key of the first
// curve. In the last case the event at 2 lies past the length of 1, and the message points at
// events[1], not at the valid event before it.
TEST(AnimationClipParse, RefusesMalformedClipsSayingWhere) {
  struct Case {
    const char* json;
    const char* problem;
  };
  const Case cases[] = {
      {"{", "bad JSON"},
      {"[]", "must be a JSON object"},
      {R"({"length": -1})", "\"length\" must not be negative"},
      {R"({"length": "2"})", "\"length\" must be a number"},
      {R"({"frameRate": 0})", "\"frameRate\" must be more than 0"},
      {R"({"wrapMode": "Forever"})", "\"wrapMode\""},
      {R"({"curves": {}})", "\"curves\" must be a list"},
      {R"({"curves": [{"keys": [{"time": 0, "value": 0}]}]})", "curves[0]: a curve needs a \"property\""},
      {R"({"curves": [{"property": "position.w", "keys": [{"time": 0, "value": 0}]}]})",
       "curves[0]: unknown property \"position.w\""},
      {R"({"curves": [{"property": "color.r", "keys": []}]})", "curves[0]: a curve needs a non-empty \"keys\""},
      {R"({"curves": [{"property": "color.r", "path": 3, "keys": [{"time": 0, "value": 0}]}]})", "\"path\" must be a text"},
      {R"({"curves": [{"property": "color.r", "keys": [{"time": 0, "value": 0}, {"value": 1}]}]})",
       "curves[0].keys[1]: a key needs a \"time\""},
      {R"({"curves": [{"property": "color.r", "keys": [{"time": 0}]}]})", "curves[0].keys[0]: a key needs a \"value\""},
      {R"({"curves": [{"property": "color.r", "keys": [{"time": 0, "value": 0, "mode": "cubic"}]}]})", "\"mode\" must be"},
      {R"({"curves": [{"property": "color.r", "keys": [{"time": 0, "value": 0, "inTangent": "1"}]}]})",
       "\"inTangent\" must be a number"},
      {R"({"events": [{"functionName": "F"}]})", "events[0]: an event needs a \"time\""},
      {R"({"events": [{"time": 0}]})", "events[0]: an event needs a \"functionName\""},
      {R"({"events": [{"time": 0, "functionName": "F", "intParameter": 1.5}]})", "\"intParameter\" must be"},
      {R"({"length": 1, "events": [{"time": 0, "functionName": "F"}, {"time": 2, "functionName": "G"}]})",
       "events[1]: \"time\" is past the clip's \"length\""},
  };
  // Parsing must fail before the code and message are looked at, so the first text that is wrongly
  // accepted ends the test and is printed.
  for (const Case& c : cases) {
    auto clip = AnimationClip::Parse(c.json, "bad");
    ASSERT_FALSE(clip) << c.json;
    EXPECT_EQ(clip.code(), engine::StatusCode::invalid_data);
    EXPECT_NE(clip.message().find(c.problem), std::string::npos) << c.json << " -> " << clip.message();
  }
}

// The name loses both the folders and the whole ".anim.json" ending, so
// "Assets/Anims/Door/Open.anim.json" gives "Open".
TEST(AnimationClipParse, ContentDecodesAnAnimJsonKeyAsAClipNamedAfterItsFile) {
  // The string gives the clip's bytes a size and keeps them alive during the decoding call.
  const std::string text = kDoorClip;
  auto object = engine::DecodeAsset("Assets/Anims/Door/Open.anim.json", engine::ResourceType::Any,
                                    {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, nullptr);
  ASSERT_TRUE(object) << object.message();
  // The cast gives null for any other kind of asset, so it is checked before the clip is used.
  auto clip = std::dynamic_pointer_cast<AnimationClip>(*object);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "Open");
  EXPECT_EQ(clip->resourceType(), engine::ResourceType::AnimationClip);
}

TEST(AnimationCurve, EvaluatesAtAndBetweenKeysByTheEarlierKeysMode) {
  // A key is made of its time, value and mode, then two optional tangents: {} leaves a tangent
  // unset, while 0.0f sets it flat.
  engine::Keyframe a{0, 0, engine::KeyMode::Linear, {}, {}};
  engine::Keyframe b{1, 10, engine::KeyMode::Constant, {}, {}};
  engine::Keyframe c{2, 20, engine::KeyMode::Smooth, 0.0f, 0.0f};
  engine::Keyframe d{3, 40, engine::KeyMode::Linear, 0.0f, 0.0f};
  const engine::AnimationCurve curve("", CurveProperty::LocalPositionX, {d, b, a, c});  // sorted on making
  struct Case {
    float time;
    float value;
  };
  // Between two keys the earlier one's mode decides. From 0 to 1 the linear key gives 2.5 at 0.25;
  // from 1 to 2 the constant key holds 10; from 2 to 3 the smooth key eases from 20 to 40, passing
  // 30 at 2.5. With flat tangents a cubic Hermite curve covers 0.15625 of the rise at a quarter of
  // the way, which gives 23.125 at 2.25, below the 25 of a straight line. Times before the first
  // key or after the last take that key's value.
  const Case cases[] = {
      {-1, 0},   {0, 0},    {0.25f, 2.5f}, {1, 10},  {1.5f, 10},  // linear, then held
      {2, 20},   {2.5f, 30},                                    // smooth with flat tangents: halfway at the middle
      {3, 40},   {9, 40},                                       // held past the end
  };
  for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-4f) << "at " << c.time;
  // Flat tangents ease in: a quarter of the way in time is less than a quarter of the way in value.
  EXPECT_LT(curve.Evaluate(2.25f), 25);
}

// The middle key's slope is taken across its neighbours: (2 - 0) / (2 - 0) = 1. The first key has
// a neighbour on one side only and gets 0, although the values rise from it.
TEST(AnimationCurve, ASmoothKeyWithoutTangentsTakesTheSlopeOfItsNeighbours) {
  engine::Keyframe a{0, 0, engine::KeyMode::Smooth, {}, {}};
  engine::Keyframe b{1, 1, engine::KeyMode::Smooth, {}, {}};
  engine::Keyframe c{2, 2, engine::KeyMode::Smooth, {}, {}};
  const engine::AnimationCurve curve("", CurveProperty::LocalPositionX, {a, b, c});
  EXPECT_EQ(curve.keys()[1].outTangent, 1.0f);
  EXPECT_EQ(curve.keys()[0].outTangent, 0.0f);
}

// Curve paths are followed from the sampled object through its children's names, so "Arm/Hand"
// needs exactly these names and parents.
TEST_F(AnimationTest, SamplingPosesTheObjectAndChildrenByPath) {
  auto clip = AnimationClip::Parse(kDoorClip, "Door");
  ASSERT_TRUE(clip) << clip.message();
  engine::GameObject* door = engine::GameObject::Create("Door");
  engine::GameObject* arm = engine::GameObject::Create("Arm", true);
  engine::GameObject* hand = engine::GameObject::Create("Hand");
  arm->transform()->SetParent(door->transform(), false);
  hand->transform()->SetParent(arm->transform(), false);
  // The clip's "color.a" curve on "Arm" needs a component with a colour to act on.
  auto* image = arm->AddComponent<engine::Image>();
  door->transform()->SetLocalPosition({0, 5, 7});

  (*clip)->SampleAnimation(*door, 0.5f);
  // Half way between the keys at 0 and 1, x goes from 0 to 5. The alpha falls from 1 to 0 over 2
  // s, so a quarter of the way gives 0.75 below.
  EXPECT_EQ(door->transform()->localPosition(), (engine::Vector3{5, 5, 7}));  // y and z left as they were
  EXPECT_EQ(hand->transform()->localScale().y, 1);                            // a constant key holds
  EXPECT_FLOAT_EQ(image->color().a, 0.75f);

  (*clip)->SampleAnimation(*door, 5);  // clamped to the length
  EXPECT_EQ(door->transform()->localPosition().x, 10);
  EXPECT_EQ(hand->transform()->localScale().y, 3);
  // Tells clamping from looping, although the clip's mode is Loop: time 5 clamped to 2 gives alpha
  // 0, while wrapped round the length it would be 1 and give 0.5. The x and scale checks would
  // pass either way, since both curves have reached their last key at 1.
  EXPECT_FLOAT_EQ(image->color().a, 0);
}

}  // namespace
