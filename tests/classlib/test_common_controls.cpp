// Page control, progress bar, track bar and timer behaviours the program relies on.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "classlib/ComCtrls.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Forms.h"
#include "classlib/ScrollBar.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"

namespace {

// Builds a form that owns a page control and one tab sheet per caption, in caption order. Each
// sheet joins the control through SetPageControl, so its page index matches its caption's
// position, and the form frees every sheet when `form` goes.
struct Pages {
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  TPageControl* control = nullptr;
  std::vector<TTabSheet*> sheets;
  explicit Pages(std::vector<String> captions) {
    control = New<TPageControl>(form.get());
    control->SetParent(form.get());
    for (auto& c : captions) {
      auto* sheet = New<TTabSheet>(form.get());
      sheet->SetCaption(c);
      sheet->SetPageControl(control);
      sheets.push_back(sheet);
    }
  }
};

// A hidden tab keeps its page index but has no tab index (-1), and the shown tabs after it close
// up, so sheet 2 takes tab index 1.
TEST(PageControl, HiddenTabsAreSkippedAndCannotBeActive) {
  Pages p({"Input Matrix", "Degenerate Index", "Pairwise", "Time"});
  EXPECT_EQ(p.control->PageCount(), 4);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[0]);
  p.sheets[1]->SetTabVisible(false);
  p.control->SetActivePage(p.sheets[1]);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[0]);
  EXPECT_EQ(p.sheets[2]->TabIndex(), 1);
  EXPECT_EQ(p.sheets[1]->TabIndex(), -1);
  EXPECT_EQ(p.sheets[1]->PageIndex(), 1);

  p.control->SetActivePageIndex(2);
  EXPECT_TRUE(p.sheets[2]->Visible());
  EXPECT_FALSE(p.sheets[0]->Visible());
  p.sheets[2]->SetTabVisible(false);  // hiding the active tab moves on to the next shown
  EXPECT_EQ(p.control->ActivePage(), p.sheets[3]);
  // With every tab hidden there is no active page and the index reads -1; showing any tab again
  // makes it active.
  for (auto* s : p.sheets) s->SetTabVisible(false);
  EXPECT_EQ(p.control->ActivePage(), nullptr);
  EXPECT_EQ(p.control->ActivePageIndex(), -1);
  p.sheets[1]->SetTabVisible(true);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[1]);
}

TEST(PageControl, OnlyAPersonsChangeRunsTheEventsAndOnChangingMayRefuse) {
  Pages p({"Input", "Results"});
  String log;
  p.control->OnChange = [&](TObject*) { log += "change;"; };
  // Choosing a page from code runs no OnChange, so the log stays empty.
  p.control->SetActivePage(p.sheets[1]);
  EXPECT_EQ(log, "");
  // A press and release 3 pixels inside tab 0's rectangle, sent through Perform, stands in for a
  // person's click, and that does run OnChange.
  TRect tab = p.control->TabRect(0);
  p.control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(tab.Left + 3, tab.Top + 3));
  p.control->Perform(WM_LBUTTONUP, 0, MakeLParam(tab.Left + 3, tab.Top + 3));
  EXPECT_EQ(p.control->ActivePage(), p.sheets[0]);
  EXPECT_EQ(log, "change;");
  // With OnChanging refusing, the right-arrow key leaves page 0 active.
  p.control->OnChanging = [](TObject*, bool& allow) { allow = false; };
  SendMessage(p.control->Handle(), WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[0]);
  // Deleting a sheet takes it out of the control, and the remaining sheet becomes active.
  delete p.sheets[0];
  EXPECT_EQ(p.control->PageCount(), 1);
  EXPECT_EQ(p.control->ActivePage(), p.sheets[1]);
}

// Traced: five steps of 1 land exactly on Max 5; the sixth gives 6, past Max, and reads 1; from 4
// a step of 3 gives 7 and reads 2, each the amount past Max.
TEST(ProgressBar, PositionIsClampedAndStepItStartsOverPastMax) {
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  auto* bar = New<TProgressBar>(form.get());
  bar->SetMax(5);
  bar->SetStep(1);
  for (int i = 0; i < 5; ++i) bar->StepIt();
  EXPECT_EQ(bar->Position(), 5);  // exactly Max stays
  bar->StepIt();
  EXPECT_EQ(bar->Position(), 1);
  bar->SetStep(3);
  bar->SetPosition(4);
  bar->StepIt();
  EXPECT_EQ(bar->Position(), 2);
  bar->SetPosition(99);
  EXPECT_EQ(bar->Position(), 5);
  bar->SetPosition(-3);
  EXPECT_EQ(bar->Position(), 0);
  bar->SetPosition(5);
  bar->SetMax(2);  // a smaller maximum pulls the position in
  EXPECT_EQ(bar->Position(), 2);
  bar->SetMax(0);  // the 0..0 bar of the status window
  bar->StepIt();
  EXPECT_EQ(bar->Position(), 0);
}

