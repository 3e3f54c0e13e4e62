// The item collection of a picker drop-down: typed access to its items, the owner for streaming
// and a change event raised whenever an item changes; and what the image and detail pickers'
// items have alike.
#pragma once

#include <memory>

#include "classlib/Persistent.h"

class TPicture;

// An item with a caption, an image-list index and a picture of its own. A change of caption or
// index raises the collection's change event.
class TCaptionImageItem : public TCollectionItem {
 public:
  explicit TCaptionImageItem(TCollection* Collection);
  ~TCaptionImageItem() override;
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  TPicture* Image() const { return FImage.get(); }
  void SetImage(TPicture* Value);
  bool Enabled = true;

 protected:
  // Caption, index, picture and Enabled of Source.
  void AssignCaptionImage(const TCaptionImageItem* Source);
  String FCaption;

 private:
  int FImageIndex = -1;
  std::unique_ptr<TPicture> FImage;
};

template <typename TItem>
class TPickerItems : public TCollection {
 public:
  explicit TPickerItems(TPersistent* AOwner) : TCollection(FactoryOf<TItem>()), FOwner(AOwner) {}
  TItem* Add() { return static_cast<TItem*>(TCollection::Add()); }
  TItem* Insert(int Index) { return static_cast<TItem*>(TCollection::Insert(Index)); }
  TItem* Items(int Index) const { return static_cast<TItem*>(TCollection::Items(Index)); }
  TPersistent* GetOwner() const override { return FOwner; }
  TNotifyEvent OnChange;
  void Update(TCollectionItem*) override {
    if (OnChange) OnChange(this);
  }

 private:
  TPersistent* FOwner;
};
