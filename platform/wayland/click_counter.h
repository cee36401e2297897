#pragma once

// Click counting for the Wayland platform, whose compositor reports presses but not double
// clicks. The input model expects SDL's count of quick presses in a row, so the count follows
// the rule SDL is configured with on X11: a press within DOUBLE_CLICK_MS of the previous press of
// the same button and no more than DOUBLE_CLICK_RADIUS pixels from it on either axis counts one
// more than that press; any other press counts 1.

#include <array>
#include <cstdint>

#include "platform/window_model/input_model.h"

namespace pax::wayland {

inline constexpr std::uint32_t DOUBLE_CLICK_MS = 500;
inline constexpr int DOUBLE_CLICK_RADIUS = 2;

class ClickCounter {
 public:
  // Called for every press, in order; `timeMs` is the compositor's millisecond clock, which
  // wraps around. Answers the press's count, from 1.
  int press(InputEvent::Button button, std::uint32_t timeMs, int x, int y);

 private:
  struct Last {
    int count = 0;
    std::uint32_t timeMs = 0;
    int x = 0;
    int y = 0;
  };
  std::array<Last, 4> last_{};
};

}  // namespace pax::wayland
