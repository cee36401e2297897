/*
 * Stands in for the game's platform with every input scripted: events, yes/no answers and random
 * values are handed out first in, first out, and the pointer sits where the script put it. Window
 * calls only track state for one main window (id 1) and one picture control (id 0). The control
 * needs the window open, and each picture it is given is counted, so a recorded question tells how
 * many pictures came before it.
 */
#include "scripted_platform.h"

namespace pax {

namespace {

constexpr int SCRIPTED_MAIN_WINDOW = 1;

// splitmix64: a fixed, well-mixed sequence for scripts that do not queue every value.
std::uint32_t NextInSequence(std::uint64_t& state) {
  // Advances the state in place, so each draw continues the sequence from the last one.
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

}  // namespace

// Each digit lands in the top two bits: "2" queues 2 << 30 = 0x80000000. A bad digit throws,
// leaving the digits before it queued.
void ScriptedPlatform::queueKinds(std::string_view digits) {
  for (char d : digits) {
    if (d < '0' || d > '3') throw std::invalid_argument("a tile kind is a digit from 0 to 3");
    queueRandom(static_cast<std::uint32_t>(d - '0') << 30);
  }
}

std::intptr_t ScriptedPlatform::createTopWindow(int window, int, int, int innerWidth,
                                                int innerHeight, std::string_view, std::uint32_t) {
  if (window != SCRIPTED_MAIN_WINDOW) return 0;
  windowOpen_ = true;
  clientWidth_ = innerWidth;
  clientHeight_ = innerHeight;
  return window;
}

std::intptr_t ScriptedPlatform::createPictureControl(int control, int, int, int, int,
                                                     const Image* image) {
  // Creation counts as a presented picture, since it goes through setPictureImage.
  if (!windowOpen_ || control != 0) return 0;
  controlOpen_ = true;
  setPictureImage(control, image);
  return 1;
}

void ScriptedPlatform::setPictureImage(int control, const Image* image) {
  if (!controlOpen_ || control != 0) return;
  shown_ = image;
  ++framesPresented_;
}

void ScriptedPlatform::shutdownWindowLayer() {
  windowOpen_ = false;
  controlOpen_ = false;
  shown_ = nullptr;
}

std::optional<Event> ScriptedPlatform::takeEvent() {
  if (events_.empty()) return std::nullopt;
  const Event next = events_.front();
  events_.pop_front();
  return next;
}

// Half-open bounds: with a 640-wide client area, x = 640 is outside. The initial -1 keeps the
// pointer out until setPointer is called.
bool ScriptedPlatform::pointerInside(int window) const {
  return window == SCRIPTED_MAIN_WINDOW && windowOpen_ && pointerX_ >= 0 && pointerY_ >= 0 &&
         pointerX_ < clientWidth_ && pointerY_ < clientHeight_;
}

std::optional<Point> ScriptedPlatform::pointerIn(int window) {
  if (!pointerInside(window)) return std::nullopt;
  return Point{pointerX_, pointerY_};
}

Answer ScriptedPlatform::yesNoBox(std::string_view title, std::string_view text, int flags) {
  // The answer is taken before the question is recorded, so an exhausted script records nothing.
  // onQuestion then finds the question already in questions().
  if (answers_.empty()) throw ScriptExhausted("the game asked a question and no answer was queued");
  const Answer answer = answers_.front();
  answers_.pop_front();
  questions_.push_back(
      Question{std::string(title), std::string(text), flags, answer, framesPresented_});
  onQuestion(questions_.back());
  return answer;
}

std::uint32_t ScriptedPlatform::nextRandom() {
  if (!random_.empty()) {
    const std::uint32_t value = random_.front();
    random_.pop_front();
    ++randomDrawn_;
    return value;
  }
  if (fallbackSeed_) {
    ++randomDrawn_;
    return NextInSequence(*fallbackSeed_);
  }
  throw ScriptExhausted("the game drew a random value and none was queued");
}

}  // namespace pax
