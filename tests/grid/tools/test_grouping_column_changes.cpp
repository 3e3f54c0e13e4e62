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
        if (extras) {
          grid->MergeCells(2, 1, 1, 2);  // E1 over r1 and r2, which stay together
          TFilterData* f = grid->Filter()->Add();
          f->Column = 1;
          f->Condition = "L*";
          grid->ApplyFilter();
          grid->Filter()->Clear();
          ASSERT_EQ(grid->RowCount(), 6);
        }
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
        ASSERT_EQ(grid->AllColCount(), static_cast<int>(k.After.size()));
        ASSERT_EQ(grid->RowCount(), static_cast<int>(kRecords.size()) + 1);
        for (int c = 0; c < grid->AllColCount(); ++c) {
          const String& caption = k.After[static_cast<size_t>(c)];
          EXPECT_EQ(grid->Cells(c, 0), caption) << "column " << c;
          const auto from = std::find(kCaptions.begin(), kCaptions.end(), caption);
          const size_t was = caption.empty() && c > 0 ? kCaptions.size() : static_cast<size_t>(from - kCaptions.begin());
          for (size_t r = 0; r < kRecords.size(); ++r) {
            String want = was < kCaptions.size() ? kRecords[r][was] : String();
            if (extras && was == 2 && r == 1) want = "E1";  // under the block
            EXPECT_EQ(grid->Cells(c, static_cast<int>(r) + 1), want) << "column " << caption << ", record " << r + 1;
          }
          if (caption == "Key") {
            EXPECT_EQ(grid->ColWidths(c), kKeyWidth);
          }
        }
      }
}

// A node the caller adds while sub-grouped, over a record, the next sub-header and that
// sub-group's record, keeps exactly its two records when the sub-headers go, contracted or not.
TEST(GroupingColumnChanges, ACallersNodeAddedWhileSubGroupedKeepsItsRecords) {
  for (const bool contracted : {false, true})
    for (const bool subUnGroup : {true, false}) {
      SCOPED_TRACE(::testing::Message() << (contracted ? "contracted" : "expanded")
                                        << (subUnGroup ? ", SubUnGroup" : ", UnGroup"));
      auto grid = RecordGrid();
      grid->Group(kKey);
      grid->SubGroup(3);
      // 1 A, 2 x, 3 r1, 4 r2, 5 y, 6 r3, 7 B, 8 x, 9 r4, 10 z, 11 r5, 12 r6
      ASSERT_EQ(grid->Cells(0, 4), "r2");
      ASSERT_TRUE(grid->IsNode(5));
      grid->AddNode(grid->RealRowIndex(4), 3);
      if (contracted) grid->ContractNode(grid->RealRowIndex(4));
      ExpectRules(*grid, "node added");
      const int records = subUnGroup ? 3 : 2;  // the group header stays above with SubUnGroup
      if (subUnGroup)
        grid->SubUnGroup(3);
      else
        grid->UnGroup();
      ExpectRules(*grid, "sub-headers gone");
      ASSERT_EQ(grid->Cells(0, records), "r2");
      ASSERT_TRUE(grid->IsNode(records));
      EXPECT_EQ(grid->GetNodeSpan(records), 2) << "r2 and r3";
      EXPECT_EQ(grid->GetNodeState(records), contracted);
      if (contracted && subUnGroup) {
        EXPECT_TRUE(grid->IsNode(records + 1)) << "the header of B";
      } else {
        EXPECT_EQ(grid->Cells(0, records + 1), contracted ? "r4" : "r3");
      }
      if (subUnGroup) {
        grid->UnGroup();
        ExpectRules(*grid, "ungrouped");
        ASSERT_TRUE(grid->IsNode(2));
        EXPECT_EQ(grid->GetNodeSpan(2), 2);
      }
    }
}

}  // namespace
