// Single-cell and row property accessors (colours, fonts, alignment, read-only flags) and
// access by real index. Columns are real columns, rows display rows unless said.
#include "classlib/StringList.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/editing/RivInplaceEdit.h"
#include "grid/model/RivErodovOzar.h"

namespace {
// Properties that carry more than looks (a graphic, a control, a merged block, the node level
// of a row inside a node) must survive a reset of the looks.
bool CarriesMoreThanLooks(const TCellProperties& P) {
  return P.GraphicObject() != nullptr || P.Control() != nullptr || P.CellSpanX() != -1 || P.CellSpanY() != -1 ||
         !P.IsBaseCell() || P.NodeLevel() != 0;
}
}  // namespace

void TRivErodovOzar::RepaintAccessedCell(int ACol, int ARow) {
  if (FUpdateCount == 0) RepaintCell(DisplColFromReal(ACol), ARow);
}

// A covered cell shows its block: what is read or set there belongs to the block's base, so a
// covered cell never holds looks of its own that nothing shows.
TCellProperties* TRivErodovOzar::AccessedCellProps(int ACol, int ARow, bool Make) {
  // A cell outside the grid has no properties, and none are made for it.
  if (ACol < 0 || ACol >= AllColCount() || ARow < 0 || ARow >= RowCount()) return nullptr;
  const TPoint base = BaseCell(ACol, ARow);
  const int hiddenBase = StandInBaseRealRow(base.X, base.Y);
  if (hiddenBase >= 0) return RealCellProps(base.X, hiddenBase, Make);
  return Make ? GetCellProperties(base.X, base.Y) : Props(base.X, base.Y);
}

bool TRivErodovOzar::IsCoveredCell(int ACol, int ARow) const {
  const TPoint base = BaseCell(ACol, ARow);
  return base.X != ACol || base.Y != ARow || StandInBaseRealRow(base.X, base.Y) >= 0;
}

TColor TRivErodovOzar::GetCellBackColor(int ACol, int ARow) {
  const TCellProperties* p = AccessedCellProps(ACol, ARow, false);
  return p != nullptr ? p->BrushColor() : clNone;
}

void TRivErodovOzar::SetCellBackColor(int ACol, int ARow, TColor Value) {
  if (TCellProperties* p = AccessedCellProps(ACol, ARow, true)) p->SetBrushColor(Value);
  RepaintAccessedCell(ACol, ARow);
}

void TRivErodovOzar::SetCellBackColorTo(int ACol, int ARow, TColor Value) {
  if (TCellProperties* p = AccessedCellProps(ACol, ARow, true)) p->SetBrushColorTo(Value);
  RepaintAccessedCell(ACol, ARow);
}

TColor TRivErodovOzar::GetCellFontColor(int ACol, int ARow) {
  const TCellProperties* p = AccessedCellProps(ACol, ARow, false);
  return p != nullptr ? p->FontColor() : clNone;
}

void TRivErodovOzar::SetCellFontColor(int ACol, int ARow, TColor Value) {
  if (TCellProperties* p = AccessedCellProps(ACol, ARow, true)) p->SetFontColor(Value);
  RepaintAccessedCell(ACol, ARow);
}

TFontStyles TRivErodovOzar::GetCellFontStyle(int ACol, int ARow) {
  const TCellProperties* p = AccessedCellProps(ACol, ARow, false);
  return p != nullptr ? p->FontStyle() : TFontStyles{};
}

void TRivErodovOzar::SetCellFontStyle(int ACol, int ARow, TFontStyles Value) {
  if (TCellProperties* p = AccessedCellProps(ACol, ARow, true)) p->SetFontStyle(Value);
  RepaintAccessedCell(ACol, ARow);
}

void TRivErodovOzar::SetCellFontName(int ACol, int ARow, const String& Value) {
  if (TCellProperties* p = AccessedCellProps(ACol, ARow, true)) p->SetFontName(Value);
  RepaintAccessedCell(ACol, ARow);
}

void TRivErodovOzar::SetCellFontSize(int ACol, int ARow, int Value) {
  if (TCellProperties* p = AccessedCellProps(ACol, ARow, true)) p->SetFontSize(Value);
  RepaintAccessedCell(ACol, ARow);
}

void TRivErodovOzar::SetCellAlignment(int ACol, int ARow, TAlignment Value) {
  if (TCellProperties* p = AccessedCellProps(ACol, ARow, true)) p->SetAlignment(Value);
  RepaintAccessedCell(ACol, ARow);
}

// Reading makes no properties object: a read over a large range allocates nothing, and a cell
// without one is not read-only either way.
bool TRivErodovOzar::GetCellReadOnly(int ACol, int ARow) {
  const TCellProperties* p = AccessedCellProps(ACol, ARow, false);
  return p != nullptr && p->ReadOnly();
}

void TRivErodovOzar::SetCellReadOnly(int ACol, int ARow, bool Value) {
  if (TCellProperties* p = AccessedCellProps(ACol, ARow, true)) p->SetReadOnly(Value);
  RepaintAccessedCell(ACol, ARow);
}

