/*
 * Picks a surface's drawing scale from the outputs' scales, between 1 and MAX_OUTPUT_SCALE.
 */
#include "output_scale.h"

#include <algorithm>

namespace pax::wayland {

int ChooseScale(std::span<const int> surfaceOutputs, std::span<const int> allOutputs) {
  // Outputs not yet known to hold the surface.
  const std::span<const int> from = surfaceOutputs.empty() ? allOutputs : surfaceOutputs;
  int scale = 1;
  for (const int s : from) scale = std::max(scale, s);
  return std::min(scale, MAX_OUTPUT_SCALE);
}

}  // namespace pax::wayland
