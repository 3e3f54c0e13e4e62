// Where shapes lie on a sheet: the absolute positions of anchor corners over row heights and
// column widths of every kind (their own, the sheet's defaults, hidden, zero), up to the sheet's
// last row and column, how the shapes that keep their place or size follow size and row edits,
// and the work that costs when many shapes lie far down a sheet.
#include <gtest/gtest.h>

#include <cmath>

#include "WorkbookTestHelpers.h"
#include "classlib/SysUtils.h"
#include "xls/vavBiffAdapter.h"
#include "xls/vavUEscherRecords.h"
#include "xls/vavUSheetPositions.h"
#include "xls/vavUWorkSheet.h"

using namespace xlstest;

namespace {

constexpr Integer kLastRow = 65535, kLastCol = 255;

// The conversions as a walk over every row or column before the place asked for: what the
// sheet's sizes say, the reference the engine's answers must match exactly.
constexpr Int64 kMostAbsolute = (Int64{1} << 30) - 1;

Integer SizeOf(TWorkSheet& Sheet, bool Rows, Integer i) {
  return Rows ? Sheet.GetRowHeight(i, true) : Sheet.GetColWidth(i, true);
}

Integer WalkedToAbsolute(TWorkSheet& Sheet, bool Rows, Integer Cell, Integer Offset) {
  const double scale = Rows ? 255.0 : 1024.0;
  Cell = std::clamp(Cell, 0, Rows ? kLastRow : kLastCol);
  Int64 v = 0;
  for (Integer i = 0; i < Cell; ++i) v += SizeOf(Sheet, Rows, i);
  const double part = std::clamp(SizeOf(Sheet, Rows, Cell) * static_cast<double>(Offset) / scale, 0.0,
                                 static_cast<double>(kMostAbsolute));
  return static_cast<Integer>(std::clamp<Int64>(v + static_cast<Int64>(std::nearbyint(part)), 0, kMostAbsolute));
}

std::pair<Word, Word> WalkedFromAbsolute(TWorkSheet& Sheet, bool Rows, Integer v) {
  if (v < 0) return {0, 0};
  const Integer last = Rows ? kLastRow : kLastCol;
  const double scale = Rows ? 255.0 : 1024.0;
  Int64 start = 0, cellStart = 0;
  Integer cell = 0;
  for (Integer c = 0; c <= last && start <= v; ++c) {
    cell = c;
    cellStart = start;
    start += SizeOf(Sheet, Rows, c);
  }
  const Integer size = SizeOf(Sheet, Rows, cell);
  const double part = size <= 0 ? 0.0 : static_cast<double>(v - cellStart) / size * scale;
  return {static_cast<Word>(cell), static_cast<Word>(std::nearbyint(std::clamp(part, 0.0, scale)))};
}

TImageProperties Box(Integer Col1, Integer Dx1, Integer Row1, Integer Dy1, Integer Col2, Integer Dx2, Integer Row2,
                     Integer Dy2) {
  TImageProperties p;
  p.Col1 = Col1, p.dx1 = Dx1, p.Row1 = Row1, p.dy1 = Dy1, p.Col2 = Col2, p.dx2 = Dx2, p.Row2 = Row2, p.dy2 = Dy2;
  return p;
}

std::unique_ptr<TXLSFile> LoadedFrom(const std::string& Compound) {
  TMemoryStream stream;
  stream.WriteBuffer(Compound.data(), static_cast<Integer>(Compound.size()));
  stream.SetPosition(0);
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->LoadFromStream(&stream);
  return book;
}

std::string SavedBytes(TXLSFile& Book) {
  TMemoryStream saved;
  Book.Save(false, "", nullptr, nullptr, &saved);
  return std::string(saved.Bytes().begin(), saved.Bytes().end());
}

// Row heights and column widths of every kind: the sheet's own defaults (set in the file, as
// another program writes them), rows and columns of their own size (zero among them), hidden
// ones, and sizes up to the last row and column; shapes of every placement kind, with offsets,
// from the first cell to the last.
std::string VariedSheet(Integer Comments = 0, Integer CommentsFromRow = 0) {
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->NewFile(1);
  for (Integer r = 1; r <= kLastRow + 1; r += 7) book->SetRowHeight(r, (r * 37) % 700);
  for (Integer r = 3; r <= kLastRow + 1; r += 1009) book->SetRowHidden(r, true);
  for (Integer r : {kLastRow - 1, kLastRow, kLastRow + 1}) book->SetRowHeight(r, 8000);
  for (Integer c = 1; c <= kLastCol + 1; c += 3) book->SetColumnWidth(c, (c * 911) % 9000);
  for (Integer c : {4, 100, kLastCol + 1}) book->SetColumnHidden(c, true);
  for (Integer i = 0; i < Comments; ++i) book->SetCellComment(CommentsFromRow + i, 2 + i % 5, u"note", TImageProperties{});
  if (Comments == 0) {
    for (Integer row : {1, 2, 500, 4097, 30000, 60001, 65500, kLastRow + 1})
      for (Integer col : {1, 128, kLastCol + 1}) book->SetCellComment(row, col, u"note", TImageProperties{});
    const TWbkAnchorType kinds[] = {TWbkAnchorType::at_MoveAndResize, TWbkAnchorType::at_MoveAndDontResize,
                                    TWbkAnchorType::at_DontMoveAndDontResize};
    const TImageProperties boxes[] = {
        Box(1, 0, 1, 0, 3, 512, 4, 128),           Box(2, 1023, 7, 254, 2, 1024, 9, 255),
        Box(100, 17, 40000, 3, 104, 900, 40010, 200), Box(250, 300, 65530, 10, kLastCol + 1, 1024, kLastRow + 1, 255),
        Box(5, 0, 3, 0, 101, 0, 3040, 0),          Box(kLastCol + 1, 0, kLastRow + 1, 0, kLastCol + 1, 1024, kLastRow + 1, 255),
    };
    Byte seed = 1;
    for (const TImageProperties& box : boxes)
      for (TWbkAnchorType kind : kinds) {
        ByteArray jpeg(64, seed++);
        jpeg[0] = 0xFF, jpeg[1] = 0xD8;
        book->AddImage(jpeg, TXlsImgTypes::xli_Jpeg, box, kind);
      }
  }
  // The defaults as another program sets them: 20 points a row, 13 characters a column.
  const std::string saved = SavedBytes(*book);
  std::vector<Byte> stream = StreamOf(saved, u"Workbook");
  for (const TPlainRecord& r : PlainRecords(stream)) {
    if (r.Id == 0x0225 && r.Data.size() == 4) SetWord(stream, static_cast<Integer>(r.Offset + 6), 400);
    if (r.Id == 0x0055 && r.Data.size() == 2) SetWord(stream, static_cast<Integer>(r.Offset + 4), 13);
  }
  return RewriteStream(saved, u"Workbook", stream);
}

std::vector<TEscherClientAnchorRecord*> Anchors(TWorkSheet& Sheet) {
  std::vector<TEscherClientAnchorRecord*> out;
  const TEscherAnchorCache* cache = Sheet.Drawing().RecordCache().Anchor.get();
  for (Integer i = 0; cache && i < cache->Count(); ++i) out.push_back(static_cast<TEscherClientAnchorRecord*>((*cache)[i]));
  return out;
}

// Every anchor's cells, offsets and saved placement, in one number.
uint64_t Digest(TWorkSheet& Sheet) {
  uint64_t h = 14695981039346656037ull;
  auto mix = [&](Int64 v) { h = (h ^ static_cast<uint64_t>(v)) * 1099511628211ull; };
  for (TEscherClientAnchorRecord* anchor : Anchors(Sheet)) {
    const TClientAnchor a = anchor->GetAnchor();
    for (Word v : {a.Flag, a.Col1, a.Dx1, a.Row1, a.Dy1, a.Col2, a.Dx2, a.Row2, a.Dy2}) mix(v);
    for (Integer v : {anchor->SaveRect.x1, anchor->SaveRect.x2, anchor->SaveRect.y1, anchor->SaveRect.y2}) mix(v);
  }
  return h;
}

// After the sheet's sizes changed, every shape that keeps its place lies where its saved
// placement says, and every shape that keeps its size ends its saved size past its top-left.
void ExpectPlacedBySavedPlacement(TWorkSheet& Sheet, const char* Step) {
  for (TEscherClientAnchorRecord* anchor : Anchors(Sheet)) {
    const TClientAnchor a = anchor->GetAnchor();
    const TAbsoluteAnchorRect& r = anchor->SaveRect;
    using P = std::pair<Word, Word>;
    switch (a.Flag & 3) {
      case 3:
        EXPECT_EQ(P(a.Col1, a.Dx1), WalkedFromAbsolute(Sheet, false, r.x1)) << Step;
        EXPECT_EQ(P(a.Col2, a.Dx2), WalkedFromAbsolute(Sheet, false, r.x2)) << Step;
        EXPECT_EQ(P(a.Row1, a.Dy1), WalkedFromAbsolute(Sheet, true, r.y1)) << Step;
        EXPECT_EQ(P(a.Row2, a.Dy2), WalkedFromAbsolute(Sheet, true, r.y2)) << Step;
        break;
      case 2: {
        const Integer x1 = WalkedToAbsolute(Sheet, false, a.Col1, a.Dx1);
        const Integer y1 = WalkedToAbsolute(Sheet, true, a.Row1, a.Dy1);
        EXPECT_EQ(P(a.Col2, a.Dx2), WalkedFromAbsolute(Sheet, false, x1 + r.x2 - r.x1)) << Step;
        EXPECT_EQ(P(a.Row2, a.Dy2), WalkedFromAbsolute(Sheet, true, y1 + r.y2 - r.y1)) << Step;
        break;
      }
      default: break;
    }
  }
}

}  // namespace

