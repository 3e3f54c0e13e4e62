#include "xls/vavUWbkNumberFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "classlib/SysUtils.h"
#include "xls/vavXlsMessages.h"

namespace {

char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool StartsWithCI(const String& s, size_t pos, const char* word) {
  size_t n = std::strlen(word);
  if (pos + n > s.size()) return false;
  for (size_t i = 0; i < n; ++i)
    if (Up(s[pos + i]) != Up(word[i])) return false;
  return true;
}

bool ContainsCI(const String& s, const char* word) {
  for (size_t i = 0; i < s.size(); ++i)
    if (StartsWithCI(s, i, word)) return true;
  return false;
}

// Bytes of the UTF-8 character at pos.
size_t CharLen(const String& s, size_t pos) {
  if (pos >= s.size()) return 0;
  unsigned char c = static_cast<unsigned char>(s[pos]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  return std::min(n, s.size() - pos);
}

// Elapsed times count whole seconds of the value rounded to the nearest one (the clock runs
// after them use the same rounded value); plain clock times cut the fraction of a second.
// With Digits shown after the seconds the value is rounded to that part of a second instead.
double ToSecond(double v, int Digits = 0) {
  if (!std::isfinite(v) || std::fabs(v) > 1e9) return v;
  const double units = 86400.0 * std::pow(10.0, Digits);
  return std::nearbyint(v * units) / units;
}

// Quoted for a FormatFloat or FormatDateTime pattern, so that it is copied as it stands.
String QuotedLiteral(const String& text) {
  const char quote = text.find('"') == String::npos ? '"' : '\'';
  return quote + text + quote;
}

bool IsDigitPlaceholder(char c) { return c == '0' || c == '#' || c == '?'; }

// The default settings with AM and PM markers filled in.
TFormatSettings DefaultSettings() {
  TFormatSettings fs = FormatSettings;
  if (fs.TimeAMString.empty()) fs.TimeAMString = "AM";
  if (fs.TimePMString.empty()) fs.TimePMString = "PM";
  return fs;
}

String DefaultText(const Variant& v, bool magnitude) {
  if (magnitude && v.IsNumeric() && v.AsDouble() < 0) {
    Variant m = v.VType() == varDate ? Variant::FromDate(-v.AsDouble()) : Variant::OfKind(v.VType(), -v.AsDouble());
    return VarToStr(m);
  }
  return VarToStr(v);
}

// ---------------------------------------------------------------------------------------------
// Sections

struct TSections {
  std::array<String, 4> Text;
  Integer Count = 0;
  TResultConditionArray Cond;
  Integer MetFirst = -1;
};

// A condition "[op number]" at f[open]; false when the bracket is none.
bool ReadCondition(const String& f, size_t open, double x, TResultCondition& c, bool& met) {
  static const char* ops[] = {"<=", "<>", "<", "=", ">=", ">"};
  size_t p = open + 1;
  int op = -1;
  for (int i = 0; i < 6; ++i)
    if (f.compare(p, std::strlen(ops[i]), ops[i]) == 0) {
      op = i;
      p += std::strlen(ops[i]);
      break;
    }
  if (op < 0) return false;
  size_t close = f.find(']', p);
  if (close == String::npos) return false;
  Extended n = 0;
  if (!TryParseFloatDot(f.substr(p, close - p), n)) return false;
  const double v = static_cast<double>(n);
  c = TResultCondition{};
  c.Assigned = true;
  switch (op) {
    case 0: met = x <= v; c.SupressNeg = v <= 0; c.SupressNegComp = true; break;
    case 1: met = x != v; c.SupressNegComp = true; break;
    case 2: met = x < v; c.SupressNeg = v <= 0; c.SupressNegComp = true; break;
    case 3: met = x == v; c.SupressNeg = true; break;
    case 4: met = x >= v; c.SupressNegComp = v <= 0; break;
    default: met = x > v; c.SupressNegComp = v <= 0; break;
  }
  c.Complement = !met;
  return true;
}

TSections SplitSections(const String& f, double x) {
  TSections r;
  bool quoted = false;
  size_t start = 0;
  Integer s = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    const char c = f[i];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (c == '\\') {
      i += CharLen(f, i + 1);
      continue;
    }
    if (c == '[') {
      if (i + 2 < f.size()) {
        TResultCondition cond;
        bool met = false;
        if (ReadCondition(f, i, x, cond, met)) {
          r.Cond[static_cast<size_t>(s)] = cond;
          if (met && r.MetFirst < 0) r.MetFirst = s;
        }
      }
      size_t close = f.find(']', i + 1);
      if (close == String::npos) break;
      i = close;
      continue;
    }
    if (c == ';') {
      r.Text[static_cast<size_t>(s)] = f.substr(start, i - start);
      ++s;
      start = i + 1;
      if (s == 4) {
        r.Count = 4;
        return r;
      }
    }
  }
  r.Text[static_cast<size_t>(s)] = f.substr(std::min(start, f.size()));
  r.Count = s + 1;
  return r;
}

// The section for x and whether its sign is suppressed; -1 when no section applies.
Integer ChooseSection(const TSections& s, double x, bool& suppress) {
  Integer index;
  suppress = false;
  if (s.MetFirst >= 0) {
    index = s.MetFirst;
    suppress = s.Cond[static_cast<size_t>(index)].SupressNeg;
  } else if (!s.Cond[0].Assigned && (x > 0 || s.Count <= 1 || (x == 0 && s.Count <= 2))) {
    index = 0;
  } else if (!s.Cond[1].Assigned && (x < 0 || s.Count <= 2)) {
    index = 1;
    suppress = (s.Count == 2 && s.Cond[0].Assigned) ? s.Cond[0].SupressNegComp : true;
  } else {
    index = s.Cond[2].Assigned ? 3 : 2;
  }
  return index < s.Count ? index : -1;
}

// ---------------------------------------------------------------------------------------------
// Tokens

struct TColorName {
  const char* Name;
  Integer Color;
};
constexpr TColorName ColorNames[] = {{"Black", 0x000000}, {"Blue", 0xFF0000},    {"Cyan", 0xFFFF00},
                                     {"Green", 0x008000}, {"Magenta", 0xFF00FF}, {"Red", 0x0000FF},
                                     {"White", 0xFFFFFF}, {"Yellow", 0x00FFFF}};

// A colour code at the start of the section: sets Color and gives the position after it.
size_t ReadColor(const String& sec, Integer& Color) {
  if (sec.empty() || sec[0] != '[') return 0;
  size_t close = sec.find(']');
  if (close == String::npos) return 0;
  String name = sec.substr(1, close - 1);
  for (const auto& c : ColorNames)
    if (name == c.Name) {  // letter case included: "[red]" is no colour code
      Color = c.Color;
      return close + 1;
    }
  return 0;
}

bool IsDateTimeChar(char c) {
  c = Up(c);
  return std::strchr(".:/ACDHMNPQSTWY\\", c) != nullptr && c != '\0';
}

bool IsNumberChar(char c) { return c != '\0' && std::strchr("#%*+,-.0?Ee\\", c) != nullptr; }

// Appends a literal at pos; returns the bytes consumed (0 when there is none).
size_t ReadLiteral(const String& sec, size_t pos, String& out) {
  const char c = sec[pos];
  if (c != '\0' && std::strchr(" !$&'()<=>^{}~", c)) {
    out += c;
    return 1;
  }
  if (sec.compare(pos, 2, "\xC2\xB4") == 0) {  // acute accent
    out += "\xC2\xB4";
    return 2;
  }
  if (c == '\\' || c == '*') {
    size_t n = CharLen(sec, pos + 1);
    out.append(sec, pos + 1, n);
    return 1 + n;
  }
  if (c == '_') {
    out += ' ';
    return 1 + CharLen(sec, pos + 1);
  }
  if (c == '"') {
    size_t close = sec.find('"', pos + 1);
    if (close == String::npos) {
      out.append(sec, pos + 1, String::npos);
      return sec.size() - pos;
    }
    out.append(sec, pos + 1, close - pos - 1);
    return close - pos + 1;
  }
  return 0;
}

// Skips a bracket that no other reader took.
size_t SkipBracket(const String& sec, size_t pos) {
  if (sec[pos] != '[') return 0;
  size_t close = sec.find(']', pos + 1);
  return close == String::npos ? 0 : close - pos + 1;
}

class TSectionRenderer {
 public:
  TSectionRenderer(const Variant& value, bool dates1904, bool& hasDate, bool& hasTime)
      : FValue(value), FX(value.AsDouble()), FDates1904(dates1904), HasDate(hasDate), HasTime(hasTime),
        FDefault(DefaultSettings()), FDateSettings(FDefault) {}

