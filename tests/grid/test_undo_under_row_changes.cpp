// The undo history follows its records when rows are removed, inserted, moved, sorted, hidden
// or filtered: undoing restores the record that was edited, never the one that took its row.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "RivGridFixture.h"
#include "grid/base/BaseGridUndoRedo.h"
#include "grid/paint/FloatingFooter.h"
#include "grid/tools/GridFilter.h"

namespace {

struct UndoRows {
  std::unique_ptr<rivgrid::TGrid> grid = rivgrid::MakeGrid(3, 7);
  std::unique_ptr<TRivGridUndoRedo> undo{New<TRivGridUndoRedo>(nullptr)};
  UndoRows() {
    rivgrid::FillNamed(*grid);
    grid->SetUndoRedo(undo.get());
  }
  ~UndoRows() { grid->SetUndoRedo(nullptr); }
  void Edit(int c, int r, const String& text) {
    const String old = grid->Cells(c, r);
    grid->SetCells(c, r, text);
    undo->RegisterChange(c, r, old, text);
  }
  // Column 2 of every shown record ("r<n>") must read "2:<n>", except the one named.
  void ExpectUntouchedBut(const String& Record, const String& Text, const char* Name) {
    for (int r = 0; r < grid->RowCount(); ++r) {
      const String rec = grid->Cells(0, r);
      if (rec.empty()) continue;
      EXPECT_EQ(grid->Cells(2, r), rec == Record ? Text : "2:" + rec.substr(1)) << Name << ": " << rec;
    }
  }
};

TEST(UndoUnderRowChanges, UndoAndRedoFollowTheEditedRecord) {
  struct Case {
    const char* Name;
    std::function<void(rivgrid::TGrid&)> Change;
  };
  const Case cases[] = {
      {"row removed above", [](rivgrid::TGrid& g) { g.RemoveRows(1, 1); }},
      {"row inserted above", [](rivgrid::TGrid& g) { g.InsertRows(1, 2); }},
      {"sorted descending", [](rivgrid::TGrid& g) { g.Sort(0, sdDescending); }},
      {"rows swapped", [](rivgrid::TGrid& g) { g.SwapRows(4, 2); }},
      {"row moved up", [](rivgrid::TGrid& g) { g.MoveRow(4, 1); }},
      // The hidden row r5 stays where it is: r4 moves to the real row after it, not onto it.
      {"row moved up past a hidden row", [](rivgrid::TGrid& g) { g.HideRow(5); g.MoveRow(5, 1); }},
      {"row moved down past a hidden row", [](rivgrid::TGrid& g) { g.HideRow(3); g.MoveRow(1, 5); }},
      // The same past a row the filter hid; r4 moves to the real row after it.
      {"row moved up past a filtered row, the filter removed",
       [](rivgrid::TGrid& g) {
         TFilterData* f = g.Filter()->Add();
         f->Column = 0;
         f->Condition = "!r5";
         g.ApplyFilter();
         g.MoveRow(5, 1);
         g.RemoveAllFilters();
       }},
      // Moves that move nothing leave the steps where they are.
      {"row move outside the grid refused", [](rivgrid::TGrid& g) { g.MoveRow(4, 40); }},
      {"row move onto the fixed footer row ignored",
       [](rivgrid::TGrid& g) {
         g.FloatingFooter()->SetFooterStyle(fsFixedLastRow);
         g.FloatingFooter()->SetVisible(true);
         g.HideRow(2);
         g.MoveRow(3, g.RowCount() - 1);
       }},
      {"row hidden above", [](rivgrid::TGrid& g) { g.HideRow(2); }},
      {"the edited row hidden", [](rivgrid::TGrid& g) { g.HideRow(4); }},
  };
  for (const Case& c : cases) {
    UndoRows t;
    t.Edit(2, 4, "edited");
    c.Change(*t.grid);
    t.undo->Undo();
    t.ExpectUntouchedBut("r4", "2:4", c.Name);
    t.undo->Redo();
    t.ExpectUntouchedBut("r4", "edited", c.Name);
    t.grid->UnHideRowsAll();
    t.ExpectUntouchedBut("r4", "edited", c.Name);
  }
}

TEST(UndoUnderRowChanges, AStepMadeUnderAFilterFollowsItsRecordOnceTheFilterGoes) {
  UndoRows t;
  TFilterData* f = t.grid->Filter()->Add();
  f->Column = 0;
  f->Condition = "!r2";
  t.grid->ApplyFilter();
  t.Edit(2, 3, "edited");  // record r4, shown in row 3
  t.grid->RemoveAllFilters();
  t.undo->Undo();
  t.ExpectUntouchedBut("r4", "2:4", "filter removed");
  t.undo->Redo();
  t.ExpectUntouchedBut("r4", "edited", "filter removed");
}

// A swap with a row outside the grid swaps nothing, and the history keeps its steps where
// they were.
TEST(UndoUnderRowChanges, ASwapWithARowOutsideTheGridLeavesRowsAndHistoryAlone) {
  UndoRows u;
  u.Edit(2, 3, "edited");
  u.grid->SwapRows(3, 7);
  u.grid->SwapRows(99, 3);
  EXPECT_EQ(u.grid->RowCount(), 7);
  EXPECT_EQ(u.grid->Cells(0, 3), "r3");
  EXPECT_EQ(u.grid->Cells(2, 3), "edited");
  u.undo->Undo();
  u.ExpectUntouchedBut("", "", "undone after the refused swaps");
}

TEST(UndoUnderRowChanges, AStepOfARemovedRecordWritesNothing) {
  UndoRows t;
  t.Edit(2, 4, "edited");
  t.grid->RemoveRows(4, 1);
  int events = 0;
  t.undo->OnUndo = [&](TObject*, TBaseGrid*, int, int, const String&, const String&) { ++events; };
  t.undo->Undo();
  EXPECT_EQ(events, 0);
  EXPECT_EQ(t.undo->Level(), 0);
  t.ExpectUntouchedBut("", "", "removed");
}

// A smaller row count cuts r5, edited, and the hidden r6 after it moves up into r5's real
// row: undoing the step of r5 writes nothing, r6 keeps its text.
TEST(UndoUnderRowChanges, AStepOfARecordCutByTheRowCountWritesNothing) {
  UndoRows t;
  t.Edit(2, 5, "edited");
  t.grid->HideRow(6);
  t.grid->SetRowCount(5);
  t.undo->Undo();
  t.grid->UnHideRowsAll();
  ASSERT_EQ(t.grid->Cells(0, 5), "r6");
  t.ExpectUntouchedBut("", "", "cut");
}

// With no hidden row the cut r5, edited, is the last real row: once the count grows again the
// row back there is written anew, and undoing the step of r5 leaves it alone.
TEST(UndoUnderRowChanges, AStepOfARecordCutByTheRowCountSparesTheRowThatComesBack) {
  UndoRows t;
  t.Edit(2, 5, "edited");
  t.grid->SetRowCount(5);
  t.grid->SetRowCount(7);
  t.grid->SetCells(2, 5, "new");
  t.undo->Undo();
  EXPECT_EQ(t.grid->Cells(2, 5), "new");
  EXPECT_EQ(t.undo->Level(), 0);
}

// With a floating footer a new row count moves the footer row to the new last row, the rows
// it passes going one place over (cut off, when the count shrinks): an undo step follows its
// record there, the footer row's own too, and never writes into the row that took its place.
TEST(UndoUnderRowChanges, StepsFollowTheirRowsWhenTheCountMovesTheFooterRow) {
  struct Case {
    const char* Name;
    int Edited;  // the real row edited, before any row is hidden
    bool HideAbove;
    std::vector<int> Counts;
  };
  const Case cases[] = {
      {"a record the footer passes, cut", 4, false, {5}},
      {"a record the footer passes, cut, a row hidden above", 5, true, {5}},
      {"the footer row moved up", 6, false, {5}},
      {"the footer row moved up, a row hidden above", 6, true, {4}},
      {"the footer row moved up and down again", 6, false, {5, 7}},
      {"the footer row moved up and down past its place, a row hidden above", 6, true, {4, 8}},
  };
  for (const Case& k : cases) {
    UndoRows t;
    t.grid->FloatingFooter()->SetVisible(true);
    t.Edit(2, k.Edited, "edited");
    if (k.HideAbove) t.grid->HideRow(1);
    for (int count : k.Counts) t.grid->SetRowCount(count);
    const String footer = t.grid->Cells(0, t.grid->RowCount() - 1);
    ASSERT_EQ(footer, "r6") << k.Name;
    t.undo->Undo();
    t.ExpectUntouchedBut("", "", k.Name);
    t.undo->Redo();
    t.ExpectUntouchedBut("r6", k.Edited == 6 ? "edited" : "2:6", k.Name);
    t.grid->UnHideRowsAll();
    t.ExpectUntouchedBut("r6", k.Edited == 6 ? "edited" : "2:6", k.Name);
  }
}

// A filter's rows shown again past the floating footer go above it: the footer's step and the
// steps of the rows shown again follow their records.
TEST(UndoUnderRowChanges, StepsFollowTheirRowsWhenRowsShownAgainGoAboveTheFooterRow) {
  for (const char* edited : {"r4", "r6"}) {
    UndoRows t;
    t.Edit(2, edited[1] - '0', "edited");
    t.grid->HideRowList({6});
    t.grid->FloatingFooter()->SetVisible(true);
    t.grid->UnHideRowList();
    ASSERT_EQ(t.grid->Cells(0, t.grid->RowCount() - 1), "r5");
    t.undo->Undo();
    t.ExpectUntouchedBut("", "", edited);
    t.undo->Redo();
    t.ExpectUntouchedBut(edited, "edited", edited);
  }
}

// Records r3 and r4 edited, r3 then hidden (by hand or by a filter) and the display run of r2
// and r4 removed: the step of r4 goes, the step of r3 still reaches r3.
TEST(UndoUnderRowChanges, ARemovedRunAroundAHiddenRowDropsOnlyItsOwnSteps) {
  const std::pair<const char*, std::function<void(rivgrid::TGrid&)>> hides[] = {
      {"hidden by hand", [](rivgrid::TGrid& g) { g.HideRow(3); }},
      {"filtered out",
       [](rivgrid::TGrid& g) {
         TFilterData* f = g.Filter()->Add();
         f->Column = 0;
         f->Condition = "!r3";
         g.ApplyFilter();
       }},
  };
  const std::pair<const char*, std::function<void(rivgrid::TGrid&)>> removals[] = {
      {"RemoveRows", [](rivgrid::TGrid& g) { g.RemoveRows(2, 2); }},
      {"RemoveRowsEx", [](rivgrid::TGrid& g) { g.RemoveRowsEx(2, 2); }},
      {"RemoveRowsCore", [](rivgrid::TGrid& g) { g.RemoveRowsCore(2, 2, true); }},
  };
  for (const auto& [hideName, hide] : hides) {
    for (const auto& [removeName, remove] : removals) {
      const std::string name = std::string(hideName) + ", " + removeName;
      UndoRows t;
      t.Edit(2, 4, "edited 4");
      t.Edit(2, 3, "edited 3");
      hide(*t.grid);
      remove(*t.grid);
      t.undo->Undo();
      t.undo->Undo();
      t.grid->UnHideRowsAll();
      t.grid->RemoveAllFilters();
      t.ExpectUntouchedBut("", "", name.c_str());
      EXPECT_EQ(t.grid->Cells(0, 2), "r3") << name;
    }
  }
}

// Records r2 and r3 edited in column 2, r2 hidden; column 1 groups A, B, A, C, so Group puts
// hidden r2 into a group of its own after the others. Undoing both steps, at any point of
// grouping and ungrouping, gives every record its own texts back.
TEST(UndoUnderRowChanges, UndoFollowsRecordsThatGroupingMoves) {
  struct Case {
    const char* Name;
    std::function<void(rivgrid::TGrid&, TRivGridUndoRedo&)> Run;
  };
  const Case cases[] = {
      {"Group, undo", [](rivgrid::TGrid& g, TRivGridUndoRedo& u) {
         g.Group(1);
         u.Undo();
         u.Undo();
       }},
      {"Group, UnGroup, undo", [](rivgrid::TGrid& g, TRivGridUndoRedo& u) {
         g.Group(1);
         g.UnGroup();
         u.Undo();
         u.Undo();
       }},
      {"Group, undo, UnGroup, redo and undo", [](rivgrid::TGrid& g, TRivGridUndoRedo& u) {
         g.Group(1);
         u.Undo();
         g.UnGroup();
         u.Redo();
         u.Undo();
         u.Undo();
       }},
      {"Group, SubGroup, undo", [](rivgrid::TGrid& g, TRivGridUndoRedo& u) {
         g.Group(1);
         g.SubGroup(2);
         u.Undo();
         u.Undo();
       }},
      {"Group, SubGroup, SubUnGroup, UnGroup, undo", [](rivgrid::TGrid& g, TRivGridUndoRedo& u) {
         g.Group(1);
         g.SubGroup(2);
         g.SubUnGroup(2);
         g.UnGroup();
         u.Undo();
         u.Undo();
       }},
  };
  for (const Case& c : cases) {
    UndoRows t;
    auto& g = *t.grid;
    g.SetRowCount(5);
    g.SetColCount(5);  // column 3 sub-groups, column 4 takes the sub-headers
    const char* values[] = {"", "A", "B", "A", "C"};
    const char* subValues[] = {"", "x", "y", "y", "x"};
    for (int r = 1; r < 5; ++r) {
      g.SetCells(1, r, values[r]);
      g.SetCells(3, r, subValues[r]);
    }
    t.Edit(2, 2, "edited 2");
    t.Edit(2, 3, "edited 3");
    g.HideRow(2);
    c.Run(g, *t.undo);
    g.UnHideRowsAll();
    int dataCol = -1;
    for (int col = 0; col < g.ColCount(); ++col)
      if (g.Cells(col, 0) == "2:0") dataCol = col;
    ASSERT_GE(dataCol, 0) << c.Name;
    int records = 0;
    for (int r = 1; r < g.RowCount(); ++r) {
      const String rec = g.Cells(0, r);
      if (rec.empty()) continue;
      ++records;
      EXPECT_EQ(g.Cells(dataCol, r), "2:" + rec.substr(1)) << c.Name << ": " << rec;
    }
    EXPECT_EQ(records, 4) << c.Name;
  }
}

TEST(UndoUnderRowChanges, AStartMarkerReachedAloneIsSteppedOver) {
  UndoRows t;
  std::vector<std::pair<int, int>> cells;
  t.undo->OnUndo = [&](TObject*, TBaseGrid*, int ACol, int ARow, const String&, const String&) {
    cells.emplace_back(ACol, ARow);
  };
  t.undo->OnRedo = t.undo->OnUndo;
  t.Edit(1, 1, "before");
  t.undo->StartSequence();
  t.Edit(2, 2, "inside");
  t.undo->Undo();  // the change inside the sequence still open
  t.undo->Undo();  // the start marker: stepped over, so the change before it is undone
  EXPECT_EQ(t.grid->Cells(1, 1), "1:1");
  for (const auto& cell : cells) EXPECT_GE(cell.first, 0) << "a marker was applied as a change";
  EXPECT_EQ(t.undo->Level(), 0);

  // A stop marker whose start is gone is stepped over by redo.
  t.undo->Reset();
  cells.clear();
  t.undo->StopSequence();
  t.Edit(1, 2, "after");
  t.undo->Undo();
  t.undo->Undo();
  t.undo->Redo();
  t.undo->Redo();
  EXPECT_EQ(t.grid->Cells(1, 2), "after");
  for (const auto& cell : cells) EXPECT_GE(cell.first, 0) << "a marker was applied as a change";
}

}  // namespace

