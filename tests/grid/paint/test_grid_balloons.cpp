// Cell balloons: the grid's balloon tooltip follows the mouse over the grid's window, asks the
// grid for the text of the cell under the mouse when the mouse rests, and goes when the mouse
// moves to another cell; the texts and titles as the grid hands them over.
#include "PaintFixture.h"
#include "classlib/Forms.h"
#include "classlib/SysUtils.h"
#include "classlib/ToolTips.h"
#include "classlib/WinApi.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/base/ZudAzud.h"

namespace {

using namespace gridpaint;

class GridBalloonTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    SetClockSource(&clock_);
    for (int c = 0; c < 5; ++c)
      for (int r = 0; r < 6; ++r) grid_->SetCells(c, r, IntToStr(c) + "/" + IntToStr(r));
    grid_->Balloon()->SetEnable(true);
  }
  void TearDown() override {
    grid_->Balloon()->SetEnable(false);
    SetClockSource(nullptr);
    PaintTest::TearDown();
  }
  TToolTipWindow* Tip() const {
    for (int i = 0; i < grid_->ComponentCount(); ++i)
      if (auto* tip = dynamic_cast<TToolTipWindow*>(grid_->Components(i))) return tip;
    return nullptr;
  }
  void MoveTo(int X, int Y) { SendMessage(grid_->Handle(), WM_MOUSEMOVE, 0, MakeLParam(X, Y)); }
  // Rests the mouse in the middle of the cell until the tooltip's initial delay has passed.
  void RestOver(int ACol, int ARow) {
    const TRect r = grid_->CellRect(ACol, ARow);
    MoveTo((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    Wait(600);
  }
  void Wait(int Millis) {
    clock_.Advance(Millis);
    Application->ProcessMessages();
  }
  String Shown() const { return WideToUtf8(Tip()->ShownText()); }
  TManualClock clock_;
};

TEST_F(GridBalloonTest, EnableMakesOneBalloonTooltipAndSwitchingItOffRemovesIt) {
  TToolTipWindow* tip = Tip();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->Style(), TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON);
  EXPECT_EQ(tip->Perform(TTM_GETTOOLCOUNT), 1);
  grid_->BalloonInit();
  EXPECT_EQ(tip, Tip()) << "made once until BalloonDone";
  grid_->Balloon()->SetEnable(false);
  EXPECT_EQ(Tip(), nullptr);
  // The grid's mouse goes on without the tooltip that watched it.
  RestOver(2, 3);
  grid_->Balloon()->SetEnable(true);
  EXPECT_NE(Tip(), nullptr);
}

TEST_F(GridBalloonTest, TheDelaysAndTransparencyOfTheSettingsReachTheTooltip) {
  grid_->Balloon()->SetEnable(false);
  TBalloonSettings& b = *grid_->Balloon();
  b.InitialDelay = 50;
  b.AutoHideDelay = 2000;
  b.Transparency = 40;
  b.SetEnable(true);
  TToolTipWindow* tip = Tip();
  EXPECT_EQ(tip->Delay(TTDT_INITIAL), 50);
  EXPECT_EQ(tip->Delay(TTDT_AUTOPOP), 2000);
  EXPECT_EQ(tip->Delay(TTDT_RESHOW), 100) << "-1 keeps the tooltip's own";
  EXPECT_EQ(tip->Transparency(), 40);

  const TRect r = grid_->CellRect(2, 2);
  MoveTo(r.Left + 5, r.Top + 5);
  Wait(40);
  EXPECT_FALSE(tip->Visible());
  Wait(20);
  EXPECT_TRUE(tip->Visible());
  Wait(2000);
  EXPECT_FALSE(tip->Visible()) << "hidden after the auto-hide delay";
  Wait(1000);
  EXPECT_FALSE(tip->Visible()) << "not again while the mouse stays in the cell";
}

TEST_F(GridBalloonTest, RestingOverACellShowsItsTextAndMovingToAnotherCellShowsThat) {
  TToolTipWindow* tip = Tip();
  const TRect r = grid_->CellRect(2, 3);
  MoveTo(r.Left + 3, r.Top + 3);
  Wait(300);
  MoveTo(r.Left + 6, r.Top + 3);
  Wait(300);
  EXPECT_FALSE(tip->Visible()) << "each move starts the wait again";
  Wait(300);
  ASSERT_TRUE(tip->Visible());
  EXPECT_EQ(Shown(), "2/3");
  EXPECT_EQ(WideToUtf8(tip->ShownTitle()), " ");
  EXPECT_EQ(tip->ShownIcon(), TTI_INFO);

  // Within the cell it stays; in the next cell it goes and that cell's text follows.
  MoveTo(r.Left + 10, r.Top + 8);
  EXPECT_TRUE(tip->Visible());
  RestOver(3, 3);
  ASSERT_TRUE(tip->Visible());
  EXPECT_EQ(Shown(), "3/3");

  // A press hides it; below the last row there is no cell and nothing shows.
  SendMessage(grid_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(r.Left + 3, r.Top + 3));
  SendMessage(grid_->Handle(), WM_LBUTTONUP, 0, MakeLParam(r.Left + 3, r.Top + 3));
  EXPECT_FALSE(tip->Visible());
  const TRect last = grid_->CellRect(1, grid_->RowCount() - 1);
  MoveTo(last.Left + 5, last.Bottom + 10);
  Wait(600);
  EXPECT_FALSE(tip->Visible());
}

