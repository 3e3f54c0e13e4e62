// The cell attribute operations for progress bars and pies, range indicators, shapes,
// ratings and in-cell scroll bars. Their colours go in the graphic's colour fields.
#include "grid/model/RivErodovOzar.h"

namespace {
// A fresh graphic's kind and place.
TCellGraphic* Place(TCellGraphic* Graphic, TCellType AType, TCellHAlign hal, TCellVAlign val) {
  Graphic->CellType = AType;
  Graphic->CellHAlign = hal;
  Graphic->CellVAlign = val;
  return Graphic;
}
}  // namespace

// ---- Progress bars and pies ----

void TRivErodovOzar::AddProgressPie(int ACol, int ARow, TColor Color, int Value) {
  TCellGraphic* graphic = Place(CreateCellGraphic(ACol, ARow), ctProgressPie, haBeforeText, vaTop);
  graphic->CellBitmapColor = Color;
  graphic->CellAngle = Value;
}

// The value is set only when the cell already holds a progress pie. Without one, nothing changes
// and nothing is repainted.
void TRivErodovOzar::SetProgressPie(int ACol, int ARow, int Value) {
  TCellGraphic* graphic = CellGraphicOfType(ACol, ARow, ctProgressPie);
  if (graphic == nullptr) return;
  graphic->CellAngle = Value;
  // ACol is a logical column: it is mapped through GridIndex::RealCol and ToDisplay so that the
  // repaint reaches the column where the cell is shown now, even when columns have been moved.
  RepaintCell(ToDisplay(GridIndex::RealCol(ACol)).Value, ARow);
}

void TRivErodovOzar::RemoveProgressPie(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctProgressPie); }

void TRivErodovOzar::AddRivProgress(int ACol, int ARow, int Min, int Max) {
  // For this bar, CellErrFrom and CellErrLen hold the minimum and maximum, not an error span. The
  // format text starts empty.
  TCellGraphic* graphic = Place(CreateCellGraphic(ACol, ARow), ctXPProgress, haLeft, vaTop);
  graphic->CellErrFrom = Min;
  graphic->CellErrLen = Max;
  graphic->CellBoolean = false;
  graphic->CellText.clear();
}

void TRivErodovOzar::RemoveRivProgress(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctXPProgress); }

void TRivErodovOzar::AddProgress(int ACol, int ARow, TColor FGColor, TColor BKColor) {
  TCellGraphic* graphic = Place(CreateCellGraphic(ACol, ARow), ctProgress, haLeft, vaTop);
  graphic->CellBitmapColor = FGColor;
  graphic->CellIconColor = BKColor;
  // The default range is 0 to 100, kept in the same two fields that AddProgressFormatted later
  // overwrites with its Min and Max.
  graphic->CellErrFrom = 0;
  graphic->CellErrLen = 100;
  graphic->CellBoolean = false;  // the text colours are the bar colours inverted
  graphic->CellText.clear();
  // With AutoNumAlign on, the cell's own text becomes right-justified as well.
  if (AutoNumAlign) GetCellProperties(ACol, ARow)->SetAlignment(taRightJustify);
}

void TRivErodovOzar::AddProgressEx(int ACol, int ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                                   TColor BKTextColor) {
  AddProgress(ACol, ARow, FGColor, BKColor);
  // Where the progress went: a hidden base the cell stands in for.
  TCellGraphic* graphic = TargetCellGraphic(ACol, ARow);
  // The two text colours go into CellIndex and CellAngle. Setting CellBoolean to true turns off
  // the inverted bar colours that AddProgress chose.
  graphic->CellIndex = FGTextColor;
  graphic->CellAngle = BKTextColor;
  graphic->CellBoolean = true;
}

void TRivErodovOzar::AddProgressFormatted(int ACol, int ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                                          TColor BKTextColor, const String& Fmt, int Min, int Max) {
  // The order matters here: AddProgress resets the range to 0..100 and clears the text, so the
  // format and range must be written after this call.
  AddProgressEx(ACol, ARow, FGColor, FGTextColor, BKColor, BKTextColor);
  TCellGraphic* graphic = TargetCellGraphic(ACol, ARow);
  graphic->CellText = Fmt;
  graphic->CellErrFrom = Min;
  graphic->CellErrLen = Max;
}

