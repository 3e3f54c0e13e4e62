// The cell graphics painter: where a cell's graphic goes in the cell and how each kind is
// drawn (pictures, images, check boxes, radio buttons, buttons, progress bars, node boxes,
// comment marks, shapes, ratings and objects that draw themselves).
#include <algorithm>
#include <cmath>

#include "classlib/Buttons.h"
#include "classlib/Gdi.h"
#include "classlib/Graphics.h"
#include "classlib/ImgList.h"
#include "classlib/Picture.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/base/RivObjLists.h"
#include "grid/base/ZudAzudDraw.h"
#include "grid/model/GridCellDrawer.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/paint/BlockHookCell.h"
#include "grid/base/RivXPVS.h"
#include "grid/paint/ShownRowSelection.h"

namespace {

// These five kinds are placed by the text alignment in CellGraphicRect; ctRadio is not among them.
bool IsCheckType(TCellType T) {
  return T == ctCheckBox || T == ctDataCheckBox || T == ctVirtCheckBox || T == ctRowCheckBox || T == ctRadioButton;
}

// The destination of a graphic of W x H in R by its alignment; T is the text width plus 2.
TRect PlaceGraphic(const TRect& R, TCellHAlign HAl, TCellVAlign VAl, TAlignment HA, int W, int H, int T) {
  TRect D;
  switch (HAl) {
    case haLeft: D.Left = R.Left + 1; break;
    case haRight: D.Left = R.Right - 1 - W; break;
    // A graphic narrower than R is centred, for example W 16 in a width of 40 starts 12 in; a
    // wider one starts one pixel in.
    case haCenter: D.Left = W < R.Width() ? R.Left + (R.Width() - W) / 2 : R.Left + 1; break;
    case haBeforeText:
      // Before the text: with left-justified text the graphic leads; with right-justified text it
      // sits left of the T pixels of text; otherwise graphic and text are centred as one group.
      // For example, a width of 100, T 42 and W 16 give R.Left + 21.
      D.Left = HA == taLeftJustify    ? R.Left + 1
               : HA == taRightJustify ? R.Right - T - W
                                      : R.Left + (R.Width() - T - W) / 2;
      // When text and graphic do not fit, the graphic falls back to one pixel inside the left
      // edge.
      if (D.Left < R.Left) D.Left = R.Left + 1;
      break;
    case haAfterText:
      // After the text: T pixels in for left-justified text, flush right for right-justified text,
      // and centred behind the text otherwise, never left of R.
      D.Left = HA == taLeftJustify    ? R.Left + T
               : HA == taRightJustify ? R.Right - W - 1
                                      : std::max(R.Left, R.Left + T + (R.Width() - T - W) / 2);
      break;
    case haFull: D.Left = R.Left; break;
  }
  // haFull stretches the graphic over R's full width whatever W is; vaFull does the same for the
  // height below.
  D.Right = HAl == haFull ? R.Right : D.Left + W;
  switch (VAl) {
    case vaTop:
    case vaAboveText: D.Top = R.Top + 1; break;
    case vaBottom: D.Top = R.Bottom - 1 - H; break;
    case vaCenter: D.Top = H < R.Height() ? R.Top + (R.Height() - H) / 2 : R.Top + 1; break;
    // Unlike vaBottom, vaUnderText keeps no one-pixel margin at the bottom.
    case vaUnderText: D.Top = R.Bottom - H; break;
    case vaFull: D.Top = R.Top; break;
  }
  D.Bottom = VAl == vaFull ? R.Bottom : D.Top + H;
  return D;
}

// The part of R a graphic of type T is placed in: inside the cell margins, but for the kinds
// that fill the cell.
TRect GraphicArea(TCellType T, const TRect& R, TPoint Offset) {
  // These kinds fill the whole given rectangle; all others are inset by the cell offset less one,
  // so an offset of (2, 2) shrinks R by 1 on each side.
  if (T == ctNode || T == ctProgress || T == ctRangeIndicator || T == ctXPProgress) return R;
  return Rect(R.Left + Offset.X - 1, R.Top + Offset.Y - 1, R.Right - Offset.X + 1, R.Bottom - Offset.Y + 1);
}

// An image of the list with its top-left corner at (X, Y); right to left it is drawn unmirrored
// at the mirrored place, as pictures are.
void DrawListImage(TCanvas* ACanvas, TCustomImageList* Images, int X, int Y, int Index) {
  TLeftToRightScope ltr(ACanvas);
  // Mirroring moves only the place; the image itself is drawn left to right.
  const TRect M = ltr.Mirror(Rect(X, Y, X + Images->Width(), Y + Images->Height()));
  Images->Draw(ACanvas, M.Left, M.Top, Index, true);
}

}  // namespace