  String RenderNumber(const String& sec, bool suppress, Integer& Color) {
    FSec = sec;
    FSuppress = suppress;
    FTwelveHour = ContainsOutsideQuotes("AM/PM") || ContainsOutsideQuotes("A/P");
    SurveySection();
    size_t pos = ReadColor(sec, Color);
    String out;
    while (pos < sec.size()) {
      const size_t before = pos;
      pos += ReadLocale(pos, out);
      if (pos >= sec.size()) break;
      pos += ReadElapsed(pos, out);
      if (pos >= sec.size()) break;
      pos += SkipBracket(sec, pos);
      if (pos >= sec.size()) break;
      pos += ReadLiteral(sec, pos, out);
      if (pos >= sec.size()) break;
      pos += ReadGeneral(pos, out);
      if (pos >= sec.size()) break;
      pos += ReadFraction(pos, out);
      if (pos >= sec.size()) break;
      pos += ReadDateTime(pos, out);
      if (pos >= sec.size()) break;
      pos += ReadNumber(pos, out);
      if (pos == before) return DefaultText(FValue, FSuppress);
    }
    return FNegativeShown ? "-" + out : out;
  }

 private:
  bool ContainsOutsideQuotes(const char* word) const {
    bool quoted = false;
    for (size_t i = 0; i < FSec.size(); ++i) {
      if (FSec[i] == '"') quoted = !quoted;
      else if (!quoted && FSec[i] == '\\') ++i;
      else if (!quoted && StartsWithCI(FSec, i, word)) return true;
    }
    return false;
  }

