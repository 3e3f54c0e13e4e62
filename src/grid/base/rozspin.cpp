/*
 * Spin controls: a speed button that repeats its click while held, a two-button spin control, and
 * an edit that holds an integer, a float, a date or a time and steps it. The arrow glyphs are
 * painted at start-up and registered as named bitmap resources, which the spin control loads for
 * its buttons. A TZirSpinEdit owns a TZirSpinButton whose up and down TRivTimerSpeedButtons raise
 * OnUpClick and OnDownClick; the edit routes these to UpClick and DownClick. Those methods read
 * the text as the current spin type's value, step it, and write it back through the Set...Value
 * setters, which clamp to the range only when its two bounds differ. Typed characters are filtered
 * by IsValidChar, and leaving the edit rewrites an out-of-range value through ShowValue.
 */
#include "grid/base/rozspin.h"

#include "grid/base/RivXPVS.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Colors.h"
#include "classlib/Forms.h"
#include "classlib/Gdi.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/base/ZudAzud.h"

namespace {

// The spin arrows: a small black triangle on the button face, pointing up or down.
void PaintArrow(TBitmap* Bitmap, bool Up) {
  // Row r draws from x = r to x = 7 - r, so row 0 is the wide base and row 3 is the tip. An up
  // arrow puts row 0 at y = 3, so its base is at the bottom.
  Bitmap->SetSize(7, 4);
  TCanvas* c = Bitmap->Canvas();
  // The olive fill is the background that SetTransparentColor later makes see-through, so it must
  // differ from the black arrow.
  c->Brush()->SetColor(clOlive);
  c->FillRect(Rect(0, 0, 7, 4));
  c->Pen()->SetColor(clBlack);
  for (int row = 0; row < 4; ++row) {
    int y = Up ? 3 - row : row;
    c->MoveTo(row, y);
    c->LineTo(7 - row, y);
  }
  Bitmap->SetTransparentColor(clOlive);
}

// Runs when this file is initialized, so that the names "ZirSpinUp" and "ZirSpinDown" resolve when
// CreateButton and the glyph setters load them. The bool exists only to run the lambda.
const bool kResources = [] {
  TBitmap::RegisterResource("ZirSpinUp", [](TBitmap* b) { PaintArrow(b, true); });
  TBitmap::RegisterResource("ZirSpinDown", [](TBitmap* b) { PaintArrow(b, false); });
  return true;
}();

// 1-based position of the first (Nth) occurrence of C in S, 0 when there is none.
int PosOf(char C, const String& S, int Nth = 1) {
  // Nth counts down at each match. For example, PosOf('/', "1/2/3", 2) first matches at index 1
  // (Nth becomes 1), then at index 3 (Nth becomes 0), and returns 4.
  for (size_t i = 0; i < S.size(); ++i)
    if (S[i] == C && --Nth == 0) return static_cast<int>(i) + 1;
  return 0;
}

bool IsNumber(char C) { return C >= '0' && C <= '9'; }

// A step past either end of the integers stops there instead of wrapping to the other end.
int SteppedValue(int Value, int Step, int Sign) {
  // The sum is widened to 64 bits so that it cannot overflow before clamping. For example,
  // INT32_MAX + 5 gives 2147483652, which clamps back to INT32_MAX.
  const int64_t v = static_cast<int64_t>(Value) + Sign * static_cast<int64_t>(Step);
  return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// Reads h, h:m or h:m:s, each field of 1 to 4 digits, optionally followed by the locale's AM or PM
// string. On failure it returns false and leaves Value untouched. For example, "2:05 PM" strips
// the suffix to "2:05", gives parts {2,5,0}, and sets h = 2 % 12 + 12 = 14.
bool TryReadTime(const String& S, TDateTime& Value) {
  String t = Trim(S);
  bool pm = false, am = false;
  auto endsWith = [&t](const String& suffix) {
    // An empty suffix never matches, so a locale without an AM or PM string does not make every
    // text count as AM or PM.
    if (suffix.empty() || t.size() < suffix.size()) return false;
    return CompareText(t.substr(t.size() - suffix.size()), suffix) == 0;
  };
  if (endsWith(FormatSettings.TimePMString)) pm = true;
  else if (endsWith(FormatSettings.TimeAMString)) am = true;
  if (pm || am) t = Trim(t.substr(0, t.size() - (pm ? FormatSettings.TimePMString : FormatSettings.TimeAMString).size()));
  int parts[3] = {0, 0, 0};
  int n = 0;
  size_t i = 0;
  // Up to three fields are read. After the third, a remaining separator leaves i short of the end,
  // so "1:2:3:4" fails at the check below.
  while (n < 3) {
    size_t start = i;
    while (i < t.size() && IsNumber(t[i])) ++i;
    // An empty field fails here, as in "" or "10:". The 4-digit cap keeps std::stoi well inside
    // the int range.
    if (i == start || i - start > 4) return false;
    parts[n++] = std::stoi(t.substr(start, i - start));
    if (i == t.size()) break;
    if (t[i] != FormatSettings.TimeSeparator) return false;
    ++i;
  }
  if (i != t.size()) return false;
  int h = parts[0];
  if (pm || am) {
    // A 12-hour reading must be 1 to 12, and 12 maps to 0 before the PM offset: "12 AM" gives 0
    // and "12 PM" gives 12.
    if (h < 1 || h > 12) return false;
    h = h % 12 + (pm ? 12 : 0);
  }
  // The fields are digits only, so none can be negative; only the upper limits need checking.
  if (h > 23 || parts[1] > 59 || parts[2] > 59) return false;
  Value = EncodeTime(static_cast<Word>(h), static_cast<Word>(parts[1]), static_cast<Word>(parts[2]), 0);
  return true;
}

// ---- TRivTimerSpeedButton ----

TRivTimerSpeedButton::~TRivTimerSpeedButton() = default;

// A left press on an enabled button with tbAllowTimer starts the repeat timer, which is created on
// first use and owned by the button. The first repeat comes after 400 ms; TimerExpired then
// shortens the interval to 100 ms.
void TRivTimerSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TSpeedButton::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft && Enabled() && TimeBtnState.Contains(tbAllowTimer)) {
    if (FRepeatTimer == nullptr) {
      FRepeatTimer = New<TTimer>(this);
      FRepeatTimer->SetEnabled(false);
      FRepeatTimer->SetOnTimer([this](TObject*) { TimerExpired(); });
    }
    FRepeatTimer->SetInterval(400);
    FRepeatTimer->SetEnabled(true);
  }
  if (Parent() != nullptr) Parent()->Invalidate();
}

void TRivTimerSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TSpeedButton::MouseUp(Button, Shift, X, Y);
  // Any release stops the repeats, whichever mouse button it was.
  if (FRepeatTimer != nullptr) FRepeatTimer->SetEnabled(false);
  if (Parent() != nullptr) Parent()->Invalidate();
}

// Each tick clicks again while the button is held. If a click throws, the timer is stopped before
// rethrowing, so the failing click is not retried every 100 ms.
void TRivTimerSpeedButton::TimerExpired() {
  FRepeatTimer->SetInterval(100);
  // Held: pressed, and the mouse has not been let go elsewhere.
  if (FState == bsDown && FDragging) {
    try {
      Click();
    } catch (...) {
      FRepeatTimer->SetEnabled(false);
      throw;
    }
  }
}

void TRivTimerSpeedButton::MouseEnter() {
  FHasMouse = true;
  TSpeedButton::MouseEnter();
}

void TRivTimerSpeedButton::MouseLeave() {
  FHasMouse = false;
  TSpeedButton::MouseLeave();
}

void TRivTimerSpeedButton::Paint() {
  TRect r = ClientRect();
  bool down = FState == bsDown;
  TCanvas* c = Canvas();
  // The array is indexed by ButtonDirection. The state is 3 when pressed, 2 when under the mouse,
  // and 1 otherwise.
  static const int parts[] = {SPNP_DOWNHORZ, SPNP_UPHORZ, SPNP_UP, SPNP_DOWN};  // bdLeft, bdRight, bdUp, bdDown
  const int state = down ? 3 : FHasMouse ? 2 : 1;
  // The themed part draws its own arrow.
  // An opaque button paints its background first; a transparent flat one at rest shows its
  // parent's through, with only its arrow drawn.
  if (!Transparent) {
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(r);
  }
  // Theming is tried only when IsWinXP is set. When DrawThemePart returns false, the classic face
  // and arrow are drawn below.
  const bool themed = IsWinXP && DrawThemePart(nullptr, c, "spin", parts[ButtonDirection], state, r);
  // Up and down paint as a plain speed button, whose flat face shows only under the mouse or
  // pressed; the left and right scroll arrows keep theirs unless transparent.
  const bool vertical = ButtonDirection == bdUp || ButtonDirection == bdDown;
  const bool bare = (vertical || Transparent) && Flat() && !down && !FHasMouse;
  if (!themed && !bare) DrawButtonFace(c, r, down, Flat());
  if (!themed && (ButtonDirection == bdLeft || ButtonDirection == bdRight)) {
    // The classic scroll arrows, pointing left or right.
    int cx = r.Left + r.Width() / 2 + (down ? 1 : 0);
    int cy = r.Top + r.Height() / 2 + (down ? 1 : 0);
    c->Pen()->SetColor(Enabled() ? clBtnText : clGrayText);
    for (int i = 0; i < 4; ++i) {
      int x = ButtonDirection == bdLeft ? cx - 2 + i : cx + 1 - i;
      c->MoveTo(x, cy - i);
      c->LineTo(x, cy + i + 1);
    }
  } else if (!themed) {
    DrawGlyphAndCaption(c, r, down);
  }
  // Only the button flagged tbFocusRect draws the rectangle, and only while its parent spin
  // control has focus.
  if (TimeBtnState.Contains(tbFocusRect) && Parent() != nullptr && static_cast<TWinControl*>(Parent())->Focused()) {
    TRect f = Rect(r.Left, r.Top, r.Right, r.Bottom);
    DrawFocusRect(c, &f);
  }
}

