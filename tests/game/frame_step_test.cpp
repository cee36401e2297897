/*
 * Drives the game through a scripted platform and checks the frame step one frame at a time: which
 * cell the pointer lands on, the first deal, each frame's sleep, drain and present, removing a
 * pair, and the game-over question that either restarts or exits. ScriptedGame deals BOARD_TEXT
 * from queued random values, so every case starts from the same board. The count of random values
 * drawn shows when a refill or a new board was dealt. An exit arrives as a thrown ProcessExit,
 * which the cases catch to read its code.
 */
#include "game/frame_step.h"

#include <gtest/gtest.h>

#include "tests/support/block_text_engine.h"
#include "tests/support/board_text.h"
#include "tests/support/scripted_game.h"

namespace pax {
namespace {

using test::BoardFromText;
using test::BoardToText;
using test::ScriptedGame;

// Column 0 holds a pair of 1s at rows 0 and 1; every other tile is alone.
constexpr std::string_view BOARD_TEXT =
    "1023102310\n"
    "1230123012\n"
    "2301230123\n"
    "3012301230\n"
    "0123012301\n"
    "1230123012\n"
    "2301230123\n"
    "3012301230\n"
    "0123012301\n"
    "1230123012\n";

// Cells sit 42 pixels apart with a one-pixel grid line first, so the tile pixels of column c run
// from 42c+1 to 42c+41. Thus 43 and 85 fall one pixel into column 1 and row 2, 419 is the last
// pixel of cell 9, 0, 42 and 84 are grid lines, and 420 is the border.
TEST(CellUnderPointer, ActsOnTheTileDrawnUnderThePointer) {
  struct Case {
    int x, y;
    std::optional<Cell> cell;
  } cases[] = {
      {1, 1, Cell{0, 0}},      {41, 41, Cell{0, 0}},    {40, 20, Cell{0, 0}},  // last tile columns
      {43, 85, Cell{1, 2}},    {419, 419, Cell{9, 9}},  {379, 1, Cell{9, 0}},
      {0, 20, std::nullopt},   {42, 20, std::nullopt},  {20, 84, std::nullopt},   // the grid
      {420, 20, std::nullopt}, {20, 420, std::nullopt}, {20, 430, std::nullopt},  // border, strip
      {-1, -1, std::nullopt},  {-1, 20, std::nullopt},  {20, -1, std::nullopt},   // outside
  };
  for (const Case& c : cases) EXPECT_EQ(CellUnderPointer(c.x, c.y), c.cell) << c.x << "," << c.y;
}

TEST(StartGame, DealsTheFirstBoardAndOpensTheWindow) {
  ScriptedGame g(BOARD_TEXT);
  EXPECT_EQ(BoardToText(g.game.state.board), BoardToText(BoardFromText(BOARD_TEXT)));
  // The deal draws exactly one random value for each of the 100 cells.
  EXPECT_EQ(g.platform.randomDrawn(), 100u);
  EXPECT_TRUE(g.platform.windowOpen());
  // This compares addresses: the window is handed the game's own frame image.
  EXPECT_EQ(g.platform.shownImage(), &g.game.picture.frameImage);
  EXPECT_EQ(g.game.picture.frameImage.width(), 421);
  EXPECT_EQ(g.game.picture.frameImage.height(), 450);
  const GameState& s = g.game.state;
  EXPECT_EQ(s.timeLeft, 100.0);
  EXPECT_EQ(s.score, 0);
  EXPECT_EQ(s.multiplier, 10);
  EXPECT_EQ(s.shownMultiplier, 10);
}

TEST(FrameStep, EachStepSleepsDrainsAndPresentsOnce) {
  ScriptedGame g(BOARD_TEXT);
  const int presented = g.platform.framesPresented();
  g.runFrames(3);
  // Three steps sleep 60 ms in all, 20 ms each, and each step drains 0.1 from the 100 units of
  // time.
  EXPECT_EQ(g.platform.sleptMs(), 60);
  EXPECT_DOUBLE_EQ(g.game.state.timeLeft, 99.7);
  EXPECT_EQ(g.platform.framesPresented(), presented + 3);
}

TEST(FrameStep, DoubleClickOnAPairRemovesItAndScores) {
  ScriptedGame g(BOARD_TEXT);
  // The refill draws these in queue order, kind 2 then kind 3, for the two emptied cells of column
  // 0.
  g.platform.queueRandom(test::ValueForKind(2));
  g.platform.queueRandom(test::ValueForKind(3));
  g.doubleClickCell(0, 1);
  g.runFrames(1);
  const GameState& s = g.game.state;
  EXPECT_EQ(s.groupCount, 2);
  // 20 is the pair's 2 tiles times multiplier 10. The time loses the frame's 0.1 drain and a 5.0
  // penalty for the removal.
  EXPECT_EQ(s.score, 20);
  EXPECT_EQ(s.board.at(0, 0), 3) << "the second new tile lands on top";
  EXPECT_EQ(s.board.at(0, 1), 2);
  EXPECT_DOUBLE_EQ(s.timeLeft, 100.0 - 0.1 - 5.0);
}

// A pointer that moves to `after` once it has been read: the cell comes from the position
// before the move only when x is asked first and y is answered from the same reading.
class PointerMovingWhenRead : public ScriptedPlatform {
 protected:
  // Returns the position read before the move, then moves the pointer, so any second reading
  // within the same step sees `after`.
  std::optional<Point> pointerIn(int window) override {
    const std::optional<Point> p = ScriptedPlatform::pointerIn(window);
    setPointer(after.x, after.y);
    return p;
  }

