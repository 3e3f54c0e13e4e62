// Files other programs write, damaged or unusual, through the text readers of the grid and the
// program: each gives the rows a person sees in a text editor (or says which line it could not
// read). The readers: the grid's delimited loader (LoadFromCSV) and fixed-width loader
// (LoadFromFixed), the main window's comma-delimited Open, the weights reader
// (ReadWeightsFileCells, as the weights editors and the histogram editor read), the histogram
// editor's open and chi-square's expected-matrix open. The grid's own text format (LoadFromFile)
// and its XML records (LoadFromXML) are read back after an editor's changes to a file they
// wrote: a byte-order mark, other line ends, a blank last line, no line end at the end.
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "analysis/chi_square/ChiSquareOptions.h"
#include "analysis/common/WeightsFile.h"
#include "analysis/size_overlap/SizeOverlapUDefined3.h"
#include "classlib/TextFileReader.h"
#include "support/ProgramFixture.h"

namespace {

namespace fs = std::filesystem;

// What an action raised, or "" when it raised nothing.
String MessageOf(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const Exception& e) {
    return e.Message;
  }
  return String();
}

struct TDamaged {
  const char* Name;
  String Bytes;
  int Rows;           // the rows a text editor shows (a last line without a line end is one)
  String FirstCell;   // the first line's first field, as a comma-delimited reader takes it
  String LastCell;    // the last field of the last line that holds one
};

// Whether some cell of Grid holds Text.
bool Holds(const TStringGrid* Grid, const String& Text) {
  for (int r = 0; r < Grid->RowCount(); ++r)
    for (int c = 0; c < Grid->ColCount(); ++c)
      if (Grid->Cells(c, r) == Text) return true;
  return false;
}

const std::vector<TDamaged>& DamagedFiles() {
  static const std::vector<TDamaged> files = {
      {"stray quote", "a,b,c\r\n\"open,2,3\r\n4,5,6\r\n7,\"q\",9\r\n", 4, "a", "9"},
      {"unclosed quote at the end", "a,b\r\nc,\"d", 2, "a", "d"},
      {"mixed line ends", "a,b\r\nc,d\ne,f\rg,h", 4, "a", "h"},
      {"blank last line", "a,b\r\nc,d\r\n\r\n", 3, "a", "d"},
      {"byte-order mark", "\xEF\xBB\xBF" "a,b\r\nc,d\r\n", 2, "a", "d"},
      {"ragged rows", "a,b,c\r\nd\r\ne,f\r\n", 3, "a", "f"},
      {"a line of 10 MB", "a,b\r\n" + String(10 << 20, 'x') + "\r\nc,d\r\n", 3, "a", "d"},
  };
  return files;
}

class DamagedTextInputs : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Dir = fs::temp_directory_path() / ("zorvan_damaged_" + std::to_string(getpid()));
    fs::create_directories(Dir);
  }
  void TearDown() override {
    fs::remove_all(Dir);
    ProgramTest::TearDown();
  }
  String Write(const TDamaged& F) {
    const String path = (Dir / "damaged.txt").string();
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(F.Bytes.data(), 1, F.Bytes.size(), f);
    fclose(f);
    return path;
  }
  fs::path Dir;
};

