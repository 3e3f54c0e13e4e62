// The colour selector panels (box layout and palette, box keys, the cube's cells, hit test and
// hint, the spectrum's swatches) and the colour picker drop-down (its list choice, the colour
// texts, the panels' choices, type-ahead and cancelling).
#include <gtest/gtest.h>

#include <memory>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Cursors.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Forms.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivColorPickerDropDown.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "RealKeyPress.h"

namespace {

struct ColorPanelFixture : ::testing::Test {
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  template <typename T>
  T* Make() {
    T* c = New<T>(form.get());
    c->SetParent(form.get());
    return c;
  }
};

TEST_F(ColorPanelFixture, TheBoxGridLaysOutItsPaletteInRowsWithAGapAfterTheFirst) {
  auto* s = Make<TCustomColorSelector>();
  s->SetItemsPosition();
  EXPECT_EQ(s->Width(), 100);
  EXPECT_EQ(s->Height(), 50);
  s->FillDefaultPalette();
  s->SetItemsPosition();
  ASSERT_EQ(s->Items()->Count(), 60);
  EXPECT_EQ(s->Width(), 165);
  EXPECT_EQ(s->Height(), 84);
  EXPECT_EQ(s->Items()->Items(10)->ItemRect.Top, 20) << "a gap after the stand-alone row";
  EXPECT_EQ(s->Items()->Items(20)->ItemRect.Top, 32) << "joined rows touch";
  EXPECT_EQ(s->Items()->Items(59)->ItemRect.Left, 148);
}

TEST_F(ColorPanelFixture, BoxesAreChosenByColourClickAndKeys) {
  auto* s = Make<TCustomColorSelector>();
  s->FillDefaultPalette();
  s->SetItemsPosition();
  int selects = 0;
  s->OnItemSelect = [&selects](TObject*) { ++selects; };
  s->SetSelectedColor(0x7F7F7F);
  EXPECT_EQ(s->ItemIndex(), 11) << "the first box of the colour";
  s->SetSelectedColor(0x123456);
  EXPECT_EQ(s->ItemIndex(), -1);
  s->Items()->Items(3)->Enabled = false;
  s->SetItemIndex(3);
  EXPECT_EQ(s->ItemIndex(), -1) << "a disabled box is refused";
  s->SetItemIndex(100);
  EXPECT_EQ(s->ItemIndex(), -1) << "beyond the boxes: ignored";
  const TRect box = s->Items()->Items(25)->ItemRect;
  s->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(box.Left + 2, box.Top + 2));
  s->Perform(WM_LBUTTONUP, 0, MakeLParam(box.Left + 2, box.Top + 2));
  EXPECT_EQ(s->ItemIndex(), 25);
  EXPECT_EQ(s->SelectedColor(), 0xB7B9E5);
  struct Step {
    Word key;
    bool dropped;
    int index;
  };
  for (const Step& k : {Step{VK_DOWN, true, 35}, Step{VK_UP, true, 25}, Step{VK_DOWN, false, 26},
                        Step{VK_LEFT, true, 25}, Step{VK_END, true, 59}, Step{VK_DOWN, true, 59}, Step{VK_HOME, false, 0}}) {
    s->HandleKey(k.key, false, k.dropped);
    EXPECT_EQ(s->ItemIndex(), k.index) << k.key;
  }
  EXPECT_GE(selects, 7);
}

// A disabled box cannot be selected: a colour whose first box is disabled goes to its next
// enabled box, or to none; the box selected before never stays for a colour it does not have.
TEST_F(ColorPanelFixture, AColourWhoseFirstBoxIsDisabledGoesToItsNextEnabledBox) {
  auto* s = Make<TCustomColorSelector>();
  s->FillDefaultPalette();
  s->SetItemsPosition();
  s->SetSelectedColor(0xFFFFFF);
  ASSERT_EQ(s->ItemIndex(), 0);
  s->Items()->Items(11)->Enabled = false;
  s->SetSelectedColor(0x7F7F7F);
  EXPECT_EQ(s->ItemIndex(), 50) << "the second box of the grey";
  s->SetSelectedColor(0xFFFFFF);
  s->Items()->Items(50)->Enabled = false;
  s->SetSelectedColor(0x7F7F7F);
  EXPECT_EQ(s->ItemIndex(), -1) << "no enabled box has it";
}

