// The grid's own paint around its cells: the frame around the cell being edited, the background
// picture or gradient where no cell covers the client area, the sizing lines, the design-time
// quick-configuration panel and the painted event.
#include "grid/paint/GridBackground.h"

#include <algorithm>

#include "classlib/Graphics.h"
#include "classlib/Menus.h"
#include "grid/base/ZudAzudDraw.h"
#include "grid/model/RivErodovOzar.h"

// ---- TBackGround ----

TBackGround::TBackGround(TRivErodovOzar* AGrid) : FGrid(AGrid), FColor(clWindow), FColorTo(clBtnFace) {}
TBackGround::~TBackGround() = default;

void TBackGround::Changed() {
  // Only the display mode and ColorTo are pushed into the grid's own fields; the picture, its
  // place and the colour are read from this object while painting.
  FGrid->BackgroundDisplay = FDisplay;
  FGrid->BackgroundColorTo = FColorTo;
  FGrid->Invalidate();
}

void TBackGround::SetBitmap(TBitmap* Value) {
  // A nullptr replaces the picture with a new empty bitmap; otherwise the picture is copied into
  // the one owned here.
  if (Value == nullptr) FBitmap = std::make_unique<TBitmap>();
  else FBitmap->Assign(Value);
  Changed();
}
// Each of these stores the value and calls Changed, even when the value is unchanged.
void TBackGround::SetLeft(int Value) { FLeft = Value, Changed(); }
void TBackGround::SetTop(int Value) { FTop = Value, Changed(); }
void TBackGround::SetDisplay(TBackGroundDisplay Value) { FDisplay = Value, Changed(); }
void TBackGround::SetCells(TBackGroundCells Value) { FCells = Value, Changed(); }
void TBackGround::SetColor(TColor Value) { FColor = Value, Changed(); }
void TBackGround::SetColorTo(TColor Value) { FColorTo = Value, Changed(); }

void TBackGround::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TBackGround*>(Source);
  if (source == nullptr) return;
  FBitmap->Assign(source->FBitmap.get());
  FLeft = source->FLeft;
  FTop = source->FTop;
  FDisplay = source->FDisplay;
  FCells = source->FCells;
  FColor = source->FColor;
  FColorTo = source->FColorTo;
  // One Changed call, so the grid repaints once after every field is copied.
  Changed();
}

// ---- The grid's paint ----

namespace {

// A right-to-left grid lays its cells out from its right edge: the whole paint runs on a
// mirrored canvas, and the painter switches it back only for what must not come out mirrored.
class TGridOrientationScope {
 public:
  // Only a right-to-left grid gets a mirrored canvas; the destructor undoes it once, since the
  // scope cannot be copied.
  TGridOrientationScope(TCanvas* Canvas, bool RightToLeft, int Width) : FCanvas(RightToLeft ? Canvas : nullptr) {
    if (FCanvas != nullptr) FCanvas->SetLayoutRightToLeft(true, Width);
  }
  ~TGridOrientationScope() {
    if (FCanvas != nullptr) FCanvas->SetLayoutRightToLeft(false);
  }
  TGridOrientationScope(const TGridOrientationScope&) = delete;
  TGridOrientationScope& operator=(const TGridOrientationScope&) = delete;

 private:
  TCanvas* FCanvas;
};

}  // namespace

void TRivErodovOzar::Paint() {
  TCanvas* c = Canvas();
  if (c == nullptr) return;
  // The footer panel sets FNoRTLOrientation while it draws cells on its own canvas, and the canvas
  // then stays unmirrored.
  TGridOrientationScope orientation(c, UseRightToLeftAlignment() && !FNoRTLOrientation, ClientWidth());
  c->Pen()->SetStyle(psSolid);
  c->Brush()->SetStyle(bsSolid);
  TBaseGrid::Paint();
  if (FEditing) {
    // The editor's surroundings match the grid lines.
    const TGridOptions options = Options();
    // With no visible line width or no grid lines, the frame takes the grid's colour.
    const bool lines = GridLineWidth() >= 1 && (options.Contains(goHorzLine) || options.Contains(goVertLine));
    c->Pen()->SetColor(lines ? GridLineColor() : Color());
    // A clear brush draws only the outline over the editor's cell.
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(CellRect(Col(), Row()));
    c->Brush()->SetStyle(bsSolid);
  }
  c->Pen()->SetColor(clBlack);
  // Nothing is painted outside the cells when there is no picture and no second colour.
  if (!FBackGround->Bitmap()->Empty() || FBackGround->ColorTo() != clNone) PaintBackgroundOutsideCells();
  PaintDesignHelper();
  PaintFixedSizingLine();
  // Last, so the event sees everything painted, the design panel and the sizing line included.
  if (OnPainted) OnPainted(this);
}

