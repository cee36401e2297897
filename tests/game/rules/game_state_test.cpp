/*
 * Tests the scoring rules on GameState. ApplyGroupOutcome turns a removed group's size into
 * changes to score, multiplier and time. StepDisplay moves the shown score and multiplier one
 * frame toward the real values, and DrainTime uses up the clock. Each test drives these functions
 * on a default or hand-set GameState and checks its fields, so the tests also pin the defaults:
 * score 0 and multiplier 10.
 */
#include "game/rules/game_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace pax {
namespace {

// Works on a copy: it sets the group size and applies it, so a test can chain removals by
// reassigning the result.
GameState Removed(GameState state, std::int32_t n) {
  state.groupCount = n;
  ApplyGroupOutcome(state);
  return state;
}

TEST(MultiplierFactor, RoundsTenthsWithHalvesAwayFromZero) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {10, 1}, {14, 1}, {15, 2}, {24, 2}, {25, 3},  {44, 4},
      {45, 5}, {84, 8}, {85, 9}, {94, 9}, {95, 10}, {100, 10},
  };
  // The factor is the multiplier's tenths rounded half away from zero, so 15 gives 2 and 14 gives
  // 1.
  for (auto [m, factor] : cases) EXPECT_EQ(MultiplierFactor(m), factor) << m;
}

TEST(ApplyGroupOutcome, WorkedSequenceWithTheShownValuesFrameByFrame) {
  GameState s;
  // From the default multiplier 10 (factor 1), five tiles give 1 x 5 x 10 = 50.
  s = Removed(s, 5);
  EXPECT_EQ(s.score, 50);
  EXPECT_EQ(s.multiplier, 12);
  EXPECT_EQ(s.timeLeft, 100.0);

  // The factor of 12 is still 1, so 10 x 10 plus the 500 bonus for ten tiles adds 600, making 650.
  s = Removed(s, 10);
  EXPECT_EQ(s.score, 650);
  EXPECT_EQ(s.multiplier, 17);
  EXPECT_EQ(s.timeLeft, 100.0);

  // The factor of 17 is 2, so the pair adds 2 x 2 x 10 = 40. A pair also resets the multiplier to
  // 10 and costs 5.0 of time.
  s = Removed(s, 2);
  EXPECT_EQ(s.score, 690);
  EXPECT_EQ(s.multiplier, 10);
  EXPECT_EQ(s.timeLeft, 95.0);
  // The shown values stay at the earlier 650 and 17 until StepDisplay moves them.
  EXPECT_EQ(s.shownScore, 650);
  EXPECT_EQ(s.shownMultiplier, 17);

  // The shown score climbs by 10 and rests on the score; the multiplier steps down by one.
  const std::vector<std::int32_t> shownScores = {660, 670, 680, 690, 690, 690, 690, 690};
  const std::vector<std::int32_t> shownFactors = {2, 2, 1, 1, 1, 1, 1, 1};
  for (std::size_t frame = 0; frame < shownScores.size(); ++frame) {
    StepDisplay(s);
    EXPECT_EQ(s.shownScore, shownScores[frame]) << "frame " << frame;
    // The shown multiplier goes 16, 15, 14 and stops at 10, so its factor drops from 2 to 1 on the
    // third frame.
    EXPECT_EQ(s.shownMultiplier, std::max(16 - static_cast<std::int32_t>(frame), 10));
    EXPECT_EQ(MultiplierFactor(s.shownMultiplier), shownFactors[frame]) << "frame " << frame;
  }
}

