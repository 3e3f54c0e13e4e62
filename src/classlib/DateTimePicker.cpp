/*
 * Implements the picker. The format, given or translated from the regional settings, is parsed
 * into a list of literal and editable fields, and the current field is an index into the editable
 * ones only. DefaultHandler turns keys into field moves, steps or digits. Digits are held in
 * FPending until CommitPending folds them into the value through SetFieldValue and ApplyValue,
 * which runs Change only when the value differs. While the calendar is open, WndProc offers keys
 * to CalendarKey first, and CloseUp copies the calendar's day into the value while keeping the
 * time of day.
 */
#include "classlib/DateTimePicker.h"

#include <algorithm>
#include <cmath>

#include "classlib/Canvas.h"
#include "classlib/Colors.h"
#include "classlib/DateTimeCalendar.h"
#include "classlib/WinApi.h"
#include "classlib/SysUtils.h"

namespace {

// The parts of one value as DecodeDate and DecodeTime give them; Split and Join convert between it
// and a TDateTime.
struct Parts {
  Word Year, Month, Day, Hour, Min, Sec, MSec;
};

Parts Split(TDateTime Value) {
  Parts p{};
  DecodeDate(Value, p.Year, p.Month, p.Day);
  DecodeTime(Value, p.Hour, p.Min, p.Sec, p.MSec);
  return p;
}

// Clamps the day to the month's length, so a change of month or year cannot make a date that does
// not exist: 31 January moved to February 2023 becomes 28 February.
TDateTime Join(const Parts& p) {
  Word day = std::min<Word>(p.Day, DaysInAMonth(p.Year, p.Month));
  return EncodeDate(p.Year, p.Month, day) + EncodeTime(p.Hour, p.Min, p.Sec, p.MSec);
}

// Left-pads with zeros up to Width and never cuts: Pad(7, 2) is "07", Pad(2024, 2) stays "2024".
String Pad(int Value, int Width) {
  String s = IntToStr(Value);
  while (static_cast<int>(s.size()) < Width) s.insert(s.begin(), '0');
  return s;
}

// The regional pattern in the picker's letters: '/' and ':' become the separators, a date's m
// the month, a time's n the minutes and its h the 24-hour hours.
String FromRegional(const String& Pattern, bool Time) {
  String out;
  for (char c : Pattern) {
    // Letters are matched case-blind, so a regional D or Y maps like d or y. Any other character,
    // a space included, is quoted so ParseFormat shows it as text. For example, the date pattern
    // d/M/yyyy with '.' as separator becomes d'.'M'.'yyyy, and the time pattern hh:nn:ss with ':'
    // becomes hh':'mm':'ss with its h turned into H.
    char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == '/') out += String("'") + FormatSettings.DateSeparator + "'";
    else if (c == ':') out += String("'") + FormatSettings.TimeSeparator + "'";
    else if (!Time && l == 'm') out += 'M';
    else if (Time && l == 'n') out += 'm';
    else if (Time && l == 'h') out += 'H';
    else if (l == 'y' || l == 'd' || l == 's' || (Time && l == 'm')) out += l;
    else out += String("'") + c + "'";
  }
  return out;
}

}  // namespace

// Parses the format at once, so the fields exist before the first paint or key.
TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TCustomControl(AOwner) {
  TabStop = true;
  SetBounds(0, 0, 186, 21);
  FColor = clWindow;
  FDateTime = Now();
  ParseFormat();
}

namespace {

// A date-time value before 1899-12-30 is negative with its time of day counted away from zero:
// -1.25 is 1899-12-29 06:00.
TDateTime WholeDays(TDateTime Value) { return std::trunc(Value); }
TDateTime TimeOfDay(TDateTime Value) { return std::fabs(Value - std::trunc(Value)); }
// Puts the time back on the side away from zero: DayAndTime(-1, 0.25) is -1.25, and DayAndTime(2,
// 0.25) is 2.25.
TDateTime DayAndTime(TDateTime Days, TDateTime Time) { return Days < 0 ? Days - Time : Days + Time; }

}  // namespace

TDateTime TDateTimePicker::Date() const { return WholeDays(FDateTime); }

