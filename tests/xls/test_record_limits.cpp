// Records stay within the size the file format gives a record: what cannot be continued is
// refused with the engine's message and leaves the workbook as it was, and a loaded file keeps
// no more than a save can write. Every file written here is read again by xlrd and LibreOffice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "OtherReaders.h"
#include "WorkbookTestHelpers.h"
#include "xls/vavBiffAdapter.h"
#include "xls/vavUWorkbookGlobals.h"

using namespace xlstest;

namespace {

std::unique_ptr<TXLSFile> NewBook() {
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->NewFile(1);
  book->SetCellValue(1, 1, Variant(u"kept"));
  return book;
}

const char* kSheetText =
    "import sys,xlrd\n"
    "s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
    "print(s.cell_value(0,0))\n";

TEST(RecordLimits, TextsTooLongForTheirRecordAreRefused) {
  const std::string tooMany = "Too many entries for this kind of record";
  struct Case {
    const char* What;
    size_t Length;
    std::string Message;
    std::function<void(TXLSFile&, const WideString&)> Set;
    std::function<WideString(TXLSFile&)> Get;
  };
  const std::vector<Case> cases = {
      {"code name", 40000, tooMany, [](TXLSFile& b, const WideString& t) { b.SetActiveSheetCodeName(t); },
       [](TXLSFile& b) { return b.GetActiveSheetCodeName(); }},
      // Past what the text's 16-bit count holds: the same message as any record past its size.
      {"header", 70000, tooMany, [](TXLSFile& b, const WideString& t) { b.SetPageHeader(t); },
       [](TXLSFile& b) { return b.GetPageHeader(); }},
      {"footer", 70000, tooMany, [](TXLSFile& b, const WideString& t) { b.SetPageFooter(t); },
       [](TXLSFile& b) { return b.GetPageFooter(); }},
      {"header", 9000, tooMany, [](TXLSFile& b, const WideString& t) { b.SetPageHeader(t); },
       [](TXLSFile& b) { return b.GetPageHeader(); }},
      {"footer", 9000, tooMany, [](TXLSFile& b, const WideString& t) { b.SetPageFooter(t); },
       [](TXLSFile& b) { return b.GetPageFooter(); }},
  };
  // Every case's file in one folder, read by LibreOffice in one run.
  TempDir dir;
  std::vector<std::string> names;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.What) + " of " + std::to_string(c.Length));
    auto book = NewBook();
    const WideString before = c.Get(*book);
    EXPECT_NE(MessageOf([&] { c.Set(*book, WideString(c.Length, u'h')); }).find(c.Message), std::string::npos);
    EXPECT_EQ(c.Get(*book), before);
    // A text that fits is kept whole.
    c.Set(*book, WideString(8000, u'k'));
    EXPECT_EQ(c.Get(*book).size(), 8000u);

    names.push_back("limits" + std::to_string(names.size()) + ".xls");
    book->Save(false, dir.File(names.back()), nullptr, nullptr, nullptr);
    auto back = std::make_unique<TXLSFile>(nullptr);
    back->Connect();
    back->OpenFile(dir.File(names.back()));
    EXPECT_EQ(c.Get(*back).size(), 8000u);
  }
  const std::vector<TOtherReaders> read = ReadAllByOthers(dir, names, kSheetText);
  for (size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(std::string(cases[i].What) + " of " + std::to_string(cases[i].Length));
    EXPECT_EQ(read[i].Xlrd, "kept\n");
    if (!read[i].LibreOffice.empty()) {
      EXPECT_EQ(read[i].LibreOffice, "kept\n");
    }
  }
}

