// Clearing cells, and merging and splitting cells by content.
#include <algorithm>
#include <climits>

#include "grid/model/RivErodovOzar.h"
#include "grid/base/HTMLTextOperations.h"

namespace {
// The last line of a run of Count lines from From, counted wide: a count up to the largest
// integer means "to the end", never a run that wraps below its start.
int LastOfRun(int From, int Count) { return static_cast<int>(std::min<Int64>(Int64{From} + Count - 1, INT_MAX)); }
}  // namespace

// ---- Clearing ----

void TRivErodovOzar::ClearRect(int ACol1, int ARow1, int ACol2, int ARow2) {
  ClearCellRect(ACol1, ARow1, ACol2, ARow2, SaveHiddenCells && FNumHidden > 0);
}

// A clear that meets a merged block only in part clears the block's text and leaves the block
// whole: its cells keep their properties, so no covered cell comes loose showing a text of its
// own while the base's span still covers it. A block wholly inside the cleared cells goes with
// them, as any cell's properties do.
void TRivErodovOzar::ClearCellRect(int ACol1, int ARow1, int ACol2, int ARow2, bool Mapped, bool KeepBlocks) {
  const bool destroying = IsDestroying();
  const bool mapped = Mapped && FNumHidden > 0;
  // Nothing lies past the cells the store holds: a rectangle reaching further ends there.
  if (ARow2 >= RowCount() || ACol2 >= AllColCount()) {
    int cols = 0, rows = 0;
    StoredExtent(cols, rows);
    ARow2 = std::min(ARow2, std::max({rows, RowCount(), 1}) - 1);
    ACol2 = std::min(ACol2, std::max({cols, AllColCount(), 1}) - 1);
  }
  if (FNumNodes > 0 && !destroying && !FNilObjects && !ClearTextOnly && ClearRemovesNodes(ACol1, ARow1, ACol2, ARow2, mapped, KeepBlocks))
    return;
  std::set<std::pair<int, int>> kept;
  const std::set<std::pair<int, int>>* keep = FKeptBlockCells;
  if (keep == nullptr && KeepBlocks && !FNilObjects && !destroying && FMergeCount > 0) {
    std::vector<int> cols;
    for (int c = ACol1; c <= ACol2; ++c) cols.push_back(mapped ? ToReal(GridIndex::DisplayCol(c)).Value : c);
    kept = KeepPartlyClearedBlocks(cols, ARow1, ARow2);
    keep = &kept;
  }
  if (!ClearTextOnly && FHasCellProps) {
    for (int r = ARow1; r <= ARow2; ++r) {
      for (int c = ACol1; c <= ACol2; ++c) {
        const int col = mapped ? ToReal(GridIndex::DisplayCol(c)).Value : c;
        if (GetRawCellObject(col, r) == nullptr) continue;
        if (keep != nullptr && keep->count({col, r}) != 0) continue;
        if (FNilObjects)
          SetRawCellObject(col, r, nullptr);
        else
          FreeCellPropertiesIn(col, r, col, r);
      }
    }
  }
  if (!destroying) {
    if (mapped) {
      for (int r = ARow1; r <= ARow2; ++r) {
        for (int c = ACol1; c <= ACol2; ++c) {
          const int col = ToReal(GridIndex::DisplayCol(c)).Value;
          if (GetRawCellText(col, r).empty()) continue;
          SetRawCellText(col, r, "");
          if (col != c) RepaintCell(c, r);
        }
      }
    } else {
      StoreClearTexts(ACol1, ARow1, ACol2, ARow2);
    }
  }
  if (!ClearTextOnly && ACol1 == 0 && ARow1 == 0 && ACol2 >= ColCount() - 1 && ARow2 >= RowCount() - 1) {
    // Only when no properties can be left anywhere: cells beyond the counts and hidden rows
    // may still hold some, and their removal must still free them.
    int cols = 0, rows = 0;
    StoredExtent(cols, rows);
    bool hiddenProps = false;
    for (int i = 0; i < FGridItems.Count() && !hiddenProps; ++i) hiddenProps = !FGridItems.Items(i)->Cells().Objects.empty();
    if (ACol2 >= cols - 1 && ARow2 >= rows - 1 && !hiddenProps) FHasCellProps = false;
  }
  Invalidate();
  if (!destroying && !FBlockCellsChanged) {
    // Listeners are told which stored columns changed.
    const int left = mapped ? ToReal(GridIndex::DisplayCol(ACol1)).Value : ACol1;
    const int right = mapped ? ToReal(GridIndex::DisplayCol(ACol2)).Value : ACol2;
    DoCellsChanged(Rect(left, ARow1, right, ARow2));
  }
}

