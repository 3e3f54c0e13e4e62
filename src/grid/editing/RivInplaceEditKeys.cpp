// TRivInplaceEdit's keys: the key-down message (Escape restores, Enter, Tab and the arrows at
// the text's edges validate), the dynamic key-down and key-up steps (lines, the walk out of
// the cell, type-ahead completion), and the character filter of the editor types.
#include <algorithm>
#include <cctype>
#include <utility>

#include "classlib/SysUtils.h"
#include "classlib/TextCarets.h"
#include "classlib/WinApi.h"
#include "grid/base/ZudAzud.h"
#include "grid/editing/RivInplaceEdit.h"
#include "grid/model/RivErodovOzar.h"

namespace {

bool IsDigit(char Ch) { return Ch >= '0' && Ch <= '9'; }

// Backspace, Tab, Enter and Escape: the keys every filtered type lets through.
bool IsEditKey(char Ch) { return Ch == '\b' || Ch == '\t' || Ch == '\r' || Ch == 27; }

void Consume(TMessage& Message) {
  Message.WParam = 0;
  Message.Result = 1;
}

}  // namespace

// ---- WM_KEYDOWN ----

void TRivInplaceEdit::HandleKeyDownMessage(TMessage& Message) {
  if (FGrid == nullptr) {
    TInplaceEdit::WndProc(Message);
    return;
  }
  FKeyHeld = true;
  FReleasedEarly = false;
  FGrid->EditorWMKeyDown(Message);
  FOldSelStart = SelStart();
  const Word key = static_cast<Word>(Message.WParam);
  const TShiftState shift = KeyboardStateToShiftState();
  const bool ctrl = shift.Contains(ssCtrl);
  const bool shifted = shift.Contains(ssShift);
  TNavigation* nav = FGrid->Navigation();

  // The edit control's own clipboard keys reach the clipboard messages and their events.
  if ((ctrl && key == 'V') || (shifted && !ctrl && key == VK_INSERT)) {
    Perform(WM_PASTE, 0, 0);
    Consume(Message);
    return;
  }
  if (ctrl && (key == 'C' || key == VK_INSERT)) {
    Perform(WM_COPY, 0, 0);
    Consume(Message);
    return;
  }
  if ((ctrl && key == 'X') || (shifted && !ctrl && key == VK_DELETE)) {
    Perform(WM_CUT, 0, 0);
    Consume(Message);
    return;
  }

  if (key == VK_ESCAPE) {
    // The cell gets back its text as it was, also one its mask would not take as it stands.
    if (IsMasked()) SetEditMask("");
    SetText(FGrid->FCellCache);
    FGrid->HideInplaceEdit();
  }
  const bool multiLine = FGrid->WordWrap() || FGrid->Multilinecells;
  if (key == VK_RETURN && ctrl && !(nav->AllowCtrlEnter && multiLine)) {
    Consume(Message);
    return;
  }
  const String t = Text();
  const String o = FGrid->FOldCellText;
  const int length = static_cast<int>(t.size());

  if (key == VK_TAB && FGrid->EditorWantsTab()) {
    if (FGrid->ValidateCell(t)) {
      SetText(FGrid->FNewCellText);
      FGrid->HideInplaceEdit();
      if (FGrid->Options().Contains(goTabs)) {
        FGrid->TabMove(shifted);
      } else if (TCustomForm* form = FGrid->GetParentForm()) {
        // The Tab goes on as the form's own: the focus moves to the next control.
        PostMessage(form->Handle(), CM_DIALOGKEY, VK_TAB, 0);
      }
    } else {
      ValidationFailed(-1, o);
    }
    Consume(Message);
    return;
  }

  if (nav->CursorWalkEditor && shifted &&
      ((key == VK_LEFT && SelStart() == 0) || (key == VK_RIGHT && SelStart() == TextEnd()))) {
    FGrid->FValidating = true;
    FGrid->SetCurrentCellFromEditor(t);
    FGrid->FValidating = false;
    if (FGrid->ValidateCell(t)) {
      SetText(FGrid->FNewCellText);
      FGrid->HideInplaceEdit();
      if (FGrid->CanFocus()) FGrid->SetFocus();
    } else {
      ValidationFailed(length, o);
    }
    Consume(Message);
    return;
  }

  bool validatedUpDown = false;
  if ((key == VK_UP && LineOfPosition(SelStart()) == 0) ||
      (key == VK_DOWN && LineOfPosition(SelStart()) == LineOfPosition(length))) {
    FGrid->FValidating = true;
    FGrid->SetCurrentCellFromEditor(t);
    FGrid->FValidating = false;
    if (!FGrid->ValidateCell(t)) {
      ValidationFailed(length, o);
      Consume(Message);
      return;
    }
    SetText(FGrid->FNewCellText);
    validatedUpDown = true;
    // Down on the last data row appends a row, as it does on the grid: the edit ends first in
    // its own cell, since the row comes in before the footer rows and the current row moves
    // down with them.
    if (key == VK_DOWN && nav->AppendOnArrowDown && FGrid->IsLastDataRow()) {
      FGrid->HideInplaceEdit();
      FGrid->AutoAppendRow();
    }
  }

  if (key == VK_RETURN && !ctrl && !nav->LineFeedOnEnter) {
    if (!FGrid->ValidateCell(t)) {
      ValidationFailed(-1, o);
      Consume(Message);
      return;
    }
    SetText(FGrid->FNewCellText);
  }
  if (key == VK_HOME && !ctrl && !shifted) SetSelStart(0);
  if (key == VK_END && !ctrl && !shifted) SetSelStart(TextEnd());

  if (key == VK_RETURN && ctrl && nav->LineFeedOnEnter) {
    SetSelText("\r\n");
    Consume(Message);
    return;
  }
  TInplaceEdit::WndProc(Message);
  // Escape has put back the text from before the edit: once the editor is gone the edit is
  // over, also where closing it could not enter its cell again (the node column's, a row
  // disabled meanwhile) and so validated nothing. Left under way, it would be validated
  // later into whatever cell stands at its place then.
  if (key == VK_ESCAPE && !Visible() && !FGrid->EditMode && !FGrid->FSpecialEditor) FGrid->FEditing = false;
  if (validatedUpDown && FGrid->MouseActions()->DisjunctRowSelect()) {
    FGrid->ClearRowSelect();
    FGrid->SetRowSelected(FGrid->Row(), true);
  }
}

