// The grid's small painted controls: arrow outlines, the office-look button's looks, groups,
// drop-down part and painting, the painted check box, and the button gradient.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "classlib/ExtCtrls.h"
#include "classlib/Forms.h"
#include "classlib/Graphics.h"
#include "classlib/Menus.h"
#include "classlib/PlatformInfo.h"
#include "classlib/StdCtrls.h"
#include "grid/base/RivObjControls.h"

namespace {

void Press(TControl* c, int x, int y) {
  c->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, y));
  c->Perform(WM_LBUTTONUP, 0, MakeLParam(x, y));
}

struct OnPanel : ::testing::Test {
  std::unique_ptr<TPanel> panel{New<TPanel>(nullptr)};
  TRivGridButton* Button(int group = 0) {
    auto* b = New<TRivGridButton>(panel.get());
    b->SetParent(panel.get());
    b->SetGroupIndex(group);
    return b;
  }
};

}  // namespace

TEST(GridAuxControls, ButtonGradientStripsAndFrame) {
  TBitmap bmp(20, 20);
  bmp.Canvas()->Brush()->SetColor(clWhite);
  bmp.Canvas()->FillRect(Rect(0, 0, 20, 20));
  // Steps 0: one strip of the start colour, no frame with clNone.
  DrawButtonGradient(bmp.Canvas(), clRed, clBlue, false, Rect(2, 2, 12, 12), 0, clNone);
  EXPECT_EQ(bmp.Canvas()->Pixel(2, 2), clRed);
  EXPECT_EQ(bmp.Canvas()->Pixel(11, 11), clRed);
  EXPECT_EQ(bmp.Canvas()->Pixel(11, 12), clRed) << "a strip is one pixel longer";
  // Two horizontal strips of 5 from black to white: the second is half way; framed in green.
  DrawButtonGradient(bmp.Canvas(), clBlack, clWhite, true, Rect(0, 14, 10, 20), 2, clGreen);
  EXPECT_EQ(bmp.Canvas()->Pixel(2, 16), clBlack);
  EXPECT_EQ(bmp.Canvas()->Pixel(7, 16), RGB(128, 128, 128));  // 127.5 rounds to even
  EXPECT_EQ(bmp.Canvas()->Pixel(0, 14), clGreen);
  EXPECT_EQ(bmp.Canvas()->Pixel(9, 19), clGreen);
}

TEST(GridAuxControls, ArrowOutlines) {
  EXPECT_EQ(TArrowWindow::ArrowPoints(arrLeft)[4], Point(8, 5)) << "the left arrow's tip";
  EXPECT_EQ(TArrowWindow::ArrowPoints(arrRight)[0], Point(0, 5)) << "the right arrow's tip";
  EXPECT_EQ(TArrowWindow::ArrowPoints(arrUp)[0], Point(5, 0));
  EXPECT_EQ(TArrowWindow::ArrowPoints(arrDown)[4], Point(5, 8));
  std::unique_ptr<TPanel> owner(New<TPanel>(nullptr));
  auto* arrow = New<TArrowWindow>(owner.get());
  arrow->Init(owner.get(), arrLeft);
  EXPECT_EQ(arrow->Dir, arrLeft);
  EXPECT_EQ(arrow->Color(), 0x00FF00);
  EXPECT_FALSE(arrow->Visible());
  // A window of its own, only owned: as a child it would be cut off at the grid's edge, and
  // the down arrow stands above the header.
  EXPECT_EQ(arrow->Owner(), owner.get());
  EXPECT_EQ(arrow->Parent(), nullptr);
  EXPECT_EQ(arrow->Width(), 9);
  EXPECT_EQ(arrow->Height(), 11);
}

