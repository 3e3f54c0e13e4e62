// The colour selector panels: the colour box grid with its built-in palette, the colour cube
// of hexagonal cells and the spectrum picture with its two swatches.
#include <algorithm>
#include <cmath>
#include <vector>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Colors.h"
#include "classlib/Cursors.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Forms.h"
#include "classlib/GraphicsObjects.h"
#include "classlib/Picture.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivColorPickerDropDown.h"

namespace {

// The spectrum: hue from red at the left through yellow, green, cyan, blue and magenta back to
// red at the right; each column from white at the top through the full colour in the middle
// row to black at the bottom.
void PaintSpectrum(TBitmap* B) {
  B->SetSize(128, 128);
  TCanvas* c = B->Canvas();
  for (int x = 0; x < 128; ++x) {
    // The hue runs over six sectors of about 21.3 columns each. x = 64 gives h = 3.0, sector 3
    // with f = 0, so g = b = 1. x = 127 gives h ≈ 5.95, still sector 5, so the default case covers
    // only that last sector.
    const double h = x * 6.0 / 128;
    const int sector = static_cast<int>(h);
    const double f = h - sector;
    double r = 0, g = 0, b = 0;
    switch (sector) {
      case 0: r = 1; g = f; break;
      case 1: r = 1 - f; g = 1; break;
      case 2: g = 1; b = f; break;
      case 3: g = 1 - f; b = 1; break;
      case 4: r = f; b = 1; break;
      default: r = 1; b = 1 - f; break;
    }
    for (int y = 0; y < 128; ++y) {
      auto channel = [y](double v) {
        // Above the middle row each channel is blended towards 1 by (64 - y) / 64; below it, it is
        // scaled towards 0 by (127 - y) / 63. At x = 64, y = 32 the red channel is 0 + 1 * 32 / 64
        // = 0.5, which rounds to 128. y = 0 gives white and y = 127 gives black.
        const double out = y <= 64 ? v + (1 - v) * (64 - y) / 64.0 : v * (127 - y) / 63.0;
        // The clamp keeps the value within 0 to 1 before it is scaled to a byte.
        return static_cast<int>(std::lround(std::clamp(out, 0.0, 1.0) * 255));
      };
      c->SetPixel(x, y, RGB(channel(r), channel(g), channel(b)));
    }
  }
}

// The eyedropper: a monochrome 32 x 32 image, black on white, its tip (the hot spot) at (1, 30).
void PaintPointer(TBitmap* B) {
  // Filled white first, so the only black pixels are the stroke, the disc and the square; the
  // cursor version turns all white pixels see-through.
  B->SetSize(32, 32);
  TCanvas* c = B->Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(0, 0, 32, 32));
  c->Pen()->SetColor(clBlack);
  c->Pen()->SetWidth(2);
  // The 2-pixel stroke starts at the hot spot (1, 30) and runs up to (18, 13), where the filled
  // disc and square sit.
  c->MoveTo(1, 30);
  c->LineTo(18, 13);
  c->Pen()->SetWidth(1);
  c->Brush()->SetColor(clBlack);
  c->Ellipse(Rect(17, 6, 27, 16));
  c->Rectangle(Rect(15, 12, 21, 18));
}

// The comma operator registers both painters during static initialisation of this file and yields
// true. The resources therefore exist before any panel constructor loads "VAV_SPECTRUM".
const bool kSpectrumRegistered = (TBitmap::RegisterResource("VAV_SPECTRUM", PaintSpectrum),
                                  TBitmap::RegisterResource("VAV_POINTER", PaintPointer), true);

// The eyedropper as the pointer over the spectrum: the image with its white see-through.
const bool kEyedropperRegistered = (RegisterCursorResource(
                                        kEyedropperCursor,
                                        [](TBitmap* B) {
                                          // The cursor reuses the pointer drawing, then swaps
                                          // every white pixel for clFuchsia; the hot spot given
                                          // after it is the stroke's tip at (1, 30).
                                          PaintPointer(B);
                                          TCanvas* c = B->Canvas();
                                          for (int y = 0; y < 32; ++y)
                                            for (int x = 0; x < 32; ++x)
                                              if (c->Pixel(x, y) == clWhite) c->SetPixel(x, y, clFuchsia);
                                        },
                                        1, 30),
                                    true);

