/*
 * Extends the platform date-time picker with its own borders and with auto-tabbing. In
 * date-and-time mode it also lays a second, time-only picker over its right part. Auto-tab works
 * in two halves. KeyPress saves the fields before a digit is handled and posts a registered
 * message. When that message arrives, or the next digit flushes it early, AutoTabCheck compares
 * the fields and moves one field right, or into the time picker once the date's last field has
 * changed. CreateTimePicker makes the embedded time picker. LayoutTimePicker places and resyncs it
 * after size, colour, format or kind changes, and reading DateTime merges its time back into this
 * picker's value.
 */
#include "grid/base/RivDateTimePicker.h"

#include <cmath>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Colors.h"
#include "classlib/PlatformInfo.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/base/RivStyleIF.h"

// Registered by name, so every picker in the process shares the same message number.
const UINT DTPShiftFocusMessage = RegisterWindowMessage("DTPShiftFocus");

namespace {

// The major version of the system's common controls, as the platform answers it (a classic
// desktop 5, a themed one 6); a version that cannot be read counts as a new one: themed.
uint32_t CommonControlsMajorVersion() { return PlatformInfo().ComCtlMajorVersion; }

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

}  // namespace

// ---- TCustomDateTimePicker ----

TCustomDateTimePicker::TCustomDateTimePicker(TComponent* AOwner)
    : TDateTimePicker(AOwner), FIsThemed(CommonControlsMajorVersion() > 5) {
  // Double buffering keeps the border drawn over the base paint from flickering.
  DoubleBuffered = true;
}

void TCustomDateTimePicker::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  Invalidate();
}

void TCustomDateTimePicker::SetBorderColor(TColor Value) {
  FBorderColor = Value;
  Invalidate();
}

void TCustomDateTimePicker::SetCtl3D(bool Value) {
  if (Value == FCtl3D) return;
  FCtl3D = Value;
  Invalidate();
}

void TCustomDateTimePicker::SetAutoTab(bool Value) { FAutoTab = Value; }

// Runs a check still queued from the previous digit before the next one is handled. Otherwise that
// check would compare against fields saved for the new keystroke.
void TCustomDateTimePicker::FlushAutoTabCheck() {
  if (!FCheckPending) return;
  FCheckPending = false;
  AutoTabCheck();
}

void TCustomDateTimePicker::AdvanceField() {
  // Handled at once rather than queued: the window system may hand over the next typed key
  // before a queued arrow key, which would then land in the wrong field.
  Perform(WM_KEYDOWN, VK_RIGHT, 0);
}

void TCustomDateTimePicker::KeyPress(char& Key) {
  const bool digit = FAutoTab && IsDigit(Key);
  if (digit) FlushAutoTabCheck();
  // Saves the time fields before the base class applies the digit, so AutoTabCheck can see which
  // one changed.
  if (digit && TDateTimePicker::Kind() == dtkTime) DecodeTime(TDateTimePicker::Time(), Fh, Fm, Fs, Fms);
  TDateTimePicker::KeyPress(Key);
  // Queued, so the check runs after the digit has been typed.
  if (digit && HandleAllocated()) {
    FCheckPending = true;
    PostMessage(Handle(), DTPShiftFocusMessage, 0, 0);
  }
}

void TCustomDateTimePicker::WndProc(TMessage& Message) {
  // The posted message is used up here and never reaches the base window procedure.
  if (Message.Msg == DTPShiftFocusMessage) {
    // A check already run ahead of its message leaves nothing to do.
    if (FCheckPending) {
      FCheckPending = false;
      AutoTabCheck();
    }
    return;
  }
  TDateTimePicker::WndProc(Message);
}

// Any change to the hour, minute or second moves one field right. Milliseconds are not compared.
void TCustomDateTimePicker::AutoTabCheck() {
  if (TDateTimePicker::Kind() != dtkTime) return;
  Word h, m, s, ms;
  DecodeTime(TDateTimePicker::Time(), h, m, s, ms);
  if (h != Fh || m != Fm || s != Fs) AdvanceField();
}

// The frame takes the parent's colour when there is no border, so it blends into the parent. A
// themed system gets a fixed colour, and a classic one gets FBorderColor. The inner top and left
// line in the parent's colour then covers the base control's own edge there.
void TCustomDateTimePicker::PaintBorder(TCanvas* Canvas) {
  if (FCtl3D) return;
  const TColor parentColor = Parent() != nullptr ? Parent()->Color() : clBtnFace;
  TColor color = FBorderStyle == bsNone && Parent() != nullptr ? parentColor
                 : FIsThemed                                   ? static_cast<TColor>(0xB99D7F)
                                                               : FBorderColor;
  Canvas->Brush()->SetColor(color);
  Canvas->FrameRect(Rect(0, 0, Width(), Height()));
  if (Parent() != nullptr) {
    Canvas->Pen()->SetColor(parentColor);
    Canvas->MoveTo(1, Height() - 2);
    Canvas->LineTo(1, 1);
    Canvas->LineTo(Width() - 1, 1);
  }
}

