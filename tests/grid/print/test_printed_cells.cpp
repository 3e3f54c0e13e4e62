// Printed cells through the preview's drawing calls: the measured size of an empty cell, the
// place of a cell's check box and bitmap, and one rectangle for a merged cell.
#include <functional>

#include "classlib/Bitmap.h"
#include "classlib/ImgList.h"
#include "classlib/GraphicsQt.h"
#include "classlib/InterfacedPersistent.h"
#include "grid/base/ZudAzud.h"
#include "grid/model/GridCellDrawer.h"
#include "grid/print/PrintFixture.h"

namespace {

std::vector<TCanvasCall> Record(TRivErodovOzar& Grid) {
  TBitmap page;
  page.SetSize(gridprint::kPageWidth, gridprint::kPageHeight);
  std::vector<TCanvasCall> calls;
  page.Canvas()->SetRecording(&calls);
  Grid.PrintPreview(page.Canvas(), TRect{0, 0, gridprint::kPageWidth, gridprint::kPageHeight});
  page.Canvas()->SetRecording(nullptr);
  return calls;
}

const TCanvasCall* Find(const std::vector<TCanvasCall>& Calls, const String& Op, const String& Text = String()) {
  for (const TCanvasCall& c : Calls)
    if (c.Op == Op && (Text.empty() || c.Text == Text)) return &c;
  return nullptr;
}

// The first outlined rectangle: gradient fills are rectangles drawn in their own colour.
const TCanvasCall* FindFrame(const std::vector<TCanvasCall>& Calls) {
  for (const TCanvasCall& c : Calls)
    if (c.Op == "Rectangle" && c.PenColor != c.BrushColor) return &c;
  return nullptr;
}

std::vector<String> Texts(const std::vector<TCanvasCall>& Calls) {
  std::vector<String> texts;
  for (const TCanvasCall& c : Calls)
    if ((c.Op == "TextOut" || c.Op == "DrawText") && !c.Text.empty()) texts.push_back(c.Text);
  return texts;
}

TEST(PrintedCells, EmptyColumnsAreAsWideAsGhAndTextColumnsAsTheirText) {
  auto grid = rivgrid::MakeGrid(3, 3);
  grid->SetCells(1, 1, "A much longer text");
  Record(*grid);
  const int empty = grid->MaxWidths[0];
  EXPECT_GT(empty, 0);
  EXPECT_EQ(grid->MaxWidths[2], empty);
  EXPECT_GT(grid->MaxWidths[1], 4 * empty);
}

// Printed in fonts of their own, cells start from the print font and keep what their own
// properties set on top of it, as on screen: a cell four times the size measures wider.
TEST(PrintedCells, ACellsOwnFontSizeAndStyleHoldOverThePrintFont) {
  for (const bool displayFont : {true, false}) {
    SCOPED_TRACE(displayFont ? "display font" : "print font");
    auto grid = rivgrid::MakeGrid(4, 3);
    grid->PrintSettings()->UseDisplayFont = displayFont;
    grid->PrintSettings()->Font()->SetSize(8);
    for (int c = 1; c <= 3; ++c) grid->SetCells(c, 1, "Wide text");
    grid->GetCellProperties(1, 1)->SetFontSize(32);
    grid->GetCellProperties(2, 1)->SetFontStyle(TFontStyles{fsBold});
    Record(*grid);
    EXPECT_GT(grid->MaxWidths[1], 2 * grid->MaxWidths[3]) << "the larger size";
    EXPECT_GT(grid->MaxWidths[2], grid->MaxWidths[3]) << "bold";
  }
}

TEST(PrintedCells, CenteredCheckBoxWithoutTextSitsInTheMiddleOfItsColumn) {
  auto grid = rivgrid::MakeGrid(3, 3);
  grid->SetCells(1, 0, "A wide header cell");
  grid->AddCheckBox(1, 1, true, false);
  grid->SetCellAlignment(1, 1, taCenter);
  grid->PrintSettings()->PrintGraphics = true;
  grid->PrintSettings()->Borders = TPrintBorders::pbNoborder;
  const auto calls = Record(*grid);
  const TCanvasCall* box = FindFrame(calls);
  ASSERT_NE(box, nullptr);
  const int middle = (box->Points[0].X + box->Points[1].X) / 2;
  const int columnMiddle = (grid->Indents[1] + grid->Indents[2]) / 2;
  EXPECT_NEAR(middle, columnMiddle, 20);
  // Ticked: two strokes inside the box.
  int strokes = 0;
  for (const TCanvasCall& c : calls)
    if (c.Op == "LineTo" && c.Points[0].X > box->Points[0].X && c.Points[0].X < box->Points[1].X) ++strokes;
  EXPECT_EQ(strokes, 2);
}

TEST(PrintedCells, NodeMarkIsASquareWithACrossBarWhenContracted) {
  for (bool contracted : {false, true}) {
    auto grid = rivgrid::MakeGrid(3, 6);
    grid->AddNode(1, 3);
    if (contracted) grid->ContractNode(1);
    grid->PrintSettings()->PrintGraphics = true;
    grid->PrintSettings()->Borders = TPrintBorders::pbNoborder;
    const auto calls = Record(*grid);
    const TCanvasCall* box = FindFrame(calls);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Points[1].X - box->Points[0].X, 20);
    int bars = 0;
    for (const TCanvasCall& c : calls)
      if (c.Op == "LineTo" && c.Points[1].X > box->Points[0].X && c.Points[1].X < box->Points[1].X + 1) ++bars;
    EXPECT_EQ(bars, contracted ? 2 : 1) << "contracted " << contracted;
  }
}

