// The font rasteriser's code for the browser build; the desktop links Debian's compiled libstb.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
