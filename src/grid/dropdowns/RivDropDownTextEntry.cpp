// The typed-text rules of TRivCustomDropDown: the value inside Prefix and Suffix, numbers
// formatted with Precision and the regional separators, and the filtering of typed
// characters, keys, pastes and cuts by edit type.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Clipbrd.h"
#include "classlib/Forms.h"
#include "classlib/Math.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/base/ZudAzud.h"
#include "grid/dropdowns/RivDropDown.h"

#include "classlib/TextCarets.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/dropdowns/RivDropDownNumbers.h"

namespace {

// Keeps a drop-down edit's shown text as prefix + value + suffix, converts that value to and from
// numbers with the regional separators, and filters every typed character, key, paste and cut by
// the edit type. Text strips the prefix and suffix, and ApplyText and AssignText put them back.
// Numbers are read by FloatValue and ValueFromText and written by SetFloatValue, SetIntValue,
// Reformat, ExactNumberText and FormatMoneyText; the last two work from the typed digits once a
// value has more digits than a double holds exactly. HandleChar sorts each WM_CHAR by edit type,
// and an accepted character goes to InheritedChar, which fires KeyPress, does the editing itself
// through EditTypeChar and ReplaceSelection, and zeroes the message so the window does not repeat
// it. TextKeyDown and KeyDown keep the caret out of the prefix and suffix, and HandlePaste builds
// the resulting value and checks it before applying it. FBlockChange and FBlockCopy are one-shot
// flags that one method sets and another consumes.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool Contains(const String& s, char c) { return s.find(c) != String::npos; }
// 1-based position of c in s, 0 when absent.
int PosOf(char c, const String& s) {
  size_t i = s.find(c);
  return i == String::npos ? 0 : static_cast<int>(i) + 1;
}
// GetKeyState returns a negative value while a key is held, so the generic, left or right Control
// key counts.
bool CtrlDown() { return GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_LCONTROL) < 0 || GetKeyState(VK_RCONTROL) < 0; }

// The platform's Val for reals: the number the whole text is, read with '.', else 0.
double ValOf(const String& S) {
  Extended v = 0;
  return TryStrToFloat(S, v, TFormatSettings::Invariant()) ? static_cast<double>(v) : 0.0;
}

// Restores a value when the scope ends.
template <typename T>
struct Hold {
  T& field;
  T saved;
  // The current value is saved before it is overwritten, and the destructor writes it back on
  // every way out of the scope, early returns included.
  Hold(T& f, T value) : field(f), saved(f) { field = value; }
  ~Hold() { field = saved; }
};

}  // namespace

// ---- The value --------------------------------------------------------------------------------

String TRivCustomDropDown::Text() const {
  String s = EditText();
  // The prefix is removed only when the shown text really begins with it.
  if (!FPrefix.empty() && s.compare(0, FPrefix.size(), FPrefix) == 0) s.erase(0, FPrefix.size());
  // Only a suffix that is there is taken off: a text set without it keeps its own end.
  if (!FSuffix.empty() && s.size() >= FSuffix.size() && s.compare(s.size() - FSuffix.size(), FSuffix.size(), FSuffix) == 0)
    s.erase(s.size() - FSuffix.size());
  return s;
}

void TRivCustomDropDown::AssignText(const String& Value) {
  // A text set from code leaves the caret at the start, before the change is reported.
  if (Value != EditText()) SetSelStart(0);
  if (IsMasked())
    SetEditText(Value);
  else
    TCustomMaskEdit::SetText(Value);
}

void TRivCustomDropDown::ReplaceSelection(const String& Value) {
  String text = EditText();
  const int start = SelStart();
  // Start and length are byte offsets into the whole shown text as EditText returns it, with the
  // prefix included.
  text.replace(static_cast<size_t>(start), static_cast<size_t>(SelLength()), Value);
  // The caret moves before the change is reported, so that change handlers see it where the
  // next key lands.
  FText = text;
  SetSelStart(start + static_cast<int>(Value.size()));
  // The change is reported once, after both the text and the caret are in place.
  TextChanged();
}

// The value goes back between the current prefix and suffix: prefix '$', value '12' and suffix '
// USD' give '$12 USD'.
void TRivCustomDropDown::SetEditTextKeepingPrefix(const String& Value) { AssignText(FPrefix + Value + FSuffix); }

void TRivCustomDropDown::SetPrefix(const String& Value) {
  if (FPrefix == Value) return;
  // The value is read while the old prefix is still set; read afterwards, Text() would not find
  // the old prefix and would keep it as part of the value.
  const String value = Text();
  FPrefix = Value;
  SetEditTextKeepingPrefix(value);
}

void TRivCustomDropDown::SetSuffix(const String& Value) {
  if (FSuffix == Value) return;
  // The same order as in SetPrefix: the value is read with the old suffix, before the new one
  // replaces it.
  const String value = Text();
  FSuffix = Value;
  SetEditTextKeepingPrefix(value);
}

void TRivCustomDropDown::SetModifiedFlag(bool Value) {
  // While loading, with the editor disabled or when read-only, neither flag changes.
  if (ComponentState().Contains(csLoading) || !FEditorEnabled || ReadOnly()) return;
  // Modified and FIsModified are always set together here.
  Modified = Value;
  FIsModified = Value;
}

void TRivCustomDropDown::ApplyText(const String& AValue) {
  String value = AValue;
  // An empty text becomes '0' for the number types, while the text types keep it empty.
  if (value.empty() && (FEditType == etNumeric || FEditType == etFloat || FEditType == etMoney || FEditType == etHex))
    value = "0";
  // The word 'Error' passes through unformatted, as does any text when precision is 0 or negative.
  if (FPrecision > 0 && !value.empty() && value != "Error") {
    // Float and money first try the digit-exact formatter; it returns empty for 15 digits or fewer
    // or for text that is not plain digits, and then the double-based Format below is used.
    const String exact =
        FEditType == etMoney || FEditType == etFloat ? ExactNumberText(value, FEditType == etMoney) : String();
    if (!exact.empty())
      value = exact;
    else if (FEditType == etMoney)
      value = ::Format("%." + IntToStr(static_cast<int>(FPrecision)) + "n", {ValueFromText(value)});
    else if (FEditType == etFloat)
      value = ::Format("%." + IntToStr(static_cast<int>(FPrecision)) + "f", {ValueFromText(value)});
  }
  if (FEditType == etHex) value = AnsiUpperCase(value);
  AssignText(FPrefix + value + FSuffix);
  // FOldText keeps the value without the prefix and suffix, and the change counts as not modified.
  FOldText = value;
  SetModifiedFlag(false);
}

