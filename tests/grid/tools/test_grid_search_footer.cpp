// The search footer: its panel kept in line with the grid's settings, and the find box and
// buttons driving the grid's search, headless.
#include <gtest/gtest.h>

#include <functional>

#include "ToolsFixture.h"
#include "classlib/Forms.h"
#include "classlib/Messages.h"
#include "classlib/PlatformInfo.h"
#include "classlib/WinApi.h"
#include "grid/base/RivObjControls.h"
#include "grid/paint/FloatingFooter.h"
#include "grid/tools/SearchPanel.h"

using namespace gridtools;

namespace {

class GridSearchFooterPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    grid = GridOf({{"Anas", "x"}, {"Bubo", "y"}, {"Anser", "z"}, {"Corvus", "an"}});
    grid->SearchFooter()->SetVisible(true);
    panel = grid->SearchPanel();
    edit = panel->Edit();
  }
  std::unique_ptr<TGrid> grid;
  TSearchPanel* panel = nullptr;
  TRetEdit* edit = nullptr;
};

TEST_F(GridSearchFooterPanel, ShownWithItsSettingsAndLaidOut) {
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(panel->Height(), 32);
  EXPECT_EQ(panel->Align(), alBottom);
  EXPECT_EQ(panel->MatchCase()->Left(), 425);
  grid->SearchFooter()->SetShowHighLight(false);
  EXPECT_FALSE(panel->HiliteButton()->Visible());
  EXPECT_EQ(panel->MatchCase()->Left(), 330);
  grid->SearchFooter()->SetFindNextCaption("Next");
  EXPECT_EQ(panel->ForwardButton()->Caption(), "Next");
  grid->SearchFooter()->SetHintClose("Close it");
  EXPECT_TRUE(panel->ExitButton()->ShowHint);
  grid->SearchFooter()->SetVisible(false);
  EXPECT_FALSE(panel->Visible());
  EXPECT_EQ(panel->Height(), 0);
}

// The owner hears of the strip's window once, when the footer first shows, with the grid as the
// sender: not only when the strip itself takes the focus some time later, nor again each time
// the footer is shown.
TEST(GridSearchFooterCreated, TheOwnerHearsOfTheStripWhenItFirstShows) {
  auto grid = GridOf({{"Anas"}});
  std::vector<TObject*> senders;
  grid->OnCreatedSearchFooter = [&](TObject* Sender) { senders.push_back(Sender); };
  grid->SearchFooter()->SetFindNextCaption("Next");
  EXPECT_TRUE(senders.empty()) << "hidden: no strip yet";
  grid->SearchFooter()->SetVisible(true);
  EXPECT_EQ(senders, (std::vector<TObject*>{grid.get()}));
  grid->SearchFooter()->SetVisible(false);
  grid->SearchFooter()->SetVisible(true);
  grid->SearchPanel()->SetFocus();
  EXPECT_EQ(senders.size(), 1u);
}

// The footer's font is the strip's, and every control on it that follows the strip's font takes
// it: the three buttons, the find box and the match-case box, not the close button, which
// shows no text.
TEST_F(GridSearchFooterPanel, TheControlsTakeTheFootersFont) {
  const int closeSize = panel->ExitButton()->Font()->Size();
  for (const int size : {15, 9}) {
    grid->SearchFooter()->Font()->SetSize(size);
    grid->SearchFooter()->Font()->SetName("DejaVu Serif");
    grid->SearchFooter()->SetFindNextCaption("Next " + IntToStr(size));
    for (TControl* c : std::initializer_list<TControl*>{panel, panel->ForwardButton(), panel->BackwardButton(),
                                                        panel->HiliteButton(), panel->Edit(), panel->MatchCase()}) {
      EXPECT_EQ(c->Font()->Size(), size) << c->ClassName();
      EXPECT_EQ(c->Font()->Name(), "DejaVu Serif") << c->ClassName();
    }
    EXPECT_EQ(panel->ExitButton()->Font()->Size(), closeSize);
  }
}

TEST_F(GridSearchFooterPanel, TypingEnablesTheButtonsAndFindsFromTheStart) {
  EXPECT_FALSE(panel->ForwardButton()->Enabled());
  std::vector<int> actions;
  grid->OnSearchFooterAction = [&](TObject*, const String&, int, int ARow, int Action) { actions.push_back(Action * 100 + ARow); };
  edit->SetText("an");
  EXPECT_TRUE(panel->ForwardButton()->Enabled() && panel->BackwardButton()->Enabled() && panel->HiliteButton()->Enabled());
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->SearchCell, (TPoint{0, 1}));
  edit->SetText("anq");
  EXPECT_EQ(edit->Color(), clRed);
  EXPECT_EQ(grid->Row(), 1) << "nothing found: the current cell stays";
  edit->SetText("");
  EXPECT_EQ(edit->Color(), clWindow);
  EXPECT_FALSE(panel->ForwardButton()->Enabled());
  EXPECT_EQ(actions, (std::vector<int>{saFindFirst * 100 + 1, saFindFirst * 100 - 1}));
}

