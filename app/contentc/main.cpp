// contentc: packs a content source tree into a package and a server folder.
#include "app/contentc/contentc.h"

int main(int argc, char** argv) { return contentc::Main(argc, argv); }
