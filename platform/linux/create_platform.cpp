// The Linux program's platform, chosen by the session it starts in: the X server where DISPLAY
// names one (Xwayland included, as a desktop that offers both expects), the Wayland compositor
// where only WAYLAND_DISPLAY is set. With neither, the SDL platform says that there is no display.

#include <cstdlib>

#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/wayland/wayland_platform.h"

namespace pax {

namespace {

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

}  // namespace

std::unique_ptr<Platform> CreatePlatform() {
  if (!IsSet("DISPLAY") && IsSet("WAYLAND_DISPLAY")) return CreateWaylandPlatform();
  return CreateSdlPlatform();
}

}  // namespace pax
