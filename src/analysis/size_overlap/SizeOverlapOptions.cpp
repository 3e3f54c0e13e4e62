/*
 * Builds and runs the size-overlap options dialog: a Preferences page of radio groups, a column
 * list and an edit button, a General page for file, iterations and seed, and a
 * Run/Cancel/Help/Reset menu. Run and Cancel only set Zorvan->RunSim and close; the caller then
 * reads the choices through NullModelOptions, which takes the chosen law's parameters from its own
 * dialog. The radio groups' click handlers keep the controls consistent and open those parameter
 * dialogs. CurrentColumn carries the column choice from one closing to the next showing.
 */
#include "analysis/size_overlap/SizeOverlapOptions.h"

#include "analysis/size_overlap/SizeOverlapColumn.h"
#include "analysis/size_overlap/SizeOverlapUDefined.h"
#include "analysis/size_overlap/SizeOverlapUDefined3.h"
#include "analysis/common/ZorvanHelpersGrid.h"
#include "app/OptionsFormParts.h"
#include "app/ResultsFormParts.h"
#include "app/ZorvanMain.h"
#include "classlib/Dialogs.h"
#include "classlib/SysUtils.h"

TSizeOverlapOpts* SizeOverlapOpts = nullptr;

namespace {
constexpr int kParametric = 0;
constexpr int kHistogram = 1;
// Same value as kHistogram, but an index into BodySizeDistributionGroupC, whose item 1 is "User
// defined".
constexpr int kUserDefined = 1;
constexpr const char* kNoSizes = "Non-Zero Rows Must be > 0";
}  // namespace

