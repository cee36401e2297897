#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "tests/support/block_text_engine.h"

namespace pax {
namespace {

using test::BlockTextEngine;

constexpr Rgb GREY = RgbHex(0x222222);
constexpr Rgb PAINT = RgbHex(0x12AB34);

Image Filled(int w, int h, Rgb c) {
  Image image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) image.setPixel(x, y, c);
  }
  return image;
}

// The painted pixels as a bounding box and a count, for comparing against a rectangle.
struct Painted {
  int count = 0, left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
};
Painted PaintedPixels(const Image& image, Rgb background) {
  Painted p;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == background) continue;
      ++p.count;
      p.left = std::min(p.left, x);
      p.top = std::min(p.top, y);
      p.right = std::max(p.right, x);
      p.bottom = std::max(p.bottom, y);
    }
  }
  return p;
}

TEST(Canvas, RectanglesAreClippedToTheImage) {
  struct Case {
    int x, y, w, h;
    int count, left, top, right, bottom;
  } cases[] = {
      {2, 3, 4, 2, 8, 2, 3, 5, 4},                // inside
      {-3, -3, 5, 5, 4, 0, 0, 1, 1},              // over the top-left corner
      {8, 6, 10, 10, 4, 8, 6, 9, 7},              // over the bottom-right corner
      {0, 0, INT_MAX, INT_MAX, 80, 0, 0, 9, 7},   // widened, not wrapped
      {3, 3, 0, 4, 0, INT_MAX, INT_MAX, -1, -1},  // empty
      {3, 3, -2, 4, 0, INT_MAX, INT_MAX, -1, -1},
      {10, 0, 3, 3, 0, INT_MAX, INT_MAX, -1, -1},  // wholly outside
      {INT_MIN, 2, INT_MAX, 1, 0, INT_MAX, INT_MAX, -1, -1},
  };
  // A grey (three equal bytes) is written like plain memory, other colours pixel by pixel.
  for (const Rgb paint : {PAINT, RgbHex(0x999999)}) {
    for (const Case& c : cases) {
      Image image = Filled(10, 8, GREY);  // rows of 30 bytes padded to 32
      BlockTextEngine text;
      Canvas(image, text).fillRect(c.x, c.y, c.w, c.h, paint);
      const Painted p = PaintedPixels(image, GREY);
      EXPECT_EQ(p.count, c.count) << c.x << "," << c.y << " " << c.w << "x" << c.h << " #"
                                  << HexOf(paint);
      EXPECT_EQ(p.left, c.left);
      EXPECT_EQ(p.top, c.top);
      EXPECT_EQ(p.right, c.right);
      EXPECT_EQ(p.bottom, c.bottom);
      if (p.count > 0) {
        EXPECT_EQ(image.pixel(p.left, p.top), paint);
      }
    }
  }
}

TEST(Canvas, LinesIncludeBothEndsAndClip) {
  BlockTextEngine text;
  Image image = Filled(10, 8, GREY);
  Canvas canvas(image, text);
  canvas.drawLine(0, 5, 10, 5, PAINT);  // the end point lies one past the last column
  Painted p = PaintedPixels(image, GREY);
  EXPECT_EQ(p.count, 10);
  EXPECT_EQ(p.top, 5);
  EXPECT_EQ(p.bottom, 5);

  image = Filled(10, 8, GREY);
  Canvas diagonal(image, text);
  diagonal.drawLine(1, 1, 4, 4, PAINT);
  p = PaintedPixels(image, GREY);
  EXPECT_EQ(p.count, 4);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(image.pixel(i, i), PAINT);

  image = Filled(10, 8, GREY);
  Canvas outside(image, text);
  outside.drawLine(-5, -5, 20, 20, PAINT);
  EXPECT_EQ(PaintedPixels(image, GREY).count, 8) << "the diagonal through the image";
}