TEST_F(ColorPanelFixture, TheCubeHitsCellsWithinSixPixelsAndHintsTheirColour) {
  auto* cube = Make<TRivColorCubePanel>();
  EXPECT_EQ(cube->Width(), 182);
  EXPECT_EQ(cube->Height(), 160);
  const TCubeCell& first = cube->Cell(1);
  EXPECT_EQ(first.X, 55);
  EXPECT_EQ(first.Y, 20);
  EXPECT_EQ(cube->CellAt(first.X + 6, first.Y), 1);
  EXPECT_EQ(cube->CellAt(first.X, first.Y - 7), 0);
  // Each new hint text takes the shown hint away, so that the new one shows.
  const int cancelled = Application->Hooks.HintsCancelled;
  cube->Perform(WM_MOUSEMOVE, 0, MakeLParam(first.X, first.Y));
  EXPECT_EQ(cube->Hint, "Red: 0,  Green: 51,  Blue: 102");
  EXPECT_EQ(Application->Hooks.HintsCancelled, cancelled + 1);
  const TCubeCell& second = cube->Cell(2);
  cube->Perform(WM_MOUSEMOVE, 0, MakeLParam(second.X, second.Y));
  EXPECT_EQ(Application->Hooks.HintsCancelled, cancelled + 2);
  cube->Perform(WM_MOUSEMOVE, 0, MakeLParam(1, 1));
  EXPECT_EQ(cube->Hint, "");
  EXPECT_EQ(Application->Hooks.HintsCancelled, cancelled + 3);
  cube->SetSelectedColor(0xFFFFFF);
  EXPECT_EQ(cube->SelectedIndex(), 64);
  const TCubeCell& last = cube->Cell(127);
  EXPECT_EQ(last.Color, 0x2100A5);
  EXPECT_EQ(last.Y, 140);
  // Painting draws each cell in its colour.
  TBitmap bitmap(182, 160);
  cube->PaintTo(bitmap.Canvas());
  EXPECT_EQ(bitmap.Canvas()->Pixel(last.X, last.Y), 0x2100A5);
}

TEST_F(ColorPanelFixture, TheSpectrumPicksThePixelUnderTheMouse) {
  auto* spectrum = Make<TRivColorSpectrumPanel>();
  spectrum->LayoutSpectrum();
  EXPECT_EQ(spectrum->SpectrumImage()->Left(), 11);
  EXPECT_EQ(spectrum->SelectedRect(), Rect(10, 146, 73, 166));
  EXPECT_EQ(spectrum->HotRect(), Rect(77, 146, 140, 166));
  TColor chosen = clNone;
  spectrum->OnSelect = [&chosen, spectrum](TObject*) { chosen = spectrum->SelectedColor; };
  TImage* image = spectrum->SpectrumImage();
  image->Perform(WM_MOUSEMOVE, 0, MakeLParam(0, 64));
  EXPECT_EQ(spectrum->HotColor(), 0x0000FF) << "full red at the left of the middle row";
  image->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(0, 64));
  EXPECT_EQ(chosen, 0x0000FF);
  image->Perform(WM_MOUSEMOVE, 0, MakeLParam(70, 0));
  EXPECT_EQ(spectrum->HotColor(), 0xFFFFFF) << "white along the top";
  // Over the picture the pointer is the eyedropper, aiming with its tip.
  EXPECT_EQ(image->Cursor, kEyedropperCursor);
  EXPECT_TRUE(CursorResourceExists(kEyedropperCursor));
}

