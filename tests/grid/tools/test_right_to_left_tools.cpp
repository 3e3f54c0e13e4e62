// A right-to-left grid shows its parts where a mirrored window shows them: a repainted cell,
// the filter list under its header cell, the search footer's controls, and the flat combo's
// drop button.
#include <gtest/gtest.h>

#include <map>

#include "ToolsFixture.h"
#include "classlib/Forms.h"
#include "classlib/Graphics.h"
#include "classlib/Messages.h"
#include "grid/base/rozcombo.h"
#include "grid/tools/SearchPanel.h"

using namespace gridtools;

namespace {

class TAreaGrid : public TGrid {
 public:
  using TGrid::TGrid;
  std::vector<TRect> Areas;
  void InvalidateArea(const TRect& R) override {
    Areas.push_back(R);
    TGrid::InvalidateArea(R);
  }
};

// Where a part shows: [Left, Right) across the window.
struct Span {
  int Left, Right;
  bool operator==(const Span&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Span& s) { return os << "[" << s.Left << ", " << s.Right << ")"; }

// The parts of one grid, laid out left to right or right to left.
std::map<String, Span> Parts(bool RightToLeft, int& Width) {
  std::unique_ptr<TAreaGrid> grid(New<TAreaGrid>(nullptr));
  grid->SetColCount(3);
  grid->SetRowCount(5);
  grid->SetFixedCols(0);
  for (int r = 1; r < 5; ++r) grid->SetCells(1, r, r % 2 ? "Anas" : "Bubo");
  // A 583 x 250 client area in the window's 2-px frame.
  grid->SetBounds(0, 0, 587, 254);
  grid->SetBiDiMode(RightToLeft ? bdRightToLeft : bdLeftToRight);
  grid->SearchFooter()->SetVisible(true);
  Width = grid->ClientWidth();
  std::map<String, Span> parts;

  grid->Areas.clear();
  grid->RepaintCell(1, 1);
  if (!grid->Areas.empty()) parts["repainted cell"] = {grid->Areas[0].Left, grid->Areas[0].Right};

  grid->FilterDropDownAuto = true;
  grid->FilterDropDown()->Width = 120;
  const TRect cell = grid->CellRect(1, 0);
  // The press lands where the glyph shows.
  const int x = RightToLeft ? Width - 1 - (cell.Right - 8) : cell.Right - 8;
  grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, cell.Top + 5));
  grid->Perform(WM_LBUTTONUP, 0, MakeLParam(x, cell.Top + 5));
  if (grid->DropList()->Visible())
    parts["filter list"] = {grid->DropList()->Left(), grid->DropList()->Left() + grid->DropList()->Width()};

  TSearchPanel* panel = grid->SearchPanel();
  EXPECT_EQ(panel->Width(), Width);
  for (auto [name, c] : std::initializer_list<std::pair<const char*, TControl*>>{
           {"close button", panel->ExitButton()}, {"find box", panel->Edit()}, {"find next", panel->ForwardButton()}})
    parts[name] = {c->Left(), c->Left() + c->Width()};
  return parts;
}

TEST(RightToLeftGrid, EachPartShowsMirrored) {
  int w = 0;
  const std::map<String, Span> ltr = Parts(false, w);
  EXPECT_EQ(ltr.at("close button").Left, 5);
  EXPECT_EQ(ltr.at("find box").Left, 25);
  EXPECT_EQ(ltr.at("find next").Left, 140);
  int rw = 0;
  const std::map<String, Span> rtl = Parts(true, rw);
  ASSERT_EQ(rw, w);
  ASSERT_EQ(rtl.size(), ltr.size());
  for (const auto& [name, span] : ltr) {
    ASSERT_TRUE(rtl.count(name)) << name;
    EXPECT_EQ(rtl.at(name), (Span{w - span.Right, w - span.Left})) << name;
  }
  EXPECT_EQ(rtl.at("close button").Left, 564);
  EXPECT_EQ(rtl.at("find box").Left, 448);
  EXPECT_EQ(rtl.at("find next").Left, 353);
}

// The reading order switched on a grid whose search footer shows: the controls move to the
// other end at once, and back.
TEST(RightToLeftGrid, TheSearchFooterFollowsTheReadingOrderWhileShown) {
  std::unique_ptr<TGrid> grid(New<TGrid>(nullptr));
  grid->SetBounds(0, 0, 583, 250);
  grid->SearchFooter()->SetVisible(true);
  TSearchPanel* panel = grid->SearchPanel();
  const int w = panel->Width();
  ASSERT_GT(w, 0);
  auto lefts = [panel] {
    return std::vector<int>{panel->ExitButton()->Left(), panel->Edit()->Left(), panel->ForwardButton()->Left()};
  };
  EXPECT_EQ(lefts(), (std::vector<int>{5, 25, 140}));
  grid->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(lefts(), (std::vector<int>{w - 19, w - 135, w - 230}));
  grid->SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(lefts(), (std::vector<int>{5, 25, 140}));
}

// The flat combo: its drop button on the right, or on the left when the box reads right to
// left, where the raised button border is left out.
TEST(RightToLeftGrid, FlatComboDropButtonStandsOnTheReadingEnd) {
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  form->SetColor(clWhite);
  auto* c = New<TROZComboBox>(form.get());
  c->SetParent(form.get());
  c->SetColor(clWhite);
  c->SetBounds(0, 0, 120, 22);
  auto faceIn = [c](int From, int To) {
    TBitmap b(c->Width(), c->Height());
    c->PaintFlat(b.Canvas());
    int n = 0;
    for (int y = 0; y < c->Height(); ++y)
      for (int x = From; x < To; ++x) n += b.Canvas()->Pixel(x, y) == ColorToRGB(clBtnFace);
    return n;
  };
  const int bw = c->ButtonWidth();
  EXPECT_GT(faceIn(120 - bw, 120), 100);
  EXPECT_EQ(faceIn(0, bw), 0);
  c->SetBiDiMode(bdRightToLeft);
  EXPECT_GT(faceIn(0, bw), 100);
  EXPECT_EQ(faceIn(120 - bw, 120), 0);
}

}  // namespace

namespace {

// A column's conditions removed behind a hidden column: its header repaints where it shows.
TEST(RightToLeftGrid, RemovingAColumnFilterRepaintsItsHeaderWhereItShows) {
  for (bool rightToLeft : {false, true}) {
    std::unique_ptr<TAreaGrid> grid(New<TAreaGrid>(nullptr));
    grid->SetColCount(6);
    grid->SetRowCount(4);
    grid->SetFixedCols(0);
    grid->SetBounds(0, 0, 587, 254);
    grid->SetBiDiMode(rightToLeft ? bdRightToLeft : bdLeftToRight);
    grid->HandleNeeded();
    grid->HideColumn(1);
    grid->Filter()->FilterOfColumn(4)->Condition = "x";  // shown as display column 3
    grid->Areas.clear();
    grid->RepaintCell(3, 0);
    const std::vector<TRect> header = grid->Areas;
    ASSERT_FALSE(header.empty());
    grid->Areas.clear();
    grid->Filter()->RemoveColumnFilter(4);
    EXPECT_FALSE(grid->Filter()->HasFilter(4));
    EXPECT_EQ(grid->Areas, header) << (rightToLeft ? "right to left" : "left to right");
  }
}

}  // namespace