TDateTime TDateTimePicker::Time() const { return TimeOfDay(FDateTime); }

// Goes through SetDateTime, so held digits are dropped and Change is not called by this path.
void TDateTimePicker::SetDate(TDateTime Value) { SetDateTime(DayAndTime(WholeDays(Value), Time())); }

void TDateTimePicker::SetTime(TDateTime Value) { SetDateTime(DayAndTime(Date(), TimeOfDay(Value))); }

// Sets the value from outside the editing path: any held digits are discarded without being
// applied, and this method does not call Change.
void TDateTimePicker::SetDateTime(TDateTime Value) {
  FPending = -1;
  FDateTime = Value;
  Invalidate();
}

// The path every edit and calendar choice takes. It always repaints, but it runs Change only when
// the value really differs, so stepping to the same value raises no OnChange.
void TDateTimePicker::ApplyValue(TDateTime Value) {
  if (Value == FDateTime) {
    Invalidate();
    return;
  }
  FDateTime = Value;
  Invalidate();
  Change();
}

// A new kind changes the regional default format used when Format is empty.
void TDateTimePicker::SetKind(TDateTimeKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  ParseFormat();
}

void TDateTimePicker::SetFormat(const String& Value) {
  FFormat = Value;
  ParseFormat();
}

void TDateTimePicker::SetChecked(bool Value) {
  FChecked = Value;
  Invalidate();
}

void TDateTimePicker::Change() {
  if (OnChange) OnChange(this);
}

// A format set explicitly wins; otherwise the regional short date or long time pattern is
// translated into the picker's letters.
String TDateTimePicker::EffectiveFormat() const {
  if (!FFormat.empty()) return FFormat;
  return FKind == dtkTime ? FromRegional(FormatSettings.LongTimeFormat, true)
                          : FromRegional(FormatSettings.ShortDateFormat, false);
}