double TRivCustomDropDown::ValueFromText(String S) const {
  const char thousand = FormatSettings.ThousandSeparator;
  const char dec = FormatSettings.DecimalSeparator;
  // A thousand separator where the decimals begin is the decimal separator typed the other way.
  if (FPrecision > 0 && static_cast<int>(S.size()) > FPrecision) {
    // For example, with precision 2, ',' as thousand separator and '.' as decimal, '12,50' has ','
    // at index 2 (5-2-1), becomes '12.50' and reads as 12.5.
    const size_t i = S.size() - static_cast<size_t>(FPrecision) - 1;
    if (S[i] == thousand) S[i] = dec;
  }
  // The remaining thousand separators are dropped before reading, and text that still fails to
  // read gives 0.
  S = StripThousandSeparators(S);
  Extended v = 0;
  return TryStrToFloat(S, v) ? static_cast<double>(v) : 0.0;
}

double TRivCustomDropDown::FloatValue() const {
  const String value = Text();
  switch (FEditType) {
    case etString:
      // Plain strings are read with '.' whatever the region, and give 0 unless the whole text is a
      // number.
      return ValOf(value);
    case etNumeric:
    case etFloat:
      // A lone '-' or the word 'Error' reads as 0 without being parsed.
      if (!value.empty() && value != "Error" && value != "-") return ValueFromText(value);
      return 0;
    case etMoney: {
      if (value.empty()) return 0;
      String s = StripThousandSeparators(value);
      // A trailing decimal separator, as while '12.' is being typed, is dropped before reading.
      if (!s.empty() && s.back() == FormatSettings.DecimalSeparator) s.pop_back();
      if (!s.empty() && s != "-") return ValueFromText(s);
      return 0;
    }
    case etHex:
      return value.empty() ? 0 : static_cast<double>(HexToInt(value));
    default:
      return 0;
  }
}

void TRivCustomDropDown::SetFloatValue(double X) {
  // Negative precision means no fixed decimals (%g); with precision 2, 3.14159 gives '3.14'.
  const String fixed = FPrecision < 0 ? ::Format("%g", {X}) : ::Format("%." + IntToStr(static_cast<int>(FPrecision)) + "f", {X});
  switch (FEditType) {
    case etString:
    case etFloat:
      ApplyText(fixed);
      break;
    case etNumeric:
      // Numeric grouping uses %n, so 1234 with precision 2 shows as '1,234.00' under US settings.
      ApplyText(FPrecision < 0 ? ::Format("%g", {X}) : ::Format("%." + IntToStr(static_cast<int>(FPrecision)) + "n", {X}));
      break;
    case etMoney:
      ApplyText(fixed);
      // FormatMoneyText then regroups the integer part by FAutoThousandSeparator and keeps the
      // caret's distance from the end.
      FormatMoneyText();
      break;
    case etHex:
      // A value that would not fit an Int64 shows '0'; any other is truncated toward zero, so
      // 255.9 gives 'FF' after ApplyText uppercases it.
      ApplyText(std::fabs(X) < 9.2e18 ? IntToHex(static_cast<Int64>(Trunc(X)), 0) : String("0"));
      break;
    default:
      break;
  }
  // The value counts as modified even when the text did not change, overriding the false left by
  // ApplyText.
  SetModifiedFlag(true);
}

void TRivCustomDropDown::SetIntValue(int N) {
  switch (FEditType) {
    case etNumeric:
    case etFloat:
      ApplyText(IntToStr(N));
      break;
    case etMoney:
      ApplyText(IntToStr(N));
      FormatMoneyText();
      break;
    case etHex:
      ApplyText(IntToHex(N, 0));
      break;
    // The string and text edit types keep their text; only the modified flag below is set.
    default:
      break;
  }
  SetModifiedFlag(true);
}

String TRivCustomDropDown::GroupedIntegerDigits(const String& Digits) const {
  // Empty text, or any non-digit such as a separator or a sign, returns empty, which
  // FormatMoneyText takes as not digits alone.
  if (Digits.empty() || !std::all_of(Digits.begin(), Digits.end(), IsDigit)) return String();
  // Leading zeros go as the number's own text would drop them; a zero stays.
  const size_t first = std::min(Digits.find_first_not_of('0'), Digits.size() - 1);
  // '007' starts at index 2 and gives '7'; for '000', find_first_not_of finds nothing, min gives
  // 2, and the result is '0'.
  const String digits = Digits.substr(first);
  if (!FAutoThousandSeparator) return digits;
  String grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before each digit whose count of digits still to come is a multiple of
    // three: '1234567' gives '1,234,567'.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += FormatSettings.ThousandSeparator;
    grouped += digits[i];
  }
  return grouped;
}

String TRivCustomDropDown::ExactNumberText(const String& Value, bool Grouped) const {
  // Negative precision leaves no fixed number of decimals to produce, so the caller falls back to
  // the double path.
  if (FPrecision < 0) return String();
  const char dec = FormatSettings.DecimalSeparator;
  String s = Value;
  // Read as ValueFromText reads it: a thousand separator where the decimals begin is the
  // decimal separator.
  if (FPrecision > 0 && static_cast<int>(s.size()) > FPrecision) {
    const size_t i = s.size() - static_cast<size_t>(FPrecision) - 1;
    if (s[i] == FormatSettings.ThousandSeparator) s[i] = dec;
  }
  s = StripThousandSeparators(s);
  String sign;
  if (!s.empty() && s[0] == '-') {
    sign = "-";
    // The sign is taken off here and put back in front of the result.
    s.erase(0, 1);
  }
  const size_t decAt = s.find(dec);
  String digits = s.substr(0, decAt);
  String decimals = decAt == String::npos ? String() : s.substr(decAt + 1);
  auto allDigits = [](const String& t) { return std::all_of(t.begin(), t.end(), IsDigit); };
  // Anything that is not a digit after the separators are gone, such as a second decimal
  // separator, a letter or 'Error', gives empty.
  if (digits.empty() || !allDigits(digits) || !allDigits(decimals)) return String();
  // Leading zeros are dropped, but one zero stays.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  // Up to 15 digits a double holds exactly; its own formatting is used.
  if (digits.size() <= 15) return String();
  const size_t precision = static_cast<size_t>(FPrecision);
  if (decimals.size() > precision) {
    // Rounding looks only at the first dropped digit.
    const bool up = decimals[precision] >= '5';
    decimals.resize(precision);
    if (up) {
      // Half away from zero, carried through the digits.
      String number = digits + decimals;
      // With precision 2, sixteen 9s and decimals '995' round up: every byte of the nines becomes
      // '0', i reaches 0, a '1' goes in front, and the split gives seventeen digits
      // '10000000000000000' and '00'.
      size_t i = number.size();
      while (i > 0 && number[i - 1] == '9') number[--i] = '0';
      if (i == 0)
        number.insert(0, 1, '1');
      else
        ++number[i - 1];
      // The split counts the decimals from the end, so a carry that adds a digit lengthens only
      // the integer part.
      digits = number.substr(0, number.size() - precision);
      decimals = number.substr(number.size() - precision);
    }
  }
  // Short decimals are padded with zeros, so decimals '5' with precision 3 become '500'.
  decimals.resize(precision, '0');
  String integer = digits;
  // Only money (Grouped) gets thousand separators; float keeps the digits plain.
  if (Grouped) {
    integer.clear();
    for (size_t i = 0; i < digits.size(); ++i) {
      if (i > 0 && (digits.size() - i) % 3 == 0) integer += FormatSettings.ThousandSeparator;
      integer += digits[i];
    }
  }
  // With precision 0 no decimal separator is added.
  return sign + integer + (precision > 0 ? String(1, dec) + decimals : String());
}

