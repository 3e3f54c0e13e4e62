// The detail drop-down: its items, the rows it draws in the selector, completion of typed text,
// and the keys and wheel that move the choice.
#include "grid/dropdowns/RivDetailDropDown.h"

#include <algorithm>

#include "classlib/Canvas.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Graphic.h"
#include "classlib/GraphicsObjects.h"
#include "classlib/ImgList.h"
#include "classlib/Picture.h"
#include "classlib/ScreenMetrics.h"
#include "classlib/SysUtils.h"
#include "classlib/TextCarets.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivDropDownDraw.h"
#include "grid/dropdowns/RivChoiceMoves.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/dropdowns/RivPickerPopup.h"
#include "grid/dropdowns/RivListKeys.h"
#include "grid/dropdowns/RivLookupText.h"
#include "grid/dropdowns/RivTypeAhead.h"

// ---- Items ---------------------------------------------------------------------------------------

void TDetailItem::Assign(TPersistent* Source) {
  // An item built from another TDetailItem copies the caption and image through AssignCaptionImage
  // and then the notes. Any other source falls through to TCollectionItem::Assign.
  if (auto* o = dynamic_cast<TDetailItem*>(Source)) {
    AssignCaptionImage(o);
    Notes = o->Notes;
    return;
  }
  TCollectionItem::Assign(Source);
}

// This is a linear, exact comparison in collection order, so with duplicate captions the lowest
// index wins. An empty collection, or text that differs in case or by a trailing space, gives -1.
int TDetailItems::IndexOf(const String& AValue) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Caption() == AValue) return i;
  return -1;
}

// ---- Construction and the choice -----------------------------------------------------------------

TRivDetailDropDown::TRivDetailDropDown(TComponent* AOwner)
    : TRivCustomDropDown(AOwner),
      FItems(std::make_unique<TDetailItems>(this)),
      FItemAppearance(std::make_unique<TItemAppearance>(this)),
      FCaptionFont(std::make_unique<TFont>()),
      FNotesFont(std::make_unique<TFont>()) {
  // Changing an item neither repaints nor reloads anything here. The selector gets fresh copies of
  // the items from LoadSelector each time the pop-up opens.
  FItems->OnChange = [](TObject*) {};
}

TRivDetailDropDown::~TRivDetailDropDown() {
  // The type-ahead timer is switched off before the members it works with are torn down, so it
  // cannot fire during destruction.
  if (FKeyTimer != nullptr) FKeyTimer->SetEnabled(false);
}

// Both fonts start as copies of the control's font as it is at this point. Later changes to Font
// do not reach them, because each is its own TFont. The base AfterConstruction runs first because
// it creates the pop-up and the selector that the rest of this control relies on.
void TRivDetailDropDown::AfterConstruction() {
  TRivCustomDropDown::AfterConstruction();
  FCaptionFont->Assign(Font());
  FNotesFont->Assign(Font());
  SetEditorEnabled(true);
  SetDropDownEnabled(true);
  FKeyTimer = CreateTypeAheadTimer(this, FCurSearch);
}

void TRivDetailDropDown::SetItemIndex(int Value) {
  // -1 clears the choice (the text stays); other negative values change nothing.
  if (Value == FItemIndex || Value >= FItems->Count() || Value < -1) return;
  // A value equal to the current index returns above without firing OnSelect. Setting -1 still
  // repaints and fires OnSelect, but leaves the edit text as it was.
  FItemIndex = Value;
  if (Value >= 0) {
    // FWorkMode is off while the caption is written, so the Change it causes skips completion and
    // the modified check. The saved value is restored so a caller that had it off keeps it off.
    const bool saved = FWorkMode;
    FWorkMode = false;
    ApplyText(FItems->Items(Value)->Caption());
    FWorkMode = saved;
    // The applied caption becomes the new baseline for the modified flag, so picking an item by
    // itself does not mark the control modified.
    FOldValue = Text();
    SelectAll();
  }
  Invalidate();
  if (FItemSelector != nullptr) FItemSelector->Invalidate();
  if (OnSelect) OnSelect(this);
}

// Each move hands MoveChoice the current item count, so the moves see items added or removed since
// the last call.
void TRivDetailDropDown::SelectFirst() { MoveChoice(*this, TChoiceMove::First, FItems->Count()); }
void TRivDetailDropDown::SelectLast() { MoveChoice(*this, TChoiceMove::Last, FItems->Count()); }
void TRivDetailDropDown::SelectNext() { MoveChoice(*this, TChoiceMove::Next, FItems->Count()); }
void TRivDetailDropDown::SelectPrevious() { MoveChoice(*this, TChoiceMove::Previous, FItems->Count()); }

