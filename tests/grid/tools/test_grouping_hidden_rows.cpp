// Grouping while rows are hidden by a filter or by hand: the hidden rows keep the grouped
// column's values through Group and UnGroup.
#include <gtest/gtest.h>

#include <functional>

#include "ToolsFixture.h"

using namespace gridtools;

namespace {

TEST(GroupingHiddenRows, HiddenRowsKeepTheirGroupedValues) {
  struct Case {
    const char* Name;
    std::function<void(TGrid&)> Hide;
    std::function<void(TGrid&)> Show;
  };
  const Case cases[] = {
      {"filter",
       [](TGrid& g) {
         TFilterData* f = g.Filter()->Add();
         f->Column = 0;
         f->Condition = "!r2";
         g.ApplyFilter();
       },
       [](TGrid& g) { g.RemoveAllFilters(); }},
      {"by hand", [](TGrid& g) { g.HideRow(2); }, [](TGrid& g) { g.UnHideRowsAll(); }},
  };
  for (const Case& c : cases) {
    auto grid = GridOf({{"r1", "k1", "1"}, {"r2", "k2", "2"}, {"r3", "k1", "3"}, {"r4", "k2", "4"}});
    const auto keys = Column(*grid, 1);
    c.Hide(*grid);
    grid->Group(1);
    grid->UnGroup();
    c.Show(*grid);
    EXPECT_EQ(Column(*grid, 1), keys) << c.Name;
  }
}

void FilterOut(TRivErodovOzar& Grid, int Col, const String& Text) {
  TFilterData* f = Grid.Filter()->Add();
  f->Column = static_cast<int16_t>(Col);
  f->Condition = "!" + Text;
  Grid.ApplyFilter();
}

// A filter over a grouped grid, and one removed while grouped: each group calculates over its
// own shown rows and contracts its own rows, never the next group's header.
TEST(GroupingHiddenRows, GroupsCoverTheirOwnRowsWhateverAFilterHides) {
  auto grid = GridOf({{"", "A", "1"}, {"", "A", "2"}, {"", "A", "3"}, {"", "B", "10"}, {"", "B", "20"}});
  grid->SetFixedCols(1);
  grid->Group(1);
  FilterOut(*grid, 1, "2");
  grid->GroupSum(1);
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"4.00", "1", "3", "30.00", "10", "20"}));
  grid->ContractNode(grid->RealRowIndex(1));
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"4.00", "30.00", "10", "20"}));
  grid->ExpandAll();
  grid->RemoveAllFilters();
  grid->ContractAll();
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"4.00", "30.00"}));

  // Filtered before grouping: the row comes back inside its group.
  auto before = GridOf({{"", "r1", "g1"}, {"", "r2", "g2"}, {"", "r3", "g1"}, {"", "r4", "g2"}, {"", "r5", "g1"}});
  before->SetFixedCols(1);
  FilterOut(*before, 1, "r3");
  before->Group(2);
  before->RemoveAllFilters();
  ASSERT_EQ(Column(*before, 1), (std::vector<String>{"g1", "r1", "r3", "r5", "g2", "r4", "r2"}));
  before->ContractAll();
  EXPECT_EQ(Column(*before, 1), (std::vector<String>{"g1", "g2"}));
}

}  // namespace
