// What a co-occurrence run writes: the simulated matrices, the files of the results window's
// save commands, and the summaries and batch summary of a batch over a folder.
#include <unistd.h>

#include <filesystem>

#include "analysis/presence_absence/CoocRunSupport.h"
#include "app/ExcelExport.h"
#include "classlib/WinApi.h"

using namespace cooc_test;

namespace {

using Lines = std::vector<String>;
namespace fs = std::filesystem;

// Each test runs in its own empty temporary folder, which is made the current directory. Relative
// names the run writes, such as "Sim1.txt", "Summarya.txt" and "BatchSummary.txt", therefore land
// there, and TearDown removes them all.
class CoOccurrenceFiles : public CoocRunTest {
 protected:
  void SetUp() override {
    CoocRunTest::SetUp();
    // The process id and the test name keep parallel processes and different tests out of each
    // other's folders. remove_all first clears anything left under the same name.
    const fs::path dir = fs::temp_directory_path() /
                         ("zorvan-cooc-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
    // dir_ is read back from the working directory rather than copied from dir. Expected strings
    // built from it, such as "Input file = ...", then use the form of the path the program sees.
    dir_ = fs::current_path();
  }
  void TearDown() override {
    CoocRunTest::TearDown();
    fs::remove_all(dir_);
  }
  // Checks that the file ends in a line break and that every line ends in CR LF, and returns the
  // lines without either. For example, "a\r\nb\r\n" splits into "a\r", "b\r" and "", which gives
  // {"a", "b"}.
  static Lines FileLines(const String& name) {
    Lines lines = cooc_test::Split(ReadFileBytes(name), '\n');
    EXPECT_EQ(lines.back(), "") << name << " ends with a line break";
    lines.pop_back();
    for (String& l : lines) {
      // An empty piece also fails, because a line ended by CR LF would still hold its "\r" here. A
      // lone "" can only come from a bare LF.
      EXPECT_FALSE(l.empty() || l.back() != '\r') << name << ": CR LF after every line";
      // The CR is stripped even after a failed check, so the later comparisons report the content
      // and not the line end.
      if (!l.empty() && l.back() == '\r') l.pop_back();
    }
    return lines;
  }
  fs::path dir_;
};

// A "Sim" file read back: species rows of 0/1 under the title line.
Matrix ReadSimFile(const String& name, int species, int sites) {
  // lines[0] is the title line and is skipped. In each species line, cells[0] is the name and
  // cells 1..sites are the 0/1 values.
  const Lines lines = cooc_test::Split(ReadFileBytes(name), '\n');
  // The matrix is indexed [site][species], and index 0 on each axis is left for the margins.
  Matrix m(sites + 1, species + 1);
  for (int r = 1; r <= species; ++r) {
    String line = lines[r];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const Lines cells = cooc_test::Split(line, ' ');
    EXPECT_EQ(static_cast<int>(cells.size()), sites + 1) << name;
    // c is also bounded by the cell count, so a short line that already failed the size check is
    // not read past its end.
    for (int c = 1; c <= sites && c < static_cast<int>(cells.size()); ++c) m[c][r] = StrToInt(cells[c]);
  }
  // Fills the index-0 margins that the test compares against the observed matrix.
  CalculateMargins_Size(m, sites, species);
  return m;
}

// The simulated matrices written for every iteration keep the constrained totals, and their
// C-scores, recomputed, are the values the summary's statistics and histogram were made from.
TEST_F(CoOccurrenceFiles, SavedSimulatedMatricesObeyTheConstraintsAndGiveTheReportedValues) {
  SetData(FixtureGrid());
  const Matrix O = Observed();
  struct Case {
    int rows, columns, fixedFixed;
  };
  // The rows and columns flags choose which totals are checked below. {2, 2} checks neither, so
  // only the grand total S[0][0] is compared, and every case must keep it.
  for (const Case k : {Case{1, 0, 0}, Case{0, 1, 0}, Case{1, 1, 2}, Case{2, 2, 0}}) {
    SCOPED_TRACE(std::to_string(k.rows) + " x " + std::to_string(k.columns));
    // The answer is rebuilt for each case, so no setting from the previous case carries into this
    // run.
    answer = Answer{};
    answer.rows = k.rows;
    answer.columns = k.columns;
    answer.fixedFixed = k.fixedFixed;
    answer.iterations = "25";
    answer.saveMatrices = true;
    Zorvan->CoOccurrence1->Click();
    ASSERT_FALSE(Zorvan->InterruptFlag);
    // 25 iterations write exactly Sim1.txt to Sim25.txt.
    EXPECT_FALSE(FileExists("Sim26.txt"));
    // The title line lists the six site names of FixtureGrid. ReadSimFile below therefore reads 5
    // species over 6 sites.
    EXPECT_EQ(FileLines("Sim1.txt")[0], "species s1 s2 s3 s4 s5 s6");
    std::vector<double> values;
    for (int i = 1; i <= 25; ++i) {
      const String name = "Sim" + IntToStr(i) + ".txt";
      ASSERT_TRUE(FileExists(name)) << name;
      const Matrix S = ReadSimFile(name, 5, 6);
      for (int r = 1; r <= 5 && k.rows == 1; ++r) EXPECT_EQ(S[0][r], O[0][r]) << name << " row " << r;
      for (int c = 1; c <= 6 && k.columns == 1; ++c) EXPECT_EQ(S[c][0], O[c][0]) << name << " column " << c;
      EXPECT_EQ(S[0][0], O[0][0]) << name;
      // Values are gathered in file order, so they form the same series the summary's statistics
      // and histogram were computed from.
      values.push_back(ReferenceIndex(S, PairIndexKind::CScore, false, 10));
    }
    const double observed = ReferenceIndex(O, PairIndexKind::CScore, false, 10);
    EXPECT_EQ(Slice(Summary(), kSetStart, kSetLines), SetLines(observed, values, false));
    // The files are deleted after each case, so the next case cannot pass on a leftover file.
    for (int i = 1; i <= 25; ++i) DeleteFile("Sim" + IntToStr(i) + ".txt");
  }
}

// A "Sim" file that cannot be written ends the run: the error box shows why, and there are no
// results and no batch row.
TEST_F(CoOccurrenceFiles, AFailedSimulationFileEndsTheRun) {
  SetData(FixtureGrid());
  // A folder named Sim3.txt makes creating that file fail, so iterations 1 and 2 write their files
  // and iteration 3 ends the run.
  fs::create_directory("Sim3.txt");
  answer.saveMatrices = true;
  // Chosen from the menu as a person does, so that an error reaches the error box.
  SendMessage(Zorvan->Handle(), WM_COMMAND, Zorvan->CoOccurrence1->Command(), 0);
  EXPECT_EQ(Application->Hooks.Errors, Lines{"Cannot create file \"Sim3.txt\"."});
  EXPECT_TRUE(FileExists("Sim2.txt"));
  EXPECT_FALSE(FileExists("Sim4.txt"));
  EXPECT_TRUE(Zorvan->InterruptFlag);
  EXPECT_EQ(resultsShown, 0);
  // Only the header row is present, so the failed run added no batch row.
  EXPECT_EQ(Zorvan->BatchGrid->RowCount(), 1);
  EXPECT_FALSE(Progress->Visible());
}

TEST_F(CoOccurrenceFiles, SaveCommandsWriteTheSummaryAndBothPairwiseTables) {
  SetData(Titled({"1111", "1100", "1000"}));
  answer.index = 0;
  std::vector<std::pair<String, String>> asked;  // title, proposed name
  // Records the title and proposed name of each save dialog. It answers with out1.txt, out2.txt
  // and so on in call order, which ties each output file to one save command.
  Application->Hooks.FileDialog = [&](TCommonDialog* d) {
    auto* dialog = static_cast<TOpenDialog*>(d);
    asked.emplace_back(dialog->Title, dialog->FileName);
    dialog->FileName = (dir_ / ("out" + std::to_string(asked.size()) + ".txt")).string();
    return true;
  };
  // Runs while the results window is shown. The note is added before the summary is saved, so the
  // saved summary must end with it.
  onResults = [] {
    CoOccurrence->Memo1->Lines()->Add("my note");
    CoOccurrence->Summary1->Click();
    CoOccurrence->PairwiseSpace1->Click();
    CoOccurrence->PairwiseComma1->Click();
    CoOccurrence->ColumnSpace1->Click();
    CoOccurrence->ColumnComma1->Click();
  };
  Zorvan->RangeOverlap1->Click();  // "Relative Overlap": 2/4, 1/4, 1/2
  ASSERT_EQ(resultsShown, 1);
  EXPECT_EQ(asked, (std::vector<std::pair<String, String>>{{"Select a file name.", "summary.txt"},
                                                           {"Select a file name.", "pairwise.txt"},
                                                           {"Select a file name.", "pairwise.txt"},
                                                           {"Select a file name.", "pairwise.txt"},
                                                           {"Select a file name.", "pairwise.txt"}}));
  const Lines summary = FileLines("out1.txt");
  EXPECT_EQ(summary, Summary());
  EXPECT_EQ(summary.back(), "my note");
  // In the triangle, an empty cell is written as "" in the space form and as an empty field in the
  // comma form. The row of sp3 is left out because it has no pair to its right.
  EXPECT_EQ(FileLines("out2.txt"),
            (Lines{"species sp1 sp2 sp3", "sp1 \"\" 0.50000 0.25000", "sp2 \"\" \"\" 0.50000"}));
  EXPECT_EQ(FileLines("out3.txt"), (Lines{"species,sp1,sp2,sp3", "sp1,,0.50000,0.25000", "sp2,,,0.50000"}));
  // The pair lists have no title line, and the pairs are in order (1,2), (1,3), (2,3).
  EXPECT_EQ(FileLines("out4.txt"), (Lines{"sp1 sp2 0.50000", "sp1 sp3 0.25000", "sp2 sp3 0.50000"}));
  EXPECT_EQ(FileLines("out5.txt"), (Lines{"sp1,sp2,0.50000", "sp1,sp3,0.25000", "sp2,sp3,0.50000"}));
}

TEST_F(CoOccurrenceFiles, ExcelSavesCopyTheTableIntoTheExportGrid) {
  SetData(Titled({"1111", "1100", "1000"}));
  int dialogs = 0;
  Application->Hooks.FileDialog = [&](TCommonDialog* d) {
    auto* dialog = static_cast<TOpenDialog*>(d);
    EXPECT_EQ(dialog->Title, "Specify a file name.");
    // Each export gets its own workbook name: book1.xls, then book2.xls.
    dialog->FileName = (dir_ / ("book" + std::to_string(++dialogs) + ".xls")).string();
    return true;
  };
  Lines triangle, list;
  int fixedAfterTriangle = -1, fixedAfterList = -1;
  onResults = [&] {
    TRivErodovOzar* g = ExportExcel->ExcelExportGrid;
    CoOccurrence->PairwiseExcel1->Click();
    // Fixed columns and rows are packed as cols * 10 + rows. 11 means one of each after the
    // triangle, and 0 means none after the list.
    fixedAfterTriangle = g->FixedCols() * 10 + g->FixedRows();
    // The grid's rows are flattened into one list of cell texts, so the whole table is compared at
    // once.
    for (int r = 0; r < g->RowCount(); ++r) {
      const Lines row = g->RowTexts(r);
      triangle.insert(triangle.end(), row.begin(), row.end());
    }
    CoOccurrence->ColumnExcel1->Click();
    fixedAfterList = g->FixedCols() * 10 + g->FixedRows();
    for (int r = 0; r < g->RowCount(); ++r) {
      const Lines row = g->RowTexts(r);
      list.insert(list.end(), row.begin(), row.end());
    }
  };
  Zorvan->CoOccurrence1->Click();  // C-score: units 0 for every pair of a nested matrix
  ASSERT_EQ(resultsShown, 1);
  EXPECT_EQ(fixedAfterTriangle, 11);
  EXPECT_EQ(fixedAfterList, 0);
  // Cells below the diagonal and on it stay empty in the grid, and the row of sp3 is absent, as in
  // the text saves.
  EXPECT_EQ(triangle, (Lines{"species", "sp1", "sp2", "sp3", "sp1", "", "0.00000", "0.00000", "sp2", "", "", "0.00000"}));
  EXPECT_EQ(list, (Lines{"sp1", "sp2", "0.00000", "sp1", "sp3", "0.00000", "sp2", "sp3", "0.00000"}));
  EXPECT_EQ(dialogs, 2);  // each export asked for its workbook
}

// Batch files in the reader's format: lines of blank-separated cells, each ending in CR LF.
void WriteBatchFile(const String& name, const GridRows& rows) {
  String text;
  for (const auto& row : rows) {
    // A blank goes between cells only, never before the first cell.
    for (size_t c = 0; c < row.size(); ++c) text += (c ? " " : "") + row[c];
    text += "\r\n";
  }
  WriteFileAtomically(name, text);
}

// Adds three data files in the working folder, chooses batch mode, and lists the files in the memo
// one per line, so each test runs a 30-iteration batch over a.txt, b.txt and c.txt.
class CoOccurrenceBatch : public CoOccurrenceFiles {
 protected:
  void SetUp() override {
    CoOccurrenceFiles::SetUp();
    WriteBatchFile("a.txt", FixtureGrid());
    WriteBatchFile("b.txt", Titled({"1100", "0110", "1011"}));
    WriteBatchFile("c.txt", Titled({"10101", "01010", "11000"}));
    Zorvan->Batch1->Click();
    Zorvan->Memo1->Lines()->SetText("a.txt\r\nb.txt\r\nc.txt\r\n");
    answer.iterations = "30";
  }
};

TEST_F(CoOccurrenceBatch, RunsEveryFileAndKeepsASummaryOfEach) {
  Zorvan->CoOccurrence1->Click();
  // A batch shows no results window.
  EXPECT_EQ(resultsShown, 0);
  EXPECT_FALSE(Zorvan->InterruptFlag);
  EXPECT_TRUE(Application->Hooks.Messages.empty());
  // One header row plus one row per file.
  ASSERT_EQ(Zorvan->BatchGrid->RowCount(), 4);
  const Lines batch = FileLines("BatchSummary.txt");
  ASSERT_EQ(batch.size(), 4u);
  EXPECT_EQ(batch[0], "FileName Standard-Effect LowerTailP UpperTailP");
  int row = 1;
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
    SCOPED_TRACE(name);
    // Batch rows follow the memo's order, starting at row 1.
    const Lines grid = BatchRow(row++);
    EXPECT_EQ(grid[0], name);
    const Lines summary = FileLines(String("Summary") + name);
    ASSERT_GT(summary.size(), kSetStart + 9);
    EXPECT_EQ(summary[0], "Input file = " + (dir_ / name).string());
    // The batch grid copies three summary lines: the standardized effect from kSetStart + 9, the
    // lower tail from + 3 and the upper tail from + 4.
    EXPECT_EQ(summary[kSetStart + 9], kSesLabel + grid[1]);
    EXPECT_EQ(summary[kSetStart + 3], kLowerTailLabel + grid[2]);
    EXPECT_EQ(summary[kSetStart + 4], kUpperTailLabel + grid[3]);
  }
  // b.txt holds 3 species over 4 sites.
  EXPECT_EQ(FileLines("Summaryb.txt")[1], "Rows = 3; Columns = 4");
  // After a completed batch the progress form stays visible. After a stopped batch it is hidden.
  EXPECT_TRUE(Progress->Visible());
}

TEST_F(CoOccurrenceBatch, AFailedSummaryStopsTheBatch) {
  fs::create_directory("Summaryb.txt");  // the summary of b.txt cannot be written
  Zorvan->CoOccurrence1->Click();
  // Only a.txt completed, hence "1 of 3". The second message names the input file whose summary
  // could not be written.
  EXPECT_EQ(Application->Hooks.Messages,
            (Lines{"Error saving batch summary...Aborting.",
                   "File error: " + (dir_ / "b.txt").string() +
                       "\r\nBatch processing error.\r\nThe batch stopped after 1 of 3 files."}));
  EXPECT_TRUE(Zorvan->InterruptFlag);
  // The header, a.txt's row and b.txt's row. The grid already holds b.txt's row although its
  // summary failed.
  EXPECT_EQ(Zorvan->BatchGrid->RowCount(), 3);
  EXPECT_FALSE(FileExists("Summaryc.txt"));
  EXPECT_FALSE(Progress->Visible());
  EXPECT_EQ(resultsShown, 0);
}

}  // namespace
