// The time picker drop-down: the masked time text and its parse, field changes with Up and
// Down, and the pop-up with the watch (and a time picker) that the edit follows.
#include "grid/dropdowns/RivTimePickerDropDown.h"

#include <cmath>

#include "classlib/DateTimePicker.h"
#include "classlib/ExtCtrls.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/dropdowns/RivDropDownStrips.h"

namespace {

// Pads values under 10: 7 gives "07", 12 gives "12".
String TwoDigits(int N) { return N < 10 ? "0" + IntToStr(N) : IntToStr(N); }

// Empty passes; otherwise the first character, and a second if present, must be digits: "5" and
// "05" pass, "a5" and "5x" fail.
bool FieldPasses(const String& F) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (F.empty()) return true;
  if (!digit(F[0])) return false;
  return F.size() < 2 || digit(F[1]);
}

// Empty and non-numeric fields both count as 0.
int FieldValue(const String& F) { return F.empty() ? 0 : StrToIntDef(F, 0); }

// The time of day as the date routines read it: the size of the fraction, also before the base
// date (-0.25 is 06:00).
TDateTime TimeOfDay(TDateTime T) { return std::fabs(T - std::trunc(T)); }

}  // namespace

TRivTimePickerDropDown::TRivTimePickerDropDown(TComponent* AOwner)
    : TRivCustomDropDown(AOwner),
      FWatchAppearance(std::make_unique<TWatchAppearance>()),
      FWatchSettings(std::make_unique<TWatchSettings>()) {}

TRivTimePickerDropDown::~TRivTimePickerDropDown() = default;

void TRivTimePickerDropDown::AfterConstruction() {
  TRivCustomDropDown::AfterConstruction();
  SetEditorEnabled(false);
  SetDropDownEnabled(true);
  DropDownHeader()->SetVisible(false);
  DropDownFooter()->SetVisible(false);
  // The mask comes before the first text, whose three fields match FShowSeconds starting as true.
  InstallMask();
  FInternalCall = true;
  const String s(1, FormatSettings.TimeSeparator);
  AssignText("00" + s + "00" + s + "00");
  FInternalCall = false;
}

void TRivTimePickerDropDown::InstallMask() {
  const String s(1, FormatSettings.TimeSeparator);
  // 9 makes the hour's first digit optional and each 0 a required digit; ";1" keeps the separators
  // in EditText and "; " shows blanks as spaces.
  SetEditMask(FShowSeconds ? "!90" + s + "00" + s + "00;1; " : "!90" + s + "00;1; ");
}

String TRivTimePickerDropDown::TimeText(TDateTime Value) const {
  Word h = 0, m = 0, sec = 0, ms = 0;
  // TimeOfDay drops the date: 1.75 gives "18:00:00" with seconds shown; milliseconds are cut off,
  // not rounded.
  DecodeTime(TimeOfDay(Value), h, m, sec, ms);
  const String s(1, FormatSettings.TimeSeparator);
  String text = TwoDigits(h) + s + TwoDigits(m);
  if (FShowSeconds) text += s + TwoDigits(sec);
  return text;
}

// Equality is exact on the whole value, so the same time on another day still rewrites the text.
// No OnTimeChange is raised here.
void TRivTimePickerDropDown::SetTime(TDateTime Value) {
  // A value that is no time (NaN, an infinity) has no text: it is refused.
  if (!std::isfinite(Value) || FTime == Value) return;
  FTime = Value;
  AssignText(TimeText(Value));
}

void TRivTimePickerDropDown::SetShowSeconds(bool Value) {
  if (FShowSeconds == Value) return;
  FShowSeconds = Value;
  // Under the guard the text is emptied between the old mask and the new one, so nothing is parsed
  // meanwhile.
  FInternalCall = true;
  SetEditMask("");
  AssignText("");
  InstallMask();
  FInternalCall = false;
  // Written outside the guard, so Change may parse this text as usual.
  AssignText(TimeText(FTime));
}

void TRivTimePickerDropDown::SetWatchAppearance(TWatchAppearance* Value) { FWatchAppearance->Assign(Value); }
void TRivTimePickerDropDown::SetWatchSettings(TWatchSettings* Value) { FWatchSettings->Assign(Value); }

// ---- The text ------------------------------------------------------------------------------------

void TRivTimePickerDropDown::Change() {
  TRivCustomDropDown::Change();
  if (!FInternalCall) ParseText();
}

