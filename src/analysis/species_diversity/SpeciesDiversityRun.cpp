// The species-diversity run: checks, the observed index, the sampling levels and the
// subsamples of every level (the input is read in SpeciesDiversityInput.cpp, the results
// written in SpeciesDiversityReport.cpp).
#include <algorithm>
#include <limits>

#include "analysis/species_diversity/SpeciesDiversityLevels.h"
#include "analysis/species_diversity/SpeciesDiversityMain.h"
#include "analysis/species_diversity/SpeciesDiversityOptions.h"
#include "analysis/species_diversity/SpeciesDiversityReplay.h"
#include "analysis/common/RunMemoryNeed.h"
#include "app/ProgressSims.h"
#include "app/RunFrame.h"
#include "app/ZorvanMain.h"
#include "classlib/Math.h"
#include "classlib/SysUtils.h"

namespace {

constexpr Integer kDiversityMaxIterations = 10000;
constexpr int64_t kDiversityMinCells = 4;
constexpr int64_t kDiversityMaxCells = 241101;
constexpr Integer kMaxLevels = 50;
// Counts, totals and tallies are 32-bit; a subsample must stay within that range.
constexpr int64_t kMaxIndividuals = std::numeric_limits<Integer>::max();

constexpr const char* kLevelBelowOne = "Abundance level < 1. Aborting simulation.";
constexpr const char* kCountsTooLarge = "Too many individuals: a subsample must hold fewer than 2147483648.";

}  // namespace

void TSpeciesDiversity::Run() {
  RunFrame::TRunScope scope;
  const bool samples = SpeciesDiversityOpts->SpeciesGroup->ItemIndex() == kUnitSamples;
  AbundanceCurveSheet->SetTabVisible(samples);
  Abundancecurve1->SetEnabled(samples);
  if (!Init()) {
    RunFrame::Fail("Initialization failed.");
    return;
  }
  // Cleared before the progress window comes up, so that an abort pressed then is not lost.
  Zorvan->InterruptFlag = false;
  RunFrame::StartProgress("Species Diversity");
  RunFrame::WriteStartTime(TimeMemo);
  if (samples ? RunSample() : RunIndividual()) FinishRun(samples);
}

// Each refusal goes through the run frame, so that within a batch it is the reason the batch
// stops at this file, in the one box that names the file.
bool TSpeciesDiversity::Init() {
  FIterations = Zorvan->Iterations;
  if (FIterations < 1) {
    RunFrame::Fail("Iterations must be greater than 0.");
    return false;
  }
  if (FIterations > kDiversityMaxIterations) {
    RunFrame::Fail("Iterations must be fewer than 10,000.");
    return false;
  }
  CurrentSeed = RunFrame::SeedRandomSource(SpeciesDiversityOpts->RandomSeedEdit->Text());
  const TRivErodovOzar* grid = Zorvan->MainGrid;
  if (grid->RowCount() < 3) {
    RunFrame::Fail("Must have at least 2 rows of data for species diversity.");
    return false;
  }
  const int64_t cells = static_cast<int64_t>(grid->RowCount()) * grid->ColCount();
  if (cells > kDiversityMaxCells || cells < kDiversityMinCells) {
    RunFrame::Fail("4 < Cell limit < 240000, e.g. 2400x100.");
    return false;
  }
  return true;
}

// Individuals: every species is held in the tally, the pool and its working copy (and those of
// every worker) and shown on the tally page. Samples: every count is held in the samples'
// matrix and as a presence bit, every sample is picked and may be drawn up to the largest
// level. Every level keeps a value (and, of samples, the individuals drawn) for every
// iteration and shows a curve row.
bool TSpeciesDiversity::CheckMemoryNeed(int Species, int Samples, int Levels, Integer LargestLevel) {
  const uint64_t species = static_cast<uint64_t>(std::max(Species, 0));
  const uint64_t samples = static_cast<uint64_t>(std::max(Samples, 0));
  const uint64_t levels = static_cast<uint64_t>(std::max(Levels, 0));
  const uint64_t iterations = static_cast<uint64_t>(std::max<Integer>(FIterations, 0));
  const uint64_t copies = 2 + static_cast<uint64_t>(std::max(0, SubsampleReplay::Workers(FIterations)));
  const bool individuals = samples == 0;
  const uint64_t perLevel = SaturatedSum(SaturatedProduct(iterations, (individuals ? 1 : 2) * sizeof(double)),
                                         8 * RunFrame::kResultCellBytes);
  TRunMemoryNeed need("Species diversity");
  if (individuals)
    need.Add("of " + Counted(species, "species", "species"), species,
             sizeof(Integer) * (1 + 2 * copies) + 2 * RunFrame::kResultCellBytes);
  else
    need.Add("of " + Counted(species, "species", "species") + " in " + Counted(samples, "sample", "samples"),
             SaturatedProduct(species, samples), sizeof(Integer) + 1)
        .Add("of " + Counted(species, "species", "species") + " in " + Counted(samples, "sample", "samples"), species,
             sizeof(Integer) + 2 * RunFrame::kResultCellBytes)
        .Add("of " + Counted(species, "species", "species") + " in " + Counted(samples, "sample", "samples"), samples,
             sizeof(Integer) + sizeof(int64_t))
        .Add("drawing " + Counted(static_cast<uint64_t>(std::max<Integer>(LargestLevel, 0)), "sample", "samples") +
                 " at one level",
             static_cast<uint64_t>(std::max<Integer>(LargestLevel, 0)), sizeof(Integer));
  need.Add("of " + Counted(levels, individuals ? "abundance level" : "sample level",
                           individuals ? "abundance levels" : "sample levels") +
               " over " + Counted(iterations, "iteration", "iterations"),
           levels, perLevel);
  return need.Check();
}

