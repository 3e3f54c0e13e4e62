#include "analysis/common/PermutationChain.h"

#include <algorithm>

#include "classlib/Random.h"

namespace {

// Permutations evaluated per batch: enough that a batch's hand-over (waking a thread costs
// tens of microseconds on a virtual machine) and its turn at the order before it (a pass over
// n) cost little beside its evaluations, about Budget draws at least; but no more than leaves
// every processor a few batches of a run.
int BatchFor(uint64_t Draws, Integer Iterations, uint64_t Budget) {
  const int64_t byDraws = static_cast<int64_t>(Budget / std::max<uint64_t>(Draws, 1));
  const int64_t bySpread = Iterations / (4 * static_cast<int64_t>(UsableProcessors()));
  return static_cast<int>(std::clamp<int64_t>(std::min(byDraws, bySpread), 16, 1024));
}

}  // namespace

int PermutationChain::Workers(Integer Iterations) {
  return IterationPipeline::WorkersFor(Iterations, 16, UsableProcessors());
}

PermutationChain::PermutationChain(size_t n, int Workers, bool EachInTurn, EvaluateFn Evaluate, Integer Iterations,
                                   ChainShuffleFn Shuffle, uint64_t Draws, bool KeepPositions)
    : FEvaluate(std::move(Evaluate)), FShuffle(std::move(Shuffle)), FCount(n), FKeep(KeepPositions) {
  if (!FShuffle) Draws = n;
  // A chain that keeps positions takes longer batches, their positions a megabyte at most:
  // fewer turns at the order, each of which every later batch waits on, and fewer hand-overs.
  constexpr uint64_t kKeptBudget = uint64_t{1} << 18;
  FBatch = EachInTurn ? 1 : BatchFor(Draws, Iterations, FKeep ? kKeptBudget : uint64_t{1} << 16);
  if (FKeep) FBatch = static_cast<int>(std::clamp<uint64_t>(kKeptBudget / std::max<size_t>(n, 1), 1, static_cast<uint64_t>(FBatch)));
  FChain.resize(n);
  for (size_t k = 0; k < n; ++k) FChain[k] = static_cast<int32_t>(k);
  FReplay = std::make_unique<SeedReplay>(Draws, EachInTurn ? 0 : Workers, FBatch, [this](int First, int Count, int Worker) {
    this->Evaluate(First, Count, Worker);
  });
  // Each set is sized by its thread at its first batch: fresh memory is slow to touch the
  // first time, and so it is touched on the workers at once rather than here.
  FScratch.resize(static_cast<size_t>(FReplay->ScratchSets()));
}

PermutationChain::~PermutationChain() { FReplay->Stop(); }

void PermutationChain::Add(Integer Iteration) { FReplay->Add(Iteration); }

void PermutationChain::Finish() { FReplay->Finish(); }

void PermutationChain::Evaluate(int First, int Count, int Worker) {
  Scratch& s = FScratch[static_cast<size_t>(Worker)];
  const size_t n = FCount;
  if (s.Start.size() != n) s.Start.assign(n, 0);
  // Where each value of the order the batch starts from stands after all its permutations:
  // the same swaps made on positions, one permutation after another.
  const size_t kept = FKeep ? static_cast<size_t>(FBatch) : 1;
  if (s.Positions.size() != n * kept) s.Positions.assign(n * kept, 0);
  int32_t* p = s.Positions.data();
  for (size_t k = 0; k < n; ++k) p[k] = static_cast<int32_t>(k);
  for (int j = 0; j < Count; ++j) {
    if (FKeep && j > 0) {
      std::copy(p, p + n, p + n);
      p += n;
    }
    uint32_t seed = FReplay->Seed(First + j);
    if (FShuffle)
      FShuffle(seed, p);
    else
      PermuteFrom(seed, p, static_cast<Integer>(n));
  }
  TakeTurn(static_cast<Integer>(FReplay->Iteration(First)), Count, p, s.Start);
  PermutationBatch batch;
  batch.FCount = Count;
  batch.FSize = n;
  batch.FIterations = FReplay->IterationsFrom(First);
  batch.FSeeds = FReplay->SeedsFrom(First);
  batch.FStart = s.Start.data();
  batch.FPositions = FKeep ? s.Positions.data() : nullptr;
  batch.FShuffle = &FShuffle;
  FEvaluate(batch, Worker);
}

void PermutationChain::TakeTurn(Integer Iteration, int Count, const int32_t* Final, std::vector<int32_t>& Start) {
  // The batches are taken up in iteration order, so the one before is under way or done, and
  // its turn comes soon: look for it a while before sleeping on it.
  auto mine = [&] { return FNext.load(std::memory_order_acquire) == Iteration; };
  if (!SpinFor(mine)) {
    std::unique_lock<std::mutex> lock(FTurnLock);
    ++FAsleep;
    FTurn.wait(lock, mine);
    --FAsleep;
  }
  // The chain's order becomes this batch's start; the chain takes the order after the batch.
  Start.swap(FChain);
  for (size_t k = 0; k < FCount; ++k) FChain[k] = Start[static_cast<size_t>(Final[k])];
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(FTurnLock);
    FNext.store(Iteration + Count, std::memory_order_release);
    wake = FAsleep > 0;
  }
  if (wake) FTurn.notify_all();
}