// Six rows of ten colours; FillDefaultPalette walks them row by row.
const TColor kPalette[6][10] = {
    {0xFFFFFF, 0x000000, 0xE1ECEE, 0x7D491F, 0xBD814F, 0x4D50C0, 0x59BB9B, 0xA26480, 0xC6AC4B, 0x4696F7},
    {0xF2F2F2, 0x7F7F7F, 0xC3D9DD, 0xDACEC2, 0xF1E5DB, 0xDBDCF2, 0xDDF1EB, 0xECE0E5, 0xF3EEDB, 0xDAEAFD},
    {0xD8D8D8, 0x595959, 0x97BDC4, 0xE2B38D, 0xE4CCB8, 0xB7B9E5, 0xBCE3D7, 0xD9C1CC, 0xE8DDB7, 0xB5D5FB},
    {0xBFBFBF, 0x3F3F3F, 0x538993, 0xD48D54, 0xD7B395, 0x9496D9, 0x9BD6C3, 0xC7A2B2, 0xDCCD92, 0x8FC0FA},
    {0xA5A5A5, 0x262626, 0x294449, 0x5D3617, 0x926036, 0x343795, 0x3C9276, 0x7A495F, 0x9B8531, 0x096CE3},
    {0x7F7F7F, 0x0C0C0C, 0x101B1D, 0x3E240F, 0x614024, 0x232463, 0x28614F, 0x51313F, 0x675820, 0x064897}};

// Row n - 1 of this table gives the colours of the 13 - |n - 7| cells in cube row n. Row lengths
// therefore run from 7 up to 13 and back to 7, 127 cells in all.
const std::vector<std::vector<TColor>> kCube = {
    {0x663300, 0x996633, 0xCC6633, 0x993300, 0x990000, 0xCC0000, 0x660000},
    {0x666600, 0x996600, 0xCC9900, 0xCC6600, 0xCC3300, 0xFF0000, 0xFF3333, 0x993333},
    {0x808000, 0x999900, 0xCCCC33, 0xFFCC00, 0xFF9900, 0xFF6600, 0xFF6633, 0xCC3333, 0x996666},
    {0x669933, 0x99CC00, 0xCCFF00, 0xFFFF00, 0xFFCC33, 0xFF9933, 0xFF9966, 0xFF6666, 0xFF0066, 0xCC0066},
    {0x339933, 0x66CC00, 0x99FF00, 0xCCFF66, 0xFFFF66, 0xFFCC66, 0xFFCC99, 0xFF9999, 0xFF6699, 0xFF3399, 0xFF0099},
    {0x006600, 0x00CC00, 0x00FF00, 0x99FF66, 0xCCFF99, 0xFFFFCC, 0xFFECCC, 0xFFCCCC, 0xFF99CC, 0xFF66CC, 0xFF00CC,
     0xCC0099},
    {0x003300, 0x008000, 0x33CC33, 0x66FF66, 0x99FF99, 0xCCFFCC, 0xFFFFFF, 0xFFCCFF, 0xFF99FF, 0xFF66FF, 0xFF00FF,
     0xCC00CC, 0x660066},
    {0x006633, 0x009900, 0x33FF66, 0x66FF99, 0x99FFCC, 0xCCFFFF, 0xCCCCFF, 0xCC99FF, 0xCC66FF, 0xCC33FF, 0x9900CC,
     0x800080},
    {0x003333, 0x009966, 0x33FF99, 0x66FFCC, 0x99FFFF, 0x99CCFF, 0x9999FF, 0x9966FF, 0x9933FF, 0x9933CC, 0x990099},
    {0x336666, 0x00CC99, 0x33FFCC, 0x66FFFF, 0x66CCFF, 0x6699FF, 0x807CFF, 0x6600FF, 0x9300D6, 0x663399},
    {0x008080, 0x00CCCC, 0x00FFFF, 0x00CCFF, 0x3399FF, 0x0066FF, 0x5050FF, 0x6600CC, 0x330066},
    {0x336699, 0x0099CC, 0x0099FF, 0x0066CC, 0x0033FF, 0x0000FF, 0x0000CC, 0x330099},
    {0x003366, 0x006699, 0x0033CC, 0x003399, 0x000099, 0x000080, 0x2100A5}};

// Draws only the border of R, then sets the brush back to solid so later fills on the same canvas
// are not left transparent.
void Outline(TCanvas* C, const TRect& R, TColor Color) {
  C->Pen()->SetColor(Color);
  C->Brush()->SetStyle(bsClear);
  C->Rectangle(R);
  C->Brush()->SetStyle(bsSolid);
}

}  // namespace

// ---- Colour boxes --------------------------------------------------------------------------------

void TColorBoxItem::SetColor(TColor Value) {
  // Only a real change calls Changed(false).
  if (FColor == Value) return;
  FColor = Value;
  Changed(false);
}

