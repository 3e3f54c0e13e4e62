// The grid's own line format in files and streams, and AssignCells.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "classlib/Streams.h"
#include "grid/model/RivErodovOzar.h"
#include "ExchangeFixture.h"

namespace {

using namespace exchange;

// Texts that a format must carry: tabs, line breaks of each kind, quotes, commas, non-Latin.
const std::vector<String> kTexts = {"plain", "tab\there", "two\r\nlines", "lone\nLF", "\"quoted\", with comma",
                                    "Ωμέγα 漢字 😀", "trailing space ", "3,14"};

void FillTexts(TRivErodovOzar& Grid) {
  for (size_t i = 0; i < kTexts.size(); ++i)
    Grid.SetCells(static_cast<int>(1 + i % 3), static_cast<int>(1 + i / 3), kTexts[i]);
}

TEST(OwnTextFormat, FileRoundTripKeepsTextsPositionsGapsAndWidths) {
  for (const bool unicode : {false, true}) {
    auto source = MakeGrid(4, 5);
    source->Multilinecells = true;
    FillTexts(*source);
    source->SetColWidths(2, 123);
    const String path = TempPath(".txt");
    source->SaveToFile(path, unicode);
    EXPECT_EQ(ReadBytes(path).rfind("\xFF\xFE", 0) == 0, unicode) << "byte-order mark only with Unicode";

    auto target = MakeGrid(1, 1);
    target->Multilinecells = true;
    target->SetCells(0, 0, "kept");
    target->SetCells(3, 3, "gap stays");
    target->LoadFromFile(path);
    EXPECT_EQ(target->ColCount(), 4);
    EXPECT_EQ(target->RowCount(), 5);
    EXPECT_EQ(target->ColWidths(2), 123);
    for (size_t i = 0; i < kTexts.size(); ++i)
      EXPECT_EQ(target->Cells(static_cast<int>(1 + i % 3), static_cast<int>(1 + i / 3)), kTexts[i]) << i << unicode;
    EXPECT_EQ(target->Cells(0, 0), "kept") << "an empty cell has no line and leaves the loading grid's cell";
    std::remove(path.c_str());
  }
}

TEST(OwnTextFormat, MultiLineCellsAndTheirDocumentedLimits) {
  auto source = MakeGrid(2, 2);
  source->SetCells(0, 0, "first\r\nsecond");
  source->SetCells(1, 0, "tab\tand\r\nbreak");
  source->SetCells(1, 1, "tab\tonly");
  source->SetCells(0, 1, "back\bspace\tand\x01");
  const String path = TempPath(".txt");
  source->SaveToFile(path);

  auto single = MakeGrid(1, 1);
  single->LoadFromFile(path);
  EXPECT_EQ(single->Cells(0, 0), "first") << "without Multilinecells only the first line";

  auto multi = MakeGrid(1, 1);
  multi->Multilinecells = true;
  multi->LoadFromFile(path);
  EXPECT_EQ(multi->Cells(0, 0), "first\r\nsecond");
  EXPECT_EQ(multi->Cells(1, 0), "tab\rand\r\nbreak") << "a TAB in a multi-line text comes back as CR";
  EXPECT_EQ(multi->Cells(1, 1), "tab\tonly");
  EXPECT_EQ(multi->Cells(0, 1), String("back\nspace\rand\0", 15)) << "a #8 reads as the coded LF, and the text is decoded";
  std::remove(path.c_str());
}

TEST(OwnTextFormat, FileErrors) {
  auto grid = MakeGrid(3, 3);
  const String path = TempPath(".txt");
  std::ofstream(path, std::ios::binary) << "0,0\r\n0,0,x\r\n";
  grid->SaveFixedCells = true;
  EXPECT_THROW(grid->LoadFromFile(path), ERivGridError);
  EXPECT_EQ(grid->ColCount(), 3) << "a refused file leaves the grid's size";

  // An empty first line keeps the dimensions and still loads the cells that fit.
  std::ofstream(path, std::ios::binary) << "\r\n1,1,in\r\n9,9,out\r\ncw 0,40\r\n";
  grid->SetColCount(3);
  grid->SetRowCount(3);
  grid->LoadFromFile(path);
  EXPECT_EQ(grid->ColCount(), 3);
  EXPECT_EQ(grid->Cells(1, 1), "in");
  EXPECT_EQ(grid->ColWidths(0), 40);
  std::remove(path.c_str());
  EXPECT_THROW(grid->LoadFromFile(path), EFOpenError);
}

TEST(OwnTextFormat, StreamRoundTripIsRelativeAndStopsBeforeForeignData) {
  auto source = MakeGrid(4, 4);
  source->SaveFixedCells = false;
  source->Multilinecells = true;
  source->SetCells(0, 0, "fixed, not saved");
  source->SetCells(1, 1, "a\r\nb");
  source->SetCells(3, 2, "Ωμέγα");
  TMemoryStream stream;
  source->SaveToStream(&stream);
  const Int64 gridEnd = stream.Position();
  stream.WriteString("TRAILER");
  stream.SetPosition(0);

  auto target = MakeGrid(2, 2);
  target->SaveFixedCells = false;
  target->Multilinecells = true;
  target->LoadFromStream(&stream);
  EXPECT_EQ(stream.Position(), gridEnd) << "the stream stands at the data after the grid's lines";
  EXPECT_EQ(target->ColCount(), 4);
  EXPECT_EQ(target->RowCount(), 4);
  EXPECT_EQ(target->Cells(1, 1), "a\r\nb");
  EXPECT_EQ(target->Cells(3, 2), "Ωμέγα");
  EXPECT_EQ(target->Cells(0, 0), "");
}

// Without SaveFixedCells neither the fixed right columns nor the footer rows are saved; a grid
// of the same layout reads its own file and stream back at its own size, its footer row and
// right column kept.
TEST(OwnTextFormat, FixedRightColumnsAndFooterRowsKeepTheirPlace) {
  const String path = TempPath(".txt");
  auto layout = [](TRivErodovOzar& G) {
    G.SaveFixedCells = false;
    G.SetFixedRightCols(1);
    G.SetFixedFooters(1);
  };
  for (const bool stream : {false, true}) {
    SCOPED_TRACE(stream ? "stream" : "file");
    auto source = MakeGrid(5, 5);
    layout(*source);
    for (int r = 1; r < 4; ++r)
      for (int c = 1; c < 4; ++c) source->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
    auto target = MakeGrid(5, 5);
    layout(*target);
    target->SetCells(4, 2, "right");
    target->SetCells(2, 4, "footer");
    TMemoryStream s;
    if (stream) {
      source->SaveToStream(&s);
      s.SetPosition(0);
      target->LoadFromStream(&s);
    } else {
      source->SaveToFile(path, false);
      target->LoadFromFile(path);
    }
    EXPECT_EQ(target->ColCount(), 5);
    EXPECT_EQ(target->RowCount(), 5);
    EXPECT_EQ(target->Cells(3, 3), "3:3");
    EXPECT_EQ(target->Cells(4, 2), "right");
    EXPECT_EQ(target->Cells(2, 4), "footer");
  }
  std::remove(path.c_str());
}

// Saved without the fixed rows, the progress still runs from 0 to 100.
TEST(OwnTextFormat, FileProgressRunsTo100WithoutTheFixedRows) {
  auto grid = MakeGrid(3, 4);
  grid->SaveFixedCells = false;
  std::vector<int> progress;
  grid->OnFileProgress = [&](TObject*, int16_t P) { progress.push_back(P); };
  const String path = TempPath(".txt");
  grid->SaveToFile(path, false);
  EXPECT_EQ(progress, (std::vector<int>{0, 50, 100}));
  // Loading a file whose cell lines name rows past the grid's (another layout's file) counts
  // to 100 and no further.
  WriteBytes(path, "2,2\r\n0,0,a\r\n1,1,b\r\n0,7,c\r\n1,40,d\r\n");
  progress.clear();
  grid->LoadFromFile(path);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(*std::max_element(progress.begin(), progress.end()), 100);
  std::remove(path.c_str());
}

TEST(OwnTextFormat, MalformedStreamNumbersRaise) {
  TStringStream stream(String("x\0,\0" "1\0\r\0\n\0", 10));
  auto grid = MakeGrid(2, 2);
  EXPECT_THROW(grid->LoadFromStream(&stream), EConvertError);
  // A malformed width further on raises before the grid takes the stream's size.
  TStringStream width(String("7\0,\0" "9\0\r\0\n\0" "c\0w\0 \0" "x\0,\0" "5\0\r\0\n\0", 26));
  grid->SetCells(1, 1, "kept");
  EXPECT_THROW(grid->LoadFromStream(&width), EConvertError);
  EXPECT_EQ(grid->ColCount(), 2);
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->Cells(1, 1), "kept");
}

