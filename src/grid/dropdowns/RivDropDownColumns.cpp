/*
 * Implements the column and row items of a multi-column list. Each item owns its font or string
 * list through a unique_ptr. Assign copies contents into that existing object instead of sharing
 * it. Assign from any other type falls back to TCollectionItem::Assign.
 */
#include "grid/dropdowns/RivDropDownColumns.h"

#include "classlib/GraphicsObjects.h"

namespace RivDropDownColumns {

TDropDownColumn::TDropDownColumn(TCollection* Collection)
    : TCollectionItem(Collection), FFont(std::make_unique<TFont>()) {}

TDropDownColumn::~TDropDownColumn() = default;

void TDropDownColumn::SetFont(TFont* Value) { FFont->Assign(Value); }

void TDropDownColumn::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TDropDownColumn*>(Source);
  if (src == nullptr) {
    TCollectionItem::Assign(Source);
    return;
  }
  Wordwrap = src->Wordwrap;
  Width = src->Width;
  AutoSize = src->AutoSize;
  Header = src->Header;
  Alignment = src->Alignment;
  Color = src->Color;
  ColumnType = src->ColumnType;
  // The font's contents are copied into this column's own font, so the two columns never share one
  // TFont.
  FFont->Assign(src->FFont.get());
  Ellipsis = src->Ellipsis;
}

TDropDownItem::TDropDownItem(TCollection* Collection)
    : TCollectionItem(Collection), FText(std::make_unique<TStringList>()) {}

TDropDownItem::~TDropDownItem() = default;

void TDropDownItem::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TDropDownItem*>(Source);
  if (src == nullptr) {
    TCollectionItem::Assign(Source);
    return;
  }
  ImageIndex = src->ImageIndex;
  // The strings come along: a copied collection (an Items write) would otherwise lose every text.
  FText->Assign(src->FText.get());
}

String TDropDownItem::ColumnText(int Column) const {
  // The bounds check covers both ends: with two strings, Column -1 and Column 2 both give the
  // empty String.
  return Column >= 0 && Column < FText->Count() ? FText->Strings(Column) : String();
}

}  // namespace RivDropDownColumns
