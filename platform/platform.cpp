/*
 * Turns the platform's typed operations into the game's: pollEvent keeps each taken event as
 * current and drops any stale pointer reading, and pointerY answers from pointerX's reading of the
 * same window, then clears it.
 */
#include "platform.h"

namespace pax {

int Platform::pollEvent() {
  reading_.reset();
  const std::optional<Event> next = takeEvent();
  if (!next) return EVENT_NONE;
  current_ = *next;
  return current_.code;
}

int Platform::pointerX(int window) {
  reading_ = PointerReading{window, pointerIn(window)};
  return reading_->point ? reading_->point->x : -1;
}

int Platform::pointerY(int window) {
  // Without a matching reading from pointerX, such as pointerX(1) then pointerY(2), it reads the
  // pointer afresh.
  if (!reading_ || reading_->window != window) reading_ = PointerReading{window, pointerIn(window)};
  const std::optional<Point> point = reading_->point;
  reading_.reset();
  return point ? point->y : -1;
}

int Platform::askYesNo(std::string_view title, std::string_view text, int flags) {
  return MessageBoxResult(yesNoBox(title, text, flags));
}

}  // namespace pax