TEST(OwnTextFormat, SizesTheDataCannotFillAreRefusedAndWidthsClamped) {
  const String path = TempPath(".txt");
  // A header that asks for more rows or columns than the rest of the file could describe.
  for (const String& bytes : {String("65536,16777216\r\ncw 0,1\r\n"), String("5000,2\r\n0,0,a\r\n"),
                              String("2,2147483647\r\n")}) {
    auto grid = MakeGrid(3, 4);
    grid->SetCells(1, 1, "kept");
    WriteBytes(path, bytes);
    EXPECT_THROW(grid->LoadFromFile(path), ERivGridError) << bytes;
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Cells(1, 1), "kept");
  }
  // A small grid may always be stated, and a big one whose data is there.
  String big = "3,6000\r\n";
  for (int r = 0; r < 6000; ++r) big += "0," + IntToStr(r) + ",x\r\n";
  for (const String& bytes : {String("40,900\r\n1,899,last\r\n"), big}) {
    auto grid = MakeGrid(1, 1);
    WriteBytes(path, bytes);
    grid->LoadFromFile(path);
    EXPECT_EQ(grid->RowCount(), bytes == big ? 6000 : 900);
  }

  // Widths beyond any screen, or below nothing, are clamped; the sums over them do not overflow.
  WriteBytes(path, "3,2\r\ncw 0,4294967295\r\ncw 1,2147483647\r\ncw 2,99999999999999\r\n");
  auto grid = MakeGrid(1, 1);
  grid->LoadFromFile(path);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(grid->ColWidths(c), 32767) << c;
  EXPECT_EQ(grid->VisibleColCount(), 0);
  grid->SetFixedCols(2);
  EXPECT_EQ(grid->VisibleColCount(), 0);

  TStringStream stream(String("1\0,\0" "1\0\r\0\n\0" "c\0w\0 \0" "0\0,\0" "-\0" "5\0\r\0\n\0", 28));
  grid->LoadFromStream(&stream);
  EXPECT_EQ(grid->ColWidths(0), 0);
  std::remove(path.c_str());
}

