/*
 * The workbook keeps several sheets in one grid: only the active sheet's cells are in the grid.
 * SetActiveSheet copies the sheet being left into its TGridSheet (SaveSheet) and copies the chosen
 * sheet back into the grid (LoadSheet). CreateWnd takes a grid already among the child controls or
 * creates one, and builds the tab set. From then on the sheet collection's OnChange keeps the tab
 * captions in step with the sheets, and a tab click asks OnSheetChange before switching. The
 * collection reports insertions and removals through SheetInserted and SheetRemoving, so
 * FActiveSheet keeps naming the same sheet. TTabLook holds the tabs' colours and font, and
 * ApplyTabLook copies them onto the tab set whenever they change.
 */
#include "grid/workbook/RivGridWorkbook.h"

#include <algorithm>

#include "classlib/Canvas.h"
#include "classlib/SysUtils.h"
#include "grid/base/BaseGridUndoRedo.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/tools/GridFilter.h"

// ---- Tab look ----

TTabLook::TTabLook() : FFont(std::make_unique<TFont>()) {
  // A change to the font counts as a change to the look, so a listener on OnChange also hears
  // edits made only to the font.
  FFont->OnChange = [this](TObject*) { Changed(); };
}

void TTabLook::Changed() {
  if (OnChange) OnChange(this);
}

// The setters never compare with the old value, so every call fires OnChange, even one that stores
// the same value again.
void TTabLook::SetDitherBackground(bool Value) {
  FDitherBackground = Value;
  Changed();
}
void TTabLook::SetSelectColor(TColor Value) {
  FSelectColor = Value;
  Changed();
}
void TTabLook::SetUnSelectColor(TColor Value) {
  FUnSelectColor = Value;
  Changed();
}
void TTabLook::SetBackgroundColor(TColor Value) {
  FBackgroundColor = Value;
  Changed();
}

// ---- Sheets ----

TGridSheet::TGridSheet(TCollection* Collection) : TCollectionItem(Collection) { CollectionChanged(); }

TGridSheet::~TGridSheet() { CollectionChanged(); }

// Creating, destroying and renaming a sheet are all reported through the collection's OnChange.
// When the item has no collection, or its collection is another kind, nothing fires.
void TGridSheet::CollectionChanged() {
  if (auto* sheets = dynamic_cast<TGridSheetCollection*>(Collection()); sheets != nullptr && sheets->OnChange)
    sheets->OnChange(sheets);
}

void TGridSheet::SetName(const String& Value) {
  FName = Value;
  CollectionChanged();
}

// Only the tag and the name are copied, the name through SetName so the rename is reported. Cells,
// filter, rows record and history stay with the source sheet.
void TGridSheet::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TGridSheet*>(Source)) {
    FTag = s->FTag;
    SetName(s->FName);
    return;
  }
  TCollectionItem::Assign(Source);
}

TGridSheetCollection::TGridSheetCollection(TRivGridWorkbook* AOwner)
    : TCollection(TCollection::FactoryOf<TGridSheet>()), FOwner(AOwner) {}

TPersistent* TGridSheetCollection::GetOwner() const { return FOwner; }

// Before CreateWnd this OnChange handler is SheetsChanged; after CreateWnd it is SynchroniseTabs.
void TGridSheetCollection::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  if (OnChange) OnChange(this);
}

TGridSheet* TGridSheetCollection::Insert(int Index) {
  auto* sheet = static_cast<TGridSheet*>(TCollection::Insert(Index));
  // The workbook shifts its active index past the new sheet. For example, with sheet 2 active, an
  // insert at 1 makes sheet 3 active.
  if (FOwner != nullptr) FOwner->SheetInserted(sheet->Index());
  return sheet;
}

void TGridSheetCollection::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  TCollection::Notify(Item, Action);
  // Every notification other than cnAdded is passed on as a removal, with the index the item
  // reports after the base handler has run.
  if (Action != cnAdded && FOwner != nullptr) FOwner->SheetRemoving(Item->Index());
}

