// The grid's keyboard layer: where the current cell and the selection go for each key, with
// and without Shift and Ctrl, under the navigation settings that change it; the keys that act
// on check boxes and rows.
#include "InteractionFixture.h"
#include "grid/tools/GridFilter.h"
#include "grid/tools/SearchPanel.h"

namespace {
class GridKeyboardKeys : public InteractionGridTest {};
}  // namespace

namespace {

struct KeyCase {
  const char* name;
  std::function<void(TRivErodovOzar&)> setup;
  Word key;
  TShiftState shift;
  int col, row;
  TGridRect selection;
};

TEST_F(InteractionGridTest, TheGridAsksForCharactersAlsoWhenItDoesNotEdit) {
  struct Case {
    bool Editing, RowSelect, AutoGoto;
    LRESULT Expected;
  };
  const Case cases[] = {
      {true, false, false, DLGC_WANTARROWS | DLGC_WANTCHARS},
      {false, false, false, DLGC_WANTARROWS | DLGC_WANTCHARS},
      {true, true, false, DLGC_WANTARROWS},  // row selection asks for no characters itself
      {true, true, true, DLGC_WANTARROWS | DLGC_WANTCHARS},
  };
  for (const Case& c : cases) {
    TGridOptions o = grid->Options() - goEditing - goRowSelect - goTabs;
    if (c.Editing) o += goEditing;
    if (c.RowSelect) o += goRowSelect;
    grid->SetOptions(o);
    grid->Navigation()->AutoGotoWhenSorted = c.AutoGoto;
    EXPECT_EQ(grid->Perform(WM_GETDLGCODE, 0, 0), c.Expected) << c.Editing << c.RowSelect << c.AutoGoto;
  }
}

}  // namespace

