// Grouping a column into an outline: a header row (a tree node) before each run of equal values,
// optionally a summary row after it, and the grouped column taken out; ungrouping puts the
// column back and drops the headers and summaries.
//
// Both directions rearrange the data rows in one pass over the cell store instead of inserting
// and deleting a row per group, so the cost stays linear in the rows however many groups there
// are. The grouped column is removed before the nodes are made and put back after they are
// gone, which keeps the node graphics of column 0 intact when column 0 itself is grouped.
#include <algorithm>
#include <limits>

#include "grid/base/BaseGridUndoRedo.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/tools/GroupHeaderMark.h"
#include "grid/tools/SearchPanel.h"

using grouping::GroupHeaderMark;
using grouping::GroupHeaderTextColumn;
using grouping::IsSubHeader;

namespace {
// UnGroup takes out the nodes Group made (their mark names their text column) and no node of
// the user's.
bool IsGroupHeader(const TCellGraphic* Node) { return GroupHeaderTextColumn(Node) >= 0; }

// The real column whose cells hold the group values in the header rows, counted before the
// grouped column Colindex goes: the columns as the grid shows them, the first after the node
// column that is not the grouped one, so that a hidden column never keeps the values out of
// sight. A grid that shows no such column keeps them in real column 1 (2 when 1 is grouped),
// out of sight but kept for UnGroup.
int GroupTextColumn(const TRivErodovOzar& Grid, int Colindex) {
  const int grouped = Grid.IsHiddenColumn(Colindex) ? -1 : Grid.DisplColFromReal(Colindex);
  const int shown = grouped == 1 ? 2 : 1;
  if (shown < Grid.ColCount()) return Grid.RealColIndex(shown);
  return Colindex == 1 ? 2 : 1;
}
}  // namespace

// Column 0 is grouped too: Group takes it when there is no fixed column (and refuses it when
// there is one), and UnGroup undoes any grouped column, 0 included, so 0 is not "ungrouped".
void TRivErodovOzar::SetGroupColumn(int Value) {
  if (Value == -1)
    UnGroup();
  else if (Value >= 0)
    Group(Value);
}

void TRivErodovOzar::SetHeaderColors(int ARow) {
  if (FGrouping->HeaderColor() != clNone) SetRowBackColor(ARow, ColorToRGB(FGrouping->HeaderColor()));
  if (FGrouping->HeaderColorTo() != clNone) SetRowBackColorTo(ARow, ColorToRGB(FGrouping->HeaderColorTo()));
  if (FGrouping->HeaderTextColor() != clNone) SetRowFontColor(ARow, ColorToRGB(FGrouping->HeaderTextColor()));
}

void TRivErodovOzar::SetHeaderCellColors(int ACol, int ARow) {
  if (FGrouping->HeaderColor() != clNone) SetCellBackColor(ACol, ARow, ColorToRGB(FGrouping->HeaderColor()));
  if (FGrouping->HeaderColorTo() != clNone) SetCellBackColorTo(ACol, ARow, ColorToRGB(FGrouping->HeaderColorTo()));
  if (FGrouping->HeaderTextColor() != clNone) SetCellFontColor(ACol, ARow, ColorToRGB(FGrouping->HeaderTextColor()));
}

void TRivErodovOzar::SetSummaryColors(int ARow) {
  if (FGrouping->SummaryColor() != clNone) SetRowBackColor(ARow, ColorToRGB(FGrouping->SummaryColor()));
  if (FGrouping->SummaryColorTo() != clNone) SetRowBackColorTo(ARow, ColorToRGB(FGrouping->SummaryColorTo()));
  if (FGrouping->SummaryTextColor() != clNone) SetRowFontColor(ARow, ColorToRGB(FGrouping->SummaryTextColor()));
}

void TRivErodovOzar::ResetRowColors(int ARow, bool Summary) {
  const TColor back = Summary ? FGrouping->SummaryColor() : FGrouping->HeaderColor();
  const TColor backTo = Summary ? FGrouping->SummaryColorTo() : FGrouping->HeaderColorTo();
  const TColor text = Summary ? FGrouping->SummaryTextColor() : FGrouping->HeaderTextColor();
  if (back != clNone) SetRowBackColor(ARow, clNone);
  if (backTo != clNone) SetRowBackColorTo(ARow, clNone);
  if (text != clNone) SetRowFontColor(ARow, clNone);
}