// Each sheet goes through the workbook's RemoveSheet so the active sheet and the tabs follow. If a
// call leaves the count unchanged, the sheet is deleted directly so the loop still ends. The loop
// needs a non-null owner.
void TGridSheetCollection::Clear() {
  while (Count() > 0) {
    const int before = Count();
    FOwner->RemoveSheet(0);
    if (Count() == before) TCollection::Delete(0);
  }
}

// ---- The workbook ----

TRivGridWorkbook::TRivGridWorkbook(TComponent* AOwner)
    : TCustomControl(AOwner),
      FSheets(std::make_unique<TGridSheetCollection>(this)),
      FTabLook(std::make_unique<TTabLook>()) {
  // Until the window exists, this handler only makes a sheet active when none is; CreateWnd
  // replaces it.
  FSheets->OnChange = [this](TObject* Sender) { SheetsChanged(Sender); };
  // Each Add fires OnChange. FActiveSheet starts at 0, so SheetsChanged switches nothing here.
  for (int i = 1; i <= 3; ++i) FSheets->Add()->SetName("Sheet " + IntToStr(i));
  ControlStyle += csAcceptsControls;
  TabStop = true;
  SetBounds(Left(), Top(), 320, 150);
}

// The handlers are unhooked first, so destroying the sheets (each sheet's destructor fires
// OnChange) or the look cannot call back into a half-destroyed workbook.
TRivGridWorkbook::~TRivGridWorkbook() {
  FSheets->OnChange = nullptr;
  FTabLook->OnChange = nullptr;
  if (FTabSet != nullptr) FTabSet->OnChange = nullptr;
}

TRivErodovOzar* TRivGridWorkbook::Grid() {
  // The grid only exists once CreateWnd has run. While the control is loading no window is forced,
  // so this can return null; it is also null after the grid was freed elsewhere.
  if (!ComponentState().Contains(csLoading) && !HandleAllocated()) HandleNeeded();
  return FGrid;
}

void TRivGridWorkbook::CreateWnd() {
  // A window that is created again keeps the grid, the tabs and the defaults from the first time.
  if (FWinCreated) return;
  FWinCreated = true;
  // A grid already placed inside the workbook is used as it is. FAutoCreated is then true, and
  // SetName leaves that grid's name alone.
  for (int i = 0; i < ControlCount() && FGrid == nullptr; ++i) FGrid = dynamic_cast<TRivErodovOzar*>(Controls(i));
  FAutoCreated = FGrid != nullptr;
  if (FGrid == nullptr) {
    FGrid = New<TRivErodovOzar>(this);
    FGrid->SetParent(this);
    FGrid->SetVisible(true);
    FGrid->BorderStyle = bsNone;
  }
  FGrid->FreeNotification(this);
  // The grid's sizes at this moment become the sizes LoadSheet gives a sheet that was never saved.
  FDefaultRowCount = FGrid->RowCount();
  FDefaultColCount = FGrid->ColCount();
  FDefaultRowHeight = FGrid->DefaultRowHeight();
  FDefaultColWidth = FGrid->DefaultColWidth();

  // Captions are added only to a tab set made here; a tab set that already existed keeps its tabs.
  const bool madeTabs = FTabSet == nullptr;
  if (madeTabs) {
    FTabSet = New<TTabSet>(this);
    FTabSet->SetParent(this);
    FTabSet->SetAlign(alBottom);
    FTabSet->SoftTop = true;
  }
  FGrid->SetAlign(alClient);
  FGrid->SetOptions(FGrid->Options() + goEditing);
  if (madeTabs)
    for (int i = 0; i < FSheets->Count(); ++i) FTabSet->Tabs()->Add(FSheets->Items(i)->Name());
  if (FTabSet->Tabs()->Count() > 0) FTabSet->SetTabIndex(0);

  // From here on, changes to the collection rebuild the tabs instead of going to SheetsChanged.
  FSheets->OnChange = [this](TObject* Sender) { SynchroniseTabs(Sender); };
  FTabSet->OnChange = [this](TObject* Sender, int NewTab, bool& AllowChange) { TabClick(Sender, NewTab, AllowChange); };
  FTabLook->OnChange = [this](TObject* Sender) { ApplyTabLook(Sender); };
  ApplyTabLook(nullptr);
}

