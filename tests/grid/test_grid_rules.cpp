// The rules the grid keeps whatever routine changes it: a merged block stays one cell through
// clears, insertions and removals; the hidden-column flags stay in step with the columns; and
// the check of those rules finds a grid that breaks them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "RivGridFixture.h"
#include "classlib/Streams.h"
#include "grid/base/BaseGridUndoRedo.h"
#include "grid/paint/FloatingFooter.h"
#include "grid/tools/GridFilter.h"

namespace gridrules {

using rivgrid::TGrid;

// Columns 1..2, rows 1..3 of a grid of named cells merged into one block holding "BASE".
std::unique_ptr<TGrid> GridWithBlock() {
  auto grid = rivgrid::MakeGrid(5, 8);
  rivgrid::FillNamed(*grid);
  grid->MergeCells(1, 1, 2, 3);
  grid->SetCells(1, 1, "BASE");
  return grid;
}

String Rules(TRivErodovOzar& Grid) {
  String all;
  for (const String& s : Grid.CheckGridRules()) all += s + "\n";
  return all;
}

// Every cell of the block (columns Left..Right, rows Top..Bottom) names its base and reads Text.
void ExpectBlock(TRivErodovOzar& Grid, int Left, int Top, int Right, int Bottom, const String& Text) {
  for (int r = Top; r <= Bottom; ++r)
    for (int c = Left; c <= Right; ++c) {
      EXPECT_EQ(Grid.BaseCell(c, r), Point(Left, Top)) << "(" << c << "," << r << ")";
      EXPECT_EQ(Grid.Cells(c, r), Text) << "(" << c << "," << r << ")";
    }
  const TRect whole = Grid.CellRect(Left, Top);
  EXPECT_EQ(Grid.CellRect(Right, Bottom).Left, whole.Left);
  EXPECT_EQ(Grid.CellRect(Right, Bottom).Bottom, whole.Bottom);
  EXPECT_EQ(whole.Right - whole.Left, (Right - Left + 1) * Grid.DefaultColWidth());
}

}  // namespace gridrules

using gridrules::GridWithBlock;
using gridrules::Rules;
using gridrules::ExpectBlock;
using gridrules::TGrid;

// A clear that meets a block only in part clears the block's text and leaves the block whole;
// a clear over the whole block takes it away with its cells.
TEST(GridRules, ClearingPartOfABlockEmptiesTheBlockAndKeepsItWhole) {
  const std::vector<std::pair<const char*, std::function<void(TGrid&)>>> clears = {
      {"ClearRect(2,2,2,2)", [](TGrid& g) { g.ClearRect(2, 2, 2, 2); }},
      {"ClearSelection on (2,2)",
       [](TGrid& g) {
         g.SetSelection(TGridRect{2, 2, 2, 2});
         g.ClearSelection();
       }},
      {"ClearRows(2,1)", [](TGrid& g) { g.ClearRows(2, 1); }},
      {"ClearCols(2,1)", [](TGrid& g) { g.ClearCols(2, 1); }},
      {"ClearNormalRows(3,1)", [](TGrid& g) { g.ClearNormalRows(3, 1); }},
      {"ClearRect(0,0,1,1)", [](TGrid& g) { g.ClearRect(0, 0, 1, 1); }},
  };
  for (const auto& [name, clear] : clears) {
    SCOPED_TRACE(name);
    auto grid = GridWithBlock();
    clear(*grid);
    ExpectBlock(*grid, 1, 1, 2, 3, "");
    EXPECT_EQ(Rules(*grid), "");
    EXPECT_EQ(grid->Cells(3, 2), name == String("ClearRows(2,1)") ? "" : "3:2");
  }
  auto grid = GridWithBlock();
  grid->ClearRect(1, 1, 3, 3);
  EXPECT_FALSE(grid->IsMergedCell(2, 2));
  EXPECT_FALSE(grid->HasCellProperties(2, 2));
  EXPECT_EQ(grid->Cells(2, 2), "");
  EXPECT_EQ(Rules(*grid), "");
}

