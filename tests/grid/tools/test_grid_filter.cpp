// Filtering: conditions combined by their operations, filters applied as levels of hidden
// rows and removed level by level, narrowing by typed text, a choice in a column's filter
// drop-down, and the condition list and drop-down settings themselves.
#include <gtest/gtest.h>

#include <functional>

#include "ToolsFixture.h"
#include "classlib/Messages.h"
#include "grid/tools/SearchPanel.h"

using namespace gridtools;

namespace {

std::unique_ptr<TGrid> Species() {
  return GridOf({{"Anas", "12"}, {"Anser", "3"}, {"Bubo", "7"}, {"Buteo bu", "12"}, {"Corvus", "1"}, {"Aquila", "5"}});
}

TFilterData* AddCondition(TRivErodovOzar& Grid, int Col, const String& Condition, TFilterOperation Op = foSHORT) {
  TFilterData* f = Grid.Filter()->Add();
  f->Column = static_cast<int16_t>(Col);
  f->Condition = Condition;
  f->Operation = Op;
  return f;
}

TEST(GridFilter, TwoLevelsAndRemovingOneRestoresExactlyTheRowsItHid) {
  auto grid = Species();
  grid->SetCellBackColor(1, 3, 0x00FF00);
  const std::vector<String> all = Column(*grid, 0);
  AddCondition(*grid, 0, "A*");
  grid->ApplyFilter();
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"Anas", "Anser", "Aquila"}));
  grid->Filter()->Clear();
  AddCondition(*grid, 1, ">4");
  grid->ApplyFilter();
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"Anas", "Aquila"}));
  EXPECT_EQ(grid->FilterLevel(), 2);

  EXPECT_TRUE(grid->RemoveLastFilter());
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"Anas", "Anser", "Aquila"}));
  EXPECT_FALSE(grid->RemoveLastFilter());
  EXPECT_EQ(Column(*grid, 0), all);
  EXPECT_EQ(grid->GetCellBackColor(1, 3), 0x00FF00);
  EXPECT_EQ(grid->Cells(1, 3), "7");
  EXPECT_FALSE(grid->RemoveLastFilter()) << "no level left";
}

// The conditions stand on their columns through column changes: one on a column taken out
// goes with it (the rows only it hid come back, the other conditions keep theirs hidden) and
// no column that takes its place inherits it; the others follow their columns. Removing the
// filters after that shows every row again.
TEST(GridFilter, ConditionsFollowTheirColumnsAndGoWithThem) {
  struct Case {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Change;
    std::vector<String> Shown;     // column 0 after the change
    std::vector<String> Captions;  // the columns the conditions stand on after it
    int Levels;
  };
  const std::vector<String> both = {"Anas"}, byNumber = {"Anas", "Bubo", "Buteo", "Aquila"};
  const std::vector<String> standing = {"c2", "c1"};
  const Case cases[] = {
      {"filtered column removed", [](TRivErodovOzar& G) { G.RemoveCols(2, 1); }, byNumber, {"c1"}, 1},
      {"filtered column cut by the count", [](TRivErodovOzar& G) { G.SetColCount(2); }, byNumber, {"c1"}, 1},
      {"filtered column removed as selected",
       [](TRivErodovOzar& G) {
         G.SetSelection(TGridRect{2, 1, 2, 1});
         G.RemoveSelectedCols();
       },
       byNumber, {"c1"}, 1},
      {"other column removed", [](TRivErodovOzar& G) { G.RemoveCols(3, 1); }, both, standing, 2},
      {"column put in before", [](TRivErodovOzar& G) { G.InsertCols(1, 1); }, both, standing, 2},
      {"column moved", [](TRivErodovOzar& G) { G.MoveColumn(2, 0); }, both, standing, 2},
      {"columns swapped", [](TRivErodovOzar& G) { G.SwapColumns(1, 3); }, both, standing, 2},
  };
  for (const Case& k : cases)
    for (const bool all : {false, true}) {
      SCOPED_TRACE(::testing::Message() << k.Name << (all ? ", all filters removed" : ", level by level"));
      auto grid = GridOf({{"Anas", "12", "wet", "a"}, {"Anser", "3", "wet", "b"}, {"Bubo", "7", "dry", "c"},
                          {"Buteo", "12", "dry", "d"}, {"Corvus", "1", "wet", "e"}, {"Aquila", "5", "dry", "f"}});
      AddCondition(*grid, 2, "wet");
      grid->ApplyFilter();
      AddCondition(*grid, 1, ">4", foAND);
      grid->ApplyFilter();
      ASSERT_EQ(Column(*grid, 0), both);
      k.Change(*grid);
      const int name = grid->Cells(0, 0) == "c0" ? 0 : 1;  // the names' column after a move
      EXPECT_EQ(Column(*grid, name), k.Shown);
      std::vector<String> captions;
      for (int i = 0; i < grid->Filter()->Count(); ++i) captions.push_back(grid->Cells(grid->Filter()->Items(i)->Column, 0));
      EXPECT_EQ(captions, k.Captions);
      EXPECT_EQ(grid->FilterLevel(), k.Levels);
      if (all)
        grid->RemoveAllFilters();
      else
        while (grid->RemoveLastFilter()) {
        }
      EXPECT_EQ(Column(*grid, name), (std::vector<String>{"Anas", "Anser", "Bubo", "Buteo", "Corvus", "Aquila"}));
      for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << broken;
    }
}

