// The grid's keyboard layer before and after the platform grid's own key handling: scrolling
// only, Home and End by Navigation.HomeEndKey, Space and Enter on check boxes, radio cells
// and buttons, stepping over fixed cells, appending, inserting and deleting rows, Ctrl+A, the
// disjunct row selection keys, the clipboard shortcuts, and the skipping of disabled rows after
// a move.
#include <algorithm>
#include <optional>

#include "classlib/Forms.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/base/RivObjControls.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/base/ZudAzud.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/tools/SearchPanel.h"

namespace {

bool IsVerticalKey(Word Key) { return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN; }

}  // namespace

void TRivErodovOzar::HandleKeyDownMessage(TMessage& Message) {
  Word key = static_cast<Word>(Message.WParam);
  const TShiftState shift = KeyboardStateToShiftState();
  const bool ctrl = shift.Contains(ssCtrl);
  const bool alt = shift.Contains(ssAlt);
  const bool shifted = shift.Contains(ssShift);
  FMoveSelection = Selection();
  FEnterShownEditor = false;
  const int leftAtEntry = LeftCol();
  const int rowAtEntry = Row();
  const int colAtEntry = Col();
  const int realCol = RealColIndex(Col());
  auto keyDownEvent = [&] {
    if (OnKeyDown) OnKeyDown(this, key, shift);
  };
  auto selectionChanged = [&] {
    const TGridRect now = Selection();
    if (!(now == FMoveSelection)) DoSelectionChanged(now.Left, now.Top, now.Right, now.Bottom);
  };
  const bool keepLeft = IsVerticalKey(key) && Options().Contains(goRowSelect) && LeftCol() != FixedCols() &&
                        Navigation()->KeepHorizScroll;
  if (Navigation()->MoveScrollOnly &&
      (IsVerticalKey(key) || key == VK_HOME || key == VK_END)) {
    const int top = TopRow();
    const int visible = VisibleRowCount();
    switch (key) {
      case VK_PRIOR: SetTopRow(visible + FixedRows() < top ? top - visible : FixedRows()); break;
      case VK_NEXT: if (top + visible < RowCount()) SetTopRow(top + visible); break;
      case VK_END: SetTopRow(RowCount() - visible); break;
      case VK_HOME: SetTopRow(FixedRows()); break;
      case VK_UP: if (top > FixedRows()) SetTopRow(top - 1); break;
      case VK_DOWN: if (top + visible < RowCount()) SetTopRow(top + 1); break;
      default: break;
    }
    Message.Result = 1;
    return;
  }
  const bool enterOrF2 = key == VK_RETURN || key == VK_F2;
  if (MouseActions()->EditOnDblClickOnly() && enterOrF2) {
    const bool was = MouseActions()->RangeSelectAndEdit;
    MouseActions()->RangeSelectAndEdit = true;
    if (IsEditable(realCol, Row())) {
      SetOptions(Options() + goEditing);
      ShowInplaceEdit();
      FEnterShownEditor = key == VK_RETURN && EditMode;
    }
    MouseActions()->RangeSelectAndEdit = was;
  }
  if (MouseActions()->RangeSelectAndEdit && !Options().Contains(goEditing) && enterOrF2) {
    if (!IsEditable(realCol, Row())) {
      keyDownEvent();
      Message.Result = 1;
      return;
    }
    SetOptions(Options() + goEditing);
    ShowInplaceEdit();
    FEnterShownEditor = key == VK_RETURN && EditMode;
  }
  if (ctrl && key == 'F' && SearchFooterShown() && FSearchPanel->Edit()->CanFocus()) FSearchPanel->Edit()->SetFocus();
  if (enterOrF2 && Options().Contains(goEditing) && !IsEditable(realCol, Row())) {
    keyDownEvent();
    Message.Result = 1;
    return;
  }
  if (enterOrF2 && CellTextKind(Cells(realCol, Row()), true) == 1 && HasHTMLControls(Cells(realCol, Row()))) {
    // Such a cell is edited through its controls: the first one opens.
    NextCellControl(Col(), Row(), String());
    Message.Result = 1;
    return;
  }
  if (key == VK_RETURN && !IsEditable(realCol, Row())) {
    // Enter on a grid that edits nothing: the form's key preview has it, or it stops here.
    TCustomForm* form = GetParentForm();
    if (form != nullptr && form->KeyPreview) {
      TBaseGrid::WndProc(Message);
      return;
    }
    keyDownEvent();
    Message.Result = 1;
    return;
  }
  if ((key == VK_RETURN || key == VK_SPACE) && HasControlGraphic(realCol, Row())) ClickableGraphicStep(key);
  if ((key == VK_HOME || key == VK_END) && !ctrl && HomeEndStep(key, shift, keepLeft, leftAtEntry)) {
    keyDownEvent();
    Message.Result = 0;
    selectionChanged();
    return;
  }
  // Right and Left on a merged node row open and close the node.
  if ((key == VK_RIGHT || key == VK_LEFT) && IsNode(Row()) && IsMergedCell(realCol, Row())) {
    if (key == VK_RIGHT)
      ExpandNode(RealRowIndex(Row()));
    else
      ContractNode(RealRowIndex(Row()));
  }
  const bool nodeRow = IsNode(Row());
  if (ctrl && (key == VK_LEFT || key == VK_RIGHT) && Navigation()->LeftRightRowSelect && Options().Contains(goRowSelect) &&
      !nodeRow) {
    if (key == VK_LEFT && LeftCol() > FixedCols()) SetLeftCol(LeftCol() - 1);
    if (key == VK_RIGHT && LeftCol() + VisibleColCount() < ColCount()) SetLeftCol(LeftCol() + 1);
  } else if (!ctrl && (key == VK_LEFT || key == VK_RIGHT) && !Navigation()->LeftRightRowSelect &&
             Options().Contains(goRowSelect)) {
    if (key == VK_LEFT && LeftCol() > FixedCols()) SetLeftCol(LeftCol() - 1);
    if (key == VK_RIGHT && LeftCol() + VisibleColCount() < ColCount()) SetLeftCol(LeftCol() + 1);
    keyDownEvent();
    Message.Result = 0;
    return;
  }
  if (key == VK_TAB && Options().Contains(goTabs)) {
    TabToNextCell(shifted);
    selectionChanged();
    return;
  }
  // The selection rectangle is drawn around the selection a key left.
  auto repaintSelectionRectangle = [this] {
    if (!SelectionRectangle || Selection() == FMoveSelection) return;
    const TGridRect now = Selection();
    RepaintRect(TRect{now.Left, now.Top, now.Right, now.Bottom});
    FMoveSelection = now;
  };
  if (Navigation()->SkipFixedCells && SkipFixedCellsStep(key)) {
    keyDownEvent();
    Message.Result = 0;
    selectionChanged();
    repaintSelectionRectangle();
    return;
  }
  if (Navigation()->AppendOnArrowDown && key == VK_DOWN && IsLastDataRow()) AutoAppendRow();
  repaintSelectionRectangle();
  // With the search footer shown and the view at its end, the last row stays clear of the
  // footer: keys that would scroll it back under the footer run without repainting, and the
  // view keeps its top row after a key that is no move.
  const bool searchShown = SearchFooterShown();
  const int lastRow = RowCount() - 1;
  const bool onLastRow = Row() == lastRow;
  const bool lastRowMove = key == VK_NEXT || key == VK_END || key == VK_LEFT || key == VK_RIGHT || key == VK_DOWN;
  bool footerLock = false;
  bool keepTop = false;
  if (searchShown && TopRow() >= RowCount() - VisibleRowCount()) {
    if (key == VK_DOWN && onLastRow) {
      ScrollClearOfSearchFooter();
      keyDownEvent();
      Message.Result = 1;
      return;
    }
    if (onLastRow && ((key == VK_RIGHT && Col() == ColCount() - VisibleFixedRightCols() - 1) ||
                      (key == VK_LEFT && Col() == FixedCols()))) {
      keyDownEvent();
      Message.Result = 1;
      return;
    }
    keepTop = key != VK_SHIFT && key != VK_MENU && !(key >= VK_PRIOR && key <= VK_DOWN);
    footerLock = keepTop || (onLastRow && lastRowMove);
  }
  const int topAtEntry = TopRow();
  {
    // The key runs the caller's handlers, which may raise: the locks end with it all the same.
    std::optional<TUpdateBlock> footerBlock;
    if (footerLock) footerBlock.emplace(this);
    if (keepLeft) {
      TUpdateBlock block(this);
      TBaseGrid::WndProc(Message);
      SetLeftCol(leftAtEntry);
    } else {
      TBaseGrid::WndProc(Message);
    }
    if (keepTop) SetTopRow(topAtEntry);
  }
  if (searchShown && lastRowMove && Row() == RowCount() - 1) {
    const TRect cell = CellRect(Col(), Row());
    if (cell.Bottom > ClientHeight() - FSearchPanel->Height() + 2) ScrollClearOfSearchFooter();
  }
  const Word keyAtEntry = key;
  key = static_cast<Word>(Message.WParam);
  const bool noModifiers = !ctrl && !shifted && !alt;
  // Clipboard shortcuts: each fires its event first and acts only when it stays allowed; a key
  // taken here goes no further (Shift+Delete cuts instead of deleting the row).
  if (Navigation()->AllowClipboardShortCuts && !alt) {
    const bool cut = (ctrl && key == 'X') || (shifted && !ctrl && key == VK_DELETE);
    const bool paste = (ctrl && key == 'V') || (shifted && !ctrl && key == VK_INSERT);
    const bool copy = ctrl && (key == 'C' || key == VK_INSERT);
    if (cut || paste || copy) {
      bool allow = true;
      const TClipboardEvent& event = cut ? OnClipboardCut : paste ? OnClipboardPaste : OnClipboardCopy;
      if (event) event(this, allow);
      if (allow && cut) CutSelectionToClipboard();
      else if (allow && paste) PasteSelectionFromClipboard();
      else if (allow) CopySelectionToClipboard();
      return;
    }
  }
  if (key == VK_INSERT && noModifiers && Navigation()->AllowInsertRow) {
    InsertRowStep();
  } else if (ctrl && key == 'A' && Options().Contains(goRowSelect) && Options().Contains(goRangeSelect)) {
    SelectAllStep();
  } else if (key == VK_DELETE && !alt && Navigation()->AllowDeleteRow) {
    if (!DeleteRowStep()) return;
  } else {
    // The disjunct selections follow the moves: a plain move starts them afresh, Shift takes the
    // selected range, and Space toggles the current row or column.
    const int r = MouseActions()->DisjunctRowSelect() && MouseActions()->RowSelectPersistent ? RealRowIndex(Row()) : Row();
    const bool move = key >= VK_PRIOR && key <= VK_DOWN;
    if (move && MouseActions()->DisjunctRowSelect()) {
      if (!shifted && !ctrl) ClearRowSelect();
      if (shifted)
        SelectionToRowSelect(true);
      else
        SetRowSelected(r, true);
    }
    if (move && MouseActions()->DisjunctColSelect()) {
      if (!shifted && !ctrl) ClearColSelect();
      if (shifted)
        SelectionToColSelect(true);
      else
        SetColSelected(Col(), true);
    }
    if (key == VK_SPACE && MouseActions()->DisjunctRowSelect()) SetRowSelected(r, !IsRowSelected(r));
    if (key == VK_SPACE && MouseActions()->DisjunctColSelect()) SetColSelected(Col(), !IsColSelected(Col()));
  }
  // A key OnKeyDown turned into Tab leaves the last column before the right fixed columns for
  // the first Tab column of the next row (of the first data row after the last). The last one
  // shown: when the last data column is hidden, the one before it is the last a Tab reaches.
  if (key == VK_TAB && keyAtEntry != VK_TAB && Options().Contains(goTabs) && FixedRightCols() > 0 &&
      colAtEntry == ColCount() - VisibleFixedRightCols() - 1) {
    int row = Row();
    if (rowAtEntry == RowCount() - FixedFooters() - 1)
      row = FixedRows();
    else if (rowAtEntry + 1 < RowCount())
      row = rowAtEntry + 1;
    FocusCell(FirstTabColumn(), row);
  }
  selectionChanged();
}