namespace {
// The display rows the records Reals stand at now, run by run: rows a removed node showed
// again between them split the runs.
template <class F>
void ForEachDisplayRun(const TRivErodovOzar& Grid, const std::vector<int>& Reals, F Visit) {
  int first = -1, last = -1;
  for (int real : Reals) {
    const int d = Grid.DisplRowIndex(real);
    if (first >= 0 && d == last + 1) {
      last = d;
      continue;
    }
    if (first >= 0) Visit(first, last);
    first = last = d;
  }
  if (first >= 0) Visit(first, last);
}
}  // namespace

// A node goes with its cell's graphic as RemoveNode takes it: the rows a contracted node hid
// come back first, so they are not left hidden with no node to show them. The clear then
// reaches the rows it was given, found again by their real rows, run by run.
bool TRivErodovOzar::ClearRemovesNodes(int ACol1, int ARow1, int ACol2, int ARow2, bool Mapped, bool KeepBlocks) {
  bool column0 = false;
  for (int c = ACol1; c <= ACol2 && !column0; ++c) column0 = (Mapped ? ToReal(GridIndex::DisplayCol(c)).Value : c) == 0;
  if (!column0) return false;
  std::vector<int> reals;
  bool nodes = false;
  for (int r = std::max(ARow1, 0); r <= std::min(ARow2, RowCount() - 1); ++r) {
    reals.push_back(RealRowIndex(r));
    nodes = nodes || IsNode(r);
  }
  if (!nodes) return false;
  for (auto it = reals.rbegin(); it != reals.rend(); ++it)
    if (IsNode(DisplRowIndex(*it))) RemoveNode(*it);
  ForEachDisplayRun(*this, reals, [&](int First, int Last) { ClearCellRect(ACol1, First, ACol2, Last, Mapped, KeepBlocks); });
  return true;
}

// The same for the base grid's property free over real columns: its nodes go first, and the
// rows it was given are freed run by run.
bool TRivErodovOzar::FreeingRemovesNodes(int Col1, int Row1, int Col2, int Row2) {
  if (FNumNodes == 0 || Col1 > 0 || Col2 < 0) return false;
  std::vector<int> reals;
  bool nodes = false;
  for (int r = std::max(Row1, 0); r <= std::min(Row2, RowCount() - 1); ++r) {
    reals.push_back(RealRowIndex(r));
    nodes = nodes || IsNode(r);
  }
  if (!nodes) return false;
  for (auto it = reals.rbegin(); it != reals.rend(); ++it)
    if (IsNode(DisplRowIndex(*it))) RemoveNode(*it);
  ForEachDisplayRun(*this, reals, [&](int First, int Last) { FreeCellPropertiesRect(Col1, First, Col2, Last); });
  return true;
}

void TRivErodovOzar::ClearRows(int RowIndex, int RCount) {
  if (RowCount() <= 0 || ColCount() <= 0 || RCount <= 0) return;
  ClearCellRect(0, RowIndex, AllColCount() - 1, LastOfRun(RowIndex, RCount), false);
}

void TRivErodovOzar::ClearCols(int ColIndex, int CCount) {
  if (RowCount() <= 0 || ColCount() <= 0 || CCount <= 0) return;
  ClearRect(ColIndex, 0, LastOfRun(ColIndex, CCount), RowCount() - 1);
}

void TRivErodovOzar::ClearNormalRows(int RowIndex, int RCount) {
  if (RowCount() <= 0 || ColCount() <= 0 || RCount <= 0) return;
  ClearCellRect(FixedCols(), RowIndex, AllColCount() - FFixedRightCols - 1, LastOfRun(RowIndex, RCount), false);
}

void TRivErodovOzar::ClearNormalCols(int ColIndex, int CCount) {
  if (RowCount() <= 0 || ColCount() <= 0 || CCount <= 0) return;
  ClearRect(ColIndex, FixedRows(), LastOfRun(ColIndex, CCount), RowCount() - FFixedFooters - 1);
}

