// Grouping while rows are hidden by a filter or by hand: the hidden rows keep the grouped
// column's values through Group and UnGroup.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "ToolsFixture.h"
#include "grid/tools/Grouping.h"

using namespace gridtools;

namespace {

// A control embedded in a record's cell stays with the record through Group and UnGroup, with a
// row hidden between the groups' rows or not.
TEST(GroupingHiddenRows, CellControlsFollowTheirRecords) {
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "row 2 hidden" : "all shown");
    auto grid = GridOf({{"r1", "k1", "1"}, {"r2", "k2", "2"}, {"r3", "k1", "3"}, {"r4", "k3", "4"}});
    TControl c3(nullptr), c4(nullptr);
    grid->FControlList->AddControl(2, 3, &c3);
    grid->FControlList->AddControl(2, 4, &c4);
    if (hidden) grid->HideRow(2);
    const auto expectOnRecords = [&](int TextCol, const char* Step) {
      for (int i = 0; i < grid->FControlList->Count(); ++i) {
        TControlItem* item = grid->FControlList->ControlAt(i);
        const String want = item->Control() == &c3 ? "r3" : "r4";
        EXPECT_EQ(grid->GetAllCell(0, item->Y()), want) << Step;
        EXPECT_EQ(item->X(), TextCol) << Step;
      }
      EXPECT_EQ(grid->FControlList->Count(), 2) << Step;
    };
    grid->Group(1);
    expectOnRecords(1, "grouped");
    grid->UnGroup();
    expectOnRecords(2, "ungrouped");
  }
}

// Grouping and ungrouping move the records under a disjunct row selection: no header and no
// other record may come out selected, or removing the selected rows would remove them.
TEST(GroupingHiddenRows, ADisjunctRowSelectionMarksNoOtherRecord) {
  for (bool persistent : {false, true}) {
    SCOPED_TRACE(persistent ? "persistent" : "by display row");
    auto grid = GridOf({{"r1", "k1", "1"}, {"r2", "k2", "2"}, {"r3", "k1", "3"}, {"r4", "k3", "4"}, {"r5", "k2", "5"}});
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->MouseActions()->RowSelectPersistent = persistent;
    grid->ClearRowSelect();
    grid->SetRowSelected(4, true);  // r4
    const auto expectOnlyTheCurrentRow = [&](const char* Step) {
      for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
        if (r != grid->Row()) {
          EXPECT_FALSE(grid->IsSelected(1, r)) << Step << ": row " << r;
        }
    };
    grid->Group(1);
    expectOnlyTheCurrentRow("grouped");
    grid->SetRowSelected(persistent ? grid->RealRowIndex(5) : 5, true);
    grid->UnGroup();
    expectOnlyTheCurrentRow("ungrouped");
  }
}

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
    c.Hide(*grid);
    grid->Group(1);
    grid->UnGroup();
    c.Show(*grid);
    // Grouping sorted the rows on their keys; the hidden row r2 went with the other k2 row.
    EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"r1", "r3", "r4", "r2"})) << c.Name;
    EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"k1", "k1", "k2", "k2"})) << c.Name;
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
  // The numbers twice: the first column of them holds the headers' values once grouped.
  auto grid = GridOf({{"", "A", "1", "1"}, {"", "A", "2", "2"}, {"", "A", "3", "3"}, {"", "B", "10", "10"},
                      {"", "B", "20", "20"}});
  grid->SetFixedCols(1);
  grid->Group(1);
  FilterOut(*grid, 1, "2");
  grid->GroupSum(2);
  EXPECT_EQ(Column(*grid, 2), (std::vector<String>{"4.00", "1", "3", "30.00", "10", "20"}));
  grid->ContractNode(grid->RealRowIndex(1));
  EXPECT_EQ(Column(*grid, 2), (std::vector<String>{"4.00", "30.00", "10", "20"}));
  grid->ExpandAll();
  grid->RemoveAllFilters();
  grid->ContractAll();
  EXPECT_EQ(Column(*grid, 2), (std::vector<String>{"4.00", "30.00"}));

  // Filtered before grouping: the row comes back inside its group.
  auto before = GridOf({{"", "r1", "g1"}, {"", "r2", "g2"}, {"", "r3", "g1"}, {"", "r4", "g2"}, {"", "r5", "g1"}});
  before->SetFixedCols(1);
  FilterOut(*before, 1, "r3");
  before->Group(2);
  before->RemoveAllFilters();
  // The sort left r3 below r5 (hidden rows are not sorted); it stays there, inside its group.
  ASSERT_EQ(Column(*before, 1), (std::vector<String>{"g1", "r1", "r5", "r3", "g2", "r4", "r2"}));
  before->ContractAll();
  EXPECT_EQ(Column(*before, 1), (std::vector<String>{"g1", "g2"}));
}


