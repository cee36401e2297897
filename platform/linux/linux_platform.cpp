/*
 * Holds what both Linux platforms share: eight words from the system's random device to seed the
 * random source, a sleep that ignores zero or negative delays, and one FreeType engine.
 */
#include "linux_platform.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "platform/window_model/window_layout.h"

namespace pax {

std::vector<std::uint32_t> LinuxPlatform::SeedWords() {
  std::random_device device;
  std::vector<std::uint32_t> words;
  for (int i = 0; i < 8; ++i) words.push_back(device());
  return words;
}

void LinuxPlatform::sleepMs(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Made on first ask at BASE_DPI, so prepareText and textEngine reach the same engine in either
// order.
FreeTypeTextEngine& LinuxPlatform::engine() {
  if (!text_) text_ = std::make_unique<FreeTypeTextEngine>(BASE_DPI);
  return *text_;
}

TextEngine& LinuxPlatform::textEngine() {
  return engine();
}

void LinuxPlatform::prepareText() {
  engine().prepare();
}

void LinuxPlatform::exitProcess(int code) {
  text_.reset();
  std::exit(code);
}

}  // namespace pax
