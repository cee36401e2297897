/*
 * Runs a fresh ClickCounter through each table of presses and checks the count it returns for
 * every press. The cases pin the rules by example: each gap is measured from the previous press of
 * the same button, 499 ms still counts and 500 ms starts over, and a move of 2 pixels on an axis
 * counts while 3 does not.
 */
#include "platform/wayland/click_counter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pax::wayland {
namespace {

using Button = InputEvent::Button;

struct Press {
  Button button;
  std::uint32_t timeMs;
  int x;
  int y;
  int clicks;  // what the counter must answer
};

struct Case {
  const char* name;
  std::vector<Press> presses;
};

class ClickCounterTest : public testing::TestWithParam<Case> {};

TEST_P(ClickCounterTest, CountsPressesAsSdlDoes) {
  ClickCounter counter;
  for (std::size_t i = 0; i < GetParam().presses.size(); ++i) {
    const Press& p = GetParam().presses[i];
    // The index in the message tells which press of the table failed.
    EXPECT_EQ(counter.press(p.button, p.timeMs, p.x, p.y), p.clicks) << "press " << i;
  }
}

constexpr Button L = Button::Left;
constexpr Button R = Button::Right;

// In clock_wraps the second press comes 0x150 = 336 ms after the first in 32-bit unsigned
// arithmetic, so it counts 2; in late_after_wrap the gap is 0x1100 = 4352 ms, so it is 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickCounterTest,
    testing::Values(
        Case{"quick_at_one_place",
             {{L, 1000, 10, 10, 1}, {L, 1200, 10, 10, 2}, {L, 1300, 10, 10, 3}}},
        Case{"time_limit_is_exclusive",
             {{L, 1000, 10, 10, 1}, {L, 1499, 10, 10, 2}, {L, 1999, 10, 10, 1}}},
        Case{"radius_two_counts_three_does_not",
             {{L, 0, 10, 10, 1}, {L, 100, 12, 8, 2}, {L, 200, 15, 8, 1}, {L, 300, 15, 11, 1}}},
        Case{"each_press_measured_from_the_last",
             {{L, 0, 10, 10, 1}, {L, 400, 12, 10, 2}, {L, 800, 14, 10, 3}}},
        Case{"buttons_count_apart",
             {{L, 0, 5, 5, 1}, {R, 100, 5, 5, 1}, {L, 200, 5, 5, 2}, {R, 250, 5, 5, 2}}},
        Case{"clock_wraps", {{L, 0xFFFFFF00u, 3, 3, 1}, {L, 0x00000050u, 3, 3, 2}}},
        Case{"late_after_wrap", {{L, 0xFFFFFF00u, 3, 3, 1}, {L, 0x00001000u, 3, 3, 1}}},
        Case{"first_press_at_time_zero_is_one", {{L, 0, 0, 0, 1}}}),
    [](const testing::TestParamInfo<Case>& param) { return param.param.name; });

}  // namespace
}  // namespace pax::wayland
