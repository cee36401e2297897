#pragma once

// How one of the game's SDL windows shows its pictures, each pixel of a picture as a block of
// `scale` x `scale` pixels of the screen: through SDL's window surface on X11, through buffers
// of the game's own on the window's wl_surface on Wayland, where SDL has no window surface.

#include <SDL.h>

#include <memory>

#include "platform/damage.h"
#include "platform/image.h"
#include "wayland_surface.h"

namespace pax::sdl {

class WindowPictures {
 public:
  WindowPictures() = default;
  ~WindowPictures() { close(); }
  WindowPictures(const WindowPictures&) = delete;
  WindowPictures& operator=(const WindowPictures&) = delete;

  // For `window`, whose size must be final by now on X11. False when it can show no pictures.
  bool open(SDL_Window* window);
  void close();
  void setScale(int scale) { scale_ = scale; }
  // The largest scale of the Wayland compositor's outputs; 1 elsewhere.
  int outputScale() const { return wayland_ ? wayland_->outputScale() : 1; }

  // `picture` in the frame's pixels, as it is to be shown at this window's scale: what the X11
  // server is handed as the background before the window is first shown.
  const Image& scaled(const Image& picture);

  // Called once the window has been shown, before its first picture. SDL tells the compositor
  // nothing of the window's fixed size on Wayland; a tiling compositor floats a window whose
  // least and largest sizes are the same instead of stretching it into a tile.
  void showing();

  // Returns once the display server has what changed of the picture since the last one: only
  // the rectangles that differ are sent, nothing when nothing changed. `whole` sends all of it,
  // for a system repaint.
  void present(const Image& picture, bool whole = false);

 private:
  // An SDL surface over the pixels of `image`, remade only when they move.
  bool wrap(const Image& image);

  SDL_Window* window_ = nullptr;
  int scale_ = 1;
  Image scaled_;
  SDL_Surface* source_ = nullptr;
  DamageTracker damage_;
  SDL_Surface* target_ = nullptr;  // the window surface the last picture went to
  std::vector<SDL_Rect> rects_;
  std::unique_ptr<wayland::SurfacePictures> wayland_;
};

// The Wayland objects of an SDL window; all null on other systems.
struct WaylandSurface {
  void* display = nullptr;
  void* surface = nullptr;
  void* toplevel = nullptr;  // once the window has been shown
};
WaylandSurface WaylandSurfaceOf(SDL_Window* window);

}  // namespace pax::sdl