TEST_F(OnPanel, LooksSetTheirColourSetsAndOthersChangeNothing) {
  TRivGridButton* b = Button();
  EXPECT_EQ(b->Width(), 22);
  EXPECT_EQ(b->Height(), 23);
  EXPECT_EQ(b->ColorHot(), 0xCAC7C7);
  b->SetLook(3);
  EXPECT_EQ(b->Look(), 3);
  EXPECT_EQ(b->Color(), 0xCFF0EA);
  EXPECT_EQ(b->ColorTo(), 0x8CC0B1);
  EXPECT_EQ(b->ColorCheckedTo(), 0x55ADFF);
  EXPECT_EQ(b->BorderDownColor(), 0x000000);
  EXPECT_EQ(b->BorderColor(), clNone);
  EXPECT_FALSE(b->Rounded());
  b->SetLook(7);
  EXPECT_EQ(b->Look(), 3);
  EXPECT_EQ(b->Color(), 0xCFF0EA);
  b->SetLook(0);
  EXPECT_TRUE(b->Rounded());
  EXPECT_EQ(b->BorderHotColor(), 0xC3CECE);
  // Without themes the adaptation picks look 1.
  b->SetAutoThemeAdapt(true);
  EXPECT_EQ(b->Look(), 1);
  b->SetMargin(-2);
  EXPECT_EQ(b->Margin(), -1);
  b->SetMargin(3);
  EXPECT_EQ(b->Margin(), 3);
}

// The button's theme adaptation follows the visual style's colour scheme on any system from 5.1
// on where a style is active, whatever the version of the common controls.
TEST_F(OnPanel, ThemeAdaptationFollowsTheColourScheme) {
  const struct {
    int minor;
    Cardinal comCtl;
    bool active;
    const char* scheme;
    int expected, look;
  } cases[] = {
      {1, 6, true, "NormalColor", 1, 2}, {1, 6, true, "HomeStead", 2, 3}, {1, 5, true, "Metallic", 3, 4},
      {1, 6, true, "Metallic Blue", 0, 1}, {1, 6, false, "Metallic", 0, 1}, {0, 6, true, "Metallic", 0, 1},
  };
  TRivGridButton* b = Button();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scheme << " 5." << c.minor << " common controls " << c.comCtl
                                    << (c.active ? " active" : " inactive"));
    TPlatformInfo info = ThemedPlatformInfo();
    info.WindowsMinor = c.minor;
    info.ComCtlMajorVersion = c.comCtl;
    info.ThemeActive = c.active;
    info.ThemeColorName = c.scheme;
    SetPlatformInfo(info);
    EXPECT_EQ(CurrentXPScheme(), c.expected);
    b->SetAutoThemeAdapt(false);
    b->SetLook(6);
    b->SetAutoThemeAdapt(true);
    EXPECT_EQ(b->Look(), c.look);
  }
  ResetPlatformInfo();
}

TEST_F(OnPanel, GroupedButtonsStayExclusive) {
  TRivGridButton* a = Button(1);
  TRivGridButton* b = Button(1);
  TRivGridButton* alone = Button(0);
  a->SetDown(true);
  EXPECT_TRUE(a->Down());
  EXPECT_EQ(a->State(), bsExclusive);
  // Down without AllowAllUp cannot be raised from code.
  a->SetDown(false);
  EXPECT_TRUE(a->Down());
  // Another of the group going down raises it.
  b->SetDown(true);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  // A button of no group never stays down.
  alone->SetDown(true);
  EXPECT_FALSE(alone->Down());
  // AllowAllUp spreads to the group and lets the down one go up.
  b->SetAllowAllUp(true);
  EXPECT_TRUE(a->AllowAllUp());
  b->SetDown(false);
  EXPECT_FALSE(b->Down());
  // A click on a grouped button presses it and fires Click.
  int clicks = 0;
  a->OnClick = [&](TObject*) { ++clicks; };
  Press(a, 5, 5);
  EXPECT_TRUE(a->Down());
  EXPECT_EQ(clicks, 1);
}

TEST_F(OnPanel, DropDownPartOpensTheMenuWithoutPressing) {
  TRivGridButton* b = Button();
  b->SetBounds(0, 0, 60, 22);
  b->SetDropDownButton(true);
  int dropDowns = 0, clicks = 0;
  b->OnDropDown = [&](TObject*) { ++dropDowns; };
  b->OnClick = [&](TObject*) { ++clicks; };
  b->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(55, 10));
  EXPECT_EQ(dropDowns, 1);
  EXPECT_EQ(b->State(), bsUp);
  b->Perform(WM_LBUTTONUP, 0, MakeLParam(55, 10));
  EXPECT_EQ(clicks, 0);
  Press(b, 10, 10);
  EXPECT_EQ(dropDowns, 1);
  EXPECT_EQ(clicks, 1);
  // A press held and dragged out of the button shows it up again.
  b->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(10, 10));
  EXPECT_EQ(b->State(), bsDown);
  b->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(100, 10));
  EXPECT_EQ(b->State(), bsUp);
  b->Perform(WM_LBUTTONUP, 0, MakeLParam(100, 10));
  EXPECT_EQ(clicks, 1);
}

