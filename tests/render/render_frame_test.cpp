/*
 * Checks RenderFrame pixel for pixel, both against a reference drawing built the plain way and
 * with targeted checks of the grid, separator, rule, time bar, status texts and tiles. The Frame
 * fixture sets up state and resources as start-up does. BlockTextEngine gives fixed glyph
 * geometry, so every ink position follows from arithmetic on ADVANCE, INK_TOP, INK_BOTTOM and
 * INK_WIDTH; ShadedTextEngine varies coverage so that blending is compared too. RenderFrame writes
 * into resources.frameImage, and the tests read that image back, in one test across many calls in
 * a row. Further tests check that LoadTileImages decodes the embedded bitmaps and that those bytes
 * equal the asset files.
 */
#include "render/render_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bmp.h"
#include "platform/canvas.h"
#include "render/tile_images.h"
#include "tests/support/block_text_engine.h"
#include "tests/support/scripted_game.h"

namespace pax {
namespace {

using test::BlockTextEngine;

// Colour of empty cells and of the grid lines between them; the grid test expects it on every
// multiple of 42.
constexpr Rgb BACKGROUND = RgbHex(0x222222);

// A game state with a full board of every kind and resources as start-up makes them.
struct Frame {
  Frame() {
    // (i * 7 / 3) % 4 spreads kinds 0 to 3 over the board: i = 0, 1, 2, 3 give 0, 2, 0, 3.
    for (int i = 0; i < 100; ++i) state.board.cells[static_cast<std::size_t>(i)] = (i * 7 / 3) % 4;
    ScriptedPlatform platform;
    // Tiles are decoded once here, so each render draws from already loaded images.
    LoadTileImages(platform, resources.tileImages);
    resources.frameImage = Image(FRAME_WIDTH, FRAME_HEIGHT);
    resources.statusFont = text.createFont(STATUS_FONT_FACE, STATUS_FONT_POINTS);
  }
  // The returned reference is the fixture's own frame image, so it is valid while the Frame lives
  // and the next render overwrites it.
  const Image& render() {
    RenderFrame(state, resources, text);
    return resources.frameImage;
  }
  GameState state;
  RenderResources resources;
  BlockTextEngine text;
};

// Glyph boxes with every shade of coverage from 0 to 255, different for every character and font,
// so that partial blending is compared and a mask kept for another text or font would show.
class ShadedTextEngine : public BlockTextEngine {
 public:
  // BlockTextEngine sets the mask's size, then every coverage byte is replaced. x / ADVANCE is the
  // index of the character that owns column x, and the font term makes a mask kept from the
  // start-up font differ from one made for font 2.
  void rasterizeText(FontHandle font, std::string_view text, TextMask& mask) override {
    BlockTextEngine::rasterizeText(font, text, mask);
    for (int y = 0; y < mask.height; ++y) {
      for (int x = 0; x < mask.width; ++x) {
        const int character =
            static_cast<unsigned char>(text[static_cast<std::size_t>(x / ADVANCE)]);
        mask.coverage[static_cast<std::size_t>(y * mask.width + x)] =
            static_cast<std::uint8_t>((x * 37 + y * 59 + character * 11 + font * 101) % 256);
      }
    }
  }
};

// The picture drawn the plain way, every pixel in painting order: background, separator, rule,
// the time bar, the texts, the tiles. `shown` is the state after the frame's display step.
Image ReferenceFrame(const GameState& shown, const RenderResources& resources, TextEngine& text) {
  Image image(FRAME_WIDTH, FRAME_HEIGHT);
  // Bounds are inclusive and clipped to the frame, so fill(x, y, x, y, c) sets one pixel and boxes
  // reaching past an edge are cut.
  const auto fill = [&](int left, int top, int right, int bottom, Rgb colour) {
    for (int y = std::max(top, 0); y <= std::min(bottom, FRAME_HEIGHT - 1); ++y) {
      for (int x = std::max(left, 0); x <= std::min(right, FRAME_WIDTH - 1); ++x)
        image.setPixel(x, y, colour);
    }
  };
  // Reads each pixel already painted and mixes it with the text colour by the mask's coverage,
  // channel by channel, which is why the texts must be drawn after the bar they lie on.
  const auto blend = [&](int left, int top, const std::string& s, Rgb colour) {
    TextMask mask;
    text.rasterizeText(resources.statusFont, s, mask);
    for (int j = 0; j < mask.height; ++j) {
      for (int i = 0; i < mask.width; ++i) {
        if (!image.contains(left + i, top + j)) continue;
        const std::uint8_t a = mask.coverage[static_cast<std::size_t>(j * mask.width + i)];
        const Rgb old = image.pixel(left + i, top + j);
        image.setPixel(left + i, top + j,
                       Rgb{BlendCoverage(old.r, colour.r, a), BlendCoverage(old.g, colour.g, a),
                           BlendCoverage(old.b, colour.b, a)});
      }
    }
  };
  // Background first, then rows 421 to 424 for the separator and row 425 for the rule, across the
  // whole width.
  fill(0, 0, 420, 449, RgbHex(0x222222));
  fill(0, 421, 420, 424, RgbHex(0x999999));
  fill(0, 425, 420, 425, RgbHex(0x444444));
  // nearbyint rounds halves to even in the default rounding mode: 50.0 gives 134 + 2 = 136, and
  // 37.5 gives 102.5, which becomes 102.
  const int f = static_cast<int>(std::nearbyint(shown.timeLeft * 268.0 / 100.0 + 2.0));
  // The outer box spans columns 138 to 139 + f and the fill 139 to 138 + f, one pixel inside on
  // every side; the four corners are then overpainted darker.
  fill(138, 429, 139 + f, 446, RgbHex(0x7BA800));
  fill(139, 430, 138 + f, 445, RgbHex(0xBBFF00));
  for (const int x : {138, 139 + f}) {
    for (const int y : {429, 446}) fill(x, y, x, y, RgbHex(0x1C2600));
  }
  // The label appears only above 18.0, centred with truncating divisions: f = 136 and a width of
  // 63 give 68 - 31 + 139 = 176.
  if (shown.timeLeft > 18.0)
    blend(f / 2 - text.measureText(resources.statusFont, "Time left") / 2 + 139, 430, "Time left",
          Rgb{});
  // Appended piece by piece: "literal" + string draws GCC 12's false -Wrestrict at -O3.
  const auto label = [](const char* head, std::int32_t value) {
    std::string words(head);
    words += std::to_string(value);
    return words;
  };
  // Score at x = 2 and multiplier at x = 110, both from the shown values and both blended before
  // the tiles.
  blend(2, 430, label("Score: ", shown.shownScore), RgbHex(0xBBFF00));
  blend(110, 430, label("x", MultiplierFactor(shown.shownMultiplier)), RgbHex(0xBBFF00));
  for (int cx = 0; cx < BOARD_SIZE; ++cx) {
    for (int cy = 0; cy < BOARD_SIZE; ++cy) {
      // Cells outside 0 to TILE_KINDS - 1 (empty ones) draw nothing and keep the background. An
      // image of size zero also draws nothing.
      const std::int32_t cell = shown.board.at(cx, cy);
      if (cell < 0 || cell >= TILE_KINDS) continue;
      const Image& tile = resources.tileImages[static_cast<std::size_t>(cell)];
      for (int y = 0; y < tile.height(); ++y) {
        for (int x = 0; x < tile.width(); ++x) {
          // Only the frame's edges clip a tile, so a tile wider than 41 spills over the grid line
          // into the next cell; cells are painted column by column, and later ones win.
          if (image.contains(42 * cx + 1 + x, 42 * cy + 1 + y))
            image.setPixel(42 * cx + 1 + x, 42 * cy + 1 + y, tile.pixel(x, y));
        }
      }
    }
  }
  return image;
}

// A deterministic pattern that varies with the seed and the position, so no flat fill can match
// stale pixels by chance.
Image Patterned(int width, int height, std::uint32_t seed) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      image.setPixel(
          x, y, RgbHex((seed * 2654435761u) ^ static_cast<std::uint32_t>(x * 7919 + y * 104729)));
  }
  return image;
}

