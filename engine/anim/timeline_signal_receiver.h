// A component on a director's object implementing this hears the markers of the director's signal
// tracks, once each as the director's time passes them.
#pragma once

#include <string>

namespace engine {

class PlayableDirector;

class TimelineSignalReceiver {
 public:
  virtual ~TimelineSignalReceiver() = default;
  virtual void OnSignal(const std::string& name, PlayableDirector& director) = 0;
};

}  // namespace engine
