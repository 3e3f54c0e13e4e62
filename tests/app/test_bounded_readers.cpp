// The program's readers of files a user picks, each against files far past its limit: one cell
// that never ends, one line of more cells than a grid may have columns, more lines than the
// reader needs, lines wider than the first (cells the grid does not take). Each file is its
// shape written out up to just past the limit, then a hole of 128 MiB (no disk, read as
// zeros, which continue the cell or line) that a bounded reader never reaches. Each reader
// refuses or stops at its limit, having read no more than the limit needs (bytes read by this
// process) and holding no more than a bound (peak resident memory), and its message names the
// limit. Readers covered:
//   - the batch reader (TZorvan::OpenBatchFile),
//   - the co-occurrence weights editor's "&Open weights" (species and site weights),
//   - the niche-overlap weights editor's "&Open weights",
//   - the size-overlap histogram editor's open (TSizeOverLapUD3::OpenHistogramFile),
//   - the chi-square expected-value file's open (TChiSquareOpts::OpenExpectedFile),
//   - the main window's File > Open of space- and comma-delimited text and of an Excel workbook,
//   - the grid's loaders: LoadFromCSV, its own text format (LoadFromFile), LoadFromXML and
//     LoadFromFixed;
// these last against the memory they may count on (a budget set in the test), the rows and
// columns an analysis takes, the longest cell and the longest line a grid loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "analysis/chi_square/ChiSquareOptions.h"
#include "analysis/niche_overlap/NicheOverlapUDefined.h"
#include "analysis/presence_absence/CoOccurrenceUDefined.h"
#include "analysis/size_overlap/SizeOverlapUDefined3.h"
#include "classlib/AvailableMemory.h"
#include "classlib/Exceptions.h"
#include "grid/base/RivObjLists.h"
#include "grid/exchange/GridReadLimits.h"
#include "support/PeakMemory.h"
#include "support/ProgramFixture.h"

namespace {

constexpr uint64_t kBeyondTheLimit = uint64_t{128} << 20;

// Text, then the hole.
void WriteWithAHole(const std::filesystem::path& Path, const std::string& Text) {
  std::ofstream(Path, std::ios::binary) << Text;
  std::filesystem::resize_file(Path, Text.size() + kBeyondTheLimit);
}

std::string RepeatedText(const std::string& Piece, size_t Times) {
  std::string text;
  text.reserve(Piece.size() * Times);
  for (size_t i = 0; i < Times; ++i) text += Piece;
  return text;
}

class BoundedReaders : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    folder_ = std::filesystem::temp_directory_path() / ("zorvan_bounded_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    Application->Hooks.Messages.clear();
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    ProgramTest::TearDown();
  }
  std::filesystem::path folder_;
};

// What a reader said: its returned reason, its message boxes or the error it raised.
using TBoundedReader = std::function<String(const String& FileName)>;

String SaidBy(const TBoundedReader& Reader, const String& FileName) {
  String said;
  try {
    said = Reader(FileName);
  } catch (const Exception& e) {
    said = e.Message;
  }
  for (const String& m : Application->Hooks.Messages) said += (said.empty() ? "" : " | ") + m;
  Application->Hooks.Messages.clear();
  return said;
}

// The grid's four text loaders; the fixed-width one cuts its fields at 1 and SecondField.
struct TGridLoaders {
  TBoundedReader Csv, OwnText, Xml, Fixed;
};

TGridLoaders GridLoaders(TRivErodovOzar* Grid, int SecondField) {
  return {[Grid](const String& F) {
            Grid->LoadFromCSV(F, -1);
            return String();
          },
          [Grid](const String& F) {
            Grid->LoadFromFile(F);
            return String();
          },
          [Grid](const String& F) {
            Grid->LoadFromXML(F);
            return String();
          },
          [Grid, SecondField](const String& F) {
            TIntList positions(0, 0);
            positions.Add(1);
            positions.Add(SecondField);
            Grid->LoadFromFixed(F, &positions);
            return String();
          }};
}

