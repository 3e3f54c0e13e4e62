#include "classlib/HintedMarks.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// What a letter of a font needs drawn again: the pixels of its dropped marks, relative to the
// letter's origin on the baseline. Empty when the font draws the letter whole.
struct TDroppedMark {
  std::vector<QPoint> Pixels;
};

// A letter drawn alone, black on white, with room all round.
struct TLetterImage {
  QImage Image;
  QPoint Origin;
};

TLetterImage DrawAlone(const QFont& Font, const QString& Text, int Room) {
  TLetterImage r{QImage(4 * Room, 4 * Room, QImage::Format_RGB32), QPoint(Room, 2 * Room)};
  r.Image.fill(Qt::white);
  QPainter p(&r.Image);
  p.setFont(Font);
  p.setPen(Qt::black);
  p.drawText(r.Origin, Text);
  return r;
}

// First and last rows holding ink; top > bottom when there is none.
void InkRows(const QImage& Image, int& Top, int& Bottom) {
  Top = Image.height();
  Bottom = -1;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if (qGray(Image.pixel(x, y)) < 128) {
        Top = std::min(Top, y);
        Bottom = y;
        break;
      }
}

// The small i and j carry a dot that a mark above them takes the place of: the dotless letter
// is their body, and their own dot no mark. 0 for other letters.
QChar DotlessOf(QChar Base) {
  if (Base == u'i') return QChar(0x0131);
  if (Base == u'j') return QChar(0x0237);
  return QChar();
}

bool SameBox(const QRectF& A, const QRectF& B) {
  constexpr qreal near = 0.05;
  return std::abs(A.left() - B.left()) < near && std::abs(A.top() - B.top()) < near &&
         std::abs(A.right() - B.right()) < near && std::abs(A.bottom() - B.bottom()) < near;
}

// Letter: one character, or a letter followed by its combining marks.
TDroppedMark Examine(const QFont& Font, const QString& Letter) {
  TDroppedMark mark;
  const QString parts = Letter.normalized(QString::NormalizationForm_D);
  if (parts.size() < 2 || !parts.at(0).isLetter()) return mark;
  const QString bare = parts.left(1);
  const int room = QFontMetrics(Font).height() + 4;
  const TLetterImage marked = DrawAlone(Font, Letter, room);
  const TLetterImage plain = DrawAlone(Font, bare, room);
  // A dropped mark leaves the letter drawn as the bare letter, dot and all for i and j.
  if (marked.Image != plain.Image) return mark;  // the mark shows

  // The marks are the pieces of the letter's outline clear of the body's outline.
  const QChar dotless = DotlessOf(bare.at(0));
  const QString body = dotless.isNull() ? bare : QString(dotless);
  QPainterPath letterPath, bodyPath, barePath;
  letterPath.addText(marked.Origin, Font, Letter);
  bodyPath.addText(plain.Origin, Font, body);
  barePath.addText(plain.Origin, Font, bare);
  const QRectF bodyBox = bodyPath.boundingRect();
  // The bare letter's own dot, where a letter with a mark below keeps it.
  std::vector<QRectF> ownDots;
  if (!dotless.isNull())
    for (const QPolygonF& piece : barePath.toSubpathPolygons())
      if (piece.boundingRect().bottom() <= bodyBox.top() + 0.01) ownDots.push_back(piece.boundingRect());
  QPainterPath above, below;
  for (const QPolygonF& piece : letterPath.toSubpathPolygons()) {
    const QRectF r = piece.boundingRect();
    if (r.bottom() <= bodyBox.top() + 0.01) {
      if (std::none_of(ownDots.begin(), ownDots.end(), [&r](const QRectF& dot) { return SameBox(r, dot); }))
        above.addPolygon(piece);
    } else if (r.top() >= bodyBox.bottom() - 0.01) {
      below.addPolygon(piece);
    }
  }
  // The mark goes one row clear of the body as drawn: over the stem of a dotless i or j, where
  // the hinting squeezed the mark into the dot's place.
  const TLetterImage bodyDrawn = dotless.isNull() ? plain : DrawAlone(Font, body, room);
  int inkTop = 0, inkBottom = 0;
  InkRows(bodyDrawn.Image, inkTop, inkBottom);
  if (inkBottom < inkTop) return mark;
  for (const bool isAbove : {true, false}) {
    QPainterPath& path = isAbove ? above : below;
    if (path.isEmpty()) continue;
    path.setFillRule(Qt::OddEvenFill);
    QImage drawn(plain.Image.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
      QPainter p(&drawn);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.fillPath(path, Qt::black);
    }
    int top = 0, bottom = 0;
    InkRows(drawn, top, bottom);
    if (bottom < top) {
      // Too small to cover a pixel's centre: at least the pixel it lies on.
      const QRect r = path.boundingRect().toAlignedRect();
      QPainter p(&drawn);
      p.fillRect(QRect(r.left(), r.top(), std::max(1, r.width() - 1), std::max(1, r.height() - 1)), Qt::black);
      p.end();
      InkRows(drawn, top, bottom);
    }
    // One row of space between the mark and the letter as drawn.
    const auto Pixels = [&](int Shift) {
      std::vector<QPoint> pixels;
      for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < drawn.width(); ++x)
          if (qGray(drawn.pixel(x, y)) < 128) pixels.push_back(QPoint(x, y + Shift));
      return pixels;
    };
    std::vector<QPoint> pixels =
        Pixels(isAbove ? std::min(0, inkTop - 2 - bottom) : std::max(0, inkBottom + 2 - top));
    // Where the squeezed mark already fills every pixel the mark would take over the stem, it
    // goes one row clear above the letter as drawn, dot included.
    const auto inked = [&plain](const QPoint& p) {
      return plain.Image.rect().contains(p) && qGray(plain.Image.pixel(p)) < 128;
    };
    if (isAbove && !dotless.isNull() && std::all_of(pixels.begin(), pixels.end(), inked)) {
      int dotTop = 0, dotBottom = 0;
      InkRows(plain.Image, dotTop, dotBottom);
      pixels = Pixels(std::min(0, dotTop - 2 - bottom));
    }
    for (const QPoint& p : pixels) mark.Pixels.push_back(p - plain.Origin);
  }
  return mark;
}

