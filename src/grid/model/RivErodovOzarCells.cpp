// The data grid's cell conveniences: typed values, wide texts, finding a cell by its text, the
// header and lookup lists, cell graphics and types, text tagging and the display-text hook.
#include <algorithm>
#include <limits>

#include "classlib/StringList.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/base/ZudAzud.h"
#include "grid/model/NumberText.h"
#include "grid/tools/GroupHeaderMark.h"

namespace {
// Text is the cell's as it was before the search footer highlighted it (a highlighted number is
// still that number).
long double FloatOfText(const String& Text) {
  String s = CleanNumberText(Text);
  if (s.empty() || s == "-") s = "0";
  long double value = 0;
  size_t errorAt = 0;
  if (!ParseNumberText(s, value, errorAt)) throw ERivGridError("Cell does not contain a float value");
  return value;
}

String HeaderText(const String& Entry) {
  String s = Entry;
  for (size_t p = s.find("\\n"); p != String::npos; p = s.find("\\n", p + 1)) s.replace(p, 2, "\r");
  return s;
}
}  // namespace

// ---- Typed values ----

void TRivErodovOzar::SetCellInteger(int ACol, int ARow, int Value) {
  SetCells(ACol, ARow, IntToStr(Value));
  if (FNumHidden > 0) RepaintCell(ToDisplay(GridIndex::RealCol(ACol)).Value, ARow);
}

int TRivErodovOzar::GetCellInteger(int ACol, int ARow) {
  String s = Trim(UntaggedCells(ACol, ARow));
  if (s.empty() || s == "-") s = "0";
  int value = 0;
  if (!TryStrToInt(s, value)) throw ERivGridError("Cell does not contain integer value");
  return value;
}

void TRivErodovOzar::SetCellFloat(int ACol, int ARow, double Value) {
  SetCells(ACol, ARow, Format(FloatFormat, {Value}));
}

long double TRivErodovOzar::GetCellFloat(int ACol, int ARow) { return FloatOfText(UntaggedCells(ACol, ARow)); }

long double TRivErodovOzar::GetAllCellFloat(int ACol, int ARow) { return FloatOfText(UntaggedAllCell(ACol, ARow)); }

void TRivErodovOzar::SetCellDate(int ACol, int ARow, TDateTime Value) {
  if (Value > 0 || ShowNullDates)
    SetCells(ACol, ARow, DateToStr(Value));
  else
    SetCells(ACol, ARow, "");
}

void TRivErodovOzar::SetCellTime(int ACol, int ARow, TDateTime Value) { SetCells(ACol, ARow, TimeToStr(Value)); }

WideString TRivErodovOzar::GetWideCell(int ACol, int ARow) { return Utf8ToWide(Cells(ACol, ARow)); }

void TRivErodovOzar::SetWideCell(int ACol, int ARow, const WideString& Value) {
  SetCells(ACol, ARow, WideToUtf8(Value));
}

bool TRivErodovOzar::IsWideCell(int ACol, int ARow) { return Cells(ACol, ARow).rfind("|\\", 0) == 0; }

// A covered cell of a merged block shows its block, never its own stored text: it is found by
// the block's text where it stands in for a hidden base, and otherwise not at all (the base
// cell is).
bool TRivErodovOzar::IsCell(const String& SubStr, int& ACol, int& ARow) {
  for (int r = 0; r < RowCount(); ++r) {
    for (int c = 0; c < ColCount(); ++c) {
      const int real = ToReal(GridIndex::DisplayCol(c)).Value;
      const bool found = IsBaseCell(real, r) ? GetRawCellText(real, r) == SubStr
                                             : StandsInForHiddenBase(real, r) && BlockStoredText(real, r) == SubStr;
      if (found) {
        ACol = c;
        ARow = r;
        return true;
      }
    }
  }
  return false;
}

// ---- Headers and lookup ----

