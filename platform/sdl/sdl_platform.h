#pragma once

#include <memory>

#include "platform/platform.h"

namespace pax {

// The Linux platform on an X server, through SDL2 and Xlib. platform/linux chooses it where the
// session has an X display.
std::unique_ptr<Platform> CreateSdlPlatform();

}  // namespace pax
