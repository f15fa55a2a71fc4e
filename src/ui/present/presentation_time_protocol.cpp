// The presentation-time protocol's interfaces, as wayland-scanner writes them for the build. Compiled as
// C++ after the client header, whose declarations give them their external linkage.
#include <presentation-time-client-protocol.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wattributes"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
extern "C" {
#include <presentation-time-protocol.c>
}
#pragma GCC diagnostic pop