TEST(GridFilter, OperationsCombineInListOrderAndTheCustomEventHasTheLastWord) {
  struct Case {
    const char* Name;
    TFilterOperation SecondOp;
    std::vector<String> Shown;
  };
  for (const Case& c : {Case{"or", foOR, {"Anas", "Anser", "Buteo bu", "Aquila"}},
                        Case{"and", foAND, {"Anas"}},
                        Case{"xor", foXOR, {"Anser", "Buteo bu", "Aquila"}},
                        Case{"none", foNONE, {"Anas", "Buteo bu"}}}) {
    auto grid = Species();
    AddCondition(*grid, 0, "A*", foNONE);
    AddCondition(*grid, 1, "12", c.SecondOp);
    grid->ApplyFilter();
    EXPECT_EQ(Column(*grid, 0), c.Shown) << c.Name;
  }
  // A failing short item stops the test; the custom event still accepts the row.
  auto grid = Species();
  AddCondition(*grid, 0, "Z*", foSHORT);
  AddCondition(*grid, 0, "*", foOR);
  grid->OnCustomFilter = [&](TObject*, int ARow, bool& Accept) {
    if (grid->Cells(0, ARow) == "Bubo") Accept = true;
  };
  grid->ApplyFilter();
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"Bubo"}));
}

TEST(GridFilter, PrefixSuffixWholeRowAndBadExpressions) {
  auto grid = GridOf({{"sp. alba", "x"}, {"alba", "y"}, {"sp. nigra kg", "z"}});
  TFilterData* f = AddCondition(*grid, 0, "alba");
  f->Prefix = "sp. ";
  grid->ApplyFilter();
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"x", "y"}));
  grid->RemoveAllFilters();
  grid->Filter()->Clear();

  f = AddCondition(*grid, 0, "\"sp. nigra\"");  // unquoted spaces are dropped
  f->Suffix = " kg";
  grid->ApplyFilter();
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"z"}));
  grid->RemoveAllFilters();
  grid->Filter()->Clear();

  f = AddCondition(*grid, 0, "Y");
  f->Data = fcRow;  // anywhere in the row, in any case
  grid->ApplyFilter();
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"y"}));
  grid->RemoveAllFilters();
  grid->Filter()->Clear();

  AddCondition(*grid, 0, "((");
  grid->ApplyFilter();
  EXPECT_EQ(grid->RowCount(), 1) << "an expression that cannot match hides every data row";
}

// A prefix is cut only from the start and a suffix only from the end, also from a text that
// holds it more than once.
TEST(GridFilter, APrefixOrSuffixIsCutOnlyAtItsEnd) {
  struct Case {
    const char* Prefix;
    const char* Suffix;
    const char* Condition;
    std::vector<String> Shown;
  };
  for (const Case& c : {Case{"", "ab", "ab", {"abab"}}, Case{"", "ab", "x", {"xab"}}, Case{"ab", "", "ab", {"abab"}},
                        Case{"ab", "", "x", {"abx"}}, Case{"", "ab", "", {"abab", "ab", "xab", "abx"}}}) {
    SCOPED_TRACE(::testing::Message() << "prefix " << c.Prefix << ", suffix " << c.Suffix << ", " << c.Condition);
    auto grid = GridOf({{"abab"}, {"ab"}, {"xab"}, {"abx"}});
    TFilterData* f = AddCondition(*grid, 0, c.Condition);
    f->Prefix = c.Prefix;
    f->Suffix = c.Suffix;
    grid->ApplyFilter();
    EXPECT_EQ(Column(*grid, 0), c.Shown);
  }
}

