// The watch face (hands drawn at their angles, clicks on the dial and the ring, keys, the
// animated moves and the change event) and the time picker drop-down (the masked text and its
// parse, Up and Down on a field, the pop-up the edit follows, apply and cancel).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Forms.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/dropdowns/RivTimePickerDropDown.h"

namespace {

TDateTime At(int H, int M, int S = 0) { return EncodeTime(static_cast<Word>(H), static_cast<Word>(M), static_cast<Word>(S), 0); }

String Hm(TDateTime T) {
  Word h = 0, m = 0, s = 0, ms = 0;
  DecodeTime(T - std::floor(T), h, m, s, ms);
  return IntToStr(h) + ":" + (m < 10 ? "0" : "") + IntToStr(m);
}

struct WatchFixture : ::testing::Test {
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  TRivWatch* watch = nullptr;
  int changes = 0;
  void SetUp() override {
    form->SetBounds(0, 0, 300, 300);
    watch = New<TRivWatch>(form.get());
    watch->SetParent(form.get());
    watch->SetBounds(0, 0, 180, 180);
    watch->Animation = false;
    watch->OnChange = [this](TObject*) { ++changes; };
  }
  // Runs the animation to its end.
  void Finish() {
    for (int i = 0; i < 100 && watch->Animating(); ++i) watch->AnimationStep();
    EXPECT_FALSE(watch->Animating());
  }
  void ClickAt(int X, int Y) {
    watch->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(X, Y));
    watch->Perform(WM_LBUTTONUP, 0, MakeLParam(X, Y));
  }
};

// Whether the pixel at the point or one of its neighbours has the colour.
bool NearColour(TCanvas* C, TPoint P, TColor Colour) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (C->Pixel(P.X + dx, P.Y + dy) == Colour) return true;
  return false;
}

TEST_F(WatchFixture, TheHandsPointAtTheirAngles) {
  watch->SetShowNumbers(false);
  watch->SetShowAMPM(false);
  watch->Appearance()->SetHourPointerShadow(clNone);
  watch->Appearance()->SetMinutePointerShadow(clNone);
  watch->Appearance()->SetHourPointer(0x0000FF);
  watch->Appearance()->SetMinutePointer(0xFF0000);
  struct Case {
    int h, m;
    double hourAngle, minuteAngle;
  };
  const TPoint c = watch->Center();
  const double r = watch->Radius();
  ASSERT_EQ(c.X, 90);
  ASSERT_EQ(r, 80);
  for (const Case& k : {Case{3, 0, 90, 0}, Case{9, 30, 285, 180}, Case{12, 45, 22.5, 270}}) {
    SCOPED_TRACE(IntToStr(k.h) + ":" + IntToStr(k.m));
    watch->SetTime(At(k.h, k.m));
    TBitmap bitmap(180, 180);
    watch->PaintTo(bitmap.Canvas());
    auto at = [&](double angle, double distance) {
      const double a = angle * 3.14159265358979 / 180;
      return TPoint{static_cast<int>(std::lround(c.X + distance * r * std::sin(a))),
                    static_cast<int>(std::lround(c.Y - distance * r * std::cos(a)))};
    };
    for (double d : {0.2, 0.3, 0.45}) EXPECT_TRUE(NearColour(bitmap.Canvas(), at(k.hourAngle, d), 0x0000FF)) << d;
    for (double d : {0.2, 0.4, 0.65}) EXPECT_TRUE(NearColour(bitmap.Canvas(), at(k.minuteAngle, d), 0xFF0000)) << d;
    EXPECT_FALSE(NearColour(bitmap.Canvas(), at(k.hourAngle, 0.6), 0x0000FF)) << "the hour hand is the shorter";
    EXPECT_FALSE(NearColour(bitmap.Canvas(), at(k.hourAngle + 180, 0.3), 0x0000FF)) << "nothing opposite";
  }
}

TEST_F(WatchFixture, ClicksSetTheHourInsideTheDialAndTheMinuteOutsideIt) {
  watch->SetTime(At(10, 45));
  ClickAt(176, 90);  // the ring at three o'clock
  EXPECT_EQ(Hm(watch->Time()), "10:15");
  ClickAt(140, 90);  // inside the dial at three o'clock, in the morning
  EXPECT_EQ(Hm(watch->Time()), "3:15");
  ClickAt(88, 40);  // just left of twelve
  EXPECT_EQ(Hm(watch->Time()), "0:15");
  const TRect box = watch->AMPMRect();
  ClickAt(box.Left + 2, box.Top + 2);  // the AM/PM box switches to the afternoon
  EXPECT_EQ(Hm(watch->Time()), "12:15");
  EXPECT_FALSE(watch->AM());
  ClickAt(140, 90);
  EXPECT_EQ(Hm(watch->Time()), "15:15");
  EXPECT_EQ(changes, 5);
  // Moving the minute hand forward past twelve carries into the next hour.
  watch->SetTime(At(10, 45));
  ClickAt(90, 3);
  EXPECT_EQ(Hm(watch->Time()), "11:00");
}

