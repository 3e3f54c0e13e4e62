// Check boxes in cells: plain ones keep their state in the graphic, data and virtual ones in
// the cell text (the check-true or check-false text), row check boxes in the row selection.
#include <algorithm>

#include "classlib/GraphicsObjects.h"
#include "grid/base/BaseGridUndoRedo.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/model/RivErodovOzar.h"

namespace {
bool IsCheckBoxType(TCellType Type) {
  return Type == ctCheckBox || Type == ctDataCheckBox || Type == ctVirtCheckBox || Type == ctRowCheckBox;
}

bool IsTextCheckBox(TCellType Type) { return Type == ctDataCheckBox || Type == ctVirtCheckBox; }
}  // namespace

// ---- Finding a check box ----

TRivErodovOzar::TCheckCell TRivErodovOzar::FindCheckCell(int ACol, int ARow) {
  TCheckCell cell;
  cell.Col = ACol;
  cell.Row = ARow;
  cell.RealRow = ARow;
  if (ACol < 0 || ARow < 0) return cell;
  if (NumHiddenRows() == 0) {
    cell.DisplayRow = ARow;
  } else if (!IsHiddenRow(ARow)) {
    cell.DisplayRow = ToDisplay(GridIndex::RealRow(ARow)).Value;
  } else {
    for (int i = 0; i < FGridItems.Count() && cell.Hidden == nullptr; ++i)
      if (FGridItems.Items(i)->Idx() == ARow) cell.Hidden = FGridItems.Items(i);
    if (cell.Hidden == nullptr) return cell;
    if (ACol == 0 && FMouseActions->HotmailRowSelect()) {
      cell.Graphic = GetCellGraphic(0, 0);
    } else {
      const auto* props = static_cast<const TCellProperties*>(cell.Hidden->Cells().Object(static_cast<size_t>(ACol)));
      cell.Graphic = dynamic_cast<TCellGraphic*>(PropertiesGraphic(props));
    }
    return cell;
  }
  cell.Graphic = GetCellGraphic(ACol, cell.DisplayRow);
  return cell;
}

// The row the check texts are asked for: the display row as the painter asks, the real row
// only for a hidden row, which has no other.
int TRivErodovOzar::CheckCellHookRow(const TCheckCell& Cell) {
  return Cell.DisplayRow >= 0 ? Cell.DisplayRow : Cell.RealRow;
}

// The box's value: a search's highlight or mark tags around it are no part of it, or a
// highlighted "Y" would read unticked and a click on it would leave it ticked.
String TRivErodovOzar::CheckCellText(const TCheckCell& Cell) {
  if (Cell.Hidden != nullptr) {
    const String text = Cell.Hidden->Items()->Strings(Cell.Col);
    return HiddenRowTagged(Cell.Col, Cell.RealRow) ? WithoutHighlights(text) : text;
  }
  return UntaggedCells(Cell.Col, Cell.DisplayRow);
}

// A hidden row's text is written where the row is kept, never into a shown row.
void TRivErodovOzar::SetCheckCellText(const TCheckCell& Cell, const String& Value) {
  if (Cell.Hidden != nullptr)
    Cell.Hidden->Items()->Put(Cell.Col, Value);
  else
    SetCells(Cell.Col, Cell.DisplayRow, Value);
}

bool TRivErodovOzar::IsCheckCellChecked(const TCheckCell& Cell) {
  switch (Cell.Graphic->CellType) {
    case ctCheckBox:
      return Cell.Graphic->CellBoolean;
    case ctRowCheckBox: {
      const int entry = RowSelectEntry(Cell.RealRow);
      return entry >= 0 && entry < FRowSelect->Count() && FRowSelect->Items(entry) != 0;
    }
    default: {
      String checkTrue;
      GetCheckTrue(Cell.Col, CheckCellHookRow(Cell), checkTrue);
      return CheckCellText(Cell) == checkTrue;
    }
  }
}

// ---- Adding and removing ----

