// AnimationClip: curves over an object's transform and colour, and events at times, over a length.
// Clips are content assets (keys ending ".anim.json"; the format is in README, "Animation clips") and
// are shared by every Animation that plays them: AddEvent changes the clip for all of them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/content/content_object.h"
#include "engine/core/status.h"

namespace engine {

class GameObject;

// An authored moment of a clip: the receivers on the playing object get it by function name. A bool
// parameter travels as intParameter (non-zero is true).
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  std::string stringParameter;
  int intParameter = 0;
  float floatParameter = 0;
};

// What happens at the clip's ends. Default means "the clip's own mode" on a state, and Once on a clip.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

// "Default", "Once", "Loop", "PingPong", "ClampForever"; false for anything else.
bool WrapModeFromName(std::string_view name, WrapMode* mode);
const char* WrapModeName(WrapMode mode);

// A content object (ResourceType::AnimationClip); its name is the one it was made or loaded with.
class AnimationClip : public ContentObject {
 public:
  static constexpr ResourceType kType = ResourceType::AnimationClip;

  AnimationClip(std::string name, float length, float frame_rate, WrapMode wrap_mode);

  float length() const { return length_; }
  float frameRate() const { return frame_rate_; }
  WrapMode wrapMode() const { return wrap_mode_; }

  const std::vector<AnimationCurve>& curves() const { return curves_; }
  void AddCurve(AnimationCurve curve) { curves_.push_back(std::move(curve)); }

  // Kept ordered by time; events at the same time keep the order they were added.
  const std::vector<AnimationEvent>& events() const { return events_; }
  void AddEvent(AnimationEvent event);

  // Poses `target` (and the children the curves name) at `time` seconds, clamped to [0, length].
  void SampleAnimation(GameObject& target, float time) const;

  // A clip from its JSON text; the failure names what is wrong (the caller adds the file).
  static Result<std::shared_ptr<AnimationClip>> Parse(std::string_view json, std::string name);

  ResourceType resourceType() const override { return kType; }
  // A private copy: events added to it reach no one else.
  std::shared_ptr<ContentObject> Clone() const override { return std::make_shared<AnimationClip>(*this); }

 private:
  float length_;
  float frame_rate_;
  WrapMode wrap_mode_;
  std::vector<AnimationCurve> curves_;
  std::vector<AnimationEvent> events_;
};

}  // namespace engine
