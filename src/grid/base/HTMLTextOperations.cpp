#include "grid/base/HTMLTextOperations.h"

#include <cctype>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "classlib/TextCarets.h"
#include "grid/base/ZudAzud.h"

namespace {

struct TCharEntity {
  const char* Char;  // UTF-8
  const char* Entity;
};

// The characters written as named entities, in the order they are replaced.
constexpr TCharEntity HTMLEntityTable[] = {
    {"\xC3\xA9", "&eacute;"}, {"\xC3\xA8", "&egrave;"}, {"\xC3\xAB", "&euml;"},   {"\xC3\xAA", "&ecirc;"},
    {"\xC3\xB3", "&oacute;"}, {"\xC3\xB2", "&ograve;"}, {"\xC3\xB6", "&ouml;"},   {"\xC3\xB4", "&ocirc;"},
    {"\xC3\xAD", "&iacute;"}, {"\xC3\xAC", "&igrave;"}, {"\xC3\xAF", "&iuml;"},   {"\xC3\xAE", "&icirc;"},
    {"\xC3\xBA", "&uacute;"}, {"\xC3\xB9", "&ugrave;"}, {"\xC3\xBC", "&uuml;"},   {"\xC3\xBB", "&ucirc;"},
    {"\xC3\xA1", "&aacute;"}, {"\xC3\xA0", "&agrave;"}, {"\xC3\xA4", "&auml;"},   {"\xC3\xA2", "&acirc;"},
    {"\xC3\x89", "&Eacute;"}, {"\xC3\x88", "&Egrave;"}, {"\xC3\x8B", "&Euml;"},   {"\xC3\x8A", "&Ecirc;"},
    {"\xC3\x93", "&Oacute;"}, {"\xC3\x92", "&Ograve;"}, {"\xC3\x96", "&Ouml;"},   {"\xC3\x94", "&Ocirc;"},
    {"\xC3\x8D", "&Iacute;"}, {"\xC3\x8C", "&Igrave;"}, {"\xC3\x8F", "&Iuml;"},   {"\xC3\x8E", "&Icirc;"},
    {"\xC3\x9A", "&Uacute;"}, {"\xC3\x99", "&Ugrave;"}, {"\xC3\x9C", "&Uuml;"},   {"\xC3\x9B", "&Ucirc;"},
    {"\xC3\x81", "&Aacute;"}, {"\xC3\x80", "&Agrave;"}, {"\xC3\x84", "&Auml;"},   {"\xC3\x82", "&Acirc;"},
    {"\xC3\xA7", "&ccedil;"}, {"\xC3\x87", "&Ccedil;"}, {"\xC3\xB8", "&oslash;"}, {"\xC3\x98", "&Oslash;"},
    {"\xC3\xA5", "&aring;"},  {"\xC3\x85", "&Aring;"},  {"\xC2\xA9", "&copy;"},   {"\xC2\xAE", "&reg;"},
    {"\xE2\x82\xAC", "&euro;"}, {"\xC2\xAB", "&laquo;"}, {"\xC2\xBB", "&raquo;"}};

String ReplaceAll(const String& S, const String& From, const String& To) {
  return StringReplace(S, From, To, rfReplaceAll);
}

// Highlighting escapes the angles of a text with the character references "&#60;" and "&#62;",
// which show as "<" and ">" as the named entities do, so that taking the highlight out again
// gives back exactly these and leaves any "&lt;" and "&gt;" the text held before as they were.
// A reference of that kind the text already held ("&#60;", "&#060;", ...) gains one leading zero
// while the text is highlighted and loses it again after, so it too comes back as it was; the
// renderer shows each of these forms as the angle.
String EscapeAngles(const String& S) {
  String result;
  result.reserve(S.size());
  for (size_t i = 0; i < S.size();) {
    size_t length = 0, zeros = 0;
    if (const char angle = AngleReferenceAt(S, i, length, zeros)) {
      result += "&#" + String(zeros + 1, '0') + (angle == '<' ? "60;" : "62;");
      i += length;
    } else if (S[i] == '<' || S[i] == '>') {
      result += S[i] == '<' ? "&#60;" : "&#62;";
      ++i;
    } else {
      result += S[i++];
    }
  }
  return result;
}

// A tag starts with "<" and a letter, "/" or "!", as the renderer reads them.
bool TagStartAt(const String& S, size_t At) {
  const char next = At + 1 < S.size() ? S[At + 1] : '\0';
  return S[At] == '<' && (std::isalpha(static_cast<unsigned char>(next)) || next == '/' || next == '!');
}

// EscapeAngles undone. A highlighted text escaped every reference it held, in its text and inside
// its mark-up alike (EscapeMarkUpText), so every reference loses one escape wherever it stands.
String UnescapeAngles(const String& S) {
  String result;
  result.reserve(S.size());
  for (size_t i = 0; i < S.size();) {
    size_t length = 0, zeros = 0;
    if (const char angle = AngleReferenceAt(S, i, length, zeros)) {
      result += zeros == 0 ? String(1, angle) : "&#" + String(zeros - 1, '0') + (angle == '<' ? "60;" : "62;");
      i += length;
    } else {
      result += S[i++];
    }
  }
  return result;
}

// The tags highlighting and marking put into a text: a text holding one of them (or the tag of
// the pass) had its angles escaped when the first went in, and keeps them escaped until the last
// is taken out, however many passes tag it in between. So one removal of each tag gives back the
// text as it was, and a search always meets the angles escaped once.
bool HoldsMarkingTag(const String& S, const String& Tag) {
  if (S.find('<') == String::npos) return false;
  const String upper = UpperCase(S);
  for (const String& tag : {UpperCase(Tag), String("HI"), String("E")})
    if (upper.find("<" + tag + ">") != String::npos || upper.find("</" + tag + ">") != String::npos) return true;
  return false;
}

// Whether one of the tags HoldsMarkingTag looks for starts at At (any case).
bool MarkingTagAt(const String& S, size_t At, const String& Tag) {
  for (const String& tag : {UpperCase(Tag), String("HI"), String("E")})
    for (const String& form : {"<" + tag + ">", "</" + tag + ">"})
      if (At + form.size() <= S.size() && UpperCase(S.substr(At, form.size())) == form) return true;
  return false;
}

// A text with mark-up escaped as a highlight needs it. A tag ("<" and a letter, "/" or "!" up to
// the next ">") stays a tag, with what it holds escaped: a "<e>" inside a broken tag such as
// "</<e>" is no tag the removal may take out. A "<" with no ">" after it ends what the renderer
// shows: the rest is mark-up too, escaped the same way behind its "<", so that no tag goes in
// there and nothing hidden there is found. Every other angle, a highlight or mark tag of the
// text's own among them, is text and escaped whole.
String EscapeMarkUpText(const String& S, const String& Tag) {
  String result;
  size_t from = 0;
  for (size_t i = 0; i < S.size(); ++i) {
    if (S[i] != '<') continue;
    const size_t gt = S.find('>', i);
    const bool tail = gt == String::npos;
    if (!tail && (!TagStartAt(S, i) || MarkingTagAt(S, i, Tag))) continue;
    const size_t end = tail ? S.size() : gt;
    result += EscapeAngles(S.substr(from, i - from)) + "<" + EscapeAngles(S.substr(i + 1, end - i - 1));
    if (tail) return result;
    result += '>';
    from = gt + 1;
    i = gt;
  }
  return result + EscapeAngles(S.substr(from));
}

// The text a highlighted or escaped text shows: its raw "<" start mark-up only, which runs to the
// next ">", or to the end when there is none.
String ShownOfEscaped(const String& S) {
  String result;
  for (size_t i = 0; i < S.size(); ++i) {
    if (S[i] != '<') {
      result += S[i];
      continue;
    }
    i = S.find('>', i);
    if (i == String::npos) break;
  }
  return result;
}

// The length of the entity or character reference ("&amp;", "&#60;") that starts at At; 0 when
// none does. A reader sees one character there.
size_t ReferenceLengthAt(const String& S, size_t At) {
  if (S[At] != '&') return 0;
  size_t i = At + 1;
  const bool numeric = i < S.size() && S[i] == '#';
  if (numeric) ++i;
  const size_t first = i;
  while (i < S.size() && (numeric ? std::isdigit(static_cast<unsigned char>(S[i]))
                                  : std::isalnum(static_cast<unsigned char>(S[i]))))
    ++i;
  return i > first && i < S.size() && S[i] == ';' ? i + 1 - At : 0;
}

bool HasAngleReference(const String& S) {
  for (size_t at = S.find("&#"); at != String::npos; at = S.find("&#", at + 1)) {
    size_t length = 0, zeros = 0;
    if (AngleReferenceAt(S, at, length, zeros)) return true;
  }
  return false;
}

// The control tags of a text in order: the text from "<CONTROL " to the next ">", with the
// 0-based position of its "<" and of the position after its ">".
struct TControlTag {
  THTMLControl Control;
  size_t Start, End;
};

std::vector<TControlTag> ControlTags(const String& S) {
  std::vector<TControlTag> tags;
  const String upper = UpperCase(S);
  size_t from = 0;
  for (;;) {
    size_t start = upper.find("<CONTROL ", from);
    if (start == String::npos) break;
    size_t close = S.find('>', start);
    size_t end = close == String::npos ? S.size() : close + 1;
    tags.push_back({ParseHTMLControlTag(S.substr(start, end - start)), start, end});
    from = end;
  }
  return tags;
}

}  // namespace