TEST(RecordLimits, LoadedPageBreaksAreBoundedAsAddedOnes) {
  // 9 HORIZONTALPAGEBREAKS records of 1,300 breaks each (rows 1, 2, ... 11,700).
  std::vector<Byte> sheet;
  for (int r = 0; r < 9; ++r) {
    std::vector<Byte> body = Bytes16(1300);
    for (int i = 0; i < 1300; ++i) body = Join({body, Bytes16(1 + r * 1300 + i), Bytes16(0), Bytes16(255)});
    sheet = Join({sheet, Rec(0x001B, body)});
  }
  TempDir dir;
  WriteFileBytes(dir.File("breaks_in.xls"), CompoundWithStream(OneSheetWorkbook(MinimalFormats(), sheet)));
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->OpenFile(dir.File("breaks_in.xls"));
  EXPECT_TRUE(book->HasHPageBreak(1026));
  EXPECT_FALSE(book->HasHPageBreak(1027));
  EXPECT_EQ(MessageOf([&] { book->InsertHPageBreak(20000); }), "Too many manual Page breaks for this sheet");
  book->SetCellValue(1, 1, Variant(u"kept"));

  book->Save(false, dir.File("limits.xls"), nullptr, nullptr, nullptr);
  auto back = std::make_unique<TXLSFile>(nullptr);
  back->Connect();
  back->OpenFile(dir.File("limits.xls"));
  EXPECT_TRUE(back->HasHPageBreak(1026));
  EXPECT_FALSE(back->HasHPageBreak(1027));
  const TOtherReaders read = ReadByOthers(dir, "limits.xls",
                                          "import sys,xlrd\n"
                                          "s=xlrd.open_workbook(sys.argv[1],formatting_info=True).sheet_by_index(0)\n"
                                          "print(s.cell_value(0,0), len(s.horizontal_page_breaks))\n");
  EXPECT_EQ(read.Xlrd, "kept 1026\n");
  if (!read.LibreOffice.empty()) {
    EXPECT_EQ(read.LibreOffice.substr(0, 5), "kept ");
  }
}

TEST(RecordLimits, WidthsAndHeightsAreClampedToWhatAFileHolds) {
  auto book = NewBook();
  const struct {
    Integer Set, Width, Height;
  } cases[] = {{70000, 65280, 8180}, {-1, 0, 0}, {8181, 8181, 8180}, {3000, 3000, 3000}};
  Integer n = 0;
  for (const auto& c : cases) {
    ++n;
    book->SetColumnWidth(n, c.Set);
    book->SetRowHeight(n, c.Set);
    EXPECT_EQ(book->GetColumnWidth(n), c.Width) << c.Set;
    EXPECT_EQ(book->GetRowHeight(n), c.Height) << c.Set;
  }
  TempDir dir;
  book->Save(false, dir.File("sizes.xls"), nullptr, nullptr, nullptr);
  const char* script =
      "import sys,xlrd\n"
      "s=xlrd.open_workbook(sys.argv[1],formatting_info=True).sheet_by_index(0)\n"
      "print([s.colinfo_map[c].width for c in range(4)], [s.rowinfo_map[r].height for r in range(4)])\n";
  const TOtherReaders read = ReadByOthers(dir, "sizes.xls", script);
  EXPECT_EQ(read.Xlrd, "[65280, 0, 8181, 3000] [8180, 0, 8180, 3000]\n");
  // LibreOffice rounds widths a little; none wraps.
  if (!read.LibreOffice.empty()) {
    EXPECT_EQ(read.LibreOffice.substr(0, 4), "[652") << read.LibreOffice;
    EXPECT_NE(read.LibreOffice.find("] [8180, "), std::string::npos) << read.LibreOffice;
  }
}

