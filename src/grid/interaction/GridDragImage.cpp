// The picture of a range of cells that follows the mouse while they are dragged.
#include "classlib/Bitmap.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Picture.h"
#include "grid/model/RivErodovOzar.h"

// Builds a hidden, borderless, stay-on-top form that shows a picture of the cells from ARect's
// top-left cell to its bottom-right cell. The whole grid is painted into a bitmap, the cells'
// rectangle is copied out of it, the grid's outer edges get fixed-line strokes, and the bitmap
// fills a client-aligned image on the form.
TForm* TRivErodovOzar::SelectionToForm(const TGridRect& ARect) {
  TBitmap whole;
  whole.SetSize(std::max(1, Width()), std::max(1, Height()));
  PaintTo(whole.Canvas());
  TRect r1 = CellRect(ARect.Left, ARect.Top);
  TRect r2 = CellRect(ARect.Right, ARect.Bottom);
  // The copy must start at the leftmost cell, so the two rectangles swap when the end cell lies
  // further left.
  if (r2.Left < r1.Left) std::swap(r1, r2);
  TBitmap image;
  // Each side is at least one pixel; cells spanning Left 10 to Right 109 give a width of 100.
  image.SetSize(std::max(1, r2.Right - r1.Left + 1), std::max(1, r2.Bottom - r1.Top + 1));
  // The source is shifted one pixel right and down; with the example above it spans x 11 to 111,
  // which is still 100 wide.
  image.Canvas()->CopyRect(Rect(0, 0, image.Width(), image.Height()), whole.Canvas(),
                           Rect(r1.Left + 1, r1.Top + 1, r2.Right + 2, r2.Bottom + 2));
  TCanvas* c = image.Canvas();
  c->Pen()->SetColor(GridFixedLineColor());
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetWidth(1);
  // When the range touches the fixed column or row, a line is drawn along that edge, which the
  // copy left out.
  if (ARect.Left == 0 && FixedCols() > 0 && Options().Contains(goFixedHorzLine)) {
    c->MoveTo(0, 0);
    c->LineTo(0, image.Height());
  }
  if (ARect.Top == 0 && FixedRows() > 0 && Options().Contains(goFixedVertLine)) {
    c->MoveTo(0, 0);
    c->LineTo(image.Width(), 0);
  }
  auto* form = New<TNoActiveForm>(this);
  form->BorderStyle = bsNone;
  form->FormStyle = fsStayOnTop;
  form->SetVisible(false);
  form->SetBounds(0, 0, image.Width(), image.Height());
  auto* picture = New<TImage>(form);
  picture->SetParent(form);
  picture->SetAlign(alClient);
  picture->Picture()->SetBitmap(&image);
  return form;
}
