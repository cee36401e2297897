/*
 * Turns SDL events into the input model's events, converting pointer positions from window pixels
 * to frame pixels at the given scale, and maps keys for the game-over box. MainWindowEvents reads
 * SDL's queue without pumping it. takeWindowEvent removes only quit, display, window and system
 * events, and repaints the main window as an expose is taken. take and peek see the whole queue in
 * order.
 */
#include "sdl_events.h"

#include "platform/window_model/window_layout.h"

namespace pax::sdl {

namespace {

// Every button beyond left, middle and right becomes Other.
InputEvent::Button ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return InputEvent::Button::Left;
    case SDL_BUTTON_MIDDLE:
      return InputEvent::Button::Middle;
    case SDL_BUTTON_RIGHT:
      return InputEvent::Button::Right;
    default:
      return InputEvent::Button::Other;
  }
}

InputEvent::Kind WindowEventKind(Uint8 event) {
  using Kind = InputEvent::Kind;
  switch (event) {
    case SDL_WINDOWEVENT_CLOSE:
      return Kind::WindowClose;
    case SDL_WINDOWEVENT_MOVED:
      return Kind::WindowMoved;
    // SDL_WINDOWEVENT_RESIZED always comes with SIZE_CHANGED: one size event for both.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    // Minimize, maximize and restore are reported as the same size event as a size change.
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      return Kind::WindowSized;
    case SDL_WINDOWEVENT_EXPOSED:
      return Kind::WindowExposed;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return Kind::WindowFocus;
    default:
      return Kind::WindowOther;
  }
}

}  // namespace

bool IsCloseKey(const SDL_KeyboardEvent& key) {
  return key.keysym.sym == SDLK_F4 && (key.keysym.mod & KMOD_ALT) != 0;
}

InputEvent Translate(const SDL_Event& e, int scale) {
  using Kind = InputEvent::Kind;
  InputEvent in;
  switch (e.type) {
    case SDL_QUIT:
      in.kind = Kind::WindowClose;
      break;
    case SDL_WINDOWEVENT:
      in.kind = WindowEventKind(e.window.event);
      break;
    case SDL_MOUSEMOTION:
      in.kind = Kind::Motion;
      in.x = ToFrame(e.motion.x, scale);
      in.y = ToFrame(e.motion.y, scale);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      in.kind = e.type == SDL_MOUSEBUTTONDOWN ? Kind::ButtonDown : Kind::ButtonUp;
      in.button = ButtonOf(e.button.button);
      // clicks is SDL's count of quick successive presses, 2 for a double click.
      in.clicks = e.button.clicks;
      in.x = ToFrame(e.button.x, scale);
      in.y = ToFrame(e.button.y, scale);
      break;
    case SDL_MOUSEWHEEL:
      in.kind = Kind::Wheel;
      break;
    case SDL_KEYDOWN:
      in.kind = Kind::KeyDown;
      // Auto-repeats of a held Alt+F4 are not marked, so holding it asks to close once.
      in.closeKey = IsCloseKey(e.key) && e.key.repeat == 0;
      break;
    case SDL_KEYUP:
      in.kind = Kind::KeyUp;
      break;
    default:
      // Display, application and locale events share the window events' range.
      in.kind = e.type < SDL_KEYDOWN ? Kind::WindowOther : Kind::Other;
      break;
  }
  return in;
}

BoxKey BoxKeyOf(const SDL_KeyboardEvent& key) {
  switch (key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return BoxKey::Return;
    case SDLK_SPACE:
      return BoxKey::Space;
    case SDLK_TAB:
      return (key.keysym.mod & KMOD_SHIFT) != 0 ? BoxKey::BackTab : BoxKey::Tab;
    case SDLK_LEFT:
      return BoxKey::Left;
    case SDLK_RIGHT:
      return BoxKey::Right;
    case SDLK_UP:
      return BoxKey::Up;
    case SDLK_DOWN:
      return BoxKey::Down;
    case SDLK_y:
      return BoxKey::Y;
    case SDLK_n:
      return BoxKey::N;
    case SDLK_ESCAPE:
      return BoxKey::Escape;
    default:
      return BoxKey::Other;
  }
}

void DropQueuedInput() {
  SDL_PumpEvents();
  // Pumping first moves input the system still holds into the queue, so that input is flushed too.
  // The range runs from key presses through text input and mouse motion to the wheel.
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
}

std::optional<InputEvent> MainWindowEvents::takeWindowEvent() {
  SDL_Event e;
  // SDL_QUIT through SDL_SYSWMEVENT covers quit, application, display, window and system events.
  // The range stops before key events, so input stays queued for take.
  if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_SYSWMEVENT) <= 0) return std::nullopt;
  // Another window's event, such as one left by a closed game-over box, is still removed from the
  // queue but reported as WindowOther.
  if (e.type == SDL_WINDOWEVENT && e.window.windowID != windowId_) {
    return InputEvent{InputEvent::Kind::WindowOther};
  }
  const InputEvent in = Translate(e, scale_);
  // The window procedure's paint, at the time the system asks for it.
  if (in.kind == InputEvent::Kind::WindowExposed) exposed_();
  return in;
}

std::optional<InputEvent> MainWindowEvents::take() {
  SDL_Event e;
  if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) return std::nullopt;
  return Translate(e, scale_);
}

std::optional<InputEvent> MainWindowEvents::peek() {
  SDL_Event e;
  // Peeking leaves the event queued, so the next take returns the same one.
  if (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) return std::nullopt;
  return Translate(e, scale_);
}

}  // namespace pax::sdl