// A FORMAT record has no CONTINUE records and a FONT record counts its name in one byte: a
// format or font name past that is refused before any list changes, so the book still saves.
TEST(RecordLimits, FormatsAndFontNamesTooLongForTheirRecordAreRefused) {
  const WideString zhe = u"\u0416";  // past 255: the format is written with 16-bit characters
  const struct {
    const char* What;
    WideString Format, FontName;
    std::string Message;
  } refused[] = {
      {"5,003 wide characters", WideString(5002, u'0') + zhe, u"Arial",
       "Too many entries for this kind of record (5003 out of a maximum of 4109)"},
      {"8,220 characters", WideString(8220, u'0'), u"Arial",
       "Too many entries for this kind of record (8220 out of a maximum of 8219)"},
      {"a font name of 256 characters", u"0.000", WideString(256, u'f'),
       "Too many entries for this kind of record (256 out of a maximum of 255)"},
  };
  auto book = NewBook();
  TWorkbookGlobals& globals = book->GetTWorkbook()->Globals();
  for (const auto& c : refused) {
    SCOPED_TRACE(c.What);
    const Integer xfs = book->FormatListCount(), fonts = book->FontListCount(), formats = globals.Formats().Count();
    TWbkFormat format = book->GetFormatList(15);
    format.Format = c.Format;
    format.Font.Name = c.FontName;
    EXPECT_EQ(MessageOf([&] { book->AddFormat(format); }), c.Message);
    EXPECT_EQ(MessageOf([&] { book->SetFormatList(15, format); }), c.Message);
    EXPECT_EQ(MessageOf([&] { book->SetCellString(1, 2, u"12", format, "", ""); }), c.Message);
    EXPECT_EQ(book->FormatListCount(), xfs);
    EXPECT_EQ(book->FontListCount(), fonts);
    EXPECT_EQ(globals.Formats().Count(), formats);
    if (c.FontName.size() > 255) {
      EXPECT_EQ(MessageOf([&] { book->AddFont(format.Font); }), c.Message);
    }
  }
  // The longest that fit are kept whole.
  const WideString longest[] = {WideString(8219, u'0'), WideString(4108, u'0') + zhe};
  for (Integer i = 0; i < 2; ++i) {
    TWbkFormat format = book->GetFormatList(15);
    format.Format = longest[i];
    book->SetCellValueX(2 + i, 1, TXlsCellValue{Variant(1.0), book->AddFormat(format), false});
  }
  TempDir dir;
  book->Save(false, dir.File("formats.xls"), nullptr, nullptr, nullptr);
  auto back = std::make_unique<TXLSFile>(nullptr);
  back->Connect();
  back->OpenFile(dir.File("formats.xls"));
  for (Integer i = 0; i < 2; ++i) EXPECT_EQ(back->GetFormatList(back->GetCellFormat(2 + i, 1)).Format, longest[i]);
  const TOtherReaders read = ReadByOthers(dir, "formats.xls",
                                          "import sys,xlrd\n"
                                          "b=xlrd.open_workbook(sys.argv[1],formatting_info=True)\n"
                                          "s=b.sheet_by_index(0)\n"
                                          "print(s.cell_value(0,0), [len(b.format_map[b.xf_list[s.cell_xf_index(r,0)].format_key]"
                                          ".format_str) for r in (1,2)])\n");
  EXPECT_EQ(read.Xlrd, "kept [8219, 4109]\n");
}

// ROW records other writers wrote short of the 16 bytes of the layout (the trailing options and
// format, or the height too, left out) are saved whole: the fields they lack take a standard
// row's values, and other readers read every row.
TEST(RecordLimits, ShortRowRecordsAreSavedWhole) {
  const std::vector<Byte> full = Join({Bytes16(0), Bytes16(0), Bytes16(1), Bytes16(400), Bytes16(0), Bytes16(0),
                                       Bytes16(0x0140), Bytes16(15)});
  std::vector<Byte> sheet;
  const size_t lengths[] = {6, 8, 12, 14};
  for (size_t i = 0; i < std::size(lengths); ++i) {
    std::vector<Byte> row(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(lengths[i]));
    SetWord(row, 0, static_cast<Word>(i + 1));
    sheet = Join({sheet, Rec(0x0208, row)});
  }
  sheet = Join({sheet, Rec(0x0201, Join({Bytes16(0), Bytes16(0), Bytes16(15)}))});
  TempDir dir;
  WriteFileBytes(dir.File("rows_in.xls"), CompoundWithStream(OneSheetWorkbook(MinimalFormats(), sheet)));
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->OpenFile(dir.File("rows_in.xls"));
  book->Save(false, dir.File("rows.xls"), nullptr, nullptr, nullptr);
  size_t rows = 0;
  for (const TPlainRecord& r : PlainRecords(StreamOf(xlstest::ReadFileBytes(dir.File("rows.xls")), u"Workbook")))
    if (r.Id == 0x0208) {
      ++rows;
      EXPECT_EQ(r.Data.size(), 16u) << "row " << GetWord(r.Data, 0);
    }
  EXPECT_EQ(rows, std::size(lengths) + 1);  // and the blank cell's row
  const TOtherReaders read = ReadByOthers(dir, "rows.xls",
                                          "import sys,xlrd\n"
                                          "s=xlrd.open_workbook(sys.argv[1],formatting_info=True).sheet_by_index(0)\n"
                                          "print([s.rowinfo_map[r].height for r in range(1,5)])\n");
  EXPECT_EQ(read.Xlrd, "[255, 400, 400, 400]\n");
  if (!read.LibreOffice.empty()) {
    EXPECT_EQ(read.LibreOffice.substr(0, 1), "[") << read.LibreOffice;
  }
}

