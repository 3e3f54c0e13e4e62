// Conditional formats (CONDFMT with its CF records) and chart records: loading, writing with
// the counted sizes, bounds and condition formulas that follow inserted and deleted rows, and
// the chart's cache of AI records with their series formulas.
#include <gtest/gtest.h>

#include "WorkbookTestHelpers.h"
#include "classlib/Streams.h"
#include "xls/vavBiffAdapter.h"
#include "xls/vavUBiffChart.h"
#include "xls/vavUBiffCondFmt.h"
#include "xls/vavUBiffRecordFactory.h"

using namespace xlstest;

namespace {

using Bytes = std::vector<Byte>;

// A CF record "formula is true": the formatting block of a fill, and the formula $A$<Row+1>.
Bytes ConditionOn(Word Row) {
  const Bytes formula = {0x44, static_cast<Byte>(Row), static_cast<Byte>(Row >> 8), 0, 0};
  return Join({{0x02, 0x00},
               Bytes16(static_cast<unsigned>(formula.size())),
               Bytes16(0),
               Bytes32(0x2038FFFF),
               Bytes16(0),
               {0x00, 0x04, 0x1F, 0x15},
               formula});
}

Bytes CondFmtBody(Word CFCount, Word R1, Word R2, std::initializer_list<std::array<Word, 4>> Ranges) {
  Bytes body = Join({Bytes16(CFCount), Bytes16(1), Bytes16(R1), Bytes16(R2), Bytes16(0), Bytes16(1),
                     Bytes16(static_cast<unsigned>(Ranges.size()))});
  for (const auto& r : Ranges)
    for (Word w : r) body = Join({body, Bytes16(w)});
  return body;
}

std::unique_ptr<TCondFmt> Format(const Bytes& Body, std::initializer_list<Bytes> Conditions) {
  auto format = std::make_unique<TCondFmt>();
  format->LoadFromStream(std::make_unique<TBaseRecord>(TCondFmt::Id_, Body));
  for (const Bytes& c : Conditions) format->CFs.Add(std::make_unique<TCFRecord>(TCFRecord::Id_, c));
  return format;
}

Word FormulaRow(const TCFRecord& Record) { return GetWord(Record.Data, Record.Data.size() - 4); }

TSheetInfo ThisSheet() {
  TSheetInfo info;
  info.InsSheet = 0;
  info.FormulaSheet = 0;
  return info;
}

// An AI record whose formula is the area of rows R1..R2 in column A, stored absolute.
Bytes AIWithArea(Word R1, Word R2) {
  return Join(
      {Bytes16(0x0201), Bytes32(0), Bytes16(9), {0x25}, Bytes16(R1), Bytes16(R2), Bytes16(0), Bytes16(0), {0, 0}});
}

}  // namespace