TEST_F(WatchFixture, KeysMoveTheHandsAndWrapTheDay) {
  struct Case {
    TDateTime start;
    Word key;
    const char* result;
  };
  for (const Case& k : {Case{At(10, 45), VK_END, "11:00"}, Case{At(10, 15), VK_END, "10:00"},
                        Case{At(10, 0), VK_LEFT, "9:59"}, Case{At(10, 59), VK_RIGHT, "11:00"},
                        Case{At(23, 59), VK_RIGHT, "0:00"}, Case{At(23, 10), VK_PRIOR, "0:10"},
                        Case{At(0, 10), VK_NEXT, "23:10"}, Case{At(15, 10), VK_HOME, "12:10"},
                        Case{At(15, 10), 'A', "3:10"}, Case{At(3, 10), 'P', "15:10"}}) {
    SCOPED_TRACE(Hm(k.start) + " key " + IntToStr(k.key));
    watch->SetTime(k.start);
    changes = 0;
    watch->WatchKeyDown(k.key);
    EXPECT_EQ(Hm(watch->Time()), k.result);
    EXPECT_EQ(changes, 1) << "every change by the user is reported";
  }
}

TEST_F(WatchFixture, AnimatedMovesReportOnlyTheirEnd) {
  watch->Animation = true;
  watch->SetTime(At(10, 0));
  watch->WatchKeyDown(VK_PRIOR);
  EXPECT_TRUE(watch->Animating());
  Finish();
  EXPECT_EQ(Hm(watch->Time()), "11:00");
  EXPECT_EQ(changes, 1);
  // A wrap of the day changes the hour at once.
  watch->SetTime(At(23, 0));
  watch->WatchKeyDown(VK_PRIOR);
  EXPECT_FALSE(watch->Animating());
  EXPECT_EQ(Hm(watch->Time()), "0:00");
  // The minute sweeps forward past twelve into the next hour, in several steps.
  changes = 0;
  watch->SetTime(At(10, 40));
  watch->SetMinute(0);
  int steps = 0;
  for (; steps < 100 && watch->Animating(); ++steps) watch->AnimationStep();
  EXPECT_GT(steps, 2);
  EXPECT_EQ(Hm(watch->Time()), "11:00");
  EXPECT_EQ(changes, 1);
  // A factor of 0 or less counts as 1: the hand jumps to the target.
  watch->AnimationFactor = 0;
  watch->SetHour(20);
  Finish();
  EXPECT_EQ(Hm(watch->Time()), "20:00");
}

// A click on the AM/PM box while the hour hand sweeps: the sweep goes on in the half chosen,
// also when it was already heading there (a sweep across noon or midnight).
TEST_F(WatchFixture, TheAMPMBoxClickedDuringAnHourSweepKeepsTheNewHalf) {
  struct Case {
    int From, To;
    const char* End;
    bool AM;
  };
  const Case cases[] = {{3, 9, "21:00", false}, {8, 15, "15:00", false}, {20, 9, "9:00", true}, {14, 17, "5:00", true}};
  for (const Case& c : cases) {
    watch->Animation = true;
    watch->SetTime(At(c.From, 0));
    watch->SetHour(static_cast<uint8_t>(c.To));
    watch->AnimationStep();
    ASSERT_TRUE(watch->Animating()) << c.From;
    const TRect box = watch->AMPMRect();
    ClickAt(box.Left + 2, box.Top + 2);
    EXPECT_EQ(watch->AM(), c.AM) << c.From << " to " << c.To;
    Finish();
    EXPECT_EQ(Hm(watch->Time()), c.End) << c.From << " to " << c.To;
    EXPECT_EQ(watch->AM(), c.AM) << c.From << " to " << c.To;
  }
}

