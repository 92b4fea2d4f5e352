// contentc: packs a content source tree into a package and a server folder.
#include <malloc.h>

#include "app/contentc/contentc.h"
#include "engine/core/time_zone.h"

int main(int argc, char** argv) {
  engine::FixTimeZone();  // first, before any thread: see time_zone.h
  // Every zip entry's deflate state (some 300 KiB) is made and freed on each packing thread; freed
  // memory kept in the heap spares a page fault per page of the next one.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  return contentc::Main(argc, argv);
}
