/*
 * Shows picker items as a scrollable grid. TRivCustomItemSelector owns the TSelectorItems, a
 * TItemAppearance and one inner TCustomItemSelector panel; its methods forward to that panel and
 * then scroll the affected item into view. The panel gives every item a cell of one common size,
 * laid out row by row in Columns columns, and stores each cell in the item's FRect; hit tests,
 * repaints, drawing and scrolling all read those rects, so LayoutItems has to run before they give
 * useful results. Changes to items, columns, box sizes, selector type or image list each re-run
 * UpdateSelectorPanel. The panel keeps a chosen index and a separate hot index, and passes only
 * choices up through OnItemSelect.
 */
#include "grid/dropdowns/RivItemSelector.h"

#include <algorithm>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/GraphicsObjects.h"
#include "classlib/ImgList.h"
#include "classlib/Picture.h"
#include "classlib/SysUtils.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/base/ZudAzudDraw.h"
#include "grid/dropdowns/RivDropDown.h"
#include "grid/dropdowns/RivDropDownDraw.h"

namespace {

// A picture counts only with a non-empty graphic; an assigned but empty picture falls back to the
// image list.
bool HasPicture(const TPicture* Picture) { return Picture != nullptr && Picture->Graphic() != nullptr && !Picture->Graphic()->Empty(); }

}  // namespace

// ---- Items ----------------------------------------------------------------------------------------

TSelectorItem::TSelectorItem(TCollection* Collection)
    : TCollectionItem(Collection), FImage(std::make_unique<TPicture>()) {}

TSelectorItem::~TSelectorItem() = default;

void TSelectorItem::SetCaption(const String& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  // Changed(false) reports a change to this one item to its collection.
  Changed(false);
}

void TSelectorItem::SetImageIndex(int Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Changed(false);
}

void TSelectorItem::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  Changed(false);
}

// The picture is copied into the item's own TPicture; unlike the other setters, no Changed is
// called.
void TSelectorItem::SetImage(TPicture* Value) { FImage->Assign(Value); }

void TSelectorItem::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TSelectorItem*>(Source);
  if (src == nullptr) {
    TCollectionItem::Assign(Source);
    return;
  }
  SetCaption(src->FCaption);
  SetColor(src->FColor);
  SetImageIndex(src->FImageIndex);
  FImage->Assign(src->FImage.get());
  Enabled = src->Enabled;
  Hint = src->Hint;
}

// ---- Item appearance ----------------------------------------------------------------------------------

TItemAppearance::TItemAppearance(TPersistent* AOwner) : FOwner(AOwner), FFont(std::make_unique<TFont>()) {
  // The defaults are Tahoma, the Office 2007 preset, and colour 0, which is black, for hot and
  // selected text.
  FFont->SetName("Tahoma");
  SetColorStyle(scOffice2007);
  ColorSelectedText = 0;
  ColorHotText = 0;
}

TItemAppearance::~TItemAppearance() = default;

void TItemAppearance::SetFont(TFont* Value) { FFont->Assign(Value); }

void TItemAppearance::SetColorStyle(TSelectionColorStyle Value) {
  // An equal style returns at once, so the palette is not applied again and colours set by hand
  // survive.
  if (Value == FColorStyle) return;
  FColorStyle = Value;
  struct Palette {
    TColor Hot, HotTo, MirrorHot, MirrorHotTo, Top, Bottom, Border, Edge, Selected, SelectedTo, MirrorSelected,
        MirrorSelectedTo;
  };
  static const Palette office{0xD7FFFD, 0x58D4FC, 0x58D4FC, 0xB3F1FC, 0xF4FEFF, 0xCAF8FF,
                              0x8DD7D3, 0xC3D9DF, 0xA6FFFB, 0x04B9F4, 0x15C1FB, 0x68E3F9};
  static const Palette vista{0xFDF8F1, 0xFCEFD5, clNone,   clNone,   0xFDFBF6, 0xFDF5E7,
                             0xFDDE99, 0xFCEDCB, 0xFAEEDE, 0xFAE3B4, clNone,   clNone};
  static const Palette seven{0xFCEBDC, 0xFCDBC1, clNone,   clNone,   0xFDF4EB, 0xFDEADB,
                             0xCEA27D, 0xE0C5AE, 0xF9D8B9, 0xFBCAA2, clNone,   clNone};
  const Palette* p = Value == scOffice2007 ? &office : Value == scWindowsVista ? &vista : Value == scWindows7 ? &seven : nullptr;
  // Other styles are stored but leave every colour as it was.
  if (p == nullptr) return;
  ColorHot = p->Hot;
  ColorHotTo = p->HotTo;
  ColorMirrorHot = p->MirrorHot;
  ColorMirrorHotTo = p->MirrorHotTo;
  BorderColorTop = p->Top;
  BorderColorBottom = p->Bottom;
  BorderColor = p->Border;
  EdgeColor = p->Edge;
  ColorSelected = p->Selected;
  ColorSelectedTo = p->SelectedTo;
  ColorMirrorSelected = p->MirrorSelected;
  ColorMirrorSelectedTo = p->MirrorSelectedTo;
}

