// How far the grid's readers believe the sizes their input states. Every row and column costs
// the grid memory whether or not anything fills it, so a reader takes no more of them than the
// input could describe, at most one per byte of it (each takes at least a line, a list entry
// or an element), beyond a small grid's worth that even a short input may ask for.
#pragma once

#include <algorithm>

#include "classlib/Types.h"

namespace GridRead {

constexpr Int64 kSmallGrid = 4096;

inline bool CountFitsInput(Int64 Count, Int64 InputBytes) {
  return Count >= 0 && Count <= std::max(kSmallGrid, InputBytes);
}

}  // namespace GridRead
