#include "platform/damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/canvas.h"
#include "tests/support/block_text_engine.h"

namespace pax {

void PrintTo(const Rect& r, std::ostream* out) {
  *out << r.width << "x" << r.height << " at " << r.x << "," << r.y;
}

namespace {

using test::BlockTextEngine;

// The game's picture size: odd, so that every row is padded. The bar and the score below are
// drawn as the game draws them, with the test engine's block glyphs.
constexpr int WIDTH = 421;
constexpr int HEIGHT = 450;
constexpr Rgb GREY = RgbHex(0x222222);
constexpr Rgb INK = RgbHex(0xBBFF00);

// A picture that is not flat, so that a rectangle copied from the wrong place would show.
Image Picture() {
  Image image(WIDTH, HEIGHT);
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      image.setPixel(x, y,
                     (x / 42 + y / 42) % 2
                         ? GREY
                         : RgbHex(0x102030 + 0x010101 * static_cast<std::uint32_t>(x % 7)));
    }
  }
  return image;
}

void DrawBar(Image& image, int fill) {
  BlockTextEngine text;
  Canvas canvas(image, text);
  canvas.fillRect(138, 429, 272, 18, GREY);  // the longest bar
  canvas.fillRect(138, 429, fill + 2, 18, RgbHex(0x7BA800));
  canvas.fillRect(139, 430, fill, 16, INK);
}

void DrawScore(Image& image, const std::string& score) {
  BlockTextEngine text;
  Canvas canvas(image, text);
  canvas.fillRect(0, 430, 105, 15, GREY);
  canvas.selectTransparentText();
  canvas.drawText(2, 430, score, INK);
}

using Rects = std::vector<Rect>;

bool Inside(const Rect& r, int x, int y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// What every answer must be: at most DAMAGE_RECTS_MAX rectangles inside the picture, none
// overlapping another, every differing pixel in one of them, and the kept copy equal to the new
// frame afterwards. At scale s the same holds for the pixel-replicated pictures (a window that
// shows each pixel as an s x s block) and the rectangles multiplied by s.
void ExpectSound(const Image& before, const Image& after, const std::vector<Rect>& rects,
                 const Image& kept, int scale, const std::string& what) {
  ASSERT_LE(rects.size(), DAMAGE_RECTS_MAX) << what;
  std::vector<Rect> scaled;
  for (const Rect& r : rects) scaled.push_back(ScaledRect(r, scale));
  for (std::size_t i = 0; i < scaled.size(); ++i) {
    const Rect& r = scaled[i];
    ASSERT_TRUE(r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 &&
                r.x + r.width <= WIDTH * scale && r.y + r.height <= HEIGHT * scale)
        << what << ": rectangle " << i;
    for (std::size_t j = i + 1; j < scaled.size(); ++j)
      ASSERT_FALSE(Overlap(r, scaled[j])) << what << ": rectangles " << i << " and " << j;
  }
  for (int y = 0; y < HEIGHT * scale; ++y) {
    for (int x = 0; x < WIDTH * scale; ++x) {
      if (before.pixel(x / scale, y / scale) == after.pixel(x / scale, y / scale)) continue;
      ASSERT_TRUE(
          std::any_of(scaled.begin(), scaled.end(), [&](const Rect& r) { return Inside(r, x, y); }))
          << what << ": changed pixel " << x << "," << y << " at scale " << scale;
    }
  }
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x)
      ASSERT_EQ(kept.pixel(x, y), after.pixel(x, y)) << what << ": kept copy at " << x << "," << y;
  }
}

int Area(const std::vector<Rect>& rects) {
  int area = 0;
  for (const Rect& r : rects) area += r.width * r.height;
  return area;
}

