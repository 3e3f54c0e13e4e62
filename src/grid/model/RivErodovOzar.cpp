// The data grid's core: construction and its starting values, the counts and fixed counts
// with their bookkeeping, sizes, the save range, bounds and assignment.
#include "grid/model/RivErodovOzar.h"
#include "grid/model/SyncHandingOn.h"
#include "classlib/Streams.h"

#include <algorithm>
#include <optional>
#include <limits>
#include <unordered_set>

#include "classlib/Colors.h"
#include "classlib/Forms.h"
#include "classlib/ImgList.h"
#include "classlib/GraphicsObjects.h"
#include "classlib/StringList.h"
#include "classlib/Menus.h"
#include "grid/base/BaseGridUndoRedo.h"
#include "grid/base/HTMLEngine.h"
#include "grid/base/PictureContainer.h"
#include "grid/base/rozcheck.h"
#include "grid/editing/GridEditLink.h"
#include "grid/editing/RivInplaceEdit.h"

namespace {
std::unique_ptr<TIntList> NewIntList() { return std::make_unique<TIntList>(0, 0); }

// A covered cell whose base no longer reaches it (the block was cut short while the cell lay
// past the grid's end) comes back as a plain cell.
void PlainIfOutsideItsBlock(TCellProperties* P, const TCellProperties* Base) {
  if (P == nullptr || P->IsBaseCell() || P->CellSpanX() < 0 || P->CellSpanY() < 0) return;
  if (Base != nullptr && Base->IsBaseCell() && Base->CellSpanX() >= P->CellSpanX() && Base->CellSpanY() >= P->CellSpanY())
    return;
  P->SetIsBaseCell(true);
  P->SetCellSpanX(-1);
  P->SetCellSpanY(-1);
}
}  // namespace

TRivErodovOzar::TRivErodovOzar(TComponent* AOwner)
    : TBaseGrid(AOwner),
      HintColor(clInfoBk),
      FModifiedRows(NewIntList()),
      FEnabledRows(NewIntList()),
      FRowSelect(NewIntList()),
      FColSelect(NewIntList()),
      FSelectedRows(NewIntList()),
      FSortRowXRef(NewIntList()),
      FUnSortRowXRef(NewIntList()),
      FMergedColumns(NewIntList()),
      FSelectedCells(std::make_unique<TDisjunctCellList>()),
      FIgnoreColumns(NewIntList()),
      FColumnHeaders(std::make_unique<TStringList>()),
      FRowHeaders(std::make_unique<TStringList>()),
      FLookupItems(std::make_unique<TStringList>()),
      FFilterList(std::make_unique<TStringList>()),
      FSortList(std::make_unique<TStringList>()),
      FFixedFont(std::make_unique<TFont>()),
      FActiveCellFont(std::make_unique<TFont>()),
      FMouseActions(std::make_unique<TMouseActions>(this)),
      FNavigation(std::make_unique<TNavigation>()),
      FBands(std::make_unique<TBands>()),
      FSearchFooter(std::make_unique<TSearchFooter>(this, false)),
      FSyncGrid(std::make_unique<TSyncGrid>(this)),
      FRowCheckGraphic(std::make_unique<TCellGraphic>()) {
  FFilterList->SetSorted(true);
  FFilterList->SetDuplicates(dupIgnore);
  FVAVGradTo = ColorToRGB(clBtnFace);
  FControlLook = std::make_unique<TControlLook>(this);
  FColumnHeaders->OnChange = [this](TObject*) {
    BeforeShowColumnHeaders();
    ShowColumnHeaders();
  };
  FRowHeaders->OnChange = [this](TObject*) { ShowRowHeaders(); };
  FMergedColumns->OnChange = [this](TObject*, int, int) { MergedColumnsChanged(); };
  FFixedFont->SetName("Tahoma");
  FFixedFont->SetStyle(TFontStyles{fsBold});
  FFixedFont->OnChange = [this](TObject*) { Invalidate(); };
  FActiveCellFont->SetStyle(TFontStyles{fsBold});
  if (IsDesigning()) FActiveCellFont->SetName("Tahoma");
  FActiveCellFont->OnChange = [this](TObject*) { Invalidate(); };
  FMouseActions->OnChange = [this](TObject* Sender) { MouseActionsChanged(Sender); };
  FNavigation->OnChange = [this](TObject* Sender) { NavigationChanged(Sender); };
  FBands->OnChange = [this](TObject*) { Invalidate(); };
  FProgressAppearance->OnChange = [this](TObject*) { Invalidate(); };
  FShowModified->OnChange = [this](TObject*) { RepaintCol(0); };

  TBaseGrid::SetWordWrap(true);
  TCustomGrid::SetDefaultRowHeight(22);
  SetRowCount(10);
  TCustomGrid::SetBounds(Left(), Top(), 400, 250);
  FVisibleCol.fill(true);
  FNumHidden = 0;
  FFixedRowsMin = TCustomGrid::FixedRows();
  FFixedColsMin = TCustomGrid::FixedCols();
  FMaxColCount = ColCount();
  EditingCreated();
  if (!IsDesigning()) SetPickerStyles(tsWindowsXP);
  InteractionCreated();
  ToolsCreated();
  PaintCreated();
  FFloatingFooter->SetHeight(DefaultRowHeight());
}

