// The base grid's cell model: properties objects in the object slots, merged blocks and the
// rectangles of cells and blocks.
#include <algorithm>
#include <map>
#include <unordered_set>

#include "classlib/GraphicsObjects.h"
#include "grid/base/BaseGrid.h"
#include "grid/base/HTMLTextOperations.h"

// ---- Cell properties and objects ----

// Columns here are columns of the cell store: the walks over every column of a row go over
// AllColCount of them, hidden columns included.

TCellProperties* TBaseGrid::GetCellProperties(int ACol, int ARow) {
  if (TCellProperties* existing = Props(ACol, ARow)) return existing;
  TFont font;
  TBrush brush;
  TColor colorTo = clNone, mirrorColor = clNone, mirrorColorTo = clNone;
  TAlignment ha = taLeftJustify;
  TVAlignment va = vtaTop;
  bool ww = FWordWrap;
  TCellGradientDirection gd = GradientVertical;
  // The look is taken while the cell has no properties yet: asked with the new object in place,
  // the look would read that object's blank fields and lose the grid's defaults (its alignment).
  GetCellLook(ACol, ARow, &font, &brush, colorTo, mirrorColor, mirrorColorTo, ha, va, ww, gd);
  // A look hook may have given the cell its properties meanwhile: those stand.
  if (TCellProperties* existing = Props(ACol, ARow)) return existing;
  auto* props = new TCellProperties(this, ACol, ARow);
  SetRawCellObject(ACol, ARow, props);
  // Straight into the fields: a new object repaints nothing.
  props->SetCalcType(acNONE);
  props->SetAlignment(ha);
  props->FVAlignment = va;
  props->FWordWrap = ww;
  props->SetFontName(font.Name());
  props->SetFontSize(font.Size());
  props->SetFontStyle(font.Style());
  props->SetFontColor(font.Color());
  props->FBrushColor = brush.Color();
  props->FBrushColorTo = colorTo;
  props->SetGradientDirection(gd);
  return props;
}

void TBaseGrid::SetCellProperties(int ACol, int ARow, TCellProperties* Value) {
  TCellProperties* old = Props(ACol, ARow);
  if (old == Value) return;
  // A cell of a merged block stays in it: a new object takes over the cell's place (the base's
  // span, a covered cell's offset to its base), and the cell is never left without one, which
  // would leave the block covering a cell of no block.
  const auto inBlock = [](const TCellProperties* P) { return P != nullptr && (P->CellSpanX() > 0 || P->CellSpanY() > 0); };
  if (inBlock(old) && Value == nullptr) return;
  if (Value != nullptr && HoldsProperties(Value)) return;
  // The graphic goes out of the cell with its properties, as through SetCellGraphicObject, so
  // that what the graphic stood for (a node and the rows it hid) goes with it.
  if (old != nullptr && old->GraphicObject() != nullptr && (Value == nullptr || Value->GraphicObject() != old->GraphicObject())) {
    CellGraphicLeaving(ACol, ARow);
    old = Props(ACol, ARow);
  }
  // Column 0's properties hold the row's node level, the count of the nodes around the row: it
  // belongs to the outline, not to the look a caller gives, so it stays with the row.
  if (ACol == 0 && old != nullptr && Value != nullptr) Value->SetNodeLevel(old->NodeLevel());
  if (inBlock(old)) {
    if (Value == nullptr) return;
    Value->SetCellSpanX(old->CellSpanX());
    Value->SetCellSpanY(old->CellSpanY());
    Value->SetIsBaseCell(old->IsBaseCell());
  }
  TObject* dropped = old != nullptr && (Value == nullptr || Value->GraphicObject() != old->GraphicObject())
                         ? old->GraphicObject()
                         : nullptr;
  delete old;
  SetRawCellObject(ACol, ARow, Value);
  if (dropped != nullptr) CellGraphicDropped(dropped);
}