// The letters of one font examined so far.
using TFontMarks = std::unordered_map<QString, TDroppedMark>;

TFontMarks& MarksOf(const QFont& Font) {
  static std::unordered_map<QString, TFontMarks> known;
  return known[Font.key()];
}

const TDroppedMark& DroppedMark(TFontMarks& Letters, const QFont& Font, const QString& Letter) {
  auto it = Letters.find(Letter);
  if (it == Letters.end()) it = Letters.emplace(Letter, Examine(Font, Letter)).first;
  return it->second;
}

bool IsCombiningMark(QChar c) {
  return c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_Enclosing;
}

}  // namespace

void DrawDroppedMarks(QPainter* Painter, const QFont& Font, QPoint Origin, const QString& Text) {
  // Letters with marks begin at U+00C0, combining marks at U+0300; plain text costs one pass
  // over it.
  if (std::none_of(Text.begin(), Text.end(), [](QChar c) { return c.unicode() >= 0xC0 && !c.isSurrogate(); })) return;
  // Only pixels drawn here are hinted: a printer or PDF file receives the letters' outlines,
  // marks and all, and a mark drawn again would stand beside the one the outline brings.
  if (Painter->paintEngine() == nullptr || Painter->paintEngine()->type() != QPaintEngine::Raster) return;
  QFontMetrics fm(Font);
  const QColor color = Painter->pen().color();
  TFontMarks& letters = MarksOf(Font);
  // The letter's x is the advance of the text before it, summed run by run as the walk goes,
  // so that a text of many such letters is measured once, not once per letter.
  int x = Origin.x();
  qsizetype measured = 0;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const QChar c = Text.at(i);
    if (c.isSurrogate()) continue;
    // A letter and the combining marks that follow it (I and U+0307) are one letter drawn.
    qsizetype end = i + 1;
    while (end < Text.size() && IsCombiningMark(Text.at(end))) ++end;
    if (c.unicode() < 0xC0 && end == i + 1) continue;
    const QString letter = Text.mid(i, end - i);
    const qsizetype start = i;
    i = end - 1;
    const TDroppedMark& mark = DroppedMark(letters, Font, letter);
    if (mark.Pixels.empty()) continue;
    x += fm.horizontalAdvance(Text.mid(measured, start - measured));
    measured = start;
    for (const QPoint& p : mark.Pixels) Painter->fillRect(QRect(x + p.x(), Origin.y() + p.y(), 1, 1), color);
  }
}
