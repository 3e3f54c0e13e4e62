// The grid's print settings in a section of an INI file, and back. Every value is read before
// any is applied, so a malformed number changes nothing; a key the section lacks (or a missing
// section or file) gives its setting the default of the file format: spacings 20, margins and
// header and footer sizes 100, centred, the fonts Arial 10 plain black, every other number,
// flag and text 0, "N" and empty.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <functional>
#include <vector>

#include "classlib/IniFiles.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/print/PrintSettings.h"

namespace {

constexpr int kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8;

// The page is laid out by adding spacings, margins and fixed sizes to measured heights and
// widths in whole device units. A length of a hundred metres (in tenths of a millimetre) is far
// past any paper and still leaves those sums room; a longer one would wrap round and put every
// row on one page, so it is refused as a malformed number is.
constexpr int kLongestPrintLength = 1000000;

int StyleBits(TFontStyles Style) {
  return (Style.Contains(fsBold) ? kBold : 0) | (Style.Contains(fsItalic) ? kItalic : 0) |
         (Style.Contains(fsUnderline) ? kUnderline : 0) | (Style.Contains(fsStrikeOut) ? kStrikeOut : 0);
}

TFontStyles StyleOfBits(int Bits) {
  TFontStyles style;
  if (Bits & kBold) style += fsBold;
  if (Bits & kItalic) style += fsItalic;
  if (Bits & kUnderline) style += fsUnderline;
  if (Bits & kStrikeOut) style += fsStrikeOut;
  return style;
}

// The title lines joined by the two characters backslash and n, and split there again. A real
// backslash is doubled where it would otherwise read as part of such a pair (before an n,
// another backslash or a line break), so paths keep their form in the file and files written
// before with single backslashes read as they did.
String EscapedLines(const TStrings& Lines) {
  String out;
  for (int i = 0; i < Lines.Count(); ++i) {
    if (i > 0) out += "\\n";
    const String& line = Lines.Strings(i);
    for (size_t k = 0; k < line.size(); ++k) {
      out += line[k];
      const bool last = k + 1 == line.size();
      const bool breakFollows = last && i + 1 < Lines.Count();
      if (line[k] == '\\' && (breakFollows || (!last && (line[k + 1] == 'n' || line[k + 1] == '\\')))) out += '\\';
    }
  }
  return out;
}

// Every backslash-n pair ends a line, so a last line left empty is kept as a line.
std::vector<String> UnescapedLines(const String& Text) {
  std::vector<String> lines;
  if (Text.empty()) return lines;
  String line;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '\\' && i + 1 < Text.size() && Text[i + 1] == 'n') {
      lines.push_back(line);
      line.clear();
      ++i;
    } else if (Text[i] == '\\' && i + 1 < Text.size() && Text[i + 1] == '\\') {
      line += '\\';
      ++i;
    } else {
      line += Text[i];
    }
  }
  lines.push_back(line);
  return lines;
}

// An INI line is trimmed when read and ends at a line break: a text with spaces at an end, a
// line break, or one that is itself in double quotes, is written inside one more pair of them,
// with its line breaks and backslashes escaped there; reading takes both off again. Texts
// without quotes are read as they stand, as files written before hold them.
bool IsQuoted(const String& Value) { return Value.size() >= 2 && Value.front() == '"' && Value.back() == '"'; }

bool NeedsQuotes(const String& Value) {
  if (Value.empty()) return false;
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  return blank(Value.front()) || blank(Value.back()) || IsQuoted(Value) || Value.find_first_of("\r\n") != String::npos;
}

String QuotedText(const String& Value) {
  if (!NeedsQuotes(Value)) return Value;
  String out = "\"";
  for (char c : Value) {
    if (c == '\\') out += "\\\\";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out + "\"";
}

String UnquotedText(const String& Value) {
  if (!IsQuoted(Value)) return Value;
  String out;
  for (size_t i = 1; i + 1 < Value.size(); ++i) {
    const char next = i + 2 < Value.size() ? Value[i + 1] : '\0';
    if (Value[i] == '\\' && (next == '\\' || next == 'r' || next == 'n')) {
      out += next == 'r' ? '\r' : next == 'n' ? '\n' : '\\';
      ++i;
    } else {
      out += Value[i];
    }
  }
  return out;
}

struct FontKeys {
  const char* Prefix;
  TFont* (TPrintSettings::*Font)() const;
};
constexpr FontKeys kFonts[] = {{"Font", &TPrintSettings::Font},
                               {"HeaderFont", &TPrintSettings::HeaderFont},
                               {"FooterFont", &TPrintSettings::FooterFont}};

}  // namespace

