#pragma once

// Everything the game asks of the system it runs on, and nothing else. The game core (rules,
// frame loop, rendering) reaches the operating system only through this header; each folder
// under platform/ implements it once: sdl/ for Linux on X11, wayland/ for Linux on Wayland (linux/
// chooses between them), win32/ for Windows, web/ for the browser, scripted/ for tests and the
// replay tool.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image.h"
#include "windows_numbers.h"

namespace pax {

// Event codes answered by pollEvent.
inline constexpr int EVENT_NONE = 0;
inline constexpr int EVENT_CLOSE_REQUEST = 16;
inline constexpr int EVENT_CONTROL = 13100;
// What a poll answers for an event the game ignores (a pointer move, a key, a change of the
// window) where the system has no number of its own for it; Windows answers its message number.
inline constexpr int EVENT_IGNORED = -1;

// Actions of a control event (eventAction).
inline constexpr int ACTION_NONE = -1;
inline constexpr int ACTION_LEFT_CLICK = 0;
inline constexpr int ACTION_RIGHT_CLICK = 1;
inline constexpr int ACTION_LEFT_DOUBLE_CLICK = 2;
inline constexpr int ACTION_RIGHT_DOUBLE_CLICK = 3;
inline constexpr int ACTION_DRAG_START = 14002;

// The control number of an event that came from no control.
inline constexpr int NO_CONTROL = -1;

// One event as a poll takes it: what pollEvent, eventAction and eventControl answer.
struct Event {
  int code = EVENT_NONE;
  int action = ACTION_NONE;
  int control = NO_CONTROL;

  static constexpr Event CloseRequest() { return {EVENT_CLOSE_REQUEST, ACTION_NONE, NO_CONTROL}; }
  static constexpr Event Control(int action, int control) {
    return {EVENT_CONTROL, action, control};
  }
  static constexpr Event Ignored(int code = EVENT_IGNORED) {
    return {code, ACTION_NONE, NO_CONTROL};
  }
  friend bool operator==(const Event&, const Event&) = default;
};

// A position in a window's client area, in the frame's pixels.
struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// How the game-over box was answered. NotShown: the box could not be shown at all.
enum class Answer { Yes, No, NotShown };

// What askYesNo answers for it, in the values of windows_numbers.h.
constexpr int MessageBoxResult(Answer answer) {
  return answer == Answer::Yes ? IDYES : answer == Answer::No ? IDNO : 0;
}

// A font made by TextEngine::createFont. 0 names the platform's default font.
using FontHandle = int;

// Glyph coverage of one text's box: width × height values, row by row, 0 (no ink) to 255.
struct TextMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;
};

// The platform's font engine: finds faces and rasterises text. Blending into an image is shared
// code (Canvas), so every platform mixes text into the picture the same way.
class TextEngine {
 public:
  virtual ~TextEngine() = default;
  // Called once at start-up for StatusFont. Answers 0 when no font can be had.
  virtual FontHandle createFont(std::string_view face, int points) = 0;
  // Called by ExitGame on the way out.
  virtual void freeFont(FontHandle font) = 0;
  // Width of the text's box: the sum of the advance widths, 0 for an empty text.
  virtual int measureText(FontHandle font, std::string_view text) = 0;
  // Fills `mask` with the coverage of the text's box: measureText wide, ascent + descent tall,
  // the baseline at the ascent. Glyph parts outside the box are left out.
  virtual void rasterizeText(FontHandle font, std::string_view text, TextMask& mask) = 0;
};

// A source of uniformly distributed 32-bit values that seeds itself on first use.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Called for every new tile (UniformInt).
  virtual std::uint32_t nextRandom() = 0;
};

// Every platform implements the typed operations (takeEvent, pointerIn, yesNoBox) and the
// window layer; the game calls the operations under its own names (pollEvent, eventAction,
// eventControl, pointerX, pointerY, askYesNo), which are thin over the typed ones and hold the
// state that the game's way of asking needs (the current event, the pointer's reading) in this
// one place for every platform.
class Platform : public RandomSource {
 public:
  // Window layer.

  // Called once at start-up, before anything else of the window layer.
  virtual void initWindowLayer() = 0;
  // Called once at start-up: opens the main window with a client area of the inner size.
  // `flags` are MAIN_WINDOW_FLAGS (windows_numbers.h). Answers its native handle, or 0 on
  // failure.
  virtual std::intptr_t createTopWindow(int window, int x, int y, int innerWidth, int innerHeight,
                                        std::string_view title, std::uint32_t flags) = 0;
  // Called once, right after createTopWindow: a picture control in that window showing `image`.
  virtual std::intptr_t createPictureControl(int control, int x, int y, int width, int height,
                                             const Image* image) = 0;
  // Called by FrameStep once per frame, after rendering. The control keeps a reference to the
  // image (never a copy) and shows it on screen before this returns; later system repaints show
  // what the image holds then.
  virtual void setPictureImage(int control, const Image* image) = 0;
  // Called by ExitGame on the way out: closes every window.
  virtual void shutdownWindowLayer() = 0;

  // Events, pointer, dialogs, delay, under the game's names.

  // Called by FrameStep once per frame. Never waits; EVENT_NONE when nothing is waiting, and the
  // current event then stays what it was.
  int pollEvent();
  // Called right after pollEvent: the current event's action (ACTION_NONE when it came from no
  // control) and control number.
  int eventAction() const { return current_.action; }
  int eventControl() const { return current_.control; }
  // Called by FrameStep for a double click, x first: the pointer in the window's client area,
  // or -1 for both when it is outside it on either axis. pointerX reads the pointer and
  // pointerY answers from that same reading, so the two halves are of one moment.
  int pointerX(int window);
  int pointerY(int window);
  // Called by AskPlayAgain: a modal box with Yes and No; IDYES, IDNO, or 0 when it cannot be
  // shown (windows_numbers.h).
  int askYesNo(std::string_view title, std::string_view text, int flags);
  // Called by FrameStep at the start of every frame.
  virtual void sleepMs(int milliseconds) = 0;

  // Images and text.

  // Called at start-up for FrameImage and by the BMP decoder: a black image whose pixels the
  // platform can present.
  virtual Image createImage(int width, int height) { return Image(width, height); }
  // The font engine used by the drawing code.
  virtual TextEngine& textEngine() = 0;

  // Process.

  // Called by ExitGame last of all: ends the process with the exit code.
  [[noreturn]] virtual void exitProcess(int code) = 0;

 protected:
  // What each platform implements once.

  // Called by pollEvent: takes the event that is next in turn, or nothing when none is waiting.
  // Never waits.
  virtual std::optional<Event> takeEvent() = 0;
  // Called by pointerX and pointerY: where the pointer is now in the window's client area;
  // nothing when it is outside it on either axis or no such window is open.
  virtual std::optional<Point> pointerIn(int window) = 0;
  // Called by askYesNo, with its flags (MB_YESNO): shows the modal box and waits for its answer.
  virtual Answer yesNoBox(std::string_view title, std::string_view text, int flags) = 0;

 private:
  Event current_;
  // The pointer as pointerX read it, for the pointerY that follows.
  struct PointerReading {
    int window;
    std::optional<Point> point;
  };
  std::optional<PointerReading> reading_;
};

// The platform the program runs on. Each build's game binary has one definition (linux/, win32/,
// web/); the entry point calls it once.
std::unique_ptr<Platform> CreatePlatform();

}  // namespace pax
