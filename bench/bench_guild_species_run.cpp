// Guild structure and species overlap: the group body alone (one iteration's shuffle and group
// indices) and whole runs as a person starts them, headless (menu command, options answered,
// 5000 iterations, results window closed). The data: 200 species x 50 sites and 400 x 100, a
// third of the cells occupied, the species in 5 groups. Figures are given per random draw beside
// a bare draw (DrawCost.h): the guild kernel as a run makes its iterations (label shuffles
// replayed on the usable processors) and whole runs with the windows shown and not.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "analysis/presence_absence/GroupCellChain.h"
#include "analysis/presence_absence/GroupLabelChain.h"
#include "analysis/presence_absence/GroupSims.h"
#include "analysis/presence_absence/GuildStructureMain.h"
#include "analysis/presence_absence/GuildStructureOptions.h"
#include "analysis/presence_absence/SpeciesOverlapMain.h"
#include "analysis/presence_absence/SpeciesOverlapOptions.h"
#include "app/ZorvanMain.h"
#include "app/ZorvanProgram.h"
#include "classlib/Forms.h"
#include "classlib/Random.h"
#include "classlib/SysUtils.h"
#include "DrawCost.h"

namespace {

constexpr int kSpecies = 200;
constexpr int kSites = 50;
constexpr int kGroups = 5;

bool Occupied(uint64_t& s) {
  s = s * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<double>(s >> 11) / 9007199254740992.0 < 1.0 / 3.0;
}

std::string GroupOf(int species) { return "g" + std::to_string((species - 1) % kGroups + 1); }

void FillGrid(int Species = kSpecies, int Sites = kSites) {
  TRivErodovOzar* g = Zorvan->MainGrid;
  g->SetRowCount(Species + 1);
  g->SetColCount(Sites + 2);
  g->SetCells(1, 0, "guild");
  for (int c = 2; c <= Sites + 1; ++c) g->SetCells(c, 0, String("s").append(IntToStr(c - 1)));
  uint64_t s = 12345;
  for (int r = 1; r <= Species; ++r) {
    g->SetCells(0, r, String("sp").append(IntToStr(r)));
    g->SetCells(1, r, GroupOf(r));
    for (int c = 2; c <= Sites + 1; ++c) g->SetCells(c, r, Occupied(s) ? "1" : "0");
  }
}

void BeginKernel(GroupSims& sims, int Species = kSpecies, int Sites = kSites) {
  Matrix m(Sites + 1, Species + 1);
  std::vector<std::string> labels;
  uint64_t s = 12345;
  for (int r = 1; r <= Species; ++r) {
    labels.push_back(GroupOf(r));
    for (int c = 1; c <= Sites; ++c) m[c][r] = Occupied(s) ? 1 : 0;
  }
  sims.Begin(GroupAxis::Species, m, labels);
}

}  // namespace