TEST(PrintedCells, BitmapBeforeTextPushesTheTextToItsRight) {
  auto grid = rivgrid::MakeGrid(3, 3);
  TBitmap* bitmap = grid->CreateBitmap(1, 1, false, haBeforeText, vaTop);
  bitmap->SetSize(16, 16);
  grid->SetCells(1, 1, "Label");
  grid->PrintSettings()->PrintGraphics = true;
  const auto calls = Record(*grid);
  const TCanvasCall* picture = Find(calls, "StretchDraw");
  const TCanvasCall* text = Find(calls, "DrawText", "Label");
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_GE(text->Points[0].X, picture->Points[1].X);
  EXPECT_NEAR(picture->Points[1].X - picture->Points[0].X, 16 * 254 / 96, 1);
}

TEST(PrintedCells, MergedCellPrintsOneRectangleWithoutInnerBorder) {
  auto grid = rivgrid::MakeGrid(4, 3);
  grid->SetCells(1, 1, "Merged");
  grid->MergeCells(1, 1, 2, 1);
  const auto calls = Record(*grid);
  const TCanvasCall* text = Find(calls, "DrawText", "Merged");
  ASSERT_NE(text, nullptr);
  const int x1 = grid->Indents[1], x2 = grid->Indents[2], x3 = grid->Indents[3];
  EXPECT_LT(text->Points[0].X, x2);
  EXPECT_GT(text->Points[1].X, x2) << "the text's rectangle runs across both columns to " << x3;
  // No vertical line at the inner column edge within the merged cell's row.
  const int top = text->Points[0].Y;
  for (const TCanvasCall& c : calls)
    if (c.Op == "LineTo" && c.Points.size() == 2 && c.Points[0].X == c.Points[1].X &&
        std::abs(c.Points[0].X - x2) <= 3 && c.Points[0].Y > top && c.Points[1].Y < top)
      ADD_FAILURE() << "inner border at x " << c.Points[0].X << " (cell from " << x1 << ")";
}

