#include "shm_pictures.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>

namespace pax::wayland {

namespace {

// A buffer lives on while the compositor may still read it. Two suffice: the compositor gives
// the one shown before back soon after the next is committed, well within a frame of the game;
// every further buffer would cost its memory for nothing.
constexpr std::size_t MAX_BUFFERS = 2;

void Released(void* data, wl_buffer*) {
  static_cast<ShmPictures::Buffer*>(data)->busy = false;
}

const wl_buffer_listener BUFFER = {Released};

void Destroy(ShmPictures::Buffer& b) {
  if (b.buffer) wl_buffer_destroy(b.buffer);
  if (b.pixels) munmap(b.pixels, b.bytes);
}

}  // namespace

ShmPictures::~ShmPictures() {
  for (const std::unique_ptr<Buffer>& b : buffers_) Destroy(*b);
}

ShmPictures::Buffer* ShmPictures::freeBuffer(int width, int height, const Image& frame) {
  for (const std::unique_ptr<Buffer>& b : buffers_) {
    if (!b->busy && b->width == width && b->height == height) return b.get();
  }
  // Buffers of another size (the scale changed) go once they are free.
  std::erase_if(buffers_, [&](const std::unique_ptr<Buffer>& b) {
    if (b->busy || (b->width == width && b->height == height)) return false;
    if (shown_ == b.get()) shown_ = nullptr;
    Destroy(*b);
    return true;
  });
  if (buffers_.size() >= MAX_BUFFERS) return nullptr;
  return newBuffer(width, height, frame);
}

ShmPictures::Buffer* ShmPictures::newBuffer(int width, int height, const Image& frame) {
  const int stride = width * 4;
  const auto bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  const int fd = memfd_create("paxmorella-picture", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
    close(fd);
    return nullptr;
  }
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<std::int32_t>(bytes));
  auto b = std::make_unique<Buffer>();
  b->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  b->pixels = static_cast<std::uint32_t*>(memory);
  b->bytes = bytes;
  b->width = width;
  b->height = height;
  b->lacking.addWhole(frame.width(), frame.height());
  wl_buffer_add_listener(b->buffer, &BUFFER, b.get());
  buffers_.push_back(std::move(b));
  return buffers_.back().get();
}

namespace {

// The rectangle `r` of `frame` into the buffer, every pixel a block of `scale` x `scale`.
void ConvertRect(const Image& frame, const Rect& r, int scale, std::uint32_t* pixels, int width) {
  const auto blockRow = static_cast<std::size_t>(r.width) * static_cast<std::size_t>(scale) * 4;
  for (int y = r.y; y < r.y + r.height; ++y) {
    const std::uint8_t* from = frame.row(y) + 3 * r.x;
    std::uint32_t* first = pixels + static_cast<std::ptrdiff_t>(y) * scale * width +
                           static_cast<std::ptrdiff_t>(r.x) * scale;
    std::uint32_t* to = first;
    for (int x = 0; x < r.width; ++x, from += 3) {
      // The unused byte is set as if it were an opaque alpha: some compositors pass it on to
      // screenshots, which then read as transparent.
      const std::uint32_t pixel = 0xFF000000u | (std::uint32_t{from[2]} << 16) |
                                  (std::uint32_t{from[1]} << 8) | std::uint32_t{from[0]};
      for (int k = 0; k < scale; ++k) *to++ = pixel;
    }
    for (int k = 1; k < scale; ++k) {
      std::memcpy(first + static_cast<std::ptrdiff_t>(k) * width, first, blockRow);
    }
  }
}

}  // namespace

bool ShmPictures::present(const Image& frame, int scale) {
  const int width = frame.width() * scale;
  const int height = frame.height() * scale;
  const std::vector<Rect>& changed = frames_.update(frame);
  for (const std::unique_ptr<Buffer>& b : buffers_) b->lacking.add(changed);
  // The buffer on screen lacks nothing: nothing to send.
  if (shown_ && shown_->width == width && shown_->height == height && shown_->lacking.empty()) {
    return true;
  }
  Buffer* b = freeBuffer(width, height, frame);
  if (!b) return false;
  // What this buffer lacks: the changes since it was last written, a frame or two ago. Marked
  // damaged, that covers what changed since the buffer on screen was written too.
  for (const Rect& r : b->lacking.rects()) ConvertRect(frame, r, scale, b->pixels, width);
  if (scale != bufferScale_) wl_surface_set_buffer_scale(surface_, scale);
  bufferScale_ = scale;
  wl_surface_attach(surface_, b->buffer, 0, 0);
  for (const Rect& r : b->lacking.rects()) {
    wl_surface_damage(surface_, r.x, r.y, r.width, r.height);
  }
  b->lacking.clear();
  wl_surface_commit(surface_);
  b->busy = true;
  shown_ = b;
  return true;
}

}  // namespace pax::wayland
