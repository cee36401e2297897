#pragma once

#include <array>
#include <string>

#include "game/rules/board.h"
#include "game/rules/game_state.h"
#include "platform/platform.h"
#include "render/frame_layout.h"

namespace pax {

inline constexpr int STATUS_FONT_POINTS = 10;
inline constexpr std::string_view STATUS_FONT_FACE = "Verdana";

// One text of the status strip as last rasterised. The texts change a few times a second at
// most, and rasterising them was most of a frame's text work, so RenderFrame keeps the coverage
// until the engine, the font or the text differ.
struct KeptText {
  const TextEngine* engine = nullptr;
  FontHandle font = 0;
  std::string text;
  int width = 0;  // what measureText answered
  TextMask mask;
};

// What the picture is made of. Created at start-up, kept until the program ends.
struct RenderResources {
  std::array<Image, TILE_KINDS> tileImages;  // indexed by TileKind
  Image frameImage;                          // FRAME_WIDTH x FRAME_HEIGHT, shown by the board view
  FontHandle statusFont = 0;
  std::array<KeptText, 3> statusTexts;  // the time label, the score, the multiplier
};

// Called by FrameStep once per frame, and once more before the question when a penalty has used
// up the time. Repaints all of frameImage from the state, and moves the shown score and
// multiplier one step (StepDisplay) on the way.
void RenderFrame(GameState& state, RenderResources& resources, TextEngine& text);

}  // namespace pax
