// A form's caption under the real window system: a new caption goes to the title bar, and the
// controls on the form are not drawn again for it (a run naming each step in its progress
// window's title would otherwise redraw the whole window at every step).
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "classlib/ComCtrls.h"
#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"
#include "support/RealWindows.h"

namespace {

using namespace RealWindows;

TEST(RealFormCaption, ANewCaptionReachesTheTitleWithoutRedrawingTheControls) {
  Scope scope;
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  form->SetBounds(100, 100, 360, 200);
  form->SetCaption("Level 1");
  auto* button = New<TButton>(form.get());
  button->SetCaption("Abort");
  button->SetBounds(16, 120, 160, 28);
  button->SetParent(form.get());
  auto* bar = New<TProgressBar>(form.get());
  bar->SetBounds(16, 80, 320, 18);
  bar->SetParent(form.get());
  auto* label = New<TLabel>(form.get());
  label->SetCaption("0");
  label->SetBounds(16, 40, 60, 16);
  label->SetParent(form.get());
  form->Show();
  Settle();
  ASSERT_TRUE(ControlOnScreen(button));
  const int buttonPaints = PaintCount(button), barPaints = PaintCount(bar), labelPaints = PaintCount(label);

  for (int level = 2; level <= 5; ++level) {
    form->SetCaption("Level " + IntToStr(level));
    Settle();
  }
  EXPECT_EQ(form->View()->windowTitle().toStdString(), "Level 5");
  EXPECT_EQ(PaintCount(button), buttonPaints);
  EXPECT_EQ(PaintCount(bar), barPaints);
  EXPECT_EQ(PaintCount(label), labelPaints);

  // A control's own text still redraws that control.
  label->SetCaption("12");
  EXPECT_TRUE(WaitFor([&] { return PaintCount(label) > labelPaints; }));
  EXPECT_EQ(PaintCount(button), buttonPaints);
}

}  // namespace
