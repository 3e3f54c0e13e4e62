// The text of a cell drawn into its rectangle (margins, room for the graphic, word wrap,
// ellipsis, alignment, links, HTML, rich text, passwords), the sort glyph, and the measuring of
// a cell's text.
#include <algorithm>
#include <cmath>

#include "classlib/Gdi.h"
#include "classlib/GraphicsObjects.h"
#include "classlib/RichEdit.h"
#include "classlib/TextCarets.h"
#include "classlib/WideText.h"
#include "grid/base/HTMLEngine.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/base/ZudAzud.h"
#include "grid/base/ZudAzudDraw.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/paint/BlockHookCell.h"
#include "grid/paint/GridHTMLSources.h"
#include "grid/paint/ShownRowSelection.h"

namespace {

constexpr int kSortReserve = 14;

uint32_t HorizontalFlag(TAlignment HA) {
  return HA == taRightJustify ? DT_RIGHT : HA == taCenter ? DT_CENTER : DT_LEFT;
}

uint32_t VerticalFlag(TVAlignment VA) { return VA == vtaCenter ? DT_VCENTER : VA == vtaBottom ? DT_BOTTOM : DT_TOP; }

// Every character (not byte, nor UTF-16 unit: a character beyond the basic plane is one too)
// of the text becomes the password character.
String MaskText(const String& Text, char PasswordChar) {
  return String(static_cast<size_t>(Utf8CharCount(Text)), PasswordChar);
}

// The text less its first Count characters as they show: tags stay (whatever they open or
// close still pairs up), an entity counts as the one character it stands for.
String DropLeadingCharacters(const String& Tagged, size_t Count) {
  String out;
  size_t i = 0;
  while (i < Tagged.size()) {
    if (Tagged[i] == '<') {
      const size_t end = Tagged.find('>', i);
      const size_t stop = end == String::npos ? Tagged.size() : end + 1;
      out += Tagged.substr(i, stop - i);
      i = stop;
      continue;
    }
    size_t next = i + 1;
    if (Tagged[i] == '&') {
      const size_t semi = Tagged.find(';', i);
      if (semi != String::npos) next = semi + 1;
    }
    if (Count > 0) --Count;
    else out += Tagged.substr(i, next - i);
    i = next;
  }
  return out;
}

String FirstLine(const String& Text) {
  const size_t end = Text.find_first_of("\r\n");
  return end == String::npos ? Text : Text.substr(0, end);
}

}  // namespace

// The text a cell shows once formulas, wide coding and password masking are resolved; its
// kind as CellTextKind gives it.
static String ShownText(TRivErodovOzar& Grid, int RCol, int ARow, int& Kind) {
  String text = Grid.GetFormattedCellText(RCol, ARow);
  Kind = CellTextKind(text, Grid.EnableHTML);
  if (Kind == 3) {
    text = Grid.GetCalculatedCellText(RCol, ARow);
    Kind = CellTextKind(text, Grid.EnableHTML);
  }
  if (Kind == 5 || Kind == 3) {
    text = WideToUtf8(DecodeWideText(text));
    Kind = CellTextKind(text, Grid.EnableHTML);
  }
  return text;
}

