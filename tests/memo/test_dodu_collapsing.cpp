// Collapsing: sections marked over paragraphs collapse to their first line and expand again,
// nested sections keep their own state, line levels for the gutter in code and block mode, and
// what the memo draws and where the caret goes while text is collapsed.
#include <gtest/gtest.h>

#include "MemoFixture.h"

namespace {

int ParStart(TVavaDodu& M, int Par) { return M.Store.ParInfoAt(Par).StartOffset; }
int ParEnd(TVavaDodu& M, int Par) { return ParStart(M, Par) + GetParLength(M.Store.ParInfoAt(Par)); }

std::vector<int> HiddenPars(TVavaDodu& M) {
  std::vector<int> hidden;
  for (int i = 0; i < M.ParCount(); ++i)
    if (M.Store.ParInfoAt(i).ParState.Contains(ddpHidden)) hidden.push_back(i);
  return hidden;
}

// Every paragraph's StartLine is the count of visible lines before it (a hidden one: the
// line after its block's first line), and the total agrees.
void ExpectLinesInStep(TVavaDodu& M) {
  int running = 0;
  for (int i = 0; i < M.ParCount(); ++i) {
    const ParInfo& par = M.Store.ParInfoAt(i);
    EXPECT_EQ(par.StartLine, running) << "paragraph " << i;
    if (!par.ParState.Contains(ddpHidden)) running += GetLineCount(par);
  }
  EXPECT_EQ(M.Store.VisibleLines, running);
}

// A navigator inside paragraph Par (after its first character).
std::unique_ptr<TDoduNavigator> Inside(TVavaDodu& M, int Par) {
  auto nav = std::make_unique<TDoduNavigator>(&M);
  nav->SetPos(ParStart(M, Par) + 1);
  return nav;
}

}  // namespace

TEST(DoduCollapsing, ASectionCollapsesToItsFirstLineAndExpandsAgain) {
  TMemoOnFake f(NumberedParagraphs(12));
  TVavaDodu& m = f.M();
  m.MarkSection(ParStart(m, 3), ParEnd(m, 7), 1, 0xE0E0E0);
  auto nav = Inside(m, 3);
  ASSERT_TRUE(nav->Collapse(false));
  EXPECT_EQ(HiddenPars(m), (std::vector<int>{4, 5, 6, 7}));
  for (int p = 4; p <= 7; ++p) EXPECT_EQ(f.Par(p).StartLine, 4) << p;
  EXPECT_EQ(f.Par(8).StartLine, 4);
  EXPECT_EQ(f.Par(11).StartLine, 7);
  EXPECT_EQ(m.Store.VisibleLines, 8);
  EXPECT_EQ(m.Store.PendingLineDelta, 0);  // used by the end of the update, then cleared
  ExpectLinesInStep(m);
  int start, end, bar;
  nav->SetParNumber(3);
  EXPECT_TRUE(nav->GetCollapseLevels(start, end, bar));
  EXPECT_EQ(bar, 1);

  // Already collapsed: only the outer-section form collapses (nothing more to hide) again.
  nav = Inside(m, 3);
  EXPECT_FALSE(nav->Collapse(false));
  EXPECT_TRUE(nav->Collapse(true));
  EXPECT_EQ(m.Store.VisibleLines, 8);

  ASSERT_TRUE(nav->Expand(false));
  EXPECT_EQ(HiddenPars(m), std::vector<int>{});
  for (int p = 0; p < 12; ++p) EXPECT_EQ(f.Par(p).StartLine, p);
  EXPECT_EQ(m.Store.VisibleLines, 12);
  EXPECT_FALSE(nav->Expand(false));  // not collapsed
  nav->SetParNumber(3);
  EXPECT_FALSE(nav->GetCollapseLevels(start, end, bar));
}

