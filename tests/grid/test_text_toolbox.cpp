// The grid's text toolbox: line-break codings, wide text, cell-text and number kinds,
// financial texts, capitals, dates and date series, the filter matcher, links and the
// clipboard's HTML wrapping.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "grid/base/ZudAzud.h"

namespace {

// Every test starts from the C locale's settings and leaves them as it found them.
class TextToolbox : public ::testing::Test {
 protected:
  // The tests assume dot decimals and comma thousands. The invariant settings give them, whatever
  // the machine's locale.
  void SetUp() override {
    saved_ = FormatSettings;
    FormatSettings = TFormatSettings::Invariant();
  }
  // Restoring the settings keeps the global FormatSettings unchanged for later tests in the same
  // process.
  void TearDown() override { FormatSettings = saved_; }
  TFormatSettings saved_;
};

TEST_F(TextToolbox, LineBreakCodings) {
  String s = "a\r\nb";
  // The CRLF pair becomes a single \x0B and the text gets double quotes; VTToCRLF turns \x0B back
  // into CRLF.
  QuoteMultilineText(s);
  EXPECT_EQ(s, "\"a\x0B" "b\"");
  s = "x\x0By";
  VTToCRLF(s);
  EXPECT_EQ(s, "x\r\ny");
  s = "a\r\nb\rc\n";
  // CRLF, a lone CR and a lone LF each become one '~', and the trailing break is dropped:
  // "a\r\nb\rc\n" gives "a~b~c".
  CRToTilde(s);
  EXPECT_EQ(s, "a~b~c");
  TildeToCRLF(s);
  EXPECT_EQ(s, "a\r\nb\r\nc");
  // A text holding only '^' is emptied by TildeToCRLF.
  s = "^";
  TildeToCRLF(s);
  EXPECT_EQ(s, "");
  s = "a\r\nb";
  CRLFToLF(s);
  EXPECT_EQ(s, "a\nb");
  // CRToEscapedN writes a CRLF pair as the two characters backslash and n, but EscapedNToCR gives
  // back only a CR.
  EXPECT_EQ(CRToEscapedN("a\r\nb"), "a\\nb");
  EXPECT_EQ(EscapedNToCR("a\\nb\\n"), "a\rb\r");
  // RemoveCR drops every CR, so CRLF becomes LF and the trailing CR vanishes.
  EXPECT_EQ(RemoveCR("a\r\nb\r"), "a\nb");
  EXPECT_EQ(CRToLF("a\rb"), "a\nb");
  EXPECT_EQ(CRToHTMLBreak("a\r\nb"), "a<br>\nb");
  // With true, each CR starts a line (three lines); with false, the same text counts as one line.
  EXPECT_EQ(CountLines("a\rb\rc", true), 3);
  EXPECT_EQ(CountLines("a\rb\rc", false), 1);
}

TEST_F(TextToolbox, ControlCharCodingRoundTripsOnlyMultiLineText) {
  // The length is given because the text holds a NUL, which would otherwise end the literal.
  const String multi("a\r\nb\0c", 6);
  const String coded = EncodeControlChars(multi);
  // Traced: CR becomes a tab, LF becomes \b and NUL becomes \x01.
  EXPECT_EQ(coded, String("a\t\bb\x01" "c"));
  EXPECT_EQ(DecodeControlChars(coded, true), multi);
  // Decoding with false keeps only the first line, here "a".
  EXPECT_EQ(DecodeControlChars(coded, false), "a");
  // Without a CR nothing is coded: a tab in a one-line text stays a tab.
  EXPECT_EQ(EncodeControlChars("a\tb"), "a\tb");
  EXPECT_EQ(DecodeControlChars("a\tb", true), "a\tb");
}

TEST_F(TextToolbox, FirstLineCuttingAndQuoting) {
  String text = "one\r\ntwo\rthree", line;
  // With true the rest after the first line is kept. With false ("two\rthree") the rest is
  // dropped. A text with no break is taken whole and leaves an empty text.
  ExtractFirstLine(text, true, line);
  EXPECT_EQ(line, "one");
  EXPECT_EQ(text, "two\rthree");
  ExtractFirstLine(text, false, line);
  EXPECT_EQ(line, "two");
  EXPECT_EQ(text, "");
  text = "single";
  ExtractFirstLine(text, true, line);
  EXPECT_EQ(line, "single");
  EXPECT_EQ(text, "");

  String s = "key=value";
  // CutBefore returns the part before the separator and leaves the part after it. If the separator
  // is missing, it returns an empty string and changes nothing.
  EXPECT_EQ(CutBefore(s, "="), "key");
  EXPECT_EQ(s, "value");
  EXPECT_EQ(CutBefore(s, ";"), "");
  EXPECT_EQ(s, "value");

  EXPECT_EQ(DoubleQuoteChars("a\"b"), "a\"\"b");
  // Pairs collapse to one quote and a lone quote is dropped: "a""b"c gives a"bc.
  EXPECT_EQ(UndoubleChar('"', "a\"\"b\"c"), "a\"bc");
  EXPECT_EQ(UndoubleChar('"', "abc"), "abc");
}

TEST_F(TextToolbox, SingleCharRuns) {
  int pos = 99;
  // Positions are 1-based. An '&' that belongs to a doubled pair is not counted as single.
  EXPECT_EQ(FindSingleChar('&', "a&&b&c", pos), 5);  // the doubled pair is skipped
  EXPECT_EQ(FindSingleChar('&', "a&&&b", pos), 4);   // odd run: its last character
  EXPECT_EQ(FindSingleChar('&', "ab&&", pos), 4);    // a run that ends the text
  // When nothing is found the result is 0, and pos also ends at 0.
  EXPECT_EQ(FindSingleChar('&', "a&&b", pos), 0);
  EXPECT_EQ(pos, 0);
  // Only the lone '&' at 2 and at 7 count as single; CountChar counts all four.
  EXPECT_EQ(CountSingleChars('&', "a&b&&c&"), 2);
  EXPECT_EQ(CountChar('&', "a&b&&c&"), 4);
  pos = 7;
  EXPECT_EQ(FindCharPos('x', "abc", pos), 0);
  EXPECT_EQ(pos, 7);  // left alone when absent
  EXPECT_EQ(FindCharPos('c', "abc", pos), 3);
  EXPECT_EQ(pos, 3);
  // The '&' inside the quoted part is skipped, and '|' is found at 1-based position 6. When
  // nothing is found the result is '\0' and pos is -1.
  EXPECT_EQ(FirstCharOfSetOutsideQuotes({'&', '|'}, "\"a&b\"|c", pos), '|');
  EXPECT_EQ(pos, 6);
  EXPECT_EQ(FirstCharOfSetOutsideQuotes({'&'}, "\"a&b\"", pos), '\0');
  EXPECT_EQ(pos, -1);
  // The result is the 1-based position of the ')' that closes the first '(' (7 here), or 0 if it
  // is never closed.
  EXPECT_EQ(MatchingParenPos("(a(b)c)d"), 7);
  EXPECT_EQ(MatchingParenPos("(abc"), 0);
  // Positions are 1-based. An empty or longer needle gives 0.
  EXPECT_EQ(PosWide(u"bc", u"abc"), 2);
  EXPECT_EQ(PosWide(u"", u"abc"), 0);
  EXPECT_EQ(PosWide(u"abcd", u"abc"), 0);
}

TEST_F(TextToolbox, WideTextCodingRoundTrips) {
  const WideString wide = u"a\u00E9\u4E2D";
  const String coded = EncodeWideText(wide);
  // The coded text starts with the two-character marker "|\" and holds two bytes per character: 2
  // + 3 × 2 = 8 bytes.
  EXPECT_EQ(coded, String("|\\\0a\0\xE9\x4E\x2D", 8));
  EXPECT_EQ(DecodeWideText(coded), wide);
  EXPECT_EQ(DecodeWideText("plain"), u"plain");
  // Any other text is read as the characters it holds, not byte by byte.
  EXPECT_EQ(DecodeWideText("\xC3\xA9t\xF0\x9F\x98\x80"), u"\u00E9t\U0001F600");
  EXPECT_EQ(DecodeWideText("\xE9t"), u"\u00E9t");  // 8-bit text of an older file
  const WideString nonBmp = u"e\u0301\U0001F600";
  // A combining mark and a character outside the 16-bit range, stored as two code units, both
  // survive the round trip.
  EXPECT_EQ(DecodeWideText(EncodeWideText(nonBmp)), nonBmp);
}

TEST_F(TextToolbox, CellTextKinds) {
  struct Case {
    String text;
    bool html;
    int kind;
  };
  // A coded wide text is judged by its decoded characters: coded "=x" gets the same kind as "=A1",
  // while coded "ab" gets kind 5 instead of the plain 0.
  const Case cases[] = {
      {"=A1", false, 3},
      {"{\\rtf1 x}", false, 2},
      {"<b>x</b>", true, 1},
      {"<b>x</b>", false, 0},
      {"<b>x", true, 0},  // letters as written: "<b" is not "<B"
      {"<B>x", true, 1},
      {"", true, 0},
      {"a", false, 0},
      {EncodeWideText(u"=x"), false, 3},
      {EncodeWideText(u"ab"), false, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(CellTextKind(c.text, c.html), c.kind) << c.text;
}

TEST_F(TextToolbox, NumericKinds) {
  struct Case {
    const char* text;
    int kind;
  };
  // Kinds as traced: whole numbers 0, decimals (also with thousands groups) 1, exponent forms 5,
  // and everything else 2. That covers irregular groups, a second sign, a bare or trailing 'e' and
  // the empty text.
  const Case dotDecimal[] = {{"123", 0},    {"-5", 0},       {"1.5", 1},  {"1,234.5", 1}, {"1,23,4", 2},
                             {"1.5e-3", 5}, {"-1e-2", 5},    {"1E5", 5},  {"1.2.3", 2},   {"1-2", 2},
                             {"e5", 2},     {"1e", 2},       {"1e5e", 2}, {"abc", 2},     {"", 2},
                             {"1e+5", 5},   {"--1", 2}};
  for (const Case& c : dotDecimal) EXPECT_EQ(NumericKind(c.text), c.kind) << c.text;
  // With the separators swapped, a comma marks decimals and a dot marks thousands.
  FormatSettings.DecimalSeparator = ',';
  FormatSettings.ThousandSeparator = '.';
  EXPECT_EQ(NumericKind("1,5"), 1);
  EXPECT_EQ(NumericKind("1.234,5"), 1);
}

TEST_F(TextToolbox, FinancialAndLocaleNumberTexts) {
  struct Case {
    const char* text;
    const char* plain;
  };
  // Parentheses give a minus sign. Currency marks, spaces and thousands separators are dropped,
  // and a trailing unit word is cut off.
  const Case cases[] = {{"($1,234.50)", "-1234.50"}, {"$ 1,234.50", "1234.50"}, {"-$12", "-12"},
                        {"USD 7", "7"},              {"1.5e3", "1.5e3"},         {"", ""},
                        {"12 kg", "12"}};
  for (const Case& c : cases) EXPECT_EQ(UnformatFinancial(c.text), c.plain) << c.text;
  FormatSettings.DecimalSeparator = ',';
  FormatSettings.ThousandSeparator = '.';
  // Under comma decimals the result is still written with a dot.
  EXPECT_EQ(UnformatFinancial("(1.234,50 \xE2\x82\xAC)"), "-1234.50");
  EXPECT_EQ(NormalizeNumberText("1.234,5"), "1234.5");
}

TEST_F(TextToolbox, CapitalizeWords) {
  struct Case {
    const char* text;
    const char* capitals;
  };
  // Apostrophe and hyphen start new capitals, and "Mc" gets a capital after it. All-capital input
  // is lowered first. "ii" and "iii" become all capitals, but "xiv" is capitalized like a name.
  const Case cases[] = {{"o'neil mcdonald henry iii", "O'Neil McDonald Henry III"},
                        {"mcintosh", "McIntosh"},
                        {"JOHN SMITH-JONES", "John Smith-Jones"},
                        {"louis xiv ii", "Louis Xiv II"},
                        {"\xC3\xA9mile zola", "\xC3\x89mile Zola"},
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(CapitalizeWords(c.text), c.capitals) << c.text;
}

TEST_F(TextToolbox, SmallHelpers) {
  // Equal limits (3, 3) leave the value alone, and so does a zero lower limit; otherwise the value
  // is brought into range.
  EXPECT_EQ(ClampToLimits(5, 3, 3), 5);
  EXPECT_EQ(ClampToLimits(50, 0, 10), 10);
  EXPECT_EQ(ClampToLimits(-5, 0, 10), -5);  // a zero lower limit is no limit
  EXPECT_EQ(ClampToLimits(1, 2, 10), 2);
  int c = 0, r = 0;
  // Lower-case letters are accepted. A missing column number or an A1-style reference fails.
  EXPECT_TRUE(ParseRCRef("r12c3", c, r));
  EXPECT_EQ(r, 12);
  EXPECT_EQ(c, 3);
  EXPECT_FALSE(ParseRCRef("R1C", c, r));
  EXPECT_FALSE(ParseRCRef("A1", c, r));
  // Three dash-separated parts are needed, with a number before the first dash.
  EXPECT_TRUE(LooksLikeDate("1-2-2003"));
  EXPECT_FALSE(LooksLikeDate("-2-2003"));
  EXPECT_FALSE(LooksLikeDate("1-2"));
  EXPECT_EQ(ColorToHexRGB(RGB(0x12, 0xAB, 0xEF)), "12ABEF");
  // Each channel is halved, rounding down: 51 becomes 25.
  EXPECT_EQ(DimColor(RGB(200, 100, 51)), RGB(100, 50, 25));
  EXPECT_TRUE(IsURL("see http://x.org"));
  EXPECT_TRUE(IsURL("mailto:a@b.c"));
  String url = "https://x.org/a";
  StripURLProtocol(url);
  EXPECT_EQ(url, "x.org/a");
  String oem = "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC";  // "été €": no euro sign in the OEM page
  StrToOem(oem);
  // The unmappable euro sign becomes '?', and it stays '?' when converted back.
  EXPECT_EQ(oem, "\x82t\x82 ?");
  OemToStr(oem);
  EXPECT_EQ(oem, "\xC3\xA9t\xC3\xA9 ?");
}

TEST_F(TextToolbox, LinksAndClipboardHTML) {
  String out = "untouched";
  // Without a match the result is false and out keeps its old text.
  EXPECT_FALSE(LinkifyURL("http://", "no link <here>", out));
  EXPECT_EQ(out, "untouched");
  // The prefix matches regardless of case. The link stops before '?', and the angle brackets
  // around it are escaped.
  ASSERT_TRUE(LinkifyURL("http://", "see <HTTP://x.org/a_b?q=1> now", out));
  EXPECT_EQ(out, "see &lt;<a href=\"HTTP://x.org/a_b\">HTTP://x.org/a_b</a>?q=1&gt; now");

  String fragment = "0123456789";
  // The header gives byte offsets as eight digits. For the 10-byte fragment the HTML starts at 97,
  // the fragment runs from 269 to 279, and the whole text is 311 bytes.
  BuildClipboardHTML(fragment);
  EXPECT_EQ(fragment.substr(0, 13), "Version:1.0\r\n");
  EXPECT_NE(fragment.find("StartHTML:00000097\r\n"), String::npos);
  EXPECT_NE(fragment.find("StartFragment:00000269\r\n"), String::npos);
  EXPECT_NE(fragment.find("EndFragment:00000279\r\n"), String::npos);
  EXPECT_NE(fragment.find("EndHTML:00000311\r\n"), String::npos);
  EXPECT_EQ(fragment.substr(97, 9), "<!DOCTYPE");
  EXPECT_EQ(fragment.substr(269, 10), "0123456789");
  EXPECT_EQ(fragment.size(), 311u);
  String utf8 = "\xC3\xA9";  // offsets count bytes of the UTF-8 form
  BuildClipboardHTML(utf8);
  // The two-byte character moves the fragment end from 279 to 269 + 2 = 271.
  EXPECT_NE(utf8.find("EndFragment:00000271\r\n"), String::npos);
}

TEST_F(TextToolbox, ParseDates) {
  // Two-digit years are traced as 99 → 1999, 05 → 2005 and 30 → 1930.
  EXPECT_EQ(ParseDateUS("12/31/99"), EncodeDate(1999, 12, 31));
  EXPECT_EQ(ParseDateUS("1/2/05"), EncodeDate(2005, 1, 2));
  EXPECT_EQ(ParseDateUS("12/31/1999"), EncodeDate(1999, 12, 31));  // four digits: not pivoted
  EXPECT_EQ(ParseDateEU("31.12.2024"), EncodeDate(2024, 12, 31));
  EXPECT_EQ(ParseDateEU("1-2-30"), EncodeDate(1930, 2, 1));
  // Text that is not a date gives 0, but a date that does not exist, such as 30 February or day 0,
  // raises EConvertError.
  EXPECT_EQ(ParseDateUS("no date"), 0);
  EXPECT_EQ(ParseDateUS("1/x/2000"), 0);
  EXPECT_EQ(ParseDateUS("1/2"), 0);
  EXPECT_THROW(ParseDateUS("2/30/2001"), EConvertError);
  EXPECT_THROW(ParseDateEU("0.1.2001"), EConvertError);
}

TEST_F(TextToolbox, ParseLocaleDateTimes) {
  // The day-month-year order comes from ShortDateFormat, and the separator comes from
  // DateSeparator, not from the '/' in the format.
  FormatSettings.ShortDateFormat = "dd/mm/yyyy";
  FormatSettings.DateSeparator = '.';
  TDateTime value = 0;
  ASSERT_TRUE(ParseDateTimeLocale("24.12.2023 18:30", value));
  EXPECT_DOUBLE_EQ(value, EncodeDate(2023, 12, 24) + EncodeTime(18, 30, 0, 0));
  ASSERT_TRUE(ParseDateTimeLocale("1.2.2003", value));
  EXPECT_EQ(value, EncodeDate(2003, 2, 1));
  ASSERT_TRUE(ParseDateTimeLocale("1.2.2003 7:08:09", value));
  EXPECT_DOUBLE_EQ(value, EncodeDate(2003, 2, 1) + EncodeTime(7, 8, 9, 0));
  // Bad dates, a time without minutes, hour 24, minute 60, second 61 and too few parts all return
  // false instead of raising.
  const char* bad[] = {"30.2.2003", "1.13.2003", "32.1.2003", "1.2.2003 7", "1.2.2003 24:00",
                       "1.2.2003 7:60", "1.2.2003 7:00:61", "1.2", "x.y.z", "17"};
  for (const char* text : bad) EXPECT_FALSE(ParseDateTimeLocale(text, value)) << text;
  // With a year-first format the same function reads the text in year, month, day order.
  FormatSettings.ShortDateFormat = "yyyy/mm/dd";
  FormatSettings.DateSeparator = '-';
  ASSERT_TRUE(ParseDateTimeLocale("2003-02-01", value));
  EXPECT_EQ(value, EncodeDate(2003, 2, 1));
}

TEST_F(TextToolbox, DateSeries) {
  struct Case {
    int years, months, days;
    TDateTime from, to;
  };
  // Month steps wrap over years and are clamped to the month's last day. One year after 29
  // February 2024 is 28 February 2025. When more than one count is set, or none, the fifth
  // argument (7 days) is used.
  const Case cases[] = {
      {0, 0, 3, EncodeDate(2024, 1, 30), EncodeDate(2024, 2, 2)},
      {0, 0, -3, EncodeDate(2024, 2, 2), EncodeDate(2024, 1, 30)},  // days are signed
      {2, 0, 0, EncodeDate(2022, 5, 6), EncodeDate(2024, 5, 6)},
      {1, 0, 0, EncodeDate(2024, 2, 29), EncodeDate(2025, 2, 28)},
      {0, -1, 0, EncodeDate(2024, 1, 15), EncodeDate(2023, 12, 15)},
      {0, 1, 0, EncodeDate(2024, 12, 15), EncodeDate(2025, 1, 15)},
      {0, 1, 0, EncodeDate(2023, 1, 31), EncodeDate(2023, 2, 28)},  // clamped to the month
      {0, 1, 0, EncodeDate(2024, 1, 31), EncodeDate(2024, 2, 29)},
      {0, 25, 0, EncodeDate(2024, 3, 10), EncodeDate(2026, 4, 10)},  // more than one wrap
      {0, -14, 0, EncodeDate(2024, 1, 10), EncodeDate(2022, 11, 10)},
      {0, 1, 1, EncodeDate(2024, 1, 10), EncodeDate(2024, 1, 17)},  // mixed: the increment
      {0, 0, 0, EncodeDate(2024, 1, 10), EncodeDate(2024, 1, 17)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AddToDate(c.years, c.months, c.days, c.from, 7), c.to)
        << c.years << " " << c.months << " " << c.days << " from " << FormatDateTime("yyyy-mm-dd", c.from);
  // A date 9000 years back is out of range and raises.
  EXPECT_THROW(AddToDate(-9000, 0, 0, EncodeDate(2024, 1, 1), 1), EConvertError);
  // Counts at the integer limits give the date error, without an integer overflow on the way.
  for (int years : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
    EXPECT_THROW(AddToDate(years, 0, 0, EncodeDate(2024, 1, 1), 1), EConvertError) << years;
  for (int months : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
    EXPECT_THROW(AddToDate(0, months, 0, EncodeDate(2024, 1, 1), 1), EConvertError) << months;
  // Day steps and increments end at the first and the last day a date can hold.
  EXPECT_EQ(AddToDate(0, 0, 1, EncodeDate(9999, 12, 30), 0), EncodeDate(9999, 12, 31));
  EXPECT_THROW(AddToDate(0, 0, 1, EncodeDate(9999, 12, 31), 0), EConvertError);
  EXPECT_THROW(AddToDate(0, 0, -1, EncodeDate(1, 1, 1), 0), EConvertError);
  EXPECT_THROW(AddToDate(0, 1, 1, EncodeDate(9999, 12, 31), 1), EConvertError);
  // Stepping back across day zero of TDateTime, 30 December 1899, is an ordinary one-day step.
  EXPECT_EQ(AddToDate(0, 0, -1, EncodeDate(1899, 12, 31), 0), EncodeDate(1899, 12, 30));
}

TEST_F(TextToolbox, FilterExpressions) {
  struct Case {
    const char* expression;
    const char* value;
    bool match;
  };
  // Traced rules: comparisons are numeric for numbers and textual otherwise (">b"), '!' negates,
  // '*' and '?' are wildcards, '&' needs both sides and '|' either. "x;y" matches "y" and "x^y"
  // matches "x". Spaces outside quotes are ignored, and unbalanced parentheses never match.
  const Case cases[] = {
      {">10", "11", true},       {">10", "10", false},      {">=10", "10", true},     {"<10", "9.5", true},
      {"<=10", "10", true},      {"<10", "10", false},      {"a*", "abc", true},      {"!a*", "abc", false},
      {"!a*", "bcd", true},      {"(a*|b*)&*c", "abc", true}, {"(a*|b*)&*c", "bbc", true},
      {"(a*|b*)&*c", "cbc", false}, {"(a*|b*)&*c", "abd", false}, {"a?c", "abc", true},
      {"a?c", "ac", false},      {"a*", "ABC", true},       {"=abc", "abc", true},    {"a b", "ab", true},
      {"\"a b\"", "a b", true},  {"x;y", "y", true},        {"x^y", "x", true},       {"x&y", "x", false},
      {">5&<8", "6", true},      {">5&<8", "9", false},     {"*", "", true},          {"", "", true},
      {"a*b*c*d*e*f*g*h", "abcdefgh", true}, {">b", "c", true}, {">b", "a", false},
      {"(abc", "abc", false},    {"((a*)", "abc", false},   {"(a*)|(abc", "abc", false},
      // Inside double quotes comparisons and "!" are plain characters; wildcards stay.
      {"\"<0.1\"", "<0.1", true}, {"\"<0.1\"", "0.05", false}, {"\">b\"", "c", false},
      {"\"no!\"", "no!", true}, {"\"no!\"", "other", false}, {"\"*a>b*\"", "xa>by", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchFilterExpression(c.expression, c.value, false), c.match) << c.expression << " / " << c.value;

  // With case sensitivity on, "a*" no longer matches "ABC".
  EXPECT_FALSE(MatchFilterExpression("a*", "ABC", true));
  EXPECT_TRUE(MatchFilterExpression("A*", "ABC", true));
  // Locale rules for upper-casing and numbers.
  EXPECT_TRUE(MatchFilterExpression("\xC3\xA9*", "\xC3\x89t\xC3\xA9", false));
  FormatSettings.DecimalSeparator = ',';
  FormatSettings.ThousandSeparator = '.';
  // Numbers in the value are read with the locale's decimal comma, so "5,5" is below 6.
  EXPECT_TRUE(MatchFilterExpression("<6", "5,5", false));
  EXPECT_FALSE(MatchFilterExpression(">6", "5,5", false));
}

TEST_F(TextToolbox, FilterWildcardsTakeWholeCharacters) {
  struct Case {
    const char* expression;
    const char* value;
    bool match;
  };
  // '?' takes one whole multi-byte character, never a single byte of it.
  const Case cases[] = {
      {"a?c", "a\xC3\xA9" "c", true},         {"a?c", "a\xF0\x9F\x98\x80" "c", true},
      {"?", "\xC3\xA9", true},                {"??", "\xC3\xA9", false},
      {"*?c", "\xC3\xA9" "c", true},          {"*\xC3\xA9?", "x\xC3\xA9\xE2\x82\xAC", true},
      {"!?", "\xE2\x82\xAC", false},         {"a??", "a\xC3\xA9\xC3\xA9", true},
      // Letters whose upper case is longer ("SS" for "\xC3\x9F", "FF" for "\xEF\xAC\x80") are still one
      // character each, with or without letter case.
      {"Stra?e", "Stra\xC3\x9F" "e", true},  {"?", "\xEF\xAC\x80", true},
      {"??", "\xC3\x9F", false},              {"a?c", "a\xC5\x89" "c", true},
  };
  for (const Case& c : cases)
    for (const bool sensitive : {true, false})
      EXPECT_EQ(MatchFilterExpression(c.expression, c.value, sensitive), c.match)
          << c.expression << " / " << c.value << (sensitive ? "" : " without case");
  // Without case, upper-case letters in the pattern match the lower-case value, and '?' still
  // takes the one letter.
  EXPECT_TRUE(MatchFilterExpression("STRA?E", "stra\xC3\x9F" "e", false));
}

TEST_F(TextToolbox, FilterPatternsStayFastOnLongValues) {
  // Many stars against a long value that almost matches: no exponential backtracking.
  const String value(5000, 'a');
  // A pattern of ten single letters with stars between them, checked against 5000 characters, must
  // finish either way.
  EXPECT_FALSE(MatchFilterExpression("*a*a*a*a*a*a*a*a*a*b", value, true));
  EXPECT_TRUE(MatchFilterExpression("*a*a*a*a*a*a*a*a*a*a", value, true));
}

}  // namespace