TEST_F(GridKeyboardKeys, KeysMoveTheCurrentCellAndTheSelection) {
  const auto none = [](TRivErodovOzar&) {};
  const std::vector<KeyCase> cases = {
      {"Right", none, VK_RIGHT, {}, 3, 2, {3, 2, 3, 2}},
      {"Shift+Right extends", none, VK_RIGHT, {ssShift}, 3, 2, {2, 2, 3, 2}},
      {"Shift+Down extends", none, VK_DOWN, {ssShift}, 2, 3, {2, 2, 2, 3}},
      {"Up", none, VK_UP, {}, 2, 1, {2, 1, 2, 1}},
      {"Home: first data column", none, VK_HOME, {}, 1, 2, {1, 2, 1, 2}},
      {"End: last column", none, VK_END, {}, 7, 2, {7, 2, 7, 2}},
      {"Ctrl+End: last cell", none, VK_END, {ssCtrl}, 7, 39, {7, 39, 7, 39}},
      {"Ctrl+Home: first cell", none, VK_HOME, {ssCtrl}, 1, 1, {1, 1, 1, 1}},
      {"End by cell", [](TRivErodovOzar& g) { g.Navigation()->HomeEndKey = heFirstLastCell; }, VK_END, {}, 7, 39,
       {7, 39, 7, 39}},
      {"Home by cell", [](TRivErodovOzar& g) { g.Navigation()->HomeEndKey = heFirstLastCell; }, VK_HOME, {}, 1, 1,
       {1, 1, 1, 1}},
      {"End by row", [](TRivErodovOzar& g) { g.Navigation()->HomeEndKey = heFirstLastRow; }, VK_END, {}, 2, 39,
       {2, 39, 2, 39}},
      {"Shift+End by row: the rows between, full width",
       [](TRivErodovOzar& g) { g.Navigation()->HomeEndKey = heFirstLastRow; }, VK_END, {ssShift}, 7, 39,
       {1, 2, 7, 39}},
      {"Scroll only: Down leaves the cell",
       [](TRivErodovOzar& g) { g.Navigation()->MoveScrollOnly = true; }, VK_DOWN, {}, 2, 2, {2, 2, 2, 2}},
      {"A fixed cell in the data is stepped over",
       [](TRivErodovOzar& g) {
         g.OnIsFixedCell = [](TObject*, int ARow, int ACol, bool& IsFixed) { IsFixed = ACol == 3 && ARow > 0; };
       },
       VK_RIGHT, {}, 4, 2, {4, 2, 4, 2}},
      {"Without skipping, the arrow stops before it",
       [](TRivErodovOzar& g) {
         g.Navigation()->SkipFixedCells = false;
         g.OnIsFixedCell = [](TObject*, int ARow, int ACol, bool& IsFixed) { IsFixed = ACol == 3 && ARow > 0; };
       },
       VK_RIGHT, {}, 2, 2, {2, 2, 2, 2}},
      {"End stops before a right fixed column", [](TRivErodovOzar& g) { g.SetFixedRightCols(1); }, VK_END, {}, 6, 2,
       {6, 2, 6, 2}},
      {"Right stops before a right fixed column",
       [](TRivErodovOzar& g) {
         g.SetFixedRightCols(1);
         g.FocusCell(6, 2);
       },
       VK_RIGHT, {}, 6, 2, {6, 2, 6, 2}},
      {"End by cell: the last cell left of the right fixed columns and above the footers",
       [](TRivErodovOzar& g) {
         g.SetFixedRightCols(1);
         g.SetFixedFooters(1);
         g.Navigation()->HomeEndKey = heFirstLastCell;
       },
       VK_END, {}, 6, 38, {6, 38, 6, 38}},
      {"Down passes a block of rows", [](TRivErodovOzar& g) { g.MergeCells(2, 2, 1, 2); }, VK_DOWN, {}, 2, 4,
       {2, 4, 2, 4}},
      {"Right passes a block of columns", [](TRivErodovOzar& g) { g.MergeCells(2, 2, 2, 1); }, VK_RIGHT, {}, 4, 2,
       {4, 2, 4, 2}},
      // Without range selection a covered cell made current moves to its base: the step over
      // the block must not land there.
      {"Down passes a block of rows without range selection",
       [](TRivErodovOzar& g) {
         g.SetOptions(g.Options() - goRangeSelect);
         g.MergeCells(2, 2, 1, 2);
       },
       VK_DOWN, {}, 2, 4, {2, 4, 2, 4}},
      {"Right passes a block of columns without range selection",
       [](TRivErodovOzar& g) {
         g.SetOptions(g.Options() - goRangeSelect);
         g.MergeCells(2, 2, 2, 1);
       },
       VK_RIGHT, {}, 4, 2, {4, 2, 4, 2}},
      {"Right to left, Left passes a block of columns",
       [](TRivErodovOzar& g) {
         g.SetOptions(g.Options() - goRangeSelect);
         g.SetBiDiMode(bdRightToLeft);
         g.MergeCells(2, 2, 2, 1);
       },
       VK_LEFT, {}, 4, 2, {4, 2, 4, 2}},
      {"Up from below a block lands on its base without range selection",
       [](TRivErodovOzar& g) {
         g.SetOptions(g.Options() - goRangeSelect);
         g.MergeCells(2, 2, 1, 2);
         g.FocusCell(2, 4);
       },
       VK_UP, {}, 2, 2, {2, 2, 2, 2}},
      {"Ctrl+A without row select selects nothing", none, 'A', {ssCtrl}, 2, 2, {2, 2, 2, 2}},
      {"Ctrl+A with row select selects every data row",
       [](TRivErodovOzar& g) { g.SetOptions(g.Options() + goRowSelect); }, 'A', {ssCtrl}, 7, 39, {1, 1, 7, 39}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    grid->SetOptions(grid->Options() + goRangeSelect);
    c.setup(*grid);
    Press(c.key, c.shift);
    EXPECT_EQ(grid->Col(), c.col);
    EXPECT_EQ(grid->Row(), c.row);
    EXPECT_EQ(Sel(), c.selection);
  }
}

// An arrow that steps over a fixed cell moves the selection rectangle with it, and reports
// the new selection once.
TEST_F(GridKeyboardKeys, SteppingOverAFixedCellMovesTheSelectionRectangle) {
  grid->SelectionRectangle = true;
  grid->OnIsFixedCell = [](TObject*, int ARow, int ACol, bool& IsFixed) { IsFixed = ACol == 3 && ARow > 0; };
  std::vector<TGridRect> changes;
  grid->OnSelectionChanged = [&](TObject*, int L, int T, int R, int B) { changes.push_back(TGridRect{L, T, R, B}); };
  Press(VK_RIGHT);
  EXPECT_EQ(grid->Col(), 4);
  EXPECT_EQ(changes, (std::vector<TGridRect>{TGridRect{4, 2, 4, 2}}));
  EXPECT_EQ(grid->FMoveSelection, (TGridRect{4, 2, 4, 2})) << "the rectangle was drawn at the new selection";
  grid->OnIsFixedCell = nullptr;
}

// A step over fixed cells that ends in a merged block makes the block's own cell current, as any
// other move does: no covered cell is ever current, and what is typed there is the block's.
TEST_F(GridKeyboardKeys, SteppingOverFixedCellsIntoABlockLandsOnItsBase) {
  struct Case {
    const char* name;
    TRect block;  // base column and row, spans
    int fixedCol, fixedRow;
    TPoint from;
    Word key;
    TPoint current;
  };
  const Case cases[] = {
      {"left", {1, 2, 2, 1}, 3, -1, {4, 2}, VK_LEFT, {1, 2}},
      {"up", {2, 1, 1, 2}, -1, 3, {2, 4}, VK_UP, {2, 1}},
      {"right", {4, 2, 2, 1}, 3, -1, {2, 2}, VK_RIGHT, {4, 2}},
      {"down", {2, 4, 1, 2}, -1, 3, {2, 2}, VK_DOWN, {2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    grid->SetOptions(grid->Options() + goEditing);
    grid->MergeCells(c.block.Left, c.block.Top, c.block.Right, c.block.Bottom);
    grid->SetCells(c.block.Left, c.block.Top, "BLOCK");
    grid->OnIsFixedCell = [&c](TObject*, int ARow, int ACol, bool& IsFixed) {
      IsFixed = (ACol == c.fixedCol || ARow == c.fixedRow) && ACol > 0 && ARow > 0;
    };
    grid->FocusCell(c.from.X, c.from.Y);
    Press(c.key);
    EXPECT_EQ(Point(grid->Col(), grid->Row()), c.current);
    EXPECT_EQ(Sel(), (TGridRect{c.current.X, c.current.Y, c.current.X, c.current.Y}));
    grid->OnIsFixedCell = nullptr;
  }
}

TEST_F(GridKeyboardKeys, ScrollOnlyKeysMoveTheTopRowAndNeverTheCellNorTheKeyEvent) {
  grid->Navigation()->MoveScrollOnly = true;
  int keyDowns = 0;
  grid->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++keyDowns; };
  Press(VK_NEXT);
  EXPECT_EQ(grid->TopRow(), 1 + grid->VisibleRowCount());
  Press(VK_END);
  const int last = grid->TopRow();
  EXPECT_EQ(last, grid->RowCount() - grid->VisibleRowCount());
  Press(VK_DOWN);
  EXPECT_EQ(grid->TopRow(), last);
  Press(VK_HOME);
  EXPECT_EQ(grid->TopRow(), 1);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(keyDowns, 0);
}

TEST_F(GridKeyboardKeys, InsertAndDeleteAddAndRemoveRowsWhenAllowed) {
  Press(VK_INSERT);
  EXPECT_EQ(grid->RowCount(), 40) << "off by default";
  grid->Navigation()->AllowInsertRow = true;
  grid->Navigation()->AllowDeleteRow = true;
  int inserted = -1;
  grid->OnAutoInsertRow = [&](TObject*, int ARow) { inserted = ARow; };
  Press(VK_INSERT);
  EXPECT_EQ(grid->RowCount(), 41);
  EXPECT_EQ(inserted, 2);
  EXPECT_EQ(grid->Cells(2, 2), "");
  EXPECT_EQ(grid->Cells(2, 3), "2:2");
  EXPECT_TRUE(grid->GridModified());

  grid->Navigation()->InsertPosition = pInsertAfter;
  Press(VK_INSERT);
  EXPECT_EQ(inserted, 3);
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_EQ(grid->Cells(2, 4), "2:2");

  bool allow = false;
  grid->OnCanDeleteRow = [&](TObject*, int, bool& Allow) { Allow = allow; };
  Press(VK_DELETE);
  EXPECT_EQ(grid->RowCount(), 42) << "refused";
  allow = true;
  Press(VK_DELETE);
  Press(VK_DELETE);
  EXPECT_EQ(grid->RowCount(), 40);
  EXPECT_EQ(grid->Cells(2, 3), "2:3");

}

// A grid that keeps its header row but holds no data row: Delete leaves it as it is; Insert, in
// either position, adds the first data row below the header, which stays the fixed row with
// its titles.
TEST_F(GridKeyboardKeys, InsertOnAGridOfTheHeaderRowAloneAddsTheFirstDataRowBelowIt) {
  for (const TInsertPosition position : {pInsertBefore, pInsertAfter}) {
    TearDown();
    SetUp();
    SCOPED_TRACE(position == pInsertBefore ? "before" : "after");
    grid->SetFixedRowAlways(true);
    grid->SetRowCount(1);
    grid->Navigation()->AllowInsertRow = true;
    grid->Navigation()->AllowDeleteRow = true;
    grid->Navigation()->InsertPosition = position;
    Press(VK_DELETE);
    ASSERT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->Cells(2, 0), "2:0");
    EXPECT_FALSE(grid->GridModified());
    int inserted = -1;
    grid->OnAutoInsertRow = [&](TObject*, int ARow) { inserted = ARow; };
    Press(VK_INSERT);
    ASSERT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(2, 0), "2:0") << "the titles stay in the header row";
    EXPECT_EQ(grid->Cells(2, 1), "");
    EXPECT_TRUE(grid->IsFixed(2, 0));
    EXPECT_FALSE(grid->IsFixed(2, 1));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(inserted, 1);
  }
}