// Every line from the centre of a square to each point of a ring around it, drawn either way
// round: one pixel per step along the longer axis, both ends included, nothing else, and each
// within half a pixel of the ideal line. With 7 steps the ideal line never passes halfway
// between two pixels, so there each pixel is the nearest one; with 6 it does, and either
// neighbour may be taken.
TEST(Canvas, LinesSetOnePixelPerStepNearestTheIdealLine) {
  constexpr int C = 8;
  BlockTextEngine text;
  for (const int r : {6, 7}) {
    std::vector<std::pair<int, int>> ring;
    for (int i = -r; i <= r; ++i) {
      ring.insert(ring.end(), {{i, -r}, {i, r}});
      if (i != -r && i != r) ring.insert(ring.end(), {{-r, i}, {r, i}});
    }
    for (auto [dx, dy] : ring) {
      for (bool reversed : {false, true}) {
        Image image = Filled(17, 17, GREY);
        Canvas canvas(image, text);
        if (reversed) {
          canvas.drawLine(C + dx, C + dy, C, C, PAINT);
        } else {
          canvas.drawLine(C, C, C + dx, C + dy, PAINT);
        }
        const bool wide = std::abs(dx) == r;
        const int major = wide ? dx : dy, minor = wide ? dy : dx;
        std::vector<int> perStep(static_cast<std::size_t>(r + 1), 0);
        for (int y = 0; y < 17; ++y) {
          for (int x = 0; x < 17; ++x) {
            if (image.pixel(x, y) != PAINT) continue;
            const int along = (wide ? x - C : y - C) * (major < 0 ? -1 : 1);
            const int across = wide ? y - C : x - C;
            ASSERT_TRUE(along >= 0 && along <= r) << "off the line at " << x << "," << y;
            perStep[static_cast<std::size_t>(along)] += 1;
            // |across - along * minor / r| <= 1/2, in whole numbers.
            EXPECT_LE(std::abs(2 * r * across - 2 * along * minor), r)
                << "line to " << dx << "," << dy << (reversed ? " reversed" : "") << " at " << x
                << "," << y;
          }
        }
        EXPECT_EQ(perStep, std::vector<int>(static_cast<std::size_t>(r + 1), 1))
            << "line to " << dx << "," << dy << (reversed ? " reversed" : "");
      }
    }
  }
}

TEST(Canvas, PixelsOutsideTheImageAreIgnored) {
  BlockTextEngine text;
  Image image = Filled(4, 4, GREY);
  Canvas canvas(image, text);
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 4}, {INT_MIN, INT_MAX}}) {
    canvas.setPixel(x, y, PAINT);
  }
  EXPECT_EQ(PaintedPixels(image, GREY).count, 0);
  canvas.setPixel(3, 3, PAINT);
  EXPECT_EQ(image.pixel(3, 3), PAINT);
}

TEST(Canvas, ImageCopiesAreExactAndClipped) {
  Image tile(3, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      tile.setPixel(x, y, Rgb{static_cast<std::uint8_t>(10 * x + y), 200, 7});
    }
  }
  struct Case {
    int x, y, count;
  } cases[] = {{1, 1, 6}, {-1, 0, 4}, {0, -1, 3}, {4, 3, 2},
               {5, 0, 2}, {6, 0, 0},  {-3, 0, 0}, {INT_MAX, 0, 0}};
  for (const Case& c : cases) {
    BlockTextEngine text;
    Image image = Filled(6, 4, GREY);
    Canvas canvas(image, text);
    canvas.selectTransparentText();  // has no effect on copies
    canvas.copyImage(tile, c.x, c.y);
    EXPECT_EQ(PaintedPixels(image, GREY).count, c.count) << c.x << "," << c.y;
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        const long long tx = static_cast<long long>(c.x) + x, ty = static_cast<long long>(c.y) + y;
        if (tx >= 0 && ty >= 0 && tx < image.width() && ty < image.height()) {
          EXPECT_EQ(image.pixel(static_cast<int>(tx), static_cast<int>(ty)), tile.pixel(x, y));
        }
      }
    }
  }
  BlockTextEngine text;
  Image image = Filled(6, 4, GREY);
  Canvas(image, text).copyImage(Image(), 0, 0);
  EXPECT_EQ(PaintedPixels(image, GREY).count, 0) << "an empty image draws nothing";
}

TEST(Canvas, CoverageBlendsWithTheIntegerQuotient) {
  struct Case {
    std::uint8_t old, text, a, expected;
  } cases[] = {
      {34, 187, 0, 34}, {34, 187, 255, 187}, {34, 187, 128, 110}, {255, 0, 1, 254},
      {0, 255, 1, 1},   {200, 200, 77, 200}, {1, 0, 254, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlendCoverage(c.old, c.text, c.a), c.expected)
        << int{c.old} << " " << int{c.text} << " " << int{c.a};
  }
  EXPECT_EQ(CoverageOfSubpixels(255, 255, 0), 170);
  EXPECT_EQ(CoverageOfSubpixels(1, 1, 0), 0);
}