TRivErodovOzar::~TRivErodovOzar() {
  FDestroyingGrid = true;
  // A later window may get this handle; it must not get this grid's theme notices.
  if (FAutoThemeAdapt && HandleAllocated())
    if (TThemeNotifier* notifier = ExistingThemeNotifier()) notifier->UnRegisterWindow(Handle());
  BalloonDone();
  if (FColumnSize->Save) {
    // A store that cannot be written costs the widths, not the program.
    try {
      SaveColSizes();
    } catch (const Exception&) {
    }
  }
  EditingDestroyed();
  InteractionDestroyed();
  ClearTextOnly = false;
  // Hidden rows hold their cells outside the grid; their properties go with the grid too.
  // Contracted nodes are not opened first: the rows they hide are freed here where they lie,
  // the same cells an expansion would have put back, without moving rows on the way out.
  FreeHiddenRowProperties(0, std::numeric_limits<int>::max() - 1);
  FGridItems.Clear();
  // The base grid frees every properties object left in the cell store.
}

// ---- Counts ----

void TRivErodovOzar::SetRowCount(int Value) {
  // Refused before anything here changes, as the platform grid refuses it.
  CheckGridCount(Value);
  const int oldRows = RowCount();
  // A grid of fixed rows only had its selection put aside; rows to come bring it back.
  if (oldRows == FixedRows() && FFixedRowAlways && FSelHidden) UnHideSelection();
  // Only in the last-row style, which makes it a fixed footer row, is the last row the
  // footer's; the previews show data rows, which stay where they are. Going down, the footer
  // row takes its new place while the data rows it passes are still rows, so that they are
  // cut with their cells like any other.
  const bool footerRow = FooterRowShown() && FFixedFooters > 0;
  const int newLast = std::max(Value, 1) - 1;
  // The sort's cross-reference follows the rows, as it follows rows put in and taken out: the
  // footer row's record goes with it, the rows cut lose theirs, and new rows come after every
  // record there was (before the footer row's), so that unsorting puts the rows left back in
  // their order before the sort and the footer row last.
  const bool xrefInStep = FSortRowXRef->Count() > 0 && FSortRowXRef->Count() == AllRowCount();
  if (footerRow && newLast < oldRows - 1) MoveFooterRow(oldRows - 1, newLast);
  if (xrefInStep && newLast + 1 < oldRows) SortXRefRowsRemoved(newLast + 1, oldRows - newLast - 1);
  // Shown rows cut off at the end: a hidden row among or after them is still data and stays,
  // moved up by the cut rows above it, so that it remains one of the grid's rows.
  // A merged block reaching into the cut rows ends at the last row that stays, as a removal
  // of those rows shrinks it, so that it never spans rows the grid no longer has.
  {
    std::optional<TBlockKeeper> blocks;
    std::vector<int> cut;
    if (Value < oldRows) {
      if (FMergeCount > 0 && FHasCellProps) blocks.emplace(this);
      if (blocks || FGridItems.Count() > 0) cut = RealRowsOfRun(std::max(Value, 0), oldRows - std::max(Value, 0));
      // Cut rows come back with their cells when the count grows again: a covered cell of a
      // block whose base stays is a plain cell by then, as the block ends above it.
      for (int r = std::max(Value, 1); blocks && r < oldRows; ++r)
        for (int c = 0; c < AllColCount(); ++c) {
          const TCellProperties* p = Props(c, r);
          if (p == nullptr || p->IsBaseCell() || p->CellSpanY() <= 0 ||
              std::binary_search(cut.begin(), cut.end(), RealRowIndex(r) - p->CellSpanY()))
            continue;
          TCellProperties* covered = GetCellProperties(c, r);
          covered->SetIsBaseCell(true);
          covered->SetCellSpanX(-1);
          covered->SetCellSpanY(-1);
        }
    }
    SetRowCountKeepRows(Value);
    // With no hidden rows the cut rows are the last real ones: their undo steps go with them,
    // or an undo would write into whatever row takes their place when the count grows again.
    if (FUndoRedo != nullptr && FGridItems.Count() == 0 && RowCount() < oldRows) {
      std::vector<int> gone;
      for (int r = RowCount(); r < oldRows; ++r) gone.push_back(r);
      FUndoRedo->RowsRemoved(gone);
    }
    if (!cut.empty()) {
      const size_t kept = static_cast<size_t>(std::max(0, RowCount() - std::max(Value, 0)));
      cut.erase(cut.begin(), cut.begin() + static_cast<std::ptrdiff_t>(std::min(kept, cut.size())));
      if (!cut.empty()) {
        NoteRowsRemoved(cut);
        // The hidden rows after the cut ones move up into their real rows: an undo step kept
        // by a cut row's real row would write into the hidden row that takes it.
        if (FUndoRedo != nullptr && FGridItems.Count() > 0) FUndoRedo->RowsRemoved(cut);
        ShiftHiddenRowsRemoved(cut);
        ShiftRowFlagsCut(cut);
      }
    }
  }
  // A node reaching into the cut rows ends at the last row that stays.
  if (FNumNodes > 0 && RowCount() < oldRows) KeepNodesInStep(true);
  // Cut rows come back with their cells when the count grows again. A block or a node among
  // them that reached below the rows now back ends at the last row; a covered cell whose
  // block was cut short above it is a plain cell.
  if (RowCount() > oldRows && FHasCellProps) {
    bool nodes = false, pastEnd = false;
    const int rows = AllRowCount();
    for (int r = std::max(oldRows, 0); r < RowCount(); ++r) {
      nodes = nodes || IsNode(r);
      const int real = RealRowIndex(r);
      for (int c = 0; FMergeCount > 0 && c < AllColCount(); ++c) {
        TCellProperties* p = RealCellProps(c, real);
        if (p == nullptr) continue;
        if (p->IsBaseCell()) {
          pastEnd = pastEnd || (p->CellSpanY() > 0 && real + p->CellSpanY() >= rows);
        } else if (p->CellSpanX() >= 0 && p->CellSpanY() >= 0 && c - p->CellSpanX() >= 0 && real - p->CellSpanY() >= 0) {
          PlainIfOutsideItsBlock(p, RealCellProps(c - p->CellSpanX(), real - p->CellSpanY()));
        }
      }
    }
    if (pastEnd) {
      TBlockKeeper blocks(this);
      for (TMergedBlock& b : blocks.Blocks) b.Changed = b.Changed || b.Row + b.SpanY >= rows - 1;
    }
    if (nodes) KeepNodesInStep(true);
  }
  // A contracted node of span 0 that reached to the end over nothing takes the new rows in:
  // closed over shown rows only, it stands open.
  if (RowCount() > oldRows && FNumNodes > 0) OpenNodesHidingNone();
  // Going up, the rows come first: those that were cut come back, and the footer row passes
  // them to the new last row.
  if (footerRow && RowCount() - 1 > oldRows - 1) MoveFooterRow(oldRows - 1, RowCount() - 1);
  if (xrefInStep && RowCount() > oldRows)
    SortXRefRowsInserted(footerRow ? oldRows - 1 : oldRows, RowCount() - oldRows, true);
  if (footerRow && RowCount() != oldRows) CalcFooter(-1);
}