TEST_F(BoundedReaders, EachStopsAtItsLimitHavingReadNoMoreThanItNeeds) {
  const TBoundedReader batch = [](const String& F) {
    Zorvan->FileName = F;
    return Zorvan->OpenBatchFile();
  };
  const TBoundedReader species = [](const String& F) {
    CoOccurrenceUserDefined->OpenWeightsFile(CoOccurrenceUserDefined->SpeciesWeightsGrid, F);
    return String();
  };
  const TBoundedReader sites = [](const String& F) {
    CoOccurrenceUserDefined->OpenWeightsFile(CoOccurrenceUserDefined->SitesWeightsGrid, F);
    return String();
  };
  const TBoundedReader niche = [](const String& F) {
    NicheOverlapUserDefined->OpenWeightsFile(F);
    return String();
  };
  const TBoundedReader histogram = [](const String& F) {
    SizeOverLapUD3->OpenHistogramFile(F);
    return String();
  };
  const TBoundedReader expected = [](const String& F) {
    ChiSquareOpts->OpenExpectedFile(F);
    return String();
  };
  const std::string oneCell = "species";  // the hole continues the cell
  const std::string wideLine = "t" + RepeatedText(" 1", 440001);  // one column too many, then the hole
  const std::string rowsPastTheMatrix = "t 1\r\n" + RepeatedText("a 1\r\n", 20);
  // Lines just within a line's limit, wider than the first: their cells are not in the grid.
  const std::string wideLines = "t 1\r\n" + RepeatedText(RepeatedText(" ", 439999) + "\r\n", 6);
  struct TCase {
    const char* name;
    const TBoundedReader* reader;
    std::string text;
    String said;          // what the message holds
    uint64_t mostRead;    // bytes read beyond the text
    uint64_t mostMemory;  // peak resident bytes added
  } cases[] = {
      {"batch, one cell", &batch, oneCell, "Error opening file: a cell has more than 32,767 characters.", 1 << 20, 8 << 20},
      {"batch, one line", &batch, wideLine, "Error opening file: it has more than 440,000 columns.", 1 << 20, 48 << 20},
      {"batch, many lines", &batch, "t a\r\n" + RepeatedText("a 1\r\n", 440001),
       "Error opening file: it has more than 440,000 rows.", 1 << 20, 48 << 20},
      {"species weights, one cell", &species, oneCell, "a cell has more than 32,767 characters.", 1 << 20, 8 << 20},
      {"species weights, one line", &species, wideLine, "it has more than 440,000 columns.", 1 << 20, 48 << 20},
      {"species weights, many lines", &species, rowsPastTheMatrix, "Weights row count must = MainGrid row count.",
       1 << 20, 8 << 20},
      {"species weights, wide lines", &species, wideLines, "Weights row count must = MainGrid row count.", 1 << 20,
       8 << 20},
      {"site weights, many lines", &sites, rowsPastTheMatrix, "Weights row count must = MainGrid col count.", 1 << 20,
       8 << 20},
      {"niche weights, one cell", &niche, oneCell, "a cell has more than 32,767 characters.", 1 << 20, 8 << 20},
      {"niche weights, many lines", &niche, rowsPastTheMatrix, "Weights row count must = MainGrid col count.", 1 << 20,
       8 << 20},
      {"histogram, one cell", &histogram, oneCell, "a cell has more than 32,767 characters.", 1 << 20, 8 << 20},
      {"histogram, wide lines", &histogram, wideLines, "a cell has more than 32,767 characters.", 1 << 20, 8 << 20},
      {"histogram, many lines", &histogram, "t 1\r\n" + RepeatedText("a 1\r\n", 241102),
       "Histogram row count must be < 241101.", 1 << 20, 64 << 20},
      {"expected values, one cell", &expected, oneCell, "cells of the expected matrix can be.", 2 << 20, 8 << 20},
      {"expected values, many lines", &expected, rowsPastTheMatrix, "", 1 << 20, 8 << 20},
  };
  const std::filesystem::path path = folder_ / "huge.txt";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteWithAHole(path, c.text);
    String said;
    const uint64_t before = BytesReadByProcess();
    const uint64_t memory = PeakMemoryRise([&] { said = SaidBy(*c.reader, path.string()); });
    const uint64_t read = BytesReadByProcess() - before;
    EXPECT_NE(said.find(c.said), String::npos) << said;
    EXPECT_LT(read, c.text.size() + c.mostRead);
    if (PeakMemoryMeasurable()) {
      EXPECT_LT(memory, c.mostMemory);
    }
  }
}

