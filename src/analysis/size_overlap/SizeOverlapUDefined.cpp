#include "analysis/size_overlap/SizeOverlapUDefined.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/common/ZorvanHelpersStatistics.h"
#include "analysis/size_overlap/SizeOverlapColumn.h"
#include "analysis/size_overlap/SizeOverlapOptions.h"
#include "analysis/size_overlap/SizeOverlapSims.h"
#include "app/ClosingValueCheck.h"
#include "app/OptionsFormParts.h"
#include "app/ZorvanMain.h"
#include "classlib/Dialogs.h"
#include "classlib/Exceptions.h"
#include "classlib/Forms.h"
#include "classlib/SysUtils.h"

TSizeOverLapUD1* SizeOverLapUD1 = nullptr;
TSizeOverLapUD2* SizeOverLapUD2 = nullptr;
TSizeOverLapUD5* SizeOverLapUD5 = nullptr;
TSizeOverLapUD6* SizeOverLapUD6 = nullptr;

namespace {

// The values are read back with '.' whatever the regional settings, so they are written so too.
// Five decimals leave too little of a size below a ten-thousandth (0.000003 would read back as
// 0, which the dialog's own checks refuse, and the reset would bring it back): a value its fixed
// text does not give back within a thousandth is written with its exponent instead.
String ParameterText(double Value) {
  const TFormatSettings& invariant = TFormatSettings::Invariant();
  const String fixed = FloatToStrF(Value, ffFixed, 7, 5, invariant);
  if (Value == 0 || std::fabs(CellSize(fixed) - Value) <= 1e-3 * std::fabs(Value)) return fixed;
  return FloatToStrF(Value, ffExponent, 7, 0, invariant);
}

int AnalysedColumn() { return SizeOverlapOpts != nullptr ? SizeOverlapOpts->AnalysedColumn() : 1; }

TEdit* NewEdit(TForm* Owner, const String& Name, const String& Text, int Top) {
  auto* edit = New<TEdit>(Owner);
  edit->SetName(Name);
  edit->SetText(Text);
  edit->SetBounds(170, Top, 120, 21);
  edit->SetParent(Owner);
  return edit;
}

TButton* NewButton(TForm* Owner, const String& Name, const String& Caption, int Left, int Width) {
  auto* button = New<TButton>(Owner);
  button->SetName(Name);
  button->SetCaption(Caption);
  button->SetBounds(Left, 96, Width, 25);
  button->SetParent(Owner);
  return button;
}

}  // namespace

