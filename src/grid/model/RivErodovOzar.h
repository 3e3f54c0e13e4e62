// TRivErodovOzar: the program's data grid, on the base grid. The core (counts, fixed counts,
// sizes, life cycle) is in RivErodovOzar.cpp; typed cell access in RivErodovOzarCells.cpp;
// hidden rows and columns in RivErodovOzarHidden.cpp; structure edits in
// RivErodovOzarStructure.cpp and RivErodovOzarClear.cpp; the cell query hooks and small
// services in RivErodovOzarHooks.cpp; cell graphics, check boxes, radio buttons and the column
// order in the files named in their section below.
//
// Indexes: the platform counts (RowCount, ColCount) count visible rows and columns only. A
// hidden column keeps its cells where they are, under its real index, beyond the display
// columns; a hidden row is taken out of the grid into the hidden-row store. Cells are
// addressed by real column and display row.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "classlib/Forms.h"
#include "grid/base/BaseGrid.h"
#include "grid/model/GridTypes.h"
#include "grid/model/GridIndexes.h"
#include "grid/model/GridItems.h"
#include "grid/model/GridRowsRecord.h"
#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "grid/model/RivErodovOzarCalcTypes.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/CellNode.h"
#include "grid/model/ColumnSize.h"
#include "grid/paint/ProgressAppearance.h"
#include "grid/paint/ControlLook.h"
#include "grid/model/SortSettings.h"
#include "grid/tools/Grouping.h"
#include "grid/base/RivStyleIF.h"
#include "grid/base/ZudAzudDraw.h"
#include "grid/base/RivObjLists.h"
#include "grid/base/RivObjSettings.h"
#include "grid/base/rozcheck.h"
#include "grid/exchange/GridCSV.h"
#include "grid/exchange/GridExchangeTypes.h"
#include "grid/exchange/HTMLSettings.h"
#include "grid/exchange/GridDragDrop.h"
#include "grid/editing/GridEditingTypes.h"
#include "grid/editing/RivInplaceEdit.h"
#include "grid/interaction/GridInteractionTypes.h"
#include "grid/paint/BalloonSettings.h"
#include "grid/paint/FloatingFooter.h"
#include "grid/paint/GridBackground.h"
#include "grid/paint/GridPaintTypes.h"
#include "grid/paint/HTMLHintWindow.h"
#include "grid/model/RepaintingSetting.h"
#include "grid/print/GridPrintTypes.h"
#include "grid/tools/GridFilter.h"
#include "grid/tools/GridToolTypes.h"

class TStringList;
class TCustomImageList;
class TIcon;
class TPicture;
class TFilePicture;
class TInterfacedPersistent;
class TFont;
class TRivInplaceEdit;
class TBrush;
class TPen;
class TTimer;
class TGridTransEdit;
class TGridSpin;
class TGridCombo;
class TGridEditBtn;
class TGridUnitEditBtn;
class TGridCheckBox;
class TGridButton;
class TGridDatePicker;
class TGridDateTimePicker;
class TGridTrackbarDropDown;
class TGridMemoDropDown;
class TGridCalculatorDropDown;
class TGridTimepickerDropDown;
class TGridDetailPickerDropDown;
class TGridGridDropDown;
class TGridColorDropDown;
class TGridImageDropDown;
class TGridRivGridDropDown;
class TEditLink;
class TControlEdit;
class TControlCombo;
struct THTMLRenderResult;
struct THTMLRenderParams;
class THTMLPictureWriter;
class THTMLPictureCache;
class TPictureContainer;
class ROzuRiriRavi;
class TSearchPanel;
class TScrollBar;

using TRowUpdateEvent = std::function<void(TObject* Sender, int OldRow, int NewRow)>;
using TGridHintEvent = std::function<void(TObject* Sender, int ARow, int ACol, String& HintStr)>;
using TGridWideHintEvent = std::function<void(TObject* Sender, int ARow, int ACol, WideString& HintStr)>;
using TGridColorEvent = std::function<void(TObject* Sender, int ARow, int ACol, TGridDrawState AState, TBrush* ABrush, TFont* AFont)>;
using TGridBorderEvent = std::function<void(TObject* Sender, int ARow, int ACol, TPen* APen, TCellBorders& Borders)>;
using TGridAlignEvent = std::function<void(TObject* Sender, int ARow, int ACol, TAlignment& HAlign, TVAlignment& VAlign)>;
using TGridFormatEvent = std::function<void(TObject* Sender, int ACol, TSortStyle& AStyle, String& aPrefix, String& aSuffix)>;
using TGetEditorTypeEvent = std::function<void(TObject* Sender, int ACol, int ARow, TEditorType& AEditor)>;
using TIsFixedCellEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& IsFixed)>;
using TCanEditCellEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& CanEdit)>;
using TIsPasswordCellEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& IsPassword)>;
using TWordWrapEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& WordWrap)>;
using THasComboBoxEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& HasComboBox)>;
using THasSpinEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& HasSpinEdit)>;
using TCheckTextEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& Value)>;
using TGetColumnFilterEvent = std::function<void(TObject* Sender, int Column, TStrings* Filter)>;
using TSearchFooterActionEvent = std::function<void(TObject* Sender, const String& Value, int ACol, int ARow, int SearchAction)>;
using TSelectionChangedEvent = std::function<void(TObject* Sender, int ALeft, int ATop, int ARight, int ABottom)>;
using TAutoDeleteRowEvent = std::function<void(TObject* Sender, int ARow)>;
using TCellsChangedEvent = std::function<void(TObject* Sender, const TRect& R)>;
using TDateTimeChangeEvent = std::function<void(TObject* Sender, int ACol, int ARow, TDateTime ADateTime)>;
using TEditChangeEvent = std::function<void(TObject* Sender, int ACol, int ARow, const String& Value)>;
using TClickCellEvent = std::function<void(TObject* Sender, int ARow, int ACol)>;
// Events of cell controls: the column comes before the row.
using TCheckBoxClickEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool State)>;
using TRatingChangeEvent = std::function<void(TObject* Sender, int ACol, int ARow, double& NewRate, bool& Allow)>;
using TColorSelectEvent = std::function<void(TObject* Sender, int ACol, int ARow, TColor Color, const String& Value)>;
using TImageSelectEvent = std::function<void(TObject* Sender, int ACol, int ARow, int Index)>;
using TCanAddRowEvent = std::function<void(TObject* Sender, bool& CanAdd)>;
using TCanInsertRowEvent = std::function<void(TObject* Sender, int ARow, bool& CanInsert)>;
using TFloatFormatEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& IsFloat, String& FloatFormat)>;
using TGridGradientEvent = std::function<void(TObject* Sender, int ARow, int ACol, TColor& Color, TColor& ColorTo,
                                              TColor& ColorMirror, TColor& ColorMirrorTo, TCellGradientDirection& GD)>;
class TRichEdit;

// Registered change notifiers of a grid hear of every change of a block of cells.
class TGridChangeNotifier : public TObject {
 public:
  virtual void CellsChanged(const TRect&) {}
};

class TRivErodovOzar : public TBaseGrid, public IComponentStyle {
 public:
  explicit TRivErodovOzar(TComponent* AOwner);
  ~TRivErodovOzar() override;

  // ---- Counts (visible rows and columns) and their bookkeeping ----
  void SetRowCount(int Value) override;
  void SetColCount(int Value) override;
  int AllRowCount() const { return RowCount() + NumHiddenRows(); }
  int AllColCount() const override { return ColCount() + FNumHidden; }
  int TotalRowCount() const { return AllRowCount(); }
  int TotalColCount() const { return AllColCount(); }
  // 1 when the platform count is 0 and the fixed row (column) is kept always.
  int FixedRows() const;
  void SetFixedRows(int Value);
  int FixedCols() const;
  void SetFixedCols(int Value);
  bool FixedRowAlways() const { return FFixedRowAlways; }
  void SetFixedRowAlways(bool Value) { FFixedRowAlways = Value; }
  bool FixedColAlways() const { return FFixedColAlways; }
  void SetFixedColAlways(bool Value) { FFixedColAlways = Value; }
  int FixedFooters() const { return FFixedFooters; }
  void SetFixedFooters(int Value);
  int FixedRightCols() const { return FFixedRightCols; }
  void SetFixedRightCols(int Value);
  void SetDefaultRowHeight(int Value);
  int FixedRowHeight() const { return FFixedRowHeight; }
  void SetFixedRowHeight(int Value);
  int FixedColWidth() const { return ColWidths(0); }
  void SetFixedColWidth(int Value);
  TAlignment DefaultAlignment() const { return FDefaultAlignment; }
  void SetDefaultAlignment(TAlignment Value);
  bool WordWrap() const { return FGridWordWrap; }
  void SetWordWrap(bool Value);
  void SetCol(int Value);
  // Accepted only from FixedRows to RowCount - 1.
  void SetTopRow(int Value);
  // The current row, a display row: see RivErodovOzarHidden.cpp.
  void SetRow(int Value);
  // Makes ARow the current row; first moves to the first scrolling column when the current
  // column lies outside the grid.
  void SetRowEx(int ARow);
  // The real row and real column of the current cell.
  int RealRow() const { return ToReal(GridIndex::DisplayRow(Row())).Value; }
  int RealCol() const { return ToReal(GridIndex::DisplayCol(Col())).Value; }

  String Version() const;
  String VersionString() const;
  virtual int GetVersionNr() const;
  String GetVersionString() const { return VersionString(); }

  // The block every saver and exporter covers.
  int SaveStartCol() const;
  int SaveStartRow() const;
  int SaveEndCol() const;
  int SaveEndRow() const;
  int SaveColCount() const;
  int SaveRowCount() const;
  // The stored column behind column c of the save range: with SaveHiddenCells the range runs
  // over every real column, otherwise over the display columns.
  GridIndex::RealCol SaveSourceCol(int c) const {
    return SaveHiddenCells ? GridIndex::RealCol(c) : ToReal(GridIndex::DisplayCol(c));
  }
  // The smallest block holding every non-empty visible cell, in display columns; (0, 0, 0, 0)
  // when none.
  virtual TGridRect UsedCells();

  // Update blocks (BeginUpdate, EndUpdate: see the editing block below): while open, setters
  // skip repaints.
  int UpdateCount() const { return FUpdateCount; }

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Invalidate() override;
  void Loaded() override;
  void Assign(TPersistent* Source) override;
  virtual void AssignCells(TPersistent* Source);
  void UpdateEditMode() { SelectCell(Col(), Row()); }
  static TControl* FindParentForm(TControl* AControl);

  // ---- Cells: typed access, headers, lookup, graphics (RivErodovOzarCells.cpp) ----
  // Typed access goes through Cells: real column, display row.
  void SetCellInteger(int ACol, int ARow, int Value);
  int GetCellInteger(int ACol, int ARow);
  void SetCellFloat(int ACol, int ARow, double Value);
  long double GetCellFloat(int ACol, int ARow);
  // Real column, real row: a hidden row's text comes from its store.
  long double GetAllCellFloat(int ACol, int ARow);
  void SetCellDate(int ACol, int ARow, TDateTime Value);
  void SetCellTime(int ACol, int ARow, TDateTime Value);
  // Real column, display row.
  WideString GetWideCell(int ACol, int ARow);
  void SetWideCell(int ACol, int ARow, const WideString& Value);
  bool IsWideCell(int ACol, int ARow);
  // Answers the display column and row of the first shown cell holding exactly SubStr.
  bool IsCell(const String& SubStr, int& ACol, int& ARow);
  // Entry i of ColumnHeaders is the header of real column i; entry i of RowHeaders that of
  // display row i.
  TStringList* ColumnHeaders() const { return FColumnHeaders.get(); }
  void SetColumnHeaders(TStrings* Value);
  void ShowColumnHeaders();
  void ClearColumnHeaders();
  TStringList* RowHeaders() const { return FRowHeaders.get(); }
  void SetRowHeaders(TStrings* Value);
  void ShowRowHeaders();
  void ClearRowHeaders();
  // Whether List's header texts (row 0 by real column with Columns, else column 0 by display
  // row; every cell of that line cleared first with ClearFirst) give each merged block one value.
  bool HeadersKeepBlocks(const TStrings& List, bool Columns, bool ClearFirst) const;
  TStringList* LookupItems() const { return FLookupItems.get(); }
  void SetLookupItems(TStrings* Value);
  // The cell graphic readers and makers: real column and display row, as the cell store
  // keeps them. CreateCellGraphic raises "Invalid cell" for a cell outside the columns (hidden
  // ones counted) and the shown rows, leaving the grid as it was.
  TCellGraphic* CreateCellGraphic(int ACol, int ARow);
  virtual TCellGraphic* GetCellGraphic(int ACol, int ARow);
  virtual TCellType GetCellType(int ACol, int ARow);
  TObject* GetCellImageIndexes(int ACol, int ARow);
  // The value standing for the cell's picture (bitmap, icon or image index; -1 otherwise): the
  // base grid's GetCellGraphicObject already names the cell's graphic object itself.
  intptr_t GetCellGraphicObjectValue(int ACol, int ARow);
  virtual TCustomImageList* GetGridImages() { return FGridImages; }
  bool HasNodes() override;
  // Display row.
  int NodeIndentOfRow(int ARow) override;
  // R in real columns and display rows, as the highlighting and marking routines give it; with
  // DisplayColumns, R's columns are display columns: each shown column is tagged in its real
  // column, a block whose base column is hidden in its first shown one.
  void TagTextInRange(const String& Text, const String& Tag, const TGridRect& R, bool DoCase,
                      bool DisplayColumns = false);
  void UnTagTextInRange(const String& Tag, const TGridRect& R);
  // The same over the rows hidden (by hand, by a filter, by a contracted node) among the display
  // rows of R, in R's real columns: each that lies after the row shown above R.Top and before
  // the row shown below R.Bottom. What the grid tagged it takes out again, wherever the rows went.
  // GroupedToo: also the text a hidden row keeps of the column a grouping took out (the
  // whole grid's untagging reaches it; that column is in no rectangle). Rows of a real index
  // below FromRealRow are left alone.
  void UnTagTextInHiddenRows(const String& Tag, const TGridRect& R, bool GroupedToo = false, int FromRealRow = 0);
  // Real column, display row (a hidden row's text read through GetAllCell: real row).
  void DoGetDisplText(int ACol, int ARow, String& Value) override;
  // False also where DoGetDisplText changes texts: links shown in text, group counts.
  bool RowReadsAsStored(int ARow, const TStringGridRow*& Row) const override;

  // ---- Hidden columns and rows, index mapping (RivErodovOzarHidden.cpp) ----
  // Hiding and showing take real columns and real rows, except HideRowList (display rows).
  void HideColumn(int ColIndex) { HideColumns(ColIndex, ColIndex); }
  void HideColumns(int FromCol, int ToCol);
  void UnHideColumn(int ColIndex) { UnHideColumns(ColIndex, ColIndex); }
  void UnHideColumns(int FromCol, int ToCol);
  void UnHideColumnsAll();
  bool IsHiddenColumn(int ColIndex) const;
  int NumHiddenColumns() const { return FNumHidden; }
  // Display column -> real column; past the 512 hideable columns the hidden ones below count.
  int RealColIndex(int ACol) const override;
  // Real column -> display column (a hidden column gives the next shown one's place).
  int DisplColIndex(int ACol) override;
  int DisplColFromReal(int ACol) const override;
  // Real column.
  bool IsIgnoredColumn(int ACol) const;
  void HideRow(int RowIndex) { HideRows(RowIndex, RowIndex); }
  void HideRows(int FromRow, int ToRow);
  void HideRowsEx(int FromRow, int ToRow);
  // Display rows, ascending; stored by real row.
  void HideRowList(const std::vector<int>& RowList);
  void UnHideRow(int RowIndex);
  void UnHideRows(int FromRow, int ToRow);
  void UnHideRowsAll();
  void UnHideRowList();
  // Real row.
  bool IsHiddenRow(int RowIndex) const;
  // The same through a list of the stored rows' real indexes, made on the first call (when
  // ListHidden is nullptr) and reused by later ones; the caller frees it.
  bool IsHiddenRow(int RowIndex, TIntList*& ListHidden) const;
  int NumHiddenRows() const { return FGridItems.Count(); }
  // Display row -> real row.
  int RealRowIndex(int ARow) const override;
  // Real row -> display row (a hidden row gives the next shown one's place).
  int DisplRowIndex(int ARow) const override;
  // The same mappings between typed indexes, for the grid's own code.
  GridIndex::RealCol ToReal(GridIndex::DisplayCol ACol) const { return GridIndex::RealCol(RealColIndex(ACol.Value)); }
  GridIndex::DisplayCol ToDisplay(GridIndex::RealCol ACol) const {
    return GridIndex::DisplayCol(DisplColFromReal(ACol.Value));
  }
  GridIndex::RealRow ToReal(GridIndex::DisplayRow ARow) const { return GridIndex::RealRow(RealRowIndex(ARow.Value)); }
  GridIndex::DisplayRow ToDisplay(GridIndex::RealRow ARow) const {
    return GridIndex::DisplayRow(DisplRowIndex(ARow.Value));
  }
  // Real column, real row.
  String GetAllCell(int ACol, int ARow);
  // Whether the grid's own tags are in the text GetAllCell reads, and that text without them
  // (as it was before the grid tagged it).
  bool AllCellTagged(int ACol, int ARow);
  String UntaggedAllCell(int ACol, int ARow);
  const TGridItems& HiddenRowStore() const { return FGridItems; }
  // The grid's own rules checked over its whole state, hidden rows and columns included; one
  // line per broken rule, none when all hold:
  // - every covered cell of a merged block lies inside its base's span, and every cell a
  //   base's span covers is a covered cell of that base (so a covered cell never shows a text
  //   of its own), and a shown covered cell's base row is shown;
  // - the hidden-column flags count FNumHidden hidden columns, all below AllColCount, and the
  //   hidden-row store holds each real row once;
  // - every node's span ends inside the rows, the node count is the number of node rows, and
  //   every row hidden by a node lies in the span of a contracted node above it;
  // - no cell, shown or hidden, holds a tag of TagsGone (tags the grid put in and took out
  //   again in full);
  // - with NodeLevels: every row, shown or hidden, has the node level of the nodes whose span
  //   (of 1 or more) covers it. Row moves, insertions, sorts and the span setters leave levels
  //   where they stand, so this holds only while the node routines alone changed them.
  // - with ContractedHide: every contracted node whose span holds data rows hides some of them,
  //   so its hidden rows follow it. A routine that shows its last hidden row (UnHideRow,
  //   UnHideRows, UnHideRowsAll, the expansion of a node around it, a sort taking the node row
  //   away, a whole read, a footer row turned data row) or puts shown rows in under it when it
  //   hid none opens it (OpenNodesHidingNone).
  std::vector<String> CheckGridRules(const std::vector<String>& TagsGone = {}, bool NodeLevels = false,
                                     bool ContractedHide = false);
  int FilterLevel() const { return FFilterLevel; }
  void SetFilterLevel(int Value) { FFilterLevel = Value; }

  // ---- Structure edits (RivErodovOzarStructure.cpp, RivErodovOzarClear.cpp) ----
  // Rows are display rows throughout.
  virtual void InsertRows(int RowIndex, int RCount, bool UpdateCellControls = true);
  void AddRow();
  virtual void RemoveRows(int RowIndex, int RCount);
  virtual void RemoveRowsEx(int RowIndex, int RCount);
  // Display column.
  void RemoveDuplicates(int ACol, bool DoCase);
  // Removing and hiding by the selection: the disjunct row (column) selection when it is on,
  // else the selected rectangle (RivErodovOzarSelectedRows.cpp).
  void RemoveSelectedRows();
  void RemoveUnSelectedRows();
  void HideSelectedRows();
  void HideUnSelectedRows();
  void RemoveSelectedCols();
  void RemoveUnSelectedCols();
  // Real columns.
  virtual void InsertCols(int ColIndex, int CCount);
  void AddColumn() { InsertCols(ColCount(), 1); }
  virtual void RemoveCols(int ColIndex, int CCount);
  void MergeCols(int ColIndex1, int ColIndex2, const String& Separator);
  // Display columns.
  void MoveColumn(int FromIndex, int ToIndex);
  // What follows a column moved from FromIndex to ToIndex besides its cells and width: the
  // recorded column order, the hidden-column flags and stored widths, the sort column of
  // SortSettings and the controls embedded in cells. ColumnMoved runs it, so MoveColumn and
  // the platform's move both do; a move made another way calls it once its cells are moved.
  void FollowColumnMove(int FromIndex, int ToIndex);
  // The same with the real columns the two shown ones stood for before the move.
  void FollowColumnMove(int FromIndex, int ToIndex, int RealFrom, int RealTo);
  void MoveColumnFlags(int RealFrom, int RealTo);
  void MoveRow(int FromIndex, int ToIndex);
  // Display columns.
  void SwapColumns(int ACol1, int ACol2);
  void SwapRows(int ARow1, int ARow2);
  virtual void SortSwapRows(int ARow1, int ARow2);
  // Real columns, display rows: the store's own cells.
  void SwapCells(const TGridCoord& FromCell, const TGridCoord& ToCell);
  // Columns real, or display ones mapped to real while SaveHiddenCells is set (so are those
  // of ClearCols and ClearNormalCols); the routines that clear whole rows (ClearRows,
  // ClearNormalRows, ClearNormalCells, Clear, ClearAll) go by real column always.
  virtual void ClearRect(int ACol1, int ARow1, int ACol2, int ARow2);
  void ClearRows(int RowIndex, int RCount);
  void ClearCols(int ColIndex, int CCount);
  void ClearNormalRows(int RowIndex, int RCount);
  void ClearNormalCols(int ColIndex, int CCount);
  void ClearNormalCells();
  // Empties every cell of the visible rows, hidden columns and fixed cells included; hidden
  // rows keep their texts; the counts stay.
  void Clear();
  void ClearAll();
  // Real column (MergedColumns names real columns, as blocks are kept): the walk goes over
  // display rows.
  void MergeColumnCells(int ColIndex, bool MainMerge);
  // Display row; the walk goes over the shown columns.
  void MergeRowCells(int RowIndex, bool MainMerge);
  // Real column.
  void SplitColumnCells(int ColIndex);
  void SplitRowCells(int RowIndex);
  void SplitAllCells();
  // The vertical merges of MergedColumns: every column split, then the listed columns merged
  // again by content (the first as the main merge); its change event runs both.
  void SplitAllColumnCells();
  void RemergeColumns();
  void MergedColumnsChanged();
  bool ClearTextOnly = false;
  TIntList* MergedColumns() const { return FMergedColumns.get(); }
  TIntList* IgnoreColumns() const { return FIgnoreColumns.get(); }
  void AddChangeNotifier(TGridChangeNotifier* Notifier) { FNotifierList.push_back(Notifier); }
  void RemoveChangeNotifier(TGridChangeNotifier* Notifier);

