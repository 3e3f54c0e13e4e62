// The memo drop-down (its one-line summary, typing into the edit, applying and cancelling the
// memo) and the track-bar drop-down (the position in its range and in the text, Up and Down,
// dragging along the edit, cancelling).
#include <gtest/gtest.h>

#include <climits>

#include <memory>

#include "classlib/Clipbrd.h"
#include "classlib/ComCtrls.h"
#include "classlib/Forms.h"
#include "classlib/StringList.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/dropdowns/RivMemoDropDown.h"
#include "grid/dropdowns/RivTrackBarDropDown.h"
#include "support/HostileTexts.h"
#include "RealKeyPress.h"
#include "classlib/TextCarets.h"
#include "grid/dropdowns/RivLookupText.h"

namespace {

struct MemoDropDownFixture : ::testing::Test {
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  TRivMemoDropDown* dd = nullptr;
  void SetUp() override {
    form->SetBounds(100, 100, 400, 300);
    dd = New<TRivMemoDropDown>(form.get());
    dd->SetParent(form.get());
    dd->SetBounds(10, 10, 200, 24);
    form->Show();
    dd->SetFocus();
  }
};

TEST_F(MemoDropDownFixture, TheEditSumsUpTheText) {
  dd->MemoText()->SetText("first line\r\nsecond line");
  EXPECT_EQ(dd->EditText(), "first line...");
  dd->MemoText()->SetText(String(80, 'w'));
  const String shown = dd->EditText();
  EXPECT_LT(shown.size(), 80u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  dd->MemoText()->Clear();
  for (char c : String("abc")) KeyInput(dd, WM_CHAR, static_cast<unsigned char>(c));
  EXPECT_EQ(dd->MemoText()->Count(), 1);
  EXPECT_EQ(dd->MemoText()->Strings(0), "abc");
}

// The summary is only shown: typing past the edit's width or next to the "..." keeps every
// character typed and every hidden line, and never stores the "...".
TEST_F(MemoDropDownFixture, TypingIntoTheSummaryKeepsTheWholeText) {
  for (int i = 0; i < 60; ++i) RealKeyPress(dd, 'W', 'w');
  ASSERT_EQ(dd->MemoText()->Count(), 1);
  EXPECT_EQ(dd->MemoText()->Strings(0), String(60, 'w'));
  EXPECT_EQ(dd->EditText().substr(dd->EditText().size() - 3), "...");

  struct Case {
    int caret;  // -1: at the end of the summary
    Word key;
    char character;
    const char* lines;
  };
  const Case cases[] = {
      {-1, 'X', 'x', "first line\r\nsecond linex\r\n"},
      {0, 'A', 'A', "Afirst line\r\nsecond line\r\n"},
      {10, 0xBE, '.', "first line.\r\nsecond line\r\n"},
      {5, VK_BACK, 8, "firs line\r\nsecond line\r\n"},
  };
  for (const Case& c : cases) {
    dd->MemoText()->SetText("first line\r\nsecond line");
    ASSERT_EQ(dd->EditText(), "first line...");
    dd->SetSelStart(c.caret < 0 ? static_cast<int>(dd->EditText().size()) : c.caret);
    dd->SetSelLength(0);
    RealKeyPress(dd, c.key, c.character);
    EXPECT_EQ(dd->MemoText()->Text(), c.lines) << c.caret;
  }
  // The caret stays where the typing goes on.
  RealKeyPress(dd, 'Y', 'y');
  EXPECT_EQ(dd->MemoText()->Text(), "firsy line\r\nsecond line\r\n");
}

// The "..." only stands for the hidden lines: Backspace or Delete on one of its dots leaves
// them, and the marker comes back; only a selection over the whole marker takes them.
TEST_F(MemoDropDownFixture, DeletingADotOfTheMarkerKeepsTheHiddenLines) {
  struct Case {
    int caret, length;
    Word key;
    const char* lines;
  };
  // Text of the memo: "first line", "second line", "third"; the edit shows "first line...".
  const Case cases[] = {
      {13, 0, VK_BACK, "first line\r\nsecond line\r\nthird\r\n"},
      {11, 0, VK_BACK, "first line\r\nsecond line\r\nthird\r\n"},
      {10, 0, VK_DELETE, "first line\r\nsecond line\r\nthird\r\n"},
      {12, 0, VK_DELETE, "first line\r\nsecond line\r\nthird\r\n"},
      {11, 2, VK_DELETE, "first line\r\nsecond line\r\nthird\r\n"},
      {8, 4, VK_DELETE, "first li\r\nsecond line\r\nthird\r\n"},  // up to a dot: the line's end goes
      {10, 3, VK_DELETE, "first line\r\n"},                          // the whole marker
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.caret << "+" << c.length);
    dd->MemoText()->SetText("first line\r\nsecond line\r\nthird");
    ASSERT_EQ(dd->EditText(), "first line...");
    dd->SetSelStart(c.caret);
    dd->SetSelLength(c.length);
    RealKeyPress(dd, c.key);
    EXPECT_EQ(dd->MemoText()->Text(), c.lines);
    const String first = dd->MemoText()->Strings(0);
    EXPECT_EQ(dd->EditText(), dd->MemoText()->Count() > 1 ? first + "..." : first);
  }
}

// The summary cuts a line too wide for the edit between whole characters (a letter with its
// accents), and the drop-downs' lookup finds a text by every whole-character start of it.
TEST_F(MemoDropDownFixture, HostileTextsAreCutAndLookedUpByWholeCharacters) {
  for (const THostileText& h : HostileTexts()) {
    SCOPED_TRACE(h.Name);
    String wide;
    while (wide.size() < 300) wide += h.Text + " ";
    for (size_t drop = 0; drop < 4; ++drop) {  // the cut falls on each byte of a character in turn
      const String line = wide.substr(drop);
      if (!IsValidUtf8(line)) continue;
      dd->MemoText()->SetText(line);
      const String shown = dd->EditText();
      ASSERT_GE(shown.size(), 3u);
      const String kept = shown.substr(0, shown.size() - 3);
      EXPECT_TRUE(IsValidUtf8(shown)) << drop;
      EXPECT_EQ(line.compare(0, kept.size(), kept), 0);
      EXPECT_FALSE(IsCombiningMark(Utf8CodePointAt(line, static_cast<int>(kept.size())))) << drop;
    }
    for (int at = NextCharBoundary(h.Text, 0); at < static_cast<int>(h.Text.size()) && at < 40;
         at = NextCharBoundary(h.Text, at)) {
      const String start = h.Text.substr(0, static_cast<size_t>(at));
      EXPECT_TRUE(LookupStartsWith(h.Text, start, true)) << start;
      EXPECT_TRUE(LookupStartsWith(h.Text, start, false)) << start;
    }
  }
}

// A paste puts the edit's text in whole: it lands where it was pasted, and the "..." and the
// text it stands for stay out of it.
TEST_F(MemoDropDownFixture, APasteIntoTheSummaryKeepsTheHiddenText) {
  struct Case {
    String text;
    int caret;  // -1: at the end of the summary
    String lines;
  };
  const String wide(80, 'w');
  const Case cases[] = {
      {"first line\r\nsecond line", -1, "first line\r\nsecond lineZZ\r\n"},
      {"first line\r\nsecond line", 5, "firstZZ line\r\nsecond line\r\n"},
      {"first line\r\nsecond line", 10, "first lineZZ\r\nsecond line\r\n"},
      {wide, -1, wide + "ZZ\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caret);
    dd->MemoText()->SetText(c.text);
    dd->SetSelStart(c.caret < 0 ? static_cast<int>(dd->EditText().size()) : c.caret);
    dd->SetSelLength(0);
    Clipboard()->SetAsText("ZZ");
    dd->Perform(WM_PASTE, 0, 0);
    EXPECT_EQ(dd->MemoText()->Text(), c.lines);
  }
}

TEST_F(MemoDropDownFixture, CancellingKeepsTheTextAndClosingTakesTheMemo) {
  dd->MemoText()->SetText("one\r\ntwo");
  dd->ShowDropDown();
  ASSERT_TRUE(dd->DropDownForm()->Visible());
  dd->Memo()->Lines()->SetText("changed");
  dd->HideDropDown(true);
  EXPECT_EQ(dd->MemoText()->Text(), "one\r\ntwo\r\n");
  EXPECT_EQ(dd->EditText(), "one...");
  dd->ShowDropDown();
  dd->Memo()->Lines()->SetText("new\r\nlines");
  Word f4 = VK_F4;
  dd->ControlKeyDown(f4, TShiftState());
  EXPECT_FALSE(dd->DropDownForm()->Visible());
  EXPECT_EQ(dd->MemoText()->Text(), "new\r\nlines\r\n");
  EXPECT_EQ(dd->EditText(), "new...");
  // Enter stays with the memo: it makes a new line there.
  dd->ShowDropDown();
  Word enter = VK_RETURN;
  dd->ControlKeyDown(enter, TShiftState());
  EXPECT_TRUE(dd->DropDownForm()->Visible());
  dd->HideDropDown(false);
}

struct TrackBarDropDownFixture : ::testing::Test {
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  TRivTrackBarDropDown* dd = nullptr;
  void SetUp() override {
    form->SetBounds(100, 100, 400, 300);
    dd = New<TRivTrackBarDropDown>(form.get());
    dd->SetParent(form.get());
    dd->SetBounds(10, 10, 200, 24);
    form->Show();
    dd->SetFocus();
  }
};

TEST_F(TrackBarDropDownFixture, ThePositionStaysInItsRangeWithTheTextInStep) {
  EXPECT_EQ(dd->Text(), "0");
  for (int i = 1; i <= 12; ++i) KeyInput(dd, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(dd->Position(), 10);
  EXPECT_EQ(dd->Text(), "10");
  KeyInput(dd, WM_KEYDOWN, VK_UP);
  EXPECT_EQ(dd->Position(), 9);
  dd->SetPosition(50);
  EXPECT_EQ(dd->Position(), 10);
  EXPECT_EQ(dd->Text(), "10");
  dd->SetPosition(-3);
  EXPECT_EQ(dd->Text(), "0");
  dd->AssignText("abc");
  EXPECT_EQ(dd->Position(), 0) << "a text that is no number keeps the position";
  dd->AssignText("7");
  EXPECT_EQ(dd->Position(), 7);
}

// A read-only track bar keeps its value: neither Up and Down nor a drag along the edit move it.
TEST_F(TrackBarDropDownFixture, AReadOnlyTrackBarKeepsItsPosition) {
  dd->SetPosition(5);
  dd->SetReadOnly(true);
  KeyInput(dd, WM_KEYDOWN, VK_DOWN);
  KeyInput(dd, WM_KEYDOWN, VK_UP);
  KeyInput(dd, WM_KEYDOWN, VK_UP);
  dd->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(10, 5));
  dd->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(30, 5));
  dd->Perform(WM_LBUTTONUP, 0, MakeLParam(30, 5));
  EXPECT_EQ(dd->Position(), 5);
  EXPECT_EQ(dd->EditText(), "5");
  EXPECT_FALSE(dd->DropDownForm()->Visible());
}

// At the ends of the 32-bit range a step past the end stays at the end, under the keys as under
// a drag, before and after the pop-up has made its track bar.
TEST_F(TrackBarDropDownFixture, StepsAtTheEndsOfTheIntegerRangeStayThere) {
  for (bool opened : {false, true}) {
    SCOPED_TRACE(opened);
    if (opened) {
      dd->ShowDropDown();
      dd->HideDropDown(false);
    }
    dd->SetMin(INT_MIN);
    dd->SetMax(INT_MAX);
    dd->SetFrequency(5);
    dd->SetPosition(INT_MAX - 2);
    KeyInput(dd, WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(dd->Position(), INT_MAX - 2);
    dd->SetPosition(INT_MIN + 2);
    KeyInput(dd, WM_KEYDOWN, VK_UP);
    EXPECT_EQ(dd->Position(), INT_MIN + 2);
    dd->SetPageSize(1);
    dd->SetPosition(INT_MAX - 2);
    dd->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(10, 5));
    dd->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(20, 5));
    dd->Perform(WM_LBUTTONUP, 0, MakeLParam(20, 5));
    EXPECT_EQ(dd->Position(), INT_MAX);
    dd->SetPosition(INT_MIN + 2);
    dd->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(20, 5));
    dd->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(10, 5));
    dd->Perform(WM_LBUTTONUP, 0, MakeLParam(10, 5));
    EXPECT_EQ(dd->Position(), INT_MIN);
    EXPECT_EQ(dd->Text(), IntToStr(INT_MIN));
  }
}