// A press on the picture picks the pixel under it, also without a move over the picture
// before (a pop-up opened under a resting pointer).
TEST_F(ColorPanelFixture, APressWithoutAMoveBeforePicksThePixelUnderIt) {
  auto* spectrum = Make<TRivColorSpectrumPanel>();
  spectrum->LayoutSpectrum();
  int selects = 0;
  spectrum->OnSelect = [&selects](TObject*) { ++selects; };
  spectrum->SpectrumImage()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(0, 64));
  EXPECT_EQ(selects, 1);
  EXPECT_EQ(spectrum->SelectedColor, 0x0000FF) << "full red at the left of the middle row";
}

// ---- The drop-down -------------------------------------------------------------------------------

struct ColorPickerFixture : ::testing::Test {
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  TRivColorPickerDropDown* picker = nullptr;
  int selects = 0;
  void SetUp() override {
    form->SetBounds(100, 100, 400, 300);
    picker = New<TRivColorPickerDropDown>(form.get());
    picker->SetParent(form.get());
    picker->SetBounds(10, 10, 160, 24);
    picker->OnSelect = [this](TObject*) { ++selects; };
    form->Show();
    picker->SetFocus();
  }
};

TEST_F(ColorPickerFixture, AListChoiceShowsItsCaptionAndOtherColoursTheirText) {
  EXPECT_EQ(picker->Colors()->Count(), 0) << "made by code: no colours until asked";
  picker->AddDefaultColors();
  ASSERT_EQ(picker->Colors()->Count(), 16);
  picker->SetItemIndex(9);
  EXPECT_EQ(picker->SelectedColor(), 0x0000FF);
  EXPECT_EQ(picker->SelectedColorText(), "Red");
  picker->SetItemIndex(16);
  EXPECT_EQ(picker->ItemIndex(), 9) << "beyond the list: ignored";
  picker->SetSelectedColor(0x00FFFF);
  EXPECT_EQ(picker->ItemIndex(), 11);
  picker->SetSelectedColor(0xCC6633);
  EXPECT_EQ(picker->ItemIndex(), -1) << "no list colour matches";
  struct Case {
    TColorValueText kind;
    const char* text;
  };
  for (const Case& c : {Case{cvtNone, ""}, Case{cvtRGB, "Red:51,Green:102,Blue:204"}, Case{cvtHTML, "#3366CC"},
                        Case{cvtHex, "CC6633"}}) {
    picker->ColorValueText = c.kind;
    EXPECT_EQ(picker->SelectedColorText(), c.text);
  }
}

TEST_F(ColorPickerFixture, AListColourGoneFromTheListShowsAsNoColour) {
  picker->AddDefaultColors();
  picker->SetItemIndex(10);
  auto limePixels = [this] {
    TBitmap shot(160, 24);
    shot.Canvas()->Brush()->SetColor(clWhite);
    shot.Canvas()->FillRect(Rect(0, 0, 160, 24));
    picker->Perform(WM_PAINT, reinterpret_cast<WPARAM>(shot.Canvas()), 0);
    int lime = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 160; ++x)
        if (shot.Canvas()->Pixel(x, y) == 0x00FF00) ++lime;
    return lime;
  };
  EXPECT_GT(limePixels(), 0) << "the chosen colour's box";
  picker->Colors()->Clear();
  EXPECT_EQ(picker->SelectedColorText(), "");
  int lime = -1;
  EXPECT_NO_THROW(lime = limePixels());
  EXPECT_EQ(lime, 0) << "no box for a colour the list no longer has";
}

TEST_F(ColorPickerFixture, WebNamesCoverTheWebColours) {
  picker->ColorValueText = cvtWebName;
  struct Case {
    TColor colour;
    const char* text;
  };
  for (const Case& c : {Case{0x0000FF, "red"}, Case{0xFFF8F0, "aliceblue"}, Case{0x8B0000, "darkblue"},
                        Case{0x2F6B55, "darkolivegreen"}, Case{0x32CD9A, "yellowgreen"}, Case{0x00A5FF, "orange"},
                        Case{0xFFFF00, "aqua"}, Case{0x808080, "gray"}, Case{0x123456, "#563412"}}) {
    picker->SetSelectedColor(c.colour);
    EXPECT_EQ(picker->SelectedColorText(), c.text);
  }
}

