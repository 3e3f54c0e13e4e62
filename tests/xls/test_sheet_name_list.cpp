// The sheet name list: unique names regardless of letter case, numbered new sheets, renames,
// deletions and cleaning of typed names.
#include <gtest/gtest.h>

#include "XlsTestHelpers.h"
#include "support/HostileTexts.h"
#include "xls/vavUBiffStrings.h"
#include "xls/vavUWbkMessages.h"
#include "xls/vavUSheetNameList.h"

using namespace xlstest;

TEST(SheetNameList, NumbersNewSheetsAfterTheirRoot) {
  TSheetNameList fresh;
  EXPECT_EQ(fresh.AddUniqueName(u"Sheet"), u"Sheet");
  EXPECT_EQ(fresh.AddUniqueName(u"Sheet"), u"Sheet1");
  EXPECT_EQ(fresh.AddUniqueName(u"Sheet"), u"Sheet2");
  EXPECT_EQ(MessageOf([&] { fresh.Add(u"Sheet1"); }), "Sheet name already exists: Sheet1");

  // The template's sheet is added by name; numbering steps over it.
  TSheetNameList fromTemplate;
  fromTemplate.Add(u"Sheet1");
  EXPECT_EQ(fromTemplate.AddUniqueName(u"Sheet"), u"Sheet");
  EXPECT_EQ(fromTemplate.AddUniqueName(u"Sheet"), u"Sheet2");

  // A bare name that another root's numbered name already spells is not handed out twice.
  EXPECT_EQ(fresh.AddUniqueName(u"Sheet1"), u"Sheet11");
  EXPECT_EQ(fresh.AddUniqueName(u"sheet"), u"sheet3");
  EXPECT_EQ(fresh.Count(), 5);

  // The lowest free number comes back after a deletion.
  TSheetNameList gaps;
  for (int i = 0; i < 3; ++i) gaps.AddUniqueName(u"Sheet");
  gaps.DeleteSheet(u"Sheet1");
  EXPECT_EQ(gaps.AddUniqueName(u"Sheet"), u"Sheet1");
  EXPECT_EQ(gaps.AddUniqueName(u"Sheet"), u"Sheet3");
  gaps.DeleteSheet(u"Sheet");
  EXPECT_EQ(gaps.AddUniqueName(u"Sheet"), u"Sheet");
}

TEST(SheetNameList, NamesDifferingOnlyInCaseAreTheSameName) {
  TSheetNameList list;
  list.Add(u"Data");
  EXPECT_EQ(MessageOf([&] { list.Add(u"DATA"); }), "Sheet name already exists: DATA");
  list.Add(u"\u00C4rger");
  EXPECT_EQ(MessageOf([&] { list.Add(u"\u00E4RGER"); }), "Sheet name already exists: \u00E4RGER");
  list.Add(u"\u0394elta");
  EXPECT_EQ(MessageOf([&] { list.Add(u"\u03B4ELTA"); }), "Sheet name already exists: \u03B4ELTA");
  EXPECT_EQ(list.AddUniqueName(u"data"), u"data1");

  // A file from another writer may hold both spellings: they are kept, an exact repeat is not,
  // and typed names still treat them as one.
  TSheetNameList read;
  read.Add(u"Data", true);
  read.Add(u"DATA", true);
  EXPECT_EQ(read.Count(), 2);
  EXPECT_EQ(MessageOf([&] { read.Add(u"DATA", true); }), "Sheet name already exists: DATA");
  EXPECT_EQ(read.Count(), 2);
  EXPECT_EQ(read.AddUniqueName(u"data"), u"data1");
  // Neither takes the other's spelling, nor any other spelling of the pair, by a rename.
  for (const char16_t* taken : {u"DATA", u"data"}) {
    EXPECT_EQ(MessageOf([&] { read.Rename(u"Data", taken); }), "Sheet name already exists: " + Text(taken));
    EXPECT_EQ(read.Count(), 3);
  }
  read.Rename(u"DATA", u"Other");
  read.Rename(u"Data", u"DATA");
  std::vector<WideString> names;
  for (Integer i = 0; i < read.Count(); ++i) names.push_back(read[i]);
  EXPECT_EQ(names, (std::vector<WideString>{u"DATA", u"data1", u"Other"}));

  // Letter case is folded in every script, not only the Latin, Greek and Cyrillic basics.
  const std::pair<const char16_t*, const char16_t*> pairs[] = {
      {u"\u0491\u0440\u0443\u043D\u0442", u"\u0490\u0420\u0423\u041D\u0422"},  // Ukrainian
      {u"\u0111\u1EA1i", u"\u0110\u1EA0I"},                                      // Vietnamese
      {u"\u0561\u0575\u0563\u056B", u"\u0531\u0545\u0533\u053B"},                // Armenian
      {u"\uFF44\uFF41\uFF54\uFF41", u"\uFF24\uFF21\uFF34\uFF21"},                // full-width Latin
      {u"\u01C6ata", u"\u01C4ATA"},                                               // Latin Extended-B
  };
  for (const auto& [lower, upper] : pairs) {
    TSheetNameList names;
    names.Add(lower);
    EXPECT_EQ(MessageOf([&] { names.Add(upper); }), "Sheet name already exists: " + Text(upper)) << Text(lower);
    EXPECT_EQ(names.Count(), 1);
  }
}

