// The grid's text tools over the table of hostile texts: the type-ahead lookup in the sort
// column, Find with and without regard to case, Replace, highlighting in the grid and its
// removal, and narrowing down a filter one character at a time.
#include <gtest/gtest.h>

#include "support/EscapedTexts.h"
#include "support/HostileTexts.h"
#include "support/WholeCharTyping.h"
#include "ToolsFixture.h"
#include "classlib/TextCarets.h"
#include "grid/tools/GridFilter.h"
#include "grid/tools/SearchPanel.h"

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

// The search footer's find box, typed into character by character: it holds and reports every
// character whole, and what it finds holds what was typed. The filter drop list takes typed
// characters without picking or closing, and Enter then picks the whole entry.
TEST(GridSearchHostile, TheSearchFooterAndTheFilterListTakeTypedCharactersWhole) {
  std::vector<std::vector<String>> rows;
  for (const THostileText& h : HostileTexts()) rows.push_back({h.Text});
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  form->SetBounds(0, 0, 640, 420);
  auto grid = GridOf(rows);
  grid->SetBounds(0, 0, 600, 380);
  grid->SetParent(form.get());
  form->Show();
  grid->SearchFooter()->SetVisible(true);
  TRetEdit* edit = grid->SearchPanel()->Edit();
  String halfReported;
  grid->OnSearchEditChange = [&halfReported](TObject*, const String& Value, bool&) {
    if (!IsValidUtf8(Value)) halfReported = Value;
  };
  for (const THostileText& h : HostileTexts()) {
    SCOPED_TRACE(h.Name);
    edit->SetText("");
    edit->SetFocus();
    ASSERT_EQ(FocusedControl(), edit);
    for (const String& c : Utf8Characters(h.Needle)) {
      RealTypeCharacter(c);
      ASSERT_TRUE(IsValidUtf8(edit->Text())) << "after " << c;
    }
    EXPECT_EQ(halfReported, "") << "the search was told a part of a character";
    halfReported.clear();
    EXPECT_EQ(edit->Text(), h.Needle);
    ASSERT_GT(grid->SearchCell.Y, 0);
    EXPECT_NE(AnsiUpperCase(grid->Cells(0, grid->SearchCell.Y)).find(AnsiUpperCase(h.Needle)), String::npos);
    EXPECT_EQ(edit->Color(), clWindow);
  }
  grid->SearchFooter()->SetVisible(false);

  grid->FilterDropDownAuto = true;
  TDropList* list = grid->DropList();
  for (size_t i = 0; i < rows.size(); ++i) {
    const String& text = rows[i][0];
    SCOPED_TRACE(HostileTexts()[i].Name);
    ASSERT_TRUE(grid->BuildColumnFilterList(0));
    grid->ShowFilterDropDown(0);
    ASSERT_TRUE(list->Visible());
    ASSERT_EQ(FocusedControl(), list);
    int chosen = -1;
    for (int k = 0; k < list->Items()->Count(); ++k)
      if (list->Items()->Strings(k) == text) chosen = k;
    ASSERT_GE(chosen, 0);
    list->SetItemIndex(chosen);
    for (const String& c : Utf8Characters(text.size() > 40 ? text.substr(text.size() - 8) : text)) {
      const int beeps = Application->Hooks.Beeps;
      RealTypeCharacter(c);
      EXPECT_LE(Application->Hooks.Beeps - beeps, 1) << c;
    }
    ASSERT_TRUE(list->Visible()) << "a typed character picked";
    EXPECT_EQ(list->ItemIndex(), chosen);
    KeyInput(list, WM_CHAR, '\r');
    EXPECT_FALSE(list->Visible());
    EXPECT_EQ(Column(*grid, 0), (std::vector<String>{text}));
    grid->SetFilterActive(false);
  }
}

}  // namespace