// Rows 2 and 4 out of sight above the current row (real row 5, shown as row 3): Insert and
// Delete act on the row the cursor stands on, and the rows come back around it in order.
TEST_F(GridKeyboardKeys, InsertAndDeleteActOnTheCurrentRowWithRowsHiddenAbove) {
  struct Hiding {
    const char* name;
    std::function<void(TRivErodovOzar&)> hide, show;
  };
  const Hiding hidings[] = {
      {"by hand", [](TRivErodovOzar& g) { g.HideRow(2); g.HideRow(4); }, [](TRivErodovOzar& g) { g.UnHideRowsAll(); }},
      {"by a filter",
       [](TRivErodovOzar& g) {
         for (int r = 1; r < g.RowCount(); ++r) g.SetCells(1, r, r == 2 || r == 4 ? "y" : "x");
         TFilterData* f = g.Filter()->Add();
         f->Column = 1;
         f->Condition = "x";
         g.ApplyFilter();
       },
       [](TRivErodovOzar& g) { g.RemoveAllFilters(); }},
      {"by contracted nodes",
       [](TRivErodovOzar& g) {
         g.AddNode(1, 2);
         g.AddNode(3, 2);
         g.ContractNode(1);
         g.ContractNode(3);
       },
       [](TRivErodovOzar& g) {
         g.ExpandNode(1);
         g.ExpandNode(3);
       }},
  };
  struct Action {
    const char* name;
    TInsertPosition position;
    Word key;
    int reported, row;
    const char* order;  // column 2 of rows 1 to 7 with every row shown again
  };
  const Action actions[] = {
      {"insert before", pInsertBefore, VK_INSERT, 5, 3, "2:1 2:2 2:3 2:4 _ 2:5 2:6"},
      {"insert after", pInsertAfter, VK_INSERT, 6, 4, "2:1 2:2 2:3 2:4 2:5 _ 2:6"},
      {"delete", pInsertBefore, VK_DELETE, -1, 3, "2:1 2:2 2:3 2:4 2:6 2:7 2:8"},
  };
  for (const Hiding& h : hidings)
    for (const Action& a : actions) {
      TearDown();  // a fresh grid for each
      SetUp();
      SCOPED_TRACE(std::string(h.name) + ", " + a.name);
      h.hide(*grid);
      ASSERT_EQ(grid->RowCount(), 38);
      grid->FocusCell(2, 3);
      ASSERT_EQ(grid->Cells(2, 3), "2:5");
      grid->Navigation()->AllowInsertRow = true;
      grid->Navigation()->AllowDeleteRow = true;
      grid->Navigation()->InsertPosition = a.position;
      int reported = -1;
      grid->OnAutoInsertRow = [&](TObject*, int ARow) { reported = ARow; };
      Press(a.key);
      EXPECT_EQ(reported, a.reported);
      EXPECT_EQ(grid->Row(), a.row);
      EXPECT_EQ(grid->Cells(2, grid->Row()), a.key == VK_INSERT ? "" : "2:6") << "the current row";
      h.show(*grid);
      String order;
      for (int r = 1; r <= 7; ++r) order += (r > 1 ? " " : "") + (grid->Cells(2, r).empty() ? String("_") : grid->Cells(2, r));
      EXPECT_EQ(order, a.order);
    }
}

