#include "classlib/qt/PaintGlue.h"

#include <QPainter>

#include "classlib/Canvas.h"
#include "classlib/Caret.h"
#include "classlib/Controls.h"
#include "classlib/qt/Views.h"

namespace {

void PaintControl(TControl* Control, QPainter& Painter) {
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

const bool installed = (InstallPaintGlue(), true);

}  // namespace

void InstallPaintGlue() { Views::SetPaintFunction(&PaintControl); }
