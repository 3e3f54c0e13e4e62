// Subsamples of individuals replayed on worker threads. Every subsample of a rarefaction level
// draws from a fresh copy of the pool, and every accumulation iteration from a fresh copy too,
// so each takes a number of draws known before it runs (the level, or the largest level): its
// first seed is noted and the random source moved on past its draws, and workers draw the
// subsamples from those seeds. Each value goes to its own place, so the curves are those the
// subsamples in turn give, on any number of processors. A worker draws four subsamples in step,
// so that the chains of their draws, each waiting on itself, overlap.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "analysis/common/SeedReplay.h"
#include "analysis/species_diversity/SpeciesDiversityDraws.h"
#include "analysis/species_diversity/SpeciesDiversityIndices.h"

class SubsampleReplay {
 public:
  // Subsamples of Pool that reach each of Levels in turn (one level for rarefaction, the
  // ascending list for accumulation, each extending the one before); the index of Kind at
  // level l of iteration t goes to Values[(FirstRow + l) * Stride + t].
  SubsampleReplay(const IndividualPool& Pool, DiversityIndexKind Kind, std::vector<int32_t> Levels, int Workers,
                  std::vector<double>& Values, size_t Stride, size_t FirstRow);
  ~SubsampleReplay();
  SubsampleReplay(const SubsampleReplay&) = delete;
  SubsampleReplay& operator=(const SubsampleReplay&) = delete;

  // Levels a worker draws: below this many draws a subsample is short enough that a batch of
  // them keeps the abort answered (larger ones are drawn in turn, polling).
  static constexpr int64_t kMostDraws = int64_t{1} << 20;
  // Workers worth starting for Iterations subsamples.
  static int Workers(Integer Iterations);

  // Iteration t (0-based) from RandSeed on; the random source moves on past its draws.
  void Add(size_t t);
  // Waits for every subsample.
  void Finish();
  // The tally of the last iteration added, drawn again here from its seed.
  void LastTally(std::span<int32_t> Tally) const;

 private:
  struct Scratch {
    IndividualPool Work[4];
    std::vector<int32_t> Tally[4];
    std::vector<int32_t> Firsts[4];  // the species each subsample holds, in the order first drawn
    bool Pristine = false;           // Work holds the pool and Tally zeros
  };
  void Evaluate(int First, int Count, int Worker);

  const IndividualPool& FPool;
  DiversityIndexKind FKind;
  std::vector<int32_t> FLevels;
  std::vector<double>& FValues;
  size_t FStride, FFirstRow;
  std::vector<Scratch> FScratch;  // per worker
  std::unique_ptr<SeedReplay> FReplay;
};