void TRivErodovOzar::SetRowCountForLoad(int Value) {
  ++FLoadingRows;
  try {
    SetRowCount(Value);
  } catch (...) {
    --FLoadingRows;
    throw;
  }
  --FLoadingRows;
}

void TRivErodovOzar::SetRowCountKeepRows(int Value) {
  TBaseGrid::SetRowCount(Value);
  if (FFixedRowAlways && FFixedRowsMin < RowCount() && TCustomGrid::FixedRows() != FFixedRowsMin)
    SetFixedRows(FFixedRowsMin);
  FMaxRowCount = std::max(FMaxRowCount, Value);
  FNormalRowCount = RowCount();
  InvalidateFooter();
  UpdateVertScrollProportional();
  UpdateHorzScrollProportional();
  ApplyScrollBarAlways(false);
}

// The footer row's texts and cell objects go to NewLastRow; each row between moves one place
// towards the row the footer left, so that no row's cells are overwritten.
// A block over several rows stands aside meanwhile: one reaching into the footer row no longer
// has its rows one after another and leaves its text in each of its cells (else its covered
// cells would move away from its base); the others come back as they were.
void TRivErodovOzar::MoveFooterRow(int OldLastRow, int NewLastRow) {
  if (OldLastRow < 0 || NewLastRow < 0 || OldLastRow == NewLastRow) return;
  // The undo steps go with their rows, as for any row move: left by row, a step of a row the
  // footer passed would be undone into the footer row, and the footer's own into a data row.
  // Hidden rows between stay where they are.
  if (FUndoRedo != nullptr && FLoadingRows == 0) {
    if (FGridItems.Count() == 0)
      FUndoRedo->RowMoved(OldLastRow, NewLastRow);
    else
      FUndoRedo->RowsRenumbered(RealRowsAfterMove(OldLastRow, NewLastRow));
  }
  const int step = NewLastRow > OldLastRow ? 1 : -1;
  std::vector<TMergedBlock> tall;
  std::vector<int> newRealOf;
  const bool blocks = FMergeCount > 0 && FHasCellProps;
  // A load reads its rows as data rows over the rows there are, the footer's row among them, as
  // it leaves the undo steps by row: the marks, picks and cell controls stay by row then too.
  const bool marks = FLoadingRows == 0 && (FModifiedRows->Count() > 0 || FEnabledRows->Count() > 0 ||
                                           FRowSelect->Count() > 0 || FControlList->Count() > 0);
  // The sort's cross-reference is the records' too (when it is in step with the rows).
  const bool xref = FSortRowXRef->Count() > 0 && FSortRowXRef->Count() == AllRowCount();
  if (blocks || marks || xref) {
    newRealOf.resize(static_cast<size_t>(AllRowCount()));
    for (size_t i = 0; i < newRealOf.size(); ++i) newRealOf[i] = static_cast<int>(i);
    newRealOf[static_cast<size_t>(RealRowIndex(OldLastRow))] = RealRowIndex(NewLastRow);
    for (int r = OldLastRow; r != NewLastRow; r += step)
      newRealOf[static_cast<size_t>(RealRowIndex(r + step))] = RealRowIndex(r);
  }
  if (blocks) tall = LiftTallMergedBlocks();
  // The modified and enabled marks, the picks and the cell controls are the records': the
  // footer's go with it, and those of the rows it passes move the one place they do.
  if (marks) RowSideListsRenumbered(newRealOf);
  if (xref) {
    std::vector<int> moved(newRealOf.size());
    for (size_t i = 0; i < newRealOf.size(); ++i) moved[static_cast<size_t>(newRealOf[i])] = FSortRowXRef->Items(static_cast<int>(i));
    for (size_t i = 0; i < moved.size(); ++i) FSortRowXRef->PutItem(static_cast<int>(i), moved[i]);
  }
  TStringGridRow footer = StoreTakeRow(OldLastRow);
  for (int r = OldLastRow; r != NewLastRow; r += step) StorePutRow(r, StoreTakeRow(r + step));
  StorePutRow(NewLastRow, std::move(footer));
  if (!tall.empty()) SetDownMergedBlocks(tall, newRealOf);
}

