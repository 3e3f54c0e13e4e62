#include "analysis/species_diversity/SpeciesDiversityReplay.h"

#include <algorithm>

#include "classlib/Random.h"

int SubsampleReplay::Workers(Integer Iterations) {
  return IterationPipeline::WorkersFor(Iterations, 4, UsableProcessors());
}

SubsampleReplay::SubsampleReplay(const IndividualPool& Pool, DiversityIndexKind Kind, std::vector<int32_t> Levels,
                                 int Workers, std::vector<double>& Values, size_t Stride, size_t FirstRow)
    : FPool(Pool), FKind(Kind), FLevels(std::move(Levels)), FValues(Values), FStride(Stride), FFirstRow(FirstRow) {
  const int64_t draws = FLevels.empty() ? 0 : std::max<int64_t>(FLevels.back(), 0);
  // Whole fours: a subsample left over from the fours draws alone, its chain not overlapped,
  // at several times the cost of one drawn in step.
  const int batch = (SeedReplay::BatchFor(static_cast<uint64_t>(draws)) + 3) / 4 * 4;
  FReplay = std::make_unique<SeedReplay>(static_cast<uint64_t>(draws), Workers, batch,
                                         [this](int First, int Count, int Worker) { Evaluate(First, Count, Worker); });
  FScratch.resize(static_cast<size_t>(FReplay->ScratchSets()));
}

SubsampleReplay::~SubsampleReplay() { FReplay->Stop(); }

void SubsampleReplay::Add(size_t t) { FReplay->Add(static_cast<int64_t>(t)); }

void SubsampleReplay::Finish() { FReplay->Finish(); }

void SubsampleReplay::Evaluate(int First, int Count, int Worker) {
  Scratch& s = FScratch[static_cast<size_t>(Worker)];
  const size_t S = static_cast<size_t>(FPool.Species());
  if (s.Tally[0].size() != S)
    for (int q = 0; q < 4; ++q) {
      s.Work[q].Assign(std::vector<int32_t>(S, 0));
      s.Tally[q].assign(S, 0);
      s.Firsts[q].assign(S + 1, 0);
    }
  // A small subsample is taken back out of the tallies into the pools (its species listed as
  // they are first drawn); a large one has the pools copied afresh and the tallies cleared.
  const int32_t most = FLevels.empty() ? 0 : FLevels.back();
  const bool putBack = static_cast<size_t>(most) * 4 <= S;
  // Up to four subsamples in step: each starts as DoRandomDraw, a fresh copy of the pool and
  // the first level's draws, and every further level extends it (Accumulation_DoRandomDraw).
  for (int j = 0; j < Count; j += 4) {
    const int m = std::min(4, Count - j);
    uint32_t seed[4] = {};
    int32_t firsts[4] = {0, 0, 0, 0};
    int32_t* lists[4] = {s.Firsts[0].data(), s.Firsts[1].data(), s.Firsts[2].data(), s.Firsts[3].data()};
    SubsampleLanes lanes;
    lanes.Count = m;
    lanes.Seeds = seed;
    lanes.Firsts = putBack ? lists : nullptr;
    lanes.FirstCounts = firsts;
    // A put-back pool is already the fresh copy, its tally already zero.
    const bool fresh = putBack && s.Pristine;
    for (int q = 0; q < m; ++q) {
      seed[q] = FReplay->Seed(First + j + q);
      lanes.Pools[q] = &s.Work[q];
      lanes.Tallies[q] = s.Tally[q].data();
      if (!fresh) std::fill(s.Tally[q].begin(), s.Tally[q].end(), 0);
    }
    if (putBack && m == 4) s.Pristine = true;
    int32_t drawn = 0;
    for (size_t l = 0; l < FLevels.size(); ++l) {
      const int32_t level = FLevels[l];
      if (l == 0)
        DoRandomDraw(FPool, level, lanes, fresh);
      else if (level > drawn)
        Accumulation_DoRandomDraw(level - drawn, lanes);
      drawn = std::max(drawn, level);
      for (int q = 0; q < m; ++q) {
        const size_t t = static_cast<size_t>(FReplay->Iteration(First + j + q));
        // Richness is the number of species drawn at least once: listed as they come while a
        // subsample is small beside the species, counted over the tally otherwise.
        FValues[(FFirstRow + l) * FStride + t] =
            FKind != DiversityIndexKind::Richness ? DiversityIndex(FKind, s.Tally[q], level)
            : putBack                             ? static_cast<double>(firsts[q])
                                                  : static_cast<double>(SpeciesRichness(s.Tally[q]));
      }
    }
    if (putBack) {
      for (int q = 0; q < m; ++q) {
        for (int32_t i = 0; i < firsts[q]; ++i) {
          const int32_t species = s.Firsts[q][static_cast<size_t>(i)];
          int32_t& taken = s.Tally[q][static_cast<size_t>(species)];
          s.Work[q].Return(species, taken);
          taken = 0;
        }
      }
    }
  }
}

void SubsampleReplay::LastTally(std::span<int32_t> Tally) const {
  IndividualPool work;
  work.Assign(std::vector<int32_t>(static_cast<size_t>(FPool.Species()), 0));
  std::fill(Tally.begin(), Tally.end(), 0);
  uint32_t seed = FReplay->LastSeed();
  SubsampleLanes lane;
  lane.Count = 1;
  lane.Pools[0] = &work;
  lane.Seeds = &seed;
  lane.Tallies[0] = Tally.data();
  int32_t drawn = 0;
  for (size_t l = 0; l < FLevels.size(); ++l) {
    const int32_t level = FLevels[l];
    if (l == 0)
      DoRandomDraw(FPool, level, lane);
    else if (level > drawn)
      Accumulation_DoRandomDraw(level - drawn, lane);
    drawn = std::max(drawn, level);
  }
}
