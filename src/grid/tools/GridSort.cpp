// Sorting the grid's rows in place: by one column with ties broken on the columns to its
// right, by the sort-index list, and back to the order before sorting.
//
// The sorts run a quicksort over whole rows of the cell store. Three scratch rows are added
// below the data for the duration; the pivot is copied into one of them, so that comparisons
// against it never follow a row that moves. Display hooks do not reach the scratch rows, so
// the pivot copy carries display texts when the grid compares display texts.
#include <algorithm>
#include <vector>

#include "grid/model/RivErodovOzar.h"
#include "grid/tools/SearchPanel.h"
#include "grid/tools/SortRefusals.h"
#include "classlib/WinApi.h"

namespace {
// Sorts and unsorts refused because they would cut a merged block. A header click compares the
// count before and after its sort: a refused sort leaves the sort column, direction and indexes
// as they were, so the header never shows a sort that did not happen.
int SortsRefused = 0;
constexpr int kScratchRows = 3;
}  // namespace

int SortRefusalCount() { return SortsRefused; }

// Everything a sort changes for its duration and puts back, also when a comparison raises.
class TRivErodovOzar::TSortFrame {
 public:
  TSortFrame(TRivErodovOzar* AGrid, bool HideFooter) : G(AGrid), FHideFooter(HideFooter) {
    // The rows move under an open editor: its text goes into its own record first.
    G->EndEditBeforeRowsMove(G->FixedRows());
    const TSortSettings& s = *G->FSortSettings;
    if (s.NormalCellsOnly && G->FixedCols() > 0) {
      FKeepCol0 = true;
      for (int r = 0; r < G->RowCount(); ++r) FCol0.push_back(G->GetRawCell(0, r));
    }
    FTopRow = G->TopRow();
    ++G->FSortingRows;
    G->BeginUpdate();
    FFooterSuspended = G->FFooterSuspended;
    if (FHideFooter) G->FFooterSuspended = true;
    FRowCount = G->RowCount();
    // Rows cut off by the row count keep their cells past the rows: the scratch rows go in
    // before them, empty, and come out again at the end.
    G->StoreInsertRows(FRowCount, kScratchRows);
    G->TBaseGrid::SetRowCount(FRowCount + kScratchRows);
    G->FNormalRowCount = FRowCount;
  }

  ~TSortFrame() {
    G->FNilObjects = true;
    // The scratch rows only borrow cell objects of the data rows: emptied, never freed.
    for (int r = FRowCount; r < FRowCount + kScratchRows; ++r) G->StoreClearRow(r);
    G->FNilObjects = false;
    G->TBaseGrid::SetRowCount(FRowCount);
    G->StoreDeleteRows(FRowCount, kScratchRows);
    G->FNormalRowCount = G->RowCount();
    --G->FSortingRows;
    // A node row sorted towards the end keeps its span inside the rows; one sorted away from
    // the rows it hid shows them again.
    G->KeepNodesInStep();
    if (FKeepCol0)
      for (int r = 0; r < static_cast<int>(FCol0.size()) && r < G->RowCount(); ++r)
        G->SetRawCell(0, r, FCol0[static_cast<size_t>(r)]);
    if (G->Navigation()->KeepScrollOnSort) G->SetTopRow(FTopRow);
    if (FHideFooter) G->FFooterSuspended = FFooterSuspended;
    G->EndUpdate();
  }

  int PivotRow() const { return FRowCount + 1; }

 private:
  TRivErodovOzar* G;
  bool FHideFooter;
  bool FKeepCol0 = false;
  std::vector<TCellText> FCol0;
  int FTopRow = 0;
  bool FFooterSuspended = false;
  int FRowCount = 0;
};