void TRivErodovOzar::StartCheckText(const TCheckCell& Cell, bool State) {
  if (Cell.DisplayRow < 0 && Cell.Hidden == nullptr) return;
  String checkTrue, checkFalse;
  GetCheckTrue(Cell.Col, CheckCellHookRow(Cell), checkTrue);
  GetCheckFalse(Cell.Col, CheckCellHookRow(Cell), checkFalse);
  const String text = CheckCellText(Cell);
  if (text != checkTrue && text != checkFalse) SetCheckCellText(Cell, State ? checkTrue : checkFalse);
}

void TRivErodovOzar::AddCheckBox(int ACol, int ARow, bool State, bool Data) {
  CheckShownCellRange(ACol, ARow);
  EndEditOverCells(ACol, ARow);
  CreateCellGraphic(ACol, ARow)->SetCheckBox(State, Data, true, haBeforeText, ControlVAlign());
  if (!Data) return;
  TCheckCell cell;
  cell.Col = ACol;
  cell.Row = cell.DisplayRow = ARow;
  cell.RealRow = ToReal(GridIndex::DisplayRow(ARow)).Value;
  StartCheckText(cell, State);
}

void TRivErodovOzar::RemoveCheckBox(int ACol, int ARow) {
  // A covered cell's box is the block's. Where the base row is hidden that is the hidden base's
  // alone: the cell standing in for it keeps its own, out of sight under the block, as
  // RemoveCellGraphic leaves it.
  if (const TPoint home = GraphicHomeCell(ACol, ARow); home != Point(ACol, ARow)) {
    if (HiddenBaseRealRow(home.X, home.Y) >= 0)
      RemoveHiddenBaseGraphic(home.X, home.Y, {ctCheckBox, ctDataCheckBox});
    else
      RemoveCheckBox(home.X, home.Y);
  }
  RemoveHiddenBaseGraphic(ACol, ARow, {ctCheckBox, ctDataCheckBox});
  const TCellType type = GetCellType(ACol, ARow);
  if (type != ctCheckBox && type != ctDataCheckBox) return;
  // The graphic frees a balloon it carries.
  RemoveOwnCellGraphic(ACol, ARow);
}

// A block whose base row is hidden gets its box at the base, as a block in view does; the cell
// standing in for the base is one the block covers.
void TRivErodovOzar::AddCheckBoxColumn(int ACol, bool DefaultState, bool DataCheckBox) {
  EndEditOverCells(ACol, -1);
  const int from = FMouseActions->CheckAllCheck ? 0 : FixedRows();
  for (int r = from; r < RowCount(); ++r) {
    const int hidden = HiddenBaseRealRow(ACol, r);
    TCellGraphic* base = hidden >= 0 ? CreateHiddenBaseGraphic(ACol, r) : nullptr;
    if (base == nullptr) {
      if (hidden < 0) AddCheckBox(ACol, r, DefaultState, DataCheckBox);
      continue;
    }
    base->SetCheckBox(DefaultState, DataCheckBox, true, haBeforeText, ControlVAlign());
    if (!DataCheckBox) continue;
    // The base's text is where its row is kept.
    TCheckCell cell;
    cell.Col = ACol;
    cell.Row = cell.RealRow = hidden;
    cell.Hidden = HiddenItemOf(hidden);
    StartCheckText(cell, DefaultState);
  }
}

void TRivErodovOzar::RemoveCheckBoxColumn(int ACol) {
  const int from = FMouseActions->CheckAllCheck ? 0 : FixedRows();
  for (int r = from; r < RowCount(); ++r)
    if (HasCheckBox(ACol, r)) RemoveCheckBox(ACol, r);
}

// ---- Queries ----

bool TRivErodovOzar::HasCheckBox(int ACol, int ARow) {
  return ACol >= 0 && ARow >= 0 && IsCheckBoxType(BaseCellType(ACol, ARow));
}

bool TRivErodovOzar::HasDataCheckBox(int ACol, int ARow) {
  const TCellType type = BaseCellType(ACol, ARow);
  return IsTextCheckBox(type) || type == ctRowCheckBox;
}

