// The grid drop-down: a drop-down edit whose pop-up holds a full data grid. The list comes
// from the control's own columns and items (UseItems, copied into the grid at every opening)
// or is filled by the user straight into the grid. Grid row r shows item r - 1 under one
// header row; the item number travels with its row as the cell's user integer of column 0, so
// a sorted grid still knows its items. Typed text is looked up in the lookup column and the
// edit text is completed from the items' lookup strings.
//
// The multi-column drop-down has classes of the same names; this unit's live in a namespace
// of their own.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "classlib/Persistent.h"
#include "classlib/StringList.h"
#include "grid/dropdowns/RivDropDown.h"
#include "grid/dropdowns/RivDropDownColumns.h"
#include "grid/model/RivErodovOzar.h"

class TFont;
template <class TDropDown, class TGrid>
struct TListPopup;

namespace RivCustomGridDropDown {

class TCustomRivGridDropDown;

using RivDropDownColumns::TColumnType;
using RivDropDownColumns::ctText;
using RivDropDownColumns::ctImage;
enum TLookupMethod { lmLookup, lmNarrowDown };
enum TDropDownStyle { dsDropDown, dsDropDownList };
enum TGridSorting { gsNone, gsSingleColumn, gsMultiColumn };

using RivDropDownColumns::TDropDownColumn;
using RivDropDownColumns::TDropDownColumns;
using RivDropDownColumns::TDropDownItem;
using RivDropDownColumns::TDropDownItems;

// The grid in the pop-up.
class TRivColGrid : public TRivErodovOzar {
 public:
  explicit TRivColGrid(TComponent* AOwner);
  ~TRivColGrid() override;

  // Takes the columns, items, colours and sizes of the drop-down.
  void ConfigureFromDropDown(TCustomRivGridDropDown* DropDown);
  // Writes the header and the items into the cells (with the item numbers).
  void FillGrid();
  // The width that shows every column (and the scroll bar when rows are hidden).
  int GetPreferredWidth();
  void AutoSizeColumn(int ACol);
  void AutoSizeColumns();
  void WordWrapRows();

  TDropDownColumns* Columns() const { return FColumns.get(); }
  void SetColumns(TDropDownColumns* Value) { FColumns->Assign(Value); }
  TColor LineColor = clGray;
  TColor FixedLineColor = clGray;
  TColor HeaderColor = clWhite;
  TColor HeaderColorTo = clGray;
  int HeaderHeight = 25;
  TFont* HeaderFont() const { return FHeaderFont.get(); }
  void SetHeaderFont(TFont* Value);
  int GridLineWidth() const { return FColGridLineWidth; }
  void SetGridLineWidth(int Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TCustomRivGridDropDown* RivDropDown() const { return FRivDropDown; }
  bool ConfirmSelection() const { return FConfirmSelection; }

  TNotifyEvent OnSelect;

  void WndProc(TMessage& Message) override;

 protected:
  virtual void DoSelect();
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TCustomRivGridDropDown;
  template <class, class>
  friend struct ::TListPopup;
  bool Wheel(bool Down, TShiftState Shift, TPoint MousePos);
  // The text and image index grid row r measures with (its item's, for column ACol).
  void MeasuredItem(int ARow, int ACol, String& Text, int& ImageIndex) const;

  std::unique_ptr<TDropDownColumns> FColumns;
  std::unique_ptr<TFont> FHeaderFont;
  int FColGridLineWidth = 1;
  TCustomImageList* FImages = nullptr;
  TCustomRivGridDropDown* FRivDropDown = nullptr;
  int FOldRow = 0;
  bool FMouseWheelSelection = false;
  bool FConfirmSelection = false;
};

class TCustomRivGridDropDown : public TRivCustomDropDown {
 public:
  explicit TCustomRivGridDropDown(TComponent* AOwner);
  ~TCustomRivGridDropDown() override;
  void AfterConstruction() override;
  void Loaded() override;

