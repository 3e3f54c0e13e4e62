// The main window at start, its menu, the close query, help and the about box.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "support/ProgramFixture.h"
#include "analysis/anova/AnovaMain.h"
#include "analysis/anova/AnovaOptions.h"
#include "analysis/chi_square/ChiSquareMain.h"
#include "analysis/chi_square/ChiSquareOptions.h"
#include "analysis/macroecology/MacroEcologyUDefined1.h"
#include "analysis/macroecology/MacroEcologyUDefined2.h"
#include "analysis/macroecology/MacroecologyMain.h"
#include "analysis/macroecology/MacroecologyOptions.h"
#include "analysis/niche_overlap/NicheOverlapMain.h"
#include "analysis/niche_overlap/NicheOverlapOptions.h"
#include "analysis/niche_overlap/NicheOverlapUDefined.h"
#include "analysis/presence_absence/CoOccurrenceMain.h"
#include "analysis/presence_absence/CoOccurrenceOptions.h"
#include "analysis/presence_absence/CoOccurrenceUDefined.h"
#include "analysis/presence_absence/GuildStructureMain.h"
#include "analysis/presence_absence/GuildStructureOptions.h"
#include "analysis/presence_absence/SpeciesOverlapMain.h"
#include "analysis/presence_absence/SpeciesOverlapOptions.h"
#include "analysis/regression/RegressionMain.h"
#include "analysis/regression/RegressionOptions.h"
#include "analysis/runs_test/RunsTestMain.h"
#include "analysis/runs_test/RunsTestOptions.h"
#include "analysis/size_overlap/SizeOverlapMain.h"
#include "analysis/size_overlap/SizeOverlapOptions.h"
#include "analysis/size_overlap/SizeOverlapUDefined.h"
#include "analysis/size_overlap/SizeOverlapUDefined3.h"
#include "analysis/size_overlap/SizeOverlapUDefined4.h"
#include "analysis/species_diversity/AbundancelevelsOptions.h"
#include "analysis/species_diversity/SpeciesDiversityMain.h"
#include "analysis/species_diversity/SpeciesDiversityOptions.h"
#include "app/ChangeDirectoryDialog.h"
#include "app/ExcelExport.h"
#include "app/ZorvanAdvancedEditor.h"
#include "app/ZorvanRestructureMatrix.h"
#include "app/progressexcel.h"
#include "app/ProgressSims.h"
#include "classlib/Picture.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"

