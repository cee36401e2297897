/*
 * Enlarges an image by whole-pixel replication. The whole-image form resizes the target when
 * needed and hands the full rectangle to the area form. The area form clips the area to the
 * source, writes each source row once into the first row of its band of `scale` target rows, and
 * then copies that row down the band.
 */
#include "scaled_image.h"

#include <algorithm>
#include <cstring>

namespace pax {

void ReplicatePixels(const Image& source, int scale, Image& target) {
  const int width = source.width() * scale;
  const int height = source.height() * scale;
  // Reallocating only when the size differs keeps the target's buffer otherwise, and guarantees
  // that the size check in the area form passes.
  if (target.width() != width || target.height() != height) target = Image(width, height);
  ReplicatePixels(source, scale, target, {0, 0, source.width(), source.height()});
}

void ReplicatePixels(const Image& source, int scale, Image& target, const Rect& area) {
  // A target of any other size is left untouched, so no byte outside its rows is ever written.
  if (target.empty() || target.width() != source.width() * scale ||
      target.height() != source.height() * scale) {
    return;
  }
  const int left = std::max(area.x, 0);
  const int top = std::max(area.y, 0);
  const int right = std::min(area.x + area.width, source.width());
  const int bottom = std::min(area.y + area.height, source.height());
  if (left >= right || top >= bottom) return;
  const auto rowBytes =
      static_cast<std::size_t>(right - left) * static_cast<std::size_t>(scale) * 3;
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* from = source.row(y) + 3 * left;
    // Source pixel (x, y) starts at target column x * scale of row y * scale, at 3 bytes per
    // pixel.
    std::uint8_t* first = target.row(y * scale) + 3 * left * scale;
    std::uint8_t* out = first;
    for (int x = left; x < right; ++x, from += 3) {
      for (int k = 0; k < scale; ++k, out += 3) std::memcpy(out, from, 3);
    }
    // The other rows of the band are copies of its first.
    for (int k = 1; k < scale; ++k) {
      std::memcpy(target.row(y * scale + k) + 3 * left * scale, first, rowBytes);
    }
  }
}

}  // namespace pax