String HTMLEncodeText(const String& S) {
  String result = ReplaceAll(S, "&", "&amp;");
  result = ReplaceAll(ReplaceAll(ReplaceAll(result, "\"", "&quot;"), "<", "&lt;"), ">", "&gt;");
  for (const TCharEntity& e : HTMLEntityTable) result = ReplaceAll(result, e.Char, e.Entity);
  return result;
}

String HTMLEncodeSpaces(const String& S) { return ReplaceAll(S, " ", "&nbsp;"); }

namespace {

bool EntityAt(const String& S, size_t At, const char* Entity, bool IgnoreCase) {
  for (size_t i = 0; Entity[i] != 0; ++i) {
    if (At + i >= S.size()) return false;
    const char c = S[At + i];
    if (IgnoreCase ? std::tolower(static_cast<unsigned char>(c)) != std::tolower(static_cast<unsigned char>(Entity[i]))
                   : c != Entity[i])
      return false;
  }
  return true;
}

// The entities HTMLDecodeEntities knows: the four of the markup, then the character table.
const std::vector<THTMLEntity>& DecodedEntities() {
  static const std::vector<THTMLEntity> table = [] {
    std::vector<THTMLEntity> t{{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}};
    for (const TCharEntity& e : HTMLEntityTable) t.push_back({e.Entity, e.Char});
    return t;
  }();
  return table;
}

}  // namespace

