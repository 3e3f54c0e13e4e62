// The memo drop-down: the summary in the edit, the memo in the pop-up and its keys.
#include "grid/dropdowns/RivMemoDropDown.h"

#include <algorithm>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/GraphicsObjects.h"
#include "classlib/StringList.h"
#include "classlib/TextCarets.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivDropDownForm.h"

TRivMemoDropDown::TRivMemoDropDown(TComponent* AOwner)
    : TRivCustomDropDown(AOwner), FMemoText(std::make_unique<TStringList>()) {
  FMemoText->OnChange = [this](TObject*) { WriteSummary(); };
}

TRivMemoDropDown::~TRivMemoDropDown() { FMemoText->OnChange = nullptr; }

void TRivMemoDropDown::SetMemoText(TStrings* Value) { FMemoText->Assign(Value); }

void TRivMemoDropDown::SetMemoReadOnly(bool Value) {
  FMemoReadOnly = Value;
  if (FMemo != nullptr && DroppedDown()) FMemo->SetReadOnly(Value);
}

namespace {

// The memo's lines as one text, a '\n' between two lines.
String JoinedLines(const TStrings& Lines) {
  String text;
  for (int i = 0; i < Lines.Count(); ++i) {
    if (i > 0) text += '\n';
    text += Lines.Strings(i);
  }
  return text;
}

void SetJoinedLines(TStrings& Lines, const String& Text) {
  Lines.BeginUpdate();
  Lines.Clear();
  if (!Text.empty()) {
    size_t from = 0;
    for (;;) {
      const size_t at = Text.find('\n', from);
      Lines.Add(Text.substr(from, at == String::npos ? String::npos : at - from));
      if (at == String::npos) break;
      from = at + 1;
    }
  }
  Lines.EndUpdate();
}

}  // namespace

void TRivMemoDropDown::WriteSummary() {
  String s;
  FShownPrefix = 0;
  FShownMarker = false;
  if (FMemoText->Count() > 0) {
    s = FMemoText->Strings(0);
    TBitmap measure(1, 1);
    TCanvas* c = measure.Canvas();
    c->Font()->Assign(Font());
    const int w = EditRect().Width() > 0 ? EditRect().Width() : ClientWidth();
    FShownPrefix = static_cast<int>(s.size());
    if (c->TextWidth(s) < w) {
      if (FMemoText->Count() > 1) {
        s += "...";
        FShownMarker = true;
      }
    } else {
      // Shortened a whole character at a time (with its accents): never inside one.
      String cut = s;
      while (!cut.empty()) {
        cut.resize(static_cast<size_t>(PreviousWholeCharBoundary(cut, static_cast<int>(cut.size()))));
        if (c->TextWidth(cut + "...") < w) break;
      }
      FShownPrefix = static_cast<int>(cut.size());
      FShownMarker = true;
      s = cut + "...";
    }
  }
  FShownSummary = s;
  FInternalUpdate = true;
  AssignText(s);
  FInternalUpdate = false;
}

