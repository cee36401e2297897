#include "wayland_platform.h"

#include <libdecor.h>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "click_counter.h"
#include "keys.h"
#include "output_scale.h"
#include "platform/fonts/freetype_text_engine.h"
#include "platform/linux/linux_platform.h"
#include "platform/seeded_random.h"
#include "platform/window_model/first_frame.h"
#include "platform/window_model/input_model.h"
#include "platform/window_model/window_layout.h"
#include "platform/window_model/yes_no_box.h"
#include "shm_pictures.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace pax {

namespace {

constexpr int MAIN_WINDOW_NUMBER = 1;
constexpr int PICTURE_CONTROL = 0;
constexpr const char* APP_ID = "paxmorella";
// The pointer's size in logical pixels where the desktop sets none (XCURSOR_SIZE), the usual
// default of desktops.
constexpr int CURSOR_SIZE = 24;

int CursorSize() {
  const char* size = std::getenv("XCURSOR_SIZE");
  const int asked = size ? std::atoi(size) : 0;
  return asked > 0 && asked <= 256 ? asked : CURSOR_SIZE;
}
// How long the game-over box's loop waits for the compositor at most, so that a wait never
// outlives a lost wake-up.
constexpr int BOX_WAIT_MS = 250;
// How long a picture waits at most for the compositor to give a buffer back: about a frame of
// the game.
constexpr int BUFFER_WAIT_MS = 20;

// Without a window there is no game to play: say so, instead of running where no one sees it.
[[noreturn]] void CannotOpenWindow(const std::string& reason) {
  std::fprintf(stderr, "paxmorella: cannot open a window: %s\n", reason.c_str());
  std::exit(1);
}

// The compositor closed the connection (it quit or crashed): the window is gone with it.
[[noreturn]] void CompositorLost() {
  std::fprintf(stderr, "paxmorella: lost the connection to the Wayland compositor\n");
  std::exit(1);
}

template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
        std::uint32_t offered, std::uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

class WaylandPlatform;

struct Output {
  wl_output* output = nullptr;
  std::uint32_t name = 0;  // the registry's, for its removal
  int scale = 1;
};

// One xdg-shell window of the game: the main window or the game-over box.
struct Window {
  WaylandPlatform* platform = nullptr;
  wl_surface* surface = nullptr;
  xdg_surface* shell = nullptr;
  xdg_toplevel* toplevel = nullptr;
  zxdg_toplevel_decoration_v1* decoration = nullptr;
  libdecor_frame* frame = nullptr;  // instead of shell and toplevel, where libdecor decorates
  std::unique_ptr<wayland::ShmPictures> pictures;
  std::vector<wl_output*> outputs;  // those the surface is on, as the compositor says
  int width = 0;                    // logical pixels, which are the frame's
  int height = 0;
  bool configured = false;

  ~Window() {
    pictures.reset();
    if (decoration) zxdg_toplevel_decoration_v1_destroy(decoration);
    if (frame) libdecor_frame_unref(frame);
    if (toplevel) xdg_toplevel_destroy(toplevel);
    if (shell) xdg_surface_destroy(shell);
    if (surface) wl_surface_destroy(surface);
  }
};

class WaylandPlatform final : public LinuxPlatform, private InputSource {
 public:
  WaylandPlatform() = default;
  ~WaylandPlatform() override { shutdownWindowLayer(); }
  WaylandPlatform(const WaylandPlatform&) = delete;
  WaylandPlatform& operator=(const WaylandPlatform&) = delete;

  void initWindowLayer() override {
    prepareText();
    display_ = wl_display_connect(nullptr);
    if (!display_) {
      const char* name = std::getenv("WAYLAND_DISPLAY");
      CannotOpenWindow(std::string("cannot connect to the Wayland compositor") +
                       (name ? std::string(" (WAYLAND_DISPLAY is ") + name + ")" : ""));
    }
    xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &REGISTRY, this);
    // The globals, then what the outputs and the seat say about themselves.
    if (wl_display_roundtrip(display_) < 0 || wl_display_roundtrip(display_) < 0) {
      CompositorLost();
    }
    if (!compositor_ || !shm_ || !shell_) {
      CannotOpenWindow("the Wayland compositor offers no xdg-shell windows or no shared memory");
    }
    // A compositor that draws no title bars leaves them to the client: libdecor draws them,
    // with a plugin of its own choosing. Where the compositor draws them libdecor is not
    // loaded at all, so that its plugin's libraries cost nothing there.
    if (!decorations_) decor_ = libdecor_new(display_, &DECOR);
  }