// Blocks are kept by real column: with a hidden column left of a block, the page is the one
// of a grid where the block sits in the same shown columns and nothing is hidden.
TEST(PrintedCells, MergedCellRightOfAHiddenColumnPrintsAsWithoutIt) {
  for (const int spanY : {1, 2}) {
    SCOPED_TRACE(spanY);
    auto hidden = rivgrid::MakeGrid(6, 4);
    hidden->SetCells(3, 1, "Merged");
    hidden->SetCells(5, 1, "after");
    hidden->MergeCells(3, 1, 2, spanY);
    hidden->HideColumn(1);
    auto plain = rivgrid::MakeGrid(5, 4);
    plain->SetCells(2, 1, "Merged");
    plain->SetCells(4, 1, "after");
    plain->MergeCells(2, 1, 2, spanY);
    const auto got = Record(*hidden), want = Record(*plain);
    EXPECT_EQ(Texts(got), Texts(want));
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      if (got[i].Op == want[i].Op && got[i].Points == want[i].Points) continue;
      ADD_FAILURE() << "drawing call " << i << " " << got[i].Op << " differs from " << want[i].Op;
      break;
    }
  }
}

// HTML and rich text print through their own renderers: their words, never their markup.
TEST(PrintedCells, HtmlRichAndWideTextsPrintTheirWordsWithoutMarkup) {
  struct Case {
    String Cell, Printed;
  };
  auto grid = rivgrid::MakeGrid(2, 2);
  for (const Case& c : {Case{"<b>Bold</b> text", "Bold"}, Case{"{\\rtf1\\ansi Rich\\par}", "Rich"},
                        Case{"plain", "plain"}}) {
    grid->SetCells(1, 1, c.Cell);
    const std::vector<String> texts = Texts(Record(*grid));
    const bool printed = std::any_of(texts.begin(), texts.end(), [&](const String& t) { return t.find(c.Printed) != String::npos; });
    EXPECT_TRUE(printed) << c.Cell;
    for (const String& t : texts) EXPECT_EQ(t.find_first_of("<{\\"), String::npos) << t;
  }
}

// An image of the grid's image list in HTML text prints with the text, and its column is made
// wide enough for it.
TEST(PrintedCells, HtmlTextPrintsTheGridsImages) {
  auto grid = rivgrid::MakeGrid(3, 3);
  TImageList images(nullptr);
  images.SetWidth(16);
  images.SetHeight(16);
  TBitmap red(16, 16);
  red.Canvas()->Brush()->SetColor(0x0000C0);
  red.Canvas()->FillRect(Rect(0, 0, 16, 16));
  images.Add(&red);
  grid->SetGridImages(&images);
  grid->SetCells(1, 1, "a");
  grid->SetCells(2, 1, "<IMG src=\"idx:0\"><IMG src=\"idx:0\"><IMG src=\"idx:0\">a");
  const gridprint::TPreviewPage page = gridprint::PreviewPage(*grid, 1);
  int red_pixels = 0;
  for (int y = 0; y < gridprint::kPageHeight; ++y)
    for (int x = 0; x < gridprint::kPageWidth; ++x) red_pixels += page.Bitmap->Canvas()->Pixel(x, y) == 0x0000C0;
  EXPECT_GT(red_pixels, 3 * 100);
  EXPECT_GT(grid->MaxWidths[2], grid->MaxWidths[1] + 3 * 16);
}

// The user's size and draw events take part in printing: a size set in the event sizes the
// column, and the draw event gets every printed cell with a rectangle in the page's pixels.
TEST(PrintedCells, CustomCellSizeAndDrawEventsWithPrintingSet) {
  auto grid = rivgrid::MakeGrid(3, 3);
  grid->OnCustomCellSize = [](TObject*, TCanvas*, int ACol, int, TPoint& ASize, bool Printing) {
    if (ACol == 1 && Printing) ASize.X = 500;
  };
  std::vector<TRect> drawn;
  grid->OnCustomCellDraw = [&](TObject*, TCanvas* Canvas, int ACol, int ARow, TGridDrawState, TRect ARect,
                               bool Printing) {
    EXPECT_TRUE(Printing);
    if (ACol == 2 && ARow == 2) {
      Canvas->Brush()->SetColor(clRed);
      Canvas->FillRect(ARect);
    }
    drawn.push_back(ARect);
  };
  TBitmap page;
  page.SetSize(gridprint::kPageWidth, gridprint::kPageHeight);
  grid->PrintPreview(page.Canvas(), TRect{0, 0, gridprint::kPageWidth, gridprint::kPageHeight});
  EXPECT_EQ(grid->MaxWidths[1], 500);
  ASSERT_EQ(drawn.size(), 9u);
  const TRect last = drawn.back();
  ASSERT_GT(last.Right - last.Left, 10);
  ASSERT_GT(last.Bottom - last.Top, 5);
  EXPECT_EQ(page.Canvas()->Pixel((last.Left + last.Right) / 2, (last.Top + last.Bottom) / 2), clRed);
  // Column 1 is 50 mm: about 189 pixels of a 96 dpi page.
  EXPECT_NEAR(drawn[1].Right - drawn[1].Left, 189, 10);
}