void TItemAppearance::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TItemAppearance*>(Source);
  if (src == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  ColorMirrorHotTo = src->ColorMirrorHotTo;
  BorderColor = src->BorderColor;
  ColorMirrorHot = src->ColorMirrorHot;
  ColorSelectedTo = src->ColorSelectedTo;
  ColorSelected = src->ColorSelected;
  EdgeColor = src->EdgeColor;
  ColorHotTo = src->ColorHotTo;
  BorderColorBottom = src->BorderColorBottom;
  ColorHot = src->ColorHot;
  BorderColorTop = src->BorderColorTop;
  ColorMirrorSelectedTo = src->ColorMirrorSelectedTo;
  ColorMirrorSelected = src->ColorMirrorSelected;
  FFont->Assign(src->FFont.get());
  // Set after the colours are copied: a differing style then reloads its palette over them, while
  // an equal style keeps the copied colours.
  SetColorStyle(src->FColorStyle);
  ColorSelectedText = src->ColorSelectedText;
}

void TRivCustomDropDown::SetItemAppearanceStyle(TItemAppearance* Appearance, TVAVStyle Style) {
  if (Appearance == nullptr) return;
  // The text colours are reset first, so tsCustom, which returns below, still gets black text but
  // keeps its fill colours.
  Appearance->ColorSelectedText = 0;
  Appearance->ColorHotText = 0;
  struct Row {
    TColor Hot, HotTo, MirrorHot, MirrorHotTo, Selected, SelectedTo, MirrorSelected, MirrorSelectedTo, Border, Top,
        Bottom, Edge, SelectedText;
  };
  static const Row office2003{0xEBFDFF, 0xACECFF, 0x59DAFF, 0xA4E9FF, 0xAAD9FF, 0x6EBBFF, 0x42AEFE,
                              0x7AE1FE, 0x42AEFE, clNone,   clNone,   clNone,   0};
  static const Row office2007{0xEBFDFF, 0xACECFF, 0x59DAFF, 0xA4E9FF, 0xAAD9FF, 0x6EBBFF, 0x42AEFE,
                              0x7AE1FE, 0x42AEFE, 0xF4FEFF, 0xCAF8FF, 0xC3D9DF, 0};
  static const Row classic{0xD2BDB6, 0xD2BDB6, clNone, clNone, 0xB59285, 0xB59285, clNone,
                           clNone,   0x808080, clNone, clNone, clNone,   0};
  static const Row xp{0xEFD3C6, 0xEFD3C6, clNone, clNone, clHighlight, clNone, clNone,
                      clNone,   clHighlight, clNone, clNone, clNone, clHighlightText};
  static const Row vista{0xFFFDF9, 0xFFFAF0, clNone, clNone, 0xFEF9F0, 0xFDF0D7, clNone,
                         clNone,   0xFEDF9A, 0xFDFBF6, 0xFDF5E7, 0xFCEDCB, 0};
  static const Row seven{0xFDFBFA, 0xFDF3EB, clNone, clNone, 0xFCEBDC, 0xFCDBC1, clNone,
                         clNone,   0xCEA27D, 0xFDF4EB, 0xFDEADB, 0xE0C5AE, 0};
  static const Row terminal{0xC0C0C0, 0xC0C0C0, clNone, clNone, clHighlight, clNone, clNone,
                            clNone,   0x808080, clNone, clNone, clNone, clHighlightText};
  static const Row office2010{0xD9F9FD, 0x8AE3FD, 0x8AE3FD, 0xD9F9FD, 0x7BEEFF, 0x6CD0FF, 0x6CD0FF,
                              0x7BEEFF, 0x308AC2, clNone,   clNone,   clNone,   0};
  const Row* row = nullptr;
  switch (Style) {
    // Several component styles share one row; for example the three Office 2003 colour schemes and
    // Whidbey all use office2003.
    case tsOffice2003Blue: case tsOffice2003Silver: case tsOffice2003Olive: case tsWhidbey: row = &office2003; break;
    case tsOffice2007Luna: case tsOffice2007Obsidian: case tsOffice2007Silver: row = &office2007; break;
    case tsOffice2003Classic: row = &classic; break;
    case tsWindowsXP: row = &xp; break;
    case tsWindowsVista: row = &vista; break;
    case tsWindows7: row = &seven; break;
    case tsTerminal: row = &terminal; break;
    case tsOffice2010Blue: case tsOffice2010Silver: case tsOffice2010Black: row = &office2010; break;
    case tsCustom: return;
  }
  Appearance->ColorHot = row->Hot;
  Appearance->ColorHotTo = row->HotTo;
  Appearance->ColorMirrorHot = row->MirrorHot;
  Appearance->ColorMirrorHotTo = row->MirrorHotTo;
  Appearance->ColorSelected = row->Selected;
  Appearance->ColorSelectedTo = row->SelectedTo;
  Appearance->ColorMirrorSelected = row->MirrorSelected;
  Appearance->ColorMirrorSelectedTo = row->MirrorSelectedTo;
  Appearance->BorderColor = row->Border;
  Appearance->BorderColorTop = row->Top;
  Appearance->BorderColorBottom = row->Bottom;
  Appearance->EdgeColor = row->Edge;
  Appearance->ColorSelectedText = row->SelectedText;
}

