// Every writer of the grid read back by its reader, as properties over random grids (empty cells
// anywhere, hostile texts and numbers, hidden rows and columns, a merged block, widths and
// heights): what comes back is the grid's cells in their places, and the widths, heights and
// settings where the format keeps them. The pairs:
//   delimited      SaveToCSV / LoadFromCSV, every delimiter of the detector's list and the blank,
//                  with AlwaysQuotes, QuoteEmptyCells off, JavaCSV, Multilinecells, Unicode and
//                  SaveHiddenCells (AppendToCSV / InsertFromCSV: the same encoder and reader)
//   text file      SaveToFile / LoadFromFile, with and without SaveHiddenCells, Unicode
//   text stream    SaveToStream / LoadFromStream, with and without SaveFixedCells
//   binary         SaveToBinFile / LoadFromBinFile and SaveToBinStream / LoadFromBinStream,
//                  with cell colours, font styles and alignments
//   clipboard text CopyToClipBoard / PasteFromClipboard (tab-separated text)
//   fixed width    SaveToFixed / LoadFromFixed, with and without SaveHiddenCells
//   aligned text   SaveToASCII, read back by LoadFromFixed at the columns it lays out
//   XML            SaveToXML / LoadFromXML, default and named fields, with and without
//                  ExportEmptyCells
//   print settings SavePrintSettings / LoadPrintSettings
//   column states  ColumnStatesToString / StringToColumnStates
//   column sizes   SaveColSizes / LoadColSizes in an INI file
//   column order   SaveColPositions / LoadColPositions in an INI file (the arrangement of moved
//                  columns)
// Elsewhere: the visual-properties file (test_settings_files.cpp), the clipboard's own cell
// format and drag and drop (test_clipboard.cpp, test_grid_drag_drop.cpp), the workbook bridge
// and the program's files (tests/app/test_round_trips.cpp). HTML (SaveToHTML, the clipboard's HTML) and the office
// and database automation have no reader here.
//
// What a format cannot keep, each pair's Fit says (the text is put through it before saving):
//   delimited      a #11 (vertical tab) in a text, and any line break, come back as CR LF; with
//                  JavaCSV a "~" is a line break and a text that is exactly "^" is empty
//   text formats   a text holding a line break turns its TABs into CRs, and a CR without a
//                  LF after it into a TAB; a #8 reads back as a LF (the generator makes none:
//                  OwnTextFormat.MultiLineCellsAndTheirDocumentedLimits shows it)
//   fixed, aligned no line breaks, and no blanks at a text's ends (the reader trims the padding)
//   XML            control characters other than TAB, LF and CR are left out; a text that is
//                  exactly two double quotes reads back empty (QuoteEmptyCells); a merged
//                  block keeps its text in its first shown cell only; without ExportEmptyCells
//                  and without a row that fills every named column, the named columns keep
//                  their order only as far as the rows give it
//   clipboard text a TAB splits a cell, so it is left out; a #11 and any line break come back
//                  as CR LF
//   all but binary merged blocks come back as plain cells; hidden rows are not written, hidden
//                  columns only with SaveHiddenCells; heights only the binary format keeps
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "classlib/Clipbrd.h"
#include "classlib/IniFiles.h"
#include "classlib/Streams.h"
#include "grid/print/PrintSettings.h"
#include "support/RandomGrids.h"
#include "ExchangeFixture.h"