// A filter, or a second one over it, tests the data rows of a grouped grid: the group headers
// and summary rows stay as the grouping made them, whatever they hold in the filtered column.
TEST(GroupingHiddenRows, FilteringAGroupedGridKeepsItsHeaderAndSummaryRows) {
  for (const bool summary : {false, true}) {
    SCOPED_TRACE(summary ? "with summary rows" : "headers alone");
    auto grid = GridOf({{"", "A", "1"}, {"", "A", "2"}, {"", "A", "3"}, {"", "B", "10"}, {"", "B", "20"}});
    grid->SetFixedCols(1);
    grid->Grouping()->SetSummary(summary);
    grid->Group(1);
    const std::vector<String> grouped = Column(*grid, 1);
    TFilterData* f = grid->Filter()->Add();
    f->Column = 1;
    f->Condition = "2*";
    grid->ApplyFilter();
    std::vector<String> want = summary ? std::vector<String>{"A", "2", "", "B", "20", ""} : std::vector<String>{"A", "2", "B", "20"};
    EXPECT_EQ(Column(*grid, 1), want);
    f->Condition = "20";
    grid->ApplyFilter();
    want = summary ? std::vector<String>{"A", "", "B", "20", ""} : std::vector<String>{"A", "B", "20"};
    EXPECT_EQ(Column(*grid, 1), want) << "filtered again";
    grid->RemoveAllFilters();
    EXPECT_EQ(Column(*grid, 1), grouped);
  }
}

// Rows hidden by hand and by one or two filter levels, shown again while grouped or after: each
// record keeps its own group value and its place, and while grouped it stands under the header
// of its own value, also when a filter hid every row of that value.
TEST(GroupingHiddenRows, HiddenRowsComeBackInTheirOwnGroupInTheirOwnOrder) {
  struct Case {
    const char* Name;
    bool Summary;
    std::function<void(TGrid&)> Hide;
  };
  const auto twoLevels = [](TGrid& g) {
    g.HideRow(7);
    FilterOut(g, 0, "k2");
    FilterOut(g, 2, "d5");
    g.HideRow(8);
  };
  const Case cases[] = {
      {"two filter levels, rows hidden by hand", false, twoLevels},
      {"the same with summaries", true, twoLevels},
      {"one filter level",
       false,
       [](TGrid& g) {
         g.HideRow(7);
         FilterOut(g, 0, "k2");
         g.HideRow(8);
       }},
      {"by hand only",
       false,
       [](TGrid& g) {
         g.HideRow(2);
         g.HideRow(5);
         g.HideRow(9);
       }},
      {"a whole group filtered out", true, [](TGrid& g) { FilterOut(g, 1, "g2"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::vector<String>> records;
    for (int n = 1; n <= 9; ++n) records.push_back({"k" + IntToStr(n), n <= 4 ? "g1" : "g2", "d" + IntToStr(n)});
    auto grid = GridOf(records);
    grid->Grouping()->SetSummary(c.Summary);
    const auto keys = Column(*grid, 0), groups = Column(*grid, 1), texts = Column(*grid, 2);
    c.Hide(*grid);
    grid->Group(1);
    grid->RemoveAllFilters();
    grid->UnHideRowsAll();
    // Grouped, with every row shown: each record under the header of its own value.
    String header;
    for (int r = 1; r < grid->RowCount(); ++r) {
      if (grid->IsNode(r)) header = grid->Cells(1, r);
      const String key = grid->Cells(0, r);
      if (key.size() > 1 && key[0] == 'k') {
        EXPECT_EQ(header, StrToInt(key.substr(1)) <= 4 ? "g1" : "g2") << key;
      }
    }
    grid->UnGroup();
    EXPECT_EQ(Column(*grid, 0), keys);
    EXPECT_EQ(Column(*grid, 1), groups);
    EXPECT_EQ(Column(*grid, 2), texts);
  }
}


// A row hidden while a group is sub-grouped, between two rows of another sub-value: shown again
// under their sub-header, it keeps its own value through SubUnGroup and UnGroup.
TEST(GroupingHiddenRows, ARowHiddenWhileSubGroupingKeepsItsOwnSubValue) {
  auto grid = GridOf({{"k1", "g1", "s1", "t1"}, {"k2", "g1", "s2", "t2"}, {"k3", "g1", "s1", "t3"}, {"k4", "g2", "s1", "t4"}});
  const auto subs = Column(*grid, 2);
  FilterOut(*grid, 0, "k2");
  grid->SortSettings()->AutoSortForGrouping = false;
  grid->Group(1);
  grid->SubGroup(1);  // the sub-value column, once the group column is out
  grid->RemoveAllFilters();
  grid->UnGroup();
  EXPECT_EQ(Column(*grid, 2), subs);
  EXPECT_EQ(Column(*grid, 3), (std::vector<String>{"t1", "t2", "t3", "t4"}));
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"k1", "k2", "k3", "k4"}));
}

