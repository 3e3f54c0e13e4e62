// Subsamples of samples drawn with replacement, replayed on worker threads. A subsample of k
// samples takes k draws whatever they give, so its first seed is noted and the random source
// moved on past them; workers draw it again from that seed and write its richness and its
// individuals to the iteration's own place, as the subsamples drawn in turn give them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/common/SeedReplay.h"
#include "analysis/species_diversity/SpeciesDiversityPresence.h"

class SampleAccumulationReplay {
 public:
  // Subsamples of Level of the samples of Presence; iteration t's richness goes to
  // Richness[Row * Stride + t], its individuals to Individuals[Row * Stride + t].
  SampleAccumulationReplay(const SamplePresence& Presence, int32_t Samples, int32_t Level, int64_t Iterations,
                           std::vector<double>& Richness, std::vector<double>& Individuals, size_t Stride, size_t Row);
  ~SampleAccumulationReplay();
  SampleAccumulationReplay(const SampleAccumulationReplay&) = delete;
  SampleAccumulationReplay& operator=(const SampleAccumulationReplay&) = delete;

  // Iteration t (0-based) from RandSeed on; the random source moves on past its draws.
  void Add(size_t t);
  // Waits for every subsample.
  void Finish();

 private:
  struct Scratch {
    std::vector<int32_t> Drawn;
    std::vector<uint64_t> Union;
  };
  void Evaluate(int First, int Count, int Worker);

  const SamplePresence& FPresence;
  int32_t FSamples, FLevel;
  std::vector<double>& FRichness;
  std::vector<double>& FIndividuals;
  size_t FStride, FRow;
  std::vector<Scratch> FScratch;  // per worker
  std::unique_ptr<SeedReplay> FReplay;
};
