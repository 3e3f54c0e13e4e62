/*
 * Turns the species-overlap options form into a run setup for the shared group-results window, and
 * adds a Group Averages save submenu. Setup reads the chosen index item and randomization item and
 * maps each through a switch. It fills the setup with the grid copier, a per-iteration randomizer
 * holding the chosen shuffle, the row and iteration limits, and the summary texts. The same index
 * and shuffle values also pick the summary's index and randomization lines, so the setup and the
 * summary always agree. The three menu handlers only forward to the base class's group savers.
 */
#include "analysis/presence_absence/SpeciesOverlapMain.h"

#include "analysis/presence_absence/SpeciesOverlapOptions.h"
#include "analysis/presence_absence/SpeciesOverlapSims.h"

TSpeciesOverlap* SpeciesOverlap = nullptr;

namespace {

// Setup passes this as MaxIterations; TooManyIterations repeats the same limit in its text, so a
// change here must be matched there.
constexpr Integer kOverlapMaxIterations = 100000;
// Counts grid rows, one more than the species rows it stands for; TooFewMessage speaks of the 2
// rows.
constexpr int kOverlapMinGridRows = 3;  // two species rows

// Item 1 gives Union and item 2 Overlap; item 0 and any other value give RelativeOverlap.
GroupIndexKind SelectedOverlapIndex(int Item) {
  // A typed text that matches no item runs the first index, as the summary then says.
  switch (Item) {
    case 1: return GroupIndexKind::Union;
    case 2: return GroupIndexKind::Overlap;
    default: return GroupIndexKind::RelativeOverlap;
  }
}

// The default branch covers RelativeOverlap, which matches SelectedOverlapIndex's fallback.
const char* OverlapIndexLine(GroupIndexKind Kind) {
  switch (Kind) {
    case GroupIndexKind::Union: return "Index = Union";
    case GroupIndexKind::Overlap: return "Index = Raw Overlap";
    default: return "Index = Relative Overlap";
  }
}

// WithinSites falls to the default, "Fixed Species", and Labels is reported as "Fixed Species and
// Sites".
const char* RandomizationLine(GroupShuffle Shuffle) {
  switch (Shuffle) {
    case GroupShuffle::Both: return "Randomization Algorithm = Equiprobable";
    case GroupShuffle::WithinSpecies: return "Randomization Algorithm = Fixed Sites";
    case GroupShuffle::Labels: return "Randomization Algorithm = Fixed Species and Sites";
    default: return "Randomization Algorithm = Fixed Species";
  }
}

}  // namespace

TSpeciesOverlap::TSpeciesOverlap(TComponent* AOwner)
    : TGroupResults(AOwner, "SpeciesOverlap", "Zorvan Professional: Species Overlap Results", "Group Averages") {
  // "&Group Averages" sits between "Su&mmary" and the separator.
  GroupAverages1 = New<TMenuItem>(this);
  GroupAverages1->SetCaption("&Group Averages");
  Save1->Insert(1, GroupAverages1);
  // Comma1 is the space-delimited item, since its handler passes false to SaveGroupsAsText; each
  // lambda captures this to reach the handlers below.
  Comma1 = GroupAverages1->AddItem("Space delimited (.txt)", scNone, [this](TObject* s) { Comma1Click(s); });
  CommaDelimitedtxt1 =
      GroupAverages1->AddItem("Comma delimited (.txt)", scNone, [this](TObject* s) { CommaDelimitedtxt1Click(s); });
  Excelxls1 = GroupAverages1->AddItem("Excel (.xls)", scNone, [this](TObject* s) { Excelxls1Click(s); });
}

TGroupRunSetup TSpeciesOverlap::Setup() {
  // The options form's list selections are read on every call, so Setup reflects whatever is
  // chosen when it runs.
  TSpeciesOverlapOpts* o = SpeciesOverlapOpts;
  TGroupRunSetup s;
  s.Options = o;
  s.Axis = GroupAxis::Species;
  s.Index = SelectedOverlapIndex(o->IndexList->ItemIndex());
  const GroupShuffle shuffle = OverlapRandomization(o->RandomizationGroup->ItemIndex());
  s.CopyMainGrid = OverlapCopyMainGrid;
  // shuffle is captured by value, so every iteration of this run uses the kind chosen now.
  s.Randomize = [shuffle](GroupSims& Sims) { OverlapRandomize(Sims, shuffle); };
  // Only the label shuffle leaves the cells in place; every other kind, Both included, moves
  // cells.
  s.ShufflesLabels = shuffle == GroupShuffle::Labels;
  s.ShufflesCells = !s.ShufflesLabels;
  s.Cells = shuffle;
  s.FavoredStates = false;
  s.ModelName = "Species Overlap";
  s.AnalysisName = "Species overlap";
  s.MinRows = kOverlapMinGridRows;
  s.TooFewMessage = "At least 2 rows of data required for grouping.";
  s.MaxIterations = kOverlapMaxIterations;
  s.TooManyIterations = "Iterations must be < 100,000.";
  s.SmallGroupMessage = "Each group must contain at least 2 samples.";
  s.EmptyGroupStops = false;
  s.GroupHeader = "Groups";
  s.GroupNoun = "group";
  s.GroupingLine = "Grouping by species (rows).";
  s.GroupCountLabel = "Number of groups = ";
  s.IndexLine = OverlapIndexLine(s.Index);
  s.OptionLine = RandomizationLine(shuffle);
  s.SummaryHasFavoredBlock = false;
  s.GroupSection = "SPECIES OVERLAP/UNION:";
  return s;
}

void TSpeciesOverlap::Comma1Click(TObject*) { SaveGroupsAsText(false); }
void TSpeciesOverlap::CommaDelimitedtxt1Click(TObject*) { SaveGroupsAsText(true); }
void TSpeciesOverlap::Excelxls1Click(TObject*) { SaveGroupsAsExcel(); }