TEST(DoduCollapsing, HighlightingInsideASectionDoesNotEndIt) {
  TMemoOnFake f(u"a\r\n{ x\r\n  /* c */ if\r\n  if\r\n}\r\nz", true, [](TVavaDodu& M) {
    TStartStopKey comment;
    comment.StartKey = u"/*";
    comment.StopKey = u"*/";
    M.AddStartStopKey(comment);
    TKeyword kw;
    kw.Text = u"if";
    M.AddKeyword(kw);
  });
  TVavaDodu& m = f.M();
  m.MarkSection(ParStart(m, 1), ParEnd(m, 4), 1, clNone);
  ASSERT_GE(GetDynCount(f.Par(2)), 4);  // the comment and the keyword with what follows them
  for (const DynInfoRec& c : f.Par(2).ParExtra->DynCodes) EXPECT_EQ(CollapseLevel(c), 1) << c.DynOffset;
  ASSERT_TRUE(Inside(m, 1)->Collapse(false));
  EXPECT_EQ(HiddenPars(m), (std::vector<int>{2, 3, 4}));
  ExpectLinesInStep(m);
  ASSERT_TRUE(Inside(m, 1)->Expand(false));
  EXPECT_EQ(HiddenPars(m), std::vector<int>{});
  ExpectLinesInStep(m);
}

TEST(DoduCollapsing, OnlyUnwrappedLeftAlignedTextCollapses) {
  TMemoOnFake f(NumberedParagraphs(6));
  TVavaDodu& m = f.M();
  m.MarkSection(ParStart(m, 1), ParEnd(m, 3), 1, clNone);
  for (int mode = 0; mode < 2; ++mode) {
    m.WordWrap = mode == 0;
    m.Alignment = mode == 0 ? taLeftJustify : taCenter;
    auto nav = Inside(m, 1);
    EXPECT_FALSE(nav->Collapse(false));
    EXPECT_EQ(HiddenPars(m), std::vector<int>{});
  }
  m.WordWrap = false;
  m.Alignment = taLeftJustify;
  auto plain = Inside(m, 0);  // outside any section
  EXPECT_FALSE(plain->Collapse(true));
}

TEST(DoduCollapsing, NestedSectionsKeepTheirOwnState) {
  TMemoOnFake f(NumberedParagraphs(12));
  TVavaDodu& m = f.M();
  m.MarkSection(ParStart(m, 2), ParEnd(m, 9), 1, clNone);
  m.MarkSection(ParStart(m, 4), ParEnd(m, 6), 2, clNone);
  ASSERT_TRUE(Inside(m, 4)->Collapse(false));
  EXPECT_EQ(HiddenPars(m), (std::vector<int>{5, 6}));
  ExpectLinesInStep(m);
  ASSERT_TRUE(Inside(m, 2)->Collapse(false));
  EXPECT_EQ(HiddenPars(m), (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(m.Store.VisibleLines, 5);
  ExpectLinesInStep(m);

  // Expanding the outer section leaves the inner one collapsed.
  ASSERT_TRUE(Inside(m, 2)->Expand(false));
  EXPECT_EQ(HiddenPars(m), (std::vector<int>{5, 6}));
  ExpectLinesInStep(m);
  ASSERT_TRUE(Inside(m, 4)->Expand(false));
  EXPECT_EQ(HiddenPars(m), std::vector<int>{});
  ExpectLinesInStep(m);

  // Both collapsed again, ExpandAllLevels from inside the inner one opens both.
  ASSERT_TRUE(Inside(m, 4)->Collapse(false));
  ASSERT_TRUE(Inside(m, 2)->Collapse(false));
  EXPECT_TRUE(Inside(m, 5)->ExpandAllLevels());
  EXPECT_EQ(HiddenPars(m), std::vector<int>{});
  EXPECT_EQ(m.Store.VisibleLines, 12);
  ExpectLinesInStep(m);
  EXPECT_FALSE(Inside(m, 0)->ExpandAllLevels());
}

TEST(DoduCollapsing, LineLevelsInBlockMode) {
  TMemoOnFake f(NumberedParagraphs(3));
  ParInfo& par = f.Par(1);
  par.BlockState = TBlockStates::FromBits(3);  // block level 3
  MakeParExtra(par);
  par.ParExtra->BlocksCollapsed = 1;  // level 2 collapsed here
  TDoduNavigator nav(&f.M());
  nav.SetParNumber(1);
  int start, end, bar;
  EXPECT_TRUE(nav.GetCollapseLevels(start, end, bar));
  EXPECT_EQ(bar, 2);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 2);
  par.ParExtra->BlocksCollapsed = 0;
  par.BlockState = TBlockStates::FromBits(2) + ddbStartBlock + ddbEndBlock;
  par.ParExtra->StartBlockCount = 1;
  par.ParExtra->StopBlockCount = 2;
  EXPECT_FALSE(nav.GetCollapseLevels(start, end, bar));
  EXPECT_EQ(bar, 2);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 0);
}