// ---- TZirSpinButton ----

TZirSpinButton::TZirSpinButton(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle.Exclude(csAcceptsControls);
  ControlStyle.Exclude(csSetCaption);
  ControlStyle.Include(csOpaque);
  // The buttons exist before SetBounds, because AdjustSize lays them out. The up button starts as
  // the focused one, so SetFocusBtn always has a current button whose flag it can clear.
  FUpButton = CreateButton("ZirSpinUp", bdUp);
  FDownButton = CreateButton("ZirSpinDown", bdDown);
  SetBounds(0, 0, 15, 25);
  FFocusedButton = FUpButton;
  FUpButton->TimeBtnState.Include(tbFocusRect);
}

TRivTimerSpeedButton* TZirSpinButton::CreateButton(const char* Resource, TButtonDirection Direction) {
  auto* b = New<TRivTimerSpeedButton>(this);
  // The handler compares with FUpButton at click time, so it picks the right event even though
  // FUpButton is still unset while the first button is being created.
  b->OnClick = [this, b](TObject*) {
    TNotifyEvent& e = b == FUpButton ? OnUpClick : OnDownClick;
    if (e) e(this);
  };
  b->OnMouseDown = [this, b](TObject*, TMouseButton Button, TShiftState, int, int) {
    if (Button == mbLeft) BtnMouseDown(b);
  };
  b->TimeBtnState = {tbAllowTimer};
  TBitmap glyph;
  glyph.LoadFromResourceName(Resource);
  b->SetGlyph(&glyph);
  b->SetNumGlyphs(1);
  b->ButtonDirection = Direction;
  b->SetParent(this);
  return b;
}

// Focus goes to the linked focus control when that control can take it. Otherwise it goes to the
// spin control itself, if that is a tab stop.
void TZirSpinButton::BtnMouseDown(TRivTimerSpeedButton* Button) {
  SetFocusBtn(Button);
  if (FFocusControl != nullptr && FFocusControl->TabStop && FFocusControl->CanFocus() && !FFocusControl->Focused())
    FFocusControl->SetFocus();
  else if (TabStop && !Focused() && CanFocus())
    SetFocus();
}

void TZirSpinButton::SetFocusBtn(TRivTimerSpeedButton* Button) {
  // The focus flag moves only when the control can take focus and the button changes. The repaint
  // follows only when the control is focused, because that is the only time Paint shows the
  // rectangle.
  if (!TabStop || !CanFocus() || Button == FFocusedButton) return;
  FFocusedButton->TimeBtnState.Exclude(tbFocusRect);
  FFocusedButton = Button;
  FFocusedButton->TimeBtnState.Include(tbFocusRect);
  if (Focused()) Invalidate();
}

// Vertical: width is at least 15, the up button takes the top half, and the down button overlaps
// it by one pixel. With H = 25, up gets height 12, and down starts at 11 with height 14.
// Horizontal: width is at least 20, down is on the left, up is on the right. With W = 20, down is
// 0 to 10 and up starts at 11 with width 10. Layout is skipped while loading.
void TZirSpinButton::AdjustSize(int& W, int& H) {
  if (FUpButton == nullptr || FDownButton == nullptr || ComponentState().Contains(csLoading)) return;
  if (FDirection == spVertical) {
    W = std::max(W, 15);
    int upHeight = H / 2;
    FUpButton->SetBounds(0, 0, W, upHeight);
    FDownButton->SetBounds(0, upHeight - 1, W, H - upHeight + 1);
  } else {
    W = std::max(W, 20);
    FDownButton->SetBounds(0, 0, W / 2, H);
    FUpButton->SetBounds(W / 2 + 1, 0, W / 2, H);
  }
}

void TZirSpinButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  AdjustSize(AWidth, AHeight);
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TZirSpinButton::Loaded() {
  TCustomControl::Loaded();
  // Bounds are reapplied here because AdjustSize skipped the layout during loading.
  SetBounds(Left(), Top(), Width(), Height());
}

void TZirSpinButton::SetDirection(TSpinDirection Value) {
  if (Value == FDirection) return;
  FDirection = Value;
  // Horizontal maps up to a right arrow and down to a left arrow. The width is reset to that
  // direction's default.
  if (Value == spHorizontal) {
    FUpButton->ButtonDirection = bdRight;
    FDownButton->ButtonDirection = bdLeft;
    SetBounds(Left(), Top(), 20, Height());
  } else {
    FUpButton->ButtonDirection = bdUp;
    FDownButton->ButtonDirection = bdDown;
    SetBounds(Left(), Top(), 15, Height());
  }
  Invalidate();
}

