// The cell attribute operations for buttons and radio groups, and the event hooks of the
// cell controls and row appending.
#include <cmath>

#include "classlib/Bitmap.h"
#include "classlib/StringList.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/model/RivErodovOzar.h"

// ---- Buttons ----

void TRivErodovOzar::AddButton(int ACol, int ARow, int bw, int bh, const String& Caption, TCellHAlign hal,
                               TCellVAlign val) {
  // Editing over the cell is ended first, as in every button and radio adder here, so the graphic
  // is replaced only after that call.
  EndEditOverCells(ACol, ARow);
  CreateCellGraphic(ACol, ARow)->SetButton(bw, bh, Caption, hal, val);
}

void TRivErodovOzar::AddBitButton(int ACol, int ARow, int bw, int bh, const String& Caption, TBitmap* Glyph,
                                  TCellHAlign hal, TCellVAlign val) {
  EndEditOverCells(ACol, ARow);
  bool owned = false;
  // FreshGraphic sets owned from the glyph it is given, and that answer is kept in CellCreated
  // below.
  TCellGraphic* graphic = FreshGraphic(ACol, ARow, Glyph, owned);
  graphic->SetBitButton(bw, bh, Caption, Glyph, hal, val);
  // Set after SetBitButton, so the flag holds FreshGraphic's answer whatever SetBitButton left in
  // it.
  graphic->CellCreated = owned;
}

TBitmap* TRivErodovOzar::CreateBitButton(int ACol, int ARow, int bw, int bh, const String& Caption,
                                         TCellHAlign hal, TCellVAlign val) {
  EndEditOverCells(ACol, ARow);
  TCellGraphic* graphic = CreateCellGraphic(ACol, ARow);
  graphic->SetBitButton(bw, bh, Caption, nullptr, hal, val);
  // The bitmap returned is the one handed to the graphic through OwnObject, so the caller fills in
  // the glyph of the graphic itself.
  auto* glyph = new TBitmap();
  graphic->OwnObject(glyph);
  return glyph;
}

// The caption is written where GetButtonText reads it: a merged block's is its base's.
void TRivErodovOzar::SetButtonText(int ACol, int ARow, const String& Caption) {
  // ACol is a display column here, turned into a real one for the lookup but kept as is for
  // RepaintCell.
  TCellGraphic* graphic = ShownCellGraphic(ToReal(GridIndex::DisplayCol(ACol)).Value, ARow);
  if (graphic == nullptr) return;
  graphic->CellText = Caption;
  RepaintCell(ACol, ARow);
}

// The button a cell shows: a merged block's is its base's, also where the base is hidden.
String TRivErodovOzar::GetButtonText(int ACol, int ARow) {
  TCellGraphic* graphic = ShownCellGraphic(ToReal(GridIndex::DisplayCol(ACol)).Value, ARow);
  return graphic != nullptr ? graphic->CellText : String();
}

void TRivErodovOzar::PushButton(int ACol, int ARow, bool push) {
  TCellGraphic* graphic = ShownCellGraphic(ToReal(GridIndex::DisplayCol(ACol)).Value, ARow);
  // A node's graphic is left alone: pressing applies to every other kind of graphic found.
  if (graphic == nullptr || graphic->CellType == ctNode) return;
  graphic->CellBoolean = push;
  RepaintCell(ACol, ARow);
}

bool TRivErodovOzar::HasButton(int ACol, int ARow) {
  const TCellType type = BaseCellType(ACol, ARow);
  return type == ctButton || type == ctBitButton;
}

void TRivErodovOzar::RemoveButton(int ACol, int ARow) {
  RemoveCellGraphicOfType(ACol, ARow, ctButton);
  RemoveCellGraphicOfType(ACol, ARow, ctBitButton);
}

void TRivErodovOzar::RemoveAllButtons() {
  for (int c = 0; c < AllColCount(); ++c)
    for (int r = 0; r < RowCount(); ++r)
      if (HasButton(c, r)) RemoveButton(c, r);
  ForEachHiddenRowGraphic([](TCellGraphic& G) { return G.CellType == ctButton || G.CellType == ctBitButton; });
}

