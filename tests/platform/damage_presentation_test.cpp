// Damage-limited presentation over a real game: a screen that gets only the rectangles the
// tracker answers must equal the frame image after every presented frame, through removals,
// the shown score counting up, the time bar draining, both ways a game ends and new games.

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "game/frame_step.h"
#include "platform/damage.h"
#include "platform/scripted/scripted_platform.h"
#include "tests/support/block_text_engine.h"

namespace pax {
namespace {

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
      for (int y = r.y; y < r.y + r.height; ++y) {
        std::memcpy(screen.row(y) + 3 * r.x, image->row(y) + 3 * r.x,
                    3 * static_cast<std::size_t>(r.width));
      }
    }
    ++presented;
    if (!sameAs(*image)) ++stale;
  }

  bool sameAs(const Image& frame) const {
    for (int y = 0; y < frame.height(); ++y) {
      if (std::memcmp(screen.row(y), frame.row(y), 3 * static_cast<std::size_t>(frame.width()))) {
        return false;
      }
    }
    return true;
  }

  DamageTracker tracker;
  Image screen;
  int presented = 0;
  int stale = 0;  // presentations after which the screen differed from the frame
  long rects = 0;
};

TEST(DamagePresentation, TheScreenAlwaysEqualsTheFrame) {
  test::BlockTextEngine text;
  DamagedScreen platform(&text);
  platform.fallBackToSequence(2024);
  Game game(platform);
  StartGame(game);
  std::mt19937 rng(7);
  // Double clicks on random cells every few frames: removals of every size, penalties that end
  // games (path B) and games that run out of time (path A) in between; every box says Yes.
  for (int frame = 0; frame < 5000; ++frame) {
    // Every thousandth frame starts a quiet stretch of 1000 frames, long enough for the time
    // to drain out; otherwise a double click every seventh frame.
    if (frame % 2000 < 1000 && frame % 7 == 0) {
      platform.setPointer(static_cast<int>(rng() % 420), static_cast<int>(rng() % 420));
      platform.queueEvent(Event::Control(ACTION_LEFT_DOUBLE_CLICK, BOARD_VIEW));
    }
    platform.queueAnswer(Answer::Yes);
    FrameStep(game);
    ASSERT_EQ(platform.stale, 0) << "frame " << frame;
  }
  EXPECT_GE(platform.questions().size(), 3u) << "games ended, in play and in quiet stretches";
  // Far fewer rectangles than frames: most frames change only the time bar, or nothing.
  EXPECT_LT(platform.rects, 3L * platform.presented);
}

}  // namespace
}  // namespace pax