// An object that draws itself prints itself in the place its size reserves.
class TSwatch : public TInterfacedPersistent, public IGridCellDrawer {
 public:
  void Draw(TCanvas* Canvas, const TRect& R, TRivErodovOzar*, bool, int, int) override {
    Canvas->Brush()->SetColor(clRed);
    Canvas->FillRect(R);
    Drawn = R;
  }
  int GetWidth() override { return 30; }
  int GetHeight() override { return 12; }
  bool IsBackground() override { return false; }
  TRect Drawn{};
};

TEST(PrintedCells, InterfacedObjectDrawsItselfInItsPlace) {
  auto grid = rivgrid::MakeGrid(3, 3);
  TSwatch swatch;
  grid->AddInterfacedCell(1, 1, &swatch);
  grid->PrintSettings()->PrintGraphics = true;
  TBitmap page;
  page.SetSize(gridprint::kPageWidth, gridprint::kPageHeight);
  grid->PrintPreview(page.Canvas(), TRect{0, 0, gridprint::kPageWidth, gridprint::kPageHeight});
  EXPECT_NEAR(swatch.Drawn.Right - swatch.Drawn.Left, 30, 1);
  EXPECT_NEAR(swatch.Drawn.Bottom - swatch.Drawn.Top, 12, 1);
  EXPECT_EQ(page.Canvas()->Pixel((swatch.Drawn.Left + swatch.Drawn.Right) / 2, (swatch.Drawn.Top + swatch.Drawn.Bottom) / 2),
            clRed);
  grid->RemoveCellGraphic(1, 1);
}

}  // namespace

namespace {

// The longest line of a column counts characters as shown: two bytes of an accented letter
// are one character, a text from a Windows machine counts byte by byte.
TEST(PrintedCells, MaxColumnTextLengthCountsCharactersNotBytes) {
  TRivErodovOzar grid(nullptr);
  grid.SetColCount(4);
  grid.SetRowCount(3);
  struct Case {
    String cells[2];
    int expected;
  };
  const Case cases[] = {
      {{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "abc"}, 4},         // "éééé"
      {{"ab\r\n\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", "x"}, 3},  // euro signs on the second line
      {{"caf\xE9", ""}, 4},                                        // Windows-1252 bytes
      {{"", ""}, 0},
  };
  for (const Case& c : cases) {
    grid.SetCells(1, 1, c.cells[0]);
    grid.SetCells(1, 2, c.cells[1]);
    EXPECT_EQ(grid.MaxColumnTextLength(1), c.expected) << c.cells[0];
  }
}

// A cell whose graphic shows its value (a data check box, a data image) prints the graphic
// without the value's text, as the screen shows it; a plain check box prints its label.
TEST(PrintedCells, ValuesShownByTheirGraphicPrintNoText) {
  TImageList images(nullptr);
  images.SetWidth(16);
  images.SetHeight(16);
  TBitmap image(16, 16);
  images.Add(&image);
  struct Case {
    const char* name;
    std::function<void(TRivErodovOzar&)> add;
    bool textPrinted;
  };
  const Case cases[] = {
      {"data check box", [](TRivErodovOzar& g) { g.AddCheckBox(1, 1, true, true); }, false},
      {"data image", [](TRivErodovOzar& g) { g.AddDataImage(1, 1, 0, haLeft, vaTop); }, false},
      {"check box with a label",
       [](TRivErodovOzar& g) {
         g.AddCheckBox(1, 1, true, false);
         g.SetCells(1, 1, "label");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = rivgrid::MakeGrid(3, 3);
    grid->SetGridImages(&images);
    grid->PrintSettings()->PrintGraphics = true;
    c.add(*grid);
    const String value = grid->Cells(1, 1);
    ASSERT_FALSE(value.empty());
    const std::vector<String> texts = Texts(Record(*grid));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), value), c.textPrinted ? 1 : 0);
    grid->SetGridImages(nullptr);
  }
}

