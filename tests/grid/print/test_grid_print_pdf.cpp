// Printing on the printer object into a PDF file, read back by independent readers: the pages,
// titles and page numbers by pdftotext, the grid lines of page 1 by pdftoppm.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "grid/print/PrintFixture.h"
#include "classlib/Picture.h"
#include "classlib/Printers.h"

namespace {

std::string ReadCommand(const std::string& Command) {
  std::string out;
  FILE* pipe = popen(Command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

class GridPrintPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    FFile = (std::filesystem::temp_directory_path() / ("grid_print_" + std::to_string(getpid()) + ".pdf")).string();
    std::filesystem::remove(FFile);
    Printer()->FileName = FFile;
    Printer()->PrinterName.clear();
  }
  void TearDown() override {
    std::filesystem::remove(FFile);
    Printer()->FileName.clear();
  }
  std::string PageText(int Page) {
    return ReadCommand("pdftotext -f " + std::to_string(Page) + " -l " + std::to_string(Page) + " -layout '" + FFile + "' -");
  }
  std::string FFile;
};

TEST_F(GridPrintPdf, TableOfTwoHundredRowsWithTitlesAndPageNumbersOnEveryPage) {
  auto grid = gridprint::NamedGrid(10, 201);
  grid->SetFixedRows(1);
  for (int c = 0; c < 10; ++c) grid->SetCells(c, 0, "Head" + IntToStr(c));
  TPrintSettings* s = grid->PrintSettings();
  s->RepeatFixedRows = true;
  s->Title = ppTopCenter;
  s->TitleText = "Null model table";
  s->PageNr = ppBottomRight;
  s->PagePrefix = "Page";
  s->PageNumSep = " of ";
  s->Date = ppTopLeft;
  s->JobName = "Grid print";
  grid->Print();

  ASSERT_TRUE(std::filesystem::exists(FFile));
  const int pages = grid->PrintNrOfPages();
  ASSERT_GE(pages, 3);
  const std::string info = ReadCommand("pdfinfo '" + FFile + "'");
  const size_t at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos) << info;
  EXPECT_EQ(std::stoi(info.substr(at + 6)), pages) << info;
  for (int p = 1; p <= pages; ++p) {
    const std::string text = PageText(p);
    EXPECT_NE(text.find("Null model table"), std::string::npos) << "page " << p;
    EXPECT_NE(text.find("Head0"), std::string::npos) << "fixed row on page " << p;
    EXPECT_NE(text.find("Page " + std::to_string(p) + " of " + std::to_string(pages)), std::string::npos)
        << "page " << p << ":\n" << text;
  }
  EXPECT_NE(PageText(1).find("r1 "), std::string::npos);
  EXPECT_NE(PageText(pages).find("r200"), std::string::npos);
  EXPECT_EQ(grid->PreviewPage(), 1) << "printing leaves the preview page alone";

  // Page 1 as a picture: grid lines are long runs of dark pixels along a row.
  const std::string ppm = ReadCommand("pdftoppm -f 1 -l 1 -r 72 -gray '" + FFile + "'");
  std::istringstream in(ppm);
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  in >> magic >> width >> height >> maxval;
  in.get();
  ASSERT_EQ(magic, "P5");
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height);
  in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  int lines = 0;
  for (int y = 0; y < height; ++y) {
    int run = 0, longest = 0;
    for (int x = 0; x < width; ++x) {
      run = pixels[static_cast<size_t>(y) * width + x] < 128 ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest > width / 3) ++lines;
  }
  EXPECT_GT(lines, 20) << "horizontal grid lines on page 1";
}

TEST_F(GridPrintPdf, RefusedPageRangePrintsNothing) {
  auto grid = gridprint::NamedGrid(3, 20);
  grid->OnPrintStart = [](TObject*, int, int&, int& To) { To = 0; };
  grid->Print();
  EXPECT_FALSE(std::filesystem::exists(FFile));
  EXPECT_FALSE(Printer()->Printing());
}

// Page 1 at 100 dots per inch as red, green and blue bytes.
struct TPagePixels {
  int Width = 0, Height = 0;
  std::vector<unsigned char> Rgb;
  // Mean y of the pixels close to a colour (-1 when there are none) and how many there are.
  std::pair<double, int> Where(int R, int G, int B) const {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) {
        const unsigned char* p = &Rgb[(static_cast<size_t>(y) * Width + x) * 3];
        if (std::abs(p[0] - R) < 40 && std::abs(p[1] - G) < 40 && std::abs(p[2] - B) < 40) sum += y, ++n;
      }
    return {n > 0 ? sum / n : -1, n};
  }
};

TPagePixels FirstPagePixels(const std::string& File) {
  const std::string ppm = ReadCommand("pdftoppm -f 1 -l 1 -r 100 '" + File + "'");
  std::istringstream in(ppm);
  std::string magic;
  int maxval = 0;
  TPagePixels page;
  in >> magic >> page.Width >> page.Height >> maxval;
  in.get();
  page.Rgb.resize(static_cast<size_t>(page.Width) * page.Height * 3);
  in.read(reinterpret_cast<char*>(page.Rgb.data()), static_cast<std::streamsize>(page.Rgb.size()));
  return page;
}

