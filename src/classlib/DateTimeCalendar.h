// The month calendar a date picker drops down: a borderless pop-up under the picker with the
// month and year between arrows to the months before and after, the weekday names, and the
// days of six weeks from the Sunday on or before the first of the month. The day the picker's
// calendar points at is marked; days of the neighbouring months are greyed. Today is ringed
// (ShowTodayCircle) and named in a line below the days (ShowToday), which a click chooses;
// WeekNumbers adds a column with the number of each week (week 1 holds the first of January).
#pragma once

#include "classlib/PopupForms.h"

class TDateTimePicker;

class TDateTimeCalendar : public TPopupForm {
 public:
  // The owner is the picker.
  explicit TDateTimeCalendar(TComponent* AOwner);

  static constexpr int CellWidth = 24;
  static constexpr int CellHeight = 18;
  static constexpr int TitleHeight = 22;
  static constexpr int Margin = 4;

  bool WeekNumbers = false;
  bool ShowToday = true;
  bool ShowTodayCircle = true;
  // Sizes the calendar for the columns and lines its options show.
  void Arrange();

  // The day under the client point (whole days), or -1 when the point is on no day.
  TDateTime DayAt(int X, int Y) const;
  // The client rectangle of a day shown.
  TRect DayRect(TDateTime Day) const;
  TRect PriorArrow() const;
  TRect NextArrow() const;
  // The line that names today (empty without ShowToday), and the week-number cell of a row
  // of days (0 the first).
  TRect TodayRect() const;
  TRect WeekNumberRect(int Row) const;

  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;

 private:
  // The first day of the six weeks shown.
  TDateTime FirstShown() const;
  // The left edge of the days: after the week numbers when they show.
  int DaysLeft() const { return Margin + (WeekNumbers ? CellWidth : 0); }
  TDateTimePicker* FPicker;
};

// The number of the week (Sunday to Saturday) that holds Day: week 1 holds the first of January
// of the year its Saturday lies in.
int CalendarWeekNumber(TDateTime Day);

// Value moved by Months whole months, the day kept where the month has it (else its last day).
TDateTime AddMonths(TDateTime Value, int Months);