// Insert after a merged block current goes below the block, which is one cell: the block keeps
// its rows (also one it hides) and the new, empty row becomes current, never a row of the block.
TEST_F(GridKeyboardKeys, InsertAfterABlockGoesBelowTheBlock) {
  struct Case {
    const char* name;
    int spanY;
    bool hideInside;
    int reported, row;  // real row of the new row; its display row
  };
  const Case cases[] = {
      {"a block of two rows", 2, false, 6, 6},
      {"a block of three rows, the middle one hidden", 3, true, 7, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    grid->MergeCells(2, 4, 2, c.spanY);
    grid->SetCells(2, 4, "BLOCK");
    if (c.hideInside) grid->HideRow(5);
    grid->Navigation()->AllowInsertRow = true;
    grid->Navigation()->InsertPosition = pInsertAfter;
    int reported = -1;
    grid->OnAutoInsertRow = [&](TObject*, int ARow) { reported = ARow; };
    grid->FocusCell(2, 4);
    Press(VK_INSERT);
    EXPECT_EQ(reported, c.reported);
    EXPECT_EQ(Point(grid->Col(), grid->Row()), Point(2, c.row));
    EXPECT_EQ(grid->Cells(2, c.row), "");
    EXPECT_EQ(grid->Cells(4, c.row), "");
    grid->UnHideRowsAll();
    EXPECT_EQ(grid->CellSpan(2, 4), Point(1, c.spanY - 1)) << "the block keeps its rows";
    EXPECT_EQ(grid->GetAllCell(2, c.reported), "");
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

TEST_F(GridKeyboardKeys, SpaceTogglesACheckBoxOnceAndEnterDoesNot) {
  grid->SetOptions(grid->Options() + goEditing);
  grid->AddCheckBox(2, 2, false, false);
  std::vector<bool> clicks;
  grid->OnCheckBoxClick = [&](TObject*, int ACol, int ARow, bool State) {
    EXPECT_EQ(ACol, 2);
    EXPECT_EQ(ARow, 2);
    clicks.push_back(State);
  };
  Press(VK_SPACE);
  grid->Perform(WM_CHAR, ' ', 0);
  EXPECT_EQ(clicks, std::vector<bool>{true});
  EXPECT_TRUE(grid->IsChecked(2, 2));
  EXPECT_FALSE(grid->EditorMode()) << "a space on a check box opens no editor";
  Press(VK_RETURN);
  EXPECT_TRUE(grid->IsChecked(2, 2));
  EXPECT_EQ(clicks.size(), 1u);

  grid->SetOptions(grid->Options() - goEditing);
  Press(VK_SPACE);
  EXPECT_TRUE(grid->IsChecked(2, 2)) << "a grid that edits nothing leaves it";
  grid->ControlLook()->SetCheckAlwaysActive(true);
  Press(VK_SPACE);
  EXPECT_FALSE(grid->IsChecked(2, 2));
}

TEST_F(GridKeyboardKeys, EnterOnAReadOnlyCellIsSwallowedAfterOnKeyDownSawIt) {
  grid->SetOptions(grid->Options() + goEditing);
  grid->OnCanEditCell = [](TObject*, int, int, bool& CanEdit) { CanEdit = false; };
  Word seen = 0;
  grid->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { seen = Key; };
  EXPECT_EQ(grid->Perform(WM_KEYDOWN, VK_RETURN, 0), 1);
  EXPECT_EQ(seen, VK_RETURN);
  EXPECT_FALSE(grid->EditorMode());
}

// The last data row is reached from the row above and by SelectCell under every footer style;
// only the fixed-last-row footer keeps its own row (the grid's last) from becoming current.
TEST_F(GridKeyboardKeys, TheLastDataRowCanBeMadeCurrentUnderEveryFooterStyle) {
  struct Case {
    const char* name;
    bool visible;
    TFooterStyle style;
    int lastData;  // the last row that may become current
  };
  const Case cases[] = {
      {"no footer", false, fsFixedLastRow, 39},
      {"fixed last row", true, fsFixedLastRow, 38},
      {"column preview", true, fsColumnPreview, 39},
      {"custom preview", true, fsCustomPreview, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    grid->FloatingFooter()->SetFooterStyle(c.style);
    grid->FloatingFooter()->SetVisible(c.visible);
    grid->FocusCell(2, c.lastData - 1);
    Press(VK_DOWN);
    EXPECT_EQ(grid->Row(), c.lastData);
    EXPECT_TRUE(grid->IsLastDataRow());
    if (c.visible) {
      EXPECT_LE(grid->CellRect(2, c.lastData).Bottom, grid->ClientHeight() - grid->FloatingFooter()->Height() + 2)
          << "clear of the footer's strip";
    }
    Press(VK_DOWN);
    EXPECT_EQ(grid->Row(), c.lastData) << "nothing below";
    grid->FocusCell(2, 2);
    EXPECT_TRUE(grid->SelectCell(1, c.lastData));
    EXPECT_EQ(grid->SelectCell(1, 39), c.lastData == 39);
    grid->FocusCell(2, 2);
    grid->Navigation()->HomeEndKey = heFirstLastRow;
    Press(VK_END);
    EXPECT_EQ(grid->Row(), c.lastData);
  }
}

// Ctrl+F brings the search footer's edit box the focus; without the footer it does nothing.
TEST_F(GridKeyboardKeys, CtrlFFocusesTheSearchFootersEditWhenTheFooterShows) {
  Press('F', TShiftState{ssCtrl});
  EXPECT_EQ(FindControl(GetFocus()), grid);
  grid->SearchFooter()->SetVisible(true);
  grid->SetFocus();
  Press('F', TShiftState{ssCtrl});
  EXPECT_EQ(FindControl(GetFocus()), grid->SearchPanel()->Edit());
}

// A character typed on the grid: what opens, with what first character, by the settings.
TEST_F(GridKeyboardKeys, TypedCharactersOpenTheEditorByTheSettings) {
  struct Case {
    const char* name;
    std::function<void(TRivErodovOzar&)> setup;
    WPARAM ch;
    LPARAM data;
    bool opens;
    String text;
  };
  const LPARAM keypad = LPARAM{1} << 22;
  const auto editing = [](TRivErodovOzar& g) { g.SetOptions(g.Options() + goEditing); };
  const auto excel = [](TRivErodovOzar& g) {
    g.SetOptions(g.Options() + goEditing);
    g.ExcelStyleDecimalSeparator = true;
    FormatSettings.DecimalSeparator = ',';
  };
  const std::vector<Case> cases = {
      {"a letter", editing, 'x', 0, true, "x"},
      {"Backspace opens the editor and takes the text away", editing, '\b', 0, true, ""},
      {"no editing, no editor", [](TRivErodovOzar&) {}, 'x', 0, false, ""},
      {"range select and edit opens without goEditing",
       [](TRivErodovOzar& g) { g.MouseActions()->RangeSelectAndEdit = true; }, 'x', 0, true, "x"},
      {"the keypad's decimal key types the regional separator", excel, '.', keypad, true, ","},
      {"the main keyboard's point stays", excel, '.', 0, true, "."},
      {"a cell with HTML controls takes no typing",
       [](TRivErodovOzar& g) {
         g.SetOptions(g.Options() + goEditing);
         g.SetCells(2, 2, "<CONTROL TYPE=\"EDIT\" WIDTH=\"40\" VALUE=\"a\" ID=\"e\">");
       },
       'x', 0, false, ""},
      {"a text that is no HTML may mention a control",
       [](TRivErodovOzar& g) {
         g.SetOptions(g.Options() + goEditing);
         g.SetCells(2, 2, "see <control> 3");
       },
       'x', 0, true, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.setup(*grid);
    grid->Perform(WM_CHAR, c.ch, c.data);
    const bool shown = grid->InplaceEditor() != nullptr && grid->InplaceEditor()->Visible();
    EXPECT_EQ(shown, c.opens);
    if (shown) {
      EXPECT_EQ(grid->InplaceEditor()->Text(), c.text);
    }
    FormatSettings.DecimalSeparator = '.';
  }
}

// With RangeSelectAndEdit a character typed on a range edits the current cell alone, as a click
// on it would, and a coupled grid follows.
TEST_F(GridKeyboardKeys, TypingOnARangeWithRangeSelectAndEditEditsTheCurrentCellAlone) {
  grid->SetOptions(grid->Options() - goEditing + goRangeSelect);
  grid->MouseActions()->RangeSelectAndEdit = true;
  auto* other = New<TInteractionGrid>(form_.get());
  other->SetParent(form_.get());
  other->SetColCount(8);
  other->SetRowCount(40);
  grid->SyncGrid()->SetGrid(other);
  grid->SyncGrid()->SelectionColumn = true;
  grid->SyncGrid()->SelectionRow = true;
  Press(VK_DOWN, {ssShift});
  Press(VK_RIGHT, {ssShift});
  ASSERT_EQ(Sel(), (TGridRect{2, 2, 3, 3}));
  other->FocusCell(5, 9);
  grid->Perform(WM_CHAR, 'x', 0);
  ASSERT_TRUE(grid->InplaceEditor() != nullptr && grid->InplaceEditor()->Visible());
  EXPECT_EQ(grid->InplaceEditor()->Text(), "x");
  EXPECT_EQ(Sel(), (TGridRect{3, 3, 3, 3}));
  EXPECT_EQ(other->Col(), 3);
  EXPECT_EQ(other->Row(), 3);
}

// A key OnKeyDown turns into Tab, on the last column before the right fixed columns, goes on to
// the first Tab column of the next row, and from the last data row to the first one.
TEST_F(GridKeyboardKeys, AKeyTurnedIntoTabWrapsBeforeTheRightFixedColumns) {
  grid->SetOptions(grid->Options() + goTabs);
  grid->SetFixedRightCols(1);
  grid->OnKeyDown = [](TObject*, Word& Key, TShiftState) {
    if (Key == VK_F3) Key = VK_TAB;
  };
  grid->FocusCell(6, 5);
  grid->Perform(WM_KEYDOWN, VK_F3, 0);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 6);
  grid->FocusCell(6, 39);
  grid->Perform(WM_KEYDOWN, VK_F3, 0);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 1);
  // The last data column hidden: the last one shown wraps.
  grid->HideColumn(6);
  grid->FocusCell(5, 5);
  grid->Perform(WM_KEYDOWN, VK_F3, 0);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 6);
}

// The right fixed column hidden, nothing at the right is fixed on screen: the last shown column
// is data, reached by keys, a click and Tab like any other.
TEST_F(GridKeyboardKeys, WithTheRightFixedColumnHiddenTheLastShownColumnIsData) {
  grid->SetFixedRightCols(1);
  grid->HideColumn(7);
  ASSERT_EQ(grid->ColCount(), 7);
  EXPECT_FALSE(grid->IsFixed(6, 5));
  grid->FocusCell(5, 5);
  Press(VK_RIGHT);
  EXPECT_EQ(grid->Col(), 6) << "Right";
  grid->FocusCell(2, 5);
  Press(VK_END);
  EXPECT_EQ(grid->Col(), 6) << "End";
  grid->FocusCell(2, 5);
  const TRect cell = grid->CellRect(6, 4);
  ClickAt(cell.Left + 5, cell.Top + 5);
  EXPECT_EQ(grid->Col(), 6) << "click";
  EXPECT_EQ(grid->Row(), 4) << "click";
  grid->SetOptions(grid->Options() + goTabs);
  grid->FocusCell(5, 5);
  Press(VK_TAB);
  EXPECT_EQ(grid->Col(), 6) << "Tab";
  EXPECT_EQ(grid->Row(), 5) << "Tab";
  Press(VK_TAB);
  EXPECT_EQ(grid->Col(), 1) << "Tab from the last shown column";
  EXPECT_EQ(grid->Row(), 6) << "Tab from the last shown column";
}

// With the search footer shown, Down on the last row keeps the row and the view clear of the
// footer, and OnKeyDown still hears the key.
TEST_F(GridKeyboardKeys, DownOnTheLastRowWithTheSearchFooterScrollsClearOfIt) {
  grid->SearchFooter()->SetVisible(true);
  int keyDowns = 0;
  grid->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++keyDowns; };
  grid->FocusCell(2, 38);
  Press(VK_DOWN);
  EXPECT_EQ(grid->Row(), 39);
  const int panelTop = grid->ClientHeight() - grid->SearchPanel()->Height();
  EXPECT_LE(grid->CellRect(2, 39).Bottom, panelTop + 2);
  Press(VK_DOWN);
  EXPECT_EQ(grid->Row(), 39);
  EXPECT_LE(grid->CellRect(2, 39).Bottom, panelTop + 2);
  EXPECT_EQ(keyDowns, 2);
}

// The disjunct selections follow the keys: a plain move selects the new row (column) alone,
// Shift takes the selected range, Space toggles the current one.
TEST_F(GridKeyboardKeys, DisjunctSelectionsFollowTheMovesAndSpace) {
  grid->SetOptions(grid->Options() + goRangeSelect);
  grid->MouseActions()->SetDisjunctRowSelect(true);
  Press(VK_DOWN);
  EXPECT_EQ(grid->RowSelectCount(), 1);
  EXPECT_TRUE(grid->IsRowSelected(3));
  Press(VK_DOWN, TShiftState{ssShift});
  EXPECT_TRUE(grid->IsRowSelected(3));
  EXPECT_TRUE(grid->IsRowSelected(4));
  Press(VK_SPACE);
  EXPECT_FALSE(grid->IsRowSelected(4));
  Press(VK_UP);
  EXPECT_EQ(grid->RowSelectCount(), 1);
  EXPECT_TRUE(grid->IsRowSelected(3));

  grid->MouseActions()->SetDisjunctRowSelect(false);
  grid->MouseActions()->SetDisjunctColSelect(true);
  Press(VK_RIGHT);
  EXPECT_EQ(grid->ColSelectCount(), 1);
  EXPECT_TRUE(grid->IsColSelected(3));
  Press(VK_SPACE);
  EXPECT_FALSE(grid->IsColSelected(3));
}

// Ctrl+A picks every shown data row; a persistent row selection counts real rows, so under rows
// hidden by hand the shown rows are picked by their own indexes and the hidden ones are not.
TEST_F(GridKeyboardKeys, CtrlAPicksEveryShownRowUnderHiddenRows) {
  for (bool persistent : {false, true}) {
    SCOPED_TRACE(persistent ? "persistent" : "by display row");
    TearDown();
    SetUp();
    grid->SetOptions(grid->Options() + goRangeSelect + goRowSelect);
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->MouseActions()->RowSelectPersistent = persistent;
    grid->HideRows(5, 6);
    Press('A', TShiftState{ssCtrl});
    std::vector<int> picked;
    for (int r = 1; r < grid->AllRowCount(); ++r)
      if (grid->IsRowSelected(r)) picked.push_back(r);
    std::vector<int> expected;
    for (int r = 1; r <= (persistent ? 39 : 37); ++r)
      if (!persistent || (r != 5 && r != 6)) expected.push_back(r);
    EXPECT_EQ(picked, expected);
  }
}

// Ctrl+A over a block holding the last data cell: a covered cell is never current, so the last
// cell of the last row that shows its own text becomes current (a block's base standing in that
// row, or the first data cell when none there does), and the selection still takes every data row: a block based higher up, even in a fixed
// row or over a hidden base row, neither shortens it nor leaves a covered cell current.
TEST_F(GridKeyboardKeys, CtrlAOverABlockInTheLastCellKeepsEveryRowSelected) {
  const struct {
    const char* Name;
    int BaseCol, BaseRow, SpanX, SpanY;
    int HiddenRow;  // real row hidden before the key, -1 for none
    int Col, Row;   // the current cell after Ctrl+A
  } cases[] = {
      {"block of columns: its base in the last row", 6, 39, 2, 1, -1, 6, 39},
      {"block of rows and columns", 6, 38, 2, 2, -1, 5, 39},
      {"block based in the fixed row", 7, 0, 1, 40, -1, 6, 39},
      {"block whose base row is hidden", 6, 37, 2, 3, 37, 5, 38},
      {"block based in the fixed column", 0, 39, 8, 1, -1, 1, 39},
      // no cell of the last row shows its own text: the first data cell is current
      {"block over the whole last row, based above it", 1, 38, 7, 2, -1, 1, 1},
      {"the same block, its base row hidden", 1, 37, 7, 3, 37, 1, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    TearDown();
    SetUp();
    grid->SetOptions(grid->Options() + goRangeSelect + goRowSelect);
    grid->MergeCells(k.BaseCol, k.BaseRow, k.SpanX, k.SpanY);
    if (k.HiddenRow >= 0) grid->HideRow(k.HiddenRow);
    Press('A', TShiftState{ssCtrl});
    EXPECT_EQ(grid->Col(), k.Col);
    EXPECT_EQ(grid->Row(), k.Row);
    EXPECT_EQ(grid->Selection().Top, 1);
    EXPECT_EQ(grid->Selection().Bottom, grid->RowCount() - 1);
    // The block based in a fixed cell is reached through its first data cell.
    const TPoint base = grid->ShownBaseCell(grid->Col(), grid->Row());
    EXPECT_EQ(std::max(base.X, grid->FixedCols()), grid->Col());
    EXPECT_EQ(std::max(base.Y, grid->FixedRows()), grid->Row());
  }
}

// Ctrl+A leaves a coupled grid on the cell it makes current, as a click there would.
TEST_F(GridKeyboardKeys, CtrlATakesACoupledGridAlongToTheLastCell) {
  grid->SetOptions(grid->Options() + goRangeSelect + goRowSelect);
  auto* other = New<TInteractionGrid>(form_.get());
  other->SetParent(form_.get());
  other->SetColCount(8);
  other->SetRowCount(40);
  grid->SyncGrid()->SetGrid(other);
  grid->SyncGrid()->SelectionColumn = true;
  grid->SyncGrid()->SelectionRow = true;
  Press('A', TShiftState{ssCtrl});
  ASSERT_EQ(grid->Row(), 39);
  EXPECT_EQ(other->Col(), grid->Col());
  EXPECT_EQ(other->Row(), 39);
}

// Down on the last data row with AppendOnArrowDown: the new row comes in above the fixed-last-row
// footer, whose contents stay in the grid's last row; under a preview footer it is appended
// last. The current row moves into the new row either way. A block reaching from the last data
// row into the footer rows takes the new row in, whole and with its text.
TEST_F(GridKeyboardKeys, DownOnTheLastDataRowAppendsARowBeforeTheFixedFooters) {
  grid->SetFixedFooters(2);
  grid->MergeCells(4, 37, 2, 2);
  grid->SetCells(4, 37, "BLOCK");
  grid->Navigation()->AppendOnArrowDown = true;
  grid->FocusCell(2, 37);
  Press(VK_DOWN);
  ASSERT_EQ(grid->RowCount(), 41);
  EXPECT_EQ(grid->Row(), 38);
  EXPECT_EQ(grid->Cells(2, 37), "2:37");
  EXPECT_EQ(grid->Cells(2, 38), "") << "the new data row";
  EXPECT_EQ(grid->Cells(2, 39), "2:38") << "the footer rows stay last, with their texts";
  EXPECT_EQ(grid->Cells(2, 40), "2:39");
  for (int r = 37; r <= 39; ++r)
    for (int c = 4; c <= 5; ++c) {
      EXPECT_EQ(grid->BaseCell(c, r), Point(4, 37)) << c << "," << r;
      EXPECT_EQ(grid->Cells(c, r), "BLOCK") << c << "," << r;
    }
  EXPECT_TRUE(grid->CheckGridRules().empty());
}

TEST_F(GridKeyboardKeys, DownOnTheLastDataRowAppendsARowBeforeTheFooterRow) {
  for (const TFooterStyle style : {fsFixedLastRow, fsColumnPreview}) {
    SCOPED_TRACE(style);
    TearDown();
    SetUp();
    grid->Navigation()->AppendOnArrowDown = true;
    grid->FloatingFooter()->SetFooterStyle(style);
    grid->FloatingFooter()->SetVisible(true);
    const bool fixed = style == fsFixedLastRow;
    const int lastData = fixed ? 38 : 39;
    grid->FocusCell(2, lastData);
    Press(VK_DOWN);
    ASSERT_EQ(grid->RowCount(), 41);
    EXPECT_EQ(grid->Row(), lastData + 1);
    EXPECT_EQ(grid->Cells(2, lastData + 1), "");
    EXPECT_EQ(grid->Cells(2, lastData), "2:" + IntToStr(lastData));
    if (fixed) {
      EXPECT_EQ(grid->Cells(3, 40), "3:39") << "the footer row stays last";
    }
  }
}

// A row the count cut off comes back with its flags when the count grows: the row Down appends
// is an empty, unmarked and enabled data row all the same, and becomes current.
TEST_F(GridKeyboardKeys, TheRowDownAppendsIsNewWhateverARowCutOffThereHeld) {
  grid->Navigation()->AppendOnArrowDown = true;
  grid->UseEnabledRows = true;
  grid->SetRowModified(39, true);
  grid->SetRowEnabled(39, false);
  grid->SetRowCount(39);
  grid->FocusCell(2, 38);
  Press(VK_DOWN);
  ASSERT_EQ(grid->RowCount(), 40);
  EXPECT_EQ(grid->Row(), 39);
  EXPECT_FALSE(grid->IsRowModified(39));
  EXPECT_TRUE(grid->IsRowEnabled(39));
  EXPECT_EQ(grid->Cells(2, 39), "");
}

// Under the footer row a block reaching from the last data row into the footer row takes the
// new row in, whole and with its text, as it does before fixed footer rows; the footer row moves
// down with its own block and the texts of its hidden cells.
TEST_F(GridKeyboardKeys, DownOnTheLastDataRowKeepsABlockReachingIntoTheFooterRowWhole) {
  grid->Navigation()->AppendOnArrowDown = true;
  grid->FloatingFooter()->SetFooterStyle(fsFixedLastRow);
  grid->FloatingFooter()->SetVisible(true);
  grid->MergeCells(4, 38, 2, 2);
  grid->SetCells(4, 38, "BLOCK");
  grid->MergeCells(1, 39, 2, 1);
  grid->SetCells(1, 39, "FOOT");
  grid->SetCells(7, 39, "H7");
  grid->HideColumn(7);
  grid->FocusCell(2, 38);
  Press(VK_DOWN);
  ASSERT_EQ(grid->RowCount(), 41);
  EXPECT_EQ(grid->Row(), 39);
  EXPECT_EQ(grid->Cells(3, 39), "") << "the new data row";
  for (int r = 38; r <= 40; ++r)
    for (int c = 4; c <= 5; ++c) {
      EXPECT_EQ(grid->BaseCell(c, r), Point(4, 38)) << c << "," << r;
      EXPECT_EQ(grid->Cells(c, r), "BLOCK") << c << "," << r;
    }
  EXPECT_EQ(grid->Cells(1, 40), "FOOT");
  EXPECT_EQ(grid->BaseCell(2, 40), Point(1, 40));
  EXPECT_EQ(grid->Cells(3, 40), "3:39");
  EXPECT_EQ(grid->GetAllCell(7, 40), "H7");
  EXPECT_EQ(grid->GetAllCell(7, 39), "");
  EXPECT_TRUE(grid->CheckGridRules().empty());
}

// Down in the open editor on the last data row appends a row as Down on the grid does: the
// typed text stays in the row it was typed in, the current row moves into the new empty row,
// also where footer rows stay last.
TEST_F(GridKeyboardKeys, DownInTheOpenEditorOnTheLastDataRowAppendsARow) {
  struct Case {
    const char* name;
    std::function<void(TRivErodovOzar&)> setup;
    int lastData;
  };
  const Case cases[] = {
      {"no footer", [](TRivErodovOzar&) {}, 39},
      {"two fixed footer rows", [](TRivErodovOzar& g) { g.SetFixedFooters(2); }, 37},
      {"the footer row",
       [](TRivErodovOzar& g) {
         g.FloatingFooter()->SetFooterStyle(fsFixedLastRow);
         g.FloatingFooter()->SetVisible(true);
       },
       38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    grid->SetOptions(grid->Options() + goEditing);
    grid->Navigation()->AppendOnArrowDown = true;
    c.setup(*grid);
    grid->FocusCell(2, c.lastData);
    Press(VK_F2);
    ASSERT_TRUE(grid->EditorMode());
    TInplaceEdit* editor = grid->InplaceEditor();
    editor->SetSelStart(static_cast<int>(editor->Text().size()));
    editor->Perform(WM_CHAR, 'Q', 0);
    editor->Perform(WM_KEYDOWN, VK_DOWN, 0);
    editor->Perform(WM_KEYUP, VK_DOWN, 0);
    ASSERT_EQ(grid->RowCount(), 41);
    EXPECT_EQ(grid->Row(), c.lastData + 1);
    EXPECT_EQ(grid->Cells(2, c.lastData), "2:" + IntToStr(c.lastData) + "Q");
    EXPECT_EQ(grid->Cells(2, c.lastData + 1), "") << "the new data row";
    EXPECT_EQ(grid->Cells(2, 40), c.lastData == 39 ? String() : "2:39") << "the last row";
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

// A merged block whose base row is out of sight (by hand, by a filter, under a contracted node)
// shows its value in its first shown cell. F2 there edits that value: the editor opens with it,
// and Enter, Escape after typing, or a move down leave the block its value, never the text the
// covered cell kept from before the merge.
TEST_F(GridKeyboardKeys, F2OnABlockWhoseBaseRowIsHiddenEditsTheBlocksValue) {
  struct Hiding {
    const char* name;
    std::function<void(TRivErodovOzar&)> hide, show;
  };
  const Hiding hidings[] = {
      {"by hand", [](TRivErodovOzar& g) { g.HideRow(3); }, [](TRivErodovOzar& g) { g.UnHideRowsAll(); }},
      {"by a filter",
       [](TRivErodovOzar& g) {
         for (int r = 1; r < g.RowCount(); ++r) g.SetCells(1, r, r == 3 ? "y" : "x");
         TFilterData* f = g.Filter()->Add();
         f->Column = 1;
         f->Condition = "x";
         g.ApplyFilter();
       },
       [](TRivErodovOzar& g) { g.RemoveAllFilters(); }},
      {"by a contracted node",
       [](TRivErodovOzar& g) {
         g.AddNode(2, 2);
         g.ContractNode(2);
       },
       [](TRivErodovOzar& g) { g.ExpandNode(2); }},
  };
  struct Ending {
    const char* name;
    std::function<void(TRivErodovOzar&, TWinControl&)> end;
    const char* value;  // the block's value afterwards
  };
  const Ending endings[] = {
      {"Enter", [](TRivErodovOzar&, TWinControl& e) { e.Perform(WM_KEYDOWN, VK_RETURN, 0); e.Perform(WM_CHAR, '\r', 0); },
       "B"},
      {"typing, then Escape",
       [](TRivErodovOzar&, TWinControl& e) {
         e.Perform(WM_CHAR, 'Q', 0);
         e.Perform(WM_KEYDOWN, VK_ESCAPE, 0);
         e.Perform(WM_CHAR, 27, 0);
       },
       "B"},
      {"typing, then Down",
       [](TRivErodovOzar&, TWinControl& e) {
         e.Perform(WM_CHAR, 'Q', 0);
         e.Perform(WM_KEYDOWN, VK_DOWN, 0);
       },
       "BQ"},
  };
  for (const Hiding& h : hidings)
    for (const Ending& e : endings) {
      TearDown();
      SetUp();
      SCOPED_TRACE(std::string(h.name) + ", " + e.name);
      grid->SetOptions(grid->Options() + goEditing);
      grid->MergeCells(3, 3, 2, 3);  // rows 3 to 5: the covered cells keep "3:4", "3:5", ...
      grid->SetCells(3, 3, "B");
      h.hide(*grid);
      grid->FocusCell(3, 3);
      ASSERT_EQ(grid->Cells(3, 3), "B") << "the block's first shown cell shows its value";
      Press(VK_F2);
      ASSERT_TRUE(grid->EditorMode());
      TInplaceEdit* editor = grid->InplaceEditor();
      EXPECT_EQ(editor->Text(), "B");
      editor->SetSelStart(static_cast<int>(editor->Text().size()));
      e.end(*grid, *editor);
      h.show(*grid);
      EXPECT_EQ(grid->Cells(3, 3), e.value);
      EXPECT_EQ(grid->CellSpan(3, 3), (TPoint{1, 2})) << "the block stands whole";
    }
}

// Shift with an arrow extends the range also where it meets a merged block: the range reaches
// over the block from where it started, and neither collapses onto the block's base cell nor
// starts again from a cell the block covers. Without Shift the current cell steps onto the
// base, the range one cell.
TEST_F(GridKeyboardKeys, ShiftArrowsExtendTheRangeOverAMergedBlock) {
  struct Case {
    const char* name;
    int col, row;
    std::vector<Word> keys;
    TShiftState shift;
    TGridRect selection;
  };
  const Case cases[] = {
      {"Shift+Left into the block", 5, 4, {VK_LEFT}, {ssShift}, {3, 3, 5, 4}},
      {"Shift+Up, Shift+Left into the block", 5, 5, {VK_UP, VK_LEFT}, {ssShift}, {3, 3, 5, 5}},
      {"Shift+Up into the block", 3, 5, {VK_UP}, {ssShift}, {3, 3, 3, 5}},
      {"Shift+Right out of the block", 3, 3, {VK_RIGHT}, {ssShift}, {3, 3, 5, 3}},
      {"Shift+Down out of the block", 3, 3, {VK_DOWN}, {ssShift}, {3, 3, 3, 5}},
      {"Shift+Right onto the block and over it", 2, 3, {VK_RIGHT, VK_RIGHT}, {ssShift}, {2, 3, 5, 3}},
      {"Left into the block", 5, 4, {VK_LEFT}, {}, {3, 3, 3, 3}},
      {"Right out of the block", 3, 3, {VK_RIGHT}, {}, {5, 3, 5, 3}},
  };
  grid->SetOptions(grid->Options() + goRangeSelect);
  grid->MergeCells(3, 3, 2, 2);
  grid->SetCells(3, 3, "B");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->FocusCell(c.col, c.row);
    for (Word key : c.keys) Press(key, c.shift);
    EXPECT_EQ(grid->Selection(), c.selection);
  }
}

// PageDown steps over a merged block as Down does: a page that ends inside the block the
// current cell is in goes on to the first row after it (else a block taller than a page would
// hold the current cell for good); a page that ends inside another block stops on its base.
TEST_F(GridKeyboardKeys, PageDownStepsOverAMergedBlockTallerThanAPage) {
  struct Case {
    const char* name;
    int row;
    TShiftState shift;
    int landsOn;
    TGridRect selection;
  };
  const Case cases[] = {
      {"from the block's base", 10, {}, 30, {2, 30, 2, 30}},
      {"from above, into the block", 5, {}, 10, {2, 10, 2, 10}},
      {"Shift from the block's base", 10, {ssShift}, 30, {2, 10, 2, 30}},
  };
  grid->SetOptions(grid->Options() + goRangeSelect);
  grid->MergeCells(2, 10, 2, 20);  // rows 10 to 29
  ASSERT_LT(grid->VisibleRowCount(), 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->FocusCell(2, c.row);
    Press(VK_NEXT, c.shift);
    EXPECT_EQ(grid->Row(), c.landsOn);
    EXPECT_EQ(grid->Selection(), c.selection);
  }
}

// In row-select mode Left and Right scroll the view one column, with Ctrl too when
// LeftRightRowSelect is on, and the current row stays; OnKeyDown hears each key once.
TEST_F(GridKeyboardKeys, LeftAndRightInRowSelectModeScrollOneColumn) {
  struct Case {
    const char* name;
    bool leftRight;
    Word key;
    TShiftState shift;
    int left;
  };
  const Case cases[] = {
      {"Ctrl+Right", true, VK_RIGHT, {ssCtrl}, 11}, {"Ctrl+Left", true, VK_LEFT, {ssCtrl}, 9},
      {"Right", true, VK_RIGHT, {}, 11},           {"Left", true, VK_LEFT, {}, 9},
      {"Right, no Ctrl scrolling", false, VK_RIGHT, {}, 11},
      {"Ctrl+Right, no Ctrl scrolling", false, VK_RIGHT, {ssCtrl}, 10},
  };
  grid->SetColCount(30);
  grid->SetOptions(grid->Options() + goRowSelect);
  int heard = 0;
  grid->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++heard; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->Navigation()->LeftRightRowSelect = c.leftRight;
    grid->FocusCell(12, 5);
    grid->SetLeftCol(10);
    heard = 0;
    Press(c.key, c.shift);
    EXPECT_EQ(grid->LeftCol(), c.left);
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(heard, 1);
  }
}

// Up and Down go on past disabled rows to the next row a user may stand on. A merged block is
// one cell there: a row it covers below the row showing its value is stepped over, so the
// current cell never lands inside a block, and a block whose own row is disabled is not edited
// through one of its enabled covered rows.
TEST_F(GridKeyboardKeys, SkippingDisabledRowsStepsOverMergedBlocks) {
  struct Case {
    const char* name;
    std::vector<int> disabled;
    int from;
    Word key;
    int row;
  };
  // The block stands in column 2 over rows 6 to 8.
  const Case cases[] = {
      {"down onto a block whose row is disabled", {6}, 5, VK_DOWN, 9},
      {"up into a block whose row is disabled", {6, 8}, 9, VK_UP, 5},
      {"down off the block onto a disabled row", {9}, 6, VK_DOWN, 10},
      {"up onto a block whose row is enabled", {8}, 9, VK_UP, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    grid->SetOptions(grid->Options() + goEditing);
    grid->UseEnabledRows = true;
    grid->MergeCells(2, 6, 1, 3);
    grid->SetCells(2, 6, "BLOCK");
    for (int r : c.disabled) grid->SetRowEnabled(r, false);
    grid->FocusCell(2, c.from);
    Press(c.key);
    EXPECT_EQ(grid->Row(), c.row);
    EXPECT_EQ(grid->BaseCell(grid->Col(), grid->Row()), Point(grid->Col(), grid->Row())) << "no covered cell is current";
    grid->Perform(WM_CHAR, 'z', 0);
    Press(VK_RETURN);
    grid->Perform(WM_CHAR, '\r', 0);
    EXPECT_EQ(grid->Cells(2, 7), c.row == 6 ? "z" : "BLOCK");
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

// Enter and F2 on a grid that edits only on request (EditOnDblClickOnly, RangeSelectAndEdit)
// open the editor on an editable cell; a cell the caller refuses keeps the grid as it was and
// OnKeyDown fires once. Enter on a grid that edits nothing stops at the grid unless the form
// previews keys.
TEST_F(GridKeyboardKeys, EnterAndF2OpenTheEditorOnRequestOnlyWhereTheCellIsEditable) {
  struct Case {
    const char* name;
    bool dblClickOnly, rangeEdit, refuse;
    Word key;
    bool opens;
  };
  const Case cases[] = {
      {"double click only, Enter", true, false, false, VK_RETURN, true},
      {"double click only, F2", true, false, false, VK_F2, true},
      {"double click only, refused", true, false, true, VK_F2, false},
      {"range select and edit, Enter", false, true, false, VK_RETURN, true},
      {"range select and edit, F2", false, true, false, VK_F2, true},
      {"range select and edit, refused", false, true, true, VK_RETURN, false},
      {"no editing, Enter", false, false, false, VK_RETURN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    grid->SetOptions(grid->Options() - goEditing);
    if (c.dblClickOnly) grid->MouseActions()->SetEditOnDblClickOnly(true);
    grid->MouseActions()->RangeSelectAndEdit = c.rangeEdit;
    if (c.refuse) grid->OnCanEditCell = [](TObject*, int, int, bool& CanEdit) { CanEdit = false; };
    int keyDowns = 0;
    grid->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++keyDowns; };
    Press(c.key);
    EXPECT_EQ(grid->EditMode, c.opens);
    if (!c.opens) {
      EXPECT_EQ(keyDowns, 1);
      EXPECT_EQ(grid->Row(), 2);
      EXPECT_EQ(grid->Col(), 2);
    }
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

// Typing on a grid that edits only on a double click opens no editor and writes nothing: the
// character's switching on of editing is undone when the editor asks whether it may show.
TEST_F(GridKeyboardKeys, TypingOnAGridThatEditsOnDoubleClickOnlyOpensNoEditor) {
  for (const bool refuse : {false, true}) {
    SCOPED_TRACE(refuse);
    TearDown();
    SetUp();
    grid->SetOptions(grid->Options() - goEditing);
    grid->MouseActions()->SetEditOnDblClickOnly(true);
    if (refuse) grid->OnCanEditCell = [](TObject*, int, int, bool& CanEdit) { CanEdit = false; };
    grid->Perform(WM_CHAR, 'x', 0);
    EXPECT_FALSE(grid->EditMode);
    EXPECT_FALSE(grid->Options().Contains(goEditing));
    EXPECT_EQ(grid->Cells(2, 2), "2:2");
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

// A key OnKeyDown turns into Tab, on the last column before the right fixed columns, goes on to
// the first Tab column of the next row, and from the last data row to the first one.
// A key that lands on the last row with the search footer shown leaves that row clear of the
// footer, whichever key it was.
TEST_F(GridKeyboardKeys, EveryMoveOntoTheLastRowLeavesItClearOfTheSearchFooter) {
  struct Case {
    const char* name;
    Word key;
    TShiftState shift;
    int fromRow;
  };
  const Case cases[] = {
      {"Page Down", VK_NEXT, {}, 30}, {"Ctrl+End", VK_END, {ssCtrl}, 3},   {"Right", VK_RIGHT, {}, 39},
      {"Left", VK_LEFT, {}, 39},      {"Down", VK_DOWN, {}, 38},           {"Up then Down", VK_UP, {}, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    grid->SearchFooter()->SetVisible(true);
    grid->FocusCell(3, c.fromRow);
    Press(c.key, c.shift);
    if (c.key == VK_UP) Press(VK_DOWN);
    ASSERT_EQ(grid->Row(), 39);
    const int panelTop = grid->ClientHeight() - grid->SearchPanel()->Height();
    EXPECT_LE(grid->CellRect(grid->Col(), 39).Bottom, panelTop + 2);
  }
}

// Home and End by rows under disjunct row selection: a plain key selects the row reached
// alone, Shift the rows between, also across a hidden row and beside a right fixed column.
TEST_F(GridKeyboardKeys, HomeAndEndByRowFollowTheDisjunctRowSelection) {
  for (const bool shifted : {false, true}) {
    SCOPED_TRACE(shifted);
    TearDown();
    SetUp();
    grid->Navigation()->HomeEndKey = heFirstLastRow;
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->HideRow(20);
    grid->FocusCell(2, 30);
    Press(VK_HOME, shifted ? TShiftState{ssShift} : TShiftState{});
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->RowSelectCount(), shifted ? 30 : 1);
    EXPECT_TRUE(grid->IsRowSelected(1));
    EXPECT_EQ(grid->IsRowSelected(30), shifted);
    EXPECT_FALSE(grid->IsRowSelected(31));
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
  // Shift+End with a right fixed column: the rows between up to the column before it.
  TearDown();
  SetUp();
  grid->SetOptions(grid->Options() + goRangeSelect);
  grid->Navigation()->HomeEndKey = heFirstLastRow;
  grid->SetFixedRightCols(1);
  grid->FocusCell(2, 30);
  Press(VK_END, TShiftState{ssShift});
  EXPECT_EQ(grid->Row(), 39);
  EXPECT_EQ(Sel(), (TGridRect{1, 30, 6, 39}));
}

// Enter on a grid that edits nothing: with the form previewing keys the key runs on as any
// other key; otherwise it ends at the grid after OnKeyDown.
TEST_F(GridKeyboardKeys, EnterOnAGridThatEditsNothingGoesOnOnlyWhenTheFormPreviewsKeys) {
  for (const bool preview : {false, true}) {
    SCOPED_TRACE(preview);
    TearDown();
    SetUp();
    grid->SetOptions(grid->Options() - goEditing);
    form_->KeyPreview = preview;
    int keyDowns = 0;
    grid->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++keyDowns; };
    const LRESULT result = grid->Perform(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(keyDowns, 1);
    EXPECT_EQ(result, preview ? 0 : 1);
    EXPECT_FALSE(grid->EditMode);
    EXPECT_EQ(grid->Row(), 2);
  }
}