TSizeOverlapParameterDialog::TSizeOverlapParameterDialog(TComponent* AOwner, const TLayout& Layout)
    : TForm(AOwner), FLayout(Layout) {
  SetName(Layout.Name);
  SetCaption(Layout.Caption);
  BorderStyle = bsDialog;
  Position = poScreenCenter;
  SetBounds(0, 0, 330, 150);
  FFirst = NewEdit(this, Layout.FirstEdit, Layout.EndPoints ? "0" : "5", 20);
  FSecond = NewEdit(this, Layout.SecondEdit, "1", 52);
  NewFieldLabel(this, this, "Label1", Layout.EndPoints ? "Minimum:" : "Mean:", FFirst, 20);
  NewFieldLabel(this, this, "Label2", Layout.EndPoints ? "Maximum:" : "Std. Deviation:", FSecond, 52);
  UseButton = NewButton(this, Layout.UseButton, Layout.UseCaption, 16, 170);
  UseButton->Default = true;
  ResetButton = NewButton(this, "ResetButton", "reset &Defaults", 196, 110);
  ResetButton->OnClick = [this](TObject* s) { ResetButtonClick(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

namespace {

// A typed parameter is a number only as a whole: "2,5" typed for 2.5 is no number (it counts
// as 0, which the checks refuse) rather than a silent 2. A value past a double's range still
// raises the overflow error.
double TypedValue(const String& Text) {
  const double value = CellSize(Text);
  Extended whole = 0;
  return TryStrToFloat(Text, whole, TFormatSettings::Invariant()) ? value : 0;
}

}  // namespace

void TSizeOverlapParameterDialog::Values(double& First, double& Second) const {
  First = TypedValue(FFirst->Text());
  Second = TypedValue(FSecond->Text());
}

bool TSizeOverlapParameterDialog::Init() {
  const TRivErodovOzar* data = Zorvan->MainGrid;
  const int column = AnalysedColumn();
  if (CountNonZeroRows(data, column) <= 0) {
    ShowMessage("Non-Zero Rows Must be > 0");
    return false;
  }
  std::vector<double> sizes;
  ColumnToSizes(data, column, sizes);
  if (FLayout.Transformed)
    TransformNumberLine(SizeOverlapOpts != nullptr && SizeOverlapOpts->TransformationGroup->ItemIndex() == 1, sizes,
                        sizes);
  double first = 0, second = 0;
  if (FLayout.EndPoints) {
    // A margin of a tenth outside the data on both sides, whatever the signs (log sizes below
    // 1 are negative).
    const double m = *std::min_element(sizes.begin(), sizes.end());
    const double M = *std::max_element(sizes.begin(), sizes.end());
    first = m - 0.1 * std::fabs(m);
    second = M + 0.1 * std::fabs(M);
  } else {
    double variance = 0;
    CalculateMeanVariance(static_cast<Integer>(sizes.size()), sizes, first, variance);
    second = std::sqrt(variance);
  }
  // Defaults beyond a double's range (sizes near its largest value) have no text that reads
  // back: they are an overflow, shown as a run's is, and the dialog keeps what it holds.
  if (!std::isfinite(first) || !std::isfinite(second)) {
    Application->HandleException(this, EOverflow("Floating point overflow"));
    return false;
  }
  FFirst->SetText(ParameterText(first));
  FSecond->SetText(ParameterText(second));
  return true;
}

TSizeOverlapEndPointsDialog::TSizeOverlapEndPointsDialog(TComponent* AOwner, const TLayout& Layout)
    : TSizeOverlapParameterDialog(AOwner, Layout) {
  UseButton->OnClick = [this](TObject* s) { OkButtonClick(s); };
}

bool TSizeOverlapEndPointsDialog::TestUserInput() {
  double minimum = 0, maximum = 0;
  Values(minimum, maximum);
  const char* failure = nullptr;
  if (!Transformed() && !(minimum > 0))
    failure = "Minimum must be > 0.";
  else if (!Transformed() && !(maximum > 0))
    failure = "Maximum must be > 0 ";
  else if (!(maximum > minimum))
    failure = "Maximum must be > Minimum ";
  if (failure == nullptr) return true;
  ShowMessage(failure);
  return false;
}

void TSizeOverlapEndPointsDialog::OkButtonClick(TObject*) {
  if (TestUserInput()) Close();
}

TSizeOverlapNormalDialog::TSizeOverlapNormalDialog(TComponent* AOwner, const TLayout& Layout)
    : TSizeOverlapParameterDialog(AOwner, Layout) {
  UseButton->OnClick = [this](TObject* s) { OKButtonClick(s); };
}

bool TSizeOverlapNormalDialog::TestInput() {
  double mean = 0, sd = 0;
  Values(mean, sd);
  const char* failure = nullptr;
  if (!Transformed() && !(mean >= 0))
    failure = "Mean must be >= 0 ";
  else if (!(sd > 0))
    failure = "Standard deviation must be > 0 ";
  if (failure == nullptr) return true;
  ShowMessage(failure);
  return false;
}

void TSizeOverlapNormalDialog::OKButtonClick(TObject*) {
  if (TestInput()) Close();
}

void TSizeOverlapParameterDialog::FormShow(TObject*) {
  FInitFailed = false;
  const bool reset = FLayout.NewFileResets ? FirstTime || CurrentFile != Zorvan->FileName : FirstTime;
  bool ok = true;
  if (reset) {
    FirstTime = false;
    if (FLayout.NewFileResets) CurrentFile = Zorvan->FileName;
    ok = Init();
  }
  if (ok && AnalysedColumn() != Current_c) {
    Current_c = AnalysedColumn();
    ok = Init();
  }
  if (!ok) {
    FInitFailed = true;
    Close();
  }
}

// However the dialog closes, what it leaves must pass the checks: values that do not (also a
// value beyond a double's range) are replaced by the data's defaults.
void TSizeOverlapParameterDialog::FormClose(TObject*, TCloseAction&) {
  if (FInitFailed) return;
  CheckValuesOnClose(this, [this] { return Check(); }, [this] { Init(); });
}

void TSizeOverlapParameterDialog::ResetButtonClick(TObject*) {
  if (Init()) return;
  FInitFailed = true;
  Close();
}

TSizeOverLapUD1::TSizeOverLapUD1(TComponent* AOwner)
    : TSizeOverlapEndPointsDialog(
          AOwner, {"SizeOverLapUD1", "Zorvan Professional: Untransformed end points", true, false, true, "MinimumEdit",
                   "MaximumEdit", "OkButton", "&Use new end points"}) {
  MinimumEdit = FFirst;
  MaximumEdit = FSecond;
  OkButton = UseButton;
  CurrentFile = Zorvan != nullptr ? Zorvan->FileName : String();
  Current_c = AnalysedColumn();
}

TSizeOverLapUD5::TSizeOverLapUD5(TComponent* AOwner)
    : TSizeOverlapEndPointsDialog(AOwner, {"SizeOverLapUD5", "Zorvan Professional: Transformed end points", true, true,
                                           true, "MinimumEdit", "MaximumEdit", "OkButton", "&Use new end points"}) {
  MinimumEdit = FFirst;
  MaximumEdit = FSecond;
  OkButton = UseButton;
  // No creation step: the first showing finds an unknown file and computes the defaults.
  FirstTime = false;
}

TSizeOverLapUD2::TSizeOverLapUD2(TComponent* AOwner)
    : TSizeOverlapNormalDialog(
          AOwner, {"SizeOverLapUD2", "Zorvan Professional: Untransformed normal distribution", false, false, false,
                   "MeanEdit", "SDEdit", "OKButton", "&Use new distribution"}) {
  MeanEdit = FFirst;
  SDEdit = FSecond;
  OKButton = UseButton;
  CurrentFile = Zorvan != nullptr ? Zorvan->FileName : String();
  Current_c = AnalysedColumn();
}

TSizeOverLapUD6::TSizeOverLapUD6(TComponent* AOwner)
    : TSizeOverlapNormalDialog(
          AOwner, {"SizeOverLapUD6", "Zorvan Professional: Transformed normal distribution ", false, true, false,
                   "MeanEdit", "SDEdit", "OKButton", "&Use new distribution"}) {
  MeanEdit = FFirst;
  SDEdit = FSecond;
  OKButton = UseButton;
  CurrentFile = Zorvan != nullptr ? Zorvan->FileName : String();
  Current_c = AnalysedColumn();
}
