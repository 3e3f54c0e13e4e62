// A random walk over the grid's features where they meet, each step done to the grid and to a
// small model of what a person sees and what is stored, the two compared after every step.
// Routines driven:
//   cells: Cells (write), RegisterChange, Undo, Redo, Clear
//   columns: HideColumn, UnHideColumn, InsertCols, RemoveCols, MoveColumn, SwapColumns,
//     RemoveSelectedCols, SetColCount smaller and larger again (under filter levels too),
//     SwapColumns with a column outside the grid (nothing changes),
//     ResetColumnOrder (against the order SetColumnOrder recorded, kept in step with the
//     columns put in and taken out)
//   rows: HideRow, UnHideRow, UnHideRowsAll, HideRowsEx, HideRowList, InsertRows, RemoveRows,
//     RemoveRowsEx, RemoveSelectedRows, MoveRow, SwapRows, Sort, QUnSort; all of them under one
//     and two filter levels too, real rows compared under filter levels as without; MoveRow,
//     SwapRows and SwapCells between a header row and a data row (refused); MoveRow of a
//     contracted node row (it goes with the rows it hides) and of rows onto or past one (they
//     land before its row or after its hidden rows), SwapRows of one (refused)
//   filters: ApplyFilter, RemoveLastFilter, NarrowDown (a level taken off leaves its rows under
//     a node contracted since hidden, the node's)
//   merged blocks: MergeCells, SplitCells; MoveRow, SwapRows, MoveColumn, SwapColumns with the
//     block standing (one that carries all its rows or columns takes it along, one that would
//     cut it is refused and moves nothing); Sort and QUnSort with the block standing (one
//     over rows the sort moves refuses it, one inside a row goes along); blocks of cells written onto a merged block (its
//     base inside the written rectangle, outside it, or the block larger than the rectangle)
//     through every writer of blocks: PasteSelectionFromClipboard as text and as cells,
//     LoadAtPointFromBinStream, drops of text and of cells from either grid, TextFill and
//     LinearFill, LoadFromCSV and LoadFromStream over the cells that stand, Undo and Redo of a
//     paste or cut; a write that would put two values into the block is refused whole (an
//     error from the routines that raise one, no effect from a drop, whose move then keeps
//     its source cells) and the grid stays as it was; HideRow, UnHideRow, UnHideRowsAll,
//     HideRowsEx, HideRowList, filter levels (ApplyFilter, RemoveLastFilter, NarrowDown) and
//     ContractNode, ExpandNode, RemoveNode with the block standing, its first row hidden too (a
//     step that would hide every shown row of it splits it first); with the block standing
//     too: ExpandAll, RemoveDuplicates (a block's rows show its one value), HideSelectedRows,
//     HideUnSelectedRows, RemoveUnSelectedRows, RemoveUnSelectedCols, RemoveCheckedRows,
//     ClearAll, MergeCols, InsertChildRow (the node row's block cells stay), RemoveChildRow,
//     ContractAll, MergeColumnCells (a run over the block splits it first), SplitColumnCells
//     by any column of the block, and the selection resizer on or over the block
//   what a cell carries (it travels with the cell, or goes): AddComment, RemoveComment,
//     AddCheckBox (plain and data), ToggleCheckBox, SetCheckBoxState (by real row, hidden rows
//     too), AddRadioButton, DoToggleRadioButton, RemoveRadioButton, AddButton, RemoveButton,
//     AddMarker, RemoveMarker (on node cells too); the undo and redo of a toggle
//   nodes: AddNode, ContractNode, ExpandNode (the rows a contraction hides), RemoveNode, under
//     filter levels too, and the Clear of the round trips expanding them; most walks of an even
//     seed start with a contracted node, or a node nested in another, one contracted
//   clipboard: CopySelectionToClipboard, CutSelectionToClipboard, PasteSelectionFromClipboard,
//     as text and as the grid's own cells
//   streams and files: SaveRectToBinStream with LoadAtPointFromBinStream, SaveToBinStream with
//     LoadFromBinStream, SaveToStream with LoadFromStream, SaveToCSV with LoadFromCSV (a whole
//     grid read drops the rows still hidden: by hand, by a filter, under a node in such a row)
//   drag and drop: cells dragged with the mouse, moved or copied, as text or as cells, within
//     the grid and to and from a second grid, left-to-right or right-to-left
//   the floating footer: Visible with the last row as footer, CalcFooter of a count or a custom
//     value into it, Sort (under filter levels too) and a CSV round trip under it; shown over
//     a contracted node whose span reaches the last row, that row shows as the footer row
//   routines under a standing footer row (the floating footer's, or one set by SetFixedFooters,
//     left for a few steps): Cells, Undo, Redo, HideColumn, UnHideColumn, HideRow, HideRowsEx,
//     HideRowList (refused with a footer row in it), UnHideRow, UnHideRowsAll, ApplyFilter,
//     RemoveLastFilter, InsertRows (at the end too), RemoveRows, RemoveRowsEx,
//     RemoveSelectedRows, MoveRow, SwapRows and SwapCells (refused from, onto or with a footer
//     row), Sort, QUnSort, InsertCols, RemoveCols,
//     RemoveSelectedCols, SetColCount, MoveColumn, SwapColumns, MergeCells, comments, check
//     boxes, buttons, markers, radio buttons, TextFill, LinearFill, drags of cells, CalcFooter
//     into a floating footer left standing (or over the fixed footer row, which its hiding
//     takes down), LoadFromCSV and LoadFromStream over the rows above it (the delimited load
//     empties the floating footer's row), the Insert and Delete keys, RowLineCount, ColumnSum,
//     the remove-all routines, AutoSizeCol, AutoSizeRow, SynchWithGrid, Tab appending a row
//     above it with the editor left open there, a refused edit as rows move, the clears, the
//     tags, ExpandAll, ClearNormalCells, RemoveDuplicates, the routines by the selection and by
//     check box, ClearAll, MergeCols, MergeColumnCells, child rows, Group, the selection resizer,
//     SwapCells (off the footer row), the database loads, a column's check boxes and radio
//     buttons, SortSwapRows; pastes and text drops whose lines reach the footer row (rows added
//     above it for them), drops of cells and reads at a point reaching it (cut off above it):
//     the footer row stays the last row, rows shown again come back
//     above it, and sorts, filters, fills, normal clears, removals by content or check box,
//     groupings and loads stop above it; the steps of the families from the rows' flags on
//     (ModelWalkProps.h to ModelWalkStanding.h): rows added or appended from a file come above
//     it, and Ctrl+A and the editor stop above it; taken down right before any other step
//   the current cell (a walk of its own): arrow keys, Tab, Shift+Tab and clicks, with fixed
//     columns left and right and hidden columns and rows, left-to-right or right-to-left
//   routines over hidden rows and columns (ModelWalkHidden.h): Insert and Delete keys,
//     RowLineCount, ColumnSum, RemoveAllComments, RemoveAllButtons, RemoveAllMarkers,
//     AutoSizeCol, AutoSizeRow, SynchWithGrid
//   routines that must keep the grid's own rules (ModelWalkRules.h): ClearRect,
//     ClearSelection, ClearRows, ClearCols, ClearNormalRows, ClearNormalCols over part of the
//     merged block or all of it; InsertRows, RemoveRows, RemoveRowsEx, RemoveSelectedRows,
//     InsertCols, RemoveCols inside the block (it grows or shrinks); HilightInGrid,
//     HilightInRow, HilightInCol, MarkInGrid, MarkInRow with UnHilightInGrid and UnMarkInGrid;
//     ExpandAll, ClearNormalCells, RemoveDuplicates (ß/SS, ı/I, İ/i too); graphics put into a
//     node's cell
//   routines by the selection, by check box, by content and through nodes
//     (ModelWalkRoutines.h): HideSelectedRows, HideUnSelectedRows, RemoveUnSelectedRows,
//     RemoveUnSelectedCols, RemoveCheckedRows, ClearAll, MergeCols, MergeColumnCells,
//     SplitColumnCells, InsertChildRow (with Undo after it), RemoveChildRow, ContractAll
//     (under filter levels too)
//   grouping (ModelWalkGroups.h): Group or SetGroupColumn (sorted first or not, the grouped column or the
//     header text column hidden or not, refused over nodes of the grid's own), columns moved,
//     swapped, put in, taken out (the group values' column too) and SetColCount smaller and
//     larger again while grouped, SubGroup (the column right of it hidden first or not),
//     QSort and MergeCells in the grouped grid, SubUnGroup, UnGroup (or SetGroupColumn(-1)), the rules checked in the
//     grouped state too
//   the grouped grid's calculations and the columns merged by content (ModelWalkGroupCalc.h):
//     GroupSum, GroupAvg, GroupMin, GroupMax, GroupCount, GroupCustomCalc and GroupCalc on any
//     column of a grouped grid (summary rows or not, sub-grouped or not, a group contracted),
//     values into the headers or summaries alone; MergedColumns written (Add, SetStrValue,
//     PutItem, Delete), each change running MergedColumnsChanged
//   cells one by one and the database loads (ModelWalkCells.h): the selection resizer's
//     release, SwapCells, LoadFromMDBSQL, LoadFromMDBTable
//   a column's check boxes and radio buttons and the sort's row swap (ModelWalkChecks.h):
//     AddCheckBoxColumn, AddRadioButtonColumn, RemoveCheckBoxColumn, RemoveRadioButtonColumn,
//     CheckAll, UnCheckAll, SetRadioButtonColumnIndex with GetRadioButtonColumnIndex,
//     DoToggleCheckBox, GetCheckBoxState and DoToggleRadioButton at a
//     block's covered rows, SortSwapRows called directly (on a contracted node row too)
//   rows' flags, looks and captions (ModelWalkProps.h): SetRowModified, SetRowEnabled,
//     ClearModifiedRows (every record keeps its flags through all the other steps, compared by
//     IsRowModified, IsRowEnabled and ModifiedRowCount); SetCellBackColor, SetCellBackColorTo,
//     SetCellFontColor, SetCellFontStyle, SetCellFontName, SetCellFontSize, SetCellAlignment,
//     SetCellReadOnly on a covered cell (the block's base, hidden too, takes them);
//     SetButtonText (a covered cell's sets the block's button), GetButtonText; SetRotated (on a
//     node's cell too); SetCellGraphicObject taking a node's graphic off its cell; a cell with a graphic dropped as cells or read by
//     LoadAtPointFromBinStream onto a block whose base row is hidden; the header's check box
//     clicked with CheckAllCheck on
//   further rows, columns, writers and looks (ModelWalkMore.h): AddRow, AutoAppendRow, InsertNormalRow,
//     RemoveNormalRow, InsertOneRow, RemoveOneRow, HideRows, UnHideRows; AddColumn, HideColumns,
//     UnHideColumns, UnHideColumnsAll; SetCellInteger, SetCellFloat, SetWideCell, AutoNumberCol,
//     AutoNumberRow; SetRowBackColor, SetRowBackColorTo, SetRowFontColor, RemoveCheckBox,
//     SetNodeState, RemoveAllNodes
//   row order, filter levels, footers, node spans and row blocks (ModelWalkOrder.h):
//     SortByColumn, QuickSort over a run of rows, RemoveAllFilters, UnHideRowList,
//     SetFilterLevel, SetFixedFooters and SetFixedRowAlways with a sort under them,
//     SetSummaryRow, SetNodeSpan, UpdateNodeSpan, MergeRowCells, SplitRowCells,
//     SplitAllColumnCells, RemergeColumns
//   writers of many cells and of one (ModelWalkWriters.h): SetCellDate, SetCellTime,
//     PasteCellText, ClearSelectedCells; FormatFill, RandomFill, Replace (hidden rows and
//     columns too); CutToClipboard with PasteFromClipboard, a text of its own pasted by
//     PasteFromClipboard; LoadBlockAtPointFromBinStream; SaveToFile with LoadFromFile,
//     SaveToBinFile with LoadFromBinFile, SaveToFixed with LoadFromFixed, SaveToXML with
//     LoadFromXML (over contracted nodes and lowered header rows too), SaveToXLS and
//     SaveToXLSSheet with LoadFromXLS and LoadFromXLSSheet, InsertFromCSV, TakeRowsRecord with
//     PutRowsRecord; with the block standing, its base row hidden too
//   tags and headers (ModelWalkTags.h): HilightInCell, MarkInCell, UnHilightInCell,
//     UnMarkInCell, UnHilightInCol, UnMarkInCol (a row hidden in between), UnHilightInRow,
//     UnMarkInRow, TagTextInRange (by real or display columns), UnTagTextInRange,
//     UnTagTextInHiddenRows, over texts with angles, entities and mark-up and the merged
//     block; SetColumnHeaders, ClearColumnHeaders, SetRowHeaders, ClearRowHeaders;
//     HilightInGrid (or the search footer's SearchHighlightClick), HilightInCol, HilightInRow, MarkInGrid, MarkInCol, MarkInRow with the tags
//     left in for a few steps (LeaveTagsStep), then UnHilightInGrid or UnMarkInGrid (hidden
//     rows too, with the fixed cells or without them: the fixed cells and the header rows a
//     filter lowered keep theirs until a later removal takes them). While they are in, every other step meets the tagged cells
//     (edits, undo and redo of them, RemergeColumns, the autosizes, ...) and the grid's texts
//     are compared without them (WithoutHighlights; a tag around anything but the letter
//     searched is a difference). Taken out right before the steps whose result carries them
//     as text by design: the clipboard, the cell streams, files and CSV, drags, the footer's
//     CSV round trip, MergeCols, MergeColumnCells, MergedColumns, the fills and Replace, and
//     the tag steps themselves
//   the editor through keys (ModelWalkEdits.h):
//     F2 or a typed character, a text, then Enter, Escape, Up or Down, on plain cells, on the
//     merged block (its base row hidden too) and on read-only cells
//   the editor open while other routines run (ModelWalkEditor.h): Tab in the last cell with
//     AdvanceInsert, the editor left open on the appended row through the steps that follow,
//     then Enter, Escape, Up or Down; a value refused by OnCellValidate (with a replacement or
//     without) as rows are inserted, removed, moved, swapped, sorted or filtered under the
//     open editor
//   tree nodes (ModelWalkNodes.h): SetExpandOne with ExpandNode (the other open nodes close,
//     those around the opened one stay open; nested and contracted nodes, the block standing,
//     rows hidden by hand and filter levels), AddNode inside a node's span; MoveColumn and
//     SwapColumns taking display column 0 or moving another column to place 0 under nodes
//   cell graphics from one table of kinds (ModelWalkGraphics.h): AddBitmap, RemoveBitmap,
//     AddPicture, RemovePicture, AddIcon, RemoveIcon (and their Create routines), AddImageIdx,
//     RemoveImageIdx, AddDataImage, RemoveDataImage, AddMultiImage, RemoveMultiImage (with
//     GridImages set and without), AddProgress, RemoveProgress, AddProgressPie,
//     RemoveProgressPie, AddRangeIndicator, RemoveRangeIndicator, AddShape, RemoveShape,
//     AddRating, RemoveRating, AddScrollBar, RemoveScrollBar, AddColorComment, AddRotated,
//     RemoveRotated, AddBitButton, CreateBitButton, AddRadio, CreateRadio, RemoveRadio,
//     AddProgressEx, AddProgressFormatted, AddRivProgress, RemoveRivProgress, AddFilePicture,
//     CreateFilePicture, RemoveFilePicture, AddInterfacedCell, RemoveInterfacedCell,
//     CreateCellGraphic, CycleRadioGroup, SetRadioIdx, GetRadioIdx, SetCheckBoxStateNotify, SetRadioButtonState, AddBalloon,
//     RemoveBalloon, IsBalloon, RemoveCellGraphic, RemoveCellGraphicOfType; on cells of the
//     merged block and on the cell standing in for its hidden base too, the graphics then
//     meeting every other step
//   sizes and kept column states (ModelWalkSizes.h): AutoSizeColumns, AutoSizeRows,
//     SizeRowToLines, AutoFitColumns, SizeToCols, SizeToRows; ColumnStatesToString with
//     StringToColumnStates, SaveColSizes and SaveColPositions with LoadColSizes and
//     LoadColPositions (widths, a column hidden or moved in between); the base grid's cell
//     stores FreeCellPropertiesRect and FreeAllCellProperties (a block met in part kept whole),
//     ClearColumnCells and ClearRowCells on cells that hold no objects but those of a block
//     they cross in part
//   a column's filter drop-down and the object slots (ModelWalkSlots.h): ApplyFilterChoice,
//     SetCellProperties, ClearRowCells and ClearColumnCells over cells holding objects as a
//     move by their slots uses them, ClearCellAndObject on a cell of the block; Rows and Cols
//     as string lists, Clear and Assign from a shorter list (hidden columns too); SetObjects
//     with a caller's object, a properties object and nil
//   the selection by key, fixed columns kept and what reaches past the shown cells
//     (ModelWalkStanding.h): Ctrl+A then ClearSelection or CutSelectionToClipboard (a block over
//     the last data cell, its base row hidden too); SetFixedCols with FixedColAlways through
//     HideColumns down to one column and UnHideColumns; SetCellProperties over a cell holding a
//     graphic or a node; RemoveRows while rows cut off by SetRowCount wait past the count
//   the other doors into cells (ModelWalkCalls.h): SetRowTexts, Rows, SetColTexts,
//     SetBlockStoredText, SetCellObject, SetCurrentCell, SetCurrentCellText, HandleSetEditText,
//     SetEditCellText, DropURL and DropRTF of the drop target, ShowColumnHeaders,
//     ShowRowHeaders, AppendRow, FilterRow, SetFilterActive, CheckCells, CheckCol, CheckRow,
//     CheckGrid, AssignCells
//   the mouse's routines, the platform's moves and drops (ModelWalkGapsA.h): QuickSortIndexed
//     (SortIndexes set first), ClickSortRelease through a click on the header's sort row,
//     SimulateCellClick, ClickRadioGroup; a column or row moved by the platform layer, its hooks
//     (HandleColumnMoved, HandleRowMoved) doing the rest; DropFiles of a CSV file; the
//     drop-down's column grid filled (TRivColGrid::FillGrid)
//   editors a caller ends, cell controls and contracted spans (ModelWalkGapsB.h): RichToCell,
//     HideSpecialEditor, EditFixedCell, HideEditLinkEditor, EndCellControlEdit,
//     CellControlComboSelect, SetNodeSpan on a contracted node (shorter, longer, span 0) and
//     RemoveNode of the node a span-0 contracted node reaches to
// After every step, whatever it was, CheckGridRules checks the grid's whole state against its
// own rules (blocks whole, no shown covered cell showing its own text, hidden flags, node
// counts and ranges in step, no tag left after a removal). Every 25th step and after the last,
// what the grid hands out is compared too (ModelWalkViews.h): FindFirst and FindNext over the
// shown cells and the real rows, CopyToClipBoard's text after the last step, and on every 8th
// seed (every seed with MODELWALK_PAINT=1, none with 0) the texts the painter draws in each cell. ModelWalkSteps runs the same steps as a property: a failing list of steps shrinks.
// The merged block stands through clears, row and column insertions, removals and moves and
// Group, hidden rows of it included (kept by its rows' ids).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <vector>

#include "classlib/SysUtils.h"
#include "grid/base/ZudAzud.h"
#include "grid/model/LineMoves.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/base/BaseGridUndoRedo.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/tools/GridFilter.h"
#include "classlib/Clipbrd.h"
#include "classlib/Forms.h"
#include "classlib/Streams.h"
#include "ModelWalkDrag.h"
#include "support/RandomGrids.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>



namespace modelwalk {

using Texts = std::vector<String>;

struct Row {
  int Id = 0;
  Texts Cells;  // by real column
  // What each cell carries besides its text, by real column: a comment's text ("n..."), a check
  // box ("#c0", "#c1" plain, "#d" kept in the text), a button ("#b" and its caption) or a node
  // ("#N", its span, "-" expanded or "+" contracted) or a radio button ("#r0", "#r1"), then
  // perhaps a marker ("|m" from,length).
  Texts Carried;
  // The row's flags (SetRowModified, SetRowEnabled): they go wherever the record goes.
  bool Modified = false, Disabled = false;
};

// The kind part and the marker part of what a cell carries.
inline String KindOf(const String& c) { return c.substr(0, c.find('|')); }
inline String MarkOf(const String& c) { return c.find('|') == String::npos ? String() : c.substr(c.find('|')); }
inline bool IsPlainCheck(const String& c) { return c.compare(0, 2, "#c") == 0; }
inline bool IsDataCheck(const String& c) { return KindOf(c) == "#d"; }
inline bool IsRadio(const String& c) { return c.compare(0, 2, "#r") == 0; }
inline bool IsNodeMark(const String& c) { return c.compare(0, 2, "#N") == 0; }
inline bool IsContracted(const String& c) { return IsNodeMark(c) && KindOf(c).back() == '+'; }
inline int NodeSpan(const String& c) { return std::atoi(KindOf(c).c_str() + 2); }
// A plain check box in the state given, its marker kept.
inline String PlainCheck(bool State, const String& c) { return String(State ? "#c1" : "#c0") + MarkOf(c); }

// A row taken out of the grid: by hand (Level -1), by a node (Level -2) or by a filter level
// (Level 0 on). Idx is its real row, its place with nothing hidden, whoever hid it: rows removed
// or inserted while it is out of sight move it as they move the rows around it, so that it comes
// back among the same neighbours.
struct Stored {
  int Idx = 0;
  Row R;
  int Level = -1;
};

struct Change {
  int RowId, ColId;
  String Old, New;
  bool CheckBox = false;  // a toggled box: a plain one takes the state, a data one the text
};
// One undo step: a single edit, or a paste or cut as a whole.
using Step = std::vector<Change>;

struct Model {
  std::vector<int> ColIds;     // by real column
  std::vector<bool> ColShown;  // by real column
  std::vector<Row> Shown;      // by display row
  std::vector<Stored> Store;
  int Levels = 0;
  // One merged block at a time: real columns Bc .. Bc + Bx - 1, display rows Br .. Br + By - 1.
  int Bc = -1, Br = -1, Bx = 0, By = 0;
  int FilterFixed = 0;  // the header rows when the first level came, never filtered
  std::vector<Step> Steps;
  int Level = 0;  // steps 0 .. Level - 1 done
  int NextId = 1;
  int NextColId = 1;
  // A row cut off by the row count keeps its flags past the rows (it comes back with them when
  // the count grows): set once a flagged row was cut, until the marks are cleared.
  bool CutFlagged = false;
  int NumNodes = 0;  // the grid's node count: AddNode adds one, clearing takes the ones it finds
  // Every row's node level counts the nodes over it, as long as no step ran under nodes that
  // leaves levels where they stand: rows moved or put in (a cell's properties, and with them its
  // level, travel with it; a new row has none), spans set by hand, column 0's properties freed,
  // moved or read back from a file. Cleared for the rest of the walk: a level left behind stays.
  bool LevelsKept = true;
  std::vector<int> Order;  // the grid's recorded column order: the column recorded at each real place
  String LastNarrow;  // the text NarrowDown was given last
  // The column it was given, by id: it follows the column wherever it goes; 0 once the column is
  // gone (the next text starts over, whatever column took its place).
  int NarrowColId = 0;
  int NarrowCol() const {
    const auto at = std::find(ColIds.begin(), ColIds.end(), NarrowColId);
    return at == ColIds.end() ? -1 : static_cast<int>(at - ColIds.begin());
  }
  // The texts narrowed to, each with the level count its level made.
  std::vector<std::pair<String, int>> NarrowSteps;