TEST_F(GridSearchFooterPanel, EnterGoesOnCtrlEnterGoesBackAndNothingIsInserted) {
  edit->SetText("an");
  edit->Perform(WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(grid->SearchCell, (TPoint{0, 3}));
  edit->Perform(WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(grid->SearchCell, (TPoint{1, 4})) << "column order: on into the next column";
  EXPECT_EQ(grid->Row(), 4);
  EXPECT_EQ(grid->Col(), 1);
  SetKeyDown(VK_CONTROL, true);
  edit->Perform(WM_KEYDOWN, VK_RETURN);
  SetKeyDown(VK_CONTROL, false);
  EXPECT_EQ(grid->SearchCell, (TPoint{0, 3})) << "back into the first column";
  edit->Perform(WM_CHAR, 13);
  EXPECT_EQ(edit->Text(), "an");
  // Past the last match nothing is found; the next press starts over.
  edit->Perform(WM_KEYDOWN, VK_RETURN);
  edit->Perform(WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(grid->SearchCell, (TPoint{-1, -1}));
  EXPECT_EQ(edit->Color(), clWindow) << "only typing colours the box";
  edit->Perform(WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(grid->SearchCell, (TPoint{0, 1}));
}

TEST_F(GridSearchFooterPanel, TheHighlightButtonMarksEveryMatchUntilReleasedOrHidden) {
  edit->SetText("an");
  panel->HiliteButton()->SetDown(true);
  grid->SearchHighlightClick(panel);
  EXPECT_EQ(grid->Cells(0, 3), "<hi>An</hi>ser");
  EXPECT_EQ(grid->Cells(1, 4), "<hi>an</hi>");
  grid->SearchHighlightClick(panel);  // pressed again while down: tagged once still
  EXPECT_EQ(grid->Cells(0, 3), "<hi>An</hi>ser");
  panel->HiliteButton()->SetDown(false);
  grid->SearchHighlightClick(panel);
  EXPECT_EQ(grid->Cells(0, 3), "Anser");

  panel->HiliteButton()->SetDown(true);
  grid->SearchHighlightClick(panel);
  grid->SearchFooter()->SetVisible(false);
  EXPECT_EQ(grid->Cells(0, 3), "Anser") << "hiding the footer removes the highlighting";
}

// Closing the footer with its highlight button down takes the highlighting out and lets the
// button up: shown again, the footer shows no highlight the grid does not hold, and the next
// press of the button highlights again.
TEST_F(GridSearchFooterPanel, ClosingWithTheHighlightButtonDownLetsItUp) {
  TRivGridButton* button = panel->HiliteButton();
  const auto click = [&] {
    button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
    button->Perform(WM_LBUTTONUP, 0, MakeLParam(5, 5));
  };
  KeyInput(edit, WM_CHAR, 'a');
  KeyInput(edit, WM_CHAR, 'n');
  click();
  ASSERT_TRUE(button->Down());
  ASSERT_EQ(grid->Cells(0, 3), "<hi>An</hi>ser");
  panel->ExitButton()->Click();
  EXPECT_EQ(grid->Cells(0, 3), "Anser");
  grid->SearchFooter()->SetVisible(true);
  EXPECT_FALSE(button->Down()) << "nothing is highlighted";
  click();
  EXPECT_TRUE(button->Down());
  EXPECT_EQ(grid->Cells(0, 3), "<hi>An</hi>ser");
}

// The footer takes out every highlight it made, also from cells that became fixed (fixed rows,
// columns or footer rows, the floating footer's row) since it highlighted them: closed, released
// or with a new text typed.
TEST(GridSearchFooterHighlighted, ItsHighlightComesOutOfCellsThatBecameFixedMeanwhile) {
  const struct {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Change;
  } changes[] = {
      {"fixed column", [](TRivErodovOzar& G) { G.SetFixedCols(1); }},
      {"fixed rows", [](TRivErodovOzar& G) { G.SetFixedRows(2); }},
      {"fixed footer row", [](TRivErodovOzar& G) { G.SetFixedFooters(1); }},
      {"floating footer", [](TRivErodovOzar& G) {
         G.FloatingFooter()->SetHeight(24);
         G.FloatingFooter()->SetVisible(true);
       }},
  };
  const struct {
    const char* Name;
    std::function<void(TRivErodovOzar&, TSearchPanel&)> Out;
  } ways[] = {
      {"closed", [](TRivErodovOzar&, TSearchPanel& P) { P.ExitButton()->Click(); }},
      {"released", [](TRivErodovOzar& G, TSearchPanel& P) {
         P.HiliteButton()->SetDown(false);
         G.SearchHighlightClick(&P);
       }},
      {"retyped", [](TRivErodovOzar&, TSearchPanel& P) { P.Edit()->SetText("zz"); }},
  };
  for (const auto& change : changes)
    for (const auto& way : ways) {
      SCOPED_TRACE(::testing::Message() << change.Name << ", " << way.Name);
      auto grid = GridOf({{"Anas", "x"}, {"Bubo", "an"}, {"Anser", "z"}, {"Corvus", "an"}});
      grid->SearchFooter()->SetVisible(true);
      TSearchPanel* panel = grid->SearchPanel();
      panel->Edit()->SetText("an");
      panel->HiliteButton()->SetDown(true);
      grid->SearchHighlightClick(panel);
      ASSERT_EQ(grid->Cells(0, 1), "<hi>An</hi>as");
      change.Change(*grid);
      way.Out(*grid, *panel);
      for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->AllColCount(); ++c)
          EXPECT_EQ(grid->Cells(c, r).find("<hi>"), String::npos) << c << ", " << r << ": " << grid->Cells(c, r);
    }
}

// With AlwaysHighLight the typed text is highlighted at once, and pressing the button leaves it
// highlighted once; letting the button up again takes every highlight out and leaves each text
// exactly as it was, angles and references included. Typed, clicked and released by messages.
TEST_F(GridSearchFooterPanel, AlwaysHighlightedTextsComeBackExactlyAfterTheButtonIsReleased) {
  const String texts[] = {"1 < 2 x y", "a &#60; x y", "<b>x</b> &lt; x"};
  for (int r = 1; r <= 3; ++r) grid->SetCells(1, r, texts[r - 1]);
  grid->SearchFooter()->AlwaysHighLight = true;
  KeyInput(edit, WM_CHAR, 'x');
  ASSERT_EQ(edit->Text(), "x");
  EXPECT_NE(grid->Cells(1, 1), texts[0]) << "highlighted as typed";
  const String typed = grid->Cells(1, 1);
  TRivGridButton* button = panel->HiliteButton();
  const auto click = [&] {
    button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
    button->Perform(WM_LBUTTONUP, 0, MakeLParam(5, 5));
  };
  click();
  ASSERT_TRUE(button->Down());
  EXPECT_EQ(grid->Cells(1, 1), typed) << "no second highlight";
  click();
  ASSERT_FALSE(button->Down());
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(grid->Cells(1, r), texts[r - 1]) << r;
}

// Highlighting writes the angles of a text as character references; the buttons still find
// the text a person typed and sees, from cell to cell, whether the highlight is the button's or
// always on.
TEST(GridSearchFooterHighlighted, TheButtonsFindTextsWithAnglesInHighlightedCells) {
  for (const bool always : {false, true}) {
    SCOPED_TRACE(always);
    auto grid = GridOf({{"a<b"}, {"q"}, {"c <b"}, {"x > y"}});
    grid->SearchFooter()->SetVisible(true);
    grid->SearchFooter()->AlwaysHighLight = always;
    TSearchPanel* panel = grid->SearchPanel();
    panel->Edit()->SetText("<b");
    if (!always) {
      panel->HiliteButton()->SetDown(true);
      grid->SearchHighlightClick(panel);
    }
    ASSERT_EQ(grid->Cells(0, 1), "a<hi>&#60;b</hi>");
    EXPECT_EQ(grid->SearchCell, (TPoint{0, 1}));
    grid->SearchForwardClick(nullptr);
    EXPECT_EQ(grid->SearchCell, (TPoint{0, 3}));
    grid->SearchBackwardClick(nullptr);
    EXPECT_EQ(grid->SearchCell, (TPoint{0, 1}));
    panel->Edit()->SetText("> y");
    EXPECT_EQ(grid->SearchCell, (TPoint{0, 4}));
    grid->SearchBackwardClick(nullptr);
    EXPECT_EQ(grid->SearchCell, (TPoint{-1, -1})) << "no other cell holds it";
  }
}

// Alt+letter reaches the form's controls as a dialog character; the grid answers for the
// accelerators of its footer's buttons while the footer shows.
TEST_F(GridSearchFooterPanel, AcceleratorsOfTheButtonsFindAndHighlight) {
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  grid->SetParent(form.get());
  grid->SearchFooter()->SetFindNextCaption("Find &next");
  grid->SearchFooter()->SetFindPrevCaption("Find &previous");
  grid->SearchFooter()->SetHighLightCaption("&Highlight");
  EXPECT_EQ(grid->Perform(CM_DIALOGCHAR, 'N', 0), 0) << "buttons are disabled while the find box is empty";
  edit->SetText("an");
  EXPECT_EQ(KeyInput(edit, WM_SYSCHAR, 'N'), 0u) << "taken as an accelerator";
  EXPECT_EQ(grid->SearchCell, (TPoint{0, 3}));
  EXPECT_EQ(grid->Perform(CM_DIALOGCHAR, 'p', 0), 1) << "case does not matter";
  EXPECT_EQ(grid->SearchCell, (TPoint{0, 1}));
  EXPECT_EQ(grid->Perform(CM_DIALOGCHAR, 'H', 0), 1);
  EXPECT_TRUE(panel->HiliteButton()->Down());
  EXPECT_EQ(grid->Cells(0, 3), "<hi>An</hi>ser");
  EXPECT_EQ(grid->Perform(CM_DIALOGCHAR, 'H', 0), 1);
  EXPECT_EQ(grid->Cells(0, 3), "Anser") << "a second Alt+H releases the button";
  EXPECT_EQ(grid->Perform(CM_DIALOGCHAR, 'X', 0), 0) << "no button has X";

  grid->SearchFooter()->SetShowFindNext(false);
  EXPECT_EQ(grid->Perform(CM_DIALOGCHAR, 'N', 0), 0) << "a hidden button takes no accelerator";
  grid->SearchFooter()->SetVisible(false);
  EXPECT_EQ(grid->Perform(CM_DIALOGCHAR, 'P', 0), 0) << "nothing while the footer is hidden";
  EXPECT_EQ(KeyInput(edit, WM_SYSCHAR, 'P'), static_cast<WPARAM>('P')) << "left to the focused control";
  grid->SetParent(nullptr);
}

TEST_F(GridSearchFooterPanel, TheCloseButtonHidesTheFooterAndTellsTheOwner) {
  bool closed = false;
  grid->OnSearchFooterClose = [&](TObject*) { closed = true; };
  panel->ExitButton()->Click();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(grid->SearchFooter()->Visible());
  EXPECT_FALSE(panel->Visible());
}

TEST_F(GridSearchFooterPanel, ItPaintsItsColourWithAGridLineOnTop) {
  grid->SearchFooter()->SetColor(0x00FFFF);
  grid->SearchFooter()->SetColorTo(clNone);
  panel->SetBounds(0, 0, 200, 32);
  TBitmap bmp(200, 32);
  panel->PaintTo(bmp.Canvas());
  EXPECT_EQ(bmp.Canvas()->Pixel(100, 16), 0x00FFFF);
  EXPECT_EQ(bmp.Canvas()->Pixel(100, 0), grid->GridLineColor());
}

// The buttons carry their pictures: the close button, which has no caption, shows its cross,
// with its own pictures under the mouse and pressed; the arrows and the highlight picture have
// a disabled look of their own while the find box is empty.
TEST_F(GridSearchFooterPanel, TheButtonsShowTheirPictures) {
  const struct {
    TRivGridButton* Button;
    bool HotAndDown, Disabled;
  } buttons[] = {{panel->ExitButton(), true, false},
                 {panel->ForwardButton(), false, true},
                 {panel->BackwardButton(), false, true},
                 {panel->HiliteButton(), false, true}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.Button->Left());
    EXPECT_FALSE(b.Button->Glyph()->Empty());
    EXPECT_EQ(!b.Button->GlyphHot()->Empty() && !b.Button->GlyphDown()->Empty(), b.HotAndDown);
    if (b.Disabled) {
      EXPECT_FALSE(b.Button->GlyphDisabled()->Empty());
    }
  }
  auto pixels = [](TBitmap* B) {
    std::vector<TColor> px;
    for (int y = 0; y < B->Height(); ++y)
      for (int x = 0; x < B->Width(); ++x) px.push_back(B->Canvas()->Pixel(x, y));
    return px;
  };
  EXPECT_NE(pixels(panel->ForwardButton()->Glyph()), pixels(panel->BackwardButton()->Glyph()));
  TRivGridButton* close = panel->ExitButton();
  TBitmap bmp(close->Width(), close->Height());
  close->PaintTo(bmp.Canvas());
  const std::vector<TColor> shown = pixels(&bmp);
  EXPECT_GT(std::count(shown.begin(), shown.end(), TColor(0x000080)), 4) << "the cross shows";
}

// Under a themed control style the find-next, find-previous and highlight buttons are drawn by
// the platform's style while themes are on, and as classic push buttons while they are off.
TEST_F(GridSearchFooterPanel, ActionButtonsTakeThePlatformLookUnderAThemedStyle) {
  edit->SetText("An");
  auto look = [this](RivGrid::TControlStyle Style, bool Themes) {
    SetPlatformInfo(Themes ? ThemedPlatformInfo() : TPlatformInfo());
    grid->ControlLook()->SetControlStyle(Style);
    grid->UpdateSearchFooter();
    std::vector<TColor> px;
    for (TRivGridButton* b : {panel->ForwardButton(), panel->HiliteButton()}) {
      EXPECT_FALSE(b->Flat());
      TBitmap bmp(b->Width(), b->Height());
      b->PaintTo(bmp.Canvas());
      for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) px.push_back(bmp.Canvas()->Pixel(x, y));
    }
    ResetPlatformInfo();
    return px;
  };
  EXPECT_NE(look(RivGrid::csTheme, true), look(RivGrid::csClassic, true));
  EXPECT_EQ(look(RivGrid::csTheme, false), look(RivGrid::csClassic, false));
}

// Typing with hidden rows searched, rows hidden above the match: the found row becomes current
// and is scrolled to where it shows, not to the row its real index names.
TEST(GridSearchFooterHiddenRows, TheRowFoundIsShownWhereItIs) {
  std::vector<std::vector<String>> rows;
  for (int i = 1; i <= 60; ++i) rows.push_back({"t" + IntToStr(i)});
  auto grid = GridOf(rows);
  grid->SetBounds(0, 0, 300, 200);
  grid->SearchFooter()->SetVisible(true);
  grid->SearchFooter()->SearchHiddenRows = true;
  grid->HideRows(2, 10);
  grid->SearchPanel()->Edit()->SetText("t30");
  EXPECT_EQ(grid->Cells(0, grid->Row()), "t30");
  EXPECT_GE(grid->Row(), grid->TopRow());
  EXPECT_LT(grid->Row(), grid->TopRow() + grid->VisibleRowCount());
}

// Typing with hidden rows searched finds a real row; find next and find previous go on from
// where that row shows.
TEST(GridSearchFooterHiddenRows, TheButtonsGoOnFromTheRowTypingFound) {
  auto grid = GridOf({{"q"}, {"ab0"}, {"ab1"}, {"q"}, {"ab2"}, {"ab3"}});
  grid->SearchFooter()->SetVisible(true);
  grid->SearchFooter()->SearchHiddenRows = true;
  grid->HideRow(1);
  grid->HideRow(4);  // shown: ab0 ab1 ab2 ab3
  grid->SearchPanel()->Edit()->SetText("ab1");
  EXPECT_EQ(grid->Cells(0, grid->Row()), "ab1");
  grid->SearchPanel()->Edit()->SetText("ab");
  EXPECT_EQ(grid->Cells(0, grid->Row()), "ab0");
  grid->SearchForwardClick(nullptr);
  EXPECT_EQ(grid->Cells(0, grid->Row()), "ab1");
  grid->SearchForwardClick(nullptr);
  EXPECT_EQ(grid->Cells(0, grid->Row()), "ab2");
}

class TLoadingGrid : public TRivErodovOzar {
 public:
  using TRivErodovOzar::SetLoading;
  using TRivErodovOzar::TRivErodovOzar;
};

// A grid streamed in with the footer shown: its settings arrive one by one while it loads and
// the panel follows them only once, when loading ends.
TEST(GridSearchFooterLoading, ThePanelFollowsTheStreamedSettingsWhenLoaded) {
  std::unique_ptr<TLoadingGrid> grid(New<TLoadingGrid>(nullptr));
  TSearchPanel* panel = grid->SearchPanel();
  grid->SetLoading(true);
  grid->SearchFooter()->SetVisible(true);
  grid->SearchFooter()->SetFindNextCaption("Next");
  grid->SearchFooter()->SetShowHighLight(false);
  EXPECT_FALSE(panel->Visible()) << "nothing is laid out while the grid loads";
  EXPECT_NE(panel->ForwardButton()->Caption(), "Next");
  grid->Loaded();
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(panel->Height(), 32);
  EXPECT_EQ(panel->ForwardButton()->Caption(), "Next");
  EXPECT_FALSE(panel->HiliteButton()->Visible());
}

}  // namespace
