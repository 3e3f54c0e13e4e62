// What a cell looks like before anything is drawn: its colours, font, alignment, word wrap and
// gradient, its display text and the layout of the graphic it holds.
#include <algorithm>
#include <cmath>
#include <limits>

#include "classlib/GraphicsObjects.h"
#include "classlib/ImgList.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/base/ZudAzud.h"
#include "grid/model/CellGraphicMetrics.h"
#include "grid/model/NumberText.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/print/PrintSettings.h"
#include "grid/paint/BlockHookCell.h"
#include "grid/paint/ShownRowSelection.h"

namespace {
bool IsNumberText(const String& S) {
  const int kind = NumericKind(Trim(S));
  return kind == 0 || kind == 1 || kind == 5;
}
}  // namespace

void TRivErodovOzar::ApplySelectionColors(TColor Brush, TColor ColorTo, TColor Mirror, TColor MirrorTo, TBrush* ABrush,
                                          TColor& AColorTo, TColor& AMirrorColor, TColor& AMirrorColorTo,
                                          TFont* AFont) {
  if (ABrush != nullptr) ABrush->SetColor(Brush);
  AColorTo = ColorTo;
  AMirrorColor = Mirror;
  AMirrorColorTo = MirrorTo;
  if (AFont != nullptr && SelectionTextColor != clNone) AFont->SetColor(SelectionTextColor);
}