String DecodeEntityTable(const String& S, const THTMLEntity* Table, size_t Count, bool IgnoreCase) {
  if (S.find('&') == String::npos) return S;
  String result;
  result.reserve(S.size());
  for (size_t i = 0; i < S.size();) {
    size_t k = Count;
    if (S[i] == '&') {
      k = 0;
      while (k < Count && !EntityAt(S, i, Table[k].Entity, IgnoreCase)) ++k;
    }
    if (k < Count) {
      result += Table[k].Char;
      i += std::char_traits<char>::length(Table[k].Entity);
    } else {
      result += S[i++];
    }
  }
  return result;
}

// One pass from left to right: a character an entity gives never joins the text after it into
// another entity, so "&amp;eacute;" (the encoding of the text "&eacute;") decodes to that text.
String HTMLDecodeEntities(const String& S) {
  const std::vector<THTMLEntity>& table = DecodedEntities();
  return DecodeEntityTable(S, table.data(), table.size(), false);
}

String HTMLToPlainText(const String& S) {
  String text = StringReplace(StringReplace(S, "<BR>", "\r\n", rfReplaceAll | rfIgnoreCase), "<HR>", "\r\n",
                              rfReplaceAll | rfIgnoreCase);
  String result;
  size_t from = 0;
  for (;;) {
    size_t lt = text.find('<', from);
    if (lt == String::npos) break;
    result += text.substr(from, lt - from);
    size_t gt = text.find('>', lt);
    if (gt == String::npos) {
      from = lt;
      break;
    }
    from = gt + 1;
  }
  return result + text.substr(from);
}