namespace {

using namespace exchange;
using namespace roundtrip;

// A grid to read into: no fixed cells, one cell, nothing hidden.
std::unique_ptr<TRivErodovOzar> Target() {
  auto g = MakeGrid(1, 1);
  g->SetFixedRows(0);
  g->SetFixedCols(0);
  return g;
}

TTable Read(TRivErodovOzar& G, bool BlockOnce = false) { return ShownTexts(G, false, BlockOnce); }

String Replaced(String S, char From, const String& To) {
  String out;
  for (char c : S) {
    if (c == From) out += To;
    else out += c;
  }
  return out;
}

String WithoutBreaks(const String& S) { return Replaced(Replaced(Replaced(S, '\r', " "), '\n', " "), '\v', " "); }

String Trimmed(const String& S) { return Trim(S); }

TEST(RoundTripProperties, DelimitedFiles) {
  const String path = TempPath(".csv");
  for (char delimiter : {',', ';', '#', '\t', '|', '@', '*', '-', '+', '&', ' '}) {
    CheckProperty(std::string("delimiter ") + (delimiter == '\t' ? String("TAB") : String(1, delimiter)), [&] {
      const TGridShape shape = *GridShapes();
      const bool java = *AnyInRange(0, 4) == 0;
      const bool always = *rc::gen::arbitrary<bool>();
      const bool quoteEmpty = *rc::gen::arbitrary<bool>();
      const bool multi = *rc::gen::arbitrary<bool>();
      const bool unicode = *rc::gen::arbitrary<bool>();
      const bool hidden = *rc::gen::arbitrary<bool>();
      auto fit = [java](const String& S) {
        if (!java) return S;
        return S == "^" ? String() : Replaced(S, '~', "-");
      };
      auto src = BuildGrid(shape, fit);
      src->FDelimiter = delimiter;
      src->JavaCSV = java;
      src->AlwaysQuotes = always;
      src->QuoteEmptyCells = quoteEmpty;
      src->Multilinecells = multi;
      src->SaveHiddenCells = hidden;
      src->SaveToCSV(path, unicode);
      auto dst = Target();
      dst->FDelimiter = delimiter;
      dst->JavaCSV = java;
      dst->LoadFromCSV(path, -1);
      TTable expected = ShownTexts(*src, hidden);
      for (auto& row : expected)
        for (String& t : row) t = CrLfBreaks(java ? t : Replaced(t, '\v', "\r\n"));
      RC_ASSERT(Differences(expected, Read(*dst)) == std::vector<String>{});
      RC_ASSERT(dst->RowCount() == src->RowCount());
      RC_ASSERT(dst->LoadWarning() == String());
    }, 25);
  }
  std::remove(path.c_str());
}

// A text holding a line break has its TABs read back as CRs, and a CR without a LF as a TAB.
String TextFormatFit(const String& S) {
  return S.find_first_of("\r\n") != String::npos ? CrLfBreaks(Replaced(S, '\t', " ")) : S;
}

TEST(RoundTripProperties, OwnTextFormat) {
  const String path = TempPath(".txt");
  CheckProperty("file", [&] {
    const TGridShape shape = *GridShapes();
    const bool hidden = *rc::gen::arbitrary<bool>();
    auto src = BuildGrid(shape, TextFormatFit);
    src->SaveHiddenCells = hidden;
    src->SaveToFile(path, *rc::gen::arbitrary<bool>());
    auto dst = Target();
    dst->Multilinecells = true;
    dst->LoadFromFile(path);
    RC_ASSERT(Differences(ShownTexts(*src, hidden), Read(*dst)) == std::vector<String>{});
    RC_ASSERT(dst->RowCount() == src->RowCount());
    if (!hidden)
      for (int c = 0; c < src->ColCount(); ++c) RC_ASSERT(dst->ColWidths(c) == src->ColWidths(c));
  });
  CheckProperty("stream", [&] {
    const TGridShape shape = *GridShapes();
    auto src = BuildGrid(shape, TextFormatFit);
    // Without SaveFixedCells the stream holds the cells after the fixed ones, read back into a
    // grid with as many fixed rows and columns.
    const bool fixedToo = *rc::gen::arbitrary<bool>();
    src->SaveFixedCells = fixedToo;
    TMemoryStream s;
    src->SaveToStream(&s);
    s.SetPosition(0);
    auto dst = Target();
    if (!fixedToo) {
      dst->SetColCount(src->FixedCols() + 1);
      dst->SetRowCount(src->FixedRows() + 1);
      dst->SetFixedCols(src->FixedCols());
      dst->SetFixedRows(src->FixedRows());
      dst->SaveFixedCells = false;
    }
    dst->Multilinecells = true;
    dst->LoadFromStream(&s);
    TTable expected = ShownTexts(*src), got = Read(*dst);
    if (!fixedToo)
      for (TTable* t : {&expected, &got})
        for (size_t r = 0; r < t->size(); ++r)
          for (size_t c = 0; c < (*t)[r].size(); ++c)
            if (static_cast<int>(r) < src->FixedRows() || static_cast<int>(c) < src->FixedCols()) (*t)[r][c].clear();
    RC_ASSERT(Differences(expected, got) == std::vector<String>{});
    RC_ASSERT(dst->RowCount() == src->RowCount());
    for (int c = 0; c < src->ColCount(); ++c) RC_ASSERT(dst->ColWidths(c) == src->ColWidths(c));
  });
  std::remove(path.c_str());
}

TEST(RoundTripProperties, BinaryFormat) {
  const String path = TempPath(".bin");
  for (bool file : {true, false}) {
    CheckProperty(file ? "file" : "stream", [&] {
      const TGridShape shape = *GridShapes();
      auto src = BuildGrid(shape);
      // Looks on some shown cells: the binary format carries every cell's properties.
      const auto looks = *rc::gen::container<std::vector<std::tuple<int, int, int, int, int>>>(
          rc::gen::tuple(rc::gen::inRange(0, src->ColCount()), rc::gen::inRange(0, src->RowCount()),
                         rc::gen::inRange(0, 0x1000000), rc::gen::inRange(0, 16), rc::gen::inRange(0, 3)));
      for (const auto& [c, r, colour, style, align] : looks) {
        TCellProperties* p = src->GetCellProperties(src->RealColIndex(c), r);
        p->SetBrushColor(colour);
        p->SetFontStyle(TFontStyles::FromBits(static_cast<uint32_t>(style)));
        p->SetAlignment(static_cast<TAlignment>(align));
      }
      auto dst = Target();
      if (file) {
        src->SaveToBinFile(path);
        dst->LoadFromBinFile(path);
      } else {
        TMemoryStream s;
        src->SaveToBinStream(&s);
        s.SetPosition(0);
        dst->LoadFromBinStream(&s);
      }
      RC_ASSERT(Differences(Read(*src, true), Read(*dst, true)) == std::vector<String>{});
      RC_ASSERT(dst->RowCount() == src->RowCount());
      RC_ASSERT(dst->ColCount() == src->ColCount());
      for (int c = 0; c < src->ColCount(); ++c) RC_ASSERT(dst->ColWidths(c) == src->ColWidths(c));
      for (int r = 0; r < src->RowCount(); ++r) RC_ASSERT(dst->RowHeights(r) == src->RowHeights(r));
      for (const auto& [c, r, colour, style, align] : looks) {
        const TCellProperties* a = src->GetCellProperties(src->RealColIndex(c), r);
        const TCellProperties* b = dst->GetCellProperties(dst->RealColIndex(c), r);
        RC_ASSERT(std::make_tuple(b->BrushColor(), b->FontStyle().Bits(), b->Alignment()) ==
                  std::make_tuple(a->BrushColor(), a->FontStyle().Bits(), a->Alignment()));
      }
    });
  }
  std::remove(path.c_str());
}

// The whole grid copied as text and pasted into an editable grid.
TEST(RoundTripProperties, ClipboardText) {
  CheckProperty("copy and paste", [&] {
    const TGridShape shape = *GridShapes();
    auto src = BuildGrid(shape, [](const String& S) { return Replaced(S, '\t', " "); });
    src->CopyToClipBoard();
    auto dst = Target();
    dst->SetOptions(dst->Options() + goEditing);
    dst->PasteFromClipboard();
    TTable expected = ShownTexts(*src);
    for (auto& row : expected)
      for (String& t : row) t = CrLfBreaks(Replaced(t, '\v', "\r\n"));
    RC_ASSERT(Differences(expected, Read(*dst)) == std::vector<String>{});
  });
}

// Fixed-width text cut at the widths SaveToFixed chose, and the aligned table cut where its
// columns start (each its longest text plus one blank).
TEST(RoundTripProperties, FixedWidthAndAlignedText) {
  const String path = TempPath(".txt");
  auto fit = [](const String& S) { return Trimmed(WithoutBreaks(S)); };
  CheckProperty("fixed width", [&] {
    const TGridShape shape = *GridShapes();
    const bool hidden = *rc::gen::arbitrary<bool>();
    auto src = BuildGrid(shape, fit);
    src->SaveHiddenCells = hidden;
    TIntList widths(0, 0);
    src->SaveToFixed(path, &widths);
    TIntList starts(0, 0);
    starts.Add(1);
    for (int i = 0; i < widths.Count(); ++i) starts.Add(starts.Items(i) + widths.Items(i));
    auto dst = Target();
    dst->LoadFromFixed(path, &starts, true, -1);
    RC_ASSERT(Differences(ShownTexts(*src, hidden), Read(*dst)) == std::vector<String>{});
  });
  CheckProperty("aligned text", [&] {
    const TGridShape shape = *GridShapes();
    auto src = BuildGrid(shape, fit);
    src->SaveToASCII(path, *rc::gen::arbitrary<bool>());
    const TTable shown = ShownTexts(*src);
    TIntList starts(0, 0);
    starts.Add(1);
    for (size_t c = 0; c < shown[0].size(); ++c) {
      int most = 0;
      for (const auto& row : shown) {
        int chars = 0;
        for (unsigned char ch : row[c]) chars += (ch & 0xC0) != 0x80;
        most = std::max(most, chars);
      }
      starts.Add(starts.Items(starts.Count() - 1) + most + 1);
    }
    auto dst = Target();
    dst->LoadFromFixed(path, &starts, true, -1);
    RC_ASSERT(Differences(shown, Read(*dst)) == std::vector<String>{});
  });
  std::remove(path.c_str());
}

TEST(RoundTripProperties, XMLRecords) {
  const String path = TempPath(".xml");
  auto fit = [](const String& S) {
    if (S == "\"\"") return String("\"");
    String out;
    for (unsigned char c : S)
      if (c >= 0x20 || c == '\t' || c == '\r' || c == '\n') out += static_cast<char>(c);
    return out;
  };
  for (bool named : {false, true})
    for (bool empty : {false, true}) {
      CheckProperty(std::string(named ? "named" : "default") + " fields" + (empty ? ", empty cells" : ""), [&] {
        const TGridShape shape = *GridShapes();
        auto src = BuildGrid(shape, fit);
        TStringList names;
        // Named fields: some columns named, the rest keep their default names.
        const int count = *AnyInRange(0, src->ColCount() + 1);
        for (int i = 0; i < count; ++i) names.Add(String(1, static_cast<char>('a' + i)) + "field");
        src->SaveToXML(path, "list", "record", named ? &names : nullptr, empty);
        auto dst = Target();
        dst->LoadFromXML(path);
        TTable expected = Read(*src, true);
        TTable got = Read(*dst);
        const int region = std::min(count, static_cast<int>(expected[0].size()));
        const bool complete = std::any_of(expected.begin(), expected.end(), [region](const auto& Row) {
          return std::none_of(Row.begin(), Row.begin() + region, [](const String& T) { return T.empty(); });
        });
        if (named && !empty && !complete) {
          // No row names every named column, and the others leave out their empty fields: the
          // file does not say where a name that no row orders against the others goes. Each
          // row keeps its texts in their order; the numbered columns keep their places.
          auto texts = [region](TTable& T) {
            std::vector<std::vector<String>> out;
            for (auto& row : T) {
              row.resize(std::max(row.size(), static_cast<size_t>(region)));
              out.emplace_back();
              for (int c = 0; c < region; ++c)
                if (!row[static_cast<size_t>(c)].empty()) out.back().push_back(row[static_cast<size_t>(c)]);
              for (int c = 0; c < region; ++c) row[static_cast<size_t>(c)].clear();
            }
            return out;
          };
          // (Empty last records add no row: the grid ends at the last row read.)
          got.resize(std::max(got.size(), expected.size()));
          RC_ASSERT(texts(got) == texts(expected));
        }
        RC_ASSERT(Differences(expected, got) == std::vector<String>{});
      });
    }
  std::remove(path.c_str());
}

// ---- Settings ----

rc::Gen<String> SettingTexts() { return rc::gen::oneOf(rc::gen::just(String()), CellTexts()); }

TEST(RoundTripProperties, PrintSettings) {
  const String path = TempPath(".ini");
  CheckProperty("print settings", [&] {
    auto src = MakeGrid(2, 2);
    TPrintSettings& p = *src->PrintSettings();
    auto number = [] { return *AnyInRange(-1000, 100000); };
    auto flag = [] { return *rc::gen::arbitrary<bool>(); };
    p.ColumnSpacing = number(), p.RowSpacing = number(), p.TitleSpacing = number();
    p.FixedHeight = number(), p.FixedWidth = number();
    p.Centered = flag(), p.NoAutoSize = flag(), p.UseFixedHeight = flag(), p.UseFixedWidth = flag();
    p.RepeatFixedRows = flag(), p.RepeatFixedCols = flag(), p.UseDisplayFont = flag();
    p.UseDefaultOrientation = flag(), p.PrintGraphics = flag();
    p.Borders = static_cast<TPrintBorders>(*AnyInRange(0, 9));
    p.BorderColor = *AnyInRange(0, 0x1000000);
    p.BorderStyle = static_cast<TPenStyle>(*AnyInRange(0, 7));
    p.Date = static_cast<TPrintPosition>(*AnyInRange(0, 7));
    p.PageNr = static_cast<TPrintPosition>(*AnyInRange(0, 7));
    p.Title = static_cast<TPrintPosition>(*AnyInRange(0, 7));
    p.Time = static_cast<TPrintPosition>(*AnyInRange(0, 7));
    p.DateFormat = *SettingTexts(), p.TitleText = *SettingTexts();
    p.FooterSize = number(), p.HeaderSize = number(), p.LeftSize = number(), p.RightSize = number();
    p.FitToPage = static_cast<TFitToPage>(*AnyInRange(0, 5));
    for (TFont* f : {p.Font(), p.HeaderFont(), p.FooterFont()}) {
      f->SetName(*AnyOf(std::vector<String>{"Arial", "DejaVu Sans", "Courier New", " x ", "Straße"}));
      f->SetSize(*AnyInRange(1, 73));
      TFontStyles style;
      for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
        if (flag()) style += s;
      f->SetStyle(style);
      f->SetColor(*AnyInRange(0, 0x1000000));
    }
    p.PageNumSep = *SettingTexts(), p.PageSuffix = *SettingTexts(), p.PagePrefix = *SettingTexts();
    p.Orientation = flag() ? poLandscape : poPortrait;
    const auto lines = *rc::gen::container<std::vector<String>>(SettingTexts());
    for (const String& l : lines) p.TitleLines()->Add(WithoutBreaks(l));
    src->SavePrintSettings(path, "Print");
    auto dst = MakeGrid(2, 2);
    dst->LoadPrintSettings(path, "Print");
    const TPrintSettings& q = *dst->PrintSettings();
    RC_ASSERT(std::make_tuple(q.ColumnSpacing, q.RowSpacing, q.TitleSpacing, q.FixedHeight, q.FixedWidth) ==
              std::make_tuple(p.ColumnSpacing, p.RowSpacing, p.TitleSpacing, p.FixedHeight, p.FixedWidth));
    RC_ASSERT(std::make_tuple(q.Centered, q.NoAutoSize, q.UseFixedHeight, q.UseFixedWidth, q.RepeatFixedRows,
                              q.RepeatFixedCols, q.UseDisplayFont, q.UseDefaultOrientation, q.PrintGraphics) ==
              std::make_tuple(p.Centered, p.NoAutoSize, p.UseFixedHeight, p.UseFixedWidth, p.RepeatFixedRows,
                              p.RepeatFixedCols, p.UseDisplayFont, p.UseDefaultOrientation, p.PrintGraphics));
    RC_ASSERT(std::make_tuple(q.Borders, q.BorderColor, q.BorderStyle, q.Date, q.PageNr, q.Title, q.Time, q.FitToPage,
                              q.Orientation) == std::make_tuple(p.Borders, p.BorderColor, p.BorderStyle, p.Date, p.PageNr,
                                                                p.Title, p.Time, p.FitToPage, p.Orientation));
    RC_ASSERT(std::make_tuple(q.FooterSize, q.HeaderSize, q.LeftSize, q.RightSize) ==
              std::make_tuple(p.FooterSize, p.HeaderSize, p.LeftSize, p.RightSize));
    RC_ASSERT(std::make_tuple(q.DateFormat, q.TitleText, q.PageNumSep, q.PageSuffix, q.PagePrefix) ==
              std::make_tuple(p.DateFormat, p.TitleText, p.PageNumSep, p.PageSuffix, p.PagePrefix));
    RC_ASSERT(q.TitleLines()->Text() == p.TitleLines()->Text());
    for (auto font : {&TPrintSettings::Font, &TPrintSettings::HeaderFont, &TPrintSettings::FooterFont}) {
      const TFont& a = *(p.*font)();
      const TFont& b = *(q.*font)();
      RC_ASSERT(std::make_tuple(b.Name(), b.Size(), b.Style(), b.Color()) ==
                std::make_tuple(a.Name(), a.Size(), a.Style(), a.Color()));
    }
  });
  std::remove(path.c_str());
}

TEST(RoundTripProperties, ColumnStatesAndSizes) {
  const String path = TempPath(".ini");
  CheckProperty("column states", [&] {
    const TGridShape shape = *GridShapes(true, false);
    auto src = BuildGrid(shape);
    const String states = src->ColumnStatesToString();
    auto dst = MakeGrid(2, shape.Rows);
    dst->StringToColumnStates(states);
    RC_ASSERT(dst->ColCount() == src->ColCount());
    RC_ASSERT(dst->NumHiddenColumns() == src->NumHiddenColumns());
    for (int c = 0; c < src->AllColCount(); ++c) RC_ASSERT(dst->IsHiddenColumn(c) == src->IsHiddenColumn(c));
    for (int c = 0; c < src->ColCount(); ++c) RC_ASSERT(dst->ColWidths(c) == src->ColWidths(c));
  });
  CheckProperty("column sizes", [&] {
    const TGridShape shape = *GridShapes(false, false);
    auto src = BuildGrid(shape);
    std::remove(path.c_str());
    for (TRivErodovOzar* g : {src.get()}) {
      g->ColumnSize()->Location = clIniFile;
      g->ColumnSize()->Key = path;
      g->ColumnSize()->Section = "Columns";
    }
    src->SaveColSizes();
    auto dst = MakeGrid(shape.Cols, 2);
    dst->ColumnSize()->Location = clIniFile;
    dst->ColumnSize()->Key = path;
    dst->ColumnSize()->Section = "Columns";
    dst->LoadColSizes();
    for (int c = 0; c < src->ColCount(); ++c) RC_ASSERT(dst->ColWidths(c) == src->ColWidths(c));
  });
  CheckProperty("column order", [&] {
    const int cols = *AnyInRange(2, 8);
    const auto moves = *rc::gen::container<std::vector<std::pair<int, int>>>(
        rc::gen::pair(AnyInRange(0, cols - 1), AnyInRange(0, cols - 1)));
    const auto arranged = [cols, &path](const std::vector<std::pair<int, int>>& Moves) {
      auto g = MakeGrid(cols, 2);
      for (int c = 0; c < cols; ++c) g->SetCells(c, 0, IntToStr(c));
      g->ColumnSize()->Location = clIniFile;
      g->ColumnSize()->Key = path;
      g->ColumnSize()->Section = "Order";
      for (const auto& [from, to] : Moves) g->MoveColumn(from, to);
      return g;
    };
    const auto shown = [cols](TRivErodovOzar& G) {
      std::vector<String> order;
      for (int c = 0; c < cols; ++c) order.push_back(G.Cells(c, 0));
      return order;
    };
    std::remove(path.c_str());
    auto src = arranged(moves);
    src->SaveColPositions();
    auto dst = arranged({});
    dst->LoadColPositions();
    RC_ASSERT(shown(*dst) == shown(*src));
  });
  std::remove(path.c_str());
}

}  // namespace