TEST(CondFmt, LoadedAndWrittenWithItsConditions) {
  const Bytes body = CondFmtBody(2, 5, 9, {{5, 9, 0, 1}});
  const Bytes sheet =
      Join({Rec(0x023E, Bytes(18, 0)), Rec(0x01B0, body), Rec(0x01B1, ConditionOn(5)), Rec(0x01B1, ConditionOn(7))});
  const std::string file = CompoundWithStream(OneSheetWorkbook(Join({Filler(), MinimalFormats()}), sheet));
  auto wb = LoadWorkbook(file);
  TRangeList& ranges = wb->WorkSheetAt(0).Ranges();
  ASSERT_EQ(ranges.Count(), 1);
  auto* format = dynamic_cast<TCondFmt*>(ranges[0]);
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(format->CFs.Count(), 2);
  EXPECT_EQ(format->TotalSize(), 18 + 8 + format->CFs.TotalSize());
  EXPECT_EQ(WrittenBytes([&](TOle2File& f) { format->SaveToStream(f); }, format->TotalSize()),
            Join({Rec(0x01B0, body), Rec(0x01B1, ConditionOn(5)), Rec(0x01B1, ConditionOn(7))}));
  // Saved whole, the sheet holds the same records.
  const std::vector<Byte> saved = StreamOf(SaveWorkbook(*wb, file), u"Workbook");
  size_t found = 0;
  for (const TPlainRecord& r : PlainRecords(saved)) found += r.Id == 0x01B0 || r.Id == 0x01B1;
  EXPECT_EQ(found, 3u);

  // Something else where a condition belongs.
  const Bytes broken =
      Join({Rec(0x023E, Bytes(18, 0)), Rec(0x01B0, body), Rec(0x01B1, ConditionOn(5)), Rec(0x0042, {0, 0})});
  EXPECT_EQ(MessageOf([&] {
              LoadWorkbook(CompoundWithStream(OneSheetWorkbook(Join({Filler(), MinimalFormats()}), broken)));
            }),
            "Invalid conditional format record");
  // A condition shorter than its formula lengths.
  EXPECT_EQ(MessageOf([&] {
              TCFRecord(TCFRecord::Id_, Join({{2, 0}, Bytes16(9), Bytes16(0), {0x44}}));
            }),
            "Error reading record");
  // A condition whose formula holds a byte that is no token of the format (the top bit set on
  // a reference, as in either of its two formulas) is damaged: the file is refused as it loads.
  const auto twoFormulas = [](const Bytes& First, const Bytes& Second) {
    return Join({{0x01, 0x01}, Bytes16(static_cast<unsigned>(First.size())), Bytes16(static_cast<unsigned>(Second.size())),
                 Bytes32(0x2038FFFF), Bytes16(0), {0x00, 0x04, 0x1F, 0x15}, First, Second});
  };
  const Bytes reference = {0x44, 5, 0, 0, 0};
  const struct {
    Bytes Condition;
    const char* Message;
  } conditions[] = {
      {twoFormulas(reference, reference), "(no error)"},
      {twoFormulas({0xA4, 5, 0, 0, 0}, reference), "Bad Conditional format. Token Id: 0xA4"},
      {twoFormulas(reference, {0x1E, 1, 0, 0xC4, 5, 0, 0, 0}), "Bad Conditional format. Token Id: 0xC4"},
  };
  for (const auto& c : conditions) {
    const Bytes one = Join({Rec(0x023E, Bytes(18, 0)), Rec(0x01B0, CondFmtBody(1, 5, 9, {{5, 9, 0, 1}})),
                            Rec(0x01B1, c.Condition)});
    EXPECT_EQ(MessageOf([&] { LoadWorkbook(CompoundWithStream(OneSheetWorkbook(Join({Filler(), MinimalFormats()}), one))); }),
              c.Message);
  }
}

TEST(CondFmt, ManyRangesAndSavedRanges) {
  auto format = Format(CondFmtBody(1, 0, 599, {}), {ConditionOn(1)});
  for (Integer i = 0; i < 600; ++i) format->RangeValuesList->AddNewRange(i, 0, 1, i);
  const Bytes stream = WrittenBytes([&](TOle2File& f) { format->SaveToStream(f); }, format->TotalSize());
  std::vector<std::pair<Word, size_t>> records;
  for (const TPlainRecord& r : PlainRecords(stream))
    records.emplace_back(r.Id, r.Id == 0x01B0 ? GetWord(r.Data, 12) : 0);
  EXPECT_EQ(records, (std::vector<std::pair<Word, size_t>>{{0x01B0, 513}, {0x01B1, 0}, {0x01B0, 87}, {0x01B1, 0}}));
  // Only the ranges inside a saved range; none inside: nothing.
  const TXlsCellRange part{0, 0, 255, 9};
  const Bytes some =
      WrittenBytes([&](TOle2File& f) { format->SaveRangeToStream(f, part); }, format->TotalRangeSize(part));
  EXPECT_EQ(GetWord(PlainRecords(some)[0].Data, 12), 10);
  EXPECT_EQ(format->TotalRangeSize({5, 0, 255, 9}), 0);
  // Without ranges the format and its conditions are dropped.
  auto none = Format(CondFmtBody(1, 0, 0, {}), {ConditionOn(1)});
  EXPECT_EQ(none->TotalSize(), 0);
}

