/*
 * Builds the niche-overlap options dialog: a Preferences page of four two-item radio groups plus a
 * hidden Edit button, and a General page and menu from shared builders. Item 0 of each group is
 * its default, and resetDefaults restores all four to it. Run and Cancel only set Zorvan->RunSim
 * and close the dialog, so whoever showed it reads RunSim afterwards. Choosing "User-defined"
 * resource states opens the weights dialog and reveals Edit; WeightsFault later checks those
 * weights against the main grid's column count.
 */
#include "analysis/niche_overlap/NicheOverlapOptions.h"

#include "analysis/niche_overlap/NicheOverlapUDefined.h"
#include "analysis/common/ZorvanHelpersGrid.h"
#include "app/OptionsFormParts.h"
#include "app/ResultsFormParts.h"
#include "app/ZorvanMain.h"

TNicheOverlapOpts* NicheOverlapOpts = nullptr;

namespace {

// Each group is 200 by 64 at (Left, Top), and its items keep the order given, so item indices
// follow the initializer list.
TRadioGroup* NewRadioGroup(TComponent* Owner, TWinControl* Parent, const String& Name, const String& Caption,
                           std::initializer_list<const char*> Items, int Left, int Top) {
  auto* group = New<TRadioGroup>(Owner);
  group->SetName(Name);
  group->SetCaption(Caption);
  group->SetBounds(Left, Top, 200, 64);
  for (const char* item : Items) group->Items()->Add(item);
  // The design selection: no rule runs, the handlers are connected afterwards.
  group->SetItemIndex(0);
  group->SetParent(Parent);
  return group;
}

}  // namespace

TNicheOverlapOpts::TNicheOverlapOpts(TComponent* AOwner) : TForm(AOwner) {
  SetName("NicheOverlapOpts");
  SetCaption("Zorvan Professional: Niche Overlap Options");
  BorderStyle = bsDialog;
  Position = poScreenCenter;
  ShowHint = true;
  SetBounds(0, 0, 460, 300);

  PageControl1 = New<TPageControl>(this);
  PageControl1->SetName("PageControl1");
  PageControl1->SetAlign(alClient);
  PageControl1->SetParent(this);
  PreferencesSheet = NewPage(this, PageControl1, "PreferencesSheet", "Preferences");
  GeneralSheet = NewPage(this, PageControl1, "GeneralSheet", "General");
  PageControl1->SetActivePage(PreferencesSheet);

  // The groups sit in a two-by-two layout: x 8 or 220, y 8 or 80.
  NicheBreadthGroup =
      NewRadioGroup(this, PreferencesSheet, "NicheBreadthGroup", "&Niche Breadth", {"Retained", "Relaxed"}, 8, 8);
  ZeroStatesGroup =
      NewRadioGroup(this, PreferencesSheet, "ZeroStatesGroup", "&Zero States", {"Reshuffled", "Retained"}, 220, 8);
  IndexGroup =
      NewRadioGroup(this, PreferencesSheet, "IndexGroup", "Niche overlap &Index", {"Pianka", "Czekanowski"}, 8, 80);
  ResourceStatesGroup = NewRadioGroup(this, PreferencesSheet, "ResourceStatesGroup", "&Resource States",
                                      {"Equiprobable", "User-defined"}, 220, 80);
  DefineButtonCols = New<TButton>(this);
  DefineButtonCols->SetName("DefineButtonCols");
  DefineButtonCols->SetCaption("&Edit");
  DefineButtonCols->SetBounds(220, 152, 64, 25);
  // Hidden at first because every group starts on item 0, "Equiprobable"; only
  // ResourceStatesGroupClick shows it.
  DefineButtonCols->SetVisible(false);
  DefineButtonCols->SetParent(PreferencesSheet);
  // Connected after NewRadioGroup has already set index 0, so building the form never opens the
  // weights dialog.
  ResourceStatesGroup->OnClick = [this](TObject* s) { ResourceStatesGroupClick(s); };
  DefineButtonCols->OnClick = [this](TObject* s) { DefineButtonColsClick(s); };

  // "1000 " here must match the text resetDefaults writes back, trailing space included, or a
  // reset would differ from a fresh form.
  TGeneralPage p =
      BuildGeneralPage(this, GeneralSheet, {260, "!99999;1; ", "1000 ", "Iterations must be >0 and < 1,000,000"});
  FileEdit = p.FileEdit;
  FileLabel = p.FileLabel;
  IterationsEdit = p.IterationsEdit;
  IterationsLabel = p.IterationsLabel;
  IterationsLabel->SetCaption("Number of Iterations:");
  RandomSeedEdit = p.RandomSeedEdit;
  RandomSeedLabel = p.RandomSeedLabel;
  SaveMatrixCheckBox = p.SaveMatrixCheckBox;

  TOptionsMenu m = BuildOptionsMenu(
      this, [this](TObject* s) { Run1Click(s); }, [this](TObject* s) { Cancel1Click(s); },
      [this](TObject* s) { Help1Click(s); }, [this](TObject* s) { ResetDefaults1Click(s); });
  MainMenu1 = m.MainMenu1;
  Run1 = m.Run1;
  Cancel1 = m.Cancel1;
  Help1 = m.Help1;
  ResetDefaults1 = m.ResetDefaults1;

  OnShow = [this](TObject* s) { FormShow(s); };
}

// Runs on every showing, so the file name tracks whatever the main form holds at that moment.
void TNicheOverlapOpts::FormShow(TObject*) { FileEdit->SetText(Zorvan->FileName); }

void TNicheOverlapOpts::Run1Click(TObject*) {
  Zorvan->RunSim = true;
  Close();
}

void TNicheOverlapOpts::Cancel1Click(TObject*) {
  Zorvan->RunSim = false;
  Close();
}

void TNicheOverlapOpts::Help1Click(TObject*) { Zorvan->RunHelp(); }

void TNicheOverlapOpts::ResetDefaults1Click(TObject*) { resetDefaults(); }

void TNicheOverlapOpts::resetDefaults() {
  RandomSeedEdit->SetText("0");
  // Back to "Equiprobable" runs the group's rule, which hides "&Edit".
  ResourceStatesGroup->SetItemIndex(0);
  NicheBreadthGroup->SetItemIndex(0);
  ZeroStatesGroup->SetItemIndex(0);
  IndexGroup->SetItemIndex(0);
  SaveMatrixCheckBox->SetChecked(false);
  IterationsEdit->SetText("1000 ");
}

void TNicheOverlapOpts::ResourceStatesGroupClick(TObject*) {
  // Each switch to user-defined opens the weights dialog modally first; the Edit button then lets
  // the weights be reopened without switching away and back.
  if (ResourceStatesGroup->ItemIndex() == kUserDefined) {
    NicheOverlapUserDefined->ShowModal();
    DefineButtonCols->SetVisible(true);
  } else {
    DefineButtonCols->SetVisible(false);
  }
}

void TNicheOverlapOpts::DefineButtonColsClick(TObject*) { NicheOverlapUserDefined->ShowModal(); }

String TNicheOverlapOpts::WeightsFault() const {
  // An empty string means no fault; equiprobable states need no weights.
  if (ResourceStatesGroup->ItemIndex() != kUserDefined) return String();
  return WeightsCountFault(NicheOverlapUserDefined->SitesWeightsGrid, Zorvan->MainGrid->ColCount(), "resource states");
}
