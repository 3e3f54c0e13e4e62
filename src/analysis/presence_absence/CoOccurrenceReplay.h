// Simulated matrices of the shuffles replayed on worker threads. A shuffle takes a number of
// draws known before it is drawn (one or two per cell), so each matrix's first seed is noted
// and the random source moved on past its draws; workers then shuffle the observed cells from
// those seeds and compute the C-score and, under Split, whether the matrix is degenerate. Each
// value goes to its iteration's own place and the run files them in iteration order, so the
// results are those of the matrices drawn in turn, on any number of processors.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/common/MatrixTypes.h"
#include "analysis/common/SeedReplay.h"
#include "analysis/presence_absence/CoOccurrenceIndices.h"
#include "analysis/presence_absence/CoOccurrenceSims.h"

class CoOccurrenceReplay {
 public:
  // Matrices of Sims' shuffle (ShuffleDraws() > 0) from Observed (totals current; Info with
  // the data's sizes); the C-score of iteration i (1-based) over Pairs pair slots goes to
  // Values[i - 1] and, when SplitDegenerate, whether it is degenerate to Degenerate[i - 1].
  CoOccurrenceReplay(const CoOccurrenceSims& Sims, const Matrix& Observed, const InfoMat& Info, int64_t Pairs,
                     bool SplitDegenerate, int Workers, std::vector<double>& Values,
                     std::vector<uint8_t>& Degenerate);
  ~CoOccurrenceReplay();
  CoOccurrenceReplay(const CoOccurrenceReplay&) = delete;
  CoOccurrenceReplay& operator=(const CoOccurrenceReplay&) = delete;

  // Workers worth starting for Iterations matrices of Draws draws each.
  static int Workers(int64_t Iterations, uint64_t Draws);

  // Iteration (1-based) from RandSeed on; the random source moves on past its draws.
  void Add(int64_t Iteration);
  // Waits for every matrix.
  void Finish();
  // The matrix of the last iteration added, made again here from its seed, with its totals.
  void LastMatrix(Matrix& S) const;

 private:
  struct Scratch {
    std::vector<uint8_t> Cells;
    Matrix S;
    PairIndexScratch Index;
  };
  // The C-score (and the degenerate mark) of the iteration from Seed.
  void Evaluate(uint32_t Seed, int64_t Iteration, Scratch& W);
  // S := the shuffle from Seed, with its totals; Cells is the scratch's bytes.
  void Make(uint32_t Seed, std::vector<uint8_t>& Cells, Matrix& S) const;

  const CoOccurrenceSims& FSims;
  const InfoMat FInfo;
  const int64_t FPairs;
  const bool FSplit;
  std::vector<uint8_t> FObserved;  // the observed cells, [c * (R + 1) + r]
  Matrix FShape;                   // a matrix of the observed one's size
  std::vector<double>& FValues;
  std::vector<uint8_t>& FDegenerate;
  // Last, so that it ends its workers before what they read goes.
  std::unique_ptr<ScratchSeedReplay<Scratch>> FReplay;
};