TEST(CondFmt, BoundsAndFormulasFollowRows) {
  auto format = Format(CondFmtBody(1, 5, 9, {{5, 9, 0, 1}}), {ConditionOn(5)});
  format->ArrangeInsertRowsAndCols(2, 3, ThisSheet(), 0, 0);
  EXPECT_EQ(format->AllRange.R1, 8);
  EXPECT_EQ(format->AllRange.R2, 12);
  EXPECT_EQ((*format->RangeValuesList)[0], (TRangeItem{8, 12, 0, 1}));
  EXPECT_EQ(FormulaRow(*format->CFs[0]), 8);
  // Ten rows deleted at the top: the bounds are limited to what is left, not refused.
  auto low = Format(CondFmtBody(1, 5, 9, {{5, 9, 0, 1}}), {ConditionOn(5)});
  low->ArrangeInsertRowsAndCols(0, -10, ThisSheet(), 0, 0);
  EXPECT_EQ(low->AllRange.R1, 0);
  EXPECT_EQ(low->AllRange.R2, 0);
  // Rows copied below a format that ends right above them: it grows over the copies.
  auto copied = Format(CondFmtBody(1, 0, 3, {{0, 3, 0, 1}}), {ConditionOn(0)});
  copied->InsertAndCopyRowsOrCols(2, 3, false, ThisSheet(), 2, 4);
  EXPECT_EQ((*copied->RangeValuesList)[0], (TRangeItem{0, 7, 0, 1}));
  EXPECT_EQ(copied->AllRange.R2, 7);
  // A condition without formulas is left as it is; an unknown token is reported.
  const Bytes plain = Join({{1, 5}, Bytes16(0), Bytes16(0), Bytes32(0x2038FFFF), Bytes16(0), {0, 4, 0x1F, 0x15}});
  auto bare = Format(CondFmtBody(1, 5, 9, {{5, 9, 0, 1}}), {plain});
  bare->ArrangeInsertRowsAndCols(0, 3, ThisSheet(), 0, 0);
  EXPECT_EQ(bare->CFs[0]->Data, plain);
  // A memory-area token is one of the format the arranging does not move.
  const Bytes memArea = {0x26, 0, 0, 0, 0, 5, 0, 0x24, 0, 0, 0, 0xC0};
  const Bytes unknown = Join({{0x02, 0x00}, Bytes16(static_cast<unsigned>(memArea.size())), Bytes16(0),
                              Bytes32(0x2038FFFF), Bytes16(0), {0x00, 0x04, 0x1F, 0x15}, memArea});
  auto bad = Format(CondFmtBody(1, 5, 9, {{5, 9, 0, 1}}), {unknown});
  EXPECT_EQ(MessageOf([&] { bad->ArrangeInsertRowsAndCols(0, 3, ThisSheet(), 0, 0); }),
            "Bad Conditional format. Token Id: 0x26");
}

TEST(ChartRecords, TheCacheFollowsTheList) {
  TChartRecordList list;
  const Bytes records[] = {Rec(0x1033, {}), Rec(0x1051, AIWithArea(0, 3)),
                           Rec(0x1051, Join({Bytes16(0), Bytes32(0), Bytes16(0)})), Rec(0x1034, {})};
  for (const Bytes& r : records) list.Add(CreateRecord(GetWord(r, 0), Bytes(r.begin() + 4, r.end())));
  EXPECT_NE(dynamic_cast<TBeginRecord*>(list[0]), nullptr);
  EXPECT_NE(dynamic_cast<TEndRecord*>(list[3]), nullptr);
  ASSERT_EQ(list.AICache.Count(), 2);
  EXPECT_EQ(WrittenBytes([&](TOle2File& f) { list.SaveToStream(f); }, list.TotalSize()),
            Join({records[0], records[1], records[2], records[3]}));
  TChartRecordList copy;
  copy.CopyFrom(&list);
  EXPECT_EQ(copy.AICache.Count(), 2);
  EXPECT_NE(copy.AICache[0], list.AICache[0]);
  // A deleted AI record leaves the cache before it is freed; arranging skips it.
  list.Delete(1);
  ASSERT_EQ(list.AICache.Count(), 1);
  EXPECT_EQ(list.AICache[0], list[1]);
  list.ArrangeInsertRowsAndCols(0, 5, 0, 0, ThisSheet());
  EXPECT_EQ(list[1]->Data, Join({Bytes16(0), Bytes32(0), Bytes16(0)}));
}

TEST(ChartRecords, SeriesFormulasFollowRowsAndCopies) {
  TChartAIRecord ai(0x1051, AIWithArea(1, 4));
  ai.ArrangeInsertRowsAndCols(2, 3, 0, 0, ThisSheet());
  EXPECT_EQ(GetWord(ai.Data, 9), 1);
  EXPECT_EQ(GetWord(ai.Data, 11), 7);
  // Copied cells: absolute references move too.
  ai.ArrangeCopyRowsAndCols(2, 1);
  EXPECT_EQ(GetWord(ai.Data, 9), 3);
  EXPECT_EQ(GetWord(ai.Data, 11), 9);
  EXPECT_EQ(GetWord(ai.Data, 13), 1);
  // A record read with such a token refuses the file (below); one changed afterwards raises
  // the same message when arranged.
  TChartAIRecord bad(0x1051, AIWithArea(1, 4));
  bad.Data[8] = 0xFF;
  EXPECT_EQ(MessageOf([&] { bad.ArrangeInsertRowsAndCols(0, 1, 0, 0, ThisSheet()); }),
            "Error in Chart formula. Token Id: 0xFF");
  EXPECT_EQ(MessageOf([&] {
              TChartAIRecord(0x1051, Join({Bytes16(0), Bytes32(0), Bytes16(20), {0x25}}));
            }),
            "Error reading record");
}