// A row's line count is that of the lines its cells show: CR, LF and CR LF each end a line,
// and a break at the very end of a text starts no further line.
TEST(PrintedCells, RowLineCountCountsTheLinesTheCellsShow) {
  TRivErodovOzar grid(nullptr);
  grid.SetColCount(3);
  grid.SetRowCount(2);
  grid.Multilinecells = true;
  struct Case {
    const char* text;
    int lines;
  };
  const Case cases[] = {{"a", 1},     {"a\rb", 2}, {"a\nb", 2}, {"a\r\nb", 2},    {"a\n\rb", 3},
                        {"a\r\n", 1}, {"a\r", 1},  {"\r\n", 1}, {"a\r\n\r\nb", 3}, {"a\r\n\r\n", 2}};
  for (const Case& c : cases) {
    grid.SetCells(1, 1, c.text);
    EXPECT_EQ(grid.RowLineCount(1), c.lines) << testing::PrintToString(std::string(c.text));
  }
  grid.Multilinecells = false;
  EXPECT_EQ(grid.RowLineCount(1), 1);
}

// Font heights map to tenths of a millimetre and back, also at the ends of the integer range.
TEST(PrintedCells, FontHeightsMapBothWaysOverTheWholeRange) {
  TRivErodovOzar grid(nullptr);
  grid.Fontscalefactor = 1.0;
  EXPECT_EQ(grid.MapFontHeight(10), -35);
  grid.Fontscalefactor = 2.0;
  EXPECT_EQ(grid.MapFontHeight(10), -70);
  for (int height : {-35, 254, 30000000, -30000000, 2147483647, -2147483647 - 1})
    EXPECT_EQ(TRivErodovOzar::MapFontSize(height), static_cast<int>(static_cast<int64_t>(height) * 72 / 254)) << height;
}

}  // namespace

namespace {

// The strokes of the tick inside the first printed check-box frame, and that frame's pen width.
std::pair<int, int> PrintedTick(TRivErodovOzar& Grid) {
  const auto calls = Record(Grid);
  const TCanvasCall* box = FindFrame(calls);
  if (box == nullptr) return {-1, -1};
  int strokes = 0;
  for (const TCanvasCall& c : calls)
    if (c.Op == "LineTo" && c.Points[0].X > box->Points[0].X && c.Points[0].X < box->Points[1].X) ++strokes;
  return {strokes, box->PenWidth};
}

// A box prints the state it has now, whatever kind keeps it: a data check box keeps it in the
// cell text, not in the state it was added with.
TEST(PrintedCells, CheckBoxesPrintTheirPresentStateAndTheFlatStyle) {
  for (bool data : {false, true}) {
    SCOPED_TRACE(data ? "data check box" : "check box");
    auto grid = rivgrid::MakeGrid(3, 3);
    grid->PrintSettings()->PrintGraphics = true;
    grid->PrintSettings()->Borders = TPrintBorders::pbNoborder;
    grid->AddCheckBox(1, 1, false, data);
    EXPECT_EQ(PrintedTick(*grid).first, 0);
    grid->SetCheckBoxState(1, 1, true);
    EXPECT_EQ(PrintedTick(*grid).first, 2);
    grid->ControlLook()->SetControlStyle(RivGrid::csFlat);
    const int flat = PrintedTick(*grid).second;
    grid->ControlLook()->SetControlStyle(RivGrid::csClassic);
    EXPECT_LT(flat, PrintedTick(*grid).second);
  }
}

// A search's highlight around a data box's value prints the box as ticked as the value is.
TEST(PrintedCells, AHighlightedDataCheckBoxPrintsItsValue) {
  auto grid = rivgrid::MakeGrid(3, 3);
  grid->PrintSettings()->PrintGraphics = true;
  grid->PrintSettings()->Borders = TPrintBorders::pbNoborder;
  grid->AddCheckBox(1, 1, true, true);
  grid->HilightInCell(false, 1, 1, "Y");
  ASSERT_EQ(grid->Cells(1, 1), "<hi>Y</hi>");
  EXPECT_EQ(PrintedTick(*grid).first, 2);
}

// A search's highlight around a data image's index prints the image of that index.
TEST(PrintedCells, AHighlightedDataImagePrintsTheImageOfItsIndex) {
  auto grid = rivgrid::MakeGrid(3, 3);
  TImageList images(nullptr);
  images.SetWidth(16);
  images.SetHeight(16);
  const TColor colours[] = {0x0000C0, 0xC00000};
  for (TColor colour : colours) {
    TBitmap image(16, 16);
    image.Canvas()->Brush()->SetColor(colour);
    image.Canvas()->FillRect(Rect(0, 0, 16, 16));
    images.Add(&image);
  }
  grid->SetGridImages(&images);
  grid->PrintSettings()->PrintGraphics = true;
  grid->AddDataImage(1, 1, 0, haLeft, vaTop);
  grid->SetCells(1, 1, "1");
  grid->HilightInCell(false, 1, 1, "1");
  ASSERT_EQ(grid->Cells(1, 1), "<hi>1</hi>");
  const gridprint::TPreviewPage page = gridprint::PreviewPage(*grid, 1);
  int counts[2] = {0, 0};
  for (int y = 0; y < gridprint::kPageHeight; ++y)
    for (int x = 0; x < gridprint::kPageWidth; ++x)
      for (int i : {0, 1}) counts[i] += page.Bitmap->Canvas()->Pixel(x, y) == colours[i];
  EXPECT_EQ(counts[0], 0);
  EXPECT_GT(counts[1], 100);
  grid->SetGridImages(nullptr);
}

}  // namespace