void TRivErodovOzar::DrawCellText(TCanvas* ACanvas, int ACol, int ARow, TRect R, TGridDrawState AState,
                                  TAlignment HA, TVAlignment VA, bool WW) {
  const int RCol = RealColIndex(ACol);
  const bool fixed = AState.Contains(gdFixed) || IsFixed(ACol, ARow) || ACol < FixedCols() || ARow < FixedRows();
  TColor linkColor = URLColor();
  const bool rowSelected = MouseActions()->DisjunctRowSelect() && Options().Contains(goRowSelect) &&
                           IsShownRowSelected(*this, ARow) && ACol >= FixedCols() &&
                           ACol < ColCount() - VisibleFixedRightCols();
  if ((AState.Contains(gdSelected) || rowSelected) && !fixed) {
    if (ShowSelection) {
      if (SelectionColor != clNone) ACanvas->Brush()->SetColor(SelectionColor);
      // Without a selection text colour a link keeps its own colour, as text keeps the font's.
      if (SelectionTextColor != clNone) {
        ACanvas->Font()->SetColor(SelectionTextColor);
        linkColor = SelectionTextColor;
      }
    } else if (!Focused() || HasCheckBox(RCol, ARow)) {
      ACanvas->Brush()->SetColor(FUnselectedBrushColor);
      ACanvas->Font()->SetColor(FUnselectedFontColor);
    }
  }

  int kind = 0;
  String text = ShownText(*this, RCol, ARow, kind);
  int errFrom = 0, errLen = 0;
  if (const TCellGraphic* g = ShownCellGraphic(RCol, ARow)) errFrom = g->CellErrFrom, errLen = g->CellErrLen;
  bool password = false;
  const TPoint hook = BlockHookCell(*this, RCol, ARow);
  GetPasswordCell(hook.X, hook.Y, password);
  if (password) {
    // The search's highlight is no part of the password: one mask per character the cell holds,
    // so that neither the tags nor the angles they escape tell what matched.
    const String plain = UntaggedText(RCol, ARow, text);
    if (plain != text) kind = CellTextKind(plain, EnableHTML);
    text = MaskText(plain, PasswordChar);
  }

  TRect T = R;
  if (fixed) {
    T.Left += GridLineWidth();
    T.Top += GridLineWidth();
  }
  TCanvasStateSaver clip(ACanvas);
  const int scrollPos = CellTextScroll(RCol, ARow);
  if (scrollPos > 0) {
    ACanvas->IntersectClipRect(R);
    T.Top -= scrollPos;
  }

  // The filter glyph of a header cell whose column has filter entries; the text gives up its
  // room below.
  bool filterGlyph = false;
  if (ARow == FFilterDropDownRow && fixed && BuildColumnFilterList(RCol)) {
    filterGlyph = true;
    const bool active = FFilterActive && FFilter->HasFilter(RCol);
    TBitmap* glyph = active ? FFilterDropDown->GlyphActive() : FFilterDropDown->Glyph();
    if (glyph->Empty()) {
      DrawResourceBitmap(ACanvas, FixedColor(), Rect(T.Right - 16, T.Top, T.Right - 6, T.Top + 10), "ROZFILT");
    } else {
      // Transparent in the glyph's own transparent colour.
      const TBrushStyle style = ACanvas->Brush()->Style();
      ACanvas->Brush()->SetStyle(bsClear);
      ACanvas->BrushCopy(Rect(T.Right - 16, T.Top, T.Right - 16 + glyph->Width(), T.Top + glyph->Height()), glyph,
                         Rect(0, 0, glyph->Width(), glyph->Height()), glyph->TransparentColor());
      ACanvas->Brush()->SetStyle(style);
    }
  }

  // A cell of a disjunct selection that is not selected shows its own colours again.
  if (!fixed && !FMouseDown &&
      ((MouseActions()->DisjunctRowSelect() && ARow < RowCount() && !IsShownRowSelected(*this, ARow)) ||
       (MouseActions()->DisjunctColSelect() && ACol < ColCount() && !IsColSelected(ACol)))) {
    ACanvas->Brush()->SetColor(Color());
    ACanvas->Font()->SetColor(Font()->Color());
    linkColor = URLColor();
    // The font is zoomed already; unzoomed while the cell's colours (and maybe its own font
    // size) are applied again, it is zoomed once more, so that it is zoomed once either way.
    ACanvas->Font()->SetSize(ACanvas->Font()->Size() - FZoomFactor);
    GetCellColor(hook.X, hook.Y, AState, ACanvas->Brush(), ACanvas->Font());
    ACanvas->Font()->SetSize(ACanvas->Font()->Size() + FZoomFactor);
  }

  DrawBackgroundInCell(ACanvas, ACol, RCol, ARow, T, AState);

  // The frame around the selection and its resizing square.
  if (SelectionRectangle && !fixed && AState.Contains(gdSelected)) {
    const TGridRect s = Selection();
    const int l = std::min(s.Left, s.Right), r = std::max(s.Left, s.Right);
    const int t = std::min(s.Top, s.Bottom), b = std::max(s.Top, s.Bottom);
    const int lw = GridLineWidth();
    // A merged block is drawn once, over all its cells: it carries an edge of the selection
    // when that edge's column (row) lies in the block, so a selection that begins or ends in
    // a block is framed whole around it.
    const TRect block = ShownFullCell(ACol, ARow);
    const bool atLeft = block.Left <= l && l <= block.Right, atRight = block.Left <= r && r <= block.Right;
    const bool atTop = block.Top <= t && t <= block.Bottom, atBottom = block.Top <= b && b <= block.Bottom;
    TPen* pen = ACanvas->Pen();
    pen->SetColor(SelectionRectangleColor);
    pen->SetWidth(2);
    const int right = atRight ? T.Right - 1 : T.Right;
    if (atLeft) ACanvas->MoveTo(T.Left - lw + 1, T.Bottom), ACanvas->LineTo(T.Left - lw + 1, T.Top - lw);
    if (atRight) ACanvas->MoveTo(T.Right - 1, T.Bottom), ACanvas->LineTo(T.Right - 1, T.Top - lw);
    if (atTop) ACanvas->MoveTo(T.Left - lw, T.Top - lw + 1), ACanvas->LineTo(right, T.Top - lw + 1);
    if (atBottom) ACanvas->MoveTo(T.Left - lw, T.Bottom), ACanvas->LineTo(right, T.Bottom);
    if (SelectionResizer && atRight && atBottom) {
      ACanvas->Brush()->SetColor(SelectionRectangleColor);
      ACanvas->FillRect(Rect(T.Right - 4, T.Bottom - 4, R.Right, R.Bottom));
    }
    pen->SetWidth(1);
  }

  TCellVAlign cva = vaTop;
  TCellHAlign cha = haLeft;
  bool textDrawn = true;
  int gh = 0, gw = 0;
  TCellGraphic* graphic = GetCellGraphicLayout(RCol, ARow, cva, cha, textDrawn, gh, gw);
  FLastTextWidth = 0;
  if (!textDrawn) return;
  T.Left += XYOffset().X;
  T.Top += XYOffset().Y;
  if (!XYOffsetTopLeftOnly) T.Right -= XYOffset().X;
  if (cha == haBeforeText) T.Left += gw;
  if (cha == haAfterText) T.Right -= gw;
  if (cva == vaAboveText) T.Top += gh;
  if (cva == vaUnderText) T.Bottom -= gh;
  const int haLeftOffset = graphic != nullptr && cha == haLeft ? gw : 0;
  // A node row's box already makes room for its level.
  if (RCol == 0 && HasNodes() && !IsNode(ARow)) T.Left += NodeIndentOfRow(ARow);

  // A header block is sorted by its base's column, also where another of its cells is drawn in
  // place of a base whose column is hidden: the glyph shows where the block is drawn.
  const int sortCol = hook.X;
  const TSortSettings& sort = *FSortSettings;
  const bool sortColumn = sortCol == sort.Column || FSortIndexes->FindIndex(sortCol) >= 0;
  const bool glyphApplies = sort.Show() && ARow == sort.Row() && RowCount() > 2 && sortColumn;
  const bool glyphAllowed = glyphApplies && FixedRows() > 0 && (ACol >= FixedCols() || sort.FixedCols);
  const int indexPos = FSortIndexes->FindIndex(sortCol);
  const bool glyphByIndex = indexPos < 1 || sort.IndexShow;

  if (kind == 2) {
    // Rich text: the cell's brush under the rendered text.
    const bool unfocusedSelection = AState.Contains(gdSelected) && !Focused() && SelectionColor == clNone;
    ACanvas->Pen()->SetColor(ACanvas->Brush()->Color());
    if (!unfocusedSelection) ACanvas->FillRect(T);
    ACanvas->Brush()->SetStyle(bsClear);
    TLeftToRightScope ltr(ACanvas);
    DrawRichCell(RCol, ARow, ltr.Mirror(T), ACanvas);
    ACanvas->Brush()->SetStyle(bsSolid);
    ACanvas->Font()->SetColor(0x000000);
    return;
  }

  const bool errorWave = errLen > 0 && (graphic == nullptr || graphic->CellType == ctEmpty || graphic->CellType == ctValue);

  if (kind == 1) {
    // A plain text that reads as HTML only through a search's highlight or mark is still shown
    // as the plain text: its error wave is drawn as the plain text would have it, under the
    // characters the marker names, and a link keeps its look and loses its protocol part.
    const String plain = UntaggedText(RCol, ARow, text);
    const bool tagsOnly = plain != text && CellTextKind(plain, EnableHTML) == 0;
    const bool plainWave = errorWave && tagsOnly;
    const bool tagLink = tagsOnly && URLShow() && IsURL(plain);
    if (tagLink) {
      if (!URLFull()) {
        String stripped = plain;
        StripURLProtocol(stripped);
        text = DropLeadingCharacters(text, plain.size() - stripped.size());
      }
      ACanvas->Font()->SetStyle(ACanvas->Font()->Style() + fsUnderline);
      ACanvas->Font()->SetColor(linkColor);
    }
    const TRect plainT = T;
    const int waveOffset = plainWave ? ACanvas->TextHeight("hg") : 0;
    if (filterGlyph) T.Right -= 18;
    T.Left -= 1;
    if (glyphApplies) T.Right -= 10;
    THTMLRenderParams params;
    params.LinkColor = linkColor;
    params.ShadowColor = 0x808080;
    params.WordWrap = WW;
    params.BlinkVisible = !FGridBlink;
    params.Selected = AState.Contains(gdSelected);
    params.BiDiMode = static_cast<int>(BiDiMode());
    TGridHTMLSources sources(*this);
    sources.Apply(params);
    THTMLRenderResult result;
    // The engine's highlight colours are shared by every grid: this grid's go in for its cells.
    SetHTMLHighlightColors(HighlightColor(), HighlightTextColor());
    {
      TLeftToRightScope ltr(ACanvas);
      RenderHTMLText(ACanvas, text, ltr.Mirror(T), params, result);
      if (plainWave) DrawErrorWave(this, ACanvas, plain, errLen, errFrom, waveOffset, ltr.Mirror(plainT));
    }
    if (tagLink) ACanvas->Font()->SetStyle(ACanvas->Font()->Style() - fsUnderline);
    // A graphic beside the text is placed by the width rendered, plus the gap kept to it.
    FLastTextWidth = text.empty() ? 0 : result.Width + 2;
    if (glyphAllowed && glyphByIndex) {
      const int y = VA == vtaTop ? T.Top + 8 : VA == vtaCenter ? T.Top + (T.Bottom - T.Top) / 2 : T.Bottom - 8;
      DrawSortGlyph(ACanvas, sortCol, y, T.Right + 2);
    }
    return;
  }

  // Plain text.
  if (HA == taCenter && sort.Show() && ARow == sort.Row() && sortCol == sort.Column) T.Left += 10;
  const int reserve = sort.Show() && ARow == 0 && sortColumn ? kSortReserve : 0;
  const bool link = URLShow() && IsURL(text);
  if (link) {
    if (!URLFull()) StripURLProtocol(text);
    ACanvas->Font()->SetStyle(ACanvas->Font()->Style() + fsUnderline);
    ACanvas->Font()->SetColor(linkColor);
  }
  const bool multi = Multilinecells && CountLines(text, true) > 1;
  uint32_t base = 0;
  if (multi || WW) {
    base = DT_EDITCONTROL;
  } else {
    text = FirstLine(text);
    base = DT_SINGLELINE | (EnhTextSize ? DT_END_ELLIPSIS : 0);
  }
  if (WW && !Multilinecells && EnhTextSize) base |= DT_END_ELLIPSIS;
  const uint32_t wrap = WW ? (DT_WORDBREAK | DT_EDITCONTROL) : (Multilinecells ? 0 : DT_SINGLELINE);
  // A right-to-left grid aligns from the right: left and right exchange, centred stays.
  FVAlign = VA == vtaCenter ? DT_VCENTER : VA == vtaBottom ? DT_BOTTOM : 0;
  const uint32_t flags = BiDiDrawTextFlags(base | DT_NOPREFIX | DT_EXPANDTABS | wrap | HorizontalFlag(HA) | VerticalFlag(VA),
                                           static_cast<int>(BiDiMode()), true);
  ACanvas->SetBkMode(TRANSPARENT);
  if (HA == taLeftJustify) T.Right -= reserve;
  else T.Left += reserve;
  if (filterGlyph) T.Right -= 16;

  int textWidth = 0;
  {
    // Right to left: drawn unmirrored in the mirrored rectangle.
    TLeftToRightScope ltr(ACanvas);
    T = ltr.Mirror(T);
    if (!text.empty()) {
      TRect measured = T;
      DrawTextEx(ACanvas, text, -1, &measured, flags | DT_CALCRECT);
      textWidth = measured.Right - T.Left + 2;
    }
    FLastTextWidth = text.empty() ? 0 : textWidth;
    DrawTextEx(ACanvas, text, -1, &T, flags);
    if (errorWave)
      DrawErrorWave(this, ACanvas, text, errLen, errFrom, ACanvas->TextHeight("hg"), T);
  }

  if (glyphAllowed && glyphByIndex) {
    T = R;
    if (filterGlyph) T.Right -= 16;
    const int s = std::max(0, std::min(T.Right - T.Left - 16, textWidth));
    const int x = HA == taLeftJustify ? T.Left + s + haLeftOffset + 10 : HA == taRightJustify ? T.Right - s - 10
                                                                                               : T.Left + 8;
    const int y = VA == vtaTop ? T.Top + 8 : VA == vtaCenter ? T.Top + (T.Bottom - T.Top) / 2 : T.Bottom - 8;
    DrawSortGlyph(ACanvas, sortCol, y, x);
  }
  if (link) ACanvas->Font()->SetStyle(ACanvas->Font()->Style() - fsUnderline);
}