bool TRivErodovOzar::SearchFooterShown() const { return FSearchPanel != nullptr && FSearchFooter->Visible(); }

// Space toggles a check box, moves a radio group on, switches a radio button on; Enter or
// Space presses a cell button.
void TRivErodovOzar::ClickableGraphicStep(Word Key) {
  const int c = RealColIndex(Col());
  const int r = Row();
  bool editable = Options().Contains(goEditing) || MouseActions()->RangeSelectAndEdit;
  CheckCellEditable(c, r, editable);
  // A merged block's check box, radio group, radio button and button are its base cell's. A
  // block whose base row is hidden works them in the cell standing in for the base; the events
  // name the base's real row there.
  const TPoint base = BaseCell(c, r);
  const TCellType type = BaseCellType(c, r);
  const int eventRow = GraphicEventRow(base.X, base.Y);
  if (Key == VK_SPACE && (editable || ControlLook()->CheckAlwaysActive()) && HasCheckBox(c, r)) {
    DoToggleCheckBox(base.X, base.Y, false);
    if (ShowModified()->Enabled) {
      SetRowModified(r, true);
      RepaintCell(0, r);
    }
    bool state = false;
    GetCheckBoxState(base.X, WorkingRealRow(base.X, base.Y), state);
    if (OnCheckBoxClick) OnCheckBoxClick(this, base.X, eventRow, state);
  } else if (Key == VK_SPACE && (editable || ControlLook()->RadioAlwaysActive()) && type == ctRadio) {
    CycleRadioGroup(base.X, base.Y, false);
    int idx = -1;
    GetRadioIdx(base.X, base.Y, idx);
    if (OnRadioClick) OnRadioClick(this, base.X, eventRow, idx);
  } else if (Key == VK_SPACE && (editable || ControlLook()->RadioAlwaysActive()) && type == ctRadioButton) {
    SetRadioButtonColumnIndex(base.X, base.Y);
    if (OnRadioButtonClick) OnRadioButtonClick(this, base.X, eventRow);
  } else if (editable && (type == ctButton || type == ctBitButton)) {
    if (OnButtonClick) OnButtonClick(this, base.X, eventRow);
  }
  RepaintCell(Col(), Row());
}

