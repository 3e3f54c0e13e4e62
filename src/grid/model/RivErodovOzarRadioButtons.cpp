// Radio buttons in cells: the radio buttons of one column form a group.
#include "grid/model/RivErodovOzar.h"

namespace {
// Rows hidden by hand, by a filter or under a contracted node are still the column's rows: their
// buttons are in its group, and a button switched on elsewhere switches theirs off, or two would
// be on once the rows show again. Keep is the button just switched on (a block's, kept at its
// hidden base).
template <class THidden>
void HiddenRadioButtonsOff(THidden& Hidden, int ACol, const TCellGraphic* Keep) {
  if (ACol < 0) return;
  for (int i = 0; i < Hidden.Count(); ++i) {
    const auto* props = static_cast<const TCellProperties*>(Hidden.Items(i)->Cells().Object(static_cast<size_t>(ACol)));
    auto* other = dynamic_cast<TCellGraphic*>(TBaseGrid::PropertiesGraphic(props));
    if (other != nullptr && other != Keep && other->CellType == ctRadioButton) other->CellBoolean = false;
  }
}
}  // namespace

void TRivErodovOzar::AddRadioButton(int ACol, int ARow, bool State) {
  CheckShownCellRange(ACol, ARow);
  EndEditOverCells(ACol, ARow);
  CreateCellGraphic(ACol, ARow)->SetRadioButton(State, true, haBeforeText, ControlVAlign());
}

void TRivErodovOzar::RemoveRadioButton(int ACol, int ARow) {
  RemoveHiddenBaseGraphic(ACol, ARow, {ctRadioButton});
  RemoveCellGraphicOfType(ACol, ARow, ctRadioButton);
}

bool TRivErodovOzar::HasRadioButton(int ACol, int ARow) { return BaseCellType(ACol, ARow) == ctRadioButton; }

bool TRivErodovOzar::IsRadioButtonChecked(int ACol, int ARow) {
  if (ACol < 0 || ARow < 0) return false;
  const TPoint base = BaseCell(ACol, ARow);
  TCellGraphic* graphic = CellGraphicOfType(base.X, base.Y, ctRadioButton);
  return graphic != nullptr && graphic->CellBoolean;
}

bool TRivErodovOzar::SetRadioButtonState(int ACol, int ARow, bool State) {
  if (ACol < 0 || ARow < 0) return false;
  const TPoint base = BaseCell(ACol, ARow);
  TCellGraphic* graphic = CellGraphicOfType(base.X, base.Y, ctRadioButton);
  if (graphic == nullptr) return false;
  if (graphic->CellBoolean != State) {
    graphic->CellBoolean = State;
    RepaintCell(ToDisplay(GridIndex::RealCol(ACol)).Value, ARow);
  }
  return true;
}

// A block whose base row is hidden gets its button at the base, as a block in view does.
void TRivErodovOzar::AddRadioButtonColumn(int ACol) {
  EndEditOverCells(ACol, -1);
  for (int r = FixedRows(); r < RowCount(); ++r) {
    if (HiddenBaseRealRow(ACol, r) < 0) {
      AddRadioButton(ACol, r, false);
    } else if (TCellGraphic* base = CreateHiddenBaseGraphic(ACol, r)) {
      base->SetRadioButton(false, true, haBeforeText, ControlVAlign());
    }
  }
}

void TRivErodovOzar::RemoveRadioButtonColumn(int ACol) {
  for (int r = FixedRows(); r < RowCount(); ++r)
    if (HasRadioButton(ACol, r)) RemoveRadioButton(ACol, r);
}

// A merged block's button is its base's: set by the block's first row only, which the rows it
// covers would otherwise set off again.
void TRivErodovOzar::SetRadioButtonColumnIndex(int ACol, int Index) {
  for (int r = FixedRows(); r < RowCount(); ++r)
    if (BaseCell(ACol, r).Y == r) SetRadioButtonState(ACol, r, r == Index);
  const TPoint on = Index >= FixedRows() && Index < RowCount() ? BaseCell(ACol, Index) : Point(-1, -1);
  HiddenRadioButtonsOff(FGridItems, ACol, on.X < 0 ? nullptr : CellGraphicOfType(on.X, on.Y, ctRadioButton));
}

int TRivErodovOzar::GetRadioButtonColumnIndex(int ACol) {
  for (int r = FixedRows(); r < RowCount(); ++r)
    if (IsRadioButtonChecked(ACol, r)) return r;
  return -1;
}

// A row a block covers switches on the block's button, as HasRadioButton answers for it.
bool TRivErodovOzar::DoToggleRadioButton(int ACol, int ARow, bool CheckEdit) {
  if (const TPoint base = ControlCell(ACol, ARow); base != Point(ACol, ARow)) return DoToggleRadioButton(base.X, base.Y, CheckEdit);
  TCellGraphic* graphic = CellGraphicOfType(ACol, ARow, ctRadioButton);
  if (graphic == nullptr) return false;
  if (CheckEdit && !ControlLook()->CheckAlwaysActive()) {
    bool canEdit = true;
    CheckCellEditable(ACol, ARow, canEdit);
    if (!canEdit) return false;
  }
  if (graphic->CellBoolean) return true;
  graphic->CellBoolean = true;
  RepaintCell(ToDisplay(GridIndex::RealCol(ACol)).Value, ARow);
  // The group is the whole column, its fixed rows included.
  for (int r = 0; r < RowCount(); ++r) {
    if (r == ARow) continue;
    TCellGraphic* other = CellGraphicOfType(ACol, r, ctRadioButton);
    // A row the block covers answers with the block's own button, the one just switched on.
    if (other == nullptr || other == graphic || !other->CellBoolean) continue;
    other->CellBoolean = false;
    RepaintCell(ToDisplay(GridIndex::RealCol(ACol)).Value, r);
  }
  HiddenRadioButtonsOff(FGridItems, ACol, graphic);
  return true;
}