// ---- The panel ------------------------------------------------------------------------------------

TCustomItemSelector::TCustomItemSelector(TComponent* AOwner) : TCustomControl(AOwner) {
  FRivItemSelector = dynamic_cast<TRivCustomItemSelector*>(AOwner);
  // The panel reads items, appearance, columns and images from its owner, so any other kind of
  // owner throws.
  if (FRivItemSelector == nullptr) throw Exception("Invalid parent");
  FColor = FRivItemSelector->Color();
}

bool TCustomItemSelector::ValidIndex(int Index) const {
  return Index >= 0 && Index < FRivItemSelector->Items()->Count();
}

TRect TCustomItemSelector::ItemRect(int Index) const {
  // An invalid index gives a rect of all -1, which DrawItem skips because both its left and right
  // are negative.
  return ValidIndex(Index) ? FRivItemSelector->Items()->Items(Index)->FRect : Rect(-1, -1, -1, -1);
}

int TCustomItemSelector::ItemAtPos(int X, int Y) const {
  for (int i = 0; i < FRivItemSelector->Items()->Count(); ++i)
    if (FRivItemSelector->Items()->Items(i)->FRect.Contains(TPoint{X, Y})) return i;
  return -1;
}

TSize TCustomItemSelector::BoxSize(int Index) const {
  TRivCustomItemSelector* s = FRivItemSelector;
  // In colour mode every box has the fixed colour-box size; otherwise the item's picture size,
  // then the image-list size, then zero.
  if (s->SelectorType() == stColor) return TSize{s->ColorBoxWidth(), s->ColorBoxHeight()};
  TSelectorItem* item = s->Items()->Items(Index);
  if (HasPicture(item->Image())) return TSize{item->Image()->Width(), item->Image()->Height()};
  if (s->Images() != nullptr && item->ImageIndex() >= 0) return TSize{s->Images()->Width(), s->Images()->Height()};
  return TSize{};
}

void TCustomItemSelector::GetItemArea(TRect& R) {
  R = ClientRect();
  // FOffSetX and FOffSetY inset the item area on both sides.
  R = Rect(R.Left + FOffSetX, R.Top + FOffSetY, R.Right - FOffSetX, R.Bottom - FOffSetY);
}