  TDropDownColumns* Columns() const { return FColumns.get(); }
  void SetColumns(TDropDownColumns* Value) { FColumns->Assign(Value); }
  TDropDownItems* Items() const { return FItems.get(); }
  void SetItems(TDropDownItems* Value) { FItems->Assign(Value); }
  bool UseItems = true;
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  int LookupColumn = 0;
  TLookupMethod LookupMethod = lmLookup;
  bool CaseSensitive = false;
  TDropDownStyle Style() const { return FStyle; }
  void SetStyle(TDropDownStyle Value);
  bool AutoShowDropDown = false;
  bool DropDownAutoWidth = true;
  bool ColumnSizeWithDropDown = true;
  int DropDownRowHeight = 22;
  int HeaderHeight = 25;
  TFont* HeaderFont() const { return FHeaderFont.get(); }
  void SetHeaderFont(TFont* Value);
  TColor HeaderColor = clWhite;
  TColor HeaderColorTo = clGray;
  TColor LineColor = 0xF1EDEB;
  TColor FixedLineColor = 0xD1BBA4;
  TColor SelectionTextColor = clBlack;
  bool RowSelect = true;
  bool GridEditable = false;
  bool ColumnSizing = false;
  bool ColumnMoving = false;
  bool RowSizing = false;
  bool RowMoving = false;
  TGridSorting Sorting = gsNone;
  bool HoverRow = false;
  TColor HoverRowColor = clInfoBk;
  TColor HoverRowColorTo = clNone;
  TCustomImageList* GridImages() const { return FGridImages; }
  void SetGridImages(TCustomImageList* Value);
  TSearchFooter* SearchFooter() const { return FSearchFooter.get(); }
  void SetSearchFooter(TSearchFooter* Value) { FSearchFooter->Assign(Value); }
  TBands* Bands() const { return FBands.get(); }
  void SetBands(TBands* Value) { FBands->Assign(Value); }
  TNavigation* Navigation() const { return FNavigation.get(); }
  void SetNavigation(TNavigation* Value) { FNavigation->Assign(Value); }
  TMouseActions* MouseActions() const { return FMouseActions.get(); }
  void SetMouseActions(TMouseActions* Value) { FMouseActions->Assign(Value); }

  TNotifyEvent OnSelect;

  // ---- The inner grid's events, passed on under the name with OnGrid in front ----
  TAnchorClickEvent OnGridAnchorClick;
  TAnchorEvent OnGridAnchorEnter;
  TAnchorEvent OnGridAnchorExit;
  TAnchorHintEvent OnGridAnchorHint;
  TButtonClickEvent OnGridButtonClick;
  TCanSortEvent OnGridCanSort;
  TClickSortEvent OnGridClickSort;
  TCustomCompareEvent OnGridCustomCompare;
  TRawCompareEvent OnGridRawCompare;
  TColumnSizeEvent OnGridColumnSize;
  TColumnSizingEvent OnGridColumnSizing;
  TEndColumnSizeEvent OnGridEndColumnSize;
  TColumnSizeEvent OnGridRowSize;
  TColumnSizingEvent OnGridRowSizing;
  TEndRowSizeEvent OnGridEndRowSize;
  std::function<void(TObject* Sender, int ARow, bool& Allow)> OnGridRowMove;
  std::function<void(TObject* Sender, int ARow, bool& Allow)> OnGridRowMoving;
  TMovedEvent OnGridRowMoved;
  std::function<void(TObject* Sender, int ACol, bool& Allow)> OnGridColumnMove;
  std::function<void(TObject* Sender, int ACol, bool& Allow)> OnGridColumnMoving;
  TMovedEvent OnGridColumnMoved;
  TCustomCellDrawEvent OnGridCustomCellDraw;
  TCustomCellDrawEvent OnGridCustomCellBkgDraw;
  TCellBalloonEvent OnGridCellBalloon;
  TGridAlignEvent OnGridGetAlignment;
  TGridColorEvent OnGridGetCellColor;
  TGridGradientEvent OnGridGetCellGradient;
  TFloatFormatEvent OnGridGetFloatFormat;
  TGetEditorTypeEvent OnGridGetEditorType;
  TGetEditorPropEvent OnGridGetEditorProp;
  TCanEditCellEvent OnGridCanEditCell;
  TEllipsClickEvent OnGridEllipsClick;
  TGetDisplTextEvent OnGridGetDiplText;
  TGridFormatEvent OnGridGetFormat;
  TGridHintEvent OnGridHint;
  TMouseMoveEvent OnGridMouseMove;
  TMouseEvent OnGridMouseDown;
  TMouseEvent OnGridMouseUp;
  TKeyEvent OnGridKeyDown;
  TKeyEvent OnGridKeyUp;
  TKeyPressEvent OnGridKeyPress;
  TClickCellEvent OnGridRightClickCell;
  TScrollHintEvent OnGridScrollHint;
  TNotifyEvent OnGridTopLeftChanged;
  TSearchEditChangeEvent OnGridSearchEditChange;
  TSpinClickEvent OnGridSpinClick;
  TAutoAddRowEvent OnGridAutoAddRow;
  TAutoInsertRowEvent OnGridInsertRow;
  TAutoInsertColEvent OnGridInsertCol;
  TAutoDeleteRowEvent OnGridDeleteRow;
  TCanAddRowEvent OnGridCanAddRow;
  TCanInsertRowEvent OnGridCanInsertRow;
  TCanDeleteRowEvent OnGridCanDeleteRow;
  TCheckBoxClickEvent OnGridCheckBoxClick;

