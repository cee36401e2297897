#include "keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace pax::wayland {

bool IsCloseKey(std::uint32_t keysym, Modifiers mods) {
  return keysym == XKB_KEY_F4 && mods.alt;
}

BoxKey BoxKeyOf(std::uint32_t keysym, Modifiers mods) {
  switch (keysym) {
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
      return BoxKey::Return;
    case XKB_KEY_space:
      return BoxKey::Space;
    // Shift+Tab arrives as ISO_Left_Tab in most layouts, as Tab with Shift held in others.
    case XKB_KEY_Tab:
      return mods.shift ? BoxKey::BackTab : BoxKey::Tab;
    case XKB_KEY_ISO_Left_Tab:
      return BoxKey::BackTab;
    case XKB_KEY_Left:
      return BoxKey::Left;
    case XKB_KEY_Right:
      return BoxKey::Right;
    case XKB_KEY_Up:
      return BoxKey::Up;
    case XKB_KEY_Down:
      return BoxKey::Down;
    // The letters by key, as SDL names them on X11: with Shift or Caps Lock too.
    case XKB_KEY_y:
    case XKB_KEY_Y:
      return BoxKey::Y;
    case XKB_KEY_n:
    case XKB_KEY_N:
      return BoxKey::N;
    case XKB_KEY_Escape:
      return BoxKey::Escape;
    default:
      return BoxKey::Other;
  }
}

}  // namespace pax::wayland
