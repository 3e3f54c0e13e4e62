// The detail drop-down: picks one of a list of detail items, each with a caption, an image and
// a line of formatted notes, shown as a one-column list in the item selector whose rows this
// control draws. The edit holds the chosen item's caption; typing completes the caption from
// the first matching item.
#pragma once

#include <functional>
#include <memory>

#include "classlib/Persistent.h"
#include "grid/dropdowns/RivDropDown.h"
#include "grid/dropdowns/RivItemSelector.h"
#include "grid/dropdowns/RivListKeys.h"
#include "grid/dropdowns/RivPickerItems.h"

class TFont;
class TPicture;
class TTimer;

using TOnDrawSelectedItem = std::function<void(TObject* Sender, TCanvas* Canvas, TRect R)>;

class TDetailItem : public TCaptionImageItem {
 public:
  using TCaptionImageItem::TCaptionImageItem;
  void Assign(TPersistent* Source) override;
  String Notes;
};

class TDetailItems : public TPickerItems<TDetailItem> {
 public:
  using TPickerItems::TPickerItems;
  // The first item whose caption equals AValue exactly, -1 when none.
  int IndexOf(const String& AValue) const;
};

class TRivDetailDropDown : public TRivCustomDropDown {
 public:
  explicit TRivDetailDropDown(TComponent* AOwner);
  ~TRivDetailDropDown() override;
  void AfterConstruction() override;

  TDetailItems* Items() const { return FItems.get(); }
  void SetItems(TDetailItems* Value) { FItems->Assign(Value); }
  int ItemIndex() const { return FItemIndex; }
  // -1 clears the choice; other negative values are ignored, as are values beyond the items.
  void SetItemIndex(int Value);
  int ItemHeight = 22;
  TItemLayout Layout = ilCaptionRight;
  TItemAppearance* ItemAppearance() const { return FItemAppearance.get(); }
  void SetItemAppearance(TItemAppearance* Value) { FItemAppearance->Assign(Value); }
  TFont* CaptionFont() const { return FCaptionFont.get(); }
  TFont* NotesFont() const { return FNotesFont.get(); }
  bool MatchCase = false;
  bool MatchStart = false;
  TNotifyEvent OnSelect;
  TOnDrawSelectedItem OnDrawSelectedImage;

  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();
  TRivCustomItemSelector* ItemSelector() const { return FItemSelector; }
  // Draws item Index's row (image, caption, notes) into R.
  void DrawItemRow(TCanvas* ACanvas, TRect R, int Index);

  void CreateDropDownForm() override;
  void DoBeforeDropDown() override;
  void OpenDropDown() override;
  void SizeDropDownForm() override;
  void CloseDropDown(bool Cancel) override;
  void PopupWheelDown() override;
  void PopupWheelUp() override;
  void SetSelectionColorStyle(TSelectionColorStyle Value) override;
  void SetComponentStyle(TVAVStyle AStyle) override;
  void WndProc(TMessage& Message) override;

 protected:
  void Change() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void DoEnter() override;

 private:
  void LoadSelector();
  void ItemChosen();
  // Moves the selector's choice (internally: the pop-up stays) and scrolls it into view.
  void MoveSelector(int Index);
  bool NavigationKey(Word Key);
  TListKeyTarget ListKeyTarget();
  // A byte typed while the list is open: true when the list's search took it.
  bool ListTakesChar(TMessage& Message);

  std::unique_ptr<TDetailItems> FItems;
  int FItemIndex = -1;
  std::unique_ptr<TItemAppearance> FItemAppearance;
  std::unique_ptr<TFont> FCaptionFont;
  std::unique_ptr<TFont> FNotesFont;
  TRivCustomItemSelector* FItemSelector = nullptr;
  TTimer* FKeyTimer = nullptr;
  String FCurSearch;
  bool FWorkMode = true;
  bool FItemChange = false;
  int FItemIdx = -1;
  int FItemSel = 0;
  int FOldItemIndex = -1;
  bool FInternalCall = false;
  // What is typed while the list is open goes into its search, not into the edit.
  TListTypedChars FTypedSearchChars;
  // The text the modified flag compares with: the value at focus entry or applied last.
  String FOldValue;
};
