// Late-bound sprite atlases: a sprite that names an atlas the engine does not have asks for it here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/sprite_atlas.h"

namespace engine {

// Process-wide, main thread only. Whoever owns atlas loading subscribes once; a request goes to every
// subscriber in subscription order, each of which may call `deliver` (now or later) with the atlas.
class SpriteAtlasRequests {
 public:
  using Deliver = std::function<void(std::shared_ptr<SpriteAtlas>)>;
  using Handler = std::function<void(const std::string& atlasName, const Deliver& deliver)>;

  // Returns an id for Unsubscribe.
  static int Subscribe(Handler handler);
  static void Unsubscribe(int id);
  // Asks the subscribers for the atlas; false when nobody is subscribed (deliver is then never called).
  static bool Request(const std::string& atlasName, const Deliver& deliver);
};

}  // namespace engine
