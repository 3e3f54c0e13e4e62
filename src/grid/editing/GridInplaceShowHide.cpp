// Opening and closing the inplace editing of the data grid: ShowInplaceEdit, HideInplaceEdit,
// DoneInplaceEdit, the end-of-edit notification (OnEditingDone, then the posted "GridEditDone"
// that fires OnEditCellDone), the simulated click Tab navigation uses, the re-laying of
// controls embedded in cells after scrolling, and the key release that reopens the editor in
// always-edit mode and toggles the disjunct cell selection.
#include <algorithm>

#include "grid/base/HTMLTextOperations.h"
#include "classlib/ScrollBar.h"
#include "classlib/WinApi.h"
#include "grid/editing/GridTransEdit.h"
#include "grid/model/RivErodovOzar.h"

void TRivErodovOzar::ShowInplaceEdit() {
  if (HasControlGraphic(RealColIndex(Col()), Row())) return;
  if (Row() < TopRow()) SetTopRow(Row());
  if (Col() < LeftCol()) SetLeftCol(Col());
  FEditText = Cells(RealColIndex(Col()), Row());
  TBaseGrid::ShowEditor();
}

void TRivErodovOzar::EndEditBeforeRowsMove(int FirstRow) {
  if (FEndingEditForRows) return;
  ForgetCellScrollBar();
  EndEditBeforeLinesMove(false, FirstRow);
}

// Columns moving under an open editor (inserted, removed, hidden, shown, moved, swapped) take
// its cell from under it as rows do: the edit ends in its own cell first.
void TRivErodovOzar::EndEditBeforeColsMove(int FirstCol) {
  if (FEndingEditForRows) return;
  ForgetCellScrollBar();
  EndEditBeforeLinesMove(true, FirstCol);
}

void TRivErodovOzar::EndEditBeforeLinesMove(bool Columns, int First) {
  // An in-cell control's edit ends in its own cell too (its value goes into that cell's HTML).
  if (FCtrlEditing) {
    const int edited = Columns ? ToDisplay(GridIndex::RealCol(FCtrlXY.X)).Value : FCtrlXY.Y;
    if (edited >= First) {
      EndCellControlEdit(nullptr);
      if (CanFocus()) SetFocus();
    }
  }
  // So does the fixed-cell edit; a text refused now is dropped rather than written later into
  // the cell that moves into its place.
  if (EditTrans != nullptr && EditTrans->Visible()) {
    const int edited = Columns ? ToDisplay(GridIndex::RealCol(EditTrans->EditCol())).Value : EditTrans->EditRow();
    if (edited >= First && !EditTrans->StopEdit()) EditTrans->Hide();
  }
  const bool plainShown = InplaceEditor() != nullptr && (InplaceEditor()->Visible() || EditorMode());
  if (!FSpecialEditor && !EditMode && !plainShown) return;
  const int edited = Columns ? (FSpecialEditor ? FSpecialCol : Col()) : (FSpecialEditor ? FSpecialRow : Row());
  if (edited < First) return;
  EndEditKeepingKeyboard();
}

// Rows or columns away from the edited cell change too: the platform grid's editor goes with
// them, and the typed text must be validated on the way, so that a refused one never lands.
void TRivErodovOzar::EndPlainEditBeforeGridLines() {
  if (FEndingEditForRows || FSpecialEditor || !EditorMode() || InplaceEditor() == nullptr) return;
  EndEditKeepingKeyboard();
}