TEST_F(WatchFixture, ImpossibleHoursAndMinutes) {
  watch->SetTime(At(10, 20));
  watch->SetHour(24);
  EXPECT_EQ(Hm(watch->Time()), "10:20");
  EXPECT_EQ(changes, 0);
  try {
    watch->SetMinute(60);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Invalid time");
  }
  EXPECT_EQ(Hm(watch->Time()), "10:20");
}

TEST_F(WatchFixture, TheLiveClockTicksEveryTenthOfASecondAndIgnoresInput) {
  TManualClock clock(45000 + 10.25 / 24);
  SetClockSource(&clock);
  watch->Settings()->SetTimeOffset(60);
  watch->Settings()->SetAuto(true);
  EXPECT_TRUE(watch->ClockTimer()->Enabled());
  EXPECT_EQ(watch->ClockTimer()->Interval(), 100u);
  watch->WatchKeyDown(VK_PRIOR);
  EXPECT_EQ(changes, 0);
  watch->Settings()->SetAuto(false);
  EXPECT_FALSE(watch->ClockTimer()->Enabled());
  SetClockSource(nullptr);
}

// The watch changes the time of day only: the date part of Time stays, whichever way the hour
// or minute is set.
TEST_F(WatchFixture, TheDateOfTheTimeStays) {
  const TDateTime day = 45000;
  struct Case {
    const char* name;
    std::function<void()> change;
    const char* result;
  };
  const std::vector<Case> cases = {
      {"SetHour", [&] { watch->SetHour(15); }, "15:00"},
      {"SetMinute", [&] { watch->SetMinute(5); }, "10:05"},
      {"Left at minute 0", [&] { watch->WatchKeyDown(VK_LEFT); }, "9:59"},
      {"End", [&] { watch->WatchKeyDown(VK_END); }, "10:00"},
      {"the AM/PM box", [&] {
         const TRect box = watch->AMPMRect();
         ClickAt(box.Left + 2, box.Top + 2);
       }, "22:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    watch->SetTime(day + At(10, 0));
    c.change();
    EXPECT_EQ(Hm(watch->Time()), c.result);
    EXPECT_EQ(std::floor(watch->Time()), day);
  }
}

// A wide border is drawn inside the dial's clip: it stops at the dial's edge.
TEST_F(WatchFixture, AWideBorderStopsAtTheDial) {
  watch->Appearance()->SetBorderColor(0x00FF00);
  watch->Appearance()->SetBorderWidth(8);
  TBitmap bitmap(180, 180);
  watch->PaintTo(bitmap.Canvas());
  TCanvas* c = bitmap.Canvas();
  const TPoint centre = watch->Center();
  const int r = watch->Radius();
  EXPECT_EQ(c->Pixel(centre.X - r + 1, centre.Y), 0x00FF00) << "the border inside the dial";
  for (TPoint outside : {TPoint{centre.X - r - 2, centre.Y}, TPoint{centre.X - r - 3, centre.Y},
                         TPoint{centre.X, centre.Y - r - 3}, TPoint{centre.X + r + 3, centre.Y},
                         TPoint{centre.X, centre.Y + r + 3}})
    EXPECT_NE(c->Pixel(outside.X, outside.Y), 0x00FF00) << outside.X << "," << outside.Y;
}

// Each tick of the live clock draws the hands over the face kept from the last full paint;
// the face is drawn again only when it changes.
TEST_F(WatchFixture, TheClockTickDrawsOnlyTheHandsOverTheKeptFace) {
  TManualClock clock(45000 + 10.25 / 24);
  SetClockSource(&clock);
  watch->Settings()->SetAuto(true);
  TBitmap first(180, 180), later(180, 180);
  watch->PaintTo(first.Canvas());
  EXPECT_EQ(watch->FacesPainted(), 1);
  for (int tick = 0; tick < 20; ++tick) {
    clock.Advance(100);
    Application->ProcessMessages();
  }
  watch->PaintTo(later.Canvas());
  EXPECT_EQ(watch->FacesPainted(), 1);
  int differing = 0;
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 180; ++x)
      if (first.Canvas()->Pixel(x, y) != later.Canvas()->Pixel(x, y)) ++differing;
  EXPECT_GT(differing, 0) << "the second hand moved on";
  watch->Appearance()->SetBackgroundColor(0xEEEEEE);
  watch->PaintTo(later.Canvas());
  EXPECT_EQ(watch->FacesPainted(), 2);
  watch->Settings()->SetAuto(false);
  SetClockSource(nullptr);
}