void TRivErodovOzar::ClearNormalCells() {
  // Without a fixed column the nodes sit in a normal column: they go first, so that rows a
  // contracted node hides come back instead of staying hidden under a node that is gone.
  if (FNumNodes > 0 && FixedCols() == 0) RemoveAllNodes();
  ClearCellRect(FixedCols(), FixedRows(), AllColCount() - FFixedRightCols - 1, RowCount() - FFixedFooters - 1, false);
}

// The range of ClearNormalCells as a whole load will see it, its hidden rows gone (the header
// rows a filter level lowered standing again); a block goes only when it lies wholly inside.
bool TRivErodovOzar::EmptiedByReplace(int ACol, int ARow) const {
  const auto normal = [this](int C, int R) {
    return C >= FixedCols() && C <= AllColCount() - FFixedRightCols - 1 && R >= FixedRowsOfWholeLoad() &&
           R <= RowCount() - FFixedFooters - 1;
  };
  if (!normal(ACol, ARow)) return false;
  if (FMergeCount <= 0 || !IsMergedCell(ACol, ARow)) return true;
  const TPoint base = BaseCell(ACol, ARow);
  const TPoint span = CellSpan(base.X, base.Y);
  return normal(base.X, base.Y) && normal(base.X + span.X, base.Y + span.Y);
}

void TRivErodovOzar::Clear() {
  if (FNumNodes > 0) RemoveAllNodes();
  if (RowCount() > 0 && ColCount() > 0) ClearCellRect(0, 0, AllColCount() - 1, RowCount() - 1, false);
  // Texts kept beyond the counts must not come back when the grid grows again, nor the flags
  // of the rows cut off with them: a row the grid grows by later is a new one.
  ClearAllTexts();
  for (TIntList* flags : {FModifiedRows.get(), FEnabledRows.get()})
    while (flags->Count() > AllRowCount()) flags->Delete(flags->Count() - 1);
  FSearchText.clear();
  if (FNumHidden > 0) Invalidate();
}

void TRivErodovOzar::ClearAll() {
  Clear();
  for (int i = 0; i < FGridItems.Count(); ++i)
    for (TCellText& text : FGridItems.Items(i)->Cells().Texts) text.clear();
}

// ---- Merging and splitting by content ----

// The edited cell stands for its whole block: a block over several columns or rows shows the
// typed text in each of its cells once the edit ends, and a control given to any of them is
// the block's (no text editor stays open on a control's cell).
void TRivErodovOzar::EndEditOverCells(int ACol, int ARow) {
  if (FEndingEditForRows) return;
  const int dc = FSpecialEditor ? FSpecialCol : Col(), r = FSpecialEditor ? FSpecialRow : Row();
  if (dc < 0 || dc >= ColCount() || r < 0 || r >= RowCount()) return;
  const int c = RealColIndex(dc);
  const TPoint base = IsMergedCell(c, r) ? BaseCell(c, r) : Point(c, r);
  const TPoint span = IsMergedCell(c, r) ? CellSpan(base.X, base.Y) : Point(0, 0);
  if (ACol >= 0 && (ACol < base.X || ACol > base.X + span.X)) return;
  if (ARow >= 0 && (ARow < base.Y || ARow > base.Y + span.Y)) return;
  EndEditBeforeLinesMove(true, 0);
  EndPlainEditBeforeGridLines();
}

namespace {
// Two cells hold one value when their texts match without the highlight and mark tags a search
// left in them (UntaggedCells, UntaggedAllCell): those are no part of a value, and a run would
// break where a search met it.
bool SameValue(const String& A, const String& B) { return A == B; }
}  // namespace