  // The number of items.
  int RowCount() const { return FItems->Count(); }
  bool ReturnIsTab = false;
  bool MatchCase = false;
  bool MatchStart = true;
  void BeginUpdate() {}
  void EndUpdate() { UpdateLookupItems(); }
  TRivColGrid* RivColGrid() const { return FRivColGrid; }

  // The choice moves: each sets ItemIndex (nothing without items).
  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();
  void SelectNextPage();
  void SelectPreviousPage();
  // Items in UseItems mode, else the grid's data rows.
  int ItemCount() const;
  int ItemOfRow(int ARow) const;
  // The item of a grid row without items: its real row among the data rows.
  int GridItemOfRow(int ARow) const;
  int RowOfItem(int AItem) const;

  // ---- Overrides of the drop-down base ----
  int VersionNumber() const override { return 0x05050001; }
  void CreateDropDownForm() override;
  void DoBeforeDropDown() override;
  void OpenDropDown() override;
  void PlaceDropDownControl() override;
  void SizeDropDownForm() override;
  void CloseDropDown(bool Cancel) override;
  void ControlKeyDown(Word& Key, TShiftState Shift) override;
  void ControlKeyUp(Word& Key, TShiftState Shift) override;
  void ControlKeyPress(char& Key) override;
  void PopupSizing() override;
  void PopupWheelDown() override;
  void PopupWheelUp() override;
  void SetSelectionColorStyle(TSelectionColorStyle Value) override;
  void SetComponentStyle(TVAVStyle AStyle) override;
  void ApplyText(const String& Value) override;

  // Scales the column widths to fill the pop-up.
  void SizeColumnsToDropDown();
  // Adds a typed character to the lookup text and looks it up: a row or item number, or -1.
  int DoLookup(char Key);
  // Whether the lookup text ends with the first bytes of a character whose rest is still to come.
  bool LookupCharPending() const;
  // Where the lookup text ends in the text it found, Trimmed being the lookup text without its
  // blanks: the byte the completed part starts at.
  int TypedEndIn(const String& Found, const String& Trimmed) const;
  // The first item (UseItems) or data row whose lookup text starts with s.
  bool FindLookup(const String& s, String& Found, int& Number) const;
  // The lookup list again from the items.
  void UpdateLookupItems();
  const String& LookupEntry() const { return FLookupEntry; }
  TStringList* LookupItems() const { return FLookupItems.get(); }

