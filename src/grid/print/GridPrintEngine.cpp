// The page layout of the print engine: set-up, column widths and fitting, column blocks,
// pages, page headers and footers and the frame lines of a page.
#include "grid/print/GridPrintEngine.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "classlib/Forms.h"
#include "classlib/SysUtils.h"
#include "grid/base/HTMLEngine.h"
#include "grid/base/ZudAzud.h"

namespace {
// std::lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int RoundInt(double v) { return static_cast<int>(std::lround(v)); }
bool AtTop(TPrintPosition P) { return P == ppTopLeft || P == ppTopRight || P == ppTopCenter; }
bool AtBottom(TPrintPosition P) { return P == ppBottomLeft || P == ppBottomRight || P == ppBottomCenter; }
// A range reaching past the grid's cells prints the cells it holds; a range holding none
// prints no cells.
TGridRect CellsOfRange(const TGridRect& Range, TRivErodovOzar& Grid) {
  // For example, Range {-2, 0, 50, 10} on a grid of 5 columns gives {0, 0, 4, 10}. A range that
  // lies wholly outside ends with Left > Right or Top > Bottom, and every loop over it then does
  // nothing.
  return TGridRect{std::max(0, Range.Left), std::max(0, Range.Top), std::min(Range.Right, Grid.ColCount() - 1),
                   std::min(Range.Bottom, Grid.RowCount() - 1)};
}
}  // namespace

// FRange is taken once, from the grid's FPrintRect, so the caller must set FPrintRect before
// constructing the engine.
TGridPrintEngine::TGridPrintEngine(TRivErodovOzar& Grid, TCanvas* Canvas, TPrintMode Mode, int PageCount,
                                   bool SelectionFilter)
    : FGrid(Grid), FSettings(*Grid.PrintSettings()), FCanvas(Canvas), FMode(Mode), FPageCount(PageCount),
      FFilter(SelectionFilter), FRange(CellsOfRange(Grid.FPrintRect, Grid)) {}

// With the filter off every column prints. Fixed columns print when FFixedCellsAlways is set.
// Otherwise the disjunct column selection decides, and failing that, the selection's column span.
bool TGridPrintEngine::ColPrinted(int ACol) const {
  if (!FFilter) return true;
  if (FSettings.FFixedCellsAlways && ACol < FGrid.FixedCols()) return true;
  if (FGrid.MouseActions()->DisjunctColSelect()) return FGrid.IsColSelected(ACol);
  const TGridRect sel = FGrid.Selection();
  return ACol >= std::min(sel.Left, sel.Right) && ACol <= std::max(sel.Left, sel.Right);
}

bool TGridPrintEngine::RowPrinted(int ARow) const {
  if (!FFilter) return true;
  if (FSettings.FFixedCellsAlways && ARow < FGrid.FixedRows()) return true;
  if (FGrid.MouseActions()->DisjunctRowSelect()) {
    // The disjunct row selection keeps real row indexes while RowSelectPersistent, so the display
    // row is mapped first.
    const int row = FGrid.MouseActions()->RowSelectPersistent ? FGrid.RealRowIndex(ARow) : ARow;
    return FGrid.IsRowSelected(row);
  }
  const TGridRect sel = FGrid.Selection();
  return ARow >= std::min(sel.Top, sel.Bottom) && ARow <= std::max(sel.Top, sel.Bottom);
}

// Measures a copy of the font, so the settings' font keeps its height; "gh" covers both an
// ascender and a descender.
int TGridPrintEngine::TextHeightOf(TFont* Font) {
  TFont mapped;
  mapped.Assign(*Font);
  mapped.SetHeight(FGrid.MapFontHeight(Font->Size()));
  FCanvas->SetFont(&mapped);
  return FCanvas->TextHeight("gh");
}

