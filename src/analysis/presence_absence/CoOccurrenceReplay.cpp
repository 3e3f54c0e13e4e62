/*
 * Rebuilds each simulated matrix from the observed cells and a noted seed on worker threads, and
 * files its C-score and degenerate mark into the caller's arrays. The constructor packs the
 * observed data into bytes, R + 1 per site, and hands Evaluate to the seed replay. The run calls
 * Add for each iteration, then Finish, then LastMatrix.
 */
#include "analysis/presence_absence/CoOccurrenceReplay.h"

#include <algorithm>

#include "analysis/common/IterationPipeline.h"
#include "analysis/common/ZorvanHelpersMatrix.h"

int CoOccurrenceReplay::Workers(int64_t Iterations, uint64_t Draws) {
  return IterationPipeline::WorkersFor(Iterations, SeedReplay::BatchFor(Draws), UsableProcessors());
}

CoOccurrenceReplay::CoOccurrenceReplay(const CoOccurrenceSims& Sims, const Matrix& Observed, const InfoMat& Info,
                                       int64_t Pairs, bool SplitDegenerate, int Workers, std::vector<double>& Values,
                                       std::vector<uint8_t>& Degenerate)
    : FSims(Sims), FInfo(Info), FPairs(Pairs), FSplit(SplitDegenerate), FValues(Values), FDegenerate(Degenerate) {
  const int32_t C = FSims.Sites(), R = FSims.Species();
  const size_t stride = static_cast<size_t>(R) + 1;
  // Row 0 and column 0 stay zero, because Make recomputes the totals after each shuffle.
  FObserved.assign(stride * (static_cast<size_t>(C) + 1), 0);
  for (int32_t c = 1; c <= C; ++c)
    for (int32_t r = 1; r <= R; ++r) FObserved[c * stride + r] = static_cast<uint8_t>(Observed[c][r]);
  FShape.SetLength(Observed.Cols(), Observed.Rows());
  const uint64_t draws = FSims.ShuffleDraws();
  Scratch initial;
  initial.S = FShape;
  FReplay = std::make_unique<ScratchSeedReplay<Scratch>>(
      draws, Workers, SeedReplay::BatchFor(draws),
      [this](uint32_t Seed, int64_t Iteration, Scratch& W) { Evaluate(Seed, Iteration, W); }, initial);
}

CoOccurrenceReplay::~CoOccurrenceReplay() = default;

void CoOccurrenceReplay::Add(int64_t Iteration) { FReplay->Add(Iteration); }

void CoOccurrenceReplay::Finish() { FReplay->Finish(); }

void CoOccurrenceReplay::Make(uint32_t Seed, std::vector<uint8_t>& Cells, Matrix& S) const {
  // Every shuffle starts from the observed cells, so the seed alone decides the matrix, whichever
  // worker makes it.
  Cells = FObserved;
  FSims.ShuffleFrom(Cells.data(), Seed);
  const int32_t C = FSims.Sites(), R = FSims.Species();
  const size_t stride = static_cast<size_t>(R) + 1;
  for (int32_t c = 1; c <= C; ++c) {
    int32_t* col = S[c];
    const uint8_t* from = Cells.data() + c * stride;
    for (int32_t r = 1; r <= R; ++r) col[r] = from[r];
  }
  CalculateMargins(S, FInfo);
}

void CoOccurrenceReplay::Evaluate(uint32_t Seed, int64_t Iteration, Scratch& W) {
  Make(Seed, W.Cells, W.S);
  // Iteration is 1-based and each one has its own slot, so workers never write the same place.
  const size_t i = static_cast<size_t>(Iteration - 1);
  // Empty species and empty sites hold no checkerboard unit: the C-score of S itself.
  const int64_t total = CheckerboardUnitsTotal(W.S, FInfo, W.Index);
  // With no pair slots the value is 0 rather than a division by zero; for example, 6 units over 3
  // pairs gives 2.0.
  FValues[i] = FPairs > 0 ? static_cast<double>(total) / static_cast<double>(FPairs) : 0.0;
  // Without Split the mark stays 0, so the run files every value in the normal set.
  FDegenerate[i] = FSplit && FSims.IsDegenerate(W.S, FInfo) ? 1 : 0;
}

void CoOccurrenceReplay::LastMatrix(Matrix& S) const {
  // A matrix of another size takes the observed shape before Make writes into its columns.
  if (S.Cols() != FShape.Cols() || S.Rows() != FShape.Rows()) S = FShape;
  std::vector<uint8_t> cells;
  Make(FReplay->LastSeed(), cells, S);
}