void TRivErodovOzar::DrawSortGlyph(TCanvas* ACanvas, int ACol, int Y, int X) {
  const TSortSettings& sort = *FSortSettings;
  // Right to left: drawn unmirrored around the mirror of X, inside the mirrored cell.
  TLeftToRightScope ltr(ACanvas);
  if (ltr.Active()) X = ltr.MirrorX(X) - 1;
  if (sort.IndexShow) {
    const int pos = FSortIndexes->FindIndex(ACol);
    if (pos < 0) return;
    ACanvas->Brush()->SetColor(sort.IndexColor);
    ACanvas->SetBkMode(TRANSPARENT);
    ACanvas->Font()->SetColor(0x000000);
    ACanvas->Font()->SetSize(6);
    const bool glyphsEmpty = sort.IndexUpGlyph()->Empty() || sort.IndexDownGlyph()->Empty();
    const String number = IntToStr(pos + 1);
    if (!FSortIndexes->AscendingAt(pos)) {
      if (glyphsEmpty) {
        ACanvas->Polygon({Point(X - 7, Y - 5), Point(X + 7, Y - 5), Point(X, Y + 8)});
      } else {
        ACanvas->Draw(X - 7, Y - 7, sort.IndexUpGlyph());
      }
      ACanvas->TextOut(X - 2, Y - 4, number);
    } else {
      if (glyphsEmpty) {
        ACanvas->Polygon({Point(X - 6, Y + 8), Point(X + 6, Y + 8), Point(X, Y - 4)});
      } else {
        ACanvas->Draw(X - 7, Y - 7, sort.IndexDownGlyph());
      }
      ACanvas->TextOut(X - 2, Y - 2, number);
    }
    return;
  }
  if (sort.UpGlyph()->Empty() || sort.DownGlyph()->Empty()) {
    TPen* pen = ACanvas->Pen();
    pen->SetWidth(1);
    if (sort.Direction == sdDescending) {
      pen->SetColor(0xFFFFFF);
      ACanvas->MoveTo(X + 4, Y - 4);
      ACanvas->LineTo(X, Y + 4);
      pen->SetColor(0x808080);
      ACanvas->LineTo(X - 4, Y - 4);
      ACanvas->LineTo(X + 4, Y - 4);
    } else {
      pen->SetColor(0xFFFFFF);
      ACanvas->MoveTo(X - 4, Y + 4);
      ACanvas->LineTo(X + 4, Y + 4);
      ACanvas->LineTo(X, Y - 4);
      pen->SetColor(0x808080);
      ACanvas->LineTo(X - 4, Y + 4);
    }
    pen->SetColor(0x000000);
    return;
  }
  ACanvas->Draw(X - 4, Y - 4, sort.Direction == sdDescending ? sort.DownGlyph() : sort.UpGlyph());
  ACanvas->SetBkColor(ColorToRGB(FixedColor()));
}

