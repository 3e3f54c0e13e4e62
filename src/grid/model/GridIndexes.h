// The grid's two kinds of column and row index, kept apart by type.
//
// A display index is the position in the platform grid (what the user sees; RowCount and
// ColCount count these). A real index is the position with nothing hidden: the cell store
// keeps hidden columns' cells under their real column, and the hidden-row store names its rows
// by real row. The public interface keeps plain ints; inside the grid, wherever one kind is
// turned into the other, it goes through these types and the grid's ToReal / ToDisplay, so a
// display column passed where a real one is meant does not compile.
#pragma once

#include <compare>

namespace GridIndex {

template <class Kind>
struct Index {
  int Value = 0;
  constexpr Index() = default;
  constexpr explicit Index(int AValue) : Value(AValue) {}
  constexpr auto operator<=>(const Index&) const = default;
  constexpr Index operator+(int Offset) const { return Index(Value + Offset); }
  constexpr Index operator-(int Offset) const { return Index(Value - Offset); }
  constexpr Index& operator++() {
    ++Value;
    return *this;
  }
};

struct DisplayColKind;
struct RealColKind;
struct DisplayRowKind;
struct RealRowKind;

// A column as the platform grid shows it.
using DisplayCol = Index<DisplayColKind>;
// A column of the cell store, hidden ones counted.
using RealCol = Index<RealColKind>;
// A row as the platform grid shows it.
using DisplayRow = Index<DisplayRowKind>;
// A row with hidden ones counted (the hidden-row store's index).
using RealRow = Index<RealRowKind>;

}  // namespace GridIndex
