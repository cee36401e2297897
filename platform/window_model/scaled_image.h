#pragma once

// The frame as the window shows it on a scaled desktop: every pixel repeated `scale` times
// across and down, never blended with its neighbours, so the picture stays as crisp as the
// frame itself.

#include "platform/damage.h"
#include "platform/image.h"

namespace pax {

// Fills `target` (made `scale` times the size of `source` when it is not already) with
// `source`'s pixels repeated.
void ReplicatePixels(const Image& source, int scale, Image& target);

// The same for the pixels of `area` of `source` only, the rest of `target` left as it is;
// `target` must be `scale` times the size of `source` already.
void ReplicatePixels(const Image& source, int scale, Image& target, const Rect& area);

}  // namespace pax