TEST(AnchorPositions, ConversionsAnswerAsAWalkOverTheSheet) {
  auto book = LoadedFrom(VariedSheet());
  TWorkSheet& sheet = book->GetTWorkbook()->WorkSheetAt(0);
  ASSERT_EQ(sheet.DefRowHeight(), 400);
  ASSERT_EQ(sheet.DefColWidth(), 13 * 293);
  // Cells with their offsets, from before the first to past the last.
  for (Integer col = -1; col <= kLastCol + 2; ++col)
    for (Integer dx : {0, 1, 511, 1023, 1024, 5000})
      ASSERT_EQ(ColToAbsolute(sheet, col, dx), WalkedToAbsolute(sheet, false, col, dx)) << col << " " << dx;
  std::vector<Integer> rows = {-1, 0, 1, 2, 3, 7, 1011, 1012, kLastRow - 2, kLastRow - 1, kLastRow, kLastRow + 1, 70000};
  for (Integer r = 5; r < kLastRow; r += 4093) rows.push_back(r);
  for (Integer row : rows)
    for (Integer dy : {0, 1, 127, 254, 255, 1000})
      ASSERT_EQ(RowToAbsolute(sheet, row, dy), WalkedToAbsolute(sheet, true, row, dy)) << row << " " << dy;

  // Positions at, just before and just after each cell's start, inside it, inside hidden and
  // zero-sized cells, past the sheet's end and before its start.
  auto expectFrom = [&](bool Rows, Integer v) {
    Word cell = 0, offset = 0;
    if (Rows) AbsoluteToRow(sheet, v, cell, offset);
    else AbsoluteToCol(sheet, v, cell, offset);
    ASSERT_EQ(std::make_pair(cell, offset), WalkedFromAbsolute(sheet, Rows, v)) << (Rows ? "row " : "col ") << v;
  };
  for (Integer col = 0; col <= kLastCol; ++col) {
    const Integer start = WalkedToAbsolute(sheet, false, col, 0);
    for (Integer v : {start - 1, start, start + 1, WalkedToAbsolute(sheet, false, col, 700)}) expectFrom(false, v);
  }
  for (Integer row : rows) {
    const Integer start = WalkedToAbsolute(sheet, true, row, 0);
    for (Integer v : {start - 1, start, start + 1, WalkedToAbsolute(sheet, true, row, 200)}) expectFrom(true, v);
  }
  for (Integer v : {-5, 0, 1000000000, static_cast<Integer>(kMostAbsolute)}) {
    expectFrom(false, v);
    expectFrom(true, v);
  }
}

