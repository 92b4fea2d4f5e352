// gameclient: runs a packaged client headless, and the developer commands around it.
#include "app/gameclient/commands.h"
#include "engine/core/time_zone.h"

int main(int argc, char** argv) {
  engine::FixTimeZone();  // first, before any thread: see time_zone.h
  return gameclient::Main(argc, argv);
}