void TCustomItemSelector::GetItemSize(TSize& Size) {
  TRivCustomItemSelector* s = FRivItemSelector;
  Size = TSize{};
  // A handler sets the whole cell size, and no measuring is done.
  if (s->OnItemSize) {
    s->OnItemSize(s, Size);
    return;
  }
  TSize box;
  if (s->SelectorType() == stColor) {
    box = TSize{s->ColorBoxWidth(), s->ColorBoxHeight()};
  } else {
    // The largest box over all items, so every cell can hold any of them.
    for (int i = 0; i < s->Items()->Count(); ++i) {
      const TSize b = BoxSize(i);
      box.cx = std::max(box.cx, b.cx);
      box.cy = std::max(box.cy, b.cy);
    }
  }
  TSize caption;
  TCanvas* canvas = MeasuringCanvas();
  canvas->Font()->Assign(s->ItemAppearance()->Font());
  for (int i = 0; i < s->Items()->Count(); ++i) {
    TSize one;
    // Captions are measured with drawing off, inside a 1000x500 rect.
    DrawHTMLText(canvas, s->Items()->Items(i)->Caption(), Rect(0, 0, 1000, 500), s->Images(), false, nullptr, one);
    caption.cx = std::max(caption.cx, one.cx);
    caption.cy = std::max(caption.cy, one.cy);
  }
  // When any caption exists it gets 4 pixels of padding.
  if (caption.cx > 0) caption.cx += 4;
  const bool sideways = s->ItemLayout() == ilCaptionLeft || s->ItemLayout() == ilCaptionRight;
  const int gap = box.cx > 0 && caption.cx > 0 ? FCaptionGap : 0;
  if (sideways) {
    // Worked case with item offsets 2, box 16x16, caption 40x14 (after padding) and FCaptionGap 4:
    // cx = 4 + 16 + 4 + 40 = 64 and cy = max(14, 16) + 4 = 20.
    Size.cx = 2 * FItemOffSetX + std::max(0, box.cx) + gap + std::max(0, caption.cx);
    Size.cy = std::max(caption.cy, box.cy) + 2 * FItemOffSetY;
  } else {
    Size.cx = std::max(caption.cx, box.cx) + 2 * FItemOffSetX;
    // When stacked, the gap is counted only when both a box and a caption exist.
    Size.cy = 2 * FItemOffSetY + std::max(0, box.cy) + (box.cy > 0 && caption.cy > 0 ? FCaptionGap : 0) +
              std::max(0, caption.cy);
  }
}

void TCustomItemSelector::LayoutItems() {
  TSelectorItems* items = FRivItemSelector->Items();
  if (items->Count() == 0) {
    // An empty list gets a fixed 100x50 panel, the same size GetPanelSize reports without a panel.
    SetBounds(Left(), Top(), 100, 50);
    return;
  }
  // The hot index is dropped because the cells are about to move.
  FItemHot = -1;
  TSize size;
  GetItemSize(size);
  TRect area;
  GetItemArea(area);
  int x = area.Left, y = area.Top, inRow = 0, widest = area.Left;
  const int columns = std::max(1, FRivItemSelector->Columns());
  // Cells are filled row by row: with 5 items and 2 columns they go to (col, row) (0,0), (1,0),
  // (0,1), (1,1), (0,2).
  for (int i = 0; i < items->Count(); ++i) {
    items->Items(i)->FRect = Rect(x, y, x + size.cx, y + size.cy);
    widest = std::max(widest, x);
    // Stopping at the last item keeps y on the last filled row, so the height covers exactly the
    // rows that are used.
    if (i == items->Count() - 1) break;
    if (++inRow < columns) {
      x += size.cx;
    } else {
      inRow = 0;
      y += size.cy;
      x = area.Left;
    }
  }
  // widest is the left of the rightmost column; the right and bottom margins repeat area.Left and
  // area.Top.
  SetBounds(Left(), Top(), widest + size.cx + area.Left, y + size.cy + area.Top);
  Invalidate();
}

void TCustomItemSelector::InvalidateItem(int Index) {
  if (!ValidIndex(Index)) return;
  InvalidateArea(ItemRect(Index));
}

void TCustomItemSelector::SetItemIndex(int Value) {
  // Past the list (an empty one too) nothing is chosen and nothing is reported.
  if (Value != -1 && !ValidIndex(Value)) return;
  // A disabled item cannot be chosen, and the old choice stays.
  if (ValidIndex(Value) && !FRivItemSelector->Items()->Items(Value)->Enabled) return;
  if (ValidIndex(FItemIndex) && FItemIndex != Value) {
    const int old = FItemIndex;
    // The field is cleared before repainting so the old cell is drawn as unselected.
    FItemIndex = -1;
    InvalidateItem(old);
  }
  FItemIndex = Value;
  if (Value >= 0) {
    InvalidateItem(Value);
    // There is no equality check, so choosing the current index again still fires OnItemSelect; -1
    // clears the choice without firing it.
    if (OnItemSelect) OnItemSelect(this);
  }
}