// The main window's opens and the grid's loaders, each refusing a file past its limit with the
// file and the limit named, having read no more than the limit needs and with the matrix as it
// was.
TEST_F(BoundedReaders, OpensAndGridLoadersRefuseBeforeReadingPastTheirLimit) {
  TRivErodovOzar* grid = Zorvan->MainGrid;
  const auto openWith = [](TMenuItem* Item) {
    return TBoundedReader([Item](const String& F) {
      Application->Hooks.FileDialog = [F](TCommonDialog* d) {
        dynamic_cast<TOpenDialog*>(d)->FileName = F;
        return true;
      };
      Item->Click();
      return String();
    });
  };
  const TBoundedReader spaces = openWith(Zorvan->Spacedelimitedtext1);
  const TBoundedReader commas = openWith(Zorvan->Commadelimitedtxt1);
  const TBoundedReader workbook = openWith(Zorvan->Excelxls1);
  const TGridLoaders loaders = GridLoaders(grid, 5);
  const TBoundedReader &csv = loaders.Csv, &ownText = loaders.OwnText, &xml = loaders.Xml, &fixed = loaders.Fixed;
  constexpr uint64_t kMB = 1 << 20;
  const std::string signature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  struct TCase {
    const char* name;
    const TBoundedReader* reader;
    std::string text;
    uint64_t memory;      // the memory the readers may count on
    String said;          // what the message holds after the file's name
    uint64_t mostRead;    // bytes read beyond the text
    uint64_t mostMemory;  // peak resident bytes added
  } cases[] = {
      {"File > Open, one cell", &spaces, "species", 1024 * kMB, "a cell has more than 32,767 characters.", kMB, 8 * kMB},
      {"File > Open, one line", &commas, "t" + RepeatedText(",1", 440001), 1024 * kMB,
       "it has more than 440,000 columns.", kMB, 16 * kMB},
      {"File > Open, many lines", &spaces, "t a\r\n" + RepeatedText("a 1\r\n", 440001), 1024 * kMB,
       "it has more than 440,000 rows.", kMB, 16 * kMB},
      {"File > Open, past the memory", &spaces, "t a\r\n", 64 * kMB,
       "it is larger than the memory available can load.", 64 << 10, 8 * kMB},
      {"Excel open, past the memory", &workbook, signature, 64 * kMB,
       "it is larger than the memory available can load.", 64 << 10, 8 * kMB},
      {"LoadFromCSV, one line", &csv, "species", 1024 * kMB, "a line of it is longer than 16 MB.", 17 * kMB, 48 * kMB},
      {"LoadFromCSV, many lines", &csv, RepeatedText("a\r\n", 8388609), 512 * kMB,
       "it has more lines than the memory available can hold as rows.", kMB, 96 * kMB},
      {"LoadFromCSV, past the memory", &csv, "a,b\r\n", 64 * kMB, "it is larger than the memory available can load.",
       64 << 10, 8 * kMB},
      {"own text format, one line", &ownText, "2,2\r\n0,0,species", 1024 * kMB, "a line of it is longer than 16 MB.",
       17 * kMB, 48 * kMB},
      {"XML, past the memory", &xml, "<?xml version=\"1.0\"?><r>", 64 * kMB,
       "it is larger than the memory available can load.", 64 << 10, 8 * kMB},
      {"fixed width, one line", &fixed, "species", 1024 * kMB, "a line of it is longer than 16 MB.", 17 * kMB, 48 * kMB},
  };
  // Named as a workbook, which the Excel open asks for; the other readers take any name.
  const std::filesystem::path path = folder_ / "huge.xls";
  const auto matrix = [grid] {
    String all = IntToStr(grid->RowCount()) + "x" + IntToStr(grid->ColCount()) + ":" + Zorvan->FileName;
    for (int r = 0; r < grid->RowCount(); ++r)
      for (int c = 0; c < grid->ColCount(); ++c) all += "|" + grid->Cells(c, r);
    return all;
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteWithAHole(path, c.text);
    const String before = matrix();
    MemoryBudget = c.memory;
    String said;
    const uint64_t readBefore = BytesReadByProcess();
    const uint64_t memory = PeakMemoryRise([&] { said = SaidBy(*c.reader, path.string()); });
    const uint64_t read = BytesReadByProcess() - readBefore;
    MemoryBudget = 0;
    EXPECT_NE(said.find("\"" + path.string() + "\": " + c.said), String::npos) << said;
    EXPECT_LT(read, c.text.size() + c.mostRead);
    if (PeakMemoryMeasurable()) {
      EXPECT_LT(memory, c.mostMemory);
    }
    EXPECT_TRUE(matrix() == before) << "the matrix changed";
  }
  Application->Hooks.FileDialog = nullptr;
}

