// A position drawn in proportion to a line of proportions (0-based), as the chi-square and
// runs-test null models draw rows, columns and positions: the first position whose running sum
// reaches (AtLeast) or exceeds (Strict) the drawn real, never one of proportion 0; the last
// positive one when rounding leaves the sum short. The search is the shared number-line
// search, so a draw costs about one table look-up however long the line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "analysis/common/MatrixTypes.h"
#include "analysis/presence_absence/NumberLineSearch.h"
#include "classlib/Types.h"

class TProportionalPick {
 public:
  void Build(const NumberLine& Proportions);
  // Whether any proportion is positive.
  bool Any() const { return FLastPositive >= 0; }
  // Whether any proportion is negative (such a line gives no proportional draw).
  bool Negative() const { return FNegative; }
  // The position for the real RandomReal returned when it left the random source in State.
  // Inline in the draw loops: a call there costs about as much as the draw.
  [[gnu::always_inline]] Integer AtLeast(uint32_t State) const { return Settle(FSearch.FindAtLeastForState(State)); }
  [[gnu::always_inline]] Integer Strict(uint32_t State) const { return Settle(FSearch.FindStrictForState(State)); }
  // Asks the memory for what Strict(State) reads first, some draws ahead.
  void PrefetchStrict(uint32_t State) const { FSearch.PrefetchStrict(State); }

  // Strict and PrefetchStrict for a draw loop, with all they read but the table held by value
  // (so kept in registers). The strict search never stops on a position of proportion 0 but at
  // the line's end (its running sum equals the one before, which did not exceed the real), so
  // the position is the one found, or at the end the last positive one. A position of the width
  // of an address, ready to index with. Valid until the next Build.
  class StrictDraw {
   public:
    explicit StrictDraw(const TProportionalPick& Pick)
        : FByState(Pick.FSearch), FEnd(static_cast<ptrdiff_t>(Pick.FLine.size() - 1)),
          FAtEnd(Pick.Settle(static_cast<uint32_t>(Pick.FLine.size() - 1))) {}
    [[gnu::always_inline]] ptrdiff_t operator()(uint32_t State) const {
      const ptrdiff_t found = FByState.Find(State);
      return found == FEnd ? FAtEnd : found - 1;
    }
    void Prefetch(uint32_t State) const { FByState.Prefetch(State); }

   private:
    NumberLineSearch::StrictByState FByState;
    ptrdiff_t FEnd;    // the search's answer when nothing before the end exceeds the real
    ptrdiff_t FAtEnd;  // the position for it
  };

 private:
  Integer Settle(uint32_t Found) const {
    size_t i = Found - 1;
    while (i < FLine.size() - 1 && !(FLine[i + 1] > 0)) ++i;
    return i < FLine.size() - 1 ? static_cast<Integer>(i) : FLastPositive;
  }

  NumberLineSearch FSearch;
  NumberLine FLine{0.0};  // element 0 unused, element i + 1 the proportion of position i
  Integer FLastPositive = -1;
  bool FNegative = false;
};