// One game's frames in a row, each against the plain drawing: what is kept from frame to frame
// (the previous picture, the texts' coverage) must never show. Each step changes the state or
// the resources further, and scribbles over the last picture first.
TEST(RenderFrame, EqualsAPlainPixelByPixelDrawingFrameAfterFrame) {
  // Separate engines for the renderer and the reference, so neither can reuse a mask made by the
  // other.
  ShadedTextEngine engine, referenceEngine;
  ScriptedPlatform platform;
  RenderResources resources;
  LoadTileImages(platform, resources.tileImages);
  // The frame starts as a pattern, so the first render must overwrite every pixel.
  resources.frameImage = Patterned(FRAME_WIDTH, FRAME_HEIGHT, 1);
  resources.statusFont = engine.createFont(STATUS_FONT_FACE, STATUS_FONT_POINTS);
  GameState state;
  for (int i = 0; i < 100; ++i) state.board.cells[static_cast<std::size_t>(i)] = (i * 7 / 3) % 4;
  state.timeLeft = 60.0;
  state.score = state.shownScore = 123450;

  struct Step {
    const char* what;
    std::function<void(GameState&, RenderResources&)> change;
  } steps[] = {
      {"a full board, all three texts", [](GameState&, RenderResources&) {}},
      {"the same state again", [](GameState&, RenderResources&) {}},
      {"the bar one column shorter", [](GameState& s, RenderResources&) { s.timeLeft = 59.6; }},
      {"an odd fill", [](GameState& s, RenderResources&) { s.timeLeft = 50.2; }},
      {"the score counting up, the multiplier stepping",
       [](GameState& s, RenderResources&) {
         // The score rises while shownScore stays behind, so the display step counts it up over
         // this and the next, unchanged step.
         s.score = 123690;
         s.multiplier = 25;
       }},
      {"still counting", [](GameState&, RenderResources&) {}},
      {"a score of the same length, other digits",
       [](GameState& s, RenderResources&) { s.score = s.shownScore = 654321; }},
      {"empty cells",
       [](GameState& s, RenderResources&) {
         for (const int i : {0, 9, 34, 35, 44, 90, 99})
           s.board.cells[static_cast<std::size_t>(i)] = EMPTY_CELL;
       }},
      {"the label wider than the fill", [](GameState& s, RenderResources&) { s.timeLeft = 18.3; }},
      {"no label", [](GameState& s, RenderResources&) { s.timeLeft = 18.0; }},
      {"no time left", [](GameState& s, RenderResources&) { s.timeLeft = -0.05; }},
      {"a kind that failed to decode",
       [](GameState& s, RenderResources& r) {
         // 99.9 gives 267.732 + 2, rounded to f = 270; kind 2 gets an empty image, and its cells
         // must show the background.
         s.timeLeft = 99.9;
         r.tileImages[2] = Image();
       }},
      {"tiles smaller and larger than their cells",
       [](GameState&, RenderResources& r) {
         // One tile smaller than its cell leaves background around it; one larger covers the grid
         // lines and part of its neighbours.
         r.tileImages[0] = Patterned(20, 33, 2);
         r.tileImages[1] = Patterned(44, 43, 3);
       }},
      {"another font", [](GameState&, RenderResources& r) { r.statusFont = 2; }},
      {"an empty board", [](GameState& s, RenderResources&) { s.board.cells.fill(EMPTY_CELL); }},
  };
  for (const Step& step : steps) {
    step.change(state, resources);
    // Stray pixels on grid lines, the separator, the rule and the status rows; any of them
    // surviving fails the comparison.
    for (const int x : {0, 1, 42, 200, 420}) {
      for (const int y : {0, 1, 42, 421, 425, 430, 449})
        resources.frameImage.setPixel(x, y, RgbHex(0x5A5A5A));
    }
    // The copy is taken before RenderFrame runs on the same state, and the display step is applied
    // to the copy only; the reference thus shows what RenderFrame is expected to show after its
    // own step.
    GameState shown = state;
    StepDisplay(shown);
    const Image expected = ReferenceFrame(shown, resources, referenceEngine);
    RenderFrame(state, resources, engine);
    const Image& image = resources.frameImage;
    for (int y = 0; y < FRAME_HEIGHT; ++y) {
      for (int x = 0; x < FRAME_WIDTH; ++x) {
        // HexOf makes a failure print the colours in hex, and ASSERT stops at the first differing
        // pixel instead of reporting thousands.
        ASSERT_EQ(HexOf(image.pixel(x, y)), HexOf(expected.pixel(x, y)))
            << step.what << ": at " << x << "," << y;
      }
    }
  }
}

