// The cell store: the record each kind of value becomes, formats and default formats, row
// records made and trimmed, rows and columns inserted, copied and deleted, and the saved cell
// area, counted exactly and read back by an independent reader.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>

#include "WorkbookTestHelpers.h"
#include "XlsTestHelpers.h"
#include "support/PeakMemory.h"
#include "xls/vavUBiffCellRecords.h"
#include "xls/vavUBiffCells.h"

using namespace xlstest;

namespace {

struct Sheet {
  TSST sst;
  TColInfoList cols;
  TCells cells{&sst, &cols};
  TCellList& list() { return cells.CellList(); }

  void Set(Integer r, Integer c, const Variant& v, Integer xf = -1, bool is1904 = false) {
    TXlsCellValue value;
    value.Value = v;
    value.XF = xf;
    list().SetValueX2(r, c, value, {}, is1904);
  }
  const TCellRecord* Cell(Integer r, Integer c) {
    TCellRecordList* row = list().RowList(r);
    Integer index = 0;
    return row && row->Find(c, index) ? (*row)[index] : nullptr;
  }
};

TEST(CellStore, EachKindOfValueBecomesItsRecord) {
  Sheet s;
  s.Set(0, 0, 1.0);
  s.Set(0, 1, 0.1);
  s.Set(0, 2, 1e300);
  s.Set(0, 3, true);
  s.Set(0, 4, Variant(u"text"));
  s.Set(0, 5, Variant::FromDate(45000), -1, true);
  s.Set(0, 6, Variant(Integer(7)));
  EXPECT_EQ(s.Cell(0, 0)->Id, 0x027E);
  EXPECT_EQ(GetCardinal(s.Cell(0, 1)->Data, 6), 0x40240001u);
  EXPECT_EQ(s.Cell(0, 2)->Id, 0x0203);
  EXPECT_EQ(s.Cell(0, 3)->Id, 0x0205);
  EXPECT_EQ(s.Cell(0, 4)->Id, 0x00FD);
  EXPECT_EQ(s.list().GetValue(0, 5).Value.AsDouble(), 45000 - 1462);
  EXPECT_EQ(s.list().GetValue(0, 6).Value.AsDouble(), 7);
  EXPECT_EQ(s.list().GetValue(0, 4).Value.AsWideString(), u"text");
  EXPECT_EQ(s.list().GetValue(0, 4).XF, 15);
  EXPECT_TRUE(s.list().GetValue(0, 3).Value.AsBoolean());
  TRowRecord* row = s.cells.RowList().Row(0);
  EXPECT_EQ(row->MinCol(), 0);
  EXPECT_EQ(row->MaxCol(), 7);

  // Replacing a text cell releases its string.
  s.Set(0, 4, 2.5);
  EXPECT_EQ(s.sst.RefCount(s.sst.Entry(0)), 0);
  // Rich text keeps its runs.
  TXlsCellValue rich;
  rich.Value = Variant(u"bold");
  s.list().SetValueX2(1, 0, rich, {{0, 5}}, false);
  TXlsCellValue back;
  TRTFRunList runs;
  s.list().GetValueX2(1, 0, back, runs);
  EXPECT_EQ(runs, (TRTFRunList{{0, 5}}));
}

TEST(CellStore, EmptyValuesFormatsAndTrimmedRows) {
  Sheet s;
  s.Set(3, 2, Variant());
  EXPECT_EQ(s.cells.RowList().Count(), 0);  // no cell, and the row record made for it is gone
  s.Set(3, 2, Variant(u""), 20);
  EXPECT_EQ(s.Cell(3, 2)->Id, 0x0201);      // a blank cell carrying its format
  EXPECT_EQ(s.list().GetValue(3, 2).XF, 20);
  s.list().SetFormat(3, 4, 21);
  EXPECT_EQ(s.Cell(3, 4)->XF(), 21);
  s.list().SetFormat(3, 4, 22);
  EXPECT_EQ(s.Cell(3, 4)->XF(), 22);

  s.Set(1, 0, 5.0);
  s.Set(3, 2, Variant(), 15);
  s.Set(3, 4, Variant(), 15);
  // The last row is cleared: it and every empty row above it down to row 1 go.
  EXPECT_EQ(s.cells.RowList().Count(), 2);
  EXPECT_EQ(s.list().GetValue(9, 9).XF, -1);  // beyond the last row: no cell, no error

  // A formatted column gives new cells its format.
  s.cols.Add(std::make_unique<TColInfo>(6, 2000, 30, 0));
  EXPECT_EQ(s.list().DefaultFormat(0, 6), 30);
  s.Set(0, 6, 1.0);
  EXPECT_EQ(s.Cell(0, 6)->XF(), 30);

  EXPECT_EQ(MessageOf([&] { s.list().GetValue(65536, 0); }), "Invalid Row (65536)");
  EXPECT_EQ(MessageOf([&] { s.Set(0, 256, 1.0); }), "Invalid Column (256)");
  EXPECT_EQ(MessageOf([&] { s.Set(-1, 0, 1.0); }), "Invalid Row (-1)");
}

// The cell area as saved, with its size checked against what was counted.
std::vector<Byte> Saved(TCells& cells) {
  std::istringstream in(Fixture("small_grid.xls"));
  std::stringstream out;
  TOle2File file(in);
  file.PrepareForWrite(out, u"Workbook");
  cells.FixRows();
  const Int64 counted = cells.TotalSize();
  cells.SaveToStream(file);
  EXPECT_EQ(file.Position(), counted);
  file.Close();
  std::vector<Byte> stream = StreamOf(out.str(), u"Workbook");
  stream.resize(static_cast<size_t>(counted));
  return stream;
}

TEST(CellStore, EmptySheetWritesDimensionsOnly) {
  Sheet s;
  EXPECT_EQ(Saved(s.cells), Rec(0x0200, Join({Bytes32(0), Bytes32(0), Bytes16(0), Bytes16(1), Bytes16(0)})));
}

TEST(CellStore, RowsCopiedAndDeleted) {
  Sheet s;
  TSheetInfo info;
  info.InsSheet = 0;
  info.FormulaSheet = 0;
  for (Integer r = 0; r < 4; ++r) s.Set(r, 0, static_cast<double>(r + 1));
  // Rows 2..3 copied to row 0: the sources have moved down by 2 when they are read.
  s.cells.InsertAndCopyRows(2, 3, 0, 1, info, false);
  const double expected[] = {3, 4, 1, 2, 3, 4};
  for (Integer r = 0; r < 6; ++r) EXPECT_EQ(s.list().GetValue(r, 0).Value.AsDouble(), expected[r]) << r;
  for (Integer r = 0; r < 6; ++r) EXPECT_EQ(s.Cell(r, 0)->Row(), r);
  // Rows 0..1 copied to row 8: read in place.
  s.cells.InsertAndCopyRows(0, 1, 8, 1, info, false);
  EXPECT_EQ(s.list().GetValue(8, 0).Value.AsDouble(), 3);
  EXPECT_EQ(s.list().GetValue(9, 0).Value.AsDouble(), 4);
  s.cells.DeleteRows(0, 2, info);
  EXPECT_EQ(s.list().GetValue(0, 0).Value.AsDouble(), 1);
  EXPECT_EQ(s.Cell(6, 0)->Row(), 6);

  // Columns: deleting moves cells and their column records left, inserting moves both right.
  s.Set(0, 3, 9.0);
  s.cols.Add(std::make_unique<TColInfo>(3, 2000, 15, 0));
  s.cells.DeleteCols(1, 2, info);
  EXPECT_EQ(s.list().GetValue(0, 1).Value.AsDouble(), 9);
  Integer index = 0;
  EXPECT_FALSE(s.cols.Find(3, index));
  ASSERT_TRUE(s.cols.Find(1, index));
  EXPECT_EQ(s.cols[index]->Width, 2000);
  EXPECT_EQ(s.cells.RowList().Row(0)->MaxCol(), 2);
  s.cells.InsertAndCopyCols(0, 0, 1, 2, info, false);
  EXPECT_EQ(s.list().GetValue(0, 1).Value.AsDouble(), 1);
  EXPECT_EQ(s.list().GetValue(0, 2).Value.AsDouble(), 1);
  EXPECT_EQ(s.list().GetValue(0, 3).Value.AsDouble(), 9);  // moved right by the insertion
  ASSERT_TRUE(s.cols.Find(3, index));
  EXPECT_EQ(s.cols[index]->Width, 2000);
}

TEST(CellStore, SavedAreaIsReadByAnIndependentReader) {
  Sheet s;
  for (Integer r = 0; r < 40; ++r) {
    s.Set(r, 2, static_cast<double>(r));
    s.Set(r, 3, r + 0.25);
    s.Set(r, 4, 1.0 / (r + 3));
  }
  s.Set(5, 0, true);
  s.Set(6, 0, Variant(String("#N/A")), -1);
  s.Set(7, 0, Variant(u"Zürich"));
  s.Set(8, 0, Variant(u"Ωmega"));
  s.Set(9, 1, Variant(), 20);
  auto area = Saved(s.cells);
  // Rows 0..31 form the first block: its ROW records come before its cells.
  EXPECT_EQ(GetWord(area, 18), 0x0208);
  std::string python = PythonWithXlrd();
  if (python.empty()) GTEST_SKIP() << "python3 with xlrd is not installed";

  std::istringstream in(Fixture("small_grid.xls"));
  std::stringstream scratch;
  TOle2File file(in);
  file.PrepareForWrite(scratch, u"Workbook");
  s.sst.FixRefs();
  s.sst.SaveToStream(file);
  file.Close();
  std::vector<Byte> sstBytes = StreamOf(scratch.str(), u"Workbook");
  sstBytes.resize(static_cast<size_t>(s.sst.TotalSize()));
  area = Saved(s.cells);  // with the save indexes the table just assigned
  TempDir dir;
  std::string path = dir.File("cells.xls");
  WriteFileBytes(path, CompoundWithStream(OneSheetWorkbook(Join({MinimalFormats(), sstBytes}), area)));
  std::string out = RunXlrd(python,
                            "import sys,xlrd\n"
                            "s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                            "print(s.nrows, s.ncols)\n"
                            "for r in (0, 7, 39):\n"
                            "  print(repr([s.cell_value(r,c) for c in (2,3,4)]))\n"
                            "print(s.cell_type(5,0), s.cell_value(5,0), s.cell_type(6,0), s.cell_value(6,0))\n"
                            "print(s.cell_value(7,0).encode('utf-8').hex(), s.cell_value(8,0).encode('utf-8').hex())\n",
                            path);
  EXPECT_EQ(out,
            "40 5\n"
            "[0.0, 0.25, 0.3333333333333333]\n"
            "[7.0, 7.25, 0.1]\n"
            "[39.0, 39.25, 0.023809523809523808]\n"
            "4 1 1 #N/A\n"
            "5ac3bc72696368 cea96d656761\n");
}

// Every cell of the store as (row, value), walked over the rows used; each cell names its own
// row and each row with cells has its row record.
std::vector<std::pair<Integer, double>> Held(Sheet& s) {
  std::vector<std::pair<Integer, double>> held;
  for (Integer r = 0; r < s.list().Count(); ++r)
    for (Integer i = 0; s.list()[r] && i < s.list()[r]->Count(); ++i) {
      const TCellRecord* cell = (*s.list()[r])[i];
      EXPECT_EQ(cell->Row(), r);
      EXPECT_TRUE(s.cells.RowList().HasRow(r)) << r;
      held.emplace_back(r, s.list().GetValue(r, cell->Column()).Value.AsDouble());
    }
  return held;
}

// Rows far down the sheet move, are copied and go with the rows around them like near ones.
TEST(CellStore, RowsMovedAcrossAFarRow) {
  Sheet s;
  TSheetInfo info;
  info.InsSheet = 0;
  info.FormulaSheet = 0;
  s.Set(0, 0, 1.0);
  s.Set(1, 0, 2.0);
  s.Set(65000, 0, 3.0);
  const struct {
    const char* What;
    std::function<void()> Change;
    std::vector<std::pair<Integer, double>> Held;
  } steps[] = {
      {"row 0 copied three times to row 1", [&] { s.cells.InsertAndCopyRows(0, 0, 1, 3, info, false); },
       {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {65003, 3}}},
      {"the copies deleted", [&] { s.cells.DeleteRows(1, 3, info); }, {{0, 1}, {1, 2}, {65000, 3}}},
      {"the far row copied to row 1", [&] { s.cells.InsertAndCopyRows(65000, 65000, 1, 1, info, false); },
       {{0, 1}, {1, 3}, {2, 2}, {65001, 3}}},
      {"rows 0..1 copied past the far row", [&] { s.cells.InsertAndCopyRows(0, 1, 65100, 1, info, false); },
       {{0, 1}, {1, 3}, {2, 2}, {65001, 3}, {65100, 1}, {65101, 3}}},
      {"rows 2..65100 deleted", [&] { s.cells.DeleteRows(2, 65099, info); }, {{0, 1}, {1, 3}, {2, 3}}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.What);
    step.Change();
    EXPECT_EQ(Held(s), step.Held);
  }
  EXPECT_EQ(s.cells.RowList().Count(), 3);
}

// A workbook stream of Count worksheets named S1, S2, ..., each holding what SheetOf(k) gives.
std::vector<Byte> ManySheetWorkbook(int Count, const std::function<std::vector<Byte>(int)>& SheetOf) {
  const std::vector<Byte> eof = Rec(0x000A, {});
  std::vector<std::vector<Byte>> names, sheets;
  size_t globalsSize = BofRecord(5).size() + MinimalFormats().size() + eof.size();
  for (int k = 0; k < Count; ++k) {
    const std::string name = "S" + std::to_string(k + 1);
    names.push_back(Join({{static_cast<Byte>(name.size()), 0}, std::vector<Byte>(name.begin(), name.end())}));
    globalsSize += 4 + 6 + names.back().size();
    sheets.push_back(Join({BofRecord(0x10), SheetOf(k), eof}));
  }
  std::vector<Byte> stream = Join({BofRecord(5), MinimalFormats()});
  size_t at = globalsSize;
  for (int k = 0; k < Count; ++k) {
    stream = Join({stream, Rec(0x0085, Join({Bytes32(static_cast<uint32_t>(at)), Bytes16(0), names[k]}))});
    at += sheets[k].size();
  }
  stream = Join({stream, eof});
  for (const auto& sheet : sheets) stream = Join({stream, sheet});
  return stream;
}

// A sheet's memory follows what it holds, not how far down its last row is: forty sheets of one
// cell on the last row load in a few megabytes, save, and read back elsewhere.
TEST(CellStore, FarRowsCostWhatTheyHold) {
  const std::string compound = CompoundWithStream(ManySheetWorkbook(40, [](int k) {
    return Join({Rec(0x0208, Join({Bytes16(65535), Bytes16(0), Bytes16(1), Bytes16(255), Bytes32(0), Bytes16(0x100),
                                   Bytes16(15)})),
                 Rec(0x0203, Join({Bytes16(65535), Bytes16(0), Bytes16(15), Bytes32(0),
                                   Bytes32(static_cast<uint32_t>(std::bit_cast<uint64_t>(k + 0.5) >> 32))}))});
  }));
  std::unique_ptr<TWorkbook> book;
  const uint64_t rise = PeakMemoryRise([&] { book = LoadWorkbook(compound); });
  if (PeakMemoryMeasurable()) {
    EXPECT_LT(rise, uint64_t{8} << 20);
  }
  ASSERT_EQ(book->Sheets().Count(), 40);
  EXPECT_EQ(book->WorkSheetAt(39).Cells().CellList().GetValue(65535, 0).Value.AsDouble(), 39.5);

  const std::string saved = SaveWorkbook(*book, compound);
  auto back = LoadWorkbook(saved);
  double sum = 0;
  for (Integer k = 0; k < 40; ++k) sum += back->WorkSheetAt(k).Cells().CellList().GetValue(65535, 0).Value.AsDouble();
  EXPECT_EQ(sum, 800);
  const std::string python = PythonWithXlrd();
  if (python.empty()) GTEST_SKIP() << "python3 with xlrd is not installed";
  TempDir dir;
  const std::string path = dir.File("far.xls");
  WriteFileBytes(path, saved);
  // The other reader lays out every row up to the last: two sheets of it suffice.
  EXPECT_EQ(RunXlrd(python,
                    "import sys,xlrd\n"
                    "b=xlrd.open_workbook(sys.argv[1],on_demand=True)\n"
                    "print(b.nsheets, [(s.nrows, s.cell_value(65535,0)) for s in map(b.sheet_by_index,(0,39))])\n",
                    path),
            "40 [(65536, 0.5), (65536, 39.5)]\n");
}

}  // namespace

