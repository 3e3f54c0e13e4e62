// The pickers under the real window system: each opens from its button or F4, is used with the
// mouse and the keys, applies with Enter or a choice and cancels with Escape, and the window
// below takes input again afterwards.
#include <gtest/gtest.h>

#include <QCursor>
#include <QWidget>
#include <memory>

#include "classlib/ExtCtrls.h"
#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"
#include "classlib/SysUtils.h"
#include "grid/dropdowns/RivCalculatorDropdown.h"
#include "grid/dropdowns/RivColorPickerDropDown.h"
#include "grid/dropdowns/RivDetailDropDown.h"
#include "grid/dropdowns/RivDropDownButtons.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/dropdowns/RivItemSelector.h"
#include "grid/dropdowns/RivTimePickerDropDown.h"
#include "support/RealMouse.h"
#include "support/RealWindows.h"

namespace {

using namespace RealWindows;

// A form with a picker and an ordinary edit beside it.
class RealPicker : public ::testing::Test {
 protected:
  void SetUp() override {
    FormatSettings.DecimalSeparator = '.';
    FormatSettings.ThousandSeparator = ',';
    scope_ = std::make_unique<Scope>();
    form_.reset(New<TForm>(nullptr));
    form_->SetBounds(100, 100, 460, 200);
    below_ = New<TEdit>(form_.get());
    below_->SetParent(form_.get());
    below_->SetBounds(300, 10, 140, 24);
  }
  void TearDown() override {
    form_.reset();
    scope_.reset();
    ResetFormatSettings();
  }
  void ShowForm(TRivCustomDropDown* Picker) {
    picker_ = Picker;
    form_->Show();
    Settle();
    // Not a click: on a picker without a text editor a click opens the pop-up.
    Picker->SetFocus();
    EXPECT_TRUE(WaitFor([&] { return HasFocus(Picker); }));
  }
  bool PopupUp() const {
    TDropDownForm* p = picker_->DropDownForm();
    return p->View() != nullptr && p->View()->isVisible() && picker_->DroppedDown();
  }
  void WaitOpen(bool Open) { EXPECT_TRUE(WaitFor([&] { return PopupUp() == Open; })) << (Open ? "open" : "closed"); }
  // The window below takes the focus and typing again.
  void BelowTakesInput() {
    Click(below_);
    EXPECT_TRUE(WaitFor([&] { return HasFocus(below_); }));
    Type(below_, "ok");
    EXPECT_EQ(below_->Text(), "ok");
  }