void TRivTimePickerDropDown::ParseText() {
  const char sep = FormatSettings.TimeSeparator;
  String text = EditText();
  // The trimmed text needs the full length: 8 as in "09:30:15", or 5 as in "09:30".
  if (static_cast<int>(Trim(text).size()) != (FShowSeconds ? 8 : 5)) return;
  const size_t first = text.find(sep);
  if (first == String::npos) return;
  const String afterFirst = Trim(text.substr(first + 1));
  const size_t second = afterFirst.find(sep);
  if (FShowSeconds) {
    // With seconds exactly two separators are needed, otherwise exactly one.
    if (second == String::npos || afterFirst.find(sep, second + 1) != String::npos) return;
  } else if (second != String::npos) {
    return;
  }
  // Spaces inside the fields read as zeros: "09: 5:00" becomes "09:05:00".
  for (char& c : text)
    if (c == ' ') c = '0';
  const size_t sepAt = text.find(sep);
  const String hourField = Trim(text.substr(0, sepAt));
  const String rest = text.substr(sepAt + 1);
  const size_t nextSep = rest.find(sep);
  const String minuteField = Trim(FShowSeconds ? rest.substr(0, nextSep) : rest);
  const String secondField = FShowSeconds ? Trim(rest.substr(nextSep + 1)) : String();
  for (const String* f : {&hourField, &minuteField, &secondField})
    if (!FieldPasses(*f)) return;
  const int h = FieldValue(hourField), m = FieldValue(minuteField), sec = FieldValue(secondField);
  // A time the day does not have leaves the value as it was.
  TDateTime t = 0;
  // "24:00:00" or "09:60:00" fail here; success only sets FTime and raises no event.
  if (!TryEncodeTime(static_cast<Word>(h), static_cast<Word>(m), static_cast<Word>(sec), 0, t)) return;
  FTime = t;
  const String s(1, sep);
  String canonical = TwoDigits(h) + s + TwoDigits(m);
  if (FShowSeconds) canonical += s + TwoDigits(sec);
  // Rewritten only when it differs and minutes and seconds are both 0: "09: 0:00" becomes
  // "09:00:00", while "09: 5:00" keeps its blank. Without seconds only the minutes decide.
  if (canonical != EditText() && m == 0 && sec == 0) {
    FInternalCall = true;
    AssignText(canonical);
    FInternalCall = false;
  }
}

void TRivTimePickerDropDown::ChangeField(int Field, int Value) {
  Word h = 0, m = 0, sec = 0, ms = 0;
  // The fields come from the time of day, so the new value has no date part.
  DecodeTime(TimeOfDay(FTime), h, m, sec, ms);
  Word* fields[3] = {&h, &m, &sec};
  const int limit = Field == 0 ? 23 : 59;
  // Field indexes fields, so it must be 0 to 2; an out-of-range or unchanged value returns with no
  // OnTimeChange.
  if (Value < 0 || Value > limit || *fields[Field] == Value) return;
  *fields[Field] = static_cast<Word>(Value);
  SetTime(EncodeTime(h, m, sec, ms));
  if (OnTimeChange) OnTimeChange(this);
}

void TRivTimePickerDropDown::KeyDown(Word& Key, TShiftState Shift) {
  TRivCustomDropDown::KeyDown(Key, Shift);
  // A read-only picker keeps its time.
  if (ReadOnly()) return;
  if ((Key != VK_UP && Key != VK_DOWN) || Shift.Contains(ssAlt) || Shift.Contains(ssCtrl)) return;
  const int caret = SelStart();
  const String text = EditText();
  const char sep = FormatSettings.TimeSeparator;
  const size_t first = text.find(sep);
  // The caret at the end of a field, just before its separator, stands in that field.
  int field = 1;
  // In "09:30:15" the separators are at 2 and 5: caret 0 to 2 is the hour, 3 to 5 the minute, 6 to
  // 8 the second.
  if (first == String::npos || caret <= static_cast<int>(first)) {
    field = 0;
  } else if (FShowSeconds) {
    const size_t second = text.find(sep, first + 1);
    if (second != String::npos && caret > static_cast<int>(second)) field = 2;
  }
  Word h = 0, m = 0, sec = 0, ms = 0;
  DecodeTime(TimeOfDay(FTime), h, m, sec, ms);
  const int values[3] = {h, m, sec};
  const int top = field == 0 ? 23 : 59;
  int v = values[field];
  // Up lowers the field and Down raises it, wrapping: Up on minute 0 gives 59, Down on hour 23
  // gives 0.
  if (Key == VK_UP)
    v = v == 0 ? top : v - 1;
  else
    v = v == top ? 0 : v + 1;
  ChangeField(field, v);
  // The caret is restored so repeated presses keep changing the same field.
  SetSelStart(caret);
}