void TRivErodovOzar::SavePrintSettings(const String& Key, const String& Section) {
  const TPrintSettings& ps = *PrintSettings();
  TMemIniFile ini(Key);
  auto number = [&](const String& Name, int Value) { ini.WriteInteger(Section, Name, Value); };
  auto flag = [&](const String& Name, bool Value) { ini.WriteString(Section, Name, Value ? "Y" : "N"); };
  auto text = [&](const String& Name, const String& Value) { ini.WriteString(Section, Name, QuotedText(Value)); };
  number("ColumnSpacing", ps.ColumnSpacing);
  number("RowSpacing", ps.RowSpacing);
  number("TitleSpacing", ps.TitleSpacing);
  number("FixedHeight", ps.FixedHeight);
  number("FixedWidth", ps.FixedWidth);
  flag("Centered", ps.Centered);
  flag("NoAutoSize", ps.NoAutoSize);
  flag("UseFixedHeight", ps.UseFixedHeight);
  flag("UseFixedWidth", ps.UseFixedWidth);
  flag("RepeatFixedRows", ps.RepeatFixedRows);
  flag("RepeatFixedCols", ps.RepeatFixedCols);
  flag("UseDisplFont", ps.UseDisplayFont);
  flag("UseDefOrientation", ps.UseDefaultOrientation);
  number("Borders", static_cast<int>(ps.Borders));
  number("BorderColor", ps.BorderColor);
  number("BorderStyle", ps.BorderStyle);
  number("Date", ps.Date);
  number("PageNr", ps.PageNr);
  number("Title", ps.Title);
  number("Time", ps.Time);
  text("DateFormat", ps.DateFormat);
  text("TitleText", ps.TitleText);
  number("FooterSize", ps.FooterSize);
  number("HeaderSize", ps.HeaderSize);
  number("LeftSize", ps.LeftSize);
  number("RightSize", ps.RightSize);
  number("FitToPage", ps.FitToPage);
  for (const FontKeys& f : kFonts) {
    const TFont& font = *(ps.*f.Font)();
    const String p = f.Prefix;
    text(p + "Name", font.Name());
    number(p + "Size", font.Size());
    number(p + "Style", StyleBits(font.Style()));
    number(p + "Color", font.Color());
  }
  text("PageNumSep", ps.PageNumSep);
  text("PageSuffix", ps.PageSuffix);
  text("PagePrefix", ps.PagePrefix);
  number("Orientation", ps.Orientation);
  // One empty title line is written as two quotes, which no other title gives: empty would
  // read back as no title line at all.
  const TStrings& title = *ps.TitleLines();
  if (title.Count() == 1 && title.Strings(0).empty()) ini.WriteString(Section, "TitleLines", "\"\"");
  else text("TitleLines", EscapedLines(title));
  flag("PrintGraphics", ps.PrintGraphics);
  ini.UpdateFile();
}

