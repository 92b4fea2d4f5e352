// The engine's white texture: 4 × 4 opaque white pixels, what a graphic or mask without a texture
// of its own shows (a tint then shows as it is). One object for the whole process: nothing may
// write its pixels.
#pragma once

#include <memory>

namespace engine {

class Texture;

std::shared_ptr<Texture> WhiteTexture();

}  // namespace engine
