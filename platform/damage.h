#pragma once

#include <cstddef>
#include <vector>

#include "image.h"

namespace pax {

// The same rectangle in a window that shows every pixel as a scale x scale block.
constexpr Rect ScaledRect(Rect r, int scale) {
  return Rect{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

// More rectangles than this are sent as their bounding box: each one costs the display server a
// request of its own.
inline constexpr std::size_t DAMAGE_RECTS_MAX = 8;
// Changed pixels of one row closer than this many unchanged ones go into one span: a shorter
// gap costs less to re-send than another rectangle.
inline constexpr int DAMAGE_GAP_MIN = 16;

// What a presenter has put on screen, kept as a copy, so that only what changed is sent again.
// The presenter calls update() with each new frame and hands the window the rectangles it
// answers; a system repaint (expose) still draws the whole frame.
class DamageTracker {
 public:
  // The rectangles in which `frame` differs from the kept copy (none when nothing changed; the
  // whole frame the first time and when the size changed), at most DAMAGE_RECTS_MAX of them,
  // none overlapping another. The copy is brought up to date in just those rectangles. The
  // answer stays valid until the next call.
  const std::vector<Rect>& update(const Image& frame);

  // Forget what is on screen (a new window, a lost surface): the next update answers the whole
  // frame.
  void reset() { shown_ = Image(); }

  const Image& shown() const { return shown_; }

 private:
  Image shown_;
  std::vector<Rect> rects_;
  std::vector<Rect> open_;  // the rectangles that reach the row above the one scanned
};

// What one buffer of a swap chain lacks of the newest frame: every rectangle that changed since
// the buffer was last brought up to date. A presenter with several buffers keeps one
// DamageTracker for the screen, adds each frame's rectangles to every buffer's BufferDamage, and
// before it shows a buffer copies the frame into just these rectangles and marks them damaged:
// one copy of the frame serves all the buffers.
class BufferDamage {
 public:
  void add(const std::vector<Rect>& changed);
  // All of a `width` x `height` frame: a new buffer holds nothing of it.
  void addWhole(int width, int height) { add({Rect{0, 0, width, height}}); }
  // The rectangles, at most DAMAGE_RECTS_MAX (past that, their bounding box); they may overlap.
  const std::vector<Rect>& rects() const { return rects_; }
  bool empty() const { return rects_.empty(); }
  // The buffer was brought up to date.
  void clear() { rects_.clear(); }

 private:
  std::vector<Rect> rects_;
};

}  // namespace pax
