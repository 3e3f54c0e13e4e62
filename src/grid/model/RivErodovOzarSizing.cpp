// Automatic sizing of columns and rows to their contents, and of the control to its cells.
#include <algorithm>
#include <cmath>

#include "classlib/Canvas.h"
#include "classlib/Gdi.h"
#include "classlib/GraphicsObjects.h"
#include "grid/base/ZudAzud.h"
#include "grid/editing/RivInplaceEdit.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/paint/ControlLook.h"

namespace {

// The foundation's limit rule: equal limits clamp nothing; a positive minimum and maximum
// bound the value.
int Clamp(int Value, int Min, int Max) {
  if (Min == Max) return Value;
  if (Min > 0 && Value < Min) return Min;
  if (Max > 0 && Value > Max) return Max;
  return Value;
}

// The lines of a cell text (CR LF, CR or LF each end one).
std::vector<String> TextLines(const String& Text) {
  std::vector<String> lines;
  GridCSV::ForEachLine(Text, [&](size_t Begin, size_t End) {
    lines.emplace_back(Text, Begin, End - Begin);
    return true;
  });
  if (lines.empty()) lines.emplace_back();
  return lines;
}

}  // namespace

int TRivErodovOzar::ClampColWidth(int Value) const { return Clamp(Value, MinColWidth, MaxColWidth); }

int TRivErodovOzar::ClampRowHeight(int Value) const { return Clamp(Value, MinRowHeight, MaxRowHeight); }

// The class library's measuring canvas, in the grid's font.
TCanvas* TRivErodovOzar::MeasureCanvas() {
  TCanvas* canvas = MeasuringCanvas();
  canvas->Font()->Assign(Font());
  return canvas;
}

namespace {
// The measuring canvas in the font cell (ACol real, ARow) is drawn in: fixed cells in the fixed
// font (the footer rows and the right fixed columns too), every cell then in its own (its
// properties', and what OnGetCellColor makes of it), ZoomPoints points larger.
TCanvas* CellFontCanvas(TRivErodovOzar& Grid, TCanvas* Canvas, int ACol, int ARow, int ZoomPoints) {
  const int dcol = Grid.DisplColIndex(ACol);
  const bool fixed = ARow < Grid.FixedRows() || dcol < Grid.FixedCols() || Grid.IsFixed(dcol, ARow);
  if (fixed) Canvas->Font()->Assign(Grid.FixedFont());
  TBrush brush;
  Grid.GetCellColor(ACol, ARow, fixed ? TGridDrawState{gdFixed} : TGridDrawState{}, &brush, Canvas->Font());
  if (ZoomPoints != 0) Canvas->Font()->SetSize(Canvas->Font()->Size() + ZoomPoints);
  return Canvas;
}
}  // namespace

// HTML and rich text are not drawn as their characters: they are measured as the painter
// draws them (the inplace editor's text, while it edits the cell, is plain).
bool TRivErodovOzar::MeasuredAsDrawn(int ACol, int ARow) {
  const String text = SizedCellText(ACol, ARow);
  if (text != GetFormattedCellText(ACol, ARow)) return false;
  int kind = CellTextKind(text, EnableHTML);
  if (kind == 3) kind = CellTextKind(GetCalculatedCellText(ACol, ARow), EnableHTML);
  return kind == 1 || kind == 2;
}

TSize TRivErodovOzar::MeasureText(int ACol, int ARow, int ZoomPoints) {
  if (ZoomPoints == FZoomFactor && MeasuredAsDrawn(ACol, ARow)) return GetCellTextSize(ACol, ARow, false, false);
  TCanvas* canvas = CellFontCanvas(*this, MeasureCanvas(), ACol, ARow, ZoomPoints);
  TSize size{0, 0};
  const std::vector<String> lines = TextLines(SizedCellText(ACol, ARow));
  for (const String& line : lines) size.cx = std::max(size.cx, canvas->TextWidth(line));
  size.cy = static_cast<int>(lines.size()) * canvas->TextHeight("gh");
  return size;
}

