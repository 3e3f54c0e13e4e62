/*
 * Builds and runs the two-column options form. The constructor lays out the Preferences and
 * General pages and the menu, and wires the form events. FormShow fills both lists from the main
 * grid's titles and restores the remembered choice. FormClose stores the chosen indexes whichever
 * way the form closes. The menu items set Zorvan->RunSim before closing, and that flag tells the
 * caller whether to run. FirstTitle and SecondTitle read the remembered indexes, while
 * ColumnsFault reads the current selections.
 */
#include "analysis/standard_tests/StandardOptions.h"

#include "analysis/common/ZorvanHelpersGrid.h"

#include "app/OptionsFormParts.h"
#include "app/ResultsFormParts.h"
#include "app/ZorvanMain.h"
#include "classlib/Dialogs.h"

namespace {

// The drop-down list style lets the user pick only a listed title, never type one. Every list sits
// at the same left edge and width, and Top sets its row.
TComboBox* NewColumnList(TComponent* Owner, TWinControl* Page, const String& Name, int Top) {
  auto* list = New<TComboBox>(Owner);
  list->SetName(Name);
  list->SetStyle(csDropDownList);
  list->SetBounds(170, Top, 200, 21);
  list->SetParent(Page);
  return list;
}

// Any index outside the list, including -1 for no selection, gives an empty string rather than a
// failed read.
String ItemText(const TComboBox* List, Integer Index) {
  return Index >= 0 && Index < List->Items()->Count() ? List->Items()->Strings(Index) : String();
}

}  // namespace

TColumnPairOpts::TColumnPairOpts(TComponent* AOwner, const TLayout& Layout) : TForm(AOwner) {
  SetName(Layout.Name);
  SetCaption(Layout.Caption);
  BorderStyle = bsDialog;
  Position = poScreenCenter;
  ShowHint = true;
  SetBounds(0, 0, 460, 260);

  PageControl1 = New<TPageControl>(this);
  PageControl1->SetName("PageControl1");
  PageControl1->SetAlign(alClient);
  PageControl1->SetParent(this);
  PreferencesSheet = NewPage(this, PageControl1, "PreferencesSheet", "Preferences");
  GeneralSheet = NewPage(this, PageControl1, "GeneralSheet", "General");
  // Preferences is the page shown first.
  PageControl1->SetActivePage(PreferencesSheet);

  FirstList = NewColumnList(this, PreferencesSheet, Layout.FirstName, 24);
  FirstLabel = NewFieldLabel(this, PreferencesSheet, "FirstLabel", Layout.FirstCaption, FirstList, 24);
  SecondList = NewColumnList(this, PreferencesSheet, Layout.SecondName, 60);
  SecondLabel = NewFieldLabel(this, PreferencesSheet, "SecondLabel", Layout.SecondCaption, SecondList, 60);

  // The iterations edit starts at "1000 ", the same text ResetDefaults writes back.
  TGeneralPage p = BuildGeneralPage(this, GeneralSheet, {260, "!99999;1; ", "1000 ", "Iterations must be >0 and < 1,000,000"});
  FileEdit = p.FileEdit;
  FileLabel = p.FileLabel;
  IterationsEdit = p.IterationsEdit;
  IterationsLabel = p.IterationsLabel;
  RandomSeedEdit = p.RandomSeedEdit;
  RandomSeedLabel = p.RandomSeedLabel;
  SaveMatrixCheckBox = p.SaveMatrixCheckBox;

  // Each menu item forwards to this form's handler through a lambda that captures this.
  TOptionsMenu m = BuildOptionsMenu(
      this, [this](TObject* s) { Run1Click(s); }, [this](TObject* s) { Cancel1Click(s); },
      [this](TObject* s) { Help1Click(s); }, [this](TObject* s) { ResetDefaults1Click(s); });
  MainMenu1 = m.MainMenu1;
  Run1 = m.Run1;
  Cancel1 = m.Cancel1;
  Help1 = m.Help1;
  ResetDefaults1 = m.ResetDefaults1;

  // Event handlers are attached here instead of being looked up by name.
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

bool TColumnPairOpts::ColumnTitlesToList() {
  const TRivErodovOzar* grid = Zorvan->MainGrid;
  FirstList->Items()->Clear();
  SecondList->Items()->Clear();
  // Column 0 is skipped and row 0 supplies the titles, so list item i names grid column i + 1.
  for (int c = 1; c < grid->ColCount(); ++c) {
    FirstList->Items()->Add(grid->Cells(c, 0));
    SecondList->Items()->Add(grid->Cells(c, 0));
  }
  FirstList->SetItemIndex(0);
  SecondList->SetItemIndex(1);
  // This is false with fewer than two titles, and FormShow then cancels the run.
  return FirstList->Items()->Count() >= 2;
}

void TColumnPairOpts::FormCreate(TObject*) {
  // On creation the choice is the first two columns.
  CurrentFirst = 0;
  CurrentSecond = 1;
}

void TColumnPairOpts::FormShow(TObject*) {
  if (!ColumnTitlesToList()) {
    ShowMessage("At least two columns required.");
    Zorvan->RunSim = false;
    Close();
    return;
  }
  // A choice remembered from a wider matrix falls back to the first two columns, so that the
  // lists never show nothing or the same column twice by accident.
  const Integer count = FirstList->Items()->Count();
  // For example, with remembered items 3 and 4 but only 4 titles, item 4 is out of range, so both
  // lists fall back to items 0 and 1.
  const bool inside = CurrentFirst >= 0 && CurrentFirst < count && CurrentSecond >= 0 && CurrentSecond < count;
  FirstList->SetItemIndex(inside ? CurrentFirst : 0);
  SecondList->SetItemIndex(inside ? CurrentSecond : 1);
  FileEdit->SetText(Zorvan->FileName);
}

void TColumnPairOpts::FormClose(TObject*, TCloseAction&) {
  // This runs on every close, Cancel included, so a choice made before cancelling is still
  // remembered.
  CurrentFirst = FirstList->ItemIndex();
  CurrentSecond = SecondList->ItemIndex();
}

void TColumnPairOpts::Run1Click(TObject*) {
  Zorvan->RunSim = true;
  Close();
}

void TColumnPairOpts::Cancel1Click(TObject*) {
  Zorvan->RunSim = false;
  Close();
}

void TColumnPairOpts::Help1Click(TObject*) { Zorvan->RunHelp(); }

void TColumnPairOpts::ResetDefaults1Click(TObject*) { ResetDefaults(); }

// Only the four fields below are reset, and the data file edit keeps its text.
void TColumnPairOpts::ResetDefaults() {
  RandomSeedEdit->SetText("0");
  SaveMatrixCheckBox->SetChecked(false);
  IterationsEdit->SetText("1000 ");
  FirstList->SetItemIndex(0);
  SecondList->SetItemIndex(1);
}

// Checks the current selections, which may differ from the remembered ones until the form closes.
String TColumnPairOpts::ColumnsFault() const {
  return ColumnItemsFault({FirstList->ItemIndex(), SecondList->ItemIndex()});
}

// These use the indexes stored at close, not the live selection.
String TColumnPairOpts::FirstTitle() const { return ItemText(FirstList, CurrentFirst); }

String TColumnPairOpts::SecondTitle() const { return ItemText(SecondList, CurrentSecond); }