bool TSpeciesDiversity::Refuse(const String& Message) {
  RunFrame::Fail(Message);
  return false;
}

bool TSpeciesDiversity::EndWithoutResults() {
  // A subsample without individuals: the flag stays as it was, so a batch goes on.
  if (Progress->Visible()) Progress->Close();
  return false;
}

DiversityIndexKind TSpeciesDiversity::SelectedIndex() const {
  const int item = SpeciesDiversityOpts->IndexList->ItemIndex();
  return item >= 1 && item <= 3 ? static_cast<DiversityIndexKind>(item) : DiversityIndexKind::Richness;
}

void TSpeciesDiversity::getNonZeroRows(const std::vector<Integer>& Counts) {
  NonZeroRows = SpeciesRichness(Counts);
  indexResult = NonZeroRows;
}

void TSpeciesDiversity::getIndividualsCount(const std::vector<Integer>& Counts, Int64& Total) {
  Total = 0;
  for (Integer c : Counts) Total += c;
}

bool TSpeciesDiversity::DetermineIndex(const std::vector<Integer>& Counts, Int64 n) {
  if (n < 1) {
    RunFrame::ShowCheck(kLevelBelowOne);
    return false;
  }
  const DiversityIndexKind kind = SelectedIndex();
  if (kind == DiversityIndexKind::Richness)
    getNonZeroRows(Counts);
  else
    indexResult = DiversityIndex(kind, Counts, n);
  return true;
}

// ---- individuals of one column

