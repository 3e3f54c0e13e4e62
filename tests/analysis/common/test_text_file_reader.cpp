// One decoding of a text file for every reader of the program's own text files: the decoder a
// piece at a time, and every reader given the same text plain, with a UTF-8 mark, as UTF-16 in
// either byte order and with LF line ends.
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "analysis/chi_square/ChiSquareOptions.h"
#include "classlib/TextFileReader.h"
#include "analysis/niche_overlap/NicheOverlapUDefined.h"
#include "analysis/presence_absence/CoOccurrenceUDefined.h"
#include "analysis/size_overlap/SizeOverlapUDefined3.h"
#include "app/ZorvanMain.h"
#include "classlib/SysUtils.h"
#include "grid/exchange/GridCSV.h"
#include "support/ProgramFixture.h"

namespace {

std::filesystem::path TempFile(const std::string& Name) {
  return std::filesystem::temp_directory_path() / ("zorvan-text-" + std::to_string(::getpid()) + "-" + Name);
}

void WriteBytes(const std::filesystem::path& Path, const std::string& Bytes) {
  std::ofstream(Path, std::ios::binary) << Bytes;
}

std::string Utf16(const String& Utf8, bool BigEndian) {
  std::string out = BigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : Utf8ToWide(Utf8)) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += BigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

TEST(TextFileReader, GivesWhatTheWholeFileDecodingGivesPieceByPiece) {
  // A pair of UTF-16 halves across the reader's 64 KiB pieces, an odd last byte, marks, and
  // plain bytes that are not UTF-8 (kept as they are).
  String long_text(32766, 'a');
  long_text += "\xF0\x9D\x84\x9E b\r\n\xC3\xA9";
  const std::string files[] = {Utf16(long_text, false), Utf16(long_text, true), Utf16("x y", false) + "z",
                               "\xEF\xBB\xBF" + long_text, "plain \xE9 1\r\n", "", "\xFF", "\xEF\xBB"};
  int k = 0;
  for (const std::string& bytes : files) {
    SCOPED_TRACE(k);
    const auto path = TempFile("piece" + std::to_string(k++));
    WriteBytes(path, bytes);
    String storage;
    EXPECT_EQ(ReadTextFile(path.string()), String(GridCSV::DecodeText(bytes, storage)));
    std::filesystem::remove(path);
  }
  EXPECT_THROW(ReadTextFile(TempFile("missing").string()), EFOpenError);
}

// The cells of a grid and the messages shown, as a reader left them.
struct Outcome {
  std::vector<std::vector<String>> cells;
  std::vector<String> messages;
  bool operator==(const Outcome&) const = default;
};

Outcome Snapshot(const TStringGrid* Grid) {
  Outcome o;
  for (int r = 0; r < Grid->RowCount(); ++r) {
    o.cells.emplace_back();
    for (int c = 0; c < Grid->ColCount(); ++c) o.cells.back().push_back(Grid->Cells(c, r));
  }
  o.messages = Application->Hooks.Messages;
  return o;
}

using EveryTextReader = ProgramTest;

TEST_F(EveryTextReader, UnicodeMarkedAndLfFilesReadAsThePlainFile) {
  struct Reader {
    const char* name;
    const char* text;  // lines ended by CR LF
    const char* firstValue;  // cell (1, 1) after reading the whole text
    std::function<const TStringGrid*(const String&)> read;
  };
  const Reader readers[] = {
      {"co-occurrence weights", "Sites Weights\r\ns1 0.5\r\ns2 2\r\n", "0.5",
       [](const String& f) {
         CoOccurrenceUserDefined->OpenWeightsFile(CoOccurrenceUserDefined->SitesWeightsGrid, f);
         return CoOccurrenceUserDefined->SitesWeightsGrid;
       }},
      {"niche-overlap weights", "Sites Weights \r\ns1 0.5 \r\ns2 2 \r\n", "0.5",
       [](const String& f) {
         NicheOverlapUserDefined->OpenWeightsFile(f);
         return NicheOverlapUserDefined->SitesWeightsGrid;
       }},
      {"size-overlap histogram", "Species Size Weight \r\nsp1 1.5 1 \r\nsp2 2 1 \r\n", "1.5",
       [](const String& f) {
         SizeOverLapUD3->OpenHistogramFile(f);
         return SizeOverLapUD3->SpeciesHistogramGrid;
       }},
      {"chi-square expected matrix", "e c1 c2\r\nr1 1.5 2\r\nr2 3 4\r\n", "1.5",
       [](const String& f) {
         ChiSquareOpts->OpenExpectedFile(f);
         return ChiSquareOpts->ExpectedGrid;
       }},
      {"batch file", "species s1 s2\r\na 1 0\r\nb 0 1\r\n", "1",
       [](const String& f) {
         Zorvan->FileName = f;
         Zorvan->OpenBatchFile();
         return Zorvan->MainGrid;
       }},
  };
  // Each read on a data grid of 2 sites and 2 species.
  const auto path = TempFile("reader.txt");
  for (const Reader& reader : readers) {
    const String full = reader.text;
    const String oneLine = full.substr(0, full.find("\r\n") + 2);
    for (const String& text : {full, oneLine}) {
      auto read = [&](const std::string& bytes) {
        Zorvan->MainGrid->SetColCount(3);
        Zorvan->MainGrid->SetRowCount(3);
        Application->Hooks.Messages.clear();
        WriteBytes(path, bytes);
        return Snapshot(reader.read(path.string()));
      };
      const Outcome plain = read(text);
      if (text == full) {
        SCOPED_TRACE(reader.name);
        ASSERT_GE(plain.cells.size(), 2u);
        ASSERT_GE(plain.cells[1].size(), 2u);
        EXPECT_EQ(plain.cells[1][1], reader.firstValue);
      }
      String lf = text;
      for (size_t at; (at = lf.find("\r\n")) != String::npos;) lf.erase(at, 1);
      const std::pair<const char*, std::string> variants[] = {{"UTF-8 with a mark", "\xEF\xBB\xBF" + text},
                                                              {"UTF-16 little endian", Utf16(text, false)},
                                                              {"UTF-16 big endian", Utf16(text, true)},
                                                              {"LF line ends", lf}};
      for (const auto& [name, bytes] : variants) {
        SCOPED_TRACE(String(reader.name) + ", " + name + (text == oneLine ? ", one line" : ""));
        EXPECT_EQ(read(bytes), plain);
      }
    }
  }
  std::filesystem::remove(path);
}

}  // namespace
