// The HTML file as an independent reader sees it (python3's html5lib).
#include <gtest/gtest.h>

#include <cstdio>

#include "classlib/Bitmap.h"
#include "classlib/ImgList.h"
#include "classlib/InterfacedPersistent.h"
#include "classlib/Picture.h"
#include "grid/model/GridCellDrawer.h"
#include "classlib/StringList.h"
#include "grid/model/RivErodovOzar.h"
#include "ExchangeFixture.h"

namespace {

using namespace exchange;

// The 4x4 export is reparsed by html5lib, and the script prints each row's cells with the link
// target, the span and the colour and alignment found in the cell's style class, so escaping,
// styles and spans are checked as a browser-grade reader sees them.
TEST(HTMLExport, ParsesAndShowsCellsColoursSpansAndLinks) {
  if (!HaveTool("/usr/bin/python3")) GTEST_SKIP() << "no python3";
  auto grid = MakeGrid(4, 4);
  grid->SetCells(1, 0, "Head & <b>");
  grid->SetCells(1, 1, "red right");
  grid->SetCellBackColor(1, 1, clRed);
  grid->SetCellAlignment(1, 1, taRightJustify);
  // The quotes and the ampersand must survive escaping both in the link text and in the href that
  // the script reads back.
  grid->SetCells(2, 1, "http://example.org/a?b=\"c\"&d");
  grid->SetURLShow(true);
  grid->SetCells(1, 2, "merged");
  grid->MergeCells(1, 2, 2, 2);
  // The script drops newlines, so the two lines of this cell are expected joined as one text.
  grid->SetCells(3, 3, "Ωμέγα\r\nline");
  grid->HTMLSettings()->ConvertSpecialChars = true;
  const String path = TempPath(".html");
  grid->SaveToHTML(path);
  // Each cell's rule is the style line that begins with its class name. Non-breaking spaces become
  // "_", so empty cells still show in the report.
  const String report = Python(R"(
import sys, html5lib
doc = html5lib.parse(open(sys.argv[1], 'rb').read(), namespaceHTMLElements=False)
style = doc.find('.//style').text
for tr in doc.iter('tr'):
    cells = []
    for td in tr.findall('td'):
        cls = td.get('class')
        rule = [l for l in style.splitlines() if l.startswith('.' + cls + ' ')][0]
        a = td.find('a')
        cells.append(''.join(td.itertext()).replace('\xa0', '_').replace('\n', '') + ('@' + a.get('href') if a is not None else '')
                     + ('#span%sx%s' % (td.get('colspan'), td.get('rowspan')) if td.get('colspan') else '')
                     + ('#red' if 'background-color: #FF0000' in rule else '')
                     + ('#right' if 'text-align: right' in rule else ''))
    print('|'.join(cells))
)",
                               path);
  // The block at (1,2) is 2 wide and 2 high, covering columns 1-2 of rows 2 and 3. Row 2 therefore
  // has three cells and row 3 only columns 0 and 3.
  EXPECT_EQ(report,
            "_|Head & <b>|_|_\n"
            "_|red right#red#right|example.org/a?b=\"c\"&d@http://example.org/a?b=\"c\"&d|_\n"
            "_|merged#span2x2|_\n"
            "_|Ωμέγαline\n");
  std::remove(path.c_str());
}

// Bitmaps, list images and data images become numbered jpg files in an images folder beside the
// page. The page is exported twice to check that a second export writes the same references.
TEST(HTMLExport, PicturesAreWrittenBesideThePageFromOneOnEachExport) {
  auto grid = MakeGrid(3, 3);
  TImageList images(nullptr);
  TBitmap square(4, 4);
  images.Add(&square);
  grid->SetGridImages(&images);
  grid->CreateBitmap(1, 1, false, haLeft, vaTop)->SetSize(5, 3);
  grid->SetCells(1, 1, "bmp");
  grid->AddImageIdx(2, 1, 0, haLeft, vaTop);
  grid->SetCells(2, 1, "listed");
  // A data image takes its index from the cell's value. "0" names the one image in the list, while
  // "7" lies outside it, and the checks below expect that cell empty.
  grid->AddDataImage(1, 2, 0, haLeft, vaTop);
  grid->SetCells(1, 2, "0");
  grid->AddDataImage(2, 2, 0, haLeft, vaTop);
  grid->SetCells(2, 2, "7");
  const String dir = TempPath("/");
  ForceDirectories(dir);
  const String path = dir + "page.html";
  for (int round = 0; round < 2; ++round) {
    grid->SaveToHTML(path);
    const String page = ReadBytes(path);
    EXPECT_NE(page.find("bmp<img src= \"file://" + dir + "images/img1.jpg\">"), String::npos) << page;
    EXPECT_NE(page.find("<img src= \"file://" + dir + "images/img2.jpg\">listed"), String::npos);
    // The data image's cell holds the img tag alone, with no text before it.
    EXPECT_NE(page.find(">" "<img src= \"file://" + dir + "images/img3.jpg\"></td>"), String::npos) << "a data image alone";
    EXPECT_EQ(page.find("img4"), String::npos) << "an index outside the images writes an empty cell";
    EXPECT_EQ(page.find(">7<"), String::npos);
    EXPECT_TRUE(FileExists(dir + "images/img3.jpg"));
  }
  // The image list was declared after the grid, so it is destroyed first. Detaching it here leaves
  // the grid no pointer to it.
  grid->SetGridImages(nullptr);
}