void TRivCustomDropDown::Reformat() {
  // Only float and money use the exact text, so that values of 16 or more digits avoid the
  // rounding of a double.
  const String exact =
      FEditType == etFloat || FEditType == etMoney ? ExactNumberText(Text(), FEditType == etMoney) : String();
  if (!exact.empty()) {
    ApplyText(exact);
    if (FEditType == etMoney) FormatMoneyText();
    SetModifiedFlag(true);
    return;
  }
  // Any other value goes through a double and back, with the edit type's own formatting.
  SetFloatValue(FloatValue());
}

void TRivCustomDropDown::FormatMoneyText() {
  String value = Text();
  if (value.empty()) return;
  const int oldLength = static_cast<int>(value.size());
  // The length and caret are read before the rewrite so the caret can keep its distance from the
  // end of the value.
  const int caret = SelStart();
  String sign;
  if (value[0] == '-') {
    sign = "-";
    value.erase(0, 1);
  }
  const char dec = FormatSettings.DecimalSeparator;
  const size_t decAt = value.find(dec);
  // The decimals keep their separator and stay as typed; substr takes at most 255 bytes from the
  // separator on.
  const String decimals = decAt == String::npos ? String() : value.substr(decAt, 255);
  // The integer part is grouped from the typed digits themselves: a number read into a double
  // keeps only about 16 of them, and what is shown must be what was typed.
  String integer = GroupedIntegerDigits(StripThousandSeparators(value.substr(0, decAt)));
  if (integer.empty()) {
    // Not digits alone (a text set from code): the number it reads as.
    const double whole = std::trunc(std::fabs(FloatValue()));
    // Beyond the integers the formats can show digit for digit the text stays as it is.
    if (!std::isfinite(whole) || whole >= 1e18) return;
    integer = ::Format(FAutoThousandSeparator ? "%n" : "%f", {whole});
    // For example, 1234 with the separator on and US settings formats as '1,234.00', and the cut
    // at '.' leaves '1,234'.
    if (const size_t cut = integer.find(dec); cut != String::npos) integer.erase(cut);
  }
  String edit;
  {
    // Inside this block FPrecision reads 0 for anything the text assignment calls, and Hold
    // restores it on leaving.
    Hold<int16_t> precision(FPrecision, 0);
    edit = FPrefix + sign + integer + decimals + FSuffix;
    if (edit != EditText()) {
      // Change() swallows the change event this reformatting raises and clears the flag; it is
      // cleared again below in case no Change call used it.
      FBlockChange = true;
      AssignText(edit);
      FBlockChange = false;
    }
  }
  const int newLength = static_cast<int>(Text().size());
  // With no prefix, '1234' with the caret at 4 becomes '1,234' of length 5, so the caret goes to
  // 5+4-4 = 5; max keeps it at 0 or more.
  SetSelStart(std::max(0, newLength + caret - oldLength));
}

void TRivCustomDropDown::SetEditType(TDropDownEditType Value) {
  if (Value == FEditType) return;
  FEditType = Value;
  if (Value == etPassword) {
    PasswordChar = '*';
    // A password edit gets '*' as its password character and loses undo; every other type shows
    // its characters plainly.
    FCanUndo = false;
  } else {
    PasswordChar = '\0';
  }
  UpdateView();
  // The text is classified once, before any reset: kind 0 suits every number type, kind 1 also
  // float and money, and kind 5 also hex; any other kind resets the value to zero.
  const int kind = ClassifyNumber(Text());
  if (Value == etNumeric && kind != 0) SetIntValue(0);
  if ((Value == etFloat || Value == etMoney) && kind > 1) SetFloatValue(0);
  if (Value == etHex && kind != 0 && kind != 5) SetIntValue(0);
  // At design time a float edit switched to with no decimals gets two.
  if (ComponentState().Contains(csDesigning) && Value == etFloat && FPrecision == 0) SetPrecision(2);
}

void TRivCustomDropDown::SetPrecision(int Value) {
  if (Value == FPrecision) return;
  // For any other edit type the call changes nothing.
  if (FEditType != etString && FEditType != etFloat && FEditType != etMoney) return;
  FPrecision = static_cast<int16_t>(Value);
  // For float or money, a text that is not a number (kind above 1) becomes 0; any other value is
  // shown again with the new decimals.
  if (ClassifyNumber(Text()) > 1)
    SetFloatValue(0);
  else
    Reformat();
}

int TRivCustomDropDown::DecimalPosition(const String& S) const {
  const String s = StripThousandSeparators(S);
  // The result is the 1-based place of the decimal separator, counted without thousand separators:
  // '-1,234.5' becomes '-1234.5' with '.' at 6, and a signed number type drops the minus to give
  // 5, the number of integer digits plus one.
  int position = PosOf(FormatSettings.DecimalSeparator, s);
  // With no decimal separator the position is one past the end.
  if (position == 0) position = static_cast<int>(s.size()) + 1;
  if (FSigned && IsNumericType() && Contains(s, '-')) --position;
  return position;
}

int TRivCustomDropDown::DecimalCaretPosition() const {
  const String value = Text();
  const int position = PosOf(FormatSettings.DecimalSeparator, value);
  // The result is a caret index in the shown text, just past the separator: prefix '$' and value
  // '12.5' give 3+1 = 4, so a caret below it lies in the integer part or just before the
  // separator.
  if (position > 0) return position + PrefixLength();
  // With no separator the result lies past prefix, value and suffix, so every caret is below it.
  return PrefixLength() + static_cast<int>(value.size()) + static_cast<int>(FSuffix.size()) + 1;
}

bool TRivCustomDropDown::IsSignChar(char C) const { return FSigned && IsNumericType() && C == '-'; }

bool TRivCustomDropDown::DecimalsFull(const String& Value, int Caret) const {
  if (FPrecision <= 0) return false;
  // c is the caret counted within the value, without the prefix.
  const int c = Caret - PrefixLength();
  if (static_cast<int>(Value.size()) > FPrecision + c) return false;
  const int separator = PosOf(FormatSettings.DecimalSeparator, Value);
  if (separator == 0) return false;
  // True when the caret is past the separator and the decimals already hold Precision digits:
  // '12.34' with precision 2 gives true for c from 3 to 5.
  return c >= separator && static_cast<int>(Value.size()) - separator >= FPrecision;
}

