// TCustomRivGridDropDown: its columns and items, the choice (ItemIndex and the selection
// operations), opening, sizing and closing the pop-up with the grid, and the looks.
#include "grid/dropdown/RivCustomGridDropDown.h"

#include <algorithm>
#include <cmath>

#include "classlib/GraphicsObjects.h"
#include "classlib/ImgList.h"
#include "classlib/ScreenMetrics.h"
#include "grid/dropdowns/RivChoiceMoves.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/dropdowns/RivListPopup.h"
#include "grid/model/SortSettings.h"

namespace RivCustomGridDropDown {

// ---- Construction -------------------------------------------------------------------------------

TCustomRivGridDropDown::TCustomRivGridDropDown(TComponent* AOwner)
    : TRivCustomDropDown(AOwner),
      FHeaderFont(std::make_unique<TFont>()),
      FColumns(std::make_unique<TDropDownColumns>(this)),
      FBands(std::make_unique<TBands>()),
      FNavigation(std::make_unique<TNavigation>()),
      FMouseActions(std::make_unique<TMouseActions>(this)),
      FLookupItems(std::make_unique<TStringList>()) {
  FItems.reset(new TDropDownItems(this));
}

TDropDownItems* TCustomRivGridDropDown::CreateItems() { return new TDropDownItems(this); }

void TCustomRivGridDropDown::AfterConstruction() {
  // A descendant's own item collection, before anything reads the items.
  FItems.reset(CreateItems());
  // The base makes the pop-up, and with it the grid, and applies its look first.
  TRivCustomDropDown::AfterConstruction();
  FDesignTime = ComponentState().Contains(csDesigning) && Owner() != nullptr &&
                !Owner()->ComponentState().Contains(csReading) && !Owner()->ComponentState().Contains(csLoading);
  // The look the base applied set the header and line colours: the control's own defaults
  // come after it.
  HeaderColorTo = clGray;
  HeaderColor = clWhite;
  HeaderHeight = 25;
  LineColor = clSilver;
  SetDropDownColor(clWhite);
  SetDropDownHeight(200);
  AutoSelect = true;
  SetSelectionColorStyle(scOffice2007);
  SelectionTextColor = clBlack;
  FSearchFooter = std::make_unique<TSearchFooter>(this, FDesignTime);
  FNavigation->HomeEndKey = heFirstLastRow;
  if (FDesignTime) {
    FColumns->Clear();
    for (int i = 0; i < 3; ++i) FColumns->Add();
  }
}

TCustomRivGridDropDown::~TCustomRivGridDropDown() {
  FComponentState.Include(csDestroying);
  // The grid goes before the pop-up that holds it, while this control is still whole.
  delete FRivColGrid;
  FRivColGrid = nullptr;
}

void TCustomRivGridDropDown::Loaded() {
  TRivCustomDropDown::Loaded();
  UpdateLookupItems();
  if (FRivColGrid != nullptr) FRivColGrid->FillGrid();
}

void TCustomRivGridDropDown::Notification(TComponent* AComponent, TOperation Operation) {
  TRivCustomDropDown::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FRivColGrid) FRivColGrid = nullptr;
  if (AComponent == FGridImages) {
    FGridImages = nullptr;
    if (FRivColGrid != nullptr) FRivColGrid->SetGridImages(nullptr);
  }
}

void TCustomRivGridDropDown::SetHeaderFont(TFont* Value) { FHeaderFont->Assign(Value); }

void TCustomRivGridDropDown::SetGridImages(TCustomImageList* Value) {
  if (FGridImages == Value) return;
  if (FGridImages != nullptr) FGridImages->RemoveFreeNotification(this);
  FGridImages = Value;
  if (FGridImages != nullptr) FGridImages->FreeNotification(this);
}

void TCustomRivGridDropDown::SetStyle(TDropDownStyle Value) {
  FStyle = Value;
  SetEditorEnabled(Value != dsDropDownList);
}