// Texts the search footer highlights as they are typed (AlwaysHighLight) hold the grid's own
// tags and its escaped angles; every kind of value a filter reads sees the texts without them,
// so a highlighted row that matches is kept, and taking the highlight off gives the texts back.
TEST(GridFilter, TheHighlightsTagsAreNotPartOfTheFilteredText) {
  struct Case {
    TFilterCells Data;
    const char* Condition;
    const char* Prefix;
    std::vector<String> Shown;  // column 1
  };
  const std::vector<String> texts = {"ab", "a<b", "cd"};
  for (const Case& c : {Case{fcVirtual, "ab", "", {"1"}}, Case{fcNormal, "a*", "", {"1", "2"}},
                        Case{fcStripHTML, "\"a<b\"", "", {"2"}}, Case{fcCalculated, "\"a<b\"", "", {"2"}},
                        Case{fcRow, "A<B", "", {"2"}}, Case{fcVirtual, "b", "a", {"1"}}}) {
    SCOPED_TRACE(::testing::Message() << c.Data << " " << c.Condition);
    auto grid = GridOf({{texts[0], "1"}, {texts[1], "2"}, {texts[2], "3"}});
    grid->SearchFooter()->SetVisible(true);
    grid->SearchFooter()->AlwaysHighLight = true;
    grid->SearchPanel()->Edit()->SetText("a");
    ASSERT_EQ(grid->Cells(0, 1), "<hi>a</hi>b");
    TFilterData* f = AddCondition(*grid, 0, c.Condition);
    f->Data = c.Data;
    f->Prefix = c.Prefix;
    grid->ApplyFilter();
    EXPECT_EQ(Column(*grid, 1), c.Shown);
    grid->RemoveAllFilters();
    grid->SearchPanel()->Edit()->SetText("");
    EXPECT_EQ(Column(*grid, 0), texts);
  }
  // The column's drop-down values, and a pick among them, are the texts as they were.
  auto grid = GridOf({{texts[0], "1"}, {texts[1], "2"}, {texts[2], "3"}});
  grid->SearchFooter()->SetVisible(true);
  grid->SearchFooter()->AlwaysHighLight = true;
  grid->SearchPanel()->Edit()->SetText("a");
  grid->FilterDropDownAuto = true;
  grid->FilterDropDownClear.clear();
  grid->BuildColumnFilterList(0);
  ASSERT_EQ(grid->FilterList()->Text(), "a<b=\"a<b\"\r\nab\r\ncd\r\n");
  for (int i = 0; i < grid->FilterList()->Count(); ++i) grid->DropList()->Items()->Add(grid->FilterList()->Strings(i));
  grid->FFilterCol = 0;
  grid->ApplyFilterChoice(1);
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"1"}));
}

// Cell texts holding what filter expressions read as operators, comparisons, inversion, quotes
// or "=": a pick from the drop-down shows the rows of that text, and narrowing by such a text
// keeps the rows holding it.
TEST(GridFilter, TextsWithExpressionCharactersFilterAsTheyStand) {
  const std::vector<String> texts = {"pH=7", "A&B", "x|y", "a;b", "(ab", "a^b", "no!", ">5", "<0.1",
                                     "\"q\"", "a*bc", "a?cd", "Pa (m)", "\xF0\x9F\x90\xA6 bird"};
  std::vector<std::vector<String>> rows;
  for (const String& t : texts) rows.push_back({t});
  for (const char* t : {"other", "9", "A", ""}) rows.push_back({t});
  auto grid = GridOf(rows);
  grid->FilterDropDownAuto = true;
  grid->FilterDropDownClear.clear();
  for (const String& text : texts) {
    grid->BuildColumnFilterList(0);
    grid->DropList()->Items()->Clear();
    int at = -1;
    for (int i = 0; i < grid->FilterList()->Count(); ++i) {
      const String entry = grid->FilterList()->Strings(i);
      grid->DropList()->Items()->Add(entry);
      if (entry == text || entry.rfind(text + "=\"", 0) == 0) at = i;
    }
    ASSERT_GE(at, 0) << text;
    String friendly;
    grid->OnFilterSelect = [&](TObject*, int, int, const String& Friendly, String&) { friendly = Friendly; };
    grid->FFilterCol = 0;
    grid->ApplyFilterChoice(at);
    EXPECT_EQ(friendly, text);
    EXPECT_EQ(Column(*grid, 0), (std::vector<String>{text})) << text;
    grid->RemoveAllFilters();
    grid->Filter()->Clear();
  }
  grid->OnFilterSelect = nullptr;
  for (const String typed : {"&", "(", "=", "!", ">", "|", "H=7", "0.1"}) {
    grid->NarrowDown(typed, 0);
    std::vector<String> holding;
    for (const String& t : texts)
      if (t.find(typed) != String::npos) holding.push_back(t);
    EXPECT_EQ(Column(*grid, 0), holding) << typed;
    grid->NarrowDown("", 0);
  }
}