TEST(DoduCollapsing, CollapsedTextIsNeitherDrawnNorEnteredByTheCaret) {
  TMemoOnFake f(NumberedParagraphs(8));
  TVavaDodu& m = f.M();
  m.MarkSection(ParStart(m, 2), ParEnd(m, 4), 1, clNone);
  m.SetCaretPos(ParStart(m, 2) + 1);
  ASSERT_TRUE(m.ToggleSectionAtCaret());
  f.Display.Drawn.clear();
  m.Paint(Rect(0, 0, 400, 160));
  std::vector<std::u16string> texts;
  for (const TDrawnText& d : f.Display.Drawn) texts.push_back(d.Text);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"p0", u"p1", u"p2", u" ... ", u"p5", u"p6", u"p7"}));
  EXPECT_EQ(f.Display.Drawn[4].Y, 3 * 16);  // p5 right below the collapsed line

  m.MoveCaretVertically(1);
  EXPECT_EQ(m.CaretNav->ParNumber(), 5);
  m.MoveCaretToLineEdge(false);
  m.MoveCaretHorizontally(false, false);  // back over the collapsed paragraphs
  EXPECT_EQ(m.CaretNav->ParNumber(), 2);
  EXPECT_EQ(m.CaretNav->ParOffset(), 2);
  m.MoveCaretHorizontally(true, false);
  EXPECT_EQ(m.CaretNav->ParNumber(), 5);
  EXPECT_EQ(m.CaretNav->ParOffset(), 0);

  m.SetCaretPos(ParStart(m, 2));
  ASSERT_TRUE(m.ToggleSectionAtCaret());  // from the line's start too
  EXPECT_EQ(HiddenPars(m), std::vector<int>{});
}

// A section collapsed from one of its later paragraphs takes the caret to the line that stands
// for it: the caret is drawn there, and typing goes into text that is shown. Ctrl+End into a
// section collapsed at the text's end stops on that line too.
TEST(DoduCollapsing, TheCaretLeavesTheParagraphsItCollapses) {
  for (int from : {3, 4}) {
    SCOPED_TRACE(from);
    TMemoOnFake f(NumberedParagraphs(8));
    TVavaDodu& m = f.M();
    m.MarkSection(ParStart(m, 2), ParEnd(m, 4), 1, clNone);
    m.SetCaretPos(ParStart(m, from) + 1);
    ASSERT_TRUE(m.ToggleSectionAtCaret());
    ASSERT_EQ(HiddenPars(m), (std::vector<int>{3, 4}));
    EXPECT_TRUE(m.CaretNav->IsVisible());
    EXPECT_EQ(m.CaretNav->ParNumber(), 2);
    EXPECT_EQ(m.CaretNav->ParOffset(), 2);
    EXPECT_EQ(m.CaretY, 2 * 16);
    EXPECT_EQ(f.Display.CaretY, 2 * 16);
    m.InsertText(u"Z");
    EXPECT_EQ(m.ParText(2), u"p2Z");
    EXPECT_EQ(m.ParText(from), from == 3 ? u"p3" : u"p4");
    f.Display.Drawn.clear();
    m.Paint(Rect(0, 0, 400, 160));
    ASSERT_GE(f.Display.Drawn.size(), 3u);
    EXPECT_EQ(f.Display.Drawn[2].Text, u"p2Z");
  }
  TMemoOnFake f(NumberedParagraphs(5));
  TVavaDodu& m = f.M();
  m.MarkSection(ParStart(m, 2), m.TextLength(), 1, clNone);
  m.SetCaretPos(ParStart(m, 2));
  ASSERT_TRUE(m.ToggleSectionAtCaret());
  ASSERT_EQ(HiddenPars(m), (std::vector<int>{3, 4}));
  m.MoveCaretToTextEdge(true);
  EXPECT_EQ(m.CaretNav->ParNumber(), 2);
  EXPECT_EQ(m.CaretNav->ParOffset(), 2);
}

