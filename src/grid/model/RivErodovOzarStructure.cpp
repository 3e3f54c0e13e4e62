// Row and column structure edits: inserting, removing, moving and swapping rows and columns.
// Rows move in the cell store as whole rows (texts and object slots together), so a cell's
// properties travel with its text and hidden columns' cells travel with their rows.
#include <algorithm>
#include <optional>
#include <set>
#include <unordered_set>
#include <vector>

#include "classlib/StringList.h"
#include "grid/base/BaseGridUndoRedo.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/model/LineMoves.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/paint/FloatingFooter.h"
#include "grid/tools/SearchPanel.h"

namespace {
constexpr int kHideableColumns = 512;
// Inserts (Delta > 0) or deletes (Delta < 0) entries of a per-row side list at RowIndex, only
// where the list reaches that far.
void ShiftList(TIntList* List, int RowIndex, int Count, bool Insert) {
  if (RowIndex < 0 || RowIndex >= List->Count()) return;
  for (int i = 0; i < Count; ++i) {
    if (Insert)
      List->Insert(RowIndex, 0);
    else if (RowIndex < List->Count())
      List->Delete(RowIndex);
  }
}
// Moving the current row selects it while the disjunct row selection is on; putting it back
// after rows went or were hidden is no move of the user's, so the selection is left alone.
class TRowSelectPause {
 public:
  explicit TRowSelectPause(TMouseActions* Actions) : FActions(Actions), FOn(Actions->DisjunctRowSelect()) {
    if (FOn) FActions->SetDisjunctRowSelect(false);
  }
  ~TRowSelectPause() {
    if (FOn) FActions->SetDisjunctRowSelect(true);
  }
  TRowSelectPause(const TRowSelectPause&) = delete;
  TRowSelectPause& operator=(const TRowSelectPause&) = delete;

 private:
  TMouseActions* FActions;
  bool FOn;
};
}  // namespace

void TRivErodovOzar::RowCountChanged() {
  // As when the count is set: the fixed rows that had to shrink while there were too few rows
  // come back once rows are inserted.
  if (FFixedRowAlways && FFixedRowsMin < RowCount() && TCustomGrid::FixedRows() != FFixedRowsMin)
    SetFixedRows(FFixedRowsMin);
  FMaxRowCount = std::max(FMaxRowCount, RowCount());
  FNormalRowCount = RowCount();
}

void TRivErodovOzar::ShiftHiddenRowIndexes(int AboveReal, int Delta) {
  for (int i = 0; i < FGridItems.Count(); ++i) {
    TGridItem* item = FGridItems.Items(i);
    if (item->Idx() > AboveReal) item->SetIdx(item->Idx() + Delta);
  }
}

std::vector<int> TRivErodovOzar::RealRowsOfRun(int RowIndex, int RCount) const {
  std::vector<int> rows;
  rows.reserve(static_cast<size_t>(std::max(RCount, 0)));
  int real = ToReal(GridIndex::DisplayRow(RowIndex)).Value;
  for (int d = 0; d < RCount; ++d, ++real) {
    while (FGridItems.HasIdx(real)) ++real;
    rows.push_back(real);
  }
  return rows;
}

void TRivErodovOzar::RealRowsRemoved(const std::vector<int>& Gone) {
  NoteRowsRemoved(Gone);
  NoteNodeRowsRemoved(Gone);
  if (FUndoRedo != nullptr) FUndoRedo->RowsRemoved(Gone);
  RemoveCellControlRows(Gone);
}

void TRivErodovOzar::ShiftHiddenRowsRemoved(const std::vector<int>& Gone) {
  // Each hidden row moves up by the removed rows above it: rows hidden between removed ones
  // stay between their neighbours.
  for (int i = 0; i < FGridItems.Count(); ++i) {
    TGridItem* item = FGridItems.Items(i);
    const auto above = std::lower_bound(Gone.begin(), Gone.end(), item->Idx()) - Gone.begin();
    if (above > 0) item->SetIdx(item->Idx() - static_cast<int>(above));
  }
}

void TRivErodovOzar::ShiftHiddenRowsInserted(int AtReal, int RCount) {
  // A hidden row below the new ones keeps its place among its neighbours, and its entry in the
  // sort cross-reference (kept by real row) goes with it.
  const auto realOf = [this](int ADisplayRow) { return ToReal(GridIndex::DisplayRow(ADisplayRow)).Value; };
  const bool xref = FSortRowXRef->Count() > 0 && FSortRowXRef->Count() == AllRowCount();
  std::vector<int> before;
  if (xref)
    for (int d = 0; d < RowCount(); ++d) before.push_back(realOf(d));
  ShiftHiddenRowIndexes(AtReal - 1, RCount);
  if (!xref) return;
  const int n = FSortRowXRef->Count();
  std::vector<int> old(static_cast<size_t>(n)), moved(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) old[static_cast<size_t>(i)] = FSortRowXRef->Items(i);
  for (int i = 0; i < FGridItems.Count(); ++i) {
    const int idx = FGridItems.Items(i)->Idx();
    const int was = idx >= AtReal + RCount ? idx - RCount : idx;
    if (idx >= 0 && idx < n && was >= 0) moved[static_cast<size_t>(idx)] = old[static_cast<size_t>(was)];
  }
  for (int d = 0; d < RowCount(); ++d) {
    const int now = realOf(d), was = before[static_cast<size_t>(d)];
    if (now >= 0 && now < n && was >= 0 && was < n) moved[static_cast<size_t>(now)] = old[static_cast<size_t>(was)];
  }
  for (int i = 0; i < n; ++i) FSortRowXRef->PutItem(i, moved[static_cast<size_t>(i)]);
}

void TRivErodovOzar::ShiftSideListsInserted(int RealAt, int RCount) { ShiftRowFlagsInserted(RealAt, RCount); }

void TRivErodovOzar::ShiftRowFlagsInserted(int RealAt, int RCount) {
  ShiftList(FModifiedRows.get(), RealAt, RCount, true);
  if (UseEnabledRows) ShiftList(FEnabledRows.get(), RealAt, RCount, true);
}

void TRivErodovOzar::ClearAppendedRowFlags(int ARow) {
  const int real = ToReal(GridIndex::DisplayRow(ARow)).Value;
  for (TIntList* flags : {FModifiedRows.get(), FEnabledRows.get()})
    if (real >= 0 && real < flags->Count()) flags->PutItem(real, 0);
}

void TRivErodovOzar::ForgetRowsPastCount() {
  if (NumHiddenRows() > 0) return;
  int cols = 0, rows = 0;
  StoredExtent(cols, rows);
  if (rows > RowCount()) ClearCellRect(0, RowCount(), std::max(cols, AllColCount()) - 1, rows - 1, false);
  for (TIntList* flags : {FModifiedRows.get(), FEnabledRows.get()})
    while (flags->Count() > RowCount()) flags->Delete(flags->Count() - 1);
}

void TRivErodovOzar::ShiftSideListsRemoved(int RowIndex, int RCount, const std::vector<int>& Gone) {
  ShiftRowFlagsRemoved(Gone);
  ShiftRowSelectRemoved(RowIndex, RCount, Gone);
}

// A persistent disjunct selection is kept by real row: it loses the entries of the real rows
// that go for good (hidden rows between them keep theirs) and none when rows are only hidden.
void TRivErodovOzar::ShiftRowSelectRemoved(int RowIndex, int RCount, const std::vector<int>& Gone) {
  if (!FMouseActions->DisjunctRowSelect()) return;
  if (!FMouseActions->RowSelectPersistent) {
    ShiftList(FRowSelect.get(), RowIndex, RCount, false);
    return;
  }
  if (Gone.empty()) return;
  for (auto it = Gone.rbegin(); it != Gone.rend(); ++it)
    if (*it >= 0 && *it < FRowSelect->Count()) FRowSelect->Delete(*it);
  RebuildSelectedRows();
}

