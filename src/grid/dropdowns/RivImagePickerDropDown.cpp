// The image picker drop-down: its items, the selector in the pop-up, keys with type-ahead, and
// the edit painted with the chosen picture.
#include "grid/dropdowns/RivImagePickerDropDown.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "classlib/Canvas.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Graphic.h"
#include "classlib/ImgList.h"
#include "classlib/Picture.h"
#include "classlib/ScreenMetrics.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivChoiceMoves.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/dropdowns/RivPickerPopup.h"
#include "grid/dropdowns/RivListKeys.h"
#include "grid/dropdowns/RivTypeAhead.h"

// ---- Items ---------------------------------------------------------------------------------------

void TImageItem::Assign(TPersistent* Source) {
  // An item of the same type hands over its caption and image through AssignCaptionImage, then its
  // hint; any other source goes to the collection item's own Assign.
  if (auto* o = dynamic_cast<TImageItem*>(Source)) {
    AssignCaptionImage(o);
    Hint = o->Hint;
    return;
  }
  TCollectionItem::Assign(Source);
}

// ---- Construction and the choice -----------------------------------------------------------------

TRivImagePickerDropDown::TRivImagePickerDropDown(TComponent* AOwner)
    : TRivCustomDropDown(AOwner),
      FItems(std::make_unique<TImageItems>(this)),
      FItemAppearance(std::make_unique<TItemAppearance>(this)) {
  // Items taken away from under the choice leave no choice, so the keys start again at the
  // first item instead of stopping at an index past the list.
  FItems->OnChange = [this](TObject*) {
    // A choice still inside the list stays as it is, with no repaint and no events.
    if (FItemIndex < FItems->Count()) return;
    // The field is written directly rather than through SetItemIndex, so losing the choice this
    // way raises neither OnChange nor OnSelect.
    FItemIndex = -1;
    Invalidate();
  };
}

TRivImagePickerDropDown::~TRivImagePickerDropDown() {
  // The timer is only disabled here, not deleted.
  if (FKeyTimer != nullptr) FKeyTimer->SetEnabled(false);
}

void TRivImagePickerDropDown::AfterConstruction() {
  TRivCustomDropDown::AfterConstruction();
  // The edit takes no typed text, so characters reach the picker only through WndProc and the
  // type-ahead search.
  SetEditorEnabled(false);
  SetDropDownEnabled(true);
  // The timer and FCurSearch together hold the letters of one type-ahead run; the timer is made
  // only once the base construction has finished.
  FKeyTimer = CreateTypeAheadTimer(this, FCurSearch);
  Cursor = crArrow;
}

void TRivImagePickerDropDown::SetItemIndex(int Value) {
  // The same index, or one at or past the count, is ignored; lower values pass, so -1 clears the
  // choice. With 3 items, 3 is dropped and -1 clears.
  if (Value == FItemIndex || Value >= FItems->Count()) return;
  FItemIndex = Value;
  Invalidate();
  // OnChange comes before OnSelect, on every accepted change, including ones set from code.
  if (OnChange) OnChange(this);
  if (OnSelect) OnSelect(this);
}

int TRivImagePickerDropDown::ImageIndex() const {
  return FItemIndex >= 0 && FItemIndex < FItems->Count() ? FItems->Items(FItemIndex)->ImageIndex() : -1;
}

void TRivImagePickerDropDown::SetImageIndex(int Value) {
  // A linear search keeps the first match. With image indices 4, 2, 2, the value 2 picks item 1,
  // and 7 finds nothing, so found stays -1 and the choice is cleared.
  int found = -1;
  for (int i = 0; i < FItems->Count() && found < 0; ++i)
    if (FItems->Items(i)->ImageIndex() == Value) found = i;
  SetItemIndex(found);
}

void TRivImagePickerDropDown::SelectFirst() { MoveChoice(*this, TChoiceMove::First, FItems->Count()); }
void TRivImagePickerDropDown::SelectLast() { MoveChoice(*this, TChoiceMove::Last, FItems->Count()); }
void TRivImagePickerDropDown::SelectNext() { MoveChoice(*this, TChoiceMove::Next, FItems->Count()); }
void TRivImagePickerDropDown::SelectPrevious() { MoveChoice(*this, TChoiceMove::Previous, FItems->Count()); }

void TRivImagePickerDropDown::AddImagesFromImageList() {
  if (Images() == nullptr) return;
  // New items are appended after any existing ones and carry only the image index, with no picture
  // and no caption.
  for (int i = 0; i < Images()->Count(); ++i) FItems->Add()->SetImageIndex(i);
}