void TRivErodovOzar::PaintBackgroundOutsideCells() {
  TCanvas* c = Canvas();
  const TBackGround& bg = *FBackGround;
  const bool lastRowInView = TopRow() + VisibleRowCount() >= RowCount();
  const bool lastColInView = LeftCol() + VisibleColCount() >= ColCount();
  // With neither the last row nor the last column in view, cells cover the whole client area.
  if (!lastRowInView && !lastColInView) return;
  const bool gradient = bg.Display() == bdGradientHorz || bg.Display() == bdGradientVert;
  if (gradient && bg.ColorTo() == clNone) return;
  TRect client = ClientRect();
  std::vector<TRect> regions;
  const TRect lastCol = CellRect(ColCount() - 1, TopRow());
  // The strip right of the last column, past its grid line, at full height; the strip below the
  // last row is found the same way at full width.
  if (lastColInView && lastCol.Right + GridLineWidth() < client.Right)
    regions.push_back(Rect(lastCol.Right + GridLineWidth(), 0, client.Right, client.Bottom));
  const TRect lastRow = CellRect(LeftCol(), RowCount() - 1);
  if (lastRowInView && lastRow.Bottom + GridLineWidth() < client.Bottom)
    regions.push_back(Rect(0, lastRow.Bottom + GridLineWidth(), client.Right, client.Bottom));
  if (regions.empty()) return;
  // Only the area the fill is laid out over ends above the search footer and the floating footer;
  // the clip regions keep their bottom.
  if (SearchFooter()->Visible()) client.Bottom -= 32;
  if (FloatingFooterVisible() && FFooterPanel != nullptr) client.Bottom -= FFooterPanel->Height();
  for (const TRect& region : regions) {
    // Each region clips on its own; RestoreDC removes the clip before the next region.
    const int saved = c->SaveDC();
    c->IntersectClipRect(region);
    if (bg.Bitmap()->Empty()) {
      if (gradient) DrawGradient(c, bg.Color(), bg.ColorTo(), bg.Display() == bdGradientHorz, client, 128);
    } else if (bg.Display() != bdTile) {
      DrawBackgroundFixed(c, client);
    } else if (bg.Cells() != bcFixed) {
      TRect area = client;
      if (bg.Cells() == bcNormal) {
        const TRect first = CellRect(FixedCols(), FixedRows());
        // For normal cells the tiles start at the first normal cell, moved by XYOffset.
        area.Left = first.Left + XYOffset().X;
        area.Top = first.Top + XYOffset().Y;
      }
      DrawBackgroundTiled(c, area);
    }
    c->RestoreDC(saved);
  }
}

void TRivErodovOzar::DrawBackgroundFixed(TCanvas* ACanvas, const TRect& R) {
  TBitmap* bmp = FBackGround->Bitmap();
  const int x = FBackGround->Left(), y = FBackGround->Top();
  const TRect pic = Rect(x, y, x + bmp->Width(), y + bmp->Height());
  // Only the part of the picture inside R is copied: a 100 by 50 picture at 10, 10 in an R of 0,
  // 0, 60, 200 gives 10, 10, 60, 60, taken from the picture's 0, 0, 50, 50.
  const TRect part = Rect(std::max(pic.Left, R.Left), std::max(pic.Top, R.Top), std::min(pic.Right, R.Right),
                          std::min(pic.Bottom, R.Bottom));
  if (part.Width() <= 0 || part.Height() <= 0) return;
  ACanvas->SetBkMode(TRANSPARENT);
  // Right to left the picture takes the mirrored place and still reads left to right.
  TLeftToRightScope ltr(ACanvas);
  ACanvas->CopyRect(ltr.Mirror(part), bmp->Canvas(), Rect(part.Left - x, part.Top - y, part.Right - x, part.Bottom - y));
}