// ---- The pop-up ----------------------------------------------------------------------------------

void TRivDetailDropDown::CreateDropDownForm() {
  // The base creates the form only at run time, so at design time this returns before any selector
  // exists.
  TRivCustomDropDown::CreateDropDownForm();
  if (DropDownForm() == nullptr) return;
  if (MakePickerSelector(this, FItemSelector, stImage)) {
    FItemSelector->OnDrawItem = [this](TObject*, TCanvas* C, TRect R, int Index) { DrawItemRow(C, R, Index); };
    FItemSelector->OnItemSize = [this](TObject*, TSize& Size) {
      // The row width follows DropDownWidth when it is set, else the form's width, else the edit's
      // width. Two system borders, 4 pixels and a visible scroll bar are taken off, so a 200-pixel
      // form with 1-pixel borders and a 17-pixel bar gives rows 177 pixels wide.
      int w = DropDownWidth() > 0 ? DropDownWidth() : (DropDownForm() != nullptr ? DropDownForm()->Width() : Width());
      w -= 2 * GetSystemMetrics(SM_CXBORDER) + 4;
      if (FItemSelector->VertScrollBar()->Visible()) w -= GetSystemMetrics(SM_CXVSCROLL);
      Size = TSize{w, ItemHeight};
    };
    FItemSelector->OnResize = [this](TObject*) { FItemSelector->UpdateSelectorPanel(); };
  }
  FItemSelector->SetColor(DropDownColor());
  FItemSelector->UpdateSelectorPanel();
  // Handing the selector to the base makes it the pop-up's content: the base parents it into the
  // form and sizes the form from it.
  SetDropDownControl(FItemSelector);
}

// Each selector entry gets only the caption and image. Notes are not copied, because rows are
// drawn by DrawItemRow from FItems by index, so the selector's order must match FItems.
void TRivDetailDropDown::LoadSelector() {
  if (FItemSelector == nullptr) return;
  TPickerSelectorLoad load;
  load.Layout = Layout;
  load.Appearance = FItemAppearance.get();
  load.Count = FItems->Count();
  load.Fill = [this](int i, TSelectorItem* item) {
    TDetailItem* source = FItems->Items(i);
    item->SetCaption(source->Caption());
    item->SetImage(source->Image());
    item->SetImageIndex(source->ImageIndex());
  };
  load.ItemIndex = FItemIndex;
  load.OnItemSelect = [this](TObject*) { ItemChosen(); };
  LoadPickerSelector(this, FItemSelector, load);
}

void TRivDetailDropDown::DoBeforeDropDown() {
  // OnBeforeDropDown runs before the load, so a handler that changes the items is shown the new
  // ones.
  TRivCustomDropDown::DoBeforeDropDown();
  LoadSelector();
  // The index at opening is what a cancelled close returns to.
  FOldItemIndex = FItemIndex;
  // Keys pressed in the selector's panel are routed back into this control's WndProc, so
  // navigation and type-ahead work the same with focus in the list.
  if (FItemSelector != nullptr) RouteControlKeys(FItemSelector->Panel());
}

void TRivDetailDropDown::OpenDropDown() {
  TRivCustomDropDown::OpenDropDown();
  // DroppedDown stays false when the base refused to open, for example when OnDropDown declined,
  // so focus is moved only into a shown list.
  if (DroppedDown() && FItemSelector != nullptr && FItemSelector->CanFocus()) FItemSelector->SetFocus();
}

void TRivDetailDropDown::SizeDropDownForm() {
  if (FItemSelector != nullptr) {
    // With alNone the bounds set here hold. The selector takes the edit's width unless
    // DropDownWidth is set, and is 100 pixels high unless DropDownHeight is set. The base then
    // sizes the form around it.
    FItemSelector->SetAlign(alNone);
    if (DropDownWidth() <= 0) FItemSelector->SetBounds(FItemSelector->Left(), FItemSelector->Top(), Width(), FItemSelector->Height());
    if (DropDownHeight() <= 0) FItemSelector->SetBounds(FItemSelector->Left(), FItemSelector->Top(), FItemSelector->Width(), 100);
  }
  TRivCustomDropDown::SizeDropDownForm();
}

void TRivDetailDropDown::CloseDropDown(bool Cancel) {
  // Whether the pop-up was open is read before the base hides it. A cancelled close of an already
  // closed pop-up therefore leaves the choice alone.
  const bool wasOpen = DropDownForm() != nullptr && DropDownForm()->Visible();
  TRivCustomDropDown::CloseDropDown(Cancel);
  if (wasOpen && Cancel && FItemSelector != nullptr && FOldItemIndex != -1) SetItemIndex(FOldItemIndex);
}

