/*
 * Shows a grid's print job one page at a time. The constructor builds the button bar, the page
 * label and the paper, then shows page 1. ShowPage clamps the page number, has Render lay the page
 * out at the printer's size through the grid's preview and shrink it onto the paper's picture, and
 * then updates the label and buttons. Resizing the paper or pressing a page key calls ShowPage
 * again.
 */
#include "grid/print/GridPrintPreview.h"

#include <algorithm>
#include <cmath>

#include "classlib/Printers.h"
#include "classlib/SysUtils.h"
#include "grid/base/ZudAzudDraw.h"
#include "grid/model/RivErodovOzar.h"

namespace {
// Window pixels left on each side of the shrunk page.
constexpr int kMargin = 8;  // grey around the page
}  // namespace

TGridPrintPreview::TGridPrintPreview(TComponent* AOwner, TRivErodovOzar* AGrid) : TForm(AOwner), FGrid(AGrid) {
  SetCaption("Print preview");
  SetBounds(100, 60, 560, 760);
  KeyPreview = true;
  ButtonPanel = New<TPanel>(this);
  ButtonPanel->SetParent(this);
  ButtonPanel->SetHeight(40);
  ButtonPanel->SetAlign(alBottom);
  auto button = [&](const String& Caption, int Left, TNotifyEvent Click) {
    TButton* b = New<TButton>(this);
    b->SetParent(ButtonPanel);
    b->SetBounds(Left, 8, 75, 25);
    b->SetCaption(Caption);
    b->OnClick = std::move(Click);
    return b;
  };
  // Previous and Next go through ShowPage, which keeps the number in range, so no bounds check is
  // needed here.
  PrevButton = button("< &Previous", 8, [this](TObject*) { ShowPage(FPage - 1); });
  NextButton = button("&Next >", 88, [this](TObject*) { ShowPage(FPage + 1); });
  PrintButton = button("&Print", 300, [this](TObject*) { FGrid->Print(); });
  CloseButton = button("&Close", 380, [this](TObject*) { Close(); });
  // Print and Close stay at the right edge as the window is sized.
  PrintButton->SetAnchors(TAnchors{akTop, akRight});
  CloseButton->SetAnchors(TAnchors{akTop, akRight});
  PageLabel = New<TLabel>(this);
  PageLabel->SetParent(ButtonPanel);
  PageLabel->SetBounds(172, 13, 120, 16);
  PagePaper = New<TGridPreviewPage>(this);
  PagePaper->SetParent(this);
  PagePaper->SetAlign(alClient);
  PagePaper->SetColor(clWhite);
  // The page takes the keys: Page Down and Page Up turn pages, Escape closes.
  PagePaper->TabStop = true;
  SetActiveControl(PagePaper);
  // Runs last because rendering and the label and button updates use every control made above.
  ShowPage(1);
}

void TGridPrintPreview::Render() {
  // The page is laid out and drawn as the printer's page, in the orientation the job will take,
  // then shrunk to fit the paper, so that its pages break where the printed ones do.
  TPrinter* printer = Printer();
  const TPrinterOrientation orientation = printer->Orientation();
  if (!FGrid->PrintSettings()->UseDefaultOrientation) printer->SetOrientation(FGrid->PrintSettings()->Orientation);
  // The floor of 1 keeps the bitmap from being empty and the scale below from dividing by zero.
  const int pw = std::max(1, printer->PageWidth()), ph = std::max(1, printer->PageHeight());
  printer->SetOrientation(orientation);
  TBitmap page(pw, ph);
  TCanvas* canvas = page.Canvas();
  canvas->SetPixelsPerInch(printer->PixelsPerInch());
  FillRectColor(canvas, TRect{0, 0, pw, ph}, clWhite);
  FGrid->SetPreviewPage(FPage);
  FGrid->PrintPreview(canvas, TRect{0, 0, pw, ph});
  // The page count is only known after the preview run above.
  FPageCount = std::max(1, FGrid->PrintNrOfPages());

  TBitmap* picture = PagePaper->Picture();
  const int w = std::max(1, PagePaper->Width()), h = std::max(1, PagePaper->Height());
  picture->SetSize(w, h);
  FillRectColor(picture->Canvas(), TRect{0, 0, w, h}, clGray);
  // For a 540x700 paper and a 4960x7016 page, the ratios are 524/4960 = 0.106 and 684/7016 =
  // 0.097; the smaller one wins, giving 484x684 placed at x 28, y 8.
  const double scale = std::max(0.01, std::min(static_cast<double>(w - 2 * kMargin) / pw,
                                               static_cast<double>(h - 2 * kMargin) / ph));
  const int sw = std::max(1, static_cast<int>(std::lround(pw * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(ph * scale)));
  const int x = (w - sw) / 2, y = (h - sh) / 2;
  picture->Canvas()->SetStretchBltMode(HALFTONE);
  picture->Canvas()->StretchDraw(TRect{x, y, x + sw, y + sh}, &page);
}

void TGridPrintPreview::ShowPage(int Value) {
  // The count is known only after a render, so a page past the end is drawn again as the last one:
  // asking for page 9 of 5 renders page 9 and then page 5.
  FPage = std::max(1, Value);
  Render();
  if (FPage > FPageCount) {
    FPage = FPageCount;
    Render();
  }
  PageLabel->SetCaption("Page " + IntToStr(FPage) + " of " + IntToStr(FPageCount));
  PrevButton->SetEnabled(FPage > 1);
  NextButton->SetEnabled(FPage < FPageCount);
  PagePaper->Invalidate();
}

void TGridPrintPreview::KeyDown(Word& Key, TShiftState Shift) {
  // The form sees these keys first because KeyPreview is set.
  if (Key == VK_NEXT) ShowPage(FPage + 1);
  else if (Key == VK_PRIOR) ShowPage(FPage - 1);
  else if (Key == VK_ESCAPE) Close();
  else TForm::KeyDown(Key, Shift);
}

void TGridPreviewPage::Paint() { Canvas()->Draw(0, 0, &FPicture); }

void TGridPreviewPage::Resize() {
  TCustomControl::Resize();
  // Re-renders the current page at the new size, but only when this control is its preview
  // window's paper.
  if (FPreview != nullptr && FPreview->PagePaper == this) FPreview->ShowPage(FPreview->Page());
}