TRect TRivErodovOzar::CellGraphicRect(int ACol, int ARow, TRect R, const TCellGraphic& Graphic, TVAlignment VA,
                                      TAlignment HA, int TextWidth) {
  const TCellType type = Graphic.CellType;
  R = GraphicArea(type, R, XYOffset());
  TCellVAlign cva = vaTop;
  TCellHAlign cha = haLeft;
  bool textDrawn = true;
  int h = 0, w = 0;
  // Only the graphic's size (w, h) is used from the layout; the graphic's own alignments come from
  // Graphic.
  GetCellGraphicLayout(RealColIndex(ACol), ARow, cva, cha, textDrawn, h, w);
  // t is 0 when there is no text, so haBeforeText and haAfterText then place the graphic as if no
  // text were beside it.
  const int t = TextWidth > 0 ? TextWidth + 2 : 0;
  TCellVAlign vpos = Graphic.CellVAlign;
  // For the check kinds, a cell whose vertical alignment differs from the grid's VAlignment puts
  // its box by that alignment instead of the graphic's CellVAlign.
  if (IsCheckType(type) && VA != VAlignment)
    vpos = VA == vtaTop ? vaTop : VA == vtaCenter ? vaCenter : vaBottom;
  TRect D = PlaceGraphic(R, Graphic.CellHAlign, vpos, HA, w, h, t);
  // The horizontal placement from PlaceGraphic stands for all but the check kinds; the check kinds
  // replace it below.
  if (!IsCheckType(type)) return D;
  // A check box or radio button goes by the text alignment; those that stand beside their
  // text keep clear of it.
  const bool besideText = type == ctCheckBox || type == ctRadioButton;
  if (HA == taLeftJustify) {
    D.Left = R.Left + 1;
  } else if (HA == taRightJustify) {
    // For right-justified text a box beside its text leaves room for it on the right. For example,
    // R 0..100, w 15 and t 40 give Left 44.
    D.Left = std::max(R.Left, R.Right - w - 1 - (besideText ? t : 0));
  } else if (besideText && t > 0) {
    // For centred text with a box beside it, the box ends w before the middle of the space left
    // after the text. For example, R 0..100, t 40 and w 15 give 30 - 15 = 15.
    D.Left = std::max(R.Left, R.Left + std::max(0, R.Right - t - R.Left) / 2 - w);
  } else {
    D.Left = R.Left + std::max(0, R.Right - w - R.Left) / 2;
  }
  D.Right = D.Left + w;
  // A radio button moves in by the horizontal cell offset and becomes a square of the look's
  // RadioSize, instead of the layout's w and h.
  if (type == ctRadioButton) {
    D.Left += XYOffset().X;
    D.Right = D.Left + ControlLook()->RadioSize();
    D.Bottom = D.Top + ControlLook()->RadioSize();
  }
  return D;
}

// Retraces the painter's road to the graphic: the content rectangle of the cell, the row
// indicator's room given back, the one pixel the borders take again, a fixed cell's graphic one
// lower; the text width as the painter measures and stores it.
TRect TRivErodovOzar::CellGraphicArea(int ACol, int ARow, TAlignment& HA, TVAlignment& VA, int& TextWidth) {
  const int RCol = RealColIndex(ACol);
  // Cells in the fixed rows or columns count as fixed even when IsFixed says otherwise.
  const bool fixedCell = IsFixed(ACol, ARow) || ACol < FixedCols() || ARow < FixedRows();
  TRect R = CellContentRect(CellRect(ACol, ARow), fixedCell);
  R = Rect(R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom + 1);
  if (fixedCell) ++R.Top;
  HA = taLeftJustify;
  VA = vtaTop;
  ResolveCellAlignment(RCol, ARow, HA, VA);
  TCellVAlign cva = vaTop;
  TCellHAlign cha = haLeft;
  bool textDrawn = true;
  int h = 0, w = 0;
  TCellGraphic* graphic = GetCellGraphicLayout(RCol, ARow, cva, cha, textDrawn, h, w);
  const bool drawEvent = static_cast<bool>(OnDrawCell) || static_cast<bool>(OnCustomCellDraw);
  // There is no text to keep clear of when the cell draws no text, when a draw event is set
  // together with FNoDefaultDraw, or when a graphic is set together with FNoImageAndText.
  const bool textPainted = textDrawn && !(drawEvent && FNoDefaultDraw) && !(graphic != nullptr && FNoImageAndText);
  // The width is measured at the current zoom and is 0 for empty formatted text.
  TextWidth = textPainted && !GetFormattedCellText(RCol, ARow).empty() ? MeasureText(RCol, ARow, FZoomFactor).cx + 2 : 0;
  return R;
}

