#include "grid/dropdowns/RivLookupText.h"

#include <cctype>

#include "classlib/SysUtils.h"
#include "classlib/TextCarets.h"

namespace {

// One character upper-cased; bytes that form no whole character stay as they are.
String FoldedChar(const String& Char) { return IsValidUtf8(Char) ? AnsiUpperCase(Char) : Char; }

// LookupMatchLength; EndsInside tells a Start that matched up to its end, which falls inside
// one of Text's characters.
int MatchLength(const String& Text, const String& Start, bool CaseSensitive, bool& EndsInside) {
  EndsInside = false;
  if (Start.empty() || (CaseSensitive && Text.size() < Start.size())) return -1;
  if (CaseSensitive) return Text.compare(0, Start.size(), Start) == 0 ? static_cast<int>(Start.size()) : -1;
  // A character still being typed ends Start: it is compared byte for byte at the end.
  int whole = static_cast<int>(Start.size());
  if (Utf8CharOpenAt(Start, whole)) whole = PreviousCharBoundary(Start, whole);
  const int n = static_cast<int>(Text.size());
  int t = 0;
  for (int s = 0; s < whole;) {
    const int sNext = NextCharBoundary(Start, s);
    const auto a = static_cast<unsigned char>(Start[static_cast<size_t>(s)]);
    if (t >= n) return -1;
    const auto b = static_cast<unsigned char>(Text[static_cast<size_t>(t)]);
    if (a < 0x80 && b < 0x80) {
      if (std::toupper(a) != std::toupper(b)) return -1;
      ++s;
      ++t;
      continue;
    }
    // The upper case of Start's character against that of as many of Text's characters as it
    // takes to cover it ("SS" against "ß" takes two of Start's, "ﬀ" against "FF" two of Text's).
    String want = FoldedChar(Start.substr(static_cast<size_t>(s), static_cast<size_t>(sNext - s)));
    s = sNext;
    String got;
    for (;;) {
      if (t >= n) return -1;
      const int tNext = NextCharBoundary(Text, t);
      got += FoldedChar(Text.substr(static_cast<size_t>(t), static_cast<size_t>(tNext - t)));
      t = tNext;
      while (want.size() < got.size() && s < whole) {
        const int more = NextCharBoundary(Start, s);
        want += FoldedChar(Start.substr(static_cast<size_t>(s), static_cast<size_t>(more - s)));
        s = more;
      }
      const size_t common = std::min(want.size(), got.size());
      if (want.compare(0, common, got, 0, common) != 0) return -1;
      if (want.size() == got.size()) break;
      if (want.size() < got.size()) {  // Start ends inside one of Text's characters
        EndsInside = s >= whole && whole == static_cast<int>(Start.size());
        return -1;
      }
    }
  }
  const size_t open = Start.size() - static_cast<size_t>(whole);
  if (open > 0 && Text.compare(static_cast<size_t>(t), open, Start, static_cast<size_t>(whole), open) != 0) return -1;
  return t + static_cast<int>(open);
}

}  // namespace

int LookupMatchLength(const String& Text, const String& Start, bool CaseSensitive) {
  bool inside = false;
  return MatchLength(Text, Start, CaseSensitive, inside);
}

bool LookupEndsInsideACharacter(const String& Text, const String& Start, bool CaseSensitive) {
  bool inside = false;
  return MatchLength(Text, Start, CaseSensitive, inside) < 0 && inside;
}

bool LookupStartsWith(const String& Text, const String& Start, bool CaseSensitive) {
  return LookupMatchLength(Text, Start, CaseSensitive) >= 0;
}
