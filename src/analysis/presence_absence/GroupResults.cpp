// The group results window: its pages and menu, what each page shows after a run, and the
// save commands.
#include "analysis/presence_absence/GroupResults.h"

#include "analysis/common/ZorvanHelpersStatistics.h"
#include "analysis/presence_absence/GuildStructureSims.h"
#include "app/ExcelExport.h"
#include "app/ResultsFormParts.h"
#include "app/ZorvanMain.h"
#include "classlib/SysUtils.h"

namespace {


}  // namespace

// Builds the window in a fixed order: the pages and their grids and memos, then the menu, then the
// save dialog and a grid that is never shown and only carries the working state that a run writes
// to a "Sim" file each iteration when the save box is ticked.
TGroupResults::TGroupResults(TComponent* AOwner, const String& Name, const String& Caption,
                             const String& GroupsCaption)
    : TForm(AOwner) {
  SetName(Name);
  SetCaption(Caption);
  Position = poScreenCenter;
  SetBounds(0, 0, 720, 520);
  BuildPages(GroupsCaption);
  BuildMenu();
  // One dialog serves both the summary save and the group-table saves; each call passes its own
  // default file name.
  SaveDialog1 = New<TSaveDialog>(this);
  SaveDialog1->SetName("SaveDialog1");
  SaveDialog1->Filter = kTextFilter;
  FSimFileGrid = New<TStringGrid>(this);
  FSimFileGrid->SetName("SimFileGrid");
  FSimFileGrid->SetVisible(false);
}

void TGroupResults::BuildPages(const String& GroupsCaption) {
  PageControl1 = New<TPageControl>(this);
  PageControl1->SetName("PageControl1");
  PageControl1->SetAlign(alClient);
  PageControl1->SetParent(this);

  InputSheet = NewPage(this, PageControl1, "InputSheet", "Input Matrix");
  InputGrid = NewResultGrid(this, InputSheet, "InputGrid", "Original data matrix");
  SimulationSheet = NewPage(this, PageControl1, "SimulationSheet", "Simulation");
  SimulationGrid = NewResultGrid(this, SimulationSheet, "SimulationGrid", "Most recent simulated matrix");
  GroupsSheet = NewPage(this, PageControl1, "GroupsSheet", GroupsCaption);
  // The group table starts as a header row and one empty row with no fixed column; GuildsDisplay
  // resets it to one row per group after a run.
  GuildsRegionsGrid = NewResultGrid(this, GroupsSheet, "GuildsRegionsGrid", "");
  GuildsRegionsGrid->SetColCount(5);
  GuildsRegionsGrid->SetRowCount(2);
  GuildsRegionsGrid->SetFixedCols(0);
  GuildsRegionsGrid->SetFixedRows(1);

  MeanSheet = NewPage(this, PageControl1, "MeanSheet", "Mean");
  BuildSeriesPage(MeanSheet, "Mean", ObservedMeanMemo, MeanHistogramMemoLow, MeanHistogramMemoHigh,
                  MeanHistogramMemo2, MeanMemo, "ObservedMeanMemo", "MeanHistogramMemoLow", "MeanHistogramMemoHigh",
                  "MeanHistogramMemo2", "MeanMemo");
  VarianceSheet = NewPage(this, PageControl1, "VarianceSheet", "Variance");
  BuildSeriesPage(VarianceSheet, "Variance", ObservedVarianceMemo, VarianceHistogramMemoLow,
                  VarianceHistogramMemoHigh, VarianceHistogramMemo2, VarianceMemo, "ObservedVarianceMemo",
                  "VarianceHistogramMemoLow", "VarianceHistogramMemoHigh", "VarianceHistogramMemo2",
                  "VarianceMemo");
  FavoredStatesSheet = NewPage(this, PageControl1, "FavoredStatesSheet", "Favored States");
  BuildSeriesPage(FavoredStatesSheet, "FavoredStates", ObservedFavoredStatesMemo, FSHistogramMemoLow,
                  FSHistogramMemoHigh, FavoredStatesHistogramMemo2, FavoredStatesMemo, "ObservedFavoredStatesMemo",
                  "FSHistogramMemoLow", "FSHistogramMemoHigh", "FavoredStatesHistogramMemo2", "FavoredStatesMemo");
  // Hidden until a run that counts favored states; DisplayResults sets its visibility from the
  // run's setup every time.
  FavoredStatesSheet->SetTabVisible(false);

  // The summary and time memos come from the shared builder: SummaryDisplay writes Memo1, and the
  // run's start and stop times go to TimeMemo.
  const TClosingPages closing = BuildClosingPages(this, PageControl1);
  SummarySheet = closing.SummarySheet;
  Memo1 = closing.Memo1;
  TimeSheet = closing.TimeSheet;
  TimeMemo = closing.TimeMemo;

  PageControl1->SetActivePage(InputSheet);
}

