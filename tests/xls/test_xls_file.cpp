// The XLS file object: opening workbooks, new workbooks from the built-in template, and saving
// them so that independent readers (LibreOffice, python3-xlrd, python3-olefile) read the same.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "XlsTestHelpers.h"
#include "classlib/SysUtils.h"
#include "xls/resources/XlsTemplate.h"
#include "xls/vavUWbkNumberFormat.h"
#include "xls/vavBiffAdapter.h"
#include "xls/vavXlsBaseTemplateStore.h"

using namespace xlstest;

namespace {

std::unique_ptr<TXLSFile> NewBook(Integer Sheets = 1) {
  auto file = std::make_unique<TXLSFile>(nullptr);
  file->Connect();
  file->NewFile(Sheets);
  return file;
}

std::unique_ptr<TXLSFile> OpenBook(const std::string& Path) {
  auto file = std::make_unique<TXLSFile>(nullptr);
  file->Connect();
  file->OpenFile(Path);
  return file;
}

std::string Utf8(const WideString& s) { return WideToUtf8(s); }

// The text a cell shows: its value through its number format.
std::string Shown(TXLSFile& file, Integer Row, Integer Col) {
  const TXlsCellValue v = file.GetCellValueX(Row, Col);
  Integer color = 0;
  return FormatCellValue(v.Value, WideToUtf8(file.GetFormatList(v.XF).Format), file.GetOptions1904Dates(), color);
}

// Converts files to CSV with LibreOffice in one run; each gives DIR/<stem>.csv. False when
// LibreOffice is not installed.
bool LibreOfficeToCsv(const TempDir& dir, const std::vector<std::string>& names) {
  return testsupport::LibreOfficeConvert(dir.Path, names, "csv:Text - txt - csv (StarCalc):44,34,76");
}

const char* XlrdCells =
    "import sys,xlrd\n"
    "b=xlrd.open_workbook(sys.argv[1])\n"
    "print('sheets',*b.sheet_names())\n"
    "s=b.sheet_by_index(0)\n"
    "for r in range(s.nrows):\n"
    "  for c in range(s.ncols):\n"
    "    t=s.cell_type(r,c)\n"
    "    if t!=0: print(r,c,t,repr(s.cell_value(r,c)))\n";

TEST(XlsFile, TheBuiltInTemplateIsTheDescribedCompoundFile) {
  const std::string& bytes = XlsEmptyWorkbookTemplate();
  ASSERT_EQ(bytes.size(), 13824u);
  std::istringstream in(bytes);
  TOle2File file(in);
  EXPECT_EQ(file.Header().SectorSize, 512u);
  EXPECT_EQ(file.Header().MiniSectorCutoff(), 4096u);
  std::vector<WideString> names = file.StreamNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<WideString>{u"\x05" u"DocumentSummaryInformation", u"\x05" u"SummaryInformation", u"Workbook"}));
  for (const WideString& name : names) {
    file.SelectStream(name);
    EXPECT_EQ(file.Length(), 4096);
  }
}

TEST(XlsFile, NewFileHasTheTemplateSheetAndNumberedAddedSheets) {
  auto one = NewBook(1);
  EXPECT_EQ(one->SheetCount(), 1);
  EXPECT_EQ(one->GetActiveSheet(), 1);
  EXPECT_EQ(Utf8(one->GetActiveSheetName()), "Sheet1");
  EXPECT_TRUE(one->IsWorksheet(1));
  EXPECT_EQ(one->MaxRow(), 0);
  EXPECT_EQ(one->FontListCount(), 5);
  EXPECT_EQ(one->FormatListCount(), 21);

  auto three = NewBook(3);
  ASSERT_EQ(three->SheetCount(), 3);
  std::vector<std::string> names;
  for (Integer i = 1; i <= 3; ++i) {
    three->SetActiveSheet(i);
    EXPECT_TRUE(three->IsWorksheet(i));
    names.push_back(Utf8(three->GetActiveSheetName()));
  }
  EXPECT_EQ(names[0], "Sheet1");
  EXPECT_NE(names[1], names[2]);
  EXPECT_NE(names[1], "Sheet1");
  EXPECT_NE(names[2], "Sheet1");
}

