#pragma once

// The game's window on an SDL system: opened hidden, sized for the desktop's scale and placed
// before it is first shown, shown once with its first picture, and presenting the frame image
// the picture control refers to. The pointer is read here too, against the window's client area.

#include <SDL.h>

#include <optional>
#include <string_view>

#include "platform/platform.h"
#include "window_pictures.h"
#include "x11_window.h"

namespace pax::sdl {

class MainWindow {
 public:
  MainWindow() = default;
  ~MainWindow() { close(); }
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Opens the window, hidden, with a client area of `width` x `height` frame pixels at the
  // desktop's scale; centred on the screen, frame included, when `centre`, else with its frame
  // at (x, y). Ends the program with a message when no window can be had: without one there is
  // no game to play.
  void open(std::string_view title, int x, int y, int width, int height, bool centre);
  void close();
  bool isOpen() const { return window_ != nullptr; }

  SDL_Window* window() const { return window_; }
  // The native handle createTopWindow answers: the X window's id, or SDL's window elsewhere.
  std::intptr_t nativeHandle() const;
  const x11::Window& x11() const { return x11_; }
  // Screen pixels per frame pixel, across and down; the window's size and the pointer are in
  // screen pixels.
  int scale() const { return scale_; }

  // The picture control's image: what present shows, now and at every repaint.
  void setPicture(const Image* picture) { picture_ = picture; }
  // Shows the picture: called by setPictureImage, with what changed since the last picture,
  // and whenever the system asks for the window's picture again (`whole`). The first call shows
  // the window, already holding the picture.
  void present(bool whole = false);
  // Shows the window if it has not been shown yet, with no picture of its own.
  void showIfHidden() {
    if (!shown_) show(nullptr);
  }

  // Where the pointer is in the client area now, in the frame's pixels.
  std::optional<Point> pointer() const;
  // A position in the window's pixels as one in the frame's.
  Point toFrame(int x, int y) const;

 private:
  int desktopScale(int width, int height) const;
  void centreBeforeShowing(int width, int height);
  void centreAfterShowing();
  void show(const Image* first);
  void setSdlIcon(const std::vector<IconImage>& icons);

  SDL_Window* window_ = nullptr;
  x11::Window x11_;
  const Image* picture_ = nullptr;
  bool presented_ = false;
  bool shown_ = false;
  bool backgroundPicture_ = false;   // the X server fills it with its first picture
  bool centreAfterShowing_ = false;  // its frame was not known before it was shown
  int scale_ = 1;
  WindowPictures pictures_;
};

// Without a window there is no game to play: says so, instead of running where no one sees it,
// and ends the program with status 1.
[[noreturn]] void CannotOpenWindow(const char* reason);

// The X11 window of an SDL window; empty on other systems.
x11::Window X11WindowOf(SDL_Window* window);

}  // namespace pax::sdl