// The observed value (left) beside the histogram's lower edges, upper edges and counts, the
// seven lines of statistics below.
void TGroupResults::BuildSeriesPage(TTabSheet* Page, const String& Prefix, TMemo*& Observed, TMemo*& Low,
                                    TMemo*& High, TMemo*& Counts, TMemo*& Statistics, const String& ObservedName,
                                    const String& LowName, const String& HighName, const String& CountsName,
                                    const String& StatisticsName) {
  // The mean and favored-states captions carry two blanks after "Low...", the variance one.
  const String caption = Prefix == "Variance" ? "Histogram Low... High.................    # Simulations "
                                              : "Histogram Low...  High.................    # Simulations ";
  // The five names pair up with the five memo references in the same order, so a swapped name
  // would label one memo with another's name.
  const TSeriesPage p = ::BuildSeriesPage(this, Page, Prefix, "Observed index", caption,
                                          {ObservedName, LowName, HighName, CountsName, StatisticsName});
  Observed = p.Observed;
  Low = p.Low;
  High = p.High;
  Counts = p.Counts;
  Statistics = p.Statistics;
}

void TGroupResults::BuildMenu() {
  MainMenu1 = New<TMainMenu>(this);
  MainMenu1->SetName("MainMenu1");
  SetMenu(MainMenu1);
  TMenuItem* root = MainMenu1->Items();
  Save1 = root->AddItem("&Save");
  // Each item forwards to a member handler through a lambda capturing the form.
  SuMmary1 = Save1->AddItem("Su&mmary", scNone, [this](TObject* s) { SuMmary1Click(s); });
  Save1->AddSeparator();
  Close1 = Save1->AddItem("&Close", scNone, [this](TObject* s) { Close1Click(s); });
  Help1 = root->AddItem("&Help", scNone, [this](TObject* s) { Help1Click(s); });
}

// ---- after a completed run

void TGroupResults::DisplayResults() {
  // The last working grid with the data grid's titles.
  GuildWorkingToGrid(FSims, FData, std::move(FDataDisplays.Simulation), SimulationGrid);
  // The simulated grid above takes its rows out of FDataDisplays before this step takes the input
  // rows, and neither step reads the other's rows.
  InputGridDisplay();
  MeanDisplay();
  VarianceDisplay();
  FavoredStatesDisplay();
  // FavoredStatesDisplay runs either way; without the count, its histogram texts are empty and its
  // series is all zeros, so only the tab's visibility hides it.
  FavoredStatesSheet->SetTabVisible(FSetup.FavoredStates);
  // FObserved holds one observed index per group of this run, in group-list order.
  if (FSetup.Axis == GroupAxis::Sites)
    RegionsDisplay(FObserved);
  else
    GuildsDisplay(FObserved);
  // Last, because the summary copies the group table's lines from GuildsRegionsGrid, which must
  // already be filled.
  SummaryDisplay();
}

void TGroupResults::InputGridDisplay() {
  // The rows made for the run's results are taken whole; shown again, the grid gets a copy.
  if (FDataDisplays.Made && FDataDisplays.Input.size() == static_cast<size_t>(FData.Rows()))
    PutGridRows(InputGrid, FData.Cols(), std::move(FDataDisplays.Input));
  else
    FData.CopyTo(InputGrid);
}

// The target grid's column count bounds the copy, and each column's title is read from row 0 of
// the data grid.
void TGroupResults::DisplayColumnTitles(TStringGrid* Grid) {
  for (int c = 0; c < Grid->ColCount(); ++c) Grid->SetCells(c, 0, Zorvan->MainGrid->Cells(c, 0));
}

void TGroupResults::DisplayRowTitles(TStringGrid* Grid) {
  for (int r = 0; r < Grid->RowCount(); ++r) Grid->SetCells(0, r, Zorvan->MainGrid->Cells(0, r));
}