TEST_F(OnPanel, FlatButtonPaintsItsColoursAndGradient) {
  TRivGridButton* b = Button();
  b->SetShowCaption(false);
  b->SetColor(clYellow);
  TBitmap bmp(22, 23);
  b->PaintTo(bmp.Canvas());
  EXPECT_EQ(bmp.Canvas()->Pixel(11, 11), clYellow);
  EXPECT_EQ(bmp.Canvas()->Pixel(1, 1), clYellow);
  // A gradient from black to white over 16 steps, top to bottom.
  b->SetColor(clBlack);
  b->SetColorTo(clWhite);
  b->PaintTo(bmp.Canvas());
  EXPECT_EQ(bmp.Canvas()->Pixel(11, 1), clBlack);
  EXPECT_EQ(bmp.Canvas()->Pixel(11, 21), RGB(239, 239, 239));  // strip 15 of 16
  // Hot: the hot colour.
  b->SetColorTo(clNone);
  b->SetColorHot(clAqua);
  b->Perform(CM_MOUSEENTER);
  EXPECT_TRUE(b->MouseInControl());
  b->PaintTo(bmp.Canvas());
  EXPECT_EQ(bmp.Canvas()->Pixel(11, 11), clAqua);
}

TEST(GridAuxControls, GlyphGetsAGreyDisabledCopy) {
  std::unique_ptr<TPanel> panel(New<TPanel>(nullptr));
  auto* b = New<TRivGridButton>(panel.get());
  TBitmap glyph(2, 1);
  glyph.Canvas()->SetPixel(0, 0, RGB(30, 60, 91));  // mean 60.33 -> 60: 30 + 96
  glyph.Canvas()->SetPixel(1, 0, clWhite);
  b->SetGlyph(&glyph);
  EXPECT_EQ(b->GlyphDisabled()->Canvas()->Pixel(0, 0), RGB(126, 126, 126));
  EXPECT_EQ(b->GlyphDisabled()->Canvas()->Pixel(1, 0), RGB(223, 223, 223));
}

TEST(GridAuxControls, CheckBoxTogglesUnlessReadOnlyAndClicksEitherWay) {
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  auto* box = New<TRivCheckBox>(form.get());
  box->SetParent(form.get());
  EXPECT_EQ(box->Width(), 98);
  EXPECT_EQ(box->Caption(), "TRivCheckBox");
  int clicks = 0;
  box->OnClick = [&](TObject*) { ++clicks; };
  Press(box, 5, 5);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(clicks, 1);
  box->SetReadOnly(true);
  box->Toggle();
  EXPECT_TRUE(box->Checked());
  Press(box, 5, 5);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(clicks, 2);
  box->SetReadOnly(false);
  // Space pressed and released toggles.
  KeyInput(box, WM_KEYDOWN, VK_SPACE);
  EXPECT_TRUE(box->Down());
  KeyInput(box, WM_KEYUP, VK_SPACE);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(clicks, 3);
  box->SetState(cbGrayed);
  EXPECT_FALSE(box->Checked());
  // Painted: a tick in the box when checked.
  box->SetChecked(true);
  TBitmap bmp(98, 20);
  box->PaintTo(bmp.Canvas());
  int ticks = 0;
  for (int y = 4; y < 17; ++y)
    for (int x = 0; x < 13; ++x) ticks += bmp.Canvas()->Pixel(x, y) == ColorToRGB(clWindowText);
  EXPECT_GT(ticks, 10);
}

// Under a visual style the check box is the style's own, in each of its states; on a classic
// desktop it keeps the drawn 13 x 13 frame.
TEST(GridAuxControls, CheckBoxFollowsTheStyle) {
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  auto* box = New<TRivCheckBox>(form.get());
  box->SetParent(form.get());
  auto paint = [&] {
    TBitmap bmp(98, 20);
    box->PaintTo(bmp.Canvas());
    std::vector<TColor> px;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 16; ++x) px.push_back(bmp.Canvas()->Pixel(x, y));
    return px;
  };
  EXPECT_FALSE(IsThemedComCtl6());
  const auto classicOff = paint();
  box->SetChecked(true);
  const auto classicOn = paint();
  SetPlatformInfo(ThemedPlatformInfo());
  EXPECT_TRUE(IsThemedComCtl6());
  const auto themedOn = paint();
  box->SetChecked(false);
  const auto themedOff = paint();
  box->SetEnabled(false);
  const auto themedDisabled = paint();
  ResetPlatformInfo();
  EXPECT_NE(themedOn, classicOn);
  EXPECT_NE(themedOff, classicOff);
  EXPECT_NE(themedOn, themedOff);
  EXPECT_NE(themedDisabled, themedOff);
}