TEST(Canvas, TextPaintsItsBoxUntilTransparentTextIsSelected) {
  BlockTextEngine text;
  Image image = Filled(40, 20, GREY);
  Canvas canvas(image, text);
  canvas.drawText(2, 3, "a b", PAINT);
  // Opaque: the whole 21 x 15 box changes, black behind the glyphs.
  Painted p = PaintedPixels(image, GREY);
  EXPECT_EQ(p.count, 21 * 15);
  EXPECT_EQ(image.pixel(2, 3), Rgb{});
  EXPECT_EQ(image.pixel(2, 3 + BlockTextEngine::INK_TOP), PAINT);

  image = Filled(40, 20, GREY);
  Canvas transparent(image, text);
  transparent.selectTransparentText();
  transparent.drawText(2, 3, "a b", PAINT);
  p = PaintedPixels(image, GREY);
  EXPECT_EQ(p.count, 2 * 5 * 9) << "only the two glyphs' ink";
  EXPECT_EQ(p.left, 2);
  EXPECT_EQ(p.top, 3 + BlockTextEngine::INK_TOP);

  image = Filled(40, 20, GREY);
  Canvas clipped(image, text);
  clipped.selectTransparentText();
  clipped.drawText(-3, 15, "ab", PAINT);
  EXPECT_EQ(PaintedPixels(image, GREY).count, (2 + 5) * 2) << "clipped at the left and bottom";

  image = Filled(40, 20, GREY);
  Canvas spaces(image, text);
  spaces.selectTransparentText();
  spaces.drawText(0, 0, "   ", PAINT);
  EXPECT_EQ(PaintedPixels(image, GREY).count, 0);
}

// Coverage that runs through every value from 0 to 255 and back across its box.
class GradientTextEngine : public TextEngine {
 public:
  FontHandle createFont(std::string_view, int) override { return 1; }
  void freeFont(FontHandle) override {}
  int measureText(FontHandle, std::string_view text) override {
    return 16 * static_cast<int>(text.size());
  }
  void rasterizeText(FontHandle font, std::string_view text, TextMask& mask) override {
    mask.width = measureText(font, text);
    mask.height = 16;
    mask.coverage.resize(static_cast<std::size_t>(mask.width * mask.height));
    for (int y = 0; y < mask.height; ++y) {
      for (int x = 0; x < mask.width; ++x) mask.coverage[Index(x, y, mask.width)] = Coverage(x, y);
    }
  }
  static std::uint8_t Coverage(int x, int y) { return static_cast<std::uint8_t>(y * 16 + x % 16); }

 private:
  static std::size_t Index(int x, int y, int width) {
    return static_cast<std::size_t>(y * width + x);
  }
};

TEST(Canvas, TransparentTextMixesEveryCoverageByTheFormula) {
  // A background that differs per pixel and channel, so that no term of the formula can hide.
  auto old = [](int x, int y) {
    return Rgb{static_cast<std::uint8_t>(x * 5 + y), static_cast<std::uint8_t>(255 - 3 * y),
               static_cast<std::uint8_t>(x * y)};
  };
  Image image(40, 24);
  // A box of 32 x 16: inside, and clipped on each side, where the coverage must still come
  // from the part of the box that lies in the image.
  const std::pair<int, int> boxes[] = {{3, 5},  {-7, 5},  {3, -6}, {20, 5},
                                       {3, 15}, {-9, -9}, {20, 20}};
  for (auto [bx, by] : boxes) {
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 40; ++x) image.setPixel(x, y, old(x, y));
    }
    GradientTextEngine text;
    Canvas canvas(image, text);
    canvas.selectTransparentText();
    canvas.drawText(bx, by, "ab", PAINT);
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 40; ++x) {
        const Rgb was = old(x, y);
        Rgb expected = was;
        if (x >= bx && x < bx + 32 && y >= by && y < by + 16) {
          const std::uint8_t a = GradientTextEngine::Coverage(x - bx, y - by);
          expected = {static_cast<std::uint8_t>((was.r * (255 - a) + PAINT.r * a) / 255),
                      static_cast<std::uint8_t>((was.g * (255 - a) + PAINT.g * a) / 255),
                      static_cast<std::uint8_t>((was.b * (255 - a) + PAINT.b * a) / 255)};
        }
        ASSERT_EQ(image.pixel(x, y), expected) << x << "," << y << " box at " << bx << "," << by;
      }
    }
  }
}

}  // namespace
}  // namespace pax
