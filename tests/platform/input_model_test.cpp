#include "platform/window_model/input_model.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "tests/support/printers.h"

namespace pax::sdl {
namespace {

using Kind = InputEvent::Kind;
using Button = InputEvent::Button;

constexpr int W = 421;
constexpr int H = 450;

// SDL's queue as a list: window events are taken out of turn, input events in order.
class ListSource : public InputSource {
 public:
  void add(InputEvent e) { queue_.push_back(e); }
  std::optional<InputEvent> takeWindowEvent() override {
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
      if (IsWindowEvent(it->kind)) {
        const InputEvent e = *it;
        queue_.erase(it);
        return e;
      }
    }
    return std::nullopt;
  }
  std::optional<InputEvent> take() override {
    if (queue_.empty()) return std::nullopt;
    const InputEvent e = queue_.front();
    queue_.pop_front();
    return e;
  }
  std::optional<InputEvent> peek() override {
    if (queue_.empty()) return std::nullopt;
    return queue_.front();
  }

 private:
  static bool IsWindowEvent(Kind k) {
    return k == Kind::WindowClose || k == Kind::WindowMoved || k == Kind::WindowSized ||
           k == Kind::WindowExposed || k == Kind::WindowFocus || k == Kind::WindowOther;
  }
  std::deque<InputEvent> queue_;
};

InputEvent Press(Button b, int clicks, int x = 100, int y = 100) {
  return {Kind::ButtonDown, b, clicks, x, y};
}
InputEvent Release(Button b, int x = 100, int y = 100) {
  return {Kind::ButtonUp, b, 0, x, y};
}
InputEvent Move(int x, int y) {
  return {Kind::Motion, Button::Other, 0, x, y};
}
InputEvent Window(Kind k) {
  return {k};
}

constexpr Event Control(int action) {
  return Event::Control(action, 0);
}
// Whatever the game ignores: a release, the second press of a double click (its action comes
// with a later poll), a move, a key, a window change.
constexpr Event IGNORED = Event::Ignored();
constexpr Event CLOSE = Event::CloseRequest();

// Polls until nothing is waiting; the answers of the polls that found something.
std::vector<Event> PollAll(InputModel& model, ListSource& source) {
  std::vector<Event> answers;
  for (int guard = 0; guard < 100; ++guard) {
    const std::optional<Event> e = model.poll(source);
    if (!e) return answers;
    answers.push_back(*e);
  }
  ADD_FAILURE() << "the polls never ran dry";
  return answers;
}

struct SequenceCase {
  std::string name;
  std::vector<InputEvent> events;
  std::vector<Event> answers;
};

class Sequences : public testing::TestWithParam<SequenceCase> {};

TEST_P(Sequences, PollsAnswerOneEventEach) {
  InputModel model(W, H);
  ListSource source;
  for (const InputEvent& e : GetParam().events) source.add(e);
  EXPECT_EQ(PollAll(model, source), GetParam().answers);
}

constexpr Event LEFT_UP = IGNORED;
constexpr Event DOUBLE_PRESS = IGNORED;

INSTANTIATE_TEST_SUITE_P(
    InputModel, Sequences,
    testing::Values(
        SequenceCase{"SingleClickIsActionZeroAtOnce",
                     {Press(Button::Left, 1), Release(Button::Left)},
                     {Control(ACTION_LEFT_CLICK), LEFT_UP}},
        // The double-click action is posted by the second press and answered by a later poll,
        // after the release that was already waiting.
        SequenceCase{"DoubleClickReportsActionTwoLater",
                     {Press(Button::Left, 1), Release(Button::Left), Press(Button::Left, 2),
                      Release(Button::Left)},
                     {Control(ACTION_LEFT_CLICK), LEFT_UP, DOUBLE_PRESS,
                      Control(ACTION_LEFT_DOUBLE_CLICK), LEFT_UP}},
        SequenceCase{
            "ThreeClicksGiveOneDoubleClick",
            {Press(Button::Left, 1), Release(Button::Left), Press(Button::Left, 2),
             Release(Button::Left), Press(Button::Left, 3), Release(Button::Left)},
            {Control(ACTION_LEFT_CLICK), LEFT_UP, DOUBLE_PRESS, Control(ACTION_LEFT_DOUBLE_CLICK),
             LEFT_UP, Control(ACTION_LEFT_CLICK), LEFT_UP}},
        SequenceCase{"FourClicksGiveTwoDoubleClicks",
                     {Press(Button::Left, 1), Press(Button::Left, 2), Press(Button::Left, 3),
                      Press(Button::Left, 4)},
                     {Control(ACTION_LEFT_CLICK), DOUBLE_PRESS, Control(ACTION_LEFT_DOUBLE_CLICK),
                      Control(ACTION_LEFT_CLICK), DOUBLE_PRESS, Control(ACTION_LEFT_DOUBLE_CLICK)}},
        SequenceCase{"RightClickIsPostedOnRelease",
                     {Press(Button::Right, 1), Release(Button::Right)},
                     {IGNORED, IGNORED, Control(ACTION_RIGHT_CLICK)}},
        SequenceCase{"RightReleaseOutsideTheWindowIsNoClick",
                     {Press(Button::Right, 1), Release(Button::Right, W, 10)},
                     {IGNORED, IGNORED}},
        SequenceCase{"RightDoubleClickEndsWithoutARightClick",
                     {Press(Button::Right, 1), Release(Button::Right), Press(Button::Right, 2),
                      Release(Button::Right)},
                     {IGNORED, IGNORED, Control(ACTION_RIGHT_CLICK), IGNORED,
                      Control(ACTION_RIGHT_DOUBLE_CLICK), IGNORED}},
        SequenceCase{"MiddleButtonDoesNothing",
                     {Press(Button::Middle, 1), Press(Button::Middle, 2), Release(Button::Middle)},
                     {IGNORED}},
        // Moves waiting one behind the other cost one poll, so a pointer that never rests
        // delays the double click by no more than a poll per gap between its presses.
        SequenceCase{
            "MovesInARowAreOnePoll",
            {Move(1, 1), Move(2, 2), Move(3, 3), Press(Button::Left, 1, 3, 3), Move(3, 4),
             Move(3, 4), Press(Button::Left, 2, 3, 4), Move(4, 4)},
            {IGNORED, Control(ACTION_LEFT_CLICK), DOUBLE_PRESS, Control(ACTION_LEFT_DOUBLE_CLICK)}},
        SequenceCase{
            "NoDragWithinTheDragDistance",
            {Press(Button::Left, 1, 100, 100), Move(100 + DRAG_DISTANCE, 100 - DRAG_DISTANCE)},
            {Control(ACTION_LEFT_CLICK)}},
        SequenceCase{"DragStartsBeyondTheDragDistanceOnce",
                     {Press(Button::Left, 1, 100, 100), Move(100, 100 + DRAG_DISTANCE + 1),
                      InputEvent{Kind::KeyUp}, Move(150, 150)},
                     {Control(ACTION_LEFT_CLICK), Control(ACTION_DRAG_START)}},
        // The distance is reached by a move that was merged into an earlier poll.
        SequenceCase{
            "DragSeenInMergedMoves",
            {Press(Button::Left, 1, 100, 100), Move(101, 100), Move(200, 100), Move(101, 100)},
            {Control(ACTION_LEFT_CLICK), Control(ACTION_DRAG_START)}},
        SequenceCase{"EveryPressCanStartADragOfItsOwn",
                     {Press(Button::Left, 1, 100, 100), Move(150, 100), Release(Button::Left),
                      Press(Button::Left, 1, 150, 100), Move(150, 100 - DRAG_DISTANCE - 1)},
                     {Control(ACTION_LEFT_CLICK), Control(ACTION_DRAG_START), LEFT_UP,
                      Control(ACTION_LEFT_CLICK), Control(ACTION_DRAG_START)}},
        SequenceCase{"NoDragAfterTheButtonIsUp",
                     {Press(Button::Left, 1, 100, 100), Release(Button::Left), Move(200, 200)},
                     {Control(ACTION_LEFT_CLICK), LEFT_UP}},
        // Window events jump the queue; two close requests in a row wait as one.
        SequenceCase{"CloseRequestsWaitAsOne",
                     {Move(5, 5), Window(Kind::WindowClose), Window(Kind::WindowClose)},
                     {CLOSE, IGNORED}},
        SequenceCase{
            "CloseRequestsApartWaitApart",
            {Window(Kind::WindowClose), Window(Kind::WindowMoved), Window(Kind::WindowClose)},
            {CLOSE, IGNORED, CLOSE}},
        SequenceCase{"WindowEventsInTheirOrder",
                     {Window(Kind::WindowExposed), Window(Kind::WindowFocus),
                      Window(Kind::WindowSized), Window(Kind::WindowOther)},
                     {IGNORED, IGNORED, IGNORED}},
        SequenceCase{
            "WindowEventsJumpTheQueue",
            {Press(Button::Left, 1), Press(Button::Left, 2), Window(Kind::WindowMoved)},
            {IGNORED, Control(ACTION_LEFT_CLICK), DOUBLE_PRESS, Control(ACTION_LEFT_DOUBLE_CLICK)}},
        SequenceCase{"AltF4ReachingTheWindowIsACloseRequest",
                     {InputEvent{Kind::KeyDown, Button::Other, 0, 0, 0, true},
                      InputEvent{Kind::KeyUp}, InputEvent{Kind::KeyDown}},
                     {IGNORED, CLOSE}}),
    [](const testing::TestParamInfo<SequenceCase>& p) { return p.param.name; });

InputEvent Wheel() {
  return {Kind::Wheel};
}
InputEvent Key(Kind k) {
  return {k};
}
const InputEvent ALT_F4{Kind::KeyDown, Button::Other, 0, 0, 0, true};

std::vector<InputEvent> Repeated(int count, const std::vector<InputEvent>& events) {
  std::vector<InputEvent> all;
  for (int i = 0; i < count; ++i) all.insert(all.end(), events.begin(), events.end());
  return all;
}

std::vector<InputEvent> Joined(std::vector<std::vector<InputEvent>> parts) {
  std::vector<InputEvent> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const std::vector<InputEvent> DOUBLE_CLICK = {Press(Button::Left, 1), Release(Button::Left),
                                              Press(Button::Left, 2), Release(Button::Left)};

// Input the game ignores goes with the poll that meets it, whatever it is and however much of
// it waits, so that the double click's report comes within a few polls of its first press.
// Presses of the left and right buttons, Alt+F4 and window events keep a poll each.
INSTANTIATE_TEST_SUITE_P(
    IgnoredInput, Sequences,
    testing::Values(
        SequenceCase{"WheelBurstBeforeADoubleClickIsOnePoll",
                     Joined({Repeated(200, {Wheel()}), DOUBLE_CLICK}),
                     {IGNORED, Control(ACTION_LEFT_CLICK), LEFT_UP, DOUBLE_PRESS,
                      Control(ACTION_LEFT_DOUBLE_CLICK), LEFT_UP}},
        SequenceCase{
            "HeldKeyRepeatsGoWithThePress",
            Joined({{Press(Button::Left, 1)},
                    Repeated(500, {Key(Kind::KeyDown)}),
                    {Key(Kind::KeyUp), Release(Button::Left), Press(Button::Left, 2)}}),
            {Control(ACTION_LEFT_CLICK), LEFT_UP, DOUBLE_PRESS, Control(ACTION_LEFT_DOUBLE_CLICK)}},
        SequenceCase{"EveryIgnoredKindMerges",
                     {Move(5, 5), Wheel(), Key(Kind::KeyDown), Key(Kind::KeyUp),
                      Press(Button::Middle, 1), Release(Button::Middle), Press(Button::Other, 1),
                      Release(Button::Other), InputEvent{Kind::Other}, Move(6, 6)},
                     {IGNORED}},
        SequenceCase{"WheelBetweenTheClicksOfADoubleClick",
                     {Press(Button::Left, 1), Wheel(), Wheel(), Release(Button::Left), Wheel(),
                      Press(Button::Left, 2), Wheel(), Release(Button::Left)},
                     {Control(ACTION_LEFT_CLICK), LEFT_UP, DOUBLE_PRESS,
                      Control(ACTION_LEFT_DOUBLE_CLICK), LEFT_UP}},
        SequenceCase{"RightButtonKeepsItsPolls",
                     {Wheel(), Press(Button::Right, 1), Wheel(), Release(Button::Right), Wheel()},
                     {IGNORED, IGNORED, IGNORED, Control(ACTION_RIGHT_CLICK)}},
        SequenceCase{"AltF4IsNotTakenWithOtherKeys",
                     {Key(Kind::KeyDown), Key(Kind::KeyUp), ALT_F4, Key(Kind::KeyUp)},
                     {IGNORED, IGNORED, CLOSE}},
        SequenceCase{"CloseRequestsStillComeFirst",
                     Joined({Repeated(50, {Wheel()}), {Window(Kind::WindowClose)}, DOUBLE_CLICK}),
                     {CLOSE, IGNORED, Control(ACTION_LEFT_CLICK), LEFT_UP, DOUBLE_PRESS,
                      Control(ACTION_LEFT_DOUBLE_CLICK), LEFT_UP}}),
    [](const testing::TestParamInfo<SequenceCase>& p) { return p.param.name; });

TEST(InputModel, DropInputForgetsAWaitingDoubleClick) {
  InputModel model(W, H);
  ListSource source;
  source.add(Press(Button::Left, 1));
  source.add(Press(Button::Left, 2));
  ASSERT_EQ(model.poll(source), Control(ACTION_LEFT_CLICK));
  ASSERT_EQ(model.poll(source), DOUBLE_PRESS);
  model.dropInput();
  EXPECT_EQ(model.poll(source), std::nullopt);
}

// SDL's count goes on across the game-over box; after it, the next press is a first click, and
// the count runs on from there.
TEST(InputModel, ClickCountStartsAfreshAfterDropInput) {
  InputModel model(W, H);
  ListSource source;
  source.add(Press(Button::Left, 1));
  ASSERT_EQ(PollAll(model, source), std::vector<Event>{Control(ACTION_LEFT_CLICK)});
  model.dropInput();
  for (int clicks : {2, 3, 4}) source.add(Press(Button::Left, clicks));
  EXPECT_EQ(PollAll(model, source),
            (std::vector<Event>{Control(ACTION_LEFT_CLICK), DOUBLE_PRESS,
                                Control(ACTION_LEFT_DOUBLE_CLICK), Control(ACTION_LEFT_CLICK)}));
}

TEST(InputModel, DropInputEndsADrag) {
  InputModel model(W, H);
  ListSource source;
  source.add(Press(Button::Left, 1, 100, 100));
  ASSERT_EQ(model.poll(source), Control(ACTION_LEFT_CLICK));
  model.dropInput();
  source.add(Move(200, 200));
  EXPECT_EQ(PollAll(model, source), std::vector<Event>{IGNORED});
}

// A release of the right button is a right click only over the picture control, which fills
// the client area: its edge pixels count, the ones just past them do not.
TEST(InputModel, RightClickOnlyOnReleaseOverTheControl) {
  struct Case {
    int x, y;
    bool click;
  } cases[] = {
      {0, 0, true},    {W - 1, H - 1, true}, {W - 1, 0, true},   {0, H - 1, true},
      {-1, 10, false}, {10, -1, false},      {W, 10, false},     {10, H, false},
      {-1, -1, false}, {W, H, false},        {-5000, 10, false}, {10, 5000, false},
  };
  for (const Case& c : cases) {
    InputModel model(W, H);
    ListSource source;
    // The press is over the control; only the release's position decides.
    source.add(Press(Button::Right, 1, 100, 100));
    source.add(Release(Button::Right, c.x, c.y));
    const std::vector<Event> expected =
        c.click ? std::vector<Event>{IGNORED, IGNORED, Control(ACTION_RIGHT_CLICK)}
                : std::vector<Event>{IGNORED, IGNORED};
    EXPECT_EQ(PollAll(model, source), expected) << c.x << "," << c.y;
  }
}

// What a press counts as after the game-over box: each button's count starts afresh from its
// first press after the box, whatever SDL counts for it and whatever the other buttons did.
struct DropCase {
  std::string name;
  std::vector<InputEvent> before;  // polled before dropInput
  std::vector<InputEvent> after;
  std::vector<Event> answers;  // of the polls after dropInput
};

class AfterDropInput : public testing::TestWithParam<DropCase> {};

TEST_P(AfterDropInput, PollsAnswer) {
  InputModel model(W, H);
  ListSource source;
  for (const InputEvent& e : GetParam().before) source.add(e);
  PollAll(model, source);
  model.dropInput();
  for (const InputEvent& e : GetParam().after) source.add(e);
  EXPECT_EQ(PollAll(model, source), GetParam().answers);
}

INSTANTIATE_TEST_SUITE_P(
    InputModel, AfterDropInput,
    testing::Values(
        // SDL began a new count of its own after the box: that press is a first click too.
        DropCase{"SdlsNewCountIsAFirstClick",
                 {Press(Button::Left, 1)},
                 {Press(Button::Left, 2), Press(Button::Left, 1), Press(Button::Left, 2)},
                 {Control(ACTION_LEFT_CLICK), Control(ACTION_LEFT_CLICK), DOUBLE_PRESS,
                  Control(ACTION_LEFT_DOUBLE_CLICK)}},
        DropCase{
            "EachButtonRestartsItsOwnCount",
            {Press(Button::Left, 1), Press(Button::Left, 2)},
            {Press(Button::Middle, 2), Press(Button::Left, 3), Press(Button::Left, 4)},
            {IGNORED, Control(ACTION_LEFT_CLICK), DOUBLE_PRESS, Control(ACTION_LEFT_DOUBLE_CLICK)}},
        DropCase{"TheRightButtonStartsAfreshToo",
                 {Press(Button::Right, 1), Release(Button::Right)},
                 {Press(Button::Right, 2), Release(Button::Right), Press(Button::Right, 3),
                  Release(Button::Right)},
                 {IGNORED, IGNORED, Control(ACTION_RIGHT_CLICK), IGNORED,
                  Control(ACTION_RIGHT_DOUBLE_CLICK), IGNORED}},
        // The box took the release of a right double click: the next right click is a click.
        DropCase{"ARightDoubleClickCutShortLeavesNoTrace",
                 {Press(Button::Right, 1), Release(Button::Right), Press(Button::Right, 2)},
                 {Press(Button::Right, 1), Release(Button::Right)},
                 {IGNORED, IGNORED, Control(ACTION_RIGHT_CLICK)}}),
    [](const testing::TestParamInfo<DropCase>& p) { return p.param.name; });

// A window event that arrives while a posted action waits is answered before the action.
TEST(InputModel, AWindowEventComesBeforeAWaitingAction) {
  InputModel model(W, H);
  ListSource source;
  source.add(Press(Button::Left, 1));
  source.add(Press(Button::Left, 2));
  ASSERT_EQ(model.poll(source), Control(ACTION_LEFT_CLICK));
  ASSERT_EQ(model.poll(source), DOUBLE_PRESS);
  source.add(Window(Kind::WindowClose));
  EXPECT_EQ(PollAll(model, source), (std::vector<Event>{CLOSE, Control(ACTION_LEFT_DOUBLE_CLICK)}));
}

}  // namespace
}  // namespace pax::sdl
