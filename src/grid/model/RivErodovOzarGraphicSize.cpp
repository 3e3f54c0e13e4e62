// The room cell graphics take, on screen (autosizing, the painter) and scaled (printing).
#include <algorithm>
#include <cmath>

#include "classlib/Bitmap.h"
#include "classlib/ImgList.h"
#include "classlib/Picture.h"
#include "classlib/StringList.h"
#include "grid/model/GridCellDrawer.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/model/CellGraphicMetrics.h"

namespace CellGraphicMetrics {
// CellIndex packs a button's size, width in its low 16 bits and height in its high 16 bits. For
// example, 0x00140050 gives width 80 and height 20. The unsigned cast makes the shift for height
// bring in zero bits.
int ButtonWidth(const TCellGraphic& G) { return static_cast<int>(static_cast<uint32_t>(G.CellIndex) & 0xFFFF); }
int ButtonHeight(const TCellGraphic& G) { return static_cast<int>(static_cast<uint32_t>(G.CellIndex) >> 16); }

// An icon is measured from CellIcon, and a null icon gives 0×0. Any other type is measured from
// CellBitmap only when that is a TGraphic; otherwise the size is zero.
TPoint GraphicObjectSize(const TCellGraphic& G) {
  if (G.CellType == ctIcon) return G.CellIcon != nullptr ? Point(G.CellIcon->Width(), G.CellIcon->Height()) : Point(0, 0);
  if (const auto* graphic = dynamic_cast<const TGraphic*>(G.CellBitmap)) return Point(graphic->Width(), graphic->Height());
  return Point(0, 0);
}

// Zero when CellBitmap does not implement IGridCellDrawer.
TPoint DrawerSize(const TCellGraphic& G) {
  auto* drawer = dynamic_cast<IGridCellDrawer*>(G.CellBitmap);
  return drawer != nullptr ? Point(drawer->GetWidth(), drawer->GetHeight()) : Point(0, 0);
}

// Horizontal groups put the options side by side; vertical ones stack rows at least MinRow
// high.
TPoint RadioGroupSize(TCanvas* Canvas, const TStrings& Items, bool Horizontal, int MinRow) {
  // Horizontal: each option adds 12 pixels to its text width, so options 30 and 40 wide give 94 ×
  // lineHeight. Vertical: the width is the widest text plus 12, and the height is max(MinRow,
  // lineHeight) per item. For example, 3 items with lineHeight 13 and MinRow 16 give a height of
  // 48.
  const int lineHeight = Canvas->TextHeight("gh");
  if (Horizontal) {
    int width = 0;
    for (int i = 0; i < Items.Count(); ++i) width += Canvas->TextWidth(Items.Strings(i)) + 12;
    return Point(width, lineHeight);
  }
  int widest = 0;
  for (int i = 0; i < Items.Count(); ++i) widest = std::max(widest, Canvas->TextWidth(Items.Strings(i)));
  return Point(std::max(12, widest + 12), std::max(MinRow, lineHeight) * Items.Count());
}

// Each unit of CellAngle is 18 pixels wide, clamped to 0..65535 and computed in 64 bits so that a
// large angle cannot overflow. For example, 5 gives 90 and a negative angle gives 0.
int RatingWidth(const TCellGraphic& G) {
  constexpr int64_t kWidest = 65535;
  return static_cast<int>(std::clamp<int64_t>(int64_t{18} * G.CellAngle, 0, kWidest));
}

// CellBoolean lays the listed images side by side; otherwise they are stacked. Three 16×16 images
// give 48×16 or 16×48. Zero without an image list, or when CellBitmap is not a TIntList.
TPoint ImageRowSize(const TCellGraphic& G, const TCustomImageList* Images) {
  const auto* list = dynamic_cast<const TIntList*>(G.CellBitmap);
  if (Images == nullptr || list == nullptr) return Point(0, 0);
  const int n = list->Count();
  return G.CellBoolean ? Point(n * Images->Width(), Images->Height()) : Point(Images->Width(), n * Images->Height());
}
}  // namespace CellGraphicMetrics

using namespace CellGraphicMetrics;