void TCustomItemSelector::SetItemHot(int Value) {
  // Unlike the choice, an unchanged hot index returns at once.
  if (Value == FItemHot || (Value != -1 && !ValidIndex(Value))) return;
  if (ValidIndex(Value) && !FRivItemSelector->Items()->Items(Value)->Enabled) return;
  if (ValidIndex(FItemHot)) {
    const int old = FItemHot;
    FItemHot = -1;
    InvalidateItem(old);
  }
  FItemHot = Value;
  if (Value >= 0) InvalidateItem(Value);
}

void TCustomItemSelector::SelectFirst() {
  if (FRivItemSelector->Items()->Count() > 0) SetItemIndex(0);
}

void TCustomItemSelector::SelectLast() {
  if (FRivItemSelector->Items()->Count() > 0) SetItemIndex(FRivItemSelector->Items()->Count() - 1);
}

void TCustomItemSelector::SelectNext() {
  if (FItemIndex < 0)
    SetItemIndex(0);
  else if (FItemIndex < FRivItemSelector->Items()->Count() - 1)
    SetItemIndex(FItemIndex + 1);
}

void TCustomItemSelector::SelectPrevious() {
  // With no choice, Previous also takes the first item, not the last.
  if (FItemIndex < 0)
    SetItemIndex(0);
  else if (FItemIndex > 0)
    SetItemIndex(FItemIndex - 1);
}

void TCustomItemSelector::HotNext() {
  if (FItemHot < 0)
    SetItemHot(0);
  else if (FItemHot < FRivItemSelector->Items()->Count() - 1)
    SetItemHot(FItemHot + 1);
}

void TCustomItemSelector::HotPrevious() {
  if (FItemHot < 0)
    SetItemHot(0);
  else if (FItemHot > 0)
    SetItemHot(FItemHot - 1);
}

bool TCustomItemSelector::LookupItem(const String& S) {
  TSelectorItems* items = FRivItemSelector->Items();
  for (int i = 0; i < items->Count(); ++i) {
    // The caption has its HTML stripped, is trimmed and is upper-cased; S is compared as given.
    // This is a prefix match, so "RE" finds "RED", the earliest match wins, and an empty S matches
    // item 0.
    const String text = AnsiUpperCase(Trim(HTMLToPlainText(items->Items(i)->Caption())));
    if (text.compare(0, S.size(), S) == 0 && text.size() >= S.size()) {
      SetItemIndex(i);
      return true;
    }
  }
  return false;
}

void TCustomItemSelector::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  const int i = ItemAtPos(X, Y);
  // Clicks on empty space or on a disabled item leave the choice unchanged.
  if (i >= 0 && FRivItemSelector->Items()->Items(i)->Enabled) SetItemIndex(i);
}

void TCustomItemSelector::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  const int i = ItemAtPos(X, Y);
  if (i < 0) {
    // Outside every cell nothing is hot.
    SetItemHot(-1);
    return;
  }
  // Staying on the same item does nothing, not even a hint update.
  if (i == FItemHot) return;
  TSelectorItem* item = FRivItemSelector->Items()->Items(i);
  if (item->Enabled)
    SetItemHot(i);
  else
    SetItemHot(-1);
  // The hint is taken even from a disabled item.
  Hint = item->Hint;
  UpdateView();
}

void TCustomItemSelector::WndProc(TMessage& Message) {
  // Leaving the panel clears the hot item so no cell stays highlighted.
  if (Message.Msg == CM_MOUSELEAVE) SetItemHot(-1);
  TCustomControl::WndProc(Message);
}

void TCustomItemSelector::Paint() {
  TCanvas* c = Canvas();
  c->Brush()->SetColor(Color());
  // The background is filled first, then each item is drawn over it.
  c->FillRect(ClientRect());
  for (int i = 0; i < FRivItemSelector->Items()->Count(); ++i) DrawItem(i, c);
}