// A null glyph restores the painted default arrow. Any other bitmap is handed to the button, with
// its glyph count left as it is.
void TZirSpinButton::SetUpGlyph(TBitmap* Value) {
  if (Value != nullptr) {
    FUpButton->SetGlyph(Value);
    return;
  }
  TBitmap glyph;
  glyph.LoadFromResourceName("ZirSpinUp");
  FUpButton->SetGlyph(&glyph);
  FUpButton->SetNumGlyphs(1);
}

void TZirSpinButton::SetDownGlyph(TBitmap* Value) {
  if (Value != nullptr) {
    FDownButton->SetGlyph(Value);
    return;
  }
  TBitmap glyph;
  glyph.LoadFromResourceName("ZirSpinDown");
  FDownButton->SetGlyph(&glyph);
  FDownButton->SetNumGlyphs(1);
}

void TZirSpinButton::SetFocusControl(TWinControl* Value) {
  FFocusControl = Value;
  // FreeNotification makes Notification clear FFocusControl when that control is freed.
  if (Value != nullptr) Value->FreeNotification(this);
}

void TZirSpinButton::SetIsWinXP(bool Value) {
  FIsWinXP = Value;
  FUpButton->IsWinXP = Value;
  FDownButton->IsWinXP = Value;
}

void TZirSpinButton::SetFlat(bool Value) {
  FUpButton->SetFlat(Value);
  FDownButton->SetFlat(Value);
}

void TZirSpinButton::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TZirSpinButton::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    // DLGC_WANTARROWS keeps the dialog from using the arrow keys for navigation, so that KeyDown
    // receives them.
    case WM_GETDLGCODE:
      Message.Result = DLGC_WANTARROWS;
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TCustomControl::WndProc(Message);
      // The focused button is repainted so that its focus rectangle follows the control's focus.
      FFocusedButton->Invalidate();
      return;
    default:
      TCustomControl::WndProc(Message);
  }
}

void TZirSpinButton::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  switch (Key) {
    // An arrow key moves the focus flag to its button and clicks it once. Space clicks whichever
    // button holds the flag.
    case VK_UP:
      SetFocusBtn(FUpButton);
      FUpButton->Click();
      break;
    case VK_DOWN:
      SetFocusBtn(FDownButton);
      FDownButton->Click();
      break;
    case VK_SPACE:
      FFocusedButton->Click();
      break;
    default:
      break;
  }
}

void TZirSpinButton::Paint() {
  // Transparent buttons stand on the colour of the edit that holds them.
  Canvas()->Brush()->SetColor(FTransparent && Parent() != nullptr ? Parent()->Color() : clBtnFace);
  Canvas()->FillRect(ClientRect());
}

void TZirSpinButton::SetTransparent(bool Value) {
  FTransparent = Value;
  FUpButton->Transparent = Value;
  FDownButton->Transparent = Value;
  Invalidate();
  FUpButton->Invalidate();
  FDownButton->Invalidate();
}

// ---- TZirSpinEdit ----

TZirSpinEdit::TZirSpinEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
  // The button is created before the text and bounds are set. The final SetBounds places the
  // button and computes the edit rect.
  FButton = New<TZirSpinButton>(this);
  FButton->SetBounds(0, 0, 15, 17);
  FButton->SetParent(this);
  FButton->SetFocusControl(this);
  FButton->OnUpClick = [this](TObject*) { UpButtonClick(); };
  FButton->OnDownClick = [this](TObject*) { DownButtonClick(); };
  ControlStyle.Exclude(csSetCaption);
  SetText("0");
  SetBounds(Left(), Top(), Width(), Height());
}

// Empty text reads as 0. Decimal digits beyond the int range read as the nearest end, so
// "-99999999999" gives INT32_MIN. Any other unreadable text, including a lone "+", reads as
// MinValue.
int TZirSpinEdit::Value() const {
  String t = Trim(Text());
  if (t.empty()) return 0;
  int v = 0;
  if (TryStrToInt(t, v)) return v;
  // Decimal digits past the 32-bit range still name an integer: it reads as the nearest end,
  // so that leaving clamps it into the range and a step goes on from there.
  const size_t digits = t[0] == '-' || t[0] == '+' ? 1 : 0;
  if (t.size() > digits && std::all_of(t.begin() + digits, t.end(), IsNumber)) return t[0] == '-' ? INT32_MIN : INT32_MAX;
  return MinValue;
}

void TZirSpinEdit::SetValue(int AValue) {
  // The bounds may be given in either order. For example, with MinValue 10 and MaxValue 0, 15
  // clamps to 10.
  if (MinValue != MaxValue) AValue = std::clamp(AValue, std::min(MinValue, MaxValue), std::max(MinValue, MaxValue));
  SetText(IntToStr(AValue));
  if (!EditorEnabled) SelectAll();
}

