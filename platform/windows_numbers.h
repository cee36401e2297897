#pragma once

// The numbers of the game's calls that come from its home platform's API, in Windows' own
// values: the window style in the flags of createTopWindow and the flags and results of
// askYesNo. The game passes and compares them as a Windows program does; the Windows platform
// hands them to the system unchanged, and every other platform reads them here.

#include <cstdint>

namespace pax {

// Message-box flags and results.
inline constexpr int MB_YESNO = 4;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// createTopWindow flags: the low bit is the game's own, the rest is a Windows window style.
inline constexpr std::uint32_t CENTER_ON_SCREEN = 0x1;
inline constexpr std::uint32_t WS_CAPTION_SYSMENU = 0xC80000;
inline constexpr std::uint32_t MAIN_WINDOW_FLAGS = WS_CAPTION_SYSMENU | CENTER_ON_SCREEN;

}  // namespace pax
