// Typing into the rich edit: the caret and the selection, the editing keys, characters typed as
// UTF-8 bytes, the mouse and the clipboard.
#include <algorithm>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Caret.h"
#include "classlib/Clipbrd.h"
#include "classlib/RichEdit.h"
#include "classlib/SysUtils.h"
#include "classlib/TextCarets.h"
#include "classlib/WinApi.h"

namespace {

// The clipboard format name under which the selection is also stored as RTF, and the one pasting
// reads rich text from first.
const char* const kRichTextFormat = "Rich Text Format";

// Only space, paragraph end and tab separate words; every other byte, including punctuation and
// UTF-8 bytes, is part of a word.
bool IsWordChar(char C) { return C != ' ' && C != '\n' && C != '\t'; }

// Ctrl+Right: past the word and the blanks after it; Ctrl+Left: to the start of the word before.
int NextWord(const String& Text, int Pos) {
  // The two loops skip the word, then the blanks after it. For example, with "ab  cd" and Pos 0,
  // the first loop stops at 2 and the second at 4, so the result is 4.
  const int n = static_cast<int>(Text.size());
  while (Pos < n && IsWordChar(Text[static_cast<size_t>(Pos)])) ++Pos;
  while (Pos < n && !IsWordChar(Text[static_cast<size_t>(Pos)])) ++Pos;
  return Pos;
}

// The two loops run in reverse order: first the blanks before Pos, then the word. For "ab  cd"
// with Pos 4, the first loop stops at 2 and the second at 0.
int PreviousWord(const String& Text, int Pos) {
  while (Pos > 0 && !IsWordChar(Text[static_cast<size_t>(Pos - 1)])) --Pos;
  while (Pos > 0 && IsWordChar(Text[static_cast<size_t>(Pos - 1)])) --Pos;
  return Pos;
}


// Lines are in text order, so the last line starting at or before Pos holds it. A wrapped line's
// End equals the next line's Start, so that offset belongs to the next line.
size_t LineOf(const TRichLayout& Layout, int Pos) {
  size_t line = 0;
  for (size_t i = 0; i < Layout.Lines.size(); ++i)
    if (Layout.Lines[i].Start <= Pos) line = i;
  return line;
}

}  // namespace

// ---- Text changes ----

void TRichEdit::ReplaceRange(int From, int To, const TRichDocument& Insert) {
  // Splitting first makes From and To fall on run borders, so the loop below only keeps or drops
  // whole runs.
  SplitAt(From);
  SplitAt(To);
  TRichDocument doc;
  int pos = 0;
  bool inserted = false;
  auto insert = [&] {
    if (inserted) return;
    doc.insert(doc.end(), Insert.begin(), Insert.end());
    inserted = true;
  };
  for (const TRichRun& run : FDoc) {
    const int len = static_cast<int>(run.Text.size());
    // Insert goes in before the first run that starts at or after From. When no run does, because
    // From is at the end, the call after the loop appends it.
    if (pos >= From) insert();
    // Runs ending by From or starting at To are kept; runs lying inside the range are dropped.
    if (pos + len <= From || pos >= To) doc.push_back(run);
    pos += len;
  }
  insert();
  // One run per stretch of one look.
  TRichDocument joined;
  // Empty runs are dropped and neighbours of one look are merged, so a bold "x" typed between two
  // bold runs leaves a single run.
  for (TRichRun& run : doc) {
    if (run.Text.empty()) continue;
    if (!joined.empty() && joined.back().SameLook(run))
      joined.back().Text += run.Text;
    else
      joined.push_back(std::move(run));
  }
  FDoc = std::move(joined);
}

TRichRun TRichEdit::LookAtCaret() const {
  // A look stored for the caret wins until CaretChanged or ReplaceSelection clears FHasCaretLook.
  if (FHasCaretLook) return FCaretLook;
  // With an empty document the result is FDefault.
  TRichRun look = FDefault;
  const int at = SelStart();
  int pos = 0;
  for (const TRichRun& run : FDoc) {
    look = run;
    pos += static_cast<int>(run.Text.size());
    // The loop stops at the first run ending at or after the caret, so it takes the look of the
    // character before the caret. With "ab" bold then "cd" plain and the caret at 2, the look is
    // bold. At offset 0, max gives 1, so the first run's look is used.
    if (pos >= std::max(at, 1)) break;
  }
  // Only the look is returned; callers fill in Text.
  look.Text.clear();
  return look;
}

