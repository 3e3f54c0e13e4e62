// The floating footer: its settings, showing and hiding it, and painting the strip.
#include "grid/paint/FloatingFooter.h"

#include <algorithm>

#include "classlib/Exceptions.h"
#include "classlib/Forms.h"
#include "classlib/Graphics.h"
#include "classlib/HintWindow.h"
#include "classlib/Messages.h"
#include "grid/base/HTMLEngine.h"
#include "grid/base/ZudAzudDraw.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/paint/GridHTMLSources.h"

// ---- TFloatingFooter ----

TFloatingFooter::TFloatingFooter(TRivErodovOzar* AOwner) : FGrid(AOwner) {}

// Without a panel the settings change but nothing repaints.
void TFloatingFooter::Invalidate() {
  if (TFooterPanel* panel = FGrid->FooterPanel()) panel->Invalidate();
}

void TFloatingFooter::SetVisible(bool Value) {
  // The flag is stored even when no panel exists yet; the grid's footer rows follow it below.
  FVisible = Value;
  if (TFooterPanel* panel = FGrid->FooterPanel()) {
    // Docked in the grid only while shown: a hidden strip leaves the grid's window as it was.
    if (Value) panel->SetParent(FGrid);
    // The panel is one pixel shorter than Height: 20 gives 19, and 0 or 1 give 0; hidden, it is 0.
    panel->SetHeight(Value ? std::max(0, FHeight - 1) : 0);
    panel->SetVisible(Value);
    if (!Value) panel->SetParent(nullptr);
  }
  // With the last-row style the grid keeps one fixed footer row and hides its own last row, which
  // the strip shows instead; otherwise both are off.
  FGrid->SetFixedFooters(Value && FFooterStyle == fsFixedLastRow ? 1 : 0);
  FGrid->SetHideLastRow(Value && FFooterStyle == fsFixedLastRow);
  FGrid->Invalidate();
}

void TFloatingFooter::SetFooterStyle(TFooterStyle Value) {
  FFooterStyle = Value;
  // Only the hidden-last-row flag follows the style here; the fixed-footer count is set in
  // SetVisible.
  FGrid->SetHideLastRow(Value == fsFixedLastRow && FVisible);
  FGrid->Invalidate();
  Invalidate();
}

void TFloatingFooter::SetColor(TColor Value) {
  FColor = Value;
  Invalidate();
}

void TFloatingFooter::SetBorderColor(TColor Value) {
  if (FBorderColor == Value) return;
  FBorderColor = Value;
  Invalidate();
}

void TFloatingFooter::SetColumn(int Value) {
  FColumn = Value;
  Invalidate();
}

void TFloatingFooter::SetCustomTemplate(const String& Value) {
  FCustomTemplate = Value;
  Invalidate();
}

void TFloatingFooter::SetShowHint(bool Value) {
  FShowHint = Value;
  if (TFooterPanel* panel = FGrid->FooterPanel()) panel->ShowHint = Value;
}

void TFloatingFooter::SetHeight(int Value) {
  FHeight = Value;
  // A Height of 0 or less leaves the panel's height as it was; a positive one resizes it even
  // while hidden.
  if (TFooterPanel* panel = FGrid->FooterPanel(); panel != nullptr && Value > 0) panel->SetHeight(Value - 1);
}

void TFloatingFooter::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TFloatingFooter*>(Source);
  if (source == nullptr) return;
  CalculateHiddenRows = source->CalculateHiddenRows;
  FColor = source->FColor;
  FColumn = source->FColumn;
  FCustomTemplate = source->FCustomTemplate;
  FFooterStyle = source->FFooterStyle;
  // Goes through SetVisible so the panel and the grid's footer rows follow the copied style; the
  // border colour, the height, EnableCalculation and OnCalcFooter are not copied.
  SetVisible(source->FVisible);
  FShowHint = source->FShowHint;
}

// ---- TFooterPanel ----

TFooterPanel::TFooterPanel(TComponent* AOwner) : TCustomControl(AOwner), FGrid(dynamic_cast<TRivErodovOzar*>(AOwner)) {
  if (FGrid == nullptr) throw EInvalidCast("Invalid class typecast");
}

void TFooterPanel::CreateWnd() {
  TCustomControl::CreateWnd();
  const TFloatingFooter& footer = *FGrid->FloatingFooter();
  SetHeight(footer.Visible() ? footer.Height() : 0);
  if (FGrid->OnCreatedFloatingFooter) FGrid->OnCreatedFloatingFooter(FGrid);
}