TEST(XlsFile, OperationsBeforeConnectSayThereIsNoOpenFile) {
  TXLSFile file(nullptr);
  EXPECT_EQ(MessageOf([&] { file.NewFile(1); }), "There is no open file");
  EXPECT_EQ(MessageOf([&] { file.SheetCount(); }), "There is no open file");
  file.Connect();
  file.NewFile(1);
  file.Disconnect();
  EXPECT_EQ(MessageOf([&] { file.GetCellValue(1, 1); }), "There is no open file");
}

// A new workbook with text, numbers and Booleans, saved and read back by the engine, by
// python3-xlrd and by LibreOffice.
TEST(XlsFile, SavedNewWorkbookReadsTheSameInIndependentReaders) {
  TempDir dir;
  const std::string path = dir.File("made.xls");
  {
    auto book = NewBook(1);
    book->SetCellValue(1, 1, Variant(u"Species"));
    book->SetCellValue(1, 2, Variant(u"Zürich"));
    book->SetCellValue(2, 1, Variant(1.5));
    book->SetCellValue(2, 2, Variant(Integer{42}));
    book->SetCellValue(3, 1, Variant(true));
    book->SetCellValue(3, 2, Variant(false));
    book->SetCellValue(4, 3, Variant(-0.001));
    EXPECT_TRUE(book->GetInvalidateFormulas());
    book->Save(false, path, nullptr, nullptr, nullptr);
  }
  auto back = OpenBook(path);
  EXPECT_EQ(Utf8(back->GetActiveSheetName()), "Sheet1");
  EXPECT_EQ(back->GetCellValue(1, 1).AsString(), "Species");
  EXPECT_EQ(back->GetCellValue(1, 2).AsString(), "Zürich");
  EXPECT_DOUBLE_EQ(back->GetCellValue(2, 1).AsDouble(), 1.5);
  EXPECT_DOUBLE_EQ(back->GetCellValue(2, 2).AsDouble(), 42);
  EXPECT_EQ(back->GetCellValue(3, 1).VType(), varBoolean);
  EXPECT_TRUE(back->GetCellValue(3, 1).AsBoolean());
  EXPECT_FALSE(back->GetCellValue(3, 2).AsBoolean());
  EXPECT_EQ(back->MaxRow(), 4);
  EXPECT_EQ(back->MaxCol(), 3);
  EXPECT_FALSE(back->GetInvalidateFormulas());

  ExpectOlefileAgrees(xlstest::ReadFileBytes(path), dir, "copy.xls");

  const std::string python = PythonWithXlrd();
  if (!python.empty()) {
    EXPECT_EQ(RunXlrd(python, XlrdCells, path),
              "sheets Sheet1\n"
              "0 0 1 'Species'\n0 1 1 'Zürich'\n"
              "1 0 2 1.5\n1 1 2 42.0\n"
              "2 0 4 1\n2 1 4 0\n"
              "3 2 2 -0.001\n");
  }
  if (!LibreOfficeToCsv(dir, {"made.xls"})) GTEST_SKIP() << "soffice is not installed";
  // LibreOffice shows a Boolean in a cell of the General format as 1 or 0, as it does in
  // workbooks it writes itself (booleans_errors.xls).
  EXPECT_EQ(xlstest::ReadFileBytes(dir.File("made.csv")), "Species,Zürich,\n1.5,42,\n1,0,\n,,-0.001\n");
}

