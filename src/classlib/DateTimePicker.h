// The date-time picker: a date or a time shown by its format in fields (day, month, year or
// hours, minutes, seconds), one of which is current. Left and Right choose the field, Up and
// Down step it (wrapping inside its range), digits type into it.
//
// Typing: a digit that could still begin a longer number of the field (1 in a month field) is
// held and shown until the next digit, a move to another field or the loss of the focus
// completes it; a digit that cannot, or the field's last digit, sets the field at once. A year
// takes four digits (fewer, completed by leaving the field: below 100 the 2000s). Every change
// of the value runs OnChange.
//
// A date picker in the combo-box mode has a month calendar: F4 or Alt+Down opens it under the
// picker (OnDropDown), and while it is open the keys move its day (Left and Right a day, Up and
// Down a week, PgUp and PgDn a month), Enter or a click on a day takes that day, and Escape,
// another F4 or the focus leaving the picker close it as it was (OnCloseUp either way).
#pragma once

#include <vector>

#include "classlib/Controls.h"
#include "classlib/ExtCtrls.h"

enum TDateTimeKind { dtkDate, dtkTime };
enum TDTDateMode { dmComboBox, dmUpDown };
class TDateTimeCalendar;
enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
using TBevelCut = TPanelBevel;

class TDateTimePicker : public TCustomControl {
 public:
  explicit TDateTimePicker(TComponent* AOwner);

  TDateTimeKind Kind() const { return FKind; }
  void SetKind(TDateTimeKind Value);
  TDateTime DateTime() const { return FDateTime; }
  virtual void SetDateTime(TDateTime Value);
  // The whole days of DateTime; setting keeps the time of day.
  TDateTime Date() const;
  void SetDate(TDateTime Value);
  // The time of day of DateTime; setting keeps the day.
  TDateTime Time() const;
  void SetTime(TDateTime Value);
  // Letters: d dd (day), M MM (month), yy yyyy (year), H HH (hours), h hh (hours 1-12), m mm
  // (minutes), s ss (seconds), t tt (AM/PM); text in single quotes and anything else shown as
  // it stands. Empty: the regional short date format, or the long time format for dtkTime.
  const String& Format() const { return FFormat; }
  void SetFormat(const String& Value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  bool ShowCheckbox = false;
  TBevelKind BevelKind = bkNone;
  TBevelCut BevelInner = bvRaised;
  TBevelCut BevelOuter = bvLowered;
  bool DoubleBuffered = false;

  // The field that keys go to (0 the first) and how many fields the format has.
  int CurrentField() const { return FField; }
  void SetCurrentField(int Index);
  int FieldCount() const;

  TNotifyEvent OnChange;

  // ---- The month calendar ----
  TDTDateMode DateMode = dmComboBox;
  bool DroppedDown() const;
  void DropDown();
  // Accept: the calendar's day becomes the picker's date (its time of day kept).
  void CloseUp(bool Accept);
  // The day the open calendar points at.
  TDateTime CalendarDate() const { return FCalendarDate; }
  void SetCalendarDate(TDateTime Value);
  TDateTimeCalendar* Calendar() const { return FCalendar; }
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

  void WndProc(TMessage& Message) override;

 protected:
  bool CanDropDown() const { return FKind == dtkDate && DateMode == dmComboBox; }
  virtual void DoDropDown();
  virtual void DoCloseUp();
  // The calendar's keys while it is open; false for a key it does not take.
  bool CalendarKey(Word Key);
  enum class FieldKind { Literal, Day, Month, Year, Hour24, Hour12, Minute, Second, AmPm };
  struct Field {
    FieldKind Kind;
    int Width;     // letters in the format
    String Text;   // the literal text
  };
  virtual void Change();
  String GetText() const override;
  void Paint() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void DefaultHandler(TMessage& Message) override;

 private:
  String EffectiveFormat() const;
  void ParseFormat();
  std::vector<int> Editable() const;
  String FieldText(const Field& F) const;
  // Steps the current field by Delta, wrapping within its range.
  void StepField(int Delta);
  void TypeDigit(int Digit);
  // Completes a held digit (or year) into the value.
  void CommitPending();
  void SetFieldValue(FieldKind Kind, int Value);
  void ApplyValue(TDateTime Value);

  TDateTimeKind FKind = dtkDate;
  TDateTime FDateTime = 0;
  String FFormat;
  bool FChecked = true;
  std::vector<Field> FFields;
  int FField = 0;
  int FPending = -1;       // the digits held for the current field, or -1
  int FPendingDigits = 0;
  TDateTimeCalendar* FCalendar = nullptr;  // owned as a component, made on first opening
  TDateTime FCalendarDate = 0;
};