void TGridPrintEngine::SetUp() {
  const int gridPPI = Screen->PixelsPerInch();
  const int canvasPPI = FCanvas->PixelsPerInch();
  // This is the ratio of canvas resolution to screen resolution: a 600 dpi printer with a 96 dpi
  // screen gives 6.25. A zero resolution on either side falls back to 1.0.
  FFontScale = gridPPI > 0 && canvasPPI > 0 ? static_cast<double>(canvasPPI) / gridPPI : 1.0;
  FCanvas->SetMapMode(MM_LOMETRIC);
  FCanvas->Pen()->SetColor(clBlack);
  FCanvas->Pen()->SetStyle(FSettings.BorderStyle);
  // The pen width is in tenths of a millimetre: 1 mm for double borders, 0.2 mm otherwise.
  FCanvas->Pen()->SetWidth(FSettings.Borders == TPrintBorders::pbDouble ? 10 : 2);

  // The grid's Fontscalefactor holds FFontScale only while the three fonts are measured, and is
  // set back to 1.0 right after.
  FGrid.Fontscalefactor = FFontScale;
  FHeaderTextHeight = TextHeightOf(FSettings.HeaderFont());
  FFooterTextHeight = TextHeightOf(FSettings.FooterFont());
  FPrintTextHeight = TextHeightOf(FSettings.UseDisplayFont ? FGrid.Font() : FSettings.Font());
  FGrid.Fontscalefactor = 1.0;
  FGap = FPrintTextHeight / 8;

  // The page size depends on the mode. In MM_LOMETRIC, y grows upward, so the page height comes
  // out negative and rows are laid out toward more negative y. The counting pass on the printer
  // negates the positive PrevRect height to get the same sign.
  switch (FMode) {
    case pmPrint: {
      const TRect clip = FCanvas->ClipRect();
      FPageWidth = clip.Right - clip.Left;
      FPageHeight = clip.Bottom - clip.Top;
      break;
    }
    case pmCountPrinter:
      FPageWidth = FGrid.PrevRect.Right - FGrid.PrevRect.Left;
      FPageHeight = -FGrid.PrevRect.Bottom - FGrid.PrevRect.Top;
      break;
    default: {
      const TRect r = FCanvas->DPtoLP(FGrid.PrevRect);
      FPageWidth = r.Right - r.Left;
      FPageHeight = r.Bottom - r.Top;
      break;
    }
  }
  FGrid.FPrintPageRect = TRect{0, 0, FPageWidth, FPageHeight};
  // FScale converts screen pixels to tenths of a millimetre: at 96 ppi, a 100-pixel column becomes
  // about 265.
  FScale = 254.0 / gridPPI;
  // A fixed width leaves no gap between columns; otherwise the gap is the setting plus 20, that
  // is, 2 mm.
  FColGap = FSettings.UseFixedWidth ? 0 : FSettings.ColumnSpacing + 20;
}

void TGridPrintEngine::MeasureColumns() {
  // MaxWidths is sized to cover both every grid column and the range's right edge, and starts at
  // zero, so columns that are skipped keep width 0.
  FGrid.MaxWidths.assign(static_cast<size_t>(std::max(FGrid.ColCount(), FRange.Right + 1)), 0);
  const int last = std::min(FRange.Right, static_cast<int>(FGrid.MaxWidths.size()) - 1);
  for (int c = FRange.Left; c <= last; ++c) {
    if (!ColPrinted(c)) continue;
    int& width = FGrid.MaxWidths[static_cast<size_t>(c)];
    if (FSettings.NoAutoSize) {
      width = RoundInt(FGrid.ColWidths(c) * FScale);
      continue;
    }
    auto measure = [&](int r) {
      const int real = FGrid.RealColIndex(c);
      // Cells that span columns and merged cells other than the base cell are left out, so a
      // span's text does not widen one column.
      if (FGrid.CellSpan(real, r).X > 0 || FGrid.IsMergedNonBaseCell(real, r)) return;
      width = std::max(width, FSettings.UseFixedWidth ? FSettings.FixedWidth : MeasureCell(c, r).X);
    };
    for (int r = FRange.Top; r <= FRange.Bottom; ++r) measure(r);
    // Fixed rows that repeat on every page are measured too, even when they lie outside the range.
    if (FSettings.RepeatFixedRows)
      for (int r = 0; r < FGrid.FixedRows(); ++r) measure(r);
  }
}

