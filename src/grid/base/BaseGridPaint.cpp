// The base grid's painting and navigation. The string grid draws no lines and no default
// content for it: every cell is painted here (merged blocks once per pass from their base
// cell's look), and key and wheel moves end on a block's base cell.
#include "classlib/Graphics.h"
#include "classlib/Messages.h"
#include "grid/base/BaseGrid.h"
#include "grid/base/ZudAzudDraw.h"

namespace {

// The colours of one styled selection look.
struct TSelectionColors {
  TColor From, To, MirrorFrom, MirrorTo, Border, InnerTop, InnerBottom, Edge;
};

constexpr TSelectionColors kVista{0xFDF8F1, 0xFCEFD5, clNone, clNone, 0xFDDE99, 0xFDFBF6, 0xFDF5E7, 0xFCEDCB};
constexpr TSelectionColors kWin7{0xFCEBDC, 0xFCDBC1, clNone, clNone, 0xCEA27D, 0xFDF4EB, 0xFDEADB, 0xE0C5AE};
constexpr TSelectionColors kOffice2007{0xD7FFFD, 0x58D4FC, 0x58D4FC, 0xB3F1FC, 0x8DD7D3, 0xF4FEFF, 0xCAF8FF, 0xC3D9DF};
constexpr TSelectionColors kUnfocused{0xF8F8F8, 0xE5E5E5, clNone, clNone, 0xD9D9D9, 0xFAFAFB, 0xF0F0F0, 0xEFEFEF};

const TSelectionColors& SelectionColors(TGridSelectionStyle Style, bool Focused) {
  if (!Focused) return kUnfocused;
  switch (Style) {
    case ssWin7: return kWin7;
    case ssOffice2007: return kOffice2007;
    default: return kVista;
  }
}

}  // namespace

void TBaseGrid::Paint() {
  // Cells are laid out from the left; a right-to-left grid shows them mirrored, where
  // RepaintCell invalidates them. A descendant may have mirrored the canvas already.
  // A new pass number first: a pass that an event cut short must not leave its number to the
  // next pass, whose merged blocks would then count as drawn already and stay blank.
  ++FPaintID;
  TCanvas* canvas = Canvas();
  const bool mirror = canvas != nullptr && UseRightToLeftAlignment() && !canvas->LayoutRightToLeft();
  if (mirror) canvas->SetLayoutRightToLeft(true, ClientWidth());
  try {
    TObjStringGrid::Paint();
  } catch (...) {
    if (mirror) canvas->SetLayoutRightToLeft(false);
    throw;
  }
  if (mirror) canvas->SetLayoutRightToLeft(false);
}

void TBaseGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  TCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  // The hidden last row is painted blank, except where a block that starts on a row above
  // reaches into it: a block is one cell and is drawn whole, never cut at the hidden row.
  const bool blockFromAbove = FHideLastRow && ARow == RowCount() - 1 && IsMergedCell(RealColIndex(ACol), ARow) &&
                              ShownBaseCell(ACol, ARow).Y < ARow;
  if (FHideLastRow && ARow == RowCount() - 1 && !blockFromAbove) {
    canvas->Pen()->SetColor(Color());
    FillRectColor(canvas, ARect, Color());
    return;
  }
  // A block is drawn once per pass, from its first shown cell, by whichever of its cells the
  // pass reaches first (its base cell included); the others draw nothing.
  if (IsMergedCell(RealColIndex(ACol), ARow)) {
    const TPoint realBase = BaseCell(RealColIndex(ACol), ARow);
    if (TCellProperties* base = Props(realBase.X, realBase.Y); base != nullptr) {
      if (base->PaintID() == FPaintID) return;
      base->SetPaintID(FPaintID);
    }
    const TPoint shownBase = ShownBaseCell(ACol, ARow);
    ACol = shownBase.X;
    ARow = shownBase.Y;
  }
  const int baseCol = ACol;
  if (IsFixed(ACol, ARow)) {
    AState += gdFixed;
    AState -= gdSelected;
  }
  const bool fixed = AState.Contains(gdFixed);
  const TRect rect = CellRect(ACol, ARow);

  // A block scrolled partly under the fixed cells must not paint over them.
  const int fw = ACol >= FixedCols() ? FixedColsWidth() : 0;
  const int fh = ARow >= FixedRows() ? FixedRowsHeight() : 0;
  int savedLevel = 0;
  if ((FixedCols() > 0 && ACol >= FixedCols() && fw > rect.Left) ||
      (FixedRows() > 0 && ARow >= FixedRows() && fh > rect.Top)) {
    savedLevel = canvas->SaveDC();
    canvas->IntersectClipRect(Rect(fw, fh, Width(), Height()));
  }

  canvas->Pen()->SetWidth(1);
  canvas->Font()->Assign(Font());
  TColor colorTo = clNone, mirrorColor = clNone, mirrorColorTo = clNone;
  TAlignment ha = taLeftJustify;
  TVAlignment va = vtaTop;
  bool ww = FWordWrap;
  TCellGradientDirection gd = GradientVertical;
  GetVisualProperties(ACol, ARow, AState, false, true, true, canvas->Brush(), colorTo, mirrorColor, mirrorColorTo,
                      canvas->Font(), ha, va, ww, gd);
  if (FHoverRow && ARow == FHoverRowIdx && !AState.Contains(gdSelected)) {
    canvas->Brush()->SetColor(FHoverRowColor);
    colorTo = FHoverRowColorTo;
    mirrorColor = mirrorColorTo = clNone;
  }
  // The current row's colour wins over the hover colour.
  if (FActiveRowShow && ARow == Row() && (ACol != Col() || !FShowSel)) {
    canvas->Brush()->SetColor(FActiveRowColor);
    colorTo = FActiveRowColor;
    mirrorColor = mirrorColorTo = clNone;
  }
  const TColor background = canvas->Brush()->Color();
  canvas->Pen()->SetColor(background);

  if (AState.Contains(gdSelected) && FSelectionStyle != ssDefault && FShowSel) {
    const TGridRect sel = Selection();
    const int l = std::min(sel.Left, sel.Right), r = std::max(sel.Left, sel.Right);
    int position = 0;
    if (l == ACol && r > ACol) position = 1;
    else if (r == ACol && l < ACol) position = 2;
    else if (l < ACol && ACol < r) position = 3;
    TRect box = rect;
    const TGridOptions options = Options();
    if (!options.Contains(goHorzLine)) ++box.Bottom;
    if (!options.Contains(goVertLine)) ++box.Right;
    if (HasCellBorders()) {
      ++box.Left;
      --box.Right;
      --box.Bottom;
    }
    // No extra pixel right to left: the mirrored canvas maps [L, R) onto [W - R, W - L)
    // exactly, so the box and the lines below land on the cell's mirror without correction.
    const bool focused = Focused() || options.Contains(goDrawFocusSelected);
    const TSelectionColors& c = SelectionColors(FSelectionStyle, focused);
    DrawStyledSelection(canvas, c.From, c.To, c.MirrorFrom, c.MirrorTo, c.InnerTop, c.InnerBottom, c.Border, c.Edge,
                        Color(), box, position);
  } else if (mirrorColorTo == clNone) {
    DrawGradient(canvas, background, colorTo, gd == GradientHorizontal, rect, 64);
  } else {
    FillCellBackground(canvas, rect, background, true, false, clNone, true, mirrorColor, mirrorColorTo, colorTo);
  }

  // Grid lines at the cell's right and bottom edges, inside the cell.
  int h = 1;
  if (fixed) {
    canvas->Pen()->SetColor(FGridFixedLineColor);
    canvas->Pen()->SetWidth(1);
  } else {
    // Without line width the lines take the cell's background.
    canvas->Pen()->SetColor(FGridLineWidth > 0 ? FGridLineColor : background);
    canvas->Pen()->SetWidth(FGridLineWidth);
    h = (FGridLineWidth + 1) / 2;
  }
  canvas->Pen()->SetStyle(psSolid);
  const TGridOptions options = Options();
  const bool horz = fixed ? options.Contains(goFixedHorzLine) : options.Contains(goHorzLine);
  const bool vert = fixed ? options.Contains(goFixedVertLine) : options.Contains(goVertLine);
  if (horz && !(baseCol == 0 && HasNodes())) {
    canvas->MoveTo(rect.Left - h + 1, rect.Bottom - h);
    canvas->LineTo(rect.Right - h + 1, rect.Bottom - h);
  }
  if (vert) {
    canvas->MoveTo(rect.Right - h, rect.Bottom - h);
    canvas->LineTo(rect.Right - h, rect.Top - h);
  }

  canvas->Pen()->SetWidth(1);
  DrawCellContent(canvas, ACol, ARow, CellContentRect(rect, fixed), AState);

  if (savedLevel != 0) canvas->RestoreDC(savedLevel);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Pen()->SetStyle(psSolid);
  // Fires OnDrawCell (the string grid's default drawing is off), unless the content painter
  // fires it in its own place.
  if (!FContentFiresDrawCell) TObjStringGrid::DrawCell(ACol, ARow, ARect, AState);
}