// The automatic styles of the columns, decided once per sort over the rows it sorts; a sort
// run inside another keeps the outer one's decisions.
class TRivErodovOzar::TSortStyleScope {
 public:
  TSortStyleScope(TRivErodovOzar* AGrid, int First, int Last) : G(AGrid), FOuter(AGrid->FSortStylesKept) {
    if (FOuter) return;
    G->FSortStyles.clear();
    G->FSortStyleFirst = First;
    G->FSortStyleLast = Last;
    G->FSortStylesKept = true;
  }
  ~TSortStyleScope() {
    if (FOuter) return;
    G->FSortStylesKept = false;
    G->FSortStyles.clear();
  }
  TSortStyleScope(const TSortStyleScope&) = delete;
  TSortStyleScope& operator=(const TSortStyleScope&) = delete;

 private:
  TRivErodovOzar* G;
  bool FOuter;
};

// The cross-reference runs over real rows, hidden ones included: hiding and showing rows then
// leave it in step, and unsorting puts filtered-out rows back as well.
void TRivErodovOzar::InitSortXRef() {
  FSortRowXRef->Clear();
  for (int r = 0; r < AllRowCount(); ++r) FSortRowXRef->Add(r);
}

// The cross-reference follows rows inserted and removed, so that unsorting puts the rows left
// back in their order before the sort. Its entries are kept as ranks 0..n-1; a new row comes
// right after the row shown above it. Hidden rows keep their entries where they are. A record
// out of step with the rows is left for the next sort.
// Called once the display rows RowIndex.. RowIndex + RCount - 1 are in the grid.
void TRivErodovOzar::SortXRefRowsInserted(int RowIndex, int RCount, bool BeforeRowBelow) {
  const int n = FSortRowXRef->Count();
  if (n == 0 || n + RCount != AllRowCount() || RowIndex < 0 || RowIndex + RCount > RowCount()) return;
  // The rows' real places, hidden ones unchanged, before and after the insertion alike.
  auto realOf = [this](int ADisplayRow) { return ToReal(GridIndex::DisplayRow(ADisplayRow)).Value; };
  std::vector<std::pair<int, int>> order(static_cast<size_t>(n + RCount), {-1, 0});
  for (int i = 0; i < FGridItems.Count(); ++i) {
    const int idx = FGridItems.Items(i)->Idx();
    if (idx >= 0 && idx < n) order[static_cast<size_t>(idx)] = {FSortRowXRef->Items(idx), 0};
  }
  const int above = RowIndex > 0 ? FSortRowXRef->Items(realOf(RowIndex - 1)) : -1;
  // The row below stood at RowIndex before the insertion.
  const bool rowBelow = RowIndex + RCount < RowCount();
  const int below = !rowBelow ? n : realOf(RowIndex) < n ? FSortRowXRef->Items(realOf(RowIndex)) : -1;
  for (int d = 0; d < RowCount(); ++d) {
    const int real = realOf(d);
    if (real < 0 || real >= n + RCount) continue;
    if (d >= RowIndex && d < RowIndex + RCount) {
      order[static_cast<size_t>(real)] =
          BeforeRowBelow ? std::pair{below, d - RowIndex - RCount} : std::pair{above, d - RowIndex + 1};
    } else {
      const int oldReal = realOf(d < RowIndex ? d : d - RCount);
      order[static_cast<size_t>(real)] = {oldReal < n ? FSortRowXRef->Items(oldReal) : -1, 0};
    }
  }
  SetSortXRefRanks(order);
}

// Called before the display rows RowIndex.. RowIndex + RCount - 1 go, while the hidden rows still
// have their real places.
void TRivErodovOzar::SortXRefRowsRemoved(int RowIndex, int RCount) {
  const int n = FSortRowXRef->Count();
  if (n == 0 || n != AllRowCount() || RowIndex < 0 || RowIndex >= RowCount()) return;
  std::vector<bool> gone(static_cast<size_t>(n), false);
  for (int d = RowIndex; d < RowIndex + RCount && d < RowCount(); ++d) {
    const int real = ToReal(GridIndex::DisplayRow(d)).Value;
    if (real >= 0 && real < n) gone[static_cast<size_t>(real)] = true;
  }
  std::vector<std::pair<int, int>> order;
  for (int i = 0; i < n; ++i)
    if (!gone[static_cast<size_t>(i)]) order.emplace_back(FSortRowXRef->Items(i), 0);
  SetSortXRefRanks(order);
}