  // A "%" anywhere in the section shows the value times 100, also one apart from the digits
  // ("0.00 %"); the zeros after a seconds field ("ss.00") show parts of a second.
  void SurveySection() {
    FPercentScale = 1;
    FSecondDigits = 0;
    bool quoted = false, seconds = false;
    for (size_t i = 0; i < FSec.size(); ++i) {
      const char c = FSec[i];
      if (c == '"') quoted = !quoted;
      if (quoted || c == '"') continue;
      if (c == '\\' || c == '*' || c == '_') {
        i += CharLen(FSec, i + 1);
        continue;
      }
      if (c == '[') {
        const size_t close = FSec.find(']', i + 1);
        if (close == String::npos) break;
        // An elapsed-seconds bracket counts as a seconds field.
        seconds = close > i + 1 && Up(FSec[i + 1]) == 'S';
        i = close;
        continue;
      }
      if (c == '%') FPercentScale *= 100;
      if (Up(c) == 'S') seconds = true;
      else if (c == '.' && seconds && FSecondDigits == 0) {
        int n = 0;
        while (i + 1 + static_cast<size_t>(n) < FSec.size() && FSec[i + 1 + static_cast<size_t>(n)] == '0') ++n;
        FSecondDigits = std::min(n, 3);
      } else if (c != ':' && c != 'S' && c != 's')
        seconds = false;
    }
  }

  // "[$text-code]": the currency text, and the locale of the following date-time runs.
  size_t ReadLocale(size_t pos, String& out) {
    if (FSec.compare(pos, 2, "[$") != 0 || pos + 4 > FSec.size()) return 0;
    // A bracket never closed ends the walk, without its currency text.
    const size_t delim = FSec.find_first_of("-]", pos + 2);
    const size_t close = delim == String::npos ? String::npos : FSec.find(']', delim);
    if (close == String::npos) return FSec.size() - pos;
    out.append(FSec, pos + 2, delim - pos - 2);
    if (FSec[delim] == ']') return delim + 1 - pos;
    if (close == delim + 1) {
      FDateSettings = FDefault;
    } else {
      size_t from = std::max(delim + 1, close >= 4 ? close - 4 : 0);
      Integer code = 0;
      bool ok = true;
      for (size_t i = from; i < close; ++i) {
        char c = Up(FSec[i]);
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (d < 0) ok = false;
        code = code * 16 + d;
      }
      TFormatSettings fs;
      if (ok && GetLocaleFormatSettings(code, fs)) {
        if (fs.TimeAMString.empty()) fs.TimeAMString = "AM";
        if (fs.TimePMString.empty()) fs.TimePMString = "PM";
        FDateSettings = fs;
      }
    }
    return close + 1 - pos;
  }

