// The fixed-cell editor: EditFixedCell lays the edit over a fixed cell; leaving the edit ends
// it through the validation, and a refused value keeps the edit open and focused.
#include "grid/editing/GridTransEdit.h"

#include "grid/base/HTMLTextOperations.h"
#include "grid/model/RivErodovOzar.h"

TGridTransEdit::TGridTransEdit(TComponent* AOwner) : TCustomEdit(AOwner), FGrid(dynamic_cast<TRivErodovOzar*>(AOwner)) {
  SetVisible(false);
  TabStop = false;
}

bool TGridTransEdit::StopEdit() {
  if (FGrid == nullptr) {
    Hide();
    return true;
  }
  if (FRefusing) return true;  // the refusal's own move of the current cell scrolled
  String value = Text();
  bool valid = true;
  if (FGrid->OnCellValidate) FGrid->OnCellValidate(FGrid, FCol, FRow, value, valid);
  if (!valid) {
    // The refused cell becomes the current one as far as the grid holds it: the column of a
    // title row cell, the row of a title column cell. The move may scroll the other way, which
    // leaves the edited fixed cell in place; the scroll's own end of this edit is not a second
    // refusal.
    FRefusing = true;
    const int col = FGrid->ToDisplay(GridIndex::RealCol(FCol)).Value;
    if (col >= FGrid->FixedCols() && col < FGrid->ColCount() - FGrid->FixedRightCols()) FGrid->SetCol(col);
    if (FRow >= FGrid->FixedRows() && FRow < FGrid->RowCount()) FGrid->SetRow(FRow);
    FRefusing = false;
    if (!Focused() && CanFocus()) SetFocus();
    return false;
  }
  if (FGrid->OnEditingDone) FGrid->OnEditingDone(FGrid);
  if (value == FShownText)
    FGrid->SetCellsTagged(FCol, FRow, FStartText, FStartTagged);
  else
    FGrid->SetCells(FCol, FRow, value);
  Hide();
  return true;
}

void TGridTransEdit::DoExit() { HandleExit(); }

void TGridTransEdit::HandleExit() {
  TCustomEdit::DoExit();
  if (Visible()) StopEdit();
}

void TGridTransEdit::KeyPress(char& Key) { HandleKeyPress(Key); }

// Enter is swallowed: the edit ends only when the focus leaves it.
void TGridTransEdit::HandleKeyPress(char& Key) {
  if (Key == '\r') {
    Key = 0;
    return;
  }
  TCustomEdit::KeyPress(Key);
}

void TRivErodovOzar::EditFixedCell(int ACol, int ARow) {
  if (IsDesigning()) return;
  // Made on first use: a grid whose fixed cells are never edited carries no extra control.
  if (EditTrans == nullptr) {
    EditTrans = New<TGridTransEdit>(this);
    EditTrans->SetParent(this);
  }
  if (EditTrans->Visible() && !EditTrans->StopEdit()) return;
  bool canEdit = true;
  if (OnCanEditCell) OnCanEditCell(this, ARow, ACol, canEdit);
  if (!canEdit) return;
  // Where the cell shows: mirrored on a right-to-left grid.
  const TRect r = ShownClientRect(CellRect(ACol, ARow));
  EditTrans->SetBounds(r.Left + 1, r.Top + 1, r.Width() - 2, r.Height() - 2);
  const int realCol = ToReal(GridIndex::DisplayCol(ACol)).Value;
  EditTrans->FStartText = Cells(realCol, ARow);
  EditTrans->FStartTagged = TextTagged(realCol, ARow);
  // The highlight a search wrote is no part of the title: the edit shows the text without it.
  EditTrans->FShownText = EditTrans->FStartTagged ? WithoutHighlights(EditTrans->FStartText) : EditTrans->FStartText;
  EditTrans->SetText(EditTrans->FShownText);
  EditTrans->FCol = realCol;
  EditTrans->FRow = ARow;
  EditTrans->Show();
  if (EditTrans->CanFocus()) EditTrans->SetFocus();
}

// Which fixed cells edit on which press: the title rows by FixedRowsEdit, the title columns by
// FixedColsEdit; with sizing on, a press near a border sizes instead.
bool TRivErodovOzar::FixedCellEditPress(TGridFixedCellEdit Mode, int X, int Y) {
  int ACol = -1;
  int ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  if (ACol < 0 || ARow < 0) return false;
  const TRect r = CellRect(ACol, ARow);
  const bool inset = X >= r.Left + 4 && X < r.Right - 4 && Y >= r.Top + 4 && Y < r.Bottom - 4;
  const bool clickMode = Mode != fceDblClick;
  const bool onRow = ARow < FixedRows() && MouseActions()->FixedRowsEdit == Mode &&
                     (!clickMode || !Options().Contains(goColSizing) || inset);
  const bool onCol = ACol < FixedCols() && MouseActions()->FixedColsEdit == Mode &&
                     (!clickMode || !Options().Contains(goRowSizing) || inset);
  if (!onRow && !onCol) return false;
  EditFixedCell(ACol, ARow);
  return true;
}