void TGridPrintEngine::FitToPage() {
  const int last = std::min(FRange.Right, static_cast<int>(FGrid.MaxWidths.size()) - 1);
  if (FSettings.FitToPage != fpNever) {
    // The gaps of every column in the range, printed or not, are kept out of the scaling. For
    // example: page 2000, margins 100 and 100, 4 columns of 500 with gap 20 gives v = 80, sum =
    // 2080, factor = 1720 / 2000 = 0.86, and each width becomes 430.
    const int v = (FRange.Right - FRange.Left + 1) * FColGap;
    int sum = 0;
    for (int c = FRange.Left; c <= last; ++c)
      if (ColPrinted(c)) sum += FGrid.MaxWidths[static_cast<size_t>(c)] + FColGap;
    double factor = 1.0;
    // When sum equals v, no printed width is left to scale, and the factor stays 1.0.
    if (sum != v)
      factor = static_cast<double>(FPageWidth - FSettings.RightSize - FSettings.LeftSize - v) / (sum - v);
    if (FSettings.FitToPage == fpShrink && factor > 1.0) factor = 1.0;
    if (FSettings.FitToPage == fpGrow && factor < 1.0) factor = 1.0;
    // A custom fit lets the OnFitToPage hook change the factor or refuse it; a refusal keeps the
    // widths as measured.
    if (FSettings.FitToPage == fpCustom && factor != 1.0) {
      bool allow = true;
      if (FGrid.OnFitToPage) FGrid.OnFitToPage(&FGrid, factor, allow);
      if (!allow) factor = 1.0;
    }
    if (factor != 1.0)
      for (int c = FRange.Left; c <= last; ++c) {
        int& width = FGrid.MaxWidths[static_cast<size_t>(c)];
        // Scaled widths are truncated, not rounded.
        width = static_cast<int>(width * factor);
      }
  }
  if (FGrid.OnPrintSetColumnWidth)
    for (int c = FRange.Left; c <= last; ++c) FGrid.OnPrintSetColumnWidth(&FGrid, c, FGrid.MaxWidths[static_cast<size_t>(c)]);
}

// Lays out one block of columns that fits the page width, and returns the block's last column.
int TGridPrintEngine::LayoutBlock(int First) {
  const int fixedCols = FGrid.FixedCols();
  auto widthOf = [&](int c) {
    return ColPrinted(c) && c < static_cast<int>(FGrid.MaxWidths.size()) ? FGrid.MaxWidths[static_cast<size_t>(c)] + FColGap : 0;
  };
  // Fixed columns are repeated on every block, except on the first block when that block itself
  // starts among the fixed columns and so already prints them.
  FRepeatCols = fixedCols > 0 && FSettings.RepeatFixedCols && !(First == FRange.Left && First < fixedCols);
  int w0 = 0;
  if (FRepeatCols)
    for (int c = 0; c < fixedCols; ++c) w0 += widthOf(c);

  // The block holds at least its first column, then every column that still fits.
  int total = w0 + widthOf(First);
  int last = First;
  for (int c = First + 1; c <= FRange.Right; ++c) {
    // The first column is always taken, even if it alone is wider than the page.
    if (total + widthOf(c) > FPageWidth - FSettings.RightSize) break;
    total += widthOf(c);
    last = c;
  }

  const int start = FSettings.Centered ? 0 : FSettings.LeftSize;
  // Every Indents entry outside the block keeps the start value; Indents[last + 1] is the block's
  // right edge.
  FGrid.Indents.assign(static_cast<size_t>(FGrid.ColCount() + 1), start);
  int x = start;
  for (int c = First; c <= last; ++c) {
    FGrid.Indents[static_cast<size_t>(c)] = x;
    x += widthOf(c);
  }
  FGrid.Indents[static_cast<size_t>(last + 1)] = x;
  FFixedPositions.assign(static_cast<size_t>(fixedCols + 1), start);
  int fx = start;
  for (int c = 0; c < fixedCols; ++c) {
    FFixedPositions[static_cast<size_t>(c)] = fx;
    fx += widthOf(c);
  }
  FFixedPositions[static_cast<size_t>(fixedCols)] = fx;

  const int used = total;
  // Centring shifts the block by half the spare width: a page of 2000 with 1400 used gives a shift
  // of 300.
  const int shift = FSettings.Centered && used < FPageWidth ? (FPageWidth - used) / 2 : 0;
  // Block columns move right past the repeated fixed columns (w0), while the fixed positions move
  // only by the centring shift.
  for (int c = First; c <= last + 1; ++c) FGrid.Indents[static_cast<size_t>(c)] += shift + w0;
  for (int& p : FFixedPositions) p += shift;

  FBlockFirst = First;
  FBlockLast = last;
  // The frame drawn in FinishPage runs from the leftmost printed column to the block's right edge.
  FBlockLeft = FRepeatCols ? FFixedPositions.front() : FGrid.Indents[static_cast<size_t>(First)];
  FBlockRight = FGrid.Indents[static_cast<size_t>(last + 1)];
  FGrid.FPrintColStart = First;
  FGrid.FPrintColEnd = last;
  FGrid.FPrintPageWidth = used;
  return last;
}