void TBaseGrid::DrawCellContent(TCanvas* ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState) {
  // A cell's text is shown as it stands: "&" marks no accelerator in a cell. Formatted (HTML)
  // cell text is drawn by the grid component's override of this operation.
  int oldMode = SetBkMode(ACanvas->Handle(), TRANSPARENT);
  DrawText(ACanvas->Handle(), Cells(ACol, ARow), -1, &ARect, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
  SetBkMode(ACanvas->Handle(), oldMode);
}

void TBaseGrid::GetCellLook(int, int, TFont* AFont, TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor,
                            TColor& AMirrorColorTo, TAlignment& HA, TVAlignment& VA, bool& WW,
                            TCellGradientDirection& GD) {
  if (AFont != nullptr) AFont->Assign(Font());
  if (ABrush != nullptr) ABrush->SetColor(Color());
  AColorTo = clNone;
  AMirrorColor = clNone;
  AMirrorColorTo = clNone;
  HA = taLeftJustify;
  VA = vtaTop;
  WW = FWordWrap;
  GD = GradientVertical;
}

// A bare base grid: fixed cells in the fixed colour, the selection (the current cell with it,
// so that a person sees where typing goes) highlighted, the rest in the grid's colour.
void TBaseGrid::GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool, bool Select, bool,
                                    TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor, TColor& AMirrorColorTo,
                                    TFont* AFont, TAlignment& HA, TVAlignment& VA, bool& WW,
                                    TCellGradientDirection& GD) {
  // A merged block is drawn with the state of whichever of its cells the string grid visits:
  // the block is selected when the selection reaches any of its cells.
  if (Select && !AState.Contains(gdFixed)) {
    const TRect block = ShownFullCell(ACol, ARow);
    const TGridRect sel = Selection();
    if (block.Left <= sel.Right && block.Right >= sel.Left && block.Top <= sel.Bottom && block.Bottom >= sel.Top)
      AState += gdSelected;
    else
      AState -= gdSelected;
  }
  const bool highlight = AState.Contains(gdSelected) && FShowSel;
  if (ABrush != nullptr) {
    ABrush->SetStyle(bsSolid);
    ABrush->SetColor(AState.Contains(gdFixed) ? FixedColor() : highlight ? clHighlight : Color());
  }
  if (AFont != nullptr && highlight && !AState.Contains(gdFixed)) AFont->SetColor(clHighlightText);
  AColorTo = clNone;
  AMirrorColor = clNone;
  AMirrorColorTo = clNone;
  HA = taLeftJustify;
  VA = vtaCenter;
  WW = FWordWrap;
  GD = GradientVertical;
}

// ---- Navigation ----

bool TBaseGrid::SelectCell(int ACol, int ARow) {
  // Right to left too only the two cells are repainted: RepaintCell mirrors their rectangles.
  RepaintCell(Col(), Row());
  const bool allowed = TObjStringGrid::SelectCell(ACol, ARow);
  RepaintCell(ACol, ARow);
  return allowed;
}

