// Sub-grouping: inside every group, a sub-header child row before each run of equal values of a
// second column, made a node whose CellVar names that column; the column's values move into
// the sub-headers and come back with SubUnGroup.
#include "grid/model/RivErodovOzar.h"

namespace {
bool IsSubHeaderOf(TCellGraphic* Node, int Colindex) {
  return Node != nullptr && Node->CellVar.IsNumeric() && Node->CellVar.AsInt64() == Colindex;
}
}  // namespace

// The sub-grouped column stays in the grid (its values move into the sub-headers and come
// back with SubUnGroup), so nothing of it is remembered in the grouped column's fields: the
// width, caption and footer text they hold are what UnGroup gives the grouped column back.
void TRivErodovOzar::SubGroup(int Colindex) {
  if (FNumNodes == 0 || Colindex < FixedCols() || Colindex + 1 >= AllColCount()) return;
  TUpdateBlock block(this);
  const auto closeSubHeader = [&](int S, int End) {
    AddNode(RealRowIndex(S), End > S ? RealRowIndex(End - 1) - RealRowIndex(S) + 1 : End - S);
    NodeGraphic(S)->CellVar = Variant(Colindex);
  };
  const auto headerLooks = [&](int R) {
    if (FGrouping->MergeHeader()) {
      MergeCells(Colindex + 1, R, ColCount() - Colindex - 1, 1);
      SetHeaderCellColors(Colindex + 1, R);
    } else {
      SetHeaderColors(R);
    }
  };
  const auto isPlain = [&](int R) { return R >= 0 && !IsNode(R) && !IsSummary(R); };
  bool havePrevious = false;
  String previous;
  int subHeader = -1;
  int r = FixedRows() + 1;
  while (r < RowCount() - FFixedFooters) {
    const String v = GetRawCellText(Colindex, r);
    if (!isPlain(r) || !havePrevious || v != previous) {
      // A run ends: the open sub-header becomes a node over it, and a plain row opens the next.
      if (isPlain(subHeader)) closeSubHeader(subHeader, r);
      if (isPlain(r)) {
        InsertChildRow(RealRowIndex(r), 0);
        SetCells(Colindex + 1, r, v);
        headerLooks(r);
      }
      subHeader = r;
      ++r;
    }
    if (!isPlain(r - 1)) {
      // Just past a group header or summary row: the next row starts a run of its own.
      havePrevious = false;
      continue;
    }
    if (r >= RowCount() - FFixedFooters) break;
    previous = GetRawCellText(Colindex, r);
    havePrevious = true;
    SetCells(Colindex, r, "");
    ++r;
  }
  // The last sub-group closes here, unless the group's own summary row closed it already. A
  // walk that made no sub-header at all found no data row, so none is made for it either.
  if (isPlain(subHeader)) {
    closeSubHeader(subHeader, r);
    // Its header colours once more, as they are given.
    const TGrouping& g = *FGrouping;
    const bool merged = g.MergeHeader();
    const auto back = [&](TColor c) {
      if (merged) SetCellBackColor(Colindex + 1, subHeader, c);
      else SetRowBackColor(subHeader, c);
    };
    const auto backTo = [&](TColor c) {
      if (merged) SetCellBackColorTo(Colindex + 1, subHeader, c);
      else SetRowBackColorTo(subHeader, c);
    };
    const auto text = [&](TColor c) {
      if (merged) SetCellFontColor(Colindex + 1, subHeader, c);
      else SetRowFontColor(subHeader, c);
    };
    if (g.HeaderColor() != clNone) back(g.HeaderColor());
    if (g.HeaderColorTo() != clNone) backTo(g.HeaderColorTo());
    if (g.HeaderTextColor() != clNone) text(g.HeaderTextColor());
    if (g.Summary()) {
      InsertRows(r, 1);
      SetSummaryRow(RealRowIndex(r));
      if (g.MergeSummary() && ColCount() > 1) {
        MergeCells(1, r, ColCount() - 1, 1);
        if (g.SummaryColor() != clNone) SetCellBackColor(1, r, g.SummaryColor());
        if (g.SummaryColorTo() != clNone) SetCellBackColorTo(1, r, g.SummaryColorTo());
        if (g.SummaryTextColor() != clNone) SetCellFontColor(1, r, g.SummaryTextColor());
      } else {
        SetSummaryColors(r);
      }
    }
  }
  if (FixedRows() < RowCount()) SetRow(FixedRows());
}

void TRivErodovOzar::SubUnGroup(int Colindex) {
  ExpandAll();
  TUpdateBlock block(this);
  String text;
  int r = FixedRows();
  while (r <= RowCount() - FFixedFooters - 1) {
    TCellGraphic* node = NodeGraphic(r);
    if (IsSubHeaderOf(node, Colindex)) {
      text = GetRawCellText(Colindex + 1, r);
      RemoveNode(RealRowIndex(r));
      if (!FGrouping->MergeHeader()) ResetRowColors(r, false);
      RemoveChildRow(RealRowIndex(r));
    } else if (node != nullptr || IsSummary(r)) {
      ++r;
    } else {
      // SubGroup emptied this cell in every row it walked: a text here is the row's own (a row
      // hidden while SubGroup ran, or typed in since), which the sub-header must not overwrite.
      if (GetRawCellText(Colindex, r).empty()) SetCells(Colindex, r, text);
      ++r;
    }
  }
}