void TRivGridWorkbook::SheetsChanged(TObject*) {
  // After the active sheet was removed (FActiveSheet is -1), the next change makes the last sheet
  // active.
  if (FActiveSheet == -1 && FSheets->Count() > 0) SetActiveSheet(FSheets->Count() - 1);
}

// Surplus tabs are cut from the end and missing ones are padded with empty captions; then only
// captions that differ are rewritten. For example, 3 tabs and 2 sheets lose the third tab.
void TRivGridWorkbook::SynchroniseTabs(TObject*) {
  TStringList* tabs = FTabSet->Tabs();
  while (tabs->Count() > FSheets->Count()) tabs->Delete(tabs->Count() - 1);
  while (tabs->Count() < FSheets->Count()) tabs->Add("");
  for (int i = 0; i < FSheets->Count(); ++i)
    if (tabs->Strings(i) != FSheets->Items(i)->Name()) tabs->Put(i, FSheets->Items(i)->Name());
  if (FActiveSheet >= 0 && FActiveSheet < tabs->Count()) FTabSet->SetTabIndex(FActiveSheet);
}

void TRivGridWorkbook::SheetInserted(int Index) {
  // An insert at the active index itself also pushes it up: with sheet 1 active, an insert at 1
  // makes sheet 2 active. When no sheet is active (-1), nothing changes.
  if (FActiveSheet >= 0 && Index <= FActiveSheet) ++FActiveSheet;
}

void TRivGridWorkbook::SheetRemoving(int Index) {
  if (Index == FActiveSheet) FActiveSheet = -1;
  else if (Index < FActiveSheet) --FActiveSheet;
}

void TRivGridWorkbook::TabClick(TObject*, int NewTab, bool& AllowChange) {
  // The tab set follows a sheet made active in code: nothing to ask then.
  if (NewTab == FActiveSheet) return;
  // The handler may clear AllowChange; the tab set then stays on the current tab and the grid is
  // left as it is.
  if (OnSheetChange) OnSheetChange(this, NewTab, AllowChange);
  if (AllowChange) SetActiveSheet(NewTab);
}

void TRivGridWorkbook::ApplyTabLook(TObject*) {
  // Before CreateWnd there is no tab set; CreateWnd applies the look once it has made one.
  if (FTabSet == nullptr) return;
  FTabSet->SetSelectedColor(FTabLook->SelectColor());
  FTabSet->SetUnselectedColor(FTabLook->UnSelectColor());
  FTabSet->SetDitherBackground(FTabLook->DitherBackground());
  FTabSet->SetBackgroundColor(FTabLook->BackgroundColor());
  FTabSet->Font()->Assign(*FTabLook->Font());
}

void TRivGridWorkbook::SetTabLook(TTabLook* Value) {
  // Each setter fires OnChange, so the look can be applied to the tabs up to five times in one
  // call.
  FTabLook->SetDitherBackground(Value->DitherBackground());
  FTabLook->SetSelectColor(Value->SelectColor());
  FTabLook->SetUnSelectColor(Value->UnSelectColor());
  FTabLook->SetBackgroundColor(Value->BackgroundColor());
  FTabLook->SetFont(Value->Font());
}

void TRivGridWorkbook::RequireGridFitsSheet() {
  // A sheet holds every row and column, hidden ones shown; checked before an edit is ended or
  // anything is opened, shown or taken from the grid, so a sheet that cannot be kept leaves
  // everything as it was.
  if (FGrid->AllRowCount() - 1 > TRivErodovOzar::MostBinStreamPosition ||
      FGrid->AllColCount() - 1 > TRivErodovOzar::MostBinStreamPosition)
    throw ERivGridError("Cells beyond row or column 65535 cannot be kept in a sheet");
}