// Progress after every tested row, rounded as the runtime rounds (halves to the even
// neighbour), and once more when the rows are hidden.
TEST(GridFilter, ProgressIsReportedPerRowRoundedHalfToEven) {
  auto grid = GridOf({{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}, {"g"}, {"h"}});
  AddCondition(*grid, 0, "a");
  std::vector<int> progress;
  grid->OnFilterProgress = [&](TObject*, int16_t p) { progress.push_back(p); };
  grid->ApplyFilter();
  EXPECT_EQ(progress, (std::vector<int>{12, 25, 38, 50, 62, 75, 88, 100, 100}));
}

TEST(GridFilter, FilterActiveAppliesAndRemovesOneLevel) {
  auto grid = Species();
  AddCondition(*grid, 1, "12");
  int done = 0;
  grid->OnFilterProgress = [&](TObject*, int16_t p) { done = p; };
  grid->SetFilterActive(true);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"Anas", "Buteo bu"}));
  EXPECT_EQ(done, 100);
  grid->SetFilterActive(false);
  EXPECT_EQ(grid->RowCount(), 7);
  EXPECT_EQ(grid->FilterLevel(), 0);
}

TEST(GridFilter, NarrowDownNarrowsAndWidensOneCharacterAtATime) {
  auto grid = Species();
  grid->NarrowDown("a", 0);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"Anas", "Anser", "Aquila"}));
  grid->NarrowDown("an", 0);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"Anas", "Anser"}));
  EXPECT_EQ(grid->FilterLevel(), 2);
  grid->NarrowDown("a", 0);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"Anas", "Anser", "Aquila"}));
  grid->NarrowDown("", 0);
  EXPECT_EQ(grid->RowCount(), 7);
  EXPECT_EQ(grid->Filter()->Count(), 0);
  // A space is part of the text, not dropped by the expression parser.
  grid->NarrowDown("o b", 0);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"Buteo bu"}));
  grid->NarrowDown("", 0);
  grid->NarrowDown("12", -1);  // any cell of the row
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"Anas", "Buteo bu"}));
}

// A cell of a merged block is judged as the block shows, whatever text a condition reads, also
// where the block's first row is hidden: the text left under a covered cell keeps or hides no row.
TEST(GridFilter, ACellOfAMergedBlockIsJudgedByTheBlocksText) {
  for (const bool baseHidden : {false, true}) {
    const std::vector<String> blockAndAquila =
        baseHidden ? std::vector<String>{"Anas", "Anas", "Aquila"} : std::vector<String>{"Anas", "Anas", "Anas", "Aquila"};
    for (const TFilterCells kind : {fcVirtual, fcNormal, fcStripHTML, fcCalculated}) {
      for (const auto& [condition, shown] : {std::pair<String, std::vector<String>>{"A*", blockAndAquila},
                                             {"Bu*", {"Buteo bu"}}}) {
        SCOPED_TRACE(::testing::Message() << (baseHidden ? "base row hidden" : "base row shown") << ", kind "
                                          << static_cast<int>(kind) << ", " << condition);
        auto grid = Species();
        grid->MergeCells(0, 1, 1, 3);  // "Anas" over Anser and Bubo
        if (baseHidden) grid->HideRow(1);
        AddCondition(*grid, 0, condition)->Data = kind;
        grid->ApplyFilter();
        EXPECT_EQ(Column(*grid, 0), shown);
      }
    }
    SCOPED_TRACE(baseHidden ? "narrowing, base row hidden" : "narrowing, base row shown");
    auto grid = Species();
    grid->MergeCells(0, 1, 1, 3);
    if (baseHidden) grid->HideRow(1);
    grid->NarrowDown("a", 0);
    EXPECT_EQ(Column(*grid, 0), blockAndAquila);
    grid->NarrowDown("", 0);
    grid->NarrowDown("bu", 0);
    EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"Buteo bu"})) << "\"Bubo\" is covered by the block";
  }
}