void TRivImagePickerDropDown::AddImagesFromFolder(const String& AFolder, bool SetImageCaption) {
  namespace fs = std::filesystem;
  const String folder = ExtractFilePath(AFolder);
  const String mask = AFolder.substr(folder.size());
  struct TEntry {
    String Name;
    bool Folder;
  };
  std::vector<TEntry> entries;
  std::error_code ec;
  // An empty folder part means the current directory. An error on opening or advancing ends the
  // walk quietly and keeps the entries found so far.
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec), end; !ec && it != end;
       it.increment(ec)) {
    const String name = it->path().filename().string();
    // An empty mask, as in "/pics/", matches only an empty name, so nothing is added.
    if (fnmatch(mask.c_str(), name.c_str(), 0) == 0) entries.push_back({name, it->is_directory(ec)});
  }
  // Sorting gives a fixed name order whatever order the directory yields.
  std::sort(entries.begin(), entries.end(), [](const TEntry& A, const TEntry& B) { return A.Name < B.Name; });
  for (const TEntry& entry : entries) {
    // The item is added before the folder and load checks, so every matching entry yields exactly
    // one item.
    TImageItem* item = FItems->Add();
    // A folder that matches the mask is an entry too: it holds no picture, so its item stays
    // empty, as a file that does not load.
    if (entry.Folder) continue;
    try {
      item->Image()->LoadFromFile(folder + entry.Name);
      // The caption is set only after a successful load.
      if (SetImageCaption) item->StoreCaption(entry.Name);
    } catch (const std::exception&) {
      // Only std::exception is caught here; the failed item is cleared and the loop goes on to the
      // next entry.
      item->Image()->Assign(nullptr);
    }
  }
}

// ---- The pop-up ----------------------------------------------------------------------------------

void TRivImagePickerDropDown::CreateDropDownForm() {
  TRivCustomDropDown::CreateDropDownForm();
  // Without a form from the base class nothing else is built.
  if (DropDownForm() == nullptr) return;
  MakePickerSelector(this, FItemSelector, stImage);
  FItemSelector->SetColor(DropDownColor());
  FItemSelector->UpdateSelectorPanel();
  // The selector is coloured and laid out once before the base takes it as the pop-up's control.
  SetDropDownControl(FItemSelector);
}

void TRivImagePickerDropDown::ConfigureItemSelector() {
  if (FItemSelector == nullptr) return;
  // This runs on every opening, from DoBeforeDropDown, so changes made to Items while the pop-up
  // is closed reach the selector.
  TPickerSelectorLoad load;
  load.Columns = Columns;
  load.Layout = Layout;
  load.Appearance = FItemAppearance.get();
  load.Count = FItems->Count();
  load.Fill = [this](int i, TSelectorItem* item) {
    TImageItem* source = FItems->Items(i);
    item->SetCaption(source->Caption());
    item->SetImage(source->Image());
    item->SetImageIndex(source->ImageIndex());
    item->Hint = source->Hint;
  };
  load.ItemIndex = FItemIndex;
  // A pick in the selector comes back through ListSelect.
  load.OnItemSelect = [this](TObject*) { ListSelect(); };
  LoadPickerSelector(this, FItemSelector, load);
  FItemSelector->ShowHint = ShowHint;
}

void TRivImagePickerDropDown::DoBeforeDropDown() {
  TRivCustomDropDown::DoBeforeDropDown();
  ConfigureItemSelector();
  // The handler is wrapped again on each opening so that it receives the picker, not the selector,
  // as sender; with no handler an empty event leaves painting to the selector.
  if (FItemSelector != nullptr)
    FItemSelector->OnDrawItem = OnDrawItem ? TDrawItemEvent([this](TObject*, TCanvas* C, TRect R, int Index) {
      OnDrawItem(this, C, R, Index);
    })
                                           : TDrawItemEvent();
  // The choice at opening, restored if the pop-up is cancelled.
  FOldItemIndex = FItemIndex;
  if (FItemSelector != nullptr) RouteControlKeys(FItemSelector->Panel());
}

void TRivImagePickerDropDown::SizeDropDownForm() { SizePopupToSelector(this, FItemSelector); }

void TRivImagePickerDropDown::CloseDropDown(bool Cancel) {
  // Read before the base closes the form, since the form is no longer visible afterwards.
  const bool wasOpen = DropDownForm() != nullptr && DropDownForm()->Visible();
  TRivCustomDropDown::CloseDropDown(Cancel);
  // Only cancelling an open pop-up restores the old choice, which raises OnChange and OnSelect
  // again.
  if (wasOpen && Cancel && FItemSelector != nullptr) SetItemIndex(FOldItemIndex);
}

void TRivImagePickerDropDown::ListSelect() {
  SetItemIndex(FItemSelector->ItemIndex());
  // While FInternalCall is set (it is handed to the key handlers through the list-key target), the
  // pop-up stays open; otherwise a pick closes it as accepted.
  if (!FInternalCall) CloseDropDown(false);
}

// ---- Keys and wheel ------------------------------------------------------------------------------

void TRivImagePickerDropDown::PopupWheelDown() {
  if (!Enabled() || ReadOnly()) return;
  // While the pop-up is open the wheel moves only the hot item, not the choice; while it is closed
  // the choice changes at once.
  if (DroppedDown() && FItemSelector != nullptr)
    FItemSelector->HotNext();
  else
    SelectNext();
}

void TRivImagePickerDropDown::PopupWheelUp() {
  if (!Enabled() || ReadOnly()) return;
  if (DroppedDown() && FItemSelector != nullptr)
    FItemSelector->HotPrevious();
  else
    SelectPrevious();
}