void TRivErodovOzar::DrawBackgroundTiled(TCanvas* ACanvas, const TRect& R) {
  TBitmap* bmp = FBackGround->Bitmap();
  const int w = bmp->Width(), h = bmp->Height();
  // An empty picture returns before the loops, whose step would be zero.
  if (w <= 0 || h <= 0) return;
  // Right to left each tile takes the mirrored place and still reads left to right.
  TLeftToRightScope ltr(ACanvas);
  // Tiles start one pixel above and left of R: with R.Left 0 and a width of 32 they sit at -1, 31,
  // 63 and so on, and the last one is cut at R.Right.
  for (int y = R.Top - 1; y < R.Bottom; y += h)
    for (int x = R.Left - 1; x < R.Right; x += w) {
      const int cw = std::min(w, R.Right - x), ch = std::min(h, R.Bottom - y);
      ACanvas->CopyRect(ltr.Mirror(Rect(x, y, x + cw, y + ch)), bmp->Canvas(), Rect(0, 0, cw, ch));
    }
}

// A dotted XOR line; drawn twice at the same place it is gone.
static void SizingLine(TCanvas* C, int X1, int Y1, int X2, int Y2) {
  // The caller's pen is restored after the line.
  TPen saved;
  saved.Assign(C->Pen());
  C->Pen()->SetColor(clBlack);
  C->Pen()->SetStyle(psDot);
  C->Pen()->SetWidth(1);
  C->Pen()->SetMode(pmXor);
  C->MoveTo(X1, Y1);
  C->LineTo(X2, Y2);
  C->Pen()->Assign(&saved);
}

// Draws nothing without a paint canvas; the line reaches the greater of the control's height and
// the last row's bottom.
void TRivErodovOzar::DrawColSizingLine(int X) {
  if (TCanvas* c = PaintCanvas()) {
    const int bottom = RowCount() > 0 ? CellRect(0, RowCount() - 1).Bottom : 0;
    SizingLine(c, X, 0, X, std::max(Height(), bottom));
  }
}

void TRivErodovOzar::DrawRowSizingLine(int Y) {
  if (TCanvas* c = PaintCanvas()) {
    const int right = ColCount() > 0 ? CellRect(ColCount() - 1, 0).Right : 0;
    SizingLine(c, 0, Y, std::max(Width(), right), Y);
  }
}

// The quick-configuration panel, drawn only while the grid is being designed.
namespace {

// The hit test and the paint both measure with this font, so the panel is found where it is drawn.
void UseDesignHelperFont(TCanvas* C) {
  C->Font()->SetName("Tahoma");
  C->Font()->SetSize(8);
  C->Font()->SetStyle(TFontStyles());
}

}  // namespace

int TRivErodovOzar::DesignHelperHitTest(int X, int Y) {
  // A 1 by 1 bitmap gives a canvas to measure text on outside painting.
  TBitmap measure(1, 1);
  TCanvas* c = measure.Canvas();
  UseDesignHelperFont(c);
  const int h = c->TextHeight("gh");
  // b is the panel's height as PaintDesignHelper draws it, 3h + 16; with h 13 it is 55.
  const int h2 = h + 2, b = 3 * h + 16;
  const TRect R = ClientRect();
  int entry = -1;
  // Entry 3 is the close button at the top right, 1 is "Allow edit" and 2 is "Set look"; a later
  // match wins, and -1 means none.
  if (X > R.Right - 16 && Y > R.Bottom - b && Y < R.Bottom - 3 * h) entry = 3;
  if (X > R.Right - 150 && X < R.Right - 132 + c->TextWidth("Allow edit") && Y > R.Bottom + h2 - b + 4 &&
      Y < R.Bottom + 2 * h2 - b + 4)
    entry = 1;
  if (X > R.Right - 150 && X < R.Right - 150 + c->TextWidth("Set look: ") && Y > R.Bottom + 2 * h2 - b + 4 &&
      Y < R.Bottom + 3 * h2 - b + 4)
    entry = 2;
  return entry;
}

void TRivErodovOzar::HandleDesignHitTest(TMessage& Message) {
  // The base handling runs first; its result is replaced only over an entry.
  TBaseGrid::WndProc(Message);
  if (!IsDesigning() || !ShowDesignHelper()) return;
  const int entry = DesignHelperHitTest(SmallIntLo(Message.LParam), SmallIntHi(Message.LParam));
  // A change of entry repaints the panel's corner so the underline moves.
  if (entry != FLastDesignChoice) {
    const TRect R = ClientRect();
    InvalidateArea(Rect(R.Right - 150, R.Bottom - 70, R.Right, R.Bottom));
  }
  FLastDesignChoice = entry;
  // The click on an entry reaches the grid instead of the designer.
  if (entry >= 1) Message.Result = 1;
}