void TRivDetailDropDown::ItemChosen() {
  // A click in the list arrives here. Moves made through MoveSelector set FInternalCall, so keys
  // and the wheel change the choice while the pop-up stays open.
  SetItemIndex(FItemSelector->ItemIndex());
  if (!FInternalCall) CloseDropDown(false);
}

void TRivDetailDropDown::MoveSelector(int Index) {
  // Indices outside the selector's items are ignored, so the wheel or a key past either end leaves
  // the choice where it is.
  if (FItemSelector == nullptr || Index < 0 || Index >= FItemSelector->Items()->Count()) return;
  FInternalCall = true;
  FItemSelector->SetItemIndex(Index);
  FItemSelector->ScrollItemInView(Index);
  FInternalCall = false;
}

// ---- Rows ----------------------------------------------------------------------------------------

void TRivDetailDropDown::DrawItemRow(TCanvas* ACanvas, TRect R, int Index) {
  if (ACanvas == nullptr) return;
  // When OnDrawSelectedImage is assigned, it draws every row in full and the index is not checked
  // first.
  if (OnDrawSelectedImage) {
    OnDrawSelectedImage(this, ACanvas, R);
    return;
  }
  if (Index < 0 || Index >= FItems->Count()) return;
  TDetailItem* item = FItems->Items(Index);
  // A non-empty picture of the item's own wins over the image list. The list is used only when it
  // is set and ImageIndex is not negative. Either image is centred vertically, and also
  // horizontally when the caption is empty.
  TGraphic* picture = item->Image()->Graphic() != nullptr && !item->Image()->Graphic()->Empty() ? item->Image()->Graphic() : nullptr;
  int imageWidth = 0;
  if (picture == nullptr && Images() != nullptr && item->ImageIndex() >= 0) {
    imageWidth = Images()->Width();
    const int x = item->Caption().empty() ? R.Left + (R.Width() - imageWidth) / 2 : R.Left + 2;
    Images()->Draw(ACanvas, x, R.Top + (R.Height() - Images()->Height()) / 2, item->ImageIndex(), true);
  } else if (picture != nullptr) {
    imageWidth = picture->Width();
    const int x = item->Caption().empty() ? R.Left + (R.Width() - imageWidth) / 2 : R.Left + 2;
    ACanvas->Draw(x, R.Top + (R.Height() - picture->Height()) / 2, picture);
  }
  // The text moves past the image plus 4 pixels, and the caption adds 4 more. With a 16-pixel
  // image and R.Left 0, the caption starts at x 24.
  if (imageWidth > 0) R.Left += imageWidth + 4;
  const bool hot = FItemSelector != nullptr && FItemSelector->ItemHot() == Index;
  const bool selected = Index == FItemIndex;
  // Selected is applied after hot, so a row that is both shows the selected colour. A row that is
  // neither keeps the colour of CaptionFont or NotesFont.
  auto colour = [&](TFont* F) {
    if (hot) F->SetColor(FItemAppearance->ColorHotText);
    if (selected) F->SetColor(FItemAppearance->ColorSelectedText);
  };
  ACanvas->Font()->Assign(FCaptionFont.get());
  colour(ACanvas->Font());
  ACanvas->SetBkMode(TRANSPARENT);
  ACanvas->Brush()->SetStyle(bsClear);
  TRect caption = Rect(R.Left + 4, R.Top + 2, R.Right - 4, R.Bottom);
  ACanvas->DrawText(item->Caption(), caption, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  if (!item->Notes.empty()) {
    // The notes start one caption line lower. The height is measured with the caption font before
    // the notes font replaces it.
    R.Top += ACanvas->TextHeight("gh");
    ACanvas->Font()->Assign(FNotesFont.get());
    colour(ACanvas->Font());
    TSize size;
    DrawHTMLText(ACanvas, item->Notes, Rect(R.Left + 4, R.Top + 2, R.Right - 4, R.Bottom), Images(), true, nullptr, size);
  }
  // The brush goes back to solid because the selector's own painting shares this canvas.
  ACanvas->Brush()->SetStyle(bsSolid);
}

// ---- Typing and keys -----------------------------------------------------------------------------

void TRivDetailDropDown::DoEnter() {
  TRivCustomDropDown::DoEnter();
  // Typing marks the control modified against the text it had when entered.
  FOldValue = Text();
}

void TRivDetailDropDown::Change() {
  TRivCustomDropDown::Change();
  // Completion and the modified check are skipped at design time and while FWorkMode is off. That
  // covers text this control writes itself and edits made with Backspace, Delete or Escape, so
  // deleted text is not completed again.
  if (ComponentState().Contains(csDesigning) || !FWorkMode) return;
  SetModifiedFlag(Text() != FOldValue);
  if (FItems->Count() == 0) return;
  const String text = Text();
  // Only the text before the caret counts as typed. Prefix is taken off and the result is clamped
  // into the text, so a caret inside the prefix gives an empty part and nothing happens.
  const int p = std::clamp(SelStart() - PrefixLength(), 0, static_cast<int>(text.size()));
  const String typed = text.substr(0, static_cast<size_t>(p));
  if (typed.empty()) return;
  // Items are tried in collection order and the first match completes, even when a later item
  // would also fit.
  for (int i = 0; i < FItems->Count(); ++i) {
    const String caption = FItems->Items(i)->Caption();
    // The typed part may take another number of bytes in the caption than typed ("I" for "ı"):
    // the completion goes on in the caption after what the typed part stands for.
    const int covered = LookupMatchLength(caption, typed, MatchCase);
    if (covered < 0) continue;
    // At most 255 characters of the rest, cut between characters.
    size_t end = static_cast<size_t>(covered);
    // The copied tail is cut at character boundaries and at most 255 characters. A multi-byte
    // character is therefore never split, and a longer caption is completed only in part.
    for (int n = 0; n < 255 && end < caption.size(); ++n)
      end = static_cast<size_t>(NextCharBoundary(caption, static_cast<int>(end)));
    // The typed part is kept as typed and only the tail comes from the caption. If covered is 2
    // for "ap" against "Apple", the result is "ap" + "ple".
    const String completed = typed + caption.substr(static_cast<size_t>(covered), end - static_cast<size_t>(covered));
    // FWorkMode is off around the write so the Change that AssignText causes does not start
    // completion again. The selection covers just the added tail, so the next key typed replaces
    // it.
    FWorkMode = false;
    if (completed != text) AssignText(Prefix() + completed + Suffix());
    SetSelStart(PrefixLength() + static_cast<int>(typed.size()));
    SetSelLength(static_cast<int>(completed.size() - typed.size()));
    FWorkMode = true;
    // The index is set directly, without SetItemIndex, so the text just completed is not
    // overwritten by the caption. FItemChange marks the completion for KeyUp.
    FItemIndex = i;
    FItemIdx = i;
    FItemSel = static_cast<int>(typed.size());
    FItemChange = true;
    return;
  }
  // Nothing completes it: the text stays as typed, the part after the caret kept.
}

void TRivDetailDropDown::KeyUp(Word& Key, TShiftState Shift) {
  TRivCustomDropDown::KeyUp(Key, Shift);
  // Clearing FItemChange means a completion is handled once for each key release.
  if (FItemChange) {
    SetItemIndex(FItemIdx);
    FItemChange = false;
  }
}

void TRivDetailDropDown::KeyDown(Word& Key, TShiftState Shift) {
  if (FItems->Count() == 0) {
    TRivCustomDropDown::KeyDown(Key, Shift);
    return;
  }
  // Each key decides FWorkMode again. Backspace, Escape and Delete turn completion off for the
  // Change they cause, and every other key turns it back on.
  FWorkMode = !(Key == VK_BACK || Key == VK_ESCAPE || Key == VK_DELETE);
  // The key is copied because the base may zero Key, and Escape is checked after the base has run.
  const Word key = Key;
  // When Enter is pressed on text that equals a caption, that item is chosen and Change runs
  // before the base handles Enter and closes the pop-up.
  if (key == VK_RETURN) {
    const int i = FItems->IndexOf(Text());
    if (i >= 0) {
      ApplyText(FItems->Items(i)->Caption());
      SetItemIndex(i);
      Change();
    }
  }
  TRivCustomDropDown::KeyDown(Key, Shift);
  // A cancelled close puts the old text back, and the item with exactly that caption is chosen
  // again.
  if (key == VK_ESCAPE) {
    const int i = FItems->IndexOf(Text());
    if (i >= 0) SetItemIndex(i);
  }
}

TListKeyTarget TRivDetailDropDown::ListKeyTarget() {
  // The target is rebuilt for every key, so Open and ItemCount are current. The pointers let the
  // shared key handlers set FInternalCall and the search text in place.
  TListKeyTarget target;
  target.Selector = FItemSelector;
  target.Open = DroppedDown() && FItemSelector != nullptr;
  target.EditorEnabled = EditorEnabled();
  target.ItemCount = FItems->Count();
  target.HomeEndClosedOnlyWithoutEditor = true;
  // Closed, the keys type into the edit.
  target.TypeAheadOnlyOpen = true;
  target.RestartTimer = true;
  target.InternalCall = &FInternalCall;
  target.Search = &FCurSearch;
  target.KeyTimer = FKeyTimer;
  target.Reload = [this] { LoadSelector(); };
  target.MoveClosed = ClosedMoves(*this);
  return target;
}

bool TRivDetailDropDown::NavigationKey(Word Key) {
  TListKeyTarget target = ListKeyTarget();
  const bool consumed = HandleListKey(Key, target);
  // FTypedSearchChars learns whether this key went into the search, which decides how the
  // characters that follow it are treated.
  FTypedSearchChars.KeyDown(target.TypedAhead);
  return consumed;
}

// The list found the item by what was typed: typing it into the edit as well would replace the
// caption found and complete another one. A character without a key code of its own (a letter
// outside A..Z, a mark, an emoji, one the input method composed) comes as its bytes alone and
// is searched whole with the last; what the search does not take (Enter, Escape, Backspace, a
// character typed with Ctrl) goes to the edit as typed.
bool TRivDetailDropDown::ListTakesChar(TMessage& Message) {
  String whole;
  // False from Add means more bytes of the character are still to come, so this byte is swallowed
  // until the character is whole.
  if (!FTypedSearchChars.Add(static_cast<char>(Message.WParam), whole)) return true;
  TListKeyTarget target = ListKeyTarget();
  if (HandleListChar(whole, target)) return true;
  // All bytes of a character the search did not take reach the edit: the leading ones go straight
  // to the base, and the last one stays in Message for the caller to pass on.
  if (whole.size() == 1) return false;
  for (size_t i = 0; i + 1 < whole.size(); ++i) {
    TMessage part{WM_CHAR, static_cast<unsigned char>(whole[i]), Message.LParam, 0};
    TRivCustomDropDown::WndProc(part);
  }
  Message.WParam = static_cast<unsigned char>(whole.back());
  return false;
}

void TRivDetailDropDown::WndProc(TMessage& Message) {
  // Characters are offered to the list search only while the pop-up is open with a selector. A
  // character the search takes is zeroed so the edit never sees it.
  if (Message.Msg == WM_CHAR && DroppedDown() && FItemSelector != nullptr && ListTakesChar(Message)) {
    Message.WParam = 0;
    Message.Result = 0;
    return;
  }
  // Every key-down is first reported as not typed ahead. NavigationKey reports again with the real
  // outcome when it runs.
  if (Message.Msg == WM_KEYDOWN) FTypedSearchChars.KeyDown(false);
  // A read-only drop-down keeps its choice.
  if (Message.Msg == WM_KEYDOWN && Enabled() && !ReadOnly() && GetKeyState(VK_MENU) >= 0 &&
      NavigationKey(static_cast<Word>(Message.WParam))) {
    Message.WParam = 0;
    Message.Result = 0;
    return;
  }
  TRivCustomDropDown::WndProc(Message);
}

void TRivDetailDropDown::PopupWheelDown() {
  if (!Enabled() || ReadOnly()) return;
  if (DroppedDown() && FItemSelector != nullptr) {
    const int current = FItemSelector->ItemIndex();
    // With nothing chosen the wheel goes to the first item. Past the last item MoveSelector
    // ignores the move. With the pop-up closed, the choice itself moves.
    MoveSelector(current < 0 ? 0 : current + 1);
    FItemSelector->Invalidate();
  } else {
    SelectNext();
  }
}

void TRivDetailDropDown::PopupWheelUp() {
  if (!Enabled() || ReadOnly()) return;
  if (DroppedDown() && FItemSelector != nullptr) {
    const int current = FItemSelector->ItemIndex();
    // From item 0 the wheel asks for -1, which MoveSelector ignores, so the choice stays at the
    // top.
    MoveSelector(current < 0 ? 0 : current - 1);
    FItemSelector->Invalidate();
  } else {
    SelectPrevious();
  }
}

// ---- Looks ---------------------------------------------------------------------------------------

void TRivDetailDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  TRivCustomDropDown::SetSelectionColorStyle(Value);
  // The base AfterConstruction calls this after creating the pop-up, so the selector already
  // exists and takes the style.
  if (FItemSelector != nullptr) FItemSelector->ItemAppearance()->SetColorStyle(Value);
}

void TRivDetailDropDown::SetComponentStyle(TVAVStyle AStyle) {
  TRivCustomDropDown::SetComponentStyle(AStyle);
  // The item appearance gets the same style so its row colours match the rest of the control.
  if (FItemAppearance != nullptr) SetItemAppearanceStyle(FItemAppearance.get(), AStyle);
}