// Traced: the first SetPosition(8) fires and the repeat does not; SetMax(5) clamps to 5 and fires;
// the left arrow moves to 4; -4 clamps to 0.
TEST(TrackBar, OnChangeRunsForEveryPositionChangeIncludingClamping) {
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  auto* track = New<TTrackBar>(form.get());
  std::vector<int> seen;
  track->OnChange = [&](TObject*) { seen.push_back(track->Position()); };
  track->SetPosition(8);
  track->SetPosition(8);
  track->SetMax(5);
  SendMessage(track->Handle(), WM_KEYDOWN, VK_LEFT, 0);
  track->SetPosition(-4);
  EXPECT_EQ(seen, (std::vector<int>{8, 5, 4, 0}));
}

TEST(Timer, FiresOnTheProgramsClockWhileEnabled) {
  // The manual clock drives the timers: time moves only through Advance, and a due timer fires
  // during ProcessMessages.
  TManualClock clock;
  SetClockSource(&clock);
  int ticks = 0;
  {
    TTimer timer(nullptr);
    timer.SetInterval(100);
    timer.SetOnTimer([&](TObject*) { ++ticks; });
    clock.Advance(99);
    Application->ProcessMessages();
    EXPECT_EQ(ticks, 0);
    clock.Advance(1);
    Application->ProcessMessages();
    EXPECT_EQ(ticks, 1);
    // A disabled timer, and later one that has been destroyed, adds no ticks however far the clock
    // moves.
    timer.SetEnabled(false);
    clock.Advance(500);
    Application->ProcessMessages();
  }
  clock.Advance(500);
  Application->ProcessMessages();
  SetClockSource(nullptr);
  EXPECT_EQ(ticks, 1);
}

// Timers set, re-intervalled, disabled, enabled and destroyed while others run: each fires on
// its own due ticks and no other, however the earliest due time moves.
TEST(Timer, EachFiresOnItsOwnTicksAsOthersAreSetAndGo) {
  TManualClock clock;
  SetClockSource(&clock);
  std::vector<std::pair<int, char>> fired;
  // The loop advances the clock 1 ms per step and handles messages on each step, so `elapsed` is
  // the millisecond at which a timer fires.
  int elapsed = 0;
  auto make = [&](char name, Cardinal interval) {
    auto timer = std::make_unique<TTimer>(nullptr);
    timer->SetInterval(interval);
    // `name` is captured by value and `fired` and `elapsed` by reference, so each timer logs its
    // own letter with the current step.
    timer->SetOnTimer([&fired, &elapsed, name](TObject*) { fired.push_back({elapsed, name}); });
    return timer;
  };
  auto a = make('A', 30);
  auto b = make('B', 70);
  std::unique_ptr<TTimer> c;
  for (elapsed = 1; elapsed <= 200; ++elapsed) {
    clock.Advance(1);
    switch (elapsed) {
      case 40: b->SetInterval(8); break;  // due at 48, before A's 60
      case 75: a->SetEnabled(false); break;
      case 90: a->SetEnabled(true); break;
      case 100: b.reset(); break;  // it was the next due (104)
      case 110: c = make('C', 25); break;
    }
    Application->ProcessMessages();
  }
  SetClockSource(nullptr);
  // Traced: B re-intervalled at 40 falls due at 48 and then every 8 ms up to 96; A, disabled at 75
  // before its 90 and re-enabled at 90, next fires at 120, 150 and 180; C, made at 110, fires at
  // 135, 160 and 185.
  const std::vector<std::pair<int, char>> expected = {
      {30, 'A'}, {48, 'B'}, {56, 'B'}, {60, 'A'}, {64, 'B'}, {72, 'B'}, {80, 'B'}, {88, 'B'},
      {96, 'B'}, {120, 'A'}, {135, 'C'}, {150, 'A'}, {160, 'C'}, {180, 'A'}, {185, 'C'}};
  EXPECT_EQ(fired, expected);
}

}  // namespace

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Colors.h"
#include "classlib/GraphicsObjects.h"
#include "classlib/Picture.h"