double TZirSpinEdit::FloatValue() const {
  Extended v = 0;
  // Text that does not parse as a float reads as MinValue.
  return TryStrToFloat(Trim(Text()), v) ? static_cast<double>(v) : MinValue;
}

void TZirSpinEdit::SetFloatValue(double AValue) {
  if (MinFloatValue != MaxFloatValue) {
    const double low = std::min(MinFloatValue, MaxFloatValue), high = std::max(MinFloatValue, MaxFloatValue);
    // No number within a range stands for its low end, as an unreadable text does.
    AValue = std::isnan(AValue) ? low : std::clamp(AValue, low, high);
  }
  // A positive precision gives fixed decimals: 2.5 with precision 2 shows "2.50".
  SetText(FPrecision > 0 ? FloatToStrF(AValue, ffFixed, 15, FPrecision) : FloatToStr(AValue));
}

TDateTime TZirSpinEdit::DateValue() const {
  String t = Trim(Text());
  // Empty text or "0" reads as the current date and time. Text that does not parse reads as
  // MinDateValue.
  if (t.empty() || t == "0") return Now();
  TDateTime v = 0;
  return ParseDateTimeLocale(t, v) ? v : MinDateValue;
}

// The caret is restored so that repeated steps keep changing the same field, since StepDate and
// StepTime choose the field by caret position.
void TZirSpinEdit::ShowKeepingCaret(const String& S) {
  int caret = SelStart();
  SetText(S);
  SetSelStart(caret);
}

void TZirSpinEdit::SetDateValue(TDateTime AValue) {
  FDateValue = AValue;
  // While loading, the value is only stored. Loaded shows it once loading ends.
  if (ComponentState().Contains(csLoading)) return;
  if (MinDateValue != MaxDateValue) FDateValue = std::clamp(FDateValue, MinDateValue, MaxDateValue);
  ShowKeepingCaret(DateToStr(FDateValue));
}

TDateTime TZirSpinEdit::TimeValue() const {
  TDateTime v = 0;
  // An unreadable time reads as 0, which is midnight.
  return TryReadTime(Text(), v) ? v : 0;
}

void TZirSpinEdit::SetTimeValue(TDateTime AValue) {
  FTimeValue = AValue;
  if (ComponentState().Contains(csLoading)) return;
  // A time is clamped to the same MinDateValue and MaxDateValue range that dates use.
  if (MinDateValue != MaxDateValue) FTimeValue = std::clamp(FTimeValue, MinDateValue, MaxDateValue);
  // Without seconds, a time shows as hours and two-digit minutes, for example 9:05.
  ShowKeepingCaret(ShowSeconds ? TimeToStr(FTimeValue) : FormatDateTime("h:nn", FTimeValue));
}

// Rewrites the text as the current type's value through its setter, which clamps. CM_EXIT uses
// this for out-of-range values.
void TZirSpinEdit::ShowValue() {
  switch (FSpinType) {
    case sptNormal: SetValue(Value()); break;
    case sptFloat: SetFloatValue(FloatValue()); break;
    case sptDate: SetDateValue(DateValue()); break;
    case sptTime: SetTimeValue(TimeValue()); break;
  }
}

void TZirSpinEdit::SetSpinType(TZirSpinType Value) {
  // The value is read in the old type's form, then shown in the new one's.
  TZirSpinType old = FSpinType;
  // A float source is read by FloatValue, and an integer or float target otherwise by Value; date
  // and time targets take 0, which they do not use. Going from float to integer truncates: "2.7"
  // becomes 2.
  double number = old == sptFloat ? FloatValue() : Value == sptNormal || Value == sptFloat ? this->Value() : 0;
  FSpinType = Value;
  switch (Value) {
    case sptNormal: SetValue(static_cast<int>(number)); break;
    case sptFloat: SetFloatValue(number); break;
    // A date keeps its parsed text when the type was already date. Otherwise it takes the stored
    // FDateValue, or the current moment when that is 0.
    case sptDate: SetDateValue(old == sptDate ? DateValue() : FDateValue != 0 ? FDateValue : Now()); break;
    case sptTime: SetTimeValue(old == sptTime ? TimeValue() : FTimeValue); break;
  }
}

void TZirSpinEdit::SetPrecision(int Value) {
  FPrecision = Value;
  if (FSpinType == sptFloat) SetFloatValue(FloatValue());
}

void TZirSpinEdit::Loaded() {
  TCustomMaskEdit::Loaded();
  // Date and time values stored during loading are shown now. SetSpinType then re-reads the text
  // and shows it in the current type's form.
  if (FSpinType == sptDate) SetDateValue(FDateValue);
  if (FSpinType == sptTime) SetTimeValue(FTimeValue);
  SetSpinType(FSpinType);
}