TEST(LoadTileImages, DecodesTheFourEmbeddedBitmapsPixelForPixel) {
  ScriptedPlatform platform;
  std::array<Image, TILE_KINDS> tiles;
  LoadTileImages(platform, tiles);
  for (int kind = 0; kind < TILE_KINDS; ++kind) {
    const Image& tile = tiles[static_cast<std::size_t>(kind)];
    ASSERT_EQ(tile.width(), 41);
    ASSERT_EQ(tile.height(), 41);
    // The last stored row is the top row; each stored row ends in a fill byte.
    const std::span<const std::uint8_t> bmp = TileBitmap(kind);
    for (int y = 0; y < 41; ++y) {
      for (int x = 0; x < 41; ++x) {
        // A 54-byte header, then rows stored bottom up: 41 pixels of 3 bytes plus one fill byte
        // give 124 bytes per row, in blue, green, red order. For top row y = 0 the data is stored
        // row 40, at 54 + 4960.
        const std::size_t at = 54 + static_cast<std::size_t>((40 - y) * 124 + 3 * x);
        ASSERT_EQ(tile.pixel(x, y), (Rgb{bmp[at + 2], bmp[at + 1], bmp[at]}))
            << "kind " << kind << " at " << x << "," << y;
      }
    }
  }
}