// The modified and enabled flags are kept by real row, so that hiding and showing rows leave
// every record its own: only rows that go for good take their entries along.
void TRivErodovOzar::ShiftRowFlagsRemoved(const std::vector<int>& Gone) {
  for (auto it = Gone.rbegin(); it != Gone.rend(); ++it) {
    ShiftList(FModifiedRows.get(), *it, 1, false);
    if (UseEnabledRows) ShiftList(FEnabledRows.get(), *it, 1, false);
  }
}

// A hidden row after the cut ones takes a cut row's real row: left in place, that row's flags,
// pick and cell controls would mark the hidden record.
void TRivErodovOzar::ShiftRowFlagsCut(const std::vector<int>& Cut) {
  const int kept = AllRowCount(), before = kept + static_cast<int>(Cut.size());
  int n = std::max({before, FModifiedRows->Count(), FEnabledRows->Count(), FRowSelect->Count()});
  for (int i = 0; i < FControlList->Count(); ++i) n = std::max(n, FControlList->ControlAt(i)->Y() + 1);
  std::vector<int> to(static_cast<size_t>(n));
  int stays = 0, cut = kept;
  for (int real = 0; real < n; ++real)
    to[static_cast<size_t>(real)] = real >= before ? real : std::binary_search(Cut.begin(), Cut.end(), real) ? cut++ : stays++;
  RowSideListsRenumbered(to);
}

TRivErodovOzar::TRowFlagLists TRivErodovOzar::TakeRowFlags() {
  TRowFlagLists flags;
  for (int i = 0; i < FModifiedRows->Count(); ++i) flags.Modified.push_back(FModifiedRows->Items(i));
  for (int i = 0; i < FEnabledRows->Count(); ++i) flags.Enabled.push_back(FEnabledRows->Items(i));
  FModifiedRows->Clear();
  FEnabledRows->Clear();
  return flags;
}

namespace {
// Where real row Real goes: rows cut off the end by the row count keep what is kept for them
// past the rows, for when they come back: they move with the end of the rows.
int RenumberedRow(const std::vector<int>& NewRealOf, int PastEnd, int Real) {
  return Real < 0 ? Real : Real < static_cast<int>(NewRealOf.size()) ? NewRealOf[static_cast<size_t>(Real)] : Real + PastEnd;
}

void PutByRealRow(TIntList& List, const std::vector<int>& Old, const std::vector<int>& NewRealOf, int PastEnd) {
  List.Clear();
  for (size_t r = 0; r < Old.size(); ++r) {
    const int to = RenumberedRow(NewRealOf, PastEnd, static_cast<int>(r));
    if (Old[r] == 0 || to < 0) continue;
    while (List.Count() <= to) List.Add(0);
    List.PutItem(to, Old[r]);
  }
}
}  // namespace

void TRivErodovOzar::PutRowFlags(const TRowFlagLists& Flags, const std::vector<int>& NewRealOf) {
  const int pastEnd = AllRowCount() - static_cast<int>(NewRealOf.size());
  PutByRealRow(*FModifiedRows, Flags.Modified, NewRealOf, pastEnd);
  PutByRealRow(*FEnabledRows, Flags.Enabled, NewRealOf, pastEnd);
}

void TRivErodovOzar::RowPicksAndControlsRenumbered(const std::vector<int>& NewRealOf) {
  const int pastEnd = AllRowCount() - static_cast<int>(NewRealOf.size());
  // A pick kept by display row stays with its place, as it does when rows are hidden or shown.
  if (FMouseActions->DisjunctRowSelect() && FMouseActions->RowSelectPersistent && FRowSelect->Count() > 0) {
    std::vector<int> picks;
    for (int i = 0; i < FRowSelect->Count(); ++i) picks.push_back(FRowSelect->Items(i));
    PutByRealRow(*FRowSelect, picks, NewRealOf, pastEnd);
    RebuildSelectedRows();
  }
  if (FControlList->Count() > 0)
    RelocateCellControls([&](TGridCoord At) {
      const int to = RenumberedRow(NewRealOf, pastEnd, At.Y);
      if (to >= 0) At.Y = to;
      return At;
    });
}

void TRivErodovOzar::RowSideListsRenumbered(const std::vector<int>& NewRealOf) {
  if (FModifiedRows->Count() > 0 || FEnabledRows->Count() > 0) PutRowFlags(TakeRowFlags(), NewRealOf);
  RowPicksAndControlsRenumbered(NewRealOf);
}

void TRivErodovOzar::FreeRowProperties(int Row1, int Row2) {
  if (!FHasCellProps || Row2 < Row1) return;
  int cols = 0, rows = 0;
  StoredExtent(cols, rows);
  FreeCellPropertiesIn(0, Row1, cols - 1, std::min(Row2, rows - 1));
}

void TRivErodovOzar::MoveHiddenRowCells(int RealFrom, int RealTo, bool Swap) {
  if (RealFrom == RealTo || RealFrom < 0 || RealTo < 0) return;
  const size_t reach = static_cast<size_t>(std::max(RealFrom, RealTo)) + 1;
  const size_t from = static_cast<size_t>(RealFrom), to = static_cast<size_t>(RealTo);
  for (int i = 0; i < FGridItems.Count(); ++i) {
    TStringGridRow& cells = FGridItems.Items(i)->Cells();
    // A stored row ends at its last filled cell: filled out first, so that a text before the
    // end still moves.
    if (cells.Texts.size() < reach) cells.Texts.resize(reach);
    if (!cells.Objects.empty() && cells.Objects.size() < reach) cells.Objects.resize(reach);
    if (Swap) {
      std::swap(cells.Texts[from], cells.Texts[to]);
      if (!cells.Objects.empty()) std::swap(cells.Objects[from], cells.Objects[to]);
    } else {
      LineMoves::RotateOne(cells.Texts.data(), cells.Texts.size(), RealFrom, RealTo);
      LineMoves::RotateOne(cells.Objects.begin(), cells.Objects.size(), RealFrom, RealTo);
    }
  }
}

void TRivErodovOzar::FreeHiddenRowProperties(int FromCol, int ToCol) {
  std::unordered_set<TObject*> freed;
  for (int i = 0; i < FGridItems.Count(); ++i) {
    TObjectSlots& slots = FGridItems.Items(i)->Cells().Objects;
    for (int c = std::max(FromCol, 0); c <= ToCol && c < static_cast<int>(slots.size()); ++c) {
      TObject*& slot = slots[static_cast<size_t>(c)];
      if (slot == nullptr || !freed.insert(slot).second) continue;
      auto* props = static_cast<TCellProperties*>(slot);
      TObject* graphic = props->GraphicObject();
      if (graphic != nullptr && freed.insert(graphic).second && graphic->ClassName() == "TCellGraphic") delete graphic;
      delete props;
      slot = nullptr;
    }
  }
}

// ---- Rows ----

void TRivErodovOzar::InsertRows(int RowIndex, int RCount, bool UpdateCellControls) {
  InsertRowsCore(RowIndex, RCount, UpdateCellControls);
}