namespace {

// A merged block that a page break cuts prints its base cell again over its rows on the next
// page instead of leaving them empty.
TEST(PrintedCells, AMergedBlockSplitByAPageBreakPrintsOnBothPages) {
  auto grid = rivgrid::MakeGrid(3, 8);
  grid->SetCells(1, 3, "Block");
  grid->MergeCells(1, 3, 1, 3);
  grid->SetCells(2, 5, "Below");
  grid->OnPrintNewPage = [](TObject*, int ARow, bool& NewPage) { NewPage = ARow == 4; };
  const auto first = gridprint::PreviewPage(*grid, 1);
  const auto second = gridprint::PreviewPage(*grid, 2);
  EXPECT_TRUE(first.Has("Block"));
  EXPECT_TRUE(second.Has("Below")) << "the page break fell inside the block";
  EXPECT_TRUE(second.Has("Block"));
  EXPECT_EQ(second.Count("Block"), 1);
}

// With EnhTextSize and NoAutoSize a single line starts at the grid's XYOffset from the cell's
// top-left corner.
TEST(PrintedCells, ASingleLineWithEnhancedTextSizeStandsAtTheTextOffset) {
  auto place = [](TPoint Offset) {
    auto grid = rivgrid::MakeGrid(3, 3);
    grid->EnhTextSize = true;
    grid->SetWordWrap(false);
    grid->PrintSettings()->NoAutoSize = true;
    grid->SetXYOffset(Offset);
    grid->SetCells(1, 1, "Offset");
    const auto calls = Record(*grid);
    const TCanvasCall* text = Find(calls, "DrawText", "Offset");
    return text != nullptr ? text->Points[0] : TPoint{-1, -1};
  };
  const TPoint near = place(TPoint{2, 2}), far = place(TPoint{12, 8});
  EXPECT_GT(far.X - near.X, 5) << "further right";
  EXPECT_LT(far.Y - near.Y, -3) << "lower (the page's y grows upwards)";
}

}  // namespace

