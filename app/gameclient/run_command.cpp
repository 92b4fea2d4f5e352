// gameclient run: boots a package's first scene and steps frames.
#include "app/gameclient/commands.h"

namespace gameclient {

void AddRunCommand(CLI::App& app, int* exit_code) {
  (void)app;
  (void)exit_code;
}

}  // namespace gameclient