String StripHTMLTags(const String& S) {
  String result, text = S;
  for (;;) {
    size_t lt = text.find('<'), gt = text.find('>');
    if (lt == String::npos || gt == String::npos || gt < lt) break;
    result += text.substr(0, lt);
    text.erase(0, gt + 1);
  }
  return result + text;
}

int VisibleToHTMLPos(const String& Html, int N) {
  int visible = 1;
  bool inTag = false;
  for (size_t i = 0; i < Html.size(); ++i) {
    if (Html[i] == '<') inTag = true;
    if (visible == N) return static_cast<int>(i) + 1;
    if (!inTag) ++visible;
    if (Html[i] == '>') inTag = false;
  }
  return visible == N ? static_cast<int>(Html.size()) + 1 : 0;
}

namespace {

// S upper-cased a character at a time with the locale's rules, whatever length a character's
// upper case has in UTF-8 (a dotless i gives I, a sharp s SS), with, for each byte of the
// result, the position in S of the character it comes from and whether it begins that
// character's upper case. A match is taken only from the beginning of one character's upper
// case to the beginning of another's (or the end), so it never takes a part of a letter.
struct TUpperMap {
  String Text;
  std::vector<size_t> From;
  std::vector<bool> Starts;
  // The position in S where a match ending at byte End of Text ends.
  size_t SourceEnd(size_t End, size_t SourceSize) const { return End < From.size() ? From[End] : SourceSize; }
  bool Boundary(size_t At) const { return At >= Starts.size() || Starts[At]; }
};

TUpperMap UpperWithPositions(const String& S) {
  TUpperMap map;
  map.Text.reserve(S.size());
  const bool valid = IsValidUtf8(S);
  for (size_t i = 0; i < S.size();) {
    const unsigned char lead = static_cast<unsigned char>(S[i]);
    size_t n = !valid || lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    n = std::min(n, S.size() - i);
    const String one = S.substr(i, n);
    const String upper = n == 1 ? UpperCase(one) : AnsiUpperCase(one);
    for (size_t k = 0; k < upper.size(); ++k) {
      map.From.push_back(i);
      map.Starts.push_back(k == 0);
    }
    map.Text += upper;
    i += n;
  }
  return map;
}

// The first match of Needle (already upper-cased) in the text Map was made of, at or after
// byte From of Map.Text, whole characters only; Start and End are positions in that text.
bool FindUpper(const TUpperMap& Map, const String& Needle, size_t SourceSize, size_t& From, size_t& Start,
               size_t& End) {
  for (size_t k = Map.Text.find(Needle, From); k != String::npos; k = Map.Text.find(Needle, k + 1)) {
    const size_t end = k + Needle.size();
    if (!Map.Boundary(k) || !Map.Boundary(end)) continue;
    Start = Map.From[k];
    End = Map.SourceEnd(end, SourceSize);
    From = end;
    return true;
  }
  return false;
}

}  // namespace

int FindTextFrom(const String& Search, const String& Text, int Start, bool CaseSensitive, int& Pos) {
  String text = Start > 0 ? Text.substr(std::min<size_t>(Text.size(), static_cast<size_t>(Start))) : Text;
  int p = 0;
  if (CaseSensitive) {
    p = ::Pos(Search, text);
  } else {
    size_t from = 0, start = 0, end = 0;
    if (!Search.empty() && FindUpper(UpperWithPositions(text), UpperWithPositions(Search).Text, text.size(), from, start, end))
      p = static_cast<int>(start) + 1;
  }
  Pos = p > 0 ? std::max(Start, 0) + p : 0;
  return Pos;
}

