// TRivColGrid: the list of the multi-column drop-down, painted cell by cell from the
// drop-down's columns and items (its own cells hold no text).
#include <algorithm>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/ImgList.h"
#include "classlib/Math.h"
#include "classlib/ScreenMetrics.h"
#include "classlib/WinApi.h"
#include "grid/dropdowns/RivDropDownForm.h"
#include "grid/dropdowns/RivListPopup.h"
#include "grid/dropdowns/RivMultiColumnDropDown.h"

namespace RivMultiColumnDropDown {

namespace {

// The list's own vertical gradient when it has no drop-down to ask.
void DrawListGradient(TCanvas* Canvas, TColor From, TColor To, int Steps, TRect R) {
  // The bands span one pixel less than the rectangle. Each band is height/Steps rounded plus one,
  // so neighbours overlap and leave no gap; on a 20-pixel-high rectangle with 80 steps each band
  // is 1 pixel and several share a row, the later ones painting over the earlier.
  R.Bottom -= 1;
  const TColor a = ColorToRGB(From);
  const TColor b = ColorToRGB(To);
  const double height = R.Height();
  for (int k = 0; k < Steps; ++k) {
    // Colour k lies k/Steps of the way from From to To, so the last band stops one step short of
    // To; red 0 to 255 over 80 steps gives 128 at k = 40.
    auto channel = [&](int ca, int cb) { return ca + static_cast<int>(Round(k * ((cb - ca) / static_cast<double>(Steps)))); };
    const TColor c = RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
                         channel(GetBValue(a), GetBValue(b)));
    Canvas->Brush()->SetColor(c);
    Canvas->Pen()->SetColor(c);
    const int top = R.Top + static_cast<int>(Round(k * height / Steps));
    const int band = static_cast<int>(Round(height / Steps)) + 1;
    Canvas->Rectangle(R.Left, top, R.Right, top + band);
  }
}

}  // namespace

TRivColGrid::TRivColGrid(TComponent* AOwner)
    : TStringGrid(AOwner), FColumns(std::make_unique<TDropDownColumns>(this)), FHeaderFont(std::make_unique<TFont>()) {
  // The grid's own painting is turned off: DrawCell paints every cell, its focus look and its
  // lines.
  TListShared::InitGrid(this);
  TGridOptions options = Options();
  options.Exclude(goDrawFocusSelected);
  SetOptions(options);
  SetDefaultDrawing(false);
  // The overridden setter keeps the inherited line width at 0; the 1 stored after it is the width
  // DrawCell draws its own lines with.
  SetGridLineWidth(0);
  FGridLineWidth = 1;
  TabStop = true;
  FOldRow = Row();
}

TRivColGrid::~TRivColGrid() = default;

void TRivColGrid::SetHeaderFont(TFont* Value) { FHeaderFont->Assign(Value); }

void TRivColGrid::SetGridLineWidth(int Value) {
  // The grid never draws lines itself: DrawCell draws lines of this width and insets the cell
  // content by it.
  FGridLineWidth = Value;
  TStringGrid::SetGridLineWidth(0);
  Invalidate();
}

void TRivColGrid::SetImages(TCustomImageList* Value) { TListShared::SetImages(this, Value); }

void TRivColGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TStringGrid::Notification(AComponent, Operation);
  TListShared::ImagesRemoved(this, AComponent, Operation);
}

void TRivColGrid::DoSelect() {
  if (OnSelect) OnSelect(this);
}

TCanvas* TRivColGrid::MeasuringCanvas() { return ::MeasuringCanvas(); }

void TRivColGrid::ConfigureFromDropDown(TRivMultiColumnDropDown* DropDown) {
  if (DropDown == nullptr) return;
  FRivDropDown = DropDown;
  FColumns->Assign(DropDown->Columns());
  // At least one column is kept even when the drop-down has none.
  SetColCount(std::max(1, FColumns->Count()));
  const int items = DropDown->Items()->Count();
  // Row 0 is the header and row r shows item r-1. With items, row 1 becomes current and row 0 the
  // fixed header; with none, the lone header row stays unfixed.
  SetRowCount(items + 1);
  if (items + 1 > 1) {
    SetRow(1);
    SetFixedRows(1);
    SetRowCount(items + 1);
  }
  for (int i = 0; i < FColumns->Count(); ++i) SetColWidths(i, FColumns->Items(i)->Width);
  TListShared::TakeLook(this, DropDown);
  SetRowHeights(0, HeaderHeight);
  TGridOptions options = Options();
  if (DropDown->ColumnSizing)
    options.Include(goColSizing);
  else
    options.Exclude(goColSizing);
  SetOptions(options);
  // Columns are sized before rows are wrapped, because the wrapped heights are measured at the
  // current column widths.
  AutoSizeColumns();
  WordWrapRows();
}