// HTML, rich and turned texts print as text a reader finds; a cell with a second colour prints
// a gradient from its first colour at the top to its second at the bottom; picture cells
// print their pictures.
TEST_F(GridPrintPdf, HtmlRichTurnedGradientAndPictureCells) {
  auto grid = gridprint::NamedGrid(4, 5);
  grid->SetCells(1, 1, "<b>Bold</b> words");
  grid->SetCells(1, 2, "{\\rtf1\\ansi Rich words\\par}");
  grid->SetCells(1, 3, "Turned");
  grid->SetRotated(1, 3, 90);
  grid->Multilinecells = true;
  grid->SetCells(2, 1, "gradient\r\ngradient\r\ngradient\r\ngradient\r\ngradient\r\ngradient");
  grid->SetCellBackColor(2, 1, clRed);
  grid->SetCellBackColorTo(2, 1, clBlue);
  TBitmap lime;
  lime.SetSize(60, 60);
  lime.Canvas()->Brush()->SetColor(clLime);
  lime.Canvas()->FillRect(TRect{0, 0, 60, 60});
  grid->CreatePicture(3, 2, false, noStretch, 0, haLeft, vaTop)->SetBitmap(&lime);
  grid->PrintSettings()->PrintGraphics = true;
  grid->Print();
  ASSERT_TRUE(std::filesystem::exists(FFile));

  const std::string text = ReadCommand("pdftotext -raw '" + FFile + "' -");
  for (const char* expected : {"Bold words", "Rich words", "Turned"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
  EXPECT_EQ(text.find("<b>"), std::string::npos);
  EXPECT_EQ(text.find("rtf1"), std::string::npos);
  // The turned text reads upwards: its characters stand one above the other.
  const std::string boxes = ReadCommand("pdftotext -bbox '" + FFile + "' -");
  const size_t at = boxes.find(">Turned<");
  ASSERT_NE(at, std::string::npos) << boxes;
  const size_t line = boxes.rfind("<word", at);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ASSERT_EQ(std::sscanf(boxes.c_str() + line, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &x0, &y0,
                        &x1, &y1),
            4);
  EXPECT_GT(y1 - y0, 2 * (x1 - x0)) << "a box taller than wide";

  const TPagePixels page = FirstPagePixels(FFile);
  const auto red = page.Where(255, 0, 0), blue = page.Where(0, 0, 255), green = page.Where(0, 255, 0);
  EXPECT_GT(red.second, 0);
  EXPECT_GT(blue.second, 0);
  EXPECT_LT(red.first, blue.first) << "red at the top, blue at the bottom";
  EXPECT_GT(page.Where(128, 0, 128).second, 0) << "colours between the two";
  EXPECT_GT(green.second, 100) << "the picture";
}

// Progress bars, pies and radio groups print as the screen shows them: the bar in its colour
// with its percentage, the pie's swept part filled, the group's captions with no cell text.
TEST_F(GridPrintPdf, ProgressBarPieAndRadioGroupCells) {
  auto grid = gridprint::NamedGrid(4, 5);
  grid->SetCells(1, 1, "75");
  grid->AddProgress(1, 1, clLime, clWhite);
  grid->SetCells(2, 1, "pie");
  grid->AddProgressPie(2, 1, clRed, 40);
  TStrings* options = grid->CreateRadio(3, 1, 0, -1);
  for (const char* o : {"Alpha", "Beta", "Gamma"}) options->Add(o);
  grid->SetCells(3, 1, "Beta");
  grid->PrintSettings()->PrintGraphics = true;
  grid->Print();
  ASSERT_TRUE(std::filesystem::exists(FFile));

  const std::string text = ReadCommand("pdftotext -raw '" + FFile + "' -");
  EXPECT_NE(text.find("75%"), std::string::npos) << text;
  for (const char* caption : {"Alpha", "Gamma"}) EXPECT_NE(text.find(caption), std::string::npos) << text;
  const size_t beta = text.find("Beta");
  ASSERT_NE(beta, std::string::npos) << text;
  EXPECT_EQ(text.find("Beta", beta + 1), std::string::npos) << "only the caption, not the cell's text:\n" << text;

  const TPagePixels page = FirstPagePixels(FFile);
  const auto lime = page.Where(0, 255, 0), red = page.Where(255, 0, 0);
  EXPECT_GT(lime.second, 200) << "three quarters of the bar";
  EXPECT_GT(red.second, 10) << "the pie's swept part";
  EXPECT_LT(red.second, 400) << "only the pie, not its cell";
  EXPECT_NEAR(lime.first, red.first, 20) << "both in row 1";
}

}  // namespace