TEST(RenderFrame, GridSeparatorAndRuleAreExact) {
  Frame frame;
  const Image& image = frame.render();
  // Lines at 0, 42, ..., 420 in both directions must stay background over rows and columns 0 to
  // 420.
  for (int line = 0; line <= 420; line += 42) {
    for (int i = 0; i <= 420; ++i) {
      ASSERT_EQ(image.pixel(line, i), BACKGROUND) << "column " << line << " row " << i;
      ASSERT_EQ(image.pixel(i, line), BACKGROUND) << "row " << line << " column " << i;
    }
  }
  for (int x = 0; x < FRAME_WIDTH; ++x) {
    for (int y = 421; y <= 424; ++y)
      ASSERT_EQ(image.pixel(x, y), RgbHex(0x999999)) << x << "," << y;
    ASSERT_EQ(image.pixel(x, 425), RgbHex(0x444444)) << x;
  }
}

// Every cell's square against what it must show: the image `shown` gives for the cell, or the
// background where it gives none.
template <typename Shown>
void ExpectCells(const Image& image, const Board& board, Shown shown) {
  for (int cx = 0; cx < BOARD_SIZE; ++cx) {
    for (int cy = 0; cy < BOARD_SIZE; ++cy) {
      // shown returns nullptr where a cell must show the background.
      const Image* tile = shown(board.at(cx, cy));
      for (int y = 0; y < 41; ++y) {
        for (int x = 0; x < 41; ++x) {
          const Rgb expected = tile ? tile->pixel(x, y) : BACKGROUND;
          ASSERT_EQ(image.pixel(42 * cx + 1 + x, 42 * cy + 1 + y), expected)
              << "cell " << cx << "," << cy << " pixel " << x << "," << y;
        }
      }
    }
  }
}

TEST(RenderFrame, EveryCellShowsItsTileOrTheBackground) {
  Frame frame;
  frame.state.board.at(3, 4) = EMPTY_CELL;
  frame.state.board.at(9, 9) = EMPTY_CELL;
  const Image& image = frame.render();
  ExpectCells(image, frame.state.board, [&](std::int32_t cell) -> const Image* {
    return cell == EMPTY_CELL ? nullptr
                              : &frame.resources.tileImages[static_cast<std::size_t>(cell)];
  });
}