bool TRivCustomDropDown::ThousandSeparatorTooClose(const String& Value, int Caret) const {
  const char thousand = FormatSettings.ThousandSeparator;
  if (!Contains(Value, thousand)) return false;
  // p is the caret within the value, and it is moved into the remaining text each time a separator
  // is cut off the front.
  int p = Caret - PrefixLength();
  int d = static_cast<int>(Value.size());
  String s = Value;
  int q = 0;
  while ((q = PosOf(thousand, s)) > 0) {
    d = std::min(d, std::abs(q - p));
    // A distance under three refuses at once; with '1,234' and the caret at the end, the distance
    // is 5-2 = 3 and the loop goes on.
    if (std::abs(q - p) < 3) return true;
    if (q < p) p -= q;
    s.erase(0, static_cast<size_t>(q));
  }
  // After the loop only a smallest distance of exactly three passes; a larger one refuses too.
  return d > 3;
}

// ---- Selection ----------------------------------------------------------------------------------

void TRivCustomDropDown::SelectAll() {
  // Only the value is selected; the prefix and suffix stay out of the selection.
  SetSelStart(PrefixLength());
  SetSelLength(static_cast<int>(Text().size()));
}

void TRivCustomDropDown::SelectAfterDecimal() {
  // With no separator PosOf gives 0 and the caret goes just after the prefix.
  const int position = PosOf(FormatSettings.DecimalSeparator, Text());
  SetSelStart(PrefixLength() + position);
}

void TRivCustomDropDown::SelectBeforeDecimal() {
  const int position = PosOf(FormatSettings.DecimalSeparator, Text());
  // The caret goes one place before the value returned by PosOf, which is just before the
  // separator, and max keeps it at 0 or more.
  SetSelStart(std::max(0, PrefixLength() + position - 1));
}

int TRivCustomDropDown::CharFromPos(TPoint P) const {
  // A shared 1x1 bitmap gives a canvas on which to measure text in the control's font without
  // drawing on the control.
  static TBitmap bitmap(1, 1);
  TCanvas* c = bitmap.Canvas();
  c->Font()->Assign(Font());
  const String& text = EditText();
  int x = FEditRect.Left;
  for (size_t i = 0; i < text.size(); ++i) {
    const int w = c->TextWidth(text.substr(i, 1));
    // Widths are summed byte by byte from the left of the edit rectangle: a click before the
    // middle of a byte's width maps to that byte's index, and a click past all of them maps to the
    // text length.
    if (P.X < x + w / 2) return static_cast<int>(i);
    x += w;
  }
  return static_cast<int>(text.size());
}

// The position At, or the start of the next character when At falls inside one.
static int WholeCharAtOrAfter(const String& Text, int At) {
  At = std::clamp(At, 0, static_cast<int>(Text.size()));
  while (At < static_cast<int>(Text.size()) && IsUtf8Continuation(Text[static_cast<size_t>(At)])) ++At;
  return At;
}

// ---- The edit's own editing ------------------------------------------------------------------------

void TRivCustomDropDown::EditTypeChar(char Key) {
  // A read-only edit takes no characters, backspace included.
  if (ReadOnly()) return;
  if (Key == '\b') {
    // Backspace takes the whole character before the caret.
    if (SelLength() == 0) {
      if (SelStart() == 0) return;
      // The character before the caret becomes a selection, so ReplaceSelection removes all of its
      // bytes.
      const int at = PreviousCharBoundary(EditText(), SelStart());
      const int length = SelStart() - at;
      SetSelStart(at);
      SetSelLength(length);
    }
    ReplaceSelection("");
    return;
  }
  // The other control characters, such as tab, Enter and Escape, are dropped here.
  if (static_cast<unsigned char>(Key) < 32) return;
  EditTypeText(String(1, Key));
}

void TRivCustomDropDown::EditTypeText(const String& Whole) {
  if (ReadOnly()) return;
  // The limit counts characters: what stays beside the selection, and the character typed.
  const String& text = EditText();
  // The selection is clamped to the text, so a caret past the end counts no bytes.
  const String selected = text.substr(static_cast<size_t>(std::clamp(SelStart(), 0, static_cast<int>(text.size()))),
                                      static_cast<size_t>(std::max(SelLength(), 0)));
  // MaxLength 5 with 'abcd' and 'b' selected lets 'xy' in, since 4-1+2 = 5; a multi-byte character
  // counts as one.
  if (MaxLength() > 0 && Utf8CharCount(text) - Utf8CharCount(selected) + Utf8CharCount(Whole) > MaxLength()) return;
  ReplaceSelection(Whole);
}

void TRivCustomDropDown::EditDeleteKey() {
  if (ReadOnly()) return;
  if (SelLength() == 0) {
    // At or past the end of the text, Delete does nothing.
    if (SelStart() >= static_cast<int>(EditText().size())) return;
    // With nothing selected, the character after the caret is selected whole, with all of its
    // bytes.
    SetSelLength(NextCharBoundary(EditText(), SelStart()) - SelStart());
  }
  ReplaceSelection("");
}

void TRivCustomDropDown::InheritedChar(TMessage& Message) {
  char key = static_cast<char>(Message.WParam);
  // KeyPress may change the key, or set it to 0 to cancel it; what it leaves is what gets typed.
  KeyPress(key);
  // A masked edit is not edited here.
  if (key != 0 && !IsMasked()) EditTypeChar(key);
  // The edit has done its own editing: the window system's view must not do it again.
  Message.WParam = 0;
}

// Key-down goes straight to the mask edit's window procedure and skips this control's own key
// rules.
void TRivCustomDropDown::InheritedKeyDown(TMessage& Message) { TCustomMaskEdit::WndProc(Message); }

void TRivCustomDropDown::Change() {
  if (FBlockChange) {
    // The control's own re-formatting: no change event for it.
    FBlockChange = false;
    return;
  }
  TCustomMaskEdit::Change();
}

// ---- Typed characters ---------------------------------------------------------------------------------

void TRivCustomDropDown::ToggleSign(bool WholeSelectedToMinus) {
  const String value = Text();
  // With the whole value selected, '-' replaces it, as typing over a selection would.
  if (WholeSelectedToMinus && !value.empty() && SelLength() == static_cast<int>(value.size())) {
    SetEditTextKeepingPrefix("-");
    SetSelStart(PrefixLength() + 1);
    return;
  }
  const int caret = SelStart();
  if (!Contains(value, '-')) {
    SetEditTextKeepingPrefix("-" + value);
    // Adding the sign moves the caret one place right so it stays beside the same digit, and only
    // this branch sets the modified flag.
    SetSelStart(caret + 1);
    SetModifiedFlag(true);
  } else {
    // The first character of the value is dropped as the sign.
    SetEditTextKeepingPrefix(value.substr(1));
    // The caret moves one place left with it, but never into the prefix.
    SetSelStart(caret >= 1 && caret > PrefixLength() ? caret - 1 : PrefixLength());
  }
}