void TCustomItemSelector::DrawItem(int Index, TCanvas* ACanvas) {
  if (!ValidIndex(Index) || ACanvas == nullptr) return;
  TRivCustomItemSelector* s = FRivItemSelector;
  TSelectorItem* item = s->Items()->Items(Index);
  const TRect r = item->FRect;
  // A cell never laid out (all -1) is skipped.
  if (r.Left < 0 && r.Right < 0) return;
  TItemAppearance* a = s->ItemAppearance();
  const bool hot = Index == FItemHot;
  const bool selected = Index == FItemIndex;
  TColor color = clNone, colorTo = clNone, mirror = clNone, mirrorTo = clNone;
  // Selected wins over hot when both apply.
  if (selected) {
    color = a->ColorSelected, colorTo = a->ColorSelectedTo, mirror = a->ColorMirrorSelected, mirrorTo = a->ColorMirrorSelectedTo;
  } else if (hot) {
    color = a->ColorHot, colorTo = a->ColorHotTo, mirror = a->ColorMirrorHot, mirrorTo = a->ColorMirrorHotTo;
  }
  if (!selected && !hot) {
    ACanvas->Brush()->SetColor(Color());
    ACanvas->FillRect(r);
  } else if (a->BorderColorTop == clNone) {
    DrawButtonFace(ACanvas, r, color, colorTo, a->BorderColor, 1, gdVertical);
  } else {
    DrawStyledSelection(ACanvas, color, colorTo, mirror, mirrorTo, a->BorderColorTop, a->BorderColorBottom, a->BorderColor,
                        a->EdgeColor, Color(), r, 0);
  }
  if (s->OnDrawItem) {
    // The handler draws over the prepared background, and the default box and caption are skipped.
    s->OnDrawItem(this, ACanvas, r, Index);
    return;
  }
  const TSize box = BoxSize(Index);
  TRect content = Rect(r.Left + FItemOffSetX, r.Top + FItemOffSetY, r.Right - FItemOffSetX, r.Bottom - FItemOffSetY);
  ACanvas->Font()->Assign(a->Font());
  if (hot) ACanvas->Font()->SetColor(a->ColorHotText);
  // Selected text colour overrides hot when both apply.
  if (selected) ACanvas->Font()->SetColor(a->ColorSelectedText);
  ACanvas->Brush()->SetStyle(bsClear);
  // The box at (x, y): a colour box, a picture, or an image of the list.
  auto drawBox = [&](int x, int y, bool centreVertically, int height) {
    if (s->SelectorType() == stColor) {
      ACanvas->Pen()->SetColor(clBlack);
      ACanvas->Brush()->SetStyle(bsSolid);
      ACanvas->Brush()->SetColor(item->Color());
      ACanvas->Rectangle(x, y, x + s->ColorBoxWidth(), y + s->ColorBoxHeight());
      ACanvas->Brush()->SetStyle(bsClear);
      return false;
    }
    if (HasPicture(item->Image())) {
      // The image is centred in the given height only for the sideways layouts.
      const int py = centreVertically ? y + (height - item->Image()->Height()) / 2 : y;
      ACanvas->Draw(x, py, item->Image()->Graphic());
      return true;
    }
    if (s->Images() != nullptr && item->ImageIndex() >= 0) {
      const int iy = centreVertically ? y + (height - s->Images()->Height()) / 2 : y;
      // A disabled item's list image is drawn with enabled false.
      s->Images()->Draw(ACanvas, x, iy, item->ImageIndex(), item->Enabled);
    }
    return false;
  };
  auto drawCaption = [&](TRect cr) {
    if (item->Caption().empty()) return;
    TSize size;
    DrawHTMLText(ACanvas, item->Caption(), cr, s->Images(), false, nullptr, size);
    // Measured first, then centred vertically, then drawn.
    if (size.cy < cr.Height()) cr.Top += (cr.Height() - size.cy) / 2;
    DrawHTMLText(ACanvas, item->Caption(), cr, s->Images(), true, nullptr, size);
  };
  switch (s->ItemLayout()) {
    case ilCaptionLeft: {
      int boxLeft = content.Left;
      if (!item->Caption().empty()) {
        TRect cr = content;
        // Room for the box is kept at the right of the caption.
        cr.Right -= box.cx;
        TSize size;
        DrawHTMLText(ACanvas, item->Caption(), cr, s->Images(), false, nullptr, size);
        drawCaption(cr);
        // The box follows the measured caption width plus the gap; with no caption it sits at
        // content.Left.
        boxLeft = cr.Left + size.cx + FCaptionGap;
      }
      drawBox(boxLeft, content.Top, true, content.Height());
      break;
    }
    case ilCaptionRight: {
      drawBox(content.Left, content.Top, true, content.Height());
      int width = box.cx;
      // The caption starts after this item's box and the gap; with no box there is no gap.
      drawCaption(Rect(content.Left + width + (width > 0 ? FCaptionGap : 0), content.Top, content.Right, content.Bottom));
      break;
    }
    case ilCaptionTop: {
      // With no caption the box is centred vertically; with one it goes below the caption's
      // measured height plus the gap.
      int boxTop = content.Top + (content.Height() - box.cy) / 2;
      if (!item->Caption().empty()) {
        TRect cr = Rect(content.Left, content.Top, content.Right, content.Bottom - box.cy);
        TSize size;
        DrawHTMLText(ACanvas, item->Caption(), cr, s->Images(), false, nullptr, size);
        DrawHTMLText(ACanvas, item->Caption(), cr, s->Images(), true, nullptr, size);
        boxTop = content.Top + size.cy + FCaptionGap;
      }
      drawBox(content.Left + (content.Width() - box.cx) / 2, boxTop, false, box.cy);
      break;
    }
    case ilCaptionBottom: {
      // The box is at the top when a caption follows below it, and centred when there is none.
      const int boxTop = item->Caption().empty() ? content.Top + (content.Height() - box.cy) / 2 : content.Top;
      const int boxLeft = content.Left + (content.Width() - box.cx) / 2;
      drawBox(boxLeft, boxTop, false, box.cy);
      if (!item->Caption().empty()) {
        TSize size;
        TRect cr = Rect(content.Left, boxTop + box.cy + FCaptionGap, content.Right, content.Bottom);
        DrawHTMLText(ACanvas, item->Caption(), cr, s->Images(), true, nullptr, size);
      }
      break;
    }
  }
}