void TZirSpinEdit::SetDirection(TSpinDirection Value) {
  FButton->SetDirection(Value);
  SetBounds(Left(), Top(), Width(), Height());
}

void TZirSpinEdit::SetEditAlign(TEditAlign Value) {
  if (Value == FEditAlign) return;
  FEditAlign = Value;
  Alignment = Value == eaRight ? taRightJustify : Value == eaCenter ? taCenter : taLeftJustify;
  UpdateView();
}

void TZirSpinEdit::SetSpinFlat(bool Value) {
  FSpinFlat = Value;
  FButton->SetFlat(Value);
}

void TZirSpinEdit::SetSpinTransparent(bool Value) {
  FSpinTransparent = Value;
  SetBounds(Left(), Top(), Width(), Height());
  FButton->SetTransparent(Value);
}

void TZirSpinEdit::SetIsWinXP(bool Value) {
  FIsWinXP = Value;
  FButton->SetIsWinXP(Value);
}

int TZirSpinEdit::MinHeight() const {
  int h = FontTextHeight(Font());
  // A single border adds four border heights to the font's text height.
  if (BorderStyle == bsSingle) h += 4 * kBorderHeight;
  return h + ExtraEditHeight(Font()) + 2;
}

void TZirSpinEdit::SetEditRect() {
  // The formatting rect leaves room for the button on the right and is inset by 3 when there is no
  // single border.
  int inset = BorderStyle == bsSingle ? 0 : 3;
  FEditRect = Rect(inset, inset, ClientWidth() - FButton->Width() - inset - 2, ClientHeight() + 1);
  SetFormattingRect(FEditRect);
}

void TZirSpinEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // The height never drops below MinHeight. The button check is needed because FButton may still
  // be null when SetBounds runs.
  TCustomMaskEdit::SetBounds(ALeft, ATop, AWidth, std::max(AHeight, MinHeight()));
  if (FButton == nullptr) return;
  TRect b = EmbeddedButtonBounds(Width(), Height(), FButton->Width(), Ctl3D, BorderStyle == bsSingle);
  FButton->SetBounds(b.Left, b.Top, b.Width(), b.Height());
  SetEditRect();
}

void TZirSpinEdit::UpButtonClick() { UpClick(false); }

void TZirSpinEdit::DownButtonClick() { DownClick(false); }

// A read-only edit beeps and does not step. Page matters only for floats, which then step by 1.0.
// An integer step saturates at the int range, and SetValue then clamps it to MinValue..MaxValue.
void TZirSpinEdit::UpClick(bool Page) {
  if (ReadOnly()) {
    MessageBeep(0);
    return;
  }
  switch (FSpinType) {
    case sptNormal: SetValue(SteppedValue(Value(), Increment, 1)); break;
    case sptFloat: SetFloatValue(FloatValue() + (Page ? 1.0 : IncrementFloat)); break;
    case sptDate: StepDate(1); break;
    case sptTime: StepTime(1); break;
  }
}

void TZirSpinEdit::DownClick(bool Page) {
  if (ReadOnly()) {
    MessageBeep(0);
    return;
  }
  switch (FSpinType) {
    case sptNormal: SetValue(SteppedValue(Value(), Increment, -1)); break;
    case sptFloat: SetFloatValue(FloatValue() - (Page ? 1.0 : IncrementFloat)); break;
    case sptDate: StepDate(-1); break;
    case sptTime: StepTime(-1); break;
  }
}

void TZirSpinEdit::StepDate(int Sign) {
  // Which of day, month and year each field holds, from the order of their letters in the
  // short date format.
  String fmt = UpperCase(FormatSettings.ShortDateFormat);
  // std::string::find returns npos for a missing letter, so that letter sorts last in the order
  // below.
  FUsDates = fmt.find('M') < fmt.find('D');
  // Sorting by position gives the field order: "DD.MM.YYYY" gives D, M, Y and "M/D/YYYY" gives M,
  // D, Y.
  std::vector<std::pair<size_t, char>> order = {{fmt.find('D'), 'D'}, {fmt.find('M'), 'M'}, {fmt.find('Y'), 'Y'}};
  std::sort(order.begin(), order.end());
  const String text = Text();
  const int caret = SelStart();
  const int first = PosOf(FormatSettings.DateSeparator, text, 1);
  const int second = PosOf(FormatSettings.DateSeparator, text, 2);
  // A caret before the first separator picks field 0, before the second picks field 1, and
  // anywhere else picks field 2.
  int field = 2;
  if (first > 0 && caret < first) field = 0;
  else if (second > 0 && caret < second) field = 1;
  TDateTime d = DateValue();
  Word y, m, dd;
  DecodeDate(d, y, m, dd);
  switch (order[static_cast<size_t>(field)].second) {
    case 'D':
      d += Sign;
      break;
    case 'M': {
      // Stepping by a count of months carries the year. For example, the 31st of a month stepped
      // into a 30-day month is clamped to day 30. The time-of-day fraction d - floor(d) is kept.
      int months = y * 12 + (m - 1) + Sign;
      Word ny = static_cast<Word>(months / 12), nm = static_cast<Word>(months % 12 + 1);
      d = EncodeDate(ny, nm, std::min<Word>(dd, DaysInAMonth(ny, nm))) + (d - std::floor(d));
      break;
    }
    default:
      // A year keeps its month and day (29 February has none in most years).
      d = EncodeDate(static_cast<Word>(y + Sign), m, dd) + (d - std::floor(d));
      break;
  }
  SetDateValue(d);
}

void TZirSpinEdit::StepTime(int Sign) {
  const String text = Text();
  const int caret = SelStart();
  const int first = PosOf(FormatSettings.TimeSeparator, text, 1);
  const int second = PosOf(FormatSettings.TimeSeparator, text, 2);
  TDateTime step;
  // Before the first separator the hours step. At or after the second separator the seconds step,
  // when they are shown. Anything else, including text with no separator, steps the minutes.
  if (caret < first) step = EncodeTime(static_cast<Word>(IncrementHours), 0, 0, 0);
  else if (ShowSeconds && second > 0 && caret >= second) step = EncodeTime(0, 0, static_cast<Word>(IncrementSeconds), 0);
  else step = EncodeTime(0, static_cast<Word>(IncrementMinutes), 0, 0);
  TDateTime t = TimeValue();
  if (Sign > 0) {
    t += step;
  } else {
    // Down wraps within the day.
    t = t + 1 - step;
    if (t > 1) t -= 1;
  }
  SetTimeValue(t);
}

bool TZirSpinEdit::IsValidChar(char& Key) {
  // Backspace is accepted only while the editor is enabled.
  if (Key == '\b') return EditorEnabled;
  const TFormatSettings& fs = FormatSettings;
  const unsigned char k = static_cast<unsigned char>(Key);
  const bool control = k < 32;
  // The base set is the separators, digits, minus, and control characters other than Enter. The
  // checks below narrow it per spin type.
  bool valid = Key == fs.DecimalSeparator || Key == fs.ThousandSeparator || Key == fs.TimeSeparator ||
               Key == fs.DateSeparator || IsNumber(Key) || Key == '-' || (control && Key != '\r');
  const bool numeric = FSpinType == sptNormal || FSpinType == sptFloat;
  auto passesAsNumberChar = [&] { return Key == fs.DecimalSeparator || Key == fs.ThousandSeparator || Key == '-' || Key == '+'; };
  // A time or date separator outside its own type passes only in a numeric edit, and only if it is
  // also a number character, such as a separator equal to the decimal one.
  if (Key == fs.TimeSeparator && FSpinType != sptTime) valid = valid && numeric && passesAsNumberChar();
  if (Key == fs.DateSeparator && FSpinType != sptDate) valid = valid && numeric && passesAsNumberChar();
  const String text = Text();
  if (Key == '-') {
    if (SelStart() != 0) valid = false;
    const int minus = PosOf('-', text);
    // Minus is allowed only at the start, and only if any existing minus lies inside the
    // selection, which the keystroke will replace. The 1-based position minus is turned into a
    // 0-based index for this check.
    if (minus > 0 && !(minus - 1 >= SelStart() && minus - 1 < SelStart() + SelLength())) valid = false;
  }
  // Control characters (Ctrl+C, Ctrl+V, Escape) stay valid in an integer edit as well.
  if (FSpinType == sptNormal) valid = valid && (IsNumber(Key) || Key == '-' || control);
  if (FSpinType == sptFloat && Key != 27 && Key != '\r') {
    // A thousands separator that differs from the decimal separator is refused in a float edit.
    if (Key == fs.ThousandSeparator && Key != fs.DecimalSeparator) valid = false;
    const int dec = PosOf(fs.DecimalSeparator, text);
    if (Key == fs.DecimalSeparator && dec > 0 && !(dec - 1 >= SelStart() && dec - 1 < SelStart() + SelLength()))
      valid = false;
    // With precision 2, "1.25" gives dec = 2 and size 4 >= 2 + 2, so a third decimal typed at the
    // end is refused.
    if (FPrecision > 0 && dec > 0 && !control && SelStart() >= dec && SelLength() == 0 &&
        static_cast<int>(text.size()) >= dec + FPrecision)
      valid = false;
  }
  if (FSpinType == sptTime && Key == fs.TimeSeparator) {
    int count = static_cast<int>(std::count(text.begin(), text.end(), fs.TimeSeparator));
    // A time takes at most two separators, so a third is refused.
    if (count > 1) valid = false;
  }
  // With the editor disabled, only control characters other than backspace get through.
  if (!EditorEnabled) valid = control && Key != '\b';
  return valid;
}

