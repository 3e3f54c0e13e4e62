// A run's chain of permutations, replayed on worker threads.
//
// Several runs permute one list again at every iteration, from the order the iteration before
// left: for k = 0 .. n-1 in turn, elements k and Random(n) change places. Every permutation
// takes n draws, so iteration i's first seed is known without its draws: Add only notes it and
// moves the random source on past the permutation, as the swaps would. Workers replay the swaps
// on positions, a batch of iterations from the batch's own seeds, which gives where the batch
// leaves each value of the order it starts from; that order is taken from the batch before
// (the batches take it in turn, one pass over n per batch), and the evaluation then makes the
// batch's swaps again, on the values themselves. So a worker draws twice, holds one order and
// never gathers values through positions; the one pass the batches make in turn is short
// beside a batch's work. A chain may instead keep the positions after every permutation of
// the batch, for an evaluation whose own work per value is long enough that gathering the
// values beats drawing again. What an
// iteration computes goes to its own place, so the results are those of the one thread, in
// the same order, on any number of processors.
//
// Orders are positions into the list as the run began: Order()[k] is where the value now at k
// stood then.
//
// Other shuffles whose swaps are chosen by the draws alone, never by the values they move (the
// cells of a table within their columns or rows), make a chain the same way: the chain is then
// given the iteration's swaps and its count of draws.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "analysis/common/RandomSteps.h"
#include "analysis/common/SeedReplay.h"
#include "classlib/Types.h"

// The swaps of one permutation of y[0 .. n) from the random source's state Seed, which it
// leaves as the n draws of Random(n) do; T is a value or a position.
template <typename T>
inline void PermuteFrom(uint32_t& Seed, T* y, Integer n) {
  const uint64_t range = static_cast<uint32_t>(n);
  EachDrawSeed(Seed, static_cast<size_t>(n > 0 ? n : 0), [&](size_t k, uint32_t seed) {
    const size_t j = static_cast<size_t>((range * seed) >> 32);
    const T t = y[k];
    y[k] = y[j];
    y[j] = t;
  });
}

// One iteration's swaps on Values (values or positions, as 32-bit integers) from the random
// source's state Seed, which they leave as the iteration's draws do; the swaps may not depend
// on the values.
using ChainShuffleFn = std::function<void(uint32_t& Seed, int32_t* Values)>;

// Consecutive iterations of the chain as a worker evaluates them.
class PermutationBatch {
 public:
  int Count() const { return FCount; }
  size_t Size() const { return FSize; }
  Integer Iteration(int j) const { return static_cast<Integer>(FIterations[j]); }

  // The values of the order the batch starts from: Out[k] := Values[start k] (Values as the
  // run began).
  template <typename T>
  void StartValues(const T* Values, T* Out) const {
    for (size_t k = 0; k < FSize; ++k) Out[k] = Values[FStart[k]];
  }
  // Makes permutation j on Values in place, which must hold what permutation j - 1 left (the
  // start's values for j = 0).
  template <typename T>
  void Permute(int j, T* Values) const {
    uint32_t seed = FSeeds[j];
    if constexpr (std::is_same_v<T, int32_t>) {
      if (FShuffle != nullptr && *FShuffle) {
        (*FShuffle)(seed, Values);
        return;
      }
    }
    PermuteFrom(seed, Values, static_cast<Integer>(FSize));
  }
  // Where permutation j leaves the values of the start, in a chain that keeps them: its value k
  // is the start's value Positions(j)[k].
  const int32_t* Positions(int j) const { return FPositions + static_cast<size_t>(j) * FSize; }

 private:
  friend class PermutationChain;
  int FCount = 0;
  size_t FSize = 0;
  const int64_t* FIterations = nullptr;
  const uint32_t* FSeeds = nullptr;
  const int32_t* FStart = nullptr;
  const int32_t* FPositions = nullptr;
  const ChainShuffleFn* FShuffle = nullptr;
};

class PermutationChain {
 public:
  // Computes the results of the batch's permutations with the scratch of Worker
  // (0 .. ScratchSets() - 1).
  using EvaluateFn = std::function<void(const PermutationBatch& Batch, int Worker)>;

  // A chain over n values for a run of Iterations permutations (batches are sized by both).
  // EachInTurn makes every permutation on the calling thread as Add is called, so that Order()
  // holds it then (a run that writes each one to a file). Without Shuffle an iteration is the
  // permutation above (n draws); with it, Shuffle's swaps, Draws draws. With KeepPositions the
  // batches keep where every permutation leaves the values of their start (Positions), so that
  // an evaluation gathers its values instead of making the swaps again; its batches are
  // longer, and shortened where a long list would make their positions too much memory.
  PermutationChain(size_t n, int Workers, bool EachInTurn, EvaluateFn Evaluate, Integer Iterations,
                   ChainShuffleFn Shuffle = {}, uint64_t Draws = 0, bool KeepPositions = false);
  ~PermutationChain();
  PermutationChain(const PermutationChain&) = delete;
  PermutationChain& operator=(const PermutationChain&) = delete;

  // Workers worth starting for a run: every usable processor, since they draw too.
  static int Workers(Integer Iterations);

  int ScratchSets() const { return FReplay->ScratchSets(); }

  // Iteration n permutes the order iteration n - 1 left, with the draws from RandSeed on.
  // An error an evaluation raised is raised here or by Finish, that of the first such
  // iteration.
  void Add(Integer Iteration);
  // Waits for every evaluation.
  void Finish();
  // The order the last permutation evaluated left: after Finish, the last of the run.
  const std::vector<int32_t>& Order() const { return FChain; }

 private:
  struct Scratch {
    // Where the batch leaves each value of its start: after each permutation in turn when
    // they are kept, else after the last.
    std::vector<int32_t> Positions;
    std::vector<int32_t> Start;
  };
  void Evaluate(int First, int Count, int Worker);
  // Waits for the batch before the one that begins with Iteration, takes the order it left
  // into Start and leaves the order after Final (Count iterations) for the next.
  void TakeTurn(Integer Iteration, int Count, const int32_t* Final, std::vector<int32_t>& Start);

  EvaluateFn FEvaluate;
  ChainShuffleFn FShuffle;
  size_t FCount;
  bool FKeep;
  int FBatch = 1;
  std::vector<Scratch> FScratch;     // per worker
  std::mutex FTurnLock;
  std::condition_variable FTurn;
  std::atomic<Integer> FNext{1};
  int FAsleep = 0;                   // batches waiting on FTurn
  std::vector<int32_t> FChain;
  // Last, so that it ends its workers before the buffers they use go.
  std::unique_ptr<SeedReplay> FReplay;
};