int TFooterPanel::VisibleWidth() const {
  // The widths of the fixed columns plus those of the columns from LeftCol on, summed in 64 bits
  // and passed to ExtentSum for the int result.
  int64_t w = 0;
  for (int c = 0; c < FGrid->FixedCols(); ++c) w += FGrid->ColWidths(c);
  for (int c = FGrid->LeftCol(); c < FGrid->ColCount(); ++c) w += FGrid->ColWidths(c);
  return ExtentSum(w);
}

void TFooterPanel::Paint() {
  TCanvas* C = Canvas();
  if (C == nullptr) return;
  if (BiDiMode() != FGrid->BiDiMode()) SetBiDiMode(FGrid->BiDiMode());
  const TRect client = ClientRect();
  // The strip ends where the shown columns end, or at the panel's edge if they reach past it.
  const TRect strip = Rect(0, 0, std::min(client.Right, VisibleWidth()), client.Bottom);
  const TFloatingFooter& footer = *FGrid->FloatingFooter();
  {
    // The cells are drawn on this left-to-right canvas into mirrored rectangles.
    const bool saved = FGrid->FNoRTLOrientation;
    // TRivErodovOzar::Paint mirrors its canvas unless this flag is set, and the panel mirrors its
    // rectangles itself; the saved value comes back also when painting throws.
    FGrid->FNoRTLOrientation = true;
    try {
      if (footer.FooterStyle() == fsFixedLastRow) PaintLastRow(C, strip);
      else PaintPreview(C, strip);
    } catch (...) {
      FGrid->FNoRTLOrientation = saved;
      throw;
    }
    FGrid->FNoRTLOrientation = saved;
  }
  // The rest of the panel takes the grid's colour.
  FillRectColor(C, MirrorRect(Rect(strip.Right, 0, client.Right, client.Bottom)), FGrid->Color());
  if (footer.BorderColor() != clNone) {
    C->Pen()->SetColor(footer.BorderColor());
    Line(C, 0, 0, strip.Right, 0);
  }
}

// The panel follows the grid's reading order, also before it first paints.
int TFooterPanel::MirrorX(int X) const { return FGrid->UseRightToLeftAlignment() ? ClientWidth() - 1 - X : X; }

TRect TFooterPanel::MirrorRect(const TRect& R) const {
  const int w = ClientWidth();
  return FGrid->UseRightToLeftAlignment() ? Rect(w - R.Right, R.Top, w - R.Left, R.Bottom) : R;
}

void TFooterPanel::Line(TCanvas* C, int X1, int Y1, int X2, int Y2) const {
  C->MoveTo(MirrorX(X1), Y1);
  C->LineTo(MirrorX(X2), Y2);
}