TEST(SheetNameList, RenameAndDelete) {
  TSheetNameList list;
  for (auto name : {u"Zeta", u"Alpha1", u"Species", u"Sites"}) list.Add(name);
  // Shorter names come first; equal lengths compare by character.
  EXPECT_EQ(list[0], u"Zeta");
  EXPECT_EQ(list[1], u"Sites");

  list.Rename(u"Sites", u"Sites");
  EXPECT_EQ(MessageOf([&] { list.Rename(u"Sites", u"ZETA"); }), "Sheet name already exists: ZETA");
  EXPECT_EQ(MessageOf([&] { list.Rename(u"Nothing", u"Other"); }), "Sheet name already exists: Nothing");
  list.Rename(u"Sites", u"SITES");  // a change of case only
  list.Rename(u"Zeta", u"Omega");
  EXPECT_EQ(MessageOf([&] { list.Add(u"zeta"); list.Add(u"omega"); }), "Sheet name already exists: omega");
  list.DeleteSheet(u"Alpha1");
  EXPECT_EQ(MessageOf([&] { list.DeleteSheet(u"Alpha1"); }), "Sheet name already exists: Alpha1");
  std::vector<WideString> names;
  for (Integer i = 0; i < list.Count(); ++i) names.push_back(list[i]);
  EXPECT_EQ(names, (std::vector<WideString>{u"zeta", u"Omega", u"SITES", u"Species"}));
}

TEST(SheetNameList, MakeValidSheetName) {
  EXPECT_EQ(TSheetNameList::MakeValidSheetName(u"Q1/Q2: [plan]"), u"Q1_Q2. _plan_");
  EXPECT_EQ(TSheetNameList::MakeValidSheetName(u"a\\b?c*d"), u"a_b_c_d");
  EXPECT_EQ(TSheetNameList::MakeValidSheetName(WideString(40, u'x')).size(), 31u);
}

TEST(SheetNameList, MakeValidSheetNameCountsASurrogatePairAsOneCharacter) {
  const WideString emoji = u"\U0001F600";
  const WideString thirty(30, u'x');
  struct TCase {
    WideString In, Out;
  } cases[] = {
      {thirty + emoji, thirty + emoji},                       // 31 characters, 32 code units
      {thirty + emoji + u"yz", thirty + emoji},               // cut after the pair
      {thirty + u"y" + emoji, thirty + u"y"},                 // the pair would be the 32nd
      {WideString(15, u'a') + emoji + emoji, WideString(15, u'a') + emoji + emoji},
      // A lone half counts as one and becomes U+FFFD: no reader takes it in a sheet name.
      {thirty + u"\xD83D", thirty + u"\uFFFD"},
      {u"a\xD800" u"b\xDC00", u"a\uFFFDb\uFFFD"},
      {u"\xDE00\xD83D", u"\uFFFD\uFFFD"},
  };
  for (const TCase& c : cases) EXPECT_EQ(TSheetNameList::MakeValidSheetName(c.In), c.Out);
  WideString pairs;
  for (int i = 0; i < 40; ++i) pairs += emoji;
  EXPECT_EQ(TSheetNameList::MakeValidSheetName(pairs).size(), 62u);
}

// Texts whose characters take several bytes, or whose case changes their length, keep whole
// characters through the 31-character cut, and the compare that refuses another spelling of a
// name in use refuses it by add and by rename, leaving the list as it was.
TEST(SheetNameList, HostileTextsStayWholeThroughCutsComparesAndRenames) {
  for (const THostileText& h : HostileTexts()) {
    SCOPED_TRACE(h.Name);
    const WideString name = TSheetNameList::MakeValidSheetName(Utf8ToWide(h.Text));
    const std::string text = Text(name);
    EXPECT_EQ(Utf8ToWide(text), name);                 // no half of a pair: valid UTF-8
    EXPECT_EQ(h.Text.compare(0, text.size(), text), 0);  // cut between whole characters
    auto characters = [](const WideString& s) {
      size_t n = 0;
      for (size_t i = 0; i < s.size(); ++i, ++n)
        if (IsHighSurrogate(s[i])) ++i;
      return n;
    };
    EXPECT_EQ(characters(name), std::min<size_t>(31, characters(Utf8ToWide(h.Text))));

    TSheetNameList list;
    list.Add(name);
    list.Add(u"Other");
    const WideString upper = UpperCaseText(name);
    const std::string refused = "Sheet name already exists: " + Text(upper);
    EXPECT_EQ(MessageOf([&] { list.Add(upper); }), refused);
    EXPECT_EQ(MessageOf([&] { list.Rename(u"Other", upper); }), refused);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_TRUE(list[0] == name || list[1] == name);
    EXPECT_TRUE(list[0] == u"Other" || list[1] == u"Other");
  }
}