TSizeOverlapOpts::TSizeOverlapOpts(TComponent* AOwner) : TForm(AOwner) {
  SetName("SizeOverlapOpts");
  SetCaption("Zorvan Professional: Size Overlap Options");
  BorderStyle = bsDialog;
  Position = poScreenCenter;
  ShowHint = true;
  SetBounds(0, 0, 480, 430);

  PageControl1 = New<TPageControl>(this);
  PageControl1->SetName("PageControl1");
  PageControl1->SetAlign(alClient);
  PageControl1->SetParent(this);
  PreferencesSheet = NewPage(this, PageControl1, "PreferencesSheet", "Preferences");
  GeneralSheet = NewPage(this, PageControl1, "GeneralSheet", "General");
  PageControl1->SetActivePage(PreferencesSheet);

  MetricGroup =
      NewGroup("MetricGroup", "&Metric", {"Minimum segment length", "Variance in segment length"}, 1, 8, 8, 220, 64);
  BodySizeDistributionGroup = NewGroup("BodySizeDistributionGroup", "&Body size distribution",
                                       {"Parametric distributions", "Histogram"}, kParametric, 8, 80, 220, 64);
  BodySizeDistributionGroupMain = NewGroup("BodySizeDistributionGroupMain", "",
                                           {"Uniform", "Normal", "Log uniform", "Log normal"}, 0, 8, 148, 220, 96);
  BodySizeDistributionGroupC =
      NewGroup("BodySizeDistributionGroupC", "", {"Data defined", "User defined"}, 0, 8, 248, 220, 40);
  BodySizeDistributionGroupC->SetColumns(2);
  UserHistogramGroup = NewGroup("UserHistogramGroup", "", {"User defined histogram"}, 0, 8, 292, 220, 40);

  // ColumnGroup is the parent of ColumnList, so it comes from the free ::NewGroup, which takes the
  // sheet explicitly, not from the member that builds radio items on PreferencesSheet.
  ColumnGroup = ::NewGroup(this, PreferencesSheet, "ColumnGroup", "Co&Lumn to analyze", 240, 8, 220, 56);
  ColumnList = New<TComboBox>(this);
  ColumnList->SetName("ColumnList");
  ColumnList->SetStyle(csDropDownList);
  ColumnList->SetBounds(10, 22, 200, 21);
  ColumnList->SetParent(ColumnGroup);
  TransformationGroup = NewGroup("TransformationGroup", "&Transformation",
                                 {"None (size differences)", "Log (size ratios)"}, 1, 240, 72, 220, 64);
  RoundingGroup = NewGroup("RoundingGroup", "Roundin&G", {"None", "Integer"}, 0, 240, 144, 220, 64);
  EditUserDefinedButton = New<TButton>(this);
  EditUserDefinedButton->SetName("EditUserDefinedButton");
  EditUserDefinedButton->SetCaption("&Edit");
  EditUserDefinedButton->SetBounds(240, 256, 75, 25);
  EditUserDefinedButton->SetParent(PreferencesSheet);

  // The iterations default "1000 " carries the same trailing space that ResetDefaults writes.
  TGeneralPage p =
      BuildGeneralPage(this, GeneralSheet, {260, "!99999;1; ", "1000 ", "Iterations must be >0 and < 1,000,000"});
  FileEdit = p.FileEdit;
  IterationsEdit = p.IterationsEdit;
  RandomSeedEdit = p.RandomSeedEdit;
  SaveMatrixCheckBox = p.SaveMatrixCheckBox;

  TOptionsMenu m = BuildOptionsMenu(
      this, [this](TObject* s) { Run1Click(s); }, [this](TObject* s) { Cancel1Click(s); },
      [this](TObject* s) { Help1Click(s); }, [this](TObject* s) { ResetDefaults1Click(s); });
  MainMenu1 = m.MainMenu1;
  Run1 = m.Run1;
  Cancel1 = m.Cancel1;
  Help1 = m.Help1;
  ResetDefaults1 = m.ResetDefaults1;

  // The rules run from here on, not for the design selections above.
  BodySizeDistributionGroup->OnClick = [this](TObject* s) { BodySizeDistributionGroupClick(s); };
  BodySizeDistributionGroupMain->OnClick = [this](TObject* s) { BodySizeDistributionGroupMainClick(s); };
  BodySizeDistributionGroupC->OnClick = [this](TObject* s) { BodySizeDistributionGroupCClick(s); };
  EditUserDefinedButton->OnClick = [this](TObject* s) { EditUserDefinedButtonClick(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  // Called directly, after the handlers are wired, so the edit button and the histogram group
  // start disabled.
  FormCreate(this);
}

// Every group built here lands on PreferencesSheet; its starting item is set before any OnClick
// exists, so no rule runs for it.
TRadioGroup* TSizeOverlapOpts::NewGroup(const String& Name, const String& Caption,
                                        std::initializer_list<const char*> Items, int ItemIndex, int Left, int Top,
                                        int Width, int Height) {
  auto* group = New<TRadioGroup>(this);
  group->SetName(Name);
  group->SetCaption(Caption);
  group->SetBounds(Left, Top, Width, Height);
  for (const char* item : Items) group->Items()->Add(item);
  group->SetItemIndex(ItemIndex);
  group->SetParent(PreferencesSheet);
  return group;
}

// Item i of ColumnList is grid column i + 1 (ColumnTitlesToList starts at column 1); no selection
// (-1) reads as column 1, and item 2 gives column 3.
int TSizeOverlapOpts::AnalysedColumn() const { return (ColumnList->ItemIndex() < 0 ? 0 : ColumnList->ItemIndex()) + 1; }

// ColumnItemsFault gets the zero-based index, so item 2 is checked as 2.
String TSizeOverlapOpts::ColumnFault() const { return ColumnItemsFault({AnalysedColumn() - 1}); }

namespace {
// The items of the distribution group.
SizeDistribution ParametricDistribution(int Item) {
  // Item 0, and any index outside 1..3 such as -1 for no selection, gives Uniform.
  switch (Item) {
    case 1: return SizeDistribution::Normal;
    case 2: return SizeDistribution::LogUniform;
    case 3: return SizeDistribution::LogNormal;
    default: return SizeDistribution::Uniform;
  }
}
}  // namespace

SizeDistribution SelectedDistribution(const TSizeOverlapOpts* o) {
  // The Histogram choice wins whatever BodySizeDistributionGroupMain still shows.
  if (o->BodySizeDistributionGroup->ItemIndex() == kHistogram) return SizeDistribution::Histogram;
  return ParametricDistribution(o->BodySizeDistributionGroupMain->ItemIndex());
}

SizeOverlapOptions TSizeOverlapOpts::NullModelOptions() const {
  SizeOverlapOptions o;
  o.Metric = MetricGroup->ItemIndex() == 0 ? SizeMetric::MinimumSegment : SizeMetric::SegmentVariance;
  o.Distribution = SelectedDistribution(this);
  o.UserDefined = BodySizeDistributionGroupC->ItemIndex() == kUserDefined;
  o.IntegerSizes = RoundingGroup->ItemIndex() == 1;
  o.LogTransform = TransformationGroup->ItemIndex() == 1;
  // Only the chosen law's parameters are filled, read from its dialog whatever
  // BodySizeDistributionGroupC says; the other fields keep their SizeOverlapOptions defaults.
  switch (o.Distribution) {
    case SizeDistribution::Uniform: SizeOverLapUD1->Values(o.Minimum, o.Maximum); break;
    case SizeDistribution::LogUniform: SizeOverLapUD5->Values(o.Minimum, o.Maximum); break;
    case SizeDistribution::Normal: SizeOverLapUD2->Values(o.Mean, o.SD); break;
    case SizeDistribution::LogNormal: SizeOverLapUD6->Values(o.Mean, o.SD); break;
    case SizeDistribution::Histogram:
      // The histogram rows go over unfiltered; zero sizes or weights are left to the null model.
      HistogramRows(SizeOverLapUD3->SpeciesHistogramGrid, o.HistogramSizes, o.HistogramWeights);
      break;
  }
  return o;
}

void TSizeOverlapOpts::FormCreate(TObject*) {
  EditUserDefinedButton->SetEnabled(false);
  UserHistogramGroup->SetEnabled(false);
}

// Titles come from row 0 of columns 1 .. ColCount - 1, which keeps the list's items aligned with
// AnalysedColumn.
void TSizeOverlapOpts::ColumnTitlesToList() {
  ColumnList->Items()->Clear();
  const TRivErodovOzar* data = Zorvan->MainGrid;
  for (int c = 1; c < data->ColCount(); ++c) ColumnList->Items()->Add(data->Cells(c, 0));
  ColumnList->SetItemIndex(0);
}

void TSizeOverlapOpts::FormShow(TObject*) {
  ColumnTitlesToList();
  // A matrix narrower than the one the choice was made on: its first data column.
  ColumnList->SetItemIndex(CurrentColumn < ColumnList->Items()->Count() ? CurrentColumn : 0);
  FileEdit->SetText(Zorvan->FileName);
  // Cleared on every showing, so a closing by any path other than Run reads as no run.
  Zorvan->RunSim = false;
}

// Stored zero-based, the form FormShow gives back to SetItemIndex.
void TSizeOverlapOpts::FormClose(TObject*, TCloseAction&) { CurrentColumn = AnalysedColumn() - 1; }

void TSizeOverlapOpts::Run1Click(TObject*) {
  // A refusal in the pool-size dialog sets the interrupt flag; it must not stop the run (or
  // the whole batch) the user now asks for.
  Zorvan->InterruptFlag = false;
  // Set before Close so the caller, checking after the dialog shuts, sees the request.
  Zorvan->RunSim = true;
  Close();
}

void TSizeOverlapOpts::Cancel1Click(TObject*) {
  Zorvan->RunSim = false;
  Close();
}

void TSizeOverlapOpts::Help1Click(TObject*) { Zorvan->RunHelp(); }

void TSizeOverlapOpts::ResetDefaults1Click(TObject*) { ResetDefaults(); }

// In this order: the radio groups' rules run as each selection changes.
void TSizeOverlapOpts::ResetDefaults() {
  FileEdit->SetText(Zorvan->FileName);
  RandomSeedEdit->SetText("0");
  MetricGroup->SetItemIndex(1);
  RoundingGroup->SetItemIndex(0);
  ColumnList->SetItemIndex(1);
  TransformationGroup->SetItemIndex(1);
  BodySizeDistributionGroup->SetItemIndex(kParametric);
  BodySizeDistributionGroupMain->SetItemIndex(0);
  BodySizeDistributionGroupC->SetItemIndex(0);
  SaveMatrixCheckBox->SetChecked(false);
  IterationsEdit->SetText("1000 ");
  ColumnTitlesToList();
}

void TSizeOverlapOpts::BodySizeDistributionGroupClick(TObject*) {
  // Parametric enables the law and source groups; the edit button stays live for the histogram or
  // for a user-defined law. Choosing Histogram opens the histogram editor at once.
  const bool parametric = BodySizeDistributionGroup->ItemIndex() == kParametric;
  BodySizeDistributionGroupMain->SetEnabled(parametric);
  BodySizeDistributionGroupC->SetEnabled(parametric);
  EditUserDefinedButton->SetEnabled(!parametric || BodySizeDistributionGroupC->ItemIndex() == kUserDefined);
  UserHistogramGroup->SetEnabled(!parametric);
  if (!parametric) SizeOverLapUD3->ShowModal();
}

void TSizeOverlapOpts::BodySizeDistributionGroupMainClick(TObject*) { BodyDistributionClicks(); }

void TSizeOverlapOpts::BodySizeDistributionGroupCClick(TObject*) { BodyDistributionClicks(); }

void TSizeOverlapOpts::BodyDistributionClicks() {
  // Checks the column currently selected; with no positive size the message shows and the button
  // and rounding group are left as they were.
  if (CountNonZeroRows(Zorvan->MainGrid, AnalysedColumn()) <= 0) {
    ShowMessage(kNoSizes);
    return;
  }
  const bool user = BodySizeDistributionGroupC->ItemIndex() == kUserDefined;
  EditUserDefinedButton->SetEnabled(user);
  const SizeDistribution d = ParametricDistribution(BodySizeDistributionGroupMain->ItemIndex());
  // Rounding applies to the laws of sizes, not of log sizes.
  RoundingGroup->SetVisible(!IsLogDistribution(d));
  // Data-defined laws need no dialog; only the enabling above changes.
  if (!user) return;
  switch (d) {
    case SizeDistribution::Normal: SizeOverLapUD2->ShowModal(); break;
    case SizeDistribution::LogUniform: SizeOverLapUD5->ShowModal(); break;
    case SizeDistribution::LogNormal: SizeOverLapUD6->ShowModal(); break;
    // Covers Uniform; ParametricDistribution never yields Histogram, so no other value reaches
    // here.
    default: SizeOverLapUD1->ShowModal(); break;
  }
}

// With Histogram chosen the button reopens its editor; otherwise it goes through the same path as
// a law click, including the non-zero-row check and the rounding visibility.
void TSizeOverlapOpts::EditUserDefinedButtonClick(TObject*) {
  if (BodySizeDistributionGroup->ItemIndex() == kHistogram)
    SizeOverLapUD3->ShowModal();
  else
    BodyDistributionClicks();
}
