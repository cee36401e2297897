/*
 * Reads facts back from screenshots of the game for end-to-end tests. Unscale turns a scaled shot
 * into frame pixels. LayoutFaults, StatusTexts, InkPixels, ReadBoard, BarFill and BoxButtons then
 * read that frame: the fixed layout colours, the status text area, the tile in each cell, the
 * bar's fill and the two game-over buttons. A board is a string of BOARD_SIZE * BOARD_SIZE
 * characters, stored column by column with y growing downward. Each cell holds a kind digit, or
 * '?' where no tile image matches. GroupAt, PickTargets and RemovalFault work on such strings:
 * they pick two groups to click and check that after a removal each column's remaining tiles sit
 * at its bottom.
 */
#include "board_reading.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace pax::e2e {

namespace {

constexpr Rgb BACKGROUND = RgbHex(0x222222);
// The lines between cells are expected in the background colour.
constexpr Rgb GRID = BACKGROUND;
constexpr Rgb SEPARATOR = RgbHex(0x999999);
constexpr Rgb RULE = RgbHex(0x444444);
// BarFill looks for this colour on the bar's top row, at its left end and again at its right end.
constexpr Rgb BAR_CORNER = RgbHex(0x1C2600);
// LayoutFaults stops recording after this many mismatches, so a badly wrong frame yields a short
// list.
constexpr std::size_t MAX_FAULTS = 5;
// The game-over box: its button strip, and the faces and borders of its buttons, plain, pressed
// and with the focus.
constexpr Rgb BOX_STRIP = RgbHex(0xF0F0F0);
constexpr std::array<Rgb, 4> BOX_BUTTON_COLOURS = {RgbHex(0xE1E1E1), RgbHex(0xCCE4F7),
                                                   RgbHex(0xADADAD), RgbHex(0x0078D7)};
// Narrower runs of button colours are taken for stray pixels, not buttons.
constexpr int MIN_BUTTON_WIDTH = 8;

// Cell (x, y) is at x * BOARD_SIZE + y, so each column is one contiguous run of the string,
// starting with y = 0.
std::size_t Index(CellPos c) {
  return static_cast<std::size_t>(c.x * BOARD_SIZE + c.y);
}

void Expect(const Image& shot, int x, int y, Rgb want, std::vector<std::string>& faults) {
  // Once the cap is reached, further pixels are not even read.
  if (faults.size() >= MAX_FAULTS) return;
  const Rgb got = shot.pixel(x, y);
  if (got == want) return;
  char text[96];
  std::snprintf(text, sizeof text, "pixel (%d, %d) is #%06X, not #%06X", x, y, HexOf(got),
                HexOf(want));
  faults.emplace_back(text);
}

bool ShowsTile(const Image& shot, int left, int top, const Image& tile) {
  // A tile image of the wrong size never matches, so an image that failed to decode leaves its
  // cells read as '?'.
  if (tile.width() != TILE_SIZE || tile.height() != TILE_SIZE) return false;
  for (int y = 0; y < TILE_SIZE; ++y) {
    for (int x = 0; x < TILE_SIZE; ++x) {
      if (!(shot.pixel(left + x, top + y) == tile.pixel(x, y))) return false;
    }
  }
  return true;
}

}  // namespace

std::optional<Image> Unscale(const Image& shot, int scale, std::string& fault) {
  // The scale must divide both sides: a 10 x 6 shot at scale 2 gives a 5 x 3 frame, while a 10 x 7
  // shot is refused with a fault.
  if (scale < 1 || shot.width() % scale != 0 || shot.height() % scale != 0) {
    fault = "the shot is " + std::to_string(shot.width()) + " x " + std::to_string(shot.height()) +
            ", not whole blocks of " + std::to_string(scale);
    return std::nullopt;
  }
  Image frame(shot.width() / scale, shot.height() / scale);
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const Rgb c = shot.pixel(x * scale, y * scale);
      // k walks the block row by row. Any pixel that differs from the block's top-left pixel
      // rejects the whole shot.
      for (int k = 0; k < scale * scale; ++k) {
        if (!(shot.pixel(x * scale + k % scale, y * scale + k / scale) == c)) {
          fault = "the block of frame pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                  ") holds more than one colour";
          return std::nullopt;
        }
      }
      frame.setPixel(x, y, c);
    }
  }
  return frame;
}