namespace {

// A merged block that a column block splits prints its base cell once on each page it reaches,
// at the first of its columns in that block.
TEST(PrintedCells, AMergedBlockSplitByAColumnBlockPrintsOncePerPage) {
  for (const int base : {1, 3}) {
    SCOPED_TRACE("block from column " + std::to_string(base));
    auto grid = gridprint::NamedGrid(12, 6);
    for (int c = 0; c < 12; ++c) grid->SetCells(c, 1, String(30, 'W'));
    grid->SetCells(base, 3, "Spanned");
    grid->MergeCells(base, 3, 3, 1);
    gridprint::PreviewPage(*grid, 1);
    const int pages = grid->PrintNrOfPages();
    ASSERT_GT(pages, 2);
    int pagesWithIt = 0;
    for (int p = 1; p <= pages; ++p) {
      const int count = gridprint::PreviewPage(*grid, p).Count("Spanned");
      EXPECT_LE(count, 1) << "page " << p;
      pagesWithIt += count > 0;
    }
    EXPECT_EQ(pagesWithIt, 2) << "the block runs over two column blocks";
  }
}

}  // namespace

namespace {

// The marks over capitals and over a small i or j print whole in data and title cells, in
// rows measured for the print and in rows as the grid shows them, wrapped in their column and
// centred in their row: the page shows as many pixels of a cell's text as the same text drawn
// in the same font on a page of its own with room to spare.
TEST(PrintedCells, MarksOverLettersPrintWhole) {
  const char* const texts[] = {"\xC4\xB0stanbul_\xC3\xA7" "am\xC4\xB1", "\xC4\x9E\xC3\x85\xC7\xBA",
                               "\xC3\xAD\xC4\xB5"};  // İstanbul_çamı, ĞÅǺ, íĵ
  // The text's pixels: the font's colour, drawn without smoothing.
  const auto Ink = [](TBitmap* Page) {
    const QImage image = BitmapImage(Page).convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) n += (line[x] & 0xFFFFFF) == 0;
    }
    return n;
  };
  struct Layout {
    bool rowsAsShown, wrapped;
    TVAlignment va;
    const char* what;
  };
  const Layout layouts[] = {{false, false, vtaTop, "rows measured"},
                            {true, false, vtaTop, "rows as shown"},
                            {true, true, vtaTop, "wrapped in its column"},
                            {true, false, vtaCenter, "centred in rows as shown"}};
  for (const int size : {7, 8, 11, 16}) {
    for (const Layout& layout : layouts) {
      for (const char* text : texts) {
        for (const TPoint cell : {TPoint{1, 0}, TPoint{1, 1}}) {
          SCOPED_TRACE(::testing::Message() << text << " " << size << " pt, " << layout.what
                                            << (cell.Y == 0 ? ", title" : ""));
          auto grid = rivgrid::MakeGrid(3, 3);
          for (TFont* f : {grid->Font(), grid->FixedFont()}) {
            f->SetName("Tahoma");
            f->SetSize(size);
            f->SetColor(clBlack);
          }
          grid->FixedFont()->SetStyle(TFontStyles{fsBold});
          TBitmap screen(1, 1);
          screen.Canvas()->Font()->Assign(grid->FixedFont());
          grid->SetDefaultRowHeight(screen.Canvas()->TextHeight("Wg") + 4);
          grid->SetDefaultColWidth(200);
          grid->PrintSettings()->Borders = TPrintBorders::pbNoborder;
          grid->PrintSettings()->NoAutoSizeRow = layout.rowsAsShown;
          grid->PrintSettings()->NoAutoSize = layout.wrapped;
          grid->SetWordWrap(layout.wrapped);
          grid->VAlignment = layout.va;
          grid->SetCells(cell.X, cell.Y, text);
          const auto page = gridprint::PreviewPage(*grid, 1);
          ASSERT_TRUE(page.Has(text));

          TBitmap free(400, 200);
          TCanvas* c = free.Canvas();
          c->Brush()->SetColor(clWhite);
          c->FillRect(Rect(0, 0, 400, 200));
          c->SetMapMode(MM_LOMETRIC);
          c->Font()->Assign(cell.Y == 0 ? grid->FixedFont() : grid->Font());
          c->Font()->SetHeight(grid->MapFontHeight(size));
          c->Brush()->SetStyle(bsClear);
          c->TextOut(50, -50, text);
          const int whole = Ink(&free);
          ASSERT_GT(whole, 0);
          EXPECT_EQ(Ink(page.Bitmap.get()), whole);
        }
      }
    }
  }
}

}  // namespace

