// Highlighting and marking a text in the cells and taking the tags out again, over texts that
// hold tags and angle references of their own: only the grid's tags come out, and a saver reads
// every cell as it was before the grid tagged it.
#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "ToolsFixture.h"

using namespace gridtools;

namespace {

std::vector<String> AllTexts(TRivErodovOzar& Grid) {
  std::vector<String> texts;
  for (int r = 0; r < Grid.RowCount(); ++r)
    for (int c = 0; c < Grid.ColCount(); ++c) texts.push_back(Grid.Cells(c, r));
  std::sort(texts.begin(), texts.end());
  return texts;
}

String SavedCSV(TRivErodovOzar& Grid) {
  const String path = ::testing::TempDir() + "highlight_" + std::to_string(getpid()) + ".csv";
  Grid.SaveToCSV(path);
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::remove(path.c_str());
  return s.str();
}

// Tags in while the rows are sorted, one is moved and a column is moved: taken out after, every
// text is back as it was, the user's own "<e>", "<hi>" and "&#60;" among them.
TEST(HighlightOverUserTags, TagsOutAfterASortAndMovesGiveBackEveryText) {
  auto grid = GridOf({{"b<e>a</e>", "ab", "1"},
                      {"&#60;a <hi>", "a<b", "2"},
                      {"ba&#060;", "c</hi>", "3"},
                      {"a", "<HI>b", "4"},
                      {"zz", "&#62;a&#60;", "5"}});
  const std::vector<String> before = AllTexts(*grid);
  grid->HilightInGrid(false, false, "a");
  grid->MarkInGrid(false, false, "b");
  grid->HilightInGrid(false, false, "<");
  ASSERT_NE(grid->Cells(1, 2).find("<hi>"), String::npos);
  grid->SortSettings()->Column = 1;
  grid->QSort();
  grid->MoveRow(1, 4);
  grid->MoveColumn(0, 2);
  const String csv = SavedCSV(*grid);
  grid->UnHilightInGrid(false);
  grid->UnMarkInGrid(false);
  EXPECT_EQ(AllTexts(*grid), before);
  EXPECT_EQ(SavedCSV(*grid), csv);
  EXPECT_EQ(grid->CheckGridRules(), std::vector<String>());
  for (int r = 0; r < grid->RowCount(); ++r)
    for (int c = 0; c < grid->ColCount(); ++c) EXPECT_FALSE(grid->TextTagged(c, r)) << c << "," << r;
}

// Any text over an alphabet of angles, references and tag letters, highlighted or marked in one
// or two passes: the savers read every cell as it was while the tags are in, and taking them all
// out gives back each cell exactly.
TEST(HighlightOverUserTags, AnyTextComesBackFromAnyHighlightOrMark) {
  const String alphabet = "<>&#06;ehi/ab";
  const auto text = rc::gen::map(rc::gen::container<std::vector<int>>(rc::gen::inRange(0, static_cast<int>(alphabet.size()))),
                                 [&](const std::vector<int>& Picks) {
                                   String s;
                                   for (int k : Picks) s += alphabet[static_cast<size_t>(k)];
                                   return s;
                                 });
  const bool ok = rc::check("highlights come out exactly", [&] {
    const auto cells = *rc::gen::container<std::vector<String>>(4, text);
    auto grid = GridOf({{cells[0], cells[1]}, {cells[2], cells[3]}});
    const String csv = SavedCSV(*grid);
    const int passes = *rc::gen::inRange(1, 3);
    for (int k = 0; k < passes; ++k) {
      const String search = *rc::gen::nonEmpty(text);
      if (*rc::gen::arbitrary<bool>())
        grid->MarkInGrid(false, *rc::gen::arbitrary<bool>(), search);
      else
        grid->HilightInGrid(false, *rc::gen::arbitrary<bool>(), search);
    }
    RC_ASSERT(SavedCSV(*grid) == csv);
    grid->UnHilightInGrid(false);
    grid->UnMarkInGrid(false);
    for (int r = 1; r <= 2; ++r)
      for (int c = 0; c < 2; ++c) RC_ASSERT(grid->Cells(c, r) == cells[static_cast<size_t>((r - 1) * 2 + c)]);
    RC_ASSERT(grid->CheckGridRules().empty());
  });
  EXPECT_TRUE(ok);
}

}  // namespace
