// Tweeners: one property of one object moved to an end value over a duration. Each is made
// playing, with the default ease (kDefaultEase), handed to the current engine's TweenSystem, and
// starts from the property's value when it starts (after its delay, see tween.h).
#pragma once

#include <memory>

#include "engine/math/vector.h"
#include "engine/tween/tween.h"

namespace engine {
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace engine::tween {

// World position.
std::shared_ptr<Tween> Move(Transform& target, Vector3 end, float duration);
// World y alone (x and z follow whatever else moves them).
std::shared_ptr<Tween> MoveY(Transform& target, float end, float duration);
// Local x or local y alone.
std::shared_ptr<Tween> LocalMoveX(Transform& target, float end, float duration);
std::shared_ptr<Tween> LocalMoveY(Transform& target, float end, float duration);
// World rotation to these Euler angles (degrees), turning the shortest way.
std::shared_ptr<Tween> Rotate(Transform& target, Vector3 end_euler_angles, float duration);
// Local scale to (end, end, end).
std::shared_ptr<Tween> Scale(Transform& target, float end, float duration);
// A rectangle's sizeDelta; with snapping every value shown is rounded to whole units.
std::shared_ptr<Tween> SizeDelta(RectTransform& target, Vector2 end, float duration, bool snapping = false);
// A text's colour alpha (the colour's other channels are kept).
std::shared_ptr<Tween> Fade(Text& target, float end_alpha, float duration);

}  // namespace engine::tween
