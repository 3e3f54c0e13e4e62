// Guards a move a grid hands on to its coupled grid: grids coupled in a ring hand a move on once
// round, not for ever. One list per kind of move (Tag), since a row move may start a column move.
#pragma once

#include <algorithm>
#include <vector>

template <typename Tag>
class TSyncHandingOn {
 public:
  explicit TSyncHandingOn(const void* AGrid) { Grids().push_back(AGrid); }
  ~TSyncHandingOn() { Grids().pop_back(); }
  TSyncHandingOn(const TSyncHandingOn&) = delete;
  TSyncHandingOn& operator=(const TSyncHandingOn&) = delete;

  static bool Busy(const void* AGrid) {
    return std::find(Grids().begin(), Grids().end(), AGrid) != Grids().end();
  }

 private:
  static std::vector<const void*>& Grids() {
    static std::vector<const void*> grids;
    return grids;
  }
};