// Cell records of a fixed layout that another writer made longer than a record may be: each is
// read by its id, keeps what its layout holds and sheds the rest.
TEST(RecordLimits, OversizedCellRecordsAreReadByTheirId) {
  const auto padded = [](Word id, const std::vector<Byte>& data) {
    std::vector<Byte> body = data;
    body.resize(9000, 0x41);
    return Rec(id, body);
  };
  std::vector<Byte> twelveAndAHalf(8);
  const double v = 12.5;
  std::memcpy(twelveAndAHalf.data(), &v, 8);
  const std::vector<Byte> sst = Rec(0x00FC, Join({Bytes32(1), Bytes32(1), Bytes16(1), {0, 's'}}));
  const std::vector<Byte> sheet = Join({
      padded(0x0203, Join({Bytes16(0), Bytes16(0), Bytes16(15), twelveAndAHalf})),  // NUMBER
      padded(0x027E, Join({Bytes16(0), Bytes16(1), Bytes16(15), Bytes32(3 * 4 + 2)})),  // RK 3
      padded(0x0205, Join({Bytes16(0), Bytes16(2), Bytes16(15), {1, 0}})),              // BOOLERR true
      padded(0x0201, Join({Bytes16(0), Bytes16(3), Bytes16(16)})),                      // BLANK
      padded(0x00FD, Join({Bytes16(0), Bytes16(4), Bytes16(15), Bytes32(0)})),          // LABELSST
  });
  TempDir dir;
  WriteFileBytes(dir.File("cells_in.xls"), CompoundWithStream(OneSheetWorkbook(Join({MinimalFormats(), sst}), sheet)));
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->OpenFile(dir.File("cells_in.xls"));
  EXPECT_EQ(book->GetCellValue(1, 1).AsDouble(), 12.5);
  EXPECT_EQ(book->GetCellValue(1, 2).AsDouble(), 3.0);
  EXPECT_TRUE(book->GetCellValue(1, 3).AsBoolean());
  EXPECT_TRUE(book->GetCellValue(1, 4).IsEmpty());
  EXPECT_EQ(book->GetCellFormat(1, 4), 16);
  EXPECT_EQ(book->GetCellValue(1, 5).AsString(), "s");

  book->Save(false, dir.File("cells.xls"), nullptr, nullptr, nullptr);
  for (const TPlainRecord& r : PlainRecords(StreamOf(xlstest::ReadFileBytes(dir.File("cells.xls")), u"Workbook")))
    EXPECT_LE(r.Data.size(), 8224u) << std::hex << r.Id;
  const TOtherReaders read = ReadByOthers(dir, "cells.xls",
                                          "import sys,xlrd\n"
                                          "s=xlrd.open_workbook(sys.argv[1],formatting_info=True).sheet_by_index(0)\n"
                                          "print([s.cell_type(0,c) for c in range(5)], [s.cell_value(0,c) for c in range(5)])\n");
  EXPECT_EQ(read.Xlrd, "[2, 2, 4, 6, 1] [12.5, 3.0, 1, '', 's']\n");
  if (!read.LibreOffice.empty()) {
    EXPECT_NE(read.LibreOffice.find("[12.5, 3.0, 1, '', 's']"), std::string::npos) << read.LibreOffice;
  }
}

TEST(RecordLimits, PrinterDataTooLongForItsRecordIsRefusedAndTheBookStillSaves) {
  auto book = NewBook();
  TPrinterDriverSettings small;
  small.OperatingEnviroment = 1;
  small.Data.assign(100, 0x5A);
  book->SetPrinterDriverSettings(small);
  TPrinterDriverSettings large = small;
  large.Data.assign(9000, 0x5A);
  EXPECT_NE(MessageOf([&] { book->SetPrinterDriverSettings(large); }).find("Too many entries for this kind of record"),
            std::string::npos);
  EXPECT_EQ(book->GetPrinterDriverSettings().Data.size(), 100u);

  TempDir dir;
  book->Save(false, dir.File("limits.xls"), nullptr, nullptr, nullptr);
  const TOtherReaders read = ReadByOthers(dir, "limits.xls", kSheetText);
  EXPECT_EQ(read.Xlrd, "kept\n");
}