// Works out the on-screen room a cell's graphic takes. Each type gets its size first, then vaFull
// and haFull stretch it to the cell. A graphic beside text contributes only width, and one above
// or under text only height.
TPoint TRivErodovOzar::GetCellGraphicSize(int ACol, int ARow) {
  TCellGraphic* graphic = GetCellGraphic(ACol, ARow);
  if (graphic == nullptr) return Point(0, 0);
  const TCellGraphic& g = *graphic;
  const bool hasText = !Cells(ACol, ARow).empty();
  // A graphic beside its text takes width, one above or under it takes height; without text
  // it takes both.
  const bool takesWidth = g.CellHAlign == haBeforeText || g.CellHAlign == haAfterText || !hasText;
  const bool takesHeight = g.CellVAlign == vaUnderText || g.CellVAlign == vaAboveText || !hasText;
  // ACol is a real column, so the width is read at its display index. A row past RowCount uses the
  // default height.
  const int cellWidth = ColWidths(ToDisplay(GridIndex::RealCol(ACol)).Value);
  const int cellHeight = ARow < RowCount() ? RowHeights(ARow) : DefaultRowHeight();
  TCustomImageList* images = GetGridImages();
  TPoint size = Point(0, 0);
  switch (g.CellType) {
    case ctBitmap:
    case ctIcon: {
      const TPoint object = GraphicObjectSize(g);
      size.X = takesWidth ? object.X : 0;
      // An icon keeps its height even when it sits beside text.
      size.Y = g.CellType == ctIcon || takesHeight ? object.Y : 0;
      break;
    }
    case ctImageList:
    case ctDataImage:
      if (images != nullptr) size = Point(takesWidth ? images->Width() : 0, takesHeight ? images->Height() : 0);
      break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
      // Check boxes and radio buttons take the control look's size whatever their alignment.
      size = Point(ControlLook()->CheckSize(), ControlLook()->CheckSize());
      break;
    case ctRadioButton:
      size = Point(ControlLook()->RadioSize(), ControlLook()->RadioSize());
      break;
    case ctRadio:
      if (const auto* items = dynamic_cast<const TStrings*>(g.CellBitmap))
        size = RadioGroupSize(MeasureCanvas(), *items, g.CellBoolean, 16);
      break;
    case ctImages:
      size = ImageRowSize(g, images);
      break;
    case ctPicture:
    case ctFilePicture:
      size = g.GetPictureSize(cellWidth, cellHeight, hasText);
      break;
    case ctButton:
    case ctBitButton: {
      const int captionWidth = MeasureCanvas()->TextWidth(g.CellText) + 4;
      size = Point(ButtonWidth(g), ButtonHeight(g));
      // With text, a centred button adds no width and a full one takes its caption's width. Placed
      // above or under the text it adds no width; otherwise it adds no height.
      if (hasText) {
        if (g.CellHAlign == haCenter) size.X = 0;
        else if (g.CellHAlign == haFull) size.X = captionWidth;
        if (g.CellVAlign == vaUnderText || g.CellVAlign == vaAboveText) size.X = 0;
        else size.Y = 0;
      } else if (g.CellHAlign == haFull) {
        size.X = captionWidth;
      }
      break;
    }
    case ctProgressPie:
      size = Point(20, 20);
      break;
    case ctInterface:
      size = DrawerSize(g);
      break;
    case ctRating:
      size = Point(RatingWidth(g), 16);
      break;
    default:
      break;
  }
  // A caption-only button with haFull keeps its caption width rather than the cell width, as does
  // a rating.
  if (g.CellVAlign == vaFull) size.Y = cellHeight;
  const bool captionButton = (g.CellType == ctButton || g.CellType == ctBitButton) && !hasText && !g.CellText.empty();
  if (g.CellHAlign == haFull && g.CellType != ctRating && !captionButton) size.X = cellWidth;
  return size;
}

// Returns the size for printing, where alignment and text mostly do not trim the size. The caller
// supplies the cell size.
TPoint TRivErodovOzar::GetCellGraphicSizeScaled(int ACol, int ARow, double Scale, int CellWidth, int CellHeight) {
  TCellGraphic* graphic = GetCellGraphic(ACol, ARow);
  if (graphic == nullptr) return Point(0, 0);
  const TCellGraphic& g = *graphic;
  const bool hasText = !Cells(ACol, ARow).empty();
  const bool takesWidth = g.CellHAlign == haBeforeText || g.CellHAlign == haAfterText || !hasText;
  TCustomImageList* images = GetGridImages();
  switch (g.CellType) {
    case ctBitmap:
    case ctIcon:
      return GraphicObjectSize(g);
    case ctImageList:
      // Only the image list drops its width beside text; a data image always counts both
      // dimensions.
      return images != nullptr ? Point(takesWidth ? images->Width() : 0, images->Height()) : Point(0, 0);
    case ctDataImage:
      return images != nullptr ? Point(images->Width(), images->Height()) : Point(0, 0);
    case ctNode:
      return Point(20, 20);
    case ctRadio: {
      const auto* items = dynamic_cast<const TStrings*>(g.CellBitmap);
      return items != nullptr ? RadioGroupSize(MeasureCanvas(), *items, g.CellBoolean, 0) : Point(0, 0);
    }
    case ctPicture:
    case ctFilePicture: {
      const TPoint size = g.GetPictureSize(CellWidth, CellHeight, hasText);
      // Picture sizes are divided by Scale, and a Scale of 0 or less counts as 1. For example,
      // 200×100 at Scale 2 gives 100×50.
      const double scale = Scale > 0 ? Scale : 1.0;
      return Point(static_cast<int>(std::nearbyint(size.X / scale)), static_cast<int>(std::nearbyint(size.Y / scale)));
    }
    case ctProgress:
    case ctXPProgress:
      // Progress bars fill their whole cell.
      return Point(ColWidths(ToDisplay(GridIndex::RealCol(ACol)).Value),
                   ARow < RowCount() ? RowHeights(ARow) : DefaultRowHeight());
    case ctButton:
    case ctBitButton:
      return Point(ButtonWidth(g), ButtonHeight(g));
    case ctInterface: {
      const TPoint size = DrawerSize(g);
      // A drawer dimension of zero falls back to the cell's dimension.
      return Point(size.X != 0 ? size.X : CellWidth, size.Y != 0 ? size.Y : CellHeight);
    }
    case ctShape: {
      // A shape is a square whose side is the row height less the vertical offset at top and
      // bottom. For example, 24 − 2×2 = 20.
      const int side = (ARow < RowCount() ? RowHeights(ARow) : DefaultRowHeight()) - 2 * XYOffset().Y;
      return Point(side, side);
    }
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
      return Point(ControlLook()->CheckSize(), ControlLook()->CheckSize());
    case ctRadioButton:
      return Point(ControlLook()->RadioSize(), ControlLook()->RadioSize());
    case ctImages:
      return ImageRowSize(g, images);
    case ctProgressPie:
      return Point(20, 20);
    case ctRating:
      return Point(RatingWidth(g), 16);
    default:
      return Point(0, 0);
  }
}
