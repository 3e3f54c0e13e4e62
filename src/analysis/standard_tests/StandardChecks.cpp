/*
 * Checks that run before a standard test starts; each failing check shows its own message and
 * returns false, and a passing one returns true.
 */
#include "analysis/standard_tests/StandardChecks.h"

#include "app/RunFrame.h"
#include "app/ZorvanMain.h"
#include "classlib/Dialogs.h"
#include "classlib/Grids.h"

bool CheckStandardRun(const std::function<bool()>& Init) {
  // The iteration count is checked first, so Init never runs when it is below 1.
  if (Zorvan->Iterations < 1) {
    RunFrame::ShowCheck("Iterations must be > 0.");
    return false;
  }
  if (!Init()) {
    RunFrame::Fail("Initialization failed.");
    return false;
  }
  return true;
}

bool CheckColumnPair(int XIndex, int YIndex) {
  if (XIndex != YIndex) return true;
  RunFrame::ShowCheck("XVariable cannot equal YVariable.");
  return false;
}

bool CheckDataRows(const TStringGrid* Grid) {
  // Row 0 holds titles, so at least two rows are needed.
  if (Grid->RowCount() - 1 >= 1) return true;
  RunFrame::ShowCheck("At least 1 row of data required.");
  return false;
}