void TRivErodovOzar::SetColCount(int Value) {
  CheckGridCount(Value);
  // Fewer columns take the last real columns out, as RemoveCols does: what is kept by real
  // column (sub-groups, the group headers' values, the recorded order, the filter conditions)
  // follows, and a merged block reaching into them shrinks so that it never spans columns the
  // grid no longer has. Their cells stay beyond the count and come back with a larger one (a
  // covered cell among them is a plain cell by then), so the grouped column keeps its place:
  // UnGroup puts it back after the last column while they are out, and after them once they
  // are back.
  // A hidden column among those cut goes with them, shown: its flag past the columns would
  // name no column, and its cells, like the others', come back with a larger count.
  if (FNumHidden > 0 && std::max(Value, 1) < ColCount())
    UnHideColumns(ToReal(GridIndex::DisplayCol(std::max(Value, 1))).Value, AllColCount() - 1);
  const int oldAll = AllColCount();
  const int newAll = std::max(Value, 1) + FNumHidden;
  const int cutCount = oldAll - newAll;
  const int cutFrom = newAll;
  if (cutCount > 0) {
    SubUnGroupColumnsGoing(cutFrom, cutCount);
    KeepGroupValuesOfColumnsGoing(cutFrom, cutCount);
  }
  std::optional<TBlockKeeper> blocks;
  if (cutCount > 0 && FMergeCount > 0 && FHasCellProps) {
    blocks.emplace(this);
    for (int real = 0, rows = AllRowCount(); real < rows; ++real)
      for (int c = std::max(cutFrom, 1); c < AllColCount(); ++c) {
        TCellProperties* p = RealCellProps(c, real);
        if (p == nullptr || p->IsBaseCell() || p->CellSpanX() <= 0 || c - p->CellSpanX() >= cutFrom) continue;
        p->SetIsBaseCell(true);
        p->SetCellSpanX(-1);
        p->SetCellSpanY(-1);
      }
  }
  TBaseGrid::SetColCount(Value);
  if (blocks) {
    NoteColsRemoved(cutFrom, cutCount);
    blocks.reset();
  }
  if (cutCount > 0) {
    OrderColsRemoved(cutFrom, cutCount);
    FollowFilterColumns([=](int ACol) { return ACol >= cutFrom ? -1 : ACol; });
  }
  // Columns the count adds join the recorded order where they stand, as columns put in do: an
  // order that left them out would fall out of step with the moves past them, and what is kept
  // of it would no longer name every column.
  if (cutCount < 0) OrderColsInserted(oldAll, -cutCount);
  // Cut columns come back with their cells, as cut rows do: a block among them that reached
  // past the columns now back ends at the last column, a covered cell whose block was cut
  // short is a plain cell.
  if (cutCount < 0 && FMergeCount > 0 && FHasCellProps) {
    bool pastEnd = false;
    const int cols = AllColCount();
    for (int real = 0, rows = AllRowCount(); real < rows; ++real)
      for (int c = std::max(cols + cutCount, 0); c < cols; ++c) {
        TCellProperties* p = RealCellProps(c, real);
        if (p == nullptr) continue;
        if (p->IsBaseCell()) {
          pastEnd = pastEnd || (p->CellSpanX() > 0 && c + p->CellSpanX() >= cols);
        } else if (p->CellSpanX() >= 0 && p->CellSpanY() >= 0 && c - p->CellSpanX() >= 0 && real - p->CellSpanY() >= 0) {
          PlainIfOutsideItsBlock(p, RealCellProps(c - p->CellSpanX(), real - p->CellSpanY()));
        }
      }
    if (pastEnd) {
      TBlockKeeper keeper(this);
      for (TMergedBlock& b : keeper.Blocks) b.Changed = b.Changed || b.Col + b.SpanX >= cols - 1;
    }
  }
  RestoreFixedColsAlways();
  FMaxColCount = std::max(FMaxColCount, Value);
  InvalidateFooter();
  // A horizontal scroll bar that comes or goes changes what IntegralHeight keeps.
  SetBounds(Left(), Top(), Width(), Height());
  UpdateHorzScrollProportional();
  UpdateVertScrollProportional();
  ApplyScrollBarAlways(false);
}

