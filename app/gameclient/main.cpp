// gameclient: runs a packaged client headless, and the developer commands around it.
#include "app/gameclient/commands.h"

int main(int argc, char** argv) { return gameclient::Main(argc, argv); }