namespace {

using MainWindow = ProgramTest;

// Five data rows and columns plus one title row and one title column give the 6 by 6 grid.
TEST_F(MainWindow, StartsWithARandomFiveByFiveMatrixAndFixedTitles) {
  TRivErodovOzar* g = Zorvan->MainGrid;
  ASSERT_EQ(g->RowCount(), 6);
  ASSERT_EQ(g->ColCount(), 6);
  EXPECT_EQ(g->Cells(0, 0), "species");
  // The data cells are drawn row by row from the seed the program started with.
  RandSeed = 1;
  // Resetting the seed replays the program's draws, so the expected cells must be read in the same
  // order it filled them: row by row, columns inside each row, one Random(2) (0 or 1) per cell.
  for (int r = 1; r <= 5; ++r) {
    EXPECT_EQ(g->Cells(0, r), "species" + IntToStr(r));
    EXPECT_EQ(g->Cells(r, 0), "site" + IntToStr(r));
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(g->Cells(c, r), IntToStr(Random(2))) << c << "," << r;
  }
  EXPECT_EQ(g->FixedRows(), 1);
  EXPECT_EQ(g->FixedCols(), 1);
  EXPECT_TRUE(Zorvan->LockRowTitles->Checked());
  EXPECT_TRUE(Zorvan->LockColumnTitles->Checked());
  // The default file name is Untitled.txt joined to the folder the program started in, and the
  // caption repeats it after the program name.
  String untitled = (std::filesystem::current_path() / "Untitled.txt").string();
  EXPECT_EQ(Zorvan->FileName, untitled);
  EXPECT_EQ(Zorvan->Caption(), "Zorvan Professional " + untitled);
  EXPECT_EQ(Zorvan->Iterations, 1000);
  EXPECT_FALSE(Zorvan->BatchSwitch);
  EXPECT_EQ(Zorvan->HomeDir, std::filesystem::current_path().string());
  EXPECT_EQ(Zorvan->BatchGrid->Cells(3, 0), "UpperTailP");
  EXPECT_EQ(Application->MainForm(), Zorvan);
}

// Every form is made at start, the main window first, then the others in the program's order.
TEST_F(MainWindow, FormsAreCreatedInTheProgramsOrder) {
  // The list is the expected creation sequence; the check below compares both which forms exist
  // and their order.
  const std::vector<TCustomForm*> order = {
      Zorvan,           NicheOverlapUserDefined, ZorvanEditor,     Progress,        SizeOverlap,
      SizeOverlapOpts,  ZorvanAbout,             SizeOverLapUD1,   SizeOverLapUD2,  SizeOverLapUD3,
      SizeOverLapUD4,   SizeOverLapUD5,          SizeOverLapUD6,   MacroecologyOpts, NicheOverlap,
      NicheOverlapOpts, MacroEcology,            CoOccurrenceUserDefined, MacroEcologyUD1, MacroEcologyUD2,
      RegressionOpts,   RegressionShell,         AnovaShell,       ChiSquareShell,  AnovaOpts,
      RunsTestShell,    ChangeDirectory,         SpeciesOverlapOpts, ChiSquareOpts, ZorvanRedoMatrix,
      SpeciesDiversityOpts, SpeciesDiversity,    RunsTestOpts,     AbundanceLevelsOpts, Excelstatus,
      CoOccurrence,     CoOccurrenceOpts,        ExportExcel,      GuildStructure,  GuildStructureOpts,
      SpeciesOverlap};
  // Forms the controls make for themselves (pop-ups) are not the program's.
  std::vector<TCustomForm*> made;
  // Filtering keeps the order of Application->Forms() and drops forms not in the list, so a
  // missing or misplaced form makes the two vectors differ.
  for (TCustomForm* form : Application->Forms())
    if (std::find(order.begin(), order.end(), form) != order.end()) made.push_back(form);
  EXPECT_EQ(made, order);
  EXPECT_EQ(Application->MainForm(), Zorvan);
}

// Checks the File menu captions in order, with "-" entries as separators, then shortcuts and
// submenu contents.
TEST_F(MainWindow, MenuHasTheCaptionsShortcutsAndSeparatorsOfTheProgram) {
  TMenuItem* file = Zorvan->File1;
  std::vector<String> captions;
  for (int i = 0; i < file->Count(); ++i) captions.push_back(file->Items(i)->Caption());
  EXPECT_EQ(captions, (std::vector<String>{"&New", "&Open", "&Save", "&Close", "-",
                                           "Excel open on sa&ve (.xls) ... on/off", "Abou&t file", "-",
                                           "&Batch ... on/off", "Change &Directory", "-", "E&xit ZVP"}));
  EXPECT_FALSE(Zorvan->ChangeDirectory1->Visible());
  EXPECT_EQ(ShortCutToText(Zorvan->Open1->ShortCut()), "Ctrl+O");
  EXPECT_EQ(ShortCutToText(Zorvan->Randomizematrix1->ShortCut()), "Ctrl+D");
  EXPECT_EQ(ShortCutToText(Zorvan->Helptopics1->ShortCut()), "F1");
  EXPECT_EQ(Zorvan->StandardTests1->Count(), 4);
  EXPECT_EQ(Zorvan->RunsTest1->Caption(), "Runs &Test");

  // Every item with its shortcut, by menu; the Save menu's first item really reads "(txt)".
  auto items = [](TMenuItem* menu) {
    // Builds one string per child item: the caption, plus a space and the shortcut text when the
    // item has one.
    std::vector<String> texts;
    for (int i = 0; i < menu->Count(); ++i) {
      TMenuItem* item = menu->Items(i);
      String text = item->Caption();
      // Items without a shortcut keep only their caption, as "1, 0" in the Randomize submenu.
      if (item->ShortCut() != scNone) {
        // With the space, "lock &Row titles" and Ctrl+R become "lock &Row titles Ctrl+R".
        text += ' ';
        text += ShortCutToText(item->ShortCut());
      }
      texts.push_back(text);
    }
    return texts;
  };
  EXPECT_EQ(items(Zorvan->Open1), (std::vector<String>{"Space delimited (.txt)", "Comma delimited (.txt)", "Excel (.xls)"}));
  EXPECT_EQ(items(Zorvan->Save1), (std::vector<String>{"Space delimited (txt)", "Comma delimited (.txt)", "Excel (.xls)"}));
  EXPECT_EQ(items(Zorvan->Edit1),
            (std::vector<String>{"lock &Row titles Ctrl+R", "lock &Column titles Ctrl+C", "-", "Resize &matrix Ctrl+M",
                                 "&Transpose matrix Ctrl+T", "Ran&domize matrix Ctrl+D"}));
  EXPECT_EQ(items(Zorvan->Randomizematrix1), (std::vector<String>{"1, 0", "0 <= X < 1", "0 <= X < 10"}));
  std::vector<String> shortcuts;
  // Ctrl+D is listed for ChangeDirectory1 here and for Randomizematrix1 above, so the two items
  // share one shortcut.
  for (TMenuItem* item : {Zorvan->New1, Zorvan->Save1, Zorvan->E1, Zorvan->Batch1,
                          Zorvan->ChangeDirectory1, Zorvan->Exit1})
    shortcuts.push_back(ShortCutToText(item->ShortCut()));
  EXPECT_EQ(shortcuts, (std::vector<String>{"Ctrl+N", "Ctrl+S", "Ctrl+V", "Ctrl+B", "Ctrl+D", "Ctrl+X"}));
  EXPECT_EQ(Zorvan->LockRowTitles->Hint, "Fixed titles do not scroll when the grid scrolls.");
}

// Sending a parent item's command, or pressing its shortcut, must leave the grid, the caption,
// file dialogs and messages untouched.
TEST_F(MainWindow, ParentItemsAndTheirShortcutsDoNothing) {
  int dialogs = 0;
  // Counts every file dialog the program opens and answers false, as if cancelled, so no file is
  // read or written.
  Application->Hooks.FileDialog = [&](TCommonDialog*) {
    ++dialogs;
    return false;
  };
  TRivErodovOzar* g = Zorvan->MainGrid;
  // Snapshot of every cell, title cells included, to compare after the commands.
  std::vector<String> before;
  for (int r = 0; r < g->RowCount(); ++r)
    for (int c = 0; c < g->ColCount(); ++c) before.push_back(g->Cells(c, r));
  const String caption = Zorvan->Caption();
  for (TMenuItem* parent : {Zorvan->Open1, Zorvan->Save1, Zorvan->Randomizematrix1})
    SendMessage(Zorvan->Handle(), WM_COMMAND, parent->Command(), 0);
  // Ctrl+D belongs to the hidden "Change Directory" outside batch mode.
  for (Word key : {Word('O'), Word('S'), Word('D')}) Zorvan->MainMenu1->IsShortCut(key, {ssCtrl});
  std::vector<String> after;
  for (int r = 0; r < g->RowCount(); ++r)
    for (int c = 0; c < g->ColCount(); ++c) after.push_back(g->Cells(c, r));
  EXPECT_EQ(after, before);
  EXPECT_EQ(Zorvan->Caption(), caption);
  EXPECT_EQ(dialogs, 0);
  // Messages gathers the texts of shown message boxes; being empty means none appeared.
  EXPECT_TRUE(Application->Hooks.Messages.empty());
}

// Holding Ctrl while N reaches the grid must go to the menu's New command and refill the grid with
// random 0s and 1s.
TEST_F(MainWindow, NewMatrixCommandRunsFromItsShortcut) {
  Zorvan->Show();
  Zorvan->MainGrid->SetCells(1, 1, "edited");
  // Ctrl is marked as held only for this one key, then released so later input is not read as Ctrl
  // combinations.
  SetKeyDown(VK_CONTROL, true);
  KeyInput(Zorvan->MainGrid, WM_KEYDOWN, 'N');
  SetKeyDown(VK_CONTROL, false);
  String v = Zorvan->MainGrid->Cells(1, 1);
  // The overwritten cell is replaced by a random value, so either digit is accepted.
  EXPECT_TRUE(v == "0" || v == "1");
}

TEST_F(MainWindow, CancellingTheCloseQueryKeepsEverything) {
  Zorvan->Show();
  String before = Zorvan->MainGrid->Cells(2, 3);
  Application->Hooks.MessageBox = [](const String&, const String&, UINT flags) {
    // The low four bits of the flags select the button set, so this checks that an OK/Cancel box
    // is asked, whatever icon is added.
    EXPECT_EQ(flags & 0xF, MB_OKCANCEL);
    return IDCANCEL;
  };
  // Exit goes through the close query; Cancel must keep the window open, the application running
  // and the grid unchanged.
  Zorvan->Exit1->Click();
  EXPECT_EQ(Application->Hooks.Messages, (std::vector<String>{"Close Zorvan Professional?"}));
  EXPECT_TRUE(Zorvan->Visible());
  EXPECT_FALSE(Application->Terminated());
  EXPECT_EQ(Zorvan->MainGrid->Cells(2, 3), before);

  // Answering OK to the same query through WM_CLOSE ends the application.
  Application->Hooks.MessageBox = [](const String&, const String&, UINT) { return IDOK; };
  SendMessage(Zorvan->Handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(MainWindow, HelpWithoutTheHelpFileReportsItAndRestoresTheWorkingFolder) {
  // Working from a different folder shows that help is looked up from the program's home folder,
  // not the current one.
  std::filesystem::path batch = std::filesystem::temp_directory_path() / "zorvan-help-test";
  std::filesystem::create_directories(batch);
  std::filesystem::current_path(batch);
  String seenDir;
  // Records the current folder at the moment the shell is called, to prove the program switched to
  // HomeDir first.
  Application->Hooks.Shell = [&](const TShellRequest& r) {
    seenDir = GetCurrentDir();
    EXPECT_EQ(r.Verb, "Open");
    EXPECT_EQ(r.File, "zvphelp.chm");
    // A shell result of 32 or less is an error, which the program must report by message.
    return 2;  // file not found
  };
  Zorvan->Helptopics1->Click();
  EXPECT_EQ(seenDir, Zorvan->HomeDir);
  EXPECT_EQ(Application->Hooks.Messages, (std::vector<String>{"Could not execute zvphelp.chm"}));
  // After the failed call the program must put back the folder that was current before.
  EXPECT_EQ(std::filesystem::current_path(), batch);
}

TEST_F(MainWindow, AboutBoxShowsTheVersionAndClosesWithOK) {
  bool shown = false;
  // Stands in for the modal loop: checks the shown form and its contents, then presses OK as a
  // user would.
  Application->Hooks.ModalForm = [&](TCustomForm* form) {
    shown = true;
    EXPECT_EQ(form, ZorvanAbout);
    EXPECT_EQ(form->Caption(), "Version 1.1v");
    EXPECT_EQ(ZorvanAbout->ProgramName->Caption(), "Zorvan Professional");
    EXPECT_FALSE(ZorvanAbout->Image1->Picture()->Graphic() == nullptr);
    ZorvanAbout->OKButton->Click();
  };
  Zorvan->About1->Click();
  EXPECT_TRUE(shown);
  // Pressing OK inside the modal call leaves mrOk as the form's result.
  EXPECT_EQ(ZorvanAbout->ModalResult(), mrOk);
}

}  // namespace

// With RowError set and a progress window still open, showing the main window must hide that
// window and select the stored row.
TEST_F(MainWindow, ShowingTheMainWindowClosesALeftoverProgressWindowAndGoesToTheErrorRow) {
  Zorvan->RowError = 3;
  Progress->Show();
  Zorvan->Show();
  EXPECT_FALSE(Progress->Visible());
  EXPECT_EQ(Zorvan->MainGrid->Row(), 3);
}

// A form that stood before the program started (a test's shared form, kept for the whole run)
// is not the program's: the program's forms go after the test, that one stays to its owner.
TEST(ProgramForms, AFormMadeBeforeTheProgramOutlivesItsTest) {
  // Forms that existed before the program's forms are made, kept to compare with after teardown.
  std::vector<TCustomForm*> before = Application->Forms();
  // Made with no owner and held by unique_ptr, so only this test frees it.
  auto kept = std::unique_ptr<TForm>(New<TForm>(nullptr));
  // A local fixture subclass exposes SetUp and TearDown so the program can be started and torn
  // down by hand inside one test; TestBody must be overridden to make it a concrete class.
  struct OneTest : ProgramTest {
    void TestBody() override {}
    using ProgramTest::SetUp;
    using ProgramTest::TearDown;
  } program;
  program.SetUp();
  ASSERT_NE(Zorvan, nullptr);
  // TearDown removes the program's forms, so the form made before them must still be listed.
  program.TearDown();
  const std::vector<TCustomForm*>& forms = Application->Forms();
  const bool stayed = std::find(forms.begin(), forms.end(), kept.get()) != forms.end();
  EXPECT_TRUE(stayed);
  // If teardown already destroyed the form, releasing the pointer keeps unique_ptr from deleting
  // it a second time.
  if (!stayed) (void)kept.release();  // freed already: not again
  // Expected list: the forms from before, followed by the kept form, which was created after them.
  before.push_back(kept.get());
  if (stayed) {
    EXPECT_EQ(forms, before);
  }
  // TearDown also resets the Zorvan pointer, so no later test sees a destroyed window.
  EXPECT_EQ(Zorvan, nullptr);
}
