// TCanvas text: fonts on the device, TextOut, TextRect, measuring and DrawText.
#include <QFontMetrics>
#include <QStringDecoder>
#include <algorithm>
#include <unordered_map>

#include "classlib/Canvas.h"
#include "classlib/GraphicsQt.h"
#include "classlib/HintedMarks.h"
#include "classlib/SysUtils.h"

// ---- Text and font bridges ----------------------------------------------------------------

namespace {

// Text drawn and measured by the canvas: without tab expansion a tab is a blank, not a jump
// to Qt's own tab stops.
QString CanvasString(const String& text) {
  QString s = ToQString(text);
  s.replace(u'\t', u' ');
  return s;
}

// Capital letters with marks above them, the tallest a Latin text meets.
const char16_t kMarkedCapitals[] =
    u"\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C8\u00C9\u00CA\u00CB\u00CC\u00CD\u00CE\u00CF\u00D1\u00D2"
    u"\u00D3\u00D4\u00D5\u00D6\u00D9\u00DA\u00DB\u00DC\u00DD\u0100\u0102\u0106\u0108\u010A\u010C\u010E"
    u"\u0112\u0114\u0116\u011A\u011C\u011E\u0120\u0124\u0128\u012A\u012C\u0130\u0134\u0139\u013D\u0143"
    u"\u0147\u014C\u014E\u0150\u0154\u0158\u015A\u015C\u0160\u0164\u0168\u016A\u016C\u016E\u0170\u0174"
    u"\u0176\u0178\u0179\u017B\u017D";

}  // namespace

int FullAscent(const QFont& font) {
  // Qt's ascent is the font's typographic one, which some fonts keep below the marks over their
  // capitals (the dot of "\u0130", the breve of "\u011E"); the platform's text metrics count
  // them, and text boxes sized and placed by the smaller ascent cut them off at the top.
  static std::unordered_map<QString, int> known;
  const QString key = font.key();
  if (auto it = known.find(key); it != known.end()) return it->second;
  QFontMetrics fm(font);
  const QRect marks = fm.tightBoundingRect(QString::fromUtf16(kMarkedCapitals));
  const int ascent = std::max(fm.ascent(), -marks.top());
  known.emplace(key, ascent);
  return ascent;
}

int FullHeight(const QFont& font) { return FullAscent(font) + QFontMetrics(font).descent(); }

QString ToQString(const String& text) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString result = decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  if (!decoder.hasError()) return result;
  result.clear();
  result.reserve(static_cast<qsizetype>(text.size()));
  for (unsigned char c : text) result.append(QChar(Cp1252Char(c)));
  return result;
}