TEST(XlsFile, OpeningLibreOfficeFixturesGivesTheirValuesAndTexts) {
  auto grid = OpenBook(FixturePath("small_grid.xls"));
  EXPECT_EQ(grid->SheetCount(), 1);
  const std::string csv = Fixture("small_grid.csv");
  // Every cell of the source CSV, as the sheet shows it.
  std::istringstream lines(csv);
  std::string line;
  Integer row = 0;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++row;
    std::istringstream cells(line);
    std::string cell;
    Integer col = 0;
    while (std::getline(cells, cell, ',')) {
      ++col;
      if (cell.size() >= 2 && cell.front() == '"') cell = cell.substr(1, cell.size() - 2);
      EXPECT_EQ(Shown(*grid, row, col), cell) << "row " << row << " col " << col;
    }
  }
  EXPECT_GT(row, 2);

  auto features = OpenBook(FixturePath("workbook_features.xls"));
  ASSERT_EQ(features->SheetCount(), 3);
  EXPECT_EQ(Utf8(features->GetActiveSheetName()), "Data");
  features->SetActiveSheet(3);
  EXPECT_EQ(Utf8(features->GetActiveSheetName()), "Hidden");
  EXPECT_EQ(features->GetActiveSheetVisible(), TXlsSheetVisible::sv_Hidden);
  features->SetActiveSheet(1);
  EXPECT_EQ(features->GetCommentsCount(2), 1);
  EXPECT_EQ(features->GetCommentText(2, 0), u"A note on beta");
  EXPECT_EQ(features->GetCommentColumn(2, 0), 2);
  EXPECT_EQ(features->GetCellComment(2, 2), u"A note on beta");
  EXPECT_EQ(features->GetCellComment(2, 1), u"");
  EXPECT_EQ(features->GetCommentsCount(1), 0);
  EXPECT_EQ(features->GetCommentColumn(900, 0), 1);
  EXPECT_EQ(MessageOf([&] { features->GetCommentText(2, 1); }),
            "The index \"1\" of the property \"Index\" is not in the range 0-0");
  EXPECT_EQ(features->CellMergedListCount(), 1);
  EXPECT_EQ(features->GetCellMergedBounds(5, 3), (TXlsCellRange{2, 4, 3, 5}));
}

// The first field of every CSV line (quoted fields may hold commas and doubled quotes).
std::vector<std::string> FirstFields(const std::string& csv) {
  std::vector<std::string> out;
  std::istringstream lines(csv);
  std::string line;
  while (std::getline(lines, line)) {
    std::string field;
    if (!line.empty() && line[0] == '"') {
      for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') field += line[i++];
        else if (line[i] == '"') break;
        else field += line[i];
      }
    } else {
      field = line.substr(0, line.find(','));
    }
    out.push_back(field);
  }
  return out;
}

TEST(XlsFile, NumberFormatsOfAnOpenedFileRenderAsLibreOfficeShowsThem) {
  // The en-US settings LibreOffice rendered the file with.
  FormatSettings = TFormatSettings::Invariant();
  FormatSettings.DateSeparator = '/';
  FormatSettings.ShortDateFormat = "m/d/yyyy";
  FormatSettings.LongDateFormat = "dddd, mmmm d, yyyy";
  FormatSettings.ShortTimeFormat = "h:nn AMPM";
  FormatSettings.LongTimeFormat = "h:nn:ss AMPM";
  auto book = OpenBook(FixturePath("number_formats.xls"));
  const std::vector<std::string> shown = FirstFields(Fixture("number_formats.csv"));
  ASSERT_EQ(book->MaxRow(), static_cast<Integer>(shown.size()));
  for (Integer r = 1; r <= book->MaxRow(); ++r) {
    const TXlsCellValue v = book->GetCellValueX(r, 1);
    const std::string format = WideToUtf8(book->GetFormatList(v.XF).Format);
    // Fractions are not interpreted, and LibreOffice writes General exponents with three digits.
    if (format.find("?/?") != std::string::npos || (format == "General" && v.Value.AsDouble() >= 1e15)) continue;
    EXPECT_EQ(Shown(*book, r, 1), shown[static_cast<size_t>(r - 1)]) << "row " << r << ": " << format;
  }
  FormatSettings = TFormatSettings::Invariant();
}

TEST(XlsFile, SavingAnOpenedFileUnchangedKeepsItsOtherStreams) {
  TempDir dir;
  for (const char* name : {"workbook_features.xls", "small_grid.xls"}) {
    SCOPED_TRACE(name);
    auto book = OpenBook(FixturePath(name));
    const std::string path = dir.File(std::string("saved_") + name);
    book->Save(false, path, nullptr, nullptr, nullptr);
    std::map<std::string, std::string> before = EngineListing(Fixture(name));
    std::map<std::string, std::string> after = EngineListing(xlstest::ReadFileBytes(path));
    const std::string workbook = HexUtf16(u"Workbook");
    before.erase(workbook);
    ASSERT_TRUE(after.count(workbook));
    after.erase(workbook);
    EXPECT_EQ(after, before);
  }
}

