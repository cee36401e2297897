// pax-e2e-inspect: reads screenshots of the game for the end-to-end tests (tests/e2e/run-e2e,
// tests/wine/smoke-test and check-packages, and tests/web/run-web-e2e.js built to WebAssembly),
// and tells them where everything sits in the frame.
//   geometry                     prints the frame's geometry as NAME=VALUE lines (frame_layout.h)
//   layout SHOT.ppm              the fixed pixels of the layout are right
//   board SHOT.ppm TILES_DIR     prints the board; fails when a cell shows none of the tiles
//   bar SHOT.ppm                 prints the width of the time bar's fill
//   texts SHOT.ppm [OUT.ppm]     prints how many pixels of the status texts left of the time bar
//                                are not background; writes that area to OUT
//   tile-point X Y [INSET]       prints the frame pixel INSET pixels right of and below the top
//                                left of cell (X, Y)'s tile: its middle without INSET
//   pick BOARD                   prints "X Y X2 Y2": a cell to double-click, one to click once
//   removal BEFORE AFTER X Y     AFTER is BEFORE with the group at (X, Y) removed
//   buttons BOX.ppm              prints "X Y X2 Y2": the centres of the game-over box's Yes and
//                                No buttons in a shot of the box
//   unscale SHOT.ppm S OUT.ppm   writes the frame that SHOT shows at scale S; fails when a
//                                block of S x S pixels holds more than one colour
// Screenshots are binary PPM files (import -window ID ppm:FILE). Exit status 0 when the check
// holds, 1 when it does not (with the reason on standard error), 2 on a usage error.

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "board_reading.h"
#include "platform/bmp.h"
#include "platform/ppm.h"

namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

pax::Image ReadPpm(const std::string& path) {
  return pax::DecodePpm(ReadFile(path));
}

int Fail(const std::string& why) {
  std::cerr << "pax-e2e-inspect: " << why << "\n";
  return 1;
}

int WritePpm(const pax::Image& image, const std::string& path) {
  const std::vector<std::uint8_t> ppm = pax::EncodePpm(image);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(ppm.data()), static_cast<std::streamsize>(ppm.size()));
  out.close();
  return out ? 0 : Fail("cannot write " + path);
}

int Usage() {
  std::cerr << "usage: pax-e2e-inspect geometry | layout SHOT | board SHOT TILES_DIR | bar SHOT"
               " | texts SHOT [OUT] | tile-point X Y [INSET] | pick BOARD"
               " | removal BEFORE AFTER X Y | unscale SHOT S OUT\n";
  return 2;
}