void TRivColGrid::AutoSizeColumns() { TListShared::AutoSizeColumns(this); }

void TRivColGrid::AutoSizeColumn(int ACol) {
  // Runs only inside the pop-up and only for a column that exists.
  if (!TListShared::InPopup(this) || ACol >= FColumns->Count()) return;
  TDropDownColumn* column = FColumns->Items(ACol);
  TDropDownItems* items = FRivDropDown->Items();
  // Only item rows are measured. An item with fewer texts than the column adds no text, and only
  // an image column adds the item's image.
  const int widest = WidestListCell(MeasuringCanvas(), column, FImages, 1, std::min(RowCount(), items->Count() + 1),
                                    [&](int r, String& Text, int& ImageIndex) {
                                      TDropDownItem* item = items->Items(r - 1);
                                      if (ACol >= item->Text()->Count()) return;
                                      Text = item->Text()->Strings(ACol);
                                      if (column->ColumnType == ctImage) ImageIndex = item->ImageIndex;
                                    });
  // The width goes both to the column copy and to the grid.
  column->Width = widest;
  SetColWidths(ACol, widest);
}

void TRivColGrid::WordWrapRows() {
  if (!TListShared::InPopup(this)) return;
  bool any = false;
  for (int c = 0; c < FColumns->Count(); ++c) any = any || FColumns->Items(c)->Wordwrap;
  // Without a wrapping column the row heights stay as they are.
  if (!any) return;
  // Stops at whichever ends first, the grid rows or the items.
  for (int r = 1; r < RowCount() && r - 1 < FRivDropDown->Items()->Count(); ++r) {
    TDropDownItem* item = FRivDropDown->Items()->Items(r - 1);
    // Each item row takes the height its tallest wrapped cell needs at the present column widths.
    SetRowHeights(r, WrappedListRowHeight(
                         MeasuringCanvas(), FColumns.get(), FColumns->Count(), FImages,
                         [this](int c) { return ColWidths(c); },
                         [&](int c, String& Text, int& ImageIndex) {
                           if (FColumns->Items(c)->ColumnType == ctImage) ImageIndex = item->ImageIndex;
                           Text = item->ColumnText(c);
                         },
                         DT_WORDBREAK | DT_EDITCONTROL));
  }
}

int TRivColGrid::GetPreferredWidth() { return TListShared::PreferredWidth(this); }

void TRivColGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  TCanvas* canvas = Canvas();
  // An owner-draw handler paints the whole cell itself and nothing else is drawn.
  if (FRivDropDown != nullptr && FRivDropDown->OnDropDownDrawItem) {
    FRivDropDown->OnDropDownDrawItem(FRivDropDown, ACol, ARow, canvas, ARect);
    return;
  }
  const int last = ColCount() - 1;
  // Where the cell sits in the row, for the selection background: 0 for a lone column, 1 for the
  // first, 2 for the last, 3 in between; with three columns, column 1 gets 3.
  const int segment = ColCount() == 1 ? 0 : ACol == 0 ? 1 : ACol == last ? 2 : 3;
  // The cell's size is taken from the grid's column width and row height, not from ARect.
  TRect r = Bounds(ARect.Left, ARect.Top, ColWidths(ACol), RowHeights(ARow));
  int imageIndex = -1;
  String text = Cells(ACol, ARow);
  TColor color = Color();
  TAlignment alignment = taLeftJustify;
  bool wordwrap = false;
  bool ellipsis = false;
  // Only existing non-fixed columns give colour, alignment, wrap, ellipsis and font; any other
  // cell uses the header font.
  if (ACol < FColumns->Count() && ACol >= FixedCols()) {
    TDropDownColumn* column = FColumns->Items(ACol);
    color = column->Color;
    alignment = column->Alignment;
    wordwrap = column->Wordwrap;
    ellipsis = column->Ellipsis;
    canvas->Font()->Assign(column->Font());
    if (FRivDropDown != nullptr && ARow > 0 && ARow - 1 < FRivDropDown->Items()->Count()) {
      TDropDownItem* item = FRivDropDown->Items()->Items(ARow - 1);
      if (column->ColumnType == ctImage) imageIndex = item->ImageIndex;
      // Rows past the items, or items with too few texts, keep the grid's own cell text.
      if (ACol < item->Text()->Count()) text = item->Text()->Strings(ACol);
    }
  } else {
    canvas->Font()->Assign(FHeaderFont.get());
  }
  // For a fixed cell the text set here is later replaced by the column header.
  if (FRivDropDown != nullptr && FRivDropDown->OnDropDownGetItemText)
    FRivDropDown->OnDropDownGetItemText(FRivDropDown, ACol, ARow, text);
  const bool fixed = AState.Contains(gdFixed);
  if (fixed) canvas->Font()->Assign(FHeaderFont.get());
  // The owner may give a cell its own font and colours (a second colour makes a gradient).
  TColor colorTo = clNone;
  TColor headerColor = HeaderColor;
  TColor headerColorTo = HeaderColorTo;
  if (FRivDropDown != nullptr && FRivDropDown->OnDropDownGetItemProp) {
    // A fixed cell's handler gets the header colours, any other cell the cell colour and a
    // gradient end colour that starts as clNone.
    if (fixed)
      FRivDropDown->OnDropDownGetItemProp(FRivDropDown, ACol, ARow, canvas->Font(), headerColor, headerColorTo);
    else
      FRivDropDown->OnDropDownGetItemProp(FRivDropDown, ACol, ARow, canvas->Font(), color, colorTo);
  }
  if (!fixed && !AState.Contains(gdSelected)) {
    canvas->Pen()->SetColor(color);
    canvas->Brush()->SetColor(color);
    canvas->Pen()->SetWidth(1);
    // A gradient is drawn only when a second colour was given and it differs from the first;
    // otherwise a plain rectangle.
    if (colorTo != clNone && colorTo != color && FRivDropDown != nullptr)
      FRivDropDown->DrawGradientBackground(canvas, color, colorTo, 80, r, gdVertical);
    else
      canvas->Rectangle(r);
  } else if (!fixed) {
    if (FRivDropDown != nullptr) {
      FRivDropDown->DrawSelectionBackground(canvas, r, color, segment);
    } else {
      // Without a drop-down the selection is a plain fill in the active caption colour.
      canvas->Brush()->SetColor(clActiveCaption);
      canvas->FillRect(r);
    }
  } else {
    text = ACol < FColumns->Count() ? FColumns->Items(ACol)->Header : String();
    imageIndex = -1;
    // The header gets a gradient only when both header colours are set; without a drop-down the
    // grid's own gradient routine draws it.
    if (headerColor == clNone || headerColorTo == clNone) {
      canvas->Brush()->SetColor(headerColor);
      canvas->FillRect(r);
    } else if (FRivDropDown != nullptr) {
      FRivDropDown->DrawGradientBackground(canvas, headerColor, headerColorTo, 80, r, gdVertical);
    } else {
      DrawListGradient(canvas, headerColor, headerColorTo, 80, r);
    }
  }
  // The lines under and beside the cell.
  int c = 1;
  bool horizontal = false, vertical = false;
  if (!fixed) {
    if (FGridLineWidth > 0) canvas->Pen()->SetColor(LineColor);
    canvas->Pen()->SetWidth(std::max(1, FGridLineWidth));
    // Offsets a wide pen onto the cell's right and bottom edge: width 3 gives c = 2, so the bottom
    // line runs at r.Bottom - 2 from r.Left - 1; width 1 gives c = 1, the cell's last pixel row.
    c = (FGridLineWidth + 1) / 2;
    horizontal = Options().Contains(goHorzLine);
    vertical = Options().Contains(goVertLine);
  } else {
    canvas->Pen()->SetColor(FixedLineColor);
    canvas->Pen()->SetWidth(1);
    horizontal = Options().Contains(goFixedHorzLine);
    vertical = Options().Contains(goFixedVertLine);
  }
  // Non-fixed cells get lines only with a positive line width; fixed cells always get a 1-pixel
  // line when their options ask for it.
  if (fixed || FGridLineWidth > 0) {
    if (horizontal) {
      canvas->MoveTo(r.Left - c + 1, r.Bottom - c);
      canvas->LineTo(r.Right - c + 1, r.Bottom - c);
    }
    if (vertical) {
      canvas->MoveTo(r.Right - c, r.Bottom - c);
      canvas->LineTo(r.Right - c, r.Top - c);
    }
  }
  canvas->Pen()->SetWidth(1);
  // Image and text are kept inside the lines, inset by the line width on every side.
  r = Rect(r.Left + FGridLineWidth, r.Top + FGridLineWidth, r.Right - FGridLineWidth, r.Bottom - FGridLineWidth);
  int textLeft = r.Left + 2;
  // Only image-column cells of item rows carry an image index. The image is centred vertically
  // when shorter than the cell, and the text starts 4 pixels past it instead of 2 pixels in.
  if (FRivDropDown != nullptr && FRivDropDown->Images() != nullptr && imageIndex >= 0) {
    TCustomImageList* images = FRivDropDown->Images();
    const int top = images->Height() < r.Height() ? r.Top + (r.Height() - images->Height()) / 2 : r.Top;
    images->Draw(canvas, r.Left + 2, top, imageIndex, true);
    textLeft = r.Left + images->Width() + 4;
  }
  // A cell without text is finished once its background, lines and image are drawn.
  if (text.empty()) return;
  canvas->SetBkMode(TRANSPARENT);
  canvas->Brush()->SetStyle(bsClear);
  if (!fixed && AState.Contains(gdSelected) && FRivDropDown != nullptr)
    canvas->Font()->SetColor(FRivDropDown->SelectionTextColor);
  uint32_t format = DT_NOPREFIX | DT_EXPANDTABS | DT_VCENTER;
  format |= alignment == taRightJustify ? DT_RIGHT : alignment == taCenter ? DT_CENTER : DT_LEFT;
  // Vertical centring applies only to single-line text; wrapped text starts at the top of the
  // cell.
  format |= wordwrap ? (DT_WORDBREAK | DT_EDITCONTROL) : DT_SINGLELINE;
  if (ellipsis) format |= DT_END_ELLIPSIS;
  TRect tr = Rect(textLeft, r.Top, r.Right, r.Bottom);
  canvas->DrawText(text, tr, format);
}