std::vector<std::string> LayoutFaults(const Image& shot) {
  // A shot of the wrong width, or one too short to hold the rule row, yields a single fault and no
  // pixel checks.
  if (shot.width() != BOARD_PIXELS || shot.height() <= RULE_ROW) {
    return {"the picture is " + std::to_string(shot.width()) + " x " +
            std::to_string(shot.height()) + " pixels"};
  }
  std::vector<std::string> faults;
  // Checks grid lines every CELL_PITCH pixels from 0, as both columns and rows across the board.
  for (int line = 0; line < BOARD_PIXELS; line += CELL_PITCH) {
    for (int along = 0; along < BOARD_PIXELS; ++along) {
      Expect(shot, line, along, GRID, faults);
      Expect(shot, along, line, GRID, faults);
    }
  }
  for (int x = 0; x < BOARD_PIXELS; ++x) {
    for (int y = SEPARATOR_TOP; y < RULE_ROW; ++y) Expect(shot, x, y, SEPARATOR, faults);
    Expect(shot, x, RULE_ROW, RULE, faults);
  }
  // The longest bar's frame ends at its fill's right end plus one column.
  for (int y = RULE_ROW + 1; y < FRAME_HEIGHT && y < shot.height(); ++y) {
    for (int x = BAR_LEFT + BAR_MAX_FILL + 2; x < FRAME_WIDTH; ++x) {
      Expect(shot, x, y, BACKGROUND, faults);
    }
  }
  return faults;
}

Image StatusTexts(const Image& shot) {
  const int top = RULE_ROW + 1;
  // A shot that is too small gives an empty image, whose InkPixels is 0.
  if (shot.width() < BAR_LEFT || shot.height() < FRAME_HEIGHT) return Image();
  // The area spans from x = 0 to BAR_LEFT, and from the row below the rule to the frame's bottom.
  Image area(BAR_LEFT, FRAME_HEIGHT - top);
  for (int y = 0; y < area.height(); ++y) {
    for (int x = 0; x < area.width(); ++x) area.setPixel(x, y, shot.pixel(x, top + y));
  }
  return area;
}

int InkPixels(const Image& area) {
  int ink = 0;
  for (int y = 0; y < area.height(); ++y) {
    // Any pixel that is not exactly the background counts as ink, whatever its colour.
    for (int x = 0; x < area.width(); ++x) ink += area.pixel(x, y) == BACKGROUND ? 0 : 1;
  }
  return ink;
}

std::string ReadBoard(const Image& shot, const std::array<Image, 4>& tiles) {
  // Cells start as '?' and keep it where no tile matches, as every cell does in a shot smaller
  // than the board.
  std::string board(BOARD_SIZE * BOARD_SIZE, '?');
  if (shot.width() < BOARD_PIXELS || shot.height() < BOARD_PIXELS) return board;
  for (int x = 0; x < BOARD_SIZE; ++x) {
    for (int y = 0; y < BOARD_SIZE; ++y) {
      // Kinds are tried in order and the first exact match wins; kind k is written as the digit
      // '0' + k.
      for (std::size_t kind = 0; kind < tiles.size(); ++kind) {
        if (ShowsTile(shot, TileOrigin(x), TileOrigin(y), tiles[kind])) {
          board[Index({x, y})] = static_cast<char>('0' + kind);
          break;
        }
      }
    }
  }
  return board;
}

