// The item selector of the pickers: the layout of items in rows of a column count, selection
// and hot items (disabled items refused), type-ahead lookup on the plain captions, scrolling an
// item into view, the item colours per selection style and per look, and painting colour boxes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Forms.h"
#include "classlib/Picture.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivDropDown.h"
#include "grid/dropdowns/RivItemSelector.h"

namespace {

// Builds a 300 x 200 selector on a 400 x 400 form; `selects` counts each OnItemSelect, so tests
// can tell a real selection from a refused or ignored one.
struct SelectorFixture : ::testing::Test {
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  TRivCustomItemSelector* selector = nullptr;
  int selects = 0;
  void SetUp() override {
    form->SetBounds(0, 0, 400, 400);
    selector = New<TRivCustomItemSelector>(form.get());
    selector->SetParent(form.get());
    selector->SetBounds(0, 0, 300, 200);
    selector->OnItemSelect = [this](TObject*) { ++selects; };
  }
  void AddItems(std::initializer_list<const char*> captions) {
    for (const char* c : captions) selector->Items()->Add()->SetCaption(c);
  }
  // Item rectangles are in the panel's coordinates, so later tests add Panel()->Top() to place an
  // item within the selector's client area.
  TCustomItemSelector* Panel() const { return selector->Panel(); }
};

TEST_F(SelectorFixture, ThePanelIsMadeOnlyInsideASelector) {
  try {
    // A panel with a form rather than a selector as its owner must throw, so reaching FAIL() means
    // the check did not run.
    New<TCustomItemSelector>(form.get());
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Invalid parent");
  }
  EXPECT_EQ(selector->GetPanelSize(), (TSize{100, 50})) << "no items";
}

// With 10 items in 3 columns, item k sits at column k % 3 and row k / 3, at 2 + column * w, 2 +
// row * h. Item 9 is column 0, row 3, and the panel is 3w + 4 by 4h + 4, a 2-pixel margin on every
// side.
TEST_F(SelectorFixture, ItemsFillRowsOfTheColumnCount) {
  for (int i = 0; i < 10; ++i) selector->Items()->Add()->SetCaption("Item " + IntToStr(i));
  selector->SetColumns(3);
  const TRect first = Panel()->ItemRect(0);
  const int w = first.Width(), h = first.Height();
  EXPECT_EQ(first.Left, 2);
  EXPECT_EQ(first.Top, 2);
  EXPECT_EQ(Panel()->ItemRect(2), Bounds(2 + 2 * w, 2, w, h));
  EXPECT_EQ(Panel()->ItemRect(3), Bounds(2, 2 + h, w, h));
  EXPECT_EQ(Panel()->ItemRect(9), Bounds(2, 2 + 3 * h, w, h)) << "rows of 3, 3, 3 and 1";
  EXPECT_EQ(selector->GetPanelSize(), (TSize{3 * w + 4, 4 * h + 4}));
  // An index past the last item gives the all -1 rectangle, not an exception.
  EXPECT_EQ(Panel()->ItemRect(10), Rect(-1, -1, -1, -1));
  selector->SetColumns(0);
  EXPECT_EQ(selector->Columns(), 3) << "only counts above 0";
}

// Item 1 is disabled. The counted selections are the first SelectPrevious (none to 0), SelectLast
// (to 2) and SelectFirst (back to 0), which makes 3.
TEST_F(SelectorFixture, SelectionSkipsDisabledItemsAndStopsAtTheEnds) {
  AddItems({"One", "Two", "Three"});
  selector->Items()->Items(1)->Enabled = false;
  selector->SelectPrevious();
  EXPECT_EQ(selector->ItemIndex(), 0) << "nothing selected: the first";
  selector->SetItemIndex(1);
  EXPECT_EQ(selector->ItemIndex(), 0) << "a disabled item is refused";
  selector->SelectLast();
  selector->SelectNext();
  EXPECT_EQ(selector->ItemIndex(), 2);
  selector->SelectFirst();
  selector->SelectPrevious();
  EXPECT_EQ(selector->ItemIndex(), 0);
  EXPECT_EQ(selects, 3) << "the refused item and the moves past the ends report nothing";
  // The mouse: a press selects an enabled item; hovering a disabled one clears the hot item.
  const TRect third = Panel()->ItemRect(2);
  // Each mouse point is 2 pixels inside the item, so it cannot fall on the margin or on a
  // neighbour's edge.
  Panel()->Perform(WM_MOUSEMOVE, 0, MakeLParam(third.Left + 2, third.Top + 2));
  EXPECT_EQ(selector->ItemHot(), 2);
  const TRect second = Panel()->ItemRect(1);
  Panel()->Perform(WM_MOUSEMOVE, 0, MakeLParam(second.Left + 2, second.Top + 2));
  EXPECT_EQ(selector->ItemHot(), -1);
  // A press on the disabled item leaves the earlier choice, item 0, in place.
  Panel()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(second.Left + 2, second.Top + 2));
  EXPECT_EQ(selector->ItemIndex(), 0);
  Panel()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(third.Left + 2, third.Top + 2));
  EXPECT_EQ(selector->ItemIndex(), 2);
  // The hot item moves back to 0, stepping over the disabled item 1.
  selector->HotPrevious();
  EXPECT_EQ(selector->ItemHot(), 0);
}

