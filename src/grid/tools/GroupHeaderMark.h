// The mark a group header's node carries in its graphic's CellVar. Group makes these headers;
// the mark tells them from a node of the caller's (-1) and from a sub-header (its sub-grouped
// column, 0 or more), and names the real column where the header's group value stands.
#pragma once

#include <cstdint>

#include "grid/model/CellGraphic.h"

namespace grouping {

constexpr int64_t kGroupHeaderMark = -2;

// The text column of a header whose value went with its column: past any real column.
constexpr int kNoGroupTextColumn = 1 << 24;

// The mark of a group header whose value stands in real column TextCol.
inline Variant GroupHeaderMark(int TextCol) { return Variant(static_cast<int>(kGroupHeaderMark - TextCol)); }

// The marks are a node's only: another graphic in column 0 (a radio group keeps its chosen item
// in CellVar) is a record's, whatever number it holds.
inline bool HoldsMark(const TCellGraphic* Node) {
  return Node != nullptr && Node->CellType == ctNode && Node->CellVar.IsNumeric();
}

// The real column of a group header's value; -1 for a node that is no group header.
inline int GroupHeaderTextColumn(const TCellGraphic* Node) {
  if (!HoldsMark(Node)) return -1;
  const int64_t mark = Node->CellVar.AsInt64();
  return mark <= kGroupHeaderMark ? static_cast<int>(kGroupHeaderMark - mark) : -1;
}

// A sub-header's node: its mark is the real column it sub-groups.
inline bool IsSubHeader(const TCellGraphic* Node) {
  return HoldsMark(Node) && Node->CellVar.AsInt64() >= 0;
}

}  // namespace grouping