TEST_F(GridBalloonTest, TheBalloonShowsTheCellTextAsPlainTextCutAt2048Characters) {
  const String long3000(3000, 'a');
  const struct {
    String cell;
    String shown;
    const char* what;
  } cases[] = {
      {"<b>bold</b><br>next", "bold\r\nnext", "HTML as plain text"},
      {"\r\n\tone\ttwo", "one two", "leading breaks and tabs skipped, tabs as blanks"},
      {EncodeWideText(u"\u03b1\u03b2"), "\xce\xb1\xce\xb2", "wide-coded text decoded"},
      {long3000, String(2045, 'a') + "...", "3000 characters"},
      {String(2048, 'a'), String(2048, 'a'), "2048 characters are not cut"},
  };
  for (const auto& k : cases) {
    grid_->SetCells(1, 2, k.cell);
    SendMessage(Tip()->Handle(), TTM_POP, 0, 0);
    RestOver(1, 2);
    ASSERT_TRUE(Tip()->Visible()) << k.what;
    EXPECT_EQ(Shown(), k.shown) << k.what;
    RestOver(3, 4);
  }
}

// A search's highlight is no part of the text a balloon shows: neither its tags nor the
// references it wrote for the angles of the text.
TEST_F(GridBalloonTest, TheBalloonShowsAHighlightedTextAsItWas) {
  const struct {
    String cell, found, shown;
  } cases[] = {{"x < y & z", "y", "x < y & z"}, {"<b>bold</b> text", "text", "bold text"}};
  for (const auto& k : cases) {
    grid_->SetCells(1, 2, k.cell);
    grid_->HilightInCell(false, 1, 2, k.found);
    ASSERT_NE(grid_->Cells(1, 2), k.cell);
    SendMessage(Tip()->Handle(), TTM_POP, 0, 0);
    RestOver(1, 2);
    ASSERT_TRUE(Tip()->Visible()) << k.cell;
    EXPECT_EQ(Shown(), k.shown) << k.cell;
    RestOver(3, 4);
  }
}

TEST_F(GridBalloonTest, ACellBalloonAndTheEventGiveTitleTextAndIconAndTheSettingsTheColours) {
  grid_->AddBalloon(2, 2, "Careful", "Counted twice", biWarning);
  RestOver(2, 2);
  TToolTipWindow* tip = Tip();
  EXPECT_EQ(WideToUtf8(tip->ShownTitle()), "Careful");
  EXPECT_EQ(Shown(), "Counted twice");
  EXPECT_EQ(tip->ShownIcon(), TTI_WARNING);
  EXPECT_EQ(tip->TipTextColor(), clNone);

  grid_->Balloon()->TextColor = 0x0000FF;
  grid_->Balloon()->BackgroundColor = 0xE0FFFF;
  int seenCol = -1;
  grid_->OnCellBalloon = [&](TObject*, int ACol, int ARow, String& ATitle, String& AText, TBalloonIcon& AIcon) {
    seenCol = ACol;
    ATitle = String(150, 'T');
    AText += " (row " + IntToStr(ARow) + ")";
    AIcon = biError;
  };
  RestOver(3, 4);
  EXPECT_EQ(seenCol, 3);
  EXPECT_EQ(Shown(), "3/4 (row 4)");
  EXPECT_EQ(WideToUtf8(tip->ShownTitle()), String(97, 'T') + "...");
  EXPECT_EQ(tip->ShownIcon(), TTI_ERROR);
  EXPECT_EQ(tip->TipTextColor(), 0x0000FF);
  EXPECT_EQ(tip->TipBkColor(), 0xE0FFFF);

  // The balloon paints in its colours.
  TBitmap shot(tip->Width(), tip->Height());
  tip->PaintTo(shot.Canvas());
  int background = 0, text = 0;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) {
      background += shot.Canvas()->Pixel(x, y) == 0xE0FFFF;
      text += shot.Canvas()->Pixel(x, y) == 0x0000FF;
    }
  EXPECT_GT(background, shot.Width() * shot.Height() / 2);
  EXPECT_GT(text, 20);
}

// A character outside the basic plane takes two UTF-16 units; a cut that would fall between them
// drops the whole character instead of showing half of it.
TEST_F(GridBalloonTest, ACutNeverSplitsACharacterOfTwoUnits) {
  const String grin = "\xF0\x9F\x98\x80";
  grid_->SetCells(1, 2, String(2044, 'a') + grin + String(100, 'b'));
  grid_->OnCellBalloon = [&](TObject*, int, int, String& ATitle, String&, TBalloonIcon&) {
    ATitle = String(96, 'T') + grin + String(10, 'T');
  };
  RestOver(1, 2);
  ASSERT_TRUE(Tip()->Visible());
  EXPECT_EQ(Tip()->ShownText(), Utf8ToWide(String(2044, 'a') + "..."));
  EXPECT_EQ(Tip()->ShownTitle(), Utf8ToWide(String(96, 'T') + "..."));
}

TEST_F(GridBalloonTest, WithoutEnableTheTextRequestGoesUnanswered) {
  TToolTipWindow* tip = Tip();
  grid_->Balloon()->SetEnable(false);
  // A tooltip of the grid's window made by someone else asks in vain.
  std::unique_ptr<TToolTipWindow> other(new TToolTipWindow(nullptr, TTS_BALLOON));
  TOOLINFOW tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = grid_->Handle();
  tool.uId = reinterpret_cast<uintptr_t>(grid_->Handle());
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  other->Perform(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  RestOver(2, 2);
  EXPECT_FALSE(other->Visible());
  EXPECT_EQ(Tip(), nullptr);
  (void)tip;
}

}  // namespace
