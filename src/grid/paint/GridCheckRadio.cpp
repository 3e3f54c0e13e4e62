// Check boxes and radio buttons in cells, in every control style.
#include <cmath>
#include <optional>

#include "classlib/Graphics.h"
#include "classlib/StringList.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/base/ZudAzudDraw.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/base/RivXPVS.h"



namespace {

// Moves the pen to the first point and draws to the second, so the pen is left at (X2, Y2) and a
// following LineTo on the canvas continues the same outline from there.
void ControlLine(TCanvas* C, int X1, int Y1, int X2, int Y2) {
  C->MoveTo(X1, Y1);
  C->LineTo(X2, Y2);
}

// The classic frame control of a check button or a radio button in Box: a sunken white field,
// the mark in black (grey when inactive), a single grey frame when flat.
void DrawClassicCheck(TCanvas* C, const TRect& Box, bool Checked, bool Grayed, bool Flat, bool Enabled) {
  C->Pen()->SetWidth(1);
  C->Brush()->SetStyle(bsSolid);
  // The field is white only for an enabled box that is not grayed. A grayed (mixed) box or a
  // disabled one gets the silver field.
  C->Brush()->SetColor(Enabled && !Grayed ? 0xFFFFFF : 0xC0C0C0);
  C->FillRect(Box);
  // The flat frame takes its grey from the brush, so the brush colour is switched after the fill
  // and before FrameRect.
  if (Flat) {
    C->Brush()->SetColor(0x808080);
    C->FrameRect(Box);
  } else {
    // Sunken edge: grey runs up the left side and along the top, then white runs down the right
    // side and back along the bottom, one pixel inside the right and bottom edges.
    C->Pen()->SetColor(0x808080);
    ControlLine(C, Box.Left, Box.Bottom - 1, Box.Left, Box.Top);
    C->LineTo(Box.Right, Box.Top);
    C->Pen()->SetColor(0xFFFFFF);
    ControlLine(C, Box.Right - 1, Box.Top + 1, Box.Right - 1, Box.Bottom - 1);
    C->LineTo(Box.Left, Box.Bottom - 1);
  }
  // An unchecked box ends with its field and frame. DrawCheckBox passes Checked || Grayed, so a
  // grayed box still gets the mark, drawn on the silver field.
  if (!Checked) return;
  C->Pen()->SetColor(Enabled ? 0x000000 : 0x808080);
  // The mark is anchored three pixels left of the centre and one pixel above it. For a 13×13 box
  // at (0,0): x = 0 + 6 - 3 = 3 and y = 0 + 6 - 1 = 5.
  const int x = Box.Left + Box.Width() / 2 - 3, y = Box.Top + Box.Height() / 2 - 1;
  // Three passes, each one pixel lower, draw a three-pixel-thick tick: a short stroke down to the
  // right, then a long stroke up to the right. The first pass of the 13×13 example goes (3,5) to
  // (5,7) to (10,2).
  for (int i = 0; i < 3; ++i) ControlLine(C, x, y + i, x + 2, y + 2 + i), C->LineTo(x + 7, y - 3 + i);
}

// A classic radio button is a circle filled white (silver when disabled), outlined grey when flat
// and dark grey otherwise. A checked button adds a centred dot.
void DrawClassicRadio(TCanvas* C, const TRect& Box, bool Checked, bool Flat, bool Enabled) {
  C->Pen()->SetWidth(1);
  C->Pen()->SetColor(Flat ? 0x808080 : 0x404040);
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(Enabled ? 0xFFFFFF : 0xC0C0C0);
  C->Ellipse(Box);
  if (!Checked) return;
  C->Brush()->SetColor(Enabled ? 0x000000 : 0x808080);
  // The pen takes the brush colour, so the dot's outline matches its fill.
  C->Pen()->SetColor(C->Brush()->Color());
  const int cx = Box.Left + Box.Width() / 2, cy = Box.Top + Box.Height() / 2;
  // The dot spans two pixels either side of the box centre, so its size does not change with the
  // box size.
  C->Ellipse(cx - 2, cy - 2, cx + 2, cy + 2);
}

// Index = 4 for csWinXP (every other style uses the first four), + 2 when disabled, + 1 when
// unchecked. For example, csWinXP, checked and disabled gives 4 + 2 + 0 = 6, which is "ROZCHK07".
const char* CheckResource(RivGrid::TControlStyle Style, bool Checked, bool Enabled) {
  static const char* const names[] = {"ROZCHK01", "ROZCHK02", "ROZCHK03", "ROZCHK04",
                                      "ROZCHK05", "ROZCHK06", "ROZCHK07", "ROZCHK08"};
  return names[(Style == RivGrid::csWinXP ? 4 : 0) + (Enabled ? 0 : 2) + (Checked ? 0 : 1)];
}

// Same index layout as CheckResource: style half, then enabled, then checked.
const char* RadioResource(RivGrid::TControlStyle Style, bool Checked, bool Enabled) {
  static const char* const names[] = {"ROZRAD01", "ROZRAD02", "ROZRAD03", "ROZRAD04",
                                      "ROZRAD05", "ROZRAD06", "ROZRAD07", "ROZRAD08"};
  return names[(Style == RivGrid::csWinXP ? 4 : 0) + (Enabled ? 0 : 2) + (Checked ? 0 : 1)];
}

}  // namespace