void TGridPrintEngine::HeaderFooterHeights() {
  const TPrintPosition items[] = {FSettings.Time, FSettings.Date, FSettings.PageNr, FSettings.Title};
  // A TitleText takes one line; otherwise the title has as many lines as TitleLines.
  const int titleLines = FSettings.TitleText.empty() ? FSettings.TitleLines()->Count() : 1;
  const bool top = std::any_of(std::begin(items), std::end(items), AtTop);
  const bool bottom = std::any_of(std::begin(items), std::end(items), AtBottom);
  // For example, with gap 5, footer text 40 and FooterSize 50, any bottom item makes the footer 10
  // + 80 + 50 = 140, and a three-line bottom title adds 80, giving 220.
  FHeaderHeight = top ? FGap + FHeaderTextHeight + FSettings.HeaderSize : FSettings.HeaderSize;
  if (top && AtTop(FSettings.Title) && titleLines > 1) FHeaderHeight += (titleLines - 1) * FHeaderTextHeight;
  FFooterHeight = bottom ? 2 * FGap + 2 * FFooterTextHeight + FSettings.FooterSize
                         : FGap + FFooterTextHeight + FSettings.FooterSize;
  if (bottom && AtBottom(FSettings.Title) && titleLines > 1) FFooterHeight += (titleLines - 1) * FFooterTextHeight;
}

String TGridPrintEngine::PageText() const {
  String page;
  // When the columns need several blocks, the number reads page-in-block, then block: "2-3" is the
  // second page of the third block.
  if (FMultiBlock) {
    page = IntToStr(FPageInBlock) + "-" + IntToStr(FBlock);
  } else {
    page = IntToStr(FPage + FSettings.PageNumberOffset);
    // A count the engine does not know (fast printing) is left out.
    if (!FSettings.PageNumSep.empty() && FPageCount > 1 && FPageCount != INT_MAX)
      page += FSettings.PageNumSep + IntToStr(FPageCount + FSettings.MaxPagesOffset);
  }
  String text;
  // Prefix, number and suffix are joined by single spaces, and empty parts are skipped, so "Page"
  // and "2/5" give "Page 2/5".
  for (const String& part : {FSettings.PagePrefix, page, FSettings.PageSuffix}) {
    if (part.empty()) continue;
    if (!text.empty()) text += " ";
    text += part;
  }
  return text;
}

