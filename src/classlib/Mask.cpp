/*
 * Implements a masked edit in which FText holds the shown text, one byte per mask position.
 * SetEditMask parses the mask into FPositions: each entry is either a data kind with a casing or a
 * literal character. Text set from code goes through Format, which lays the characters into the
 * positions. GetText reads the text back with blanks shown as spaces, and drops literals when
 * save-literals is off. Keys, cut, paste and view edits each build a new shown text and pass it to
 * UserEdit, which records undo state and applies it through SetMaskedText; after typing, the exit
 * message runs ValidateEdit.
 */
#include "classlib/Mask.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <cctype>

#include "classlib/TextCarets.h"
#include "classlib/WinApi.h"

namespace {

// The required kinds are '0', 'L', 'A' and 'C'; ValidateEdit checks only these, so '9', '#' and
// the lower-case kinds may stay blank.
bool IsRequired(char kind) { return kind == '0' || kind == 'L' || kind == 'A' || kind == 'C'; }

QClipboard* SystemClipboard() {
  // A clipboard exists only under a QGuiApplication; under a plain core application this returns
  // null, and copy and paste do nothing.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr ? QGuiApplication::clipboard()
                                                                                  : nullptr;
}

}  // namespace

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TCustomMaskEdit::SetEditMask(const String& Value) {
  // The old Text, with spaces for blanks, is read under the old mask before the fields change, so
  // it can be laid into the new mask.
  String old = GetText();
  FEditMask = Value;
  FPositions.clear();
  FReverse = false;
  FSaveLiterals = true;
  FBlank = '_';
  size_t i = 0;
  int casing = 0;
  for (; i < Value.size(); ++i) {
    char c = Value[i];
    // The first ';' ends the mask characters; the save-literals flag and the blank character are
    // read after the loop.
    if (c == ';') break;
    switch (c) {
      case '!': FReverse = true; break;
      case '>': casing = 1; break;
      case '<':
        // "<>" returns to case as typed and consumes both characters; a lone '<' lowers what
        // follows.
        if (i + 1 < Value.size() && Value[i + 1] == '>') {
          casing = 0;
          ++i;
        } else {
          casing = -1;
        }
        break;
      case '\\':
        // A backslash at the very end of the mask adds no position.
        if (i + 1 < Value.size()) FPositions.push_back({0, Value[++i], 0});
        break;
      case '_': FPositions.push_back({0, ' ', 0}); break;
      case '0': case '9': case '#': case 'L': case 'l': case 'A': case 'a': case 'C': case 'c':
        FPositions.push_back({c, 0, casing});
        break;
      default: FPositions.push_back({0, c, 0}); break;
    }
  }
  if (i < Value.size()) {  // the save-literals flag and the blank character
    // With "!99999;1; " the ';' is at index 6, so index 7 gives '1' (save literals), index 8 is
    // ';' and index 9 sets the blank to a space.
    if (i + 1 < Value.size()) FSaveLiterals = Value[i + 1] != '0';
    if (i + 3 < Value.size() && Value[i + 2] == ';') FBlank = Value[i + 3];
  }
  FFormatting = true;
  // With an empty mask there are no positions, and the old text is kept unformatted.
  FText = IsMasked() ? Format(old, FSaveLiterals) : old;
  FFormatting = false;
  // Undo text from the previous layout would not match the new positions.
  ForgetUndo();
  TCustomEdit::TextChanged();
}

// A place of the mask holds one byte: a character of several bytes fits none, and is refused
// whole rather than laid into places byte by byte (a part of a character is no text).
bool TCustomMaskEdit::Fits(const Position& p, char c) const {
  auto u = static_cast<unsigned char>(c);
  if (u >= 0x80) return false;
  switch (p.Kind) {
    case '0': case '9': return std::isdigit(u) != 0;
    case '#': return std::isdigit(u) != 0 || c == '+' || c == '-';
    case 'L': case 'l': return std::isalpha(u) != 0;
    case 'A': case 'a': return std::isalnum(u) != 0;
    case 'C': case 'c': return u >= 32 && u != 127;
    default: return false;
  }
}

char TCustomMaskEdit::Cased(const Position& p, char c) const {
  auto u = static_cast<unsigned char>(c);
  // Case is set by the last '>' or '<' before the position in the mask.
  if (p.Case > 0) return static_cast<char>(std::toupper(u));
  if (p.Case < 0) return static_cast<char>(std::tolower(u));
  return c;
}

