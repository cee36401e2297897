// The game's calls over the typed operations every platform implements, through the scripted
// platform, which implements only those.

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scripted/scripted_platform.h"
#include "tests/support/printers.h"

namespace pax {
namespace {

TEST(Platform, PollWithNothingWaitingAnswersNoneAndKeepsTheCurrentEvent) {
  ScriptedPlatform p;
  p.queueEvent(Event::Control(ACTION_LEFT_DOUBLE_CLICK, 0));
  p.queueEvent(Event::Ignored());
  ASSERT_EQ(p.pollEvent(), EVENT_CONTROL);
  EXPECT_EQ(p.eventAction(), ACTION_LEFT_DOUBLE_CLICK);
  EXPECT_EQ(p.eventControl(), 0);
  ASSERT_EQ(p.pollEvent(), EVENT_IGNORED);
  EXPECT_EQ(p.eventAction(), ACTION_NONE);
  EXPECT_EQ(p.eventControl(), NO_CONTROL);
  p.queueEvent(Event::Control(ACTION_RIGHT_CLICK, 0));
  ASSERT_EQ(p.pollEvent(), EVENT_CONTROL);
  EXPECT_EQ(p.pollEvent(), EVENT_NONE);
  EXPECT_EQ(p.eventAction(), ACTION_RIGHT_CLICK);
  EXPECT_EQ(p.eventControl(), 0);
}

// A platform whose pointer steps one pixel right and down every time it is read, and that counts
// the readings.
class SteppingPointer : public ScriptedPlatform {
 public:
  int readings = 0;

 protected:
  std::optional<Point> pointerIn(int window) override {
    const std::optional<Point> p = ScriptedPlatform::pointerIn(window);
    ++readings;
    if (p) setPointer(p->x + 1, p->y + 1);
    return p;
  }
};

TEST(Platform, PointerXAndYComeFromOneReading) {
  SteppingPointer p;
  p.createTopWindow(1, 0, 0, 421, 450, "", MAIN_WINDOW_FLAGS);
  p.setPointer(10, 20);
  EXPECT_EQ(p.pointerX(1), 10);
  EXPECT_EQ(p.pointerY(1), 20);
  EXPECT_EQ(p.readings, 1);
  // The reading is used once: the next pair reads the pointer again.
  EXPECT_EQ(p.pointerX(1), 11);
  EXPECT_EQ(p.pointerY(1), 21);
  EXPECT_EQ(p.readings, 2);
  // y asked alone, or after a poll, or for another window, is a reading of its own.
  EXPECT_EQ(p.pointerY(1), 22);
  EXPECT_EQ(p.pointerX(1), 13);
  p.pollEvent();
  EXPECT_EQ(p.pointerY(1), 24);
  EXPECT_EQ(p.pointerX(1), 15);
  EXPECT_EQ(p.pointerY(2), -1);
  EXPECT_EQ(p.readings, 7);
}

TEST(Platform, PointerOutsideOnEitherAxisIsMinusOneForBoth) {
  ScriptedPlatform p;
  EXPECT_EQ(p.pointerX(1), -1) << "no window yet";
  EXPECT_EQ(p.pointerY(1), -1);
  p.createTopWindow(1, 0, 0, 421, 450, "", MAIN_WINDOW_FLAGS);
  for (const Point at : {Point{421, 10}, Point{10, 450}, Point{-1, 10}, Point{10, -1}}) {
    p.setPointer(at.x, at.y);
    EXPECT_EQ(p.pointerX(1), -1) << at.x << "," << at.y;
    EXPECT_EQ(p.pointerY(1), -1) << at.x << "," << at.y;
  }
}

TEST(Platform, AskYesNoAnswersInTheMessageBoxValues) {
  ScriptedPlatform p;
  const std::pair<Answer, int> cases[] = {
      {Answer::Yes, IDYES}, {Answer::No, IDNO}, {Answer::NotShown, 0}};
  for (const auto& [answer, result] : cases) p.queueAnswer(answer);
  for (const auto& [answer, result] : cases) {
    EXPECT_EQ(p.askYesNo("Game Over", "text", MB_YESNO), result);
  }
  ASSERT_EQ(p.questions().size(), 3u);
  EXPECT_EQ(p.questions()[0].flags, MB_YESNO) << "the flags reach the platform unchanged";
}

}  // namespace
}  // namespace pax