void TRivErodovOzar::DrawCheckBox(TRect R, bool Checked, RivGrid::TControlStyle Style, bool Grayed, bool Enabled) {
  TCanvas* C = PaintCanvas();
  // Nothing is drawn when the grid has no paint canvas.
  if (C == nullptr) return;
  const TControlLook& look = *ControlLook();
  // A look that has no disabled appearance, or keeps check boxes always active, draws every box as
  // enabled.
  if (look.NoDisabledCheckRadioLook() || look.CheckAlwaysActive()) Enabled = true;
  const int size = look.CheckSize();
  if (Style == RivGrid::csTheme) {
    // Mixed takes precedence over checked. The state then only chooses between the normal and
    // disabled variants.
    const int state = Grayed ? (Enabled ? CBS_MIXEDNORMAL : CBS_MIXEDDISABLED)
                      : Checked ? (Enabled ? CBS_CHECKEDNORMAL : CBS_CHECKEDDISABLED)
                                : (Enabled ? CBS_UNCHECKEDNORMAL : CBS_UNCHECKEDDISABLED);
    TLeftToRightScope ltr(C);
    // The themed box is size × size at the top-left of R, mirrored for right-to-left layout.
    const TRect box = ltr.Mirror(Rect(R.Left, R.Top, R.Left + size, R.Top + size));
    // The themed part is used only with common controls 6, active XP themes and a successful
    // DrawThemePart. Any failure falls through to the classic drawing below.
    if (ComCtl6() && IsWinXP() && DrawThemePart(nullptr, C, "button", BP_CHECKBOX, state, box)) return;
    // Without the platform's themes the themed look is the classic one.
    Style = RivGrid::csClassic;
  }
  // The brush colour is saved here and put back at the end, because the bevel and classic paths
  // change it.
  const TColor brush = C->Brush()->Color();
  // Right to left: drawn unmirrored in the mirrored rectangle.
  TLeftToRightScope ltr(C);
  R = ltr.Mirror(R);
  switch (Style) {
    case RivGrid::csWinXP:
    case RivGrid::csVAV: {
      // A brush of clNone has no colour to use, so the grid's own colour becomes the bitmap's
      // background.
      const TColor back = brush == clNone ? Color() : brush;
      // The bitmap always occupies 15×15 at R's top-left. It is not centred and does not follow
      // the look's check size.
      DrawResourceBitmap(C, back, Rect(R.Left, R.Top, R.Left + 15, R.Top + 15), CheckResource(Style, Checked, Enabled));
      break;
    }
    case RivGrid::csBevel: {
      C->Brush()->SetColor(Enabled ? clBtnFace : clBtnShadow);
      C->Pen()->SetColor(clBtnFace);
      C->Pen()->SetWidth(1);
      // The bevel fills all of R, not a size × size box. A highlight on the top and left and a
      // shadow on the bottom and right make it raised.
      C->Rectangle(R);
      C->Pen()->SetColor(clBtnHighlight);
      ControlLine(C, R.Left, R.Bottom - 1, R.Left, R.Top);
      C->LineTo(R.Right - 1, R.Top);
      C->Pen()->SetColor(clBtnShadow);
      C->LineTo(R.Right - 1, R.Bottom - 1);
      C->LineTo(R.Left, R.Bottom - 1);
      if (Checked) {
        const TRect T = Rect(R.Left, R.Top - 1, R.Right, R.Bottom - 1);
        C->Pen()->SetColor(Enabled ? look.Color() : 0x808080);
        // The tick is two vertical strokes from half the check size down, then two diagonals up to
        // the right, drawn in the look's colour. For R = (0,0,16,16) and size 13: T.Top = -1, so
        // the first stroke runs from (2,5) to (2,14) and the first diagonal from (2,14) to (14,2).
        ControlLine(C, T.Left + 2, T.Top + size / 2, T.Left + 2, T.Bottom - 1);
        ControlLine(C, T.Left + 3, T.Top + size / 2, T.Left + 3, T.Bottom - 2);
        ControlLine(C, T.Left + 2, T.Bottom - 1, T.Right - 2, T.Top + 3);
        ControlLine(C, T.Left + 3, T.Bottom - 1, T.Right - 1, T.Top + 3);
      }
      break;
    }
    case RivGrid::csGlyph: {
      // The glyph is drawn at its own size at R's top-left. With no glyph, or an empty one,
      // nothing is drawn.
      TBitmap* glyph = Checked ? look.CheckedGlyph() : look.UnCheckedGlyph();
      if (glyph != nullptr && !glyph->Empty())
        DrawBitmapTransparent(C, glyph, brush == clNone ? Color() : brush,
                              Rect(R.Left, R.Top, R.Left + glyph->Width(), R.Top + glyph->Height()));
      break;
    }
    default: {
      // Covers csClassic, csFlat and the themed fallback: a size × size box centred in R. For R =
      // (0,0,20,18) and size 13: x = (20 - 13) / 2 = 3 and y = (18 - 13) / 2 = 2.
      const int x = R.Left + (R.Width() - size) / 2, y = R.Top + (R.Height() - size) / 2;
      DrawClassicCheck(C, Rect(x, y, x + size, y + size), Checked || Grayed, Grayed, Style == RivGrid::csFlat, Enabled);
      break;
    }
  }
  C->Brush()->SetColor(brush);
}