namespace {

const TCanvasCall* FindIn(const std::vector<TCanvasCall>& Calls, const String& Text) {
  for (const TCanvasCall& c : Calls)
    if ((c.Op == "DrawText" || c.Op == "TextOut") && c.Text == Text) return &c;
  return nullptr;
}

// The selection that picks the printed rows or columns may leave out a block's first rows or
// columns: the block prints, once, in the first of its cells that is printed.
TEST(PrintedCells, AMergedBlockPrintsInTheRowsAndColumnsTheSelectionKeeps) {
  for (const bool byRows : {true, false}) {
    SCOPED_TRACE(byRows ? "rows" : "columns");
    auto grid = gridprint::NamedGrid(5, 8);
    grid->SetCells(2, 2, "Block");
    grid->MergeCells(2, 2, 3, 3);
    grid->SetSelection(TGridRect{1, 1, 4, 6});
    if (byRows) {
      grid->MouseActions()->SetDisjunctRowSelect(true);
      for (int r : {3, 4, 6}) grid->SetRowSelected(r, true);
    } else {
      grid->MouseActions()->SetDisjunctColSelect(true);
      for (int c : {3, 4}) grid->SetColSelected(c, true);
    }
    TBitmap page;
    page.SetSize(gridprint::kPageWidth, gridprint::kPageHeight);
    std::vector<TCanvasCall> calls;
    page.Canvas()->SetRecording(&calls);
    grid->SetPreviewPage(1);
    grid->PrintPreviewSelectedRows(page.Canvas(), TRect{0, 0, gridprint::kPageWidth, gridprint::kPageHeight});
    page.Canvas()->SetRecording(nullptr);
    const std::vector<String> texts = Texts(calls);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Block"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), byRows ? "1:3" : "3:1"), 1) << "the selection still applies";
    EXPECT_TRUE(grid->CheckGridRules().empty());
  }
}

// Fixed rows repeated at a page's head take only their own part of a block that reaches down
// into the data rows: it stands in the fixed row's height, not over the page's first row.
TEST(PrintedCells, ARepeatedFixedRowPrintsOnlyItsPartOfABlockReachingBelowIt) {
  auto grid = gridprint::NamedGrid(3, 200);
  grid->SetCells(1, 0, "Head");
  grid->MergeCells(1, 0, 1, 3);
  grid->PrintSettings()->RepeatFixedRows = true;
  grid->SetPreviewPage(2);
  const auto calls = Record(*grid);
  const TCanvasCall* head = FindIn(calls, "Head");
  const TCanvasCall* fixed = FindIn(calls, "r0");
  ASSERT_NE(head, nullptr);
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(head->Points[1].Y, fixed->Points[1].Y) << "as high as the fixed row beside it";
}

}  // namespace

namespace {

// A cell the search highlighted is measured for the page as it was before (the tags and the
// references the highlight escaped its angles into are no characters it prints), as the screen
// measures it: a wide text, a turned one and a plain one alike.
TEST(PrintedCells, AHighlightedCellIsMeasuredAsItsText) {
  const struct {
    const char* name;
    bool rotated, wide;
  } cases[] = {{"plain text", false, false}, {"turned text", true, false}, {"wide text", false, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const auto measure = [&](bool Highlight) {
      auto grid = rivgrid::MakeGrid(3, 3);
      grid->SetCells(1, 1, k.wide ? EncodeWideText(Utf8ToWide("a<b<c")) : String("a<b<c"));
      if (k.rotated) grid->SetRotated(1, 1, 180);
      if (Highlight) grid->HilightInCell(false, 1, 1, "c");
      EXPECT_EQ(grid->TextTagged(1, 1), Highlight);
      Record(*grid);
      return grid->MaxWidths[1];
    };
    EXPECT_EQ(measure(true), measure(false));
  }
}

}  // namespace