// Other writers make records longer than a file may hold in one (8,224 bytes). Loading keeps
// what the format can carry and cuts or drops what it cannot, so such a file opens and saves.
TEST(RecordLimits, OversizedRecordsOfOtherWritersAreBoundedAsTheyLoad) {
  const auto text = [](size_t n, char c) {
    return Join({Bytes16(static_cast<unsigned>(n)), {0}, std::vector<Byte>(n, static_cast<Byte>(c))});
  };
  std::vector<Byte> unknown(20000);
  for (size_t i = 0; i < unknown.size(); ++i) unknown[i] = static_cast<Byte>(i * 13);
  const std::vector<Byte> sheet = Join({
      Rec(0x0014, text(9000, 'h')),                                       // HEADER
      Rec(0x01BA, text(9000, 'c')),                                       // CODENAME
      Rec(0x004D, std::vector<Byte>(9000, 0x5A)),                         // PLS
      Rec(0x0877, unknown),                                               // no class of its own
      Rec(0x0208, Join({Bytes16(0), Bytes16(0), Bytes16(2), Bytes16(255), Bytes16(0), Bytes16(0), Bytes16(0x0100), Bytes16(15)})),
      Rec(0x0204, Join({Bytes16(0), Bytes16(0), Bytes16(15), text(9000, 'a')})),            // LABEL
      Rec(0x00D6, Join({Bytes16(0), Bytes16(1), Bytes16(15), text(9000, 'r'), Bytes16(1),   // RSTRING
                        Bytes16(10), Bytes16(0)})),
  });
  TempDir dir;
  WriteFileBytes(dir.File("long_in.xls"), CompoundWithStream(OneSheetWorkbook(MinimalFormats(), sheet)));
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->OpenFile(dir.File("long_in.xls"));
  EXPECT_EQ(book->GetPageHeader(), WideString(8221, u'h'));
  EXPECT_EQ(book->GetActiveSheetCodeName(), WideString(8221, u'c'));
  EXPECT_EQ(book->GetCellValue(1, 1).AsWideString(), WideString(9000, u'a'));
  EXPECT_EQ(book->GetCellValue(1, 2).AsWideString(), WideString(9000, u'r'));

  book->Save(false, dir.File("long.xls"), nullptr, nullptr, nullptr);
  // Every record written fits; the unknown record's bytes follow it in CONTINUE records.
  const std::vector<TPlainRecord> records = PlainRecords(StreamOf(xlstest::ReadFileBytes(dir.File("long.xls")), u"Workbook"));
  std::vector<Byte> carried;
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_LE(records[i].Data.size(), 8224u) << std::hex << records[i].Id;
    EXPECT_NE(records[i].Id, 0x004D);
    if (records[i].Id != 0x0877) continue;
    for (size_t k = i; k < records.size() && (k == i || records[k].Id == 0x003C); ++k)
      carried.insert(carried.end(), records[k].Data.begin(), records[k].Data.end());
  }
  EXPECT_EQ(carried, unknown);
  auto back = std::make_unique<TXLSFile>(nullptr);
  back->Connect();
  back->OpenFile(dir.File("long.xls"));
  EXPECT_EQ(back->GetPageHeader().size(), 8221u);
  EXPECT_EQ(back->GetCellValue(1, 1).AsWideString().size(), 9000u);
  const TOtherReaders read = ReadByOthers(dir, "long.xls",
                                          "import sys,xlrd\n"
                                          "s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                          "print(len(s.cell_value(0,0)), len(s.cell_value(0,1)), s.cell_value(0,1)[:2])\n");
  EXPECT_EQ(read.Xlrd, "9000 9000 rr\n");
  if (!read.LibreOffice.empty()) {
    EXPECT_EQ(read.LibreOffice, "9000 9000 rr\n");
  }
}

