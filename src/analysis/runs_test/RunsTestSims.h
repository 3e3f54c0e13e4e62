// The runs test's numerical core. Positions are the data rows ordered by X; the occupancy
// vector holds each position's Y (a presence or a count). The randomisers rebuild the vector
// under one of four null models; the run statistics are the longest run of occupied positions
// and the mean and variance (linear data) or mean direction and 1 - R/n (angular data, X in
// degrees) of the X values of the occupied positions. Draws come from the program's one random
// source in the order given; the proportional randomisers poll before every draw (without
// replacement: before the first and every PollStride-th, see PollEveryStride).
#pragma once

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "analysis/common/MatrixTypes.h"
#include "analysis/common/IterationPipeline.h"
#include "analysis/common/PermutationChain.h"
#include "analysis/common/RandomSteps.h"
#include "analysis/common/RunServices.h"
#include "analysis/common/SeedReplay.h"
#include "analysis/standard_tests/ProportionalPick.h"
#include "classlib/Types.h"

inline constexpr const char* kRunsRestraintsFailed = "Unable to satisfy restraints. Aborting simulation.";

// Draws one individual may take to find a free position (proportional, without replacement).
inline constexpr Integer kMaxDrawsPerIndividual = 199999;

// The data rows in X order: rows of equal X keep their grid order.
struct TRunsData {
  std::vector<double> xVarsSorted;
  std::vector<Integer> yVarsSims;  // the observed Y along the sorted positions
  std::vector<Integer> Order;      // grid row (0-based) of each sorted position
};
TRunsData SortByX(const std::vector<double>& X, const std::vector<Integer>& Y);

// The most individuals a run places: each takes a working cell (8 bytes) and a draw per
// iteration, so counts past it could only end in an allocation failure or a run of hours.
constexpr Integer kMostIndividuals = Integer{1} << 24;

// Without replacement: the number of positive Y; with replacement: their sum. A sum past
// kMostIndividuals gives 0, which the run refuses as it refuses no individual at all.
Integer CountOnes(const std::vector<Integer>& Y, bool WithReplacement);

// NumberLineSum := the sum of X; when it is positive, NumberLine[i] := X[i] / sum, otherwise
// NumberLine keeps its values.
void SetUpNumberLine(const std::vector<double>& X, NumberLine& Line, double& NumberLineSum);

// For i = 0 .. n-1 the elements i and Random(n) change places.
void Equiprobable_WithoutReplacement(std::vector<Integer>& V);
// The same on V[0 .. n) from the random source's state Seed, which it leaves as the n draws
// do: the permutation the run's iterations make, on any thread.
void Equiprobable_WithoutReplacement(uint32_t& Seed, Integer* V, Integer n);
// Every element 0, then k times Random(n) gains one.
void Equiprobable_WithReplacement(Integer k, std::vector<Integer>& V);
// The same onto V[0 .. n) (all 0 on entry) from the random source's state Seed, which it
// leaves as the k draws do; Mark is told each position drawn: the vector the run's iterations
// make, on any thread.
template <typename MarkFn>
void Equiprobable_WithReplacement(uint32_t& Seed, Integer k, Integer* V, Integer n, MarkFn Mark) {
  const uint64_t range = static_cast<uint32_t>(n);
  EachDrawSeed(Seed, static_cast<size_t>(k > 0 ? k : 0), [&](size_t, uint32_t seed) {
    const size_t p = static_cast<size_t>((range * seed) >> 32);
    ++V[p];
    Mark(p);
  });
}
// k individuals on positions drawn in proportion to X (Pick built from NumberLine): the first
// position whose running sum exceeds u (the last weighted one when rounding leaves the sum at
// or below u). Without
// replacement an occupied position means a new draw, each vector ends with k ones. Refused
// through Message with kRunsRestraintsFailed when the X sum is not positive, any X is negative,
// no proportion is positive (a sum beyond the range of a double) or one individual has taken
// kMaxDrawsPerIndividual draws. False when refused or when Poll
// (run before every draw; without replacement before the first and every PollStride-th) asks to
// stop.
bool Proportional_WithoutReplacement(Integer k, const TProportionalPick& Pick, std::vector<Integer>& V,
                                     double NumberLineSum, const PollFn& Poll, const MessageSink& Message,
                                     int32_t PollStride = 1);
bool Proportional_WithReplacement(Integer k, const TProportionalPick& Pick, std::vector<Integer>& V,
                                  double NumberLineSum, const PollFn& Poll, const MessageSink& Message);
