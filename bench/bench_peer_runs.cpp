// Whole runs as a person starts them (menu command, options answered, results window closed),
// at a base and a larger size, with the progress and results windows shown and drawn once
// (windows:1) or headless (windows:0). They are the program's side of `make bench-peers`: the
// data come from the same generators as bench/peers/peers_data.py writes for the numpy and R
// peers, so both sides compute on the same values with the same null model, index and number
// of iterations. Regression and ANOVA are timed by bench_standard_tests.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "analysis/chi_square/ChiSquareMain.h"
#include "analysis/chi_square/ChiSquareOptions.h"
#include "analysis/macroecology/MacroecologyMain.h"
#include "analysis/macroecology/MacroecologyOptions.h"
#include "analysis/niche_overlap/NicheOverlapMain.h"
#include "analysis/niche_overlap/NicheOverlapOptions.h"
#include "analysis/presence_absence/GuildStructureMain.h"
#include "analysis/presence_absence/GuildStructureOptions.h"
#include "analysis/presence_absence/SpeciesOverlapMain.h"
#include "analysis/presence_absence/SpeciesOverlapOptions.h"
#include "analysis/runs_test/RunsTestMain.h"
#include "analysis/runs_test/RunsTestOptions.h"
#include "analysis/size_overlap/SizeOverlapMain.h"
#include "analysis/size_overlap/SizeOverlapOptions.h"
#include "analysis/species_diversity/SpeciesDiversityMain.h"
#include "analysis/species_diversity/SpeciesDiversityOptions.h"
#include "WholeRuns.h"

