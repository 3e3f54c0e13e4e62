/*
 * Implements a rich edit whose document is a list of runs, each text with one look, and positions
 * count characters across all runs. TRichEditStrings shows the document as paragraphs split at
 * '\n' and rebuilds it as one run in the default look. TTextAttributes reads the look at the
 * selection start and changes the selected runs after splitting them at the selection ends.
 * LayOutText turns the runs into positioned pieces and lines, which Render, Paint, LayOutHere and
 * MeasureRequiredSize share.
 */
#include "classlib/RichEdit.h"

#include <algorithm>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Colors.h"
#include "classlib/Streams.h"

// ---- Lines ----

std::vector<String> TRichEditStrings::Paragraphs() const {
  // Starts with one empty paragraph: "a\nb" gives {"a", "b"} and "a\n" gives {"a", ""}.
  std::vector<String> lines(1);
  for (const TRichRun& run : FEdit->Document())
    for (char c : run.Text) {
      if (c == '\n') lines.emplace_back();
      else lines.back() += c;
    }
  // Only an empty document gives no paragraphs; a lone "\n" gives two empty ones.
  if (lines.size() == 1 && lines[0].empty()) lines.clear();
  return lines;
}

void TRichEditStrings::SetParagraphs(const std::vector<String>& Lines) {
  // Every paragraph takes the default look, so per-run formatting is lost by any line edit.
  TRichRun run = FEdit->DefaultLook();
  run.Text.clear();
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (i > 0) run.Text += '\n';
    run.Text += Lines[i];
  }
  TRichDocument doc;
  // No lines, or a single empty one, leave an empty document with no runs.
  if (!run.Text.empty()) doc.push_back(run);
  FEdit->SetDocument(std::move(doc));
}

String TRichEditStrings::Get(Integer Index) const {
  const std::vector<String> lines = Paragraphs();
  // Every call splits the whole document again; an index outside the lines gives an empty string.
  return Index >= 0 && static_cast<size_t>(Index) < lines.size() ? lines[static_cast<size_t>(Index)] : String();
}

Integer TRichEditStrings::GetCount() const { return static_cast<Integer>(Paragraphs().size()); }

void TRichEditStrings::Put(Integer Index, const String& S) {
  std::vector<String> lines = Paragraphs();
  // An index outside the lines is ignored.
  if (Index < 0 || static_cast<size_t>(Index) >= lines.size()) return;
  lines[static_cast<size_t>(Index)] = S;
  SetParagraphs(lines);
}

void TRichEditStrings::Insert(Integer Index, const String& S) {
  std::vector<String> lines = Paragraphs();
  // A negative index inserts first, one past the end or beyond appends.
  const size_t at = std::clamp<size_t>(static_cast<size_t>(std::max(0, Index)), 0, lines.size());
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), S);
  SetParagraphs(lines);
}

void TRichEditStrings::Delete(Integer Index) {
  std::vector<String> lines = Paragraphs();
  if (Index < 0 || static_cast<size_t>(Index) >= lines.size()) return;
  lines.erase(lines.begin() + Index);
  SetParagraphs(lines);
}

void TRichEditStrings::Clear() { FEdit->SetDocument({}); }

