// Tree nodes: levels, expanding and contracting (nested too), the parent row, row mapping of
// rows hidden in contracted nodes, and inserting and removing rows inside and between nodes.
#include <gtest/gtest.h>

#include <functional>

#include "grid/RivGridFixture.h"
#include "grid/base/BaseGridUndoRedo.h"
#include "grid/tools/GridFilter.h"

namespace {

using rivgrid::FillNamed;
using rivgrid::MakeGrid;

std::vector<String> Column0(TRivErodovOzar& Grid) {
  std::vector<String> texts;
  for (int r = 0; r < Grid.RowCount(); ++r) texts.push_back(Grid.Cells(0, r));
  return texts;
}

std::vector<String> Names(std::initializer_list<int> Rows) {
  std::vector<String> texts;
  for (int r : Rows) texts.push_back("r" + IntToStr(r));
  return texts;
}

int Level(TRivErodovOzar& Grid, int ARow) {
  return Grid.HasCellProperties(0, ARow) ? Grid.GetCellProperties(0, ARow)->NodeLevel() : 0;
}

TEST(GridNodes, AddContractExpandMapsHiddenRows) {
  auto grid = MakeGrid(3, 10);
  FillNamed(*grid);
  grid->AddNode(1, 4);
  EXPECT_TRUE(grid->HasNodes());
  EXPECT_EQ(grid->NumNodes(), 1);
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(Level(*grid, r), 1) << r;
  EXPECT_EQ(Level(*grid, 5), 0);
  EXPECT_EQ(grid->GetNodeSpan(1), 4);
  EXPECT_EQ(grid->GetNodeLevel(1), 1);
  EXPECT_EQ(grid->GetNodeLevel(2), -1);  // inside the node, but not a node row
  EXPECT_EQ(grid->GetNodeSpan(2), -1);

  grid->ContractNode(1);
  EXPECT_TRUE(grid->GetNodeState(1));
  EXPECT_EQ(grid->RowCount(), 7);
  EXPECT_EQ(Column0(*grid), Names({0, 1, 5, 6, 7, 8, 9}));
  EXPECT_EQ(grid->RealRowIndex(2), 5);
  EXPECT_EQ(grid->DisplRowIndex(5), 2);
  EXPECT_EQ(grid->GetAllCell(1, 3), "1:3");  // a hidden row is read by its real index

  grid->ExpandNode(1);
  EXPECT_FALSE(grid->GetNodeState(1));
  EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(grid->NumHiddenRows(), 0);

  // SetNodeState goes through the same operations; a span-1 node only changes its mark.
  grid->SetNodeState(1, true);
  EXPECT_EQ(grid->RowCount(), 7);
  grid->SetNodeState(1, false);
  grid->AddNode(7, 1);
  grid->ContractNode(7);
  EXPECT_TRUE(grid->GetNodeState(7));
  EXPECT_EQ(grid->RowCount(), 10);
}

// Outer node rows 1..6, inner node rows 2..4.
std::unique_ptr<rivgrid::TGrid> NestedGrid() {
  auto grid = MakeGrid(3, 10);
  FillNamed(*grid);
  grid->AddNode(1, 6);
  grid->AddNode(2, 3);
  return grid;
}

TEST(GridNodes, NestedContractionHidesTheWholeSpanAndExpandsInOrder) {
  auto grid = NestedGrid();
  const int levels[] = {0, 1, 2, 2, 2, 1, 1, 0};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(Level(*grid, r), levels[r]) << r;

  grid->ContractNode(2);
  EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 5, 6, 7, 8, 9}));
  grid->ContractNode(1);
  EXPECT_EQ(Column0(*grid), Names({0, 1, 7, 8, 9}));
  EXPECT_EQ(grid->RealRowIndex(2), 7);
  // The inner node went out marked expanded: the outer node shows everything at once.
  grid->ExpandNode(1);
  EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_FALSE(grid->GetNodeState(2));
  EXPECT_EQ(grid->NumHiddenRows(), 0);
}

// An inner node whose span reaches past the outer one's: expanding the outer node shows its
// own rows only, so the inner node stays contracted and its rows come back through it.
TEST(GridNodes, AnInnerNodeReachingPastTheOuterSpanStaysContracted) {
  auto grid = MakeGrid(3, 10);
  FillNamed(*grid);
  grid->AddNode(1, 2);
  grid->AddNode(2, 3);
  grid->ContractNode(2);
  grid->ContractNode(1);
  EXPECT_EQ(Column0(*grid), Names({0, 1, 5, 6, 7, 8, 9}));
  grid->ExpandNode(1);
  EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 5, 6, 7, 8, 9}));
  EXPECT_TRUE(grid->GetNodeState(2));
  grid->ExpandNode(2);
  EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// An inner node shown by hand under its contracted outer node and then contracted itself:
// ExpandAll shows the outer node's rows past the inner node's span too.
TEST(GridNodes, ExpandAllShowsTheOuterRowsPastAContractedInnerNode) {
  auto grid = MakeGrid(3, 9);
  FillNamed(*grid);
  grid->AddNode(4, 4);
  grid->AddNode(5, 2);
  grid->ContractNode(4);
  grid->UnHideRow(5);
  grid->ContractNode(5);
  EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 8}));
  grid->ExpandAll();
  EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(grid->NumHiddenRows(), 0);
}

// With ExpandOne, opening a node closes the other open nodes, but not those it lies in: closing
// them would hide the very node being opened.
TEST(GridNodes, ExpandOneLeavesTheNodesAroundTheOneOpenedOpen) {
  auto grid = MakeGrid(3, 12);
  FillNamed(*grid);
  grid->AddNode(1, 6);  // rows 1..6, with rows 3..5 nested
  grid->AddNode(3, 3);
  grid->AddNode(8, 3);  // rows 8..10
  grid->ContractNode(3);
  grid->CellNode()->SetExpandOne(true);
  grid->ExpandNode(3);
  EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 11}));
  EXPECT_FALSE(grid->GetNodeState(1));
  EXPECT_FALSE(grid->GetNodeState(3));
  EXPECT_TRUE(grid->GetNodeState(8));
  EXPECT_TRUE(grid->CheckGridRules().empty());
}