  // "[h]", "[mm]", "[ss]" ...: elapsed whole units.
  size_t ReadElapsed(size_t pos, String& out) {
    if (FSec[pos] != '[' || pos + 1 >= FSec.size()) return 0;
    size_t close = FSec.find(']', pos + 1);
    if (close == String::npos || close == pos + 1) return 0;
    const char letter = Up(FSec[pos + 1]);
    if (letter != 'H' && letter != 'M' && letter != 'S') return 0;
    for (size_t i = pos + 1; i < close; ++i)
      if (Up(FSec[i]) != letter) return 0;
    // Counted on the value rounded to the second (or to the part of a second shown), as the
    // clock fields are.
    const long double parts = std::pow(10.0L, FSecondDigits);
    const long double ms =
        std::floor(std::nearbyint(std::fabs(static_cast<long double>(FX)) * 86400.0L * parts) / parts) * 1000.0L;
    const long double unit = letter == 'H' ? 3600000.0L : letter == 'M' ? 60000.0L : 1000.0L;
    // A count beyond the 64-bit integers (a huge or undefined value from a file) is written
    // from the extended value itself rather than converted.
    const long double count = std::floor(ms / unit);
    String digits;
    if (count < 9.2e18L) {
      digits = std::to_string(static_cast<long long>(count));
    } else {
      char buf[400];
      std::snprintf(buf, sizeof buf, "%.0Lf", count);
      digits = buf;
    }
    const size_t width = close - pos - 1;
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    // A negative time keeps its sign also when the whole units are none ("-0:00:09"); one that
    // rounds to nothing shows none.
    const long double shownParts = std::nearbyint(std::fabs(static_cast<long double>(FX)) * 86400.0L * parts);
    if (FX < 0 && shownParts > 0) out += '-';
    out += digits;
    HasTime = true;
    FAfterHours = letter == 'H';
    FAfterSeconds = letter == 'S';
    FRoundSeconds = true;
    return close + 1 - pos;
  }

  // "General": the plain value where it stands.
  size_t ReadGeneral(size_t pos, String& out) {
    if (!StartsWithCI(FSec, pos, "General")) return 0;
    out += DefaultText(FValue, FSuppress);
    return 7;
  }