// The placements of all shapes through a load and a run of edits, as the walk over the sheet
// gave them (the numbers were taken from it): a load notes each shape's place, size edits put
// the shapes that keep their place or size back, row and column edits move or copy them.
TEST(AnchorPositions, ShapesKeepTheirPlacesThroughLoadAndEdits) {
  auto book = LoadedFrom(VariedSheet());
  TWorkSheet& sheet = book->GetTWorkbook()->WorkSheetAt(0);
  ASSERT_EQ(Anchors(sheet).size(), 42u);
  for (TEscherClientAnchorRecord* anchor : Anchors(sheet)) {
    const TClientAnchor a = anchor->GetAnchor();
    if ((a.Flag & 3) == 0) continue;
    EXPECT_EQ(anchor->SaveRect.x1, WalkedToAbsolute(sheet, false, a.Col1, a.Dx1));
    EXPECT_EQ(anchor->SaveRect.x2, WalkedToAbsolute(sheet, false, a.Col2, a.Dx2));
    EXPECT_EQ(anchor->SaveRect.y1, WalkedToAbsolute(sheet, true, a.Row1, a.Dy1));
    EXPECT_EQ(anchor->SaveRect.y2, WalkedToAbsolute(sheet, true, a.Row2, a.Dy2));
  }
  struct TStep {
    const char* Name;
    std::function<void()> Edit;
    bool Restored;  // the shapes were put back by their saved placement (a size changed)
    uint64_t Expected;
  };
  TXLSFile& f = *book;
  const TStep steps[] = {
      {"load", [] {}, false, 6330548358121413617ull},
      {"row height", [&] { f.SetRowHeight(40001, 3000); }, true, 12325635379382344578ull},
      {"last row height", [&] { f.SetRowHeight(kLastRow, 0); }, true, 3396164882154255372ull},
      {"row hidden", [&] { f.SetRowHidden(30, true); }, true, 11243126859982032873ull},
      {"column width", [&] { f.SetColumnWidth(5, 9000); }, true, 1332290692192507360ull},
      {"column hidden", [&] { f.SetColumnHidden(200, true); }, true, 7528985434734600144ull},
      // The sheet's last rows and columns are in use: deletions make room for the copies.
      {"rows deleted", [&] { f.DeleteRows(50, 20); }, false, 12590922449252272412ull},
      {"rows copied in", [&] { f.InsertAndCopyRows(2, 9, 100, 2, false); }, false, 14746108372689285252ull},
      {"columns deleted", [&] { f.DeleteCols(20, 2); }, false, 1471417072724745551ull},
      {"columns copied in", [&] { f.InsertAndCopyCols(1, 2, 10, 1, false); }, false, 14960410288481992955ull},
      {"height after the moves", [&] { f.SetRowHeight(7, 5000); }, true, 5783089605990636868ull},
  };
  for (const TStep& step : steps) {
    step.Edit();
    if (step.Restored) ExpectPlacedBySavedPlacement(sheet, step.Name);
    EXPECT_EQ(Digest(sheet), step.Expected) << step.Name;
  }
}