// ---- The pop-up ----------------------------------------------------------------------------------

void TRivTimePickerDropDown::CreateDropDownForm() {
  TRivCustomDropDown::CreateDropDownForm();
  if (DropDownForm() == nullptr) return;
  // Panel and watch are made on the first call and reused; their sizes are set on every call.
  if (FPanelCtrl == nullptr) {
    FPanelCtrl = New<TPanel>(this);
    FPanelCtrl->SetParent(DropDownForm());
    FPanelCtrl->SetBevelInner(bvNone);
    FPanelCtrl->SetBevelOuter(bvNone);
  }
  FPanelCtrl->SetBounds(0, 0, FPanelCtrl->Width(), 180);
  if (FRivWatch == nullptr) {
    FRivWatch = New<TRivWatch>(this);
    FRivWatch->SetParent(FPanelCtrl);
  }
  FRivWatch->SetAlign(alClient);
  SetDropDownControl(FPanelCtrl);
}

void TRivTimePickerDropDown::DoBeforeDropDown() {
  TRivCustomDropDown::DoBeforeDropDown();
  // Kept before any early return, for a cancelled close of this opening.
  FOpenTime = FTime;
  if (FPanelCtrl == nullptr || FRivWatch == nullptr) return;
  FPanelCtrl->SetBounds(FPanelCtrl->Left(), FPanelCtrl->Top(), 170, 170);
  if (DropDownForm() != nullptr) {
    TDropDownForm* f = DropDownForm();
    f->SetBounds(f->Left(), f->Top(), f->Width() + 1, f->Height());
    f->SetBounds(f->Left(), f->Top(), f->Width() - 1, f->Height());
    f->SetCancelOnDeActivate(false);
  }
  FPanelCtrl->SetColor(DropDownColor());
  FRivWatch->SetAppearance(FWatchAppearance.get());
  FRivWatch->SetSettings(FWatchSettings.get());
  FRivWatch->SetShowAMPM(ShowWatchAMPM);
  FRivWatch->SetShowNumbers(ShowWatchNumbers);
  FRivWatch->Animation = Animation;
  FRivWatch->AnimationFactor = AnimationFactor;
  // With Auto off the watch shows the edit's time, set while its handler is unhooked so it does
  // not come back through WatchChanged; with Auto on the watch keeps its own time.
  if (!FWatchSettings->Auto()) {
    FRivWatch->OnChange = nullptr;
    FRivWatch->SetTime(FTime);
  }
  // Handlers are hooked again at each opening, after the watch's time is set.
  FRivWatch->OnChange = [this](TObject*) { WatchChanged(); };
  // A click on the face gives it the keyboard; its keys are the pop-up's.
  FRivWatch->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) { PopupKeyDown(Key, Shift); };
  FRivWatch->OnKeyUp = [this](TObject*, Word& Key, TShiftState Shift) { PopupKeyUp(Key, Shift); };
  FRivWatch->OnKeyPress = [this](TObject*, char& Key) { TRivCustomDropDown::PopupKeyPress(Key); };
  // Made once; its key-down and key-up go through the filtered ControlKeyDown and ControlKeyUp,
  // like the pop-up's keys.
  if (ShowTimePicker) {
    if (FDateTimePicker == nullptr) {
      FDateTimePicker = New<TDateTimePicker>(this);
      FDateTimePicker->SetParent(FPanelCtrl);
      FDateTimePicker->SetKind(dtkTime);
    }
    FDateTimePicker->OnChange = nullptr;
    FDateTimePicker->SetAlign(alBottom);
    FDateTimePicker->Show();
    FDateTimePicker->SetTime(FTime);
    FDateTimePicker->BringToFront();
    FDateTimePicker->OnChange = [this](TObject*) { PickerChanged(); };
    FDateTimePicker->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) { ControlKeyDown(Key, Shift); };
    FDateTimePicker->OnKeyUp = [this](TObject*, Word& Key, TShiftState Shift) { ControlKeyUp(Key, Shift); };
    FDateTimePicker->OnKeyPress = [this](TObject*, char& Key) { ControlKeyPress(Key); };
    FDateTimePicker->SetFormat(FShowSeconds ? "HH:mm:ss" : "HH:mm");
    // The watch fills what the bottom-aligned picker leaves, so growing the panel by the picker's
    // height keeps the watch 170 high.
    FPanelCtrl->SetBounds(FPanelCtrl->Left(), FPanelCtrl->Top(), FPanelCtrl->Width(), FDateTimePicker->Height() + 170);
  } else if (FDateTimePicker != nullptr) {
    FDateTimePicker->Hide();
  }
}