void TRivErodovOzar::GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool Print, bool Select,
                                         bool Remap, TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor,
                                         TColor& AMirrorColorTo, TFont* AFont, TAlignment& HA, TVAlignment& VA,
                                         bool& WW, TCellGradientDirection& GD) {
  TBrush scratchBrush;
  TFont scratchFont;
  if (ABrush == nullptr) ABrush = &scratchBrush;
  if (AFont == nullptr) AFont = &scratchFont;
  const int fixedCols = FixedCols(), fixedRows = FixedRows();
  const bool beforeFixed = ACol < fixedCols || ARow < fixedRows;
  // Printing in fonts of its own, a cell starts from the print fonts; its own font settings
  // and the colour events then apply over them as on screen.
  const bool printFonts = Print && !FPrintSettings->UseDisplayFont;
  if (printFonts) AFont->Assign(beforeFixed ? FPrintSettings->FixedFont() : FPrintSettings->Font());
  else AFont->Assign(beforeFixed ? FixedFont() : Font());
  const int RCol = Remap ? RealColIndex(ACol) : ACol;

  ABrush->SetStyle(bsSolid);
  ABrush->SetColor(clNone);
  AColorTo = AMirrorColor = AMirrorColorTo = clNone;
  bool ownColor = false;
  // A cell of a merged block takes the block's look, which its base keeps, also while the base's
  // row or column is hidden and another cell of the block is drawn in its place.
  if (const TCellProperties* p = IsMergedCell(RCol, ARow) ? BlockBaseProps(RCol, ARow) : Props(RCol, ARow)) {
    ABrush->SetColor(p->BrushColor());
    const TCellGraphic* shown = ShownCellGraphic(RCol, ARow);
    const TCellType type = shown != nullptr ? shown->CellType : ctEmpty;
    ownColor = (type == ctNone || type == ctRotated || type == ctEmpty) && p->BrushColor() != clNone;
    if (p->FontColor() != clNone) AFont->SetColor(p->FontColor());
    if (!p->FontStyle().Empty()) AFont->SetStyle(p->FontStyle());
    if (p->FontSize() != 0) AFont->SetSize(p->FontSize());
    if (!p->FontName().empty()) AFont->SetName(p->FontName());
    WW = p->WordWrap();
    AColorTo = p->BrushColorTo();
    GD = p->GradientDirection();
  }
  if (AState.Contains(gdSelected)) GD = GradientVertical;

  const bool rightFixed = ACol >= ColCount() - VisibleFixedRightCols();
  const bool footer = ARow >= RowCount() - FFixedFooters;
  if (ABrush->Color() == clNone) {
    ABrush->SetColor(Color());
    if (FBands->Active() && (!Print || Print == FBands->Print) && !beforeFixed && !rightFixed && !footer &&
        FBands->TotalLength() > 0)
      ABrush->SetColor((ARow - fixedRows) % FBands->TotalLength() < FBands->PrimaryLength() ? FBands->PrimaryColor()
                                                                                           : FBands->SecondaryColor());
    if (beforeFixed || rightFixed || footer) ABrush->SetColor(FixedColor());
  }

  const bool fixed = IsFixed(ACol, ARow) || beforeFixed;
  if (fixed && !ownColor) {
    if (!Print) {
      ABrush->SetColor(FixedColor());
      AFont->Assign(FixedFont());
      AState += gdFixed;
    }
    if (FLook > glClassic) {
      ABrush->SetColor(FVAVGradFrom);
      AColorTo = FVAVGradTo;
      AMirrorColor = FVAVGradMirrorFrom;
      AMirrorColorTo = FVAVGradMirrorTo;
    }
  }

  const TPoint hook = BlockHookCell(*this, RCol, ARow);
  if (Print) GetCellPrintColor(hook.X, hook.Y, AState, ABrush, AFont);
  else GetCellColor(hook.X, hook.Y, AState, ABrush, AFont);
  if (OnGetCellGradient) {
    // Asked about the same cell as the colour event before it: a handler that colours by column
    // colours the cell's own column whatever is hidden left of it.
    TColor color = ABrush->Color();
    OnGetCellGradient(this, hook.Y, hook.X, color, AColorTo, AMirrorColor, AMirrorColorTo, GD);
    ABrush->SetColor(color);
  }
  FUnselectedBrushColor = ABrush->Color();
  FUnselectedFontColor = AFont->Color();

  auto selectionColors = [&]() {
    ApplySelectionColors(SelectionColor, SelectionColorTo, SelectionMirrorColor, SelectionMirrorColorTo, ABrush,
                         AColorTo, AMirrorColor, AMirrorColorTo, AFont);
  };
  const bool showSel = ShowSelection;
  const bool disjunctRow = MouseActions()->DisjunctRowSelect();
  const bool disjunctCol = MouseActions()->DisjunctColSelect();
  if (disjunctRow && !Print && Select && showSel && !fixed) {
    // By the entry the selection keeps for the row: its real row only while the selection
    // persists through hiding (enabled rows, kept by real row, do not change that).
    const bool rowSelected = IsShownRowSelected(*this, ARow);
    if (((FMouseDown && ARow == Row()) || !rowSelected) &&
        (!FMouseDown || rowSelected || !AState.Contains(gdSelected))) {
      AState -= gdSelected;
    } else {
      AState = TGridDrawState{gdSelected};
      selectionColors();
    }
  }
  if (disjunctCol && !Print && Select && showSel && !fixed && ACol < ColCount()) {
    const bool colSelected = IsColSelected(ACol);
    if ((colSelected && !(ACol == Col() && FMouseDown)) || (FMouseDown && !colSelected && AState.Contains(gdSelected))) {
      AState = TGridDrawState{gdSelected};
      selectionColors();
    }
  }
  if (Select && !Print && !fixed && !disjunctRow && !disjunctCol) {
    // A merged block counts as selected when the selection reaches any of its cells.
    const TRect block = Remap ? ShownFullCell(ACol, ARow) : FullCell(ACol, ARow);
    const TGridRect sel = Selection();
    const bool inside = block.Left <= std::max(sel.Left, sel.Right) && block.Right >= std::min(sel.Left, sel.Right) &&
                        block.Top <= std::max(sel.Top, sel.Bottom) && block.Bottom >= std::min(sel.Top, sel.Bottom);
    if (inside && showSel) {
      selectionColors();
      AState += gdSelected;
    } else {
      AState -= gdSelected;
    }
  } else if (AState.Contains(gdSelected) && FMouseDown && showSel && !fixed) {
    selectionColors();
  }
  if (MouseActions()->DisjunctCellSelect() && showSel) {
    if (FSelectedCells->HasValue(TDisjunctCellList::Packed(ACol, ARow))) {
      selectionColors();
      AState += gdSelected;
    } else if (ACol == Col() && ARow == Row()) {
      AState -= gdSelected;
      ABrush->SetColor(FUnselectedBrushColor);
      AFont->SetColor(FUnselectedFontColor);
    }
  }
  if (UseEnabledRows && ARow >= 0 && ARow < RowCount() && !IsRowEnabled(ARow)) AFont->SetColor(DisabledFontColor);
  GetCellWordWrap(hook.X, hook.Y, WW);
  ResolveCellAlignment(RCol, ARow, HA, VA);
}