void TRivGridWorkbook::SaveSheet(TGridSheet* Sheet) {
  // The whole grid, fixed cells included and contracted nodes opened, goes into the sheet.
  // Hidden rows and columns are shown first: the stream holds shown cells only, and what the
  // sheet cannot hold as hidden it keeps as shown rather than lose.
  Sheet->FData.Clear();
  // The history leaves the grid together with its level, so edits on the next sheet cannot undo
  // cells of this one.
  if (TRivGridUndoRedo* undo = FGrid->UndoRedo()) Sheet->FUndoItems = undo->TakeHistory(Sheet->FUndoLevel);
  // The current cell is kept by its record: once every row and column is shown again, the
  // real indexes are the display ones.
  const int realRow = FGrid->RealRowIndex(FGrid->Row());
  const int realCol = FGrid->RealColIndex(FGrid->Col());
  const int realTopRow = FGrid->RealRowIndex(FGrid->TopRow());
  const int realLeftCol = FGrid->RealColIndex(FGrid->LeftCol());
  // The filter goes with the sheet: its rows come back before the cells are saved, and the
  // next sheet starts unfiltered.
  Sheet->FFilterActive = FGrid->FilterActive() || FGrid->FilterLevel() > 0;
  // The filter object is made once per sheet, bound to this grid, and reused on later saves.
  if (Sheet->FFilter == nullptr) Sheet->FFilter = std::make_unique<TFilter>(FGrid);
  Sheet->FFilter->Assign(FGrid->Filter());
  ClearFilter();
  // This stays set after the save; SetActiveSheet puts the caller's value back after LoadSheet.
  FGrid->SaveFixedCells = true;
  FGrid->ExpandAll();
  FGrid->UnHideRowsAll();
  FGrid->UnHideColumnsAll();
  FGrid->SaveToBinStream(&Sheet->FData);
  // Grouping and the sort cross-reference belong to these rows, not to the next sheet's.
  Sheet->FRows = FGrid->TakeRowsRecord();
  Sheet->FRow = realRow;
  Sheet->FCol = realCol;
  Sheet->FTopRow = realTopRow;
  Sheet->FLeftCol = realLeftCol;
  Sheet->FSortColumn = FGrid->SortSettings()->Column;
  Sheet->FRowHeights.Clear();
  // Heights and widths are taken after the unhiding, so their indexes match the rows and columns
  // in the stream.
  for (int r = 0; r < FGrid->RowCount(); ++r) Sheet->FRowHeights.Add(FGrid->RowHeights(r));
  Sheet->FColWidths.Clear();
  for (int c = 0; c < FGrid->ColCount(); ++c) Sheet->FColWidths.Add(FGrid->ColWidths(c));
}