// ---- The selector ------------------------------------------------------------------------------------

TRivCustomItemSelector::TRivCustomItemSelector(TComponent* AOwner)
    : TScrollingWinControl(AOwner),
      FItems(std::make_unique<TSelectorItems>(this)),
      FItemAppearance(std::make_unique<TItemAppearance>(this)) {
  // Any item change lays the panel out again.
  FItems->OnChange = [this](TObject*) { UpdateSelectorPanel(); };
  FItemAppearance->OnChange = [](TObject*) {};
  FItemAppearance->SetColorStyle(scOffice2007);
  SetAutoScroll(true);
  VertScrollBar()->Tracking = true;
  FColor = clWhite;
  TabStop = true;
  // The panel must be owned by this control, as its constructor requires; its choices are raised
  // again with the outer control as sender.
  FItemSelectorPanel = new TCustomItemSelector(this);
  FItemSelectorPanel->SetParent(this);
  FItemSelectorPanel->OnItemSelect = [this](TObject*) {
    if (OnItemSelect) OnItemSelect(this);
  };
  UpdateSelectorPanel();
}

TRivCustomItemSelector::~TRivCustomItemSelector() {
  // The panel pointer is cleared after deletion, so every forwarding method returns early from
  // then on.
  FComponentState.Include(csDestroying);
  delete FItemSelectorPanel;
  FItemSelectorPanel = nullptr;
}

void TRivCustomItemSelector::Notification(TComponent* AComponent, TOperation Operation) {
  TScrollingWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // A freed image list or panel is forgotten here, through the free notification registered in
  // SetImages.
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FItemSelectorPanel) FItemSelectorPanel = nullptr;
}

void TRivCustomItemSelector::SetSelectorType(TSelectorType Value) {
  if (Value == FSelectorType) return;
  FSelectorType = Value;
  UpdateSelectorPanel();
}

void TRivCustomItemSelector::SetColumns(int Value) {
  // Column counts below 1 are ignored.
  if (Value <= 0 || Value == FColumns) return;
  FColumns = Value;
  UpdateSelectorPanel();
}

void TRivCustomItemSelector::SetColorBoxWidth(int Value) {
  if (Value == FColorBoxWidth) return;
  FColorBoxWidth = Value;
  UpdateSelectorPanel();
}

void TRivCustomItemSelector::SetColorBoxHeight(int Value) {
  if (Value == FColorBoxHeight) return;
  FColorBoxHeight = Value;
  UpdateSelectorPanel();
}

void TRivCustomItemSelector::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  // Free notification is moved to the new list so that deleting it reaches Notification.
  if (FImages != nullptr) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (FImages != nullptr) FImages->FreeNotification(this);
  UpdateSelectorPanel();
}

void TRivCustomItemSelector::UpdateSelectorPanel() {
  if (FItemSelectorPanel == nullptr) return;
  FItemSelectorPanel->LayoutItems();
  // The layout resizes the panel, and the scroll bars then follow its new size.
  UpdateScrollBars();
}

