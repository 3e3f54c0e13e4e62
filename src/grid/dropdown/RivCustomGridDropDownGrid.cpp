// TRivColGrid of the grid drop-down: the data grid in the pop-up, its column and row sizing
// from the drop-down's columns and items, and the mouse and keys that choose a row.
#include <algorithm>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/ImgList.h"
#include "classlib/ScreenMetrics.h"
#include "classlib/WinApi.h"
#include "grid/dropdown/RivCustomGridDropDown.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/dropdowns/RivListPopup.h"

namespace RivCustomGridDropDown {

TRivColGrid::TRivColGrid(TComponent* AOwner)
    : TRivErodovOzar(AOwner), FColumns(std::make_unique<TDropDownColumns>(this)), FHeaderFont(std::make_unique<TFont>()) {
  SetFixedRowAlways(true);
  TListShared::InitGrid(this);
  BorderStyle = bsNone;
  FOldRow = Row();
}

TRivColGrid::~TRivColGrid() = default;

void TRivColGrid::SetHeaderFont(TFont* Value) { FHeaderFont->Assign(Value); }

void TRivColGrid::SetGridLineWidth(int Value) {
  FColGridLineWidth = Value;
  TRivErodovOzar::SetGridLineWidth(0);
  Invalidate();
}

void TRivColGrid::SetImages(TCustomImageList* Value) { TListShared::SetImages(this, Value); }

void TRivColGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TRivErodovOzar::Notification(AComponent, Operation);
  TListShared::ImagesRemoved(this, AComponent, Operation);
}

void TRivColGrid::DoSelect() {
  if (OnSelect) OnSelect(this);
}

void TRivColGrid::ConfigureFromDropDown(TCustomRivGridDropDown* DropDown) {
  if (DropDown == nullptr) return;
  FRivDropDown = DropDown;
  FColumns->Assign(DropDown->Columns());
  if (ColCount() < FColumns->Count()) SetColCount(FColumns->Count());
  if (DropDown->UseItems) SetRowCount(DropDown->Items()->Count() + 1);
  for (int i = 0; i < DropDown->Columns()->Count(); ++i) SetColWidths(i, DropDown->Columns()->Items(i)->Width);
  TListShared::TakeLook(this, DropDown);
  SetHoverRow(DropDown->HoverRow);
  SetHoverRowColor(DropDown->HoverRowColor);
  SetHoverRowColorTo(DropDown->HoverRowColorTo);
  SetRowHeights(0, HeaderHeight);
  TGridOptions options = Options();
  auto set = [&](TGridOption Option, bool On) {
    if (On)
      options.Include(Option);
    else
      options.Exclude(Option);
  };
  set(goColSizing, DropDown->ColumnSizing);
  set(goColMoving, DropDown->ColumnMoving);
  set(goRowSizing, DropDown->RowSizing);
  set(goRowMoving, DropDown->RowMoving);
  SetOptions(options);
  AutoSizeColumns();
  WordWrapRows();
}

void TRivColGrid::FillGrid() {
  if (FRivDropDown == nullptr) return;
  // The columns are the real ones, hidden ones too: only a count of another size changes.
  const int columns = FColumns->Count();
  if (columns > 0 && AllColCount() != columns) SetColCount(std::max(1, ColCount() + columns - AllColCount()));
  // Every cell takes a text of its own: a merged block would make two of them one.
  SplitAllCells();
  // The items go by real row: a hidden row (a narrowing, a row hidden by hand) gets its item
  // as a shown one does.
  auto put = [this](int ACol, int ARealRow, const String& Text, bool Object, int Value) {
    if (IsHiddenRow(ARealRow)) {
      SetRealCellText(ACol, ARealRow, Text);
      if (Object) RealCellProps(ACol, ARealRow, true)->SetCellObject(Value);
      return;
    }
    const int row = DisplRowIndex(ARealRow);
    SetCells(ACol, row, Text);
    if (Object) SetCellObject(ACol, row, Value);
  };
  for (int i = 0; i < columns && i < AllColCount(); ++i) put(i, 0, FColumns->Items(i)->Header, true, -1);
  TDropDownItems* items = FRivDropDown->Items();
  for (int r = 0; r < items->Count() && r + 1 < AllRowCount(); ++r) {
    TDropDownItem* item = items->Items(r);
    for (int i = 0; i < columns && i < AllColCount(); ++i) put(i, r + 1, item->ColumnText(i), i == 0, r);
  }
}

