// The per-engine table of interface sprites.
#include "engine/render/canvas_painter_sprites.h"

#include "engine/content/texture.h"
#include "engine/core/engine.h"

namespace engine {

InterfaceSprites& InterfaceSprites::Current() { return Engine::Current().services().Get<InterfaceSprites>(); }

// The table shares ownership of the sprite, and setting a name again replaces its earlier one.
void InterfaceSprites::Set(const std::string& name, std::shared_ptr<const Sprite> sprite) {
  if (sprite) {
    sprites_[name] = std::move(sprite);
  } else {
    sprites_.erase(name);
  }
}

std::shared_ptr<const Sprite> InterfaceSprites::Find(const std::string& name) const {
  // Looks up without inserting. The returned pointer keeps the sprite alive even if Set later
  // drops the name.
  auto found = sprites_.find(name);
  return found == sprites_.end() ? nullptr : found->second;
}

}  // namespace engine