TEST_F(TrackBarDropDownFixture, DraggingAlongTheEditStepsByThePageSize) {
  auto move = [this](int x) { dd->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(x, 5)); };
  dd->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(10, 5));
  move(17);
  EXPECT_EQ(dd->Position(), 3);
  for (int x = 18; x <= 21; ++x) move(x);
  EXPECT_EQ(dd->Position(), 5) << "slow moves add up";
  dd->Perform(WM_LBUTTONUP, 0, MakeLParam(21, 5));
  dd->SetPageSize(0);
  dd->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(10, 5));
  move(8);
  EXPECT_EQ(dd->Position(), 3) << "a page size of 0 counts as 1";
  dd->Perform(WM_LBUTTONUP, 0, MakeLParam(8, 5));
  dd->HideDropDown(false);
}

TEST_F(TrackBarDropDownFixture, ThePopupsTrackBarSetsThePositionAndCancelPutsItBack) {
  dd->SetPosition(4);
  dd->ShowDropDown();
  ASSERT_NE(dd->TrackBar(), nullptr);
  int changes = 0;
  dd->OnTrackChange = [&changes](TObject*) { ++changes; };
  dd->TrackBar()->SetPosition(8);
  EXPECT_EQ(dd->Position(), 8);
  EXPECT_EQ(dd->Text(), "8");
  EXPECT_EQ(changes, 1);
  dd->HideDropDown(true);
  EXPECT_EQ(dd->Position(), 4);
  EXPECT_EQ(dd->Text(), "4");
  dd->ShowDropDown();
  dd->TrackBar()->SetPosition(6);
  dd->HideDropDown(false);
  EXPECT_EQ(dd->Position(), 6);
}

}  // namespace