  std::intptr_t createTopWindow(int window, int, int, int innerWidth, int innerHeight,
                                std::string_view title, std::uint32_t) override {
    // Wayland gives clients no positions: the compositor places the window.
    if (window != MAIN_WINDOW_NUMBER || main_ || !display_) return 0;
    main_ = openWindow(title, innerWidth, innerHeight, nullptr);
    model_ = InputModel(innerWidth, innerHeight);
    return reinterpret_cast<std::intptr_t>(main_->surface);
  }

  std::intptr_t createPictureControl(int control, int, int, int, int, const Image* image) override {
    if (!main_ || control != PICTURE_CONTROL || controlOpen_) return 0;
    controlOpen_ = true;
    // The window is mapped by its first buffer, which is the first frame the game draws
    // (setPictureImage): the window appears with the board.
    picture_ = image;
    return 1;
  }

  void setPictureImage(int control, const Image* image) override {
    if (!controlOpen_ || control != PICTURE_CONTROL) return;
    picture_ = image;
    // The compositor's releases of earlier buffers, read before one is chosen.
    pump(0);
    if (!main_ || !picture_ || picture_->empty()) return;
    present(*main_, *picture_);
    if (!presented_) ReportFirstFrame();
    presented_ = true;
  }

  void shutdownWindowLayer() override {
    if (!display_) return;
    main_.reset();
    controlOpen_ = false;
    picture_ = nullptr;
    if (cursorSurface_) wl_surface_destroy(cursorSurface_);
    cursorSurface_ = nullptr;
    if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
    cursorTheme_ = nullptr;
    releaseKeyboard();
    releasePointer();
    if (seat_) wl_seat_destroy(seat_);
    seat_ = nullptr;
    for (const Output& o : outputs_) ReleaseOutput(o.output);
    outputs_.clear();
    if (decor_) libdecor_unref(decor_);
    decor_ = nullptr;
    if (decorations_) zxdg_decoration_manager_v1_destroy(decorations_);
    decorations_ = nullptr;
    if (shell_) xdg_wm_base_destroy(shell_);
    shell_ = nullptr;
    if (shm_) wl_shm_destroy(shm_);
    shm_ = nullptr;
    if (compositor_) wl_compositor_destroy(compositor_);
    compositor_ = nullptr;
    if (registry_) wl_registry_destroy(registry_);
    registry_ = nullptr;
    wl_display_flush(display_);
    wl_display_disconnect(display_);
    display_ = nullptr;
    if (xkb_) xkb_context_unref(xkb_);
    xkb_ = nullptr;
  }

 protected:
  std::optional<Event> takeEvent() override {
    pump(0);
    return model_.poll(*this);
  }

  std::optional<Point> pointerIn(int window) override { return pointerInside(window); }

  Answer yesNoBox(std::string_view title, std::string_view text, int) override {
    // Input aimed at the board before the box, or while it was up, is not for the next game.
    pump(0);
    dropQueuedInput();
    const Answer answer = runBox(title, text);
    pump(0);
    dropQueuedInput();
    return answer;
  }

 private:
  // Where an event from the compositor goes: the model's queue, or the game-over box while it is
  // up. Called by the listeners below, during pump.
  void deliver(wl_surface* target, const InputEvent& in, BoxKey key) {
    if (box_) {
      deliverToBox(target, in, key);
      return;
    }
    if (main_ && target == main_->surface) events_.push_back(in);
  }

