// Built-in layers: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
#include "engine/core/layers.h"

namespace engine {

namespace {
// Slots 3, 6 and 7 have no built-in name but are reserved all the same: SetUserLayer refuses them.
constexpr int kFirstUserLayer = 8;
}

Layers::Layers() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

int Layers::NameToLayer(const std::string& name) const {
  // Unnamed slots hold empty text, so without this check an empty name would match slot 3.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i) {
    // When two layers share a name, the lowest number wins.
    if (names_[i] == name) return i;
  }
  return -1;
}

std::string Layers::LayerToName(int layer) const {
  return layer >= 0 && layer < kCount ? names_[layer] : std::string();
}

bool Layers::SetUserLayer(int layer, const std::string& name) {
  if (layer < kFirstUserLayer || layer >= kCount) return false;
  names_[layer] = name;
  return true;
}

}  // namespace engine