// Home and End by Navigation.HomeEndKey; false when the platform grid takes the key.
bool TRivErodovOzar::HomeEndStep(Word Key, TShiftState Shift, bool KeepLeft, int LeftAtEntry) {
  const bool home = Key == VK_HOME;
  const bool single = FFixedRowAlways && RowCount() == 1;
  const int rowAtEntry = Row();
  // End goes to the last cell a user can make current: never into the right fixed columns or
  // the footer rows.
  const int lastCol = std::max(FixedCols(), ColCount() - VisibleFixedRightCols() - 1);
  const int lastRow = std::max(FixedRows(), RowCount() - FixedFooters() - 1);
  switch (Navigation()->HomeEndKey) {
    case heFirstLastCell:
      if (home) FocusCell(FixedCols(), FixedRows());
      else FocusCell(lastCol, lastRow);
      MoveToBaseCell();
      if (home) {
        SetTopRow(FixedRows());
        SetLeftCol(FixedCols());
      } else {
        SetTopRow(std::max(FixedRows(), RowCount() - VisibleRowCount()));
        SetLeftCol(std::max(FixedCols(), ColCount() - VisibleColCount()));
      }
      return true;
    case heFirstLastRow: {
      if (single) return false;
      int target = FixedRows();
      if (!home) {
        target = FooterRowShown() && RowCount() > 2 ? RowCount() - 2 : RowCount() - FixedFooters() - 1;
        if (FixedFooters() > 0 || FooterRowShown()) SetTopRow(RowCount() - VisibleRowCount());
      }
      SetRow(target);
      MoveToBaseCell();
      if (Shift.Contains(ssShift)) {
        // The selection's anchor stays on the row at entry and the current cell goes to the row
        // the key reached: ordered top to bottom, Shift+Home would leave the current cell on the
        // row it started from. The band ends before the right fixed columns, where no current
        // cell may go (the selection would be refused whole).
        const int reached = Row();
        SetSelection(TGridRect{0, rowAtEntry, lastCol, reached});
        if (MouseActions()->DisjunctRowSelect()) SelectionToRowSelect(true);
      } else if (MouseActions()->DisjunctRowSelect()) {
        ClearRowSelect();
        SelectionToRowSelect(true);
      }
      if (KeepLeft) SetLeftCol(LeftAtEntry);
      return true;
    }
    case heFirstLastColumn:
    default:
      if (Options().Contains(goRowSelect)) return false;
      if (single) return false;
      if (home) {
        const int first = FirstTabColumn();
        SetCol(first);
        MoveToBaseCell();
        SetLeftCol(first);
      } else {
        SetCol(lastCol);
        MoveToBaseCell();
        SetLeftCol(ColCount() - VisibleColCount());
      }
      return true;
  }
}

