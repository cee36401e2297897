#include "damage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pax {

namespace {

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Whether the columns of a and b overlap or lie closer than the gap that is worth a rectangle.
bool Near(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width + DAMAGE_GAP_MIN && b.x < a.x + a.width + DAMAGE_GAP_MIN;
}

Rect Union(const Rect& a, const Rect& b) {
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return Rect{left, top, right - left, bottom - top};
}

// The first pixel at or after `from` whose bytes differ between rows a and b, or `width`. Equal
// stretches are skipped eight bytes at a time: most of a changed row is unchanged.
int NextChanged(const std::uint8_t* a, const std::uint8_t* b, int from, int width) {
  const int bytes = 3 * width;
  int i = 3 * from;
  while (i + 8 <= bytes) {
    std::uint64_t wa, wb;
    std::memcpy(&wa, a + i, 8);
    std::memcpy(&wb, b + i, 8);
    if (wa != wb) break;
    i += 8;
  }
  for (; i < bytes; ++i) {
    if (a[i] != b[i]) return i / 3;
  }
  return width;
}

// Calls emit(begin, end) for the changed columns [begin, end) of one row, runs closer than
// DAMAGE_GAP_MIN joined.
template <typename Emit>
void ChangedSpans(const std::uint8_t* a, const std::uint8_t* b, int width, Emit emit) {
  int begin = -1, end = -1;
  for (int x = NextChanged(a, b, 0, width); x < width; x = NextChanged(a, b, x + 1, width)) {
    if (begin >= 0 && x - end >= DAMAGE_GAP_MIN) {
      emit(begin, end);
      begin = -1;
    }
    if (begin < 0) begin = x;
    end = x + 1;
  }
  if (begin >= 0) emit(begin, end);
}

// Beyond this many rectangles on the way the picture is a scatter of changes, and the bounding
// box is all that is kept.
constexpr std::size_t TRACKED_MAX = 8 * DAMAGE_RECTS_MAX;

}  // namespace

void BufferDamage::add(const std::vector<Rect>& changed) {
  rects_.insert(rects_.end(), changed.begin(), changed.end());
  if (rects_.size() <= DAMAGE_RECTS_MAX) return;
  Rect box = rects_.front();
  for (const Rect& r : rects_) box = Union(box, r);
  rects_.assign(1, box);
}

const std::vector<Rect>& DamageTracker::update(const Image& frame) {
  rects_.clear();
  const int width = frame.width(), height = frame.height();
  const auto rowBytes = static_cast<std::size_t>(3 * width);
  if (frame.empty()) {
    shown_ = Image();
    return rects_;
  }
  if (shown_.width() != width || shown_.height() != height) {
    shown_ = Image(width, height);
    for (int y = 0; y < height; ++y) std::memcpy(shown_.row(y), frame.row(y), rowBytes);
    rects_.push_back(Rect{0, 0, width, height});
    return rects_;
  }

  // Per changed row its spans, each joined to the rectangle above it that it is near; a
  // rectangle that no span of the next row reaches is closed.
  open_.clear();
  int left = width, top = height, right = 0, bottom = 0;  // of every change
  bool scattered = false;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* was = shown_.row(y);
    const std::uint8_t* now = frame.row(y);
    if (std::memcmp(was, now, rowBytes) == 0) {
      if (!scattered) rects_.insert(rects_.end(), open_.begin(), open_.end());
      open_.clear();
      continue;
    }
    std::size_t rowStart = open_.size();  // where this row's rectangles begin in open_
    ChangedSpans(was, now, width, [&](int begin, int end) {
      left = std::min(left, begin);
      top = std::min(top, y);
      right = std::max(right, end);
      bottom = y + 1;
      if (scattered) return;
      Rect r{begin, y, end - begin, 1};
      // Join the rectangles above that this span is near, and this row's own that grew near it.
      for (std::size_t i = 0; i < open_.size();) {
        if (Near(open_[i], r)) {
          r = Union(r, open_[i]);
          open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(i));
          if (i < rowStart) --rowStart;
        } else {
          ++i;
        }
      }
      open_.push_back(r);
    });
    if (scattered) continue;
    // The rectangles above that no span reached are done.
    const auto reached = open_.begin() + static_cast<std::ptrdiff_t>(rowStart);
    rects_.insert(rects_.end(), open_.begin(), reached);
    open_.erase(open_.begin(), reached);
    if (rects_.size() + open_.size() > TRACKED_MAX) scattered = true;
  }
  if (!scattered) rects_.insert(rects_.end(), open_.begin(), open_.end());
  open_.clear();

  // A rectangle widened by a later row may reach over one closed earlier beside it: such pairs
  // become their bounding box until none overlap.
  for (bool merged = !scattered; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects_.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < rects_.size(); ++j) {
        if (!Overlap(rects_[i], rects_[j])) continue;
        rects_[i] = Union(rects_[i], rects_[j]);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
        break;
      }
    }
  }
  if (scattered || rects_.size() > DAMAGE_RECTS_MAX) {
    rects_.assign(1, Rect{left, top, right - left, bottom - top});
  }

  for (const Rect& r : rects_) {
    for (int y = r.y; y < r.y + r.height; ++y) {
      std::memcpy(shown_.row(y) + 3 * r.x, frame.row(y) + 3 * r.x,
                  static_cast<std::size_t>(3 * r.width));
    }
  }
  return rects_;
}

}  // namespace pax
