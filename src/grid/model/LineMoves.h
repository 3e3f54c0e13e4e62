// One column (or row) moved from one place to another, the ones between shifting by one towards
// the place it left: where an index lands, and the same move made on a list kept per column (row).
#pragma once

#include <algorithm>
#include <cstddef>

namespace LineMoves {

// The index Index takes after the line From moved to To.
inline int MovedIndex(int Index, int From, int To) {
  if (Index == From) return To;
  if (From < To && Index > From && Index <= To) return Index - 1;
  if (To < From && Index >= To && Index < From) return Index + 1;
  return Index;
}

// Moves item From of the N items at First to position To; a list too short for either index
// (or none at all) is left as it is.
template <class T>
void RotateOne(T* First, size_t N, int From, int To) {
  if (First == nullptr || From < 0 || To < 0 || From >= static_cast<int>(N) || To >= static_cast<int>(N)) return;
  if (From < To)
    std::rotate(First + From, First + From + 1, First + To + 1);
  else
    std::rotate(First + To, First + From, First + From + 1);
}

}  // namespace LineMoves