TEST(RenderFrame, AnEmptyBoardIsPlainBackground) {
  Frame frame;
  frame.state.board.cells.fill(EMPTY_CELL);
  const Image& image = frame.render();
  for (int y = 0; y <= 420; ++y) {
    for (int x = 0; x <= 420; ++x) ASSERT_EQ(image.pixel(x, y), BACKGROUND) << x << "," << y;
  }
}

TEST(RenderFrame, TimeBarFollowsTheTimeLeft) {
  struct Case {
    double timeLeft;
    int f;
    bool label;
  } cases[] = {
      {0.0, 2, false},   {-0.05, 2, false}, {18.0, 50, false},
      {18.01, 50, true}, {50.0, 136, true}, {99.9, 270, true},
  };
  constexpr Rgb FRAME = RgbHex(0x7BA800), FILL = RgbHex(0xBBFF00), CORNER = RgbHex(0x1C2600);
  for (const Case& c : cases) {
    Frame frame;
    frame.state.timeLeft = c.timeLeft;
    const Image& image = frame.render();
    // The fill ends one column before right, and the corners sit on columns 138 and right.
    const int right = 139 + c.f;  // the outer box's last column
    for (int y = 426; y < FRAME_HEIGHT; ++y) {
      for (int x = 137; x < FRAME_WIDTH; ++x) {
        const bool inOuter = x >= 138 && x <= right && y >= 429 && y <= 446;
        const bool inFill = x >= 139 && x < right && y >= 430 && y <= 445;
        const bool corner = (x == 138 || x == right) && (y == 429 || y == 446);
        const Rgb expected = corner ? CORNER : inFill ? FILL : inOuter ? FRAME : BACKGROUND;
        const Rgb actual = image.pixel(x, y);
        // The label's black ink is the only thing allowed to differ; a label wider than the
        // fill reaches over the frame and the background.
        const bool labelRow =
            y >= 430 + BlockTextEngine::INK_TOP && y <= 430 + BlockTextEngine::INK_BOTTOM;
        // Black ink in the label's rows is skipped only when a label is expected; anywhere else it
        // fails.
        if (c.label && labelRow && actual == Rgb{}) continue;
        ASSERT_EQ(actual, expected) << "time " << c.timeLeft << " at " << x << "," << y;
      }
    }
    // The engine records each text it rasterised, so whether the label was asked for is checked
    // apart from the pixels.
    const bool labelDrawn = std::find(frame.text.texts.begin(), frame.text.texts.end(),
                                      "Time left") != frame.text.texts.end();
    EXPECT_EQ(labelDrawn, c.label) << "time " << c.timeLeft;
  }
}

