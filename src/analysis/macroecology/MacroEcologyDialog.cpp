/*
 * A base dialog built from a TLayout: four labelled edits, a use button and a reset button, laid
 * out the same way for each subclass. FormShow compares the data file and the chosen X and Y item
 * indexes with what it stored last time, and calls the subclass's Init whenever one of them
 * differs. ReadColumns gives Init the chosen columns as numbers. Value lets a subclass read an
 * edit the way a data cell is read. The reset button calls Init directly.
 */
#include "analysis/macroecology/MacroEcologyDialog.h"

#include "analysis/common/CellNumber.h"
#include "analysis/macroecology/MacroecologyOptions.h"
#include "app/ZorvanMain.h"
#include "classlib/SysUtils.h"

TMacroEcologyDialog::TMacroEcologyDialog(TComponent* AOwner, const TLayout& Layout) : TForm(AOwner) {
  SetName(Layout.Name);
  SetCaption(Layout.Caption);
  BorderStyle = bsDialog;
  Position = poScreenCenter;
  SetBounds(0, 0, 340, 204);
  // Row i sits at top 16 + 32i, giving 16, 48, 80 and 112. The last edit ends at 134, above the
  // buttons at 156.
  for (int i = 0; i < 4; ++i) {
    const int top = 16 + 32 * i;
    Edits[i] = New<TEdit>(this);
    Edits[i]->SetName(Layout.EditNames[i]);
    Edits[i]->SetText(Layout.Texts[i]);
    Edits[i]->SetBounds(170, top, 120, 22);
    Edits[i]->SetParent(this);
    Labels[i] = New<TLabel>(this);
    Labels[i]->SetName(String(Layout.EditNames[i]) + "Label");
    Labels[i]->SetCaption(Layout.LabelCaptions[i]);
    Labels[i]->SetBounds(24, top + 3, 140, 16);
    // Linking the label to its edit makes the label's accelerator focus that edit.
    Labels[i]->SetFocusControl(Edits[i]);
    Labels[i]->SetParent(this);
  }
  UseButton = New<TButton>(this);
  UseButton->SetName(Layout.UseName);
  UseButton->SetCaption(Layout.UseCaption);
  // Default makes Enter press this button. Its OnClick is not set here; each subclass constructor
  // assigns its own check-and-close handler.
  UseButton->Default = true;
  UseButton->SetBounds(24, 156, 150, 28);
  UseButton->SetParent(this);
  ResetButton = New<TButton>(this);
  ResetButton->SetName("ResetButton");
  ResetButton->SetCaption(Layout.ResetCaption);
  ResetButton->SetBounds(186, 156, 120, 28);
  ResetButton->OnClick = [this](TObject* s) { ResetButtonClick(s); };
  ResetButton->SetParent(this);
  OnShow = [this](TObject* s) { FormShow(s); };
}

void TMacroEcologyDialog::FormShow(TObject*) {
  const Integer x = MacroecologyOpts->XvariableList->ItemIndex() + 1;
  const Integer y = MacroecologyOpts->YvariableList->ItemIndex() + 1;
  // Each of the three checks calls Init on its own. A show where the file and both columns changed
  // therefore runs Init three times, and each run reads the current grid and columns.
  if (FirstTime || Zorvan->FileName != CurrentFile) {
    FirstTime = false;
    CurrentFile = Zorvan->FileName;
    Init();
  }
  // X and Y are kept in the same plus-one form as StoredX and StoredY, so the comparison is like
  // with like.
  if (x != StoredX) {
    StoredX = x;
    Init();
  }
  if (y != StoredY) {
    StoredY = y;
    Init();
  }
  // Focus goes to the first edit on every show, not only when the defaults were recomputed.
  FocusControl(Edits[0]);
}

void TMacroEcologyDialog::ResetButtonClick(TObject*) { Init(); }

// Edit is an index from 0 to 3 into Edits.
double TMacroEcologyDialog::Value(int Edit) const { return CellReal(Edits[Edit]->Text()); }

void TMacroEcologyDialog::ReadColumns(std::vector<double>& X, std::vector<double>& Y) const {
  const TRivErodovOzar* grid = Zorvan->MainGrid;
  const int xColumn = MacroecologyOpts->XColumn(), yColumn = MacroecologyOpts->YColumn();
  X.clear();
  Y.clear();
  // Reading starts at row 1, so row 0 is never read. A grid of R rows gives R - 1 values in each
  // vector, and none when R is 1 or less.
  for (int r = 1; r < grid->RowCount(); ++r) {
    X.push_back(CellReal(grid->Cells(xColumn, r)));
    Y.push_back(CellReal(grid->Cells(yColumn, r)));
  }
}
