// The platform date-time picker: fields from its format, Left and Right between them, Up and
// Down stepping one with wrap-around, digits typed into one (held while another digit could
// follow), and OnChange for every change of the value.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/DateTimeCalendar.h"
#include "classlib/DateTimePicker.h"
#include "classlib/ExtCtrls.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"

namespace {

struct PickerCase {
  const char* name;
  const char* format;
  std::function<void(TDateTimePicker*)> act;
  const char* shown;
  int changes;
};

void Key(TDateTimePicker* p, Word vk) { SendMessage(p->Handle(), WM_KEYDOWN, vk, 0); }
void Type(TDateTimePicker* p, const String& s) {
  for (char c : s) SendMessage(p->Handle(), WM_CHAR, static_cast<unsigned char>(c), 0);
}

TEST(DateTimePicker, KeysMoveBetweenFieldsStepAndTypeDigits) {
  using P = TDateTimePicker*;
  const PickerCase cases[] = {
      {"shown by its format", "dd/MM/yyyy", [](P) {}, "05/03/2024", 0},
      {"two digits set the day", "dd/MM/yyyy", [](P p) { Type(p, "12"); }, "12/03/2024", 1},
      {"a first digit is held", "dd/MM/yyyy", [](P p) { Type(p, "1"); }, "1/03/2024", 0},
      {"a digit that cannot go on sets at once", "dd/MM/yyyy", [](P p) { Type(p, "7"); }, "07/03/2024", 1},
      {"leaving the field completes it", "dd/MM/yyyy", [](P p) { Type(p, "1"); Key(p, VK_RIGHT); }, "01/03/2024", 1},
      {"Right then Up steps the month", "dd/MM/yyyy", [](P p) { Key(p, VK_RIGHT); Key(p, VK_UP); }, "05/04/2024", 1},
      {"December wraps to January", "dd/MM/yyyy", [](P p) { Key(p, VK_RIGHT); Type(p, "12"); Key(p, VK_UP); }, "05/01/2024", 2},
      {"a year takes four digits", "dd/MM/yyyy", [](P p) { Key(p, VK_END); Type(p, "199"); }, "05/03/199", 0},
      {"the fourth completes it", "dd/MM/yyyy", [](P p) { Key(p, VK_END); Type(p, "1999"); }, "05/03/1999", 1},
      {"a short year is of the 2000s", "dd/MM/yyyy", [](P p) { Key(p, VK_END); Type(p, "7"); Key(p, VK_LEFT); }, "05/03/2007", 1},
      {"the day is kept to the month", "dd/MM/yyyy", [](P p) { Type(p, "31"); Key(p, VK_RIGHT); Type(p, "2"); }, "29/02/2024", 2},
      {"Left stops at the first field", "dd/MM/yyyy", [](P p) { Key(p, VK_LEFT); Key(p, VK_DOWN); }, "04/03/2024", 1},
      {"time: hours, minutes and seconds", "HH:mm:ss", [](P p) { Type(p, "23"); Key(p, VK_RIGHT); Type(p, "59"); }, "23:59:00", 2},
      {"time: minutes wrap", "HH:mm", [](P p) { Key(p, VK_RIGHT); Key(p, VK_DOWN); }, "10:59", 1},
      {"text in quotes", "'day' d", [](P p) { Type(p, "9"); }, "day 9", 1},
  };
  for (const PickerCase& c : cases) {
    std::unique_ptr<TPanel> parent{New<TPanel>(nullptr)};
    auto* p = New<TDateTimePicker>(parent.get());
    p->SetParent(parent.get());
    if (String(c.format).find('H') != String::npos) p->SetKind(dtkTime);
    p->SetFormat(c.format);
    p->SetDateTime(EncodeDate(2024, 3, 5) + EncodeTime(10, 0, 0, 0));
    int changes = 0;
    p->OnChange = [&](TObject*) { ++changes; };
    c.act(p);
    EXPECT_EQ(p->Text(), c.shown) << c.name;
    EXPECT_EQ(changes, c.changes) << c.name;
  }
}

TEST(DateTimePicker, DateAndTimeAreTheTwoPartsOfTheValueAndLosingFocusCompletesADigit) {
  std::unique_ptr<TPanel> parent{New<TPanel>(nullptr)};
  auto* p = New<TDateTimePicker>(parent.get());
  p->SetParent(parent.get());
  p->SetDateTime(EncodeDate(2024, 3, 5) + EncodeTime(10, 30, 0, 0));
  p->SetTime(EncodeTime(8, 15, 0, 0));
  EXPECT_DOUBLE_EQ(p->DateTime(), EncodeDate(2024, 3, 5) + EncodeTime(8, 15, 0, 0));
  p->SetDate(EncodeDate(2020, 1, 2) + 0.9);
  EXPECT_DOUBLE_EQ(p->DateTime(), EncodeDate(2020, 1, 2) + EncodeTime(8, 15, 0, 0));
  EXPECT_EQ(p->FieldCount(), 3);
  p->SetFormat("dd.MM.yyyy");
  Type(p, "1");
  p->Perform(WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(p->Text(), "01.01.2020");
  EXPECT_EQ(p->Perform(WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST(DateTimePicker, TheMonthCalendarMovesItsDayAndGivesItToThePickerOnlyWhenTaken) {
  std::unique_ptr<TPanel> parent{New<TPanel>(nullptr)};
  auto* p = New<TDateTimePicker>(parent.get());
  p->SetParent(parent.get());
  p->SetFormat("dd/MM/yyyy");
  p->SetDateTime(EncodeDate(2024, 1, 31) + EncodeTime(10, 0, 0, 0));
  int drops = 0, closes = 0, changes = 0;
  p->OnDropDown = [&](TObject*) { ++drops; };
  p->OnCloseUp = [&](TObject*) { ++closes; };
  p->OnChange = [&](TObject*) { ++changes; };

  Key(p, VK_F4);
  ASSERT_TRUE(p->DroppedDown());
  EXPECT_EQ(drops, 1);
  // Down a week, on a month (the 31st is kept to February's last day), back a day.
  Key(p, VK_DOWN);
  Key(p, VK_NEXT);
  Key(p, VK_LEFT);
  Type(p, "9");  // digits do not reach the fields while it is open
  EXPECT_DOUBLE_EQ(p->CalendarDate(), EncodeDate(2024, 3, 6));
  EXPECT_DOUBLE_EQ(p->Date(), EncodeDate(2024, 1, 31));
  Key(p, VK_ESCAPE);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(changes, 0) << "Escape leaves the date";

  // Enter takes the day and keeps the time of day.
  Key(p, VK_F4);
  Key(p, VK_RIGHT);
  Key(p, VK_RETURN);
  EXPECT_DOUBLE_EQ(p->DateTime(), EncodeDate(2024, 2, 1) + EncodeTime(10, 0, 0, 0));
  EXPECT_EQ(changes, 1);

  // A click: the arrow shows the next month, a day takes it.
  Key(p, VK_F4);
  TDateTimeCalendar* cal = p->Calendar();
  const TRect next = cal->NextArrow();
  cal->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(next.Left + 2, next.Top + 2));
  EXPECT_DOUBLE_EQ(p->CalendarDate(), EncodeDate(2024, 3, 1));
  const TRect day = cal->DayRect(EncodeDate(2024, 3, 15));
  EXPECT_DOUBLE_EQ(cal->DayAt(day.Left + 1, day.Top + 1), EncodeDate(2024, 3, 15));
  cal->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(day.Left + 1, day.Top + 1));
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_DOUBLE_EQ(p->Date(), EncodeDate(2024, 3, 15));

  // Painted: the chosen day marked in the highlight colour.
  Key(p, VK_F4);
  {
    TBitmap b(cal->Width(), cal->Height());
    cal->PaintTo(b.Canvas());
    const TRect chosen = cal->DayRect(EncodeDate(2024, 3, 15));
    EXPECT_EQ(b.Canvas()->Pixel(chosen.Left + 1, chosen.Top + 1), ColorToRGB(clHighlight));
    EXPECT_EQ(b.Canvas()->Pixel(cal->Width() / 2, 3), ColorToRGB(clWindow));
    const TRect later = cal->DayRect(EncodeDate(2024, 3, 16));
    EXPECT_EQ(b.Canvas()->Pixel(later.Left + 1, later.Top + 1), ColorToRGB(clWindow)) << "only the chosen day is marked";
  }
  Key(p, VK_ESCAPE);

  // The focus leaving, or another window taking the activation, closes it unchanged.
  Key(p, VK_F4);
  p->Perform(WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(p->DroppedDown());
  Key(p, VK_F4);
  cal->Deactivate(nullptr);
  EXPECT_FALSE(p->DroppedDown());
  EXPECT_DOUBLE_EQ(p->Date(), EncodeDate(2024, 3, 15));

  // Times and the up-down mode have no calendar.
  p->DateMode = dmUpDown;
  Key(p, VK_F4);
  EXPECT_FALSE(p->DroppedDown());
  p->DateMode = dmComboBox;
  p->SetKind(dtkTime);
  Key(p, VK_F4);
  EXPECT_FALSE(p->DroppedDown());
}

TEST(DateTimePicker, CalendarWeekNumbersCountFromTheWeekOfTheFirstOfJanuary) {
  const struct {
    TDateTime Day;
    int Week;
  } cases[] = {
      {EncodeDate(2024, 1, 1), 1},    // a Monday: its week began on the Sunday before
      {EncodeDate(2023, 12, 31), 1},  // that Sunday, still in the old year
      {EncodeDate(2024, 3, 20), 12},
      {EncodeDate(2024, 12, 28), 52},
      {EncodeDate(2024, 12, 29), 1},  // its Saturday is in the new year
  };
  for (const auto& c : cases) EXPECT_EQ(CalendarWeekNumber(c.Day), c.Week) << DateToStr(c.Day);
}

// Pixels of Color inside R of the bitmap.
int CountPixels(TBitmap& Bitmap, const TRect& R, TColor Color) {
  int n = 0;
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x) n += Bitmap.Canvas()->Pixel(x, y) == Color ? 1 : 0;
  return n;
}

TEST(DateTimePicker, CalendarRingsTodayNamesItBelowAndNumbersTheWeeks) {
  TManualClock clock(EncodeDate(2024, 3, 20) + 0.5);
  SetClockSource(&clock);
  {
    std::unique_ptr<TPanel> parent{New<TPanel>(nullptr)};
    auto* p = New<TDateTimePicker>(parent.get());
    p->SetParent(parent.get());
    p->SetDateTime(EncodeDate(2024, 3, 5));
    Key(p, VK_F4);
    TDateTimeCalendar* cal = p->Calendar();
    ASSERT_NE(cal, nullptr);
    const TColor red = ColorToRGB(clRed);
    auto paint = [cal](TBitmap& B) { cal->PaintTo(B.Canvas()); };

    // Today ringed in red, no other day; the today line below the days.
    {
      TBitmap b(cal->Width(), cal->Height());
      paint(b);
      EXPECT_GT(CountPixels(b, cal->DayRect(EncodeDate(2024, 3, 20)), red), 0);
      EXPECT_EQ(CountPixels(b, cal->DayRect(EncodeDate(2024, 3, 21)), red), 0);
      ASSERT_GT(cal->TodayRect().Height(), 0);
      EXPECT_GT(cal->TodayRect().Top, cal->DayRect(EncodeDate(2024, 4, 6)).Top);
      EXPECT_GT(CountPixels(b, cal->TodayRect(), red), 0) << "the small ring before the today line";
    }

    // Without the ring and the today line; with week numbers the days move right.
    cal->ShowTodayCircle = false;
    cal->ShowToday = false;
    cal->WeekNumbers = true;
    const int narrow = cal->Width(), tall = cal->Height();
    cal->Arrange();
    EXPECT_EQ(cal->Width(), narrow + TDateTimeCalendar::CellWidth);
    EXPECT_EQ(cal->Height(), tall - TDateTimeCalendar::CellHeight);
    EXPECT_EQ(cal->TodayRect().Height(), 0);
    const TRect week = cal->WeekNumberRect(0);
    EXPECT_LE(week.Right, cal->DayRect(EncodeDate(2024, 2, 25)).Left);
    {
      TBitmap b(cal->Width(), cal->Height());
      paint(b);
      EXPECT_EQ(CountPixels(b, cal->DayRect(EncodeDate(2024, 3, 20)), red), 0);
      const int window = CountPixels(b, week, ColorToRGB(clWindow));
      EXPECT_LT(window, week.Width() * week.Height()) << "a week number is written there";
    }

    // A click on the today line chooses today.
    cal->ShowToday = true;
    cal->Arrange();
    const TRect line = cal->TodayRect();
    cal->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(line.Left + 30, line.Top + 3));
    EXPECT_FALSE(p->DroppedDown());
    EXPECT_DOUBLE_EQ(p->Date(), EncodeDate(2024, 3, 20));
  }
  SetClockSource(nullptr);
}

}  // namespace