  // One event while the box is up. The main window takes no input and no close request then;
  // every key is the box's, whichever of the game's windows has the keyboard.
  void deliverToBox(wl_surface* target, const InputEvent& in, BoxKey key) {
    using Kind = InputEvent::Kind;
    const bool onBox = target == boxWindow_->surface;
    const Point at{in.x, in.y};
    switch (in.kind) {
      case Kind::WindowClose:
        if (onBox) box_->close();
        break;
      case Kind::KeyDown:
        if (in.closeKey) {
          box_->close();
        } else {
          boxRedraw_ |= box_->key(key);
        }
        break;
      case Kind::ButtonDown:
        if (onBox && in.button == InputEvent::Button::Left) boxRedraw_ |= box_->leftDown(at);
        break;
      case Kind::ButtonUp:
        if (onBox && in.button == InputEvent::Button::Left) boxRedraw_ |= box_->leftUp(at);
        break;
      case Kind::Motion:
        if (onBox) boxRedraw_ |= box_->pointerMoved(at);
        break;
      default:
        break;
    }
  }

  // InputSource, for the model's poll. The connection has been read just before.
  std::optional<InputEvent> takeWindowEvent() override {
    const auto found = std::find_if(events_.begin(), events_.end(), IsWindowEvent);
    if (found == events_.end()) return std::nullopt;
    const InputEvent in = *found;
    events_.erase(found);
    return in;
  }
  std::optional<InputEvent> take() override {
    if (events_.empty()) return std::nullopt;
    const InputEvent in = events_.front();
    events_.pop_front();
    return in;
  }
  std::optional<InputEvent> peek() override {
    if (events_.empty()) return std::nullopt;
    return events_.front();
  }

  static bool IsWindowEvent(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    return e.kind <= Kind::WindowOther;
  }

  void dropQueuedInput() {
    std::erase_if(events_, [](const InputEvent& e) { return !IsWindowEvent(e); });
    model_.dropInput();
  }

