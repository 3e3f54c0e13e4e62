// The item collection of a picker drop-down: typed access to its items, the owner for streaming
// and a change event raised whenever an item changes.
#pragma once

#include "classlib/Persistent.h"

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
