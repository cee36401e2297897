#include "platform/bmp.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace pax {
namespace {

void Put32(std::vector<std::uint8_t>& d, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    d[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put16(std::vector<std::uint8_t>& d, std::size_t at, std::uint16_t v) {
  d[at] = static_cast<std::uint8_t>(v);
  d[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// A 24-bit BMP file image of 5 x 3 pixels whose pixel (x, y) is (red x, green y, blue 9), rows
// stored bottom-up (or top-down), each padded with 0xFF fill bytes.
std::vector<std::uint8_t> SmallBmp(bool topDown = false) {
  const int w = 5, h = 3, row = 16;
  std::vector<std::uint8_t> d(54 + row * h, 0xFF);
  d[0] = 'B';
  d[1] = 'M';
  Put32(d, 2, static_cast<std::uint32_t>(d.size()));
  Put32(d, 6, 0);
  Put32(d, 10, 54);
  Put32(d, 14, 40);
  Put32(d, 18, w);
  Put32(d, 22, static_cast<std::uint32_t>(topDown ? -h : h));
  Put16(d, 26, 1);
  Put16(d, 28, 24);
  for (std::size_t at = 30; at < 54; at += 4) Put32(d, at, 0);
  for (int y = 0; y < h; ++y) {
    const int stored = topDown ? y : h - 1 - y;
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &d[static_cast<std::size_t>(54 + stored * row + 3 * x)];
      p[0] = 9;
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = static_cast<std::uint8_t>(x);
    }
  }
  return d;
}

// The picture SmallBmp stores, decoded.
void ExpectSmallBmpPixels(const Image& image, const std::string& what) {
  ASSERT_EQ(image.width(), 5) << what;
  ASSERT_EQ(image.height(), 3) << what;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(image.pixel(x, y),
                (Rgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 9}))
          << x << "," << y << " " << what;
    }
  }
}

TEST(DecodeBmp, RowsComeOutUprightWithTheStoredPixels) {
  for (bool topDown : {false, true}) {
    ExpectSmallBmpPixels(DecodeBmp(SmallBmp(topDown)), topDown ? "top-down" : "bottom-up");
  }
}

// Later versions of the info header are longer, and the pixels may start anywhere after the
// headers: the decoder takes the fields it knows from the first 40 bytes and the pixels from
// the offset the file header gives. The bytes in between are filled with a pattern that reads
// as neither pixels nor padding.
TEST(DecodeBmp, ReadsLongerInfoHeadersAndPixelsAtTheirOffset) {
  struct Case {
    std::uint32_t infoSize;
    std::size_t gap;  // bytes between the info header's end and the pixels
  } cases[] = {{40, 0}, {40, 1}, {40, 1024}, {108, 0}, {124, 0}, {124, 3}};
  for (bool topDown : {false, true}) {
    for (const Case& c : cases) {
      std::vector<std::uint8_t> data = SmallBmp(topDown);
      const std::size_t extra = c.infoSize - 40 + c.gap;
      // One byte at a time: the counted insert draws GCC 12's false -Warray-bounds at -O3.
      for (std::size_t i = 0; i < extra; ++i) data.insert(data.begin() + 54, std::uint8_t{0xEE});
      Put32(data, 10, static_cast<std::uint32_t>(54 + extra));
      Put32(data, 14, c.infoSize);
      ExpectSmallBmpPixels(DecodeBmp(data), "header " + std::to_string(c.infoSize) + " gap " +
                                                std::to_string(c.gap) +
                                                (topDown ? " top-down" : " bottom-up"));
    }
  }
}

// The size limits, each side and the pixel count, exactly at the limit and one past it, with
// all the pixels present so that only the limit can refuse. The image maker records what it
// was asked for and makes nothing, so no large image is ever allocated.
TEST(DecodeBmp, SizeLimitsHoldAtTheirBoundaries) {
  struct Case {
    int width, storedHeight;
    bool accepted;
  } cases[] = {
      {BMP_MAX_SIDE, 1, true},      {BMP_MAX_SIDE + 1, 1, false}, {1, BMP_MAX_SIDE, true},
      {1, BMP_MAX_SIDE + 1, false}, {1, -BMP_MAX_SIDE, true},     {1, -BMP_MAX_SIDE - 1, false},
      {4096, 4096, true},           {4097, 4096, false},          {4096, -4097, false},
      {1024, 16384, true},          {1025, 16384, false},
  };
  std::vector<std::uint8_t> data = SmallBmp();
  data.resize(54 + static_cast<std::size_t>(Image::StrideFor(4097)) * 4097);
  for (const Case& c : cases) {
    Put32(data, 18, static_cast<std::uint32_t>(c.width));
    Put32(data, 22, static_cast<std::uint32_t>(c.storedHeight));
    bool asked = false;
    const Image image = DecodeBmp(data, [&](int w, int h) {
      asked = w == c.width && h == std::abs(c.storedHeight);
      return Image();
    });
    EXPECT_TRUE(image.empty());
    EXPECT_EQ(asked, c.accepted) << c.width << " x " << c.storedHeight;
  }
}

TEST(DecodeBmp, FileSizeAndResolutionFieldsPlayNoPart) {
  std::vector<std::uint8_t> data = SmallBmp();
  Put32(data, 2, 1);       // bfSize
  Put32(data, 34, 12345);  // biSizeImage
  Put32(data, 38, 3776);   // resolution
  Put32(data, 42, 1);
  data.push_back(0);  // trailing bytes
  EXPECT_FALSE(DecodeBmp(data).empty());
}

TEST(DecodeBmp, RefusesWhatItCannotDecode) {
  using Mutation = std::function<void(std::vector<std::uint8_t>&)>;
  const std::pair<const char*, Mutation> cases[] = {
      {"empty", [](auto& d) { d.clear(); }},
      {"shorter than the headers", [](auto& d) { d.resize(53); }},
      {"last row cut short", [](auto& d) { d.pop_back(); }},
      {"wrong magic", [](auto& d) { d[1] = 'A'; }},
      {"wrong first magic byte", [](auto& d) { d[0] = 'b'; }},
      {"magic bytes swapped",
       [](auto& d) {
         d[0] = 'M';
         d[1] = 'B';
       }},
      {"header shorter by one byte", [](auto& d) { Put32(d, 14, 39); }},
      {"pixels one byte inside the header", [](auto& d) { Put32(d, 10, 53); }},
      {"pixels inside a longer info header",
       [](auto& d) {
         d.resize(200);
         Put32(d, 14, 124);
       }},
      {"pixels starting one byte late", [](auto& d) { Put32(d, 10, 55); }},
      {"last row's pixels cut short", [](auto& d) { d.erase(d.end() - 2, d.end()); }},
      {"one row more than stored", [](auto& d) { Put32(d, 22, 4); }},
      {"core header", [](auto& d) { Put32(d, 14, 12); }},
      {"info header past the end", [](auto& d) { Put32(d, 14, 0xFFFFFFF0); }},
      // With the file header's 14 bytes these sizes pass 2^32: 0 and 13 in 32 bits.
      {"info header size wrapping to 0", [](auto& d) { Put32(d, 14, 0xFFFFFFF2); }},
      {"info header size wrapping to 13", [](auto& d) { Put32(d, 14, 0xFFFFFFFF); }},
      {"pixels inside the header", [](auto& d) { Put32(d, 10, 20); }},
      {"pixels past the end", [](auto& d) { Put32(d, 10, 0xFFFFFFFF); }},
      {"width 0", [](auto& d) { Put32(d, 18, 0); }},
      {"negative width", [](auto& d) { Put32(d, 18, static_cast<std::uint32_t>(-5)); }},
      {"height 0", [](auto& d) { Put32(d, 22, 0); }},
      {"smallest height", [](auto& d) { Put32(d, 22, static_cast<std::uint32_t>(INT_MIN)); }},
      {"huge width", [](auto& d) { Put32(d, 18, 0x7FFFFFFF); }},
      {"huge height", [](auto& d) { Put32(d, 22, 100000); }},
      {"huge but square",
       [](auto& d) {
         Put32(d, 18, 16000);
         Put32(d, 22, 16000);
       }},
      {"two planes", [](auto& d) { Put16(d, 26, 2); }},
      {"32 bits", [](auto& d) { Put16(d, 28, 32); }},
      {"8 bits", [](auto& d) { Put16(d, 28, 8); }},
      {"run-length compressed", [](auto& d) { Put32(d, 30, 1); }},
      {"bit fields", [](auto& d) { Put32(d, 30, 3); }},
  };
  for (const auto& [what, mutate] : cases) {
    std::vector<std::uint8_t> data = SmallBmp();
    mutate(data);
    EXPECT_TRUE(DecodeBmp(data).empty()) << what;
  }
}

TEST(DecodeBmp, AFailedImageCreationGivesAnEmptyImage) {
  const std::vector<std::uint8_t> data = SmallBmp();
  EXPECT_TRUE(DecodeBmp(data, [](int, int) { return Image(); }).empty());
}

}  // namespace
}  // namespace pax