  // ---- Cell query hooks (RivErodovOzarHooks.cpp) ----
  void GetCellLook(int ACol, int ARow, TFont* AFont, TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor,
                   TColor& AMirrorColorTo, TAlignment& HA, TVAlignment& VA, bool& WW,
                   TCellGradientDirection& GD) override;
  virtual void GetCellHint(int ACol, int ARow, String& AHint);
  virtual void GetCellColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont);
  virtual void GetCellPrintColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont);
  virtual void GetCellBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders);
  // Whether GetCellBorder may give a cell borders: grouping lines or OnGetCellBorder.
  bool HasCellBorders() override;
  virtual void GetCellPrintBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders);
  virtual void GetCellAlignment(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign);
  virtual void GetCellFormat(int ACol, TSortStyle& AStyle, String& aPrefix, String& aSuffix);
  virtual void GetCellEditorType(int ACol, int ARow, TEditorType& AEditor);
  virtual void GetEditorType(int ACol, int ARow, TEditorType& AEditor);
  virtual bool HasNoEditor(int ACol, int ARow);
  virtual void GetCellFixed(int ACol, int ARow, bool& IsFixedCell);
  virtual void DoCanEditCell(int ACol, int ARow, bool& CanEdit);
  virtual void CheckCellEditable(int ACol, int ARow, bool& CanEdit);
  virtual void GetPasswordCell(int ACol, int ARow, bool& IsPassword);
  virtual void GetCellWordWrap(int ACol, int ARow, bool& AWordWrap);
  virtual bool HasComboBox(int ACol, int ARow);
  virtual bool HasSpinEdit(int ACol, int ARow);
  virtual void GetCheckTrue(int ACol, int ARow, String& Value);
  virtual void GetCheckFalse(int ACol, int ARow, String& Value);
  virtual bool BuildColumnFilterList(int ACol);
  virtual void DoSearchFooterAction(const String& Value, int ACol, int ARow, int SearchAction);
  bool IsFixed(int ACol, int ARow) override;
  TStringList* FilterList() const { return FFilterList.get(); }

  // ---- Overridable hooks and small services (RivErodovOzarHooks.cpp) ----
  virtual void DoSelectionChanged(int ALeft, int ATop, int ARight, int ABottom);
  virtual void EditorCaretMoved(const String&, int, int) {}
  virtual void InsertOneRow(int ARow);
  virtual void RemoveOneRow(int ARow);
  virtual void DoFilterDone();
  virtual String GetCalculatedCellText(int ACol, int ARow);
  virtual void CellSelectorClick(int, int) {}
  virtual void EditorFormulaMode(bool) {}
  virtual void BeforeKeySelection(TGridRect&) {}
  virtual void BeforeShowColumnHeaders() {}
  virtual void BeforePaste() {}
  virtual void AfterPaste() {}
  virtual void AfterWheelScroll(int, bool&) {}
  virtual void BeforeMouseSelection(TGridRect&) {}
  virtual void MouseActionsChanged(TObject*) {}
  virtual void NavigationChanged(TObject*) {}
  virtual void EditorKeyDown(Word&, TShiftState) {}
  virtual void EditorWMKeyDown(TMessage&) {}
  virtual void DoCellsChanged(const TRect& R);
  virtual void RecalcFooters() { CalcFooter(-1); }
  virtual void ExportNotification(TGridExportState, int) {}
  virtual void ImportNotification(TGridImportState, int) {}
  // The number a shown cell holds: ACol a display column, ARow a display row.
  long double CellToReal(GridIndex::DisplayCol ACol, int ARow);
  long double CellToReal(int ACol, int ARow) { return CellToReal(GridIndex::DisplayCol(ACol), ARow); }
  void ChangeScale(int M, int D) override;

  // ---- Settings of the core ----
  String FloatFormat = "%.2f";
  String CheckTrue = "Y";
  String CheckFalse = "N";
  String XMLEncoding = "ISO-8859-1";
  String FilterDropDownClear = "(All)";
  bool FilterDropDownAuto = false;
  bool FilterIncremental = false;
  bool JavaCSV = false;
  char PasswordChar = '*';
  bool SaveFixedCells = true;
  bool SaveHiddenCells = false;
  bool SaveVirtCells = true;
  bool SaveWithHTML = true;
  bool LoadFirstRow = true;
  bool QuoteEmptyCells = true;
  bool AlwaysQuotes = false;
  bool EnableHTML = true;
  bool EnableWheel = true;
  bool ShowNullDates = true;
  // Selected cells painted in the selection colours; also the base grid's own flag.
  TRepaintingSetting<bool> ShowSelection{true, [this] { ShowSelectionChanged(); }};
  bool EnhRowColMove = true;
  bool UseInternalHintClass = true;
  bool AutoFilterUpdate = true;
  bool FitCellsInGrid = true;
  bool IntelliZoom = true;
  TFormBorderStyle BorderStyle = bsSingle;
  // A single border is the window's 2-px sunken frame around the client area.
  int ClientEdgeWidth() const override { return BorderStyle == bsSingle ? 2 : 0; }
  bool AutoNumAlign = false;
  bool AnchorHint = false;
  bool AutoThemeAdapt() const { return FAutoThemeAdapt; }
  // Follows the office theme at once when switched on and, with a window, registers it with
  // the theme notifier (or takes it off when switched off).
  void SetAutoThemeAdapt(bool Value);
  bool ExcelStyleDecimalSeparator = false;
  TEditorType DefaultEditor = edNormal;
  // Stored with its text flag (FVAlign); repaints unless an update block is open.
  TRepaintingSetting<TVAlignment> VAlignment{vtaTop, [this] { VAlignmentChanged(); }};
  TColor DisabledFontColor = 0xC0C0C0;
  TColor HintColor;
  TRepaintingSetting<TColor> SelectionColor{0xEACAB6, [this] { Invalidate(); }};
  TRepaintingSetting<TColor> SelectionColorTo{clNone, [this] { Invalidate(); }};
  TRepaintingSetting<TColor> SelectionMirrorColor{clNone, [this] { Invalidate(); }};
  TRepaintingSetting<TColor> SelectionMirrorColorTo{clNone, [this] { Invalidate(); }};
  TRepaintingSetting<TColor> SelectionTextColor{0x000000, [this] { Invalidate(); }};
  // The text flag of VAlignment: 0, DT_VCENTER or DT_BOTTOM.
  uint32_t FVAlign = 0;
  void ShowSelectionChanged();
  void VAlignmentChanged();
  TColor ScrollColor = clNone;
  TScrollType ScrollType = ssNormal;
  // A scroll bar kept on screen even while its rows (columns) fit.
  TScrollBarAlways ScrollBarAlways() const { return FScrollBarAlways; }
  void SetScrollBarAlways(TScrollBarAlways Value);
  // Bars that count pixels; a change shows the bars again in the units their thumbs now take.
  bool ScrollProportional() const { return FScrollProportional; }
  void SetScrollProportional(bool Value);
  bool ScrollSynch = false;
  TScrollHintType ScrollHints = shNone;
  int ScrollWidth = 17;
  TInvalidEntryIcon InvalidEntryIcon = ieWarning;
  String InvalidEntryTitle;
  String InvalidEntryText;
  THoverFixedCells HoverFixedCells = hfNone;
  // View settings that repaint the grid when set.
  bool ActiveCellShow() const { return FActiveCellShow; }
  void SetActiveCellShow(bool Value);
  TColor ActiveCellColor() const { return FActiveCellColor; }
  void SetActiveCellColor(TColor Value);
  TColor ActiveCellColorTo() const { return FActiveCellColorTo; }
  void SetActiveCellColorTo(TColor Value);
  TPoint XYOffset() const { return FXYOffset; }
  void SetXYOffset(TPoint Value);
  TColor HighlightColor() const { return FHighlightColor; }
  void SetHighlightColor(TColor Value);
  TColor HighlightTextColor() const { return FHighlightTextColor; }
  void SetHighlightTextColor(TColor Value);
  bool ShowDesignHelper() const { return FShowDesignHelper; }
  void SetShowDesignHelper(bool Value);
  int MinRowHeight = 0;
  int MaxRowHeight = 0;
  int MinColWidth = 0;
  int MaxColWidth = 0;
  int FPrintPageFrom = 1;
  int FPrintPageTo = 1;
  TGridDrawingStyle DrawingStyle = gdsClassic;
  TBackGroundDisplay BackgroundDisplay = bdTile;
  TColor BackgroundColorTo = clNone;
  // The disabled-rows list is in use: disabled rows refuse the current cell and show greyed.
  bool UseEnabledRows = false;
  // Whether the floating footer shows: its own Visible, the one source every routine reads,
  // except while a sort has it put aside.
  bool FloatingFooterVisible() const;
  // The image list image-index cells draw from (not owned; dropped when it is freed).
  TCustomImageList* GridImages() const { return FGridImages; }
  void SetGridImages(TCustomImageList* Value);
  // The named pictures HTML cell text shows (not owned; dropped when it is freed).
  TPictureContainer* Container() const { return FContainer; }
  void SetContainer(TPictureContainer* Value);
  // Pictures HTML cell text loads by URL, kept for the grid's life.
  THTMLPictureCache* ImageCache() const { return FImageCache.get(); }
  String EditMask;
  TFont* FixedFont() const { return FFixedFont.get(); }
  void SetFixedFont(TFont* Value);
  TFont* ActiveCellFont() const { return FActiveCellFont.get(); }
  TMouseActions* MouseActions() const { return FMouseActions.get(); }
  TNavigation* Navigation() const { return FNavigation.get(); }
  TBands* Bands() const { return FBands.get(); }
  TSearchFooter* SearchFooter() const { return FSearchFooter.get(); }
  TSyncGrid* SyncGrid() const { return FSyncGrid.get(); }

  // ---- Looks, styles and the control look (paint/GridLooks.cpp) ----
  TGridLook Look() const { return FLook; }
  // A new look resets the fixed-cell gradients and applies the look's colour preset.
  void SetLook(TGridLook Value);
  static void GetLookName(TGridLook Value, String& Name);
  static void GetLookDisplayName(TGridLook Value, String& Name);
  void SetStyle(TRivGridStyle AStyle);
  void SetComponentStyle(TVAVStyle AStyle) override;
  TRivGridStyle Style() const { return FStyle; }
  void SetTheme(TXPColorScheme Scheme);
  void FollowOfficeTheme();
  TControlLook* ControlLook() const { return FControlLook.get(); }
  TSortSettings* SortSettings() const { return FSortSettings.get(); }
  void SetSortSettings(TSortSettings* Value) { FSortSettings->Assign(Value); }
  // The sort columns of a multi-column sort (a column per entry, bit 31 for descending).
  TSortIndexList* SortIndexes() const { return FSortIndexes.get(); }
  void SetControlLook(TControlLook* Value) { FControlLook->Assign(Value); }
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  // The fixed-cell gradient: the RGB value of the colour (system colours resolved) is stored.
  TColor VAVGradientFrom() const { return FVAVGradFrom; }
  void SetVAVGradientFrom(TColor Value);
  TColor VAVGradientTo() const { return FVAVGradTo; }
  void SetVAVGradientTo(TColor Value);
  TColor VAVGradientMirrorFrom() const { return FVAVGradMirrorFrom; }
  void SetVAVGradientMirrorFrom(TColor Value);
  TColor VAVGradientMirrorTo() const { return FVAVGradMirrorTo; }
  void SetVAVGradientMirrorTo(TColor Value);
  // The outer border some looks draw around the grid, over the window's frame. Drawn while the
  // frame paints (WM_NCPAINT); called elsewhere it only notes the outlines, which the frame's
  // next paint draws (a resized or unlocked grid repaints its whole window).
  void DrawLookBorder();
  // The border as last drawn by DrawLookBorder: its colour and outlines (empty when none); a
  // second outline, outside the first, takes the parent's colour (OuterColor).
  struct TLookBorder {
    TColor Color = clNone;
    std::vector<TRect> Outlines;
    TColor OuterColor = clNone;
  };
  const TLookBorder& LastLookBorder() const { return FLastLookBorder; }

  // ---- Cell colours, alignment and text (paint/GridCellVisuals.cpp, paint/GridCellText.cpp) ----
  void GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool Print, bool Select, bool Remap,
                           TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor, TColor& AMirrorColorTo,
                           TFont* AFont, TAlignment& HA, TVAlignment& VA, bool& WW,
                           TCellGradientDirection& GD) override;
  void GetFontProperties(int ACol, int RCol, int ARow, TGridDrawState& AState, TFont* AFont, TBrush* ABrush,
                         bool Remap);
  // ACol real, ARow display.
  void ResolveCellAlignment(int ACol, int ARow, TAlignment& HA, TVAlignment& VA);
  virtual String GetFormattedCellText(int ACol, int ARow);
  TCellGraphic* GetCellGraphicLayout(int ACol, int ARow, TCellVAlign& CellVAlign, TCellHAlign& CellHAlign,
                                     bool& TextDrawn, int& Height, int& Width);
  // The graphic a cell shows (ACol real, ARow display): a merged block's is its base's, also
  // where a cell of the block is drawn in place of a hidden base.
  TCellGraphic* ShownCellGraphic(int ACol, int ARow);
  // Draws the cell's text into R with the look GetVisualProperties gave (HA, VA, WW).
  void DrawCellText(TCanvas* ACanvas, int ACol, int ARow, TRect R, TGridDrawState AState, TAlignment HA,
                    TVAlignment VA, bool WW);
  void DrawSortGlyph(TCanvas* ACanvas, int ACol, int Y, int X);
  // The grid's background inside a cell without a colour of its own (paint/GridCellBackground.cpp):
  // the picture tiled so that it runs on across cells (ACol, ARow display), at its fixed place,
  // or R's slice of one gradient over the whole grid.
  void DrawCellBackgroundTiled(TCanvas* ACanvas, int ACol, int ARow, const TRect& R);
  void DrawCellBackgroundFixed(TCanvas* ACanvas, const TRect& R);
  void DrawCellBackgroundGradient(TCanvas* ACanvas, const TRect& R);
  // Step 6 of drawing a cell's text: the picture or gradient above for text rectangle T.
  void DrawBackgroundInCell(TCanvas* ACanvas, int ACol, int RCol, int ARow, const TRect& T, TGridDrawState AState);
  // Width and height of a cell's text (ACol real): VS measures wrapped in the cell's width, SB
  // leaves room for a scroll bar.
  TSize GetCellTextSize(int ACol, int ARow, bool VS, bool SB);
  TSize MeasureCellText(TCanvas* ACanvas, int ACol, int ARow, bool VS, bool SB);
  TColor SelectionRectangleColor = 0x000000;
  bool EnhTextSize = false;
  TFloatFormatEvent OnGetFloatFormat;
  TGridGradientEvent OnGetCellGradient;
  // The colours a cell had before the selection coloured it (step 10 of its visual properties).
  TColor UnselectedBrushColor() const { return FUnselectedBrushColor; }
  TColor UnselectedFontColor() const { return FUnselectedFontColor; }

  // ---- Rich-text cells and cell property accessors (paint/GridRichText.cpp,
  //      model/RivErodovOzarCellAccess.cpp) ----
  void CellToRich(int Col, int Row, TRichEdit* Richeditor);
  String RichToString(TRichEdit* Richeditor);
  void RichToCell(int Col, int Row, TRichEdit* Richeditor);
  // Rich text is recognised by its "{\" prefix.
  static bool IsRichText(const String& Text) { return Text.size() >= 2 && Text[0] == '{' && Text[1] == '\\'; }
  // The plain text of a rich-text cell, as the hidden rich edit reads it.
  String RichPlainText(int Col, int Row);
  void DrawRichCell(int Col, int Row, TRect Rect, TCanvas* Canvas);
  // The hidden rich edit that renders, measures and converts rich-text cells.
  TRichEdit* RichEdit();
  // The single-cell accessors take a real column and a display row. A covered cell of a
  // merged block reads and sets its block's properties (those of the base cell, hidden or not).
  TColor GetCellBackColor(int ACol, int ARow);
  void SetCellBackColor(int ACol, int ARow, TColor Value);
  void SetCellBackColorTo(int ACol, int ARow, TColor Value);
  TColor GetCellFontColor(int ACol, int ARow);
  void SetCellFontColor(int ACol, int ARow, TColor Value);
  TFontStyles GetCellFontStyle(int ACol, int ARow);
  void SetCellFontStyle(int ACol, int ARow, TFontStyles Value);
  void SetCellFontName(int ACol, int ARow, const String& Value);
  void SetCellFontSize(int ACol, int ARow, int Value);
  void SetCellAlignment(int ACol, int ARow, TAlignment Value);
  // False for a cell without properties, which then stays without them.
  bool GetCellReadOnly(int ACol, int ARow);
  void SetCellReadOnly(int ACol, int ARow, bool Value);
  TControl* GetCellControl(int ACol, int ARow);
  // Display row; every normal real column. A block is set through its base cell: the covered
  // cells of the row keep no looks of their own.
  void SetRowBackColor(int ARow, TColor Color);
  void SetRowBackColorTo(int ARow, TColor Color);
  void SetRowFontColor(int ARow, TColor Color);
  String GetCellPlainText(int ACol, int ARow);
  // ARow is a real row for these.
  TObject* GetAllObject(int ACol, int ARow);
  TStrings* HiddenRowItems(int ARow);
  int GetAllColWidth(int ACol);
  // SortedRowIndex: display row in, its record's real row before the sort out; UnSorted: real to real.
  int SortedRowIndex(int ARow);
  int UnSortedRowIndex(int ARow);
  bool SelectionRTFKeep = false;
  bool SpreadSheet() const { return FSpreadSheet; }
  // Whatever the value, switches the spreadsheet behaviour on: the selection frame and resizer,
  // smart clipboard, range selection with editing.
  void SetSpreadSheet(bool Value);
  void SetSyncGrid(TSyncGrid* Value) { FSyncGrid->Assign(Value); }
  // The grid's normal cursor: shown wherever no sizing border, link or selection area asks for
  // another, and restored after them.
  TCursor Cursor() const { return TBaseGrid::Cursor; }
  void SetCursor(TCursor Value);
  bool AutoSize() const { return FAutoSize; }
  // Switched on outside streaming, it sizes every column to its contents at once.
  void SetAutoSize(bool Value);
  bool IntegralHeight() const { return FIntegralHeight; }
  // Re-applies the bounds so that the height fits whole rows at once.
  void SetIntegralHeight(bool Value);
  int MaxEditLength() const { return FMaxEditLength; }
  // Also limits an inplace editor that exists already.
  void SetMaxEditLength(int Value);
  // Asked before a row border drag starts (Allow false keeps the row's height).
  TColumnSizeEvent OnRowSize;

  // ---- Events ----
  TRowUpdateEvent OnRowUpdate;
  TGridHintEvent OnGridHint;
  TGridWideHintEvent OnGridWideHint;
  TGridColorEvent OnGetCellColor;
  TGridColorEvent OnGetCellPrintColor;
  TGridBorderEvent OnGetCellBorder;
  TGridBorderEvent OnGetCellPrintBorder;
  TGridAlignEvent OnGetAlignment;
  TGridFormatEvent OnGetFormat;
  TGetEditorTypeEvent OnGetEditorType;
  TIsFixedCellEvent OnIsFixedCell;
  TCanEditCellEvent OnCanEditCell;
  TIsPasswordCellEvent OnIsPasswordCell;
  TWordWrapEvent OnGetWordWrap;
  THasComboBoxEvent OnHasComboBox;
  THasSpinEditEvent OnHasSpinEdit;
  TCheckTextEvent OnGetCheckTrue;
  TCheckTextEvent OnGetCheckFalse;
  TGetColumnFilterEvent OnGetColumnFilter;
  TSearchFooterActionEvent OnSearchFooterAction;
  TSelectionChangedEvent OnSelectionChanged;
  TAutoDeleteRowEvent OnAutoDeleteRow;
  TNotifyEvent OnFilterDone;
  TCellsChangedEvent OnCellsChanged;
  TGetEditEvent OnGetEditMaskEx;
  TDateTimeChangeEvent OnDateTimeChange;
  TEditChangeEvent OnEditChange;
  TClickCellEvent OnDatePickerCloseUp;
  TClickCellEvent OnDatePickerDropDown;
  TNotifyEvent OnRichEditSelectionChange;
  TNotifyEvent OnResize;

  // ======================================================================================
  // Tools (src/grid/tools): sorting, filtering, highlighting and marking, search and
  // replace, the search footer.

  // ---- Sorting (tools/GridSort.cpp, tools/GridSortCompare.cpp) ----
  void SortByColumn(int Col);
  void Sort(int Column, TSortDirection Direction);
  // Sorts the data rows between the fixed rows and the fixed footers by SortSettings.Column;
  // nothing when it is -1. A grouped grid sorts its records within their groups (QSortGroup).
  virtual void QSort();
  // Sorts by SortIndexes; ERivGridError "No indexes specified for indexed sort" when empty. A
  // grouped grid sorts its records within their groups (QSortGroupIndexed).
  virtual void QSortIndexed();
  // Sort the child rows inside every expanded node of the deepest node level.
  virtual void QSortGroup();
  virtual void QSortGroupIndexed();
  void QuickSort(int Col, int Left, int Right);
  void QuickSortIndexed(int Left, int Right);
  // Every row back where it was when the cross-reference was last initialised.
  virtual void QUnSort();
  void InitSortXRef();
  // Display rows. The new rows come right after the record shown above them, or with
  // BeforeRowBelow right before the record shown below them (after every record when none is).
  void SortXRefRowsInserted(int RowIndex, int RCount, bool BeforeRowBelow = false);
  void SortXRefRowsRemoved(int RowIndex, int RCount);  // display rows
  bool SortLine(int Col, int ARow1, int ARow2);
  // -1, 0 or 1 for row 1 before, level with or after row 2 (Direction places blanks).
  int CompareCells(int ACol, int ARow1, TSortDirection Direction, int ARow2);
  int CompareRowsFrom(int ACol, int ARow1, int ARow2);
  int CompareRowsIndexed(int Depth, int ARow1, int ARow2);
  // For each real row, the real row its record had before sorting.
  TIntList* SortRowXRef() const { return FSortRowXRef.get(); }
  int Swaps() const { return FSwapCount; }
  int SortDir = 1;
  int SortRow = 0;
  int Compares = 0;
  TCustomCompareEvent OnCustomCompare;
  TRawCompareEvent OnRawCompare;
  // A release on the sort row of a header sorts by that column (see ClickSortRelease).
  void ClickSortRelease(int ACol, int ARow);
  void AutoSelectGroupRelease(int ACol, int ARow);
  int SortTime = 0;  // milliseconds the last click-started sort took
  TCanSortEvent OnCanSort;
  TClickSortEvent OnClickSort;

  // ---- Filtering (tools/GridFiltering.cpp, tools/GridFilter.h) ----
  TFilter* Filter() const { return FFilter.get(); }
  TFilterDropDown* FilterDropDown() const { return FFilterDropDown.get(); }
  void SetFilterDropDown(TFilterDropDown* Value) { FFilterDropDown->Assign(Value); }
  TDropList* DropList() const { return FDropList; }
  virtual bool MatchesFilter(int ARow);
  void FilterRow(int ARow);
  // Hides the failing data rows as one new level of hidden rows.
  void ApplyFilter();
  // Shows the last level again; true while levels remain.
  bool RemoveLastFilter();
  void RemoveAllFilters();
  void NarrowDown(const String& ACondition, int AColumn);
  bool FilterActive() const { return FFilterActive; }
  void SetFilterActive(bool Value);
  int FilterDropDownRow() const { return FFilterDropDownRow; }
  void SetFilterDropDownRow(int Value);
  virtual void ApplyFilterChoice(int ItemIndex);
  // Opens the column's filter entries under its filter-row cell (ACol a display column).
  void ShowFilterDropDown(int ACol);
  // A release on a filter-row cell's glyph zone opens its list (true); any other closes it.
  bool FilterDropDownRelease(int X, int Y);
  TCustomFilterEvent OnCustomFilter;
  TFilterProgressEvent OnFilterProgress;
  TFilterSelectEvent OnFilterSelect;
  int FFilterCol = -1;  // the column whose filter drop-down is open
  String FLastFilter;
  // The real column FLastFilter was narrowed in (-1: the whole row). It follows the columns put
  // in, taken out and moved; kNoNarrowColumn once its column is gone, so that the next text is
  // filtered afresh rather than narrowed in whatever column took the number.
  static constexpr int kNoNarrowColumn = -2;
  int FLastFilterColumn = -1;
  // The texts narrowed to, one per level the narrowing added, each with the filter level it
  // made: a step back shows a level again only when the level below holds the shorter text.
  struct TNarrowStep {
    String Condition;
    int Level;
  };
  std::vector<TNarrowStep> FNarrowSteps;
  int FFilterFixedRows = 0;

  // ---- Highlighting and marking (tools/GridHighlight.cpp) ----
  // Col is a real column and Row a display row throughout; the row and grid routines walk the
  // shown columns, the grid's highlight and the removals every real column.
  String HilightText(bool DoCase, const String& S, const String& Text);
  String UnHilightText(const String& S);
  String MarkText(bool DoCase, const String& S, const String& Text);
  String UnMarkText(const String& S);
  void HilightInCell(bool DoCase, int Col, int Row, const String& HiText);
  void HilightInCol(bool DoFixed, bool DoCase, int Col, const String& HiText);
  void HilightInRow(bool DoFixed, bool DoCase, int Row, const String& HiText);
  void HilightInGrid(bool DoFixed, bool DoCase, const String& HiText);
  void UnHilightInCell(int Col, int Row);
  void UnHilightInCol(bool DoFixed, int Col);
  void UnHilightInRow(bool DoFixed, int Row);
  void UnHilightInGrid(bool DoFixed);
  void MarkInCell(bool DoCase, int Col, int Row, const String& HiText);
  void MarkInCol(bool DoFixed, bool DoCase, int Col, const String& HiText);
  void MarkInRow(bool DoFixed, bool DoCase, int Row, const String& HiText);
  void MarkInGrid(bool DoFixed, bool DoCase, const String& HiText);
  void UnMarkInCell(int Col, int Row);
  void UnMarkInCol(bool DoFixed, int Col);
  void UnMarkInRow(bool DoFixed, int Row);
  void UnMarkInGrid(bool DoFixed);

  // ---- Search and replace (tools/GridSearch.cpp) ----
  // The first display row whose sort-column text (the sort column is a real one), upper-cased,
  // begins with s; -1 when none.
  int Search(const String& s);
  // Cells by display column and row; with fnIncludeHiddenColumns the columns are real ones,
  // with fnIncludeHiddenRows the rows (StartCell, the answer, SearchCell, FindCol and FindRow
  // alike). The current cell and the selection are taken over in the same kind.
  TPoint Find(TPoint StartCell, const String& s, TFindParams FindParams);
  TPoint FindWide(TPoint StartCell, const WideString& s, TFindParams FindParams);
  TPoint FindFirst(const String& s, TFindParams FindParams);
  TPoint FindNext();
  int Replace(const String& OrigStr, const String& NewStr, TFindParams FindParams);
  TPoint SearchCell{0, 0};
  String SearchCache;
  WideString SearchCacheWide;
  TFindParams FFindParams;
  int FindCol = 0;
  int FindRow = 0;

  // ---- The search footer (tools/GridSearchFooter.cpp, tools/SearchPanel.h) ----
  TSearchPanel* SearchPanel() const { return FSearchPanel; }
  void UpdateSearchFooter();
  void SearchEditChange(TObject* Sender);
  void SearchForwardClick(TObject* Sender);
  void SearchBackwardClick(TObject* Sender);
  void SearchExitClick(TObject* Sender);
  void SearchHighlightClick(TObject* Sender);
  TSearchEditChangeEvent OnSearchEditChange;
  TNotifyEvent OnSearchFooterClose;
  TNotifyEvent OnCreatedSearchFooter;

 protected:
  class TSortFrame;
  class TSortStyleScope;
  // The style ssAutomatic stands for in column ACol: decided once per sort from the column's
  // data cells (kept in FSortStyles while a sort runs), so every pair of rows compares by the
  // same rule and a sort is a total order whatever its pivots.
  TSortStyle AutomaticSortStyle(int ACol);
  TSortStyle DecideSortStyle(int ACol, int FirstRow, int LastRow);
  std::vector<int> FSortStyles;  // per column, -1 while undecided
  int FSortStyleFirst = 0;
  int FSortStyleLast = -1;
  bool FSortStylesKept = false;
  int SortGraphicValue(int ACol, int ARow);
  void CopyToPivot(int ARow, int PivotRow);
  void SortWorker(int Col, int L, int R, int PivotRow);
  void SortWorkerIndexed(int L, int R, int PivotRow);
  void UnSortWorker(int L, int R);
  void SortGroups(bool Indexed);
  // Whether QSort and QSortIndexed hand over to the grouped sorts: the grid is grouped and
  // Group is not laying it out.
  bool SortsWithinGroups() const;
  // Whether a sort that moves display rows First..Last keeps every merged block whole: a block
  // inside one row goes along with it, one over more rows (or, when only the sort column's
  // cells move, one holding a cell of that column) would be cut, so the sort is refused.
  bool SortKeepsBlocks(int First, int Last);
  // The display row of the node that holds real row ARow.
  int NodeRowOfRealRow(int ARow);
  void RestoreRowAfterSort(int OldRow);
  String FilterValue(const TFilterData& Item, int ARow);
  void ShowLastFilterLevel();
  // The filter conditions follow their columns (real columns, old -> new, -1 when it went);
  // a condition on a column that went is dropped, and the rows the filter levels hide are
  // filtered again by the conditions left (as one level), so none stays hidden by it alone.
  // The column the typed narrowing last filtered follows the same way.
  void FollowFilterColumns(const std::function<int(int)>& NewColumn);
  TPoint DoFind(TPoint StartCell, const String& S, TFindParams P, bool Wide, const WideString& W);
  // ACol and ARow in the kinds the last search's options give (see Find).
  bool CellMatchesSearch(int ACol, int ARow, bool Wide);
  int FirstTagRow() const;
  TGridRect TagColRange(bool DoFixed, int Col);
  // Without WithHidden the columns are display columns (for TagTextInShownColumns); with it, every
  // real column.
  TGridRect TagRowRange(bool DoFixed, int Row, bool WithHidden);
  TGridRect TagGridRange(bool DoFixed, bool WithHidden);
  // The tags taken out of R (real columns, display rows) and of the rows hidden among its rows:
  // a column's or the grid's removal reaches every row the grid once tagged.
  void UnTagTextInColOrGrid(const String& Tag, bool DoFixed, const TGridRect& R, bool WholeGrid = false);
  // R in display columns and display rows.
  void TagTextInShownColumns(const String& Text, const String& Tag, const TGridRect& R, bool DoCase);
  void ToolsCreated();
  TFindParams FooterFindParams(TFindParams Base);
  bool LastRowInView() const;
  int LastRowBottom() const;
  TRect LastRowRect() const;
  void SetSearchEditColor(TColor Value);
  void SearchFooterStep(bool Forward);
  std::unique_ptr<TFilter> FFilter;
  std::unique_ptr<TFilterDropDown> FFilterDropDown;
  TDropList* FDropList = nullptr;        // owned as a component
  TSearchPanel* FSearchPanel = nullptr;  // owned as a component
  bool FFilterActive = false;
  int FFilterDropDownRow = 0;

 public:
  // ---- Delimited text ----
  char Delimiter() const { return FDelimiter; }
  void SetDelimiter(char Value) { FDelimiter = Value; }

  // Fills the grid from a delimited text file: line k to row k, fields to columns 0, 1, ...
  // (fixed cells too). The row count becomes the number of lines read (at most MaxRows when it
  // is above 0); the column count grows to the widest line and never shrinks. Cells the file
  // does not reach keep their text. Raises Exception "File is empty" for a file without lines
  // (the grid unchanged) and EFOpenError for a file that cannot be opened.
  void LoadFromCSV(const String& FileName, int MaxRows = 0);
  // What the last delimited load (LoadFromCSV, InsertFromCSV, a dropped file) could not read as
  // the file stands, naming the line: a quote that does not close. Empty when it read cleanly.
  const String& LoadWarning() const { return FLoadWarning; }
  String FLoadWarning;

  // The field separator of the delimited-text reader; 0 makes the reader guess it from the
  // file's first two lines (the guess is not kept).
  char FDelimiter = '\0';

  // Selection, navigation, fills, checks, row flags, calculations and delimited text

  // ---- Moving, showing and repainting (RivErodovOzarSelection.cpp) ----
  // The platform's move of the current cell, showing it.
  void GotoCell(int ACol, int ARow);
  // The selection becomes the single cell.
  void FocusCell(int ACol, int ARow);
  void SelectCells(int FromCol, int FromRow, int ToCol, int ToRow);
  // Row := ToRow, Col := ToCol, then the selection (FromCol, FromRow)-(ToCol, ToRow).
  void SelectRange(int FromCol, int ToCol, int FromRow, int ToRow);
  void ScrollInView(int ColIndex, int RowIndex);
  // Parks the selection just outside the grid, remembering it.
  void HideSelection();
  void UnHideSelection();
  bool SelectionHidden() const { return FSelHidden; }
  bool LastRowClearOfSearchFooter();
  void ScrollClearOfSearchFooter();
  void RepaintRow(int ARow);
  void RepaintCol(int ACol);
  void RepaintRect(const TRect& R);

  // ---- Disjunct selections (RivErodovOzarSelection.cpp) ----
  // Raise ERivGridError "Invalid row accessed" / "Invalid column accessed".
  bool IsRowSelected(int ARow);
  void SetRowSelected(int ARow, bool Select);
  // The entry of the disjunct row selection that stands for the row at real row ARealRow: the
  // real row while the selection persists through hiding, else its display row (-1 for a
  // hidden row, which then has none).
  int RowSelectEntry(int ARealRow);
  bool IsColSelected(int ACol);
  void SetColSelected(int ACol, bool Select);
  void SelectRows(int RowIndex, int RCount);
  void UnSelectRows(int RowIndex, int RCount);
  void SelectCols(int ColIndex, int CCount);
  void UnSelectCols(int ColIndex, int CCount);
  void ClearRowSelect();
  void ClearColSelect();
  void SelectionToRowSelect(bool AllRows);
  void SelectionToColSelect(bool AllCols);
  bool IsSelected(int ACol, int ARow);
  void ClearSelectedCells();
  // Disjunct cells are stored as row * 65536 + column (64-bit, TDisjunctCellList::Packed).
  TDisjunctCellList* SelectedCells() const { return FSelectedCells.get(); }
  TIntList* SelectedRows() const { return FSelectedRows.get(); }
  int RowSelectCount();
  int ColSelectCount();
  int SelectedRowCount();
  // With a disjunct column selection, the number of selected columns.
  int SelectedColCount();
  int SelectedCellsCount();
  // The selected cells as tab-separated text, rows joined by CR LF.
  // The selected shown cells, a row end between every two rows.
  String SelectedText();
  TRowDisjunctSelectEvent OnRowDisjunctSelect;
  TRowDisjunctSelectedEvent OnRowDisjunctSelected;
  bool ExcelClipboardFormat = false;

  // ---- Row flags (RivErodovOzarSelection.cpp) ----
  // Display rows; the flags are kept by real row, so they stay with their records while rows
  // are hidden and shown.
  void SetRowModified(int ARow, bool Modified);
  bool IsRowModified(int ARow);
  int ModifiedRowCount();
  void ClearModifiedRows();
  bool IsRowEnabled(int ARow);
  // Marks a row disabled (any value but 0) or enabled.
  void SetRowEnabled(int ARow, bool Enabled);

  // ---- Fills and checks (RivErodovOzarFill.cpp) ----
  // DoFixed: every shown cell; otherwise the normal cells. The column a text is made from is
  // the display column. Each ends with RecalcFooters.
  void TextFill(bool DoFixed, const String& Txt);
  // Fmt takes two integers: the column, then the row.
  void FormatFill(bool DoFixed, const String& Fmt);
  void RandomFill(bool DoFixed, int Rnd);
  void LinearFill(bool DoFixed);
  // True when every cell came back from the checker unchanged (or no checker is attached).
  // Display columns and rows.
  bool CheckCells(int FromCol, int FromRow, int ToCol, int ToRow);
  bool CheckCell(int ACol, int ARow);
  bool CheckCol(bool DoFixed, int ACol);
  bool CheckRow(bool DoFixed, int ARow);
  bool CheckGrid(bool DoFixed);
  TRivErodovOzarCheck* CellChecker() const { return FCellChecker; }
  // The grid hears when the checker is freed and drops it then.
  void SetCellChecker(TRivErodovOzarCheck* Value);

  // ---- Delimited text files (exchange/GridDelimited*.cpp) ----
  // Appends the file's rows below the current last row (a floating footer row stays last).
  void InsertFromCSV(const String& FileName, int MaxRows = 0);
  // Writes the save range as a new file (replacing any old one whole): CR LF after every line;
  // Unicode: UTF-16 little endian with a byte-order mark, else the bytes of the texts.
  void SaveToCSV(const String& FileName, bool Unicode = false);
  // Adds the save range's rows after the lines of an existing file.
  void AppendToCSV(const String& FileName, bool Unicode = false);
  bool OemConvert = false;
  bool Multilinecells = false;
  bool SaveWithRTF = false;
  TCellSaveLoadEvent OnLoadCell;
  TCellSaveLoadEvent OnSaveCell;
  TGridProgressEvent OnFileProgress;

  // ==== Data exchange: own text format, binary cell stream, clipboard, HTML, XML, fixed-width
  //      and aligned text, column states (exchange/GridTextFormat.cpp, GridBinaryStream.cpp,
  //      GridClipboard.cpp, GridSmartPaste.cpp, GridHTMLExport.cpp, GridXML.cpp,
  //      GridFixedText.cpp, GridColumnStates.cpp) ====
  // The grid's own line format: column widths and every non-empty cell. The file variant keeps
  // absolute positions; the stream variant (UTF-16) keeps positions relative to the save range
  // and stops at the first line that is not one of its own. Positions are display columns and
  // rows (real columns in a file saved with SaveHiddenCells); loading fills the shown columns.
  void SaveToFile(const String& FileName, bool Unicode = false);
  void LoadFromFile(const String& FileName);
  void SaveToStream(TStream* Stream);
  void LoadFromStream(TStream* Stream);
  // The binary cell stream: texts, cell properties and cell graphics of a rectangle. A damaged
  // stream raises EReadError and leaves the grid as it was.
  // Rect and Point are display columns and rows; hidden columns neither travel nor receive.
  // Cell positions are 16-bit: a rectangle reaching past this column or row is refused.
  static constexpr int MostBinStreamPosition = 65535;
  void SaveRectToBinStream(const TRect& Rect, TStream* Stream);
  void SaveToBinStream(TStream* Stream);
  void LoadAtPointFromBinStream(const TPoint& Point, TStream* Stream);
  // Reads the stream as a block with its first cell at Point (display indexes) even when it
  // holds a whole grid: what a paste or a drop uses, as they never clear the grid.
  void LoadBlockAtPointFromBinStream(const TPoint& Point, TStream* Stream);
  void LoadFromBinStream(TStream* Stream);
  void SaveToBinFile(const String& FileName);
  void LoadFromBinFile(const String& FileName);
  // The clipboard: tab-separated text always, the grid's own cells and rich text on request.
  void CopySelectionToClipboard();
  void CopyToClipBoard();
  void CutToClipboard();
  void CutSelectionToClipboard();
  void CopyToClipBoardAsHTML();
  void PasteFromClipboard();
  void PasteSelectionFromClipboard();
  // Display column and row.
  virtual void PasteCellText(int ACol, int ARow, const String& Value);
  // Rect in display columns and rows.
  virtual void MarkPastedRowsModified(TPoint Origin, TRect Rect, TClipOperation LastOp);
  virtual bool UseFormattedClipboard();
  TPoint ClipTopLeft() const { return FClipTopLeft; }
  TClipOperation LastClipOperation() const { return FLastClipOp; }
  TBeforeCellPasteWideEvent OnClipboardBeforePasteWideCell;
  TAfterCellPasteWideEvent OnClipboardAfterPasteWideCell;
  // The characters Ctrl+C, Ctrl+V and Ctrl+X give besides their keys.
  static bool IsClipboardShortcutChar(unsigned char Ch) { return Ch == 3 || Ch == 22 || Ch == 24; }
  // HTML export: the shown rows and columns, a merged block spanning its shown cells.
  THTMLSettings* HTMLSettings() const { return FHTMLSettings.get(); }
  void SetHTMLSettings(THTMLSettings* Value);
  String SaveToHTMLString(const String& dir);
  void SaveToHTML(const String& FileName, bool Show = false);
  void AppendToHTML(const String& FileName);
  // XML records, fixed-width text and the aligned text table. The savers write the shown
  // columns (every stored one with SaveHiddenCells); the loaders fill display columns, leaving
  // a hidden column's cells alone.
  void SaveToXML(const String& FileName, const String& ListDescr, const String& RecordDescr, TStrings* FieldDescr,
                 bool ExportEmptyCells = false);
  void LoadFromXML(const String& FileName, bool LevelToRow = false, bool LoadFieldDescr = false);
  void SaveToFixed(const String& FileName, TIntList* positions);
  void LoadFromFixed(const String& FileName, TIntList* positions, bool DoTrim = true, int MaxRows = -1);
  void SaveToASCII(const String& FileName, bool Unicode = false);
  void AppendToASCII(const String& FileName, bool Unicode = false);
  // Settings kept outside the program (exchange/GridColumnStates.cpp): column widths and order
  // in the INI file or registry key ColumnSize names, and the column arrangement as one string.
  void SaveColSizes();
  void LoadColSizes();
  virtual void SaveColPositions();
  virtual void LoadColPositions();
  String ColumnStatesToString();
  void StringToColumnStates(const String& Value);
  // Colours, fonts and looks as key=value lines (exchange/GridVisualProps.cpp), and the print
  // settings in an INI file section (print/GridPrintSettingsIni.cpp). The loaders read the whole
  // file before they change anything. A key a visual-properties file lacks leaves its property
  // as it is; a key a print-settings section lacks gives the setting the file format's default.
  void SaveVisualProps(const String& FileName);
  void LoadVisualProps(const String& FileName);
  void SavePrintSettings(const String& Key, const String& Section);
  void LoadPrintSettings(const String& Key, const String& Section);

 private:
  // The base of a merged block covering a cell of a hidden row or column, where the block's own
  // lookup (which walks what is shown) cannot reach it. Real column, real row.
  bool HiddenCoveredCellBase(int ACol, int ARow, TPoint& Base);
  // What a text paste did: the count of fields and the lines and fields of the last line.
  struct TPasteResult {
    int Count = 0;
    int Lines = 0;
    int Fields = 0;
    bool Refused = false;  // it would have lost values under a merged block: nothing written
    bool Dropped = false;  // a field with text was not written (past the edge, not editable, refused)
  };
  // Bytes: a cell stream; false when its block, read at Point (display indexes), would lose
  // values under a merged block here.
  bool CellStreamKeepsValues(const String& Bytes, const TPoint& Point) const;
  // Bytes: a cell stream; false when some cell with text or looks, read at Point (display
  // indexes), would fall outside the grid and be dropped.
  bool CellStreamFits(const String& Bytes, const TPoint& Point) const;
  // All in display columns and rows.
  TPasteResult PasteAt(int ACol, int ARow, TGridImportState RowState);
  // Point in display indexes; WholeGrid lets a stream of the whole grid clear and size it.
  void ReadBinStreamAt(const TPoint& Point, TStream* Stream, bool WholeGrid);
  // The base cell of a block just read: ACol a real column, ARow a display row.
  void CoverLoadedBlock(int ACol, int ARow);
  // c, SpanX real columns; r, SpanY display rows (real rows RealFrom .. RealTo to uncover).
  void CoverHiddenRowsOfBlock(int c, int r, int SpanX, int SpanY) override;
  void UncoverHiddenRowsOfBlock(int c, int SpanX, int RealFrom, int RealTo) override;
  // c, SpanX real columns; real rows RealFrom .. RealTo, the rows of a block being made.
  void SplitBlocksInHiddenRows(int c, int SpanX, int RealFrom, int RealTo);
  // Always: written whatever the editing option says (a drop), title and read-only cells
  // left alone; else as a clipboard paste.
  // Whether a text pasted at (ACol, ARow) (display indexes) keeps every value where it meets
  // merged blocks; its first NewRows lines go into rows inserted for them at ARow, or, with
  // InsertEach, every non-empty line into a row inserted for it at the row it reaches. A row
  // inserted between the rows of a block belongs to the block.
  bool TextPasteKeepsValues(const String& Source, int ACol, int ARow, int NewRows, bool Always = false,
                            bool InsertEach = false);
  TPasteResult PasteTextAt(const String& Text, int ACol, int ARow, TGridImportState RowState, bool Always = false);
  void CopyRectToClipboard(int ALeft, int ATop, int ARight, int ABottom, bool Filter);
  String ClipboardCellText(int ACol, int ARow);
  void WidenSelectionToMerges();
  void SmartPaste(const TPasteResult& Pasted);
  bool SmartSeries(const TGridRect& Sel, int Count);
  void SmartRepeat(const TGridRect& Sel, int Count);
  void PasteSmartCell(int ACol, int ARow, const String& Value, bool Announce);
  // ACol real (a block's base column), ARow display.
  String CellContentWithPictures(int ACol, int ARow, const String& Text, const String& Raw,
                                 THTMLPictureWriter& Pictures);
  void ASCIIText(const String& FileName, bool Append, String& Out);
  void WriteASCII(const String& FileName, bool Unicode, bool Append);
  TPoint FClipTopLeft{-1, -1};
  TClipOperation FLastClipOp = coCopy;
  std::unique_ptr<THTMLSettings> FHTMLSettings = std::make_unique<THTMLSettings>();

 public:
  // ==== end of data exchange ====

  // ---- Calculations over a column or a row (RivErodovOzarCalc.cpp) ----
  // Columns are real columns, as in every cell access; rows are display rows unless the range
  // reaches beyond them (see ColumnStat).
  // Numbers of the column's counted rows; cells that hold no number are skipped.
  double ColumnSum(int ACol, int fromRow, int toRow);
  // The sum over every row of the range, also those skipped; 0 for an empty range.
  double ColumnAvg(int ACol, int fromRow, int toRow);
  // Start from cell (ACol, fromRow), which must hold a number ("Cell does not contain a float
  // value" otherwise).
  double ColumnMin(int ACol, int fromRow, int toRow);
  double ColumnMax(int ACol, int fromRow, int toRow);
  double ColumnCustomCalc(int ACol, int fromRow, int toRow);
  double RowSum(int ARow, int fromCol, int toCol);
  // 0 for an empty or reversed range, as ColumnAvg.
  double RowAvg(int ARow, int fromCol, int toCol);
  double RowMin(int ARow, int fromCol, int toCol);
  double RowMax(int ARow, int fromCol, int toCol);
  // Numbers the data rows of a column (the shown data columns of a row) from
  // 1 + AutoNumberOffset. ACol is a real column, ARow a display row.
  void AutoNumberCol(int ACol);
  void AutoNumberRow(int ARow);
  int AutoNumberStart = 0;
  int AutoNumberOffset = 0;
  TSortDirection AutoNumberDirection = sdAscending;
  TGroupCalcEvent OnGroupCalc;

  // ---- Tree nodes and child rows (RivErodovOzarNodes.cpp, RivErodovOzarChildRows.cpp) ----
  // AddNode, RemoveNode, ExpandNode, ContractNode, InsertChildRow, RemoveChildRow and
  // InsertNormalRow take real rows; the others display rows. A real row hidden inside a
  // contracted node is shown first (its nodes expanded) by AddNode, SetSummaryRow, RemoveNode,
  // InsertChildRow and RemoveChildRow; one hidden otherwise (by hand, by a filter) is left as it
  // is, and so is every hidden row by ExpandNode and ContractNode: none of them acts on the
  // shown row that stands in a hidden row's place.
  void AddNode(int ARow, int Span);
  void SetSummaryRow(int ARow);
  void RemoveNode(int ARow);
  void RemoveAllNodes();
  bool GetNodeState(int ARow);
  void SetNodeState(int ARow, bool Value);
  int GetNodeLevel(int ARow);
  int GetNodeSpan(int ARow);
  void SetNodeSpan(int ARow, int Span);
  void UpdateNodeSpan(int ARow, int Delta);
  int GetSubNodeCount(int ARow);
  void UpdateSubNodeCount(int ARow, int Delta);
  bool IsNode(int ARow);
  bool IsSummary(int ARow);
  void ExpandNode(int ARow);
  void ContractNode(int ARow);
  void ExpandAll();
  void ContractAll();
  int GetParentRow(int ARow);
  // Tree-line shape for the painter: 0 node row, 1 last row of a branch, 2 a row with more
  // below it on its level.
  int GetNodeSpanType(int ARow);
  bool IsInNodeGlyph(int ARow, int X);
  void InsertChildRow(int ARow, int InsertAt);
  void RemoveChildRow(int ARow);
  void InsertNormalRow(int ARow);
  void RemoveNormalRow(int ARow);
  int NumNodes() const { return FNumNodes; }
  TNodeClickEvent OnExpandNode;
  TNodeClickEvent OnContractNode;
  TNodeAllowEvent OnBeforeExpandNode;
  TNodeAllowEvent OnBeforeContractNode;

  // ---- Grouping (tools/GridGrouping.cpp, tools/GridSubGrouping.cpp, tools/GridGroupCalc.cpp) ----
  TGrouping* Grouping() const { return FGrouping.get(); }
  // The grouped column, -1 when the grid is not grouped.
  int GroupColumn() const { return FGroupColumn; }
  // -1 ungroups; any other value groups on that column.
  void SetGroupColumn(int Value);
  virtual void Group(int Colindex);
  virtual void UnGroup();
  virtual void SubGroup(int Colindex);
  virtual void SubUnGroup(int Colindex);
  // The record of the rows as they are; the grid is then left ungrouped and without a sort
  // cross-reference. Every row must be shown and every node expanded.
  TGridRowsRecord TakeRowsRecord();
  // Gives the rows their record back, once the cells it belongs to are in the grid again.
  void PutRowsRecord(const TGridRowsRecord& Record);
  // Method 1 sum, 2 average, 3 minimum, 4 maximum, 5 count, 6 custom (OnGroupCalc).
  void GroupCalc(int Colindex, int method);
  void GroupSum(int Colindex) { GroupCalc(Colindex, 1); }
  void GroupAvg(int Colindex) { GroupCalc(Colindex, 2); }
  void GroupMin(int Colindex) { GroupCalc(Colindex, 3); }
  void GroupMax(int Colindex) { GroupCalc(Colindex, 4); }
  void GroupCount(int Colindex) { GroupCalc(Colindex, 5); }
  void GroupCustomCalc(int Colindex) { GroupCalc(Colindex, 6); }
  bool IsGrouping() const { return FIsGrouping; }

 protected:
  // The ctNode graphic of display row ARow, nullptr for other rows.
  TCellGraphic* NodeGraphic(int ARow);
  // A group header or summary row of a grouped grid (display row): the filter leaves it be.
  bool IsGroupingRow(int ARow);
  // The same by real row, a row hidden by a contracted group or a filter too.
  bool IsGroupingRealRow(int ARealRow) const;
  void DoExpandNode(int ARow);
  // The user's toggle of the node at display row ARow, between the before and after events.
  void ToggleNode(int ARow);
  // Adds Delta to the node level of every real row in the span of the node at display row
  // ARow (hidden rows included), making properties where needed; nothing for a span of 0.
  void ShiftNodeLevels(int ARow, int Delta);
  // The display row of the first node row after ARow, RowCount when there is none.
  int NextNodeRow(int ARow);
  // Display row in, display row out: the first shown row after the node's span.
  int NodeSpanEnd(int ARow);
  // Display row in, real row out: the last row a contracted node at ARow may have hidden.
  int NodeLastRealRow(int ARow);
  // The real rows (first, last) each contracted node holds, its own row shown or hidden.
  std::vector<std::pair<int, int>> ContractedNodeRanges();
  void SetHeaderColors(int ARow);
  // The header colours on one (merged) cell instead of the row.
  void SetHeaderCellColors(int ACol, int ARow);
  void SetSummaryColors(int ARow);
  void ResetRowColors(int ARow, bool Summary);
  // A grouped column's value given back to a record's cell (real column, display row). A cell a
  // merged block made while grouped covers keeps it as its own text under the block (the block
  // shows on, and a split shows the value again): written through the cell, it would land in
  // the block's base and put one record's value over another's.
  void PutGroupValue(int ACol, int ARow, const String& Value, bool Tagged = false);
  // A group header names the real column its value stands in, a sub-header its sub-grouped
  // column, and the grouped column is remembered by the real place it goes back to; a column
  // moved, swapped, put in or taken out while grouped carries them to other real columns, and
  // NewColumn (old real column -> new one, -1 when it went) takes them all along.
  void FollowGroupHeaderColumns(const std::function<int(int)>& NewColumn);
  // Real columns in: the sub-groups whose column or sub-header texts are among real columns
  // ColIndex .. ColIndex + CCount - 1 are undone before those columns go.
  void SubUnGroupColumnsGoing(int ColIndex, int CCount);
  // Real columns in: when the group headers' values stand among real columns ColIndex ..
  // ColIndex + CCount - 1, they move into the column that takes their place before those
  // columns go, so that UnGroup still gives every record its value back.
  void KeepGroupValuesOfColumnsGoing(int ColIndex, int CCount);
  // The caller's own nodes contracted now (neither group headers nor sub-headers), and the same
  // contracted again once grouping rows have gone from between their rows.
  std::vector<TCellGraphic*> CallersContractedNodes();
  void ContractAgain(const std::vector<TCellGraphic*>& Nodes);
  int FNumNodes = 0;
  std::unique_ptr<TGrouping> FGrouping = std::make_unique<TGrouping>(this);
  int FGroupColumn = -1;
  int FGroupWidth = 0;
  // The grouped column's title and footer texts, flag and all.
  TCellText FGroupCaption;
  TCellText FGroupFooter;
  // The grouped column was hidden: it comes back hidden.
  bool FGroupHidden = false;
  // The footer rows at the bottom when Group ran, and when SubGroup last ran: the floating
  // footer shown or hidden since makes a record a footer row or a footer row a plain one, and
  // ungrouping gives the values back to the rows that were records then, and the remembered
  // footer text to the row that was the footer then.
  int FGroupFooterRows = 0;
  int FSubGroupFooterRows = 0;
  // Each sub-grouped real column and the real column its sub-headers' texts stand in.
  std::map<int, int> FSubGroupTextColumns;
  bool FIsGrouping = false;

 public:
  // ---- Automatic sizing (RivErodovOzarSizing.cpp) ----
  void AutoSizeCol(int ACol, int Padding = 0);
  // Size-while-typing in a block merged across columns (display column ACol): the block only
  // grows, its last shown column taking what its text needs more.
  void GrowBlockToText(int ACol, int ARow);
  void AutoSizeColumns(bool DoFixedCols, int Padding = 0);
  void AutoSizeRow(int ARow, int Padding = 0);
  void AutoSizeRows(bool DoFixedRows, int Padding = 0);
  void SizeRowToLines(int ARow, int Lines, int Padding);
  void AutoSizeCells(bool DoFixedCells, int PaddingX, int PaddingY);
  // Makes the columns fill the control's width.
  void AutoFitColumns(bool DoFixedCells);
  void SizeToCols();
  void SizeToRows();
  void SizeToCells();
  // Sets the first and the last print page.
  void SetPreviewPage(int Value) { FPrintPageFrom = FPrintPageTo = Value; }
  bool SizeGrowOnly = false;
  bool XYOffsetTopLeftOnly = false;

  // ==== Cell graphics and controls ====
  // A cell carries at most one TCellGraphic. Cells are addressed as the cell store holds them
  // (real column, display row) unless an operation says otherwise; operations that say "base"
  // first move to the base cell of a merged block. Add and Create operations give the cell a
  // fresh graphic and free the one it had; Create operations make the object (bitmap,
  // picture, icon, list) that the graphic then owns, Add operations keep the caller's.

  // ---- Settings objects and graphic bookkeeping (RivErodovOzarGraphics.cpp) ----
  TCellNode* CellNode() const { return FCellNode.get(); }
  TSizeWhileTyping* SizeWhileTyping() const { return FSizeWhileTyping.get(); }
  TColumnSize* ColumnSize() const { return FColumnSize.get(); }
  TGridProgressAppearance* ProgressAppearance() const { return FProgressAppearance.get(); }
  TShowModified* ShowModified() const { return FShowModified.get(); }
  // Links in cells: shown as links, also inside text, in this colour, whole cell as link.
  bool URLShow() const { return FURLShow; }
  void SetURLShow(bool Value);
  bool URLShowInText() const { return FURLShowInText; }
  void SetURLShowInText(bool Value);
  TColor URLColor() const { return FURLColor; }
  void SetURLColor(TColor Value);
  bool URLFull() const { return FURLFull; }
  void SetURLFull(bool Value);
  // Detaches and frees the cell's graphic (real column, display row); false when it has none.
  // The shared graphics of virtual and row check boxes are only detached. A merged block is one
  // cell: on a covered cell the block's graphic goes too (its base's, or the hidden base's the
  // cell stands in for), as the Add routines give a covered cell's graphic to the block.
  bool RemoveCellGraphic(int ACol, int ARow);
  // RemoveCellGraphic when the cell's graphic is of that kind, else false; the block's too.
  bool RemoveCellGraphicOfType(int ACol, int ARow, TCellType ACellType);
  // The change event of image-index lists: repaints the cell the list is tagged with (real
  // column, display row).
  void ImageIndexesChanged(TObject* Sender, int ACol, int ARow);

  // ---- Graphic sizes (RivErodovOzarGraphicSize.cpp) ----
  // The size a cell's graphic takes on screen; (0, 0) without one. Real column, display row.
  virtual TPoint GetCellGraphicSize(int ACol, int ARow);
  // The same for printing and scaled output in a cell of CellWidth x CellHeight pixels.
  virtual TPoint GetCellGraphicSizeScaled(int ACol, int ARow, double Scale, int CellWidth, int CellHeight);

  // ---- Column order (RivErodovOzarColumnOrder.cpp) ----
  // Records the order of every real column, hidden ones included: entry i (real position i)
  // becomes i.
  void SetColumnOrder();
  // Unhides every column and moves the columns back to their recorded positions.
  void ResetColumnOrder();
  // The recorded order kept in step with real columns ColIndex .. ColIndex + CCount - 1 put in
  // (each keeps the place it is put at) or taken out (each leaves the order).
  void OrderColsInserted(int ColIndex, int CCount);
  void OrderColsRemoved(int ColIndex, int CCount);
  // The display position of recorded column ACol, and the recorded column at display
  // position ACol.
  int ColumnPosition(int ACol);
  int ColumnAtPosition(int ACol);
  // The first real column whose header (row 0) reads AValue exactly; -1 when none.
  int ColumnByHeader(const String& AValue);
  // Empty until an order is recorded.
  TIntList* ColumnOrder() const { return FColumnOrder.get(); }

  // ---- Pictures, icons and images (RivErodovOzarPictures.cpp) ----
  // Cells by real column and display row, as the cell store keeps them.
  void AddBitmap(int ACol, int ARow, TBitmap* ABmp, bool Transparent, TCellHAlign hal, TCellVAlign val);
  TBitmap* CreateBitmap(int ACol, int ARow, bool transparent, TCellHAlign hal, TCellVAlign val);
  TBitmap* GetBitmap(int ACol, int ARow);
  void RemoveBitmap(int ACol, int ARow);
  void AddPicture(int ACol, int ARow, TPicture* APicture, bool transparent, TStretchMode stretchmode, int padding,
                  TCellHAlign hal, TCellVAlign val);
  TPicture* CreatePicture(int ACol, int ARow, bool transparent, TStretchMode stretchmode, int padding,
                          TCellHAlign hal, TCellVAlign val);
  TPicture* GetPicture(int ACol, int ARow);
  void RemovePicture(int ACol, int ARow);
  void AddFilePicture(int ACol, int ARow, TFilePicture* APicture, bool transparent, TStretchMode stretchmode,
                      int padding, TCellHAlign hal, TCellVAlign val);
  TFilePicture* CreateFilePicture(int ACol, int ARow, bool transparent, TStretchMode stretchmode, int padding,
                                  TCellHAlign hal, TCellVAlign val);
  TFilePicture* GetFilePicture(int ACol, int ARow);
  void RemoveFilePicture(int ACol, int ARow);
  void AddIcon(int ACol, int ARow, TIcon* AIcon, TCellHAlign hal, TCellVAlign val);
  TIcon* CreateIcon(int ACol, int ARow, TCellHAlign hal, TCellVAlign val);
  void RemoveIcon(int ACol, int ARow);
  // The image-index operations do nothing (answer false) while GridImages is not set.
  void AddImageIdx(int ACol, int ARow, int Aidx, TCellHAlign hal, TCellVAlign val);
  bool GetImageIdx(int ACol, int ARow, int& idx);
  void SetImageIdx(int ACol, int ARow, int Idx);
  void RemoveImageIdx(int ACol, int ARow);
  // The image shown is the one whose index is the cell's text.
  void AddDataImage(int ACol, int ARow, int Aidx, TCellHAlign hal, TCellVAlign val);
  bool HasDataImage(int ACol, int ARow);
  void RemoveDataImage(int ACol, int ARow);
  // The caller adds the indexes through GetCellImageIndexes; Dir 0 lays them out horizontally.
  void AddMultiImage(int ACol, int ARow, int Dir, TCellHAlign hal, TCellVAlign val);
  void RemoveMultiImage(int ACol, int ARow);
  void AddInterfacedCell(int ACol, int ARow, TInterfacedPersistent* AObject);
  TInterfacedPersistent* GetInterfacedCell(int ACol, int ARow);
  void RemoveInterfacedCell(int ACol, int ARow);

  // ---- Progress bars, indicators, shapes, ratings and scroll bars (RivErodovOzarIndicators.cpp) ----
  // Cells by real column and display row, as the cell store keeps them.
  void AddProgressPie(int ACol, int ARow, TColor Color, int Value);
  void SetProgressPie(int ACol, int ARow, int Value);
  void RemoveProgressPie(int ACol, int ARow);
  // A multi-level bar in ProgressAppearance's colours over the range Min..Max.
  void AddRivProgress(int ACol, int ARow, int Min, int Max);
  void RemoveRivProgress(int ACol, int ARow);
  void AddProgress(int ACol, int ARow, TColor FGColor, TColor BKColor);
  void AddProgressEx(int ACol, int ARow, TColor FGColor, TColor FGTextColor, TColor BKColor, TColor BKTextColor);
  void AddProgressFormatted(int ACol, int ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                            TColor BKTextColor, const String& Fmt, int Min, int Max);
  void RemoveProgress(int ACol, int ARow);
  void AddRangeIndicator(int ACol, int ARow, int Range, TColor NegColor, TColor PosColor, bool ShowValue);
  void RemoveRangeIndicator(int ACol, int ARow);
  void AddShape(int ACol, int ARow, TCellShape Shape, TColor FillColor, TColor LineColor, TCellHAlign hal,
                TCellVAlign val);
  void SetShapeColor(int ACol, int ARow, TColor FillColor);
  // clNone for a cell without a shape.
  TColor GetShapeColor(int ACol, int ARow);
  void RemoveShape(int ACol, int ARow);
  // The rating value itself is the cell's text.
  void AddRating(int ACol, int ARow, int Scale, TColor FillColor, TColor EmptyColor);
  bool HasRating(int ACol, int ARow);
  void RemoveRating(int ACol, int ARow);
  // With AutoRange the page size follows the row's height and the range the text's height.
  void AddScrollBar(int ACol, int ARow, bool AutoRange);
  bool HasScrollBar(int ACol, int ARow);
  bool HasAutoRangeScrollBar(int ACol, int ARow);
  void SetScrollPosition(int ACol, int ARow, int Pos);
  // -1 without a scroll bar.
  int GetScrollPosition(int ACol, int ARow);
  void SetScrollProp(int ACol, int ARow, TScrollProp Prop);
  // Page size and range -1 without a scroll bar.
  TScrollProp GetScrollProp(int ACol, int ARow);
  void RemoveScrollBar(int ACol, int ARow);
  // A cell's scroll bar shows only while its page is below its range (ACol real).
  bool CellScrollBarShown(int ACol, int ARow);
  // How far the cell's text is scrolled up: the bar's position while the bar shows, else 0
  // (ACol real).
  int CellTextScroll(int ACol, int ARow);
  void CellTextChanged(int ACol, int ARow) override;

  // ---- Comments, balloons, error markers and rotated text (RivErodovOzarAnnotations.cpp) ----
  // Cells by real column and display row, as the cell store keeps them; the RemoveAll
  // routines reach hidden columns and hidden rows too.
  void AddComment(int ACol, int ARow, const String& Comment);
  void AddColorComment(int ACol, int ARow, const String& Comment, TColor Color);
  bool IsComment(int ACol, int ARow, String& comment);
  void RemoveComment(int ACol, int ARow);
  void RemoveAllComments();
  // A cell that holds a check box or radio button keeps it and carries the balloon with it;
  // a cell holding any other graphic is left unchanged.
  void AddBalloon(int ACol, int ARow, const String& Title, const String& Text, TBalloonIcon Icon);
  void RemoveBalloon(int ACol, int ARow);
  bool HasBalloon(int ACol, int ARow);
  bool IsBalloon(int ACol, int ARow, String& Title, String& Text, TBalloonIcon& Icon);
  // Marks ErrLen characters from ErrPos of the cell text; the cell keeps any graphic it has.
  void AddMarker(int ACol, int ARow, int ErrPos, int ErrLen);
  void GetMarker(int ACol, int ARow, int& ErrPos, int& ErrLen);
  void RemoveMarker(int ACol, int ARow);
  void RemoveAllMarkers();
  void AddRotated(int ACol, int ARow, int16_t AAngle, const String& s);
  void SetRotated(int ACol, int ARow, int16_t AAngle);
  bool IsRotated(int ACol, int ARow, int& aAngle);
  void RemoveRotated(int ACol, int ARow);

  // ---- Buttons and radio groups (RivErodovOzarButtons.cpp) ----
  // Cells by real column and display row, as the cell store keeps them, except where a
  // declaration says display column.
  void AddButton(int ACol, int ARow, int bw, int bh, const String& Caption, TCellHAlign hal, TCellVAlign val);
  void AddBitButton(int ACol, int ARow, int bw, int bh, const String& Caption, TBitmap* Glyph, TCellHAlign hal,
                    TCellVAlign val);
  TBitmap* CreateBitButton(int ACol, int ARow, int bw, int bh, const String& Caption, TCellHAlign hal,
                           TCellVAlign val);
  // ACol is a display column for these three.
  void SetButtonText(int ACol, int ARow, const String& Caption);
  String GetButtonText(int ACol, int ARow);
  void PushButton(int ACol, int ARow, bool push);
  bool HasButton(int ACol, int ARow);
  void RemoveButton(int ACol, int ARow);
  void RemoveAllButtons();
  // Where the painter last put the button of the cell (display column ACol), in client pixels.
  TRect GetCellButtonRect(int ACol, int ARow);
  // DirRadio other than 0 lays the options out horizontally; IdxRadio is the chosen option,
  // -1 for none, below -1 to keep the choice in the cell text.
  void AddRadio(int ACol, int ARow, int DirRadio, int IdxRadio, TStrings* sl);
  TStrings* CreateRadio(int ACol, int ARow, int DirRadio, int IdxRadio);
  bool GetRadioIdx(int ACol, int ARow, int& IdxRadio);
  bool SetRadioIdx(int ACol, int ARow, int IdxRadio);
  TStrings* GetRadioStrings(int ACol, int ARow);
  bool IsRadio(int ACol, int ARow);
  void RemoveRadio(int ACol, int ARow);
  // Chooses the next option of a radio group (the key handling's space bar); always false.
  bool CycleRadioGroup(int ACol, int ARow, bool CheckEdit);
  // The event hooks pass the real column and the display row; DoCanInsertRow a display row.
  virtual bool DoRatingChange(int ACol, int ARow, double& NewRate);
  virtual void DoColorSelect(int ACol, int ARow, TColor Color, const String& Value);
  virtual void DoImageSelect(int ACol, int ARow, int Index);
  virtual void DoCanAddRow(bool& CanAdd);
  virtual void DoCanInsertRow(int ARow, bool& CanInsert);
  TRatingChangeEvent OnRatingChange;
  TColorSelectEvent OnColorSelect;
  TImageSelectEvent OnImageSelect;
  TCanAddRowEvent OnCanAddRow;
  TCanInsertRowEvent OnCanInsertRow;

  // ---- Check boxes (RivErodovOzarCheckBoxes.cpp) ----
  // Real column and display row unless a declaration says real row; the column routines take
  // a real column.
  // Real column, display row: ERivGridError "Invalid cell" outside the columns (hidden ones
  // counted) or past the shown rows.
  void AddCheckBox(int ACol, int ARow, bool State, bool Data);
  void RemoveCheckBox(int ACol, int ARow);
  void AddCheckBoxColumn(int ACol, bool DefaultState, bool DataCheckBox);
  void RemoveCheckBoxColumn(int ACol);
  bool HasCheckBox(int ACol, int ARow);
  bool HasDataCheckBox(int ACol, int ARow);
  bool HasDataGraphic(int ACol, int ARow);
  bool HasControlGraphic(int ACol, int ARow);
  // Real row ARow: with hidden rows ARow counts them, and a hidden row's check box is read
  // where the row is kept.
  bool GetCheckBoxState(int ACol, int ARow, bool& state);
  // Real row, as GetCheckBoxState.
  bool IsChecked(int ACol, int ARow);
  // Real row, as GetCheckBoxState; sets the state without a change event.
  bool SetCheckBoxState(int ACol, int ARow, bool state);
  // Display row; sets the state and fires the change event when it changed.
  bool SetCheckBoxStateNotify(int ACol, int ARow, bool state);
  bool ToggleCheckBox(int ACol, int ARow);
  void CheckAll(int ACol);
  void UnCheckAll(int ACol);
  // Whether a client point hits the box of a check box or radio button cell.
  bool IsInCheckBox(int ACol, int ARow, int XPos, int YPos);
  // Toggles with undo and the change event; with CheckEdit the cell must be editable.
  virtual bool DoToggleCheckBox(int ACol, int ARow, bool CheckEdit);
  virtual bool DoToggleRadioButton(int ACol, int ARow, bool CheckEdit);
  virtual void DoCheckBoxChange(int ACol, int ARow, bool State);
  // Undo and redo of a toggled check box set its state back.
  void SetUndoneCellText(int ACol, int ARow, const String& Value, bool CheckBox) override;
  String HiddenRowText(int ACol, int ARealRow) const override;
  const TCellProperties* HiddenRowProps(int ACol, int ARealRow) const override;
  bool HiddenRowsHold(const TCellProperties* P) const override;
  void SetHiddenRowText(int ACol, int ARealRow, const String& Value) override;
  bool HiddenRowTagged(int ACol, int ARealRow) const override;
  void SetHiddenRowTagged(int ACol, int ARealRow, bool Tagged) override;
  void SetUndoneHiddenRowText(int ACol, int ARealRow, const String& Value, bool CheckBox) override;
  void EndEditForUndo() override { HideInplaceEdit(); }
  TCheckBoxClickEvent OnCheckBoxChange;

  // ---- Radio buttons (RivErodovOzarRadioButtons.cpp) ----
  // Real column and display row; the column routines take a real column and answer display
  // rows.
  // Real column, display row; a row past the shown ones is refused ("Invalid cell").
  void AddRadioButton(int ACol, int ARow, bool State);
  void RemoveRadioButton(int ACol, int ARow);
  bool HasRadioButton(int ACol, int ARow);
  bool IsRadioButtonChecked(int ACol, int ARow);
  bool SetRadioButtonState(int ACol, int ARow, bool State);
  void AddRadioButtonColumn(int ACol);
  void RemoveRadioButtonColumn(int ACol);
  void SetRadioButtonColumnIndex(int ACol, int Index);
  // The first data row with a checked radio button, -1 when none.
  int GetRadioButtonColumnIndex(int ACol);

  // ---- Removing and clearing by check box and selection ----
  // Removes, bottom up, every data row whose check box in CheckBoxColumn (a real column) is
  // RemoveChecked.
  void RemoveCheckedRows(int CheckBoxColumn, bool RemoveChecked);
  // Empties the selected rows, columns or rectangle.
  void ClearSelection();

 protected:
  // Clears the cells of shown columns ACol1..ACol2 (display indexes) in rows ARow1..ARow2.
  void ClearShownColumns(int ACol1, int ARow1, int ACol2, int ARow2);
  // Real columns, display rows ARow1..ARow2.
  void ClearRealColumns(const std::vector<int>& cols, int ARow1, int ARow2);
  // ClearRect's work; Mapped: the columns are display columns (SaveHiddenCells), else real.
  // KeepBlocks: a merged block the rectangle meets only in part stays whole (its cells keep
  // their properties) and loses its text; false for a removal, which reshapes the blocks itself.
  void ClearCellRect(int ACol1, int ARow1, int ACol2, int ARow2, bool Mapped, bool KeepBlocks = true);
  // The nodes among the cells ClearCellRect frees removed first, the clear then done run by run
  // (true), or no node met (false).
  bool ClearRemovesNodes(int ACol1, int ARow1, int ACol2, int ARow2, bool Mapped, bool KeepBlocks);
  bool FreeingRemovesNodes(int Col1, int Row1, int Col2, int Row2) override;
  // The cells (real column, display row) of a clear over real columns RealCols and display rows
  // ARow1..ARow2 whose properties stay because their block lies only partly inside; the texts
  // of those blocks are emptied here (a block is one cell: clearing part of it clears it).
  std::set<std::pair<int, int>> KeepPartlyClearedBlocks(const std::vector<int>& RealCols, int ARow1, int ARow2);
  std::set<std::pair<int, int>>* FKeptBlockCells = nullptr;

  // ---- Merged blocks through row and column insertions and removals (RivErodovOzarRules.cpp) ----
  // A block by real column and real row, its spans in real columns and rows, its text.
  struct TMergedBlock {
    int Col = 0, Row = 0, SpanX = 0, SpanY = 0;
    TCellText Text;  // with the flag saying the grid tagged it
    bool Changed = false;  // reshaped or given a new base: its cells are written again
  };
  // Every routine that inserts or removes rows or columns for good holds one of these: the
  // blocks are read before anything moves, follow each insertion (one inside a block grows
  // it) and removal (one inside a block shrinks it; the block's first remaining cell becomes
  // its base and keeps its text), and are written back when the outermost keeper ends, so no
  // covered cell is left outside its block nor shows its own old text.
  class TBlockKeeper {
   public:
    explicit TBlockKeeper(TRivErodovOzar* AGrid);
    ~TBlockKeeper();
    TBlockKeeper(const TBlockKeeper&) = delete;
    TBlockKeeper& operator=(const TBlockKeeper&) = delete;
    std::vector<TMergedBlock> Blocks;

   private:
    TRivErodovOzar* FGrid;
    bool FOuter = false;
  };
  TBlockKeeper* FBlockKeeper = nullptr;
  std::vector<TMergedBlock> CollectMergedBlocks() const;
  void SplitBlocksOfHiddenRows(bool OverRowsOnly);
  void PutMergedBlocks(const std::vector<TMergedBlock>& Blocks);
  // The blocks that reach over more than one row (real rows), for a routine that lays the rows
  // out anew.
  std::vector<TMergedBlock> TallMergedBlocks() const;
  // After such a layout: NewRealOf[old real row] is the row's new real row. A block whose rows
  // no longer follow one another is no block any more: its cells become plain cells, each
  // holding the block's text, so no row loses its value and no covered cell shows an old text.
  void DissolveSeparatedBlocks(const std::vector<TMergedBlock>& Blocks, const std::vector<int>& NewRealOf);
  // For a routine that inserts rows between rows of a block without meaning to grow it, or
  // lays rows out anew: the tall blocks are taken out (their cells plain, their covered texts
  // kept) before the rows move, and set down again after, NewRealOf[old real row] giving each
  // row's new real row, -1 for a row gone for good (it leaves the block as a removal does). A
  // block whose rows still follow one another is merged again at its new place; one whose
  // rows were laid apart stays plain, every cell holding the block's text.
  std::vector<TMergedBlock> LiftTallMergedBlocks();
  void SetDownMergedBlocks(const std::vector<TMergedBlock>& Blocks, const std::vector<int>& NewRealOf);
  // Whether a merged block over records covers real column Colindex. The one-row blocks of a
  // grouped grid's own header, sub-header and summary rows hold no record and go with their
  // rows: they do not count.
  bool BlockCoversColumn(int Colindex) const;
  // Whether every merged block stays whole when each cell (real column, real row) goes to
  // Moved(cell): all of a block's cells keep their places relative to its base. Moves and swaps
  // of rows, columns and cells ask it first and refuse a step that would cut a block.
  bool MoveKeepsBlocks(const std::function<TPoint(int ACol, int ARealRow)>& Moved) const;
  // The real row each real row goes to when display row FromIndex moves to ToIndex: the shown
  // rows between shift by one, hidden rows stay where they are.
  std::vector<int> RealRowsAfterMove(int FromIndex, int ToIndex) const;
  // Whether display row FromIndex moved to ToIndex leaves every merged block whole. Where rows
  // are hidden or blocks stand, NewRealOf is the real row each real row goes to (a contracted
  // node with the rows it hides), and Platform, when that differs from the platform's own move
  // of the shown rows, the platform's (empty otherwise).
  bool RowMoveKeepsBlocks(int FromIndex, int ToIndex, std::vector<int>& Platform, std::vector<int>& NewRealOf);
  // The end (real, past the last) of the rows display row ARow takes along when it moves: its
  // own row, and for a contracted node the rows it hides after it, up to the next shown row.
  int RowsMovingWith(int ARow);
  // As RealRowsAfterMove, each shown row taking along the rows RowsMovingWith gives it; a
  // hidden row of no contracted node stays between the same two shown places.
  std::vector<int> RealRowsAfterWholeMove(int FromIndex, int ToIndex);
  // After the platform moved the shown rows as RealRowsAfterMove has it (Platform), the rows
  // contracted nodes hide and what is kept by real row go where Whole has them.
  void FollowWholeRowMove(const std::vector<int>& Platform, const std::vector<int>& Whole);
  // Exchanges the raw texts and object slots of two cells (real columns, display rows).
  void SwapRawCells(const TGridCoord& FromCell, const TGridCoord& ToCell);
  // The properties of a cell by real column and real row, shown or hidden; Make creates them.
  TCellProperties* RealCellProps(int ACol, int ARealRow, bool Make = false);
  String RealCellText(int ACol, int ARealRow);
  void SetRealCellText(int ACol, int ARealRow, const String& Value);
  // The same with the stored record, the flag of the grid's tags with it.
  TCellText RealCell(int ACol, int ARealRow);
  void SetRealCell(int ACol, int ARealRow, const TCellText& Value);
  void SetRealCellTagged(int ACol, int ARealRow, bool Tagged);
  // The text a cell (real column, real row) stands for, shown or hidden, as GetAllCell reads
  // it: a covered cell of a merged block is its block's.
  String BlockAllCell(int ACol, int ARealRow);
  // The hidden row stored for real row ARealRow, or nullptr.
  TGridItem* HiddenItemOf(int ARealRow) const;
  void NoteRowsInserted(int AtReal, int RCount);          // real rows
  void NoteRowsRemoved(const std::vector<int>& Gone);     // real rows, ascending
  void NoteColsInserted(int ColIndex, int CCount);        // real columns
  void NoteColsRemoved(int ColIndex, int CCount);         // real columns
  // Nodes through rows that go for good: a node whose span holds removed rows (real rows,
  // ascending) gets that much shorter, before the rows go.
  void NoteNodeRowsRemoved(const std::vector<int>& Gone);
  // Node rows about to go for good (real rows, ascending) take their nodes along: the rows of
  // their spans that stay lose a level, as RemoveNode leaves them. Called before the rows'
  // properties are freed; a node whose graphic is gone is not met again.
  void NodeRowsGoing(const std::vector<int>& Gone);
  // Rows about to be inserted at real row AtReal: a contracted node whose span they fall
  // inside grows over them. Answers the node level the new rows then take: the nodes whose
  // spans cover them, once one grew over them; 0 when none did.
  int NoteNodeRowsInserted(int AtReal, int RCount);
  // After rows or node cells went: the node count is the node rows left, no span reaches past
  // the rows, and the rows a node hid whose node is gone come back. Recount: even when no node
  // was counted (cells were read in).
  void KeepNodesInStep(bool Recount = false);
  // Every contracted node whose span holds data rows but hides none of them is marked open.
  void OpenNodesHidingNone();
  // The node at display row ARow about to lose its graphic (RemoveCellGraphic): the rows it hid
  // come back, its rows leave its level, the count drops.
  void NodeGoes(int ARow);
  // A node's graphic replaced through SetCellGraphicObject takes the node as RemoveNode does.
  void CellGraphicLeaving(int ACol, int ARow) override;
  // A node's cell emptied by its slot takes the node as RemoveNode does, unless its properties
  // still stand in another row's cell of column 0 (a move copied them there first).
  void CellSlotLeaving(int ACol, int ARow) override;
  // Frees a graphic SetCellProperties took out with its cell's properties, unless it is shared.
  void CellGraphicDropped(TObject* Graphic) override;
  // The display row of real row ARow once the contracted nodes that hide it are expanded; -1
  // when there is no such row or it stays hidden.
  int ShowNodeRow(int ARow);
  // The node graphic of real row ARealRow, the row shown or hidden; nullptr for other rows.
  TCellGraphic* NodeGraphicOfReal(int ARealRow);
  // Column 0's cells about to move: every node opened, those in rows hidden or above the data
  // rows too (ExpandAll reaches the shown data rows only), so that none leaves the column
  // marked contracted while KeepNodesInStep shows the rows it hid.
  void OpenNodesLeavingColumn0();
  // Span and sub-node count of the node at real row ARealRow (shown or hidden) plus Delta.
  void GrowNodeOfReal(int ARealRow, int Delta);
  // The real row of the innermost node whose span covers real row ARealRow (for a node row, of
  // a lower level than its own), node rows a filter or the user hid included: they still own
  // their rows. -1 without one.
  int EnclosingNodeReal(int ARealRow);
  // The display row of real row ARow when it is shown, else -1.
  int ShownRowOf(int ARow) const;
  // ---- Cell graphics and controls: internals ----
  void ColumnMoved(int FromIndex, int ToIndex) override;
  // A fresh graphic for an Add operation; when the cell's graphic owned AObject, the new
  // graphic takes it over (Owned true) instead of the old one freeing it.
  TCellGraphic* FreshGraphic(int ACol, int ARow, const TObject* AObject, bool& Owned);
  // True while a sort puts the floating footer aside (FloatingFooterVisible answers false).
  bool FFooterSuspended = false;
  // The graphic of a cell for the check-box operations: through the hidden-row store when
  // rows are hidden (ARow then real), with the cell's text and where to write it.
  struct TCheckCell {
    TCellGraphic* Graphic = nullptr;
    int Col = 0;
    int Row = 0;                  // the row as asked
    int RealRow = 0;
    int DisplayRow = -1;          // -1 for a hidden row
    TGridItem* Hidden = nullptr;  // the hidden row's store item
  };
  TCheckCell FindCheckCell(int ACol, int ARow);
  // The cell's graphic when it is of that kind, else nullptr; the "base" form first moves to
  // the base cell of a merged block.
  TCellGraphic* CellGraphicOfType(int ACol, int ARow, TCellType AType);
  TCellType BaseCellType(int ACol, int ARow);
  // The real row of the hidden base a cell (real column, display row) stands in for, -1 when it
  // stands in for none (column 0 of a Hotmail-style grid shows the row check boxes, never a
  // block's graphic).
  int HiddenBaseRealRow(int ACol, int ARow);
  bool RemoveHiddenBaseGraphic(int ACol, int ARow, std::initializer_list<TCellType> Kinds);
  // The cell (real column, display row) whose graphic the attribute routines add, change and
  // take for a cell: a covered cell's block's base (a cell standing in for a hidden base then
  // passes it on to that base), unless the base holds a node, which is its own row's; else
  // the cell itself.
  TPoint GraphicHomeCell(int ACol, int ARow);
  // RemoveCellGraphic on the cell's own graphic alone (real column, display row).
  bool RemoveOwnCellGraphic(int ACol, int ARow);
  // A fresh graphic for the hidden base a cell (real column, display row) stands in for, made
  // where the base's row is kept; nullptr when it stands in for none (or the base is a node).
  TCellGraphic* CreateHiddenBaseGraphic(int ACol, int ARow);
  // CreateCellGraphic on the cell itself (real column, display row), also where it stands in
  // for a hidden base: nodes and summary marks belong to their own row.
  TCellGraphic* CreateOwnCellGraphic(int ACol, int ARow);
  // The graphic CreateCellGraphic replaces and the attribute routines change (real column,
  // display row): a hidden base's the cell stands in for, unless a node; else the cell's own.
  TCellGraphic* TargetCellGraphic(int ACol, int ARow);
  // What a cell (real column, display row) works when its graphic is clicked or keyed: its own
  // graphic and real row, or those of the hidden base it stands in for. The row its events name:
  // the display row, or the hidden base's real row, which has no other.
  TCellGraphic* WorkingCellGraphic(int ACol, int ARow);
  int WorkingRealRow(int ACol, int ARow);
  int GraphicEventRow(int ACol, int ARow);
  // The cell (real column, display row) whose check box or radio button a cell shows: a
  // covered cell's block's base (the cell standing in for a hidden base), else the cell itself;
  // column 0 of a Hotmail-style grid is each row's own.
  TPoint ControlCell(int ACol, int ARow);
  int CheckCellHookRow(const TCheckCell& Cell);
  String CheckCellText(const TCheckCell& Cell);
  void SetCheckCellText(const TCheckCell& Cell, const String& Value);
  bool IsCheckCellChecked(const TCheckCell& Cell);
  // A new data check box's cell keeps a check text it holds; any other text gives way to the
  // check text of State. A cell with neither a display row nor a store item is left alone.
  void StartCheckText(const TCheckCell& Cell, bool State);
  // The placement a new check box or radio button takes from the grid's vertical alignment.
  TCellVAlign ControlVAlign() const;
  // ERivGridError "Invalid cell" for a cell outside the columns and rows.
  void CheckCellRange(int ACol, int ARow) const;
  // "Invalid cell" unless real column ACol and display row ARow lie in the grid.
  void CheckShownCellRange(int ACol, int ARow) const;
  void UpdateAutoRangeScrollBar(int ACol, int ARow, TCellGraphic* Graphic);
  std::unique_ptr<TCellNode> FCellNode = std::make_unique<TCellNode>(this);
  std::unique_ptr<TSizeWhileTyping> FSizeWhileTyping = std::make_unique<TSizeWhileTyping>();
  std::unique_ptr<TColumnSize> FColumnSize = std::make_unique<TColumnSize>(this);
  std::unique_ptr<TGridProgressAppearance> FProgressAppearance = std::make_unique<TGridProgressAppearance>();
  std::unique_ptr<TShowModified> FShowModified = std::make_unique<TShowModified>();
  std::unique_ptr<TIntList> FColumnOrder = std::make_unique<TIntList>(0, 0);
  TCustomImageList* FGridImages = nullptr;
  TPictureContainer* FContainer = nullptr;
  std::unique_ptr<THTMLPictureCache> FImageCache;
  bool FURLShow = false;
  bool FURLShowInText = false;
  TColor FURLColor = 0xFF0000;
  bool FURLFull = false;

 public:

 protected:
  virtual void DoAutoSizeCol(int ACol, bool GrowOnly);
  virtual void DoAutoSizeRow(int ARow, bool GrowOnly);
  // Whether row ARow of column ACol takes part in the column statistics.
  bool IsCalcCell(int ACol, int ARow, bool RealRows);
  // The cell's number when it holds one.
  bool CellNumber(int ACol, int ARow, bool AllRows, long double& Value);
  // RealRows reads the range by real row, as a range beyond the display rows always is.
  long double ColumnStat(int ACol, int fromRow, int toRow, int Stat, bool RealRows = false);
  long double RowStat(int ARow, int fromCol, int toCol, int Stat);
  int ClampColWidth(int Value) const;
  int ClampRowHeight(int Value) const;
  // The width of the widest line and the height of all lines of a cell's text as drawn,
  // its font ZoomPoints points larger.
  TSize MeasureText(int ACol, int ARow, int ZoomPoints = 0);
  // True for an HTML or rich-text cell (real column), which sizing measures as it is drawn.
  bool MeasuredAsDrawn(int ACol, int ARow);
  // The text a cell shows for sizing: the inplace editor's while it edits the cell (real column).
  String SizedCellText(int ACol, int ARow);
  // The height of a cell's text wrapped at its (display) column's width.
  int WrappedTextHeight(int ACol, int ARow, int ZoomPoints = 0);
  // The text margins of a cell that sizing allows for.
  int MarginX() const;
  int MarginY() const;
  // Measures texts when the grid is not painting.
  TCanvas* MeasureCanvas();
  // The normal cells (DoFixed false) or all cells, for fills and checks.
  TRect FillRange(bool DoFixed) const;
  // Raises ERivGridError when a block write would lose values under a merged block.
  void RequireBlockKeepsValues(const std::vector<TBlockWriteCell>& Cells) const;
  // Whether a load that replaces the cells empties this cell (real column, display row) before
  // its fields arrive, so that what it held weighs nothing: the normal cells go with the blocks
  // wholly among them. A block reaching past them stands, one cell still: the fields its cells
  // take are weighed as over any block.
  bool EmptiedByReplace(int ACol, int ARow) const;
  void FillCells(bool DoFixed, const std::function<String(int, int)>& Text);
  TGridRect FOldSelection;
  bool FSelHidden = false;
  // The reader behind both loaders, and the save range as delimited lines. ReplaceCells: the
  // normal cells are emptied once the file has been read, before its cells go in.
  void LoadDelimited(const String& FileName, int MaxRows, bool Append, bool ReplaceCells = false);
  String DelimitedText();

 protected:

 protected:
  // Stores a text read by a loader into exactly that cell (real column, display row).
  virtual void SetLoadedCellText(int ACol, int ARow, const String& Value);
  // The text a saver writes for a cell (real column, display row).
  virtual String GetSavedCellText(int ACol, int ARow);
  String SavedCellText(GridIndex::RealCol ACol, int ARow) { return GetSavedCellText(ACol.Value, ARow); }
  // Whether an export writes the cell at (real column, display row): every cell outside merged
  // blocks, and of a block its first shown column on its first row, which stands for the base
  // cell even when the base's own column is hidden. Base is the block's base column.
  bool ExportsCellOfBlock(GridIndex::RealCol ACol, int ARow, GridIndex::RealCol& Base);
  void StoreLoadedCellText(GridIndex::RealCol ACol, int ARow, const String& Value) {
    SetLoadedCellText(ACol.Value, ARow, Value);
  }
  // A loaded text that lands in a merged block goes to the block's base, where the block shows
  // it (the loaders that write it refuse first a load that would put two values into a block).
  // A block whose base row is hidden keeps its text in that row.
  void StoreLoadedCellTextInBlock(GridIndex::RealCol ACol, int ARow, const String& Value) {
    const TPoint base = IsMergedCell(ACol.Value, ARow) ? BaseCell(ACol.Value, ARow) : TPoint{ACol.Value, ARow};
    if (!StandsInForHiddenBase(base.X, base.Y)) return SetLoadedCellText(base.X, base.Y, Value);
    String text = Value;
    if (OnLoadCell) OnLoadCell(this, base.X, base.Y, text);
    SetBlockStoredText(base.X, base.Y, text);
  }

  String GetEditText(int ACol, int ARow) override;
  void SetEditText(int ACol, int ARow, const String& Value) override;
  String GetEditMask(int ACol, int ARow) override;
  void Resize() override;
  void DrawCellContent(TCanvas* ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The row workers shared by hiding, removing and inserting: display rows. RealAt (a real row)
  // places inserted rows among the hidden rows right before display row RowIndex (from the
  // real row after display row RowIndex - 1 up to RowIndex's own); -1 puts them right before
  // RowIndex's real row.
  virtual void InsertRowsCore(int RowIndex, int RCount, bool UpdateCellControls, int RealAt = -1);
  virtual void RemoveRowsCore(int RowIndex, int RCount, bool ShiftHidden);
  virtual void DeleteRowRun(int RowIndex, int RCount);
  // Removal by copying; ShiftHidden lowers the indexes of the hidden rows after the run.
  void RemoveRowsExCore(int RowIndex, int RCount, bool ShiftHidden);
  // The contracted nodes of span 0 whose next node row is among the real rows Gone (sorted),
  // taken before those rows lose their properties: each by its real row and the last real row
  // it reached, as they stand once the rows are gone. ReachOn hides what each reaches now.
  std::vector<std::pair<int, int>> NodesReachingPast(const std::vector<int>& Gone);
  void ReachOn(const std::vector<std::pair<int, int>>& Reaching);
  void RestoreHiddenItems(std::vector<std::unique_ptr<TGridItem>> Items, int KeepLast = 0);
  // UnHideRows (real rows) for the rows contracted nodes hid: rows a filter or the user hid
  // stay hidden.
  void UnHideRowsByNode(int FromRow, int ToRow);
  // Every stored row shown again, the marks of contracted nodes left as they are (for a caller
  // that hides the rows again at once, each at its own level), above the last KeepLast rows.
  void ShowAllStoredRows(int KeepLast = 0);
  // Before a load of a whole grid: the rows hidden by hand or by a filter are rows of the grid
  // being replaced and go for good; the rows contracted nodes hide come back, the nodes open.
  void DropHiddenRowsForWholeLoad();
  // The header rows the grid has once DropHiddenRowsForWholeLoad ran: a filter's level lowered
  // them, they stand again. For a load that places its rows before that call.
  int FixedRowsOfWholeLoad() const { return FFilterLevel > 0 ? FFilterFixedRows : FixedRows(); }
  // Its first part, for a load to take before it weighs what it writes onto merged blocks:
  // the rows contracted nodes hide come back, so that the rows weighed are the rows written.
  void OpenNodesForWholeLoad();
  // Before a whole load sets the row count to NewRows under the floating footer's row: the count
  // takes that row to the new last row and cuts the data rows above it, while the load leaves
  // the undo steps by row. The cut rows' steps go here, and the footer row's follow it.
  // OldRows: the count the load found once no row was hidden (it changes the count on its way).
  void DropUndoOfRowsCutUnderFooter(int NewRows, int OldRows);
  // Real rows: whether one of them is a footer row (shown as the footer, so never hidden).
  bool RunHoldsAFooterRow(int FromRow, int ToRow) const;
  // HideRows (real rows) storing the rows at the given level of the hidden-row store.
  void HideRowsAtLevel(int FromRow, int ToRow, int Level);
  // Bookkeeping after the row count changed by an insertion or a removal.
  void RowCountChanged();
  // The row count without the floating footer's row following it: for the routines that put
  // the rows in place themselves.
  void SetRowCountKeepRows(int Value);
  // Display rows.
  void MoveFooterRow(int OldLastRow, int NewLastRow);
  // A load's own changes of the count: the rows it fills are new, and the undo steps of the
  // rows that stood keep their rows (the footer row it moves is no record moving).
  void SetRowCountForLoad(int Value);
  int FLoadingRows = 0;
  // With FixedColAlways, the fixed columns the platform gave up while too few columns were
  // shown come back once there are enough again.
  void RestoreFixedColsAlways();
  void RebuildSelectedRows();
  // The current row and the change notice after a run of rows was removed.
  void AfterRowsRemoved(int RowIndex, int RCount, int OldRow, int OldTopRow);
  // Frees the properties (and their graphics) of the cells of rows Row1..Row2 over every
  // stored column.
  void FreeRowProperties(int Row1, int Row2);
  // Frees the properties (and their graphics) that the hidden rows keep in columns
  // FromCol..ToCol.
  void FreeHiddenRowProperties(int FromCol, int ToCol);
  // Calls Visit once for every cell graphic the hidden rows keep (real column, real row); a
  // true answer detaches the graphic from its cell and frees it as RemoveCellGraphic does.
  void ForEachHiddenRowGraphic(const std::function<bool(TCellGraphic&)>& Visit);
  // Keeps an update block open for the lifetime of the guard.
  class TUpdateBlock {
   public:
    explicit TUpdateBlock(TRivErodovOzar* AGrid) : FGrid(AGrid) { FGrid->BeginUpdate(); }
    ~TUpdateBlock() { FGrid->EndUpdate(); }
   private:
    TRivErodovOzar* FGrid;
  };
  void ShiftHiddenRowIndexes(int AboveReal, int Delta);
  // The hidden rows' cells of real column RealFrom go to RealTo, the ones between shifting
  // (Swap: the two change places), as the shown rows' cells did.
  void MoveHiddenRowCells(int RealFrom, int RealTo, bool Swap);  // real columns
  // Hidden rows at real row AtReal and below move down by RCount rows just inserted there.
  void ShiftHiddenRowsInserted(int AtReal, int RCount);  // real rows
  // The real rows of the shown display rows RowIndex .. RowIndex + RCount - 1, ascending; rows
  // hidden between them are not among them.
  std::vector<int> RealRowsOfRun(int RowIndex, int RCount) const;  // display rows in, real rows out
  // Shown real rows (ascending) about to leave for good: the undo history and the embedded
  // controls drop theirs and close up over them.
  void RealRowsRemoved(const std::vector<int>& Gone);
  // The hidden rows close up over the removed real rows Gone (ascending).
  void ShiftHiddenRowsRemoved(const std::vector<int>& Gone);
  bool IsDesigning() const { return ComponentState().Contains(csDesigning); }
  bool IsStreaming() const { return ComponentState().Contains(csLoading) || ComponentState().Contains(csReading); }
  bool IsDestroying() const { return ComponentState().Contains(csDestroying) || FDestroyingGrid; }
  // RCount rows come in at real row RealAt.
  void ShiftSideListsInserted(int RealAt, int RCount);
  // Display rows RowIndex .. RowIndex + RCount - 1 leave; Gone: their real rows when they go
  // for good (ascending), empty when they are only hidden.
  void ShiftSideListsRemoved(int RowIndex, int RCount, const std::vector<int>& Gone);
  void ShiftRowSelectRemoved(int RowIndex, int RCount, const std::vector<int>& Gone);
  // The modified and enabled flags (kept by real row) of the real rows Gone (ascending), which
  // go for good, and of RCount real rows coming in at RealAt.
  void ShiftRowFlagsRemoved(const std::vector<int>& Gone);
  void ShiftRowFlagsInserted(int RealAt, int RCount);
  // Display row ARow, a row just appended: unmarked and enabled, whatever flags a row the
  // count once cut off at its place left in the lists.
  void ClearAppendedRowFlags(int ARow);
  // A whole load's rows are the grid's rows: the cells and row marks kept past the count (rows
  // cut earlier) go for good, so that a row the count gains later comes back empty. Only while
  // no row is hidden (a hidden row's cells may lie past the count).
  void ForgetRowsPastCount();
  // The real rows Cut (ascending) were cut off by the row count, the rows after them moved up:
  // each kept row's flags, pick and cell controls go with it, the cut rows' go past the rows,
  // before those cut earlier.
  void ShiftRowFlagsCut(const std::vector<int>& Cut);
  // The modified and enabled flags of every real row, taken out of the grid (the lists left
  // empty) while the rows are laid out anew; PutRowFlags gives each real row r's flags to real
  // row NewRealOf[r] (a row mapped below 0 loses them, a row no entry names is unmarked and
  // enabled; the flags past NewRealOf move with the end of the rows).
  struct TRowFlagLists {
    std::vector<int> Modified, Enabled;
  };
  TRowFlagLists TakeRowFlags();
  void PutRowFlags(const TRowFlagLists& Flags, const std::vector<int>& NewRealOf);
  // Real rows renumbered without their cells moving row by row (the footer row taken to the new
  // last row, rows shown again that the footer rows go past): each real row r's picks of a
  // persistent disjunct selection and its cell controls go to real row NewRealOf[r], as
  // PutRowFlags moves the flags; RowSideListsRenumbered moves the flags too.
  void RowPicksAndControlsRenumbered(const std::vector<int>& NewRealOf);
  void RowSideListsRenumbered(const std::vector<int>& NewRealOf);

  int FFixedRowsMin = 1;
  int FFixedColsMin = 1;
  int FMaxRowCount = 0;
  int FMaxColCount = 0;
  int FFixedFooters = 0;
  int FFixedRightCols = 0;
  int FFixedRowHeight = 22;
  bool FFixedRowAlways = false;
  bool FFixedColAlways = false;
  std::array<bool, 513> FVisibleCol{};
  std::array<uint16_t, 513> FAllColWidths{};
  int FNumHidden = 0;
  TGridItems FGridItems;
  int FFilterLevel = 0;
  int FUpdateCount = 0;
  bool FLoaded = false;
  int FOldCursor = 0;
  TAlignment FDefaultAlignment = taLeftJustify;
  bool FGridWordWrap = true;
  bool FNilObjects = false;
  bool FBlockCellsChanged = false;
  bool FEditChangeFlag = false;
  bool FEditDisable = false;  // goEditing taken out by the grid over a read-only cell
  bool FDestroyingGrid = false;
  bool FEntered = false;
  int FLastReportedRow = -1;
  String FSearchText;
  // Side lists per display row.
  std::unique_ptr<TIntList> FModifiedRows;
  std::unique_ptr<TIntList> FEnabledRows;
  std::unique_ptr<TIntList> FRowSelect;
  std::unique_ptr<TIntList> FColSelect;
  std::unique_ptr<TIntList> FSelectedRows;
  std::unique_ptr<TIntList> FSortRowXRef;
  void SetSortXRefRanks(const std::vector<std::pair<int, int>>& Order);
  std::unique_ptr<TIntList> FUnSortRowXRef;
  std::unique_ptr<TIntList> FMergedColumns;
  std::unique_ptr<TDisjunctCellList> FSelectedCells;
  std::unique_ptr<TIntList> FIgnoreColumns;
  std::unique_ptr<TStringList> FColumnHeaders;
  std::unique_ptr<TStringList> FRowHeaders;
  std::unique_ptr<TStringList> FLookupItems;
  std::unique_ptr<TStringList> FFilterList;
  std::unique_ptr<TStringList> FSortList;
  friend class TControlLook;
  // Looks: the look, the last style, the fixed-cell, hover and pressed gradients.
  void ApplyLookPreset(TGridLook Value);
  // The component style of the colour, image, grid, detail, time, calculator and memo pickers.
  void SetPickerStyles(TVAVStyle AStyle);
  void SetGridGradient(TColor From, TColor To, TColor MirrorFrom, TColor MirrorTo);
  void SetControlLookGradient(TColor From, TColor To, TColor MirrorFrom, TColor MirrorTo);
  void SetHoverColors(TColor From, TColor To, TColor MirrorFrom, TColor MirrorTo);
  void SetDownColors(TColor From, TColor To, TColor MirrorFrom, TColor MirrorTo, TColor Border);
  void ApplySelectionColors(TColor Brush, TColor ColorTo, TColor Mirror, TColor MirrorTo, TBrush* ABrush,
                            TColor& AColorTo, TColor& AMirrorColor, TColor& AMirrorColorTo, TFont* AFont);
  TGridLook FLook = glXP;
  TRivGridStyle FStyle = gsWindowsXP;
  TOfficeTheme FOldOfficeTheme = otUnknown;
  bool FFlat = false;
  TColor FVAVGradFrom = 0xFFFFFF;
  TColor FVAVGradTo = 0;
  TColor FVAVGradMirrorFrom = clNone;
  TColor FVAVGradMirrorTo = clNone;
  TColor FVAVGradHoverFrom = 0;
  TColor FVAVGradHoverTo = 0;
  TColor FVAVGradHoverMirrorFrom = 0;
  TColor FVAVGradHoverMirrorTo = 0;
  TColor FVAVGradHoverBorder = 0;
  TColor FVAVGradDownFrom = 0;
  TColor FVAVGradDownTo = 0;
  TColor FVAVGradDownMirrorFrom = 0;
  TColor FVAVGradDownMirrorTo = 0;
  TColor FVAVGradDownBorder = 0;
  TLookBorder FLastLookBorder;
  TCanvas* FWindowCanvas = nullptr;  // the whole window's canvas while the frame paints
  std::unique_ptr<TControlLook> FControlLook;
  std::unique_ptr<TSortSettings> FSortSettings = std::make_unique<TSortSettings>(this);
  std::unique_ptr<TSortIndexList> FSortIndexes = std::make_unique<TSortIndexList>();
  TColor FUnselectedBrushColor = clNone;
  TColor FUnselectedFontColor = clNone;
  TRichEdit* FRichEdit = nullptr;  // owned as a component
  void RepaintAccessedCell(int ACol, int ARow);
  // The properties the accessors reach for a cell (real column, display row): a covered cell's
  // are its block's base's, also when the base row is hidden. Make creates them when missing.
  TCellProperties* AccessedCellProps(int ACol, int ARow, bool Make);
  // A covered cell of a merged block (real column, display row).
  bool IsCoveredCell(int ACol, int ARow) const;
  bool FSpreadSheet = false;
  bool FAutoSize = false;
  bool FAutoThemeAdapt = false;
  bool FIntegralHeight = false;
  int FMaxEditLength = 0;
  void ClearCellLooks(int ACol, int ARow);
  std::unique_ptr<TFont> FFixedFont;
  std::unique_ptr<TFont> FActiveCellFont;
  std::unique_ptr<TMouseActions> FMouseActions;
  std::unique_ptr<TNavigation> FNavigation;
  std::unique_ptr<TBands> FBands;
  std::unique_ptr<TSearchFooter> FSearchFooter;
  std::unique_ptr<TSyncGrid> FSyncGrid;
  TRivErodovOzarCheck* FCellChecker = nullptr;
  TPopupMenu* FFixedDropDownMenu = nullptr;
  std::unique_ptr<TCellGraphic> FRowCheckGraphic;
  std::vector<TGridChangeNotifier*> FNotifierList;
  int FSwapCount = 0;
  // Above 0 while a sort (or its undoing) swaps rows: a node row it carries away from its rows
  // for a while is kept in step once, when the sort ends, not at each swap.
  int FSortingRows = 0;


  // ======================================================================================
  // Editing (src/grid/editing): the inplace text editor, editor activation and cell
  // selection, cell advance and the key press, validation and change notification, Tab
  // navigation, the inplace editor's show, hide and done, focus, the grid timer, painting
  // messages, sizing and the update lock.
  // ======================================================================================
 public:
  // ---- Update lock (GridUpdateLock.cpp) ----
  // Every call counts; only the window's redraw switching depends on the grid being visible,
  // so a grid hidden between the two calls paints again after the last EndUpdate.
  void BeginUpdate();
  void EndUpdate();
  // A short lock inside one message, without touching the redraw state; ResetUpdate ends it
  // and any lock around it, without redrawing.
  void StartUpdate() { ++FUpdateCount; }
  void ResetUpdate() { FUpdateCount = 0; }
  bool LockUpdate() const { return FUpdateCount > 0; }
  void SetLockUpdate(bool Value);

  // ---- Editor activation and cell selection (GridEditActivation.cpp) ----
  // The plain inplace editor, nullptr until the platform made it.
  TRivInplaceEdit* NormalEdit() const;
  // ACol a real column (as the Tab stops and the key and mouse code ask it), ARow a display row.
  bool IsEditable(int ACol, int ARow);
  // The inplace editor handles Tab itself (and validates) with goTabs or a validation handler.
  bool EditorWantsTab() const;
  void RegisterNotifier(TGridChangeNotifier* Item);
  void UnRegisterNotifier(TGridChangeNotifier* ANotifier);
  bool IsPasswordCell(int ACol, int ARow);
  // The item list of the combo editor, which the next combo cell editor shows, and the item
  // it opens on when the cell's text selects none.
  void ClearComboString();
  void AddComboString(const String& S);
  void AddComboStringObject(const String& S, TObject* AObject);
  bool RemoveComboString(const String& S);
  bool SetComboSelectionString(const String& S);
  void SetComboSelection(int Idx);
  int GetComboCount();
  void RepaintActiveHeaders(int OldCol, int OldRow, int NewCol, int NewRow);
  void RepaintRowIndicator(int OldRow, int NewRow);
  // Scrolls until the row about to become current lies clear of the footers.
  void KeepRowClearOfFooters(int ACol, int ARow);
  // The current cell's stored text, and its write; on a cell a merged block covers, its base
  // cell's (the covered cell's own slot keeps a text the block does not show).
  String CurrentCell();
  bool CurrentCellTagged();
  void SetCurrentCell(const String& Value);
  // The open editor's text into the current cell (its base), as WriteEditedText writes it.
  void SetCurrentCellFromEditor(const String& Value);
  // The same cell's display text (through the display hooks), and its write as the editor
  // writes (OnSetEditText fires).
  String GetCurrentCellText();
  void SetCurrentCellText(const String& Value);
  virtual void SetEditCellText(int ACol, int ARow, const String& Value);
  // An editor's text into its cell: exactly the text the cell had when the edit began (FCellCache:
  // Escape puts it back, an edit that changed nothing leaves it) is no new value and goes back
  // with the flag it had; any other text is the user's.
  void WriteEditedText(int ACol, int ARow, const String& Value);
  // Escape during an edit: the text the current cell had when editing began goes back.
  virtual void RestoreCellCache();
  virtual void DoGetEditorProp(int ACol, int ARow, TObject* AEditLink);
  virtual void RefreshGrid() { Invalidate(); }
  virtual void StopEditing();
  virtual void DoCellChanging(int NewCol, int NewRow, bool& Allow);
  virtual bool CanShowFixedDropDown(int ACol);
  virtual void DoStartBlockFocus();
  virtual void DoEndBlockFocus();
  // DoCanAddRow(bool&) answered as a value, for the editing code.
  bool DoCanAddRow();

  // ---- Cell advance and the key press (GridCellAdvance.cpp) ----
  // Moves the current cell from (ACol, ARow) to the next (Forward) or previous cell and, with
  // ShowEditor, opens the editor there; Force works also without Navigation.AdvanceOnEnter.
  void AdvanceEdit(int ACol, int ARow, bool ShowEditor, bool Recursing, bool Forward, bool AutoEdit, bool Force);
  // The step after Enter: AdvanceEdit without an editor, forwards, auto-edit.
  void AdvanceOnEnterStep(int ACol, int ARow, bool Forced);
  void NextCellControl(int ACol, int ARow, const String& ID);
  // Display column: 1 only when a shown node column (real 0) stands before the data.
  int FirstDataCol();
  virtual void AppendRow();
  // Appends one data row as Down on the last row does (OnCanAddRow may refuse).
  void AutoAppendRow();
  bool IsLastDataRow();
  // The floating footer shows the grid's last row (fsFixedLastRow): that row holds no data.
  bool FooterRowShown() const;
  // Display row ARow is a footer row: one of the FixedFooters rows at the bottom, or the row the
  // floating footer shows. It holds totals, not a record: no row move or swap takes it along.
  bool IsFooterRow(int ARow) const;
  // A move or swap between display rows ARow1 and ARow2 would put a header (fixed) row among
  // the records, or a record among the header rows: a record there is no longer sorted,
  // filtered or edited, a caption among the records would be taken for one. Rows moved among
  // the header rows alone stay headers.
  bool CrossesHeaderRows(int ARow1, int ARow2) const;
  // The first footer row (RowCount when there is none). A block written from a row above it
  // (a paste, a drop, a read at a point) ends above it: lines reaching it go into rows added
  // above the footer rows where the grid may grow, or are dropped.
  int FirstFooterRow() const;
  // The row a block written from display row ATop ends before.
  int BlockWriteEnd(int ATop) const;

  // ---- Validation and change notification (GridCellValidation.cpp) ----
  virtual bool ValidateCell(const String& NewValue);
  virtual bool ValidateCellWide(const WideString& NewValue);
  virtual void StoreOldCell(int ACol, int ARow);
  virtual void CellValidated(int ACol, int ARow);
  bool GridModified() const { return FGridModified; }
  void SetGridModified(bool Value) { FGridModified = Value; }
  bool LastValidation() const { return FLastValidation; }
  // The invalid-entry balloon last shown (title and text), for whoever checks it.
  const String& ShownBalloonText() const { return FShownBalloonText; }

  // ---- Tab navigation (GridTabNavigation.cpp) ----
  void TabToNextCell(bool Backward);
  // The inplace editor's Tab move.
  void TabMove(bool Backward) { TabToNextCell(Backward); }
  int FirstTabColumn();
  int VisibleFixedRightCols() const;
  virtual void GotoFirstRow();

  // ---- Inplace editor show, hide and done (GridInplaceShowHide.cpp) ----
  void ShowInplaceEdit();
  void HideInplaceEdit();
  // Rows from display row FirstRow down are about to move: an editor open on one of them
  // writes back first, into the record it was opened on.
  void EndEditBeforeRowsMove(int FirstRow);
  void EndEditBeforeColsMove(int FirstCol);
  void EndEditBeforeLinesMove(bool Columns, int First);
  // The platform grid's own insertion, removal or move of rows or columns closes the plain
  // editor wherever its cell is, writing its text unchecked: the edit ends validated first.
  void EndPlainEditBeforeGridLines();
  // Real column c, display row r.
  void EndEditBeforeMerge(int c, int r, int SpanX, int SpanY) override;
  // A routine is about to read or change real column ACol (or every column, -1) over display
  // row ARow (or every row, -1), by content or by giving cells a control that takes no text
  // editor: an edit open on a cell whose block meets them ends first, validated.
  void EndEditOverCells(int ACol, int ARow);
  void EndEditKeepingKeyboard();
  // The grid's own ends of a special editor and of a linked editor: the value written back,
  // its validation left to the move of the current cell or to whoever ended it.
  void CloseSpecialEditor(int ACol, int ARow);
  void CloseEditLinkEditor(int ACol, int ARow);
  // The platform's editor mode, switched on to open a special or linked editor, ends with the
  // editor (unless the editor is always to show): left on, a later change of the fixed rows or
  // columns would open the plain editor on the current cell by itself.
  void EndPlatformEditorMode() {
    if (EditorMode() && !Options().Contains(goAlwaysShowEditor)) TBaseGrid::HideEditor();
  }
  // A caller ended the open editor: its edit is validated in its own cell now; a refusal that
  // opened the editor again closes it, the cell keeping what the refusal left in it.
  void SettleEndedEdit();
  void DoneInplaceEdit(Word Key, TShiftState Shift);
  // The end of an edit: OnEditingDone, then "GridEditDone" posted to the grid.
  void NotifyEditDone(int ACol, int ARow);
  void DoEditingDone(int ACol, int ARow) { NotifyEditDone(ACol, ARow); }
  void Select() { SelectCell(Col(), Row()); }
  void SimulateCellClick(int ACol, int ARow);
  void CellControlsUpdate(bool RebuildList);
  virtual void DoEllipsClick(const String& S, String& Result);
  bool EditActive() const { return FEditActive; }
  // The message id registered as "GridEditDone".
  static UINT GridEditDoneMessage();
  // The platform's hide also ends the edit mode of the plain editor.
  void HideEditor() override;

  // ---- Focus, timer, painting and sizing (GridWindowMessages.cpp) ----
  void WndProc(TMessage& Message) override;
  void OwnerFormResize(TObject* Sender);
  int TimerTicks() const { return FTimerTicks; }
  void SetTimerTicks(int Value) { FTimerTicks = Value; }
  static constexpr uintptr_t GridTimerID = 111;
  static constexpr UINT GridTimerInterval = 500;

  // ---- Settings and state of editing ----
  bool EditMode = false;
  TEditorType EditControl = edNormal;
  bool Lookup = false;
  bool LookupCaseSensitive = false;
  bool LookupHistory = false;
  String ValidChars;
  bool AlwaysValidate = false;
  bool EditWithTags = false;
  bool Hovering = false;
  bool EnableBlink = false;
  bool SizeWithForm = false;
  bool LButFlg = false;
  // The incremental search text and its age in timer ticks.
  String SearchInc;
  int SearchTics = 0;
  String IncrSearchText() const { return SearchInc; }

  TCellValidateEvent OnCellValidate;
  TCellValidateWideEvent OnCellValidateWide;
  TNotifyEvent OnEditingDone;
  TEditCellDoneEvent OnEditCellDone;
  TAutoAdvanceEvent OnAutoAdvance;
  TAutoAddRowEvent OnAutoAddRow;
  TAutoInsertColEvent OnAutoInsertCol;
  TRowChangingEvent OnRowChanging;
  TColChangingEvent OnColChanging;
  TCellChangingEvent OnCellChanging;
  TRowChangedEvent OnRowChanged;
  TGetEditorPropEvent OnGetEditorProp;
  TClickCellEvent OnGetEditorPropInt;
  TClickCellEvent OnDblClickCell;
  TClipboardEvent OnClipboardCopy;
  TClipboardEvent OnClipboardCut;
  TClipboardEvent OnClipboardPaste;
  TBeforeCellPasteEvent OnClipboardBeforePasteCell;
  TAfterCellPasteEvent OnClipboardAfterPasteCell;
  TEndRowSizeEvent OnEndRowSize;
  TCanShowFixedDropDownEvent OnCanShowFixedDropDown;
  TNotifyEvent OnStartBlockFocus;
  TNotifyEvent OnEndBlockFocus;
  TEllipsClickEvent OnEllipsClick;

 protected:
  friend class TRivInplaceEdit;
  // Overrides of the platform grid.
  TInplaceEdit* CreateEditor() override;
  bool CanEditShow() override;
  bool SelectCell(int ACol, int ARow) override;
  int GetEditLimit() override { return FMaxEditLength; }
  void KeyPress(char& Key) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void TopLeftChanged() override;
  void CreateWnd() override;
  void DoEnter() override;
  void DoExit() override;
  // Message handlers of the grid's window.
  void HandleSetFocus(TMessage& Message);
  void HandleKillFocus(TMessage& Message);
  void HandleEndEditMessage(TMessage& Message);
  void HandleTimerMessage(TMessage& Message);
  void HandlePaintMessage(TMessage& Message);
  void HandleEraseBackground(TMessage& Message);
  void HandleSizeMessage(TMessage& Message);
  void HandleColorChanged(TMessage& Message);
  void HandleFontChanged(TMessage& Message);
  void HandleEditDone(TMessage& Message);
  // One full pass of the advance from the start cell: how many cells the skipping of
  // non-editable cells may visit before it gives up.
  int AdvanceCellBudget();
  // A refused value goes back (the handler's replacement or the old text) and the editor opens
  // on the edited cell again.
  void RefuseValue(int C, int R, const String& NewValue, const String& Value);
  // The edit's undo step, kept at the cell's block base (real column, display row given).
  void RegisterEditUndo(int ACol, int ARow, const String& OldValue, const String& NewValue);
  void ReturnToCell(int ACol, int ARow);
  void KeepOldCellFlag(int ACol, int ARow);
  void ShowInvalidEntryBalloon();
  int SortedRowStartingWith(const String& Text);
  // Tab stops and the steps of the Tab navigation.
  bool EditingGrid() const;
  bool CanTakeTabStop(int ACol, int ARow);
  int FirstTabStop(int ARow);
  int LastTabStop(int ARow);
  void TabFocus(int ACol, int ARow);
  void TabHandOff();
  bool TabStep(bool Backward);
  // A character typed on the grid is remembered as the one that opens the editor.
  void HandleCharMessage(TMessage& Message);
  // Repaints the visible cells whose text blinks.
  void RepaintBlinkingCells();

  String FCellCache;
  // Whether FCellCache holds tags the grid wrote (its cell was flagged so).
  bool FCellCacheTagged = false;
  // The editor holds FCellCache because the grid put it back there (Escape), not because the
  // user typed it.
  bool FCellCacheInEditor = false;
  // Whether the editor's text is the cell's stored text, the grid's tags included: it shows
  // them (EditWithTags) or the grid has just put that text back. Otherwise the editor shows the
  // text without the grid's tags, and the very tagged text in it is one the user typed.
  bool EditorHoldsStoredText() const { return EditWithTags || FCellCacheInEditor; }
  // Puts FCellCache back into an editor (Escape) and ends the edit; the text written on the
  // way goes back as the grid's, flag and all.
  template <class F>
  void PutBackCellCache(F&& Put) {
    const bool was = FCellCacheInEditor;
    FCellCacheInEditor = true;
    try {
      Put();
    } catch (...) {
      FCellCacheInEditor = was;
      throw;
    }
    FCellCacheInEditor = was;
  }
  String FEditText;
  String FOldCellText;
  // Whether FOldCellText holds tags the grid wrote (its cell was flagged so).
  bool FOldCellTagged = false;
  WideString FOldCellTextWide;
  WideString FEditWideText;
  String FNewCellText;
  int FOldCol = -1;
  int FOldRow = -1;
  bool FOldModifiedValue = false;
  bool FNoEditChange = false;
  char FStartEditChar = '\0';
  // The Enter key opened the editor itself (a grid that edits on request): the Enter character
  // the key brings next is that key's, no second Enter that would close the editor again.
  bool FEnterShownEditor = false;
  bool FEditing = false;
  bool FValidating = false;
  bool FLastValidation = true;
  bool FGridModified = false;
  bool FSpecialEditor = false;
  bool FEditActive = false;
  bool FShowEditProcess = false;
  bool FEditChange = false;
  bool FForceSel = false;
  bool FDisableChange = false;
  int FOldRowSel = -1;
  int FAECol = -1;
  int FAERow = -1;
  int FLastTabCol = -1;
  int FLastTabRow = -1;
  bool FBlockFocus = false;
  bool FBlockKill = false;
  bool InvokedFocusChange = false;
  bool FIsDBVersion = false;
  int FTimerTicks = 0;
  bool FGridBlink = false;
  int FPaintCount = 0;
  int FOldLeftCol = -1;
  int FOldTopRow = -1;
  int FNumCellControls = 0;
  std::unique_ptr<TControlList> FControlList = std::make_unique<TControlList>();
  // Keeping the control list in step with structure edits (RivErodovOzarCellControls.cpp).
  // Lists again every control the cells hold, by real column and real row (hidden rows and
  // columns included), columns outer.
  void RebuildCellControlList();
  // Gives every entry the cell Place answers for it and repositions the controls.
  void RelocateCellControls(const std::function<TGridCoord(TGridCoord)>& Place);
  void ForgetCellScrollBar();
  void ShiftCellControlRows(int FromRealRow, int Delta);
  // The controls of the removed real rows Gone (ascending) go; the others move up by the
  // removed rows above them.
  void RemoveCellControlRows(const std::vector<int>& Gone);
  // Hides the controls of real rows FromRealRow..FromRealRow + Count - 1 and drops them.
  void DropCellControlRows(int FromRealRow, int Count);
  void MoveCellControls(bool Columns, int FromIndex, int ToIndex);
  void SwapCellControls(bool Columns, int Index1, int Index2);
  void RelocateCellControlLines(bool Columns, const std::function<int(int)>& Place);
  bool FDisableSize = false;
  int PrevSizeX = 0;
  int PrevSizeY = 0;
  bool FRedrawSwitchedOff = false;
  String FShownBalloonText;
  // The mouse as the grid last saw it (hover-to-select).
  bool FMouseInside = false;
  TPoint FMousePos;
  // The owner form's resize handler chained in by the constructor; the link outlives the grid.
  struct TResizeLink {
    TRivErodovOzar* Grid = nullptr;
    TNotifyEvent Previous;
  };
  std::shared_ptr<TResizeLink> FResizeLink;
  void ChainOwnerFormResize();
  // Construction and destruction steps of editing: the resize chain, the timer.
  void EditingCreated();
  void EditingDestroyed();

  // ---- Special editor controls and their write-back (GridEditorCreation.cpp,
  // GridSpecialEditors.cpp) ----
 public:
  // Places the editor of EditControl over the cell, loads the cell's value and focuses it.
  void ShowSpecialEditor(int ACol, int ARow);
  // Types the character that started an edit into the editor that opened for it.
  void DeliverStartChar(TWinControl* Target, char Start);
  // Writes the special editor's value into the cell (unless the edit was cancelled or left
  // the value as loaded) and hides the editor. The edit ends with it: the value is validated at
  // once (registered for undo, the row marked modified; a refused one put back), nothing is
  // left for the next move of the current cell.
  void HideSpecialEditor(int ACol, int ARow);
  // The brush colour a special editor of the cell at real column ARealCol takes, and in AFont
  // its font: the cell's painted look.
  TColor SpecialEditorLook(int ARealCol, int ARow, TFont& AFont);
  // Lays the open special editor over its cell again once the cell moved or changed its size
  // (a zoom, a column width, a row height), as the plain editor follows its cell.
  void PlaceSpecialEditor();
  void HideCellEdit();
  void ShowCellEdit();
  // The edit of the special editor ends with Escape: its value is not written back.
  void CancelSpecialEdit() { FSpecialCancelled = true; }
  // The special editor's Enter, Tab and arrows: Value is stored as the current cell and
  // validated, unless the editor still holds the value it opened with (then the cell stays as
  // it was and nothing is written).
  bool ValidateSpecialEdit(const String& Value);
  TGridSpin* EditSpin = nullptr;
  TGridCombo* EditCombo = nullptr;
  TGridEditBtn* EditBtn = nullptr;
  TGridUnitEditBtn* UnitEditBtn = nullptr;
  TGridCheckBox* EditCheck = nullptr;
  TGridButton* GridButton = nullptr;
  TGridDatePicker* EditDate = nullptr;
  TGridDateTimePicker* EditDateTime = nullptr;
  TGridTrackbarDropDown* EditTrackBar = nullptr;
  TGridMemoDropDown* EditMemo = nullptr;
  TGridCalculatorDropDown* EditCalculator = nullptr;
  TGridTimepickerDropDown* EditTimePicker = nullptr;
  TGridDetailPickerDropDown* EditDetailPicker = nullptr;
  TGridGridDropDown* EditGridPicker = nullptr;
  TGridColorDropDown* EditColorPicker = nullptr;
  TGridImageDropDown* EditImagePicker = nullptr;
  TGridRivGridDropDown* EditRivGridPicker = nullptr;
  // The control currently used as editor, nullptr when none.
  TWinControl* EditCtrl = nullptr;
  int MaxComboLength = 0;
  // Whether the date editors are made (they are, unless a descendant says otherwise first).
  bool DateEditorsAvailable = true;
  TSpinClickEvent OnSpinClick;
  TFloatSpinClickEvent OnFloatSpinClick;
  TDateTimeSpinClickEvent OnDateSpinClick;
  TDateTimeSpinClickEvent OnTimeSpinClick;
  TComboChangeEvent OnComboChange;
  TComboObjectChangeEvent OnComboObjectChange;
  TCustomStrToDateEvent OnCustomStrToDate;
  TColorSelectedEvent OnColorSelected;
  TImageSelectedEvent OnImageSelected;
  TUnitChangedEvent OnUnitChanged;
  TDropDownButtonClickEvent OnDropDownHeaderButtonClick;
  TDropDownButtonClickEvent OnDropDownFooterButtonClick;
  // Set by a refused value in a special editor: the grid's key handling does not advance.
  bool FNoAutoAdvance = false;
  int FComboIdx = -1;
  bool FSpinUpClick = false;
  bool FSpinDnClick = false;
  TDateTime FDateTimeSaved = 0;

 protected:
  friend class TGridSpin;
  friend class TGridCombo;
  friend class TGridEditBtn;
  friend class TGridUnitEditBtn;
  friend class TGridCheckBox;
  friend class TGridButton;
  friend class TGridDatePicker;
  friend class TGridDateTimePicker;
  friend class TGridPickerKeys;
  void CreateEditorControls();
  // The value the open special editor would write (without side effects), and the value it
  // showed when it opened.
  String SpecialEditorValue();
  String FSpecialLoadedValue;
  bool FSpecialCancelled = false;
  int FSpecialCol = -1;
  int FSpecialRow = -1;
  // The special editor's rectangle over the cell at display column ACol (its merged block's,
  // mirrored right to left).
  TRect SpecialEditorRect(int ACol, int ARow);
  // The control that edits as EditControl (nullptr for none).
  TWinControl* SpecialEditorControl();
  // Sets the bounds of Control, the special editor of EditControl, over R from SpecialEditorRect.
  void BoundSpecialEditor(TWinControl* Control, const TRect& R);
  bool FEndingEditForRows = false;
  // ======================== end of editing ========================

  // ======================================================================================
  // Interaction (src/grid/interaction): keyboard handling, mouse buttons, mouse move, hover,
  // cursors, the wheel, panning and zoom, column stretching and sizing by the mouse.
  // ======================================================================================
 public:
  // ---- Wheel, panning and zoom (GridWheelPanZoom.cpp) ----
  // Adds Delta to the zoom step and Delta pixels to every column width and row height; a step
  // outside -10..10 is refused.
  void Zoom(int Delta);
  int ZoomFactor() const { return FZoomFactor; }
  void SetZoomFactor(int Value) { FZoomFactor = Value; }
  TIntelliPan IntelliPan = ipVertical;
  bool WheelPanning() const { return wheelpan; }
  static constexpr uintptr_t PanTimerID = 999;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TMouseWheelUpDownEvent OnMouseWheelUp;

  // ---- Column stretching and sizing (GridColumnStretch.cpp) ----
  // Widens ACol (-1: the last column) to fill the client width with ColumnSize.Stretch on;
  // ERivGridError "Stretch column index out of range" for any other index outside the columns.
  void DoStretchColumn(int ACol);
  // Whether ColumnSize.StretchColumn names a display column (-1: the last one).
  bool StretchColumnShown() const;
  void StretchRightColumn() { DoStretchColumn(ColCount() - 1); }
  bool IsOnSizingBorder(int X, int Y);
  void ScreenToCell(TPoint pt, int& ACol, int& ARow);
  virtual void DoUpdateColumnSize(int ACol, int& AWidth);
  TUpdateColumnSizeEvent OnUpdateColumnSize;
  TEndColumnSizeEvent OnEndColumnSize;
  TColumnSizeEvent OnColumnSize;
  TColumnSizingEvent OnColumnSizing;
  TColumnSizingEvent OnRowSizing;

  // ---- Mouse buttons (GridMouseButtons.cpp), move, hover and cursors (GridMouseMove.cpp) ----
  TMouseSelectMode MouseSelectMode() const { return FMouseSelectMode; }
  bool IsHoverFixedCell(int ACol, int ARow);
  void ResetFixedCellHighlight();
  int HoverFixedX() const { return FHoverFixedX; }
  int HoverFixedY() const { return FHoverFixedY; }
  int HoverRowIndex() const { return FHoverRowIdx; }
  // The cursor the grid shows over its cells now (its own cursors are 8009..8014, the pan
  // cursors 8000..8008).
  int ShownCursor() const { return FShownCursor; }
  bool HintShowSizing = false;
  TRepaintingSetting<bool> SelectionRectangle{false, [this] { Invalidate(); }};
  bool CellSelectorMode = false;
  bool FixedAsButtons = false;
  bool URLEdit = false;
  TCanClickCellEvent OnCanClickCell;
  TClickCellEvent OnClickCell;
  TClickCellEvent OnRightClickCell;
  TButtonClickEvent OnButtonClick;
  TCheckBoxClickEvent OnCheckBoxClick;
  TCheckBoxClickEvent OnCheckBoxMouseUp;
  TRadioClickEvent OnRadioClick;
  TRadioClickEvent OnRadioMouseUp;
  TButtonClickEvent OnRadioButtonClick;
  TButtonClickEvent OnFixedCellClick;
  TAnchorClickEvent OnAnchorClick;
  TAnchorEvent OnAnchorEnter;
  TAnchorEvent OnAnchorExit;
  TCanDeleteRowEvent OnCanDeleteRow;
  TAutoInsertRowEvent OnAutoInsertRow;
  // The HTML hint window's last sizing text ("cw=<b>64</b>"), empty when none shows.
  const String& SizingHint() const { return FSizingHint; }

  // ---- Fixed-cell editor (GridTransEdit.cpp) ----
  // Lays the fixed-cell edit over display cell (ACol, ARow) with the cell's text, once an open
  // one ended and OnCanEditCell allows it.
  void EditFixedCell(int ACol, int ARow);
  TGridTransEdit* EditTrans = nullptr;

  // ---- Selection resizer (GridSelectionResizer.cpp) ----
  // With SelectionRectangle, the 6 x 6 handle at the bottom-right corner of the selection
  // drags it larger; the cells it held are repeated over the new area.
  TRepaintingSetting<bool> SelectionResizer{false, [this] { Invalidate(); }};
  bool OverSelectionResizer(int X, int Y);
  TSelectionResizeEvent OnSelectionResize;
  TSelectionResizeEvent OnSelectionResized;

  // ---- Drag scrolling (GridDragScroll.cpp) ----
  TDragScrollOptions* DragScrollOptions() const { return FDragScrollOptions; }
  void SetDragScrollOptions(TDragScrollOptions* Value);
  // The drag-over hook: a drag at client (X, Y) inside a margin scrolls the grid towards that
  // edge after the initial delay, then at the repeat delay, until it leaves the margins.
  void DragScrollOver(TDragState State, int X, int Y);
  bool DragScrollTimerRunning() const;
  TDragScrollDirection DragScrollDirection() const { return FDragScrollDirection; }
  TDragScrollEvent OnDragScroll;

  // ---- Editor links (GridEditLink.cpp) and in-cell HTML control editors
  // (GridCellControlEditors.cpp) ----
  // The custom editor of edCustom cells; the grid forgets it when it is freed.
  TEditLink* EditLink() const { return FEditLink; }
  void SetEditLink(TEditLink* Value);
  // The edCustom editor over the cell (or on the link's pop-up form), and its end.
  void ShowEditLinkEditor(int ACol, int ARow);
  // ACol is a display column. Ends the edit as HideSpecialEditor does.
  void HideEditLinkEditor(int ACol, int ARow);
  // The display cell an open linked editor edits (its merge base cell); the current cell when
  // none is open.
  TPoint EditLinkCell() const {
    return FSpecialEditor && FSpecialRow >= 0 ? TPoint{FSpecialCol, FSpecialRow} : TPoint{Col(), Row()};
  }
  // The text hooks of the inplace editor, by display column and row: HTML as plain text
  // unless EditWithTags.
  String HandleGetEditText(int ACol, int ARow);
  void HandleSetEditText(int ACol, int ARow, const String& Value);
  // ARow a display row, RealCol the real and ACol the display column of the cell; CtrlRect
  // where the control shows, in client pixels.
  void ShowCellControlEditor(const String& CellText, const String& CtrlType, int ARow, int RealCol, int ACol, TRect CtrlRect,
                             const String& CtrlValue, const String& CtrlID);
  void EndCellControlEdit(TObject* Sender);
  void CellControlComboSelect(TObject* Combo);
  // Opens the editor of the first edit-type control after AfterID (from the start when empty)
  // in the cell (display column and row); the grid takes the focus when there is none.
  void ActivateHTMLControl(int ACol, int ARow, const String& AfterID);
  bool ControlEditing() const { return FCtrlEditing; }
  bool ControlButtonDown() const { return FCtrlDown; }
  TControlEdit* ControlEdit() const { return FEditControl; }
  TControlCombo* ControlCombo() const { return FComboControl; }
  // OnControlClick and OnControlComboList pass the display column, OnControlComboSelect and
  // OnControlEditDone the real one (the edited cell's); all pass the display row.
  TControlClickEvent OnControlClick;
  TControlComboListEvent OnControlComboList;
  TControlComboSelectEvent OnControlComboSelect;
  TControlClickEvent OnControlEditDone;
  // Enter and Tab typed in a control editor; false for any other key.
  bool ControlEditorKeyPress(char& Key);

  // ---- Scroll messages and the in-cell scroll bar (GridScrolling.cpp) ----
  // The one scroll bar control that stands in a scroll-bar cell under the mouse (nullptr until
  // first needed), and the cell (real column) it scrolls.
  TScrollBar* CellScrollBar() const { return FScrollBar; }
  TPoint CellScrollBarCell() const { return TPoint{FScrollCol, FScrollRow}; }
  // The thumb-tracking hint window (nullptr until first shown) and whether it shows.
  THintWindow* ScrollHintWindow() const { return FScrollHintWnd; }
  bool ScrollHintShowing() const { return FScrollHintShow; }
  TScrollHintEvent OnScrollHint;
  TScrollCellEvent OnScrollCell;
  // What a resting mouse shows (GridHoverHints.cpp): the text of any data cell, or of one
  // whose text does not fit; HTML as it is stored instead of without its tags.
  bool HintShowCells = false;
  bool HintShowLargeText = false;
  bool HTMLHint = false;
  TAnchorHintEvent OnAnchorHint;
  // The hint for the cell under HintInfo.CursorPos: its comment, the title of the anchor
  // under the mouse (AnchorHint), the cell's text (HintShowCells, or HintShowLargeText when it
  // does not fit), then OnGridHint; empty when none.
  void BuildCellHint(String& HintStr, THintInfo& HintInfo);
  // CM_HINTSHOW, LParam a THintInfo*: BuildCellHint fills its HintStr and place; answers 0.
  void HandleHintShow(TMessage& Message);
  // With ScrollProportional the bars count pixels: a thumb is as long as the share of the rows
  // (columns) in view. These show the bars again after sizes changed.
  // Repaints the floating footer's panel (after scrolling and sizing).
  void InvalidateFooter();
  // The last row written while it is hidden under the floating footer: the footer shows it.
  void UpdateHiddenLastRow() override;
  void UpdateVertScrollProportional();
  void UpdateHorzScrollProportional();
  TGridScrollInfo ScrollInfo(int Bar) const override;

  // ---- Fixed-cell menus (GridFixedCellMenus.cpp) ----
  TPopupMenu* FixedDropDownMenu() const { return FFixedDropDownMenu; }
  // The grid hears when the menu is freed and drops it then.
  void SetFixedDropDownMenu(TPopupMenu* Value);
  TFixedDropDownClickEvent OnFixedDropDownClick;
  bool FixedDropDownDown() const { return FDropDownDown; }

 protected:
  // ---- Cell hints on hover (GridHoverHints.cpp) ----
  // Run by the grid timer: the hint of the cell the mouse rests on.
  void HoverHintTick();
  // Away from the cell of the shown hint (-1, -1: away from every cell) the hint goes.
  void CancelHoverHint(int ACol, int ARow);
  // The display cell whose hint shows at client point (X, Y): a block's base; (-1, -1) off the cells.
  void HintCellAt(int X, int Y, int& ACol, int& ARow) const;
  TPoint FLastHintPos{-1, -1};
  String FLastAnchorHint;

  // ---- Scroll messages and the in-cell scroll bar (GridScrolling.cpp) ----
  void HandleHScroll(TMessage& Message);
  void HandleVScroll(TMessage& Message);
  int ThumbTarget(int Bar, int Pos) const override;
  // The cells the fixed background picture covers, and their repaint after a scroll.
  void AfterCellSizeChange();
  TRect FixedBackgroundCells();
  void RepaintFixedBackground(const TRect& Before, Word Code);
  // The pixels rows (columns) From..To - 1 take, grid lines included.
  int ScrollPixels(bool Columns, int From, int To) const;
  void ScrollHintStep(bool Columns, Word Code, int Pos);
  void ShowScrollHint(const String& Text, TPoint At, int MaxWidth);
  void HideScrollHint();
  void CellScrollBarStep(Word Code, int Pos);
  void CellScrollBarOver(int ACol, int ARow);
  TScrollBar* FScrollBar = nullptr;
  // Hidden: paints the scroll bars of the cells (the current one has FScrollBar over it).
  TScrollBar* FPaintScrollBar = nullptr;
  void PaintCellScrollBar(TCanvas* ACanvas, int RCol, int ARow, TRect& R);
  int FScrollCol = -1;
  int FScrollRow = -1;
  THintWindow* FScrollHintWnd = nullptr;
  bool FScrollHintShow = false;

  // ---- Keyboard handling (GridKeyboardHandling.cpp) ----
  void HandleKeyDownMessage(TMessage& Message);
  void HandleKeyDown(Word& Key, TShiftState Shift);
  // Alt+letter while the search footer shows: the accelerators of its find-next, find-previous
  // and highlight buttons.
  void HandleDialogChar(TMessage& Message);
  // The keys the grid asks the dialog manager for: also characters when it does not edit (or
  // searches the sorted column as the user types).
  void HandleGetDlgCode(TMessage& Message);
  bool HomeEndStep(Word Key, TShiftState Shift, bool KeepLeft, int LeftAtEntry);
  bool SkipFixedCellsStep(Word Key);
  void InsertRowStep();
  bool DeleteRowStep();
  void SelectAllStep();
  // Copies the current column and row to the SyncGrid grid as its settings ask (display indexes).
  void FollowInSyncGrid();
  void ClickableGraphicStep(Word Key);
  bool SearchFooterShown() const;
  TGridRect FMoveSelection;

  // ---- Mouse buttons (GridMouseButtons.cpp) ----
  void HandleLeftButtonDown(TMessage& Message);
  void HandleLeftButtonUp(TMessage& Message);
  void HandleDoubleClickMessage(TMessage& Message);
  void HandleRightButtonDown(TMessage& Message);
  void HandleRightButtonUp(TMessage& Message);
  void Click() override;
  void HandleClick();
  // An anchor under the client point of the cell: a URL text whole, or an HTML anchor.
  String AnchorAt(int ACol, int ARow, int X, int Y);
  void FollowAnchor(int ACol, int ARow, const String& Anchor);
  int Colclicked = -1;
  int Rowclicked = -1;
  int Colclickedsize = 0;
  int Rowclickedsize = 0;
  int Clickposx = 0;
  int Clickposy = 0;
  int Clickposdx = 0;
  int Clickposdy = 0;
  bool ColSized = false;
  bool Rowsized = false;
  bool ColSizeFlg = false;
  bool FDblClk = false;
  bool FDoOnClick = false;
  bool FDoOnClickPress = false;
  bool FMouseDown = false;
  bool FMouseDownMove = false;
  TPoint FPushedCellButton{-1, -1};
  bool FSelectionClick = false;
  int FOldKeepLeftCol = -1;

  // ---- Right-to-left mouse (GridMouseMirroring.cpp) ----
  // The painter mirrors the canvas of a right-to-left grid and works in left-to-right
  // coordinates; the mouse positions the window system gives are mirrored the same way, once,
  // on arrival, so every handler finds the cell the user sees.
  int MirroredClientX(int X) const;
  void MirrorMouseMessage(TMessage& Message) const;
  TRect MirroredEditorRect(const TRect& R) const;
  // Where a left-to-right rectangle R of the painter shows in the window.
  TRect ShownClientRect(const TRect& R) const;

  // ---- Mouse move, hover and cursors (GridMouseMove.cpp) ----
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void HandleMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void HandleMouseMove(TShiftState Shift, int X, int Y);
  void HandleMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void HandleMouseLeave(TMessage& Message);
  void HandleSetCursor();
  void ShowGridCursor(int CursorId);
  // Sizing of a column or row by its border in the fixed area, which this grid does itself.
  bool StartBorderSizing(int X, int Y);
  void TrackBorderSizing(int X, int Y);
  void EndBorderSizing();
  void ShowSizingHint(const String& Text, int ACol, int ARow);
  TMouseSelectMode FMouseSelectMode = msNormal;
  int FSizingIndex = -1;
  int FSizingEdge = 0;
  bool FEditStart = false;
  int FMouseSelectStart = -1;
  int FHoverFixedX = -1;
  int FHoverFixedY = -1;
  bool FNoMouseLeave = false;
  String FAnchor;
  int FShownCursor = crDefault;
  String FSizingHint;

  // ---- Wheel, panning and zoom (GridWheelPanZoom.cpp) ----
  bool HandleWheelMessage(TMessage& Message);
  bool HandlePanMessage(TMessage& Message);
  void PanStep();
  void PaintPanMark();
  void InvalidatePanMark();
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  UINT wheelmsg = WM_MOUSEWHEEL;
  int wheelscrl = 3;
  bool wheelpan = false;
  TPoint wheelpanpos;
  int prevcurs = crDefault;
  int FZoomFactor = 0;
  bool FActiveCellShow = false;
  // Set while a new properties object takes the cell's look: the headers of the current cell
  // lend their colours only while they are those headers.
  bool FLookWithoutActiveCell = false;
  TColor FActiveCellColor = 0x808080;
  TColor FActiveCellColorTo = clNone;
  TPoint FXYOffset{2, 2};
  TColor FHighlightColor = clHighlight;
  TColor FHighlightTextColor = clHighlightText;
  bool FShowDesignHelper = true;
  bool FScrollLock = false;
  int FWheelDelta = 0;
  bool FPanHintsWere = false;
  TImage* FPanMark = nullptr;

  // ---- Column stretching and sizing (GridColumnStretch.cpp) ----
  void ColWidthsChanged() override;
  void RowHeightsChanged() override;
  void SizeChanged(int OldColCount, int OldRowCount) override;
  bool ColchgFlg = true;
  bool FIsColChanging = false;

  // A press that edits a fixed cell by the FixedRowsEdit / FixedColsEdit mode; false when the
  // press is not one.
  bool FixedCellEditPress(TGridFixedCellEdit Mode, int X, int Y);

  // ---- Disjunct cell selection (GridDisjunctCells.cpp) ----
  // Base cell B of a Space or a click joins the disjunct selection (with Ctrl it toggles, else
  // it becomes the only one), once OnSelectCell lets it; false when the event refused.
  bool PickDisjunctCell(TPoint B, bool Ctrl);
  // The cells of a selected rectangle of more than one cell join the list, B excepted; the
  // listed cells repaint.
  void AddSelectionToDisjunctCells(TPoint B);
  bool DisjunctCellRelease(TShiftState Shift, int X, int Y);

  // ---- Selection resizer (GridSelectionResizer.cpp) ----
  bool StartSelectionResize(int X, int Y);
  void EndSelectionResize();
  bool FMouseResize = false;
  TGridRect FDropSelection;
  // Where a drag out of this grid was dropped into it again (Left -1: elsewhere or nowhere),
  // so that a move leaves the dropped cells alone.
  TGridRect FDropBlock{-1, -1, -1, -1};
  // The cells of the selection when the resize began: the pattern the new area repeats (kept
  // here, not on the clipboard, which stays the user's).
  std::vector<std::vector<String>> FResizeCells;

  // ---- Drag scrolling (GridDragScroll.cpp) ----
  void DragScrollTimer(TObject* Sender);
  void StopDragScroll();
  TDragScrollOptions* FDragScrollOptions = nullptr;
  TTimer* FDragTmr = nullptr;
  TDragScrollDirection FDragScrollDirection;

  // ---- Editor links and in-cell HTML control editors ----
  friend class TEditLink;
  // Put in front of an inplace link's control (GridEditLinkRouting.cpp): with goTabs the
  // control asks for arrows, Tab and characters; the rest goes to its own procedure, kept in
  // FGridControlWndProc.
  void EditLinkControlWndProc(TMessage& Message);
  std::function<void(TMessage&)> FGridControlWndProc;
  // Hit-tests the HTML of display cell (ACol, ARow) at (X, Y) (X as the painter counts it), or
  // finds the control ControlID when set; the rectangles found are where they show.
  bool HitHTMLCell(int ACol, int ARow, int X, int Y, const String& ControlID, THTMLRenderResult& Result);
  // A press on an HTML control of the cell; false when the press is not one or editing is
  // not allowed there.
  bool CellControlPress(int ACol, int ARow, int X, int Y);
  void ReleaseCellControlButton();
  TEditLink* FEditLink = nullptr;
  TControlEdit* FEditControl = nullptr;
  TControlCombo* FComboControl = nullptr;
  bool FCtrlEditing = false;
  bool FCtrlDown = false;
  // The real column and display row of the cell whose control is edited.
  TPoint FCtrlXY{-1, -1};
  String FCtrlID;
  String FCtrlType;
  // A press on a fixed cell's drop-down button; true when it was one.
  bool FixedDropDownPress(int ACol, int ARow, int X, int Y);
  bool FDropDownDown = false;

  // ---- Moving rows and columns, sizing fixed columns and rows (GridRowColMove.cpp,
  //      GridFixedSizing.cpp) ----
 public:
  // The colour of the four arrows that show where a moved column or row will land.
  TColor ArrowColor() const;
  void SetArrowColor(TColor Value);
  // While the mouse moves a column (row) by its header: whether it may be moved at all, and
  // whether it may land on the column (row) now under the mouse.
  std::function<void(TObject* Sender, int ACol, bool& Allow)> OnColumnMove;
  std::function<void(TObject* Sender, int ARow, bool& Allow)> OnRowMove;
  std::function<void(TObject* Sender, int ACol, bool& Allow)> OnColumnMoving;
  std::function<void(TObject* Sender, int ARow, bool& Allow)> OnRowMoving;
  // The column widths and the grid's width to scale the columns from when the grid is sized.
  void InitOrigColSizes();
  // The text offset inside cells, stored without repainting (the XYOffset property repaints).
  void UpdateXYOffset(int X, int Y) { FXYOffset = TPoint{X, Y}; }
  // The windows shown while a column or row moves (the picture of its cells only while one
  // moves with ShowCells).
  TPopupButton* MoveButton = nullptr;
  TForm* MoveForm = nullptr;
  TArrowWindow* ArwU = nullptr;
  TArrowWindow* ArwD = nullptr;
  TArrowWindow* ArwL = nullptr;
  TArrowWindow* ArwR = nullptr;
  static constexpr uintptr_t MoveTimerID = 1;

 protected:
  virtual void DoUpdateAutoSizedColumn(int ACol, int& AWidth);
  // The press on a header that may start moving its column (row), as the platform's grid does
  // with goColMoving (goRowMoving); true when it started.
  bool StartRowColMove(int ACol, int ARow, int X, int Y);
  // The mouse moved while a column or row moves: OnColumnMove/OnRowMove, then the move
  // button or picture, the arrows and the scrolling.
  void RowColMoveStep(int X, int Y);
  // The release: the column (row) lands where the mouse is.
  void EndRowColMove(int ACol, int ARow);
  // Ends a move without moving: everything shown for it goes.
  void CancelRowColMove();
  // WM_CANCELMODE, the move timer and Escape while a column or row moves; true when taken.
  bool HandleMoveMessage(TMessage& Message);
  bool RowColMoving() const { return FGridState == gsColMoving || FGridState == gsRowMoving; }
  // The move button or the picture of the cells, placed at the mouse (screen point P).
  void PlaceMoveWindow(TPoint P);
  void HideMoveArrows();
  // Shows the arrow with its top-left corner at (X, Y) of the cells' left-to-right layout
  // (CellRect's), mirrored on a right-to-left grid.
  void ShowArrow(TArrowWindow* Arrow, int X, int Y);
  void SetMoveButtonLook();
  // MoveForm becomes the picture of the cells of ARect, which the mouse passes through.
  void MakeMoveForm(const TGridRect& ARect);
  int Movecell = -1;
  int MoveOfsX = 0;
  int MoveOfsY = 0;
  int FMoveColInd = -1;
  int FMoveRowInd = -1;
  bool ColMoveFlg = false;
  // The move visuals are up (the screen shows the drag or no-drop cursor).
  bool FMoveShown = false;
  TPoint FMovePress{};

  // Fixed columns (rows) sized by their right (bottom) border with MouseActions.SizeFixedCol
  // (SizeFixedRow): a line follows the mouse and the width is set at the release.
  // The fixed column whose right border lies within 2 pixels of X (the widths up to it plus
  // one pixel per column), -1 when none; likewise rows.
  int FixedColBorderAt(int X) const;
  int FixedRowBorderAt(int Y) const;
  bool StartFixedSizing(int X, int Y);
  void TrackFixedSizing(int X, int Y);
  void EndFixedSizing(int X, int Y);
  void PaintFixedSizingLine();
  bool FSizeFixed = false;
  bool FSizeFixedR = false;
  bool FSizingFixed = false;
  bool FSizingFixedR = false;
  int FSizeFixedX = 0;
  int FSizeFixedY = 0;
  int FSizingFixedCol = -1;
  int FSizingFixedRow = -1;
  std::unique_ptr<TIntList> FOrigColSizes = std::make_unique<TIntList>(0, 0);
  int FOldSize = 0;
  void RowColMoveCreated();

  // ---- After a move, and the press's own state (GridRowColMoved.cpp, GridMousePress.cpp) ----
 public:
  // After a column (row) moved, display indexes: what follows it besides its cells and size.
  void HandleColumnMoved(int FromIndex, int ToIndex);
  void HandleRowMoved(int FromIndex, int ToIndex);
  // Fired when a resize stretched a column.
  TNotifyEvent OnGridResize;
  // The canvas of the floating footer's panel while it paints; at any other time a measuring
  // canvas in the footer's font (text can be measured on it, nothing drawn on it shows).
  TCanvas* FooterCanvas() const;
  // Chooses the item of the radio group at (X, Y), relative to the cell's top-left corner.
  void ClickRadioGroup(int ACol, int ARow, int X, int Y);

 protected:
  void RowMoved(int FromIndex, int ToIndex) override;
  bool FSyncedMove = false;
  // A refused column move of the platform's is putting the width back.
  bool FColumnWidthBack = false;
  // The press is on a selected disjunct row (column): the release deselects it.
  bool FDeselectState = false;
  bool SizeColumnsToGrid();
  void RatingPress(int ACol, int ARow, int X);
  bool DisjunctPress(TMessage& Message, int ACol, int ARow, const TGridRect& OldSel);
  bool CheckBoxPress(int ACol, int ARow, int X, int Y, bool Editable);
  void DisjunctRelease(int ACol, int ARow);
  // A fixed cell drawn pressed (FixedAsButtons) until the release.
  TRect FPushedFixedCell{};
  bool FFixedCellPushed = false;
  // The hot fixed cell of the list-view look, (-1, -1) when none.
  TPoint FHotFixedCell{-1, -1};

  // ---- Press steps that depend on the look and the mouse options (GridPressOptions.cpp) ----
 public:
  // Fixed cells drawn with three-dimensional edges (with FixedAsButtons: raised, sunken while
  // pressed).
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value);

 protected:
  bool FCtl3D = true;
  // FixedAsButtons in effect: both fixed line options and Ctl3D on.
  bool FixedCellsAreButtons() const;
  void PushFixedCell(int ACol, int ARow);
  void RaisePushedFixedCell();
  void DrawFixedButtonEdge(TCanvas* ACanvas, const TRect& ARect);
  // A press in the always-visible spin buttons of (ACol, ARow), merged base cell, marks the
  // upper or the lower button for the editor the press opens.
  void MarkSpinPress(int ACol, int ARow, int X, int Y);
  // The row below the last fully visible one, the column right of the last visible one, or
  // the left column of a grid scrolled to the right.
  bool IsPartialCell(int ACol, int ARow) const;
  // The platform's press with the partial-row and range-scroll options.
  void PlatformCellPress(TMessage& Message, int ACol, int ARow);
  // DirectEdit (DropDownAlwaysVisible on a combo cell): the press opens the editor at once.
  bool DirectEditApplies(int ACol, int ARow, bool Editable);
  void DirectEditPress(int ACol, int ARow, int X, bool Editable);
  void TrackHotFixedCell(int ACol, int ARow);
  void ForgetHotFixedCell();
  void RepaintPressedHeader(int ACol, int ARow);
  // The selection rectangle of the cells of Area (cell coordinates) drawn again.
  void RepaintSelectionArea(const TGridRect& Area);
  void RepaintChangedHeaderSelection();
  // The selection when the rectangle around it was last drawn again during a mouse drag.
  TGridRect FSizeSelection{-1, -1, -1, -1};

  void InteractionCreated();
  void InteractionDestroyed();
  // ======================== end of interaction ========================

  // ======================================================================================
  // Painting (src/grid/paint): the cell painter, the cell graphics painter, the floating
  // footer and the footer calculation.
  // ======================================================================================
 public:
  // ---- Cell painter (GridCellPainter.cpp) ----
  // The per-cell borders of GetCellBorder and OnGetCellBorderProp (ACol real).
  void DrawCellBorders(TCanvas* ACanvas, int ACol, int ARow, TRect R);
  bool HideFocusRect = false;
  // Skip the default text when a draw event is assigned; skip the text of graphic cells.
  bool NoDefaultDraw() const { return FNoDefaultDraw; }
  void SetNoDefaultDraw(bool Value) { FNoDefaultDraw = Value; }
  bool NoImageAndText() const { return FNoImageAndText; }
  void SetNoImageAndText(bool Value) { FNoImageAndText = Value; }
  // Drawn in the first column of the current row; owned, writing copies.
  TBitmap* RowIndicator() const { return FRowIndicator.get(); }
  void SetRowIndicator(TBitmap* Value);
  // Themed parts are drawn through the platform's style: on a system of version 5.1 or later
  // while a visual style is active; otherwise their classic form.
  bool IsWinXP() const;
  // Version-6 common controls (the themed check box and the look border need them).
  bool ComCtl6() const;
  TCustomCellDrawEvent OnCustomCellDraw;
  TCustomCellDrawEvent OnCustomCellBkgDraw;
  TGridBorderPropEvent OnGetCellBorderProp;

  // ---- Cell graphics painter (GridCellGraphics.cpp, GridCheckRadio.cpp) ----
  // Places and draws a cell's graphic in R (what the painter leaves of the cell) and leaves in
  // R what remains; HA is the text alignment, TextWidth the width the text took.
  void DrawCellGraphic(TCanvas* ACanvas, int ACol, int ARow, TRect& R, TCellGraphic* Graphic, TVAlignment VA,
                       TAlignment HA, TGridDrawState AState);
  // Where DrawCellGraphic puts Graphic (of display column ACol, row ARow) in R, beside a text
  // whose stored width is TextWidth (its width + 2, 0 without text). The painter draws there
  // and the precise check hit test looks there, so a box is hit exactly where it shows.
  TRect CellGraphicRect(int ACol, int ARow, TRect R, const TCellGraphic& Graphic, TVAlignment VA, TAlignment HA,
                        int TextWidth);
  // The rectangle the painter hands the graphic of the cell at display column ACol, row ARow
  // (a merged block's base cell), with the text alignments and the stored text width it
  // paints with.
  TRect CellGraphicArea(int ACol, int ARow, TAlignment& HA, TVAlignment& VA, int& TextWidth);
  // Draws on the canvas being painted (the grid's own canvas outside a paint).
  void DrawCheckBox(TRect R, bool Checked, RivGrid::TControlStyle Style, bool Grayed, bool Enabled);
  void DrawRadioGroup(TCanvas* ACanvas, TRect R, bool Upward, double Scale, RivGrid::TControlStyle Style, int Row,
                      int Col, bool Selected, TStrings* Items, bool Disabled, bool Horizontal, int Index,
                      int Count);

  // ---- Floating footer and the footer calculation (FloatingFooter.cpp, GridFooterCalc.cpp) ----
  TFloatingFooter* FloatingFooter() const { return FFloatingFooter.get(); }
  void SetFloatingFooter(TFloatingFooter* Value);
  TFooterPanel* FooterPanel() const { return FFooterPanel; }
  // Fills the footer cells of column ACol (-1: every column) by their calculation type.
  virtual void CalcFooter(int ACol) { DoCalcFooter(ACol); }
  virtual void DoCalcFooter(int ACol);
  TCalcFooterEvent OnCalcFooter;
  TFooterPaintEvent OnFooterPaint;
  TNotifyEvent OnCreatedFloatingFooter;
  // The row HideLastRow blanks (the base grid's setter, reached by the footer).
  void SetHideLastRow(bool Value);

  // ---- Background, sizing lines and the design panel (GridBackground.cpp) ----
  TBackGround* BackGround() const { return FBackGround.get(); }
  void SetBackGround(TBackGround* Value) { FBackGround->Assign(Value); }
  // The design-time panel's entry at client (X, Y): 1 allow edit, 2 set look, 3 close, -1 none;
  // and what a click there does.
  int DesignHelperHitTest(int X, int Y);
  virtual void DesignHelperClick(int X, int Y);
  // Drawn once to show, once more at the same place to erase.
  void DrawColSizingLine(int X);
  void DrawRowSizingLine(int Y);
  TNotifyEvent OnPainted;

  // ---- Hints (GridHints.cpp) ----
  // Makes THTMLHintWindow, or the plain hint window, the hint window of the whole application.
  bool UseHTMLHints() const { return FUseHTMLHints; }
  void SetUseHTMLHints(bool Value);
  // Shows the cell's hint (GetCellHint, else its comment) in the grid's hint window just below
  // the cell; hides the window when the cell has none. ACol is a display column.
  void ShowCellHint(int ACol, int ARow);
  void HideCellHint();
  THintWindow* CellHintWindow() const { return FCellHintWindow; }

  // ---- Cell balloons (GridBalloons.cpp) ----
  TBalloonSettings* Balloon() const { return FBalloon.get(); }
  void SetBalloon(TBalloonSettings* Value) { FBalloon->Assign(Value); }
  // Makes the balloon tooltip for the grid's window (once until BalloonDone) and removes it.
  void BalloonInit();
  void BalloonDone();
  // Title, text and icon of the balloon of a cell (ACol real), before it is shown.
  TCellBalloonEvent OnCellBalloon;

 protected:
  friend class TFloatingFooter;
  friend class TFooterPanel;
  void DrawFixedCellFill(TCanvas* ACanvas, int ACol, int ARow, TRect& R, TColor AColor, TColor AColorTo,
                         TColor AMirrorColor, TColor AMirrorColorTo);
  void DrawFixedCellEdges(TCanvas* ACanvas, int ACol, TRect R);
  void DrawTreeLines(TCanvas* ACanvas, int ARow, TRect R);
  void DrawFocusRectangle(TCanvas* ACanvas, int ACol, int ARow, TRect R);
  void Paint() override;
  void PaintBackgroundOutsideCells();
  void DrawBackgroundFixed(TCanvas* ACanvas, const TRect& R);
  void DrawBackgroundTiled(TCanvas* ACanvas, const TRect& R);
  virtual void PaintDesignHelper();
  void DrawRotatedText(TCanvas* ACanvas, int ACol, int ARow, TRect R, int Angle, TVAlignment VA, TAlignment HA);
  void DrawNodeBox(TCanvas* ACanvas, int ACol, int ARow, TRect& R, const TCellGraphic& G, bool Selected);
  // The cell's number, 0 when it holds none.
  long double GetCellFloatOrZero(int ACol, int ARow);
  // The canvas the painter draws on now (nullptr outside a paint).
  TCanvas* PaintCanvas() { return FPaintCanvas != nullptr ? FPaintCanvas : Canvas(); }
  bool IsGradientLook() const;
  TCanvas* FPaintCanvas = nullptr;
  // The width the text of the cell being painted took, plus 2 (0 when none was measured).
  int FLastTextWidth = 0;
  bool FNoDefaultDraw = false;
  bool FNoImageAndText = false;
  std::unique_ptr<TBitmap> FRowIndicator = std::make_unique<TBitmap>();
  std::unique_ptr<TFloatingFooter> FFloatingFooter;
  TFooterPanel* FFooterPanel = nullptr;  // owned as a component
  THintWindow* FCellHintWindow = nullptr;  // owned as a component
  std::unique_ptr<TBackGround> FBackGround;
  bool FUseHTMLHints = false;
  std::unique_ptr<TBalloonSettings> FBalloon;
  // The balloon tooltip window (nullptr when there is none), whether it was made, the cell of
  // the balloon last asked for ((-1, -1) none), and the text and title handed to the tooltip.
  HWND FHToolTip = nullptr;
  bool FBalloonInitialized = false;
  TPoint FLastBalloonPos{-1, -1};
  WideString FBalloonTextBuffer;
  WideString FBalloonTitleBuffer;
  // WM_NOTIFY: date changes of the date editors and the balloon tooltip's text requests.
  void HandleNotifyMessage(TMessage& Message);
  // The designer's mouse test (CM_DESIGNHITTEST): the design panel's entries take the click.
  void HandleDesignHitTest(TMessage& Message);
  int FLastDesignChoice = -1;
  TPopupMenu* FDesignMenu = nullptr;  // owned as a component
  // The mouse moved to (X, Y): a balloon shown for another cell goes.
  void PopBalloonOffCell(int X, int Y);
  void PaintCreated();
  // ---- Right-to-left painting ----
  // Set while the grid paints on a canvas that keeps its left-to-right orientation in
  // right-to-left mode (the floating footer mirrors its rectangles itself).
  bool FNoRTLOrientation = false;
  // ======================== end of painting ========================

 public:
  // ============ printing and print preview (print/), the rich edits (tools/ROzuRiriRavi) ============
  TPrintSettings* PrintSettings() const { return FPrintSettings.get(); }
  void SetPrintSettings(TPrintSettings* Value) { FPrintSettings->Assign(Value); }
  // On the printer (or the PDF file the printer object names): every cell, a range, the
  // selected rectangle, or every cell filtered by the row and column selection.
  void Print();
  void PrintRect(const TGridRect& Gridrect);
  void PrintSelection();
  void PrintSelectedRows();
  void PrintSelectedCols();
  // Page PreviewPage of the job drawn into Displayrect (device pixels) of a canvas.
  void PrintPreview(TCanvas* Canvas, const TRect& Displayrect);
  void PrintPreviewRect(TCanvas* Canvas, const TRect& Displayrect, const TGridRect& Gridrect);
  void PrintPreviewSelection(TCanvas* Canvas, const TRect& Displayrect);
  void PrintPreviewSelectedRows(TCanvas* Canvas, const TRect& Displayrect);
  void PrintPreviewSelectedCols(TCanvas* Canvas, const TRect& Displayrect);
  // The first page drawn into DrawRect of a canvas.
  void PrintDraw(TCanvas* Canvas, const TRect& DrawRect);
  void PrintDrawRect(TCanvas* Canvas, const TRect& DrawRect, const TGridRect& Gridrect);
  void RepaintPrintRange(const TGridRect& Gridrect);
  int PreviewPage() const { return FPrintPageFrom; }
  TRect PrintPageRect() const { return FPrintPageRect; }
  int PrintPageWidth() const { return FPrintPageWidth; }
  int PrintColStart() const { return FPrintColStart; }
  int PrintColEnd() const { return FPrintColEnd; }
  int PrintNrOfPages() const { return FPrintPageNum; }
  bool FastPrint() const { return FFastPrint; }
  void SetFastPrint(bool Value) { FFastPrint = Value; }
  bool IsPrintPreview() const { return FIsPrintPreview; }
  bool PrinterDriverFix() const { return FPrinterdriverfix; }
  void SetPrinterDriverFix(bool Value) { FPrinterdriverfix = Value; }
  // Font height in 0.1 mm for a point size, and back.
  int MapFontHeight(int PointSize) const;
  static int MapFontSize(int Height);
  int GetVertTextOffset() const;
  int GetHorzTextOffset() const;
  int MaxColumnTextLength(int ACol);
  int RowLineCount(int ARow);
  // Printer pixels per inch over screen pixels per inch while cells are measured and printed.
  double Fontscalefactor = 1.0;
  TGridRect FPrintRect{};
  TRect PrevRect{};
  // The print width of each column (as many as the grid has columns).
  std::vector<int> MaxWidths;
  std::vector<int> Indents;
  TPrintStartEvent OnPrintStart;
  TPrintPageEvent OnPrintPage;
  TPrintPageDoneEvent OnPrintPageDone;
  TPrintCancelEvent OnPrintCancel;
  TPrintNewPageEvent OnPrintNewPage;
  TPrintColumnWidthEvent OnPrintSetColumnWidth;
  TPrintRowHeightEvent OnPrintSetRowHeight;
  TFitToPageEvent OnFitToPage;
  TCustomCellSizeEvent OnCustomCellSize;
  // The rich edit that edits rich-text cells in place (made on first use; RichEdit is the
  // hidden one that converts and measures).
  ROzuRiriRavi* InplaceRichEdit();

 protected:
  friend class TGridPrintEngine;
  friend class ROzuRiriRavi;
  ROzuRiriRavi* FInplaceRichEdit = nullptr;  // owned as a component
  void PrintJob(const TGridRect& Range, bool Filter);
  void PreviewJob(TCanvas* Canvas, const TRect& Displayrect, const TGridRect& Range, bool Filter);
  std::unique_ptr<TPrintSettings> FPrintSettings = std::make_unique<TPrintSettings>(this);
  TRect FPrintPageRect{};
  int FPrintPageWidth = 0;
  int FPrintColStart = 0;
  int FPrintColEnd = 0;
  int FPrintPageNum = 0;
  bool FFastPrint = false;
  bool FIsPrintPreview = false;
  bool FPrinterdriverfix = false;
  // ======================== end of printing ========================

 public:
  // ============ OLE drag and drop (exchange/GridDragDrop.cpp) and office automation
  //              (exchange/GridOfficeAutomation.cpp, exchange/GridWordTable.cpp) ============
  TDragDropSettings* DragDropSettings() const { return FDragDropSettings.get(); }
  void SetDragDropSettings(TDragDropSettings* Value) { FDragDropSettings->Assign(Value); }
  // The drop target while the grid is registered for drops, else nullptr.
  TGridDropTarget* OleDropTargetObject() const { return FGridDropTarget.get(); }
  // The rectangle last dragged out of the grid.
  TGridRect DropSelection() const { return FDropSelection; }
  TOleDragOverEvent OnOleDragOver;
  TOleDropEvent OnOleDrop;
  TOleDropURLEvent OnOleDropURL;
  TOleDropFileEvent OnOleDropFile;
  TOleDropColEvent OnOleDropCol;
  TOleDroppedEvent OnOleDropped;
  TOleDragEvent OnOleDrag;
  TOleDragStartEvent OnOleDragStart;
  TOleDragStopEvent OnOleDragStop;

  // Spreadsheets through the program's own workbook engine, documents as RTF (converted to the
  // word processor's binary format when the file name asks for it and LibreOffice is there).
  // The caller frees the list.
  TStringList* GetXLSSheets(const String& FileName);
  void LoadFromXLS(const String& Filename);
  void LoadFromXLSSheet(const String& Filename, const String& SheetName);
  void SaveToXLS(const String& Filename, bool CreateNewSheet = true);
  void SaveToXLSSheet(const String& Filename, const String& SheetName);
  void SaveToDOC(const String& Filename, bool CreateNewDocument = true);
  void AppendToDoc(const String& Filename, const String& Bookmark);
  // The workbook engine lies above the grid: it installs itself here. Without it the
  // spreadsheet routines fail as with no spreadsheet program.
  struct TSpreadsheetServer {
    std::function<std::vector<String>(const String& FileName)> SheetNames;
    // The values of the used range of sheet SheetName (the active sheet when empty), row by
    // row, as texts ("" for an empty cell).
    std::function<std::vector<std::vector<String>>(const String& FileName, const String& SheetName)> ReadSheet;
    // Writes the values from A1 on into sheet SheetName of the file (kept and written in
    // place when it exists), or, without a name, as the first sheet of a new workbook that
    // replaces the file. Failures are raised.
    std::function<void(const String& FileName, const String& SheetName, const std::vector<std::vector<String>>& Values)>
        WriteSheet;
  };
  static void SetSpreadsheetServer(TSpreadsheetServer Server);

 protected:
  friend class TGridDropTarget;
  friend class TGridDropSource;
  friend class TDragDropSettings;
  // The press, move and release of a drag out of the grid; true when they took the event.
  bool OleDragPress(int ACol, int ARow, int X, int Y);
  bool OleDragMove(int X, int Y);
  bool OleDragRelease(int ACol, int ARow, int X, int Y, bool Ctrl);
  // False when OnOleDrag refused the drag.
  bool StartOleDrag(int ACol, int ARow);
  // The drop arrows (All: also the up arrow and the move button).
  void HideDropArrows(bool All = true);
  // ReplaceCells: the normal cells are emptied once the sheet has been read.
  void LoadXLS(const String& Filename, const String& SheetName, bool ReplaceCells = false);
  // The cells from the save start on, row by row, as the spreadsheet and document routines
  // write them (every CR taken out), the rows announced to ExportNotification.
  std::vector<std::vector<String>> SheetValues();
  // Every cell as rows of an RTF table, the grid's text in a paragraph after it.
  String WordTable();
  struct THourGlass {
    THourGlass();
    ~THourGlass();
    TCursor FOld;
  };
  std::unique_ptr<TDragDropSettings> FDragDropSettings = std::make_unique<TDragDropSettings>(this);
  std::shared_ptr<TGridDropTarget> FGridDropTarget;
  // ======================== end of drag and drop and automation ========================

 public:
  // ============ database tables and queries (exchange/GridDatabaseAutomation.cpp) ============
  void LoadFromMDBTable(const String& Filename, const String& Table);
  void LoadFromMDBSQL(const String& Filename, const String& SQL);
  // The result of a query, read forward from its first record.
  class TDatabaseRecordSet {
   public:
    virtual ~TDatabaseRecordSet() = default;
    virtual int FieldCount() const = 0;
    virtual String FieldName(int Index) const = 0;
    // Bytes of the field's value in the current record: 0 for a null or empty value.
    virtual int ActualSize(int Index) const = 0;
    virtual String Value(int Index) const = 0;
    // The number of records, or -1 when it is not known before reading them.
    virtual int RecordCount() const = 0;
    virtual bool Eof() const = 0;
    virtual void MoveNext() = 0;
    virtual void Close() = 0;
  };
  // The database library lies above the grid and installs itself here. Without it the
  // database routines fail as with no database objects.
  struct TDatabaseServer {
    // Opens the database file and runs the query on it; database errors are raised with the
    // driver's message.
    std::function<std::unique_ptr<TDatabaseRecordSet>(const String& FileName, const String& SQL)> OpenQuery;
  };
  static void SetDatabaseServer(TDatabaseServer Server);
  // ======================== end of database tables and queries ========================

  // ==== Notifications of the editor controls, cursor changes and the drag picture
  // (interaction/GridControlNotifications.cpp, interaction/GridSelectionPicture.cpp) ====
 public:
  // The grid's combo editor closed its list: (Sender, ARow, ACol), ACol the real column.
  TClickCellEvent OnComboCloseUp;
  // Typing in a text editor is written into the cell at each keystroke, not only when the edit
  // ends.
  bool ShowEditProcess = false;
  // The floating picture of a cell range that follows the mouse while rows or columns are
  // dragged: a borderless, see-through form that stays on top without taking the activation.
  // The caller owns the form.
  TForm* SelectionToForm(const TGridRect& ARect);

 protected:
  // Someone else changed the grid's cursor: a header selection prepared by hovering is off.
  void HandleCursorChanged(TMessage& Message);
  // WM_COMMAND from a child control: an edit's change shown in the cell as it is typed, the
  // combo editors' choices; true when the message is swallowed.
  bool HandleCommandMessage(TMessage& Message);
  // The editor control whose typing is shown live, nullptr when none of those is open.
  TWinControl* LiveTextEditor();
  // ==== end of notifications of the editor controls, cursor changes and the drag picture ====

 private:
  // Keeps the bars ScrollBarAlways asks for; the platform grid hides the others whenever their
  // rows (columns) fit, which is what HideUnneeded asks for, so the flag changes nothing here.
  void ApplyScrollBarAlways(bool HideUnneeded);
  TScrollBarAlways FScrollBarAlways = saNone;
  bool FScrollProportional = false;
};