namespace {

// One pass of the grid's highlight and mark routines, over one cell, a column, a row or the
// whole grid, with or without the fixed cells.
void TagPass(TRivErodovOzar& G, bool Mark, const String& Text) {
  const bool doCase = *rc::gen::arbitrary<bool>(), doFixed = *rc::gen::arbitrary<bool>();
  const int c = *rc::gen::inRange(0, G.ColCount()), r = *rc::gen::inRange(0, G.RowCount());
  switch (*rc::gen::inRange(0, 4)) {
    case 0: Mark ? G.MarkInCell(doCase, c, r, Text) : G.HilightInCell(doCase, c, r, Text); break;
    case 1: Mark ? G.MarkInCol(doFixed, doCase, c, Text) : G.HilightInCol(doFixed, doCase, c, Text); break;
    case 2: Mark ? G.MarkInRow(doFixed, doCase, r, Text) : G.HilightInRow(doFixed, doCase, r, Text); break;
    default: Mark ? G.MarkInGrid(doFixed, doCase, Text) : G.HilightInGrid(doFixed, doCase, Text);
  }
}

// Every tag of one kind taken out of every cell, one of the ways the grid offers (columns
// are real ones, rows shown ones, as the routines take them).
void Untag(TRivErodovOzar& G, bool Mark, int Way) {
  switch (Way) {
    case 0: Mark ? G.UnMarkInGrid(true) : G.UnHilightInGrid(true); break;
    case 1:
      for (int r = 0; r < G.RowCount(); ++r) Mark ? G.UnMarkInRow(true, r) : G.UnHilightInRow(true, r);
      break;
    case 2:
      for (int c = 0; c < G.AllColCount(); ++c) Mark ? G.UnMarkInCol(true, c) : G.UnHilightInCol(true, c);
      break;
    case 3:
      for (int r = 0; r < G.RowCount(); ++r)
        for (int c = 0; c < G.AllColCount(); ++c) Mark ? G.UnMarkInCell(c, r) : G.UnHilightInCell(c, r);
      break;
    default:
      for (int r = 0; r < G.RowCount(); ++r)
        for (int c = 0; c < G.AllColCount(); ++c)
          G.SetCells(c, r, Mark ? G.UnMarkText(G.Cells(c, r)) : G.UnHilightText(G.Cells(c, r)));
  }
}

}  // namespace

// Cells highlighted and marked any number of times by any of the grid's routines, for a part of
// a cell's text or another text, hold exactly their old texts once each tag was taken out, in
// either order and whichever way the grid offers.
TEST(GridSearchHostile, AnyHighlightsAndMarksComeOutOfTheCellsWhole) {
  using namespace escapedtexts;
  roundtrip::CheckProperty("grid highlight passes", [] {
    auto grid = GridOf({{"", "", ""}, {"", "", ""}, {"", "", ""}});
    grid->SetFixedCols(1);
    std::vector<String> texts;
    for (int r = 0; r < grid->RowCount(); ++r)
      for (int c = 0; c < grid->ColCount(); ++c) {
        const String text = *TextsWithEscapes();
        RC_PRE(!HoldsGridTag(text));
        grid->SetCells(c, r, text);
        texts.push_back(text);
      }
    const int passes = *rc::gen::inRange(1, 5);
    for (int k = 0; k < passes; ++k) {
      const String& some = texts[static_cast<size_t>(*rc::gen::inRange<size_t>(0, texts.size()))];
      TagPass(*grid, *rc::gen::arbitrary<bool>(), SearchIn(some));
    }
    const bool markFirst = *rc::gen::arbitrary<bool>();
    const int first = *rc::gen::inRange(0, 5), second = *rc::gen::inRange(0, 5);
    // A column hidden meanwhile still holds its tags: every removal reaches it. So does a
    // hidden row, for the removals over the grid and over columns (the others name shown rows).
    if (*rc::gen::arbitrary<bool>()) grid->HideColumn(*rc::gen::inRange(1, grid->ColCount()));
    if ((first == 0 || first == 2) && (second == 0 || second == 2) && *rc::gen::arbitrary<bool>())
      grid->HideRow(*rc::gen::inRange(1, grid->RowCount()));
    Untag(*grid, markFirst, first);
    Untag(*grid, !markFirst, second);
    grid->UnHideRowsAll();
    grid->UnHideColumnsAll();
    size_t i = 0;
    for (int r = 0; r < grid->RowCount(); ++r)
      for (int c = 0; c < grid->ColCount(); ++c, ++i)
        if (grid->Cells(c, r) != texts[i])
          RC_FAIL("cell " + std::to_string(c) + "," + std::to_string(r) + " holds \"" + grid->Cells(c, r) +
                  "\", not \"" + texts[i] + "\"");
  }, 400);
}