namespace {

// Cell (3, 2) of a named grid edited as one undo step, then the grid changed; the same change on
// a grid never edited gives the texts the grid must read after undo.
struct EditThenChange {
  std::unique_ptr<rivgrid::TGrid> reference;
  std::unique_ptr<rivgrid::TGrid> grid;
  std::unique_ptr<TRivGridUndoRedo> undo{New<TRivGridUndoRedo>(nullptr)};
  EditThenChange(int Cols, int Rows, const std::function<void(rivgrid::TGrid&)>& Change)
      : reference(rivgrid::MakeGrid(Cols, Rows)), grid(rivgrid::MakeGrid(Cols, Rows)) {
    rivgrid::FillNamed(*reference);
    Change(*reference);
    rivgrid::FillNamed(*grid);
    grid->SetUndoRedo(undo.get());
    grid->SetCells(3, 2, "edited");
    undo->RegisterChange(3, 2, "3:2", "edited");
    Change(*grid);
  }
  ~EditThenChange() { grid->SetUndoRedo(nullptr); }
};

// Columns inserted, removed or moved after a step: undoing restores the field that was edited.
TEST(UndoUnderRowChanges, UndoFollowsTheEditedColumn) {
  struct Case {
    const char* Name;
    std::function<void(rivgrid::TGrid&)> Change;
  };
  const Case cases[] = {
      {"column removed on the left", [](rivgrid::TGrid& g) { g.RemoveCols(1, 1); }},
      {"column inserted on the left", [](rivgrid::TGrid& g) { g.InsertCols(1, 1); }},
      {"column moved", [](rivgrid::TGrid& g) { g.MoveColumn(3, 1); }},
      {"columns swapped", [](rivgrid::TGrid& g) { g.SwapColumns(3, 4); }},
  };
  for (const Case& c : cases) {
    EditThenChange t(6, 5, c.Change);
    auto& [reference, grid, undo] = t;
    undo->Undo();
    for (int col = 0; col < grid->ColCount(); ++col)
      EXPECT_EQ(grid->Cells(col, 2), reference->Cells(col, 2)) << c.Name << ", column " << col;
    undo->Redo();
    int edited = 0;
    for (int col = 0; col < grid->ColCount(); ++col) {
      if (grid->Cells(col, 2) == "edited") {
        ++edited;
        EXPECT_EQ(reference->Cells(col, 2), "3:2") << c.Name;
      } else {
        EXPECT_EQ(grid->Cells(col, 2), reference->Cells(col, 2)) << c.Name << ", column " << col;
      }
    }
    EXPECT_EQ(edited, 1) << c.Name;
  }
}

// Cells that change places one by one take their steps along, as rows and columns do: undo
// gives the edited cell its old text where it went, and the cell that came into its place
// keeps its own.
TEST(UndoUnderRowChanges, StepsFollowCellsSwappedOneByOne) {
  struct Case {
    const char* Name;
    std::function<void(rivgrid::TGrid&)> Change;
    int Col, Row;  // where the edited cell (3, 2) goes
  };
  const Case cases[] = {
      {"two cells swapped", [](rivgrid::TGrid& g) { g.SwapCells(TGridCoord{3, 2}, TGridCoord{4, 5}); }, 4, 5},
      {"a row swap of the sort column alone",
       [](rivgrid::TGrid& g) {
         g.SortSettings()->SingleColumn = true;
         g.SortSettings()->Column = 3;
         g.SortSwapRows(2, 4);
       },
       3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EditThenChange t(6, 7, c.Change);
    auto& [reference, grid, undo] = t;
    ASSERT_EQ(grid->Cells(c.Col, c.Row), "edited");
    undo->Undo();
    for (int r = 0; r < grid->RowCount(); ++r)
      for (int col = 0; col < grid->ColCount(); ++col)
        EXPECT_EQ(grid->Cells(col, r), reference->Cells(col, r)) << col << ", " << r;
    undo->Redo();
    EXPECT_EQ(grid->Cells(c.Col, c.Row), "edited");
    EXPECT_EQ(grid->Cells(3, 2), reference->Cells(3, 2));
  }
}

}  // namespace

namespace {

// A check box toggled and then hidden with its row, by a filter or a contracted node: undo and
// redo give the box its state back where the row is kept and leave the cell's text alone.
TEST(UndoUnderRowChanges, ACheckBoxInAHiddenRowGetsItsStateBackNotAText) {
  struct Case {
    const char* Name;
    std::function<void(rivgrid::TGrid&)> Hide;
  };
  const Case cases[] = {
      {"filter",
       [](rivgrid::TGrid& g) {
         TFilterData* f = g.Filter()->Add();
         f->Column = 0;
         f->Condition = "!r3";
         g.ApplyFilter();
       }},
      {"node",
       [](rivgrid::TGrid& g) {
         g.AddNode(2, 3);
         g.ContractNode(2);
       }},
  };
  for (const Case& c : cases) {
    UndoRows t;
    t.grid->AddCheckBox(1, 3, false, false);
    ASSERT_TRUE(t.grid->ToggleCheckBox(1, 3)) << c.Name;
    c.Hide(*t.grid);
    ASSERT_TRUE(t.grid->IsHiddenRow(3)) << c.Name;
    // Rows are real here: the box's row is hidden.
    auto state = [&] {
      bool s = false;
      EXPECT_TRUE(t.grid->GetCheckBoxState(1, 3, s)) << c.Name;
      return s;
    };
    ASSERT_TRUE(state()) << c.Name;
    t.undo->Undo();
    EXPECT_FALSE(state()) << c.Name << ": undo";
    EXPECT_EQ(t.grid->HiddenRowText(1, 3), "1:3") << c.Name << ": undo";
    t.undo->Redo();
    EXPECT_TRUE(state()) << c.Name << ": redo";
    EXPECT_EQ(t.grid->HiddenRowText(1, 3), "1:3") << c.Name << ": redo";
  }
}

// A box toggled and then covered by a block merged over it: undo and redo take the box's
// state back and forth out of sight, and the block keeps its text (a plain box's state is no
// text to write into it); the split shows the box as undone.
TEST(UndoUnderRowChanges, ACheckBoxABlockCoversSinceGetsItsStateBackNotTheBlock) {
  for (const bool hiddenColumn : {false, true}) {
    UndoRows t;
    if (hiddenColumn) t.grid->HideColumn(0);
    t.grid->AddCheckBox(1, 3, false, false);
    ASSERT_TRUE(t.grid->ToggleCheckBox(1, 3));
    t.grid->MergeCells(1, 2, 1, 2);
    t.undo->Undo();
    EXPECT_EQ(t.grid->Cells(1, 2), "1:2") << hiddenColumn;
    EXPECT_EQ(t.grid->Cells(1, 3), "1:2") << hiddenColumn;
    EXPECT_TRUE(t.grid->CheckGridRules({}).empty()) << hiddenColumn;
    t.undo->Redo();
    EXPECT_EQ(t.grid->Cells(1, 2), "1:2") << hiddenColumn;
    t.undo->Undo();
    t.grid->SplitCells(1, 2);
    bool state = true;
    EXPECT_TRUE(t.grid->GetCheckBoxState(1, 3, state)) << hiddenColumn;
    EXPECT_FALSE(state) << hiddenColumn;
  }
}

// Rows appended from a delimited file under the floating footer's row go above it, and the
// footer row moves down past them: its steps follow it there, a data row's and a hidden row's
// stay with their rows, and nothing is undone into the rows read.
TEST(UndoUnderRowChanges, StepsFollowTheFooterRowPastRowsAppendedFromAFile) {
  struct Case {
    const char* Name;
    int Hidden;  // a row hidden by hand (-1: none); the last one is hidden before the footer shows
    int Edited;
  };
  const Case cases[] = {
      {"a data row", -1, 5},
      {"the footer row", -1, 6},
      {"a data row, a row hidden above", 1, 5},
      {"the footer row, a row hidden above", 1, 6},
      {"the footer row, the last row hidden", 6, 5},
      {"the hidden last row", 6, 6},
  };
  const String path = ::testing::TempDir() + "undo_rows_append.csv";
  for (const Case& k : cases) {
    UndoRows t;
    t.Edit(2, k.Edited, "edited");
    if (k.Hidden >= 0) t.grid->HideRow(k.Hidden);
    t.grid->FloatingFooter()->SetVisible(true);
    const String footer = t.grid->Cells(0, t.grid->RowCount() - 1);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("r7,1:7,2:7\r\nr8,1:8,2:8\r\n", f);
    std::fclose(f);
    t.grid->SetDelimiter(',');
    t.grid->InsertFromCSV(path);
    std::remove(path.c_str());
    ASSERT_EQ(t.grid->Cells(0, t.grid->RowCount() - 1), footer) << k.Name;
    t.undo->Undo();
    t.grid->UnHideRowsAll();
    t.ExpectUntouchedBut("", "", k.Name);
    t.undo->Redo();
    t.ExpectUntouchedBut("r" + std::to_string(k.Edited), "edited", k.Name);
  }
}

}  // namespace

// A whole grid read from a binary stream under the floating footer's row, with a contracted
// node's row brought back by the read: the data row above the footer is cut, its step goes; the
// footer row's step follows that row to the new last row.
TEST(UndoUnderRowChanges, AWholeBinaryReadUnderTheFooterRowCutsTheStepsOfTheRowsItCuts) {
  for (const bool hiddenColumn : {false, true})
    for (const int edited : {5, 6}) {
      UndoRows t;
      t.grid->FloatingFooter()->SetVisible(true);
      t.Edit(2, edited, "edited");
      t.grid->AddNode(3, 2);
      t.grid->ContractNode(3);  // row 4 hidden under it
      if (hiddenColumn) t.grid->HideColumn(1);
      TMemoryStream stream;
      t.grid->SaveToBinStream(&stream);
      stream.SetPosition(0);
      t.grid->LoadFromBinStream(&stream);
      t.grid->UnHideRowsAll();
      const int last = t.grid->RowCount() - 1;
      ASSERT_EQ(t.grid->Cells(0, last), "r6") << hiddenColumn << edited;
      t.undo->Undo();
      t.grid->UnHideRowsAll();
      for (int r = 0; r <= last; ++r) {
        const String rec = t.grid->Cells(0, r);
        EXPECT_EQ(t.grid->Cells(2, r), rec == "r5" && edited == 5 ? "edited" : "2:" + rec.substr(1))
            << hiddenColumn << " edited " << edited << " row " << r;
      }
    }
}

// A whole grid read from a longer binary stream under the floating footer's row: the count takes
// the footer row to the new last row with its step, and the data row read into its old place
// keeps the text read there.
TEST(UndoUnderRowChanges, AWholeBinaryReadOfALongerStreamTakesTheFooterRowsStepAlong) {
  UndoRows t;
  t.grid->FloatingFooter()->SetVisible(true);
  t.Edit(2, 6, "edited");
  auto longer = rivgrid::MakeGrid(3, 9);
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 3; ++c) longer->SetCells(c, r, "s" + IntToStr(c) + IntToStr(r));
  TMemoryStream stream;
  longer->SaveToBinStream(&stream);
  stream.SetPosition(0);
  t.grid->LoadFromBinStream(&stream);
  ASSERT_EQ(t.grid->RowCount(), 9);
  t.undo->Undo();
  for (int r = 0; r < 9; ++r) EXPECT_EQ(t.grid->Cells(2, r), r == 8 ? "2:6" : "s2" + IntToStr(r)) << r;
}