// Arrows step over cells the grid reports fixed inside the data area. The cell reached may lie
// in a merged block: the block's cell that shows its value becomes current, as after any move.
bool TRivErodovOzar::SkipFixedCellsStep(Word Key) {
  const bool rtl = UseRightToLeftAlignment();
  const int c = Col();
  const int r = Row();
  if ((Key == VK_LEFT && !rtl) || (Key == VK_RIGHT && rtl)) {
    if (c <= FixedCols() || !IsFixed(c - 1, r)) return false;
    int n = c - 1;
    while (n >= FixedCols() && IsFixed(n, r)) --n;
    if (n < FixedCols()) return false;
    SetCol(n);
    MoveToBaseCell();
    return true;
  }
  if ((Key == VK_RIGHT && !rtl) || (Key == VK_LEFT && rtl)) {
    const int last = ColCount() - VisibleFixedRightCols() - 1;
    if (c >= last || !IsFixed(c + 1, r)) return false;
    int n = c + 1;
    while (n <= last && IsFixed(n, r)) ++n;
    if (n > last) return false;
    SetCol(n);
    MoveToBaseCell();
    return true;
  }
  if (Key == VK_UP) {
    if (r <= FixedRows() || !IsFixed(c, r - 1)) return false;
    int n = r - 1;
    while (n >= FixedRows() && IsFixed(c, n)) --n;
    if (n < FixedRows()) return false;
    SetRow(n);
    MoveToBaseCell();
    return true;
  }
  if (Key == VK_DOWN) {
    const int last = RowCount() - FixedFooters() - 1;
    if (r + 1 >= RowCount() || r >= last || !IsFixed(c, r + 1)) return false;
    int n = r + 1;
    while (n <= last && IsFixed(c, n)) ++n;
    if (n > last) return false;
    SetRow(n);
    MoveToBaseCell();
    return true;
  }
  return false;
}

