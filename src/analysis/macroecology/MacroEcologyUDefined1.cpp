/*
 * Provides the end-points dialog. Init fills the four edits with the minimum and maximum of the
 * chosen X and Y columns. EndPoints reads the typed edits back as a TUniformBox, and the OK button
 * closes the dialog only when TestEndPoints accepts that box. TestEndPoints is a free function, so
 * the same rules can be applied to a box that did not come from this dialog.
 */
#include "analysis/macroecology/MacroEcologyUDefined1.h"

#include "analysis/common/ZorvanHelpersStatistics.h"
#include "app/RunFrame.h"
#include "classlib/Dialogs.h"

TMacroEcologyUD1* MacroEcologyUD1 = nullptr;

TMacroEcologyUD1::TMacroEcologyUD1(TComponent* AOwner)
    : TMacroEcologyDialog(AOwner, {"MacroEcologyUD1",
                                   "Zorvan Professional:  User-defined end points",
                                   {"MinimumXEdit", "MaximumXEdit", "MinimumYEdit", "MaximumYEdit"},
                                   {"Minimum X:", "Maximum X:", "Minimum Y:", "Maximum Y:"},
                                   {"0", "1", "0", "1"},
                                   "OkButton",
                                   "&Use new end points",
                                   "Reset &Defaults"}) {
  // OkButton refers to UseButton, which the base constructor has already created by the time this
  // body runs.
  OkButton->OnClick = [this](TObject* s) { OkButtonClick(s); };
}

void TMacroEcologyUD1::OkButtonClick(TObject*) {
  if (TestUserInput()) Close();
}

void TMacroEcologyUD1::Init() {
  std::vector<double> x, y;
  ReadColumns(x, y);
  // The same count n goes with both vectors, because ReadColumns pushes one X and one Y for each
  // row.
  const Integer n = static_cast<Integer>(x.size());
  MinimumXEdit->SetText(FixedText(FindMinimum(n, x)));
  MaximumXEdit->SetText(FixedText(FindMaximum(n, x)));
  MinimumYEdit->SetText(FixedText(FindMinimum(n, y)));
  MaximumYEdit->SetText(FixedText(FindMaximum(n, y)));
}

// The values are braced in edit order 0 to 3, so they land in TUniformBox's members in that order.
// TestEndPoints reads them by name as MinX, MaxX, MinY and MaxY.
TUniformBox TMacroEcologyUD1::EndPoints() const { return {Value(0), Value(1), Value(2), Value(3)}; }

bool TMacroEcologyUD1::TestUserInput() { return TestEndPoints(EndPoints()); }

bool TestEndPoints(const TUniformBox& Box) {
  const char* failure = nullptr;
  // Only the first broken rule is reported. For example, MinX = 2 and MaxX = 1 pass the first four
  // tests and stop at "Maximum X must be > Minimum X". With MinX = -1 and MaxY = 0, only the
  // Minimum X message appears.
  if (Box.MinX < 0)
    failure = "Minimum X must be >= 0.";
  else if (Box.MinY < 0)
    failure = "Minimum Y must be >= 0.";
  else if (Box.MaxX <= 0)
    failure = "Maximum X must be > 0 ";
  else if (Box.MaxY <= 0)
    failure = "Maximum Y must be > 0 ";
  else if (Box.MinX >= Box.MaxX)
    failure = "Maximum X must be > Minimum X";
  else if (Box.MaxY <= Box.MinY)
    failure = "Maximum Y must be > Minimum Y";
  if (failure == nullptr) return true;
  // Showing the message and then returning false keeps the dialog open, because OkButtonClick
  // closes only on true.
  RunFrame::ShowCheck(failure);
  return false;
}
