#include "click_counter.h"

#include <cstdlib>

namespace pax::wayland {

int ClickCounter::press(InputEvent::Button button, std::uint32_t timeMs, int x, int y) {
  Last& last = last_[static_cast<std::size_t>(button)];
  // Unsigned, so that a press just after the clock wrapped still measures its distance in time.
  const bool quick = last.count > 0 && timeMs - last.timeMs < DOUBLE_CLICK_MS;
  const bool near =
      std::abs(x - last.x) <= DOUBLE_CLICK_RADIUS && std::abs(y - last.y) <= DOUBLE_CLICK_RADIUS;
  // SDL stops counting at 255; so do we, which nobody reaches by hand.
  last.count = quick && near ? (last.count < 255 ? last.count + 1 : 255) : 1;
  last.timeMs = timeMs;
  last.x = x;
  last.y = y;
  return last.count;
}

}  // namespace pax::wayland