String FromQString(const QString& text) {
  QByteArray bytes = text.toUtf8();
  return String(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QFont ToQFont(const TFont& font, int devicePixelHeight) {
  QFont f(QString::fromStdString(TFont::SubstituteFamily(font.Name())));
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
  f.setHintingPreference(QFont::PreferFullHinting);
  f.setKerning(false);
  TFontStyles style = font.Style();
  f.setBold(style.Contains(fsBold));
  f.setItalic(style.Contains(fsItalic));
  f.setUnderline(style.Contains(fsUnderline));
  f.setStrikeOut(style.Contains(fsStrikeOut));
  if (font.Pitch() == fpFixed) f.setFixedPitch(true);
  int px = devicePixelHeight;
  if (px == 0) px = -GdiMulDiv(8, DefaultPixelsPerInch, 72);  // the default height
  if (px < 0) {
    f.setPixelSize(std::max(1, -px));
  } else {
    // A positive height is the cell (ascent + descent); scale the em size to match.
    QFont probe = f;
    probe.setPixelSize(100);
    int cell = FullHeight(probe);
    f.setPixelSize(std::max(1, cell > 0 ? GdiMulDiv(px, 100, cell) : px));
  }
  return f;
}

QFont TCanvas::Private::DeviceFont() const {
  int h = font->Height();
  int dev = h < 0 ? -DevLength(-h) : DevLength(h);
  return ToQFont(*font, dev);
}

// ---- Simple text --------------------------------------------------------------------------

// Text on a right-to-left canvas is drawn unmirrored into the mirrored box, the recording off
// while the inner call draws.
namespace {
class TRecordingPause {
 public:
  explicit TRecordingPause(std::vector<TCanvasCall>*& Recording) : FRecording(Recording), FSaved(Recording) {
    FRecording = nullptr;
  }
  ~TRecordingPause() { FRecording = FSaved; }
  TRecordingPause(const TRecordingPause&) = delete;
  TRecordingPause& operator=(const TRecordingPause&) = delete;

 private:
  std::vector<TCanvasCall>*& FRecording;
  std::vector<TCanvasCall>* FSaved;
};
}  // namespace

void TCanvas::TextOut(int x, int y, const String& text) {
  if (FRecording) Record("TextOut", {TPoint{x, y}}, text);
  if (d->rightToLeft && d->font->Orientation() % 3600 == 0) {
    const int w = TextWidth(text);
    {
      TRecordingPause pause(FRecording);
      TLeftToRightScope scope(this);
      TextOut(scope.MirrorX(x) - w, y, text);
    }
    d->penPos = TPoint{x + w, y};
    return;
  }
  if (!d->Ensure()) return;
  QFont f = d->DeviceFont();
  QFontMetrics fm(f);
  QString s = CanvasString(text);
  QPoint p = d->P(x, y);
  int w = fm.horizontalAdvance(s), h = FullHeight(f);
  QPainter* painter = d->painter;
  painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  bool rotated = d->font->Orientation() % 3600 != 0;
  if (rotated) {
    painter->save();
    painter->translate(p);
    painter->rotate(-d->font->Orientation() / 10.0);
    p = QPoint(0, 0);
  }
  if (d->EffectiveBkMode() == OPAQUE && w > 0) painter->fillRect(QRect(p.x(), p.y(), w, h), ToQColor(d->EffectiveBkColor()));
  painter->setFont(f);
  painter->setPen(ToQColor(d->EffectiveTextColor()));
  painter->drawText(QPoint(p.x(), p.y() + FullAscent(f)), s);
  DrawDroppedMarks(painter, f, QPoint(p.x(), p.y() + FullAscent(f)), s);
  if (rotated) painter->restore();
  d->penPos = TPoint{x + d->LogLength(w), y};
}

void TCanvas::TextRect(const TRect& r, int x, int y, const String& text) {
  if (FRecording) Record("TextRect", {TPoint{r.Left, r.Top}, TPoint{r.Right, r.Bottom}, TPoint{x, y}}, text);
  if (d->rightToLeft) {
    const int w = TextWidth(text);
    TRecordingPause pause(FRecording);
    TLeftToRightScope scope(this);
    TextRect(scope.Mirror(r), scope.MirrorX(x) - w, y, text);
    return;
  }
  if (!d->Ensure()) return;
  QRect box = d->R(r).normalized();
  QFont f = d->DeviceFont();
  QFontMetrics fm(f);
  QPainter* painter = d->painter;
  painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (d->EffectiveBkMode() == OPAQUE && !box.isEmpty()) painter->fillRect(box, ToQColor(d->EffectiveBkColor()));
  painter->save();
  painter->setClipRect(box, Qt::IntersectClip);
  painter->setFont(f);
  painter->setPen(ToQColor(d->EffectiveTextColor()));
  QPoint p = d->P(x, y);
  const QString s = CanvasString(text);
  painter->drawText(QPoint(p.x(), p.y() + FullAscent(f)), s);
  DrawDroppedMarks(painter, f, QPoint(p.x(), p.y() + FullAscent(f)), s);
  painter->restore();
}

TSize TCanvas::TextExtent(const String& text) {
  const QFont f = d->DeviceFont();
  QFontMetrics fm(f);
  return TSize{d->LogLength(fm.horizontalAdvance(CanvasString(text))), d->LogLength(FullHeight(f))};
}

int TCanvas::TextWidth(const String& text) { return TextExtent(text).cx; }
int TCanvas::TextHeight(const String& text) { return TextExtent(text).cy; }

TTextMetric TCanvas::GetTextMetrics() {
  QFont f = d->DeviceFont();
  QFontMetrics fm(f);
  TTextMetric m;
  m.tmHeight = d->LogLength(FullHeight(f));
  m.tmAscent = d->LogLength(FullAscent(f));
  m.tmDescent = d->LogLength(fm.descent());
  m.tmInternalLeading = d->LogLength(std::max(0, FullHeight(f) - f.pixelSize()));
  m.tmExternalLeading = d->LogLength(std::max(0, fm.leading()));
  m.tmAveCharWidth = d->LogLength(fm.averageCharWidth());
  m.tmMaxCharWidth = d->LogLength(fm.maxWidth());
  return m;
}

// ---- DrawText -----------------------------------------------------------------------------

namespace {

// One line of formatted text: its characters and which of them carry an access-key underline.
struct TextLine {
  QString text;
  std::vector<bool> underline;

  TextLine Mid(qsizetype from, qsizetype count = -1) const {
    TextLine r;
    r.text = text.mid(from, count);
    auto begin = underline.begin() + from;
    r.underline.assign(begin, begin + r.text.size());
    return r;
  }
  void Append(const QString& s) {
    text += s;
    underline.resize(static_cast<size_t>(text.size()), false);
  }
};

class TextLayout {
 public:
  TextLayout(const QFontMetrics& fm, uint32_t format) : FFm(fm), FFormat(format) {
    FTabWidth = std::max(1, 8 * fm.averageCharWidth());
  }

  // Advance of a run of text, tabs going to the next stop when tabs are expanded.
  int Width(const QString& s) const {
    if (!(FFormat & DT_EXPANDTABS) || !s.contains(u'\t')) return FFm.horizontalAdvance(s);
    int x = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= s.size(); ++i) {
      if (i == s.size() || s[i] == u'\t') {
        x += FFm.horizontalAdvance(s.mid(start, i - start));
        if (i < s.size()) x = (x / FTabWidth + 1) * FTabWidth;
        start = i + 1;
      }
    }
    return x;
  }

  // Splits the text into lines: access keys resolved, hard breaks, word wrap, ellipses.
  std::vector<TextLine> Lines(const QString& source, int width) const {
    TextLine all = ResolvePrefixes(source);
    if (!(FFormat & DT_EXPANDTABS)) all.text.replace(u'\t', u' ');
    std::vector<TextLine> hard;
    if (FFormat & DT_SINGLELINE) {
      TextLine line;
      for (qsizetype i = 0; i < all.text.size(); ++i) {
        if (all.text[i] == u'\r' || all.text[i] == u'\n') continue;
        line.text += all.text[i];
        line.underline.push_back(all.underline[static_cast<size_t>(i)]);
      }
      hard.push_back(std::move(line));
    } else {
      qsizetype start = 0;
      for (qsizetype i = 0; i <= all.text.size(); ++i) {
        if (i < all.text.size() && all.text[i] != u'\r' && all.text[i] != u'\n') continue;
        hard.push_back(all.Mid(start, i - start));
        if (i < all.text.size() && all.text[i] == u'\r' && i + 1 < all.text.size() && all.text[i + 1] == u'\n') ++i;
        start = i + 1;
      }
    }
    std::vector<TextLine> lines;
    for (TextLine& line : hard) {
      if ((FFormat & DT_WORDBREAK) && !(FFormat & DT_SINGLELINE))
        Wrap(line, width, lines);
      else
        lines.push_back(std::move(line));
    }
    if (FFormat & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
      for (TextLine& line : lines) Elide(line, width);
    return lines;
  }

 private:
  TextLine ResolvePrefixes(const QString& s) const {
    TextLine r;
    if (FFormat & DT_NOPREFIX) {
      r.text = s;
      r.underline.assign(static_cast<size_t>(s.size()), false);
      return r;
    }
    bool next = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
      if (s[i] == u'&') {
        if (i + 1 < s.size() && s[i + 1] == u'&') {
          r.text += u'&';
          r.underline.push_back(false);
          ++i;
        } else {
          next = true;  // a trailing '&' shows nothing
        }
        continue;
      }
      r.text += s[i];
      r.underline.push_back(next && !(FFormat & DT_HIDEPREFIX));
      next = false;
    }
    return r;
  }

  static qsizetype TrimmedEnd(const QString& s, qsizetype from, qsizetype to) {
    while (to > from && s[to - 1] == u' ') --to;
    return to;
  }

  // The length of a prefix of s[From, To) wider than Limit, or 0 when the whole run fits.
  // Prefixes of doubling length are tried first, so a word far longer than a line (a pasted
  // sequence) costs about a line's width to measure instead of its own length on every line.
  qsizetype TooWidePrefix(const QString& s, qsizetype From, qsizetype To, int Limit) const {
    const qsizetype length = To - From;
    for (qsizetype k = 16; k < length; k *= 2)
      if (Width(s.mid(From, k)) > Limit) return k;
    return Width(s.mid(From, length)) > Limit ? length : 0;
  }

  // Greedy word wrap: lines break after runs of spaces; a word wider than the line stays
  // whole unless DT_EDITCONTROL, which breaks it between characters.
  void Wrap(const TextLine& line, int width, std::vector<TextLine>& out) const {
    const QString& s = line.text;
    const qsizetype n = s.size();
    if (n == 0) {
      out.push_back(line);
      return;
    }
    qsizetype lineStart = 0;
    // The end of the word last found: a line broken inside a word goes on in that same word.
    qsizetype knownWordEnd = 0;
    while (lineStart < n) {
      qsizetype lastBreak = -1;  // start of the next line if we break at the last space run
      qsizetype i = lineStart;
      bool emitted = false;
      while (i < n) {
        qsizetype wordEnd = std::max(i, knownWordEnd);
        while (wordEnd < n && s[wordEnd] != u' ') ++wordEnd;
        knownWordEnd = wordEnd;
        qsizetype next = wordEnd;
        while (next < n && s[next] == u' ') ++next;
        const qsizetype tooWide = TooWidePrefix(s, lineStart, wordEnd, width);
        if (tooWide > 0) {
          if (lastBreak > lineStart) {
            out.push_back(line.Mid(lineStart, TrimmedEnd(s, lineStart, lastBreak) - lineStart));
            lineStart = lastBreak;
          } else if (FFormat & DT_EDITCONTROL) {
            // The most characters that fit, at least one, found between one and the prefix
            // known to be too wide.
            qsizetype fit = lineStart + 1;
            qsizetype over = lineStart + tooWide;
            while (over - fit > 1) {
              const qsizetype mid = fit + (over - fit) / 2;
              if (Width(s.mid(lineStart, mid - lineStart)) <= width) fit = mid;
              else over = mid;
            }
            out.push_back(line.Mid(lineStart, fit - lineStart));
            lineStart = fit;
          } else {
            out.push_back(line.Mid(lineStart, wordEnd - lineStart));
            lineStart = next;
          }
          emitted = true;
          break;
        }
        lastBreak = next;
        i = next;
      }
      if (!emitted) {
        out.push_back(line.Mid(lineStart, TrimmedEnd(s, lineStart, n) - lineStart));
        break;
      }
    }
  }

  // The largest k in 0..N for which Fits(k) holds (0 when none does), found by halving: a
  // prefix never gets narrower by a character more, and a text of thousands of characters (a
  // pasted sequence in a cell) would otherwise be measured once per character on every paint.
  template <class F>
  static qsizetype LongestFitting(qsizetype N, const F& Fits) {
    qsizetype keep = 0;
    for (qsizetype lo = 1, hi = N; lo <= hi;) {
      const qsizetype mid = lo + (hi - lo) / 2;
      if (Fits(mid)) {
        keep = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    return keep;
  }

  void Elide(TextLine& line, int width) const {
    static const QString kDots = QStringLiteral("...");
    if (Width(line.text) <= width) return;
    if (FFormat & DT_PATH_ELLIPSIS) {
      qsizetype sep = std::max(line.text.lastIndexOf(u'\\'), line.text.lastIndexOf(u'/'));
      if (sep > 0) {
        TextLine tail = line.Mid(sep);
        const qsizetype keep =
            LongestFitting(sep, [&](qsizetype k) { return Width(line.text.left(k) + kDots + tail.text) <= width; });
        TextLine r = line.Mid(0, keep);
        r.Append(kDots);
        r.text += tail.text;
        r.underline.insert(r.underline.end(), tail.underline.begin(), tail.underline.end());
        line = std::move(r);
        if (Width(line.text) <= width) return;
      }
    }
    qsizetype keep = LongestFitting(line.text.size(), [&](qsizetype k) { return Width(line.text.left(k) + kDots) <= width; });
    if (FFormat & DT_WORD_ELLIPSIS) {
      qsizetype word = keep;
      while (word > 0 && line.text[word - 1] != u' ' && word < line.text.size() && line.text[word] != u' ') --word;
      if (word > 0) keep = word;
    }
    TextLine r = line.Mid(0, keep);
    r.Append(kDots);
    line = std::move(r);
  }

  const QFontMetrics& FFm;
  uint32_t FFormat;
  int FTabWidth;
};

}  // namespace

int TCanvas::DrawText(const String& text, TRect& r, uint32_t format) {
  if (FRecording && !(format & DT_CALCRECT)) Record("DrawText", {TPoint{r.Left, r.Top}, TPoint{r.Right, r.Bottom}}, text);
  const bool calc = format & DT_CALCRECT;
  if (d->rightToLeft && !calc) {
    // Left and right alignment exchange places with the box.
    uint32_t mirrored = format & ~DT_RIGHT;
    if (!(format & (DT_RIGHT | DT_CENTER))) mirrored |= DT_RIGHT;
    TRecordingPause pause(FRecording);
    TLeftToRightScope scope(this);
    TRect box = scope.Mirror(r);
    return DrawText(text, box, mirrored);
  }
  bool device = d->Ensure();
  if (!device && !calc) return 0;
  QFont f = d->DeviceFont();
  QFontMetrics fm(f);
  TextLayout layout(fm, format);
  QRect box = d->Mapped() ? d->R(r) : QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  QString source = ToQString(text);
  if (source.isEmpty()) {
    if (calc) {
      r.Right = r.Left;
      r.Bottom = r.Top;
    }
    return 0;
  }
  std::vector<TextLine> lines = layout.Lines(source, box.width());
  const int ascent = FullAscent(f);
  const int fontHeight = ascent + fm.descent();
  const int lineHeight = fontHeight + ((format & DT_EXTERNALLEADING) ? std::max(0, fm.leading()) : 0);
  const int total = lineHeight * static_cast<int>(lines.size());
  int widest = 0;
  for (const TextLine& line : lines) widest = std::max(widest, layout.Width(line.text));

  if (calc) {
    r.Right = r.Left + d->LogLength(widest);
    r.Bottom = d->Mapped() ? r.Top - d->LogLength(total) : r.Top + total;
    return d->LogLength(total);
  }

  int y = box.top();
  const bool single = format & DT_SINGLELINE;
  if (single && (format & DT_VCENTER)) y = box.top() + (box.height() - lineHeight) / 2;
  else if (single && (format & DT_BOTTOM)) y = box.top() + box.height() - lineHeight;

  QPainter* painter = d->painter;
  painter->save();
  painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (!(format & DT_NOCLIP)) painter->setClipRect(box, Qt::IntersectClip);
  painter->setFont(f);
  const QColor textColor = ToQColor(d->EffectiveTextColor());
  const bool opaque = d->EffectiveBkMode() == OPAQUE;
  const QColor bk = ToQColor(d->EffectiveBkColor());
  const int tabWidth = std::max(1, 8 * fm.averageCharWidth());
  int lineTop = y;
  // An edit control shows no line its box cuts at the foot (its first line whatever the box).
  const bool wholeLines = (format & DT_EDITCONTROL) && !single && !(format & DT_NOCLIP);
  for (const TextLine& line : lines) {
    if (wholeLines && lineTop > y && lineTop + fontHeight > box.top() + box.height()) break;
    int w = layout.Width(line.text);
    int x = box.left();
    if (format & DT_CENTER) x = box.left() + (box.width() - w) / 2;
    else if (format & DT_RIGHT) x = box.left() + box.width() - w;
    if (opaque && w > 0) painter->fillRect(QRect(x, lineTop, w, fontHeight), bk);
    painter->setPen(textColor);
    const int baseline = lineTop + ascent;
    if ((format & DT_EXPANDTABS) && line.text.contains(u'\t')) {
      int cx = 0;
      for (const QString& part : line.text.split(u'\t')) {
        painter->drawText(QPoint(x + cx, baseline), part);
        DrawDroppedMarks(painter, f, QPoint(x + cx, baseline), part);
        cx += fm.horizontalAdvance(part);
        cx = (cx / tabWidth + 1) * tabWidth;
      }
    } else {
      painter->drawText(QPoint(x, baseline), line.text);
      DrawDroppedMarks(painter, f, QPoint(x, baseline), line.text);
    }
    for (size_t i = 0; i < line.underline.size(); ++i) {
      if (!line.underline[i]) continue;
      int x0 = x + layout.Width(line.text.left(static_cast<qsizetype>(i)));
      int cw = fm.horizontalAdvance(line.text.at(static_cast<qsizetype>(i)));
      painter->fillRect(QRect(x0, baseline + std::max(1, fm.underlinePos()), cw, std::max(1, fm.lineWidth())), textColor);
    }
    lineTop += lineHeight;
  }
  painter->restore();
  d->clipApplied = true;  // restore() brought back the canvas's clip
  if (single && (format & (DT_VCENTER | DT_BOTTOM))) return d->LogLength(y - box.top() + lineHeight);
  return d->LogLength(total);
}
