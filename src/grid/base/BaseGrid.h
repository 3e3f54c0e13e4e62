// TBaseGrid: the foundation of the data grid. It keeps the string grid's cell store but owns
// the drawing (its own grid lines and cell painting; the string grid's own default drawing and
// lines are switched off), passes every cell read through display-text hooks, keeps one
// properties object per cell that needs one (looks, merging), and declares the virtual
// operations through which the grid component supplies its cell painter and cell looks.
//
// Every object slot of the string grid holds a TCellProperties or nothing; the grid owns
// them and frees them all when it goes, also those of cells beyond the counts.
//
// Cells outside the counts stay stored when the grid shrinks: hidden columns and rows live
// beyond the counts, and the grid component clears such stale cells itself.
#pragma once

#include <functional>

#include "grid/base/CellProperties.h"
#include "grid/base/RivObj.h"

class TFont;
class TBrush;
class TRivGridUndoRedo;

enum TGridSelectionStyle { ssDefault, ssVista, ssWin7, ssOffice2007 };

using TGetDisplTextEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& Value)>;
using TGetDisplWideTextEvent = std::function<void(TObject* Sender, int ACol, int ARow, WideString& Value)>;

class TBaseGrid : public TObjStringGrid {
 public:
  explicit TBaseGrid(TComponent* AOwner);
  ~TBaseGrid() override;

  // The display text of a cell (display hooks apply to rows below FNormalRowCount), and its
  // write.
  String Cells(int ACol, int ARow) const override;
  void SetCells(int ACol, int ARow, const String& Value) override;
  // Cell by cell: merged blocks and the hidden last row see each text. Texts that would give a
  // merged block two texts write nothing (WriteLineTexts), as SetRowTexts.
  void SetColTexts(int ACol, const std::vector<String>& Texts) override;
  // A row's texts by real column, over every column of the cell store (AllColCount): a hidden
  // column is still data, and its place in the list is its real column, as Cells takes it.
  // (The platform grid's own count only the shown columns.)
  std::vector<String> RowTexts(int ARow) const;
  void SetRowTexts(int ARow, const std::vector<String>& Texts);
  // The row's string list (Rows) is by real column the same way.
  int RowListCount() const override { return AllColCount(); }
  // Every object slot holds its cell's properties (looks, merging) or nothing: a row's or a
  // column's string list writes texts only (BaseGrid.cpp).
  void SetListObject(int ACol, int ARow, TObject* AObject) override;
  // The string grid's own text and object slot of exactly that cell: no hooks, no repaint.
  // False for a row with a display hook on it or a cell with properties (it may be part of a
  // merged block). A descendant whose DoGetDisplText changes texts narrows this too.
  bool RowReadsAsStored(int ARow, const TStringGridRow*& Row) const override;
  String GetRawCellText(int ACol, int ARow) const { return TStringGrid::Cells(ACol, ARow); }
  void SetRawCellText(int ACol, int ARow, const String& Value);
  // The stored record of exactly that cell, with the flag saying the grid tagged it, and its
  // write: for the grid's own routines that move a text from one cell to another.
  TCellText GetRawCell(int ACol, int ARow) const { return StoredCell(ACol, ARow); }
  void SetRawCell(int ACol, int ARow, const TCellText& Value) { SetStoredCell(ACol, ARow, Value); }
  bool RawCellTagged(int ACol, int ARow) const { return TStringGrid::CellTagged(ACol, ARow); }
  void SetRawCellTagged(int ACol, int ARow, bool Tagged) { SetCellTagged(ACol, ARow, Tagged); }
  // Whether the grid's own highlight or mark tags are in the text Cells reads for the cell (a
  // cell of a merged block reads its block's text) and in the one BlockStoredText reads, and
  // the flag's write where SetBlockStoredText writes.
  bool TextTagged(int ACol, int ARow) const;
  bool BlockTagged(int ACol, int ARow) const;
  void SetBlockTagged(int ACol, int ARow, bool Tagged);
  // SetCells for a text the grid read from this cell itself and writes back (an editor's Escape,
  // a refused edit, a checker that changed nothing): the flag it had goes with it, where SetCells
  // writes. SetCells itself writes a caller's text, never tagged.
  void SetCellsTagged(int ACol, int ARow, const String& Value, bool Tagged);
  // Text read from the cell as it was before the grid tagged it: the tags come out only where
  // the grid put them, so a text that holds such a tag of its own is kept as it is.
  String UntaggedText(int ACol, int ARow, const String& Text) const;
  String UntaggedCells(int ACol, int ARow) const { return UntaggedText(ACol, ARow, Cells(ACol, ARow)); }
  String UntaggedRawText(int ACol, int ARow) const;
  TObject* GetRawCellObject(int ACol, int ARow) const { return Objects(ACol, ARow); }
  void SetRawCellObject(int ACol, int ARow, TObject* Obj) { TObjStringGrid::SetObjects(ACol, ARow, Obj); }
  // The string grid's slot write as a caller makes it. The slots are the grid's, each holding
  // its cell's properties: a properties object is taken as SetCellProperties takes it (the grid
  // owns it, a cell of a merged block keeps its place in the block, nil is refused there); an
  // object of any other class is refused, since the grid would read it as properties and free
  // it with them. A caller's own value goes into the cell's properties (SetCellObject).
  void SetObjects(int ACol, int ARow, TObject* Value) override;