// The matrix open holds a cell to its characters, however the file writes them: quoted, with
// its quotes doubled, or in letters of more than one byte. A cell at the limit opens whole; one
// character more is refused, naming the file and the limit, the matrix as it was.
TEST_F(BoundedReaders, MatrixOpenCountsACellsCharactersNotItsBytes) {
  TRivErodovOzar* grid = Zorvan->MainGrid;
  const auto repeated = [](const std::string& Piece, size_t Times) { return RepeatedText(Piece, Times); };
  const struct {
    const char* name;
    std::string field;
    size_t characters;  // of the cell read; 0 for a refused file
  } cases[] = {
      {"quoted", "\"" + repeated("x", 32767) + "\"", 32767},
      {"quotes doubled", "\"" + repeated("\"\"", 32767) + "\"", 32767},
      {"two-byte letters", repeated("\xC3\xA9", 32767), 32767},
      {"quoted, one more", "\"" + repeated("x", 32768) + "\"", 0},
      {"two-byte letters, one more", repeated("\xC3\xA9", 32768), 0},
  };
  const std::filesystem::path path = folder_ / "cell.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(path, std::ios::binary) << "t,a\r\ns," + c.field + "\r\n";
    Zorvan->New1Click(Zorvan);
    grid->SetCells(1, 1, "before");
    Application->Hooks.FileDialog = [&path](TCommonDialog* d) {
      dynamic_cast<TOpenDialog*>(d)->FileName = path.string();
      return true;
    };
    String said;
    try {
      Zorvan->Commadelimitedtxt1->Click();
    } catch (const Exception& e) {
      said = e.Message;
    }
    Application->Hooks.FileDialog = nullptr;
    if (c.characters > 0) {
      EXPECT_EQ(said, "");
      EXPECT_EQ(Utf8ToWide(grid->Cells(1, 1)).size(), c.characters);
    } else {
      EXPECT_EQ(said, "Cannot open file \"" + path.string() + "\": a cell has more than 32,767 characters.");
      EXPECT_EQ(grid->Cells(1, 1), "before");
    }
  }
}

}  // namespace

namespace {

// A line break inside a quoted cell belongs to the cell: a matrix of as many data rows as the
// limit allows opens whole however its cells break their lines, and one row more is refused.
TEST_F(BoundedReaders, MatrixOpenCountsRowsNotTheLineBreaksInsideCells) {
  TRivErodovOzar* grid = Zorvan->MainGrid;
  const struct {
    const char* name;
    std::string lineBreak;  // inside every data cell
    size_t rows;            // data rows of the file
    bool opens;
  } cases[] = {
      {"CR LF in cells, at the limit", "\r\n", 440000, true},
      {"LF in cells, at the limit", "\n", 440000, true},
      {"CR LF in cells, one row more", "\r\n", 440001, false},
  };
  const std::filesystem::path path = folder_ / "breaks.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(path, std::ios::binary) << "t,a\r\n" + RepeatedText("s,\"x" + c.lineBreak + "y\"\r\n", c.rows);
    Zorvan->New1Click(Zorvan);
    const int rowsBefore = grid->RowCount();
    Application->Hooks.FileDialog = [&path](TCommonDialog* d) {
      dynamic_cast<TOpenDialog*>(d)->FileName = path.string();
      return true;
    };
    const String said = SaidBy(
        [](const String&) {
          Zorvan->Commadelimitedtxt1->Click();
          return String();
        },
        path.string());
    Application->Hooks.FileDialog = nullptr;
    if (c.opens) {
      EXPECT_EQ(said, "");
      EXPECT_EQ(grid->RowCount(), static_cast<int>(c.rows) + 1);
      EXPECT_EQ(grid->Cells(1, static_cast<int>(c.rows)), "x\r\ny");
    } else {
      EXPECT_EQ(said, "Cannot open file \"" + path.string() + "\": it has more than 440,000 rows.");
      EXPECT_EQ(grid->RowCount(), rowsBefore);
    }
  }
}

