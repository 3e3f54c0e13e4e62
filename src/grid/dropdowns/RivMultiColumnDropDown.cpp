/*
 * Runs the multi-column drop-down's defaults, its choice of item and the life of its pop-up list.
 * Opening sets the grid up from the drop-down, sets the grid row to the current choice and
 * remembers that choice in FOldItemIndex. Closing either puts that choice back on a cancel or
 * takes the grid's row when the grid confirmed a selection. Grid row r stands for item r - 1, with
 * row 0 as the header. Creating, placing and sizing the grid, and its looks, go through the steps
 * in TListShared.
 */
#include "grid/dropdowns/RivMultiColumnDropDown.h"

#include <algorithm>
#include <cmath>

#include "classlib/GraphicsObjects.h"
#include "classlib/ScreenMetrics.h"
#include "grid/dropdowns/RivChoiceMoves.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/dropdowns/RivDropDownStrips.h"
#include "grid/dropdowns/RivListPopup.h"

namespace RivMultiColumnDropDown {

// ---- The drop-down ------------------------------------------------------------------------------

TRivMultiColumnDropDown::TRivMultiColumnDropDown(TComponent* AOwner)
    : TRivCustomDropDown(AOwner),
      FHeaderFont(std::make_unique<TFont>()),
      FColumns(std::make_unique<TDropDownColumns>(this)),
      FItems(std::make_unique<TDropDownItems>(this)),
      FLookupItems(std::make_unique<TStringList>()) {
  // Items taken away from under the choice leave no choice (the text stays as it is).
  FItems->OnChange = [this](TObject*) {
    if (FItemIndex >= FItems->Count()) FItemIndex = -1;
  };
}

void TRivMultiColumnDropDown::AfterConstruction() {
  // The base creates the pop-up (and with it the list) and applies its look first.
  TRivCustomDropDown::AfterConstruction();
  // These values override any the base's look set; SetSelectionColorStyle also hands the style to
  // the list through TListShared.
  ColumnSizing = false;
  FLookupColumn = 0;
  HeaderColorTo = clGray;
  HeaderColor = clWhite;
  FHeaderHeight = 25;
  FLineColor = clSilver;
  SetDropDownColor(clWhite);
  SetDropDownHeight(200);
  FItemIndex = -1;
  FOldItemIndex = -1;
  workmode = true;
  MatchCase = false;
  MatchStart = true;
  AutoSelect = true;
  FItemChange = false;
  DropDownAutoWidth = true;
  SetSelectionColorStyle(scOffice2007);
  SelectionTextColor = clBlack;
  ColumnSizeWithDropDown = true;
  DropDownRowHeight = 22;
}

TRivMultiColumnDropDown::~TRivMultiColumnDropDown() {
  // Marked before the grid goes, so code run while the grid is deleted sees this control as being
  // destroyed.
  FComponentState.Include(csDestroying);
  // The list goes before the pop-up that holds it, while this control is still whole.
  delete FRivColGrid;
  // Cleared so Notification and any later use never meet the deleted grid.
  FRivColGrid = nullptr;
}

void TRivMultiColumnDropDown::Loaded() {
  TRivCustomDropDown::Loaded();
  // Streamed items are in place only now, so the lookup list is built from them here.
  UpdateLookupItems();
}

void TRivMultiColumnDropDown::Notification(TComponent* AComponent, TOperation Operation) {
  TRivCustomDropDown::Notification(AComponent, Operation);
  // A grid freed elsewhere must not be used again through this pointer.
  if (Operation == opRemove && AComponent == FRivColGrid) FRivColGrid = nullptr;
}

void TRivMultiColumnDropDown::SetHeaderFont(TFont* Value) { FHeaderFont->Assign(Value); }

void TRivMultiColumnDropDown::SetItemIndex(int Value) {
  // Values at or past the item count are ignored, so choice and text stay; a negative value clears
  // the choice and empties the text. With 3 items, SetItemIndex(3) changes nothing and
  // SetItemIndex(-1) sets the text to "".
  if (Value >= FItems->Count()) return;
  FItemIndex = Value;
  // An item with fewer strings than the lookup column also gives an empty text: lookup column 2 on
  // an item with two strings sets "".
  if (Value >= 0 && FLookupColumn >= 0 && FLookupColumn < FItems->Items(Value)->Text()->Count())
    SetText(FItems->Items(Value)->Text()->Strings(FLookupColumn));
  else
    SetText("");
}

// A linear search with an exact, case-sensitive comparison; the first of several equal items wins.
int TRivMultiColumnDropDown::GetItemIndex(const String& Value) const {
  for (int i = 0; i < FItems->Count(); ++i)
    if (FItems->Items(i)->ColumnText(FLookupColumn) == Value) return i;
  return -1;
}

void TRivMultiColumnDropDown::ApplyText(const String& Value) {
  TRivCustomDropDown::ApplyText(Value);
  // The modified mark measures typing from the value applied last.
  FOldValue = Text();
}

// ---- Selection operations -------------------------------------------------------------------------

void TRivMultiColumnDropDown::SelectFirst() { MoveChoice(*this, TChoiceMove::First, FItems->Count()); }
void TRivMultiColumnDropDown::SelectLast() { MoveChoice(*this, TChoiceMove::Last, FItems->Count()); }
void TRivMultiColumnDropDown::SelectNext() { MoveChoice(*this, TChoiceMove::Next, FItems->Count()); }
void TRivMultiColumnDropDown::SelectPrevious() { MoveChoice(*this, TChoiceMove::Previous, FItems->Count()); }
void TRivMultiColumnDropDown::SelectNextPage() { MoveChoice(*this, TChoiceMove::NextPage, FItems->Count()); }
void TRivMultiColumnDropDown::SelectPreviousPage() { MoveChoice(*this, TChoiceMove::PreviousPage, FItems->Count()); }

// ---- Opening and closing ------------------------------------------------------------------------

void TRivMultiColumnDropDown::CreateDropDownForm() {
  TRivCustomDropDown::CreateDropDownForm();
  // The grid is created into FRivColGrid through the reference.
  TListShared::CreateGrid(this, FRivColGrid);
}

void TRivMultiColumnDropDown::PlaceDropDownControl() {
  // When TListShared places no grid, the base places its own drop-down control.
  if (!TListShared::PlaceGrid(this, FRivColGrid))
    TRivCustomDropDown::PlaceDropDownControl();
}

void TRivMultiColumnDropDown::DoBeforeDropDown() {
  TRivCustomDropDown::DoBeforeDropDown();
  if (DropDownForm() != nullptr) DropDownForm()->SetCancelOnDeActivate(false);
  // FShowing stays set until OpenDropDown ends, so GridSelectCell ignores the row changes made
  // while the grid is set up.
  FShowing = true;
  // A choice that the items no longer hold is no choice.
  if (FItemIndex >= FItems->Count()) FItemIndex = -1;
  if (FRivColGrid != nullptr) {
    FRivColGrid->ConfigureFromDropDown(this);
    FRivColGrid->SetColor(DropDownColor());
    FRivColGrid->OnSelectCell = [this](TObject*, int ACol, int ARow, bool& CanSelect) {
      GridSelectCell(ACol, ARow, CanSelect);
    };
    FRivColGrid->OnSelect = [this](TObject* Sender) { GridSelect(Sender); };
    // No choice puts the row on the first row under the header; item 0 gives row 1.
    FRivColGrid->SetRow(FItemIndex < 0 ? FRivColGrid->FixedRows() : FItemIndex + 1);
    TGridOptions options = FRivColGrid->Options();
    options.Include(goThumbTracking);
    FRivColGrid->SetOptions(options);
  }
  // The choice that a cancel restores.
  FOldItemIndex = FItemIndex;
}

void TRivMultiColumnDropDown::OpenDropDown() {
  TRivCustomDropDown::OpenDropDown();
  if (FRivColGrid != nullptr && DroppedDown()) {
    // Columns are sized once the pop-up has its size, then the row is set again after that sizing.
    SizeColumnsToDropDown();
    FRivColGrid->SetRow(FItemIndex < 0 ? FRivColGrid->FixedRows() : FItemIndex + 1);
  }
  // Reset even when the pop-up did not open, so later cell selections act again.
  FShowing = false;
}

void TRivMultiColumnDropDown::SizeDropDownForm() {
  TRivCustomDropDown::SizeDropDownForm();
  TListShared::SizePopupToGrid(this, FRivColGrid);
}

void TRivMultiColumnDropDown::SizeColumnsToDropDown() {
  if (FRivColGrid != nullptr)
    TListShared::SizeColumnsToPopup(this, FRivColGrid, FRivColGrid->Columns());
}

void TRivMultiColumnDropDown::CloseDropDown(bool Cancel) {
  // With no pop-up showing, the base closes alone and the choice is left as it is.
  if (DropDownForm() == nullptr || !DropDownForm()->Visible()) {
    TRivCustomDropDown::CloseDropDown(Cancel);
    return;
  }
  TRivCustomDropDown::CloseDropDown(Cancel);
  if (Cancel) {
    // Restores the choice and its text from the opening.
    SetItemIndex(FOldItemIndex);
    return;
  }
  // Without a confirmed selection the choice stays as row moves left it; a confirmed row 3 gives
  // item 2.
  if (FRivColGrid != nullptr && FRivColGrid->FConfirmSelection) SetItemIndex(FRivColGrid->Row() - 1);
  FOldItemIndex = FItemIndex;
}

void TRivMultiColumnDropDown::PopupHidden() { TRivCustomDropDown::PopupHidden(); }

void TRivMultiColumnDropDown::PopupSizing() {
  TRivCustomDropDown::PopupSizing();
  SizeColumnsToDropDown();
}

void TRivMultiColumnDropDown::PopupWheelDown() {
  TRivCustomDropDown::PopupWheelDown();
  // The wheel moves the choice only when the edit is enabled and not read-only.
  if (Enabled() && !ReadOnly()) SelectNext();
}

void TRivMultiColumnDropDown::PopupWheelUp() {
  TRivCustomDropDown::PopupWheelUp();
  if (Enabled() && !ReadOnly()) SelectPrevious();
}

void TRivMultiColumnDropDown::GridSelectCell(int, int ARow, bool&) {
  // Row moves from the wheel or from the opening leave the choice; any other cell move sets it at
  // once.
  if (FRivColGrid == nullptr || FRivColGrid->FMouseWheelSelection || FShowing) return;
  SetItemIndex(ARow - 1);
}

void TRivMultiColumnDropDown::GridSelect(TObject*) {
  if (FRivColGrid == nullptr) return;
  if (FRivColGrid->FConfirmSelection) SetItemIndex(FRivColGrid->Row() - 1);
  // OnSelect fires only after the pop-up has closed.
  CloseDropDown(false);
  if (OnSelect) OnSelect(this);
}

// ---- Looks --------------------------------------------------------------------------------------

void TRivMultiColumnDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  TListShared::TakeSelectionLines(this, Value);
  TRivCustomDropDown::SetSelectionColorStyle(Value);
}

void TRivMultiColumnDropDown::SetComponentStyle(TVAVStyle AStyle) {
  TRivCustomDropDown::SetComponentStyle(AStyle);
  TListShared::TakeListLook(this, AStyle);
}

}  // namespace RivMultiColumnDropDown