void TRivErodovOzar::InsertRowsCore(int RowIndex, int RCount, bool UpdateCellControls, int RealAt) {
  if (RCount <= 0) return;
  // Refused before anything changes: the sum of the counts would wrap an int to a small count.
  CheckGridCount(static_cast<int>(std::min<int64_t>(int64_t{AllRowCount()} + RCount, INT_MAX)));
  TBlockKeeper blocks(this);
  // The footer row stays the last row (a preview footer has none: its last row holds data).
  // Rows meant for after it go right before it in real rows too, or the footer row's flags,
  // controls and undo steps would stay with the real row the new one takes.
  const int last = FooterRowShown() ? RowCount() - 1 : RowCount();
  if (RowIndex > last) RealAt = -1;
  RowIndex = std::clamp(RowIndex, 0, last);
  EndEditBeforeRowsMove(RowIndex);
  EndPlainEditBeforeGridLines();
  if (FSelHidden || Col() >= ColCount() || Row() >= RowCount()) UnHideSelection();
  // Rows appended after every shown row go after the hidden ones too.
  const int realAt = RealAt >= 0 ? RealAt : RowIndex < RowCount() ? ToReal(GridIndex::DisplayRow(RowIndex)).Value : AllRowCount();
  const int realRow = RealAt >= 0 ? RealAt : ToReal(GridIndex::DisplayRow(RowIndex)).Value;
  NoteRowsInserted(realAt, RCount);
  const int nodeLevel = NoteNodeRowsInserted(realAt, RCount);
  // The fixed footer rows are the last rows, whichever they are: rows put in after the first of
  // them push the rows before the new ones out of the footer, and those then show as data rows.
  const bool footerLeft = FixedFooters() > 0 && RowIndex > RowCount() - FixedFooters();
  if (FUndoRedo != nullptr) FUndoRedo->RowsInserted(realRow, RCount);
  InsertGridRows(RowIndex, RCount);
  RowCountChanged();
  ShiftSideListsInserted(realAt, RCount);
  // The disjunct row selection goes down with its rows, as it goes up when rows are removed;
  // kept by real row when it persists through hiding.
  if (FMouseActions->DisjunctRowSelect()) {
    ShiftList(FRowSelect.get(), FMouseActions->RowSelectPersistent ? realAt : RowIndex, RCount, true);
    RebuildSelectedRows();
  }
  SortXRefRowsInserted(RowIndex, RCount);
  if (FGridItems.Count() > 0) ShiftHiddenRowsInserted(realAt, RCount);
  // Rows a contracted node grew over stand at the level of the rows around them, as any row
  // of its span, or the painter would draw them outside it once it opens.
  for (int k = 0; nodeLevel > 0 && k < RCount; ++k)
    if (TCellProperties* p = RealCellProps(0, realAt + k, true)) p->SetNodeLevel(nodeLevel);
  // The new rows show: a contracted node that grew over them and hid nothing (its span held
  // the footer rows alone) would look closed over shown rows, so it stands open; so does one
  // over footer rows that are data rows now, and one of span 0 that reached to the end over
  // nothing and takes rows appended after it in.
  if (nodeLevel > 0 || footerLeft || FNumNodes > 0) OpenNodesHidingNone();
  if (UpdateCellControls) ShiftCellControlRows(realRow, RCount);
  if (!IsDestroying()) DoCellsChanged(Rect(0, RowIndex, ColCount() - 1, RowIndex + RCount));
}

void TRivErodovOzar::AddRow() {
  // The new row goes above the footer row, or the fixed footer rows, which stay last.
  const int at = FooterRowShown() ? RowCount() - 1 : RowCount() - FFixedFooters;
  InsertRows(at, 1, true);
  // A block reaching over into the footer rows has taken the new row in: its cells there are
  // the block's, and clearing them would empty the block's text. The other cells are cleared
  // run by run.
  const int last = AllColCount() - 1;
  for (int c = 0; c <= last;) {
    if (IsMergedCell(c, at)) {
      ++c;
      continue;
    }
    int e = c;
    while (e < last && !IsMergedCell(e + 1, at)) ++e;
    ClearCellRect(c, at, e, at, false);
    c = e + 1;
  }
}

// A contracted node of span 0 reaches to the next node row: that row removed, it reaches on to
// the node after it or the end, and stays closed over the rows it now reaches too, whichever
// routine took the row.
std::vector<std::pair<int, int>> TRivErodovOzar::NodesReachingPast(const std::vector<int>& Gone) {
  std::vector<std::pair<int, int>> reaching;
  if (FNumNodes <= 0 || Gone.empty()) return reaching;
  const auto after = [&Gone](int Real, bool Inclusive) {
    const auto at = Inclusive ? std::upper_bound(Gone.begin(), Gone.end(), Real) : std::lower_bound(Gone.begin(), Gone.end(), Real);
    return Real - static_cast<int>(at - Gone.begin());
  };
  for (int d = 0; d < RowCount(); ++d) {
    const TCellGraphic* g = NodeGraphic(d);
    const int real = RealRowIndex(d);
    if (g == nullptr || !g->CellBoolean || g->CellIndex > 0 || std::binary_search(Gone.begin(), Gone.end(), real)) continue;
    const int next = NextNodeRow(d);
    if (next >= RowCount() || !std::binary_search(Gone.begin(), Gone.end(), RealRowIndex(next))) continue;
    reaching.emplace_back(after(real, false), after(NodeLastRealRow(d), true));
  }
  return reaching;
}

void TRivErodovOzar::ReachOn(const std::vector<std::pair<int, int>>& Reaching) {
  for (const auto& [real, reached] : Reaching) {
    const int d = ShownRowOf(real);
    if (d < 0 || !GetNodeState(d)) continue;
    int last = NodeLastRealRow(d);
    // the footer rows stay shown
    if (FixedFooters() > 0) last = std::min(last, RealRowIndex(std::max(RowCount() - FixedFooters(), 0)) - 1);
    if (reached + 1 > last) continue;
    HideEditor();
    HideRowsAtLevel(reached + 1, last, kHiddenByNodeLevel);
    RecalcFooters();
  }
}

void TRivErodovOzar::RemoveRows(int RowIndex, int RCount) {
  if (RowIndex > RowCount() || RowIndex < 0 || RCount <= 0) return;
  // The grid keeps at least one row, as the row count does.
  RCount = std::min({RCount, RowCount() - RowIndex, RowCount() - 1});
  if (RCount <= 0) return;
  EndEditBeforeRowsMove(RowIndex);
  EndPlainEditBeforeGridLines();
  TUpdateBlock block(this);
  TBlockKeeper blocks(this);
  // Controls and undo steps of the removed rows go with them; those below move up.
  const std::vector<int> gone = RealRowsOfRun(RowIndex, RCount);
  // A contracted node of span 0 reaching to a node row that goes reaches on past it.
  const std::vector<std::pair<int, int>> reaching = NodesReachingPast(gone);
  RealRowsRemoved(gone);
  FreeRowProperties(RowIndex, RowIndex + RCount - 1);
  const int topRow = TopRow();
  const int row = Row();
  SortXRefRowsRemoved(RowIndex, RCount);
  if (FGridItems.Count() > 0) ShiftHiddenRowsRemoved(gone);
  ShiftSideListsRemoved(RowIndex, RCount, gone);
  // The cell store takes the rows out, so nothing stale is left past the last row: what lies
  // there are rows cut off by a smaller row count, which follow the last row up.
  DeleteGridRows(RowIndex, RCount);
  FNormalRowCount = RowCount();
  FMaxRowCount = std::max(RowCount(), FMaxRowCount - RCount);
  if (FMouseActions->DisjunctRowSelect()) RebuildSelectedRows();
  AfterRowsRemoved(RowIndex, RCount, row, topRow);
  // Scrolled to the end, the view keeps a row of room below the last row.
  const int lastTop = RowCount() + FixedRows() - VisibleRowCount() - 2;
  if (TopRow() >= lastTop && RowCount() - FixedRows() > VisibleRowCount()) SetTopRow(lastTop);
  if (FSearchFooter->Visible() && FSearchPanel != nullptr) FSearchPanel->Invalidate();
  KeepNodesInStep();
  ReachOn(reaching);
}

// The list of selected rows after rows went: the rows whose disjunct state is set.
void TRivErodovOzar::RebuildSelectedRows() {
  FSelectedRows->Clear();
  for (int r = 0; r < FRowSelect->Count(); ++r)
    if (FRowSelect->GetItem(r) != 0) FSelectedRows->Add(r);
}

// Keeps the current row where it was, or on the last row above the footers when it went with
// the removed run, and reports the change.
void TRivErodovOzar::AfterRowsRemoved(int RowIndex, int RCount, int OldRow, int OldTopRow) {
  {
    TRowSelectPause pause(FMouseActions.get());
    if (OldRow < RowCount() - FFixedFooters) {
      SetRow(OldRow);
      SetTopRow(OldTopRow);
    } else if (RowCount() - FFixedFooters - 1 >= FixedRows()) {
      SetRow(RowCount() - FFixedFooters - 1);
    }
  }
  if (!IsDestroying()) DoCellsChanged(Rect(0, RowIndex, ColCount() - 1, RowIndex + RCount));
}

