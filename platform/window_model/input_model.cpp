#include "input_model.h"

#include <cstdlib>

namespace pax {

namespace {

std::size_t ButtonIndex(InputEvent::Button button) {
  switch (button) {
    case InputEvent::Button::Left:
      return 0;
    case InputEvent::Button::Middle:
      return 1;
    default:
      return 2;
  }
}

}  // namespace

bool IsIgnoredInput(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::Motion:
    case Kind::Wheel:
    case Kind::KeyUp:
    case Kind::Other:
      return true;
    case Kind::KeyDown:
      return !e.closeKey;
    case Kind::ButtonDown:
    case Kind::ButtonUp:
      return e.button == InputEvent::Button::Middle || e.button == InputEvent::Button::Other;
    default:
      return false;
  }
}

std::optional<Event> InputModel::poll(InputSource& source) {
  while (const std::optional<InputEvent> w = source.takeWindowEvent()) handleWindowEvent(*w);
  if (!windowEvents_.empty()) {
    const InputEvent::Kind kind = windowEvents_.front();
    windowEvents_.pop_front();
    return kind == InputEvent::Kind::WindowClose ? Event::CloseRequest() : Event::Ignored();
  }
  if (!posted_.empty()) {
    const int action = posted_.front();
    posted_.pop_front();
    return Event::Control(action, PICTURE_CONTROL);
  }
  const std::optional<InputEvent> next = source.take();
  if (!next) return std::nullopt;
  const Event answer = handle(*next);
  // On Windows the system merges pointer moves into one message; here everything the game
  // ignores goes with the poll that meets it, so that neither a pointer that never rests nor a
  // burst of wheel turns or key repeats holds a double click back behind a frame per event.
  for (std::optional<InputEvent> more = source.peek(); more && IsIgnoredInput(*more);
       more = source.peek()) {
    source.take();
    handle(*more);
  }
  return answer;
}

void InputModel::handleWindowEvent(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::WindowClose:
    case Kind::WindowMoved:
    case Kind::WindowSized:
    case Kind::WindowExposed:
    case Kind::WindowFocus:
      queueWindowEvent(e.kind);
      break;
    default:
      break;
  }
}

Event InputModel::handle(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::Motion:
      trackDrag(e.x, e.y);
      return Event::Ignored();
    case Kind::ButtonDown:
      return press(e);
    case Kind::ButtonUp:
      return release(e);
    case Kind::KeyDown:
      // Where no window manager takes Alt+F4 for itself, the window does, as on Windows.
      if (e.closeKey) queueWindowEvent(Kind::WindowClose);
      return Event::Ignored();
    default:
      return Event::Ignored();
  }
}

int InputModel::effectiveClicks(InputEvent::Button button, int sdlClicks) {
  const std::size_t i = ButtonIndex(button);
  if (sdlClicks <= 1 || restartClicks_[i]) {
    clickBase_[i] = sdlClicks - 1;
    restartClicks_[i] = false;
  }
  return sdlClicks - clickBase_[i];
}

Event InputModel::press(const InputEvent& e) {
  const bool second = effectiveClicks(e.button, e.clicks) % 2 == 0;
  switch (e.button) {
    case InputEvent::Button::Left:
      leftDown_ = true;
      dragReported_ = false;
      pressX_ = e.x;
      pressY_ = e.y;
      if (second) {
        post(ACTION_LEFT_DOUBLE_CLICK);
        return Event::Ignored();
      }
      // The first click of a pair is the control's own click notification, which Windows
      // sends while the press is dispatched: this same poll answers it.
      return Event::Control(ACTION_LEFT_CLICK, PICTURE_CONTROL);
    case InputEvent::Button::Right:
      if (second) {
        rightDoubleDown_ = true;
        post(ACTION_RIGHT_DOUBLE_CLICK);
      }
      return Event::Ignored();
    default:
      return Event::Ignored();
  }
}

Event InputModel::release(const InputEvent& e) {
  switch (e.button) {
    case InputEvent::Button::Left:
      leftDown_ = false;
      return Event::Ignored();
    case InputEvent::Button::Right:
      if (rightDoubleDown_) {
        rightDoubleDown_ = false;
      } else if (overControl(e.x, e.y)) {
        post(ACTION_RIGHT_CLICK);
      }
      return Event::Ignored();
    default:
      return Event::Ignored();
  }
}

void InputModel::trackDrag(int x, int y) {
  if (!leftDown_ || dragReported_) return;
  if (std::abs(x - pressX_) > DRAG_DISTANCE || std::abs(y - pressY_) > DRAG_DISTANCE) {
    dragReported_ = true;
    post(ACTION_DRAG_START);
  }
}

void InputModel::queueWindowEvent(InputEvent::Kind kind) {
  if (windowEvents_.empty() || windowEvents_.back() != kind) windowEvents_.push_back(kind);
}

void InputModel::dropInput() {
  posted_.clear();
  leftDown_ = false;
  dragReported_ = false;
  rightDoubleDown_ = false;
  restartClicks_.fill(true);
}

}  // namespace pax