void TRivErodovOzar::DrawRadioGroup(TCanvas* ACanvas, TRect R, bool Upward, double Scale, RivGrid::TControlStyle Style,
                                    int Row, int Col, bool Selected, TStrings* Items, bool Disabled,
                                    bool Horizontal, int Index, int Count) {
  const TControlLook& look = *ControlLook();
  // As with check boxes, such looks draw every radio button as enabled.
  if (look.NoDisabledCheckRadioLook() || look.RadioAlwaysActive()) Disabled = false;
  // A count of zero or less draws nothing.
  if (Count <= 0) return;
  // A group's items and captions stop at the edges of its cell: those past them are not drawn
  // over other cells or the empty area beside and below the grid. (A lone radio button's R is
  // its glyph's place, which the glyph overlaps.)
  std::optional<TCanvasStateSaver> clip;
  if (Items != nullptr) {
    // The saver is held in the optional until the function returns, so the clip set just after it
    // covers every item and caption.
    clip.emplace(ACanvas);
    ACanvas->IntersectClipRect(R);
  }
  // Unlike check boxes, only active XP themes are tested here; common controls 6 is not.
  if (Style == RivGrid::csTheme && !IsWinXP()) Style = RivGrid::csClassic;
  ACanvas->SetBkMode(TRANSPARENT);
  const TColor brush = ACanvas->Brush()->Color();
  const TColor fontColor = ACanvas->Font()->Color();
  // A selected group cell shows its captions in the selection text colour. The original font
  // colour is put back at the end.
  if (Items != nullptr && Selected && ShowSelection) ACanvas->Font()->SetColor(SelectionTextColor);
  // The caption a group picks by is compared without a search's highlight around it.
  const String cellText = UntaggedCells(Col, Row);
  // Classic and flat buttons are laid out by the look's radio size and the text line height; the
  // bitmap and themed styles by 16-pixel cells.
  const bool classic = Style == RivGrid::csClassic || Style == RivGrid::csFlat;
  const bool bitmapStyle = Style == RivGrid::csWinXP || Style == RivGrid::csVAV || Style == RivGrid::csGlyph;
  const int lineHeight = ACanvas->TextHeight("gh");
  const int radio = look.RadioSize();
  // Drawn size of a classic circle, two pixels larger when flat, then scaled. For example radio
  // 13, flat, Scale 1.5 gives lround(22.5) = 23.
  const int box = static_cast<int>(std::lround((radio + (Style == RivGrid::csFlat ? 2 : 0)) * Scale));
  const int item = classic ? radio : 16;
  // Rows for non-classic styles are at least 16 pixels so the 16-pixel bitmaps fit.
  const int rowHeight = classic ? lineHeight : std::max(16, lineHeight);
  int captionsBefore = 0;
  for (int i = 1; i <= Count; ++i) {
    // When Items holds fewer strings than Count, the extra buttons get an empty caption and no
    // text.
    const String caption = Items != nullptr && i - 1 < Items->Count() ? Items->Strings(i - 1) : String();
    // Index is zero-based. Index -1 checks each item whose caption equals the cell text, so
    // duplicate captions are all checked. Without Items, -1 checks none.
    const bool checked = i == Index + 1 || (Index == -1 && Items != nullptr && caption == cellText);
    // Upward puts the first item in the bottom slot. With Count 3, item 1 takes slot 2.
    const int slot = Upward ? Count - i : i - 1;
    int x, y, cx, cy;
    if (Horizontal) {
      // Each button follows the earlier buttons and the summed width of the captions already
      // drawn. Non-classic example: i = 2 with 40 pixels of captions gives R.Left + 32 - 14 + 40 =
      // R.Left + 58.
      x = classic ? R.Left + 2 + (i - 1) * radio + captionsBefore : R.Left + i * 16 - 14 + captionsBefore;
      y = R.Top + (R.Height() - item) / 2;
      cx = classic ? x + static_cast<int>(std::lround(Scale * radio)) : x + 16;
      // Captions sit two pixels above the button's top, one pixel lower for bitmap styles.
      cy = y - 2 + (bitmapStyle ? 1 : 0);
    } else if (Items != nullptr) {
      x = R.Left + 2;
      y = R.Top + slot * rowHeight + 2;
      cx = classic ? R.Left + 2 + static_cast<int>(std::lround(Scale * (radio + 4)))
                   : R.Left + (bitmapStyle ? 18 : 20);
      cy = R.Top + slot * rowHeight + (bitmapStyle ? 1 : 0);
    } else {
      // Buttons without items are centred across the cell. Their caption is always empty, so cx
      // and cy are never used.
      x = R.Left + (R.Width() - (classic ? box : 16)) / 2;
      y = R.Top + slot * rowHeight + 2;
      cx = cy = 0;
    }
    switch (Style) {
      case RivGrid::csBevel: {
        ACanvas->Brush()->SetColor(clBtnFace);
        ACanvas->Pen()->SetColor(clBtnFace);
        // A 12-pixel diamond. It is sunken when checked (grey on the upper-left edges, white on
        // the lower-right) and raised when not; checked adds a small diamond in the look's colour.
        ACanvas->Polygon({Point(x + 2, y + 8), Point(x + 8, y + 2), Point(x + 14, y + 8), Point(x + 8, y + 14)});
        ACanvas->Pen()->SetColor(checked ? 0x808080 : 0xFFFFFF);
        ControlLine(ACanvas, x + 8, y + 14, x + 2, y + 8);
        ACanvas->LineTo(x + 8, y + 2);
        ACanvas->Pen()->SetColor(checked ? 0xFFFFFF : 0x808080);
        ACanvas->LineTo(x + 14, y + 8);
        ACanvas->LineTo(x + 8, y + 14);
        if (checked) {
          ACanvas->Brush()->SetColor(look.Color());
          ACanvas->Pen()->SetColor(look.Color());
          ACanvas->Polygon({Point(x + 6, y + 8), Point(x + 8, y + 6), Point(x + 10, y + 8), Point(x + 8, y + 10)});
        }
        ACanvas->Brush()->SetColor(brush);
        break;
      }
      case RivGrid::csTheme: {
        const int state = checked ? (Disabled ? RBS_CHECKEDDISABLED : RBS_CHECKEDNORMAL)
                                  : (Disabled ? RBS_UNCHECKEDDISABLED : RBS_UNCHECKEDNORMAL);
        // Themed buttons are always drawn in a 16×16 square at (x, y).
        DrawThemePart(nullptr, ACanvas, "button", BP_RADIOBUTTON, state, Rect(x, y, x + 16, y + 16));
        break;
      }
      case RivGrid::csWinXP:
      case RivGrid::csVAV:
        DrawResourceBitmap(ACanvas, brush == clNone ? Color() : brush, Rect(x, y, x + 16, y + 16),
                           RadioResource(Style, checked, !Disabled));
        break;
      case RivGrid::csGlyph: {
        TBitmap* glyph = checked ? look.RadioOnGlyph() : look.RadioOffGlyph();
        if (glyph != nullptr && !glyph->Empty())
          DrawBitmapTransparent(ACanvas, glyph, brush == clNone ? Color() : brush,
                                Rect(x, y, x + glyph->Width(), y + glyph->Height()));
        break;
      }
      default:
        DrawClassicRadio(ACanvas, Rect(x, y, x + box, y + box), checked, Style == RivGrid::csFlat, !Disabled);
        ACanvas->Brush()->SetColor(brush);
        break;
    }
    // Captions are drawn only in horizontal or item layouts. A clear brush keeps the text from
    // painting a background. Only drawn captions add to captionsBefore, which spaces the following
    // horizontal buttons.
    if (!caption.empty() && (Horizontal || Items != nullptr)) {
      ACanvas->Brush()->SetStyle(bsClear);
      ACanvas->TextOut(cx, cy, caption);
      ACanvas->Brush()->SetStyle(bsSolid);
      captionsBefore += ACanvas->TextWidth(caption);
    }
  }
  ACanvas->Font()->SetColor(fontColor);
}