namespace {

// Pixels of Colour in the bitmap and their bounding box.
struct TInk {
  int Count = 0;
  TRect Box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
};
TInk InkOf(TBitmap& Bmp, const std::function<bool(TColor)>& Is) {
  TInk ink;
  for (int y = 0; y < Bmp.Height(); ++y)
    for (int x = 0; x < Bmp.Width(); ++x)
      if (Is(Bmp.Canvas()->Pixel(x, y))) {
        ++ink.Count;
        ink.Box = Rect(std::min(ink.Box.Left, x), std::min(ink.Box.Top, y), std::max(ink.Box.Right, x + 1),
                       std::max(ink.Box.Bottom, y + 1));
      }
  return ink;
}

bool Dark(TColor c) { return GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100; }

// A W x H glyph in Colour; its bottom-left pixel, white, is the transparent one.
std::unique_ptr<TBitmap> SolidGlyph(int W, int H, TColor Colour) {
  auto g = std::make_unique<TBitmap>(W, H);
  g->Canvas()->Brush()->SetColor(Colour);
  g->Canvas()->FillRect(Rect(0, 0, W, H));
  g->Canvas()->SetPixel(0, H - 1, clWhite);
  return g;
}

}  // namespace

// The floating button of a column move shows a formatted header as the cell shows it: the tags
// format the text and are not drawn.
TEST(GridAuxControls, PopupButtonDrawsAFormattedCaptionWithoutItsTags) {
  std::unique_ptr<TPanel> owner(New<TPanel>(nullptr));
  auto* button = New<TPopupButton>(owner.get());
  button->SetBounds(0, 0, 120, 24);
  button->SetFlat(true);
  auto painted = [&](const String& caption) {
    button->SetCaption(caption);
    TBitmap bmp(120, 24);
    button->PaintTo(bmp.Canvas());
    return InkOf(bmp, Dark);
  };
  // The same two letters drawn by themselves, plain and bold.
  auto letters = [&](bool bold, const String& text = "ab") {
    TBitmap bmp(120, 24);
    bmp.Canvas()->Font()->Assign(button->Font());
    if (bold) bmp.Canvas()->Font()->SetStyle(TFontStyles{fsBold});
    bmp.Canvas()->Brush()->SetColor(clWhite);
    bmp.Canvas()->FillRect(Rect(0, 0, 120, 24));
    bmp.Canvas()->TextOut(2, 2, text);
    return InkOf(bmp, Dark);
  };
  const TInk html = painted("<b>ab</b>");
  const TInk bold = letters(true), plain = letters(false);
  ASSERT_GT(plain.Count, 0);
  EXPECT_EQ(html.Count, bold.Count) << "bold a and b, nothing else";
  EXPECT_EQ(html.Box.Width(), bold.Box.Width());
  EXPECT_GT(bold.Count, plain.Count);
  // Entities are decoded once: "&amp;lt;" shows the four characters "&lt;", not "<".
  const TInk entity = painted("<b>&amp;lt;</b>");
  EXPECT_EQ(entity.Count, letters(true, "&lt;").Count);
  EXPECT_EQ(entity.Box.Width(), letters(true, "&lt;").Box.Width());
  EXPECT_NE(entity.Count, letters(true, "<").Count);
  // A caption without a closing tag stays plain text, centred.
  const TInk raw = painted("a<b");
  EXPECT_GT(raw.Count, plain.Count);
  EXPECT_GT(raw.Box.Left, 20);
}