void TColorBoxItem::Assign(TPersistent* Source) {
  // Copies colour and Enabled only. ColorBoxPos and the layout fields stay as they are, and since
  // FColor is written directly, Changed is not called.
  if (auto* o = dynamic_cast<TColorBoxItem*>(Source)) {
    FColor = o->FColor;
    Enabled = o->Enabled;
    return;
  }
  TCollectionItem::Assign(Source);
}

void TColorBoxAppearance::Assign(TPersistent* Source) {
  // A source of another type goes to the base Assign. A matching one copies all five colours and
  // fires OnChange once, at the end.
  auto* o = dynamic_cast<TColorBoxAppearance*>(Source);
  if (o == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  BorderColor = o->BorderColor;
  OuterBorderColorHot = o->OuterBorderColorHot;
  InnerBorderColorHot = o->InnerBorderColorHot;
  OuterBorderColorSelected = o->OuterBorderColorSelected;
  InnerBorderColorSelected = o->InnerBorderColorSelected;
  if (OnChange) OnChange(this);
}

TCustomColorSelector::TCustomColorSelector(TComponent* AOwner)
    : TRivCustomColorSelectorPanel(AOwner),
      FItems(std::make_unique<TColorBoxItems>(this)),
      FColorBoxAppearance(std::make_unique<TColorBoxAppearance>()) {
  // Any appearance or collection change repaints the whole panel.
  FColorBoxAppearance->OnChange = [this](TObject*) { Invalidate(); };
  FItems->OnChange = [this](TObject*) { Invalidate(); };
}

TCustomColorSelector::~TCustomColorSelector() = default;

void TCustomColorSelector::WndProc(TMessage& Message) {
  TRivCustomColorSelectorPanel::WndProc(Message);
  // Runs after the base handling, so the pointer leaving the panel clears the hot box and repaints
  // it.
  if (Message.Msg == CM_MOUSELEAVE) SetItemHot(-1);
}

// Each layout setter relayouts, and so resizes the panel, only on a real change.
void TCustomColorSelector::SetColumns(int Value) {
  if (FColumns == Value) return;
  FColumns = Value;
  SetItemsPosition();
}

void TCustomColorSelector::SetColumnGap(int Value) {
  if (FColumnGap == Value) return;
  FColumnGap = Value;
  SetItemsPosition();
}

void TCustomColorSelector::SetColorBoxWidth(int Value) {
  if (FColorBoxWidth == Value) return;
  FColorBoxWidth = Value;
  SetItemsPosition();
}

void TCustomColorSelector::SetColorBoxHeight(int Value) {
  if (FColorBoxHeight == Value) return;
  FColorBoxHeight = Value;
  SetItemsPosition();
}

void TCustomColorSelector::SetItemColorStyle(TSelectionColorStyle Value) {
  if (FItemColorStyle == Value) return;
  FItemColorStyle = Value;
  // scCustom keeps the colours already set. Any other style resets all five to the
  // TColorBoxAppearance defaults; that Assign fires OnChange and so repaints.
  if (Value == scCustom) return;
  TColorBoxAppearance defaults;
  FColorBoxAppearance->Assign(&defaults);
}

void TCustomColorSelector::GetItemsArea(TRect& R) {
  R = ClientRect();
  // Insets the client rectangle by FOffSetX and FOffSetY on each side.
  R = Rect(R.Left + FOffSetX, R.Top + FOffSetY, R.Right - FOffSetX, R.Bottom - FOffSetY);
}

TSize TCustomColorSelector::GetColorBoxSize() { return TSize{FColorBoxWidth, FColorBoxHeight}; }

void TCustomColorSelector::SetItemsPosition() {
  // With no boxes the panel falls back to 100 x 50, and the hot and selected indices are left as
  // they are.
  if (FItems->Count() == 0) {
    SetBounds(Left(), Top(), 100, 50);
    return;
  }
  // Positions are about to change, so the old hot box would no longer match what lies under the
  // pointer.
  FItemHot = -1;
  const TSize box = GetColorBoxSize();
  const int w = box.cx, h = box.cy;
  TRect area;
  GetItemsArea(area);
  int x = area.Left, y = area.Top, column = 0, widest = 0;
  bool gapRow = false;
  const int last = FItems->Count() - 1;
  // Boxes go left to right and wrap after FColumns; a row that had a stand-alone box gets
  // ColumnGap below it. For the default palette (10 columns, 12-pixel boxes, gap 4, inset 4) rows
  // start at y = 4, 20, 32, 44, 56 and 68, and the last column starts at x = 4 + 9 * 16 = 148.
  for (int k = 0; k <= last; ++k) {
    TColorBoxItem* item = FItems->Items(k);
    item->ItemRect = Rect(x, y, x + w, y + h);
    item->Placed = true;
    ++column;
    // Breaking before the wrap leaves x and y on the last box, which the size below needs.
    if (k == last) break;
    if (item->ColorBoxPos == ipStandAlone) gapRow = true;
    if (column < FColumns) {
      x += w + FColumnGap;
    } else {
      // widest tracks the left edge of the rightmost box in any row.
      widest = std::max(widest, x);
      x = area.Left;
      y += h + (gapRow ? FColumnGap : 0);
      column = 0;
      gapRow = false;
    }
  }
  widest = std::max(widest, x);
  // Width is that left edge plus a box, the inset and one pixel; height is the last row's top plus
  // a box and the inset. For the default palette that gives 148 + 12 + 4 + 1 = 165 by 68 + 12 + 4
  // = 84.
  SetBounds(Left(), Top(), widest + w + area.Left + 1, y + h + area.Top);
  Invalidate();
}

void TCustomColorSelector::InvalidateItem(int Index) {
  if (Index < 0 || Index >= FItems->Count()) return;
  InvalidateArea(FItems->Items(Index)->ItemRect);
}

void TCustomColorSelector::DrawItem(int Index, TCanvas* ACanvas) {
  // A null canvas, an out-of-range index or an unplaced box draws nothing.
  if (ACanvas == nullptr || Index < 0 || Index >= FItems->Count()) return;
  TColorBoxItem* item = FItems->Items(Index);
  if (!item->Placed) return;
  TRect r = item->ItemRect;
  TColor outer = FColorBoxAppearance->BorderColor, inner = clNone;
  bool marked = false;
  if (Index == FItemHot) {
    outer = FColorBoxAppearance->OuterBorderColorHot;
    inner = FColorBoxAppearance->InnerBorderColorHot;
    marked = true;
  }
  // Tested after the hot case, so a box that is both hot and selected gets the selected colours.
  if (Index == FItemIndex) {
    outer = FColorBoxAppearance->OuterBorderColorSelected;
    inner = FColorBoxAppearance->InnerBorderColorSelected;
    marked = true;
  }
  // The pen takes the fill colour too, so the fill adds no frame of its own before the borders
  // below.
  if (item->Color() != clNone) {
    ACanvas->Pen()->SetColor(item->Color());
    ACanvas->Brush()->SetColor(item->Color());
    ACanvas->Rectangle(r);
  }
  // A marked box gets the outer outline on its rectangle and the inner one a pixel inside; either
  // is skipped when clNone. The plain frame below is then not drawn.
  if (marked) {
    if (outer != clNone) {
      Outline(ACanvas, r, outer);
      r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
    if (inner != clNone) Outline(ACanvas, r, inner);
    return;
  }
  const int l = r.Left, t = r.Top, rr = r.Right, b = r.Bottom;
  ACanvas->Pen()->SetColor(FColorBoxAppearance->BorderColor);
  // The plain frame is drawn only on the edges its position kind owns. Stacked boxes in one column
  // thus share one outer frame with no lines between them.
  switch (item->ColorBoxPos) {
    case ipStandAlone:
      ACanvas->MoveTo(l, b);
      ACanvas->LineTo(l, t);
      ACanvas->LineTo(rr, t);
      ACanvas->LineTo(rr, b);
      ACanvas->LineTo(l, b);
      break;
    case ipTop:
      ACanvas->MoveTo(l, b);
      ACanvas->LineTo(l, t);
      ACanvas->LineTo(rr, t);
      ACanvas->LineTo(rr, b);
      break;
    case ipMiddle:
      ACanvas->MoveTo(l, t);
      ACanvas->LineTo(l, b);
      ACanvas->MoveTo(rr, t);
      ACanvas->LineTo(rr, b);
      break;
    case ipBottom:
      ACanvas->MoveTo(l, t);
      ACanvas->LineTo(l, b);
      ACanvas->LineTo(rr, b);
      ACanvas->MoveTo(rr, t);
      ACanvas->LineTo(rr, b + 1);
      break;
  }
}

void TCustomColorSelector::Paint() {
  TCanvas* c = Canvas();
  // Clears the whole client area in the panel colour, then draws every box in index order.
  c->Brush()->SetColor(Color());
  c->FillRect(ClientRect());
  for (int i = 0; i < FItems->Count(); ++i) DrawItem(i, c);
}

bool TCustomColorSelector::Selectable(int Index) const {
  // Only an in-range disabled box is refused.
  return !(Index >= 0 && Index < FItems->Count() && !FItems->Items(Index)->Enabled);
}

void TCustomColorSelector::SetItemIndex(int Value) {
  // A refused index leaves the current selection untouched.
  if (!Selectable(Value)) return;
  // The old box is cleared and repainted before the new value is checked, so a too-large index
  // still deselects.
  if (FItemIndex >= 0) {
    const int old = FItemIndex;
    FItemIndex = -1;
    InvalidateItem(old);
  }
  // An index beyond the boxes selects nothing.
  if (Value >= FItems->Count()) return;
  FItemIndex = Value;
  // -1 only clears: it neither changes FSelectedColor nor fires OnItemSelect.
  if (Value >= 0) {
    FSelectedColor = FItems->Items(Value)->Color();
    InvalidateItem(Value);
    // There is no same-index check, so selecting the current box again fires the event again.
    if (OnItemSelect) OnItemSelect(this);
  }
}

void TCustomColorSelector::SetItemHot(int Value) {
  // A disabled box, or the box already hot, changes nothing; an index past the last box clears the
  // hot box.
  if (!Selectable(Value) || Value == FItemHot) return;
  const int old = FItemHot;
  FItemHot = Value < FItems->Count() ? Value : -1;
  InvalidateItem(old);
  InvalidateItem(FItemHot);
}

void TCustomColorSelector::SetSelectedColor(TColor Value) {
  if (FSelectedColor == Value) return;
  FSelectedColor = Value;
  int found = -1;
  // A disabled box cannot be selected: the colour goes to the first enabled box that has it,
  // or to none (the old box must not stay selected for a colour it does not have).
  if (Value != clNone)
    for (int i = 0; i < FItems->Count() && found < 0; ++i)
      if (FItems->Items(i)->Color() == Value && FItems->Items(i)->Enabled) found = i;
  // For a found box, SetItemIndex stores the same colour again and fires OnItemSelect.
  SetItemIndex(found);
}

int TCustomColorSelector::ItemAtPos(int X, int Y) const {
  for (int i = 0; i < FItems->Count(); ++i) {
    const TRect& r = FItems->Items(i)->ItemRect;
    if (FItems->Items(i)->Placed && X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return i;
  }
  return -1;
}

void TCustomColorSelector::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TRivCustomColorSelectorPanel::MouseDown(Button, Shift, X, Y);
  const int i = ItemAtPos(X, Y);
  // Only a press on an enabled box selects; a press between boxes keeps the old selection.
  if (i >= 0 && FItems->Items(i)->Enabled) SetItemIndex(i);
}

void TCustomColorSelector::MouseMove(TShiftState Shift, int X, int Y) {
  TRivCustomColorSelectorPanel::MouseMove(Shift, X, Y);
  const int i = ItemAtPos(X, Y);
  // Moving over a gap or a disabled box clears the hot box.
  SetItemHot(i >= 0 && FItems->Items(i)->Enabled ? i : -1);
}

void TCustomColorSelector::SelectFirst() {
  if (FItems->Count() > 0) SetItemIndex(0);
}
void TCustomColorSelector::SelectLast() {
  if (FItems->Count() > 0) SetItemIndex(FItems->Count() - 1);
}
void TCustomColorSelector::SelectNext() {
  // These step by one index without skipping: a disabled neighbour refuses the step, so the
  // selection stays where it is.
  if (FItemIndex + 1 < FItems->Count()) SetItemIndex(FItemIndex + 1);
}
void TCustomColorSelector::SelectPrevious() {
  // With nothing selected (-1), SelectPrevious does nothing while SelectNext picks box 0.
  if (FItemIndex >= 1) SetItemIndex(FItemIndex - 1);
}
void TCustomColorSelector::HotNext() {
  if (FItemHot + 1 < FItems->Count()) SetItemHot(FItemHot + 1);
}
void TCustomColorSelector::HotPrevious() {
  if (FItemHot >= 1) SetItemHot(FItemHot - 1);
}

void TCustomColorSelector::HandleKey(Word Key, bool EditorEnabled, bool DroppedDown) {
  // VK_PRIOR to VK_DOWN covers page up and down, end, home and the four arrows; all other keys are
  // ignored.
  if (!Enabled() || Key < VK_PRIOR || Key > VK_DOWN) return;
  // Unlike SelectNext, this refuses any target outside the boxes, so a row step past the first or
  // last row does nothing.
  auto select = [this](int Index) {
    if (Index >= 0 && Index < FItems->Count()) SetItemIndex(Index);
  };
  switch (Key) {
    case VK_NEXT: case VK_END: SelectLast(); break;
    case VK_PRIOR: case VK_HOME: SelectFirst(); break;
    // Left and right move the selection only while dropped down, or when the editor is disabled.
    case VK_LEFT:
      if (DroppedDown || !EditorEnabled) SelectPrevious();
      break;
    case VK_RIGHT:
      if (DroppedDown || !EditorEnabled) SelectNext();
      break;
    case VK_UP:
      // When closed, up and down step one box; when dropped down they move a whole row. With 10
      // columns, box 23 goes to 13 or 33, and with nothing selected either key picks box 0.
      if (!DroppedDown) SelectPrevious(); else select(FItemIndex < 0 ? 0 : FItemIndex - FColumns);
      break;
    case VK_DOWN:
      if (!DroppedDown) SelectNext(); else select(FItemIndex < 0 ? 0 : FItemIndex + FColumns);
      break;
    default: break;
  }
}

void TCustomColorSelector::FillDefaultPalette() {
  // Cleared first, so repeated calls do not append a second palette.
  FItems->Clear();
  for (int row = 0; row < 6; ++row) {
    // The first row is stand-alone and so gets the extra gap below it. Rows two to six form
    // columns framed as top, middle, middle, middle, bottom.
    const TItemPos pos = row == 0 ? ipStandAlone : row == 1 ? ipTop : row == 5 ? ipBottom : ipMiddle;
    for (TColor c : kPalette[row]) {
      TColorBoxItem* item = FItems->Add();
      item->SetColor(c);
      item->ColorBoxPos = pos;
    }
  }
}

// ---- Colour cube ---------------------------------------------------------------------------------

TRivColorCubePanel::TRivColorCubePanel(TComponent* AOwner) : TRivCustomColorSelectorPanel(AOwner) {
  // 182 x 160 holds the cells: the widest row's centres run from x = 19 to 163 and the last row's
  // centres sit at y = 140, each hexagon reaching 6 pixels further.
  SetBounds(Left(), Top(), 182, 160);
  ShowHint = true;
  InitCubeCells();
}

void TRivColorCubePanel::WndProc(TMessage& Message) {
  TRivCustomColorSelectorPanel::WndProc(Message);
  // Leaving the panel clears the hot cell; the test skips the repaint when no cell is hot.
  if (Message.Msg == CM_MOUSELEAVE && FHotIndex > 0) {
    FHotIndex = -1;
    Invalidate();
  }
}

void TRivColorCubePanel::SetShowRGBHint(bool Value) {
  FShowRGBHint = Value;
  ShowHint = Value;
}

void TRivColorCubePanel::InitCubeCells() {
  FCubeSize = TPoint{6, 3};
  int index = 1;
  // Row n (1 to 13) holds 13 - |n - 7| cells, shifted right 6 pixels for each step away from the
  // middle row. Row 1 holds 7 cells, with cell 1 centred at (19 + 36, 20) = (55, 20); row 7 holds
  // 13 cells starting at x = 19. Rows are 10 pixels apart and cells 12.
  for (int n = 1; n <= 13; ++n) {
    const int count = 13 - std::abs(n - 7);
    for (int j = 0; j < count; ++j) {
      TCubeCell& c = FCubeCells[index];
      c.X = 19 + 6 * std::abs(n - 7) + 12 * j;
      c.Y = 20 + 10 * (n - 1);
      c.Color = kCube[static_cast<size_t>(n - 1)][static_cast<size_t>(j)];
      ++index;
    }
  }
}

void TRivColorCubePanel::Reset() {
  FHotIndex = -1;
  // Also restores the constructor's size.
  SetBounds(Left(), Top(), 182, 160);
}

int TRivColorCubePanel::CellAt(int X, int Y) const {
  // A point hits a cell when it lies within FCubeSize.X = 6 pixels of the centre, compared as
  // squares (36); the first match in index order wins.
  const int reach = FCubeSize.X * FCubeSize.X;
  for (int i = 1; i <= 127; ++i) {
    const int dx = X - FCubeCells[i].X, dy = Y - FCubeCells[i].Y;
    if (dx * dx + dy * dy <= reach) return i;
  }
  return 0;
}

void TRivColorCubePanel::SetSelectedColor(TColor Value) {
  FSelectedColor = Value;
  FSelectedIndex = -1;
  // Only the first cell with that colour is marked.
  for (int i = 1; i <= 127 && FSelectedIndex < 0; ++i)
    if (FCubeCells[i].Color == Value) FSelectedIndex = i;
  Invalidate();
}

void TRivColorCubePanel::Frame(TCanvas* ACanvas, const TCubeCell& C, int B, int A, TColor Color) {
  ACanvas->Pen()->SetColor(Color);
  ACanvas->Brush()->SetStyle(bsClear);
  // The vertices run clockwise on screen from the upper left: flat sides at C.X ± B from C.Y - A
  // to C.Y + A, and tips at C.Y ± 2 * A.
  ACanvas->Polygon({TPoint{C.X - B, C.Y - A}, TPoint{C.X, C.Y - 2 * A}, TPoint{C.X + B, C.Y - A},
                    TPoint{C.X + B, C.Y + A}, TPoint{C.X, C.Y + 2 * A}, TPoint{C.X - B, C.Y + A}});
  ACanvas->Brush()->SetStyle(bsSolid);
}

void TRivColorCubePanel::DrawHexagon(TCanvas* ACanvas, int Index) {
  if (ACanvas == nullptr || Index < 1 || Index > 127) return;
  const TCubeCell& c = FCubeCells[Index];
  // With b = 6 and a = 3 a hexagon spans 12 pixels across and 12 high.
  const int b = FCubeSize.X, a = FCubeSize.Y;
  ACanvas->Pen()->SetColor(c.Color);
  ACanvas->Brush()->SetColor(c.Color);
  ACanvas->Polygon({TPoint{c.X - b, c.Y - a}, TPoint{c.X, c.Y - 2 * a}, TPoint{c.X + b, c.Y - a},
                    TPoint{c.X + b, c.Y + a}, TPoint{c.X, c.Y + 2 * a}, TPoint{c.X - b, c.Y + a}});
  // Hot and selected frames are each two nested outlines; when a cell is both, the selected frames
  // are drawn last and cover the hot ones.
  if (Index == FHotIndex) {
    Frame(ACanvas, c, 5, 3, 0x0000FF);
    Frame(ACanvas, c, 4, 2, 0xFFFFFF);
  }
  if (Index == FSelectedIndex) {
    Frame(ACanvas, c, 5, 3, 0x000000);
    Frame(ACanvas, c, 4, 2, 0xFFFFFF);
  }
}

void TRivColorCubePanel::Paint() {
  TCanvas* c = Canvas();
  c->Brush()->SetColor(Color());
  c->FillRect(ClientRect());
  // Every cell is redrawn on each Paint, since hover and selection changes invalidate the whole
  // panel.
  for (int i = 1; i <= 127; ++i) DrawHexagon(c, i);
}

void TRivColorCubePanel::MouseMove(TShiftState Shift, int X, int Y) {
  TRivCustomColorSelectorPanel::MouseMove(Shift, X, Y);
  const int cell = CellAt(X, Y);
  // Only a move onto a different cell updates the hot cell; over a gap it stays marked until the
  // pointer leaves the panel.
  if (cell > 0 && cell != FHotIndex) {
    FHotIndex = cell;
    Invalidate();
    if (FShowRGBHint) {
      const TColor rgb = FCubeCells[cell].Color;
      // GetRValue, GetGValue and GetBValue take the three channel bytes from the cell colour.
      Hint = ::Format("Red: %d,  Green: %d,  Blue: %d", {GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)});
      // The hint on screen still names the last cell: it goes, so the new one shows.
      Application->CancelHint();
    }
  } else if (cell == 0 && FShowRGBHint && !Hint.empty()) {
    // Between cells the hint is emptied, so no stale channels are shown.
    Hint = "";
    Application->CancelHint();
  }
}

void TRivColorCubePanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TRivCustomColorSelectorPanel::MouseDown(Button, Shift, X, Y);
  const int cell = CellAt(X, Y);
  // A press between cells changes nothing and fires no event.
  if (cell == 0) return;
  FSelectedIndex = cell;
  FSelectedColor = FCubeCells[cell].Color;
  Invalidate();
  // OnSelect fires on each press on a cell, even the one already selected.
  if (OnSelect) OnSelect(this);
}

void TRivColorCubePanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TRivCustomColorSelectorPanel::MouseUp(Button, Shift, X, Y);
  // Fires on every release over the panel, whether or not the press hit a cell.
  if (FOnShouldHide) FOnShouldHide(this);
}

// ---- Spectrum ------------------------------------------------------------------------------------

TRivColorSpectrumPanel::TRivColorSpectrumPanel(TComponent* AOwner) : TRivCustomColorSelectorPanel(AOwner) {
  (void)kSpectrumRegistered;
  (void)kEyedropperRegistered;
  // The same size LayoutSpectrum sets; the picture goes at (11, 10), where LayoutSpectrum centres
  // it for the 150-pixel width.
  SetBounds(Left(), Top(), 150, 174);
  FSpectrumImage = New<TImage>(this);
  FSpectrumImage->SetParent(this);
  FSpectrumImage->SetBounds(11, 10, 128, 128);
  // The picture's bitmap comes from the painter registered above and is handed to the image
  // through SetGraphic.
  TBitmap spectrum;
  spectrum.LoadFromResourceName("VAV_SPECTRUM");
  FSpectrumImage->Picture()->SetGraphic(&spectrum);
  // The cursor number registered above with the fuchsia-keyed eyedropper.
  FSpectrumImage->Cursor = static_cast<TCursor>(kEyedropperCursor);
  FSpectrumImage->OnMouseMove = [this](TObject*, TShiftState, int X, int Y) { ImageMouseMove(X, Y); };
  // A press picks the pixel under it, with or without a move over the picture before.
  FSpectrumImage->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int X, int Y) {
    // The pixel is read first, so a press with no earlier move still has a HotColor to copy.
    ImageMouseMove(X, Y);
    ImageMouseDown();
  };
  FSpectrumImage->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
    // A release on the picture fires the should-hide hook when one is set.
    if (FOnShouldHide) FOnShouldHide(this);
  };
}