// Each cell is compared by what it shows, a covered one as its block (SameValue). A run over
// part of a standing block takes its place: MergeCells splits the older block first, so the
// grid never holds two blocks over one cell.
void TRivErodovOzar::MergeColumnCells(int ColIndex, bool MainMerge) {
  // An edit open in the column ends first, validated: the runs are read from the texts the
  // cells hold, the typed one among them, rather than the typed text being lost under a block.
  EndEditOverCells(ColIndex, -1);
  const int last = RowCount() - FFixedFooters - 1;
  // The block covers the rows hidden between two shown rows of a run too: it goes on over them
  // only where they hold the same value, or a hidden row's own value would lie under the block.
  const auto hiddenBetweenHold = [this, ColIndex](int Above, int Below, const String& Value) {
    for (int real = RealRowIndex(Above) + 1; real < RealRowIndex(Below); ++real)
      if (!SameValue(UntaggedAllCell(ColIndex, real), Value)) return false;
    return true;
  };
  int start = FixedRows();
  for (int r = FixedRows() + 1; r <= last + 1; ++r) {
    const bool continues = r <= last && SameValue(UntaggedCells(ColIndex, r), UntaggedCells(ColIndex, r - 1)) &&
                           (MainMerge || RowSpanIdentical(r - 1, r)) && hiddenBetweenHold(r - 1, r, UntaggedCells(ColIndex, r));
    if (continues) continue;
    if (r - start >= 2) MergeCells(ColIndex, start, 1, r - start);
    start = r;
  }
}

// The walk goes over the shown columns; a run of equal shown cells (SameValue) becomes one
// block over its real columns, a hidden column inside it included (the block shows narrowed)
// where that column holds the same value: one of another value ends the run, or its value
// would lie under the block.
void TRivErodovOzar::MergeRowCells(int RowIndex, bool MainMerge) {
  using GridIndex::DisplayCol;
  EndEditOverCells(-1, RowIndex);
  const int last = ColCount() - VisibleFixedRightCols() - 1;
  const auto hiddenBetweenHold = [this, RowIndex](int Before, int Real, const String& Value) {
    for (int c = Before + 1; c < Real; ++c)
      if (!SameValue(UntaggedCells(c, RowIndex), Value)) return false;
    return true;
  };
  int start = FixedCols();
  for (int c = FixedCols() + 1; c <= last + 1; ++c) {
    const int real = ToReal(DisplayCol(c)).Value;
    const int before = ToReal(DisplayCol(c - 1)).Value;
    const bool continues = c <= last && SameValue(UntaggedCells(real, RowIndex), UntaggedCells(before, RowIndex)) &&
                           (MainMerge || ColSpanIdentical(before, real)) &&
                           hiddenBetweenHold(before, real, UntaggedCells(real, RowIndex));
    if (continues) continue;
    if (c - start >= 2) {
      const int first = ToReal(DisplayCol(start)).Value;
      MergeCells(first, RowIndex, before - first + 1, 1);
    }
    start = c;
  }
}

// A block counts by the rows it was given, hidden ones too: one whose other rows or base row
// are hidden shows a single row, perhaps the last one, and would come back whole once they are
// shown.
void TRivErodovOzar::SplitColumnCells(int ColIndex) {
  int r = 0;
  while (r < RowCount() - FFixedFooters) {
    const TCellProperties* block = IsMergedCell(ColIndex, r) ? BlockBaseProps(ColIndex, r) : nullptr;
    const TPoint span = CellSpan(ColIndex, r);
    if (block != nullptr && block->CellSpanY() > 0) {
      const TPoint base = BaseCell(ColIndex, r);
      SplitCells(ColIndex, r);
      r = base.Y + span.Y + 1;
    } else {
      ++r;
    }
  }
}

// Blocks are kept by real column: hidden columns counted, the last ones are reached too.
void TRivErodovOzar::SplitAllColumnCells() {
  for (int c = 0; c < AllColCount(); ++c) SplitColumnCells(c);
  SplitBlocksOfHiddenRows(true);
}

void TRivErodovOzar::RemergeColumns() {
  for (int i = 0; i < FMergedColumns->Count(); ++i) MergeColumnCells(FMergedColumns->Items(i), i == 0);
}

void TRivErodovOzar::MergedColumnsChanged() {
  // Every block over rows goes and every listed column is read again: an edit open anywhere
  // ends first, as it would before its own column's merge, so no column reads its cell's old text.
  EndEditOverCells(-1, -1);
  SplitAllColumnCells();
  RemergeColumns();
}

// Blocks are kept by real column: the walk runs over the real columns up to the one behind
// the last shown column it covers.
void TRivErodovOzar::SplitRowCells(int RowIndex) {
  const int end = ToReal(GridIndex::DisplayCol(ColCount() - VisibleFixedRightCols() - 1)).Value;
  int c = 0;
  while (c < end) {
    const TPoint span = CellSpan(c, RowIndex);
    if (span.X > 0) {
      const TPoint base = BaseCell(c, RowIndex);
      SplitCells(c, RowIndex);
      c = base.X + span.X + 1;
    } else {
      ++c;
    }
  }
}