void TGridPrintEngine::PrintHeaderFooter() {
  // Texts per position: ppTopLeft .. ppBottomCenter.
  String texts[7];
  // Items at a left position go in front of the position's text, and all others after it. Without
  // AlwaysJoin, no space is put between them when either side is empty.
  auto add = [&](TPrintPosition P, const String& Item, bool AlwaysJoin) {
    if (P == ppNone) return;
    String& t = texts[P];
    const bool left = P == ppTopLeft || P == ppBottomLeft;
    if (!AlwaysJoin && (t.empty() || Item.empty())) t = left ? Item + t : t + Item;
    else t = left ? Item + " " + t : t + " " + Item;
  };
  const TDateTime now = Now();
  add(FSettings.Time, FormatDateTime("hh:nn", now), true);
  add(FSettings.Date, FormatDateTime(FSettings.DateFormat, now), true);
  add(FSettings.PageNr, PageText(), true);
  std::vector<String> titleLines;
  // Title lines in HTML are rendered as one block in the header or footer band instead.
  const bool htmlTitle = FSettings.TitleText.empty() && FSettings.TitleLines()->Count() > 0 &&
                         FSettings.Title != ppNone && CellTextKind(FSettings.TitleLines()->Text(), true) == 1;
  if (!FSettings.TitleText.empty()) {
    add(FSettings.Title, FSettings.TitleText, true);
  } else if (FSettings.TitleLines()->Count() > 0 && !htmlTitle) {
    add(FSettings.Title, FSettings.TitleLines()->Strings(0), false);
    for (int i = 1; i < FSettings.TitleLines()->Count(); ++i) titleLines.push_back(FSettings.TitleLines()->Strings(i));
  }

  FCanvas->Brush()->SetStyle(bsClear);
  for (int p = ppTopLeft; p <= ppBottomCenter; ++p) {
    const bool top = AtTop(static_cast<TPrintPosition>(p));
    TFont font;
    font.Assign(top ? *FSettings.HeaderFont() : *FSettings.FooterFont());
    font.SetHeight(FGrid.MapFontHeight(font.Size()));
    FCanvas->SetFont(&font);
    const int textHeight = top ? FHeaderTextHeight : FFooterTextHeight;
    // A top band starts HeaderSize below the page top. A bottom line stands FooterSize, one gap
    // and one text height above the page's bottom edge, since y grows upward.
    const int y = top ? -FSettings.HeaderSize : FPageHeight + FFooterTextHeight + FGap + FSettings.FooterSize;
    std::vector<String> lines{texts[p]};
    if (p == FSettings.Title) lines.insert(lines.end(), titleLines.begin(), titleLines.end());
    // Title lines at the bottom stand in the footer area kept for them, above the footer line:
    // further lines below it would fall off the page.
    const int lift = top ? 0 : static_cast<int>(lines.size() - 1) * textHeight;
    for (size_t i = 0; i < lines.size(); ++i) {
      const String& line = lines[i];
      if (line.empty()) continue;
      const int w = FCanvas->TextWidth(line);
      int x = FSettings.LeftSize;
      // Right-aligned text ends 20 units (2 mm) inside the right margin.
      if (p == ppTopRight || p == ppBottomRight) x = FPageWidth - FSettings.RightSize - 20 - w;
      else if (p == ppTopCenter || p == ppBottomCenter) x = (FPageWidth - w) / 2;
      FCanvas->TextOut(x, y + lift - static_cast<int>(i) * textHeight, line);
    }
  }
  if (htmlTitle) PrintHTMLTitle();
  FCanvas->Brush()->SetStyle(bsSolid);
}

void TGridPrintEngine::PrintHTMLTitle() {
  const TPrintPosition p = FSettings.Title;
  const bool top = AtTop(p);
  TFont font;
  font.Assign(top ? *FSettings.HeaderFont() : *FSettings.FooterFont());
  font.SetHeight(FGrid.MapFontHeight(font.Size()));
  FCanvas->SetFont(&font);
  // The band lies between the header size and the header height at the top, or between the page
  // bottom and the footer height at the bottom.
  const int right = FPageWidth - FSettings.RightSize - 20;
  const TRect band = top ? TRect{FSettings.LeftSize, -FSettings.HeaderSize, right, -FHeaderHeight}
                         : TRect{FSettings.LeftSize, FPageHeight + FFooterHeight, right, FPageHeight};
  const String html = FSettings.TitleLines()->Text();
  InDeviceUnits(band, [&](const TRect& R) {
    THTMLRenderParams params;
    params.Printing = true;
    params.ResolutionFactor = FCanvas->PixelsPerInch() / 96.0;
    THTMLRenderResult result;
    // The first render only measures, so the second can place the text by its width.
    params.MeasureOnly = true;
    RenderHTMLText(FCanvas, html, R, params, result);
    // Placed in the band as the title's position says.
    TRect r = R;
    const int pageRight = FCanvas->LPtoDP(TPoint{FPageWidth, 0}).X;
    // Right and centre placement never move the text left of the band's left edge.
    if (p == ppTopRight || p == ppBottomRight) r.Left = std::max(R.Left, R.Right - result.Width);
    else if (p == ppTopCenter || p == ppBottomCenter) r.Left = std::max(R.Left, (pageRight - result.Width) / 2);
    params.MeasureOnly = false;
    RenderHTMLText(FCanvas, html, r, params, result);
  });
}