  int Cols() const { return static_cast<int>(ColIds.size()); }
  int ShownCols() const { return static_cast<int>(std::count(ColShown.begin(), ColShown.end(), true)); }
  int RealCol(int d) const {
    for (int c = 0; c < Cols(); ++c)
      if (ColShown[c] && d-- == 0) return c;
    return -1;
  }
  Row NewRow() { return Row{NextId++, Texts(Cols()), Texts(Cols())}; }
  bool IsHidden(int r) const {
    return std::any_of(Store.begin(), Store.end(), [r](const Stored& s) { return s.Idx == r; });
  }
  int Below(int r) const {
    return static_cast<int>(std::count_if(Store.begin(), Store.end(), [r](const Stored& s) { return s.Idx < r; }));
  }
  int RealRow(int d) const {
    if (Store.empty()) return d;
    int seen = 0;
    for (int r = 0;; ++r)
      if (!IsHidden(r) && ++seen > d) return r;
  }
  // The real row past the last row of the node at real row Real: its span clamped to the rows
  // there are, or for a span of 0 the next node row shown after it (the end without one).
  int NodeEnd(int Real, const String& Mark) const {
    const int all = static_cast<int>(Shown.size() + Store.size());
    if (NodeSpan(Mark) > 0) return std::min(Real + NodeSpan(Mark), all);
    for (int d = 0; d < static_cast<int>(Shown.size()); ++d)
      if (const int r = RealRow(d); r > Real && IsNodeMark(Shown[static_cast<size_t>(d)].Carried[0])) return r;
    return all;
  }
  // A block over hidden rows: its rows by id, top to bottom, hidden ones too (Br and By then
  // give its shown rows). A hidden base row stays its base; its first shown cell stands in.
  std::vector<int> BIds;
  bool BaseHidden() const { return Bc >= 0 && !BIds.empty() && !Store.empty() && (By == 0 || Shown[Br].Id != BIds[0]); }
  Row& BaseRow() { return BaseHidden() ? *FindRow(BIds[0]) : Shown[Br]; }
  const Row& BaseRow() const { return const_cast<Model*>(this)->BaseRow(); }
  bool Covered(int c, int r) const {
    return Bc >= 0 && c >= Bc && c < Bc + Bx && r >= Br && r < Br + By && !(c == Bc && r == Br && !BaseHidden());
  }
  bool InBlock(int c, int r) const { return Bc >= 0 && c >= Bc && c < Bc + Bx && r >= Br && r < Br + By; }
  // A value given to a cell (real column, display row) by a write of many cells; Unique: it
  // cannot be told equal to another (a cell with looks read from a stream).
  struct Put {
    int Col, Row;
    String Value;
    bool Unique = false;
  };
  // Whether a write of Puts keeps every value where it meets the block: the block is one cell,
  // so the values that fall into it must all be one.
  bool Keeps(const std::vector<Put>& Puts) const {
    const Put* first = nullptr;
    for (const Put& p : Puts) {
      if (!InBlock(p.Col, p.Row)) continue;
      if (first == nullptr) {
        first = &p;
        continue;
      }
      if (p.Unique || first->Unique || p.Value != first->Value) return false;
    }
    return true;
  }
  // The block through insertions and removals of display rows (none hidden) and real columns:
  // one inside it grows or shrinks it; a block that loses its base row or column has its text
  // in the cell that becomes its base.
  void RowsInserted(int d, int n) {
    if (Bc < 0) return;
    if (d <= Br) Br += n;
    else if (d < Br + By) By += n;
  }
  void RowsRemoved(int d, int n) {
    if (Bc < 0) return;
    const int above = std::clamp(Br - d, 0, n);
    const int inside = std::max(0, std::min(Br + By - 1, d + n - 1) - std::max(Br, d) + 1);
    if (inside == 0) {
      Br -= above;
      return;
    }
    if (inside == By) {
      Bc = -1;
      return;
    }
    const String text = Shown[static_cast<size_t>(Br)].Cells[static_cast<size_t>(Bc)];
    const int first = Br >= d ? d + n : Br;  // the first row that stays, before the removal
    Shown[static_cast<size_t>(first)].Cells[static_cast<size_t>(Bc)] = text;
    Br -= above;
    By -= inside;
  }
  // The recorded order follows a column put in (recorded at the place it is put at) or taken
  // out (it leaves the order), as the grid's does.
  void OrderColInserted(int c) {
    if (Order.empty()) return;
    const int at = std::min(c, static_cast<int>(Order.size()));
    for (int& x : Order)
      if (x >= at) ++x;
    Order.insert(Order.begin() + at, at);
  }
  void OrderColRemoved(int c) {
    if (c < 0 || c >= static_cast<int>(Order.size())) return;
    const int gone = Order[static_cast<size_t>(c)];
    Order.erase(Order.begin() + c);
    for (int& x : Order)
      if (x > gone) --x;
  }
  void ColInserted(int c) {
    OrderColInserted(c);
    if (Bc < 0) return;
    if (c <= Bc) ++Bc;
    else if (c < Bc + Bx) ++Bx;
  }
  void ColRemoved(int c) {
    OrderColRemoved(c);
    if (Bc < 0) return;
    if (c < Bc) {
      --Bc;
    } else if (c < Bc + Bx) {
      if (--Bx == 0) {
        Bc = -1;
        return;
      }
      // the base column goes: the next one becomes the base, with the block's text
      if (c == Bc) BaseRow().Cells[static_cast<size_t>(Bc + 1)] = BaseRow().Cells[static_cast<size_t>(Bc)];
    }
  }

  // What a shown cell reads: a covered cell reads its block's base cell.
  String Shows(int c, int r) const { return Covered(c, r) ? BaseRow().Cells[Bc] : Shown[r].Cells[c]; }
  String AllCell(int c, int r) const {
    for (const Stored& s : Store) {
      if (s.Idx != r) continue;
      // a hidden covered cell of the block reads as the block (its rows by id, or the hidden
      // rows between its shown ones)
      const bool byIds = !BIds.empty();
      const bool inRows = byIds ? std::find(BIds.begin(), BIds.end(), s.R.Id) != BIds.end()
                                : By > 1 && s.Idx > RealRow(Br) && s.Idx < RealRow(Br + By - 1);
      const bool base = byIds && s.R.Id == BIds[0] && c == Bc;
      const bool covered = Bc >= 0 && c >= Bc && c < Bc + Bx && inRows && !base;
      return covered ? BaseRow().Cells[Bc] : s.R.Cells[c];
    }
    // a real row past the shown ones (a hidden row kept beyond a cut) holds nothing
    return r - Below(r) < static_cast<int>(Shown.size()) ? Shows(c, r - Below(r)) : String();
  }
  std::vector<Row*> AllRows() {
    std::vector<Row*> all;
    for (Row& r : Shown) all.push_back(&r);
    for (Stored& s : Store) all.push_back(&s.R);
    return all;
  }
  Row* FindRow(int Id) {
    for (Row& r : Shown)
      if (r.Id == Id) return &r;
    for (Stored& s : Store)
      if (s.R.Id == Id) return &s.R;
    return nullptr;
  }
  void Register(int RowId, int c, const String& Old, const String& New) {
    Register(Step{Change{RowId, ColIds[c], Old, New}});
  }
  // The values are the model's, which holds no tag of a search: the grid's undo keeps none
  // either (an undo after the tags came out would write them back), and a tag a user typed is
  // part of the value.
  void Register(Step s) {
    if (s.empty()) return;
    Steps.resize(Level);
    Steps.push_back(std::move(s));
    Level = static_cast<int>(Steps.size());
  }
  void Apply(const Step& s, bool Undoing) {
    if (Undoing)
      for (auto it = s.rbegin(); it != s.rend(); ++it) Apply(*it, true);
    else
      for (const Change& c : s) Apply(c, false);
  }
  void Apply(const Change& s, bool Undoing) {
    Row* r = FindRow(s.RowId);
    auto c = std::find(ColIds.begin(), ColIds.end(), s.ColId);
    if (r == nullptr || c == ColIds.end()) return;
    int col = static_cast<int>(c - ColIds.begin());
    // A plain box's state is no text: its step goes back to the box, also one a block made
    // since covers, and the block's text stays.
    if (s.CheckBox && IsPlainCheck(r->Carried[col])) {
      r->Carried[col] = PlainCheck((Undoing ? s.Old : s.New) == "Y", r->Carried[col]);
      return;
    }
    // written through the grid's cells: a covered cell writes its base, a data box's state
    // as the block's text (a plain box in the base is another box and keeps its state)
    for (int d = 0; d < static_cast<int>(Shown.size()); ++d)
      if (&Shown[d] == r && Covered(col, d)) {
        r = &BaseRow();
        col = Bc;
      }
    r->Cells[col] = Undoing ? s.Old : s.New;
  }
};

}  // namespace modelwalk

// The steps over hidden rows and columns, and over the grid's own rules, use the model above.
#include "ModelWalkHidden.h"
#include "ModelWalkRules.h"
#include "ModelWalkRoutines.h"
#include "ModelWalkGroupCalc.h"
#include "ModelWalkGroups.h"
#include "ModelWalkNodes.h"
#include "ModelWalkCells.h"
#include "ModelWalkChecks.h"
#include "ModelWalkProps.h"
#include "ModelWalkEdits.h"
#include "ModelWalkMore.h"
#include "ModelWalkEditor.h"
#include "ModelWalkOrder.h"
#include "ModelWalkGraphics.h"
#include "ModelWalkWriters.h"
#include "ModelWalkTags.h"
#include "ModelWalkSizes.h"
#include "ModelWalkSlots.h"
#include "ModelWalkStanding.h"
#include "ModelWalkCalls.h"
#include "ModelWalkGapsA.h"
#include "ModelWalkViews.h"
#include "ModelWalkGapsB.h"

namespace modelwalk {

class Walk {
 public:
  explicit Walk(unsigned Seed) : Rng(Seed) {
    const int cols = 4 + Pick(3), rows = 6 + Pick(5);
    G->SetColCount(cols);
    G->SetRowCount(rows);
    G->SetUndoRedo(U.get());
    for (int c = 0; c < cols; ++c) {
      M.ColIds.push_back(M.NextColId++);
      M.ColShown.push_back(true);
    }
    for (int r = 0; r < rows; ++r) {
      M.Shown.push_back(M.NewRow());
      for (int c = 0; c < cols; ++c) SetText(c, r, Text());
    }
    M.Steps.clear();
    M.Level = 0;
    U->Reset();
    G->SetColumnOrder();
    for (int c = 0; c < cols; ++c) M.Order.push_back(c);
    // The disabled rows' list kept in step with rows put in and taken out; a disabled row is
    // not skipped, so that the flag changes nothing else the walk does.
    G->UseEnabledRows = true;
    G->Navigation()->SkipDisabledRows = false;
    // What the exchange steps need: a window to drag in, cells a paste may write.
    for (TRivErodovOzar* g : {G.get(), T.get()}) {
      g->SetBounds(0, 0, 1200, 1400);
      g->SetOptions(g->Options() + goEditing + goRangeSelect);
      g->DragDropSettings()->SetOleDropTarget(true);
      g->DragDropSettings()->OleDropSource = true;
      g->SetDelimiter(',');
    }
    if (Pick(2) == 0) T->SetBiDiMode(bdRightToLeft);
    if (Pick(3) == 0) G->SetBiDiMode(bdRightToLeft);
    T->SetColCount(5);
    T->SetRowCount(7);
    TT.assign(7, Texts(5));
    TC.assign(7, Texts(5));
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 5; ++c) {
        TT[r][c] = Text();
        T->SetCells(c, r, TT[r][c]);
      }
    // Most walks of an even seed start with a node over some rows, now and then another inside
    // it, one of them contracted (contracted and nested nodes are rare otherwise); an odd seed
    // draws nothing for it, so it walks as it did before nodes started the walks.
    // MODELWALK_NODES=1 starts every seed so, MODELWALK_NODES=0 none.
    static const char* const nodesSet = std::getenv("MODELWALK_NODES");
    const bool nodes = nodesSet == nullptr ? Seed % 2 == 0 : std::atoi(nodesSet) != 0;
    if (nodes && Pick(4) != 0) NodesAtStart();
  }
  void NodesAtStart() {
    const int first = G->FixedRows(), rows = G->RowCount();
    if (rows - first < 3) return;
    const int d = first + Pick(rows - first - 2);
    const int span = 2 + Pick(std::min(3, rows - d - 1));
    G->AddNode(d, span);
    ++M.NumNodes;
    M.Shown[static_cast<size_t>(d)].Carried[0] = "#N" + std::to_string(span) + "-";
    int inner = -1, innerSpan = 0;
    if (span >= 3 && Pick(2) == 0) {
      inner = d + 1;
      innerSpan = 2 + Pick(span - 2);
      G->AddNode(inner, innerSpan);
      ++M.NumNodes;
      M.Shown[static_cast<size_t>(inner)].Carried[0] = "#N" + std::to_string(innerSpan) + "-";
    }
    const bool innerOne = inner >= 0 && Pick(2) == 0;
    const int node = innerOne ? inner : d, n = innerOne ? innerSpan : span;
    G->ContractNode(node);
    M.Shown[static_cast<size_t>(node)].Carried[0] = "#N" + std::to_string(n) + "+";
    for (int k = 1; k < n; ++k) M.Store.push_back(Stored{node + k, M.Shown[static_cast<size_t>(node + k)], -2});
    M.Shown.erase(M.Shown.begin() + node + 1, M.Shown.begin() + node + n);
  }
  ~Walk() {
    if (LeftOpen.Open) CloseLeftOpen(*this);
    G->SetUndoRedo(nullptr);
  }

  int Pick(int n) { return n <= 0 ? 0 : static_cast<int>(Rng() % static_cast<unsigned>(n)); }
  String Text() {
    static const char* const letters = "abcd";
    String s;
    for (int i = 0, n = 1 + Pick(2); i < n; ++i) s += letters[Pick(4)];
    return s;
  }
  void SetText(int c, int r, const String& t) {
    G->SetCells(c, r, t);
    if (M.Covered(c, r))
      M.BaseRow().Cells[M.Bc] = t;
    else
      M.Shown[r].Cells[c] = t;
  }
  // The rows between the header rows and the footer rows.
  int DataRows() const { return G->RowCount() - G->FixedRows() - G->FixedFooters(); }
  // The step about to run leaves node levels where they stand.
  void LevelsLeft() {
    if (M.NumNodes > 0) M.LevelsKept = false;
  }

  // One random step; the name says what was done, for the failure message. A step that did
  // nothing of its own after something before it (a split, tags taken out) still counts: the
  // grid is compared after it as after any other.
  std::string Step() {
    std::ostringstream name;
    const std::string step = Drawn(name);
    if (!step.empty()) return step;
    std::string done = name.str();
    if (const size_t filter = done.find("] "); done.rfind("[", 0) == 0 && filter != std::string::npos) done.erase(0, filter + 2);
    return done.empty() ? std::string() : name.str() + "(then nothing)";
  }

