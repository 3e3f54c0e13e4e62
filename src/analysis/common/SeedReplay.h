// Iterations whose draws are counted before they are drawn, replayed on worker threads.
//
// When every iteration takes the same known number of draws, its first seed is known without
// making them: Add notes the random source's state in a slot and moves the source on past the
// iteration's draws, as drawing it would. Workers then draw each iteration again from its own
// seed and write what it gives to that iteration's own place, so the results are those of the
// iterations drawn in turn, on any number of processors.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "analysis/common/IterationPipeline.h"
#include "analysis/common/RandomSteps.h"

class SeedReplay {
 public:
  // Evaluates the iterations in slots First .. First + Count - 1 with the scratch of Worker
  // (0 .. ScratchSets() - 1); Seed(slot) and Iteration(slot) tell which.
  using EvaluateFn = IterationPipeline::EvaluateFn;

  // Iterations of Draws draws each, handed to Workers threads BatchSize at a time.
  SeedReplay(uint64_t Draws, int Workers, int BatchSize, EvaluateFn Evaluate);
  ~SeedReplay();
  SeedReplay(const SeedReplay&) = delete;
  SeedReplay& operator=(const SeedReplay&) = delete;

  // Iterations per batch worth one hand-over: about Budget draws, from 1 to Most.
  static int BatchFor(uint64_t Draws, uint64_t Budget = uint64_t{1} << 16, int Most = 256);

  int ScratchSets() const { return FPipeline->ScratchSets(); }

  // Notes Iteration from RandSeed on and moves the random source on past its draws. An error an
  // evaluation raised is raised here or by Finish, that of the first such iteration.
  void Add(int64_t Iteration);
  // Waits for every evaluation.
  void Finish();
  // Drops the iterations not yet begun and waits for those under way: afterwards no worker
  // evaluates. An owner whose evaluation reads its own members calls it before they go.
  void Stop() { FPipeline.reset(); }

  uint32_t Seed(int Slot) const { return FSeed[static_cast<size_t>(Slot)]; }
  int64_t Iteration(int Slot) const { return FIteration[static_cast<size_t>(Slot)]; }
  // The slots of a batch are consecutive: its seeds and iterations from its first slot on.
  const uint32_t* SeedsFrom(int Slot) const { return FSeed.data() + Slot; }
  const int64_t* IterationsFrom(int Slot) const { return FIteration.data() + Slot; }
  // The first seed of the last iteration added.
  uint32_t LastSeed() const { return FLastSeed; }

 private:
  StepMap FStep;                    // one iteration's draws
  uint32_t FLastSeed = 0;
  std::vector<uint32_t> FSeed;      // per slot
  std::vector<int64_t> FIteration;  // per slot
  // Last, so that it ends its workers before the slots they read go.
  std::unique_ptr<IterationPipeline> FPipeline;
};

// A SeedReplay whose workers each keep a scratch set of their own: Each(Seed, Iteration,
// Scratch) makes one iteration again from its first seed and files what it gives. The replays
// of the analyses are this with their own step.
template <class TScratch>
class ScratchSeedReplay {
 public:
  using EachFn = std::function<void(uint32_t Seed, int64_t Iteration, TScratch& Scratch)>;

  // Iterations of Draws draws each, BatchSize at a time on Workers threads; every scratch set
  // starts as Initial.
  ScratchSeedReplay(uint64_t Draws, int Workers, int BatchSize, EachFn Each, const TScratch& Initial = TScratch())
      : FEach(std::move(Each)) {
    FReplay = std::make_unique<SeedReplay>(Draws, Workers, BatchSize, [this](int First, int Count, int Worker) {
      TScratch& scratch = FScratch[static_cast<size_t>(Worker)];
      for (int j = First; j < First + Count; ++j) FEach(FReplay->Seed(j), FReplay->Iteration(j), scratch);
    });
    FScratch.assign(static_cast<size_t>(FReplay->ScratchSets()), Initial);
  }
  // No worker may outlive the step and the scratch it uses.
  ~ScratchSeedReplay() { FReplay->Stop(); }
  ScratchSeedReplay(const ScratchSeedReplay&) = delete;
  ScratchSeedReplay& operator=(const ScratchSeedReplay&) = delete;

  // Iteration from RandSeed on; the random source moves on past its draws.
  void Add(int64_t Iteration) { FReplay->Add(Iteration); }
  // Waits for every iteration.
  void Finish() { FReplay->Finish(); }
  // The first seed of the last iteration added.
  uint32_t LastSeed() const { return FReplay->LastSeed(); }

 private:
  EachFn FEach;
  std::vector<TScratch> FScratch;  // per worker
  // Last, so that it ends its workers before the scratch they use goes.
  std::unique_ptr<SeedReplay> FReplay;
};
