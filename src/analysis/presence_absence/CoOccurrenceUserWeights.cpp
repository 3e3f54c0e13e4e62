/*
 * Checks and reads the weights grids of every constraint whose radio group selects the
 * user-defined item. CheckUserWeights checks the sites grid (ColumnGroup) and then the species
 * grid (RowGroup) and shows each failing grid's message. UserWeightsFault reports only the first
 * count mismatch, without showing it. The number-line functions read a grid's column 1 into
 * doubles. All of them use the global CoOccurrenceUserDefined form and Zorvan's MainGrid, so both
 * must exist when these are called.
 */
#include "analysis/presence_absence/CoOccurrenceUserWeights.h"

#include "analysis/common/CellNumber.h"
#include "analysis/common/ZorvanHelpersGrid.h"
#include "analysis/presence_absence/CoOccurrenceOptions.h"
#include "analysis/presence_absence/CoOccurrenceUDefined.h"
#include "app/RunFrame.h"
#include "app/ZorvanMain.h"
#include "classlib/Dialogs.h"
#include "classlib/SysUtils.h"

namespace {

// The ItemIndex that ColumnGroup and RowGroup have when user-defined weights are chosen.
constexpr int kUserDefinedItem = 3;

// One grid's check: its size against the data grid's count, then its weights in row order.
bool CheckWeightsGrid(const TStringGrid* Grid, int DataCount, const char* CountMessage) {
  // Sizes are compared with the title row counted on both sides: a data grid of 10 rows (titles
  // plus 9 species) needs a weights grid of 10 rows. The weights are checked only when the size
  // fits.
  if (Grid->RowCount() != DataCount) {
    RunFrame::ShowCheck(CountMessage);
    return false;
  }
  return CheckWeightsPositive(Grid, "\n");
}

}  // namespace

bool CheckUserWeights() {
  bool ok = true;
  if (CoOccurrenceOpts->ColumnGroup->ItemIndex() == kUserDefinedItem)
    ok = CheckWeightsGrid(CoOccurrenceUserDefined->SitesWeightsGrid, Zorvan->MainGrid->ColCount(),
                          kSitesWeightsCountError) && ok;
  if (CoOccurrenceOpts->RowGroup->ItemIndex() == kUserDefinedItem)
    ok = CheckWeightsGrid(CoOccurrenceUserDefined->SpeciesWeightsGrid, Zorvan->MainGrid->RowCount(),
                          kSpeciesWeightsCountError) && ok;
  return ok;
}

String UserWeightsFault() {
  String fault;
  if (CoOccurrenceOpts->ColumnGroup->ItemIndex() == kUserDefinedItem)
    fault = WeightsCountFault(CoOccurrenceUserDefined->SitesWeightsGrid, Zorvan->MainGrid->ColCount(), "sites");
  // Stops at the first fault, and sites come first.
  if (fault.empty() && CoOccurrenceOpts->RowGroup->ItemIndex() == kUserDefinedItem)
    fault = WeightsCountFault(CoOccurrenceUserDefined->SpeciesWeightsGrid, Zorvan->MainGrid->RowCount(), "species");
  return fault;
}

std::vector<double> SitesNumberLineFromUser() { return WeightsFromGrid(CoOccurrenceUserDefined->SitesWeightsGrid); }

std::vector<double> SpeciesNumberLineFromUser() { return WeightsFromGrid(CoOccurrenceUserDefined->SpeciesWeightsGrid); }

std::vector<double> WeightsFromGrid(const TStringGrid* Grid) {
  std::vector<double> weights;
  // Row 0 holds the titles, so the result has RowCount - 1 weights.
  for (int r = 1; r < Grid->RowCount(); ++r) weights.push_back(CellReal(Grid->Cells(1, r)));
  return weights;
}