// Sorted, then grouped and ungrouped while rows are hidden: unsorting puts every record back
// where it stood before the sort, the hidden ones too, whichever group Group placed them in.
TEST(GroupingHiddenRows, UnsortingAfterUngroupingGivesTheTableBack) {
  struct Case {
    const char* Name;
    std::function<void(TGrid&)> Change;
  };
  // Sorted on column 2: k3, k5, k2, k6, k1, k4; display row 2 is k5, alone in group "c".
  const Case cases[] = {
      {"a row alone in its group hidden by hand", [](TGrid& g) { g.HideRow(2); }},
      {"two rows hidden by hand", [](TGrid& g) { g.HideRow(2); g.HideRow(4); }},
      {"a filter and a row hidden by hand", [](TGrid& g) { FilterOut(g, 0, "k3"); g.HideRow(3); }},
      {"with summaries", [](TGrid& g) { g.Grouping()->SetSummary(true); g.HideRow(2); }},
      {"nothing hidden", [](TGrid&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto grid = GridOf({{"k1", "b", "5"}, {"k2", "a", "3"}, {"k3", "b", "1"}, {"k4", "a", "6"}, {"k5", "c", "2"}, {"k6", "b", "4"}});
    const auto keys = Column(*grid, 0), groups = Column(*grid, 1);
    grid->SortByColumn(2);
    c.Change(*grid);
    grid->Group(1);
    grid->UnGroup();
    grid->RemoveAllFilters();
    grid->UnHideRowsAll();
    grid->QUnSort();
    EXPECT_EQ(Column(*grid, 0), keys);
    EXPECT_EQ(Column(*grid, 1), groups);
  }
}

}  // namespace

// Rows hidden while grouped, by hand or by a filter, are ungrouped with the others: a hidden
// record gets its group's value back, a hidden header still names its records' value, and a
// hidden header or summary row goes for good instead of coming back later as an empty row.
TEST(GroupingHiddenRows, RowsHiddenWhileGroupedAreUngroupedWithTheirGroups) {
  // Grouped with summaries: header A (1), r1, r2, summary (4), header B (5), r3, summary (7).
  const struct {
    const char* Name;
    std::function<void(TGrid&)> Hide;
  } cases[] = {
      {"a record by hand", [](TGrid& g) { g.HideRow(3); }},
      {"a record by a filter", [](TGrid& g) { FilterOut(g, 0, "r2"); }},
      {"a header by hand", [](TGrid& g) { g.HideRow(5); }},
      {"a summary by hand", [](TGrid& g) { g.HideRow(4); }},
      {"a header and its records by hand", [](TGrid& g) { g.HideRows(5, 7); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    auto grid = GridOf({{"r1", "A", "1"}, {"r2", "A", "2"}, {"r3", "B", "3"}});
    grid->Grouping()->SetSummary(true);
    grid->Group(1);
    ASSERT_EQ(grid->RowCount(), 8);
    k.Hide(*grid);
    grid->UnGroup();
    grid->RemoveAllFilters();
    grid->UnHideRowsAll();
    EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"r1", "r2", "r3"}));
    EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"A", "A", "B"}));
    EXPECT_EQ(grid->NumHiddenRows(), 0);
    EXPECT_TRUE(grid->CheckGridRules({}, false).empty());
  }
}