bool TRivCustomDropDown::RangeCharAllowed(char Key) const {
  // Digits and every other key pass; only the three separators are checked.
  if (Key != ',' && Key != '-' && Key != ';') return true;
  // No separator may stand at the start of the value.
  if (SelStart() <= PrefixLength()) return false;
  // The space appended means an index exists just after the caret even at the end of the text.
  const String text = EditText() + " ";
  const auto separator = [](char c) { return c == ',' || c == '-' || c == ';'; };
  const int caret = SelStart();
  // Separators may not touch: after '1-' with the caret at the end, ',', '-' and ';' are all
  // refused.
  if (caret >= 1 && separator(text[static_cast<size_t>(caret - 1)])) return false;
  if (caret < static_cast<int>(text.size()) && separator(text[static_cast<size_t>(caret)])) return false;
  return true;
}

// The decimal, overwrite and sign rules of etFloat and etMoney; false when the character was
// refused or handled here.
bool TRivCustomDropDown::FloatChar(char& Key, TMessage& Message) {
  const char dec = FormatSettings.DecimalSeparator;
  const char thousand = FormatSettings.ThousandSeparator;
  const String value = Text();
  const int caret = SelStart();
  // A decimal key is checked against the value unless the selection holds a separator, and for
  // money it is always checked.
  if (Key == dec && (FEditType == etMoney || !Contains(SelText(), dec))) {
    // When the value already has a separator, or no decimals are allowed, the key is not typed;
    // with decimals the caret jumps to just after the separator.
    if (Contains(value, dec) || FPrecision == 0) {
      if (FPrecision > 0) {
        if (FEditType == etMoney && !value.empty() && SelLength() == static_cast<int>(value.size())) ApplyText("0,0");
        SelectAfterDecimal();
      }
      return false;
    }
  }
  // For float, a second ',' is refused unless ',' is the thousand separator or a selected ',' is
  // being typed over.
  if (FEditType == etFloat && Key == ',' && Contains(value, ',') && !Contains(SelText(), ',') && thousand != ',')
    return false;
  if ((Key == thousand || Key == dec) && ThousandSeparatorTooClose(value, caret)) return false;
  // When the decimals are full, a digit typed among them overwrites the next one: with '1.25',
  // precision 2 and the caret before '5', the '5' is selected and replaced, while at the very end
  // the key is refused.
  if (DecimalsFull(value, caret) && (IsDigit(Key) || Key == dec) && SelLength() == 0) {
    const int separator = PosOf(dec, value);
    if (FPrecision >= 1 && caret - PrefixLength() >= separator && caret < PrefixLength() + static_cast<int>(value.size()))
      SetSelLength(1);
    else
      return false;
  }
  // A separator typed into an empty value gives '0' plus the separator, with the caret after it.
  if (Key == dec && value.empty() && caret <= PrefixLength()) {
    SetEditTextKeepingPrefix(String("0") + dec);
    SetSelStart(PrefixLength() + 2);
    SetModifiedFlag(true);
    return false;
  }
  if (Key == '-' && SelLength() == 0) {
    // A '-' toggles the sign instead of being typed, with FPrecision held at 0 meanwhile.
    Hold<int16_t> precision(FPrecision, 0);
    ToggleSign(false);
    return false;
  }
  // Any other key is typed by the edit itself.
  InheritedChar(Message);
  if (FEditType == etMoney) {
    const String now = Text();
    // Money regroups after each accepted key except the decimal separator, and not while the value
    // is empty or a lone '-'.
    if (!now.empty() && now != "-" && Key != dec) {
      // If Modified is already set, FIsModified is set along with it.
      if (Modified) SetModifiedFlag(true);
      FormatMoneyText();
    }
  }
  return true;
}

// A character of several bytes: text of the text types, refused whole by every other type.
void TRivCustomDropDown::WholeCharTyped(String Whole, TMessage& Message) {
  // The message is used up front: the character is typed here or not at all.
  Message.WParam = 0;
  Message.Result = 0;
  switch (FEditType) {
    case etString:
    case etPassword:
    case etMixedCase:
      break;
    case etUppercase: Whole = UpperCaseEachChar(Whole); break;
    case etLowerCase: Whole = LowerCaseEachChar(Whole); break;
    case etValidChars:
      // The whole multi-byte sequence must appear in FValidChars.
      if (FValidChars.find(Whole) == String::npos) return;
      break;
    // The other edit types, the number types among them, refuse the character whole.
    default:
      return;
  }
  // The key events see each byte; a byte taken away takes the character with it.
  for (char b : Whole) {
    char key = b;
    KeyPress(key);
    if (key == 0) return;
  }
  // A mask's places hold single bytes.
  if (IsMasked()) {
    MessageBeep(0);
    return;
  }
  const String before = Text();
  EditTypeText(Whole);
  // When nothing changed, as over the length limit, there is no modified flag and no
  // recapitalising.
  if (Text() == before) return;
  SetModifiedFlag(true);
  if (FEditType == etMixedCase) {
    const int at = SelStart();
    SetEditTextKeepingPrefix(CapitalizeWords(Text()));
    SetSelStart(WholeCharAtOrAfter(EditText(), at));
  }
}