void TRivErodovOzar::DrawCellGraphic(TCanvas* ACanvas, int ACol, int ARow, TRect& R, TCellGraphic* Graphic,
                                     TVAlignment VA, TAlignment HA, TGridDrawState AState) {
  if (Graphic == nullptr) return;
  TCellGraphic& g = *Graphic;
  const int RCol = RealColIndex(ACol);
  const TControlLook& look = *ControlLook();
  const TCellType type = g.CellType;
  const TRect cell = R;
  // D is placed in the unchanged R, before R is narrowed below; cell keeps the full rectangle for
  // the kinds that draw over the whole cell. R is written back to the caller, narrowed for most
  // kinds.
  TRect D = CellGraphicRect(ACol, ARow, R, g, VA, HA, FLastTextWidth);
  R = GraphicArea(type, R, XYOffset());
  // With disjunct row selection, a row counts as selected only under goRowSelect, through the
  // shown row selection, and only in the non-fixed columns.
  const bool selectedLook =
      ShowSelection && ((AState.Contains(gdSelected) && !MouseActions()->DisjunctRowSelect()) ||
                        (Options().Contains(goRowSelect) && MouseActions()->DisjunctRowSelect() &&
                         IsShownRowSelected(*this, ARow) && ACol >= FixedCols()));
  // Stays true unless a kind below asks CheckCellEditable.
  bool editable = true;

  // A value a graphic shows (an image index, a box's state, a number) is read without the
  // highlight or mark tags a search put around it.
  switch (type) {
    case ctBitmap: {
      // CellBitmap holds a different object for each kind; an object of the wrong class draws
      // nothing.
      auto* bitmap = dynamic_cast<TBitmap*>(g.CellBitmap);
      if (bitmap == nullptr || bitmap->Empty()) break;
      // Pictures are never shown mirrored: right to left they go unmirrored into the
      // mirrored rectangle.
      const TColor fill = selectedLook ? SelectionColor : ACanvas->Brush()->Color();
      TLeftToRightScope ltr(ACanvas);
      const TRect M = ltr.Mirror(D);
      if (g.CellTransparent) DrawBitmapTransparent(ACanvas, bitmap, fill, M);
      else ACanvas->Draw(M.Left, M.Top, bitmap);
      break;
    }
    case ctIcon:
      if (g.CellIcon != nullptr) {
        TLeftToRightScope ltr(ACanvas);
        const TRect M = ltr.Mirror(D);
        ACanvas->Draw(M.Left, M.Top, g.CellIcon);
      }
      break;
    case ctImageList:
      if (TCustomImageList* images = GetGridImages()) DrawListImage(ACanvas, images, D.Left, D.Top, g.CellIndex);
      break;
    case ctDataImage:
      if (TCustomImageList* images = GetGridImages()) {
        // The cell's number offsets CellIndex; text that is not a number counts as 0. For example,
        // a cell of "2" with CellIndex 3 draws image 5, and an index outside the list draws
        // nothing.
        const int index = StrToIntDef(UntaggedCells(RCol, ARow), 0) + g.CellIndex;
        if (index >= 0 && index < images->Count()) DrawListImage(ACanvas, images, D.Left, D.Top, index);
      }
      break;
    case ctImages: {
      TCustomImageList* images = GetGridImages();
      auto* list = dynamic_cast<TIntList*>(g.CellBitmap);
      if (images == nullptr || list == nullptr) break;
      int x = D.Left, y = D.Top;
      for (int i = 0; i < list->Count(); ++i) {
        DrawListImage(ACanvas, images, x, y, list->GetItem(i));
        // CellBoolean lays the images out in a row; otherwise they are stacked downwards.
        if (g.CellBoolean) x += images->Width();
        else y += images->Height();
      }
      break;
    }
    case ctPicture: {
      auto* picture = dynamic_cast<TPicture*>(g.CellBitmap);
      if (picture == nullptr || picture->Graphic() == nullptr) break;
      TLeftToRightScope ltr(ACanvas);
      const TRect M = ltr.Mirror(D);
      // A non-zero CellAngle stretches the picture over D; otherwise it is drawn at its own size
      // from D's corner.
      if (g.CellAngle != 0) ACanvas->StretchDraw(M, picture->Graphic());
      else ACanvas->Draw(M.Left, M.Top, picture->Graphic());
      break;
    }
    case ctFilePicture:
      if (auto* picture = dynamic_cast<TFilePicture*>(g.CellBitmap)) {
        TLeftToRightScope ltr(ACanvas);
        // A file gone or spoilt since it was set draws nothing instead of stopping the paint.
        try {
          picture->DrawPicture(ACanvas, ltr.Mirror(D));
        } catch (const Exception&) {
        }
      }
      break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctRadioButton: {
      CheckCellEditable(RCol, ARow, editable);
      if (type == ctRadioButton) {
        // One item, checked (index 0) when CellBoolean is set and unchecked (-1) otherwise; a
        // read-only cell is drawn disabled.
        DrawRadioGroup(ACanvas, D, false, 1, look.ControlStyle(), ARow, RCol, false, nullptr, !editable, false,
                       g.CellBoolean ? 0 : -1, 1);
      } else if (type == ctCheckBox || type == ctRowCheckBox) {
        // Only the header's check-all box has a mixed state; a check box's CellAngle marks a balloon.
        DrawCheckBox(D, g.CellBoolean, look.ControlStyle(), type == ctRowCheckBox && g.CellAngle > 0, editable);
      } else {
        // The box is checked when the untagged text equals the check-true string, which
        // GetCheckTrue may set for this cell.
        String checkTrue = CheckTrue;
        GetCheckTrue(RCol, ARow, checkTrue);
        DrawCheckBox(D, UntaggedCells(RCol, ARow) == checkTrue, look.ControlStyle(), false, editable);
      }
      break;
    }
    case ctRadio: {
      auto* items = dynamic_cast<TStrings*>(g.CellBitmap);
      CheckCellEditable(RCol, ARow, editable);
      // A radio group takes the whole graphic area R rather than D; with no item list it has 0
      // items.
      DrawRadioGroup(ACanvas, R, false, 1, look.ControlStyle(), ARow, RCol, AState.Contains(gdSelected), items,
                     !editable, g.CellBoolean, g.CellIndex, items != nullptr ? items->Count() : 0);
      break;
    }
    case ctNode: DrawNodeBox(ACanvas, ACol, ARow, R, g, selectedLook); break;
    case ctRotated: {
      DrawRotatedText(ACanvas, RCol, ARow, cell, g.CellAngle, VA, HA);
      // A turned header keeps its sort glyph, in the top-right corner; a header block is sorted
      // by its base's column, also while that column is hidden.
      const int sortCol = BlockHookCell(*this, RCol, ARow).X;
      const TSortSettings& sort = *SortSettings();
      // The column counts as sorted when it is the primary sort column or appears in the sort
      // indexes.
      const bool sortColumn = sortCol == sort.Column || FSortIndexes->FindIndex(sortCol) >= 0;
      // Only the sort row of a grid with fixed rows and more than two rows gets the glyph, and
      // fixed columns only when sort.FixedCols is set. An index found at position 1 or later needs
      // IndexShow.
      if (sort.Show() && ARow == sort.Row() && RowCount() > 2 && sortColumn && FixedRows() > 0 &&
          (ACol >= FixedCols() || sort.FixedCols) && (FSortIndexes->FindIndex(sortCol) < 1 || sort.IndexShow))
        DrawSortGlyph(ACanvas, sortCol, cell.Top + 8, cell.Right - 10);
      break;
    }
    case ctProgress: {
      const RivGrid::TControlStyle style = look.ControlStyle();
      // The themed bar is drawn inside the margins, and its chunk covers the clamped percentage of
      // the width. For example, 40% of a width of 200 gives 80 pixels; 0% draws no chunk.
      if ((style == RivGrid::csWinXP || style == RivGrid::csTheme) && IsWinXP() && look.ProgressXP()) {
        R = Rect(R.Left + look.ProgressMarginX(), R.Top + look.ProgressMarginY(), R.Right - look.ProgressMarginX(),
                 R.Bottom - look.ProgressMarginY());
        DrawThemePart(nullptr, ACanvas, "Progress", PP_BAR, 1, R);
        R = Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
        const double p = std::clamp(static_cast<double>(GetCellFloatOrZero(RCol, ARow)), 0.0, 100.0);
        const int filled = static_cast<int>(std::lround(p * R.Width() / 100));
        if (filled > 0) DrawThemePart(nullptr, ACanvas, "Progress", PP_CHUNK, 1, Rect(R.Left, R.Top, R.Left + filled, R.Bottom));
        break;
      }
      R = Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
      // With CellBoolean the text colours are the ones stored in CellIndex and CellAngle;
      // otherwise each is the inverse of the bar colour under it.
      const TColor fgText = g.CellBoolean ? g.CellIndex : InvertedColor(g.CellBitmapColor);
      const TColor bkText = g.CellBoolean ? g.CellAngle : InvertedColor(g.CellIconColor);
      DrawProgressBar(ACanvas, R, g.CellBitmapColor, fgText, g.CellIconColor, bkText,
                      static_cast<double>(GetCellFloatOrZero(RCol, ARow)), look.ProgressMarginX(),
                      look.ProgressMarginY(), g.CellErrFrom, g.CellErrLen, g.CellText, look.ProgressBorderColor(),
                      false);
      break;
    }
    case ctProgressPie:
      // The fill starts inside the pie, below its top (y grows downwards here).
      DrawProgressPie(ACanvas, Rect(D.Left, D.Top, D.Left + 20, D.Top + 20), g.CellBitmapColor, false, g.CellAngle);
      break;
    case ctRangeIndicator:
      R = Rect(R.Left + look.ProgressMarginX(), R.Top + look.ProgressMarginY(), R.Right - look.ProgressMarginX(),
               R.Bottom - look.ProgressMarginY());
      // The indicator shows the cell's integer value; text that is not a number counts as 0.
      DrawRangeIndicator(ACanvas, R, StrToIntDef(UntaggedCells(RCol, ARow), 0), g.CellIconColor, g.CellBitmapColor,
                         g.CellBoolean, g.CellIndex);
      break;
    case ctXPProgress: {
      // One pixel more is taken off the right and bottom than off the left and top.
      R = Rect(R.Left + look.ProgressMarginX(), R.Top + look.ProgressMarginY(),
               R.Right - look.ProgressMarginX() - 1, R.Bottom - look.ProgressMarginY() - 1);
      const TGridProgressAppearance& pa = *ProgressAppearance();
      TProgressAppearance a;
      a.Level0Color = pa.Level0Color(), a.Level0ColorTo = pa.Level0ColorTo();
      a.Level1Color = pa.Level1Color(), a.Level1ColorTo = pa.Level1ColorTo();
      a.Level2Color = pa.Level2Color(), a.Level2ColorTo = pa.Level2ColorTo();
      a.Level3Color = pa.Level3Color(), a.Level3ColorTo = pa.Level3ColorTo();
      a.Level1Perc = pa.Level1Perc(), a.Level2Perc = pa.Level2Perc();
      a.ShowBorder = pa.ShowBorder(), a.BorderColor = pa.BorderColor();
      a.Stacked = pa.Stacked(), a.ShowPercentage = pa.ShowPercentage();
      a.CompletionSmooth = pa.CompletionSmooth(), a.ShowGradient = pa.ShowGradient();
      a.Font = Font(), a.FontColor = pa.CompleteFontColor(), a.Steps = pa.Steps();
      // With no incomplete colour set, the bar uses the cell's current brush colour.
      a.BackgroundColor = pa.UnCompleteColor() != clNone ? pa.UnCompleteColor() : ACanvas->Brush()->Color();
      // The percentage comes from the cell's integer together with CellErrFrom and CellErrLen, and
      // is rounded to a whole number.
      const double percent = ProgressPercentage(StrToIntDef(UntaggedCells(RCol, ARow), 0), g.CellErrFrom, g.CellErrLen);
      DrawStyledProgressBar(ACanvas, R, static_cast<int>(std::lround(percent)), a);
      break;
    }
    case ctComment: {
      // Without a comment colour, no mark is drawn.
      if (look.CommentColor() == clNone) break;
      const TColor color = g.CellAngle != clNone ? g.CellIndex : look.CommentColor();
      ACanvas->Pen()->SetColor(color);
      ACanvas->Brush()->SetColor(color);
      // The mark is a 5-pixel triangle in the cell's top-right corner.
      ACanvas->Polygon({Point(cell.Right - 7, cell.Top), Point(cell.Right - 2, cell.Top),
                        Point(cell.Right - 2, cell.Top + 5)});
      // The brush is reset to the grid colour after the mark.
      ACanvas->Brush()->SetColor(Color());
      break;
    }
    case ctButton:
    case ctBitButton: {
      const int dy = D.Top - cell.Top, dx = D.Left - cell.Left;
      // The face's offset in the cell is stored in CellValue, dy in the high 16 bits and dx in the
      // low ones. For example, dy 3 and dx 10 give 3 * 65536 + 10 = 196618.
      g.CellValue = static_cast<double>((static_cast<uint16_t>(dy) << 16) | static_cast<uint16_t>(dx));
      // With NoDisabledButtonLook set, editable stays true and the button never looks disabled.
      if (!look.NoDisabledButtonLook()) CheckCellEditable(RCol, ARow, editable);
      const TColor oldBk = ACanvas->BkColor();
      ACanvas->SetBkColor(clBtnFace);
      TRect face = D;
      const int state = !editable ? PBS_DISABLED : g.CellBoolean ? PBS_PRESSED : PBS_NORMAL;
      // The classic face is drawn when not on XP or when the themed part could not be drawn.
      const bool themed = IsWinXP() && DrawThemePart(nullptr, ACanvas, "button", BP_PUSHBUTTON, state, face);
      if (!themed) TSpeedButton::DrawButtonFace(ACanvas, face, g.CellBoolean, look.FlatButton());
      // A pressed face moves its content one pixel further in.
      const int inset = (themed ? state == PBS_PRESSED : g.CellBoolean) ? 3 : 2;
      D = Rect(D.Left + inset, D.Top + inset, D.Right - inset, D.Bottom - inset);
      if (type == ctBitButton) {
        auto* glyph = dynamic_cast<TBitmap*>(g.CellBitmap);
        if (glyph != nullptr && !glyph->Empty()) {
          // The glyph sits at the left of the face, and the caption starts after it.
          DrawBitmapTransparent(ACanvas, glyph, clBtnFace,
                                Rect(D.Left + 1, D.Top + 1, D.Left + 1 + glyph->Width(), D.Top + 1 + glyph->Height()));
          D.Left += glyph->Width() + 2;
        }
      }
      ACanvas->SetBkMode(TRANSPARENT);
      ACanvas->Font()->SetColor(editable ? clBtnText : clGrayText);
      TLeftToRightScope ltr(ACanvas);
      TRect text = ltr.Mirror(Rect(D.Left + 1, D.Top, D.Right, D.Bottom));
      // A caption with a carriage return wraps over lines; any other is kept to one line, ended
      // with an ellipsis if too long.
      const bool multi = g.CellText.find('\r') != String::npos;
      ACanvas->DrawText(g.CellText, text,
                        DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | (multi ? DT_WORDBREAK : DT_SINGLELINE));
      ACanvas->SetBkColor(oldBk);
      break;
    }
    case ctInterface:
      if (auto* drawer = dynamic_cast<IGridCellDrawer*>(g.CellBitmap))
        drawer->Draw(ACanvas, Rect(cell.Left - 1, cell.Top - 1, cell.Right, cell.Bottom), this,
                     AState.Contains(gdSelected), ARow, RCol);
      break;
    case ctShape:
      // CellAngle holds the shape, CellIndex and CellBitmapColor its colours; the size is D less
      // one pixel each way.
      DrawCellShape(ACanvas, D.Left, D.Top, g.CellBitmapColor, g.CellIndex, static_cast<TCellShape>(g.CellAngle),
                    D.Height() - 1, D.Width() - 1);
      break;
    case ctRating: {
      // The value is cut down to a half: for example, 3.7 becomes 7.4, then 7, then 3.5.
      const double v = std::trunc(2 * static_cast<double>(GetCellFloatOrZero(RCol, ARow))) / 2;
      int x = D.Left;
      // Stars past the cell's end would not show: a count read from a stream may be huge.
      for (int i = 0; i < g.CellAngle && x < cell.Right; ++i, x += 18) {
        // Stars up to the value take CellIndex and the rest CellBitmapColor; the star holding a
        // half gets a half star over it. For example, at 3.5 stars 1 to 3 are full, and star 4 is
        // empty with a half star.
        DrawCellShape(ACanvas, x, D.Top, i + 1 > v ? g.CellBitmapColor : g.CellIndex,
                      i + 1 > v ? g.CellBitmapColor : g.CellIndex, csStar, 16, 16);
        if (i < v && v < i + 1) DrawCellShape(ACanvas, x, D.Top, g.CellIndex, g.CellIndex, csHalfStar, 16, 16);
      }
      break;
    }
    default: break;
  }
}

