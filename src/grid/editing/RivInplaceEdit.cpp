// TRivInplaceEdit: construction, the window styles, filling for a cell, placement, focus,
// clipboard, change notification and type-ahead completion. The keys are in
// RivInplaceEditKeys.cpp.
#include "grid/editing/RivInplaceEdit.h"

#include <algorithm>
#include <cctype>

#include "classlib/Clipbrd.h"
#include "classlib/GraphicsObjects.h"
#include "classlib/StringList.h"
#include "classlib/TextCarets.h"
#include "classlib/WinApi.h"
#include "grid/base/ZudAzud.h"
#include "grid/dropdowns/RivLookupText.h"
#include "grid/model/RivErodovOzar.h"

TRivInplaceEdit::TRivInplaceEdit(TComponent* AOwner)
    : TInplaceEdit(AOwner), FGrid(dynamic_cast<TRivErodovOzar*>(AOwner)) {
  FAltBack = false;
}

// ---- Window styles ----

void TRivInplaceEdit::SetVAlign(bool Value) {
  FValign = Value;
  RecreateWnd();
}

void TRivInplaceEdit::SetWordWrap(bool Value) {
  FWordWrap = Value;
  RecreateWnd();
}

void TRivInplaceEdit::SetLengthLimit(int Value) { FLengthLimit = Value; }

void TRivInplaceEdit::CreateParams() {
  if (auto* grid = dynamic_cast<TRivErodovOzar*>(Parent())) FGrid = grid;
  if (FGrid == nullptr) return;
  FWordWrap = FGrid->WordWrap();
  FStyleRight = FValign;
  FStylePassword = FGrid->EditControl == edPassword;
  FStyleMultiLine = !FStylePassword;
  Workmode = true;
}

void TRivInplaceEdit::RecreateWnd() {
  CreateParams();
  Alignment = FStyleRight ? taRightJustify : taLeftJustify;
  PasswordChar = FStylePassword && FGrid != nullptr ? FGrid->PasswordChar : '\0';
  UpdateView();
}

void TRivInplaceEdit::CreateWnd() {
  TInplaceEdit::CreateWnd();
  RecreateWnd();
  if (FGrid != nullptr) SetLengthLimit(FGrid->GetEditLimit());
}

// ---- Filling and placing ----

void TRivInplaceEdit::UpdateContents() {
  if (FGrid == nullptr) {
    TInplaceEdit::UpdateContents();
    return;
  }
  const bool saved = FGrid->FNoEditChange;
  FGrid->FNoEditChange = true;
  try {
    TInplaceEdit::UpdateContents();
  } catch (...) {
    FGrid->FNoEditChange = saved;
    throw;
  }
  FGrid->FNoEditChange = saved;
  // The editor takes the look the cell is painted with as the selected cell.
  const int col = FGrid->Col();
  const int row = FGrid->Row();
  TGridDrawState state{gdSelected};
  TBrush brush;
  TFont font;
  font.Assign(*FGrid->Font());
  TColor colorTo = clNone, mirrorColor = clNone, mirrorColorTo = clNone;
  TAlignment ha = taLeftJustify;
  TVAlignment va = vtaTop;
  bool ww = false;
  TCellGradientDirection gd = GradientVertical;
  FGrid->GetVisualProperties(FGrid->RealColIndex(col), row, state, false, false, false, &brush, colorTo, mirrorColor,
                             mirrorColorTo, &font, ha, va, ww, gd);
  SetColor(brush.Color() != clNone ? brush.Color() : FGrid->Color());
  // As the cell is drawn: in the zoomed font.
  font.SetSize(font.Size() + FGrid->ZoomFactor());
  Font()->Assign(font);
  FColE = col;
  FRowE = row;
  FGrid->DoGetEditorProp(col, row, nullptr);
}