TEST_F(DamagedTextInputs, EveryReaderGivesTheRowsAnEditorShows) {
  for (const TDamaged& file : DamagedFiles()) {
    SCOPED_TRACE(file.Name);
    const String path = Write(file);

    std::unique_ptr<TRivErodovOzar> grid(New<TRivErodovOzar>(nullptr));
    grid->FDelimiter = ',';
    grid->LoadFromCSV(path, -1);
    EXPECT_EQ(grid->RowCount(), file.Rows) << "grid delimited";
    EXPECT_EQ(grid->Cells(0, 0), file.FirstCell) << "grid delimited";
    EXPECT_TRUE(Holds(grid.get(), file.LastCell)) << "grid delimited";

    std::unique_ptr<TRivErodovOzar> fixed(New<TRivErodovOzar>(nullptr));
    fixed->SetRowCount(1);
    TIntList starts(0, 0);
    for (int s : {1, 2, 3}) starts.Add(s);
    fixed->LoadFromFixed(path, &starts, true, -1);
    EXPECT_EQ(fixed->RowCount(), file.Rows) << "grid fixed width";
    EXPECT_EQ(fixed->Cells(0, 0), file.FirstCell) << "grid fixed width";

    Application->Hooks.Messages.clear();
    Application->Hooks.FileDialog = [path](TCommonDialog* d) {
      if (auto* open = dynamic_cast<TOpenDialog*>(d)) open->FileName = path;
      return true;
    };
    // A cell longer than the most a cell holds is refused, naming the limit, by the readers
    // that keep cells of their own and by the matrix open, which leaves the matrix as it was;
    // the grid loaders take it.
    const bool overCellLimit = file.Bytes.size() > (1u << 20);
    if (overCellLimit) {
      const int rowsBefore = Zorvan->MainGrid->RowCount();
      EXPECT_NE(MessageOf([] { Zorvan->Commadelimitedtxt1->Click(); }).find("32,767"), String::npos) << "matrix open";
      EXPECT_EQ(Zorvan->MainGrid->RowCount(), rowsBefore) << "matrix open";
    } else {
      Zorvan->Commadelimitedtxt1->Click();
      const bool said = !Application->Hooks.Messages.empty();
      if (said) {
        // Only the stray quote says so, naming its line.
        EXPECT_NE(Application->Hooks.Messages.back().find("line"), String::npos) << Application->Hooks.Messages.back();
      }
      EXPECT_EQ(Zorvan->MainGrid->RowCount(), file.Rows) << "matrix open";
      EXPECT_EQ(Zorvan->MainGrid->Cells(0, 0), file.FirstCell) << "matrix open";
      EXPECT_TRUE(Holds(Zorvan->MainGrid, file.LastCell)) << "matrix open";
    }

    if (overCellLimit) {
      try {
        ReadWeightsFileCells(ReadTextFile(path), 100);
        ADD_FAILURE() << "weights: a 10 MB cell is taken";
      } catch (const Exception& e) {
        EXPECT_NE(e.Message.find("32,767"), String::npos) << e.Message;
      }
      continue;
    }
    const TWeightsFileCells cells = ReadWeightsFileCells(ReadTextFile(path), 100);
    EXPECT_EQ(static_cast<int>(cells.Lines.size()), file.Rows) << "weights";

    TStringGrid* histogram = SizeOverLapUD3->SpeciesHistogramGrid;
    Zorvan->MainGrid->SetRowCount(2);
    Application->Hooks.Messages.clear();
    SizeOverLapUD3->OpenHistogramFile(path);
    EXPECT_EQ(histogram->RowCount(), file.Rows) << "histogram";

    TStringGrid* expected = ChiSquareOpts->ExpectedGrid;
    expected->SetRowCount(8);
    expected->SetColCount(3);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 3; ++c) expected->SetCells(c, r, "-");
    ChiSquareOpts->OpenExpectedFile(path);
    int rows = 0;
    for (int r = 0; r < 8; ++r)
      if (expected->Cells(0, r) != "-") rows = r + 1;
    EXPECT_EQ(rows, file.Rows) << "expected matrix";
    EXPECT_EQ(expected->Cells(0, 0), file.FirstCell) << "expected matrix";
    EXPECT_TRUE(Holds(expected, file.LastCell)) << "expected matrix";
  }
}

// A file the grid wrote in its own text format or as XML, then opened and saved again in a text
// editor, reads back the same cells.
TEST_F(DamagedTextInputs, TheGridsOwnFilesReadBackAfterAnEditorsChanges) {
  const auto replaced = [](String Text, const String& From, const String& To) {
    for (size_t p = Text.find(From); p != String::npos; p = Text.find(From, p + To.size())) Text.replace(p, From.size(), To);
    return Text;
  };
  const std::vector<std::pair<const char*, std::function<String(const String&)>>> edits = {
      {"byte-order mark", [](const String& T) { return "\xEF\xBB\xBF" + T; }},
      {"LF line ends", [&](const String& T) { return replaced(T, "\r\n", "\n"); }},
      {"CR line ends", [&](const String& T) { return replaced(T, "\r\n", "\r"); }},
      {"blank last line", [](const String& T) { return T + "\r\n"; }},
      {"no line end at the end",
       [](const String& T) { return T.size() >= 2 && T.substr(T.size() - 2) == "\r\n" ? T.substr(0, T.size() - 2) : T; }},
  };
  std::unique_ptr<TRivErodovOzar> source(New<TRivErodovOzar>(nullptr));
  source->SetColCount(3);
  source->SetRowCount(3);
  const char* texts[] = {"a", "b \"q", "", "1.5", "x,y", "", "", "z", "last"};
  for (int k = 0; k < 9; ++k) source->SetCells(k % 3, k / 3, texts[k]);
  const String path = (Dir / "grid.txt").string();
  for (const bool xml : {false, true}) {
    if (xml) source->SaveToXML(path, "rows", "row", nullptr, true);
    else source->SaveToFile(path);
    const String saved = ReadFileBytes(path);
    for (const auto& [name, edit] : edits) {
      SCOPED_TRACE(String(xml ? "XML, " : "own text format, ") + name);
      const String damaged = Write({name, edit(saved), 0, "", ""});
      std::unique_ptr<TRivErodovOzar> grid(New<TRivErodovOzar>(nullptr));
      try {
        if (xml) grid->LoadFromXML(damaged);
        else grid->LoadFromFile(damaged);
      } catch (const Exception& e) {
        ADD_FAILURE() << e.Message;
        continue;
      }
      for (int k = 0; k < 9; ++k) EXPECT_EQ(grid->Cells(k % 3, k / 3), texts[k]) << k;
    }
  }
}

}  // namespace
