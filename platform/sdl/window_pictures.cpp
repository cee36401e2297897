/*
 * Shows a picture in an SDL window by wrapping its pixels in an SDL surface and blitting it to the
 * window surface, each pixel replicated into a block when the scale is above 1. open keeps the
 * window, present sends only the rectangles the damage tracker reports as changed unless the whole
 * is needed, and close frees the wrapped surface.
 */
#include "window_pictures.h"

#include "platform/window_model/scaled_image.h"

namespace pax::sdl {

namespace {

// An SDL surface over an image's own pixels, which the image must outlive.
SDL_Surface* WrapImage(const Image& image) {
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.row(0)), image.width(),
                                            image.height(), 24, image.stride(),
                                            SDL_PIXELFORMAT_BGR24);
}

}  // namespace

bool WindowPictures::open(SDL_Window* window) {
  window_ = window;
  return SDL_GetWindowSurface(window) != nullptr;
}

void WindowPictures::close() {
  SDL_FreeSurface(source_);
  source_ = nullptr;
  target_ = nullptr;
  damage_.reset();
  scaled_ = {};
  window_ = nullptr;
}

const Image& WindowPictures::scaled(const Image& picture) {
  if (scale_ == 1) return picture;
  ReplicatePixels(picture, scale_, scaled_);
  return scaled_;
}

void WindowPictures::present(const Image& picture, bool whole) {
  // This runs before the surface check, so the tracker sees every picture, even one not shown.
  const std::vector<Rect>& changed = damage_.update(picture);
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  // A new window surface holds none of the earlier pictures.
  whole = whole || target != target_;
  target_ = target;
  if (!whole && changed.empty()) return;
  if (scale_ > 1) {
    // A scaled_ of another size is rebuilt whole, for example 600x400 for a 300x200 picture at
    // scale 2. Otherwise only the changed rectangles are replicated.
    if (scaled_.width() != picture.width() * scale_ ||
        scaled_.height() != picture.height() * scale_) {
      ReplicatePixels(picture, scale_, scaled_);
    } else {
      for (const Rect& r : changed) ReplicatePixels(picture, scale_, scaled_, r);
    }
  }
  if (!wrap(scale_ > 1 ? scaled_ : picture)) return;
  if (whole) {
    SDL_BlitSurface(source_, nullptr, target, nullptr);
    // Returns once the X server has the picture.
    SDL_UpdateWindowSurface(window_);
    return;
  }
  rects_.clear();
  for (const Rect& r : changed) {
    const Rect s = ScaledRect(r, scale_);
    SDL_Rect rect{s.x, s.y, s.width, s.height};
    // SDL clips the destination rectangle in place, so a copy goes to the blit and the unclipped
    // rect is kept for the update.
    SDL_Rect at = rect;
    SDL_BlitSurface(source_, &rect, target, &at);
    rects_.push_back(rect);
  }
  SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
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