void TRichEditStrings::LoadFromStream(TStream& Stream) {
  String bytes;
  char buffer[4096];
  // Reads until Read returns 0 or less.
  for (Integer n; (n = Stream.Read(buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
  // RTF is parsed only when PlainText is off and the bytes look like RTF; anything else is split
  // into lines.
  if (!FEdit->PlainText && IsRTFText(bytes)) {
    FEdit->SetDocument(ReadRTF(bytes, FEdit->DefaultLook()));
    return;
  }
  TStringList lines;
  lines.SetTextStr(bytes);
  std::vector<String> paragraphs;
  for (Integer i = 0; i < lines.Count(); ++i) paragraphs.push_back(lines.Strings(i));
  SetParagraphs(paragraphs);
}

void TRichEditStrings::SaveToStream(TStream& Stream) const {
  String bytes = FEdit->PlainText ? FEdit->Text() : WriteRTF(FEdit->Document());
  // An empty text writes nothing to the stream.
  if (!bytes.empty()) Stream.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
}

// ---- Selection attributes ----

const TRichRun& TTextAttributes::First() const {
  int pos = 0;
  for (const TRichRun& run : FEdit->FDoc) {
    // Finds the run holding the character at SelStart. With runs "ab" and "cd", SelStart 2 gives
    // "cd", not the run that ends there.
    if (pos + static_cast<int>(run.Text.size()) > FEdit->SelStart()) return run;
    pos += static_cast<int>(run.Text.size());
  }
  // A caret past all text reads the last run; an empty document reads the default look.
  return FEdit->FDoc.empty() ? FEdit->FDefault : FEdit->FDoc.back();
}

template <typename F>
void TTextAttributes::Apply(F Change) {
  // The end is cut to the text length, so a selection running past it changes only the existing
  // text.
  const int from = FEdit->SelStart(), to = std::min(FEdit->TextLength(), from + FEdit->SelLength());
  if (to <= from) {
    // No selection: the look of what is typed next at the caret.
    Change(FEdit->FDefault);
    // The caret look starts from the look at the caret, so one change keeps the attributes set
    // earlier.
    FEdit->FCaretLook = FEdit->LookAtCaret();
    Change(FEdit->FCaretLook);
    FEdit->FHasCaretLook = true;
    return;
  }
  // After both splits every run lies wholly inside or outside the selection, so changing the runs
  // that start in [from, to) changes exactly the selected text.
  FEdit->SplitAt(from);
  FEdit->SplitAt(to);
  int pos = 0;
  for (TRichRun& run : FEdit->FDoc) {
    if (pos >= from && pos < to) Change(run);
    pos += static_cast<int>(run.Text.size());
  }
  FEdit->Invalidate();
}

TColor TTextAttributes::Color() const { return First().Color; }
void TTextAttributes::SetColor(TColor Value) { Apply([&](TRichRun& r) { r.Color = Value; }); }
String TTextAttributes::Name() const { return First().FontName; }
void TTextAttributes::SetName(const String& Value) { Apply([&](TRichRun& r) { r.FontName = Value; }); }
int TTextAttributes::Size() const { return First().FontSize; }
void TTextAttributes::SetSize(int Value) { Apply([&](TRichRun& r) { r.FontSize = Value; }); }
TFontStyles TTextAttributes::Style() const { return First().Style; }
void TTextAttributes::SetStyle(TFontStyles Value) { Apply([&](TRichRun& r) { r.Style = Value; }); }
int TTextAttributes::Offset() const { return First().Offset; }
void TTextAttributes::SetOffset(int Value) { Apply([&](TRichRun& r) { r.Offset = Value; }); }

// ---- The edit ----

TRichEdit::TRichEdit(TComponent* AOwner) : TCustomControl(AOwner), FLines(std::make_unique<TRichEditStrings>(this)) {
  TabStop = true;
  SetColor(clWindow);
}

TRichEdit::~TRichEdit() = default;

void TRichEdit::SetDocument(TRichDocument Doc) {
  // Anchor and caret are pulled back into the new text; they are not otherwise moved.
  FDoc = std::move(Doc);
  const int length = TextLength();
  FAnchor = std::min(FAnchor, length);
  FCaret = std::min(FCaret, length);
  CaretChanged();
}

int TRichEdit::TextLength() const {
  int n = 0;
  for (const TRichRun& run : FDoc) n += static_cast<int>(run.Text.size());
  return n;
}

void TRichEdit::SetSelStart(int Value) {
  // Collapses any selection to a caret at the clamped position.
  FAnchor = FCaret = std::clamp(Value, 0, TextLength());
  CaretChanged();
}

void TRichEdit::SetSelLength(int Value) {
  FAnchor = SelStart();
  // The selection grows from SelStart and cannot pass the end: length 10, SelStart 7 and Value 5
  // give a caret at 10; a negative Value gives 0.
  FCaret = FAnchor + std::clamp(Value, 0, TextLength() - FAnchor);
  CaretChanged();
}

TRect TRichEdit::FormattingRect() const {
  // A formatting rect without positive width and height means the client area.
  return FFormattingRect.Width() > 0 && FFormattingRect.Height() > 0 ? FFormattingRect : ClientRect();
}

void TRichEdit::SetFormattingRect(const TRect& Value) {
  FFormattingRect = Value;
  Invalidate();
  UpdateCaret();
}

void TRichEdit::SplitAt(int Position) {
  int pos = 0;
  for (size_t i = 0; i < FDoc.size(); ++i) {
    const int len = static_cast<int>(FDoc[i].Text.size());
    // Only a position strictly inside a run splits it: "hello" at 0 split at 2 becomes "he" and
    // "llo" with the same look. A position on a run boundary changes nothing.
    if (Position > pos && Position < pos + len) {
      TRichRun tail = FDoc[i];
      tail.Text = FDoc[i].Text.substr(static_cast<size_t>(Position - pos));
      FDoc[i].Text.resize(static_cast<size_t>(Position - pos));
      FDoc.insert(FDoc.begin() + static_cast<std::ptrdiff_t>(i) + 1, tail);
      return;
    }
    pos += len;
  }
}

void TRichEdit::SetWordWrap(bool Value) {
  FWordWrap = Value;
  // The required size is measured again, since wrapping changes it.
  MeasureRequiredSize();
}

void SelectRunFont(TCanvas* Canvas, const TRichRun& Run) {
  TFont* font = Canvas->Font();
  font->SetName(Run.FontName);
  font->SetSize(Run.FontSize);
  font->SetStyle(Run.Style);
  font->SetColor(Run.Color);
}

// Lays the runs out from R's top-left corner, breaking lines at paragraph ends and, with word
// wrap, between words that pass R's right edge. Words keep their following blanks so that a
// line ends where the text had a blank.
TRichLayout TRichEdit::LayOutText(TCanvas* Canvas, const TRect& R) const {
  TRichLayout out;
  // Sets a font before any run is read, so an empty document still gets a line height from "gh".
  SelectRunFont(Canvas, FDoc.empty() ? FDefault : FDoc.front());
  int x = R.Left, y = R.Top, lineHeight = 0, widest = 0, pos = 0, lineStart = 0;
  auto newLine = [&]() {
    widest = std::max(widest, x - R.Left);
    const int height = lineHeight > 0 ? lineHeight : Canvas->TextHeight("gh");
    // Each line records its top, its height and the positions of its first character and of the
    // character after its last.
    out.Lines.push_back(TRichLayout::TLine{y, height, lineStart, pos});
    y += height;
    x = R.Left;
    lineHeight = 0;
    lineStart = pos;
  };
  for (size_t r = 0; r < FDoc.size(); ++r) {
    const TRichRun& run = FDoc[r];
    SelectRunFont(Canvas, run);
    size_t start = 0;
    // The "<=" keeps the empty part after a run's final '\n', so that part is walked too.
    while (start <= run.Text.size()) {
      const size_t end = run.Text.find('\n', start);
      const String part = run.Text.substr(start, end == String::npos ? String::npos : end - start);
      size_t w = 0;
      while (w < part.size()) {
        size_t next = part.find(' ', w);
        // A word is its non-blanks plus the blanks after them: "ab  cd" gives "ab  " and "cd".
        next = next == String::npos ? part.size() : part.find_first_not_of(' ', next);
        if (next == String::npos) next = part.size();
        const String word = part.substr(w, next - w);
        const int width = Canvas->TextWidth(word);
        // A word is never moved off the start of a line, so one wider than R still stands alone
        // there.
        if (FWordWrap && x > R.Left && x + width > R.Right) newLine();
        lineHeight = std::max(lineHeight, Canvas->TextHeight(word));
        // Each piece keeps its text position, its x and width, its line index and its run index
        // for drawing.
        out.Pieces.push_back(TRichLayout::TPiece{pos, word, x, width, out.Lines.size(), r});
        x += width;
        pos += static_cast<int>(word.size());
        w = next;
      }
      if (end == String::npos) break;
      lineHeight = std::max(lineHeight, Canvas->TextHeight("gh"));
      newLine();
      // The '\n' takes one position of its own, so the next line starts after it.
      ++pos;
      lineStart = pos;
      start = end + 1;
    }
  }
  widest = std::max(widest, x - R.Left);
  // An empty last line, such as after a final '\n', is still recorded with the "gh" height but
  // adds no height to the extent.
  const bool lastCounts = x > R.Left || lineHeight > 0;
  out.Lines.push_back(TRichLayout::TLine{y, lineHeight > 0 ? lineHeight : Canvas->TextHeight("gh"), lineStart, pos});
  if (lastCounts) y += lineHeight;
  out.ExtentWidth = widest;
  out.ExtentHeight = y - R.Top;
  return out;
}

TRichLayout TRichEdit::LayOutHere() {
  // A 1 x 1 bitmap lends a canvas to measure with; nothing is drawn on it.
  TBitmap bitmap(1, 1);
  return LayOutText(bitmap.Canvas(), FormattingRect());
}

void TRichEdit::Render(TCanvas* ACanvas, const TRect& R) {
  TCanvasStateSaver saver(ACanvas);
  ACanvas->IntersectClipRect(R);
  // Text is drawn without filling behind it.
  ACanvas->Brush()->SetStyle(bsClear);
  const TRichLayout layout = LayOutText(ACanvas, R);
  for (const TRichLayout::TPiece& piece : layout.Pieces) {
    SelectRunFont(ACanvas, FDoc[piece.Run]);
    ACanvas->TextOut(piece.X, layout.Lines[piece.Line].Top, piece.Text);
  }
}

void TRichEdit::MeasureRequiredSize() {
  TBitmap bitmap(1, 1);
  // Without word wrap the width, 2^20, is in effect unbounded; with it the control's width, at
  // least 1.
  const TRect r = Rect(0, 0, FWordWrap ? std::max(1, Width()) : 1 << 20, 1 << 20);
  const TRichLayout layout = LayOutText(bitmap.Canvas(), r);
  FReqWidth = layout.ExtentWidth;
  FReqHeight = layout.ExtentHeight;
  // Listeners hear of the required size after every measurement.
  if (OnResizeRequest) OnResizeRequest(this);
}

void TRichEdit::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ClientRect());
  const TRect r = FormattingRect();
  TCanvasStateSaver saver(canvas);
  canvas->IntersectClipRect(r);
  const TRichLayout layout = LayOutText(canvas, r);
  const int from = SelStart(), to = from + SelLength();
  // A selection is shown only when it is not empty and the edit has focus or HideSelection is off.
  const bool showSelection = to > from && (Focused() || !HideSelection);
  for (const TRichLayout::TPiece& piece : layout.Pieces) {
    const TRichRun& run = FDoc[piece.Run];
    const TRichLayout::TLine& line = layout.Lines[piece.Line];
    SelectRunFont(canvas, run);
    const int pieceEnd = piece.Start + static_cast<int>(piece.Text.size());
    // Pieces outside the selection are drawn whole.
    if (!showSelection || to <= piece.Start || from >= pieceEnd) {
      canvas->Brush()->SetStyle(bsClear);
      canvas->TextOut(piece.X, line.Top, piece.Text);
      continue;
    }
    // Up to three parts: before, in and after the selection.
    const size_t a = static_cast<size_t>(std::max(0, from - piece.Start));
    // For example, piece "hello " at 10 with selection 12 to 14 gives a 2 and b 4: "he" and "o "
    // drawn plain, "ll" on the highlight.
    const size_t b = static_cast<size_t>(std::min(pieceEnd, to) - piece.Start);
    const int xa = piece.X + canvas->TextWidth(piece.Text.substr(0, a));
    const int xb = piece.X + canvas->TextWidth(piece.Text.substr(0, b));
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(piece.X, line.Top, piece.Text.substr(0, a));
    canvas->TextOut(xb, line.Top, piece.Text.substr(b));
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clHighlight);
    // The highlight spans the whole line height, not just the run's text height.
    canvas->FillRect(Rect(xa, line.Top, xb, line.Top + line.Height));
    // This colour lasts only for this piece; the next one sets its run's font again.
    canvas->Font()->SetColor(clHighlightText);
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(xa, line.Top, piece.Text.substr(a, b - a));
  }
}
