/*
 * Passes each iteration's starting seed to a seed replayer. Its workers redraw each table from
 * that seed into their own scratch matrix and store the table's chi-square at that iteration's
 * place. The last table is drawn once more for display.
 */
#include "analysis/chi_square/ChiSquareReplay.h"

int ChiSquareReplay::Workers(Integer Iterations) {
  return IterationPipeline::WorkersFor(Iterations, 4, UsableProcessors());
}

ChiSquareReplay::ChiSquareReplay(const TChiSquareModel& Model, const Real_Matrix& E, int Workers,
                                 std::vector<double>& Simulated)
    : FModel(Model), FExpected(E), FSimulated(Simulated) {
  const uint64_t draws = FModel.DrawsPerTable();
  FReplay = std::make_unique<SeedReplay>(draws, Workers, SeedReplay::BatchFor(draws),
                                         [this](int First, int Count, int Worker) { Evaluate(First, Count, Worker); });
  // Makes one scratch table, shaped like the expected counts, for each set the replayer asks for.
  FScratch.assign(static_cast<size_t>(FReplay->ScratchSets()), Matrix(E.Cols(), E.Rows()));
}

ChiSquareReplay::~ChiSquareReplay() { FReplay->Stop(); }

void ChiSquareReplay::Add(Integer Iteration) { FReplay->Add(Iteration); }

void ChiSquareReplay::Finish() { FReplay->Finish(); }

void ChiSquareReplay::Evaluate(int First, int Count, int Worker) {
  Matrix& s = FScratch[static_cast<size_t>(Worker)];
  for (int j = First; j < First + Count; ++j) {
    // DrawFrom moves on the seed it is given, so it works on a copy and the noted seed stays
    // intact.
    uint32_t seed = FReplay->Seed(j);
    FModel.DrawFrom(s, seed);
    FSimulated[static_cast<size_t>(FReplay->Iteration(j) - 1)] = CalculateChiSquare_Simulated(s, FExpected);
  }
}

void ChiSquareReplay::LastTable(Matrix& S) const {
  uint32_t seed = FReplay->LastSeed();
  FModel.DrawFrom(S, seed);
}
