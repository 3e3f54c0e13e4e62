// Canvas text: placement, measuring and DrawText formats, checked on painted pixels.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "classlib/Graphics.h"
#include "classlib/GraphicsQt.h"
#include "classlib/Printers.h"

namespace {

struct Surface {
  explicit Surface(int w = 200, int h = 60) : bmp(w, h), w(w), h(h) {
    Canvas()->Brush()->SetColor(clWhite);
    Canvas()->FillRect(Rect(0, 0, w, h));
    Canvas()->Font()->SetName("Tahoma");
    Canvas()->Font()->SetHeight(-13);
    Canvas()->Font()->SetColor(clBlack);
  }
  TCanvas* Canvas() { return bmp.Canvas(); }
  // Bounding box of the pixels that are not `background`.
  TRect Ink(TColor background = clWhite) {
    TRect box{w, h, -1, -1};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (Canvas()->Pixel(x, y) != background) {
          box.Left = std::min(box.Left, x);
          box.Top = std::min(box.Top, y);
          box.Right = std::max(box.Right, x + 1);
          box.Bottom = std::max(box.Bottom, y + 1);
        }
    return box.Right < 0 ? TRect{} : box;
  }
  TBitmap bmp;
  int w, h;
};

bool Inside(const TRect& inner, const TRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right && inner.Bottom <= outer.Bottom;
}

}  // namespace

TEST(CanvasText, MeasuresFollowTheFontSize) {
  Surface s;
  TCanvas* c = s.Canvas();
  int h13 = c->TextHeight("gh");
  int w13 = c->TextWidth("Hello");
  EXPECT_GE(h13, 13);
  EXPECT_LE(h13, 18);
  EXPECT_GT(w13, 20);
  EXPECT_EQ(c->TextExtent("Hello"), (TSize{w13, h13}));
  EXPECT_EQ(c->TextWidth(""), 0);
  c->Font()->SetHeight(-26);
  EXPECT_GE(c->TextHeight("gh"), 2 * h13 - 2);
  EXPECT_GE(c->TextWidth("Hello"), 2 * w13 - 4);
  // Positive height = cell height.
  c->Font()->SetHeight(20);
  EXPECT_NEAR(c->TextHeight("gh"), 20, 1);
  TTextMetric m = c->GetTextMetrics();
  EXPECT_EQ(m.tmHeight, m.tmAscent + m.tmDescent);
}

TEST(CanvasText, TextOutPlacesGlyphsByTheirTopLeftInsideTheExtent) {
  Surface s;
  TCanvas* c = s.Canvas();
  c->Brush()->SetStyle(bsClear);
  c->TextOut(30, 20, "Wg");
  TRect ink = s.Ink();
  TSize ext = c->TextExtent("Wg");
  EXPECT_TRUE(Inside(ink, Rect(30, 20, 30 + ext.cx, 20 + ext.cy))) << ink.Left << "," << ink.Top << "," << ink.Right << "," << ink.Bottom;
  EXPECT_LE(ink.Left, 31);
  EXPECT_LE(ink.Top, 24);         // cap height reaches near the top
  EXPECT_GE(ink.Bottom, 20 + ext.cy - 4);  // the descender of g reaches near the bottom
  EXPECT_EQ(c->PenPos(), (TPoint{30 + ext.cx, 20}));
}

TEST(CanvasText, OpaqueBackgroundFillsTheExtentInTheBrushColour) {
  Surface s;
  TCanvas* c = s.Canvas();
  c->Brush()->SetColor(clYellow);
  c->TextOut(10, 10, "Ab");
  TSize ext = c->TextExtent("Ab");
  EXPECT_EQ(s.Ink(), Rect(10, 10, 10 + ext.cx, 10 + ext.cy));
  EXPECT_EQ(c->Pixel(10, 10), clYellow);
  // A raw SetBkMode(TRANSPARENT) holds until the brush changes.
  Surface t;
  t.Canvas()->Brush()->SetColor(clYellow);
  SetBkMode(t.Canvas()->Handle(), TRANSPARENT);
  t.Canvas()->TextOut(10, 10, "Ab");
  EXPECT_EQ(t.Canvas()->Pixel(10, 10), clWhite);
}