// After a refused value the editor stays on the cell with the value validation left, all
// selected or with the caret at CaretAt (-1: the end of that value).
void TRivInplaceEdit::ValidationFailed(int CaretAt, const String& OldCellText) {
  const String value = FGrid->FNewCellText;
  SetText(value);
  if (FGrid->Navigation()->EditSelectAll)
    SelectAll();
  else
    SetSelStart(CaretAt < 0 ? static_cast<int>(value.size()) : CaretAt);
  Invalidate();
  FGrid->FOldCellText = OldCellText;
}

// ---- The dynamic key-down and key-up steps ----

void TRivInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
  FSelKeyDown = SelStart();
  if (FGrid == nullptr) {
    TInplaceEdit::KeyDown(Key, Shift);
    return;
  }
  TNavigation* nav = FGrid->Navigation();
  if (Key == VK_BACK || Key == VK_DELETE) {
    Workmode = false;
  } else if (Key == VK_UP && LineOfPosition(SelStart()) > 0) {
    MoveCaretLine(-1);
    Key = 0;
    return;
  } else if (Key == VK_DOWN && LineOfPosition(SelStart()) < LineCount() - 1) {
    MoveCaretLine(1);
    Key = 0;
    return;
  } else if (Key == VK_RETURN) {
    if (!nav->AllowCtrlEnter && (FGrid->WordWrap() || FGrid->Multilinecells)) FGrid->FEditing = false;
    const bool shiftOrCtrl = Shift.Contains(ssShift) || Shift.Contains(ssCtrl);
    if (shiftOrCtrl && FGrid->SizeWhileTyping()->Height && FGrid->Multilinecells) {
      SizeRowForNewLine();
      if (FGrid->OnEndRowSize) FGrid->OnEndRowSize(FGrid, FGrid->Row());
    }
  } else {
    Workmode = true;
  }
  FGrid->EditorKeyDown(Key, Shift);
  TInplaceEdit::KeyDown(Key, Shift);
}

