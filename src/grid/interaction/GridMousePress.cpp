// Presses on cells that choose something themselves: an item of a radio group, a rating's
// stars; and the rows (columns) a press and its release add to, or take from, the disjunct
// row (column) selection.
#include <cmath>

#include "classlib/WinApi.h"
#include "grid/dropdowns/RivDropDownDraw.h"
#include "grid/model/RivErodovOzar.h"

// The group is the block's base's: in a hidden base column, or in the hidden row the block's
// first shown cell stands in for.
void TRivErodovOzar::ClickRadioGroup(int ACol, int ARow, int X, int Y) {
  const TPoint base = ShownBaseCell(ACol, ARow);
  const int realCol = BaseCell(RealColIndex(base.X), base.Y).X;
  TCellGraphic* graphic = CellGraphicOfType(realCol, base.Y, ctRadio);
  if (graphic == nullptr) return;
  auto* items = dynamic_cast<TStrings*>(graphic->CellBitmap);
  if (items == nullptr || items->Count() == 0) return;
  // The items are measured in the font the cell is painted in.
  TCanvas* canvas = MeasuringCanvas();
  TGridDrawState state;
  GetFontProperties(base.X, realCol, base.Y, state, canvas->Font(), canvas->Brush(), false);
  if (!IsFixed(base.X, base.Y)) FocusCell(base.X, base.Y);
  const int size = ControlLook()->ControlStyle() > RivGrid::csFlat ? 16 : ControlLook()->RadioSize();
  int chosen = -1;
  if (graphic->CellBoolean) {
    int left = 0;
    for (int i = 0; i < items->Count() && chosen < 0; ++i) {
      const int right = left + canvas->TextWidth(items->Strings(i)) + size;
      if (X >= left && X < right) chosen = i;
      left = right;
    }
  } else {
    const int height = std::max(size, canvas->TextHeight("gh"));
    if (Y >= 0 && height > 0 && Y / height < items->Count()) chosen = Y / height;
  }
  if (chosen < 0) return;
  // As Space chooses: the index (unless the group keeps its choice in the text only) and the
  // chosen item's text.
  if (graphic->CellIndex >= -1) graphic->CellIndex = chosen;
  graphic->CellVar = chosen;
  SetCells(realCol, base.Y, items->Strings(chosen));
  RepaintCell(base.X, base.Y);
}

// Half stars of 9 pixels from the cell's left edge.
void TRivErodovOzar::RatingPress(int ACol, int ARow, int X) {
  HideInplaceEdit();
  const TRect r = CellRect(ACol, ARow);
  double rate = std::round((X - r.Left) / 9.0) / 2;
  if (DoRatingChange(RealColIndex(ACol), ARow, rate)) SetCellFloat(RealColIndex(ACol), ARow, rate);
}

// The press on a data row (column) with disjunct selection. True when it ends the press
// handling (a Shift press, after the platform's own press).
bool TRivErodovOzar::DisjunctPress(TMessage& Message, int ACol, int ARow, const TGridRect& OldSel) {
  const TMouseActions& ma = *MouseActions();
  const TShiftState keys = KeysToShiftState(Message.WParam);
  const bool alt = GetKeyState(VK_MENU) < 0;
  const bool shift = !alt && keys.Contains(ssShift);
  const bool ctrl = !alt && !shift && keys.Contains(ssCtrl);
  if (ma.DisjunctRowSelect() && ARow >= FixedRows() && !(ACol == 0 && ma.HotmailRowSelect())) {
    if (shift) {
      TBaseGrid::WndProc(Message);
      // The pressed cell is the anchor; the current cell stays where the selection began.
      TCustomGrid::FocusCell(ACol, ARow, true);
      FForceSel = true;
      MoveColRow(OldSel.Left, OldSel.Top, false, false);
      FForceSel = false;
      return true;
    }
    if (ctrl || ma.DisjunctRowSelectNoCtrl) {
      if (IsRowSelected(ma.RowSelectPersistent ? RealRowIndex(ARow) : ARow)) FDeselectState = true;
    } else {
      FMouseDown = true;
      if (!alt) ClearRowSelect();
    }
  }
  if (ma.DisjunctColSelect() && ACol >= FixedCols()) {
    if (ctrl) {
      if (IsColSelected(ACol)) FDeselectState = true;
    } else {
      FMouseDown = true;
      ClearColSelect();
    }
  }
  return false;
}

