#pragma once

// The scale at which the Wayland platform draws a window's buffers.

#include <span>

namespace pax::wayland {

// The largest scale of the outputs the surface is on; before the compositor has said where the
// surface is (it has not been mapped yet, or it left every output), the largest of all outputs,
// so that the first picture is already sharp wherever it appears. At least 1: outputs that say
// nothing count as 1, and scales beyond what anything uses are capped.
inline constexpr int MAX_OUTPUT_SCALE = 8;
int ChooseScale(std::span<const int> surfaceOutputs, std::span<const int> allOutputs);

}  // namespace pax::wayland
