/*
 * Draws the month grid that drops down from a date-time picker and turns clicks and keys on it
 * into changes of the picker's date. A set of geometry helpers lays out the title, the day-name
 * row, six week rows of seven cells, the optional week-number column and the optional today line.
 * Both Paint and the click handling use these helpers, so drawing and hit testing agree. The month
 * shown is always the one holding the picker's CalendarDate. FPicker is the owner cast to a
 * picker; when the owner is anything else, every message goes to TPopupForm.
 */
#include "classlib/DateTimeCalendar.h"

#include <cmath>

#include "classlib/Canvas.h"
#include "classlib/Colors.h"
#include "classlib/DateTimePicker.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"

// Counts months from year 0 so that a step across December carries into the year, clamps the day
// to the new month's length and keeps the time of day. Example: 31 Jan 2024 plus 1 gives month
// 24289, year 2024, month 2 and day min(31, 29), that is 29 Feb 2024.
TDateTime AddMonths(TDateTime Value, int Months) {
  Word y, m, d;
  DecodeDate(Value, y, m, d);
  int month = (y * 12 + (m - 1)) + Months;
  const Word year = static_cast<Word>(month / 12);
  const Word newMonth = static_cast<Word>(month % 12 + 1);
  const Word day = std::min<Word>(d, DaysInAMonth(year, newMonth));
  return EncodeDate(year, newMonth, day) + (Value - std::floor(Value));
}

// Weeks run Sunday to Saturday and belong to the year their Saturday falls in; week 1 is the week
// holding 1 January. Example: Sunday 29 Dec 2024 has its Saturday on 4 Jan 2025, and that year's
// first Sunday is 29 Dec 2024, so it is week 1.
int CalendarWeekNumber(TDateTime Day) {
  const TDateTime sunday = std::floor(Day) - (DayOfWeek(Day) - 1);
  Word y, m, d;
  DecodeDate(sunday + 6, y, m, d);
  const TDateTime january = EncodeDate(y, 1, 1);
  const TDateTime firstSunday = january - (DayOfWeek(january) - 1);
  return static_cast<int>((sunday - firstSunday) / 7) + 1;
}

TDateTimeCalendar::TDateTimeCalendar(TComponent* AOwner)
    : TPopupForm(AOwner), FPicker(dynamic_cast<TDateTimePicker*>(AOwner)) {
  Arrange();
}

// The form's size is computed only here: a title, seven rows (day names plus six weeks), an
// optional today line and a margin.
void TDateTimeCalendar::Arrange() {
  const int width = DaysLeft() + 7 * CellWidth + Margin;
  const int height = TitleHeight + 7 * CellHeight + (ShowToday ? CellHeight : 0) + Margin;
  SetBounds(Left(), Top(), width, height);
  Invalidate();
}

TRect TDateTimeCalendar::TodayRect() const {
  if (!ShowToday) return TRect{};
  const int top = TitleHeight + 7 * CellHeight;
  return Rect(DaysLeft(), top, DaysLeft() + 7 * CellWidth, top + CellHeight);
}

TRect TDateTimeCalendar::WeekNumberRect(int Row) const {
  const int top = TitleHeight + CellHeight + Row * CellHeight;
  return Rect(Margin, top, Margin + CellWidth, top + CellHeight);
}

// The Sunday on or before the 1st of the shown month, so the first row can start in the month
// before. Example: 1 March 2024 is a Friday, so the grid starts on 25 Feb.
TDateTime TDateTimeCalendar::FirstShown() const {
  Word y, m, d;
  DecodeDate(FPicker->CalendarDate(), y, m, d);
  const TDateTime first = EncodeDate(y, m, 1);
  return first - (DayOfWeek(first) - 1);
}

// The day's offset from FirstShown gives its column (offset % 7) and its row (offset / 7). The
// result lies on the grid only for offsets 0 to 41.
TRect TDateTimeCalendar::DayRect(TDateTime Day) const {
  const int index = static_cast<int>(std::floor(Day) - FirstShown());
  const int x = DaysLeft() + (index % 7) * CellWidth;
  const int y = TitleHeight + CellHeight + (index / 7) * CellHeight;
  return Rect(x, y, x + CellWidth, y + CellHeight);
}

// Returns -1 outside the 7 x 6 grid. Otherwise integer division picks the row and the column, so a
// point in the third column of the second week row gives FirstShown() + 7 + 2.
TDateTime TDateTimeCalendar::DayAt(int X, int Y) const {
  const int top = TitleHeight + CellHeight;
  if (X < DaysLeft() || X >= DaysLeft() + 7 * CellWidth || Y < top || Y >= top + 6 * CellHeight) return -1;
  return FirstShown() + ((Y - top) / CellHeight) * 7 + (X - DaysLeft()) / CellWidth;
}

TRect TDateTimeCalendar::PriorArrow() const { return Rect(Margin, 2, Margin + CellWidth, TitleHeight - 2); }

// Measured from the right edge, so it depends on the width Arrange set.
TRect TDateTimeCalendar::NextArrow() const {
  return Rect(Width() - Margin - CellWidth, 2, Width() - Margin, TitleHeight - 2);
}

