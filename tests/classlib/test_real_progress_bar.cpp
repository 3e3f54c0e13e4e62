// A progress bar under the real window system: the part done is drawn in the highlight colour
// in proportion to the position, from the side the reading direction starts at (from the
// bottom when upright), and moving the position redraws the bar only.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "classlib/ComCtrls.h"
#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"
#include "support/RealWindows.h"

namespace {

using namespace RealWindows;

TColor HighlightOf(TControl* Control) {
  const QColor c = Control->View()->palette().color(QPalette::Highlight);
  return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

TEST(RealProgressBar, ThePartDoneFollowsThePositionAndTheReadingDirection) {
  Scope scope;
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  form->SetBounds(100, 100, 400, 200);
  auto* bar = New<TProgressBar>(form.get());
  bar->SetBounds(10, 10, 324, 18);  // a field of 320 x 14 inside the frame
  bar->SetParent(form.get());
  auto* upright = New<TProgressBar>(form.get());
  upright->Orientation = pbVertical;
  upright->SetBounds(350, 10, 18, 104);  // a field of 14 x 100
  upright->SetParent(form.get());
  auto* button = New<TButton>(form.get());
  button->SetBounds(10, 120, 100, 28);
  button->SetParent(form.get());
  form->Show();
  Settle();
  ASSERT_TRUE(ControlOnScreen(bar));
  const TColor highlight = HighlightOf(bar);
  EXPECT_EQ(PixelsOfColor(bar, highlight), 0);

  struct Case {
    int Min, Max, Position, Columns;
  } cases[] = {{0, 100, 25, 80}, {0, 1000, 999, 320}, {-50, 50, 0, 160}, {0, 100, 100, 320}, {0, 100, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Position);
    bar->SetMin(c.Min);
    bar->SetMax(c.Max);
    bar->SetPosition(c.Position);
    bar->UpdateView();
    Settle();
    EXPECT_EQ(PixelsOfColor(bar, highlight), c.Columns * 14);
    EXPECT_EQ(PixelsOfColorInWindow(bar, highlight, TRect(2, 2, 2 + c.Columns, 16)), c.Columns * 14);
  }

  // Right to left: the part done starts at the right.
  bar->SetMin(0);
  bar->SetMax(4);
  bar->SetPosition(1);
  bar->SetBiDiMode(bdRightToLeft);
  bar->UpdateView();
  Settle();
  EXPECT_EQ(PixelsOfColorInWindow(bar, highlight, TRect(242, 2, 322, 16)), 80 * 14);
  EXPECT_EQ(PixelsOfColor(bar, highlight), 80 * 14);

  // Upright: from the bottom.
  upright->SetMax(10);
  upright->SetPosition(3);
  upright->UpdateView();
  Settle();
  EXPECT_EQ(PixelsOfColorInWindow(upright, highlight, TRect(2, 72, 16, 102)), 30 * 14);
  EXPECT_EQ(PixelsOfColor(upright, highlight), 30 * 14);

  // A new position draws the bar and nothing around it.
  const int buttonPaints = PaintCount(button), barPaints = PaintCount(bar);
  bar->SetPosition(3);
  EXPECT_TRUE(WaitFor([&] { return PaintCount(bar) > barPaints; }));
  Settle();
  EXPECT_EQ(PaintCount(button), buttonPaints);
}

// A move of the position that changes the part done by a pixel or more is drawn, however small
// the step against the range, and also when the bar goes back to -1.
TEST(RealProgressBar, AMoveOfAPixelIsDrawn) {
  Scope scope;
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  form->SetBounds(100, 100, 400, 120);
  auto* bar = New<TProgressBar>(form.get());
  bar->SetBounds(10, 10, 324, 18);  // a field 320 wide
  bar->SetParent(form.get());
  form->Show();
  Settle();
  ASSERT_TRUE(ControlOnScreen(bar));

  struct Case {
    int Min, Max, From, To;
  } cases[] = {{0, 1000, 0, 20}, {0, 1000, 0, 3}, {0, 1000, 500, 510}, {0, 50, 10, 11}, {-10, 10, 5, -1}, {-10, 10, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Min << ".." << c.Max << ": " << c.From << " to " << c.To);
    bar->SetMin(c.Min);
    bar->SetMax(c.Max);
    bar->SetPosition(c.From);
    bar->UpdateView();
    Settle();
    const int paints = PaintCount(bar);
    bar->SetPosition(c.To);
    EXPECT_TRUE(WaitFor([&] { return PaintCount(bar) > paints; }, 1000));
  }
}

}  // namespace