// A new keyword or scope re-parses the whole text and removes every section mark: a collapsed
// section must come back into view then, or its paragraphs could never be shown again.
TEST(DoduCollapsing, AReparseOfTheWholeTextExpandsCollapsedSections) {
  const std::vector<std::function<void(TVavaDodu&)>> reparses = {
      [](TVavaDodu& M) {
        TKeyword kw;
        kw.Text = u"p6";
        M.AddKeyword(kw);
      },
      [](TVavaDodu& M) {
        TStartStopKey comment;
        comment.StartKey = u"/*";
        comment.StopKey = u"*/";
        M.AddStartStopKey(comment);
      },
  };
  for (size_t i = 0; i < reparses.size(); ++i) {
    TMemoOnFake f(NumberedParagraphs(8));
    TVavaDodu& m = f.M();
    m.MarkSection(ParStart(m, 2), ParEnd(m, 4), 1, clNone);
    m.SetCaretPos(ParStart(m, 2) + 1);
    ASSERT_TRUE(m.ToggleSectionAtCaret());
    ASSERT_EQ(HiddenPars(m), (std::vector<int>{3, 4}));
    reparses[i](m);
    EXPECT_EQ(HiddenPars(m), std::vector<int>{}) << i;
    ExpectLinesInStep(m);
    f.Display.Drawn.clear();
    m.Paint(Rect(0, 0, 400, 160));
    std::vector<std::u16string> texts;
    for (const TDrawnText& d : f.Display.Drawn) texts.push_back(d.Text);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"p0", u"p1", u"p2", u"p3", u"p4", u"p5", u"p6", u"p7"})) << i;
  }
}

// A highlight laid over collapsed text takes the codes that mark the section: the section is
// expanded first, or its paragraphs would stay hidden with nothing left to open them.
TEST(DoduCollapsing, AHighlightLaidOverACollapsedSectionExpandsIt) {
  struct Case {
    int from, to;  // paragraphs the highlight spans (from the second character of From)
  };
  for (Case c : {Case{1, 7}, Case{3, 4}, Case{2, 2}}) {
    TMemoOnFake f(NumberedParagraphs(10));
    TVavaDodu& m = f.M();
    m.MarkSection(ParStart(m, 2), ParEnd(m, 5), 1, clNone);
    m.SetCaretPos(ParStart(m, 2) + 1);
    ASSERT_TRUE(m.ToggleSectionAtCaret());
    ASSERT_EQ(HiddenPars(m), (std::vector<int>{3, 4, 5}));
    m.MarkSection(ParStart(m, c.from), ParEnd(m, c.to), 0, 0xFF);
    EXPECT_EQ(HiddenPars(m), std::vector<int>{}) << c.from << ".." << c.to;
    ExpectLinesInStep(m);
  }
}

