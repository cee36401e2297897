#include "main_window.h"

#include <SDL_syswm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/window_model/first_frame.h"
#include "platform/window_model/icon_file.h"
#include "platform/window_model/window_layout.h"

namespace pax::sdl {

namespace {

// How long the window manager may take to say what frame the window will get before the window
// is shown where it is. The wait is only for a window manager that has said it answers; those
// answer within a few milliseconds.
constexpr int FRAME_WAIT_MS = 300;

const std::uint8_t ICON_FILE[] = {
#include "paxmorella_ico.inc"
};

}  // namespace

void CannotOpenWindow(const char* reason) {
  std::fprintf(stderr, "paxmorella: cannot open a window: %s\n", reason);
  SDL_Quit();
  std::exit(1);
}

x11::Window X11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return x11::Window{info.info.x11.display, info.info.x11.window};
}

void MainWindow::open(std::string_view title, int x, int y, int width, int height, bool centre) {
  // Without centring, (x, y) is where the frame goes, which is where window managers put
  // a frame for a position that a program asks for.
  constexpr int CENTRED = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(0));
  window_ = SDL_CreateWindow(std::string(title).c_str(), centre ? CENTRED : x, centre ? CENTRED : y,
                             width, height, SDL_WINDOW_HIDDEN);
  if (!window_) CannotOpenWindow(SDL_GetError());

  x11_ = X11WindowOf(window_);
  // The window stays hidden until it has its first picture (present), and is sized and
  // placed before that, so that it appears once, where it stays, showing the board. Its size
  // is in the screen's pixels, and the pointer's position too.
  scale_ = desktopScale(width, height);
  if (scale_ > 1) SDL_SetWindowSize(window_, width * scale_, height * scale_);
  if (!pictures_.open(window_)) CannotOpenWindow(SDL_GetError());
  pictures_.setScale(scale_);
  const std::vector<IconImage> icons = DecodeIconFile(ICON_FILE);
  if (x11_.display) {
    x11::PrepareMainWindow(x11_, icons);
  } else {
    setSdlIcon(icons);
  }
  if (centre) centreBeforeShowing(width * scale_, height * scale_);
}

void MainWindow::close() {
  pictures_.close();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  x11_ = {};
  shown_ = false;
  picture_ = nullptr;
}

std::intptr_t MainWindow::nativeHandle() const {
  return x11_.display ? static_cast<std::intptr_t>(x11_.id)
                      : reinterpret_cast<std::intptr_t>(window_);
}

Point MainWindow::toFrame(int x, int y) const {
  return {ToFrame(x, scale_), ToFrame(y, scale_)};
}

// The factor the desktop asks for, as far as the window still fits on its screen at it.
int MainWindow::desktopScale(int width, int height) const {
  const int wanted =
      x11_.display ? DesktopScale(std::getenv("GDK_SCALE"), x11::Resources(x11_)) : 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return FittingScale(wanted, width, height, usable.w, usable.h);
}

// SDL_WINDOWPOS_CENTERED centres the client area, and the window manager then hangs the
// frame off that position, so the whole window would end up right of and below the middle.
// The window manager says what frame it will put around the window before it is shown, and
// the window goes where that frame is centred. A window manager that does not say so beforehand
// gets the window moved once its frame is known (centreAfterShowing); without a window manager
// there is no frame and the client area is centred already.
void MainWindow::centreBeforeShowing(int width, int height) {
  if (!x11_.display || !x11::WindowManagerRunning(x11_)) return;
  const std::optional<FrameExtents> frame = x11::FrameExtentsBeforeShowing(x11_, FRAME_WAIT_MS);
  SDL_Rect screen;
  if (!frame || SDL_GetDisplayBounds(0, &screen) != 0) {
    centreAfterShowing_ = true;
    return;
  }
  const Point at =
      CentredClientPosition({screen.x, screen.y, screen.w, screen.h}, width, height, *frame);
  x11::PlaceBeforeShowing(x11_, {at.x - frame->left, at.y - frame->top});
}

void MainWindow::centreAfterShowing() {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(FRAME_WAIT_MS);
  do {
    SDL_PumpEvents();
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return;
    if (top || left || bottom || right) {
      SDL_Rect screen;
      if (SDL_GetDisplayBounds(0, &screen) != 0) return;
      const Point at = CentredClientPosition({screen.x, screen.y, screen.w, screen.h}, width,
                                             height, {left, right, top, bottom});
      SDL_SetWindowPosition(window_, at.x, at.y);
      return;
    }
    SDL_Delay(1);
  } while (std::chrono::steady_clock::now() < deadline);
}

// Shows the window for the first time, on X11 with `first` (the window's first picture, in
// device pixels) as what the server fills it with at once, before the program draws.
void MainWindow::show(const Image* first) {
  if (x11_.display && first) {
    x11::ShowsPicture(x11_, first);
    backgroundPicture_ = true;
  }
  SDL_ShowWindow(window_);
  shown_ = true;
  if (centreAfterShowing_) centreAfterShowing();
}

void MainWindow::setSdlIcon(const std::vector<IconImage>& icons) {
  const IconImage* largest = nullptr;
  for (const IconImage& image : icons) {
    if (!largest || image.size > largest->size) largest = &image;
  }
  if (!largest) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(largest->pixels.data()), largest->size, largest->size, 32,
      4 * largest->size, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

void MainWindow::present(bool whole) {
  if (!window_ || !picture_ || picture_->empty()) return;
  if (!shown_) show(x11_.display ? &pictures_.scaled(*picture_) : nullptr);
  pictures_.present(*picture_, whole);
  // Once the window is on screen the picture is the program's to redraw, and the server's copy
  // would only go stale. Not before: the window manager may put it on screen only after the
  // first pictures, which an unviewable window drops, and then the background is what shows.
  if (backgroundPicture_ && x11::Viewable(x11_)) {
    x11::ShowsPicture(x11_, nullptr);
    backgroundPicture_ = false;
  }
  if (!presented_) ReportFirstFrame();
  presented_ = true;
}

std::optional<Point> MainWindow::pointer() const {
  if (!window_) return std::nullopt;
  std::optional<Point> p;
  if (x11_.display) {
    // SDL's own idea of the pointer changes only when events are pumped, and its global
    // state misses pointer warps; the X server knows where the pointer is now.
    p = x11::PointerInWindow(x11_);
  } else if (SDL_GetMouseFocus() == window_) {
    p.emplace();
    SDL_GetMouseState(&p->x, &p->y);
  }
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (!p || p->x < 0 || p->y < 0 || p->x >= width || p->y >= height) return std::nullopt;
  return toFrame(p->x, p->y);
}

}  // namespace pax::sdl
