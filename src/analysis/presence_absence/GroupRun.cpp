// The run of a group analysis: checks, the observed group indices and favored states, the
// iterations of the null model, the statistics of the three series and the summary text.
#include <algorithm>
#include <cmath>

#include "analysis/common/RunMemoryNeed.h"
#include "analysis/common/SeriesCounts.h"
#include "analysis/common/ZorvanHelpersMatrix.h"
#include "analysis/common/ZorvanHelpersStatistics.h"
#include "analysis/presence_absence/GroupCellChain.h"
#include "analysis/presence_absence/GroupLabelChain.h"
#include "analysis/presence_absence/GroupPairTerms.h"
#include "analysis/presence_absence/GroupResults.h"
#include "analysis/presence_absence/GuildStructureSims.h"
#include "app/RunFrame.h"
#include "app/ResultsFormParts.h"
#include "app/ZorvanMain.h"
#include "classlib/StringList.h"
#include "classlib/SysUtils.h"

namespace {

constexpr int64_t kGroupMinCells = 4;
constexpr int64_t kGroupMaxCells = 241101;
constexpr const char* kCellLimit = "4 < Cell limit < 241101, e.g. 301x801.";
constexpr const char* kTooFewIterations = "Iterations must be > 0.";
constexpr const char* kEmptyData = "Row and Column Totals = 0.";

// A histogram reads a sorted series only at its ends (the bins count every value whatever the
// order): puts the smallest of the first k values first and the largest last, where a sort
// puts them. False, nothing moved, when a NaN or a -0 is among them: the sort then orders
// values that compare equal by its own rule.
bool PlaceEnds(std::vector<double>& Values, Integer k) {
  if (k <= 0) return true;
  double* v = Values.data();
  size_t lo = 0, hi = 0;
  if (!FindEnds(v, static_cast<size_t>(k), lo, hi)) return false;
  std::swap(v[0], v[lo]);
  if (hi == 0) hi = lo;
  std::swap(v[static_cast<size_t>(k) - 1], v[hi]);
  return true;
}

}  // namespace