TEST(RenderFrame, TimeLabelIsCentredOnTheFill) {
  Frame frame;
  frame.state.timeLeft = 50.0;  // f = 136: the fill covers columns 139 to 274
  const Image& image = frame.render();
  int left = FRAME_WIDTH, right = -1;
  for (int x = 139; x < 275; ++x) {
    if (image.pixel(x, 430 + BlockTextEngine::INK_TOP) == Rgb{}) {
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  // "Time left" measures 63: it starts at 136 / 2 - 63 / 2 + 139 = 176.
  EXPECT_EQ(left, 176);
  // Nine characters: the last one starts 8 advances to the right of the first, and its ink is
  // INK_WIDTH wide.
  EXPECT_EQ(right, 176 + 8 * BlockTextEngine::ADVANCE + BlockTextEngine::INK_WIDTH - 1);
}

TEST(RenderFrame, StatusTextsShowTheValuesAfterThisFramesStep) {
  struct Case {
    std::int32_t score, shownScore, multiplier, shownMultiplier;
    const char* scoreText;
    const char* multiplierText;
  } cases[] = {
      {0, 0, 10, 10, "Score: 0", "x1"},
      {690, 650, 10, 16, "Score: 660", "x2"},  // 15 after the step
      {690, 690, 10, 15, "Score: 690", "x1"},  // 14 after the step
      {15000, 14990, 100, 99, "Score: 15000", "x10"},
  };
  for (const Case& c : cases) {
    Frame frame;
    frame.state.score = c.score;
    frame.state.shownScore = c.shownScore;
    frame.state.multiplier = c.multiplier;
    frame.state.shownMultiplier = c.shownMultiplier;
    frame.state.timeLeft = 10.0;  // no label
    const Image& image = frame.render();
    ASSERT_EQ(frame.text.texts.size(), 2u);
    EXPECT_EQ(frame.text.texts[0], c.scoreText);
    EXPECT_EQ(frame.text.texts[1], c.multiplierText);

    // The score's box starts at (2, 430): its first ink is at column 2, nothing left of it.
    constexpr Rgb TEXT = RgbHex(0xBBFF00);
    for (int y = 426; y < FRAME_HEIGHT; ++y) {
      EXPECT_NE(image.pixel(0, y), TEXT);
      EXPECT_NE(image.pixel(1, y), TEXT);
    }
    EXPECT_EQ(image.pixel(2, 430 + BlockTextEngine::INK_TOP), TEXT);
    // The score's first ink row is INK_TOP below 430, and the row above it is still background.
    EXPECT_EQ(image.pixel(2, 429 + BlockTextEngine::INK_TOP), BACKGROUND);
    EXPECT_EQ(image.pixel(110, 430 + BlockTextEngine::INK_TOP), TEXT);
  }
}

// The bounding box of the pixels of one colour in a region of the picture.
struct InkBox {
  // Starts inverted, left and top past the frame and right and bottom below zero, so the first
  // matching pixel sets all four bounds and a region without ink compares unequal to any real box.
  int left = FRAME_WIDTH, top = FRAME_HEIGHT, right = -1, bottom = -1;
  bool operator==(const InkBox&) const = default;
};
InkBox InkOf(const Image& image, Rgb colour, int fromX, int toX) {
  InkBox box;
  // Only rows from 426 down are scanned: the status area below the rule.
  for (int y = 426; y < FRAME_HEIGHT; ++y) {
    for (int x = fromX; x <= toX; ++x) {
      if (image.pixel(x, y) != colour) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
             std::max(box.bottom, y)};
    }
  }
  return box;
}
// Where a text drawn with its box at (x, 430) puts the block engine's ink.
InkBox TextInk(int x, int characters) {
  // For example 12 characters at x = 2 end at 2 + 11 * ADVANCE + INK_WIDTH - 1.
  return {x, 430 + BlockTextEngine::INK_TOP,
          x + (characters - 1) * BlockTextEngine::ADVANCE + BlockTextEngine::INK_WIDTH - 1,
          430 + BlockTextEngine::INK_BOTTOM};
}

TEST(RenderFrame, StatusTextsSitAtTheirExactPlaces) {
  Frame frame;
  frame.state.score = frame.state.shownScore = 15000;          // "Score: 15000", 12 characters
  frame.state.multiplier = frame.state.shownMultiplier = 100;  // "x10"
  frame.state.timeLeft = 10.0;
  const Image& image = frame.render();
  constexpr Rgb TEXT = RgbHex(0xBBFF00);
  // Columns 0 to 105 and 106 to 137 are measured separately, so the score's ink and the
  // multiplier's ink cannot merge into one box.
  EXPECT_EQ(InkOf(image, TEXT, 0, 105), TextInk(2, 12));
  EXPECT_EQ(InkOf(image, TEXT, 106, 137), TextInk(110, 3));
}

TEST(RenderFrame, TimeLabelIsCentredOnOddAndEvenFills) {
  // "Time left" measures 63: its box starts at f / 2 - 63 / 2 + 139, both quotients truncated.
  struct Case {
    double timeLeft;
    // 50.2 gives f = 137, and 68 - 31 + 139 = 176; 18.3 gives f = 51, and 25 - 31 + 139 = 133,
    // left of the frame at 138; 99.9 gives 270 and 243.
    int f, left;
  } cases[] = {
      {50.0, 136, 176},
      {50.2, 137, 176},  // an odd fill: its half is truncated, not rounded up
      {18.3, 51, 133},   // wider than the fill: the label reaches over the frame and beyond
      {99.9, 270, 243},
  };
  for (const Case& c : cases) {
    Frame frame;
    frame.state.timeLeft = c.timeLeft;
    const Image& image = frame.render();
    // The fill's last column tells f; the corner pixel sits just right of it.
    EXPECT_EQ(image.pixel(139 + c.f, 429), RgbHex(0x1C2600)) << c.timeLeft;
    // Black ink is searched from column 120, so a label reaching left of the frame is still found.
    EXPECT_EQ(InkOf(image, Rgb{}, 120, FRAME_WIDTH - 1), TextInk(c.left, 9)) << c.timeLeft;
  }
}

TEST(RenderFrame, EveryTextUsesTheStatusFontMadeAtStartUp) {
  // Remembers what it was asked for, and gives the status font a handle of its own.
  struct RecordingEngine : BlockTextEngine {
    FontHandle createFont(std::string_view face, int points) override {
      asked.emplace_back(std::string(face) + " " + std::to_string(points));
      // Every font gets handle 7, so any other handle seen in rasterizeText means a font not made
      // through this call.
      return 7;
    }
    void rasterizeText(FontHandle font, std::string_view text, TextMask& mask) override {
      fonts.push_back(font);
      BlockTextEngine::rasterizeText(font, text, mask);
    }
    std::vector<std::string> asked;
    std::vector<FontHandle> fonts;
  } engine;
  ScriptedPlatform platform(&engine);
  platform.fallBackToSequence(1);
  Game game(platform);
  StartGame(game);
  FrameStep(game);
  // Start-up plus one frame step must ask for one font only, and all three texts of the frame must
  // be drawn with it.
  EXPECT_EQ(engine.asked, std::vector<std::string>{"Verdana 10"});
  EXPECT_EQ(engine.fonts, (std::vector<FontHandle>{7, 7, 7})) << "label, score and multiplier";
}

TEST(RenderFrame, AKindThatFailedToDecodeShowsTheBackground) {
  Frame frame;
  frame.resources.tileImages[2] = Image();
  const Image& image = frame.render();
  ScriptedPlatform platform;
  std::array<Image, TILE_KINDS> tiles;
  LoadTileImages(platform, tiles);
  // The expected tiles are decoded afresh here, apart from the fixture's resources.
  ExpectCells(image, frame.state.board, [&](std::int32_t cell) -> const Image* {
    return cell == 2 ? nullptr : &tiles[static_cast<std::size_t>(cell)];
  });
}

TEST(TileBitmaps, AreTheCommittedFilesInKindOrder) {
  for (int kind = 0; kind < TILE_KINDS; ++kind) {
    const std::string path =
        std::string(PAX_SOURCE_DIR) + "/assets/tile" + std::to_string(kind) + ".bmp";
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    const std::span<const std::uint8_t> embedded = TileBitmap(kind);
    // std::equal with both ranges also fails when the lengths differ, so a shortened or padded
    // embedded copy is caught.
    EXPECT_TRUE(std::equal(embedded.begin(), embedded.end(), bytes.begin(), bytes.end())) << path;
  }
}

TEST(RenderFrame, RepaintsEverythingFromTheState) {
  Frame frame;
  // Stray pixels in the board and in the status area; the render must match a fresh fixture
  // exactly, so nothing of the earlier picture may survive.
  frame.resources.frameImage.setPixel(200, 440, RgbHex(0x123456));
  frame.resources.frameImage.setPixel(0, 0, RgbHex(0x123456));
  frame.state.timeLeft = 10.0;
  Frame fresh;
  fresh.state.timeLeft = 10.0;
  const Image& a = frame.render();
  const Image& b = fresh.render();
  for (int y = 0; y < FRAME_HEIGHT; ++y) {
    for (int x = 0; x < FRAME_WIDTH; ++x) ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
  }
}

}  // namespace
}  // namespace pax