void TRivErodovOzar::InsertRowStep() {
  bool allow = true;
  DoCanInsertRow(Row(), allow);
  if (!allow) return;
  // InsertOneRow takes the display row (and finds its node there); the event gets the real
  // one, so rows hidden above the current row leave the new row where the cursor is.
  int inserted = RealRowIndex(Row());
  if (FFixedRowAlways && RowCount() - FixedRows() - FixedFooters() <= 0) {
    // Only the header row is left, and it is current: the first data row goes below it, in
    // either position, so that the titles stay in the fixed row.
    inserted = FixedRows();
    InsertOneRow(FixedRows());
    SetRow(FixedRows());
  } else {
    // The row count the insert raises may bring back a fixed row a filter had let go, which
    // sends the cursor to the top: the new row's place is taken before the insert.
    const int current = Row();
    if (Navigation()->InsertPosition == pInsertBefore) {
      InsertOneRow(current);
      if (Row() != current) SetRow(current);
    } else {
      // The row after the current cell: a merged block there is one cell, so the new row goes
      // below the block's last shown row, not into the block (which would make a covered row
      // of the block current).
      const int after = ShownFullCell(Col(), current).Bottom + 1;
      inserted = after < RowCount() ? RealRowIndex(after) : AllRowCount();
      InsertOneRow(after);
      if (after < RowCount()) SetRow(after);
    }
  }
  if (OnAutoInsertRow) OnAutoInsertRow(this, inserted);
  FGridModified = true;
  RecalcFooters();
}

// False when OnCanDeleteRow refused (the key handling ends there).
bool TRivErodovOzar::DeleteRowStep() {
  if (RowCount() - FixedRows() - FixedFooters() <= 0) return true;
  bool allow = true;
  if (OnCanDeleteRow) OnCanDeleteRow(this, Row(), allow);
  if (!allow) return false;
  RemoveOneRow(Row());
  if (FooterRowShown() && Row() == RowCount() - 1 && Row() > FixedRows()) SetRow(Row() - 1);
  StoreOldCell(Col(), Row());
  FGridModified = true;
  RecalcFooters();
  return true;
}