TEST(XlsFile, SaveRefusesToReplaceAFileUnlessAllowedAndWritesToAGivenStream) {
  TempDir dir;
  const std::string path = dir.File("there.xls");
  WriteFileBytes(path, "old contents");
  auto book = NewBook();
  book->SetCellValue(1, 1, Variant(7.0));
  EXPECT_EQ(MessageOf([&] { book->Save(false, path, nullptr, nullptr, nullptr); }),
            "Can't write to file \"" + path + "\". Check it is not in use by another user");
  EXPECT_EQ(xlstest::ReadFileBytes(path), "old contents");
  // A stream callback that gives no stream leaves the file name, with the same check.
  bool asked = false;
  EXPECT_EQ(MessageOf([&] {
              book->Save(false, path, nullptr, [&](TObject*, Integer, TStream*& out) {
                asked = true;
                out = nullptr;
              }, nullptr);
            }),
            "Can't write to file \"" + path + "\". Check it is not in use by another user");
  EXPECT_TRUE(asked);
  EXPECT_EQ(xlstest::ReadFileBytes(path), "old contents");

  // The file-name callback may send the file elsewhere.
  const std::string other = dir.File("other.xls");
  book->Save(false, path, [&](TObject*, Integer format, String& name) {
    EXPECT_EQ(format, 0);
    name = other;
  }, nullptr, nullptr);
  EXPECT_EQ(OpenBook(other)->GetCellValue(1, 1).AsDouble(), 7.0);

  TXLSFile allowed(nullptr, true);
  allowed.Connect();
  allowed.NewFile(1);
  allowed.Save(false, path, nullptr, nullptr, nullptr);
  EXPECT_EQ(OpenBook(path)->SheetCount(), 1);

  TMemoryStream stream;
  book->Save(false, "", nullptr, nullptr, &stream);
  stream.SetPosition(0);
  TXLSFile fromStream(nullptr);
  fromStream.Connect();
  fromStream.LoadFromStream(&stream);
  EXPECT_EQ(fromStream.GetCellValue(1, 1).AsDouble(), 7.0);
}