void TRivErodovOzar::GetFontProperties(int ACol, int RCol, int ARow, TGridDrawState& AState, TFont* AFont,
                                       TBrush* ABrush, bool) {
  const bool fixed = IsFixed(ACol, ARow) || ACol < FixedCols() || ARow < FixedRows();
  AFont->Assign(fixed ? FixedFont() : Font());
  if (const TCellProperties* p = IsMergedCell(RCol, ARow) ? BlockBaseProps(RCol, ARow) : Props(RCol, ARow)) {
    if (p->FontColor() != clNone) AFont->SetColor(p->FontColor());
    if (!p->FontStyle().Empty()) AFont->SetStyle(p->FontStyle());
    if (p->FontSize() != 0) AFont->SetSize(p->FontSize());
    if (!p->FontName().empty()) AFont->SetName(p->FontName());
  }
  const TPoint hook = BlockHookCell(*this, RCol, ARow);
  GetCellColor(hook.X, hook.Y, AState, ABrush, AFont);
}

void TRivErodovOzar::ResolveCellAlignment(int ACol, int ARow, TAlignment& HA, TVAlignment& VA) {
  HA = FDefaultAlignment;
  VA = VAlignment;
  if (AutoNumAlign) {
    String text = Cells(ACol, ARow);
    // A formula whose "=" the search highlighted is still a formula.
    const String bare = UntaggedText(ACol, ARow, text);
    const bool formula = (!bare.empty() && bare[0] == '=') ||
                         (bare.size() > 3 && bare.compare(0, 2, "|\\") == 0 && [&] {
                           const WideString w = DecodeWideText(bare);
                           return !w.empty() && w[0] == u'=';
                         }());
    if (formula) text = GetCalculatedCellText(ACol, ARow);
    // A number the search highlighted is still a number and keeps its place.
    if (IsNumberText(UntaggedText(ACol, ARow, text))) HA = taRightJustify;
  } else if (const TCellProperties* p = IsMergedCell(ACol, ARow) ? BlockBaseProps(ACol, ARow) : Props(ACol, ARow)) {
    HA = p->Alignment();
  }
  const TPoint hook = BlockHookCell(*this, ACol, ARow);
  GetCellAlignment(hook.X, hook.Y, HA, VA);
}

String TRivErodovOzar::GetFormattedCellText(int ACol, int ARow) {
  const String shown = Cells(ACol, ARow);
  // A number the search highlighted or marked is still the number: it is formatted as one.
  const String text = UntaggedText(ACol, ARow, shown);
  if (!OnGetFloatFormat || !IsNumberText(text)) return shown;
  bool isFloat = true;
  String format = FloatFormat;
  const TPoint hook = BlockHookCell(*this, ACol, ARow);
  OnGetFloatFormat(this, hook.X, hook.Y, isFloat, format);
  if (!isFloat) return shown;
  // A format that does not fit the value leaves the stored text. So does a text the cell's
  // reading would take for another number than the one written ("1,5" read as 15), and one
  // beyond the range of a float ("1e400"): the cell never shows a number it does not hold.
  String formatted = text;
  try {
    if (format.find('d') != String::npos) {
      formatted = Format(format, {GetCellInteger(ACol, ARow)});
    } else if (ThousandsInGroups(Trim(text))) {
      const long double value = GetCellFloat(ACol, ARow);
      if (std::fabs(value) <= std::numeric_limits<double>::max()) formatted = Format(format, {static_cast<Extended>(value)});
    }
  } catch (const std::exception&) {
    formatted = text;
  }
  if (formatted == text) return shown;
  // The characters the search found need not stand in the formatted text: the whole number
  // shows the highlight or mark its cell holds.
  const String upper = UpperCase(shown);
  for (const char* tag : {"E", "HI"})
    if (upper.find("<" + String(tag) + ">") != String::npos) formatted = "<" + LowerCase(tag) + ">" + formatted + "</" + LowerCase(tag) + ">";
  return formatted;
}