namespace {

// A 4x2 bitmap in a 20x20 image is drawn at the top left by default; centred it goes to ((20-4)/2,
// (20-2)/2) = (8, 9); stretched in proportion it scales by 5 to 20x10 and is centred vertically at
// 5..15.
TEST(Image, PaintsItsPictureAtItsSizeCentredOrStretchedToShape) {
  TBitmap red;
  red.SetSize(4, 2);
  red.Canvas()->Brush()->SetColor(clRed);
  red.Canvas()->FillRect(Rect(0, 0, 4, 2));
  TImage image(nullptr);
  image.SetBounds(0, 0, 20, 20);
  image.Picture()->SetGraphic(&red);
  EXPECT_EQ(image.DestRect(), Rect(0, 0, 4, 2));
  image.SetCenter(true);
  EXPECT_EQ(image.DestRect(), Rect(8, 9, 12, 11));
  image.SetStretch(true);
  image.SetProportional(true);
  EXPECT_EQ(image.DestRect(), Rect(0, 5, 20, 15));

  TBitmap target;
  target.SetSize(20, 20);
  target.Canvas()->Brush()->SetColor(clWhite);
  target.Canvas()->FillRect(Rect(0, 0, 20, 20));
  // Pixel (10,10) lies inside the 5..15 band and turns red; (10,2) lies above it and stays white.
  image.PaintTo(target.Canvas());
  EXPECT_EQ(target.Canvas()->Pixel(10, 10), clRed);
  EXPECT_EQ(target.Canvas()->Pixel(10, 2), clWhite);
}

// A parent that takes some of a scroll bar's requests: the rest the bar carries out itself.
class TScrollParent : public TPanel {
 public:
  using TPanel::TPanel;
  // Scroll messages are logged with the code from the low word of WParam, the position from the
  // high word, and the asking bar's handle from LParam. Result 1 when Take is set tells the bar
  // the parent handled the request; every other message goes on to the panel.
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_VSCROLL || Message.Msg == WM_HSCROLL) {
      Seen.push_back({Message.Msg, LoWord(Message.WParam), static_cast<int>(Message.WParam >> 16)});
      From = reinterpret_cast<HWND>(Message.LParam);
      Message.Result = Take ? 1 : 0;
      return;
    }
    TPanel::WndProc(Message);
  }
  struct Request {
    UINT Msg;
    int Code;
    int Pos;
    // The defaulted equality lets a logged request be compared whole in EXPECT_EQ.
    friend bool operator==(const Request&, const Request&) = default;
  };
  std::vector<Request> Seen;
  HWND From = nullptr;
  bool Take = false;
};

// With range 0..100 and page 20 the highest position is 100-20+1 = 81. Changes count as SetParams,
// then 95 to 81, then -4 to 0; the page size and the repeated 0 move nothing.
TEST(ScrollBar, PositionStaysWithinTheRangeLessThePage) {
  std::unique_ptr<TScrollBar> bar(New<TScrollBar>(nullptr));
  int changes = 0;
  bar->OnChange = [&](TObject*) { ++changes; };
  bar->SetParams(50, 0, 100);
  EXPECT_EQ(changes, 1);
  bar->SetPageSize(20);
  EXPECT_EQ(bar->Position(), 50);
  bar->SetPosition(95);
  EXPECT_EQ(bar->Position(), 81) << "the last page starts at 100 - 20 + 1";
  bar->SetPosition(-4);
  EXPECT_EQ(bar->Position(), 0);
  bar->SetPosition(0);
  EXPECT_EQ(changes, 3) << "no change, no event";
  // Min 10 above Max 5 throws, and the range stays as it was.
  EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
  EXPECT_EQ(bar->Max(), 100);
  const int w = bar->Width();
  const int h = bar->Height();
  // Switching to vertical swaps width and height.
  bar->SetKind(sbVertical);
  EXPECT_EQ(bar->Width(), h);
  EXPECT_EQ(bar->Height(), w);
}

TEST(ScrollBar, RequestsGoToTheParentFirstAndElseMoveTheBar) {
  std::unique_ptr<TScrollParent> parent(New<TScrollParent>(nullptr));
  auto* bar = New<TScrollBar>(parent.get());
  bar->SetParent(parent.get());
  bar->SetKind(sbVertical);
  bar->SetParams(10, 0, 100);
  bar->SmallChange = 2;
  bar->LargeChange = 25;
  std::vector<TScrollCode> codes;
  bar->OnScroll = [&](TObject*, TScrollCode Code, int& Pos) {
    codes.push_back(Code);
    if (Code == scTrack) Pos = 60;  // the handler has the last word
  };
  struct Case {
    Word Code;
    int Pos;
    int Expected;
  };
  // Traced from 10 with SmallChange 2 and LargeChange 25: 12, 37, 35, 10; the thumb goes to 44;
  // tracking to 70 is overridden to 60 by OnScroll.
  const Case cases[] = {{SB_LINEDOWN, 0, 12}, {SB_PAGEDOWN, 0, 37}, {SB_LINEUP, 0, 35}, {SB_PAGEUP, 0, 10},
                        {SB_THUMBPOSITION, 44, 44}, {SB_THUMBTRACK, 70, 60}, {SB_BOTTOM, 0, 100},
                        {SB_TOP, 0, 0}, {SB_ENDSCROLL, 0, 0}};
  for (const Case& c : cases) {
    bar->ScrollRequest(c.Code, c.Pos);
    EXPECT_EQ(bar->Position(), c.Expected) << c.Code;
  }
  EXPECT_EQ(codes, (std::vector<TScrollCode>{scLineDown, scPageDown, scLineUp, scPageUp, scPosition, scTrack,
                                             scBottom, scTop, scEndScroll}));
  // Each request reaches the parent first; with Take false the parent declines, and the bar moves
  // itself.
  ASSERT_EQ(parent->Seen.size(), std::size(cases));
  EXPECT_EQ(parent->Seen[4], (TScrollParent::Request{WM_VSCROLL, SB_THUMBPOSITION, 44}));
  EXPECT_EQ(parent->From, bar->Handle()) << "the parent learns which bar asks";

  // Once the parent takes the request, the line-down leaves the bar at 0.
  parent->Take = true;
  bar->ScrollRequest(SB_LINEDOWN, 0);
  EXPECT_EQ(bar->Position(), 0) << "a parent that handled it leaves the bar where it is";
}

}  // namespace