// The drop-down lists the values of hidden rows too: a covered cell of a merged block in a
// hidden row is the block there as well, so the text left under it is no entry.
TEST(GridFilter, TheValueListReadsACoveredCellOfAHiddenRowAsItsBlock) {
  struct Case {
    const char* Name;
    std::vector<int> Hidden;  // real rows
  };
  for (const Case& c : {Case{"covered rows hidden", {2, 3}}, Case{"base and one covered row hidden", {1, 2}},
                        Case{"the whole block hidden", {1, 2, 3}}}) {
    SCOPED_TRACE(c.Name);
    auto grid = Species();
    grid->FilterDropDownAuto = true;
    grid->MergeCells(0, 1, 1, 3);  // "Anas" over Anser and Bubo
    for (int r : c.Hidden) grid->HideRow(r);
    ASSERT_TRUE(grid->BuildColumnFilterList(0));
    std::vector<String> entries;
    for (int i = 0; i < grid->FilterList()->Count(); ++i) entries.push_back(grid->FilterList()->Strings(i));
    EXPECT_EQ(entries, (std::vector<String>{"(All)", "Anas", "Aquila", "Buteo bu=\"Buteo bu\"", "Corvus"}));
  }
}

// A narrowing that jumped more than one character has no level per character: stepping back
// shows the rows of the shorter text, not the rows of the level before the jump.
TEST(GridFilter, NarrowDownStepsBackAfterAJump) {
  auto grid = GridOf({{"abc"}, {"xyz"}, {"a-b"}, {"qqq"}, {"zab"}});
  const std::vector<String> withA{"abc", "a-b", "zab"};
  grid->NarrowDown("a", 0);
  grid->NarrowDown("abc", 0);  // pasted: two characters at once
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"abc"}));
  grid->NarrowDown("ab", 0);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"abc", "zab"}));
  grid->NarrowDown("a", 0);
  EXPECT_EQ(Column(*grid, 0), withA);
  grid->NarrowDown("", 0);
  EXPECT_EQ(grid->RowCount(), 6);

  // A jump straight from nothing, then back one character at a time.
  grid->NarrowDown("ab", 0);
  grid->NarrowDown("a", 0);
  EXPECT_EQ(Column(*grid, 0), withA);
  grid->NarrowDown("", 0);
  EXPECT_EQ(grid->RowCount(), 6);
  EXPECT_EQ(grid->FilterLevel(), 0);

  // Rows hidden by hand before stay hidden through the narrowing and its undoing.
  grid->HideRow(2);  // "xyz"
  grid->NarrowDown("zab", 0);
  grid->NarrowDown("za", 0);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"zab"}));
  grid->NarrowDown("z", 0);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"zab"}));
  grid->NarrowDown("", 0);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"abc", "a-b", "qqq", "zab"}));
}

// A text narrowed in another column than the last one is no step from it: the rows shown are
// those holding it in that column, however long the text.
TEST(GridFilter, NarrowDownInAnotherColumnStartsOver) {
  auto grid = GridOf({{"a", "x"}, {"a", "ab"}, {"q", "ab"}, {"q", "a"}, {"a", "z"}});
  grid->NarrowDown("a", 0);
  grid->NarrowDown("ab", 1);
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"ab", "ab"}));
  grid->NarrowDown("a", 1);
  EXPECT_EQ(Column(*grid, 1), (std::vector<String>{"ab", "ab", "a"}));
  grid->NarrowDown("", 1);
  EXPECT_EQ(grid->RowCount(), 6);
  EXPECT_EQ(grid->FilterLevel(), 0);
}

