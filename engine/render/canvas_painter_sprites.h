// The sprites interface images draw. An Image names its sprite (Image::sprite()); this engine's
// table says which sprite a name stands for, before the atlas sprite the image was delivered
// (Image::atlasSprite()). A name standing for neither draws the image's colour only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/engine_services.h"

namespace engine {

class Sprite;

class InterfaceSprites {
 public:
  static constexpr ServiceStage kServiceStage = ServiceStage::Content;
  // The current engine's table.
  static InterfaceSprites& Current();

  // Images naming `name` draw sprite from now on; nullptr forgets the name.
  void Set(const std::string& name, std::shared_ptr<const Sprite> sprite);
  // nullptr for a name not set.
  std::shared_ptr<const Sprite> Find(const std::string& name) const;

 private:
  std::map<std::string, std::shared_ptr<const Sprite>> sprites_;
};

}  // namespace engine