// The header cells a list gives their final texts (row 0 by real column, or column 0 by display
// row), the clear before it included: a merged block among them is one cell and must get one
// value, else the whole write is refused and the cells stay as they were.
bool TRivErodovOzar::HeadersKeepBlocks(const TStrings& List, bool Columns, bool ClearFirst) const {
  const int lines = Columns ? AllColCount() : RowCount();
  const int count = std::min(List.Count(), lines);
  std::vector<TBlockWriteCell> cells;
  for (int i = 0; i < (ClearFirst ? lines : count); ++i) {
    TBlockWriteCell cell;
    cell.Col = Columns ? i : 0;
    cell.Row = Columns ? 0 : i;
    if (i < count) cell.Value = HeaderText(List.Strings(i));
    cells.push_back(cell);
  }
  return BlockWriteKeepsValues(cells);
}

void TRivErodovOzar::SetColumnHeaders(TStrings* Value) {
  if (Value == nullptr) return;
  if (FixedRows() > 0 && !HeadersKeepBlocks(*Value, true, true)) return;
  auto handler = std::move(FColumnHeaders->OnChange);
  FColumnHeaders->Assign(Value);
  FColumnHeaders->OnChange = std::move(handler);
  if (FixedRows() > 0) ClearColumnHeaders();
  ShowColumnHeaders();
}

// The grid's own count: a fixed row kept always is the header row even while the platform's
// count is 0 (the rows shrunk to it, a filter hiding every data row).
void TRivErodovOzar::ShowColumnHeaders() {
  if (FixedRows() < 1 || !HeadersKeepBlocks(*FColumnHeaders, true, false)) return;
  const int count = std::min(FColumnHeaders->Count(), AllColCount());
  for (int i = 0; i < count; ++i) SetCells(i, 0, HeaderText(FColumnHeaders->Strings(i)));
}

// Every real column, as ShowColumnHeaders writes them: a hidden column keeps no old header.
void TRivErodovOzar::ClearColumnHeaders() {
  for (int c = 0; c < AllColCount(); ++c) SetCells(c, 0, "");
}

void TRivErodovOzar::SetRowHeaders(TStrings* Value) {
  if (Value == nullptr) return;
  if (FixedCols() > 0 && !HeadersKeepBlocks(*Value, false, IsDesigning())) return;
  auto handler = std::move(FRowHeaders->OnChange);
  FRowHeaders->Assign(Value);
  FRowHeaders->OnChange = std::move(handler);
  if (IsDesigning() && FixedCols() > 0) ClearRowHeaders();
  ShowRowHeaders();
}

void TRivErodovOzar::ShowRowHeaders() {
  if (FixedCols() < 1 || !HeadersKeepBlocks(*FRowHeaders, false, false)) return;
  const int count = std::min(FRowHeaders->Count(), RowCount());
  for (int i = 0; i < count; ++i) SetCells(0, i, HeaderText(FRowHeaders->Strings(i)));
}

void TRivErodovOzar::ClearRowHeaders() {
  for (int r = 0; r < RowCount(); ++r) SetCells(0, r, "");
}

void TRivErodovOzar::SetLookupItems(TStrings* Value) {
  if (Value != nullptr) FLookupItems->Assign(Value);
}

// ---- Graphics and types ----

// A cell past the grid is refused: a graphic stored there would come up in a row or column
// added later, and a far index would make the store grow to it.
// A cell standing in for its block's hidden base gives the graphic to that base: the block
// shows its base's graphic and the cell's readers answer for it, so one put on the cell itself
// would be neither seen nor read back. A covered cell gives it to its block's base likewise.
TCellGraphic* TRivErodovOzar::CreateCellGraphic(int ACol, int ARow) {
  CheckShownCellRange(ACol, ARow);
  if (const TPoint home = GraphicHomeCell(ACol, ARow); home != Point(ACol, ARow)) return CreateCellGraphic(home.X, home.Y);
  if (HiddenBaseRealRow(ACol, ARow) >= 0)
    if (TCellGraphic* base = CreateHiddenBaseGraphic(ACol, ARow)) return base;
  return CreateOwnCellGraphic(ACol, ARow);
}