void TGroupResults::SeriesDisplay(const TGroupSeries& Series, const String& ObservedText, TMemo* Observed,
                                  TMemo* Low, TMemo* High, TMemo* Counts, TMemo* Statistics) {
  Observed->Lines()->SetText(ObservedMarkerText(Series.Marker, ObservedText));
  Low->Lines()->SetText(Series.Lower);
  High->Lines()->SetText(Series.Upper);
  Counts->Lines()->SetText(Series.Counts);
  TStrings* lines = Statistics->Lines();
  // The other memos are replaced by SetText, but this one is built by Add, so without the Clear
  // each run would append seven more lines.
  lines->Clear();
  lines->Add("Observed index = " + ObservedText);
  lines->Add("");
  lines->Add("Mean of simulated indices = " + StatText(Series.MeanValue));
  lines->Add("Variance of simulated indices = " + StatText(Series.Variance));
  lines->Add("");
  lines->Add(kLowerTailLabel + StatText(Series.P1));
  lines->Add(kUpperTailLabel + StatText(Series.P2));
}

void TGroupResults::MeanDisplay() {
  // `m` is the text form of the observed mean, made by StatsToStrings, which Run calls before
  // DisplayResults.
  SeriesDisplay(FMeanSeries, m, ObservedMeanMemo, MeanHistogramMemoLow, MeanHistogramMemoHigh, MeanHistogramMemo2,
                MeanMemo);
}

void TGroupResults::VarianceDisplay() {
  SeriesDisplay(FVarianceSeries, ov, ObservedVarianceMemo, VarianceHistogramMemoLow, VarianceHistogramMemoHigh,
                VarianceHistogramMemo2, VarianceMemo);
}

void TGroupResults::FavoredStatesDisplay() {
  SeriesDisplay(FFavoredSeries, ofs, ObservedFavoredStatesMemo, FSHistogramMemoLow, FSHistogramMemoHigh,
                FavoredStatesHistogramMemo2, FavoredStatesMemo);
}

void TGroupResults::GuildsDisplay(const std::vector<double>& Observed) {
  // There is one header row plus one row per group, so three guilds give four rows. Observed,
  // GuildList, GuildCounts and the two simulated-index vectors must each hold GuildCount entries.
  ResetGrid(GuildsRegionsGrid, 5, GuildCount + 1);
  const String header[] = {FSetup.GroupHeader, "Number of Observations", "Observed Index", "Mean/Simulated indices",
                           "Var/Simulated indices"};
  for (int c = 0; c < 5; ++c) GuildsRegionsGrid->SetCells(c, 0, header[c]);
  // The columns are the group's name, its unit count, its observed index, and the mean and
  // variance of its simulated indices as Statistics computed them.
  for (Integer g = 0; g < GuildCount; ++g) {
    const size_t i = static_cast<size_t>(g);
    GuildsRegionsGrid->SetCells(0, g + 1, GuildList[i]);
    GuildsRegionsGrid->SetCells(1, g + 1, IntToStr(GuildCounts[i]));
    GuildsRegionsGrid->SetCells(2, g + 1, StatText(Observed[i]));
    GuildsRegionsGrid->SetCells(3, g + 1, StatText(m_guildregion[i]));
    GuildsRegionsGrid->SetCells(4, g + 1, StatText(v_guildregion[i]));
  }
}

// ---- menu commands

void TGroupResults::SuMmary1Click(TObject*) {
  String name;
  // A cancelled dialog writes nothing.
  if (!AskFileName(SaveDialog1, "summary.txt", name)) return;
  // The lines as shown, the user's edits included; whole or not at all.
  WriteFileAtomically(name, Memo1->Lines()->Text());
}

void TGroupResults::Close1Click(TObject*) { Close(); }

void TGroupResults::Help1Click(TObject*) { Zorvan->RunHelp(); }

void TGroupResults::SaveGroupsAsText(bool Comma) {
  String name;
  if (!AskFileName(SaveDialog1, "groups.txt", name)) return;
  // With Comma, cells are separated by commas; otherwise the grid saver's own separator is used.
  if (Comma)
    Zorvan->SaveGridToFileComma(GuildsRegionsGrid, name);
  else
    Zorvan->SaveGridToFile(GuildsRegionsGrid, name);
}

void TGroupResults::SaveGroupsAsExcel() {
  ExportGridToExcel(GuildsRegionsGrid, 1, 1);
}