bool TBaseGrid::HoldsProperties(const TCellProperties* P) const {
  if (!FHasCellProps) return false;
  int cols = 0, rows = 0;
  StoredExtent(cols, rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (Props(c, r) == P) return true;
  return HiddenRowsHold(P);
}

void TBaseGrid::SetObjects(int ACol, int ARow, TObject* Value) {
  if (ACol < 0 || ARow < 0 || Value == GetRawCellObject(ACol, ARow)) return;
  auto* props = dynamic_cast<TCellProperties*>(Value);
  if (Value != nullptr && props == nullptr) return;
  SetCellProperties(ACol, ARow, props);
}

void TBaseGrid::AssignLine(bool IsRow, int Index, TStrings* Source) {
  std::vector<String> texts;
  if (Source != nullptr)
    for (int i = 0; i < Source->Count(); ++i) texts.push_back(Source->Strings(i));
  WriteLineTexts(IsRow, Index, texts);
}

void TBaseGrid::WriteLineTexts(bool IsRow, int Index, const std::vector<String>& Texts) {
  const int count = IsRow ? RowListCount() : RowCount();
  std::vector<TBlockWriteCell> cells(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    TBlockWriteCell& cell = cells[static_cast<size_t>(i)];
    cell.Col = IsRow ? i : Index;
    cell.Row = IsRow ? Index : i;
    if (static_cast<size_t>(i) < Texts.size()) cell.Value = Texts[static_cast<size_t>(i)];
  }
  if (!BlockWriteKeepsValues(cells)) return;
  for (const TBlockWriteCell& cell : cells) SetCells(cell.Col, cell.Row, cell.Value);
}

// A cell of a merged block keeps them, as with FreeCellPropertiesRect below: they hold the
// block, and without them the rest of it would cover cells of no block (a covered cell would
// show the text it had before the merge again).
void TBaseGrid::FreeCellProperties(int ACol, int ARow) {
  if (IsMergedCell(ACol, ARow)) return;
  // A node's graphic is the node: freed alone it would leave the rows it hid hidden, with no
  // node left to show them.
  if (const TCellProperties* props = Props(ACol, ARow); props != nullptr && props->GraphicObject() != nullptr) {
    SetCellProperties(ACol, ARow, nullptr);
    return;
  }
  delete Props(ACol, ARow);
  SetRawCellObject(ACol, ARow, nullptr);
}

// A merged block is one cell: its properties hold the block, so a free that met only part of it
// would leave the rest covering cells of no block. The cells of a block the rectangle meets
// keep their properties unless the whole block lies inside it, hidden rows included (a block
// over hidden rows keeps their cells' properties there, out of the rectangle's reach).
bool TBaseGrid::BlockLiesWhollyIn(int ACol, int ARow, int Col1, int Row1, int Col2, int Row2) const {
  if (!IsMergedCell(ACol, ARow) || StandsInForHiddenBase(ACol, ARow)) return false;
  const TRect block = FullCell(ACol, ARow);
  const TCellProperties* base = BlockBaseProps(ACol, ARow);
  const int rows = block.Bottom - block.Top;
  return block.Left >= Col1 && block.Right <= Col2 && block.Top >= Row1 && block.Bottom <= Row2 && base != nullptr &&
         base->CellSpanY() == rows && RealRowIndex(block.Bottom) - RealRowIndex(block.Top) == rows;
}

void TBaseGrid::FreeCellPropertiesRect(int Col1, int Row1, int Col2, int Row2) {
  if (!FHasCellProps) return;
  if (!FDestroying && FreeingRemovesNodes(Col1, Row1, Col2, Row2)) return;
  const auto wholeInside = [&](int c, int r) { return BlockLiesWhollyIn(c, r, Col1, Row1, Col2, Row2); };
  // A block wholly inside is split first, as SplitCells leaves it (the merge count follows);
  // then it holds no merged cell any more.
  std::vector<TPoint> whole;
  for (int c = Col1; c <= Col2; ++c)
    for (int r = Row1; r <= Row2; ++r)
      if (Props(c, r) != nullptr && IsMergedCell(c, r) && wholeInside(c, r) &&
          std::find(whole.begin(), whole.end(), BaseCell(c, r)) == whole.end())
        whole.push_back(BaseCell(c, r));
  for (const TPoint& base : whole) SplitCells(base.X, base.Y);
  FreeCellPropertiesIn(Col1, Row1, Col2, Row2, [&](int c, int r) { return !IsMergedCell(c, r); });
}

void TBaseGrid::FreeCellPropertiesIn(int Col1, int Row1, int Col2, int Row2, const std::function<bool(int, int)>& Frees) {
  if (!FHasCellProps) return;
  // A properties object or graphic reached from two slots (a move half done) goes once.
  std::unordered_set<TObject*> freed;
  for (int c = Col1; c <= Col2; ++c) {
    for (int r = Row1; r <= Row2; ++r) {
      // The slot is looked up as a plain object first: it may point to one freed already.
      TObject* slot = GetRawCellObject(c, r);
      if (slot == nullptr || (Frees && !Frees(c, r))) continue;
      SetRawCellObject(c, r, nullptr);
      if (!freed.insert(slot).second) continue;
      auto* props = static_cast<TCellProperties*>(slot);
      TObject* graphic = props->GraphicObject();
      // A graphic met before may be gone already: look it up before asking its class.
      if (graphic != nullptr && freed.count(graphic) == 0 && graphic->ClassName() == "TCellGraphic") {
        freed.insert(graphic);
        delete graphic;
      }
      delete props;
    }
  }
}

void TBaseGrid::FreeAllCellProperties() {
  // Nodes that go show the rows they hid, nested nodes among them: those rows are freed in
  // the next round.
  int rows = 0;
  do {
    rows = RowCount();
    FreeCellPropertiesRect(0, 0, AllColCount() - 1, RowCount() - 1);
  } while (RowCount() != rows);
}

// A cell of a block the clear meets in part keeps its slot, and the text written through it
// is the block's: the block stays one cell, emptied, and no covered cell comes loose showing
// its own old text. The cells of a block wholly inside go one by one, its base first: once
// the base's slot is empty the covered cells read as plain cells and go too.
void TBaseGrid::ClearSlotOf(int ACol, int ARow, int Col1, int Row1, int Col2, int Row2) {
  if (!IsMergedCell(ACol, ARow) || BlockLiesWhollyIn(ACol, ARow, Col1, Row1, Col2, Row2)) {
    if (const TCellProperties* props = Props(ACol, ARow); props != nullptr && props->GraphicObject() != nullptr)
      CellSlotLeaving(ACol, ARow);
    SetRawCellObject(ACol, ARow, nullptr);
  }
  SetCells(ACol, ARow, "");
}

void TBaseGrid::ClearCellAndObject(int ACol, int ARow) { ClearSlotOf(ACol, ARow, ACol, ARow, ACol, ARow); }

// A node cleared on the way shows the rows it hid: they are rows of the column too.
void TBaseGrid::ClearColumnCells(int ACol) {
  for (int r = 0; r < RowCount(); ++r) ClearSlotOf(ACol, r, ACol, 0, ACol, RowCount() - 1);
}

void TBaseGrid::ClearRowCells(int ARow) {
  const int last = AllColCount() - 1;
  for (int c = 0; c <= last; ++c) ClearSlotOf(c, ARow, 0, ARow, last, ARow);
}

void TBaseGrid::ClearRowCellsFreeing(int ARow) {
  const int last = AllColCount() - 1;
  FreeCellPropertiesIn(0, ARow, last, ARow, [this, ARow, last](int C, int R) {
    return !IsMergedCell(C, R) || BlockLiesWhollyIn(C, R, 0, ARow, last, ARow);
  });
  ClearRowCells(ARow);
}

int TBaseGrid::GetCellObject(int ACol, int ARow) const {
  const TCellProperties* props = Props(ACol, ARow);
  return props != nullptr ? props->CellObject() : 0;
}

// Making properties must not leave a blank in an empty cell: a blank stands in the cell while
// they are set, and the empty text is written back afterwards. Empty is the stored text (the
// block's), not the shown one: a display hook may show a stored text as empty, and writing the
// empty text back would then wipe it.
template <class F>
void TBaseGrid::WithBlankIfEmpty(int ACol, int ARow, F SetProps) {
  const bool empty = BlockStoredText(ACol, ARow).empty();
  if (empty) SetCells(ACol, ARow, " ");
  SetProps();
  if (empty) SetCells(ACol, ARow, "");
}

void TBaseGrid::SetCellObject(int ACol, int ARow, int Value) {
  WithBlankIfEmpty(ACol, ARow, [&] { GetCellProperties(ACol, ARow)->SetCellObject(Value); });
}

TObject* TBaseGrid::GetCellGraphicObject(int ACol, int ARow) const { return PropertiesGraphic(Props(ACol, ARow)); }

// A graphic replaced by another one is in no cell any more, as one SetCellProperties drops: a
// grid that owns its cells' graphics frees it. Taken off with none in its place, it goes to the
// caller.
void TBaseGrid::SetCellGraphicObject(int ACol, int ARow, TObject* Graphic) {
  if (FDestroying) return;
  if (GetCellGraphicObject(ACol, ARow) != Graphic) CellGraphicLeaving(ACol, ARow);
  TObject* replaced = Graphic != nullptr ? GetCellGraphicObject(ACol, ARow) : nullptr;
  WithBlankIfEmpty(ACol, ARow, [&] { GetCellProperties(ACol, ARow)->SetGraphicObject(Graphic); });
  if (replaced != nullptr && replaced != Graphic) CellGraphicDropped(replaced);
}

// ---- Merged cells ----

// A covered cell keeps its offset to the base in real rows: rows hidden out of the store
// between them do not count. A block whose base row is hidden stays the block: the first shown
// cell of the base's column stands in for the base on screen (BlockBaseProps and
// BlockStoredText reach the hidden base through it). A covered cell whose base is gone
// otherwise (removed or moved away) stands alone, so that it never reads or writes a cell
// outside its block.
TPoint TBaseGrid::BaseCell(int ACol, int ARow) const {
  const TCellProperties* props = Props(ACol, ARow);
  if (props == nullptr) return Point(ACol, ARow);
  const TPoint stored = props->GetBaseCell(ACol, ARow);
  if (stored.X == ACol && stored.Y == ARow) return stored;
  const int dx = ACol - stored.X, dy = ARow - stored.Y;
  if (stored.X < 0) return Point(ACol, ARow);
  int baseRow = ARow;
  if (dy != 0) {
    const int real = RealRowIndex(ARow) - dy;
    if (real < 0) return Point(ACol, ARow);
    baseRow = DisplRowIndex(real);
    if (baseRow < 0 || baseRow >= RowCount()) return Point(ACol, ARow);
    if (RealRowIndex(baseRow) != real) {
      // The base row is hidden: baseRow is the first shown row after it.
      const TCellProperties* hidden = baseRow <= ARow ? StandInBase(stored.X, baseRow) : nullptr;
      if (hidden == nullptr || hidden->CellSpanX() < dx || hidden->CellSpanY() < dy) return Point(ACol, ARow);
      return Point(stored.X, baseRow);
    }
  }
  const TCellProperties* base = Props(stored.X, baseRow);
  if (base == nullptr || !base->IsBaseCell() || base->CellSpanX() < dx || base->CellSpanY() < dy)
    return Point(ACol, ARow);
  return Point(stored.X, baseRow);
}

const TCellProperties* TBaseGrid::StandInBase(int ACol, int ARow) const {
  const TCellProperties* props = Props(ACol, ARow);
  if (props == nullptr || props->IsBaseCell() || props->CellSpanX() != 0 || props->CellSpanY() <= 0) return nullptr;
  const int real = RealRowIndex(ARow) - props->CellSpanY();
  // Only while the base row is hidden, and only the first shown row after it stands in.
  if (real < 0 || DisplRowIndex(real) != ARow || RealRowIndex(ARow) == real) return nullptr;
  const TCellProperties* base = HiddenRowProps(ACol, real);
  if (base == nullptr || !base->IsBaseCell() || base->CellSpanY() < props->CellSpanY() || base->CellSpanX() < 0)
    return nullptr;
  return base;
}

const TCellProperties* TBaseGrid::BlockBaseProps(int ACol, int ARow) const {
  const TPoint base = BaseCell(ACol, ARow);
  const TCellProperties* props = Props(base.X, base.Y);
  return props == nullptr || props->IsBaseCell() ? props : StandInBase(base.X, base.Y);
}

int TBaseGrid::StandInBaseRealRow(int ACol, int ARow) const {
  return StandInBase(ACol, ARow) != nullptr ? RealRowIndex(ARow) - Props(ACol, ARow)->CellSpanY() : -1;
}

String TBaseGrid::BlockStoredText(int ACol, int ARow) const {
  const TPoint base = BaseCell(ACol, ARow);
  const int hidden = StandInBaseRealRow(base.X, base.Y);
  return hidden >= 0 ? HiddenRowText(base.X, hidden) : TStringGrid::Cells(base.X, base.Y);
}

void TBaseGrid::SetBlockStoredText(int ACol, int ARow, const String& Value) {
  const TPoint base = BaseCell(ACol, ARow);
  const int hidden = StandInBaseRealRow(base.X, base.Y);
  if (hidden >= 0)
    SetHiddenRowText(base.X, hidden, Value);
  else
    TStringGrid::SetCells(base.X, base.Y, Value);
}

bool TBaseGrid::BlockTagged(int ACol, int ARow) const {
  const TPoint base = BaseCell(ACol, ARow);
  const int hidden = StandInBaseRealRow(base.X, base.Y);
  return hidden >= 0 ? HiddenRowTagged(base.X, hidden) : TStringGrid::CellTagged(base.X, base.Y);
}

void TBaseGrid::SetBlockTagged(int ACol, int ARow, bool Tagged) {
  const TPoint base = BaseCell(ACol, ARow);
  const int hidden = StandInBaseRealRow(base.X, base.Y);
  if (hidden >= 0)
    SetHiddenRowTagged(base.X, hidden, Tagged);
  else
    SetCellTagged(base.X, base.Y, Tagged);
}

bool TBaseGrid::TextTagged(int ACol, int ARow) const {
  // Cells reads the cell's own text unless the cell has properties (it may be in a block).
  if (Props(ACol, ARow) == nullptr && BaseCell(ACol, ARow) == Point(ACol, ARow)) return TStringGrid::CellTagged(ACol, ARow);
  return BlockTagged(ACol, ARow);
}

String TBaseGrid::UntaggedText(int ACol, int ARow, const String& Text) const {
  return TextTagged(ACol, ARow) ? WithoutHighlights(Text) : Text;
}

String TBaseGrid::UntaggedRawText(int ACol, int ARow) const {
  const String text = GetRawCellText(ACol, ARow);
  return RawCellTagged(ACol, ARow) ? WithoutHighlights(text) : text;
}

TCellProperties* TBaseGrid::BaseProps(int ACol, int ARow) const {
  TPoint base = BaseCell(ACol, ARow);
  return Props(base.X, base.Y);
}

bool TBaseGrid::ResolveBaseCell(int ACol, int ARow, int& BaseCol, int& BaseRow) const {
  TPoint base = BaseCell(ACol, ARow);
  BaseCol = base.X;
  BaseRow = base.Y;
  return base.X == ACol && base.Y == ARow;
}

bool TBaseGrid::IsBaseCell(int ACol, int ARow) const {
  const TCellProperties* props = Props(ACol, ARow);
  return props == nullptr || props->IsBaseCell();
}

bool TBaseGrid::IsMergedCell(int ACol, int ARow) const {
  const TCellProperties* props = Props(ACol, ARow);
  if (props == nullptr || (props->CellSpanX() <= 0 && props->CellSpanY() <= 0)) return false;
  // A covered cell cut off from its base is merged no more; one standing in for a hidden base is.
  return props->IsBaseCell() || BaseCell(ACol, ARow) != Point(ACol, ARow) || StandInBase(ACol, ARow) != nullptr;
}

bool TBaseGrid::BlockWriteKeepsValues(const std::vector<TBlockWriteCell>& Cells) const {
  if (FMergeCount == 0) return true;
  std::map<std::pair<int, int>, const TBlockWriteCell*> taken;
  for (const TBlockWriteCell& cell : Cells) {
    if (cell.Row < 0 || cell.Row >= RowCount() || cell.Col < 0) continue;
    if (!IsMergedCell(cell.Col, cell.Row)) continue;
    if (cell.CarriesMerge) return false;
    const TPoint base = BaseCell(cell.Col, cell.Row);
    const auto [at, first] = taken.try_emplace({base.X, base.Y}, &cell);
    if (first) continue;
    const TBlockWriteCell& other = *at->second;
    if (cell.Unique || other.Unique || cell.Value != other.Value) return false;
  }
  return true;
}

// The cell standing in for a hidden base is where the block shows: no non-base cell.
bool TBaseGrid::IsMergedNonBaseCell(int ACol, int ARow) const {
  return IsMergedCell(ACol, ARow) && BaseCell(ACol, ARow) != Point(ACol, ARow);
}

bool TBaseGrid::IsXMergedCell(int ACol, int ARow) const {
  return Props(ACol, ARow) != nullptr && CellSpan(ACol, ARow).X > 0;
}

bool TBaseGrid::IsYMergedCell(int ACol, int ARow) const {
  return Props(ACol, ARow) != nullptr && CellSpan(ACol, ARow).Y > 0;
}

// Hidden rows leave the block shorter, and it ends above the first row whose cell belongs to
// another block, stands cut off from this one or is plain (a row inserted into the block, or
// moved in by a sort or a swap): such a row reads and writes its own text, so it must show it.
TPoint TBaseGrid::CellSpan(int ACol, int ARow) const {
  const TCellProperties* props = Props(ACol, ARow);
  if (props == nullptr || props->CellSpanX() == -1 || props->CellSpanY() == -1) return Point(0, 0);
  const TPoint base = BaseCell(ACol, ARow);
  const TCellProperties* baseProps = BlockBaseProps(ACol, ARow);
  if (baseProps == nullptr || baseProps->CellSpanX() < 0 || baseProps->CellSpanY() < 0) return Point(0, 0);
  // The base's real row: a stand-in lies below its hidden base.
  const TCellProperties* shownBase = Props(base.X, base.Y);
  const int realTop = RealRowIndex(base.Y) - (shownBase->IsBaseCell() ? 0 : shownBase->CellSpanY());
  int last = base.Y;
  const int end = std::min(DisplRowIndex(realTop + baseProps->CellSpanY() + 1) - 1, RowCount() - 1);
  for (int r = base.Y + 1; r <= end; ++r) {
    const TCellProperties* below = Props(base.X, r);
    if (below == nullptr || below->IsBaseCell() || BaseCell(base.X, r) != base) break;
    last = r;
  }
  return Point(baseProps->CellSpanX(), last - base.Y);
}

TPoint TBaseGrid::CellExt(int ACol, int ARow) const {
  TPoint span = CellSpan(ACol, ARow);
  if (span.X == 0 && span.Y == 0) return span;
  TPoint base = BaseCell(ACol, ARow);
  return Point(base.X + span.X - ACol, base.Y + span.Y - ARow);
}

TRect TBaseGrid::FullCell(int ACol, int ARow) const {
  TPoint base = BaseCell(ACol, ARow);
  TPoint span = CellSpan(ACol, ARow);
  return Rect(base.X, base.Y, base.X + span.X, base.Y + span.Y);
}

TRect TBaseGrid::ShownFullCell(int ACol, int ARow) const {
  if (ACol < 0 || ARow < 0 || ACol >= ColCount()) return Rect(ACol, ARow, ACol, ARow);
  const TRect block = FullCell(RealColIndex(ACol), ARow);
  return Rect(DisplColFromReal(block.Left), block.Top, DisplColFromReal(block.Right + 1) - 1, block.Bottom);
}

TPoint TBaseGrid::ShownBaseCell(int ACol, int ARow) const {
  const TRect block = ShownFullCell(ACol, ARow);
  return Point(block.Left, block.Top);
}

int TBaseGrid::MinRowSpan(int ARow) const {
  int result = RowCount();
  for (int c = 0; c < AllColCount(); ++c) {
    int y = CellSpan(c, ARow).Y;
    if (y > 0 && y < result) result = y;
  }
  return result;
}

int TBaseGrid::MaxRowSpan(int ARow) const {
  int result = 0;
  for (int c = 0; c < AllColCount(); ++c) {
    int y = CellSpan(c, ARow).Y;
    if (y > 0 && y < RowCount() && y > result) result = y;
  }
  return result;
}

bool TBaseGrid::RowSpanIdentical(int ARow1, int ARow2) const {
  bool counted = false;
  for (int c = 0; c < AllColCount(); ++c) {
    if (CellSpan(c, ARow1).Y > 0 && CellSpan(c, ARow2).Y > 0) {
      counted = true;
      if (BaseCell(c, ARow1).Y != BaseCell(c, ARow2).Y) return false;
    }
  }
  return counted;
}

bool TBaseGrid::ColSpanIdentical(int ACol1, int ACol2) const {
  bool counted = false;
  for (int r = 0; r < RowCount(); ++r) {
    int x1 = CellSpan(ACol1, r).X, x2 = CellSpan(ACol2, r).X;
    if (x1 > 0 && x2 > 0) {
      counted = true;
      if (BaseCell(ACol1, r).X != BaseCell(ACol2, r).X) return false;
    } else if (x1 != x2) {
      return false;
    }
  }
  return counted;
}

void TBaseGrid::MoveToBaseCell() {
  if (ShownProps(Col(), Row()) == nullptr) return;
  TPoint base = ShownBaseCell(Col(), Row());
  SetCol(base.X);
  SetRow(base.Y);
}

// The rows are display rows; the vertical spans and offsets are kept in real rows, as CellSpan
// and BaseCell read them, so a block over a hidden row still covers every row it was given.
void TBaseGrid::MergeCells(int c, int r, int SpanX, int SpanY) {
  // A block is made of the grid's cells: with its base outside the grid its covered cells would
  // name a base no routine reaches, and their texts could no longer be read, so nothing changes;
  // one reaching past the last column or row covers the cells there are.
  if (c < 0 || r < 0 || c >= AllColCount() || r >= RowCount()) return;
  SpanX = static_cast<int>(std::min<int64_t>(SpanX, AllColCount() - c));
  SpanY = static_cast<int>(std::min<int64_t>(SpanY, RowCount() - r));
  EndEditBeforeMerge(c, r, SpanX, SpanY);
  // An older block the new one takes part of is split first: its cells outside the new block
  // would otherwise still name a base that no longer spans them.
  for (int i = c; i < c + SpanX; ++i)
    for (int j = r; j < r + SpanY; ++j)
      if (IsMergedCell(i, j)) SplitCells(i, j);
  ++FMergeCount;
  for (int i = c; i < c + SpanX; ++i) {
    for (int j = r; j < r + SpanY; ++j) {
      TCellProperties* props = GetCellProperties(i, j);
      const bool base = i == c && j == r;
      props->SetIsBaseCell(base);
      props->SetCellSpanX(base ? SpanX - 1 : i - c);
      props->SetCellSpanY(SpanYRealOffset(r, base ? r + SpanY - 1 : j));
    }
  }
  if (SpanX > 0 && SpanY > 1) CoverHiddenRowsOfBlock(c, r, SpanX, SpanY);
  for (int i = c; i < c + SpanX; ++i)
    for (int j = r; j < r + SpanY; ++j) RepaintCell(DisplColFromReal(i), j);
}

void TBaseGrid::SplitCells(int c, int r) {
  // As with MergeCells, only the grid's cells: properties made outside it would surface on a
  // cell the grid grows into later.
  if (c < 0 || r < 0 || c >= AllColCount() || r >= RowCount()) return;
  GetCellProperties(c, r);
  TPoint base = BaseCell(c, r);
  TCellProperties* shownBase = GetCellProperties(base.X, base.Y);
  // A block whose base row is hidden splits from the cell standing in for it.
  const TCellProperties* hiddenBase = StandInBase(base.X, base.Y);
  const TCellProperties* baseProps = hiddenBase != nullptr ? hiddenBase : shownBase;
  // A cell that is not merged splits nothing, and the count of merges stays.
  if (baseProps->CellSpanX() < 0 || baseProps->CellSpanY() < 0) return;
  const TPoint span = CellSpan(base.X, base.Y);
  const int sx = baseProps->CellSpanX(), sy = span.Y;
  const int realTop = RealRowIndex(base.Y) - (hiddenBase != nullptr ? shownBase->CellSpanY() : 0);
  // Hidden rows at the block's end are its cells too, though no shown row follows them.
  const int realBottom = realTop + baseProps->CellSpanY();
  for (int i = base.X; i <= base.X + sx; ++i) {
    for (int j = base.Y; j <= base.Y + sy; ++j) {
      TCellProperties* cell = GetCellProperties(i, j);
      cell->SetIsBaseCell(true);
      cell->SetCellSpanX(-1);
      cell->SetCellSpanY(-1);
    }
  }
  if (realBottom > realTop) UncoverHiddenRowsOfBlock(base.X, sx + 1, realTop, realBottom);
  for (int i = base.X; i <= base.X + sx; ++i)
    for (int j = base.Y; j <= base.Y + sy; ++j) RepaintCell(DisplColFromReal(i), j);
  --FMergeCount;
}

// Display rows From and To; their distance in real rows (the display distance where To lies
// outside the rows).
int TBaseGrid::SpanYRealOffset(int From, int To) const {
  if (From < 0 || To < 0 || To >= RowCount() || From >= RowCount()) return To - From;
  return RealRowIndex(To) - RealRowIndex(From);
}

// ---- Geometry ----

TRect TBaseGrid::CalcCellRect(int ACol, int ARow) const {
  int64_t x = 0, y = 0;
  for (int c = 0; c < ACol; ++c) x += ColWidths(c);
  for (int r = 0; r < ARow; ++r) y += RowHeights(r);
  // Scrolling cells start where the fixed ones end, LeftCol (TopRow) first. The string grid
  // draws no lines of its own, so that is the sum of the fixed sizes.
  int64_t dx = 0, dy = 0;
  if (ACol >= FixedCols()) {
    for (int c = 0; c < LeftCol(); ++c) dx -= ColWidths(c);
    dx += FixedColsWidth();
  }
  if (ARow >= FixedRows()) {
    for (int r = 0; r < TopRow(); ++r) dy -= RowHeights(r);
    dy += FixedRowsHeight();
  }
  return Rect(ExtentSum(x + dx), ExtentSum(y + dy), ExtentSum(x + dx + ColWidths(ACol)),
              ExtentSum(y + dy + RowHeights(ARow)));
}

namespace {
TRect Union(const TRect& A, const TRect& B) {
  return Rect(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom));
}
}  // namespace