// The batch reader and the weights readers (the co-occurrence and niche-overlap weights and the
// size-overlap histogram) hold a cell to its characters as the matrix open does: letters of
// several bytes, quoted or not, and doubled quotes each count one.
TEST_F(BoundedReaders, BatchAndWeightsReadersCountACellsCharactersNotItsBytes) {
  struct TReader {
    const char* name;
    std::function<void(const String& FileName)> open;
    std::function<TStringGrid*()> grid;
  };
  const TReader readers[] = {
      {"batch", [](const String& F) {
         Zorvan->FileName = F;
         const String why = Zorvan->OpenBatchFile();
         if (!why.empty()) throw Exception(why);
       },
       [] { return static_cast<TStringGrid*>(Zorvan->MainGrid); }},
      {"species weights",
       [](const String& F) { CoOccurrenceUserDefined->OpenWeightsFile(CoOccurrenceUserDefined->SpeciesWeightsGrid, F); },
       [] { return CoOccurrenceUserDefined->SpeciesWeightsGrid; }},
      {"niche weights", [](const String& F) { NicheOverlapUserDefined->OpenWeightsFile(F); },
       [] { return NicheOverlapUserDefined->SitesWeightsGrid; }},
      {"histogram", [](const String& F) { SizeOverLapUD3->OpenHistogramFile(F); },
       [] { return SizeOverLapUD3->SpeciesHistogramGrid; }},
  };
  const struct {
    const char* name;
    std::string field;
    bool read;  // the cell is read whole; otherwise the file is refused
  } fields[] = {
      {"two-byte letters", RepeatedText("\xC3\xA9", 32767), true},
      {"three-byte letters, quoted", "\"" + RepeatedText("\xE2\x82\xAC", 32767) + "\"", true},
      {"quotes doubled", "\"" + RepeatedText("\"\"", 32767) + "\"", true},
      {"two-byte letters, one more", RepeatedText("\xC3\xA9", 32768), false},
      {"quoted, one more", "\"" + RepeatedText("x", 32768) + "\"", false},
  };
  const std::filesystem::path path = folder_ / "cell.txt";
  for (const TReader& reader : readers) {
    for (const auto& f : fields) {
      SCOPED_TRACE(std::string(reader.name) + ", " + f.name);
      // Every cell followed by a blank, as the niche-overlap weights are written.
      std::ofstream(path, std::ios::binary) << "t w \r\ns " + f.field + " \r\n";
      Zorvan->MainGrid->SetRowCount(2);
      Zorvan->MainGrid->SetColCount(2);
      const String said = SaidBy(
          [&reader](const String& F) {
            reader.open(F);
            return String();
          },
          path.string());
      if (f.read) {
        EXPECT_EQ(said, "");
        EXPECT_EQ(Utf8ToWide(reader.grid()->Cells(1, 1)).size(), 32767u);
      } else {
        EXPECT_NE(said.find("a cell has more than 32,767 characters."), String::npos) << said;
      }
    }
  }
}

// The expected-value reader holds every cell of a line to its characters, not the line to a
// count of bytes: a line whose cells are all full of letters of three or four bytes reads whole,
// and a cell of one character more is refused with the grid as it was.
TEST_F(BoundedReaders, ExpectedValuesReaderCountsACellsCharactersNotItsBytes) {
  TStringGrid* grid = ChiSquareOpts->ExpectedGrid;
  // Code points of UTF-8 text: every byte that is not a continuation byte.
  const auto letters = [](const String& Text) {
    return std::count_if(Text.begin(), Text.end(), [](char b) { return (static_cast<unsigned char>(b) & 0xC0) != 0x80; });
  };
  const std::string threeByte = RepeatedText("\xE2\x82\xAC", 32767), fourByte = RepeatedText("\xF0\x9F\x98\x80", 32767);
  const struct {
    const char* name;
    std::string line;
    bool read;  // every cell is read whole; otherwise the file is refused
  } lines[] = {
      {"three-byte letters", threeByte + " " + threeByte + " " + threeByte, true},
      {"four-byte letters, quoted", "\"" + fourByte + "\" \"" + fourByte + "\" \"" + fourByte + "\"", true},
      {"quotes doubled", RepeatedText("\"" + RepeatedText("\"\"", 32767) + "\" ", 2) + fourByte, true},
      {"four-byte letters, one more", "1 " + fourByte + "\xF0\x9F\x98\x80 1", false},
      {"quoted, one more", "\"" + RepeatedText("x", 32768) + "\" 1 1", false},
  };
  const std::filesystem::path path = folder_ / "expected.txt";
  for (const auto& l : lines) {
    SCOPED_TRACE(l.name);
    std::ofstream(path, std::ios::binary) << l.line + "\r\n";
    grid->SetRowCount(1);
    grid->SetColCount(3);
    for (int c = 0; c < 3; ++c) grid->SetCells(c, 0, "7");
    const String said = SaidBy(
        [](const String& F) {
          ChiSquareOpts->OpenExpectedFile(F);
          return String();
        },
        path.string());
    if (l.read) {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_NE(said.find("a cell has more than 32,767 characters."), String::npos) << said;
    }
    for (int c = 0; c < 3; ++c) EXPECT_EQ(letters(grid->Cells(c, 0)), l.read ? 32767 : 1) << c;
  }
}

