/*
 * These are the species-overlap null-model steps, which forward to the guild-structure and
 * GroupSims helpers on the species axis. OverlapRandomization maps the form's item to a shuffle
 * kind. OverlapRandomize then runs that kind once per iteration, doing Both as a within-sites
 * shuffle followed by a within-species shuffle.
 */
#include "analysis/presence_absence/SpeciesOverlapSims.h"

#include "analysis/presence_absence/GuildStructureSims.h"

void OverlapCopyMainGrid(const GridTexts& Grid, Matrix& Presence, std::vector<std::string>& Labels) {
  GuildCopyMainGrid(Grid, GroupAxis::Species, Presence, Labels);
}

void OverlapShuffleWithinColumns(GroupSims& Sims) { Sims.Shuffle(GroupShuffle::WithinSites); }

void OverlapShuffleWithinRows(GroupSims& Sims) { Sims.Shuffle(GroupShuffle::WithinSpecies); }

void OverlapShuffleLabels(GroupSims& Sims) { GuildShuffleLabels(Sims, 0); }

GroupShuffle OverlapRandomization(int Item) {
  switch (Item) {
    case 0: return GroupShuffle::Both;
    case 2: return GroupShuffle::WithinSpecies;
    case 3: return GroupShuffle::Labels;
    // Item 1 and any unlisted item give WithinSites.
    default: return GroupShuffle::WithinSites;
  }
}

// A kind outside these four cases leaves Sims unchanged.
void OverlapRandomize(GroupSims& Sims, GroupShuffle Kind) {
  switch (Kind) {
    case GroupShuffle::Both:
      OverlapShuffleWithinColumns(Sims);
      OverlapShuffleWithinRows(Sims);
      break;
    case GroupShuffle::WithinSites: OverlapShuffleWithinColumns(Sims); break;
    case GroupShuffle::WithinSpecies: OverlapShuffleWithinRows(Sims); break;
    case GroupShuffle::Labels: OverlapShuffleLabels(Sims); break;
  }
}