TEST_F(ColorPickerFixture, TheCubeChoosesAColourAndLeavesTheList) {
  picker->AddDefaultColors();
  picker->SetItemIndex(15);
  picker->SetColorSelectionStyle(csColorCube);
  picker->ShowDropDown();
  ASSERT_TRUE(picker->DropDownForm()->Visible());
  TRivColorCubePanel* cube = picker->ColorCubePanel();
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->SelectedIndex(), 64) << "white, the colour at opening";
  const TCubeCell& cell = cube->Cell(3);  // $CC6633
  cube->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(cell.X, cell.Y));
  EXPECT_FALSE(picker->DropDownForm()->Visible());
  EXPECT_EQ(picker->SelectedColor(), 0xCC6633);
  EXPECT_EQ(picker->ItemIndex(), -1);
}

TEST_F(ColorPickerFixture, CancellingTheBoxGridRestoresTheColourFromTheOpening) {
  picker->SetColorSelectionStyle(csDiscrete);
  for (TColor start : {TColor(0x7F7F7F), clNone}) {
    picker->SetSelectedColor(start);
    picker->ShowDropDown();
    KeyInput(picker, WM_KEYDOWN, VK_DOWN);
    KeyInput(picker, WM_KEYDOWN, VK_DOWN);
    EXPECT_NE(picker->SelectedColor(), start);
    EXPECT_TRUE(picker->DropDownForm()->Visible()) << "keys move the choice without closing";
    picker->HideDropDown(true);
    EXPECT_EQ(picker->SelectedColor(), start);
  }
}

// A list colour chosen, then the box grid moved with the keys and cancelled: the colour and
// its list choice (and so its caption) come back.
TEST_F(ColorPickerFixture, CancellingTheBoxGridAfterAListChoiceKeepsTheListChoice) {
  picker->AddDefaultColors();
  picker->SetItemIndex(9);
  ASSERT_EQ(picker->SelectedColorText(), "Red");
  picker->SetColorSelectionStyle(csDiscrete);
  picker->ShowDropDown();
  RealKeyPress(picker, VK_RIGHT);
  RealKeyPress(picker, VK_DOWN);
  ASSERT_NE(picker->SelectedColor(), 0x0000FF);
  picker->HideDropDown(true);
  EXPECT_EQ(picker->SelectedColor(), 0x0000FF);
  EXPECT_EQ(picker->ItemIndex(), 9);
  picker->SetColorSelectionStyle(csList);
  EXPECT_EQ(picker->SelectedColorText(), "Red");
}

// The keys in the pop-up report each colour they reach; a cancel reports the way back, so
// that the last report names the colour the picker holds.
TEST_F(ColorPickerFixture, ACancelReportsTheColourItBringsBack) {
  picker->AddDefaultColors();
  TColor reported = clNone;
  int reportedIndex = -2;
  picker->OnSelect = [&](TObject*) {
    reported = picker->SelectedColor();
    reportedIndex = picker->ItemIndex();
  };
  struct Case {
    TColorSelectionStyle style;
    TColor start;
    int startIndex;
  };
  for (const Case& c : {Case{csList, 0x123456, -1}, Case{csList, 0x0000FF, 9}, Case{csDiscrete, 0xFFFFFF, 15},
                        Case{csDiscrete, 0x123456, -1}}) {
    SCOPED_TRACE(c.style);
    picker->SetColorSelectionStyle(c.style);
    picker->SetSelectedColor(c.start);
    ASSERT_EQ(picker->ItemIndex(), c.startIndex);
    picker->ShowDropDown();
    RealKeyPress(picker, VK_RIGHT);
    RealKeyPress(picker, VK_DOWN);
    ASSERT_NE(reported, c.start);
    picker->HideDropDown(true);
    EXPECT_EQ(picker->SelectedColor(), c.start);
    EXPECT_EQ(reported, c.start);
    EXPECT_EQ(reportedIndex, c.startIndex);
  }
}