void TRivErodovOzar::RemoveRowsCore(int RowIndex, int RCount, bool ShiftHidden) {
  if (RowIndex < 0 || RowIndex >= RowCount() || RCount <= 0) return;
  RCount = std::min({RCount, RowCount() - RowIndex, RowCount() - 1});
  if (RCount <= 0) return;
  EndEditBeforeRowsMove(RowIndex);
  EndPlainEditBeforeGridLines();
  TUpdateBlock block(this);
  // Rows hidden are not gone: their blocks stay as they are.
  std::optional<TBlockKeeper> blocks;
  if (ShiftHidden) blocks.emplace(this);
  // Real rows change only when rows go for good: then the controls below move up.
  const std::vector<int> gone = ShiftHidden ? RealRowsOfRun(RowIndex, RCount) : std::vector<int>();
  // A contracted node of span 0 reaching to a node row that goes reaches on past it.
  const std::vector<std::pair<int, int>> reaching = ShiftHidden ? NodesReachingPast(gone) : std::vector<std::pair<int, int>>();
  if (ShiftHidden) RealRowsRemoved(gone);
  const int topRow = TopRow();
  const int row = Row();
  if (ShiftHidden && FGridItems.Count() > 0) ShiftHiddenRowsRemoved(gone);
  ShiftSideListsRemoved(RowIndex, RCount, gone);
  DeleteGridRows(RowIndex, RCount);
  RowCountChanged();
  AfterRowsRemoved(RowIndex, RCount, row, topRow);
  if (ShiftHidden) KeepNodesInStep();
  ReachOn(reaching);
}

void TRivErodovOzar::DeleteRowRun(int RowIndex, int RCount) {
  TBlockKeeper blocks(this);
  // The node rows going lose their graphics with their properties, before the worker could
  // see which contracted node of span 0 reached to one of them.
  std::vector<std::pair<int, int>> reaching;
  if (FNumNodes > 0 && RowIndex >= 0 && RowIndex < RowCount()) {
    const std::vector<int> gone = RealRowsOfRun(RowIndex, std::clamp(RCount, 0, RowCount() - RowIndex));
    reaching = NodesReachingPast(gone);
    NodeRowsGoing(gone);
  }
  FreeRowProperties(RowIndex, RowIndex + RCount - 1);
  RemoveRowsCore(RowIndex, RCount, true);
  ReachOn(reaching);
}

void TRivErodovOzar::RemoveRowsEx(int RowIndex, int RCount) {
  if (RowIndex < 0 || RowIndex >= RowCount() || RCount <= 0) return;
  RCount = std::min({RCount, RowCount() - RowIndex, RowCount() - 1});
  if (RCount <= 0) return;
  EndEditBeforeRowsMove(RowIndex);
  TBlockKeeper blocks(this);
  // The rows removed own their properties; copying over them must not lose those objects.
  // A contracted node of span 0 reaching to a node row among them is found first.
  std::vector<std::pair<int, int>> reaching;
  if (FNumNodes > 0) {
    const std::vector<int> gone = RealRowsOfRun(RowIndex, RCount);
    reaching = NodesReachingPast(gone);
    NodeRowsGoing(gone);
  }
  FreeRowProperties(RowIndex, RowIndex + RCount - 1);
  SortXRefRowsRemoved(RowIndex, RCount);
  RemoveRowsExCore(RowIndex, RCount, true);
  ReachOn(reaching);
}

void TRivErodovOzar::RemoveRowsExCore(int RowIndex, int RCount, bool ShiftHidden) {
  RCount = std::min({RCount, RowCount() - RowIndex, RowCount() - 1});
  if (RCount <= 0) return;
  EndEditBeforeRowsMove(RowIndex);
  std::optional<TBlockKeeper> blocks;
  if (ShiftHidden) blocks.emplace(this);
  // Rows that go for good take their undo steps and controls along, as RemoveRows does.
  const std::vector<int> gone = ShiftHidden ? RealRowsOfRun(RowIndex, RCount) : std::vector<int>();
  // A contracted node of span 0 reaching to a node row that goes reaches on past it.
  const std::vector<std::pair<int, int>> reaching = ShiftHidden ? NodesReachingPast(gone) : std::vector<std::pair<int, int>>();
  if (ShiftHidden) RealRowsRemoved(gone);
  const int row = Row();
  const int topRow = TopRow();
  {
    TUpdateBlock block(this);
    // Heights stay with the display positions.
    std::vector<int> heights = AllRowHeights();
    StoreDeleteRows(RowIndex, RCount);
    ShiftSideListsRemoved(RowIndex, RCount, gone);
    TBaseGrid::SetRowCount(RowCount() - RCount);
    FNormalRowCount = RowCount();
    FMaxRowCount = std::max(RowCount(), FMaxRowCount - RCount);
    heights.resize(static_cast<size_t>(RowCount()));
    SetAllRowHeights(heights);
    // No object slot beyond the new count refers to anything the grid still shows.
    FreeRowProperties(RowCount(), RowCount() + RCount - 1);
    TRowSelectPause pause(FMouseActions.get());
    if (row < RowCount()) {
      SetRow(row);
      SetTopRow(topRow);
    } else {
      SetRow(FixedRows());
    }
  }
  if (ShiftHidden && FGridItems.Count() > 0) ShiftHiddenRowsRemoved(gone);
  if (ShiftHidden) KeepNodesInStep();
  ReachOn(reaching);
  DoCellsChanged(Rect(0, RowIndex, ColCount() - 1, RowIndex + RCount));
}

// Each row is compared by what it shows in the column: the rows a merged block covers show its
// one value, so all but its first row repeat it and go, and the block shrinks with them as
// with any removed row (its text kept in its base).
void TRivErodovOzar::RemoveDuplicates(int ACol, bool DoCase) {
  // A column outside the grid reads empty in every row: it would take every row but one.
  if (ACol < 0 || ACol >= ColCount()) return;
  // An open edit ends first, validated: a row is kept or taken by the text typed into it, and
  // the typed text is never lost with a row taken for the text it had before.
  if (!FEndingEditForRows) EndEditBeforeLinesMove(false, 0);
  EndPlainEditBeforeGridLines();
  TUpdateBlock block(this);
  const int col = ToReal(GridIndex::DisplayCol(ACol)).Value;
  std::unordered_set<String> seen;
  int r = FixedRows();
  while (r < RowCount() - FFixedFooters) {
    // A highlight or mark a search left in the cell is no part of its value.
    String text = UntaggedCells(col, r);
    // Without DoCase a text matches its own other case: each letter is taken in its lower
    // form. Upper-cased instead, letters that only share a capital (the dotless and the dotted
    // i, the sharp s and "SS") would match, and a row of a text never seen would go.
    String key = DoCase ? text : LowerCaseEachChar(text);
    if (seen.count(key) != 0) {
      DeleteRowRun(r, 1);
    } else {
      seen.insert(std::move(key));
      ++r;
    }
  }
}

// ---- Columns ----

