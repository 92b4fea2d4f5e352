// AnimationUtil: scripts play an object's clips by name, start them at a named key frame and hear
// when a clip ends. Static operations over engine::Animation and AnimaitonKeyFrameEvents.
//
// A key frame is an "AddKeyFrameName" event of the clip whose parameter is its name. A clip-end
// callback is registered under <clip>_anim_end_callback when the clip plays forward (speed > 0),
// else <clip>_anim_start_callback, and fires through an "Event2Lua" event of that key: Play adds one
// at the clip's end (or start) when the clip has none, to the shared clip, so it stays for every
// later play and for every object playing the clip.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "base/singleton.h"

namespace engine {
class Animation;
class AnimationState;
class GameObject;
}  // namespace engine

namespace Common::Utils {

class AnimationUtil : public Common::Template::Singleton<AnimationUtil> {
 public:
  static constexpr const char* kTypeName = "Common.Utils.AnimationUtil";
  using Callback = std::function<void()>;

  // Starts clip `name` at the key frame (0 when none matches) at `speed`, stopping the other clips
  // of its layer; cb, when given, runs one frame after the clip reaches its end (or start, speed <= 0).
  // A missing clip logs "Animation <name> not exist!" and plays nothing.
  static void Play(engine::Animation* anim, const std::string& name, Callback cb, float speed,
                   const std::string& keyFrameName);
  static void GotoAndPlay(engine::Animation* anim, const std::string& name, const std::string& keyFrameName,
                          Callback cb);
  // Jumps to the key frame and holds there (speed 0).
  static void GotoAndStop(engine::Animation* anim, const std::string& name, const std::string& keyFrameName,
                          Callback cb);
  // Registers cb under key on anim's object; any of them missing logs an error.
  static void AddKeyFrameEvent(engine::Animation* anim, const std::string& key, Callback cb);
  // Registers cb under key on obj (a missing cb removes the key); a missing key or obj logs an error.
  static void AddKeyFrameEventOnObj(engine::GameObject* obj, const std::string& key, Callback cb);
  // Poses the object at the clip's first frame and leaves the clip not playing.
  static void Reset(engine::Animation* anim, const std::string& name);
  // (true, the first clip state's name), or (false, "") with none.
  static std::tuple<bool, std::string> GetFirstClipName(engine::Animation* anim);
  static std::shared_ptr<engine::AnimationState> GetAnimationState(engine::Animation* anim, const std::string& name);
};

}  // namespace Common::Utils