void TRivGridWorkbook::LoadSheet(TGridSheet* Sheet) {
  // A cell out of range or inside the fixed area is not focused, so a stale position leaves the
  // focus where the grid put it.
  auto selectCell = [&](int ACol, int ARow) {
    if (ACol >= FGrid->FixedCols() && ARow >= FGrid->FixedRows() && ACol < FGrid->ColCount() && ARow < FGrid->RowCount())
      FGrid->FocusCell(ACol, ARow);
  };
  // A sheet not saved first (one removed, or inserted before) may have left rows and columns
  // hidden or a filter on; the new sheet's cells go into shown ones.
  ClearFilter();
  FGrid->UnHideRowsAll();
  FGrid->UnHideColumnsAll();
  // The stream is non-empty only for a sheet that was saved once; otherwise the grid is reset to
  // the defaults taken in CreateWnd.
  if (Sheet->FData.Size() > 0) {
    Sheet->FData.SetPosition(0);
    FGrid->LoadFromBinStream(&Sheet->FData);
    selectCell(Sheet->FCol, Sheet->FRow);
    FGrid->SetTopRow(Sheet->FTopRow);
    FGrid->SetLeftCol(Sheet->FLeftCol);
    // Widths and heights are applied only to indexes both the grid and the list have, so a list of
    // a different length is tolerated.
    for (int c = 0; c < std::min(FGrid->ColCount(), Sheet->FColWidths.Count()); ++c)
      FGrid->SetColWidths(c, Sheet->FColWidths.Items(c));
    for (int r = 0; r < std::min(FGrid->RowCount(), Sheet->FRowHeights.Count()); ++r)
      FGrid->SetRowHeights(r, Sheet->FRowHeights.Items(r));
    FGrid->SortSettings()->Column = Sheet->FSortColumn;
  } else {
    FGrid->Clear();
    FGrid->SetColCount(FDefaultColCount);
    FGrid->SetRowCount(FDefaultRowCount);
    selectCell(Sheet->FCol, Sheet->FRow);
    FGrid->SetTopRow(FGrid->FixedRows());
    FGrid->SetLeftCol(FGrid->FixedCols());
    FGrid->SetDefaultRowHeight(FDefaultRowHeight);
    FGrid->SetDefaultColWidth(FDefaultColWidth);
  }
  // The rows record is restored in both branches; a sheet never saved gives its default record.
  FGrid->PutRowsRecord(Sheet->FRows);
  // The history is moved out of the sheet, which holds none until it is saved again.
  if (TRivGridUndoRedo* undo = FGrid->UndoRedo()) undo->PutHistory(std::move(Sheet->FUndoItems), Sheet->FUndoLevel);
  if (Sheet->FFilter != nullptr) FGrid->Filter()->Assign(Sheet->FFilter.get());
  // The filter is applied again only when it was active and has conditions; otherwise its
  // conditions are kept unapplied.
  if (Sheet->FFilterActive && FGrid->Filter()->Count() > 0) {
    FGrid->SetFilterActive(true);
    // The filter moved the rows: the current cell goes back to its record when it is shown.
    if (!FGrid->IsHiddenRow(Sheet->FRow)) selectCell(Sheet->FCol, FGrid->DisplRowIndex(Sheet->FRow));
  }
}

void TRivGridWorkbook::ClearFilter() {
  // Filters are removed and rows shown before the level and the active flag are reset; the
  // conditions go last.
  FGrid->RemoveAllFilters();
  FGrid->UnHideRowsAll();
  FGrid->SetFilterLevel(0);
  if (FGrid->FilterActive()) FGrid->SetFilterActive(false);
  FGrid->Filter()->Clear();
}

void TRivGridWorkbook::SetActiveSheet(int Value) {
  // Nothing happens without a grid, for the sheet already active, or for an index outside the
  // collection.
  if (Grid() == nullptr || Value == FActiveSheet || Value < 0 || Value >= FSheets->Count()) return;
  // The check runs before any change, so an exception leaves the old sheet active and intact.
  if (FActiveSheet >= 0 && FActiveSheet < FSheets->Count()) RequireGridFitsSheet();
  FGrid->HideInplaceEdit();
  const bool saveFixed = FGrid->SaveFixedCells;
  // With no active sheet (-1, after a removal), nothing is saved and the grid's cells are
  // overwritten.
  if (FActiveSheet >= 0 && FActiveSheet < FSheets->Count()) SaveSheet(FSheets->Items(FActiveSheet));
  LoadSheet(FSheets->Items(Value));
  FGrid->SaveFixedCells = saveFixed;
  FActiveSheet = Value;
  if (FTabSet != nullptr) FTabSet->SetTabIndex(Value);
}

void TRivGridWorkbook::AddSheet(const String& SheetName) {
  // The sheet that is left must be kept before a new one is appended.
  if (FActiveSheet >= 0 && Grid() != nullptr) RequireGridFitsSheet();
  // Add fires OnChange; SetActiveSheet then saves the sheet being left.
  FSheets->Add()->SetName(SheetName);
  SetActiveSheet(FSheets->Count() - 1);
}