TCellGraphic* TRivErodovOzar::CreateOwnCellGraphic(int ACol, int ARow) {
  CheckShownCellRange(ACol, ARow);
  RemoveOwnCellGraphic(ACol, ARow);
  auto* graphic = new TCellGraphic();
  SetCellGraphicObject(ACol, ARow, graphic);  // keeps an empty cell empty
  FHasCellProps = true;
  const int shown = ToDisplay(GridIndex::RealCol(ACol)).Value;
  if (FNumHidden > 0 && shown != ACol) RepaintCell(shown, ARow);
  return graphic;
}

TCellGraphic* TRivErodovOzar::GetCellGraphic(int ACol, int ARow) {
  if (ACol < 0 || ARow < 0) return nullptr;
  if (ACol == 0 && FMouseActions->HotmailRowSelect()) {
    TCellGraphic* g = FRowCheckGraphic.get();
    g->CellType = ctRowCheckBox;
    const int selected = FSelectedRows->Count();
    g->CellAngle = ARow == 0 && selected > 0 && selected != RowCount() ? 1 : 0;
    g->CellTransparent = ControlLook()->ControlStyle() == RivGrid::csFlat;
    // The row's state stands where the selection keeps it: by real row only while it persists.
    const int entry = RowSelectEntry(ToReal(GridIndex::DisplayRow(ARow)).Value);
    g->CellBoolean = entry >= 0 && entry < FRowSelect->Count() && FRowSelect->Items(entry) != 0;
    return g;
  }
  return dynamic_cast<TCellGraphic*>(GetCellGraphicObject(ACol, ARow));
}

TCellType TRivErodovOzar::GetCellType(int ACol, int ARow) {
  if (ACol < 0 || ARow < 0) return ctEmpty;
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  return g != nullptr ? g->CellType : ctEmpty;
}

TObject* TRivErodovOzar::GetCellImageIndexes(int ACol, int ARow) {
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  return g != nullptr && g->CellType == ctImages ? g->CellBitmap : nullptr;
}

intptr_t TRivErodovOzar::GetCellGraphicObjectValue(int ACol, int ARow) {
  TCellGraphic* g = GetCellGraphic(ACol, ARow);
  if (g == nullptr) return -1;
  switch (g->CellType) {
    case ctBitmap: return reinterpret_cast<intptr_t>(g->CellBitmap);
    case ctIcon: return reinterpret_cast<intptr_t>(g->CellIcon);
    case ctImageList: return g->CellIndex;
    default: return -1;
  }
}

bool TRivErodovOzar::HasNodes() { return FNumNodes > 0; }

int TRivErodovOzar::NodeIndentOfRow(int ARow) {
  if (!HasNodes() || ARow < 0 || !HasCellProperties(0, ARow)) return 0;
  return GetCellProperties(0, ARow)->NodeLevel() * FCellNode->NodeIndent();
}

// ---- Tagging ----

namespace {
// A wide text ("|\" and two bytes a character) is changed in the text it shows and coded
// again, so that a tag goes around whole characters, a letter never matches one byte of a
// character and bytes that happen to spell a tag are no tag. A text whose bytes code no whole
// characters that way is left as it is.
template <class TChange>
String ChangeShownText(const String& Stored, TChange Change) {
  if (Stored.rfind("|\\", 0) != 0) return Change(Stored);
  if (Stored.size() % 2 != 0) return Stored;
  const WideString wide = DecodeWideText(Stored);
  const String shown = WideToUtf8(wide);
  if (Utf8ToWide(shown) != wide) return Stored;
  const String changed = Change(shown);
  return changed == shown ? Stored : EncodeWideText(Utf8ToWide(changed));
}

// The part of R on a grid of Cols columns and Rows rows: a cell outside it has no text, and a
// walk up to the largest integer would never end.
TGridRect OnGrid(const TGridRect& R, int Cols, int Rows) {
  return TGridRect{std::max(R.Left, 0), std::max(R.Top, 0), std::min(R.Right, Cols - 1), std::min(R.Bottom, Rows - 1)};
}
}  // namespace

