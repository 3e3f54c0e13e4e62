// The numerical core of the niche-overlap analysis, free of forms: the resource-use matrix
// (species in rows, resource states in columns) and its "x" mask, the division by the resource
// states' weights, the proportions of each species row, the pair overlaps (Pianka,
// Czekanowski) and the four randomisation algorithms.
//
// Matrices here are species-major (the states of one species lie side by side), so that a
// pair's overlap is one pass over two contiguous rows. Every draw goes through the program's
// one random source in the order the algorithms give: species 1..S, within a species its
// states 1..N, one draw per cell that takes one. The buffers are sized once in Begin; an
// iteration allocates nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/niche_overlap/NichePairBlocks.h"

// Niche breadth x zero states: 1 Relaxed/Reshuffled, 2 Relaxed/Retained, 3 Retained/Reshuffled,
// 4 Retained/Retained.
enum class NicheAlgorithm { RA1 = 1, RA2 = 2, RA3 = 3, RA4 = 4 };
enum class NicheIndex { Pianka, Czekanowski };

NicheAlgorithm ChooseNicheAlgorithm(bool RelaxedBreadth, bool RetainedZeros);

// The observed utilisations as read from the data cells.
struct NicheInput {
  int Species = 0;               // S
  int States = 0;                // N
  std::vector<double> Observed;  // [s * N + c]; a cell that is not a number, "x" included, is 0
  std::vector<uint8_t> Excluded; // 1 where the cell's text is exactly "x"
};

// Reads S x N cells through Cell(state, species) (both 0-based): numbers with '.' as decimal
// point, the text a number begins with counting, anything else 0.
NicheInput ReadNicheInput(int Species, int States, const std::function<std::string(int, int)>& Cell);

// Each row of Values (S x N) as proportions of its total into Out; a row whose total is not
// positive becomes all 0.
void StandardizeRows(int Species, int States, const double* Values, double* Out);

// SumSquares[s] := the sum of squares of species s's values (resized to Species).
void SpeciesSumSquares(int Species, int States, const double* P, std::vector<double>& SumSquares);

// The overlap of every pair (i, j), i < j, in the order (1,2), (1,3) .. (1,S), (2,3) .., into
// Out (S(S-1)/2 values). Pianka: sum(pi pj) / sqrt(sum(pi^2) sum(pj^2)), 0 when that root is
// 0; Czekanowski: 1 - 0.5 sum|pi - pj|. SumSquares is scratch of S values.
void PiankaPairs(int Species, int States, const double* P, std::vector<double>& SumSquares, double* Out);
void CzekanowskiPairs(int Species, int States, const double* P, double* Out);

// A pair index as written into the pair lists: general format, 7 significant digits.
std::string PairIndexText(double Value);

inline int64_t PairCount(int Species) { return static_cast<int64_t>(Species) * (Species - 1) / 2; }

// A random real rounded to 5 decimals (half to even), as the integer count of 1e-5 steps: the
// sort key of the permuting algorithms.
inline int32_t PermutationKey(double RandomValue) {
  // Written out rather than a library rounding call, which costs more than the rest of a draw,
  // and without branches: the fraction is above or below one half at random. The value lies in
  // [0, 1), so truncation is the floor and the fraction is exact.
  const double scaled = RandomValue * 100000.0;
  const int32_t key = static_cast<int32_t>(scaled);
  const double fraction = scaled - key;
  return key + static_cast<int32_t>((fraction > 0.5) | ((fraction == 0.5) & ((key & 1) != 0)));
}

// The pair overlaps of one utilisation matrix: the proportions of its rows, each species' sum
// of squares and the pair loops. Each thread that computes pair overlaps has its own.
class NichePairIndices {
 public:
  void Begin(int Species, int States);
  // StandardizedMatrix := the proportions of Values (Species x States, species-major).
  void Standardize(const double* Values);
  // The pair overlaps of StandardizedMatrix into Out (the pair count).
  void Pianka(double* Out);
  void Czekanowski(double* Out);

  std::vector<double> StandardizedMatrix;  // S x N, the proportions last computed

 private:
  int FSpecies = 0;
  int FStates = 0;
  std::vector<double> FSumSquares;    // S
  NichePairBlocks FBlocks;            // the pair loops a block of species at a time
};

// The scratch of one thread's draws of the permuting algorithms: one row's keys, their ranks.
struct NicheDrawScratch {
  void Begin(int States);
  std::vector<int32_t> Keys;     // one per eligible state, room for whole vectors of sixteen
  std::vector<int32_t> Order;    // positions of the keys in rank order
  std::vector<int32_t> Buckets;  // the bucket of each key
  std::vector<int32_t> Counts;   // bucket counts, then the buckets' next slots
  // A short row's keys ranked by counting: each key with its position, and each position's
  // rank; room for whole vectors of sixteen.
  std::vector<int32_t> Tagged;
  std::vector<int32_t> Ranks;
};