void TRivGridWorkbook::InsertSheet(int Index, const String& SheetName) {
  // An index at or past the end does nothing; appending is done with AddSheet.
  if (Index >= FSheets->Count()) return;
  // A negative index is refused before anything changes: the active sheet stays as it was.
  if (Index < 0) FSheets->Items(Index);  // raises the collection's index error
  if (FActiveSheet >= 0 && Grid() != nullptr) {
    RequireGridFitsSheet();
    FGrid->HideInplaceEdit();
    SaveSheet(FSheets->Items(FActiveSheet));
  }
  // With -1, SheetInserted leaves the index alone, and SetActiveSheet does not save again the
  // sheet just saved.
  FActiveSheet = -1;
  FSheets->Insert(Index)->SetName(SheetName);
  SetActiveSheet(Index);
}

void TRivGridWorkbook::RemoveSheet(int Index) {
  if (Index >= FSheets->Count()) return;
  if (Index < 0) FSheets->Items(Index);  // raises the collection's index error
  // Making the sheet active first saves the sheet being left; the removed sheet's cells are then
  // in the grid and are never saved. Example: 3 sheets, sheet 2 active, remove 0. Sheet 2 is saved
  // and sheet 0 loaded and deleted, then the former sheet 1 (now 0) is loaded.
  SetActiveSheet(Index);
  if (FTabSet != nullptr && Index < FTabSet->Tabs()->Count()) FTabSet->Tabs()->Delete(Index);
  // The deletion's notification already sets FActiveSheet to -1 through SheetRemoving.
  FSheets->Delete(Index);
  FActiveSheet = -1;
  if (FSheets->Count() > 0) SetActiveSheet(0);
}

void TRivGridWorkbook::SetName(const String& Value) {
  TCustomControl::SetName(Value);
  // Only a grid the workbook created itself (FAutoCreated false) follows the workbook's name, for
  // example "Book1Grid".
  if (FGrid != nullptr && !FAutoCreated) FGrid->SetName(Value + "Grid");
}

void TRivGridWorkbook::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  // Once the grid is freed elsewhere, Grid() returns null and SetActiveSheet does nothing.
  if (Operation == opRemove && AComponent == FGrid) FGrid = nullptr;
}

String TRivGridWorkbook::Version() const {
  const uint32_t v = static_cast<uint32_t>(GetVersionNr());
  return IntToStr(static_cast<int>(v >> 24)) + "." + IntToStr(static_cast<int>((v >> 16) & 0xFF)) + "." +
         IntToStr(static_cast<int>((v >> 8) & 0xFF)) + "." + IntToStr(static_cast<int>(v & 0xFF));
}

void TRivGridWorkbook::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  // The inset is one pixel plus BorderWidth, with a negative width counted as 0. The default
  // BorderWidth of 1 gives 2 pixels on each side.
  const int inset = 1 + std::max(0, BorderWidth);
  Rect = TRect{Rect.Left + inset, Rect.Top + inset, Rect.Right - inset, Rect.Bottom - inset};
}

void TRivGridWorkbook::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetWidth(1);
  // The system's one-pixel window border first.
  canvas->Pen()->SetColor(clWindowFrame);
  canvas->Rectangle(0, 0, Width(), Height());
  // With a border, an inner frame is drawn and then the outer frame is painted over in the
  // parent's colour.
  if (BorderWidth != 0) {
    canvas->Pen()->SetColor(static_cast<TColor>(0xB99D7F));
    canvas->Rectangle(1, 1, Width() - 1, Height() - 1);
    if (Parent() != nullptr) {
      canvas->Pen()->SetColor(Parent()->Color());
      canvas->Rectangle(0, 0, Width(), Height());
    }
  }
  // The brush goes back to solid for any painting that follows.
  canvas->Brush()->SetStyle(bsSolid);
}