void TBaseGrid::KeyDown(Word& Key, TShiftState Shift) {
  const TCellProperties* props = ShownProps(Col(), Row());
  const bool inBlock = props != nullptr && props->CellSpanX() != -1 && props->CellSpanY() != -1;
  // The block in shown columns: a hidden column inside it is not stepped over.
  const TRect block = inBlock ? ShownFullCell(Col(), Row()) : Rect(Col(), Row(), Col(), Row());
  // Shift extends the range from its anchor: the steps over the block move the current cell
  // alone, or the range would start again from the block (or from a cell it covers).
  const bool extend = Shift.Contains(ssShift) && Options().Contains(goRangeSelect) && !Options().Contains(goRowSelect);
  auto setCol = [this, extend](int ACol) {
    if (extend)
      FocusCell(ACol, Row(), false);
    else
      SetCol(ACol);
  };
  auto setRow = [this, extend](int ARow) {
    if (extend)
      FocusCell(Col(), ARow, false);
    else
      SetRow(ARow);
  };
  // A right-to-left grid shows its columns mirrored, and the string grid moves Left and Right
  // the way they point on screen: the steps over the block go the same way.
  Word step = Key;
  if (UseRightToLeftAlignment() && (step == VK_LEFT || step == VK_RIGHT)) step = step == VK_LEFT ? VK_RIGHT : VK_LEFT;
  // Right and Down go to the block's last column or row, and the string grid's step goes one
  // further. A grid that moves a covered cell made current back to its base (one without range
  // selection) does so there too: the step past the block is taken after the string grid's.
  bool heldInBlock = false;
  switch (step) {
    case VK_NEXT:
      if (VisibleRowCount() + TopRow() - FixedRows() == RowCount() - 1 && FHideLastRow && RowCount() > 1)
        SetRow(RowCount() - 2);
      break;
    case VK_RIGHT:
      if (inBlock && block.Right >= Col() && Col() < ColCount() - 1 && block.Left < ColCount() - 1 &&
          block.Right < ColCount()) {
        setCol(block.Right);
        heldInBlock = Col() != block.Right && !Options().Contains(goRowSelect);
      }
      break;
    case VK_DOWN:
      if (inBlock && block.Bottom >= Row() && Row() < RowCount() - 1 && block.Top < RowCount() - 1) {
        setRow(block.Bottom);
        heldInBlock = Row() != block.Bottom;
      }
      break;
    // From inside a block, Left and Up land just before the block: the string grid's own
    // step goes one further from the block's first column or row.
    case VK_LEFT:
      if (inBlock && block.Left < Col() && Col() > FixedCols() && block.Left > 0 && block.Left >= FixedCols())
        setCol(block.Left);
      break;
    case VK_UP:
      if (inBlock && block.Top < Row() && Row() > FixedRows() && block.Top > 0 && block.Top >= FixedRows())
        setRow(block.Top);
      break;
    // F2 and Enter move nothing but open the editor: from a covered cell the block's base
    // becomes current first, or the move after the string grid's step would close the editor
    // it just opened.
    case VK_F2:
    case VK_RETURN:
      MoveToBaseCell();
      break;
    default: break;
  }
  const Word pressed = Key;
  TObjStringGrid::KeyDown(Key, Shift);
  // Key is 0 when an OnKeyDown handler took it.
  if (heldInBlock && Key != 0) {
    if (step == VK_DOWN && Row() >= block.Top && Row() <= block.Bottom && block.Bottom + 1 < RowCount())
      SetRow(block.Bottom + 1);
    else if (step == VK_RIGHT && Col() >= block.Left && Col() <= block.Right && block.Right + 1 < ColCount())
      SetCol(block.Right + 1);
  }
  // A page that ends inside the block the current cell was in goes on to the first row after
  // it, as Down does: the move back to the base below would hold the current cell in a block
  // taller than a page for good.
  if (pressed == VK_NEXT && Key != 0 && inBlock && Row() >= block.Top && Row() <= block.Bottom &&
      block.Bottom + 1 < RowCount())
    setRow(block.Bottom + 1);
  // The string grid's page step would still land on the hidden last row.
  if (pressed == VK_NEXT && FHideLastRow && RowCount() > 1 && Row() == RowCount() - 1 &&
      RowCount() - 2 >= FixedRows())
    SetRow(RowCount() - 2);
  if (extend && ShownProps(Col(), Row()) != nullptr) {
    const TPoint base = ShownBaseCell(Col(), Row());
    FocusCell(base.X, base.Y, false);
  } else {
    MoveToBaseCell();
  }
}

bool TBaseGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  const bool result = TObjStringGrid::DoMouseWheelDown(Shift, MousePos);
  if (VisibleRowCount() < Row() - TopRow() && Row() < RowCount() - 1 && FHideLastRow) SetTopRow(TopRow() + 1);
  MoveToBaseCell();
  return result;
}

bool TBaseGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  const bool result = TObjStringGrid::DoMouseWheelUp(Shift, MousePos);
  MoveToBaseCell();
  return result;
}

void TBaseGrid::TopLeftChanged() {
  TObjStringGrid::TopLeftChanged();
  if (FixedCols() > 0) RepaintMergedFixedCols();
  if (FixedRows() > 0) RepaintMergedFixedRows();
}

void TBaseGrid::ChangeScale(int M, int D) { TWinControl::ChangeScale(M, D); }

void TBaseGrid::RepaintMergedFixedCols() {
  if (FMergeCount == 0) return;
  const int last = std::min(RowCount() - 1, TopRow() + VisibleRowCount());
  for (int c = 0; c < FixedCols(); ++c)
    for (int r = TopRow(); r <= last; ++r)
      if (IsMergedCell(RealColIndex(c), r)) RepaintCell(c, r);
}

void TBaseGrid::RepaintMergedFixedRows() {
  if (FMergeCount == 0) return;
  const int last = std::min(ColCount() - 1, LeftCol() + VisibleColCount());
  for (int r = 0; r < FixedRows(); ++r)
    for (int c = LeftCol(); c <= last; ++c)
      if (IsMergedCell(RealColIndex(c), r)) RepaintCell(c, r);
}

TRect TBaseGrid::CellContentRect(const TRect& ACellRect, bool Fixed) const {
  if (Fixed) return Rect(ACellRect.Left, ACellRect.Top, ACellRect.Right - 1, ACellRect.Bottom - 2);
  return Rect(ACellRect.Left + FGridLineWidth, ACellRect.Top + FGridLineWidth, ACellRect.Right - FGridLineWidth,
              ACellRect.Bottom - FGridLineWidth);
}