// Its draws onto V (all 0 on entry) from the random source's state Seed, which it leaves as
// they do, Poll run before each (NoPoll: none) and Mark told each position drawn; the line must
// be drawable. False when Poll asks to stop.
struct NoPoll {};
template <typename PollT, typename MarkFn>
bool Proportional_WithReplacement(uint32_t& Seed, Integer k, const TProportionalPick& Pick, Integer* V,
                                  const PollT& Poll, MarkFn Mark) {
  if constexpr (std::is_same_v<PollT, NoPoll>) {
    // Unpolled, four draws' states are worked out at once (EachDrawSeed).
    EachDrawSeed(Seed, static_cast<size_t>(k > 0 ? k : 0), [&](size_t, uint32_t seed) {
      const size_t p = static_cast<size_t>(Pick.Strict(seed));
      ++V[p];
      Mark(p);
    });
  } else {
    for (Integer i = 0; i < k; ++i) {
      if (Poll()) return false;
      Seed = Seed * 134775813u + 1u;
      const size_t p = static_cast<size_t>(Pick.Strict(Seed));
      ++V[p];
      Mark(p);
    }
  }
  return true;
}

struct TRunStatistics {
  Integer LongestRun = 0;
  double Mean = 0;
  double Variance = 0;
};
// Presence data: a position of value >= 1 is occupied once. Count data: a count c > 0 adds
// its X c times and lengthens the run by c (k is the sum of the positive counts; the mean and
// variance take the first k values). Ones is the caller's working space, grown when smaller
// (to n + 1 values without replacement, k + 1 with).
TRunStatistics CalculateRuns_WithoutReplacement(Integer k, std::vector<double>& Ones, const std::vector<Integer>& V,
                                                const std::vector<double>& X, bool Angular);
TRunStatistics CalculateRuns_WithReplacement(Integer k, std::vector<double>& Ones, const std::vector<Integer>& V,
                                             const std::vector<double>& X, bool Angular);
// The same over the positions marked in Occupied only (bit p % 64 of word p / 64), V holding
// their counts; both are left all 0. A vector of k individuals costs about k steps whatever
// its length (the vectors a run's workers measure).
TRunStatistics CalculateRuns_WithReplacement(Integer k, std::vector<double>& Ones, Integer* V, uint64_t* Occupied,
                                             const std::vector<double>& X, bool Angular);
// The same for Count presence vectors at once, vector j given by its positions marked in
// Occupied[j] (left all 0), its X values written to Ones[j] (grown to k + 1): Out[j] := the
// statistics it has alone; the sums of linear vectors of k values each run side by side
// (CalculateMeanVariances).
void CalculateRuns_WithoutReplacement(Integer k, std::vector<double>* Ones, uint64_t* const* Occupied, int Count,
                                      const std::vector<double>& X, bool Angular, TRunStatistics* Out);

// The four null models by the options' two choices.
struct TRunsModel {
  bool Proportional = false;
  bool WithReplacement = false;
  bool Angular = false;
  Integer OnesCount = 0;
  NumberLine Line;
  double NumberLineSum = 0;
  TProportionalPick Pick;  // built from Line by Prepare

  // Sets up Line and NumberLineSum from the sorted X values and builds the pick.
  void Prepare(const std::vector<double>& SortedX);

  // PollStride as Proportional_WithoutReplacement takes it (the other models ignore it).
  bool Randomize(std::vector<Integer>& V, const PollFn& Poll, const MessageSink& Message, int32_t PollStride = 1) const;
  TRunStatistics Statistics(std::vector<double>& Ones, const std::vector<Integer>& V,
                            const std::vector<double>& X) const;
};

// The statistics of a run's "With replacement" vectors (either distribution), computed on
// worker threads: every vector takes OnesCount draws from a fresh vector, so its first seed is
// known without its draws; the run notes it and moves the random source on, and a worker draws
// the vector from it. Iteration i's statistics go to [i - 1] of the arrays (sized by the
// caller), the very values the vectors in turn give.
class RunsReplay {
 public:
  // Draws a worker makes for one vector at most: a batch of such vectors keeps the abort
  // answered (larger vectors are drawn in turn, polling).
  static constexpr Integer kMostDraws = Integer{1} << 20;
  // Whether the model's vectors are drawn this way: with replacement, a drawable line when
  // proportional (otherwise the first vector reports the failure), at most kMostDraws draws.
  static bool Replays(const TRunsModel& Model);
  static int Workers(Integer Iterations);

  RunsReplay(const TRunsModel& Model, const std::vector<double>& X, int Workers, std::vector<Integer>& LongestRuns,
             std::vector<double>& Means, std::vector<double>& Variances);
  ~RunsReplay();
  RunsReplay(const RunsReplay&) = delete;
  RunsReplay& operator=(const RunsReplay&) = delete;

  // Iteration (1-based) from RandSeed on; the random source moves on past its draws.
  void Add(Integer Iteration);
  // Waits for every vector.
  void Finish();
  // The vector of the last iteration added, drawn again from its seed.
  void Last(std::vector<Integer>& V) const;

 private:
  struct Scratch {
    std::vector<Integer> V;           // all 0 between vectors
    std::vector<uint64_t> Occupied;   // all 0 between vectors
    std::vector<double> Ones;
  };
  // The statistics of the iteration's vector from Seed.
  void Evaluate(uint32_t Seed, int64_t Iteration, Scratch& S);
  void Draw(uint32_t Seed, Integer* V, uint64_t* Occupied) const;

