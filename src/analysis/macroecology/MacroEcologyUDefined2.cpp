/*
 * Provides the normal-distribution dialog. Init fills the edits with the mean and standard
 * deviation of the chosen X and Y columns. Parameters reads the typed edits as a
 * TNormalParameters, and the OK button closes the dialog only when TestNormalParameters accepts
 * it. FormCreate records the current file and columns as the state FormShow compares against.
 * Because FirstTime stays true, the first show still calls Init regardless of that recorded state.
 */
#include "analysis/macroecology/MacroEcologyUDefined2.h"

#include <cmath>

#include "analysis/common/ZorvanHelpersStatistics.h"
#include "analysis/macroecology/MacroecologyOptions.h"
#include "app/RunFrame.h"
#include "app/ZorvanMain.h"
#include "classlib/Dialogs.h"

TMacroEcologyUD2* MacroEcologyUD2 = nullptr;

TMacroEcologyUD2::TMacroEcologyUD2(TComponent* AOwner)
    : TMacroEcologyDialog(AOwner, {"MacroEcologyUD2",
                                   "Zorvan Professional: User-defined normal destribution",
                                   {"MeanXEdit", "SDXEdit", "MeanYEdit", "SDYEdit"},
                                   {"Mean X:", "Std. Deviation X:", "Mean Y:", "Std. Deviation Y:"},
                                   {"5", "1", "5", "1"},
                                   "OKButton",
                                   "&Use new weights",
                                   "reset &Defaults"}) {
  OKButton->OnClick = [this](TObject* s) { OKButtonClick(s); };
  // The create handler is wired in the constructor, next to the button handler the base class
  // leaves to each subclass.
  OnCreate = [this](TObject* s) { FormCreate(s); };
}

void TMacroEcologyUD2::FormCreate(TObject*) {
  // FirstTime stays true, so the first FormShow calls Init even though CurrentFile already matches
  // the open file.
  FirstTime = true;
  // The null checks let this run before the main form or the options form exists. In that case an
  // empty file name and 0 are recorded.
  CurrentFile = Zorvan != nullptr ? Zorvan->FileName : String();
  // The options form may come later at start-up; its lists are empty until it is shown.
  current_x = MacroecologyOpts != nullptr ? MacroecologyOpts->XvariableList->ItemIndex() + 1 : 0;
  current_y = MacroecologyOpts != nullptr ? MacroecologyOpts->YvariableList->ItemIndex() + 1 : 0;
}

void TMacroEcologyUD2::OKButtonClick(TObject*) {
  // The dialog stays open when a value fails; TestNormalParameters has already shown the message.
  if (TestInput()) Close();
}

void TMacroEcologyUD2::Init() {
  std::vector<double> x, y;
  ReadColumns(x, y);
  double mean = 0, variance = 0;
  // mean and variance are overwritten by the Y call below, so the X edits must be set before it.
  // Per the header, the variance divides by n - 1. For values 4 and 6, the mean is 5, the variance
  // is 2 and the standard deviation is about 1.414.
  CalculateMeanVariance(static_cast<Integer>(x.size()), x, mean, variance);
  MeanXEdit->SetText(FixedText(mean));
  SDXEdit->SetText(FixedText(std::sqrt(variance)));
  CalculateMeanVariance(static_cast<Integer>(y.size()), y, mean, variance);
  MeanYEdit->SetText(FixedText(mean));
  SDYEdit->SetText(FixedText(std::sqrt(variance)));
}

// The values are braced in edit order, so they land as MeanX, SDX, MeanY, SDY, the names
// TestNormalParameters reads.
TNormalParameters TMacroEcologyUD2::Parameters() const { return {Value(0), Value(1), Value(2), Value(3)}; }

bool TMacroEcologyUD2::TestInput() { return TestNormalParameters(Parameters()); }

bool TestNormalParameters(const TNormalParameters& Normal) {
  const char* failure = nullptr;
  // Only the first broken rule is reported. A mean of 0 passes, but a standard deviation of 0
  // fails. With MeanX = 0 and SDX = 0, the message is about standard deviation X.
  if (Normal.MeanX < 0)
    failure = "Mean X must be >= 0 ";
  else if (Normal.SDX <= 0)
    failure = "Standard deviation X must be > 0 ";
  else if (Normal.MeanY < 0)
    failure = "Mean Y must be >= 0 ";
  else if (Normal.SDY <= 0)
    failure = "Standard deviation Y must be > 0 ";
  if (failure == nullptr) return true;
  RunFrame::ShowCheck(failure);
  return false;
}
