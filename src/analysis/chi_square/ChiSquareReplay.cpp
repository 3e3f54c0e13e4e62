#include "analysis/chi_square/ChiSquareReplay.h"

#include <algorithm>

#include "classlib/Random.h"

namespace {

// Tables per batch: about 2^16 draws, enough that a batch's hand-over costs little.
int BatchFor(uint64_t Draws) {
  return static_cast<int>(std::clamp<uint64_t>((uint64_t{1} << 16) / std::max<uint64_t>(Draws, 1), 1, 256));
}

}  // namespace

int ChiSquareReplay::Workers(Integer Iterations) {
  return IterationPipeline::WorkersFor(Iterations, 4, UsableProcessors());
}

ChiSquareReplay::ChiSquareReplay(const TChiSquareModel& Model, const Real_Matrix& E, int Workers,
                                 std::vector<double>& Simulated)
    : FModel(Model), FExpected(E), FSimulated(Simulated) {
  const uint64_t draws = FModel.DrawsPerTable();
  FStep = RandomSteps(draws);
  FPipeline = std::make_unique<IterationPipeline>(Workers, BatchFor(draws), [this](int First, int Count, int Worker) {
    Evaluate(First, Count, Worker);
  });
  FSeed.assign(static_cast<size_t>(FPipeline->Slots()), 0);
  FIteration.assign(FSeed.size(), 0);
  FScratch.assign(static_cast<size_t>(FPipeline->ScratchSets()), Matrix(E.Cols(), E.Rows()));
}

ChiSquareReplay::~ChiSquareReplay() { FPipeline.reset(); }

void ChiSquareReplay::Add(Integer Iteration) {
  const size_t slot = static_cast<size_t>(FPipeline->Acquire());
  FSeed[slot] = RandSeed;
  FIteration[slot] = Iteration;
  FLastSeed = RandSeed;
  RandSeed = FStep.After(RandSeed);
  FPipeline->Submit();
}

void ChiSquareReplay::Finish() { FPipeline->Finish(); }

void ChiSquareReplay::Evaluate(int First, int Count, int Worker) {
  Matrix& s = FScratch[static_cast<size_t>(Worker)];
  for (int j = First; j < First + Count; ++j) {
    uint32_t seed = FSeed[static_cast<size_t>(j)];
    FModel.DrawFrom(s, seed);
    FSimulated[static_cast<size_t>(FIteration[static_cast<size_t>(j)] - 1)] = ChiSquareStatistic(s, FExpected);
  }
}

void ChiSquareReplay::LastTable(Matrix& S) const {
  uint32_t seed = FLastSeed;
  FModel.DrawFrom(S, seed);
}