// The editor covers the cell but its grid lines, and its text starts 3 pixels in.
void TRivInplaceEdit::BoundsChanged() {
  TInplaceEdit::BoundsChanged();
  if (FGrid == nullptr) return;
  const TRect r = FGrid->MirroredEditorRect(FGrid->CellRect(FGrid->Col(), FGrid->Row()));
  if (r.Width() <= 0 || r.Height() <= 0) return;
  SetBounds(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
  SetFormattingRect(TRect{3, 3, Width() - 2, Height()});
}

// ---- Messages ----

void TRivInplaceEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SYSKEYDOWN:
      if (Message.WParam == VK_BACK) FAltBack = true;
      break;
    case WM_SYSKEYUP:
      if (Message.WParam == VK_BACK) FAltBack = false;
      break;
    case WM_KEYDOWN:
      HandleKeyDownMessage(Message);
      return;
    case WM_KEYUP:
      HandleKeyUpMessage(Message);
      return;
    case WM_CHAR:
      HandleCharMessage(Message);
      return;
    case WM_SETFOCUS:
      HandleSetFocus(Message);
      return;
    case WM_KILLFOCUS:
      HandleKillFocus(Message);
      return;
    case WM_COPY:
      HandleCopy(Message);
      return;
    case WM_CUT:
      HandleCut(Message);
      return;
    case WM_PASTE:
      HandlePaste(Message);
      return;
    case WM_LBUTTONDBLCLK:
      HandleDoubleClick(Message);
      return;
    case CM_WANTSPECIALKEY:
      HandleWantSpecialKey(Message);
      return;
    case CM_ENDEDIT:
      HandleEndEdit(Message);
      return;
    case WM_GETDLGCODE:
      TInplaceEdit::WndProc(Message);
      if (FGrid != nullptr && FGrid->EditorWantsTab()) Message.Result |= DLGC_WANTTAB;
      return;
    default:
      break;
  }
  TInplaceEdit::WndProc(Message);
}

void TRivInplaceEdit::HandleWantSpecialKey(TMessage& Message) {
  TInplaceEdit::WndProc(Message);
  if (Message.WParam == VK_TAB && FGrid != nullptr && FGrid->EditorWantsTab()) Message.Result = 1;
}

void TRivInplaceEdit::HandleDoubleClick(TMessage& Message) {
  TInplaceEdit::WndProc(Message);
  if (FGrid != nullptr && FGrid->OnDblClickCell) FGrid->OnDblClickCell(FGrid, FGrid->Row(), FGrid->Col());
}

void TRivInplaceEdit::Change() {
  // The first bytes of a character are no text of their own; the change is reported once whole.
  if (FInsertingChar) return;
  TInplaceEdit::Change();
  if (FGrid == nullptr || FGrid->FNoEditChange) return;
  if (FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), Text());
}

// ---- Focus ----

void TRivInplaceEdit::HandleSetFocus(TMessage& Message) {
  TInplaceEdit::WndProc(Message);
  FGotFocus = true;
  // A key that went down before the editor had the focus goes up elsewhere.
  FKeyHeld = false;
  if (FGrid == nullptr) return;
  FGrid->FNoEditChange = false;
  SetLengthLimit(FGrid->MaxEditLength());
  SetMaxLength(FGrid->MaxEditLength());
  TNavigation* nav = FGrid->Navigation();
  if (IsMasked() && !FGrid->LButFlg && nav->ImproveMaskSel) {
    SetSelStart(0);
    SetSelLength(1);
    return;
  }
  // After the last character entered (in a mask: before its first blank place to be filled).
  if (!nav->EditSelectAll) SetSelStart(FilledEnd());
  if (FGrid->LButFlg) {
    // The click that opened the editor went to the grid, where the editor now lies: the caret
    // goes to the character under it.
    const TPoint click{FGrid->Clickposx - Left(), FGrid->Clickposy - Top()};
    if (click.X >= 0 && click.X <= Width() && click.Y >= 0 && click.Y <= Height()) SetSelStart(CharFromPos(click));
  }
  FGrid->LButFlg = false;
}

void TRivInplaceEdit::HandleKillFocus(TMessage& Message) {
  if (FGrid == nullptr) {
    TInplaceEdit::WndProc(Message);
    return;
  }
  FGrid->FStartEditChar = '\0';
  if (FGrid->LookupHistory && FGrid->LookupItems()->IndexOf(Text()) < 0) FGrid->LookupItems()->Add(Text());
  FGrid->EditorFormulaMode(false);
  TInplaceEdit::WndProc(Message);
  if (FAltBack) return;
  const HWND to = reinterpret_cast<HWND>(Message.WParam);
  const bool toGrid = FGrid->HandleAllocated() && to == FGrid->Handle();
  if (!toGrid) {
    // The focus leaves the grid: the edit is validated and closed; a refused value leaves the
    // cell's old text. An editor nothing was typed into holds no edit to validate.
    if (Modified) FGrid->ValidateCell(Text());
    else FGrid->FEditing = false;
    SetText(FGrid->CurrentCell());
    FGrid->HideInplaceEdit();
    FGrid->FEditing = false;
    FGrid->EditMode = false;
    FGrid->SelectCell(FColE, FRowE);
  }
  if (FGrid->FNoEditChange) SetText(FGrid->CurrentCell());
  FGrid->EditorCaretMoved(Text(), -1, -1);
  if (FGotFocus) {
    FGotFocus = false;
    FGrid->DoEditingDone(FColE, FRowE);
  }
}