  // A fraction "# ?/?", "?/??", "0 ?/8": an optional whole part and spaces, the numerator's
  // placeholders, "/" and the denominator's placeholders or a fixed denominator.
  size_t ReadFraction(size_t pos, String& out) {
    auto placeholders = [&](size_t& p, bool grouping) {
      const size_t from = p;
      while (p < FSec.size() && (IsDigitPlaceholder(FSec[p]) || (grouping && p > from && FSec[p] == ','))) ++p;
      return FSec.substr(from, p - from);
    };
    size_t p = pos;
    String whole = placeholders(p, true), separator, numerator;
    // The spaces between a whole part and the fraction; without a whole part they are literals,
    // which the next pass takes one by one, so they are not scanned here at every one of them.
    if (!whole.empty())
      while (p < FSec.size() && FSec[p] == ' ') separator += FSec[p++];
    if (separator.empty() || whole.empty()) {
      p = pos;
      whole.clear();
      separator.clear();
    }
    numerator = placeholders(p, false);
    if (numerator.empty() || p >= FSec.size() || FSec[p] != '/') return 0;
    ++p;
    String denominator = placeholders(p, false);
    Int64 fixed = 0;
    if (denominator.empty()) {
      while (p < FSec.size() && FSec[p] >= '0' && FSec[p] <= '9' && fixed < 100000) fixed = fixed * 10 + (FSec[p++] - '0');
      if (fixed == 0) return 0;
    }
    const double x = std::fabs(FX) * FPercentScale;
    if (!std::isfinite(x) || x >= 1e15) {
      out += FormatFloat("0", x, FDefault);
      return p - pos;
    }
    double integral = whole.empty() ? 0 : std::floor(x);
    const double part = x - integral;
    Int64 num = 0, den = 1;
    if (fixed > 0) {
      den = fixed;
      num = static_cast<Int64>(std::nearbyint(part * static_cast<double>(den)));
    } else {
      // The closest fraction whose denominator has at most as many digits as placeholders.
      const Int64 maxDen = static_cast<Int64>(std::pow(10.0, std::min<size_t>(denominator.size(), 4))) - 1;
      double best = 2;
      for (Int64 d = 1; d <= maxDen; ++d) {
        const Int64 n = static_cast<Int64>(std::nearbyint(part * static_cast<double>(d)));
        const double error = std::fabs(part - static_cast<double>(n) / static_cast<double>(d));
        if (error < best) {
          best = error;
          num = n;
          den = d;
        }
      }
    }
    if (!whole.empty() && num >= den) {
      integral += 1;
      num = 0;
    }
    // Placeholders pad: "?" with a space, "0" with a zero, "#" with nothing.
    auto padded = [](const String& digits, String holders, bool left) {
      holders.erase(std::remove(holders.begin(), holders.end(), ','), holders.end());
      const size_t shown = static_cast<size_t>(std::count_if(digits.begin(), digits.end(), ::isdigit));
      String pad;
      String zeros;
      for (size_t i = shown; i < holders.size(); ++i) {
        const char h = holders[left ? holders.size() - 1 - i : i];
        if (h == '?') pad += ' ';
        else if (h == '0') zeros += '0';
      }
      // Zeros lead also in a denominator ("1/01"): after the digits they would change it.
      return left ? pad + zeros + digits : zeros + digits + pad;
    };
    const bool negative = FX < 0 && !FSuppress && (integral > 0 || num > 0);
    if (negative) FNegativeShown = true;
    String text;
    if (!whole.empty()) {
      // With no fraction to show the whole part shows, also as a zero.
      String pattern = whole;
      std::replace(pattern.begin(), pattern.end(), '?', '#');
      String digits = integral > 0 ? FormatFloat(pattern, integral, FDefault) : String();
      if (digits.empty() && num == 0) digits = "0";
      text += padded(digits, whole, true) + separator;
    }
    const String denText = fixed > 0 ? std::to_string(fixed) : std::to_string(den);
    if (!whole.empty() && num == 0 && numerator.find('0') == String::npos) {
      // A whole number: the fraction's place stays blank.
      text += String(numerator.size() + 1 + (fixed > 0 ? 0 : denominator.size()), ' ');
    } else {
      text += padded(std::to_string(num), numerator, true) + "/" +
              (fixed > 0 ? denText : padded(denText, denominator, false));
    }
    out += text;
    return p - pos;
  }

  // The clock hour of the value, on a 12-hour clock.
  int Hour12(double v) const {
    Word h, m, s, ms;
    DecodeTime(v, h, m, s, ms);
    int h12 = h % 12;
    return h12 == 0 ? 12 : h12;
  }

