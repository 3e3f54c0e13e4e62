/*
 * Keeps a grid's sort settings and turns a sort into a short text and back. Setters that change
 * what is shown store the value and repaint, either the owning grid or, without one, the callback
 * given instead. LoadFromString checks the whole text first, then sets the fields and runs the
 * grid's sort. It restores the earlier state when the grid's refusal count grew during that sort.
 */
#include "grid/model/SortSettings.h"

#include <climits>

#include "classlib/SysUtils.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/tools/SortRefusals.h"

TSortSettings::TSortSettings(std::function<void()> Repaint) : FRepaint(std::move(Repaint)) {}

TSortSettings::TSortSettings(TRivErodovOzar* AGrid) : FGrid(AGrid) {}

TSortSettings::~TSortSettings() = default;

void TSortSettings::Repaint() {
  if (FGrid != nullptr)
    FGrid->Invalidate();
  else if (FRepaint)
    FRepaint();
}

void TSortSettings::RepaintHeaderRow() {
  // The last fixed row is taken as the header row; a grid without fixed rows, or no grid, is
  // repainted whole.
  if (FGrid != nullptr && FGrid->FixedRows() > 0)
    FGrid->RepaintRow(FGrid->FixedRows() - 1);
  else
    Repaint();
}

// Copies values only: the glyph bitmaps are copied into this object's own ones, the grid and the
// callback stay, and one Repaint follows all fields.
void TSortSettings::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TSortSettings*>(Source);
  if (src == nullptr) return;
  AutoSortForGrouping = src->AutoSortForGrouping;
  AutoColumnMerge = src->AutoColumnMerge;
  Column = src->Column;
  FShow = src->FShow;
  IndexShow = src->IndexShow;
  IndexColor = src->IndexColor;
  Full = src->Full;
  SingleColumn = src->SingleColumn;
  IgnoreBlanks = src->IgnoreBlanks;
  BlankPos = src->BlankPos;
  AutoFormat = src->AutoFormat;
  Direction = src->Direction;
  FUpGlyph->Assign(src->FUpGlyph.get());
  FDownGlyph->Assign(src->FDownGlyph.get());
  FIndexUpGlyph->Assign(src->FIndexUpGlyph.get());
  FIndexDownGlyph->Assign(src->FIndexDownGlyph.get());
  IndexSortKey = src->IndexSortKey;
  InitSortDirection = src->InitSortDirection;
  FixedCols = src->FixedCols;
  NormalCellsOnly = src->NormalCellsOnly;
  // Stored without the fixed-row check SetRow makes.
  FRow = src->FRow;
  UndoSort = src->UndoSort;
  FHeaderColor = src->FHeaderColor;
  FHeaderColorTo = src->FHeaderColorTo;
  FHeaderMirrorColor = src->FHeaderMirrorColor;
  FHeaderMirrorColorTo = src->FHeaderMirrorColorTo;
  // Every published setting travels: a copied grid compares as its source does.
  SortOnVirtualCells = src->SortOnVirtualCells;
  IgnoreCase = src->IgnoreCase;
  Repaint();
}

void TSortSettings::SetShow(bool Value) {
  if (Value == FShow) return;
  FShow = Value;
  Repaint();
}

void TSortSettings::SetRow(int Value) {
  // With a grid only rows below FixedRows pass: with one fixed row only 0 does. Without a grid any
  // value is kept.
  if (FGrid != nullptr && Value >= FGrid->FixedRows())
    throw Exception("Sort row should be smaller than number of fixed rows");
  FRow = Value;
}

void TSortSettings::SetHeaderColor(TColor Value) {
  if (Value == FHeaderColor) return;
  FHeaderColor = Value;
  RepaintHeaderRow();
}

void TSortSettings::SetHeaderColorTo(TColor Value) {
  if (Value == FHeaderColorTo) return;
  FHeaderColorTo = Value;
  RepaintHeaderRow();
}

void TSortSettings::SetHeaderMirrorColor(TColor Value) {
  if (Value == FHeaderMirrorColor) return;
  FHeaderMirrorColor = Value;
  RepaintHeaderRow();
}

void TSortSettings::SetHeaderMirrorColorTo(TColor Value) {
  if (Value == FHeaderMirrorColorTo) return;
  FHeaderMirrorColorTo = Value;
  RepaintHeaderRow();
}

String TSortSettings::SaveToString() const {
  if (IndexShow) return "i;" + (FGrid != nullptr ? FGrid->SortIndexes()->SaveToString() : String());
  // Column 3 descending gives "d3"; any other direction writes 'u'.
  return (Direction == sdDescending ? "d" : "u") + IntToStr(Column);
}

// A text the program did not write changes nothing unless it names columns of the grid: it is
// read whole before anything is set, so a refusal leaves the grid as it was. A sort the grid
// refuses (it would cut a merged block) puts the settings back as well: they never show a sort
// that did not happen.
void TSortSettings::LoadFromString(const String& Value) {
  if (Value.empty()) return;
  if (Value.size() < 2) throw Exception("Invalid sort settings specifier");
  // No grid: INT_MAX, so any non-negative column passes.
  const int columns = FGrid != nullptr ? FGrid->AllColCount() : INT_MAX;
  const bool oldShow = Show(), oldIndexShow = IndexShow;
  const int oldColumn = Column;
  const TSortDirection oldDirection = Direction;
  const String oldIndexes = FGrid != nullptr ? FGrid->SortIndexes()->SaveToString() : String();
  // Taken before the sort; a larger count afterwards means the grid refused it.
  const int refused = SortRefusalCount();
  auto putBackWhenRefused = [&] {
    if (SortRefusalCount() == refused) return;
    IndexShow = oldIndexShow;
    Column = oldColumn;
    Direction = oldDirection;
    FGrid->SortIndexes()->LoadFromString(oldIndexes);
    // Last, so the one repaint SetShow may do shows the restored state.
    SetShow(oldShow);
  };
  if (Value.find("i;") != String::npos) {
    TSortIndexList indexes;
    indexes.LoadFromString(Value.substr(2));
    for (int i = 0; i < indexes.Count(); ++i)
      if (indexes.ColumnAt(i) >= columns) return;
    if (FGrid != nullptr && indexes.Count() == 0) throw ERivGridError("No indexes specified for indexed sort");
    SetShow(true);
    IndexShow = true;
    if (FGrid == nullptr) return;
    FGrid->SortIndexes()->LoadFromString(Value.substr(2));
    FGrid->QSortIndexed();
    putBackWhenRefused();
    return;
  }
  int col = 0;
  // The text after the first character must be a column number in range, else nothing changes:
  // "u12" on a grid of 10 columns is ignored.
  if (!TryStrToInt(Value.substr(1), col) || col < 0 || col >= columns) return;
  SetShow(true);
  IndexShow = false;
  // A 'u' anywhere gives ascending; "d3", or any other text without one, gives descending.
  Direction = Value.find('u') != String::npos ? sdAscending : sdDescending;
  Column = col;
  if (FGrid == nullptr) return;
  FGrid->QSort();
  putBackWhenRefused();
}

void TSortSettings::Remove() {
  // Show and Direction are left as they are; without a grid nothing repaints.
  Column = -1;
  if (FGrid == nullptr) return;
  FGrid->SortIndexes()->Clear();
  RepaintHeaderRow();
}