void TCustomRivGridDropDown::DoEnter() {
  TRivCustomDropDown::DoEnter();
  if (FRivColGrid != nullptr) FRivColGrid->RemoveAllFilters();
  FLookupEntry.clear();
}

// ---- The choice ---------------------------------------------------------------------------------

int TCustomRivGridDropDown::ItemCount() const {
  if (UseItems) return FItems->Count();
  return FRivColGrid != nullptr ? FRivColGrid->RowCount() - FRivColGrid->FixedRows() : 0;
}

int TCustomRivGridDropDown::ItemOfRow(int ARow) const {
  if (FRivColGrid != nullptr && ARow >= 0 && ARow < FRivColGrid->RowCount()) return FRivColGrid->GetCellObject(0, ARow);
  return ARow;
}

int TCustomRivGridDropDown::GridItemOfRow(int ARow) const {
  return FRivColGrid->RealRowIndex(ARow) - FRivColGrid->FixedRows();
}

int TCustomRivGridDropDown::RowOfItem(int AItem) const {
  if (FRivColGrid == nullptr || AItem < 0) return FItemIndex;
  for (int r = FRivColGrid->FixedRows(); r < FRivColGrid->RowCount(); ++r)
    if (FRivColGrid->GetCellObject(0, r) == AItem) return r;
  return FItemIndex;
}

void TCustomRivGridDropDown::SetItemIndex(int Value) {
  if (UseItems) {
    if (Value >= FItems->Count()) return;
    FItemIndex = Value;
    if (Value >= 0 && LookupColumn >= 0 && LookupColumn < FItems->Items(Value)->Text()->Count())
      SetText(FItems->Items(Value)->Text()->Strings(LookupColumn));
    else
      SetText("");
    return;
  }
  if (FRivColGrid == nullptr) {
    FItemIndex = Value;
    return;
  }
  // Items count every data row, also those a narrowed grid leaves out.
  if (Value == FItemIndex || Value + FRivColGrid->FixedRows() >= FRivColGrid->AllRowCount()) return;
  FItemIndex = Value;
  SetText(Value < 0 ? String() : FRivColGrid->GetAllCell(LookupColumn, Value + FRivColGrid->FixedRows()));
}

void TCustomRivGridDropDown::SelectFirst() { MoveChoice(*this, TChoiceMove::First, ItemCount()); }
void TCustomRivGridDropDown::SelectLast() { MoveChoice(*this, TChoiceMove::Last, ItemCount()); }
void TCustomRivGridDropDown::SelectNext() { MoveChoice(*this, TChoiceMove::Next, ItemCount()); }
void TCustomRivGridDropDown::SelectPrevious() { MoveChoice(*this, TChoiceMove::Previous, ItemCount()); }
void TCustomRivGridDropDown::SelectNextPage() { MoveChoice(*this, TChoiceMove::NextPage, ItemCount()); }
void TCustomRivGridDropDown::SelectPreviousPage() { MoveChoice(*this, TChoiceMove::PreviousPage, ItemCount()); }

// ---- Opening and closing ------------------------------------------------------------------------

void TCustomRivGridDropDown::CreateDropDownForm() {
  TRivCustomDropDown::CreateDropDownForm();
  TListShared::CreateGrid(this, FRivColGrid)->Navigation()->HomeEndKey = heFirstLastRow;
}

void TCustomRivGridDropDown::PlaceDropDownControl() {
  if (!TListShared::PlaceGrid(this, FRivColGrid)) TRivCustomDropDown::PlaceDropDownControl();
}