// A command is about to run: the typed value is validated and written as Enter would do it,
// without moving; a refused value keeps the editor open with its text and stops the command.
void TRivInplaceEdit::HandleEndEdit(TMessage& Message) {
  Message.Result = 0;
  if (FGrid == nullptr || !Visible()) return;
  // Nothing typed: the editor's text is the cell's as it was when the editor was filled, and
  // a routine may have written the cell since; the edit just ends.
  if (!Modified) FGrid->FEditing = false;
  if (FGrid->FEditing && !FGrid->FValidating) {
    const String oldText = FGrid->FOldCellText;
    if (!FGrid->ValidateCell(Text())) {
      ValidationFailed(-1, oldText);
      Message.Result = 1;
      return;
    }
    SetText(FGrid->FNewCellText);
  }
  FGrid->HideInplaceEdit();
}

// ---- Clipboard ----

void TRivInplaceEdit::HandleCopy(TMessage& Message) {
  bool allow = true;
  if (FGrid != nullptr && FGrid->OnClipboardCopy) FGrid->OnClipboardCopy(this, allow);
  if (allow && SelLength() > 0) Clipboard()->SetAsText(SelText());
  Message.Result = 0;
}

void TRivInplaceEdit::HandleCut(TMessage& Message) {
  bool allow = true;
  if (FGrid != nullptr && FGrid->OnClipboardCut) FGrid->OnClipboardCut(this, allow);
  if (allow && SelLength() > 0 && !ReadOnly()) {
    Clipboard()->SetAsText(SelText());
    SetSelText("");
  }
  Message.Result = 0;
}

bool CellPasteText(TRivErodovOzar* Grid, TObject* Sender, String& Value) {
  bool allow = Clipboard()->HasFormat(CF_TEXT);
  Value = allow ? Clipboard()->AsText() : String();
  if (Grid->OnClipboardPaste) Grid->OnClipboardPaste(Sender, allow);
  if (allow && Grid->OnClipboardBeforePasteCell) Grid->OnClipboardBeforePasteCell(Sender, Grid->Col(), Grid->Row(), Value, allow);
  // A single line copied with its line end pastes without it.
  const size_t crlf = Value.find("\r\n");
  if (crlf != String::npos && crlf + 2 == Value.size()) Value.erase(crlf);
  return allow;
}

// Whether a pasted text passes the editor type's test (numbers, valid characters), changing
// its case as the type asks; mixed case only when MixedCase (a mask capitalizes after laying).
static bool EditorTypeTakes(TEditorType Type, const String& ValidChars, String& Text, bool MixedCase) {
  const int kind = NumericKind(Text);
  const bool minus = Text.find('-') != String::npos;
  switch (Type) {
    case edNumeric:
    case edPositiveNumeric:
      return kind == 0 && (!minus || Type == edNumeric);
    case edFloat:
    case edPositiveFloat:
      return (kind == 0 || kind == 1) && (!minus || Type == edFloat);
    case edMixedCase:
      if (MixedCase) Text = CapitalizeWords(Text);
      return true;
    case edLowerCase:
      Text = LowerCaseEachChar(Text);
      return true;
    case edUpperCase:
      Text = UpperCaseEachChar(Text);
      return true;
    case edValidChars:
      return EveryCharOccursIn(Text, ValidChars);
    default:
      return true;
  }
}

void TRivInplaceEdit::HandlePaste(TMessage& Message) {
  Message.Result = 0;
  if (FGrid == nullptr) return;
  String v;
  if (!CellPasteText(FGrid, this, v)) return;
  if (IsMasked()) {
    PasteIntoMask(v);
    return;
  }
  if (FLengthLimit >= 1 && Utf8CharCount(v) > FLengthLimit) return;
  const String text = Text();
  const int start = SelStart();
  const int length = SelLength();
  String n = text;
  n.replace(static_cast<size_t>(start), static_cast<size_t>(length), v);
  if (FLengthLimit >= 1 && Utf8CharCount(n) > FLengthLimit) return;
  bool take = EditorTypeTakes(FGrid->EditControl, FGrid->ValidChars, n, true);
  // A change of case may make the text longer than the limit.
  if (take && FLengthLimit >= 1 && Utf8CharCount(n) > FLengthLimit) take = false;
  if (take) SetText(n);
  FGrid->SetCurrentCellText(Text());
  // A change of case may change the bytes of the text before the caret and of what was pasted,
  // never their number of characters: the caret and the selection are counted in characters.
  const String shown = Text();
  const int first = Utf8OffsetOfChars(shown, Utf8CharCount(text.substr(0, static_cast<size_t>(start))));
  const int after = Utf8OffsetOfChars(shown, Utf8CharCount(text.substr(0, static_cast<size_t>(start))) + Utf8CharCount(v));
  if (take && length > 0) {
    SetSelStart(first);
    SetSelLength(after - first);
  } else if (take) {
    SetSelStart(after);
  }
  if (FGrid->OnClipboardAfterPasteCell) FGrid->OnClipboardAfterPasteCell(this, FGrid->Col(), FGrid->Row(), Text());
}