bool TRivErodovOzar::HasDataGraphic(int ACol, int ARow) {
  const TCellType type = BaseCellType(ACol, ARow);
  return IsTextCheckBox(type) || type == ctRowCheckBox || type == ctDataImage;
}

bool TRivErodovOzar::HasControlGraphic(int ACol, int ARow) {
  if (ACol < 0 || ARow < 0) return false;
  const TCellType type = BaseCellType(ACol, ARow);
  return IsCheckBoxType(type) || type == ctRadio || type == ctButton || type == ctBitButton || type == ctRadioButton;
}

// A shown row a block covers (or stands in for its hidden base) answers for the block's box,
// as HasCheckBox does.
bool TRivErodovOzar::GetCheckBoxState(int ACol, int ARow, bool& state) {
  if (ACol >= 0 && ARow >= 0 && ARow < AllRowCount() && !IsHiddenRow(ARow)) {
    const int shown = NumHiddenRows() == 0 ? ARow : ToDisplay(GridIndex::RealRow(ARow)).Value;
    const TPoint base = ControlCell(ACol, shown);
    const int working = WorkingRealRow(base.X, base.Y);
    if (base != Point(ACol, shown) || working != ARow) return GetCheckBoxState(base.X, working, state);
  }
  const TCheckCell cell = FindCheckCell(ACol, ARow);
  if (cell.Graphic == nullptr || !IsCheckBoxType(cell.Graphic->CellType)) return false;
  if (cell.Graphic->CellType == ctRowCheckBox && ACol != 0) return false;
  state = IsCheckCellChecked(cell);
  return true;
}

bool TRivErodovOzar::IsChecked(int ACol, int ARow) {
  bool state = false;
  return GetCheckBoxState(ACol, ARow, state) && state;
}

// ---- Setting and toggling ----

bool TRivErodovOzar::SetCheckBoxState(int ACol, int ARow, bool state) {
  const TCheckCell cell = FindCheckCell(ACol, ARow);
  if (cell.Graphic == nullptr) return false;
  switch (cell.Graphic->CellType) {
    case ctCheckBox:
      cell.Graphic->CellBoolean = state;
      if (cell.DisplayRow >= 0) RepaintCell(ToDisplay(GridIndex::RealCol(ACol)).Value, cell.DisplayRow);
      return true;
    case ctDataCheckBox:
    case ctVirtCheckBox: {
      String text;
      if (state) GetCheckTrue(ACol, CheckCellHookRow(cell), text);
      else GetCheckFalse(ACol, CheckCellHookRow(cell), text);
      SetCheckCellText(cell, text);
      return true;
    }
    case ctRowCheckBox:
      if (ACol != 0 || RowSelectEntry(cell.RealRow) < 0) return false;
      SetRowSelected(RowSelectEntry(cell.RealRow), state);
      return true;
    default:
      return false;
  }
}

// The first shown cell of a block whose base row is hidden sets the base's box, which it shows;
// the change names the base's real row, as a toggle there does.
bool TRivErodovOzar::SetCheckBoxStateNotify(int ACol, int ARow, bool state) {
  const int working = WorkingRealRow(ACol, ARow);
  const TCheckCell cell = FindCheckCell(ACol, working >= 0 ? working : ToReal(GridIndex::DisplayRow(ARow)).Value);
  if (cell.Graphic == nullptr) return false;
  const TCellType type = cell.Graphic->CellType;
  if (!IsCheckBoxType(type) || (type == ctRowCheckBox && ACol != 0)) return false;
  const bool old = IsCheckCellChecked(cell);
  const int eventRow = cell.Hidden != nullptr ? cell.RealRow : ARow;
  if (type == ctCheckBox) {
    if (old == state) return true;
    cell.Graphic->CellBoolean = state;
    DoCheckBoxChange(ACol, eventRow, state);
    RepaintCell(ToDisplay(GridIndex::RealCol(ACol)).Value, ARow);
  } else if (type == ctRowCheckBox) {
    if (old == state) return true;
    if (RowSelectEntry(cell.RealRow) < 0) return false;
    SetRowSelected(RowSelectEntry(cell.RealRow), state);
    DoCheckBoxChange(ACol, eventRow, state);
  } else {
    String text;
    if (state) GetCheckTrue(ACol, CheckCellHookRow(cell), text);
    else GetCheckFalse(ACol, CheckCellHookRow(cell), text);
    SetCheckCellText(cell, text);
    if (old != state) DoCheckBoxChange(ACol, eventRow, state);
    if (cell.Hidden != nullptr) RepaintCell(ToDisplay(GridIndex::RealCol(ACol)).Value, ARow);
  }
  return true;
}