// A copied sheet places every shape where the original has it: the shapes that keep their
// place or size are placed by the copy's own row heights and column widths, which are the
// original's, not those of an empty sheet. So after a save and a load. (A corner at the start
// of a hidden column may name the column after it: the place is the same.)
TEST(AnchorPositions, ACopiedSheetPlacesItsShapesAsTheOriginal) {
  auto book = LoadedFrom(VariedSheet());
  book->InsertAndCopySheets(1, 2, 1);
  auto back = LoadedFrom(SavedBytes(*book));
  auto placed = [](TWorkSheet& Sheet, TEscherClientAnchorRecord* Anchor) {
    const TClientAnchor a = Anchor->GetAnchor();
    return std::vector<Integer>{a.Flag,
                                ColToAbsolute(Sheet, a.Col1, a.Dx1),
                                ColToAbsolute(Sheet, a.Col2, a.Dx2),
                                RowToAbsolute(Sheet, a.Row1, a.Dy1),
                                RowToAbsolute(Sheet, a.Row2, a.Dy2)};
  };
  for (TXLSFile* f : {book.get(), back.get()}) {
    TWorkSheet& original = f->GetTWorkbook()->WorkSheetAt(0);
    TWorkSheet& copy = f->GetTWorkbook()->WorkSheetAt(1);
    const std::vector<TEscherClientAnchorRecord*> originals = Anchors(original), copies = Anchors(copy);
    ASSERT_EQ(copies.size(), originals.size());
    for (size_t i = 0; i < copies.size(); ++i)
      EXPECT_EQ(placed(copy, copies[i]), placed(original, originals[i]))
          << (f == book.get() ? "copied" : "read back") << ", shape " << i;
  }
}

