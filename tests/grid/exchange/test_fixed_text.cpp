// Fixed-width text and the aligned text table.
#include <gtest/gtest.h>

#include <cstdio>

#include "grid/model/RivErodovOzar.h"
#include "ExchangeFixture.h"

namespace {

using namespace exchange;

TEST(FixedWidthText, SaveFillsMissingWidthsAndLoadCutsAtPositions) {
  auto grid = MakeGrid(3, 3);
  grid->SaveFixedCells = false;
  grid->SetCells(1, 1, "abc");
  grid->SetCells(2, 1, "Ωμέγα");
  grid->SetCells(1, 2, "toolongtext");
  grid->SetCells(2, 2, "x");
  // Only the first column gets a width. SaveToFixed adds the second one to this list, which is why
  // the count is checked afterwards.
  TIntList widths(0, 0);
  widths.Add(5);
  const String path = TempPath(".txt");
  grid->SaveToFixed(path, &widths);
  ASSERT_EQ(widths.Count(), 2);
  EXPECT_EQ(widths.Items(1), 6) << "the longest text of the column plus one";
  // Column 1 is 5 wide, so "abc" gains two spaces and "toolongtext" is cut to "toolo". Column 2 is
  // 6 wide, so the five Greek letters gain one space and "x" gains five.
  EXPECT_EQ(ReadBytes(path), "abc  Ωμέγα \r\ntoolox     \r\n") << "widths count characters";

  TIntList positions(0, 0);
  // The positions are given unsorted so that the sort LoadFromFixed does before cutting is tested.
  for (int p : {10, 1, 5}) positions.Add(p);
  WriteBytes(path, "ABCDEFGHIJKL\r\nab cdef\r\n");
  auto loaded = MakeGrid(3, 2);
  loaded->SaveFixedCells = false;
  loaded->LoadFromFixed(path, &positions, true, -1);
  EXPECT_EQ(positions.StrValue(), "1,5,10") << "the positions are sorted in place";
  EXPECT_EQ(loaded->ColCount(), 3);
  // Positions are 1-based character starts: the field from 1 takes characters 1 to 4, and the
  // field from 5 takes characters 5 to 9.
  EXPECT_EQ(loaded->Cells(1, 1), "ABCD");
  EXPECT_EQ(loaded->Cells(2, 1), "EFGHI");
  EXPECT_EQ(loaded->Cells(1, 2), "ab c") << "trimmed: nothing to trim inside";
  EXPECT_EQ(loaded->Cells(2, 2), "def");

  auto one = MakeGrid(3, 2);
  one->SaveFixedCells = false;
  // A MaxRows of 1 reads only the first line, where -1 above read every line.
  one->LoadFromFixed(path, &positions, true, 1);
  EXPECT_EQ(one->Cells(1, 2), "") << "MaxRows stops after that many lines";
  std::remove(path.c_str());
  EXPECT_THROW(one->LoadFromFixed(path, &positions, true, -1), ERivGridError);
}

TEST(AlignedText, ColumnsAlignAndMultiLineCellsContinueBelow) {
  auto grid = MakeGrid(3, 3);
  grid->SaveFixedCells = false;
  grid->Multilinecells = true;
  grid->SetCells(1, 1, "7");
  grid->SetCells(1, 2, "123");
  grid->SetCellAlignment(1, 1, taRightJustify);
  grid->SetCellAlignment(1, 2, taRightJustify);
  grid->SetCells(2, 1, "top\r\nmore");
  grid->SetCells(2, 2, "Ω");
  const String path = TempPath(".txt");
  grid->SaveToASCII(path);
  // Column 1 is 3 wide ("123") and right-justified, and column 2 is 4 wide ("more"). One space
  // follows each column, so each line is 9 characters. The cell's second line gets a file line of
  // its own, with column 1 blank.
  EXPECT_EQ(ReadBytes(path),
            "  7 top  \r\n"
            "    more \r\n"
            "123 Ω    \r\n");
  grid->AppendToASCII(path);
  // Two old lines of 11 bytes each put the old third line at byte 22. The appended copy's first
  // line follows it directly.
  EXPECT_EQ(ReadBytes(path).find("123 Ω    \r\n  7 top"), 22U) << "appended after the old lines";
  std::remove(path.c_str());
}

// Centring adds a space on both sides until the text is as wide as the column; then spaces
// fill the column and its one space after it.
TEST(AlignedText, CentringAddsASpaceOnBothSides) {
  auto grid = MakeGrid(1, 4);
  grid->SaveFixedCells = true;
  const char* texts[] = {"abcd", "a", "ab", "ß"};
  for (int r = 0; r < 4; ++r) {
    grid->SetCells(0, r, texts[r]);
    grid->SetCellAlignment(0, r, taCenter);
  }
  const String path = TempPath(".txt");
  grid->SaveToASCII(path);
  // The column is 4 wide from "abcd". "a" becomes " a " and then "  a  ", already 5. "ab" becomes
  // " ab " at 4, and one space fills it to 5. "ß" counts as one character, like "a".
  EXPECT_EQ(ReadBytes(path),
            "abcd \r\n"
            "  a  \r\n"
            " ab  \r\n"
            "  ß  \r\n");
  std::remove(path.c_str());
}

// Notes the screen cursor while the rows are written.
class CursorWatchingGrid : public TRivErodovOzar {
 public:
  using TRivErodovOzar::TRivErodovOzar;
  std::vector<TCursor> Seen;
  // Only the per-row state is recorded, so Seen holds one cursor for each row written.
  void ExportNotification(TGridExportState State, int) override {
    if (State == esExportNextRow) Seen.push_back(Screen->Cursor());
  }
};

TEST(AlignedText, TheHourglassShowsWhileTheTableIsWrittenAndGoesAfterIt) {
  std::unique_ptr<CursorWatchingGrid> grid(New<CursorWatchingGrid>(nullptr));
  grid->SetColCount(2);
  grid->SetRowCount(2);
  const String path = TempPath(".txt");
  grid->SaveToASCII(path);
  // Two rows give two notifications, and each one sees the hourglass.
  EXPECT_EQ(grid->Seen, std::vector<TCursor>(2, crHourGlass));
  EXPECT_EQ(Screen->Cursor(), crDefault);
  Screen->SetCursor(crHandPoint);
  // The folder does not exist, so the append fails, and it must still bring back the hand cursor
  // set just before.
  EXPECT_THROW(grid->AppendToASCII(::testing::TempDir() + "no/such/folder/a.txt"), Exception);
  EXPECT_EQ(Screen->Cursor(), crHandPoint) << "the cursor before is back also after an error";
  Screen->SetCursor(crDefault);
  std::remove(path.c_str());
}

// A cell text with line breaks keeps its row on one line of the file, and a character
// outside the Basic Multilingual Plane takes one place, as other readers count it.
TEST(FixedWidthText, EachRowIsOneLineOfCharactersAsOtherReadersCountThem) {
  auto grid = MakeGrid(3, 3);
  grid->SaveFixedCells = false;
  grid->SetCells(1, 1, "ab\r\ncd");
  grid->SetCells(2, 1, "x");
  grid->SetCells(1, 2, "a\xF0\x9F\x98\x80z");
  grid->SetCells(2, 2, "y");
  const String path = TempPath(".txt");
  // The script prints each CRLF-separated line's length in decoded characters and its text, and
  // drops the empty piece after the final CRLF.
  const String lines = R"(
import sys
for line in open(sys.argv[1], 'rb').read().decode('utf-8').split('\r\n')[:-1]:
    print(len(line), line)
)";
  TIntList widths(0, 0);
  grid->SaveToFixed(path, &widths);
  // In column 1, each line of the broken cell is 2 long, giving 3, but the second row's three
  // characters give 4. In column 2, one character gives 2.
  EXPECT_EQ(widths.StrValue(), "4,2") << "the longest line plus one";
  // Row 1 joins the broken cell as "ab cd", cuts it to "ab c" and adds "x ": 6 characters. In row
  // 2 the four-byte character counts as one.
  EXPECT_EQ(Python(lines, path), "6 ab cx \n6 a\xF0\x9F\x98\x80z y \n");
  grid->SaveToASCII(path);
  // Here column 1 is sized to the joined "ab cd" (5) plus a space, so each line is 6 plus 2.
  EXPECT_EQ(Python(lines, path), "8 ab cd x \n8 a\xF0\x9F\x98\x80z   y \n") << "without multi-line cells";

  TIntList positions(0, 0);
  // These positions cut one character, then two, then the rest, and the first character, four
  // bytes long, is taken whole.
  for (int p : {1, 2, 4}) positions.Add(p);
  WriteBytes(path, "\xF0\x9F\x98\x80" "abc\r\n");
  auto loaded = MakeGrid(3, 2);
  loaded->SaveFixedCells = false;
  loaded->LoadFromFixed(path, &positions, false, -1);
  EXPECT_EQ(loaded->Cells(1, 1), "\xF0\x9F\x98\x80");
  EXPECT_EQ(loaded->Cells(2, 1), "ab");
  std::remove(path.c_str());
}

}  // namespace