// Glyph and caption laid out by Layout, Margin and Spacing: -1 and -1 split the free space in
// three, Margin -1 centres the pair, Spacing -1 puts the caption half way into the rest;
// right-to-left reading swaps left and right.
TEST_F(OnPanel, GlyphPlacedByLayoutMarginAndSpacing) {
  TRivGridButton* b = Button();
  b->SetBounds(0, 0, 80, 30);
  b->SetCaption("ab");
  const auto glyph = SolidGlyph(10, 8, clRed);
  b->SetGlyph(glyph.get());
  // The flat button's content rectangle is the client less 2 on each side.
  const int cw = 76, ch = 26;
  TBitmap measure(1, 1);
  measure.Canvas()->Font()->Assign(b->Font());
  TRect box = Rect(0, 0, cw, 0);
  measure.Canvas()->DrawText("ab", box, DT_SINGLELINE | DT_CALCRECT);
  const int tw = box.Width(), th = box.Height();
  const int midX = 2 + (cw - 10 + 1) / 2, midY = 2 + (ch - 8 + 1) / 2;
  const struct {
    TButtonLayout layout;
    int margin, spacing;
    bool rtl;
    TPoint at;
  } cases[] = {
      {blGlyphLeft, -1, -1, false, Point(2 + (cw - 10 - tw) / 3, midY)},
      {blGlyphLeft, -1, 4, false, Point(2 + (cw - (10 + 4 + tw) + 1) / 2, midY)},
      {blGlyphLeft, 3, -1, false, Point(5, midY)},
      {blGlyphRight, -1, -1, false, Point(2 + cw - (cw - 10 - tw) / 3 - 10, midY)},
      {blGlyphRight, 3, 4, false, Point(2 + cw - 3 - 10, midY)},
      {blGlyphTop, -1, -1, false, Point(midX, 2 + (ch - 8 - th) / 3)},
      {blGlyphTop, -1, 2, false, Point(midX, 2 + (ch - (8 + 2 + th) + 1) / 2)},
      {blGlyphBottom, 3, -1, false, Point(midX, 2 + ch - 3 - 8)},
      {blGlyphLeft, 3, 4, true, Point(2 + cw - 3 - 10, midY)},
      {blGlyphRight, 3, 4, true, Point(5, midY)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.layout << " margin " << c.margin << " spacing " << c.spacing
                                    << (c.rtl ? " right to left" : ""));
    b->SetLayout(c.layout);
    b->SetMargin(c.margin);
    b->SetSpacing(c.spacing);
    b->SetBiDiMode(c.rtl ? bdRightToLeft : bdLeftToRight);
    TBitmap bmp(80, 30);
    b->PaintTo(bmp.Canvas());
    const TInk ink = InkOf(bmp, [](TColor p) { return p == clRed; });
    EXPECT_EQ(ink.Box.Left, c.at.X);
    EXPECT_EQ(ink.Box.Top, c.at.Y);
    EXPECT_EQ(ink.Box.Width(), 10);
  }
}

// A button follows its parent's reading order (ParentBiDiMode) until given one of its own; a
// right-to-left panel puts a left glyph on the right.
TEST_F(OnPanel, ButtonFollowsItsParentsReadingOrder) {
  panel->SetBiDiMode(bdRightToLeft);
  TRivGridButton* b = Button();
  EXPECT_TRUE(b->ParentBiDiMode());
  EXPECT_EQ(b->BiDiMode(), bdRightToLeft) << "taken when parented";
  b->SetBounds(0, 0, 80, 30);
  b->SetCaption("ab");
  const auto glyph = SolidGlyph(10, 8, clRed);
  b->SetGlyph(glyph.get());
  b->SetMargin(3);
  b->SetSpacing(4);
  auto glyphLeft = [b] {
    TBitmap bmp(80, 30);
    b->PaintTo(bmp.Canvas());
    return InkOf(bmp, [](TColor p) { return p == clRed; }).Box.Left;
  };
  EXPECT_EQ(glyphLeft(), 2 + 76 - 3 - 10);
  panel->SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(b->BiDiMode(), bdLeftToRight) << "a change of the parent's";
  EXPECT_EQ(glyphLeft(), 5);
  b->SetBiDiMode(bdRightToLeft);
  EXPECT_FALSE(b->ParentBiDiMode()) << "its own order ends the following";
  panel->SetBiDiMode(bdRightToLeft);
  panel->SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(b->BiDiMode(), bdRightToLeft);
  b->SetParentBiDiMode(true);
  EXPECT_EQ(b->BiDiMode(), bdLeftToRight) << "following again takes the parent's at once";
  // A control that does not ask to follow keeps its own.
  auto* edit = New<TEdit>(panel.get());
  edit->SetParent(panel.get());
  panel->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(edit->BiDiMode(), bdLeftToRight);
}

