// The "&Analyze" menu's launchers: each hands the common launcher its options form, its own
// settings and its run.
#include "analysis/anova/AnovaMain.h"
#include "analysis/anova/AnovaOptions.h"
#include "analysis/niche_overlap/NicheOverlapMain.h"
#include "analysis/niche_overlap/NicheOverlapOptions.h"
#include "analysis/macroecology/MacroecologyMain.h"
#include "analysis/macroecology/MacroecologyOptions.h"
#include "analysis/chi_square/ChiSquareMain.h"
#include "analysis/chi_square/ChiSquareOptions.h"
#include "analysis/common/ZorvanHelpersGrid.h"
#include "analysis/presence_absence/CoOccurrenceMain.h"
#include "analysis/presence_absence/CoOccurrenceOptions.h"
#include "analysis/presence_absence/CoOccurrenceUserWeights.h"
#include "analysis/presence_absence/GuildStructureMain.h"
#include "analysis/presence_absence/GuildStructureOptions.h"
#include "analysis/presence_absence/SpeciesOverlapMain.h"
#include "analysis/presence_absence/SpeciesOverlapOptions.h"
#include "analysis/regression/RegressionMain.h"
#include "analysis/regression/RegressionOptions.h"
#include "analysis/size_overlap/SizeOverlapMain.h"
#include "analysis/size_overlap/SizeOverlapOptions.h"
#include "analysis/species_diversity/SpeciesDiversityMain.h"
#include "analysis/species_diversity/SpeciesDiversityOptions.h"
#include "app/RunFrame.h"
#include "app/ZorvanMain.h"
#include "classlib/SysUtils.h"
#include "analysis/runs_test/RunsTestMain.h"
#include "analysis/runs_test/RunsTestOptions.h"
#include "app/ZorvanMain.h"
#include "classlib/Dialogs.h"

namespace {

// Co-occurrence and range overlap share the options form and the run; the main window's
// RangeCoOccurrence tells them apart. Neither brings the main window to the front afterwards.
TZorvan::TAnalysisLauncher PresenceAbsenceLauncher(Integer RangeCoOccurrence, const String& OptionsCaption) {
  TZorvan::TAnalysisLauncher launcher;
  launcher.OptionsForm = CoOccurrenceOpts;
  launcher.IterationsEdit = CoOccurrenceOpts->IterationsEdit;
  launcher.Particulars = [RangeCoOccurrence, OptionsCaption] {
    Zorvan->RangeCoOccurrence = RangeCoOccurrence;
    CoOccurrenceOpts->SetCaption(OptionsCaption);
  };
  launcher.Run = [] { CoOccurrence->Run(); };
  launcher.ChoicesFault = [] { return UserWeightsFault(); };
  launcher.BringsMainWindowToFront = false;
  return launcher;
}

// The expected counts greater than 0 as they stand (typed or opened); otherwise one message,
// "Expected Grid 0 error: " followed by the cell at fault and why, and false.
bool ExpectedMatrixPositive() {
  const String fault = PositiveRealsFault(ChiSquareOpts->ExpectedGrid);
  if (fault.empty()) return true;
  RunFrame::ShowCheck("Expected Grid 0 error: " + fault);
  return false;
}

// The chi-square expected counts from the data grid, each greater than 0: "" when they are,
// otherwise "Expected Grid 0 error: " with the cell at fault, or after the calculation's own
// message (in a batch, followed by it).
String ExpectedMatrixFault() {
  if (!ChiSquareOpts->CalculateExpectedMatrix()) return "Expected Grid 0 error: " + RunFrame::TakeHeldCheck();
  const String fault = PositiveRealsFault(ChiSquareOpts->ExpectedGrid);
  return fault.empty() ? String() : "Expected Grid 0 error: " + fault;
}

// The same, shown (in a batch, as the batch's stop at its first file); false after the message.
bool ExpectedMatrixReady() {
  const String fault = ExpectedMatrixFault();
  if (fault.empty()) return true;
  if (Zorvan->BatchSwitch)
    Zorvan->StopBatch(fault);
  else
    ShowMessage(fault);
  return false;
}

}  // namespace

void TZorvan::CoOccurrence1Click(TObject*) {
  LaunchAnalysis(PresenceAbsenceLauncher(0, "Zorvan Professional: Co-occurrence Options"));
}

void TZorvan::N5RangeOverlap1Click(TObject*) {
  LaunchAnalysis(PresenceAbsenceLauncher(1, "Zorvan Professional: Range Overlap Options"));
}

void TZorvan::N7GuildStructure1Click(TObject*) {
  TAnalysisLauncher launcher;
  launcher.OptionsForm = GuildStructureOpts;
  launcher.IterationsEdit = GuildStructureOpts->IterationsEdit;
  launcher.Run = [] { GuildStructure->Run(); };
  LaunchAnalysis(launcher);
}

void TZorvan::SpeciesOverlap1Click(TObject*) {
  TAnalysisLauncher launcher;
  launcher.OptionsForm = SpeciesOverlapOpts;
  launcher.IterationsEdit = SpeciesOverlapOpts->IterationsEdit;
  launcher.Run = [] { SpeciesOverlap->Run(); };
  LaunchAnalysis(launcher);
}

void TZorvan::regression1Click(TObject*) {
  TAnalysisLauncher launcher;
  launcher.OptionsForm = RegressionOpts;
  launcher.IterationsEdit = RegressionOpts->IterationsEdit;
  launcher.Run = [] { RegressionShell->Run(); };
  launcher.ChoicesFault = [] { return RegressionOpts->ColumnsFault(); };
  LaunchAnalysis(launcher);
}

