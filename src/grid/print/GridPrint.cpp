// The grid's print, preview and draw operations: each sets up the job (range, page rectangle,
// page range, mapping) and runs the print engine.
#include <climits>
#include <cmath>

#include "classlib/Printers.h"
#include "grid/print/GridPrintEngine.h"

namespace {

// Puts the preview page range back after a job that changed it, also after an exception.
class TPageRangeKeeper {
 public:
  // Copies the page range when a job starts and writes it back in the destructor, so every exit
  // from the enclosing job, a normal return or an exception, leaves FPrintPageFrom and
  // FPrintPageTo as they were.
  explicit TPageRangeKeeper(TRivErodovOzar& Grid) : FGrid(Grid), FFrom(Grid.FPrintPageFrom), FTo(Grid.FPrintPageTo) {}
  ~TPageRangeKeeper() {
    FGrid.FPrintPageFrom = FFrom;
    FGrid.FPrintPageTo = FTo;
  }
  // Copying is deleted so that exactly one keeper restores the range, exactly once.
  TPageRangeKeeper(const TPageRangeKeeper&) = delete;
  TPageRangeKeeper& operator=(const TPageRangeKeeper&) = delete;

 private:
  TRivErodovOzar& FGrid;
  int FFrom;
  int FTo;
};

// The whole grid, fixed cells included, as a cell rectangle; the engine clamps any range to the
// grid's cells again.
TGridRect AllCells(TRivErodovOzar& Grid) { return TGridRect{0, 0, Grid.ColCount() - 1, Grid.RowCount() - 1}; }

// Orders the selection's corners so that Left <= Right and Top <= Bottom, whichever corner the
// user started from.
TGridRect SelectedRect(TRivErodovOzar& Grid) {
  const TGridRect s = Grid.Selection();
  return TGridRect{std::min(s.Left, s.Right), std::min(s.Top, s.Bottom), std::max(s.Left, s.Right),
                   std::max(s.Top, s.Bottom)};
}

}  // namespace

void TRivErodovOzar::Print() { PrintJob(AllCells(*this), false); }
void TRivErodovOzar::PrintRect(const TGridRect& Gridrect) { PrintJob(Gridrect, false); }
void TRivErodovOzar::PrintSelection() { PrintJob(SelectedRect(*this), false); }
// Both the selected-rows and the selected-columns variants pass the whole grid with the filter on;
// the engine's ColPrinted and RowPrinted then drop the columns and rows that are not selected.
void TRivErodovOzar::PrintSelectedRows() { PrintJob(AllCells(*this), true); }
void TRivErodovOzar::PrintSelectedCols() { PrintJob(AllCells(*this), true); }

void TRivErodovOzar::PrintPreview(TCanvas* Canvas, const TRect& Displayrect) {
  PreviewJob(Canvas, Displayrect, AllCells(*this), false);
}
void TRivErodovOzar::PrintPreviewRect(TCanvas* Canvas, const TRect& Displayrect, const TGridRect& Gridrect) {
  PreviewJob(Canvas, Displayrect, Gridrect, false);
}
void TRivErodovOzar::PrintPreviewSelection(TCanvas* Canvas, const TRect& Displayrect) {
  PreviewJob(Canvas, Displayrect, SelectedRect(*this), false);
}
void TRivErodovOzar::PrintPreviewSelectedRows(TCanvas* Canvas, const TRect& Displayrect) {
  PreviewJob(Canvas, Displayrect, AllCells(*this), true);
}
void TRivErodovOzar::PrintPreviewSelectedCols(TCanvas* Canvas, const TRect& Displayrect) {
  PreviewJob(Canvas, Displayrect, AllCells(*this), true);
}

void TRivErodovOzar::PrintDraw(TCanvas* Canvas, const TRect& DrawRect) { PrintDrawRect(Canvas, DrawRect, AllCells(*this)); }

// Draws only page 1 of the range into the given rectangle, in preview mode and without the filter.
// The page range is forced to 1..1 for the run and put back by the keeper, and the saver restores
// the canvas state when the call ends.
void TRivErodovOzar::PrintDrawRect(TCanvas* Canvas, const TRect& DrawRect, const TGridRect& Gridrect) {
  FPrintRect = Gridrect;
  PrevRect = DrawRect;
  TPageRangeKeeper keeper(*this);
  FPrintPageFrom = FPrintPageTo = 1;
  TCanvasStateSaver saved(Canvas);
  TGridPrintEngine(*this, Canvas, pmPreview, 1, false).Run();
}