void TRivErodovOzar::InsertCols(int ColIndex, int CCount) {
  if (ColIndex < 0 || CCount <= 0) return;
  // Refused before anything changes: the sum of the counts would wrap an int to a small count.
  CheckGridCount(static_cast<int>(std::min<int64_t>(int64_t{AllColCount()} + CCount, INT_MAX)));
  // Columns from 512 on are never hidden: a hidden column the insertion pushes there is shown
  // first, so that its flag does not fall off the end while the count still holds it.
  if (FNumHidden > 0 && ColIndex < kHideableColumns) UnHideColumns(std::max(ColIndex, kHideableColumns - CCount), kHideableColumns - 1);
  const int disp = ToDisplay(GridIndex::RealCol(ColIndex)).Value;
  EndEditBeforeColsMove(disp);
  TBlockKeeper blocks(this);
  NoteColsInserted(ColIndex, CCount);
  std::vector<int> widths;
  for (int c = 0; c < ColCount(); ++c) widths.push_back(ColWidths(c));
  TBaseGrid::SetColCount(ColCount() + CCount);
  FMaxColCount = std::max(FMaxColCount, ColCount());
  StoreInsertCols(ColIndex, CCount);
  if (FUndoRedo != nullptr) FUndoRedo->ColsInserted(ColIndex, CCount);
  for (int i = 0; i < FGridItems.Count(); ++i) {
    auto& cells = FGridItems.Items(i)->Cells();
    if (static_cast<size_t>(ColIndex) < cells.Texts.size())
      cells.Texts.insert(cells.Texts.begin() + ColIndex, static_cast<size_t>(CCount), TCellText());
    if (static_cast<size_t>(ColIndex) < cells.Objects.size())
      cells.Objects.insert(cells.Objects.begin() + ColIndex, static_cast<size_t>(CCount), nullptr);
  }
  // Flags and stored widths of the real columns move right with their columns.
  for (int c = kHideableColumns - 1; c >= ColIndex + CCount; --c) {
    FVisibleCol[static_cast<size_t>(c)] = FVisibleCol[static_cast<size_t>(c - CCount)];
    FAllColWidths[static_cast<size_t>(c)] = FAllColWidths[static_cast<size_t>(c - CCount)];
  }
  for (int c = ColIndex; c < ColIndex + CCount && c < kHideableColumns; ++c) FVisibleCol[static_cast<size_t>(c)] = true;
  widths.insert(widths.begin() + std::min(disp, static_cast<int>(widths.size())), static_cast<size_t>(CCount),
                DefaultColWidth());
  for (int c = 0; c < ColCount() && c < static_cast<int>(widths.size()); ++c) SetColWidths(c, widths[static_cast<size_t>(c)]);
  // The sort column and the controls of the columns that moved right go with them.
  if (FSortSettings->Column >= ColIndex) FSortSettings->Column += CCount;
  FollowGroupHeaderColumns([=](int ACol) { return ACol >= ColIndex ? ACol + CCount : ACol; });
  OrderColsInserted(ColIndex, CCount);
  FollowFilterColumns([=](int ACol) { return ACol >= ColIndex ? ACol + CCount : ACol; });
  RelocateCellControls([&](TGridCoord At) {
    if (At.X >= ColIndex) At.X += CCount;
    return At;
  });
  // Column 0 holds the nodes: those pushed out of it are nodes no more, and rows a contracted
  // one hid are shown again rather than left with nothing to show them.
  if (ColIndex == 0) KeepNodesInStep(true);
  DoCellsChanged(Rect(ColIndex, 0, ColIndex + CCount, RowCount() - 1));
}

void TRivErodovOzar::RemoveCols(int ColIndex, int CCount) {
  if (ColIndex < 0 || ColIndex >= AllColCount()) return;
  CCount = std::min(CCount, AllColCount() - ColIndex);
  if (CCount <= 0) return;
  // One column always stays shown, as hiding keeps one: a run that takes every shown column
  // shows the first hidden column it leaves. Otherwise the count kept at one would show an
  // empty column past the last real one, which the grid never had.
  if (FNumHidden > 0) {
    int shownInRun = 0;
    for (int c = ColIndex; c < ColIndex + CCount; ++c) shownInRun += IsHiddenColumn(c) ? 0 : 1;
    if (shownInRun >= ColCount()) {
      for (int c = 0; c < AllColCount(); ++c) {
        if ((c < ColIndex || c >= ColIndex + CCount) && IsHiddenColumn(c)) {
          UnHideColumn(c);
          break;
        }
      }
    }
  }
  SubUnGroupColumnsGoing(ColIndex, CCount);
  KeepGroupValuesOfColumnsGoing(ColIndex, CCount);
  EndEditBeforeColsMove(ToDisplay(GridIndex::RealCol(ColIndex)).Value);
  // A block the run cuts through shrinks and keeps its text.
  TBlockKeeper blocks(this);
  NoteColsRemoved(ColIndex, CCount);
  // The run is given by real column: cleared as such, whatever SaveHiddenCells maps. Listeners
  // hear of these columns once, when they are gone: told now, they would see the grid half way
  // through the removal, and one that throws would leave it there.
  if (RowCount() > 0) {
    const bool quiet = FBlockCellsChanged;
    FBlockCellsChanged = true;
    try {
      ClearCellRect(ColIndex, 0, ColIndex + CCount - 1, RowCount() - 1, false, false);
    } catch (...) {
      FBlockCellsChanged = quiet;
      throw;
    }
    FBlockCellsChanged = quiet;
  }
  // The cells of these columns kept beyond the row count and in hidden rows go with them.
  if (FHasCellProps) {
    int cols = 0, rows = 0;
    StoredExtent(cols, rows);
    if (rows > RowCount()) FreeCellPropertiesIn(ColIndex, RowCount(), ColIndex + CCount - 1, rows - 1);
  }
  FreeHiddenRowProperties(ColIndex, ColIndex + CCount - 1);
  int hiddenRemoved = 0;
  for (int c = ColIndex; c < ColIndex + CCount; ++c) hiddenRemoved += IsHiddenColumn(c) ? 1 : 0;
  const int disp = ToDisplay(GridIndex::RealCol(ColIndex)).Value;
  std::vector<int> widths;
  for (int c = 0; c < ColCount(); ++c) widths.push_back(ColWidths(c));
  const int visibleRemoved = CCount - hiddenRemoved;
  widths.erase(widths.begin() + std::min(disp, static_cast<int>(widths.size())),
               widths.begin() + std::min(disp + visibleRemoved, static_cast<int>(widths.size())));
  StoreDeleteCols(ColIndex, CCount);
  if (FUndoRedo != nullptr) FUndoRedo->ColsRemoved(ColIndex, CCount);
  for (int i = 0; i < FGridItems.Count(); ++i) {
    auto& cells = FGridItems.Items(i)->Cells();
    auto drop = [&](auto& Items) {
      if (static_cast<size_t>(ColIndex) >= Items.size()) return;
      size_t end = std::min(Items.size(), static_cast<size_t>(ColIndex + CCount));
      Items.erase(Items.begin() + ColIndex, Items.begin() + static_cast<std::ptrdiff_t>(end));
    };
    drop(cells.Texts);
    drop(cells.Objects);
  }
  for (int c = ColIndex; c < 513; ++c) {
    const int from = c + CCount;
    FVisibleCol[static_cast<size_t>(c)] = from < 513 ? FVisibleCol[static_cast<size_t>(from)] : true;
    FAllColWidths[static_cast<size_t>(c)] = from < 513 ? FAllColWidths[static_cast<size_t>(from)] : 0;
  }
  FNumHidden -= hiddenRemoved;
  // A removed sort column sorts nothing any more; the columns right of the run move left.
  int& sortColumn = FSortSettings->Column;
  if (sortColumn >= ColIndex + CCount)
    sortColumn -= CCount;
  else if (sortColumn >= ColIndex)
    sortColumn = -1;
  FollowGroupHeaderColumns([=](int ACol) {
    return ACol >= ColIndex + CCount ? ACol - CCount : ACol >= ColIndex ? -1 : ACol;
  });
  OrderColsRemoved(ColIndex, CCount);
  for (int i = FControlList->Count() - 1; i >= 0; --i) {
    TControlItem* item = FControlList->ControlAt(i);
    if (item->X() < ColIndex || item->X() >= ColIndex + CCount) continue;
    if (item->Control() != nullptr) item->Control()->Hide();
    FControlList->RemoveControl(i);
  }
  FNumCellControls = FControlList->Count();
  RelocateCellControls([&](TGridCoord At) {
    if (At.X >= ColIndex + CCount) At.X -= CCount;
    return At;
  });
  TBaseGrid::SetColCount(std::max(1, ColCount() - visibleRemoved));
  for (int c = 0; c < ColCount() && c < static_cast<int>(widths.size()); ++c) SetColWidths(c, widths[static_cast<size_t>(c)]);
  // Column 0 holds the nodes: those of hidden rows went with their cells, uncounted.
  if (ColIndex == 0) KeepNodesInStep(true);
  // Last: a condition dropped with its column filters the rows again.
  FollowFilterColumns([=](int ACol) { return ACol >= ColIndex + CCount ? ACol - CCount : ACol >= ColIndex ? -1 : ACol; });
  DoCellsChanged(Rect(ColIndex, 0, ColIndex + CCount, RowCount() - 1));
}