void TRivImagePickerDropDown::WndProc(TMessage& Message) {
  if (Message.Msg == WM_KEYDOWN) {
    HandleKeyDown(Message);
    return;
  }
  if (Message.Msg == WM_CHAR) {
    HandleChar(Message);
    return;
  }
  TRivCustomDropDown::WndProc(Message);
}

TListKeyTarget TRivImagePickerDropDown::ListKeyTarget() {
  TListKeyTarget target;
  target.Selector = FItemSelector;
  target.Open = DroppedDown() && FItemSelector != nullptr;
  target.EditorEnabled = EditorEnabled();
  target.Step = Columns;
  target.ItemCount = FItems->Count();
  target.InternalCall = &FInternalCall;
  target.Search = &FCurSearch;
  target.KeyTimer = FKeyTimer;
  target.Reload = [this] { ConfigureItemSelector(); };
  target.MoveClosed = ClosedMoves(*this);
  return target;
}

// The keys with a code search by that code; a character typed without one (any letter outside
// A..Z, a mark, an emoji, one the input method composed) would otherwise be lost to the search.
void TRivImagePickerDropDown::HandleChar(TMessage& Message) {
  String whole;
  // Only the low byte of WParam is passed on; Add reports through its result and whole when a
  // search text is ready.
  const bool typed = FTypedSearchChars.Add(static_cast<char>(Message.WParam), whole);
  // A negative GetKeyState for VK_MENU means Alt is down; then no search runs.
  if (typed && Enabled() && !ReadOnly() && GetKeyState(VK_MENU) >= 0 && FItemSelector != nullptr) {
    TListKeyTarget target = ListKeyTarget();
    HandleListChar(whole, target);
  }
  // The base receives the character in every case.
  TRivCustomDropDown::WndProc(Message);
}

void TRivImagePickerDropDown::HandleKeyDown(TMessage& Message) {
  const Word key = static_cast<Word>(Message.WParam);
  FTypedSearchChars.KeyDown(false);
  bool handled = false;
  // Enter on an open pop-up with a hot item makes that item the choice through the selector, which
  // leads to ListSelect; handled then stops a second OnSelect below.
  if (Enabled() && DroppedDown() && key == VK_RETURN && FItemSelector != nullptr && FItemSelector->ItemHot() >= 0) {
    FItemSelector->SetItemIndex(FItemSelector->ItemHot());
    handled = true;
  }
  // The base sees the key after the hot pick and before the list moves.
  TRivCustomDropDown::WndProc(Message);
  if (!Enabled() || GetKeyState(VK_MENU) < 0) return;
  if (key == VK_RETURN) {
    // Enter without a hot pick raises OnSelect for the current choice, even when it is unchanged.
    if (!handled && OnSelect) OnSelect(this);
    return;
  }
  // A read-only picker keeps its choice, as it does under the wheel.
  if (ReadOnly()) return;
  TListKeyTarget target = ListKeyTarget();
  HandleListKey(key, target);
  FTypedSearchChars.KeyDown(target.TypedAhead);
}

// ---- Looks and painting --------------------------------------------------------------------------

void TRivImagePickerDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  TRivCustomDropDown::SetSelectionColorStyle(Value);
  // Only the selector's appearance is restyled here.
  if (FItemSelector != nullptr) FItemSelector->ItemAppearance()->SetColorStyle(Value);
}

void TRivImagePickerDropDown::SetComponentStyle(TVAVStyle AStyle) {
  TRivCustomDropDown::SetComponentStyle(AStyle);
  if (FItemAppearance != nullptr) SetItemAppearanceStyle(FItemAppearance.get(), AStyle);
}

void TRivImagePickerDropDown::PaintFocusRect(TCanvas* ACanvas) {
  TRivCustomDropDown::PaintFocusRect(ACanvas);
  // The picture is painted after the focus rect, so it lies on top.
  DrawSelectedImage(ACanvas);
}

void TRivImagePickerDropDown::DrawSelectedImage(TCanvas* ACanvas) {
  if (ACanvas == nullptr) return;
  const TRect area = EditRect();
  if (OnDrawSelectedImage) {
    // A handler takes over the whole edit area, and the default picture is not drawn.
    OnDrawSelectedImage(this, ACanvas, area);
    return;
  }
  if (FItemIndex < 0 || FItemIndex >= FItems->Count()) return;
  TImageItem* item = FItems->Items(FItemIndex);
  TGraphic* picture = item->Image()->Graphic();
  if (picture != nullptr && !picture->Empty()) {
    // The picture is centred: for a 100x20 area and a 16x16 picture it lands at Left+42, Top+2; a
    // larger picture gets negative offsets and overflows equally on both sides.
    ACanvas->Draw(area.Left + (area.Width() - picture->Width()) / 2, area.Top + (area.Height() - picture->Height()) / 2,
                  picture);
  } else if (Images() != nullptr && item->ImageIndex() >= 0) {
    Images()->Draw(ACanvas, area.Left + (area.Width() - Images()->Width()) / 2,
                   area.Top + (area.Height() - Images()->Height()) / 2, item->ImageIndex(), true);
  }
}