String TCustomMaskEdit::Format(const String& Value, bool WithLiterals) const {
  const int n = static_cast<int>(FPositions.size());
  // The result always has exactly one byte per position, so data positions that get nothing keep
  // the blank.
  String out(static_cast<size_t>(n), FBlank);
  // Lays the characters into the positions from the left, or from the right with '!'.
  const int step = FReverse ? -1 : 1;
  // Example: mask "!99999;1; " with "1000": j runs 4 down to 1 and takes '0','0','0','1'; position
  // 0 runs out of input and keeps the blank, giving " 1000".
  int k = FReverse ? static_cast<int>(Value.size()) - 1 : 0;
  auto more = [&] { return k >= 0 && k < static_cast<int>(Value.size()); };
  for (int j = FReverse ? n - 1 : 0; j >= 0 && j < n; j += step) {
    const Position& p = FPositions[static_cast<size_t>(j)];
    if (p.Kind == 0) {
      out[static_cast<size_t>(j)] = p.Literal;
      // Input is consumed at a literal only when literals are expected and the next character
      // equals it; otherwise the literal is written and the input waits for the next data
      // position.
      if (WithLiterals && more() && Value[static_cast<size_t>(k)] == p.Literal) k += step;
      continue;
    }
    // Literals are still written after the input runs out, because they are handled before this
    // check.
    if (!more()) continue;
    // A character of several bytes takes one place, which it does not fit: it is passed over
    // whole, so the characters after it keep their places.
    size_t at = static_cast<size_t>(k);
    if (FReverse) {
      while (at > 0 && IsUtf8Continuation(Value[at])) --at;
      // Walking backwards, the index first reaches the last byte of a multi-byte character, so it
      // steps back to the lead byte and continues before it.
      k = static_cast<int>(at) - 1;
    } else {
      k = NextCharBoundary(Value, k);
    }
    char c = Value[at];
    // A space, a blank or an unfitting character still uses up its position, leaving it blank:
    // mask "99" with "a5" gives "_5", not "5_".
    if (c != ' ' && c != FBlank && Fits(p, c)) out[static_cast<size_t>(j)] = Cased(p, c);
  }
  return out;
}

String TCustomMaskEdit::GetText() const {
  if (!IsMasked()) return FText;
  String out;
  // Both bounds are checked, so a text shorter than the mask reads back short.
  for (size_t i = 0; i < FPositions.size() && i < FText.size(); ++i) {
    if (FPositions[i].Kind == 0 && !FSaveLiterals) continue;
    // Only data positions turn the blank into a space; a literal equal to the blank character is
    // kept as it is.
    out += FPositions[i].Kind != 0 && FText[i] == FBlank ? ' ' : FText[i];
  }
  return out;
}

int TCustomMaskEdit::NextData(int i) const {
  while (i < Size() && !IsData(i)) ++i;
  return i;
}

void TCustomMaskEdit::ClearData(String& Text, int First, int Last) const {
  // First is clamped to 0 and Last to the mask size, so ranges that reach outside the mask are
  // safe to pass.
  for (int j = std::max(First, 0); j < Last && j < Size(); ++j)
    if (IsData(j)) Text[static_cast<size_t>(j)] = FBlank;
}

void TCustomMaskEdit::TextChanged() {
  // Text set from code: what was typed before cannot be undone.
  ForgetUndo();
  // FFormatting is set while SetEditMask or SetMaskedText already hold formatted text, so it is
  // not laid out a second time here.
  if (IsMasked() && !FFormatting) FText = Format(FText, FSaveLiterals);
  TCustomEdit::TextChanged();
}

void TCustomMaskEdit::SetEditText(const String& Value) {
  if (!IsMasked()) {
    SetText(Value);
    return;
  }
  ForgetUndo();
  // The shown text includes literals, so Format is told to consume them; the caret stays where it
  // was.
  SetMaskedText(Format(Value, true), SelStart());
}

void TCustomMaskEdit::SetMaskedText(const String& EditText, int Caret) {
  // The same text sends no notification, but the caret is still moved.
  if (EditText != FText) {
    FFormatting = true;
    FText = EditText;
    try {
      TCustomEdit::TextChanged();
    } catch (...) {
      // The flag is reset before rethrowing, so a failing change handler does not leave later
      // TextChanged calls unformatted.
      FFormatting = false;
      throw;
    }
    FFormatting = false;
  }
  SetSelStart(Caret);
}

