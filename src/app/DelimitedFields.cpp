#include "app/DelimitedFields.h"

namespace {

// Whether Cell begins as a byte-order mark does (UTF-8, or UTF-16 in either order): at the start
// of a file the readers would take it for one, dropping it or decoding the whole file as UTF-16.
bool StartsLikeByteOrderMark(const String& Cell) {
  return Cell.rfind("\xEF\xBB\xBF", 0) == 0 || Cell.rfind("\xFF\xFE", 0) == 0 || Cell.rfind("\xFE\xFF", 0) == 0;
}

bool NeedsQuotes(const String& Cell, char Separator, bool EndsLine) {
  if (Cell.empty()) return Separator == ' ' || EndsLine;
  return Cell.find(Separator) != String::npos || Cell.find_first_of(" ,\t\"'#\r\n\v") != String::npos ||
         StartsLikeByteOrderMark(Cell);
}

}  // namespace

void AppendDelimitedField(String& Out, const String& Cell, char Separator, bool EndsLine) {
  if (!NeedsQuotes(Cell, Separator, EndsLine)) {
    Out += Cell;
    return;
  }
  Out += '"';
  for (size_t i = 0; i < Cell.size(); ++i) {
    const char ch = Cell[i];
    if (ch == '"') {
      Out += "\"\"";
    } else if (ch == '\r' || ch == '\n') {
      // CR LF, a lone CR and a lone LF are each one line break.
      if (ch == '\r' && i + 1 < Cell.size() && Cell[i + 1] == '\n') ++i;
      Out += '\v';
    } else {
      Out += ch;
    }
  }
  Out += '"';
}

String DelimitedField(const String& Cell, char Separator, bool EndsLine) {
  String field;
  AppendDelimitedField(field, Cell, Separator, EndsLine);
  return field;
}

size_t ReadQuotedCell(std::string_view Text, size_t Open, String& Cell) {
  size_t k = Open + 1;
  while (k < Text.size()) {
    const char ch = Text[k];
    if (ch == '\r' || ch == '\n') return k;
    if (ch == '"') {
      if (k + 1 < Text.size() && Text[k + 1] == '"') {
        Cell += '"';
        k += 2;
        continue;
      }
      return k + 1;
    }
    if (ch == '\v')
      Cell += "\r\n";
    else
      Cell += ch;
    ++k;
  }
  return k;
}