// In this 7x4 grid, hiding columns 2 and 4 leaves columns 0, 1, 3, 5 and 6, five in all. Each
// block's colspan must count only its shown columns. "inside" keeps 1 and 3 (span 2), "under"
// keeps 5 and 6 (span 2), and "end" keeps only 3, so it gets no colspan.
TEST(HTMLExport, MergedBlocksOverHiddenColumnsKeepEveryRowAsWideAsTheTable) {
  if (!HaveTool("/usr/bin/python3")) GTEST_SKIP() << "no python3";
  auto grid = MakeGrid(7, 4);
  // Hidden inside a block, hidden under its first column, hidden at its end.
  grid->SetCells(1, 1, "inside");
  grid->MergeCells(1, 1, 3, 1);
  grid->SetCells(4, 2, "under");
  grid->MergeCells(4, 2, 3, 1);
  grid->SetCells(3, 3, "end");
  grid->MergeCells(3, 3, 2, 1);
  grid->HideColumn(4);
  grid->HideColumn(2);
  const String path = TempPath(".html");
  grid->SaveToHTML(path);
  // Both readers: each row's cells with their spans, and the row's width.
  const String report = Python(R"(
import sys, html5lib, lxml.html
data = open(sys.argv[1], 'rb').read()
for doc in (html5lib.parse(data, namespaceHTMLElements=False), lxml.html.fromstring(data)):
    for tr in doc.iter('tr'):
        tds = tr.findall('td')
        width = sum(int(td.get('colspan') or 1) for td in tds)
        print(width, '|'.join(''.join(td.itertext()).replace('\xa0', '_') + ('*' + td.get('colspan') if td.get('colspan') else '') for td in tds))
)",
                               path);
  const String rows =
      "5 _|_|_|_|_\n"
      "5 _|inside*2|_|_\n"
      "5 _|_|_|under*2\n"
      "5 _|_|end|_|_\n";
  EXPECT_EQ(report, rows + rows);
  std::remove(path.c_str());
}

// The block covers rows 1-3 of column 1, with row 2 hidden, so it must span two shown rows.
TEST(HTMLExport, MergedBlocksOverHiddenRowsKeepEveryRowAsWideAsTheTable) {
  if (!HaveTool("/usr/bin/python3")) GTEST_SKIP() << "no python3";
  auto grid = MakeGrid(4, 6);
  grid->SetCells(1, 1, "tall");
  grid->MergeCells(1, 1, 1, 3);
  grid->HideRow(2);
  const String path = TempPath(".html");
  grid->SaveToHTML(path);
  // Each row's width with the cells that reach down into it from the rows above.
  const String report = Python(R"(
import sys, html5lib
doc = html5lib.parse(open(sys.argv[1], 'rb').read(), namespaceHTMLElements=False)
below = {}
for i, tr in enumerate(doc.iter('tr')):
    tds = tr.findall('td')
    width = sum(int(td.get('colspan') or 1) for td in tds) + below.get(i, 0)
    for td in tds:
        for k in range(1, int(td.get('rowspan') or 1)):
            below[i + k] = below.get(i + k, 0) + int(td.get('colspan') or 1)
    print(width, end=' ')
)",
                               path);
  // There are five shown rows out of six. A rowspan of 3 would reach grid row 4 as well and make
  // it 5 wide.
  EXPECT_EQ(report, "4 4 4 4 4 ");
  std::remove(path.c_str());
}

// The SUMMARY attribute appears only when the summary is non-empty. The style text sits with two
// spaces on each side, so with both empty two spaces still stand before WIDTH.
TEST(HTMLExport, TheTableTagCarriesSummaryAndStyleBetweenItsSpaces) {
  struct TCase {
    const char* Summary;
    const char* Style;
    const char* Tag;
  };
  const TCase cases[] = {
      {"", "", "<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\"  WIDTH=\"100%\">"},
      {"", "class=\"t\"", "<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\"  class=\"t\"  WIDTH=\"100%\">"},
      {"sum", "", "<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\" SUMMARY=\"sum\"  WIDTH=\"100%\">"},
      {"sum", "s", "<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\" SUMMARY=\"sum\"  s  WIDTH=\"100%\">"},
  };
  for (const TCase& c : cases) {
    auto grid = MakeGrid(2, 2);
    grid->HTMLSettings()->Summary = c.Summary;
    grid->HTMLSettings()->TableStyle = c.Style;
    const String path = TempPath(".html");
    grid->SaveToHTML(path);
    const String page = ReadBytes(path);
    EXPECT_NE(page.find(c.Tag), String::npos) << c.Summary << "/" << c.Style << "\n" << page.substr(0, 400);
    std::remove(path.c_str());
  }
}

