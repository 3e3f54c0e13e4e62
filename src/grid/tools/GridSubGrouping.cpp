// Sub-grouping: inside every group, a sub-header child row before each run of equal values of a
// second column, made a node whose CellVar names that column; the column's values move into
// the sub-headers and come back with SubUnGroup.
#include <algorithm>

#include "grid/base/HTMLTextOperations.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/tools/GroupHeaderMark.h"

using grouping::IsSubHeader;

namespace {
bool IsSubHeaderOf(TCellGraphic* Node, int Colindex) { return IsSubHeader(Node) && Node->CellVar.AsInt64() == Colindex; }

// The real column whose cells hold the sub-headers' texts: the first column the grid shows right
// of the sub-grouped one (real column Colindex), so that a hidden column never keeps them out of
// sight. A grid that shows no column right of it keeps them in the column after it, out of sight
// but kept for SubUnGroup.
int SubGroupTextColumn(const TRivErodovOzar& Grid, int Colindex) {
  const int next = Grid.DisplColFromReal(Colindex) + (Grid.IsHiddenColumn(Colindex) ? 0 : 1);
  if (next < Grid.ColCount()) return Grid.RealColIndex(next);
  return Colindex + 1;
}
}  // namespace

// The sub-grouped column stays in the grid (its values move into the sub-headers and come
// back with SubUnGroup), so nothing of it is remembered in the grouped column's fields: the
// width, caption and footer text they hold are what UnGroup gives the grouped column back.
void TRivErodovOzar::SubGroup(int Colindex) {
  // The column and the one after it must be real columns; compared without adding to Colindex,
  // which a column index near the largest integer would overflow.
  if (FGroupColumn < 0 || FNumNodes == 0 || Colindex < FixedCols() || Colindex >= AllColCount() - 1) return;
  // Sub-groups nest in the groups Group made. A node of the caller's own (added while grouped)
  // would end a run and take sub-headers over rows that are not its own; it keeps the
  // sub-grouping out, as it keeps out the grouping.
  for (int real = 0; real < AllRowCount(); ++real) {
    const TCellProperties* p = RealCellProps(0, real);
    const auto* node = p != nullptr ? dynamic_cast<const TCellGraphic*>(p->GraphicObject()) : nullptr;
    if (node == nullptr || node->CellType != ctNode || grouping::GroupHeaderTextColumn(node) >= 0) continue;
    if (!node->CellVar.IsNumeric() || node->CellVar.AsInt64() < 0) return;
  }
  // A merged block over the column is one value over several cells: its covered cells hold no
  // value of their own to sub-group their rows by, and emptying the column's cells into the
  // sub-headers would empty the block. The sub-grouping is refused.
  if (BlockCoversColumn(Colindex)) return;
  const int textCol = SubGroupTextColumn(*this, Colindex);
  TUpdateBlock block(this);
  // The rows hidden now keep their own values (only the shown ones are walked and emptied).
  for (int i = 0; i < FGridItems.Count(); ++i) FGridItems.Items(i)->SetKeepsSubValues(true);
  // A column change while sub-grouped may carry the texts elsewhere (FollowGroupHeaderColumns).
  FSubGroupTextColumns[Colindex] = textCol;
  // The walk ends above the footer rows: those shown now, and a footer row the floating footer
  // gave back while grouped, which stands after the last group and is no record of any.
  const int footers = std::max(FFixedFooters, FGroupFooterRows);
  FSubGroupFooterRows = footers;
  // The sub-headers go in between rows, which must not grow a block over them: the blocks over
  // several rows stand aside while the rows go in and come back where their rows went, whole
  // when their rows still follow one another, else dissolved into cells that keep its text.
  const int rowsBefore = AllRowCount();
  const std::vector<TMergedBlock> tallBlocks = LiftTallMergedBlocks();
  std::vector<int> added;  // real rows of the sub-headers and summaries put in, ascending
  const auto noteAdded = [&](int Real) {
    if (tallBlocks.empty()) return;
    if (!added.empty() && Real <= added.back())
      for (int& a : added)
        if (a >= Real) ++a;
    added.insert(std::upper_bound(added.begin(), added.end(), Real), Real);
  };
  const auto closeSubHeader = [&](int S, int End) {
    AddNode(RealRowIndex(S), End > S ? RealRowIndex(End - 1) - RealRowIndex(S) + 1 : End - S);
    NodeGraphic(S)->CellVar = Variant(Colindex);
  };
  const auto headerLooks = [&](int R) {
    if (FGrouping->MergeHeader()) {
      // From the text column to the last column, as the group headers are merged.
      MergeCells(textCol, R, AllColCount() - textCol, 1);
      SetHeaderCellColors(textCol, R);
    } else {
      SetHeaderColors(R);
    }
  };
  const auto isPlain = [&](int R) { return R >= 0 && !IsNode(R) && !IsSummary(R); };
  bool havePrevious = false;
  String previous;
  int subHeader = -1;
  int r = FixedRows() + 1;
  while (r < RowCount() - footers) {
    const TCellText cell = GetRawCell(Colindex, r);
    const String v = cell.Str();
    // The search's highlight is no part of a value: a tagged record stays in its run.
    const String key = UntaggedRawText(Colindex, r);
    if (!isPlain(r) || !havePrevious || key != previous) {
      // A run ends: the open sub-header becomes a node over it, and a plain row opens the next.
      if (isPlain(subHeader)) closeSubHeader(subHeader, r);
      if (isPlain(r)) {
        InsertChildRow(RealRowIndex(r), 0);
        noteAdded(RealRowIndex(r));
        SetCells(textCol, r, v);
        SetRawCellTagged(textCol, r, cell.Tagged());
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
    if (r >= RowCount() - footers) break;
    previous = UntaggedRawText(Colindex, r);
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
      if (merged) SetCellBackColor(textCol, subHeader, c);
      else SetRowBackColor(subHeader, c);
    };
    const auto backTo = [&](TColor c) {
      if (merged) SetCellBackColorTo(textCol, subHeader, c);
      else SetRowBackColorTo(subHeader, c);
    };
    const auto text = [&](TColor c) {
      if (merged) SetCellFontColor(textCol, subHeader, c);
      else SetRowFontColor(subHeader, c);
    };
    if (g.HeaderColor() != clNone) back(g.HeaderColor());
    if (g.HeaderColorTo() != clNone) backTo(g.HeaderColorTo());
    if (g.HeaderTextColor() != clNone) text(g.HeaderTextColor());
    if (g.Summary()) {
      InsertRows(r, 1);
      noteAdded(RealRowIndex(r));
      SetSummaryRow(RealRowIndex(r));
      // Over every column right of the node column, hidden ones too, as Group merges its
      // summaries up to the last column: a hidden column left out would stand beside the
      // block with a value of its own (GroupCalc writes the uncovered cells).
      if (g.MergeSummary() && AllColCount() > 1) {
        MergeCells(1, r, AllColCount() - 1, 1);
        if (g.SummaryColor() != clNone) SetCellBackColor(1, r, g.SummaryColor());
        if (g.SummaryColorTo() != clNone) SetCellBackColorTo(1, r, g.SummaryColorTo());
        if (g.SummaryTextColor() != clNone) SetCellFontColor(1, r, g.SummaryTextColor());
      } else {
        SetSummaryColors(r);
      }
    }
  }
  if (!tallBlocks.empty()) {
    std::vector<int> newRealOf;
    newRealOf.reserve(static_cast<size_t>(rowsBefore));
    size_t k = 0;
    for (int real = 0; real < AllRowCount() && static_cast<int>(newRealOf.size()) < rowsBefore; ++real) {
      if (k < added.size() && added[k] == real) {
        ++k;
        continue;
      }
      newRealOf.push_back(real);
    }
    SetDownMergedBlocks(tallBlocks, newRealOf);
  }
  if (FixedRows() < RowCount()) SetRow(FixedRows());
}

void TRivErodovOzar::SubUnGroup(int Colindex) {
  // The caller's nodes contracted now are contracted again once the sub-headers are out from
  // between their rows (the row removals keep their spans to their own rows).
  const std::vector<TCellGraphic*> callersContracted = CallersContractedNodes();
  ExpandAll();
  TUpdateBlock block(this);
  const auto known = FSubGroupTextColumns.find(Colindex);
  const int textCol = known != FSubGroupTextColumns.end() ? known->second : Colindex + 1;
  // The rows SubGroup walked end above the footer rows it found: a record the floating footer
  // took for its row since gets its value back, and a footer row it gave back to the grid
  // (past the last group) gets none.
  const int footers = std::clamp(known != FSubGroupTextColumns.end() ? FSubGroupFooterRows : FFixedFooters, 0,
                                 std::max(0, RowCount() - FixedRows()));
  // Sub-headers hidden by hand or by a filter go like the shown ones: shown again first, each
  // still names the value of the records under it, and none comes back later as an empty row.
  for (int i = FGridItems.Count() - 1; i >= 0; --i) {
    const int real = FGridItems.Items(i)->Idx();
    const TCellProperties* p = RealCellProps(0, real);
    if (IsSubHeaderOf(p != nullptr ? dynamic_cast<TCellGraphic*>(p->GraphicObject()) : nullptr, Colindex)) {
      UnHideRow(real);
      i = std::min(i, FGridItems.Count());
    }
  }
  // Records hidden while sub-grouped are records too: each gets the value of the sub-group it
  // lies in, unless it holds one of its own (hidden before the sub-grouping).
  {
    std::vector<TCellText> textAt;
    std::vector<bool> seenAt;
    TCellText current;
    bool seen = false;
    for (int d = 0; d < RowCount(); ++d) {
      if (d >= FixedRows() && IsSubHeaderOf(NodeGraphic(d), Colindex)) {
        current = textCol >= 0 && textCol < AllColCount() ? GetRawCell(textCol, d) : TCellText();
        seen = true;
      }
      textAt.push_back(current);
      seenAt.push_back(seen);
    }
    const int end = RowCount() - footers;
    for (int i = 0; i < FGridItems.Count(); ++i) {
      const int real = FGridItems.Items(i)->Idx();
      const int above = DisplRowIndex(real) - 1;
      const TCellProperties* p = RealCellProps(0, real);
      const auto* g = p != nullptr ? dynamic_cast<const TCellGraphic*>(p->GraphicObject()) : nullptr;
      const bool record = g == nullptr || (g->CellType != ctNode && g->CellType != ctSummary);
      if (above < FixedRows() || above >= end || !seenAt[static_cast<size_t>(above)] || !record ||
          FGridItems.Items(i)->KeepsSubValues())
        continue;
      if (GetAllCell(Colindex, real).empty()) SetRealCell(Colindex, real, textAt[static_cast<size_t>(above)]);
    }
  }
  TCellText text;
  bool subHeaderSeen = false;
  int r = FixedRows();
  while (r <= RowCount() - footers - 1) {
    TCellGraphic* node = NodeGraphic(r);
    if (IsSubHeaderOf(node, Colindex)) {
      // The texts' column taken out while sub-grouped undid the sub-groups first; a text
      // column past the grid gives nothing back rather than another column's text.
      text = textCol >= 0 && textCol < AllColCount() ? GetRawCell(textCol, r) : TCellText();
      subHeaderSeen = true;
      RemoveNode(RealRowIndex(r));
      if (!FGrouping->MergeHeader()) ResetRowColors(r, false);
      RemoveChildRow(RealRowIndex(r));
    } else if (node != nullptr || IsSummary(r)) {
      ++r;
    } else {
      // SubGroup emptied this cell in every row it walked: a text here is the row's own (a row
      // hidden while SubGroup ran, or typed in since), which the sub-header must not overwrite.
      // Above the first sub-header there is no value to give back (SubGroup refused, or the
      // column never sub-grouped): writing one would empty a cell of a block over the column.
      if (subHeaderSeen && GetRawCellText(Colindex, r).empty()) PutGroupValue(Colindex, r, text.Str(), text.Tagged());
      ++r;
    }
  }
  FSubGroupTextColumns.erase(Colindex);
  if (FSubGroupTextColumns.empty())
    for (int i = 0; i < FGridItems.Count(); ++i) FGridItems.Items(i)->SetKeepsSubValues(false);
  ContractAgain(callersContracted);
}

// A column removed while it is sub-grouped, or while it holds sub-headers' texts, would leave
// sub-headers that no SubUnGroup could take out or give their values back: the removal undoes
// those sub-groups first, which puts every value back into its record; then the column goes
// as asked, the sub-grouped column's values with it.
void TRivErodovOzar::SubUnGroupColumnsGoing(int ColIndex, int CCount) {
  if (FGroupColumn < 0 || FIsGrouping || FNumNodes <= 0) return;
  const auto going = [&](int ACol) { return ACol >= ColIndex && ACol < ColIndex + CCount; };
  std::vector<int> undo;
  for (int real = 0, rows = AllRowCount(); real < rows; ++real) {
    const TCellProperties* p = RealCellProps(0, real);
    const auto* node = p != nullptr ? dynamic_cast<const TCellGraphic*>(p->GraphicObject()) : nullptr;
    if (node == nullptr || node->CellType != ctNode || !IsSubHeader(node)) continue;
    const int c = static_cast<int>(node->CellVar.AsInt64());
    const auto known = FSubGroupTextColumns.find(c);
    const int textCol = known != FSubGroupTextColumns.end() ? known->second : c + 1;
    if ((going(c) || going(textCol)) && std::find(undo.begin(), undo.end(), c) == undo.end()) undo.push_back(c);
  }
  for (int c : undo) SubUnGroup(c);
}

// The group headers' values are kept, not the grouping undone: the values move into the
// column that takes the going ones' place (the first one right of them, else the one left of
// them), as a merged header's text moves into the block's first remaining cell. Ungrouping
// instead would put the grouped column back in among the columns and shift the real columns
// under a caller that is removing several of them in turn (RemoveSelectedCols), and a grid
// whose columns the caller only trims would lose its outline. The header rows are the
// grouping's own, so the value takes the cell whatever it held.
void TRivErodovOzar::KeepGroupValuesOfColumnsGoing(int ColIndex, int CCount) {
  if (FGroupColumn < 0 || FIsGrouping || FNumNodes <= 0 || CCount <= 0) return;
  const int end = ColIndex + CCount;
  const int target = end < AllColCount() ? end : ColIndex - 1;
  if (target < 0) return;
  for (int real = 0, rows = AllRowCount(); real < rows; ++real) {
    const TCellProperties* p = RealCellProps(0, real);
    auto* node = p != nullptr ? dynamic_cast<TCellGraphic*>(p->GraphicObject()) : nullptr;
    if (node == nullptr || node->CellType != ctNode) continue;
    const int col = grouping::GroupHeaderTextColumn(node);
    if (col < ColIndex || col >= end) continue;
    SetRealCell(target, real, RealCell(col, real));
    node->CellVar = grouping::GroupHeaderMark(target);
  }
}
