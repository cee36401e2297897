#pragma once

#include <memory>

#include "platform/platform.h"

namespace pax {

// The Linux platform on a Wayland compositor, talking the Wayland protocol itself: one
// xdg-shell window whose pictures are shared-memory buffers, the pointer and the keys of the
// first seat, and the game-over box as a second window. platform/linux chooses it where the
// session offers only Wayland.
std::unique_ptr<Platform> CreateWaylandPlatform();

}  // namespace pax