 public:
  // Holds pixel coordinates despite its type; they go straight to setPointer.
  Cell after{};
};

TEST(FrameStep, ReadsThePointerOnceXFirst) {
  PointerMovingWhenRead platform;
  // The board's 100 values are queued first. The fallback sequence then supplies later draws, such
  // as the refill after the removal.
  for (std::int32_t cell : BoardFromText(BOARD_TEXT).cells)
    platform.queueRandom(test::ValueForKind(cell));
  platform.fallBackToSequence(12345);
  Game game(platform);
  StartGame(game);
  // On the pair of 1s at (0, 1). Asking y first reads (7, 1), and a second reading for y
  // (0, 9): lone tiles both.
  platform.setPointer(21, CELL_PITCH + 21);
  // (7*42+21, 9*42+21) is the middle of cell (7, 9).
  platform.after = {7 * CELL_PITCH + 21, 9 * CELL_PITCH + 21};
  platform.queueEvent(Event::Control(ACTION_LEFT_DOUBLE_CLICK, BOARD_VIEW));
  FrameStep(game);
  // Only a removal of the pair at (0, 1) gives group count 2 and score 20, and only a single
  // reading taken x first lands there.
  EXPECT_EQ(game.state.groupCount, 2);
  EXPECT_EQ(game.state.score, 20);
}

TEST(FrameStep, OnlyALeftDoubleClickOnTheBoardActs) {
  // Each event differs from a left double-click on BOARD_VIEW in just one respect: the button, the
  // kind of click, the control, or being an ignored event.
  const Event ignored[] = {
      Event::Control(ACTION_LEFT_CLICK, BOARD_VIEW),
      Event::Control(ACTION_RIGHT_CLICK, BOARD_VIEW),
      Event::Control(ACTION_RIGHT_DOUBLE_CLICK, BOARD_VIEW),
      Event::Control(ACTION_DRAG_START, BOARD_VIEW),
      Event::Control(ACTION_LEFT_DOUBLE_CLICK, 1),
      Event::Ignored(515),
      Event::Ignored(),
  };
  for (const auto& event : ignored) {
    ScriptedGame g(BOARD_TEXT);
    // (20, 20) lies on the pair's tile at (0, 0), so the event alone decides whether anything
    // happens.
    g.platform.setPointer(20, 20);
    g.platform.queueEvent(event);
    g.runFrames(1);
    EXPECT_EQ(BoardToText(g.game.state.board), BoardToText(BoardFromText(BOARD_TEXT)))
        << event.code << " " << event.action << " " << event.control;
    EXPECT_EQ(g.game.state.score, 0);
  }
}

TEST(FrameStep, MissedDoubleClicksChangeNothing) {
  struct Case {
    const char* what;
    int x, y;
  } cases[] = {
      {"a lone tile", 5 * 42 + 20, 5 * 42 + 20},
      {"the pointer left the window", -1, -1},
      {"the grid line below a pair tile", 20, 42},
      {"the status strip", 20, 440},
  };
  for (const Case& c : cases) {
    ScriptedGame g(BOARD_TEXT);
    g.doubleClickAt(c.x, c.y);
    g.runFrames(1);
    const GameState& s = g.game.state;
    EXPECT_EQ(BoardToText(s.board), BoardToText(BoardFromText(BOARD_TEXT))) << c.what;
    EXPECT_EQ(s.score, 0) << c.what;
    EXPECT_EQ(s.multiplier, 10) << c.what;
    // The frame drains its usual 0.1 with no penalty, and no refill draws go past the deal's 100.
    EXPECT_DOUBLE_EQ(s.timeLeft, 99.9) << c.what;
    EXPECT_EQ(g.platform.randomDrawn(), 100u) << c.what;
  }
}

TEST(FrameStep, CloseRequestExitsWithCodeZero) {
  ScriptedGame g(BOARD_TEXT);
  g.platform.queueEvent(Event::CloseRequest());
  // The close request ends the step by throwing ProcessExit, so reaching FAIL means the step
  // returned normally.
  try {
    g.runFrames(1);
    FAIL() << "the game went on after a close request";
  } catch (const ProcessExit& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  EXPECT_FALSE(g.platform.windowOpen());
  // Closing the window asks no game-over question.
  EXPECT_TRUE(g.platform.questions().empty());
}

TEST(FrameStep, TimeRunsOutOnTheThousandAndFirstStep) {
  ScriptedGame g(BOARD_TEXT);
  g.game.state.multiplier = 37;  // the finished game's multiplier, to see it step down later
  g.game.state.shownMultiplier = 37;
  g.game.state.score = 480;
  g.game.state.shownScore = 480;
  // After 1000 drains of 0.1 the game has not yet ended; the question comes in the next step.
  g.runFrames(1000);
  EXPECT_TRUE(g.platform.questions().empty());
  g.platform.queueAnswer(Answer::Yes);
  g.runFrames(1);
  ASSERT_EQ(g.platform.questions().size(), 1u);
  const auto& q = g.platform.questions()[0];
  EXPECT_EQ(q.title, "Game Over");
  EXPECT_EQ(q.text, "Game Over - Score: 480.\nPlay again?");
  EXPECT_EQ(q.flags, MB_YESNO);

  // A new game: score and the shown score start from 0, a new board is dealt.
  const GameState& s = g.game.state;
  EXPECT_EQ(s.score, 0);
  EXPECT_EQ(s.shownScore, 0);
  EXPECT_EQ(s.timeLeft, 100.0);
  EXPECT_EQ(s.multiplier, 10);
  EXPECT_EQ(s.shownMultiplier, 37) << "steps down over the next frames";
  // The restart deals a new board, drawing 100 more random values for 200 in all.
  EXPECT_EQ(g.platform.randomDrawn(), 200u);
  g.runFrames(1);
  // The shown multiplier steps down by one per frame.
  EXPECT_EQ(s.shownMultiplier, 36);
}

TEST(FrameStep, EveryAnswerButNoPlaysAgain) {
  const std::pair<Answer, bool> cases[] = {
      {Answer::Yes, true}, {Answer::NotShown, true}, {Answer::No, false}};
  // Only No exits, with code 0; Yes and NotShown both start a new game.
  for (auto [answer, playsAgain] : cases) {
    ScriptedGame g(BOARD_TEXT);
    // 0.05 is less than one frame's 0.1 drain, so the first step runs the time out.
    g.game.state.timeLeft = 0.05;
    g.platform.queueAnswer(answer);
    bool exited = false;
    try {
      g.runFrames(1);
    } catch (const ProcessExit& exit) {
      exited = true;
      EXPECT_EQ(exit.code, 0);
    }
    EXPECT_EQ(exited, !playsAgain) << "answer " << MessageBoxResult(answer);
    EXPECT_EQ(g.platform.questions().size(), 1u);
  }
}

TEST(FrameStep, EventInTheTimeOutFrameDoesNotActAfterTheQuestion) {
  {
    ScriptedGame g(BOARD_TEXT);
    g.game.state.timeLeft = 0.05;
    g.platform.queueEvent(Event::CloseRequest());
    // The close request queued in the time-out frame ends the process before any question is
    // asked.
    EXPECT_THROW(g.runFrames(1), ProcessExit);
    EXPECT_TRUE(g.platform.questions().empty()) << "a close request leaves without asking";
  }
  {
    ScriptedGame g(BOARD_TEXT);
    g.game.state.timeLeft = 0.05;
    g.platform.queueAnswer(Answer::Yes);
    // A double-click on the pair in the frame that runs the time out is not applied: it scores no
    // points and draws no refill.
    g.doubleClickCell(0, 1);
    g.runFrames(1);
    ASSERT_EQ(g.platform.questions().size(), 1u);
    EXPECT_EQ(g.game.state.score, 0);
    EXPECT_EQ(g.platform.randomDrawn(), 200u) << "only the new board was drawn";
  }
}

TEST(FrameStep, PenaltyThatUsesUpTheTimeEndsTheGameAfterShowingTheFinalFrame) {
  test::BlockTextEngine text;
  ScriptedGame g(BOARD_TEXT, &text);
  // The pair at (0, 0) costs 5.0 on top of the 0.1 drain, which takes 3.0 below zero. Its 2 × 30
  // points still count, giving the 160 in the question.
  g.game.state.timeLeft = 3.0;
  g.game.state.score = 100;
  g.game.state.multiplier = 30;
  g.game.state.shownMultiplier = 30;
  g.platform.queueAnswer(Answer::Yes);
  g.doubleClickCell(0, 0);
  const int presented = g.platform.framesPresented();
  g.runFrames(1);

  ASSERT_EQ(g.platform.questions().size(), 1u);
  const auto& q = g.platform.questions()[0];
  EXPECT_EQ(q.text, "Game Over - Score: 160.\nPlay again?") << "the pair's points count";
  EXPECT_EQ(q.framesPresented, presented + 2) << "the final frame is on screen before the box";
  // The final frame shows the final score at once, not a step of the climb toward it; the
  // multiplier takes its usual step down, from 30 to 29.
  ASSERT_GE(text.texts.size(), 2u);
  // The last two texts drawn are the score, then the multiplier.
  EXPECT_EQ(text.texts[text.texts.size() - 2], "Score: 160");
  EXPECT_EQ(text.texts.back(), "x3");

  const GameState& s = g.game.state;
  EXPECT_EQ(s.score, 0);
  EXPECT_EQ(s.shownScore, 0);
  EXPECT_EQ(s.timeLeft, 100.0);
  EXPECT_EQ(s.multiplier, 10);
  EXPECT_EQ(s.shownMultiplier, 10);
  // The 100 values of the deal, 2 for the refill and 100 for the new board.
  EXPECT_EQ(g.platform.randomDrawn(), 202u) << "two refill tiles and a new board";
}

// A pair's penalty ends the game in the frame it leaves no time at all, as it does when it
// leaves less than none; with any time left the game goes on.
TEST(FrameStep, PenaltyEndsTheGameWhenItLeavesNoTime) {
  struct Case {
    double timeBefore;  // before the frame's drain
    bool ends;
  } cases[] = {{3.0, true}, {5.1, true}, {5.2, false}, {50.0, false}};
  // With doubles, 5.1 - 0.1 - 5.0 must come out as exactly 0.0, so the 5.1 case tests no time at
  // all rather than a tiny remainder.
  ASSERT_EQ(5.1 - 0.1 - 5.0, 0.0) << "the drain and the penalty leave exactly nothing";
  for (const Case& c : cases) {
    ScriptedGame g(BOARD_TEXT);
    g.game.state.timeLeft = c.timeBefore;
    g.platform.queueAnswer(Answer::Yes);
    g.doubleClickCell(0, 0);
    g.runFrames(1);
    EXPECT_EQ(g.platform.questions().size(), c.ends ? 1u : 0u) << c.timeBefore;
    // When the game ends, the restart resets the score to 0; when it goes on, the score holds the
    // pair's 20 points.
    EXPECT_EQ(g.game.state.score, c.ends ? 0 : 20) << c.timeBefore;
  }
}

}  // namespace
}  // namespace pax
