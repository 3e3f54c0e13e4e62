// Moving the current cell: the changing events that may refuse a move however it is asked
// for, and the footers that the row about to become current is kept clear of.
#include <functional>

#include "EditingFixture.h"
#include "classlib/StdCtrls.h"
#include "grid/paint/FloatingFooter.h"
#include "grid/tools/SearchPanel.h"

namespace {

using CellSelection = EditingGridTest;

// The changing events ask before the current cell moves, whatever moves it (a key, a click, a
// program); the last one to answer decides, and a refusal keeps the cell. OnRowChanged still
// reports the row asked for.
TEST_F(CellSelection, TheChangingEventsAskBeforeEveryMoveAndARefusalKeepsTheCell) {
  struct Case {
    const char* name;
    std::function<void()> move;
    int col, row;  // where the move would go
  };
  const Case cases[] = {
      {"Down", [] { Press(VK_DOWN); }, 1, 2},
      {"Right", [] { Press(VK_RIGHT); }, 2, 1},
      {"click",
       [this] {
         const TRect r = grid->CellRect(3, 4);
         grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(r.Left + 5, r.Top + 5));
         grid->Perform(WM_LBUTTONUP, 0, MakeLParam(r.Left + 5, r.Top + 5));
       },
       3, 4},
      {"SetRow", [this] { grid->SetRow(3); }, 1, 3},
  };
  std::vector<String> log;
  bool refuse = false;
  grid->OnRowChanging = [&](TObject*, int OldRow, int NewRow, bool& Allow) {
    log.push_back("row " + IntToStr(OldRow) + ">" + IntToStr(NewRow) + (Allow ? "" : " refused"));
  };
  grid->OnColChanging = [&](TObject*, int OldCol, int NewCol, bool& Allow) {
    log.push_back("col " + IntToStr(OldCol) + ">" + IntToStr(NewCol) + (Allow ? "" : " refused"));
    Allow = false;  // the cell event sees this and may overrule it
  };
  grid->OnCellChanging = [&](TObject*, int OldRow, int OldCol, int NewRow, int NewCol, bool& Allow) {
    log.push_back("cell " + IntToStr(OldCol) + "," + IntToStr(OldRow) + ">" + IntToStr(NewCol) + "," +
                  IntToStr(NewRow) + (Allow ? "" : " refused"));
    Allow = !refuse;
  };
  std::vector<int> rowsChanged;
  grid->OnRowChanged = [&](TObject*, int, int NewRow) { rowsChanged.push_back(NewRow); };
  for (const Case& c : cases) {
    for (const bool refused : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (refused ? " refused" : " allowed"));
      GoTo(1, 1);
      refuse = refused;
      log.clear();
      rowsChanged.clear();
      c.move();
      EXPECT_EQ(grid->Col(), refused ? 1 : c.col);
      EXPECT_EQ(grid->Row(), refused ? 1 : c.row);
      ASSERT_FALSE(log.empty());
      const String cell = "cell 1,1>" + IntToStr(c.col) + "," + IntToStr(c.row);
      EXPECT_EQ(log.back(), c.col != 1 ? cell + " refused" : cell) << "asked last, after the row and column";
      if (c.row != 1 && refused) {
        EXPECT_EQ(rowsChanged, std::vector<int>{c.row}) << "reported though refused";
      }
      EXPECT_FALSE(EditorShown());
    }
  }
  // A refused click opens no editor on the cell it missed, and an edit in progress stays.
  refuse = false;
  GoTo(1, 1);
  refuse = true;
  Type("x");
  const TRect r = grid->CellRect(3, 4);
  grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(r.Left + 5, r.Top + 5));
  grid->Perform(WM_LBUTTONUP, 0, MakeLParam(r.Left + 5, r.Top + 5));
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->Cells(1, 1), "x") << "the edit ended with the click is written to its own cell";
}

// A row about to become current is scrolled clear of the footers at the grid's bottom, also of
// both at once; only the fixed-last-row footer keeps its own row.
TEST_F(CellSelection, TheRowMadeCurrentComesClearOfEveryFooterShown) {
  struct Case {
    const char* name;
    bool floating;
    TFooterStyle style;
    bool search;
  };
  const Case cases[] = {
      {"fixed last row", true, fsFixedLastRow, false}, {"column preview", true, fsColumnPreview, false},
      {"search footer", false, fsFixedLastRow, true},  {"fixed last row and search", true, fsFixedLastRow, true},
      {"preview and search", true, fsColumnPreview, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    grid->SetRowCount(40);
    grid->FloatingFooter()->SetFooterStyle(c.style);
    grid->FloatingFooter()->SetVisible(c.floating);
    grid->SearchFooter()->SetVisible(c.search);
    const int last = c.floating && c.style == fsFixedLastRow ? 38 : 39;
    int limit = grid->ClientHeight();
    if (c.floating) limit = std::min(limit, grid->FooterPanel()->Top());
    if (c.search) limit = std::min(limit, grid->SearchPanel()->Top());
    for (const int target : {last - 1, last}) {
      SCOPED_TRACE(target);
      GoTo(1, 1);
      grid->FocusCell(1, target);
      ASSERT_EQ(grid->Row(), target);
      EXPECT_LE(grid->CellRect(1, target).Bottom, limit + 2) << "the row shows above the footers";
    }
    GoTo(1, last - 1);
    Press(VK_DOWN);
    EXPECT_EQ(grid->Row(), last);
    EXPECT_LE(grid->CellRect(1, last).Bottom, limit + 2);
  }
}

// A read-only current cell switches editing off; made editable while still current, it gets
// its editing back when the grid is entered again (the focus went elsewhere and came back),
// and F2 then opens the editor on it.
TEST_F(CellSelection, ACellMadeEditableWhileCurrentIsEditedOnceTheGridIsEnteredAgain) {
  auto* other = New<TEdit>(form_.get());
  other->SetParent(form_.get());
  other->SetBounds(0, 380, 40, 20);
  grid->SetCellReadOnly(2, 2, true);
  GoTo(2, 2);
  ASSERT_FALSE(grid->Options().Contains(goEditing));
  grid->SetCellReadOnly(2, 2, false);
  other->SetFocus();
  grid->SetFocus();
  EXPECT_TRUE(grid->Options().Contains(goEditing));
  Press(VK_F2);
  EXPECT_TRUE(EditorShown());
}

}  // namespace