// The grid's text format, XML records and a workbook's sheet read whole under the floating
// footer's row do the same: the rows they cut take their steps with them, and the footer row's
// step and marks follow it to the new last row.
TEST(UndoUnderRowChanges, AWholeTextReadUnderTheFooterRowCutsTheStepsOfTheRowsItCuts) {
  const String path = ::testing::TempDir() + "undo_rows_" + std::to_string(getpid()) + ".txt";
  const std::pair<const char*, std::function<void(rivgrid::TGrid&)>> reads[] = {
      {"stream",
       [](rivgrid::TGrid& g) {
         TMemoryStream stream;
         g.SaveToStream(&stream);
         stream.SetPosition(0);
         g.LoadFromStream(&stream);
       }},
      {"file",
       [&path](rivgrid::TGrid& g) {
         g.SaveToFile(path);
         g.LoadFromFile(path);
       }},
      {"XML",
       [&path](rivgrid::TGrid& g) {
         g.SaveToXML(path, "rows", "row", nullptr, true);
         g.LoadFromXML(path);
       }},
      // a workbook's sheet holds the rows as the text format does
      {"sheet",
       [](rivgrid::TGrid& g) {
         std::vector<std::vector<String>> sheet;
         TRivErodovOzar::TSpreadsheetServer server;
         server.SheetNames = [](const String&) { return std::vector<String>{"Sheet1"}; };
         server.ReadSheet = [&sheet](const String&, const String&) { return sheet; };
         server.WriteSheet = [&sheet](const String&, const String&, const std::vector<std::vector<String>>& Values) { sheet = Values; };
         TRivErodovOzar::SetSpreadsheetServer(server);
         g.SaveToXLS("book.xls");
         g.LoadFromXLS("book.xls");
         TRivErodovOzar::SetSpreadsheetServer({});
       }},
  };
  for (const auto& [name, read] : reads)
    for (const int edited : {5, 6}) {
      SCOPED_TRACE(std::string(name) + " edited " + std::to_string(edited));
      UndoRows t;
      t.grid->FloatingFooter()->SetVisible(true);
      t.Edit(2, edited, "edited");
      t.grid->SetRowEnabled(6, false);  // the footer row's mark goes with it, as its step does
      t.grid->AddNode(3, 2);
      t.grid->ContractNode(3);  // row 4 hidden under it: the file holds six rows
      read(*t.grid);
      const int last = t.grid->RowCount() - 1;
      ASSERT_EQ(last, 5);
      ASSERT_EQ(t.grid->Cells(0, last), "r6");
      for (int r = 0; r <= last; ++r) EXPECT_EQ(t.grid->IsRowEnabled(r), r != last) << "row " << r;
      t.undo->Undo();
      for (int r = 0; r <= last; ++r) {
        const String rec = t.grid->Cells(0, r);
        EXPECT_EQ(t.grid->Cells(2, r), rec == "r5" && edited == 5 ? "edited" : "2:" + rec.substr(1)) << "row " << r;
      }
    }
  std::remove(path.c_str());
}