TEST(CanvasText, TextColourComesFromTheFontWithoutAntialiasing) {
  Surface s;
  TCanvas* c = s.Canvas();
  c->Brush()->SetStyle(bsClear);
  c->Font()->SetColor(clRed);
  c->TextOut(5, 5, "HHH");
  TRect ink = s.Ink();
  int other = 0;
  for (int y = ink.Top; y < ink.Bottom; ++y)
    for (int x = ink.Left; x < ink.Right; ++x) {
      TColor p = c->Pixel(x, y);
      other += p != clRed && p != clWhite;
    }
  EXPECT_EQ(other, 0);
}

TEST(CanvasText, TextRectClipsAndFillsTheRectangle) {
  Surface s;
  TCanvas* c = s.Canvas();
  c->Brush()->SetColor(clAqua);
  c->TextRect(Rect(10, 10, 30, 30), 12, 12, "WWWWWWWWWW");
  EXPECT_EQ(s.Ink(), Rect(10, 10, 30, 30));
  EXPECT_EQ(c->Pixel(10, 10), clAqua);
}

TEST(CanvasText, DrawTextAlignsHorizontallyAndVertically) {
  const TRect box = Rect(20, 10, 180, 50);
  struct Case {
    uint32_t format;
    const char* what;
  } cases[] = {
      {DT_LEFT | DT_TOP | DT_SINGLELINE, "left top"},
      {DT_CENTER | DT_VCENTER | DT_SINGLELINE, "centre"},
      {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, "right bottom"},
  };
  for (const Case& k : cases) {
    Surface s;
    TCanvas* c = s.Canvas();
    c->Brush()->SetStyle(bsClear);
    TRect r = box;
    int height = c->DrawText("Mm", r, k.format);
    TRect ink = s.Ink();
    TSize ext = c->TextExtent("Mm");
    int expectedLeft = (k.format & DT_CENTER) ? box.Left + (box.Width() - ext.cx) / 2
                       : (k.format & DT_RIGHT) ? box.Right - ext.cx
                                               : box.Left;
    int expectedTop = (k.format & DT_VCENTER) ? box.Top + (box.Height() - ext.cy) / 2
                      : (k.format & DT_BOTTOM) ? box.Bottom - ext.cy
                                               : box.Top;
    EXPECT_TRUE(Inside(ink, Rect(expectedLeft, expectedTop, expectedLeft + ext.cx, expectedTop + ext.cy))) << k.what;
    EXPECT_LE(ink.Left - expectedLeft, 2) << k.what;
    EXPECT_LE(expectedLeft + ext.cx - ink.Right, 2) << k.what;
    EXPECT_EQ(r, box) << k.what;  // drawing leaves the rectangle alone
    EXPECT_EQ(height, expectedTop - box.Top + ext.cy) << k.what;
  }
}

TEST(CanvasText, CalcRectMeasuresWithoutDrawing) {
  Surface s;
  TCanvas* c = s.Canvas();
  int lh = c->TextHeight("Wg");
  TRect r = Rect(5, 5, 6, 6);
  EXPECT_EQ(c->DrawText("Hello world", r, DT_CALCRECT | DT_SINGLELINE), lh);
  EXPECT_EQ(r, Rect(5, 5, 5 + c->TextWidth("Hello world"), 5 + lh));
  EXPECT_EQ(s.Ink(), TRect{});

  TRect lines = Rect(0, 0, 1000, 0);
  EXPECT_EQ(c->DrawText("one\r\ntwo\nthree", lines, DT_CALCRECT), 3 * lh);
  EXPECT_EQ(lines.Right, c->TextWidth("three"));

  // Word break at the rectangle's width: every line fits unless a single word is wider.
  int wordWidth = c->TextWidth("alpha beta");
  TRect wrap = Rect(0, 0, wordWidth, 0);
  EXPECT_EQ(c->DrawText("alpha beta alpha beta", wrap, DT_CALCRECT | DT_WORDBREAK), 2 * lh);
  EXPECT_LE(wrap.Right, wordWidth);
  TRect narrow = Rect(0, 0, 5, 0);
  EXPECT_EQ(c->DrawText("alpha beta", narrow, DT_CALCRECT | DT_WORDBREAK), 2 * lh);
  EXPECT_EQ(narrow.Right, c->TextWidth("alpha"));
  TRect broken = Rect(0, 0, c->TextWidth("alp"), 0);
  EXPECT_GE(c->DrawText("alphabet", broken, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL), 2 * lh);
  // Empty text.
  TRect empty = Rect(3, 3, 50, 50);
  EXPECT_EQ(c->DrawText("", empty, DT_CALCRECT), 0);
  EXPECT_EQ(empty, Rect(3, 3, 3, 3));
}