// The caret keeps its column on the neighbouring line, or goes to that line's end.
void TRivInplaceEdit::MoveCaretLine(int Delta) {
  const String text = Text();
  const int caret = SelStart();
  const size_t lineStart = caret == 0 ? 0 : text.rfind('\n', static_cast<size_t>(caret - 1));
  const int start = lineStart == String::npos || caret == 0 ? 0 : static_cast<int>(lineStart) + 1;
  const int column = caret - start;
  int target = 0;
  if (Delta < 0) {
    const int prevEnd = start - 1;  // the '\n' ending the previous line
    const size_t prevBreak = prevEnd > 0 ? text.rfind('\n', static_cast<size_t>(prevEnd - 1)) : String::npos;
    const int prevStart = prevBreak == String::npos ? 0 : static_cast<int>(prevBreak) + 1;
    int lineEnd = prevEnd;
    if (lineEnd > prevStart && text[static_cast<size_t>(lineEnd - 1)] == '\r') --lineEnd;
    target = std::min(prevStart + column, lineEnd);
  } else {
    const size_t nextBreak = text.find('\n', static_cast<size_t>(caret));
    if (nextBreak == String::npos) return;
    const int nextStart = static_cast<int>(nextBreak) + 1;
    const size_t after = text.find('\n', static_cast<size_t>(nextStart));
    int lineEnd = after == String::npos ? static_cast<int>(text.size()) : static_cast<int>(after);
    if (lineEnd > nextStart && text[static_cast<size_t>(lineEnd - 1)] == '\r') --lineEnd;
    target = std::min(nextStart + column, lineEnd);
  }
  SetSelStart(target);
}

void TRivInplaceEdit::HandleKeyUpMessage(TMessage& Message) {
  FSkipRelease = !FKeyHeld && FReleasedEarly;
  FReleasedEarly = false;
  FKeyHeld = false;
  TInplaceEdit::WndProc(Message);
  FSkipRelease = false;
  if (FGrid == nullptr) return;
  const String text = Text();
  if (SelStart() > 0) FGrid->EditorCaretMoved(text, SelStart() - 1, SelStart());
  FGrid->EditorFormulaMode(!text.empty() && text[0] == '=');
}

void TRivInplaceEdit::KeyUp(Word& Key, TShiftState Shift) {
  if (FGrid == nullptr) {
    TInplaceEdit::KeyUp(Key, Shift);
    return;
  }
  const bool noShift = !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
  const bool walk = FGrid->Navigation()->CursorWalkEditor && noShift && SelLength() == 0;
  if (Key == VK_LEFT) {
    if (walk && FSelKeyDown == 0 && SelStart() == 0) {
      WalkOutOfCell(FGrid, false, [this] { return FGrid->ValidateCell(Text()); },
                    [this] {
                      if (FGrid->ValidateCell(Text())) FGrid->HideInplaceEdit();
                    });
      Key = 0;
    }
    return;
  }
  if (Key == VK_RIGHT) {
    if (walk && FOldSelStart == TextEnd()) {
      WalkOutOfCell(FGrid, true, [this] { return FGrid->ValidateCell(Text()); }, [] {});
      Key = 0;
    }
    return;
  }
  TInplaceEdit::KeyUp(Key, Shift);
  if (!FSkipRelease) AfterKeyRelease();
}