// One guild-structure iteration: label shuffle, favored states, the C-score of every guild.
static void BM_GroupSims_GuildIteration_CScore(benchmark::State& state) {
  GroupSims sims;
  BeginKernel(sims);
  std::vector<double> out(kGroups);
  RandSeed = 11;
  for (auto _ : state) {
    sims.ShuffleLabels();
    benchmark::DoNotOptimize(sims.FavoredStates());
    sims.GroupIndices(GroupIndexKind::CScore, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_GroupSims_GuildIteration_CScore);

// 5000 guild-structure iterations (C-score and favored states) as a run makes them, the label
// shuffles replayed on the usable processors (third argument 1) or all on the calling thread
// through the same replay (0: the work per draw, whatever the machine's load). Arguments:
// species, sites, workers.
static void BM_GuildLabels_5000(benchmark::State& state) {
  const int species = static_cast<int>(state.range(0)), sites = static_cast<int>(state.range(1));
  constexpr Integer kIterations = 5000;
  GroupSims sims;
  BeginKernel(sims, species, sites);
  std::vector<double> favored(kIterations), series(static_cast<size_t>(kGroups) * kIterations), means(kIterations),
      variances(kIterations);
  const int workers = state.range(2) != 0 ? GroupLabelChain::Workers(kIterations) : 0;
  state.counters["workers"] = workers;
  TimePerDraw(state, static_cast<double>(kIterations) * species, [&] {
    RandSeed = 11;
    SimulateGuildLabels(sims, GroupIndexKind::CScore, true, kIterations, workers, favored, series, means, variances);
    benchmark::DoNotOptimize(means.data());
  });
}
BENCHMARK(BM_GuildLabels_5000)
    ->Args({200, 50, 1})
    ->Args({400, 100, 1})
    ->Args({200, 50, 0})
    ->Args({400, 100, 0})
    ->Unit(benchmark::kMillisecond)->UseManualTime();

// The same iterations one after another on the calling thread (shuffle, favored states, group
// indices), as the program made them before the replay.
static void BM_GuildLabelsInTurn_5000(benchmark::State& state) {
  const int species = static_cast<int>(state.range(0)), sites = static_cast<int>(state.range(1));
  constexpr Integer kIterations = 5000;
  GroupSims sims;
  BeginKernel(sims, species, sites);
  std::vector<double> out(kGroups);
  TimePerDraw(state, static_cast<double>(kIterations) * species, [&] {
    RandSeed = 11;
    for (Integer i = 0; i < kIterations; ++i) {
      sims.ShuffleLabels();
      benchmark::DoNotOptimize(sims.FavoredStates());
      sims.GroupIndices(GroupIndexKind::CScore, out);
    }
    benchmark::DoNotOptimize(out.data());
  });
}
BENCHMARK(BM_GuildLabelsInTurn_5000)->Args({200, 50})->Args({400, 100})->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BareDraw);

// One species-overlap iteration: equiprobable cell shuffle, relative overlap of every group.
static void BM_GroupSims_OverlapIteration_Equiprobable(benchmark::State& state) {
  GroupSims sims;
  BeginKernel(sims);
  std::vector<double> out(kGroups);
  RandSeed = 11;
  for (auto _ : state) {
    sims.Shuffle(GroupShuffle::Both);
    sims.GroupIndices(GroupIndexKind::RelativeOverlap, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_GroupSims_OverlapIteration_Equiprobable);

// 5000 species-overlap iterations (equiprobable cell shuffles, relative overlap) as a run makes
// them, the shuffles replayed on the usable processors (third argument 1) or all on the calling
// thread through the same replay (0); and (2) one after another on the calling thread, as a
// run on one processor makes them. Arguments: species, sites, how.
static void BM_OverlapCells_5000(benchmark::State& state) {
  const int species = static_cast<int>(state.range(0)), sites = static_cast<int>(state.range(1));
  constexpr Integer kIterations = 5000;
  GroupSims sims;
  BeginKernel(sims, species, sites);
  std::vector<double> series(static_cast<size_t>(kGroups) * kIterations), means(kIterations), variances(kIterations),
      out(kGroups);
  const int workers = state.range(2) == 1 ? GroupCellChain::Workers(kIterations) : 0;
  state.counters["workers"] = workers;
  TimePerDraw(state, static_cast<double>(kIterations) * 2 * species * sites, [&] {
    RandSeed = 11;
    if (state.range(2) == 2) {
      for (Integer i = 0; i < kIterations; ++i) {
        sims.Shuffle(GroupShuffle::Both);
        sims.GroupIndices(GroupIndexKind::RelativeOverlap, out);
      }
    } else {
      SimulateGroupCells(sims, GroupIndexKind::RelativeOverlap, GroupShuffle::Both, kIterations, workers, series,
                         means, variances);
    }
    benchmark::DoNotOptimize(means.data());
    benchmark::DoNotOptimize(out.data());
  });
}
BENCHMARK(BM_OverlapCells_5000)
    ->Args({200, 50, 1})
    ->Args({400, 100, 1})
    ->Args({200, 50, 0})
    ->Args({400, 100, 0})
    ->Args({200, 50, 2})
    ->Args({400, 100, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The whole run through the program: 5000 iterations.
template <typename Answer>
void WholeRun(benchmark::State& state, TMenuItem* (*Item)(), TForm* (*Results)(), Answer answer, int Species = kSpecies,
              int Sites = kSites, bool Views = false, double DrawsPerIteration = 0) {
  Application->SetViewsEnabled(Views);
  CreateAllForms();
  FillGrid(Species, Sites);
  int results = 0;
  Application->Hooks.ModalForm = [&](TCustomForm* form) {
    if (form == Results()) {
      ++results;
      form->Close();
    } else {
      answer(form);
    }
  };
  Application->Hooks.MessageBox = [](const String&, const String&, UINT) { return IDOK; };
  TimePerDraw(state, 5000.0 * (DrawsPerIteration > 0 ? DrawsPerIteration : Species), [&] { Item()->Click(); });
  if (results != static_cast<int>(state.iterations())) state.SkipWithError("the run did not complete");
  Application->ResetHooks();
  while (!Application->Forms().empty()) delete Application->Forms().back();
  Application->SetViewsEnabled(false);
}

void AnswerGeneral(TGroupOptions* o) {
  o->IndexList->SetItemIndex(0);
  o->IterationsEdit->SetText("5000");
  o->RandomSeedEdit->SetText("11");
  o->Run1->Click();
}

// Arguments: species, sites, windows shown (1) or not (0).
static void BM_GuildStructureRun_CScore_FavoredStates(benchmark::State& state) {
  WholeRun(
      state, [] { return Zorvan->GuildStructure1; }, []() -> TForm* { return GuildStructure; },
      [](TCustomForm*) {
        GuildStructureOpts->Grouping->SetItemIndex(0);
        GuildStructureOpts->FavoredStatesCheckBox->SetChecked(true);
        AnswerGeneral(GuildStructureOpts);
      },
      static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
}
BENCHMARK(BM_GuildStructureRun_CScore_FavoredStates)
    ->Args({200, 50, 0})
    ->Args({400, 100, 0})
    ->Args({200, 50, 1})
    ->Args({400, 100, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Species overlap, relative overlap, under a cell randomisation (0 "Equiprobable": every cell
// shuffled within its site, then within its species, 2 S n draws an iteration; 1 "Fixed
// Species": within its site, S n draws). Arguments: species, sites, windows shown (1) or not
// (0), randomisation.
static void BM_SpeciesOverlapRun_RelativeOverlap(benchmark::State& state) {
  const int species = static_cast<int>(state.range(0)), sites = static_cast<int>(state.range(1));
  const int randomization = static_cast<int>(state.range(3));
  WholeRun(
      state, [] { return Zorvan->SpeciesOverlap1; }, []() -> TForm* { return SpeciesOverlap; },
      [randomization](TCustomForm*) {
        SpeciesOverlapOpts->RandomizationGroup->SetItemIndex(randomization);
        AnswerGeneral(SpeciesOverlapOpts);
      },
      species, sites, state.range(2) != 0, (randomization == 0 ? 2.0 : 1.0) * species * sites);
}
BENCHMARK(BM_SpeciesOverlapRun_RelativeOverlap)
    ->Args({200, 50, 0, 0})
    ->Args({400, 100, 0, 0})
    ->Args({200, 50, 1, 0})
    ->Args({400, 100, 1, 0})
    ->Args({200, 50, 0, 1})
    ->Args({400, 100, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
