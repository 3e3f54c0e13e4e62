// The analyses the whole-run benchmarks start, each on the data bench/peers/peers_data.py
// writes for its peers at the size given: the menu command, the results window, the grid's
// values and the options answered.
#pragma once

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

// Sizes 1 .. 100; uniform between the data's limits, log transformation, segment variance
// (the options' defaults); 30,000 iterations.
inline Analysis SizeOverlapRun(int Sizes) {
  return {[] { return Zorvan->SizeOverlap1; }, []() -> TCustomForm* { return SizeOverlap; },
          [Sizes] {
            Lcg g{12345};
            FillGrid(Sizes, 1, [&](int, int) { return FloatToStr(1 + 99 * g.Noise()); });
          },
          [](TCustomForm*) { Start(SizeOverlapOpts, "30000"); }};
}

// Species x sites, a third occupied, the species in 5 guilds by turns (column 1).
inline void FillGuilds(int Species, int Sites) {
  Lcg g{12345};
  FillGrid(Species, Sites + 1, [&](int r, int c) {
    return c == 1 ? String("g").append(IntToStr((r - 1) % 5 + 1)) : String(g.Noise() < 1.0 / 3.0 ? "1" : "0");
  });
}

// Grouping by guild, C-score, favored states; 5,000 iterations.
inline Analysis GuildStructureRun(int Species, int Sites) {
  return {[] { return Zorvan->GuildStructure1; }, []() -> TCustomForm* { return GuildStructure; },
          [Species, Sites] { FillGuilds(Species, Sites); },
          [](TCustomForm*) {
            GuildStructureOpts->Grouping->SetItemIndex(0);
            GuildStructureOpts->FavoredStatesCheckBox->SetChecked(true);
            GuildStructureOpts->IndexList->SetItemIndex(0);
            Start(GuildStructureOpts, "5000");
          }};
}

// The same data; equiprobable, relative overlap; 5,000 iterations.
inline Analysis SpeciesOverlapRun(int Species, int Sites) {
  return {[] { return Zorvan->SpeciesOverlap1; }, []() -> TCustomForm* { return SpeciesOverlap; },
          [Species, Sites] { FillGuilds(Species, Sites); },
          [](TCustomForm*) {
            SpeciesOverlapOpts->RandomizationGroup->SetItemIndex(0);
            SpeciesOverlapOpts->IndexList->SetItemIndex(0);
            Start(SpeciesOverlapOpts, "5000");
          }};
}

// Species x resource states, utilisations 0..9 with about a quarter zeros; niche breadth
// retained, zero states reshuffled, Pianka (the defaults); 1,000 iterations.
inline Analysis NicheOverlapRun(int Species, int States) {
  return {[] { return Zorvan->NicheOverlap1; }, []() -> TCustomForm* { return NicheOverlap; },
          [Species, States] {
            Lcg g{12345};
            FillGrid(Species, States, [&](int, int) {
              const int v = static_cast<int>(g.Next() % 12);
              return IntToStr(v < 3 ? 0 : v - 2);
            });
          },
          [](TCustomForm*) {
            NicheOverlapOpts->ResourceStatesGroup->SetItemIndex(0);
            Start(NicheOverlapOpts, "1000");
          }};
}

// A square table of counts 0..20; randomize matrix; 10,000 tables.
inline Analysis ChiSquareRun(int Rows) {
  return {[] { return Zorvan->ChiSquare1; }, []() -> TCustomForm* { return ChiSquareShell; },
          [Rows] {
            Lcg g{12345};
            FillGrid(Rows, Rows, [&](int, int) { return IntToStr(static_cast<Integer>(g.Next() % 21)); });
          },
          [](TCustomForm*) {
            ChiSquareOpts->RandomizationGroup->SetItemIndex(0);
            Start(ChiSquareOpts, "10000");
          }};
}

// Positions with X in 1..1000 and a third of them occupied; equiprobable without replacement,
// linear; 10,000 iterations.
inline Analysis RunsTestRun(int Positions) {
  return {[] { return Zorvan->RunsTest1; }, []() -> TCustomForm* { return RunsTestShell; },
          [Positions] {
            Lcg g{99};
            FillGrid(Positions, 2, [&](int, int c) {
              return c == 1 ? IntToStr(static_cast<Integer>(1 + g.Next() % 1000))
                            : String(g.Next() % 3 == 0 ? "1" : "0");
            });
          },
          [](TCustomForm*) {
            RunsTestOpts->SimulationGroup->SetItemIndex(0);
            RunsTestOpts->SamplingAlgorithmGroup->SetItemIndex(0);
            Start(RunsTestOpts, "10000");
          }};
}

// Points of size 1..101 and range 1..51; data-defined, symmetric, left triangle, upper right
// (the defaults); 10,000 iterations.
inline Analysis MacroecologyRun(int Points) {
  return {[] { return Zorvan->Macroecology1; }, []() -> TCustomForm* { return MacroEcology; },
          [Points] {
            Lcg g{12345};
            FillGrid(Points, 2, [&](int, int c) { return FloatToStr(1 + g.Noise() * (c == 1 ? 100 : 50)); });
          },
          [](TCustomForm*) {
            MacroecologyOpts->ConstraintsGroup->SetItemIndex(0);
            Start(MacroecologyOpts, "10000");
          }};
}

// One plot's counts, 1..50 a species; subsamples of individuals, rarefaction curve, species
// richness, default levels; 1,000 iterations.
inline Analysis DiversityIndividualsRun(int Species) {
  return {[] { return Zorvan->SpeciesDiversity1; }, []() -> TCustomForm* { return SpeciesDiversity; },
          [Species] {
            Lcg g{12345};
            FillGrid(Species, 1, [&](int, int) { return IntToStr(static_cast<Integer>(1 + g.Next() % 50)); });
          },
          [](TCustomForm*) {
            SpeciesDiversityOpts->SpeciesGroup->SetItemIndex(kUnitIndividuals);
            Start(SpeciesDiversityOpts, "1000");
          }};
}

// Species x samples, counts 0..5, four in nine of them 0; subsamples of samples, rarefaction
// curve, species richness, default levels; 1,000 iterations.
inline Analysis DiversitySamplesRun(int Species, int Samples) {
  return {[] { return Zorvan->SpeciesDiversity1; }, []() -> TCustomForm* { return SpeciesDiversity; },
          [Species, Samples] {
            Lcg g{12345};
            FillGrid(Species, Samples, [&](int, int) {
              const int v = static_cast<int>(g.Next() % 9);
              return IntToStr(v < 3 ? 0 : v - 3);
            });
          },
          [](TCustomForm*) {
            SpeciesDiversityOpts->SpeciesGroup->SetItemIndex(kUnitSamples);
            Start(SpeciesDiversityOpts, "1000");
          }};
}
