// The looks of the drop-down family's buttons, read from their painted pixels: the drop-down
// button and the push button hot under the pointer, the etched frame, and the pop-up's
// hot-tracking button going cold when the pointer has left it or it is released elsewhere.
#include <gtest/gtest.h>

#include <QCursor>
#include <memory>
#include <vector>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Colors.h"
#include "classlib/Forms.h"
#include "classlib/Messages.h"
#include "classlib/PlatformInfo.h"
#include "classlib/SysUtils.h"
#include "classlib/UxTheme.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivDropDownButtons.h"
#include "grid/dropdowns/RivDropDownDraw.h"

namespace {

struct ButtonLooks : ::testing::Test {
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  void SetUp() override { form->SetBounds(100, 100, 300, 200); }

  template <class TButton>
  TColor PixelOf(TButton* Button, int X, int Y) {
    TBitmap bitmap(Button->Width(), Button->Height());
    Button->PaintTo(bitmap.Canvas());
    return bitmap.Canvas()->Pixel(X, Y);
  }
};

TEST_F(ButtonLooks, TheDropDownButtonShowsWhenThePointerIsOverIt) {
  auto* edit = New<TDropDownEditButton>(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(10, 10, 16, 25);
  TRivDropDownSpeedButton* button = edit->Button();
  const TColor hot = BlendColor(clHighlight, clWindow, 20);
  for (TButtonStyle style : {bsDropDown, bsButton}) {
    SCOPED_TRACE(style == bsDropDown ? "arrow" : "push");
    button->SetButtonStyle(style);
    // A face pixel clear of the glyph and of the edges that join the button to the edit.
    EXPECT_EQ(PixelOf(button, 3, 3), ColorToRGB(clBtnFace));
    button->Perform(CM_MOUSEENTER, 0, 0);
    ASSERT_TRUE(button->Hot());
    EXPECT_EQ(PixelOf(button, 3, 3), hot);
    button->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(PixelOf(button, 3, 3), ColorToRGB(clBtnFace));
  }
}

TEST_F(ButtonLooks, AFlatPushButtonIsRaisedOrEtched) {
  auto* edit = New<TDropDownEditButton>(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(10, 10, 16, 25);
  TRivDropDownSpeedButton* button = edit->Button();
  button->SetButtonStyle(bsButton);
  button->SetFlat(true);
  const int right = button->Width() - 1, bottom = button->Height() - 1;
  struct Case {
    bool etched;
    TColor outerTopLeft, outerBottomRight, innerTopLeft;
  };
  for (const Case& c : {Case{false, clBtnFace, cl3DDkShadow, clBtnHighlight},
                        Case{true, clBtnShadow, clBtnHighlight, clBtnHighlight}}) {
    SCOPED_TRACE(c.etched ? "etched" : "raised");
    button->SetEtched(c.etched);
    EXPECT_EQ(PixelOf(button, 0, bottom / 2), ColorToRGB(c.outerTopLeft));
    EXPECT_EQ(PixelOf(button, right, bottom / 2), ColorToRGB(c.outerBottomRight));
    EXPECT_EQ(PixelOf(button, 1, bottom / 2), ColorToRGB(c.innerTopLeft));
  }
}

// With a visual style the button is the style's combo-box arrow (bsDropDown) or push button
// (bsButton) over its rectangle, in the state the button is in; without one it keeps its
// classic face.
TEST_F(ButtonLooks, AThemedButtonIsDrawnByTheStyleInItsFourStates) {
  SetPlatformInfo(ThemedPlatformInfo());
  auto* edit = New<TDropDownEditButton>(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(10, 10, 16, 25);
  TRivDropDownSpeedButton* button = edit->Button();
  const int w = button->Width(), h = button->Height();
  auto pixels = [&](auto Draw) {
    TBitmap bitmap(w, h);
    Draw(bitmap.Canvas());
    std::vector<TColor> px;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px.push_back(bitmap.Canvas()->Pixel(x, y));
    return px;
  };
  auto painted = [&] { return pixels([&](TCanvas* c) { button->PaintTo(c); }); };
  const struct {
    TButtonStyle style;
    const char* cls;
    TRect r;
  } styles[] = {{bsDropDown, "combobox", Rect(1, -1, w + 1, h + 1)}, {bsButton, "button", Rect(0, 0, w + 1, h + 1)}};
  for (const auto& s : styles) {
    SCOPED_TRACE(s.cls);
    button->SetButtonStyle(s.style);
    auto styled = [&](int State) {
      return pixels([&](TCanvas* c) {
        c->FillRect(Rect(0, 0, w, h));
        HTHEME theme = OpenThemeData(nullptr, s.cls);
        DrawThemeBackground(theme, c, 1, State, s.r);
        CloseThemeData(theme);
      });
    };
    EXPECT_EQ(painted(), styled(1)) << "normal";
    button->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_EQ(painted(), styled(2)) << "hot";
    button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(3, 3));
    EXPECT_EQ(painted(), styled(3)) << "pressed";
    button->Perform(WM_LBUTTONUP, 0, MakeLParam(3, 3));
    button->Perform(CM_MOUSELEAVE, 0, 0);
    button->SetEnabled(false);
    EXPECT_EQ(painted(), styled(4)) << "disabled";
    button->SetEnabled(true);
    const std::vector<TColor> themed = painted();
    ResetPlatformInfo();
    EXPECT_NE(painted(), themed) << "themes off draw the classic face";
    SetPlatformInfo(ThemedPlatformInfo());
  }
}

struct HotButton : ButtonLooks {
  TManualClock clock;
  TRivButtonAppearance appearance;
  TRivButton* button = nullptr;
  int leaves = 0;
  void SetUp() override {
    ButtonLooks::SetUp();
    SetClockSource(&clock);
    button = New<TRivButton>(form.get());
    button->SetParent(form.get());
    button->SetBounds(20, 20, 60, 22);
    button->SetAppearance(&appearance);
    button->OnMouseLeave = [this](TObject*) { ++leaves; };
    form->Show();
  }
  void TearDown() override {
    form.reset();
    SetClockSource(nullptr);
  }
  TColor Face() { return PixelOf(button, 30, 11); }
  void PointerAt(int X, int Y) {
    const TPoint p = button->ClientToScreen(TPoint{X, Y});
    QCursor::setPos(p.X, p.Y);
  }
};

// The leave message can be lost: the timer finds the pointer gone and the hot look goes.
TEST_F(HotButton, GoesColdOnceThePointerHasLeftIt) {
  PointerAt(30, 11);
  button->Perform(WM_MOUSEMOVE, 0, MakeLParam(30, 11));
  ASSERT_TRUE(button->MouseInControl());
  EXPECT_EQ(Face(), appearance.ColorHot());
  clock.Advance(50);
  Application->ProcessMessages();
  EXPECT_TRUE(button->MouseInControl()) << "still over it";
  PointerAt(200, 150);
  clock.Advance(50);
  Application->ProcessMessages();
  EXPECT_FALSE(button->MouseInControl());
  EXPECT_NE(Face(), appearance.ColorHot());
}

// A release looks again where the pointer is: over the button it stays hot, elsewhere it
// leaves.
TEST_F(HotButton, AReleaseChecksWhetherThePointerIsStillOverIt) {
  struct Case {
    int upX;
    bool hot;
  };
  for (const Case& c : {Case{30, true}, Case{-40, false}}) {
    SCOPED_TRACE(c.upX);
    const int before = leaves;
    button->Perform(WM_MOUSEMOVE, 0, MakeLParam(30, 11));
    button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(30, 11));
    button->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(c.upX, 11));
    button->Perform(WM_LBUTTONUP, 0, MakeLParam(c.upX, 11));
    EXPECT_EQ(button->MouseInControl(), c.hot);
    EXPECT_EQ(Face() == appearance.ColorHot(), c.hot);
    EXPECT_EQ(leaves > before, !c.hot);
    button->Perform(CM_MOUSELEAVE, 0, 0);
  }
}

}  // namespace
