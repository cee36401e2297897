#include "box_window.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/window_model/window_layout.h"
#include "platform/window_model/yes_no_box.h"
#include "sdl_events.h"

namespace pax::sdl {

namespace {

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

// Where the box's window goes: its client area centred over the main window's, and kept on
// the main window's screen. Window managers put the frame of a window at the position it
// asks for, so the position is shifted by the frame the main window has, which the box's
// will match.
Point BoxPosition(SDL_Window* main, int width, int height) {
  int x = 0;
  int y = 0;
  int mainWidth = 0;
  int mainHeight = 0;
  int top = 0;
  int left = 0;
  SDL_GetWindowPosition(main, &x, &y);
  SDL_GetWindowSize(main, &mainWidth, &mainHeight);
  if (SDL_GetWindowBordersSize(main, &top, &left, nullptr, nullptr) != 0) top = left = 0;
  Point at{x + (mainWidth - width) / 2 - left, y + (mainHeight - height) / 2 - top};
  SDL_Rect screen;
  const int display = SDL_GetWindowDisplayIndex(main);
  if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &screen) == 0) {
    at.x = std::max(screen.x, std::min(at.x, screen.x + screen.w - width));
    at.y = std::max(screen.y, std::min(at.y, screen.y + screen.h - height));
  }
  return at;
}

// One event while the box is up; whether the box's picture has to be drawn again.
bool HandleBoxEvent(MainWindow& main, YesNoBox& box, const SDL_Event& e, Uint32 boxId) {
  const Uint32 mainId = SDL_GetWindowID(main.window());
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if (e.window.windowID == mainId && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        main.present(true);
      }
      if (e.window.windowID != boxId) return false;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) box.close();
      return e.window.event == SDL_WINDOWEVENT_EXPOSED;
    // The main window takes no keys while the box is up, so every key the game's windows
    // get is the box's, whichever of them SDL saw the keyboard focus in last.
    case SDL_KEYDOWN:
      if (IsCloseKey(e.key)) {
        box.close();
        return false;
      }
      return box.key(BoxKeyOf(e.key));
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.windowID != boxId || e.button.button != SDL_BUTTON_LEFT) return false;
      return box.leftDown(main.toFrame(e.button.x, e.button.y));
    case SDL_MOUSEBUTTONUP:
      if (e.button.windowID != boxId || e.button.button != SDL_BUTTON_LEFT) return false;
      return box.leftUp(main.toFrame(e.button.x, e.button.y));
    case SDL_MOUSEMOTION:
      if (e.motion.windowID != boxId) return false;
      return box.pointerMoved(main.toFrame(e.motion.x, e.motion.y));
    default:
      return false;
  }
}

}  // namespace

Answer RunYesNoBox(MainWindow& main, TextEngine& engine, FontHandle font, std::string_view title,
                   std::string_view text) {
  if (!main.isOpen() || !font) return Answer::NotShown;
  main.showIfHidden();
  // Laid out and drawn in the frame's pixels, shown at the main window's scale.
  YesNoBox box(LayOutYesNoBox(engine, font, text, BASE_DPI));
  const int width = box.layout().width * main.scale();
  const int height = box.layout().height * main.scale();
  Image picture(box.layout().width, box.layout().height);
  const Point at = BoxPosition(main.window(), width, height);
  const std::unique_ptr<SDL_Window, WindowDeleter> boxWindow(
      SDL_CreateWindow(std::string(title).c_str(), at.x, at.y, width, height, SDL_WINDOW_HIDDEN));
  if (!boxWindow) return Answer::NotShown;
  if (main.x11().display) {
    x11::PrepareDialog(X11WindowOf(boxWindow.get()), main.x11());
  } else {
    // Elsewhere SDL's own notion of a dialog: a window kept with its parent.
    SDL_SetWindowModalFor(boxWindow.get(), main.window());
  }
  SDL_ShowWindow(boxWindow.get());
  SDL_RaiseWindow(boxWindow.get());
  WindowPictures boxPictures;
  if (!boxPictures.open(boxWindow.get())) return Answer::NotShown;
  boxPictures.setScale(main.scale());

  const Uint32 boxId = SDL_GetWindowID(boxWindow.get());
  bool redraw = true;
  while (!box.result()) {
    if (redraw) {
      DrawYesNoBox(picture, engine, font, box);
      // Whole: a redraw also answers the system's request to repaint the box.
      boxPictures.present(picture, true);
      redraw = false;
    }
    SDL_Event e;
    // Bounded, so that a wait never outlives a lost wake-up.
    if (!SDL_WaitEventTimeout(&e, 250)) continue;
    do {
      redraw |= HandleBoxEvent(main, box, e, boxId);
    } while (!box.result() && SDL_PollEvent(&e));
  }
  return *box.result();
}

}  // namespace pax::sdl