// ---- Measuring ----

TSize TRivErodovOzar::GetCellTextSize(int ACol, int ARow, bool VS, bool SB) {
  return MeasureCellText(MeasureCanvas(), ACol, ARow, VS, SB);
}

TSize TRivErodovOzar::MeasureCellText(TCanvas* ACanvas, int ACol, int ARow, bool VS, bool SB) {
  int kind = 0;
  String text = ShownText(*this, ACol, ARow, kind);
  int angle = 0;
  const bool rotated = IsRotated(ACol, ARow, angle);
  if (rotated) {
    // A turned text is drawn plain, without a search's highlight: it is measured so, turned.
    const String plain = UntaggedText(ACol, ARow, text);
    if (plain != text) kind = CellTextKind(plain, EnableHTML);
    text = plain;
  }
  if (kind == 1 && URLShow() && !URLFull()) {
    // A link the search tagged is drawn without its protocol part, as it is untagged.
    const String plain = UntaggedText(ACol, ARow, text);
    if (plain != text && CellTextKind(plain, EnableHTML) == 0 && IsURL(plain)) {
      String stripped = plain;
      StripURLProtocol(stripped);
      text = DropLeadingCharacters(text, plain.size() - stripped.size());
    }
  }
  const int dcol = DisplColFromReal(ACol);
  TGridDrawState state;
  TBrush brush;
  GetFontProperties(dcol, ACol, ARow, state, ACanvas->Font(), &brush, false);
  ACanvas->Font()->SetSize(ACanvas->Font()->Size() + FZoomFactor);
  TRect r = dcol >= 0 && dcol < ColCount() && ARow >= 0 && ARow < RowCount() ? CellRect(dcol, ARow) : TRect{};
  r.Left += XYOffset().X;
  r.Top += XYOffset().Y;
  if (!XYOffsetTopLeftOnly) {
    r.Right -= XYOffset().X;
    r.Bottom -= XYOffset().Y;
  }
  if (SB) r.Right -= 17;

  if (kind == 1) {
    if (!VS) r.Right = 65535;
    r.Bottom = 65535;
    THTMLRenderParams params;
    params.MeasureOnly = true;
    params.WordWrap = VS;
    TGridHTMLSources sources(*this);
    sources.Apply(params);
    THTMLRenderResult result;
    RenderHTMLText(ACanvas, text, r, params, result);
    return TSize{result.Width + 2, result.Height + 2};
  }
  TRichEdit* rich = nullptr;
  if (kind == 2 && !IsDesigning()) {
    rich = RichEdit();
    rich->SetBounds(0, 0, 0, 0);
    rich->SetWordWrap(false);
    CellToRich(ACol, ARow, rich);
    const TRichRun look = rich->Document().empty() ? rich->DefaultLook() : rich->Document().front();
    ACanvas->Font()->SetName(look.FontName);
    ACanvas->Font()->SetSize(look.FontSize);
    ACanvas->Font()->SetStyle(look.Style);
    text = rich->Text();
  }
  TSize size;
  if (VS) {
    TRect calc = Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
    if (FEditing && ACol == RealColIndex(Col()) && ARow == Row() && !text.empty() && text.back() == '\n') text += "w";
    DrawTextEx(ACanvas, text, -1, &calc,
               DT_CALCRECT | DT_NOPREFIX | DT_EDITCONTROL | (rotated ? DT_SINGLELINE : DT_WORDBREAK));
    size = TSize{calc.Right - calc.Left, calc.Bottom - calc.Top};
  } else {
    TStringList lines;
    if (Multilinecells) lines.SetTextStr(text);
    else lines.Add(text);
    if (lines.Count() == 0) lines.Add("");
    int widest = 0;
    for (int i = 0; i < lines.Count(); ++i) {
      String line = lines.Strings(i);
      if (URLShow() && !URLFull() && kind == 0) StripURLProtocol(line);
      widest = std::max(widest, ACanvas->TextWidth(line));
    }
    size = TSize{widest, lines.Count() * ACanvas->TextHeight("gh")};
  }
  if (rotated) {
    // The extent of the turned box: both terms add up (0 and 90 degrees as before).
    const double a = angle * M_PI / 180.0;
    const int w = size.cx, h = size.cy;
    size.cx = std::abs(static_cast<int>(std::trunc(h * std::sin(a)))) +
              std::abs(static_cast<int>(std::trunc(w * std::cos(a)))) + 12;
    size.cy = std::abs(static_cast<int>(std::trunc(h * std::cos(a)))) +
              std::abs(static_cast<int>(std::trunc(w * std::sin(a)))) + 12;
  }
  if (rich != nullptr) {
    rich->SetBounds(0, 0, r.Right - r.Left, r.Bottom - r.Top);
    rich->SetWordWrap(true);
    rich->SetWordWrap(false);
    rich->SetWordWrap(FGridWordWrap);
    size = TSize{rich->ReqWidth(), rich->ReqHeight()};
  }
  return size;
}