void TDateTimePicker::ParseFormat() {
  FFields.clear();
  // Held digits are dropped because the field indices may change.
  FPending = -1;
  const String f = EffectiveFormat();
  // Consecutive literal pieces merge into one field, so quoted and unquoted text between two
  // editable fields forms a single literal.
  auto literal = [this](const String& s) {
    if (!FFields.empty() && FFields.back().Kind == FieldKind::Literal) FFields.back().Text += s;
    else FFields.push_back({FieldKind::Literal, 0, s});
  };
  for (size_t i = 0; i < f.size();) {
    char c = f[i];
    // Text between quotes is literal; a quote with no closing partner runs to the end of the
    // format.
    if (c == '\'') {
      size_t end = f.find('\'', i + 1);
      if (end == String::npos) end = f.size();
      literal(f.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    // A run of one letter is one field whose Width is the run's length: dd'.'MM.yyyy gives Day(2),
    // literal ".", Month(2), literal ".", Year(4).
    size_t n = 1;
    while (i + n < f.size() && f[i + n] == c) ++n;
    FieldKind kind = FieldKind::Literal;
    switch (c) {
      case 'd': kind = FieldKind::Day; break;
      case 'M': kind = FieldKind::Month; break;
      case 'y': kind = FieldKind::Year; break;
      case 'H': kind = FieldKind::Hour24; break;
      case 'h': kind = FieldKind::Hour12; break;
      case 'm': kind = FieldKind::Minute; break;
      case 's': kind = FieldKind::Second; break;
      case 't': kind = FieldKind::AmPm; break;
      default: break;
    }
    // A run of a letter the switch does not know stays literal text.
    if (kind == FieldKind::Literal) literal(f.substr(i, n));
    else FFields.push_back({kind, static_cast<int>(n), ""});
    i += n;
  }
  // Keeps the current field inside the new editable list; with no editable field it becomes 0.
  FField = std::clamp(FField, 0, std::max(0, FieldCount() - 1));
  Invalidate();
}

// Indices into FFields of the editable fields; FField indexes this list, not FFields.
std::vector<int> TDateTimePicker::Editable() const {
  std::vector<int> list;
  for (size_t i = 0; i < FFields.size(); ++i)
    if (FFields[i].Kind != FieldKind::Literal) list.push_back(static_cast<int>(i));
  return list;
}

int TDateTimePicker::FieldCount() const { return static_cast<int>(Editable().size()); }

void TDateTimePicker::SetCurrentField(int Index) {
  CommitPending();
  FField = std::clamp(Index, 0, std::max(0, FieldCount() - 1));
  Invalidate();
}

String TDateTimePicker::FieldText(const Field& F) const {
  Parts p = Split(FDateTime);
  switch (F.Kind) {
    case FieldKind::Literal: return F.Text;
    // Width 1 shows no leading zero, and 2 or more pads to two digits. A yy year shows its last
    // two digits (2024 as 24), while three or more letters show four.
    case FieldKind::Day: return Pad(p.Day, F.Width >= 2 ? 2 : 1);
    case FieldKind::Month: return Pad(p.Month, F.Width >= 2 ? 2 : 1);
    case FieldKind::Year: return F.Width >= 3 ? Pad(p.Year, 4) : Pad(p.Year % 100, 2);
    case FieldKind::Hour24: return Pad(p.Hour, F.Width >= 2 ? 2 : 1);
    // Hours 0 and 12 show as 12, and 13 shows as 1.
    case FieldKind::Hour12: return Pad(p.Hour % 12 == 0 ? 12 : p.Hour % 12, F.Width >= 2 ? 2 : 1);
    case FieldKind::Minute: return Pad(p.Min, F.Width >= 2 ? 2 : 1);
    case FieldKind::Second: return Pad(p.Sec, F.Width >= 2 ? 2 : 1);
    case FieldKind::AmPm: {
      String s = p.Hour < 12 ? FormatSettings.TimeAMString : FormatSettings.TimePMString;
      // A single t shows only the first character of the regional AM or PM text.
      return F.Width == 1 ? s.substr(0, 1) : s;
    }
  }
  return "";
}

String TDateTimePicker::GetText() const {
  String s;
  auto editable = Editable();
  for (size_t i = 0; i < FFields.size(); ++i) {
    // While digits are held, the current field shows them as typed in place of its value: a held 1
    // shows as 1 even in an MM field.
    bool current = FPending >= 0 && FField < static_cast<int>(editable.size()) &&
                   editable[static_cast<size_t>(FField)] == static_cast<int>(i);
    s += current ? IntToStr(FPending) : FieldText(FFields[i]);
  }
  return s;
}

void TDateTimePicker::SetFieldValue(FieldKind Kind, int Value) {
  // Replaces one part and rebuilds through Join, which clamps the day to the month. AmPm and
  // literal kinds change nothing. Hour12 values arrive here already as 0-23 hours.
  Parts p = Split(FDateTime);
  switch (Kind) {
    case FieldKind::Day: p.Day = static_cast<Word>(Value); break;
    case FieldKind::Month: p.Month = static_cast<Word>(Value); break;
    case FieldKind::Year: p.Year = static_cast<Word>(Value); break;
    case FieldKind::Hour24: case FieldKind::Hour12: p.Hour = static_cast<Word>(Value); break;
    case FieldKind::Minute: p.Min = static_cast<Word>(Value); break;
    case FieldKind::Second: p.Sec = static_cast<Word>(Value); break;
    default: return;
  }
  ApplyValue(Join(p));
}

void TDateTimePicker::StepField(int Delta) {
  // Held digits are applied first, so the step starts from the typed value.
  CommitPending();
  auto editable = Editable();
  if (editable.empty()) return;
  const Field& f = FFields[static_cast<size_t>(editable[static_cast<size_t>(FField)])];
  Parts p = Split(FDateTime);
  // A modulo that stays in lo..hi for negative input: wrap(0, 1, 12) is 12 and wrap(13, 1, 12) is
  // 1. So Down on January gives December without touching the year.
  auto wrap = [](int v, int lo, int hi) { return lo + (((v - lo) % (hi - lo + 1)) + (hi - lo + 1)) % (hi - lo + 1); };
  switch (f.Kind) {
    case FieldKind::Day: SetFieldValue(f.Kind, wrap(p.Day + Delta, 1, DaysInAMonth(p.Year, p.Month))); break;
    case FieldKind::Month: SetFieldValue(f.Kind, wrap(p.Month + Delta, 1, 12)); break;
    case FieldKind::Year: SetFieldValue(f.Kind, wrap(p.Year + Delta, 1, 9999)); break;
    // Twelve-hour fields step the 24-hour hour within the same day: 23 stepped up becomes 0 of the
    // same date.
    case FieldKind::Hour24: case FieldKind::Hour12: SetFieldValue(f.Kind, wrap(p.Hour + Delta, 0, 23)); break;
    case FieldKind::Minute: SetFieldValue(f.Kind, wrap(p.Min + Delta, 0, 59)); break;
    case FieldKind::Second: SetFieldValue(f.Kind, wrap(p.Sec + Delta, 0, 59)); break;
    // Toggles AM and PM by moving the hour by 12: 9 becomes 21, and 21 becomes 9.
    case FieldKind::AmPm: SetFieldValue(FieldKind::Hour24, (p.Hour + 12) % 24); break;
    default: break;
  }
}

void TDateTimePicker::CommitPending() {
  if (FPending < 0) return;
  int value = FPending;
  // Cleared before the value is set, so the repaint from ApplyValue shows the real value, not the
  // digits.
  FPending = -1;
  auto editable = Editable();
  const Field& f = FFields[static_cast<size_t>(editable[static_cast<size_t>(FField)])];
  // A held year below 100 is taken in the 2000s: 24 becomes 2024, even when typed as 024.
  if (f.Kind == FieldKind::Year && value < 100) value += 2000;
  if (f.Kind == FieldKind::Hour12) {
    Parts p = Split(FDateTime);
    // Keeps the half of the day the value is in: typing 12 at 9 AM gives hour 0, and typing 3 at
    // 15:00 gives 15.
    value = value % 12 + (p.Hour >= 12 ? 12 : 0);
  }
  // A zero typed into a day, month or year is dropped with only a repaint, leaving the value as it
  // was.
  int lo = (f.Kind == FieldKind::Day || f.Kind == FieldKind::Month || f.Kind == FieldKind::Year) ? 1 : 0;
  if (value >= lo) SetFieldValue(f.Kind, value);
  else Invalidate();
}

void TDateTimePicker::TypeDigit(int Digit) {
  auto editable = Editable();
  if (editable.empty()) return;
  const Field& f = FFields[static_cast<size_t>(editable[static_cast<size_t>(FField)])];
  // max is the field's largest value, and digits is how many typed digits end the field outright.
  int max = 0, digits = 2;
  switch (f.Kind) {
    case FieldKind::Day: max = 31; break;
    case FieldKind::Month: max = 12; break;
    case FieldKind::Year: max = 9999; digits = 4; break;
    case FieldKind::Hour24: max = 23; break;
    case FieldKind::Hour12: max = 12; break;
    case FieldKind::Minute: case FieldKind::Second: max = 59; break;
    default: return;
  }
  int value = Digit;
  int count = 1;
  // A digit extends the held number only if the result stays within max; otherwise it starts a new
  // number. In a month field, 1 then 3 would give 13 > 12, so 3 starts over, and since 30 > 12 it
  // completes month 3 at once.
  if (FPending >= 0 && FPending * 10 + Digit <= max) {
    value = FPending * 10 + Digit;
    count = FPendingDigits + 1;
  }
  // In a month field, 1 alone stays held because 10 to 12 could follow; 1 then 2 gives 12 with two
  // digits and completes.
  FPending = value;
  FPendingDigits = count;
  // Complete now when no further digit could follow.
  bool complete = count >= digits || (f.Kind != FieldKind::Year && value * 10 > max);
  if (f.Kind == FieldKind::Day && value > DaysInAMonth(Split(FDateTime).Year, Split(FDateTime).Month))
    complete = true;
  // A year completes only after four digits or by leaving the field, since the value * 10 test is
  // skipped for it.
  if (complete) CommitPending();
  else Invalidate();
}

// Passes keys on unchanged; the picker's own keys are handled in WndProc and DefaultHandler.
void TDateTimePicker::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
}

// ---- The month calendar ----

namespace {
// Width of the drop button at the right edge; Paint draws it, and a press inside it toggles the
// calendar.
constexpr int kDropButtonWidth = 17;
}

// The calendar is made once and then hidden and shown, so open means made and visible.
bool TDateTimePicker::DroppedDown() const { return FCalendar != nullptr && FCalendar->Visible(); }

void TDateTimePicker::SetCalendarDate(TDateTime Value) {
  // Only whole days are kept; the time of day comes from the picker's value when the calendar
  // closes.
  FCalendarDate = WholeDays(Value);
  if (FCalendar != nullptr) FCalendar->Invalidate();
}

void TDateTimePicker::DropDown() {
  // Does nothing for time pickers, in up-down mode, or when already open.
  if (!CanDropDown() || DroppedDown()) return;
  // Held digits are applied first so the calendar starts from the day the picker shows.
  CommitPending();
  if (FCalendar == nullptr) FCalendar = New<TDateTimeCalendar>(this);
  FCalendarDate = WholeDays(FDateTime);
  // Placed just below the picker's bottom-left corner in screen coordinates, at the calendar's own
  // size.
  const TPoint at = ClientToScreen(TPoint{0, Height()});
  FCalendar->SetBounds(at.X, at.Y, FCalendar->Width(), FCalendar->Height());
  FCalendar->Show();
  DoDropDown();
}

void TDateTimePicker::CloseUp(bool Accept) {
  if (!DroppedDown()) return;
  // Hidden before the value changes, so DroppedDown is false while OnChange and OnCloseUp run;
  // OnCloseUp runs whether or not the day was taken.
  FCalendar->Hide();
  if (Accept) ApplyValue(DayAndTime(FCalendarDate, TimeOfDay(FDateTime)));
  DoCloseUp();
}

void TDateTimePicker::DoDropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TDateTimePicker::DoCloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

bool TDateTimePicker::CalendarKey(Word Key) {
  // GetKeyState is negative while the key is held down.
  const bool alt = GetKeyState(VK_MENU) < 0;
  switch (Key) {
    // Left and Right move a day and Up and Down a week, crossing months freely; PgUp and PgDn keep
    // the day of the month through AddMonths.
    case VK_LEFT: SetCalendarDate(FCalendarDate - 1); return true;
    case VK_RIGHT: SetCalendarDate(FCalendarDate + 1); return true;
    case VK_UP:
      // Alt+Up closes the calendar and takes the day, pairing with Alt+Down, which opens it.
      if (alt) {
        CloseUp(true);
        return true;
      }
      SetCalendarDate(FCalendarDate - 7);
      return true;
    case VK_DOWN: SetCalendarDate(FCalendarDate + 7); return true;
    case VK_PRIOR: SetCalendarDate(AddMonths(FCalendarDate, -1)); return true;
    case VK_NEXT: SetCalendarDate(AddMonths(FCalendarDate, 1)); return true;
    case VK_RETURN: CloseUp(true); return true;
    case VK_ESCAPE:
    case VK_F4: CloseUp(false); return true;
    default: return false;
  }
}

void TDateTimePicker::DefaultHandler(TMessage& Message) {
  // Only date pickers in combo-box mode open here; in other pickers Alt+Down falls through to
  // field stepping below.
  if (Message.Msg == WM_KEYDOWN && CanDropDown() &&
      (Message.WParam == VK_F4 || (Message.WParam == VK_DOWN && GetKeyState(VK_MENU) < 0))) {
    DropDown();
    return;
  }
  if (Message.Msg == WM_KEYDOWN) {
    switch (Message.WParam) {
      // Moves are clamped by SetCurrentField: Left on the first field and Right on the last stay
      // put, End with no fields gives 0, and each move applies held digits first.
      case VK_LEFT: SetCurrentField(FField - 1); return;
      case VK_RIGHT: SetCurrentField(FField + 1); return;
      case VK_HOME: SetCurrentField(0); return;
      case VK_END: SetCurrentField(FieldCount() - 1); return;
      // Up and Down step only the current field, wrapping in its range and leaving the other parts
      // alone.
      case VK_UP: StepField(1); return;
      case VK_DOWN: StepField(-1); return;
      default: break;
    }
  } else if (Message.Msg == WM_CHAR) {
    char c = static_cast<char>(Message.WParam);
    // Only ASCII digits are taken here; other characters go to the base handler.
    if (c >= '0' && c <= '9') {
      TypeDigit(c - '0');
      return;
    }
  }
  TCustomControl::DefaultHandler(Message);
}

void TDateTimePicker::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      // Asks the dialog to leave arrow keys and characters to the picker instead of using them for
      // navigation.
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    case WM_KEYDOWN:
      // The open calendar has the keys it knows.
      if (DroppedDown() && CalendarKey(static_cast<Word>(Message.WParam))) {
        Message.Result = 0;
        return;
      }
      TCustomControl::WndProc(Message);
      return;
    case WM_CHAR:
      // Characters are swallowed while the calendar is open, so digits do not edit a field behind
      // it.
      if (DroppedDown()) return;
      TCustomControl::WndProc(Message);
      return;
    case WM_LBUTTONDOWN:
      // The low word of LParam is the client x. A press in the drop button focuses the picker and
      // toggles the calendar without reaching the base handler.
      if (CanDropDown() && SmallIntLo(Message.LParam) >= Width() - kDropButtonWidth) {
        if (CanFocus() && !Focused()) SetFocus();
        if (DroppedDown())
          CloseUp(false);
        else
          DropDown();
        return;
      }
      TCustomControl::WndProc(Message);
      return;
    case WM_KILLFOCUS:
      // Losing focus closes without taking the day and applies held digits, and the repaint drops
      // the highlight.
      CloseUp(false);
      CommitPending();
      TCustomControl::WndProc(Message);
      Invalidate();
      return;
    case WM_SETFOCUS:
      TCustomControl::WndProc(Message);
      // Repaints so the current field shows highlighted.
      Invalidate();
      return;
    default:
      TCustomControl::WndProc(Message);
  }
}

