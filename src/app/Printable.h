// Echoing outside text (arguments, paths, file contents) to a terminal: the engine's one escaper.
#pragma once

#include "engine/util/Printable.h"

namespace suds::app {

using suds::Printable;
using suds::Quote;

}  // namespace suds::app