void TFooterPanel::PaintLastRow(TCanvas* C, const TRect& Strip) {
  TRivErodovOzar& g = *FGrid;
  const TFloatingFooter& footer = *g.FloatingFooter();
  C->Pen()->SetColor(footer.Color());
  C->Brush()->SetColor(footer.Color());
  C->Rectangle(MirrorRect(Strip));
  const TGridOptions options = g.Options();
  const bool vert = options.Contains(goFixedVertLine), horz = options.Contains(goFixedHorzLine);
  const int lastRow = g.RowCount() - 1;
  std::vector<int> columns;
  for (int c = 0; c < g.FixedCols(); ++c) columns.push_back(c);
  for (int c = g.LeftCol(); c < g.ColCount(); ++c) columns.push_back(c);

  // Separators along the grid's lines.
  // Columns beyond the strip are out of sight: the walks stop there.
  int x = 0;
  for (int c : columns) {
    if (x >= Strip.Right) break;
    const int right = x + g.ColWidths(c);
    const bool scrolled = c >= g.FixedCols();
    if (vert) {
      // Each column gets a white line at its left and a darker one at its right: grey for scrolled
      // columns except in the Vista look, the grid line colour otherwise.
      C->Pen()->SetColor(0xFFFFFF);
      Line(C, x, Strip.Bottom, x, 0);
    }
    if (horz) {
      C->Pen()->SetColor(g.GridLineColor());
      Line(C, x, 0, right - 1, 0);
    }
    if (vert) {
      C->Pen()->SetColor(scrolled && g.Look() != glVista ? 0x808080 : g.GridLineColor());
      Line(C, right - 1, 0, right - 1, Strip.Bottom);
    }
    x = right;
  }

  // The last row's cells, each in its column.
  x = 0;
  // In these looks, with fixed horizontal lines and no flat style, each cell's rectangle starts
  // one pixel further right.
  const bool shiftLeft = horz && !g.Flat() &&
                         (g.Look() == glSoft || g.Look() == glVAV || g.Look() == glXP || g.Look() == glVista);
  for (int c : columns) {
    if (x >= Strip.Right) break;
    const int left = x;
    x += g.ColWidths(c);
    if (lastRow < 0) continue;
    // Columns here are shown ones; blocks are kept by real column.
    const TRect block = g.ShownFullCell(c, lastRow);
    // Only the top-left cell of a block is drawn, spanning its columns; a block whose top-left
    // lies in another column or row is not drawn from here.
    if (block.Left != c || block.Top != lastRow) continue;
    TRect R = Rect(left, 0, left + g.ColWidths(c) - 1, Strip.Bottom);
    if (g.IsMergedCell(g.RealColIndex(c), lastRow)) {
      int64_t blockRight = left;
      // A block over columns of widths 40 and 30 that starts at x 100 ends at 169.
      for (int k = c; k <= block.Right && k < g.ColCount(); ++k) blockRight += g.ColWidths(k);
      R.Right = ExtentSum(blockRight - 1);
    }
    if (horz) ++R.Top;
    if (shiftLeft) ++R.Left;
    R = MirrorRect(R);
    if (c < g.FixedCols()) {
      // Fixed columns are drawn as fixed cells, without the colour events or OnFooterPaint.
      g.DrawCellContent(C, c, lastRow, R, TGridDrawState{gdFixed});
      continue;
    }
    const int rcol = g.RealColIndex(c);
    TBrush brush;
    brush.SetColor(clNone);
    TFont font;
    font.Assign(g.Font());
    // The event gets a clNone brush and a copy of the grid's font, and it colours the cell only if
    // it sets a colour; the cell's own back colour, when set, is painted over it.
    if (g.OnGetCellColor) g.OnGetCellColor(this, lastRow, rcol, TGridDrawState{gdFixed}, &brush, &font);
    if (brush.Color() != clNone) FillRectColor(C, R, brush.Color());
    const TColor own = g.GetCellBackColor(rcol, lastRow);
    if (own != clNone) FillRectColor(C, R, own);
    // OnFooterPaint replaces the grid's content drawing and gets the shown column, not the real
    // one.
    if (g.OnFooterPaint) g.OnFooterPaint(this, c, C, R);
    else g.DrawCellContent(C, c, lastRow, R, TGridDrawState{gdFixed});
  }
}

void TFooterPanel::PaintPreview(TCanvas* C, const TRect& Strip) {
  TRivErodovOzar& g = *FGrid;
  const TFloatingFooter& footer = *g.FloatingFooter();
  FillRectColor(C, MirrorRect(Strip), footer.Color());
  // A raised frame: grey along the bottom and right, white along the left and top.
  C->Pen()->SetColor(0x808080);
  Line(C, Strip.Left, Strip.Bottom - 1, Strip.Right - 1, Strip.Bottom - 1);
  Line(C, Strip.Right - 1, Strip.Bottom - 1, Strip.Right - 1, Strip.Top - 1);
  C->Pen()->SetColor(0xFFFFFF);
  Line(C, Strip.Left, Strip.Bottom - 1, Strip.Left, Strip.Top);
  Line(C, Strip.Left, Strip.Top, Strip.Right - 1, Strip.Top);
  if (footer.FooterStyle() == fsColumnPreview) {
    const TColor selectionText = g.SelectionTextColor;
    // The current row's cell is drawn with black text, and the earlier colour is put back once it
    // is drawn.
    g.SelectionTextColor.SetQuietly(0x000000);
    if (g.OnFooterPaint) g.OnFooterPaint(this, footer.Column(), C, MirrorRect(Strip));
    else g.DrawCellContent(C, footer.Column(), g.Row(), MirrorRect(Strip), TGridDrawState{});
    g.SelectionTextColor.SetQuietly(selectionText);
    return;
  }
  const TRect R = MirrorRect(Rect(Strip.Left, Strip.Top + 2, Strip.Right, Strip.Bottom + 2));
  if (g.ComponentState().Contains(csDesigning)) {
    C->SetBkMode(TRANSPARENT);
    C->TextOut(R.Left + 2, R.Top, footer.CustomTemplate());
    return;
  }
  THTMLRenderParams params;
  params.LinkColor = g.URLColor();
  params.ShadowColor = 0x808080;
  params.BiDiMode = static_cast<int>(g.BiDiMode());
  TGridHTMLSources sources(g);
  sources.Apply(params);
  THTMLRenderResult result;
  C->Font()->Assign(g.Font());
  // The template is filled from the current row before it is rendered as HTML with the grid's link
  // colour and reading order.
  RenderHTMLText(C, FillFooterTemplate(&g, footer.CustomTemplate(), g.Row()), R, params, result);
}

