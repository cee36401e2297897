#pragma once

// What the two Linux platforms, on an X server through SDL (sdl/) and on a Wayland compositor
// (wayland/), have in common: the frame delay, the random source seeded from the system's, the
// FreeType font engine, and the way out. Each derives from it and adds its window layer.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/fonts/freetype_text_engine.h"
#include "platform/platform.h"
#include "platform/seeded_random.h"

namespace pax {

class LinuxPlatform : public Platform {
 public:
  void sleepMs(int milliseconds) override;
  std::uint32_t nextRandom() override { return random_.next(); }
  // Fonts are made for 96 dpi in the frame's pixels whatever the screen's density, which is
  // what the status strip is laid out for; a dense screen gets the whole frame scaled instead.
  TextEngine& textEngine() override;
  // The font engine goes first: nothing draws text after the game's way out has freed its
  // font, and its fontconfig state would otherwise count as lost at exit.
  [[noreturn]] void exitProcess(int code) override;

 protected:
  // Called by each window layer's initWindowLayer before it connects to the display:
  // fontconfig's set-up then runs beside that connection's instead of after it.
  void prepareText();

 private:
  // Seeded on the first draw from the system's random device.
  static std::vector<std::uint32_t> SeedWords();
  FreeTypeTextEngine& engine();

  std::unique_ptr<FreeTypeTextEngine> text_;
  SeededRandom random_{SeedWords};
};

}  // namespace pax