void TCustomMaskEdit::ValidateEdit() {
  for (size_t i = 0; i < FPositions.size(); ++i) {
    if (IsRequired(FPositions[i].Kind) && (i >= FText.size() || FText[i] == FBlank)) {
      // The caret goes to the first unfilled required position before the error; a text shorter
      // than the mask counts as unfilled there.
      SetSelStart(static_cast<int>(i));
      throw EDBEditError("Invalid input value.  Use escape key to abandon changes");
    }
  }
}

bool TCustomMaskEdit::MaskFilled() const {
  // Optional positions count too, so one blank '9' makes the mask unfilled.
  for (int i = 0; i < Size(); ++i)
    if (IsData(i) && (i >= static_cast<int>(FText.size()) || FText[static_cast<size_t>(i)] == FBlank)) return false;
  return true;
}

int TCustomMaskEdit::FilledEnd() const {
  if (!IsMasked()) return static_cast<int>(FText.size());
  // Example: mask "99-99" with "1_-__": the last non-blank data position is 0, so the result is 1.
  for (int i = std::min(Size(), static_cast<int>(FText.size())) - 1; i >= 0; --i)
    if (IsData(i) && FText[static_cast<size_t>(i)] != FBlank) return i + 1;
  return 0;
}

void TCustomMaskEdit::WndProc(TMessage& Message) {
  if (Message.Msg == CM_EXIT && IsMasked() && FTyped) {
    // The flag is cleared before validating, so after a refusal the next exit validates again only
    // if something was edited in between.
    FTyped = false;
    ValidateEdit();
  }
  TCustomEdit::WndProc(Message);
}

void TCustomMaskEdit::ForgetUndo() {
  FCanUndo = false;
  FUndoText.clear();
  FTypingCaret = -1;
}

void TCustomMaskEdit::UserEdit(const String& EditText, int Caret, bool Typing) {
  // A keystroke continues a run when the caret is still where the last typed character left it and
  // nothing is selected; the undo text then keeps the state from before the run.
  const bool continues = Typing && FTypingCaret == SelStart() && SelLength() == 0;
  if (EditText != FText && !continues) {
    FUndoText = FText;
    FUndoCaret = SelStart();
    FCanUndo = true;
  }
  FTyped = true;
  // The run marker is cleared for every edit and set again only for typing, so a cut, paste or
  // delete ends a run.
  FTypingCaret = -1;
  SetMaskedText(EditText, Caret);
  if (Typing) FTypingCaret = Caret;
}

void TCustomMaskEdit::Undo() {
  if (!FCanUndo || ReadOnly()) return;
  // The text undone becomes the undo text: a second undo redoes, as in an edit control.
  const String back = FUndoText;
  const int caret = FUndoCaret;
  // Swapping text and caret with the undo state makes the next Undo restore what this one
  // replaced.
  FUndoText = FText;
  FUndoCaret = SelStart();
  FTyped = true;
  FTypingCaret = -1;
  SetMaskedText(back, caret);
}

void TCustomMaskEdit::CopySelection() const {
  if (SelLength() == 0) return;
  if (QClipboard* clipboard = SystemClipboard()) clipboard->setText(QString::fromStdString(SelText()));
}

void TCustomMaskEdit::CutSelection() {
  if (SelLength() == 0 || ReadOnly()) return;
  CopySelection();
  String text = FText;
  // Only data positions are blanked, literals stay, and the caret goes to the selection's start.
  ClearData(text, SelStart(), SelStart() + SelLength());
  UserEdit(text, SelStart(), false);
}

void TCustomMaskEdit::Paste(const String& Value) {
  if (ReadOnly()) return;
  int caret = 0;
  const String text = PastedEditText(Value, caret);
  UserEdit(text, caret, false);
}

String TCustomMaskEdit::PastedEditText(const String& Value, int& Caret) const {
  const int first = SelStart();
  String text = FText;
  ClearData(text, first, first + SelLength());
  // Example: mask "99-99", empty selection at 0, paste "12-34": '1'→0, '2'→1, '-' passes the
  // literal at 2, '3'→3, '4'→4, and the caret ends at 5.
  int j = first;
  for (char c : Value) {
    // A literal pasted where the mask has it is passed over, as the caret passes it.
    if (j < Size() && !IsData(j) && c == FPositions[static_cast<size_t>(j)].Literal) {
      ++j;
      continue;
    }
    j = NextData(j);
    // Characters beyond the last data position are dropped without a beep.
    if (j >= Size()) break;
    const Position& p = FPositions[static_cast<size_t>(j)];
    // A pasted space or blank character blanks its place instead of ending the paste.
    if (c == ' ' || c == FBlank) {
      text[static_cast<size_t>(j)] = FBlank;
    } else if (Fits(p, c)) {
      text[static_cast<size_t>(j)] = Cased(p, c);
    } else {
      // The characters placed before the unfitting one are kept.
      MessageBeep(0);
      break;
    }
    ++j;
  }
  Caret = NextData(j);
  return text;
}

