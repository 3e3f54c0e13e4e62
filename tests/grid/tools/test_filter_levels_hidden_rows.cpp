// Filter levels over rows hidden otherwise: removing a level brings back only its own rows, in
// their places, and every shown row keeps mapping to its own real row.
#include <gtest/gtest.h>

#include "ToolsFixture.h"

using namespace gridtools;

namespace {

void Filter(TRivErodovOzar& Grid, int Col, const String& Condition) {
  Grid.Filter()->Clear();
  TFilterData* f = Grid.Filter()->Add();
  f->Column = static_cast<int16_t>(Col);
  f->Condition = Condition;
  Grid.ApplyFilter();
}

TEST(FilterLevelsHiddenRows, RemovingAFilterLeavesRowsHiddenByHandHiddenAndKeepsTheOrder) {
  auto grid = GridOf({{"keep", "1"}, {"drop", "2"}, {"byhand", "3"}, {"drop", "4"}, {"keep", "5"}, {"drop", "6"}, {"keep", "7"}});
  grid->HideRow(3);
  Filter(*grid, 0, "keep");
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"1", "5", "7"}));
  grid->RemoveLastFilter();
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"1", "2", "4", "5", "6", "7"}));
  EXPECT_TRUE(grid->IsHiddenRow(3));
  grid->UnHideRow(3);
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"1", "2", "3", "4", "5", "6", "7"}));

  // Hidden by hand while a filter is on: the filter's removal leaves it hidden too.
  Filter(*grid, 0, "keep");
  grid->HideRow(5);
  grid->RemoveAllFilters();
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"1", "2", "3", "4", "6", "7"}));
  grid->UnHideRowsAll();
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"1", "2", "3", "4", "5", "6", "7"}));
}

TEST(FilterLevelsHiddenRows, TwoLevelsMapEveryShownRowToItsOwnRealRow) {
  auto grid = GridOf({{"a", "x", "1"}, {"b", "x", "2"}, {"a", "y", "3"}, {"b", "y", "4"},
                      {"a", "x", "5"}, {"a", "y", "6"}, {"b", "x", "7"}, {"a", "x", "8"}});
  const auto all = Column(*grid, 2);
  grid->HideRow(1);  // by hand, before the filters
  Filter(*grid, 0, "a");
  Filter(*grid, 1, "x");
  ASSERT_EQ(Column(*grid, 2), (std::vector<String>{"5", "8"}));
  for (int r = 1; r < grid->RowCount(); ++r) {
    const int real = grid->RealRowIndex(r);
    EXPECT_EQ(grid->Cells(2, r), all[static_cast<size_t>(real - 1)]) << "shown row " << r;
    EXPECT_EQ(grid->DisplRowIndex(real), r);
    EXPECT_EQ(grid->GetAllCell(2, real), grid->Cells(2, r));
  }
  // Hidden rows read by their real index give their own texts, not the title's.
  for (int real = 1; real < grid->AllRowCount(); ++real)
    EXPECT_EQ(grid->GetAllCell(2, real), all[static_cast<size_t>(real - 1)]) << "real row " << real;

  EXPECT_TRUE(grid->RemoveLastFilter());
  EXPECT_EQ(Column(*grid, 2), (std::vector<String>{"3", "5", "6", "8"}));
  grid->RemoveAllFilters();
  EXPECT_EQ(Column(*grid, 2), (std::vector<String>{"2", "3", "4", "5", "6", "7", "8"}));
  grid->UnHideRow(1);
  EXPECT_EQ(Column(*grid, 2), all);
}

// A first level that hides every data row leaves the header as the only row, which the grid
// can then not keep fixed: a second level must still test the data rows only, so that the
// header is not hidden as a row and both levels bring back exactly the rows there were.
TEST(FilterLevelsHiddenRows, ASecondLevelAfterEveryDataRowWentLeavesTheHeader) {
  auto grid = GridOf({{"a", "1"}, {"b", "2"}, {"c", "3"}});
  Filter(*grid, 0, "x*");
  ASSERT_EQ(grid->RowCount(), 1);
  Filter(*grid, 0, "y*");
  EXPECT_EQ(grid->RowCount(), 1);
  EXPECT_EQ(grid->Cells(0, 0), "c0");
  EXPECT_EQ(grid->AllRowCount(), 4);
  grid->RemoveAllFilters();
  EXPECT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(grid->FixedRows(), 1);
  EXPECT_EQ(grid->Cells(0, 0), "c0");
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"1", "2", "3"}));
}

// A level hidden by a row list alone (no filter remembered the fixed rows then): a filter over
// it still brings the header back fixed when both levels go.
TEST(FilterLevelsHiddenRows, AFilterOverALevelHiddenByARowListKeepsTheHeaderFixed) {
  auto grid = GridOf({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
  grid->HideRowList({2});
  Filter(*grid, 0, "a");
  ASSERT_EQ(Column(*grid, 1), (std::vector<String>{"1"}));
  grid->RemoveAllFilters();
  EXPECT_EQ(grid->FixedRows(), 1);
  EXPECT_EQ(grid->Cells(0, 0), "c0");
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"1", "2", "3", "4"}));
}

}  // namespace