void TRivErodovOzar::MergeCols(int ColIndex1, int ColIndex2, const String& Separator) {
  // Two columns of the grid, or nothing: the second one goes, so its texts must have had a
  // column to go into.
  if (ColIndex1 == ColIndex2 || ColIndex1 < 0 || ColIndex2 < 0 || ColIndex1 >= AllColCount() || ColIndex2 >= AllColCount())
    return;
  // An open edit ends first, validated: its text is merged with the rest, and neither lost with
  // the column that goes nor written afterwards over the merged text of the column that stays.
  EndEditBeforeColsMove(0);
  EndPlainEditBeforeGridLines();
  // A merged block is one cell: it takes each value of the other column once, and none from
  // itself when it spans both columns. The rows go in real order, hidden ones among them (they
  // lose ColIndex2 with the removal as well): a hidden row's cell of a block is the block's, its
  // value read from and written to the block's base, wherever that lies.
  std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> joined;
  // The block's base of a cell of a hidden row, by real row; the cell itself outside a block.
  const auto hiddenBase = [this](int ACol, int ARealRow) {
    const TCellProperties* p = RealCellProps(ACol, ARealRow);
    if (p == nullptr || p->IsBaseCell() || p->CellSpanX() < 0 || p->CellSpanY() < 0) return Point(ACol, ARealRow);
    const int bc = ACol - p->CellSpanX(), br = ARealRow - p->CellSpanY();
    const TCellProperties* b = RealCellProps(bc, br);
    if (b == nullptr || !b->IsBaseCell() || b->CellSpanX() < p->CellSpanX() || b->CellSpanY() < p->CellSpanY())
      return Point(ACol, ARealRow);
    return Point(bc, br);
  };
  // The texts are joined as they were before the search tagged them: a joined text is the
  // user's, and one tagged half beside a user's "<e>" could not be told apart any more.
  const auto storedText = [this](TPoint ARealCell) {
    const bool hidden = FGridItems.HasIdx(ARealCell.Y);
    const String text = hidden ? HiddenRowText(ARealCell.X, ARealCell.Y)
                               : BlockStoredText(ARealCell.X, DisplRowIndex(ARealCell.Y));
    const bool tagged = hidden ? HiddenRowTagged(ARealCell.X, ARealCell.Y)
                               : BlockTagged(ARealCell.X, DisplRowIndex(ARealCell.Y));
    return tagged ? WithoutHighlights(text) : text;
  };
  for (int real = 0, rows = AllRowCount(); real < rows; ++real) {
    if (!FGridItems.HasIdx(real)) {
      const int r = DisplRowIndex(real);
      if (r < FixedRows()) continue;
      const TPoint to = BaseCell(ColIndex1, r), from = BaseCell(ColIndex2, r);
      // By the base's real row, as a hidden row names it (a hidden base's, not its stand-in's).
      const auto realOf = [this](TPoint P) {
        const int hidden = StandInBaseRealRow(P.X, P.Y);
        return Point(P.X, hidden >= 0 ? hidden : RealRowIndex(P.Y));
      };
      const TPoint toReal = realOf(to), fromReal = realOf(from);
      if (FMergeCount > 0 && (to == from || !joined.insert({{toReal.X, toReal.Y}, {fromReal.X, fromReal.Y}}).second))
        continue;
      SetCells(ColIndex1, r, Trim(UntaggedCells(ColIndex1, r) + Separator + UntaggedCells(ColIndex2, r)));
      continue;
    }
    if (real < FixedRows()) continue;
    const TPoint to = hiddenBase(ColIndex1, real), from = hiddenBase(ColIndex2, real);
    if (FMergeCount > 0 && (to == from || !joined.insert({{to.X, to.Y}, {from.X, from.Y}}).second)) continue;
    const String value = Trim(storedText(to) + Separator + storedText(from));
    if (FGridItems.HasIdx(to.Y))
      SetHiddenRowText(to.X, to.Y, value);
    else
      SetCells(to.X, DisplRowIndex(to.Y), value);
  }
  RemoveCols(ColIndex2, 1);
}

// ---- Moving and swapping ----
// A move or swap that would cut through a merged block is refused and leaves the grid as it
// was (MoveKeepsBlocks); a block whose rows or columns all move goes along whole.

namespace {
// Where a line goes when lines A and B change places.
int SwappedIndex(int Index, int A, int B) { return Index == A ? B : Index == B ? A : Index; }
}  // namespace

std::vector<int> TRivErodovOzar::RealRowsAfterMove(int FromIndex, int ToIndex) const {
  std::vector<int> newRealOf(static_cast<size_t>(AllRowCount()));
  for (size_t r = 0; r < newRealOf.size(); ++r) newRealOf[r] = static_cast<int>(r);
  for (int d = std::min(FromIndex, ToIndex); d <= std::max(FromIndex, ToIndex) && d < RowCount(); ++d) {
    const GridIndex::RealRow was = ToReal(GridIndex::DisplayRow(d));
    const GridIndex::RealRow now = ToReal(GridIndex::DisplayRow(LineMoves::MovedIndex(d, FromIndex, ToIndex)));
    if (was.Value >= 0 && was.Value < static_cast<int>(newRealOf.size())) newRealOf[static_cast<size_t>(was.Value)] = now.Value;
  }
  return newRealOf;
}

int TRivErodovOzar::RowsMovingWith(int ARow) {
  const int real = RealRowIndex(ARow);
  const int next = ARow + 1 < RowCount() ? RealRowIndex(ARow + 1) : AllRowCount();
  if (!GetNodeState(ARow)) return real + 1;
  return std::clamp(NodeLastRealRow(ARow) + 1, real + 1, std::max(next, real + 1));
}

std::vector<int> TRivErodovOzar::RealRowsAfterWholeMove(int FromIndex, int ToIndex) {
  const int shown = RowCount(), all = AllRowCount();
  std::vector<int> realOf(static_cast<size_t>(shown)), end(static_cast<size_t>(shown));
  for (int d = 0; d < shown; ++d) {
    realOf[static_cast<size_t>(d)] = RealRowIndex(d);
    end[static_cast<size_t>(d)] = RowsMovingWith(d);
  }
  // The new order of the real rows: the rows hidden before the first shown row, then at each
  // shown place the row that comes there with what it takes along, then the hidden rows that
  // followed that place before.
  std::vector<int> order;
  order.reserve(static_cast<size_t>(all));
  for (int r = 0; r < (shown > 0 ? realOf[0] : all); ++r) order.push_back(r);
  for (int k = 0; k < shown; ++k) {
    const size_t d = static_cast<size_t>(LineMoves::MovedIndex(k, ToIndex, FromIndex));
    for (int r = realOf[d]; r < end[d]; ++r) order.push_back(r);
    const int next = k + 1 < shown ? realOf[static_cast<size_t>(k) + 1] : all;
    for (int r = end[static_cast<size_t>(k)]; r < next; ++r) order.push_back(r);
  }
  std::vector<int> newRealOf(static_cast<size_t>(all));
  for (size_t i = 0; i < order.size() && i < newRealOf.size(); ++i) newRealOf[static_cast<size_t>(order[i])] = static_cast<int>(i);
  return newRealOf;
}

void TRivErodovOzar::FollowWholeRowMove(const std::vector<int>& Platform, const std::vector<int>& Whole) {
  // From where the platform's move left each real row to where it belongs.
  std::vector<int> then(Whole.size());
  for (size_t r = 0; r < Whole.size() && r < Platform.size(); ++r)
    then[static_cast<size_t>(Platform[r])] = Whole[r];
  // The hidden rows: the platform left them where they were.
  bool ascending = true;
  for (int i = 1; i < FGridItems.Count() && ascending; ++i) ascending = FGridItems.Items(i - 1)->Idx() < FGridItems.Items(i)->Idx();
  for (int i = 0; i < FGridItems.Count(); ++i) {
    TGridItem* item = FGridItems.Items(i);
    if (item->Idx() >= 0 && item->Idx() < static_cast<int>(then.size())) item->SetIdx(then[static_cast<size_t>(item->Idx())]);
  }
  if (ascending) {
    auto items = FGridItems.ExtractRun(0, FGridItems.Count());
    std::stable_sort(items.begin(), items.end(), [](const auto& A, const auto& B) { return A->Idx() < B->Idx(); });
    FGridItems.InsertRun(0, std::move(items));
  }
  RowSideListsRenumbered(then);
  if (FSortRowXRef->Count() > 0) {
    const int n = FSortRowXRef->Count();
    std::vector<int> entries(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) entries[static_cast<size_t>(i)] = FSortRowXRef->Items(i);
    for (int i = 0; i < n && i < static_cast<int>(then.size()); ++i)
      if (then[static_cast<size_t>(i)] < n) FSortRowXRef->PutItem(then[static_cast<size_t>(i)], entries[static_cast<size_t>(i)]);
  }
}