void TRivErodovOzar::SetSortXRefRanks(const std::vector<std::pair<int, int>>& Order) {
  std::vector<int> byRank(Order.size());
  for (size_t i = 0; i < byRank.size(); ++i) byRank[i] = static_cast<int>(i);
  std::stable_sort(byRank.begin(), byRank.end(), [&Order](int A, int B) {
    return Order[static_cast<size_t>(A)] < Order[static_cast<size_t>(B)];
  });
  FSortRowXRef->Clear();
  for (size_t i = 0; i < Order.size(); ++i) FSortRowXRef->Add(0);
  for (size_t rank = 0; rank < byRank.size(); ++rank) FSortRowXRef->PutItem(byRank[rank], static_cast<int>(rank));
}

namespace {
// A sort asked for with a column and direction of its own takes them for the sort settings only
// when it runs: one refused because it would cut a merged block leaves them as they were, as a
// refused header click does, so the settings never name a sort the rows do not have.
void SortWithSettings(TRivErodovOzar& Grid, int Column, TSortDirection Direction) {
  TSortSettings& s = *Grid.SortSettings();
  const int oldColumn = s.Column;
  const TSortDirection oldDirection = s.Direction;
  const int refusedBefore = SortsRefused;
  s.Column = Column;
  s.Direction = Direction;
  Grid.QSort();
  if (SortsRefused != refusedBefore) {
    s.Column = oldColumn;
    s.Direction = oldDirection;
  }
}
}  // namespace

void TRivErodovOzar::SortByColumn(int Col) {
  if (RowCount() <= 1) return;
  SortWithSettings(*this, Col, FSortSettings->Direction);
}

void TRivErodovOzar::Sort(int Column, TSortDirection Direction) { SortWithSettings(*this, Column, Direction); }

void TRivErodovOzar::CopyToPivot(int ARow, int PivotRow) {
  TStringGridRow row = StoreTakeRow(ARow);
  TStringGridRow copy = row;
  StorePutRow(ARow, std::move(row));
  StorePutRow(PivotRow, std::move(copy));
  if (OnGetDisplText && FSortSettings->SortOnVirtualCells)
    for (int c = 0; c < AllColCount(); ++c) {
      SetRawCellText(c, PivotRow, Cells(c, ARow));
      SetRawCellTagged(c, PivotRow, TextTagged(c, ARow));
    }
}