// The column typed in last follows columns put in, taken out and moved: the next character in
// that column narrows one more step, and one in the column that took its number starts over.
TEST(GridFilter, NarrowDownFollowsItsColumnThroughColumnChanges) {
  struct Case {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Change;
    int KeyAfter;  // where the column typed in stands afterwards, -1 when it went
  };
  const Case cases[] = {
      {"a column put in before it", [](TRivErodovOzar& g) { g.InsertCols(0, 1); }, 2},
      {"a column before it taken out", [](TRivErodovOzar& g) { g.RemoveCols(0, 1); }, 0},
      {"moved right", [](TRivErodovOzar& g) { g.MoveColumn(1, 3); }, 3},
      {"a column before it moved past it", [](TRivErodovOzar& g) { g.MoveColumn(0, 2); }, 0},
      {"taken out", [](TRivErodovOzar& g) { g.RemoveCols(1, 1); }, -1},
  };
  // Columns: other, typed in, other, id. Column 1 takes "a": ids 1, 2 and 3.
  auto records = [] {
    return GridOf({{"ab", "a", "ab", "1"}, {"x", "ab", "x", "2"}, {"ab", "ab", "ab", "3"}, {"ab", "q", "ab", "4"}});
  };
  auto ids = [](TRivErodovOzar& g) {
    int col = 0;
    while (g.Cells(col, 0) != "c3") ++col;
    return Column(g, col);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.KeyAfter >= 0) {
      auto grid = records();
      grid->NarrowDown("a", 1);
      c.Change(*grid);
      grid->NarrowDown("ab", c.KeyAfter);
      EXPECT_EQ(ids(*grid), (std::vector<String>{"2", "3"}));
      EXPECT_EQ(grid->FilterLevel(), 2) << "one more step";
    }
    // Column 1 holds an "other" column now, whose "ab" rows are 1, 3 and 4.
    auto grid = records();
    grid->NarrowDown("a", 1);
    c.Change(*grid);
    grid->NarrowDown("ab", 1);
    EXPECT_EQ(ids(*grid), (std::vector<String>{"1", "3", "4"}));
    EXPECT_EQ(grid->FilterLevel(), 1);
  }
}

// Typed text is text: the characters the condition language reads as operators, comparisons
// or an inversion keep the rows that hold the text and hide the others.
TEST(GridFilter, NarrowDownTakesOperatorCharactersAsText) {
  for (const char* typed : {"a&b", "x;y", "p|q", "a^b", "a(b", "c)d", "hi!", "a>b", "a<b", "say \"hi\"", "\xF0\x9F\x98\x80"}) {
    SCOPED_TRACE(typed);
    const String cell = String("z") + typed + "z";
    auto grid = GridOf({{cell}, {"other"}, {"zz"}});
    grid->NarrowDown(typed, 0);
    EXPECT_EQ(Column(*grid, 0), (std::vector<String>{cell}));
  }
}

TEST(GridFilter, ADropDownChoiceFiltersItsColumnAndAllClearsIt) {
  auto grid = Species();
  grid->FilterDropDownAuto = true;
  AddCondition(*grid, 1, ">2");
  grid->BuildColumnFilterList(0);
  grid->DropList()->Items()->Assign(grid->FilterList());
  ASSERT_EQ(grid->FilterList()->Strings(0), "(All)");
  const int bubo = grid->FilterList()->IndexOf("Bubo");
  ASSERT_GT(bubo, 0);
  String seen;
  grid->OnFilterSelect = [&](TObject*, int Col, int, const String& Friendly, String&) { seen = IntToStr(Col) + Friendly; };
  grid->FFilterCol = 0;
  grid->ApplyFilterChoice(bubo);
  EXPECT_EQ(seen, "0Bubo");
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"Bubo"}));
  EXPECT_EQ(grid->FFilterCol, -1);

  grid->FFilterCol = 0;
  grid->ApplyFilterChoice(0);  // (All): the other column's filter alone
  EXPECT_FALSE(grid->Filter()->HasFilter(0));
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"Anas", "Anser", "Bubo", "Buteo bu", "Aquila"}));

  grid->FFilterCol = 9;  // out of range: nothing but the reset
  grid->ApplyFilterChoice(0);
  EXPECT_EQ(grid->FFilterCol, -1);
}

// The empty entry stands for the cells without a text (blanks only count as none): it picks
// those rows, not every row.
TEST(GridFilter, TheEmptyEntryPicksTheRowsWithoutAText) {
  auto grid = GridOf({{"Anas"}, {""}, {"Bubo"}, {"  "}});
  grid->FilterDropDownAuto = true;
  grid->BuildColumnFilterList(0);
  grid->DropList()->Items()->Assign(grid->FilterList());
  const int empty = grid->FilterList()->IndexOf("");
  ASSERT_GT(empty, 0);
  grid->FFilterCol = 0;
  grid->ApplyFilterChoice(empty);
  EXPECT_TRUE(grid->Filter()->HasFilter(0));
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"", "  "}));
}