void TCustomRivGridDropDown::DoBeforeDropDown() {
  FOpenedText = Text();
  if (DropDownForm() != nullptr) DropDownForm()->SetCancelOnDeActivate(false);
  if (TRivColGrid* grid = FRivColGrid) {
    // The grid is refilled from the items: rows a narrowing down hid would stay behind the
    // new ones and come back, as stale copies, when the narrowing ends. The narrowing is
    // applied again to the filled grid below.
    const bool narrowed = UseItems && grid->NumHiddenRows() > 0;
    if (narrowed) grid->RemoveAllFilters();
    grid->ConfigureFromDropDown(this);
    grid->SetColor(DropDownColor());
    grid->SortSettings()->SetShow(Sorting != gsNone);
    grid->SortSettings()->IndexShow = Sorting == gsMultiColumn;
    FBalloonInit = false;
    grid->OnEndBlockFocus = [this](TObject*) {
      if (DropDownForm() != nullptr) DropDownForm()->SetBlockActivate(false);
    };
    grid->OnSelect = [this](TObject* Sender) { GridSelect(Sender); };
    ConnectGridEvents(grid);
    grid->SearchFooter()->Assign(FSearchFooter.get());
    grid->MouseActions()->Assign(FMouseActions.get());
    grid->Navigation()->Assign(FNavigation.get());
    grid->Bands()->Assign(FBands.get());
    TGridOptions options = grid->Options();
    options.Include(goThumbTracking);
    if (RowSelect)
      options.Include(goRowSelect);
    else
      options.Exclude(goRowSelect);
    if (GridEditable)
      options.Include(goEditing);
    else
      options.Exclude(goEditing);
    grid->SetOptions(options);
    grid->SetGridImages(FGridImages);
    grid->OnSelectCell = [this](TObject*, int ACol, int ARow, bool& CanSelect) { GridSelectCell(ACol, ARow, CanSelect); };
    grid->SetComponentStyle(GetComponentStyle());
    // The grid is refilled in item order: a sorted grid is sorted again before the chosen row
    // is looked for, so that the row made current is the chosen item's.
    auto resort = [grid] {
      if (grid->SortSettings()->Column >= 0 && grid->SortSettings()->Show()) grid->QSort();
    };
    if (UseItems) {
      TRivCustomDropDown::DoBeforeDropDown();
      grid->SetRowCount(FItems->Count() + 1);
      grid->SetFixedRows(1);
      grid->FillGrid();
      resort();
      const String typed = Trim(FLookupEntry);
      if (narrowed && LookupMethod == lmNarrowDown && !typed.empty()) NarrowDownTo(typed);
      const int r = RowOfItem(FItemIndex);
      if (r >= grid->FixedRows() && r < grid->RowCount()) grid->SetRow(r);
    } else {
      resort();
      String found;
      int row = -1;
      if (FindLookup(Text(), found, row))
        grid->TCustomGrid::SetRow(row);
      else if (grid->FixedRows() < grid->RowCount())
        grid->TCustomGrid::SetRow(grid->FixedRows());
    }
  }
  FOldItemIndex = FItemIndex;
  if (!UseItems || FRivColGrid == nullptr) TRivCustomDropDown::DoBeforeDropDown();
}

void TCustomRivGridDropDown::OpenDropDown() {
  TRivCustomDropDown::OpenDropDown();
  TRivColGrid* grid = FRivColGrid;
  if (grid == nullptr) return;
  if (!UseItems)
    while (FColumns->Count() < grid->ColCount()) FColumns->Add();
  if (DroppedDown()) SizeColumnsToDropDown();
  if (grid->VisibleRowCount() + grid->FixedRows() < grid->RowCount()) {
    // The row just below the last whole one is below the window too (it shows cut, if at all).
    if (grid->VisibleRowCount() + grid->TopRow() <= grid->Row()) grid->SetTopRow(grid->Row());
    if (grid->Row() < grid->TopRow()) grid->SetTopRow(grid->Row());
  }
  // Nothing is confirmed in this opening yet, and a key that moves nothing confirms the row
  // shown: closing by going elsewhere keeps the choice the pop-up opened with.
  FSelRow = grid->Row();
  grid->FConfirmSelection = false;
  grid->TabStop = true;
  if (DroppedDown() && grid->CanFocus()) grid->SetFocus();
}