// Cells read from a file are made in the sheet's pool. A cell taken out of the store outlives
// the store's Clear and the store itself, and a record refused while being made costs the
// pool nothing (the sanitized tree catches a pool freed too early or never).
TEST(CellStore, PooledCellsOutliveTheirStore) {
  const ArrayOfByte rk{0, 0, 1, 0, 15, 0, 0x00, 0x00, 0xF8, 0x3F};  // row 0, column 1: 1.5
  std::unique_ptr<TCellRecord> kept;
  {
    Sheet s;
    TCellRecordPool& pool = s.list().Pool();
    EXPECT_EQ(MessageOf([&] { CreateRecord(0x027E, ArrayOfByte(3), &pool); }), "Record with ID 0x27E is invalid");
    auto first = CreateRecord(0x027E, rk, &pool);
    s.cells.AddCell(std::unique_ptr<TCellRecord>(static_cast<TCellRecord*>(first.release())), 0);
    TMulRKRecord mul(0x00BD, ArrayOfByte{1, 0, 2, 0, 15, 0, 0x00, 0x00, 0xF0, 0x3F, 15, 0, 0x02, 0x00, 0x00, 0x00, 3, 0});
    s.cells.AddMultipleCells(mul);
    ASSERT_NE(s.Cell(1, 3), nullptr);
    EXPECT_EQ(s.Cell(1, 2)->GetValue().AsDouble(), 1.0);
    EXPECT_EQ(s.Cell(1, 3)->GetValue().AsDouble(), 0.0);

    kept = s.list()[0]->Extract(0);
    s.list().Clear();
    mul.CurrentCol = 0;
    s.cells.AddMultipleCells(mul);  // into a new pool after Clear
    EXPECT_EQ(s.Cell(1, 2)->GetValue().AsDouble(), 1.0);
  }
  EXPECT_EQ(kept->GetValue().AsDouble(), 1.5);
  EXPECT_EQ(kept->Column(), 1);
  kept.reset();
}

