// The picture of a cell range that follows the mouse while rows or columns are dragged.
#include <algorithm>

#include "classlib/Bitmap.h"
#include "classlib/ExtCtrls.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/tools/GridFilter.h"

TForm* TRivErodovOzar::SelectionToForm(const TGridRect& ARect) {
  TBitmap whole;
  whole.SetSize(Width(), Height());
  PaintTo(whole.Canvas());
  const TRect r1 = CellRect(ARect.Left, ARect.Top);
  const TRect r2 = CellRect(ARect.Right, ARect.Bottom);
  const int w = std::max(1, r2.Right - r1.Left + 1);
  const int h = std::max(1, r2.Bottom - r1.Top + 1);
  // Cell rectangles run from the left; a right-to-left grid painted the range at their mirror,
  // so the picture is taken there and keeps its first column's edge on the right.
  const bool rightToLeft = UseRightToLeftAlignment();
  TRect source = Rect(r1.Left + 1, r1.Top + 1, r2.Right + 2, r2.Bottom + 2);
  if (rightToLeft) source = Rect(ClientWidth() - source.Right, source.Top, ClientWidth() - source.Left, source.Bottom);
  TBitmap picture;
  picture.SetSize(w, h);
  picture.Canvas()->CopyRect(Rect(0, 0, w, h), whole.Canvas(), source);
  TCanvas* c = picture.Canvas();
  c->Pen()->SetColor(GridFixedLineColor());
  // The copy starts inside the range's first line; a range from the headers gets its edge back.
  if (ARect.Left == 0 && FixedCols() > 0 && Options().Contains(goFixedHorzLine)) {
    const int x = rightToLeft ? w - 1 : 0;
    c->MoveTo(x, 0);
    c->LineTo(x, h);
  }
  if (ARect.Top == 0 && FixedRows() > 0 && Options().Contains(goFixedVertLine)) {
    c->MoveTo(0, 0);
    c->LineTo(w, 0);
  }
  auto* form = New<TNoActiveForm>(this);
  form->BorderStyle = bsNone;
  form->FormStyle = fsStayOnTop;
  form->SetBounds(0, 0, w, h);
  auto* image = New<TImage>(form);
  image->SetParent(form);
  image->SetAlign(alClient);
  image->Picture()->SetBitmap(&picture);
  form->AlphaBlend = true;
  form->AlphaBlendValue = 192;
  return form;
}