TEST(XlsFile, FilesThatAreNoWorkbooksFailWithTheEngineMessage) {
  TempDir dir;
  std::mt19937 random(7);
  std::string noise(5000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  WriteFileBytes(dir.File("noise.xls"), noise);
  WriteFileBytes(dir.File("text.xls"), "Species,Site 1,Site 2\nA,1,0\n");
  WriteFileBytes(dir.File("empty.xls"), "");
  // A compound file whose workbook stream lost its name: the stream selection refuses it.
  std::string renamed = Fixture("small_grid.xls");
  const std::string workbook("W\0o\0r\0k\0b\0o\0o\0k\0", 16);
  ASSERT_NE(renamed.find(workbook), std::string::npos);
  renamed[renamed.find(workbook) + 14] = 'x';
  WriteFileBytes(dir.File("nostream.xls"), renamed);
  const struct {
    const char* Name;
    std::string Message;
  } cases[] = {
      {"missing.xls", "Cannot open file \"" + dir.File("missing.xls") + "\""},
      {"noise.xls", "The file \"" + dir.File("noise.xls") + "\" is invalid"},
      {"text.xls", "The file \"" + dir.File("text.xls") + "\" is invalid"},
      {"empty.xls", "The file \"" + dir.File("empty.xls") + "\" is invalid"},
      {"nostream.xls", "The file \"" + dir.File("nostream.xls") + "\" is invalid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TXLSFile file(nullptr);
    file.Connect();
    EXPECT_EQ(MessageOf([&] { file.OpenFile(dir.File(c.Name)); }), c.Message);
    file.Disconnect();
  }
  // From a stream there is no file to name.
  TMemoryStream stream;
  stream.WriteBuffer(renamed.data(), static_cast<Integer>(renamed.size()));
  stream.SetPosition(0);
  TXLSFile fromStream(nullptr);
  fromStream.Connect();
  EXPECT_EQ(MessageOf([&] { fromStream.LoadFromStream(&stream); }), "Error reading Excel records. File invalid");
}

// A file that is not a workbook is refused by its first bytes; the rest is not read. A pipe
// whose writer stays open after those bytes shows it: reading on would wait for the writer.
TEST(XlsFile, AFileThatIsNoWorkbookIsRefusedByItsFirstBytes) {
  TempDir dir;
  const std::string path = dir.File("pipe.xls");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  std::atomic<bool> refused{false}, closedFirst{false};
  std::thread writer([&] {
    const int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(write(fd, "Species,Site 1\n", 15), 15);
    for (int i = 0; i < 500 && !refused; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    closedFirst = !refused;
    close(fd);
  });
  TXLSFile file(nullptr);
  file.Connect();
  EXPECT_EQ(MessageOf([&] { file.OpenFile(path); }), "The file \"" + path + "\" is invalid");
  refused = true;
  writer.join();
  EXPECT_FALSE(closedFirst) << "the whole file was read before it was refused";
}

// Damaged copies of a real workbook either load or fail with an engine message, and what
// loads can be saved.
TEST(XlsFile, DamagedWorkbooksLoadOrFailCleanly) {
  const std::string original = Fixture("workbook_features.xls");
  std::mt19937 random(11);
  for (int round = 0; round < 60; ++round) {
    std::string damaged = original;
    const int flips = 1 + static_cast<int>(random() % 8);
    for (int k = 0; k < flips; ++k) damaged[random() % damaged.size()] = static_cast<char>(random());
    if (round % 10 == 0) damaged.resize(random() % damaged.size());
    TStringStream stream(damaged);
    TXLSFile file(nullptr);
    file.Connect();
    try {
      file.LoadFromStream(&stream);
      TMemoryStream out;
      file.Save(false, "", nullptr, nullptr, &out);
    } catch (const Exception&) {
      // A clean refusal is all that is asked.
    }
  }
}

}  // namespace

namespace {

std::vector<Byte> LabelSst(unsigned Row, unsigned Col, unsigned XF, uint32_t Index) {
  return Rec(0x00FD, Join({Bytes16(Row), Bytes16(Col), Bytes16(XF), Bytes32(Index)}));
}

std::vector<Byte> NumberCell(unsigned Row, unsigned Col, unsigned XF, double Value) {
  std::vector<Byte> v(8);
  std::memcpy(v.data(), &Value, 8);
  return Rec(0x0203, Join({Bytes16(Row), Bytes16(Col), Bytes16(XF), v}));
}

// A FORMULA record "=5" with the given 8 cached-result bytes.
std::vector<Byte> FormulaCell(unsigned Row, unsigned Col, const std::vector<Byte>& Result) {
  return Rec(0x0006, Join({Bytes16(Row), Bytes16(Col), Bytes16(15), Result, Bytes16(0), Bytes32(0), Bytes16(3), {0x1E, 5, 0}}));
}

std::vector<Byte> CellXF(unsigned Font, unsigned Format) {
  return Rec(0x00E0, Join({Bytes16(Font), Bytes16(Format), Bytes16(0x0001), Bytes16(0x20), Bytes16(0), Bytes32(0),
                           Bytes32(0), Bytes16(0x20C0)}));
}

// An SST record of the given counts and string bytes.
std::vector<Byte> SstRecord(uint32_t Refs, uint32_t Unique, const std::vector<Byte>& Strings) {
  return Rec(0x00FC, Join({Bytes32(Refs), Bytes32(Unique), Strings}));
}

std::vector<Byte> ContinueRecord(const std::vector<Byte>& Data) { return Rec(0x003C, Data); }

std::vector<Byte> Window2() { return Rec(0x023E, Join({Bytes16(0x06B6), std::vector<Byte>(16, 0)})); }

struct TCellShown {
  Integer Row, Col;
  std::string Text;
};

// Cell texts of the first sheet, as the bridge would show them, for the given cells.
std::vector<TCellShown> ShownCells(TXLSFile& file, const std::vector<TCellShown>& cells) {
  std::vector<TCellShown> shown;
  for (const TCellShown& c : cells) shown.push_back({c.Row, c.Col, Shown(file, c.Row, c.Col)});
  return shown;
}

bool operator==(const TCellShown& a, const TCellShown& b) { return a.Row == b.Row && a.Col == b.Col && a.Text == b.Text; }

void PrintTo(const TCellShown& c, std::ostream* os) { *os << "(" << c.Row << "," << c.Col << ") \"" << c.Text << "\""; }

}  // namespace

// Hand-built record streams that lead the loaders down rare paths: shared strings split over
// CONTINUE records in unusual places, references to strings, fonts, formats and sheets that are
// not there, records out of their usual order, and lengths that lie. Each either loads, shows
// its cells, and saves a workbook that reads back the same here and in xlrd, or is refused with
// the engine's message.
TEST(XlsFile, HandBuiltRecordStreamsLoadOrAreRefusedAndSaveWhatTheyShow) {
  const std::vector<Byte> formats = MinimalFormats();
  const std::vector<Byte> dims = Rec(0x0200, Join({Bytes32(0), Bytes32(3), Bytes16(0), Bytes16(2), Bytes16(0)}));
  // "abc" 8-bit, then "dΩf" 16-bit after an option byte, then the two runs, the second in a
  // record of its own and naming a font the workbook lacks.
  const std::vector<Byte> richSplit =
      Join({SstRecord(1, 1, {6, 0, 0x08, 2, 0, 'a', 'b', 'c'}),
            ContinueRecord({0x01, 'd', 0, 0xA9, 0x03, 'f', 0, 0, 0, 0, 0}), ContinueRecord(Join({Bytes16(3), Bytes16(7)}))});
  // A CONTINUE record that holds nothing but the option byte of the characters that follow.
  const std::vector<Byte> optionOnly =
      Join({SstRecord(1, 1, {4, 0, 0x00, 'a', 'b'}), ContinueRecord({0x00}), ContinueRecord({0x00, 'c', 'd'})});
  const std::vector<Byte> oneString = SstRecord(1, 1, {1, 0, 0x00, 'x'});
  // A second BOUNDSHEET whose section is not in the stream.
  const std::vector<Byte> missingSheet = Rec(0x0085, Join({Bytes32(0), Bytes16(0), {6, 0, 'S', 'h', 'e', 'e', 't', '2'}}));
  // A FORMAT whose string claims 40 characters and holds 3.
  const std::vector<Byte> lyingFormat = Rec(0x041E, Join({Bytes16(164), Bytes16(40), {0}, {'0', '.', '0'}}));

  struct Case {
    const char* What;
    std::vector<Byte> Globals, Sheet;
    std::string Refusal;  // empty: the workbook loads
    std::vector<TCellShown> Cells;
    TRTFRunList Runs = {};  // of the first cell, counted from 1
  };
  const Case cases[] = {
      {"rich string split over three records", Join({formats, richSplit}), Join({dims, LabelSst(0, 0, 15, 0), Window2()}),
       "", {{1, 1, "abcd\xCE\xA9" "f"}}, {{1, 0}, {4, 7}}},
      {"CONTINUE with the option byte alone", Join({formats, optionOnly}), Join({dims, LabelSst(0, 0, 15, 0), Window2()}),
       "", {{1, 1, "abcd"}}},
      {"more unique strings counted than stored", Join({formats, SstRecord(2, 2, {1, 0, 0x00, 'x'})}),
       Join({dims, LabelSst(0, 0, 15, 0), Window2()}), "Error reading record", {}},
      {"string index past the table", Join({formats, oneString}), Join({dims, LabelSst(0, 0, 15, 1), Window2()}),
       "Error reading Excel records. File invalid", {}},
      {"formats, fonts and XFs that are not there", Join({formats, CellXF(9, 300), oneString}),
       Join({dims, NumberCell(0, 0, 300, 1.5), NumberCell(1, 0, 21, 2.5), LabelSst(2, 1, 21, 0), Window2()}), "",
       {{1, 1, "1.5"}, {2, 1, "2.5"}, {3, 2, "x"}}},
      {"a format string longer than its record reads the characters it holds",
       Join({formats, lyingFormat, CellXF(0, 164), oneString}), Join({dims, NumberCell(0, 0, 21, 1.25), Window2()}), "",
       {{1, 1, "1.3"}}},
      {"cells before their ROW record, DIMENSIONS and WINDOW2 out of place",
       Join({formats, oneString}),
       Join({NumberCell(2, 1, 15, 4), Window2(), LabelSst(0, 0, 15, 0), dims,
             Rec(0x0208, Join({Bytes16(2), Bytes16(0), Bytes16(2), Bytes16(255), Bytes16(0), Bytes16(0), Bytes16(0x0100),
                               Bytes16(15)}))}),
       "", {{1, 1, "x"}, {3, 2, "4"}}},
      {"two cells at one place: the later one stays", Join({formats, oneString}),
       Join({dims, NumberCell(0, 0, 15, 1), LabelSst(0, 0, 15, 0), Window2()}), "", {{1, 1, "x"}}},
      {"two formulas at one place, the later one with its cached text",
       Join({formats, oneString}),
       Join({dims, FormulaCell(0, 0, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}), FormulaCell(0, 0, {0, 0, 0, 0, 0, 0, 0xFF, 0xFF}),
             Rec(0x0207, {4, 0, 0, 'l', 'a', 't', 'e'}), Window2()}),
       "", {{1, 1, "late"}}},
      {"own-text cells: a LABEL running on into a CONTINUE record, an RSTRING with runs", Join({formats, oneString}),
       Join({dims, Rec(0x0204, Join({Bytes16(0), Bytes16(1), Bytes16(15), Bytes16(6), {0, 'a', 'b', 'c'}})),
             ContinueRecord({0x01, 'd', 0, 'e', 0, 0xA9, 0x03}),
             Rec(0x00D6, Join({Bytes16(1), Bytes16(1), Bytes16(15), Bytes16(2), {0, 'h', 'i'}, Bytes16(1), Bytes16(1),
                               Bytes16(0)})),
             Window2()}),
       "", {{1, 2, "abcde\xCE\xA9"}, {2, 2, "hi"}}},
      {"a STRING record without a formula", Join({formats, oneString}),
       Join({dims, NumberCell(0, 0, 15, 1), Rec(0x0207, {1, 0, 0, 'y'}), Window2()}),
       "Error reading Excel records. File invalid", {}},
      {"a sheet the globals list but the stream lacks", Join({formats, oneString, missingSheet}),
       Join({dims, LabelSst(0, 0, 15, 0), Window2()}), "Error reading Excel records. File invalid", {}},
  };
  const std::string python = PythonWithXlrd();
  TempDir dir;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<Byte> stream = OneSheetWorkbook(c.Globals, c.Sheet);
    if (stream.size() < 4096) stream.resize(4096, 0);
    TStringStream in(CompoundWithStream(stream));
    TXLSFile file(nullptr);
    file.Connect();
    file.NewFile(1);  // an earlier workbook, which a failed load must not leave half in place
    const std::string message = MessageOf([&] { file.LoadFromStream(&in); });
    if (!c.Refusal.empty()) {
      EXPECT_EQ(message, c.Refusal);
      // What a refused load left behind is not saved as if it were the workbook.
      TMemoryStream out;
      EXPECT_EQ(MessageOf([&] { file.Save(false, "", nullptr, nullptr, &out); }), "A section of the workbook is not loaded");
      EXPECT_EQ(out.Size(), 0);
      continue;
    }
    ASSERT_EQ(message, "(no error)");
    ASSERT_EQ(file.SheetCount(), 1);
    EXPECT_EQ(ShownCells(file, c.Cells), c.Cells);
    TMemoryStream out;
    ASSERT_EQ(MessageOf([&] { file.Save(false, "", nullptr, nullptr, &out); }), "(no error)");
    out.SetPosition(0);
    TXLSFile again(nullptr);
    again.Connect();
    ASSERT_EQ(MessageOf([&] { again.LoadFromStream(&out); }), "(no error)");
    EXPECT_EQ(ShownCells(again, c.Cells), c.Cells);
    if (!c.Runs.empty()) {
      TXlsCellValue v;
      TRTFRunList runs;
      again.GetCellValueX2(c.Cells[0].Row, c.Cells[0].Col, v, runs);
      EXPECT_EQ(runs, c.Runs);
    }
    if (python.empty()) continue;
    const std::string path = dir.File("hand" + std::to_string(n++) + ".xls");
    std::string bytes(static_cast<size_t>(out.Size()), '\0');
    out.SetPosition(0);
    out.ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    WriteFileBytes(path, bytes);
    std::vector<TCellShown> sorted = c.Cells;
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return std::pair(a.Row, a.Col) < std::pair(b.Row, b.Col); });
    std::string got = RunXlrd(python, XlrdCells, path);
    for (const TCellShown& cell : sorted)
      EXPECT_NE(got.find(std::to_string(cell.Row - 1) + " " + std::to_string(cell.Col - 1) + " "), std::string::npos)
          << got;
  }
}