// An index past the list, or any move in an empty one, chooses nothing and reports nothing.
TEST_F(SelectorFixture, IndexesOutsideTheListChangeNothing) {
  // On an empty list none of these moves may pick or report anything.
  selector->SelectNext();
  selector->SelectPrevious();
  selector->HotNext();
  EXPECT_EQ(selector->ItemIndex(), -1);
  EXPECT_EQ(selector->ItemHot(), -1);
  AddItems({"One", "Two", "Three"});
  selector->SetItemIndex(1);
  // Both ends are checked: 3 is one past the last item, 7 is far beyond it, and -5 is below the -1
  // that clears the choice.
  for (int index : {3, 7, -5}) selector->SetItemIndex(index);
  EXPECT_EQ(selector->ItemIndex(), 1);
  EXPECT_EQ(selects, 1);
  selector->SetItemIndex(-1);
  EXPECT_EQ(selector->ItemIndex(), -1);
}

// Tags and leading spaces are left out of the comparison. The first match in list order wins, so
// "RE" finds "red" before "Reed". The text looked up must already be upper case, which is why "re"
// fails.
TEST_F(SelectorFixture, LookupComparesWithThePlainUpperCaseCaption) {
  AddItems({"<b>Blue</b>", "  <i>red</i>", "Reed"});
  EXPECT_TRUE(selector->LookupItem("RE"));
  EXPECT_EQ(selector->ItemIndex(), 1);
  EXPECT_FALSE(selector->LookupItem("re"));
  EXPECT_EQ(selector->ItemIndex(), 1);
  EXPECT_TRUE(selector->LookupItem("BL"));
  EXPECT_EQ(selector->ItemIndex(), 0);
}

// Thirty items are taller than the 200-pixel client area, so a vertical scroll bar must appear.
TEST_F(SelectorFixture, ALongListScrollsTheSelectedItemIntoView) {
  for (int i = 0; i < 30; ++i) selector->Items()->Add()->SetCaption("Item " + IntToStr(i));
  ASSERT_TRUE(selector->VertScrollBar()->Visible());
  selector->SelectLast();
  const TRect last = Panel()->ItemRect(29);
  EXPECT_LE(Panel()->Top() + last.Bottom, selector->ClientHeight());
  EXPECT_GT(selector->VertScrollBar()->Position(), 0);
  selector->SelectFirst();
  EXPECT_EQ(Panel()->Top() + Panel()->ItemRect(0).Top, 0) << "scrolled up until its top shows";
  const int rowHeight = Panel()->ItemRect(0).Height();
  // The count covers whole rows only; with 18-pixel rows, 200 / 18 gives 11.
  EXPECT_EQ(selector->GetVisibleItemCount(), 200 / rowHeight);
}

// The default style is scOffice2007. Assign takes over the style, and that style's palette then
// overwrites any colour set by hand.
TEST_F(SelectorFixture, AppearanceColoursFollowStylesAndLooks) {
  TItemAppearance* a = selector->ItemAppearance();
  EXPECT_EQ(a->ColorStyle(), scOffice2007);
  EXPECT_EQ(a->ColorSelected, 0xA6FFFB);
  TItemAppearance vista(nullptr);
  vista.SetColorStyle(scWindowsVista);
  a->ColorHot = 0x123456;
  a->Assign(&vista);
  EXPECT_EQ(a->ColorHot, 0xFDF8F1) << "the style's palette replaces the copied colours";
  // The look sets the border and item colours but leaves ColorStyle as it was; the XP look uses
  // the system highlight colours.
  TRivCustomDropDown::SetItemAppearanceStyle(a, tsWindowsVista);
  EXPECT_EQ(a->BorderColor, 0xFEDF9A);
  EXPECT_EQ(a->ColorStyle(), scWindowsVista) << "the look leaves the style";
  TRivCustomDropDown::SetItemAppearanceStyle(a, tsWindowsXP);
  EXPECT_EQ(a->ColorSelected, clHighlight);
  EXPECT_EQ(a->ColorSelectedText, clHighlightText);
}

// A colour item is a 14-pixel box with 4 pixels of padding on each side, so its width is 22. Its
// centre pixel, at Left + 4 + 7, must be the item's colour.
TEST_F(SelectorFixture, ColourBoxesAndPicturesSizeAndPaintTheItems) {
  selector->SetSelectorType(stColor);
  AddItems({"", ""});
  selector->Items()->Items(0)->SetColor(0x0000FF);
  const TRect first = Panel()->ItemRect(0);
  EXPECT_EQ(first.Width(), 2 * 4 + 14);
  TBitmap bitmap(Panel()->Width(), Panel()->Height());
  Panel()->PaintTo(bitmap.Canvas());
  EXPECT_EQ(bitmap.Canvas()->Pixel(first.Left + 4 + 7, first.Top + 4 + 7), 0x0000FF);
  // A 16 x 24 picture above its caption: the item is as high as both with the gap between.
  selector->SetSelectorType(stImage);
  selector->SetItemLayout(ilCaptionBottom);
  TBitmap picture(16, 24);
  selector->Items()->Items(0)->Image()->SetBitmap(&picture);
  selector->Items()->Items(0)->SetCaption("Caption");
  // The height must exceed padding plus picture plus gap (8 + 24 + 4), because the caption below
  // adds its own line.
  const int height = Panel()->ItemRect(0).Height();
  EXPECT_GT(height, 2 * 4 + 24 + 4);
}

}  // namespace