void TRivCustomDropDown::HandleChar(TMessage& Message) {
  // A disabled editor takes no characters.
  if (!FEditorEnabled) {
    Message.WParam = 0;
    return;
  }
  char key = static_cast<char>(Message.WParam);
  // A character of several bytes meets the rules whole, with its last byte.
  String whole;
  // Add returns false for a byte that does not finish a character, and that byte is swallowed.
  if (!FTypedChar.Add(key, whole)) {
    Message.WParam = 0;
    Message.Result = 0;
    return;
  }
  if (whole.size() > 1) {
    WholeCharTyped(whole, Message);
    return;
  }
  const String value = Text();
  const bool ctrl = CtrlDown();
  TCustomForm* form = GetParentForm();
  const bool preview = form != nullptr && form->KeyPreview;
  auto refuse = [&Message] {
    Message.WParam = 0;
    Message.Result = 0;
  };
  // Ctrl+Enter is swallowed with result 1.
  if (key == '\r' && ctrl) {
    Message.WParam = 0;
    Message.Result = 1;
    return;
  }
  if (key == '\r') {
    // OnKeyPress is fired here directly, and the Enter itself is never typed.
    if (OnKeyPress) OnKeyPress(this, key);
    Message.WParam = 0;
    if (!FDefaultHandling && Parent() != nullptr) {
      // A form that previews keys has seen the Enter; the edit's own handling would only fire
      // OnKeyPress a second time, so it does not run.
      PostMessage(Parent()->Handle(), WM_KEYDOWN, VK_RETURN, 0);
      if (!preview) PostMessage(Parent()->Handle(), WM_KEYUP, VK_RETURN, 0);
    }
    return;
  }
  // Unless default handling is on, Escape goes on to the parent window as a key down and key up.
  if (key == 27 && !FDefaultHandling && Parent() != nullptr) {
    if (preview) {
      InheritedChar(Message);
      return;
    }
    PostMessage(Parent()->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessage(Parent()->Handle(), WM_KEYUP, VK_ESCAPE, 0);
  }
  // Without undo, Escape goes to the edit's own handling.
  if (key == 27 && !FCanUndo) {
    InheritedChar(Message);
    return;
  }
  // Ctrl+C, Ctrl+V and Ctrl+X arrive as characters 3, 22 and 24 and go to the edit's own handling.
  if (ctrl && (key == 3 || key == 22 || key == 24)) {
    InheritedChar(Message);
    return;
  }
  // The keypad's decimal key (bit 22 of the key data) types the regional decimal separator.
  if (FExcelStyleDecimalSeparator && (key == '.' || key == ',') && (Message.LParam & (1 << 22)) != 0) {
    key = FormatSettings.DecimalSeparator;
    Message.WParam = static_cast<unsigned char>(key);
  }
  const int caret = SelStart();
  const int selected = SelLength();
  // A backspace at the end of the prefix with nothing selected would eat into the prefix, so it is
  // refused.
  if (key == '\b' && !FPrefix.empty() && caret <= PrefixLength() && selected == 0) {
    refuse();
    return;
  }
  // With a length limit, a new integer digit is refused once the integer part is full: with limit
  // 3, '123' gives a decimal position of 4 > 3, so a fourth digit before the separator is refused.
  if (FLengthLimit > 0 && DecimalPosition(value) > FLengthLimit && selected == 0 && caret < DecimalCaretPosition() &&
      key != '\b' && key != FormatSettings.DecimalSeparator && !IsSignChar(key)) {
    refuse();
    return;
  }
  if (key == '\b') {
    // What the edit will show: the selection, or the character before the caret, removed.
    String remainder = value;
    const int from = caret - PrefixLength();
    if (selected > 0) {
      if (from >= 0 && from <= static_cast<int>(remainder.size())) remainder.erase(static_cast<size_t>(from), static_cast<size_t>(selected));
    } else if (from >= 1 && from <= static_cast<int>(remainder.size())) {
      remainder.erase(static_cast<size_t>(from - 1), 1);
    }
    InheritedChar(Message);
    // When the value ends up empty though the prediction kept something, the base Change is called
    // directly, which bypasses the FBlockChange check.
    if (Text().empty() && !remainder.empty()) TCustomMaskEdit::Change();
    return;
  }
  // Ctrl+Enter's line-feed character (10) is refused.
  if (ctrl && key == 10) {
    refuse();
    return;
  }
  // An unsigned number type never takes '-'.
  if (IsNumericType() && !FSigned && key == '-') {
    refuse();
    return;
  }
  const bool editChar = static_cast<unsigned char>(key) >= 32 || key == '\b';
  // A key of 0 is excluded because strchr would match the string's terminator.
  const auto in = [key](const char* list) { return key != 0 && std::strchr(list, key) != nullptr; };
  switch (FEditType) {
    case etString:
    case etPassword:
      if (editChar) SetModifiedFlag(true);
      InheritedChar(Message);
      break;
    case etNumeric:
      // With Ctrl held, any character goes on to the edit.
      if (in("\b\t\r-0123456789") || ctrl) {
        if (key == '-') {
          // '-' toggles the sign, replacing a whole selection with '-', and is not typed itself.
          ToggleSign(true);
          refuse();
        } else {
          InheritedChar(Message);
        }
      } else {
        refuse();
        return;
      }
      break;
    case etFloat:
    case etMoney: {
      const char dec = FormatSettings.DecimalSeparator;
      const char thousand = FormatSettings.ThousandSeparator;
      bool allowed = false;
      if (FEditType == etFloat)
        allowed = in("\b\t\r-0123456789") || ((key == ',' || key == '.') && (key == dec || key == thousand));
      else
        allowed = in("\b\t\r-0123456789") || key == dec;
      if (!allowed) {
        refuse();
        return;
      }
      if (!FloatChar(key, Message)) {
        refuse();
        return;
      }
      break;
    }
    case etUppercase:
    case etLowerCase:
      // Only ASCII keys are recased; any other byte is typed as it comes.
      if (static_cast<unsigned char>(key) < 0x80) {
        const String cased = FEditType == etUppercase ? UpperCaseEachChar(String(1, key)) : LowerCaseEachChar(String(1, key));
        if (!cased.empty()) key = cased[0];
        Message.WParam = static_cast<unsigned char>(key);
      }
      InheritedChar(Message);
      break;
    case etMixedCase: {
      InheritedChar(Message);
      if (editChar && key != '\b') {
        const int at = SelStart();
        // The capitals change, the prefix and suffix stay.
        SetEditTextKeepingPrefix(CapitalizeWords(Text()));
        // A change of case may change the bytes before the caret.
        SetSelStart(WholeCharAtOrAfter(EditText(), at));
      }
      break;
    }
    case etRange:
      if (!in("\b\t\r,-0123456789;") || !RangeCharAllowed(key)) {
        refuse();
        return;
      }
      SetModifiedFlag(true);
      InheritedChar(Message);
      break;
    case etHex:
      // Lowercase hex digits are typed as they are; ApplyText uppercases them only when the value
      // is set.
      if (!in("\b\t\r-0123456789ABCDEFabcdef")) {
        refuse();
        return;
      }
      SetModifiedFlag(true);
      InheritedChar(Message);
      break;
    case etAlphaNumeric:
      if (!in("\b\t\r0123456789") && !std::isalpha(static_cast<unsigned char>(key))) {
        refuse();
        return;
      }
      SetModifiedFlag(true);
      InheritedChar(Message);
      break;
    case etValidChars:
      // Backspace always passes; any other key must be in FValidChars.
      if (key != '\b' && (key == 0 || !Contains(FValidChars, key))) {
        refuse();
        return;
      }
      SetModifiedFlag(true);
      InheritedChar(Message);
      break;
  }
  // A key after which Modified is set carries the flag on to FIsModified as well.
  if (Modified) SetModifiedFlag(true);
}

// ---- Keys ---------------------------------------------------------------------------------------

void TRivCustomDropDown::KeyDown(Word& Key, TShiftState Shift) {
  // Ctrl together with Alt (AltGr) does not count as Ctrl.
  const bool ctrl = Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
  const bool shift = Shift.Contains(ssShift);
  // Masked edits, and every key other than Delete, Insert and the clipboard keys, take the mask
  // edit's own path.
  if (IsMasked() || (Key != VK_DELETE && Key != VK_INSERT && !(ctrl && (Key == 'C' || Key == 'V' || Key == 'X')))) {
    TCustomMaskEdit::KeyDown(Key, Shift);
  } else {
    // Deleting and the clipboard keys are the edit's own work, done here for the edit and its
    // window alike so that the typed-text rules see every change.
    TWinControl::KeyDown(Key, Shift);
    if (Key == VK_DELETE && shift) {
      Perform(WM_CUT, 0, 0);
      // Each key is zeroed once it is turned into its message, so nothing else handles it.
      Key = 0;
    } else if (Key == VK_DELETE) {
      EditDeleteKey();
      Key = 0;
    } else if (Key == VK_INSERT && shift) {
      Perform(WM_PASTE, 0, 0);
      Key = 0;
    } else if (Key == VK_INSERT && ctrl) {
      Perform(WM_COPY, 0, 0);
      Key = 0;
    } else if (ctrl && Key == 'C') {
      Perform(WM_COPY, 0, 0);
      Key = 0;
    } else if (ctrl && Key == 'V') {
      Perform(WM_PASTE, 0, 0);
      Key = 0;
    } else if (ctrl && Key == 'X') {
      Perform(WM_CUT, 0, 0);
      Key = 0;
    }
  }
  // A system key (Alt held) reaches only this handler, not the WM_KEYDOWN one.
  if (Key != 0 && !ComponentState().Contains(csDesigning) && Shift.Contains(ssAlt) && (Key == VK_UP || Key == VK_DOWN)) {
    // Alt+Up and Alt+Down close the list when it is open and open it otherwise.
    if (FDroppedDown) CloseDropDown(false); else OpenDropDown();
    Key = 0;
  }
}

bool TRivCustomDropDown::TextKeyDown(TMessage& Message) {
  Word key = static_cast<Word>(Message.WParam);
  const bool ctrl = CtrlDown();
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  auto refuse = [&Message] {
    Message.WParam = 0;
    Message.Result = 0;
    return false;
  };
  // Ctrl+Tab and Ctrl+Enter go to the base handling and report false.
  if (ctrl && (key == VK_TAB || key == VK_RETURN)) {
    InheritedKeyDown(Message);
    return false;
  }
  if (key == VK_RETURN && FReturnIsTab) {
    key = VK_TAB;
    // Enter is handled as Tab from here on.
    Message.WParam = VK_TAB;
    // A key posted to the window would reach the edit alone; the Tab must reach the form too.
    if (Visible()) PostMessage(Handle(), ReturnTabMessage(), 0, 0);
  }
  const String value = Text();
  // valueEnd is the caret index just before the suffix.
  const int valueEnd = PrefixLength() + static_cast<int>(value.size());
  const int selEnd = SelStart() + SelLength();
  switch (key) {
    case VK_RIGHT:
      // The right arrow stops at the suffix when nothing is selected.
      if (!FSuffix.empty() && selEnd >= valueEnd && SelLength() == 0) return refuse();
      break;
    case VK_LEFT:
      // The left arrow stops at the prefix.
      if (!FPrefix.empty() && PrefixLength() >= selEnd) return refuse();
      break;
    case VK_END:
      // The end of the value lies after the prefix too: the caret stops before the suffix.
      if (!FSuffix.empty()) {
        // Shift+End selects up to the end of the value, and End alone moves the caret there.
        if (shift)
          SetSelLength(valueEnd - SelStart());
        else
          SetSelStart(valueEnd);
        return refuse();
      }
      break;
    case VK_HOME:
      if (!FPrefix.empty()) {
        if (shift) {
          SetSelStart(PrefixLength());
          // Shift+Home selects the whole value, not only the part from the caret back to the
          // prefix.
          SetSelLength(static_cast<int>(value.size()));
        } else {
          SetSelStart(PrefixLength());
        }
        return refuse();
      }
      break;
    case VK_BACK:
      // The deleting itself is the character's (WM_CHAR) business.
      if (!FPrefix.empty() && SelStart() > PrefixLength() + 1) SetModifiedFlag(true);
      break;
    case VK_DELETE:
      // Delete at the start of the suffix with nothing selected is refused.
      if (!FSuffix.empty() && selEnd >= valueEnd && SelLength() == 0) return refuse();
      if (SelStart() >= PrefixLength()) {
        String after = value;
        const int from = SelStart() - PrefixLength();
        const int count = SelLength() > 0 ? SelLength() : 1;
        if (from < static_cast<int>(after.size())) after.erase(static_cast<size_t>(from), static_cast<size_t>(count));
        // The value after the Delete is predicted, and the key is refused when its integer digits
        // would still exceed the limit.
        if (FLengthLimit > 0 && DecimalPosition(after) - 1 > FLengthLimit) return refuse();
        SetModifiedFlag(true);
      }
      break;
    default:
      break;
  }
  InheritedKeyDown(Message);
  // Money regroups after a Delete.
  if (key == VK_DELETE && FEditType == etMoney) FormatMoneyText();
  // The caret is never left inside the prefix.
  if (SelStart() < PrefixLength()) SetSelStart(PrefixLength());
  return true;
}

// ---- Clipboard ------------------------------------------------------------------------------------

void TRivCustomDropDown::HandlePaste(TMessage&) {
  // Only text on the clipboard is pasted, and nothing is pasted into a read-only edit.
  if (ReadOnly() || !Clipboard()->HasFormat(CF_TEXT)) return;
  const String clip = Clipboard()->AsText();
  const String value = Text();
  const int from = std::clamp(SelStart() - PrefixLength(), 0, static_cast<int>(value.size()));
  const int length = std::min(SelLength(), static_cast<int>(value.size()) - from);
  String pasted = value;
  // The result is built first, with the selection clamped to the value so the prefix and suffix
  // are never replaced: prefix '$', value '1234', SelStart 2 and SelLength 2 give from 1 and
  // length 2, and pasting '9' gives '194'.
  pasted.replace(static_cast<size_t>(from), static_cast<size_t>(length), clip);
  bool allow = true;
  // The paste goes ahead only if allow is still true after the handler.
  if (OnClipboardPaste) OnClipboardPaste(this, pasted, allow);
  if (!allow) return;
  const auto FitsLimit = [this](const String& Value) { return MaxLength() <= 0 || Utf8CharCount(Value) <= MaxLength(); };
  // The limit counts the characters of the resulting value, without the prefix and suffix.
  if (!FitsLimit(pasted)) return;
  const bool hasMinus = Contains(pasted, '-');
  bool applied = false;
  switch (FEditType) {
    case etString:
    case etPassword:
      ApplyText(pasted);
      applied = true;
      break;
    case etNumeric:
      // Numeric takes only kind 0, and a minus only when the edit is signed.
      if (ClassifyNumber(pasted) == 0 && (FSigned || !hasMinus)) {
        ApplyText(pasted);
        SetModifiedFlag(true);
        applied = true;
      }
      break;
    case etFloat:
    case etMoney: {
      const int kind = ClassifyNumber(pasted);
      // A decimal separator in the clipboard text is refused when precision is 0.
      if ((kind == 0 || kind == 1) && !(FPrecision == 0 && Contains(clip, FormatSettings.DecimalSeparator)) &&
          (FSigned || !hasMinus)) {
        ApplyText(pasted);
        // "Error" (a number past the range, in the calculator) stays a word.
        if (Text() != "Error") Reformat();
        SetModifiedFlag(true);
        applied = true;
      }
      break;
    }
    case etUppercase:
      // The limit holds for the text as it goes in, case changed.
      if (!FitsLimit(UpperCaseEachChar(pasted))) return;
      ApplyText(UpperCaseEachChar(pasted));
      applied = true;
      break;
    case etMixedCase:
      // The limit holds for the text as it goes in, case changed.
      if (!FitsLimit(CapitalizeWords(pasted))) return;
      ApplyText(CapitalizeWords(pasted));
      applied = true;
      break;
    case etLowerCase:
      // The limit holds for the text as it goes in, case changed.
      if (!FitsLimit(LowerCaseEachChar(pasted))) return;
      ApplyText(LowerCaseEachChar(pasted));
      applied = true;
      break;
    case etAlphaNumeric:
    case etValidChars: {
      // Character by character: a character of several bytes must be one of the valid ones whole.
      bool fits = true;
      for (int at = 0; fits && at < static_cast<int>(pasted.size());) {
        const int next = NextCharBoundary(pasted, at);
        const String c = pasted.substr(static_cast<size_t>(at), static_cast<size_t>(next - at));
        fits = (c.size() == 1 && std::isalnum(static_cast<unsigned char>(c[0]))) || FValidChars.find(c) != String::npos;
        at = next;
      }
      if (fits) {
        ApplyText(pasted);
        SetModifiedFlag(true);
        applied = true;
      }
      break;
    }
    case etRange:
    case etHex:
      // Range and hex take no paste.
      break;
  }
  if (!applied) return;
  // A change of case may change the bytes of the text before the caret and of what was pasted,
  // never their number of characters: the caret and the selection are counted in characters.
  const String shown = EditText();
  const int prefix = std::clamp(PrefixLength(), 0, static_cast<int>(shown.size()));
  const int before = Utf8CharCount(shown.substr(0, static_cast<size_t>(prefix))) +
                     Utf8CharCount(value.substr(0, static_cast<size_t>(from)));
  const int first = Utf8OffsetOfChars(shown, before);
  const int after = Utf8OffsetOfChars(shown, before + Utf8CharCount(clip));
  // Money longer than three characters has its whole value selected.
  if (FEditType == etMoney && Text().size() > 3) {
    SelectAll();
  } else if (length > 0) {
    SetSelStart(first);
    SetSelLength(after - first);
  } else {
    SetSelStart(after);
  }
  // The text types are marked modified here; the number types were marked when applied.
  if (FEditType == etString || FEditType == etUppercase || FEditType == etMixedCase || FEditType == etLowerCase ||
      FEditType == etPassword)
    SetModifiedFlag(true);
}

void TRivCustomDropDown::HandleCut(TMessage&) {
  if (!FEditorEnabled || ReadOnly()) return;
  bool allow = true;
  // While the flag is set, a copy reaching HandleCopy does not fire OnClipboardCopy, and
  // HandleCopy clears it as well.
  FBlockCopy = true;
  if (OnClipboardCut) OnClipboardCut(this, SelText(), allow);
  // Nothing is cut without a selection, even when allowed.
  if (allow && SelLength() > 0) {
    Clipboard()->SetAsText(SelText());
    ReplaceSelection("");
  }
  FBlockCopy = false;
}

void TRivCustomDropDown::HandleCopy(TMessage&) {
  bool allow = true;
  // FBlockCopy suppresses the event only once, since every copy clears it.
  if (OnClipboardCopy && !FBlockCopy) OnClipboardCopy(this, SelText(), allow);
  FBlockCopy = false;
  if (allow && SelLength() > 0) Clipboard()->SetAsText(SelText());
}

// ---- Focus and mouse ---------------------------------------------------------------------------------

void TRivCustomDropDown::HandleSetFocus(TMessage& Message) {
  // While loading, the message is not handled at all.
  if (ComponentState().Contains(csLoading)) return;
  // The edit's own focus handling, without its select-all: the value is selected here.
  TWinControl::WndProc(Message);
  if (FEditorEnabled) {
    if (AutoSelect)
      SelectAll();
    else if (FEditType == etFloat || FEditType == etMoney)
      SelectBeforeDecimal();
  } else {
    Invalidate();
  }
}

void TRivCustomDropDown::HandleKillFocus(TMessage& Message) {
  if (ComponentState().Contains(csLoading)) return;
  const String value = Text();
  if ((FEditType == etFloat || FEditType == etMoney) && FPrecision > 0 && (!value.empty() || !FAllowNumericNullValue) &&
      value != "Error") {
    // Reformatting on leaving does not count as an edit: both flags are put back afterwards.
    const bool modified = Modified;
    const bool isModified = FIsModified;
    Reformat();
    Modified = modified;
    FIsModified = isModified;
  }
  // An empty number becomes 0 unless null values are allowed.
  if (FEditType == etNumeric && Text().empty() && !FAllowNumericNullValue) ApplyText("0");
  if ((FEditType == etFloat || FEditType == etMoney) && Text().empty() && !FAllowNumericNullValue) SetFloatValue(0);
  // The base handling runs once the value is settled.
  TCustomMaskEdit::WndProc(Message);
  if (!FEditorEnabled) Invalidate();
}

void TRivCustomDropDown::HandleLButtonDown(TMessage& Message) {
  if (!FEditorEnabled) {
    TCustomMaskEdit::WndProc(Message);
    // With the editor disabled, a click acts as the button.
    ButtonPressed();
    return;
  }
  const int x = SmallIntLo(Message.LParam);
  const int y = SmallIntHi(Message.LParam);
  const int at = CharFromPos(TPoint{x, y});
  // A press inside the selection of a focused edit is not passed on, so the selection stays, and
  // the button-up then places the caret at the click.
  if (SelLength() > 0 && at >= SelStart() && at <= SelStart() + SelLength() && Focused()) {
    FButtonDown = true;
    return;
  }
  TCustomMaskEdit::WndProc(Message);
}

void TRivCustomDropDown::HandleLButtonUp(TMessage& Message) {
  // The focus mark goes over what the view drew for the click.
  if (!FEditorEnabled || ReadOnly()) Invalidate();
  if (FButtonDown) {
    SetSelStart(CharFromPos(TPoint{SmallIntLo(Message.LParam), SmallIntHi(Message.LParam)}));
  }
  FButtonDown = false;
  TCustomMaskEdit::WndProc(Message);
  const int valueLength = static_cast<int>(Text().size());
  // After the base handling the selection is pulled back into the value: a caret in the prefix
  // selects the whole value, a caret past the value moves before the suffix, and a selection
  // reaching into the suffix is cut back.
  if (SelStart() < PrefixLength()) {
    SetSelStart(PrefixLength());
    SetSelLength(valueLength);
  } else if (SelStart() > PrefixLength() + valueLength) {
    SetSelStart(PrefixLength() + valueLength);
  } else if (SelStart() + SelLength() > PrefixLength() + valueLength) {
    SetSelLength(PrefixLength() + valueLength - SelStart());
  }
}
