// TRivInplaceEdit: the data grid's own text editor, laid over the current cell whenever the
// cell's editor type is one of the plain text kinds. The platform grid creates it once (through
// the grid's CreateEditor), fills it for a cell, places it and hides it again; this class adds
// the placement 3 pixels inside the cell, the character filters of the editor types, the keys
// that validate and end an edit, focus handling, the clipboard with its events, type-ahead
// completion from the grid's lookup list, and growing the row or column while typing.
//
// The editor is a single-line edit: its "lines" are the text's line breaks, so Up on the first
// and Down on the last line (a text without breaks: always) leave the cell.
#pragma once

#include "classlib/TextCarets.h"

#include "classlib/Grids.h"
#include "grid/base/RivObj.h"
#include "grid/model/GridTypes.h"

#include <functional>

class TRivErodovOzar;

// ---- Shared by the grid's text editors (the inplace editor and the edit-button editor) ----

// The walk out of the current cell at the text's edge (CursorWalkEditor): into the neighbouring
// cell when it holds a clickable graphic and the text validates, else on to the cell before or
// after it, which is edited. Validate checks the editor's text for the cell it leaves; Leave
// runs before the advance to a cell without a graphic.
void WalkOutOfCell(TRivErodovOzar* Grid, bool Forward, const std::function<bool()>& Validate,
                   const std::function<void()>& Leave);
// Type-ahead: the first of the grid's lookup items that starts with the part of Text before the
// caret; Completed is that part followed by the rest of the item.
bool LookupCompletion(TRivErodovOzar* Grid, const String& Text, int SelStart, String& Completed);
// The first item of List that starts with Typed (letter case ignored unless CaseSensitive, in
// any script); Completed is Typed followed by the item's characters after what Typed stands for
// there, at most 255 of them. -1 when none does.
int CompleteFromList(const TStrings& List, const String& Typed, bool CaseSensitive, String& Completed);
// Whether a typed character may go into a number of the editor type (edNumeric,
// edPositiveNumeric, edFloat or edPositiveFloat); Beep tells whether a refusal beeps.
bool NumberCharAllowed(TEditorType Type, char Ch, const String& Text, int SelStart, const String& SelText, bool Ctrl,
                       bool& Beep);
// The clipboard text a paste into the current cell brings, after OnClipboardPaste and
// OnClipboardBeforePasteCell (Sender is the editor); false when nothing is to be pasted.
bool CellPasteText(TRivErodovOzar* Grid, TObject* Sender, String& Value);

class TRivInplaceEdit : public TInplaceEdit {
 public:
  explicit TRivInplaceEdit(TComponent* AOwner);

  // Right-aligned text (the window style ES_RIGHT); set by the grid for every cell it fills.
  bool VAlign() const { return FValign; }
  void SetVAlign(bool Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // The longest text the editor takes, in characters; 0 or less: no limit. It holds the grid's
  // MaxEditLength whole: cut to 16 bits, a limit of 70,000 would become 4,464 and one of 65,536
  // none at all.
  int LengthLimit() const { return FLengthLimit; }
  void SetLengthLimit(int Value);

  // Type-ahead completion from the grid's lookup items.
  void DoChange();
  // The edit control's balloon tip at the editor (a refused value's message).
  void ShowBalloon(const String& Title, const String& Text, TInvalidEntryIcon Icon);

  void WndProc(TMessage& Message) override;
  void UpdateContents() override;

  // The cell the editor was last filled for.
  int EditCol() const { return FColE; }
  int EditRow() const { return FRowE; }

  // Type-ahead completion runs while this is set; Backspace and Delete clear it.
  bool Workmode = false;

  // The grid has reported the bytes of the character still being typed (it handed them on
  // after its own key press): they do not reach its key press again once the character is whole.
  void GridReportedPendingBytes() {
    if (FTypedChar.Pending()) FReportedBytes = FPendingBytes;
  }

 protected:
  void CreateWnd() override;
  // The window styles the editor needs for its grid and cell (computed, then applied to the
  // view by RecreateWnd).
  void CreateParams();
  void BoundsChanged() override;
  void Change() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;

 private:
  // Message handlers.
  void HandleKeyDownMessage(TMessage& Message);
  void HandleKeyUpMessage(TMessage& Message);
  void HandleCharMessage(TMessage& Message);
  void HandleSetFocus(TMessage& Message);
  void HandleKillFocus(TMessage& Message);
  void HandleCopy(TMessage& Message);
  void HandleCut(TMessage& Message);
  void HandlePaste(TMessage& Message);
  void HandleDoubleClick(TMessage& Message);
  void HandleWantSpecialKey(TMessage& Message);
  void HandleEndEdit(TMessage& Message);

  // Applies the computed styles: alignment, password echo.
  void RecreateWnd();
  // What happens after a refused validation: the validated text, selected or with the caret
  // at CaretAt, and the grid's old-cell text put back.
  void ValidationFailed(int CaretAt, const String& OldCellText);
  // Hands a whole character to the edit itself (the view does not insert it again).
  void InsertTypedChar(const String& Whole, TMessage& Message);
  // What follows a key's release: type-ahead completion and the cell growing with the text.
  void AfterKeyRelease();
  // The filter of the cell's editor type over one whole typed character.
  void FilterTypedChar(String Whole, bool KeypadDecimal, TMessage& Message);
  // The line (0-based) the text position lies on, and the number of lines.
  int LineOfPosition(int Position) const;
  int LineCount() const;
  // The text is as long as LengthLimit allows and nothing is selected.
  bool AtLengthLimit() const;
  // The caret position after the text's last character: in a mask, after its last place, its
  // literals counted whether or not the cell keeps them.
  int TextEnd() const;
  // A paste into a masked cell: laid into the mask's places from the selection's start.
  void PasteIntoMask(String Value);
  // Moves the caret one text line up or down (a text with line breaks).
  void MoveCaretLine(int Delta);
  // Size-while-typing: the row sized for the text and the line break Shift+Enter adds.
  void SizeRowForNewLine();

  int FSelKeyDown = 0;
  int FOldSelStart = 0;
  int FLengthLimit = 0;
  bool FValign = false;
  bool FWordWrap = false;
  bool FGotFocus = false;
  TRivErodovOzar* FGrid = nullptr;
  int FColE = -1;
  int FRowE = -1;
  bool FAltBack = false;
  // The bytes of a character being typed, until the filter can see it whole.
  TTypedCharBytes FTypedChar;
  int FPendingBytes = 0;   // how many of them have come
  int FReportedBytes = 0;  // how many of them the grid has reported
  // The byte going through the key press has been reported by the grid already.
  bool FSkipGridReport = false;
  // A character of several bytes is going into the text: no change is reported until it is whole.
  bool FInsertingChar = false;
  // A key is down (between its key-down and key-up messages). A character typed without one (a
  // letter the keyboard has no key for) gets the key-up steps after it.
  bool FKeyHeld = false;
  // The key-up steps ran for a character whose key went down elsewhere (on the grid, before
  // the editor opened): its key-up, arriving here, does not run them again.
  bool FReleasedEarly = false;
  bool FSkipRelease = false;
  // The window styles from CreateParams.
  bool FStyleRight = false;
  bool FStylePassword = false;
  bool FStyleMultiLine = true;
};