  const TRunsModel& FModel;
  const std::vector<double>& FX;
  std::vector<Integer>& FLongestRuns;
  std::vector<double>& FMeans;
  std::vector<double>& FVariances;
  // Last, so that it ends its workers before what they read goes.
  std::unique_ptr<ScratchSeedReplay<Scratch>> FReplay;
};

// The statistics of a run's "Proportional" "Without replacement" vectors: the draws of a
// vector are down to chance (a taken position is drawn again), so the calling thread makes
// them, as Proportional_WithoutReplacement does, keeping only a byte a position and the
// positions taken, in turn; the iteration's slot takes the bytes or the positions, and a worker
// measures the vector from them. Iteration i's statistics go to [i - 1] of the arrays.
class RunsPlaced {
 public:
  // Measuring a vector takes less time than placing it: workers beyond these (more are not
  // taken) would only wait, and take processors from the thread that places.
  static constexpr int kMostWorkers = 2;
  static int Workers(Integer Iterations) { return std::min(RunsReplay::Workers(Iterations), kMostWorkers); }
  RunsPlaced(const TRunsModel& Model, const std::vector<double>& X, int Workers, std::vector<Integer>& LongestRuns,
             std::vector<double>& Means, std::vector<double>& Variances);
  ~RunsPlaced();
  RunsPlaced(const RunsPlaced&) = delete;
  RunsPlaced& operator=(const RunsPlaced&) = delete;

  // Places iteration's vector (Poll, Message and PollStride as Proportional_WithoutReplacement
  // takes them); false when it was refused or stopped (the iteration is not added).
  bool Add(Integer Iteration, const PollFn& Poll, const MessageSink& Message, int32_t PollStride = 1);
  void Finish();
  // The vector of the last iteration added (after Finish).
  void Last(std::vector<Integer>& V) const;

 private:
  void Evaluate(int First, int Count, int Worker);

  const TRunsModel& FModel;
  const std::vector<double>& FX;
  std::vector<Integer>& FLongestRuns;
  std::vector<double>& FMeans;
  std::vector<double>& FVariances;
  struct Scratch {
    std::vector<std::vector<uint64_t>> Occupied;  // per vector of a batch, all 0 between batches
    std::vector<std::vector<double>> Ones;
    std::vector<uint64_t*> Bits;
    std::vector<TRunStatistics> Out;
  };
  int FLastSlot = -1;
  std::vector<int8_t> FTaken;               // a byte a position, all 0 between vectors
  bool FByMarks = false;                    // slots hold marks, not positions
  std::vector<std::vector<int8_t>> FMarks;  // per slot: the vector's FTaken, 64 marks a word
  std::vector<std::vector<int32_t>> FPicks; // per slot: the positions in the order taken
  std::vector<int32_t> FHotPicks;           // the vector being placed
  std::vector<Integer> FIteration;          // per slot
  std::vector<Scratch> FScratch;            // per worker
  std::unique_ptr<IterationPipeline> FPipeline;
};

// The statistics of a run's "Equiprobable" "Without replacement" vectors, each the permutation
// of the one before, computed on worker threads (PermutationChain): iteration i's go to
// [i - 1] of the arrays (sized by the caller), the very values the permutations in turn give.
// EachInTurn makes every vector on the calling thread as Add is called, so that Permuted()
// holds it then (a run that writes each one to a file).
class RunsPermutations {
 public:
  RunsPermutations(const TRunsModel& Model, const std::vector<double>& X, const std::vector<Integer>& V, int Workers,
                   bool EachInTurn, std::vector<Integer>& LongestRuns, std::vector<double>& Means,
                   std::vector<double>& Variances);
  void Add(Integer Iteration) { FChain->Add(Iteration); }
  void Finish() { FChain->Finish(); }
  // The vector the last permutation evaluated left: after Finish, the last of the run.
  const std::vector<Integer>& Permuted();
  static int Workers(Integer Iterations) { return PermutationChain::Workers(Iterations); }

 private:
  struct Scratch {
    std::vector<Integer> V;
    std::vector<double> Ones;
  };
  void Evaluate(const PermutationBatch& Batch, Scratch& S);

  const TRunsModel& FModel;
  const std::vector<double>& FX;
  const std::vector<Integer> FV;  // the vector as the run began
  std::vector<Integer>& FLongestRuns;
  std::vector<double>& FMeans;
  std::vector<double>& FVariances;
  std::vector<Scratch> FScratch;  // per worker
  std::vector<Integer> FPermuted;
  // Last, so that it ends its workers before the buffers they use go.
  std::unique_ptr<PermutationChain> FChain;
};

// The whole randomisation without a user interface (benchmarks): Iterations vectors from V,
// the statistics of each stored at [i] (arrays sized by the caller); permutations on Workers
// threads. Proportional vectors without replacement poll every kBudgetPollStride-th draw, as a
// run's do.
void SimulateRuns(const TRunsModel& Model, const std::vector<double>& X, std::vector<Integer>& V, Integer Iterations,
                  std::vector<Integer>& LongestRuns, std::vector<double>& Means, std::vector<double>& Variances,
                  int Workers = 0);