void TRivErodovOzar::RestoreFixedColsAlways() {
  if (FFixedColAlways && FFixedColsMin < ColCount() && TCustomGrid::FixedCols() != FFixedColsMin)
    SetFixedCols(FFixedColsMin);
}

int TRivErodovOzar::FixedRows() const {
  int n = TCustomGrid::FixedRows();
  return n == 0 && FFixedRowAlways ? 1 : n;
}

int TRivErodovOzar::FixedCols() const {
  int n = TCustomGrid::FixedCols();
  return n == 0 && FFixedColAlways ? 1 : n;
}

// The platform grid starts over at the first scrolling cell and opens an open editor there
// again, while the edit's own record is still the one it was opened on: the edit ends in its
// own cell first, validated, or its text would be lost and the other cell's written there later.
void TRivErodovOzar::SetFixedRows(int Value) {
  if (!FEndingEditForRows) EndEditBeforeLinesMove(false, 0);
  EndPlainEditBeforeGridLines();
  if (FFixedRowAlways && Value >= RowCount())
    TCustomGrid::SetFixedRows(RowCount() - 1);
  else
    TCustomGrid::SetFixedRows(Value);
  if (!IsStreaming()) FFixedRowsMin = Value;
}

void TRivErodovOzar::SetFixedCols(int Value) {
  if (!FEndingEditForRows) EndEditBeforeLinesMove(true, 0);
  EndPlainEditBeforeGridLines();
  if (FFixedColAlways && Value >= ColCount())
    TCustomGrid::SetFixedCols(ColCount() - 1);
  else
    TCustomGrid::SetFixedCols(Value);
  if (!IsStreaming()) FFixedColsMin = Value;
}

void TRivErodovOzar::SetFixedFooters(int Value) {
  const bool fewer = Value < FFixedFooters;
  FFixedFooters = Value;
  // The footer rows are the grid's last rows, which a contracted node reaching them leaves
  // shown: rows it hid there come back as footer rows (a row a filter or the hand hid is none
  // of them). A node left hiding none of its data rows stands open.
  if (!fewer && Value > 0 && FNumNodes > 0 && FGridItems.Count() > 0) {
    std::vector<int> back;
    for (int real = AllRowCount() - 1, footers = 0; real >= 0 && footers < Value; --real) {
      const TGridItem* item = HiddenItemOf(real);
      if (item != nullptr && item->Level() != kHiddenByNodeLevel) continue;
      ++footers;
      if (item != nullptr) back.push_back(real);
    }
    if (!back.empty()) {
      HideEditor();
      for (const int real : back) UnHideRowsByNode(real, real);
      OpenNodesHidingNone();
      RecalcFooters();
    }
  }
  // A footer row stays shown under a contracted node that reaches it; a data row again, it is
  // a row of the node's that shows, and a node left hiding none of its rows stands open.
  if (fewer) OpenNodesHidingNone();
  Invalidate();
}

void TRivErodovOzar::SetFixedRightCols(int Value) {
  FFixedRightCols = Value;
  Invalidate();
}

// ---- Sizes ----

void TRivErodovOzar::SetDefaultRowHeight(int Value) {
  TCustomGrid::SetDefaultRowHeight(Value);
  if (IsDesigning()) FFixedRowHeight = Value;
  // The floating footer is one row high.
  if (FFloatingFooter != nullptr) FFloatingFooter->SetHeight(Value);
  if (FloatingFooterVisible() && FFooterPanel != nullptr) FFooterPanel->SetHeight(Value);
}

void TRivErodovOzar::SetFixedRowHeight(int Value) {
  FFixedRowHeight = Value;
  if (IsStreaming()) return;
  if (Value == DefaultRowHeight()) {
    SetDefaultRowHeight(Value);
  } else {
    for (int r = 0; r < TCustomGrid::FixedRows(); ++r) SetRowHeights(r, Value);
  }
}