// UTF-16 text: a grid loader counts its lines as the lines it loads, a CR LF or an LF of 16-bit
// units being one line end, in either byte order, with a byte-order mark or (XML) without one.
// A file of as many lines as the memory holds rows loads; one line more is refused.
TEST_F(BoundedReaders, GridLoadersCountAUtf16LineEndOnce) {
  TRivErodovOzar* grid = Zorvan->MainGrid;
  const TGridLoaders loaders = GridLoaders(grid, 3);
  const TBoundedReader &csv = loaders.Csv, &ownText = loaders.OwnText, &xml = loaders.Xml, &fixed = loaders.Fixed;
  constexpr uint64_t kMemory = 64 << 10;
  constexpr size_t kLines = kMemory / GridRead::kRowBytes;
  // The text's 8-bit characters as 16-bit units.
  const auto utf16 = [](const std::string& Text, bool BigEndian, bool Mark) {
    std::string bytes = Mark ? (BigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (const char ch : Text) bytes += BigEndian ? std::string{'\0', ch} : std::string{ch, '\0'};
    return bytes;
  };
  // A file of Lines lines for each loader.
  const auto csvLines = [](size_t Lines, const std::string& End) { return RepeatedText("a,b" + End, Lines); };
  const auto ownLines = [](size_t Lines, const std::string& End) {
    return "2,2" + End + RepeatedText("0,0,a" + End, Lines - 1);
  };
  const auto fixedLines = [](size_t Lines, const std::string& End) { return RepeatedText("abc" + End, Lines); };
  const auto xmlLines = [](size_t Lines, const std::string& End) {
    return "<r>" + End + RepeatedText("<a/>" + End, Lines - 2) + "</r>";
  };
  using TLines = std::function<std::string(size_t Lines, const std::string& End)>;
  const struct {
    const char* name;
    const TBoundedReader* reader;
    TLines lines;
    std::string end;
    bool bigEndian, mark;
  } cases[] = {
      {"LoadFromCSV, CR LF, little-endian", &csv, csvLines, "\r\n", false, true},
      {"LoadFromCSV, CR LF, big-endian", &csv, csvLines, "\r\n", true, true},
      {"LoadFromCSV, LF, little-endian", &csv, csvLines, "\n", false, true},
      {"LoadFromCSV, LF, big-endian", &csv, csvLines, "\n", true, true},
      {"own text format, CR LF, little-endian", &ownText, ownLines, "\r\n", false, true},
      {"fixed width, CR LF, big-endian", &fixed, fixedLines, "\r\n", true, true},
      {"XML, CR LF, little-endian", &xml, xmlLines, "\r\n", false, true},
      {"XML without a mark, CR LF, little-endian", &xml, xmlLines, "\r\n", false, false},
      {"XML without a mark, CR LF, big-endian", &xml, xmlLines, "\r\n", true, false},
  };
  const std::filesystem::path path = folder_ / "unicode.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const size_t lines : {kLines, kLines + 1}) {
      std::ofstream(path, std::ios::binary) << utf16(c.lines(lines, c.end), c.bigEndian, c.mark);
      MemoryBudget = kMemory;
      const String said = SaidBy(*c.reader, path.string());
      MemoryBudget = 0;
      if (lines == kLines) {
        EXPECT_EQ(said, "");
      } else {
        EXPECT_EQ(said, "Cannot open file \"" + path.string() +
                            "\": it has more lines than the memory available can hold as rows.");
      }
    }
  }
}

}  // namespace