void TDateTimePicker::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  c->Brush()->SetColor(Enabled() ? Color() : clBtnFace);
  c->FillRect(r);
  c->Font()->Assign(Font());
  c->SetBkMode(TRANSPARENT);
  int x = 3;
  // Text is centred vertically, and the fields are drawn left to right from x = 3 at their own
  // text widths.
  int y = (r.Height() - c->TextHeight("0")) / 2;
  auto editable = Editable();
  bool focused = Focused();
  for (size_t i = 0; i < FFields.size(); ++i) {
    bool current = FField < static_cast<int>(editable.size()) && editable[static_cast<size_t>(FField)] == static_cast<int>(i);
    String s = current && FPending >= 0 ? IntToStr(FPending) : FieldText(FFields[i]);
    int w = c->TextWidth(s);
    // Only a focused picker highlights its current field.
    if (current && focused) {
      c->Brush()->SetColor(clHighlight);
      c->FillRect(Rect(x, y, x + w, y + c->TextHeight(s)));
      c->Font()->SetColor(clHighlightText);
    } else {
      c->Font()->SetColor(Enabled() ? Font()->Color() : clGrayText);
    }
    c->TextOut(x, y, s);
    // Restores the background brush the highlight changed before the next field.
    c->Brush()->SetColor(Enabled() ? Color() : clBtnFace);
    x += w;
  }
  // No drop button for time pickers or in up-down mode.
  if (!CanDropDown()) return;
  // The button that drops the calendar down, with its arrow.
  const TRect button = Rect(r.Right - kDropButtonWidth, r.Top, r.Right, r.Bottom);
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(button);
  c->Pen()->SetColor(Enabled() ? clBtnText : clGrayText);
  const int cx = (button.Left + button.Right) / 2;
  const int cy = (button.Top + button.Bottom) / 2 - 1;
  // Four rows, each one lower and two narrower than the last, make a downward triangle centred in
  // the button.
  for (int i = 0; i < 4; ++i) {
    c->MoveTo(cx - 3 + i, cy + i);
    c->LineTo(cx + 4 - i, cy + i);
  }
}