TEST(HTMLExport, LinkLabelsAreCutOnACharacterBoundary) {
  if (!HaveTool("/usr/bin/python3")) GTEST_SKIP() << "no python3";
  auto grid = MakeGrid(2, 1);
  grid->SetURLShow(true);
  String label;
  // Each "é" takes two bytes in UTF-8. The 140 characters are 280 bytes, past 255, yet under 255
  // characters.
  for (int i = 0; i < 140; ++i) label += "é";
  grid->SetCells(0, 0, "http://" + label);
  grid->SetCells(1, 0, "mailto:" + String(300, 'm'));
  const String path = TempPath(".html");
  grid->SaveToHTML(path);
  // The page decodes as UTF-8 and the labels keep at most 255 characters.
  EXPECT_EQ(Python(R"(
import sys
page = open(sys.argv[1], 'rb').read().decode('utf-8')
import re
print([len(m) for m in re.findall(r'<a href=[^>]*>([^<]*)</a>', page)])
)",
                   path),
            "[140, 255]\n");
  std::remove(path.c_str());
}

// An object that draws itself: its picture is what it draws at its size.
class TSwatch : public TInterfacedPersistent, public IGridCellDrawer {
 public:
  // The swatch fills whatever rectangle it is given red. Its 30x12 size is what the export's
  // picture is checked against.
  void Draw(TCanvas* Canvas, const TRect& R, TRivErodovOzar*, bool, int, int) override {
    Canvas->Brush()->SetColor(clRed);
    Canvas->FillRect(R);
  }
  int GetWidth() override { return 30; }
  int GetHeight() override { return 12; }
  bool IsBackground() override { return false; }
};

// The exported picture of the self-drawing cell is loaded back, and its size must match the
// drawer's reported width and height.
TEST(HTMLExport, SelfDrawingCellsWriteWhatTheyDraw) {
  auto grid = MakeGrid(2, 2);
  TSwatch swatch;
  grid->AddInterfacedCell(1, 1, &swatch);
  grid->SetCells(1, 1, "swatch");
  const String dir = TempPath("/");
  ForceDirectories(dir);
  grid->SaveToHTML(dir + "page.html");
  EXPECT_NE(ReadBytes(dir + "page.html").find("swatch<img src= \"file://" + dir + "images/img1.jpg\">"), String::npos);
  TPicture picture;
  picture.LoadFromFile(dir + "images/img1.jpg");
  EXPECT_EQ(picture.Width(), 30);
  EXPECT_EQ(picture.Height(), 12);
  // The swatch lives on the stack and is destroyed before the grid, so the cell is detached first.
  grid->RemoveInterfacedCell(1, 1);
}

}  // namespace

namespace {

using namespace exchange;

// Without the fixed cells a block that begins in them is written from its first cell on the
// page: its value stays, and every row keeps the table's width.
TEST(HTMLExport, BlocksBeginningInTheFixedCellsLeftOutStartOnThePage) {
  if (!HaveTool("/usr/bin/python3")) GTEST_SKIP() << "no python3";
  auto grid = MakeGrid(4, 4);
  grid->SetFixedRows(1);
  grid->SetFixedCols(1);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) grid->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
  grid->MergeCells(2, 0, 1, 3);  // from the fixed row down
  grid->MergeCells(0, 2, 2, 1);  // from the fixed column right
  // With fixed cells left out, row 0 and column 0 are not written. The block from (2,0) starts on
  // the page at row 1 with its own value "2:0". The block from (0,2) shows as "0:2" in column 1.
  grid->SaveFixedCells = false;
  const String path = TempPath(".html");
  grid->SaveToHTML(path);
  const String report = Python(R"(
import sys, html5lib
doc = html5lib.parse(open(sys.argv[1], 'rb').read(), namespaceHTMLElements=False)
below = {}
for i, tr in enumerate(doc.iter('tr')):
    tds = tr.findall('td')
    width = sum(int(td.get('colspan') or 1) for td in tds) + below.get(i, 0)
    for td in tds:
        for k in range(1, int(td.get('rowspan') or 1)):
            below[i + k] = below.get(i + k, 0) + int(td.get('colspan') or 1)
    print(width, '|'.join(''.join(td.itertext()) for td in tds))
)",
                               path);
  // In the second row, column 2 is covered by the block above, so it lists two cells. Its width is
  // still 3 once the carried rowspan is added.
  EXPECT_EQ(report,
            "3 1:1|2:0|3:1\n"
            "3 0:2|3:2\n"
            "3 1:3|2:3|3:3\n");
  std::remove(path.c_str());
}

}  // namespace
