// The Ogg Vorbis decoder from Debian's libstb-dev, compiled once here in its own
// translation unit: its implementation defines short macros (L, C, R) that must not leak.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop
