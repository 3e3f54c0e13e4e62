// The calculator drop-down: keypad operations, typed keys with the pop-up closed and open, and
// the display read and written as a number.
#include "grid/dropdowns/RivCalculatorDropdown.h"

#include <cmath>

#include "classlib/GraphicsObjects.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivDropDownButtons.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/dropdowns/RivDropDownStrips.h"

namespace {
// The one text written in place of a number; ApplyPendingOperation, PercentOperation, EnterResult,
// HandleKeyPress and the Backspace and Delete handling all compare the display against it, so the
// display must hold exactly this string to count as an error.
const char* const kError = "Error";

// A number past the range of the display's double, or the formatter's word for one ("INF",
// "NAN"): a digit too many, an overflowing product, a pasted or set value.
bool PastRange(const String& S) {
  // The thousand separators are dropped first so that a money display such as "1,234.5" still
  // parses, assuming ',' is the separator.
  String plain;
  for (char c : S)
    if (c != FormatSettings.ThousandSeparator) plain += c;
  String word = AnsiUpperCase(Trim(plain));
  // One leading sign is removed, so "-INF" and "+NAN" count as the words too.
  if (!word.empty() && (word[0] == '-' || word[0] == '+')) word.erase(0, 1);
  if (word == "INF" || word == "NAN") return true;
  // Text that does not parse, such as "Error" or an empty display, is not past range, so ApplyText
  // leaves it as it is.
  Extended v = 0;
  return TryStrToFloat(plain, v) && !std::isfinite(static_cast<double>(v));
}
}  // namespace

// The keypad is not made here; CreateDropDownForm creates it when the pop-up form exists.
TRivCalculatorDropdown::TRivCalculatorDropdown(TComponent* AOwner)
    : TRivCustomDropDown(AOwner), FCalcButtonAppearance(std::make_unique<TButtonAppearance>()) {}

TRivCalculatorDropdown::~TRivCalculatorDropdown() = default;

void TRivCalculatorDropdown::AfterConstruction() {
  TRivCustomDropDown::AfterConstruction();
  SetDropDownColor(0xFFFFFF);
  SetDropDownWidth(230);
  DropDownHeader()->SetVisible(false);
  DropDownFooter()->SetVisible(false);
  SetEditType(etFloat);
  // FPrevop -1 means no operation is pending, and FCalcClosed stays true until DoBeforeDropDown
  // opens the pop-up.
  FPrevop = -1;
  SetPrecision(2);
  FDecim = 0;
  FCalcClosed = true;
  FMVal = 0;
  FShowThousandSeparator = false;
}

// ---- The pop-up --------------------------------------------------------------------------------

void TRivCalculatorDropdown::CreateDropDownForm() {
  TRivCustomDropDown::CreateDropDownForm();
  if (DropDownForm() == nullptr) return;
  // The panel is created once and kept for later calls, but it is made the drop-down control again
  // and its click handler is set again on every call.
  if (FRivButtonPanel == nullptr) {
    FRivButtonPanel = New<TCustomButtonPanel>(this);
    FRivButtonPanel->SetParent(DropDownForm());
    FRivButtonPanel->SetOwningDropDown(this);
    FRivButtonPanel->SetBounds(0, 0, FRivButtonPanel->Width(), 150);
    FRivButtonPanel->BuildButtons();
  }
  SetDropDownControl(FRivButtonPanel);
  FRivButtonPanel->OnButtonClick = [this](TObject* Sender, int Index) { ButtonClicked(Sender, Index); };
}

void TRivCalculatorDropdown::DoBeforeDropDown() {
  TRivCustomDropDown::DoBeforeDropDown();
  // The pop-up form is not cancelled when it loses activation.
  if (DropDownForm() != nullptr) DropDownForm()->SetCancelOnDeActivate(false);
  if (FRivButtonPanel != nullptr) {
    // The calculator's own appearance is copied into the panel on each opening, so changes made to
    // CalcButtonAppearance show the next time the keypad opens.
    FRivButtonPanel->SetButtonAppearance(FCalcButtonAppearance.get());
    FRivButtonPanel->SetColor(DropDownColor());
    FRivButtonPanel->ArrangeButtons();
  }
  // Opening starts a fresh entry: the next digit replaces the display, and entry begins in the
  // integer part.
  FNewval = true;
  FDecim = 0;
  FCalcClosed = false;
}

bool TRivCalculatorDropdown::PopupClosed() const {
  // The pop-up counts as closed if either the flag says so or the form is hidden.
  return FCalcClosed || (DropDownForm() != nullptr && !DropDownForm()->Visible());
}

void TRivCalculatorDropdown::ApplyText(const String& AValue) {
  // Every write goes through this check, including the writes made by SetValue, SetFloatValue
  // callers and pasted text.
  TRivCustomDropDown::ApplyText(PastRange(AValue) ? String(kError) : AValue);
}

void TRivCalculatorDropdown::ShowNumber(long double V) {
  if (std::isfinite(static_cast<double>(V)))
    SetFloatValue(static_cast<double>(V));
  else
    ApplyText(kError);
}

bool TRivCalculatorDropdown::DisplayFull() const {
  // A MaxLength of 0 or less means no limit; the length is counted in the characters of the
  // String.
  return MaxLength() > 0 && static_cast<int>(Text().size()) >= MaxLength();
}

// ---- Reading the display -------------------------------------------------------------------------

long double TRivCalculatorDropdown::ParseDisplay(bool& Ok) const {
  String s = Text();
  const char thousand = FormatSettings.ThousandSeparator;
  String plain;
  for (char c : s)
    if (c != thousand) plain += c;
  long double v = 0;
  // When parsing fails, Ok is false and 0 is returned.
  Ok = TryStrToFloat(plain, v);
  return Ok ? v : 0;
}

// A display that does not read as a number counts as 0.
long double TRivCalculatorDropdown::ParseDisplay() const {
  bool ok = false;
  return ParseDisplay(ok);
}

long double TRivCalculatorDropdown::Value() {
  // An empty display is written as "0" before it is read, which is why Value is not const.
  if (Text().empty()) ApplyText("0");
  return ParseDisplay();
}

// "%g" keeps six significant digits, so 1234567 is written as "1.23457e+06".
void TRivCalculatorDropdown::SetValue(long double Value) { ApplyText(::Format("%g", {static_cast<double>(Value)})); }

void TRivCalculatorDropdown::SetShowThousandSeparator(bool Value) {
  if (FShowThousandSeparator == Value) return;
  FShowThousandSeparator = Value;
  SetEditType(Value ? etMoney : etFloat);
  // The current value is written again so the display takes up the new edit type's format at once.
  SetFloatValue(FloatValue());
}

// ---- Operations ----------------------------------------------------------------------------------

void TRivCalculatorDropdown::ApplyPendingOperation() {
  // An empty display or "Error" takes part as 0.
  if (Text().empty() || Text() == kError) ApplyText("0");
  const long double a = ParseDisplay();
  long double result = FPrevval;
  // FPrevop 0 adds, 1 multiplies, 2 subtracts and 3 divides; with -1 the display itself becomes
  // the stored operand, which is how the first operator stores its left-hand number.
  switch (FPrevop) {
    case 0: result = FPrevval + a; break;
    case 1: result = FPrevval * a; break;
    case 2: result = FPrevval - a; break;
    case 3:
      // Division by zero clears the stored operand and shows "Error" without touching FNewval.
      if (a == 0) {
        FPrevval = 0;
        ApplyText(kError);
        return;
      }
      result = FPrevval / a;
      break;
    default: result = ParseDisplay(); break;
  }
  // A result beyond what the display can hold is an error, as a division by zero is.
  if (!std::isfinite(static_cast<double>(result))) {
    FPrevval = 0;
    ApplyText(kError);
    return;
  }
  FPrevval = result;
  SetFloatValue(static_cast<double>(FPrevval));
  // The next digit starts a new number instead of extending the result.
  FNewval = true;
}

void TRivCalculatorDropdown::CalcResult() {
  ApplyPendingOperation();
  if (Text().empty()) ApplyText("0");
  // With no operation pending, a second "=" only reads the display back, and "Error" leaves
  // FPrevval at the 0 set by ApplyPendingOperation.
  FPrevop = -1;
  if (Text() != kError) FPrevval = ParseDisplay();
}

// Enter takes the result, except over "Error": "=" would read it as 0 and leave a number the
// user never typed, so the display stays "Error" (a grid cell then keeps its value).
void TRivCalculatorDropdown::EnterResult() {
  if (Text() != kError) CalcResult();
}

void TRivCalculatorDropdown::PercentOperation() {
  if (Text().empty() || Text() == kError) ApplyText("0");
  const long double x = ParseDisplay();
  // The display becomes a percentage of the stored operand while the pending operation stays: 200
  // + 5 % gives 200*5/100 = 10, and "=" then gives 200 + 10 = 210.
  ApplyText(::Format("%g", {static_cast<double>(FPrevval * x / 100)}));
}

void TRivCalculatorDropdown::ButtonClicked(TObject*, int Index) {
  // Indexes outside the panel's buttons are ignored; the operation is chosen by the button's Tag,
  // not by its position.
  if (FRivButtonPanel == nullptr || Index < 0 || Index >= FRivButtonPanel->Buttons()->Count()) return;
  BeforeCalcInput();
  Operation(FRivButtonPanel->Buttons()->Items(Index)->Tag);
}

void TRivCalculatorDropdown::Operation(int Tag) {
  // Operators, sign, clear, "=" and "%" end decimal entry; the separator (15) and the digits keep
  // it.
  if ((Tag >= 10 && Tag <= 14) || (Tag >= 16 && Tag <= 18)) FDecim = 0;
  // Digits, the sign and the separator are refused once the display is full.
  if (((Tag >= 0 && Tag <= 9) || Tag == 14 || Tag == 15) && DisplayFull()) return;
  const String dec(1, FormatSettings.DecimalSeparator);
  if (Tag >= 0 && Tag <= 9) {
    double v = FloatValue();
    // A digit replaces the display when it reads 0 with no decimals typed, or when a new number is
    // due.
    if ((v == 0 && FDecim == 0) || FNewval) {
      ApplyText(IntToStr(Tag));
      FNewval = false;
    } else {
      // A digit extends the magnitude; a negative number stays negative.
      const double sign = v < 0 || Text().find('-') != String::npos ? -1.0 : 1.0;
      const double magnitude = std::fabs(v);
      double next = magnitude;
      if (FDecim <= 0) {
        // Integer entry shifts left: 12 then 3 gives 12*10 + 3 = 123.
        next = magnitude * 10 + Tag;
      } else {
        // Decimal entry adds at the current place: after the separator FDecim is 10, so 12 then 5
        // gives 12.5 and FDecim becomes 100; 3 then gives 12.53.
        next = magnitude + Tag / static_cast<double>(FDecim);
        FDecim *= 10;
      }
      ShowNumber(sign * next);
    }
  } else {
    switch (Tag) {
      // Each operator first settles the pending one, so 2 + 3 * 4 = becomes (2+3)*4 = 20.
      case 10: ApplyPendingOperation(); FPrevop = 0; break;
      case 11: ApplyPendingOperation(); FPrevop = 2; break;
      case 12: ApplyPendingOperation(); FPrevop = 1; break;
      case 13: ApplyPendingOperation(); FPrevop = 3; break;
      case 14: {
        const String s = Text();
        // A display holding '-' loses its first character; any other display gets '-' put in
        // front.
        if (s.find('-') != String::npos)
          ApplyText(s.substr(1));
        else
          ApplyText("-" + s);
        break;
      }
      case 15:
        // The separator is appended only once; FDecim 10 places the next digit in the first
        // decimal.
        if (Text().find(dec) == String::npos) ApplyText(Text() + dec);
        FDecim = 10;
        // For a new number the display restarts at "0", so a following 5 makes 0 + 5/10 = 0.5.
        if (FNewval) ApplyText("0");
        FNewval = false;
        break;
      // These tags clear the display, the stored operand and any pending operation.
      case 16: case 30: case 32:
        ApplyText("0");
        FPrevval = 0;
        FPrevop = -1;
        break;
      case 17: CalcResult(); break;
      case 18: PercentOperation(); break;
      case 31:
        // Removing the last digit is allowed only while no operation is pending: 123 becomes "12".
        if (FPrevop < 0) {
          const String s = FloatToStr(FloatValue());
          // A number large enough to be written with an exponent loses its last digit, not the
          // exponent's.
          if (s.find_first_of("eE") != String::npos)
            ShowNumber(std::trunc(FloatValue() / 10));
          else
            ApplyText(s.substr(0, s.size() - 1));
        }
        break;
      // The memory tags: 33 clears the memory, 34 recalls it, 35 stores the display and 36 adds
      // the display to it; Value writes "0" into an empty display first.
      case 33: FMVal = 0; break;
      case 34: ShowNumber(FMVal); break;
      case 35: FMVal = Value(); break;
      case 36: FMVal += Value(); break;
      case 37: {
        const double v = FloatValue();
        // The square root of a negative number and the reciprocal of 0 both show "Error".
        if (v >= 0) ShowNumber(std::sqrt(v)); else ApplyText(kError);
        break;
      }
      case 38: {
        const double v = FloatValue();
        if (v != 0) ShowNumber(1 / v); else ApplyText(kError);
        break;
      }
      default: break;
    }
  }
  // Every tag that reaches this point, unknown ones included, marks the control modified.
  SetModifiedFlag(true);
}

// ---- Keys ----------------------------------------------------------------------------------------

bool TRivCalculatorDropdown::HandleKeyPress(char Key) {
  // A read-only calculator keeps its value: typed keys neither calculate nor write.
  if (ReadOnly()) return false;
  const char dec = FormatSettings.DecimalSeparator;
  // With the keypad closed, operator keys typed into the edit act like the keypad's operators;
  // unlike the keypad's C, 'C' here keeps the stored operand.
  if (PopupClosed()) {
    switch (Key) {
      case '\r': EnterResult(); break;
      case '=': CalcResult(); break;
      case '%': PercentOperation(); break;
      case '*': ApplyPendingOperation(); FPrevop = 1; break;
      case '+': ApplyPendingOperation(); FPrevop = 0; break;
      case '-': ApplyPendingOperation(); FPrevop = 2; break;
      case '/': ApplyPendingOperation(); FPrevop = 3; break;
      case 'C': case 'c':
        ApplyText("0");
        FNewval = true;
        FPrevop = -1;
        break;
      default: break;
    }
  }
  // Only digits, the decimal separator, Backspace and '-' reach the edit; every other character is
  // consumed.
  if (!IsDigit(Key) && Key != dec && Key != '\b' && Key != '-') return false;
  const String display = Text();
  // "Error" reads as 0 for a digit, which starts a new number.
  if ((display == "0" || display == kError || FNewval) && IsDigit(Key)) {
    ApplyText(String(1, Key));
    // The caret goes just after the new digit, past any prefix the display carries.
    SetSelStart(PrefixLength() + 1);
    FNewval = false;
    return false;
  }
  // Backspace on a single character leaves "0" instead of an empty display.
  if (display.size() == 1 && Key == '\b') {
    ApplyText("0");
    SetSelStart(PrefixLength() + 1);
    return false;
  }
  if (Key == FormatSettings.ThousandSeparator) return false;
  if (Key == dec && display.find(dec) != String::npos) {
    // The number has its separator already: typing it again goes on with the decimals.
    SelectAfterDecimal();
    return false;
  }
  // True lets the base edit insert the character.
  return true;
}

void TRivCalculatorDropdown::WndProc(TMessage& Message) {
  // While FPopupKey is set, the character handed on by PopupKeyPress takes the normal edit path
  // below instead of coming back here.
  if (Message.Msg == WM_CHAR && !FPopupKey && !PopupClosed()) {
    // The edit keeps the keyboard while the keypad is up: its characters are the pop-up's.
    char key = static_cast<char>(Message.WParam);
    PopupKeyPress(key);
    // Clearing WParam drops the character so the edit does not insert it a second time.
    Message.WParam = 0;
    Message.Result = 0;
    return;
  }
  if (Message.Msg == WM_CHAR) {
    if (!HandleKeyPress(static_cast<char>(Message.WParam))) {
      Message.WParam = 0;
      Message.Result = 0;
      return;
    }
    TRivCustomDropDown::WndProc(Message);
    // A typed digit can carry the number past the display's range.
    if (PastRange(Text())) ApplyText(kError);
    return;
  }
  TRivCustomDropDown::WndProc(Message);
  // A Delete that leaves the display empty or reading "Error" writes "0".
  if (Message.Msg == WM_KEYDOWN && Message.WParam == VK_DELETE && (Text().empty() || Text() == kError)) ApplyText("0");
}

void TRivCalculatorDropdown::PopupKeyPress(char& Key) {
  // Backspace was handled when its key went down.
  if (Key == '\b') return;
  FPopupKey = true;
  TRivCustomDropDown::PopupKeyPress(Key);
  FPopupKey = false;
  BeforeCalcInput();
  const char dec = FormatSettings.DecimalSeparator;
  // A typed separator is appended to the text directly, and only when the display has none.
  if (Key == dec && Text().find(dec) == String::npos) ApplyText(Text() + dec);
  if (IsDigit(Key) && DisplayFull()) return;
  switch (Key) {
    case '\r':
      EnterResult();
      // Enter takes the result and closes without cancelling; Escape closes with cancel.
      CloseDropDown(false);
      break;
    case 27: CloseDropDown(true); break;
    // The typed operators map onto the same tags the keypad buttons use.
    case '%': Operation(18); break;
    case '*': Operation(12); break;
    case '+': Operation(10); break;
    case '-': Operation(11); break;
    case '/': Operation(13); break;
    case '=': Operation(17); break;
    // Unlike the 'C' typed into the edit with the keypad closed, this one also clears the stored
    // operand.
    case 'C': case 'c':
      ApplyText("0");
      FPrevval = 0;
      FNewval = true;
      FPrevop = -1;
      break;
    default:
      if (IsDigit(Key)) FNewval = false;
      break;
  }
}

void TRivCalculatorDropdown::PopupKeyDown(Word& Key, TShiftState Shift) {
  // Enter ends with the result: "=" runs before the base closes the pop-up.
  if (Key == VK_RETURN && !PopupClosed()) EnterResult();
  TRivCustomDropDown::PopupKeyDown(Key, Shift);
  // Tab and F4 close the pop-up, keeping the display.
  if (Key == VK_TAB || Key == VK_F4) {
    CloseDropDown(false);
  } else if (Key == VK_BACK) {
    // Backspace removes the last character: "12.5" becomes "12." and "7" becomes "0", as does a
    // display that would be left reading "Error".
    String s = Text();
    if (!s.empty()) s.pop_back();
    ApplyText(s.empty() || s == kError ? String("0") : s);
  }
}

// ---- Looks ---------------------------------------------------------------------------------------

void TRivCalculatorDropdown::SetComponentStyle(TVAVStyle AStyle) {
  TRivCustomDropDown::SetComponentStyle(AStyle);
  // The calculator's appearance takes its colours from the drop-down's button appearance; nothing
  // is copied while either is missing.
  TRivButtonAppearance* b = ButtonAppearance();
  TButtonAppearance* c = FCalcButtonAppearance.get();
  if (b == nullptr || c == nullptr) return;
  c->SetBorderColor(b->BorderColor());
  c->SetBorderColorHot(b->BorderColorHot());
  c->SetBorderColorDown(b->BorderColorDown());
  c->SetColor(b->Color());
  c->SetColorTo(b->ColorTo());
  c->SetColorHot(b->ColorHot());
  c->SetColorHotTo(b->ColorHotTo());
  c->SetColorDown(b->ColorDown());
  c->SetColorDownTo(b->ColorDownTo());
  // The three Office 2010 styles glow in the hot colour; other styles glow in ColorDownTo when hot
  // and in a fixed colour when down.
  if (AStyle == tsOffice2010Blue || AStyle == tsOffice2010Silver || AStyle == tsOffice2010Black) {
    c->GlowColorHot = b->ColorHot();
    c->GlowColorDown = b->ColorHot();
  } else {
    c->GlowColorHot = b->ColorDownTo();
    c->GlowColorDown = 0xD5C244;
  }
}