// What one thread's iterations work in: the randomised matrix, the scratch of its draw and
// its proportions and pair overlaps.
struct NicheIterationScratch {
  void Begin(int Species, int States);
  std::vector<double> SimulatedMatrix;  // S x N; cells no draw touches stay 0
  NicheDrawScratch Draw;
  NichePairIndices Indices;
};

class NicheOverlapSims {
 public:
  // Takes the run's observed matrix, the algorithm and the index; sizes every buffer.
  void Begin(const NicheInput& Input, NicheAlgorithm Algorithm, NicheIndex Index);

  // Divides every observed value of state c by Weights[c] (N positive weights); the permuting
  // algorithms then move the divided values.
  void UserDefined(const std::vector<double>& Weights);
  // StandardizedMatrix() := the proportions of the observed matrix, or of the simulated one.
  void StandardizeMatrix();
  void StandardizeSimMatrix();
  // List := the pair overlaps of StandardizedMatrix() (resized to the pair count; sized
  // already, nothing is allocated).
  void PiankaIndexArray(std::vector<double>& List);
  void CzekanowskiIndexArray(std::vector<double>& List);
  // One randomised matrix into SimulatedMatrix() by the algorithm, from the random source.
  void RandomizeMatrix();

  // The same steps in a thread's own scratch; RandomizeMatrix draws from the random source's
  // state Seed, which it leaves as the draws do (every matrix takes the same number of draws).
  void RandomizeMatrix(uint32_t& Seed, NicheIterationScratch& Scratch) const;
  void StandardizeSimMatrix(NicheIterationScratch& Scratch) const;
  void PiankaIndexArray(NicheIterationScratch& Scratch, double* List) const;
  void CzekanowskiIndexArray(NicheIterationScratch& Scratch, double* List) const;

  // A run's iterations n = 1 .. Iterations: on this thread Before(n) (false stops the run),
  // Drawn(n, the matrix) when given, and After(n); on Workers threads (none: here too) the
  // draw, the pair overlaps of the matrix, their mean and sample variance into Means[n - 1]
  // and Variances[n - 1] (sized by the caller). Each iteration draws from the seed as many
  // draws into the stream as the iterations before it took, so every matrix is the one the
  // draws in turn give, and the random source is left as they leave it. With Drawn every
  // matrix is drawn on this thread. False when Before stopped the run; otherwise Simulated()
  // holds the last matrix.
  // Workers worth starting for a run: every usable processor, since they draw too.
  static int Workers(int32_t Iterations);
  // Iterations handed to a worker at a time: few, so that the last ones are shared out too,
  // but enough that the hand-overs cost nothing beside them.
  static constexpr int kBatch = 4;
  // Rows of at most this many eligible cells are ranked by counting (CountRanks), longer ones
  // through buckets (RankKeys).
  static constexpr int kCountedRow = 256;
  // Keys[0..m) := PermutationKey of m random reals in turn from the random source's state Seed,
  // which it leaves as the m draws do. Keys has room for whole vectors of sixteen past m.
  static void DrawKeys(uint32_t& Seed, int m, int32_t* Keys);
  bool Simulate(int32_t Iterations, int Workers, const std::function<bool(int32_t)>& Before,
                const std::function<void(int32_t, const std::vector<double>&)>& Drawn,
                const std::function<void(int32_t)>& After, std::vector<double>& Means,
                std::vector<double>& Variances);

  const std::vector<double>& Observed() const { return FInput.Observed; }
  const std::vector<double>& SimulatedMatrix() const { return FOwn.SimulatedMatrix; }
  const std::vector<double>& StandardizedMatrix() const { return FOwn.Indices.StandardizedMatrix; }
  int Species() const { return FInput.Species; }
  int States() const { return FInput.States; }
  NicheAlgorithm Algorithm() const { return FAlgorithm; }
  NicheIndex Index() const { return FIndex; }

 private:
  // Each row's eligible cells for the permuting algorithms, and the draws of one matrix.
  void ListEligible();
  void RandomReals(bool KeepZeros, uint32_t& Seed, double* Target) const;
  void Permute(uint32_t& Seed, NicheDrawScratch& Scratch, double* Target) const;
  // Scratch.Order[0..m) := the positions 0..m-1 of Scratch.Keys ordered by key, equal keys by
  // position.
  static void RankKeys(int m, NicheDrawScratch& Scratch);
  // Scratch.Ranks[t] := the rank of Scratch.Keys[t] in that order (t < m <= kCountedRow).
  static void CountRanks(int m, NicheDrawScratch& Scratch);

  NicheInput FInput;
  NicheAlgorithm FAlgorithm = NicheAlgorithm::RA1;
  NicheIndex FIndex = NicheIndex::Pianka;
  std::vector<int32_t> FEligible;     // every row's eligible states, row after row
  std::vector<int32_t> FEligibleStart;  // first of each row's in FEligible, and the end
  size_t FDraws = 0;                  // draws of one randomised matrix
  NicheIterationScratch FOwn;         // the run's own matrices, observed and simulated steps alike
};