bool TSpeciesDiversity::RunIndividual() {
  TSpeciesDiversityOpts* o = SpeciesDiversityOpts;
  FColumn = AnalysedColumn();
  ColumnToList(FColumn, FCounts);
  if (!CountsAreValid(FColumn, FColumn)) return false;
  getNonZeroRows(FCounts);
  if (NonZeroRows <= 0) return Refuse("Non zero rows <= 0.");
  Int64 N = 0;
  getIndividualsCount(FCounts, N);
  if (N > kMaxIndividuals) return Refuse(kCountsTooLarge);
  individualsCount = N;
  if (!DetermineIndex(FCounts, N)) return Refuse("");
  const double observed = indexResult;
  PrepareCurve(DiversityCurveStringGrid, 1);
  WriteObservedRow(DiversityCurveStringGrid, IntToStr(static_cast<Integer>(N)), observed);

  const bool userLevels = o->AbundanceLevelsGroup->ItemIndex() == kLevelsUserDefined;
  if (!userLevels) {
    NumLevels = std::min(NonZeroRows + 1, kMaxLevels);
    // Levels the rule cannot fill below N are left out.
    Levels = setDefaultAbundanceLevels(static_cast<Integer>(N), NumLevels);
  } else {
    Levels = getAbundanceLevels();
  }
  NumLevels = static_cast<Integer>(Levels.size());
  if (NumLevels > kMaxLevels) return Refuse("Abundance list is too large. Limit is 50 abundance levels. ");
  if (NumLevels < 1) return Refuse("Abundance list count < 0. Cannot run simulation.");
  if (std::any_of(Levels.begin(), Levels.end(), [N](Integer level) { return level > N; }))
    return Refuse("Abundance list invalid.");
  const bool accumulation = o->RandomizationGroup->ItemIndex() == kAccumulationCurve;
  // An accumulation extends one subsample: a smaller level after a larger one cannot be drawn.
  if (accumulation && !std::is_sorted(Levels.begin(), Levels.end())) return Refuse("Abundance list invalid.");
  if (!CheckMemoryNeed(static_cast<int>(FCounts.size()), 0, NumLevels, 0)) return false;
  Progress->SetCaption("Zorvan:Simulating... Abundance level = " + IntToStr(NumLevels));

  const size_t I = static_cast<size_t>(FIterations);
  const size_t S = FCounts.size();
  FTally.assign(S, 0);
  FValues.assign(static_cast<size_t>(NumLevels) * I, 0.0);
  FPool.Assign(FCounts);
  FWork.Assign(FCounts);
  const bool saving = o->SaveMatrixCheckBox->Checked();
  // A subsample may be billions of draws: they let messages run on the run frame's budget.
  const PollFn poll = RunFrame::PollOnBudget;
  if (!accumulation) {
    for (Integer i = 0; i < NumLevels; ++i) {
      const Integer level = Levels[static_cast<size_t>(i)];
      Progress->SetCaption("Zorvan simulating, Abundance Level: " + IntToStr(level));
      // The level's subsamples are drawn on worker threads (a level below 1 ends the run at
      // its first subsample, and a huge one is drawn here, polling as it goes).
      if (level >= 1 && level <= SubsampleReplay::kMostDraws) {
        SubsampleReplay replay(FPool, SelectedIndex(), {level}, SubsampleReplay::Workers(FIterations), FValues, I,
                               static_cast<size_t>(i));
        for (size_t t = 0; t < I; ++t) {
          if (RunFrame::Interrupted()) return false;
          replay.Add(t);
        }
        replay.Finish();
        replay.LastTally(FTally);
        SaveLevelSimulation(i + 1);
        LevelDone();
        continue;
      }
      for (size_t t = 0; t < I; ++t) {
        if (RunFrame::Interrupted()) return false;
        std::fill(FTally.begin(), FTally.end(), 0);
        if (!DoRandomDraw(FPool, level, FWork, FTally, poll)) {
          RunFrame::Abandon();
          return false;
        }
        if (!DetermineIndex(FTally, level)) return EndWithoutResults();
        FValues[static_cast<size_t>(i) * I + t] = indexResult;
      }
      SaveLevelSimulation(i + 1);
      LevelDone();
    }
  } else if (!saving && Levels.front() >= 1 && Levels.back() <= SubsampleReplay::kMostDraws) {
    // Every iteration's subsample is drawn on worker threads.
    SubsampleReplay replay(FPool, SelectedIndex(), Levels, SubsampleReplay::Workers(FIterations), FValues, I, 0);
    for (size_t t = 0; t < I; ++t) {
      individualsCount = N;
      if (RunFrame::Interrupted()) return false;
      replay.Add(t);
      RunFrame::StepProgress();
    }
    replay.Finish();
    replay.LastTally(FTally);
    individualsCount = N - Levels.back();
  } else {
    for (size_t t = 0; t < I; ++t) {
      individualsCount = N;
      if (RunFrame::Interrupted()) return false;
      FWork.CopyFrom(FPool);
      std::fill(FTally.begin(), FTally.end(), 0);
      Integer drawn = 0;
      for (Integer i = 0; i < NumLevels; ++i) {
        const Integer level = Levels[static_cast<size_t>(i)];
        if (!Accumulation_DoRandomDraw(FWork, level - drawn, FTally, poll)) {
          RunFrame::Abandon();
          return false;
        }
        drawn = level;
        individualsCount = FWork.Total();
        if (!DetermineIndex(FTally, level)) return EndWithoutResults();
        FValues[static_cast<size_t>(i) * I + t] = indexResult;
      }
      if (saving) {
        ShowTally();
        Zorvan->SaveSimulation(static_cast<Integer>(t), 0, SimulationStringGrid);
      }
      RunFrame::StepProgress();
    }
  }
  PrepareCurve(DiversityCurveStringGrid, NumLevels);
  WriteObservedRow(DiversityCurveStringGrid, IntToStr(static_cast<Integer>(N)), observed);
  WriteLevelRows(DiversityCurveStringGrid, FValues);
  ShowTally();
  return true;
}

// ---- whole samples

