// Outline holds only data; the front end draws it.
#include "engine/render/Outline.h"