// The stored text is tagged, not the text the display hooks make of it: a link shown in the
// text or a group's count would otherwise be written into the cell and stay there. A text that
// gets a tag is flagged as tagged by the grid: only such a text has its tags taken out again
// (by the removal and by every reader that wants the text as it was).
void TRivErodovOzar::TagTextInRange(const String& Text, const String& Tag, const TGridRect& R, bool DoCase,
                                    bool DisplayColumns) {
  const TGridRect on = OnGrid(R, DisplayColumns ? ColCount() : AllColCount(), RowCount());
  const auto tagBlock = [&](int c, int r, const String& Stored, bool Tagged) {
    const String tagged =
        ChangeShownText(Stored, [&](const String& S) { return HilightInHTML(S, Text, Tag, DoCase, Tagged); });
    SetCells(c, r, tagged);
    SetBlockTagged(c, r, Tagged || tagged != Stored);
  };
  for (int r = on.Top; r <= on.Bottom; ++r)
    for (int shown = on.Left; shown <= on.Right; ++shown) {
      const int c = DisplayColumns ? ToReal(GridIndex::DisplayCol(shown)).Value : shown;
      if (IsBaseCell(c, r))
        tagBlock(c, r, GetRawCellText(c, r), RawCellTagged(c, r));
      else if (StandsInForHiddenBase(c, r))  // the block shows here: its text is tagged
        tagBlock(c, r, BlockStoredText(c, r), BlockTagged(c, r));
      else if (DisplayColumns && ShownBaseCell(shown, r) == Point(shown, r))
        // The block's base column is hidden and the block shows first here: tagged once, here.
        tagBlock(c, r, BlockStoredText(c, r), BlockTagged(c, r));
    }
}

namespace {
// Whether a tagged stored text (a wide one as the text it shows) keeps a tag of the grid's once
// its Tag tags are out. Read before the removal: once the last tag is out the angles the
// highlight escaped come back, and a "<e>" of the user's own among them is no tag of the grid's.
bool KeepsTags(const String& Stored, const String& Tag) {
  bool keeps = false;
  ChangeShownText(Stored, [&](const String& S) {
    String rest = StringReplace(S, "<" + Tag + ">", "", rfReplaceAll | rfIgnoreCase);
    rest = StringReplace(rest, "</" + Tag + ">", "", rfReplaceAll | rfIgnoreCase);
    keeps = HoldsHighlightOrMark(rest);
    return S;
  });
  return keeps;
}
}  // namespace

// A covered cell keeps the tags it got before its block was merged; they come out of its own
// text too, so that splitting the block later shows the text as it was. A cell standing in for
// its block's hidden base takes them out of the block's text as well. Only texts the grid
// tagged are touched: a "<e>" a user typed stays.
void TRivErodovOzar::UnTagTextInRange(const String& Tag, const TGridRect& R) {
  const auto untag = [&](const String& S) { return UnHilightInHTML(S, Tag); };
  const TGridRect on = OnGrid(R, AllColCount(), RowCount());
  for (int r = on.Top; r <= on.Bottom; ++r)
    for (int c = on.Left; c <= on.Right; ++c) {
      const bool tagged = RawCellTagged(c, r);
      const String stored = GetRawCellText(c, r), untagged = tagged ? ChangeShownText(stored, untag) : stored;
      const bool still = tagged && KeepsTags(stored, Tag);
      if (IsBaseCell(c, r)) {
        SetCells(c, r, untagged);
        SetRawCellTagged(c, r, still);
        continue;
      }
      if (untagged != stored) {
        SetRawCellText(c, r, untagged);
        SetRawCellTagged(c, r, still);
      }
      if (StandsInForHiddenBase(c, r) && BlockTagged(c, r)) {
        const String block = BlockStoredText(c, r), untaggedBlock = ChangeShownText(block, untag);
        if (untaggedBlock != block) {
          SetCells(c, r, untaggedBlock);
          SetBlockTagged(c, r, KeepsTags(block, Tag));
        }
      }
    }
  // An open editor writes back the text its cell had when editing began (Escape, a refused
  // value): the tags taken out of the cell come out of that text too, or they would return.
  if (!EditorMode() || Row() < on.Top || Row() > on.Bottom) return;
  const int edited = RealColIndex(Col());
  const TPoint base = BaseCell(edited, Row());
  if ((edited < on.Left || edited > on.Right) && (base.X < on.Left || base.X > on.Right)) return;
  if (FCellCacheTagged) {
    FCellCacheTagged = KeepsTags(FCellCache, Tag);
    FCellCache = ChangeShownText(FCellCache, untag);
  }
  if (FOldCellTagged) {
    FOldCellTagged = KeepsTags(FOldCellText, Tag);
    FOldCellText = ChangeShownText(FOldCellText, untag);
  }
}