// Grid mode measures the grid's own cells: its items need not match its rows.
void TRivColGrid::MeasuredItem(int ARow, int ACol, String& Text, int& ImageIndex) const {
  Text.clear();
  ImageIndex = -1;
  const bool image = ACol < FColumns->Count() && FColumns->Items(ACol)->ColumnType == ctImage;
  if (!FRivDropDown->UseItems) {
    Text = const_cast<TRivColGrid*>(this)->GetRawCellText(ACol, ARow);
    return;
  }
  TDropDownItems* items = FRivDropDown->Items();
  if (ARow - 1 < 0 || ARow - 1 >= items->Count()) return;
  TDropDownItem* item = items->Items(ARow - 1);
  if (ACol >= item->Text()->Count()) return;
  Text = item->Text()->Strings(ACol);
  if (image) ImageIndex = item->ImageIndex;
}

void TRivColGrid::AutoSizeColumns() { TListShared::AutoSizeColumns(this); }

void TRivColGrid::AutoSizeColumn(int ACol) {
  if (!TListShared::InPopup(this) || ACol >= FColumns->Count()) return;
  TDropDownColumn* column = FColumns->Items(ACol);
  const int widest = WidestListCell(MeasuringCanvas(), column, FImages, 1, RowCount(),
                                    [&](int r, String& Text, int& ImageIndex) { MeasuredItem(r, ACol, Text, ImageIndex); });
  column->Width = widest;
  if (ACol < FRivDropDown->Columns()->Count()) FRivDropDown->Columns()->Items(ACol)->Width = widest;
  SetColWidths(ACol, widest);
}

void TRivColGrid::WordWrapRows() {
  if (!TListShared::InPopup(this)) return;
  bool any = false;
  for (int c = 0; c < FColumns->Count(); ++c) any = any || FColumns->Items(c)->Wordwrap;
  if (!any) return;
  const int columns = std::min(ColCount(), FColumns->Count());
  for (int r = FixedRows(); r < RowCount(); ++r)
    SetRowHeights(r, WrappedListRowHeight(
                         MeasuringCanvas(), FColumns.get(), columns, FImages, [this](int c) { return ColWidths(c); },
                         [&](int c, String& Text, int& ImageIndex) { MeasuredItem(r, c, Text, ImageIndex); },
                         DT_WORDBREAK));
}

int TRivColGrid::GetPreferredWidth() { return TListShared::PreferredWidth(this); }

void TRivColGrid::KeyDown(Word& Key, TShiftState Shift) {
  FConfirmSelection = true;
  TRivErodovOzar::KeyDown(Key, Shift);
}

void TRivColGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FConfirmSelection = true;
  FOldRow = Row();
  TRivErodovOzar::MouseDown(Button, Shift, X, Y);
}

void TRivColGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TRivErodovOzar::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  const TGridCoord cell = MouseCoord(X, Y);
  if (cell.Y >= FixedRows() && cell.Y < RowCount() && cell.X >= 0 && !HasCheckBox(cell.X, cell.Y)) DoSelect();
}

// A wheel turn moves the current row without choosing it.
bool TRivColGrid::Wheel(bool Down, TShiftState Shift, TPoint MousePos) {
  FMouseWheelSelection = true;
  FConfirmSelection = false;
  const bool handled = Down ? TRivErodovOzar::DoMouseWheelDown(Shift, MousePos)
                            : TRivErodovOzar::DoMouseWheelUp(Shift, MousePos);
  FMouseWheelSelection = false;
  return handled;
}

bool TRivColGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) { return Wheel(true, Shift, MousePos); }
bool TRivColGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) { return Wheel(false, Shift, MousePos); }

void TRivColGrid::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB;
      return;
    case WM_KEYDOWN:
      // Taken before the grid's key handling, which tells the drop-down of every key first.
      FConfirmSelection = true;
      if (Message.WParam == VK_TAB) return;
      if (GetKeyState(VK_MENU) < 0 && (Message.WParam == VK_UP || Message.WParam == VK_DOWN)) {
        if (FRivDropDown != nullptr) FRivDropDown->Perform(WM_KEYDOWN, Message.WParam, 0);
        return;
      }
      if (Message.WParam == VK_RETURN) {
        Message.WParam = 0;
        TRivErodovOzar::WndProc(Message);
        DoSelect();
        return;
      }
      break;
    case WM_CHAR:
      if (Message.WParam == VK_RETURN) {
        Message.Result = 1;
        return;
      }
      break;
    case WM_MOUSEWHEEL: {
      // The grid's window procedure moves the row before its wheel steps run: the whole
      // message is a wheel turn, so the row it reaches is not taken as the choice.
      FMouseWheelSelection = true;
      FConfirmSelection = false;
      struct Reset {
        bool& Flag;
        ~Reset() { Flag = false; }
      } reset{FMouseWheelSelection};
      TRivErodovOzar::WndProc(Message);
      return;
    }
    default:
      break;
  }
  TRivErodovOzar::WndProc(Message);
}

}  // namespace RivCustomGridDropDown