// The editor leaves; the keyboard stays with the grid when it was with the editor.
void TRivErodovOzar::EndEditKeepingKeyboard() {
  TWinControl* focus = FindControl(GetFocus());
  const bool editorHadFocus = focus != nullptr && focus != this && ContainsControl(focus);
  FEndingEditForRows = true;
  HideInplaceEdit();
  // An editor whose cell went out of sight gave the keyboard back to the grid: its edit, written
  // back now, is still counted as going on and would be validated when the current cell is
  // next left, against whatever record stands there then. It is validated here, in its own cell.
  // A refusal put the cell's text from before the edit back, a search's tags and all: read
  // from the cell, those tags are the grid's and no change the user made.
  if (FEditing && !FValidating && FOldRow >= 0 && FOldRow < RowCount() && FOldCol >= 0 && FOldCol < ColCount()) {
    const String stored = Cells(RealColIndex(FOldCol), FOldRow);
    ValidateCell(FOldCellTagged && stored == FOldCellText ? WithoutHighlights(stored) : stored);
  }
  // A refused value opened the editor on its cell again, which is about to move from under
  // it: the edit ends here, the cell keeping what the refusal left in it.
  const bool reopened = FSpecialEditor || EditMode || (InplaceEditor() != nullptr && InplaceEditor()->Visible());
  if (reopened) {
    HideInplaceEdit();
    FEditing = false;
    FLastValidation = true;
  }
  FEndingEditForRows = false;
  if (editorHadFocus && FindControl(GetFocus()) != this && CanFocus()) SetFocus();
}

// A cell that goes under another's block shows the base's text from then on: what was typed
// into it belongs to it, not to the block. The block's own base keeps its editor.
void TRivErodovOzar::EndEditBeforeMerge(int c, int r, int SpanX, int SpanY) {
  if (FEndingEditForRows) return;
  const bool plainShown = InplaceEditor() != nullptr && InplaceEditor()->Visible();
  if (!FSpecialEditor && !EditMode && !plainShown) return;
  const TPoint edited = FSpecialEditor ? TPoint{FSpecialCol, FSpecialRow} : TPoint{Col(), Row()};
  const TPoint base = BaseCell(RealColIndex(edited.X), edited.Y);
  if (base.X == c && base.Y == r) return;
  bool meets = false;
  for (int i = c; i < c + SpanX && !meets; ++i)
    for (int j = r; j < r + SpanY && !meets; ++j) meets = BaseCell(i, j) == base;
  if (!meets) return;
  EndEditKeepingKeyboard();
}

// A plain editor still on screen counts as open, also after the focus came back to the grid
// (which ends the edit mode): its text must reach the cell before the cell is left.
void TRivErodovOzar::HideInplaceEdit() {
  if (FSpecialEditor && EditControl == edCustom) {
    // A linked editor writes back through its link; the end of its edit is announced as for
    // every special editor.
    const TPoint cell = EditLinkCell();
    CloseEditLinkEditor(cell.X, cell.Y);
    if (FEditActive) DoEditingDone(RealColIndex(cell.X), cell.Y);
    TBaseGrid::HideEditor();
    FSpecialEditor = false;
    FEditActive = false;
    EditMode = false;
    SelectCell(Col(), Row());
    return;
  }
  if (FSpecialEditor) {
    if (FBlockKill) return;
    CloseSpecialEditor(FSpecialCol, FSpecialRow);
    EditMode = false;
    SelectCell(Col(), Row());
    return;
  }
  const bool shown = InplaceEditor() != nullptr && InplaceEditor()->Visible();
  // An editor out of sight (its cell scrolled away or under the footer) is still open.
  if (!EditMode && !shown && !EditorMode()) return;
  TBaseGrid::HideEditor();
  FSpecialEditor = false;
  FEditActive = false;
  EditMode = false;
  SelectCell(Col(), Row());
}