// The slot clears a caller uses for its own moves meet a block as any clear does: a block they
// cross only in part (over its hidden base row as well) keeps its cells, with its text emptied;
// a block lying wholly in the row moves with its slots and leaves the row plain.
TEST(GridRules, SlotClearsKeepABlockTheyCrossWhole) {
  struct Case {
    const char* Name;
    bool HideBaseRow;
    std::function<void(TGrid&)> Clear;
    const char* Outside;  // cell (3,2)
  };
  const std::vector<Case> cases = {
      {"ClearCellAndObject on the base", false, [](TGrid& g) { g.ClearCellAndObject(1, 1); }, "3:2"},
      {"ClearCellAndObject on a covered cell", false, [](TGrid& g) { g.ClearCellAndObject(2, 2); }, "3:2"},
      {"ClearCellAndObject on the base's stand-in", true, [](TGrid& g) { g.ClearCellAndObject(1, 1); }, "3:2"},
      {"ClearCellAndObject on a covered cell, base row hidden", true, [](TGrid& g) { g.ClearCellAndObject(2, 2); }, "3:2"},
      {"ClearRowCells(2)", false, [](TGrid& g) { g.ClearRowCells(2); }, ""},
      {"ClearRowCells over the stand-in row", true, [](TGrid& g) { g.ClearRowCells(1); }, ""},
      {"ClearColumnCells(2)", false, [](TGrid& g) { g.ClearColumnCells(2); }, "3:2"},
      {"ClearColumnCells(1), base row hidden", true, [](TGrid& g) { g.ClearColumnCells(1); }, "3:2"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = GridWithBlock();
    if (k.HideBaseRow) grid->HideRow(1);
    k.Clear(*grid);
    EXPECT_EQ(Rules(*grid), "");
    grid->UnHideRowsAll();
    ExpectBlock(*grid, 1, 1, 2, 3, "");
    EXPECT_EQ(grid->Cells(3, 2), k.Outside);
    EXPECT_EQ(Rules(*grid), "");
  }
  // A block of one row goes with the row's slots moved into an empty row.
  auto grid = GridWithBlock();
  grid->MergeCells(2, 5, 3, 1);
  grid->SetCells(2, 5, "ROW");
  for (int c = 0; c < grid->AllColCount(); ++c) {
    grid->SetRawCellText(c, 7, grid->GetRawCellText(c, 5));
    grid->SetRawCellObject(c, 7, grid->GetRawCellObject(c, 5));
  }
  grid->ClearRowCells(5);
  ExpectBlock(*grid, 2, 7, 4, 7, "ROW");
  EXPECT_FALSE(grid->IsMergedCell(3, 5));
  EXPECT_EQ(grid->Cells(3, 5), "");
  EXPECT_EQ(Rules(*grid), "");
}

// Rows and columns inserted inside a block grow it, removed inside it shrink it; the covered
// cells' old texts ("2:1", "2:3") never show, and a block that loses its base row or column
// keeps its text in the cell that becomes its base.
TEST(GridRules, InsertionsAndRemovalsInsideABlockGrowAndShrinkIt) {
  struct Case {
    const char* Name;
    std::function<void(TGrid&)> Edit;
    int Left, Top, Right, Bottom;
    int OutsideCol, OutsideRow;
    const char* Outside;
  };
  const std::vector<Case> cases = {
      {"InsertRows(2,2)", [](TGrid& g) { g.InsertRows(2, 2); }, 1, 1, 2, 5, 1, 6, "1:4"},
      {"InsertRows(1,1) above", [](TGrid& g) { g.InsertRows(1, 1); }, 1, 2, 2, 4, 1, 5, "1:4"},
      {"InsertRows(4,1) below", [](TGrid& g) { g.InsertRows(4, 1); }, 1, 1, 2, 3, 1, 5, "1:4"},
      {"RemoveRows(2,1)", [](TGrid& g) { g.RemoveRows(2, 1); }, 1, 1, 2, 2, 1, 3, "1:4"},
      {"RemoveRows(1,1) the base row", [](TGrid& g) { g.RemoveRows(1, 1); }, 1, 1, 2, 2, 1, 3, "1:4"},
      {"RemoveRows(3,2) through the end", [](TGrid& g) { g.RemoveRows(3, 2); }, 1, 1, 2, 2, 1, 3, "1:5"},
      {"RemoveRowsEx(2,1)", [](TGrid& g) { g.RemoveRowsEx(2, 1); }, 1, 1, 2, 2, 1, 3, "1:4"},
      {"RemoveSelectedRows on row 2",
       [](TGrid& g) {
         g.SetSelection(TGridRect{3, 2, 3, 2});
         g.RemoveSelectedRows();
       },
       1, 1, 2, 2, 1, 3, "1:4"},
      {"InsertCols(2,1)", [](TGrid& g) { g.InsertCols(2, 1); }, 1, 1, 3, 3, 4, 1, "3:1"},
      {"RemoveCols(1,1) the base column", [](TGrid& g) { g.RemoveCols(1, 1); }, 1, 1, 1, 3, 2, 1, "3:1"},
      {"RemoveCols(2,1)", [](TGrid& g) { g.RemoveCols(2, 1); }, 1, 1, 1, 3, 2, 1, "3:1"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = GridWithBlock();
    k.Edit(*grid);
    ExpectBlock(*grid, k.Left, k.Top, k.Right, k.Bottom, "BASE");
    EXPECT_EQ(grid->Cells(k.OutsideCol, k.OutsideRow), k.Outside);
    EXPECT_EQ(Rules(*grid), "");
  }
  auto grid = GridWithBlock();
  grid->RemoveRows(1, 3);
  EXPECT_FALSE(grid->IsMergedCell(1, 1));
  EXPECT_EQ(grid->Cells(2, 1), "2:4");
  EXPECT_EQ(Rules(*grid), "");
}

// A column moved out of a block, or into the middle of one, would take the block apart: the
// move is refused and the grid stays as it was (no covered cell's old text shows, over a hidden
// row either); a block moved as a whole stays one. The same when the platform moves the column
// by itself: its hook refuses the move and puts the width back.
TEST(GridRules, AColumnMoveThatWouldTakeABlockApartIsRefused) {
  struct Case {
    const char* Name;
    int From, To;
    int Left;  // a whole block's new left column; -1: refused
  };
  const Case cases[] = {
      {"the base column to the right", 1, 3, -1},
      {"the covered column to the left", 2, 0, -1},
      {"a column into the middle", 4, 2, -1},
      {"a column from the left past it", 0, 4, 0},
      {"a column from the right past it", 3, 0, 2},
  };
  for (const Case& k : cases) {
    for (int way = 0; way < 4; ++way) {
      const bool hidden = way % 2 == 1, platform = way >= 2;
      SCOPED_TRACE(std::string(k.Name) + (hidden ? ", row 2 hidden" : "") + (platform ? ", by the platform" : ""));
      auto grid = GridWithBlock();
      for (int c = 0; c < grid->ColCount(); ++c) grid->SetColWidths(c, 40 + c);
      std::vector<String> before;  // every row shown
      for (int c = 0; c < grid->ColCount(); ++c)
        for (int r = 0; r < grid->RowCount(); ++r) before.push_back(grid->Cells(c, r));
      if (hidden) grid->HideRow(2);
      if (platform)
        grid->PlatformMoveColumn(k.From, k.To);
      else
        grid->MoveColumn(k.From, k.To);
      // a refused move leaves every width where it was
      for (int c = 0; c < grid->ColCount(); ++c) {
        if (k.Left < 0) EXPECT_EQ(grid->ColWidths(c), 40 + c) << "column " << c;
        grid->SetColWidths(c, grid->DefaultColWidth());
      }
      EXPECT_EQ(Rules(*grid), "");
      grid->UnHideRowsAll();
      EXPECT_EQ(Rules(*grid), "");
      if (k.Left >= 0) {
        ExpectBlock(*grid, k.Left, 1, k.Left + 1, 3, "BASE");
        continue;
      }
      std::vector<String> after;
      for (int c = 0; c < grid->ColCount(); ++c)
        for (int r = 0; r < grid->RowCount(); ++r) after.push_back(grid->Cells(c, r));
      EXPECT_EQ(after, before);
      ExpectBlock(*grid, 1, 1, 2, 3, "BASE");
    }
  }
}

// A row moved into a tall block, or its base row moved out, is refused the same way (the
// covered cells' old texts "1:2", "1:3" never show); a block passed over moves whole. With a
// row hidden between, the shown rows still rotate through their own real rows. The platform's
// own move of the row is refused by its hook, the height put back.
TEST(GridRules, ARowMoveThatWouldTakeABlockApartIsRefused) {
  struct Case {
    const char* Name;
    int From, To;
    std::vector<String> Col1;  // column 1, rows 1..6, after the move (rows shown again)
    bool Moved;
  };
  const std::vector<String> unmoved = {"BASE", "BASE", "BASE", "1:4", "1:5", "1:6"};
  const Case cases[] = {
      {"a row into the middle", 5, 2, unmoved, false},
      {"the base row out", 1, 5, unmoved, false},
      {"a row from below past it", 6, 1, {"1:6", "BASE", "BASE", "BASE", "1:4", "1:5"}, true},
      {"a row hidden between, a row into the middle", 4, 2, unmoved, false},
  };
  for (const Case& k : cases) {
   for (const bool platform : {false, true}) {
    SCOPED_TRACE(std::string(k.Name) + (platform ? ", by the platform" : ""));
    auto grid = GridWithBlock();
    for (int r = 0; r < grid->RowCount(); ++r) grid->SetRowHeights(r, 20 + r);
    const bool hidden = std::string(k.Name).find("hidden") != std::string::npos;
    if (hidden) grid->HideRow(4);
    if (platform)
      grid->PlatformMoveRow(k.From, k.To);
    else
      grid->MoveRow(k.From, k.To);
    if (!k.Moved)
      for (int r = 0; r < grid->RowCount(); ++r) EXPECT_EQ(grid->RowHeights(r), 20 + grid->RealRowIndex(r)) << "row " << r;
    EXPECT_EQ(Rules(*grid), "");
    grid->UnHideRowsAll();
    EXPECT_EQ(Rules(*grid), "");
    std::vector<String> col1;
    for (int r = 1; r <= 6; ++r) col1.push_back(grid->Cells(1, r));
    EXPECT_EQ(col1, k.Col1);
    if (k.Moved) ExpectBlock(*grid, 1, 2, 2, 4, "BASE");
    else ExpectBlock(*grid, 1, 1, 2, 3, "BASE");
   }
  }
}

// A hidden column that an insertion pushes to column 512 or beyond, where no column is hidden,
// is shown: the flags and the count of hidden columns stay in step.
TEST(GridRules, InsertColsShowsAHiddenColumnPushedPastTheFlags) {
  auto grid = rivgrid::MakeGrid(520, 3);
  grid->SetCells(510, 1, "far");
  grid->HideColumn(510);
  grid->HideColumn(20);
  grid->InsertCols(0, 3);
  EXPECT_EQ(grid->AllColCount(), 523);
  EXPECT_EQ(grid->NumHiddenColumns(), 1);
  EXPECT_TRUE(grid->IsHiddenColumn(23));
  EXPECT_EQ(grid->ColCount(), 522);
  EXPECT_EQ(grid->Cells(513, 1), "far");
  EXPECT_EQ(grid->RealColIndex(512), 513);
  EXPECT_EQ(Rules(*grid), "");
}

// The check finds each kind of broken rule.
TEST(GridRules, TheCheckFindsABrokenGrid) {
  // (FreeCellProperties and SetCellProperties keep a block's cells; the raw slot does not.)
  auto freed = GridWithBlock();
  std::unique_ptr<TObject> taken(freed->GetRawCellObject(2, 2));
  freed->SetRawCellObject(2, 2, nullptr);
  EXPECT_NE(Rules(*freed).find("spans (2, real 2)"), String::npos) << Rules(*freed);

  auto orphan = GridWithBlock();
  orphan->GetCellProperties(1, 1)->SetCellSpanY(0);
  EXPECT_NE(Rules(*orphan).find("covered cell (1, real 2) lies outside"), String::npos) << Rules(*orphan);

  // A plain cell in the block's first column ends it on screen above the cells below.
  auto apart = GridWithBlock();
  TCellProperties* middle = apart->GetCellProperties(1, 2);
  middle->SetIsBaseCell(true);
  middle->SetCellSpanX(-1);
  middle->SetCellSpanY(-1);
  EXPECT_NE(Rules(*apart).find("covered cell (1, real 3) is shown apart from its block"), String::npos) << Rules(*apart);

  // A tag the grid wrote and left after its full removal, in a hidden row; a cell flagged as
  // tagged by the grid with no tag in it; a user's own "<hi>" is no broken rule.
  auto tagged = rivgrid::MakeGrid(3, 4);
  tagged->SetCells(1, 2, "a<hi>b</hi>");
  tagged->SetCells(2, 2, "a<hi>b</hi>");
  tagged->SetRawCellTagged(1, 2, true);
  tagged->HideRow(2);
  EXPECT_TRUE(tagged->CheckGridRules().empty());
  EXPECT_EQ(tagged->CheckGridRules({"<hi>"}).size(), 1u);
  tagged->SetCells(1, 1, "ab");
  tagged->SetRawCellTagged(1, 1, true);
  EXPECT_EQ(tagged->CheckGridRules().size(), 1u);
}

// A node's row, cell and span stay in step with the rows: a node that goes (with its row or its
// cell) leaves the count, the rows a contracted node hid come back when it goes, and a span
// holding removed rows gets shorter. Grid of 6 rows, one fixed; the node at row 2 spans 3 rows.
TEST(GridRules, NodesStayInStepWithTheirRows) {
  struct Case {
    const char* Name;
    bool Contract;
    std::function<void(TGrid&)> Act;
    int Nodes, Rows, Span;  // the node count, RowCount and the span of a node at row 2 (-1: none)
    const char* Row2;
  };
  const std::vector<Case> cases = {
      {"RemoveRowsEx of the node row", false, [](TGrid& g) { g.RemoveRowsEx(2, 1); }, 0, 5, -1, "r3"},
      {"RemoveRows of the node row", false, [](TGrid& g) { g.RemoveRows(2, 1); }, 0, 5, -1, "r3"},
      {"RemoveRows of a contracted node row: its rows come back", true, [](TGrid& g) { g.RemoveRows(2, 1); }, 0, 5, -1, "r3"},
      {"RemoveRows inside the span", false, [](TGrid& g) { g.RemoveRows(3, 1); }, 1, 5, 2, "r2"},
      {"RemoveRowsEx of the span's last row", false, [](TGrid& g) { g.RemoveRowsEx(4, 2); }, 1, 4, 2, "r2"},
      {"RemoveChildRow", false, [](TGrid& g) { g.RemoveChildRow(3); }, 1, 5, 2, "r2"},
      {"ClearRect of a contracted node's cell: its rows come back", true, [](TGrid& g) { g.ClearRect(0, 2, 0, 2); }, 0, 6, -1, ""},
      {"ClearRows over an expanded node", false, [](TGrid& g) { g.ClearRows(1, 3); }, 0, 6, -1, ""},
      {"a button put in a contracted node's cell: its rows come back", true,
       [](TGrid& g) { g.AddButton(0, 2, 40, 16, "b", haLeft, vaTop); }, 0, 6, -1, "r2"},
      {"MoveRow of the node row to the last row", false, [](TGrid& g) { g.MoveRow(2, 5); }, 1, 6, -1, "r3"},
      {"SwapRows of the node row with the last row", false, [](TGrid& g) { g.SwapRows(2, 5); }, 1, 6, -1, "r5"},
      {"a node row read from a binary stream over another row", false,
       [](TGrid& g) {
         TMemoryStream cells;
         g.SaveRectToBinStream(Rect(0, 2, 1, 2), &cells);
         cells.SetPosition(0);
         g.LoadAtPointFromBinStream(TPoint{0, 4}, &cells);
       },
       2, 6, 3, "r2"},
      {"a node put again on the node row", false, [](TGrid& g) { g.AddNode(2, 2); }, 1, 6, 2, "r2"},
      {"RemoveCols of column 0, the contracted node row hidden by hand: the node goes, its rows come back", true,
       [](TGrid& g) {
         g.HideRow(2);
         g.RemoveCols(0, 1);
       },
       0, 5, -1, "1:3"},
      {"InsertRows among the rows a contracted node hid: the node grows over them", true,
       [](TGrid& g) {
         g.UnHideRow(3);
         g.InsertRows(3, 1);
       },
       1, 6, 4, "r2"},
      {"ExpandAll, a contracted node of one row standing among the rows a contracted node hid", true,
       [](TGrid& g) {
         g.UnHideRow(3);
         g.AddNode(3, 1);
         g.ContractNode(3);
         g.ExpandAll();
       },
       2, 6, 3, "r2"},
      {"a sort that takes the node row to the last but one row", false,
       [](TGrid& g) { g.Sort(1, sdDescending); }, 1, 6, -1, "r4"},
      {"a sort that shortens a contracted node's span at the end, undone: the rows it no longer holds come back", false,
       [](TGrid& g) {
         g.AddNode(2, 4);
         g.ContractNode(2);
         g.UnHideRow(3);
         g.SetCells(1, 2, "zz");
         g.Sort(1, sdAscending);
         g.QUnSort();
       },
       1, 5, 3, "r2"},
      {"whole binary stream round trip, the node row filtered out: it goes with the grid read over",
       false,
       [](TGrid& g) {
         TFilterData* f = g.Filter()->Add();
         f->Column = 1;
         f->Condition = "1:3*";
         g.ApplyFilter();
         g.Filter()->Clear();
         TMemoryStream cells;
         g.SaveToBinStream(&cells);
         cells.SetPosition(0);
         g.LoadFromBinStream(&cells);
       },
       0, 2, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto grid = rivgrid::MakeGrid(3, 6);
    rivgrid::FillNamed(*grid);
    grid->AddNode(2, 3);
    if (c.Contract) grid->ContractNode(2);
    c.Act(*grid);
    EXPECT_EQ(grid->NumNodes(), c.Nodes);
    EXPECT_EQ(grid->RowCount(), c.Rows);
    if (c.Rows > 2) {
      EXPECT_EQ(grid->GetNodeSpan(2), c.Span);
      EXPECT_EQ(grid->Cells(0, 2), c.Row2);
    }
    EXPECT_EQ(Rules(*grid), "");
  }
}

// A contracted node moves whole, with the rows it hides, and a row moved past it lands before
// its row or after its last hidden row; a swap that would part it from them is refused. Grid of
// 12 rows, one fixed: node r2 spans 4 rows with node r3 (2 rows) inside it, r5 hidden by hand,
// then r2 contracted (r3, r4 hidden by it). Shown: r0 r1 r2 r6 r7 r8 r9 r10 r11. r4's cell in
// column 2 was edited before, and the edit is undone after the move. The platform's own move
// of a row does the same through its hook.
TEST(GridRules, AContractedNodeMovesWithTheRowsItHides) {
  struct Case {
    const char* Name;
    bool Footer;
    std::function<void(TGrid&)> Act;
    const char* Rows;  // every real row in order: text, h when hidden, [span, + contracted]
  };
  const char* const kept = "r0 r1 r2[4+] r3h[2-] r4h r5h r6 r7 r8 r9 r10 r11";
  const std::vector<Case> cases = {
      {"the node moved down", false, [](TGrid& g) { g.MoveRow(2, 4); }, "r0 r1 r6 r7 r2[4+] r3h[2-] r4h r5h r8 r9 r10 r11"},
      {"the node moved up", false, [](TGrid& g) { g.MoveRow(2, 1); }, "r0 r2[4+] r3h[2-] r4h r5h r1 r6 r7 r8 r9 r10 r11"},
      {"the node moved down by the platform", false, [](TGrid& g) { g.PlatformMoveRow(2, 4); },
       "r0 r1 r6 r7 r2[4+] r3h[2-] r4h r5h r8 r9 r10 r11"},
      {"a row moved up past the node by the platform", false, [](TGrid& g) { g.PlatformMoveRow(5, 2); },
       "r0 r1 r8 r2[4+] r3h[2-] r4h r5h r6 r7 r9 r10 r11"},
      {"a row moved down past the node", false, [](TGrid& g) { g.MoveRow(1, 3); },
       "r0 r2[4+] r3h[2-] r4h r5h r6 r1 r7 r8 r9 r10 r11"},
      {"a row moved up past the node", false, [](TGrid& g) { g.MoveRow(5, 2); },
       "r0 r1 r8 r2[4+] r3h[2-] r4h r5h r6 r7 r9 r10 r11"},
      {"a row moved down onto the node's place lands after its hidden rows", false, [](TGrid& g) { g.MoveRow(1, 2); },
       "r0 r2[4+] r3h[2-] r4h r5h r1 r6 r7 r8 r9 r10 r11"},
      {"the node moved to the last row above the floating footer", true, [](TGrid& g) { g.MoveRow(2, 7); },
       "r0 r1 r6 r7 r8 r9 r10 r2[4+] r3h[2-] r4h r5h r11"},
      {"the node swapped with a row: refused", false, [](TGrid& g) { g.SwapRows(2, 5); }, kept},
      {"a row swapped with the node: refused", false, [](TGrid& g) { g.SwapRows(1, 2); }, kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto grid = rivgrid::MakeGrid(3, 12);
    rivgrid::FillNamed(*grid);
    std::unique_ptr<TRivGridUndoRedo> undo{New<TRivGridUndoRedo>(nullptr)};
    grid->SetUndoRedo(undo.get());
    grid->SetCells(2, 4, "edited");
    undo->RegisterChange(2, 4, "2:4", "edited");
    if (c.Footer) {
      grid->FloatingFooter()->SetFooterStyle(fsFixedLastRow);
      grid->FloatingFooter()->SetVisible(true);
    }
    grid->AddNode(2, 4);
    grid->AddNode(3, 2);
    grid->HideRow(5);
    grid->ContractNode(2);
    ASSERT_EQ(grid->RowCount(), 9);
    c.Act(*grid);
    const auto rowsNow = [&grid] {
      String all;
      for (int r = 0; r < grid->AllRowCount(); ++r) {
        all += (r > 0 ? " " : "") + grid->GetAllCell(0, r) + (grid->IsHiddenRow(r) ? "h" : "");
        if (const TCellGraphic* g = grid->NodeGraphicOfReal(r))
          all += "[" + IntToStr(g->CellIndex) + (g->CellBoolean ? "+" : "-") + "]";
      }
      return all;
    };
    EXPECT_EQ(rowsNow(), c.Rows);
    EXPECT_EQ(Rules(*grid), "");
    EXPECT_TRUE(grid->CheckGridRules({}, false, true).empty()) << grid->CheckGridRules({}, false, true).front();
    // The edit is undone in its own record, wherever the move took it.
    undo->Undo();
    for (int r = 0; r < grid->AllRowCount(); ++r) {
      const String record = grid->GetAllCell(0, r);
      EXPECT_EQ(grid->GetAllCell(2, r), "2:" + record.substr(1)) << record;
    }
    // Expanded, the node shows its rows right under it.
    grid->ExpandAll();
    EXPECT_EQ(Rules(*grid), "");
    grid->SetUndoRedo(nullptr);
  }
  // The check finds a contracted node that hides none of the rows of its span.
  auto parted = rivgrid::MakeGrid(3, 6);
  parted->AddNode(2, 3);
  // No routine leaves such a node (rows shown again open it): its mark is set by hand.
  parted->NodeGraphicOfReal(2)->CellBoolean = true;
  EXPECT_TRUE(parted->CheckGridRules().empty());
  ASSERT_EQ(parted->CheckGridRules({}, false, true).size(), 1u);
  EXPECT_EQ(parted->CheckGridRules({}, false, true).front(), "contracted node at real row 2 hides none of the rows of its span");
}

// A contracted node whose rows all show again (one by one by hand, all at once, with a node
// around it, or because a sort took its row away from them), or that grew over shown rows
// while it hid none, stands open: marked contracted over shown rows it would look closed and
// its next expansion would do nothing. Grid of 8 rows, one fixed: node r2 spans 3 rows and is
// contracted (r3, r4 hidden). Shown: r0 r1 r2 r5 r6 r7.
TEST(GridRules, AContractedNodeWhoseRowsAllShowAgainStandsOpen) {
  struct Case {
    const char* Name;
    std::function<void(TGrid&)> Act;
    const char* Rows;  // every real row in order: text, h when hidden, [span, + contracted]
  };
  const std::vector<Case> cases = {
      {"one of its rows shown by hand", [](TGrid& g) { g.UnHideRow(3); }, "r0 r1 r2[3+] r3 r4h r5 r6 r7"},
      {"each of its rows shown by hand", [](TGrid& g) { g.UnHideRow(4); g.UnHideRow(3); }, "r0 r1 r2[3-] r3 r4 r5 r6 r7"},
      {"its rows shown as a run", [](TGrid& g) { g.UnHideRows(3, 4); }, "r0 r1 r2[3-] r3 r4 r5 r6 r7"},
      // Descending on column 1: r7 r6 r5 r2 r1 on the shown places; the hidden rows stay.
      {"a sort took its row away", [](TGrid& g) { g.Sort(1, sdDescending); }, "r0 r7 r6 r3 r4 r5 r2[2-] r1"},
      {"a sort of a run of rows took its row away", [](TGrid& g) {
         g.SortSettings()->Direction = sdDescending;
         g.QuickSort(1, 1, 5);
       },
       "r0 r7 r6 r3 r4 r5 r2[2-] r1"},
      // A node contracted over the footer row only hides nothing; the footer gone, that row is
      // a data row of the node's that shows.
      {"its footer row a data row again", [](TGrid& g) {
         g.SetFixedFooters(1);
         g.AddNode(6, 2);
         g.ContractNode(6);
         g.SetFixedFooters(0);
       },
       "r0 r1 r2[3+] r3h r4h r5 r6[2-] r7"},
      // Rows put in under the footer row a node spans grow the node over them; they show, and
      // a node that hid nothing (its span held the footer row only) stands open.
      {"a row put in under the footer row it spans", [](TGrid& g) {
         g.SetFixedFooters(1);
         g.AddNode(6, 2);
         g.ContractNode(6);
         g.InsertRows(5, 1);
       },
       "r0 r1 r2[3+] r3h r4h r5 r6[3-]  r7"},
      {"a row appended above the footer row it spans", [](TGrid& g) {
         g.SetFixedFooters(1);
         g.AddNode(6, 2);
         g.ContractNode(6);
         g.AutoAppendRow();
       },
       "r0 r1 r2[3+] r3h r4h r5 r6[3-]  r7"},
      // Rows put in after a footer row take its place among the footer rows: the row it leaves
      // is a data row that shows, and the node over it, which did not grow, hid nothing.
      {"a row put in after the footer row it spans", [](TGrid& g) {
         g.SetFixedFooters(1);
         g.AddNode(6, 2);
         g.ContractNode(6);
         g.InsertRows(6, 1);
       },
       "r0 r1 r2[3+] r3h r4h r5 r6[2-] r7 "},
      {"a row put in between the footer rows", [](TGrid& g) {
         g.SetFixedFooters(2);
         g.AddNode(5, 2);
         g.ContractNode(5);
         g.InsertRows(5, 1);
       },
       "r0 r1 r2[3+] r3h r4h r5[2-] r6  r7"},
      // A node contracted over rows a filter hid hides them that way; every row shown, it is
      // open as the node whose rows it hid itself.
      {"every row shown with its rows under a filter level", [](TGrid& g) {
         g.AddNode(6, 2);
         g.HideRowList({5});
         g.ContractNode(6);
         g.UnHideRowsAll();
       },
       "r0 r1 r2[3-] r3 r4 r5 r6[2-] r7"},
      // A sub-node on a row shown by hand, under the contracted node: ExpandOne closes it, and
      // opening the node around it shows its rows too, so it is open as well.
      {"ExpandOne opening the node around a closed sub-node", [](TGrid& g) {
         g.UnHideRow(3);
         g.AddNode(3, 2);
         g.CellNode()->SetExpandOne(true);
         g.ExpandNode(2);
       },
       "r0 r1 r2[3-] r3[2-] r4 r5 r6 r7"},
      // Under a filter level the sort keeps the hidden rows where they stand.
      {"a sort under a filter level took its row away", [](TGrid& g) {
         g.HideRowList({4});
         g.Sort(1, sdDescending);
       },
       "r0 r7 r5 r3 r4 r2[3+] r6h r1"},
      // The stream holds the shown rows: read back, the rows after the node are those shown
      // after it, and it hides none of them.
      {"the whole grid read back from a stream", [](TGrid& g) {
         TMemoryStream cells;
         g.SaveToBinStream(&cells);
         cells.SetPosition(0);
         g.LoadFromBinStream(&cells);
       },
       "r0 r1 r2[3-] r5 r6 r7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto grid = rivgrid::MakeGrid(3, 8);
    rivgrid::FillNamed(*grid);
    grid->AddNode(2, 3);
    grid->ContractNode(2);
    ASSERT_EQ(grid->RowCount(), 6);
    c.Act(*grid);
    String all;
    for (int r = 0; r < grid->AllRowCount(); ++r) {
      all += (r > 0 ? " " : "") + grid->GetAllCell(0, r) + (grid->IsHiddenRow(r) ? "h" : "");
      if (const TCellGraphic* g = grid->NodeGraphicOfReal(r))
        all += "[" + IntToStr(g->CellIndex) + (g->CellBoolean ? "+" : "-") + "]";
    }
    EXPECT_EQ(all, c.Rows);
    const std::vector<String> broken = grid->CheckGridRules({}, false, true);
    EXPECT_TRUE(broken.empty()) << broken.front();
  }
}

namespace {
// Every real row in order: text, h when hidden, [span, + contracted].
String RowsOf(TGrid& Grid) {
  String all;
  for (int r = 0; r < Grid.AllRowCount(); ++r) {
    all += (r > 0 ? " " : "") + Grid.GetAllCell(0, r) + (Grid.IsHiddenRow(r) ? "h" : "");
    if (const TCellGraphic* g = Grid.NodeGraphicOfReal(r)) all += "[" + IntToStr(g->CellIndex) + (g->CellBoolean ? "+" : "-") + "]";
  }
  return all;
}
}  // namespace

// A contracted node of span 0 reaches to the next node row. That node gone (its mark taken off
// or its row removed), the node reaches on to the one after it or to the end: it stays closed,
// and the rows it now reaches go out of sight with the rows it hid, the footer rows excepted;
// expanded, it shows them all. Grid of 10 rows: node r2 of span 0 contracted (r3, r4 hidden),
// node r5 spanning r5-r7.
TEST(GridRules, AContractedNodeReachingToTheNextNodeHidesTheRowsThatNodeLeaves) {
  struct Case {
    const char* Name;
    bool InnerContracted;
    int Footers;
    std::function<void(TGrid&)> Act;
    const char* Rows;
  };
  const auto removeNode = [](TGrid& g) { g.RemoveNode(5); };
  const auto removeRow = [](TGrid& g) { g.RemoveRows(3, 1); };  // display row 3 is r5
  // the routines that free the row's properties (and its node) before the row goes
  const auto removeRowEx = [](TGrid& g) { g.RemoveRowsEx(3, 1); };
  const auto removeDuplicate = [](TGrid& g) {
    g.SetCells(1, 3, g.Cells(1, 2));
    g.RemoveDuplicates(1, true);
  };
  const std::vector<Case> cases = {
      {"its mark taken off", false, 0, removeNode, "r0 r1 r2[0+] r3h r4h r5h r6h r7h r8h r9h"},
      {"its mark taken off, contracted", true, 0, removeNode, "r0 r1 r2[0+] r3h r4h r5h r6h r7h r8h r9h"},
      {"its mark taken off over a footer row", false, 1, removeNode, "r0 r1 r2[0+] r3h r4h r5h r6h r7h r8h r9"},
      {"its row removed", false, 0, removeRow, "r0 r1 r2[0+] r3h r4h r6h r7h r8h r9h"},
      {"its row removed, contracted", true, 0, removeRow, "r0 r1 r2[0+] r3h r4h r6h r7h r8h r9h"},
      {"its row removed over a footer row", false, 1, removeRow, "r0 r1 r2[0+] r3h r4h r6h r7h r8h r9"},
      {"its row removed by copying", false, 0, removeRowEx, "r0 r1 r2[0+] r3h r4h r6h r7h r8h r9h"},
      {"its row removed by copying, contracted", true, 1, removeRowEx, "r0 r1 r2[0+] r3h r4h r6h r7h r8h r9"},
      {"its row taken as a duplicate", false, 0, removeDuplicate, "r0 r1 r2[0+] r3h r4h r6h r7h r8h r9h"},
      {"its row taken as a duplicate, contracted", true, 1, removeDuplicate, "r0 r1 r2[0+] r3h r4h r6h r7h r8h r9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto grid = rivgrid::MakeGrid(3, 10);
    rivgrid::FillNamed(*grid);
    grid->SetFixedFooters(c.Footers);
    grid->AddNode(2, 0);
    grid->AddNode(5, 3);
    if (c.InnerContracted) grid->ContractNode(5);
    grid->ContractNode(2);
    ASSERT_EQ(RowsOf(*grid), c.InnerContracted ? "r0 r1 r2[0+] r3h r4h r5[3+] r6h r7h r8 r9" : "r0 r1 r2[0+] r3h r4h r5[3-] r6 r7 r8 r9");
    c.Act(*grid);
    EXPECT_EQ(RowsOf(*grid), c.Rows);
    std::vector<String> broken = grid->CheckGridRules({}, true, true);
    EXPECT_TRUE(broken.empty()) << broken.front();
    grid->ExpandNode(2);
    EXPECT_EQ(grid->NumHiddenRows(), 0);
    broken = grid->CheckGridRules({}, true, true);
    EXPECT_TRUE(broken.empty()) << broken.front();
  }
}

// A sort carries a contracted node with the rows up to the next shown row only. Rows it hid
// past a row shown again by hand stay after that row, and taken past the next node row they
// are no rows of a node of span 0 any more: they show again, where the sort left them. Grid of
// 9 rows: node r2 of span 0 contracted up to node r7 (r3 shown by hand, r4-r6 hidden), sorted
// so that r7 comes before r3.
TEST(GridRules, RowsASortTakesPastTheReachOfANodeOfSpan0ShowAgain) {
  auto grid = rivgrid::MakeGrid(3, 9);
  rivgrid::FillNamed(*grid);
  const char* keys[] = {"", "a", "b", "d", "x", "x", "x", "c", "e"};
  for (int r = 1; r < 9; ++r) grid->SetCells(1, r, keys[r]);
  grid->AddNode(2, 0);
  grid->AddNode(7, 1);
  grid->ContractNode(2);
  grid->UnHideRow(3);
  ASSERT_EQ(RowsOf(*grid), "r0 r1 r2[0+] r3 r4h r5h r6h r7[1-] r8");
  grid->SortSettings()->Direction = sdAscending;
  grid->InitSortXRef();
  grid->SortByColumn(1);
  EXPECT_EQ(RowsOf(*grid), "r0 r1 r2[0+] r7[1-] r4 r5 r6 r3 r8");
  const std::vector<String> broken = grid->CheckGridRules({}, false, true);
  EXPECT_TRUE(broken.empty()) << broken.front();
}

// A contracted node of span 0 on the last row reaches to the end over nothing; a row appended
// after it is a row of its reach and shows, so the node stands open.
TEST(GridRules, ARowAppendedUnderANodeOfSpan0ClosedOverNothingOpensIt) {
  const std::vector<std::pair<const char*, std::function<void(TGrid&)>>> appends = {
      {"AddRow", [](TGrid& g) { g.AddRow(); }},
      {"a larger row count", [](TGrid& g) { g.SetRowCount(g.RowCount() + 1); }},
  };
  for (const auto& [name, append] : appends) {
    SCOPED_TRACE(name);
    auto grid = rivgrid::MakeGrid(3, 5);
    rivgrid::FillNamed(*grid);
    grid->AddNode(4, 0);
    grid->ContractNode(4);
    ASSERT_EQ(RowsOf(*grid), "r0 r1 r2 r3 r4[0+]");
    append(*grid);
    EXPECT_EQ(RowsOf(*grid), "r0 r1 r2 r3 r4[0-] ");
    const std::vector<String> broken = grid->CheckGridRules({}, true, true);
    EXPECT_TRUE(broken.empty()) << broken.front();
  }
}

// Footer rows set over a contracted node whose span reaches the last rows: those rows are the
// footer rows, shown under the node as a contraction leaves them; a node left hiding none of
// its data rows opens. Grid of 8 rows, one fixed.
TEST(GridRules, FooterRowsSetOverAContractedNodeShowUnderIt) {
  const struct {
    int Node, Span, ShownByHand, Footers;
    const char* Rows;
  } cases[] = {
      {4, 4, -1, 2, "r0 r1 r2 r3 r4[4+] r5h r6 r7"},
      {4, 4, -1, 3, "r0 r1 r2 r3 r4[4+] r5 r6 r7"},  // closed over footer rows only
      {2, 4, -1, 3, "r0 r1 r2[4+] r3h r4h r5 r6 r7"},
      {2, 4, 3, 4, "r0 r1 r2[4-] r3 r4 r5 r6 r7"},    // none of its data rows hidden: open
      {2, 0, -1, 1, "r0 r1 r2[0+] r3h r4h r5h r6h r7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Node) + " " + std::to_string(c.Span) + " " + std::to_string(c.Footers));
    auto grid = rivgrid::MakeGrid(3, 8);
    rivgrid::FillNamed(*grid);
    grid->AddNode(c.Node, c.Span);
    grid->ContractNode(c.Node);
    if (c.ShownByHand >= 0) grid->UnHideRow(c.ShownByHand);
    grid->SetFixedFooters(c.Footers);
    EXPECT_EQ(RowsOf(*grid), c.Rows);
    for (int r = grid->AllRowCount() - c.Footers; r < grid->AllRowCount(); ++r) EXPECT_FALSE(grid->IsHiddenRow(r)) << r;
    const std::vector<String> broken = grid->CheckGridRules({}, true, true);
    EXPECT_TRUE(broken.empty()) << broken.front();
    grid->ExpandNode(c.Node);
    EXPECT_EQ(grid->NumHiddenRows(), 0);
  }
}

// A node's rows take its level also while they are hidden (shown again, they stand at the
// node's level), and lose it again with the node. Grid of 6 rows; the node at row 2 spans 3.
TEST(GridRules, ANodesHiddenRowsTakeAndLoseItsLevel) {
  auto grid = rivgrid::MakeGrid(3, 6);
  grid->HideRow(3);
  grid->AddNode(2, 3);
  EXPECT_TRUE(grid->CheckGridRules({}, true).empty()) << grid->CheckGridRules({}, true).front();
  grid->AddNode(1, 4);  // the node around it, over the hidden row too
  EXPECT_TRUE(grid->CheckGridRules({}, true).empty()) << grid->CheckGridRules({}, true).front();
  grid->RemoveNode(2);
  grid->UnHideRow(3);
  EXPECT_TRUE(grid->CheckGridRules({}, true).empty()) << grid->CheckGridRules({}, true).front();
  EXPECT_EQ(grid->GetCellProperties(0, 3)->NodeLevel(), 1);
  // A level left behind is found.
  grid->GetCellProperties(0, 5)->SetNodeLevel(1);
  ASSERT_EQ(grid->CheckGridRules({}, true).size(), 1u);
  EXPECT_EQ(grid->CheckGridRules({}, true).front(), "real row 5 at node level 1, but 0 nodes cover it");
  EXPECT_TRUE(grid->CheckGridRules().empty());
}

// A child row goes right under the row it is put after, before the rows hidden below that
// one, so it lies inside the span its node grew by; the hidden row stays outside. Node at row 2
// spanning itself, row 3 hidden below it; InsertAt 0 and 1 on the node row both put the row under it.
TEST(GridRules, AChildRowGoesInBeforeTheRowsHiddenBelowItsNode) {
  for (const int insertAt : {0, 1}) {
    auto grid = rivgrid::MakeGrid(3, 6);
    rivgrid::FillNamed(*grid);
    grid->AddNode(2, 1);
    grid->HideRow(3);
    grid->InsertChildRow(2, insertAt);
    EXPECT_EQ(grid->GetNodeSpan(2), 2) << insertAt;
    EXPECT_EQ(grid->RealRowIndex(3), 3) << insertAt;
    EXPECT_TRUE(grid->IsHiddenRow(4)) << insertAt;
    EXPECT_EQ(Rules(*grid), "") << insertAt;
    EXPECT_TRUE(grid->CheckGridRules({}, true).empty()) << insertAt << ": " << grid->CheckGridRules({}, true).front();
  }
}

// Rows put in among the rows of a contracted node lie inside its span, which grows by them:
// they stand at the level of the rows around them, shown or hidden. Node at row 2 spanning
// rows 2-4 (inside a node at row 1 spanning rows 1-5 where nested), contracted. The open outer
// node keeps its span, as any open node over rows put in, so its last row falls out of it:
// there only the new rows' level is checked.
TEST(GridRules, RowsPutIntoAContractedNodeTakeItsLevel) {
  struct Case {
    const char* Name;
    bool Nested;
    std::function<void(TGrid&)> Put;
    int Span;  // the contracted node's span afterwards
  };
  const Case cases[] = {
      {"InsertRows at a row shown again inside it", false,
       [](TGrid& g) {
         g.UnHideRow(4);
         g.InsertRows(g.DisplRowIndex(4), 2);
       },
       5},
      {"InsertRows at a row shown again inside it, nested", true,
       [](TGrid& g) {
         g.UnHideRow(4);
         g.InsertRows(g.DisplRowIndex(4), 2);
       },
       5},
      {"InsertNormalRow at a row shown again inside it", false,
       [](TGrid& g) {
         g.UnHideRow(4);
         g.InsertNormalRow(4);
       },
       4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = rivgrid::MakeGrid(3, 8);
    rivgrid::FillNamed(*grid);
    if (k.Nested) grid->AddNode(1, 5);
    grid->AddNode(2, 3);
    grid->ContractNode(2);
    k.Put(*grid);
    EXPECT_EQ(grid->GetNodeSpan(grid->DisplRowIndex(2)), k.Span);
    for (int real = 4; real < 4 + k.Span - 3; ++real) {
      EXPECT_EQ(grid->Cells(0, grid->DisplRowIndex(real)), "") << real;
      EXPECT_EQ(grid->GetCellProperties(0, grid->DisplRowIndex(real))->NodeLevel(), k.Nested ? 2 : 1) << real;
    }
    if (k.Nested) continue;
    const auto broken = grid->CheckGridRules({}, true);
    EXPECT_TRUE(broken.empty()) << broken.front();
  }
}

// Taking a row's looks off again keeps the node level its first cell holds (the painter indents
// the row by it), for every setter of row looks.
TEST(GridRules, ARowsLooksTakenOffKeepItsNodeLevel) {
  const std::vector<std::function<void(TGrid&, TColor)>> setters = {
      [](TGrid& g, TColor c) { g.SetRowBackColor(3, c); },
      [](TGrid& g, TColor c) { g.SetRowBackColorTo(3, c); },
      [](TGrid& g, TColor c) { g.SetRowFontColor(3, c); },
  };
  for (size_t i = 0; i < setters.size(); ++i) {
    auto grid = rivgrid::MakeGrid(3, 6);
    grid->SetFixedCols(0);
    grid->AddNode(2, 3);
    setters[i](*grid, clRed);
    setters[i](*grid, clNone);
    EXPECT_EQ(grid->GetCellProperties(0, 3)->NodeLevel(), 1) << i;
  }
}

// Removing a block's base row leaves a hidden row first: that row becomes the base with the
// block's text, and the shown row stands in for it, so the shown cells stay one cell; shown
// again, the block is whole over both rows.
TEST(GridRules, ABlockLosingItsBaseRowToAHiddenRowStaysOneShownCell) {
  auto grid = GridWithBlock();
  grid->HideRow(2);
  grid->RemoveRows(1, 1);
  ExpectBlock(*grid, 1, 1, 2, 1, "BASE");
  EXPECT_EQ(grid->GetAllCell(1, 1), "BASE");
  EXPECT_EQ(Rules(*grid), "");
  grid->UnHideRowsAll();
  ExpectBlock(*grid, 1, 1, 2, 2, "BASE");
  EXPECT_EQ(grid->Cells(1, 3), "1:4");
  EXPECT_EQ(Rules(*grid), "");
}

// A child row put under a node row takes the node row's plain cells; the cells of a block stay
// with it: its text stays in its base, a covered cell's old text does not come out into the
// new row, and a new row inside the block is the block's.
TEST(GridRules, AChildRowUnderANodeRowLeavesABlockItsCells) {
  struct Case {
    int NodeRow;
    int Bottom;  // the block's last row after the insertion
  };
  for (const Case& k : std::vector<Case>{{1, 4}, {2, 4}, {3, 3}}) {
    SCOPED_TRACE(k.NodeRow);
    auto grid = GridWithBlock();
    grid->AddNode(k.NodeRow, 1);
    grid->InsertChildRow(k.NodeRow, 0);
    ExpectBlock(*grid, 1, 1, 2, k.Bottom, "BASE");
    EXPECT_EQ(grid->Cells(3, k.NodeRow), "");
    EXPECT_EQ(grid->Cells(3, k.NodeRow + 1), "3:" + IntToStr(k.NodeRow));
    if (k.Bottom == 3) {
      EXPECT_EQ(grid->Cells(2, 4), "");
    }
    EXPECT_EQ(Rules(*grid), "");
  }
}

// Merging two columns joins each value once into a block: nothing of the block's own text is
// joined to itself, and no row of it repeats what an earlier row joined.
TEST(GridRules, MergeColsJoinsEachValueOnceIntoABlock) {
  struct Case {
    const char* Name;
    int Width;  // of the block at (1,1), 3 rows high
    int Col1, Col2;
    int Right;  // the block's last column after the merge
    const char* Text;
  };
  const std::vector<Case> cases = {
      {"both columns in the block", 2, 1, 2, 1, "BASE"},
      {"the block and a plain column", 2, 2, 3, 2, "BASE-3:1-3:2-3:3"},
      {"a one-column block and a plain column", 1, 1, 2, 1, "BASE-2:1-2:2-2:3"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = rivgrid::MakeGrid(5, 8);
    rivgrid::FillNamed(*grid);
    grid->MergeCells(1, 1, k.Width, 3);
    grid->SetCells(1, 1, "BASE");
    grid->MergeCols(k.Col1, k.Col2, "-");
    ExpectBlock(*grid, 1, 1, k.Right, 3, k.Text);
    EXPECT_EQ(grid->Cells(k.Col1, 4), IntToStr(k.Col1) + ":4-" + IntToStr(k.Col2) + ":4");
    EXPECT_EQ(Rules(*grid), "");
  }
}

// A move or swap that would cut through a block is refused and leaves every cell as it was; one
// that carries all of the block's rows or columns takes the block along whole.
TEST(GridRules, MovesAndSwapsKeepABlockWholeOrAreRefused) {
  struct Case {
    const char* Name;
    std::function<void(TGrid&)> Step;
    int HiddenRow;  // a real row hidden before the step, or -1
    int Left, Top;  // where the 2 x 3 block stands after the step (shown rows)
    int ProbeCol, ProbeRow;
    const char* Probe;  // what that cell reads after the step
  };
  const std::vector<Case> cases = {
      {"MoveRow(2,6)", [](TGrid& g) { g.MoveRow(2, 6); }, -1, 1, 1, 1, 6, "1:6"},
      {"SwapRows(2,6)", [](TGrid& g) { g.SwapRows(2, 6); }, -1, 1, 1, 1, 6, "1:6"},
      {"SwapRows(1,6)", [](TGrid& g) { g.SwapRows(1, 6); }, -1, 1, 1, 1, 6, "1:6"},
      {"SwapColumns(2,4)", [](TGrid& g) { g.SwapColumns(2, 4); }, -1, 1, 1, 4, 2, "4:2"},
      {"MoveColumn(2,4)", [](TGrid& g) { g.MoveColumn(2, 4); }, -1, 1, 1, 4, 2, "4:2"},
      {"SwapCells((2,2),(4,6))", [](TGrid& g) { g.SwapCells(TGridCoord{2, 2}, TGridCoord{4, 6}); }, -1, 1, 1, 4, 6,
       "4:6"},
      {"SwapCells((1,1),(4,6))", [](TGrid& g) { g.SwapCells(TGridCoord{1, 1}, TGridCoord{4, 6}); }, -1, 1, 1, 4, 6,
       "4:6"},
      // a covered row hidden stays where it is while the shown rows of its block would move
      {"MoveRow(4,1), row 2 hidden", [](TGrid& g) { g.MoveRow(4, 1); }, 2, 1, 1, 1, 4, "1:5"},
      {"MoveRow(5,1)", [](TGrid& g) { g.MoveRow(5, 1); }, -1, 1, 2, 1, 1, "1:5"},
      {"MoveRow(5,1), row 5 hidden", [](TGrid& g) { g.MoveRow(5, 1); }, 5, 1, 2, 1, 1, "1:6"},
      // the header row keeps its place: refused
      {"SwapRows(0,7)", [](TGrid& g) { g.SwapRows(0, 7); }, -1, 1, 1, 1, 0, "1:0"},
      {"SwapRows(4,7)", [](TGrid& g) { g.SwapRows(4, 7); }, -1, 1, 1, 1, 4, "1:7"},
      {"MoveColumn(3,1)", [](TGrid& g) { g.MoveColumn(3, 1); }, -1, 2, 1, 1, 5, "3:5"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = GridWithBlock();
    if (k.HiddenRow >= 0) grid->HideRow(k.HiddenRow);
    k.Step(*grid);
    EXPECT_EQ(Rules(*grid), "");
    EXPECT_EQ(grid->Cells(k.ProbeCol, k.ProbeRow), k.Probe);
    if (k.HiddenRow >= 0) grid->UnHideRowsAll();
    ExpectBlock(*grid, k.Left, k.Top, k.Left + 1, k.Top + 2, "BASE");
    EXPECT_EQ(Rules(*grid), "");
  }
}

namespace gridrules {

void FilterOut(TGrid& Grid, const String& Condition) {
  Grid.Filter()->Clear();
  TFilterData* f = Grid.Filter()->Add();
  f->Column = 0;
  f->Condition = Condition;
  Grid.ApplyFilter();
}

}  // namespace gridrules

// A block whose first row (and first column) is hidden stays the block: its shown cells read
// its text and stand in one rectangle, a write there reaches the block, the base keeps the text
// by real index, and shown again the block is exactly as before.
TEST(GridRules, ABlockWhoseBaseRowIsHiddenStaysTheBlock) {
  struct Case {
    const char* Name;
    bool HideBaseColumn;
    std::function<void(TGrid&)> Hide, Show;
  };
  const std::vector<Case> cases = {
      {"HideRow", false, [](TGrid& g) { g.HideRow(2); }, [](TGrid& g) { g.UnHideRow(2); }},
      {"HideRows over two rows", false, [](TGrid& g) { g.HideRows(2, 3); }, [](TGrid& g) { g.UnHideRowsAll(); }},
      {"a filter", false, [](TGrid& g) { gridrules::FilterOut(g, "!r2"); },
       [](TGrid& g) { g.RemoveAllFilters(); }},
      {"two filter levels", false,
       [](TGrid& g) {
         gridrules::FilterOut(g, "!r2");
         gridrules::FilterOut(g, "!r3");
       },
       [](TGrid& g) {
         g.RemoveLastFilter();
         g.RemoveLastFilter();
       }},
      {"a contracted node ending at the base row", false,
       [](TGrid& g) {
         g.AddNode(1, 2);
         g.ContractNode(1);
       },
       [](TGrid& g) { g.ExpandNode(1); }},
      {"a contracted node ending inside the block", false,
       [](TGrid& g) {
         g.AddNode(1, 3);
         g.ContractNode(1);
       },
       [](TGrid& g) { g.ExpandNode(1); }},
      {"the base column hidden", true, [](TGrid&) {}, [](TGrid&) {}},
      {"the base column and row hidden", true, [](TGrid& g) { g.HideRow(2); }, [](TGrid& g) { g.UnHideRow(2); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = rivgrid::MakeGrid(5, 8);
    rivgrid::FillNamed(*grid);
    grid->MergeCells(1, 2, 2, 4);  // real rows 2..5
    grid->SetCells(1, 2, "BASE");
    if (k.HideBaseColumn) grid->HideColumn(1);
    k.Hide(*grid);
    // The block's shown rows and columns.
    std::vector<int> rows;
    for (int d = 0; d < grid->RowCount(); ++d)
      if (grid->RealRowIndex(d) >= 2 && grid->RealRowIndex(d) <= 5) rows.push_back(d);
    ASSERT_FALSE(rows.empty());
    const int left = grid->DisplColIndex(k.HideBaseColumn ? 2 : 1), right = grid->DisplColIndex(2);
    const TRect whole = Rect(grid->CellRect(left, rows.front()).Left, grid->CellRect(left, rows.front()).Top,
                             grid->CellRect(right, rows.back()).Right, grid->CellRect(right, rows.back()).Bottom);
    EXPECT_EQ(whole.Bottom - whole.Top, static_cast<int>(rows.size()) * grid->DefaultRowHeight());
    EXPECT_EQ(whole.Right - whole.Left, (right - left + 1) * grid->DefaultColWidth());
    for (int d : rows)
      for (int dc = left; dc <= right; ++dc) {
        const int c = grid->RealColIndex(dc);
        EXPECT_EQ(grid->Cells(c, d), "BASE") << "(" << c << "," << d << ")";
        EXPECT_TRUE(grid->IsMergedCell(c, d)) << "(" << c << "," << d << ")";
        EXPECT_EQ(grid->CellRect(dc, d), whole) << "(" << dc << "," << d << ")";
        EXPECT_EQ(grid->ShownBaseCell(dc, d), Point(left, rows.front())) << "(" << dc << "," << d << ")";
      }
    EXPECT_EQ(grid->GetAllCell(1, 2), "BASE");
    EXPECT_EQ(Rules(*grid), "");
    // Written out, the shown block is one cell with its text; no covered cell's own text.
    const String html = grid->SaveToHTMLString("");
    EXPECT_NE(html.find("BASE"), String::npos);
    for (int r = 3; r <= 5; ++r)
      for (const String& own : {"1:" + IntToStr(r), "2:" + IntToStr(r)}) EXPECT_EQ(html.find(own), String::npos) << own;
    // Typed into the last shown cell, the text is the block's.
    grid->SetCells(2, rows.back(), "NEW");
    EXPECT_EQ(grid->GetAllCell(1, 2), "NEW");
    EXPECT_EQ(grid->Cells(grid->RealColIndex(left), rows.front()), "NEW");
    EXPECT_EQ(Rules(*grid), "");
    k.Show(*grid);
    if (k.HideBaseColumn) grid->UnHideColumn(1);
    ASSERT_EQ(grid->RowCount(), 8);
    ExpectBlock(*grid, 1, 2, 2, 5, "NEW");
    EXPECT_EQ(grid->GetRawCellText(2, 3), "2:3");  // a covered cell's own text stays underneath
    EXPECT_EQ(Rules(*grid), "");
  }
}

// A smaller row count that cuts through a merged block ends the block at the last row kept,
// whichever of its rows are hidden; shown again and grown again, the block is whole with its
// text, and no covered cell lies past it.
TEST(GridRules, ASmallerRowCountEndsABlockAtTheLastRowKept) {
  const struct {
    const char* Name;
    int Hidden;  // real row hidden before the cut, -1 for none
    int Rows;
  } cases[] = {
      {"no row hidden", -1, 4},
      {"a covered row hidden", 3, 4},
      {"the last covered row hidden", 5, 3},
      {"the base row hidden", 2, 3},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = rivgrid::MakeGrid(5, 8);
    rivgrid::FillNamed(*grid);
    grid->MergeCells(1, 2, 2, 4);  // real rows 2..5
    grid->SetCells(1, 2, "BASE");
    if (k.Hidden >= 0) grid->HideRow(k.Hidden);
    grid->SetRowCount(k.Rows);
    EXPECT_EQ(Rules(*grid), "");
    grid->UnHideRowsAll();
    EXPECT_EQ(Rules(*grid), "");
    EXPECT_EQ(grid->Cells(1, 2), "BASE");
    for (int r = 3; r < grid->RowCount(); ++r) EXPECT_EQ(grid->Cells(2, r), "BASE") << r;
    grid->SetRowCount(8);
    EXPECT_EQ(Rules(*grid), "");
  }
}

// Splitting every block reaches a block whose first row is hidden, through the cell standing
// in for its base; shown again, its cells stand apart.
// A merge over part of an older block splits the older block first: its cells outside the new
// block stand alone again, none of them left naming a base that no longer spans it.
TEST(GridRules, AMergeOverPartOfAnOlderBlockSplitsTheOlderBlockFirst) {
  for (const bool baseInside : {false, true}) {
    SCOPED_TRACE(baseInside ? "the older base inside the new block" : "the older base outside it");
    auto grid = GridWithBlock();  // columns 1..2, rows 1..3
    if (baseInside) grid->MergeCells(0, 0, 2, 2);  // columns 0..1, rows 0..1: takes the older base
    else grid->MergeCells(2, 2, 2, 3);             // columns 2..3, rows 2..4: a corner of it
    EXPECT_EQ(Rules(*grid), "");
    const TPoint base = baseInside ? Point(0, 0) : Point(2, 2);
    const TPoint far = baseInside ? Point(1, 1) : Point(3, 4);
    for (int r = 0; r < grid->RowCount(); ++r)
      for (int c = 0; c < grid->ColCount(); ++c) {
        const bool inNew = c >= base.X && c <= far.X && r >= base.Y && r <= far.Y;
        EXPECT_EQ(grid->BaseCell(c, r), inNew ? base : Point(c, r)) << "(" << c << "," << r << ")";
        EXPECT_EQ(grid->IsMergedCell(c, r), inNew) << "(" << c << "," << r << ")";
      }
  }
}

TEST(GridRules, SplitAllCellsSplitsABlockWhoseBaseRowIsHidden) {
  auto grid = GridWithBlock();
  grid->HideRow(1);
  grid->SplitAllCells();
  EXPECT_FALSE(grid->IsMergedCell(1, 1));
  EXPECT_EQ(grid->Cells(2, 2), "2:3");
  grid->UnHideRow(1);
  EXPECT_FALSE(grid->IsMergedCell(1, 1));
  EXPECT_FALSE(grid->IsMergedCell(2, 3));
  EXPECT_EQ(grid->Cells(1, 1), "BASE");
  EXPECT_EQ(Rules(*grid), "");
}

// A block whose rows are all hidden is split too: shown again, its rows are plain cells and
// only the base keeps the block's text.
TEST(GridRules, SplitAllCellsSplitsABlockWhoseRowsAreAllHidden) {
  auto grid = GridWithBlock();
  grid->HideRows(1, 3);
  grid->SplitAllCells();
  grid->UnHideRowsAll();
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 2; ++c) EXPECT_FALSE(grid->IsMergedCell(c, r)) << "(" << c << "," << r << ")";
  EXPECT_EQ(grid->Cells(1, 1), "BASE");
  EXPECT_EQ(grid->Cells(2, 3), "2:3");
  EXPECT_EQ(Rules(*grid), "");
  grid->MergeCells(1, 1, 2, 2);  // the merge count is in step: a new block is one more
  EXPECT_TRUE(grid->IsMergedCell(2, 2));
  EXPECT_EQ(Rules(*grid), "");
}

// A swap that would carry a node's cell away is refused: the node stays its row's, the rows
// it hides stay under it. Cells of other rows of column 0 swap as any cells do.
TEST(GridRules, SwappingANodesCellIsRefused) {
  struct Case {
    TGridCoord From, To;
    bool Swaps;
  };
  const std::vector<Case> cases = {
      {{0, 1}, {0, 3}, false},  // the node row's cell with a plain row's cell of column 0
      {{2, 3}, {0, 1}, false},  // another column's cell with the node's cell
      {{0, 3}, {0, 4}, true},   // plain cells of column 0
      {{0, 1}, {1, 1}, false},  // the node's cell with its neighbour
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << k.From.X << "," << k.From.Y << ") and (" << k.To.X << "," << k.To.Y << ")");
    auto grid = rivgrid::MakeGrid(5, 7);
    rivgrid::FillNamed(*grid);
    grid->AddNode(1, 2);
    grid->ContractNode(1);  // real row 2 hidden: display row 3 is real row 4
    const String from = grid->Cells(k.From.X, k.From.Y), to = grid->Cells(k.To.X, k.To.Y);
    grid->SwapCells(k.From, k.To);
    EXPECT_EQ(grid->Cells(k.From.X, k.From.Y), k.Swaps ? to : from);
    EXPECT_EQ(grid->Cells(k.To.X, k.To.Y), k.Swaps ? from : to);
    EXPECT_TRUE(grid->IsNode(1));
    EXPECT_EQ(Rules(*grid), "");
    grid->ExpandNode(1);
    EXPECT_FALSE(grid->IsHiddenRow(2));
    EXPECT_EQ(Rules(*grid), "");
  }
}


namespace gridrules {

// The column changes that carry filter conditions, the recorded order and the group values
// along, one after the other on a grid with a block, a hidden row and column and two filter
// levels whose conditions stand: the rules hold after each, and removing the filters shows
// every row.
TEST(GridRules, ColumnChangesKeepTheRulesUnderStandingFilters) {
  auto grid = rivgrid::MakeGrid(7, 9);
  rivgrid::FillNamed(*grid);
  for (int r = 1; r < 9; ++r) grid->SetCells(3, r, r % 2 == 0 ? "even" : "odd");
  for (int r = 1; r < 9; ++r) grid->SetCells(4, r, r < 6 ? "low" : "high");
  grid->MergeCells(1, 2, 1, 1);  // columns 1..2, rows 2..3
  grid->SetColumnOrder();
  grid->HideRow(grid->RealRowIndex(7));
  grid->HideColumn(5);
  TFilterData* f = grid->Filter()->Add();
  f->Column = 3;
  f->Condition = "odd";
  grid->ApplyFilter();
  f = grid->Filter()->Add();
  f->Column = 4;
  f->Condition = "low";
  f->Operation = foAND;
  grid->ApplyFilter();
  ASSERT_EQ(grid->FilterLevel(), 2);
  const int allRows = grid->AllRowCount();
  const std::pair<const char*, std::function<void(TRivErodovOzar&)>> steps[] = {
      {"insert a column", [](TRivErodovOzar& G) { G.InsertCols(1, 1); }},
      {"move a column", [](TRivErodovOzar& G) { G.MoveColumn(4, 0); }},
      {"swap columns", [](TRivErodovOzar& G) { G.SwapColumns(0, 4); }},
      {"remove a filtered column", [](TRivErodovOzar& G) { G.RemoveCols(4, 1); }},
      {"cut the count", [](TRivErodovOzar& G) { G.SetColCount(G.ColCount() - 1); }},
      {"put the count back", [](TRivErodovOzar& G) { G.SetColCount(G.ColCount() + 1); }},
      {"remove a selected column", [](TRivErodovOzar& G) {
         G.SetSelection(TGridRect{1, 1, 1, 1});
         G.RemoveSelectedCols();
       }},
      {"reset the column order", [](TRivErodovOzar& G) { G.ResetColumnOrder(); }},
      {"group", [](TRivErodovOzar& G) { G.Group(2); }},
      {"remove the group values' column", [](TRivErodovOzar& G) { G.RemoveCols(1, 1); }},
      {"cut the count grouped", [](TRivErodovOzar& G) { G.SetColCount(G.ColCount() - 1); }},
      {"ungroup", [](TRivErodovOzar& G) { G.UnGroup(); }},
  };
  for (const auto& [name, step] : steps) {
    step(*grid);
    EXPECT_EQ(Rules(*grid), "") << name;
    if (String(name) == "group") {
      EXPECT_GE(grid->GroupColumn(), 0) << "the grouping stands over the steps after it";
    }
    if (grid->GroupColumn() < 0) {
      EXPECT_EQ(grid->AllRowCount(), allRows) << name << ": a record went";
    }
  }
  grid->RemoveAllFilters();
  grid->UnHideRowsAll();
  EXPECT_EQ(grid->RowCount(), allRows);
  EXPECT_EQ(Rules(*grid), "");
}

}  // namespace gridrules

namespace gridrules {

// A block is made of cells of the grid: one whose base lies outside it changes nothing (its
// covered cells would name a base no routine reaches, and their texts could no longer be read),
// and one reaching past the last column or row covers the cells the grid has.
TEST(GridRules, ABlockIsMadeOfTheGridsCellsOnly) {
  struct Case {
    int c, r, spanX, spanY;
    bool made;
  };
  const Case cases[] = {
      {-1, -1, 2, 2, false}, {-1, 1, 3, 1, false}, {1, -2, 1, 4, false}, {5, 1, 2, 2, false},
      {1, 8, 1, 2, false},   {3, 6, 4, 4, true},   {0, 0, 1, 1, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(IntToStr(k.c) + "," + IntToStr(k.r) + " " + IntToStr(k.spanX) + "x" + IntToStr(k.spanY));
    auto grid = rivgrid::MakeGrid(5, 8);
    rivgrid::FillNamed(*grid);
    grid->MergeCells(k.c, k.r, k.spanX, k.spanY);
    EXPECT_EQ(Rules(*grid), "");
    if (!k.made) {
      for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 5; ++c) {
          EXPECT_FALSE(grid->IsMergedCell(c, r)) << c << "," << r;
          EXPECT_EQ(grid->Cells(c, r), c == 0 ? "r" + IntToStr(r) : IntToStr(c) + ":" + IntToStr(r)) << c << "," << r;
        }
    }
  }
}

}  // namespace gridrules

// A row added before the footer rows lies inside a block that reaches from the last data row
// into them: the block takes it in and keeps its text.
TEST(GridRules, ARowAddedIntoABlockReachingTheFooterRowsKeepsItsText) {
  for (const bool floating : {false, true}) {
    SCOPED_TRACE(floating ? "floating footer" : "a fixed footer row");
    auto grid = rivgrid::MakeGrid(4, 6);
    rivgrid::FillNamed(*grid);
    if (floating)
      grid->FloatingFooter()->SetVisible(true);
    else
      grid->SetFixedFooters(1);
    grid->MergeCells(1, 4, 2, 2);
    grid->SetCells(1, 4, "BLOCK");
    grid->AddRow();
    ASSERT_EQ(grid->RowCount(), 7);
    ExpectBlock(*grid, 1, 4, 2, 6, "BLOCK");
    EXPECT_EQ(grid->Cells(0, 5), "");
    EXPECT_EQ(grid->Cells(3, 5), "");
    EXPECT_EQ(grid->Cells(3, 6), "3:5");
    EXPECT_EQ(Rules(*grid), "");
  }
}

// Two columns merged into one where a block of the first covers a hidden row: the hidden row's
// value of the second column goes into the block, in row order, not under it.
TEST(GridRules, MergeColsJoinsAHiddenRowsValueIntoTheBlockOverIt) {
  struct Case {
    const char* Name;
    int Hidden;  // real row hidden by hand
    const char* Text;
  };
  const std::vector<Case> cases = {
      {"a covered row hidden", 2, "BASE-2:1-2:2-2:3"},
      {"the base row hidden", 1, "BASE-2:1-2:2-2:3"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = rivgrid::MakeGrid(5, 8);
    rivgrid::FillNamed(*grid);
    grid->MergeCells(1, 1, 1, 3);
    grid->SetCells(1, 1, "BASE");
    grid->HideRow(k.Hidden);
    grid->MergeCols(1, 2, "-");
    grid->UnHideRowsAll();
    ExpectBlock(*grid, 1, 1, 1, 3, k.Text);
    EXPECT_EQ(grid->Cells(1, 4), "1:4-2:4");
    EXPECT_EQ(Rules(*grid), "");
  }
}

namespace {

// A selection over the node column, a column hidden: the clear removes the nodes first and so
// shows the rows they hid. The other columns are cleared over the records that were selected,
// not over the rows now standing at the selected places; the rows that came back keep their
// texts, as hidden rows do.
TEST(GridRules, AClearedSelectionOverTheNodeColumnReachesTheSelectedRecords) {
  auto grid = rivgrid::MakeGrid(5, 8);
  rivgrid::FillNamed(*grid);
  grid->SetFixedCols(0);
  grid->AddNode(1, 3);  // rows 2 and 3 under it
  grid->ContractNode(1);
  grid->HideColumn(4);
  grid->SetSelection(TGridRect{0, 1, 3, 5});  // real rows 1, 4, 5, 6, 7
  grid->ClearSelection();
  EXPECT_EQ(Rules(*grid), "");
  EXPECT_FALSE(grid->IsNode(1));
  ASSERT_EQ(grid->RowCount(), 8);
  for (int r = 1; r < 8; ++r) {
    const bool selected = r != 2 && r != 3;
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(grid->Cells(c, r), selected ? String() : IntToStr(c) + ":" + IntToStr(r)) << "(" << c << "," << r << ")";
    EXPECT_EQ(grid->Cells(4, r), "4:" + IntToStr(r));
  }
}

}  // namespace

// A node row hidden by hand still owns its rows: a row put in by InsertOneRow among them goes
// into the node, which grows over it, and the levels stay in step with the spans; below the
// span the row is a normal one. Node at real row 1 spanning rows 1-3, its row hidden.
TEST(GridRules, InsertOneRowUnderAHiddenNodeRowGoesIntoTheNode) {
  struct Case {
    int At;    // display row
    int Span;  // the node's span afterwards
  };
  for (const Case& c : {Case{1, 4}, Case{2, 4}, Case{3, 3}}) {
    auto grid = rivgrid::MakeGrid(3, 6);
    rivgrid::FillNamed(*grid);
    grid->AddNode(1, 3);
    grid->HideRow(1);
    grid->InsertOneRow(c.At);
    grid->UnHideRow(1);
    EXPECT_EQ(grid->RowCount(), 7) << c.At;
    EXPECT_EQ(grid->GetNodeSpan(1), c.Span) << c.At;
    EXPECT_EQ(Rules(*grid), "") << c.At;
    const auto levels = grid->CheckGridRules({}, true);
    EXPECT_TRUE(levels.empty()) << c.At << ": " << levels.front();
  }
}

// Freeing the properties of a node's cell takes the node as RemoveNode does: the rows it hid
// come back instead of staying hidden with no node left to show them. A rectangle still frees
// the rows it was given, and the whole grid's free reaches nodes nested in a contracted one.
// Node at row 2 spanning rows 2-4 (inside one at row 1 spanning rows 1-5 where nested),
// contracted.
TEST(GridRules, FreeingANodesPropertiesShowsTheRowsItHid) {
  struct Case {
    const char* Name;
    bool Nested;
    std::function<void(TGrid&)> Free;
    std::vector<int> Freed;  // real rows whose cells of column 1 lost their looks
  };
  const Case cases[] = {
      {"FreeCellProperties", false, [](TGrid& g) { g.FreeCellProperties(0, 2); }, {}},
      {"FreeCellPropertiesRect", false, [](TGrid& g) { g.FreeCellPropertiesRect(0, 2, 1, 3); }, {2, 5}},
      {"FreeAllCellProperties", false, [](TGrid& g) { g.FreeAllCellProperties(); }, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"FreeAllCellProperties, nested", true,
       [](TGrid& g) {
         g.ContractNode(1);
         g.FreeAllCellProperties();
       },
       {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = rivgrid::MakeGrid(3, 8);
    rivgrid::FillNamed(*grid);
    for (int r = 0; r < 8; ++r) grid->SetCellBackColor(1, r, clRed);
    if (k.Nested) grid->AddNode(1, 5);
    grid->AddNode(2, 3);
    grid->ContractNode(2);
    k.Free(*grid);
    EXPECT_EQ(grid->RowCount(), 8);
    EXPECT_EQ(Rules(*grid), "");
    const auto levels = grid->CheckGridRules({}, true);
    EXPECT_TRUE(levels.empty()) << levels.front();
    for (int r = 0; r < 8; ++r) {
      const bool freed = std::find(k.Freed.begin(), k.Freed.end(), r) != k.Freed.end();
      EXPECT_EQ(grid->HasCellProperties(1, r), !freed) << r;
      EXPECT_EQ(grid->Cells(1, r), "1:" + IntToStr(r)) << r;
    }
  }
}

// A block merged over a row hidden by hand gives the hidden row's cells its spans and its
// look, never what is the base cell's own: the caller's value, its read-only flag, the row's
// node level, its control. Split and shown again, the row holds what it held before.
TEST(GridRules, ABlockOverAHiddenRowLeavesItsCellsTheirOwnValues) {
  auto grid = rivgrid::MakeGrid(4, 8);
  rivgrid::FillNamed(*grid);
  grid->AddNode(1, 3);  // rows 2 and 3 at level 1, row 4 at 0
  grid->SetCellObject(0, 3, 77);
  grid->GetCellProperties(0, 3)->SetReadOnly(true);
  TControl control(nullptr);
  grid->GetCellProperties(0, 3)->SetControl(&control);
  grid->HideRow(4);
  grid->MergeCells(0, 3, 2, 2);  // rows 3 and 5 shown, 4 hidden between them
  EXPECT_EQ(Rules(*grid), "");
  grid->SplitCells(0, 3);
  grid->GetCellProperties(0, 3)->SetControl(nullptr);
  grid->UnHideRowsAll();
  const auto levels = grid->CheckGridRules({}, true);
  EXPECT_TRUE(levels.empty()) << levels.front();
  for (int c : {0, 1}) {
    EXPECT_EQ(grid->GetCellObject(c, 4), 0) << c;
    EXPECT_EQ(grid->GetCellProperties(c, 4)->NodeLevel(), 0) << c;
    EXPECT_EQ(grid->GetCellProperties(c, 4)->Control(), nullptr) << c;
    EXPECT_EQ(grid->GetCellProperties(c, 4)->OwnerRow(), 4) << c;
    EXPECT_EQ(grid->GetCellProperties(c, 4)->OwnerCol(), c) << c;
    EXPECT_FALSE(grid->GetCellProperties(c, 4)->ReadOnly()) << c;
  }
}