void TCustomMaskEdit::KeyPress(char& Key) {
  if (!IsMasked()) {
    TCustomEdit::KeyPress(Key);
    return;
  }
  // TWinControl's handler is called directly, past TCustomEdit's, so key handlers can still change
  // or swallow the key while the edit's own insertion does not run.
  TWinControl::KeyPress(Key);
  if (Key == 0 || ReadOnly()) return;
  const int first = SelStart();
  const int last = first + SelLength();
  String text = FText;
  if (Key == '\b') {
    Key = 0;
    if (last > first) {
      ClearData(text, first, last);
      UserEdit(text, first, false);
      return;
    }
    // Without a selection Backspace blanks the nearest data position before the caret, skipping
    // literals, and the caret lands on it.
    int j = first - 1;
    while (j >= 0 && !IsData(j)) --j;
    if (j >= 0) {
      text[static_cast<size_t>(j)] = FBlank;
      UserEdit(text, j, false);
    }
    return;
  }
  // Other control characters are left in Key and not consumed.
  if (static_cast<unsigned char>(Key) < 32) return;
  const char typed = Key;
  Key = 0;
  // The further bytes of a character its first byte could not place: refused with it.
  if (IsUtf8Continuation(typed)) return;
  // A selection is blanked even when the character does not fit.
  ClearData(text, first, last);
  // The character goes to the first data position at or after the caret, so typing on a literal
  // fills the next data position.
  const int j = NextData(first);
  if (j >= Size() || !Fits(FPositions[static_cast<size_t>(j)], typed)) {
    MessageBeep(0);
    if (last > first) UserEdit(text, first, false);
    return;
  }
  text[static_cast<size_t>(j)] = Cased(FPositions[static_cast<size_t>(j)], typed);
  // The caret skips the literals after the placed character; marking this as typing merges
  // consecutive keys into one undo step.
  UserEdit(text, NextData(j + 1), true);
}

void TCustomMaskEdit::KeyDown(Word& Key, TShiftState Shift) {
  if (!IsMasked()) {
    TCustomEdit::KeyDown(Key, Shift);
    return;
  }
  // Masked keys go to TWinControl's handler, not the edit's, so the edit's own key handling does
  // not change the masked text.
  TWinControl::KeyDown(Key, Shift);
  const bool shift = Shift.Contains(ssShift);
  const bool ctrl = Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
  switch (Key) {
    case VK_LEFT: case VK_RIGHT: case VK_HOME: case VK_END:
      if (KeyFromView()) return;  // the view moves the caret, and selects with Shift
      if (Key == VK_LEFT) SetSelStart(SelStart() - 1);
      if (Key == VK_RIGHT) SetSelStart(SelStart() + 1);
      if (Key == VK_HOME) SetSelStart(0);
      if (Key == VK_END) SetSelStart(Size());
      break;
    case VK_DELETE: {
      if (shift) {
        CutSelection();
        break;
      }
      if (ReadOnly()) break;
      String text = FText;
      const int first = SelStart();
      // With no selection the range is one position, so Delete blanks the position under the
      // caret.
      ClearData(text, first, std::max(first + 1, first + SelLength()));
      UserEdit(text, first, false);
      break;
    }
    case VK_INSERT:
      if (shift) {
        if (QClipboard* clipboard = SystemClipboard()) Paste(clipboard->text().toStdString());
      } else if (ctrl) {
        CopySelection();
      } else {
        // A plain Insert key is not handled and keeps its value.
        return;
      }
      break;
    case 'X': if (!ctrl) return; CutSelection(); break;
    case 'C': if (!ctrl) return; CopySelection(); break;
    case 'V':
      if (!ctrl) return;
      if (QClipboard* clipboard = SystemClipboard()) Paste(clipboard->text().toStdString());
      break;
    case 'Z': if (!ctrl) return; Undo(); break;
    default: return;
  }
  // Clearing Key marks the key as handled.
  Key = 0;
}

void TCustomMaskEdit::ViewTextEdited(const String& Value) {
  if (!IsMasked()) {
    TCustomEdit::ViewTextEdited(Value);
    return;
  }
  // An edit the view made itself (its context menu, a drop): the text is laid into the mask.
  UserEdit(Format(Value, true), std::min(SelStart(), Size()), false);
}
