// The image picker drop-down: the edit shows the chosen item's picture (or image-list image),
// centred; the pop-up holds the item selector in its image mode. Keys move the choice with the
// pop-up closed or open, and typed letters look an item up by caption, the letters of one run
// being collected for half a second.
#pragma once

#include <functional>
#include <memory>

#include "classlib/Persistent.h"
#include "grid/dropdowns/RivDropDown.h"
#include "grid/dropdowns/RivItemSelector.h"
#include "grid/dropdowns/RivListKeys.h"
#include "grid/dropdowns/RivPickerItems.h"

class TPicture;
class TTimer;

using TOnDrawSelectedItem = std::function<void(TObject* Sender, TCanvas* Canvas, TRect R)>;

class TImageItem : public TCaptionImageItem {
 public:
  using TCaptionImageItem::TCaptionImageItem;
  void Assign(TPersistent* Source) override;
  // Sets the caption without a change notification.
  void StoreCaption(const String& Value) { FCaption = Value; }
  TRect ItemRect;
  String Hint;
};

class TImageItems : public TPickerItems<TImageItem> {
 public:
  using TPickerItems::TPickerItems;
};

class TRivImagePickerDropDown : public TRivCustomDropDown {
 public:
  explicit TRivImagePickerDropDown(TComponent* AOwner);
  ~TRivImagePickerDropDown() override;
  void AfterConstruction() override;

  TImageItems* Items() const { return FItems.get(); }
  void SetItems(TImageItems* Value) { FItems->Assign(Value); }
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  int Columns = 1;
  TItemLayout Layout = ilCaptionRight;
  TItemAppearance* ItemAppearance() const { return FItemAppearance.get(); }
  void SetItemAppearance(TItemAppearance* Value) { FItemAppearance->Assign(Value); }
  TNotifyEvent OnSelect;
  TOnDrawSelectedItem OnDrawSelectedImage;
  TDrawItemEvent OnDrawItem;

  // The chosen item's image index (-1 without a choice); writing chooses the first item with it.
  int ImageIndex() const;
  void SetImageIndex(int Value);
  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();
  // One item per entry matching the folder's mask ("/path/*.png"), in name order. A folder that
  // matches, or a file that does not load, leaves an item without picture and caption.
  void AddImagesFromFolder(const String& AFolder, bool SetImageCaption);
  void AddImagesFromImageList();

  TRivCustomItemSelector* ItemSelector() const { return FItemSelector; }

  void CreateDropDownForm() override;
  void DoBeforeDropDown() override;
  void SizeDropDownForm() override;
  void CloseDropDown(bool Cancel) override;
  void PopupWheelDown() override;
  void PopupWheelUp() override;
  void PaintFocusRect(TCanvas* ACanvas) override;
  void SetSelectionColorStyle(TSelectionColorStyle Value) override;
  void SetComponentStyle(TVAVStyle AStyle) override;
  void WndProc(TMessage& Message) override;

 private:
  void ConfigureItemSelector();
  void ListSelect();
  void DrawSelectedImage(TCanvas* ACanvas);
  void HandleKeyDown(TMessage& Message);
  // A typed character without a key code of its own goes into the type-ahead search.
  void HandleChar(TMessage& Message);
  TListKeyTarget ListKeyTarget();

  std::unique_ptr<TImageItems> FItems;
  int FItemIndex = -1;
  std::unique_ptr<TItemAppearance> FItemAppearance;
  TRivCustomItemSelector* FItemSelector = nullptr;
  bool FInternalCall = false;
  TTimer* FKeyTimer = nullptr;
  String FCurSearch;
  TListTypedChars FTypedSearchChars;
  int FOldItemIndex = -1;
};