void TRivErodovOzar::PutGroupValue(int ACol, int ARow, const String& Value, bool Tagged) {
  if (IsMergedNonBaseCell(ACol, ARow) || StandsInForHiddenBase(ACol, ARow)) {
    SetRealCellText(ACol, RealRowIndex(ARow), Value);
    SetRealCellTagged(ACol, RealRowIndex(ARow), Tagged);
  } else {
    SetCells(ACol, ARow, Value);
    SetRawCellTagged(ACol, ARow, Tagged);
  }
}

void TRivErodovOzar::FollowGroupHeaderColumns(const std::function<int(int)>& NewColumn) {
  // The grouping's own taking out and putting back of the grouped column changes nothing here.
  if (FGroupColumn < 0 || FIsGrouping) return;
  // The grouped column goes back right of the column that stood left of it (or of the next one
  // left of that when it went): where the caller sees the gap it left.
  int left = FGroupColumn - 1;
  while (left >= 0 && NewColumn(left) < 0) --left;
  FGroupColumn = left >= 0 ? NewColumn(left) + 1 : 0;
  std::map<int, int> subTexts;
  for (const auto& [column, text] : FSubGroupTextColumns) {
    const int to = NewColumn(column);
    const int textTo = text >= 0 ? NewColumn(text) : -1;
    if (to >= 0) subTexts[to] = textTo;
  }
  FSubGroupTextColumns = std::move(subTexts);
  if (FNumNodes <= 0) return;
  // Hidden rows too: a contracted group's headers inside another, or a header a filter hid.
  for (int real = 0, rows = AllRowCount(); real < rows; ++real) {
    TCellProperties* p = RealCellProps(0, real);
    auto* node = p != nullptr ? dynamic_cast<TCellGraphic*>(p->GraphicObject()) : nullptr;
    if (node == nullptr || node->CellType != ctNode) continue;
    if (IsSubHeader(node)) {
      // Its column's sub-groups are undone before the column goes (SubUnGroupColumnsGoing).
      const int to = NewColumn(static_cast<int>(node->CellVar.AsInt64()));
      if (to >= 0) node->CellVar = Variant(to);
      continue;
    }
    const int col = GroupHeaderTextColumn(node);
    if (col < 0 || col >= grouping::kNoGroupTextColumn) continue;
    const int to = NewColumn(col);
    node->CellVar = GroupHeaderMark(to < 0 ? grouping::kNoGroupTextColumn : to);
  }
}

std::vector<TCellGraphic*> TRivErodovOzar::CallersContractedNodes() {
  std::vector<TCellGraphic*> nodes;
  for (int real = 0, rows = AllRowCount(); real < rows; ++real) {
    const TCellProperties* props = RealCellProps(0, real);
    auto* g = props != nullptr ? dynamic_cast<TCellGraphic*>(props->GraphicObject()) : nullptr;
    if (g != nullptr && g->CellType == ctNode && g->CellBoolean && !IsGroupHeader(g) && !IsSubHeader(g))
      nodes.push_back(g);
  }
  return nodes;
}

void TRivErodovOzar::ContractAgain(const std::vector<TCellGraphic*>& Nodes) {
  for (int r = RowCount() - 1; r >= FixedRows() && !Nodes.empty(); --r) {
    TCellGraphic* g = NodeGraphic(r);
    if (g != nullptr && std::find(Nodes.begin(), Nodes.end(), g) != Nodes.end()) ContractNode(RealRowIndex(r));
  }
}