// Deleting a break next to collapsed text joins a visible paragraph with a hidden one: the
// section opens first, so that no text goes out of sight.
TEST(DoduCollapsing, DeletingABreakNextToCollapsedTextExpandsIt) {
  struct Case {
    bool back;  // Backspace at the start of the line after the section, or Delete at the end of its first line
    std::vector<std::u16string> pars;
  };
  for (const Case& c : {Case{true, {u"p0", u"p1", u"p2", u"p3", u"p4", u"p5p6", u"p7"}},
                        Case{false, {u"p0", u"p1", u"p2p3", u"p4", u"p5", u"p6", u"p7"}}}) {
    TMemoOnFake f(NumberedParagraphs(8));
    TVavaDodu& m = f.M();
    m.MarkSection(ParStart(m, 2), ParEnd(m, 5), 1, clNone);
    m.SetCaretPos(ParStart(m, 2) + 1);
    ASSERT_TRUE(m.ToggleSectionAtCaret());
    if (c.back) {
      m.SetCaretPos(ParStart(m, 6));
      m.Backspace();
    } else {
      m.SetCaretPos(ParEnd(m, 2));
      m.DeleteForward();
    }
    std::vector<std::u16string> pars;
    for (int i = 0; i < m.ParCount(); ++i) pars.push_back(m.ParText(i));
    EXPECT_EQ(pars, c.pars) << c.back;
    EXPECT_EQ(HiddenPars(m), std::vector<int>{}) << c.back;
    EXPECT_TRUE(m.CaretNav->IsVisible()) << c.back;
    ExpectLinesInStep(m);
  }
}

// A section whose first character lies at or inside a keyword: the keyword pass lays the
// keyword's code over the section's start and puts the section's own code after it. That code
// stays the user's, so an edit that parses the paragraph again keeps the section, which then
// still collapses.
TEST(DoduCollapsing, ASectionThatBeginsAtAKeywordSurvivesAnEdit) {
  for (int into : {0, 1}) {  // the section begins at the keyword's first or second character
    SCOPED_TRACE(into);
    TMemoOnFake f(u"a\r\nif x\r\ny\r\nz\r\nw", true, [](TVavaDodu& M) {
      TKeyword kw;
      kw.Text = u"if";
      kw.Foregnd = 0xFF0000;
      M.AddKeyword(kw);
    });
    TVavaDodu& m = f.M();
    m.MarkSection(ParStart(m, 1) + into, ParEnd(m, 3), 1, 0xE0E0E0);
    m.SetCaretPos(ParEnd(m, 1));
    m.InsertText(u"y");  // paragraph 1 is parsed again
    int users = 0;
    for (const DynInfoRec& c : f.Par(1).ParExtra->DynCodes)
      if (IsPlainHighlight(c) && c.Backgnd == 0xE0E0E0) ++users;
    EXPECT_EQ(users, 1);
    TDoduNavigator nav(&m);
    nav.SetPos(ParEnd(m, 1));
    ASSERT_TRUE(nav.Collapse(false));
    EXPECT_EQ(HiddenPars(m), (std::vector<int>{2, 3}));
    ExpectLinesInStep(m);
  }
}

// Collapsing text scrolled to its end: the view comes back so that the last line is the last
// one on screen, not left past the end of the shortened text.
TEST(DoduCollapsing, CollapsingKeepsTheViewInsideTheText) {
  TMemoOnFake f(NumberedParagraphs(16));  // 16 lines, 10 fit
  TVavaDodu& m = f.M();
  m.ScrollTo(96, 0, 0);
  ASSERT_EQ(m.VOffset, 96);
  m.MarkSection(ParStart(m, 2), ParEnd(m, 8), 1, clNone);
  ASSERT_TRUE(Inside(m, 2)->Collapse(false));
  ASSERT_EQ(m.Store.VisibleLines, 10);
  EXPECT_EQ(m.VOffset, 0);
  f.Display.Drawn.clear();
  m.Paint(Rect(0, 0, 400, 160));
  ASSERT_FALSE(f.Display.Drawn.empty());
  EXPECT_EQ(f.Display.Drawn.front().Text, u"p0");
  EXPECT_EQ(f.Display.Drawn.front().Y, 0);

  // With more lines than fit, the last one ends at the bottom.
  TMemoOnFake g(NumberedParagraphs(20));
  TVavaDodu& n = g.M();
  n.ScrollTo(160, 0, 0);
  n.MarkSection(ParStart(n, 2), ParEnd(n, 8), 1, clNone);
  ASSERT_TRUE(Inside(n, 2)->Collapse(false));
  EXPECT_EQ(n.VOffset, 14 * 16 - 160);
}