// The cell's text turned by Angle degrees (counter-clockwise), its turned box aligned in R as the
// cell's alignment asks, clipped to R less 2.
void TRivErodovOzar::DrawRotatedText(TCanvas* ACanvas, int ACol, int ARow, TRect R, int Angle, TVAlignment VA,
                                     TAlignment HA) {
  // Turned text is drawn as plain text: a search's highlight tags would show as characters.
  const String text = UntaggedCells(ACol, ARow);
  TFont saved;
  saved.Assign(ACanvas->Font());
  // Font orientation is given in tenths of a degree.
  ACanvas->Font()->SetOrientation(Angle * 10);
  const TSize size = ACanvas->TextExtent(text);
  const double a = Angle * M_PI / 180.0;
  // The corners of the turned text box around its starting point (y grows downwards).
  const double xs[] = {0, size.cx * std::cos(a), size.cy * std::sin(a), size.cx * std::cos(a) + size.cy * std::sin(a)};
  const double ys[] = {0, -size.cx * std::sin(a), size.cy * std::cos(a), size.cy * std::cos(a) - size.cx * std::sin(a)};
  const double minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
  const double minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
  // bw and bh are the width and height of the turned box, used for aligning it in R.
  const int bw = static_cast<int>(std::lround(maxX - minX)), bh = static_cast<int>(std::lround(maxY - minY));
  R = Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
  const int left = HA == taLeftJustify ? R.Left : HA == taRightJustify ? R.Right - bw : R.Left + (R.Width() - bw) / 2;
  const int top = VA == vtaTop ? R.Top : VA == vtaBottom ? R.Bottom - bh : R.Top + (R.Height() - bh) / 2;
  // The DC is saved so that the clip to R is undone after the text.
  const int saveLevel = ACanvas->SaveDC();
  ACanvas->IntersectClipRect(R);
  ACanvas->Brush()->SetStyle(bsClear);
  ACanvas->TextOut(left - static_cast<int>(std::lround(minX)), top - static_cast<int>(std::lround(minY)), text);
  ACanvas->Brush()->SetStyle(bsSolid);
  ACanvas->RestoreDC(saveLevel);
  // The font saved on entry is put back, which undoes the turned orientation.
  ACanvas->Font()->Assign(&saved);
}

