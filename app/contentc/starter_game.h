// The minimum game `contentc init` writes: every file a game needs to be built, served and run,
// nothing more (docs/getting-started.md walks through them).
#pragma once

#include <string>
#include <vector>

namespace contentc {

struct StarterFile {
  std::string path;  // relative to the game's folder, "/"-separated
  std::string text;
};

const std::vector<StarterFile>& StarterGame();

}  // namespace contentc
