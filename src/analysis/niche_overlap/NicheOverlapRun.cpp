// The niche-overlap run: checks and preparation, the observed pair overlaps, the iterations of
// the chosen algorithm, the statistics of the pair overlaps' mean and variance, and the
// summary text.
#include <cmath>

#include "analysis/common/CellNumber.h"
#include "analysis/common/IterationPipeline.h"
#include "analysis/common/ZorvanHelpersGrid.h"
#include "analysis/common/ZorvanHelpersStatistics.h"
#include "analysis/niche_overlap/NicheOverlapMain.h"
#include "analysis/niche_overlap/NicheOverlapOptions.h"
#include "analysis/niche_overlap/NicheOverlapUDefined.h"
#include "app/ResultsFormParts.h"
#include "analysis/common/RunMemoryNeed.h"
#include "app/RunFrame.h"
#include "app/ZorvanMain.h"
#include "classlib/Dialogs.h"
#include "classlib/StringList.h"
#include "classlib/SysUtils.h"

namespace {

constexpr Integer kNicheMaxIterations = 1000000;

// The histogram block of the summary: line k of the edges text, two blanks, line k of the
// counts text, for the empty first line and the 12 bins.
void AddHistogramLines(TStrings* Lines, const String& Edges, const String& Counts) {
  TStringList edges, counts;
  edges.SetText(Edges);
  counts.SetText(Counts);
  for (int k = 0; k <= 12; ++k) {
    const String e = k < edges.Count() ? edges.Strings(k) : String();
    const String c = k < counts.Count() ? counts.Strings(k) : String();
    Lines->Add(e + "  " + c);
  }
}

}  // namespace

void TNicheOverlap::Run() {
  RunFrame::TRunScope scope;
  // Cleared here rather than just before the loop, so that an abort pressed while the progress
  // window comes up is not lost.
  Zorvan->InterruptFlag = false;
  RunFrame::WriteStartTime(TimeMemo);
  if (!Init()) {
    RunFrame::Fail("Initialization failed.");
    return;
  }

  // Observed: proportions of the (weighted) observed matrix and their pair overlaps.
  FSims.StandardizeMatrix();
  if (!ImplementResourceState()) {
    RunFrame::Fail("Initialization failed.");
    return;
  }
  IndexArray(FRunPairs);
  const Integer pairs = static_cast<Integer>(FRunPairs.size());
  CalculateMeanVariance(pairs, FRunPairs, FRunMean, FRunVariance);

  RunFrame::StartProgress("Niche Overlap");

  // Sized once; an iteration allocates nothing. The matrices are drawn and their pair
  // overlaps computed on worker threads (here when each matrix is saved); the files, the
  // messages and the progress stay here.
  const Integer iterations = FIn.Iterations;
  FMeans.assign(static_cast<size_t>(iterations), 0.0);
  FVariances.assign(FMeans.size(), 0.0);
  std::function<void(Integer, const std::vector<double>&)> save;
  if (FIn.SaveMatrices)
    save = [this](Integer n, const std::vector<double>& drawn) {
      CopySimulated(drawn);
      Zorvan->SaveSimulation_3(n, 0, SimulatedMatrix);
    };
  const bool completed = FSims.Simulate(
      iterations, NicheOverlapSims::Workers(iterations), [](Integer) { return !RunFrame::Interrupted(); },
      save, [](Integer) { RunFrame::StepProgress(); }, FMeans, FVariances);
  if (!completed) return;

  CopySimulated(FSims.SimulatedMatrix());
  // The proportions of the last matrix, as the iterations left them.
  FSims.StandardizeSimMatrix();
  const int S = FSims.Species(), N = FSims.States();
  StandardizedMatrix.SetLength(N + 1, S + 1);
  for (int s = 0; s < S; ++s)
    for (int c = 0; c < N; ++c) StandardizedMatrix[c + 1][s + 1] = FSims.StandardizedMatrix()[static_cast<size_t>(s) * N + c];
  FObservedPairs = FRunPairs;
  Statistics();
  StatsToStrings();
  DisplayResults();
  RunFrame::WriteStopTime(TimeMemo);
  PageControl1->SetActivePage(InputSheet);
  RunFrame::Finish(this, Memo1, ses_string, mP1, mP2);
}