namespace {
// The number cell records (RK, NUMBER, MULRK) of a saved workbook, in the order written.
std::vector<Byte> SavedNumberCells(TWorkbook& Book, const std::string& Container) {
  std::vector<TPlainRecord> cells;
  for (TPlainRecord& r : PlainRecords(StreamOf(SaveWorkbook(Book, Container), u"Workbook")))
    if (r.Id == 0x027E || r.Id == 0x0203 || r.Id == 0x00BD) cells.push_back(r);
  return JoinRecords(cells);
}

std::vector<Byte> Rk(Word row, Word col, Cardinal rk, std::vector<Byte> extra = {}) {
  return Rec(0x027E, Join({Bytes16(row), Bytes16(col), Bytes16(15), Bytes32(rk), extra}));
}
std::vector<Byte> Number(Word row, Word col, uint64_t bits) {
  return Rec(0x0203, Join({Bytes16(row), Bytes16(col), Bytes16(16), Bytes32(static_cast<uint32_t>(bits)),
                           Bytes32(static_cast<uint32_t>(bits >> 32))}));
}
}  // namespace

// Numbers read from a file are kept by value and written back as they were read, joined with
// record cells made later; a caller asking for a cell's record gets one with the same bits.
TEST(CellStore, NumbersReadFromAFileKeepTheirBytes) {
  const uint64_t pi = std::bit_cast<uint64_t>(3.14159), minusZero = std::bit_cast<uint64_t>(-0.0);
  // Row 0: a MULRK of 1.0, 5 and 0.01 at columns 1-3. Row 1: two NUMBERs and an RK beside
  // them. Row 2: an RK past the last column. Row 3: an RK with two stray bytes. Row 4: a
  // MULRK cut short after its first cell. Row 5: a MULRK carried on in a CONTINUE record.
  const std::vector<Byte> mulrk = Rec(0x00BD, Join({Bytes16(0), Bytes16(1), Bytes16(15), Bytes32(0x3FF00000), Bytes16(17),
                                                    Bytes32(5 * 4 + 2), Bytes16(18), Bytes32(4 + 3), Bytes16(3)}));
  const std::vector<Byte> sheet =
      Join({mulrk, Number(1, 0, pi), Number(1, 1, minusZero), Rk(1, 2, 0x40000000), Rk(2, 300, 0x3FF00000),
            Rk(3, 0, 0x40080000, {9, 9}),
            Rec(0x00BD, Join({Bytes16(4), Bytes16(7), Bytes16(15), Bytes32(0x40100000), Bytes16(15)})),
            Rec(0x00BD, Join({Bytes16(5), Bytes16(0), Bytes16(15), Bytes32(4 * 4 + 2), Bytes16(0)})), Rec(0x003C, {1, 2})});
  const std::string compound = CompoundWithStream(OneSheetWorkbook(MinimalFormats(), sheet));
  auto book = LoadWorkbook(compound);
  TCellList& cells = book->WorkSheetAt(0).Cells().CellList();

  const struct {
    Integer Row, Col;
    double Value;
    Integer XF;
  } expected[] = {{0, 1, 1.0, 15}, {0, 2, 5.0, 17}, {0, 3, 0.01, 18}, {1, 0, 3.14159, 16}, {1, 1, -0.0, 16},
                  {1, 2, 2.0, 15}, {3, 0, 3.0, 15},  {4, 7, 4.0, 15},   {5, 0, 4.0, 15}};
  for (const auto& e : expected) {
    const TXlsCellValue v = cells.GetValue(e.Row, e.Col);
    EXPECT_EQ(std::bit_cast<uint64_t>(v.Value.AsDouble()), std::bit_cast<uint64_t>(e.Value)) << e.Row << "," << e.Col;
    EXPECT_EQ(v.XF, e.XF) << e.Row << "," << e.Col;
  }
  EXPECT_EQ(cells.RowList(2), nullptr);  // the cell past the last column leaves no row behind
  EXPECT_EQ(cells.RowList(5)->Count(), 1);

  const std::vector<Byte> asRead =
      Join({mulrk, Number(1, 0, pi), Number(1, 1, minusZero), Rk(1, 2, 0x40000000), Rk(3, 0, 0x40080000, {9, 9}),
            Rk(4, 7, 0x40100000), Rk(5, 0, 4 * 4 + 2)});
  EXPECT_EQ(SavedNumberCells(*book, compound), asRead);

  // Records asked for carry the same bits and save the same bytes.
  TCellRecordList& row1 = *cells.RowList(1);
  EXPECT_EQ(row1[0]->Id, 0x0203);
  EXPECT_EQ(GetDouble(row1[1]->Data, 6), -0.0);
  EXPECT_TRUE(std::signbit(GetDouble(row1[1]->Data, 6)));
  EXPECT_EQ(row1[2]->Id, 0x027E);
  EXPECT_EQ(static_cast<TRKRecord*>(row1[2])->RK(), 0x40000000u);
  EXPECT_EQ((*cells.RowList(0))[1]->XF(), 17);
  EXPECT_EQ(SavedNumberCells(*book, compound), asRead);

  // An RK record made by an edit joins the run of numbers read from the file.
  TXlsCellValue seven;
  seven.Value = Variant(7.0);
  seven.XF = 15;
  cells.SetValueX2(0, 4, seven, {}, false);
  ASSERT_NE((*cells.RowList(0))[2], nullptr);  // one cell of the run made a record, its neighbours not
  const std::vector<Byte> joined = Rec(0x00BD, Join({Bytes16(0), Bytes16(1), Bytes16(15), Bytes32(0x3FF00000), Bytes16(17), Bytes32(5 * 4 + 2),
                                                     Bytes16(18), Bytes32(4 + 3), Bytes16(15), Bytes32(0x401C0000), Bytes16(4)}));
  const std::vector<Byte> saved = SavedNumberCells(*book, compound);
  EXPECT_EQ(std::vector<Byte>(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(joined.size())), joined);
}