void TRivErodovOzar::MoveRow(int FromIndex, int ToIndex) {
  // A footer row keeps its place: a record moved under the footer would be written over by the
  // next footer calculation (and left out of every save), the totals moved up would count as a
  // record. A header row keeps its place among the header rows. Such a move changes nothing,
  // the editor and the heights included.
  if (FromIndex != ToIndex && (IsFooterRow(FromIndex) || IsFooterRow(ToIndex) || CrossesHeaderRows(FromIndex, ToIndex)))
    return;
  // A move that would cut a merged block is refused before the editor ends; the row hook asks
  // again, for a move the platform makes by itself.
  std::vector<int> platform, whole;
  if (!RowMoveKeepsBlocks(FromIndex, ToIndex, platform, whole)) return;
  if (FromIndex != ToIndex) {
    EndEditBeforeRowsMove(std::min(FromIndex, ToIndex));
    EndPlainEditBeforeGridLines();
  }
  // The platform moves the height; RowMoved (HandleRowMoved) moves the rest.
  TCustomGrid::MoveRow(FromIndex, ToIndex);
}

bool TRivErodovOzar::RowMoveKeepsBlocks(int FromIndex, int ToIndex, std::vector<int>& Platform, std::vector<int>& NewRealOf) {
  Platform.clear();
  NewRealOf.clear();
  const bool moves =
      FromIndex != ToIndex && FromIndex >= 0 && ToIndex >= 0 && FromIndex < RowCount() && ToIndex < RowCount();
  if (!moves || (FGridItems.Count() == 0 && FMergeCount == 0)) return true;
  // A contracted node moves whole, with the rows it hides, and a row moved past one lands
  // before its node row or after its last hidden row: the platform moves the shown rows only,
  // the hidden ones follow afterwards.
  NewRealOf = RealRowsAfterMove(FromIndex, ToIndex);
  if (FNumNodes > 0 && FGridItems.Count() > 0) {
    std::vector<int> whole = RealRowsAfterWholeMove(FromIndex, ToIndex);
    if (whole != NewRealOf) {
      Platform = std::move(NewRealOf);
      NewRealOf = std::move(whole);
    }
  }
  const auto moved = [&NewRealOf](int ACol, int ARealRow) {
    const bool known = ARealRow >= 0 && ARealRow < static_cast<int>(NewRealOf.size());
    return Point(ACol, known ? NewRealOf[static_cast<size_t>(ARealRow)] : ARealRow);
  };
  return MoveKeepsBlocks(moved);
}

void TRivErodovOzar::SwapColumns(int ACol1, int ACol2) {
  // A column outside the grid has nothing to swap: the other column's cells would go there,
  // out of reach.
  if (ACol1 == ACol2 || ACol1 < 0 || ACol2 < 0 || ACol1 >= ColCount() || ACol2 >= ColCount()) return;
  // Two shown columns: their cells change places in the store under their real columns, their
  // widths at their display positions; a hidden column between them stays where it is.
  const int real1 = ToReal(GridIndex::DisplayCol(ACol1)).Value;
  const int real2 = ToReal(GridIndex::DisplayCol(ACol2)).Value;
  if (!MoveKeepsBlocks([=](int ACol, int ARealRow) { return Point(SwappedIndex(ACol, real1, real2), ARealRow); }))
    return;
  EndEditBeforeColsMove(std::min(ACol1, ACol2));
  // Every node stands in column 0 and goes with its cells: the rows contracted nodes hid are
  // shown first, or nothing would show them again.
  const bool column0 = real1 == 0 || real2 == 0;
  if (column0) OpenNodesLeavingColumn0();
  int cols = 0, rows = 0;
  StoredExtent(cols, rows);
  for (int r = 0; r < rows; ++r) {
    const TCellText t1 = GetRawCell(real1, r);
    const TCellText t2 = GetRawCell(real2, r);
    TObject* o1 = GetRawCellObject(real1, r);
    TObject* o2 = GetRawCellObject(real2, r);
    SetRawCell(real1, r, t2);
    SetRawCell(real2, r, t1);
    SetRawCellObject(real1, r, o2);
    SetRawCellObject(real2, r, o1);
  }
  const int w1 = ColWidths(ACol1);
  SetColWidths(ACol1, ColWidths(ACol2));
  SetColWidths(ACol2, w1);
  // The sort column is kept by real column, as a move keeps it.
  int& sortColumn = FSortSettings->Column;
  if (sortColumn == real1)
    sortColumn = real2;
  else if (sortColumn == real2)
    sortColumn = real1;
  FollowGroupHeaderColumns([=](int ACol) { return SwappedIndex(ACol, real1, real2); });
  FollowFilterColumns([=](int ACol) { return SwappedIndex(ACol, real1, real2); });
  MoveHiddenRowCells(real1, real2, true);
  SwapCellControls(true, real1, real2);
  if (FUndoRedo != nullptr) FUndoRedo->ColsSwapped(real1, real2);
  // Node graphics brought into column 0 are nodes again.
  if (column0) KeepNodesInStep(true);
  Invalidate();
}

void TRivErodovOzar::SwapRows(int ARow1, int ARow2) {
  // A row outside the grid has nothing to swap, and nothing goes into the undo history. A
  // footer row keeps its place, and a header row its place among the header rows, as in a move.
  if (ARow1 == ARow2 || ARow1 < 0 || ARow2 < 0 || ARow1 >= RowCount() || ARow2 >= RowCount()) return;
  if (IsFooterRow(ARow1) || IsFooterRow(ARow2) || CrossesHeaderRows(ARow1, ARow2)) return;
  const int real1 = ToReal(GridIndex::DisplayRow(ARow1)).Value;
  const int real2 = ToReal(GridIndex::DisplayRow(ARow2)).Value;
  // A contracted node is its row and the rows it hides: a swap trades two places of one row
  // each, and would carry the node row away from its rows or leave a row among them. It is
  // refused with the grid as it was; MoveRow carries such a node whole.
  if (FNumNodes > 0 && FGridItems.Count() > 0 && (RowsMovingWith(ARow1) > real1 + 1 || RowsMovingWith(ARow2) > real2 + 1))
    return;
  if (!MoveKeepsBlocks([=](int ACol, int ARealRow) { return Point(ACol, SwappedIndex(ARealRow, real1, real2)); }))
    return;
  EndEditBeforeRowsMove(std::min(ARow1, ARow2));
  if (FUndoRedo != nullptr) FUndoRedo->RowsSwapped(real1, real2);
  StoreSwapRows(ARow1, ARow2);
  const int h1 = RowHeights(ARow1);
  SetRowHeights(ARow1, RowHeights(ARow2));
  SetRowHeights(ARow2, h1);
  SwapCellControls(false, ARow1, ARow2);
  // The modified and disabled flags (kept by real row) go with their records, as in a move.
  std::vector<int> swapped(static_cast<size_t>(AllRowCount()));
  for (int r = 0; r < AllRowCount(); ++r) swapped[static_cast<size_t>(r)] = SwappedIndex(r, real1, real2);
  PutRowFlags(TakeRowFlags(), swapped);
  KeepNodesInStep();
  Invalidate();
}

