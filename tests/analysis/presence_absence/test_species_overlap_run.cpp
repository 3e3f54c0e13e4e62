// The species-overlap analysis run through the program: the summary text against a reference
// run for every index and randomisation, the group table and its saves, the refusals and the
// options form.
#include <unistd.h>

#include <filesystem>

#include "analysis/presence_absence/GroupRunSupport.h"
#include "app/ExcelExport.h"
#include "app/ProgressSims.h"
#include "support/OneProcessor.h"

using namespace group_test;
using cooc_test::SetData;

namespace {

namespace fs = std::filesystem;
using OverlapRun = GroupRunTest;

// The three index lines in the order of answer.index; the reference run numbers the same indices
// from 4, so index 0 here is kind 4 there.
const char* const kIndexLines[] = {"Index = Relative Overlap", "Index = Union", "Index = Raw Overlap"};
// Indexed by answer.randomization; item 1, "Fixed Species", is the form's default.
const char* const kRandomizationLines[] = {
    "Randomization Algorithm = Equiprobable", "Randomization Algorithm = Fixed Species",
    "Randomization Algorithm = Fixed Sites", "Randomization Algorithm = Fixed Species and Sites"};

// The guild fixture's groups by hand: relative overlap 2/9 and 1/2, union 10/3 and 8/3, raw
// overlap 2/3 and 4/3.
TEST_F(OverlapRun, ObservedGroupIndicesWorkedByHand) {
  // The fixture's two groups give the two observed rows, and the observed index is their mean:
  // (2/9 + 1/2) / 2 = 0.36111, (10/3 + 8/3) / 2 = 3 and (2/3 + 4/3) / 2 = 1.
  SetData(GuildFixture());
  const char* observed[][2] = {{"0.22222", "0.50000"}, {"3.33333", "2.66667"}, {"0.66667", "1.33333"}};
  const char* means[] = {"0.36111", "3.00000", "1.00000"};
  for (int index = 0; index < 3; ++index) {
    SCOPED_TRACE(kIndexLines[index]);
    answer.index = index;
    Zorvan->SpeciesOverlap1->Click();
    ASSERT_FALSE(Zorvan->InterruptFlag);
    // Column 2 of group rows 1 and 2 holds each group's observed index to five decimals.
    EXPECT_EQ(SpeciesOverlap->GuildsRegionsGrid->RowTexts(1)[2], observed[index][0]);
    EXPECT_EQ(SpeciesOverlap->GuildsRegionsGrid->RowTexts(2)[2], observed[index][1]);
    EXPECT_EQ(Summary(SpeciesOverlap)[6], kIndexLines[index]);
    EXPECT_EQ(Summary(SpeciesOverlap)[11], String("Observed index = ") + means[index]);
  }
}

// Every index under every randomisation against the reference run; the whole summary of one.
TEST_F(OverlapRun, SummaryTextForEveryIndexAndRandomization) {
  // Eight species in groups A (3), B (2) and C (3) over six sites; with the header row and the
  // label column the summary reports 8 rows and 7 columns.
  GridRows data = Labelled({{"A", "110010"}, {"A", "001100"}, {"A", "101000"}, {"B", "111001"},
                            {"B", "011010"}, {"C", "010011"}, {"C", "100101"}, {"C", "000000"}});
  data[3][4] = "2";  // present, and moves with its cell
  SetData(data);
  for (int randomization = 0; randomization < 4; ++randomization)
    for (int index = 0; index < 3; ++index) {
      SCOPED_TRACE(String(kRandomizationLines[randomization]) + ", " + kIndexLines[index]);
      answer.index = index;
      answer.randomization = randomization;
      answer.iterations = "25";
      Zorvan->SpeciesOverlap1->Click();
      ASSERT_FALSE(Zorvan->InterruptFlag);
      // The reference replays the same draws, 25 iterations from seed 7, which the expected header
      // also states.
      const Series ref = Reference(data, false, static_cast<PairIndexKind>(4 + index), randomization, false, 7, 25);
      // Ten header lines, ending with a 46-character rule and a blank line.
      Lines expected{"Input file = " + Zorvan->FileName,
                     "Rows = 8; Columns = 7",
                     "Iterations = 25",
                     "Random seed = 7",
                     "Grouping by species (rows).",
                     "Number of groups = 3",
                     kIndexLines[index],
                     kRandomizationLines[randomization],
                     String(46, '_'),
                     ""};
      // The INDEX and VARIANCE blocks compare each observed value with the reference's simulated
      // values.
      for (const Lines& block : {Block("INDEX", ref.observedMean, ref.means, true),
                                 Block("VARIANCE", ref.observedVariance, ref.variances, true)})
        expected.insert(expected.end(), block.begin(), block.end());
      expected.push_back("SPECIES OVERLAP/UNION:");
      expected.push_back("");
      expected.push_back("Groups Number of Observations Observed Index Mean/Simulated indices Var/Simulated indices ");
      const char* names[] = {"A", "B", "C"};
      // Group sizes counted from the labels above: A has three rows, B two, C three.
      const char* sizes[] = {"3", "2", "3"};
      for (int g = 0; g < 3; ++g) {
        double mean = 0, variance = 0;
        // Each group's line shows the mean and variance of its 25 simulated indices.
        CalculateMeanVariance(25, ref.groups[g], mean, variance);
        expected.push_back(String(names[g]) + " " + sizes[g] + " " + StatText(ref.observedGroups[g]) + " " +
                           StatText(mean) + " " + StatText(variance) + " ");
      }
      for (const char* line : {"", "INPUT MATRIX:", ""}) expected.push_back(line);
      // end() - 3 points at the blank before "INPUT MATRIX:", so the rule goes after the group
      // rows and before that blank.
      expected.insert(expected.end() - 3, String(46, '_'));
      // Every input row, the header included, is printed cell by cell, each cell followed by one
      // blank.
      for (const auto& row : data) {
        String line;
        for (const String& cell : row) line += cell + " ";
        expected.push_back(line);
      }
      expected.push_back("");
      ExpectLines(Summary(SpeciesOverlap), expected);
      EXPECT_FALSE(SpeciesOverlap->FavoredStatesSheet->TabVisible());
      EXPECT_EQ(SpeciesOverlap->GroupsSheet->Caption(), "Group Averages");
      // The simulation grid: the last state, each cell with its own text.
      for (int r = 1; r <= 8; ++r) {
        // Column 1 holds the label each species row carries in the last state; columns 2 to 7 are
        // compared only as present or absent, so the "2" cell counts as present.
        EXPECT_EQ(SpeciesOverlap->SimulationGrid->Cells(1, r), ref.last.labels[r - 1]);
        for (int c = 2; c <= 7; ++c)
          EXPECT_EQ(LeadingInt(SpeciesOverlap->SimulationGrid->Cells(c, r)) > 0, ref.last.cells[r - 1][c - 2] == 1);
      }
    }
}

// The shuffles are replayed on worker threads where there are processors to spare: on one
// processor and on all, each randomisation prints the same summary and leaves the same last grid.
TEST_F(OverlapRun, SameSummaryOnOneProcessorAndOnAll) {
  // Ten species over ten sites, with one present cell set to "3" rather than "1".
  GridRows data = Labelled({{"A", "1100101001"}, {"A", "0011010110"}, {"A", "1010000111"}, {"B", "1110010000"},
                            {"B", "0110101101"}, {"C", "0100110011"}, {"C", "1001001100"}, {"C", "0000000000"},
                            {"B", "1111011010"}, {"A", "0001100001"}});
  data[4][3] = "3";  // present, and moves with its cell
  SetData(data);
  // A fixed count and seed make the single-processor run and the default run draw the same
  // shuffles.
  answer.iterations = "700";
  answer.seed = "613";
  // Reads every row of the simulation grid, its header row included.
  auto lastGrid = [] {
    std::vector<Lines> rows;
    for (int r = 0; r < SpeciesOverlap->SimulationGrid->RowCount(); ++r)
      rows.push_back(SpeciesOverlap->SimulationGrid->RowTexts(r));
    return rows;
  };
  for (int randomization = 0; randomization < 4; ++randomization) {
    SCOPED_TRACE(kRandomizationLines[randomization]);
    answer.randomization = randomization;
    // Cycles 0, 1, 2, 0, so each index is used under at least one randomisation.
    answer.index = randomization % 3;
    // The first run is held to one processor; the second, without the wrapper, may use them all.
    ASSERT_TRUE(OnOneProcessor([] { Zorvan->SpeciesOverlap1->Click(); }));
    const Lines single = Summary(SpeciesOverlap);
    const std::vector<Lines> singleGrid = lastGrid();
    Zorvan->SpeciesOverlap1->Click();
    EXPECT_EQ(Summary(SpeciesOverlap), single);
    EXPECT_EQ(lastGrid(), singleGrid);
  }
  // Four randomisations with two runs each give eight results windows.
  EXPECT_EQ(resultsShown, 8);
}

// "Fixed Species and Sites" never moves a cell; the others keep their totals.
TEST_F(OverlapRun, FixedSpeciesAndSitesMovesOnlyLabels) {
  // Randomisation 3 is "Fixed Species and Sites"; each cell must keep its exact text.
  const GridRows data = Labelled({{"A", "1100"}, {"A", "0011"}, {"B", "1010"}, {"B", "0111"}});
  SetData(data);
  answer.randomization = 3;
  Zorvan->SpeciesOverlap1->Click();
  ASSERT_EQ(resultsShown, 1);
  for (int r = 1; r <= 4; ++r)
    for (int c = 2; c <= 5; ++c) EXPECT_EQ(SpeciesOverlap->SimulationGrid->Cells(c, r), data[r][c]);
}

// A group whose species are all empty does not stop the run: its index is 0.
TEST_F(OverlapRun, AnEmptyGroupHasIndexZero) {
  // Group E has no present cell; it is row 2 of the group table.
  SetData(Labelled({{"A", "1100"}, {"A", "0110"}, {"E", "0000"}, {"E", "0x00"}}));
  answer.randomization = 3;
  Zorvan->SpeciesOverlap1->Click();
  ASSERT_EQ(resultsShown, 1);
  EXPECT_TRUE(Application->Hooks.Messages.empty());
  EXPECT_EQ(SpeciesOverlap->GuildsRegionsGrid->RowTexts(2)[2], "0.00000");
}

// Each refusal leaves no results window, only the batch grid's header row and no progress window.
TEST_F(OverlapRun, EveryRefusalShowsItsMessageAndSetsTheInterruptFlag) {
  struct Case {
    const char* name;
    GridRows data;
    String iterations;
    String message;
  };
  // Each case pairs its input with the one message the run must show.
  const Case cases[] = {
      {"3 cells", {{"species", "g", "s1"}}, "30", "4 < Cell limit < 241101, e.g. 301x801."},
      {"one species", Labelled({{"A", "1100"}}), "30", "At least 2 rows of data required for grouping."},
      {"no iterations", GuildFixture(), "0", "Iterations must be > 0."},
      {"an empty iteration field", GuildFixture(), "", "Iterations must be > 0."},
      // The five-digit field cannot hold more than 99999; the check guards a field without it.
      {"100,001 iterations", GuildFixture(), "100001", "Iterations must be < 100,000."},
      {"a group of one species", Labelled({{"A", "10"}, {"A", "01"}, {"B", "11"}}), "30",
       "Each group must contain at least 2 samples."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetData(k.data);
    answer.iterations = k.iterations;
    // Runs while the options form is open; a count longer than five characters needs the edit mask
    // cleared before the field can take it.
    onOptions = [&k] {
      if (k.iterations.size() > 5) SpeciesOverlapOpts->IterationsEdit->SetEditMask("");
    };
    Application->Hooks.Messages.clear();
    Zorvan->SpeciesOverlap1->Click();
    EXPECT_EQ(Application->Hooks.Messages, Lines{k.message});
    EXPECT_TRUE(Zorvan->InterruptFlag);
    EXPECT_EQ(resultsShown, 0);
    EXPECT_EQ(Zorvan->BatchGrid->RowCount(), 1);
    EXPECT_FALSE(Progress->Visible());
  }
}

// 100000 raises no message, so the count passes the iteration checks; the abort comes only from
// the interrupt button.
TEST_F(OverlapRun, TheLargestIterationCountIsAcceptedAndAnAbortLeavesNoResults) {
  SetData(GuildFixture());
  answer.iterations = "100000";
  int calls = 0;
  // The third pass through the message loop clicks the progress window's interrupt button mid-run.
  Application->Hooks.ProcessMessages = [&] {
    if (++calls == 3) Progress->InterruptButton->Click();
  };
  Zorvan->SpeciesOverlap1->Click();
  // Cleared so that later message-loop calls do not count up or click again.
  Application->Hooks.ProcessMessages = nullptr;
  EXPECT_TRUE(Application->Hooks.Messages.empty());
  EXPECT_TRUE(Zorvan->InterruptFlag);
  EXPECT_EQ(resultsShown, 0);
  EXPECT_EQ(Zorvan->BatchGrid->RowCount(), 1);
  EXPECT_FALSE(Progress->Visible());
  // An aborted run writes nothing to the summary memo.
  EXPECT_EQ(SpeciesOverlap->Memo1->Lines()->Count(), 0);
}

// Changes every field, then checks that Reset Defaults restores index 0, randomisation 1, seed
// "0", an unchecked save box and "1000 ", which fills the five-character field with a trailing
// blank.
TEST_F(OverlapRun, OptionsFormRulesAndDefaults) {
  TSpeciesOverlapOpts* o = SpeciesOverlapOpts;
  EXPECT_EQ(o->Caption(), "Zorvan Professional: Species Overlap Options");
  EXPECT_EQ(o->IndexGroup->Caption(), "Species Overlap &Index");
  EXPECT_EQ(o->RandomizationGroup->Caption(), "&Randomization Constraints");
  EXPECT_EQ(o->RandomizationGroup->ItemIndex(), 1);
  EXPECT_EQ(o->IterationsEdit->Hint, "Iterations must be >0 and < 100,000");
  o->IndexList->SetItemIndex(2);
  o->RandomizationGroup->SetItemIndex(3);
  o->RandomSeedEdit->SetText("5");
  o->SaveMatrixCheckBox->SetChecked(true);
  o->IterationsEdit->SetText("12");
  o->ResetDefaults1->Click();
  EXPECT_EQ(o->IndexList->ItemIndex(), 0);
  EXPECT_EQ(o->RandomizationGroup->ItemIndex(), 1);
  EXPECT_EQ(o->RandomSeedEdit->Text(), "0");
  EXPECT_FALSE(o->SaveMatrixCheckBox->Checked());
  EXPECT_EQ(o->IterationsEdit->Text(), "1000 ");
  // The index chosen last is shown again next time, also after Cancel.
  onOptions = [o] { o->IndexList->SetItemIndex(2); };
  // answer.cancel stays set, so both clicks below end in Cancel and no results window appears.
  answer.cancel = true;
  Zorvan->SpeciesOverlap1->Click();
  onOptions = [o] { EXPECT_EQ(o->IndexList->ItemIndex(), 2); };
  Zorvan->SpeciesOverlap1->Click();
  EXPECT_EQ(optionsShown, 2);
  EXPECT_EQ(resultsShown, 0);
}

// Each test gets its own directory, named by process id and test name and made current, so the
// relative names the saves and checks use land there.
class OverlapFiles : public OverlapRun {
 protected:
  void SetUp() override {
    OverlapRun::SetUp();
    dir_ = fs::temp_directory_path() / ("zorvan-overlap-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removes anything left from an earlier run of the same process id and test name.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    // The base teardown runs first and the directory is removed after it.
    OverlapRun::TearDown();
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(OverlapFiles, GroupAveragesAreSavedAsTextAndWorkbook) {
  SetData(GuildFixture());
  std::vector<std::pair<String, String>> asked;
  // Records each dialog's title and proposed name, then answers out1.txt, out2.txt and out3.xls in
  // turn.
  Application->Hooks.FileDialog = [&](TCommonDialog* d) {
    auto* dialog = static_cast<TOpenDialog*>(d);
    asked.emplace_back(dialog->Title, dialog->FileName);
    dialog->FileName = (dir_ / ("out" + std::to_string(asked.size()) + (asked.size() == 3 ? ".xls" : ".txt"))).string();
    return true;
  };
  Lines exported;
  int fixed = -1;
  // The three save items in order: blank-separated text, comma-separated text, then the workbook
  // grid.
  onResults = [&] {
    SpeciesOverlap->Comma1->Click();
    SpeciesOverlap->CommaDelimitedtxt1->Click();
    SpeciesOverlap->Excelxls1->Click();
    TRivErodovOzar* g = ExportExcel->ExcelExportGrid;
    // Packs the fixed columns and rows into one number, so 11 means one of each.
    fixed = g->FixedCols() * 10 + g->FixedRows();
    for (int r = 0; r < g->RowCount(); ++r) {
      const Lines row = g->RowTexts(r);
      exported.insert(exported.end(), row.begin(), row.end());
    }
  };
  Zorvan->SpeciesOverlap1->Click();
  ASSERT_EQ(resultsShown, 1);
  // Only the two text dialogs' titles and proposed names are checked below.
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0], (std::pair<String, String>{"Select a file name.", "groups.txt"}));
  EXPECT_EQ(asked[1], (std::pair<String, String>{"Select a file name.", "groups.txt"}));
  TStringGrid* g = SpeciesOverlap->GuildsRegionsGrid;
  const Lines a = g->RowTexts(1), b = g->RowTexts(2);
  const String join = "\r\n";
  // Titles holding blanks are quoted: each stays one field of its line.
  EXPECT_EQ(ReadFileBytes("out1.txt"),
            "Groups \"Number of Observations\" \"Observed Index\" \"Mean/Simulated indices\" "
            "\"Var/Simulated indices\"\r\n" + a[0] +
                " " + a[1] + " " + a[2] + " " + a[3] + " " + a[4] + join + b[0] + " " + b[1] + " " + b[2] + " " +
                b[3] + " " + b[4] + join);
  EXPECT_EQ(ReadFileBytes("out2.txt"),
            "Groups,\"Number of Observations\",\"Observed Index\",\"Mean/Simulated indices\","
            "\"Var/Simulated indices\"\r\n" + a[0] +
                "," + a[1] + "," + a[2] + "," + a[3] + "," + a[4] + join + b[0] + "," + b[1] + "," + b[2] + "," +
                b[3] + "," + b[4] + join);
  EXPECT_EQ(fixed, 11);
  // Three rows of five cells, the header and the two groups: cell 5 starts group A's row and cell
  // 7 is its observed index, 2/9.
  ASSERT_EQ(exported.size(), 15u);
  EXPECT_EQ(exported[0], "Groups");
  EXPECT_EQ(exported[5], "A");
  EXPECT_EQ(exported[7], "0.22222");
}

// "Fixed Species": every "Sim" file keeps each site's species count and the labels.
TEST_F(OverlapFiles, SimulatedGridsKeepTheChosenTotals) {
  const GridRows data = GuildFixture();
  SetData(data);
  // With saving on, each of the 6 iterations writes one file, Sim1.txt to Sim6.txt, and no
  // seventh.
  answer.saveMatrices = true;
  answer.iterations = "6";
  Zorvan->SpeciesOverlap1->Click();
  ASSERT_EQ(resultsShown, 1);
  EXPECT_FALSE(FileExists("Sim7.txt"));
  for (int i = 1; i <= 6; ++i) {
    const Lines lines = cooc_test::Split(ReadFileBytes("Sim" + IntToStr(i) + ".txt"), '\n');
    // A header line, six species lines and the empty piece after the last line break.
    ASSERT_EQ(lines.size(), 8u);
    std::vector<int> siteTotals(4, 0);
    for (int r = 1; r <= 6; ++r) {
      String line = lines[r];
      // Splitting on line feeds leaves each line's carriage return, dropped here before the cells
      // are split.
      line.pop_back();  // CR
      const Lines cells = cooc_test::Split(line, ' ');
      ASSERT_EQ(cells.size(), 6u);
      EXPECT_EQ(cells[1], data[r][1]);
      for (int c = 0; c < 4; ++c) siteTotals[c] += StrToInt(cells[2 + c]);
    }
    // The default randomisation, item 1, keeps each site's species count: 3, 4, 4 and 1 in every
    // file.
    EXPECT_EQ(siteTotals, (std::vector<int>{3, 4, 4, 1}));
  }
}

}  // namespace