void TRichEdit::ReplaceSelection(const TRichDocument& Insert) {
  const int from = SelStart();
  int length = 0;
  // The length is taken before the replacement so the caret lands after the inserted text. For
  // example, replacing [3,5) with "xyz" puts the caret at 6.
  for (const TRichRun& run : Insert) length += static_cast<int>(run.Text.size());
  ReplaceRange(from, from + SelLength(), Insert);
  FAnchor = FCaret = from + length;
  FHasCaretLook = false;
  Invalidate();
  UpdateCaret();
  MeasureRequiredSize();
  // OnChange fires before OnSelectionChange, and both fire after the caret and the required size
  // are updated, so handlers see the new state.
  Change();
  NoteSelection();
}

void TRichEdit::Change() {
  if (OnChange) OnChange(this);
}

void TRichEdit::SelectionChange() {
  if (OnSelectionChange) OnSelectionChange(this);
}

void TRichEdit::NoteSelection() {
  // Repeated calls with an unchanged anchor and caret raise no event.
  if (FAnchor == FReportedAnchor && FCaret == FReportedCaret) return;
  FReportedAnchor = FAnchor;
  FReportedCaret = FCaret;
  SelectionChange();
}

TRichDocument TRichEdit::Selection() const {
  const int from = SelStart(), to = from + SelLength();
  TRichDocument out;
  int pos = 0;
  for (const TRichRun& run : FDoc) {
    const int len = static_cast<int>(run.Text.size());
    // [a,b) is the overlap of the run with the selection. For a run "hello" at offset 4 and a
    // selection [5,7), the overlap is [5,7), giving "el".
    const int a = std::max(from, pos), b = std::min(to, pos + len);
    if (a < b) {
      TRichRun part = run;
      part.Text = run.Text.substr(static_cast<size_t>(a - pos), static_cast<size_t>(b - a));
      out.push_back(std::move(part));
    }
    pos += len;
  }
  return out;
}

String TRichEdit::SelText() const { return RichPlainText(Selection(), "\r\n"); }

void TRichEdit::SetSelText(const String& Value) {
  TRichRun run = LookAtCaret();
  // CR LF, lone CR and LF all start a paragraph.
  run.Text = LineBreaksToLF(Value);
  // An empty Value only deletes the selection and inserts no empty run.
  ReplaceSelection(run.Text.empty() ? TRichDocument{} : TRichDocument{run});
}

void TRichEdit::SelectAll() {
  FAnchor = 0;
  FCaret = TextLength();
  CaretChanged();
}

void TRichEdit::CopyToClipboard() {
  if (SelLength() == 0) return;
  Clipboard()->Open();
  Clipboard()->SetAsText(SelText());
  // The plain text and the RTF go onto the clipboard within one Open and Close.
  Clipboard()->SetAsFormat(kRichTextFormat, WriteRTF(Selection()));
  Clipboard()->Close();
}

void TRichEdit::CutToClipboard() {
  if (ReadOnly || SelLength() == 0) return;
  CopyToClipboard();
  // An empty document as the replacement deletes the selection.
  ReplaceSelection({});
}

void TRichEdit::PasteFromClipboard() {
  if (ReadOnly) return;
  const String rtf = Clipboard()->AsFormat(kRichTextFormat);
  if (!PlainText && IsRTFText(rtf)) {
    // The caret's look is the base look, so RTF that sets no font, size or colour takes the
    // caret's.
    ReplaceSelection(ReadRTF(rtf, LookAtCaret()));
    return;
  }
  if (Clipboard()->HasFormat(CF_TEXT)) SetSelText(Clipboard()->AsText());
}

// ---- Caret ----

void TRichEdit::CaretChanged() {
  // Any caret move drops a look stored for the caret.
  FHasCaretLook = false;
  Invalidate();
  UpdateCaret();
  NoteSelection();
}

void TRichEdit::MoveCaret(int Position, bool Extend) {
  FCaret = std::clamp(Position, 0, TextLength());
  if (!Extend) FAnchor = FCaret;
  CaretChanged();
}

TPoint TRichEdit::PosFromChar(int Index) {
  const TRichLayout layout = LayOutHere();
  // The x position comes from the last piece on the offset's line that starts at or before Index:
  // its X plus the width of its text up to Index. That width is measured in the run's font on a
  // 1×1 bitmap. A line with no pieces gives the left of the formatting rect.
  const TRichLayout::TLine& line = layout.Lines[LineOf(layout, Index)];
  TBitmap bitmap(1, 1);
  int x = FormattingRect().Left;
  for (const TRichLayout::TPiece& piece : layout.Pieces) {
    if (layout.Lines[piece.Line].Start != line.Start || piece.Start > Index) continue;
    const int inPiece = std::min(Index - piece.Start, static_cast<int>(piece.Text.size()));
    TCanvas* canvas = bitmap.Canvas();
    SelectRunFont(canvas, FDoc[piece.Run]);
    x = piece.X + canvas->TextWidth(piece.Text.substr(0, static_cast<size_t>(inPiece)));
  }
  return TPoint{x, line.Top};
}