void TRivErodovOzar::SetFixedColWidth(int Value) {
  if (IsStreaming() || Value == DefaultColWidth()) return;
  for (int c = 0; c < TCustomGrid::FixedCols(); ++c) SetColWidths(c, Value);
}

void TRivErodovOzar::SetDefaultAlignment(TAlignment Value) {
  if (Value == FDefaultAlignment) return;
  FDefaultAlignment = Value;
  Invalidate();
}

void TRivErodovOzar::SetWordWrap(bool Value) {
  TBaseGrid::SetWordWrap(Value);
  FGridWordWrap = Value;
  // An editor open over a cell wraps as the grid does from now on, not only the next one.
  if (TRivInplaceEdit* edit = NormalEdit()) edit->SetWordWrap(Value);
  if (FUpdateCount == 0) Invalidate();
}

void TRivErodovOzar::SetFixedFont(TFont* Value) {
  if (Value != nullptr) FFixedFont->Assign(*Value);
  Invalidate();
}

// ---- Position ----

namespace {
struct TColMoveTag;
using TColHandingOn = TSyncHandingOn<TColMoveTag>;
}  // namespace

void TRivErodovOzar::SetCol(int Value) {
  TCustomGrid::SetCol(Value);
  auto* sync = dynamic_cast<TRivErodovOzar*>(FSyncGrid->Grid());
  if (sync != nullptr && FSyncGrid->SelectionColumn && !TColHandingOn::Busy(this)) {
    TColHandingOn handing(this);
    sync->SetCol(Value);
  }
}

void TRivErodovOzar::SetTopRow(int Value) {
  if (Value < FixedRows() || Value > RowCount() - 1) return;
  TCustomGrid::SetTopRow(Value);
}

void TRivErodovOzar::SetRowEx(int ARow) {
  if (Col() >= ColCount() || Col() < FixedCols()) TCustomGrid::SetCol(FixedCols());
  SetRow(ARow);
}

// ---- Version ----

int TRivErodovOzar::GetVersionNr() const { return (5 << 24) | (7 << 16) | (0 << 8) | 1; }

String TRivErodovOzar::Version() const {
  const int nr = GetVersionNr();
  return IntToStr((nr >> 24) & 0xFF) + "." + IntToStr((nr >> 16) & 0xFF) + "." + IntToStr((nr >> 8) & 0xFF) + "." +
         IntToStr(nr & 0xFF);
}

String TRivErodovOzar::VersionString() const { return Version() + " Jan, 2011"; }

// ---- The save range ----

int TRivErodovOzar::SaveStartCol() const { return SaveFixedCells ? 0 : FixedCols(); }
int TRivErodovOzar::SaveStartRow() const { return SaveFixedCells ? 0 : FixedRows(); }
int TRivErodovOzar::SaveEndCol() const {
  return SaveFixedCells ? ColCount() - 1 : ColCount() - VisibleFixedRightCols() - 1;
}
int TRivErodovOzar::SaveEndRow() const { return SaveFixedCells ? RowCount() - 1 : RowCount() - FFixedFooters - 1; }
int TRivErodovOzar::SaveColCount() const {
  return SaveFixedCells ? ColCount() : ColCount() - FixedCols() - VisibleFixedRightCols();
}
int TRivErodovOzar::SaveRowCount() const {
  return SaveFixedCells ? RowCount() : RowCount() - FixedRows() - FFixedFooters;
}

TGridRect TRivErodovOzar::UsedCells() {
  TGridRect r{ColCount(), RowCount(), -1, -1};
  for (int row = 0; row < RowCount(); ++row) {
    for (int col = 0; col < ColCount(); ++col) {
      if (Cells(ToReal(GridIndex::DisplayCol(col)).Value, row).empty()) continue;
      r.Left = std::min(r.Left, col);
      r.Top = std::min(r.Top, row);
      r.Right = std::max(r.Right, col);
      r.Bottom = std::max(r.Bottom, row);
    }
  }
  if (r.Right < 0) return TGridRect{0, 0, 0, 0};
  return r;
}

// ---- Bounds, repaint ----

void TRivErodovOzar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (FIntegralHeight && FUpdateCount == 0 && DefaultRowHeight() > 0) {
    int fitCols = FixedCols() + VisibleColCount();
    int s = fitCols < ColCount() ? ScrollBarSize : 0;
    int b = BorderStyle == bsSingle ? 2 : 0;
    AHeight = AHeight + b - ((AHeight - s - b) % DefaultRowHeight());
  }
  TBaseGrid::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (Parent() != nullptr && Parent()->HandleAllocated()) DrawLookBorder();
}

void TRivErodovOzar::Invalidate() {
  if (FEditChangeFlag) {
    FEditChangeFlag = false;
    return;
  }
  if (FUpdateCount > 0) return;
  TBaseGrid::Invalidate();
  if (!IsStreaming() && FloatingFooterVisible()) InvalidateFooter();
}

