// Operations on HTML-subset cell texts: entities, plain and visible text, highlighting and
// the embedded control tags.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/EscapedTexts.h"
#include "support/HostileTexts.h"
#include "classlib/TextCarets.h"
#include "classlib/Bitmap.h"
#include "grid/base/HTMLEngine.h"
#include "grid/base/HTMLTextOperations.h"

namespace {

// The text the renderer shows for a mark-up text in a line Width pixels wide.
String RenderedText(const String& Html, int Width) {
  TBitmap bmp(Width, 40);
  THTMLRenderResult result;
  RenderHTMLText(bmp.Canvas(), Html, Rect(0, 0, Width, 40), THTMLRenderParams(), result);
  return result.PlainText;
}

TEST(HTMLTextOperations, EntitiesRoundTrip) {
  const String text = "a<b & \"c\" \xC3\xA9 \xE2\x82\xAC";
  const String encoded = HTMLEncodeText(text);
  EXPECT_EQ(encoded, "a&lt;b &amp; &quot;c&quot; &eacute; &euro;");
  EXPECT_EQ(HTMLDecodeEntities(encoded), text);
  EXPECT_EQ(HTMLDecodeEntities("&Oslash;&oslash;&EACUTE;"), "\xC3\x98\xC3\xB8&EACUTE;");
  EXPECT_EQ(HTMLEncodeSpaces("a b"), "a&nbsp;b");
}

// Decoding undoes encoding whatever entity-like text the value holds, also through the value
// of an in-cell control: one entity decoded never forms another.
TEST(HTMLTextOperations, EncodeThenDecodeGivesTheTextBack) {
  const char* texts[] = {
      "say &quot;hi&quot;", "&amp;quot;", "&lt;b&gt;", "&amp;amp;lt;", "a &eacute; \xC3\xA9", "&&quot;;",
      "&Eacute;&amp;", "<b>\"&\"</b>", "&euro\xE2\x82\xAC;", "&", "&quot", "",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(HTMLDecodeEntities(HTMLEncodeText(text)), text);
    String cell = "<CONTROL TYPE=\"EDIT\" ID=\"e\" VALUE=\"\">";
    ASSERT_TRUE(SetHTMLControlValue(cell, "e", text));
    EXPECT_EQ(ParseHTMLControlTag(cell).Value, text);
  }
  EXPECT_EQ(HTMLDecodeEntities("&amp;quot;"), "&quot;");
  EXPECT_EQ(HTMLDecodeEntities("&amp;eacute;&lt;"), "&eacute;<");
}

TEST(HTMLTextOperations, PlainAndVisibleText) {
  EXPECT_EQ(HTMLToPlainText("a<br>b<B>c</B>"), "a\r\nbc");
  EXPECT_EQ(HTMLToPlainText("x<y"), "x<y");
  EXPECT_EQ(HTMLToPlainText("a<HR>&amp;"), "a\r\n&amp;");
  EXPECT_EQ(StripHTMLTags("<b>bold</b> plain"), "bold plain");
  EXPECT_EQ(StripHTMLTags("a > b"), "a > b");
  EXPECT_EQ(VisibleToHTMLPos("<b>ab</b>", 1), 1);  // lands before the tag
  EXPECT_EQ(VisibleToHTMLPos("<b>ab</b>", 2), 5);
  EXPECT_EQ(VisibleToHTMLPos("ab", 3), 3);
  EXPECT_EQ(VisibleToHTMLPos("ab", 4), 0);
  int pos = 0;
  EXPECT_EQ(FindTextFrom("b", "abab", 2, true, pos), 4);
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(FindTextFrom("B", "abab", 0, false, pos), 2);
  EXPECT_EQ(FindTextFrom("B", "abab", 0, true, pos), 0);
}

TEST(HTMLTextOperations, HighlightingAndItsRemoval) {
  const String html = "<b>abc</b>abc";
  const String hilit = HilightInHTML(html, "bc", "hi", true);
  EXPECT_EQ(hilit, "<b>a<hi>bc</hi></b>a<hi>bc</hi>");
  EXPECT_EQ(UnHilightInHTML(hilit, "hi"), html);
  EXPECT_EQ(HilightInHTML("aaaa", "aa", "hi", true), "<hi>aa</hi><hi>aa</hi>");
  EXPECT_EQ(HilightInHTML("ABC", "b", "hi", false), "A<hi>B</hi>C");
  EXPECT_EQ(UnHilightInHTML("<HI>x</Hi>", "hi"), "x");
}

// Letters whose upper case has another UTF-8 length (dotless i, long s) must not shift the
// positions found without regard to case: the tags go around the match, never inside a
// character.
TEST(HTMLTextOperations, CaseInsensitiveMatchesKeepTheirPlaceAfterLettersOfOtherLength) {
  const struct {
    const char* html;
    const char* search;
    const char* expected;
  } cases[] = {
      {"\xC4\xB1\xC4\xB1\xC4\xB1 x", "X", "\xC4\xB1\xC4\xB1\xC4\xB1 <hi>x</hi>"},
      {"\xC5\xBF\xC5\xBF ab", "B", "\xC5\xBF\xC5\xBF a<hi>b</hi>"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89T", "<hi>\xC3\xA9t</hi>\xC3\xA9"},
      // The locale's upper case of the whole letter counts, whatever its length: a dotless i
      // matches I, a sharp s SS, a ligature its letters; never a part of one letter's upper case.
      {"k\xC4\xB1y\xC4\xB1 il", "KIYI", "<hi>k\xC4\xB1y\xC4\xB1</hi> il"},
      {"a\xC4\xB1 i", "I", "a<hi>\xC4\xB1</hi> <hi>i</hi>"},
      {"Stra\xC3\x9F" "e s", "SS", "Stra<hi>\xC3\x9F</hi>e s"},
      {"Stra\xC3\x9F" "e", "s", "<hi>S</hi>tra\xC3\x9F" "e"},
      {"o\xEF\xAC\x80 f", "OFF", "<hi>o\xEF\xAC\x80</hi> f"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(HilightInHTML(c.html, c.search, "hi", false), c.expected);
    int pos = 0;
    EXPECT_EQ(FindTextFrom(c.search, c.html, 0, false, pos), static_cast<int>(String(c.expected).find("<hi>")) + 1);
  }
}

// A long cell with many occurrences is highlighted in one pass (the search footer's highlight
// runs over every cell): 200,000 characters give 100,000 wrapped pairs.
TEST(HTMLTextOperations, ALongTextWithManyOccurrencesIsHighlighted) {
  const String text(200000, 'a');
  const String tagged = HilightInHTML("<b>" + text + "</b>", "AA", "hi", false);
  size_t opened = 0;
  for (size_t p = tagged.find("<hi>"); p != String::npos; p = tagged.find("<hi>", p + 1)) ++opened;
  EXPECT_EQ(opened, 100000u);
  EXPECT_EQ(tagged.substr(0, 14), "<hi><b>aa</hi>");
  EXPECT_EQ(UnHilightInHTML(tagged, "hi"), "<b>" + text + "</b>");
}

// Highlighting runs over every cell of a range: a cell without a match, or never highlighted,
// keeps its text, angles and entities included.
TEST(HTMLTextOperations, TextsWithoutAHighlightStayAsTheyAre) {
  for (const String text : {"1 < 2", "a &lt; b &gt; c", "<b>x &lt;y&gt;</b>", "\xF0\x9F\x98\x80 > e\xCC\x81"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(HilightInHTML(text, "zz", "hi", false), text);
    EXPECT_EQ(UnHilightInHTML(text, "hi"), text);
  }
  // A letter is matched with its accents only: "e" alone does not split "e" from its mark.
  EXPECT_EQ(HilightInHTML("\xF0\x9F\x98\x80 > e\xCC\x81", "e", "hi", true), "\xF0\x9F\x98\x80 > e\xCC\x81");
  const String hilit = HilightInHTML("\xF0\x9F\x98\x80 > e\xCC\x81", "e\xCC\x81", "hi", true);
  EXPECT_EQ(hilit, "\xF0\x9F\x98\x80 &#62; <hi>e\xCC\x81</hi>");
  EXPECT_EQ(UnHilightInHTML(hilit, "hi"), "\xF0\x9F\x98\x80 > e\xCC\x81");
}

TEST(HTMLTextOperations, HighlightingTextWithAnglesKeepsTheTags) {
  // The visible text holds "<" and ">": only the text parts are escaped, the bold stays.
  const String hilit = HilightInHTML("<b>1 < 2</b> > 0", "< 2", "hi", true);
  EXPECT_EQ(hilit, "<b>1 <hi>&#60; 2</hi></b> &#62; 0");
  EXPECT_EQ(UnHilightInHTML(hilit, "hi"), "<b>1 < 2</b> > 0");
}

// Entities a text held before its highlight are still there after it is taken out, beside the
// raw angles the highlight had to escape.
TEST(HTMLTextOperations, UnhighlightingGivesBackTheTextAsItWas) {
  for (const String text : {"1 &lt; 2 x", "a &gt; x &lt;", "<b>x</b> &lt; y < x"}) {
    SCOPED_TRACE(text);
    const String hilit = HilightInHTML(text, "x", "hi", true);
    EXPECT_NE(hilit, text);
    EXPECT_EQ(UnHilightInHTML(hilit, "hi"), text);
  }
}

// A character reference of an angle that the text held, with or without leading zeros, comes
// back as it was once the highlight is taken out, and the highlighted text shows what the text
// showed.
TEST(HTMLTextOperations, AngleReferencesSurviveAHighlight) {
  auto shown = [](const String& Html) { return RenderedText(Html, 400); };
  for (const String text : {"a &#60; x", "x &#062; y > 2", "<b>x</b> &#60;&#0060;", "&#60;x&#62; &lt; <i>x</i>"}) {
    SCOPED_TRACE(text);
    const String hilit = HilightInHTML(text, "x", "hi", true);
    EXPECT_NE(hilit, text);
    EXPECT_EQ(UnHilightInHTML(hilit, "hi"), text);
    EXPECT_EQ(shown(hilit), shown(text));
  }
}

// A text without mark-up shows as it is, every angle a character: a "<" a user typed before a
// space or a sign (also with a ">" further on) hides nothing after it from the search, every
// match gets its tags, and the highlighted text shows the text; taking the tags out gives it
// back exactly. In a text with mark-up the renderer's tags stay tags.
TEST(HTMLTextOperations, AnglesOfATextWithoutMarkUpAreSearchedAsText) {
  auto shown = [](const String& Html) { return RenderedText(Html, 600); };
  const struct {
    const char* Text;
    const char* Search;
    int Matches;
    bool MarkUp;
  } cases[] = {
      {"a < b x", "x", 1, false},        {"x <  y", "y", 1, false},      {"< x", "x", 1, false},
      {"a < b x > y", "x", 1, false},    {"a < b x > y", "b x >", 1, false}, {"1 <2 x> 3", "x", 1, false},
      {"a <= x >= a", "a", 2, false},    {"p <e> q", "q", 1, false},     {"a < b <i>x</i> b", "b", 1, true},
  };
  for (const auto& c : cases)
    for (const char* tag : {"hi", "e"}) {
      SCOPED_TRACE(String(c.Text) + " / " + c.Search + " / " + tag);
      const String hilit = HilightInHTML(c.Text, c.Search, tag, true, false);
      int opened = 0;
      for (size_t at = hilit.find("<" + String(tag) + ">"); at != String::npos; at = hilit.find("<" + String(tag) + ">", at + 1)) ++opened;
      EXPECT_EQ(opened, c.Matches) << hilit;
      EXPECT_EQ(shown(hilit), c.MarkUp ? shown(c.Text) : String(c.Text)) << hilit;
      EXPECT_EQ(UnHilightInHTML(hilit, tag), c.Text);
    }
}

// A match never cuts a reference in two: the highlighted text shows what the text showed,
// with the tags around whole characters only.
TEST(HTMLTextOperations, MatchesLeaveEntitiesWhole) {
  auto shown = [](const String& Html) { return RenderedText(Html, 400); };
  const struct {
    const char* text;
    const char* search;
    const char* expected;
  } cases[] = {
      {"a&nbsp;b", "b", "a&nbsp;<hi>b</hi>"},
      {"a &amp; b", "amp", "a &amp; b"},
      {"a &amp; b", "&", "a &amp; b"},
      {"x < 3", "&", "x < 3"},  // not the "&" of the escape the angle gets
      {"1 <b>&#60;</b> 60", "60", "1 <b>&#060;</b> <hi>60</hi>"},
      {"&#062; x", "6", "&#062; x"},
      {"caf&eacute; cafe", "e", "caf&eacute; caf<hi>e</hi>"},
      {"&copy;&copy;", "&copy;", "<hi>&copy;</hi><hi>&copy;</hi>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.text) + " / " + c.search);
    const String hilit = HilightInHTML(c.text, c.search, "hi", false);
    EXPECT_EQ(hilit, c.expected);
    EXPECT_EQ(shown(UnHilightInHTML(hilit, "hi")), shown(c.text));
    EXPECT_EQ(UnHilightInHTML(hilit, "hi"), c.text);
    EXPECT_EQ(shown(hilit), shown(c.text));
  }
}

// In a text with mark-up a "<" with no ">" after it ends what shows, and a broken tag ("</<e>")
// runs to its ">": a highlight or mark finds only what shows, the tagged text shows that with
// the tags around the matches, and taking them out (or reading the text as it was) gives back
// exactly the text, also where a "<e>" stands inside such a tag.
TEST(HTMLTextOperations, AnglesThatCloseNoTagInMarkUp) {
  auto shown = [](const String& Html) { return RenderedText(Html, 600); };
  const struct {
    const char* Text;
    const char* Search;
    int Matches;
  } cases[] = {
      {"</;", ";", 0},         {"</", "/", 0},        {"a</b;", ";", 0},         {"a</b;", "a", 1},
      {"<b>x</b><;", ";", 0},  {"</ x;", "x", 0},     {"<b>x</b>y<e", "y", 1},   {"x</<e>y", "y", 1},
      {"</<e><", "<", 0},      {"<e<e></", "<", 0},   {"<b>a</b>&#60;b</x", "b", 1},
      {"<i>a</i><a x=\"&#60;\">a</a>", "a", 2},
  };
  for (const auto& c : cases)
    for (const char* tag : {"hi", "e"}) {
      SCOPED_TRACE(String(c.Text) + " / " + c.Search + " / " + tag);
      const String hilit = HilightInHTML(c.Text, c.Search, tag, false, false);
      EXPECT_EQ(shown(hilit), shown(c.Text)) << hilit;
      if (c.Matches == 0) {
        EXPECT_EQ(hilit, c.Text);
        continue;
      }
      int opened = 0;
      for (size_t at = hilit.find("<" + String(tag) + ">"); at != String::npos; at = hilit.find("<" + String(tag) + ">", at + 1)) ++opened;
      EXPECT_EQ(opened, c.Matches) << hilit;
      EXPECT_EQ(UnHilightInHTML(hilit, tag), c.Text) << hilit;
      EXPECT_EQ(WithoutHighlights(hilit), c.Text) << hilit;
    }
}

// Highlights and marks put in over and over (each pass for another text, or the same one) come
// out again with one removal of each tag, in any order, and give back exactly the text before;
// a pass over a text that holds them already still finds angles written in it.
TEST(HTMLTextOperations, RepeatedPassesComeOutWithOneRemoval) {
  struct TPass {
    const char* Tag;
    const char* Search;
  };
  const struct {
    const char* Text;
    std::vector<TPass> Passes;
  } cases[] = {
      {"1 < 2 x y", {{"hi", "x"}, {"hi", "y"}}},
      {"a &#60; x y", {{"hi", "x"}, {"hi", "y"}}},
      {"a &#60; x y", {{"hi", "x"}, {"hi", "x"}, {"hi", "x"}}},
      {"1 < 2 > x", {{"e", "x"}, {"hi", "2"}, {"e", "1"}}},
      {"<b>1 < 2</b> &#062; x", {{"hi", "x"}, {"e", "2"}, {"hi", "1"}}},
  };
  for (const auto& c : cases) {
    for (const bool markLast : {false, true}) {
      SCOPED_TRACE(String(c.Text) + (markLast ? ", marks out last" : ", marks out first"));
      String html = c.Text;
      for (const TPass& p : c.Passes) html = HilightInHTML(html, p.Search, p.Tag, true);
      EXPECT_NE(html, c.Text);
      for (const char* tag : markLast ? std::vector<const char*>{"hi", "e"} : std::vector<const char*>{"e", "hi"})
        html = UnHilightInHTML(html, tag);
      EXPECT_EQ(html, c.Text);
    }
  }
  // An angle is found in a text highlighted before, whichever pass escaped it.
  String html = HilightInHTML("1 < 2 x", "x", "hi", true);
  html = HilightInHTML(html, "< 2", "e", true);
  EXPECT_EQ(html, "1 <e>&#60; 2</e> <hi>x</hi>");
  EXPECT_EQ(UnHilightInHTML(UnHilightInHTML(html, "e"), "hi"), "1 < 2 x");
}

TEST(HTMLTextOperations, ControlTags) {
  const String form =
      "<CONTROL TYPE=\"CHECK\" ID=\"c1\" VALUE=\"TRUE\"> "
      "<control type=\"edit\" id=\"e1\" value=\"x\" width=\"40\" maxlen=\"12a\" prop=\"p&lt;q\" height=\"20\"> "
      "<CONTROL TYPE=\"RADIO\" ID=\"r1\" VALUE=\"TRUE\"> "
      "<CONTROL TYPE=\"COMBO\" ID=\"e2\" VALUE=\"\">";
  EXPECT_TRUE(HasHTMLControls(form));
  EXPECT_FALSE(HasHTMLControls("<b>x</b>"));
  EXPECT_EQ(NextHTMLEditControlID(form, ""), "e1");
  EXPECT_EQ(NextHTMLEditControlID(form, "e1"), "e2");
  EXPECT_EQ(NextHTMLEditControlID(form, "e2"), "");
  EXPECT_EQ(GetHTMLControlProp(form, "e1"), "p<q");
  EXPECT_EQ(GetHTMLControlMaxLen(form, "e1"), 12);
  EXPECT_EQ(GetHTMLControlMaxLen(form, "none"), 0);
  // A length past the largest integer is read as the largest, not as its leading digits.
  for (const auto& [maxlen, want] : std::vector<std::pair<String, int>>{{"2147483647", 2147483647}, {"2147483648", 2147483647},
                                                                       {"99999999999999", 2147483647}, {"7x", 7}}) {
    const String one = "<CONTROL TYPE=\"EDIT\" ID=\"e9\" VALUE=\"\" MAXLEN=\"" + maxlen + "\">";
    EXPECT_EQ(GetHTMLControlMaxLen(one, "e9"), want) << maxlen;
  }

  String edited = form;
  ASSERT_TRUE(SetHTMLControlValue(edited, "e1", "a<b"));
  THTMLControl e1 = ParseHTMLControlTag(edited.substr(edited.find("<CONTROL ID=\"e1\"")));
  EXPECT_EQ(e1.Value, "a<b");
  EXPECT_EQ(e1.Type, "EDIT");
  EXPECT_EQ(e1.Width, "40");
  EXPECT_EQ(e1.Height, "20");
  EXPECT_EQ(e1.Prop, "p<q");
  EXPECT_NE(edited.find("VALUE=\"a&lt;b\""), String::npos);
  String unchanged = form;
  EXPECT_FALSE(SetHTMLControlValue(unchanged, "none", "v"));
  EXPECT_EQ(unchanged, form);

  const String cleared = ClearHTMLRadioControls(form);
  EXPECT_EQ(ParseHTMLControlTag(cleared.substr(cleared.find("ID=\"r1\"") - 9)).Value, "FALSE");
  EXPECT_NE(cleared.find("ID=\"c1\" VALUE=\"TRUE\""), String::npos);  // check boxes untouched
  EXPECT_EQ(MaskPassword("ab\xC3\xA9"), "***");
}

// A value typed into an in-cell edit may hold an attribute's name and "=": the control keeps
// its type, width, list, length and height however often it is edited, and a name that only
// ends another name ("VALID=") is no attribute.
TEST(HTMLTextOperations, AttributeNamesInsideValuesAreNoAttributes) {
  for (const char* typed : {"type=1", "a width=3", "prop=x", "maxlen=2", "height=9", "id=q", "value=v", "x"}) {
    SCOPED_TRACE(typed);
    String cell = "<CONTROL TYPE=\"MASK\" ID=\"e1\" VALUE=\"\" WIDTH=\"60\" PROP=\"99-99\" MAXLEN=\"8\" HEIGHT=\"30\">";
    for (int edit = 0; edit < 2; ++edit) {
      ASSERT_TRUE(SetHTMLControlValue(cell, "e1", typed));
      const THTMLControl c = ParseHTMLControlTag(cell);
      EXPECT_EQ(c.Type, "MASK");
      EXPECT_EQ(c.ID, "e1");
      EXPECT_EQ(c.Value, typed);
      EXPECT_EQ(c.Width, "60");
      EXPECT_EQ(c.Prop, "99-99");
      EXPECT_EQ(c.MaxLen, "8");
      EXPECT_EQ(c.Height, "30");
    }
    EXPECT_EQ(NextHTMLEditControlID(cell, ""), "e1");
    EXPECT_EQ(GetHTMLControlMaxLen(cell, "e1"), 8);
  }
  const THTMLControl c = ParseHTMLControlTag("<CONTROL VALID=\"z\" ID=\"a\" MYTYPE=\"q\" TYPE=\"edit\">");
  EXPECT_EQ(c.ID, "a");
  EXPECT_EQ(c.Type, "EDIT");
  // Attributes after a line break or a tab are found as after a space.
  EXPECT_EQ(ParseHTMLControlTag("<CONTROL\r\nID=\"a\"\tTYPE=\"check\">").Type, "CHECK");
}

TEST(HTMLTextOperations, SmallHelpers) {
  String s = "One two ONE";
  EXPECT_TRUE(ReplaceFirstNoCase("one", "1", s));
  EXPECT_EQ(s, "1 two ONE");
  EXPECT_FALSE(ReplaceFirstNoCase("three", "3", s));
  EXPECT_EQ(HexByteValue("1F"), 31);
  EXPECT_EQ(HexByteValue("ff"), 255);
  EXPECT_EQ(HexByteValue("G0"), 0);  // not hexadecimal
  EXPECT_EQ(HexByteValue("0"), 0);
}

}  // namespace

namespace {

// No tag stands between a character and the combining marks that follow it.
bool MarksKeptWithTheirLetters(const String& Html) {
  for (size_t i = 0; i + 1 < Html.size(); ++i)
    if (Html[i] == '>' && IsCombiningMark(Utf8CodePointAt(Html, static_cast<int>(i) + 1))) return false;
  return true;
}

}  // namespace

// Every entry of the hostile table through highlighting, its removal and the search under it,
// with and without regard to case: valid UTF-8, whole characters, nothing lost.
TEST(HTMLTextOperationsHostile, HighlightingKeepsEveryCharacterWhole) {
  for (const THostileText& h : HostileTexts()) {
    SCOPED_TRACE(h.Name);
    for (bool caseSensitive : {true, false}) {
      int pos = 0;
      EXPECT_GT(FindTextFrom(h.Needle, h.Text, 0, caseSensitive, pos), 0) << caseSensitive;
      // The needle and its first character alone (a letter whose marks follow it).
      const String first = h.Needle.substr(0, static_cast<size_t>(NextCharBoundary(h.Needle, 0)));
      for (const String& search : {h.Needle, first}) {
        const String lit = HilightInHTML(h.Text, search, "hi", caseSensitive);
        EXPECT_TRUE(IsValidUtf8(lit)) << search;
        if (search == h.Needle) {
          EXPECT_NE(lit.find("<hi>"), String::npos) << caseSensitive;
        }
        EXPECT_TRUE(MarksKeptWithTheirLetters(lit)) << lit;
        EXPECT_EQ(UnHilightInHTML(lit, "hi"), h.Text) << search;
      }
    }
    EXPECT_EQ(HTMLDecodeEntities(HTMLEncodeText(h.Text)), h.Text);
    EXPECT_TRUE(IsValidUtf8(StripHTMLTags(h.Text)));
    EXPECT_EQ(MaskPassword(h.Text).size(), static_cast<size_t>(Utf8CharCount(h.Text)));
  }
}

// Highlights and marks put in any number of times, for any texts (a part of the text or a
// random one), come out with one removal of each tag, in either order, giving back exactly the
// text as it was; a text of whole characters stays one while tagged.
TEST(HTMLTextOperationsProperty, AnyPassesComeOutWithOneRemovalOfEachTag) {
  using namespace escapedtexts;
  roundtrip::CheckProperty("highlight passes", [] {
    const String text = *TextsWithEscapes();
    RC_PRE(!HoldsGridTag(text));
    const int passes = *rc::gen::inRange(1, 5);
    String html = text;
    for (int k = 0; k < passes; ++k) {
      const String search = SearchIn(text);
      const String tag = *rc::gen::elementOf(std::vector<String>{"hi", "e"});
      html = HilightInHTML(html, search, tag, *rc::gen::arbitrary<bool>());
      // Tags go between whole characters only.
      if (IsValidUtf8(text) && IsValidUtf8(search)) RC_ASSERT(IsValidUtf8(html));
    }
    const bool markFirst = *rc::gen::arbitrary<bool>();
    html = UnHilightInHTML(UnHilightInHTML(html, markFirst ? "e" : "hi"), markFirst ? "hi" : "e");
    RC_ASSERT(html == text);
  }, 1000);
}