TControl* TRivErodovOzar::GetCellControl(int ACol, int ARow) {
  const TCellProperties* p = AccessedCellProps(ACol, ARow, false);
  return p != nullptr ? p->Control() : nullptr;
}

// Freeing a cell's properties drops its looks; a cell whose properties also hold a graphic, a
// control or a merged block only has its looks reset.
void TRivErodovOzar::ClearCellLooks(int ACol, int ARow) {
  TCellProperties* p = Props(ACol, ARow);
  if (p == nullptr) return;
  if (!CarriesMoreThanLooks(*p)) {
    FreeCellProperties(ACol, ARow);
    return;
  }
  p->SetBrushColor(clNone);
  p->SetBrushColorTo(clNone);
  p->SetFontColor(clNone);
  p->SetFontStyle(TFontStyles{});
  p->SetFontSize(0);
  p->SetFontName("");
}

void TRivErodovOzar::SetRowBackColor(int ARow, TColor Color) {
  for (int c = FixedCols(); c < AllColCount(); ++c) {
    if (IsCoveredCell(c, ARow)) continue;
    if (Color == clNone) ClearCellLooks(c, ARow);
    else GetCellProperties(c, ARow)->SetBrushColor(Color);
  }
  RepaintRow(ARow);
}

void TRivErodovOzar::SetRowBackColorTo(int ARow, TColor Color) {
  for (int c = FixedCols(); c < AllColCount(); ++c) {
    if (IsCoveredCell(c, ARow)) continue;
    if (Color == clNone) ClearCellLooks(c, ARow);
    else GetCellProperties(c, ARow)->SetBrushColorTo(Color);
  }
  RepaintRow(ARow);
}

void TRivErodovOzar::SetRowFontColor(int ARow, TColor Color) {
  for (int c = FixedCols(); c < AllColCount(); ++c) {
    if (IsCoveredCell(c, ARow)) continue;
    if (Color != clNone) GetCellProperties(c, ARow)->SetFontColor(Color);
    else if (GetCellBackColor(c, ARow) == clNone) ClearCellLooks(c, ARow);
  }
  RepaintRow(ARow);
}

// A highlight's or mark's tags go with the other mark-up; the angles they escaped are the
// user's again.
String TRivErodovOzar::GetCellPlainText(int ACol, int ARow) { return HTMLToPlainText(UntaggedCells(ACol, ARow)); }

TObject* TRivErodovOzar::GetAllObject(int ACol, int ARow) {
  for (int i = 0; i < FGridItems.Count(); ++i) {
    TGridItem* item = FGridItems.Items(i);
    if (item->Idx() == ARow) return ACol < item->Items()->Count() ? item->Items()->Objects(ACol) : nullptr;
  }
  return GetRawCellObject(ACol, DisplRowIndex(ARow));
}

TStrings* TRivErodovOzar::HiddenRowItems(int ARow) {
  for (int i = 0; i < FGridItems.Count(); ++i)
    if (FGridItems.Items(i)->Idx() == ARow) return FGridItems.Items(i)->Items();
  return nullptr;
}

int TRivErodovOzar::GetAllColWidth(int ACol) {
  if (IsHiddenColumn(ACol)) return FAllColWidths[static_cast<size_t>(ACol)];
  return ColWidths(DisplColFromReal(ACol));
}

// The cross-reference is kept by real row and holds real rows: a display row is mapped to its
// real row first.
int TRivErodovOzar::SortedRowIndex(int ARow) {
  const int real = ToReal(GridIndex::DisplayRow(ARow)).Value;
  return real >= 0 && real < FSortRowXRef->Count() ? FSortRowXRef->GetItem(real) : real;
}

int TRivErodovOzar::UnSortedRowIndex(int ARow) {
  if (FSortRowXRef->Count() == 0) return ARow;
  for (int i = 0; i < FSortRowXRef->Count(); ++i)
    if (FSortRowXRef->GetItem(i) == ARow) return i;
  return FSortRowXRef->Count();
}

void TRivErodovOzar::SetSpreadSheet(bool Value) {
  FSpreadSheet = Value;
  SelectionRectangle = true;
  SelectionResizer = true;
  Navigation()->AllowSmartClipboard = true;
  SetOptions(Options() + goRangeSelect + goEditing);
  MouseActions()->RangeSelectAndEdit = true;
}

// ---- Settings that act at once ----

// The grid hears of the change (HandleCursorChanged) and shows what belongs where the mouse is.
void TRivErodovOzar::SetCursor(TCursor Value) { TBaseGrid::SetCursor(Value); }

void TRivErodovOzar::SetAutoSize(bool Value) {
  FAutoSize = Value;
  if (Value && !IsStreaming()) AutoSizeColumns(false, 10);
}

void TRivErodovOzar::SetIntegralHeight(bool Value) {
  FIntegralHeight = Value;
  SetBounds(Left(), Top(), Width(), Height());
}

void TRivErodovOzar::SetMaxEditLength(int Value) {
  FMaxEditLength = Value;
  if (TRivInplaceEdit* editor = NormalEdit()) {
    editor->SetLengthLimit(Value);
    editor->SetMaxLength(Value);
  }
}
