#pragma once

// How one of the game's SDL windows shows its pictures, each pixel of a picture as a block of
// `scale` x `scale` pixels of the screen, through SDL's window surface.

#include <SDL.h>

#include <memory>

#include "platform/damage.h"
#include "platform/image.h"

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

  // `picture` in the frame's pixels, as it is to be shown at this window's scale: what the X11
  // server is handed as the background before the window is first shown.
  const Image& scaled(const Image& picture);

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
};

}  // namespace pax::sdl
