// Grouping a column into node headers and summary rows, group calculations, sub-groups, and
// ungrouping back to the table cell for cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>

#include "grid/RivGridFixture.h"
#include "grid/paint/FloatingFooter.h"
#include "grid/tools/GridFilter.h"
#include "grid/tools/SearchPanel.h"

namespace {

using rivgrid::MakeGrid;

using TTable = std::vector<std::vector<String>>;

TTable Snapshot(TRivErodovOzar& Grid) {
  TTable t;
  for (int r = 0; r < Grid.RowCount(); ++r) {
    std::vector<String> row;
    for (int c = 0; c < Grid.AllColCount(); ++c) row.push_back(Grid.Cells(c, r));
    t.push_back(std::move(row));
  }
  return t;
}

// Row 0 holds the captions; each data row a title, a group key, a number and a label.
std::unique_ptr<rivgrid::TGrid> KeyedGrid(const std::vector<String>& Keys) {
  auto grid = MakeGrid(4, static_cast<int>(Keys.size()) + 1);
  const String captions[] = {"", "Key", "Value", "Label"};
  for (int c = 0; c < 4; ++c) grid->SetCells(c, 0, captions[c]);
  for (size_t i = 0; i < Keys.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    grid->SetCells(0, r, "r" + IntToStr(r));
    grid->SetCells(1, r, Keys[i]);
    grid->SetCells(2, r, IntToStr(r));
    grid->SetCells(3, r, "L" + IntToStr(r));
  }
  return grid;
}

TEST(GridGrouping, HeadersSpanTheirRunsAndUngroupRestoresColumnWidthAndCaption) {
  auto grid = KeyedGrid({"A", "A", "B"});
  grid->SetColWidths(1, 77);
  const TTable before = Snapshot(*grid);
  grid->Group(1);
  EXPECT_EQ(grid->GroupColumn(), 1);
  EXPECT_EQ(grid->ColCount(), 3);
  EXPECT_EQ(grid->RowCount(), 6);
  struct {
    int Row;
    bool Node;
    int Span;
    String Col1;
  } const rows[] = {{1, true, 3, "A"}, {2, false, -1, "1"}, {3, false, -1, "2"},
                    {4, true, 2, "B"}, {5, false, -1, "3"}};
  for (const auto& e : rows) {
    EXPECT_EQ(grid->IsNode(e.Row), e.Node) << e.Row;
    EXPECT_EQ(grid->GetNodeSpan(e.Row), e.Span) << e.Row;
    EXPECT_EQ(grid->Cells(1, e.Row), e.Col1) << e.Row;
  }
  EXPECT_EQ(grid->Cells(1, 0), "Value");
  EXPECT_EQ(grid->Cells(2, 5), "L3");

  // The header shows its row count; ungrouping reads the stored value, not the shown one.
  grid->Grouping()->SetShowGroupCount(true);
  EXPECT_EQ(grid->Cells(1, 1), "A (2)");
  grid->Grouping()->SetGroupCountFormat(" [%d rows]");
  EXPECT_EQ(grid->Cells(1, 4), "B [1 rows]");

  grid->SetGroupColumn(-1);
  EXPECT_EQ(grid->GroupColumn(), -1);
  EXPECT_EQ(grid->NumNodes(), 0);
  EXPECT_EQ(grid->ColWidths(1), 77);
  EXPECT_EQ(Snapshot(*grid), before);
}

// A hidden column is data: grouped on it, or with the header text column hidden, the grid
// ungroups to the table it was, the hidden column hidden again with its width.
TEST(GridGrouping, HiddenColumnsComeBackHiddenWithTheirTextsAndWidths) {
  for (const int hidden : {1, 2}) {
    SCOPED_TRACE(hidden);
    auto grid = KeyedGrid({"A", "B", "A"});
    grid->SetColWidths(hidden, 77);
    grid->HideColumn(hidden);
    const TTable before = Snapshot(*grid);
    grid->Group(1);
    EXPECT_TRUE(grid->CheckGridRules().empty());
    grid->UnGroup();
    EXPECT_EQ(grid->AllColCount(), 4);
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_TRUE(grid->IsHiddenColumn(hidden));
    EXPECT_EQ(grid->GetAllColWidth(hidden), 77);
    // sorted on the key by the grouping: r1, r3 (A) and r2 (B)
    const TTable after = Snapshot(*grid);
    ASSERT_EQ(after.size(), before.size());
    for (const size_t r : {size_t{0}, size_t{1}})
      EXPECT_EQ(after[r], before[r]) << r;
    EXPECT_EQ(after[2], before[3]);
    EXPECT_EQ(after[3], before[2]);
  }
  // The only column shown stays in the grid: grouping on it is refused.
  auto grid = KeyedGrid({"B", "A"});
  grid->SetFixedCols(0);
  for (const int c : {0, 2, 3}) grid->HideColumn(c);
  const TTable before = Snapshot(*grid);
  grid->Group(1);
  EXPECT_EQ(grid->GroupColumn(), -1);
  grid->UnGroup();
  EXPECT_EQ(grid->AllColCount(), 4);
  EXPECT_EQ(grid->ColCount(), 1);
  EXPECT_EQ(Snapshot(*grid), before);
}

// The group value stands in the first column shown after the node column: a hidden column
// there would keep every header blank. Its count goes with it, merged or not, and ungrouping
// reads it back from there.
TEST(GridGrouping, AHeaderShowsItsValueWhenTheColumnAfterTheNodeColumnIsHidden) {
  const struct {
    int Hidden, Grouped;
    bool Merge;
    String Header;  // the first header as it shows, with its count
  } cases[] = {{1, 2, false, "1 (1)"}, {1, 2, true, "1 (1)"}, {2, 1, false, "A (2)"}, {3, 1, false, "A (2)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "column " << c.Hidden << " hidden, grouped on " << c.Grouped
                                      << (c.Merge ? ", merged" : ""));
    auto grid = KeyedGrid({"A", "A", "B"});
    grid->HideColumn(c.Hidden);
    grid->Grouping()->SetMergeHeader(c.Merge);
    grid->Grouping()->SetShowGroupCount(true);
    const TTable before = Snapshot(*grid);
    grid->Group(c.Grouped);
    ASSERT_TRUE(grid->IsNode(1));
    EXPECT_EQ(grid->Cells(grid->RealColIndex(1), 1), c.Header);
    EXPECT_TRUE(grid->CheckGridRules().empty());
    grid->UnGroup();
    EXPECT_TRUE(grid->IsHiddenColumn(c.Hidden));
    EXPECT_EQ(Snapshot(*grid), before);
  }
}

// Grouped on column 1, the group values go to the column after it: a grid with no such column
// has nowhere to keep them, and ungrouping would give the column back empty. Grouping there is
// refused and the grid stays as it was, the column shown or hidden.
TEST(GridGrouping, GroupingOnColumnOneWithNoColumnAfterItIsRefused) {
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "hidden" : "shown");
    auto grid = GridOf({{"x", "B"}, {"y", "A"}, {"z", "B"}});
    if (hidden) grid->HideColumn(1);
    grid->Group(1);
    EXPECT_EQ(grid->GroupColumn(), -1);
    grid->UnGroup();
    EXPECT_EQ(grid->AllColCount(), 2);
    EXPECT_EQ(grid->IsHiddenColumn(1), hidden);
    EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"x", "y", "z"}));
    grid->UnHideColumnsAll();
    EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"B", "A", "B"}));
  }
}

