// Cell advance and the grid's key press: after a value is entered the grid can move on to the
// next cell by itself (along the row or down the column, appending a row or a column at the
// end, skipping cells that may not be edited) and open the editor there; Enter, Escape and the
// type-ahead search of sorted grids pass through the grid's key press.
#include <algorithm>
#include <cctype>

#include "classlib/TextCarets.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/paint/FloatingFooter.h"

int TRivErodovOzar::FirstDataCol() { return FixedCols() == 0 && HasNodes() && !IsHiddenColumn(0) ? 1 : FixedCols(); }

// Asked also while the grid is being made, before its footer exists.
bool TRivErodovOzar::FloatingFooterVisible() const {
  return FFloatingFooter != nullptr && FFloatingFooter->Visible() && !FFooterSuspended;
}

// Only the fixed-last-row footer takes a row of the grid; the preview styles show the current
// row's values in their panel and leave every row to the data.
bool TRivErodovOzar::FooterRowShown() const {
  return FloatingFooterVisible() && FFloatingFooter->FooterStyle() == fsFixedLastRow;
}

bool TRivErodovOzar::IsFooterRow(int ARow) const {
  return ARow >= 0 && ARow < RowCount() && (ARow >= RowCount() - FFixedFooters || (FooterRowShown() && ARow == RowCount() - 1));
}

int TRivErodovOzar::FirstFooterRow() const {
  return RowCount() - (FooterRowShown() ? std::max(FFixedFooters, 1) : FFixedFooters);
}

int TRivErodovOzar::BlockWriteEnd(int ATop) const {
  const int first = FirstFooterRow();
  return ATop < first ? first : RowCount();
}

bool TRivErodovOzar::CrossesHeaderRows(int ARow1, int ARow2) const {
  return std::min(ARow1, ARow2) < FixedRows() && std::max(ARow1, ARow2) >= FixedRows();
}

bool TRivErodovOzar::IsLastDataRow() {
  return Row() == RowCount() - FFixedFooters - 1 || (FooterRowShown() && Row() == RowCount() - 2);
}

// A row appended is a data row: under footer rows (fixed ones too, which the row count alone
// treats as plain rows) it goes in before them, and they stay the last rows.
void TRivErodovOzar::AppendRow() {
  if (FooterRowShown() || FFixedFooters > 0) {
    // The footer row moves down with its texts and cell properties. A block reaching over
    // into the footer rows has taken the new row in: its cells there are the block's, and
    // clearing them would empty the block's text. (Moving the footer row's cells one by one
    // would leave such a block with its covered cells a row below it.)
    const int footers = FooterRowShown() ? std::max(FFixedFooters, 1) : FFixedFooters;
    InsertRows(RowCount() - footers, 1);
    const int added = RowCount() - footers - 1;
    for (int c = 0; c < AllColCount(); ++c)
      if (!IsMergedCell(c, added)) ClearCellAndObject(c, added);
  } else {
    SetRowCount(RowCount() + 1);
  }
}

void TRivErodovOzar::AutoAppendRow() {
  if (!DoCanAddRow()) return;
  const int all = AllColCount();
  const bool footerRows = FooterRowShown() || FFixedFooters > 0;
  AppendRow();
  if (!footerRows) {
    // A row the count once cut off comes back with its cells and flags: the new row is an
    // empty data row, unmarked and enabled.
    for (int c = 0; c < all; ++c) ClearCellAndObject(c, RowCount() - 1);
    ClearAppendedRowFlags(RowCount() - 1);
  }
  if (FooterRowShown() || FFixedFooters > 0) SetRow(Row() + 1);
  if (FooterRowShown()) RecalcFooters();
  if (OnAutoAddRow) OnAutoAddRow(this, Row());
}

// The skipping of cells that may not be edited visits at most every cell of the grid once
// (plus the cells a row or column appended on the way brings).
int TRivErodovOzar::AdvanceCellBudget() { return (ColCount() + 1) * (RowCount() + 1); }