void TGroupResults::Run() {
  RunFrame::TRunScope scope;
  // Cleared here rather than just before the loop, so that an abort pressed while the progress
  // window comes up is not lost.
  Zorvan->InterruptFlag = false;
  FSetup = Setup();
  meanP1 = meanP2 = varianceP1 = varianceP2 = favoredStatesP1 = favoredStatesP2 = 0;
  RunFrame::WriteStartTime(TimeMemo);
  if (!Init()) return;

  FDataDisplays = DataDisplays{};
  RunFrame::StartProgress(FSetup.ModelName);

  // The group list; every group needs two units (the list's step shows the message).
  Integer G = 0;
  if (!(FSetup.Axis == GroupAxis::Species ? BuildGuildList(G) : BuildRegionList(G))) {
    RunFrame::Fail("");
    return;
  }
  const std::vector<int32_t>& sizes = FSims.GroupSizes();
  if (!CheckMemoryNeed(G, sizes.empty() ? 0 : *std::max_element(sizes.begin(), sizes.end()))) return;
  const size_t groups = static_cast<size_t>(G);

  ObservedFavoredStates = 0;
  if (FSetup.FavoredStates) {
    GuildGridToMatrix(FSims, Favored_Mat);
    CalculateMargins_Size(Favored_Mat, FSims.Sites(), FSims.Species());
    ObservedFavoredStates = GuildFavoredStates(FSims, Favored_Mat);
  }
  FObserved.assign(groups, 0.0);
  for (Integer g = 0; g < G; ++g) {
    // A group without presence stops the run, or (where the analysis allows it) counts 0.
    if (!InitMatrices(g)) {
      if (!FSetup.EmptyGroupStops) continue;
      RunFrame::Fail(kEmptyData);
      return;
    }
    Do_Observed(Row_Pairs, FPairValues, F_Mat);
    FObserved[static_cast<size_t>(g)] = Mean;
  }
  CalculateMeanVariance(G, FObserved, Mean, ObservedVariance);

  // Every series is sized once; an iteration allocates nothing. Each iteration writes its
  // places (the favored states' only when counted), and only a whole run is read, so the
  // series are not cleared first.
  FIteration.assign(groups, 0.0);
  FGroupSeries.resize(groups * static_cast<size_t>(Iterations));
  FMeans.resize(static_cast<size_t>(Iterations));
  FVariances.resize(FMeans.size());
  if (FSetup.FavoredStates)
    FFavored.resize(FMeans.size());
  else
    FFavored.assign(FMeans.size(), 0.0);
  Integer k = 0;
  if (ReplayLabels(Iterations) || ReplayCells(Iterations)) {
    k = Iterations;
  } else {
    for (Integer i = 1; i <= Iterations; ++i) {
      FSetup.Randomize(FSims);
      // The shuffle moved labels only: Favored_Mat as filled above still holds every cell.
      if (FSetup.FavoredStates) FFavored[static_cast<size_t>(i - 1)] = GuildFavoredStates(FSims, Favored_Mat);
      if (RunFrame::Interrupted()) return;
      if (FSetup.Options->SaveMatrixCheckBox->Checked()) {
        GuildWorkingToGrid(FSims, FData, FSimFileGrid);
        Zorvan->SaveSimulation(i, 0, FSimFileGrid);
      }
      // A group that the shuffle left without presence counts with index 0.
      FSims.GroupIndices(FSetup.Index, FIteration);
      for (size_t g = 0; g < groups; ++g) FGroupSeries[g * static_cast<size_t>(Iterations) + (i - 1)] = FIteration[g];
      CalculateMeanVariance(G, FIteration, FMeans[static_cast<size_t>(i - 1)], FVariances[static_cast<size_t>(i - 1)]);
      ++k;
      RunFrame::StepProgress();
    }
  }
  if (Zorvan->InterruptFlag) return;

  GuildList.assign(FSims.GroupNames().begin(), FSims.GroupNames().end());
  GuildCounts.assign(FSims.GroupSizes().begin(), FSims.GroupSizes().end());
  GuildCount = G;
  Statistics(k);
  StatsToStrings();
  FObservedShown = FObserved;
  if (!FDataDisplays.Made) PrepareDataDisplays();
  DisplayResults();
  RunFrame::WriteStopTime(TimeMemo);
  PageControl1->SetActivePage(InputSheet);
  RunFrame::Finish(this, Memo1, ses_string, mp1, mp2);
}

bool TGroupResults::ReplayLabels(Integer Iterations) {
  if (!FSetup.ShufflesLabels || !FSims.PrepareLabelIndices(FSetup.Index)) return false;
  // A run that writes each shuffled grid to a file makes the iterations here in turn.
  const bool saving = FSetup.Options->SaveMatrixCheckBox->Checked();
  GroupLabelChain chain(FSims, FSetup.Index, FSetup.FavoredStates, Iterations, GroupLabelChain::Workers(Iterations),
                        saving, FFavored, FGroupSeries, FMeans, FVariances);
  for (Integer i = 1; i <= Iterations; ++i) {
    chain.Add(i);
    if (RunFrame::Interrupted()) return true;
    if (saving) {
      FSims.SetLabels(chain.Labels());
      GuildWorkingToGrid(FSims, FData, FSimFileGrid);
      Zorvan->SaveSimulation(i, 0, FSimFileGrid);
    }
    RunFrame::StepProgress();
  }
  // The workers have the last batches still: meanwhile this thread makes what the results
  // show of the data alone.
  PrepareDataDisplays();
  chain.Finish();
  FSims.SetLabels(chain.Labels());
  return true;
}

bool TGroupResults::ReplayCells(Integer Iterations) {
  // A run that writes each shuffled grid to a file, or that has no processor to spare, makes
  // the iterations in turn.
  const int workers = GroupCellChain::Workers(Iterations);
  if (!FSetup.ShufflesCells || FSetup.FavoredStates || FSetup.Options->SaveMatrixCheckBox->Checked() ||
      workers == 0 || FSims.Sites() < 1)
    return false;
  GroupCellChain chain(FSims, FSetup.Index, FSetup.Cells, Iterations, workers, FGroupSeries, FMeans, FVariances);
  for (Integer i = 1; i <= Iterations; ++i) {
    chain.Add(i);
    if (RunFrame::Interrupted()) return true;
    RunFrame::StepProgress();
  }
  PrepareDataDisplays();
  chain.Finish();
  FSims.SetWorking(chain.Cells());
  return true;
}

