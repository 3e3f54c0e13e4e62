// Batch mode with options chosen on the matrix in the grid: a later file that lacks a chosen
// column, or whose rows or columns no longer match the chosen weights, is refused with the
// batch's file message and ends the batch; files that still hold every choice are analysed.
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "analysis/anova/AnovaOptions.h"
#include "analysis/chi_square/ChiSquareOptions.h"
#include "analysis/macroecology/MacroecologyOptions.h"
#include "analysis/niche_overlap/NicheOverlapOptions.h"
#include "analysis/niche_overlap/NicheOverlapUDefined.h"
#include "analysis/presence_absence/CoOccurrenceOptions.h"
#include "analysis/presence_absence/CoOccurrenceUDefined.h"
#include "analysis/regression/RegressionOptions.h"
#include "analysis/runs_test/RunsTestOptions.h"
#include "analysis/size_overlap/SizeOverlapOptions.h"
#include "analysis/species_diversity/SpeciesDiversityOptions.h"
#include "classlib/SysUtils.h"
#include "support/ProgramFixture.h"

namespace {

// A matrix text: the corner "species", columns "c1".., rows "sp1".., every cell 1 or 2.
std::string ChoicesMatrixText(int Columns, int Rows) {
  std::string text = "species";
  for (int c = 1; c <= Columns; ++c) text += " c" + std::to_string(c);
  text += "\r\n";
  for (int r = 1; r <= Rows; ++r) {
    text += "sp" + std::to_string(r);
    for (int c = 1; c <= Columns; ++c) text += (r + c) % 3 == 0 ? " 2" : " 1";
    text += "\r\n";
  }
  return text;
}

class BatchChoices : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() /
           ("zorvan-batch-choices-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    Application->Hooks.MessageBox = [](const String&, const String&, UINT) { return IDOK; };
  }
  void TearDown() override {
    ProgramTest::TearDown();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

// Sets the general page of an options form shown modally and clicks "&Run".
template <typename Opts>
void RunChosen(Opts* o) {
  o->IterationsEdit->SetText("10");
  o->RandomSeedEdit->SetText("7");
  o->Run1->Click();
}

TEST_F(BatchChoices, AFileWithoutAChosenColumnOrWeightIsRefused) {
  // The grid the options are chosen on: five data columns, six rows.
  const int kColumns = 5, kRows = 6;
  struct File {
    const char* name;
    int columns, rows;
  };
  const File narrow{"narrow.txt", 2, kRows}, wide{"wide.txt", 7, kRows}, shorter{"short.txt", kColumns, 3};
  for (const File& f : {narrow, wide, shorter}) WriteFileAtomically(f.name, ChoicesMatrixText(f.columns, f.rows));

  // Columns 4 and 5 chosen where an analysis reads two, column 5 where it reads one.
  auto pair = [](TColumnPairOpts* o) {
    o->FirstList->SetItemIndex(3);
    o->SecondList->SetItemIndex(4);
    RunChosen(o);
  };
  struct Case {
    const char* analysis;
    TMenuItem* item;
    TCustomForm* options;
    std::function<void()> answer;  // the options as a person sets them, then "&Run"
    bool narrowRuns, wideRuns, shortRuns;
  };
  TZorvan* z = Zorvan;
  const Case cases[] = {
      {"regression", z->Regression1, RegressionOpts, [&] { pair(RegressionOpts); }, false, true, true},
      {"ANOVA", z->Anova1, AnovaOpts, [&] { pair(AnovaOpts); }, false, true, true},
      {"runs test", z->RunsTest1, RunsTestOpts, [&] { pair(RunsTestOpts); }, false, true, true},
      {"macroecology", z->Macroecology1, MacroecologyOpts, [&] { pair(MacroecologyOpts); }, false, true, true},
      {"species diversity", z->SpeciesDiversity1, SpeciesDiversityOpts,
       [] {
         SpeciesDiversityOpts->SpeciesGroup->SetItemIndex(kUnitIndividuals);
         SpeciesDiversityOpts->ColumnList->SetItemIndex(4);
         RunChosen(SpeciesDiversityOpts);
       },
       false, true, true},
      {"size overlap", z->SizeOverlap1, SizeOverlapOpts,
       [] {
         SizeOverlapOpts->ColumnList->SetItemIndex(4);
         RunChosen(SizeOverlapOpts);
       },
       false, true, true},
      {"co-occurrence, site weights", z->CoOccurrence1, CoOccurrenceOpts,
       [] {
         CoOccurrenceOpts->RowGroup->SetItemIndex(0);
         CoOccurrenceOpts->ColumnGroup->SetItemIndex(3);
         RunChosen(CoOccurrenceOpts);
       },
       false, false, true},
      {"co-occurrence, species weights", z->CoOccurrence1, CoOccurrenceOpts,
       [] {
         CoOccurrenceOpts->ColumnGroup->SetItemIndex(0);
         CoOccurrenceOpts->RowGroup->SetItemIndex(3);
         RunChosen(CoOccurrenceOpts);
       },
       true, true, false},
      {"niche overlap, resource weights", z->NicheOverlap1, NicheOverlapOpts,
       [] {
         NicheOverlapOpts->ResourceStatesGroup->SetItemIndex(0);
         NicheOverlapOpts->ResourceStatesGroup->SetItemIndex(TNicheOverlapOpts::kUserDefined);
         RunChosen(NicheOverlapOpts);
       },
       false, false, true},
      // Its expected matrix is computed again from every file.
      {"chi-square", z->ChiSquare1, ChiSquareOpts, [] { RunChosen(ChiSquareOpts); }, true, true, true},
  };

  const Case* current = nullptr;
  Application->Hooks.ModalForm = [&](TCustomForm* form) {
    if (current != nullptr && form == current->options) return current->answer();
    // The weights editors open with one weight per row or column of the grid: kept as they are.
    if (form == CoOccurrenceUserDefined || form == NicheOverlapUserDefined) return form->Close();
    ADD_FAILURE() << "unexpected modal form " << form->Name();
  };
  z->Batch1->Click();
  for (const Case& k : cases) {
    for (const auto& [file, runs] : {std::pair{narrow, k.narrowRuns}, {wide, k.wideRuns}, {shorter, k.shortRuns}}) {
      SCOPED_TRACE(String(k.analysis) + " on " + file.name);
      // The options are chosen on the grid's matrix; the batch then reads the file.
      z->FileName = (dir_ / "grid.txt").string();
      WriteFileAtomically("grid.txt", ChoicesMatrixText(kColumns, kRows));
      z->Memo1->Lines()->SetText("grid.txt\r\n");
      current = nullptr;
      z->OpenBatchFile();
      z->ClearBatchGrid();
      Application->Hooks.Messages.clear();
      z->Memo1->Lines()->SetText(String(file.name) + "\r\n");
      current = &k;
      k.item->Click();

      const String path = (dir_ / file.name).string();
      if (runs) {
        EXPECT_EQ(Application->Hooks.Messages, std::vector<String>{});
        ASSERT_EQ(z->BatchGrid->RowCount(), 2);
        EXPECT_EQ(z->BatchGrid->Cells(0, 1), file.name);
      } else {
        // The file, why (a line of its own), and how far the batch went.
        ASSERT_EQ(Application->Hooks.Messages.size(), 1u);
        const String& message = Application->Hooks.Messages[0];
        const String head = "File error: " + path + "\r\n";
        const String tail = "\r\nThe batch stopped after 0 of 1 file.";
        EXPECT_EQ(message.substr(0, head.size()), head);
        ASSERT_GT(message.size(), head.size() + tail.size());
        EXPECT_EQ(message.substr(message.size() - tail.size()), tail);
        EXPECT_FALSE(Progress->Visible());
        EXPECT_EQ(z->BatchGrid->RowCount(), 1);
        EXPECT_FALSE(std::filesystem::exists(dir_ / (String("Summary") + file.name)));
      }
      EXPECT_EQ(z->BatchFileCount, 1);
      EXPECT_FALSE(z->Flag);
      std::filesystem::remove(dir_ / (String("Summary") + file.name));
    }
  }
}

}  // namespace