// The height of a cell's text wrapped at its column's width, as a wrapping grid draws it.
int TRivErodovOzar::WrappedTextHeight(int ACol, int ARow, int ZoomPoints) {
  const int real = RealColIndex(ACol);
  if (ZoomPoints == FZoomFactor && MeasuredAsDrawn(real, ARow)) return GetCellTextSize(real, ARow, false, false).cy;
  const int lines = MeasureText(real, ARow, ZoomPoints).cy;  // sets the canvas font, at least one line high
  TCanvas* canvas = MeasuringCanvas();
  const int width = std::max(1, ColWidths(ACol) - MarginX() - 2 * GridLineWidth() - 2);
  TRect calc = Rect(0, 0, width, 0);
  DrawTextEx(canvas, SizedCellText(real, ARow), -1, &calc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
  return std::max(lines, calc.Bottom - calc.Top);
}

int TRivErodovOzar::MarginX() const { return XYOffsetTopLeftOnly ? XYOffset().X : 2 * XYOffset().X; }

int TRivErodovOzar::MarginY() const { return XYOffsetTopLeftOnly ? XYOffset().Y : 2 * XYOffset().Y; }

void TRivErodovOzar::DoAutoSizeCol(int ACol, bool GrowOnly) {
  int from = 0, to = RowCount() - 1;
  if (FColumnSize->Rows == arNormal) {
    from = FixedRows();
    to = RowCount() - FixedFooters() - 1;
  } else if (FColumnSize->Rows == arFixed) {
    to = FixedRows() - 1;
  }
  const int real = RealColIndex(ACol);
  // The filter button stands in the filter row's cell when that row is the first measured.
  const bool filterButton = FilterDropDownAuto && from == FFilterDropDownRow && BuildColumnFilterList(real);
  const bool comboButtons = ControlLook()->DropDownAlwaysVisible();
  int largest = 0;
  for (int r = from; r <= to; ++r) {
    if (IsXMergedCell(real, r)) continue;
    // A graphic beside the text adds its width; one that fills the cell counts on its own.
    const TCellGraphic* graphic = GetCellGraphic(real, r);
    const int graphicWidth = graphic != nullptr ? GetCellGraphicSize(real, r).X : 0;
    if (graphic != nullptr && graphic->CellHAlign == haFull) {
      // Its own width: on screen it is widened to the cell, and sizing the column to that would
      // widen the column again on every call.
      const int own = GetCellGraphicSizeScaled(real, r, 1.0, ColWidths(ACol), RowHeights(r)).X;
      largest = std::max(largest, own - 2 * GridLineWidth() - XYOffset().X - 2);
      continue;
    }
    int width = graphicWidth + MeasureText(real, r, FZoomFactor).cx;
    // Room for the buttons the cell shows beside its text.
    if (comboButtons && HasComboBox(real, r)) width += 16;
    if (filterButton && r == from) width += 12;
    largest = std::max(largest, width);
  }
  const int needed = MarginX() + largest + 2 * GridLineWidth() + 2;
  if (GrowOnly && ColWidths(ACol) >= needed) return;
  int width = needed;
  DoUpdateAutoSizedColumn(ACol, width);
  SetColWidths(ACol, ClampColWidth(width));
}

void TRivErodovOzar::DoAutoSizeRow(int ARow, bool GrowOnly) {
  // A row growing under an open editor until the rows no longer all fit: the editor is shown
  // again (the grid may scroll it into view) with the caret at the end of its text.
  const auto allRowsShown = [this] { return VisibleRowCount() + FixedRows() >= RowCount(); };
  TRivInplaceEdit* edit = NormalEdit();
  const bool showAgain = allRowsShown() && edit != nullptr && edit->Visible() && FSizeWhileTyping->Height;
  int largest = 0;
  for (int c = 0; c < ColCount(); ++c) {
    const int real = RealColIndex(c);
    // A block merged across rows is left out, its base cell too: its text has all its rows;
    // a covered cell needs nothing.
    if (IsYMergedCell(real, ARow) || !IsBaseCell(real, ARow) || IsIgnoredColumn(real)) continue;
    // Rows are sized for the font as drawn, zoom included.
    const int textHeight = WordWrap() ? WrappedTextHeight(c, ARow, FZoomFactor) : MeasureText(real, ARow, FZoomFactor).cy;
    const TCellGraphic* graphic = GetCellGraphic(real, ARow);
    if (graphic == nullptr) {
      largest = std::max(largest, textHeight);
      continue;
    }
    const TCellType type = graphic->CellType;
    // Check boxes and radio buttons keep the default row height.
    if (type == ctCheckBox || type == ctDataCheckBox || type == ctVirtCheckBox || type == ctRadioButton) {
      largest = std::max(largest, DefaultRowHeight());
      continue;
    }
    int graphicHeight = GetCellGraphicSize(real, ARow).Y;
    if (graphic->CellVAlign == vaFull) graphicHeight = Cells(real, ARow).empty() ? DefaultRowHeight() : 0;
    largest = std::max(largest, textHeight + graphicHeight);
  }
  int needed = MarginY() + largest + 2 * GridLineWidth();
  if (XYOffsetTopLeftOnly) needed += 2;
  if (GrowOnly && RowHeights(ARow) >= needed) return;
  SetRowHeights(ARow, ClampRowHeight(needed));
  if (showAgain && !allRowsShown()) {
    ShowInplaceEdit();
    if (edit->Visible()) {
      edit->SetSelStart(static_cast<int>(edit->Text().size()));
      edit->SetSelLength(0);
    }
  }
}

void TRivErodovOzar::AutoSizeCol(int ACol, int Padding) {
  DoAutoSizeCol(ACol, SizeGrowOnly);
  if (Padding != 0) SetColWidths(ACol, ClampColWidth(ColWidths(ACol) + Padding));
}

void TRivErodovOzar::GrowBlockToText(int ACol, int ARow) {
  const TRect block = ShownFullCell(ACol, ARow);
  const TPoint base = BaseCell(RealColIndex(ACol), ARow);
  const int needed = MarginX() + MeasureText(base.X, base.Y, FZoomFactor).cx + 2 * GridLineWidth() + 2;
  int width = 0;
  for (int c = block.Left; c <= block.Right; ++c) width += ColWidths(c);
  if (width < needed) SetColWidths(block.Right, ClampColWidth(ColWidths(block.Right) + needed - width));
}

void TRivErodovOzar::AutoSizeColumns(bool DoFixedCols, int Padding) {
  const int first = DoFixedCols ? 0 : FixedCols();
  const int last = DoFixedCols ? ColCount() - 1 : ColCount() - VisibleFixedRightCols() - 1;
  for (int c = first; c <= last; ++c) AutoSizeCol(c, Padding);
}

void TRivErodovOzar::AutoSizeRow(int ARow, int Padding) {
  DoAutoSizeRow(ARow, SizeGrowOnly);
  if (Padding != 0) SetRowHeights(ARow, ClampRowHeight(RowHeights(ARow) + Padding));
}

void TRivErodovOzar::SizeRowToLines(int ARow, int Lines, int Padding) {
  // The lines are those of the font the row's first data cell is drawn in.
  TCanvas* canvas = CellFontCanvas(*this, MeasureCanvas(), RealColIndex(FixedCols()), ARow, FZoomFactor);
  const int h = canvas->TextHeight("gh");
  SetRowHeights(ARow, ClampRowHeight(Padding + Lines * (h + h / 8)));
}

void TRivErodovOzar::AutoSizeRows(bool DoFixedRows, int Padding) {
  if (RowCount() <= 0) return;
  const int first = DoFixedRows ? 0 : FixedRows();
  ExportNotification(esExportStart, first);
  for (int r = first; r < RowCount(); ++r) {
    ExportNotification(esExportNextRow, r);
    if (WordWrap()) {
      AutoSizeRow(r, Padding);
    } else {
      int lines = 1;
      for (int c = 0; c < ColCount(); ++c) lines = std::max(lines, static_cast<int>(TextLines(Cells(RealColIndex(c), r)).size()));
      SizeRowToLines(r, Multilinecells ? lines : 1, Padding);
    }
  }
  ExportNotification(esExportDone, -1);
  ApplyScrollBarAlways(true);
}

void TRivErodovOzar::AutoSizeCells(bool DoFixedCells, int PaddingX, int PaddingY) {
  TUpdateBlock block(this);
  const int firstCol = DoFixedCells ? 0 : FixedCols();
  const int firstRow = DoFixedCells ? 0 : FixedRows();
  for (int c = firstCol; c < ColCount(); ++c) {
    const int real = RealColIndex(c);
    int running = SizeGrowOnly ? ColWidths(c) : 0;
    for (int r = firstRow; r < RowCount(); ++r) {
      // Measured in the font as drawn, zoom included.
      const TSize text = MeasureText(real, r, FZoomFactor);
      // A graphic stands beside or above the text and needs its own room.
      const TPoint graphic = GetCellGraphic(real, r) != nullptr ? GetCellGraphicSize(real, r) : TPoint{0, 0};
      const int width = text.cx + graphic.X + PaddingX + XYOffset().X;
      const int height = text.cy + graphic.Y + PaddingY + XYOffset().Y;
      if (!IsXMergedCell(real, r) && width > running) {
        const int clamped = ClampColWidth(width);
        if (clamped > running) {
          running = clamped;
          SetColWidths(c, clamped);
        }
      }
      if (!IsYMergedCell(real, r) && ClampRowHeight(height) > RowHeights(r)) SetRowHeights(r, ClampRowHeight(height));
    }
  }
}

void TRivErodovOzar::AutoFitColumns(bool DoFixedCells) {
  const bool rowsFit = [this] {
    int64_t sum = 0;
    for (int r = 0; r < RowCount(); ++r) sum += RowHeights(r) + GridLineWidth();
    return sum <= ClientHeight();
  }();
  // A vertical bar kept always takes its width as one that the rows need does.
  const bool keptBar = FScrollBarAlways == saVert || FScrollBarAlways == saBoth;
  const int s = keptBar || ((ScrollBars() == ssVertical || ScrollBars() == ssBoth) && !rowsFit) ? ScrollWidth : 0;
  const int b = 0;  // the grid draws no border of its own
  int first = 0, last = ColCount() - 1;
  int64_t available = Width();
  if (!DoFixedCells) {
    first = FixedCols();
    last = ColCount() - VisibleFixedRightCols() - 1;
    for (int c = 0; c < first; ++c) available -= ColWidths(c);
    for (int c = last + 1; c < ColCount(); ++c) available -= ColWidths(c);
  }
  int64_t allowance = 0;
  if (Options().Contains(goVertLine))
    allowance = int64_t{GridLineWidth()} * (ColCount() - FixedCols() - VisibleFixedRightCols());
  if (Options().Contains(goFixedVertLine) && DoFixedCells) allowance += FixedCols() + FixedRightCols();

  if (ColCount() < 2) {
    SetColWidths(0, Width() - s - 5);
    return;
  }
  const int n = last - first + 1;
  if (n <= 0) return;
  int64_t sum = 0;
  for (int c = first; c <= last; ++c) sum += ColWidths(c);
  const int64_t target = available - s - b;
  if (sum == target || sum <= 0) return;
  const double f = static_cast<double>(target - allowance) / sum;
  double t = 0;
  for (int c = first; c <= last; ++c) t += std::nearbyint(f * ColWidths(c));
  int64_t newSum = 0;
  for (int c = first; c <= last; ++c) {
    const int w = static_cast<int>(std::nearbyint(ColWidths(c) * t / sum));
    SetColWidths(c, w);
    newSum += w;
  }
  int64_t rest = target - newSum;
  if (rest > n && n > 1) {
    const int64_t each = rest / n;
    for (int c = first; c <= last; ++c) SetColWidths(c, ExtentSum(ColWidths(c) + each));
    rest -= n * each;
  }
  // The last pixels go to the widest column of the range (the earliest on a tie).
  int widest = first;
  for (int c = first + 1; c <= last; ++c)
    if (ColWidths(c) > ColWidths(widest)) widest = c;
  SetColWidths(widest, ExtentSum(ColWidths(widest) + rest));
}

void TRivErodovOzar::SizeToCols() {
  int64_t sum = 0;
  for (int c = 0; c < ColCount(); ++c) sum += ColWidths(c) + GridLineWidth();
  SetWidth(ExtentSum(Width() - ClientWidth() + sum));
}

void TRivErodovOzar::SizeToRows() {
  int64_t sum = 0;
  for (int r = 0; r < RowCount(); ++r) sum += RowHeights(r) + GridLineWidth();
  SetHeight(ExtentSum(Height() - ClientHeight() + sum));
}

void TRivErodovOzar::SizeToCells() {
  const TScrollStyle bars = ScrollBars();
  SetScrollBars(ssNone);
  SizeToCols();
  SizeToRows();
  SetScrollBars(bars);
}