void TRivColorSpectrumPanel::LayoutSpectrum() {
  SetBounds(Left(), Top(), 150, 174);
  // (150 - 128) / 2 = 11, so the picture spans x = 11 to 139 and y = 10 to 138.
  const int left = (Width() - 128) / 2;
  FSpectrumImage->SetBounds(left, 10, 128, 128);
  const int right = left + 128, bottom = 10 + 128;
  // The selected swatch runs from 10 to 73 across and 146 to 166 down. The hot swatch starts 4
  // pixels to its right at 77 and ends at 140, one past the picture.
  FSelectedRect = Rect(left - 1, bottom + 8, left + 64 - 2, bottom + 28);
  FHotRect = Rect(FSelectedRect.Right + 4, bottom + 8, right + 1, bottom + 28);
  // The hot swatch shows empty until the pointer crosses the picture again.
  FHotColor = clNone;
  Invalidate();
}

void TRivColorSpectrumPanel::ImageMouseMove(int X, int Y) {
  // Only a bitmap graphic is read pixel by pixel; with any other graphic HotColor stays unchanged.
  auto* bitmap = dynamic_cast<TBitmap*>(FSpectrumImage->Picture()->Graphic());
  if (bitmap == nullptr) return;
  // Image and bitmap are both 128 x 128, so the image-relative X and Y address the bitmap pixel
  // directly.
  FHotColor = bitmap->Canvas()->Pixel(X, Y);
  Invalidate();
}