bool TNicheOverlap::Init() {
  const TRivErodovOzar* grid = Zorvan->MainGrid;
  if (grid->RowCount() < 3) {
    RunFrame::Fail("Must have at least 2 rows of data for niche overlap.");
    return false;
  }
  const TNicheOverlapOpts* o = NicheOverlapOpts;
  CurrentSeed = RunFrame::SeedRandomSource(o->RandomSeedEdit->Text());
  if (Zorvan->Iterations < 1 || Zorvan->Iterations > kNicheMaxIterations) {
    RunFrame::Fail("Iterations must be between 1 and 1,000,000.");
    return false;
  }

  if (!CheckMemoryNeed(grid->RowCount() - 1, grid->ColCount() - 1, Zorvan->Iterations)) return false;

  // Everything the run reads is taken now, once.
  FIn = TRunInputs{};
  FIn.Iterations = Zorvan->Iterations;
  FIn.RelaxedBreadth = o->NicheBreadthGroup->ItemIndex() == TNicheOverlapOpts::kBreadthRelaxed;
  FIn.RetainedZeros = o->ZeroStatesGroup->ItemIndex() == TNicheOverlapOpts::kZerosRetained;
  FIn.Algorithm = ChooseNicheAlgorithm(FIn.RelaxedBreadth, FIn.RetainedZeros);
  FIn.Index = o->IndexGroup->ItemIndex() == TNicheOverlapOpts::kCzekanowski ? NicheIndex::Czekanowski
                                                                            : NicheIndex::Pianka;
  FIn.UserDefined = o->ResourceStatesGroup->ItemIndex() == TNicheOverlapOpts::kUserDefined;
  FIn.SaveMatrices = o->SaveMatrixCheckBox->Checked();
  const int R = grid->RowCount(), C = grid->ColCount();
  FIn.Cells.assign(static_cast<size_t>(R), std::vector<String>(static_cast<size_t>(C)));
  for (int r = 0; r < R; ++r)
    for (int c = 0; c < C; ++c) FIn.Cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = grid->Cells(c, r);
  if (FIn.UserDefined && !CheckWeights()) return false;

  Algorithm = static_cast<Integer>(FIn.Algorithm);
  return SetUpMatrices();
}

// The run keeps every species pair's overlap twice (the run's and the observed list), each
// worker a batch of simulated lists, and the results show the pairs as a triangle and as one row
// per pair: all of it grows with the square of the species count. The matrix itself is copied
// as text (the cells the run reads, the input and simulation pages) and held as numbers (the
// observed, simulated and proportion matrices, each worker's own two): that grows with species
// times states. Either is refused before any of it is made when it cannot be held, naming what
// takes the most.
bool TNicheOverlap::CheckMemoryNeed(int Species, int States, Integer Iterations) {
  const uint64_t species = static_cast<uint64_t>(std::max(Species, 0));
  const uint64_t pairs = static_cast<uint64_t>(PairCount(Species));
  const uint64_t workers = static_cast<uint64_t>(std::max(1, NicheOverlapSims::Workers(Iterations)));
  const uint64_t cells = (species + 1) * static_cast<uint64_t>(std::max(States, 0) + 1);
  const String pairPart = "of " + CountText(species) + " species (" + CountText(pairs) + " species pairs)";
  TRunMemoryNeed need("Niche overlap");
  need.Add(pairPart, pairs, sizeof(double) * (2 + workers * NicheOverlapSims::kBatch))
      .Add(pairPart, (species + 1) * species + 3 * pairs, RunFrame::kResultCellBytes)
      .Add("of " + CountText(species) + " species over " + CountText(static_cast<uint64_t>(std::max(States, 0))) +
               " resource states",
           cells, 3 * RunFrame::kResultCellBytes + sizeof(double) * (7 + 2 * workers) + 1)
      .Add("over " + Counted(static_cast<uint64_t>(std::max<Integer>(Iterations, 0)), "iteration", "iterations"),
           static_cast<uint64_t>(std::max<Integer>(Iterations, 0)), 2 * sizeof(double));
  return need.Check();
}

