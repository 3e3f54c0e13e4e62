// The run steps that the presence-absence analyses name, called one at a time after a run:
// they are the steps the run's observed pass took, and the sequential swap's
// chain state and the user weights read as the run reads them.
#include "analysis/presence_absence/CoOccurrenceMain.h"
#include "analysis/presence_absence/CoOccurrenceUDefined.h"
#include "analysis/presence_absence/CoOccurrenceUserWeights.h"
#include "analysis/presence_absence/GroupRunSupport.h"
#include "analysis/presence_absence/GuildStructureSims.h"

namespace {

using group_test::GroupRunTest;
using group_test::Labelled;
using cooc_test::SetData;

using NamedGroupSteps = GroupRunTest;

// Each group's index, one group at a time, is the run's observed index of that group, and the
// run left the last group's matrices in the named fields, for every index, grouped by guild
// and by region.
TEST_F(NamedGroupSteps, OneGroupAtATimeGivesTheRunsGroupIndices) {
  const cooc_test::GridRows byGuild = Labelled({{"A", "11001"}, {"A", "00110"}, {"A", "10100"}, {"B", "11100"},
                                                {"B", "01101"}, {"B", "01000"}, {"B", "10011"}, {"C", "00000"},
                                                {"C", "10001"}});
  const cooc_test::GridRows byRegion = {{"species", "r1", "r2", "r3", "r4", "r5"},
                                        {"region", "X", "X", "Y", "Y", "Y"},
                                        {"a", "1", "1", "0", "0", "1"},
                                        {"b", "0", "0", "1", "1", "0"},
                                        {"c", "1", "0", "1", "0", "0"},
                                        {"d", "1", "1", "1", "0", "1"}};
  for (int grouping : {0, 1}) {
    SetData(grouping == 0 ? byGuild : byRegion);
    for (int index = 0; index < 4; ++index) {
      SCOPED_TRACE("grouping " + std::to_string(grouping) + " index " + std::to_string(index));
      answer.grouping = grouping;
      answer.index = index;
      answer.iterations = "5";
      Zorvan->GuildStructure1->Click();
      ASSERT_FALSE(Zorvan->InterruptFlag);
      const std::vector<double> observed = GuildStructure->ObservedGroupIndices();
      // The observed pass went through the named steps: they hold the last group's matrices.
      const Matrix lastGroup = GuildStructure->O_Mat;
      const InfoMat lastInfo = Zorvan->info_Mat;
      const Integer lastPairs = GuildStructure->Row_Pairs;
      Integer groups = 0;
      ASSERT_TRUE(grouping == 0 ? GuildStructure->BuildGuildList(groups) : GuildStructure->BuildRegionList(groups));
      ASSERT_EQ(static_cast<size_t>(groups), observed.size());
      for (Integer g = 0; g < groups; ++g) {
        ASSERT_TRUE(GuildStructure->InitMatrices(g));
        const int64_t m = Zorvan->info_Mat[3];
        EXPECT_EQ(GuildStructure->Row_Pairs, m * (m - 1) / 2);
        std::vector<double> work(static_cast<size_t>(std::max<Integer>(GuildStructure->Row_Pairs, 1)));
        GuildStructure->Do_Observed(GuildStructure->Row_Pairs, work, GuildStructure->F_Mat);
        EXPECT_EQ(GuildStructure->Mean, observed[static_cast<size_t>(g)]) << "group " << g;
      }
      EXPECT_EQ(GuildStructure->O_Mat, lastGroup);
      EXPECT_EQ(Zorvan->info_Mat, lastInfo);
      EXPECT_EQ(GuildStructure->Row_Pairs, lastPairs);
    }
  }
  // The region table under its own header.
  GuildStructure->RegionsDisplay(GuildStructure->ObservedGroupIndices());
  EXPECT_EQ(GuildStructure->GuildsRegionsGrid->Cells(0, 0), "Region");
}

TEST_F(NamedGroupSteps, GroupListRefusesAGuildOfOneSpeciesAndFavoredTablesFollowTheSizes) {
  SetData(Labelled({{"A", "1100"}, {"A", "0011"}, {"B", "1010"}, {"C", "1110"}, {"C", "0110"}}));
  GuildStructureOpts->Grouping->SetItemIndex(0);
  Integer groups = 0;
  EXPECT_FALSE(GuildStructure->BuildGuildList(groups));
  EXPECT_EQ(Application->Hooks.Messages, (std::vector<String>{"Each guild must contain at least 2 species."}));
  EXPECT_EQ(groups, 3);
  EXPECT_EQ(GuildStructure->GuildCounts, (std::vector<Integer>{2, 1, 2}));

  // A run with favored states leaves the sites' presence table with its site and species
  // totals; the observed count reads its site totals (sites 1 and 2 hold 2 of the 6 species,
  // one in each guild of 3: both favored; site 3 holds 5 of them).
  SetData(Labelled({{"A", "1101"}, {"A", "0011"}, {"A", "0010"}, {"C", "1110"}, {"C", "0010"}, {"C", "0010"}}));
  answer.grouping = 0;
  answer.favored = true;
  answer.iterations = "3";
  Zorvan->GuildStructure1->Click();
  ASSERT_FALSE(Zorvan->InterruptFlag);
  const Matrix& favored = GuildStructure->Favored_Mat;
  ASSERT_EQ(favored.Cols(), 5);
  ASSERT_EQ(favored.Rows(), 7);
  EXPECT_EQ((std::vector<int32_t>{favored[1][0], favored[2][0], favored[3][0], favored[4][0]}),
            (std::vector<int32_t>{2, 2, 5, 2}));
  EXPECT_EQ(favored[0][1], 3);
  EXPECT_EQ(favored[0][0], 11);
  EXPECT_EQ(GuildStructure->ObservedFavoredStates, 2);

  // Species dealt in turn to groups of sizes 3 and 3, then 1, 2 and 3.
  std::vector<int32_t> table;
  GuildFavoredTable({3, 3}, {"A", "B"}, table);
  EXPECT_EQ(table, (std::vector<int32_t>{1, 0, 1, 0, 1, 0}));
  GuildFavoredTable({1, 2, 3}, {"A", "B", "C"}, table);
  EXPECT_EQ(table, (std::vector<int32_t>{1, 1, 0, 1, 1, 2}));
}

using NamedCoocSteps = cooc_test::CoocRunTest;

// After a sequential-swap run the chain's burn-in is done and the chain keeps the observed
// row and column totals; the user weights are read as the run hands them on.
TEST_F(NamedCoocSteps, TheSwapChainAndTheUserWeightsByTheirNames) {
  SetData(cooc_test::Titled({"11010", "01101", "10110", "01011"}));
  answer.iterations = "10";
  Zorvan->CoOccurrence1->Click();
  ASSERT_FALSE(Zorvan->InterruptFlag);
  EXPECT_TRUE(CoOccurrence->Done());
  Matrix chain = CoOccurrence->Fixed_Mat();
  ASSERT_EQ(chain.Cols(), 6);
  ASSERT_EQ(chain.Rows(), 5);
  CalculateMargins_Size(chain, 5, 4);
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(chain[0][r], 3) << r;
  const int columnTotals[] = {2, 3, 2, 3, 2};
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(chain[c][0], columnTotals[c - 1]) << c;

  TStringGrid* sites = CoOccurrenceUserDefined->SitesWeightsGrid;
  sites->SetRowCount(4);
  sites->SetCells(1, 1, "2");
  sites->SetCells(1, 2, "0.5");
  sites->SetCells(1, 3, "heavy");
  EXPECT_EQ(SitesNumberLineFromUser(), (std::vector<double>{2, 0.5, 0}));
  TStringGrid* species = CoOccurrenceUserDefined->SpeciesWeightsGrid;
  species->SetRowCount(2);
  species->SetCells(1, 1, "7");
  EXPECT_EQ(SpeciesNumberLineFromUser(), (std::vector<double>{7}));
}

}  // namespace
