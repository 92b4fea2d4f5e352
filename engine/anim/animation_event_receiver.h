// AnimationEventReceiver: a component implementing it gets the events of the clips playing on its
// object (engine/anim/animation.h delivers them as time passes each one).
#pragma once

#include "engine/anim/animation_clip.h"

namespace engine {

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  // True when this receiver handles event.functionName.
  virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace engine
