#pragma once

// The game-over box on an SDL system: a second window, a modal dialog of the main window for
// the window manager, drawn by the shared box code and run by its own event loop.

#include <string_view>

#include "main_window.h"
#include "platform/platform.h"

namespace pax::sdl {

// Shows the box over `main` and waits for its answer. The loop keeps the main window alive
// meanwhile: pumping SDL's events answers the window manager's pings, and the main window's
// picture is put back from the frame image whenever the system asks; its input and close
// requests are dropped, since the main window takes none while the box is up. NotShown when the
// box cannot be shown.
Answer RunYesNoBox(MainWindow& main, TextEngine& engine, FontHandle font, std::string_view title,
                   std::string_view text);

}  // namespace pax::sdl