int TRichEdit::CharFromPos(TPoint P) {
  const TRichLayout layout = LayOutHere();
  size_t lineIndex = 0;
  while (lineIndex + 1 < layout.Lines.size() && P.Y >= layout.Lines[lineIndex + 1].Top) ++lineIndex;
  const TRichLayout::TLine& line = layout.Lines[lineIndex];
  TBitmap bitmap(1, 1);
  TCanvas* canvas = bitmap.Canvas();
  int best = line.Start;
  // The line's start, placed at the left edge, is the first candidate.
  int bestDistance = std::abs(P.X - FormattingRect().Left);
  for (const TRichLayout::TPiece& piece : layout.Pieces) {
    if (piece.Line != lineIndex) continue;
    SelectRunFont(canvas, FDoc[piece.Run]);
    // Every character boundary of the piece is tested, including its end. NextCharBoundary steps
    // over whole UTF-8 characters. The loop leaves through the break after testing the end offset.
    for (int i = 0; i <= static_cast<int>(piece.Text.size()); i = NextCharBoundary(piece.Text, i)) {
      const int x = piece.X + canvas->TextWidth(piece.Text.substr(0, static_cast<size_t>(i)));
      if (std::abs(P.X - x) < bestDistance) {
        bestDistance = std::abs(P.X - x);
        best = piece.Start + i;
      }
      if (i == static_cast<int>(piece.Text.size())) break;
    }
  }
  // A wrapped line's end is the next line's start, shown there: stay before its last blank.
  if (best == line.End && lineIndex + 1 < layout.Lines.size() && layout.Lines[lineIndex + 1].Start == line.End &&
      best > line.Start)
    best = PreviousCharBoundary(RichPlainText(FDoc, "\n"), best);
  return best;
}

void TRichEdit::UpdateCaret() {
  // A caret is only made for a focused window with a handle.
  if (!HandleAllocated() || !Focused()) return;
  const TRichLayout layout = LayOutHere();
  const TPoint p = PosFromChar(FCaret);
  // The caret is one pixel wide and as tall as the caret's line.
  CreateCaret(Handle(), 1, layout.Lines[LineOf(layout, FCaret)].Height);
  SetCaretPos(p.X, p.Y);
  ShowCaret(Handle());
}

// ---- Keys and characters ----

void TRichEdit::EditKey(Word Key, TShiftState Shift) {
  const bool ctrl = Shift.Contains(ssCtrl), shift = Shift.Contains(ssShift);
  // The text is joined with "\n" so its byte offsets equal the edit's character offsets.
  const String text = RichPlainText(FDoc, "\n");
  switch (Key) {
    case VK_LEFT:
      // Left or Right without modifiers collapses a selection to its start or end instead of
      // moving.
      if (!shift && !ctrl && SelLength() > 0) return MoveCaret(SelStart(), false);
      return MoveCaret(ctrl ? PreviousWord(text, FCaret) : PreviousCharBoundary(text, FCaret), shift);
    case VK_RIGHT:
      if (!shift && !ctrl && SelLength() > 0) return MoveCaret(SelStart() + SelLength(), false);
      return MoveCaret(ctrl ? NextWord(text, FCaret) : NextCharBoundary(text, FCaret), shift);
    case VK_UP:
    case VK_DOWN: {
      const TRichLayout layout = LayOutHere();
      const size_t line = LineOf(layout, FCaret);
      if ((Key == VK_UP && line == 0) || (Key == VK_DOWN && line + 1 >= layout.Lines.size())) return;
      const TRichLayout::TLine& to = layout.Lines[Key == VK_UP ? line - 1 : line + 1];
      // The caret keeps its x column and takes the nearest boundary on the line above or below.
      return MoveCaret(CharFromPos(TPoint{PosFromChar(FCaret).X, to.Top}), shift);
    }
    case VK_HOME:
    case VK_END: {
      if (ctrl) return MoveCaret(Key == VK_HOME ? 0 : TextLength(), shift);
      const TRichLayout layout = LayOutHere();
      const size_t index = LineOf(layout, FCaret);
      const TRichLayout::TLine& line = layout.Lines[index];
      if (Key == VK_HOME) return MoveCaret(line.Start, shift);
      const bool wrapped = index + 1 < layout.Lines.size() && layout.Lines[index + 1].Start == line.End;
      // On a wrapped line, End stops before the line's last character, because line.End is drawn
      // at the start of the next line; CharFromPos follows the same rule.
      return MoveCaret(wrapped && line.End > line.Start ? PreviousCharBoundary(text, line.End) : line.End, shift);
    }
    case VK_BACK:
    case VK_DELETE:
      if (ReadOnly) return;
      if (Key == VK_DELETE && shift) return CutToClipboard();
      if (SelLength() == 0) {
        if (Key == VK_BACK && FCaret == 0) return;
        if (Key == VK_DELETE && FCaret >= TextLength()) return;
        // With no selection, the one character before or after the caret, all its UTF-8 bytes, is
        // selected and then deleted.
        FAnchor = Key == VK_BACK ? PreviousCharBoundary(text, FCaret) : NextCharBoundary(text, FCaret);
      }
      return ReplaceSelection({});
    case VK_INSERT:
      if (ctrl) return CopyToClipboard();
      if (shift) return PasteFromClipboard();
      return;
    default:
      break;
  }
  // The other keys count only as Ctrl shortcuts.
  if (!ctrl) return;
  switch (Key) {
    case 'A': return SelectAll();
    case 'C': return CopyToClipboard();
    case 'X': return CutToClipboard();
    case 'V': return PasteFromClipboard();
    default: return;
  }
}

