// The rich edit's RTF subset: reading fonts, colours, styles, paragraphs and escapes, writing
// what it reads, the edit's lines, selection looks and required size, and its editing keys.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "classlib/Clipbrd.h"
#include "classlib/RichEdit.h"
#include "classlib/Streams.h"
#include "classlib/WinApi.h"

namespace {

// The font table and the generator group give no runs of their own, and \fs24 counts half points,
// so the first run reads size 12. A new run starts wherever the look changes, so the bold group
// splits "a", "b" and "c".
TEST(RTF, ReadsControlWordsGroupsAndEscapes) {
  const TRichRun base;
  const TRichDocument doc = ReadRTF(
      "{\\rtf1{\\fonttbl\\f0 Courier;\\f1 Arial;}{\\*\\generator x;}{\\colortbl;\\red0\\green128\\blue0;}"
      "\\f1\\fs24 a{\\b b}c\\line \\cf1 d\\{\\}\\\\\\tab\\u8364?\\'e9}",
      base);
  ASSERT_EQ(doc.size(), 4u);
  EXPECT_EQ(doc[0].Text, "a");
  EXPECT_EQ(doc[0].FontName, "Arial");
  EXPECT_EQ(doc[0].FontSize, 12);
  EXPECT_EQ(doc[1].Text, "b");
  EXPECT_TRUE(doc[1].Style.Contains(fsBold));
  // \line adds "\n" to the run it ends instead of starting a new one.
  EXPECT_EQ(doc[2].Text, "c\n");
  EXPECT_TRUE(doc[2].Style.Empty()) << "the group's bold ends with it";
  EXPECT_EQ(doc[3].Text, "d{}\\\t\u20AC\u00E9");
  // \cf1 picks the colour table's second entry, because the empty first entry holds index 0; green
  // 128 lands in bits 8 to 15.
  EXPECT_EQ(doc[3].Color, 0x008000);
}

TEST(RTF, WritingThenReadingGivesTheSameRuns) {
  TRichDocument doc(3);
  doc[0].Text = "one {x}\n";
  doc[0].FontName = "DejaVu Sans";
  doc[1].Text = "zwei ü";
  doc[1].Color = 0x123456;
  doc[1].Style = TFontStyles{fsItalic, fsUnderline};
  doc[2].Text = "three \xF0\x9F\x98\x80 \xF0\x9D\x84\x9E";  // characters past 16 bits: two UTF-16 units each
  doc[2].FontSize = 20;
  doc[2].Style = TFontStyles{fsStrikeOut};
  const TRichDocument back = ReadRTF(WriteRTF(doc), TRichRun{});
  ASSERT_EQ(back.size(), doc.size());
  for (size_t i = 0; i < doc.size(); ++i) {
    EXPECT_EQ(back[i].Text, doc[i].Text);
    EXPECT_TRUE(back[i].SameLook(doc[i])) << i;
  }
}

TEST(RichEdit, LinesSelectionAndRequiredSize) {
  std::unique_ptr<TRichEdit> edit(New<TRichEdit>(nullptr));
  TMemoryStream in;
  const String text = "first\r\nsecond line";
  in.WriteBuffer(text.data(), static_cast<Integer>(text.size()));
  in.SetPosition(0);
  edit->Lines()->LoadFromStream(in);
  ASSERT_EQ(edit->Lines()->Count(), 2);
  EXPECT_EQ(edit->Lines()->Strings(1), "second line");
  // "first" has five characters and the line break counts as one, so 6 is the first character of
  // "second".
  edit->SetSelStart(6);
  edit->SetSelLength(6);
  edit->SelAttributes()->SetColor(0x0000FF);
  // Colouring "second" splits the document into the part before it, the selection and " line".
  ASSERT_EQ(edit->Document().size(), 3u);
  EXPECT_EQ(edit->Document()[1].Text, "second");
  EXPECT_EQ(edit->Document()[1].Color, 0x0000FF);
  edit->SetWordWrap(false);
  const int oneLine = edit->ReqHeight();
  EXPECT_GT(edit->ReqWidth(), 0);
  // Wrapping is turned on only after the width shrinks to 30, so the height measured with wrapping
  // off stays the one-line reference.
  edit->SetBounds(0, 0, 30, 100);
  edit->SetWordWrap(true);
  EXPECT_GT(edit->ReqHeight(), oneLine) << "wrapped into more lines";
}

}  // namespace