// Grouping ends with the search footer, where it shows, widened by a pixel and narrowed back,
// so that it lays itself out again; a hidden footer is left alone.
TEST(GridGrouping, GroupingNudgesTheSearchFootersWidth) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "footer shown" : "footer hidden");
    auto grid = KeyedGrid({"A", "A", "B"});
    grid->SearchFooter()->SetVisible(shown);
    TSearchPanel* panel = grid->SearchPanel();
    const int width = panel->Width();
    std::vector<int> widths;
    panel->OnResize = [&](TObject*) { widths.push_back(panel->Width()); };
    grid->Group(1);
    // The bottom alignment puts the width back after each step.
    EXPECT_EQ(!widths.empty() && widths.front() == width + 1, shown);
    EXPECT_EQ(panel->Width(), width);
  }
}

TEST(GridGrouping, SummaryRowsTakeGroupValuesAndContractedGroupsAreSkipped) {
  auto grid = KeyedGrid({"A", "A", "B"});
  const TTable before = Snapshot(*grid);
  grid->Grouping()->SetSummary(true);
  grid->Group(1);
  ASSERT_EQ(grid->RowCount(), 8);
  EXPECT_TRUE(grid->IsSummary(4));
  EXPECT_TRUE(grid->IsSummary(7));
  EXPECT_TRUE(grid->IsNode(5));
  EXPECT_EQ(grid->GetNodeSpan(1), 3);  // a header spans itself and its data rows, not the summary

  grid->GroupSum(1);
  grid->GroupCount(2);
  EXPECT_EQ(grid->Cells(1, 4), "3.00");
  EXPECT_EQ(grid->Cells(1, 7), "3.00");
  EXPECT_EQ(grid->Cells(2, 4), "2");
  EXPECT_EQ(grid->Cells(2, 7), "1");
  // Header and summary rows do not count in a grouped grid's column statistics.
  EXPECT_DOUBLE_EQ(grid->ColumnSum(1, 1, 7), 6.0);

  grid->SetCells(1, 4, "");
  grid->ContractNode(1);
  grid->GroupAvg(1);
  EXPECT_EQ(grid->Cells(1, 2), "");  // group A is contracted: its summary is left alone
  EXPECT_EQ(grid->Cells(1, 5), "3.00");
  grid->GroupCalc(1, 7);
  EXPECT_EQ(grid->Cells(1, 5), "3.00");

  grid->UnGroup();
  EXPECT_EQ(Snapshot(*grid), before);
}

TEST(GridGrouping, AFooterRowStaysLastAndGetsItsTextBack) {
  auto grid = KeyedGrid({"A", "B", "B", "total"});
  grid->SetFixedFooters(1);
  const TTable before = Snapshot(*grid);
  grid->Grouping()->SetSummary(true);
  grid->Group(1);
  ASSERT_EQ(grid->RowCount(), 1 + 2 * 2 + 3 + 1);
  EXPECT_TRUE(grid->IsSummary(7));
  EXPECT_EQ(grid->Cells(0, 8), "r4");  // the footer row is not grouped
  grid->UnGroup();
  EXPECT_EQ(Snapshot(*grid), before);
}

// The floating footer shown while grouped takes the last row (a record, or the last summary)
// for its own; hidden while grouped, it gives its row back as a plain row after the last group.
// Ungrouping either way gives every record its values back, leaves no header or summary row,
// and puts the footer text back only into the row that was the footer when the grid was grouped.
TEST(GridGrouping, TheFloatingFooterShownOrHiddenWhileGroupedKeepsRecordsAndFooter) {
  const std::vector<String> keys = {"g1", "g1", "g1", "g1", "g2", "g2", "g2", "g2", "g3", "g3"};
  const String sub[] = {"x", "x", "y", "y", "x", "y", "y", "y", "x", "z"};
  for (const bool shownWhileGrouped : {true, false})
    for (const bool summary : {false, true})
      for (const bool subGrouped : {false, true}) {
        SCOPED_TRACE(std::string(shownWhileGrouped ? "shown while grouped" : "hidden while grouped") +
                     (summary ? ", summaries" : "") + (subGrouped ? ", sub-grouped" : ""));
        std::vector<String> rows = keys;
        if (!shownWhileGrouped) rows.push_back("total");  // the footer row before the grouping
        auto grid = KeyedGrid(rows);
        for (int r = 1; r <= 10; ++r) grid->SetCells(2, r, sub[r - 1]);
        grid->SortSettings()->AutoSortForGrouping = false;
        if (!shownWhileGrouped) grid->FloatingFooter()->SetVisible(true);
        const TTable before = Snapshot(*grid);
        grid->Grouping()->SetSummary(summary);
        grid->Group(1);
        if (subGrouped) grid->SubGroup(1);
        grid->FloatingFooter()->SetVisible(shownWhileGrouped);
        grid->UnGroup();
        EXPECT_EQ(Snapshot(*grid), before);
        for (int r = 1; r < grid->RowCount(); ++r) EXPECT_FALSE(grid->IsNode(r) || grid->IsSummary(r)) << r;
        grid->FloatingFooter()->SetVisible(!shownWhileGrouped);
        EXPECT_EQ(Snapshot(*grid), before);
      }
}

TEST(GridGrouping, HeaderAndSummaryLooksMergedOrPerRow) {
  for (bool merge : {false, true}) {
    auto grid = KeyedGrid({"A", "A", "B"});
    const TTable before = Snapshot(*grid);
    grid->Grouping()->SetSummary(true);
    grid->Grouping()->SetMergeHeader(merge);
    grid->Grouping()->SetMergeSummary(merge);
    grid->Grouping()->SetHeaderColor(0x00FFEE);
    grid->Grouping()->SetSummaryColor(0xCCDDEE);
    grid->Group(1);
    // Merged, the looks go to the one merged cell; otherwise to the whole row.
    const int looked = merge ? 1 : 2;
    EXPECT_EQ(grid->GetCellBackColor(looked, 1), 0x00FFEE) << merge;
    EXPECT_EQ(grid->GetCellBackColor(looked, 4), 0xCCDDEE) << merge;
    EXPECT_EQ(grid->GetCellBackColor(2, 2), clNone) << merge;  // data rows keep their looks
    EXPECT_EQ(grid->IsMergedCell(1, 1), merge);
    EXPECT_EQ(grid->IsMergedCell(1, 7), merge);
    if (merge) {
      EXPECT_EQ(grid->CellSpan(1, 5).X, 1);  // over both columns right of the node column
    }
    grid->UnGroup();
    EXPECT_FALSE(grid->IsMergedCell(1, 1));
    EXPECT_EQ(Snapshot(*grid), before) << merge;
  }
}