  // Reads what the compositor has sent and runs the listeners, waiting up to `timeoutMs` for
  // something to arrive (0: not at all), and sends what is waiting to go.
  void pump(int timeoutMs) {
    // libdecor reads the connection itself, and runs its own listeners with ours.
    if (decor_) {
      if (libdecor_dispatch(decor_, timeoutMs) < 0) CompositorLost();
      return;
    }
    while (wl_display_prepare_read(display_) != 0) {
      if (wl_display_dispatch_pending(display_) < 0) CompositorLost();
    }
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(display_);
      CompositorLost();
    }
    pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) > 0 && (fd.revents & POLLIN) != 0) {
      if (wl_display_read_events(display_) < 0) CompositorLost();
    } else {
      wl_display_cancel_read(display_);
      if ((fd.revents & (POLLERR | POLLHUP)) != 0) CompositorLost();
    }
    if (wl_display_dispatch_pending(display_) < 0) CompositorLost();
  }

  // A fixed-size toplevel, configured but not yet mapped: it appears with its first picture.
  std::unique_ptr<Window> openWindow(std::string_view title, int width, int height,
                                     const Window* parent) {
    auto w = std::make_unique<Window>();
    w->platform = this;
    w->width = width;
    w->height = height;
    w->surface = wl_compositor_create_surface(compositor_);
    wl_surface_add_listener(w->surface, &SURFACE, w.get());
    w->pictures = std::make_unique<wayland::ShmPictures>(shm_, w->surface);
    if (decor_) {
      decorate(*w, title, parent);
      return w;
    }
    w->shell = xdg_wm_base_get_xdg_surface(shell_, w->surface);
    xdg_surface_add_listener(w->shell, &SHELL_SURFACE, w.get());
    w->toplevel = xdg_surface_get_toplevel(w->shell);
    xdg_toplevel_add_listener(w->toplevel, &TOPLEVEL, w.get());
    xdg_toplevel_set_title(w->toplevel, std::string(title).c_str());
    // The compositor finds the icon through the desktop entry of this name.
    xdg_toplevel_set_app_id(w->toplevel, APP_ID);
    // A tiling compositor floats a window whose least and largest sizes are the same instead of
    // stretching it into a tile.
    xdg_toplevel_set_min_size(w->toplevel, width, height);
    xdg_toplevel_set_max_size(w->toplevel, width, height);
    if (parent) xdg_toplevel_set_parent(w->toplevel, parent->toplevel);
    // The compositor's title bar with its close button, where it draws one.
    if (decorations_) {
      w->decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(decorations_, w->toplevel);
      zxdg_toplevel_decoration_v1_set_mode(w->decoration,
                                           ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
    // The first commit carries no buffer: it asks for the first configure, which must be
    // acknowledged before a buffer may be attached.
    wl_surface_commit(w->surface);
    while (!w->configured) {
      if (wl_display_dispatch(display_) < 0) CompositorLost();
    }
    return w;
  }

  // openWindow's way where libdecor draws the title bar: the same requests through libdecor's
  // frame, which makes the xdg-shell toplevel and answers the compositor's pings itself.
  void decorate(Window& w, std::string_view title, const Window* parent) {
    w.frame = libdecor_decorate(decor_, w.surface, &FRAME, &w);
    libdecor_frame_set_title(w.frame, std::string(title).c_str());
    libdecor_frame_set_app_id(w.frame, APP_ID);
    libdecor_frame_set_min_content_size(w.frame, w.width, w.height);
    libdecor_frame_set_max_content_size(w.frame, w.width, w.height);
    // A fixed size: no resize handles, no full screen.
    libdecor_frame_unset_capabilities(
        w.frame,
        static_cast<libdecor_capabilities>(LIBDECOR_ACTION_RESIZE | LIBDECOR_ACTION_FULLSCREEN));
    if (parent && parent->frame) libdecor_frame_set_parent(w.frame, parent->frame);
    libdecor_frame_map(w.frame);
    while (!w.configured) {
      if (libdecor_dispatch(decor_, -1) < 0) CompositorLost();
    }
  }

  bool ours(wl_surface* surface) const {
    return surface &&
           ((main_ && surface == main_->surface) || (boxWindow_ && surface == boxWindow_->surface));
  }

  int scaleOf(const Window& w) const {
    std::vector<int> on;
    std::vector<int> all;
    for (const Output& o : outputs_) {
      all.push_back(o.scale);
      if (std::find(w.outputs.begin(), w.outputs.end(), o.output) != w.outputs.end()) {
        on.push_back(o.scale);
      }
    }
    return wayland::ChooseScale(on, all);
  }

  // Attaches and commits the picture, then sends it, so that it is on its way to the screen when
  // this returns.
  // When the compositor still holds every buffer, waits a little for one to come back; a
  // compositor that keeps them longer (a hidden window's, on some) gets the picture skipped, and
  // the next frame brings the window up to date.
  void present(Window& w, const Image& picture) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(BUFFER_WAIT_MS);
    while (!w.pictures->present(picture, scaleOf(w))) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pump(static_cast<int>(left.count()));
    }
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) CompositorLost();
  }

  // The game-over box: a second window, a child of the main one, whose own loop runs until it
  // is answered. The loop keeps the main window alive meanwhile (pings are answered, buffers
  // released); the main window's input and close requests are dropped. NotShown when the box
  // cannot be shown.
  Answer runBox(std::string_view title, std::string_view text) {
    if (!main_) return Answer::NotShown;
    TextEngine& engine = textEngine();
    if (!boxFont_) boxFont_ = engine.createFont(BOX_FONT_FACE, BOX_FONT_POINTS);
    if (!boxFont_) return Answer::NotShown;
    YesNoBox box(LayOutYesNoBox(engine, boxFont_, text, BASE_DPI));
    Image picture(box.layout().width, box.layout().height);
    boxWindow_ = openWindow(title, box.layout().width, box.layout().height, main_.get());
    box_ = &box;
    boxRedraw_ = true;
    while (!box.result()) {
      if (boxRedraw_) {
        DrawYesNoBox(picture, engine, boxFont_, box);
        present(*boxWindow_, picture);
        boxRedraw_ = false;
      }
      pump(BOX_WAIT_MS);
    }
    box_ = nullptr;
    // The compositor says nothing more of a surface that is gone.
    if (pointerSurface_ == boxWindow_->surface) pointerSurface_ = nullptr;
    if (keyboardSurface_ == boxWindow_->surface) keyboardSurface_ = nullptr;
    boxWindow_.reset();
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) CompositorLost();
    return *box.result();
  }

  std::optional<Point> pointerInside(int window) const {
    if (window != MAIN_WINDOW_NUMBER || !main_ || pointerSurface_ != main_->surface) {
      return std::nullopt;
    }
    if (pointerX_ < 0 || pointerY_ < 0 || pointerX_ >= main_->width || pointerY_ >= main_->height) {
      return std::nullopt;
    }
    return Point{pointerX_, pointerY_};
  }

  // The pointer's image over our windows, at the scale of the outputs.
  void setCursor(std::uint32_t serial) {
    int scale = 1;
    for (const Output& o : outputs_) scale = std::max(scale, o.scale);
    if (!cursorTheme_ || cursorScale_ != scale) {
      if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
      cursorTheme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), CursorSize() * scale, shm_);
      cursorScale_ = scale;
    }
    wl_cursor* cursor =
        cursorTheme_ ? wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr") : nullptr;
    if (!cursor || cursor->image_count == 0) return;
    wl_cursor_image* image = cursor->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (!buffer) return;
    if (!cursorSurface_) cursorSurface_ = wl_compositor_create_surface(compositor_);
    wl_surface_set_buffer_scale(cursorSurface_, scale);
    wl_surface_attach(cursorSurface_, buffer, 0, 0);
    wl_surface_damage(cursorSurface_, 0, 0, static_cast<std::int32_t>(image->width),
                      static_cast<std::int32_t>(image->height));
    wl_surface_commit(cursorSurface_);
    wl_pointer_set_cursor(pointer_, serial, cursorSurface_,
                          static_cast<std::int32_t>(image->hotspot_x) / scale,
                          static_cast<std::int32_t>(image->hotspot_y) / scale);
  }

  void releasePointer() {
    if (!pointer_) return;
    if (wl_pointer_get_version(pointer_) >= WL_POINTER_RELEASE_SINCE_VERSION) {
      wl_pointer_release(pointer_);
    } else {
      wl_pointer_destroy(pointer_);
    }
    pointer_ = nullptr;
    pointerSurface_ = nullptr;
  }

  void releaseKeyboard() {
    if (keyState_) xkb_state_unref(keyState_);
    keyState_ = nullptr;
    if (keymap_) xkb_keymap_unref(keymap_);
    keymap_ = nullptr;
    if (!keyboard_) return;
    if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
      wl_keyboard_release(keyboard_);
    } else {
      wl_keyboard_destroy(keyboard_);
    }
    keyboard_ = nullptr;
    keyboardSurface_ = nullptr;
  }

  static void ReleaseOutput(wl_output* output) {
    if (wl_output_get_version(output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
      wl_output_release(output);
    } else {
      wl_output_destroy(output);
    }
  }

  wayland::Modifiers modifiers() const {
    wayland::Modifiers mods;
    if (!keyState_) return mods;
    mods.shift =
        xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0;
    mods.alt =
        xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0;
    return mods;
  }

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  xdg_wm_base* shell_ = nullptr;
  zxdg_decoration_manager_v1* decorations_ = nullptr;
  libdecor* decor_ = nullptr;  // only where the compositor offers no decorations_
  wl_seat* seat_ = nullptr;
  std::vector<Output> outputs_;

  wl_pointer* pointer_ = nullptr;
  wl_surface* pointerSurface_ = nullptr;  // the surface under the pointer, if it is one of ours
  int pointerX_ = -1;
  int pointerY_ = -1;
  wayland::ClickCounter clicks_;
  wl_cursor_theme* cursorTheme_ = nullptr;
  int cursorScale_ = 0;
  wl_surface* cursorSurface_ = nullptr;

  xkb_context* xkb_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  wl_surface* keyboardSurface_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* keyState_ = nullptr;

  std::unique_ptr<Window> main_;
  bool controlOpen_ = false;
  const Image* picture_ = nullptr;
  bool presented_ = false;
  std::deque<InputEvent> events_;  // the main window's, waiting for the model's polls
  InputModel model_{0, 0};

  // While the game-over box is up.
  std::unique_ptr<Window> boxWindow_;
  YesNoBox* box_ = nullptr;
  bool boxRedraw_ = false;

  FontHandle boxFont_ = 0;  // the game-over box's, made when the box first opens

  // --- What the compositor says. ---
  // The listeners come after the members they reach.

  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version) {
    auto* p = static_cast<WaylandPlatform*>(data);
    const std::string_view kind = interface;
    if (kind == wl_compositor_interface.name && !p->compositor_) {
      p->compositor_ = Bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4);
    } else if (kind == wl_shm_interface.name && !p->shm_) {
      p->shm_ = Bind<wl_shm>(registry, name, wl_shm_interface, version, 1);
    } else if (kind == xdg_wm_base_interface.name && !p->shell_) {
      p->shell_ = Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 2);
      xdg_wm_base_add_listener(p->shell_, &SHELL, p);
    } else if (kind == zxdg_decoration_manager_v1_interface.name && !p->decorations_) {
      p->decorations_ = Bind<zxdg_decoration_manager_v1>(
          registry, name, zxdg_decoration_manager_v1_interface, version, 1);
    } else if (kind == wl_seat_interface.name && !p->seat_) {
      p->seat_ = Bind<wl_seat>(registry, name, wl_seat_interface, version, 5);
      wl_seat_add_listener(p->seat_, &SEAT, p);
    } else if (kind == wl_output_interface.name) {
      // Version 2 brings the scale; 3 the release request.
      Output o;
      o.output = Bind<wl_output>(registry, name, wl_output_interface, version, 3);
      o.name = name;
      wl_output_add_listener(o.output, &OUTPUT, p);
      p->outputs_.push_back(o);
    }
  }

  static void GlobalRemoved(void* data, wl_registry*, std::uint32_t name) {
    auto* p = static_cast<WaylandPlatform*>(data);
    std::erase_if(p->outputs_, [&](const Output& o) {
      if (o.name != name) return false;
      for (Window* w : {p->main_.get(), p->boxWindow_.get()}) {
        if (w) std::erase(w->outputs, o.output);
      }
      ReleaseOutput(o.output);
      return true;
    });
  }

  static const wl_registry_listener REGISTRY;

  static const wl_output_listener OUTPUT;

  static const xdg_wm_base_listener SHELL;

  static const wl_surface_listener SURFACE;

  static const xdg_surface_listener SHELL_SURFACE;

  static const xdg_toplevel_listener TOPLEVEL;

  // Pointer positions arrive in the surface's logical pixels, which are the frame's.
  void pointerAt(wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    pointerSurface_ = surface;
    // Truncated toward zero, so a position left of or above the surface is kept outside.
    pointerX_ = x < 0 ? -1 : wl_fixed_to_int(x);
    pointerY_ = y < 0 ? -1 : wl_fixed_to_int(y);
    InputEvent in{InputEvent::Kind::Motion};
    in.x = pointerX_;
    in.y = pointerY_;
    deliver(surface, in, BoxKey::Other);
  }

  void button(std::uint32_t time, std::uint32_t code, std::uint32_t state) {
    if (!pointerSurface_) return;
    InputEvent in;
    in.button = code == BTN_LEFT     ? InputEvent::Button::Left
                : code == BTN_RIGHT  ? InputEvent::Button::Right
                : code == BTN_MIDDLE ? InputEvent::Button::Middle
                                     : InputEvent::Button::Other;
    in.x = pointerX_;
    in.y = pointerY_;
    if (state == WL_POINTER_BUTTON_STATE_PRESSED) {
      in.kind = InputEvent::Kind::ButtonDown;
      in.clicks = clicks_.press(in.button, time, in.x, in.y);
    } else {
      in.kind = InputEvent::Kind::ButtonUp;
      in.clicks = 1;
    }
    deliver(pointerSurface_, in, BoxKey::Other);
  }

  static const wl_pointer_listener POINTER;

  void keymap(std::uint32_t format, int fd, std::uint32_t size) {
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !xkb_) {
      close(fd);
      return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED) return;
    xkb_keymap* map =
        xkb_keymap_new_from_string(xkb_, static_cast<const char*>(text), XKB_KEYMAP_FORMAT_TEXT_V1,
                                   XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (!map) return;
    if (keyState_) xkb_state_unref(keyState_);
    if (keymap_) xkb_keymap_unref(keymap_);
    keymap_ = map;
    keyState_ = xkb_state_new(map);
  }

  void key(std::uint32_t code, std::uint32_t state) {
    if (!keyboardSurface_) return;
    InputEvent in;
    BoxKey boxKey = BoxKey::Other;
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
      in.kind = InputEvent::Kind::KeyDown;
      // Evdev codes are the keymap's less 8. The compositor repeats no keys; a held key is
      // pressed once.
      const xkb_keysym_t sym = keyState_ ? xkb_state_key_get_one_sym(keyState_, code + 8) : 0;
      in.closeKey = wayland::IsCloseKey(sym, modifiers());
      boxKey = wayland::BoxKeyOf(sym, modifiers());
    } else {
      in.kind = InputEvent::Kind::KeyUp;
    }
    // While the box is up every key is the box's, whichever window has the keyboard.
    deliver(box_ ? boxWindow_->surface : keyboardSurface_, in, boxKey);
  }

  static const wl_keyboard_listener KEYBOARD;

  // libdecor's tables end in reserved entries: they start out empty and only the handlers
  // are filled in.
  static libdecor_interface DecorInterface() {
    libdecor_interface decor{};
    decor.error = [](libdecor*, libdecor_error, const char* message) {
      std::fprintf(stderr, "paxmorella: title bar: %s\n", message);
    };
    return decor;
  }

  static libdecor_frame_interface FrameInterface() {
    libdecor_frame_interface frame{};
    frame.configure = [](libdecor_frame* f, libdecor_configuration* configuration, void* data) {
      // Whatever size is suggested, the content keeps its own.
      auto* w = static_cast<Window*>(data);
      libdecor_state* state = libdecor_state_new(w->width, w->height);
      libdecor_frame_commit(f, state, configuration);
      libdecor_state_free(state);
      w->configured = true;
    };
    frame.close = [](libdecor_frame*, void* data) {
      auto* w = static_cast<Window*>(data);
      w->platform->deliver(w->surface, {InputEvent::Kind::WindowClose}, BoxKey::Other);
    };
    frame.commit = [](libdecor_frame*, void* data) {
      wl_surface_commit(static_cast<Window*>(data)->surface);
    };
    frame.dismiss_popup = [](libdecor_frame*, const char*, void*) {};
    return frame;
  }

  // libdecor reports its errors here; the window it could not decorate still works.
  static libdecor_interface DECOR;
  static libdecor_frame_interface FRAME;

  static const wl_seat_listener SEAT;
};

