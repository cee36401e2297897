#pragma once

// The pictures of one Wayland window. The game draws without a GPU, so each picture goes into a
// shared-memory buffer (wl_shm) that is attached to the window's surface, as a compositor expects
// of such a client. Nothing here loads OpenGL.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/damage.h"
#include "platform/image.h"

struct wl_buffer;
struct wl_shm;
struct wl_surface;

namespace pax::wayland {

class ShmPictures {
 public:
  // For `surface`; both must outlive this.
  ShmPictures(wl_shm* shm, wl_surface* surface) : shm_(shm), surface_(surface) {}
  ~ShmPictures();
  ShmPictures(const ShmPictures&) = delete;
  ShmPictures& operator=(const ShmPictures&) = delete;

  // Attaches `frame` with every pixel a block of `scale` x `scale` buffer pixels, the buffer
  // marked as of that scale so that the compositor shows it pixel for pixel, and commits the
  // surface. The caller flushes the connection. A frame the same as the one shown last is not
  // sent again. Only the rectangles in which the buffer differs from the frame are converted and
  // marked damaged: one DamageTracker finds what changed from frame to frame (mostly the time
  // bar), and each buffer collects what changed since it was last written. False when no buffer
  // was free (the compositor still holds them all: the picture is skipped, and the next one
  // brings its changes) or none could be made. The compositor's releases of earlier buffers must
  // have been dispatched before.
  bool present(const Image& frame, int scale);

  struct Buffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    std::size_t bytes = 0;
    int width = 0;
    int height = 0;
    bool busy = false;     // attached, not yet released by the compositor
    BufferDamage lacking;  // what it lacks of the newest frame, in the frame's pixels
  };

 private:
  Buffer* freeBuffer(int width, int height, const Image& frame);
  Buffer* newBuffer(int width, int height, const Image& frame);

  wl_shm* shm_;
  wl_surface* surface_;
  DamageTracker frames_;  // the newest frame, to find what the next one changes
  std::vector<std::unique_ptr<Buffer>> buffers_;
  Buffer* shown_ = nullptr;  // the buffer attached last
  int bufferScale_ = 1;      // the surface's, 1 until set
};

}  // namespace pax::wayland