// The table of the acceptance: 1,000 rows in 10 groups of 100, numbers with two decimals.
TEST(GridGrouping, ThousandRowsInTenGroupsCalculateExpandContractAndUngroup) {
  auto grid = MakeGrid(4, 1001);
  grid->SetCells(1, 0, "Key");
  grid->SetCells(2, 0, "Value");
  std::map<int, std::vector<double>> values;
  for (int r = 1; r <= 1000; ++r) {
    const int key = (r - 1) / 100;
    const double v = ((r * 37) % 101) - 50 + 0.25;
    grid->SetCells(0, r, "r" + IntToStr(r));
    grid->SetCells(1, r, "g" + IntToStr(key));
    grid->SetCells(2, r, FloatToStr(v));
    grid->SetCells(3, r, "L" + IntToStr(r));
    values[key].push_back(v);
  }
  const TTable before = Snapshot(*grid);
  // The keys come in runs already; without the sort the rows keep their order within a group.
  grid->SortSettings()->AutoSortForGrouping = false;
  grid->Grouping()->SetSummary(true);
  grid->Group(1);
  ASSERT_EQ(grid->RowCount(), 1 + 10 * 102);
  int nodes = 0;
  for (int r = 0; r < grid->RowCount(); ++r) nodes += grid->IsNode(r) ? 1 : 0;
  EXPECT_EQ(nodes, 10);

  struct Method {
    int Id;
    const char* Name;
  } const methods[] = {{1, "sum"}, {2, "average"}, {3, "minimum"}, {4, "maximum"}, {5, "count"}};
  for (const Method& m : methods) {
    grid->GroupCalc(1, m.Id);
    for (int k = 0; k < 10; ++k) {
      const std::vector<double>& v = values[k];
      double sum = 0, lo = v[0], hi = v[0];
      for (double x : v) {
        sum += x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
      const double expected[] = {0, sum, sum / 100, lo, hi, 100};
      const int header = 1 + k * 102;
      EXPECT_EQ(grid->Cells(1, header), "g" + IntToStr(k));
      EXPECT_NEAR(static_cast<double>(grid->GetCellFloat(1, header + 101)), expected[m.Id], 0.005)
          << m.Name << " of group " << k;
    }
  }

  grid->ContractAll();
  EXPECT_EQ(grid->RowCount(), 1 + 10 * 2);
  EXPECT_TRUE(grid->IsSummary(2));
  EXPECT_EQ(grid->RealRowIndex(3), 103);
  grid->ExpandAll();
  EXPECT_EQ(grid->RowCount(), 1 + 10 * 102);
  EXPECT_EQ(grid->NumHiddenRows(), 0);

  grid->UnGroup();
  EXPECT_EQ(Snapshot(*grid), before);
}

TEST(GridGrouping, AutoSortGathersScatteredKeysIntoOneGroupEach) {
  auto grid = KeyedGrid({"B", "A", "B", "A"});
  grid->Group(1);
  ASSERT_EQ(grid->RowCount(), 7);
  struct {
    int Row;
    int Span;
    String Col1;
  } const headers[] = {{1, 3, "A"}, {4, 3, "B"}};
  for (const auto& h : headers) {
    EXPECT_TRUE(grid->IsNode(h.Row)) << h.Row;
    EXPECT_EQ(grid->GetNodeSpan(h.Row), h.Span) << h.Row;
    EXPECT_EQ(grid->Cells(1, h.Row), h.Col1) << h.Row;
  }
  grid->UnGroup();
  EXPECT_EQ(grid->Cells(1, 1), "A");
  EXPECT_EQ(grid->Cells(1, 4), "B");
}

TEST(GridGrouping, ColumnZeroGroupsAndUngroups) {
  auto grid = MakeGrid(3, 7);
  grid->SetFixedCols(0);
  const String keys[] = {"Key", "x", "x", "y", "y", "y", "z"};
  for (int r = 0; r < 7; ++r) {
    grid->SetCells(0, r, keys[r]);
    grid->SetCells(1, r, "v" + IntToStr(r));
    grid->SetCells(2, r, "w" + IntToStr(r));
  }
  const TTable before = Snapshot(*grid);
  grid->SetGroupColumn(0);
  EXPECT_EQ(grid->GroupColumn(), 0);
  EXPECT_EQ(grid->NumNodes(), 3);
  // Headers x (row 1), y (row 4), z (row 8); the value stands beside the node mark.
  EXPECT_TRUE(grid->IsNode(4));
  EXPECT_EQ(grid->GetNodeSpan(4), 4);
  EXPECT_EQ(grid->Cells(0, 4), "y");
  EXPECT_EQ(grid->Cells(0, 5), "v3");

  grid->SetGroupColumn(-1);
  EXPECT_EQ(grid->NumNodes(), 0);
  EXPECT_EQ(Snapshot(*grid), before);
}

TEST(GridGrouping, SubGroupsNestInsideGroupsAndUndoEitherWay) {
  auto grid = KeyedGrid({"A", "A", "A", "B", "B"});
  const String sub[] = {"x", "x", "y", "x", "x"};
  for (int r = 1; r <= 5; ++r) grid->SetCells(2, r, sub[r - 1]);
  const TTable before = Snapshot(*grid);
  grid->Group(1);
  const TTable grouped = Snapshot(*grid);
  grid->SubGroup(1);
  ASSERT_EQ(grid->RowCount(), 11);
  struct {
    int Row, Span, Level;
    String Text;
  } const nodes[] = {{1, 6, 1, "A"}, {2, 3, 2, "x"}, {5, 2, 2, "y"}, {7, 4, 1, "B"}, {8, 3, 2, "x"}};
  for (const auto& n : nodes) {
    EXPECT_EQ(grid->GetNodeSpan(n.Row), n.Span) << n.Row;
    EXPECT_EQ(grid->GetNodeLevel(n.Row), n.Level) << n.Row;
    EXPECT_EQ(grid->GetRawCellText(n.Level == 1 ? 1 : 2, n.Row), n.Text) << n.Row;
  }
  EXPECT_EQ(grid->GetSubNodeCount(1), 2);
  EXPECT_EQ(grid->Cells(1, 3), "");  // the values moved into the sub-headers
  grid->Grouping()->SetShowGroupCount(true);
  EXPECT_EQ(grid->Cells(1, 1), "A (3)");
  grid->Grouping()->SetShowGroupCount(false);

  grid->SubUnGroup(1);
  EXPECT_EQ(Snapshot(*grid), grouped);
  grid->SubGroup(1);
  grid->UnGroup();
  EXPECT_EQ(Snapshot(*grid), before);
}

// The last sub-group is closed after the walk: its header gets the header colours again as
// they are given (a system colour stays one), and a grid that asks for summaries but has
// none closing its last group gets one there; one that has one gets no second.
TEST(GridGrouping, SubGroupClosesTheLastSubGroupWithColoursAndASummary) {
  for (bool summaryWhenGrouped : {false, true}) {
    SCOPED_TRACE(summaryWhenGrouped ? "grouped with summaries" : "summaries asked for later");
    auto grid = KeyedGrid({"A", "A", "A", "B", "B"});
    const String sub[] = {"x", "x", "y", "x", "x"};
    for (int r = 1; r <= 5; ++r) grid->SetCells(2, r, sub[r - 1]);
    grid->Grouping()->SetSummary(summaryWhenGrouped);
    grid->Group(1);
    grid->Grouping()->SetSummary(true);
    grid->Grouping()->SetHeaderColor(clInfoBk);
    grid->Grouping()->SetSummaryColor(clYellow);
    grid->SubGroup(1);
    std::vector<int> summaries, subHeaders;
    for (int r = 1; r < grid->RowCount(); ++r) {
      if (grid->IsSummary(r)) summaries.push_back(r);
      if (grid->IsNode(r) && grid->GetNodeLevel(r) == 2) subHeaders.push_back(r);
    }
    const int last = grid->RowCount() - 1;
    if (summaryWhenGrouped) {
      EXPECT_EQ(summaries, (std::vector<int>{7, last}));
    } else {
      EXPECT_EQ(summaries, std::vector<int>{last});
      EXPECT_EQ(grid->GetCellBackColor(2, last), clYellow);
    }
    ASSERT_GE(subHeaders.size(), 2u);
    EXPECT_EQ(grid->GetCellBackColor(2, subHeaders.front()), ColorToRGB(clInfoBk));
    // Closed after the walk, the last one gets them again unconverted; closed by the group's
    // summary row inside the walk, it keeps the converted ones.
    EXPECT_EQ(grid->GetCellBackColor(2, subHeaders.back()), summaryWhenGrouped ? ColorToRGB(clInfoBk) : clInfoBk);
    EXPECT_EQ(grid->GetNodeSpan(subHeaders.back()), 3) << "the last sub-header and its two rows";
    grid->UnGroup();
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(grid->Cells(2, r), sub[r - 1]) << r;
    EXPECT_EQ(grid->RowCount(), 6);
  }
}

// A sub-header's value stands in the first column shown right of the sub-grouped one: a hidden
// column right of it would keep every sub-header's value out of sight. Merged, the sub-header's
// block starts there too; the values come back into the records either way.
TEST(GridGrouping, SubHeadersShowTheirValuesPastAHiddenColumn) {
  for (const bool merge : {false, true}) {
    SCOPED_TRACE(merge ? "merged" : "per row");
    auto grid = KeyedGrid({"A", "A", "B"});
    grid->SetColCount(6);
    const String sub[] = {"x", "y", "x"};
    for (int r = 1; r <= 3; ++r) grid->SetCells(2, r, sub[r - 1]);
    grid->SortSettings()->AutoSortForGrouping = false;
    grid->Grouping()->SetMergeHeader(merge);
    grid->Group(1);
    // Columns: title, sub-keys (the headers' A and B), labels, two empty ones.
    grid->HideColumn(2);
    const TTable grouped = Snapshot(*grid);
    grid->SubGroup(1);
    // Header A, sub-header x, record, sub-header y, record, header B, sub-header x, record.
    ASSERT_EQ(grid->RowCount(), 9);
    for (const auto& [row, value] : std::vector<std::pair<int, String>>{{2, "x"}, {4, "y"}, {7, "x"}}) {
      ASSERT_TRUE(grid->IsNode(row)) << row;
      EXPECT_EQ(grid->Cells(3, row), value) << row;
      EXPECT_EQ(grid->GetRawCellText(2, row), "") << row;
      if (merge) {
        EXPECT_EQ(grid->BaseCell(4, row), Point(3, row)) << row;
      }
    }
    EXPECT_TRUE(grid->CheckGridRules().empty());
    grid->SubUnGroup(1);
    EXPECT_EQ(Snapshot(*grid), grouped);
  }
}

// The summary row SubGroup adds is merged over every column right of the node column, a
// hidden one too, as the grouping merges its own: a calculation on the hidden column writes no
// value beside the block.
TEST(GridGrouping, ASubGroupsMergedSummaryCoversTheHiddenColumnsToo) {
  auto grid = KeyedGrid({"A", "A", "B"});
  grid->SetColCount(5);
  const String sub[] = {"x", "y", "x"};
  for (int r = 1; r <= 3; ++r) grid->SetCells(2, r, sub[r - 1]);
  const TTable before = Snapshot(*grid);
  grid->SortSettings()->AutoSortForGrouping = false;
  grid->Group(1);
  grid->Grouping()->SetSummary(true);
  grid->Grouping()->SetMergeSummary(true);
  // Columns: title, sub-keys, labels, an empty one, hidden.
  grid->HideColumn(3);
  grid->SubGroup(1);
  const int last = grid->RowCount() - 1;
  ASSERT_TRUE(grid->IsSummary(last));
  for (int c = 1; c < grid->AllColCount(); ++c) EXPECT_EQ(grid->BaseCell(c, last), Point(1, last)) << c;
  grid->GroupCount(3);
  EXPECT_EQ(grid->Cells(3, last), grid->Cells(1, last));
  EXPECT_TRUE(grid->CheckGridRules().empty());
  grid->UnHideColumn(3);
  grid->SubUnGroup(1);
  grid->UnGroup();
  EXPECT_EQ(Snapshot(*grid), before);
}

TEST(GridGrouping, AssignCopiesEverySetting) {
  TGrouping a(nullptr), b(nullptr);
  a.SetMergeHeader(true);
  a.SetMergeSummary(true);
  a.SetSummary(true);
  a.SetHeaderColor(1);
  a.SetHeaderColorTo(2);
  a.SetHeaderTextColor(3);
  a.SetSummaryColor(4);
  a.SetSummaryColorTo(5);
  a.SetSummaryTextColor(6);
  a.SetHeaderUnderline(true);
  a.SetHeaderLineWidth(7);
  a.SetHeaderLineColor(8);
  a.SetSummaryLine(true);
  a.SetSummaryLineWidth(9);
  a.SetSummaryLineColor(10);
  a.SetShowGroupCount(true);
  a.SetGroupCountFormat("%d");
  a.SetAutoSelectGroup(true);
  b.Assign(&a);
  EXPECT_TRUE(b.MergeHeader() && b.MergeSummary() && b.Summary() && b.HeaderUnderline() && b.SummaryLine() &&
              b.ShowGroupCount() && b.AutoSelectGroup());
  const TColor colours[] = {b.HeaderColor(), b.HeaderColorTo(), b.HeaderTextColor(),
                            b.SummaryColor(), b.SummaryColorTo(), b.SummaryTextColor()};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(colours[i], i + 1);
  EXPECT_EQ(b.HeaderLineWidth(), 7);
  EXPECT_EQ(b.HeaderLineColor(), 8);
  EXPECT_EQ(b.SummaryLineWidth(), 9);
  EXPECT_EQ(b.SummaryLineColor(), 10);
  EXPECT_EQ(b.GroupCountFormat(), "%d");
}

}  // namespace