// A number record out of place or too short is refused as before it was kept by value.
TEST(CellStore, DamagedNumberRecordsAreRefused) {
  const struct {
    std::vector<Byte> Sheet;
    const char* Message;
  } cases[] = {
      {Rec(0x027E, {0, 0, 0, 0, 15, 0, 0, 0, 0}), "Record with ID 0x27E is invalid"},
      {Rec(0x0203, {0, 0, 0, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0}), "Record with ID 0x203 is invalid"},
      {Join({Rk(0, 0, 2), Rec(0x0207, {0, 0, 0})}), "Error reading Excel records. File invalid"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MessageOf([&] { LoadWorkbook(CompoundWithStream(OneSheetWorkbook(MinimalFormats(), c.Sheet))); }), c.Message);
}

namespace {
// A FORMULA record of =1 at a cell; Value gives its cached result bytes.
std::vector<Byte> FormulaAt(Word row, Word col, std::vector<Byte> value = std::vector<Byte>(8, 0)) {
  return Rec(0x0006, Join({Bytes16(row), Bytes16(col), Bytes16(15), value, Bytes16(0), Bytes32(0), Bytes16(3), {0x1E, 1, 0}}));
}
}  // namespace

// The records that belong to a formula (its shared formula, array, table and text result) find
// it in the cell store; when the store dropped the formula's cell (a column past the last),
// they are dropped with it. Under the sanitizers, no report.
TEST(CellStore, CompanionsOfADroppedFormulaAreDropped) {
  const std::vector<Byte> textResult = {0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  const std::vector<Byte> shared = Rec(0x04BC, Join({Bytes16(0), Bytes16(0), {0x2C, 0x2C, 0, 1}, Bytes16(3), {0x1E, 2, 0}}));
  const std::vector<Byte> text = Rec(0x0207, Join({Bytes16(3), {0}, {'a', 'b', 'c'}}));
  const std::vector<Byte> companions[] = {
      shared,
      Rec(0x0221, Join({Bytes16(0), Bytes16(0), {0x2C, 0x2C}, Bytes16(0), Bytes32(0), Bytes16(3), {0x1E, 2, 0}})),  // ARRAY
      Rec(0x0236, Join({Bytes16(0), Bytes16(0), {0x2C, 0x2C}, Bytes16(0), Bytes16(1), Bytes16(1), Bytes16(2), Bytes16(2)})),  // TABLE
      text,
      Join({shared, text}),
  };
  for (const std::vector<Byte>& companion : companions) {
    SCOPED_TRACE(static_cast<int>(companion[0]));
    auto book = LoadWorkbook(CompoundWithStream(OneSheetWorkbook(
        Join({Filler(), MinimalFormats()}), Join({FormulaAt(0, 300, textResult), companion, FormulaAt(1, 0)}))));
    TCellList& cells = book->WorkSheetAt(0).Cells().CellList();
    EXPECT_EQ(cells.RowList(0), nullptr);  // the formula past the last column leaves no row behind
    EXPECT_EQ(cells.RowList(1)->Count(), 1);
  }
  // A live formula still takes its text result.
  auto book = LoadWorkbook(CompoundWithStream(
      OneSheetWorkbook(Join({Filler(), MinimalFormats()}), Join({FormulaAt(0, 3, textResult), text}))));
  EXPECT_EQ(book->WorkSheetAt(0).Cells().CellList().GetValue(0, 3).Value.AsString(), "abc");
}
