#pragma once

// SDL's event queue as the input model and the game-over box see it: SDL's events translated
// into the model's, the main window's events taken out of turn, the box's keys.

#include <SDL.h>

#include <functional>
#include <optional>

#include "platform/window_model/input_model.h"
#include "platform/window_model/yes_no_box.h"

namespace pax::sdl {

// `scale` is the number of window pixels per pixel of the frame across and down.
InputEvent Translate(const SDL_Event& e, int scale);

// The keys the game-over box answers to.
BoxKey BoxKeyOf(const SDL_KeyboardEvent& key);

// Whether the key press is Alt+F4, which closes the window that has the keyboard.
bool IsCloseKey(const SDL_KeyboardEvent& key);

// Drops the keyboard and mouse input waiting for the game's windows.
void DropQueuedInput();

// The input model's source: SDL's queue, pumped by the caller just before a poll. The main
// window's events are taken out of turn, as Windows hands a window the messages sent to it
// inside whatever call reads the queue; what is left of a closed game-over box's window counts
// as nothing of the main window's.
class MainWindowEvents final : public InputSource {
 public:
  // `exposed` repaints the main window: called the moment the system asks for its picture.
  explicit MainWindowEvents(std::function<void()> exposed) : exposed_(std::move(exposed)) {}

  // Called once the main window exists and its scale is known.
  void attach(Uint32 windowId, int scale) {
    windowId_ = windowId;
    scale_ = scale;
  }

  std::optional<InputEvent> takeWindowEvent() override;
  std::optional<InputEvent> take() override;
  std::optional<InputEvent> peek() override;

 private:
  std::function<void()> exposed_;
  Uint32 windowId_ = 0;
  int scale_ = 1;
};

}  // namespace pax::sdl