// The weights the run divides by: one per resource state, each a finite number above 0.
bool TNicheOverlap::CheckWeights() {
  const TStringGrid* weights = NicheOverlapUserDefined->SitesWeightsGrid;
  if (weights->RowCount() != Zorvan->MainGrid->ColCount()) {
    RunFrame::Fail("Weights row count must = MainGrid col count.");
    return false;
  }
  // A grid without its weights column reads every weight as 0 and fails here.
  if (!NicheOverlapUserDefined->TestUserDefined()) {
    RunFrame::Fail("");
    return false;
  }
  for (int r = 1; r < weights->RowCount(); ++r) FIn.Weights.push_back(CellReal(weights->Cells(1, r)));
  return true;
}

// Reads the observed matrix; every species needs a positive total.
bool TNicheOverlap::SetUpMatrices() {
  const int R = static_cast<int>(FIn.Cells.size());
  const int C = static_cast<int>(FIn.Cells[0].size());
  const NicheInput input = ReadNicheInput(R - 1, C - 1, [this](int c, int s) {
    return FIn.Cells[static_cast<size_t>(s + 1)][static_cast<size_t>(c + 1)];
  });
  FSims.Begin(input, FIn.Algorithm, FIn.Index);
  ObservedMatrix.SetLength(C, R);
  SimulatedMatrix.SetLength(C, R);
  CopyObserved();
  if (!CheckRowTotals_Real(ObservedMatrix)) {
    Zorvan->InterruptFlag = true;
    return false;
  }
  return true;
}

// Every species needs a positive total also after the division by the weights, which may
// turn a mixed-sign row's total.
bool TNicheOverlap::ImplementResourceState() {
  if (!FIn.UserDefined) return true;
  FSims.UserDefined(FIn.Weights);
  CopyObserved();
  if (!CheckRowTotals_Real(ObservedMatrix)) {
    Zorvan->InterruptFlag = true;
    return false;
  }
  FSims.StandardizeMatrix();
  return true;
}

void TNicheOverlap::CopyObserved() {
  const int S = FSims.Species(), N = FSims.States();
  for (int s = 0; s < S; ++s)
    for (int c = 0; c < N; ++c) ObservedMatrix[c + 1][s + 1] = FSims.Observed()[static_cast<size_t>(s) * N + c];
  CalculateMargins_Real(ObservedMatrix);
}

void TNicheOverlap::IndexArray(std::vector<double>& List) {
  if (FIn.Index == NicheIndex::Czekanowski) {
    FSims.CzekanowskiIndexArray(List);
  } else {
    FSims.PiankaIndexArray(List);
  }
}

void TNicheOverlap::CopySimulated(const std::vector<double>& Simulated) {
  const int S = FSims.Species(), N = FSims.States();
  for (int s = 0; s < S; ++s)
    for (int c = 0; c < N; ++c) SimulatedMatrix[c + 1][s + 1] = Simulated[static_cast<size_t>(s) * N + c];
}

// Every statistic works on the full-precision overlaps, means and variances, observed and
// simulated alike, not on the texts the pages show (7 significant digits for a pair, 5 decimals
// for a mean or variance): rounded on one side only, a simulated matrix equal to the observed
// one would count as "greater" in every iteration.
void TNicheOverlap::Statistics() {
  const Integer n = FIn.Iterations;
  Mean = FRunMean;
  Variance = FRunVariance;
  CalculateMeanVariance(n, FMeans, mmeans, vmeans);
  CalculateMeanVariance(n, FVariances, mvariances, vvariances);
  CalculateTailCounts(n, FMeans, Mean, meanP1, meanP2, gmean, emean, lmean);
  CalculateTailCounts(n, FVariances, Variance, varianceP1, varianceP2, gvariance, evariance, lvariance);
  String counts;
  QuickSortReals(FMeans, 0, n - 1);
  BuildHistogram_LastIndex(n - 1, FMeans, Mean, FMeanMarker);
  HistogramToText(FMeanEdges, FMeanCounts);
  HistogramToColumns(FMeanLower, FMeanUpper, counts);
  QuickSortReals(FVariances, 0, n - 1);
  BuildHistogram_LastIndex(n - 1, FVariances, Variance, FVarianceMarker);
  HistogramToText(FVarianceEdges, FVarianceCounts);
  HistogramToColumns(FVarianceLower, FVarianceUpper, counts);
  ses = StandardizedEffectSize(Mean, mmeans, vmeans);
}