namespace {

// The user's codes of a paragraph: plain highlights with the given background.
int UserCodes(TMemoOnFake& F, int Par, TColor Backgnd) {
  int n = 0;
  if (F.Par(Par).ParExtra != nullptr)
    for (const DynInfoRec& c : F.Par(Par).ParExtra->DynCodes)
      if (IsPlainHighlight(c) && c.Backgnd == Backgnd) ++n;
  return n;
}

// The collapse level in force at a position (codes at it included).
int CollapseLevelAt(TVavaDodu& M, int Pos) {
  TDoduNavigator nav(&M);
  nav.SetPos(Pos);
  nav.RightOfDyn();
  return CollapseLevel(*nav.pDynAttr());
}

}  // namespace

// A section that ends at or inside a keyword: its end is the user's too, so the keyword laid
// over it does not take it away, and the text after the keyword lies outside the section.
TEST(DoduCollapsing, ASectionThatEndsAtAKeywordKeepsItsEnd) {
  for (int into : {0, 1, 2, 4}) {  // the end at the keyword's start, inside it, at its end, at the paragraph end
    SCOPED_TRACE(into);
    TMemoOnFake f(u"a\r\nb\r\nc\r\nif x\r\nw", true, [](TVavaDodu& M) {
      TKeyword kw;
      kw.Text = u"if";
      kw.Foregnd = 0xFF0000;
      M.AddKeyword(kw);
    });
    TVavaDodu& m = f.M();
    m.MarkSection(ParStart(m, 1), ParStart(m, 3) + into, 1, 0xE0E0E0);
    // A section that ends where paragraph 3 begins leaves it visible.
    const std::vector<int> hidden = into == 0 ? std::vector<int>{2} : std::vector<int>{2, 3};
    for (bool edited : {false, true}) {
      SCOPED_TRACE(edited);
      if (edited) {
        m.SetCaretPos(ParEnd(m, 3));
        m.InsertText(u"v");  // paragraph 3 is parsed again
      }
      EXPECT_EQ(CollapseLevelAt(m, ParStart(m, 3) + 3), into == 4 ? 1 : 0);  // the "x"
      EXPECT_EQ(CollapseLevelAt(m, ParStart(m, 4)), 0);
      ASSERT_TRUE(Inside(m, 1)->Collapse(false));
      ASSERT_EQ(HiddenPars(m), hidden);
      ExpectLinesInStep(m);
      ASSERT_TRUE(Inside(m, 1)->Expand(false));
      EXPECT_EQ(HiddenPars(m), std::vector<int>{});
    }
  }
}