void TRivErodovOzar::AdvanceEdit(int ACol, int ARow, bool ShowEditor, bool Recursing, bool Forward, bool AutoEdit,
                                 bool Force) {
  if (!Navigation()->AdvanceOnEnter && !Force) return;
  if (MouseActions()->RangeSelectAndEdit && !Options().Contains(goEditing)) SetOptions(Options() + goEditing);
  if (!Recursing) {
    FAECol = ACol;
    FAERow = ARow;
  }
  const TGridCoord origin{ACol, ARow};
  bool appended = false;
  TGridCoord s{ACol, ARow};
  // Each pass is one step of the advance; a cell that may not be edited is stepped past.
  for (int steps = 0;; ++steps) {
    if (steps > AdvanceCellBudget()) return;  // no cell it can reach is editable: stay
    s = TGridCoord{ACol, ARow};
    FStartEditChar = '\0';
    const TPoint span = CellSpan(RealColIndex(ACol), ARow);
    // The block's last shown column: a hidden column inside it is no step of the advance.
    const int blockRight = span.X > 0 ? ShownFullCell(ACol, ARow).Right : ACol;
    // Down the column a block is one cell too: its covered rows are no step of the advance, else
    // the editor would open the block again on its next row.
    const int blockBottom = span.Y > 0 ? ShownFullCell(ACol, ARow).Bottom : ARow;
    const int lastDataRow = RowCount() - 1 - FFixedFooters;
    const bool insert = Navigation()->AdvanceInsert() && !appended;
    if (Forward && Navigation()->AdvanceDirection() == adLeftRight) {
      if (blockRight < ColCount() - 1 - VisibleFixedRightCols()) {
        ACol = blockRight + 1;
      } else if (ARow != lastDataRow) {
        ++ARow;
        ACol = FirstDataCol();
      } else if (insert) {
        ACol = FirstDataCol();
        if (DoCanAddRow()) {
          AddRow();
          appended = true;
          ++ARow;
          if (OnAutoAddRow) OnAutoAddRow(this, RowCount() - 1 - FFixedFooters);
          bool any = false;
          for (int c = FixedCols(); c < ColCount() && !any; ++c) any = IsEditable(RealColIndex(c), ARow);
          if (!any) return;
        }
      } else {
        ARow = FixedRows();
        ACol = FirstDataCol();
      }
    } else if (Forward) {
      const int lastDataCol = ColCount() - 1 - VisibleFixedRightCols();
      if (ARow != lastDataRow && blockBottom != lastDataRow) {
        ARow = blockBottom + 1;
      } else if (ACol != lastDataCol) {
        ARow = FixedRows();
        ++ACol;
        if (ACol >= ColCount()) ACol = FirstDataCol();
        Invalidate();
      } else if (insert) {
        SetColCount(ColCount() + 1);
        appended = true;
        ACol = blockRight + 1;
        ARow = FixedRows();
        if (OnAutoInsertCol) OnAutoInsertCol(this, ColCount() - 1 - VisibleFixedRightCols());
        Invalidate();
      } else {
        ARow = FixedRows();
        ACol = FirstDataCol();
        Invalidate();
      }
    } else if (Navigation()->AdvanceDirection() == adLeftRight) {
      if (ACol > FirstDataCol()) {
        --ACol;
      } else {
        ARow = ARow > FixedRows() ? ARow - 1 : lastDataRow;
        ACol = ColCount() - VisibleFixedRightCols() - 1;
      }
    } else {
      if (ARow > FixedRows()) {
        --ARow;
      } else {
        ACol = ACol > FirstDataCol() ? ACol - 1 : ColCount() - VisibleFixedRightCols() - 1;
        ARow = lastDataRow;
      }
    }
    // A block is one cell whichever way the advance goes: a step that lands on a cell it covers
    // (a step back into it from below or from its right, a wrap onto the next row or column it
    // reaches) is no step of its own, else the editor would open the block once per cell. The
    // walk goes on past it, as past a cell that may not be edited, to the cell the block shows at.
    if (ShownBaseCell(ACol, ARow) != Point(ACol, ARow)) {
      if (ACol == origin.X && ARow == origin.Y) return;
      continue;
    }
    bool editable = true;
    CheckCellEditable(RealColIndex(ACol), ARow, editable);
    if (!editable) {
      // Back at the start after a whole round: nothing else can be edited.
      if (ACol == origin.X && ARow == origin.Y) return;
      continue;
    }
    break;
  }

  bool allow = true;
  if (OnAutoAdvance) OnAutoAdvance(this, FAERow, FAECol, ARow, ACol, allow);
  if (allow && OnCellChanging) OnCellChanging(this, FAERow, FAECol, ARow, ACol, allow);
  FDisableChange = true;
  struct ClearDisable {
    bool& Flag;
    ~ClearDisable() { Flag = false; }
  } clearDisable{FDisableChange};
  if (allow) {
    SetCol(ACol);
    SetRow(ARow);
  } else {
    SelectCell(origin.X, origin.Y);
  }

  if (!ShowEditor) return;
  const int realCol = RealColIndex(Col());
  const bool graphic = HasControlGraphic(realCol, Row());
  if ((AutoEdit && Navigation()->AdvanceAutoEdit) || graphic) {
    if (!IsEditable(realCol, Row())) return;
    TBaseGrid::ShowEditor();
    if (graphic) {
      const TGridCoord target{Col(), Row()};
      if (FDisableChange) {
        SetCol(s.X);
        SetRow(s.Y);
        SetCol(target.X);
        SetRow(target.Y);
      }
      if (!HasControlGraphic(RealColIndex(s.X), s.Y)) {
        SimulateCellClick(target.X, target.Y);
        if (Navigation()->AdvanceDirection() == adTopBottom) TBaseGrid::HideEditor();
      }
      FDisableChange = false;
      bool notify = true;
      if (OnCellChanging) OnCellChanging(this, s.Y, s.X, Row(), Col(), notify);
      TEditorType editor = DefaultEditor;
      GetEditorType(RealColIndex(s.X), s.Y, editor);
      switch (editor) {
        case edNormal: case edNumeric: case edPositiveNumeric: case edFloat: case edCapital: case edMixedCase:
        case edPassword: case edLowerCase: case edUpperCase: case edPositiveFloat:
          break;
        default:
          TBaseGrid::HideEditor();
      }
    }
  }
  if (MouseActions()->DisjunctRowSelect()) {
    ClearRowSelect();
    SetRowSelected(Row(), true);
  }
}

