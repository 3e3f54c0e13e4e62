/*
 * Keeps, for each iteration handed to the pipeline, the random source's state at its start and its
 * iteration number in the slot the pipeline lends, then moves the source past that iteration's
 * draws without making them, so workers can redraw it from the slot.
 */
#include "analysis/common/SeedReplay.h"

#include <algorithm>

#include "classlib/Random.h"

// Draws of 0 count as 1; for example, Draws 1000 with the default Budget 65536 gives 65 per batch,
// and Draws 1 gives 65536, clamped to 256.
int SeedReplay::BatchFor(uint64_t Draws, uint64_t Budget, int Most) {
  return static_cast<int>(std::clamp<uint64_t>(Budget / std::max<uint64_t>(Draws, 1), 1, static_cast<uint64_t>(Most)));
}

SeedReplay::SeedReplay(uint64_t Draws, int Workers, int BatchSize, EvaluateFn Evaluate) : FStep(RandomSteps(Draws)) {
  FPipeline = std::make_unique<IterationPipeline>(Workers, BatchSize, std::move(Evaluate));
  FSeed.assign(static_cast<size_t>(FPipeline->Slots()), 0);
  FIteration.assign(FSeed.size(), 0);
}

SeedReplay::~SeedReplay() { FPipeline.reset(); }

void SeedReplay::Add(int64_t Iteration) {
  // The slot is filled before Submit, so a worker never reads a seed that has not been written
  // yet.
  const size_t slot = static_cast<size_t>(FPipeline->Acquire());
  FSeed[slot] = RandSeed;
  FIteration[slot] = Iteration;
  FLastSeed = RandSeed;
  RandSeed = FStep.After(RandSeed);
  FPipeline->Submit();
}

void SeedReplay::Finish() { FPipeline->Finish(); }