void TNicheOverlap::StatsToStrings() {
  its = IntToStr(FIn.Iterations);
  m = StatText(Mean);
  v = StatText(Variance);
  mm = StatText(mmeans);
  vm = StatText(vmeans);
  mv = StatText(mvariances);
  vv = StatText(vvariances);
  lm = IntToStr(lmean);
  em = IntToStr(emean);
  gm = IntToStr(gmean);
  lv = IntToStr(lvariance);
  ev = IntToStr(evariance);
  gv = IntToStr(gvariance);
  mP1 = StatText(meanP1);
  mP2 = StatText(meanP2);
  vP1 = StatText(varianceP1);
  vP2 = StatText(varianceP2);
  ses_string = StatText(ses);
}

void TNicheOverlap::SummaryDisplay() {
  const std::vector<std::vector<String>>& cells = FIn.Cells;
  // Built apart and set at once: a memo re-splits its whole text on every line added.
  TStringList summary;
  TStrings* lines = &summary;
  lines->Add("Input file = " + Zorvan->FileName);
  lines->Add("Rows = " + IntToStr(static_cast<Integer>(cells.size()) - 1) +
             "; Columns = " + IntToStr(static_cast<Integer>(cells[0].size()) - 1));
  lines->Add("Iterations = " + its);
  lines->Add("Random seed = " + IntToStr(CurrentSeed));
  lines->Add(FIn.UserDefined ? "Resource State = User-defined" : "Resource State = Equiprobable");
  lines->Add("Randomization Algorithm " + IntToStr(Algorithm));
  lines->Add(FIn.RelaxedBreadth ? "Niche Breadth = Relaxed" : "Niche Breadth = Retained");
  lines->Add(FIn.RetainedZeros ? "Zero States = Retained" : "Zero States = Reshuffled");
  lines->Add(FIn.Index == NicheIndex::Czekanowski ? "Czekanowski Index" : "Pianka Index");
  lines->Add(kRule);
  lines->Add("");
  lines->Add("Observed mean = " + m);
  lines->Add("Mean of simulated indices = " + mm);
  lines->Add("Variance of simulated indices = " + vm);
  lines->Add("");
  lines->Add("Number of times Observed index < simulated indices = " + lm);
  lines->Add("Number of times Observed index = simulated indices = " + em);
  lines->Add("Number of times Observed index > simulated indices = " + gm);
  lines->Add("Standardized Effect Size = " + ses_string);
  lines->Add("p(observed <= expected) = " + mP1);
  lines->Add("p(observed >= expected) = " + mP2);
  lines->Add("");
  lines->Add("Simulation frequencies");
  lines->Add("Histogram          # Simulations");
  AddHistogramLines(lines, FMeanEdges, FMeanCounts);
  lines->Add(kRule);
  lines->Add("");
  lines->Add("Observed variance = " + v);
  lines->Add("");
  lines->Add("Mean of simulated variances = " + mv);
  lines->Add("Variance of simulated variances = " + vv);
  lines->Add("");
  lines->Add("Number of times Observed variance < simulated variances = " + lv);
  lines->Add("Number of times Observed variance = simulated variances = " + ev);
  lines->Add("Number of times Observed variance > simulated variances = " + gv);
  lines->Add("");
  lines->Add("p(observed <= expected) = " + vP1);
  lines->Add("p(observed >= expected) = " + vP2);
  lines->Add("");
  lines->Add("Simulation frequencies:");
  lines->Add("Histogram          # Simulations");
  AddHistogramLines(lines, FVarianceEdges, FVarianceCounts);
  lines->Add(kRule);
  lines->Add("");
  lines->Add("INPUT MATRIX:");
  lines->Add("");
  // The input page holds the matrix the run read.
  AddGridLines(lines, InputGrid);
  Memo1->Lines()->SetText(summary.Text());
}