void TRivErodovOzar::Group(int Colindex) {
  // A grouped grid is ungrouped first: Colindex names a column of the grid UnGroup gives back
  // (one column more), and the checks below look at that grid (the grouping's own header and
  // summary rows, their blocks among them, are gone by then).
  if (Colindex < FixedCols() || Colindex >= AllColCount() + (FGroupColumn >= 0 ? 1 : 0)) return;
  if (FGroupColumn >= 0) UnGroup();
  // Nodes of the caller's own (every node of an ungrouped grid is one) do not survive a
  // grouping: the sort and the groups lay their rows apart, the rows a contracted one hid go
  // into the groups of their values, and UnGroup expands them. The grouping is refused and the
  // grid stays as it was, its nodes expanded or contracted over the rows they had.
  if (FNumNodes > 0) return;
  // The grouped column leaves the grid while grouped: the only column shown cannot, a grid
  // keeps one column on screen and would make an empty one up that ungrouping leaves behind.
  if (!IsHiddenColumn(Colindex) && ColCount() <= 1) return;
  // The group values are kept in the header rows' text column: a grid without one would lose
  // them, and ungrouping would give the grouped column back empty.
  const int textCol = GroupTextColumn(*this, Colindex);
  if (textCol >= AllColCount()) return;
  // Where the values stand once the grouped column is out.
  const int headerTextCol = textCol > Colindex ? textCol - 1 : textCol;
  // A merged block over the grouped column is one value over several cells: its covered cells
  // hold no value of their own to group their records by, and the column leaving the grid
  // would cut the block. The grouping is refused and the grid stays as it was.
  if (BlockCoversColumn(Colindex)) return;
  // A node graphic a column's move left in column 1 is no node there, but column 0 going
  // brings it into column 0, where it is one: a node of the caller's own in the grouped grid,
  // over records of other groups, which a sort within the groups takes for a header. Refused
  // alike, whichever row (hidden, fixed or a footer) holds it.
  if (Colindex == 0)
    for (int real = 0, rows = AllRowCount(); real < rows; ++real) {
      const TCellProperties* p = RealCellProps(1, real);
      const auto* g = p != nullptr ? dynamic_cast<const TCellGraphic*>(p->GraphicObject()) : nullptr;
      if (g != nullptr && g->CellType == ctNode) return;
    }
  const int first = FixedRows();
  const int last = RowCount() - FFixedFooters - 1;
  if (RowCount() - FixedRows() <= 0 || last < first) return;
  // The rows move under an open editor: the edit ends in its own cell first.
  EndEditBeforeRowsMove(first);
  // The disjunct row selection is kept by row index; left as it is, it would mark headers and
  // other records, and removing the selected rows would remove those.
  if (FMouseActions->DisjunctRowSelect()) ClearRowSelect();

  // At the end, also after a failure and after the update block closed: a search footer that
  // shows lays its controls out again for the rows it now sits under (a width change is what
  // makes the panel do that).
  struct TSearchFooterNudge {
    TSearchPanel* Panel;
    ~TSearchFooterNudge() {
      if (Panel == nullptr || !Panel->Visible()) return;
      Panel->SetWidth(Panel->Width() + 1);
      Panel->SetWidth(Panel->Width() - 1);
    }
  } nudge{FSearchPanel};
  TUpdateBlock block(this);
  FIsGrouping = true;
  struct TGroupingFlag {
    bool& Flag;
    ~TGroupingFlag() { Flag = false; }
  } flag{FIsGrouping};
  FGroupColumn = Colindex;
  // A hidden column is data all the same: grouped on, it comes back hidden, with its width.
  FGroupHidden = IsHiddenColumn(Colindex);
  FGroupWidth = GetAllColWidth(Colindex);
  FGroupCaption = FixedRows() > 0 ? GetRawCell(Colindex, 0) : TCellText();
  FGroupFooter = FFixedFooters > 0 ? GetRawCell(Colindex, RowCount() - 1) : TCellText();
  FGroupFooterRows = FFixedFooters;
  if (SortSettings()->AutoSortForGrouping) {
    SortSettings()->Column = Colindex;
    QSort();
  }

  // Blocks over more than one row, by real row as they stand before the rows are laid out.
  const std::vector<TMergedBlock> tallBlocks = TallMergedBlocks();

  // The runs of equal values, read raw (without display hooks). The search's highlight is no
  // part of a value: a record it tagged belongs with the others of its value (the header shows
  // the text of the run's first record, tags and all).
  std::vector<int> runStart;
  std::vector<TCellText> runValue;
  std::vector<String> runKey;
  for (int r = first; r <= last; ++r) {
    TCellText v = GetRawCell(Colindex, r);
    String key = UntaggedRawText(Colindex, r);
    if (runStart.empty() || key != runKey.back()) {
      runStart.push_back(r);
      runValue.push_back(std::move(v));
      runKey.push_back(std::move(key));
    }
  }
  const int dataRows = last - first + 1;
  std::vector<int> runSize(runStart.size());
  std::vector<int> groupOf(static_cast<size_t>(dataRows));
  for (size_t k = 0; k < runStart.size(); ++k) {
    const int to = k + 1 < runStart.size() ? runStart[k + 1] : last + 1;
    runSize[k] = to - runStart[k];
    for (int r = runStart[k]; r < to; ++r) groupOf[static_cast<size_t>(r - first)] = static_cast<int>(k);
  }

  // Hidden rows are not grouped, but each goes into the group of its own value, so that it
  // comes back under its own header when shown while grouped: beside the shown rows it lay
  // between when their group has its value, else at the end of the first group with it, else
  // in a group of its own whose rows are all hidden. Before: the shown rows of the group above it.
  struct TPlaced {
    int Group;
    int Before;
  };
  // The real row after the fixed rows: rows hidden above the first shown record are records
  // too, and go into the groups of their values like the others; left above the first header,
  // they would come back outside every group and UnGroup would give them no value.
  const int realFirst = first > 0 ? RealRowIndex(first - 1) + 1 : 0;
  // Where every real row goes, for the undo history, the controls and the sort cross-reference
  // (kept by real row): the rows are rearranged, not only pushed down by the new headers, once
  // hidden rows move into the groups of their values.
  const std::vector<int> shownReal = RealRowsOfRun(first, dataRows);
  constexpr int kUnplaced = -2;
  std::vector<int> newRealOf(static_cast<size_t>(AllRowCount()), kUnplaced);
  for (int r = 0; r < std::min(realFirst, AllRowCount()); ++r) newRealOf[static_cast<size_t>(r)] = r;
  const int xrefCount = FSortRowXRef->Count();
  const bool xref = xrefCount > 0 && xrefCount == AllRowCount();
  std::vector<int> oldXRef;
  if (xref)
    for (int i = 0; i < xrefCount; ++i) oldXRef.push_back(FSortRowXRef->Items(i));
  std::vector<std::unique_ptr<TGridItem>> items = FGridItems.ExtractRun(0, FGridItems.Count());
  std::stable_sort(items.begin(), items.end(), [](const auto& A, const auto& B) { return A->Idx() < B->Idx(); });
  std::vector<TPlaced> placed(items.size(), TPlaced{-1, 0});
  int hiddenAbove = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    TGridItem* item = items[i].get();
    if (item->Idx() < realFirst) continue;
    const int b = item->Idx() - realFirst - hiddenAbove++;  // the shown data rows above it
    if (b > dataRows) continue;
    const TCellText v = item->CellText(Colindex);
    const String key = v.Tagged() ? WithoutHighlights(v.Str()) : v.Str();
    const int prev = b > 0 ? groupOf[static_cast<size_t>(b - 1)] : -1;
    const int next = b < dataRows ? groupOf[static_cast<size_t>(b)] : -1;
    if (prev >= 0 && runKey[static_cast<size_t>(prev)] == key) {
      placed[i] = TPlaced{prev, b - (runStart[static_cast<size_t>(prev)] - first)};
    } else if (next >= 0 && runKey[static_cast<size_t>(next)] == key) {
      placed[i] = TPlaced{next, 0};
    } else {
      const auto at = std::find(runKey.begin(), runKey.end(), key);
      const int k = static_cast<int>(at - runKey.begin());
      if (at == runKey.end()) {
        runKey.push_back(key);
        runValue.push_back(v);
        runStart.push_back(last + 1);
        runSize.push_back(0);
      }
      placed[i] = TPlaced{k, runSize[static_cast<size_t>(k)]};
    }
  }
  const int groups = static_cast<int>(runStart.size());
  const bool summary = FGrouping->Summary();
  const int perGroup = summary ? 2 : 1;

  // Lay out header, data rows and summary of every group in one pass over the store; the
  // hidden rows take their real places among them.
  std::vector<int> heights = AllRowHeights();
  std::vector<TStringGridRow> taken;
  taken.reserve(static_cast<size_t>(dataRows));
  for (int r = first; r <= last; ++r) taken.push_back(StoreTakeRow(r));
  // The undo history hears of the headers and summaries where they end up, below.
  TRivGridUndoRedo* undo = FUndoRedo;
  FUndoRedo = nullptr;
  // The rows' flags follow their records to where the layout puts them (below).
  const TRowFlagLists rowFlags = TakeRowFlags();
  InsertRows(last + 1, groups * perGroup, false);
  FUndoRedo = undo;
  std::vector<int> newHeights = AllRowHeights();
  std::vector<int> headers(static_cast<size_t>(groups));
  std::vector<int> spans(static_cast<size_t>(groups));
  std::vector<int> summaries;
  std::vector<std::vector<size_t>> hiddenOf(static_cast<size_t>(groups));
  for (size_t i = 0; i < items.size(); ++i)
    if (placed[i].Group >= 0) hiddenOf[static_cast<size_t>(placed[i].Group)].push_back(i);
  int w = first, real = realFirst;
  for (int k = 0; k < groups; ++k) {
    const size_t gk = static_cast<size_t>(k);
    std::stable_sort(hiddenOf[gk].begin(), hiddenOf[gk].end(),
                     [&](size_t A, size_t B) { return placed[A].Before < placed[B].Before; });
    headers[gk] = w;
    const int headerReal = real;
    StorePutRow(w, TStringGridRow());
    newHeights[static_cast<size_t>(w)] = DefaultRowHeight();
    ++w;
    ++real;
    size_t h = 0;
    for (int j = 0; j <= runSize[gk]; ++j) {
      for (; h < hiddenOf[gk].size() && placed[hiddenOf[gk][h]].Before <= j; ++h) {
        TGridItem* item = items[hiddenOf[gk][h]].get();
        if (item->Idx() >= 0 && item->Idx() < static_cast<int>(newRealOf.size()))
          newRealOf[static_cast<size_t>(item->Idx())] = real;
        item->SetIdx(real++);
      }
      if (j == runSize[gk]) break;
      const int r = runStart[gk] + j;
      newRealOf[static_cast<size_t>(shownReal[static_cast<size_t>(r - first)])] = real;
      StorePutRow(w, std::move(taken[static_cast<size_t>(r - first)]));
      newHeights[static_cast<size_t>(w)] = heights[static_cast<size_t>(r)];
      ++w;
      ++real;
    }
    spans[gk] = real - headerReal;
    if (summary) {
      summaries.push_back(w);
      StorePutRow(w, TStringGridRow());
      newHeights[static_cast<size_t>(w)] = DefaultRowHeight();
      ++w;
      ++real;
    }
  }
  // Rows hidden after the data block (none but rows past the footers) move down with it.
  for (size_t i = 0; i < items.size(); ++i)
    if (placed[i].Group < 0 && items[i]->Idx() >= realFirst) items[i]->SetIdx(items[i]->Idx() + groups * perGroup);
  std::stable_sort(items.begin(), items.end(), [](const auto& A, const auto& B) { return A->Idx() < B->Idx(); });
  FGridItems.InsertRun(0, std::move(items));
  SetAllRowHeights(newHeights);
  // Rows after the data block moved down by the headers and summaries.
  for (size_t r = 0; r < newRealOf.size(); ++r)
    if (newRealOf[r] == kUnplaced) newRealOf[r] = static_cast<int>(r) + groups * perGroup;
  PutRowFlags(rowFlags, newRealOf);
  DissolveSeparatedBlocks(tallBlocks, newRealOf);
  if (xref) {
    // Each record's entry follows it; a header or summary row ranks right after the record above it.
    std::vector<std::pair<int, int>> order(static_cast<size_t>(xrefCount + groups * perGroup), {-2, 0});
    for (int i = 0; i < xrefCount; ++i) {
      const int to = newRealOf[static_cast<size_t>(i)];
      if (to >= 0 && to < static_cast<int>(order.size())) order[static_cast<size_t>(to)] = {oldXRef[static_cast<size_t>(i)], 0};
    }
    std::pair<int, int> above{-1, 0};
    for (auto& entry : order) {
      if (entry.first == -2) entry = {above.first, ++above.second};
      else above = entry;
    }
    SetSortXRefRanks(order);
  }
  if (undo != nullptr) undo->RowsRenumbered(newRealOf);
  RelocateCellControls([&](TGridCoord At) {
    if (At.Y >= 0 && At.Y < static_cast<int>(newRealOf.size())) At.Y = newRealOf[static_cast<size_t>(At.Y)];
    return At;
  });

  for (int k = 0; k < groups; ++k) {
    const TCellText& v = runValue[static_cast<size_t>(k)];
    SetCells(textCol, headers[static_cast<size_t>(k)], v.Str());
    SetBlockTagged(textCol, headers[static_cast<size_t>(k)], v.Tagged());
  }
  // Hidden rows lose the column too: each keeps its text for UnGroup.
  for (int i = 0; i < FGridItems.Count(); ++i) {
    TGridItem* item = FGridItems.Items(i);
    const TCellText v = item->CellText(Colindex);
    item->SetGroupedText(v.Str(), v.Tagged());
  }
  RemoveCols(Colindex, 1);

  for (int k = 0; k < groups; ++k) {
    const int h = headers[static_cast<size_t>(k)];
    // The span counts real rows: the group's hidden rows belong to it.
    AddNode(RealRowIndex(h), spans[static_cast<size_t>(k)]);
    NodeGraphic(h)->CellVar = GroupHeaderMark(headerTextCol);
    if (!FGrouping->MergeHeader()) SetHeaderColors(h);
  }
  const bool mergeSummary = FGrouping->MergeSummary() && summary;
  for (int s : summaries) {
    SetSummaryRow(RealRowIndex(s));
    if (!mergeSummary) SetSummaryColors(s);
  }

  if (FGrouping->MergeHeader() || mergeSummary) {
    // From the text column to the last column; a summary row's block starts where its
    // group's header text stands.
    const int t = headerTextCol;
    const int span = AllColCount() - t;
    for (int c = FixedRows(); c < RowCount() && span > 0; ++c) {
      if (FGrouping->MergeHeader() && IsNode(c)) {
        MergeCells(t, c, span, 1);
        SetHeaderCellColors(t, c);
      } else if (mergeSummary && IsSummary(c)) {
        MergeCells(t, c, span, 1);
        if (FGrouping->SummaryColor() != clNone) SetCellBackColor(t, c, FGrouping->SummaryColor());
        if (FGrouping->SummaryColorTo() != clNone) SetCellBackColorTo(t, c, FGrouping->SummaryColorTo());
        if (FGrouping->SummaryTextColor() != clNone) SetCellFontColor(t, c, FGrouping->SummaryTextColor());
      }
    }
  }

  if (Col() >= ColCount()) SetCol(FixedCols());
  if (FixedRows() < RowCount()) SetRow(FixedRows());
  RecalcFooters();
}

