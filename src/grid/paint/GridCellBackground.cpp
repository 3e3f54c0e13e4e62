// The grid's background picture or gradient shown inside cells that have no colour of their
// own: the picture tiled so that its pattern runs on across cells, or at its fixed place, and
// the slice of one gradient that spans the whole grid.
#include <algorithm>

#include "grid/base/ZudAzudDraw.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/paint/GridBackground.h"

namespace {

// The colour at Pos of a linear run from From (at 0) to To (at Extent).
TColor ColorAt(TColor From, TColor To, int Pos, int Extent) {
  // With no end colour there is no run: every position gets the start colour.
  if (To == clNone) return From;
  const TColor f = ColorToRGB(From), t = ColorToRGB(To);
  // The position becomes a fraction of the extent, clamped to 0..1; an extent of zero or less
  // gives 0, so From, and avoids a division by zero. For example, Pos 50 over Extent 200 gives k =
  // 0.25.
  const double k = Extent > 0 ? std::clamp(static_cast<double>(Pos) / Extent, 0.0, 1.0) : 0.0;
  auto channel = [&](int Shift) {
    const int a = (f >> Shift) & 0xFF, b = (t >> Shift) & 0xFF;
    // Each byte moves its share of the way and is rounded half away from zero. For example, from 0
    // to 255 at k 0.25 gives 63.75 + 0.5, cut to 64; from 200 to 100 gives -25 - 0.5, cut to -25,
    // so 175.
    return static_cast<TColor>(a + static_cast<int>((b - a) * k + (b >= a ? 0.5 : -0.5))) << Shift;
  };
  // Only the three low bytes are built, so the result carries no flag byte.
  return channel(0) | channel(8) | channel(16);
}

}  // namespace

void TRivErodovOzar::DrawCellBackgroundTiled(TCanvas* ACanvas, int ACol, int ARow, const TRect& R) {
  TBitmap* bmp = FBackGround->Bitmap();
  const int w = bmp->Width(), h = bmp->Height();
  // An empty picture draws nothing; this also keeps the modulo below from dividing by zero.
  if (w <= 0 || h <= 0) return;
  const bool fromZero = FBackGround->Cells() != bcNormal;
  // The sums are 64-bit so that many wide columns or rows cannot overflow before the modulo.
  int64_t sumX = 0, sumY = 0;
  for (int c = fromZero ? 0 : FixedCols(); c < ACol; ++c) sumX += ColWidths(c);
  for (int r = fromZero ? 0 : FixedRows(); r < ARow; ++r) sumY += RowHeights(r);
  // The tile phase is the distance from the pattern's origin modulo the tile size, so the pattern
  // runs on from the previous cell. For example, with bcNormal, one fixed column, 64-pixel columns
  // and a 100-pixel picture, column 3 gives 128 % 100 = 28, and the first tile starts 28 pixels
  // left of R.
  const int dx = static_cast<int>(sumX % w);
  const int dy = static_cast<int>(sumY % h);
  // Saving the DC lets the clip and background mode be undone in one step at the end.
  const int saved = ACanvas->SaveDC();
  ACanvas->IntersectClipRect(R);
  ACanvas->SetBkMode(TRANSPARENT);
  {
    // Right to left each tile takes the mirrored place and still reads left to right.
    TLeftToRightScope ltr(ACanvas);
    // Tiles start before R so that the partial first tile shows; the clip cuts off whatever
    // overflows R.
    for (int y = R.Top - dy; y < R.Bottom; y += h)
      for (int x = R.Left - dx; x < R.Right; x += w)
        ACanvas->CopyRect(ltr.Mirror(Rect(x, y, x + w, y + h)), bmp->Canvas(), Rect(0, 0, w, h));
  }
  ACanvas->RestoreDC(saved);
}

void TRivErodovOzar::DrawCellBackgroundFixed(TCanvas* ACanvas, const TRect& R) { DrawBackgroundFixed(ACanvas, R); }

void TRivErodovOzar::DrawCellBackgroundGradient(TCanvas* ACanvas, const TRect& R) {
  const bool horizontal = FBackGround->Display() == bdGradientHorz;
  const TColor from = FBackGround->Color(), to = FBackGround->ColorTo();
  // Both ends are taken on the grid-wide run (over Width or Height), so each cell paints only its
  // slice. For example, black to white over a width of 400 gives a cell spanning 100..200 the
  // colours at 25% and 50%.
  const TColor a = horizontal ? ColorAt(from, to, R.Left, Width()) : ColorAt(from, to, R.Top, Height());
  const TColor b = horizontal ? ColorAt(from, to, R.Right, Width()) : ColorAt(from, to, R.Bottom, Height());
  ACanvas->Brush()->SetColor(b);
  ACanvas->Pen()->SetColor(b);
  DrawGradient(ACanvas, a, b, horizontal, R, 128);
}

void TRivErodovOzar::DrawBackgroundInCell(TCanvas* ACanvas, int ACol, int RCol, int ARow, const TRect& T,
                                          TGridDrawState AState) {
  const TBackGround& bg = *FBackGround;
  const bool fixed = AState.Contains(gdFixed);
  // bcFixed matches only fixed cells, bcNormal only the others, and bcAll both.
  const bool matches = fixed ? bg.Cells() == bcFixed || bg.Cells() == bcAll : bg.Cells() == bcNormal || bg.Cells() == bcAll;
  if (!matches) return;
  // A cell with its own back colour gets no picture, and gets a gradient only under the control
  // kinds below.
  const bool ownColor = GetCellBackColor(RCol, ARow) != clNone;
  TBrush savedBrush;
  savedBrush.Assign(*ACanvas->Brush());
  const TColor savedPen = ACanvas->Pen()->Color();
  // A selected cell under ShowSelection keeps its selection look and gets no picture.
  if (!bg.Bitmap()->Empty() && !ownColor && !(ShowSelection && AState.Contains(gdSelected))) {
    // R is widened left and top by the grid line width less one, so the picture also covers the
    // lines; with a line width of 1 it stays unchanged.
    const TRect r = Rect(T.Left - GridLineWidth() + 1, T.Top - GridLineWidth() + 1, T.Right, T.Bottom);
    if (bg.Display() == bdTile) DrawCellBackgroundTiled(ACanvas, ACol, ARow, r);
    else DrawCellBackgroundFixed(ACanvas, r);
    // Text drawn later over the picture must not fill its own background.
    ACanvas->SetBkMode(TRANSPARENT);
  }
  const bool gradient = bg.Display() == bdGradientHorz || bg.Display() == bdGradientVert;
  const TCellGraphic* shown = ShownCellGraphic(RCol, ARow);
  const TCellType type = shown != nullptr ? shown->CellType : ctEmpty;
  const bool control = type == ctCheckBox || type == ctDataCheckBox || type == ctRadio || type == ctButton ||
                       type == ctRadioButton;
  const bool selectedLook = ShowSelection && ((AState.Contains(gdSelected) && !AState.Contains(gdFocused)) ||
                                              (AState.Contains(gdFocused) && Options().Contains(goDrawFocusSelected)));
  // Check boxes, radio groups and buttons keep the gradient behind them even in a cell with its
  // own colour; a cell with the selected look never gets it.
  if (gradient && (!ownColor || control) && !selectedLook)
    DrawCellBackgroundGradient(ACanvas, Rect(T.Left - 1, T.Top - GridLineWidth(), T.Right, T.Bottom + GridLineWidth() - 1));
  // The brush and pen colour are restored for the cell painting that follows.
  ACanvas->Brush()->Assign(savedBrush);
  ACanvas->Pen()->SetColor(savedPen);
}