  std::unique_ptr<Scope> scope_;
  std::unique_ptr<TForm> form_;
  TEdit* below_ = nullptr;
  TRivCustomDropDown* picker_ = nullptr;
};

class RealCalculator : public RealPicker {
 protected:
  void SetUp() override {
    RealPicker::SetUp();
    calc_ = New<TRivCalculatorDropdown>(form_.get());
    calc_->SetParent(form_.get());
    calc_->SetBounds(10, 10, 200, 24);
    ShowForm(calc_);
  }
  void ClickKey(const String& Caption) {
    TButtonItems* buttons = calc_->ButtonPanel()->Buttons();
    for (int i = 0; i < buttons->Count(); ++i) {
      TButtonItem* b = buttons->Items(i);
      if (b->Caption == Caption) {
        ClickAt(calc_->ButtonPanel(), b->Left + b->Width / 2, b->Top + b->Height / 2);
        return;
      }
    }
    ADD_FAILURE() << "no key " << Caption;
  }
  TRivCalculatorDropdown* calc_ = nullptr;
};

TEST_F(RealCalculator, KeysClickedAndTypedCalculateAndEnterKeepsTheResult) {
  Click(calc_->Button()->Button());
  WaitOpen(true);
  ASSERT_TRUE(ControlOnScreen(calc_->ButtonPanel()));
  for (const char* k : {"1", "2", "+", "3"}) ClickKey(k);
  EXPECT_EQ(calc_->Text(), "3.00");
  Type(calc_, "*2");
  EXPECT_EQ(calc_->Text(), "2.00");
  Key(calc_, VK_RETURN);
  WaitOpen(false);
  EXPECT_EQ(calc_->Text(), "30.00");
  EXPECT_EQ(ShownText(calc_), "30.00");
  BelowTakesInput();
}

TEST_F(RealCalculator, EscapeDropsWhatWasTypedOntoTheNumber) {
  Key(calc_, VK_F4);
  WaitOpen(true);
  ClickKey("5");
  ClickKey("+");
  Type(calc_, "78");
  EXPECT_EQ(calc_->Text(), "78.00");
  Key(calc_, VK_ESCAPE);
  WaitOpen(false);
  EXPECT_EQ(calc_->Text(), "7.00");
  // The pending addition is still there for the edit's own keys.
  Type(calc_, "=");
  EXPECT_EQ(calc_->Text(), "12.00");
  BelowTakesInput();
}

// Digits typed past the display's range show "Error"; a keypad digit then starts a new number.
TEST_F(RealCalculator, DigitsPastTheRangeShowErrorAndTheKeypadGoesOn) {
  Type(calc_, String(308, '9'));
  EXPECT_EQ(calc_->Text().size(), 311u);
  Type(calc_, "9");
  EXPECT_EQ(calc_->Text(), "Error");
  EXPECT_EQ(ShownText(calc_), "Error");
  Key(calc_, VK_F4);
  WaitOpen(true);
  ClickKey("7");
  EXPECT_EQ(calc_->Text(), "7.00");
  Key(calc_, VK_ESCAPE);
  WaitOpen(false);
  EXPECT_EQ(ShownText(calc_), "7.00");
  BelowTakesInput();
}

}  // namespace