String HilightInHTML(const String& Html, const String& Search, const String& Tag, bool CaseSensitive) {
  return HilightInHTML(Html, Search, Tag, CaseSensitive, HoldsMarkingTag(Html, Tag));
}

String HilightInHTML(const String& Html, const String& Search, const String& Tag, bool CaseSensitive, bool Tagged) {
  String html = Html, search = Search;
  if (Tagged) {
    search = EscapeAngles(search);
  } else if (CellTextKind(html, true) != 1) {
    // No mark-up: the cell shows the text as it is, and every angle in it is a character of
    // the user's ("a < b x > y" shows whole), searched as text.
    if (html.find_first_of("<>&") != String::npos) {
      html = EscapeAngles(html);
      search = EscapeAngles(search);
    }
  } else if (const String visible = StripHTMLTags(html); visible.find_first_of("<>") != String::npos ||
                                                          HasAngleReference(html) || HoldsMarkingTag(html, Tag)) {
    // Escape "<" and ">" in the text parts only, so the tags and their formatting stay. A
    // highlight or mark tag the text holds of its own is text here: taking the new tags out
    // again must not take it too.
    html = EscapeMarkUpText(html, Tag);
    search = EscapeAngles(search);
  }
  const String visible = ShownOfEscaped(html);
  // A text without a match stays as it was: its angles are escaped only around a tag put in.
  if (search.empty()) return Html;
  // One search over the whole visible text and one walk over the mark-up, so that a long text
  // with many occurrences takes linear time.
  TUpperMap hay;
  if (CaseSensitive) {
    hay.Text = visible;
    hay.From.resize(visible.size());
    for (size_t i = 0; i < visible.size(); ++i) hay.From[i] = i;
    hay.Starts.assign(visible.size(), true);
  } else {
    hay = UpperWithPositions(visible);
  }
  const String needle = CaseSensitive ? search : UpperWithPositions(search).Text;
  // A match takes whole characters as a reader sees them: it neither begins with nor ends
  // before a combining mark, so no tag comes between a letter and its accents.
  // Nor does it begin or end inside a reference: a tag put into "&nbsp;" or into the "&#60;"
  // of an escaped angle would show the reference's letters in place of its character.
  std::vector<bool> insideReference(visible.size() + 1, false);
  for (size_t i = 0; i < visible.size();) {
    const size_t length = ReferenceLengthAt(visible, i);
    for (size_t j = 1; j < length; ++j) insideReference[i + j] = true;
    i += std::max<size_t>(length, 1);
  }
  // Matches as (start, end) positions in the visible text.
  std::vector<std::pair<size_t, size_t>> found;
  if (needle.empty() || IsCombiningMark(Utf8CodePointAt(needle, 0))) return Html;
  {
    size_t from = 0, start = 0, end = 0;
    while (FindUpper(hay, needle, visible.size(), from, start, end)) {
      if (insideReference[start] || insideReference[end] ||
          (end < visible.size() && IsCombiningMark(Utf8CodePointAt(visible, static_cast<int>(end))))) {
        // Not here: the next try begins one byte further on.
        from = from - needle.size() + 1;
        continue;
      }
      found.push_back({start, end});
    }
  }
  if (found.empty()) return Html;
  // Where visible position n (1-based) lies in the mark-up: before the first character at which
  // the count reaches n, so a tag goes in front of any mark-up that follows that character.
  std::vector<size_t> at(visible.size() + 2, html.size());
  {
    size_t n = 1;
    bool inTag = false, placed = false;
    for (size_t i = 0; i < html.size(); ++i) {
      if (html[i] == '<') inTag = true;
      if (!placed && n < at.size()) {
        at[n] = i;
        placed = true;
      }
      if (!inTag) {
        ++n;
        placed = false;
      }
      if (html[i] == '>') inTag = false;
    }
  }
  const String open = "<" + Tag + ">", close = "</" + Tag + ">";
  String result;
  result.reserve(html.size() + found.size() * (open.size() + close.size()));
  size_t from = 0;
  for (const auto& [k, e] : found) {
    // A match right behind the previous one opens after that one's closing tag.
    const size_t first = at[k + 1], end = at[e + 1];
    result.append(html, from, first - from);
    result += open;
    result.append(html, first, end - first);
    result += close;
    from = end;
  }
  result.append(html, from, String::npos);
  return result;
}