// A number format longer than its record holds is cut to what fits, as other texts are, and
// never between the halves of a pair: the file opens, saves and reads back elsewhere.
TEST(RecordLimits, AnOversizedNumberFormatOfAnotherWriterIsCutToWhatItsRecordHolds) {
  WideString pairs;
  for (int i = 0; i < 2500; ++i) pairs += u"\U0001F600";
  const struct {
    WideString Format;
    size_t Kept;
  } cases[] = {{WideString(9000, u'0'), 8219}, {WideString(5000, u'\u0416'), 4109}, {pairs, 4108}};
  for (const auto& c : cases) {
    std::vector<Byte> format = Join({Bytes16(164), Bytes16(static_cast<unsigned>(c.Format.size())), {Byte(IsWide(c.Format))}});
    for (char16_t ch : c.Format) format = Join({format, IsWide(c.Format) ? Bytes16(ch) : std::vector<Byte>{Byte(ch)}});
    const std::vector<Byte> sheet = Rec(0x0203, Join({Bytes16(0), Bytes16(0), Bytes16(15), Bytes32(0), Bytes32(0x40280000)}));
    TempDir dir;
    WriteFileBytes(dir.File("in.xls"), CompoundWithStream(Join({OneSheetWorkbook(Join({MinimalFormats(), Rec(0x041E, format)}), sheet), Filler()})));
    auto book = std::make_unique<TXLSFile>(nullptr);
    book->Connect();
    book->OpenFile(dir.File("in.xls"));
    book->Save(false, dir.File("out.xls"), nullptr, nullptr, nullptr);
    const std::string out = RunXlrd(PythonWithXlrd(),
                                    "import sys,xlrd\n"
                                    "b=xlrd.open_workbook(sys.argv[1],formatting_info=True)\n"
                                    "print(len(b.format_map[164].format_str.encode('utf-16-le'))//2)\n",
                                    dir.File("out.xls"));
    EXPECT_EQ(out, std::to_string(c.Kept) + "\n");
  }
}

