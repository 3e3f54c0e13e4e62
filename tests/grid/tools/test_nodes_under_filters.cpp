// Nodes under a filter: expanding a node shows only the rows the filter lets through.
#include <gtest/gtest.h>

#include "ToolsFixture.h"

using namespace gridtools;

namespace {

std::unique_ptr<TGrid> NodeGrid() {
  auto grid = GridOf({{"n1"}, {"a"}, {"drop"}, {"b"}, {"c"}, {"n2"}, {"d"}, {"drop"}, {"e"}});
  grid->AddNode(1, 5);  // rows 1-5
  grid->AddNode(6, 4);  // rows 6-9
  TFilterData* f = grid->Filter()->Add();
  f->Column = 0;
  f->Condition = "!drop";
  grid->ApplyFilter();
  return grid;
}

TEST(NodesUnderFilters, ExpandingShowsOnlyTheRowsTheFilterLetsThrough) {
  const std::vector<String> filtered{"n1", "a", "b", "c", "n2", "d", "e"};
  auto grid = NodeGrid();
  ASSERT_EQ(Column(*grid, 0), filtered);
  grid->ContractNode(1);
  grid->ExpandNode(1);
  EXPECT_EQ(Column(*grid, 0), filtered);
  grid->ContractAll();
  grid->ExpandAll();
  EXPECT_EQ(Column(*grid, 0), filtered);
}

}  // namespace
