// The game's entry point: reads the command line, sets up the platform services and runs the frames.
#pragma once

#include "app/CommandLine.h"

namespace suds::app {

// Exit codes: 0 a finished run, 1 a failure while running (unreadable or malformed files, no
// screenshot written), 2 a bad command line.
int Main(int argc, char** argv);
// Runs with options already parsed (and checked by ParseCommandLine).
int Run(const Options& options);

}  // namespace suds::app
