// The columns and rows of a multi-column list: the multi-column drop-down and the grid drop-down
// both describe their pop-up list with these.
#pragma once

#include <memory>
#include <utility>

#include "classlib/Graphics.h"
#include "classlib/StdCtrls.h"
#include "classlib/Persistent.h"
#include "classlib/StringList.h"

class TFont;

namespace RivDropDownColumns {

enum TColumnType { ctText, ctImage };

class TDropDownColumn : public TCollectionItem {
 public:
  explicit TDropDownColumn(TCollection* Collection);
  ~TDropDownColumn() override;
  void Assign(TPersistent* Source) override;

  bool Wordwrap = false;
  int Width = 80;
  bool AutoSize = false;
  String Header;
  TAlignment Alignment = taLeftJustify;
  TColor Color = 0xFFFFFF;
  TColumnType ColumnType = ctText;
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value);
  bool Ellipsis = false;

 private:
  std::unique_ptr<TFont> FFont;
};

class TDropDownColumns : public TCollection {
 public:
  explicit TDropDownColumns(TPersistent* AOwner) : TCollection(FactoryOf<TDropDownColumn>()), FOwner(AOwner) {}
  TDropDownColumn* Add() { return static_cast<TDropDownColumn*>(TCollection::Add()); }
  TDropDownColumn* Insert(int Index) { return static_cast<TDropDownColumn*>(TCollection::Insert(Index)); }
  TDropDownColumn* Items(int Index) const { return static_cast<TDropDownColumn*>(TCollection::Items(Index)); }
  TPersistent* GetOwner() const override { return FOwner; }

 private:
  TPersistent* FOwner;
};

// One row: an image index and a string per column.
class TDropDownItem : public TCollectionItem {
 public:
  explicit TDropDownItem(TCollection* Collection);
  ~TDropDownItem() override;
  // A copied item is the whole item: its strings come along with the image index.
  void Assign(TPersistent* Source) override;

  int ImageIndex = -1;
  TStringList* Text() const { return FText.get(); }
  void SetText(TStrings* Value) { FText->Assign(Value); }
  // The string of a column, "" when the item has none there.
  String ColumnText(int Column) const;

 private:
  std::unique_ptr<TStringList> FText;
};

class TDropDownItems : public TCollection {
 public:
  explicit TDropDownItems(TPersistent* AOwner, ItemFactory Factory = GetItemClass())
      : TCollection(std::move(Factory)), FOwner(AOwner) {}
  TDropDownItem* Add() { return static_cast<TDropDownItem*>(TCollection::Add()); }
  TDropDownItem* Insert(int Index) { return static_cast<TDropDownItem*>(TCollection::Insert(Index)); }
  TDropDownItem* Items(int Index) const { return static_cast<TDropDownItem*>(TCollection::Items(Index)); }
  TPersistent* GetOwner() const override { return FOwner; }
  // The item class of the collection; a descendant collection gives its own.
  static ItemFactory GetItemClass() { return FactoryOf<TDropDownItem>(); }
  // Items added, removed or cleared.
  TNotifyEvent OnChange;

 protected:
  void Update(TCollectionItem*) override {
    if (OnChange) OnChange(this);
  }

 private:
  TPersistent* FOwner;
};

}  // namespace RivDropDownColumns