namespace {

// The runs as text, bold ones between asterisks: "*ab*cd".
String RunsMarked(const TRichDocument& Doc) {
  // Each bold run gets its own asterisks, so adjacent runs show where the document is split, as in
  // "*ab*cd*b*c".
  String out;
  for (const TRichRun& run : Doc) out += run.Style.Contains(fsBold) ? "*" + run.Text + "*" : run.Text;
  return out;
}

void PressIn(TRichEdit* Edit, Word Key, TShiftState Shift = TShiftState()) {
  // The modifier state is set before the key messages so the edit reads Shift or Ctrl as held. It
  // is cleared afterwards so the next press starts with none.
  SetKeyDown(VK_SHIFT, Shift.Contains(ssShift));
  SetKeyDown(VK_CONTROL, Shift.Contains(ssCtrl));
  Edit->Perform(WM_KEYDOWN, Key, 0);
  Edit->Perform(WM_KEYUP, Key, 0);
  SetKeyDown(VK_SHIFT, false);
  SetKeyDown(VK_CONTROL, false);
}

void TypeBytes(TRichEdit* Edit, const String& Text) {
  // Each byte is its own WM_CHAR. The unsigned char cast keeps bytes above 0x7F positive, so a
  // two-byte UTF-8 character arrives as two messages.
  for (char c : Text) Edit->Perform(WM_CHAR, static_cast<unsigned char>(c), 0);
}

struct RichKeyCase {
  const char* Name;
  int SelStart;
  int SelLength;
  std::function<void(TRichEdit*)> Act;
  const char* Marked;  // the runs afterwards, bold between asterisks
  int CaretStart;
  int CaretLength;
};

const TShiftState kRichShift{ssShift};
const TShiftState kRichCtrl{ssCtrl};

// Every case starts from bold "ab" and plain "cd". For example, selection 1,2 covers "bc", and
// typing "Y" takes the bold look of "a", giving "*aY*d" with the caret at 2.
const RichKeyCase kRichKeyCases[] = {
    {"typed text takes the look before the caret", 2, 0, [](TRichEdit* e) { TypeBytes(e, "X"); }, "*abX*cd", 3, 0},
    {"typing replaces the selection", 1, 2, [](TRichEdit* e) { TypeBytes(e, "Y"); }, "*aY*d", 2, 0},
    {"a character typed as UTF-8 bytes is one character", 0, 0,
     [](TRichEdit* e) {
       TypeBytes(e, "\xC3\xA9");
       PressIn(e, VK_LEFT);
       // Positions count bytes, so one Shift+Right over the two-byte character gives a selection
       // length of 2.
       PressIn(e, VK_RIGHT, kRichShift);
     },
     "*\xC3\xA9" "ab*cd", 0, 2},
    {"Shift with the arrows selects, Backspace deletes exactly the selection", 1, 0,
     [](TRichEdit* e) {
       PressIn(e, VK_RIGHT, kRichShift);
       PressIn(e, VK_RIGHT, kRichShift);
       PressIn(e, VK_BACK);
     },
     "*a*d", 1, 0},
    {"Backspace at the start and Delete at the end change nothing", 0, 0,
     [](TRichEdit* e) {
       PressIn(e, VK_BACK);
       PressIn(e, VK_END, kRichCtrl);
       PressIn(e, VK_DELETE);
     },
     "*ab*cd", 4, 0},
    {"Delete takes the character after the caret", 1, 0, [](TRichEdit* e) { PressIn(e, VK_DELETE); }, "*a*cd", 1, 0},
    {"copy and paste keep the formatting", 1, 2,
     [](TRichEdit* e) {
       PressIn(e, 'C', kRichCtrl);
       PressIn(e, VK_END);
       PressIn(e, 'V', kRichCtrl);
     },
     "*ab*cd*b*c", 6, 0},
    {"cut takes the selection to the clipboard", 0, 3,
     [](TRichEdit* e) {
       // Cutting "abc" leaves the caret at 0. The two pastes go in at 0 and then at 3, and the
       // last pasted "c" joins the plain "d".
       PressIn(e, 'X', kRichCtrl);
       PressIn(e, VK_INSERT, kRichShift);
       PressIn(e, VK_INSERT, kRichShift);
     },
     "*ab*c*ab*cd", 6, 0},
    {"Enter starts a paragraph; Home, Up and Shift+End move by lines", 2, 0,
     [](TRichEdit* e) {
       TypeBytes(e, "\r");
       PressIn(e, VK_UP);
       PressIn(e, VK_HOME);
       PressIn(e, VK_END, kRichShift);
     },
     "*ab\n*cd", 0, 2},
    {"Ctrl+A selects everything", 1, 0, [](TRichEdit* e) { PressIn(e, 'A', kRichCtrl); }, "*ab*cd", 0, 4},
};

TEST(RichEdit, KeysEditTheTextAndKeepItsLook) {
  for (const RichKeyCase& c : kRichKeyCases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TRichEdit> edit(New<TRichEdit>(nullptr));
    edit->SetBounds(0, 0, 300, 60);
    TRichRun bold;
    bold.Text = "ab";
    bold.Style = TFontStyles{fsBold};
    TRichRun plain;
    plain.Text = "cd";
    edit->SetDocument({bold, plain});
    edit->SetSelStart(c.SelStart);
    edit->SetSelLength(c.SelLength);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    c.Act(edit.get());
    EXPECT_EQ(RunsMarked(edit->Document()), c.Marked);
    EXPECT_EQ(edit->SelStart(), c.CaretStart);
    EXPECT_EQ(edit->SelLength(), c.CaretLength);
    EXPECT_EQ(changes > 0, RunsMarked(edit->Document()) != "*ab*cd");
  }
}

TEST(RichEdit, ReadOnlyEditIgnoresTypingButCopies) {
  std::unique_ptr<TRichEdit> edit(New<TRichEdit>(nullptr));
  edit->Lines()->Add("keep");
  edit->ReadOnly = true;
  edit->SelectAll();
  TypeBytes(edit.get(), "x");
  // Typing and Delete are dropped while ReadOnly is set, but Ctrl+C still copies the selection.
  PressIn(edit.get(), VK_DELETE);
  PressIn(edit.get(), 'C', kRichCtrl);
  EXPECT_EQ(edit->Text(), "keep");
  EXPECT_EQ(Clipboard()->AsText(), "keep");
}

}  // namespace