  // ---- Cell properties and objects ----

  // The cell's properties, made on first use with the look GetCellLook gives.
  TCellProperties* GetCellProperties(int ACol, int ARow);
  // Frees the slot's properties (storing the same object again changes nothing) and stores
  // Value, which the grid then owns. A cell of a merged block keeps its place in the block:
  // Value takes it over, and nil is refused there. In column 0 Value takes the row's node level.
  // An object another cell holds already (a hidden one too) is refused: the grid would free it
  // twice.
  void SetCellProperties(int ACol, int ARow, TCellProperties* Value);
  // Whether any cell holds P: the cells of the store (hidden columns and cells beyond the counts
  // among them) and those of the rows taken out of it.
  bool HoldsProperties(const TCellProperties* P) const;
  bool HasCellProperties(int ACol, int ARow) const { return Props(ACol, ARow) != nullptr; }
  // Nothing for a cell of a merged block (its properties hold the block). A cell holding a
  // graphic is freed as SetCellProperties(nil) frees it: what the graphic stood for (a node and
  // the rows it hid) goes first.
  void FreeCellProperties(int ACol, int ARow);
  // Frees the properties of every cell in the rectangle, and their graphic objects of class
  // "TCellGraphic" (each once); nothing while no cell ever had properties. The nodes among its
  // cells go first, as RemoveNode takes them (FreeingRemovesNodes).
  void FreeCellPropertiesRect(int Col1, int Row1, int Col2, int Row2);
  // Every cell's, also those of the rows the nodes there hid, shown again as the nodes go.
  void FreeAllCellProperties();
  // The same without the blocks' guard, for the grid's own moves and removals, which keep their
  // blocks themselves: every slot of the rectangle Frees takes (all without Frees).
  void FreeCellPropertiesIn(int Col1, int Row1, int Col2, int Row2, const std::function<bool(int, int)>& Frees = nullptr);
  // Empty the text and the object slot without freeing the object: for row and column moves
  // that have copied the slot references elsewhere first. A merged block is one cell: a clear
  // that meets it only in part empties the block's text and leaves its cells their slots, as
  // ClearRect of the grid does; a block wholly in the row or column goes with its slots.
  // Columns are real, rows display rows.
  void ClearCellAndObject(int ACol, int ARow);
  void ClearColumnCells(int ACol);
  void ClearRowCells(int ARow);
  // The same for a row whose slots no other row took: what its cells carried is freed. The
  // slots of a block it meets in part stay, as ClearRowCells leaves them.
  void ClearRowCellsFreeing(int ARow);
  // The caller's own integer for a cell (0 without properties); setting it leaves the text
  // as it was.
  int GetCellObject(int ACol, int ARow) const;
  void SetCellObject(int ACol, int ARow, int Value);
  TObject* GetCellGraphicObject(int ACol, int ARow) const;
  static TObject* PropertiesGraphic(const TCellProperties* Props) {
    return Props != nullptr ? Props->GraphicObject() : nullptr;
  }
  void SetCellGraphicObject(int ACol, int ARow, TObject* Graphic);