namespace {

// A workbook of the worksheet "Data" (numbers in A1:A3) and the chart sheet "Chart", whose
// series refers to Data!$A$1:$A$3 through the link table. SeriesTail follows the series area in
// its formula; the records of the Extra arguments go at the start of the globals, of "Data" and
// of the chart.
Bytes ChartSheetBook(const Bytes& SeriesTail = {}, const Bytes& GlobalsExtra = {}, const Bytes& DataExtra = {},
                     const Bytes& ChartExtra = {}) {
  auto name = [](const std::string& s) {
    Bytes n = {static_cast<Byte>(s.size()), 0};
    n.insert(n.end(), s.begin(), s.end());
    return n;
  };
  const Bytes eof = Rec(0x000A, {});
  const Bytes area = Join({{0x3B}, Bytes16(0), Bytes16(0), Bytes16(2), Bytes16(0), Bytes16(0), SeriesTail});
  const Bytes chart = Join({BofRecord(0x20), ChartExtra, Rec(0x1033, {}),
                            Rec(0x1051, Join({Bytes16(0x0201), Bytes32(0), Bytes16(static_cast<unsigned>(area.size())), area})),
                            Rec(0x1051, Join({Bytes16(0x0100), Bytes32(0), Bytes16(0)})), Rec(0x1034, {}), eof});
  Bytes data = Join({BofRecord(0x10), DataExtra});
  for (unsigned r = 0; r < 3; ++r)
    data = Join({data, Rec(0x0203, Join({Bytes16(r), Bytes16(0), Bytes16(15), {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}}))});
  data = Join({data, eof});
  const Bytes links = Join({Rec(0x01AE, Join({Bytes16(2), {1, 4}})), Rec(0x0017, Join({Bytes16(1), Bytes16(0), Bytes16(0), Bytes16(0)}))});
  const size_t head = BofRecord(5).size() + GlobalsExtra.size() + MinimalFormats().size() + 2 * 4 + 12 +
                      name("Data").size() + name("Chart").size() + links.size() + eof.size();
  return Join({BofRecord(5), GlobalsExtra, MinimalFormats(),
               Rec(0x0085, Join({Bytes32(static_cast<uint32_t>(head)), {0, 0}, name("Data")})),
               Rec(0x0085, Join({Bytes32(static_cast<uint32_t>(head + data.size())), {0, 2}, name("Chart")})), links, eof,
               data, chart, Filler()});
}

// Per chart sheet of a saved file, its records from BEGIN to END.
std::vector<std::vector<TPlainRecord>> ChartRecordsOf(const std::string& File) {
  std::vector<std::vector<TPlainRecord>> out;
  bool inChart = false;
  for (const TPlainRecord& r : PlainRecords(StreamOf(File, u"Workbook"))) {
    if (r.Id == 0x0809) {
      inChart = GetWord(r.Data, 2) == 0x20;
      if (inChart) out.emplace_back();
    } else if (inChart && r.Id >= 0x1033) {
      out.back().push_back(r);
    }
  }
  return out;
}

// The rows of the chart's series area: "first-last".
std::string SeriesRows(const std::vector<TPlainRecord>& Chart) {
  for (const TPlainRecord& r : Chart)
    if (r.Id == 0x1051 && GetWord(r.Data, 6) != 0)
      return std::to_string(GetWord(r.Data, 11)) + "-" + std::to_string(GetWord(r.Data, 13));
  return "none";
}

}  // namespace