void TZirSpinEdit::KeyDown(Word& Key, TShiftState Shift) {
  switch (Key) {
    // Page keys step floats by 1.0, and arrow keys step by the increment. Setting Key to 0 keeps
    // the base edit from also moving the caret.
    case VK_PRIOR: UpClick(true); Key = 0; break;
    case VK_NEXT: DownClick(true); Key = 0; break;
    case VK_UP: UpClick(false); Key = 0; break;
    case VK_DOWN: DownClick(false); Key = 0; break;
    case VK_RETURN:
      if (ReturnIsTab) {
        // A key posted to the window would reach the edit alone; the Tab must reach the form too.
        PostMessage(Handle(), ReturnTabMessage(), 0, 0);
        Key = 0;
      }
      break;
    case VK_DELETE:
      if (!EditorEnabled) Key = 0;
      break;
    default:
      break;
  }
  const bool pasteOrCut = (Shift.Contains(ssCtrl) && (Key == 'V' || Key == 'X')) ||
                          (Shift.Contains(ssShift) && (Key == VK_INSERT || Key == VK_DELETE));
  // Paste and cut shortcuts are swallowed when editing is disabled or the edit is read-only.
  if (pasteOrCut && (!EditorEnabled || ReadOnly())) Key = 0;
  if (Key != 0) TCustomMaskEdit::KeyDown(Key, Shift);
}

void TZirSpinEdit::KeyPress(char& Key) {
  if (!IsValidChar(Key)) {
    // A refused character is turned into 0 so that the base edit ignores it.
    Key = 0;
    MessageBeep(0);
    return;
  }
  TCustomMaskEdit::KeyPress(Key);
}

// The same rule as the setters applies: a range with equal bounds means no range.
bool TZirSpinEdit::OutOfRange() const {
  switch (FSpinType) {
    case sptNormal: return MinValue != MaxValue && (Value() < MinValue || Value() > MaxValue);
    case sptFloat:
      return MinFloatValue != MaxFloatValue && (FloatValue() < MinFloatValue || FloatValue() > MaxFloatValue);
    case sptDate: return MinDateValue != MaxDateValue && (DateValue() < MinDateValue || DateValue() > MaxDateValue);
    case sptTime: return MinDateValue != MaxDateValue && (TimeValue() < MinDateValue || TimeValue() > MaxDateValue);
  }
  return false;
}

UINT TZirSpinEdit::ReturnTabMessage() {
  // The message id is registered once, on first use, and kept in a static.
  static const UINT message = RegisterWindowMessage("ZirSpinEditReturnTab");
  return message;
}

void TZirSpinEdit::WndProc(TMessage& Message) {
  if (Message.Msg == ReturnTabMessage()) {
    // The Tab that Enter stands for, delivered as a typed key is: the form moves on.
    if (Visible()) KeyInput(this, WM_KEYDOWN, VK_TAB);
    return;
  }
  switch (Message.Msg) {
    case WM_CHAR:
      // A character of several bytes arrives one byte per message. None of the edit's types
      // takes a character outside ASCII: it is refused whole, with one beep once its last
      // byte is in. Each byte is consumed, so that the window system's own edit does not type
      // it either.
      if (static_cast<unsigned char>(Message.WParam) >= 0x80) {
        String whole;
        if (FTypedChar.Add(static_cast<char>(Message.WParam), whole)) MessageBeep(0);
        Message.WParam = 0;
        Message.Result = 0;
        return;
      }
      FTypedChar.Clear();
      // The keypad's point (an extended key) types the regional decimal separator.
      if (ExcelStyleDecimalSeparator && Message.WParam == '.' && (Message.LParam & (1 << 22)) != 0)
        Message.WParam = static_cast<unsigned char>(FormatSettings.DecimalSeparator);
      break;
    case WM_PASTE:
    case WM_CUT:
      // Paste and cut are dropped without reaching the base edit when editing is disabled or the
      // edit is read-only.
      if (!EditorEnabled || ReadOnly()) return;
      break;
    case WM_SIZE:
      TCustomMaskEdit::WndProc(Message);
      // The edit rect depends on the client size, so it is recomputed after each resize.
      SetEditRect();
      return;
    case CM_ENTER:
      TCustomMaskEdit::WndProc(Message);
      // AutoSelect selects everything on entry unless the entry came from a left mouse press, so a
      // click can place the caret. With the editor disabled it always selects.
      if (AutoSelect && (!(GetKeyState(VK_LBUTTON) < 0) || !EditorEnabled)) SelectAll();
      return;
    case CM_EXIT:
      // Leaving with an out-of-range value rewrites it clamped; the message still goes on to the
      // base edit.
      if (OutOfRange()) ShowValue();
      break;
    default:
      break;
  }
  TCustomMaskEdit::WndProc(Message);
}