void TRivErodovOzar::AdvanceOnEnterStep(int ACol, int ARow, bool Forced) {
  if (!Navigation()->AdvanceOnEnter && !Forced) return;
  if (MouseActions()->RangeSelectAndEdit && !Options().Contains(goEditing)) SetOptions(Options() + goEditing);
  AdvanceEdit(ACol, ARow, false, false, true, true, Forced);
}

// ---- The key press ----

void TRivErodovOzar::KeyPress(char& Key) {
  auto firePress = [this, &Key] {
    if (OnKeyPress) OnKeyPress(this, Key);
  };
  if (Key == 27) {
    if (Options().Contains(goEditing) && FEditing) RestoreCellCache();
    firePress();
    return;
  }
  if (Key == '\r') {
    const int enterCol = RealColIndex(Col());
    if (!Navigation()->AdvanceOnEnter && !IsEditable(enterCol, Row())) {
      firePress();
      Key = 0;
      return;
    }
    if (!Focused() || HasControlGraphic(enterCol, Row())) {
      AdvanceEdit(Col(), Row(), EditMode, false, true, false, false);
      if (!Navigation()->AdvanceAutoEdit) {
        firePress();
        Key = 0;
        return;
      }
      if (HasControlGraphic(enterCol, Row())) {
        firePress();
        if (Navigation()->AdvanceOnEnter) ShowInplaceEdit();
        return;
      }
    }
  }
  if (!Options().Contains(goEditing) && Navigation()->AutoGotoWhenSorted) {
    if (Navigation()->AutoGotoIncremental) {
      if (Key == '\b') {
        // A whole character goes, all its bytes.
        SearchInc.resize(static_cast<size_t>(PreviousCharBoundary(SearchInc, static_cast<int>(SearchInc.size()))));
      } else {
        SearchInc += Key;
      }
      SearchTics = 0;
    } else if (Utf8CharOpenAt(SearchInc, static_cast<int>(SearchInc.size()))) {
      SearchInc += Key;  // the rest of a character begun
    } else {
      SearchInc = String(1, Key);
    }
    // A character's bytes come one key message each: the search waits for its last one, and
    // compares in the upper case Search folds the cells into.
    if (Utf8CharOpenAt(SearchInc, static_cast<int>(SearchInc.size()))) {
      TBaseGrid::KeyPress(Key);
      return;
    }
    const int row = SortedRowStartingWith(AnsiUpperCase(SearchInc));
    if (row == -1)
      SearchInc.clear();
    else
      SetRow(row);
  }
  TBaseGrid::KeyPress(Key);
}

// The first row whose text in the sort column begins with Text (upper-cased), -1 when none.
int TRivErodovOzar::SortedRowStartingWith(const String& Text) { return Text.empty() ? -1 : Search(Text); }

void TRivErodovOzar::NextCellControl(int ACol, int ARow, const String& ID) { ActivateHTMLControl(ACol, ARow, ID); }
