// Random tables replayed on worker threads. A table takes a number of draws known before it is
// drawn (its individuals, twice for the grand total spread over both lines), so each table's
// first seed is noted and the random source moved on past its draws, and workers draw the
// tables from those seeds and compute their statistics. Each statistic goes to its own place,
// so the results are those of the tables drawn in turn, on any number of processors.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/chi_square/ChiSquareSims.h"
#include "analysis/common/SeedReplay.h"

class ChiSquareReplay {
 public:
  // Tables of Model (which must draw every table) against the expected counts E; the
  // statistic of iteration i (1-based) goes to Simulated[i - 1].
  ChiSquareReplay(const TChiSquareModel& Model, const Real_Matrix& E, int Workers, std::vector<double>& Simulated);
  ~ChiSquareReplay();
  ChiSquareReplay(const ChiSquareReplay&) = delete;
  ChiSquareReplay& operator=(const ChiSquareReplay&) = delete;

  // Tables a worker draws: below this many draws a table is short enough that a batch of them
  // keeps the abort answered (larger ones are drawn in turn, polling).
  static constexpr uint64_t kMostDraws = uint64_t{1} << 20;
  // Whether a run of Model replays its tables.
  static bool Replays(const TChiSquareModel& Model) {
    return Model.DrawsEveryTable() && Model.DrawsPerTable() <= kMostDraws;
  }
  // Workers worth starting for Iterations tables.
  static int Workers(Integer Iterations);

  // Iteration (1-based) from RandSeed on; the random source moves on past its draws.
  void Add(Integer Iteration);
  // Waits for every table; raises the first error of a statistic, as the tables in turn would.
  void Finish();
  // The table of the last iteration added, drawn again here from its seed.
  void LastTable(Matrix& S) const;

 private:
  void Evaluate(int First, int Count, int Worker);

  const TChiSquareModel& FModel;
  const Real_Matrix& FExpected;
  std::vector<double>& FSimulated;
  std::vector<Matrix> FScratch;    // per worker
  // Last, so that it ends its workers before the scratch they use goes.
  std::unique_ptr<SeedReplay> FReplay;
};
