/*
 * Lays out formatted cell text one line at a time. RenderHTMLText clears the result, saves the
 * canvas state and hands the text to a TRenderer. Run first rewrites the source ("<#" unwrapped,
 * CR turned into <BR>), then gives each line two passes of RenderHTMLLine: a measuring pass that
 * takes the line off the text and records its width, and a second pass, in a box placed by the
 * paragraph's alignment and indent, that draws or hit-tests it and reports anchor and object hits
 * into the shared result. The file also holds the program-wide highlight colours, colour names,
 * hex colours, entity decoding and right-to-left DrawText flags.
 */
#include "grid/base/HTMLEngine.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "classlib/SystemIcons.h"
#include "grid/base/HTMLEngineInternal.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/base/RivStyleIF.h"

namespace {

// Shared by every render in the program; both stay 0 until SetHTMLHighlightColors is called.
TColor GHighlightBrush = 0;
TColor GHighlightFont = 0;

struct TNamedColor {
  const char* Name;
  uint32_t Value;
};

// Names must stay lower case: HTMLColorByName lowers its argument and compares it whole against
// each entry.
constexpr TNamedColor kColorNames[] = {
    {"clred", 0x0000FF},          {"clblack", 0x000000},           {"clblue", 0xFF0000},
    {"clgreen", 0x008000},        {"claqua", 0xFFFF00},            {"clyellow", 0x00FFFF},
    {"clfuchsia", 0xFF00FF},      {"clwhite", 0xFFFFFF},           {"cllime", 0x00FF00},
    {"clsilver", 0xC0C0C0},       {"clgray", 0x808080},            {"clolive", 0x008080},
    {"clnavy", 0x800000},         {"clpurple", 0x800080},          {"clteal", 0x808000},
    {"clmaroon", 0x000080},       {"clbackground", 0xFF000001},    {"clactivecaption", 0xFF000002},
    {"clinactivecaption", 0xFF000003}, {"clmenu", 0xFF000004},     {"clwindow", 0xFF000005},
    {"clwindowframe", 0xFF000006}, {"clmenutext", 0xFF000007},     {"clwindowtext", 0xFF000008},
    {"clcaptiontext", 0xFF000009}, {"clactiveborder", 0xFF00000A}, {"clinactiveborder", 0xFF00000B},
    {"clappworkspace", 0xFF00000C}, {"clhighlight", 0xFF00000D},   {"clhighlighttext", 0xFF00000E},
    {"clbtnface", 0xFF00000F},    {"clbtnshadow", 0xFF000010},     {"clgraytext", 0xFF000011},
    {"clbtntext", 0xFF000012},    {"clinactivecaptiontext", 0xFF000013}, {"clbtnhighlight", 0xFF000014},
    {"cl3ddkshadow", 0xFF000015}, {"cl3dlight", 0xFF000016},       {"clinfotext", 0xFF000017},
    {"clinfobk", 0xFF000018}};

// "<#...>" shows what it encloses as plain text.
String UnwrapHashTags(const String& S) {
  // Only the '<' and the first '>' after it are removed, so the enclosed text is no longer read as
  // a tag. The search goes on from p, and a "<#" with no closing '>' just loses its '<'.
  String text = S;
  for (size_t p = text.find("<#"); p != String::npos; p = text.find("<#", p)) {
    text.erase(p, 1);
    size_t gt = text.find('>', p);
    if (gt != String::npos) text.erase(gt, 1);
  }
  return text;
}

// A CR becomes a break and an LF is dropped, so "a\r\nb" gives "a<BR>b", while a lone LF joins the
// two lines.
String LineEndsToBreaks(const String& S) {
  String text;
  for (char c : S) {
    if (c == '\r') text += "<BR>";
    else if (c != '\n') text += c;
  }
  return text;
}

// Measures a run by letting DrawText grow an empty rectangle (DT_CALCRECT) under the renderer's
// own format, with the end-ellipsis flag taken off.
class TCanvasMeasurer : public THTMLTextMeasurer {
 public:
  explicit TCanvasMeasurer(uint32_t Format) : FFormat(Format & ~DT_END_ELLIPSIS) {}
  TSize TextSize(TCanvas* Canvas, const String& Text) override {
    TRect r{0, 0, 0, 0};
    Canvas->DrawText(Text, r, FFormat | DT_CALCRECT);
    return TSize{r.Right - r.Left, r.Bottom - r.Top};
  }

 private:
  uint32_t FFormat;
};

}  // namespace