namespace {

int Arg(benchmark::State& state, int i) { return static_cast<int>(state.range(i)); }

// Sizes 1 .. 100; uniform between the data's limits, log transformation, segment variance
// (the options' defaults); 30,000 iterations.
void BM_PeerRun_SizeOverlap(benchmark::State& state) {
  WholeRun(state,
           {[] { return Zorvan->SizeOverlap1; }, []() -> TCustomForm* { return SizeOverlap; },
            [n = Arg(state, 0)] {
              Lcg g{12345};
              FillGrid(n, 1, [&](int, int) { return FloatToStr(1 + 99 * g.Noise()); });
            },
            [](TCustomForm*) { Start(SizeOverlapOpts, "30000"); }},
           state.range(1) != 0);
}
BENCHMARK(BM_PeerRun_SizeOverlap)->ArgsProduct({{100, 400}, {0, 1}})->ArgNames({"sizes", "windows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Species x sites, a third occupied, the species in 5 guilds by turns (column 1).
void FillGuilds(int Species, int Sites) {
  Lcg g{12345};
  FillGrid(Species, Sites + 1, [&](int r, int c) {
    return c == 1 ? String("g").append(IntToStr((r - 1) % 5 + 1)) : String(g.Noise() < 1.0 / 3.0 ? "1" : "0");
  });
}

// Grouping by guild, C-score, favored states; 5,000 iterations.
void BM_PeerRun_GuildStructure(benchmark::State& state) {
  WholeRun(state,
           {[] { return Zorvan->GuildStructure1; }, []() -> TCustomForm* { return GuildStructure; },
            [s = Arg(state, 0), c = Arg(state, 1)] { FillGuilds(s, c); },
            [](TCustomForm*) {
              GuildStructureOpts->Grouping->SetItemIndex(0);
              GuildStructureOpts->FavoredStatesCheckBox->SetChecked(true);
              GuildStructureOpts->IndexList->SetItemIndex(0);
              Start(GuildStructureOpts, "5000");
            }},
           state.range(2) != 0);
}
BENCHMARK(BM_PeerRun_GuildStructure)
    ->ArgsProduct({{200}, {50}, {0, 1}})
    ->ArgsProduct({{400}, {100}, {0, 1}})
    ->ArgNames({"species", "sites", "windows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The same data; equiprobable, relative overlap; 5,000 iterations.
void BM_PeerRun_SpeciesOverlap(benchmark::State& state) {
  WholeRun(state,
           {[] { return Zorvan->SpeciesOverlap1; }, []() -> TCustomForm* { return SpeciesOverlap; },
            [s = Arg(state, 0), c = Arg(state, 1)] { FillGuilds(s, c); },
            [](TCustomForm*) {
              SpeciesOverlapOpts->RandomizationGroup->SetItemIndex(0);
              SpeciesOverlapOpts->IndexList->SetItemIndex(0);
              Start(SpeciesOverlapOpts, "5000");
            }},
           state.range(2) != 0);
}
BENCHMARK(BM_PeerRun_SpeciesOverlap)
    ->ArgsProduct({{200}, {50}, {0, 1}})
    ->ArgsProduct({{400}, {100}, {0, 1}})
    ->ArgNames({"species", "sites", "windows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Species x resource states, utilisations 0..9 with about a quarter zeros; niche breadth
// retained, zero states reshuffled, Pianka (the defaults); 1,000 iterations.
void BM_PeerRun_NicheOverlap(benchmark::State& state) {
  WholeRun(state,
           {[] { return Zorvan->NicheOverlap1; }, []() -> TCustomForm* { return NicheOverlap; },
            [s = Arg(state, 0), c = Arg(state, 1)] {
              Lcg g{12345};
              FillGrid(s, c, [&](int, int) {
                const int v = static_cast<int>(g.Next() % 12);
                return IntToStr(v < 3 ? 0 : v - 2);
              });
            },
            [](TCustomForm*) {
              NicheOverlapOpts->ResourceStatesGroup->SetItemIndex(0);
              Start(NicheOverlapOpts, "1000");
            }},
           state.range(2) != 0);
}
BENCHMARK(BM_PeerRun_NicheOverlap)
    ->ArgsProduct({{200}, {100}, {0, 1}})
    ->ArgsProduct({{400}, {100}, {0, 1}})
    ->ArgNames({"species", "states", "windows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// A square table of counts 0..20; randomize matrix; 10,000 tables.
void BM_PeerRun_ChiSquare(benchmark::State& state) {
  WholeRun(state,
           {[] { return Zorvan->ChiSquare1; }, []() -> TCustomForm* { return ChiSquareShell; },
            [n = Arg(state, 0)] {
              Lcg g{12345};
              FillGrid(n, n, [&](int, int) { return IntToStr(static_cast<Integer>(g.Next() % 21)); });
            },
            [](TCustomForm*) {
              ChiSquareOpts->RandomizationGroup->SetItemIndex(0);
              Start(ChiSquareOpts, "10000");
            }},
           state.range(1) != 0);
}
BENCHMARK(BM_PeerRun_ChiSquare)->ArgsProduct({{50, 100}, {0, 1}})->ArgNames({"rows", "windows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Positions with X in 1..1000 and a third of them occupied; equiprobable without replacement,
// linear; 10,000 iterations.
void BM_PeerRun_RunsTest(benchmark::State& state) {
  WholeRun(state,
           {[] { return Zorvan->RunsTest1; }, []() -> TCustomForm* { return RunsTestShell; },
            [n = Arg(state, 0)] {
              Lcg g{99};
              FillGrid(n, 2, [&](int, int c) {
                return c == 1 ? IntToStr(static_cast<Integer>(1 + g.Next() % 1000))
                              : String(g.Next() % 3 == 0 ? "1" : "0");
              });
            },
            [](TCustomForm*) {
              RunsTestOpts->SimulationGroup->SetItemIndex(0);
              RunsTestOpts->SamplingAlgorithmGroup->SetItemIndex(0);
              Start(RunsTestOpts, "10000");
            }},
           state.range(1) != 0);
}
BENCHMARK(BM_PeerRun_RunsTest)->ArgsProduct({{10000, 40000}, {0, 1}})->ArgNames({"positions", "windows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Points of size 1..101 and range 1..51; data-defined, symmetric, left triangle, upper right
// (the defaults); 10,000 iterations.
void BM_PeerRun_Macroecology(benchmark::State& state) {
  WholeRun(state,
           {[] { return Zorvan->Macroecology1; }, []() -> TCustomForm* { return MacroEcology; },
            [n = Arg(state, 0)] {
              Lcg g{12345};
              FillGrid(n, 2, [&](int, int c) { return FloatToStr(1 + g.Noise() * (c == 1 ? 100 : 50)); });
            },
            [](TCustomForm*) {
              MacroecologyOpts->ConstraintsGroup->SetItemIndex(0);
              Start(MacroecologyOpts, "10000");
            }},
           state.range(1) != 0);
}
BENCHMARK(BM_PeerRun_Macroecology)->ArgsProduct({{1000, 4000}, {0, 1}})->ArgNames({"points", "windows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// One plot's counts, 1..50 a species; subsamples of individuals, rarefaction curve, species
// richness, default levels; 1,000 iterations.
void BM_PeerRun_DiversityIndividuals(benchmark::State& state) {
  WholeRun(state,
           {[] { return Zorvan->SpeciesDiversity1; }, []() -> TCustomForm* { return SpeciesDiversity; },
            [n = Arg(state, 0)] {
              Lcg g{12345};
              FillGrid(n, 1, [&](int, int) { return IntToStr(static_cast<Integer>(1 + g.Next() % 50)); });
            },
            [](TCustomForm*) {
              SpeciesDiversityOpts->SpeciesGroup->SetItemIndex(kUnitIndividuals);
              Start(SpeciesDiversityOpts, "1000");
            }},
           state.range(1) != 0);
}
BENCHMARK(BM_PeerRun_DiversityIndividuals)->ArgsProduct({{200, 400}, {0, 1}})->ArgNames({"species", "windows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Species x samples, counts 0..5, four in nine of them 0; subsamples of samples, rarefaction
// curve, species richness, default levels; 1,000 iterations.
void BM_PeerRun_DiversitySamples(benchmark::State& state) {
  WholeRun(state,
           {[] { return Zorvan->SpeciesDiversity1; }, []() -> TCustomForm* { return SpeciesDiversity; },
            [s = Arg(state, 0), c = Arg(state, 1)] {
              Lcg g{12345};
              FillGrid(s, c, [&](int, int) {
                const int v = static_cast<int>(g.Next() % 9);
                return IntToStr(v < 3 ? 0 : v - 3);
              });
            },
            [](TCustomForm*) {
              SpeciesDiversityOpts->SpeciesGroup->SetItemIndex(kUnitSamples);
              Start(SpeciesDiversityOpts, "1000");
            }},
           state.range(2) != 0);
}
BENCHMARK(BM_PeerRun_DiversitySamples)
    ->ArgsProduct({{200}, {50}, {0, 1}})
    ->ArgsProduct({{400}, {100}, {0, 1}})
    ->ArgNames({"species", "samples", "windows"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The offscreen platform's note at every window raised, a line a run.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& Message) {
    if (!Message.contains("does not support raise")) fprintf(stderr, "%s\n", qPrintable(Message));
  });
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
