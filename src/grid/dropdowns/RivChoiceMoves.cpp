/*
 * Works out where a list choice lands after a move, or -1 when it stays; an index at or past Count
 * counts as no choice.
 */
#include "grid/dropdowns/RivChoiceMoves.h"

#include <algorithm>

int ChoiceAfterMove(TChoiceMove Move, int Index, int Count) {
  if (Count <= 0) return -1;
  if (Index >= Count) Index = -1;
  switch (Move) {
    case TChoiceMove::First: return 0;
    case TChoiceMove::Last: return Count - 1;
    case TChoiceMove::Next:
      if (Index < 0) return 0;
      return Index + 1 < Count ? Index + 1 : -1;
    case TChoiceMove::Previous:
      if (Index < 0) return 0;
      return Index >= 1 ? Index - 1 : -1;
    // A page is ten items, stopped at the last one: Index 5 of Count 12 gives min(15, 11) = 11.
    case TChoiceMove::NextPage: return Index < 0 ? 0 : std::min(Index + 10, Count - 1);
    case TChoiceMove::PreviousPage: return Index >= 10 ? Index - 10 : 0;
  }
  return -1;
}