bool TSpeciesDiversity::RunSample() {
  TSpeciesDiversityOpts* o = SpeciesDiversityOpts;
  const Integer M = Zorvan->MainGrid->ColCount() - 1;
  if (!SampleColumnsToMatrix(FSamples, FCounts)) return false;
  getNonZeroRows(FCounts);
  if (NonZeroRows <= 0) return Refuse("Non zero rows <= 0.");
  int64_t total = 0, largestSample = 0;
  for (Integer j = 0; j < M; ++j) {
    int64_t sample = 0;
    for (int s = 0; s < FSamples.Rows(); ++s) sample += FSamples[j][s];
    total += sample;
    largestSample = std::max(largestSample, sample);
  }
  individualsCount = total;

  if (o->SampleLevelsGroup->ItemIndex() != kLevelsUserDefined) {
    NumLevels = std::min(static_cast<Integer>(Round(M * 0.4)), kMaxLevels);
    if (NumLevels == 0) Zorvan->InterruptFlag = true;
    // Levels beyond the number of samples are left out.
    Levels = SetDefaultSampleLevels(M, NumLevels);
  } else {
    Levels = getAbundanceLevels();
    if (static_cast<Integer>(Levels.size()) > M) return Refuse("Sample Level > Number of Columns.");
  }
  NumLevels = static_cast<Integer>(Levels.size());
  if (NumLevels < 1) return Refuse("Sample level < 1. Cannot run simulation.");
  if (std::any_of(Levels.begin(), Levels.end(), [M](Integer level) { return level > M; }))
    return Refuse("Sample levels are invalid.");
  const bool accumulation = o->RandomizationGroup->ItemIndex() == kAccumulationCurve;
  // Drawn with replacement, a level may take the largest sample that many times.
  const Integer largestLevel = *std::max_element(Levels.begin(), Levels.end());
  if (total > kMaxIndividuals || (accumulation && largestSample > kMaxIndividuals / largestLevel))
    return Refuse(kCountsTooLarge);
  if (!CheckMemoryNeed(static_cast<int>(FCounts.size()), M, NumLevels, largestLevel)) return false;

  if (!DetermineIndex(FCounts, total)) return Refuse("");
  PrepareCurve(DiversityCurveStringGrid, NumLevels);
  PrepareCurve(DiversityCurveStringGrid2, NumLevels);
  WriteObservedRow(DiversityCurveStringGrid, IntToStr(M), indexResult);
  WriteObservedRow(DiversityCurveStringGrid2, IntToStr(M), static_cast<double>(total));
  Zorvan->InterruptFlag = false;

  const size_t I = static_cast<size_t>(FIterations);
  FTally.assign(FCounts.size(), 0);
  FPicked.assign(static_cast<size_t>(M), 0);
  FValues.assign(static_cast<size_t>(NumLevels) * I, 0.0);
  FDrawn.assign(FValues.size(), 0.0);
  // Richness needs only which species a subsample holds: its samples' bits, not their counts.
  // A level's last subsample is still added up, for the tally shown and saved.
  const bool richness = SelectedIndex() == DiversityIndexKind::Richness;
  if (richness) {
    FPresence.Assign(FSamples);
    FDrawnSamples.assign(static_cast<size_t>(largestLevel), 0);
  }
  for (Integer i = 0; i < NumLevels; ++i) {
    const Integer level = Levels[static_cast<size_t>(i)];
    Progress->SetCaption("Zorvan simulating, Sample Level: " + IntToStr(level));
    for (size_t t = 0; t < I; ++t) {
      if (RunFrame::Interrupted()) return false;
      if (richness && t + 1 < I) {
        if (!SampleRichness(level, accumulation, FDrawn[static_cast<size_t>(i) * I + t])) return EndWithoutResults();
        FValues[static_cast<size_t>(i) * I + t] = indexResult;
        continue;
      }
      std::fill(FTally.begin(), FTally.end(), 0);
      if (accumulation) {
        DoSampleDrawAccumulation(FSamples, level, FTally);
      } else if (!DoSampleDrawIndependent(FSamples, level, FPicked, FTally)) {
        RunFrame::ShowCheck("Unable to independent sample.");
        Zorvan->InterruptFlag = true;
      }
      Int64 individuals = 0;
      getIndividualsCount(FTally, individuals);
      FDrawn[static_cast<size_t>(i) * I + t] = static_cast<double>(individuals);
      if (!DetermineIndex(FTally, individuals)) return EndWithoutResults();
      FValues[static_cast<size_t>(i) * I + t] = indexResult;
    }
    SaveLevelSimulation(i + 1);
    LevelDone();
  }
  ShowTally();
  WriteLevelRows(DiversityCurveStringGrid, FValues);
  WriteLevelRows(DiversityCurveStringGrid2, FDrawn);
  return true;
}

bool TSpeciesDiversity::SampleRichness(Integer Level, bool Accumulation, double& Drawn) {
  const Integer M = FSamples.Cols();
  int64_t individuals = 0;
  int32_t held = 0;
  const std::span<const Integer> drawn(FDrawnSamples.data(), static_cast<size_t>(Level));
  bool picked = true;
  if (Accumulation) {
    SampleAccumulationPick(M, Level, FDrawnSamples);
  } else if (!SampleRarefactionPick(M, Level, FPicked, FDrawnSamples)) {
    RunFrame::ShowCheck("Unable to independent sample.");
    Zorvan->InterruptFlag = true;
    picked = false;
  }
  if (picked) held = FPresence.RichnessOfDrawn(drawn, individuals);
  Drawn = static_cast<double>(individuals);
  if (individuals < 1) {
    RunFrame::ShowCheck(kLevelBelowOne);
    return false;
  }
  indexResult = held;
  NonZeroRows = held;
  return true;
}
