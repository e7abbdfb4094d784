// The game's command line and run loop (window or headless).
#pragma once

namespace suds::app {

int Main(int argc, char** argv);

}  // namespace suds::app