TEST_F(ColorPickerFixture, TypedLettersLookUpCaptionsForHalfASecond) {
  TManualClock clock;
  SetClockSource(&clock);
  picker->AddDefaultColors();
  picker->ShowDropDown();
  for (Word k : {Word('G'), Word('R'), Word('A')}) KeyInput(picker, WM_KEYDOWN, k);
  EXPECT_EQ(picker->ListSelector()->ItemIndex(), 7) << "Gray";
  clock.Advance(600);
  Application->ProcessMessages();
  KeyInput(picker, WM_KEYDOWN, 'B');
  EXPECT_EQ(picker->ListSelector()->ItemIndex(), 0) << "a new run: Black";
  picker->HideDropDown(true);
  SetClockSource(nullptr);
}

// A read-only picker keeps its colour: neither the keys nor the wheel move it, in the list
// and in the box grid.
TEST_F(ColorPickerFixture, AReadOnlyPickerKeepsItsColour) {
  picker->AddDefaultColors();
  for (TColorSelectionStyle style : {csList, csDiscrete}) {
    SCOPED_TRACE(style);
    picker->SetColorSelectionStyle(style);
    picker->SetItemIndex(2);
    // Opened once, as the pop-up's content answers the keys after an opening.
    picker->ShowDropDown();
    picker->HideDropDown(false);
    ASSERT_EQ(picker->ItemIndex(), 2);
    picker->SetReadOnly(true);
    selects = 0;
    for (Word key : {Word(VK_DOWN), Word(VK_UP), Word(VK_HOME), Word(VK_END), Word(VK_NEXT), Word(VK_PRIOR),
                     Word(VK_RIGHT), Word('B')})
      KeyInput(picker, WM_KEYDOWN, key);
    picker->PopupWheelDown();
    EXPECT_EQ(picker->ItemIndex(), 2);
    EXPECT_EQ(picker->SelectedColor(), 0x008000);
    EXPECT_EQ(selects, 0);
    EXPECT_FALSE(picker->DropDownForm()->Visible());
    picker->SetReadOnly(false);
  }
}

// Clearing the colours drops the list choice and its colour with them: a new list starts
// without a choice, and Down chooses its first colour.
TEST_F(ColorPickerFixture, ClearingTheColoursDropsTheChoice) {
  picker->AddDefaultColors();
  picker->SetItemIndex(9);
  picker->Colors()->Clear();
  EXPECT_EQ(picker->ItemIndex(), -1);
  EXPECT_EQ(picker->SelectedColor(), clNone);
  picker->AddDefaultColors();
  EXPECT_EQ(picker->SelectedColorText(), "") << "no choice the user did not make";
  KeyInput(picker, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(picker->ItemIndex(), 0);
  EXPECT_EQ(picker->SelectedColorText(), "Black");
}

// The box grid's closed keys go on choosing after a cancelled pop-up, as after an accepted one.
TEST_F(ColorPickerFixture, TheBoxGridKeysChooseAfterACancelledPopup) {
  picker->SetColorSelectionStyle(csDiscrete);
  picker->SetSelectedColor(0x7F7F7F);
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel);
    picker->ShowDropDown();
    picker->HideDropDown(cancel);
    const TColor before = picker->SelectedColor();
    KeyInput(picker, WM_KEYDOWN, VK_RIGHT);
    EXPECT_NE(picker->SelectedColor(), before);
  }
}