// The kept face is drawn again when what it shows changes in place: a font of the
// appearance, or the colour of the parent it lies on.
TEST_F(WatchFixture, TheKeptFaceFollowsItsFontsAndItsParentsColour) {
  auto paint = [&] {
    auto bitmap = std::make_unique<TBitmap>(180, 180);
    watch->PaintTo(bitmap->Canvas());
    return bitmap;
  };
  auto count = [](TBitmap& B, TColor Colour) {
    int n = 0;
    for (int y = 0; y < B.Height(); ++y)
      for (int x = 0; x < B.Width(); ++x)
        if (B.Canvas()->Pixel(x, y) == Colour) ++n;
    return n;
  };
  EXPECT_EQ(count(*paint(), 0x0000FF), 0);
  watch->Appearance()->HourFont()->SetColor(0x0000FF);
  EXPECT_GT(count(*paint(), 0x0000FF), 0) << "the numbers in the new colour";
  watch->Appearance()->AMPMFont()->SetColor(0x00FF00);
  EXPECT_GT(count(*paint(), 0x00FF00), 0) << "AM in the new colour";
  form->SetColor(0xFF00FF);
  EXPECT_EQ(paint()->Canvas()->Pixel(1, 1), 0xFF00FF) << "a corner outside the dial";
}

// Switching the half of the day rolls the box from "AM" to "PM" a pixel a frame, 10 ms apart.
TEST_F(WatchFixture, TheAMPMBoxRollsToTheNewHalf) {
  TManualClock clock;
  SetClockSource(&clock);
  watch->Animation = true;
  watch->SetTime(At(9, 0));
  const TRect box = watch->AMPMRect();
  auto boxPixels = [&] {
    TBitmap bitmap(180, 180);
    watch->PaintTo(bitmap.Canvas());
    std::vector<TColor> pixels;
    for (int y = box.Top + 1; y < box.Bottom - 1; ++y)
      for (int x = box.Left + 1; x < box.Right - 1; ++x) pixels.push_back(bitmap.Canvas()->Pixel(x, y));
    return pixels;
  };
  const std::vector<TColor> am = boxPixels();
  ClickAt(box.Left + 2, box.Top + 2);
  ASSERT_FALSE(watch->AM());
  ASSERT_TRUE(watch->Rolling());
  std::vector<std::vector<TColor>> frames;
  for (int i = 0; i < 100 && watch->Rolling(); ++i) {
    frames.push_back(boxPixels());
    clock.Advance(10);
    Application->ProcessMessages();
  }
  EXPECT_FALSE(watch->Rolling());
  const std::vector<TColor> pm = boxPixels();
  EXPECT_NE(am, pm);
  EXPECT_EQ(static_cast<int>(frames.size()), box.Height() - 2) << "a frame per pixel of the box";
  ASSERT_GT(frames.size(), 2u);
  const std::vector<TColor>& middle = frames[frames.size() / 2];
  EXPECT_NE(middle, am);
  EXPECT_NE(middle, pm);
  EXPECT_EQ(frames.back(), pm);
  SetClockSource(nullptr);
}

// The box hidden (or left without a fill) while it rolls: the roll stops showing at once.
TEST_F(WatchFixture, ARollStopsShowingWithTheBox) {
  TManualClock clock;
  SetClockSource(&clock);
  watch->Animation = true;
  watch->Appearance()->SetAMPMColor(0x00FFFF);
  watch->SetTime(At(9, 0));
  auto yellow = [&] {
    TBitmap bitmap(180, 180);
    watch->PaintTo(bitmap.Canvas());
    int n = 0;
    for (int y = 0; y < 180; ++y)
      for (int x = 0; x < 180; ++x)
        if (bitmap.Canvas()->Pixel(x, y) == 0x00FFFF) ++n;
    return n;
  };
  const TRect box = watch->AMPMRect();
  ClickAt(box.Left + 2, box.Top + 2);
  ASSERT_TRUE(watch->Rolling());
  ASSERT_GT(yellow(), 0);
  watch->SetShowAMPM(false);
  EXPECT_EQ(yellow(), 0);
  SetClockSource(nullptr);
}

// ---- The time picker -----------------------------------------------------------------------------

struct TimePickerFixture : ::testing::Test {
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  TRivTimePickerDropDown* tp = nullptr;
  int timeChanges = 0;
  void SetUp() override {
    FormatSettings.TimeSeparator = ':';
    form->SetBounds(100, 100, 400, 300);
    tp = New<TRivTimePickerDropDown>(form.get());
    tp->SetParent(form.get());
    tp->SetBounds(10, 10, 120, 24);
    tp->Animation = false;
    tp->OnTimeChange = [this](TObject*) { ++timeChanges; };
    form->Show();
    tp->SetFocus();
  }
  void TearDown() override {
    form.reset();
    ResetFormatSettings();
  }
};