void TRivErodovOzar::Resize() {
  TBaseGrid::Resize();
  if (OnResize) OnResize(this);
  if (BackgroundDisplay == bdGradientHorz || BackgroundDisplay == bdGradientVert) {
    if (BackgroundColorTo != clNone) Invalidate();
  }
  ApplyScrollBarAlways(false);
  CellControlsUpdate(false);
  if (IsDesigning()) Invalidate();
}

void TRivErodovOzar::ApplyScrollBarAlways(bool) {
  SetKeptScrollBars(FScrollBarAlways == saHorz || FScrollBarAlways == saBoth,
                    FScrollBarAlways == saVert || FScrollBarAlways == saBoth);
}

void TRivErodovOzar::SetScrollBarAlways(TScrollBarAlways Value) {
  FScrollBarAlways = Value;
  ApplyScrollBarAlways(false);
}

void TRivErodovOzar::SetActiveCellShow(bool Value) {
  FActiveCellShow = Value;
  Invalidate();
}

void TRivErodovOzar::SetActiveCellColor(TColor Value) {
  FActiveCellColor = Value;
  Invalidate();
}

void TRivErodovOzar::SetActiveCellColorTo(TColor Value) {
  FActiveCellColorTo = Value;
  Invalidate();
}

void TRivErodovOzar::SetXYOffset(TPoint Value) {
  FXYOffset = Value;
  Invalidate();
}

// The HTML engine draws highlighted text in these colours.
void TRivErodovOzar::SetHighlightColor(TColor Value) {
  if (FHighlightColor == Value) return;
  FHighlightColor = Value;
  SetHTMLHighlightColors(FHighlightColor, FHighlightTextColor);
  Invalidate();
}

void TRivErodovOzar::SetHighlightTextColor(TColor Value) {
  if (FHighlightTextColor == Value) return;
  FHighlightTextColor = Value;
  SetHTMLHighlightColors(FHighlightColor, FHighlightTextColor);
  Invalidate();
}

void TRivErodovOzar::SetShowDesignHelper(bool Value) {
  if (FShowDesignHelper == Value) return;
  FShowDesignHelper = Value;
  Invalidate();
}

void TRivErodovOzar::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove) {
    if (AComponent == FGridImages) FGridImages = nullptr;
    if (AComponent == FContainer) FContainer = nullptr;
    if (AComponent == FEditLink) {
      FEditLink = nullptr;
      // Its editor goes with it: the edit ends, and the cell keeps its text.
      if (FSpecialEditor && EditControl == edCustom) {
        FSpecialEditor = false;
        FEditActive = false;
        EditMode = false;
        FGridControlWndProc = nullptr;
      }
    }
    if (AComponent == FCellChecker) FCellChecker = nullptr;
    if (AComponent == FFixedDropDownMenu) FFixedDropDownMenu = nullptr;
    if (FSyncGrid != nullptr && AComponent == FSyncGrid->Grid() && !FComponentState.Contains(csDestroying))
      FSyncGrid->SetGrid(nullptr);
  }
  TBaseGrid::Notification(AComponent, Operation);
}

void TRivErodovOzar::SetCellChecker(TRivErodovOzarCheck* Value) {
  FCellChecker = Value;
  if (Value != nullptr) FreeNotification(Value);
}

void TRivErodovOzar::SetFixedDropDownMenu(TPopupMenu* Value) {
  FFixedDropDownMenu = Value;
  if (Value != nullptr) FreeNotification(Value);
}

// ---- Life cycle ----

void TRivErodovOzar::Loaded() {
  TBaseGrid::Loaded();
  FOldCursor = Cursor();
  ShowColumnHeaders();
  ShowRowHeaders();
  if (FGridDropTarget != nullptr) {
    FGridDropTarget->AcceptText = FDragDropSettings->OleAcceptText;
    FGridDropTarget->AcceptFiles = FDragDropSettings->OleAcceptFiles;
    FGridDropTarget->AcceptURLs = FDragDropSettings->OleAcceptURLs;
  }
  // The VAV look's colours were skipped while loading.
  if (FLook == glVAV) ApplyLookPreset(glVAV);
  // Streamed in, AutoSize sized nothing yet.
  if (FAutoSize) AutoSizeColumns(false, 4);
  FFixedRowsMin = TCustomGrid::FixedRows();
  FFixedColsMin = TCustomGrid::FixedCols();
  MinRowHeight = DefaultRowHeight();
  MinColWidth = 10;
  FMaxRowCount = RowCount();
  FLoaded = true;
  if (FColumnSize->Save) LoadColSizes();
  FSearchFooter->SetAutoThemeAdapt(FAutoThemeAdapt);
  UpdateSearchFooter();
  TGridOptions options = Options();
  if (options.Contains(goAlwaysShowEditor)) {
    options -= goAlwaysShowEditor;
    SetOptions(options);
    FNavigation->AlwaysEdit = true;
  }
  ApplyScrollBarAlways(false);
  if (FAutoThemeAdapt && !IsDesigning()) {
    FollowOfficeTheme();
    GetThemeNotifier(this)->RegisterWindow(Handle());
  }
  InitOrigColSizes();
  // The streamed order of the columns is the one ResetColumnOrder brings back.
  SetColumnOrder();
  if (FBalloon->Enable()) BalloonInit();
}

