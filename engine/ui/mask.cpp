// A mask's shape comes from its graphic.
#include "engine/ui/mask.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace engine {

bool Mask::Clips() const {
  if (!Clipper::Clips()) return false;
  for (Graphic* graphic : gameObject()->GetComponents<Graphic>()) {
    if (graphic->enabled()) return true;
  }
  return false;
}

}  // namespace engine