  // ---- Merged cells ----

  // The top-left cell of the cell's block; the cell itself when not merged.
  TPoint BaseCell(int ACol, int ARow) const;
  // While the base's row is hidden, the block's first shown cell in the base's column stands in
  // for it: BaseCell answers that cell (real column, display row), and the two below reach the
  // hidden base itself. The base's properties (the hidden base's for a stand-in), nullptr for a
  // cell of no block; the block's stored text, without display hooks.
  const TCellProperties* BlockBaseProps(int ACol, int ARow) const;
  String BlockStoredText(int ACol, int ARow) const;
  // Writes the block's stored text where BlockStoredText reads it (the hidden base for a
  // stand-in), without display hooks; the cell's own text for a cell of no block.
  void SetBlockStoredText(int ACol, int ARow, const String& Value);
  // True when the cell (real column, display row) stands in for its block's hidden base.
  bool StandsInForHiddenBase(int ACol, int ARow) const { return StandInBase(ACol, ARow) != nullptr; }
  // The real row of the hidden base the cell (real column, display row) stands in for; -1 when
  // it stands in for none.
  int StandInBaseRealRow(int ACol, int ARow) const;
  // True with the cell itself for a plain or base cell; false with the base for other cells.
  bool ResolveBaseCell(int ACol, int ARow, int& BaseCol, int& BaseRow) const;
  bool IsBaseCell(int ACol, int ARow) const;
  bool IsMergedCell(int ACol, int ARow) const;
  bool IsMergedNonBaseCell(int ACol, int ARow) const;
  bool IsXMergedCell(int ACol, int ARow) const;
  bool IsYMergedCell(int ACol, int ARow) const;
  // The block's (columns - 1, rows - 1); (0, 0) when not merged.
  TPoint CellSpan(int ACol, int ARow) const;
  // The distance from the cell to the block's far corner.
  TPoint CellExt(int ACol, int ARow) const;
  // The block in cell coordinates: base cell and far corner.
  TRect FullCell(int ACol, int ARow) const;
  // The columns of the cell store, hidden ones included: what walks over every column of a row
  // goes this far (a grid that hides columns keeps their cells past the shown count).
  virtual int AllColCount() const { return ColCount(); }
  // Blocks are kept by real column; a grid that hides columns maps its shown columns here.
  virtual int RealColIndex(int ACol) const { return ACol; }
  virtual int DisplColFromReal(int ACol) const { return ACol; }
  // Rows a descendant takes out of the cell store map here: ARow of RealRowIndex is a display
  // row, of DisplRowIndex a real row.
  virtual int RealRowIndex(int ARow) const { return ARow; }
  virtual int DisplRowIndex(int ARow) const { return ARow; }
  // The block under a shown cell in shown columns (a hidden column inside it narrows it), and
  // its first shown cell.
  TRect ShownFullCell(int ACol, int ARow) const;
  TPoint ShownBaseCell(int ACol, int ARow) const;
  int MinRowSpan(int ARow) const;
  int MaxRowSpan(int ARow) const;
  bool RowSpanIdentical(int ARow1, int ARow2) const;
  bool ColSpanIdentical(int ACol1, int ACol2) const;
  // Moves the current cell to the base of its block.
  void MoveToBaseCell();
  // One cell of a block about to be written (a paste, a drop, a stream, a fill, a load, an
  // undo step): its real column and its row in the cell store, the value it gets, whether that
  // value cannot be told equal to another (a cell with looks or a graphic) and whether it
  // carries a merge of its own.
  struct TBlockWriteCell {
    int Col = 0;
    int Row = 0;
    String Value;
    bool Unique = false;
    bool CarriesMerge = false;
  };
  // Whether a block write keeps every value where it meets merged blocks. A merged block is
  // one cell and shows one value: the cells of a write that fall into one block must all bring
  // the same value, else all but one would be lost under it. A cell bringing a merge of its own
  // may not land in a block at all (the two merges would overlap). Every writer asks this
  // before it changes anything and refuses the whole write on false, so the grid stays as it
  // was (and a move keeps its source cells).
  bool BlockWriteKeepsValues(const std::vector<TBlockWriteCell>& Cells) const;

