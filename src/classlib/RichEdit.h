// TRichEdit: an edit that holds formatted text (runs of font, size, colour and style, in
// paragraphs), loads and saves it as RTF through its Lines, renders it onto any canvas and
// reports the size its text needs. A person types into it: a caret, the selection with Shift
// and the mouse, Backspace and Delete, and the clipboard keys.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "classlib/Controls.h"
#include "classlib/RichText.h"
#include "classlib/StringList.h"

class TRichEdit;
class TStream;
class TCanvas;

// The paragraphs of a rich edit as plain lines. Writing lines gives them the edit's default
// look.
class TRichEditStrings : public TStrings {
 public:
  explicit TRichEditStrings(TRichEdit* Edit) : FEdit(Edit) {}
  String Get(Integer Index) const override;
  Integer GetCount() const override;
  void Put(Integer Index, const String& S) override;
  void Insert(Integer Index, const String& S) override;
  void Delete(Integer Index) override;
  void Clear() override;
  // From the stream's current position to its end: RTF when the bytes are RTF and the edit is
  // not in plain-text mode, else plain text.
  void LoadFromStream(TStream& Stream);
  // RTF, or plain text lines in plain-text mode.
  void SaveToStream(TStream& Stream) const;

 private:
  std::vector<String> Paragraphs() const;
  void SetParagraphs(const std::vector<String>& Lines);
  TRichEdit* FEdit;
};

// The look of the selected text; writing changes every run of the selection.
class TTextAttributes {
 public:
  explicit TTextAttributes(TRichEdit* Edit) : FEdit(Edit) {}
  TColor Color() const;
  void SetColor(TColor Value);
  String Name() const;
  void SetName(const String& Value);
  int Size() const;
  void SetSize(int Value);
  TFontStyles Style() const;
  void SetStyle(TFontStyles Value);
  // Twips above (positive) or below the base line.
  int Offset() const;
  void SetOffset(int Value);

 private:
  const TRichRun& First() const;
  template <typename F>
  void Apply(F Change);
  TRichEdit* FEdit;
};

// Makes the canvas's font the run's.
void SelectRunFont(TCanvas* Canvas, const TRichRun& Run);

// Where the text of a rich edit lies once laid out: pieces of one run on one line, and the
// lines, with character offsets into the text (paragraph ends count as one character).
struct TRichLayout {
  struct TPiece {
    int Start;
    String Text;
    int X;
    int Width;
    size_t Line;
    size_t Run;
  };
  struct TLine {
    int Top;
    int Height;
    int Start;
    int End;  // the offset of its paragraph end, or where the next wrapped line starts
  };
  std::vector<TPiece> Pieces;
  std::vector<TLine> Lines;  // never empty
  int ExtentWidth = 0;  // the widest line and the height of the lines with text
  int ExtentHeight = 0;
};

class TRichEdit : public TCustomControl {
 public:
  explicit TRichEdit(TComponent* AOwner);
  ~TRichEdit() override;

  TRichEditStrings* Lines() const { return FLines.get(); }
  bool PlainText = false;
  bool ReadOnly = false;
  // Without it the selection shows only while the edit has the focus.
  bool HideSelection = true;
  // Enter starts a new paragraph; without it Enter is left to the dialog.
  bool WantReturns = true;
  bool WordWrap() const { return FWordWrap; }
  // Changing word wrap makes the edit report the size its text needs.
  void SetWordWrap(bool Value);
  // Selection and caret, in character offsets (bytes of the text, a paragraph end counting
  // one). The caret is at the end the selection was last extended to.
  int SelStart() const { return std::min(FAnchor, FCaret); }
  void SetSelStart(int Value);
  int SelLength() const { return FCaret > FAnchor ? FCaret - FAnchor : FAnchor - FCaret; }
  void SetSelLength(int Value);
  // The selected text, paragraphs joined by CR LF.
  String SelText() const;
  // Replaces the selection with Value (CR LF, LF or CR start paragraphs) in the look at the
  // caret, and puts the caret after it.
  void SetSelText(const String& Value);
  void SelectAll();
  void CopyToClipboard();
  void CutToClipboard();
  // Rich text when the clipboard holds it, else plain text.
  void PasteFromClipboard();
  TTextAttributes* SelAttributes() { return &FSelAttributes; }
  // The look of text written without formatting.
  const TRichRun& DefaultLook() const { return FDefault; }
  void SetDefaultLook(const TRichRun& Look) { FDefault = Look; }

  const TRichDocument& Document() const { return FDoc; }
  void SetDocument(TRichDocument Doc);
  // The text with paragraphs joined by CR LF.
  String Text() const { return RichPlainText(FDoc, "\r\n"); }
  int TextLength() const;

  // The rectangle the text is laid out in, in client coordinates; empty: the client area.
  TRect FormattingRect() const;
  void SetFormattingRect(const TRect& Value);
  // The offset of the character boundary nearest to client point P, and the client point of
  // an offset's boundary (the top of its line).
  int CharFromPos(TPoint P);
  TPoint PosFromChar(int Index);

  // Draws the text into R of the canvas, wrapped to R's width with WordWrap, clipped to R.
  void Render(TCanvas* ACanvas, const TRect& R);
  // The size the text needs (last reported by a word-wrap change or MeasureRequiredSize).
  int ReqWidth() const { return FReqWidth; }
  int ReqHeight() const { return FReqHeight; }
  void MeasureRequiredSize();
  TNotifyEvent OnResizeRequest;
  // A person changed the text (typing, deleting, cutting, pasting).
  TNotifyEvent OnChange;
  // The selection or the caret moved, by a key, the mouse, an edit or a call.
  TNotifyEvent OnSelectionChange;

  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  // The edit's own handling of keys, characters and the clipboard messages, after the
  // control's key events had their say.
  void DefaultHandler(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  virtual void Change();
  virtual void SelectionChange();

 private:
  friend class TTextAttributes;
  // Splits runs so that the character range [From, To) starts and ends at run borders.
  void SplitAt(int Position);
  TRichLayout LayOutText(TCanvas* Canvas, const TRect& R) const;
  TRichLayout LayOutHere();
  // Puts Insert in place of [From, To), joins runs of one look, drops empty ones.
  void ReplaceRange(int From, int To, const TRichDocument& Insert);
  // The look typed text gets at the caret: the one set for it, else that of the character
  // before the caret.
  TRichRun LookAtCaret() const;
  void ReplaceSelection(const TRichDocument& Insert);
  void EditKey(Word Key, TShiftState Shift);
  void TypeChar(char Ch);
  // Moves the caret; with Extend the anchor stays.
  void MoveCaret(int Position, bool Extend);
  void CaretChanged();
  // Fires SelectionChange when the selection is not the one last reported.
  void NoteSelection();
  void UpdateCaret();
  TRichDocument Selection() const;
  TRichDocument FDoc;
  TRichRun FDefault;
  std::unique_ptr<TRichEditStrings> FLines;
  TTextAttributes FSelAttributes{this};
  bool FWordWrap = true;
  int FAnchor = 0;
  int FCaret = 0;
  int FReportedAnchor = 0;
  int FReportedCaret = 0;
  bool FHasCaretLook = false;
  TRichRun FCaretLook;
  String FPendingChar;  // the lead bytes of a character typed as UTF-8
  bool FSelecting = false;
  TRect FFormattingRect;
  int FReqWidth = 0;
  int FReqHeight = 0;
};