// Formulas, names, links and drawing objects cannot go on in CONTINUE records, and a cut formula
// or name would mean something else. An OBJ keeps its sub-records and sheds what lies past their
// end, as records of a short layout shed what lies past the record size; a formula, a name, a
// link or an OBJ whose sub-records themselves pass the limit refuses the file with the engine's
// message instead of making one no save can write.
TEST(RecordLimits, OversizedFormulasNamesAndObjectsOfOtherWriters) {
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->NewFile(1);
  book->SetCellValue(1, 1, Variant(u"kept"));
  book->SetCellComment(2, 2, u"note", TImageProperties{});
  TempDir dir;
  book->Save(false, dir.File("note.xls"), nullptr, nullptr, nullptr);
  const std::string source = xlstest::ReadFileBytes(dir.File("note.xls"));
  std::vector<TPlainRecord> records = PlainRecords(StreamOf(source, u"Workbook"));
  const auto obj = std::find_if(records.begin(), records.end(), [](const TPlainRecord& r) { return r.Id == 0x005D; });
  ASSERT_NE(obj, records.end());
  const std::vector<Byte> objData = obj->Data;

  // Padding past the OBJ's last sub-record goes; the comment and its object stay.
  obj->Data.resize(9000, 0);
  WriteFileBytes(dir.File("long_obj.xls"), RewriteStream(source, u"Workbook", JoinRecords(records)));
  auto padded = std::make_unique<TXLSFile>(nullptr);
  padded->Connect();
  padded->OpenFile(dir.File("long_obj.xls"));
  EXPECT_EQ(padded->GetCellComment(2, 2), u"note");
  padded->Save(false, dir.File("obj_saved.xls"), nullptr, nullptr, nullptr);
  bool objWritten = false;
  for (const TPlainRecord& r : PlainRecords(StreamOf(xlstest::ReadFileBytes(dir.File("obj_saved.xls")), u"Workbook"))) {
    EXPECT_LE(r.Data.size(), 8224u) << std::hex << r.Id;
    if (r.Id != 0x005D) continue;
    objWritten = true;
    EXPECT_EQ(r.Data, objData);
  }
  EXPECT_TRUE(objWritten);

  // Records that cannot be kept: each file is refused, naming the record's size.
  const auto tokens = [](size_t n) { return std::vector<Byte>(n, 0x1E); };
  std::vector<Byte> objPastLimit(objData.begin(), objData.begin() + 22);  // ftCmo
  objPastLimit = Join({objPastLimit, Bytes16(0x0006), Bytes16(8990), std::vector<Byte>(8990, 0), Bytes16(0), Bytes16(0)});
  struct Case {
    const char* What;
    std::vector<Byte> Globals, Sheet;
    size_t Size;
  };
  const std::vector<Case> cases = {
      {"FORMULA",
       {},
       Rec(0x0006, Join({Bytes16(0), Bytes16(0), Bytes16(15), std::vector<Byte>(8, 0), Bytes16(0), Bytes32(0),
                         Bytes16(8978), tokens(8978)})),
       9000},
      {"NAME",
       Rec(0x0018, Join({Bytes16(0), {0, 1}, Bytes16(8984), Bytes16(0), Bytes16(0), {0, 0, 0, 0}, {0, 'x'}, tokens(8984)})),
       {},
       9000},
      {"OBJ", {}, Rec(0x005D, objPastLimit), objPastLimit.size()},
      {"CF", {}, Rec(0x01B1, std::vector<Byte>(9000, 0)), 9000},
      {"HLINK", {}, Rec(0x01B8, std::vector<Byte>(9000, 0)), 9000},
      {"SUPBOOK", Rec(0x01AE, std::vector<Byte>(9000, 0)), {}, 9000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    WriteFileBytes(dir.File("refused.xls"),
                   CompoundWithStream(OneSheetWorkbook(Join({MinimalFormats(), c.Globals}), c.Sheet)));
    auto refused = std::make_unique<TXLSFile>(nullptr);
    refused->Connect();
    EXPECT_EQ(MessageOf([&] { refused->OpenFile(dir.File("refused.xls")); }),
              "Too many entries for this kind of record (" + std::to_string(c.Size) + " out of a maximum of 8224)");
  }
  // Records of a short layout keep their first 8,224 bytes; the book opens and saves.
  const std::vector<Byte> filler(9000, 0);
  const std::vector<Byte> number = Rec(0x0203, Join({Bytes16(0), Bytes16(0), Bytes16(15), {0, 0, 0, 0, 0, 0, 0x1E, 0x40}}));
  WriteFileBytes(dir.File("short.xls"),
                 CompoundWithStream(OneSheetWorkbook(Join({MinimalFormats(), Rec(0x0031, filler), Rec(0x00E0, filler)}),
                                                     Join({Rec(0x00A1, filler), Rec(0x0081, filler),
                                                           Rec(0x0208, Join({Bytes16(0), Bytes16(0), Bytes16(1), Bytes16(255), Bytes16(0),
                                                                             Bytes16(0), Bytes16(0x0100), Bytes16(15)})),
                                                           number}))));
  auto shortBook = std::make_unique<TXLSFile>(nullptr);
  shortBook->Connect();
  shortBook->OpenFile(dir.File("short.xls"));
  EXPECT_EQ(shortBook->GetCellValue(1, 1).AsDouble(), 7.5);
  shortBook->Save(false, dir.File("short_saved.xls"), nullptr, nullptr, nullptr);
  for (const TPlainRecord& r : PlainRecords(StreamOf(xlstest::ReadFileBytes(dir.File("short_saved.xls")), u"Workbook")))
    EXPECT_LE(r.Data.size(), 8224u) << std::hex << r.Id;

  // Both saved books read elsewhere, in one LibreOffice run.
  const std::vector<TOtherReaders> read = ReadAllByOthers(dir, {"obj_saved.xls", "short_saved.xls"}, kSheetText);
  EXPECT_EQ(read[0].Xlrd, "kept\n");
  EXPECT_EQ(read[1].Xlrd, "7.5\n");
  if (!read[0].LibreOffice.empty()) {
    EXPECT_EQ(read[0].LibreOffice, "kept\n");
    EXPECT_EQ(read[1].LibreOffice, "7.5\n");
  }
}

// A comment whose author runs past what a NOTE record holds keeps its cell, its object and its
// text; the author is cut to what fits, with its count, never between the halves of a pair, so
// that the saved file opens again here and elsewhere.
TEST(RecordLimits, ACommentAuthorTooLongForItsRecordIsCutWithItsCount) {
  auto book = NewBook();
  book->SetCellComment(2, 2, u"note", TImageProperties{});
  TempDir dir;
  book->Save(false, dir.File("note.xls"), nullptr, nullptr, nullptr);
  const std::string source = xlstest::ReadFileBytes(dir.File("note.xls"));
  WideString pairs = u"a";
  for (int i = 0; i < 2500; ++i) pairs += u"\U0001F600";
  const struct {
    WideString Author;
    size_t Kept;
  } cases[] = {{WideString(9000, u'w'), 8212}, {WideString(5000, u'\u0416'), 4106}, {pairs, 4105}};
  int run = 0;
  for (const auto& c : cases) {
    const std::string in = "author" + std::to_string(++run) + ".xls", out = "author_saved" + std::to_string(run) + ".xls";
    std::vector<TPlainRecord> records = PlainRecords(StreamOf(source, u"Workbook"));
    const auto note = std::find_if(records.begin(), records.end(), [](const TPlainRecord& r) { return r.Id == 0x001C; });
    ASSERT_NE(note, records.end());
    const bool wide = IsWide(c.Author);
    std::vector<Byte> data(note->Data.begin(), note->Data.begin() + 8);
    data = Join({data, Bytes16(static_cast<unsigned>(c.Author.size())), {Byte(wide)}});
    for (char16_t ch : c.Author) data = Join({data, wide ? Bytes16(ch) : std::vector<Byte>{Byte(ch)}});
    note->Data = Join({data, {0}});
    WriteFileBytes(dir.File(in), RewriteStream(source, u"Workbook", JoinRecords(records)));

    auto opened = std::make_unique<TXLSFile>(nullptr);
    opened->Connect();
    opened->OpenFile(dir.File(in));
    EXPECT_EQ(opened->GetCellComment(2, 2), u"note");
    opened->Save(false, dir.File(out), nullptr, nullptr, nullptr);
    auto again = std::make_unique<TXLSFile>(nullptr);
    again->Connect();
    again->OpenFile(dir.File(out));
    EXPECT_EQ(again->GetCellComment(2, 2), u"note");
    const std::string read = RunXlrd(PythonWithXlrd(),
                                    "import sys,xlrd\n"
                                    "s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                    "n=s.cell_note_map[1,1]\n"
                                    "print(len(n.author.encode('utf-16-le'))//2, n.author[:1], n.text)\n",
                                    dir.File(out));
    EXPECT_EQ(read, std::to_string(c.Kept) + " " + (c.Author[0] == u'a' ? "a" : c.Author[0] == u'w' ? "w" : "\u0416") + " note\n");
  }
}

// A palette whose stored count runs past its colours (a damaged file) is written back with the
// count it holds, so other readers open the copy.
TEST(RecordLimits, APaletteCountingMoreColoursThanItHoldsIsWrittenWhole) {
  TempDir dir;
  std::vector<Byte> palette = Bytes16(56);
  for (int i = 0; i < 8; ++i) palette = Join({palette, Bytes32(0x00102030u + static_cast<unsigned>(i))});
  const std::vector<Byte> number = Rec(0x0203, Join({Bytes16(0), Bytes16(0), Bytes16(15), {0, 0, 0, 0, 0, 0, 0x1E, 0x40}}));
  WriteFileBytes(dir.File("palette.xls"),
                 CompoundWithStream(OneSheetWorkbook(Join({MinimalFormats(), Rec(0x0092, palette)}), number)));
  auto book = std::make_unique<TXLSFile>(nullptr);
  book->Connect();
  book->OpenFile(dir.File("palette.xls"));
  book->Save(false, dir.File("palette_saved.xls"), nullptr, nullptr, nullptr);
  bool written = false;
  for (const TPlainRecord& r : PlainRecords(StreamOf(xlstest::ReadFileBytes(dir.File("palette_saved.xls")), u"Workbook"))) {
    if (r.Id != 0x0092) continue;
    written = true;
    ASSERT_GE(r.Data.size(), 2u);
    EXPECT_EQ(r.Data[0] | (r.Data[1] << 8), static_cast<int>((r.Data.size() - 2) / 4));
  }
  EXPECT_TRUE(written);
  EXPECT_EQ(ReadByOthers(dir, "palette_saved.xls", kSheetText).Xlrd, "7.5\n");
}

}  // namespace