// The expand box of a tree node in column 0, with the tree lines that meet it.
void TRivErodovOzar::DrawNodeBox(TCanvas* ACanvas, int ACol, int ARow, TRect& R, const TCellGraphic& G,
                                 bool Selected) {
  const TCellNode& node = *CellNode();
  const int indent = node.NodeIndent();
  const int rowIndent = NodeIndentOfRow(ARow);
  // The node column starts one indent before the row's own indent.
  R.Left = rowIndent - indent;
  if (node.ShowTree() && ARow >= FixedRows()) {
    ACanvas->Pen()->SetColor(node.TreeColor());
    ACanvas->Pen()->SetWidth(1);
    // The tree line runs down the middle of the indent step.
    const int x = R.Left + indent / 2 + 2;
    const int middle = R.Top + R.Height() / 2;
    const bool nextExists = ARow + 1 < RowCount();
    const int nextIndent = nextExists ? NodeIndentOfRow(ARow + 1) : 0;
    // The line goes on down unless the node is expanded and the next row is shallower; it does not
    // go down when the next row is missing or has no indent.
    if (nextExists && nextIndent > 0 && !(!G.CellBoolean && nextIndent < rowIndent)) {
      ACanvas->MoveTo(x, middle);
      ACanvas->LineTo(x, R.Bottom);
    }
    // A stub of 6 pixels comes down from the top when the row above is at least as deep.
    if (ARow > 0 && NodeIndentOfRow(ARow - 1) >= rowIndent) {
      ACanvas->MoveTo(x, R.Top);
      ACanvas->LineTo(x, R.Top + 6);
    }
  }
  const bool fixed = ACol < FixedCols();
  if (fixed && !FFlat && (FLook == glSoft || FLook == glVAV || FLook == glXP || FLook == glListView)) ++R.Left;
  // The box column sits half an indent and 4 pixels before the row's indent.
  R.Left = rowIndent - indent / 2 - 4;
  TColor background = ACanvas->Brush()->Color();
  // A brush of clNone falls back to the grid colour, or to the fixed colour when there are fixed
  // columns.
  if (background == clNone) background = FixedCols() == 0 ? Color() : FixedColor();
  if (Selected) background = SelectionColor;
  const bool contracted = G.CellBoolean;
  auto centred = [&R](int Size) { return R.Top + (R.Height() - Size) / 2; };
  // Leaf, XP and glyph nodes end here; glyph nodes fall through to the box when either glyph is
  // empty, and 3D nodes fill R and then also draw the box.
  switch (node.NodeType()) {
    case cnLeaf: {
      const int y = centred(12);
      DrawResourceBitmap(ACanvas, background, Rect(R.Left, y, R.Left + 12, y + 12),
                         contracted ? "ROZLEAFCLOSE" : "ROZLEAFOPEN");
      return;
    }
    case cnXP: {
      const int y = centred(10);
      DrawResourceBitmap(ACanvas, background, Rect(R.Left + 4, y, R.Left + 14, y + 10),
                         contracted ? "XPNODEC" : "XPNODEO");
      return;
    }
    case cnGlyph:
      if (!node.ContractGlyph()->Empty() && !node.ExpandGlyph()->Empty()) {
        TBitmap* glyph = contracted ? node.ContractGlyph() : node.ExpandGlyph();
        const int y = centred(glyph->Height());
        DrawBitmapTransparent(ACanvas, glyph, background,
                              Rect(R.Left, y, R.Left + glyph->Width(), y + glyph->Height()));
        return;
      }
      break;
    case cn3D: {
      ACanvas->Brush()->SetColor(node.Color());
      ACanvas->FillRect(R);
      ACanvas->Pen()->SetColor(0xFFFFFF);
      ACanvas->MoveTo(R.Left, R.Bottom - 1);
      ACanvas->LineTo(R.Left, R.Top);
      ACanvas->LineTo(R.Right - 1, R.Top);
      ACanvas->Pen()->SetColor(0x808080);
      ACanvas->LineTo(R.Right - 1, R.Bottom - 1);
      ACanvas->LineTo(R.Left, R.Bottom - 1);
      break;
    }
    default: break;
  }
  // The box is 8 x 8, 4 pixels in from R.Left and centred in height.
  const int top = centred(8);
  const TRect box = Rect(R.Left + 4, top, R.Left + 12, top + 8);
  ACanvas->Brush()->SetColor(node.Color());
  // Every kind but cnFlat reaching here gets a filled bevelled box, with no plus or minus sign.
  if (node.NodeType() != cnFlat) {
    // A soft edge on all four sides: raised when contracted, sunken when expanded.
    ACanvas->FillRect(box);
    ACanvas->Pen()->SetColor(contracted ? 0xFFFFFF : 0x808080);
    ACanvas->MoveTo(box.Left, box.Bottom - 1);
    ACanvas->LineTo(box.Left, box.Top);
    ACanvas->LineTo(box.Right - 1, box.Top);
    ACanvas->Pen()->SetColor(contracted ? 0x808080 : 0xFFFFFF);
    ACanvas->LineTo(box.Right - 1, box.Bottom - 1);
    ACanvas->LineTo(box.Left, box.Bottom - 1);
    return;
  }
  ACanvas->Pen()->SetColor(node.NodeColor());
  ACanvas->Rectangle(box.Left - 1, box.Top - 1, box.Right + 1, box.Bottom + 1);
  // The flat box gets a minus bar, and a vertical bar is added to make a plus when contracted.
  ACanvas->MoveTo(box.Left + 1, box.Top + 3);
  ACanvas->LineTo(box.Left + 6, box.Top + 3);
  if (contracted) {
    ACanvas->MoveTo(box.Left + 3, box.Top + 1);
    ACanvas->LineTo(box.Left + 3, box.Top + 6);
  }
}

long double TRivErodovOzar::GetCellFloatOrZero(int ACol, int ARow) {
  long double value = 0;
  // Cells that CellNumber cannot read as a number give 0.
  return CellNumber(ACol, ARow, false, value) ? value : 0;
}