  size_t ReadDateTime(size_t pos, String& out) {
    // A decimal point that digit placeholders follow (".00") belongs to the number.
    const bool afterElapsedSeconds = FAfterSeconds;
    FAfterSeconds = false;
    auto afterSeconds = [&](size_t i) { return i > pos ? Up(FSec[i - 1]) == 'S' : afterElapsedSeconds; };
    if (FSec[pos] == '.' && pos + 1 < FSec.size() && IsDigitPlaceholder(FSec[pos + 1]) &&
        !(FSecondDigits > 0 && afterSeconds(pos)))
      return 0;
    size_t end = pos;
    while (end < FSec.size() && IsDateTimeChar(FSec[end])) {
      // The character after a backslash belongs to the run, whatever it is ("yyyy\\年").
      if (FSec[end] == '\\' && end + 1 < FSec.size()) end += CharLen(FSec, end + 1);
      // The zeros of a part of a second belong to the run.
      if (FSec[end] == '.' && FSecondDigits > 0 && afterSeconds(end))
        while (end + 1 < FSec.size() && FSec[end + 1] == '0') ++end;
      ++end;
    }
    if (end == pos) return 0;
    const double shifted = FX + (FDates1904 ? 1462.0 : 0.0);
    double v = shifted;
    if (FSecondDigits > 0 && std::isfinite(shifted) && std::fabs(shifted) <= 1e9) {
      // Rounded to the part of a second shown; 0.4 ms more (away from zero, where the clock
      // reads) keeps the clock's cut from falling back a second, and is less than the half
      // millisecond to which the clock itself rounds.
      v = ToSecond(shifted, FSecondDigits) + std::copysign(0.0004 / 86400.0, shifted);
    } else if (FRoundSeconds) {
      v = ToSecond(shifted);
    }
    // A value no date stands for: FormatDateTime refuses the run ("##"); the hour and the
    // month's initial, worked out here, are not looked for.
    const bool inRange = v > -693594.0 && v < 2958466.0;
    String pattern;
    bool afterHour = FAfterHours;
    FAfterHours = false;
    for (size_t i = pos; i < end;) {
      const char c = FSec[i];
      const char u = Up(c);
      if (c == '\\') {
        const size_t n = CharLen(FSec, i + 1);
        pattern += QuotedLiteral(FSec.substr(i + 1, n));
        i += 1 + n;
        continue;
      }
      if (u == 'A' && (StartsWithCI(FSec, i, "AM/PM") || StartsWithCI(FSec, i, "A/P"))) {
        const bool long_ = StartsWithCI(FSec, i, "AM/PM");
        pattern += long_ ? "AMPM" : FSec.substr(i, 3);
        i += long_ ? 5 : 3;
        HasTime = true;
        continue;
      }
      if (u == 'H') {
        size_t n = 0;
        while (i + n < end && Up(FSec[i + n]) == 'H') ++n;
        HasTime = true;
        afterHour = true;
        if (FTwelveHour && inRange) {
          int h = Hour12(v);
          String text = (n >= 2 && h < 10 ? "0" : "") + std::to_string(h);
          pattern += "\"" + text + "\"";
        } else {
          pattern.append(FSec, i, n);
        }
        i += n;
        continue;
      }
      if (u == 'M') {
        size_t n = 0;
        while (i + n < end && Up(FSec[i + n]) == 'M') ++n;
        if (n >= 5 && inRange) {
          // "mmmmm": the first letter of the month's name.
          Word year, month, day;
          DecodeDate(v, year, month, day);
          const String& name = FDateSettings.LongMonthNames[(month + 11) % 12];
          pattern += QuotedLiteral(name.substr(0, CharLen(name, 0)));
          HasDate = true;
          afterHour = false;
          i += n;
          continue;
        }
        bool minutes = n <= 2 && (afterHour || SecondsFollow(i + n, end));
        if (minutes) {
          pattern.append(n, 'n');
          HasTime = true;
        } else {
          pattern.append(FSec, i, n);
          HasDate = true;
        }
        afterHour = false;
        i += n;
        continue;
      }
      if (c == '.' && i + 1 < end && FSec[i + 1] == '0' && afterSeconds(i)) {
        size_t n = 0;
        while (i + 1 + n < end && FSec[i + 1 + n] == '0') ++n;
        // The part of a second: the value was rounded to it above, so it is cut here. Digits
        // past the third (the rounding's) show zeros, not the nudge.
        const size_t shownDigits = std::min<size_t>(n, 3);
        const double seconds = std::fabs(v) * 86400.0;
        const long long scaled =
            static_cast<long long>(std::floor((seconds - std::floor(seconds)) * std::pow(10.0, shownDigits)));
        String digits = std::to_string(scaled);
        if (digits.size() < shownDigits) digits.insert(0, shownDigits - digits.size(), '0');
        digits.append(n - shownDigits, '0');
        pattern += QuotedLiteral(String(1, FDefault.DecimalSeparator) + digits);
        i += 1 + n;
        continue;
      }
      if (u == 'C' || u == 'D' || u == 'Y') HasDate = true;
      if (u == 'N' || u == 'S') HasTime = true;
      if (u >= 'A' && u <= 'Z') afterHour = false;
      pattern += c;
      ++i;
    }
    try {
      out += FormatDateTime(pattern, v, FDateSettings);
    } catch (const Exception&) {
      out += "##";
    }
    return end - pos;
  }

