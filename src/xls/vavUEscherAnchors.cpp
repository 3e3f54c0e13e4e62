// Client anchors: where a shape lies on its sheet and how it follows row and column edits.
#include "xls/vavUEscherRecords.h"

#include <algorithm>
#include <cmath>

#include "xls/vavUEscherRecordsBuild.h"
#include "xls/vavUSheetPositions.h"
#include "xls/vavUWorkSheet.h"

using namespace EscherBuild;

namespace {

// Adds Delta to v and pins the sum into Min..Max. With v 10, Delta -20 and Min 5 the result is 5,
// so a corner inside deleted cells lands on the first cell after them.
Word ClampedShift(Integer v, Integer Delta, Integer Min, Integer Max) {
  const Integer r = v + Delta;
  if (r > Max) return static_cast<Word>(Max);
  if (r < Min) return static_cast<Word>(Min);
  return static_cast<Word>(r);
}

// std::nearbyint uses the current rounding mode; in the default one halves go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
Integer RoundHalfEvenInt(double v) { return static_cast<Integer>(std::nearbyint(v)); }

// Absolute positions stay within this bound, so that a sum or difference of two of them fits:
// a damaged sheet (huge column widths, an anchor far past the last column) cannot overflow them.
constexpr Int64 MaxAbsolute = (Int64{1} << 30) - 1;

// Narrows to Integer only after pinning into 0..MaxAbsolute, so negative or huge sums become 0 or
// the bound instead of wrapping.
Integer ClampAbsolute(Int64 v) { return static_cast<Integer>(std::clamp<Int64>(v, 0, MaxAbsolute)); }

// The part of a cell's size an anchor offset covers (offset Scale is the whole cell).
Int64 OffsetPart(Integer Size, Integer Offset, double Scale) {
  // Size times Offset over Scale, clamped before rounding so the cast cannot overflow: a 64-unit
  // column with Dx 512 of 1024 gives 32.
  return RoundHalfEvenInt(std::clamp(Size * static_cast<double>(Offset) / Scale, 0.0, static_cast<double>(MaxAbsolute)));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Client anchor

TEscherClientAnchorRecord::TEscherClientAnchorRecord(const TEscherRecordHeader& aEscherHeader,
                                                     TEscherDwgGroupCache* aDwgGroupCache, TEscherDwgCache* aDwgCache,
                                                     TEscherContainerRecord* aParent)
    : TEscherRecordOf(aEscherHeader, aDwgGroupCache, aDwgCache, aParent) {
  // The anchor atom must sit in an SP container, or loading fails; it joins the drawing's anchor
  // list when there is one and becomes the shape's ClientAnchor.
  auto* shape = dynamic_cast<TEscherSpContainerRecord*>(aParent);
  if (!shape) RaiseXls(XlsMsg::EscherLoading);
  if (DwgCache && DwgCache->Anchor) DwgCache->Anchor->Add(this);
  shape->ClientAnchor = this;
}

TEscherClientAnchorRecord::~TEscherClientAnchorRecord() {
  // While the drawing cache is being torn down the anchor list is left alone; the shape's pointer
  // is cleared only if it still names this atom.
  if (DwgCache && !DwgCache->Destroying && DwgCache->Anchor) DwgCache->Anchor->Remove(this);
  auto* shape = static_cast<TEscherSpContainerRecord*>(FParent);
  if (shape && shape->ClientAnchor == this) shape->ClientAnchor = nullptr;
}

std::unique_ptr<TEscherClientAnchorRecord> TEscherClientAnchorRecord::CreateFromData(
    const TClientAnchor& aAnchor, TWorkSheet* sSheet, TEscherDwgGroupCache* aDwgGroupCache, TEscherDwgCache* aDwgCache,
    TEscherContainerRecord* aParent) {
  auto r = std::make_unique<TEscherClientAnchorRecord>(Header(0x0000, EscherId::ClientAnchor, 18), aDwgGroupCache,
                                                       aDwgCache, aParent);
  // Nine zeroed 16-bit fields give PutAnchor room to write; SaveObjectCoords then records where
  // the new anchor lies on sSheet.
  r->SetBuiltData(ArrayOfByte(18, 0));
  r->PutAnchor(aAnchor);
  r->SaveObjectCoords(sSheet);
  return r;
}

TClientAnchor TEscherClientAnchorRecord::GetAnchor() const {
  TClientAnchor a;
  // The 18 bytes hold nine words in the order of the fields below, each at twice its index;
  // shorter data yields a default anchor, and PutAnchor leaves such data unchanged.
  if (Data.size() < 18) return a;
  Word* fields[9] = {&a.Flag, &a.Col1, &a.Dx1, &a.Row1, &a.Dy1, &a.Col2, &a.Dx2, &a.Row2, &a.Dy2};
  for (size_t i = 0; i < 9; ++i) *fields[i] = GetWord(Data, 2 * i);
  return a;
}

void TEscherClientAnchorRecord::PutAnchor(const TClientAnchor& a) {
  if (Data.size() < 18) return;
  const Word fields[9] = {a.Flag, a.Col1, a.Dx1, a.Row1, a.Dy1, a.Col2, a.Dx2, a.Row2, a.Dy2};
  for (size_t i = 0; i < 9; ++i) SetWord(Data, 2 * i, fields[i]);
}

void TEscherClientAnchorRecord::SetAnchor(const TClientAnchor& aAnchor, TWorkSheet* sSheet) {
  PutAnchor(aAnchor);
  // SaveRect is refreshed after the write, so a later RestoreObjectCoords starts from the new
  // position.
  SaveObjectCoords(sSheet);
}

// An anchor past the sheet's last column or row counts as at the last one.
Integer ColToAbsolute(TSheetPositions& Positions, Integer Col, Integer Dx) {
  // Dx counts 1024ths of the column's width: a column starting at 100 with width 64 and Dx 256
  // gives 116; a negative column counts as column 0.
  Col = std::clamp(Col, 0, TBaseRowColRecord::MaxCol);
  return ClampAbsolute(Positions.ColStart(Col) + OffsetPart(Positions.ColWidth(Col), Dx, 1024.0));
}

Integer RowToAbsolute(TSheetPositions& Positions, Integer Row, Integer Dy) {
  Row = std::clamp(Row, 0, TBaseRowColRecord::MaxRow);
  // Dy counts 255ths of the row's height, so Dy 255 adds the whole height.
  return ClampAbsolute(Positions.RowStart(Row) + OffsetPart(Positions.RowHeight(Row), Dy, 255.0));
}

namespace {

// The cell and offset of an absolute position along one axis: the last cell that starts at or
// before it.
template <class TAt, class TStart, class TSize>
void AbsoluteToCell(Integer v, Integer Scale, TAt At, TStart Start, TSize Size, Word& Cell, Word& Offset) {
  // Positions before the sheet's start map to the first cell with offset 0.
  if (v < 0) {
    Cell = 0;
    Offset = 0;
    return;
  }
  // A column starting at 100 and 64 wide, v 132 and Scale 1024 give offset 512; a cell of size 0
  // or less gives offset 0 instead of dividing by zero, and the offset is clamped to 0..Scale.
  const Integer cell = At(v);
  const Integer size = Size(cell);
  const double part = size <= 0 ? 0.0 : static_cast<double>(v - Start(cell)) / size * Scale;
  Cell = static_cast<Word>(cell);
  Offset = static_cast<Word>(RoundHalfEvenInt(std::clamp(part, 0.0, static_cast<double>(Scale))));
}

}  // namespace

void AbsoluteToCol(TSheetPositions& Positions, Integer x, Word& Col, Word& Dx) {
  // Scale 1024 and 255 below match ColToAbsolute and RowToAbsolute, so a position converted there
  // and back keeps its cell and, up to rounding, its offset.
  AbsoluteToCell(
      x, 1024, [&](Int64 v) { return Positions.ColAt(v); }, [&](Integer c) { return Positions.ColStart(c); },
      [&](Integer c) { return Positions.ColWidth(c); }, Col, Dx);
}

void AbsoluteToRow(TSheetPositions& Positions, Integer y, Word& Row, Word& Dy) {
  AbsoluteToCell(
      y, 255, [&](Int64 v) { return Positions.RowAt(v); }, [&](Integer r) { return Positions.RowStart(r); },
      [&](Integer r) { return Positions.RowHeight(r); }, Row, Dy);
}

Integer ColToAbsolute(TWorkSheet& Sheet, Integer Col, Integer Dx) {
  // Each sheet overload opens its own TSheetPositionsScope for one conversion; converting several
  // corners goes through one scope and the TSheetPositions overloads, as SaveObjectCoords does.
  const TSheetPositionsScope scope(&Sheet);
  return ColToAbsolute(scope.Positions(), Col, Dx);
}

Integer RowToAbsolute(TWorkSheet& Sheet, Integer Row, Integer Dy) {
  const TSheetPositionsScope scope(&Sheet);
  return RowToAbsolute(scope.Positions(), Row, Dy);
}

void AbsoluteToCol(TWorkSheet& Sheet, Integer x, Word& Col, Word& Dx) {
  const TSheetPositionsScope scope(&Sheet);
  AbsoluteToCol(scope.Positions(), x, Col, Dx);
}

void AbsoluteToRow(TWorkSheet& Sheet, Integer y, Word& Row, Word& Dy) {
  const TSheetPositionsScope scope(&Sheet);
  AbsoluteToRow(scope.Positions(), y, Row, Dy);
}

void TEscherClientAnchorRecord::SaveObjectCoords(TWorkSheet* sSheet) {
  if (!sSheet) return;
  const TClientAnchor a = GetAnchor();
  // Kind 0 anchors (Flag & 3) follow their cells in ArrangeInsertRowsAndCols and
  // RestoreObjectCoords ignores them, so nothing is recorded.
  if ((a.Flag & 3) == 0) return;
  const TSheetPositionsScope scope(sSheet);
  TSheetPositions& at = scope.Positions();
  // Absolute corners are taken while sSheet still has the sizes the anchor was placed with, so
  // RestoreObjectCoords can refit them after sizes change.
  SaveRect.x1 = ColToAbsolute(at, a.Col1, a.Dx1);
  SaveRect.x2 = ColToAbsolute(at, a.Col2, a.Dx2);
  SaveRect.y1 = RowToAbsolute(at, a.Row1, a.Dy1);
  SaveRect.y2 = RowToAbsolute(at, a.Row2, a.Dy2);
}

void TEscherClientAnchorRecord::RestoreObjectCoords(TWorkSheet* dSheet) {
  if (!dSheet) return;
  TClientAnchor a = GetAnchor();
  if ((a.Flag & 3) == 0) return;
  const TSheetPositionsScope scope(dSheet);
  TSheetPositions& at = scope.Positions();
  // Kinds 1 and 2 keep the top-left cell and offsets and rebuild the bottom-right corner so the
  // saved width and height stay: saved x1 100 and x2 300 with a new x1 of 150 put x2 at 350. Kind
  // 3 puts all four corners back at their saved positions.
  switch (a.Flag & 3) {
    case 1:
    case 2: {
      const Integer x1 = ColToAbsolute(at, a.Col1, a.Dx1);
      const Integer y1 = RowToAbsolute(at, a.Row1, a.Dy1);
      AbsoluteToCol(at, x1 + SaveRect.x2 - SaveRect.x1, a.Col2, a.Dx2);
      AbsoluteToRow(at, y1 + SaveRect.y2 - SaveRect.y1, a.Row2, a.Dy2);
      break;
    }
    default:
      AbsoluteToCol(at, SaveRect.x1, a.Col1, a.Dx1);
      AbsoluteToCol(at, SaveRect.x2, a.Col2, a.Dx2);
      AbsoluteToRow(at, SaveRect.y1, a.Row1, a.Dy1);
      AbsoluteToRow(at, SaveRect.y2, a.Row2, a.Dy2);
      break;
  }
  PutAnchor(a);
}

bool TEscherClientAnchorRecord::AllowCopy(Integer FirstRow, Integer LastRow, Integer FirstCol, Integer LastCol) const {
  const TClientAnchor a = GetAnchor();
  const Integer kind = a.Flag & 3;
  // Only kinds 0 and 2 go with a copied range, and only when both corners' rows and columns lie
  // inside it, bounds included.
  return (kind == 0 || kind == 2) && a.Row1 >= FirstRow && a.Row2 <= LastRow && a.Col1 >= FirstCol && a.Col2 <= LastCol;
}

bool TEscherClientAnchorRecord::AllowDelete(Integer FirstRow, Integer LastRow, Integer FirstCol, Integer LastCol) const {
  const TClientAnchor a = GetAnchor();
  // True only for kind 0 anchors whose corners lie wholly inside the range, bounds included.
  return (a.Flag & 3) == 0 && a.Row1 >= FirstRow && a.Row2 <= LastRow && a.Col1 >= FirstCol && a.Col2 <= LastCol;
}

void TEscherClientAnchorRecord::ArrangeInsertRowsAndCols(Integer aRowPos, Integer aRowCount, Integer aColPos,
                                                         Integer aColCount, TWorkSheet* dSheet, bool Forced,
                                                         const TSheetInfo& SheetInfo) {
  if (SheetInfo.FormulaSheet != SheetInfo.InsSheet || Data.size() < 18) return;
  TClientAnchor a = GetAnchor();
  // Forced treats the anchor as kind 2: its cells move but its size is kept.
  const Integer kind = Forced ? 2 : (a.Flag & 3);
  // One corner along one axis, moved when it lies at or past the insertion point.
  auto corner = [](Word& v, Word& offset, Integer pos, Integer count, Integer max) {
    if (v < pos) return;
    // A deletion has a negative count, and a corner that lands before pos lay inside the deleted
    // cells: it loses its offset and ClampedShift pins it at pos. With pos 5 and count -3, a
    // corner on row 6 becomes row 5 offset 0, while one on row 8 becomes row 5 keeping its offset.
    if (v + count < pos) offset = 0;
    v = ClampedShift(v, count, pos, max);
  };
  // Kind 0 moves each corner on its own, so the shape stretches or shrinks with the inserted or
  // deleted cells.
  if (kind == 0) {
    corner(a.Row1, a.Dy1, aRowPos, aRowCount, TBaseRowColRecord::MaxRow);
    corner(a.Row2, a.Dy2, aRowPos, aRowCount, TBaseRowColRecord::MaxRow);
    corner(a.Col1, a.Dx1, aColPos, aColCount, TBaseRowColRecord::MaxCol);
    corner(a.Col2, a.Dx2, aColPos, aColCount, TBaseRowColRecord::MaxCol);
    PutAnchor(a);
    return;
  }
  if (kind == 1 || kind == 2) {
    // Moves the first corner, then the second by the distance the first actually moved, never
    // above the first: Row1 10 and Row2 14 with pos 5 and count 3 become 13 and 17. Nothing moves
    // when the first corner lies before pos.
    auto keepSize = [](Word& v1, Word& v2, Integer pos, Integer count, Integer max) {
      if (v1 < pos) return;
      const Integer before = v1;
      v1 = ClampedShift(v1, count, pos, max);
      v2 = ClampedShift(v2, v1 - before, v1, max);
    };
    keepSize(a.Row1, a.Row2, aRowPos, aRowCount, TBaseRowColRecord::MaxRow);
    keepSize(a.Col1, a.Col2, aColPos, aColCount, TBaseRowColRecord::MaxCol);
    PutAnchor(a);
  }
  // Kinds 1 to 3 are then refitted from SaveRect on dSheet; kind 3 gets no cell shift and relies
  // on this alone.
  RestoreObjectCoords(dSheet);
}

std::unique_ptr<TEscherRecord> TEscherClientAnchorRecord::DoCopyTo(TEscherDwgCache* NewDwgCache, Integer RowOfs,
                                                                   Integer ColOfs, TWorkSheet* dSheet) {
  // The copy keeps the original's saved absolute rectangle; its cells move by RowOfs and ColOfs
  // with offsets kept, and RestoreObjectCoords refits it on dSheet by its kind.
  std::unique_ptr<TEscherRecord> copy = TEscherDataRecord::DoCopyTo(NewDwgCache, RowOfs, ColOfs, dSheet);
  auto& anchor = static_cast<TEscherClientAnchorRecord&>(*copy);
  anchor.SaveRect = SaveRect;
  if (anchor.Data.size() >= 18) {
    TClientAnchor a = anchor.GetAnchor();
    // A copy that would reach past the sheet stops at its edge rather than wrap to its top.
    const auto moved = [](Word v, Integer by, Integer max) { return static_cast<Word>(std::clamp(v + by, 0, max)); };
    a.Row1 = moved(a.Row1, RowOfs, TBaseRowColRecord::MaxRow);
    a.Row2 = moved(a.Row2, RowOfs, TBaseRowColRecord::MaxRow);
    a.Col1 = moved(a.Col1, ColOfs, TBaseRowColRecord::MaxCol);
    a.Col2 = moved(a.Col2, ColOfs, TBaseRowColRecord::MaxCol);
    anchor.PutAnchor(a);
    anchor.RestoreObjectCoords(dSheet);
  }
  return copy;
}