void TCustomDateTimePicker::Paint() {
  TDateTimePicker::Paint();
  if (!FCtl3D) {
    PaintBorder(Canvas());
    return;
  }
  // The sunken edge of an edit.
  TCanvas* c = Canvas();
  const int w = Width(), h = Height();
  // Draws one ring, top-left in the first colour and bottom-right in the second. Ring 0 is the
  // outer one and ring 1 lies a pixel inside it. A darker top-left gives the sunken look.
  auto edge = [c, w, h](int inset, TColor topLeft, TColor bottomRight) {
    c->Pen()->SetColor(topLeft);
    c->MoveTo(inset, h - 1 - inset);
    c->LineTo(inset, inset);
    c->LineTo(w - inset, inset);
    c->Pen()->SetColor(bottomRight);
    c->MoveTo(w - 1 - inset, inset + 1);
    c->LineTo(w - 1 - inset, h - 1 - inset);
    c->LineTo(inset, h - 1 - inset);
  };
  edge(0, clBtnShadow, clBtnHighlight);
  edge(1, clDkGray, clBtnFace);
}

// ---- TRivDateTimePicker ----

TRivDateTimePicker::TRivDateTimePicker(TComponent* AOwner) : TCustomDateTimePicker(AOwner) {
  FBorderStyle = bsSingle;
  FCtl3D = true;
}

// dkDate and dkDateTime both make the base a date picker. The time part of dkDateTime comes from
// the child, which the layout frees again for any other kind.
void TRivDateTimePicker::SetKind(TRivDateTimeKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  TDateTimePicker::SetKind(Value == dkTime ? dtkTime : dtkDate);
  if (Value == dkDateTime) CreateTimePicker();
  LayoutTimePicker();
}

void TRivDateTimePicker::CreateTimePicker() {
  if (FKind != dkDateTime || FTimePicker != nullptr) return;
  FTimePicker = New<TCustomDateTimePicker>(this);
  // Parented at once, except while the form is loading in the designer.
  if (!ComponentState().Contains(csLoading) || !ComponentState().Contains(csDesigning)) FTimePicker->SetParent(this);
  // A placeholder size. LayoutTimePicker sets the real bounds.
  FTimePicker->SetBounds(0, 0, 90, 17);
  FTimePicker->SetVisible(false);
  FTimePicker->SetEnabled(Enabled());
  FTimePicker->SetKind(dtkTime);
  // AutoTab set before the time picker existed holds for it too.
  FTimePicker->SetAutoTab(AutoTab());
  // The child's events are raised as this picker's own, so handlers see one control.
  FTimePicker->OnChange = [this](TObject*) {
    DoChange();
    if (OnTimeChange) OnTimeChange(this);
  };
  FTimePicker->OnClick = [this](TObject*) { DoClick(); };
  FTimePicker->OnKeyPress = [this](TObject*, char& Key) { TimeKeyPress(Key); };
  FTimePicker->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) { KeyDown(Key, Shift); };
}

// A hook that leaves the time picker's keys as they were typed.
void TRivDateTimePicker::TimeKeyPress(char&) {}

// A time picker that is hidden, outside loading, is freed here. This is how leaving dkDateTime
// removes it.
void TRivDateTimePicker::LayoutTimePicker(bool KeepShownTime) {
  if (FTimePicker == nullptr) return;
  // A new size, colour or format must not undo a time typed into the time picker.
  if (KeepShownTime && FTimePicker->Visible()) TDateTimePicker::SetTime(FTimePicker->Time());
  FTimePicker->SetParent(this);
  FTimePicker->SetColor(Color());
  FTimePicker->SetEnabled(Enabled());
  FTimePicker->SetVisible(FKind == dkDateTime);
  // The child's value is taken from this picker's, after the optional copy-back above.
  FTimePicker->SetDateTime(TDateTimePicker::DateTime());
  FTimePicker->SetFormat(FTimeFormat);
  FTimePicker->Font()->Assign(*Font());
  const bool loading = ComponentState().Contains(csLoading) && !ComponentState().Contains(csDesigning);
  if (FTimePicker->Visible() || loading) {
    TBitmap measure(1, 1);
    measure.Canvas()->Font()->Assign(*Font());
    // The box fits the shown time text, plus a fixed margin. For example, text 50 pixels wide in a
    // 200-wide picker on an older system gives w = 81 and a left edge of 200 - 81 - 21 = 98.
    const int w = measure.Canvas()->TextWidth(FTimePicker->Text()) + 31;
    if (IsVistaOrLater()) {
      // The newer systems draw a bevel inside the control and, with the newer common controls,
      // a wider drop-down button.
      const int inset = BevelKind != bkNone && (BevelInner != bvNone || BevelOuter != bvNone) ? 4 : 0;
      if (IsComCtl6())
        FTimePicker->SetBounds(Width() - w - inset - 34, 1, w, Height() - inset - 2);
      else
        FTimePicker->SetBounds(Width() - w - inset - 23, -2, w, Height() - inset);
    } else {
      FTimePicker->SetBounds(Width() - w - 21, -2, w, Height());
    }
  } else {
    FTimePicker->Free();
    FTimePicker = nullptr;
  }
}