void TGroupResults::PrepareDataDisplays() {
  FDataDisplays.Input = FData.Copy();
  FDataDisplays.Simulation = FData.Copy();
  FDataDisplays.InputText = FData.Text();
  FDataDisplays.Made = true;
}

// The matrix is held as the data's texts (and those of the input and simulation pages), the
// presence table, its working copy and the favored states' table, and each group's matrices
// in the run's scratch and in every worker's; the pair values of the largest group (grouping
// by species; every species for regions) likewise; every group keeps its index for every
// iteration and shows a row; every iteration keeps its mean, variance and favored states.
// Grouping by species, an index of pair values takes them from a table of every species pair
// of the data (held at 32 and at 16 bits while it is made, rows padded to whole vectors), and
// each scratch set marks every group's members over all the species, for up to four label
// sets at once.
bool TGroupResults::CheckMemoryNeed(Integer Groups, Integer LargestGroup) {
  const TRivErodovOzar* grid = Zorvan->MainGrid;
  const uint64_t species = static_cast<uint64_t>(std::max(grid->RowCount() - 1, 0));
  const uint64_t sites = static_cast<uint64_t>(std::max(grid->ColCount() - 1, 0));
  const uint64_t groups = static_cast<uint64_t>(std::max<Integer>(Groups, 0));
  const uint64_t iterations = static_cast<uint64_t>(std::max<Integer>(Iterations, 0));
  const uint64_t copies = 1 + static_cast<uint64_t>(std::max(0, GroupCellChain::Workers(Iterations)));
  const bool bySpecies = FSetup.Axis == GroupAxis::Species;
  const uint64_t pairing = bySpecies ? static_cast<uint64_t>(std::max<Integer>(LargestGroup, 0)) : species;
  const uint64_t pairs = pairing * (pairing > 0 ? pairing - 1 : 0) / 2;
  const String pairPhrase = (bySpecies ? "with a " + FSetup.GroupNoun + " of " : String("of ")) +
                            Counted(pairing, "species", "species") + " (" + CountText(pairs) + " species pairs)";
  TRunMemoryNeed need(FSetup.AnalysisName);
  if (bySpecies && species <= static_cast<uint64_t>(GroupPairTerms::kMaxSpecies) &&
      GroupPairTerms::Handles(FSetup.Index)) {
    const uint64_t padded = species + 32;
    const String tablePhrase = "of " + Counted(groups, FSetup.GroupNoun, FSetup.GroupNoun + "s") + " among " +
                               Counted(species, "species", "species");
    need.Add(tablePhrase, species * padded, sizeof(int32_t) + sizeof(int16_t))
        .Add(tablePhrase, SaturatedProduct(copies, groups),
             GroupPairTerms::kSets * (padded * sizeof(int16_t) + 16 * sizeof(int32_t)));
  }
  return need
      .Add("of " + Counted(species, "species", "species") + " over " + Counted(sites, "site", "sites"),
           (species + 1) * (sites + 1), 3 * RunFrame::kResultCellBytes + sizeof(int32_t) * (3 + 2 * copies))
      .Add(pairPhrase, pairs, 3 * sizeof(double) * copies)
      .Add("of " + Counted(groups, FSetup.GroupNoun, FSetup.GroupNoun + "s") + " over " +
               Counted(iterations, "iteration", "iterations"),
           groups, SaturatedSum(SaturatedProduct(iterations, sizeof(double)), 8 * RunFrame::kResultCellBytes))
      .Add("over " + Counted(iterations, "iteration", "iterations"), iterations, 4 * sizeof(double))
      .Check();
}