// The same for a sub-grouping undone: a record hidden while sub-grouped gets its sub-group's
// value back, and a hidden sub-header still names its records' value and goes for good.
TEST(GroupingHiddenRows, RowsHiddenWhileSubGroupedAreSubUngroupedWithTheirSubGroups) {
  // Grouped on column 1, sub-grouped on the labels: header A (1), sub-header x (2), r1, r2,
  // sub-header y (5), r3.
  for (const int hidden : {3, 2}) {
    SCOPED_TRACE(hidden == 3 ? "a record" : "a sub-header");
    auto grid = GridOf({{"r1", "A", "x", ""}, {"r2", "A", "x", ""}, {"r3", "A", "y", ""}});
    grid->Group(1);
    grid->SubGroup(1);
    ASSERT_EQ(grid->RowCount(), 7);
    grid->HideRow(hidden);
    grid->SubUnGroup(1);
    grid->UnHideRowsAll();
    EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"", "r1", "r2", "r3"}));
    EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"A", "x", "x", "y"}));  // the header, then the records
    EXPECT_TRUE(grid->CheckGridRules({}, false).empty());
  }
  // A record hidden before the sub-grouping keeps its own value, an empty one too.
  auto grid = GridOf({{"r1", "A", "x", ""}, {"r2", "A", "", ""}, {"r3", "A", "y", ""}});
  grid->Group(1);
  grid->HideRow(3);
  grid->SubGroup(1);
  grid->SubUnGroup(1);
  grid->UnHideRowsAll();
  const std::vector<String> titles = Column(*grid, 0), labels = Column(*grid, 1);
  std::map<String, String> labelOf;
  for (size_t i = 0; i < titles.size(); ++i) labelOf[titles[i]] = labels[i];
  EXPECT_EQ(labelOf, (std::map<String, String>{{"", "A"}, {"r1", "x"}, {"r2", ""}, {"r3", "y"}}));
}

// A radio group in the node column of a record hidden by hand holds its chosen item where a
// sub-header holds its column: the record is still data, and the sub-grouping and grouping
// undone leave it hidden.
TEST(GroupingHiddenRows, ARadioGroupInTheNodeColumnMakesNoSubHeader) {
  auto grid = GridOf({{"", "a", "x", "1", "p"}, {"", "b", "y", "2", "q"}, {"", "a", "z", "3", "r"}});
  TStringList items;
  items.Add("o0");
  items.Add("o1");
  grid->AddRadio(0, 2, 0, 0, &items);
  grid->CycleRadioGroup(0, 2, false);  // item 1 chosen
  int chosen = -1;
  ASSERT_TRUE(grid->GetRadioIdx(0, 2, chosen) && chosen == 1);
  grid->HideRow(2);
  grid->Group(2);
  grid->SubGroup(1);
  grid->SubUnGroup(1);
  grid->UnGroup();
  // The rows may come back in another order: the hidden one is found by its record.
  ASSERT_EQ(grid->NumHiddenRows(), 1);
  for (int real = 1; real < grid->AllRowCount(); ++real)
    EXPECT_EQ(grid->IsHiddenRow(real), grid->GetAllCell(3, real) == "2") << "real row " << real;
  EXPECT_TRUE(grid->CheckGridRules({}, false).empty());
}

// A group contracted and then its header hidden by hand: UnGroup gives every record its own
// value back and leaves no header behind, whichever group it was.
TEST(GroupingHiddenRows, AHeaderHiddenWhileItsGroupIsContractedUngroupsWithItsRecords) {
  for (const int group : {0, 1, 2}) {
    SCOPED_TRACE(::testing::Message() << "group " << group);
    auto grid = GridOf({{"k1", "g1", "d1"}, {"k2", "g1", "d2"}, {"k3", "g2", "d3"}, {"k4", "g2", "d4"},
                        {"k5", "g3", "d5"}, {"k6", "g3", "d6"}});
    const std::vector<String> keys = Column(*grid, 0), groups = Column(*grid, 1), texts = Column(*grid, 2);
    grid->Group(1);
    std::vector<int> headers;
    for (int r = 1; r < grid->RowCount(); ++r)
      if (grid->IsNode(r)) headers.push_back(grid->RealRowIndex(r));
    ASSERT_EQ(headers.size(), 3u);
    grid->ContractNode(headers[static_cast<size_t>(group)]);
    grid->HideRow(headers[static_cast<size_t>(group)]);
    grid->UnGroup();
    grid->UnHideRowsAll();
    EXPECT_EQ(Column(*grid, 0), keys);
    EXPECT_EQ(Column(*grid, 1), groups);
    EXPECT_EQ(Column(*grid, 2), texts);
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}
