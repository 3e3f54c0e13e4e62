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

}  // namespace