void TCustomRivGridDropDown::SizeDropDownForm() {
  TRivCustomDropDown::SizeDropDownForm();
  TListShared::SizePopupToGrid(this, FRivColGrid);
}

void TCustomRivGridDropDown::SizeColumnsToDropDown() { TListShared::SizeColumnsToPopup(this, FRivColGrid, FColumns.get()); }

void TCustomRivGridDropDown::CloseDropDown(bool Cancel) {
  if (DropDownForm() != nullptr && DropDownForm()->Visible()) {
    if (Cancel) {
      SetItemIndex(FOldItemIndex);
      SetText(FOpenedText);
    } else {
      if (FRivColGrid != nullptr && FRivColGrid->FConfirmSelection)
        SetItemIndex(UseItems ? ItemOfRow(FSelRow) : GridItemOfRow(FSelRow));
      FOldItemIndex = FItemIndex;
    }
  }
  TRivCustomDropDown::CloseDropDown(Cancel);
}

void TCustomRivGridDropDown::PopupSizing() {
  TRivCustomDropDown::PopupSizing();
  SizeColumnsToDropDown();
}

void TCustomRivGridDropDown::PopupWheelDown() {
  TRivCustomDropDown::PopupWheelDown();
  if (!ReadOnly()) SelectNext();
}

void TCustomRivGridDropDown::PopupWheelUp() {
  TRivCustomDropDown::PopupWheelUp();
  if (!ReadOnly()) SelectPrevious();
}

void TCustomRivGridDropDown::GridSelectCell(int, int ARow, bool&) {
  if (FRivColGrid == nullptr) return;
  FSelRow = ARow;
  if (FRivColGrid->FMouseWheelSelection) return;
  if (UseItems) {
    SetItemIndex(ItemOfRow(ARow));
  } else {
    SetText(FRivColGrid->GetRawCellText(LookupColumn, ARow));
    SetItemIndex(GridItemOfRow(ARow));
  }
}

void TCustomRivGridDropDown::GridSelect(TObject*) {
  if (FRivColGrid == nullptr) return;
  if (FRivColGrid->FConfirmSelection)
    SetItemIndex(UseItems ? ItemOfRow(FRivColGrid->Row()) : GridItemOfRow(FRivColGrid->Row()));
  CloseDropDown(false);
  if (OnSelect) OnSelect(this);
}

// ---- Sorting in the pop-up ----------------------------------------------------------------------

void TCustomRivGridDropDown::RememberSortedItem(TObject* Sender, int ACol, bool& DoSort) {
  FTempItemIndex = FItemIndex;
  DoGridCanSort(Sender, ACol, DoSort);
}

void TCustomRivGridDropDown::RestoreSortedSelection(TObject* Sender, int ACol) {
  TRivColGrid* grid = FRivColGrid;
  if (grid != nullptr) {
    int r = -1;
    if (UseItems) {
      // The item numbers travelled with their rows.
      r = RowOfItem(FTempItemIndex);
    } else {
      // The user's own rows carry no item numbers: the chosen text is found again.
      String found;
      if (!FindLookup(Text(), found, r)) r = -1;
    }
    if (r >= grid->FixedRows() && r < grid->RowCount()) grid->SetRow(r);
  }
  DoGridClickSort(Sender, ACol);
}

// ---- Looks --------------------------------------------------------------------------------------

void TCustomRivGridDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  TListShared::TakeSelectionLines(this, Value);
  TRivCustomDropDown::SetSelectionColorStyle(Value);
}

void TCustomRivGridDropDown::SetComponentStyle(TVAVStyle AStyle) {
  TRivCustomDropDown::SetComponentStyle(AStyle);
  TListShared::TakeListLook(this, AStyle);
}

}  // namespace RivCustomGridDropDown