  // ---- Geometry ----

  // The cell's rectangle from the sizes, also for cells scrolled out of view.
  TRect CalcCellRect(int ACol, int ARow) const;
  // The cell's screen rectangle, empty for a plain cell out of view; a merged block's whole
  // rectangle (from the sizes, also where scrolled out) for any of its cells.
  TRect CellRect(int ACol, int ARow) const;
  TRect PlatformCellRect(int ACol, int ARow) const { return TObjStringGrid::CellRect(ACol, ARow); }
  TPoint CellSize(int ACol, int ARow) const;
  // Invalidates the cell's (block's) rectangle when the grid has a window.
  void RepaintCell(int ACol, int ARow);

  // The undo component that records this grid's cell changes (not owned).
  TRivGridUndoRedo* UndoRedo() const { return FUndoRedo; }
  void SetUndoRedo(TRivGridUndoRedo* Value);

  // Drawing settings kept here; the string grid itself always draws without default drawing
  // and without grid lines.
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool Value);
  int GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(int Value);
  TColor GridLineColor() const { return FGridLineColor; }
  void SetGridLineColor(TColor Value);
  TColor GridFixedLineColor() const { return FGridFixedLineColor; }
  void SetGridFixedLineColor(TColor Value);
  TGridSelectionStyle SelectionStyle() const { return FSelectionStyle; }
  void SetSelectionStyle(TGridSelectionStyle Value);
  bool ActiveRowShow() const { return FActiveRowShow; }
  void SetActiveRowShow(bool Value);
  TColor ActiveRowColor() const { return FActiveRowColor; }
  void SetActiveRowColor(TColor Value);
  bool HoverRow() const { return FHoverRow; }
  void SetHoverRow(bool Value) { FHoverRow = Value; }
  TColor HoverRowColor() const { return FHoverRowColor; }
  void SetHoverRowColor(TColor Value) { FHoverRowColor = Value; }
  TColor HoverRowColorTo() const { return FHoverRowColorTo; }
  void SetHoverRowColorTo(TColor Value) { FHoverRowColorTo = Value; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value) { FWordWrap = Value; }

  // The sums of the widths of the fixed columns and the heights of the fixed rows.
  int FixedColsWidth() const;
  int FixedRowsHeight() const;

  TGetDisplTextEvent OnGetDisplText;
  TGetDisplWideTextEvent OnGetDisplWideText;

  // Operations the grid component overrides, in this order.
  virtual bool IsFixed(int ACol, int ARow);
  virtual int NodeIndentOfRow(int ARow);
  virtual bool HasNodes();
  virtual void DrawCellContent(TCanvas* ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState AState);
  virtual void UpdateHiddenLastRow();
  virtual void DoGetDisplText(int ACol, int ARow, String& Value);
  virtual void DoGetDisplWideText(int ACol, int ARow, WideString& Value);
  virtual void GetCellLook(int ACol, int ARow, TFont* AFont, TBrush* ABrush, TColor& AColorTo,
                           TColor& AMirrorColor, TColor& AMirrorColorTo, TAlignment& HA,
                           TVAlignment& VA, bool& WW, TCellGradientDirection& GD);
  virtual void CellTextChanged(int ACol, int ARow);
  virtual bool HasCellBorders();
  virtual void GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool Print, bool Select,
                                   bool Remap, TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor,
                                   TColor& AMirrorColorTo, TFont* AFont, TAlignment& HA, TVAlignment& VA,
                                   bool& WW, TCellGradientDirection& GD);
  virtual int DisplColIndex(int ACol);
  // Writes back a text that undo or redo restores; CheckBox marks the step of a toggled check
  // box, whose state the grid component sets instead.
  virtual void SetUndoneCellText(int ACol, int ARow, const String& Value, bool CheckBox);
  // The text of a cell of a row taken out of the store (ARow a real row), for undo and redo.
  virtual String HiddenRowText(int, int) const { return String(); }
  // The properties of a cell of a row taken out of the store (ARealRow a real row), or nullptr.
  virtual const TCellProperties* HiddenRowProps(int, int) const { return nullptr; }
  // Whether a cell of a row taken out of the store holds P.
  virtual bool HiddenRowsHold(const TCellProperties*) const { return false; }
  // The graphic of cell (real column ACol, display row ARow) is about to be replaced by
  // SetCellGraphicObject: a grid whose graphics carry state of their own (a node's rows) lets
  // that state go first.
  virtual void CellGraphicLeaving(int /*ACol*/, int /*ARow*/) {}
  // The object slot of cell (real column ACol, display row ARow) is about to be emptied without
  // its object being freed (the slot clears): a grid whose graphics carry state of their own
  // lets that state go unless the object still stands in another slot (a move copied it).
  virtual void CellSlotLeaving(int /*ACol*/, int /*ARow*/) {}
  // The graphic of properties that SetCellProperties freed, taken over by no new properties: it
  // is in no cell any more, and a grid that owns its cells' graphics frees it.
  virtual void CellGraphicDropped(TObject* /*Graphic*/) {}
  // FreeCellPropertiesRect over real columns Col1..Col2 and display rows Row1..Row2 is about to
  // free cells whose graphics carry state of their own (a node's rows): a grid that has such
  // cells lets that state go and frees the rows it was given itself (true), or leaves the free
  // to the caller (false).
  virtual bool FreeingRemovesNodes(int /*Col1*/, int /*Row1*/, int /*Col2*/, int /*Row2*/) { return false; }
  virtual void SetHiddenRowText(int, int, const String&) {}
  // The tagged flag of a cell of a row taken out of the store (ARealRow a real row).
  virtual bool HiddenRowTagged(int, int) const { return false; }
  virtual void SetHiddenRowTagged(int, int, bool) {}
  // Undo and redo in a row taken out of the store (ARealRow a real row): the text, or the
  // state of a toggled check box, as SetUndoneCellText does for a shown row.
  virtual void SetUndoneHiddenRowText(int ACol, int ARealRow, const String& Value, bool) {
    SetHiddenRowText(ACol, ARealRow, Value);
  }
  // Undo and redo end an edit still open first.
  virtual void EndEditForUndo() {}
  // A block about to be made over real columns c .. c + SpanX - 1 of display rows r ..
  // r + SpanY - 1: an edit open on a cell it takes ends first, in that cell.
  virtual void EndEditBeforeMerge(int c, int r, int SpanX, int SpanY) {
    (void)c;
    (void)r;
    (void)SpanX;
    (void)SpanY;
  }
  // Makes a block of SpanX columns by SpanY rows with its base at (c, r), and undoes it: c real
  // column, r display row.
  virtual void MergeCells(int c, int r, int SpanX, int SpanY);
  virtual void SplitCells(int c, int r);
  // Display rows in, a distance in real rows out.
  int SpanYRealOffset(int From, int To) const;
  // A block just merged over display rows r..r + SpanY - 1 (columns c..c + SpanX - 1, real):
  // rows hidden between them become its covered cells too, so that shown again they lie inside
  // it (a plain row ends a block). Nothing is hidden in the base grid.
  virtual void CoverHiddenRowsOfBlock(int /*c*/, int /*r*/, int /*SpanX*/, int /*SpanY*/) {}
  // Splitting a block frees the hidden rows it covered again: those of real rows RealFrom ..
  // RealTo in columns c .. c + SpanX - 1 (a hidden base row among them).
  virtual void UncoverHiddenRowsOfBlock(int /*c*/, int /*SpanX*/, int /*RealFrom*/, int /*RealTo*/) {}

  // Scales as a plain windowed control (bounds and font): column widths and row heights keep
  // their pixels.
  void ChangeScale(int M, int D) override;

 protected:
  // True when the block of the cell (real column, display row) lies wholly inside the
  // rectangle (real columns, display rows), its rows all shown there: a clear of the rectangle
  // may take it with its cells. False for a cell of no block.
  bool BlockLiesWhollyIn(int ACol, int ARow, int Col1, int Row1, int Col2, int Row2) const;
  // A row's or a column's string list written whole (Assign, Clear) writes the texts alone: the
  // slots keep their cells' properties (a merged block stays one cell, a check box stays), and
  // the objects of a list read from the grid's own cells are other cells' properties, which no
  // second cell may hold. A list that would give a merged block two texts writes nothing
  // (BlockWriteKeepsValues), as other writers of many cells.
  void AssignLine(bool IsRow, int Index, TStrings* Source) override;
  // Writes a row's texts by real column (IsRow) or a real column's texts by row, "" past the
  // end of Texts: nothing at all when a merged block would get two texts (BlockWriteKeepsValues).
  void WriteLineTexts(bool IsRow, int Index, const std::vector<String>& Texts);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Invalidates a rectangle of the grid's client area; the next paint is clipped to it.
  virtual void InvalidateRect(const TRect& ARect, bool Erase);
  void Paint() override;
  // Paints one cell: background by state, content, the cell's own grid lines; then OnDrawCell.
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  // The part of a cell's rectangle (CellRect) its content is painted in: inside the grid
  // lines, a fixed cell inside its edges.
  TRect CellContentRect(const TRect& ACellRect, bool Fixed) const;

  // ---- Painting and navigation over merged blocks ----
  // Repaints the current cell and the cell asked for around the string grid's check.
  bool SelectCell(int ACol, int ARow) override;
  // Right and Down step past a block, Left and Up land before it; every key move and wheel
  // step ends on a block's base cell.
  void KeyDown(Word& Key, TShiftState Shift) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  // Scrolling repaints the merged cells of the fixed columns and rows that are in view.
  void TopLeftChanged() override;
  void RepaintMergedFixedCols();
  void RepaintMergedFixedRows();
  // ---- end of painting and navigation ----

  bool FDefaultDrawing = false;
  int FGridLineWidth = 1;
  TColor FGridLineColor = 0xC0C0C0;
  TColor FGridFixedLineColor = 0x808080;
  int FPaintID = 1;
  bool FCustomSelect = true;
  bool FHideLastRow = false;
  // Set by a grid whose DrawCellContent fires OnDrawCell itself.
  bool FContentFiresDrawCell = false;
  int FNormalRowCount = 0;
  bool FWordWrap = true;
  bool FActiveRowShow = false;
  TColor FActiveRowColor;
  TGridSelectionStyle FSelectionStyle = ssDefault;
  int FHoverRowIdx = -1;
  bool FHoverRow = false;
  TColor FHoverRowColor;
  TColor FHoverRowColorTo;
  bool FShowSel = true;
  bool FHasCellProps = false;
  int FMergeCount = 0;
  TRivGridUndoRedo* FUndoRedo = nullptr;
  // The cell's properties object, nullptr when it has none (nothing is created).
  TCellProperties* Props(int ACol, int ARow) const {
    return static_cast<TCellProperties*>(GetRawCellObject(ACol, ARow));
  }
  // The properties of a shown cell; nullptr outside the shown columns.
  TCellProperties* ShownProps(int ACol, int ARow) const {
    return ACol >= 0 && ACol < ColCount() ? Props(RealColIndex(ACol), ARow) : nullptr;
  }

 private:
  friend class TCellProperties;
  // The properties at the base of the cell's block, or nullptr.
  TCellProperties* BaseProps(int ACol, int ARow) const;
  // The hidden base's properties when the cell (real column, display row) stands in for it.
  const TCellProperties* StandInBase(int ACol, int ARow) const;
  // The slot clears' one cell: empties the text and, unless the cell belongs to a block the
  // clear meets only in part, the slot (not freeing its object).
  void ClearSlotOf(int ACol, int ARow, int Col1, int Row1, int Col2, int Row2);
  // Runs SetProps with the cell holding a blank meanwhile when it is empty.
  template <class F>
  void WithBlankIfEmpty(int ACol, int ARow, F SetProps);
  bool FDestroying = false;
};
