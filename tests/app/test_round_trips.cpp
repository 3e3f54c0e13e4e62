// One table of hostile cell texts through every pair of writer and reader that keeps a grid's
// texts; each text reads back as it was written, or the writer says it cannot hold it. Then the
// program's own files as properties over random tables (tests/support/RandomGrids.h): what the
// program writes, it reads back into the same cells.
// The pairs:
//   workbook      the grid's workbook export and import (TRivGridExcelIO XLSExport, XLSImport)
//   program xls   the main window's "Excel (.xls)" save and open (table and property)
//   program txt   the main window's space- and comma-delimited saves and opens (table and
//                 property: SaveGridToFile, SaveGridToFileComma and the two Open commands)
//   weights       the weights editors' save (SaveGridToFile) and open (ReadWeightsFileCells, as
//                 OpenWeightsFile of co-occurrence and niche overlap reads)
//   histogram     the size-overlap histogram's save and open (SaveHistogramFile,
//                 OpenHistogramFile)
//   expected      chi-square's expected matrix, saved (SaveGridToFile) and opened
//                 (OpenExpectedFile)
//   summary       the batch summary and the "Sim" files are written for other programs; no
//                 reader of the program reads them
//   grid csv      the grid's delimited save and load (SaveToCSV, LoadFromCSV)
//   grid text     the grid's own text format (SaveToFile, LoadFromFile)
//   grid binary   the grid's binary format (SaveToBinFile, LoadFromBinFile)
//   grid ini      the grid's print settings in an INI file (SavePrintSettings, LoadPrintSettings):
//                 the title and footer texts
// (every grid pair also runs as a property in tests/grid/exchange/test_round_trip_properties.cpp)
// and a workbook another program wrote, with what this program's saves never set, through the
// main window's Excel open and the grid's workbook export and import.
// What the program's files cannot keep: a line break in a cell comes back as CR LF (a vertical
// tab is one in the text files); a workbook keeps no empty cells, so empty last rows and
// columns of a matrix are not kept.
#include "support/ProgramFixture.h"

#include <filesystem>
#include <unistd.h>

#include "classlib/SysUtils.h"
#include "grid/print/PrintSettings.h"
#include "support/HostileTexts.h"
#include "support/RandomGrids.h"
#include "analysis/common/WeightsFile.h"
#include "classlib/TextFileReader.h"
#include "analysis/chi_square/ChiSquareOptions.h"
#include "analysis/size_overlap/SizeOverlapUDefined3.h"
#include "xls/XlsTestHelpers.h"
#include "xls/vavRivGridExcel.h"

namespace {

namespace fs = std::filesystem;

struct THostile {
  const char* Name;
  String Text;
};

const std::vector<THostile>& RoundTripTexts() {
  static const std::vector<THostile> texts = {
      {"leading zeros", "007"},
      {"guild 01", "01"},
      {"guild 1", "1"},
      {"minus zero", "-0"},
      {"tiny", "1e-400"},
      {"huge", "1e400"},
      {"typed decimals", "0.50000"},
      {"date", "1/2/2003"},
      {"boolean", "TRUE"},
      {"boolean lower case", "true"},
      {"case Sp", "Sp"},
      {"case sP", "sP"},
      {"blanks around", "  sp 1 "},
      {"backslashes", "a\\b\\n\\"},
      {"quotes", "say \"hi\" 'x'"},
      {"comma", "a,b"},
      {"tab", "a\tb"},
      {"semicolon", "a;b"},
      {"line feed", "one\ntwo"},
      {"CR LF", "one\r\ntwo"},
      {"surrogate pair", "\xF0\x9D\x94\xB8 \xF0\x9F\x98\x80"},
      {"255 characters", String(255, 'x')},
      {"256 characters", String(256, 'y')},
      {"32767 characters", String(32767, 'z')},
  };
  return texts;
}

// Column 0 names each case, column 1 holds its text; row 0 titles the columns.
void FillTable(TRivErodovOzar* g) {
  const auto& texts = RoundTripTexts();
  g->SetColCount(2);
  g->SetRowCount(static_cast<int>(texts.size()) + 1);
  g->SetCells(0, 0, "case");
  g->SetCells(1, 0, "text");
  for (size_t i = 0; i < texts.size(); ++i) {
    g->SetCells(0, static_cast<int>(i) + 1, "c" + std::to_string(i));
    g->SetCells(1, static_cast<int>(i) + 1, texts[i].Text);
  }
}

// Every case whose text came back otherwise, with what came back.
std::vector<String> Changed(TRivErodovOzar* g, const std::function<String(const String&)>& Expected) {
  std::vector<String> out;
  const auto& texts = RoundTripTexts();
  for (size_t i = 0; i < texts.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    const String back = r < g->RowCount() && g->ColCount() > 1 ? g->Cells(1, r) : String("<missing>");
    if (back != Expected(texts[i].Text)) out.push_back(String(texts[i].Name) + ": " + back.substr(0, 40));
  }
  return out;
}

String Same(const String& Text) { return Text; }

// A workbook holds a line break as one line feed; the grid takes each back as CR LF.
String CrLfLines(const String& Text) {
  String out;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') continue;
    if (Text[i] == '\n') out += '\r';
    out += Text[i];
  }
  return out;
}