// Each state draws its own glyph, falling back to Glyph where none is set.
TEST_F(OnPanel, HotDownAndDisabledGlyphs) {
  TRivGridButton* b = Button(1);
  b->SetBounds(0, 0, 30, 30);
  b->SetShowCaption(false);
  b->SetAllowAllUp(true);
  const auto normal = SolidGlyph(10, 10, clRed), hot = SolidGlyph(10, 10, clLime), down = SolidGlyph(10, 10, clBlue),
             disabled = SolidGlyph(10, 10, clYellow);
  b->SetGlyph(normal.get());
  auto centre = [&] {
    TBitmap bmp(30, 30);
    b->PaintTo(bmp.Canvas());
    return bmp.Canvas()->Pixel(6, 6);
  };
  EXPECT_EQ(centre(), clRed);
  b->Perform(CM_MOUSEENTER);
  EXPECT_EQ(centre(), clRed) << "no hot glyph: the glyph";
  b->SetGlyphHot(hot.get());
  b->SetGlyphDown(down.get());
  b->SetGlyphDisabled(disabled.get());
  EXPECT_EQ(centre(), clLime);
  b->SetDown(true);
  EXPECT_EQ(b->State(), bsExclusive);
  EXPECT_EQ(centre(), clBlue);
  b->SetDown(false);
  b->Perform(CM_MOUSELEAVE);
  EXPECT_EQ(centre(), clRed);
  b->SetEnabled(false);
  EXPECT_EQ(centre(), clYellow);
  b->SetEnabled(true);
  b->SetGlyphHot(nullptr);
  b->Perform(CM_MOUSEENTER);
  EXPECT_EQ(centre(), clRed);
}

// An action's caption, checked state and group reach the button while it shows the action's;
// a button of the group going down unchecks the action of the one it raises.
TEST_F(OnPanel, ActionCaptionAndCheckedStateReachTheButton) {
  auto* action = New<TAction>(panel.get());
  action->SetCaption("&Find");
  action->SetGroupIndex(2);
  action->SetChecked(true);
  int runs = 0;
  action->OnExecute = [&](TObject*) { ++runs; };
  TRivGridButton* b = Button();
  b->SetAllowAllUp(true);
  b->SetAction(action);
  EXPECT_EQ(b->Action(), action);
  EXPECT_EQ(b->Caption(), "&Find");
  EXPECT_EQ(b->GroupIndex(), 2);
  EXPECT_TRUE(b->Down());
  action->SetCaption("Search");
  EXPECT_EQ(b->Caption(), "Search");
  action->SetChecked(false);
  EXPECT_FALSE(b->Down());
  action->SetChecked(true);
  EXPECT_TRUE(b->Down());
  // The caption the user gave the button stays.
  b->SetCaption("Mine");
  action->SetCaption("Other");
  EXPECT_EQ(b->Caption(), "Mine");
  // Another of the group raises it and unchecks its action.
  TRivGridButton* other = Button(2);
  other->SetDown(true);
  EXPECT_FALSE(b->Down());
  EXPECT_FALSE(action->Checked());
  // A click runs the action.
  Press(b, 5, 5);
  EXPECT_EQ(runs, 1);
  delete action;
  EXPECT_EQ(b->Action(), nullptr);
  Press(b, 5, 5);
  EXPECT_EQ(runs, 1);
}