TEST(OwnTextFormat, StreamSizesTheDataCannotFillAreRefused) {
  auto wide = [](const String& S) {
    String out;
    for (char ch : S) out += String(1, ch) + String(1, '\0');
    return out;
  };
  auto grid = MakeGrid(3, 4);
  grid->SetCells(1, 1, "kept");
  TStringStream stream(wide("65536,16777216\r\ncw 0,1\r\n"));
  EXPECT_THROW(grid->LoadFromStream(&stream), ERivGridError);
  EXPECT_EQ(grid->ColCount(), 3);
  EXPECT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(grid->Cells(1, 1), "kept");
  // A cell line that never ends is refused where it passes 16 MB, not read into one cell, and
  // the lines before it change nothing: sizes, widths and cells stay as they were.
  const int width = grid->ColWidths(0);
  String endless = wide("2,2\r\ncw 0,7\r\n1,1,new\r\n0,0,");
  endless.append(size_t{17} << 20, 'a');
  for (size_t i = endless.size() - (size_t{17} << 20) + 1; i < endless.size(); i += 2) endless[i] = '\0';
  TStringStream huge(endless);
  EXPECT_THROW(grid->LoadFromStream(&huge), ERivGridError);
  EXPECT_EQ(grid->Cells(0, 0), "");
  EXPECT_EQ(grid->ColCount(), 3);
  EXPECT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(grid->ColWidths(0), width);
  EXPECT_EQ(grid->Cells(1, 1), "kept");
}

TEST(AssignCellsTest, CopiesTextsPropertiesGraphicsAndSizes) {
  auto source = MakeGrid(3, 3);
  source->SetCells(1, 1, "a\tb\r\nc");
  source->SetCellBackColor(1, 1, clRed);
  source->SetColWidths(1, 99);
  source->SetRowHeights(2, 41);
  source->AddCheckBox(2, 2, true, false);
  auto target = MakeGrid(1, 1);
  target->AssignCells(source.get());
  EXPECT_EQ(target->Cells(1, 1), "a\tb\r\nc");
  EXPECT_EQ(target->GetCellBackColor(1, 1), clRed);
  EXPECT_EQ(target->ColWidths(1), 99);
  EXPECT_EQ(target->RowHeights(2), 41);
  bool state = false;
  EXPECT_TRUE(target->GetCheckBoxState(2, 2, state));
  EXPECT_TRUE(state);
}

}  // namespace