class RoundTrips : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Dir = fs::temp_directory_path() / ("zorvan_round_trips_" + std::to_string(getpid()));
    fs::create_directories(Dir);
    Application->Hooks.Shell = [](const TShellRequest&) { return 42; };
  }
  void TearDown() override {
    fs::remove_all(Dir);
    ProgramTest::TearDown();
  }
  void ChooseFile(const fs::path& p) {
    Application->Hooks.FileDialog = [p](TCommonDialog* d) {
      if (auto* open = dynamic_cast<TOpenDialog*>(d)) open->FileName = p.string();
      return true;
    };
  }
  std::unique_ptr<TRivErodovOzar> NewGrid() { return std::unique_ptr<TRivErodovOzar>(New<TRivErodovOzar>(nullptr)); }
  fs::path Dir;
};

TEST_F(RoundTrips, TheGridsWorkbookExportAndImport) {
  auto g = NewGrid();
  FillTable(g.get());
  std::unique_ptr<TRivGridExcelIO> io(New<TRivGridExcelIO>(nullptr));
  io->SetRivErodovOzar(g.get());
  io->SetGridStartRow(0);
  io->SetGridStartCol(0);
  const String path = (Dir / "table.xls").string();
  io->XLSExport(path);
  auto back = NewGrid();
  io->SetRivErodovOzar(back.get());
  io->XLSImport(path);
  EXPECT_EQ(Changed(back.get(), CrLfLines), std::vector<String>{});
}

TEST_F(RoundTrips, TheProgramsExcelSaveAndOpen) {
  TRivErodovOzar* g = Zorvan->MainGrid;
  FillTable(g);
  const fs::path path = Dir / "matrix.xls";
  ChooseFile(path);
  Zorvan->Excelxls2->Click();
  EXPECT_EQ(Application->Hooks.Messages.size(), 0u);
  g->SetRowCount(2);
  g->SetCells(1, 1, "");
  Zorvan->Excelxls1->Click();
  EXPECT_EQ(Application->Hooks.Messages.size(), 0u);
  EXPECT_EQ(Changed(g, CrLfLines), std::vector<String>{});
}

// The titles of a matrix in any script go out whole: another reader takes every row and column
// title of the saved workbook as valid UTF-8, as it was typed.
TEST_F(RoundTrips, TheProgramsExcelSaveKeepsTitlesInAnyScript) {
  TRivErodovOzar* g = Zorvan->MainGrid;
  const auto& texts = HostileTexts();
  const int n = static_cast<int>(texts.size());
  g->SetColCount(n + 1);
  g->SetRowCount(n + 1);
  std::string expected;
  for (int i = 0; i < n; ++i) {
    g->SetCells(i + 1, 0, texts[static_cast<size_t>(i)].Text);
    g->SetCells(0, i + 1, texts[static_cast<size_t>(n - 1 - i)].Text);
    g->SetCells(i + 1, i + 1, "1");
  }
  for (int i = 0; i < n; ++i) expected += texts[static_cast<size_t>(i)].Text + "|" + texts[static_cast<size_t>(n - 1 - i)].Text + "\n";
  const fs::path path = Dir / "titles.xls";
  ChooseFile(path);
  Zorvan->Excelxls2->Click();
  EXPECT_EQ(Application->Hooks.Messages.size(), 0u);
  EXPECT_EQ(xlstest::RunXlrd(xlstest::PythonWithXlrd(),
                             "import sys,xlrd\n"
                             "s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                             "for i in range(1, s.ncols):\n"
                             "  sys.stdout.buffer.write((s.cell_value(0,i)+'|'+s.cell_value(i,0)+'\\n').encode('utf-8','strict'))\n",
                             path.string()),
            expected);
}