namespace {

class RealTimePicker : public RealPicker {
 protected:
  void SetUp() override {
    RealPicker::SetUp();
    FormatSettings.TimeSeparator = ':';
    tp_ = New<TRivTimePickerDropDown>(form_.get());
    tp_->SetParent(form_.get());
    tp_->SetBounds(10, 10, 120, 24);
    tp_->Animation = false;
    tp_->SetTime(EncodeTime(9, 30, 0, 0));
    ShowForm(tp_);
  }
  TRivTimePickerDropDown* tp_ = nullptr;
};

TEST_F(RealTimePicker, ClicksOnTheFaceSetTheTimeEnterKeepsItEscapeCancels) {
  Click(tp_->Button()->Button());
  WaitOpen(true);
  TRivWatch* watch = tp_->Watch();
  ASSERT_TRUE(ControlOnScreen(watch));
  const TPoint c = watch->Center();
  const int r = watch->Radius();
  ClickAt(watch, c.X + r / 2, c.Y);  // inside the dial at three o'clock: the hour
  EXPECT_EQ(ShownText(tp_), "03:30:00");
  ClickAt(watch, c.X, c.Y + r + 4);  // the ring at six o'clock: the minute
  EXPECT_EQ(ShownText(tp_), "03:30:00");
  ClickAt(watch, c.X - r - 4, c.Y);  // the ring at nine o'clock
  EXPECT_EQ(ShownText(tp_), "03:45:00");
  // Over the AM/PM box the pointer is a hand.
  const TRect box = watch->AMPMRect();
  MoveMouse(watch, (box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
  EXPECT_TRUE(WaitFor([&] { return watch->View()->cursor().shape() == Qt::PointingHandCursor; }));
  MoveMouse(watch, c.X + r / 2, c.Y);
  EXPECT_TRUE(WaitFor([&] { return watch->View()->cursor().shape() != Qt::PointingHandCursor; }));
  Key(tp_, VK_RETURN);
  WaitOpen(false);
  EXPECT_EQ(tp_->EditText(), "03:45:00");
  // Keys on the face, then Escape: the time from the opening comes back.
  Key(tp_, VK_F4);
  WaitOpen(true);
  Key(tp_, VK_PRIOR);
  Key(tp_, VK_RIGHT);
  EXPECT_EQ(ShownText(tp_), "04:46:00");
  Key(tp_, VK_ESCAPE);
  WaitOpen(false);
  EXPECT_EQ(ShownText(tp_), "03:45:00");
  EXPECT_DOUBLE_EQ(tp_->Time(), EncodeTime(3, 45, 0, 0));
  BelowTakesInput();
}

}  // namespace

namespace {

class RealColorPicker : public RealPicker {
 protected:
  void SetUp() override {
    RealPicker::SetUp();
    picker_ = New<TRivColorPickerDropDown>(form_.get());
    picker_->SetParent(form_.get());
    picker_->SetBounds(10, 10, 160, 24);
    picker_->AddDefaultColors();
    picker_->SetItemIndex(0);
    ShowForm(picker_);
  }
  TRivColorPickerDropDown* picker_ = nullptr;
};

TEST_F(RealColorPicker, AClickOnAListColourChoosesItAndEscapeCancelsWhatKeysMoved) {
  Click(picker_->Button()->Button());
  WaitOpen(true);
  TRivCustomItemSelector* list = picker_->ListSelector();
  ASSERT_TRUE(ControlOnScreen(list->Panel()));
  const TRect olive = list->Panel()->ItemRect(3);
  ClickAt(list->Panel(), olive.Left + 5, olive.Top + 5);
  WaitOpen(false);
  EXPECT_EQ(picker_->SelectedColor(), 0x008080);
  EXPECT_EQ(picker_->SelectedColorText(), "Olive");
  // The edit shows the box in the chosen colour.
  EXPECT_TRUE(WaitFor([&] { return PixelsOfColor(picker_, 0x008080) > 50; }));
  // Keys move the choice in the open list; Escape puts the colour from the opening back.
  Key(picker_, VK_F4);
  WaitOpen(true);
  Key(picker_, VK_DOWN);
  Key(picker_, VK_DOWN);
  EXPECT_EQ(picker_->ItemIndex(), 5);
  Key(picker_, VK_ESCAPE);
  WaitOpen(false);
  EXPECT_EQ(picker_->ItemIndex(), 3);
  EXPECT_EQ(picker_->SelectedColor(), 0x008080);
  BelowTakesInput();
}

TEST_F(RealColorPicker, TheBoxGridTakesAClick) {
  picker_->SetColorSelectionStyle(csDiscrete);
  Key(picker_, VK_F4);
  WaitOpen(true);
  TCustomColorSelector* boxes = picker_->ColorSelector();
  ASSERT_TRUE(ControlOnScreen(boxes));
  const TRect box = boxes->Items()->Items(15)->ItemRect;
  ClickAt(boxes, box.Left + 3, box.Top + 3);
  WaitOpen(false);
  EXPECT_EQ(picker_->SelectedColor(), 0xDBDCF2);
  EXPECT_EQ(picker_->ItemIndex(), -1);
  BelowTakesInput();
}

// Over the spectrum picture the pointer is the eyedropper, aiming with its tip.
TEST_F(RealColorPicker, TheSpectrumShowsTheEyedropper) {
  picker_->SetColorSelectionStyle(csSpectrum);
  Key(picker_, VK_F4);
  WaitOpen(true);
  TImage* image = picker_->SpectrumPanel()->SpectrumImage();
  ASSERT_TRUE(ControlOnScreen(image));
  ASSERT_NE(image->View(), nullptr);
  const QCursor shown = image->View()->cursor();
  EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
  EXPECT_EQ(shown.hotSpot(), QPoint(1, 30));
  Key(picker_, VK_ESCAPE);
  WaitOpen(false);
}

}  // namespace

namespace {

class RealDetailPicker : public RealPicker {
 protected:
  void SetUp() override {
    RealPicker::SetUp();
    picker_ = New<TRivDetailDropDown>(form_.get());
    picker_->SetParent(form_.get());
    picker_->SetBounds(10, 10, 160, 24);
    for (const char* c : {"Apple", "Apricot", "Banana"}) picker_->Items()->Add()->SetCaption(c);
    ShowForm(picker_);
  }
  TRivDetailDropDown* picker_ = nullptr;
};

// The selector is higher than its three rows: the part below them shows the selector's colour.
TEST_F(RealDetailPicker, ThePopupBelowItsRowsShowsTheSelectorsColour) {
  Key(picker_, VK_F4);
  WaitOpen(true);
  TRivCustomItemSelector* selector = picker_->ItemSelector();
  ASSERT_TRUE(ControlOnScreen(selector->Panel()));
  const int rowsBottom = selector->Panel()->Top() + selector->Panel()->Height();
  ASSERT_LT(rowsBottom + 10, selector->ClientHeight());
  const TRect below = Rect(0, rowsBottom, selector->ClientWidth(), selector->ClientHeight());
  const int area = below.Width() * below.Height();
  EXPECT_TRUE(WaitFor([&] { return PixelsOfColorInWindow(selector, selector->Color(), below) == area; }))
      << PixelsOfColorInWindow(selector, selector->Color(), below) << " of " << area;
  Key(picker_, VK_DOWN);
  Key(picker_, VK_RETURN);
  WaitOpen(false);
  EXPECT_EQ(picker_->Text(), "Apple");
  BelowTakesInput();
}

// Letters typed into the open list look the item up there: the edit takes the caption the
// list found (it does not also type them and complete another caption), and Enter keeps it.
TEST_F(RealDetailPicker, LettersTypedIntoTheOpenListChooseWhatTheListFinds) {
  for (const char* c : {"Light Blue", "Light Green"}) picker_->Items()->Add()->SetCaption(c);
  Key(picker_, VK_F4);
  WaitOpen(true);
  Type(picker_, "light g");
  EXPECT_EQ(picker_->ItemSelector()->ItemIndex(), 4);
  EXPECT_EQ(picker_->Text(), "Light Green");
  Key(picker_, VK_RETURN);
  WaitOpen(false);
  EXPECT_EQ(picker_->Text(), "Light Green");
  EXPECT_EQ(picker_->ItemIndex(), 4);
}

}  // namespace

namespace {

// Not run by default: a form with every picker and an edit, up until a person closes it (or two
// minutes pass), for trying the pickers by hand under a real display
// (--gtest_also_run_disabled_tests, QT_QPA_PLATFORM=xcb).
TEST_F(RealPicker, DISABLED_PickersForAPerson) {
  form_->SetBounds(50, 50, 460, 200);
  auto* calc = New<TRivCalculatorDropdown>(form_.get());
  calc->SetParent(form_.get());
  calc->SetBounds(10, 10, 200, 24);
  auto* tp = New<TRivTimePickerDropDown>(form_.get());
  tp->SetParent(form_.get());
  tp->SetBounds(10, 50, 120, 24);
  auto* colours = New<TRivColorPickerDropDown>(form_.get());
  colours->SetParent(form_.get());
  colours->SetBounds(10, 90, 160, 24);
  colours->AddDefaultColors();
  auto* boxes = New<TRivColorPickerDropDown>(form_.get());
  boxes->SetParent(form_.get());
  boxes->SetBounds(10, 130, 160, 24);
  boxes->SetColorSelectionStyle(csDiscrete);
  auto* cube = New<TRivColorPickerDropDown>(form_.get());
  cube->SetParent(form_.get());
  cube->SetBounds(200, 130, 160, 24);
  cube->SetColorSelectionStyle(csColorCube);
  cube->ColorValueText = cvtRGB;
  form_->Show();
  WaitFor([&] { return !IsOnScreen(form_.get()); }, 120000);
}

}  // namespace
