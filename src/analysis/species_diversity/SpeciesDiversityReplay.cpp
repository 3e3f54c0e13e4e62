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
  // Up to four subsamples in step: each level's draws are made one from each in turn.
  for (int j = 0; j < Count; j += 4) {
    const int m = std::min(4, Count - j);
    uint32_t seed[4] = {};
    int32_t firsts[4] = {0, 0, 0, 0};
    for (int q = 0; q < m; ++q) {
      seed[q] = FReplay->Seed(First + j + q);
      if (!putBack || !s.Pristine) {
        s.Work[q].CopyFrom(FPool);
        std::fill(s.Tally[q].begin(), s.Tally[q].end(), 0);
      }
    }
    if (putBack && m == 4) s.Pristine = true;
    int32_t drawn = 0;
    for (size_t l = 0; l < FLevels.size(); ++l) {
      const int32_t level = FLevels[l];
      if (level > drawn) {
        if (m == 4) {
          IndividualPool* pools[4] = {&s.Work[0], &s.Work[1], &s.Work[2], &s.Work[3]};
          int32_t* tallies[4] = {s.Tally[0].data(), s.Tally[1].data(), s.Tally[2].data(), s.Tally[3].data()};
          int32_t* lists[4] = {s.Firsts[0].data(), s.Firsts[1].data(), s.Firsts[2].data(), s.Firsts[3].data()};
          IndividualPool::DrawFour(pools, seed, tallies, putBack ? lists : nullptr, firsts, level - drawn);
        } else {
          for (int q = 0; q < m; ++q)
            s.Work[q].Draw(level - drawn, seed[q], s.Tally[q].data(), putBack ? s.Firsts[q].data() : nullptr,
                           putBack ? &firsts[q] : nullptr);
        }
      }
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
  work.CopyFrom(FPool);
  std::fill(Tally.begin(), Tally.end(), 0);
  uint32_t seed = FReplay->LastSeed();
  int32_t drawn = 0;
  for (int32_t level : FLevels) {
    if (level > drawn) work.Draw(level - drawn, seed, Tally.data());
    drawn = std::max(drawn, level);
  }
}