  void WndProc(TMessage& Message) override;

 protected:
  virtual TDropDownItems* CreateItems();
  // Each fires its OnGrid... event with the arguments it was given.
  virtual void DoGridAnchorClick(TObject* Sender, int ARow, int ACol, const String& Anchor, bool& AutoHandle);
  virtual void DoGridAnchorEnter(TObject* Sender, int ARow, int ACol, const String& Anchor);
  virtual void DoGridAnchorExit(TObject* Sender, int ARow, int ACol, const String& Anchor);
  virtual void DoGridAnchorHint(TObject* Sender, int ARow, int ACol, String& Anchor);
  virtual void DoGridButtonClick(TObject* Sender, int ACol, int ARow);
  virtual void DoGridCanSort(TObject* Sender, int ACol, bool& DoSort);
  virtual void DoGridClickSort(TObject* Sender, int ACol);
  virtual void DoGridCustomCompare(TObject* Sender, const String& str1, const String& str2, int& Res);
  virtual void DoGridRawCompare(TObject* Sender, int ACol, int Row1, int Row2, int& Res);
  virtual void DoGridColumnSize(TObject* Sender, int ACol, bool& Allow);
  virtual void DoGridColumnSizing(TObject* Sender, int ACol, int ColumnSize);
  virtual void DoGridEndColumnSize(TObject* Sender, int ACol);
  virtual void DoGridRowSize(TObject* Sender, int ARow, bool& Allow);
  virtual void DoGridRowSizing(TObject* Sender, int ARow, int RowSize);
  virtual void DoGridEndRowSize(TObject* Sender, int ARow);
  virtual void DoGridRowMove(TObject* Sender, int ARow, bool& Allow);
  virtual void DoGridRowMoving(TObject* Sender, int ARow, bool& Allow);
  virtual void DoGridRowMoved(TObject* Sender, int FromIndex, int ToIndex);
  virtual void DoGridColumnMove(TObject* Sender, int ACol, bool& Allow);
  virtual void DoGridColumnMoving(TObject* Sender, int ACol, bool& Allow);
  virtual void DoGridColumnMoved(TObject* Sender, int FromIndex, int ToIndex);
  virtual void DoGridCustomCellDraw(TObject* Sender, TCanvas* Canvas, int ACol, int ARow, TGridDrawState AState,
                                    TRect ARect, bool Printing);
  virtual void DoGridCustomCellBkgDraw(TObject* Sender, TCanvas* Canvas, int ACol, int ARow, TGridDrawState AState,
                                       TRect ARect, bool Printing);
  virtual void DoGridCellBalloon(TObject* Sender, int ACol, int ARow, String& ATitle, String& AText,
                                 TBalloonIcon& AIcon);
  virtual void DoGridGetAlignment(TObject* Sender, int ARow, int ACol, TAlignment& HAlign, TVAlignment& VAlign);
  virtual void DoGridGetCellColor(TObject* Sender, int ARow, int ACol, TGridDrawState AState, TBrush* ABrush,
                                  TFont* AFont);
  virtual void DoGridGetCellGradient(TObject* Sender, int ARow, int ACol, TColor& Color, TColor& ColorTo,
                                     TColor& ColorMirror, TColor& ColorMirrorTo, TCellGradientDirection& GD);
  virtual void DoGridGetFloatFormat(TObject* Sender, int ACol, int ARow, bool& IsFloat, String& FloatFormat);
  virtual void DoGridGetEditorType(TObject* Sender, int ACol, int ARow, TEditorType& AEditor);
  virtual void DoGridGetEditorProp(TObject* Sender, int ACol, int ARow, TObject* AEditLink);
  virtual void DoGridCanEditCell(TObject* Sender, int ARow, int ACol, bool& CanEdit);
  virtual void DoGridEllipsClick(TObject* Sender, int ACol, int ARow, String& S);
  virtual void DoGridGetDisplText(TObject* Sender, int ACol, int ARow, String& Value);
  virtual void DoGridGetFormat(TObject* Sender, int ACol, TSortStyle& AStyle, String& aPrefix, String& aSuffix);
  virtual void DoGridHint(TObject* Sender, int ARow, int ACol, String& HintStr);
  virtual void DoGridMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  virtual void DoGridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void DoGridMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void DoGridKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  virtual void DoGridKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
  virtual void DoGridKeyPress(TObject* Sender, char& Key);
  virtual void DoGridRightClickCell(TObject* Sender, int ARow, int ACol);
  virtual void DoGridScrollHint(TObject* Sender, int ARow, String& hintstr);
  virtual void DoGridTopLeftChanged(TObject* Sender);
  virtual void DoGridSearchEditChange(TObject* Sender, const String& Value, bool& DefaultSearch);
  virtual void DoGridSpinClick(TObject* Sender, int ACol, int ARow, int AValue, bool UpDown);
  virtual void DoGridAutoAddRow(TObject* Sender, int ARow);
  virtual void DoGridAutoInsertRow(TObject* Sender, int ARow);
  virtual void DoGridAutoInsertCol(TObject* Sender, int ACol);
  virtual void DoGridAutoDeleteRow(TObject* Sender, int ARow);
  virtual void DoGridCanAddRow(TObject* Sender, bool& CanAdd);
  virtual void DoGridCanInsertRow(TObject* Sender, int ARow, bool& CanInsert);
  virtual void DoGridCanDeleteRow(TObject* Sender, int ARow, bool& CanDelete);
  void DoGridCheckBoxClick(TObject* Sender, int ACol, int ARow, bool State);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DoEnter() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void Change() override;