void TDateTimeCalendar::Paint() {
  TCanvas* c = Canvas();
  const TRect all = Rect(0, 0, Width(), Height());
  c->Brush()->SetColor(clWindow);
  c->FillRect(all);
  c->Pen()->SetColor(clWindowFrame);
  c->Brush()->SetStyle(bsClear);
  c->Rectangle(all.Left, all.Top, all.Right, all.Bottom);
  c->Brush()->SetStyle(bsSolid);
  c->Font()->Assign(FPicker->Font());
  c->SetBkMode(TRANSPARENT);
  Word y, m, d;
  DecodeDate(FPicker->CalendarDate(), y, m, d);
  auto centred = [c](const TRect& R, const String& S, TColor Color) {
    c->Font()->SetColor(Color);
    c->TextOut(R.Left + (R.Width() - c->TextWidth(S)) / 2, R.Top + (R.Height() - c->TextHeight(S)) / 2, S);
  };
  centred(Rect(0, 0, Width(), TitleHeight), FormatSettings.LongMonthNames[m - 1] + " " + IntToStr(y), clWindowText);
  centred(PriorArrow(), "<", clWindowText);
  centred(NextArrow(), ">", clWindowText);
  for (int i = 0; i < 7; ++i) {
    const int x = DaysLeft() + i * CellWidth;
    centred(Rect(x, TitleHeight, x + CellWidth, TitleHeight + CellHeight), FormatSettings.ShortDayNames[i].substr(0, 2),
            clGrayText);
  }
  // Drops the time of day, so that the chosen date matches its day cell.
  const TDateTime chosen = std::floor(FPicker->CalendarDate());
  for (int i = 0; i < 42; ++i) {
    const TDateTime day = FirstShown() + i;
    Word dy, dm, dd;
    DecodeDate(day, dy, dm, dd);
    const TRect r = DayRect(day);
    // Days of the neighbouring months are greyed.
    TColor text = dm == m ? clWindowText : clGrayText;
    if (day == chosen) {
      c->Brush()->SetColor(clHighlight);
      c->FillRect(r);
      text = clHighlightText;
    }
    centred(r, IntToStr(dd), text);
    // Restores the brush after a highlighted cell so that later fills use the window colour.
    c->Brush()->SetColor(clWindow);
  }
  const TDateTime today = Date();
  // The ring around today, drawn over the day; and the same small ring before the today line.
  auto ring = [c](const TRect& R) {
    c->Pen()->SetColor(clRed);
    c->Brush()->SetStyle(bsClear);
    c->Ellipse(R);
    c->Brush()->SetStyle(bsSolid);
  };
  // The ring is drawn only when today lies among the 42 shown days; DayRect would place any other
  // day off the grid.
  if (ShowTodayCircle && today >= FirstShown() && today < FirstShown() + 42) {
    const TRect r = DayRect(today);
    ring(Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1));
  }
  if (WeekNumbers) {
    for (int row = 0; row < 6; ++row)
      centred(WeekNumberRect(row), IntToStr(CalendarWeekNumber(FirstShown() + 7 * row)), clGrayText);
    c->Pen()->SetColor(clGrayText);
    // A separator one pixel left of the day columns, between the week numbers and the days.
    const int x = DaysLeft() - 1;
    c->MoveTo(x, TitleHeight + CellHeight);
    c->LineTo(x, TitleHeight + 7 * CellHeight);
  }
  if (ShowToday) {
    const TRect line = TodayRect();
    int x = line.Left;
    if (ShowTodayCircle) {
      ring(Rect(x + 2, line.Top + 3, x + CellWidth - 2, line.Bottom - 3));
      // The ring takes the first cell of the line, and the caption starts after it.
      x += CellWidth;
    }
    c->Font()->SetStyle(TFontStyles{fsBold});
    c->Font()->SetColor(clWindowText);
    const String caption = "Today: " + DateToStr(today);
    c->TextOut(x + 2, line.Top + (line.Height() - c->TextHeight(caption)) / 2, caption);
    c->Font()->SetStyle(TFontStyles{});
  }
}

void TDateTimeCalendar::WndProc(TMessage& Message) {
  if (FPicker != nullptr && Message.Msg == WM_LBUTTONDOWN) {
    // LParam holds the signed client x in its low word and y in its high word.
    const int x = SmallIntLo(Message.LParam), y = SmallIntHi(Message.LParam);
    const TPoint p{x, y};
    if (PriorArrow().Contains(p) || NextArrow().Contains(p)) {
      FPicker->SetCalendarDate(AddMonths(FPicker->CalendarDate(), PriorArrow().Contains(p) ? -1 : 1));
    } else if (TodayRect().Contains(p)) {
      FPicker->SetCalendarDate(Date());
      FPicker->CloseUp(true);
    } else if (const TDateTime day = DayAt(x, y); day >= 0) {
      FPicker->SetCalendarDate(day);
      FPicker->CloseUp(true);
    }
    Message.Result = 0;
    return;
  }
  // The pop-up has the keyboard while it is up: the keys are the picker's, which moves the day.
  if (FPicker != nullptr && (Message.Msg == WM_KEYDOWN || Message.Msg == WM_KEYUP || Message.Msg == WM_CHAR)) {
    Message.Result = FPicker->Perform(Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  // A press elsewhere closes the calendar as it was; one on the picker is the picker's.
  if (FPicker != nullptr && Message.Msg == WM_ACTIVATE && LoWord(Message.WParam) == WA_INACTIVE &&
      reinterpret_cast<HWND>(Message.LParam) != FPicker->Handle()) {
    FPicker->CloseUp(false);
    // Returns without TPopupForm's handling of the deactivation.
    return;
  }
  TPopupForm::WndProc(Message);
}
