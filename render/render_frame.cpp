#include "render_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "game/rules/decimal.h"
#include "platform/canvas.h"
#include "tile_images.h"

namespace pax {

namespace {

constexpr Rgb BACKGROUND = RgbHex(0x222222);
constexpr Rgb SEPARATOR = RgbHex(0x999999);
constexpr Rgb RULE = RgbHex(0x444444);
constexpr Rgb BAR_FRAME = RgbHex(0x7BA800);
constexpr Rgb BAR_FILL = RgbHex(0xBBFF00);
constexpr Rgb BAR_CORNER = RgbHex(0x1C2600);
constexpr Rgb STATUS_TEXT = RgbHex(0xBBFF00);
constexpr Rgb LABEL_TEXT = RgbHex(0x000000);

constexpr double LABEL_MIN_TIME = 18.0;
constexpr std::string_view TIME_LABEL = "Time left";

// The fill's width in pixels: BAR_MIN_FILL for no time left, BAR_MAX_FILL for 99.9. Halfway
// values go to the even neighbour, the default rounding mode.
int BarWidth(double timeLeft) {
  return static_cast<int>(
      std::nearbyint(timeLeft * (BAR_MAX_FILL - BAR_MIN_FILL) / 100.0 + BAR_MIN_FILL));
}

void DrawTimeBar(Canvas& canvas, int f) {
  canvas.fillRect(BAR_LEFT, BAR_TOP, f + 2, BAR_HEIGHT, BAR_FRAME);
  canvas.fillRect(BAR_LEFT + 1, BAR_TOP + 1, f, BAR_HEIGHT - 2, BAR_FILL);
  const int right = BAR_LEFT + 1 + f;
  const int bottom = BAR_TOP + BAR_HEIGHT - 1;
  canvas.setPixel(BAR_LEFT, BAR_TOP, BAR_CORNER);
  canvas.setPixel(BAR_LEFT, bottom, BAR_CORNER);
  canvas.setPixel(right, BAR_TOP, BAR_CORNER);
  canvas.setPixel(right, bottom, BAR_CORNER);
}

// Appending (rather than "x" + string) also keeps GCC 12's false -Wrestrict alarm away.
std::string WithNumber(std::string_view label, std::int32_t value) {
  std::string text(label);
  text += Decimal(value);
  return text;
}

// The grid and its border in the background colour, each cell's tile over it, or the background
// where a cell shows none. The picture is written row by row across the board, each tile's row
// beside its grid pixel, so that every byte of the board is written once and in order. Painting
// the background first and the tiles over it wrote most of the board twice (bench/run).
void DrawBoard(Canvas& canvas, Image& image, const Board& board,
               const std::array<Image, TILE_KINDS>& tiles) {
  const auto fits = [](const Image& tile) {
    return tile.empty() || (tile.width() == TILE_SIZE && tile.height() == TILE_SIZE);
  };
  if (image.width() < BOARD_PIXELS || image.height() < BOARD_PIXELS ||
      !std::all_of(tiles.begin(), tiles.end(), fits)) {
    // Only for pictures or tiles of other sizes, which the game never makes: paint and cover.
    canvas.fillRect(0, 0, BOARD_PIXELS, BOARD_PIXELS, BACKGROUND);
    for (int x = 0; x < BOARD_SIZE; ++x) {
      for (int y = 0; y < BOARD_SIZE; ++y) {
        const std::int32_t cell = board.at(x, y);
        if (cell >= 0 && cell < TILE_KINDS)
          canvas.copyImage(tiles[static_cast<std::size_t>(cell)], TileOrigin(x), TileOrigin(y));
      }
    }
    return;
  }
  std::array<std::uint8_t, 3 * CELL_PITCH> background;
  for (std::size_t i = 0; i < background.size(); i += 3) {
    background[i] = BACKGROUND.b;
    background[i + 1] = BACKGROUND.g;
    background[i + 2] = BACKGROUND.r;
  }
  constexpr auto TILE_ROW_BYTES = static_cast<std::size_t>(3 * TILE_SIZE);
  for (int cy = 0; cy < BOARD_SIZE; ++cy) {
    canvas.fillRect(0, cy * CELL_PITCH, BOARD_PIXELS, 1, BACKGROUND);
    std::array<const Image*, BOARD_SIZE> shown{};
    for (int cx = 0; cx < BOARD_SIZE; ++cx) {
      const std::int32_t cell = board.at(cx, cy);
      if (cell >= 0 && cell < TILE_KINDS && !tiles[static_cast<std::size_t>(cell)].empty())
        shown[static_cast<std::size_t>(cx)] = &tiles[static_cast<std::size_t>(cell)];
    }
    for (int j = 0; j < TILE_SIZE; ++j) {
      std::uint8_t* p = image.row(TileOrigin(cy) + j);
      for (const Image* tile : shown) {
        std::memcpy(p, background.data(), 3);
        std::memcpy(p + 3, tile ? tile->row(j) : background.data() + 3, TILE_ROW_BYTES);
        p += 3 * CELL_PITCH;
      }
      std::memcpy(p, background.data(), 3);
    }
  }
  canvas.fillRect(0, BOARD_PIXELS - 1, BOARD_PIXELS, 1, BACKGROUND);
}

}  // namespace

// The status strip first, then the board: the two share no pixel, and nothing of the strip
// reaches above its separator.
void RenderFrame(GameState& state, RenderResources& resources, TextEngine& text) {
  Canvas canvas(resources.frameImage, text);
  canvas.fillRect(0, SEPARATOR_TOP, FRAME_WIDTH, SEPARATOR_HEIGHT, SEPARATOR);
  // The end point lies one past the image's last column and is clipped.
  canvas.drawLine(0, RULE_ROW, FRAME_WIDTH, RULE_ROW, RULE);
  canvas.fillRect(0, RULE_ROW + 1, FRAME_WIDTH, FRAME_HEIGHT - RULE_ROW - 1, BACKGROUND);

  const int f = BarWidth(state.timeLeft);
  DrawTimeBar(canvas, f);

  // Every text is measured and rasterised afresh each frame: the picture is a function of the
  // state alone, with nothing kept from one frame to the next.
  canvas.selectTransparentText();
  canvas.selectFont(resources.statusFont);
  if (state.timeLeft > LABEL_MIN_TIME) {
    const int w = canvas.measureText(TIME_LABEL);
    // Centred on the fill, whose middle column is BAR_LEFT + 1 + f / 2.
    canvas.drawText(f / 2 - w / 2 + BAR_LEFT + 1, TEXT_TOP, TIME_LABEL, LABEL_TEXT);
  }

  // The texts after this point show the values after this frame's step.
  StepDisplay(state);
  canvas.drawText(SCORE_LEFT, TEXT_TOP, WithNumber("Score: ", state.shownScore), STATUS_TEXT);
  canvas.drawText(MULTIPLIER_LEFT, TEXT_TOP,
                  WithNumber("x", MultiplierFactor(state.shownMultiplier)), STATUS_TEXT);

  DrawBoard(canvas, resources.frameImage, state.board, resources.tileImages);
}

}  // namespace pax