String UnHilightInHTML(const String& Html, const String& Tag) {
  const String tag = UpperCase(Tag);
  String result = StringReplace(Html, "<" + tag + ">", "", rfReplaceAll | rfIgnoreCase);
  result = StringReplace(result, "</" + tag + ">", "", rfReplaceAll | rfIgnoreCase);
  // Only a text that was highlighted had its angles escaped; another keeps its entities, and so
  // does one that still holds a highlight or mark.
  if (result == Html || HoldsMarkingTag(result, Tag)) return result;
  return UnescapeAngles(result);
}

bool HoldsHighlightOrMark(const String& S) { return HoldsMarkingTag(S, "HI"); }

String WithoutHighlights(const String& S) {
  if (!HoldsMarkingTag(S, "HI")) return S;
  // Both kinds out before the angles come back: a "<e>" the highlight escaped is text, and a
  // second removal after the first unescaped it would take it too.
  String result = S;
  for (const char* tag : {"HI", "E"}) {
    result = StringReplace(result, String("<") + tag + ">", "", rfReplaceAll | rfIgnoreCase);
    result = StringReplace(result, String("</") + tag + ">", "", rfReplaceAll | rfIgnoreCase);
  }
  return UnescapeAngles(result);
}

String MapHighlightedTextRuns(const String& Html, const std::function<String(const String&)>& Map) {
  if (!HoldsMarkingTag(Html, "HI")) return Map(Html);
  String result;
  size_t from = 0;
  auto flush = [&](size_t To) {
    if (To > from) result += Map(Html.substr(from, To - from));
  };
  for (size_t i = 0; i < Html.size();) {
    size_t length = 0, zeros = 0;
    size_t end = i;
    // Every "<" a highlighted text holds starts mark-up: its own angles are escaped.
    if (Html[i] == '<') {
      const size_t gt = Html.find('>', i);
      end = gt == String::npos ? Html.size() : gt + 1;
    } else if (AngleReferenceAt(Html, i, length, zeros)) {
      end = i + length;
    }
    if (end == i) {
      ++i;
      continue;
    }
    flush(i);
    result.append(Html, i, end - i);
    from = i = end;
  }
  flush(Html.size());
  return result;
}

char AngleReferenceAt(const String& S, size_t At, size_t& Length, size_t& Zeros) {
  if (S.compare(At, 2, "&#") != 0) return 0;
  size_t i = At + 2;
  while (i < S.size() && S[i] == '0') ++i;
  char angle = 0;
  if (S.compare(i, 3, "60;") == 0) angle = '<';
  else if (S.compare(i, 3, "62;") == 0) angle = '>';
  if (angle == 0) return 0;
  Zeros = i - At - 2;
  Length = i + 3 - At;
  return angle;
}

namespace {

// Where the attribute Name and its "=" stand in the upper-cased tag: outside every quoted value
// and at the start of a word. A value typed into an edit may hold "type=1", and a longer name
// may end in this one ("VALID="); taking either for the attribute would rewrite the control's
// type, width or list with the text between the wrong quotes the next time it is edited.
size_t AttributeAt(const String& Upper, const String& Name) {
  const String key = Name + "=";
  bool quoted = false;
  for (size_t i = 0; i < Upper.size(); ++i) {
    if (Upper[i] == '"') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    const unsigned char before = i > 0 ? static_cast<unsigned char>(Upper[i - 1]) : ' ';
    const bool wordStart = !std::isalnum(before) && before != '_' && before != '-';
    if (wordStart && Upper.compare(i, key.size(), key) == 0) return i;
  }
  return String::npos;
}

}  // namespace