// The painter keeps the button's offset in the cell in CellValue (X in the low, Y in the high
// 16 bits); the size is in CellIndex the same way.
TRect TRivErodovOzar::GetCellButtonRect(int ACol, int ARow) {
  TCellGraphic* graphic = ShownCellGraphic(ToReal(GridIndex::DisplayCol(ACol)).Value, ARow);
  if (graphic == nullptr) return TRect{0, 0, 0, 0};
  const TRect cell = CellRect(ACol, ARow);
  // CellValue is a double, so it is rounded and narrowed to 32 bits before the halves are split;
  // e.g. 196612 gives X offset 4 (low 16 bits) and Y offset 3 (high).
  const auto offset = static_cast<uint32_t>(static_cast<int64_t>(std::lround(graphic->CellValue)));
  // E.g. CellIndex 1048596 gives width 20 (low 16 bits) and height 16 (high), so with offset 4,3
  // the button spans cell.Left+4 to cell.Left+24 and cell.Top+3 to cell.Top+19.
  const auto size = static_cast<uint32_t>(graphic->CellIndex);
  TRect r;
  r.Left = cell.Left + static_cast<int>(offset & 0xFFFF);
  r.Top = cell.Top + static_cast<int>(offset >> 16);
  r.Right = r.Left + static_cast<int>(size & 0xFFFF);
  r.Bottom = r.Top + static_cast<int>(size >> 16);
  // Full alignment overrides the packed offset and size on that axis: the rect takes the cell's
  // whole height or width.
  if (graphic->CellVAlign == vaFull) {
    r.Top = cell.Top;
    r.Bottom = cell.Bottom;
  }
  if (graphic->CellHAlign == haFull) {
    r.Left = cell.Left;
    r.Right = cell.Right;
  }
  return r;
}

// ---- Radio groups ----

void TRivErodovOzar::AddRadio(int ACol, int ARow, int DirRadio, int IdxRadio, TStrings* sl) {
  EndEditOverCells(ACol, ARow);
  bool owned = false;
  TCellGraphic* graphic = FreshGraphic(ACol, ARow, sl, owned);
  graphic->CellType = ctRadio;
  // CellAngle holds the number of options the list had when the radio was added; with no list it
  // is 0.
  graphic->CellAngle = sl != nullptr ? sl->Count() : 0;
  graphic->CellBoolean = DirRadio != 0;
  graphic->CellIndex = IdxRadio;
  // The option list is kept in CellBitmap, where GetRadioStrings and CycleRadioGroup read it back.
  graphic->CellBitmap = sl;
  graphic->CellCreated = owned;
}

TStrings* TRivErodovOzar::CreateRadio(int ACol, int ARow, int DirRadio, int IdxRadio) {
  EndEditOverCells(ACol, ARow);
  TCellGraphic* graphic = CreateCellGraphic(ACol, ARow);
  graphic->CellType = ctRadio;
  // The new list is empty, so the option count starts at 0.
  graphic->CellAngle = 0;
  graphic->CellBoolean = DirRadio != 0;
  graphic->CellIndex = IdxRadio;
  auto* items = new TStringList();
  graphic->OwnObject(items);
  return items;
}

bool TRivErodovOzar::GetRadioIdx(int ACol, int ARow, int& IdxRadio) {
  const TPoint home = GraphicHomeCell(ACol, ARow);
  // IdxRadio is written whenever a graphic is found, even when it is no radio and false comes
  // back.
  TCellGraphic* graphic = WorkingCellGraphic(home.X, home.Y);
  if (graphic == nullptr) return false;
  IdxRadio = graphic->CellIndex;
  return graphic->CellType == ctRadio;
}

