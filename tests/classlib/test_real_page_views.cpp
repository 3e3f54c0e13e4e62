// A page control's pages under the real window system: the controls of a page get their views
// when the page first comes to the front, at their bounds as they are then, and a page shown
// once keeps them.
#include <gtest/gtest.h>

#include <memory>

#include "classlib/ComCtrls.h"
#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"
#include "support/RealWindows.h"

namespace {

using namespace RealWindows;

TEST(RealPageViews, AHiddenPagesControlsGetTheirViewsWhenThePageIsShown) {
  Scope scope;
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  form->SetBounds(100, 100, 400, 300);
  auto* pages = New<TPageControl>(form.get());
  pages->SetAlign(alClient);
  pages->SetParent(form.get());
  TTabSheet* sheets[2];
  TMemo* memos[2];
  for (int i = 0; i < 2; ++i) {
    sheets[i] = New<TTabSheet>(form.get());
    sheets[i]->SetCaption(i == 0 ? "One" : "Two");
    sheets[i]->SetPageControl(pages);
    memos[i] = New<TMemo>(form.get());
    memos[i]->SetAlign(alClient);
    memos[i]->SetParent(sheets[i]);
    memos[i]->Lines()->SetText(i == 0 ? "first" : "second");
  }
  pages->SetActivePage(sheets[0]);
  form->Show();
  Settle();
  EXPECT_TRUE(ControlOnScreen(memos[0]));
  EXPECT_EQ(memos[1]->View(), nullptr);

  // Changes made while the page is hidden: a new size, new text, a control added.
  form->SetBounds(100, 100, 500, 380);
  memos[1]->Lines()->SetText("changed");
  auto* label = New<TLabel>(form.get());
  label->SetCaption("added");
  label->SetBounds(4, 4, 60, 16);
  label->SetParent(sheets[1]);
  Settle();
  EXPECT_EQ(memos[1]->View(), nullptr);

  ClickTab(pages, "Two");
  EXPECT_EQ(pages->ActivePage(), sheets[1]);
  ASSERT_TRUE(ControlOnScreen(memos[1]));
  EXPECT_EQ(ViewBounds(memos[1]), memos[1]->BoundsRect());
  EXPECT_EQ(ViewBounds(label), label->BoundsRect());
  EXPECT_EQ(ShownText(memos[1]), "changed");

  // Back and forth: the views stay.
  QWidget* made = memos[1]->View();
  ClickTab(pages, "One");
  ClickTab(pages, "Two");
  EXPECT_EQ(memos[1]->View(), made);
  EXPECT_TRUE(ControlOnScreen(memos[1]));
}

}  // namespace
