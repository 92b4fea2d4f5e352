// Layer names and numbers: the built-in layers plus user layers named by the game.
#pragma once

#include <array>
#include <string>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  Layers();
  // -1 when no layer has that name.
  int NameToLayer(const std::string& name) const;
  // Empty text for an unnamed or out-of-range layer.
  std::string LayerToName(int layer) const;
  // Names a user layer (8 and above); returns false for a built-in or out-of-range layer.
  bool SetUserLayer(int layer, const std::string& name);

 private:
  std::array<std::string, kCount> names_;
};

}  // namespace engine