// The entries match case-sensitively, as the filter does: values that differ only in letter
// case are entries of their own, each picking its own rows.
TEST(GridFilter, ValuesDifferingInCaseAreEntriesOfTheirOwn) {
  const std::vector<String> values{"Apple", "APPLE", "apple", "straße", "STRASSE", "İzmir", "izmir"};
  std::vector<std::vector<String>> rows;
  for (const String& v : values) rows.push_back({v});
  auto grid = GridOf(rows);
  grid->FilterDropDownAuto = true;
  for (const String& value : values) {
    SCOPED_TRACE(value);
    grid->BuildColumnFilterList(0);
    EXPECT_EQ(grid->FilterList()->Count(), static_cast<int>(values.size()) + 1);
    grid->DropList()->Items()->Assign(grid->FilterList());
    int pick = -1;
    for (int i = 1; i < grid->FilterList()->Count(); ++i)
      if (grid->FilterList()->Strings(i) == value) pick = i;
    ASSERT_GT(pick, 0);
    grid->FFilterCol = 0;
    grid->ApplyFilterChoice(pick);
    EXPECT_EQ(Column(*grid, 0), (std::vector<String>{value}));
    grid->RemoveAllFilters();
  }
}

// A value picked from the built list keeps exactly its rows, whatever characters it holds.
TEST(GridFilter, APickedValueWithOperatorCharactersKeepsItsRows) {
  const std::vector<String> values{"AT&T", "x;y", "p|q", "(c)", "no!", "a>b", "say \"hi\"", "two words", "=5", "5", "a==b", "x=\"y\"", "\"x\"=y"};
  for (const String& value : values) {
    SCOPED_TRACE(value);
    std::vector<std::vector<String>> rows;
    for (const String& v : values) rows.push_back({v});
    auto grid = GridOf(rows);
    grid->FilterDropDownAuto = true;
    grid->BuildColumnFilterList(0);
    grid->DropList()->Items()->Assign(grid->FilterList());
    int pick = -1;
    for (int i = 0; i < grid->FilterList()->Count(); ++i)
      if (grid->FilterList()->Strings(i).substr(0, value.size()) == value) pick = i;
    ASSERT_GT(pick, 0);
    grid->FFilterCol = 0;
    grid->ApplyFilterChoice(pick);
    EXPECT_EQ(Column(*grid, 0), (std::vector<String>{value}));
  }
}

TEST(GridFilterList, ConditionsPerColumnAndTheirCopies) {
  auto grid = Species();
  TFilter& f = *grid->Filter();
  TFilterData* first = f.FilterOfColumn(2);
  EXPECT_EQ(f.FilterOfColumn(2), first);
  f.Add()->Column = 2;
  f.Add()->Column = 1;
  EXPECT_TRUE(f.HasFilter(2));
  TFilterData* inserted = f.Insert(0);
  EXPECT_EQ(f.Items(f.Count() - 1), inserted) << "insert appends";
  f.RemoveColumnFilter(2);
  EXPECT_FALSE(f.HasFilter(2));
  EXPECT_EQ(f.Count(), 2);

  TFilterData* copy = f.Add();
  first = f.Items(0);
  first->Condition = "x", first->Prefix = "p", first->Suffix = "s", first->CaseSensitive = false;
  first->Operation = foXOR, first->Data = fcStripHTML;
  copy->Assign(first);
  EXPECT_EQ(copy->Condition, "x");
  EXPECT_EQ(copy->Prefix + copy->Suffix, "ps");
  EXPECT_FALSE(copy->CaseSensitive);
  EXPECT_EQ(copy->Operation, foXOR);
  EXPECT_EQ(copy->Data, fcStripHTML);
  EXPECT_THROW(copy->Assign(grid->FilterDropDown()), EInvalidCast);
}

// A grid holds more columns than 16 bits count: a condition, also one a drop-down pick makes,
// tests the column it was made for and no other.
TEST(GridFilterList, AConditionOnAColumnPast32767TestsThatColumn) {
  auto grid = rivgrid::MakeGrid(40001, 4);
  grid->SetFixedRows(1);
  grid->SetFixedCols(0);
  grid->SetCells(40000, 1, "keep");
  grid->SetCells(40000, 2, "drop");
  grid->SetCells(40000, 3, "keep");
  TFilter& f = *grid->Filter();
  TFilterData* item = f.FilterOfColumn(40000);
  EXPECT_EQ(f.FilterOfColumn(40000), item);
  EXPECT_TRUE(f.HasFilter(40000));
  EXPECT_FALSE(f.HasFilter(40000 - 65536));
  item->Condition = "keep";
  grid->ApplyFilter();
  EXPECT_EQ(Column(*grid, 40000), (std::vector<String>{"keep", "keep"}));
  grid->RemoveAllFilters();
  f.RemoveColumnFilter(40000);
  EXPECT_EQ(f.Count(), 0);

  grid->FilterDropDownAuto = true;
  grid->AutoFilterUpdate = true;
  ASSERT_TRUE(grid->BuildColumnFilterList(40000));
  grid->DropList()->Items()->Assign(grid->FilterList());
  ASSERT_EQ(grid->FilterList()->Strings(2), "keep");
  grid->FFilterCol = 40000;
  grid->ApplyFilterChoice(2);
  EXPECT_EQ(Column(*grid, 40000), (std::vector<String>{"keep", "keep"}));
}