void TRivColGrid::KeyDown(Word& Key, TShiftState Shift) {
  // Marks the coming row change as one made by key or click.
  FConfirmSelection = true;
  if (Shift.Contains(ssAlt) && (Key == VK_UP || Key == VK_DOWN)) {
    // Alt+Up and Alt+Down go to the drop-down as its own key press and the grid does not move its
    // row.
    if (FRivDropDown != nullptr) FRivDropDown->Perform(WM_KEYDOWN, Key, 0);
    return;
  }
  TStringGrid::KeyDown(Key, Shift);
  // Enter chooses the current row after the grid has handled the key.
  if (Key == VK_RETURN) DoSelect();
}

void TRivColGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FConfirmSelection = true;
  // Keeps the row that was current before the click moves it.
  FOldRow = Row();
  TStringGrid::MouseDown(Button, Shift, X, Y);
}

void TRivColGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TStringGrid::MouseUp(Button, Shift, X, Y);
  const TGridCoord cell = MouseCoord(X, Y);
  // A release on the header row or outside the rows chooses nothing.
  if (cell.Y >= FixedRows() && cell.Y < RowCount()) DoSelect();
}

// One notch moves the current row one way, without choosing it.
bool TRivColGrid::Wheel(int Step) {
  // The flags hold only during SetRow, so code reacting to the row change can tell a wheel move
  // from a key or click.
  FMouseWheelSelection = true;
  FConfirmSelection = false;
  // The row stays within the item rows: on row 1 with one fixed row, a notch up clamps to 1 and
  // nothing changes.
  const int row = std::clamp(Row() + Step, FixedRows(), RowCount() - 1);
  if (row != Row()) SetRow(row);
  FMouseWheelSelection = false;
  // Always reports the wheel as handled.
  return true;
}

bool TRivColGrid::DoMouseWheelDown(TShiftState, TPoint) { return Wheel(1); }
bool TRivColGrid::DoMouseWheelUp(TShiftState, TPoint) { return Wheel(-1); }

void TRivColGrid::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      // Arrows and Tab are asked for so the dialog does not use them to move focus.
      Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB;
      return;
    case WM_KEYDOWN:
      // A Tab press is swallowed here and never reaches the grid.
      if (Message.WParam == VK_TAB) {
        Message.WParam = 0;
        return;
      }
      break;
    default:
      break;
  }
  TStringGrid::WndProc(Message);
}

}  // namespace RivMultiColumnDropDown