// A merged block over the grouped column refuses the grouping and leaves the grid as it was;
// a block beside it, over rows of one group, goes along with its rows and back.
TEST(GridGrouping, ABlockOverTheGroupedColumnRefusesTheGrouping) {
  struct Case {
    int Col, Row, SpanX, SpanY, Grouped;
    bool Refused;
  };
  const std::vector<Case> cases = {
      {1, 1, 1, 2, 1, true},   // down the grouped column
      {1, 3, 2, 1, 2, true},   // along a row, over the grouped column
      {2, 1, 1, 2, 1, false},  // beside it, over the two records of group "A"
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "block at (" << k.Col << "," << k.Row << "), grouped on " << k.Grouped);
    auto grid = KeyedGrid({"A", "A", "B", "B"});
    grid->SortSettings()->AutoSortForGrouping = false;
    grid->MergeCells(k.Col, k.Row, k.SpanX, k.SpanY);
    const TTable before = Snapshot(*grid);
    grid->Group(k.Grouped);
    EXPECT_EQ(grid->GroupColumn(), k.Refused ? -1 : k.Grouped);
    grid->UnGroup();
    EXPECT_EQ(Snapshot(*grid), before);
    EXPECT_EQ(grid->BaseCell(k.Col + k.SpanX - 1, k.Row + k.SpanY - 1), Point(k.Col, k.Row));
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

// Sub-grouping meets a merged block the way grouping does: one over the sub-grouped column
// refuses it; one beside it goes along when its rows stay in one sub-group, else it dissolves
// and each of its cells keeps the block's text. SubUnGroup gives the rows back either way.
TEST(GridGrouping, ABlockOverTheSubGroupedColumnRefusesTheSubGrouping) {
  enum Outcome { Refused, Along, Dissolved };
  struct Case {
    int Col, Row, Rows;           // the block, in the grouped grid
    bool EmptyBelow;              // the block's second cell emptied before the merge
    Outcome Then;
    std::vector<int> RowsAfter;   // its rows once sub-grouped
  };
  // Grouped: 1 "A", 2-4 the records with sub-keys x x y, 5 "B", 6 the record with z.
  // Sub-grouped: 1 "A", 2 "x", 3-4 the x records, 5 "y", 6 the y record, 7 "B", 8 "z", 9.
  const std::vector<Case> cases = {
      {1, 2, 2, false, Refused, {2, 3}},
      {1, 2, 2, true, Refused, {2, 3}},
      {2, 2, 2, false, Along, {3, 4}},
      {2, 3, 2, false, Dissolved, {4, 6}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "block at (" << k.Col << "," << k.Row << ") over " << k.Rows << " rows"
                                      << (k.EmptyBelow ? ", its second cell emptied" : ""));
    auto grid = KeyedGrid({"A", "A", "A", "B"});
    const String sub[] = {"x", "x", "y", "z"};
    for (int r = 1; r <= 4; ++r) grid->SetCells(2, r, sub[r - 1]);
    grid->SortSettings()->AutoSortForGrouping = false;
    grid->Group(1);
    if (k.EmptyBelow) grid->SetCells(k.Col, k.Row + 1, "");
    grid->MergeCells(k.Col, k.Row, 1, k.Rows);
    const String text = grid->Cells(k.Col, k.Row);
    const TTable grouped = Snapshot(*grid);
    grid->SubGroup(1);
    EXPECT_TRUE(grid->CheckGridRules().empty());
    EXPECT_EQ(grid->RowCount(), k.Then == Refused ? 7 : 10);
    if (k.Then == Refused) {
      EXPECT_EQ(Snapshot(*grid), grouped);
    }
    for (int r : k.RowsAfter) {
      EXPECT_EQ(grid->Cells(k.Col, r), text) << r;
      EXPECT_EQ(grid->BaseCell(k.Col, r), k.Then == Dissolved ? Point(k.Col, r) : Point(k.Col, k.RowsAfter[0])) << r;
    }
    grid->SubUnGroup(1);
    EXPECT_TRUE(grid->CheckGridRules().empty());
    if (k.Then != Dissolved) {
      EXPECT_EQ(Snapshot(*grid), grouped);
    }
    for (int r = k.Row; r < k.Row + k.Rows; ++r) EXPECT_EQ(grid->Cells(k.Col, r), text) << r;
  }
}

// Nodes of the caller's own keep the grouping out: the groups would lay their rows apart, put
// the rows a contracted one hid into other groups and expand it when ungrouped. Group refuses
// on a grid with such nodes, SubGroup on an ungrouped grid and on a grouped one the caller
// added a node to; the grid stays as it was, each node over its rows, contracted or not.
TEST(GridGrouping, NodesOfTheCallersOwnKeepTheGroupingOut) {
  enum Routine { Grouping, SubGroupingUngrouped, SubGroupingWithANodeAdded };
  struct Case {
    Routine Then;
    bool Contracted;
  };
  const Case cases[] = {{Grouping, false}, {Grouping, true}, {SubGroupingUngrouped, false},
                        {SubGroupingUngrouped, true}, {SubGroupingWithANodeAdded, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << k.Then << (k.Contracted ? ", contracted" : ""));
    auto grid = KeyedGrid({"B", "A", "B", "A"});
    grid->SortSettings()->AutoSortForGrouping = false;
    if (k.Then == SubGroupingWithANodeAdded) grid->Group(1);
    // the caller's node over a record and the one below it
    const int node = k.Then == SubGroupingWithANodeAdded ? 2 : 1;
    grid->AddNode(grid->RealRowIndex(node), 2);
    if (k.Contracted) grid->ContractNode(grid->RealRowIndex(node));
    const TTable before = Snapshot(*grid);
    const int nodes = grid->NumNodes(), rows = grid->AllRowCount(), group = grid->GroupColumn();
    if (k.Then == Grouping)
      grid->Group(1);
    else
      grid->SubGroup(1);
    EXPECT_EQ(grid->GroupColumn(), group);
    EXPECT_EQ(Snapshot(*grid), before);
    EXPECT_EQ(grid->NumNodes(), nodes);
    EXPECT_EQ(grid->AllRowCount(), rows);
    EXPECT_EQ(grid->GetNodeSpan(node), 2);
    EXPECT_EQ(grid->GetNodeState(node), k.Contracted);
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

// A node the caller adds while grouped, over a record, the next group's header and that
// group's first record, keeps its two records through UnGroup, contracted or not.
TEST(GridGrouping, ACallersNodeAddedWhileGroupedKeepsItsRecordsThroughUnGroup) {
  for (const bool contracted : {false, true}) {
    SCOPED_TRACE(contracted ? "contracted" : "expanded");
    auto grid = KeyedGrid({"A", "A", "B", "B"});
    grid->SortSettings()->AutoSortForGrouping = false;
    grid->Group(1);  // 1 header A, 2 r1, 3 r2, 4 header B, 5 r3, 6 r4
    ASSERT_EQ(grid->Cells(0, 3), "r2");
    ASSERT_TRUE(grid->IsNode(4));
    grid->AddNode(grid->RealRowIndex(3), 3);
    if (contracted) grid->ContractNode(grid->RealRowIndex(3));
    grid->UnGroup();
    EXPECT_EQ(grid->AllRowCount(), 5);
    EXPECT_EQ(grid->Cells(0, 2), "r2");
    ASSERT_TRUE(grid->IsNode(2));
    EXPECT_EQ(grid->GetNodeSpan(2), 2) << "r2 and r3";
    EXPECT_EQ(grid->GetNodeState(2), contracted);
    EXPECT_EQ(grid->Cells(0, 3), contracted ? "r4" : "r3");
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

// A block merged while sub-grouped, over the sub-grouped column or across the headers, stays
// whole through SubUnGroup and UnGroup over the records it covered: the header rows leave it as
// a removal of rows does. The values come back into the records' own cells, under the block
// where it covers them, so a split shows every record's value again.
TEST(GridGrouping, ABlockMadeWhileSubGroupedStaysWholeOverItsRecords) {
  struct Case {
    int Col, Row, Rows;       // the block in the sub-grouped grid (see below)
    std::vector<int> After;   // its rows once ungrouped (one row: no block left)
    String Text;
  };
  // Sub-grouped: 1 "A", 2 "x", 3-4 r1 r2, 5 "y", 6 r3, 7 "B", 8 "z", 9 r4; column 1 the
  // sub-grouped column, column 2 the labels and the sub-header texts.
  const Case cases[] = {
      {1, 4, 3, {2, 3}, "x"},      // r2, "y", r3 in the sub-grouped column
      {2, 6, 3, {3}, "L3"},        // r3, "B", "z"
      {2, 6, 4, {3, 4}, "L3"},     // r3, "B", "z", r4: across two groups
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "block at (" << k.Col << "," << k.Row << ") over " << k.Rows << " rows");
    auto grid = KeyedGrid({"A", "A", "A", "B"});
    const String sub[] = {"x", "x", "y", "z"};
    for (int r = 1; r <= 4; ++r) grid->SetCells(2, r, sub[r - 1]);
    const TTable before = Snapshot(*grid);
    grid->SortSettings()->AutoSortForGrouping = false;
    grid->Group(1);
    grid->SubGroup(1);
    grid->MergeCells(k.Col, k.Row, 1, k.Rows);
    grid->SubUnGroup(1);
    EXPECT_TRUE(grid->CheckGridRules().empty());
    grid->UnGroup();
    EXPECT_TRUE(grid->CheckGridRules().empty());
    const int col = k.Col + 1;  // the grouped column is back before it
    for (int r : k.After) {
      EXPECT_EQ(grid->Cells(col, r), k.Text) << r;
      EXPECT_EQ(grid->BaseCell(col, r), Point(col, k.After[0])) << r;
    }
    EXPECT_EQ(grid->IsMergedCell(col, k.After[0]), k.After.size() > 1);
    if (k.After.size() > 1) grid->SplitCells(col, k.After[0]);
    TTable want = before;
    want[static_cast<size_t>(k.After[0])][static_cast<size_t>(col)] = k.Text;
    EXPECT_EQ(Snapshot(*grid), want);
  }
}

// A block whose rows a filter hid goes with them into the group of their value, above the
// first shown record too: the rows stay together, and the block shows whole over them when
// the filter goes. Every record gets its value back from UnGroup.
TEST(GridGrouping, ABlockOverRowsAFilterHidGoesAlongIntoTheirGroup) {
  struct Case {
    std::vector<String> Keys;
    int Row;           // the block's first row (two rows in the label column)
    int GroupedRow;    // the block's first row once grouped and the filter gone
  };
  const Case cases[] = {{{"A", "B", "B", "A"}, 2, 5}, {{"B", "B", "A", "A"}, 1, 5}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "block at row " << k.Row);
    auto grid = KeyedGrid(k.Keys);
    grid->MergeCells(3, k.Row, 1, 2);
    TFilterData* f = grid->Filter()->Add();
    f->Column = 1;
    f->Condition = "A*";
    grid->ApplyFilter();
    grid->Filter()->Clear();
    grid->Group(1);
    EXPECT_TRUE(grid->CheckGridRules().empty());
    grid->RemoveLastFilter();
    EXPECT_TRUE(grid->IsNode(k.GroupedRow - 1));
    EXPECT_EQ(grid->Cells(1, k.GroupedRow - 1), "B");
    EXPECT_EQ(grid->BaseCell(2, k.GroupedRow + 1), Point(2, k.GroupedRow));
    EXPECT_EQ(grid->Cells(2, k.GroupedRow + 1), "L" + IntToStr(k.Row));
    grid->UnGroup();
    EXPECT_TRUE(grid->CheckGridRules().empty());
    for (int r = 1; r <= 4; ++r) {
      const int record = StrToInt(grid->Cells(0, r).substr(1));
      EXPECT_EQ(grid->Cells(1, r), k.Keys[static_cast<size_t>(record - 1)]) << r;
    }
  }
}

// The header rows keep the group values in the column after the node column; a column moved,
// swapped or put in while grouped carries them elsewhere, and ungrouping still finds them
// (and the group count is still shown beside them).
TEST(GridGrouping, GroupValuesComeBackAfterColumnsChangedWhileGrouped) {
  struct Case {
    const char* name;
    std::function<void(TRivErodovOzar&)> change;
    int headerCol;             // where the header values stand after the change
    std::vector<String> row0;  // captions after ungrouping
  };
  const Case cases[] = {
      {"moved", [](TRivErodovOzar& G) { G.MoveColumn(1, 2); }, 2, {"", "Key", "Label", "Value"}},
      {"swapped", [](TRivErodovOzar& G) { G.SwapColumns(1, 2); }, 2, {"", "Key", "Label", "Value"}},
      {"inserted before", [](TRivErodovOzar& G) { G.InsertCols(1, 1); }, 2, {"", "Key", "", "Value", "Label"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = KeyedGrid({"A", "A", "B"});
    grid->Grouping()->SetShowGroupCount(true);
    grid->Group(1);
    c.change(*grid);
    EXPECT_EQ(grid->Cells(c.headerCol, 1), "A (2)");
    grid->UnGroup();
    ASSERT_EQ(grid->RowCount(), 4);
    std::vector<String> row0, keys;
    for (int col = 0; col < grid->AllColCount(); ++col) row0.push_back(grid->Cells(col, 0));
    for (int r = 1; r < 4; ++r) keys.push_back(grid->Cells(1, r));
    EXPECT_EQ(row0, c.row0);
    EXPECT_EQ(keys, (std::vector<String>{"A", "A", "B"}));
  }
}

// A sort of a grouped grid sorts the records within their groups: the header rows stay where
// they are and UnGroup gives every record its own key back. A block inside one record goes
// along with it; one over two records of a group refuses the sort, the grid as it was (and
// the grouping's own sort before it); a record a filter hid keeps its group.
TEST(GridGrouping, ASortWhileGroupedSortsTheRecordsWithinTheirGroups) {
  const std::vector<String> keys = {"A", "B", "A", "A", "B", "A"};
  struct Sort {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Run;  // down on the values (column 1 while grouped)
  };
  const Sort sorts[] = {
      {"QSort",
       [](TRivErodovOzar& G) {
         G.SortSettings()->Column = 1;
         G.SortSettings()->Direction = sdDescending;
         G.QSort();
       }},
      {"QSortIndexed",
       [](TRivErodovOzar& G) {
         G.SortIndexes()->AddIndex(1, false);
         G.QSortIndexed();
       }},
  };
  struct Case {
    const char* Name;
    std::function<void(rivgrid::TGrid&)> Before;  // on the table, before Group
    bool Refused;
    std::vector<int> Merged;  // the records whose label cell is in a block
    int Hidden;               // the record a filter hid, 0 for none
  };
  const Case cases[] = {
      {"plain", [](rivgrid::TGrid&) {}, false, {}, 0},
      {"block inside record 3", [](rivgrid::TGrid& G) { G.MergeCells(2, 3, 2, 1); }, false, {3}, 0},
      {"block over records 3 and 4", [](rivgrid::TGrid& G) { G.MergeCells(3, 3, 1, 2); }, true, {3, 4}, 0},
      {"record 3 filtered out",
       [](rivgrid::TGrid& G) {
         TFilterData* f = G.Filter()->Add();
         f->Column = 3;
         f->Condition = "!L3";
         G.ApplyFilter();
         G.Filter()->Clear();
       },
       false, {}, 3},
  };
  for (const Sort& s : sorts)
    for (const Case& k : cases) {
      SCOPED_TRACE(::testing::Message() << s.Name << ", " << k.Name);
      auto grid = KeyedGrid(keys);
      k.Before(*grid);
      const auto rulesHold = [&](const char* after) {
        for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << after << ": " << broken;
      };
      grid->Group(1);
      rulesHold("Group");
      const TTable grouped = Snapshot(*grid);
      s.Run(*grid);
      rulesHold("sort");
      if (k.Refused) {
        EXPECT_EQ(Snapshot(*grid), grouped);
      }
      grid->UnGroup();
      rulesHold("UnGroup");
      if (k.Hidden != 0) {
        grid->RemoveLastFilter();
        rulesHold("RemoveLastFilter");
      }
      ASSERT_EQ(grid->RowCount(), static_cast<int>(keys.size()) + 1);
      // Every record keeps its key and its block; the records of each key sorted down on
      // their values unless the sort was refused (the filtered record stayed out of it).
      std::map<String, std::vector<int>> order;
      for (int r = 1; r < grid->RowCount(); ++r) {
        const int record = StrToInt(grid->Cells(0, r).substr(1));
        EXPECT_EQ(grid->Cells(1, r), keys[static_cast<size_t>(record - 1)]) << "row " << r;
        EXPECT_EQ(grid->Cells(2, r), IntToStr(record)) << "row " << r;
        const bool merged = std::find(k.Merged.begin(), k.Merged.end(), record) != k.Merged.end();
        EXPECT_EQ(grid->IsMergedCell(3, r), merged) << "row " << r;
        if (record != k.Hidden) order[grid->Cells(1, r)].push_back(record);
      }
      for (const auto& [key, records] : order) {
        std::vector<int> want = records;
        std::sort(want.begin(), want.end(), [&](int a, int b) { return k.Refused ? a < b : a > b; });
        EXPECT_EQ(records, want) << "group " << key;
      }
    }
}

// A group calculation of the column that holds the headers' values, with no summary row to
// take it, leaves the headers alone: their value is what UnGroup gives the records back.
TEST(GridGrouping, ACalculationOfTheHeaderValuesColumnKeepsEveryGroupValue) {
  for (int method = 1; method <= 6; ++method) {
    SCOPED_TRACE(method);
    auto grid = KeyedGrid({"A", "A", "B"});
    for (int r = 1; r <= 3; ++r) grid->SetCells(2, r, IntToStr(r + 4));
    const TTable before = Snapshot(*grid);
    grid->SortSettings()->AutoSortForGrouping = false;
    grid->Group(1);
    // Column 1 now holds the values 5, 6, 7 in the records and A, B in the headers.
    grid->GroupCalc(1, method);
    EXPECT_EQ(grid->Cells(1, 1), "A");
    EXPECT_EQ(grid->Cells(1, 4), "B");
    grid->UnGroup();
    EXPECT_EQ(Snapshot(*grid), before);
  }
}

// Sub-headers are no records: a group's count leaves them out, its average divides by its
// records only, and its minimum and maximum start from its first record, not from the empty
// cell of the sub-header above it.
TEST(GridGrouping, GroupCalculationsCountTheRecordsOfASubGroupedGroup) {
  auto grid = KeyedGrid({"A", "A", "A", "B"});
  const String sub[] = {"x", "y", "y", "x"};
  const String value[] = {"5", "7", "6", "3"};
  for (int r = 1; r <= 4; ++r) {
    grid->SetCells(2, r, sub[r - 1]);
    grid->SetCells(3, r, value[r - 1]);
  }
  grid->SortSettings()->AutoSortForGrouping = false;
  grid->Group(1);
  grid->SubGroup(1);
  // Header A, sub-header x, 5, sub-header y, 7, 6, header B, sub-header x, 3.
  ASSERT_EQ(grid->RowCount(), 10);
  ASSERT_TRUE(grid->IsNode(2));
  struct {
    int Method;
    String A, B;
  } const cases[] = {{1, "18.00", "3.00"}, {2, "6.00", "3.00"}, {3, "5.00", "3.00"},
                     {4, "7.00", "3.00"},  {5, "3", "1"}};
  for (const auto& c : cases) {
    grid->GroupCalc(2, c.Method);
    EXPECT_EQ(grid->Cells(2, 1), c.A) << c.Method;
    EXPECT_EQ(grid->Cells(2, 7), c.B) << c.Method;
  }
}

// The footer's minimum and maximum of a grouped grid are those of its records: a header row
// above them, holding a group value, empty or holding a group's sum, is no start value.
TEST(GridGrouping, FooterMinimumAndMaximumOfAGroupedGridAreTheRecords) {
  auto grid = KeyedGrid({"A", "A", "B", "footer"});
  const String values[] = {"5", "7", "3"};
  for (int r = 1; r <= 3; ++r) {
    grid->SetCells(2, r, values[r - 1]);
    grid->SetCells(3, r, values[r - 1] + "0");
  }
  grid->FloatingFooter()->SetVisible(true);
  grid->SortSettings()->AutoSortForGrouping = false;
  grid->Group(1);
  // Columns: title, values (the headers' A and B), values times ten (empty in the headers).
  const int footer = grid->RowCount() - 1;
  const auto footerOf = [&](int ACol, TColumnCalcType Type) {
    grid->GetCellProperties(ACol, footer)->SetCalcType(Type);
    grid->CalcFooter(ACol);
    return grid->Cells(ACol, footer);
  };
  EXPECT_EQ(footerOf(1, acMIN), "3.00");
  EXPECT_EQ(footerOf(1, acMAX), "7.00");
  EXPECT_EQ(footerOf(2, acMIN), "30.00");
  grid->GroupSum(2);  // the headers now hold 120 and 30
  EXPECT_EQ(footerOf(2, acMAX), "70.00");
}

// Merged header or summary rows are the grouping's own: sub-grouping and grouping again go
// ahead over them, and a calculation into a cell such a block covers leaves the block's text
// (a header's group value) as it is.
TEST(GridGrouping, MergedHeaderAndSummaryRowsKeepSubGroupsRegroupingAndGroupValues) {
  for (bool mergeHeader : {true, false}) {
    auto grid = KeyedGrid({"A", "A", "B"});
    grid->SortSettings()->AutoSortForGrouping = false;
    const TTable before = Snapshot(*grid);
    grid->Grouping()->SetMergeHeader(mergeHeader);
    grid->Grouping()->SetSummary(!mergeHeader);
    grid->Grouping()->SetMergeSummary(!mergeHeader);
    grid->Group(1);
    // Columns: title, values (the headers' A and B), labels.
    const int rows = grid->RowCount();
    const int aTarget = mergeHeader ? 1 : 4;
    grid->GroupSum(2);
    EXPECT_EQ(grid->Cells(1, 1), "A") << mergeHeader;
    EXPECT_EQ(grid->Cells(1, aTarget), mergeHeader ? "A" : "") << mergeHeader;
    grid->SubGroup(1);
    EXPECT_EQ(grid->RowCount(), rows + 3) << mergeHeader;  // a sub-header per value
    grid->SubUnGroup(1);
    EXPECT_EQ(grid->RowCount(), rows) << mergeHeader;
    grid->UnGroup();
    EXPECT_EQ(Snapshot(*grid), before) << mergeHeader;
    grid->Group(1);
    grid->Group(3);  // the labels: the grid is ungrouped first
    EXPECT_EQ(grid->GroupColumn(), 3) << mergeHeader;
    grid->Group(grid->AllColCount() + 1);  // past the columns even ungrouped: refused, still grouped
    EXPECT_EQ(grid->GroupColumn(), 3) << mergeHeader;
    grid->UnGroup();
    EXPECT_EQ(Snapshot(*grid), before) << mergeHeader;
  }
}

// A minimum or maximum that cannot start (its group's first record holds no number) raises
// before any group got a new value.
TEST(GridGrouping, ACalculationThatRaisesLeavesEveryGroupAsItWas) {
  auto grid = KeyedGrid({"A", "A", "B"});
  grid->SortSettings()->AutoSortForGrouping = false;
  grid->SetCells(3, 3, "none");
  grid->Group(1);
  // Columns: title, values (the headers' A and B), labels; B's record has the text "none".
  grid->SetCells(2, 2, "5");
  grid->SetCells(2, 3, "7");
  const TTable before = Snapshot(*grid);
  EXPECT_THROW(grid->GroupMin(2), ERivGridError);
  EXPECT_EQ(Snapshot(*grid), before);
}

// The footer's sum, average and count of a grouped grid are those of its records, with every
// group open and with a group contracted (its sub-headers hidden, their texts numbers), the
// rows it hides counted or not.
TEST(GridGrouping, FooterSumAverageAndCountOfAGroupedGridAreTheRecordsWhateverIsContracted) {
  auto grid = KeyedGrid({"A", "A", "B", "footer"});
  grid->SetColCount(5);
  const String subKeys[] = {"5", "5", "7"};
  for (int r = 1; r <= 3; ++r) {
    grid->SetCells(2, r, subKeys[r - 1]);
    grid->SetCells(3, r, IntToStr(3 * r));
    grid->SetCells(4, r, IntToStr(4 * r));
  }
  grid->FloatingFooter()->SetVisible(true);
  grid->SortSettings()->AutoSortForGrouping = false;
  grid->Group(1);
  // Columns: title, sub-keys (the headers' A and B), 3r (the sub-headers' 5 and 7), 4r.
  grid->SubGroup(1);
  const struct {
    bool Contracted, HiddenCounted;
    String Sum, Avg, Count;
  } cases[] = {{false, true, "18.00", "8.00", "3"}, {true, true, "18.00", "8.00", "3"}, {true, false, "9.00", "12.00", "1"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << (k.Contracted ? "contracted" : "open") << (k.HiddenCounted ? ", hidden rows counted" : ""));
    if (k.Contracted && !grid->GetCellGraphic(0, 1)->CellBoolean) grid->ContractNode(grid->RealRowIndex(1));
    grid->FloatingFooter()->CalculateHiddenRows = k.HiddenCounted;
    const int footer = grid->RowCount() - 1;
    grid->GetCellProperties(1, footer)->SetCalcType(acCOUNT);
    grid->GetCellProperties(2, footer)->SetCalcType(acSUM);
    grid->GetCellProperties(3, footer)->SetCalcType(acAVG);
    grid->CalcFooter(-1);
    EXPECT_EQ(grid->Cells(1, footer), k.Count);
    EXPECT_EQ(grid->Cells(2, footer), k.Sum);
    EXPECT_EQ(grid->Cells(3, footer), k.Avg);
  }
}

// A sub-grouping or group calculation of a column outside the grid, up to the largest index,
// changes nothing and raises nothing.
TEST(GridGrouping, ColumnsOutsideTheGridAreNeitherSubGroupedNorCalculated) {
  auto grid = KeyedGrid({"A", "A", "B"});
  grid->Group(1);
  const TTable grouped = Snapshot(*grid);
  const int cols = grid->AllColCount();
  const struct {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Call;
  } cases[] = {
      {"SubGroup(INT_MAX)", [](TRivErodovOzar& g) { g.SubGroup(INT_MAX); }},
      {"SubGroup(last column)", [&](TRivErodovOzar& g) { g.SubGroup(cols - 1); }},
      {"GroupSum(INT_MAX)", [](TRivErodovOzar& g) { g.GroupSum(INT_MAX); }},
      {"GroupCount(past the last)", [&](TRivErodovOzar& g) { g.GroupCount(cols); }},
      {"GroupMax(-1)", [](TRivErodovOzar& g) { g.GroupMax(-1); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    EXPECT_NO_THROW(k.Call(*grid));
    EXPECT_EQ(Snapshot(*grid), grouped);
    EXPECT_EQ(grid->AllColCount(), cols);
    EXPECT_EQ(grid->GetRawCellText(cols, 1), "");
  }
}

// The search's highlight is no part of a value: a record it tagged stays in the group (and the
// sub-group) of its value, and the tags come out again after ungrouping.
TEST(GridGrouping, ARecordTheSearchHighlightedStaysWithItsValue) {
  {
    SCOPED_TRACE("Group");
    auto grid = KeyedGrid({"A", "A", "B"});
    const TTable before = Snapshot(*grid);
    grid->HilightInCell(false, 1, 2, "A");
    grid->Group(1);
    ASSERT_EQ(grid->RowCount(), 6);
    EXPECT_EQ(grid->GetNodeSpan(1), 3);
    EXPECT_TRUE(grid->IsNode(4));
    grid->UnGroup();
    grid->UnHilightInGrid(true);
    EXPECT_EQ(Snapshot(*grid), before);
  }
  {
    SCOPED_TRACE("SubGroup");
    auto grid = KeyedGrid({"A", "A", "A"});
    grid->SetColCount(5);  // a column after the labels for the sub-headers' texts
    for (int r = 1; r <= 3; ++r) grid->SetCells(3, r, "K");
    const TTable before = Snapshot(*grid);
    grid->HilightInCell(false, 3, 2, "K");
    grid->Group(1);
    grid->SubGroup(2);  // the labels, one column left once the keys went
    ASSERT_EQ(grid->RowCount(), 6);
    EXPECT_TRUE(grid->IsNode(2));
    EXPECT_EQ(grid->GetNodeSpan(2), 4);
    grid->SubUnGroup(2);
    grid->UnGroup();
    grid->UnHilightInGrid(true);
    EXPECT_EQ(Snapshot(*grid), before);
  }
}

// A summary row hidden by hand is still its group's summary: the group's value goes into it,
// not into the header, and shows there once the row is shown again.
TEST(GridGrouping, ASummaryRowHiddenByHandTakesItsGroupsValue) {
  auto grid = KeyedGrid({"A", "A", "B"});
  grid->Grouping()->SetSummary(true);
  grid->Group(1);
  grid->HideRow(4);  // the summary of group A
  grid->GroupCount(2);
  grid->GroupSum(1);
  EXPECT_EQ(grid->Cells(2, 1), "");  // the header of A
  EXPECT_EQ(grid->Cells(2, 6), "1");
  EXPECT_EQ(grid->Cells(1, 6), "3.00");
  grid->UnHideRowsAll();
  EXPECT_TRUE(grid->IsSummary(4));
  EXPECT_EQ(grid->Cells(2, 4), "2");
  EXPECT_EQ(grid->Cells(1, 4), "3.00");
  EXPECT_TRUE(grid->CheckGridRules({}, false).empty());
}

// A group whose header row is hidden by hand is a group all the same: its records are worked out
// into its summary row or, without one, into its hidden header, whose group value stays.
TEST(GridGrouping, AGroupWhoseHeaderIsHiddenByHandIsCalculated) {
  for (const bool summary : {true, false}) {
    SCOPED_TRACE(summary ? "with summary rows" : "headers alone");
    auto grid = KeyedGrid({"A", "A", "B", "B"});
    grid->Grouping()->SetSummary(summary);
    grid->Group(1);
    const int headerB = summary ? 5 : 4, target = summary ? 8 : 4;
    ASSERT_EQ(grid->Cells(1, headerB), "B");
    grid->HideRow(headerB);
    grid->GroupCount(2);
    grid->GroupSum(1);
    grid->UnHideRowsAll();
    EXPECT_EQ(grid->Cells(2, target), "2");
    EXPECT_EQ(grid->Cells(1, headerB), "B");
    if (summary) EXPECT_EQ(grid->Cells(1, target), "7.00");
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
  // Sub-grouped, its sub-headers are rows of its group, not groups of their own: the
  // calculation leaves the sub-values they hold to go back to their records.
  auto grid = KeyedGrid({"A", "A", "B", "B"});
  const TTable table = Snapshot(*grid);
  grid->Group(1);
  grid->SubGroup(1);  // the values into the sub-headers' column 2
  for (int r = 1; r < grid->RowCount(); ++r)
    if (grid->IsNode(r) && grid->Cells(1, r) == "B") grid->HideRow(grid->RealRowIndex(r));
  grid->GroupCount(2);
  grid->UnHideRowsAll();
  grid->UnGroup();
  EXPECT_EQ(Snapshot(*grid), table);
  EXPECT_TRUE(grid->CheckGridRules().empty());
}

// The footer row the floating footer gave back while grouped stands after the last group and
// its summary: a sub-grouping made then leaves it alone, and both ungroupings give the table back.
TEST(GridGrouping, ASubGroupingAfterTheFooterRowWasGivenBackLeavesThatRowAlone) {
  for (const bool subUnGroup : {false, true}) {
    SCOPED_TRACE(subUnGroup ? "sub-ungrouped first" : "ungrouped at once");
    auto grid = KeyedGrid({"g1", "g1", "g3", "g3", "total"});
    grid->SortSettings()->AutoSortForGrouping = false;
    grid->FloatingFooter()->SetVisible(true);
    const TTable before = Snapshot(*grid);
    grid->Grouping()->SetSummary(true);
    grid->Group(1);
    grid->FloatingFooter()->SetVisible(false);
    const TTable grouped = Snapshot(*grid);
    grid->SubGroup(1);
    EXPECT_FALSE(grid->IsSummary(grid->RowCount() - 1));
    EXPECT_EQ(grid->Cells(0, grid->RowCount() - 1), "r5");
    if (subUnGroup) {
      grid->SubUnGroup(1);
      EXPECT_EQ(Snapshot(*grid), grouped);
    }
    grid->UnGroup();
    grid->FloatingFooter()->SetVisible(true);
    EXPECT_EQ(Snapshot(*grid), before);
  }
}