void TRivTimePickerDropDown::WatchChanged() {
  // The visible picker follows the watch, and OnTimeChange is raised, only when their times of day
  // differ; the edit follows the watch through SetTime in any case.
  if (FDateTimePicker != nullptr && FDateTimePicker->Visible() &&
      TimeOfDay(FDateTimePicker->Time()) != TimeOfDay(FRivWatch->Time())) {
    FDateTimePicker->SetTime(FRivWatch->Time());
    if (OnTimeChange) OnTimeChange(this);
  }
  SetTime(FRivWatch->Time());
}

void TRivTimePickerDropDown::PickerChanged() {
  // With Auto on, changes in the picker are not passed to the watch.
  if (!FWatchSettings->Auto() && FRivWatch != nullptr) FRivWatch->SetTime(FDateTimePicker->Time());
}

void TRivTimePickerDropDown::CloseDropDown(bool Cancel) {
  // Read before the base closes, so closing a pop-up that was not showing changes nothing.
  const bool wasOpen = DropDownForm() != nullptr && DropDownForm()->Visible();
  TRivCustomDropDown::CloseDropDown(Cancel);
  if (!wasOpen || FRivWatch == nullptr) return;
  if (Cancel) {
    // A cancelled pop-up leaves the time as it was when it opened, and the text of that time
    // in the fields shown now (seconds may have been switched on or off meanwhile).
    FInternalCall = true;
    FTime = FOpenTime;
    AssignText(TimeText(FTime));
    FInternalCall = false;
    FRivWatch->SetTime(FTime);
  } else {
    // An accepted close takes the watch's time, raising no OnTimeChange.
    SetTime(FRivWatch->Time());
  }
}

void TRivTimePickerDropDown::PopupHidden() {
  TRivCustomDropDown::PopupHidden();
  if (FRivWatch != nullptr) SetTime(FRivWatch->Time());
}

bool TRivTimePickerDropDown::PassKeyToEdit(Word Key) const {
  const bool paging = Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN;
  // GetKeyState is negative while Alt is down: Page Up, Page Down, Up and Down reach the base only
  // with Alt held.
  return !paging || GetKeyState(VK_MENU) < 0;
}

void TRivTimePickerDropDown::WndProc(TMessage& Message) {
  // FPopupKey is set while PopupKeyDown hands a key to the base, so a key coming back to the edit
  // then goes to the base WndProc, not into PopupKeyDown again.
  if (Message.Msg == WM_KEYDOWN && !FPopupKey && DroppedDown()) {
    // The edit keeps the keyboard while the watch is up: its keys are the pop-up's.
    Word key = static_cast<Word>(Message.WParam);
    PopupKeyDown(key, KeyboardStateToShiftState());
    // Whatever the handlers made of the key is written back; the base never sees this message.
    Message.WParam = key;
    return;
  }
  TRivCustomDropDown::WndProc(Message);
}

void TRivTimePickerDropDown::PopupKeyDown(Word& Key, TShiftState Shift) {
  const Word key = Key;
  FPopupKey = true;
  if (PassKeyToEdit(Key)) TRivCustomDropDown::PopupKeyDown(Key, Shift);
  FPopupKey = false;
  // The watch gets the key as it arrived, even if a handler changed Key, and only while the pop-up
  // form is visible.
  if (FRivWatch != nullptr && DropDownForm() != nullptr && DropDownForm()->Visible()) FRivWatch->WatchKeyDown(key);
}

void TRivTimePickerDropDown::PopupKeyUp(Word& Key, TShiftState Shift) {
  if (PassKeyToEdit(Key)) TRivCustomDropDown::PopupKeyUp(Key, Shift);
}

void TRivTimePickerDropDown::ControlKeyDown(Word& Key, TShiftState Shift) {
  if (PassKeyToEdit(Key)) TRivCustomDropDown::ControlKeyDown(Key, Shift);
}

void TRivTimePickerDropDown::ControlKeyUp(Word& Key, TShiftState Shift) {
  if (PassKeyToEdit(Key)) TRivCustomDropDown::ControlKeyUp(Key, Shift);
}

void TRivTimePickerDropDown::SetComponentStyle(TVAVStyle AStyle) {
  TRivCustomDropDown::SetComponentStyle(AStyle);
  // Only the colours a look owns change: a user's sizes and shape stay. The pop-up's watch copies
  // the appearance at each opening, and at once when it exists.
  SetWatchAppearanceStyle(FWatchAppearance.get(), AStyle);
  if (FRivWatch != nullptr) FRivWatch->SetAppearance(FWatchAppearance.get());
}
