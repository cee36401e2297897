#include "window_pictures.h"

#include <SDL_syswm.h>

#include "scaled_image.h"

namespace pax::sdl {

namespace {

// An SDL surface over an image's own pixels, which the image must outlive.
SDL_Surface* WrapImage(const Image& image) {
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.row(0)), image.width(),
                                            image.height(), 24, image.stride(),
                                            SDL_PIXELFORMAT_BGR24);
}

}  // namespace

WaylandSurface WaylandSurfaceOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return {};
  return {info.info.wl.display, info.info.wl.surface, info.info.wl.xdg_toplevel};
}

bool WindowPictures::open(SDL_Window* window) {
  window_ = window;
  const WaylandSurface wl = WaylandSurfaceOf(window);
  if (wl.surface) {
    wayland_ = wayland::SurfacePictures::Make(wl.display, wl.surface);
    if (!wayland_) SDL_SetError("the Wayland compositor offers no shared memory");
    return wayland_ != nullptr;
  }
  return SDL_GetWindowSurface(window) != nullptr;
}

void WindowPictures::close() {
  SDL_FreeSurface(source_);
  source_ = nullptr;
  wayland_.reset();
  scaled_ = {};
  window_ = nullptr;
}

const Image& WindowPictures::scaled(const Image& picture) {
  if (scale_ == 1) return picture;
  ReplicatePixels(picture, scale_, scaled_);
  return scaled_;
}

void WindowPictures::showing() {
  if (!wayland_) return;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  wayland::SetFixedSize(WaylandSurfaceOf(window_).toplevel, width, height);
}

void WindowPictures::present(const Image& picture) {
  if (wayland_) {
    wayland_->present(picture, scale_);
    return;
  }
  const Image& shown = scaled(picture);
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target || !wrap(shown)) return;
  SDL_BlitSurface(source_, nullptr, target, nullptr);
  // Returns once the X server has the picture.
  SDL_UpdateWindowSurface(window_);
}

bool WindowPictures::wrap(const Image& image) {
  auto* bits = const_cast<std::uint8_t*>(image.row(0));
  if (source_ && source_->pixels == bits && source_->w == image.width() &&
      source_->h == image.height() && source_->pitch == image.stride()) {
    return true;
  }
  SDL_FreeSurface(source_);
  source_ = WrapImage(image);
  return source_ != nullptr;
}

}  // namespace pax::sdl