// The mask's places bound the text (no length limit applies), and its blanks and literals are
// none of the pasted characters: the editor type tests and changes the pasted text itself.
void TRivInplaceEdit::PasteIntoMask(String Value) {
  const int start = SelStart();
  const bool selected = SelLength() > 0;
  const bool take = EditorTypeTakes(FGrid->EditControl, FGrid->ValidChars, Value, false);
  int caret = start;
  if (take && !ReadOnly()) {
    const String laid = PastedEditText(Value, caret);
    SetEditText(laid);
    if (FGrid->EditControl == edMixedCase) SetText(CapitalizeWords(Text()));
  }
  FGrid->SetCurrentCellText(Text());
  if (take && selected) {
    SetSelStart(start);
    SetSelLength(caret - start);
  } else {
    SetSelStart(caret);
  }
  if (FGrid->OnClipboardAfterPasteCell) FGrid->OnClipboardAfterPasteCell(this, FGrid->Col(), FGrid->Row(), Text());
}

// ---- Type-ahead completion ----

int CompleteFromList(const TStrings& List, const String& Typed, bool CaseSensitive, String& Completed) {
  if (Typed.empty()) return -1;
  for (int i = 0; i < List.Count(); ++i) {
    const String item = List.Strings(i);
    // The typed part may take another number of bytes in the item than typed ("I" for "ı").
    const int covered = LookupMatchLength(item, Typed, CaseSensitive);
    if (covered < 0) continue;
    size_t end = static_cast<size_t>(covered);
    for (int n = 0; n < 255 && end < item.size(); ++n) end = static_cast<size_t>(NextCharBoundary(item, static_cast<int>(end)));
    Completed = Typed + item.substr(static_cast<size_t>(covered), end - static_cast<size_t>(covered));
    return i;
  }
  return -1;
}

bool LookupCompletion(TRivErodovOzar* Grid, const String& Text, int SelStart, String& Completed) {
  if (!Grid->Lookup || Grid->LookupItems()->Count() == 0) return false;
  const String typed = Text.substr(0, static_cast<size_t>(std::clamp(SelStart, 0, static_cast<int>(Text.size()))));
  return CompleteFromList(*Grid->LookupItems(), typed, Grid->LookupCaseSensitive, Completed) >= 0;
}

void TRivInplaceEdit::DoChange() {
  if (FGrid == nullptr || !Workmode || SelLength() > 0) return;
  const int typed = SelStart();
  String completed;
  if (!LookupCompletion(FGrid, Text(), typed, completed)) return;
  SetText(completed);
  SetSelStart(typed);
  SetSelLength(static_cast<int>(completed.size()) - typed);
}

// ---- Lines of the text ----

int TRivInplaceEdit::LineOfPosition(int Position) const {
  const String text = Text();
  const size_t end = std::min(static_cast<size_t>(std::max(Position, 0)), text.size());
  return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

int TRivInplaceEdit::LineCount() const {
  const String text = Text();
  return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

int TRivInplaceEdit::TextEnd() const { return static_cast<int>(IsMasked() ? EditText().size() : Text().size()); }

bool TRivInplaceEdit::AtLengthLimit() const {
  // A mask has its own places: its text always has their length.
  return !IsMasked() && FLengthLimit > 0 && Utf8CharCount(Text()) == FLengthLimit && SelLength() == 0;
}

void TRivInplaceEdit::ShowBalloon(const String& Title, const String& Text, TInvalidEntryIcon Icon) {
  EDITBALLOONTIP tip;
  tip.pszTitle = Title.c_str();
  tip.pszText = Text.c_str();
  tip.ttiIcon = Icon == ieInfo ? TTI_INFO : Icon == ieWarning ? TTI_WARNING : Icon == ieError ? TTI_ERROR : TTI_NONE;
  Perform(EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip));
}

// ---- Size-while-typing ----

String TRivErodovOzar::SizedCellText(int ACol, int ARow) {
  TRivInplaceEdit* edit = NormalEdit();
  // The editor on any cell of a merged block edits its base cell.
  if (EditMode && edit != nullptr && edit->Visible() &&
      BaseCell(RealColIndex(edit->EditCol()), edit->EditRow()) == Point(ACol, ARow))
    return edit->Text();
  // Otherwise the text as the painter draws it: a number in its float format.
  return GetFormattedCellText(ACol, ARow);
}
