// Rendering cases that planted faults passed the rest of the suite with.

#include <gtest/gtest.h>

#include "render/render_frame.h"
#include "tests/support/block_text_engine.h"

namespace pax {
namespace {

// The fill of the time bar is 268 pixels for the whole budget plus 2, and a width that falls
// exactly halfway between two whole pixels goes to the even one: 102.5 gives 102 and 35.5 gives
// 36, where rounding halves up would give 103 and 36.
TEST(RenderFrame, TimeBarWidthsHalfwayGoToTheEvenPixel) {
  struct Case {
    double timeLeft;
    int f;
  } cases[] = {{37.5, 102}, {87.5, 236}, {12.5, 36}, {62.5, 170}};
  constexpr Rgb FILL = RgbHex(0xBBFF00), FRAME = RgbHex(0x7BA800), CORNER = RgbHex(0x1C2600);
  for (const Case& c : cases) {
    GameState state;
    state.board.cells.fill(EMPTY_CELL);
    state.timeLeft = c.timeLeft;
    test::BlockTextEngine text;
    RenderResources resources;
    resources.frameImage = Image(FRAME_WIDTH, FRAME_HEIGHT);
    resources.statusFont = text.createFont(STATUS_FONT_FACE, STATUS_FONT_POINTS);
    RenderFrame(state, resources, text);
    const Image& image = resources.frameImage;
    // The fill's last column, then the frame's right column with its corner; the row under the
    // bar's top edge is clear of the label's ink.
    const int right = BAR_LEFT + 1 + c.f;
    EXPECT_EQ(image.pixel(right - 1, BAR_TOP + 1), FILL) << c.timeLeft;
    EXPECT_EQ(image.pixel(right, BAR_TOP + 1), FRAME) << c.timeLeft;
    EXPECT_EQ(image.pixel(right, BAR_TOP), CORNER) << c.timeLeft;
  }
}

}  // namespace
}  // namespace pax