// Each page starts just below the header, and the title spacing follows. The header and footer are
// drawn only on pages that are drawn and lie in the page range.
void TGridPrintEngine::StartPage() {
  ++FPageInBlock;
  FPageFinished = false;
  HeaderFooterHeights();
  FY = -FHeaderHeight;
  FRowsBottom = FY;
  if (Drawing() && PageInRange()) PrintHeaderFooter();
  FY -= FSettings.TitleSpacing;
}

void TGridPrintEngine::FinishPage() {
  // The flag keeps the page from being counted twice when the row loop and the end of the block
  // both finish it; pages outside the range are counted too.
  if (FPageFinished) return;
  FPageFinished = true;
  ++FPagesDone;
  if (!Drawing() || !PageInRange()) return;
  const TPrintBorders b = FSettings.Borders;
  const int top = -FHeaderHeight - FSettings.TitleSpacing;
  // The frame's bottom lies half a gap below the last row printed.
  const int bottom = FY + FGap / 2;
  FCanvas->Pen()->SetColor(FSettings.BorderColor);
  FCanvas->Pen()->SetWidth(b == TPrintBorders::pbDouble ? 10 : 2);
  if (b == TPrintBorders::pbAround || b == TPrintBorders::pbAroundVertical || b == TPrintBorders::pbAroundHorizontal) {
    FCanvas->Brush()->SetStyle(bsClear);
    FCanvas->Rectangle(FBlockLeft, top, FBlockRight, bottom);
    FCanvas->Brush()->SetStyle(bsSolid);
  }
  if (b == TPrintBorders::pbDouble || b == TPrintBorders::pbHorizontal || b == TPrintBorders::pbAroundHorizontal) {
    FCanvas->MoveTo(FBlockLeft, bottom);
    FCanvas->LineTo(FBlockRight, bottom);
  }
  // Vertical lines stand at the left edge of each repeated fixed column.
  if ((b == TPrintBorders::pbDouble || b == TPrintBorders::pbVertical || b == TPrintBorders::pbAroundVertical) && FRepeatCols)
    for (size_t c = 0; c + 1 < FFixedPositions.size(); ++c) {
      FCanvas->MoveTo(FFixedPositions[c], top);
      FCanvas->LineTo(FFixedPositions[c], bottom);
    }
}

bool TGridPrintEngine::BeginNewPage(bool FirstOfBlock) {
  const bool finishedInRange = PageInRange();
  const int finished = FPage++;
  FVeryFirstPage = false;
  // In fast printing, the run stops once a finished page exceeds FPrintPageFrom + 1; with From =
  // 1, finishing page 3 stops it.
  if (FGrid.FFastPrint && finished > FGrid.FPrintPageFrom + 1) FStopped = true;
  if (!PageInRange()) return true;
  // The printer moves to a new sheet only between pages that are both in range.
  if (FMode == pmPrint && finishedInRange) Printer()->NewPage();
  FCanvas->SetMapMode(MM_LOMETRIC);
  // The first page of a block gets OnPrintPage from Run, so here it fires only for the pages after
  // it.
  if (Drawing() && !FirstOfBlock && FGrid.OnPrintPage) FGrid.OnPrintPage(&FGrid, FCanvas, FPage, FPageWidth, FPageHeight);
  return true;
}

int TGridPrintEngine::RowHeight(int ARow) {
  // Only the last row's height is kept, which serves the fit check and the row that is printed
  // right after it.
  if (FLastRowHeight && FLastRowHeight->first == ARow) return FLastRowHeight->second;
  int height = 0;
  if (FSettings.NoAutoSizeRow) {
    // Without auto sizing, the screen height is scaled less 4: at 96 ppi, 20 pixels becomes 53 - 4
    // = 49.
    height = RoundInt(FGrid.RowHeights(ARow) * FScale) - 4;
  } else if (FSettings.UseFixedHeight) {
    height = FSettings.FixedHeight;
  } else {
    int lastSpanning = 0;
    bool any = false;
    for (int c = FRange.Left; c <= FRange.Right; ++c) {
      const int real = FGrid.RealColIndex(c);
      if (FGrid.IsMergedNonBaseCell(real, ARow)) continue;
      const int h = MeasureCell(c, ARow).Y;
      if (FGrid.CellSpan(real, ARow).Y > 0) {
        lastSpanning = h;
        continue;
      }
      any = true;
      height = std::max(height, h);
    }
    // A row holding only spanning cells takes the last spanning cell's height.
    if (!any) height = lastSpanning;
    // An eighth is added as spacing: 80 becomes 90. Only auto-sized rows are passed to
    // OnPrintSetRowHeight.
    height += height / 8;
    if (FGrid.OnPrintSetRowHeight) FGrid.OnPrintSetRowHeight(&FGrid, ARow, height);
  }
  FLastRowHeight = std::make_pair(ARow, height);
  return height;
}