TEST(DamageTracker, AnswersTightSeparateRectanglesThatCoverEveryChange) {
  struct Case {
    const char* what;
    std::function<void(Image&)> change;
    std::size_t rects;  // how many rectangles the answer has
    int areaMax;        // and how many pixels they cover at most
  } cases[] = {
      {"nothing changed", [](Image&) {}, 0, 0},
      {"one pixel", [](Image& i) { i.setPixel(200, 100, INK); }, 1, 1},
      {"the first pixel", [](Image& i) { i.setPixel(0, 0, INK); }, 1, 1},
      {"the last pixel", [](Image& i) { i.setPixel(WIDTH - 1, HEIGHT - 1, INK); }, 1, 1},
      {"the four corners",
       [](Image& i) {
         for (const int x : {0, WIDTH - 1}) {
           for (const int y : {0, HEIGHT - 1}) i.setPixel(x, y, INK);
         }
       },
       4, 4},
      {"the first and last columns",
       [](Image& i) {
         for (int y = 0; y < HEIGHT; ++y) {
           i.setPixel(0, y, INK);
           i.setPixel(WIDTH - 1, y, INK);
         }
       },
       2, 2 * HEIGHT},
      {"the first and last rows",
       [](Image& i) {
         for (int x = 0; x < WIDTH; ++x) {
           i.setPixel(x, 0, INK);
           i.setPixel(x, HEIGHT - 1, INK);
         }
       },
       2, 2 * WIDTH},
      {"two distant changes",
       [](Image& i) {
         i.setPixel(10, 20, INK);
         i.setPixel(400, 300, INK);
       },
       2, 2},
      // 160 to 159 columns: the fill's last column becomes frame, the frame's last background.
      {"the time bar one column shorter", [](Image& i) { DrawBar(i, 159); }, 1, 2 * 18},
      {"the score text one digit longer", [](Image& i) { DrawScore(i, "Score: 12450"); }, 1,
       7 * 15},
      {"the score and the bar in the same rows",
       [](Image& i) {
         DrawScore(i, "Score: 12450");
         DrawBar(i, 159);
       },
       2, 7 * 15 + 2 * 18},
      {"the whole frame",
       [](Image& i) {
         for (int y = 0; y < HEIGHT; ++y) {
           for (int x = 0; x < WIDTH; ++x) i.setPixel(x, y, RgbHex(0x5A5A5A));
         }
       },
       1, WIDTH * HEIGHT},
      // Spread out so that no two join: more than the cap, so one bounding box.
      {"a scatter of single pixels",
       [](Image& i) {
         for (int k = 0; k < 40; ++k) i.setPixel(20 + (k % 8) * 50, 30 + (k / 8) * 80, INK);
       },
       1, (7 * 50 + 1) * (4 * 80 + 1)},
      {"a checkerboard of changes",
       [](Image& i) {
         for (int y = 0; y < HEIGHT; y += 2) {
           for (int x = y % 4; x < WIDTH; x += 40) i.setPixel(x, y, INK);
         }
       },
       1, WIDTH * HEIGHT},
  };
  for (const Case& c : cases) {
    Image before = Picture();
    DrawBar(before, 160);
    DrawScore(before, "Score: 1240");
    Image after = Picture();
    DrawBar(after, 160);
    DrawScore(after, "Score: 1240");
    c.change(after);

    DamageTracker tracker;
    ASSERT_EQ(tracker.update(before), (Rects{Rect{0, 0, WIDTH, HEIGHT}}))
        << "the first frame is sent whole";
    const std::vector<Rect> rects = tracker.update(after);
    for (const int scale : {1, 2})
      ExpectSound(before, after, rects, tracker.shown(), scale, c.what);
    EXPECT_EQ(rects.size(), c.rects) << c.what;
    EXPECT_LE(Area(rects), c.areaMax) << c.what;
    EXPECT_TRUE(tracker.update(after).empty()) << c.what << ": sent again";
  }
}

TEST(DamageTracker, SendsTheWholeFrameAfterAResetOrASizeChangeAndNothingForAnEmptyOne) {
  const Image frame = Picture();
  DamageTracker tracker;
  tracker.update(frame);
  tracker.reset();
  EXPECT_EQ(tracker.update(frame), (Rects{Rect{0, 0, WIDTH, HEIGHT}}));
  const Image smaller(40, 30);
  EXPECT_EQ(tracker.update(smaller), (Rects{Rect{0, 0, 40, 30}}));
  EXPECT_TRUE(tracker.update(Image()).empty());
  EXPECT_EQ(tracker.update(smaller), (Rects{Rect{0, 0, 40, 30}}));
}

// A widening rectangle must not come to overlap one closed beside it: a small change at the
// left, then below it a long row that reaches under a rectangle started further right.
TEST(DamageTracker, RectanglesThatGrowTogetherBecomeOne) {
  Image before = Picture();
  Image after = Picture();
  after.setPixel(10, 100, INK);
  for (int y = 100; y < 110; ++y) after.setPixel(200, y, INK);
  for (int x = 10; x < 201; ++x) after.setPixel(x, 110, INK);
  DamageTracker tracker;
  tracker.update(before);
  const std::vector<Rect> rects = tracker.update(after);
  ExpectSound(before, after, rects, tracker.shown(), 1, "grown together");
  EXPECT_EQ(rects, (Rects{Rect{10, 100, 191, 11}}));
}

}  // namespace
}  // namespace pax