TEST(ApplyGroupOutcome, GroupSizesMoveMultiplierTimeAndScore) {
  struct Case {
    std::int32_t n, multiplierBefore;
    double timeBefore;
    std::int32_t gain, multiplierAfter;
    double timeAfter;
  } cases[] = {
      {2, 50, 60.0, 100, 10, 55.0},     // a pair: multiplier back to its minimum, 5.0 lost
      {2, 10, 3.0, 20, 10, -2.0},       // a penalty may take the time below zero
      {3, 10, 50.0, 30, 10, 50.0},      // 9 is clamped up to 10
      {3, 40, 50.0, 120, 39, 50.0},     //
      {4, 10, 99.5, 40, 11, 100.0},     // capped at the budget, not 100.5
      {6, 20, 50.0, 120, 23, 51.0},     //
      {7, 10, 50.0, 70, 14, 55.0},      //
      {9, 30, 50.0, 270, 34, 55.0},     //
      {10, 14, 50.0, 600, 19, 60.0},    // factor from before: 1 x 10 x 10 + 500 bonus
      {10, 98, 50.0, 1500, 100, 60.0},  // 103 clamped to 100
      {100, 100, 1.0, 15000, 100, 11.0},
  };
  // Every case starts from a score of 1000, so the gain is read as a difference. For example, n =
  // 9 at multiplier 30 gives 3 x 9 x 10 = 270.
  for (const Case& c : cases) {
    GameState s;
    s.score = 1000;
    s.multiplier = c.multiplierBefore;
    s.timeLeft = c.timeBefore;
    s = Removed(s, c.n);
    EXPECT_EQ(s.score - 1000, c.gain) << "n=" << c.n << " m=" << c.multiplierBefore;
    EXPECT_EQ(s.multiplier, c.multiplierAfter) << "n=" << c.n << " m=" << c.multiplierBefore;
    EXPECT_EQ(s.timeLeft, c.timeAfter) << "n=" << c.n << " m=" << c.multiplierBefore;
  }
}

TEST(ApplyGroupOutcome, ScoreSaturatesInsteadOfOverflowing) {
  GameState s;
  s.score = std::numeric_limits<std::int32_t>::max() - 30;
  s.multiplier = 100;
  // A gain of 15000 would pass the int32 maximum. The score stops at the maximum, and a later pair
  // leaves it there.
  s = Removed(s, 100);
  EXPECT_EQ(s.score, std::numeric_limits<std::int32_t>::max());
  s = Removed(s, 2);
  EXPECT_EQ(s.score, std::numeric_limits<std::int32_t>::max());
}

TEST(StepDisplay, NothingMovesWhileShownValuesMatch) {
  GameState s;
  StepDisplay(s);
  EXPECT_EQ(s.shownScore, 0);
  EXPECT_EQ(s.shownMultiplier, 10);
  s.multiplier = 12;
  StepDisplay(s);
  StepDisplay(s);
  StepDisplay(s);
  EXPECT_EQ(s.shownMultiplier, 12) << "steps up one per frame and stops on the multiplier";
}

TEST(StepDisplay, TheShownScoreClimbsByTenAndComesToRestOnTheScore) {
  constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
  struct Case {
    std::int32_t shown, score, next;
  } cases[] = {
      {0, 0, 0},       {650, 690, 660},      {680, 690, 690},     {0, 5, 5},
      {681, 690, 690}, {682, 690, 690},  // no overshoot
      {0, 11, 10},     {MAX - 10, MAX, MAX}, {MAX - 7, MAX, MAX}, {MAX - 11, MAX, MAX - 1},
      {700, 690, 700},  // follows the score upward only
  };
  // The case {MAX - 11, MAX} ends at MAX - 1: the climb of ten near the top does not overflow.
  for (const Case& c : cases) {
    GameState s;
    s.shownScore = c.shown;
    s.score = c.score;
    StepDisplay(s);
    EXPECT_EQ(s.shownScore, c.next) << c.shown << " toward " << c.score;
    EXPECT_EQ(s.score, c.score);
  }
}

TEST(DrainTime, TimeIsFirstUsedUpOnTheThousandAndFirstDrain) {
  GameState s;
  for (int frame = 1; frame <= 1000; ++frame) {
    DrainTime(s);
    ASSERT_GT(s.timeLeft, 0.0) << "frame " << frame;
  }
  EXPECT_LT(s.timeLeft, 1e-11);
  // After 1000 drains the time is still positive but below 1e-11, so the clock first runs out on
  // drain 1001. The check uses "not > 0.0", so zero and a negative remainder both count as time
  // used up.
  DrainTime(s);
  EXPECT_FALSE(s.timeLeft > 0.0);
}

}  // namespace
}  // namespace pax