TEST(GridFilterList, DropDownSettingsCopyEveryPublishedSetting) {
  auto a = Species();
  auto b = Species();
  TFilterDropDown& s = *a->FilterDropDown();
  s.AutoSize = true, s.Height = 90, s.Width = 70, s.Color = 0x112233, s.ColumnWidth = true;
  s.Font()->SetSize(15);
  b->FilterDropDown()->Assign(&s);
  const TFilterDropDown& t = *b->FilterDropDown();
  EXPECT_TRUE(t.AutoSize && t.ColumnWidth);
  EXPECT_EQ(t.Height, 90);
  EXPECT_EQ(t.Width, 70);
  EXPECT_EQ(t.Color, 0x112233);
  EXPECT_EQ(t.Font()->Size(), 15);
}

TEST(GridFilterList, TheDropListPicksOnEnterAndClosesWithoutAPickOutside) {
  auto grid = Species();
  TDropList* list = grid->DropList();
  list->Items()->Add("one");
  list->Items()->Add("two");
  list->SetBounds(0, 0, 80, 60);
  list->SetVisible(true);
  list->SetItemIndex(1);
  int picked = -1;
  list->OnSelect = [&](TObject*, int Index) { picked = Index; };
  list->Perform(WM_CHAR, 13);
  EXPECT_EQ(picked, 1);
  EXPECT_FALSE(list->Visible());

  picked = -1;
  grid->FFilterCol = 0;
  list->SetVisible(true);
  list->Perform(CM_CANCELMODE, 0, MakeLParam(10, 10));  // inside: stays
  EXPECT_TRUE(list->Visible());
  list->Perform(CM_CANCELMODE, 0, MakeLParam(200, 10));
  EXPECT_FALSE(list->Visible());
  EXPECT_EQ(picked, -1);
  EXPECT_EQ(grid->FFilterCol, -1);

  // The pop-up for floating windows leaves the activation where it is.
  std::unique_ptr<TNoActiveForm> popup(New<TNoActiveForm>(nullptr));
  EXPECT_EQ(popup->Perform(WM_MOUSEACTIVATE), 3);  // MA_NOACTIVATE
}

}  // namespace

namespace {

// A release on the glyph zone of a header cell opens the column's entries; a pick filters.
TEST(GridFilterDropDown, AReleaseOnTheGlyphOpensTheListAndAPickFilters) {
  auto grid = Species();
  grid->SetBounds(0, 0, 400, 250);
  grid->FilterDropDownAuto = true;
  grid->FilterDropDown()->Width = 120;
  const TRect cell = grid->CellRect(0, 0);
  grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(cell.Right - 8, cell.Top + 5));
  grid->Perform(WM_LBUTTONUP, 0, MakeLParam(cell.Right - 8, cell.Top + 5));
  TDropList* list = grid->DropList();
  ASSERT_TRUE(list->Visible());
  EXPECT_EQ(grid->FFilterCol, 0);
  EXPECT_EQ(list->Items()->Strings(0), "(All)");
  EXPECT_EQ(list->Items()->Strings(list->Items()->Count() - 1), "Corvus");
  EXPECT_EQ(list->Left(), cell.Right - 16);
  EXPECT_EQ(list->Top(), cell.Top + 16);
  EXPECT_EQ(list->Width(), 120);
  list->SetItemIndex(list->Items()->IndexOf("Corvus"));
  list->Perform(WM_CHAR, 13);
  EXPECT_FALSE(list->Visible());
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"Corvus"}));

  // A release elsewhere closes an open list without a pick.
  grid->ShowFilterDropDown(1);
  ASSERT_TRUE(list->Visible());
  const TRect other = grid->CellRect(1, 1);
  grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(other.Left + 3, other.Top + 3));
  grid->Perform(WM_LBUTTONUP, 0, MakeLParam(other.Left + 3, other.Top + 3));
  EXPECT_FALSE(list->Visible());
  EXPECT_EQ(grid->FFilterCol, -1);
  EXPECT_EQ(Column(*grid, 0), (std::vector<String>{"Corvus"}));
}

}  // namespace
