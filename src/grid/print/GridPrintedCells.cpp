// What one cell looks like on a printed or previewed page: its measured size, its fill,
// text and border lines; with the grid's small printing operations (font height mapping,
// text margins, line counts).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "classlib/Bitmap.h"
#include "classlib/Forms.h"
#include "classlib/StringList.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/GridCellDrawer.h"
#include "grid/base/ZudAzudDraw.h"
#include "grid/base/RivObjLists.h"
#include "classlib/Picture.h"
#include "classlib/ImgList.h"
#include "classlib/RichText.h"
#include "classlib/SysUtils.h"
#include "classlib/TextCarets.h"
#include "grid/base/HTMLEngine.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/paint/GridHTMLSources.h"
#include "grid/base/ZudAzud.h"
#include "grid/print/GridPrintEngine.h"

namespace {

// The lines of a text as a multi-line cell shows them: CR LF, CR or LF ends a line, and a
// break at the very end of the text starts no further line.
std::vector<String> SplitLines(const String& Text) {
  std::vector<String> lines;
  size_t start = 0;
  while (true) {
    const size_t end = Text.find_first_of("\r\n", start);
    if (end == String::npos) {
      if (start < Text.size() || lines.empty()) lines.push_back(Text.substr(start));
      return lines;
    }
    lines.push_back(Text.substr(start, end - start));
    start = end + (Text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
}

bool IsCheckBox(TCellType T) {
  return T == ctCheckBox || T == ctDataCheckBox || T == ctVirtCheckBox || T == ctRowCheckBox;
}

uint32_t HorizontalFlag(TAlignment HA) {
  return HA == taRightJustify ? DT_RIGHT : HA == taCenter ? DT_CENTER : DT_LEFT;
}

}  // namespace

int TRivErodovOzar::MapFontHeight(int PointSize) const {
  return -static_cast<int>(PointSize * 254.0 / 72.0 * Fontscalefactor);
}

// Widened first: the product of a large height and 72 leaves the integer range.
int TRivErodovOzar::MapFontSize(int Height) { return static_cast<int>(static_cast<int64_t>(Height) * 72 / 254); }

int TRivErodovOzar::GetVertTextOffset() const { return XYOffsetTopLeftOnly ? XYOffset().Y : 2 * XYOffset().Y; }

int TRivErodovOzar::GetHorzTextOffset() const { return XYOffsetTopLeftOnly ? XYOffset().X : 2 * XYOffset().X; }

// Characters as shown: a UTF-8 text counts its characters, any other text (a file from a
// Windows machine, shown as Windows-1252) its bytes.
int TRivErodovOzar::MaxColumnTextLength(int ACol) {
  size_t longest = 0;
  for (int r = 0; r < RowCount(); ++r) {
    const String text = GetSavedCellText(ACol, r);
    const bool utf8 = IsValidUtf8(text);
    for (const String& line : SplitLines(text)) {
      const size_t length =
          utf8 ? static_cast<size_t>(std::count_if(line.begin(), line.end(), [](char C) { return !IsUtf8Continuation(C); }))
               : line.size();
      longest = std::max(longest, length);
    }
  }
  return static_cast<int>(longest);
}

int TRivErodovOzar::RowLineCount(int ARow) {
  if (!Multilinecells) return 1;
  size_t most = 1;
  // The shown columns, each read in its real column.
  for (int c = 0; c < ColCount(); ++c) most = std::max(most, SplitLines(Cells(RealColIndex(c), ARow)).size());
  return static_cast<int>(most);
}

// A wide text is the text it shows, and that text's own kind decides how it is measured and
// printed, as on the screen: a search's highlight in it is mark-up, neither printed nor measured
// as characters.
int TGridPrintEngine::RawText(int ACol, int ARow, String& Text) {
  const int rcol = FGrid.RealColIndex(ACol);
  Text = FGrid.GetFormattedCellText(rcol, ARow);
  int kind = CellTextKind(Text, FGrid.EnableHTML);
  if (kind == 3) {
    Text = FGrid.GetCalculatedCellText(rcol, ARow);
    kind = CellTextKind(Text, FGrid.EnableHTML);
  }
  if (kind == 5) {
    Text = WideToUtf8(DecodeWideText(Text));
    kind = CellTextKind(Text, FGrid.EnableHTML);
  }
  return kind;
}

String TGridPrintEngine::PrintedText(int ACol, int ARow) {
  // A radio group or progress bar shows the cell's value itself, and so do a data check box
  // and a data image, whose value is the cell's text.
  if (FSettings.PrintGraphics) {
    if (const TCellGraphic* graphic = FGrid.GetCellGraphic(FGrid.RealColIndex(ACol), ARow);
        graphic != nullptr && (graphic->CellType == ctRadio || graphic->CellType == ctProgress))
      return String();
    if (FGrid.HasDataGraphic(FGrid.RealColIndex(ACol), ARow)) return String();
  }
  String text;
  const int kind = RawText(ACol, ARow, text);
  if (kind == 1) text = HTMLToPlainText(text);
  if (kind == 2) {
    text = RichPlainText(ReadRTF(text, TRichRun{}), "\r\n");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  }
  if (FGrid.URLShow() && !FGrid.URLFull() && IsURL(text)) StripURLProtocol(text);
  return text;
}

void TGridPrintEngine::CellFont(int ACol, int ARow, TFont* Font, TBrush* Brush, TAlignment& HA, TVAlignment& VA,
                                bool& WW, TColor* ColorTo, TCellGradientDirection* Direction) {
  TGridDrawState state;
  TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
  TCellGradientDirection gd = GradientVertical;
  WW = FGrid.WordWrap();
  FGrid.GetVisualProperties(ACol, ARow, state, true, false, true, Brush, colorTo, mirror, mirrorTo, Font, HA, VA, WW,
                            gd);
  if (ColorTo != nullptr) *ColorTo = colorTo;
  if (Direction != nullptr) *Direction = gd;
  Font->SetHeight(FGrid.MapFontHeight(Font->Size()));
}

TPoint TGridPrintEngine::MeasureCell(int ACol, int ARow) {
  TFont font;
  TBrush brush;
  TAlignment ha = taLeftJustify;
  TVAlignment va = vtaTop;
  bool ww = false;
  FGrid.Fontscalefactor = FFontScale;
  CellFont(ACol, ARow, &font, &brush, ha, va, ww);
  FGrid.Fontscalefactor = 1.0;
  FCanvas->SetFont(&font);
  String text = PrintedText(ACol, ARow);
  if (text.empty()) text = "gh";
  TPoint size;
  if (ww && FSettings.NoAutoSize) {
    const int width = ACol < static_cast<int>(FGrid.MaxWidths.size()) ? FGrid.MaxWidths[static_cast<size_t>(ACol)] : 0;
    TRect r{0, 0, width, 0};
    size.Y = FCanvas->DrawText(text, r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL);
    size.X = width;
  } else {
    const std::vector<String> lines = SplitLines(text);
    for (const String& line : lines) size.X = std::max(size.X, FCanvas->TextWidth(line));
    size.Y = static_cast<int>(lines.size()) * FCanvas->TextHeight("gh");
  }
  // HTML takes the room its own renderer needs: bold runs are wider than the plain text.
  if (String raw; RawText(ACol, ARow, raw) == 1) {
    const int screenWidth = FGrid.ColWidths(ACol) + 12;
    const int width = FSettings.NoAutoSize
                          ? static_cast<int>(std::lround(screenWidth * FCanvas->PixelsPerInch() / 96.0))
                          : 1 << 20;
    THTMLRenderResult result;
    InDeviceUnits(FCanvas->DPtoLP(TRect{0, 0, width, 1 << 20}), [&](const TRect& R) {
      THTMLRenderParams params;
      TGridHTMLSources sources(FGrid);
      sources.Apply(params);
      params.Printing = true;
      params.MeasureOnly = true;
      params.WordWrap = FSettings.NoAutoSize;
      params.ResolutionFactor = FCanvas->PixelsPerInch() / 96.0;
      RenderHTMLText(FCanvas, raw, R, params, result);
    });
    const TPoint origin = FCanvas->DPtoLP(TPoint{0, 0});
    const TPoint extent = FCanvas->DPtoLP(TPoint{result.Width, result.Height});
    size.X = std::abs(extent.X - origin.X);
    size.Y = std::abs(extent.Y - origin.Y);
  }
  // A rotated cell needs the box around its turned text.
  if (int angle = 0; FGrid.IsRotated(FGrid.RealColIndex(ACol), ARow, angle) && angle % 360 != 0) {
    const double a = angle * M_PI / 180.0;
    const double w = size.X, h = size.Y;
    size.X = static_cast<int>(std::lround(std::abs(w * std::cos(a)) + std::abs(h * std::sin(a))));
    size.Y = static_cast<int>(std::lround(std::abs(w * std::sin(a)) + std::abs(h * std::cos(a))));
  }
  if (FSettings.PrintGraphics) {
    const TPoint graphic = GraphicSize(ACol, ARow);
    size.X += graphic.X;
    size.X = std::max(size.X, graphic.X);
    size.Y = std::max(size.Y, graphic.Y);
  }
  if (FGrid.OnCustomCellSize) FGrid.OnCustomCellSize(&FGrid, FCanvas, FGrid.RealColIndex(ACol), ARow, size, true);
  return size;
}

int TGridPrintEngine::PrintRow(int Y, int FirstCol, int LastCol, int ARow, const std::vector<int>& Positions) {
  const int height = PrintedRowHeight(ARow);
  if (!Drawing() || !PageInRange()) return height;
  for (int c = FirstCol; c <= LastCol; ++c)
    if (ColPrinted(c)) PrintCell(c, ARow, Y, FirstCol, LastCol, Positions);
  return height;
}

void TGridPrintEngine::PrintCell(int ACol, int ARow, int Y, int FirstCol, int LastCol,
                                 const std::vector<int>& Positions) {
  // A merged block prints once, as its base cell, at the first of its cells the page shows: where
  // the block starts, or where a page break, the range's start, a column block or the selection
  // that picks the printed rows and columns lets it begin.
  // Columns here are shown ones; a hidden column inside a block narrows it.
  // Fixed rows repeated at a page's head print apart from the page's own rows: a block reaching
  // from them into the data rows takes only its fixed rows there.
  const TRect block = FGrid.ShownFullCell(ACol, ARow);
  const bool repeated = ARow < FPageFirstRow;
  const int lastRow = std::min(repeated ? FGrid.FixedRows() - 1 : static_cast<int>(block.Bottom), FRange.Bottom);
  const int lastCol = std::min(static_cast<int>(block.Right), LastCol);
  auto rowShown = [&](int Row) { return repeated || RowPrinted(Row); };
  int firstRow = repeated ? static_cast<int>(block.Top) : std::max(static_cast<int>(block.Top), FPageFirstRow);
  while (firstRow < ARow && !rowShown(firstRow)) ++firstRow;
  int firstCol = std::max(static_cast<int>(block.Left), FirstCol);
  while (firstCol < ACol && !ColPrinted(firstCol)) ++firstCol;
  if (firstRow != ARow || firstCol != ACol) return;
  // The cell whose content is printed: the block's base.
  const int cellRow = block.Top;
  const int cellCol = block.Left;
  const TPoint span{block.Right - block.Left, lastRow - ARow};
  TRect r{Positions[static_cast<size_t>(ACol)], Y, Positions[static_cast<size_t>(lastCol + 1)], Y};
  for (int row = ARow; row <= lastRow; ++row)
    if (rowShown(row)) r.Bottom -= PrintedRowHeight(row);
  // A cell that would run into the footer is cut at the row and loses its bottom line.
  const bool cut = r.Bottom < FPageHeight + FFooterHeight && span.Y > 0;
  if (cut) r.Bottom = Y - PrintedRowHeight(ARow);

  TCellBorders sides;
  switch (FSettings.Borders) {
    case TPrintBorders::pbSingle:
    case TPrintBorders::pbDouble: sides = TCellBorders{cbLeft, cbTop, cbRight, cbBottom}; break;
    case TPrintBorders::pbHorizontal:
    case TPrintBorders::pbAroundHorizontal: sides = TCellBorders{cbTop, cbBottom}; break;
    case TPrintBorders::pbVertical:
    case TPrintBorders::pbAroundVertical: sides = TCellBorders{cbLeft, cbRight}; break;
    default: break;
  }
  TPen pen;
  pen.SetWidth(1);
  pen.SetColor(FSettings.BorderColor);
  FGrid.GetCellPrintBorder(FGrid.RealColIndex(cellCol), cellRow, &pen, sides);
  if (cut) sides -= cbBottom;

  TFont font;
  TBrush brush;
  TAlignment ha = taLeftJustify;
  TVAlignment va = vtaTop;
  bool ww = false;
  TColor colorTo = clNone;
  TCellGradientDirection direction = GradientVertical;
  FGrid.Fontscalefactor = FFontScale;
  CellFont(cellCol, cellRow, &font, &brush, ha, va, ww, &colorTo, &direction);
  FGrid.Fontscalefactor = 1.0;
  const int penWidth = FMode == pmPreview ? pen.Width() : std::max(1, static_cast<int>(std::lround(pen.Width() * FScale)));

  TRect fill = r;
  if (!sides.Contains(cbLeft)) fill.Left += 2 * penWidth;
  if (!sides.Contains(cbTop)) fill.Top -= 2 * penWidth;
  if (brush.Color() != clNone && colorTo != clNone && colorTo != brush.Color()) {
    // The page's y grows upwards, so a top-to-bottom gradient runs from the lower edge.
    const bool horizontal = direction == GradientHorizontal;
    DrawGradient(FCanvas, horizontal ? brush.Color() : colorTo, horizontal ? colorTo : brush.Color(), horizontal,
                 fill, 64);
    FCanvas->Pen()->SetStyle(psSolid);
  } else if (brush.Color() != clNone) {
    FCanvas->SetBrush(&brush);
    FCanvas->Brush()->SetStyle(bsSolid);
    FCanvas->FillRect(fill);
  }

  FCanvas->SetFont(&font);
  FCanvas->Brush()->SetStyle(bsClear);
  const String text = PrintedText(cellCol, cellRow);
  const int margin = static_cast<int>(std::lround(2 * FScale));
  TRect textRect{r.Left + margin, r.Top - FGap, r.Right - margin, r.Bottom + FGap};
  const std::vector<String> lines = SplitLines(text);
  TCellGraphic* graphic = FSettings.PrintGraphics ? FGrid.GetCellGraphic(FGrid.RealColIndex(cellCol), cellRow) : nullptr;
  TRect place{};
  if (graphic != nullptr) place = GraphicPlace(cellCol, cellRow, *graphic, r, text.empty(), ha, textRect);
  String raw;
  const int kind = RawText(cellCol, cellRow, raw);
  int angle = 0;
  const int rcol = FGrid.RealColIndex(cellCol);
  if (!text.empty() && FGrid.IsRotated(rcol, cellRow, angle)) {
    InDeviceUnits(textRect, [&](const TRect& R) { FGrid.DrawRotatedText(FCanvas, rcol, cellRow, R, angle, va, ha); });
  } else if (!text.empty() && kind == 1) {
    InDeviceUnits(textRect, [&](const TRect& R) {
      THTMLRenderParams params;
      TGridHTMLSources sources(FGrid);
      sources.Apply(params);
      params.Printing = true;
      params.WordWrap = ww && FSettings.NoAutoSize;
      params.ResolutionFactor = FCanvas->PixelsPerInch() / 96.0;
      params.LinkColor = FGrid.URLColor();
      THTMLRenderResult result;
      RenderHTMLText(FCanvas, raw, R, params, result);
    });
  } else if (!text.empty() && kind == 2) {
    InDeviceUnits(textRect, [&](const TRect& R) { FGrid.DrawRichCell(rcol, cellRow, R, FCanvas); });
  } else if (!text.empty()) {
    if (ww && FSettings.NoAutoSize) {
      FCanvas->DrawText(text, textRect, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL | HorizontalFlag(ha));
    } else if (lines.size() == 1) {
      const uint32_t vflag = va == vtaCenter ? DT_VCENTER : va == vtaBottom ? DT_BOTTOM : DT_TOP;
      uint32_t format = DT_SINGLELINE | DT_NOPREFIX | DT_EDITCONTROL | HorizontalFlag(ha) | vflag;
      TRect line = textRect;
      if (FGrid.EnhTextSize && FSettings.NoAutoSize) {
        format |= DT_END_ELLIPSIS;
        // The page's y grows upwards: the offset moves the line down from the cell's top.
        line.Left = r.Left + static_cast<int>(std::lround(FGrid.XYOffset().X * FScale));
        line.Top = r.Top - static_cast<int>(std::lround(FGrid.XYOffset().Y * FScale));
      }
      FCanvas->DrawText(text, line, format);
    } else {
      const int lineHeight = FPrintTextHeight + FSettings.RowSpacing + (FPrintTextHeight + FSettings.RowSpacing) / 8;
      const int lineStep = FCanvas->TextHeight("gh");
      const int free = (textRect.Top - textRect.Bottom) - static_cast<int>(lines.size()) * lineStep;
      int y = textRect.Top;
      if (block.Right == block.Left && block.Bottom == block.Top && free > 0) y -= va == vtaCenter ? free / 2 : va == vtaBottom ? free : 0;
      for (const String& line : lines) {
        const int w = FCanvas->TextWidth(line);
        int x = textRect.Left;
        if (ha == taRightJustify) x = textRect.Right - w;
        else if (ha == taCenter) x = (textRect.Left + textRect.Right - w) / 2;
        FCanvas->TextOut(x, y, line);
        y -= std::max(lineHeight, lineStep);
      }
    }
  }
  FCanvas->Brush()->SetStyle(bsSolid);
  if (graphic != nullptr) PrintGraphic(*graphic, place, textRect, cellCol, cellRow, brush.Color());
  if (FGrid.OnCustomCellDraw) {
    TGridDrawState state;
    if (cellCol < FGrid.FixedCols() || cellRow < FGrid.FixedRows()) state += gdFixed;
    InDeviceUnits(r, [&](const TRect& R) { FGrid.OnCustomCellDraw(&FGrid, FCanvas, rcol, cellRow, state, R, true); });
  }

  // Border lines over the content.
  FCanvas->Pen()->SetColor(pen.Color());
  FCanvas->Pen()->SetStyle(FSettings.BorderStyle);
  FCanvas->Pen()->SetWidth(penWidth);
  const int left = ACol == FirstCol ? r.Left : r.Left - penWidth;
  const int right = lastCol == FGrid.ColCount() - 1 ? r.Right : r.Right - penWidth;
  if (sides.Contains(cbLeft)) {
    FCanvas->MoveTo(left, r.Top);
    FCanvas->LineTo(left, r.Bottom);
  }
  if (sides.Contains(cbRight)) {
    FCanvas->MoveTo(right, r.Top);
    FCanvas->LineTo(right, r.Bottom);
  }
  if (sides.Contains(cbTop)) {
    FCanvas->MoveTo(r.Left, r.Top);
    FCanvas->LineTo(r.Right, r.Top);
  }
  if (sides.Contains(cbBottom)) {
    FCanvas->MoveTo(r.Left, r.Bottom);
    FCanvas->LineTo(r.Right, r.Bottom);
  }
}

// Rotated, HTML and rich text are laid out by routines that count in pixels with y growing
// downwards: they draw with the canvas in device units, the cell's rectangle and the print
// font converted to them.
void TGridPrintEngine::InDeviceUnits(const TRect& Logical, const std::function<void(const TRect&)>& Draw) {
  TRect r = FCanvas->LPtoDP(Logical);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  const int height = std::abs(FCanvas->LPtoDP(TPoint{0, std::abs(FCanvas->Font()->Height())}).Y -
                              FCanvas->LPtoDP(TPoint{0, 0}).Y);
  const int level = FCanvas->SaveDC();
  FCanvas->SetMapMode(MM_TEXT);
  // Point sizes the text sets for itself become device pixels at the device's resolution.
  FCanvas->Font()->SetPixelsPerInch(FCanvas->PixelsPerInch());
  FCanvas->Font()->SetHeight(-std::max(1, height));
  Draw(r);
  FCanvas->RestoreDC(level);
}

TPoint TGridPrintEngine::GraphicSize(int ACol, int ARow) {
  const int rcol = FGrid.RealColIndex(ACol);
  const TPoint screen = FGrid.GetCellGraphicSizeScaled(rcol, ARow, 1.0, FGrid.ColWidths(ACol),
                                                       ARow < FGrid.RowCount() ? FGrid.RowHeights(ARow) : FGrid.DefaultRowHeight());
  return TPoint{static_cast<int>(std::lround(screen.X * FScale)), static_cast<int>(std::lround(screen.Y * FScale))};
}

TRect TGridPrintEngine::GraphicPlace(int ACol, int ARow, const TCellGraphic& Graphic, const TRect& Cell,
                                     bool NoText, TAlignment HA, TRect& TextRect) {
  const TPoint size = GraphicSize(ACol, ARow);
  const int inset = static_cast<int>(std::lround(FScale));
  TRect place = Cell;
  TCellHAlign hal = Graphic.CellHAlign;
  // A check box alone in its cell follows the cell's text alignment.
  if (NoText && IsCheckBox(Graphic.CellType))
    hal = HA == taRightJustify ? haRight : HA == taCenter ? haCenter : hal;
  switch (hal) {
    case haLeft:
    case haBeforeText:
      place.Left = Cell.Left + inset;
      place.Right = place.Left + size.X;
      TextRect.Left = place.Right;
      break;
    case haRight:
    case haAfterText:
      place.Right = TextRect.Right;
      place.Left = place.Right - size.X;
      TextRect.Right = place.Left;
      break;
    case haCenter:
      place.Left = (Cell.Left + Cell.Right - size.X) / 2;
      place.Right = place.Left + size.X;
      break;
    case haFull: break;
  }
  switch (Graphic.CellVAlign) {
    case vaTop: place.Bottom = Cell.Top - size.Y; break;
    case vaBottom: place.Top = Cell.Bottom + size.Y; break;
    case vaCenter:
      place.Top = (Cell.Top + Cell.Bottom + size.Y) / 2;
      place.Bottom = place.Top - size.Y;
      break;
    case vaUnderText:
      place.Top = Cell.Bottom + size.Y;
      TextRect.Bottom = place.Top;
      break;
    case vaAboveText:
      place.Bottom = Cell.Top - size.Y;
      TextRect.Top = place.Bottom;
      break;
    case vaFull: break;
  }
  return place;
}

// Draws an image-list image into a bitmap of the list's size on the cell's colour and
// stretches that over Place.
void TGridPrintEngine::PrintListImage(TCustomImageList* Images, int Index, const TRect& Place, TColor Fill) {
  if (Index < 0 || Index >= Images->Count()) return;
  TBitmap image(Images->Width(), Images->Height());
  FillRectColor(image.Canvas(), TRect{0, 0, Images->Width(), Images->Height()}, Fill == clNone ? clWhite : Fill);
  Images->Draw(image.Canvas(), 0, 0, Index, true);
  FCanvas->StretchDraw(Place, &image);
}

// Draws Graphic at its own size into a bitmap and stretches that over Place.
void TGridPrintEngine::PrintPicture(TGraphic* Graphic, const TRect& Place) {
  if (Graphic == nullptr || Graphic->Empty()) return;
  TBitmap image(Graphic->Width(), Graphic->Height());
  FillRectColor(image.Canvas(), TRect{0, 0, Graphic->Width(), Graphic->Height()}, clWhite);
  image.Canvas()->Draw(0, 0, Graphic);
  FCanvas->StretchDraw(Place, &image);
}

void TGridPrintEngine::PrintGraphic(const TCellGraphic& Graphic, const TRect& Place, const TRect& TextRect, int ACol,
                                    int ARow, TColor Fill) {
  TCustomImageList* images = FGrid.GetGridImages();
  const int rcol = FGrid.RealColIndex(ACol);
  const TControlLook& look = *FGrid.ControlLook();
  // Device pixels per screen pixel: the painters below draw in device units.
  const double deviceScale = FCanvas->PixelsPerInch() / static_cast<double>(Screen->PixelsPerInch());
  switch (Graphic.CellType) {
    case ctRadio: {
      auto* items = dynamic_cast<TStrings*>(Graphic.CellBitmap);
      bool editable = true;
      FGrid.CheckCellEditable(rcol, ARow, editable);
      InDeviceUnits(Place, [&](const TRect& R) {
        FGrid.DrawRadioGroup(FCanvas, R, false, deviceScale, look.ControlStyle(), ARow, rcol, false, items, !editable,
                             Graphic.CellBoolean, Graphic.CellIndex, items != nullptr ? items->Count() : 0);
      });
      return;
    }
    case ctProgress: {
      const TRect bar{Place.Left, Place.Top - static_cast<int>(std::lround(2 * FScale)), TextRect.Right,
                      Place.Bottom + static_cast<int>(std::lround(4 * FScale))};
      const TColor fgText = Graphic.CellBoolean ? Graphic.CellIndex : InvertedColor(Graphic.CellBitmapColor);
      const TColor bkText = Graphic.CellBoolean ? Graphic.CellAngle : InvertedColor(Graphic.CellIconColor);
      InDeviceUnits(bar, [&](const TRect& R) {
        DrawProgressBar(FCanvas, R, Graphic.CellBitmapColor, fgText, Graphic.CellIconColor, bkText,
                        static_cast<double>(FGrid.GetCellFloatOrZero(rcol, ARow)), look.ProgressMarginX(),
                        look.ProgressMarginY(), Graphic.CellErrFrom, Graphic.CellErrLen, Graphic.CellText,
                        look.ProgressBorderColor(), false);
      });
      return;
    }
    case ctInterface:
      // The object draws itself in its place, in the page's pixels.
      if (auto* drawer = dynamic_cast<IGridCellDrawer*>(Graphic.CellBitmap))
        InDeviceUnits(Place, [&](const TRect& R) { drawer->Draw(FCanvas, R, &FGrid, false, ARow, rcol); });
      return;
    case ctProgressPie: {
      // The pie is filled by reading pixels back, which a printer cannot do: it is drawn into a
      // bitmap of its device size on the cell's colour and that is stretched over its place.
      const TRect device = FCanvas->LPtoDP(Place);
      const int w = std::abs(device.Right - device.Left), h = std::abs(device.Bottom - device.Top);
      if (w <= 0 || h <= 0) return;
      TBitmap image(w, h);
      FillRectColor(image.Canvas(), TRect{0, 0, w, h}, Fill == clNone ? clWhite : Fill);
      DrawProgressPie(image.Canvas(), TRect{0, 0, w, h}, Graphic.CellBitmapColor, false, Graphic.CellAngle);
      FCanvas->StretchDraw(Place, &image);
      return;
    }
    case ctIcon: PrintPicture(Graphic.CellIcon, Place); return;
    case ctPicture:
      if (auto* picture = dynamic_cast<TPicture*>(Graphic.CellBitmap)) PrintPicture(picture->Graphic(), Place);
      return;
    case ctFilePicture:
      if (auto* file = dynamic_cast<TFilePicture*>(Graphic.CellBitmap);
          file != nullptr && file->Width() > 0 && file->Height() > 0) {
        TBitmap image(file->Width(), file->Height());
        FillRectColor(image.Canvas(), TRect{0, 0, file->Width(), file->Height()}, clWhite);
        try {
          file->DrawPicture(image.Canvas(), TRect{0, 0, file->Width(), file->Height()});
        } catch (const std::exception&) {
          return;  // a picture file gone since it was set prints nothing
        }
        FCanvas->StretchDraw(Place, &image);
      }
      return;
    case ctImageList:
      if (images != nullptr) PrintListImage(images, Graphic.CellIndex, Place, Fill);
      return;
    case ctDataImage:
      if (images != nullptr)
        PrintListImage(images,
                       StrToIntDef(FGrid.UntaggedCells(FGrid.RealColIndex(ACol), ARow), 0) +
                           Graphic.CellIndex,
                       Place, Fill);
      return;
    case ctImages: {
      auto* list = dynamic_cast<TIntList*>(Graphic.CellBitmap);
      if (images == nullptr || list == nullptr) return;
      // One image size apart, side by side or one above the other (y grows upwards here).
      const int w = static_cast<int>(std::lround(images->Width() * FScale));
      const int h = static_cast<int>(std::lround(images->Height() * FScale));
      TRect r{Place.Left, Place.Top, Place.Left + w, Place.Top - h};
      for (int i = 0; i < list->Count(); ++i) {
        PrintListImage(images, list->GetItem(i), r, Fill);
        if (Graphic.CellBoolean) r = TRect{r.Right, r.Top, r.Right + w, r.Bottom};
        else r = TRect{r.Left, r.Bottom, r.Right, r.Bottom - h};
      }
      return;
    }
    default: break;
  }
  if (Graphic.CellType == ctNode) {
    // A 2 mm square with a bar, and a cross bar when the node is contracted.
    const int cx = (Place.Left + Place.Right) / 2, cy = (Place.Top + Place.Bottom) / 2;
    const TRect box{cx - 10, cy + 10, cx + 10, cy - 10};
    FCanvas->Pen()->SetStyle(psSolid);
    FCanvas->Pen()->SetWidth(1);
    FCanvas->Pen()->SetColor(FGrid.CellNode()->Color());
    FCanvas->Brush()->SetStyle(bsClear);
    FCanvas->Rectangle(box);
    FCanvas->Brush()->SetStyle(bsSolid);
    FCanvas->MoveTo(cx - 6, cy);
    FCanvas->LineTo(cx + 7, cy);
    if (Graphic.CellBoolean) {
      FCanvas->MoveTo(cx, cy + 6);
      FCanvas->LineTo(cx, cy - 7);
    }
    return;
  }
  if (Graphic.CellType == ctBitmap) {
    if (auto* bitmap = dynamic_cast<TBitmap*>(Graphic.CellBitmap)) FCanvas->StretchDraw(Place, bitmap);
    return;
  }
  if (IsCheckBox(Graphic.CellType)) {
    // A square box of the place's height, ticked when the box is checked.
    const int side = Place.Top - Place.Bottom;
    const TRect box{Place.Left, Place.Top, Place.Left + side, Place.Bottom};
    FCanvas->Pen()->SetStyle(psSolid);
    FCanvas->Pen()->SetColor(clBlack);
    // Flat boxes print a thin frame.
    FCanvas->Pen()->SetWidth(look.ControlStyle() == RivGrid::csFlat ? 1 : 2);
    FCanvas->Brush()->SetStyle(bsClear);
    FCanvas->Rectangle(box);
    FCanvas->Brush()->SetStyle(bsSolid);
    // Data and virtual boxes keep their state in the cell, not in the graphic.
    bool checked = Graphic.CellBoolean;
    if (Graphic.CellType == ctDataCheckBox || Graphic.CellType == ctVirtCheckBox) {
      String checkTrue = FGrid.CheckTrue;
      FGrid.GetCheckTrue(rcol, ARow, checkTrue);
      checked = FGrid.UntaggedCells(rcol, ARow) == checkTrue;
    }
    if (checked) {
      FCanvas->MoveTo(box.Left + side / 5, box.Top - side / 2);
      FCanvas->LineTo(box.Left + side * 2 / 5, box.Bottom + side / 5);
      FCanvas->LineTo(box.Right - side / 5, box.Top - side / 5);
    }
  }
}