void TRivMemoDropDown::Change() {
  TRivCustomDropDown::Change();
  if (FInternalUpdate) return;
  // The "..." of the summary only stands for the text it hides: a typed change is carried
  // over to the whole text instead of storing the shortened edit.
  const String typed = Text();
  const String& shown = FShownSummary;
  if (typed == shown) return;
  // The changed stretch: what lies between the longest common start and the longest common
  // end of the summary and the edit. Where a run of equal characters leaves it open (a "."
  // typed just before the "..."), it ends at the caret, where a typed key leaves it; a text
  // put in whole (a paste) leaves the caret at the start, and the stretch then lies where
  // the two texts differ.
  const size_t caret = std::min(static_cast<size_t>(std::max(SelStart(), 0)), typed.size());
  size_t common = 0;
  while (common < shown.size() && common < typed.size() && shown[common] == typed[common]) ++common;
  size_t commonEnd = 0;
  while (commonEnd < shown.size() && commonEnd < typed.size() &&
         shown[shown.size() - 1 - commonEnd] == typed[typed.size() - 1 - commonEnd])
    ++commonEnd;
  const size_t kept = std::min(common + commonEnd, std::min(shown.size(), typed.size()));
  const size_t lowest = kept > commonEnd ? kept - commonEnd : 0;
  const size_t highest = std::min(common, kept);
  const size_t afterCaret = typed.size() - caret;
  const size_t wanted = kept > afterCaret ? kept - afterCaret : 0;
  const size_t head = std::clamp(wanted, lowest, highest);
  const size_t tail = kept - head;
  const String full = JoinedLines(*FMemoText);
  const size_t prefix = static_cast<size_t>(FShownPrefix);
  // The "..." stands for the hidden text: a change that takes the whole marker takes that text
  // with it, one that touches only part of it (a Backspace or Delete on a dot) leaves it, and
  // one after it goes to the end.
  const size_t a = head, b = shown.size() - tail;
  const size_t markerEnd = prefix + 3;
  const size_t from = a <= prefix ? a : a < markerEnd ? prefix : full.size();
  size_t to = b <= prefix ? b : (a <= prefix && b >= markerEnd) ? full.size() : prefix;
  to = std::max(from, to);
  const String inserted = typed.substr(head, typed.size() - tail - head);
  const String changed = full.substr(0, from) + inserted + full.substr(to);
  const size_t fullCaret = from + inserted.size();
  SetJoinedLines(*FMemoText, changed);
  if (changed == full) WriteSummary();  // only the marker was touched: it comes back
  size_t shownCaret = std::min(fullCaret, static_cast<size_t>(FShownPrefix));
  if (fullCaret > static_cast<size_t>(FShownPrefix) && FShownMarker) shownCaret = FShownSummary.size();
  SetSelStart(static_cast<int>(shownCaret));
}

void TRivMemoDropDown::CreateDropDownForm() {
  TRivCustomDropDown::CreateDropDownForm();
  if (DropDownForm() == nullptr) return;
  if (FMemo == nullptr) {
    FMemo = New<TMemo>(this);
    FMemo->SetParent(DropDownForm());
    FMemo->SetBounds(0, 0, FMemo->Width(), 100);
    FMemo->OnChange = [this](TObject*) {
      if (OnMemoChange) OnMemoChange(this);
    };
  }
  SetDropDownControl(FMemo);
}

void TRivMemoDropDown::DoBeforeDropDown() {
  TRivCustomDropDown::DoBeforeDropDown();
  if (DropDownForm() != nullptr) DropDownForm()->SetCancelOnDeActivate(false);
  if (FMemo == nullptr) return;
  FMemo->Lines()->Assign(FMemoText.get());
  FMemo->PopupMenu = MemoPopup;
  FMemo->SetScrollBars(MemoScrollBars);
  FMemo->SetReadOnly(FMemoReadOnly);
}

void TRivMemoDropDown::CloseDropDown(bool Cancel) {
  if (Cancel && FMemo != nullptr) FMemo->Lines()->Assign(FMemoText.get());
  // What the edit gets back on a cancel is not a new text: the summary stays.
  FInternalUpdate = true;
  TRivCustomDropDown::CloseDropDown(Cancel);
  FInternalUpdate = false;
  if (Cancel) WriteSummary();
}

void TRivMemoDropDown::PopupHidden() {
  TRivCustomDropDown::PopupHidden();
  if (FMemo != nullptr) {
    const bool saved = FInternalUpdate;
    FInternalUpdate = false;
    FMemoText->Assign(FMemo->Lines());
    FInternalUpdate = saved;
  }
}

void TRivMemoDropDown::ControlKeyDown(Word& Key, TShiftState Shift) {
  if (Shift.Contains(ssCtrl) && (Key == 'A' || Key == 'a') && FMemo != nullptr) {
    FMemo->SelectAll();
    return;
  }
  if (Shift.Contains(ssAlt) || Key == VK_ESCAPE || Key == VK_F4) TRivCustomDropDown::ControlKeyDown(Key, Shift);
}

void TRivMemoDropDown::ControlKeyUp(Word& Key, TShiftState Shift) {
  if (Shift.Contains(ssAlt) || Key == VK_ESCAPE || Key == VK_F4) TRivCustomDropDown::ControlKeyUp(Key, Shift);
}

void TRivMemoDropDown::ControlKeyPress(char& Key) {
  if (GetKeyState(VK_MENU) < 0 || Key == 27) TRivCustomDropDown::ControlKeyPress(Key);
}
