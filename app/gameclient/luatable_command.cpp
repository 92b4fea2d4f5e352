// gameclient luatable: parses and writes Lua-table text files.
#include "app/gameclient/commands.h"

namespace gameclient {

void AddLuaTableCommand(CLI::App& app, int* exit_code) {
  (void)app;
  (void)exit_code;
}

}  // namespace gameclient