  // Whether seconds come next in the run, after separators.
  bool SecondsFollow(size_t from, size_t end) const {
    for (size_t i = from; i < end; ++i) {
      char u = Up(FSec[i]);
      if (u >= 'A' && u <= 'Z') return u == 'S';
    }
    return false;
  }

  size_t ReadNumber(size_t pos, String& out) {
    size_t end = pos;
    while (end < FSec.size() && IsNumberChar(FSec[end])) {
      // The character after a backslash or "*" belongs to the run, whatever it is.
      if ((FSec[end] == '*' || FSec[end] == '\\') && end + 1 < FSec.size()) end += CharLen(FSec, end + 1);
      ++end;
    }
    if (end == pos) return 0;
    // Runs render the magnitude; the sign of a negative value stands before the whole section
    // ("-$2.00", not "$-2.00"), and only when some digit shows.
    double v = std::fabs(FX) * FPercentScale;
    String pattern;
    bool placeholderSeen = false;
    for (size_t i = pos; i < end;) {
      const char c = FSec[i];
      if (c == '\\' || c == '*') {
        // An escaped character is text: "\%" shows a percent sign without scaling.
        size_t n = CharLen(FSec, i + 1);
        pattern += c == '\\' ? QuotedLiteral(FSec.substr(i + 1, n)) : FSec.substr(i + 1, n);
        i += 1 + n;
        continue;
      }
      if (c == ',' && i > pos && IsDigitPlaceholder(FSec[i - 1])) {
        // Commas after the last digit placeholder ("#,##0," "0.0,,") show thousands.
        size_t j = i;
        while (j < end && FSec[j] == ',') ++j;
        bool placeholderFollows = false;
        for (size_t k = j; k < end && !placeholderFollows; ++k)
          placeholderFollows = IsDigitPlaceholder(FSec[k]) || FSec[k] == 'E' || FSec[k] == 'e';
        if (!placeholderFollows) {
          // An exponent shows the whole value: "0.00E+00," does not scale.
          if (pattern.find_first_of("Ee") == String::npos)
            for (size_t k = i; k < j; ++k) v /= 1000;
          i = j;
          continue;
        }
      }
      // A decimal point with no digit placeholder before it (".00") still shows the integer
      // digits.
      if (c == '.' && !placeholderSeen) pattern += '#';
      placeholderSeen = placeholderSeen || IsDigitPlaceholder(c);
      pattern += c == '?' ? '#' : c;
      ++i;
    }
    const String text = FormatFloat(pattern, v, FDefault);
    if (FX < 0 && !FSuppress && text.substr(0, text.find_first_of("Ee")).find_first_of("123456789") != String::npos)
      FNegativeShown = true;
    out += text;
    return end - pos;
  }

