#include "platform/window_model/scaled_image.h"

#include <gtest/gtest.h>

namespace pax::sdl {
namespace {

// A frame of odd width (its rows padded) with a different colour in every pixel.
Image Pattern(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.setPixel(x, y,
                     Rgb{static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 50),
                         static_cast<std::uint8_t>(x + 10 * y)});
    }
  }
  return image;
}

TEST(ReplicatePixels, EveryBlockIsOneSourcePixel) {
  const Image source = Pattern(5, 3);
  for (const int scale : {1, 2, 3}) {
    Image target;
    ReplicatePixels(source, scale, target);
    ASSERT_EQ(target.width(), 5 * scale);
    ASSERT_EQ(target.height(), 3 * scale);
    for (int y = 0; y < target.height(); ++y) {
      for (int x = 0; x < target.width(); ++x) {
        ASSERT_EQ(target.pixel(x, y), source.pixel(x / scale, y / scale))
            << "(" << x << ", " << y << ") at " << scale;
      }
    }
  }
}

TEST(ReplicatePixels, ReusesATargetOfTheRightSize) {
  const Image source = Pattern(4, 4);
  Image target(8, 8);
  const std::uint8_t* bits = target.row(0);
  ReplicatePixels(source, 2, target);
  EXPECT_EQ(target.row(0), bits);
  EXPECT_EQ(target.pixel(7, 7), source.pixel(3, 3));
  // A target of another size is made anew.
  ReplicatePixels(source, 3, target);
  EXPECT_EQ(target.width(), 12);
  EXPECT_EQ(target.pixel(11, 11), source.pixel(3, 3));
}

// An area's blocks come from the source and nothing outside them is touched; areas reaching past
// the picture are cut at its edges.
TEST(ReplicatePixels, AnAreaReplicatesOnlyItsOwnBlocks) {
  const Image source = Pattern(6, 5);
  const Rgb untouched{1, 2, 3};
  const Rect areas[] = {{0, 0, 6, 5}, {2, 1, 3, 2}, {5, 4, 1, 1}, {-2, 3, 4, 9}, {6, 0, 2, 2}};
  for (const Rect& area : areas) {
    Image target(12, 10);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x) target.setPixel(x, y, untouched);
    ReplicatePixels(source, 2, target, area);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 12; ++x) {
        const int sx = x / 2;
        const int sy = y / 2;
        const bool inside =
            sx >= area.x && sx < area.x + area.width && sy >= area.y && sy < area.y + area.height;
        ASSERT_EQ(target.pixel(x, y), inside ? source.pixel(sx, sy) : untouched)
            << "(" << x << ", " << y << ") for the area at " << area.x << "," << area.y;
      }
    }
  }
}

}  // namespace
}  // namespace pax::sdl