bool TGroupResults::Init() {
  const TRivErodovOzar* grid = Zorvan->MainGrid;
  const int R = grid->RowCount();
  const int C = grid->ColCount();
  const int64_t cells = static_cast<int64_t>(R) * C;
  String failure;
  if (cells < kGroupMinCells || cells > kGroupMaxCells)
    failure = kCellLimit;
  else if (R < FSetup.MinRows || C < FSetup.MinCols)
    failure = FSetup.TooFewMessage;
  if (failure.empty()) {
    Iterations = LeadingInt(FSetup.Options->IterationsEdit->Text());
    if (Iterations < 1)
      failure = kTooFewIterations;
    else if (Iterations > FSetup.MaxIterations)
      failure = FSetup.TooManyIterations;
  }
  if (!failure.empty()) {
    RunFrame::Fail(failure);
    return false;
  }
  Seed = LeadingInt(FSetup.Options->RandomSeedEdit->Text());
  CurrentSeed = RunFrame::SeedRandomSource(FSetup.Options->RandomSeedEdit->Text());
  Mean = mmeans = vmeans = mvariances = vvariances = 0;
  return true;
}

void TGroupResults::SeriesStatistics(Integer k, std::vector<double>& Values, bool Histogram, TGroupSeries& Series) {
  Series.P1 = Series.P2 = 0;
  Series.Less = Series.Equal = Series.Greater = 0;
  Series.Marker.clear();
  Series.Edges.clear();
  Series.Counts.clear();
  Series.Lower.clear();
  Series.Upper.clear();
  CalculateTailCounts(k, Values, Series.Observed, Series.P1, Series.P2, Series.Greater, Series.Equal, Series.Less);
  Series.Ses = StandardizedEffectSize(Series.Observed, Series.MeanValue, Series.Variance);
  if (k <= 0 || !Histogram) return;
  if (!PlaceEnds(Values, k)) QuickSortReals(Values, 0, k - 1);
  BuildHistogram_LastIndex(k - 1, Values, Series.Observed, Series.Marker);
  HistogramToTextAndColumns(Series.Edges, Series.Counts, Series.Lower, Series.Upper);
}

void TGroupResults::Statistics(Integer k) {
  // Every series' mean and variance at once: each group's, then the favored states', the
  // means' and the variances'.
  const size_t groups = static_cast<size_t>(GuildCount);
  std::vector<const double*> series;
  for (size_t g = 0; g < groups; ++g) series.push_back(FGroupSeries.data() + g * static_cast<size_t>(Iterations));
  series.insert(series.end(), {FFavored.data(), FMeans.data(), FVariances.data()});
  std::vector<double> means(series.size()), variances(series.size());
  CalculateMeanVariances(k, series, means.data(), variances.data());
  m_guildregion.assign(means.begin(), means.begin() + static_cast<std::ptrdiff_t>(groups));
  v_guildregion.assign(variances.begin(), variances.begin() + static_cast<std::ptrdiff_t>(groups));
  TGroupSeries* const all[] = {&FFavoredSeries, &FMeanSeries, &FVarianceSeries};
  for (size_t i = 0; i < 3; ++i) {
    all[i]->MeanValue = means[groups + i];
    all[i]->Variance = variances[groups + i];
  }
  FFavoredSeries.Observed = ObservedFavoredStates;
  FMeanSeries.Observed = Mean;
  FVarianceSeries.Observed = ObservedVariance;
  SeriesStatistics(k, FFavored, FSetup.FavoredStates, FFavoredSeries);
  SeriesStatistics(k, FMeans, true, FMeanSeries);
  SeriesStatistics(k, FVariances, true, FVarianceSeries);
  mmeans = FMeanSeries.MeanValue;
  vmeans = FMeanSeries.Variance;
  meanP1 = FMeanSeries.P1;
  meanP2 = FMeanSeries.P2;
  lmean = FMeanSeries.Less;
  emean = FMeanSeries.Equal;
  gmean = FMeanSeries.Greater;
  mvariances = FVarianceSeries.MeanValue;
  vvariances = FVarianceSeries.Variance;
  varianceP1 = FVarianceSeries.P1;
  varianceP2 = FVarianceSeries.P2;
  lvariance = FVarianceSeries.Less;
  evariance = FVarianceSeries.Equal;
  gvariance = FVarianceSeries.Greater;
  mfavoredstates = FFavoredSeries.MeanValue;
  vfavoredstates = FFavoredSeries.Variance;
  favoredStatesP1 = FFavoredSeries.P1;
  favoredStatesP2 = FFavoredSeries.P2;
  lfavoredstates = FFavoredSeries.Less;
  efavoredstates = FFavoredSeries.Equal;
  gfavoredstates = FFavoredSeries.Greater;
}

