// The grid's text tools over the table of hostile texts: the type-ahead lookup in the sort
// column, Find with and without regard to case, Replace, highlighting in the grid and its
// removal, and narrowing down a filter one character at a time.
#include <gtest/gtest.h>

#include "support/HostileTexts.h"
#include "ToolsFixture.h"
#include "classlib/TextCarets.h"

using namespace gridtools;

namespace {

// The whole-character prefixes of S, shortest first.
std::vector<String> Prefixes(const String& S) {
  std::vector<String> prefixes;
  for (int at = NextCharBoundary(S, 0); at > 0; at = at < static_cast<int>(S.size()) ? NextCharBoundary(S, at) : 0)
    prefixes.push_back(S.substr(0, static_cast<size_t>(at)));
  return prefixes;
}

TEST(GridSearchHostile, FindAndTheTypeAheadReachTheRowThatHoldsTheText) {
  for (const THostileText& h : HostileTexts()) {
    SCOPED_TRACE(h.Name);
    auto grid = GridOf({{"#"}, {h.Text}, {h.Needle + " rest"}});
    EXPECT_EQ(grid->FindFirst(h.Needle, {fnMatchCase}), (TPoint{0, 2}));
    EXPECT_EQ(grid->FindFirst(h.Needle, {}), (TPoint{0, 2}));
    EXPECT_EQ(grid->FindFirst(AnsiUpperCase(h.Needle), {}), (TPoint{0, 2}));
    // The type-ahead gets what was typed upper-cased, a character (or a byte) at a time.
    for (const String& typed : Prefixes(h.Needle)) {
      const String upper = AnsiUpperCase(typed);
      EXPECT_EQ(grid->Search(upper), AnsiUpperCase(h.Text).rfind(upper, 0) == 0 ? 2 : 3) << typed;
    }
  }
}

TEST(GridSearchHostile, ReplaceAndHighlightKeepEveryCharacterWhole) {
  for (const THostileText& h : HostileTexts()) {
    SCOPED_TRACE(h.Name);
    auto grid = GridOf({{h.Text}});
    for (bool doCase : {true, false}) {
      grid->HilightInGrid(false, doCase, h.Needle);
      EXPECT_TRUE(IsValidUtf8(grid->Cells(0, 1)));
      EXPECT_NE(grid->Cells(0, 1).find("<hi>"), String::npos) << doCase;
      grid->UnHilightInGrid(false);
      EXPECT_EQ(grid->Cells(0, 1), h.Text);
      grid->SetCells(0, 1, h.Text);
    }
    // Found with or without regard to case, the text is replaced where it was found.
    const size_t at = h.Text.find(h.Needle);
    grid->SetCells(0, 1, h.Text);
    EXPECT_EQ(grid->Replace(h.Needle, "[x]", {fnMatchCase}), 1);
    EXPECT_EQ(grid->Cells(0, 1), h.Text.substr(0, at) + "[x]" + h.Text.substr(at + h.Needle.size()));
    const String upper = AnsiUpperCase(h.Needle);
    grid->SetCells(0, 1, h.Text);
    EXPECT_EQ(grid->Replace(upper, "[x]", {}), 1);
    EXPECT_TRUE(IsValidUtf8(grid->Cells(0, 1)));
    EXPECT_NE(grid->Cells(0, 1).find("[x]"), String::npos);
    EXPECT_EQ(grid->FindFirst(upper, {}), (TPoint{-1, -1})) << grid->Cells(0, 1);
  }
}

// Narrowing down a character at a time, also by a letter whose case has another length (a
// dotless i), keeps exactly the rows that hold what is typed, and widens again step by step.
TEST(GridSearchHostile, NarrowingDownACharacterAtATimeKeepsTheRowsThatHoldIt) {
  std::vector<std::vector<String>> rows;
  for (const THostileText& h : HostileTexts()) rows.push_back({h.Text});
  for (const THostileText& h : HostileTexts()) {
    SCOPED_TRACE(h.Name);
    auto grid = GridOf(rows);
    const std::vector<String> typed = Prefixes(h.Needle);
    auto expectHolding = [&](const String& part) {
      const std::vector<String> shown = Column(*grid, 0);
      EXPECT_NE(std::find(shown.begin(), shown.end(), h.Text), shown.end()) << part;
      for (const String& t : shown) EXPECT_NE(AnsiUpperCase(t).find(AnsiUpperCase(part)), String::npos) << t;
    };
    for (const String& part : typed) {
      grid->NarrowDown(part, 0);
      expectHolding(part);
    }
    for (auto it = typed.rbegin() + 1; it != typed.rend(); ++it) {
      grid->NarrowDown(*it, 0);
      expectHolding(*it);
    }
    grid->NarrowDown("", 0);
    EXPECT_EQ(grid->RowCount(), static_cast<int>(rows.size()) + 1);
  }
}

}  // namespace
