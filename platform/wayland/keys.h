#pragma once

// What the Wayland platform makes of a key press, from the key's symbol in the keyboard's
// layout (xkbcommon's keysyms) and the modifiers held.

#include <cstdint>

#include "platform/window_model/yes_no_box.h"

namespace pax::wayland {

struct Modifiers {
  bool shift = false;
  bool alt = false;
};

// Alt+F4: the close request of the window that has the keyboard, as window managers make it.
bool IsCloseKey(std::uint32_t keysym, Modifiers mods);

// The game-over box's key for a press.
BoxKey BoxKeyOf(std::uint32_t keysym, Modifiers mods);

}  // namespace pax::wayland