  const Variant& FValue;
  const double FX;
  const bool FDates1904;
  bool& HasDate;
  bool& HasTime;
  TFormatSettings FDefault;
  TFormatSettings FDateSettings;
  String FSec;
  bool FSuppress = false;
  bool FTwelveHour = false;
  bool FAfterHours = false;
  bool FAfterSeconds = false;  // the last token was elapsed seconds
  bool FRoundSeconds = false;
  bool FNegativeShown = false;  // a number run showed digits of a negative value
  double FPercentScale = 1;     // 100 for each "%" of the section
  int FSecondDigits = 0;        // digits shown after the seconds
};

// A text section: colour, brackets, literals and "@".
String RenderText(const String& sec, const String& text, Integer& Color) {
  size_t pos = ReadColor(sec, Color);
  String out;
  while (pos < sec.size()) {
    const size_t before = pos;
    pos += SkipBracket(sec, pos);
    if (pos >= sec.size()) break;
    pos += ReadLiteral(sec, pos, out);
    if (pos >= sec.size()) break;
    if (sec[pos] == '@') {
      out += text;
      ++pos;
    }
    if (pos == before) return text;
  }
  return out;
}

// Whether a section holds "@" outside quoted text and escapes.
bool HasTextPlaceholder(const String& sec) {
  bool quoted = false;
  for (size_t i = 0; i < sec.size(); ++i) {
    if (sec[i] == '"') quoted = !quoted;
    else if (!quoted && (sec[i] == '\\' || sec[i] == '*' || sec[i] == '_')) ++i;
    else if (!quoted && sec[i] == '@') return true;
  }
  return false;
}

bool IsColorAlone(const String& f) {
  Integer scratch = 0;
  size_t after = ReadColor(f, scratch);
  if (after == 0) return false;
  String rest = f.substr(after);
  return rest.empty() || (rest.size() == 7 && StartsWithCI(rest, 0, "General"));
}

String RenderNumeric(const Variant& Value, const String& Format, bool Dates1904, Integer& Color, bool& HasDate,
                     bool& HasTime) {
  const double x = Value.AsDouble();
  // A value that is no finite number (only a file of another writer holds one) has no digits,
  // date or time to show: it shows as the general format shows it, whatever the format.
  if (!std::isfinite(x)) return VarToStr(Variant(x));
  TSections sections = SplitSections(Format, x);
  // A last section with "@" is the one for text ("h:mm:ss;@"): numbers choose among the others,
  // so that a negative one keeps its sign.
  // When that leaves the number no section ("[>5]0;@" with 3), the whole format chooses.
  bool suppress = false;
  Integer index = -1;
  if (sections.Count >= 2 && sections.Count <= 3 && HasTextPlaceholder(sections.Text[static_cast<size_t>(sections.Count - 1)])) {
    TSections numeric = sections;
    --numeric.Count;
    index = ChooseSection(numeric, x, suppress);
  }
  if (index < 0) index = ChooseSection(sections, x, suppress);
  if (index < 0) return NoSectionText;
  const String& sec = sections.Text[static_cast<size_t>(index)];
  const double shifted = x + (Dates1904 ? 1462.0 : 0.0);
  auto system = [&](const String& pattern) {
    try {
      return FormatDateTime(pattern, shifted, DefaultSettings());
    } catch (const Exception&) {
      return String("##");
    }
  };
  if (ContainsCI(sec, "[$-F800]")) {
    HasDate = true;
    return system(FormatSettings.LongDateFormat);
  }
  if (ContainsCI(sec, "[$-F400]")) {
    HasTime = true;
    return system(FormatSettings.LongTimeFormat);
  }
  if (Value.VType() == varDate && x < 0) return NoSectionText;
  TSectionRenderer renderer(Value, Dates1904, HasDate, HasTime);
  return renderer.RenderNumber(sec, suppress, Color);
}

}  // namespace

String FormatCellValueEx(const Variant& Value, const String& Format, bool Dates1904, Integer& Color, bool& HasDate,
                         bool& HasTime) {
  HasDate = false;
  HasTime = false;
  if (Value.IsEmpty() || Value.IsNull()) return String();
  // A Boolean shows as spreadsheets show it whatever its format, the general one (the empty
  // format 0) included; the platform's own text for it would be "True".
  if (Value.VType() == varBoolean) return Value.AsBoolean() ? XlsMsg::TrueText : XlsMsg::FalseText;
  if (Format.empty()) return DefaultText(Value, false);
  switch (Value.VType()) {
    case varByte: case varSmallint: case varInteger: case varInt64: case varSingle: case varDouble:
    case varCurrency: case varDate:
      return RenderNumeric(Value, Format, Dates1904, Color, HasDate, HasTime);
    default:
      break;
  }
  if (!Value.IsString()) return DefaultText(Value, false);
  const String text = Value.AsString();
  TSections sections = SplitSections(Format, 0);
  if (sections.Count == 4) return RenderText(sections.Text[3], text, Color);
  if (Format.find('@') != String::npos) return RenderText(sections.Text[0], text, Color);
  if (IsColorAlone(Format)) ReadColor(Format, Color);
  return text;
}

String FormatCellValue(const Variant& Value, const String& Format, bool Dates1904, Integer& Color) {
  bool hasDate = false, hasTime = false;
  return FormatCellValueEx(Value, Format, Dates1904, Color, hasDate, hasTime);
}

bool FormatHasDateTime(const String& Format, bool& HasDate, bool& HasTime) {
  Integer scratch = -1;
  FormatCellValueEx(Variant::OfKind(varByte, 10), Format, false, scratch, HasDate, HasTime);
  return HasDate || HasTime;
}