void TRivErodovOzar::SelectAllStep() {
  TGridRect rect{FirstTabColumn(), FixedRows(), ColCount() - VisibleFixedRightCols() - 1,
                 RowCount() - FixedFooters() - 1};
  if (rect.Right < rect.Left || rect.Bottom < rect.Top) return;
  // A persistent row selection is kept by real row: each shown data row is picked by its own
  // index, and rows hidden (by hand, a filter or a node) stay as they were.
  if (MouseActions()->DisjunctRowSelect()) {
    const bool persistent = MouseActions()->RowSelectPersistent;
    for (int r = FixedRows(); r <= rect.Bottom; ++r) SetRowSelected(persistent ? RealRowIndex(r) : r, true);
  }
  BeforeKeySelection(rect);
  SetSelection(rect);
  // The last data cell becomes current with the whole range still selected.
  FocusCell(rect.Right, rect.Bottom);
  SetSelection(rect);
  // A covered cell is never current. The selection runs from the first data cell to the current
  // one and row selection takes whole rows, so the current cell stays in the last row: the last
  // cell there that shows its own text (a block's base in that row, or a plain cell left of the
  // block). A block based higher up would otherwise leave the rows below its base unselected.
  const auto shownAt = [this](int ACol, int ARow) {
    TPoint at = ShownProps(ACol, ARow) != nullptr ? ShownBaseCell(ACol, ARow) : TPoint{ACol, ARow};
    // A block based in a fixed cell is reached through its first data cell.
    return TPoint{std::max(at.X, FixedCols()), std::max(at.Y, FixedRows())};
  };
  if (shownAt(Col(), Row()) != TPoint{Col(), Row()}) {
    bool inLastRow = false;
    TPoint current{};
    for (int c = rect.Right; c >= rect.Left && !inLastRow; --c) {
      current = shownAt(c, rect.Bottom);
      inLastRow = current.Y == rect.Bottom;
    }
    if (inLastRow) {
      TCustomGrid::FocusCell(current.X, current.Y, false);
    } else {
      // Every cell of the last row belongs to a block based above it: a current cell there
      // would cut the rows below the block's base out of the selection. The first data cell is
      // current instead, the selection anchored in the last one.
      current = shownAt(rect.Left, rect.Top);
      SetSelection(TGridRect{rect.Right, rect.Bottom, current.X, current.Y});
    }
  }
  // As a click on the cell would, Ctrl+A takes a coupled grid along.
  FollowInSyncGrid();
}

// A coupled grid takes this grid's current column and row, as after a key move or a click.
void TRivErodovOzar::FollowInSyncGrid() {
  if (SyncGrid()->Grid() == nullptr) return;
  if (SyncGrid()->SelectionColumn) SyncGrid()->Grid()->SetCol(Col());
  if (SyncGrid()->SelectionRow) SyncGrid()->Grid()->SetRow(Row());
}

// After the platform moved: Up and Down go on past disabled rows; a coupled grid follows.
void TRivErodovOzar::HandleKeyDown(Word& Key, TShiftState Shift) {
  const int rowBefore = Row();
  TBaseGrid::KeyDown(Key, Shift);
  if (UseEnabledRows && Navigation()->SkipDisabledRows && Row() == rowBefore) {
    // A merged block is one cell, reached at the row that shows its value: a row it covers
    // below that one is no place to stop, whether or not that row is enabled (the block's own
    // row decides).
    const auto canStop = [this](int r) { return IsRowEnabled(r) && ShownBaseCell(Col(), r).Y == r; };
    if (Key == VK_UP) {
      for (int r = Row() - 1; r >= FixedRows(); --r)
        if (canStop(r)) {
          SetRow(r);
          break;
        }
    } else if (Key == VK_DOWN) {
      for (int r = Row() + 1; r < RowCount(); ++r)
        if (canStop(r)) {
          SetRow(r);
          break;
        }
    }
  }
  FollowInSyncGrid();
}

void TRivErodovOzar::HandleDialogChar(TMessage& Message) {
  Message.Result = 0;
  if (FSearchPanel == nullptr || !FSearchFooter->Visible()) return;
  const Word key = static_cast<Word>(Message.WParam);
  auto usable = [key](TRivGridButton* Button) {
    return Button->Visible() && Button->Enabled() && IsAccel(key, Button->Caption());
  };
  if (usable(FSearchPanel->ForwardButton())) {
    SearchForwardClick(FSearchPanel);
  } else if (usable(FSearchPanel->BackwardButton())) {
    SearchBackwardClick(FSearchPanel);
  } else if (usable(FSearchPanel->HiliteButton())) {
    // The highlight button stays down while it highlights, as a click leaves it.
    TRivGridButton* button = FSearchPanel->HiliteButton();
    button->SetDown(!button->Down());
    SearchHighlightClick(FSearchPanel);
  } else {
    return;
  }
  Message.Result = 1;
}

void TRivErodovOzar::HandleGetDlgCode(TMessage& Message) {
  TBaseGrid::WndProc(Message);
  if (Navigation()->AutoGotoWhenSorted || !Options().Contains(goEditing)) Message.Result |= DLGC_WANTCHARS;
}