bool TRivErodovOzar::ToggleCheckBox(int ACol, int ARow) { return DoToggleCheckBox(ACol, ARow, false); }

void TRivErodovOzar::CheckAll(int ACol) {
  for (int r = FixedRows(); r < RowCount(); ++r) SetCheckBoxStateNotify(ACol, r, true);
  if (FNumHidden > 0) RepaintCol(ToDisplay(GridIndex::RealCol(ACol)).Value);
}

void TRivErodovOzar::UnCheckAll(int ACol) {
  for (int r = FixedRows(); r < RowCount(); ++r) SetCheckBoxStateNotify(ACol, r, false);
}

// A cell standing in for its block's hidden base toggles the base's box, where the base's row is
// kept; the change is reported and recorded there.
// A row a block covers toggles the block's box, as HasCheckBox answers for it.
bool TRivErodovOzar::DoToggleCheckBox(int ACol, int ARow, bool CheckEdit) {
  if (const TPoint base = ControlCell(ACol, ARow); base != Point(ACol, ARow)) return DoToggleCheckBox(base.X, base.Y, CheckEdit);
  const TCheckCell cell = FindCheckCell(ACol, WorkingRealRow(ACol, ARow));
  TCellGraphic* graphic = cell.Graphic;
  if (graphic == nullptr || !IsCheckBoxType(graphic->CellType)) return false;
  if (CheckEdit && !ControlLook()->CheckAlwaysActive()) {
    bool canEdit = true;
    CheckCellEditable(ACol, ARow, canEdit);
    if (!canEdit) return false;
  }
  const int row = CheckCellHookRow(cell);
  String checkTrue, checkFalse;
  GetCheckTrue(ACol, row, checkTrue);
  GetCheckFalse(ACol, row, checkFalse);
  bool state = false;
  if (graphic->CellType == ctCheckBox) {
    graphic->CellBoolean = !graphic->CellBoolean;
    state = graphic->CellBoolean;
  } else if (graphic->CellType == ctRowCheckBox) {
    // The row check box's state is the row's selection, not a text in the row header.
    state = !graphic->CellBoolean;
    // the selection is kept by shown row unless it persists; a hidden row has no entry then
    const int entry = RowSelectEntry(cell.RealRow);
    if (entry < 0) return false;
    SetRowSelected(entry, state);
  } else {
    state = CheckCellText(cell) != checkTrue;
    SetCheckCellText(cell, state ? checkTrue : checkFalse);
  }
  RepaintCell(ToDisplay(GridIndex::RealCol(ACol)).Value, ARow);
  DoCheckBoxChange(ACol, row, state);
  if (TRivGridUndoRedo* undo = UndoRedo()) {
    const String& from = state ? checkFalse : checkTrue;
    const String& to = state ? checkTrue : checkFalse;
    if (cell.DisplayRow >= 0)
      undo->RegisterCheckBoxChange(ACol, cell.DisplayRow, from, to);
    else
      undo->RegisterHiddenCheckBoxChange(ACol, cell.RealRow, from, to);
  }
  return true;
}

void TRivErodovOzar::DoCheckBoxChange(int ACol, int ARow, bool State) {
  if (OnCheckBoxChange) OnCheckBoxChange(this, ACol, ARow, State);
}