// R may hold no shown row (a filter or the hand left none between the header and the footer
// rows): the rows hidden there are still reached.
void TRivErodovOzar::UnTagTextInHiddenRows(const String& Tag, const TGridRect& R, bool GroupedToo, int FromRealRow) {
  if (R.Bottom < R.Top - 1 || R.Right < R.Left) return;
  const auto untag = [&](const String& S) { return UnHilightInHTML(S, Tag); };
  const int after = std::max(R.Top > 0 ? RealRowIndex(R.Top - 1) : -1, FromRealRow - 1);
  const int before = R.Bottom + 1 < RowCount() ? RealRowIndex(R.Bottom + 1) : std::numeric_limits<int>::max();
  for (int i = 0; i < FGridItems.Count(); ++i) {
    TGridItem* item = FGridItems.Items(i);
    if (item->Idx() <= after || item->Idx() >= before) continue;
    // Covered cells too, as in the shown rows.
    auto& texts = item->Cells().Texts;
    for (int c = std::max(R.Left, 0); c <= R.Right && c < static_cast<int>(texts.size()); ++c) {
      TCellText& cell = texts[static_cast<size_t>(c)];
      if (!cell.Tagged()) continue;
      const String text = cell.Str();
      const String untagged = ChangeShownText(text, untag);
      if (untagged == text) continue;
      const bool keeps = KeepsTags(text, Tag);
      cell = untagged;
      cell.SetTagged(keeps);
    }
    if (GroupedToo && item->HasGroupedText() && item->GroupedTextTagged()) {
      const String untagged = ChangeShownText(item->GroupedText(), untag);
      item->SetGroupedText(untagged, KeepsTags(item->GroupedText(), Tag));
    }
  }
}

// ---- Display text ----

bool TRivErodovOzar::RowReadsAsStored(int ARow, const TStringGridRow*& Row) const {
  if (ARow < FNormalRowCount && (FURLShowInText || FGrouping->ShowGroupCount())) return false;
  return TBaseGrid::RowReadsAsStored(ARow, Row);
}

void TRivErodovOzar::DoGetDisplText(int ACol, int ARow, String& Value) {
  TBaseGrid::DoGetDisplText(ACol, ARow, Value);
  if (FURLShowInText) {
    static const char* const kPrefixes[] = {"HTTP://", "WWW.", "MAILTO:", "HTTPS://", "NNTP://", "FILE://", "FTP://"};
    for (const char* prefix : kPrefixes) {
      String linked;
      if (LinkifyURL(prefix, Value, linked)) {
        Value = linked;
        break;
      }
    }
  }
  // The count goes with a group header's value, wherever Group put it; other nodes show it in
  // column 1.
  const int countCol = FGrouping->ShowGroupCount() && IsNode(ARow) ? grouping::GroupHeaderTextColumn(NodeGraphic(ARow)) : -1;
  if (FGrouping->ShowGroupCount() && IsNode(ARow) && ACol == (countCol >= 0 ? countCol : 1)) {
    const int n = GetNodeSpan(ARow) - GetSubNodeCount(ARow) - 1;
    if (!FGrouping->GroupCountFormat().empty())
      Value += Format(FGrouping->GroupCountFormat(), {n});
    else
      Value += " (" + IntToStr(n) + ")";
  }
}