  std::string Drawn(std::ostringstream& name) {
    LetGoOfEndedEdit(*this);
    const bool filtered = M.Levels > 0;
    if (filtered) name << "[" << M.Levels << " filter level" << (M.Levels > 1 ? "s] " : "] ");
    // check boxes and undo come twice as often: their meeting with hidden rows is what counts
    // MODELWALK_KINDS=n draws from the first n kinds alone: a seed found before the walk grew
    // takes the steps it took then.
    static const int kinds = std::getenv("MODELWALK_KINDS") != nullptr ? std::atoi(std::getenv("MODELWALK_KINDS")) : 119;
    const int drawn = ForcedKind >= 0 ? ForcedKind : Pick(kinds);
    const int kind = drawn == 37 ? 31 : drawn == 38 ? 14 : drawn;
    if (const char* skip = std::getenv("MODELWALK_SKIP"))
      if (std::string("," + std::string(skip) + ",").find("," + std::to_string(kind) + ",") != std::string::npos) return "";
    // Tags left in the grid come out after a few steps, and right before a step whose result
    // carries them as text by design (CarriesTags).
    if (!TagsIn.empty() && (--TagsInSteps <= 0 || CarriesTags(kind))) return TakeOutTagsStep(*this, name);
    // A footer row left standing goes after a few steps, and right before a step that cannot
    // meet it (MeetsFooter).
    if (FooterIn != 0 && (--FooterInSteps <= 0 || !MeetsFooter(kind))) return TakeDownFooterStep(name);
    // MODELWALK_FOOTER=1 shows the footer row on a third of the steps it is down, and leaves it
    // standing 20 to 40 steps: the routines meet it far more often than the plain walk lets them.
    if (FooterStress() && FooterIn == 0 && Pick(3) == 0)
      if (std::string shown = LeaveFooterStep(name); !shown.empty()) return shown;
    // The block lives through edits, undo, redo, hidden columns and the writers of blocks of
    // cells; it is split before the rest.
    const bool blockWrite = kind == 25 || kind == 26 || kind == 29 || kind == 40 || kind == 41;
    // Rows and columns inserted or removed inside the block grow or shrink it, hidden rows of
    // it included.
    const bool rowsChange = kind == 6 || kind == 7 || kind == 19 || kind == 23;
    const bool reshapes = kind == 8 || kind == 9 || rowsChange;
    // Moves and swaps of rows and columns carry the block whole or are refused (BlockFollows).
    const bool moves = kind == 10 || kind == 11 || kind == 16 || kind == 18;
    // Rows hidden and shown by hand, by filter levels and by nodes: the block stands on.
    const bool hides = kind == 4 || kind == 5 || kind == 13 || kind == 20 || kind == 21 || kind == 22 || kind == 33;
    // While rows are hidden the block is kept by its rows' ids through every step that hides,
    // shows, inserts, removes, moves or clears rows (the clears and the reshapes of the rules'
    // steps too).
    // The rows removed or hidden by the selection and by check box too.
    const bool byIds = hides || (!M.Store.empty() && (rowsChange || kind == 10 || kind == 18 || (kind >= 44 && kind < 54)));
    struct FollowBlock {
      Walk* W;
      bool On;
      ~FollowBlock() {
        if (On) W->FollowBlockIds();
      }
    } follow{this, byIds};
    if (byIds) KeepBlockIds();
    // Sorts meet the block standing (SortRefused).
    const bool sorts = kind == 12 || kind == 36;
    if (M.Bc >= 0 && !blockWrite && !reshapes && !moves && !hides && !sorts && kind < 44 && kind != 0 && kind != 1 && kind != 2 && kind != 3 && kind != 14 && kind != 15) {
      Split(name);
      if (kind == 17) return name.str();
    }
    // Cell writers 83-86, tags and headers 87-90, sorts, filter levels, footers and row blocks
    // 91-94, cell graphics 95-98, sizes and kept column states 99-100, the base grid's cell
    // stores 101-102.
    // A pick in a column's filter drop-down (103) and a caller's own work on the object slots
    // (104).
    // Ctrl+A with the data steps over its selection, FixedColAlways through hidden columns, and
    // the routines that reach past what is shown (105-107).
    // The writers of lines, of the block's stored text, of the current cell and the editor's,
    // the headers shown again, rows appended and filtered one by one, the cell checker and the
    // other grid's cells assigned (108-114).
    // The editors a caller ends by a routine, the rich edit's text (117); the controls in a
    // cell's mark-up and the spans of contracted nodes (118).
    if (kind >= 117) return GapsBStep(*this, name, kind - 117);
    // The sort by indexes and the mouse's routines (115), the platform's moves, a dropped file
    // and the drop-down's grid (116).
    if (kind >= 115 && kind < 117) return GapsAStep(*this, name, kind - 115);
    if (kind >= 108) return CallsStep(*this, name, kind - 108);
    if (kind >= 105) return StandingStep(*this, name, kind - 105);
    if (kind == 103) return FilterChoiceStep(*this, name);
    if (kind == 104) return SlotsStep(*this, name);
    if (kind >= 99) return SizesStep(*this, name, kind - 99);
    if (kind >= 95) return GraphicsStep(*this, name, kind - 95);
    if (kind >= 91) return OrderStep(*this, name, kind - 91);
    if (kind >= 87) return TagsStep(*this, name, kind - 87);
    if (kind >= 83) return WritersStep(*this, name, kind - 83);
    if (kind >= 79) return MoreStep(*this, name, kind - 79);
    // The editor left open by Tab through the steps that follow, and a value refused as rows
    // move (ModelWalkEditor.h).
    if (kind == 77) return TabAppendStep(*this, name);
    if (kind == 78) return RefusedAsRowsMoveStep(*this, name);
    // The grouped grid's calculations (75) and the columns merged by content (76).
    if (kind == 75) return GroupStep(*this, name, true);
    if (kind == 76) return MergedColumnsStep(*this, name);
    // Nodes with ExpandOne, and column 0's moves under nodes (ModelWalkNodes.h).
    if (kind == 73 || kind == 74) return NodesStep(*this, name, kind - 73);
    // The editor through keys (ModelWalkEdits.h).
    if (kind == 72) return EditsStep(*this, name, kind - 72);
    if (kind >= 66) return PropsStep(*this, name, kind - 66);
    if (kind >= 62) return ChecksStep(*this, name, kind - 62);
    if (kind >= 58) return kind == 58 ? GroupStep(*this, name) : kind == 59 ? ResizerStep(*this, name)
                         : kind == 60 ? SwapCellsStep(*this, name) : DatabaseStep(*this, name);
    if (kind >= 52) return RoutinesStep(*this, name, kind - 52);
    if (kind >= 44) return RulesStep(*this, name, kind - 44);
    if (kind >= 42) {
      if (M.Bc >= 0) Split(name);
      return HiddenRoutineStep(*this, name);
    }
    if (blockWrite) {
      // The writers of blocks meet a merged block often; a block over a control (a check box,
      // a radio button, a button, a node) is split first: a write into it is the control's.
      if (M.Bc < 0 && Pick(2) == 0) MakeBlock(name, 3, 2);
      if (M.Bc >= 0 && BlockHoldsControls()) Split(name);
    }
    const int rows = G->RowCount();
    switch (kind) {
      case 0:
      case 1: {  // an edit by display cell, registered for undo
        const int dc = Pick(G->ColCount()), r = Pick(rows);
        const int c = G->RealColIndex(dc);
        // The value before the edit is the cell's as it was before the search tagged it.
        const String old = G->UntaggedCells(c, r), t = Text();
        name << "edit (" << dc << "," << r << ") " << t;
        SetText(c, r, t);
        U->RegisterChange(c, r, old, t);
        M.Register(M.Shown[r].Id, c, old, t);
        break;
      }
      case 2: {  // hide a column
        const int dc = Pick(G->ColCount());
        const int c = G->RealColIndex(dc);
        name << "hide column " << c;
        G->HideColumn(c);
        if (M.ShownCols() > 1) M.ColShown[c] = false;
        break;
      }
      case 3: {  // show a column
        const int c = Pick(M.Cols());
        name << "show column " << c;
        G->UnHideColumn(c);
        M.ColShown[c] = true;
        break;
      }
      case 4: {  // hide a data row by hand, under filter levels too
        if (DataRows() < 2) return "";
        // now and then the block's first shown row: its cells stand in for the hidden base
        const int d = M.Bc >= 0 && M.By > 1 && M.Br >= G->FixedRows() && Pick(2) == 0 ? M.Br : G->FixedRows() + Pick(DataRows());
        SplitIfHidesBlock([d](int r) { return r == d; }, name);
        HideByHand(d, name);
        break;
      }
      case 5: {  // show hidden rows, under filter levels too
        if (M.Store.empty()) return "";
        if (Pick(3) == 0) {
          name << "show all rows";
          G->UnHideRowsAll();
          // a contracted node over data rows is open afterwards, however its rows were hidden
          while (!M.Store.empty()) UnHide(M.Store.front().Idx, true);
          OpenModelNodesHidingNone();
        } else {
          const int r = M.Store[Pick(static_cast<int>(M.Store.size()))].Idx;
          name << "show row " << r;
          G->UnHideRow(r);
          UnHide(r);
          // the last row a contracted node hid shown again: the node is open
          OpenModelNodesHidingNone();
        }
        break;
      }
      case 6: {  // insert rows at a display row, under filter levels too
        const int d = 1 + Pick(rows), n = 1 + Pick(2);
        name << "insert " << n << " rows at " << d;
        LevelsLeft();
        // hidden rows from the new rows' place on keep their neighbours
        G->InsertRows(d, n);
        // under the floating footer the new rows go above its row, also those put in after it;
        // fixed footer rows set by hand are rows like any other to the insertion
        InsertModelRows(FooterIn == 1 ? std::min(d, rows - 1) : d, n);
        break;
      }
      case 7: {  // remove rows at a display row, under filter levels too
        if (DataRows() < 3) return "";
        const int d = G->FixedRows() + Pick(DataRows() - 1);
        const int n = 1 + Pick(std::min(2, rows - d - 1));
        name << "remove " << n << " rows at " << d;
        G->RemoveRows(d, n);
        RemoveModelRows(d, n);
        break;
      }
      case 8: {  // insert a column at a real column
        const int c = 1 + Pick(M.Cols());
        name << "insert column " << c;
        G->InsertCols(c, 1);
        M.ColInserted(c);
        M.ColIds.insert(M.ColIds.begin() + c, M.NextColId++);
        M.ColShown.insert(M.ColShown.begin() + c, true);
        for (Row* r : M.AllRows()) {
          r->Cells.insert(r->Cells.begin() + c, String());
          r->Carried.insert(r->Carried.begin() + c, String());
        }
        break;
      }
      case 9: {  // remove a column at a real column, or cut the column count and put it back
        if (M.Cols() < 4) return "";
        if (Pick(3) == 0) {
          // The cut columns come back with their cells; what is kept by column (the recorded
          // order) lets them go, and they join it again where they stand when they come back.
          // Not over a hidden column or the block.
          const int k = 1 + Pick(2), all = M.Cols();
          bool cuts = G->ColCount() - k >= 2;
          for (int c = all - k; c < all && cuts; ++c) cuts = M.ColShown[static_cast<size_t>(c)] && (M.Bc < 0 || c >= M.Bc + M.Bx);
          if (!cuts) return "";
          name << "column count cut by " << k << " and put back";
          G->SetColCount(G->ColCount() - k);
          for (const String& broken : G->CheckGridRules({}, false, true)) ADD_FAILURE() << name.str() << ": cut, rule broken: " << broken;
          G->SetColCount(G->ColCount() + k);
          for (int c = all - 1; c >= all - k; --c) M.OrderColRemoved(c);
          // The narrowing's column went with the cut ones: it does not come back with them.
          if (M.NarrowCol() >= all - k) M.NarrowColId = 0;
          for (int c = all - k; c < all; ++c) M.OrderColInserted(c);
          break;
        }
        const int c = 1 + Pick(M.Cols() - 1);
        if (M.ColShown[c] && M.ShownCols() < 3) return "";
        name << "remove column " << c;
        G->RemoveCols(c, 1);
        M.ColRemoved(c);
        M.ColIds.erase(M.ColIds.begin() + c);
        M.ColShown.erase(M.ColShown.begin() + c);
        for (Row* r : M.AllRows()) {
          r->Cells.erase(r->Cells.begin() + c);
          r->Carried.erase(r->Carried.begin() + c);
        }
        break;
      }
      case 10: {  // move a data row, under filter levels too: hidden rows keep their real rows
        if (DataRows() < 2) return "";
        int from = G->FixedRows() + Pick(DataRows()), to = G->FixedRows() + Pick(DataRows());
        // a footer row standing keeps its place: a move from it or onto it is refused
        if (G->FixedFooters() > 0 && Pick(4) == 0) {
          const int footer = rows - 1 - Pick(G->FixedFooters());
          if (Pick(2) == 0) from = footer;
          else to = footer;
          name << "move row " << from << " to " << to << ", refused (a footer row)";
          MoveRowBy(from, to);
          break;
        }
        // and a header row its place among the header rows: a move between them and the data
        // rows is refused
        if (G->FixedRows() > 0 && Pick(6) == 0) {
          const int header = Pick(G->FixedRows());
          if (Pick(2) == 0) from = header;
          else to = header;
          name << "move row " << from << " to " << to << ", refused (a header row)";
          MoveRowBy(from, to);
          break;
        }
        // Now and then the row of a contracted node that hides rows, or a row moved onto its
        // place, since a random pick meets one rarely.
        if (const std::vector<int> nodes = NodesHidingRows(); !nodes.empty() && Pick(2) == 0) {
          const int n = nodes[static_cast<size_t>(Pick(static_cast<int>(nodes.size())))];
          if (Pick(2) == 0) from = n;
          else to = n;
        }
        name << "move row " << from << " to " << to;
        LevelsLeft();
        // the shown rows move among the real rows the shown places stand for; a contracted
        // node takes the rows it hides along
        const std::vector<int> whole = M.NumNodes > 0 && !M.Store.empty() ? WholeMoveReals(from, to) : std::vector<int>();
        const auto realTo = [&](int r) {
          if (!whole.empty()) return whole[static_cast<size_t>(r)];
          if (M.IsHidden(r)) return r;
          const int d = r - M.Below(r);
          return d >= std::min(from, to) && d <= std::max(from, to) ? M.RealRow(LineMoves::MovedIndex(d, from, to)) : r;
        };
        int blockTop = -1;
        if (!whole.empty() && M.Bc >= 0)
          if (const std::vector<int> reals = BlockReals(); !reals.empty()) blockTop = whole[static_cast<size_t>(reals[0])];
        MoveRowBy(from, to);
        if (!BlockFollows([](int c) { return c; }, realTo)) break;
        Row moved = M.Shown[from];
        M.Shown.erase(M.Shown.begin() + from);
        M.Shown.insert(M.Shown.begin() + to, moved);
        if (!whole.empty()) {
          for (Stored& x : M.Store) x.Idx = whole[static_cast<size_t>(x.Idx)];
          if (blockTop >= 0 && M.Bc >= 0 && M.BIds.empty()) M.Br = blockTop - M.Below(blockTop);
        }
        KeepModelNodes();
        break;
      }
      case 11: {  // move a column by display index
        if (G->ColCount() < 3) return "";
        const int from = 1 + Pick(G->ColCount() - 1), to = 1 + Pick(G->ColCount() - 1);
        const int rf = M.RealCol(from), rt = M.RealCol(to);
        name << "move column " << from << " to " << to;
        MoveColumnBy(from, to);
        if (!BlockFollows([=](int c) { return LineMoves::MovedIndex(c, rf, rt); }, [](int r) { return r; })) break;
        MoveModelColumn(rf, rt);
        break;
      }
      case 12: {  // a sort, then perhaps its undo, under filter levels too
        if (DataRows() < 2) return "";
        const int dc = Pick(G->ColCount());
        const int c = G->RealColIndex(dc);
        const bool down = Pick(2) == 1;
        name << "sort on " << dc << (down ? " down" : " up");
        LevelsLeft();
        G->InitSortXRef();
        std::vector<int> beforeIds;  // every row by its real row before the sort
        for (int r = 0; r < static_cast<int>(M.Shown.size() + M.Store.size()); ++r)
          if (const Row* x = RealRowOf(r)) beforeIds.push_back(x->Id);
        // the footer rows stay where they are
        const int footers = G->FixedFooters();
        const bool refused = SortRefused(footers);
        G->Sort(c, down ? sdDescending : sdAscending);
        if (!refused) AdoptSort(c, down, footers);
        if (Pick(2) == 0) {
          name << ", unsorted";
          G->QUnSort();
          // the rows back in their old order, each as the sort left it (a node's span kept
          // inside the rows stays so); a row a contracted node hid before the sort and the sort
          // showed, taking the node away from it, stays shown at its old place
          std::vector<Row> back;
          const int blockRow = M.Bc >= 0 ? M.Shown[static_cast<size_t>(M.Br)].Id : 0;
          for (const int id : beforeIds) {
            const auto shown = std::find_if(M.Shown.begin(), M.Shown.end(), [id](const Row& x) { return x.Id == id; });
            if (shown == M.Shown.end()) continue;
            if (M.Bc >= 0 && id == blockRow) M.Br = static_cast<int>(back.size());
            back.push_back(*shown);
          }
          M.Shown = back;
          KeepModelNodes();
        }
        break;
      }
      case 13: {  // a filter level, or its removal
        if (M.Levels < 2 && Pick(3) != 0) {
          const int dc = Pick(G->ColCount());
          const int c = G->RealColIndex(dc);
          const String letter(1, "abcd"[Pick(4)]);
          RememberFilterFixed(G->FixedRows());
          const int fixed = M.FilterFixed;
          name << "filter " << c << " on " << letter;
          // the filter reads each cell as it shows: a covered one as its block
          // the footer rows are tested by no filter
          const int end = rows - G->FixedFooters();
          const auto hides = [&](int r) { return r >= fixed && r < end && M.Shows(c, r).substr(0, 1) != letter; };
          SplitIfHidesBlock(hides, name);
          G->Filter()->Clear();  // a narrowing leaves its condition there
          TFilterData* f = G->Filter()->Add();
          f->Column = static_cast<int16_t>(c);
          f->Condition = letter + "*";
          G->ApplyFilter();
          G->Filter()->Clear();
          HideLevel(hides);
        } else if (M.Levels > 0) {
          name << "remove filter level " << M.Levels;
          G->RemoveLastFilter();
          UnHideLevel();
        } else {
          return "";
        }
        break;
      }
      case 16: {  // swap two shown columns
        if (G->ColCount() < 3) return "";
        const int a = 1 + Pick(G->ColCount() - 1);
        if (Pick(4) == 0) {
          // a column outside the grid (before it, past the shown columns or past the hidden
          // ones too) has nothing to swap with: nothing changes
          const int outside[] = {-1, G->ColCount(), G->AllColCount(), G->AllColCount() + 1};
          const int b = outside[Pick(4)];
          const bool first = Pick(2) == 0;
          name << "swap columns " << (first ? b : a) << " and " << (first ? a : b) << ", one outside the grid";
          G->SwapColumns(first ? b : a, first ? a : b);
          break;
        }
        const int b = 1 + Pick(G->ColCount() - 1);
        const int ra = M.RealCol(a), rb = M.RealCol(b);
        name << "swap columns " << a << " and " << b;
        G->SwapColumns(a, b);
        if (ra != rb && BlockFollows([=](int c) { return c == ra ? rb : c == rb ? ra : c; }, [](int r) { return r; })) {
          for (Row* r : M.AllRows()) {
            std::swap(r->Cells[ra], r->Cells[rb]);
            std::swap(r->Carried[ra], r->Carried[rb]);
          }
          std::swap(M.ColIds[ra], M.ColIds[rb]);
        }
        break;
      }
      case 17: {  // merge a block, the current cell inside it
        if (!MakeBlock(name, 2, 2)) return "";
        break;
      }
      case 18: {  // swap two data rows
        if (DataRows() < 2) return "";
        // a row outside the grid swaps nothing
        const int span = DataRows() + 2;
        int a = G->FixedRows() + Pick(span), b = G->FixedRows() + Pick(span);
        // now and then a header row, which trades places with no data row
        if (G->FixedRows() > 0 && Pick(6) == 0) a = Pick(G->FixedRows());
        name << "swap rows " << a << " and " << b;
        LevelsLeft();
        G->SwapRows(a, b);
        // a footer row standing takes part in no swap
        bool footer = (a < rows && ReachesFooter(a)) || (b < rows && ReachesFooter(b));
        if (footer) name << ", refused (a footer row)";
        if (!footer && a < G->FixedRows() && b < rows) {
          name << ", refused (a header row)";
          footer = true;
        }
        // a contracted node is its row and the rows it hides: a swap would part them
        if (!footer && a < rows && b < rows && a != b && (CarriesHiddenRows(a) || CarriesHiddenRows(b))) {
          name << ", refused (a contracted node)";
          footer = true;
        }
        const int ra = a < rows ? M.RealRow(a) : -1, rb = b < rows ? M.RealRow(b) : -1;
        if (!footer && a < rows && b < rows && BlockFollows([](int c) { return c; }, [=](int r) { return r == ra ? rb : r == rb ? ra : r; }))
          std::swap(M.Shown[a], M.Shown[b]);
        KeepModelNodes();
        break;
      }
      case 19: {  // remove rows by copying the rows below over them, under filter levels too
        if (DataRows() < 3) return "";
        const int d = G->FixedRows() + Pick(DataRows() - 1);
        const int n = 1 + Pick(std::min(2, rows - d - 1));
        name << "remove " << n << " rows at " << d << " by copying";
        G->RemoveRowsEx(d, n);
        RemoveModelRows(d, n);
        break;
      }
      case 20: {  // hide a run of shown rows that follow each other, under filter levels too
        if (DataRows() < 3) return "";
        const int d = G->FixedRows() + Pick(DataRows() - 1);
        const int n = 1 + Pick(std::min(2, rows - d - 1));
        const int from = M.RealRow(d);
        for (int i = 1; i < n; ++i)
          if (M.RealRow(d + i) != from + i) return "";
        name << "hide rows " << from << ".." << from + n - 1 << " by copying";
        SplitIfHidesBlock([=](int r) { return r >= d && r < d + n; }, name);
        G->HideRowsEx(from, from + n - 1);
        for (int i = 0; i < n; ++i) {
          const int at = M.Below(from + i);
          M.Store.insert(M.Store.begin() + at, Stored{from + i, M.Shown[d], -1});
          M.Shown.erase(M.Shown.begin() + d);
        }
        break;
      }
      case 21: {  // hide a list of display rows as one more level
        if (M.Levels >= 2 || DataRows() < 2) return "";
        std::vector<int> list;
        for (int r = G->FixedRows(); r < rows; ++r)
          if (Pick(3) == 0) list.push_back(r);
        // now and then every row, the header ones too: the last row stays on screen
        if (Pick(6) == 0) {
          list.clear();
          for (int r = 0; r < rows; ++r) list.push_back(r);
        }
        if (list.empty()) return "";
        name << "hide row list of " << list.size() << " from " << list.front();
        // a list that holds a footer row is refused whole: the footer rows stay shown
        if (list.back() >= rows - G->FixedFooters()) {
          name << ", refused (a footer row)";
          G->HideRowList(list);
          break;
        }
        const bool everyRow = static_cast<int>(list.size()) == rows;  // the last row then stays
        SplitIfHidesBlock([&](int r) { return !(everyRow && r == rows - 1) && std::find(list.begin(), list.end(), r) != list.end(); }, name);
        if (M.Levels == 0) M.FilterFixed = G->FixedRows();
        G->HideRowList(list);
        if (static_cast<int>(list.size()) == rows) list.pop_back();
        HideLevel([&list](int r) { return std::find(list.begin(), list.end(), r) != list.end(); });
        break;
      }
      case 22: {  // typed narrowing: one letter more or less, or a new text
        // "&" joins filter terms: typed, it is text that no cell holds.
        const String letter(1, "abcd&"[Pick(5)]);
        String cond;
        int col = M.NarrowCol();
        const int choice = Pick(3);
        if (choice == 0 && M.LastNarrow.size() < 2 && M.Levels == static_cast<int>(M.LastNarrow.size())) {
          cond = M.LastNarrow + letter;
          if (M.LastNarrow.empty()) col = G->RealColIndex(Pick(G->ColCount()));
        } else if (choice == 1 && !M.LastNarrow.empty()) {
          cond = M.LastNarrow.substr(0, M.LastNarrow.size() - 1);
        } else {
          cond = Pick(4) == 0 ? String() : letter;
          col = G->RealColIndex(Pick(G->ColCount()));
        }
        if (M.Levels >= 3 && cond.size() > M.LastNarrow.size()) return "";
        if (col < 0) return "";  // the column narrowed on last is gone
        name << "narrow down on " << col << " to '" << cond << "'";
        if (!cond.empty()) {
          const int low = std::min(G->FixedRows(), M.Levels > 0 ? M.FilterFixed : G->FixedRows());
          // the typed text is looked for in each cell as it shows: a covered one as its block
          SplitIfHidesBlock([&](int r) { return r >= low && r < rows - G->FixedFooters() && M.Shows(col, r).find(cond) == String::npos; }, name);
        }
        // The narrowing keeps a fixed row always: a grid without one counts its first row as fixed.
        const int fixedAtNarrow = std::max(G->FixedRows(), 1);
        G->NarrowDown(cond, col);
        // The narrowing leaves its condition standing, and a standing condition goes with its
        // column, showing the rows it hid (a unit test holds that); the model keeps levels
        // only, so the condition is taken away here. Later narrowings make their own.
        G->Filter()->Clear();
        // A text in another column than the last one starts over.
        const bool sameColumn = M.LastNarrow.empty() || M.ColIds[col] == M.NarrowColId;
        const bool oneMore = sameColumn && cond.size() == M.LastNarrow.size() + 1 &&
                             cond.compare(0, M.LastNarrow.size(), M.LastNarrow) == 0;
        const bool oneLess = sameColumn && !cond.empty() && M.LastNarrow.size() == cond.size() + 1 &&
                             M.LastNarrow.compare(0, cond.size(), cond) == 0;
        auto narrow = [&] {
          RememberFilterFixed(M.Levels == 0 ? G->FixedRows() : fixedAtNarrow);
          const int fixed = M.FilterFixed;
          // the footer rows are no data rows: the narrowing's filter leaves them
          const int end = static_cast<int>(M.Shown.size()) - G->FixedFooters();
          HideLevel([&](int r) { return r >= fixed && r < end && M.Shows(col, r).find(cond) == String::npos; });
          M.NarrowColId = M.ColIds[col];
          M.NarrowSteps.emplace_back(cond, M.Levels);
        };
        // A step back shows a level again only when the level below is the shorter text's.
        auto& steps = M.NarrowSteps;
        while (!steps.empty() && steps.back().second > M.Levels) steps.pop_back();
        const size_t n = steps.size();
        const bool belowHoldsIt = n >= 2 && steps[n - 1].second == M.Levels && steps[n - 1].first == M.LastNarrow &&
                                  steps[n - 2].first == cond;
        if (oneMore) {
          narrow();
        } else if (oneLess && belowHoldsIt) {
          UnHideLevel();
          steps.pop_back();
        } else {
          while (M.Levels > 0) UnHideLevel();
          steps.clear();
          // The rows shown again move the block: the new narrowing reads its cells where it
          // stands now.
          FollowBlockIds();
          if (!cond.empty()) narrow();
        }
        M.LastNarrow = cond;
        break;
      }
      case 23: {  // remove the rows of the selected rectangle, under filter levels too
        if (DataRows() < 3) return "";
        const int d = G->FixedRows() + Pick(DataRows() - 1);
        const int n = 1 + Pick(std::min(2, rows - d - 1));
        name << "remove selected rows " << d << ".." << d + n - 1;
        // The rows are selected in a column whose cells can be current: the grid keeps a
        // selection out of the node column, and would remove the rows it had selected before.
        const int dc = FirstCurrentColumn();
        if (dc < 0) return "";
        const TGridRect want{dc, d, dc, d + n - 1};
        G->SetSelection(want);
        if (G->Selection().Top != want.Top || G->Selection().Bottom != want.Bottom) return name.str() + " (not reached)";
        G->RemoveSelectedRows();
        RemoveModelRows(d, n);
        break;
      }
      case 24: {  // remove the columns of the selected rectangle
        if (G->ColCount() < 4) return "";
        const int l = G->FixedCols() + Pick(G->ColCount() - G->FixedCols() - 2);
        const int r = l + Pick(2);
        const int rl = M.RealCol(l), rr = M.RealCol(r);
        name << "remove selected columns " << l << ".." << r;
        G->SetSelection(TGridRect{l, G->FixedRows(), r, G->FixedRows()});
        G->RemoveSelectedCols();
        bool column0 = false;
        for (int c = rr; c >= rl; --c) {
          if (!M.ColShown[c]) continue;  // a hidden column between the selected ones stays
          M.OrderColRemoved(c);
          column0 = column0 || c == 0;
          M.ColIds.erase(M.ColIds.begin() + c);
          M.ColShown.erase(M.ColShown.begin() + c);
          for (Row* x : M.AllRows()) {
            x->Cells.erase(x->Cells.begin() + c);
            x->Carried.erase(x->Carried.begin() + c);
          }
        }
        // The nodes go with column 0, shown or hidden rows alike; the node graphics the column
        // that takes its place brings are nodes there.
        if (column0) {
          M.NumNodes = 0;
          for (Row* x : M.AllRows()) M.NumNodes += IsNodeMark(x->Carried[0]) ? 1 : 0;
        }
        KeepModelNodes();  // the rows the nodes hid come back
        break;
      }
      case 25: {  // copy or cut a block to the clipboard and paste it elsewhere
        TGridRect from, to;
        if (!PickBlock(*G, from, to)) return "";
        // A grid with nodes never makes a cell of the node column current: a selection that
        // would end there, or a paste aimed there, stays where the selection stood.
        if (NodeColumnRefused(from.Right) || NodeColumnRefused(to.Left)) return "";
        if (M.Bc >= 0 && MeetsBlock(from)) Split(name);
        AimAtBlock(*G, from, to);
        if (NodeColumnRefused(to.Left)) return "";  // aimed there at the block, nothing done yet
        // The footer row is not selected: its row never becomes current, and with an editor
        // open the selection stays where the edit is. A paste whose lines reach it adds a row
        // above it for each of them.
        if (ReachesFooter(from.Bottom) || ReachesFooter(to.Top)) return "";
        const bool fmt = Pick(2) == 0;
        const bool cut = Pick(2) == 0;
        // A text paste writes only editable cells, and a block whose base column is hidden or
        // shows among the fixed columns (a hidden column before it), or whose base is in a
        // fixed row, is not: it is split first.
        if (!fmt && M.Bc >= 0 && (!M.ColShown[static_cast<size_t>(M.Bc)] || DisplayOf(M.Bc) < G->FixedCols() || M.Br < G->FixedRows()))
          Split(name);
        name << (cut ? "cut " : "copy ") << Describe(from) << (fmt ? " as cells" : " as text") << ", paste at ("
             << to.Left << "," << to.Top << ")";
        G->Navigation()->AllowFmtClipboard = fmt;
        G->SetSelection(from);
        // An editor left open on the block has ended by now, its text the cell's (the model
        // took it through its hooks): the block is read after the selection moved there.
        const Block block = BlockOf(false, from, !fmt);
        if (cut) {
          G->CutSelectionToClipboard();
          // one undo step; as cells, what the cells carried goes too
          modelwalk::Step s;
          for (int r = from.Top; r <= from.Bottom; ++r)
            for (int c = from.Left; c <= from.Right; ++c) {
              s.push_back(Write(false, c, r, String()));
              if (fmt) CarriedAt(false, c, r).clear();
            }
          M.Register(s);
        } else {
          G->CopySelectionToClipboard();
        }
        G->SetSelection(TGridRect{to.Left, to.Top, to.Left, to.Top});
        // A selection inside the block widens to it: the paste starts at the block's first
        // shown cell.
        TPoint at{to.Left, to.Top};
        // A selection holds no fixed cell: a block that starts among the fixed columns is
        // pasted into from its first column past them.
        if (M.InBlock(M.RealCol(to.Left), to.Top)) at = TPoint{std::max(FirstShownOfBlock(), G->FixedCols()), M.Br};
        // the lines reaching the footer row go into rows added above it
        Block above = block;
        const int grown = CutAtFooter(above, at.Y), first = G->RowCount() - G->FixedFooters();
        if (grown > 0) name << ", " << grown << " line(s) past the footer";
        G->PasteSelectionFromClipboard();
        if (Keeps(false, above, at.X, at.Y, fmt, true, grown > 0)) {
          GrowAboveFooters(first, grown);
          Drop(false, block, at.X, at.Y, fmt, true);
        }
        // A node is its graphic in column 0: one cut as a cell goes, one pasted there comes,
        // its span kept inside the rows.
        if (fmt) {
          M.NumNodes = 0;
          for (Row* x : M.AllRows()) M.NumNodes += IsNodeMark(x->Carried[0]) ? 1 : 0;
          KeepModelNodes();
        }
        break;
      }
      case 26:  // a block through the binary cell stream
        return BinaryStreamBlock(name, false);
      case 27:
      case 28:  // the whole grid saved in the text format or as CSV, cleared and loaded again
        return TextRoundTrip(name, kind == 27 ? 0 : 1);
      case 29: {  // cells dragged with the mouse, within the grid or between it and another
        const int way = Pick(3);
        TRivErodovOzar& source = way == 1 ? *T : *G;
        TRivErodovOzar& target = way == 0 ? *T : *G;
        TGridRect from, to;
        if (!PickBlock(source, from, to, &target)) return "";
        if (way != 1 && M.Bc >= 0 && MeetsBlock(from)) Split(name);
        if (way != 0) AimAtBlock(*G, from, to);
        // The footer row is no data: no drag starts there, nor is a drop aimed at it. A drop
        // from above it ends above it: as text its lines reaching it go into rows added above
        // it, as cells they are left out (and a move keeps its source when they held anything).
        if ((way != 1 && ReachesFooter(from.Bottom)) || (way != 0 && ReachesFooter(to.Top))) return "";
        if (!CellInView(source, from.Left, from.Top) || !CellInView(target, to.Left, to.Top)) return "";
        const bool move = Pick(2) == 0;
        // within the grid the place may overlap the dragged cells
        const TGridRect landed{to.Left, to.Top, to.Left + from.Right - from.Left, to.Top + from.Bottom - from.Top};
        // A drag starts only in a grid that is not editable, so a drag within one grid drops
        // into a grid that is not editable: a drop is written all the same.
        const bool fmt = Pick(2) == 0;
        name << (move ? "drag-move " : "drag-copy ") << Describe(from) << (fmt ? " as cells" : " as text")
             << (way == 0 ? " into the other grid" : way == 1 ? " from the other grid" : "") << " to (" << to.Left
             << "," << to.Top << ")";
        source.Navigation()->AllowFmtClipboard = fmt;
        // the dragged text is the cells' own (an empty check box cell gives none)
        Block block = BlockOf(way == 1, from);
        for (const Texts& row : block.Cells) {
          name << (&row == &block.Cells.front() ? " [" : " /");
          for (const String& t : row) name << " '" << t << "'";
        }
        name << " ]";
        source.SetSelection(from);
        // A drag starts only where a press does not open the editor, and never on a cell with
        // a button or a check box: there the press is the control's.
        const String& pressed = CarriedAt(way == 1, from.Left, from.Top);
        // In a grid with nodes a press in the node column (real column 0, when shown) of a data
        // row is the node column's.
        const bool control = IsPlainCheck(pressed) || IsDataCheck(pressed) || IsRadio(pressed) || KindOf(pressed).compare(0, 2, "#b") == 0 ||
                             (way != 1 && M.RealCol(from.Left) == 0 && M.NumNodes > 0);
        // In a narrow column the middle of a node's cell is its button: the press contracts
        // or expands the node.
        if (IsNodeMark(pressed)) return "";
        // A press on a radio group or a rating chooses an option or a rate: the cell's text.
        if (PressChooses(pressed)) return "";
        source.SetOptions(source.Options() - goEditing);
        // An editor left open on a dragged cell has ended by now, its text the cell's (the
        // model took it through its hooks): the dragged cells are read again.
        if (way != 1 && LeftOpen.Open) block = BlockOf(false, from);
        // what reaches the footer row, as it stands before the drop
        Block above = block;
        const int grown = way != 0 ? CutAtFooter(above, to.Top) : 0, first = G->RowCount() - G->FixedFooters();
        bool kept = false;  // cells left out that held something: a move keeps its source
        for (int i = static_cast<int>(above.Cells.size()); fmt && i < static_cast<int>(block.Cells.size()); ++i)
          for (size_t j = 0; j < block.Cells[static_cast<size_t>(i)].size(); ++j)
            kept = kept || !block.Cells[static_cast<size_t>(i)][j].empty() || block.Props[static_cast<size_t>(i)][j];
        if (grown > 0) name << ", " << grown << " line(s) past the footer" << (kept ? ", source kept" : "");
        const int effect = DragCells(source, from.Left, from.Top, target, to.Left, to.Top, move);
        source.SetOptions(source.Options() + goEditing);
        if (control) {
          if (effect != -1) ADD_FAILURE() << name.str() << ": a drag from a control started, effect " << effect;
          break;
        }
        // one empty cell as text is nothing to drag: no drag starts, and nothing changes
        const bool nothing = !fmt && block.Cells.size() == 1 && block.Cells[0].size() == 1 && block.Cells[0][0].empty();
        if (nothing) {
          if (effect != -1) ADD_FAILURE() << name.str() << ": a drag of nothing started, effect " << effect;
          break;
        }
        // A drop that would put two values into the block writes nothing and reports no
        // effect: a move keeps its source cells.
        const bool keeps = Keeps(way == 0, above, to.Left, to.Top, fmt, false, grown > 0 && !fmt);
        if (effect != static_cast<int>(!keeps ? DROPEFFECT_NONE : move && !kept ? DROPEFFECT_MOVE : DROPEFFECT_COPY))
          ADD_FAILURE() << name.str() << ": the drag ended with effect " << effect;
        if (!keeps) break;
        // A move empties the source cells the drop did not write.
        if (fmt) {
          Drop(way == 0, above, to.Left, to.Top, fmt);
        } else {
          GrowAboveFooters(first, grown);
          Drop(way == 0, block, to.Left, to.Top, fmt);
        }
        if (move && !kept)
          for (int r = from.Top; r <= from.Bottom; ++r)
            for (int c = from.Left; c <= from.Right; ++c) {
              if (way == 2 && c >= landed.Left && c <= landed.Right && r >= landed.Top && r <= landed.Bottom) continue;
              Write(way == 1, c, r, String());
              CarriedAt(way == 1, c, r).clear();
            }
        // as with a paste of cells: a node dropped over goes, its hidden rows back
        if (fmt && way != 0) {
          M.NumNodes = 0;
          for (Row* x : M.AllRows()) M.NumNodes += IsNodeMark(x->Carried[0]) ? 1 : 0;
          KeepModelNodes();
        }
        break;
      }
      case 30: {  // a comment added to a cell or taken from it, in either grid
        const bool other = Pick(3) == 0;
        TRivErodovOzar& g = other ? *T : *G;
        const int dc = Pick(g.ColCount()), r = Pick(g.RowCount());
        const int c = g.RealColIndex(dc);
        if (Pick(3) == 0) {
          name << "remove comment (" << dc << "," << r << ")" << (other ? " of the other grid" : "");
          g.RemoveComment(c, r);
          if (CarriedAt(other, dc, r).compare(0, 1, "n") == 0) CarriedAt(other, dc, r).clear();
        } else {
          const String note = "n" + Text();
          name << "comment (" << dc << "," << r << ") " << note << (other ? " in the other grid" : "");
          g.AddComment(c, r, note);
          if (!other) GraphicReplaces(c, r);
          CarriedAt(other, dc, r) = note;
        }
        break;
      }
      case 31: {  // a check box added, toggled, or set through its real row (hidden or not)
        const int what = Pick(4);
        if (what == 0) {
          const int dc = Pick(G->ColCount()), r = Pick(rows);
          const int c = G->RealColIndex(dc);
          const bool data = Pick(2) == 0, state = Pick(2) == 0;
          name << (data ? "data " : "") << "check box (" << dc << "," << r << ")" << (state ? " ticked" : "");
          G->AddCheckBox(c, r, state, data);
          GraphicReplaces(c, r);
          Row& x = M.Shown[r];
          x.Carried[c] = data ? "#d" : (state ? "#c1" : "#c0");
          // a data box's text says its state: a text that is neither keeps nothing
          if (data && x.Cells[c] != "Y" && x.Cells[c] != "N") x.Cells[c] = state ? "Y" : "N";
        } else if (what < 3) {
          std::vector<std::pair<int, int>> boxes;
          for (int r = 0; r < rows; ++r)
            for (int c = 0; c < M.Cols(); ++c)
              if (M.ColShown[c] && (IsPlainCheck(M.Shown[r].Carried[c]) || IsDataCheck(M.Shown[r].Carried[c])))
                boxes.emplace_back(c, r);
          if (boxes.empty()) return "";
          const auto [c, r] = boxes[static_cast<size_t>(Pick(static_cast<int>(boxes.size())))];
          name << "toggle (" << G->DisplColIndex(c) << "," << r << ")";
          G->ToggleCheckBox(c, r);
          Row& x = M.Shown[r];
          bool state;
          if (IsPlainCheck(x.Carried[c])) {
            state = x.Carried[c][2] == '0';
            x.Carried[c] = PlainCheck(state, x.Carried[c]);
          } else {
            state = x.Cells[c] != "Y";
            x.Cells[c] = state ? "Y" : "N";
          }
          // registered as going from the other state's text to this one's, whatever the text was
          M.Register(modelwalk::Step{Change{x.Id, M.ColIds[c], state ? "N" : "Y", state ? "Y" : "N", true}});
          // now and then its row goes out of sight at once, for the undo to find it there
          if (M.Levels == 0 && r >= G->FixedRows() && r < rows - G->FixedFooters() && DataRows() >= 2 && Pick(2) == 0) {
            name << ", ";
            // by hand, or as the child of a node made on the row above it and contracted
            if (r > G->FixedRows() && M.RealRow(r) == M.RealRow(r - 1) + 1 && !IsContracted(x.Carried[0]) && Pick(2) == 0)
              HideByNode(r, name);
            else
              HideByHand(r, name);
          }
        } else {
          const int all = static_cast<int>(M.Shown.size() + M.Store.size());
          const int r = Pick(all), c = Pick(M.Cols());
          const bool state = Pick(2) == 0;
          Row* x = RealRowOf(r);
          if (x == nullptr || (!IsPlainCheck(x->Carried[c]) && !IsDataCheck(x->Carried[c]))) return "";
          name << "set check box (" << c << ", real " << r << ")" << (M.IsHidden(r) ? " hidden" : "") << " to " << state;
          G->SetCheckBoxState(c, r, state);
          if (IsPlainCheck(x->Carried[c]))
            x->Carried[c] = PlainCheck(state, x->Carried[c]);
          else
            x->Cells[c] = state ? "Y" : "N";
        }
        break;
      }
      case 32: {  // a button or a marker added to a cell or taken from it
        const int dc = Pick(G->ColCount()), r = Pick(rows);
        const int c = G->RealColIndex(dc);
        const int what = Pick(4);
        if (what == 0) {
          const String caption = "b" + Text();
          name << "button (" << dc << "," << r << ") " << caption;
          G->AddButton(c, r, 40, 16, caption, haLeft, vaTop);
          // a covered cell's goes to the block's base, as any graphic's
          if (!WorksOnBase(M, c, r)) GraphicReplaces(c, r);
          GraphicTarget(*this, c, r) = "#b" + caption;
          break;
        }
        String& carried = GraphicTarget(*this, c, r);
        switch (what) {
          case 1: {
            name << "remove button (" << dc << "," << r << ")";
            G->RemoveButton(c, r);
            if (KindOf(carried).compare(0, 2, "#b") == 0) carried.clear();
            // and the covered cell's own, out of sight
            String& own = M.Shown[r].Carried[c];
            if (KindOf(own).compare(0, 2, "#b") == 0) own.clear();
            break;
          }
          case 2: {
            const int from = 1 + Pick(3), len = 1 + Pick(3);
            name << "marker (" << dc << "," << r << ") " << from << "," << len;
            G->AddMarker(c, r, from, len);
            carried = KindOf(carried) + "|m" + std::to_string(from) + "," + std::to_string(len);
            break;
          }
          default:
            name << "remove marker (" << dc << "," << r << ")";
            G->RemoveMarker(c, r);
            // a graphic that is only a marker goes, the covered cell's own too
            if (!carried.empty() && KindOf(carried).empty() && WorksOnBase(M, c, r) && KindOf(M.Shown[r].Carried[c]).empty())
              M.Shown[r].Carried[c].clear();
            carried = KindOf(carried);
            break;
        }
        break;
      }
      case 33: {  // a node added, contracted, expanded or removed (nodes take real rows), under filter levels too
        if (DataRows() < 2) return "";
        int what = Pick(4), added = -1;
        if (what == 0) {
          // Contracted and nested nodes are what the other steps meet most rarely: half the
          // time the node goes inside a shown node's span, and half the time it is contracted
          // at once.
          int d = G->FixedRows() + Pick(DataRows());
          std::vector<int> inside;
          // a node stays above the footer rows
          const int end = rows - G->FixedFooters();
          for (int k = G->FixedRows(); k < end; ++k) {
            const String& mark = M.Shown[static_cast<size_t>(k)].Carried[0];
            for (int j = 1; IsNodeMark(mark) && !IsContracted(mark) && j < NodeSpan(mark) && k + j < end; ++j) inside.push_back(k + j);
          }
          if (!inside.empty() && Pick(2) == 0) d = inside[static_cast<size_t>(Pick(static_cast<int>(inside.size())))];
          const int span = 1 + Pick(std::min(3, end - d));
          name << "node at " << d << " (real " << M.RealRow(d) << ") spanning " << span;
          G->AddNode(M.RealRow(d), span);
          GraphicReplaces(0, d);
          ++M.NumNodes;
          M.Shown[static_cast<size_t>(d)].Carried[0] = "#N" + std::to_string(span) + "-";
          if (span < 2 || Pick(2) == 0) break;
          name << ", ";
          what = 1;
          added = d;
        }
        std::vector<int> nodes;
        for (int d = 0; d < rows; ++d)
          if (IsNodeMark(M.Shown[d].Carried[0]) && (what == 3 || IsContracted(M.Shown[d].Carried[0]) == (what == 2)))
            nodes.push_back(d);
        if (nodes.empty()) return "";
        const int d = added >= 0 ? added : nodes[static_cast<size_t>(Pick(static_cast<int>(nodes.size())))];
        const int real = M.RealRow(d);
        if (what == 3) {
          // expanded first, then the mark goes
          name << "remove node " << d << " (real " << real << ")";
          G->RemoveNode(real);
          ExpandNodes({d});
          M.Shown[static_cast<size_t>(d)].Carried[0].clear();
          M.NumNodes = std::max(0, M.NumNodes - 1);
          ReachOnPastRemovedNode(real);
        } else if (what == 1) {
          // The span counts real rows: rows hidden by hand inside it stay as they are, the
          // shown ones go. The model knows the rows while none of them is a contracted node.
          // a span of 0 reaches to the next node row shown
          const int span = M.NodeEnd(real, M.Shown[d].Carried[0]) - real;
          const int all = static_cast<int>(M.Shown.size() + M.Store.size());
          if (real + span > all) return "";
          for (int k = 1; k < span; ++k)
            if (RealRowOf(real + k) == nullptr || (!M.IsHidden(real + k) && IsContracted(RealRowOf(real + k)->Carried[0])))
              return added >= 0 ? name.str() : "";
          name << "contract node " << d << " (real " << real << ")";
          // A node whose span reaches the footer rows (rows added above it moved it down)
          // leaves them shown.
          int goes = 0;
          for (int k = 1; k < span; ++k) goes += M.IsHidden(real + k) ? 0 : 1;
          goes = std::min(goes, std::max(0, rows - G->FixedFooters() - 1 - d));
          SplitIfHidesBlock([=](int r) { return r > d && r <= d + goes; }, name);
          G->ContractNode(real);
          M.Shown[d].Carried[0] = NodeMark(M.Shown[d].Carried[0], true);
          for (int k = 1; k < span; ++k) {
            if (M.IsHidden(real + k)) continue;
            if (d + 1 >= static_cast<int>(M.Shown.size()) - G->FixedFooters()) break;
            M.Store.insert(M.Store.begin() + M.Below(real + k), Stored{real + k, M.Shown[d + 1], -2});
            M.Shown.erase(M.Shown.begin() + d + 1);
          }
        } else {
          name << "expand node " << d << " (real " << real << ")";
          G->ExpandNode(real);
          ExpandNodes({d});
        }
        break;
      }
      case 34: {  // the recorded column order brought back
        name << "reset column order";
        LevelsLeft();
        G->ResetColumnOrder();
        ResetColumnOrder();
        LevelsLeft();  // nodes brought back into column 0 keep the levels they had
        break;
      }
      case 35:  // the whole grid through the binary cell stream, cleared and read again
        return BinaryRoundTrip(name, false);
      case 36: {  // the floating footer shown with the last row, a column calculated into it, hidden again
        if (FooterIn == 0 && Pick(2) == 0) return LeaveFooterStep(name);
        if (DataRows() < 2) return "";
        const int dc = Pick(G->ColCount());
        const int c = G->RealColIndex(dc);
        const bool custom = Pick(3) == 0;
        const bool sorting = Pick(2) == 0 && DataRows() >= 3;
        if (!sorting && M.Bc >= 0) Split(name);
        // Over a fixed footer row set by hand the floating footer takes that row; hiding it
        // sets FixedFooters to 0, which takes the hand-set row down too. A floating footer left
        // standing stays.
        const int standing = FooterIn;
        if (standing == 2) name << "over the fixed footer row: ";
        G->FloatingFooter()->SetVisible(true);
        if (G->FixedFooters() != 1) ADD_FAILURE() << name.str() << ": the shown footer row makes FixedFooters " << G->FixedFooters();
        ShowModelFooterRows();
        const int last = G->RowCount() - 1;
        const auto hide = [&] {
          if (standing == 1) return;
          G->FloatingFooter()->SetVisible(false);
          if (G->FixedFooters() != 0) ADD_FAILURE() << name.str() << ": the footer hidden leaves FixedFooters " << G->FixedFooters();
          FooterIn = 0;
          OpenModelNodesHidingNone();  // the footer row a data row again under a contracted node
        };
        if (sorting) {
          // a sort under the footer sorts the rows above it
          const bool down = Pick(2) == 1;
          name << "sort on " << dc << (down ? " down" : " up") << " under the footer";
          LevelsLeft();
          G->InitSortXRef();
          const bool refused = SortRefused(1);
          G->Sort(c, down ? sdDescending : sdAscending);
          if (!refused) AdoptSort(c, down, 1);
          hide();
          break;
        }
        name << "footer " << (custom ? "custom" : "count") << " in column " << dc;
        // Properties made on the footer row take the footer's look, which the cell would keep
        // once the footer goes: the step frees the ones it made.
        const bool hadProps = G->HasCellProperties(c, last);
        G->GetCellProperties(c, last)->SetCalcType(custom ? acCUSTOM : acCOUNT);
        G->CalcFooter(-1);
        G->GetCellProperties(c, last)->SetCalcType(acNONE);
        if (!hadProps) G->FreeCellProperties(c, last);
        hide();
        // the rows above the footer row, hidden ones counted; a custom value without a handler is empty
        M.Shown[static_cast<size_t>(last)].Cells[static_cast<size_t>(c)] =
            custom ? String() : std::to_string(last - G->FixedRows() + static_cast<int>(M.Store.size()));
        break;
      }
      case 39: {  // a radio button added, switched on or removed; switching it on leaves no undo step
        const int what = Pick(4);
        if (what == 0) {
          const int dc = Pick(G->ColCount()), r = Pick(rows);
          const int c = G->RealColIndex(dc);
          const bool state = Pick(3) == 0;
          name << "radio button (" << dc << "," << r << ")" << (state ? " on" : "");
          G->AddRadioButton(c, r, state);
          GraphicReplaces(c, r);
          // a fresh graphic: a marker the cell had goes
          M.Shown[static_cast<size_t>(r)].Carried[static_cast<size_t>(c)] = state ? "#r1" : "#r0";
          break;
        }
        std::vector<std::pair<int, int>> radios;
        for (int r = 0; r < rows; ++r)
          for (int c = 0; c < M.Cols(); ++c)
            if (M.ColShown[c] && IsRadio(M.Shown[r].Carried[c])) radios.emplace_back(c, r);
        if (radios.empty()) return "";
        const auto [c, r] = radios[static_cast<size_t>(Pick(static_cast<int>(radios.size())))];
        String& carried = M.Shown[static_cast<size_t>(r)].Carried[static_cast<size_t>(c)];
        if (what == 3) {
          name << "remove radio button (" << G->DisplColIndex(c) << "," << r << ")";
          G->RemoveRadioButton(c, r);
          carried.clear();
          break;
        }
        // the radio buttons of the column's rows, hidden ones too, are its group: the others go off, but
        // only when this one was off (adding one switched on leaves the others as they are)
        name << "switch on radio button (" << G->DisplColIndex(c) << "," << r << ")";
        G->DoToggleRadioButton(c, r, false);
        if (KindOf(carried) == "#r1") break;
        for (int k = 0; k < rows; ++k) {
          String& other = M.Shown[static_cast<size_t>(k)].Carried[static_cast<size_t>(c)];
          if (IsRadio(other)) other = String(k == r ? "#r1" : "#r0") + MarkOf(other);
        }
        // a hidden row's button is in the group too
        for (Stored& s : M.Store) {
          String& other = s.R.Carried[static_cast<size_t>(c)];
          if (IsRadio(other)) other = "#r0" + MarkOf(other);
        }
        break;
      }
      case 40: {  // the normal cells filled with one text, or each with its place
        // A linear fill only where the block refuses it: texts like "4:10" would sort as
        // times, which the sort's check does not follow.
        std::vector<Model::Put> puts;
        // the normal cells stop above the footer rows
        for (int r = G->FixedRows(); r < rows - G->FixedFooters(); ++r)
          for (int dc = G->FixedCols(); dc < G->ColCount(); ++dc) puts.push_back({M.RealCol(dc), r, IntToStr(dc) + ":" + IntToStr(r)});
        const bool linear = !M.Keeps(puts) && Pick(2) == 0;
        const String t = Text();
        if (!linear)
          for (Model::Put& p : puts) p.Value = t;
        name << (linear ? String("linear fill") : "text fill '" + t + "'");
        const bool keeps = M.Keeps(puts);
        Expect(keeps, name, [&] {
          if (linear) G->LinearFill(false);
          else G->TextFill(false, t);
        });
        if (keeps)
          for (const Model::Put& p : puts) Write(false, DisplayOf(p.Col), p.Row, p.Value);
        break;
      }
      case 41: {  // CSV or the text format read over the cells that stand, a few of them new
        if (!M.Store.empty() || M.NumNodes > 0 || M.Levels > 0) return "";
        const bool csv = Pick(2) == 0;
        std::vector<Texts> v(static_cast<size_t>(rows), Texts(static_cast<size_t>(G->ColCount())));
        for (int r = 0; r < rows; ++r)
          for (int dc = 0; dc < G->ColCount(); ++dc) v[r][dc] = M.Shows(M.RealCol(dc), r);
        // Under a footer row the file holds the rows above it: a delimited file's lines are data
        // rows, and the row count the load sets keeps the footer rows after them.
        const int data = rows - G->FixedFooters();
        TGridRect from{0, 0, Pick(2), Pick(2)}, to;
        to.Left = G->FixedCols() + Pick(std::max(1, G->ColCount() - G->FixedCols() - 1));
        to.Top = G->FixedRows() + Pick(std::max(1, DataRows() - 1));
        AimAtBlock(*G, from, to);
        for (int r = to.Top; r <= to.Top + from.Bottom && r < data; ++r)
          for (int dc = to.Left; dc <= to.Left + from.Right && dc < G->ColCount(); ++dc) v[r][dc] = Pick(4) == 0 ? String() : Text();
        name << (csv ? "CSV" : "text format") << " read over the cells, new at " << Describe(TGridRect{to.Left, to.Top, to.Left + from.Right, to.Top + from.Bottom});
        // a delimited line writes every field but an empty last one; the text format only the
        // cells that hold text
        std::vector<Model::Put> puts;
        for (int r = 0; r < data; ++r)
          for (int dc = 0; dc < G->ColCount(); ++dc)
            if (csv ? !(dc + 1 == G->ColCount() && v[r][dc].empty()) : !v[r][dc].empty())
              puts.push_back({M.RealCol(dc), r, v[r][dc]});
        const bool keeps = M.Keeps(puts);
        const String path = ::testing::TempDir() + "modelwalk_" + std::to_string(getpid()) + ".csv";
        TMemoryStream text;
        if (csv) {
          String file;
          for (int r = 0; r < data; ++r) {
            for (int dc = 0; dc < G->ColCount(); ++dc) file += (dc > 0 ? "," : "") + v[r][dc];
            file += "\r\n";
          }
          std::FILE* f = std::fopen(path.c_str(), "wb");
          std::fwrite(file.data(), 1, file.size(), f);
          std::fclose(f);
        } else {
          auto line = [&text](const String& l) {
            for (const char ch : l + "\r\n") {
              const char16_t u = static_cast<unsigned char>(ch);
              text.WriteBuffer(&u, 2);
            }
          };
          line(IntToStr(G->ColCount()) + "," + IntToStr(rows));
          for (const Model::Put& p : puts) line(IntToStr(DisplayOf(p.Col)) + "," + IntToStr(p.Row) + "," + p.Value);
          text.SetPosition(0);
        }
        Expect(keeps, name, [&] {
          if (csv) G->LoadFromCSV(path);
          else G->LoadFromStream(&text);
        });
        if (csv) std::remove(path.c_str());
        if (keeps)
          for (const Model::Put& p : puts) Write(false, DisplayOf(p.Col), p.Row, p.Value);
        // The delimited load empties the floating footer's row, what its cells carried too, for
        // the footer values to be calculated afresh; a fixed footer row set by hand is a row it
        // does not reach.
        if (keeps && csv && FooterIn == 1) {
          Row& footer = M.Shown[static_cast<size_t>(rows - 1)];
          std::fill(footer.Cells.begin(), footer.Cells.end(), String());
          std::fill(footer.Carried.begin(), footer.Carried.end(), String());
        }
        break;
      }
      case 14:
      case 15: {  // undo or redo
        if (kind == 14) {
          name << "undo";
          U->Undo();
          // a step that would put two values into the block is not taken back
          if (M.Level > 0 && StepKeeps(M.Steps[M.Level - 1], true)) M.Apply(M.Steps[--M.Level], true);
        } else {
          name << "redo";
          U->Redo();
          if (M.Level < static_cast<int>(M.Steps.size()) && StepKeeps(M.Steps[M.Level], false))
            M.Apply(M.Steps[M.Level++], false);
        }
        break;
      }
    }
    return name.str();
  }