void TRivErodovOzar::SortWorker(int Col, int L, int R, int PivotRow) {
  SortDir = FSortSettings->Direction == sdAscending ? 1 : -1;
  while (L < R) {
    int i = L;
    int j = R;
    CopyToPivot((L + R) / 2, PivotRow);
    do {
      while (CompareRowsFrom(Col, PivotRow, i) == SortDir && i < R) ++i;
      while (CompareRowsFrom(Col, j, PivotRow) == SortDir && j > L) --j;
      if (i <= j) {
        if (i != j && CompareRowsFrom(Col, i, j) != 0) SortSwapRows(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    // The smaller part recursively, the larger in this loop: the stack stays shallow.
    if (j - L < R - i) {
      if (L < j) SortWorker(Col, L, j, PivotRow);
      L = i;
    } else {
      if (i < R) SortWorker(Col, i, R, PivotRow);
      R = j;
    }
  }
}

void TRivErodovOzar::SortWorkerIndexed(int L, int R, int PivotRow) {
  while (L < R) {
    int i = L;
    int j = R;
    CopyToPivot((L + R) / 2, PivotRow);
    do {
      while (CompareRowsIndexed(0, PivotRow, i) == 1 && i < R) ++i;
      while (CompareRowsIndexed(0, j, PivotRow) == 1 && j > L) --j;
      if (i <= j) {
        if (i != j) SortSwapRows(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - L < R - i) {
      if (L < j) SortWorkerIndexed(L, j, PivotRow);
      L = i;
    } else {
      if (i < R) SortWorkerIndexed(i, R, PivotRow);
      R = j;
    }
  }
}

// A sort compares rows, not blocks: a block over several rows has one value for rows that may
// each go elsewhere, so a sort over its rows is refused and leaves the grid as it was, as a
// move or swap that would cut a block is. Blocks within one row travel with their row.
bool TRivErodovOzar::SortKeepsBlocks(int First, int Last) {
  if (FMergeCount <= 0 || !FHasCellProps || First > Last) return true;
  const bool singleColumn = FSortSettings->SingleColumn && FSortSettings->Column >= 0;
  for (const TMergedBlock& b : CollectMergedBlocks()) {
    if (b.SpanY == 0 && !(singleColumn && FSortSettings->Column >= b.Col && FSortSettings->Column <= b.Col + b.SpanX))
      continue;
    for (int real = b.Row; real <= b.Row + b.SpanY; ++real) {
      if (IsHiddenRow(real)) continue;
      const int d = DisplRowIndex(real);
      if (d >= First && d <= Last) {
        ++SortsRefused;
        return false;
      }
    }
  }
  return true;
}

void TRivErodovOzar::RestoreRowAfterSort(int OldRow) {
  const bool entered = FEntered;
  FEntered = false;
  if (Navigation()->MoveRowOnSort) {
    if (SortRow >= 0 && SortRow < RowCount()) SetRow(SortRow);
    FOldRowSel = -1;
  } else if (OldRow < RowCount()) {
    SetRow(OldRow);
  }
  FEntered = entered;
}

// A grouped grid's header rows are no records: sorted among the records they would take others
// into their groups, and UnGroup would give every record the key of the header above it. The
// records are sorted within their groups instead. Group's own sort comes before the headers.
bool TRivErodovOzar::SortsWithinGroups() const { return FGroupColumn >= 0 && !FIsGrouping; }

void TRivErodovOzar::QSort() {
  if (FSortSettings->Column < 0) return;
  if (SortsWithinGroups()) {
    QSortGroup();
    return;
  }
  if (!SortKeepsBlocks(FixedRows(), RowCount() - FFixedFooters - 1)) return;
  if (AllRowCount() != FSortRowXRef->Count()) InitSortXRef();
  FSortIndexes->Clear();
  const int oldRow = Row();
  {
    TSortFrame frame(this, true);
    const int last = RowCount() - FFixedFooters - kScratchRows - 1;
    TSortStyleScope styles(this, FixedRows(), last);
    SortRow = oldRow;
    FBlockCellsChanged = true;
    try {
      SortWorker(FSortSettings->Column, FixedRows(), last, frame.PivotRow());
    } catch (...) {
      FBlockCellsChanged = false;
      throw;
    }
    FBlockCellsChanged = false;
  }
  if (!MouseActions()->DisjunctRowSelect()) RestoreRowAfterSort(oldRow);
  if (OnRowChanged && !Navigation()->MoveRowOnSort) OnRowChanged(this, oldRow, Row());
  if (FSearchPanel != nullptr && FSearchPanel->Visible()) FSearchPanel->Invalidate();
}

void TRivErodovOzar::QSortIndexed() {
  // Tested before anything changes: an indexed sort without indexes leaves the grid alone.
  if (FSortIndexes->Count() == 0) throw ERivGridError("No indexes specified for indexed sort");
  if (SortsWithinGroups()) {
    QSortGroupIndexed();
    return;
  }
  if (!SortKeepsBlocks(FixedRows(), RowCount() - FFixedFooters - 1)) return;
  if (AllRowCount() != FSortRowXRef->Count()) InitSortXRef();
  const int oldRow = Row();
  {
    TSortFrame frame(this, false);
    const int last = RowCount() - FFixedFooters - kScratchRows - 1;
    TSortStyleScope styles(this, FixedRows(), last);
    SortRow = oldRow;
    SortWorkerIndexed(FixedRows(), last, frame.PivotRow());
  }
  RestoreRowAfterSort(oldRow);
}

// The child rows of every expanded node of the deepest node level, sorted inside their node.
void TRivErodovOzar::SortGroups(bool Indexed) {
  if (!Indexed && FSortSettings->Column < 0) return;
  // The groups first: a block over rows of any of them refuses the whole sort.
  const int first = FixedRows();
  const int last = RowCount() - FFixedFooters - 1;
  int deepest = -1;
  for (int r = first; r <= last; ++r)
    if (IsNode(r)) deepest = std::max(deepest, GetNodeLevel(r));
  std::vector<std::pair<int, int>> groups;  // the child rows of each, display rows
  for (int r = first; r <= last; ++r) {
    if (!IsNode(r) || GetNodeState(r) || GetNodeLevel(r) != deepest) continue;
    // The span counts the node's own rows, hidden or not: its shown children end where
    // the first shown row after them starts, never in the next node.
    const int to = std::min(NodeSpanEnd(r) - 1, last);
    if (to - r <= 1) continue;
    if (!SortKeepsBlocks(r + 1, to)) return;
    groups.emplace_back(r + 1, to);
  }
  if (AllRowCount() != FSortRowXRef->Count()) InitSortXRef();
  const int oldRow = Row();
  {
    TSortFrame frame(this, false);
    SortRow = oldRow;
    for (const auto& [from, to] : groups) {
      // Each group is a sort of its own: its styles come from its child rows.
      TSortStyleScope styles(this, from, to);
      if (Indexed)
        SortWorkerIndexed(from, to, frame.PivotRow());
      else
        SortWorker(FSortSettings->Column, from, to, frame.PivotRow());
    }
  }
  RestoreRowAfterSort(oldRow);
}

void TRivErodovOzar::QSortGroup() { SortGroups(false); }

void TRivErodovOzar::QSortGroupIndexed() { SortGroups(true); }

void TRivErodovOzar::QuickSort(int Col, int Left, int Right) {
  if (!SortKeepsBlocks(Left, Right)) return;
  EndEditBeforeRowsMove(Left);
  const int rows = RowCount();
  // The scratch rows go in before the rows cut off by the row count, as TSortFrame's do.
  StoreInsertRows(rows, kScratchRows);
  TBaseGrid::SetRowCount(rows + kScratchRows);
  struct TScratch {
    TRivErodovOzar* G;
    int Rows;
    ~TScratch() {
      for (int r = Rows; r < Rows + kScratchRows; ++r) G->StoreClearRow(r);
      G->TBaseGrid::SetRowCount(Rows);
      G->StoreDeleteRows(Rows, kScratchRows);
      --G->FSortingRows;
      G->KeepNodesInStep();
    }
  } scratch{this, rows};
  ++FSortingRows;
  TSortStyleScope styles(this, Left, Right);
  SortWorker(Col, Left, Right, rows + 1);
}

void TRivErodovOzar::QuickSortIndexed(int Left, int Right) {
  if (!SortKeepsBlocks(Left, Right)) return;
  EndEditBeforeRowsMove(Left);
  const int rows = RowCount();
  // The scratch rows go in before the rows cut off by the row count, as TSortFrame's do.
  StoreInsertRows(rows, kScratchRows);
  TBaseGrid::SetRowCount(rows + kScratchRows);
  struct TScratch {
    TRivErodovOzar* G;
    int Rows;
    ~TScratch() {
      for (int r = Rows; r < Rows + kScratchRows; ++r) G->StoreClearRow(r);
      G->TBaseGrid::SetRowCount(Rows);
      G->StoreDeleteRows(Rows, kScratchRows);
      --G->FSortingRows;
      G->KeepNodesInStep();
    }
  } scratch{this, rows};
  ++FSortingRows;
  TSortStyleScope styles(this, Left, Right);
  SortWorkerIndexed(Left, Right, rows + 1);
}

bool TRivErodovOzar::SortLine(int Col, int ARow1, int ARow2) {
  const int last = AllColCount() - 1;
  for (int c = Col;; ++c) {
    const int res = CompareCells(c, ARow1, FSortSettings->Direction, ARow2);
    if (res == SortDir) {
      SortSwapRows(ARow1, ARow2);
      return true;
    }
    if (res != 0 || c >= last) return false;
  }
}

void TRivErodovOzar::UnSortWorker(int L, int R) {
  while (L < R) {
    int i = L;
    int j = R;
    const int pivot = FUnSortRowXRef->Items((L + R) / 2);
    do {
      while (FUnSortRowXRef->Items(i) < pivot && i < R) ++i;
      while (FUnSortRowXRef->Items(j) > pivot && j > L) --j;
      if (i <= j) {
        const int a = FUnSortRowXRef->Items(i);
        const int b = FUnSortRowXRef->Items(j);
        if (i != j && a != b) {
          SortSwapRows(i, j);
          FUnSortRowXRef->PutItem(i, b);
          FUnSortRowXRef->PutItem(j, a);
        }
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - L < R - i) {
      if (L < j) UnSortWorker(L, j);
      L = i;
    } else {
      if (i < R) UnSortWorker(i, R);
      R = j;
    }
  }
}

void TRivErodovOzar::QUnSort() {
  // Each record goes back to its real row before the sort (only its sort column's cell when
  // the sort moved no more); a block that would be cut refuses the unsort, as it refuses a sort.
  const int count = FSortRowXRef->Count();
  const bool singleColumn = FSortSettings->SingleColumn && FSortSettings->Column >= 0;
  if (!MoveKeepsBlocks([&](int ACol, int ARealRow) {
        const bool moves = ARealRow >= 0 && ARealRow < count && (!singleColumn || ACol == FSortSettings->Column);
        return Point(ACol, moves ? FSortRowXRef->Items(ARealRow) : ARealRow);
      })) {
    ++SortsRefused;
    return;
  }
  EndEditBeforeRowsMove(0);
  // A hidden row whose record was moved by the sort cannot be moved while hidden: such rows are
  // shown for the unsort and hidden again, each at its own level, where their records return.
  const int n = FSortRowXRef->Count();
  std::vector<std::pair<int, int>> rehide;  // (real row before the sort, level)
  bool hiddenMoved = false;
  for (int i = 0; i < FGridItems.Count(); ++i) {
    const int idx = FGridItems.Items(i)->Idx();
    const int before = idx >= 0 && idx < n ? FSortRowXRef->Items(idx) : idx;
    hiddenMoved = hiddenMoved || before != idx;
    rehide.emplace_back(before, FGridItems.Items(i)->Level());
  }
  if (hiddenMoved)
    ShowAllStoredRows();
  else
    rehide.clear();
  // The shown rows go back in the order of their records' rows before the sort.
  FUnSortRowXRef->Clear();
  for (int r = 0; r < RowCount(); ++r) {
    const int real = ToReal(GridIndex::DisplayRow(r)).Value;
    FUnSortRowXRef->Add(real < n ? FSortRowXRef->Items(real) : real);
  }
  std::vector<TCellText> col0;
  const bool keepCol0 = FSortSettings->NormalCellsOnly && FixedCols() > 0;
  if (keepCol0)
    for (int r = 0; r < RowCount(); ++r) col0.push_back(GetRawCell(0, r));
  {
    TUpdateBlock block(this);
    struct TSorting {
      int& Depth;
      ~TSorting() { --Depth; }
    } sorting{++FSortingRows};
    UnSortWorker(0, FUnSortRowXRef->Count() - 1);
    if (keepCol0)
      for (int r = 0; r < static_cast<int>(col0.size()); ++r) SetRawCell(0, r, col0[static_cast<size_t>(r)]);
  }
  std::sort(rehide.begin(), rehide.end());
  for (const auto& [row, level] : rehide) HideRowsAtLevel(row, row, level);
  // A node the sort took to the end kept a shortened span; back at its old row it holds fewer
  // rows than it hid, and those come back.
  KeepNodesInStep();
}

// ---- Click to sort ----

void TRivErodovOzar::ClickSortRelease(int ACol, int ARow) {
  TSortSettings& s = *FSortSettings;
  int pressCol = -1, pressRow = -1;
  MouseToCell(Clickposx, Clickposy, pressCol, pressRow);
  if (ACol < 0 || ARow != s.Row() || pressRow != s.Row() || FixedRows() == 0 || RowCount() <= 2 || !s.Show()) return;
  if (ACol < FixedCols() && !s.FixedCols) return;
  // A header block is one header: it sorts by its base's column, whose glyph and colours it
  // shows, wherever on the block the click lands (also where a cell stands in for a hidden base).
  const int col = BaseCell(RealColIndex(ACol), ARow).X;
  bool checked = false;
  if (GetCheckBoxState(col, ARow, checked)) return;
  bool doSort = !IsIgnoredColumn(col);
  if (doSort && OnCanSort) OnCanSort(this, col, doSort);
  if (!doSort) {
    RepaintCell(ACol, ARow);
    return;
  }
  HideInplaceEdit();
  if (AllRowCount() != FSortRowXRef->Count()) InitSortXRef();
  const int refusedBefore = SortsRefused;
  const int oldColumn = s.Column;
  const TSortDirection oldDirection = s.Direction;
  const String oldIndexes = FSortIndexes->SaveToString();
  // Merged column blocks would not move with their rows: split now, merged again afterwards.
  if (s.AutoColumnMerge) SplitAllColumnCells();
  const bool nodes = HasNodes();
  // In row-select mode the view may keep its horizontal place over the sort.
  const bool keepLeft = Options().Contains(goRowSelect) && Navigation()->KeepHorizScroll;
  const int left = LeftCol();
  if (keepLeft) BeginUpdate();
  const Cardinal started = GetTickCount();
  try {
    if (s.IndexShow) {
      const bool adding = GetKeyState(s.IndexSortKey == ikCtrl ? VK_CONTROL : VK_SHIFT) < 0;
      const bool initAscending = s.InitSortDirection == sdAscending;
      const int at = FSortIndexes->FindIndex(col);
      if (adding) {
        if (at >= 0)
          FSortIndexes->ToggleIndex(col);
        else
          FSortIndexes->AddIndex(col, initAscending);
      } else if (at == 0 && FSortIndexes->Count() == 1) {
        FSortIndexes->ToggleIndex(col);
      } else {
        FSortIndexes->Clear();
        FSortIndexes->AddIndex(col, initAscending);
      }
      if (nodes)
        QSortGroupIndexed();
      else
        QSortIndexed();
      s.Column = FSortIndexes->Count() > 0 ? FSortIndexes->ColumnAt(0) : -1;
    } else {
      if (col != s.Column) {
        s.Column = col;
        s.Direction = s.InitSortDirection;
      } else if (!nodes && s.UndoSort && s.Direction != s.InitSortDirection) {
        // The third click puts the rows back as they were.
        QUnSort();
        s.Column = -1;
        s.Direction = s.InitSortDirection;
      } else {
        s.Direction = s.Direction == sdAscending ? sdDescending : sdAscending;
      }
      if (s.Column >= 0) {
        if (nodes)
          QSortGroup();
        else
          QSort();
      }
    }
  } catch (...) {
    if (keepLeft) EndUpdate();
    throw;
  }
  SortTime = static_cast<int>(GetTickCount() - started);
  if (keepLeft) {
    SetLeftCol(left);
    EndUpdate();
  }
  if (s.AutoColumnMerge) RemergeColumns();
  if (SortsRefused != refusedBefore) {
    // The sort would have cut a merged block and did not run: as a refused click, the header
    // keeps the sort it showed.
    s.Column = oldColumn;
    s.Direction = oldDirection;
    FSortIndexes->LoadFromString(oldIndexes);
    RepaintCell(ACol, ARow);
    return;
  }
  if (FNumCellControls > 0) CellControlsUpdate(false);
  Invalidate();
  if (OnClickSort) OnClickSort(this, s.Column);
}
