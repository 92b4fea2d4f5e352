// Gradients: blending and fixed keys, clamping, sorting, and the template form.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "engine/core/field_reader.h"
#include "engine/render/gradient.h"

namespace {

using engine::Color;
using engine::Gradient;

// Checks the colours a gradient gives at chosen times, in both modes, with keys set in code and
// keys read from a template. Colours are compared channel by channel within 1e-5, because blending
// leaves small rounding differences.
void ExpectColor(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f);
  EXPECT_NEAR(actual.g, expected.g, 1e-5f);
  EXPECT_NEAR(actual.b, expected.b, 1e-5f);
  EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

struct EvaluateCase {
  float t;
  Color blend, fixed;
};

TEST(GradientTest, EvaluatesBetweenKeysClampedOutsideThem) {
  Gradient gradient;
  // Keys given out of order: they are sorted by time.
  gradient.SetKeys({{Color{0, 0, 1, 1}, 0.75f}, {Color{1, 0, 0, 1}, 0.25f}}, {{1, 0}, {0, 1}});
  // Alpha falls from 1 at time 0 to 0 at time 1, so blending gives 1 - t. Halfway between the
  // colour keys, (0.5 - 0.25) / 0.5 = 0.5 mixes red and blue equally. Fixed mode takes the first
  // key at or after t: at 0.25 that is the red key itself, but already the alpha key at time 1,
  // hence alpha 0.
  const EvaluateCase cases[] = {
      {-1, {1, 0, 0, 1}, {1, 0, 0, 1}},
      {0.25f, {1, 0, 0, 0.75f}, {1, 0, 0, 0}},
      {0.5f, {0.5f, 0, 0.5f, 0.5f}, {0, 0, 1, 0}},
      {0.75f, {0, 0, 1, 0.25f}, {0, 0, 1, 0}},
      {2, {0, 0, 1, 0}, {0, 0, 1, 0}},
  };
  for (const EvaluateCase& c : cases) {
    SCOPED_TRACE(c.t);
    // Changing the mode leaves the keys alone, so one gradient serves both columns.
    gradient.SetMode(engine::GradientMode::Blend);
    ExpectColor(gradient.Evaluate(c.t), c.blend);
    gradient.SetMode(engine::GradientMode::Fixed);
    ExpectColor(gradient.Evaluate(c.t), c.fixed);
  }
}

TEST(GradientTest, EmptyKeysReadAsOpaqueWhite) {
  Gradient gradient;
  gradient.SetKeys({}, {});
  ExpectColor(gradient.Evaluate(0.3f), Color{1, 1, 1, 1});
}

TEST(GradientTest, ReadsTheTemplateForm) {
  rapidjson::Document doc;
  doc.Parse(R"({"colorKeys": [{"color": [0, 1, 0, 1], "time": 0}, {"color": [0, 0, 0, 1], "time": 1}],
                "alphaKeys": [{"alpha": 0.5, "time": 0.5}], "mode": "Fixed"})");
  const Gradient gradient = Gradient::Read(engine::FieldReader(&doc));
  EXPECT_EQ(gradient.mode(), engine::GradientMode::Fixed);
  // In fixed mode, 0.5 lies past the green key and takes the black one at time 1, while the only
  // alpha key applies on both sides of its time.
  ExpectColor(gradient.Evaluate(0.5f), Color{0, 0, 0, 0.5f});
  ExpectColor(gradient.Evaluate(0), Color{0, 1, 0, 0.5f});
}

}  // namespace