  // The whole grid saved in the text format (How 0), as CSV (1; 3: the CSV file dropped on a cell) or as a file of the text format
  // (2), cleared and loaded again.
  std::string TextRoundTrip(std::ostringstream& name, int How) {
    int rows = G->RowCount();
    bool footer = false;
    // What is saved: the shown cells, their texts only.
    const auto saved = [&] {
      Block b = BlockOf(false, TGridRect{0, 0, G->ColCount() - 1, rows - 1}, true);
      for (Texts& t : b.Carried) std::fill(t.begin(), t.end(), String());
      return b;
    };
    Block all = saved();
    // Whether an edit left open was ended by the load itself: its text is written after the
    // clear.
    bool typedInLoad = false;
    // Whether the footer row is the last row as the load sets the count.
    bool footerRowMoves = false;
    auto footerRowAsLoaded = [&] { footerRowMoves = G->FooterRowShown() && G->FixedFooters() > 0; };
    if (How == 0) {
      name << "text format round trip";
      LevelsLeft();
      TMemoryStream text;
      G->SaveToStream(&text);
      G->Clear();
      text.SetPosition(0);
      const bool written = LeftOpen.Written;
      footerRowAsLoaded();
      G->LoadFromStream(&text);
      typedInLoad = LeftOpen.Open && !written && LeftOpen.Written;
    } else if (How == 2) {
      name << "text format file round trip";
      LevelsLeft();
      const String path = ::testing::TempDir() + "modelwalk_" + std::to_string(getpid()) + ".txt";
      G->SaveToFile(path);
      G->Clear();
      const bool written = LeftOpen.Written;
      footerRowAsLoaded();
      G->LoadFromFile(path);
      typedInLoad = LeftOpen.Open && !written && LeftOpen.Written;
      std::remove(path.c_str());
    } else {
      // Under the floating footer the footer row is saved with the rest and read back as a
      // data row, and a new, empty footer row follows the rows read.
      const bool standing = FooterIn == 1;
      footer = standing || Pick(3) == 0;
      name << "CSV round trip" << (footer ? " under the footer" : "") << (How == 3 ? ", the file dropped on a cell" : "");
      LevelsLeft();
      const String path = ::testing::TempDir() + "modelwalk_" + std::to_string(getpid()) + ".csv";
      if (footer && !standing) {
        G->FloatingFooter()->SetVisible(true);
        // rows a contracted node hid among the last rows show as the footer row: saved too
        ShowModelFooterRows();
        if (G->RowCount() != rows) {
          rows = G->RowCount();
          all = saved();
        }
      }
      G->SaveToCSV(path);
      G->Clear();
      footerRowAsLoaded();
      auto* target = How == 3 ? dynamic_cast<TGridDropTarget*>(DropTargetOf(G->Handle()).get()) : nullptr;
      if (target != nullptr) {
        // a file dropped on a cell is read as LoadFromCSV reads it
        TStringList files;
        files.Add(path);
        target->DropFiles(CellCentre(*G, Pick(G->ColCount()), Pick(G->RowCount())), &files);
      } else {
        G->LoadFromCSV(path);
      }
      if (footer && !standing) G->FloatingFooter()->SetVisible(false);
      std::remove(path.c_str());
    }
    // Clearing frees what the cells carry; the loads bring texts only. Only shown rows are
    // saved, and a load sets the row count to the rows read: the rows a contraction hid,
    // back (empty) by the clear, are cut off at the end again. The empty footer row after
    // them is the row that stood there, when the clear brought one back, or a new one.
    // The rows still hidden (by hand, by a filter, under a node in such a row) go as the load
    // starts.
    ClearModel();
    // The clear takes a block over shown rows only with its cells (the round trips other than
    // the drop split it first, and the drop is made with no row hidden under a block).
    M.Bc = -1;
    M.BIds.clear();
    DropHiddenForLoad();
    // The loads set the count read. Under the floating footer's row the text format reads take
    // that row, its marks and its undo steps to the new last row and cut the data rows above it;
    // the delimited read moves only the undo steps (the steps of the rows cut go), the rows'
    // marks stay by row.
    const int count = rows + (footer ? 1 : 0);
    if (footerRowMoves && count > 0 && static_cast<int>(M.Shown.size()) > count) {
      if (How != 1 && How != 3) {
        std::rotate(M.Shown.begin() + count - 1, M.Shown.end() - 1, M.Shown.end());
      } else {
        std::vector<int> ids;
        for (size_t d = static_cast<size_t>(count - 1); d < M.Shown.size(); ++d) ids.push_back(M.Shown[d].Id);
        std::rotate(ids.begin(), ids.end() - 1, ids.end());
        for (size_t d = static_cast<size_t>(count - 1), k = 0; d < M.Shown.size(); ++d, ++k) M.Shown[d].Id = ids[k];
      }
    }
    CutShownRows(count);
    KeepModelNodes();
    Drop(false, all, 0, 0, true);
    // The text formats leave a cell they have no line for as it stands: a text an edit ended by
    // the load wrote after the clear stays where the saved grid had an empty cell.
    int typedCol = 0;
    if (Row* rec = typedInLoad ? LeftOpenRecord(*this, typedCol) : nullptr; rec != nullptr && rec->Cells[static_cast<size_t>(typedCol)].empty())
      rec->Cells[static_cast<size_t>(typedCol)] = LeftOpen.Typed;
    if (footer && static_cast<int>(M.Shown.size()) == rows) M.Shown.push_back(M.NewRow());
    KeepModelNodes();
    return name.str();
  }