void TRivErodovOzar::SplitAllCells() {
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < AllColCount(); ++c)
      // The cell standing in for a hidden base is where its block starts among these rows.
      if (IsMergedCell(c, r) && BaseCell(c, r) == Point(c, r)) SplitCells(c, r);
  SplitBlocksOfHiddenRows(false);
}

// A block whose rows are all hidden has no cell among the shown rows: it is split where its
// rows are kept. Called once the walk over the shown rows split the others; OverRowsOnly: only
// the blocks over more than one row, every one of their rows hidden.
void TRivErodovOzar::SplitBlocksOfHiddenRows(bool OverRowsOnly) {
  if (FMergeCount <= 0 || FGridItems.Count() <= 0) return;
  for (const TMergedBlock& b : CollectMergedBlocks()) {
    if (OverRowsOnly) {
      bool keep = b.SpanY <= 0;
      for (int r = b.Row; r <= b.Row + b.SpanY && !keep; ++r) keep = !IsHiddenRow(r);
      if (keep) continue;
    }
    UncoverHiddenRowsOfBlock(b.Col, b.SpanX + 1, b.Row, b.Row + b.SpanY);
    FMergeCount = std::max(0, FMergeCount - 1);
  }
}

// ---- Clearing the selection ----

void TRivErodovOzar::ClearSelection() {
  if (FMouseActions->DisjunctRowSelect()) {
    for (int r = 0; r < RowCount(); ++r) {
      const int row = FMouseActions->RowSelectPersistent ? ToReal(GridIndex::DisplayRow(r)).Value : r;
      if (row < FRowSelect->Count() && FRowSelect->Items(row) != 0) ClearRows(r, 1);
    }
  } else if (FMouseActions->DisjunctColSelect()) {
    for (int c = 0; c < ColCount(); ++c)
      if (IsColSelected(c) && RowCount() > 0) ClearShownColumns(c, 0, c, RowCount() - 1);
  } else {
    const TGridRect s = Selection();
    ClearShownColumns(std::min(s.Left, s.Right), std::min(s.Top, s.Bottom), std::max(s.Left, s.Right),
                      std::max(s.Top, s.Bottom));
  }
}

// Selected columns are shown columns. ClearRect maps them to their cells only with
// SaveHiddenCells; otherwise each is cleared at its real column here, so that a hidden column
// whose real index a shown column has keeps its cells.
void TRivErodovOzar::ClearShownColumns(int ACol1, int ARow1, int ACol2, int ARow2) {
  if (SaveHiddenCells || FNumHidden == 0) {
    ClearRect(ACol1, ARow1, ACol2, ARow2);
    return;
  }
  std::vector<int> cols;
  for (int c = ACol1; c <= ACol2; ++c) cols.push_back(ToReal(GridIndex::DisplayCol(c)).Value);
  // The node column's clear removes the nodes first, showing the rows they hid: the other
  // columns are then cleared over the same records, found again by their real rows, run by run
  // (the rows that came back keep their texts, as hidden rows do).
  std::vector<int> records;
  bool nodes = false;
  for (int r = std::max(ARow1, 0); r <= std::min(ARow2, RowCount() - 1); ++r) {
    records.push_back(RealRowIndex(r));
    nodes = nodes || IsNode(r);
  }
  if (nodes && std::find(cols.begin(), cols.end(), 0) != cols.end()) {
    for (auto it = records.rbegin(); it != records.rend(); ++it)
      if (IsNode(DisplRowIndex(*it))) RemoveNode(*it);
    ForEachDisplayRun(*this, records, [&](int First, int Last) { ClearRealColumns(cols, First, Last); });
    return;
  }
  ClearRealColumns(cols, ARow1, ARow2);
}

// The blocks are judged over all the columns at once: one wholly inside them goes whole.
void TRivErodovOzar::ClearRealColumns(const std::vector<int>& cols, int ARow1, int ARow2) {
  std::set<std::pair<int, int>> kept = KeepPartlyClearedBlocks(cols, ARow1, ARow2);
  FKeptBlockCells = &kept;
  try {
    for (int real : cols) ClearRect(real, ARow1, real, ARow2);
  } catch (...) {
    FKeptBlockCells = nullptr;
    throw;
  }
  FKeptBlockCells = nullptr;
}
