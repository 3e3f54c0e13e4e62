// The spin edit: reading and writing its value as an integer, a real, a date or a time, the
// steps of its keys and buttons (the date or time field under the caret), which typed
// characters it accepts, auto-repeat of its buttons and the layout of its spin button.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "classlib/Bitmap.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Forms.h"
#include "classlib/Messages.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/base/rozspin.h"
#include "support/HostileNumbers.h"
#include "support/HostileTexts.h"
#include "support/WholeCharTyping.h"

namespace {

struct SpinFixture : ::testing::Test {
  std::unique_ptr<TPanel> parent{New<TPanel>(nullptr)};
  TZirSpinEdit* spin = nullptr;
  void SetUp() override {
    FormatSettings.DecimalSeparator = '.';
    FormatSettings.ThousandSeparator = ',';
    FormatSettings.DateSeparator = '/';
    FormatSettings.TimeSeparator = ':';
    FormatSettings.ShortDateFormat = "mm/dd/yyyy";
    FormatSettings.LongTimeFormat = "hh:nn:ss";
    spin = New<TZirSpinEdit>(parent.get());
    spin->SetParent(parent.get());
  }
  void TearDown() override { ResetFormatSettings(); }
  void Key(Word vk) { SendMessage(spin->Handle(), WM_KEYDOWN, vk, 0); }
  void Char(char c, LPARAM lparam = 0) { SendMessage(spin->Handle(), WM_CHAR, static_cast<unsigned char>(c), lparam); }
  void Caret(int at) { spin->SetSelStart(at); }
};

TEST_F(SpinFixture, StartsAsAnIntegerEditOfZeroToHundredWithItsSpinButton) {
  EXPECT_EQ(spin->Text(), "0");
  EXPECT_EQ(spin->SpinType(), sptNormal);
  EXPECT_EQ(spin->MaxValue, 100);
  EXPECT_EQ(spin->Increment, 1);
  EXPECT_DOUBLE_EQ(spin->IncrementFloat, 0.1);
  EXPECT_TRUE(spin->ShowSeconds);
  EXPECT_TRUE(spin->EditorEnabled);
  EXPECT_EQ(spin->EditAlign(), eaLeft);
  EXPECT_EQ(spin->Direction(), spVertical);
  ASSERT_NE(spin->Button(), nullptr);
  EXPECT_EQ(spin->Button()->FocusControl(), spin);
  // The button sits inside the right edge, the text stops before it.
  EXPECT_EQ(spin->Button()->Left(), spin->Width() - spin->Button()->Width() - 5);
  EXPECT_EQ(spin->EditRect().Right, spin->ClientWidth() - spin->Button()->Width() - 2);
}

TEST_F(SpinFixture, IntegerValueReadsFallbacksAndClampsToItsRange) {
  spin->SetText(" 42 ");
  EXPECT_EQ(spin->Value(), 42);
  spin->SetText("");
  EXPECT_EQ(spin->Value(), 0);
  spin->MinValue = 5;
  spin->SetText("abc");
  EXPECT_EQ(spin->Value(), 5);
  spin->MinValue = 0;
  spin->SetValue(150);
  EXPECT_EQ(spin->Text(), "100");
  spin->SetValue(-3);
  EXPECT_EQ(spin->Text(), "0");
  spin->MaxValue = 0;  // equal bounds: no range at all
  spin->SetValue(150);
  EXPECT_EQ(spin->Text(), "150");
  spin->SetValue(-7);
  EXPECT_EQ(spin->Text(), "-7");
}

TEST_F(SpinFixture, IntegerStepsStopAtTheEndsOfTheIntegerRange) {
  spin->MinValue = spin->MaxValue = 0;  // no range: only the integer's own ends hold
  struct Case {
    const char* text;
    int increment;
    Word key;
    const char* shown;
  } cases[] = {
      {"2147483647", 1, VK_UP, "2147483647"},
      {"2147483600", 100, VK_UP, "2147483647"},
      {"-2147483648", 1, VK_DOWN, "-2147483648"},
      {"-2147483600", 100, VK_DOWN, "-2147483648"},
      {"5", -2147483647 - 1, VK_DOWN, "2147483647"},
      {"41", 1, VK_UP, "42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    spin->Increment = c.increment;
    spin->SetText(c.text);
    Key(c.key);
    EXPECT_EQ(spin->Text(), c.shown);
  }
}

TEST_F(SpinFixture, FloatValueShowsItsPrecisionWithTheRegionalSeparator) {
  FormatSettings.DecimalSeparator = ',';
  FormatSettings.ThousandSeparator = '.';
  spin->SetSpinType(sptFloat);
  spin->SetPrecision(2);
  spin->SetFloatValue(3.14159);
  EXPECT_EQ(spin->Text(), "3,14");
  EXPECT_DOUBLE_EQ(spin->FloatValue(), 3.14);
  spin->SetPrecision(0);
  spin->SetFloatValue(2.5);
  EXPECT_EQ(spin->Text(), "2,5");
  spin->SetFloatValue(250);  // above MaxFloatValue
  EXPECT_EQ(spin->Text(), "100");
  spin->SetText("x");
  EXPECT_DOUBLE_EQ(spin->FloatValue(), 0);
  // PageUp steps by one, Up by IncrementFloat.
  spin->SetFloatValue(1);
  Key(VK_PRIOR);
  EXPECT_EQ(spin->Text(), "2");
  Key(VK_UP);
  EXPECT_EQ(spin->Text(), "2,1");
  Key(VK_NEXT);
  EXPECT_EQ(spin->Text(), "1,1");
}

TEST_F(SpinFixture, TimeStepsTheUnitUnderTheCaretAndWrapsWithinTheDay) {
  spin->SetSpinType(sptTime);
  struct Case {
    const char* from;
    int caret;
    Word key;
    const char* shown;
  };
  const Case cases[] = {
      {"23:30:00", 0, VK_UP, "00:30:00"},   // hours, over midnight
      {"23:30:00", 1, VK_DOWN, "22:30:00"},
      {"00:30:00", 0, VK_DOWN, "23:30:00"},  // back over midnight
      {"10:59:00", 3, VK_UP, "11:00:00"},    // minutes
      {"10:00:00", 4, VK_DOWN, "09:59:00"},
      {"10:00:59", 6, VK_UP, "10:01:00"},    // seconds
      {"00:00:00", 7, VK_DOWN, "23:59:59"},
  };
  for (const Case& c : cases) {
    spin->SetText(c.from);
    Caret(c.caret);
    Key(c.key);
    EXPECT_EQ(spin->Text(), c.shown) << c.from << " caret " << c.caret;
    EXPECT_EQ(spin->SelStart(), c.caret) << "the caret stays in its field";
  }
  // Without seconds the text is h:nn and everything after the hours is minutes.
  spin->ShowSeconds = false;
  spin->SetText("9:15");
  Caret(3);
  Key(VK_UP);
  EXPECT_EQ(spin->Text(), "9:16");
  spin->SetText("nonsense");
  EXPECT_DOUBLE_EQ(spin->TimeValue(), 0);
}

TEST_F(SpinFixture, TimeStepsOfADayOrMoreAreRefusedByTheTimeEncoding) {
  spin->SetSpinType(sptTime);
  spin->SetText("10:00:00");
  spin->IncrementHours = 24;
  Caret(0);
  EXPECT_THROW(spin->UpClick(false), EConvertError);
  spin->IncrementHours = 1;
  spin->IncrementMinutes = 60;
  Caret(4);
  EXPECT_THROW(spin->DownClick(false), EConvertError);
  EXPECT_EQ(spin->Text(), "10:00:00");
}

TEST_F(SpinFixture, DateStepsTheFieldUnderTheCaretInTheRegionalOrder) {
  spin->SetSpinType(sptDate);
  struct Case {
    const char* format;
    const char* from;
    int caret;
    Word key;
    const char* shown;
  };
  const Case cases[] = {
      {"mm/dd/yyyy", "01/31/2024", 0, VK_UP, "02/29/2024"},   // month first; the day kept to the month
      {"mm/dd/yyyy", "01/31/2024", 3, VK_UP, "02/01/2024"},   // the day field
      {"mm/dd/yyyy", "01/31/2024", 8, VK_DOWN, "01/31/2023"},  // the year
      {"dd/mm/yyyy", "31/01/2024", 0, VK_UP, "01/02/2024"},   // day first
      {"dd/mm/yyyy", "31/12/2024", 4, VK_UP, "31/01/2025"},   // month over the year's end
      {"yyyy/mm/dd", "2024/01/31", 2, VK_UP, "2025/01/31"},   // year first: the first field is the year
      {"yyyy/mm/dd", "2024/01/31", 9, VK_DOWN, "2024/01/30"},
  };
  for (const Case& c : cases) {
    FormatSettings.ShortDateFormat = c.format;
    spin->SetText(c.from);
    Caret(c.caret);
    Key(c.key);
    EXPECT_EQ(spin->Text(), c.shown) << c.format << " " << c.from << " caret " << c.caret;
  }
  // A year step from 29 February to a year without one is a date-encoding error.
  FormatSettings.ShortDateFormat = "mm/dd/yyyy";
  spin->SetText("02/29/2024");
  Caret(8);
  EXPECT_THROW(spin->UpClick(false), EConvertError);
}

TEST_F(SpinFixture, DateValueOfAnEmptyOrZeroTextIsNowAndClampsToItsRange) {
  TManualClock clock(EncodeDate(2025, 6, 1) + 0.25);
  SetClockSource(&clock);
  spin->SetSpinType(sptDate);
  spin->SetText("0");
  EXPECT_DOUBLE_EQ(spin->DateValue(), clock.Now());
  spin->MinDateValue = EncodeDate(2025, 1, 1);
  spin->MaxDateValue = EncodeDate(2025, 12, 31);
  spin->SetText("garbage");
  EXPECT_DOUBLE_EQ(spin->DateValue(), spin->MinDateValue);
  spin->SetDateValue(EncodeDate(2030, 1, 1));
  EXPECT_EQ(spin->Text(), "12/31/2025");
  SetClockSource(nullptr);
}

struct CharCase {
  const char* name;
  TZirSpinType type;
  int precision;
  const char* text;
  int selStart, selLength;
  char key;
  bool accepted;
};

TEST_F(SpinFixture, TypedCharactersAreCheckedAndRefusedOnesBeep) {
  const CharCase cases[] = {
      {"digit", sptNormal, 0, "12", 2, 0, '3', true},
      {"letter", sptNormal, 0, "12", 2, 0, 'a', false},
      {"minus at the start", sptNormal, 0, "12", 0, 0, '-', true},
      {"minus after the first character", sptNormal, 0, "12", 1, 0, '-', false},
      {"second minus", sptNormal, 0, "-12", 0, 0, '-', false},
      {"minus over the selected minus", sptNormal, 0, "-12", 0, 1, '-', true},
      {"decimal point in an integer", sptNormal, 0, "12", 2, 0, '.', false},
      {"Ctrl+C in an integer edit", sptNormal, 0, "12", 2, 0, '\x03', true},
      {"decimal point", sptFloat, 0, "12", 2, 0, '.', true},
      {"second decimal point", sptFloat, 0, "1.2", 3, 0, '.', false},
      {"decimal point over the selected one", sptFloat, 0, "1.2", 1, 1, '.', true},
      {"thousand separator", sptFloat, 0, "12", 2, 0, ',', false},
      {"digit within precision", sptFloat, 2, "1.2", 3, 0, '5', true},
      {"digit beyond precision", sptFloat, 2, "1.25", 4, 0, '5', false},
      {"digit before the point", sptFloat, 2, "1.25", 0, 0, '5', true},
      {"time separator in a date", sptDate, 0, "01/0", 4, 0, ':', false},
      {"date separator in a date", sptDate, 0, "01", 2, 0, '/', true},
      {"second time separator", sptTime, 0, "10:1", 4, 0, ':', true},
      {"third time separator", sptTime, 0, "10:10:1", 7, 0, ':', false},
      {"Enter", sptNormal, 0, "1", 1, 0, '\r', false},
  };
  for (const CharCase& c : cases) {
    spin->SetSpinType(c.type);
    spin->SetPrecision(c.precision);
    spin->SetText(c.text);
    spin->SetSelStart(c.selStart);
    spin->SetSelLength(c.selLength);
    char key = c.key;
    Application->Hooks.Beeps = 0;
    EXPECT_EQ(spin->IsValidChar(key), c.accepted) << c.name;
    if (c.key >= 32) {
      spin->SetText(c.text);
      spin->SetSelStart(c.selStart);
      spin->SetSelLength(c.selLength);
      Char(c.key);
      EXPECT_EQ(Application->Hooks.Beeps, c.accepted ? 0 : 1) << c.name;
      if (c.selLength == 0) {
        EXPECT_EQ(spin->Text() != c.text, c.accepted) << c.name;
      }
    }
  }
}

// A character of several bytes arrives one WM_CHAR per byte; none of the edit's types takes
// one, and each is refused whole with one beep, between digits that are kept.
TEST_F(SpinFixture, ACharacterOfSeveralBytesIsRefusedWholeWithOneBeep) {
  for (TZirSpinType type : {sptNormal, sptFloat, sptDate, sptTime}) {
    spin->SetSpinType(type);
    for (const THostileText& h : HostileTexts()) {
      if (h.Text.size() > 200) continue;
      SCOPED_TRACE(String(h.Name) + ", type " + IntToStr(type));
      spin->SetText("");
      for (const String& c : Utf8Characters(h.Text)) {
        const String before = spin->Text();
        Application->Hooks.Beeps = 0;
        for (char b : c) Char(b);
        ASSERT_TRUE(IsValidUtf8(spin->Text())) << "after " << c;
        if (c.size() == 1) continue;
        EXPECT_EQ(Application->Hooks.Beeps, 1) << c;
        EXPECT_EQ(spin->Text(), before) << c;
      }
      EXPECT_TRUE(std::all_of(spin->Text().begin(), spin->Text().end(),
                              [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
          << spin->Text();
    }
  }
}

TEST_F(SpinFixture, ADisabledEditorOnlySpinsAndAReadOnlyOneOnlyBeeps) {
  spin->EditorEnabled = false;
  spin->SetText("5");
  char backspace = '\b';
  EXPECT_FALSE(spin->IsValidChar(backspace));
  Char('7');
  Key(VK_DELETE);
  EXPECT_EQ(spin->Text(), "5");
  Key(VK_UP);
  EXPECT_EQ(spin->Text(), "6");
  EXPECT_EQ(spin->SelLength(), 1) << "a disabled editor selects the value it shows";
  spin->SetReadOnly(true);
  Application->Hooks.Beeps = 0;
  Key(VK_UP);
  spin->DownClick(true);
  EXPECT_EQ(spin->Text(), "6");
  EXPECT_EQ(Application->Hooks.Beeps, 2);
}

TEST_F(SpinFixture, KeypadPointTypesTheRegionalSeparatorAndReturnCanActAsTab) {
  FormatSettings.DecimalSeparator = ',';
  FormatSettings.ThousandSeparator = '.';
  spin->SetSpinType(sptFloat);
  spin->SetText("1");
  spin->SetSelStart(1);
  spin->ExcelStyleDecimalSeparator = true;
  Char('.', LPARAM{1} << 22);
  EXPECT_EQ(spin->Text(), "1,");
  std::vector<Word> seen;
  spin->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { seen.push_back(Key); };
  spin->ReturnIsTab = true;
  Key(VK_RETURN);
  EXPECT_TRUE(seen.empty());
  Application->ProcessMessages();
  EXPECT_EQ(seen, std::vector<Word>{VK_TAB});
}

// Enter on a spin edit whose Return is Tab moves the focus on to the next control, as Tab does.
TEST(SpinEditOnAForm, EnterAsTabMovesToTheNextControl) {
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  auto* spin = New<TZirSpinEdit>(form.get());
  spin->SetParent(form.get());
  auto* next = New<TZirSpinEdit>(form.get());
  next->SetParent(form.get());
  next->SetTop(40);
  spin->ReturnIsTab = true;
  form->Show();
  spin->SetFocus();
  ASSERT_TRUE(spin->Focused());
  KeyInput(spin, WM_KEYDOWN, VK_RETURN);
  KeyInput(spin, WM_CHAR, '\r');
  KeyInput(spin, WM_KEYUP, VK_RETURN);
  Application->ProcessMessages();
  EXPECT_TRUE(next->Focused());
}

// On a shown form, every character of the hostile texts typed through the key path (key down,
// its bytes, key up) or composed by the input method, alone or a word at once, is refused whole
// with one beep; a paste through the edit's own view puts the text in whole, and none while the
// editor is disabled.
TEST(SpinEditOnAForm, TypedComposedAndPastedTextKeepsWholeCharacters) {
  Application->SetViewsEnabled(true);
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  auto* spin = New<TZirSpinEdit>(form.get());
  spin->SetParent(form.get());
  form->Show();
  spin->SetFocus();
  ASSERT_TRUE(spin->Focused());
  enum TWay { Keys, ComposedOneByOne, ComposedAtOnce, Pasted, PastedDisabled };
  for (TZirSpinType type : {sptNormal, sptFloat, sptDate, sptTime}) {
    spin->SetSpinType(type);
    for (const THostileText& h : HostileTexts()) {
      String typed;
      int typedBeeps = 0;
      for (TWay way : {Keys, ComposedOneByOne, ComposedAtOnce, Pasted, PastedDisabled}) {
        SCOPED_TRACE(String(h.Name) + ", type " + IntToStr(type) + ", way " + IntToStr(way));
        spin->EditorEnabled = way != PastedDisabled;
        spin->SetText("");
        Application->Hooks.Beeps = 0;
        switch (way) {
          case Keys:
            for (const String& c : Utf8Characters(h.Text)) {
              const String before = spin->Text();
              const int beeps = Application->Hooks.Beeps;
              RealTypeCharacter(c);
              ASSERT_TRUE(IsValidUtf8(spin->Text())) << "after " << c;
              if (c.size() == 1) continue;
              EXPECT_EQ(Application->Hooks.Beeps - beeps, 1) << c;
              EXPECT_EQ(spin->Text(), before) << c;
            }
            break;
          case ComposedOneByOne:
            for (const String& c : Utf8Characters(h.Text)) ASSERT_TRUE(InputMethodCommit(spin, c));
            break;
          case ComposedAtOnce: ASSERT_TRUE(InputMethodCommit(spin, h.Text)); break;
          case Pasted:
          case PastedDisabled: ASSERT_TRUE(RealPasteText(spin, h.Text)); break;
        }
        const String text = spin->Text();
        EXPECT_TRUE(IsValidUtf8(text)) << text;
        if (way == Pasted) {
          EXPECT_EQ(text, h.Text);
        } else if (way == PastedDisabled) {
          EXPECT_EQ(text, "");
        } else {
          EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
              << text;
          // What the input method composes meets the rules typed characters meet.
          if (way == Keys) {
            typed = text;
            typedBeeps = Application->Hooks.Beeps;
          } else {
            EXPECT_EQ(text, typed);
            EXPECT_EQ(Application->Hooks.Beeps, typedBeeps);
          }
        }
      }
    }
  }
}

TEST_F(SpinFixture, LeavingPutsAValueTypedOutsideTheRangeBackIntoIt) {
  spin->SetText("250");
  spin->Perform(CM_EXIT, 0, 0);
  EXPECT_EQ(spin->Text(), "100");
  spin->SetText("50");
  spin->Perform(CM_EXIT, 0, 0);
  EXPECT_EQ(spin->Text(), "50");
}

// Every hostile number typed into the integer and the real edit: nothing raises; leaving puts
// what lies outside 0..100 back into it, digits past the 32-bit range included; without a range
// a step goes on from the nearest end of the integers, not from the fallback.
TEST_F(SpinFixture, HostileNumbersTypedAreClampedOnLeavingAndStepFromTheirEnd) {
  for (const THostileNumber& n : kHostileNumbers) {
    for (TZirSpinType type : {sptNormal, sptFloat}) {
      SCOPED_TRACE(String(n.Name) + (type == sptFloat ? " real" : " integer"));
      spin->MinValue = 0;
      spin->MaxValue = 100;
      spin->MinFloatValue = 0;
      spin->MaxFloatValue = 100;
      spin->SetSpinType(type);
      spin->SetText("");
      // The keys a person types; the integer edit takes only the digit texts.
      for (char c : String(n.Text)) Char(c);
      const String typed = spin->Text();
      EXPECT_NO_THROW(spin->Perform(CM_EXIT, 0, 0));
      // Letters and exponents are refused as they are typed; a number typed whole is clamped.
      if (typed == n.Text && n.Value > 100) {
        EXPECT_EQ(spin->Text(), "100");
      }
      if (typed == n.Text && n.Value < 0) {
        EXPECT_EQ(spin->Text(), "0");
      }
      spin->MinValue = spin->MaxValue = 0;
      spin->MinFloatValue = spin->MaxFloatValue = 0;
      spin->SetText(n.Text);
      EXPECT_NO_THROW(Key(VK_UP));
      if (type == sptNormal && n.Digits && n.Value > 2147483647.0) {
        EXPECT_EQ(spin->Text(), "2147483647");
      }
    }
  }
  spin->SetSpinType(sptNormal);
  spin->SetText("-99999999999");
  Key(VK_DOWN);
  EXPECT_EQ(spin->Text(), "-2147483648");
}

// A real value written or stepped into a range lands inside it, whatever it was: no number
// (NaN) stands for the range's low end, the infinities for the ends they point at.
TEST_F(SpinFixture, HostileRealValuesWrittenOrSteppedLandInTheRange) {
  spin->SetSpinType(sptFloat);
  spin->MinFloatValue = 0;
  spin->MaxFloatValue = 100;
  for (const THostileNumber& n : kHostileNumbers) {
    SCOPED_TRACE(n.Name);
    spin->SetFloatValue(n.Value);
    const double shown = spin->FloatValue();
    EXPECT_TRUE(shown >= 0 && shown <= 100) << spin->Text();
    if (std::isnan(n.Value)) {
      EXPECT_EQ(spin->Text(), "0");
    }
    spin->SetText(n.Text);
    for (Word key : {Word(VK_UP), Word(VK_DOWN)}) {
      Key(key);
      const double stepped = spin->FloatValue();
      EXPECT_TRUE(stepped >= 0 && stepped <= 100) << spin->Text();
    }
  }
}

// Transparent spin buttons stand on the edit's colour and, flat and at rest, leave what lies
// under them; opaque ones paint their background in the button face.
TEST_F(SpinFixture, SpinTransparentLeavesTheButtonsBackgroundToTheEdit) {
  const TColor editColour = 0x00FFFF;
  spin->SetColor(editColour);
  spin->SetSpinFlat(true);
  auto count = [](TBitmap& B, TColor Colour) {
    int n = 0;
    for (int y = 0; y < B.Height(); ++y)
      for (int x = 0; x < B.Width(); ++x) n += B.Canvas()->Pixel(x, y) == Colour ? 1 : 0;
    return n;
  };
  for (const bool transparent : {false, true}) {
    spin->SetSpinTransparent(transparent);
    TZirSpinButton* button = spin->Button();
    TBitmap face(button->Width(), button->Height());
    button->PaintTo(face.Canvas());
    TRivTimerSpeedButton* up = button->UpButton();
    TBitmap under(up->Width(), up->Height());
    under.Canvas()->Brush()->SetColor(clRed);
    under.Canvas()->FillRect(Rect(0, 0, up->Width(), up->Height()));
    up->PaintTo(under.Canvas());
    if (transparent) {
      EXPECT_GT(count(face, editColour), 0) << "the edit's colour behind the buttons";
      EXPECT_GT(count(under, clRed), up->Width() * up->Height() / 2) << "what lay under the button stays";
    } else {
      EXPECT_EQ(count(face, editColour), 0);
      EXPECT_EQ(count(under, clRed), 0) << "an opaque button paints its whole background";
    }
  }
}

// The up and down buttons paint as plain speed buttons: a flat one shows its face only while
// the mouse is over it; the left and right arrows of a horizontal spin always show theirs.
TEST_F(SpinFixture, FlatSpinButtonsShowTheirFaceOnlyUnderTheMouse) {
  const TColor shadow = ColorToRGB(clBtnShadow);
  struct Case {
    const char* Name;
    TSpinDirection Direction;
    bool Flat, Hot, Face;
  } const cases[] = {
      {"flat at rest", spVertical, true, false, false},
      {"flat under the mouse", spVertical, true, true, true},
      {"raised at rest", spVertical, false, false, true},
      {"horizontal flat at rest", spHorizontal, true, false, true},
  };
  for (const Case& k : cases) {
    spin->SetDirection(k.Direction);
    spin->SetSpinFlat(k.Flat);
    TRivTimerSpeedButton* up = spin->Button()->UpButton();
    up->Perform(k.Hot ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
    TBitmap face(up->Width(), up->Height());
    up->PaintTo(face.Canvas());
    int edge = 0;
    for (int y = 0; y < face.Height(); ++y)
      for (int x = 0; x < face.Width(); ++x) edge += face.Canvas()->Pixel(x, y) == shadow ? 1 : 0;
    EXPECT_EQ(edge > 0, k.Face) << k.Name;
    up->Perform(CM_MOUSELEAVE, 0, 0);
  }
}

TEST_F(SpinFixture, SpinButtonsClickAndRepeatWhileHeld) {
  TManualClock clock;
  SetClockSource(&clock);
  TRivTimerSpeedButton* up = spin->Button()->UpButton();
  TRivTimerSpeedButton* down = spin->Button()->DownButton();
  auto press = [](TControl* b, UINT msg) { b->Perform(msg, MK_LBUTTON, MakeLParam(2, 2)); };
  press(down, WM_LBUTTONDOWN);
  press(down, WM_LBUTTONUP);
  spin->SetText("10");
  press(up, WM_LBUTTONDOWN);
  ASSERT_NE(up->RepeatTimer(), nullptr);
  clock.Advance(399);
  Application->ProcessMessages();
  EXPECT_EQ(spin->Text(), "10");
  clock.Advance(1);
  Application->ProcessMessages();
  EXPECT_EQ(spin->Text(), "11");
  for (int i = 0; i < 3; ++i) {
    clock.Advance(100);
    Application->ProcessMessages();
  }
  EXPECT_EQ(spin->Text(), "14");
  press(up, WM_LBUTTONUP);  // the release is a click of its own
  clock.Advance(1000);
  Application->ProcessMessages();
  EXPECT_EQ(spin->Text(), "15");
  SetClockSource(nullptr);
}

TEST(SpinButton, LaysOutItsButtonsByDirectionAndAnswersItsKeys) {
  std::unique_ptr<TPanel> parent{New<TPanel>(nullptr)};
  auto* b = New<TZirSpinButton>(parent.get());
  b->SetParent(parent.get());
  EXPECT_EQ(b->Width(), 15);
  EXPECT_EQ(b->Height(), 25);
  EXPECT_EQ(b->UpButton()->BoundsRect(), Rect(0, 0, 15, 12));
  EXPECT_EQ(b->DownButton()->BoundsRect(), Rect(0, 11, 15, 25));
  EXPECT_FALSE(b->UpGlyph()->Empty());
  b->SetWidth(4);
  EXPECT_EQ(b->Width(), 15) << "never narrower than 15";
  b->SetDirection(spHorizontal);
  EXPECT_EQ(b->Width(), 20);
  EXPECT_EQ(b->UpButton()->ButtonDirection, bdRight);
  EXPECT_EQ(b->DownButton()->ButtonDirection, bdLeft);
  EXPECT_EQ(b->DownButton()->BoundsRect(), Rect(0, 0, 10, 25));
  EXPECT_EQ(b->UpButton()->BoundsRect(), Rect(11, 0, 21, 25));
  b->SetDirection(spVertical);
  EXPECT_EQ(b->Width(), 15);
  EXPECT_EQ(b->UpButton()->ButtonDirection, bdUp);

  std::vector<String> clicks;
  b->OnUpClick = [&](TObject*) { clicks.push_back("up"); };
  b->OnDownClick = [&](TObject*) { clicks.push_back("down"); };
  b->TabStop = true;
  EXPECT_EQ(b->FocusedButton(), b->UpButton());
  SendMessage(b->Handle(), WM_KEYDOWN, VK_SPACE, 0);
  SendMessage(b->Handle(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(b->FocusedButton(), b->DownButton());
  EXPECT_TRUE(b->DownButton()->TimeBtnState.Contains(tbFocusRect));
  EXPECT_FALSE(b->UpButton()->TimeBtnState.Contains(tbFocusRect));
  SendMessage(b->Handle(), WM_KEYDOWN, VK_SPACE, 0);
  SendMessage(b->Handle(), WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(clicks, (std::vector<String>{"up", "down", "down", "up"}));
  EXPECT_EQ(b->Perform(WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  // Setting no glyph brings the drawn arrow back.
  b->SetUpGlyph(nullptr);
  EXPECT_FALSE(b->UpGlyph()->Empty());
}

}  // namespace
