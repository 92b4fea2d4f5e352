// contentc: packs a content source tree into a package and a server folder.
#include "app/contentc/contentc.h"
#include "engine/core/time_zone.h"

int main(int argc, char** argv) {
  engine::FixTimeZone();  // first, before any thread: see time_zone.h
  return contentc::Main(argc, argv);
}