void TRivErodovOzar::DoneInplaceEdit(Word Key, TShiftState Shift) {
  FBlockFocus = true;
  struct Unblock {
    TRivErodovOzar* Grid;
    bool AlwaysEdit;
    ~Unblock() {
      Grid->Navigation()->AlwaysEdit = AlwaysEdit;
      Grid->FBlockFocus = false;
    }
  } unblock{this, Navigation()->AlwaysEdit};
  FEditing = false;
  HideInplaceEdit();
  if (Navigation()->AppendOnArrowDown && Key == VK_DOWN && IsLastDataRow()) AutoAppendRow();
  if (Key == VK_TAB || (Key >= VK_LEFT && Key <= VK_DOWN)) {
    Word key = Key;
    KeyDown(key, Shift);
  }
  Navigation()->AlwaysEdit = false;
  if (CanFocus()) SetFocus();
  if (Key == VK_RETURN) AdvanceOnEnterStep(Col(), Row(), false);
}

void TRivErodovOzar::NotifyEditDone(int ACol, int ARow) {
  if (OnEditingDone) OnEditingDone(this);
  EditMode = false;
  PostMessage(Handle(), GridEditDoneMessage(), static_cast<WPARAM>(ACol), static_cast<LPARAM>(ARow));
}

void TRivErodovOzar::HandleEditDone(TMessage& Message) {
  if (OnEditCellDone) OnEditCellDone(this, static_cast<int>(Message.WParam), static_cast<int>(Message.LParam));
  if (MouseActions()->EditOnDblClickOnly()) {
    HideInplaceEdit();
    EditMode = false;
    SetOptions(Options() - goEditing);
  }
  Message.Result = 0;
}

// The user's mouse events never see the simulated click.
void TRivErodovOzar::SimulateCellClick(int ACol, int ARow) {
  const TRect r = CellRect(ACol, ARow);
  FForceSel = true;
  TMouseEvent down = OnMouseDown;
  TMouseEvent up = OnMouseUp;
  OnMouseDown = nullptr;
  OnMouseUp = nullptr;
  struct Restore {
    TRivErodovOzar* Grid;
    TMouseEvent Down;
    TMouseEvent Up;
    ~Restore() {
      Grid->OnMouseDown = Down;
      Grid->OnMouseUp = Up;
      Grid->FForceSel = false;
    }
  } restore{this, down, up};
  MouseDown(mbLeft, TShiftState(), r.Left + 2, r.Top + 2);
  MouseUp(mbLeft, TShiftState(), r.Left + 2, r.Top + 2);
}

void TRivErodovOzar::DoEllipsClick(const String& S, String& Result) {
  Result = S;
  if (OnEllipsClick) {
    String value = S;
    OnEllipsClick(this, RealColIndex(Col()), Row(), value);
    Result = value;
  }
}

// ---- Controls embedded in cells ----

void TRivErodovOzar::CellControlsUpdate(bool RebuildList) {
  if (!HandleAllocated()) return;
  if (RebuildList) RebuildCellControlList();
  // The in-cell scroll bar follows its cell's size and place; it leaves with its cell.
  if (FScrollBar != nullptr && FScrollBar->Visible() && FScrollCol >= 0 && FScrollRow >= 0) {
    const int col = DisplColFromReal(FScrollCol);
    const bool inView = col >= LeftCol() && col < LeftCol() + VisibleColCount() && FScrollRow >= TopRow() &&
                        FScrollRow < TopRow() + VisibleRowCount();
    if (inView) {
      const TRect r = CellRect(col, FScrollRow);
      const int line = GridLineWidth();
      const int w = FScrollBar->Width();
      const TRect bar = ShownClientRect(
          Rect(r.Right - w - line, r.Top + line, r.Right - line, r.Top + line + std::max(0, r.Height() - 2 * line)));
      FScrollBar->SetBounds(bar.Left, bar.Top, bar.Width(), bar.Height());
    } else {
      FScrollBar->SetHeight(0);
    }
  }
  if (FNumCellControls == 0) return;
  const int lastCol = LeftCol() + VisibleColCount();
  const int lastRow = TopRow() + VisibleRowCount();
  auto inView = [&](int col, int row) { return col >= LeftCol() && col <= lastCol && row >= TopRow() && row <= lastRow; };
  for (int i = 0; i < FControlList->Count(); ++i) {
    TControlItem* item = FControlList->ControlAt(i);
    TControl* control = item->Control();
    const bool hiddenRow = IsHiddenRow(item->Y());
    if (hiddenRow || IsHiddenColumn(item->X())) control->Hide();
    const int col = DisplColFromReal(item->X());
    const int row = DisplRowIndex(item->Y());
    if (row < FixedRows() || col < FixedCols()) continue;
    if (!inView(col, row) || hiddenRow) {
      control->Hide();
      continue;
    }
    const TRect r = MirroredEditorRect(CellRect(col, row));
    control->SetBounds(r.Left - 1, r.Top - 1, r.Width() + 1, r.Height() + 1);
    control->Show();
  }
  // Controls in view lay themselves out and repaint again.
  for (int i = 0; i < FControlList->Count(); ++i) {
    TControlItem* item = FControlList->ControlAt(i);
    const int col = DisplColFromReal(item->X());
    const int row = DisplRowIndex(item->Y());
    if (!inView(col, row) || row < FixedRows() || col < FixedCols()) continue;
    TControl* control = HasCellProperties(item->X(), row) ? GetCellProperties(item->X(), row)->Control() : nullptr;
    if (control == nullptr || !control->Visible()) continue;
    control->Invalidate();
    control->SetWidth(control->Width() + 1);
    control->SetWidth(control->Width() - 1);
  }
}