void TRivErodovOzar::LoadPrintSettings(const String& Key, const String& Section) {
  TPrintSettings& ps = *PrintSettings();
  const TMemIniFile ini(Key);
  std::vector<std::function<void()>> apply;
  auto present = [&](const String& Name) { return ini.ValueExists(Section, Name); };
  auto number = [&](const String& Name, int Default, std::function<void(int)> Set) {
    const int value = present(Name) ? StrToInt(Trim(ini.ReadString(Section, Name, String()))) : Default;
    apply.push_back([Set, value] { Set(value); });
  };
  // Ordinals outside their range leave the setting as it is; a missing one is 0.
  auto ordinal = [&](const String& Name, int Last, std::function<void(int)> Set) {
    number(Name, 0, [Set, Last](int v) {
      if (v >= 0 && v <= Last) Set(v);
    });
  };
  auto position = [&](const String& Name, TPrintPosition& Field) {
    number(Name, ppNone,
           [&Field](int v) { Field = v >= ppNone && v <= ppBottomCenter ? static_cast<TPrintPosition>(v) : ppNone; });
  };
  auto flag = [&](const String& Name, bool Default, bool& Field) {
    const bool value = present(Name) ? ini.ReadString(Section, Name, String()) == "Y" : Default;
    apply.push_back([&Field, value] { Field = value; });
  };
  auto text = [&](const String& Name, const String& Default, std::function<void(const String&)> Set) {
    const String value = present(Name) ? UnquotedText(ini.ReadString(Section, Name, String())) : Default;
    apply.push_back([Set, value] { Set(value); });
  };
  auto field = [](int& Field) { return [&Field](int v) { Field = v; }; };
  auto string = [](String& Field) { return [&Field](const String& v) { Field = v; }; };
  auto length = [&](const String& Name, int Default, int& Field) {
    if (present(Name)) {
      const String lengthText = Trim(ini.ReadString(Section, Name, String()));
      if (std::abs(static_cast<int64_t>(StrToInt(lengthText))) > kLongestPrintLength)
        throw EConvertError("'" + lengthText + "' is not a valid length");
    }
    number(Name, Default, field(Field));
  };

  length("ColumnSpacing", 20, ps.ColumnSpacing);
  length("RowSpacing", 20, ps.RowSpacing);
  length("TitleSpacing", 20, ps.TitleSpacing);
  length("FixedHeight", 0, ps.FixedHeight);
  length("FixedWidth", 0, ps.FixedWidth);
  flag("Centered", true, ps.Centered);
  flag("NoAutoSize", false, ps.NoAutoSize);
  flag("UseFixedHeight", false, ps.UseFixedHeight);
  flag("UseFixedWidth", false, ps.UseFixedWidth);
  flag("RepeatFixedRows", false, ps.RepeatFixedRows);
  flag("RepeatFixedCols", false, ps.RepeatFixedCols);
  flag("UseDisplFont", false, ps.UseDisplayFont);
  flag("UseDefOrientation", false, ps.UseDefaultOrientation);
  ordinal("Borders", static_cast<int>(TPrintBorders::pbCustom), [&ps](int v) { ps.Borders = static_cast<TPrintBorders>(v); });
  number("BorderColor", 0, [&ps](int v) { ps.BorderColor = v; });
  ordinal("BorderStyle", psInsideFrame, [&ps](int v) { ps.BorderStyle = static_cast<TPenStyle>(v); });
  position("Date", ps.Date);
  position("PageNr", ps.PageNr);
  position("Title", ps.Title);
  position("Time", ps.Time);
  text("DateFormat", String(), string(ps.DateFormat));
  text("TitleText", String(), string(ps.TitleText));
  length("FooterSize", 100, ps.FooterSize);
  length("HeaderSize", 100, ps.HeaderSize);
  length("LeftSize", 100, ps.LeftSize);
  length("RightSize", 100, ps.RightSize);
  ordinal("FitToPage", fpCustom, [&ps](int v) { ps.FitToPage = static_cast<TFitToPage>(v); });
  for (const FontKeys& f : kFonts) {
    TFont* font = (ps.*f.Font)();
    const String p = f.Prefix;
    text(p + "Name", "Arial", [font](const String& v) { font->SetName(v); });
    // A size whose height in pixels a font cannot hold is refused as a malformed number is,
    // before anything is applied, instead of wrapping round to a size of the other sign.
    const String sizeKey = p + "Size";
    if (present(sizeKey)) {
      const String sizeText = Trim(ini.ReadString(Section, sizeKey, String()));
      const int64_t points = StrToInt(sizeText);
      if (std::abs(points * font->PixelsPerInch()) / 72 >= std::numeric_limits<int>::max())
        throw EConvertError("'" + sizeText + "' is not a valid font size");
    }
    number(sizeKey, 10, [font](int v) { font->SetSize(v); });
    // The style read is the style: bits the file leaves out are cleared.
    number(p + "Style", 0, [font](int v) { font->SetStyle(StyleOfBits(v)); });
    number(p + "Color", 0, [font](int v) { font->SetColor(v); });
  }
  text("PageNumSep", String(), string(ps.PageNumSep));
  text("PageSuffix", String(), string(ps.PageSuffix));
  text("PagePrefix", String(), string(ps.PagePrefix));
  ordinal("Orientation", poLandscape, [&ps](int v) { ps.Orientation = static_cast<TPrinterOrientation>(v); });
  const bool oneEmptyLine = present("TitleLines") && ini.ReadString(Section, "TitleLines", String()) == "\"\"";
  text("TitleLines", String(), [&ps, oneEmptyLine](const String& v) {
    TStrings& lines = *ps.TitleLines();
    lines.BeginUpdate();
    lines.Clear();
    if (oneEmptyLine) lines.Add(String());
    else
      for (const String& line : UnescapedLines(v)) lines.Add(line);
    lines.EndUpdate();
  });
  flag("PrintGraphics", false, ps.PrintGraphics);

  for (const auto& step : apply) step();
}