TEST_F(TimePickerFixture, TheTextShowsAndParsesTheTime) {
  EXPECT_EQ(tp->EditText(), "00:00:00");
  EXPECT_EQ(tp->Time(), 0);
  tp->SetTime(1.75);
  EXPECT_EQ(tp->EditText(), "18:00:00");
  EXPECT_DOUBLE_EQ(tp->Time(), 0.75);
  struct Case {
    bool seconds;
    const char* typed;
    const char* time;  // nullptr: not parsed, the time stays
    const char* shown;
  };
  for (const Case& c : {Case{false, "09:30", "9:30", "09:30"}, Case{false, " 9:30", nullptr, " 9:30"},
                        Case{false, "1 :00", "10:00", "10:00"}, Case{false, "12: 5", "12:05", "12: 5"},
                        Case{true, "12:30:15", "12:30", "12:30:15"}, Case{true, "25:00:00", nullptr, "25:00:00"},
                        Case{true, "23:61:00", nullptr, "23:61:00"}}) {
    SCOPED_TRACE(c.typed);
    tp->SetShowSeconds(c.seconds);
    tp->SetTime(At(7, 7));
    EXPECT_NO_THROW(tp->AssignText(c.typed));
    EXPECT_EQ(Hm(tp->Time()), c.time != nullptr ? c.time : "7:07");
    EXPECT_EQ(tp->EditText(), c.shown);
  }
  EXPECT_EQ(timeChanges, 0) << "text and Time writes are no time changes";
}