std::optional<int> BarFill(const Image& shot) {
  if (shot.height() <= BAR_TOP) return std::nullopt;
  // Without the corner colour at the bar's left end there is no bar to read.
  if (!(shot.pixel(BAR_LEFT, BAR_TOP) == BAR_CORNER)) return std::nullopt;
  for (int x = BAR_LEFT + 1; x < shot.width(); ++x) {
    // The fill is the number of columns strictly between the two corner pixels: corners at
    // BAR_LEFT and BAR_LEFT + 11 give 10.
    if (shot.pixel(x, BAR_TOP) == BAR_CORNER) return x - (BAR_LEFT + 1);
  }
  return std::nullopt;
}

std::optional<std::array<ShotPos, 2>> BoxButtons(const Image& shot) {
  if (shot.empty()) return std::nullopt;
  // The strip runs from its top to the bottom edge, its left margin all strip grey.
  int stripTop = shot.height();
  while (stripTop > 0 && shot.pixel(0, stripTop - 1) == BOX_STRIP) --stripTop;
  // If the bottom-left pixel is not strip grey, no box is shown.
  if (stripTop == shot.height()) return std::nullopt;
  const auto isButton = [&](int x, int y) {
    const Rgb c = shot.pixel(x, y);
    return std::find(BOX_BUTTON_COLOURS.begin(), BOX_BUTTON_COLOURS.end(), c) !=
           BOX_BUTTON_COLOURS.end();
  };
  std::vector<ShotPos> centres;
  int x = 0;
  // Splits the columns into runs in which every column holds some button-coloured pixel between
  // stripTop and the bottom. Each run at least MIN_BUTTON_WIDTH wide counts as one button.
  while (x < shot.width()) {
    int top = shot.height();
    int bottom = -1;
    const int left = x;
    for (; x < shot.width(); ++x) {
      int columnTop = shot.height();
      int columnBottom = -1;
      for (int y = stripTop; y < shot.height(); ++y) {
        if (!isButton(x, y)) continue;
        columnTop = std::min(columnTop, y);
        columnBottom = y;
      }
      // A column without button pixels ends the run; the ++x below then steps past it.
      if (columnBottom < 0) break;
      top = std::min(top, columnTop);
      bottom = std::max(bottom, columnBottom);
    }
    // Takes the centre of the run's columns and of its rows: columns 100 to 179 give x = (100 +
    // 180 - 1) / 2 = 139.
    if (x - left >= MIN_BUTTON_WIDTH) centres.push_back({(left + x - 1) / 2, (top + bottom) / 2});
    ++x;
  }
  if (centres.size() != 2) return std::nullopt;
  return std::array<ShotPos, 2>{centres[0], centres[1]};
}

std::vector<CellPos> GroupAt(const std::string& board, CellPos cell) {
  std::vector<CellPos> group;
  // An unreadable start cell or a board of the wrong length gives an empty group, which callers
  // treat like any group of fewer than two.
  if (board.size() != BOARD_SIZE * BOARD_SIZE || board[Index(cell)] == '?') return group;
  std::vector<bool> seen(board.size(), false);
  std::vector<CellPos> todo{cell};
  seen[Index(cell)] = true;
  // Depth-first flood over the four neighbours holding the same character. seen is set when a cell
  // is queued, so no cell enters twice, and the start cell is always first in the result.
  while (!todo.empty()) {
    const CellPos c = todo.back();
    todo.pop_back();
    group.push_back(c);
    const CellPos around[] = {{c.x - 1, c.y}, {c.x + 1, c.y}, {c.x, c.y - 1}, {c.x, c.y + 1}};
    for (const CellPos n : around) {
      if (n.x < 0 || n.y < 0 || n.x >= BOARD_SIZE || n.y >= BOARD_SIZE || seen[Index(n)]) continue;
      if (board[Index(n)] != board[Index(cell)]) continue;
      seen[Index(n)] = true;
      todo.push_back(n);
    }
  }
  return group;
}