void TRivErodovOzar::RemoveProgress(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctProgress); }

// ---- Range indicators ----

void TRivErodovOzar::AddRangeIndicator(int ACol, int ARow, int Range, TColor NegColor, TColor PosColor,
                                       bool ShowValue) {
  // The range goes in CellIndex, the negative colour in CellBitmapColor and the positive colour in
  // CellIconColor. CellBoolean says whether the value is drawn.
  TCellGraphic* graphic = Place(CreateCellGraphic(ACol, ARow), ctRangeIndicator, haLeft, vaTop);
  graphic->CellIndex = Range;
  graphic->CellBitmapColor = NegColor;
  graphic->CellIconColor = PosColor;
  graphic->CellBoolean = ShowValue;
}

void TRivErodovOzar::RemoveRangeIndicator(int ACol, int ARow) {
  RemoveCellGraphicOfType(ACol, ARow, ctRangeIndicator);
}

// ---- Shapes ----

void TRivErodovOzar::AddShape(int ACol, int ARow, TCellShape Shape, TColor FillColor, TColor LineColor,
                              TCellHAlign hal, TCellVAlign val) {
  // The shape kind is stored in CellAngle and the fill colour in CellIndex, which SetShapeColor
  // and GetShapeColor read and write. The line colour goes in CellBitmapColor.
  TCellGraphic* graphic = Place(CreateCellGraphic(ACol, ARow), ctShape, hal, val);
  graphic->CellAngle = Shape;
  graphic->CellIndex = FillColor;
  graphic->CellBitmapColor = LineColor;
}

void TRivErodovOzar::SetShapeColor(int ACol, int ARow, TColor FillColor) {
  if (TCellGraphic* graphic = CellGraphicOfType(ACol, ARow, ctShape)) graphic->CellIndex = FillColor;
}

TColor TRivErodovOzar::GetShapeColor(int ACol, int ARow) {
  TCellGraphic* graphic = CellGraphicOfType(ACol, ARow, ctShape);
  // A cell without a shape graphic reports clNone.
  return graphic != nullptr ? graphic->CellIndex : clNone;
}

void TRivErodovOzar::RemoveShape(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctShape); }

// ---- Ratings ----

void TRivErodovOzar::AddRating(int ACol, int ARow, int Scale, TColor FillColor, TColor EmptyColor) {
  // Rating does not go through Place: only the horizontal alignment is set, to haFull. The scale
  // goes in CellAngle, the filled colour in CellIndex and the empty colour in CellBitmapColor.
  TCellGraphic* graphic = CreateCellGraphic(ACol, ARow);
  graphic->CellType = ctRating;
  graphic->CellAngle = Scale;
  graphic->CellHAlign = haFull;
  graphic->CellIndex = FillColor;
  graphic->CellBitmapColor = EmptyColor;
}

bool TRivErodovOzar::HasRating(int ACol, int ARow) { return BaseCellType(ACol, ARow) == ctRating; }

void TRivErodovOzar::RemoveRating(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctRating); }

// ---- In-cell scroll bars ----

void TRivErodovOzar::AddScrollBar(int ACol, int ARow, bool AutoRange) {
  TCellGraphic* graphic = CreateCellGraphic(ACol, ARow);
  graphic->CellType = ctScrollbar;
  graphic->CellAngle = 0;      // page size
  graphic->CellErrFrom = 100;  // range
  // CellBoolean marks an auto-range bar. Such a bar replaces the defaults at once with the row
  // height and text height, and CellTextChanged keeps them current afterwards.
  graphic->CellBoolean = AutoRange;
  if (AutoRange) UpdateAutoRangeScrollBar(ACol, ARow, graphic);
}

bool TRivErodovOzar::HasScrollBar(int ACol, int ARow) { return GetCellType(ACol, ARow) == ctScrollbar; }