TCellGraphic* TRivErodovOzar::ShownCellGraphic(int ACol, int ARow) {
  const bool rowChecks = ACol == 0 && MouseActions()->HotmailRowSelect();
  if (ACol >= 0 && ARow >= 0 && !rowChecks && IsMergedCell(ACol, ARow))
    return dynamic_cast<TCellGraphic*>(PropertiesGraphic(BlockBaseProps(ACol, ARow)));
  return GetCellGraphic(ACol, ARow);
}

TCellGraphic* TRivErodovOzar::GetCellGraphicLayout(int ACol, int ARow, TCellVAlign& CellVAlign,
                                                   TCellHAlign& CellHAlign, bool& TextDrawn, int& Height,
                                                   int& Width) {
  using namespace CellGraphicMetrics;
  CellVAlign = vaTop;
  CellHAlign = haLeft;
  TextDrawn = true;
  Width = Height = 0;
  TCellGraphic* graphic = ShownCellGraphic(ACol, ARow);
  if (graphic != nullptr) {
    const TCellGraphic& g = *graphic;
    CellVAlign = g.CellVAlign;
    CellHAlign = g.CellHAlign;
    TCustomImageList* images = GetGridImages();
    TPoint size = Point(0, 0);
    switch (g.CellType) {
      case ctBitmap:
      case ctIcon: size = GraphicObjectSize(g); break;
      case ctImageList:
      case ctDataImage:
        if (images != nullptr) size = Point(images->Width(), images->Height());
        TextDrawn = g.CellType == ctImageList;
        break;
      case ctCheckBox:
      case ctDataCheckBox:
      case ctVirtCheckBox:
      case ctRowCheckBox:
        size = Point(ControlLook()->CheckSize(), ControlLook()->CheckSize());
        TextDrawn = g.CellType == ctCheckBox;
        break;
      case ctRotated:
      case ctRadio:
      case ctProgress:
      case ctRangeIndicator:
      case ctXPProgress: TextDrawn = false; break;
      case ctImages: size = ImageRowSize(g, images); break;
      case ctPicture:
      case ctFilePicture: {
        const int cw = ColWidths(DisplColFromReal(ACol));
        const int ch = ARow < RowCount() ? RowHeights(ARow) : DefaultRowHeight();
        size = g.GetPictureSize(cw, ch, !Cells(ACol, ARow).empty());
        break;
      }
      case ctButton:
      case ctBitButton: size = Point(ButtonWidth(g), ButtonHeight(g)); break;
      case ctProgressPie: size = Point(20, 20); break;
      case ctInterface: size = DrawerSize(g); break;
      case ctRadioButton: size = Point(ControlLook()->RadioSize() + 4, ControlLook()->RadioSize() + 4); break;
      case ctShape: {
        const int side = (ARow < RowCount() ? RowHeights(ARow) : DefaultRowHeight()) - 2 * XYOffset().Y;
        size = Point(side, side);
        break;
      }
      case ctRating:
        size = Point(RatingWidth(g), 16);
        TextDrawn = false;
        break;
      default: break;
    }
    Width = size.X;
    Height = size.Y;
    if (ACol == 0 && g.CellType == ctNode) {
      const TCellProperties* p = Props(ACol, ARow);
      Width = (p != nullptr ? p->NodeLevel() : 0) * 12 + 4;
    }
  }
  return graphic;
}