// Walks the template once, copying the text between placeholders: with display column 1 holding
// "42", "Sum <#1>!" gives "Sum 42!". A "<#" without a later '>' is copied with the rest of the
// text as it stands.
String FillFooterTemplate(TRivErodovOzar* Grid, const String& Template, int ARow) {
  String out;
  size_t pos = 0;
  while (pos < Template.size()) {
    const size_t open = Template.find("<#", pos);
    const size_t close = open == String::npos ? String::npos : Template.find('>', open + 2);
    if (close == String::npos) {
      out += Template.substr(pos);
      break;
    }
    out += Template.substr(pos, open - pos);
    const String number = Template.substr(open + 2, close - open - 2);
    const bool digits = !number.empty() && std::all_of(number.begin(), number.end(), [](char ch) {
      return ch >= '0' && ch <= '9';
    });
    // Fewer than nine digits keeps the number inside int range for stoi; longer numbers, other
    // text, and columns or rows out of range all drop the placeholder.
    if (digits && number.size() < 9) {
      // A shown column, as the column preview names one.
      const GridIndex::DisplayCol col(std::stoi(number));
      if (col.Value < Grid->ColCount() && ARow >= 0 && ARow < Grid->RowCount())
        out += Grid->Cells(Grid->ToReal(col).Value, ARow);
    }
    pos = close + 1;
  }
  return out;
}

// Returns one past the column under the mirrored X: fixed column widths are added until they reach
// X, then widths from LeftCol on. With one fixed column of 20 and columns of 50 from LeftCol 3, X
// 30 gives 4 and X 10 gives 3.
int TFooterPanel::ColumnWalk(int X) const {
  X = MirrorX(X);
  int sum = 0;
  for (int c = 0; c < FGrid->FixedCols() && sum < X; ++c) sum += FGrid->ColWidths(c);
  int j = FGrid->LeftCol();
  while (sum < X && j < FGrid->ColCount()) sum += FGrid->ColWidths(j++);
  if (j == FGrid->ColCount() && sum < X) j = -1;
  return j;
}

int TFooterPanel::ColumnAt(int X) const {
  const int j = ColumnWalk(X);
  return j < 0 ? -1 : j - 1;
}

String TFooterPanel::HintAt(int X) {
  const int j = ColumnWalk(X);
  String hint;
  // The hint is asked for the grid's last row; a j of 0 or -1 has no column before it and asks
  // nothing.
  if (FGrid->OnGridHint && j > 0) FGrid->OnGridHint(FGrid, FGrid->RowCount() - 1, j - 1, hint);
  FLastHintX = ShowHint && j > 0 ? j - 1 : -1;
  return ShowHint ? hint : String();
}

void TFooterPanel::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (!ShowHint || FLastHintX < 0) return;
  const int column = ColumnAt(X);
  if (column == FLastHintX) return;
  // Another column: its own hint, not the one shown.
  Application->CancelHint();
  FLastHintX = column;
}

void TFooterPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  // OnClick fires for any click on the strip; OnClickCell fires only over a column, with the
  // grid's last row.
  if (FGrid->OnClick) FGrid->OnClick(FGrid);
  const int j = ColumnWalk(X);
  if (j > 0 && FGrid->OnClickCell) FGrid->OnClickCell(FGrid, FGrid->RowCount() - 1, j - 1);
}

void TFooterPanel::WndProc(TMessage& Message) {
  // Leaving the strip forgets the hint's column, so the next move cancels no hint.
  if (Message.Msg == CM_MOUSELEAVE) FLastHintX = -1;
  if (Message.Msg == CM_HINTSHOW) {
    // The hint of the column under the mouse, as the hint machinery asks for it.
    if (auto* info = reinterpret_cast<THintInfo*>(Message.LParam)) info->HintStr = HintAt(info->CursorPos.X);
    Message.Result = 0;
    return;
  }
  TCustomControl::WndProc(Message);
}