// A load, a row insert and a row-height change each ask for a row's height or a column's
// width about once, however many shapes lie far down the sheet: not once for every row above
// every shape.
TEST(AnchorPositions, PlacingManyShapesFarDownAsksForEachSizeAboutOnce) {
  const std::string file = VariedSheet(300, 60001);
  constexpr Int64 kOneWalk = kLastRow + 1 + kLastCol + 1;
  Int64 before = SheetSizeLookups();
  auto book = LoadedFrom(file);
  EXPECT_LE(SheetSizeLookups() - before, kOneWalk) << "load";
  // The sheet's last row is in use: a deletion makes room for the insert.
  before = SheetSizeLookups();
  book->DeleteRows(1, 1);
  EXPECT_LE(SheetSizeLookups() - before, 2 * kOneWalk) << "row delete";
  before = SheetSizeLookups();
  book->InsertAndCopyRows(1, 1, 1, 1, false);
  EXPECT_LE(SheetSizeLookups() - before, 2 * kOneWalk) << "row insert";
  before = SheetSizeLookups();
  book->SetRowHeight(2, 1000);
  EXPECT_LE(SheetSizeLookups() - before, kOneWalk) << "row height";
  before = SheetSizeLookups();
  book->SetColumnWidth(2, 1000);
  EXPECT_LE(SheetSizeLookups() - before, kOneWalk) << "column width";
}

// A load links each comment to its box by its object id once, not by looking through every
// object of the drawing for every comment.
TEST(CommentLinks, ALoadLinksEachCommentToItsBoxLookingAtEachObjectOnce) {
  constexpr Integer kComments = 2000;
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->NewFile(1);
  for (Integer i = 1; i <= kComments; ++i) book->SetCellComment(i, 1 + i % 3, Utf8ToWide("note " + std::to_string(i)), TImageProperties{});
  const std::string file = SavedBytes(*book);
  const Int64 before = DrawingObjectsExamined();
  auto back = LoadedFrom(file);
  EXPECT_LE(DrawingObjectsExamined() - before, 2 * kComments);
  for (Integer i : {1, 2, kComments / 2, kComments}) EXPECT_EQ(back->GetCellComment(i, 1 + i % 3), Utf8ToWide("note " + std::to_string(i)));
}