void TRivErodovOzar::DesignHelperClick(int X, int Y) {
  if (!IsDesigning() || !ShowDesignHelper()) return;
  const int entry = DesignHelperHitTest(X, Y);
  if (entry == 1) {
    TGridOptions options = Options();
    if (options.Contains(goEditing)) options -= goEditing;
    else options += goEditing;
    SetOptions(options);
  } else if (entry == 2) {
    static const TGridLook looks[] = {glStandard, glSoft, glClassic, glVAV, glListView,
                                      glOffice2007, glXP, glVista, glWin7};
    static const char* const captions[] = {"Standard", "Soft", "Classic", "VAV", "ListView",
                                           "Office 2007", "Windows XP", "Windows Vista", "Windows 7"};
    // The menu of an earlier click is deleted before a new one is built.
    delete FDesignMenu;
    FDesignMenu = new TPopupMenu(this);
    for (size_t i = 0; i < std::size(looks); ++i) {
      auto* item = new TMenuItem(FDesignMenu);
      item->SetCaption(captions[i]);
      // Stored one above the look; the click handler takes the same 1 off.
      item->Tag = static_cast<int>(looks[i]) + 1;
      item->SetChecked(looks[i] == FLook);
      item->OnClick = [this](TObject* Sender) {
        SetLook(static_cast<TGridLook>(static_cast<TMenuItem*>(Sender)->Tag - 1));
      };
      FDesignMenu->Items()->Add(item);
    }
    const TPoint at = ClientToScreen(Point(X, Y));
    FDesignMenu->Popup(at.X, at.Y);
  } else if (entry == 3) {
    SetShowDesignHelper(false);
  }
  // A click on no entry stops here, with no form nudge and no repaint.
  if (entry < 1) return;
  // The designer notices a change of the form's size.
  if (TControl* form = FindParentForm(this)) {
    // Shrinking by one and growing back leaves the form's size as it was.
    form->SetWidth(form->Width() - 1);
    form->SetWidth(form->Width() + 1);
  }
  Invalidate();
}

void TRivErodovOzar::PaintDesignHelper() {
  if (!IsDesigning() || !ShowDesignHelper()) return;
  TCanvas* c = Canvas();
  // The panel lies where its hit test looks for it, at the window's bottom right, and reads
  // left to right even on a grid that lays its cells out from the right.
  TLeftToRightScope unmirrored(c);
  UseDesignHelperFont(c);
  const int h = c->TextHeight("gh");
  const TRect client = ClientRect();
  // 150 pixels wide and 3h + 16 high at the client's bottom right, the area DesignHelperHitTest
  // tests.
  const TRect r = Rect(client.Right - 150, client.Bottom - (3 * h + 16), client.Right, client.Bottom);
  c->Brush()->SetColor(clInfoBk);
  c->Pen()->SetColor(0x808080);
  c->Rectangle(r);
  c->Font()->SetColor(0x800000);
  c->SetBkMode(TRANSPARENT);
  c->TextOut(r.Left + 4, r.Top + 4, "Quick config [v" + Version() + "]");
  // The close bitmap sits in the panel's top-right 16 pixels, where entry 3 is hit.
  DrawResourceBitmap(c, clInfoBk, Rect(r.Right - 16, r.Top + 2, r.Right - 2, r.Top + 16), "ROZCLOSE");
  TCanvas* previous = FPaintCanvas;
  // DrawCheckBox draws on FPaintCanvas, so it points at this canvas for the call and is put back
  // afterwards.
  FPaintCanvas = c;
  DrawCheckBox(Rect(r.Left + 4, r.Top + h + 4, r.Left + 20, r.Top + h + 20), Options().Contains(goEditing),
               RivGrid::csWinXP, false, true);
  FPaintCanvas = previous;
  // The entry under the mouse is underlined.
  auto entryFont = [c, this](int Entry) {
    // FLastDesignChoice comes from the last hit test of the mouse.
    c->Font()->SetStyle(FLastDesignChoice == Entry ? TFontStyles{fsUnderline} : TFontStyles());
  };
  entryFont(1);
  c->TextOut(r.Left + 22, r.Top + h + 6, "Allow edit");
  String look;
  GetLookDisplayName(FLook, look);
  entryFont(2);
  c->TextOut(r.Left + 4, r.Top + 2 * h + 8, "Set look: " + look);
  c->Font()->SetStyle(TFontStyles());
}