namespace htmlengine {

namespace {

// The named entities of tag values and runs; runs also take &nbsp;, &lt; and &gt;, and the
// character references of the angles that highlighting puts in.
constexpr THTMLEntity kEntities[] = {{"&amp;", "&"},           {"&quot;", "\""},         {"&sect;", "\xC2\xA7"},
                                     {"&permil;", "\xE2\x80\xB0"}, {"&reg;", "\xC2\xAE"},  {"&copy;", "\xC2\xA9"},
                                     {"&para;", "\xC2\xB6"},     {"&trade;", "\xE2\x84\xA2"}, {"&euro;", "\xE2\x82\xAC"},
                                     {"&nbsp;", " "},            {"&lt;", "<"},            {"&gt;", ">"},
                                     {"&#60;", "<"},             {"&#62;", ">"}};
// Tag values decode only the first nine entries, "&amp;" through "&euro;"; runs use the whole
// table.
constexpr size_t kValueEntities = 9;

}  // namespace

// One left-to-right pass that replaces each occurrence once: "&amp;lt;" shows "&lt;". In runs
// the references of the angles are read with any leading zeros ("&#060;" shows "<").
String DecodeEntities(const String& S, bool Run) {
  // Without "&#0" there is no zero-padded reference to normalise. Otherwise each angle reference
  // is first rewritten to the "&#60;" or "&#62;" spelling the table holds, then the table is
  // applied once.
  if (!Run || S.find("&#0") == String::npos)
    return DecodeEntityTable(S, kEntities, Run ? std::size(kEntities) : kValueEntities, true);
  String plain;
  plain.reserve(S.size());
  for (size_t i = 0; i < S.size();) {
    size_t length = 0, zeros = 0;
    // Gives the angle character and the length of the reference it found at i, or 0 when none
    // starts there.
    if (const char angle = AngleReferenceAt(S, i, length, zeros)) {
      plain += angle == '<' ? "&#60;" : "&#62;";
      i += length;
    } else {
      plain += S[i++];
    }
  }
  return DecodeEntityTable(plain, kEntities, std::size(kEntities), true);
}

}  // namespace htmlengine

void SetHTMLHighlightColors(TColor BrushColor, TColor FontColor) {
  GHighlightBrush = BrushColor;
  GHighlightFont = FontColor;
}
TColor HTMLHighlightBrushColor() { return GHighlightBrush; }
TColor HTMLHighlightFontColor() { return GHighlightFont; }
// Asked at each render rather than once at start-up: the platform's answers are set when the
// program starts (and by tests) after the libraries' start-up has run.
bool HTMLThemesPossible() { return IsWinXPOrLater(); }

// Any name not found gives 0, so callers cannot tell an unknown name from "clBlack".
TColor HTMLColorByName(const String& Name) {
  const String lower = LowerCase(Name);
  for (const TNamedColor& c : kColorNames)
    if (lower == c.Name) return static_cast<TColor>(c.Value);
  return 0;
}

// Pairs are taken after the '#' at offsets 1, 3 and 5: "#FF8000" passes "FF", "80" and "00" as
// red, green and blue. A short value passes an empty string for each missing pair.
TColor HTMLHexColor(const String& Value) {
  auto pair = [&](size_t at) { return HexByteValue(at < Value.size() ? Value.substr(at, 2) : String()); };
  return RGB(pair(1), pair(3), pair(5));
}

// Mode 1 mirrors the horizontal alignment: right becomes left, left becomes right, and centred
// stays centred. Any nonzero mode adds RTL reading. Example: DT_LEFT in mode 1 gives DT_RIGHT |
// DT_RTLREADING.
uint32_t BiDiDrawTextFlags(uint32_t Format, int BiDiMode, bool MiddleEastLocale) {
  if (!MiddleEastLocale) return Format;
  if (BiDiMode == 1) {
    if (Format & DT_RIGHT) Format &= ~DT_RIGHT;
    else if (!(Format & DT_CENTER)) Format |= DT_RIGHT;
  }
  if (BiDiMode != 0) Format |= DT_RTLREADING;
  return Format;
}