TEST_F(RoundTrips, TheProgramsTextSavesAndOpens) {
  struct Pair {
    TMenuItem* Save;
    TMenuItem* Open;
  };
  for (const Pair& pair : {Pair{Zorvan->Spacedelimitedtxt1, Zorvan->Spacedelimitedtext1},
                           Pair{Zorvan->Commadelimitedtxt2, Zorvan->Commadelimitedtxt1}}) {
    SCOPED_TRACE(pair.Save->Caption());
    TRivErodovOzar* g = Zorvan->MainGrid;
    FillTable(g);
    const fs::path path = Dir / "matrix.txt";
    fs::remove(path);
    ChooseFile(path);
    Zorvan->FileName = "Untitled.txt";
    pair.Save->Click();
    EXPECT_EQ(Application->Hooks.Messages.size(), 0u);
    pair.Open->Click();
    EXPECT_EQ(Application->Hooks.Messages.size(), 0u);
    EXPECT_EQ(Changed(g, CrLfLines), std::vector<String>{});
    Application->Hooks.Messages.clear();
  }
}

TEST_F(RoundTrips, TheGridsFiles) {
  struct Pair {
    const char* Name;
    std::function<void(TRivErodovOzar*, const String&)> Save, Load;
  };
  const std::vector<Pair> pairs = {
      {"csv", [](TRivErodovOzar* g, const String& f) { g->SaveToCSV(f); },
       [](TRivErodovOzar* g, const String& f) { g->LoadFromCSV(f); }},
      {"text", [](TRivErodovOzar* g, const String& f) { g->SaveToFile(f); },
       [](TRivErodovOzar* g, const String& f) { g->LoadFromFile(f); }},
      {"binary", [](TRivErodovOzar* g, const String& f) { g->SaveToBinFile(f); },
       [](TRivErodovOzar* g, const String& f) { g->LoadFromBinFile(f); }},
  };
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.Name);
    auto g = NewGrid();
    FillTable(g.get());
    const String path = (Dir / (String("table.") + pair.Name)).string();
    pair.Save(g.get(), path);
    // A grid that keeps multi-line cells: others keep a loaded text's first line only.
    auto back = NewGrid();
    back->Multilinecells = true;
    pair.Load(back.get(), path);
    EXPECT_EQ(Changed(back.get(), pair.Name == String("csv") ? CrLfLines : Same), std::vector<String>{});
  }
}

TEST_F(RoundTrips, TheGridsPrintTitlesInAnIniFile) {
  const String path = (Dir / "print.ini").string();
  std::vector<String> changed;
  for (const THostile& h : RoundTripTexts()) {
    auto g = NewGrid();
    g->PrintSettings()->TitleText = h.Text;
    g->PrintSettings()->TitleLines()->SetText(h.Text);
    g->SavePrintSettings(path, "print");
    auto back = NewGrid();
    back->LoadPrintSettings(path, "print");
    if (back->PrintSettings()->TitleText != h.Text)
      changed.push_back(String(h.Name) + " title: " + back->PrintSettings()->TitleText.substr(0, 40));
    if (back->PrintSettings()->TitleLines()->Text() != g->PrintSettings()->TitleLines()->Text())
      changed.push_back(String(h.Name) + " lines: " + back->PrintSettings()->TitleLines()->Text().substr(0, 40));
  }
  EXPECT_EQ(changed, std::vector<String>{});
}

