/*
 * Turns cell texts into numbers through three functions that work on the text at different stages.
 * CleanNumberText rewrites a locale-formatted text into plain form. ThousandsInGroups checks where
 * the thousand separators of a text stand. ParseNumberText checks the shape of a plain text before
 * converting it with the invariant format settings.
 */
#include "grid/model/NumberText.h"

#include <cctype>

String CleanNumberText(const String& S) {
  String text = Trim(S);
  bool negative = false;
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    negative = true;
    text = Trim(text.substr(1, text.size() - 2));
  }
  if (!text.empty() && text.front() == '-') {
    // A minus inside parentheses cancels them: "(-5)" comes out as "5".
    negative = !negative;
    text.erase(0, 1);
  }
  // With '.' for thousands and ',' for decimals, "(1.234,5)" becomes "-1234.5".
  const char thousand = FormatSettings.ThousandSeparator;
  const char decimal = FormatSettings.DecimalSeparator;
  String result;
  result.reserve(text.size() + 1);
  for (char c : text) {
    // When both separators are the same character it is read as the decimal one: with ',' for
    // both, "1,5" becomes "1.5".
    if (c == thousand && thousand != decimal) continue;
    result.push_back(c == decimal ? '.' : c);
  }
  return negative ? "-" + result : result;
}

bool ParseNumberText(const String& S, long double& Value, size_t& ErrorAt) {
  auto digit = [&S](size_t i) { return i < S.size() && std::isdigit(static_cast<unsigned char>(S[i])) != 0; };
  size_t i = 0;
  if (i < S.size() && (S[i] == '-' || S[i] == '+')) ++i;
  size_t digits = 0;
  while (digit(i)) ++i, ++digits;
  if (i < S.size() && S[i] == '.') {
    ++i;
    while (digit(i)) ++i, ++digits;
  }
  // An exponent counts only after at least one digit and only with a digit of its own: for "1e", i
  // stays on the 'e' and ErrorAt is 2.
  if (digits > 0 && i < S.size() && (S[i] == 'e' || S[i] == 'E')) {
    size_t j = i + 1;
    if (j < S.size() && (S[j] == '-' || S[j] == '+')) ++j;
    if (digit(j)) {
      while (digit(j)) ++j;
      i = j;
    }
  }
  if (digits == 0 || i < S.size()) {
    ErrorAt = i + 1;
    return false;
  }
  Extended v = 0;
  if (!TryStrToFloat(S, v, TFormatSettings::Invariant())) {
    // The shape passed but the conversion did not, so the position points just past the end.
    ErrorAt = S.size() + 1;
    return false;
  }
  Value = v;
  ErrorAt = 0;
  return true;
}

bool ThousandsInGroups(const String& S) {
  const char thousand = FormatSettings.ThousandSeparator;
  const char decimal = FormatSettings.DecimalSeparator;
  if (thousand == decimal || S.find(thousand) == String::npos) return true;
  // The digits of the whole part, counted from the last separator (or the start).
  int run = -1;  // -1: no digit yet
  bool grouped = false;
  for (size_t i = 0; i < S.size(); ++i) {
    const char c = S[i];
    if (c == thousand) {
      // A separator before any digit, or after a group that is not three digits long, fails:
      // ",123" and "1,23,456" both do.
      if (run <= 0 || (grouped && run != 3)) return false;
      grouped = true;
      run = 0;
    } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
      run = run < 0 ? 1 : run + 1;
    } else if (run >= 0) {
      // The whole part ends (decimal separator, exponent, closing parenthesis or blank); no
      // separator may follow.
      if (grouped && run != 3) return false;
      return S.find(thousand, i) == String::npos;
    }
  }
  // At the end of the text the last group must have three digits if any separator was seen:
  // "12,3456" fails.
  return !grouped || run == 3;
}