void TRivColorSpectrumPanel::ImageMouseDown() {
  // Nothing is picked until a pixel has been read since the last LayoutSpectrum.
  if (FHotColor == clNone) return;
  SelectedColor = FHotColor;
  Invalidate();
  if (OnSelect) OnSelect(this);
}

void TRivColorSpectrumPanel::Paint() {
  TCanvas* c = Canvas();
  c->Brush()->SetColor(Color());
  c->FillRect(ClientRect());
  const TRect img = FSpectrumImage->BoundsRect();
  // Two one-pixel frames around the picture: white just outside it, grey one pixel further out.
  Outline(c, Rect(img.Left - 1, img.Top - 1, img.Right + 1, img.Bottom + 1), 0xFFFFFF);
  Outline(c, Rect(img.Left - 2, img.Top - 2, img.Right + 2, img.Bottom + 2), 0x808080);
  // The selected swatch, then the hot one, each framed in grey with a white inner edge; a clNone
  // colour leaves the inside unfilled.
  for (const auto& [r, colour] : {std::pair{FSelectedRect, SelectedColor}, std::pair{FHotRect, FHotColor}}) {
    Outline(c, Rect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1), 0x808080);
    c->Pen()->SetColor(0xFFFFFF);
    if (colour != clNone) c->Brush()->SetColor(colour); else c->Brush()->SetStyle(bsClear);
    c->Rectangle(r);
    // Restores the solid brush after the clear case, so the next swatch and later paints fill
    // normally.
    c->Brush()->SetStyle(bsSolid);
  }
}
