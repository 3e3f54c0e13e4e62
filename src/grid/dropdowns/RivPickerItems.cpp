/*
 * Keeps a caption-image item: the caption and index setters store only a value that differs and
 * then call Changed(false), while SetImage and AssignCaptionImage copy into the item's own picture
 * and make no Changed call.
 */
#include "grid/dropdowns/RivPickerItems.h"

#include "classlib/Picture.h"

TCaptionImageItem::TCaptionImageItem(TCollection* Collection)
    : TCollectionItem(Collection), FImage(std::make_unique<TPicture>()) {}
TCaptionImageItem::~TCaptionImageItem() = default;

void TCaptionImageItem::SetCaption(const String& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  Changed(false);
}

void TCaptionImageItem::SetImageIndex(int Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Changed(false);
}

void TCaptionImageItem::SetImage(TPicture* Value) { FImage->Assign(Value); }

void TCaptionImageItem::AssignCaptionImage(const TCaptionImageItem* Source) {
  FCaption = Source->FCaption;
  FImageIndex = Source->FImageIndex;
  FImage->Assign(Source->FImage.get());
  Enabled = Source->Enabled;
}