// The names are those of frame_layout.h, so that a script reads the same words as the C++.
void PrintGeometry() {
  const struct {
    const char* name;
    int value;
  } values[] = {
      {"BOARD_SIZE", pax::BOARD_SIZE},
      {"FRAME_WIDTH", pax::FRAME_WIDTH},
      {"FRAME_HEIGHT", pax::FRAME_HEIGHT},
      {"TILE_SIZE", pax::TILE_SIZE},
      {"CELL_PITCH", pax::CELL_PITCH},
      {"BOARD_PIXELS", pax::BOARD_PIXELS},
      {"SEPARATOR_TOP", pax::SEPARATOR_TOP},
      {"RULE_ROW", pax::RULE_ROW},
      {"TEXT_TOP", pax::TEXT_TOP},
      {"BAR_LEFT", pax::BAR_LEFT},
      {"BAR_TOP", pax::BAR_TOP},
      {"BAR_HEIGHT", pax::BAR_HEIGHT},
      {"BAR_MIN_FILL", pax::BAR_MIN_FILL},
      {"BAR_MAX_FILL", pax::BAR_MAX_FILL},
  };
  for (const auto& v : values) std::cout << v.name << "=" << v.value << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::string& command = args[0];

  if (command == "geometry" && args.size() == 1) {
    PrintGeometry();
    return std::cout.flush() ? 0 : Fail("cannot write to standard output");
  }
  if (command == "layout" && args.size() == 2) {
    const pax::Image shot = ReadPpm(args[1]);
    if (shot.empty()) return Fail("cannot read " + args[1]);
    const std::vector<std::string> faults = pax::e2e::LayoutFaults(shot);
    for (const std::string& fault : faults) std::cerr << "pax-e2e-inspect: " << fault << "\n";
    return faults.empty() ? 0 : 1;
  }
  if (command == "board" && args.size() == 3) {
    const pax::Image shot = ReadPpm(args[1]);
    if (shot.empty()) return Fail("cannot read " + args[1]);
    std::array<pax::Image, 4> tiles;
    for (std::size_t kind = 0; kind < tiles.size(); ++kind) {
      const std::string path = args[2] + "/tile" + std::to_string(kind) + ".bmp";
      tiles[kind] = pax::DecodeBmp(ReadFile(path));
      if (tiles[kind].empty()) return Fail("cannot read " + path);
    }
    const std::string board = pax::e2e::ReadBoard(shot, tiles);
    std::cout << board << "\n";
    return board.find('?') == std::string::npos ? 0 : Fail("cells without a tile: " + board);
  }
  if (command == "bar" && args.size() == 2) {
    const pax::Image shot = ReadPpm(args[1]);
    if (shot.empty()) return Fail("cannot read " + args[1]);
    const std::optional<int> fill = pax::e2e::BarFill(shot);
    if (!fill) return Fail("no time bar in " + args[1]);
    std::cout << *fill << "\n";
    return 0;
  }
  if (command == "texts" && (args.size() == 2 || args.size() == 3)) {
    const pax::Image shot = ReadPpm(args[1]);
    if (shot.empty()) return Fail("cannot read " + args[1]);
    const pax::Image texts = pax::e2e::StatusTexts(shot);
    if (texts.empty()) return Fail(args[1] + " is too small to hold the status strip");
    std::cout << pax::e2e::InkPixels(texts) << "\n";
    return args.size() == 3 ? WritePpm(texts, args[2]) : 0;
  }
  if (command == "tile-point" && (args.size() == 3 || args.size() == 4)) {
    const int inset = args.size() == 4 ? std::stoi(args[3]) : pax::TILE_SIZE / 2;
    std::cout << pax::TileOrigin(std::stoi(args[1])) + inset << " "
              << pax::TileOrigin(std::stoi(args[2])) + inset << "\n";
    return 0;
  }
  if (command == "pick" && args.size() == 2) {
    const auto targets = pax::e2e::PickTargets(args[1]);
    if (!targets) return Fail("the board has fewer than two groups: " + args[1]);
    std::cout << (*targets)[0].x << " " << (*targets)[0].y << " " << (*targets)[1].x << " "
              << (*targets)[1].y << "\n";
    return 0;
  }
  if (command == "removal" && args.size() == 5) {
    const std::string fault =
        pax::e2e::RemovalFault(args[1], args[2], {std::stoi(args[3]), std::stoi(args[4])});
    return fault.empty() ? 0 : Fail(fault);
  }
  if (command == "buttons" && args.size() == 2) {
    const pax::Image shot = ReadPpm(args[1]);
    if (shot.empty()) return Fail("cannot read " + args[1]);
    const auto buttons = pax::e2e::BoxButtons(shot);
    if (!buttons) return Fail("no two buttons in the box's strip in " + args[1]);
    std::cout << (*buttons)[0].x << " " << (*buttons)[0].y << " " << (*buttons)[1].x << " "
              << (*buttons)[1].y << "\n";
    return 0;
  }
  if (command == "unscale" && args.size() == 4) {
    const pax::Image shot = ReadPpm(args[1]);
    if (shot.empty()) return Fail("cannot read " + args[1]);
    std::string fault;
    const std::optional<pax::Image> frame = pax::e2e::Unscale(shot, std::stoi(args[2]), fault);
    if (!frame) return Fail(fault);
    return WritePpm(*frame, args[3]);
  }
  return Usage();
}