  // The whole grid through the binary cell stream, or (ViaFile) SaveToBinFile and
  // LoadFromBinFile, read again over itself.
  std::string BinaryRoundTrip(std::ostringstream& name, bool ViaFile) {
    const int rows = G->RowCount();
    name << "whole binary " << (ViaFile ? "file" : "stream") << " round trip";
    LevelsLeft();
    const Block all = BlockOf(false, TGridRect{0, 0, G->ColCount() - 1, rows - 1});
    if (ViaFile) {
      const String path = ::testing::TempDir() + "modelwalk_" + std::to_string(getpid()) + ".bin";
      G->SaveToBinFile(path);
      G->LoadFromBinFile(path);
      std::remove(path.c_str());
    } else {
      TMemoryStream cells;
      G->SaveToBinStream(&cells);
      cells.SetPosition(0);
      G->LoadFromBinStream(&cells);
    }
    ClearModel(true, false);
    // the rows still hidden go as the load starts
    DropHiddenForLoad();
    // the recorded row count again: rows a contraction hid came back by the clear; under the
    // floating footer's row the count takes that row to the new last row, the data rows above
    // it are cut
    if (G->FooterRowShown() && G->FixedFooters() > 0 && static_cast<int>(M.Shown.size()) > rows && rows > 0)
      std::rotate(M.Shown.begin() + rows - 1, M.Shown.end() - 1, M.Shown.end());
    CutShownRows(rows);
    Drop(false, all, 0, 0, true);
    // the node rows are counted afresh: those read back and those of rows hidden meanwhile
    M.NumNodes = 0;
    for (Row* x : M.AllRows()) M.NumNodes += IsNodeMark(x->Carried[0]) ? 1 : 0;
    // a node read back at the end keeps its span inside the rows read (its hidden rows
    // were not written)
    KeepModelNodes();
    return name.str();
  }

  // A block saved as a rectangle of the binary cell stream and read at a point of the grid:
  // by LoadAtPointFromBinStream, or (AsBlock) by LoadBlockAtPointFromBinStream, which reads
  // even a block of every shown cell at the origin as a block, where the other reads the whole
  // grid.
  std::string BinaryStreamBlock(std::ostringstream& name, bool AsBlock) {
    TGridRect from, to;
    if (!PickBlock(*G, from, to)) return "";
    if (M.Bc >= 0 && MeetsBlock(from)) Split(name);
    AimAtBlock(*G, from, to);
    // a read starting in the footer row is left out; one from above it ends above it
    if (ReachesFooter(to.Top)) return name.str();
    if (!AsBlock && from.Left == 0 && from.Top == 0 && from.Right == G->ColCount() - 1 && from.Bottom == G->RowCount() - 1 &&
        to.Left == 0 && to.Top == 0)
      return name.str();
    name << "binary stream " << Describe(from) << " to (" << to.Left << "," << to.Top << ")" << (AsBlock ? " as a block" : "");
    // Read over rows of the grid, column 0 keeps its node levels and a node read adds its own;
    // a whole grid read at the origin takes the levels it was saved with.
    if (to.Left == 0 && to.Top == 0 && !AsBlock) LevelsLeft();
    Block block = BlockOf(false, from);
    TMemoryStream cells;
    G->SaveRectToBinStream(TRect{from.Left, from.Top, from.Right, from.Bottom}, &cells);
    cells.SetPosition(0);
    if (CutAtFooter(block, to.Top) > 0) name << ", cut at the footer";
    const bool keeps = Keeps(false, block, to.Left, to.Top, true);
    // the real rows the read writes into, fixed before anything changes
    std::vector<int> written;
    for (size_t i = 0; i < block.Cells.size(); ++i)
      if (to.Top + static_cast<int>(i) < static_cast<int>(M.Shown.size())) written.push_back(M.RealRow(to.Top + static_cast<int>(i)));
    Expect(keeps, name, [&] {
      if (AsBlock) G->LoadBlockAtPointFromBinStream(TPoint{to.Left, to.Top}, &cells);
      else G->LoadAtPointFromBinStream(TPoint{to.Left, to.Top}, &cells);
    });
    // as with a paste of cells: a node written over goes, one read comes; the rows a
    // contracted one hid come back, as when a button is put in its cell (also when the node
    // read is marked contracted: it hid none of them)
    std::vector<std::pair<int, int>> opened;  // the real rows of the contracted nodes written over
    std::vector<int> folded;                  // the ids of the rows a contracted node is read into
    for (size_t i = 0; keeps && i < block.Cells.size(); ++i)
      for (size_t j = 0; j < block.Cells[i].size(); ++j) {
        const int c = to.Left + static_cast<int>(j), r = to.Top + static_cast<int>(i);
        const String kind = KindOf(block.Carried[i][j]);
        if (M.RealCol(c) != 0 || r >= static_cast<int>(M.Shown.size()) || kind.empty() || kind.back() == '@') continue;
        const String& mark = M.Shown[static_cast<size_t>(r)].Carried[0];
        if (IsContracted(mark)) opened.emplace_back(M.RealRow(r) + 1, M.NodeEnd(M.RealRow(r), mark) - 1);
        if (IsContracted(block.Carried[i][j])) folded.push_back(M.Shown[static_cast<size_t>(r)].Id);
      }
    if (keeps) Drop(false, block, to.Left, to.Top, true);
    std::vector<int> back;
    for (const Stored& x : M.Store)
      for (const auto& [first, last] : opened)
        if (x.Level == -2 && x.Idx >= first && x.Idx <= last) back.push_back(x.Idx);
    std::sort(back.begin(), back.end());
    for (int r : back) UnHide(r);
    M.NumNodes = 0;
    for (Row* x : M.AllRows()) M.NumNodes += IsNodeMark(x->Carried[0]) ? 1 : 0;
    KeepModelNodes();
    // a node read contracted hides its rows once every cell is in, the lowest first (the
    // footer rows stay shown); the block stands over the rows that go, kept by its rows' ids
    if (!folded.empty()) KeepBlockIds();
    for (auto id = folded.rbegin(); id != folded.rend(); ++id)
      for (int d = 0; d < static_cast<int>(M.Shown.size()); ++d) {
        String& mark = M.Shown[static_cast<size_t>(d)].Carried[0];
        if (M.Shown[static_cast<size_t>(d)].Id != *id || !IsContracted(mark)) continue;
        mark = NodeMark(mark, false);
        // its own rows were never in the stream: cells read after it inside its span are the
        // rows shown after it where it was saved, and it stays open over them
        const int real = M.RealRow(d), last = NodeLastReal(M, real, mark);
        if (std::none_of(written.begin(), written.end(), [&](int w) { return w > real && w <= last; })) ContractModelNode(M, d, G->FixedFooters());
        break;
      }
    if (!folded.empty()) FollowBlockIds();
    return name.str();
  }

  // Display row d hidden by hand.
  // The grid's own moves, or the platform layer's whose hooks do the rest (PlatformMove).
  void MoveRowBy(int From, int To) {
    if (PlatformMove) PlatformMoves::Row(*G, From, To);
    else G->MoveRow(From, To);
  }
  void MoveColumnBy(int From, int To) {
    if (PlatformMove) PlatformMoves::Column(*G, From, To);
    else G->MoveColumn(From, To);
  }

  void HideByHand(int d, std::ostringstream& Name) {
    const int r = G->RealRowIndex(d);
    Name << "hide row " << d << " (real " << r << ")";
    G->HideRow(r);
    M.Store.insert(M.Store.begin() + M.Below(r), Stored{r, M.Shown[static_cast<size_t>(d)], -1});
    M.Shown.erase(M.Shown.begin() + d);
  }

  // A graphic put into the cell of real column c, display row r: a node there goes as
  // RemoveNode takes it (the rows it hid come back after it).
  void GraphicReplaces(int c, int r) {
    if (c != 0 || !IsNodeMark(M.Shown[static_cast<size_t>(r)].Carried[0])) return;
    // the block stands over the rows that come back, kept by its rows' ids
    KeepBlockIds();
    ExpandNodes({r});
    FollowBlockIds();
    M.Shown[static_cast<size_t>(r)].Carried[0] = MarkOf(M.Shown[static_cast<size_t>(r)].Carried[0]);
    M.NumNodes = std::max(0, M.NumNodes - 1);
  }

  // Display row d hidden by a node of span 2 added on the row above it and contracted.
  void HideByNode(int d, std::ostringstream& Name) {
    const int real = M.RealRow(d - 1);
    Name << "node at " << d - 1 << " (real " << real << ") spanning 2, contracted";
    G->AddNode(real, 2);
    GraphicReplaces(0, d - 1);  // a node there already is replaced
    ++M.NumNodes;
    G->ContractNode(real);
    M.Shown[static_cast<size_t>(d - 1)].Carried[0] = "#N2+";
    M.Store.insert(M.Store.begin() + M.Below(real + 1), Stored{real + 1, M.Shown[static_cast<size_t>(d)], -2});
    M.Shown.erase(M.Shown.begin() + d);
  }

  // n new rows at display row d (after every row when d is RowCount): hidden rows from their
  // real place on keep their neighbours, a contracted node they fall in grows over them, and so
  // does the block (kept by ids while rows are hidden).
  // RealAt places the rows among the hidden rows right before display row d (-1: right before
  // its real row, or after every row).
  void InsertModelRows(int d, int n, int RealAt = -1) {
    const int at = RealAt >= 0 ? RealAt : d < static_cast<int>(M.Shown.size()) ? M.RealRow(d) : static_cast<int>(M.Shown.size() + M.Store.size());
    const bool grown = GrowNodesAt(at, n);
    // rows put in after the first fixed footer row push the rows before them out of the footer
    const bool footerLeft = G->FixedFooters() > 0 && d > static_cast<int>(M.Shown.size()) - G->FixedFooters();
    const std::vector<int> reals = BlockReals();
    for (Stored& s : M.Store)
      if (s.Idx >= at) s.Idx += n;
    std::vector<int> ids;
    for (int i = 0; i < n; ++i) {
      M.Shown.insert(M.Shown.begin() + d + i, M.NewRow());
      ids.push_back(M.Shown[static_cast<size_t>(d + i)].Id);
    }
    if (M.Store.empty() || M.BIds.empty()) {
      M.RowsInserted(d, n);
    } else if (!reals.empty() && at > reals.front() && at <= reals.back()) {
      const auto place = std::find_if(reals.begin(), reals.end(), [at](int r) { return r >= at; }) - reals.begin();
      M.BIds.insert(M.BIds.begin() + place, ids.begin(), ids.end());
    }
    // the new rows show: a contracted node grown over them that hid none of its rows is open,
    // and so is one over footer rows that are data rows now, and one of span 0 closed over
    // nothing at the end that takes rows appended in
    if (grown || footerLeft || M.NumNodes > 0) OpenModelNodesHidingNone();
  }

  // The real rows of the block, top to bottom, hidden ones too.
  std::vector<int> BlockReals() {
    std::vector<int> reals;
    if (M.Bc < 0) return reals;
    if (!M.Store.empty() && !M.BIds.empty()) {
      for (int id : M.BIds) {
        for (int d = 0; d < static_cast<int>(M.Shown.size()); ++d)
          if (M.Shown[static_cast<size_t>(d)].Id == id) reals.push_back(M.RealRow(d));
        for (const Stored& s : M.Store)
          if (s.R.Id == id) reals.push_back(s.Idx);
      }
      return reals;
    }
    // by its shown rows: the hidden rows between them are the block's too
    if (M.By > 0)
      for (int r = M.RealRow(M.Br), last = M.RealRow(M.Br + M.By - 1); r <= last; ++r) reals.push_back(r);
    return reals;
  }