// A delimited file read whole under the floating footer's row cuts the data rows past the lines
// it reads: their steps go with them, and the footer row's follow it to the new last row. The
// rows read are left as the load wrote them.
TEST(UndoUnderRowChanges, AWholeDelimitedReadUnderTheFooterRowCutsTheStepsOfTheRowsItCuts) {
  struct Case {
    const char* Name;
    int Edited;
    int Hidden;  // a row hidden by hand before the read (-1: none)
    int MaxRows;
  };
  const Case cases[] = {
      {"a cut row", 2, -1, 0},
      {"the footer row", 6, -1, 0},
      {"a cut row, a row hidden below it", 2, 4, 0},
      {"a row cut by the line limit", 2, -1, 2},
      {"the footer row, by the line limit", 6, -1, 2},
  };
  const String path = ::testing::TempDir() + "undo_rows_" + std::to_string(getpid()) + ".csv";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    UndoRows t;
    t.Edit(2, k.Edited, "edited");
    if (k.Hidden >= 0) t.grid->HideRow(k.Hidden);
    t.grid->FloatingFooter()->SetVisible(true);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs(k.MaxRows > 0 ? "a,1:a,2:a\r\nb,1:b,2:b\r\nc,1:c,2:c\r\nd,1:d,2:d\r\n" : "a,1:a,2:a\r\nb,1:b,2:b\r\n", f);
    std::fclose(f);
    t.grid->SetDelimiter(',');
    t.grid->LoadFromCSV(path, k.MaxRows);
    const int last = t.grid->RowCount() - 1;
    ASSERT_LE(last, 3);
    std::vector<String> read;
    for (int r = 0; r <= last; ++r) read.push_back(t.grid->Cells(2, r));
    t.undo->Undo();
    for (int r = 0; r <= last; ++r)
      EXPECT_EQ(t.grid->Cells(2, r), r == last && k.Edited == 6 ? String("2:6") : read[static_cast<size_t>(r)]) << "row " << r;
    EXPECT_TRUE(t.grid->CheckGridRules({}).empty());
  }
  std::remove(path.c_str());
}