// The nodes live in column 0: a column swap or move that takes column 0's cells elsewhere takes
// every node along, and the rows a contracted node hid are shown again, not left hidden with no
// node to show them; a node brought into column 0 counts again, open.
TEST(GridNodes, ColumnZeroMovedAwayTakesTheNodesAndShowsTheirRows) {
  const struct {
    const char* name;
    std::function<void(TRivErodovOzar&)> act, back;
  } cases[] = {
      {"swap 0 and 1", [](TRivErodovOzar& G) { G.SwapColumns(0, 1); }, [](TRivErodovOzar& G) { G.SwapColumns(1, 0); }},
      {"swap 2 and 0", [](TRivErodovOzar& G) { G.SwapColumns(2, 0); }, [](TRivErodovOzar& G) { G.SwapColumns(0, 2); }},
      {"move 0 to 2", [](TRivErodovOzar& G) { G.MoveColumn(0, 2); }, [](TRivErodovOzar& G) { G.MoveColumn(2, 0); }},
      {"move 1 to 0", [](TRivErodovOzar& G) { G.MoveColumn(1, 0); }, [](TRivErodovOzar& G) { G.MoveColumn(0, 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = NestedGrid();
    grid->ContractNode(2);
    grid->ContractNode(1);
    c.act(*grid);
    EXPECT_EQ(grid->RowCount(), 10);
    EXPECT_EQ(grid->NumNodes(), 0);
    EXPECT_TRUE(grid->CheckGridRules().empty());
    c.back(*grid);
    EXPECT_EQ(grid->NumNodes(), 2);
    EXPECT_FALSE(grid->GetNodeState(1));
    EXPECT_FALSE(grid->GetNodeState(2));
    EXPECT_TRUE(grid->CheckGridRules().empty());
    grid->ContractNode(1);
    EXPECT_EQ(Column0(*grid), Names({0, 1, 7, 8, 9}));
  }
}

// Spans and sub-node counts stop at the largest integer instead of wrapping round to a
// negative span, which would mean "up to the next node" instead.
TEST(GridNodes, SpansGrowNoFurtherThanTheLargestInteger) {
  auto grid = MakeGrid(3, 6);
  FillNamed(*grid);
  grid->AddNode(1, 2);
  grid->SetNodeSpan(1, 2147483647);
  grid->InsertChildRow(2, 0);
  EXPECT_EQ(grid->GetNodeSpan(1), 2147483647);
  grid->UpdateSubNodeCount(1, 2147483647);
  grid->UpdateSubNodeCount(1, 1);
  EXPECT_EQ(grid->GetSubNodeCount(1), 2147483647);
  grid->SetNodeSpan(1, -2147483647 - 1);
  grid->UpdateNodeSpan(1, -1);
  EXPECT_EQ(grid->GetNodeSpan(1), -2147483647 - 1);
}

TEST(GridNodes, ExpandAllAndContractAllLeaveTheFilterLevelsAlone) {
  auto grid = NestedGrid();
  grid->ContractNode(2);
  grid->ContractNode(1);
  grid->ExpandAll();
  EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(grid->NumHiddenRows(), 0);

  grid->ContractAll();
  EXPECT_EQ(Column0(*grid), Names({0, 1, 7, 8, 9}));
  EXPECT_TRUE(grid->GetNodeState(1));
  EXPECT_EQ(grid->FilterLevel(), 0);
  grid->ExpandAll();
  EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  // ExpandOne: opening one node closes the one open before; ExpandAll still opens all.
  auto two = MakeGrid(3, 8);
  FillNamed(*two);
  two->AddNode(1, 3);
  two->AddNode(4, 3);
  two->CellNode()->SetExpandOne(true);
  two->ContractAll();
  two->ExpandNode(1);
  EXPECT_EQ(Column0(*two), Names({0, 1, 2, 3, 4, 7}));
  two->ExpandNode(4);
  EXPECT_EQ(Column0(*two), Names({0, 1, 4, 5, 6, 7}));
  two->ExpandAll();
  EXPECT_EQ(two->RowCount(), 8);
  EXPECT_EQ(two->NumHiddenRows(), 0);
}

// A span past the last row, up to the largest integer, covers the rest of the grid.
TEST(GridNodes, ASpanPastTheLastRowCoversTheRest) {
  for (int span : {100, 2147483647}) {
    SCOPED_TRACE(span);
    auto grid = MakeGrid(3, 10);
    FillNamed(*grid);
    grid->AddNode(2, span);
    EXPECT_EQ(grid->GetParentRow(5), 2);
    grid->ContractNode(2);
    EXPECT_EQ(Column0(*grid), Names({0, 1, 2}));
    grid->ExpandNode(2);
    grid->ContractAll();
    EXPECT_EQ(Column0(*grid), Names({0, 1, 2}));
    grid->ExpandAll();
    // A row removed above the node ends its span at the last row.
    grid->RemoveRows(1, 1);
    EXPECT_EQ(grid->GetNodeSpan(1), 8);
    grid->ContractNode(1);
    EXPECT_EQ(Column0(*grid), Names({0, 2}));
    grid->ExpandAll();
    EXPECT_EQ(Column0(*grid), Names({0, 2, 3, 4, 5, 6, 7, 8, 9}));
  }
}

// A node added with a span past the last row ends at the last row, counted in real rows (the
// rows hidden after it are rows of the grid): rows appended later are no rows of it.
TEST(GridNodes, ANodeAddedPastTheLastRowEndsThere) {
  struct Case {
    int Span, Hidden, Expected;
  };
  for (const Case k : {Case{100, -1, 8}, Case{2147483647, -1, 8}, Case{100, 7, 8}, Case{8, -1, 8}, Case{3, -1, 3}}) {
    SCOPED_TRACE(k.Span);
    auto grid = MakeGrid(3, 10);
    FillNamed(*grid);
    if (k.Hidden >= 0) grid->HideRow(k.Hidden);
    grid->AddNode(2, k.Span);
    EXPECT_EQ(grid->GetNodeSpan(2), k.Expected);
    EXPECT_TRUE(grid->CheckGridRules({}, true).empty()) << grid->CheckGridRules({}, true).front();
    grid->AddRow();
    grid->ContractNode(2);
    EXPECT_EQ(grid->Cells(0, grid->RowCount() - 1), String()) << "the row added stays shown";
  }
}

TEST(GridNodes, ParentRowsAndSpanTypes) {
  auto grid = NestedGrid();
  struct {
    int Row, Parent;
  } const cases[] = {{0, -1}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 1}, {6, 1}, {7, -1}};
  for (const auto& c : cases) EXPECT_EQ(grid->GetParentRow(c.Row), c.Parent) << c.Row;
  // With the inner node contracted the rows below it are found by their display rows.
  grid->ContractNode(2);
  EXPECT_EQ(grid->GetParentRow(3), 1);  // real row 5
  EXPECT_EQ(grid->GetParentRow(5), -1);  // real row 7
  grid->ExpandAll();

  EXPECT_EQ(grid->GetNodeSpanType(1), 0);
  EXPECT_EQ(grid->GetNodeSpanType(3), 2);  // row 4 is on the same level
  EXPECT_EQ(grid->GetNodeSpanType(4), 1);  // row 5 is a level up
  EXPECT_EQ(grid->GetNodeSpanType(9), 1);  // last row
}

TEST(GridNodes, RemovingNodesRestoresRowsAndLevels) {
  auto grid = NestedGrid();
  grid->ContractNode(2);
  grid->RemoveNode(2);
  EXPECT_EQ(grid->RowCount(), 10);
  EXPECT_FALSE(grid->IsNode(2));
  EXPECT_EQ(Level(*grid, 3), 1);
  EXPECT_EQ(grid->NumNodes(), 1);

  grid->ContractNode(1);
  grid->Clear();  // clearing the grid removes every node
  EXPECT_EQ(grid->NumNodes(), 0);
  EXPECT_FALSE(grid->HasNodes());
  EXPECT_EQ(grid->RowCount(), 10);
  EXPECT_EQ(grid->NumHiddenRows(), 0);
  EXPECT_EQ(Level(*grid, 1), 0);
}

TEST(GridNodes, NodeGlyphHitsFollowLevelIndentAndNodeType) {
  auto grid = NestedGrid();
  struct {
    TNodeType Type;
    int Row, X;
    bool Hit;
  } const cases[] = {
      {cnXP, 1, 4, false},  {cnXP, 1, 5, true},   {cnXP, 1, 15, true}, {cnXP, 1, 16, false},
      {cnXP, 2, 16, false}, {cnXP, 2, 17, true},  {cnXP, 2, 27, true}, {cn3D, 1, 1, true},
      {cn3D, 1, 17, true},  {cn3D, 1, 18, false}, {cnLeaf, 1, 19, true}, {cnLeaf, 1, 20, false},
  };
  for (const auto& c : cases) {
    grid->CellNode()->SetNodeType(c.Type);
    EXPECT_EQ(grid->IsInNodeGlyph(c.Row, c.X), c.Hit) << c.Type << " row " << c.Row << " x " << c.X;
  }
  grid->MouseActions()->PreciseNodeClick = false;
  EXPECT_TRUE(grid->IsInNodeGlyph(1, 500));
}

TEST(GridChildRows, InsertAndRemoveKeepSpansOfEveryEnclosingNode) {
  auto grid = NestedGrid();
  // A child row inside the inner node lengthens both nodes and takes the inner level.
  grid->InsertChildRow(3, 0);
  EXPECT_EQ(grid->Cells(0, 3), "");
  EXPECT_EQ(grid->Cells(0, 4), "r3");
  EXPECT_EQ(grid->GetNodeSpan(2), 4);
  EXPECT_EQ(grid->GetNodeSpan(1), 7);
  EXPECT_EQ(Level(*grid, 3), 2);
  grid->RemoveChildRow(3);
  EXPECT_EQ(grid->GetNodeSpan(2), 3);
  EXPECT_EQ(grid->GetNodeSpan(1), 6);
  EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  // On a node row with InsertAt 0 the new row goes under it and takes the node row's texts.
  grid->InsertChildRow(2, 0);
  EXPECT_TRUE(grid->IsNode(2));
  EXPECT_EQ(grid->Cells(1, 2), "");
  EXPECT_EQ(grid->Cells(1, 3), "1:2");
  EXPECT_EQ(grid->Cells(0, 3), "r2");
  EXPECT_EQ(grid->GetNodeSpan(2), 4);
  EXPECT_EQ(grid->GetSubNodeCount(2), 1);
  EXPECT_EQ(grid->GetNodeSpan(1), 7);
}

TEST(GridChildRows, OneRowInsertsAndRemovalsChooseByParentAndKeepHiddenRowsInPlace) {
  auto grid = MakeGrid(3, 10);
  FillNamed(*grid);
  grid->AddNode(5, 3);  // rows 5..7
  grid->ContractNode(5);
  // Row 2 lies outside every node: a normal row; the rows hidden below keep their places.
  grid->InsertOneRow(2);
  EXPECT_EQ(grid->GetNodeSpan(6), 3);
  grid->ExpandNode(6);  // the node's real row moved down by one
  EXPECT_EQ(Column0(*grid), (std::vector<String>{"r0", "r1", "", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"}));

  // Inside the node: a child row; removing it shortens the node again.
  grid->InsertOneRow(7);
  EXPECT_EQ(grid->GetNodeSpan(6), 4);
  grid->RemoveOneRow(7);
  EXPECT_EQ(grid->GetNodeSpan(6), 3);
  grid->RemoveOneRow(2);
  EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(grid->GetNodeSpan(5), 3);
}

// A node row hidden by hand or by a filter still owns its rows: a child row removed by
// RemoveOneRow leaves the node's sub-node count, as with the node row shown.
TEST(GridChildRows, OneRowRemovalFindsAParentHiddenByHandOrAFilter) {
  for (const bool byFilter : {false, true}) {
    SCOPED_TRACE(byFilter ? "by a filter" : "by hand");
    auto grid = MakeGrid(3, 10);
    FillNamed(*grid);
    grid->AddNode(2, 3);  // rows 2..4
    grid->InsertOneRow(3);
    ASSERT_EQ(grid->GetSubNodeCount(2), 1);
    if (byFilter)
      grid->HideRowList({2});
    else
      grid->HideRow(2);
    grid->RemoveOneRow(2);  // the child row, now at display row 2
    grid->UnHideRowsAll();
    EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(grid->GetNodeSpan(2), 3);
    EXPECT_EQ(grid->GetSubNodeCount(2), 0);
  }
}

// A contracted node's rows lie hidden between its node row and the next row: removing those two
// as one run leaves them between their neighbours. A child row removed takes its control along.
TEST(GridChildRows, RemovedRowsAroundAContractedNodeLeaveItsRowsInPlace) {
  auto grid = MakeGrid(3, 10);
  FillNamed(*grid);
  grid->AddNode(2, 3);  // rows 2..4
  grid->ContractNode(2);
  grid->RemoveRows(2, 2);  // r2 and r5
  grid->UnHideRowsAll();
  EXPECT_EQ(Column0(*grid), Names({0, 1, 3, 4, 6, 7, 8, 9}));

  auto nodes = MakeGrid(3, 10);
  FillNamed(*nodes);
  nodes->AddNode(1, 4);  // rows 1..4
  TControl removed(nullptr), below(nullptr);
  nodes->FControlList->AddControl(1, 3, &removed);
  nodes->FControlList->AddControl(1, 5, &below);
  nodes->RemoveChildRow(3);
  ASSERT_EQ(nodes->FControlList->Count(), 1);
  EXPECT_EQ(nodes->FControlList->ControlAt(0)->Control(), &below);
  EXPECT_EQ(nodes->FControlList->ControlAt(0)->Y(), 4);
}

// The node routines that take real rows, given a row hidden inside a contracted node, change
// that row (its node shown first) or nothing; never the shown row that stands in its place.
// Nodes: r1..r3 with r2..r3 nested in it, r4..r6; r1 contracted, so r2 and r3 are hidden.
TEST(GridChildRows, RoutinesGivenAHiddenRealRowNeverChangeTheRowShownInItsPlace) {
  const struct {
    const char* name;
    std::function<void(TRivErodovOzar&)> act;
    std::vector<String> shown;  // column 0 afterwards
    std::vector<int> nodeRows;  // real rows of the shown nodes afterwards
    std::vector<int> contracted;
  } cases[] = {
      {"remove child row", [](TRivErodovOzar& G) { G.RemoveChildRow(3); },
       Names({0, 1, 2, 4, 5, 6, 7, 8, 9}), {1, 2, 3}, {}},
      {"insert child row", [](TRivErodovOzar& G) { G.InsertChildRow(3, 1); },
       {"r0", "r1", "r2", "r3", "", "r4", "r5", "r6", "r7", "r8", "r9"}, {1, 2, 5}, {}},
      {"add node", [](TRivErodovOzar& G) { G.AddNode(3, 1); }, Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
       {1, 2, 3, 4}, {}},
      {"summary row", [](TRivErodovOzar& G) { G.SetSummaryRow(3); }, Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
       {1, 2, 4}, {}},
      {"remove node", [](TRivErodovOzar& G) { G.RemoveNode(2); }, Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), {1, 4},
       {}},
      {"contract node", [](TRivErodovOzar& G) { G.ContractNode(2); }, Names({0, 1, 4, 5, 6, 7, 8, 9}), {1, 4}, {1}},
      {"expand node", [](TRivErodovOzar& G) { G.ExpandNode(2); }, Names({0, 1, 4, 5, 6, 7, 8, 9}), {1, 4}, {1}},
      {"row hidden by hand", [](TRivErodovOzar& G) { G.HideRow(8), G.RemoveChildRow(8), G.AddNode(8, 1); },
       Names({0, 1, 4, 5, 6, 7, 9}), {1, 4}, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = MakeGrid(3, 10);
    FillNamed(*grid);
    grid->AddNode(1, 3);
    grid->AddNode(2, 2);
    grid->AddNode(4, 3);
    grid->ContractNode(1);
    c.act(*grid);
    EXPECT_EQ(Column0(*grid), c.shown);
    std::vector<int> nodes, contracted;
    for (int r = 0; r < grid->RowCount(); ++r) {
      if (grid->IsNode(r)) nodes.push_back(grid->RealRowIndex(r));
      if (grid->GetNodeState(r)) contracted.push_back(grid->RealRowIndex(r));
    }
    EXPECT_EQ(nodes, c.nodeRows);
    EXPECT_EQ(contracted, c.contracted);
    EXPECT_EQ(grid->IsSummary(3), c.name == std::string("summary row"));
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

}  // namespace

namespace {

// Showing every hidden row leaves no node marked contracted over rows that show: the node is
// opened, whether its own row was shown, hidden by hand or nested in another contracted node.
TEST(GridNodes, ShowingAllHiddenRowsOpensTheContractedNodes) {
  const struct {
    const char* name;
    std::function<void(TRivErodovOzar&)> act;
  } cases[] = {
      {"node shown", [](TRivErodovOzar& G) { G.ContractNode(2); }},
      {"node hidden by hand", [](TRivErodovOzar& G) { G.ContractNode(2), G.HideRow(2); }},
      {"nested, both hidden by hand", [](TRivErodovOzar& G) { G.ContractNode(2), G.ContractNode(1), G.HideRows(1, 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = NestedGrid();
    c.act(*grid);
    EXPECT_TRUE(grid->CheckGridRules().empty());
    grid->UnHideRowsAll();
    EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(grid->GetNodeState(1));
    EXPECT_FALSE(grid->GetNodeState(2));
    EXPECT_TRUE(grid->CheckGridRules().empty());
    grid->ContractNode(2);  // the node still works
    EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 5, 6, 7, 8, 9}));
  }
}

// A node row a filter hid is still data and still owns its rows: a child row put under one of
// them makes that node (and every node around it) one row longer, so its last row stays its own.
// With the header row hidden too, the row shown in its place is still a data row of the node.
TEST(GridChildRows, AChildRowJoinsTheSpanOfANodeAFilterHid) {
  const struct {
    const char* name;
    bool nested;
    std::vector<int> hidden;
    int innerSpan, outerSpan;
  } cases[] = {{"alone", false, {2}, 4, -1},
               {"inside a shown node", true, {2}, 4, 7},
               {"the header row hidden too", false, {0, 1, 2}, 4, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = MakeGrid(3, 10);
    FillNamed(*grid);
    if (c.nested) grid->AddNode(1, 6);  // rows 1..6
    grid->AddNode(2, 3);                // rows 2..4
    grid->HideRowList(c.hidden);
    grid->InsertChildRow(3, 1);  // under r3
    EXPECT_TRUE(grid->CheckGridRules().empty());
    grid->UnHideRowList();
    grid->SetFilterLevel(0);
    EXPECT_EQ(Column0(*grid), (std::vector<String>{"r0", "r1", "r2", "r3", "", "r4", "r5", "r6", "r7", "r8", "r9"}));
    EXPECT_EQ(grid->GetNodeSpan(2), c.innerSpan);
    EXPECT_EQ(grid->GetNodeSpan(1), c.outerSpan);
    EXPECT_EQ(grid->GetParentRow(5), 2);  // r4, still the node's last row
    const int inner = c.nested ? 2 : 1;
    EXPECT_EQ(Level(*grid, 4), inner);
    EXPECT_EQ(Level(*grid, 5), inner);
    EXPECT_TRUE(grid->CheckGridRules().empty());
    grid->ContractNode(2);
    EXPECT_EQ(Column0(*grid), (std::vector<String>{"r0", "r1", "r2", "r5", "r6", "r7", "r8", "r9"}));
  }
}

// A node's graphic taken out of its cell takes the node along, as RemoveNode does: the rows a
// contracted one hid come back and the count drops, whatever graphic comes in its place, also
// when the cell's whole properties object is replaced. The row keeps the level of the nodes
// still around it, whatever object holds column 0 now.
TEST(GridNodes, AGraphicSetOverANodeTakesTheNodeAndShowsItsRows) {
  const struct {
    const char* Name;
    std::function<void(TRivErodovOzar&, int)> Replace;
    bool FreesTheNode;  // the grid frees the node's graphic (replaced, or with the properties holding it)
  } cases[] = {
      {"none", [](TRivErodovOzar& g, int r) { g.SetCellGraphicObject(0, r, nullptr); }, false},
      {"another graphic", [](TRivErodovOzar& g, int r) { g.SetCellGraphicObject(0, r, new TCellGraphic()); }, true},
      {"new properties", [](TRivErodovOzar& g, int r) { g.SetCellProperties(0, r, new TCellProperties(&g, 0, r)); }, true},
  };
  for (const auto& k : cases)
    for (const int row : {1, 2}) {  // the outer node, the one nested in it
      SCOPED_TRACE(std::string(k.Name) + " over the node in row " + std::to_string(row));
      auto grid = NestedGrid();
      grid->ContractNode(row);
      // Where the graphic is only let go, the caller took it.
      std::unique_ptr<TObject> node(k.FreesTheNode ? nullptr : grid->GetCellGraphicObject(0, row));
      k.Replace(*grid, row);
      EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
      EXPECT_EQ(grid->NumNodes(), 1);
      EXPECT_FALSE(grid->IsNode(row));
      EXPECT_EQ(Level(*grid, row), row - 1);
      EXPECT_EQ(Level(*grid, 3), 1);
      EXPECT_TRUE(grid->CheckGridRules({}, true).empty());
    }
}

// A node's cell emptied by its slot leaves the object to the caller, who took it: the node
// leaves the grid as RemoveNode takes it, the rows a contracted one hid come back and the count
// drops. A node whose slot a move copied into another row first stays a node there.
TEST(GridNodes, ANodesCellClearedByItsSlotTakesTheNodeUnlessItMoved) {
  for (const int row : {1, 2})
    for (const bool contracted : {false, true}) {
      SCOPED_TRACE(std::string(contracted ? "contracted" : "expanded") + " node in row " + std::to_string(row));
      auto grid = NestedGrid();
      if (contracted) grid->ContractNode(row);
      std::unique_ptr<TObject> props(grid->GetRawCellObject(0, row));
      std::unique_ptr<TObject> node(grid->GetCellGraphicObject(0, row));
      grid->ClearCellAndObject(0, row);
      std::vector<String> names = Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
      names[static_cast<size_t>(row)] = "";
      EXPECT_EQ(Column0(*grid), names);
      EXPECT_EQ(grid->NumNodes(), 1);
      EXPECT_FALSE(grid->IsNode(row));
      EXPECT_TRUE(grid->CheckGridRules().empty());
    }
  auto grid = NestedGrid();
  grid->SetRawCell(0, 7, grid->GetRawCell(0, 2));
  grid->SetRawCellObject(0, 7, grid->GetRawCellObject(0, 2));
  grid->ClearCellAndObject(0, 2);
  EXPECT_EQ(grid->NumNodes(), 2);
  EXPECT_TRUE(grid->IsNode(7));
  EXPECT_FALSE(grid->IsNode(2));
}

}  // namespace

namespace {

// A child row taken out from under a node row a filter hid leaves that node, and every node
// around it, as the same removal leaves them with the node row shown: one row shorter, one
// sub-node fewer, the levels of the rows left as they were.
TEST(GridChildRows, AChildRowLeavesTheNodeAFilterHidAsItLeavesAShownOne) {
  struct Outcome {
    std::vector<String> shown;
    std::vector<int> spans, subNodes, levels;
  };
  const auto run = [](bool nested, bool filtered) {
    auto grid = MakeGrid(3, 10);
    FillNamed(*grid);
    if (nested) grid->AddNode(1, 6);  // rows 1..6
    grid->AddNode(2, 3);              // rows 2..4
    if (filtered) grid->HideRowList({2});
    grid->RemoveChildRow(3);
    EXPECT_TRUE(grid->CheckGridRules().empty());
    if (filtered) {
      grid->UnHideRowList();
      grid->SetFilterLevel(0);
    }
    Outcome o{Column0(*grid), {}, {}, {}};
    for (int r = 0; r < grid->RowCount(); ++r) {
      o.spans.push_back(grid->GetNodeSpan(r));
      o.subNodes.push_back(grid->GetSubNodeCount(r));
      o.levels.push_back(Level(*grid, r));
    }
    return o;
  };
  for (bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "inside a shown node" : "alone");
    const Outcome shown = run(nested, false), filtered = run(nested, true);
    EXPECT_EQ(filtered.shown, shown.shown);
    EXPECT_EQ(filtered.spans, shown.spans);
    EXPECT_EQ(filtered.subNodes, shown.subNodes);
    EXPECT_EQ(filtered.levels, shown.levels);
  }
}

// A row put in right under a nested node row, before its first child or in place of it, lies
// inside that node's span: it joins that node (and the nodes around it), not only the outer
// one, or the inner node's last row would fall out of its span.
TEST(GridChildRows, ARowUnderANestedNodeRowJoinsThatNode) {
  const struct {
    int row, insertAt;
    std::vector<String> shown;
  } cases[] = {
      {2, 1, {"r0", "r1", "r2", "", "r3", "r4", "r5", "r6", "r7", "r8", "r9"}},
      {2, 0, {"r0", "r1", "", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"}},
      {3, 1, {"r0", "r1", "r2", "r3", "", "r4", "r5", "r6", "r7", "r8", "r9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "InsertChildRow(" << c.row << ", " << c.insertAt << ")");
    auto grid = NestedGrid();  // outer rows 1..6, inner rows 2..4
    grid->InsertChildRow(c.row, c.insertAt);
    EXPECT_EQ(Column0(*grid), c.shown);
    EXPECT_EQ(grid->GetNodeSpan(2), 4);
    EXPECT_EQ(grid->GetNodeSpan(1), 7);
    EXPECT_EQ(grid->GetSubNodeCount(2), 1);
    EXPECT_EQ(Level(*grid, 3), 2);
    EXPECT_EQ(grid->GetParentRow(5), 2);  // r4, still the inner node's last row
    EXPECT_TRUE(grid->CheckGridRules().empty());
    grid->ContractNode(2);
    EXPECT_EQ(grid->RowCount(), 8);
    EXPECT_EQ(grid->Cells(0, 3), "r5");
  }
}

// A node of span 0 reaches to the next node row: a child row put in under it is one more row
// of that reach, not the end of it (a span of 1 would leave the node its own row only).
TEST(GridChildRows, AChildRowUnderANodeReachingToTheNextNodeKeepsItsReach) {
  for (const int insertAt : {0, 1}) {
    SCOPED_TRACE(::testing::Message() << "InsertAt " << insertAt);
    auto grid = MakeGrid(3, 10);
    FillNamed(*grid);
    grid->AddNode(3, 0);  // rows 3..6
    grid->AddNode(7, 2);
    grid->InsertChildRow(3, insertAt);
    EXPECT_EQ(grid->GetNodeSpan(3), 0);
    grid->ContractNode(3);
    EXPECT_EQ(Column0(*grid), (std::vector<String>{"r0", "r1", "r2", insertAt == 0 ? "" : "r3", "r7", "r8", "r9"}));
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

// A contracted node whose span is cut gives back the rows it hid past the new span: they
// show, and expanding it shows the rest; none is left hidden with no node to open it.
TEST(GridNodes, AContractedNodesShorterSpanShowsTheRowsItGivesUp) {
  for (const bool update : {false, true}) {
    SCOPED_TRACE(update ? "UpdateNodeSpan" : "SetNodeSpan");
    auto grid = MakeGrid(3, 10);
    FillNamed(*grid);
    grid->AddNode(3, 5);  // rows 3..7
    grid->ContractNode(3);
    if (update)
      grid->UpdateNodeSpan(3, -3);
    else
      grid->SetNodeSpan(3, 2);
    EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(grid->CheckGridRules().empty());
    grid->ExpandNode(3);
    EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  }
}

// A contracted node cut to the rows shown again by hand hides none of its span any more: it
// stands open, and its next contraction hides them.
TEST(GridNodes, AContractedNodeCutToRowsShownByHandStandsOpen) {
  auto grid = MakeGrid(3, 10);
  FillNamed(*grid);
  grid->AddNode(3, 3);  // r3 .. r5
  grid->ContractNode(3);
  grid->UnHideRow(4);  // r4 shown again by hand
  grid->SetNodeSpan(3, 2);
  EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_FALSE(grid->GetNodeState(3));
  EXPECT_TRUE(grid->CheckGridRules().empty());
  grid->ContractNode(3);
  EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 5, 6, 7, 8, 9}));
}

// A contracted node whose span grows hides the rows it takes on, as its contraction would
// have: a contracted node among them goes with them and stands open, one reaching past the
// span keeps its mark; the footer row stays shown; expanding the node shows every row again.
TEST(GridNodes, AContractedNodesLongerSpanHidesTheRowsItTakesOn) {
  const struct {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Prepare, Grow;
    std::vector<String> Shown;
  } cases[] = {
      {"SetNodeSpan", [](TRivErodovOzar&) {}, [](TRivErodovOzar& g) { g.SetNodeSpan(3, 5); }, Names({0, 1, 2, 3, 8, 9})},
      {"UpdateNodeSpan", [](TRivErodovOzar&) {}, [](TRivErodovOzar& g) { g.UpdateNodeSpan(3, 3); }, Names({0, 1, 2, 3, 8, 9})},
      {"over a contracted node inside the span",
       [](TRivErodovOzar& g) {
         g.AddNode(6, 2);  // r6, r7
         g.ContractNode(6);
       },
       [](TRivErodovOzar& g) { g.SetNodeSpan(3, 5); }, Names({0, 1, 2, 3, 8, 9})},
      {"over a contracted node reaching past the span",
       [](TRivErodovOzar& g) {
         g.AddNode(6, 3);  // r6 .. r8
         g.ContractNode(6);
       },
       [](TRivErodovOzar& g) { g.SetNodeSpan(3, 4); }, Names({0, 1, 2, 3, 9})},
      {"to the footer row", [](TRivErodovOzar& g) { g.SetFixedFooters(1); },
       [](TRivErodovOzar& g) { g.SetNodeSpan(3, 7); }, Names({0, 1, 2, 3, 9})},
      {"to the next node row", [](TRivErodovOzar& g) { g.AddNode(7, 1); },
       [](TRivErodovOzar& g) { g.SetNodeSpan(3, 0); }, Names({0, 1, 2, 3, 7, 8, 9})},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = MakeGrid(3, 10);
    FillNamed(*grid);
    grid->AddNode(3, 2);  // r3, r4
    k.Prepare(*grid);
    grid->ContractNode(3);
    k.Grow(*grid);
    EXPECT_EQ(Column0(*grid), k.Shown);
    EXPECT_TRUE(grid->CheckGridRules().empty());
    grid->ExpandNode(3);
    grid->ExpandAll();
    EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

// A child row lands inside its parent's span whatever InsertAt asks: a place above the node
// row or past the span would give the grown span the next node's row and leave the new row
// outside it (the next node then hid by a contraction of this one).
TEST(GridChildRows, AChildRowAskedForOutsideTheSpanLandsAtItsNearerEnd) {
  const struct {
    int row, insertAt;
    std::vector<String> shown;
  } cases[] = {
      {3, 3, {"r0", "r1", "r2", "r3", "r4", "r5", "", "r6", "r7", "r8"}},
      {3, 5, {"r0", "r1", "r2", "r3", "r4", "r5", "", "r6", "r7", "r8"}},
      {3, 1000, {"r0", "r1", "r2", "r3", "r4", "r5", "", "r6", "r7", "r8"}},
      {3, -1, {"r0", "r1", "r2", "r3", "", "r4", "r5", "r6", "r7", "r8"}},
      {4, 4, {"r0", "r1", "r2", "r3", "r4", "r5", "", "r6", "r7", "r8"}},
      {5, -3, {"r0", "r1", "r2", "r3", "", "r4", "r5", "r6", "r7", "r8"}},
      {9, 1, {"r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "InsertChildRow(" << c.row << ", " << c.insertAt << ")");
    auto grid = MakeGrid(3, 10);
    FillNamed(*grid);
    grid->AddNode(3, 3);  // rows 3..5
    grid->AddNode(6, 2);  // rows 6..7
    grid->AddNode(8, 2);  // rows 8..9, the last ones
    grid->InsertChildRow(c.row, c.insertAt);
    std::vector<String> shown = Column0(*grid);
    shown.resize(10);
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(grid->CheckGridRules({}, true).empty());
    if (c.row == 9) {
      // Put in after the last row of a span that ends the grid: the new last row, in the span.
      EXPECT_EQ(grid->RowCount(), 11);
      EXPECT_EQ(grid->Cells(0, 10), "");
      EXPECT_EQ(grid->GetNodeSpan(8), 3);
      continue;
    }
    EXPECT_EQ(grid->GetNodeSpan(3), 4);
    EXPECT_EQ(grid->GetNodeSpan(7), 2);
    grid->ContractNode(3);
    EXPECT_EQ(grid->Cells(0, 4), "r6") << "the next node's row stays shown";
  }
}

// A row hidden right past the span (by hand, by a filter) takes no place from it: a child row
// put in after the span's last shown row lands there, not above that row.
TEST(GridChildRows, AChildRowAfterTheLastRowOfASpanGoesBeforeTheHiddenRowPastIt) {
  for (const bool filter : {false, true}) {
    SCOPED_TRACE(filter ? "hidden by a filter level" : "hidden by hand");
    auto grid = MakeGrid(3, 10);
    FillNamed(*grid);
    grid->AddNode(2, 3);  // rows 2..4
    if (filter)
      grid->HideRowList({5});
    else
      grid->HideRow(5);
    grid->InsertChildRow(4, 1);
    EXPECT_EQ(Column0(*grid), (std::vector<String>{"r0", "r1", "r2", "r3", "r4", "", "r6", "r7", "r8", "r9"}));
    EXPECT_TRUE(grid->IsHiddenRow(6));
    EXPECT_EQ(grid->GetNodeSpan(2), 4);
    grid->UnHideRowsAll();
    EXPECT_EQ(Column0(*grid), (std::vector<String>{"r0", "r1", "r2", "r3", "r4", "", "r5", "r6", "r7", "r8", "r9"}));
  }
}

// A node's graphic left in another column by a column swap, swapped back into column 0 cell by
// cell, is a node again, counted like one brought there by a column's move or a paste.
TEST(GridNodes, ANodeGraphicSwappedIntoColumnZeroCounts) {
  auto grid = MakeGrid(3, 8);
  FillNamed(*grid);
  grid->AddNode(2, 3);
  grid->SwapColumns(0, 1);
  ASSERT_EQ(grid->NumNodes(), 0);
  grid->SwapCells({1, 2}, {0, 4});
  EXPECT_TRUE(grid->IsNode(4));
  EXPECT_EQ(grid->NumNodes(), 1);
  EXPECT_TRUE(grid->CheckGridRules().empty());
  grid->ContractNode(4);
  EXPECT_EQ(grid->RowCount(), 6);
}

// Column 0's cells taken away and brought back: a contracted node a filter hid goes along open,
// as the shown ones do, since the rows it hid came back; left marked contracted over rows that
// show, it could be contracted no more.
TEST(GridNodes, ANodeAFilterHidComesBackOpenAfterColumnZeroMoves) {
  const struct {
    const char* name;
    std::function<void(TRivErodovOzar&)> away, back;
  } cases[] = {
      {"swap", [](TRivErodovOzar& G) { G.SwapColumns(0, 1); }, [](TRivErodovOzar& G) { G.SwapColumns(0, 1); }},
      {"move", [](TRivErodovOzar& G) { G.MoveColumn(0, 2); }, [](TRivErodovOzar& G) { G.MoveColumn(2, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = MakeGrid(3, 8);
    FillNamed(*grid);
    grid->AddNode(2, 3);  // rows 2..4
    grid->ContractNode(2);
    grid->HideRowList({2});
    c.away(*grid);
    c.back(*grid);
    grid->UnHideRowList();
    grid->SetFilterLevel(0);
    EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(grid->GetNodeState(2));
    EXPECT_TRUE(grid->CheckGridRules().empty());
    grid->ContractNode(2);
    EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 5, 6, 7}));
  }
}

// A child row put under a contracted node a filter hid (it stays contracted: its row is out of
// sight) makes it one row longer, not two: the insertion among a contracted node's rows that
// lengthens it counts the same row.
TEST(GridChildRows, AChildRowLengthensAContractedNodeAFilterHidOnce) {
  auto grid = MakeGrid(3, 8);
  FillNamed(*grid);
  grid->AddNode(2, 3);  // rows 2..4
  grid->ContractNode(2);
  grid->UnHideRow(3);  // r3 shown again by hand, the node still contracted
  grid->HideRowList({2});
  grid->InsertChildRow(3, 1);  // right after r3, before r4 the node hides
  EXPECT_EQ(grid->GetAllCell(0, 4), "");
  EXPECT_EQ(grid->GetAllCell(0, 5), "r4");
  EXPECT_TRUE(grid->CheckGridRules().empty());
  grid->UnHideRowsAll();
  grid->SetFilterLevel(0);
  EXPECT_EQ(grid->GetNodeSpan(2), 4);
  EXPECT_EQ(grid->GetParentRow(6), -1);  // r5, past the node
}

}  // namespace

// A node row that goes takes its node with it: the rows it spanned are one level less deep, as
// RemoveNode leaves them, by whichever routine the row goes, the node open or contracted.
TEST(GridChildRows, ANodeRowRemovedLeavesItsRowsOneLevelLess) {
  const std::pair<const char*, std::function<void(TRivErodovOzar&)>> removals[] = {
      {"RemoveChildRow", [](TRivErodovOzar& G) { G.RemoveChildRow(2); }},
      {"RemoveRows", [](TRivErodovOzar& G) { G.RemoveRows(2, 1); }},
      {"RemoveRowsEx", [](TRivErodovOzar& G) { G.RemoveRowsEx(2, 1); }},
      {"RemoveNormalRow", [](TRivErodovOzar& G) { G.RemoveNormalRow(2); }},
      {"RemoveSelectedRows",
       [](TRivErodovOzar& G) {
         G.SetRow(2);
         G.RemoveSelectedRows();
       }},
  };
  for (const bool contracted : {false, true}) {
    for (const auto& [name, remove] : removals) {
      auto grid = NestedGrid();  // the inner node at row 2 spans rows 2..4, the outer 1..6
      if (contracted) grid->ContractNode(2);
      remove(*grid);
      EXPECT_EQ(Column0(*grid), Names({0, 1, 3, 4, 5, 6, 7, 8, 9})) << name;
      const int levels[] = {0, 1, 1, 1, 1, 1, 0};
      for (int r = 0; r < 7; ++r) EXPECT_EQ(Level(*grid, r), levels[r]) << name << (contracted ? " contracted" : "") << ", row " << r;
      EXPECT_EQ(grid->GetNodeSpan(1), 5) << name;
    }
  }
}

// A child row put in under a node row takes the node row's texts, and the undo steps of those
// cells go with them: undoing an edit made before restores the text in the row it moved to and
// writes nothing into the node row, and redoing puts it back there once.
TEST(GridChildRows, UndoStepsGoWithTheTextsAChildRowTakesFromItsNodeRow) {
  for (const bool filtered : {false, true}) {
    auto grid = MakeGrid(3, 8);
    FillNamed(*grid);
    std::unique_ptr<TRivGridUndoRedo> undo(New<TRivGridUndoRedo>(nullptr));
    grid->SetUndoRedo(undo.get());
    grid->AddNode(2, 3);  // rows 2..4
    if (filtered) grid->HideRow(3);  // a row of the node hidden between it and the new row
    grid->SetCells(2, 2, "edited");
    undo->RegisterChange(2, 2, "2:2", "edited");
    grid->InsertChildRow(2, 0);
    ASSERT_EQ(grid->Cells(2, 3), "edited");
    undo->Undo();
    EXPECT_EQ(grid->Cells(2, 3), "2:2") << filtered;
    EXPECT_EQ(grid->Cells(2, 2), "") << filtered;
    undo->Redo();
    EXPECT_EQ(grid->Cells(2, 3), "edited") << filtered;
    EXPECT_EQ(grid->Cells(2, 2), "") << filtered;
    grid->SetUndoRedo(nullptr);
  }
}

// A child row put in at its node row's place takes the node row's texts, and its row marks
// and check boxes with them: the node row is left empty, unmarked and enabled.
TEST(GridChildRows, TheMarksGoWithTheTextsAChildRowTakesFromItsNodeRow) {
  for (const bool filtered : {false, true}) {
    SCOPED_TRACE(filtered ? "a row of the node hidden" : "every row shown");
    auto grid = MakeGrid(3, 8);
    FillNamed(*grid);
    grid->UseEnabledRows = true;
    grid->AddNode(2, 3);  // rows 2..4
    if (filtered) grid->HideRow(3);
    grid->SetRowModified(2, true);
    grid->SetRowEnabled(2, false);
    grid->AddCheckBox(2, 2, true, false);
    grid->InsertChildRow(2, 0);
    EXPECT_EQ(grid->Cells(1, 3), "1:2");
    EXPECT_FALSE(grid->IsRowModified(2));
    EXPECT_TRUE(grid->IsRowEnabled(2));
    EXPECT_FALSE(grid->HasCheckBox(2, 2));
    EXPECT_TRUE(grid->IsRowModified(3));
    EXPECT_FALSE(grid->IsRowEnabled(3));
    EXPECT_TRUE(grid->HasCheckBox(2, 3));
    EXPECT_TRUE(grid->IsChecked(2, grid->RealRowIndex(3)));
    EXPECT_TRUE(grid->IsNode(2));
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

// The sub-node count counts the child rows put in under a node; a row that was there before
// and goes takes none of them along. A group's count of its rows (its span less its sub-nodes
// and its own row) then drops with the row.
TEST(GridChildRows, ARowThatWasNotPutInLeavesTheSubNodeCountAlone) {
  auto grid = MakeGrid(3, 7);
  for (int r = 1; r < 7; ++r) grid->SetCells(1, r, r <= 3 ? "A" : "B");
  grid->Grouping()->SetShowGroupCount(true);
  grid->Group(1);  // A over rows 2..4, B over rows 6..8
  ASSERT_EQ(grid->Cells(1, 1), "A (3)");
  grid->RemoveChildRow(grid->RealRowIndex(2));
  EXPECT_EQ(grid->GetSubNodeCount(1), 0);
  EXPECT_EQ(grid->Cells(1, 1), "A (2)");
  grid->InsertChildRow(grid->RealRowIndex(2), 1);  // a row put in is not one of the group's rows
  EXPECT_EQ(grid->GetSubNodeCount(1), 1);
  EXPECT_EQ(grid->Cells(1, 1), "A (2)");
  grid->RemoveChildRow(grid->RealRowIndex(3));
  EXPECT_EQ(grid->GetSubNodeCount(1), 0);
  EXPECT_EQ(grid->Cells(1, 1), "A (2)");
}

namespace {

// A node whose span reaches the footer rows hides only the rows above them: the footer row
// stays shown, so no data row is left last to take the footer's calculation over its cells,
// and a contraction over it hides its other rows as always, leaving a filter's levels alone.
TEST(GridNodes, AContractionLeavesTheFooterRowsShown) {
  const struct {
    const char* Name;
    bool Floating, Filtered;
    std::function<void(TRivErodovOzar&)> Contract;
  } cases[] = {
      {"ContractNode, floating footer", true, false, [](TRivErodovOzar& g) { g.ContractNode(5); }},
      {"ContractNode, fixed footer row", false, false, [](TRivErodovOzar& g) { g.ContractNode(5); }},
      {"ContractAll, floating footer", true, false, [](TRivErodovOzar& g) { g.ContractAll(); }},
      {"ContractAll under a filter level", true, true, [](TRivErodovOzar& g) { g.ContractAll(); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = MakeGrid(3, 9);
    FillNamed(*grid);
    if (k.Filtered) {
      TFilterData* f = grid->Filter()->Add();
      f->Column = 0;
      f->Condition = "!r2";
      grid->ApplyFilter();
    }
    if (k.Floating)
      grid->FloatingFooter()->SetVisible(true);
    else
      grid->SetFixedFooters(1);
    grid->AddNode(5, 4);  // r5 .. r8, the footer row r8 among them
    const int level = grid->FilterLevel();
    grid->GetCellProperties(1, grid->RowCount() - 1)->SetCalcType(acCOUNT);
    k.Contract(*grid);
    EXPECT_TRUE(grid->GetNodeState(grid->DisplRowIndex(5)));
    EXPECT_EQ(grid->Cells(0, grid->RowCount() - 1), "r8") << "the footer row stays last";
    EXPECT_EQ(grid->Cells(0, grid->RowCount() - 2), "r5");
    EXPECT_EQ(grid->FilterLevel(), level);
    grid->CalcFooter(-1);
    grid->ExpandAll();
    if (k.Filtered) grid->RemoveLastFilter();
    EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(grid->Cells(1, 5), "1:5") << "the node row took the footer's calculation";
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

}  // namespace

namespace {
// A node of no span reaches to the next node row: contracting every node hides those rows as
// contracting that node alone does, and the node marked contracted shows none of them.
TEST(GridNodes, ContractAllHidesTheRowsOfANodeReachingToTheNextNode) {
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "ContractAll" : "ContractNode");
    auto grid = MakeGrid(3, 10);
    FillNamed(*grid);
    grid->SetFixedRows(1);
    grid->AddNode(1, 0);
    grid->AddNode(5, 3);
    if (all)
      grid->ContractAll();
    else {
      grid->ContractNode(5);
      grid->ContractNode(1);
    }
    EXPECT_TRUE(grid->GetNodeState(1));
    EXPECT_EQ(Column0(*grid), Names({0, 1, 5, 8, 9}));
    grid->ExpandNode(1);
    EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 8, 9}));
    EXPECT_TRUE(grid->CheckGridRules({}, true).empty());
  }
}
}  // namespace

namespace {
// Under the floating footer a child row put in after the footer row goes above it, inside the
// node's span still, and the footer row takes its flags and undo steps along as it moves down.
// A node standing in the footer row itself has no place for a child row (below it is past the
// last row, above it outside its span): nothing changes.
TEST(GridChildRows, AChildRowAfterTheFloatingFootersRowGoesAboveIt) {
  auto grid = MakeGrid(3, 6);
  FillNamed(*grid);
  std::unique_ptr<TRivGridUndoRedo> undo(New<TRivGridUndoRedo>(nullptr));
  grid->SetUndoRedo(undo.get());
  grid->AddNode(3, 3);  // r3 .. r5, the footer row r5 among them
  grid->FloatingFooter()->SetVisible(true);
  grid->SetRowModified(5, true);
  grid->SetCells(2, 5, "edited");
  undo->RegisterChange(2, 5, "2:5", "edited");
  grid->InsertChildRow(5, 1);
  EXPECT_EQ(Column0(*grid), std::vector<String>({"r0", "r1", "r2", "r3", "r4", "", "r5"}));
  EXPECT_EQ(grid->GetNodeSpan(3), 4);
  EXPECT_FALSE(grid->IsRowModified(5));
  EXPECT_TRUE(grid->IsRowModified(6)) << "the footer row's flag stays with it";
  undo->Undo();
  EXPECT_EQ(grid->Cells(2, 6), "2:5");
  EXPECT_EQ(grid->Cells(2, 5), "");
  EXPECT_TRUE(grid->CheckGridRules().empty());

  for (const int at : {0, 1}) {
    SCOPED_TRACE(at);
    auto g = MakeGrid(3, 6);
    FillNamed(*g);
    g->AddNode(5, 1);
    g->FloatingFooter()->SetVisible(true);
    g->InsertChildRow(5, at);
    EXPECT_EQ(Column0(*g), Names({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(g->Cells(1, 5), "1:5");
    EXPECT_EQ(g->GetNodeSpan(5), 1);
    EXPECT_TRUE(g->CheckGridRules().empty());
  }
  grid->SetUndoRedo(nullptr);
}
}  // namespace

namespace {

// Notes the state the grid is in each time it recalculates its footers.
class TFooterWatchGrid : public TRivErodovOzar {
 public:
  using TRivErodovOzar::TRivErodovOzar;
  struct TSeen {
    bool ForceSel, Disjunct, RowSelect;
    int Updates;
  };
  std::vector<TSeen> Seen;
  bool ForceSel() const { return FForceSel; }
  void RecalcFooters() override {
    Seen.push_back({FForceSel, MouseActions()->DisjunctRowSelect(), Options().Contains(goRowSelect), UpdateCount()});
    TRivErodovOzar::RecalcFooters();
  }
};

TEST(GridNodes, ExpandAndContractPutTheSelectionStateBackAndRecalculateTheFooters) {
  std::unique_ptr<TFooterWatchGrid> grid(New<TFooterWatchGrid>(nullptr));
  grid->SetColCount(3);
  grid->SetRowCount(30);
  FillNamed(*grid);
  grid->AddNode(1, 4);
  grid->SetOptions(grid->Options() + goRowSelect);
  grid->MouseActions()->SetDisjunctRowSelect(true);

  grid->Seen.clear();
  grid->ContractNode(1);
  ASSERT_FALSE(grid->Seen.empty());
  EXPECT_FALSE(grid->Seen.back().ForceSel);
  EXPECT_FALSE(grid->ForceSel());

  grid->SetRow(20);
  grid->Seen.clear();
  grid->ExpandNode(1);
  EXPECT_EQ(Column0(*grid)[4], "r4");
  EXPECT_EQ(grid->Row(), 20);
  ASSERT_GE(grid->Seen.size(), 2u);
  // while the rows come back: no row selection of either kind, redrawing held
  EXPECT_FALSE(grid->Seen.front().Disjunct);
  EXPECT_FALSE(grid->Seen.front().RowSelect);
  EXPECT_GT(grid->Seen.front().Updates, 0);
  // the footers last, with everything put back
  EXPECT_TRUE(grid->Seen.back().Disjunct);
  EXPECT_TRUE(grid->Seen.back().RowSelect);
  EXPECT_EQ(grid->Seen.back().Updates, 0);

  // A change handler that throws while the rows come back leaves the grid as usable as before.
  grid->ContractNode(1);
  grid->OnCellsChanged = [](TObject*, const TRect&) { throw std::runtime_error("handler"); };
  EXPECT_THROW(grid->ExpandNode(1), std::runtime_error);
  grid->OnCellsChanged = nullptr;
  EXPECT_EQ(grid->UpdateCount(), 0);
  EXPECT_TRUE(grid->MouseActions()->DisjunctRowSelect());
  EXPECT_TRUE(grid->Options().Contains(goRowSelect));
  EXPECT_EQ(grid->RowCount(), 30);
  EXPECT_TRUE(grid->CheckGridRules().empty());
}

// The rows a contracted node hides are freed with the grid, each graphic once.
TEST(GridNodes, AGridFreedWithAContractedNodeFreesWhatItsHiddenRowsHold) {
  auto grid = MakeGrid(3, 8);
  FillNamed(*grid);
  grid->AddNode(1, 3);
  grid->AddNode(2, 2);
  rivgrid::AttachCounted(*grid, 1, 3);
  rivgrid::AttachCounted(*grid, 2, 2);
  rivgrid::AttachCounted(*grid, 1, 6);
  grid->ContractNode(2);
  grid->ContractNode(1);
  ASSERT_EQ(grid->RowCount(), 6);
  const int before = rivgrid::TCountedGraphic::Freed;
  grid.reset();
  EXPECT_EQ(rivgrid::TCountedGraphic::Freed - before, 3);
}

}  // namespace

namespace {
// Fewer footer rows under a contracted node reaching them: the rows become its data rows,
// shown; a node that then hides none of its rows stands open, one that hides some stays
// contracted, and expanding and contracting it again act on all its rows.
TEST(GridNodes, FewerFooterRowsUnderAContractedNodeBecomeItsShownRows) {
  for (const int nodeRow : {6, 5}) {
    SCOPED_TRACE(nodeRow);
    auto grid = MakeGrid(3, 9);
    FillNamed(*grid);
    grid->SetFixedFooters(2);  // r7, r8
    grid->AddNode(nodeRow, 9 - nodeRow);
    grid->ContractNode(nodeRow);
    grid->SetFixedFooters(0);
    EXPECT_TRUE(grid->CheckGridRules().empty());
    const int shown = grid->DisplRowIndex(nodeRow);
    if (nodeRow == 6) {
      EXPECT_FALSE(grid->GetNodeState(shown)) << "it hides none of its rows";
      EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    } else {
      EXPECT_TRUE(grid->GetNodeState(shown));
      EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 7, 8}));
    }
    if (grid->GetNodeState(shown)) grid->ExpandNode(shown);
    EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    grid->ContractNode(shown);
    EXPECT_EQ(Column0(*grid), nodeRow == 6 ? Names({0, 1, 2, 3, 4, 5, 6}) : Names({0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(grid->CheckGridRules().empty());
    grid->ExpandNode(shown);
    EXPECT_EQ(Column0(*grid), Names({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}
}  // namespace