// The release: the rows (columns) of the selection join the disjunct selection, and a
// Ctrl+press on a selected one takes it out.
void TRivErodovOzar::DisjunctRelease(int ACol, int ARow) {
  const TMouseActions& ma = *MouseActions();
  // A click on a column's title (to sort, size or move it) picks no row: the current row the
  // user took out of the picks stays out. The corner still selects all.
  int pressCol = -1, pressRow = -1;
  MouseToCell(Clickposx, Clickposy, pressCol, pressRow);
  const bool titlePress = pressRow >= 0 && pressRow < FixedRows() && pressCol >= FixedCols();
  // The node marks stand in real column 0: with it hidden, the first shown column picks rows.
  const bool nodeColumn = ACol >= 0 && RealColIndex(ACol) == 0 && ARow >= 0 && ARow < RowCount() && IsNode(ARow);
  if (ma.DisjunctRowSelect() && !nodeColumn) {
    if (!titlePress && !(ACol == 0 && ma.HotmailRowSelect())) SelectionToRowSelect(false);
    if (FDeselectState && ARow >= FixedRows() && ARow < RowCount() - FixedFooters())
      SetRowSelected(ma.RowSelectPersistent ? RealRowIndex(ARow) : ARow, false);
    FDeselectState = false;
  }
  if (ma.DisjunctColSelect()) {
    SelectionToColSelect(false);
    if (FDeselectState && ACol >= FixedCols() && ACol < ColCount()) SetColSelected(ACol, false);
    FDeselectState = false;
  }
}

// A press in the check box (radio button) of a cell: toggled (switched on), reported, and the
// cell made current. Column 0 of a Hotmail-style grid picks its row; the check box of a fixed
// row with CheckAllCheck sets the whole column. A merged block's box is its base's, also in a
// hidden base column, or in the hidden row the block's first shown cell stands in for; the
// events name the base's real row there.
bool TRivErodovOzar::CheckBoxPress(int ACol, int ARow, int X, int Y, bool Editable) {
  const TMouseActions& ma = *MouseActions();
  const int shownCol = RealColIndex(ACol);
  const int realCol = BaseCell(shownCol, ARow).X;
  const int eventRow = GraphicEventRow(realCol, ARow);
  const bool hotmail = ACol == 0 && ma.HotmailRowSelect();
  const bool dataRow = ARow >= FixedRows();
  const bool allRow = !dataRow && ma.CheckAllCheck && !ma.HotmailRowSelect();
  if (!(Editable || ControlLook()->CheckAlwaysActive() || hotmail) || !(dataRow || allRow)) return false;
  const bool radio = HasRadioButton(realCol, ARow);
  if (!(HasCheckBox(realCol, ARow) || radio) || !IsInCheckBox(shownCol, ARow, X, Y)) return false;
  HideInplaceEdit();
  if (CanFocus()) SetFocus();
  bool state = false;
  if (radio) {
    DoToggleRadioButton(realCol, ARow, false);
    state = true;
    if (OnRadioButtonClick) OnRadioButtonClick(this, realCol, eventRow);
  } else {
    DoToggleCheckBox(realCol, ARow, false);
  }
  if (ShowModified()->Enabled && dataRow) {
    SetRowModified(ARow, true);
    RepaintCell(0, ARow);
  }
  if (hotmail && dataRow) {
    SetSelection(TGridRect{FixedCols(), ARow, ColCount() - 1, ARow});
    // The row check box keeps its state where the selection keeps it (the toggle above wrote
    // it there).
    const bool rowCheck = GetCellType(0, ARow) == ctRowCheckBox;
    const int row = ma.RowSelectPersistent ? RealRowIndex(ARow) : ARow;
    if (!rowCheck) SetRowSelected(row, !IsRowSelected(row));
    if (!IsRowSelected(row)) HideSelection();
  }
  if (!radio) GetCheckBoxState(realCol, WorkingRealRow(realCol, ARow), state);
  if (!Navigation()->AlwaysEdit && dataRow && ACol >= FixedCols()) FocusCell(ACol, ARow);
  if (!radio && OnCheckBoxClick) OnCheckBoxClick(this, realCol, eventRow, state);
  RepaintCell(ACol, ARow);
  if (allRow && !radio) {
    // A row a block covers shows the block's one box, in each of its columns: it is set where
    // the block keeps it. A plain box a covered cell kept from before the merge follows; a data
    // box there keeps its state in the cell's text, which is the block's, and is left alone.
    for (int r = FixedRows(); r < RowCount(); ++r) {
      if (!HasCheckBox(realCol, r)) continue;
      if (const TPoint base = ControlCell(realCol, r); base != Point(realCol, r)) {
        SetCheckBoxState(base.X, WorkingRealRow(base.X, base.Y), state);
        if (GetCellType(realCol, r) != ctCheckBox) continue;
      }
      SetCheckBoxState(realCol, WorkingRealRow(realCol, r), state);
    }
    Invalidate();
  }
  if (OnMouseDown) OnMouseDown(this, mbLeft, KeyboardStateToShiftState(), X, Y);
  HandleClick();
  return true;
}