TControl* TRivErodovOzar::FindParentForm(TControl* AControl) {
  for (TControl* c = AControl; c != nullptr; c = c->Parent())
    if (dynamic_cast<TCustomForm*>(c) != nullptr) return c;
  return nullptr;
}

void TRivErodovOzar::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TRivErodovOzar*>(Source);
  if (src == nullptr) return;
  Font()->Assign(*src->Font());
  SetActiveCellColor(src->ActiveCellColor());
  SetActiveCellColorTo(src->ActiveCellColorTo());
  FActiveCellFont->Assign(*src->FActiveCellFont);
  SetActiveCellShow(src->ActiveCellShow());
  SetActiveRowShow(src->ActiveRowShow());
  SetAlign(src->Align());
  FFilterDropDown->Assign(src->FFilterDropDown.get());
  AnchorHint = src->AnchorHint;
  AutoNumAlign = src->AutoNumAlign;
  FAutoSize = src->FAutoSize;
  FAutoThemeAdapt = src->FAutoThemeAdapt;
  AutoFilterUpdate = src->AutoFilterUpdate;
  FMouseActions->Assign(src->FMouseActions.get());
  FNavigation->Assign(src->FNavigation.get());
  FGrouping->Assign(src->FGrouping.get());
  FSearchFooter->Assign(src->FSearchFooter.get());
  FPrintSettings->Assign(src->FPrintSettings.get());
  FFilter->Assign(src->FFilter.get());
  FHTMLSettings->Assign(src->FHTMLSettings.get());
  FBands->Assign(src->FBands.get());
  FCellNode->Assign(src->FCellNode.get());
  FSortSettings->Assign(src->FSortSettings.get());
  if (FDragScrollOptions != nullptr) FDragScrollOptions->Assign(src->FDragScrollOptions);
  FDragDropSettings->Assign(src->FDragDropSettings.get());
  FProgressAppearance->Assign(src->FProgressAppearance.get());
  FColumnSize->Assign(src->FColumnSize.get());
  FSyncGrid->Assign(src->FSyncGrid.get());
  // FixedColAlways is not copied.
  FFixedRowAlways = src->FFixedRowAlways;
  SetColCount(src->ColCount());
  SetRowCount(src->RowCount());
  SetFixedRows(src->FixedRows());
  SetFixedCols(src->FixedCols());
  SetDefaultColWidth(src->DefaultColWidth());
  SetDefaultRowHeight(src->DefaultRowHeight());
  SetFixedRowHeight(src->FixedRowHeight());
  SetFixedColWidth(src->FixedColWidth());
  InvalidEntryTitle = src->InvalidEntryTitle;
  InvalidEntryIcon = src->InvalidEntryIcon;
  InvalidEntryText = src->InvalidEntryText;
  SetOptions(src->Options());
  for (int c = 0; c < ColCount(); ++c) SetColWidths(c, src->ColWidths(c));
  FColumnHeaders->Assign(src->FColumnHeaders.get());
  for (int r = 0; r < RowCount(); ++r) SetRowHeights(r, src->RowHeights(r));
  SetScrollProportional(src->ScrollProportional());
  ScrollSynch = src->ScrollSynch;
  ScrollHints = src->ScrollHints;
  SetScrollBarAlways(src->FScrollBarAlways);
  SetScrollBars(src->ScrollBars());
  ScrollColor = src->ScrollColor;
  ScrollType = src->ScrollType;
  ScrollWidth = src->ScrollWidth;
  AssignCells(src);
}

// Copies the source's visible cells (texts, cell properties, graphics) and the sizes of its
// columns and rows; the counts grow to the source's.
void TRivErodovOzar::AssignCells(TPersistent* Source) {
  auto* src = dynamic_cast<TRivErodovOzar*>(Source);
  if (src == nullptr || src == this) return;
  if (ColCount() < src->ColCount()) SetColCount(src->ColCount());
  if (RowCount() < src->RowCount()) SetRowCount(src->RowCount());
  for (int c = 0; c < src->ColCount(); ++c) SetColWidths(c, src->ColWidths(c));
  for (int r = 0; r < src->RowCount(); ++r) SetRowHeights(r, src->RowHeights(r));
  if (src->ColCount() == 0 || src->RowCount() == 0) return;
  TMemoryStream cells;
  const bool fixed = src->SaveFixedCells;
  src->SaveRectToBinStream(Rect(0, 0, src->ColCount() - 1, src->RowCount() - 1), &cells);
  src->SaveFixedCells = fixed;
  cells.SetPosition(0);
  LoadAtPointFromBinStream(TPoint{0, 0}, &cells);
}