void TRivErodovOzar::SetUndoneCellText(int ACol, int ARow, const String& Value, bool CheckBox) {
  TCellGraphic* graphic = CheckBox ? GetCellGraphic(ACol, ARow) : nullptr;
  if (graphic != nullptr && (graphic->CellType == ctCheckBox || graphic->CellType == ctRowCheckBox)) {
    String checkTrue;
    GetCheckTrue(ACol, ARow, checkTrue);
    if (graphic->CellType == ctCheckBox)
      graphic->CellBoolean = Value == checkTrue;
    else
      SetRowSelected(ToReal(GridIndex::DisplayRow(ARow)).Value, Value == checkTrue);
    RepaintCell(ToDisplay(GridIndex::RealCol(ACol)).Value, ARow);
    return;
  }
  TBaseGrid::SetUndoneCellText(ACol, ARow, Value, CheckBox);
}

// A check box whose state is not its text keeps it where the row is kept: the state goes
// back, the cell's text stays. A block showing the hidden cell in its stead shows the change.
void TRivErodovOzar::SetUndoneHiddenRowText(int ACol, int ARealRow, const String& Value, bool CheckBox) {
  const TCheckCell cell = CheckBox ? FindCheckCell(ACol, ARealRow) : TCheckCell{};
  if (cell.Graphic != nullptr && (cell.Graphic->CellType == ctCheckBox || cell.Graphic->CellType == ctRowCheckBox)) {
    String checkTrue;
    GetCheckTrue(ACol, CheckCellHookRow(cell), checkTrue);
    if (cell.Graphic->CellType == ctCheckBox)
      cell.Graphic->CellBoolean = Value == checkTrue;
    else
      SetRowSelected(ARealRow, Value == checkTrue);
  } else {
    SetHiddenRowText(ACol, ARealRow, Value);
  }
  const int shown = DisplRowIndex(ARealRow);
  if (shown >= 0 && shown < RowCount() && HiddenBaseRealRow(ACol, shown) == ARealRow)
    RepaintCell(ToDisplay(GridIndex::RealCol(ACol)).Value, shown);
}

// ---- Hit test ----

// A merged block's box is the one it shows, its base's, also where the base is hidden.
bool TRivErodovOzar::IsInCheckBox(int ACol, int ARow, int XPos, int YPos) {
  TCellGraphic* graphic = ShownCellGraphic(ACol, ARow);
  if (graphic == nullptr || (!IsCheckBoxType(graphic->CellType) && graphic->CellType != ctRadioButton)) return false;
  if (!FMouseActions->PreciseCheckBoxCheck) return true;
  // The box is looked for where the painter draws it: a block's over the block, from its
  // base's alignment and text.
  const TPoint base = ShownBaseCell(ToDisplay(GridIndex::RealCol(ACol)).Value, ARow);
  TAlignment ha = taLeftJustify;
  TVAlignment va = vtaTop;
  int textWidth = 0;
  const TRect area = CellGraphicArea(base.X, base.Y, ha, va, textWidth);
  const TRect box = CellGraphicRect(base.X, base.Y, area, *graphic, va, ha, textWidth);
  return XPos >= box.Left && XPos < box.Right && YPos >= box.Top && YPos < box.Bottom;
}

// ---- Removing rows by their check box ----

void TRivErodovOzar::RemoveCheckedRows(int CheckBoxColumn, bool RemoveChecked) {
  TUpdateBlock block(this);
  // From the last data row: a footer row is no record, and one removed would hand its place to
  // the data row above it.
  for (int r = RowCount() - FixedFooters() - 1; r >= FixedRows(); --r) {
    // The state is asked by real row; a row without a check box stays. A row a merged block
    // covers shows the block's box, not the covered cell's own, so the block's base answers.
    bool state = false;
    int col = CheckBoxColumn;
    int real = ToReal(GridIndex::DisplayRow(r)).Value;
    if (CheckBoxColumn >= 0 && CheckBoxColumn < AllColCount() && IsMergedCell(CheckBoxColumn, r)) {
      const TPoint base = BaseCell(CheckBoxColumn, r);
      col = base.X;
      real = WorkingRealRow(base.X, base.Y);
    }
    if (GetCheckBoxState(col, real, state) && state == RemoveChecked) RemoveRows(r, 1);
  }
}