TEST_F(TimePickerFixture, UpAndDownChangeTheFieldUnderTheCaret) {
  tp->SetEditorEnabled(true);
  tp->SetTime(At(10, 0));
  tp->SetSelStart(4);
  KeyInput(tp, WM_KEYDOWN, VK_UP);
  EXPECT_EQ(tp->EditText(), "10:59:00");
  EXPECT_EQ(tp->SelStart(), 4);
  KeyInput(tp, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(tp->EditText(), "10:00:00");
  tp->SetSelStart(0);
  KeyInput(tp, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(tp->EditText(), "11:00:00");
  tp->SetSelStart(7);
  KeyInput(tp, WM_KEYDOWN, VK_UP);
  EXPECT_EQ(tp->EditText(), "11:00:59");
  EXPECT_EQ(timeChanges, 4);
}

// The caret at the end of a field (just before its separator) stands in that field, as it
// does between the field's digits.
TEST_F(TimePickerFixture, UpAndDownTakeTheFieldTheCaretEnds) {
  tp->SetEditorEnabled(true);
  const char* expected[] = {"11:10:10", "11:10:10", "11:10:10", "10:11:10", "10:11:10",
                            "10:11:10", "10:10:11", "10:10:11", "10:10:11"};
  for (int caret = 0; caret <= 8; ++caret) {
    SCOPED_TRACE(caret);
    tp->SetTime(At(10, 10, 10));
    tp->SetSelStart(caret);
    KeyInput(tp, WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(tp->EditText(), expected[caret]);
  }
  tp->SetShowSeconds(false);
  for (int caret : {2, 5}) {
    SCOPED_TRACE(caret);
    tp->SetTime(At(10, 10));
    tp->SetSelStart(caret);
    KeyInput(tp, WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(tp->EditText(), caret == 2 ? "11:10" : "10:11");
  }
}

// A time before the base date is its time of day as the date routines read it (the fraction's
// size), and a value that is no time at all is refused: the time and the text stay.
TEST_F(TimePickerFixture, TimesBeforeTheBaseDateAndNonNumbers) {
  struct Case {
    double value;
    const char* shown;
  };
  for (const Case& c : {Case{-0.25, "06:00:00"}, Case{-1.75, "18:00:00"}, Case{std::nan(""), "07:07:00"},
                        Case{HUGE_VAL, "07:07:00"}, Case{-HUGE_VAL, "07:07:00"}}) {
    SCOPED_TRACE(c.value);
    tp->SetTime(At(7, 7));
    tp->SetTime(c.value);
    EXPECT_EQ(tp->EditText(), c.shown);
    EXPECT_TRUE(std::isfinite(tp->Time()));
  }
}

// A read-only picker keeps its time: Up and Down change no field, even with its editor on.
TEST_F(TimePickerFixture, AReadOnlyPickerKeepsItsTimeUnderUpAndDown) {
  tp->SetEditorEnabled(true);
  tp->SetTime(At(10, 0));
  tp->SetReadOnly(true);
  for (int caret : {0, 4, 7})
    for (Word key : {Word(VK_UP), Word(VK_DOWN), Word(VK_DOWN)}) {
      tp->SetSelStart(caret);
      KeyInput(tp, WM_KEYDOWN, key);
    }
  EXPECT_EQ(tp->EditText(), "10:00:00");
  EXPECT_EQ(Hm(tp->Time()), "10:00");
  EXPECT_EQ(timeChanges, 0);
}

TEST_F(TimePickerFixture, TheEditFollowsTheWatchAndCancelPutsTheOpeningTimeBack) {
  tp->SetTime(At(9, 30));
  tp->ShowDropDown();
  ASSERT_TRUE(tp->DropDownForm()->Visible());
  EXPECT_EQ(Hm(tp->Watch()->Time()), "9:30");
  Word key = VK_PRIOR;
  tp->PopupKeyDown(key, TShiftState());
  EXPECT_EQ(tp->EditText(), "10:30:00") << "the edit follows the watch at once";
  key = VK_RIGHT;
  tp->PopupKeyDown(key, TShiftState());
  EXPECT_EQ(tp->EditText(), "10:31:00");
  tp->HideDropDown(true);
  EXPECT_EQ(tp->EditText(), "09:30:00");
  EXPECT_EQ(Hm(tp->Time()), "9:30");
  EXPECT_EQ(Hm(tp->Watch()->Time()), "9:30");
  tp->ShowDropDown();
  key = VK_NEXT;
  tp->PopupKeyDown(key, TShiftState());
  tp->HideDropDown(false);
  EXPECT_EQ(tp->EditText(), "08:30:00");
  EXPECT_EQ(Hm(tp->Time()), "8:30");
}

// Seconds switched on or off while the pop-up is up: a cancel shows the opening time in the
// fields shown now, and the text says the time the control holds.
TEST_F(TimePickerFixture, ACancelAfterSecondsWereSwitchedShowsTheOpeningTime) {
  for (bool seconds : {true, false}) {
    SCOPED_TRACE(seconds);
    tp->SetShowSeconds(seconds);
    tp->SetTime(EncodeTime(8, 15, 20, 0));
    tp->ShowDropDown();
    Word key = VK_PRIOR;
    tp->PopupKeyDown(key, TShiftState());
    tp->SetShowSeconds(!seconds);
    tp->HideDropDown(true);
    EXPECT_EQ(tp->EditText(), seconds ? "08:15" : "08:15:20");
    EXPECT_DOUBLE_EQ(tp->Time(), EncodeTime(8, 15, 20, 0));
  }
}

TEST_F(TimePickerFixture, ALookKeepsTheUsersWatchSettings) {
  tp->ShowDropDown();
  tp->HideDropDown(true);
  for (TVAVStyle look : {tsOffice2003Blue, tsOffice2003Silver, tsOffice2003Olive, tsOffice2003Classic,
                         tsOffice2007Luna, tsOffice2007Obsidian, tsWindowsXP, tsWhidbey, tsCustom, tsOffice2007Silver,
                         tsWindowsVista, tsWindows7, tsTerminal, tsOffice2010Blue, tsOffice2010Silver,
                         tsOffice2010Black}) {
    SCOPED_TRACE(static_cast<int>(look));
    TWatchAppearance* a = tp->WatchAppearance();
    a->SetBorderWidth(9);
    a->SetShape(wsRect);
    a->SetSize(77);
    a->SetHourPointerSize(7);
    a->SetTickMarks(tmNone);
    tp->SetComponentStyle(look);
    EXPECT_EQ(a->BorderWidth(), 9);
    EXPECT_EQ(a->Shape(), wsRect);
    EXPECT_EQ(a->Size(), 77);
    EXPECT_EQ(a->HourPointerSize(), 7);
    EXPECT_EQ(a->TickMarks(), tmNone);
  }
  // The look's colours do reach the appearance.
  tp->SetComponentStyle(tsWindows7);
  EXPECT_EQ(tp->WatchAppearance()->BorderColor(), 0xFBD6B8);
  EXPECT_EQ(tp->WatchAppearance()->BackgroundColorTo(), 0xFDF3EB);
}

}  // namespace
