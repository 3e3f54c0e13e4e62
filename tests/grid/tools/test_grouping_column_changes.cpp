// Columns moved, swapped, put in or taken out while a grid is grouped and sub-grouped, and nodes
// of the caller's own added meanwhile: undoing the sub-groups and the grouping still gives every
// record its values back, each column in its place, the grouped column with its width and caption.
#include <gtest/gtest.h>

#include <functional>

#include "grid/RivGridFixture.h"
#include "grid/tools/GridFilter.h"

namespace {

using rivgrid::MakeGrid;

// Captions in row 0; six records grouped on Key (A A A B B B) and sub-grouped on Sub
// (x x y | x z z). Record 6 is labelled apart so that a filter can hide it.
const std::vector<String> kCaptions = {"", "Label", "Extra", "Key", "Sub", "Num"};
const std::vector<std::vector<String>> kRecords = {
    {"r1", "L1", "E1", "A", "x", "1"}, {"r2", "L2", "E2", "A", "x", "2"}, {"r3", "L3", "E3", "A", "y", "3"},
    {"r4", "L4", "E4", "B", "x", "4"}, {"r5", "L5", "E5", "B", "z", "5"}, {"r6", "M6", "E6", "B", "z", "6"}};
constexpr int kKey = 3, kKeyWidth = 77;

std::unique_ptr<rivgrid::TGrid> RecordGrid() {
  auto grid = MakeGrid(static_cast<int>(kCaptions.size()), static_cast<int>(kRecords.size()) + 1);
  for (size_t c = 0; c < kCaptions.size(); ++c) grid->SetCells(static_cast<int>(c), 0, kCaptions[c]);
  for (size_t r = 0; r < kRecords.size(); ++r)
    for (size_t c = 0; c < kCaptions.size(); ++c) grid->SetCells(static_cast<int>(c), static_cast<int>(r) + 1, kRecords[r][c]);
  grid->SetColWidths(kKey, kKeyWidth);
  grid->SortSettings()->AutoSortForGrouping = false;
  return grid;
}

void ExpectRules(TRivErodovOzar& Grid, const char* When) {
  for (const String& broken : Grid.CheckGridRules()) ADD_FAILURE() << When << ": " << broken;
}

// E1 merged over r1 and r2 (which stay together), and r6 hidden by a filter level.
void AddBlockAndFilteredRow(TRivErodovOzar& Grid) {
  Grid.MergeCells(2, 1, 1, 2);
  TFilterData* f = Grid.Filter()->Add();
  f->Column = 1;
  f->Condition = "L*";
  Grid.ApplyFilter();
  Grid.Filter()->Clear();
  ASSERT_EQ(Grid.RowCount(), 6);
}

// Every record back with its texts, each column where After names it ("" a column put in),
// the grouped column with its width.
void ExpectRecords(TRivErodovOzar& Grid, const std::vector<String>& After, bool Extras) {
  ASSERT_EQ(Grid.AllColCount(), static_cast<int>(After.size()));
  ASSERT_EQ(Grid.RowCount(), static_cast<int>(kRecords.size()) + 1);
  for (int c = 0; c < Grid.AllColCount(); ++c) {
    const String& caption = After[static_cast<size_t>(c)];
    EXPECT_EQ(Grid.Cells(c, 0), caption) << "column " << c;
    const auto from = std::find(kCaptions.begin(), kCaptions.end(), caption);
    const size_t was = caption.empty() && c > 0 ? kCaptions.size() : static_cast<size_t>(from - kCaptions.begin());
    for (size_t r = 0; r < kRecords.size(); ++r) {
      String want = was < kCaptions.size() ? kRecords[r][was] : String();
      if (Extras && was == 2 && r == 1) want = "E1";  // under the block
      EXPECT_EQ(Grid.Cells(c, static_cast<int>(r) + 1), want) << "column " << caption << ", record " << r + 1;
    }
    if (caption == "Key") {
      EXPECT_EQ(Grid.ColWidths(c), kKeyWidth);
    }
  }
}

// Grouped on Key the grid reads: r, Label, Extra, Sub, Num; sub-grouped on Sub (column 3) the
// sub-headers hold its values in Num (column 4).
TEST(GroupingColumnChanges, SubGroupsAndTheGroupedColumnFollowColumnChanges) {
  struct Case {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Change;
    int SubAfter;                 // the sub-grouped column after the change (-1: gone)
    std::vector<String> After;    // the captions once ungrouped ("" for a column put in)
  };
  const Case cases[] = {
      {"sub column moved right", [](TRivErodovOzar& G) { G.MoveColumn(3, 4); }, 4,
       {"", "Label", "Extra", "Key", "Num", "Sub"}},
      {"column left of the grouped one moved right", [](TRivErodovOzar& G) { G.MoveColumn(2, 4); }, 2,
       {"", "Label", "Sub", "Num", "Extra", "Key"}},
      {"sub column moved left", [](TRivErodovOzar& G) { G.MoveColumn(3, 1); }, 1,
       {"", "Sub", "Label", "Extra", "Key", "Num"}},
      {"sub and text columns swapped", [](TRivErodovOzar& G) { G.SwapColumns(3, 4); }, 4,
       {"", "Label", "Extra", "Key", "Num", "Sub"}},
      {"left neighbour swapped", [](TRivErodovOzar& G) { G.SwapColumns(2, 3); }, 2,
       {"", "Label", "Sub", "Extra", "Key", "Num"}},
      {"column put in left", [](TRivErodovOzar& G) { G.InsertCols(2, 1); }, 4,
       {"", "Label", "", "Extra", "Key", "Sub", "Num"}},
      {"column put in between", [](TRivErodovOzar& G) { G.InsertCols(4, 1); }, 3,
       {"", "Label", "Extra", "Key", "Sub", "", "Num"}},
      {"left neighbour removed", [](TRivErodovOzar& G) { G.RemoveCols(2, 1); }, 2,
       {"", "Label", "Key", "Sub", "Num"}},
      {"sub column removed", [](TRivErodovOzar& G) { G.RemoveCols(3, 1); }, -1,
       {"", "Label", "Extra", "Key", "Num"}},
      {"sub-headers' text column removed", [](TRivErodovOzar& G) { G.RemoveCols(4, 1); }, 3,
       {"", "Label", "Extra", "Key", "Sub"}},
  };
  for (const Case& k : cases)
    for (const bool subUnGroup : {true, false})
      for (const bool extras : {false, true}) {
        SCOPED_TRACE(::testing::Message() << k.Name << (subUnGroup ? ", SubUnGroup" : ", UnGroup")
                                          << (extras ? ", a block and a filtered row" : ""));
        auto grid = RecordGrid();
        if (extras) AddBlockAndFilteredRow(*grid);
        grid->Group(kKey);
        grid->SubGroup(3);
        ASSERT_EQ(grid->NumNodes(), 6);
        ExpectRules(*grid, "sub-grouped");
        k.Change(*grid);
        ExpectRules(*grid, "changed");
        if (subUnGroup && k.SubAfter >= 0) {
          grid->SubUnGroup(k.SubAfter);
          ExpectRules(*grid, "sub-ungrouped");
          EXPECT_EQ(grid->NumNodes(), 2) << "the sub-headers went";
        }
        grid->UnGroup();
        ExpectRules(*grid, "ungrouped");
        if (extras) {
          grid->RemoveLastFilter();
          ExpectRules(*grid, "filter gone");
        }
        ExpectRecords(*grid, k.After, extras);
      }
}

// Grouped on Key alone the grid reads r, Label, Extra, Sub, Num, the group values in Label
// (column 1). Taken out, that column hands them to the column that takes its place, so
// UnGroup still gives every record its key; moves, swaps and insertions carry them along.
TEST(GroupingColumnChanges, TheGroupValuesColumnTakenOutKeepsTheValues) {
  struct Case {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Change;
    std::vector<String> After;  // the captions once ungrouped ("" for a column put in)
  };
  const Case cases[] = {
      {"values column removed", [](TRivErodovOzar& G) { G.RemoveCols(1, 1); }, {"", "Extra", "Key", "Sub", "Num"}},
      {"values column and its neighbour removed", [](TRivErodovOzar& G) { G.RemoveCols(1, 2); }, {"", "Key", "Sub", "Num"}},
      {"values column removed as selected",
       [](TRivErodovOzar& G) {
         G.SetSelection(TGridRect{1, 1, 1, 1});
         G.RemoveSelectedCols();
       },
       {"", "Extra", "Key", "Sub", "Num"}},
      {"every column right of the nodes cut by the count", [](TRivErodovOzar& G) { G.SetColCount(1); }, {"", "Key"}},
      {"values column moved right", [](TRivErodovOzar& G) { G.MoveColumn(1, 2); }, {"", "Extra", "Key", "Label", "Sub", "Num"}},
      {"values column swapped", [](TRivErodovOzar& G) { G.SwapColumns(1, 3); }, {"", "Sub", "Extra", "Key", "Label", "Num"}},
      {"column put in before", [](TRivErodovOzar& G) { G.InsertCols(1, 1); }, {"", "", "Label", "Extra", "Key", "Sub", "Num"}},
  };
  for (const Case& k : cases)
    for (const bool extras : {false, true}) {
      SCOPED_TRACE(::testing::Message() << k.Name << (extras ? ", a block and a filtered row" : ""));
      auto grid = RecordGrid();
      if (extras) AddBlockAndFilteredRow(*grid);
      grid->Group(kKey);
      ASSERT_EQ(grid->NumNodes(), 2);
      k.Change(*grid);
      ExpectRules(*grid, "changed");
      grid->UnGroup();
      ExpectRules(*grid, "ungrouped");
      if (extras) {
        grid->RemoveLastFilter();
        ExpectRules(*grid, "filter gone");
      }
      ExpectRecords(*grid, k.After, extras);
    }
}

// A node the caller adds while sub-grouped over records and sub-headers (a group header too)
// keeps exactly its records when the sub-headers go, and when the group headers go after them,
// contracted or not.
TEST(GroupingColumnChanges, ACallersNodeAddedWhileSubGroupedKeepsItsRecords) {
  // Sub-grouped: 1 A, 2 x, 3 r1, 4 r2, 5 y, 6 r3, 7 B, 8 x, 9 r4, 10 z, 11 r5, 12 r6
  struct Case {
    int Row, Span;                     // the node, in the sub-grouped grid
    String First;                      // its record
    int SubUnGroupedSpan, UnGroupedSpan;
  };
  const Case cases[] = {
      {4, 3, "r2", 2, 2},  // r2, y, r3
      {3, 3, "r1", 2, 2},  // r1, r2, y: ends on a sub-header
      {6, 4, "r3", 3, 2},  // r3, B, x, r4: over a group header
      {2, 5, "", 0, 0},    // the sub-header x itself is a node: AddNode refuses it
  };
  for (const Case& k : cases)
    for (const bool contracted : {false, true})
      for (const bool subUnGroup : {true, false}) {
        SCOPED_TRACE(::testing::Message() << "node at " << k.Row << " over " << k.Span
                                          << (contracted ? ", contracted" : "") << (subUnGroup ? ", SubUnGroup" : ", UnGroup"));
        auto grid = RecordGrid();
        grid->Group(kKey);
        grid->SubGroup(3);
        ASSERT_EQ(grid->RowCount(), 13);
        const int nodes = grid->NumNodes();
        grid->AddNode(grid->RealRowIndex(k.Row), k.Span);
        if (k.First.empty()) {
          EXPECT_EQ(grid->NumNodes(), nodes);
          continue;
        }
        if (contracted) grid->ContractNode(grid->RealRowIndex(k.Row));
        ExpectRules(*grid, "node added");
        const auto expectNode = [&](int Span, const char* When) {
          SCOPED_TRACE(When);
          int row = 1;
          while (row < grid->RowCount() && grid->Cells(0, row) != k.First) ++row;
          ASSERT_LT(row, grid->RowCount());
          ASSERT_TRUE(grid->IsNode(row));
          EXPECT_EQ(grid->GetNodeSpan(row), Span);
          EXPECT_EQ(grid->GetNodeState(row), contracted);
          ExpectRules(*grid, When);
        };
        if (subUnGroup) {
          grid->SubUnGroup(3);
          expectNode(k.SubUnGroupedSpan, "sub-ungrouped");
        }
        grid->UnGroup();
        expectNode(k.UnGroupedSpan, "ungrouped");
        EXPECT_EQ(grid->AllRowCount(), 7);
      }
}

// A node graphic a column move left in column 1 is no node there; grouping on column 0 would
// bring it into column 0, where it became a node of the grouped grid over records of other
// groups: a sort within the groups then took it for a header and moved records into another
// group, whose value UnGroup gave them. Like a node of the caller's own, it keeps the grouping
// out, hidden in a row or not, and the grid stays as it was.
TEST(GroupingColumnChanges, ANodeGraphicThatWouldComeIntoColumnZeroKeepsTheGroupingOut) {
  const std::vector<String> keys = {"", "c", "b", "aa", "ab", "cc", ""};
  const std::vector<String> texts = {"H", "d", "ba", "bb", "d2", "a", "b"};
  for (const int hidden : {-1, 3}) {
    SCOPED_TRACE(::testing::Message() << "hidden row " << hidden);
    auto grid = MakeGrid(2, 7);
    grid->SetFixedCols(0);
    for (int r = 0; r < 7; ++r) {
      grid->SetCells(0, r, texts[static_cast<size_t>(r)]);
      grid->SetCells(1, r, keys[static_cast<size_t>(r)]);
    }
    grid->AddNode(3, 3);
    grid->MoveColumn(0, 1);  // the keys into column 0, the node graphic along into column 1
    ASSERT_EQ(grid->NumNodes(), 0);
    if (hidden >= 0) grid->HideRow(hidden);
    grid->Group(0);
    EXPECT_EQ(grid->GroupColumn(), -1);
    EXPECT_EQ(grid->AllRowCount(), 7);
    ExpectRules(*grid, "refused");
    if (hidden >= 0) grid->UnHideRow(hidden);
    for (int r = 0; r < 7; ++r) {
      EXPECT_EQ(grid->Cells(0, r), keys[static_cast<size_t>(r)]) << "row " << r;
      EXPECT_EQ(grid->Cells(1, r), texts[static_cast<size_t>(r)]) << "row " << r;
    }
    ASSERT_NE(grid->GetCellGraphic(1, 3), nullptr);
    EXPECT_EQ(grid->GetCellGraphic(1, 3)->CellIndex, 3) << "its span";
  }
}

}  // namespace