  // Display rows d .. d + n - 1 gone for good; hidden rows below them move up.
  // Nodes go with their rows; a node whose span holds removed rows gets that much shorter, and
  // the rows a contracted node hid come back when it goes.
  void RemoveModelRows(int d, int n) {
    const bool byIds = M.Bc >= 0 && !M.Store.empty() && !M.BIds.empty();
    if (byIds) {
      // The block kept by ids: it loses the rows that go; losing its base row, its text goes
      // into the row that becomes its base (hidden or not); losing every row, it is gone.
      std::vector<int> gone, left;
      for (int i = 0; i < n; ++i) gone.push_back(M.Shown[static_cast<size_t>(d + i)].Id);
      for (int id : M.BIds)
        if (std::find(gone.begin(), gone.end(), id) == gone.end()) left.push_back(id);
      if (left.empty()) {
        M.Bc = -1;
        M.BIds.clear();
      } else {
        if (left[0] != M.BIds[0]) M.FindRow(left[0])->Cells[static_cast<size_t>(M.Bc)] = M.FindRow(M.BIds[0])->Cells[static_cast<size_t>(M.Bc)];
        M.BIds = left;
      }
    } else {
      M.RowsRemoved(d, n);
    }
    std::vector<int> reals;
    for (int i = 0; i < n; ++i) reals.push_back(M.RealRow(d + i));
    auto gone = [&reals](int r) { return std::find(reals.begin(), reals.end(), r) != reals.end(); };
    // A contracted node of span 0 whose next node row goes reaches on past it: each such node
    // by its row's id, with the last real row it reached as it stands once the rows are gone.
    std::vector<std::pair<int, int>> reaching;
    for (int k = 0; k < static_cast<int>(M.Shown.size()); ++k) {
      const String& mark = M.Shown[static_cast<size_t>(k)].Carried[0];
      const int real = M.RealRow(k);
      if (!IsContracted(mark) || NodeSpan(mark) > 0 || gone(real)) continue;
      const int end = M.NodeEnd(real, mark);
      if (end >= static_cast<int>(M.Shown.size() + M.Store.size()) || !gone(end)) continue;
      const int last = end - 1 - static_cast<int>(std::count_if(reals.begin(), reals.end(), [end](int x) { return x < end; }));
      reaching.emplace_back(M.Shown[static_cast<size_t>(k)].Id, last);
    }
    auto shorten = [&](int Real, String& Mark) {
      if (!IsNodeMark(Mark)) return;
      if (gone(Real)) {
        M.NumNodes = std::max(0, M.NumNodes - 1);
        return;
      }
      const int span = NodeSpan(Mark);
      const int inside = static_cast<int>(std::count_if(reals.begin(), reals.end(), [&](int x) { return x > Real && x < Real + span; }));
      if (inside > 0 && span > 1) Mark = "#N" + std::to_string(span - inside) + KindOf(Mark).back() + MarkOf(Mark);
    };
    for (int k = 0; k < static_cast<int>(M.Shown.size()); ++k) shorten(M.RealRow(k), M.Shown[static_cast<size_t>(k)].Carried[0]);
    for (Stored& s : M.Store) shorten(s.Idx, s.R.Carried[0]);
    M.Shown.erase(M.Shown.begin() + d, M.Shown.begin() + d + n);
    for (Stored& s : M.Store)
      s.Idx -= static_cast<int>(std::count_if(reals.begin(), reals.end(), [&s](int x) { return x < s.Idx; }));
    KeepModelNodes();
    for (const auto& [id, reached] : reaching) {
      const auto at = std::find_if(M.Shown.begin(), M.Shown.end(), [id](const Row& x) { return x.Id == id; });
      if (at != M.Shown.end() && IsContracted(at->Carried[0])) ReachOn(static_cast<int>(at - M.Shown.begin()), reached + 1);
    }
    // The block kept by ids has its shown rows again: a removal after this one may find no row
    // hidden (the node that hid them gone) and go by the shown rows.
    if (byIds) FollowBlockIds();
  }

  // The contracted node of span 0 at display row d reaches on from real row From (the next node
  // row gone): the rows shown up to its new end go out of sight under it, the footer rows aside.
  void ReachOn(int d, int From) {
    const int last = M.NodeEnd(M.RealRow(d), M.Shown[static_cast<size_t>(d)].Carried[0]) - 1;
    const bool byIds = M.Bc >= 0 && !M.Store.empty() && !M.BIds.empty();
    if (!byIds) KeepBlockIds();
    for (int x = From; x <= last; ++x) {
      if (M.IsHidden(x)) continue;
      const int at = x - M.Below(x);
      if (at >= static_cast<int>(M.Shown.size()) - G->FixedFooters()) break;
      M.Store.insert(M.Store.begin() + M.Below(x), Stored{x, M.Shown[static_cast<size_t>(at)], -2});
      M.Shown.erase(M.Shown.begin() + at);
    }
    FollowBlockIds();
  }

  // The node at real row Real gone by RemoveNode: a contracted node of span 0 reaching to it
  // (the node shown last above it) reaches on.
  void ReachOnPastRemovedNode(int Real) {
    int above = -1;
    for (int d = 0; d < static_cast<int>(M.Shown.size()) && M.RealRow(d) < Real; ++d)
      if (IsNodeMark(M.Shown[static_cast<size_t>(d)].Carried[0])) above = d;
    if (above < 0) return;
    const String& mark = M.Shown[static_cast<size_t>(above)].Carried[0];
    if (IsContracted(mark) && NodeSpan(mark) <= 0) ReachOn(above, Real);
  }

  // The end (real, past the last) of the rows shown row d takes along when it moves: its own,
  // and for a contracted node the rows after it up to its span's end or the next shown row.
  int RowsMovingWith(int d) const {
    const int shown = static_cast<int>(M.Shown.size()), all = shown + static_cast<int>(M.Store.size());
    const int real = M.RealRow(d), next = d + 1 < shown ? M.RealRow(d + 1) : all;
    const String& mark = M.Shown[static_cast<size_t>(d)].Carried[0];
    if (!IsContracted(mark)) return real + 1;
    int end = all;
    if (NodeSpan(mark) > 0) {
      end = std::min(real + NodeSpan(mark), all);
    } else {
      // a span of no length reaches to the next shown node row
      for (int k = d + 1; k < shown; ++k)
        if (IsNodeMark(M.Shown[static_cast<size_t>(k)].Carried[0])) {
          end = M.RealRow(k);
          break;
        }
    }
    return std::clamp(end, real + 1, std::max(next, real + 1));
  }
  bool CarriesHiddenRows(int d) const {
    return M.NumNodes > 0 && !M.Store.empty() && RowsMovingWith(d) > M.RealRow(d) + 1;
  }
  // The shown data rows of contracted nodes that hide rows.
  std::vector<int> NodesHidingRows() const {
    std::vector<int> nodes;
    if (M.NumNodes == 0 || M.Store.empty()) return nodes;
    for (int d = G->FixedRows(); d < G->RowCount() - G->FixedFooters(); ++d)
      if (CarriesHiddenRows(d)) nodes.push_back(d);
    return nodes;
  }
  // Where each real row goes when shown row From moves to To: every shown row with the rows
  // it takes along; the other hidden rows stay between the same two shown places.
  std::vector<int> WholeMoveReals(int From, int To) const {
    const int shown = static_cast<int>(M.Shown.size()), all = shown + static_cast<int>(M.Store.size());
    std::vector<int> order;
    for (int r = 0; r < (shown > 0 ? M.RealRow(0) : all); ++r) order.push_back(r);
    for (int k = 0; k < shown; ++k) {
      const int d = LineMoves::MovedIndex(k, To, From);
      for (int r = M.RealRow(d); r < RowsMovingWith(d); ++r) order.push_back(r);
      const int next = k + 1 < shown ? M.RealRow(k + 1) : all;
      for (int r = RowsMovingWith(k); r < next; ++r) order.push_back(r);
    }
    std::vector<int> to(static_cast<size_t>(all));
    for (size_t i = 0; i < order.size(); ++i) to[static_cast<size_t>(order[i])] = static_cast<int>(i);
    return to;
  }

  // No node's span reaches past the rows, and rows hidden by a node that is gone come back.
  void KeepModelNodes() {
    const int all = static_cast<int>(M.Shown.size() + M.Store.size());
    // each contracted node's real row and the real row past its last; a span of 0 ends at the
    // next node row (shown, for a node shown)
    std::vector<std::pair<int, int>> contracted;
    for (int r = 0; r < all; ++r) {
      String* mark = &RealRowOf(r)->Carried[0];
      if (!IsNodeMark(*mark)) continue;
      const int span = NodeSpan(*mark);
      if (span > 0 && r + span > all) *mark = "#N" + std::to_string(all - r) + KindOf(*mark).back() + MarkOf(*mark);
      const bool hidden = M.IsHidden(r);
      for (auto& c : contracted)
        if (c.second == -2 || (c.second == -1 && !hidden)) c.second = r;
      if (IsContracted(*mark)) contracted.emplace_back(r, span > 0 ? r + NodeSpan(*mark) : hidden ? -2 : -1);
    }
    for (auto& c : contracted)
      if (c.second < 0) c.second = all;
    std::vector<int> back;
    for (const Stored& s : M.Store)
      if (s.Level == -2 && std::none_of(contracted.begin(), contracted.end(), [&s](const std::pair<int, int>& c) {
            return c.first < s.Idx && s.Idx < c.second;
          }))
        back.push_back(s.Idx);
    std::sort(back.begin(), back.end());
    for (int r : back) UnHide(r);
    OpenModelNodesHidingNone();
  }

  // A contracted node whose span holds data rows but hides none of them (rows hidden by hand
  // or a filter count) is open; the footer rows under it count for none.
  void OpenModelNodesHidingNone() {
    const int all = static_cast<int>(M.Shown.size() + M.Store.size());
    const int footerFrom = G->RowCount() - G->FixedFooters();
    std::vector<int> nodeRows;
    for (int r = 0; r < all; ++r)
      if (const Row* x = RealRowOf(r); x != nullptr && IsNodeMark(x->Carried[0])) nodeRows.push_back(r);
    for (size_t i = 0; i < nodeRows.size(); ++i) {
      const int real = nodeRows[i];
      String& mark = RealRowOf(real)->Carried[0];
      if (!IsContracted(mark)) continue;
      int end = all;
      if (NodeSpan(mark) > 0) end = std::min(real + NodeSpan(mark), all);
      else if (i + 1 < nodeRows.size()) end = nodeRows[i + 1];
      bool holds = false, hides = false;
      for (int r = real + 1; r < end && !hides; ++r) {
        if (M.IsHidden(r)) hides = true;
        else if (r - M.Below(r) < footerFrom) holds = true;
      }
      if (holds && !hides) mark = NodeMark(mark, false);
    }
  }

  // Footer rows set (by hand or by the floating footer shown): they are the grid's last rows
  // that a hand or a filter leaves shown, and those a contracted node hid there show again at
  // their places. A node left hiding none of its data rows stands open. The grid's count set
  // already.
  void ShowModelFooterRows() {
    const int footers = G->FixedFooters();
    if (footers <= 0 || M.NumNodes <= 0 || M.Store.empty()) return;
    std::vector<int> back;
    for (int real = static_cast<int>(M.Shown.size() + M.Store.size()) - 1, n = 0; real >= 0 && n < footers; --real) {
      const auto it = std::find_if(M.Store.begin(), M.Store.end(), [real](const Stored& s) { return s.Idx == real; });
      if (it != M.Store.end() && it->Level != -2) continue;
      ++n;
      if (it != M.Store.end()) back.push_back(real);
    }
    if (back.empty()) return;
    KeepBlockIds();
    std::sort(back.begin(), back.end());
    for (int r : back) UnHide(r);
    OpenModelNodesHidingNone();
    FollowBlockIds();
  }

  // Rows inserted at real row At: a contracted node whose span they fall inside grows over them.
  // Whether one grew.
  bool GrowNodesAt(int At, int n) {
    bool grown = false;
    auto grow = [&](int Real, String& Mark) {
      if (!IsContracted(Mark)) return;
      const int span = NodeSpan(Mark);
      if (span > 1 && Real < At && At < Real + span) {
        Mark = "#N" + std::to_string(span + n) + "+" + MarkOf(Mark);
        grown = true;
      }
    };
    for (int k = 0; k < static_cast<int>(M.Shown.size()); ++k) grow(M.RealRow(k), M.Shown[static_cast<size_t>(k)].Carried[0]);
    for (Stored& s : M.Store) grow(s.Idx, s.R.Carried[0]);
    return grown;
  }

  // RowCount set to Rows: the shown rows beyond go; a hidden row after or among them stays,
  // moved up by the cut rows above it.
  void CutShownRows(int Rows) {
    if (static_cast<int>(M.Shown.size()) <= Rows) return;
    std::vector<int> cut;
    for (int d = Rows; d < static_cast<int>(M.Shown.size()); ++d) {
      cut.push_back(M.RealRow(d));
      M.CutFlagged = M.CutFlagged || M.Shown[static_cast<size_t>(d)].Modified || M.Shown[static_cast<size_t>(d)].Disabled;
    }
    M.Shown.resize(static_cast<size_t>(Rows));
    for (Stored& s : M.Store)
      s.Idx -= static_cast<int>(std::count_if(cut.begin(), cut.end(), [&s](int r) { return r < s.Idx; }));
  }

  // A filter level remembers the header rows standing when it comes, unless a level below hid
  // every data row: the grid is then too short for them and the rows remembered before stay.
  void RememberFilterFixed(int FixedNow) {
    if (M.Levels == 0 || (static_cast<int>(M.Shown.size()) > M.FilterFixed && FixedNow >= M.FilterFixed))
      M.FilterFixed = FixedNow;
  }

  // One more level of hidden rows: the display rows Hides picks.
  template <typename F>
  void HideLevel(F Hides) {
    std::vector<Row> kept;
    std::vector<Stored> level;
    for (int r = 0; r < static_cast<int>(M.Shown.size()); ++r) {
      if (Hides(r))
        level.push_back(Stored{M.RealRow(r), M.Shown[r], M.Levels});
      else
        kept.push_back(M.Shown[r]);
    }
    // one row always stays on screen: of a level of every row the last stays
    if (kept.empty() && !level.empty()) {
      kept.push_back(level.back().R);
      level.pop_back();
    }
    M.Store.insert(M.Store.end(), level.begin(), level.end());
    M.Shown = kept;
    ++M.Levels;
  }

  static std::string Describe(const TGridRect& r) {
    std::ostringstream s;
    s << "(" << r.Left << "," << r.Top << ")-(" << r.Right << "," << r.Bottom << ")";
    return s.str();
  }

  // A block of at most 2 x 2 data cells and a place in Target (the same grid unless given)
  // where the whole block fits.
  bool PickBlock(TRivErodovOzar& Source, TGridRect& From, TGridRect& To, TRivErodovOzar* Target = nullptr) {
    TRivErodovOzar& target = Target != nullptr ? *Target : Source;
    const int fc = Source.FixedCols(), fr = Source.FixedRows();
    const int cols = Source.ColCount() - fc, rowsLeft = Source.RowCount() - fr;
    if (cols < 1 || rowsLeft < 1) return false;
    From.Left = fc + Pick(cols);
    From.Top = fr + Pick(rowsLeft);
    From.Right = std::min(From.Left + Pick(2), Source.ColCount() - 1);
    From.Bottom = std::min(From.Top + Pick(2), Source.RowCount() - 1);
    const int w = From.Right - From.Left + 1, h = From.Bottom - From.Top + 1;
    const int tc = target.ColCount() - target.FixedCols() - w + 1, tr = target.RowCount() - target.FixedRows() - h + 1;
    if (tc < 1 || tr < 1) return false;
    To.Left = target.FixedCols() + Pick(tc);
    To.Top = target.FixedRows() + Pick(tr);
    To.Right = To.Left;
    To.Bottom = To.Top;
    return true;
  }

  // The texts and comments of a rectangle of display cells, by row: of the grid's model, or of
  // the other grid (Other).
  struct Block {
    std::vector<Texts> Cells, Carried;
    std::vector<std::vector<bool>> Props;  // the cell has looks or a graphic: a stream carries them
  };
  // A covered cell of the block is its base: what it shows, where a write goes.
  String& TextAt(bool Other, int dc, int r) {
    if (Other) return TT[r][dc];
    return M.Covered(M.RealCol(dc), r) ? M.BaseRow().Cells[M.Bc] : M.Shown[r].Cells[M.RealCol(dc)];
  }
  String& CarriedAt(bool Other, int dc, int r) {
    if (Other) return TC[r][dc];
    return M.Covered(M.RealCol(dc), r) ? M.BaseRow().Carried[M.Bc] : M.Shown[r].Carried[M.RealCol(dc)];
  }
  // Saved: as a text leaves the grid, where an empty cell with a plain check box gives its state's text.
  Block BlockOf(bool Other, const TGridRect& R, bool Saved = false) {
    Block b;
    for (int r = R.Top; r <= R.Bottom; ++r) {
      b.Cells.emplace_back();
      b.Carried.emplace_back();
      b.Props.emplace_back();
      for (int c = R.Left; c <= R.Right; ++c) {
        const String& carried = CarriedAt(Other, c, r);
        const String& text = TextAt(Other, c, r);
        b.Cells.back().push_back(Saved && text.empty() && IsPlainCheck(carried) ? String(carried[2] == '1' ? "Y" : "N") : text);
        b.Carried.back().push_back(CarriedAt(Other, c, r));
        b.Props.back().push_back(Other ? T->HasCellProperties(c, r) : G->HasCellProperties(G->RealColIndex(c), r));
      }
    }
    return b;
  }

  // Writes a display cell's text; the change, for an undo step of the grid.
  Change Write(bool Other, int dc, int r, const String& t) {
    String& cell = TextAt(Other, dc, r);
    Change ch{Other ? 0 : M.Shown[r].Id, Other ? 0 : M.ColIds[M.RealCol(dc)], cell, t};
    cell = t;
    return ch;
  }

  // A text pasted into a display cell: a check box takes the state the text says (checked when
  // it is the check-true text), the data box as its text; the change is of the text pasted.
  Change Paste(bool Other, int dc, int r, const String& t) {
    String& carried = CarriedAt(Other, dc, r);
    if (!IsPlainCheck(carried) && !IsDataCheck(carried)) return Write(Other, dc, r, t);
    String& cell = TextAt(Other, dc, r);
    const Change ch{Other ? 0 : M.Shown[r].Id, Other ? 0 : M.ColIds[M.RealCol(dc)], cell, t};
    if (IsPlainCheck(carried))
      carried = PlainCheck(t == "Y", carried);
    else
      cell = t == "Y" ? "Y" : "N";
    return ch;
  }

  // A block written at a display cell. As cells every text is written and the comments come
  // along; as text each field is written but for an empty last field at the end of the text,
  // all as one undo step of the grid.
  // A clipboard copy of one row ends with a TAB (EndsWithTab); a dragged text does not.
  void Drop(bool Other, const Block& B, int ACol, int ARow, bool Cells, bool EndsWithTab = false) {
    modelwalk::Step s;
    for (size_t i = 0; i < B.Cells.size(); ++i)
      for (size_t j = 0; j < B.Cells[i].size(); ++j) {
        const int c = ACol + static_cast<int>(j), r = ARow + static_cast<int>(i);
        // a one-row text ends with a TAB, a longer one with a line end after its last field
        const bool oneRowTab = EndsWithTab && B.Cells.size() == 1;
        const bool lastField = !oneRowTab && i + 1 == B.Cells.size() && j + 1 == B.Cells[i].size();
        if (!Cells && lastField && B.Cells[i][j].empty()) continue;
        s.push_back(Cells ? Write(Other, c, r, B.Cells[i][j]) : Paste(Other, c, r, B.Cells[i][j]));
        // a graphic of no kind (a marker alone) is not carried
        // nor one whose object is the caller's
        if (Cells && !KindOf(B.Carried[i][j]).empty() && KindOf(B.Carried[i][j]).back() != '@') CarriedAt(Other, c, r) = B.Carried[i][j];
      }
    if (!Other && !Cells) M.Register(s);
  }

  // Whether writing B at a display cell of the grid (not of the other grid, Other, which has no
  // merged block) keeps every value where it meets the block; the cells written as Drop does.
  // Cut: the block's last line is not the text's (the lines after it were cut off).
  bool Keeps(bool Other, const Block& B, int ACol, int ARow, bool Cells, bool EndsWithTab = false, bool Cut = false) {
    if (Other) return true;
    std::vector<Model::Put> puts;
    for (size_t i = 0; i < B.Cells.size(); ++i)
      for (size_t j = 0; j < B.Cells[i].size(); ++j) {
        const bool oneRowTab = EndsWithTab && B.Cells.size() == 1;
        const bool lastField = !Cut && !oneRowTab && i + 1 == B.Cells.size() && j + 1 == B.Cells[i].size();
        if (!Cells && lastField && B.Cells[i][j].empty()) continue;
        const int dc = ACol + static_cast<int>(j), r = ARow + static_cast<int>(i);
        puts.push_back({M.RealCol(dc), r, B.Cells[i][j], Cells && B.Props[i][j]});
      }
    return M.Keeps(puts);
  }

  // Whether a step, undone or redone, keeps every value where it meets the block (its rows
  // that are shown; a hidden row keeps its own cells).
  bool StepKeeps(const modelwalk::Step& S, bool Undoing) {
    std::vector<Model::Put> puts;
    for (const Change& ch : S)
      for (int d = 0; d < static_cast<int>(M.Shown.size()); ++d) {
        if (M.Shown[static_cast<size_t>(d)].Id != ch.RowId) continue;
        const auto c = std::find(M.ColIds.begin(), M.ColIds.end(), ch.ColId);
        if (c != M.ColIds.end()) puts.push_back({static_cast<int>(c - M.ColIds.begin()), d, Undoing ? ch.Old : ch.New});
      }
    return M.Keeps(puts);
  }

  // Runs a writer that refuses a write losing values with an error: it raises exactly when the
  // model says the write cannot keep them.
  template <typename F>
  void Expect(bool Keeps, const std::ostringstream& Name, F Write) {
    bool raised = false;
    try {
      Write();
    } catch (const ERivGridError&) {
      raised = true;
    }
    if (raised == Keeps)
      ADD_FAILURE() << Name.str() << (raised ? ": refused a write that keeps every value" : ": wrote values the block loses");
  }

  // Whether a move or swap that takes each real column c to Col(c) and each real row r to
  // Row(r) keeps the block whole, its hidden rows too: then the block goes along; one that
  // would cut it the grid refuses, and nothing moves. While rows are hidden the block follows
  // its rows' ids.
  template <class FC, class FR>
  bool BlockFollows(FC Col, FR Row) {
    if (M.Bc < 0) return true;
    const std::vector<int> reals = BlockReals();
    if (reals.empty()) return true;
    const int c0 = Col(M.Bc), r0 = Row(reals[0]);
    for (size_t j = 0; j < reals.size(); ++j)
      for (int i = 0; i < M.Bx; ++i)
        if (Col(M.Bc + i) != c0 + i || Row(reals[j]) != r0 + static_cast<int>(j)) return false;
    M.Bc = c0;
    if (M.Store.empty() || M.BIds.empty()) M.Br = r0 - M.Below(r0);
    return true;
  }

  void Split(std::ostringstream& Name) {
    // A block whose rows are all hidden (its shown rows removed) has no cell to split it through.
    const bool hidden = !M.Store.empty() && !M.BIds.empty() && M.By == 0;
    Name << (hidden ? "split all cells; " : "split (" + std::to_string(M.Bc) + "," + std::to_string(M.Br) + "); ");
    if (hidden)
      G->SplitAllCells();
    else
      G->SplitCells(M.Bc, M.Br);
    M.Bc = -1;
    M.BIds.clear();
  }

  // Steps that hide or show rows keep the block standing: its rows by id before the step, its
  // shown rows from them after it. A block that would lose every shown row is split first (the
  // walk splits a block through a shown cell).
  void KeepBlockIds() {
    if (M.Bc < 0 || (!M.BIds.empty() && !M.Store.empty())) return;
    M.BIds.clear();
    for (int r = M.RealRow(M.Br), last = M.RealRow(M.Br + M.By - 1); r <= last; ++r) M.BIds.push_back(RealRowOf(r)->Id);
  }
  void FollowBlockIds() {
    if (M.Bc < 0 || M.BIds.empty()) return;
    int first = -1, n = 0;
    for (int d = 0; d < static_cast<int>(M.Shown.size()); ++d)
      if (std::find(M.BIds.begin(), M.BIds.end(), M.Shown[static_cast<size_t>(d)].Id) != M.BIds.end()) {
        if (first < 0) first = d;
        ++n;
      }
    M.Br = std::max(first, 0);
    M.By = n;
  }
  template <class F>
  void SplitIfHidesBlock(F Hides, std::ostringstream& Name) {
    if (M.Bc < 0) return;
    bool all = true;
    for (int r = M.Br; all && r < M.Br + M.By; ++r) all = Hides(r);
    if (all) Split(Name);
  }

