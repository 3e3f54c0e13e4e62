// TCanvas: device handling, tools, mapping, clipping, lines, shapes, pixels and copies.
// Text is in CanvasText.cpp.
#include "classlib/Canvas.h"

#include <QPaintDevice>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <deque>

#include "classlib/Bitmap.h"
#include "classlib/GraphicsQt.h"

namespace {

// Dash patterns of styled width-1 pens, in pixels: on, off, on, off, ...
const std::vector<int>& DashPattern(TPenStyle style) {
  // An empty pattern means solid. StepLine relies on that to take its single-fill shortcut. The
  // sum of a pattern is its period; for example, kDash repeats every 24 pixels: 18 on, 6 off.
  static const std::vector<int> kSolid;
  static const std::vector<int> kDash = {18, 6};
  static const std::vector<int> kDot = {3, 3};
  static const std::vector<int> kDashDot = {9, 6, 3, 6};
  static const std::vector<int> kDashDotDot = {9, 3, 3, 3, 3, 3};
  static const std::vector<int> kAlternate = {1, 1};
  switch (style) {
    case psDash: return kDash;
    case psDot: return kDot;
    case psDashDot: return kDashDot;
    case psDashDotDot: return kDashDotDot;
    case psAlternate: return kAlternate;
    default: return kSolid;
  }
}

Qt::BrushStyle HatchStyle(TBrushStyle style) {
  switch (style) {
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::BDiagPattern;  // "\" lines: Qt names them by the other diagonal
    case bsBDiagonal: return Qt::FDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
  }
}

// Corners are swapped so that l <= r and t <= b, then turned into Qt's inclusive corners, which
// covers [l, r) x [t, b). For example, (10, 5, 0, 0) gives a QRect at 0,0 of size 10 x 5.
QRect NormalizedRect(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

// Qt's rectangle arguments for outlines cover width + 1 pixels; this gives [l, r) x [t, b).
QRect OutlineRect(const QRect& r) { return QRect(r.left(), r.top(), r.width() - 1, r.height() - 1); }

}  // namespace

// ---- Bridges ------------------------------------------------------------------------------

QColor ToQColor(TColor color) {
  // The colour goes through ColorToRGB before its channels are split, so a colour that is not a
  // plain RGB value still gives a QColor.
  TColor c = ColorToRGB(color);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

TColor FromQColor(QColor color) { return RGB(color.red(), color.green(), color.blue()); }

TColor FromQRgb(QRgb rgb) { return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

// Each copy mode becomes a Qt composition. `constant` marks the modes that ignore the source
// pixels. `fill` is set only for black and white. For cmDstInvert it stays invalid, and
// DrawImageOnCanvas then fills with black under RasterOp_NotDestination, which inverts whatever
// colour is used.
QPainter::CompositionMode CopyModeComposition(TCopyMode mode, bool& constant, QColor& fill) {
  constant = false;
  switch (mode) {
    case cmSrcInvert: return QPainter::RasterOp_SourceXorDestination;
    case cmSrcAnd: return QPainter::RasterOp_SourceAndDestination;
    case cmSrcPaint: return QPainter::RasterOp_SourceOrDestination;
    case cmNotSrcCopy: return QPainter::RasterOp_NotSource;
    case cmSrcErase: return QPainter::RasterOp_SourceAndNotDestination;
    case cmNotSrcErase: return QPainter::RasterOp_NotSourceAndNotDestination;
    case cmMergePaint: return QPainter::RasterOp_NotSourceOrDestination;
    case cmDstInvert: constant = true; return QPainter::RasterOp_NotDestination;
    case cmBlackness: constant = true; fill = Qt::black; return QPainter::CompositionMode_Source;
    case cmWhiteness: constant = true; fill = Qt::white; return QPainter::CompositionMode_Source;
    // cmSrcCopy and any unlisted mode plainly replace the destination.
    default: return QPainter::CompositionMode_Source;
  }
}

// Pixels can be read only when the painter draws into a QImage with no transform or a pure
// translation. The rounded translation is returned in offset to turn canvas points into image
// pixels. A widget, a pixmap, or any scaled or mirrored transform gives nullptr, so reads and
// flood fills then do nothing.
const QImage* ReadableImage(TCanvas::Private* d, QPoint& offset) {
  if (!d->Ensure()) return nullptr;
  QPaintDevice* device = d->painter->device();
  if (!device || device->devType() != QInternal::Image) return nullptr;
  QTransform t = d->painter->deviceTransform();
  if (!t.isIdentity() && t.type() != QTransform::TxTranslate) return nullptr;
  offset = QPoint(static_cast<int>(std::lround(t.dx())), static_cast<int>(std::lround(t.dy())));
  return static_cast<const QImage*>(device);
}

void DrawImageOnCanvas(TCanvas::Private* d, const QRect& dest, const QImage& image, const QRect& src,
                       TCopyMode mode, std::optional<QRgb> transparent) {
  if (dest.isEmpty() || !d->Ensure()) return;
  QPainter* p = d->painter;
  bool constant = false;
  QColor fill;
  QPainter::CompositionMode composition = CopyModeComposition(mode, constant, fill);
  p->setCompositionMode(composition);
  if (constant) {
    p->fillRect(dest, fill.isValid() ? fill : QColor(Qt::black));
  } else if (!src.isEmpty()) {
    // Only the HALFTONE mode pre-scales smoothly. Otherwise drawImage stretches the part to dest
    // itself, with smooth pixmap transforms switched off by the canvas.
    QImage part = image.copy(src);
    if (d->stretchMode == HALFTONE && part.size() != dest.size())
      part = part.scaled(dest.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (transparent) {
      part = part.convertToFormat(QImage::Format_ARGB32);
      // Alpha is masked off before comparing. Matching pixels become fully transparent zero
      // pixels, which is why the part is converted to ARGB32 first.
      QRgb key = *transparent & 0xFFFFFF;
      for (int y = 0; y < part.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
          if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
      }
      // A plain source copy would write the cleared pixels into the destination as they are.
      // SourceOver lets them show what lies below. Raster-op modes are left unchanged.
      if (composition == QPainter::CompositionMode_Source) p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    p->drawImage(dest, part);
  }
  // Every drawing path leaves the painter in SourceOver, and later calls assume that state.
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// ---- Private ------------------------------------------------------------------------------

TCanvas::Private::Private(TCanvas* owner)
    : q(owner), font(std::make_unique<TFont>()), pen(std::make_unique<TPen>()), brush(std::make_unique<TBrush>()) {}

// The painter is made on demand through CreateHandle. A stale clip or a pending mirror is
// reapplied before each use. A false result means there is no painter, and callers then skip the
// drawing.
bool TCanvas::Private::Ensure() {
  if (!painter) q->CreateHandle();
  if (!painter) return false;
  if (!clipApplied) ApplyClip();
  if (rightToLeft && !orientationApplied) ApplyOrientation();
  return true;
}

void TCanvas::Private::ApplyOrientation() {
  // The transform without the mirror is kept so it can be restored. The mirror maps x to
  // mirrorWidth - x; with a width of 100, x = 10 lands at 90.
  unmirrored = painter->worldTransform();
  painter->setWorldTransform(QTransform(-1, 0, 0, 1, mirrorWidth, 0) * unmirrored);
  orientationApplied = true;
}

void TCanvas::Private::TakeOffOrientation() {
  if (painter && orientationApplied) painter->setWorldTransform(unmirrored);
  orientationApplied = false;
}

// Each rectangle is reflected across the mirror width. With a width of 100, a rectangle at x 10 of
// width 20 moves to x 70. Applying the reflection twice gives back the original, so the same call
// converts both ways.
QRegion TCanvas::Private::Unmirror(const QRegion& region) const {
  if (!rightToLeft) return region;
  QRegion result;
  for (const QRect& r : region) result += QRect(mirrorWidth - r.x() - r.width(), r.y(), r.width(), r.height());
  return result;
}

// The clip region is set while the mirror is off, because clips are stored unmirrored. The
// painter's clip from BeginPainting is always kept as the base, and the canvas's own clip is
// intersected with it.
void TCanvas::Private::ApplyClip() {
  // Clips are kept as the unmirrored device sees them.
  const bool mirrored = orientationApplied;
  if (mirrored) painter->setWorldTransform(unmirrored);
  if (originalHasClip) {
    painter->setClipRegion(originalClip);
    if (clip) painter->setClipRegion(*clip, Qt::IntersectClip);
  } else if (clip) {
    painter->setClipRegion(*clip);
  } else {
    painter->setClipping(false);
  }
  if (mirrored) painter->setWorldTransform(QTransform(-1, 0, 0, 1, mirrorWidth, 0) * unmirrored);
  clipApplied = true;
}

// Only a painter the canvas created is ended here; an external one is released by EndPainting. The
// flags are reset so that the next Ensure reapplies the clip and the orientation.
void TCanvas::Private::EndPainter() {
  if (!ownedPainter) return;
  ownedPainter->end();
  ownedPainter.reset();
  painter = nullptr;
  clipApplied = false;
  orientationApplied = false;
}

// Units per inch of each metric or English mode. For example, MM_LOMETRIC counts tenths of a
// millimetre, which gives 254 per inch. Any other mode returns ppi, which makes the scale factor
// 1.
int TCanvas::Private::UnitsPerInch() const {
  switch (mapMode) {
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
    default: return ppi;
  }
}

// Logical units are scaled to pixels, and mapped y is negated because it grows upward. At 96 ppi
// in MM_LOENGLISH, x = 100 gives 96 and y = 100 gives -96.
int TCanvas::Private::X(int x) const { return Mapped() ? GdiMulDiv(x, ppi, UnitsPerInch()) : x; }
int TCanvas::Private::Y(int y) const { return Mapped() ? GdiMulDiv(-y, ppi, UnitsPerInch()) : y; }

QRect TCanvas::Private::R(const TRect& r) const {
  // The unmapped path only converts the exclusive right and bottom to Qt's inclusive corners.
  if (!Mapped()) return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
  // The result is normalized because a mapped Top of 0 and Bottom of -100 turn into device rows 0
  // and a positive value.
  return NormalizedRect(X(r.Left), Y(r.Top), X(r.Right), Y(r.Bottom));
}

int TCanvas::Private::DevLength(int logical) const {
  if (!Mapped()) return logical;
  int v = GdiMulDiv(logical, ppi, UnitsPerInch());
  // A positive length never shrinks to zero pixels, so a one-unit pen on a fine mapping is still
  // one pixel wide.
  return logical > 0 ? std::max(v, 1) : v;
}

int TCanvas::Private::LogLength(int device) const { return Mapped() ? GdiMulDiv(device, UnitsPerInch(), ppi) : device; }

TRect TCanvas::Private::ToLogical(const QRect& dev) const {
  // This inverts R: inclusive Qt corners get +1 back on the right and bottom, and mapped y is
  // negated back.
  if (!Mapped()) return TRect{dev.left(), dev.top(), dev.right() + 1, dev.bottom() + 1};
  int upi = UnitsPerInch();
  return TRect{GdiMulDiv(dev.left(), upi, ppi), -GdiMulDiv(dev.top(), upi, ppi), GdiMulDiv(dev.right() + 1, upi, ppi),
               -GdiMulDiv(dev.bottom() + 1, upi, ppi)};
}

// An explicit mode counts only while the brush is unchanged since SetBkMode. After any brush
// change the mode is derived again: OPAQUE for a solid brush without a bitmap, otherwise
// TRANSPARENT. The colour overrides below follow the same rule against the brush or the font.
int TCanvas::Private::EffectiveBkMode() const {
  if (bkMode && bkModeBrushChange == brush->ChangeCount()) return *bkMode;
  return brush->Style() == bsSolid && !brush->Bitmap() ? OPAQUE : TRANSPARENT;
}

TColor TCanvas::Private::EffectiveBkColor() const {
  if (bkColor && bkColorBrushChange == brush->ChangeCount()) return *bkColor;
  return brush->Color();
}

TColor TCanvas::Private::EffectiveTextColor() const {
  if (textColor && textColorFontChange == font->ChangeCount()) return *textColor;
  return font->Color();
}

QBrush TCanvas::Private::MakeBrush() const {
  // A non-empty brush bitmap takes precedence over the style. bsClear gives no brush. Any other
  // style gives the brush colour with its hatch, and bsSolid falls to the solid default.
  if (brush->Bitmap() && !brush->Bitmap()->Empty()) return QBrush(BitmapImage(brush->Bitmap()));
  if (brush->Style() == bsClear) return QBrush(Qt::NoBrush);
  return QBrush(ToQColor(brush->Color()), HatchStyle(brush->Style()));
}

// A pen width of 0 still draws one device pixel.
int TCanvas::Private::PenDeviceWidth() const { return std::max(1, DevLength(pen->Width())); }

void TCanvas::Private::ApplyPenMode(TPenMode mode) {
  // The table is indexed directly by TPenMode, so its order must match the enum's. pmBlack and
  // pmWhite use a plain source copy, and their callers force the colour.
  static const QPainter::CompositionMode kModes[] = {
      QPainter::CompositionMode_Source,                // pmBlack (colour forced)
      QPainter::CompositionMode_Source,                // pmWhite (colour forced)
      QPainter::CompositionMode_Destination,           // pmNop
      QPainter::RasterOp_NotDestination,               // pmNot
      QPainter::CompositionMode_SourceOver,            // pmCopy
      QPainter::RasterOp_NotSource,                    // pmNotCopy
      QPainter::RasterOp_SourceOrNotDestination,       // pmMergePenNot
      QPainter::RasterOp_SourceAndNotDestination,      // pmMaskPenNot
      QPainter::RasterOp_NotSourceOrDestination,       // pmMergeNotPen
      QPainter::RasterOp_NotSourceAndDestination,      // pmMaskNotPen
      QPainter::RasterOp_SourceOrDestination,          // pmMerge
      QPainter::RasterOp_NotSourceAndNotDestination,   // pmNotMerge
      QPainter::RasterOp_SourceAndDestination,         // pmMask
      QPainter::RasterOp_NotSourceOrNotDestination,    // pmNotMask
      QPainter::RasterOp_SourceXorDestination,         // pmXor
      QPainter::RasterOp_NotSourceXorDestination,      // pmNotXor
  };
  painter->setCompositionMode(kModes[mode]);
}

void TCanvas::Private::PlotPoints(const std::vector<QPoint>& points, const QColor& color) {
  if (points.empty()) return;
  QPen p(color);
  p.setWidth(1);
  p.setCosmetic(true);
  painter->setPen(p);
  painter->setBrush(Qt::NoBrush);
  painter->drawPoints(points.data(), static_cast<int>(points.size()));
}

// A width-1 line is stepped pixel by pixel from `from` up to, but not including, `to`. The dash
// position carries over between calls so a polyline's pattern runs on. It is reset by MoveTo or by
// any change to the pen.
void TCanvas::Private::StepLine(QPoint from, QPoint to) {
  if (from == to || pen->Style() == psClear || pen->Mode() == pmNop) return;
  QColor color = pen->Mode() == pmBlack ? QColor(Qt::black) : pen->Mode() == pmWhite ? QColor(Qt::white)
                                                                                     : ToQColor(pen->Color());
  ApplyPenMode(pen->Mode());
  if (dashPenChange != pen->ChangeCount()) {
    dashPenChange = pen->ChangeCount();
    dashPos = 0;
  }
  const std::vector<int>& pattern = DashPattern(pen->Style());
  int x = from.x(), y = from.y();
  const int x1 = to.x(), y1 = to.y();
  // For solid vertical or horizontal lines, the fill leaves out the end pixel in either direction.
  // From (5,2) to (5,7) it covers rows 2 to 6; from (5,7) to (5,2) it covers rows 3 to 7.
  if (pattern.empty() && (x == x1 || y == y1)) {
    // Horizontal and vertical solid lines (grid lines, frames) as one fill.
    QRect span = x == x1 ? (y < y1 ? QRect(x, y, 1, y1 - y) : QRect(x, y1 + 1, 1, y - y1))
                         : (x < x1 ? QRect(x, y, x1 - x, 1) : QRect(x1 + 1, y, x - x1, 1));
    painter->fillRect(span, color);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return;
  }
  int period = 0;
  for (int v : pattern) period += v;
  std::vector<QPoint> on, off;
  // Integer Bresenham: dy is kept negative so one error term decides both the x step and the y
  // step.
  const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
  const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
  int err = dx + dy;
  while (x != x1 || y != y1) {
    bool draw = true;
    if (period > 0) {
      // The position within the period is walked through the segments, and even segment indices
      // are drawn. For kDashDot (period 24), dashPos 20 leaves 20-9-6-3 = 2 in segment 3, which is
      // a gap.
      int pos = dashPos % period, segment = 0;
      while (pos >= pattern[static_cast<size_t>(segment)]) pos -= pattern[static_cast<size_t>(segment++)];
      draw = segment % 2 == 0;
      ++dashPos;
    }
    (draw ? on : off).emplace_back(x, y);
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  PlotPoints(on, color);
  // Gap pixels are painted only in opaque background mode, and then in the effective background
  // colour.
  if (EffectiveBkMode() == OPAQUE) PlotPoints(off, ToQColor(EffectiveBkColor()));
  painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// ---- Construction and device --------------------------------------------------------------

TCanvas::TCanvas() : d(std::make_unique<Private>(this)) {}

TCanvas::TCanvas(QPainter* painter) : TCanvas() { BeginPainting(painter); }

TCanvas::~TCanvas() {
  // An external painter gets its saved state restored before the canvas goes away. An owned one is
  // ended.
  if (d->externalPainter) EndPainting();
  d->EndPainter();
}

void TCanvas::BeginPainting(QPainter* painter) {
  // A new session first closes any earlier one, whether external or owned.
  if (d->externalPainter) EndPainting();
  d->EndPainter();
  if (!painter) return;
  d->painter = painter;
  d->externalPainter = true;
  // This save is matched by the restore in EndPainting, so every setting the canvas changes on an
  // external painter is undone there.
  painter->save();
  // Any clip the caller already set becomes the base that all canvas clips are intersected with.
  d->originalHasClip = painter->hasClipping();
  d->originalClip = d->originalHasClip ? painter->clipRegion() : QRegion();
  // Antialiasing is switched off so that lines, text and scaled images land on whole pixels.
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setRenderHint(QPainter::TextAntialiasing, false);
  painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  d->clipApplied = false;
  d->orientationApplied = false;
}

void TCanvas::EndPainting() {
  if (!d->externalPainter) return;
  d->painter->restore();
  d->painter = nullptr;
  d->orientationApplied = false;
  d->externalPainter = false;
  d->originalHasClip = false;
  d->originalClip = QRegion();
  d->clipApplied = false;
}

// Any earlier owned painter is ended before the new one opens on the device. The new painter
// starts with no base clip.
void TCanvas::StartOwnedPainting(QPaintDevice* device) {
  d->EndPainter();
  d->ownedPainter = std::make_unique<QPainter>(device);
  d->painter = d->ownedPainter.get();
  d->painter->setRenderHint(QPainter::Antialiasing, false);
  d->painter->setRenderHint(QPainter::TextAntialiasing, false);
  d->painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  d->originalHasClip = false;
  d->clipApplied = false;
  d->orientationApplied = false;
}

void TCanvas::ReleaseHandle() { d->EndPainter(); }

void TCanvas::Record(const char* op, std::vector<TPoint> points, const String& text, TColor color) {
  // Each entry snapshots the pen colour, brush colour and pen width as they are at the moment of
  // the call.
  FRecording->push_back(TCanvasCall{op, std::move(points), color, d->pen->Color(), d->brush->Color(), text, d->pen->Width()});
}

bool TCanvas::HandleAllocated() const { return d->painter != nullptr; }

HDC TCanvas::Handle() {
  // After making sure a painter exists, the canvas itself serves as the handle, even when Ensure
  // fails.
  d->Ensure();
  return this;
}

QPainter* TCanvas::Painter() { return d->Ensure() ? d->painter : nullptr; }

TSize TCanvas::DeviceSize() {
  if (!d->Ensure() || !d->painter->device()) return {};
  return TSize{d->painter->device()->width(), d->painter->device()->height()};
}

int TCanvas::PixelsPerInch() const { return d->ppi; }
// Values of zero or below are ignored.
void TCanvas::SetPixelsPerInch(int ppi) {
  if (ppi > 0) d->ppi = ppi;
}

// ---- Tools --------------------------------------------------------------------------------

TFont* TCanvas::Font() const { return d->font.get(); }
void TCanvas::SetFont(const TFont* font) {
  // A null argument is ignored. Otherwise the settings are copied into the canvas's own tool,
  // which stays owned by the canvas.
  if (font) d->font->Assign(*font);
}
TPen* TCanvas::Pen() const { return d->pen.get(); }
void TCanvas::SetPen(const TPen* pen) {
  if (pen) d->pen->Assign(*pen);
}
TBrush* TCanvas::Brush() const { return d->brush.get(); }
void TCanvas::SetBrush(const TBrush* brush) {
  if (brush) d->brush->Assign(*brush);
}
TPoint TCanvas::PenPos() const { return d->penPos; }
void TCanvas::SetPenPos(TPoint pos) { MoveTo(pos.X, pos.Y); }
TCopyMode TCanvas::CopyMode() const { return d->copyMode; }
void TCanvas::SetCopyMode(TCopyMode mode) { d->copyMode = mode; }
int TCanvas::StretchBltMode() const { return d->stretchMode; }
void TCanvas::SetStretchBltMode(int mode) { d->stretchMode = mode; }

int TCanvas::BkMode() const { return d->EffectiveBkMode(); }
void TCanvas::SetBkMode(int mode) {
  // Any mode other than TRANSPARENT is stored as OPAQUE. The brush's change count is recorded so
  // that a later brush change drops the override.
  d->bkMode = mode == TRANSPARENT ? TRANSPARENT : OPAQUE;
  d->bkModeBrushChange = d->brush->ChangeCount();
}
TColor TCanvas::BkColor() const { return d->EffectiveBkColor(); }
void TCanvas::SetBkColor(TColor color) {
  d->bkColor = color;
  d->bkColorBrushChange = d->brush->ChangeCount();
}
TColor TCanvas::TextColor() const { return d->EffectiveTextColor(); }
void TCanvas::SetTextColor(TColor color) {
  d->textColor = color;
  d->textColorFontChange = d->font->ChangeCount();
}

// ---- Lines and shapes ---------------------------------------------------------------------

void TCanvas::MoveTo(int x, int y) {
  d->penPos = TPoint{x, y};
  // Moving the pen restarts the dash pattern.
  d->dashPos = 0;
}

void TCanvas::LineTo(int x, int y) {
  // The call is recorded, and the pen position moves, even when no painter can be made.
  if (FRecording) Record("LineTo", {d->penPos, TPoint{x, y}});
  TPoint from = d->penPos;
  d->penPos = TPoint{x, y};
  if (!d->Ensure()) return;
  QPoint a = d->P(from.X, from.Y), b = d->P(x, y);
  int width = d->PenDeviceWidth();
  if (width <= 1) {
    d->StepLine(a, b);
    return;
  }
  // Wide pens skip the drawing for a clear pen, the pmNop mode and a zero-length line. Dashes are
  // ignored for wide pens.
  if (d->pen->Style() == psClear || d->pen->Mode() == pmNop || a == b) return;
  // Wide pens are solid and centred on the path.
  QPen p(ToQColor(d->pen->Color()), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  d->ApplyPenMode(d->pen->Mode());
  d->painter->setPen(p);
  d->painter->drawLine(a, b);
  d->painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  if (points.empty()) return;
  TPoint saved = d->penPos;
  MoveTo(points[0].X, points[0].Y);
  for (size_t i = 1; i < points.size(); ++i) LineTo(points[i].X, points[i].Y);
  // Only the first point is a MoveTo, so dashes run on across the segments. The pen position is
  // put back afterwards, so a polyline leaves it unmoved.
  d->penPos = saved;
}

namespace {

// Sets pen and brush for a closed shape (Qt does the outline), with the pen's mix.
void PrepareShape(TCanvas::Private* d) {
  TPen* pen = d->pen.get();
  if (pen->Style() == psClear) {
    d->painter->setPen(Qt::NoPen);
  } else {
    QColor color = pen->Mode() == pmBlack ? QColor(Qt::black) : pen->Mode() == pmWhite ? QColor(Qt::white)
                                                                                       : ToQColor(pen->Color());
    QPen p(color);
    int width = d->PenDeviceWidth();
    p.setWidth(width);
    // Width 1 is cosmetic so that it stays one pixel under a transform. Wider pens are made solid
    // further down, matching LineTo.
    p.setCosmetic(width <= 1);
    p.setJoinStyle(Qt::MiterJoin);
    switch (pen->Style()) {
      case psDash: p.setDashPattern({18, 6}); break;
      case psDot: p.setDashPattern({3, 3}); break;
      case psDashDot: p.setDashPattern({9, 6, 3, 6}); break;
      case psDashDotDot: p.setDashPattern({9, 3, 3, 3, 3, 3}); break;
      case psAlternate: p.setDashPattern({1, 1}); break;
      default: break;
    }
    if (width > 1) p.setStyle(Qt::SolidLine);
    d->painter->setPen(p);
  }
  QBrush brush = d->MakeBrush();
  d->painter->setBrush(brush);
  // The opaque background only matters to hatches and dashes (and changes how Qt rasterises
  // outlines, so it is not set otherwise).
  bool patterned = (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush &&
                    brush.style() != Qt::TexturePattern) ||
                   (pen->Style() != psSolid && pen->Style() != psClear && pen->Style() != psInsideFrame);
  d->painter->setBackgroundMode(patterned && d->EffectiveBkMode() == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
  d->painter->setBackground(ToQColor(d->EffectiveBkColor()));
  d->ApplyPenMode(pen->Mode());
}

void FinishShape(TCanvas::Private* d) {
  d->painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  d->painter->setBackgroundMode(Qt::TransparentMode);
}

// An outline rectangle for Qt's shape calls so that a width-w pen lands where the frame of
// Rectangle would: centred on the edge pixels, or inside the box for psInsideFrame.
QRect ShapeRect(TCanvas::Private* d, const QRect& box) {
  // For psInsideFrame with a wide pen, the box is shrunk so the stroke stays inside it. At w = 5,
  // in = 2 and each side moves in by 2 before OutlineRect.
  if (d->pen->Style() == psInsideFrame && d->PenDeviceWidth() > 1) {
    int w = d->PenDeviceWidth(), in = w / 2;
    return OutlineRect(box.adjusted(in, in, -(w - 1 - in), -(w - 1 - in)));
  }
  return OutlineRect(box);
}

}  // namespace

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  if (FRecording) Record("Polygon", points);
  // Fewer than two points draws nothing. Overlapping areas follow the odd-even rule.
  if (points.size() < 2 || !d->Ensure()) return;
  QPolygon poly;
  for (const TPoint& p : points) poly << d->P(p.X, p.Y);
  PrepareShape(d.get());
  d->painter->drawPolygon(poly, Qt::OddEvenFill);
  FinishShape(d.get());
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (FRecording) Record("Rectangle", {TPoint{left, top}, TPoint{right, bottom}});
  if (!d->Ensure()) return;
  QRect box = NormalizedRect(d->X(left), d->Y(top), d->X(right), d->Y(bottom));
  // With pmNop nothing changes at all, not even the fill.
  if (box.isEmpty() || d->pen->Mode() == pmNop) return;
  QPainter* p = d->painter;
  QBrush brush = d->MakeBrush();
  d->ApplyPenMode(d->pen->Mode());
  p->setBackgroundMode(d->EffectiveBkMode() == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
  p->setBackground(ToQColor(d->EffectiveBkColor()));
  if (d->pen->Style() == psClear) {
    // Without a pen the classic rectangle fills one pixel less to the right and bottom.
    QRect inner = box.adjusted(0, 0, -1, -1);
    if (!inner.isEmpty() && brush.style() != Qt::NoBrush) p->fillRect(inner, brush);
    FinishShape(d.get());
    return;
  }
  int w = d->PenDeviceWidth();
  QRect outer = box;
  // A wide pen is centred on the edge pixels. At w = 4, lo = 2 and hi = 1, so the frame grows 2
  // pixels outward on the left and top and 1 on the right and bottom.
  if (w > 1 && d->pen->Style() != psInsideFrame) {
    int lo = w / 2, hi = w - 1 - w / 2;
    outer = box.adjusted(-lo, -lo, hi, hi);
  }
  // The fill covers only the area inside the frame, so it never overlaps the frame bands.
  QRect inner = outer.adjusted(w, w, -w, -w);
  if (inner.isValid() && !inner.isEmpty() && brush.style() != Qt::NoBrush) p->fillRect(inner, brush);
  const std::vector<int>& pattern = DashPattern(d->pen->Style());
  // Width-1 dashed frames are stepped around the box with the pattern restarted. Each StepLine
  // leaves out its end pixel, so each corner is visited once.
  if (w == 1 && !pattern.empty() && box.width() > 1 && box.height() > 1) {
    QPoint a(box.left(), box.top()), b(box.right(), box.top()), c(box.right(), box.bottom()), e(box.left(), box.bottom());
    d->dashPos = 0;
    d->StepLine(a, b);
    d->StepLine(b, c);
    d->StepLine(c, e);
    d->StepLine(e, a);
    FinishShape(d.get());
    return;
  }
  QColor color = d->pen->Mode() == pmBlack ? QColor(Qt::black) : d->pen->Mode() == pmWhite ? QColor(Qt::white)
                                                                                           : ToQColor(d->pen->Color());
  d->ApplyPenMode(d->pen->Mode());
  // The frame as four bands that never overlap, so an XOR frame inverts each pixel once.
  int L = outer.left(), T = outer.top(), Rr = outer.right() + 1, B = outer.bottom() + 1;
  // Band limits are clamped so that small boxes do not overlap. For a box 10 wide and 3 high with
  // w = 2, the top band covers rows 0 to 1, the bottom band covers row 2, and the side bands are
  // empty.
  int topEnd = std::min(T + w, B), bottomStart = std::max(topEnd, B - w);
  int leftEnd = std::min(L + w, Rr), rightStart = std::max(leftEnd, Rr - w);
  auto band = [&](int x0, int y0, int x1, int y1) {
    if (x1 > x0 && y1 > y0) p->fillRect(QRect(x0, y0, x1 - x0, y1 - y0), color);
  };
  band(L, T, Rr, topEnd);
  band(L, bottomStart, Rr, B);
  band(L, topEnd, leftEnd, bottomStart);
  band(rightStart, topEnd, Rr, bottomStart);
  FinishShape(d.get());
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  if (FRecording) Record("RoundRect", {TPoint{left, top}, TPoint{right, bottom}, TPoint{cornerWidth, cornerHeight}});
  if (!d->Ensure()) return;
  QRect box = NormalizedRect(d->X(left), d->Y(top), d->X(right), d->Y(bottom));
  if (box.isEmpty()) return;
  PrepareShape(d.get());
  // The corner width and height are diameters, so they are halved into Qt's radii, in device
  // pixels.
  d->painter->drawRoundedRect(ShapeRect(d.get(), box), std::abs(d->DevLength(cornerWidth)) / 2.0,
                              std::abs(d->DevLength(cornerHeight)) / 2.0, Qt::AbsoluteSize);
  FinishShape(d.get());
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  if (FRecording) Record("Ellipse", {TPoint{left, top}, TPoint{right, bottom}});
  if (!d->Ensure()) return;
  QRect box = NormalizedRect(d->X(left), d->Y(top), d->X(right), d->Y(bottom));
  if (box.isEmpty()) return;
  PrepareShape(d.get());
  d->painter->drawEllipse(ShapeRect(d.get(), box));
  FinishShape(d.get());
}

namespace {

// Start and span in Qt's 1/16 degree for an arc from the ray through a to the ray through b,
// counter-clockwise as seen on the device.
void ArcAngles(const QRect& box, QPoint a, QPoint b, int& start, int& span) {
  // Angles are taken from the box centre with y negated, so they run counter-clockwise on the
  // device. The sweep is forced into (0, 360], so equal rays give a full ellipse. A ray through
  // the right side of the centre with the other ray straight up gives start 0 and span 1440.
  double cx = box.left() + box.width() / 2.0, cy = box.top() + box.height() / 2.0;
  double a0 = std::atan2(-(a.y() - cy), a.x() - cx) * 180.0 / M_PI;
  double a1 = std::atan2(-(b.y() - cy), b.x() - cx) * 180.0 / M_PI;
  double sweep = a1 - a0;
  while (sweep <= 0) sweep += 360.0;
  start = static_cast<int>(std::lround(a0 * 16));
  span = static_cast<int>(std::lround(sweep * 16));
}

}  // namespace

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  if (FRecording) Record("Arc", {TPoint{x1, y1}, TPoint{x2, y2}, TPoint{x3, y3}, TPoint{x4, y4}});
  if (!d->Ensure()) return;
  QRect box = NormalizedRect(d->X(x1), d->Y(y1), d->X(x2), d->Y(y2));
  if (box.isEmpty()) return;
  int start = 0, span = 0;
  ArcAngles(box, d->P(x3, y3), d->P(x4, y4), start, span);
  PrepareShape(d.get());
  // The brush is removed after PrepareShape because an arc is never filled.
  d->painter->setBrush(Qt::NoBrush);
  d->painter->drawArc(ShapeRect(d.get(), box), start, span);
  FinishShape(d.get());
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  if (FRecording) Record("Pie", {TPoint{x1, y1}, TPoint{x2, y2}, TPoint{x3, y3}, TPoint{x4, y4}});
  if (!d->Ensure()) return;
  QRect box = NormalizedRect(d->X(x1), d->Y(y1), d->X(x2), d->Y(y2));
  if (box.isEmpty()) return;
  int start = 0, span = 0;
  ArcAngles(box, d->P(x3, y3), d->P(x4, y4), start, span);
  PrepareShape(d.get());
  d->painter->drawPie(ShapeRect(d.get(), box), start, span);
  FinishShape(d.get());
}

void TCanvas::FillRect(const TRect& r) {
  if (FRecording) Record("FillRect", {TPoint{r.Left, r.Top}, TPoint{r.Right, r.Bottom}});
  if (!d->Ensure()) return;
  QRect dev = d->R(r);
  if (!dev.isValid() || dev.isEmpty()) return;
  QBrush brush = d->MakeBrush();
  if (brush.style() == Qt::NoBrush) return;
  d->painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  // A hatch on an opaque background first gets the background colour, then the hatch lines over
  // it.
  if (brush.style() != Qt::SolidPattern && brush.style() != Qt::TexturePattern && d->EffectiveBkMode() == OPAQUE)
    d->painter->fillRect(dev, ToQColor(d->EffectiveBkColor()));
  d->painter->fillRect(dev, brush);
}

void TCanvas::FrameRect(const TRect& r) {
  if (FRecording) Record("FrameRect", {TPoint{r.Left, r.Top}, TPoint{r.Right, r.Bottom}});
  if (!d->Ensure()) return;
  QRect dev = d->R(r);
  // The frame is one pixel wide in the brush colour, drawn as rows and columns that do not
  // overlap. A rectangle one pixel high gets only its top row, and one pixel wide only its left
  // column.
  if (!dev.isValid() || dev.isEmpty() || d->brush->Style() == bsClear) return;
  QColor color = ToQColor(d->brush->Color());
  QPainter* p = d->painter;
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  int L = dev.left(), T = dev.top(), W = dev.width(), H = dev.height();
  p->fillRect(QRect(L, T, W, 1), color);
  if (H > 1) p->fillRect(QRect(L, T + H - 1, W, 1), color);
  if (H > 2) {
    p->fillRect(QRect(L, T + 1, 1, H - 2), color);
    if (W > 1) p->fillRect(QRect(L + W - 1, T + 1, 1, H - 2), color);
  }
}

void TCanvas::DrawFocusRect(const TRect& r) {
  if (FRecording) Record("DrawFocusRect", {TPoint{r.Left, r.Top}, TPoint{r.Right, r.Bottom}});
  if (!d->Ensure()) return;
  QRect dev = d->R(r);
  if (!dev.isValid() || dev.isEmpty()) return;
  // Every other pixel of the frame, on a checkerboard fixed to the device, inverted.
  std::vector<QPoint> points;
  auto add = [&](int x, int y) {
    // Only pixels with an even x + y are inverted, on a checkerboard fixed to the device. Drawing
    // the same rectangle twice inverts the same pixels back.
    if (((x + y) & 1) == 0) points.emplace_back(x, y);
  };
  int L = dev.left(), T = dev.top(), Rr = dev.right(), B = dev.bottom();
  for (int x = L; x <= Rr; ++x) {
    add(x, T);
    // Single-row or single-column rectangles skip the second edge, so no pixel is inverted twice.
    if (B != T) add(x, B);
  }
  for (int y = T + 1; y < B; ++y) {
    add(L, y);
    if (Rr != L) add(Rr, y);
  }
  d->painter->setCompositionMode(QPainter::RasterOp_NotDestination);
  d->PlotPoints(points, Qt::black);
  d->painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
  if (FRecording) Record("FloodFill", {TPoint{x, y}}, String(), color);
  QPoint offset;
  const QImage* image = ReadableImage(d.get(), offset);
  if (!image) return;
  QPoint start = d->P(x, y) + offset;
  const int W = image->width(), H = image->height();
  if (start.x() < 0 || start.y() < 0 || start.x() >= W || start.y() >= H) return;
  QBrush brush = d->MakeBrush();
  if (brush.style() == Qt::NoBrush) return;
  // The key is rebuilt through qRgb so that its channels are in the same order as the image's
  // pixels.
  const QRgb key = static_cast<QRgb>(ColorToRGB(color));
  const QRgb keyRgb = qRgb(GetRValue(static_cast<TColor>(key)), GetGValue(static_cast<TColor>(key)),
                           GetBValue(static_cast<TColor>(key))) & 0xFFFFFF;
  auto pixel = [&](int px, int py) { return image->pixel(px, py) & 0xFFFFFF; };
  auto inside = [&](int px, int py) {
    bool same = pixel(px, py) == keyRgb;
    // fsSurface spreads over pixels of the given colour. The other style spreads over every pixel
    // that is not that colour, so the colour acts as the border.
    return style == fsSurface ? same : !same;
  };
  if (!inside(start.x(), start.y())) return;
  // Scan-line fill: collect spans first, then paint them, so the reading is never disturbed.
  std::vector<uint8_t> seen(static_cast<size_t>(W) * H, 0);
  std::vector<QRect> spans;
  std::deque<QPoint> queue{start};
  while (!queue.empty()) {
    QPoint p = queue.front();
    queue.pop_front();
    int py = p.y();
    if (seen[static_cast<size_t>(py) * W + p.x()] || !inside(p.x(), py)) continue;
    int x0 = p.x(), x1 = p.x();
    while (x0 > 0 && !seen[static_cast<size_t>(py) * W + x0 - 1] && inside(x0 - 1, py)) --x0;
    while (x1 + 1 < W && !seen[static_cast<size_t>(py) * W + x1 + 1] && inside(x1 + 1, py)) ++x1;
    for (int i = x0; i <= x1; ++i) seen[static_cast<size_t>(py) * W + i] = 1;
    spans.emplace_back(x0, py, x1 - x0 + 1, 1);
    // Every fillable, unseen pixel above and below the new span is queued. Duplicates are filtered
    // when they are taken off the queue.
    for (int ny : {py - 1, py + 1}) {
      if (ny < 0 || ny >= H) continue;
      for (int i = x0; i <= x1; ++i)
        if (!seen[static_cast<size_t>(ny) * W + i] && inside(i, ny)) queue.emplace_back(i, ny);
    }
  }
  d->painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  // The spans are in image pixels, so the offset is taken off again before painting them through
  // the painter.
  for (const QRect& s : spans) d->painter->fillRect(s.translated(-offset), brush);
}

TColor TCanvas::Pixel(int x, int y) {
  QPoint offset;
  const QImage* image = ReadableImage(d.get(), offset);
  // Unreadable devices and points outside the image both give clNone.
  if (!image) return clNone;
  QPoint p = d->P(x, y) + offset;
  if (!image->rect().contains(p)) return clNone;
  return FromQRgb(image->pixel(p));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  if (FRecording) Record("SetPixel", {TPoint{x, y}}, String(), color);
  if (!d->Ensure()) return;
  d->painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  d->painter->fillRect(QRect(d->P(x, y), QSize(1, 1)), ToQColor(color));
}

// ---- Pictures and copies ------------------------------------------------------------------

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  if (FRecording) Record("Draw", {TPoint{x, y}});
  if (!graphic || graphic->Empty()) return;
  // A picture keeps its pixel size, also on a mapped device (where y grows upward).
  int w = d->LogLength(graphic->Width()), h = d->LogLength(graphic->Height());
  graphic->Draw(this, TRect{x, y, x + w, d->Mapped() ? y - h : y + h});
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
  if (FRecording) Record("StretchDraw", {TPoint{r.Left, r.Top}, TPoint{r.Right, r.Bottom}});
  if (graphic && !graphic->Empty()) graphic->Draw(this, r);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& src) {
  if (FRecording) Record("CopyRect", {TPoint{dest.Left, dest.Top}, TPoint{dest.Right, dest.Bottom}});
  if (!source || !d->Ensure()) return;
  QPoint offset;
  const QImage* image = ReadableImage(source->d.get(), offset);
  bool constant = false;
  QColor fill;
  // Only `constant` matters here. The composition itself is chosen again in DrawImageOnCanvas.
  CopyModeComposition(d->copyMode, constant, fill);
  QRect destRect = d->R(dest);
  if (!destRect.isValid()) destRect = destRect.normalized();
  if (constant) {
    // Constant modes need no source, so they work even when the source cannot be read.
    DrawImageOnCanvas(d.get(), destRect, QImage(), QRect(), d->copyMode);
    return;
  }
  if (!image) return;
  QRect srcRect = source->d->R(src);
  if (!srcRect.isValid()) srcRect = srcRect.normalized();
  // The source rectangle is moved into the source image's own pixels.
  srcRect.translate(offset);
  // Copy first: the source may be this very canvas.
  QImage copy = image->copy(srcRect);
  DrawImageOnCanvas(d.get(), destRect, copy, copy.rect(), d->copyMode);
}

// Bitmap pixels of the given colour are replaced by the brush colour, or made transparent when the
// brush is bsClear. The result is always drawn as a plain copy.
void TCanvas::BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& src, TColor color) {
  if (FRecording) Record("BrushCopy", {TPoint{dest.Left, dest.Top}, TPoint{dest.Right, dest.Bottom}}, String(), color);
  if (!bitmap || bitmap->Empty() || !d->Ensure()) return;
  // The source rectangle is in the bitmap's own pixels, with no mapping applied.
  QImage part = BitmapImage(bitmap).copy(QRect(QPoint(src.Left, src.Top), QPoint(src.Right - 1, src.Bottom - 1)));
  QRgb key = ToQColor(color).rgb() & 0xFFFFFF;
  std::optional<QRgb> transparent;
  if (d->brush->Style() == bsClear) {
    transparent = key;
  } else {
    QRgb fill = ToQColor(d->brush->Color()).rgb();
    part = part.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < part.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
      for (int x = 0; x < part.width(); ++x)
        if ((line[x] & 0xFFFFFF) == key) line[x] = fill;
    }
  }
  DrawImageOnCanvas(d.get(), d->R(dest).normalized(), part, part.rect(), cmSrcCopy, transparent);
}

// ---- Clipping -----------------------------------------------------------------------------

namespace {

// The device's area in the canvas's coordinates. The painter's own transform maps them, not
// its device transform: a view painted into its window's backing store has its offset in the
// window added there, which would cut the area short by that offset.
QRect WholeDevice(TCanvas::Private* d) {
  if (d->painter && d->painter->device()) {
    QTransform inverse = d->painter->combinedTransform().inverted();
    return inverse.mapRect(QRect(0, 0, d->painter->device()->width(), d->painter->device()->height()));
  }
  // When there is no painter, a very large area stands for the whole device so that intersections
  // and exclusions still work.
  return QRect(-1000000, -1000000, 2000000, 2000000);
}

}  // namespace

TRect TCanvas::ClipRect() {
  d->Ensure();
  // The area is the whole device, intersected with the painter's original clip and the canvas
  // clip, all in unmirrored coordinates. The box is mirrored back and converted to logical units.
  // An empty box gives an empty rectangle.
  QRegion area(d->Unmirror(WholeDevice(d.get())));
  if (d->originalHasClip) area &= d->originalClip;
  if (d->clip) area &= *d->clip;
  QRect box = d->Unmirror(area).boundingRect();
  if (box.isEmpty()) return TRect{};
  return d->ToLogical(box);
}

void TCanvas::SetClipRect(const TRect& r) {
  // The clip is stored unmirrored in device pixels. It reaches the painter only at the next
  // Ensure.
  d->clip = d->Unmirror(QRegion(d->R(r).normalized()));
  d->clipApplied = false;
}

void TCanvas::IntersectClipRect(const TRect& r) {
  QRegion area(d->Unmirror(QRegion(d->R(r).normalized())));
  d->clip = d->clip ? (*d->clip & area) : area;
  d->clipApplied = false;
}

void TCanvas::ExcludeClipRect(const TRect& r) {
  // Excluding with no clip yet starts from the whole device.
  QRegion base = d->clip ? *d->clip : d->Unmirror(QRegion(WholeDevice(d.get())));
  d->clip = base - d->Unmirror(QRegion(d->R(r).normalized()));
  d->clipApplied = false;
}

void TCanvas::IntersectClipEllipse(const TRect& r) {
  QRegion area(d->Unmirror(QRegion(d->R(r).normalized(), QRegion::Ellipse)));
  d->clip = d->clip ? (*d->clip & area) : area;
  d->clipApplied = false;
}

void TCanvas::IntersectClipRoundRect(const TRect& r, int cornerWidth, int cornerHeight) {
  QPainterPath path;
  QRect box = d->R(r).normalized();
  path.addRoundedRect(QRectF(box), std::abs(d->DevLength(cornerWidth)) / 2.0,
                      std::abs(d->DevLength(cornerHeight)) / 2.0);
  // The rounded rectangle is flattened to a polygon before it becomes a region.
  QRegion area(d->Unmirror(QRegion(path.toFillPolygon().toPolygon())));
  d->clip = d->clip ? (*d->clip & area) : area;
  d->clipApplied = false;
}

void TCanvas::RemoveClip() {
  // The painter's original clip stays in effect; only the canvas's own clip is dropped.
  d->clip.reset();
  d->clipApplied = false;
}

bool TCanvas::HasClip() const { return d->clip.has_value(); }

int TCanvas::SaveDC() {
  // Colour and mode overrides are saved only while they are still in force, so a stale override is
  // not brought back. The returned level is 1-based.
  d->saved.push_back(Private::Saved{d->clip, d->mapMode, d->bkModeBrushChange == d->brush->ChangeCount() ? d->bkMode : std::nullopt,
                                    d->bkColorBrushChange == d->brush->ChangeCount() ? d->bkColor : std::nullopt,
                                    d->textColorFontChange == d->font->ChangeCount() ? d->textColor : std::nullopt,
                                    TFont(), TPen(), TBrush(), d->penPos});
  Private::Saved& s = d->saved.back();
  s.font.Assign(*d->font);
  s.pen.Assign(*d->pen);
  s.brush.Assign(*d->brush);
  return static_cast<int>(d->saved.size());
}

bool TCanvas::RestoreDC(int level) {
  int count = static_cast<int>(d->saved.size());
  // A negative level counts from the top: -1 means the latest save. Restoring level 2 of 3 removes
  // saves 2 and 3.
  if (level < 0) level = count + 1 + level;
  if (level < 1 || level > count) return false;
  Private::Saved s = std::move(d->saved[static_cast<size_t>(level - 1)]);
  d->saved.resize(static_cast<size_t>(level - 1));
  d->clip = s.clip;
  d->clipApplied = false;
  d->mapMode = s.mapMode;
  d->font->Assign(s.font);
  d->pen->Assign(s.pen);
  d->brush->Assign(s.brush);
  d->penPos = s.penPos;
  d->bkMode = s.bkMode;
  // Change counts are stamped after the Assign calls, so the restored overrides count as current.
  d->bkModeBrushChange = d->brush->ChangeCount();
  d->bkColor = s.bkColor;
  d->bkColorBrushChange = d->brush->ChangeCount();
  d->textColor = s.textColor;
  d->textColorFontChange = d->font->ChangeCount();
  return true;
}

// ---- Mapping ------------------------------------------------------------------------------

int TCanvas::MapMode() const { return d->mapMode; }

void TCanvas::SetMapMode(int mode) {
  // Unknown modes and the current mode are ignored.
  if (mode < MM_TEXT || mode > MM_TWIPS || mode == d->mapMode) return;
  // The clip is kept in device pixels, so it survives the change as it stands.
  d->mapMode = mode;
}

TPoint TCanvas::LPtoDP(TPoint p) const { return TPoint{d->X(p.X), d->Y(p.Y)}; }

TPoint TCanvas::DPtoLP(TPoint p) const {
  // The inverse of the mapping, with y negated back.
  if (!d->Mapped()) return p;
  return TPoint{GdiMulDiv(p.X, d->UnitsPerInch(), d->ppi), -GdiMulDiv(p.Y, d->UnitsPerInch(), d->ppi)};
}

TRect TCanvas::LPtoDP(const TRect& r) const {
  TPoint a = LPtoDP(TPoint{r.Left, r.Top}), b = LPtoDP(TPoint{r.Right, r.Bottom});
  return TRect{a.X, a.Y, b.X, b.Y};
}

TRect TCanvas::DPtoLP(const TRect& r) const {
  TPoint a = DPtoLP(TPoint{r.Left, r.Top}), b = DPtoLP(TPoint{r.Right, r.Bottom});
  return TRect{a.X, a.Y, b.X, b.Y};
}

// ---- Orientation --------------------------------------------------------------------------

void TCanvas::SetLayoutRightToLeft(bool Value, int MirrorWidth) {
  // The old mirror is taken off first so that the saved transform is the real one. With a painter
  // present the new mirror is applied at once; otherwise Ensure applies it later.
  d->TakeOffOrientation();
  d->rightToLeft = Value;
  d->mirrorWidth = Value ? MirrorWidth : 0;
  if (d->painter && Value) d->ApplyOrientation();
}

bool TCanvas::LayoutRightToLeft() const { return d->rightToLeft; }

int TCanvas::LayoutMirrorWidth() const { return d->mirrorWidth; }