bool TRivErodovOzar::SetRadioIdx(int ACol, int ARow, int IdxRadio) {
  TCellGraphic* graphic = CellGraphicOfType(ACol, ARow, ctRadio);
  if (graphic == nullptr) return false;
  graphic->CellIndex = IdxRadio;
  // Index -1 means no choice, so the cell's text is cleared as well.
  if (IdxRadio == -1) SetCells(ACol, ARow, "");
  // Unlike SetButtonText, ACol is a real column here and is turned into a display one for the
  // repaint.
  RepaintCell(ToDisplay(GridIndex::RealCol(ACol)).Value, ARow);
  return true;
}

TStrings* TRivErodovOzar::GetRadioStrings(int ACol, int ARow) {
  // Negative coordinates give no list, before BaseCell is asked.
  if (ACol < 0 || ARow < 0) return nullptr;
  const TPoint base = BaseCell(ACol, ARow);
  TCellGraphic* graphic = CellGraphicOfType(base.X, base.Y, ctRadio);
  return graphic != nullptr ? dynamic_cast<TStrings*>(graphic->CellBitmap) : nullptr;
}

bool TRivErodovOzar::IsRadio(int ACol, int ARow) { return BaseCellType(ACol, ARow) == ctRadio; }

void TRivErodovOzar::RemoveRadio(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctRadio); }

bool TRivErodovOzar::CycleRadioGroup(int ACol, int ARow, bool CheckEdit) {
  TCellGraphic* graphic = CellGraphicOfType(ACol, ARow, ctRadio);
  if (graphic == nullptr) return false;
  // With CheckEdit set, an editability check runs unless the look keeps radios always active; a
  // refusal leaves the choice unchanged.
  if (CheckEdit && !ControlLook()->RadioAlwaysActive()) {
    bool canEdit = true;
    CheckCellEditable(ACol, ARow, canEdit);
    if (!canEdit) return false;
  }
  const auto* items = dynamic_cast<const TStrings*>(graphic->CellBitmap);
  const int count = items != nullptr ? items->Count() : 0;
  // A group without options has nothing to choose.
  if (count == 0) return false;
  // Below 0 the group keeps its choice in the cell text, read without a search's highlight.
  int next =
      graphic->CellIndex >= 0 ? graphic->CellIndex + 1 : items->IndexOf(UntaggedCells(ACol, ARow)) + 1;
  // The choice wraps: with 3 options and CellIndex 2, next is 3 and becomes 0; text not found in
  // the list gives IndexOf -1, so next is 0.
  if (next >= count) next = 0;
  // An index below -1 is kept, so the group goes on holding its choice in the text, while CellVar
  // and the cell text still take the new option.
  if (graphic->CellIndex >= -1) graphic->CellIndex = next;
  graphic->CellVar = next;
  SetCells(ACol, ARow, items->Strings(next));
  return false;
}

// ---- Event hooks ----

bool TRivErodovOzar::DoRatingChange(int ACol, int ARow, double& NewRate) {
  bool allow = true;
  // Changes are allowed unless a handler clears allow; NewRate is passed by reference, so a
  // handler can change the rate too.
  if (OnRatingChange) OnRatingChange(this, ACol, ARow, NewRate, allow);
  return allow;
}

void TRivErodovOzar::DoColorSelect(int ACol, int ARow, TColor Color, const String& Value) {
  if (OnColorSelect) OnColorSelect(this, ACol, ARow, Color, Value);
}

void TRivErodovOzar::DoImageSelect(int ACol, int ARow, int Index) {
  if (OnImageSelect) OnImageSelect(this, ACol, ARow, Index);
}

void TRivErodovOzar::DoCanAddRow(bool& CanAdd) {
  // With no handler CanAdd keeps the value the caller gave.
  if (OnCanAddRow) OnCanAddRow(this, CanAdd);
}

void TRivErodovOzar::DoCanInsertRow(int ARow, bool& CanInsert) {
  // As with DoCanAddRow, CanInsert stays as given when no handler is set.
  if (OnCanInsertRow) OnCanInsertRow(this, ARow, CanInsert);
}