namespace htmlengine {

// The ellipsis is only wanted when lines do not wrap. The default measurer is built from the final
// format, so runs are measured under the same flags they are drawn with, and FOwnMeasurer keeps it
// alive for the renderer's lifetime.
TRenderer::TRenderer(TCanvas* Canvas, const TRect& R, const THTMLRenderParams& Params, THTMLRenderResult& Result)
    : FCanvas(Canvas), FRect(R), P(Params), Out(Result) {
  FFormat = kRunFormat | (P.WordWrap ? 0 : DT_END_ELLIPSIS);
  FFormat = BiDiDrawTextFlags(FFormat, P.BiDiMode, LocaleIsRightToLeft());
  FRightToLeftReading = FFormat & DT_RTLREADING;
  FThemed = HTMLThemesPossible();
  if (P.Measurer) {
    FMeasurer = P.Measurer;
  } else {
    FOwnMeasurer = std::make_unique<TCanvasMeasurer>(FFormat);
    FMeasurer = FOwnMeasurer.get();
  }
}

// The entry brush colour is kept for clearing animation frames. The brush is cleared and the
// background made transparent, so runs get no boxes unless a tag sets a colour.
bool TRenderer::Run(const String& Source) {
  FEntryFont.Assign(*FCanvas->Font());
  FEntryBrushColor = FCanvas->Brush()->Color();
  SetBrushColorOrClear(clNone);
  FCanvas->SetBkMode(TRANSPARENT);

  String text = Source;
  text = LineEndsToBreaks(UnwrapHashTags(text));

  // Each pass carries its own font from one line to the next, so a tag opened on one line still
  // applies when the following line is measured and drawn.
  TPassState first, second;
  first.Font.Assign(FEntryFont);
  second.Font.Assign(FEntryFont);
  int top = FRect.Top;
  // The loop relies on the measuring pass taking the current line's text off the front of text.
  while (!text.empty()) {
    FSubExtra = FSupExtra = FImageAlignShift = 0;
    FCanvas->SetFont(&first.Font);
    // The height of "gh" in the line's starting font is the least line height and is also used for
    // the stop test below.
    const int h0 = GhHeight();
    FLineHeight = h0;

    TRect lineBox{FRect.Left + 1, top, FRect.Right, FRect.Bottom};
    FSecondPass = false;
    FSubscript = FSuperscript = false;
    TLineOutcome measured = RenderHTMLLine(text, lineBox, true, first);
    first.Font.Assign(*FCanvas->Font());

    if (!P.MeasureOnly) {
      TRect box{FRect.Left + 1, top, FRect.Right, 0};
      // Mode 1 is right alignment and mode 2 is centring, applied only when the line is narrower
      // than the box. With a box of 10..210 and a width of 80, right gives Left 130 and centre
      // gives 10 + 120 / 2 = 70. The indent is then added.
      if (FParagraphAlign == 1 && box.Right - measured.LineWidth > box.Left) {
        box.Left = box.Right - measured.LineWidth;
      } else if (FParagraphAlign == 2 && box.Right - box.Left - measured.LineWidth > 0) {
        box.Left += (box.Right - box.Left - measured.LineWidth) / 2;
      }
      box.Left += FParagraphIndent;
      // The room that sub- and superscripts asked for during measuring is added to the drawing
      // box.
      box.Bottom = top + FLineHeight + FSubExtra + FSupExtra;
      FCanvas->SetFont(&second.Font);
      FSecondPass = true;
      FSubscript = FSuperscript = false;
      String lineText = measured.LineText;
      // With HitTestOnly, the second pass measures again instead of drawing.
      TLineOutcome placed = RenderHTMLLine(lineText, box, P.HitTestOnly, second);
      second.Font.Assign(*FCanvas->Font());

      // An anchor hit counts only within one "gh" height above the text's bottom, raised by the
      // image alignment shift. With Bottom 40, no shift and gh 16, 24 < HitY < 40.
      const int textBottom = box.Bottom - FImageAlignShift;
      const bool onLine = P.HitY > textBottom - GhHeight() && P.HitY < textBottom;
      const TAnchorCandidate& hit = placed.Candidate;
      if (placed.AnchorHit && onLine) {
        FResult = true;
        Out.HitHref = hit.Href;
        Out.HitTitle = hit.Title;
        Out.HoveredAnchor = hit.Anchor;
        Out.HoverRect = hit.HoverRect;
      }
      if (placed.ObjectHit) FResult = true;
    }

    // Unless only measuring, layout stops once another line of h0 would pass the bottom: with
    // Bottom 100, top 90 and h0 16, it breaks.
    const int advance = FLineHeight + FSubExtra + FSupExtra;
    top += advance;
    Out.Height += advance;
    if (!P.MeasureOnly && top + h0 > FRect.Bottom) break;
  }

  // Empty text still reports one line's height, taken in the entry font.
  if (Out.Height == 0) {
    FCanvas->SetFont(&FEntryFont);
    Out.Height = GhHeight();
  }
  return FResult;
}

// A clear brush reads as clNone, the value SetBrushColorOrClear turns back into a clear brush, so
// the two together save and restore a missing background.
TColor TRenderer::BrushColorOrNone() const {
  return FCanvas->Brush()->Style() == bsClear ? clNone : FCanvas->Brush()->Color();
}

void TRenderer::SetBrushColorOrClear(TColor Color) {
  if (Color == clNone) {
    FCanvas->Brush()->SetStyle(bsClear);
  } else {
    FCanvas->Brush()->SetColor(Color);
    FCanvas->Brush()->SetStyle(bsSolid);
  }
}

}  // namespace htmlengine

// ControlID is kept across hit-test-only calls. A null canvas returns false after the reset.
bool RenderHTMLText(TCanvas* Canvas, const String& Text, const TRect& R, const THTMLRenderParams& Params,
                    THTMLRenderResult& Result) {
  Result.PlainText.clear();
  Result.FocusedHref.clear();
  Result.HitTitle.clear();
  Result.ControlValue.clear();
  Result.ControlType.clear();
  if (!Params.HitTestOnly) Result.ControlID.clear();
  Result.Width = Result.Height = Result.AnchorCount = 0;
  Result.HoveredAnchor = -1;
  Result.ControlRect = TRect{0, 0, 0, 0};
  if (!Canvas) return false;
  // Pen, brush, font (a rotated one included) and background come back however the call ends.
  TCanvasStateSaver state(Canvas);
  htmlengine::TRenderer renderer(Canvas, R, Params, Result);
  return renderer.Run(Text);
}