// tests/data/xls/foreign_workbook.xls: sheets "Data" and "DATA" (names differing only in letter
// case), a FORMAT record redefining the built-in date format 14 as "d/m/yy", column B of "Data"
// 65535/256 characters wide, and sheets reaching the last column (IV1 on "Wide") and the last
// row (A65536 on "Tall").
TEST_F(RoundTrips, AWorkbookAnotherProgramWrote) {
  const String source = String(ZORVAN_TEST_DATA) + "/xls/foreign_workbook.xls";
  const String sep(1, FormatSettings.DateSeparator);
  // The program opens its first sheet as any other workbook.
  ChooseFile(source);
  Zorvan->Excelxls1->Click();
  EXPECT_EQ(Application->Hooks.Messages.size(), 0u);
  EXPECT_EQ(Zorvan->MainGrid->Cells(1, 1), "2" + sep + "1" + sep + "03") << "the file's own date format 14";

  std::unique_ptr<TRivGridExcelIO> io(New<TRivGridExcelIO>(nullptr));
  io->SetGridStartRow(0);
  io->SetGridStartCol(0);
  io->LoadSheetNames(source);
  EXPECT_EQ(io->SheetNamesCount(), 4);
  EXPECT_EQ(io->SheetNamesCount() > 1 ? io->SheetNames(1) : String(), "DATA");
  struct TSheetCase {
    Integer Sheet;
    int Col, Row;
    String Text;
  };
  const std::vector<TSheetCase> sheets = {
      {1, 1, 2, "25" + sep + "12" + sep + "04"},
      {2, 0, 0, "upper"},
      {3, 255, 0, "256"},
      {4, 0, 65535, "last"},
  };
  for (const TSheetCase& c : sheets) {
    SCOPED_TRACE(c.Sheet);
    auto g = NewGrid();
    io->SetRivErodovOzar(g.get());
    io->XLSImport(source, c.Sheet);
    ASSERT_GT(g->RowCount(), c.Row);
    ASSERT_GT(g->ColCount(), c.Col);
    EXPECT_EQ(g->Cells(c.Col, c.Row), c.Text);
    // What the grid took in goes out and comes back as it was.
    const String again = (Dir / "again.xls").string();
    fs::remove(again);
    io->XLSExport(again);
    auto back = NewGrid();
    io->SetRivErodovOzar(back.get());
    io->XLSImport(again);
    ASSERT_EQ(back->RowCount(), g->RowCount());
    ASSERT_EQ(back->ColCount(), g->ColCount());
    std::vector<String> changed;
    for (int r = 0; r < g->RowCount(); ++r)
      for (int col = 0; col < g->ColCount(); ++col)
        if (back->Cells(col, r) != g->Cells(col, r))
          changed.push_back(std::to_string(col) + "," + std::to_string(r) + ": " + back->Cells(col, r));
    EXPECT_EQ(changed, std::vector<String>{});
    // Widths too, but for the column wider than a sheet keeps (255 characters), which comes
    // back at that width.
    for (int col = 0; col < g->ColCount(); ++col)
      if (g->ColWidths(col) < 1700) {
        EXPECT_EQ(back->ColWidths(col), g->ColWidths(col)) << col;
      }
      else EXPECT_EQ(back->ColWidths(col), RoundHalfEven(255 * 7.0) + g->XYOffset().X) << col;
  }
}

// ---- The program's files as properties over random tables ----

// A plain table of a random shape (no hidden cells, no blocks: the program's grids have none).
std::unique_ptr<TStringGrid> RandomTable(const roundtrip::TGridShape& Shape, TStringGrid* Into = nullptr) {
  std::unique_ptr<TStringGrid> own;
  if (Into == nullptr) {
    own.reset(New<TStringGrid>(nullptr));
    Into = own.get();
  }
  Into->SetColCount(Shape.Cols);
  Into->SetRowCount(Shape.Rows);
  for (int r = 0; r < Shape.Rows; ++r)
    for (int c = 0; c < Shape.Cols; ++c) Into->SetCells(c, r, Shape.Text(c, r));
  return own;
}

roundtrip::TTable TableOf(const TStringGrid* G) {
  roundtrip::TTable t;
  for (int r = 0; r < G->RowCount(); ++r) {
    t.emplace_back();
    for (int c = 0; c < G->ColCount(); ++c) t.back().push_back(G->Cells(c, r));
  }
  return t;
}

// Line breaks of every kind (a vertical tab is one in the program's files) as CR LF.
roundtrip::TTable Broken(roundtrip::TTable T) {
  for (auto& row : T)
    for (String& t : row) {
      String v;
      for (char ch : t) v += ch == '\v' ? String("\r\n") : String(1, ch);
      t = roundtrip::CrLfBreaks(v);
    }
  return T;
}

TEST_F(RoundTrips, TheProgramsMatrixFilesAsProperties) {
  struct Pair {
    TMenuItem* Open;
    bool Comma;
  };
  const fs::path path = Dir / "matrix.txt";
  for (const Pair& pair : {Pair{Zorvan->Spacedelimitedtext1, false}, Pair{Zorvan->Commadelimitedtxt1, true}}) {
    roundtrip::CheckProperty(pair.Comma ? "comma" : "space", [&] {
      const roundtrip::TGridShape shape = *roundtrip::GridShapes(false, false);
      auto table = RandomTable(shape);
      fs::remove(path);
      const bool written = pair.Comma ? Zorvan->SaveGridToFileComma(table.get(), path.string())
                                      : Zorvan->SaveGridToFile(table.get(), path.string());
      RC_ASSERT(written);
      ChooseFile(path);
      Application->Hooks.Messages.clear();
      pair.Open->Click();
      RC_ASSERT(Application->Hooks.Messages.empty());
      RC_ASSERT(Zorvan->MainGrid->RowCount() == shape.Rows);
      RC_ASSERT(roundtrip::Differences(Broken(TableOf(table.get())), TableOf(Zorvan->MainGrid)) == std::vector<String>{});
    }, 30);
  }
}