// Number formats added to a workbook whose globals hold no FORMAT records (or no FONT, FORMAT
// and XF records at all) are saved: the lists get their place among the other records.
TEST(XlsFile, FormatsAddedToAWorkbookWithoutFormatRecordsAreSaved) {
  const struct {
    const char* What;
    std::vector<Byte> Globals;
  } cases[] = {{"no FORMAT records", MinimalFormats()}, {"no FONT, FORMAT or XF records", {}}};
  // Every case's file in one folder, read by LibreOffice in one run.
  TempDir dir;
  std::vector<std::string> names;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<Byte> stream = OneSheetWorkbook(c.Globals, Join({NumberCell(0, 0, 15, 1.5), Window2()}));
    stream.resize(std::max<size_t>(stream.size(), 4096), 0);
    TStringStream in(CompoundWithStream(stream));
    TXLSFile file(nullptr);
    file.Connect();
    file.LoadFromStream(&in);
    EXPECT_EQ(Shown(file, 1, 1), "1.5");
    TWbkFormat format = file.GetFormatList(file.GetCellFormat(1, 1));
    format.Format = u"0.000";
    file.SetCellFormat(1, 1, file.AddFormat(format));
    EXPECT_EQ(Shown(file, 1, 1), "1.500");
    TMemoryStream out;
    file.Save(false, "", nullptr, nullptr, &out);
    out.SetPosition(0);
    TXLSFile again(nullptr);
    again.Connect();
    again.LoadFromStream(&out);
    EXPECT_EQ(Shown(again, 1, 1), "1.500");
    names.push_back("formats" + std::to_string(names.size()) + ".xls");
    const std::string path = dir.File(names.back());
    std::string bytes(static_cast<size_t>(out.Size()), '\0');
    out.SetPosition(0);
    out.ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    WriteFileBytes(path, bytes);
    const std::string python = PythonWithXlrd();
    if (python.empty()) continue;
    EXPECT_EQ(RunXlrd(python,
                      "import sys,xlrd\n"
                      "b=xlrd.open_workbook(sys.argv[1],formatting_info=True)\n"
                      "s=b.sheet_by_index(0)\n"
                      "print(s.cell_value(0,0),b.format_map[b.xf_list[s.cell_xf_index(0,0)].format_key].format_str)\n",
                      path),
              "1.5 0.000\n");
  }
  if (LibreOfficeToCsv(dir, names)) {
    for (size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(cases[i].What);
      EXPECT_EQ(xlstest::ReadFileBytes(dir.File("formats" + std::to_string(i) + ".csv")), "1.500\n");
    }
  }
}