void TRivInplaceEdit::AfterKeyRelease() {
  DoChange();
  // Size-while-typing: the cell grows with the text (the sizing measures the editor's text).
  // The column's own sizing leaves out a block merged across columns, and would narrow it.
  if (FGrid->SizeWhileTyping()->Width) {
    if (FGrid->IsXMergedCell(FGrid->RealColIndex(FGrid->Col()), FGrid->Row()))
      FGrid->GrowBlockToText(FGrid->Col(), FGrid->Row());
    else
      FGrid->AutoSizeCol(FGrid->Col(), 0);
  }
  if (FGrid->SizeWhileTyping()->Height && FGrid->WordWrap()) {
    FGrid->AutoSizeRow(FGrid->Row(), 0);
    if (FGrid->OnEndRowSize) FGrid->OnEndRowSize(FGrid, FGrid->Row());
  }
}

// A line break about to be typed: the row takes one line more than the text has, or is sized
// to its cells when another cell already has more lines.
void TRivInplaceEdit::SizeRowForNewLine() {
  const int row = FGrid->Row();
  const int lines = LineCount() + 1;
  if (lines < FGrid->RowLineCount(row))
    FGrid->AutoSizeRow(row, 0);
  else
    FGrid->SizeRowToLines(row, lines, FGrid->GetVertTextOffset());
}

void WalkOutOfCell(TRivErodovOzar* Grid, bool Forward, const std::function<bool()>& Validate,
                   const std::function<void()>& Leave) {
  TNavigation* nav = Grid->Navigation();
  // Right steps over the cell's merged span, which is counted in real columns: the display
  // column after it is that of the real column after it.
  const int real = Grid->RealColIndex(Grid->Col());
  const int target =
      Forward ? Grid->ToDisplay(GridIndex::RealCol(real + Grid->CellSpan(real, Grid->Row()).X + 1)).Value
              : Grid->Col() - 1;
  const bool inside =
      Forward ? Grid->Col() < Grid->ColCount() - Grid->VisibleFixedRightCols() - 1 && target < Grid->ColCount()
              : Grid->Col() > Grid->FixedCols();
  if (inside && Grid->HasControlGraphic(Grid->RealColIndex(target), Grid->Row())) {
    if (Validate()) {
      Grid->HideInplaceEdit();
      Grid->SetCol(target);
    }
    return;
  }
  Leave();
  const TAdvanceDirection direction = nav->AdvanceDirection();
  nav->SetAdvanceDirection(adLeftRight);
  try {
    Grid->AdvanceEdit(Grid->Col(), Grid->Row(), true, false, Forward, true, true);
  } catch (...) {
    nav->SetAdvanceDirection(direction);
    throw;
  }
  nav->SetAdvanceDirection(direction);
  if (!nav->CursorWalkAlwaysEdit) Grid->HideInplaceEdit();
}

bool NumberCharAllowed(TEditorType Type, char Ch, const String& Text, int SelStart, const String& SelText, bool Ctrl,
                       bool& Beep) {
  Beep = false;
  if (IsDigit(Ch) || IsEditKey(Ch)) return true;
  if (Type == edNumeric || Type == edPositiveNumeric) {
    Beep = true;
    return Type == edNumeric && Ch == '-' && SelStart == 0 && Text.find('-') == String::npos;
  }
  if (Ch == FormatSettings.DecimalSeparator)
    return Text.find(Ch) == String::npos || SelText.find(Ch) != String::npos;
  if (Ch == FormatSettings.ThousandSeparator) return false;
  if (Ch == '-' && Type == edFloat) {
    const bool atStart = SelStart == 0 && Text.find('-') == String::npos;
    Beep = !atStart && SelText.find('-') == String::npos;
    return !Beep;
  }
  return Ctrl;
}

// ---- WM_CHAR: the character filter ----