void TRivErodovOzar::TopLeftChanged() {
  TBaseGrid::TopLeftChanged();
  // Scrolling closes a special editor (writing its value); the plain editor moves with the grid.
  if (EditMode && EditControl != edNormal && FSpecialEditor) HideInplaceEdit();
  // So do a cell control's edit and the fixed-cell edit: they would stand over another cell.
  if (FCtrlEditing) {
    EndCellControlEdit(nullptr);
    if (CanFocus()) SetFocus();
  }
  if (EditTrans != nullptr && EditTrans->Visible() && !EditTrans->StopEdit()) EditTrans->Hide();
  if (FloatingFooterVisible()) Invalidate();
  CellControlsUpdate(false);
  // The in-cell scroll bar would now stand over another cell: it comes back with the mouse.
  if (FScrollBar != nullptr) CellScrollBarOver(-1, -1);
  FOldLeftCol = LeftCol();
  FOldTopRow = TopRow();
  if (IsDesigning()) Invalidate();
  auto* sync = dynamic_cast<TRivErodovOzar*>(SyncGrid()->Grid());
  if (sync != nullptr) {
    if (SyncGrid()->ScrollVertical) sync->SetTopRow(TopRow());
    if (SyncGrid()->ScrollHorizontal) sync->SetLeftCol(LeftCol());
  }
}

// ---- Key release ----

void TRivErodovOzar::KeyUp(Word& Key, TShiftState Shift) {
  const Word key = Key;
  if (key == VK_PRIOR || key == VK_NEXT || key == VK_END || (key >= VK_LEFT && key <= VK_DOWN) || key == VK_INSERT ||
      key == VK_DELETE)
    SearchInc.clear();
  TBaseGrid::KeyUp(Key, Shift);
  if (Navigation()->AlwaysEdit) {
    const bool arrow = key >= VK_LEFT && key <= VK_DOWN;
    const bool tab = key == VK_TAB && Options().Contains(goTabs);
    if ((arrow || tab) && !HasControlGraphic(RealColIndex(Col()), Row())) ShowInplaceEdit();
  }
  if (!MouseActions()->DisjunctCellSelect() || key != VK_SPACE || Options().Contains(goEditing)) return;
  const TPoint base = ShownBaseCell(Col(), Row());
  if (!IsFixed(base.X, base.Y) && !PickDisjunctCell(base, Shift.Contains(ssCtrl))) return;
  AddSelectionToDisjunctCells(base);
  RepaintCell(Col(), Row());
}