// In date-and-time mode the time comes from the child, not from the base date picker.
TDateTime TRivDateTimePicker::Time() const {
  if (FKind == dkDateTime && FTimePicker != nullptr) return FTimePicker->Time();
  return TDateTimePicker::Time();
}

void TRivDateTimePicker::SetTime(TDateTime Value) {
  TDateTimePicker::SetTime(Value);
  LayoutTimePicker();
}

// Copies the child's time into the base first, so the result joins this picker's date with the
// child's time. This write is why the method is not const.
TDateTime TRivDateTimePicker::DateTime() {
  if (FTimePicker != nullptr) TDateTimePicker::SetTime(FTimePicker->Time());
  return TDateTimePicker::DateTime();
}

void TRivDateTimePicker::SetDateTime(TDateTime Value) {
  Word h, m, s, ms;
  DecodeTime(Value, h, m, s, ms);
  // A day before 1899-12-30 counts its time of day away from zero, as its whole days do.
  const TDateTime days = std::trunc(Value), time = EncodeTime(h, m, s, 0);
  const TDateTime whole = Value < 0 ? days - time : days + time;
  TCustomDateTimePicker::SetDateTime(whole);
  // Setting a value may create the time picker if the kind is dkDateTime and it does not exist
  // yet.
  CreateTimePicker();
  if (FTimePicker != nullptr) FTimePicker->SetDateTime(whole);
}

void TRivDateTimePicker::SetTimeFormat(const String& Value) {
  FTimeFormat = Value;
  if (FTimePicker != nullptr) FTimePicker->SetFormat(Value);
  LayoutTimePicker(true);
}

void TRivDateTimePicker::SetBorderStyle(TBorderStyle Value) {
  TCustomDateTimePicker::SetBorderStyle(Value);
  LayoutTimePicker(true);
}

void TRivDateTimePicker::SetAutoTab(bool Value) {
  TCustomDateTimePicker::SetAutoTab(Value);
  if (FTimePicker != nullptr) FTimePicker->SetAutoTab(Value);
}

void TRivDateTimePicker::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomDateTimePicker::SetBounds(ALeft, ATop, AWidth, AHeight);
  LayoutTimePicker(true);
}

void TRivDateTimePicker::EnabledChanged() {
  TCustomDateTimePicker::EnabledChanged();
  if (FTimePicker != nullptr) FTimePicker->SetEnabled(Enabled());
}

void TRivDateTimePicker::DoChange() {
  if (OnChange) OnChange(this);
}

void TRivDateTimePicker::DoClick() {
  if (OnClick) OnClick(this);
}

// Only at run time, after streaming, is the time picker created and placed, when kind, format and
// size are all known.
void TRivDateTimePicker::Loaded() {
  TCustomDateTimePicker::Loaded();
  if (ComponentState().Contains(csDesigning)) return;
  CreateTimePicker();
  LayoutTimePicker();
  // Sets the unchecked state again once the control has loaded.
  if (!Checked()) SetChecked(false);
}

void TRivDateTimePicker::WndProc(TMessage& Message) {
  if (Message.Msg == CM_COLORCHANGED) {
    // The base handles the change first, so Color() already holds the new colour when the child
    // copies it.
    TCustomDateTimePicker::WndProc(Message);
    LayoutTimePicker(true);
    return;
  }
  TCustomDateTimePicker::WndProc(Message);
}

void TRivDateTimePicker::KeyPress(char& Key) {
  if (AutoTab() && IsDigit(Key)) FlushAutoTabCheck();
  // The date fields are saved before the base KeyPress, which posts the check message.
  if (AutoTab() && IsDigit(Key)) DecodeDate(TDateTimePicker::DateTime(), Fy, Fm, Fd);
  TCustomDateTimePicker::KeyPress(Key);
}

void TRivDateTimePicker::AutoTabCheck() {
  if (TDateTimePicker::Kind() == dtkTime) {
    TCustomDateTimePicker::AutoTabCheck();
    return;
  }
  Word y, m, d;
  DecodeDate(TDateTimePicker::DateTime(), y, m, d);
  // Compares against the fields saved in KeyPress.
  const bool day = d != Fd, month = m != Fm, year = y != Fy;
  // Without a format of its own the picker shows the regional short date: its last letter
  // tells which field completes the date.
  const String format = !Format().empty() ? Format() : FormatSettings.ShortDateFormat;
  String letters;
  for (char c : format)
    if (std::isalpha(static_cast<unsigned char>(c))) letters += c;
  if (letters.empty()) return;
  const char last = static_cast<char>(std::tolower(static_cast<unsigned char>(letters.back())));
  // With "dd/MM/yyyy" the letters end in 'y'. A changed year moves focus to the time picker, while
  // a changed day or month moves one field right. If the last field changed and there is no time
  // picker that can take focus, the caret stays where it is.
  if ((day && last == 'd') || (month && last == 'm') || (year && last == 'y')) {
    if (FTimePicker != nullptr && FTimePicker->CanFocus()) FTimePicker->SetFocus();
  } else if (day || month || year) {
    AdvanceField();
  }
}