// Hands the range's cell coordinates to RepaintRect as a TRect.
void TRivErodovOzar::RepaintPrintRange(const TGridRect& Gridrect) {
  RepaintRect(TRect{Gridrect.Left, Gridrect.Top, Gridrect.Right, Gridrect.Bottom});
}

// The order of steps is: export start, range, orientation, page rectangle, a counting pass unless
// fast printing, the optional OnPrintStart choice of pages, then the printing pass and EndDoc.
// EndDoc also runs on an exception before it is rethrown.
void TRivErodovOzar::PrintJob(const TGridRect& Range, bool Filter) {
  ExportNotification(esExportStart, -1);
  FPrintRect = Range;
  TPrinter* printer = Printer();
  if (!FPrintSettings->UseDefaultOrientation) printer->SetOrientation(FPrintSettings->Orientation);
  // 254 divided by the printer's resolution gives tenths of a millimetre per device pixel, the
  // unit of MM_LOMETRIC. At 600 dpi, a page 4960 pixels wide becomes 2100.
  const double perPixel = 254.0 / printer->PixelsPerInch();
  PrevRect = TRect{0, 0, static_cast<int>(std::lround(perPixel * printer->PageWidth())),
                   static_cast<int>(std::lround(perPixel * printer->PageHeight()))};
  printer->Title = FPrintSettings->JobName;
  TPageRangeKeeper keeper(*this);
  printer->BeginDoc();
  try {
    TCanvas* canvas = printer->Canvas();
    const int mapMode = canvas->MapMode();
    // INT_MAX stands for a page count that is not known in fast printing; PageText leaves such a
    // count out.
    int pages = INT_MAX;
    if (!FFastPrint) {
      canvas->SetMapMode(MM_LOMETRIC);
      pages = TGridPrintEngine(*this, canvas, pmCountPrinter, -1, Filter).Run();
    }
    FPrintPageFrom = 1;
    FPrintPageTo = pages;
    FPrintPageNum = pages;
    if (OnPrintStart) {
      // The counting pass drew on the printer canvas, so that document is aborted, and a fresh one
      // is begun once the hook has picked the pages.
      printer->Abort();
      int from = 1, to = pages;
      OnPrintStart(this, pages, from, to);
      // A zero bound or an inverted range prints nothing; the keeper still puts the old range
      // back.
      if (from == 0 || to == 0 || to < from) return;
      FPrintPageFrom = from;
      FPrintPageTo = to;
      printer->BeginDoc();
      canvas = printer->Canvas();
      // The printing pass is given the last page to print as its page count.
      FPrintPageNum = to;
    }
    TGridPrintEngine(*this, canvas, pmPrint, FPrintPageNum, Filter).Run();
    canvas->SetMapMode(mapMode);
    printer->EndDoc();
  } catch (...) {
    printer->EndDoc();
    throw;
  }
  ExportNotification(esExportDone, -1);
}

// Preview draws on the caller's canvas under MM_LOMETRIC, counting pages first unless fast
// printing, in which case it assumes one page. FIsPrintPreview is true only while the passes run
// and is cleared on both exit paths, and both paths send the done notification.
void TRivErodovOzar::PreviewJob(TCanvas* Canvas, const TRect& Displayrect, const TGridRect& Range, bool Filter) {
  ExportNotification(esExportStart, -1);
  FPrintRect = Range;
  try {
    TCanvasStateSaver saved(Canvas);
    Canvas->SetMapMode(MM_LOMETRIC);
    PrevRect = Displayrect;
    int pages = 1;
    if (!FFastPrint) pages = TGridPrintEngine(*this, Canvas, pmCountPreview, -1, Filter).Run();
    FPrintPageNum = pages;
    FIsPrintPreview = true;
    int from = 1, to = pages;
    if (OnPrintStart) OnPrintStart(this, pages, from, to);
    // The preview pass runs only for a range that starts at page 1 or later and is not inverted.
    if (from > 0 && to >= from) TGridPrintEngine(*this, Canvas, pmPreview, pages, Filter).Run();
  } catch (...) {
    ExportNotification(esExportDone, -1);
    FIsPrintPreview = false;
    throw;
  }
  ExportNotification(esExportDone, -1);
  FIsPrintPreview = false;
}