  // A block of up to MaxX x MaxY cells (two rows at least), the current cell inside it.
  bool MakeBlock(std::ostringstream& Name, int MaxX, int MaxY) {
    if (DataRows() < 2 || M.Cols() < 3) return false;
    const int c = 1 + Pick(M.Cols() - 2), r = G->FixedRows() + Pick(DataRows() - 1);
    const int sx = 1 + Pick(std::min(MaxX, M.Cols() - c)), sy = 2 + Pick(std::min(MaxY, G->RowCount() - G->FixedFooters() - r) - 1);
    Name << "merge (" << c << "," << r << ") " << sx << "x" << sy << "; ";
    G->MergeCells(c, r, sx, sy);
    M.BIds.clear();
    M.Bc = c;
    M.Br = r;
    M.Bx = sx;
    M.By = sy;
    if (!G->IsHiddenColumn(c + sx - 1)) {
      G->SetCol(G->DisplColIndex(c + sx - 1));
      G->SetRow(r + 1);
    }
    return true;
  }

  // The hidden base's graphic too: the block shows it.
  bool BlockHoldsControls() const {
    for (int r = M.Br - 1; r < M.Br + M.By; ++r)
      for (int c = M.Bc; c < M.Bc + M.Bx; ++c) {
        if (r < M.Br && (c > M.Bc || !M.BaseHidden())) continue;
        const String& x = r < M.Br ? M.BaseRow().Carried[static_cast<size_t>(c)] : M.Shown[static_cast<size_t>(r)].Carried[static_cast<size_t>(c)];
        if (IsPlainCheck(x) || IsDataCheck(x) || IsRadio(x) || IsNodeMark(x) || KindOf(x).compare(0, 2, "#b") == 0) return true;
      }
    return false;
  }

  // The display column of a real column (a hidden one: where it would be).
  int DisplayOf(int Real) const {
    int d = 0;
    for (int c = 0; c < Real; ++c) d += M.ColShown[static_cast<size_t>(c)] ? 1 : 0;
    return d;
  }
  int FirstShownOfBlock() const {
    for (int c = M.Bc; c < M.Bc + M.Bx; ++c)
      if (M.ColShown[static_cast<size_t>(c)]) return DisplayOf(c);
    return -1;
  }
  bool MeetsBlock(const TGridRect& R) const {
    for (int r = R.Top; r <= R.Bottom; ++r)
      for (int dc = R.Left; dc <= R.Right; ++dc)
        if (M.InBlock(M.RealCol(dc), r)) return true;
    return false;
  }
  // Whether the grid refuses to make a cell of display column Dc current: the node column
  // (real column 0) of a grid with nodes.
  bool NodeColumnRefused(int Dc) const {
    return M.NumNodes > 0 && M.RealCol(Dc) == 0 && !G->Options().Contains(goRowSelect);
  }
  // The first display column right of the fixed ones whose cells can be current; -1 for none.
  int FirstCurrentColumn() const {
    for (int dc = G->FixedCols(); dc < G->ColCount(); ++dc)
      if (!NodeColumnRefused(dc)) return dc;
    return -1;
  }

  // Half the time the place To of a rectangle the size of From is moved to meet the block of
  // the grid: the block's base inside the rectangle or outside it, or the block the larger.
  void AimAtBlock(TRivErodovOzar& Target, const TGridRect& From, TGridRect& To) {
    if (M.Bc < 0 || Pick(2) == 0) return;
    std::vector<int> shown;
    for (int c = M.Bc; c < M.Bc + M.Bx; ++c)
      if (M.ColShown[static_cast<size_t>(c)]) shown.push_back(DisplayOf(c));
    if (shown.empty()) return;
    const int w = From.Right - From.Left + 1, h = From.Bottom - From.Top + 1;
    const int left = shown[static_cast<size_t>(Pick(static_cast<int>(shown.size())))] - Pick(w);
    const int top = M.Br + Pick(M.By) - Pick(h);
    To.Left = std::clamp(left, Target.FixedCols(), std::max(Target.FixedCols(), Target.ColCount() - w));
    To.Top = std::clamp(top, Target.FixedRows(), std::max(Target.FixedRows(), Target.RowCount() - h));
    To.Right = To.Left;
    To.Bottom = To.Top;
  }

  // The row at real row r; none past the shown rows (a hidden row kept beyond a cut).
  Row* RealRowOf(int r) {
    for (Stored& s : M.Store)
      if (s.Idx == r) return &s.R;
    const int d = r - M.Below(r);
    return d < static_cast<int>(M.Shown.size()) ? &M.Shown[static_cast<size_t>(d)] : nullptr;
  }

  // Moves real column From to real column To, with all the rows' cells; the recorded order
  // follows where both places are in it.
  void MoveModelColumn(int From, int To) {
    auto move = [From, To](auto& v) {
      const typename std::decay_t<decltype(v)>::value_type x = v[From];
      v.erase(v.begin() + From);
      v.insert(v.begin() + To, x);
    };
    move(M.ColIds);
    move(M.ColShown);
    for (Row* r : M.AllRows()) {
      move(r->Cells);
      move(r->Carried);
    }
    if (From < static_cast<int>(M.Order.size()) && To < static_cast<int>(M.Order.size())) move(M.Order);
  }

  // Every column shown; then, pass after pass until one moves nothing, each column whose
  // recorded number is below its place moves to that number.
  void ResetColumnOrder() {
    std::fill(M.ColShown.begin(), M.ColShown.end(), true);
    if (M.Order.empty()) {
      for (int c = 0; c < M.Cols(); ++c) M.Order.push_back(c);
      return;
    }
    bool moved = true;
    for (int pass = 0; moved && pass <= static_cast<int>(M.Order.size()); ++pass) {
      moved = false;
      for (int i = 0; i < static_cast<int>(M.Order.size()); ++i) {
        const int recorded = M.Order[static_cast<size_t>(i)];
        if (recorded < 0 || recorded >= i) continue;
        // column 0's move opens the nodes first and counts them afresh after it
        if (i < M.Cols() && recorded == 0) OpenNodesBeforeColumn0Moves(*this);
        if (i < M.Cols()) MoveModelColumn(i, recorded);
        if (i < M.Cols() && recorded == 0) RecountNodesAfterColumn0Moves(*this);
        moved = moved || M.Order[static_cast<size_t>(recorded)] == recorded;
      }
    }
  }

  // The contracted nodes at display rows Nodes expanded: each shows again the rows its contraction
  // hid in its span (real rows), also past a row a filter level showed again inside it.
  bool ExpandNodes(const std::vector<int>& Nodes) {
    std::vector<std::pair<int, int>> ranges;
    for (int d : Nodes) {
      String& mark = M.Shown[static_cast<size_t>(d)].Carried[0];
      if (!IsContracted(mark)) continue;
      mark = NodeMark(mark, false);
      ranges.emplace_back(M.RealRow(d) + 1, M.NodeEnd(M.RealRow(d), mark) - 1);
    }
    std::vector<int> back;
    for (const Stored& s : M.Store)
      for (const auto& [from, to] : ranges)
        if (s.Level == -2 && s.Idx >= from && s.Idx <= to) back.push_back(s.Idx);
    std::sort(back.begin(), back.end());
    for (int r : back) UnHide(r);
    // a contracted node among the rows shown (its row shown by hand) hides none of them now
    OpenModelNodesHidingNone();
    return !back.empty();
  }

  // The grid cleared: nodes expanded first, then the shown rows lose their texts and what
  // their cells carry (in the shown columns only, as a whole grid read from a binary stream,
  // which carries those alone, clears).
  // Every contracted node opened, the rows it hid shown again.
  void ExpandAllNodes() {
    for (; M.NumNodes > 0;) {
      std::vector<int> nodes;
      for (int d = 0; d < static_cast<int>(M.Shown.size()); ++d)
        if (IsContracted(M.Shown[static_cast<size_t>(d)].Carried[0])) nodes.push_back(d);
      if (nodes.empty() || !ExpandNodes(nodes)) break;
    }
  }

  // HiddenNodes: the nodes of rows hidden by hand or by a filter go too, and the rows their
  // contractions hid come back (a whole binary read drops the hidden rows before, so none).
  void ClearModel(bool ShownColumns = false, bool HiddenNodes = true) {
    ExpandAllNodes();
    // the nodes go
    if (M.NumNodes > 0)
      for (Row& x : M.Shown)
        if (IsNodeMark(x.Carried[0])) {
          x.Carried[0].clear();
          M.NumNodes = std::max(0, M.NumNodes - 1);
        }
    if (HiddenNodes && M.NumNodes > 0) {
      for (Stored& x : M.Store)
        if (IsNodeMark(x.R.Carried[0])) {
          x.R.Carried[0].clear();
          M.NumNodes = std::max(0, M.NumNodes - 1);
        }
      KeepModelNodes();
    }
    for (Row& x : M.Shown)
      for (int c = 0; c < M.Cols(); ++c)
        if (!ShownColumns || M.ColShown[static_cast<size_t>(c)]) {
          x.Cells[static_cast<size_t>(c)].clear();
          x.Carried[static_cast<size_t>(c)].clear();
        }
  }

  // A row shown again goes back to its real place; one hidden by hand or by a filter (or any,
  // AboveFooters) stays above the footer rows, which stay the last rows.
  void UnHide(int r, bool AboveFooters = false) {
    auto it = std::find_if(M.Store.begin(), M.Store.end(), [r](const Stored& s) { return s.Idx == r; });
    if (it == M.Store.end()) return;
    const int at = r - M.Below(r);
    const int shown = static_cast<int>(M.Shown.size());
    const int keep = AboveFooters || it->Level != -2 ? std::min(G->FixedFooters(), shown) : 0;
    Row row = it->R;
    M.Store.erase(it);
    M.Shown.insert(M.Shown.begin() + std::min(at, shown - keep), row);
  }

  // The rows of the last level back at their real places.
  // A row of it under a node contracted since the level came stays hidden, the node's now.
  void UnHideLevel() {
    const int level = --M.Levels;
    for (int r : LevelRowsBack(level)) UnHide(r);
  }

  // The real rows of filter level Level that come back, ascending; the others of the level lie
  // under a contracted node and are the node's from now on.
  std::vector<int> LevelRowsBack(int Level) {
    std::vector<std::pair<int, int>> held;
    for (int k = 0; k < static_cast<int>(M.Shown.size()); ++k)
      if (const String& mark = M.Shown[static_cast<size_t>(k)].Carried[0]; IsContracted(mark))
        held.emplace_back(M.RealRow(k) + 1, M.NodeEnd(M.RealRow(k), mark) - 1);
    // a hidden node of span 0 reaches to the next node row, hidden or not
    for (const Stored& s : M.Store) {
      if (!IsContracted(s.R.Carried[0])) continue;
      int end = M.NodeEnd(s.Idx, s.R.Carried[0]);
      if (NodeSpan(s.R.Carried[0]) <= 0)
        for (int r = s.Idx + 1; r < end; ++r)
          if (const Row* x = RealRowOf(r); x != nullptr && IsNodeMark(x->Carried[0])) end = r;
      held.emplace_back(s.Idx + 1, end - 1);
    }
    std::vector<int> back;
    for (Stored& s : M.Store) {
      if (s.Level != Level) continue;
      if (std::any_of(held.begin(), held.end(), [&s](const std::pair<int, int>& h) { return h.first <= s.Idx && s.Idx <= h.second; }))
        s.Level = -2;
      else
        back.push_back(s.Idx);
    }
    std::sort(back.begin(), back.end());
    return back;
  }

  // A whole grid read: every row still hidden goes for good, as RemoveRows takes it (shown
  // again at its real row first, then removed), and the filter levels with them.
  void DropHiddenForLoad() {
    M.Levels = 0;
    if (M.Store.empty()) return;
    std::vector<int> ids;
    std::sort(M.Store.begin(), M.Store.end(), [](const Stored& A, const Stored& B) { return A.Idx < B.Idx; });
    for (const Stored& s : M.Store) ids.push_back(s.R.Id);
    KeepBlockIds();
    while (!M.Store.empty()) {
      const Stored s = M.Store.front();
      M.Store.erase(M.Store.begin());
      M.Shown.insert(M.Shown.begin() + std::min(s.Idx - M.Below(s.Idx), static_cast<int>(M.Shown.size())), s.R);
    }
    FollowBlockIds();
    std::vector<int> at;
    for (int id : ids)
      at.push_back(static_cast<int>(std::find_if(M.Shown.begin(), M.Shown.end(), [id](const Row& x) { return x.Id == id; }) - M.Shown.begin()));
    std::sort(at.begin(), at.end());
    for (auto d = at.rbegin(); d != at.rend(); ++d) RemoveModelRows(*d, 1);
  }

  // The grid's sort may order equal keys either way: the model follows the grid's record of
  // where each row came from, and checks the rows hold what they did and are in order.
  // Footers: the footer rows at the bottom, which a sort leaves where they are.
  // A sort over rows of a block standing over two rows or more is refused: nothing moves.
  // Asked before the sort: rows a contracted node sorted away from them show again after it.
  bool SortRefused(int Footers = 0) const {
    return BlockIsTall(M) && M.Br + M.By - 1 >= G->FixedRows() && M.Br < G->RowCount() - Footers;
  }

  void AdoptSort(int c, bool down, int Footers = 0) {
    const std::vector<Row> before = M.Shown;
    const int blockRow = M.Bc >= 0 ? before[static_cast<size_t>(M.Br)].Id : 0;
    const bool byIds = M.Bc >= 0 && !M.Store.empty() && !M.BIds.empty();
    TIntList* xref = G->SortRowXRef();
    // The rows as they stood when sorted: rows a contracted node hid come back afterwards when
    // the node was sorted away from them (KeepModelNodes, below).
    for (int d = G->FixedRows(); d < static_cast<int>(before.size()); ++d) {
      const int real = M.RealRow(d);
      const int from = real < xref->Count() ? xref->Items(real) : -1;
      const int was = from - M.Below(from);
      if (from < 0 || was < 0 || was >= static_cast<int>(before.size())) {
        ADD_FAILURE() << "sorted row " << d << " comes from no row";
        return;
      }
      M.Shown[d] = before[was];
      // a block inside one row goes along with it
      if (M.Bc >= 0 && M.Shown[d].Id == blockRow) M.Br = d;
    }
    CheckSortOrder(c, down, Footers, before);
    // A block the sort leaves standing (in the footer rows) stays on its rows, below the rows a
    // node sorted away from them that are shown again above it.
    const bool follow = !byIds && M.Bc >= 0 && !M.Store.empty();
    if (follow) KeepBlockIds();
    KeepModelNodes();  // a node sorted to the end keeps its span inside the rows
    // A block kept by its rows' ids has the rows a node sorted away from them shown again.
    if (byIds || follow) FollowBlockIds();
    if (follow) M.BIds.clear();
  }

  // The sorted rows in order, the footer rows where they were.
  void CheckSortOrder(int c, bool down, int Footers, const std::vector<Row>& before) {
    // A cell with a check box compares by its tick (a ticked one after an empty one), any other
    // by its text; over a column that mixes the two there is no order to check.
    auto boxed = [&](int k) {
      const String& x = M.Shown[static_cast<size_t>(k)].Carried[static_cast<size_t>(c)];
      return IsPlainCheck(x) || IsDataCheck(x);
    };
    auto ticked = [&](int k) {
      const Row& x = M.Shown[static_cast<size_t>(k)];
      return IsPlainCheck(x.Carried[static_cast<size_t>(c)]) ? x.Carried[static_cast<size_t>(c)][2] == '1'
                                                           : x.Cells[static_cast<size_t>(c)] == "Y";
    };
    int boxes = 0;
    const int rows = static_cast<int>(before.size()), end = rows - Footers;
    for (int k = end; k < rows; ++k)
      if (M.Shown[static_cast<size_t>(k)].Id != before[static_cast<size_t>(k)].Id) ADD_FAILURE() << "the sort moved footer row " << k;
    for (int k = G->FixedRows(); k < end; ++k) boxes += boxed(k) ? 1 : 0;
    if (boxes > 0 && boxes < end - G->FixedRows()) return;
    // A column that holds a number sorts as numbers (a text without one after every number):
    // its numbers are checked against each other.
    auto number = [&](int k, double& Value) {
      const String t = M.Shows(c, k);
      char* stop = nullptr;
      Value = t.empty() ? 0 : std::strtod(t.c_str(), &stop);
      return !t.empty() && *stop == '\0';
    };
    double value = 0, last = 0;
    int numbers = 0;
    for (int k = G->FixedRows(); k < end && boxes == 0; ++k) {
      if (!number(k, value)) continue;
      if (numbers++ > 0 && (down ? last < value : last > value))
        ADD_FAILURE() << "numbers out of order after the sort: " << last << " then " << value;
      last = value;
    }
    if (numbers > 0) return;
    // A text the grid's number test takes for a number ("-") makes the column sort as numbers,
    // the texts by their numeric prefix: no alphabetical order to check.
    for (int k = G->FixedRows(); k < end; ++k)
      if (NumericKind(M.Shown[static_cast<size_t>(k)].Cells[static_cast<size_t>(c)]) != 2) return;
    // Texts that all have a date's shape ("1-0": the separator second or third between digits)
    // or all a time's sort as dates or times, those that are none alike: no alphabetical order.
    auto shape = [](const String& t) {
      auto between = [&t](char Sep) {
        const size_t p = t.find(Sep);
        return p != String::npos && p >= 1 && p <= 2 && p + 1 < t.size() && IsNumberChar(t[p - 1]) && IsNumberChar(t[p + 1]);
      };
      const size_t date = t.find(FormatSettings.DateSeparator);
      if (between(FormatSettings.DateSeparator)) return 'd';
      if (date != String::npos && date >= 1 && date <= 2 && date + 1 < t.size()) return 'x';
      return between(FormatSettings.TimeSeparator) ? 't' : 'x';
    };
    char shared = 0;
    bool alike = true;
    for (int k = G->FixedRows(); k < end && alike; ++k) {
      const String& t = M.Shown[static_cast<size_t>(k)].Cells[static_cast<size_t>(c)];
      if (t.empty()) continue;
      const char s = shape(t);
      alike = s != 'x' && (shared == 0 || s == shared);
      shared = s;
    }
    if (alike && shared != 0) return;
    for (int k = G->FixedRows() + 1; k < end; ++k) {
      if (boxes > 0) {
        if (down ? ticked(k - 1) < ticked(k) : ticked(k - 1) > ticked(k)) ADD_FAILURE() << "ticks out of order after the sort";
        continue;
      }
      const String a = M.Shows(c, k - 1);
      const String b = M.Shows(c, k);
      if (!(down ? a >= b : a <= b)) ADD_FAILURE() << "rows out of order after the sort: '" << a << "' then '" << b << "'";
    }
  }

  // What a cell of the grid carries, written as the model writes it.
  static String Carried(TRivErodovOzar& Grid, int ACol, int ARow) { return Carried(Grid.GetCellGraphic(ACol, ARow)); }
  static String Carried(const ::TCellGraphic* g) {
    if (g == nullptr) return String();
    String s;
    switch (g->CellType) {
      case ctEmpty:
      case ctNone: break;
      case ctComment: s = g->CellText; break;
      case ctCheckBox: s = g->CellBoolean ? "#c1" : "#c0"; break;
      case ctDataCheckBox: s = "#d"; break;
      case ctRadioButton: s = g->CellBoolean ? "#r1" : "#r0"; break;
      case ctButton:
      case ctBitButton: s = "#b" + g->CellText; break;
      case ctNode: s = "#N" + std::to_string(g->CellIndex) + (g->CellBoolean ? "+" : "-"); break;
      case ctRotated: s = "#t"; break;
      default: s = "#?" + std::to_string(static_cast<int>(g->CellType)); break;
    }
    // A picture, glyph or option list the caller handed in stays the caller's: "@" (the grid's
    // streams of cells carry no such graphic).
    if (!s.empty() && !g->CellCreated && GraphicHoldsObject(g->CellType)) s += "@";
    if (g->CellErrFrom != 0 || g->CellErrLen != 0)
      s += "|m" + std::to_string(g->CellErrFrom) + "," + std::to_string(g->CellErrLen);
    return s;
  }

  // The floating footer shown (or one fixed footer row set) and left standing for a few steps:
  // the last shown row is the footer row from then on, which the routines over data rows stop
  // above. Left only where the last row is a plain row: no block and no node over it, no row
  // hidden past it.
  std::string LeaveFooterStep(std::ostringstream& name) {
    const int rows = G->RowCount();
    if (DataRows() < 2 || G->FixedFooters() != 0) return "";
    const int lastReal = M.RealRow(rows - 1);
    if (std::any_of(M.Store.begin(), M.Store.end(), [lastReal](const Stored& s) { return s.Idx > lastReal; })) return "";
    if (M.Bc >= 0 && M.Br + M.By >= rows) return "";
    for (int d = 0; d < rows; ++d)
      if (IsNodeMark(M.Shown[static_cast<size_t>(d)].Carried[0]) && M.RealRow(d) + std::max(1, NodeSpan(M.Shown[static_cast<size_t>(d)].Carried[0])) - 1 >= lastReal)
        return "";
    for (const Stored& x : M.Store)
      if (IsNodeMark(x.R.Carried[0]) && x.Idx + std::max(1, NodeSpan(x.R.Carried[0])) - 1 >= lastReal) return "";
    FooterIn = Pick(3) == 0 ? 2 : 1;
    FooterInSteps = FooterStress() ? 20 + Pick(21) : 3 + Pick(12);
    if (FooterIn == 1) {
      name << "floating footer shown";
      G->FloatingFooter()->SetVisible(true);
    } else {
      name << "one fixed footer row";
      G->SetFixedFooters(1);
    }
    if (G->FixedFooters() != 1) ADD_FAILURE() << name.str() << ": FixedFooters " << G->FixedFooters();
    name << ", left for " << FooterInSteps << " steps";
    return name.str();
  }
  // The footer row taken down again: the last row is a data row as it was.
  std::string TakeDownFooterStep(std::ostringstream& name) {
    name << (FooterIn == 1 ? "floating footer hidden" : "fixed footer rows set to 0");
    if (FooterIn == 1) G->FloatingFooter()->SetVisible(false);
    else G->SetFixedFooters(0);
    FooterIn = 0;
    OpenModelNodesHidingNone();  // the footer row a data row again under a contracted node
    return name.str();
  }
  static bool FooterStress() {
    static const bool stress = std::getenv("MODELWALK_FOOTER") != nullptr && std::atoi(std::getenv("MODELWALK_FOOTER")) != 0;
    return stress;
  }
  // Whether display row Bottom is a footer row.
  bool ReachesFooter(int Bottom) const { return G->FixedFooters() > 0 && Bottom >= G->RowCount() - G->FixedFooters(); }
  // A block written from display row Top (a paste, a drop, a read at a point) ends above the
  // footer rows: its lines that reach them are cut off the block (the grid writes them into
  // rows it adds above the footer rows, where it grows, or drops them). How many were cut.
  int CutAtFooter(Block& B, int Top) const {
    if (G->FixedFooters() == 0) return 0;
    const int first = G->RowCount() - G->FixedFooters();
    if (Top >= first) return 0;
    const int keep = first - Top, n = std::max(0, static_cast<int>(B.Cells.size()) - keep);
    if (n > 0) {
      B.Cells.resize(static_cast<size_t>(keep));
      B.Carried.resize(static_cast<size_t>(keep));
      B.Props.resize(static_cast<size_t>(keep));
    }
    return n;
  }
  // N new, empty rows added at display row First, above the footer rows.
  void GrowAboveFooters(int First, int N) {
    if (N <= 0) return;
    const bool follow = !M.Store.empty();
    if (follow) KeepBlockIds();
    InsertModelRows(First, N);
    if (follow) FollowBlockIds();
  }
  // Whether a kind runs with the footer row standing; the footer is taken down before one that
  // does not. Every kind does but the CSV round trip over a fixed footer row set by hand: it
  // reads the saved rows back as data rows, the floating footer's row is saved with them and a
  // new one follows, but a fixed footer row is left out of the file and the row count the load
  // sets has no room for it.
  bool MeetsFooter(int Kind) const { return Kind != 28 || FooterIn == 1; }

