// The platform of the Linux build on an X server, as a thin adapter: SDL brought up with the hints
// the game needs, the main window (main_window.*), its events through the input model
// (sdl_events.*), the game-over box (box_window.*), the FreeType font engine and a seeded random
// source.

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "box_window.h"
#include "main_window.h"
#include "platform/fonts/freetype_text_engine.h"
#include "platform/linux/linux_platform.h"
#include "platform/platform.h"
#include "platform/seeded_random.h"
#include "platform/window_model/input_model.h"
#include "platform/window_model/window_layout.h"
#include "sdl_events.h"
#include "sdl_platform.h"
#include "x11_window.h"

namespace pax {

namespace {

constexpr int MAIN_WINDOW_NUMBER = 1;
constexpr int PICTURE_CONTROL = 0;

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

class SdlPlatform final : public LinuxPlatform {
 public:
  SdlPlatform() = default;
  ~SdlPlatform() override { shutdownWindowLayer(); }
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  void initWindowLayer() override {
    prepareText();
    // A close request is the game's to answer; SDL must not end anything by itself.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Ctrl+C and kill end the process the ordinary way rather than becoming close requests.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without this SDL routes the window surface through OpenGL: in software that is about
    // 100 MB more memory and five times the time per frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL's 32-pixel default takes two clicks a whole tile apart for a double click.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
    // The click that brings the window to the front counts, as it does on Windows; SDL would
    // drop a click that comes within 10 ms of the focus, which at one pump per frame is most
    // clicks on an inactive window, the first of a double click included.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A small window of a desktop game: no screen saver inhibition, no compositor bypass.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");

    // X11 only: a Wayland session without an X server has the Wayland platform. Left to itself
    // SDL would go on to drivers that show nothing (offscreen, dummy) or take over the console,
    // and the game would run where no one sees it. A test that wants one sets SDL_VIDEODRIVER.
    if (!IsSet("SDL_VIDEODRIVER")) {
      if (!IsSet("DISPLAY")) {
        sdl::CannotOpenWindow("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
      }
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    // Before SDL's X11 driver opens its connections: SDL keeps the handler it finds as the one
    // to fall back on and puts it back when it shuts down, and its second connection (the one
    // it wakes its event wait through) reports a wake-up sent to the closed game-over box only
    // then, while the program is on its way out.
    sdl::x11::ForgiveEventsToGoneWindows();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      const char* display = std::getenv("DISPLAY");
      const std::string reason = std::string(SDL_GetError()) +
                                 (display ? std::string(" (DISPLAY is ") + display + ")" : "");
      sdl::CannotOpenWindow(reason.c_str());
    }
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") {
      sdl::x11::ExitWhenTheDisplayIsLost();
    }
    // The game reads no text; this keeps input methods out of the way.
    SDL_StopTextInput();
  }

  std::intptr_t createTopWindow(int window, int x, int y, int innerWidth, int innerHeight,
                                std::string_view title, std::uint32_t flags) override {
    if (window != MAIN_WINDOW_NUMBER || main_.isOpen()) return 0;
    main_.open(title, x, y, innerWidth, innerHeight, (flags & CENTER_ON_SCREEN) != 0);
    model_ = InputModel(innerWidth, innerHeight);
    events_.attach(SDL_GetWindowID(main_.window()), main_.scale());
    return main_.nativeHandle();
  }

  std::intptr_t createPictureControl(int control, int, int, int, int, const Image* image) override {
    if (!main_.isOpen() || control != PICTURE_CONTROL || controlOpen_) return 0;
    controlOpen_ = true;
    // The game makes the control before it draws its first frame, so the image is blank yet;
    // the window appears with the first frame the game draws (setPictureImage).
    main_.setPicture(image);
    return 1;
  }

  void setPictureImage(int control, const Image* image) override {
    if (!controlOpen_ || control != PICTURE_CONTROL) return;
    main_.setPicture(image);
    main_.present();
  }

  void shutdownWindowLayer() override {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    main_.close();
    controlOpen_ = false;
    SDL_Quit();
  }

 protected:
  std::optional<Event> takeEvent() override {
    SDL_PumpEvents();
    return model_.poll(events_);
  }

  std::optional<Point> pointerIn(int window) override {
    if (window != MAIN_WINDOW_NUMBER) return std::nullopt;
    return main_.pointer();
  }

  Answer yesNoBox(std::string_view title, std::string_view text, int) override {
    if (!main_.isOpen()) return Answer::NotShown;
    TextEngine& engine = textEngine();
    if (!boxFont_) boxFont_ = engine.createFont(BOX_FONT_FACE, BOX_FONT_POINTS);
    // Input aimed at the board before the box, or while it was up, is not for the next game.
    sdl::DropQueuedInput();
    model_.dropInput();
    const Answer answer = sdl::RunYesNoBox(main_, engine, boxFont_, title, text);
    sdl::DropQueuedInput();
    model_.dropInput();
    return answer;
  }

 private:
  sdl::MainWindow main_;
  bool controlOpen_ = false;
  InputModel model_{0, 0};
  sdl::MainWindowEvents events_{[this] { main_.present(true); }};
  FontHandle boxFont_ = 0;  // the game-over box's, made when the box first opens
};

}  // namespace

std::unique_ptr<Platform> CreateSdlPlatform() {
  return std::make_unique<SdlPlatform>();
}

}  // namespace pax