namespace {
// A store that hands out one workbook's bytes whatever name is asked for.
class TOneWorkbookStore : public TXlsBaseTemplateStore {
 public:
  using TXlsBaseTemplateStore::TXlsBaseTemplateStore;
  ByteArray Held;
  std::vector<String> Asked;
  void StoredFileBytes(const String& FileName, ByteArray& Bytes) override {
    Asked.push_back(FileName);
    Bytes = Held;
  }
  bool IsUpToDate() override { return true; }
  void Refresh() override {}
};
}  // namespace

// An adapter's files open through its store, by the name asked for; a store that is freed is
// forgotten, so the adapter opens from the disk again instead of calling a freed object.
TEST(XlsFile, AnAdapterOpensThroughItsStoreAndForgetsAFreedOne) {
  TXLSFile made(nullptr);
  made.Connect();
  made.NewFile(2);
  made.SetCellValue(1, 1, Variant(42.0));
  TMemoryStream bytes;
  made.Save(false, "", nullptr, nullptr, &bytes);

  std::unique_ptr<TBiffAdapter> adapter(New<TBiffAdapter>(nullptr));
  auto* store = New<TOneWorkbookStore>(nullptr);
  store->Held.assign(bytes.Bytes().begin(), bytes.Bytes().end());
  adapter->SetTemplateStore(store);
  std::unique_ptr<TExcelFile> file = adapter->GetWorkbook();
  file->Connect();
  file->OpenFile("stored.xls");
  EXPECT_EQ(store->Asked, std::vector<String>{"stored.xls"});
  EXPECT_EQ(file->SheetCount(), 2);
  EXPECT_EQ(file->GetCellValue(1, 1).AsDouble(), 42.0);

  delete store;
  EXPECT_EQ(adapter->TemplateStore(), nullptr);
  std::unique_ptr<TExcelFile> again = adapter->GetWorkbook();
  again->Connect();
  EXPECT_THROW(again->OpenFile("/nonexistent/stored.xls"), Exception);
}