THTMLControl ParseHTMLControlTag(const String& Tag) {
  const String upper = UpperCase(Tag);
  auto attribute = [&](const char* name) -> String {
    size_t p = AttributeAt(upper, name);
    if (p == String::npos) return String();
    size_t q1 = Tag.find('"', p);
    size_t q2 = q1 == String::npos ? String::npos : Tag.find('"', q1 + 1);
    if (q2 == String::npos) return String();
    return Tag.substr(q1 + 1, q2 - q1 - 1);
  };
  THTMLControl c;
  c.Type = UpperCase(attribute("TYPE"));
  c.Width = attribute("WIDTH");
  c.Height = attribute("HEIGHT");
  c.ID = attribute("ID");
  c.Value = HTMLDecodeEntities(attribute("VALUE"));
  c.Prop = HTMLDecodeEntities(attribute("PROP"));
  c.MaxLen = attribute("MAXLEN");
  return c;
}

String MaskPassword(const String& S) {
  size_t characters = 0;
  for (char c : S) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // UTF-8 lead bytes
  return String(characters, '*');
}

bool HasHTMLControls(const String& S) { return UpperCase(S).find("<CONTROL") != String::npos; }

String NextHTMLEditControlID(const String& S, const String& ID) {
  bool qualifies = ID.empty();
  for (const TControlTag& tag : ControlTags(S)) {
    const String& type = tag.Control.Type;
    if (qualifies && type != "BUTTON" && type != "CHECK" && type != "RADIO") return tag.Control.ID;
    if (tag.Control.ID == ID) qualifies = true;
  }
  return String();
}

String ClearHTMLRadioControls(const String& S) {
  String result = S;
  for (const TControlTag& tag : ControlTags(S))
    if (tag.Control.Type == "RADIO") SetHTMLControlValue(result, tag.Control.ID, "FALSE");
  return result;
}

String GetHTMLControlProp(const String& S, const String& ID) {
  for (const TControlTag& tag : ControlTags(S))
    if (tag.Control.ID == ID) return tag.Control.Prop;
  return String();
}

int GetHTMLControlMaxLen(const String& S, const String& ID) {
  for (const TControlTag& tag : ControlTags(S))
    if (tag.Control.ID == ID) {
      // A length past the range of an integer is the largest one: its leading digits alone
      // would read as a tenth of it.
      Integer value = 0;
      if (!TryLeadingInt(tag.Control.MaxLen, value)) return value < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
      return value;
    }
  return 0;
}

bool SetHTMLControlValue(String& S, const String& ID, const String& NewValue) {
  for (const TControlTag& tag : ControlTags(S)) {
    if (tag.Control.ID != ID) continue;
    const THTMLControl& c = tag.Control;
    String rebuilt = "CONTROL ID=\"" + c.ID + "\" VALUE=\"" + HTMLEncodeText(NewValue) + "\" WIDTH=\"" + c.Width +
                     "\" TYPE=\"" + c.Type + "\"";
    if (!c.Prop.empty()) rebuilt += " PROP=\"" + HTMLEncodeText(c.Prop) + "\"";
    if (!c.MaxLen.empty()) rebuilt += " MAXLEN=\"" + c.MaxLen + "\"";
    if (!c.Height.empty()) rebuilt += " HEIGHT=\"" + c.Height + "\"";
    S = S.substr(0, tag.Start + 1) + rebuilt + ">" + S.substr(tag.End);
    return true;
  }
  return false;
}

bool ReplaceFirstNoCase(const String& Old, const String& New, String& S) {
  size_t p = Old.empty() ? String::npos : UpperCase(S).find(UpperCase(Old));
  if (p == String::npos) return false;
  S.replace(p, Old.size(), New);
  return true;
}

int HexByteValue(const String& Pair) {
  if (Pair.size() < 2) return 0;
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  int high = digit(Pair[0]), low = digit(Pair[1]);
  return high < 0 || low < 0 ? 0 : high * 16 + low;
}