bool TRivErodovOzar::HasAutoRangeScrollBar(int ACol, int ARow) {
  TCellGraphic* graphic = CellGraphicOfType(ACol, ARow, ctScrollbar);
  return graphic != nullptr && graphic->CellBoolean;
}

void TRivErodovOzar::SetScrollPosition(int ACol, int ARow, int Pos) {
  TCellGraphic* graphic = CellGraphicOfType(ACol, ARow, ctScrollbar);
  if (graphic == nullptr) return;
  // The position lives in CellIndex. Unlike SetScrollProp, this setter repaints the cell straight
  // away.
  graphic->CellIndex = Pos;
  RepaintCell(ToDisplay(GridIndex::RealCol(ACol)).Value, ARow);
}

int TRivErodovOzar::GetScrollPosition(int ACol, int ARow) {
  TCellGraphic* graphic = CellGraphicOfType(ACol, ARow, ctScrollbar);
  // A cell without a scroll bar reports -1. CellTextScroll clamps that to 0.
  return graphic != nullptr ? graphic->CellIndex : -1;
}

void TRivErodovOzar::SetScrollProp(int ACol, int ARow, TScrollProp Prop) {
  TCellGraphic* graphic = CellGraphicOfType(ACol, ARow, ctScrollbar);
  if (graphic == nullptr) return;
  // The page size and range are stored without a repaint, so the change shows at the next paint of
  // the cell.
  graphic->CellAngle = Prop.PageSize;
  graphic->CellErrFrom = Prop.Range;
}

TScrollProp TRivErodovOzar::GetScrollProp(int ACol, int ARow) {
  TCellGraphic* graphic = CellGraphicOfType(ACol, ARow, ctScrollbar);
  // A cell without a scroll bar reports both page size and range as -1.
  if (graphic == nullptr) return TScrollProp{-1, -1};
  return TScrollProp{graphic->CellAngle, graphic->CellErrFrom};
}

void TRivErodovOzar::RemoveScrollBar(int ACol, int ARow) { RemoveCellGraphicOfType(ACol, ARow, ctScrollbar); }

bool TRivErodovOzar::CellScrollBarShown(int ACol, int ARow) {
  const TCellGraphic* graphic = CellGraphicOfType(ACol, ARow, ctScrollbar);
  // The bar shows only while the page is smaller than the range. For example, an auto-range bar
  // with a 24-pixel row and text 60 high shows, but one with text 18 high does not, since 24 < 18
  // is false.
  return graphic != nullptr && graphic->CellAngle < graphic->CellErrFrom;
}

int TRivErodovOzar::CellTextScroll(int ACol, int ARow) {
  // This is the offset the text is drawn scrolled by: 0 whenever the bar is hidden, and never
  // negative.
  return CellScrollBarShown(ACol, ARow) ? std::max(0, GetScrollPosition(ACol, ARow)) : 0;
}

// An auto-range scroll bar scrolls a text taller than its row: the page is the row, the range
// the text's height.
void TRivErodovOzar::UpdateAutoRangeScrollBar(int ACol, int ARow, TCellGraphic* Graphic) {
  // A row outside the grid leaves the graphic unchanged, so AddScrollBar keeps its defaults of
  // page 0 and range 100.
  if (ARow < 0 || ARow >= RowCount()) return;
  Graphic->CellAngle = RowHeights(ARow);
  // The height the text takes wrapped in the cell, beside the bar.
  Graphic->CellErrFrom = GetCellTextSize(ACol, ARow, true, true).cy;
}

void TRivErodovOzar::CellTextChanged(int ACol, int ARow) {
  // The base handler runs first. Only an auto-range bar is then recomputed from the new text's
  // height; a fixed-range bar keeps the range it was given.
  TBaseGrid::CellTextChanged(ACol, ARow);
  TCellGraphic* graphic = CellGraphicOfType(ACol, ARow, ctScrollbar);
  if (graphic != nullptr && graphic->CellBoolean) UpdateAutoRangeScrollBar(ACol, ARow, graphic);
}