// The listeners' tables, defined once the class is complete: their handlers reach into it.
const wl_registry_listener WaylandPlatform::REGISTRY = {Global, GlobalRemoved};

const wl_output_listener WaylandPlatform::OUTPUT = {
    .geometry = [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t, const char*, const char*, std::int32_t) {},
    .mode = [](void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {},
    .done = [](void*, wl_output*) {},
    .scale =
        [](void* data, wl_output* output, std::int32_t factor) {
          for (Output& o : static_cast<WaylandPlatform*>(data)->outputs_) {
            if (o.output == output) o.scale = factor;
          }
        },
    .name = [](void*, wl_output*, const char*) {},
    .description = [](void*, wl_output*, const char*) {},
};

const xdg_wm_base_listener WaylandPlatform::SHELL = {
    .ping = [](void*, xdg_wm_base* shell, std::uint32_t serial) {
      xdg_wm_base_pong(shell, serial);
    }};

const wl_surface_listener WaylandPlatform::SURFACE = {
    .enter = [](void* data, wl_surface*,
                wl_output* output) { static_cast<Window*>(data)->outputs.push_back(output); },
    .leave = [](void* data, wl_surface*,
                wl_output* output) { std::erase(static_cast<Window*>(data)->outputs, output); },
};

const xdg_surface_listener WaylandPlatform::SHELL_SURFACE = {
    .configure = [](void* data, xdg_surface* shell, std::uint32_t serial) {
      // The window's size is its own (min = max); the next commit takes the configure.
      xdg_surface_ack_configure(shell, serial);
      static_cast<Window*>(data)->configured = true;
    }};

const xdg_toplevel_listener WaylandPlatform::TOPLEVEL = {
    .configure = [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {},
    .close =
        [](void* data, xdg_toplevel*) {
          auto* w = static_cast<Window*>(data);
          w->platform->deliver(w->surface, {InputEvent::Kind::WindowClose}, BoxKey::Other);
        },
    .configure_bounds = [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

const wl_pointer_listener WaylandPlatform::POINTER = {
    .enter =
        [](void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
           wl_fixed_t y) {
          auto* p = static_cast<WaylandPlatform*>(data);
          // The pointer over libdecor's title bar is libdecor's.
          if (p->ours(surface)) p->setCursor(serial);
          p->pointerAt(surface, x, y);
        },
    .leave =
        [](void* data, wl_pointer*, std::uint32_t, wl_surface*) {
          auto* p = static_cast<WaylandPlatform*>(data);
          p->pointerSurface_ = nullptr;
          p->pointerX_ = p->pointerY_ = -1;
        },
    .motion =
        [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
          auto* p = static_cast<WaylandPlatform*>(data);
          if (p->pointerSurface_) p->pointerAt(p->pointerSurface_, x, y);
        },
    .button =
        [](void* data, wl_pointer*, std::uint32_t, std::uint32_t time, std::uint32_t code,
           std::uint32_t state) { static_cast<WaylandPlatform*>(data)->button(time, code, state); },
    .axis =
        [](void* data, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {
          auto* p = static_cast<WaylandPlatform*>(data);
          if (p->pointerSurface_) {
            p->deliver(p->pointerSurface_, {InputEvent::Kind::Wheel}, BoxKey::Other);
          }
        },
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
};

const wl_keyboard_listener WaylandPlatform::KEYBOARD = {
    .keymap =
        [](void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
          static_cast<WaylandPlatform*>(data)->keymap(format, fd, size);
        },
    .enter =
        [](void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
          auto* p = static_cast<WaylandPlatform*>(data);
          p->keyboardSurface_ = surface;
          p->deliver(surface, {InputEvent::Kind::WindowFocus}, BoxKey::Other);
        },
    .leave =
        [](void* data, wl_keyboard*, std::uint32_t, wl_surface* surface) {
          auto* p = static_cast<WaylandPlatform*>(data);
          p->keyboardSurface_ = nullptr;
          p->deliver(surface, {InputEvent::Kind::WindowFocus}, BoxKey::Other);
        },
    .key = [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t code,
              std::uint32_t state) { static_cast<WaylandPlatform*>(data)->key(code, state); },
    .modifiers =
        [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
           std::uint32_t locked, std::uint32_t group) {
          auto* p = static_cast<WaylandPlatform*>(data);
          if (p->keyState_)
            xkb_state_update_mask(p->keyState_, depressed, latched, locked, 0, 0, group);
        },
    .repeat_info = [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
};

const wl_seat_listener WaylandPlatform::SEAT = {
    .capabilities =
        [](void* data, wl_seat* seat, std::uint32_t caps) {
          auto* p = static_cast<WaylandPlatform*>(data);
          const bool pointer = (caps & WL_SEAT_CAPABILITY_POINTER) != 0;
          const bool keyboard = (caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
          if (pointer && !p->pointer_) {
            p->pointer_ = wl_seat_get_pointer(seat);
            wl_pointer_add_listener(p->pointer_, &POINTER, p);
          } else if (!pointer) {
            p->releasePointer();
          }
          if (keyboard && !p->keyboard_) {
            p->keyboard_ = wl_seat_get_keyboard(seat);
            wl_keyboard_add_listener(p->keyboard_, &KEYBOARD, p);
          } else if (!keyboard) {
            p->releaseKeyboard();
          }
        },
    .name = [](void*, wl_seat*, const char*) {},
};

libdecor_interface WaylandPlatform::DECOR = WaylandPlatform::DecorInterface();

libdecor_frame_interface WaylandPlatform::FRAME = WaylandPlatform::FrameInterface();

}  // namespace

std::unique_ptr<Platform> CreateWaylandPlatform() {
  return std::make_unique<WaylandPlatform>();
}

}  // namespace pax