TSize TRivCustomItemSelector::GetPanelSize() const {
  if (FItemSelectorPanel == nullptr) return TSize{100, 50};
  return TSize{FItemSelectorPanel->Width(), FItemSelectorPanel->Height()};
}

int TRivCustomItemSelector::ItemIndex() const { return FItemSelectorPanel != nullptr ? FItemSelectorPanel->ItemIndex() : -1; }

void TRivCustomItemSelector::SetItemIndex(int Value) {
  if (FItemSelectorPanel == nullptr) return;
  FItemSelectorPanel->SetItemIndex(Value);
  // The choice is made first, then scrolled into view.
  ScrollItemInView(Value);
}

int TRivCustomItemSelector::ItemHot() const { return FItemSelectorPanel != nullptr ? FItemSelectorPanel->ItemHot() : -1; }

void TRivCustomItemSelector::SelectFirst() {
  if (FItemSelectorPanel == nullptr) return;
  FItemSelectorPanel->SelectFirst();
  ScrollItemInView(FItemSelectorPanel->ItemIndex());
}

void TRivCustomItemSelector::SelectLast() {
  if (FItemSelectorPanel == nullptr) return;
  FItemSelectorPanel->SelectLast();
  ScrollItemInView(FItemSelectorPanel->ItemIndex());
}

void TRivCustomItemSelector::SelectNext() {
  if (FItemSelectorPanel == nullptr) return;
  FItemSelectorPanel->SelectNext();
  ScrollItemInView(FItemSelectorPanel->ItemIndex());
}

void TRivCustomItemSelector::SelectPrevious() {
  if (FItemSelectorPanel == nullptr) return;
  FItemSelectorPanel->SelectPrevious();
  ScrollItemInView(FItemSelectorPanel->ItemIndex());
}

void TRivCustomItemSelector::HotNext() {
  if (FItemSelectorPanel == nullptr) return;
  FItemSelectorPanel->HotNext();
  // Hot moves scroll as well, using the hot index.
  ScrollItemInView(FItemSelectorPanel->ItemHot());
}

void TRivCustomItemSelector::HotPrevious() {
  if (FItemSelectorPanel == nullptr) return;
  FItemSelectorPanel->HotPrevious();
  ScrollItemInView(FItemSelectorPanel->ItemHot());
}

bool TRivCustomItemSelector::LookupItem(const String& S) {
  if (FItemSelectorPanel == nullptr) return false;
  const bool found = FItemSelectorPanel->LookupItem(S);
  if (found) ScrollItemInView(FItemSelectorPanel->ItemIndex());
  return found;
}

void TRivCustomItemSelector::ScrollItemInView(int Index) {
  // Only vertical scrolling is done, and only while that bar is visible.
  if (FItemSelectorPanel == nullptr || Index < 0 || Index >= FItems->Count() || !VertScrollBar()->Visible()) return;
  const TRect item = FItemSelectorPanel->ItemRect(Index);
  const int margin = VertScrollBar()->Margin;
  const int top = item.Top - margin + FItemSelectorPanel->Top();
  const int bottom = item.Bottom + margin + FItemSelectorPanel->Top();
  const int clientHeight = ClientHeight();
  TControlScrollBar* bar = VertScrollBar();
  // With panel Top -100, item.Top 40 and margin 0, top is -60, so the position drops by 60. Below
  // the view, with client height 100 and an item at 120..140, the position grows by min(40, 120) =
  // 40, and the top is never pushed above the view.
  if (top < 0)
    bar->SetPosition(bar->Position() + top);
  else if (bottom > clientHeight)
    bar->SetPosition(bar->Position() + std::min(bottom - clientHeight, top));
}

int TRivCustomItemSelector::GetVisibleItemCount() const {
  if (FItemSelectorPanel == nullptr || FItems->Count() == 0) return 0;
  // Every cell has the same height, so item 0 stands for every row.
  const int itemHeight = FItemSelectorPanel->ItemRect(0).Height();
  if (itemHeight <= 0) return 0;
  const int height = Height() - (HorzScrollBar()->Visible() ? 20 : 0);
  // Whole rows times columns: height 100, cells 20 high and 3 columns give 15.
  return height / itemHeight * FColumns;
}

void TRivCustomItemSelector::WndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    // The dialog manager then passes arrows and all other keys to this control instead of using
    // them for focus moves.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    return;
  }
  TScrollingWinControl::WndProc(Message);
}