void TRivErodovOzar::UnGroup() {
  if (FGroupColumn < 0) return;
  EndEditBeforeRowsMove(FixedRows());
  // Headers and summaries go and the records close up: a disjunct selection would mark others.
  if (FMouseActions->DisjunctRowSelect()) ClearRowSelect();
  // The caller's own nodes contracted now are contracted again once the rows have closed up;
  // their graphics travel with their rows.
  const std::vector<TCellGraphic*> callersContracted = CallersContractedNodes();
  ExpandAll();
  // Header, sub-header and summary rows hidden by hand or by a filter go like the shown ones:
  // shown again first, a hidden header still names the value of the records under it, and no
  // empty grouping row is left behind to come back later.
  bool shownAgain = false;
  for (int i = FGridItems.Count() - 1; i >= 0; --i) {
    const int real = FGridItems.Items(i)->Idx();
    if (IsGroupingRealRow(real)) {
      UnHideRow(real);
      shownAgain = true;
      i = std::min(i, FGridItems.Count());
    }
  }
  // A header hidden while its group was contracted shows contracted: its records come out
  // before the walk below counts the rows.
  if (shownAgain) ExpandAll();
  // Sub-groups go first: their headers are nodes inside the groups.
  std::vector<int> subColumns;
  for (int r = FixedRows(); r < RowCount(); ++r) {
    TCellGraphic* node = NodeGraphic(r);
    if (!IsSubHeader(node)) continue;
    const int c = static_cast<int>(node->CellVar.AsInt64());
    if (std::find(subColumns.begin(), subColumns.end(), c) == subColumns.end()) subColumns.push_back(c);
  }
  for (int c : subColumns) SubUnGroup(c);
  FSubGroupTextColumns.clear();
  TUpdateBlock block(this);
  FIsGrouping = true;
  struct TGroupingFlag {
    bool& Flag;
    ~TGroupingFlag() { Flag = false; }
  } flag{FIsGrouping};
  // A block made while grouped may reach over header or summary rows, which go for good: it
  // stands aside while the rows close up and comes back over the records it covered, as a
  // removal of rows inside a block leaves it (SetDownMergedBlocks, below).
  const int rowsBefore = AllRowCount();
  const std::vector<TMergedBlock> tallBlocks = LiftTallMergedBlocks();
  // Columns removed while grouped may have left the old place beyond the last column.
  const int col = std::min(FGroupColumn, AllColCount());
  const int first = FixedRows();
  // The rows Group laid out end above the footer rows it found: a record the floating footer
  // took for its row since is a record all the same (and a summary row there is the
  // grouping's), and a footer row it gave back to the grid keeps its footer text.
  const int footers = std::clamp(FGroupFooterRows, 0, std::max(0, RowCount() - first));
  const int last = RowCount() - footers - 1;

  // Which rows stay and which group value each of them gets back.
  std::vector<bool> drop(static_cast<size_t>(std::max(0, last - first + 1)), false);
  std::vector<TCellText> value(drop.size());
  std::vector<int> droppedReal;  // ascending
  // Rows past the data block (behind the footers) move with the rows RemoveRows takes out.
  const int realEnd = last + 1 < RowCount() ? RealRowIndex(last + 1) : std::numeric_limits<int>::max();
  TCellText header;
  int textCol = 1;  // the last header's, where its group's summary is merged too
  // The header value in effect at each row, for the records hidden between the rows.
  std::vector<TCellText> headerAt(drop.size());
  for (int r = first; r <= last; ++r) {
    const size_t i = static_cast<size_t>(r - first);
    if (IsGroupHeader(NodeGraphic(r)) || IsSummary(r)) droppedReal.push_back(RealRowIndex(r));
    if (IsGroupHeader(NodeGraphic(r))) {
      textCol = GroupHeaderTextColumn(NodeGraphic(r));
      // Raw text: the display text may carry the group count.
      header = textCol < AllColCount() ? GetRawCell(textCol, r) : TCellText();
      if (FGrouping->MergeHeader() && IsMergedCell(textCol, r)) SplitCells(textCol, r);
      RemoveNode(RealRowIndex(r));
      drop[i] = true;
    } else if (IsSummary(r)) {
      if (FGrouping->MergeSummary() && IsMergedCell(textCol, r)) SplitCells(textCol, r);
      drop[i] = true;
    } else {
      value[i] = header;
    }
    headerAt[i] = header;
  }
  // Records hidden while grouped (by hand or by a filter) are records too: each gets the value
  // of the group it lies in, as a record hidden before the grouping keeps its own.
  for (int i = 0; i < FGridItems.Count(); ++i) {
    TGridItem* item = FGridItems.Items(i);
    if (item->HasGroupedText() || item->Idx() >= realEnd) continue;
    const int above = DisplRowIndex(item->Idx()) - 1;
    if (above < first || above > last) continue;
    const TCellText& v = headerAt[static_cast<size_t>(above - first)];
    item->SetGroupedText(v.Str(), v.Tagged());
  }

  // The caller's nodes reaching over headers or summaries keep only their records.
  NoteNodeRowsRemoved(droppedReal);

  // Close up the kept rows, then cut the emptied rows off the end of the data block.
  std::vector<int> heights = AllRowHeights();
  int storedCols = 0, storedRows = 0;
  StoredExtent(storedCols, storedRows);
  int w = first;
  for (int r = first; r <= last; ++r) {
    const size_t i = static_cast<size_t>(r - first);
    if (drop[i]) {
      FreeCellPropertiesIn(0, r, storedCols - 1, r);
      StoreClearRow(r);
      continue;
    }
    if (w != r) {
      StorePutRow(w, StoreTakeRow(r));
      heights[static_cast<size_t>(w)] = heights[static_cast<size_t>(r)];
      value[static_cast<size_t>(w - first)] = std::move(value[i]);
    }
    ++w;
  }
  const int kept = w - first;
  SetAllRowHeights(heights);
  // The undo history hears of the headers and summaries that went.
  TRivGridUndoRedo* undo = FUndoRedo;
  if (undo != nullptr) undo->RowsRemoved(droppedReal);
  // Hidden rows close up with the shown ones: each moves up by the headers and summaries
  // above it, so it comes back between the rows it lay between.
  if (!droppedReal.empty()) {
    for (int i = 0; i < FGridItems.Count(); ++i) {
      TGridItem* item = FGridItems.Items(i);
      if (item->Idx() >= realEnd) continue;
      const auto above = std::lower_bound(droppedReal.begin(), droppedReal.end(), item->Idx()) - droppedReal.begin();
      item->SetIdx(item->Idx() - static_cast<int>(above));
    }
  }
  // Controls likewise: those of the headers and summaries go, the others close up; the rows
  // past the data block move up with the emptied rows RemoveRows takes out below.
  for (int i = FControlList->Count() - 1; i >= 0; --i) {
    TControlItem* item = FControlList->ControlAt(i);
    if (!std::binary_search(droppedReal.begin(), droppedReal.end(), item->Y())) continue;
    if (item->Control() != nullptr) item->Control()->Hide();
    FControlList->RemoveControl(i);
  }
  FNumCellControls = FControlList->Count();
  RelocateCellControls([&](TGridCoord At) {
    if (At.Y < realEnd)
      At.Y -= static_cast<int>(std::lower_bound(droppedReal.begin(), droppedReal.end(), At.Y) - droppedReal.begin());
    return At;
  });
  // The records keep their order and their sort cross-reference entries; the headers' and
  // summaries' entries go.
  const int xrefCount = FSortRowXRef->Count();
  std::vector<std::pair<int, int>> xrefKept;
  if (xrefCount > 0 && xrefCount == AllRowCount()) {
    for (int i = 0; i < xrefCount; ++i)
      if (!std::binary_search(droppedReal.begin(), droppedReal.end(), i)) xrefKept.emplace_back(FSortRowXRef->Items(i), 0);
  }
  // Every real row closes up over the headers and summaries above it, which go for good.
  std::vector<int> newRealOf(static_cast<size_t>(rowsBefore));
  for (int r = 0; r < rowsBefore; ++r) {
    const auto above = std::lower_bound(droppedReal.begin(), droppedReal.end(), r);
    newRealOf[static_cast<size_t>(r)] =
        above != droppedReal.end() && *above == r ? -1 : r - static_cast<int>(above - droppedReal.begin());
  }
  // The rows' flags go with their records, not with the emptied rows cut off the end.
  const TRowFlagLists rowFlags = TakeRowFlags();
  FUndoRedo = nullptr;
  if (last + 1 - w > 0) RemoveRows(w, last + 1 - w);
  FUndoRedo = undo;
  PutRowFlags(rowFlags, newRealOf);
  if (!xrefKept.empty()) SetSortXRefRanks(xrefKept);
  if (!tallBlocks.empty()) SetDownMergedBlocks(tallBlocks, newRealOf);

  InsertCols(col, 1);
  SetColWidths(DisplColFromReal(col), FGroupWidth);
  if (FixedRows() > 0) PutGroupValue(col, 0, FGroupCaption.Str(), FGroupCaption.Tagged());
  if (footers > 0) PutGroupValue(col, RowCount() - 1, FGroupFooter.Str(), FGroupFooter.Tagged());
  for (int k = 0; k < kept; ++k) {
    const TCellText& v = value[static_cast<size_t>(k)];
    PutGroupValue(col, first + k, v.Str(), v.Tagged());
  }
  for (int i = 0; i < FGridItems.Count(); ++i) {
    TGridItem* item = FGridItems.Items(i);
    if (!item->HasGroupedText()) continue;
    item->Items()->Put(col, item->GroupedText());
    item->SetCellTagged(col, item->GroupedTextTagged());
    item->ClearGroupedText();
  }
  if (FGroupHidden) HideColumn(col);
  FGroupHidden = false;
  FGroupFooterRows = 0;
  FGroupColumn = -1;
  ContractAgain(callersContracted);
  Invalidate();
  RecalcFooters();
}
