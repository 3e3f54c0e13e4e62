// Whole runs as a person starts them (menu command, options answered, results window closed),
// at a base and a larger size, with the progress and results windows shown and drawn once
// (windows:1) or headless (windows:0). They are the program's side of `make bench-peers`: the
// data come from the same generators as bench/peers/peers_data.py writes for the numpy and R
// peers, so both sides compute on the same values with the same null model, index and number
// of iterations (bench/RunAnalyses.h). Regression and ANOVA are timed by bench_standard_tests.
#include <benchmark/benchmark.h>

#include "RunAnalyses.h"
#include "WholeRuns.h"

namespace {

int Arg(benchmark::State& state, int i) { return static_cast<int>(state.range(i)); }

void BM_PeerRun_SizeOverlap(benchmark::State& state) {
  WholeRun(state, SizeOverlapRun(Arg(state, 0)), state.range(1) != 0);
}
BENCHMARK(BM_PeerRun_SizeOverlap)->ArgsProduct({{100, 400}, {0, 1}})->ArgNames({"sizes", "windows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_PeerRun_GuildStructure(benchmark::State& state) {
  WholeRun(state, GuildStructureRun(Arg(state, 0), Arg(state, 1)), state.range(2) != 0);
}
BENCHMARK(BM_PeerRun_GuildStructure)
    ->ArgsProduct({{200}, {50}, {0, 1}})
    ->ArgsProduct({{400}, {100}, {0, 1}})
    ->ArgNames({"species", "sites", "windows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_PeerRun_SpeciesOverlap(benchmark::State& state) {
  WholeRun(state, SpeciesOverlapRun(Arg(state, 0), Arg(state, 1)), state.range(2) != 0);
}
BENCHMARK(BM_PeerRun_SpeciesOverlap)
    ->ArgsProduct({{200}, {50}, {0, 1}})
    ->ArgsProduct({{400}, {100}, {0, 1}})
    ->ArgNames({"species", "sites", "windows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_PeerRun_NicheOverlap(benchmark::State& state) {
  WholeRun(state, NicheOverlapRun(Arg(state, 0), Arg(state, 1)), state.range(2) != 0);
}
BENCHMARK(BM_PeerRun_NicheOverlap)
    ->ArgsProduct({{200}, {100}, {0, 1}})
    ->ArgsProduct({{400}, {100}, {0, 1}})
    ->ArgNames({"species", "states", "windows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_PeerRun_ChiSquare(benchmark::State& state) {
  WholeRun(state, ChiSquareRun(Arg(state, 0)), state.range(1) != 0);
}
BENCHMARK(BM_PeerRun_ChiSquare)->ArgsProduct({{50, 100}, {0, 1}})->ArgNames({"rows", "windows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_PeerRun_RunsTest(benchmark::State& state) {
  WholeRun(state, RunsTestRun(Arg(state, 0)), state.range(1) != 0);
}
BENCHMARK(BM_PeerRun_RunsTest)->ArgsProduct({{10000, 40000}, {0, 1}})->ArgNames({"positions", "windows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_PeerRun_Macroecology(benchmark::State& state) {
  WholeRun(state, MacroecologyRun(Arg(state, 0)), state.range(1) != 0);
}
BENCHMARK(BM_PeerRun_Macroecology)->ArgsProduct({{1000, 4000}, {0, 1}})->ArgNames({"points", "windows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_PeerRun_DiversityIndividuals(benchmark::State& state) {
  WholeRun(state, DiversityIndividualsRun(Arg(state, 0)), state.range(1) != 0);
}
BENCHMARK(BM_PeerRun_DiversityIndividuals)->ArgsProduct({{200, 400}, {0, 1}})->ArgNames({"species", "windows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_PeerRun_DiversitySamples(benchmark::State& state) {
  WholeRun(state, DiversitySamplesRun(Arg(state, 0), Arg(state, 1)), state.range(2) != 0);
}
BENCHMARK(BM_PeerRun_DiversitySamples)
    ->ArgsProduct({{200}, {50}, {0, 1}})
    ->ArgsProduct({{400}, {100}, {0, 1}})
    ->ArgNames({"species", "samples", "windows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
