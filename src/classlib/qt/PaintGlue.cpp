#include "classlib/qt/PaintGlue.h"

#include <QPainter>
#include <algorithm>

#include "classlib/Canvas.h"
#include "classlib/Caret.h"
#include "classlib/Controls.h"
#include "classlib/qt/Views.h"

namespace {

void PaintClient(TControl* Control, QPainter& Painter) {
  TCanvas canvas(&Painter);
  if (auto* custom = dynamic_cast<TCustomControl*>(Control))
    custom->PaintTo(&canvas);
  else if (auto* graphic = dynamic_cast<TGraphicControl*>(Control))
    graphic->PaintTo(&canvas);
  else if (auto* window = dynamic_cast<TWinControl*>(Control); window && !window->ControlStyle.Contains(csParentBackground)) {
    // A plain window paints nothing itself: it is erased with its colour, so what its children
    // leave uncovered is never undefined.
    canvas.Brush()->SetColor(window->Color());
    canvas.FillRect(window->ClientRect());
  }
  // The system caret goes over whatever its window drew.
  DrawCaret(Control, &canvas);
}

// A framed window paints its client area inside the frame, in client coordinates, and then
// its frame over the whole window.
void PaintControl(TControl* Control, QPainter& Painter) {
  const int edge = Control->ClientEdgeWidth();
  auto* custom = dynamic_cast<TCustomControl*>(Control);
  if (edge <= 0 || custom == nullptr) {
    PaintClient(Control, Painter);
    return;
  }
  Painter.save();
  Painter.translate(edge, edge);
  Painter.setClipRect(QRect(0, 0, std::max(0, Control->Width() - 2 * edge), std::max(0, Control->Height() - 2 * edge)),
                      Qt::IntersectClip);
  PaintClient(Control, Painter);
  Painter.restore();
  TCanvas window(&Painter);
  custom->Perform(WM_NCPAINT, reinterpret_cast<WPARAM>(&window), 0);
}

const bool installed = (InstallPaintGlue(), true);

}  // namespace

void InstallPaintGlue() { Views::SetPaintFunction(&PaintControl); }
