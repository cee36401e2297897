// Damage-limited presentation over a real game: a screen that gets only the rectangles the
// tracker answers must equal the frame image after every presented frame, through removals,
// the shown score counting up, the time bar draining, both ways a game ends and new games; and
// so must each buffer of a two-buffer swap chain (the Wayland presenter's way) when it is shown,
// with presentations skipped while the compositor holds both.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "game/frame_step.h"
#include "platform/damage.h"
#include "platform/scripted/scripted_platform.h"
#include "tests/support/block_text_engine.h"

namespace pax {
namespace {

bool Same(const Image& a, const Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y) {
    if (std::memcmp(a.row(y), b.row(y), 3 * static_cast<std::size_t>(a.width()))) return false;
  }
  return true;
}

void CopyRect(const Image& from, const Rect& r, Image& to) {
  for (int y = r.y; y < r.y + r.height; ++y) {
    std::memcpy(to.row(y) + 3 * r.x, from.row(y) + 3 * r.x, 3 * static_cast<std::size_t>(r.width));
  }
}

// The scripted platform with a screen that every presentation updates only where the tracker
// says the frame changed.
class DamagedScreen : public ScriptedPlatform {
 public:
  explicit DamagedScreen(TextEngine* text) : ScriptedPlatform(text) {}

  void setPictureImage(int control, const Image* image) override {
    ScriptedPlatform::setPictureImage(control, image);
    if (!image) return;
    if (screen.width() != image->width()) screen = Image(image->width(), image->height());
    for (const Rect& r : tracker.update(*image)) {
      ++rects;
      CopyRect(*image, r, screen);
    }
    ++presented;
    if (!Same(screen, *image)) ++stale;
  }

  DamageTracker tracker;
  Image screen;
  int presented = 0;
  int stale = 0;  // presentations after which the screen differed from the frame
  long rects = 0;
};

// Two buffers, one tracker for the frames and a BufferDamage per buffer. The compositor gives
// the buffer shown before back at once, except at every fifth presentation, when it still holds
// it and the picture is skipped.
class SwapChainScreen : public ScriptedPlatform {
 public:
  explicit SwapChainScreen(TextEngine* text) : ScriptedPlatform(text) {}

  void setPictureImage(int control, const Image* image) override {
    ScriptedPlatform::setPictureImage(control, image);
    if (!image) return;
    const std::vector<Rect>& changed = frames.update(*image);
    for (Buffer& b : buffers) b.lacking.add(changed);
    ++calls;
    if (shown && shown->lacking.empty()) return;
    Buffer* free = nullptr;
    for (Buffer& b : buffers) {
      if (&b != shown && (calls % 5 != 0 || b.pixels.empty())) free = &b;
    }
    if (!free) {
      ++skipped;
      return;
    }
    if (free->pixels.empty()) {
      free->pixels = Image(image->width(), image->height());
      free->lacking.addWhole(image->width(), image->height());
    }
    for (const Rect& r : free->lacking.rects()) CopyRect(*image, r, free->pixels);
    // Every pixel in which the new buffer differs from the one on screen is marked damaged.
    if (shown) {
      for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x) {
          if (std::memcmp(shown->pixels.row(y) + 3 * x, free->pixels.row(y) + 3 * x, 3) == 0) {
            continue;
          }
          bool damaged = false;
          for (const Rect& r : free->lacking.rects()) {
            damaged |= x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
          }
          if (!damaged) ++undamaged;
        }
      }
    }
    free->lacking.clear();
    shown = free;
    if (!Same(shown->pixels, *image)) ++stale;
  }

  struct Buffer {
    Image pixels;
    BufferDamage lacking;
  };
  DamageTracker frames;
  Buffer buffers[2];
  Buffer* shown = nullptr;
  int calls = 0;
  int skipped = 0;
  int stale = 0;      // buffers shown that differed from the frame
  int undamaged = 0;  // changed pixels that were not marked damaged
};

// Double clicks on random cells every few frames: removals of every size, penalties that end
// games (path B) and games that run out of time (path A) in between; every box says Yes.
template <typename Screen>
void PlayAndCheck(Screen& platform, const int& faults) {
  platform.fallBackToSequence(2024);
  Game game(platform);
  StartGame(game);
  std::mt19937 rng(7);
  for (int frame = 0; frame < 5000; ++frame) {
    // Every thousandth frame starts a quiet stretch of 1000 frames, long enough for the time
    // to drain out; otherwise a double click every seventh frame.
    if (frame % 2000 < 1000 && frame % 7 == 0) {
      platform.setPointer(static_cast<int>(rng() % 420), static_cast<int>(rng() % 420));
      platform.queueEvent(Event::Control(ACTION_LEFT_DOUBLE_CLICK, BOARD_VIEW));
    }
    platform.queueAnswer(Answer::Yes);
    FrameStep(game);
    ASSERT_EQ(faults, 0) << "frame " << frame;
  }
  EXPECT_GE(platform.questions().size(), 3u) << "games ended, in play and in quiet stretches";
}

TEST(DamagePresentation, EachBufferOfASwapChainEqualsTheFrameWhenShown) {
  test::BlockTextEngine text;
  SwapChainScreen platform(&text);
  PlayAndCheck(platform, platform.stale);
  EXPECT_EQ(platform.undamaged, 0);
  // A skipped picture's changes came with the next one: no shown buffer was stale.
  EXPECT_GT(platform.skipped, 0) << "the compositor held both buffers at times";
}

TEST(DamagePresentation, TheScreenAlwaysEqualsTheFrame) {
  test::BlockTextEngine text;
  DamagedScreen platform(&text);
  PlayAndCheck(platform, platform.stale);
  // Far fewer rectangles than frames: most frames change only the time bar, or nothing.
  EXPECT_LT(platform.rects, 3L * platform.presented);
}

}  // namespace
}  // namespace pax