TEST_F(OnPanel, ShadeThemeDoubleClickAcceleratorAndMenuRemoval) {
  TRivGridButton* b = Button(1);
  // Shaded rebuilds the shade of the glyph.
  b->SetShaded(false);
  const auto glyph = SolidGlyph(4, 4, clRed);
  b->SetGlyph(glyph.get());
  EXPECT_TRUE(b->GlyphShade()->Empty());
  b->SetShaded(true);
  ASSERT_FALSE(b->GlyphShade()->Empty());
  EXPECT_EQ(b->GlyphShade()->Canvas()->Pixel(1, 1), clGray);
  // The class library's theme notice adapts the look like WM_THEMECHANGED.
  b->SetAutoThemeAdapt(true);
  b->SetLook(3);
  b->Perform(CM_THEMECHANGED);
  EXPECT_EQ(b->Look(), 1);
  b->SetLook(3);
  b->Perform(WM_THEMECHANGED);
  EXPECT_EQ(b->Look(), 1);
  // A double click counts only on a button that is down.
  int doubles = 0, clicks = 0;
  b->OnDblClick = [&](TObject*) { ++doubles; };
  b->OnClick = [&](TObject*) { ++clicks; };
  b->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(3, 3));
  b->Perform(WM_LBUTTONUP, 0, MakeLParam(30, 30));
  EXPECT_EQ(doubles, 0);
  b->SetDown(true);
  b->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(3, 3));
  EXPECT_EQ(doubles, 1);
  b->Perform(WM_LBUTTONUP, 0, MakeLParam(30, 30));
  // The caption's accelerator clicks it.
  b->SetCaption("&Go");
  clicks = 0;
  EXPECT_EQ(b->Perform(CM_DIALOGCHAR, 'X'), 0);
  EXPECT_EQ(b->Perform(CM_DIALOGCHAR, 'g'), 1);
  EXPECT_EQ(clicks, 1);
  b->SetEnabled(false);
  EXPECT_EQ(b->Perform(CM_DIALOGCHAR, 'G'), 0);
  EXPECT_EQ(clicks, 1);
  // A drop-down menu freed is forgotten.
  auto* menu = New<TPopupMenu>(panel.get());
  b->SetDropDownMenu(menu);
  delete menu;
  EXPECT_EQ(b->DropDownMenu(), nullptr);
}

namespace {

// A parent painting a red left half and a blue right half of its 200 pixels (Right: the
// colour of the right half).
class TStripedPanel : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  TColor Right = clBlue;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->Brush()->SetColor(clRed);
    Canvas()->FillRect(Rect(0, 0, 100, Height()));
    Canvas()->Brush()->SetColor(Right);
    Canvas()->FillRect(Rect(100, 0, Width(), Height()));
  }
};

}  // namespace

// A transparent check box shows what its parent paints behind it, shifted by its place and
// cut to the parent's client area; with caching it keeps that picture until it moves.
TEST(GridAuxControls, TransparentCheckBoxShowsItsParentBehindIt) {
  std::unique_ptr<TStripedPanel> parent(New<TStripedPanel>(nullptr));
  parent->SetBounds(0, 0, 200, 60);
  parent->SetColor(clLime);
  auto* box = New<TRivCheckBox>(parent.get());
  box->SetParent(parent.get());
  box->SetCaption("");
  box->SetBounds(50, 10, 98, 20);
  box->SetTransparent(true);
  auto paint = [&] {
    auto bmp = std::make_unique<TBitmap>(98, 20);
    bmp->Canvas()->Brush()->SetColor(clWhite);
    bmp->Canvas()->FillRect(Rect(0, 0, 98, 20));
    box->PaintTo(bmp->Canvas());
    return bmp;
  };
  auto bmp = paint();
  EXPECT_EQ(bmp->Canvas()->Pixel(40, 18), clRed) << "the parent's x 90";
  EXPECT_EQ(bmp->Canvas()->Pixel(60, 18), clBlue) << "the parent's x 110";
  EXPECT_EQ(bmp->Canvas()->Pixel(97, 0), clBlue);
  // Past the parent's client area the box's own colour stands.
  box->SetLeft(150);
  bmp = paint();
  EXPECT_EQ(bmp->Canvas()->Pixel(40, 18), clBlue);
  EXPECT_EQ(bmp->Canvas()->Pixel(60, 18), ColorToRGB(box->Color()));
  // Cached: the parent's change shows only after the box moves.
  box->SetLeft(50);
  box->SetTransparentChaching(true);
  paint();
  parent->Right = clYellow;
  EXPECT_EQ(paint()->Canvas()->Pixel(60, 18), clBlue);
  box->SetLeft(51);
  EXPECT_EQ(paint()->Canvas()->Pixel(59, 18), clYellow);
  // Not transparent: the box's colour.
  box->SetTransparent(false);
  EXPECT_EQ(paint()->Canvas()->Pixel(60, 18), ColorToRGB(box->Color()));
}

TEST(GridAuxControls, CheckBoxAcceleratorToggles) {
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  auto* box = New<TRivCheckBox>(form.get());
  box->SetParent(form.get());
  box->SetCaption("&Match case");
  form->Show();
  EXPECT_EQ(box->Perform(CM_DIALOGCHAR, 'x'), 0);
  EXPECT_EQ(box->Perform(CM_DIALOGCHAR, 'm'), 1);
  EXPECT_TRUE(box->Checked());
  EXPECT_TRUE(box->Focused());
  form->Hide();
}