// The pop-up takes the size of each style's content: the size a list pop-up had when it closed
// is not forced on the fixed-size panels, nor theirs on the list.
TEST_F(ColorPickerFixture, EachStyleOpensAtTheSizeOfItsOwnContent) {
  picker->AddDefaultColors();
  picker->ShowDropDown();
  const int listHeight = picker->DropDownForm()->Height();
  ASSERT_EQ(listHeight, 200);
  picker->HideDropDown(false);
  struct Case {
    TColorSelectionStyle style;
    int width, height;
  };
  for (const Case& c : {Case{csDiscrete, 165, 84}, Case{csColorCube, 182, 160}, Case{csSpectrum, 150, 174}}) {
    SCOPED_TRACE(c.style);
    picker->SetColorSelectionStyle(c.style);
    picker->ShowDropDown();
    const int border = 2 * picker->DropDownBorderWidth();
    EXPECT_EQ(picker->DropDownControl()->Width(), c.width);
    EXPECT_EQ(picker->DropDownControl()->Height(), c.height);
    EXPECT_EQ(picker->DropDownForm()->Width(), c.width + border);
    EXPECT_EQ(picker->DropDownForm()->Height(), c.height + border);
    picker->HideDropDown(false);
    picker->SetColorSelectionStyle(csList);
    picker->ShowDropDown();
    EXPECT_EQ(picker->DropDownForm()->Height(), listHeight) << "the list's own height, not the panel's";
    picker->HideDropDown(false);
  }
}

// A style changed while the pop-up is up chooses as the same style does after an opening: a
// click on the new content takes its colour and closes the pop-up, and the new panel shows whole
// at its own size. The list and then each panel, in turns, so that a panel also follows another
// panel that filled the pop-up.
TEST_F(ColorPickerFixture, AStyleChangedWhileThePopupIsUpChoosesAtOnce) {
  picker->AddDefaultColors();
  picker->SetItemIndex(15);
  struct Case {
    TColorSelectionStyle from, to;
    TColor chosen;
  };
  auto clickContent = [this](TColorSelectionStyle Style) {
    switch (Style) {
      case csDiscrete: {
        const TRect box = picker->ColorSelector()->Items()->Items(25)->ItemRect;
        picker->ColorSelector()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(box.Left + 2, box.Top + 2));
        picker->ColorSelector()->Perform(WM_LBUTTONUP, 0, MakeLParam(box.Left + 2, box.Top + 2));
        break;
      }
      case csColorCube: {
        const TCubeCell& cell = picker->ColorCubePanel()->Cell(3);
        picker->ColorCubePanel()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(cell.X, cell.Y));
        break;
      }
      case csSpectrum:
        picker->SpectrumPanel()->SpectrumImage()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(0, 64));
        break;
      default:
        break;
    }
  };
  for (const Case& c : {Case{csList, csDiscrete, 0xB7B9E5}, Case{csList, csColorCube, 0xCC6633},
                        Case{csList, csSpectrum, 0x0000FF}, Case{csSpectrum, csColorCube, 0xCC6633},
                        Case{csColorCube, csDiscrete, 0xB7B9E5}, Case{csDiscrete, csSpectrum, 0x0000FF}}) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    picker->SetColorSelectionStyle(c.from);
    picker->SetSelectedColor(clWhite);
    picker->ShowDropDown();
    ASSERT_TRUE(picker->DropDownForm()->Visible());
    picker->SetColorSelectionStyle(c.to);
    ASSERT_TRUE(picker->DropDownForm()->Visible());
    TControl* content = picker->DropDownControl();
    ASSERT_TRUE(content != nullptr && content->Visible());
    EXPECT_EQ(picker->DropDownForm()->Width(), content->Width() + 2 * picker->DropDownBorderWidth());
    // The new panel at its own size, not at the size of the content it replaced.
    const TSize own = c.to == csDiscrete ? TSize{165, 84} : c.to == csColorCube ? TSize{182, 160} : TSize{150, 174};
    EXPECT_EQ(content->Width(), own.cx);
    EXPECT_EQ(content->Height(), own.cy);
    selects = 0;
    clickContent(c.to);
    EXPECT_FALSE(picker->DropDownForm()->Visible()) << "the click chose";
    EXPECT_EQ(picker->SelectedColor(), c.chosen);
    EXPECT_EQ(picker->ItemIndex(), -1);
    EXPECT_GE(selects, 1);
  }
}

}  // namespace