// A word far wider than the box (a sequence pasted into a grid cell) breaks between characters
// into lines of what fits, and a cell of it is measured and painted at once instead of hanging
// the window: measuring must not go over the rest of the word for every line.
TEST(CanvasText, AVeryLongWordBreaksIntoLinesOfWhatFits) {
  Surface s;
  TCanvas* c = s.Canvas();
  const int lh = c->TextHeight("Wg");
  String word;
  for (int i = 0; i < 75000; ++i) word += "ACGT";
  const uint32_t format = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
  TRect box = Rect(0, 0, c->TextWidth("ACGTACGT"), 0);
  EXPECT_EQ(c->DrawText(word, box, DT_CALCRECT | format), 37500 * lh);
  EXPECT_EQ(box.Right, c->TextWidth("ACGTACGT"));

  TRect cell = Rect(0, 0, s.w, s.h);
  c->DrawText(word, cell, format);
  EXPECT_TRUE(Inside(s.Ink(), Rect(0, 0, s.w, s.h)));
  EXPECT_NE(s.Ink(), TRect{});
}

TEST(CanvasText, AccessKeyPrefixesAndNoPrefix) {
  Surface s;
  TCanvas* c = s.Canvas();
  TRect r = Rect(0, 0, 500, 0);
  c->DrawText("Save && &Exit", r, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(r.Right, c->TextWidth("Save & Exit"));
  r = Rect(0, 0, 500, 0);
  c->DrawText("Save && &Exit", r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(r.Right, c->TextWidth("Save && &Exit"));

  // The prefixed letter is underlined: the same text draws more ink below the baseline.
  Surface plain, marked;
  for (Surface* x : {&plain, &marked}) x->Canvas()->Brush()->SetStyle(bsClear);
  TRect a = Rect(10, 10, 190, 50), b = a;
  plain.Canvas()->DrawText("File", a, DT_SINGLELINE);
  marked.Canvas()->DrawText("&File", b, DT_SINGLELINE);
  EXPECT_GT(marked.Ink().Bottom, plain.Ink().Bottom);
  EXPECT_EQ(marked.Ink().Right, plain.Ink().Right);  // only under the F
}

TEST(CanvasText, EllipsesShortenTextToTheWidth) {
  Surface s;
  TCanvas* c = s.Canvas();
  const String text = "A rather long caption that does not fit";
  int width = c->TextWidth(text) / 2;
  TRect r = Rect(0, 0, width, 0);
  c->DrawText(text, r, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(r.Right, width);
  EXPECT_GT(r.Right, width / 2);

  const String path = "C:\\Data\\Sites\\Islands\\matrix.txt";
  TRect p = Rect(0, 0, c->TextWidth("C:\\...\\matrix.txt") + 2, 0);
  int limit = p.Right;
  c->DrawText(path, p, DT_CALCRECT | DT_SINGLELINE | DT_PATH_ELLIPSIS);
  EXPECT_LE(p.Right, limit);
  EXPECT_GE(p.Right, c->TextWidth("...\\matrix.txt"));

  // Drawn, the ellipsis stays inside the rectangle.
  Surface d;
  d.Canvas()->Brush()->SetStyle(bsClear);
  TRect box = Rect(10, 10, 10 + width, 40);
  d.Canvas()->DrawText(text, box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  EXPECT_LE(d.Ink().Right, 10 + width);
}

// A text of many thousand characters (a pasted sequence in a cell) is shortened at once: the
// longest prefix that fits with the dots is found without measuring every shorter one.
TEST(CanvasText, AnEllipsisOfAVeryLongTextKeepsTheLongestPrefixThatFits) {
  Surface s;
  TCanvas* c = s.Canvas();
  String text;
  for (int i = 0; i < 200000; ++i) text += static_cast<char>('a' + i % 26);
  for (uint32_t kind : {DT_END_ELLIPSIS, DT_PATH_ELLIPSIS}) {
    const int width = 150;
    TRect r = Rect(0, 0, width, 0);
    c->DrawText(text, r, DT_CALCRECT | DT_SINGLELINE | kind);
    EXPECT_LE(r.Right, width) << kind;
    // One character more would not fit.
    int kept = 0;
    while (c->TextWidth(text.substr(0, static_cast<size_t>(kept + 1)) + "...") <= width) ++kept;
    EXPECT_EQ(r.Right, c->TextWidth(text.substr(0, static_cast<size_t>(kept)) + "...")) << kind;
  }
}

TEST(CanvasText, DrawTextClipsUnlessNoClip) {
  Surface clipped, free;
  for (Surface* x : {&clipped, &free}) x->Canvas()->Brush()->SetStyle(bsClear);
  TRect a = Rect(10, 10, 30, 40), b = a;
  clipped.Canvas()->DrawText("WWWWWWWW", a, DT_SINGLELINE);
  free.Canvas()->DrawText("WWWWWWWW", b, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_LE(clipped.Ink().Right, 30);
  EXPECT_GT(free.Ink().Right, 30);
}

// As an edit control shows it, a wrapped text shows no line the box cuts at its foot (the marks
// of a cut line's capitals would show alone there, as a stray dot or breve); the first line
// shows whatever the box's height.
TEST(CanvasText, EditControlFormatLeavesOutALineTheBoxCutsAtItsFoot) {
  const TRect one = [] {
    Surface s;
    TRect r = Rect(10, 5, 60, 5);
    s.Canvas()->DrawText("Gg", r, DT_CALCRECT | DT_SINGLELINE);
    return r;
  }();
  const int line = one.Bottom - one.Top;
  for (const uint32_t format : {DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX, DT_WORDBREAK | DT_NOPREFIX}) {
    SCOPED_TRACE(format & DT_EDITCONTROL ? "edit control" : "plain word break");
    Surface s;
    s.Canvas()->Brush()->SetStyle(bsClear);
    // Room for one line and a half: the second line is cut.
    TRect box = Rect(10, 5, 60, 5 + line + line / 2);
    s.Canvas()->DrawText("\u0130\u0130 \u011E\u011E \u00C7\u00C7", box, format);
    const TRect ink = s.Ink();
    EXPECT_GT(ink.Right, 0);
    if (format & DT_EDITCONTROL) {
      EXPECT_LE(ink.Bottom, 5 + line);
    }
    else EXPECT_GT(ink.Bottom, 5 + line);  // as before: the cut line's top shows
    Surface tiny;
    TRect small = Rect(10, 5, 60, 5 + line / 2);
    tiny.Canvas()->DrawText("\u0130\u0130 \u011E\u011E", small, format);
    EXPECT_GT(tiny.Ink().Right, 0);  // the first line always shows
  }
}

TEST(CanvasText, ExpandTabsMovesToTabStops) {
  Surface s;
  TCanvas* c = s.Canvas();
  TRect withTabs = Rect(0, 0, 1000, 0), without = withTabs;
  c->DrawText("a\tb", withTabs, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
  c->DrawText("a\tb", without, DT_CALCRECT | DT_SINGLELINE);
  int stop = 8 * c->GetTextMetrics().tmAveCharWidth;
  EXPECT_EQ(withTabs.Right, stop + c->TextWidth("b"));
  EXPECT_LT(without.Right, withTabs.Right);
}

TEST(CanvasText, GdiDrawTextTakesACount) {
  Surface s;
  TRect r = Rect(0, 0, 500, 0);
  DrawText(s.Canvas()->Handle(), "Hello world", 5, &r, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(r.Right, s.Canvas()->TextWidth("Hello"));
}

// The bold 11 px sans-serif font draws the capital I with a dot above as the bare I; the dot is
// drawn again. So it is when the text holds the letter decomposed (I and the combining dot
// above), and for every such letter of a long line, each above its own letter.
TEST(CanvasText, DroppedMarksShowForDecomposedLettersAndAlongALongLine) {
  const auto Pixels = [](const String& text, uint32_t format) {
    Surface s;
    TCanvas* c = s.Canvas();
    c->Font()->SetStyle(TFontStyles{fsBold});
    c->Font()->SetHeight(-11);
    c->Brush()->SetStyle(bsClear);
    TRect r = Rect(10, 10, s.w - 10, s.h - 10);
    c->DrawText(text, r, format);
    std::vector<TColor> all;
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) all.push_back(c->Pixel(x, y));
    return all;
  };
  const String dotted = "\xC4\xB0", decomposed = "I\xCC\x87";
  const uint32_t single = DT_SINGLELINE | DT_NOPREFIX;
  ASSERT_NE(Pixels(dotted + "I", single), Pixels("II", single)) << "the dot shows";
  EXPECT_EQ(Pixels(decomposed + "I", single), Pixels(dotted + "I", single));
  // Right-aligned, the end of a line of tens of thousands of them looks as the end of a short one.
  String many, few;
  for (int i = 0; i < 60000; ++i) many += dotted;
  for (int i = 0; i < 60; ++i) few += dotted;
  EXPECT_EQ(Pixels(many, single | DT_RIGHT), Pixels(few, single | DT_RIGHT));
}

// On a printer the letter goes out as its outline, dot and all: nothing is drawn beside it.
TEST(CanvasText, APrintedLetterBringsItsOwnMarks) {
  const QString file = QDir::temp().filePath(QString("canvas_marks_%1.pdf").arg(getpid()));
  {
    TPrinter printer;
    printer.FileName = file.toStdString();
    printer.BeginDoc();
    TCanvas* c = printer.Canvas();
    c->Font()->SetName("Tahoma");
    c->Font()->SetHeight(-11);
    c->Font()->SetStyle(TFontStyles{fsBold});
    c->Brush()->SetStyle(bsClear);
    c->TextOut(20, 20, "\xC4\xB0stanbul");
    printer.EndDoc();
  }
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray pdf = f.readAll();
  f.close();
  QFile::remove(file);
  // The page's drawing: the deflated streams, inflated.
  QByteArray drawing;
  for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at + 1)) {
    const qsizetype begin = at + 7, end = pdf.indexOf("endstream", begin);
    if (end < 0) break;
    QByteArray sized(4, '\0');
    sized[3] = '\x7f';  // an upper bound for the inflated size
    drawing += qUncompress(sized + pdf.mid(begin, end - begin));
    at = end;
  }
  ASSERT_TRUE(drawing.contains("Tj")) << "the text";
  EXPECT_FALSE(drawing.contains(" re\nf")) << "no filled square beside it";
}

// The small i and j carry a dot of their own, which a mark over them takes the place of. Where
// the hinted font draws such a letter as the bare dotted letter, the mark is drawn again over
// the stem; where the font shows it, the canvas draws the letter as the font does, nothing more.
TEST(CanvasText, AMarkOverASmallIOrJShowsOnceAtEverySmallSize) {
  const String letters[] = {"\xC3\xAD", "\xC3\xAC", "\xC3\xAE", "\xC3\xAF", "\xC7\x90", "\xC4\xB5",
                            "\xC7\xB0", "i\xCC\x81", "\xC4\xAF", "\xE1\xBB\x8B"};  // í ì î ï ǐ ĵ ǰ i+acute į ị
  const TFontStyles styles[] = {TFontStyles{}, TFontStyles{fsBold}, TFontStyles{fsItalic},
                                TFontStyles{fsBold, fsItalic}};
  int dropped = 0;
  for (int styleIndex = 0; styleIndex < 4; ++styleIndex) {
    const TFontStyles& style = styles[styleIndex];
    for (int size = 6; size <= 12; ++size) {
      Surface s(40, 40);
      TCanvas* c = s.Canvas();
      c->Font()->SetStyle(style);
      c->Font()->SetHeight(-size);
      c->Brush()->SetStyle(bsClear);
      const QFont font = ToQFont(*c->Font(), -size);
      // The letter as the font alone draws it, and as the canvas draws it.
      const auto Plain = [&](const String& Text) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPoint(10, 10 + FullAscent(font)), ToQString(Text));
        return image;
      };
      const auto Drawn = [&](const String& Text) {
        c->Brush()->SetColor(clWhite);
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(Rect(0, 0, 40, 40));
        c->Brush()->SetStyle(bsClear);
        c->TextOut(10, 10, Text);
        return BitmapImage(&s.bmp).convertToFormat(QImage::Format_RGB32);
      };
      for (const String& letter : letters) {
        SCOPED_TRACE(::testing::Message() << letter << " " << size << " px, style " << styleIndex);
        const String base = ToQString(letter).normalized(QString::NormalizationForm_D).left(1) == "j" ? "j" : "i";
        const QImage font = Plain(letter), drawn = Drawn(letter);
        if (font == Plain(base)) {
          ++dropped;
          EXPECT_NE(drawn, font) << "the mark is drawn again";
        } else {
          EXPECT_EQ(drawn, font) << "the font shows the mark: nothing more";
        }
      }
    }
  }
  RecordProperty("dropped", dropped);
}
