// Entry point of the game.
#include "app/App.h"

// Sanitizer builds: the X11 and D-Bus client libraries that SDL loads keep allocations until exit,
// which the leak checker would otherwise report as ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libX11.so\n";
}

int main(int argc, char** argv) {
    return suds::app::Main(argc, argv);
}