void TZorvan::Anova1Click(TObject*) {
  TAnalysisLauncher launcher;
  launcher.OptionsForm = AnovaOpts;
  launcher.IterationsEdit = AnovaOpts->IterationsEdit;
  launcher.Run = [] { AnovaShell->Run(); };
  launcher.ChoicesFault = [] { return AnovaOpts->ColumnsFault(); };
  LaunchAnalysis(launcher);
}

void TZorvan::NicheOverlap1Click(TObject*) {
  TAnalysisLauncher launcher;
  launcher.OptionsForm = NicheOverlapOpts;
  launcher.IterationsEdit = NicheOverlapOpts->IterationsEdit;
  launcher.Run = [] { NicheOverlap->Run(); };
  launcher.ChoicesFault = [] { return NicheOverlapOpts->WeightsFault(); };
  LaunchAnalysis(launcher);
}

void TZorvan::SizeOverlap1Click(TObject*) {
  TAnalysisLauncher launcher;
  launcher.OptionsForm = SizeOverlapOpts;
  launcher.IterationsEdit = SizeOverlapOpts->IterationsEdit;
  // The histogram editor's pool starts at the data's species count.
  launcher.Particulars = [] { Zorvan->SpeciesPool = IntToStr(Zorvan->MainGrid->RowCount() - 1); };
  launcher.Run = [] { SizeOverlap->Run(); };
  launcher.ChoicesFault = [] { return SizeOverlapOpts->ColumnFault(); };
  LaunchAnalysis(launcher);
}

// Species diversity keeps the batch grid and checks each batch file's size first.
void TZorvan::SpeciesDiversity1Click(TObject*) {
  TAnalysisLauncher launcher;
  launcher.OptionsForm = SpeciesDiversityOpts;
  launcher.IterationsEdit = SpeciesDiversityOpts->IterationsEdit;
  launcher.Run = [] { SpeciesDiversity->Run(); };
  launcher.ChoicesFault = [] { return SpeciesDiversityOpts->ColumnFault(); };
  launcher.ClearsBatchGrid = false;
  launcher.ChecksDiversityLimits = true;
  LaunchAnalysis(launcher);
}

void TZorvan::Macroecology1Click(TObject*) {
  TAnalysisLauncher launcher;
  launcher.OptionsForm = MacroecologyOpts;
  launcher.IterationsEdit = MacroecologyOpts->IterationsEdit;
  launcher.Run = [] { MacroEcology->Run(); };
  launcher.ChoicesFault = [] { return MacroecologyOpts->ColumnsFault(); };
  LaunchAnalysis(launcher);
}

// Chi-square computes the expected counts before the form shows (in batch mode from the first
// listed file), and checks every batch file for positive integer counts.
void TZorvan::ChiSquare1Click(TObject*) {
  TAnalysisLauncher launcher;
  launcher.OptionsForm = ChiSquareOpts;
  launcher.IterationsEdit = ChiSquareOpts->IterationsEdit;
  launcher.Prepare = [this] {
    if (BatchSwitch) {
      FileName = Memo1->Lines()->Strings(0);
      if (FileName.empty()) return false;
      // The first file gives the expected counts the options show: a batch that cannot start
      // there stops as at any other file.
      const String why = OpenBatchFile();
      if (!why.empty()) {
        StopBatch(why);
        return false;
      }
    }
    return ExpectedMatrixReady();
  };
  launcher.BatchFileFault = [this] {
    const String fault = PositiveIntegersFault(MainGrid);
    if (!fault.empty()) return "File 0 error: " + fault;
    return ExpectedMatrixFault();
  };
  launcher.Run = [this] {
    if (!ExpectedMatrixPositive()) {
      Flag = false;
      return;
    }
    ChiSquareShell->Run();
  };
  LaunchAnalysis(launcher);
}

void TZorvan::RunsTest1Click(TObject*) {
  TAnalysisLauncher launcher;
  launcher.OptionsForm = RunsTestOpts;
  launcher.IterationsEdit = RunsTestOpts->IterationsEdit;
  launcher.Run = [] { RunsTestShell->Run(); };
  launcher.ChoicesFault = [] { return RunsTestOpts->ColumnsFault(); };
  LaunchAnalysis(launcher);
}

void TZorvan::WireAnalysisLaunchers() {
  CoOccurrence1->OnClick = [this](TObject* s) { CoOccurrence1Click(s); };
  RangeOverlap1->OnClick = [this](TObject* s) { N5RangeOverlap1Click(s); };
  GuildStructure1->OnClick = [this](TObject* s) { N7GuildStructure1Click(s); };
  SpeciesOverlap1->OnClick = [this](TObject* s) { SpeciesOverlap1Click(s); };
  Regression1->OnClick = [this](TObject* s) { regression1Click(s); };
  Anova1->OnClick = [this](TObject* s) { Anova1Click(s); };
  NicheOverlap1->OnClick = [this](TObject* s) { NicheOverlap1Click(s); };
  SizeOverlap1->OnClick = [this](TObject* s) { SizeOverlap1Click(s); };
  SpeciesDiversity1->OnClick = [this](TObject* s) { SpeciesDiversity1Click(s); };
  Macroecology1->OnClick = [this](TObject* s) { Macroecology1Click(s); };
  ChiSquare1->OnClick = [this](TObject* s) { ChiSquare1Click(s); };
  RunsTest1->OnClick = [this](TObject* s) { RunsTest1Click(s); };
}