int TGridPrintEngine::Run() {
  // Outside a cell the grid's factor is 1.0, also when a print hook throws inside one.
  struct TScaleReset {
    TRivErodovOzar& Grid;
    ~TScaleReset() { Grid.Fontscalefactor = 1.0; }
  } reset{FGrid};
  // The order matters: MeasureColumns needs FScale from SetUp, and FitToPage needs the widths it
  // measures.
  SetUp();
  MeasureColumns();
  FitToPage();
  const int fixedRows = FGrid.FixedRows();
  const int fixedCols = FGrid.FixedCols();
  FPage = 1;
  int first = FRange.Left;
  while (first <= FRange.Right && !FCancelled && !FStopped) {
    ++FBlock;
    const int last = LayoutBlock(first);
    // Whether page numbers carry a block number is decided from the first block alone.
    if (FBlock == 1) FMultiBlock = last < FRange.Right;
    FPageInBlock = 0;
    if (Drawing() && FGrid.OnPrintPage) FGrid.OnPrintPage(&FGrid, FCanvas, FPage, FPageWidth, FPageHeight);
    bool pageStart = false;
    auto startPage = [&]() {
      StartPage();
      pageStart = true;
    };
    startPage();
    int row = FRange.Top;
    while (row <= FRange.Bottom) {
      if (pageStart) FPageFirstRow = row;
      // Fixed rows head every page that does not begin with them.
      if (pageStart && row != 0 && (!FVeryFirstPage || FRange.Top >= fixedRows) && FSettings.RepeatFixedRows &&
          fixedRows > 0 && row >= fixedRows) {
        for (int r = 0; r < fixedRows; ++r) {
          if (FRepeatCols) PrintRow(FY, 0, fixedCols - 1, r, FFixedPositions);
          FY -= PrintRow(FY, first, last, r, FGrid.Indents);
        }
      }
      pageStart = false;
      // A range that covers every row from the fixed rows to the footers reports rows as new rows;
      // any other range reports them as selected rows.
      const bool fullRange = FRange.Top <= fixedRows && FRange.Bottom >= FGrid.RowCount() - 1 - FGrid.FixedFooters();
      FGrid.ExportNotification(fullRange ? esExportNewRow : esExportSelRow, row);
      if (RowPrinted(row)) {
        if (FRepeatCols) PrintRow(FY, 0, fixedCols - 1, row, FFixedPositions);
        FY -= PrintRow(FY, first, last, row, FGrid.Indents);
      }
      FRowsBottom = FY;
      const int next = row + 1;
      bool forced = false;
      if (FGrid.OnPrintNewPage) FGrid.OnPrintNewPage(&FGrid, next, forced);
      const bool exhausted = next > FRange.Bottom;
      // The page is full when the next row would reach into the footer. With page height -2800 and
      // footer 140 the limit is -2660, so at FY -2600 a next row of 80 reaches -2680 and breaks
      // the page.
      const bool full = !exhausted && FY - RowHeight(next) < FPageHeight + FFooterHeight;
      if (full || exhausted || forced) {
        if (Drawing() && FGrid.OnPrintPageDone)
          FGrid.OnPrintPageDone(&FGrid, FCanvas, next, FY, FPage, FPageWidth, FPageHeight);
        if (Drawing() && FGrid.OnPrintCancel) FGrid.OnPrintCancel(&FGrid, FPage, FCancelled);
      }
      // Cancelling or running out of rows leaves the page to the FinishPage after the loop.
      if (FCancelled || exhausted) break;
      if (full || forced) {
        FinishPage();
        BeginNewPage(false);
        if (FStopped) break;
        startPage();
      }
      row = next;
    }
    FinishPage();
    first = last + 1;
    if (first <= FRange.Right && !FCancelled && !FStopped) BeginNewPage(true);
  }
  // The callers take this count of finished pages as the job's page count.
  return FPagesDone;
}