TRect TBaseGrid::CellRect(int ACol, int ARow) const {
  const TCellProperties* props = ShownProps(ACol, ARow);
  if (props != nullptr && (props->CellSpanX() != -1 || props->CellSpanY() != -1)) {
    const TRect block = ShownFullCell(ACol, ARow);
    return Union(CalcCellRect(block.Left, block.Top), CalcCellRect(block.Right, block.Bottom));
  }
  if (props != nullptr && props->Control() != nullptr) return CalcCellRect(ACol, ARow);
  TRect platform = PlatformCellRect(ACol, ARow);
  // A plain cell out of view has no rectangle, as on the string grid.
  if (platform.Right <= platform.Left) return platform;
  return Bounds(platform.Left, platform.Top, ColWidths(ACol), RowHeights(ARow));
}

TPoint TBaseGrid::CellSize(int ACol, int ARow) const {
  const TCellProperties* props = ShownProps(ACol, ARow);
  TRect r = props == nullptr || (props->CellSpanX() == -1 && props->CellSpanY() == -1) ? CalcCellRect(ACol, ARow)
                                                                                       : CellRect(ACol, ARow);
  return Point(r.Right - r.Left, r.Bottom - r.Top);
}

void TBaseGrid::RepaintCell(int ACol, int ARow) {
  if (HandleAllocated()) InvalidateRect(CellRect(ACol, ARow), true);
  // The hidden last row is shown elsewhere (the grid's footer), also while the grid is not
  // scrolled down to it: a change of its look that writes no text (a check box, a merge or a
  // split) goes through the same hook as a write.
  if (FHideLastRow && ARow == RowCount() - 1) UpdateHiddenLastRow();
}

void TBaseGrid::InvalidateRect(const TRect& ARect, bool) {
  // Cells are laid out from the left; a right-to-left grid shows them mirrored.
  if (UseRightToLeftAlignment()) {
    const int w = ClientWidth();
    InvalidateArea(Rect(w - ARect.Right, ARect.Top, w - ARect.Left, ARect.Bottom));
    return;
  }
  InvalidateArea(ARect);
}