void TGroupResults::StatsToStrings() {
  its = IntToStr(Iterations);
  m = StatText(Mean);
  mm = StatText(mmeans);
  vm = StatText(vmeans);
  mp1 = StatText(meanP1);
  mp2 = StatText(meanP2);
  ses_string = StatText(FMeanSeries.Ses);
  ov = StatText(ObservedVariance);
  vmv = StatText(mvariances);
  vvv = StatText(vvariances);
  vp1 = StatText(varianceP1);
  vp2 = StatText(varianceP2);
  v_ses_string = StatText(FVarianceSeries.Ses);
  ofs = StatText(ObservedFavoredStates);
  fsm = StatText(mfavoredstates);
  fsv = StatText(vfavoredstates);
  fsp1 = StatText(favoredStatesP1);
  fsp2 = StatText(favoredStatesP2);
  fs_ses_string = StatText(FFavoredSeries.Ses);
}

void TGroupResults::AddSummaryBlock(TStrings* Lines, const char* Title, const TGroupSeries& Series) {
  Lines->Add(Title);
  Lines->Add("Observed index = " + StatText(Series.Observed));
  Lines->Add("Mean of simulated indices = " + StatText(Series.MeanValue));
  Lines->Add("Variance of simulated indices = " + StatText(Series.Variance));
  Lines->Add(kLowerTailLabel + StatText(Series.P1));
  Lines->Add(kUpperTailLabel + StatText(Series.P2));
  Lines->Add("");
  Lines->Add("Number of times observed index < simulated indices = " + IntToStr(Series.Less));
  Lines->Add("Number of times observed index = simulated indices = " + IntToStr(Series.Equal));
  Lines->Add("Number of times observed index > simulated indices = " + IntToStr(Series.Greater));
  Lines->Add(kSesLabel + StatText(Series.Ses));
  Lines->Add("");
  Lines->Add("Simulation frequencies:");
  Lines->Add("Histogram          # Simulations");
  for (const String& line : HistogramSummaryLines(Series.Edges, Series.Counts, kHistogramLines)) Lines->Add(line);
  Lines->Add(kRule);
  Lines->Add("");
}

void TGroupResults::SummaryDisplay() {
  const TRivErodovOzar* data = Zorvan->MainGrid;
  // Built apart and set at once: a memo re-splits its whole text on every line added.
  TStringList summary;
  TStrings* lines = &summary;
  lines->Add("Input file = " + Zorvan->FileName);
  lines->Add("Rows = " + IntToStr(data->RowCount() - 1) + "; Columns = " + IntToStr(data->ColCount() - 1));
  lines->Add("Iterations = " + its);
  lines->Add("Random seed = " + IntToStr(CurrentSeed));
  lines->Add(FSetup.GroupingLine);
  lines->Add(FSetup.GroupCountLabel + IntToStr(GuildCount));
  lines->Add(FSetup.IndexLine);
  lines->Add(FSetup.OptionLine);
  lines->Add(kRule);
  lines->Add("");
  AddSummaryBlock(lines, "INDEX", FMeanSeries);
  AddSummaryBlock(lines, "VARIANCE", FVarianceSeries);
  if (FSetup.SummaryHasFavoredBlock) AddSummaryBlock(lines, "FAVORED STATES", FFavoredSeries);
  lines->Add(FSetup.GroupSection);
  lines->Add("");
  AddGridLines(lines, GuildsRegionsGrid);
  lines->Add(kRule);
  lines->Add("");
  lines->Add("INPUT MATRIX:");
  lines->Add("");
  // The input matrix's lines, joined while the last iterations were evaluated, and an empty
  // line after them.
  Memo1->Lines()->SetText(summary.Text() + FDataDisplays.InputText + "\r\n");
}