void TRivInplaceEdit::HandleCharMessage(TMessage& Message) {
  if (FGrid == nullptr) {
    TInplaceEdit::WndProc(Message);
    return;
  }
  TNavigation* nav = FGrid->Navigation();
  char ch = static_cast<char>(Message.WParam);
  // The clipboard keys have done their work on WM_KEYDOWN; their characters are no typing.
  if (TRivErodovOzar::IsClipboardShortcutChar(static_cast<unsigned char>(ch))) {
    Consume(Message);
    return;
  }
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool multiLine = FGrid->WordWrap() || FGrid->Multilinecells;
  // The keypad's decimal key types the regional separator (the view would insert the point).
  const bool keypadDecimal =
      ch == '.' && (Message.LParam & (LPARAM{1} << 22)) != 0 && FGrid->ExcelStyleDecimalSeparator;
  if (keypadDecimal) ch = FormatSettings.DecimalSeparator;
  if (ch == '\n' && ctrl && !(nav->AllowCtrlEnter && multiLine)) {
    Consume(Message);
    return;
  }
  // A character of several bytes meets the filter whole, with its last byte.
  String whole;
  if (!IsUtf8Continuation(ch)) FReportedBytes = 0;
  FPendingBytes = IsUtf8Continuation(ch) ? FPendingBytes + 1 : 1;
  if (!FTypedChar.Add(ch, whole)) {
    Consume(Message);
    return;
  }
  FilterTypedChar(std::move(whole), keypadDecimal, Message);
}