 private:
  friend class TRivColGrid;
  template <class, class>
  friend struct ::TListPopup;
  void GridSelectCell(int ACol, int ARow, bool& CanSelect);
  // Hands the grid's events to the forwarding operations.
  void ConnectGridEvents(TRivColGrid* Grid);
  // A sort in the pop-up keeps the chosen item chosen.
  void RememberSortedItem(TObject* Sender, int ACol, bool& DoSort);
  void RestoreSortedSelection(TObject* Sender, int ACol);
  // The rows whose lookup text holds s stay in the grid (all rows for an empty s).
  void NarrowDownTo(const String& s);
  void GridSelect(TObject* Sender);
  void HandleKeyDown(TMessage& Message);
  void HandleChar(TMessage& Message);
  bool GridEditing() const;

  std::unique_ptr<TFont> FHeaderFont;
  std::unique_ptr<TDropDownItems> FItems;
  std::unique_ptr<TDropDownColumns> FColumns;
  std::unique_ptr<TSearchFooter> FSearchFooter;
  std::unique_ptr<TBands> FBands;
  std::unique_ptr<TNavigation> FNavigation;
  std::unique_ptr<TMouseActions> FMouseActions;
  TCustomImageList* FGridImages = nullptr;
  TDropDownStyle FStyle = dsDropDown;
  int FItemIndex = -1;
  TRivColGrid* FRivColGrid = nullptr;
  int FSelRow = 0;
  int FOldItemIndex = -1;
  // The edit text when the pop-up opened: the opening itself moves the text to the chosen
  // item's, and a cancelled pop-up gives back what stood there, also free text.
  String FOpenedText;
  int FTempItemIndex = -1;
  String FLookupEntry;
  std::unique_ptr<TStringList> FLookupItems;
  bool workmode = true;
  bool FItemChange = false;
  int FItemIdx = -1;
  int FItemSel = 0;
  bool FBalloonInit = false;
  // Made while being designed, and not while its form loads.
  bool FDesignTime = false;
  String FOldValue;
};

// The steps this drop-down shares with the other list drop-down.
using TListShared = TListPopup<TCustomRivGridDropDown, TRivColGrid>;

}  // namespace RivCustomGridDropDown

using RivCustomGridDropDown::TCustomRivGridDropDown;