void TRivErodovOzar::SortSwapRows(int ARow1, int ARow2) {
  // A row outside the grid has nothing to swap: its row would take the row's cells away.
  if (ARow1 < 0 || ARow2 < 0 || ARow1 >= RowCount() || ARow2 >= RowCount()) return;
  // A row of a block over several rows (or, when only the sort column moves, a cell of any
  // block in it) would leave its block cut, as SwapRows refuses. The sorts ask this of their
  // whole range before they start, so a refusal here only meets a direct call.
  if (ARow1 != ARow2 && FMergeCount > 0 && FHasCellProps) {
    const bool singleColumn = FSortSettings->SingleColumn && FSortSettings->Column >= 0;
    for (const int row : {ARow1, ARow2}) {
      const int real = ToReal(GridIndex::DisplayRow(row)).Value;
      for (int c = singleColumn ? FSortSettings->Column : 0, last = singleColumn ? c : AllColCount() - 1; c <= last; ++c) {
        const TCellProperties* p = RealCellProps(c, real);
        if (p != nullptr && (p->CellSpanY() > 0 || (singleColumn && p->CellSpanX() > 0))) return;
      }
    }
  }
  // An edit open in either row ends in its own record first (the sorts end it before they
  // start; this meets a direct call).
  if (ARow1 != ARow2) EndEditBeforeRowsMove(std::min(ARow1, ARow2));
  ++FSwapCount;
  // The row that was current before a sort is followed to where it goes.
  if (SortRow == ARow1)
    SortRow = ARow2;
  else if (SortRow == ARow2)
    SortRow = ARow1;
  // The cross-reference is kept by real row, so that hiding and showing rows leave it in step.
  const int x1 = ToReal(GridIndex::DisplayRow(ARow1)).Value;
  const int x2 = ToReal(GridIndex::DisplayRow(ARow2)).Value;
  if (x1 < FSortRowXRef->Count() && x2 < FSortRowXRef->Count() && ARow1 >= 0 && ARow2 >= 0) {
    const int x = FSortRowXRef->Items(x1);
    FSortRowXRef->PutItem(x1, FSortRowXRef->Items(x2));
    FSortRowXRef->PutItem(x2, x);
  }
  // A node row swapped away from the rows its contraction hid leaves them under no node: they
  // are shown again, as SwapRows shows them. A sort does that once it ends: its swaps carry a
  // node row away and back while it runs, and rows shown in between would move under it.
  const bool nodes = FSortingRows == 0 && FNumNodes > 0 && (IsNode(ARow1) || IsNode(ARow2));
  if (FSortSettings->SingleColumn && FSortSettings->Column >= 0) {
    // Only the sort column's cells move; the rest of each row stays.
    SwapRawCells(TGridCoord{FSortSettings->Column, ARow1}, TGridCoord{FSortSettings->Column, ARow2});
    if (nodes) KeepNodesInStep();
    return;
  }
  if (FUndoRedo != nullptr)
    FUndoRedo->RowsSwapped(ToReal(GridIndex::DisplayRow(ARow1)).Value, ToReal(GridIndex::DisplayRow(ARow2)).Value);
  StoreSwapRows(ARow1, ARow2);
  // Embedded controls go with their records, as with SwapRows.
  if (FControlList->Count() > 0) SwapCellControls(false, ARow1, ARow2);
  if (MouseActions()->DisjunctRowSelect() && Navigation()->MoveRowOnSort) {
    // The disjunct selection goes with its rows; a selection that persists through hiding is
    // kept by real row. A row beyond the list is not selected.
    const bool persistent = MouseActions()->RowSelectPersistent;
    const int i1 = persistent ? ToReal(GridIndex::DisplayRow(ARow1)).Value : ARow1;
    const int i2 = persistent ? ToReal(GridIndex::DisplayRow(ARow2)).Value : ARow2;
    const int s1 = i1 < FRowSelect->Count() ? FRowSelect->Items(i1) : 0;
    const int s2 = i2 < FRowSelect->Count() ? FRowSelect->Items(i2) : 0;
    if (s1 != s2 && i1 >= 0 && i2 >= 0) {
      while (FRowSelect->Count() <= std::max(i1, i2)) FRowSelect->Add(0);
      FRowSelect->PutItem(i1, s2);
      FRowSelect->PutItem(i2, s1);
    }
  }
  if (RowHeights(ARow1) != RowHeights(ARow2)) {
    const int h1 = RowHeights(ARow1);
    SetRowHeights(ARow1, RowHeights(ARow2));
    SetRowHeights(ARow2, h1);
  }
  // The modified and disabled flags (kept by real row) go with their rows, as in a move,
  // whether the modified rows are shown or not. A row past a list's end is unmarked and enabled
  // (0): the list grows so that a marked row's flag can go there.
  for (TIntList* flags : {FModifiedRows.get(), FEnabledRows.get()}) {
    if (std::min(x1, x2) >= flags->Count()) continue;
    while (flags->Count() <= std::max(x1, x2)) flags->Add(0);
    const int m = flags->Items(x1);
    flags->PutItem(x1, flags->Items(x2));
    flags->PutItem(x2, m);
  }
  if (nodes) KeepNodesInStep();
}

void TRivErodovOzar::SwapCells(const TGridCoord& FromCell, const TGridCoord& ToCell) {
  if (FromCell == ToCell) return;
  // A cell outside the grid holds nothing to exchange: the other cell's text would be lost.
  const auto inside = [this](const TGridCoord& At) { return At.X >= 0 && At.Y >= 0 && At.X < AllColCount() && At.Y < RowCount(); };
  if (!inside(FromCell) || !inside(ToCell)) return;
  // A node is its row's outline, not a value of its cell: carried off the first cell of its
  // row it would leave the rows it spans (hidden ones too, when contracted) under no node.
  const auto holdsNode = [this](const TGridCoord& At) { return At.X == 0 && FNumNodes > 0 && IsNode(At.Y); };
  if (holdsNode(FromCell) || holdsNode(ToCell)) return;
  // A footer row's cells are totals and their labels: a value swapped in would be written over
  // by the next footer calculation (and left out of every save), a total swapped out would
  // stand among the records. Two footer cells stay apart too: a label in a calculated cell
  // would go the same way.
  if (IsFooterRow(FromCell.Y) || IsFooterRow(ToCell.Y)) return;
  // A header cell's caption does not trade places with a record's value.
  if (CrossesHeaderRows(FromCell.Y, ToCell.Y)) return;
  const TPoint from = Point(FromCell.X, ToReal(GridIndex::DisplayRow(FromCell.Y)).Value);
  const TPoint to = Point(ToCell.X, ToReal(GridIndex::DisplayRow(ToCell.Y)).Value);
  if (!MoveKeepsBlocks([=](int ACol, int ARealRow) {
        const TPoint at = Point(ACol, ARealRow);
        return at == from ? to : at == to ? from : at;
      }))
    return;
  SwapRawCells(FromCell, ToCell);
  // A node graphic brought into column 0 (left in another column by a column's move) is a node
  // again, as a column's move or a paste makes it: counted, or the count would miss it.
  if (FromCell.X == 0 || ToCell.X == 0) KeepNodesInStep(true);
}

void TRivErodovOzar::SwapRawCells(const TGridCoord& FromCell, const TGridCoord& ToCell) {
  // The undo steps of the two cells go with their texts, as a row's or a column's do.
  if (FUndoRedo != nullptr)
    FUndoRedo->CellsSwapped(FromCell.X, ToReal(GridIndex::DisplayRow(FromCell.Y)).Value, ToCell.X,
                            ToReal(GridIndex::DisplayRow(ToCell.Y)).Value);
  const TCellText t = GetRawCell(FromCell.X, FromCell.Y);
  TObject* o = GetRawCellObject(FromCell.X, FromCell.Y);
  SetRawCell(FromCell.X, FromCell.Y, GetRawCell(ToCell.X, ToCell.Y));
  SetRawCellObject(FromCell.X, FromCell.Y, GetRawCellObject(ToCell.X, ToCell.Y));
  SetRawCell(ToCell.X, ToCell.Y, t);
  SetRawCellObject(ToCell.X, ToCell.Y, o);
  Invalidate();
}