void TRichEdit::TypeChar(char Ch) {
  if (ReadOnly) return;
  const auto byte = static_cast<unsigned char>(Ch);
  // Enter arrives as CR; with WantReturns it inserts a paragraph end, without it nothing is
  // inserted.
  if (Ch == '\r') {
    if (WantReturns) SetSelText("\n");
    return;
  }
  // Control characters other than tab are ignored, including the Backspace character, since
  // Backspace is handled on WM_KEYDOWN.
  if (byte < 32 && Ch != '\t') return;
  if (byte >= 0x80) {
    // A character arrives as its UTF-8 bytes, one message each.
    if (!IsUtf8Continuation(Ch)) FPendingChar.clear();
    FPendingChar += Ch;
    const auto lead = static_cast<unsigned char>(FPendingChar[0]);
    // The lead byte gives the length. For example, é arrives as 0xC3 then 0xA9: after 0xC3, 1 byte
    // of the 2 needed is present and the method returns; 0xA9 completes it.
    const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (FPendingChar.size() < need) return;
    SetSelText(FPendingChar);
    FPendingChar.clear();
    return;
  }
  // An ASCII character drops any half-gathered lead bytes.
  FPendingChar.clear();
  SetSelText(String(1, Ch));
}

void TRichEdit::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
      EditKey(static_cast<Word>(Message.WParam), KeyboardStateToShiftState());
      return;
    case WM_CHAR:
      TypeChar(static_cast<char>(Message.WParam));
      return;
    case WM_COPY: CopyToClipboard(); return;
    case WM_CUT: CutToClipboard(); return;
    case WM_PASTE: PasteFromClipboard(); return;
    default: TCustomControl::DefaultHandler(Message);
  }
}

void TRichEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      // With WantReturns the dialog passes every key, Enter included, to the edit.
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (WantReturns ? DLGC_WANTALLKEYS : 0);
      return;
    case WM_SETFOCUS:
      // The base handling runs first so that Focused() holds when UpdateCaret checks it.
      TCustomControl::WndProc(Message);
      Invalidate();
      UpdateCaret();
      return;
    case WM_KILLFOCUS:
      // The caret is destroyed, and the view repainted so HideSelection can take effect, before
      // the base handling.
      DestroyCaret();
      Invalidate();
      TCustomControl::WndProc(Message);
      return;
    default: TCustomControl::WndProc(Message);
  }
}

// ---- Mouse ----

void TRichEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    // Focus is taken first so the caret move below can show the caret.
    if (!Focused() && CanFocus()) SetFocus();
    MoveCaret(CharFromPos(TPoint{X, Y}), Shift.Contains(ssShift));
    FSelecting = true;
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TRichEdit::MouseMove(TShiftState Shift, int X, int Y) {
  // Dragging extends the selection only after a left press inside the edit.
  if (FSelecting && Shift.Contains(ssLeft)) MoveCaret(CharFromPos(TPoint{X, Y}), true);
  TCustomControl::MouseMove(Shift, X, Y);
}

void TRichEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) FSelecting = false;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}
