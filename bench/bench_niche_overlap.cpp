// Niche overlap: the core alone, 1000 iterations of algorithm 3 (values permuted within each
// species) with Pianka's index on 200 species x 100 resource states, where the pair loop
// (19,900 dot products over 100 states per iteration) is the cost; and its parts. The run's
// iterations as a run makes them (Simulate) are also given per random draw beside a bare draw
// (DrawCost.h), at 200 x 100 and 400 x 100.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/common/ZorvanHelpersStatistics.h"
#include "analysis/niche_overlap/NicheOverlapSims.h"
#include "classlib/Random.h"
#include "DrawCost.h"

namespace {

// The pair list of the sims' index, from its StandardizedMatrix.
void IndexArray(NicheOverlapSims& Sims, std::vector<double>& Pairs) {
  if (Sims.Index() == NicheIndex::Pianka) {
    Sims.PiankaIndexArray(Pairs);
  } else {
    Sims.CzekanowskiIndexArray(Pairs);
  }
}

constexpr int kSpecies = 200;
constexpr int kStates = 100;

// Utilisations 0..9 with about a quarter zeros, from a generator of its own.
NicheInput Fixture(int Species = kSpecies, int States = kStates) {
  uint64_t s = 12345;
  return ReadNicheInput(Species, States, [&](int, int) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    const int v = static_cast<int>((s >> 33) % 12);
    return std::to_string(v < 3 ? 0 : v - 2);
  });
}

void BM_NicheRA3PiankaRun1000(benchmark::State& state) {
  const NicheInput input = Fixture();
  NicheOverlapSims sims;
  std::vector<double> pairs, means(1000), variances(1000);
  for (auto _ : state) {
    RandSeed = 7;
    sims.Begin(input, NicheAlgorithm::RA3, NicheIndex::Pianka);
    sims.StandardizeMatrix();
    IndexArray(sims, pairs);
    const Integer n = static_cast<Integer>(pairs.size());
    for (size_t i = 0; i < 1000; ++i) {
      sims.RandomizeMatrix();
      sims.StandardizeSimMatrix();
      IndexArray(sims, pairs);
      CalculateMeanVariance(n, pairs, means[i], variances[i]);
    }
    benchmark::DoNotOptimize(means.data());
  }
}
BENCHMARK(BM_NicheRA3PiankaRun1000)->Unit(benchmark::kMillisecond);

void BM_NicheRandomize(benchmark::State& state) {
  NicheOverlapSims sims;
  sims.Begin(Fixture(), static_cast<NicheAlgorithm>(state.range(0)), NicheIndex::Pianka);
  RandSeed = 7;
  for (auto _ : state) {
    sims.RandomizeMatrix();
    benchmark::DoNotOptimize(sims.SimulatedMatrix().data());
  }
}
BENCHMARK(BM_NicheRandomize)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

void BM_NichePairs(benchmark::State& state) {
  NicheOverlapSims sims;
  sims.Begin(Fixture(), NicheAlgorithm::RA3, state.range(0) == 0 ? NicheIndex::Pianka : NicheIndex::Czekanowski);
  std::vector<double> pairs;
  sims.StandardizeMatrix();
  IndexArray(sims, pairs);
  sims.RandomizeMatrix();
  for (auto _ : state) {
    sims.StandardizeSimMatrix();
    IndexArray(sims, pairs);
    benchmark::DoNotOptimize(pairs.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pairs.size()));
}
BENCHMARK(BM_NichePairs)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 1000 iterations of algorithm 3 with the index given (0 Pianka, 1 Czekanowski) as a run makes
// them: drawn and evaluated on the usable processors (fourth argument 1) or all on the calling
// thread (0: the work per draw, whatever the machine's load). Every cell is eligible, so an
// iteration takes species x states draws. Arguments: species, states, index, workers.
void BM_NicheSimulate_1000(benchmark::State& state) {
  const int species = static_cast<int>(state.range(0)), states = static_cast<int>(state.range(1));
  constexpr int32_t kIterations = 1000;
  NicheOverlapSims sims;
  sims.Begin(Fixture(species, states), NicheAlgorithm::RA3,
             state.range(2) == 0 ? NicheIndex::Pianka : NicheIndex::Czekanowski);
  std::vector<double> means(kIterations), variances(kIterations);
  const int workers = state.range(3) != 0 ? NicheOverlapSims::Workers(kIterations) : 0;
  state.counters["workers"] = workers;
  TimePerDraw(state, static_cast<double>(kIterations) * species * states, [&] {
    RandSeed = 7;
    sims.Simulate(kIterations, workers, [](int32_t) { return true; }, nullptr, [](int32_t) {}, means, variances);
    benchmark::DoNotOptimize(means.data());
  });
}
BENCHMARK(BM_NicheSimulate_1000)
    ->Args({200, 100, 0, 1})
    ->Args({400, 100, 0, 1})
    ->Args({400, 100, 1, 1})
    ->Args({200, 100, 0, 0})
    ->Args({400, 100, 0, 0})
    ->Args({400, 100, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_BareDraw);

}  // namespace