TEST_F(RoundTrips, TheProgramsExcelSaveAndOpenAsAProperty) {
  const fs::path path = Dir / "matrix.xls";
  roundtrip::CheckProperty("excel", [&] {
    const roundtrip::TGridShape shape = *roundtrip::GridShapes(false, false);
    RandomTable(shape, Zorvan->MainGrid);
    // A workbook keeps no empty cells: empty last rows and columns are not kept. The matrix's
    // last cell holds a count, as a matrix's does.
    Zorvan->MainGrid->SetCells(shape.Cols - 1, shape.Rows - 1, "1");
    const roundtrip::TTable saved = TableOf(Zorvan->MainGrid);
    fs::remove(path);
    ChooseFile(path);
    Application->Hooks.Messages.clear();
    Zorvan->Excelxls2->Click();
    RC_ASSERT(Application->Hooks.Messages == std::vector<String>{});
    Zorvan->MainGrid->SetRowCount(2);
    Zorvan->MainGrid->SetColCount(2);
    Zorvan->MainGrid->SetCells(1, 1, "stale");
    Zorvan->Excelxls1->Click();
    RC_ASSERT(Application->Hooks.Messages == std::vector<String>{});
    roundtrip::TTable expected = saved;
    for (auto& row : expected)
      for (String& t : row) t = roundtrip::CrLfBreaks(t);
    RC_ASSERT(roundtrip::Differences(expected, TableOf(Zorvan->MainGrid)) == std::vector<String>{});
  }, 15);
}

// The weights, histogram and expected-value files: each editor's save, then its open.
TEST_F(RoundTrips, TheAnalysesFilesAsProperties) {
  const String path = (Dir / "weights.txt").string();
  roundtrip::CheckProperty("weights", [&] {
    const roundtrip::TGridShape shape = *roundtrip::GridShapes(false, false);
    auto table = RandomTable(shape);
    RC_ASSERT(Zorvan->SaveGridToFile(table.get(), path));
    TWeightsFileCells cells = ReadWeightsFileCells(ReadTextFile(path), static_cast<size_t>(shape.Rows));
    std::unique_ptr<TStringGrid> back(New<TStringGrid>(nullptr));
    const int columns = cells.FirstLineBlanks + 1;
    PutWeightsFileCells(back.get(), std::move(cells), columns);
    RC_ASSERT(back->RowCount() == shape.Rows);
    RC_ASSERT(roundtrip::Differences(Broken(TableOf(table.get())), TableOf(back.get())) == std::vector<String>{});
  }, 30);
  roundtrip::CheckProperty("histogram", [&] {
    roundtrip::TGridShape shape = *roundtrip::GridShapes(false, false);
    TStringGrid* g = SizeOverLapUD3->SpeciesHistogramGrid;
    shape.Cols = 3;
    shape.Texts.resize(static_cast<size_t>(shape.Cols * shape.Rows));
    Zorvan->MainGrid->SetRowCount(2);
    RandomTable(shape, g);
    const roundtrip::TTable saved = TableOf(g);
    SizeOverLapUD3->SaveHistogramFile(path);
    for (int r = 0; r < g->RowCount(); ++r)
      for (int c = 0; c < g->ColCount(); ++c) g->SetCells(c, r, "stale");
    Application->Hooks.Messages.clear();
    SizeOverLapUD3->OpenHistogramFile(path);
    RC_ASSERT(Application->Hooks.Messages.empty());
    RC_ASSERT(g->RowCount() == shape.Rows);
    RC_ASSERT(roundtrip::Differences(Broken(saved), TableOf(g)) == std::vector<String>{});
  }, 30);
  roundtrip::CheckProperty("expected matrix", [&] {
    const roundtrip::TGridShape shape = *roundtrip::GridShapes(false, false);
    TStringGrid* g = ChiSquareOpts->ExpectedGrid;
    RandomTable(shape, g);
    const roundtrip::TTable saved = TableOf(g);
    RC_ASSERT(Zorvan->SaveGridToFile(g, path));
    for (int r = 0; r < g->RowCount(); ++r)
      for (int c = 0; c < g->ColCount(); ++c) g->SetCells(c, r, "stale");
    ChiSquareOpts->OpenExpectedFile(path);
    RC_ASSERT(roundtrip::Differences(Broken(saved), TableOf(g)) == std::vector<String>{});
  }, 30);
}

}  // namespace