void TRivInplaceEdit::FilterTypedChar(String Whole, bool KeypadDecimal, TMessage& Message) {
  TNavigation* nav = FGrid->Navigation();
  const char ch = Whole[0];
  const bool single = Whole.size() == 1;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  if (AtLengthLimit() && ch != '\b' && ch != 27 && ch != '\r') {
    Consume(Message);
    return;
  }
  const TEditorType type = FGrid->EditControl;
  const bool textType = type == edNormal || type == edCapital || type == edMixedCase || type == edLowerCase ||
                        type == edUpperCase || type == edValidChars;
  if (ch == '\r' && nav->LineFeedOnEnter && textType) {
    SetSelText("\r\n");
    Consume(Message);
    return;
  }

  const String text = Text();
  // Typed characters a key press brings without a key of its own (no key-down, no key-up) get
  // the key-up steps once they are in.
  const bool keyless = !FKeyHeld && static_cast<unsigned char>(ch) >= 32;
  bool transformed = (KeypadDecimal && ch != '.') || !single;
  auto refuse = [&](bool Beep) {
    if (Beep) MessageBeep(0);
    Consume(Message);
  };
  switch (type) {
    case edNormal:
    case edPassword:
      break;
    case edNumeric:
    case edPositiveNumeric:
    case edFloat:
    case edPositiveFloat: {
      // A character of several bytes is none of the number characters: its first byte says so.
      bool beep = false;
      if (!NumberCharAllowed(type, ch, text, SelStart(), SelText(), ctrl, beep)) return refuse(beep);
      break;
    }
    case edCapital:
    case edUpperCase:
      if (!single) {
        Whole = UpperCaseEachChar(Whole);
      } else if (std::islower(static_cast<unsigned char>(ch))) {
        Whole[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        transformed = true;
      }
      break;
    case edLowerCase:
      if (!single) {
        Whole = LowerCaseEachChar(Whole);
      } else if (std::isupper(static_cast<unsigned char>(ch))) {
        Whole[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        transformed = true;
      }
      break;
    case edMixedCase:
      transformed = static_cast<unsigned char>(ch) >= 32;
      break;
    case edValidChars:
      // A whole character found in the valid characters stands there whole: UTF-8 never
      // matches a first byte against a later one.
      if (ch != '\b' && ch != '\r' && FGrid->ValidChars.find(Whole) == String::npos) return refuse(true);
      break;
    default:
      return refuse(false);
  }

  // A character whose case form is several keeps its own form (the case change keeps the
  // count); the whole character goes in or none of it.
  if (FLengthLimit > 0 && !IsMasked() && static_cast<unsigned char>(ch) >= 32 &&
      Utf8CharCount(text) - Utf8CharCount(SelText()) + Utf8CharCount(Whole) > FLengthLimit) {
    Consume(Message);
    return;
  }
  // A masked cell is full once its mask is filled (KeyPress), not at a length.
  const bool autoAdvance = nav->AdvanceAuto() && nav->AdvanceOnEnter && FGrid->MaxEditLength() > 0 && !IsMasked() &&
                           static_cast<unsigned char>(ch) >= 32;
  if (!transformed && !autoAdvance) {
    Message.WParam = static_cast<unsigned char>(Whole[0]);
    TInplaceEdit::WndProc(Message);
    if (keyless && Visible()) {
      AfterKeyRelease();
      FReleasedEarly = true;
    }
    return;
  }
  // The caret after the character typed, counted in characters: a change of case may change
  // the number of bytes before it.
  const int charsBefore = Utf8CharCount(Text().substr(0, static_cast<size_t>(std::max(SelStart(), 0))));
  const String before = Text();
  InsertTypedChar(Whole, Message);
  if (type == edMixedCase && Text() != before) {
    // In a mask the caret stays where the mask left it, past the literals after the character.
    const int masked = SelStart();
    SetText(CapitalizeWords(Text()));
    const String now = Text();
    int at = 0;
    for (int n = 0; n <= charsBefore && at < static_cast<int>(now.size()); ++n) at = NextCharBoundary(now, at);
    SetSelStart(IsMasked() ? masked : at);
  }
  if (autoAdvance && Utf8CharCount(Text()) == FGrid->MaxEditLength() && SelLength() == 0 &&
      SelStart() == static_cast<int>(Text().size()) && !Utf8CharOpenAt(Text(), SelStart())) {
    char cr = '\r';
    FGrid->KeyPress(cr);
  }
  if (keyless && Visible()) {
    AfterKeyRelease();
    FReleasedEarly = true;
  }
}

// The character goes through the key press byte by byte (the grid sees each byte first) and
// into the text here, so that what the edit holds afterwards is known at once; the view does
// not insert it again. The text changes once, by the whole character: a byte the key press
// takes away takes the whole character with it.
void TRivInplaceEdit::InsertTypedChar(const String& Whole, TMessage& Message) {
  const bool fromView = KeyFromView();
  const String before = Text();
  const int selStart = SelStart();
  const int selLength = SelLength();
  String typed;
  FInsertingChar = true;
  try {
    const int reported = std::exchange(FReportedBytes, 0);
    for (size_t k = 0; k < Whole.size(); ++k) {
      char key = Whole[k];
      // Bytes the grid handed on after reporting them are not reported again.
      FSkipGridReport = static_cast<int>(k) < reported;
      KeyPress(key);  // typing that does not come from the view is inserted by the edit here
      FSkipGridReport = false;
      if (key == 0) break;
      typed += key;
    }
    // A mask lays the character into its place itself (or refuses it whole) and takes the key.
    const bool kept = !IsMasked() && typed.size() == Whole.size() && IsValidUtf8(typed);
    if (!kept && !IsMasked() && Text() != before) {
      SetText(before);
      SetSelStart(selStart);
      SetSelLength(selLength);
    }
    FInsertingChar = false;
    if (kept && fromView && !ReadOnly())
      SetSelText(typed);
    else if (Text() != before)
      Change();
  } catch (...) {
    FInsertingChar = false;
    throw;
  }
  Consume(Message);
}

// ---- KeyPress ----

void TRivInplaceEdit::KeyPress(char& Key) {
  if (FGrid != nullptr && Key == '\r' && !FGrid->Navigation()->LineFeedOnEnter) {
    if (!FGrid->ValidateCell(Text())) {
      SetText(FGrid->CurrentCell());
      Key = 0;
      return;
    }
  }
  const char typed = Key;
  if (FSkipGridReport)
    TCustomMaskEdit::KeyPress(Key);
  else
    TInplaceEdit::KeyPress(Key);
  if (FGrid == nullptr || typed == '\r' || typed == 0) return;
  // The mask is filled (no blank place left) and the caret stands after it.
  if (FGrid->Navigation()->AdvanceAuto() && IsMasked() && MaskFilled() &&
      SelStart() == static_cast<int>(EditText().size())) {
    char cr = '\r';
    FGrid->KeyPress(cr);
  }
}