// A chart sheet is kept as its records: saved unchanged, its series following the rows of the
// sheet it draws from, copied with the workbook's sheets; the file stays readable.
TEST(ChartSheet, LoadedKeptAndSavedWithItsSeries) {
  TempDir dir;
  const std::string source = CompoundWithStream(ChartSheetBook());
  WriteFileBytes(dir.File("chart.xls"), source);
  TXLSFile f(nullptr);
  f.Connect();
  f.OpenFile(dir.File("chart.xls"));
  ASSERT_EQ(f.SheetCount(), 2);
  EXPECT_TRUE(f.IsWorksheet(1));
  EXPECT_FALSE(f.IsWorksheet(2));
  auto save = [&](const std::string& Name) {
    f.Save(false, dir.File(Name), nullptr, nullptr, nullptr);
    return xlstest::ReadFileBytes(dir.File(Name));
  };
  const auto before = ChartRecordsOf(source);
  std::string saved = save("same.xls");
  auto after = ChartRecordsOf(saved);
  ASSERT_EQ(after.size(), 1u);
  ASSERT_EQ(after[0].size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(after[0][i].Data, before[0][i].Data) << i;

  f.SetActiveSheet(1);
  f.InsertAndCopyRows(1, 1, 1, 2, false);  // two copies of row 1 above it
  EXPECT_EQ(SeriesRows(ChartRecordsOf(save("inserted.xls"))[0]), "2-4");
  f.DeleteRows(1, 1);
  f.InsertAndCopySheets(2, 3, 1);
  after = ChartRecordsOf(save("copied.xls"));
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(SeriesRows(after[0]), "1-3");
  EXPECT_EQ(SeriesRows(after[1]), "1-3");

  const std::string python = PythonWithXlrd();
  ASSERT_FALSE(python.empty());
  const std::string out = RunXlrd(python,
                                  "import sys, xlrd\n"
                                  "b=xlrd.open_workbook(sys.argv[1])\n"
                                  "s=b.sheet_by_name('Data')\n"
                                  "print(b.nsheets, [s.cell_value(r,0) for r in range(s.nrows)])\n",
                                  dir.File("copied.xls"));
  EXPECT_EQ(out, "1 [1.0, 1.0, 1.0, 1.0]\n");
}

// A series formula holding a token the arranging cannot walk (a byte that is no token, an
// extended token, an unassigned code) would stop every later row, column or sheet change half
// way, after the worksheet's cells had moved: the file is refused as it loads instead.
TEST(ChartSheet, ASeriesFormulaTheArrangingCannotWalkRefusesTheFileAsItLoads) {
  const struct {
    Bytes Tail;
    const char* Message;
  } cases[] = {{{0xA4, 0, 0, 0, 0}, "Error in Chart formula. Token Id: 0xA4"},
               {{0x18, 0x01}, "Error in Chart formula. Token Id: 0x18"},
               {{0x30}, "Error in Chart formula. Token Id: 0x30"}};
  for (const auto& c : cases) {
    const std::string source = CompoundWithStream(ChartSheetBook(c.Tail));
    TXLSFile f(nullptr);
    f.Connect();
    TMemoryStream in;
    in.WriteBuffer(source.data(), static_cast<Integer>(source.size()));
    in.SetPosition(0);
    EXPECT_EQ(MessageOf([&] { f.LoadFromStream(&in); }), c.Message);
  }
  // The formulas the arranging walks load and follow the rows.
  EXPECT_EQ(MessageOf([] { LoadWorkbook(CompoundWithStream(ChartSheetBook({0x1E, 1, 0, 0x03}))); }), "(no error)");
}

// The record reader lets a few kinds past the limit of one record because their own section
// takes them apart; where another section keeps such a record whole (the globals, a worksheet's
// other records, a chart) it could never be saved, and the file is refused as it loads. At the
// limit each loads, saves and reads back.
TEST(ChartSheet, RecordsKeptWholePastTheLimitRefuseTheFileAsItLoads) {
  enum { Globals, Data, Chart };
  const struct {
    int Section;
    Word Id;
  } cases[] = {{Globals, 0x007D}, {Globals, 0x0200}, {Globals, 0x0204}, {Data, 0x00FC}, {Data, 0x0017},
               {Chart, 0x01B0},   {Chart, 0x00EC},   {Chart, 0x00BD},   {Chart, 0x007D}};
  for (const auto& c : cases) {
    for (size_t size : {size_t{8224}, size_t{8225}}) {
      SCOPED_TRACE(std::to_string(c.Section) + " " + std::to_string(c.Id) + " " + std::to_string(size));
      const Bytes record = Rec(c.Id, Bytes(size, 0));
      const Bytes none;
      const std::string source = CompoundWithStream(ChartSheetBook({}, c.Section == Globals ? record : none,
                                                                   c.Section == Data ? record : none,
                                                                   c.Section == Chart ? record : none));
      std::unique_ptr<TWorkbook> wb;
      const std::string loaded = MessageOf([&] { wb = LoadWorkbook(source); });
      if (size > TBaseRecord::MaxDataSize) {
        EXPECT_EQ(loaded, "Too many entries for this kind of record (8225 out of a maximum of 8224)");
        continue;
      }
      ASSERT_EQ(loaded, "(no error)");
      std::string saved;
      ASSERT_EQ(MessageOf([&] { saved = SaveWorkbook(*wb, source); }), "(no error)");
      EXPECT_EQ(MessageOf([&] { LoadWorkbook(saved); }), "(no error)");
    }
  }
}