// A section whose first character lies at or inside a start key: the scope code the key lays
// does not take the section's code with it, neither when the section is marked nor when the
// paragraph is parsed again after an edit; the scope stays highlighted inside the section.
TEST(DoduCollapsing, ASectionThatBeginsAtAStartKeySurvives) {
  for (int into : {0, 1, 2}) {  // at the key's first character, its second, after it
    SCOPED_TRACE(into);
    TMemoOnFake f(u"a\r\n/* c */ x\r\ny\r\nz\r\nw", true, [](TVavaDodu& M) {
      TStartStopKey comment;
      comment.StartKey = u"/*";
      comment.StopKey = u"*/";
      comment.Foregnd = 0x808080;
      M.AddStartStopKey(comment);
    });
    TVavaDodu& m = f.M();
    m.MarkSection(ParStart(m, 1) + into, ParEnd(m, 3), 1, 0xE0E0E0);
    for (bool edited : {false, true}) {
      SCOPED_TRACE(edited);
      if (edited) {
        m.SetCaretPos(ParEnd(m, 1));
        m.InsertText(u"y");  // paragraph 1 is parsed again
      }
      EXPECT_EQ(UserCodes(f, 1, 0xE0E0E0), 1);
      TDoduNavigator c(&m);
      c.SetPos(ParStart(m, 1) + 3);  // the "c"
      c.RightOfDyn();
      if (into < 2) {
        EXPECT_GE(ScopeLevel(*c.pDynAttr()), 0);
      }
      EXPECT_EQ(CollapseLevel(*c.pDynAttr()), 1);
      TDoduNavigator nav(&m);
      nav.SetPos(ParEnd(m, 1));
      ASSERT_TRUE(nav.Collapse(false));
      EXPECT_EQ(HiddenPars(m), (std::vector<int>{2, 3}));
      ExpectLinesInStep(m);
      ASSERT_TRUE(nav.Expand(false));
      EXPECT_EQ(HiddenPars(m), std::vector<int>{});
    }
  }
}

// A section that begins or ends at or inside a stop key: the code laid after the key (what was
// in force before the scope) neither ends the section nor carries it past its end, when the
// section is marked and when the paragraph is parsed again after an edit. The "x" after the
// key lies inside the section exactly when the section begins in or before the key.
TEST(DoduCollapsing, ASectionThatBeginsOrEndsAtAStopKeyKeepsItsBounds) {
  struct Case {
    const char* name;
    const char16_t* text;
    int from, fromAt, to, toAt;  // the section: paragraph and offset of its start and end
    int par;                     // the paragraph holding the stop key and the "x"
    int x;                       // the "x"'s offset there
    std::vector<int> hidden;     // collapsed from the end of the section's first paragraph
  };
  const std::u16string one = u"a\r\n/* c */ x\r\ny\r\nz\r\nw", two = u"a\r\n/* c\r\nd */ x\r\nz\r\nw";
  const Case cases[] = {
      {"begins at the key", one.c_str(), 1, 5, 3, -1, 1, 8, {2, 3}},
      {"begins inside the key", one.c_str(), 1, 6, 3, -1, 1, 8, {2, 3}},
      {"begins after the key", one.c_str(), 1, 7, 3, -1, 1, 8, {2, 3}},
      {"begins inside the key of a scope from above", two.c_str(), 2, 3, 3, -1, 2, 5, {3}},
      {"ends at the key", one.c_str(), 0, 0, 1, 5, 1, 8, {1}},
      {"ends inside the key", one.c_str(), 0, 0, 1, 6, 1, 8, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoOnFake f(c.text, true, [](TVavaDodu& M) {
      TStartStopKey comment;
      comment.StartKey = u"/*";
      comment.StopKey = u"*/";
      comment.Foregnd = 0x808080;
      M.AddStartStopKey(comment);
    });
    TVavaDodu& m = f.M();
    m.MarkSection(ParStart(m, c.from) + c.fromAt, c.toAt < 0 ? ParEnd(m, c.to) : ParStart(m, c.to) + c.toAt, 1, 0xE0E0E0);
    const bool xInside = c.toAt < 0;
    for (bool edited : {false, true}) {
      SCOPED_TRACE(edited);
      if (edited) {
        m.SetCaretPos(ParEnd(m, c.par));
        m.InsertText(u"v");  // the key's paragraph is parsed again
      }
      EXPECT_EQ(CollapseLevelAt(m, ParStart(m, c.par) + c.x), xInside ? 1 : 0);
      TDoduNavigator nav(&m);
      nav.SetPos(ParEnd(m, c.from));
      ASSERT_TRUE(nav.Collapse(false));
      EXPECT_EQ(HiddenPars(m), c.hidden);
      ExpectLinesInStep(m);
      ASSERT_TRUE(nav.Expand(false));
      EXPECT_EQ(HiddenPars(m), std::vector<int>{});
    }
  }
}
