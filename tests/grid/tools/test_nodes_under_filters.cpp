// Nodes under a filter: expanding a node shows only the rows the filter lets through.
#include <gtest/gtest.h>

#include <functional>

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

// A node's span counts its own rows, hidden or not: while a filter hides some of them the node
// neither takes in the rows after it nor lends them its level.
TEST(NodesUnderFilters, ANodeCoversOnlyItsOwnRowsWhileAFilterHidesSomeOfThem) {
  auto grid = NodeGrid();
  grid->ContractNode(1);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"n1", "n2", "d", "e"}));
  grid->ExpandNode(1);
  grid->ContractAll();
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"n1", "n2"}));
  grid->ExpandAll();

  auto tail = GridOf({{"n"}, {"a"}, {"drop"}, {"after"}});
  tail->AddNode(1, 3);  // its last row is filtered out
  TFilterData* f = tail->Filter()->Add();
  f->Column = 0;
  f->Condition = "!drop";
  tail->ApplyFilter();
  ASSERT_EQ(Column(*tail, 0), (std::vector<String>{"n", "a", "after"}));
  EXPECT_EQ(tail->GetParentRow(2), 1);
  EXPECT_EQ(tail->GetParentRow(3), -1) << "the row after the node is not its child";
  tail->ContractNode(1);
  EXPECT_EQ(Column(*tail, 0), (std::vector<String>{"n", "after"}));
}

// A filter taken off while a node is contracted leaves the node's rows hidden; expanding the
// node (alone or with all others) brings back every row it hid.
TEST(NodesUnderFilters, ExpandingAfterAFilterIsTakenOffShowsEveryRowTheNodeHid) {
  const std::vector<String> all{"n", "a", "b", "c", "d", "after"};
  for (bool expandAll : {false, true}) {
    auto grid = GridOf({{"n", "x"}, {"a", "y"}, {"b", "x"}, {"c", "y"}, {"d", "x"}, {"after", "x"}});
    grid->AddNode(1, 5);  // rows 1-5
    TFilterData* f = grid->Filter()->Add();
    f->Column = 1;
    f->Condition = "!y";
    grid->ApplyFilter();
    grid->ContractNode(1);
    ASSERT_EQ(Column(*grid, 0), (std::vector<String>{"n", "after"}));
    grid->RemoveLastFilter();
    if (expandAll)
      grid->ExpandAll();
    else
      grid->ExpandNode(1);
    EXPECT_EQ(Column(*grid, 0), all) << expandAll;
  }
}

// The rows a filter hid under a node contracted since stay hidden when the filter goes, however
// it goes, until the node opens.
TEST(NodesUnderFilters, AFilterTakenOffLeavesTheRowsOfANodeContractedSinceHidden) {
  struct Case {
    const char* Name;
    std::function<void(TGrid&)> Off;
  };
  const Case cases[] = {
      {"RemoveLastFilter", [](TGrid& g) { g.RemoveLastFilter(); }},
      {"FilterActive off", [](TGrid& g) { g.SetFilterActive(false); }},
      {"RemoveAllFilters", [](TGrid& g) { g.RemoveAllFilters(); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = GridOf({{"n", "x"}, {"a", "y"}, {"b", "x"}, {"c", "y"}, {"d", "x"}, {"after", "y"}});
    grid->AddNode(1, 5);  // rows 1-5
    TFilterData* f = grid->Filter()->Add();
    f->Column = 1;
    f->Condition = "!y";
    grid->SetFilterActive(true);
    grid->ContractNode(1);
    ASSERT_EQ(Column(*grid, 0), (std::vector<String>{"n"}));
    k.Off(*grid);
    EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"n", "after"}));
    EXPECT_TRUE(grid->CheckGridRules().empty()) << grid->CheckGridRules().front();
    grid->ExpandNode(1);
    EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"n", "a", "b", "c", "d", "after"}));
  }
}

}  // namespace