  // The steps whose result carries the highlight and mark tags as text by design: the
  // clipboard, the cell streams, files and CSV, drags, the footer's CSV round trip, the tag
  // steps themselves, MergeCols, MergeColumnCells, MergedColumns, Replace, the fills and the
  // cell checker (which corrects the text a cell shows), and the dropped CSV file.
  static bool CarriesTags(int Kind) {
    for (int k : {25, 26, 27, 28, 29, 35, 36, 41, 48, 49, 54, 55, 76, 84, 85, 86, 87, 88, 89, 90, 113, 116})
      if (Kind == k) return true;
    return false;
  }
  // A cell's text as the model holds it: with tags left in, the grid's text without them
  // (WithoutHighlights); a tag anywhere but around the letter searched is shown as it stands.
  String Untagged(const String& S) const {
    if (TagsIn.empty()) return S;
    const String plain = WithoutHighlights(S);
    return plain == S || S == HilightInHTML(plain, TagsSearch, TagsIn, TagsCase) ? plain : "tagged wrongly: " + S;
  }
  // The same for a cell's text, Tagged saying whether the grid holds it as tagged by itself: a
  // text it did not tag is the user's, tags and all, and must be the model's as it stands.
  String Untagged(const String& S, bool Tagged) const {
    if (!Tagged) return S;
    const String plain = WithoutHighlights(S);
    return S == HilightInHTML(plain, TagsSearch, TagsIn, TagsCase, false) ? plain : "tagged wrongly: " + S;
  }

  // Empty when the grid shows and stores what the model does.
  std::string Diff() {
    std::ostringstream d;
    if (G->RowCount() != static_cast<int>(M.Shown.size())) d << "RowCount " << G->RowCount() << " vs " << M.Shown.size() << "; ";
    if (G->ColCount() != M.ShownCols()) d << "ColCount " << G->ColCount() << " vs " << M.ShownCols() << "; ";
    if (G->AllColCount() != M.Cols()) d << "AllColCount " << G->AllColCount() << " vs " << M.Cols() << "; ";
    if (G->AllRowCount() != static_cast<int>(M.Shown.size() + M.Store.size()))
      d << "AllRowCount " << G->AllRowCount() << "; ";
    if (T->ColCount() != 5 || T->RowCount() != 7) d << "other grid " << T->ColCount() << "x" << T->RowCount() << "; ";
    if (G->HasNodes() != (M.NumNodes > 0)) d << "HasNodes " << G->HasNodes() << " vs " << M.NumNodes << "; ";
    if (!d.str().empty()) return d.str();
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 5; ++c)
        if (T->Cells(c, r) != TT[r][c]) d << "other cell (" << c << "," << r << ") '" << T->Cells(c, r) << "' vs '" << TT[r][c] << "'; ";
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 5; ++c)
        if (Carried(*T, c, r) != TC[r][c]) d << "other carried (" << c << "," << r << ") '" << Carried(*T, c, r) << "' vs '" << TC[r][c] << "'; ";
    for (int r = 0; r < G->RowCount(); ++r)
      for (int c = 0; c < M.Cols(); ++c)
        if (Carried(*G, c, r) != M.Shown[r].Carried[c])
          d << (M.Covered(c, r) ? "covered cell's own carried (" : "carried (") << c << "," << r << ") '" << Carried(*G, c, r) << "' vs '"
            << M.Shown[r].Carried[c] << "'; ";
    // a covered cell keeps its own text out of sight, for the split to give back
    for (int r = M.Br; M.Bc >= 0 && r < M.Br + M.By; ++r)
      for (int c = M.Bc; c < M.Bc + M.Bx; ++c)
        if (M.Covered(c, r) && Untagged(G->GetRawCellText(c, r), G->RawCellTagged(c, r)) != M.Shown[r].Cells[c])
          d << "covered cell's own text (" << c << "," << r << ") '" << G->GetRawCellText(c, r) << "' vs '" << M.Shown[r].Cells[c] << "'; ";
    // a block whose base row is hidden shows its base's graphic
    if (M.Bc >= 0 && M.By > 0 && M.BaseHidden() && Carried(G->ShownCellGraphic(M.Bc, M.Br)) != M.BaseRow().Carried[static_cast<size_t>(M.Bc)])
      d << "the block shows '" << Carried(G->ShownCellGraphic(M.Bc, M.Br)) << "' vs its hidden base's '" << M.BaseRow().Carried[static_cast<size_t>(M.Bc)] << "'; ";
    for (int c = 0; c < M.Cols(); ++c)
      if (G->IsHiddenColumn(c) == M.ColShown[c]) d << "column " << c << " hidden flag; ";
    // every record's flags where it shows; the hidden ones' modified marks counted
    int modified = 0;
    for (Row* x : M.AllRows()) modified += x->Modified ? 1 : 0;
    for (int r = 0; r < G->RowCount(); ++r) {
      const Row& x = M.Shown[static_cast<size_t>(r)];
      if (G->IsRowModified(r) != x.Modified) d << "row " << r << " modified " << G->IsRowModified(r) << " vs " << x.Modified << "; ";
      if (G->IsRowEnabled(r) == x.Disabled) d << "row " << r << " enabled " << G->IsRowEnabled(r) << " vs " << !x.Disabled << "; ";
    }
    if (!M.CutFlagged && G->ModifiedRowCount() != modified) d << "ModifiedRowCount " << G->ModifiedRowCount() << " vs " << modified << "; ";
    for (int dc = 0; dc < G->ColCount(); ++dc)
      if (G->RealColIndex(dc) != M.RealCol(dc)) d << "RealColIndex(" << dc << "); ";
    for (int r = 0; r < G->RowCount(); ++r)
      for (int c = 0; c < M.Cols(); ++c)
        if (Untagged(G->Cells(c, r), G->TextTagged(c, r)) != M.Shows(c, r))
          d << "cell (" << c << "," << r << ") '" << G->Cells(c, r) << "' vs '" << M.Shows(c, r) << "'; ";
    for (int r = 0; r < G->RowCount(); ++r)
      for (int c = 0; c < M.Cols(); ++c) {
        const TPoint base = G->BaseCell(c, r);
        const TPoint want = M.Covered(c, r) ? TPoint{M.Bc, M.Br} : TPoint{c, r};
        if (base.X != want.X || base.Y != want.Y) d << "base of (" << c << "," << r << "); ";
      }
    {  // real rows, filter levels on or not
      for (int d2 = 0; d2 < G->RowCount(); ++d2)
        if (G->RealRowIndex(d2) != M.RealRow(d2)) d << "RealRowIndex(" << d2 << "); ";
      for (int r = 0; r < G->AllRowCount(); ++r) {
        if (G->IsHiddenRow(r) != M.IsHidden(r)) d << "row " << r << " hidden flag; ";
        for (int c = 0; c < M.Cols(); ++c)
          if (Untagged(G->GetAllCell(c, r), G->AllCellTagged(c, r)) != M.AllCell(c, r))
            d << "real cell (" << c << "," << r << ") '" << G->GetAllCell(c, r) << "' vs '" << M.AllCell(c, r) << "'; ";
        // a check box in a hidden row is read where the row is kept
        Row* x = RealRowOf(r);
        for (int c = 0; x != nullptr && c < M.Cols(); ++c) {
          if (M.Covered(c, r - M.Below(r)) && !M.IsHidden(r)) continue;
          const String& carried = x->Carried[static_cast<size_t>(c)];
          const bool has = IsPlainCheck(carried) || IsDataCheck(carried);
          const bool want = IsPlainCheck(carried) ? carried[2] == '1' : x->Cells[static_cast<size_t>(c)] == "Y";
          bool state = false;
          const bool found = G->GetCheckBoxState(c, r, state);
          if (found != has || (has && state != want))
            d << "check box (" << c << ", real " << r << ") " << found << "/" << state << " vs " << has << "/" << want << "; ";
        }
      }
    }
    return d.str();
  }

  std::mt19937 Rng;
  // The kind the next step takes instead of a drawn one (a step that runs another inside it).
  int ForcedKind = -1;
  // The moves of rows and columns are the platform layer's, not the grid's (MoveRowBy).
  bool PlatformMove = false;
  // The edit a Tab left open on an appended row, through the steps that follow.
  EditorLeftOpen LeftOpen;
  // Tags a step took out of the whole grid: none may be left in any cell.
  std::vector<String> TagsGone;
  // The tag a step left in the grid ("hi" or "e"; empty when none), the letter it tagged, by
  // case or not, and the steps left before it comes out.
  String TagsIn, TagsSearch;
  bool TagsCase = false;
  int TagsInSteps = 0;
  // The footer row a step left standing: 1 the floating footer's, 2 a fixed footer row set by
  // hand (0: none), and the steps left before it goes.
  int FooterIn = 0;
  int FooterInSteps = 0;
  std::unique_ptr<TRivErodovOzar> G{New<TRivErodovOzar>(nullptr)};
  std::unique_ptr<TRivGridUndoRedo> U{New<TRivGridUndoRedo>(nullptr)};
  Model M;
  // The other grid of the drags: no hidden rows or columns, no undo; its texts by row.
  std::unique_ptr<TRivErodovOzar> T{New<TRivErodovOzar>(nullptr)};
  std::vector<Texts> TT, TC;
  int LookCount = 0;  // the looks given so far: each new one differs from every other
};

// MODELWALK_SEED=n runs that seed alone and shows its whole trail; MODELWALK_SEEDS=n runs
// seeds 1 to n instead of the usual 200 (and the seeds past them that once found a fault), and
// MODELWALK_SEEDS=m-n seeds m to n.
TEST(ModelWalk, TheGridShowsAndStoresWhatTheModelDoes) {
  const char* only = std::getenv("MODELWALK_SEED");
  const char* count = std::getenv("MODELWALK_SEEDS");
  const char* dash = count != nullptr ? std::strchr(count, '-') : nullptr;
  const unsigned first = only != nullptr ? static_cast<unsigned>(std::atoi(only)) : dash != nullptr ? static_cast<unsigned>(std::atoi(count)) : 1;
  const unsigned last = only != nullptr ? first
                        : count != nullptr ? static_cast<unsigned>(std::atoi(dash != nullptr ? dash + 1 : count))
                                           : 200u;
  std::vector<unsigned> seeds;
  for (unsigned seed = first; seed <= last; ++seed) seeds.push_back(seed);
  if (only == nullptr && count == nullptr)
    for (unsigned seed : {236u, 376u, 424u, 571u, 698u, 711u, 808u, 819u, 1104u, 1230u, 1247u, 1349u, 1926u, 2037u, 2941u, 3087u,
                          3491u, 3653u, 3692u, 3879u, 4238u, 4649u, 5324u, 205u, 229u, 270u, 5393u, 5964u, 653u, 557u,
                          749u, 1200u, 2623u, 6093u, 1492u, 32u, 68u, 11504u, 12051u, 3590u}) seeds.push_back(seed);
  // MODELWALK_SHARD=k/n walks every n-th seed from the k-th, so that the seeds run as n tests
  // side by side (tests/CMakeLists.txt): under the sanitizers all of them take minutes.
  if (const char* shard = std::getenv("MODELWALK_SHARD"); shard != nullptr && only == nullptr) {
    const unsigned k = static_cast<unsigned>(std::atoi(shard));
    const char* slash = std::strchr(shard, '/');
    const unsigned n = slash != nullptr ? std::max(1, std::atoi(slash + 1)) : 1u;
    std::vector<unsigned> mine;
    for (size_t i = k; i < seeds.size(); i += n) mine.push_back(seeds[i]);
    seeds = mine;
  }
  for (unsigned seed : seeds) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    Walk w(seed);
    std::vector<std::string> done;
    for (int i = 0; i < 150; ++i) {
      const bool last = i == 149;
      const std::string step = w.Step();
      if (step.empty() && !last) continue;
      if (!step.empty()) done.push_back(step);
      if (only != nullptr) {  // the real rows after the step, "h" for a hidden one
        std::string hidden;
        for (int r = 0; r < w.G->AllRowCount(); ++r) hidden += w.G->IsHiddenRow(r) ? 'h' : '.';
        hidden += " columns ";  // the real columns, "h" for a hidden one
        for (int c = 0; c < w.G->AllColCount(); ++c) hidden += w.G->IsHiddenColumn(c) ? 'h' : '.';
        std::fprintf(stderr, "  %s  [fixed %d,%d] %s block (%d,%d) %dx%d\n", step.c_str(), w.G->FixedCols(), w.G->FixedRows(), hidden.c_str(), w.M.Bc, w.M.Br, w.M.Bx, w.M.By);
      }
      std::string diff = w.Diff();
      // The grid's own rules hold after every step, whatever the step was.
      for (const String& broken : w.G->CheckGridRules(w.TagsGone, w.M.LevelsKept, true)) diff += "rule broken: " + broken + "; ";
      w.TagsGone.clear();
      // What the grid shows and hands out, every 25th step and after the last.
      if (diff.empty() && (done.size() % 25 == 0 || last)) diff = ViewsDiff(w, static_cast<int>(done.size() / 25), last, seed);
      if (!diff.empty()) {
        std::string trail;
        for (size_t k = done.size() > 6 ? done.size() - 6 : 0; k < done.size(); ++k) trail += "\n  " + done[k];
        ADD_FAILURE() << "seed " << seed << ", after:" << trail << "\n" << diff;
        if (only != nullptr)
          // The grid and the model may differ in their counts of rows: a row only one of them
          // has is printed with "-" for the other's texts.
          for (int r = 0; r < std::max(w.G->RowCount(), static_cast<int>(w.M.Shown.size())); ++r) {
            const bool inGrid = r < w.G->RowCount(), inModel = r < static_cast<int>(w.M.Shown.size());
            std::fprintf(stderr, "  row %d (real %d):", r, inGrid ? w.G->RealRowIndex(r) : -1);
            for (int c = 0; c < w.M.Cols(); ++c)
              std::fprintf(stderr, " '%s'/'%s'", inGrid ? w.G->Cells(c, r).c_str() : "-",
                           inModel ? w.M.Shown[static_cast<size_t>(r)].Cells[static_cast<size_t>(c)].c_str() : "-");
            std::fprintf(stderr, "\n");
          }
        break;
      }
    }
  }
}

// The same walk as a property over its list of steps: each step is drawn from a seed of its
// own, so a failing list shrinks to the fewest steps (and the smallest seeds) that still break
// a rule or part the grid from the model.
TEST(ModelWalkSteps, EveryListOfStepsKeepsTheRules) {
  roundtrip::CheckProperty("walk steps", [] {
    const auto setup = *rc::gen::inRange(1u, 100000u);
    const auto seeds = *rc::gen::resize(60, rc::gen::container<std::vector<uint32_t>>(rc::gen::arbitrary<uint32_t>()));
    Walk w(setup);
    std::string trail;
    for (uint32_t seed : seeds) {
      w.Rng.seed(seed);
      const std::string step = w.Step();
      if (step.empty()) continue;
      trail += "\n  " + step;
      std::string diff = w.Diff();
      for (const String& broken : w.G->CheckGridRules(w.TagsGone, w.M.LevelsKept, true)) diff += "rule broken: " + broken + "; ";
      w.TagsGone.clear();
      if (!diff.empty()) RC_FAIL("after:" + trail + "\n" + diff);
    }
  });
}

}  // namespace modelwalk

namespace modelwalk {

// The current cell moved by arrow keys, Tab and Shift+Tab and clicks (right clicks too), on a
// grid with fixed columns on both sides, hidden columns and rows, left-to-right or
// right-to-left. The model knows the data block the current cell may stand in: display columns
// FixedCols to ColCount - (shown fixed right columns) - 1 (hidden columns not counted) and the
// data rows.
class NavWalk {
 public:
  explicit NavWalk(unsigned Seed) : Rng(Seed) {
    Form->SetBounds(0, 0, 1300, 900);
    G = New<TRivErodovOzar>(Form.get());
    G->SetBounds(0, 0, 1200, 800);
    const int cols = 6 + Pick(4), rows = 6 + Pick(6);
    G->SetColCount(cols);
    G->SetRowCount(rows);
    G->SetFixedCols(Pick(3));
    G->SetFixedRightCols(Pick(3));
    G->SetOptions(G->Options() + goTabs - goEditing);
    if (Pick(3) == 0) G->SetBiDiMode(bdRightToLeft);
    G->SetParent(Form.get());
    for (int c = 0; c < cols; ++c)
      if (Pick(4) == 0 && G->ColCount() - G->FixedCols() - G->FixedRightCols() > 2) G->HideColumn(c);
    for (int r = rows - 1; r >= G->FixedRows(); --r)
      if (Pick(5) == 0 && G->RowCount() - G->FixedRows() > 2) G->HideRow(G->RealRowIndex(r));
    Form->Show();
    G->SetFocus();
    Col = First() + Pick(Last() - First() + 1);
    Row = G->FixedRows() + Pick(G->RowCount() - G->FixedRows());
    G->FocusCell(Col, Row);
  }

  int Pick(int n) { return n <= 0 ? 0 : static_cast<int>(Rng() % static_cast<unsigned>(n)); }
  int First() const { return G->FixedCols(); }
  // A hidden fixed right column is not shown, so it takes no place on the right.
  int ShownFixedRight() const {
    int n = 0;
    for (int c = G->AllColCount() - G->FixedRightCols(); c < G->AllColCount(); ++c) n += G->IsHiddenColumn(c) ? 0 : 1;
    return n;
  }
  int Last() const { return G->ColCount() - ShownFixedRight() - 1; }
  int LastRow() const { return G->RowCount() - 1; }
  bool Mirrored() const { return G->BiDiMode() == bdRightToLeft; }

  void Press(Word Vk, bool Shift = false) {
    SetKeyDown(VK_SHIFT, Shift);
    G->Perform(WM_KEYDOWN, Vk, 0);
    G->Perform(WM_KEYUP, Vk, 0);
    SetKeyDown(VK_SHIFT, false);
  }

  std::string Step() {
    std::ostringstream name;
    switch (Pick(8)) {
      case 0:
      case 1: {  // a column to the right or left, as the grid is laid out
        const bool right = Pick(2) == 0;
        name << (right ? "right" : "left");
        Press(right ? VK_RIGHT : VK_LEFT);
        const bool up = right != Mirrored();
        Col = up ? std::min(Col + 1, Last()) : std::max(Col - 1, First());
        break;
      }
      case 2: {
        const bool down = Pick(2) == 0;
        name << (down ? "down" : "up");
        Press(down ? VK_DOWN : VK_UP);
        Row = down ? std::min(Row + 1, LastRow()) : std::max(Row - 1, G->FixedRows());
        break;
      }
      case 3:
      case 4: {  // Tab and Shift+Tab: through the data block row by row, wrapping at its ends
        const bool back = Pick(2) == 0;
        name << (back ? "shift+tab" : "tab");
        Press(VK_TAB, back);
        if (!back) {
          if (Col < Last()) {
            ++Col;
          } else {
            Col = First();
            Row = Row < LastRow() ? Row + 1 : G->FixedRows();
          }
        } else if (Col > First()) {
          --Col;
        } else {
          Col = Last();
          Row = Row > G->FixedRows() ? Row - 1 : LastRow();
        }
        break;
      }
      case 5: {  // a click on a data cell makes it current
        const int c = First() + Pick(Last() - First() + 1), r = G->FixedRows() + Pick(G->RowCount() - G->FixedRows());
        if (!CellInView(*G, c, r)) return "";
        name << "click (" << c << "," << r << ")";
        Click(c, r);
        Col = c;
        Row = r;
        break;
      }
      case 6: {  // a click on a fixed right cell of a data row leaves the current cell
        if (ShownFixedRight() == 0) return "";
        const int c = Last() + 1 + Pick(ShownFixedRight()), r = G->FixedRows() + Pick(G->RowCount() - G->FixedRows());
        if (!CellInView(*G, c, r)) return "";
        name << "click fixed (" << c << "," << r << ")";
        Click(c, r);
        break;
      }
      case 7: {  // a right click selects a data cell as a click does when asked to, else none
        const int c = First() + Pick(Last() - First() + 1 + ShownFixedRight());
        const int r = G->FixedRows() + Pick(G->RowCount() - G->FixedRows());
        if (!CellInView(*G, c, r)) return "";
        const bool selects = Pick(2) == 0;
        G->MouseActions()->SelectOnRightClick = selects;
        name << "right click (" << c << "," << r << ")" << (selects ? ", selecting" : "");
        Click(c, r, true);
        if (selects && c <= Last()) {
          Col = c;
          Row = r;
        }
        break;
      }
    }
    return name.str();
  }

  void Click(int c, int r, bool Right = false) {
    const TPoint at = ShownCentre(*G, c, r);
    const int x = at.X, y = at.Y;
    G->Perform(WM_MOUSEMOVE, 0, MakeLParam(x, y));
    G->Perform(Right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, Right ? MK_RBUTTON : MK_LBUTTON, MakeLParam(x, y));
    G->Perform(Right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MakeLParam(x, y));
  }

  std::string Diff() const {
    std::ostringstream d;
    if (G->Col() != Col || G->Row() != Row)
      d << "current (" << G->Col() << "," << G->Row() << ") vs (" << Col << "," << Row << ")";
    return d.str();
  }

  std::mt19937 Rng;
  std::unique_ptr<TForm> Form{New<TForm>(nullptr)};
  TRivErodovOzar* G = nullptr;
  int Col = 0, Row = 0;
};

TEST(ModelWalk, TheCurrentCellGoesWhereTheModelSays) {
  for (unsigned seed = 1; seed <= 120; ++seed) {
    NavWalk w(seed);
    std::vector<std::string> done;
    for (int i = 0; i < 60; ++i) {
      const std::string step = w.Step();
      if (step.empty()) continue;
      done.push_back(step);
      const std::string diff = w.Diff();
      if (!diff.empty()) {
        std::string trail;
        for (size_t k = done.size() > 6 ? done.size() - 6 : 0; k < done.size(); ++k) trail += "\n  " + done[k];
        ADD_FAILURE() << "seed " << seed << " (fixed " << w.G->FixedCols() << "+" << w.G->FixedRightCols()
                      << " of " << w.G->ColCount() << (w.Mirrored() ? ", right-to-left" : "") << "), after:" << trail
                      << "\n" << diff;
        break;
      }
    }
  }
}

}  // namespace modelwalk
