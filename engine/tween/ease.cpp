// The easing curves (the usual closed forms) and their names.
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Computes easing curves and translates between curves and their content names. EaseCurveValue
// settles the end points first and then picks a closed form, with helpers for the power and bounce
// families. The name lookups in both directions share one table and touch no other state.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;          // overshoot of the back curves (about 10 %)
constexpr float kBackInOut = kBack * 1.525f;

float OutBounce(float t) {
  // n is d squared, so each arc meets the next at exactly 1. At t = 1/d the first gives n / d² =
  // 1, and the second gives 0.25 + 0.75 = 1. Changing one constant alone would make the curve
  // jump.
  constexpr float n = 7.5625f, d = 2.75f;
  // Four falling arcs, each a parabola about its own centre u.
  auto arc = [&](float u, float top) { return n * (t - u) * (t - u) + top; };
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return arc(1.5f / d, 0.75f);
  if (t < 2.5f / d) return arc(2.25f / d, 0.9375f);
  return arc(2.625f / d, 0.984375f);
}

// The in / out / in-out forms of a power curve t^n.
float InPow(float t, int n) { return std::pow(t, static_cast<float>(n)); }
// The in form turned around: progress is counted back from the end and the result taken from 1.
float OutPow(float t, int n) { return 1 - std::pow(1 - t, static_cast<float>(n)); }
float InOutPow(float t, int n) {
  // The factor 2^(n-1) makes both halves meet at 0.5. For n = 2, t = 0.25 gives 2 * 0.0625 =
  // 0.125, and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
  return t < 0.5f ? std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                  : 1 - std::pow(-2 * t + 2, static_cast<float>(n)) / 2;
}

struct NamedEase {
  Ease ease;
  const char* name;
};
// Every curve needs a row: without one, EaseName would answer "Linear" for it and EaseFromName
// could not find it.
constexpr NamedEase kNames[] = {
    {Ease::Linear, "Linear"},         {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},         {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},   {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},       {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"}, {Ease::InQuint, "InQuint"},       {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},         {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},   {Ease::InCirc, "InCirc"},         {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},   {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},   {Ease::InElastic, "InElastic"},   {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"}, {Ease::InBounce, "InBounce"}, {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Folds only ASCII letters, so the result does not depend on the locale.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

float EaseCurveValue(Ease ease, float t) {
  // The end points are exact for every curve, whatever rounding the closed forms have there.
  if (t <= 0) return 0;
  // Without these checks InExpo would start at 2^-10, about 0.001, instead of 0. They also keep t
  // inside the range where the square roots of the circular curves are real.
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    // The same function EaseValue uses in place, so both routes give the same number: t = 0.5
    // gives 0.75.
    case Ease::OutQuad: return OutQuadWithin(t);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      // Both branches reach 0.5 at the middle: 2^0 / 2 on the left and (2 - 2^0) / 2 on the right.
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    // Dips below 0 before rising: t = 0.5 gives about 0.338 - 0.425 = -0.088. Callers must not
    // assume a result within 0..1.
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      // u runs from -1 to 0, which mirrors InBack: t = 0.5 gives about 1.088, past the target
      // before settling back.
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      return t < 0.5f ? (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::InElastic:
      // The power of two sets the size of the swing, growing towards the end, and the sine makes
      // it oscillate. OutElastic uses a falling power, so its swings die away around 1.
      return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      // One sine serves both halves; only the growing or shrinking factor and the offset differ.
      const float s = std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * s) / 2 : std::pow(2.0f, -20 * t + 10) * s / 2 + 1;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    // Each half squeezes a whole bounce into half the time and half the height. At t = 0.25,
    // OutBounce(0.5) is 0.765625, so the result is about 0.117.
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value that is not one of the enumerators, which then behaves as Linear.
  return t;
}

const char* EaseName(Ease ease) {
  for (const NamedEase& n : kNames) {
    if (n.ease == ease) return n.name;
  }
  return "Linear";
}

// Gives nullopt for an unknown name, so the caller can keep its own default and warn. "outquad"
// finds OutQuad.
std::optional<Ease> EaseFromName(std::string_view name) {
  for (const NamedEase& n : kNames) {
    if (SameIgnoringCase(n.name, name)) return n.ease;
  }
  return std::nullopt;
}

}  // namespace engine