namespace {

// Whether removing the group shows on the board whatever tiles come in: in some column a tile
// of another kind stands above one of its cells and falls into the gap. A group that fills the
// top of each of its columns is only replaced by new tiles, which may repeat it exactly.
bool RemovalAlwaysShows(const std::vector<CellPos>& group) {
  // lowest holds, for each column, the largest y among the group's cells, which is its lowest cell
  // on screen; -1 marks a column with no group cells.
  std::array<int, BOARD_SIZE> lowest{};
  std::array<int, BOARD_SIZE> count{};
  lowest.fill(-1);
  for (const CellPos c : group) {
    lowest[static_cast<std::size_t>(c.x)] = std::max(lowest[static_cast<std::size_t>(c.x)], c.y);
    ++count[static_cast<std::size_t>(c.x)];
  }
  for (std::size_t x = 0; x < BOARD_SIZE; ++x) {
    // Some cell at or above the lowest one is outside the group. Group cells at y = 3 and 4 give a
    // count of 2 < 5, so cells 0 to 2 remain and fall into the gap. Cells at y = 0, 1 and 2 give 3
    // = 3, so only new tiles fill the gap.
    if (lowest[x] >= 0 && count[x] < lowest[x] + 1) return true;
  }
  return false;
}

}  // namespace

std::optional<std::array<CellPos, 2>> PickTargets(const std::string& board) {
  // Each group of two or more once, by the first of its cells met column by column.
  std::vector<CellPos> starts;
  std::vector<bool> visible;
  std::vector<bool> grouped(BOARD_SIZE * BOARD_SIZE, false);
  for (int x = 0; x < BOARD_SIZE; ++x) {
    for (int y = 0; y < BOARD_SIZE; ++y) {
      // Cells already met in an earlier group are skipped. Single cells are marked too, so each
      // group is flooded once.
      if (grouped[Index({x, y})]) continue;
      const std::vector<CellPos> group = GroupAt(board, {x, y});
      for (const CellPos c : group) grouped[Index(c)] = true;
      if (group.size() < 2) continue;
      starts.push_back({x, y});
      visible.push_back(RemovalAlwaysShows(group));
    }
  }
  // The first group whose removal always shows is paired with the first other group in scan order,
  // which may come before it. Fewer than two groups, or none that always shows, gives nullopt.
  for (std::size_t d = 0; d < starts.size(); ++d) {
    if (!visible[d]) continue;
    for (std::size_t s = 0; s < starts.size(); ++s) {
      if (s != d) return std::array<CellPos, 2>{starts[d], starts[s]};
    }
  }
  return std::nullopt;
}

std::string RemovalFault(const std::string& before, const std::string& after, CellPos cell) {
  if (before.size() != BOARD_SIZE * BOARD_SIZE || after.size() != BOARD_SIZE * BOARD_SIZE)
    return "not two boards";
  const std::vector<CellPos> group = GroupAt(before, cell);
  if (group.size() < 2) return "the cell is in no group of two or more";
  std::vector<bool> removed(before.size(), false);
  for (const CellPos c : group) removed[Index(c)] = true;
  for (int x = 0; x < BOARD_SIZE; ++x) {
    // The column's tiles outside the group, top to bottom.
    std::string survivors;
    for (int y = 0; y < BOARD_SIZE; ++y) {
      if (!removed[Index({x, y})]) survivors += before[Index({x, y})];
    }
    const std::string column = after.substr(Index({x, 0}), BOARD_SIZE);
    // The column in the after board must end with the survivors in the same order. In a four-cell
    // column "0112" that loses both 1s, the column must end in "02", as in "3302"; the cells above
    // them may be new tiles of any kind.
    if (column.compare(BOARD_SIZE - survivors.size(), survivors.size(), survivors) != 0) {
      return "column " + std::to_string(x) + " is " + column + "; its remaining tiles " +
             survivors + " should be at its bottom";
    }
    // No cell may be '?', so every gap must have been refilled with a readable tile.
    if (column.find('?') != std::string::npos) {
      return "column " + std::to_string(x) + " has a cell without a tile: " + column;
    }
  }
  // An empty string means the removal matched.
  return {};
}

}  // namespace pax::e2e
