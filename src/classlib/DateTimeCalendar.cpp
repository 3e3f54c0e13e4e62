#include "classlib/DateTimeCalendar.h"

#include <cmath>

#include "classlib/Canvas.h"
#include "classlib/Colors.h"
#include "classlib/DateTimePicker.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"

TDateTime AddMonths(TDateTime Value, int Months) {
  Word y, m, d;
  DecodeDate(Value, y, m, d);
  int month = (y * 12 + (m - 1)) + Months;
  const Word year = static_cast<Word>(month / 12);
  const Word newMonth = static_cast<Word>(month % 12 + 1);
  const Word day = std::min<Word>(d, DaysInAMonth(year, newMonth));
  return EncodeDate(year, newMonth, day) + (Value - std::floor(Value));
}

TDateTimeCalendar::TDateTimeCalendar(TComponent* AOwner)
    : TPopupForm(AOwner), FPicker(dynamic_cast<TDateTimePicker*>(AOwner)) {
  SetBounds(0, 0, 2 * Margin + 7 * CellWidth, TitleHeight + 7 * CellHeight + Margin);
}

TDateTime TDateTimeCalendar::FirstShown() const {
  Word y, m, d;
  DecodeDate(FPicker->CalendarDate(), y, m, d);
  const TDateTime first = EncodeDate(y, m, 1);
  return first - (DayOfWeek(first) - 1);
}

TRect TDateTimeCalendar::DayRect(TDateTime Day) const {
  const int index = static_cast<int>(std::floor(Day) - FirstShown());
  const int x = Margin + (index % 7) * CellWidth;
  const int y = TitleHeight + CellHeight + (index / 7) * CellHeight;
  return Rect(x, y, x + CellWidth, y + CellHeight);
}

TDateTime TDateTimeCalendar::DayAt(int X, int Y) const {
  const int top = TitleHeight + CellHeight;
  if (X < Margin || X >= Margin + 7 * CellWidth || Y < top || Y >= top + 6 * CellHeight) return -1;
  return FirstShown() + ((Y - top) / CellHeight) * 7 + (X - Margin) / CellWidth;
}

TRect TDateTimeCalendar::PriorArrow() const { return Rect(Margin, 2, Margin + CellWidth, TitleHeight - 2); }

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
    const int x = Margin + i * CellWidth;
    centred(Rect(x, TitleHeight, x + CellWidth, TitleHeight + CellHeight), FormatSettings.ShortDayNames[i].substr(0, 2),
            clGrayText);
  }
  const TDateTime chosen = std::floor(FPicker->CalendarDate());
  for (int i = 0; i < 42; ++i) {
    const TDateTime day = FirstShown() + i;
    Word dy, dm, dd;
    DecodeDate(day, dy, dm, dd);
    const TRect r = DayRect(day);
    TColor text = dm == m ? clWindowText : clGrayText;
    if (day == chosen) {
      c->Brush()->SetColor(clHighlight);
      c->FillRect(r);
      text = clHighlightText;
    }
    centred(r, IntToStr(dd), text);
    c->Brush()->SetColor(clWindow);
  }
}

void TDateTimeCalendar::WndProc(TMessage& Message) {
  if (FPicker != nullptr && Message.Msg == WM_LBUTTONDOWN) {
    const int x = SmallIntLo(Message.LParam), y = SmallIntHi(Message.LParam);
    const TPoint p{x, y};
    if (PriorArrow().Contains(p) || NextArrow().Contains(p)) {
      FPicker->SetCalendarDate(AddMonths(FPicker->CalendarDate(), PriorArrow().Contains(p) ? -1 : 1));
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
    return;
  }
  TPopupForm::WndProc(Message);
}
