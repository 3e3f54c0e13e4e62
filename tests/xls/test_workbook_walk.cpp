// A seeded random walk over the workbook file's public calls where its features meet: cells of
// every kind, number formats, fonts, names, comments, pictures (some reaching past the sheet),
// links, merges (some past the sheet), filters, page breaks, page headers and footers, sheet names
// and texts in any script (some holding half a surrogate pair alone), row and column inserts,
// deletes and copies, sheet copies and deletes, pastes of other workbooks' data, whole or
// damaged, panes, zoom, margins, printer settings, outline levels and row and column formats.
// After every few steps the workbook must save, read back equal through the engine, and read as a
// small model of the cells and sheet names says through xlrd and olefile. A call may instead be
// refused, with the engine's message, and then nothing may have changed: the interface reads the
// same, the globals' and sheets' lists (fonts, number formats, XFs, names, external links, merged
// areas, page breaks, pictures) hold the same, and, for the calls below, a save writes the same
// bytes.
//
// Calls driven with refused arguments (rows and columns counted from 1): InsertAndCopyRows and
// InsertAndCopyCols (a negative count, a destination inside the copied block, past the last row
// or column, pushing page breaks past the edge), DeleteRows and DeleteCols (a first row or column
// outside the sheet), SetCellValue, SetCellValueX and SetCellFormula outside the sheet,
// SetCellFormula and SetCellFormulaX with text that does not parse or that names a sheet or a
// name the workbook lacks, AddRange (an invalid name, a formula that does not parse or names a
// missing sheet), SetActiveSheetName (a name another sheet has), InsertAndCopySheets (a source or
// place past the list), DeleteSheet (every visible sheet), InsertHPageBreak and InsertVPageBreak
// (outside the sheet), SetRowOutlineLevel and SetColOutlineLevel (a block running past the
// sheet), SetCellFormat, SetRowFormat and SetColumnFormat (an XF past the list),
// SetColorPalette (an entry outside 1..56), SetFontList and SetFormatList (an index past the
// list), AddHyperLink (a block outside the sheet), DeleteHyperLink and SetHyperLinkCellRange (an
// index past the list), SetRangeR1 (an index past the names), SetCellComment (a cell outside the
// sheet), DeleteImage (an index past the pictures), SetAutoFilter (outside the sheet),
// PasteFromXlsClipboardFormat (at a cell outside the sheet), and the worksheet's own routines
// called directly, without the workbook's checks in front of them: SetRowOutlineLevel and
// SetColOutlineLevel (a row or column past the sheet) and InsertAndCopyRowsAndCols (rows and
// columns together, pushing a cell past the last column).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>

#include "XlsTestHelpers.h"
#include "classlib/Streams.h"
#include "classlib/SysUtils.h"
#include "xls/vavBiffAdapter.h"

using namespace xlstest;

namespace {

// The sanitized tree runs the same walk, shorter.
#if defined(__SANITIZE_ADDRESS__)
constexpr int WalkSteps = 40;
#else
constexpr int WalkSteps = 120;
#endif
constexpr int CheckEvery = 8;

// Refused calls driven so far in this run, and how many kinds there are.
int RefusedCallsDriven = 0;
int RefusedCallCount = 0;

std::string Num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

std::string HexText(const WideString& s) { return HexUtf16(s); }

// ---------------------------------------------------------------------------------------------
// The model: what each sheet is called and what its cells hold.

struct MCell {
  char Kind = 'n';  // n number, s text (an error cell reads as its text), b Boolean
  double Number = 0;
  WideString Text;
  friend bool operator==(const MCell&, const MCell&) = default;
};

using Cells = std::map<std::pair<int, int>, MCell>;  // (row, column), 1-based

struct MSheet {
  WideString Name;
  Cells Values;
};

// A cell value as the model keeps it; false for an empty one.
bool ToModel(const Variant& v, MCell& out) {
  if (v.IsEmpty() || v.IsNull()) return false;
  if (v.VType() == varBoolean) {
    out = MCell{'b', v.AsBoolean() ? 1.0 : 0.0, {}};
  } else if (v.IsString()) {
    const WideString t = v.AsWideString();
    if (t.empty()) return false;
    out = MCell{'s', 0, t};
  } else {
    out = MCell{'n', v.AsDouble(), {}};
  }
  return true;
}

std::string Line(int r, int c, const MCell& m) {
  std::string s = std::to_string(r) + " " + std::to_string(c) + " " + m.Kind + " ";
  switch (m.Kind) {
    case 'n': return s + Num(m.Number);
    case 'b': return s + (m.Number != 0 ? "1" : "0");
    default: return s + HexText(m.Text);
  }
}

// The cells of the active sheet as the engine holds them.
Cells EngineCells(TXLSFile& f) {
  Cells out;
  for (Integer r = 1; r <= f.MaxRow(); ++r)
    for (Integer k = 1, n = f.ColIndexCount(r); k <= n; ++k) {
      const Integer c = f.ColByIndex(r, k);
      MCell m;
      if (ToModel(f.GetCellValue(r, c), m)) out[{r, c}] = m;
    }
  return out;
}

// What xlrd should print for a workbook of these sheets.
std::string ExpectedByXlrd(const std::vector<MSheet>& sheets) {
  std::string out;
  for (const MSheet& s : sheets) {
    out += "sheet " + HexText(s.Name) + "\n";
    for (const auto& [rc, m] : s.Values) out += Line(rc.first, rc.second, m) + "\n";
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Everything the engine tells about a workbook through the interface, as text; equal texts
// before a save and after reading the file back mean nothing was lost.

std::string FormatText(TXLSFile& f, Integer XF) {
  const TWbkFormat fm = f.GetFormatList(XF);
  Integer style = 0;
  for (TWbkFontStyle s : {flsBold, flsItalic, flsStrikeOut, flsSuperscript, flsSubscript})
    style = style * 2 + (fm.Font.Style.Contains(s) ? 1 : 0);
  return HexText(fm.Format) + "/" + HexText(fm.Font.Name) + "/" + std::to_string(fm.Font.Size20) + "/" +
         std::to_string(style) + "/" + std::to_string(static_cast<int>(fm.HAlignment));
}

// The active worksheet's view and print settings.
std::string ViewAndPrint(TXLSFile& f) {
  std::ostringstream out;
  Integer row = 0, col = 0, x = 0, y = 0;
  f.GetFrozenPanes(row, col);
  f.GetSplitWindow(x, y);
  const TXlsMargins m = f.GetMargins();
  const TPrinterDriverSettings pls = f.GetPrinterDriverSettings();
  out << "view " << row << " " << col << " " << x << " " << y << " " << f.GetSheetZoom() << " " << f.GetShowGridLines()
      << f.GetShowGridHeaders() << f.GetPrintGridLines() << "\n"
      << "margins " << Num(m.Left) << " " << Num(m.Top) << " " << Num(m.Right) << " " << Num(m.Bottom) << " "
      << Num(m.Header) << " " << Num(m.Footer) << "\n"
      << "printer " << f.GetPrintScale() << " " << f.GetPrintPaperSize() << " " << f.GetPrintCopies() << " "
      << f.GetPrintXResolution() << " " << f.GetPrintYResolution() << " " << static_cast<int>(f.GetPrintOptions()) << " "
      << f.GetPrintToFit() << f.GetPrintHCentered() << f.GetPrintVCentered() << " " << f.GetPrintNumberOfHorizontalPages()
      << " " << f.GetPrintNumberOfVerticalPages() << " " << pls.OperatingEnviroment << " " << pls.Data.size() << "\n"
      << "outline " << f.GetOutlineSummaryRowsBelowDetail() << f.GetOutlineSummaryColsRightOfDetail()
      << f.GetOutlineAutomaticStyles() << "\n";
  return out.str();
}

// What xlrd, reading formats, should print of the panes, zoom, outline levels and row and
// column formats of the active worksheet.
std::string ViewByXlrd(TXLSFile& f) {
  std::ostringstream out;
  Integer row = 0, col = 0, x = 0, y = 0;
  f.GetFrozenPanes(row, col);
  f.GetSplitWindow(x, y);
  --row, --col;  // the file interface names the first cell below and right of the panes
  const bool frozen = row > 0 || col > 0;
  out << "view " << HexText(f.GetActiveSheetName()) << " " << frozen << " " << (frozen ? row : y) << " "
      << (frozen ? col : x) << " " << f.GetSheetZoom() << "\n";
  for (Integer r = 1; r <= f.MaxRow(); ++r) {
    if (f.GetRowOutlineLevel(r) != 0) out << "rowlevel " << r << " " << f.GetRowOutlineLevel(r) << "\n";
    if (f.GetRowFormat(r) >= 0) out << "rowxf " << r << " " << f.GetRowFormat(r) << "\n";
  }
  for (Integer c = 1; c <= 256; ++c) {
    if (f.GetColOutlineLevel(c) != 0) out << "collevel " << c << " " << f.GetColOutlineLevel(c) << "\n";
    if (f.GetColumnFormat(c) >= 0) out << "colxf " << c << " " << f.GetColumnFormat(c) << "\n";
  }
  return out.str();
}

std::string Dump(TXLSFile& f) {
  std::ostringstream out;
  const Integer active = f.GetActiveSheet();
  out << "sheets " << f.SheetCount() << "\n";
  for (Integer n = 1; n <= f.SheetCount(); ++n) {
    f.SetActiveSheet(n);
    out << "sheet " << HexText(f.GetActiveSheetName()) << " " << static_cast<int>(f.GetActiveSheetVisible()) << " "
        << f.IsWorksheet(n) << "\n";
    out << "header " << HexText(f.GetPageHeader()) << " footer " << HexText(f.GetPageFooter()) << "\n";
    if (!f.IsWorksheet(n)) continue;
    const Integer maxRow = f.MaxRow();
    for (Integer r = 1; r <= maxRow; ++r)
      for (Integer k = 1, cnt = f.ColIndexCount(r); k <= cnt; ++k) {
        const Integer c = f.ColByIndex(r, k);
        const TXlsCellValue v = f.GetCellValueX(r, c);
        MCell m;
        out << r << " " << c << " " << (ToModel(v.Value, m) ? Line(r, c, m) : "blank") << " "
            << FormatText(f, v.XF) << " " << WideToUtf8(f.GetCellFormula(r, c)) << "\n";
      }
    for (Integer r = 1; r <= std::max<Integer>(std::min<Integer>(maxRow, 400), 80); ++r) {
      for (Integer k = 0; k < f.GetCommentsCount(r); ++k)
        out << "comment " << r << " " << f.GetCommentColumn(r, k) << " " << HexText(f.GetCommentText(r, k)) << "\n";
      if (f.HasHPageBreak(r)) out << "hbreak " << r << "\n";
      if (r <= 256 && f.HasVPageBreak(r)) out << "vbreak " << r << "\n";
      if (f.GetRowHeight(r) != f.GetDefaultRowHeight() || f.GetRowHidden(r))
        out << "row " << r << " " << f.GetRowHeight(r) << " " << f.GetRowHidden(r) << "\n";
      if (f.GetRowOutlineLevel(r) != 0) out << "row level " << r << " " << f.GetRowOutlineLevel(r) << "\n";
      if (f.GetRowFormat(r) >= 0) out << "row format " << r << " " << FormatText(f, f.GetRowFormat(r)) << "\n";
    }
    for (Integer c = 1; c <= 256; ++c) {
      if (f.GetColumnWidth(c) != f.GetDefaultColWidth() * 256 || f.GetColumnHidden(c))
        out << "col " << c << " " << f.GetColumnWidth(c) << " " << f.GetColumnHidden(c) << "\n";
      if (f.GetColOutlineLevel(c) != 0) out << "col level " << c << " " << f.GetColOutlineLevel(c) << "\n";
      if (f.GetColumnFormat(c) >= 0) out << "col format " << c << " " << FormatText(f, f.GetColumnFormat(c)) << "\n";
    }
    out << ViewAndPrint(f);
    for (Integer i = 0; i < f.CellMergedListCount(); ++i) {
      const TXlsCellRange m = f.GetCellMergedList(i);
      out << "merge " << m.Left << " " << m.Top << " " << m.Right << " " << m.Bottom << "\n";
    }
    // A save writes the links in cell order.
    std::vector<std::string> links;
    for (Integer i = 1; i <= f.HyperLinkCount(); ++i) {
      const TXlsCellRange m = f.GetHyperLinkCellRange(i);
      const THyperLink l = f.GetHyperLink(i);
      std::ostringstream link;
      link << "link " << m.Left << " " << m.Top << " " << m.Right << " " << m.Bottom << " " << HexText(l.Text) << " "
           << HexText(l.TextMark) << " " << HexText(l.Description) << "\n";
      links.push_back(link.str());
    }
    std::sort(links.begin(), links.end());
    for (const std::string& l : links) out << l;
    f.BeginSheet();
    for (Integer i = 0; i < f.GetPicturesCount(0); ++i) {
      TMemoryStream pic;
      TXlsImgTypes type{};
      TClientAnchor a{};
      f.GetPicture(0, i, &pic, type, a);
      const std::vector<Byte> bytes(pic.Bytes().begin(), pic.Bytes().end());
      out << "picture " << static_cast<int>(type) << " " << a.Col1 << " " << a.Row1 << " " << a.Col2 << " " << a.Row2
          << " " << Crc32(bytes) << "\n";
    }
    const TXlsCellRange filter = f.GetAutoFilterRange();
    out << "filter " << f.HasAutoFilter() << " " << filter.Left << " " << filter.Top << " " << filter.Right << "\n";
  }
  f.SetActiveSheet(active);
  for (Integer i = 1; i <= f.GetRangeCount(); ++i)
    out << "name " << HexText(f.GetRangeName(i)) << " " << f.GetRangeR1(i) << " " << f.GetRangeC1(i) << " "
        << f.GetRangeR2(i) << " " << f.GetRangeC2(i) << " " << f.GetRangeSheet(i) << "\n";
  return out.str();
}

// The lists a refused call must leave as they were, as text: the globals' fonts, number formats,
// XFs, names and external links, and every worksheet's merged areas, page breaks and pictures.
std::string Lists(TXLSFile& f) {
  std::ostringstream out;
  TWorkbook& wb = *f.GetTWorkbook();
  TWorkbookGlobals& g = wb.Globals();
  out << "fonts " << g.Fonts().Count() << " formats " << g.Formats().Count() << " xf " << g.XF().Count() << " names "
      << g.Names().Count() << " supbooks " << g.References().SupBooks().Count() << " refs "
      << g.References().ExternRefs().Count() << "\n";
  for (Integer i = 0; i < g.Names().Count(); ++i) out << "name " << HexText(g.Names()[i]->Name()) << "\n";
  for (Integer n = 0; n < wb.Sheets().Count(); ++n) {
    if (!wb.IsWorksheet(n)) continue;
    TWorkSheet& sheet = wb.WorkSheetAt(n);
    out << "sheet " << n << " merged " << sheet.CellMergedListCount() << " pictures " << sheet.DrawingCount() << " hbreaks";
    for (Integer i = 0; i < sheet.HPageBreaks().Count(); ++i) out << " " << sheet.HPageBreaks()[i]->Key();
    out << " vbreaks";
    for (Integer i = 0; i < sheet.VPageBreaks().Count(); ++i) out << " " << sheet.VPageBreaks()[i]->Key();
    out << "\n";
  }
  return out.str();
}

// The bytes a save writes now; empty when the workbook does not save (the checks say so).
std::string BytesIfSaved(TXLSFile& f) {
  TMemoryStream out;
  try {
    f.Save(false, "", nullptr, nullptr, &out);
  } catch (const Exception&) {
    return {};
  }
  return std::string(out.Bytes().begin(), out.Bytes().end());
}

// ---------------------------------------------------------------------------------------------
// Random values

class Gen {
 public:
  explicit Gen(unsigned Seed) : rng(Seed) {}
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  bool OneIn(int n) { return Int(1, n) == 1; }
  template <class T>
  const T& Pick(const std::vector<T>& v) { return v[static_cast<size_t>(Int(0, static_cast<int>(v.size()) - 1))]; }

  // A character of some script, astral ones as surrogate pairs.
  char32_t Char() {
    static const std::vector<std::pair<char32_t, char32_t>> blocks = {
        {'a', 'z'},         {'A', 'Z'},         {'0', '9'},         {' ', '~'},         {0xC0, 0xFF},
        {0x391, 0x3C9},     {0x410, 0x44F},     {0x5D0, 0x5EA},     {0x627, 0x64A},     {0x905, 0x939},
        {0x3041, 0x3096},   {0x4E00, 0x4FFF},   {0xAC00, 0xAC40},   {0x1F600, 0x1F64F}, {0x1D400, 0x1D433},
        {0x20000, 0x2004F}, {0x10400, 0x1044F}};
    const auto& b = Pick(blocks);
    return static_cast<char32_t>(Int(static_cast<int>(b.first), static_cast<int>(b.second)));
  }

  // A text of at most MaxUnits UTF-16 code units, never cut inside a pair.
  WideString Text(int MaxUnits) {
    WideString s;
    const int want = Int(1, std::max(1, MaxUnits));
    while (static_cast<int>(s.size()) < want) {
      const char32_t c = Char();
      if (c >= 0x10000) {
        if (static_cast<int>(s.size()) + 2 > MaxUnits) break;
        s += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        s += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        s += static_cast<char16_t>(c);
      }
    }
    return s;
  }

  // A text that now and then holds half a surrogate pair alone, as other programs may hand over.
  WideString TextWithLoneHalves(int MaxUnits) {
    WideString s = Text(MaxUnits);
    if (OneIn(3)) s.insert(static_cast<size_t>(Int(0, static_cast<int>(s.size()))), 1, static_cast<char16_t>(Int(0xD800, 0xDFFF)));
    return s;
  }

  WideString CellText() {
    switch (Int(0, 40)) {
      case 0: return Text(Int(256, 9000));
      case 1: return u"del";
      case 2: return WideString(static_cast<size_t>(Pick(std::vector<int>{32767, 32768, 40000})), u'\x00e9');
      default: return Text(40);
    }
  }

  double Number() {
    switch (Int(0, 6)) {
      case 0: return Int(-1000, 1000);
      case 1: return Int(-1000000, 1000000) / 64.0;
      case 2: return std::ldexp(Int(1, 1 << 20), Int(-1070, 1000));
      case 3: return -std::ldexp(Int(1, 1 << 20), Int(-60, 60));
      case 4: return 0.1 * Int(-99999, 99999);
      default: return std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
    }
  }

  // Rows and columns mostly inside a small block, sometimes at the sheet's far edges.
  int Row() { return OneIn(60) ? Int(65500, 65536) : Int(1, 40); }
  int Col() { return OneIn(60) ? Int(240, 256) : Int(1, 12); }

  std::mt19937 rng;
};

ByteArray Picture(Gen& g, TXlsImgTypes& type) {
  ByteArray b(static_cast<size_t>(g.Int(16, 300)));
  for (Byte& x : b) x = static_cast<Byte>(g.Int(0, 255));
  type = g.OneIn(2) ? TXlsImgTypes::xli_Jpeg : TXlsImgTypes::xli_Png;
  if (type == TXlsImgTypes::xli_Jpeg) b[0] = 0xFF, b[1] = 0xD8;
  else b[0] = 0x89, b[1] = 'P';
  return b;
}

TImageProperties Box(Gen& g) {
  TImageProperties p;
  p.Col1 = g.Int(1, 10), p.Row1 = g.Int(1, 40);
  p.Col2 = p.Col1 + g.Int(0, 3), p.Row2 = p.Row1 + g.Int(0, 5);
  p.dx1 = g.Int(0, 1023), p.dy1 = g.Int(0, 255), p.dx2 = g.Int(0, 1023), p.dy2 = g.Int(0, 255);
  // Now and then a box reaching past the sheet's last row or column, or with offsets past a cell.
  if (g.OneIn(10)) {
    p.Col2 = g.Int(250, 400), p.Row2 = g.Int(65000, 80000);
    p.dx2 = g.Int(0, 5000), p.dy2 = g.Int(0, 1000);
    if (g.OneIn(2)) p.Col1 = g.Int(250, 300), p.Row1 = g.Int(65530, 70000);
  }
  return p;
}

// A workbook written out as the clipboard holds a copied block: the block's cells only.
std::string CopiedBlock(Gen& g, Cells& block, TXlsCellRange& range) {
  TXLSFile source(nullptr);
  source.Connect();
  source.NewFile(1);
  source.SetActiveSheet(1);
  for (int k = g.Int(1, 12); k > 0; --k) {
    const int r = g.Int(1, 6), c = g.Int(1, 5);
    switch (g.Int(0, 2)) {
      case 0: source.SetCellValue(r, c, Variant(g.Number())); break;
      case 1: source.SetCellValue(r, c, Variant(g.Text(20))); break;
      default: source.SetCellValue(r, c, Variant(g.OneIn(2))); break;
    }
  }
  range.Left = g.Int(0, 3), range.Top = g.Int(0, 4);
  range.Right = range.Left + g.Int(0, 2), range.Bottom = range.Top + g.Int(0, 2);
  block.clear();
  for (const auto& [rc, m] : EngineCells(source))
    if (rc.first - 1 >= range.Top && rc.first - 1 <= range.Bottom && rc.second - 1 >= range.Left &&
        rc.second - 1 <= range.Right)
      block[rc] = m;
  std::istringstream container(Fixture("small_grid.xls"));
  std::stringstream copied;
  TOle2File file(container);
  file.PrepareForWrite(copied, u"Workbook");
  source.GetTWorkbook()->SaveRangeToStream(file, 0, range);
  file.Close();
  return copied.str();
}

void Damage(Gen& g, std::string& bytes) {
  if (g.OneIn(2)) {
    bytes.resize(static_cast<size_t>(g.Int(0, static_cast<int>(bytes.size()) - 1)));
    return;
  }
  for (int k = g.Int(1, 8); k > 0 && !bytes.empty(); --k)
    bytes[static_cast<size_t>(g.Int(0, static_cast<int>(bytes.size()) - 1))] = static_cast<char>(g.Int(0, 255));
}

void Paste(TXLSFile& f, Integer Row, Integer Col, const std::string& Bytes) {
  TMemoryStream stream;
  stream.Write(Bytes.data(), static_cast<Integer>(Bytes.size()));
  stream.Seek(0, soBeginning);
  f.PasteFromXlsClipboardFormat(Row, Col, &stream);
}

// ---------------------------------------------------------------------------------------------
// The walk

struct Saved {
  std::string Path;
  std::string Xlrd;  // what xlrd should print
  std::string View;  // and what it should print reading formats
};

class Walk {
 public:
  Walk(unsigned Seed, const TempDir& Dir, const std::string& Start) : g(Seed), dir(Dir), seed(Seed) {
    f.Connect();
    if (Start.empty()) f.NewFile(g.Int(1, 3));
    else f.OpenFile(FixturePath(Start));
    f.SetActiveSheet(1);
    Resync();
  }

  // The model taken from the engine (a start from a file, or a paste whose bytes were damaged).
  void Resync() {
    sheets.clear();
    const Integer active = f.GetActiveSheet();
    for (Integer n = 1; n <= f.SheetCount(); ++n) {
      f.SetActiveSheet(n);
      sheets.push_back({f.GetActiveSheetName(), f.IsWorksheet(n) ? EngineCells(f) : Cells{}});
    }
    f.SetActiveSheet(active);
  }

  void Run(int Steps, std::vector<Saved>& saved) {
    for (step = 1; step <= Steps && !::testing::Test::HasFailure(); ++step) {
      f.SetActiveSheet(g.Int(1, f.SheetCount()));
      dumpBefore = Dump(f), listsBefore = Lists(f);
      const Integer activeBefore = f.GetActiveSheet();
      bytesBefore.clear();
      std::vector<MSheet> next = sheets;
      try {
        OneStep(next);
        sheets = std::move(next);
      } catch (const Exception& e) {
        const std::string message = e.Message;
        EXPECT_FALSE(message.empty()) << Where();
        EXPECT_EQ(message.find("Logical Error"), std::string::npos) << Where() << message;
        f.SetActiveSheet(activeBefore);
        EXPECT_EQ(Dump(f), dumpBefore) << Where() << "a refused call changed the workbook: " << message;
        EXPECT_EQ(Lists(f), listsBefore) << Where() << "a refused call changed the workbook's lists: " << message;
        if (!bytesBefore.empty()) {
          EXPECT_TRUE(BytesIfSaved(f) == bytesBefore) << Where() << "a refused call changed the saved bytes: " << message;
        }
      }
      if (step % CheckEvery == 0 || step == Steps) Check(saved);
    }
  }

 private:
  std::string Where() const { return "seed " + std::to_string(seed) + " step " + std::to_string(step) + " (" + op + "): "; }

  MSheet& Active(std::vector<MSheet>& s) { return s[static_cast<size_t>(f.GetActiveSheet() - 1)]; }

  void Put(Cells& c, int r, int col, const Variant& v) {
    MCell m;
    if (ToModel(v, m)) c[{r, col}] = m;
    else c.erase({r, col});
  }

  // Rows or columns from First on move by Delta; those that fall before First are gone.
  static Cells Shift(const Cells& in, bool Rows, int First, int Delta, int GoneFrom = 0, int GoneTo = -1) {
    Cells out;
    for (const auto& [rc, m] : in) {
      const int at = Rows ? rc.first : rc.second;
      if (at >= GoneFrom && at <= GoneTo) continue;
      const int to = at >= First ? at + Delta : at;
      out[Rows ? std::make_pair(to, rc.second) : std::make_pair(rc.first, to)] = m;
    }
    return out;
  }

  // One call with arguments the engine must refuse; the bytes a save writes are taken first, so
  // that the refusal can be shown to change none of them.
  void Refused(std::vector<MSheet>& next) {
    const Integer sheets = f.SheetCount();
    const int r = g.Int(1, 40), c = g.Int(1, 12);
    const int outRow = g.Pick(std::vector<int>{0, -1, 65537, 70000}), outCol = g.Pick(std::vector<int>{0, -1, 257, 300});
    const WideString otherSheet = next[static_cast<size_t>(f.GetActiveSheet() % sheets)].Name;
    TWbkFormat fm = f.GetFormatList(15);
    fm.Font.Name = u"Refused";
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"negative row copies", [&] { f.InsertAndCopyRows(r, r + 1, g.Int(1, 45), -g.Int(1, 3), false); }},
        {"negative column copies", [&] { f.InsertAndCopyCols(c, c + 1, g.Int(1, 14), -g.Int(1, 3), false); }},
        {"rows into the copied block", [&] { f.InsertAndCopyRows(r, r + 2, r + 1, 1, false); }},
        {"rows past the last", [&] { f.InsertAndCopyRows(r, r, 65536 - g.Int(0, 2), g.Int(3, 5), false); }},
        {"columns past the last", [&] { f.InsertAndCopyCols(c, c + 1, 256 - g.Int(0, 2), g.Int(2, 4), false); }},
        // The break near the edge is set before the workbook is taken (below).
        {"rows pushing a break past the edge", [&] { f.InsertAndCopyRows(r, r, r, g.Int(4, 6), false); }},
        {"columns pushing a break past the edge", [&] { f.InsertAndCopyCols(c, c, c, g.Int(4, 6), false); }},
        {"delete rows outside", [&] { f.DeleteRows(outRow, g.Int(1, 3)); }},
        {"delete columns outside", [&] { f.DeleteCols(outCol, g.Int(1, 3)); }},
        {"value outside", [&] { g.OneIn(2) ? f.SetCellValue(outRow, c, Variant(1.0)) : f.SetCellValue(r, outCol, Variant(1.0)); }},
        {"value with format outside", [&] { f.SetCellValueX(outRow, c, TXlsCellValue{Variant(2.0), 15, false}); }},
        {"formula outside", [&] { f.SetCellFormula(outRow, c, u"=1+2"); }},
        {"formula that does not parse", [&] { f.SetCellFormula(r, c, g.Pick(std::vector<WideString>{u"=SUM(A1:", u"=1+", u"=(("})); }},
        {"formula naming a missing sheet", [&] { f.SetCellFormulaX(r, c, u"='No such sheet'!A1+1", Variant(1.0)); }},
        {"formula naming a missing name", [&] { f.SetCellFormula(r, c, u"='" + otherSheet + u"'!A1+NoSuchName"); }},
        {"name that reads as a cell", [&] {
           TXlsNamedRange n{u"A1", u"=$A$1", 0, 0, 0};
           f.AddRange(n);
         }},
        {"name of a missing sheet", [&] {
           TXlsNamedRange n{u"Gone", u"='No such sheet'!$A$1", 0, 0, 0};
           f.AddRange(n);
         }},
        {"name whose formula does not parse", [&] {
           TXlsNamedRange n{u"Broken", u"='" + otherSheet + u"'!$A$1+", 0, 0, 0};
           f.AddRange(n);
         }},
        {"copy a sheet past the list", [&] { f.InsertAndCopySheets(sheets + g.Int(1, 3), 1, 1); }},
        {"insert sheets past the list", [&] { f.InsertAndCopySheets(0, sheets + g.Int(2, 3), 1); }},
        {"breaks outside", [&] { g.OneIn(2) ? f.InsertHPageBreak(outRow) : f.InsertVPageBreak(outCol); }},
        {"row levels past the last row", [&] { f.SetRowOutlineLevel(65536 - g.Int(0, 2), 65537 + g.Int(0, 2), 2); }},
        {"column levels past the last column", [&] { f.SetColOutlineLevel(256 - g.Int(0, 2), 257 + g.Int(0, 2), 2); }},
        {"cell format past the list", [&] { f.SetCellFormat(r, c, f.FormatListCount() + g.Int(0, 3)); }},
        {"row format past the list", [&] { f.SetRowFormat(r, f.FormatListCount() + g.Int(0, 3)); }},
        {"column format past the list", [&] { f.SetColumnFormat(c, f.FormatListCount() + g.Int(0, 3)); }},
        {"palette entry outside", [&] { f.SetColorPalette(g.Pick(std::vector<int>{0, 57, -1}), 0x123456); }},
        {"font past the list", [&] { f.SetFontList(f.FontListCount() + g.Int(1, 3), fm.Font); }},
        {"format past the list", [&] { f.SetFormatList(f.FormatListCount() + g.Int(0, 3), fm); }},
        {"link outside", [&] {
           THyperLink l;
           l.LinkType = THyperLinkType::hl_URL;
           l.Text = u"http://example.org/";
           f.AddHyperLink({c, outRow, c, outRow + 1}, l);
         }},
        {"link past the list", [&] { f.DeleteHyperLink(f.HyperLinkCount() + g.Int(1, 2)); }},
        {"link range past the list", [&] { f.SetHyperLinkCellRange(f.HyperLinkCount() + 1, {1, 1, 1, 1}); }},
        {"name past the list", [&] { f.SetRangeR1(f.GetRangeCount() + 1, 2); }},
        {"comment outside", [&] { f.SetCellComment(outRow, c, u"note", TImageProperties{}); }},
        {"picture past the list", [&] { f.DeleteImage(f.GetPicturesCount(0) + g.Int(0, 2)); }},
        {"filter outside", [&] { f.SetAutoFilter(outRow, c, c + 1); }},
        {"paste outside", [&] {
           Cells block;
           TXlsCellRange range{};
           const std::string bytes = CopiedBlock(g, block, range);
           nothingToRefuse = block.empty();  // a block without cells lands nowhere
           // Above the sheet by more than the block is high, so that no cell of it lands inside.
           Paste(f, outRow > 0 ? outRow : outRow - 10, c, bytes);
         }},
        // The worksheet's own routines (0-based), as other callers of the engine reach them.
        {"sheet: row level past the last row", [&] { Sheet().SetRowOutlineLevel(65536 + g.Int(0, 2), 2); }},
        {"sheet: column level past the last column", [&] { Sheet().SetColOutlineLevel(256 + g.Int(0, 2), 2); }},
        // A cell in the last column is set before the workbook is taken (below).
        {"sheet: rows and columns pushing a cell past the edge", [&] {
           TSheetInfo info;
           info.InsSheet = info.FormulaSheet = f.GetActiveSheet() - 1;
           Sheet().InsertAndCopyRowsAndCols(65535, 65535, r - 1, 1, 255, 255, c - 1, 1, info, false);
         }},
    };
    // The calls take turns over the whole run, so that every one is driven (a random pick would
    // leave some out); the draw is kept so that the walks' other values stay as they were.
    g.Int(0, static_cast<int>(calls.size()) - 1);
    RefusedCallCount = static_cast<int>(calls.size());
    const auto& call = calls[static_cast<size_t>(RefusedCallsDriven++ % RefusedCallCount)];
    nothingToRefuse = false;
    op = std::string("refused: ") + call.first;
    if (sheets > 1 && g.OneIn(12)) {
      op = "refused: a name another sheet has";
      TakeBefore();
      f.SetActiveSheetName(otherSheet);
    } else {
      if (op == "refused: rows pushing a break past the edge") f.InsertHPageBreak(65536 - g.Int(0, 3));
      if (op == "refused: columns pushing a break past the edge") f.InsertVPageBreak(256 - g.Int(0, 3));
      if (op == "refused: sheet: rows and columns pushing a cell past the edge" && f.IsWorksheet(f.GetActiveSheet())) {
        f.SetCellValue(r, 256, Variant(4.5));
        Put(Active(this->sheets).Values, r, 256, Variant(4.5));
        Put(Active(next).Values, r, 256, Variant(4.5));
      }
      TakeBefore();
      call.second();
    }
    // A setter may also leave an index past its list alone; the checks then show nothing changed.
    const std::string accepted = op.substr(9);
    if (accepted != "format past the list" && accepted != "font past the list" && !nothingToRefuse)
      ADD_FAILURE() << Where() << "the call was accepted";
  }

  TWorkSheet& Sheet() { return f.GetTWorkbook()->WorkSheetAt(f.GetActiveSheet() - 1); }

  // What a save writes, and what the workbook reads after that save (a save drops the results of
  // changed formulas).
  void TakeBefore() {
    bytesBefore = BytesIfSaved(f);
    dumpBefore = Dump(f), listsBefore = Lists(f);
  }

  void OneStep(std::vector<MSheet>& next) {
    const bool work = f.IsWorksheet(f.GetActiveSheet());
    Cells& cells = Active(next).Values;
    const int r = g.Row(), c = g.Col();
    switch (g.Int(0, 37)) {
      case 36: case 37: {
        op = "refused";
        Refused(next);
        break;
      }
      case 0: case 1: case 2: {
        op = "number";
        const Variant v(g.Number());
        f.SetCellValue(r, c, v);
        if (work) Put(cells, r, c, v);
        break;
      }
      case 3: case 4: case 5: {
        op = "text";
        const Variant v(g.CellText());
        f.SetCellValue(r, c, v);
        if (work) Put(cells, r, c, v);
        break;
      }
      case 6: {
        op = "boolean";
        const Variant v(g.OneIn(2));
        f.SetCellValue(r, c, v);
        if (work) Put(cells, r, c, v);
        break;
      }
      case 7: {
        op = "value kind";
        const Word kind = g.Pick(std::vector<Word>{2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 0x10F, varError});
        const Variant v = kind == varError ? Variant::FromError(g.Int(0, 42)) : Variant::OfKind(kind, g.Int(-100, 200) / 4.0);
        f.SetCellValue(r, c, v);
        // A kind the store has no record for must not pass as accepted.
        EXPECT_NE(kind, varError) << Where() << "an error value was accepted";
        if (work) Put(cells, r, c, v);
        break;
      }
      case 8: {
        op = "blank";
        TWbkFormat fm = f.GetFormatList(15);
        fm.Format = g.Pick(std::vector<WideString>{u"0.00", u"@", u"yyyy-mm-dd"});
        f.SetCellValueX(r, c, TXlsCellValue{Variant(), f.AddFormat(fm), false});
        if (work) cells.erase({r, c});
        break;
      }
      case 9: {
        op = "formula";
        struct F { const char16_t* Text; Variant Value; };
        const std::vector<F> formulas = {{u"=1+2", Variant(3.0)},          {u"=A1*2", Variant(4.5)},
                                         {u"=SUM(A1:B3)", Variant(-7.25)}, {u"=\"ab\"&\"c\"", Variant(u"abc")},
                                         {u"=1<2", Variant(true)},         {u"=1/0", Variant(u"#DIV/0!")}};
        const F& pick = g.Pick(formulas);
        f.SetCellFormulaX(r, c, pick.Text, pick.Value);
        if (work) Put(cells, r, c, pick.Value);
        break;
      }
      case 10: {
        op = "number format";
        TWbkFormat fm = f.GetFormatList(15);
        fm.Format = g.OneIn(3) ? g.Text(g.Pick(std::vector<int>{255, 300, 5000, 9000}))
                               : g.Pick(std::vector<WideString>{u"0.00", u"#,##0", u"0%", u"yyyy-mm-dd", u"[Red]0.0;[Blue]-0.0",
                                                                u"\"\u20AC\"#,##0.00", u"@", u"hh:mm:ss", u"0.00E+00",
                                                                u"# ?/?", u"General"});
        fm.Font.Name = g.Text(g.OneIn(8) ? 300 : 31);
        fm.Font.Size20 = static_cast<Word>(g.Int(20, 8000));
        if (g.OneIn(2)) fm.Font.Style = {flsBold};
        fm.HAlignment = static_cast<THWbkAlignment>(g.Int(0, 6));
        f.SetCellFormat(r, c, f.AddFormat(fm));
        break;
      }
      case 11: {
        op = "name";
        const WideString sheetName = Active(next).Name;
        TXlsNamedRange name{g.Text(12), g.OneIn(2) ? WideString(u"=$A$1:$B$3")
                                                    : u"='" + sheetName + u"'!$C$" + Utf8ToWide(std::to_string(g.Int(1, 99))),
                            0, 0, 0};
        f.AddRange(name);
        break;
      }
      case 12: {
        op = "comment";
        f.SetCellComment(g.Int(1, 40), g.Int(1, 12), g.OneIn(5) ? WideString() : g.Text(g.OneIn(10) ? 3000 : 60), Box(g));
        break;
      }
      case 13: {
        op = "picture";
        TXlsImgTypes type{};
        const ByteArray bytes = Picture(g, type);
        if (g.OneIn(4) && f.GetPicturesCount(0) > 0) f.DeleteImage(g.Int(0, f.GetPicturesCount(0)));
        else f.AddImage(bytes, type, Box(g), static_cast<TWbkAnchorType>(g.Int(0, 2)));
        break;
      }
      case 14: {
        op = "link";
        if (g.OneIn(4) && f.HyperLinkCount() > 0) {
          f.DeleteHyperLink(g.Int(1, f.HyperLinkCount() + 1));
          break;
        }
        THyperLink l;
        l.LinkType = g.OneIn(3) ? THyperLinkType::hl_CurrentWorkbook : THyperLinkType::hl_URL;
        if (l.LinkType == THyperLinkType::hl_URL) l.Text = u"http://example.org/" + Utf8ToWide(std::to_string(g.Int(0, 99999)));
        else l.TextMark = u"A" + Utf8ToWide(std::to_string(g.Int(1, 99)));
        l.Description = g.TextWithLoneHalves(40);
        l.Hint = g.TextWithLoneHalves(20);
        f.AddHyperLink({c, r, c + g.Int(0, 2), r + g.Int(0, 2)}, l);
        break;
      }
      case 15: {
        op = "merge";
        const int r1 = g.Int(1, 40), c1 = g.Int(1, 12);
        if (g.OneIn(3)) {
          f.UnMergeCells(r1, c1, r1 + g.Int(0, 3), c1 + g.Int(0, 3));
        } else if (g.OneIn(4)) {
          // A block reaching past the sheet is no merged area the sheet can hold: nothing is stored.
          const Integer merged = f.CellMergedListCount();
          if (g.OneIn(2)) f.MergeCells(g.Int(65530, 65536), c1, g.Int(65537, 70000), c1 + g.Int(0, 3));
          else f.MergeCells(r1, g.Int(250, 256), r1 + g.Int(0, 3), g.Int(257, 300));
          EXPECT_EQ(f.CellMergedListCount(), merged) << Where() << "a merge past the sheet was stored";
        } else {
          f.MergeCells(r1, c1, r1 + g.Int(0, 3), c1 + g.Int(0, 3));
        }
        break;
      }
      case 16: {
        op = "filter";
        if (g.OneIn(3)) f.RemoveAutoFilter();
        else f.SetAutoFilter(g.Int(1, 40), c, c + g.Int(0, 4));
        break;
      }
      case 17: {
        op = "page break";
        switch (g.Int(0, 3)) {
          case 0: f.InsertHPageBreak(g.Int(1, 60)); break;
          case 1: f.InsertVPageBreak(g.Int(1, 20)); break;
          case 2: f.DeleteHPageBreak(g.Int(1, 60)); break;
          default: f.DeleteVPageBreak(g.Int(1, 20)); break;
        }
        break;
      }
      case 18: {
        op = "sheet name";
        const WideString name = g.Text(31);
        f.SetActiveSheetName(name);
        Active(next).Name = f.GetActiveSheetName();
        break;
      }
      case 19: {
        op = "sizes";
        switch (g.Int(0, 3)) {
          case 0: f.SetRowHeight(g.Int(1, 60), g.OneIn(4) ? g.Int(8000, 70000) : g.Int(0, 8180)); break;
          case 1: f.SetColumnWidth(g.Int(1, 20), g.Int(0, 65280)); break;
          case 2: f.SetRowHidden(g.Int(1, 60), g.OneIn(2)); break;
          default: f.SetColumnHidden(g.Int(1, 20), g.OneIn(2)); break;
        }
        break;
      }
      case 20: case 21: {
        op = "copy rows";
        const int first = g.Int(1, 30), last = first + g.Int(0, 3), dest = g.Int(1, 45);
        const int count = g.Int(1, 3);
        f.InsertAndCopyRows(first, last, dest, count, false);
        if (work) CopyLines(cells, true, first, last, dest, count);
        break;
      }
      case 22: case 23: {
        op = "copy columns";
        const int first = g.OneIn(8) ? g.Int(245, 256) : g.Int(1, 10), last = first + g.Int(0, 2);
        const int dest = g.OneIn(5) ? g.Int(240, 256) : g.Int(1, 14);
        const int count = g.Int(1, 3);
        f.InsertAndCopyCols(first, last, dest, count, false);
        if (work) CopyLines(cells, false, first, last, dest, count);
        break;
      }
      case 24: {
        op = "delete rows";
        const int first = g.Int(1, 45), count = g.Int(1, 4);
        f.DeleteRows(first, count);
        if (work) cells = Shift(cells, true, first + count, -count, first, first + count - 1);
        break;
      }
      case 25: {
        op = "delete columns";
        const int first = g.Int(1, 14), count = g.Int(1, 3);
        f.DeleteCols(first, count);
        if (work) cells = Shift(cells, false, first + count, -count, first, first + count - 1);
        break;
      }
      case 26: {
        op = "marked rows";
        if (g.OneIn(2)) {
          f.DeleteMarkedRows(u"del");
          if (!work) break;
          std::vector<int> marked;
          for (const auto& [rc, m] : cells)
            if (rc.second == 1 && m.Kind == 's' && m.Text == u"del") marked.push_back(rc.first);
          for (auto it = marked.rbegin(); it != marked.rend(); ++it) cells = Shift(cells, true, *it + 1, -1, *it, *it);
        } else {
          f.MakePageBreaks(u"del");
          if (!work) break;
          for (auto it = cells.begin(); it != cells.end();)
            it = it->first.second == 1 && it->second.Kind == 's' && it->second.Text == u"del" ? cells.erase(it) : std::next(it);
        }
        break;
      }
      case 27: {
        op = "copy sheet";
        if (f.SheetCount() >= 6) break;
        const int from = g.Int(0, f.SheetCount()), before = g.Int(1, f.SheetCount() + 1), count = g.Int(1, 2);
        f.InsertAndCopySheets(from, before, count);
        const MSheet copy{{}, from > 0 ? next[static_cast<size_t>(from - 1)].Values : Cells{}};
        next.insert(next.begin() + before - 1, static_cast<size_t>(count), copy);
        for (Integer n = before; n < before + count; ++n) {
          f.SetActiveSheet(n);
          next[static_cast<size_t>(n - 1)].Name = f.GetActiveSheetName();
        }
        break;
      }
      case 28: {
        op = "delete sheet";
        const int count = g.Int(1, 2);
        const Integer at = f.GetActiveSheet();
        f.DeleteSheet(count);
        next.erase(next.begin() + at - 1, next.begin() + std::min<Integer>(at - 1 + count, static_cast<Integer>(next.size())));
        break;
      }
      case 29: {
        op = "paste block";
        Cells block;
        TXlsCellRange range{};
        const std::string bytes = CopiedBlock(g, block, range);
        Paste(f, r, c, bytes);
        if (!work) break;
        for (int sr = range.Top + 1; sr <= range.Bottom + 1; ++sr)
          for (int sc = range.Left + 1; sc <= range.Right + 1; ++sc) {
            const auto it = block.find({sr, sc});
            const std::pair<int, int> to{r + sr - range.Top - 1, c + sc - range.Left - 1};
            // A cell of the block the source does not hold is empty there: it empties its place.
            if (it != block.end())
              cells[to] = it->second;
            else
              cells.erase(to);
          }
        break;
      }
      case 30: {
        op = "paste damaged";
        Cells block;
        TXlsCellRange range{};
        std::string bytes = g.OneIn(2) || last.empty() ? CopiedBlock(g, block, range) : xlstest::ReadFileBytes(last);
        Damage(g, bytes);
        Paste(f, g.Int(1, 40), g.Int(1, 12), bytes);
        sheets = next;
        Resync();
        next = sheets;
        break;
      }
      case 32: {
        op = "view";
        switch (g.Int(0, 3)) {
          case 0: f.FreezePanes(g.Int(0, 6), g.Int(0, 4)); break;
          case 1: f.SplitWindow(g.OneIn(3) ? 0 : g.Int(0, 4000), g.OneIn(3) ? 0 : g.Int(0, 3000)); break;
          case 2: f.SetSheetZoom(g.OneIn(5) ? g.Int(-20, 1000) : g.Int(10, 400)); break;
          default:
            f.SetShowGridLines(g.OneIn(2));
            f.SetShowGridHeaders(g.OneIn(2));
            f.SetPrintGridLines(g.OneIn(2));
            break;
        }
        break;
      }
      case 33: {
        op = "print";
        switch (g.Int(0, 4)) {
          case 0: {
            const WideString text = g.Text(g.OneIn(6) ? g.Pick(std::vector<int>{255, 256, 400}) : 40);
            if (g.OneIn(2)) f.SetPageHeader(text);
            else f.SetPageFooter(text);
            break;
          }
          case 1: {
            TXlsMargins m;
            for (Double* v : {&m.Left, &m.Top, &m.Right, &m.Bottom, &m.Header, &m.Footer}) *v = g.Int(0, 400) / 64.0;
            f.SetMargins(m);
            break;
          }
          case 2: {
            const int value = g.OneIn(6) ? g.Pick(std::vector<int>{-1, 65536, 70000}) : g.Int(0, 65535);
            switch (g.Int(0, 4)) {
              case 0: f.SetPrintScale(value); break;
              case 1: f.SetPrintPaperSize(value); break;
              case 2: f.SetPrintCopies(value); break;
              case 3: f.SetPrintXResolution(value); break;
              default: f.SetPrintYResolution(value); break;
            }
            break;
          }
          case 3: {
            f.SetPrintOptions(static_cast<Byte>(g.Int(0, 255)));
            f.SetPrintToFit(g.OneIn(2));
            f.SetPrintHCentered(g.OneIn(2));
            f.SetPrintVCentered(g.OneIn(2));
            f.SetPrintNumberOfHorizontalPages(static_cast<Word>(g.Int(0, 9)));
            f.SetPrintNumberOfVerticalPages(static_cast<Word>(g.Int(0, 9)));
            break;
          }
          default: {
            TPrinterDriverSettings pls;
            pls.OperatingEnviroment = static_cast<Word>(g.Int(0, 1));
            pls.Data.resize(static_cast<size_t>(g.OneIn(3) ? 0 : g.Int(1, 400)));
            for (Byte& b : pls.Data) b = static_cast<Byte>(g.Int(0, 255));
            f.SetPrinterDriverSettings(pls);
            break;
          }
        }
        break;
      }
      case 34: {
        op = "outline and formats";
        const int first = g.Int(1, 45), last = first + g.Int(-1, 4);
        const int firstCol = g.Int(1, 14), lastCol = firstCol + g.Int(-1, 3);
        TWbkFormat fm = f.GetFormatList(15);
        fm.Format = g.Pick(std::vector<WideString>{u"0.00", u"@", u"yyyy-mm-dd", u"0%"});
        if (g.OneIn(2)) fm.Font.Style = {flsItalic};
        // Now and then an index past the format list, which must be refused.
        const Integer xf = g.OneIn(6) ? f.FormatListCount() + g.Pick(std::vector<int>{0, 1, 5000}) : f.AddFormat(fm);
        switch (g.Int(0, 5)) {
          case 0: f.SetRowOutlineLevel(first, last, g.Int(0, 9)); break;
          case 1: f.SetColOutlineLevel(firstCol, lastCol, g.Int(0, 9)); break;
          case 2: f.SetOutlineSummaryRowsBelowDetail(g.OneIn(2)); f.SetOutlineSummaryColsRightOfDetail(g.OneIn(2)); break;
          case 3: f.SetRowFormat(g.Row(), xf); break;
          case 4: f.SetColumnFormat(g.Col(), xf); break;
          default: f.SetCellFormat(r, c, xf); break;
        }
        break;
      }
      case 31: {
        op = "page header";
        const WideString text = g.TextWithLoneHalves(g.OneIn(8) ? 300 : 40);
        if (g.OneIn(2)) f.SetPageHeader(text);
        else f.SetPageFooter(text);
        break;
      }
      default: {
        op = "paste workbook";
        if (last.empty()) break;
        // The saved file's first sheet, as the engine reads it, lands at the given cell.
        TXLSFile other(nullptr);
        other.Connect();
        other.OpenFile(last);
        other.SetActiveSheet(1);
        if (!other.IsWorksheet(1)) break;
        const TDimensionsRec d = other.GetTWorkbook()->WorkSheetAt(0).OriginalDimensions;
        const Cells theirs = EngineCells(other);
        Paste(f, r, c, xlstest::ReadFileBytes(last));
        if (!work) break;
        // The whole block lands: the source's cells, and empty places where it holds none.
        for (auto it = cells.begin(); it != cells.end();) {
          const Int64 sr = Int64{it->first.first} - r + d.FirstRow, sc = Int64{it->first.second} - c + d.FirstCol;
          const bool inBlock = sr >= d.FirstRow && sr < d.LastRow && sc >= d.FirstCol && sc < d.LastCol;
          if (inBlock && !theirs.count({static_cast<int>(sr) + 1, static_cast<int>(sc) + 1}))
            it = cells.erase(it);
          else
            ++it;
        }
        for (const auto& [rc, m] : theirs) {
          const Integer sr = rc.first - 1, sc = rc.second - 1;
          if (sr < static_cast<Integer>(d.FirstRow) || sr >= static_cast<Integer>(d.LastRow) || sc < d.FirstCol || sc >= d.LastCol) continue;
          cells[{r + sr - static_cast<Integer>(d.FirstRow), c + sc - d.FirstCol}] = m;
        }
        break;
      }
    }
  }

  // InsertAndCopyRows or InsertAndCopyCols on the model.
  static void CopyLines(Cells& cells, bool Rows, int First, int Last, int Dest, int Count) {
    const int n = Last - First + 1;
    Cells source;
    for (const auto& [rc, m] : cells) {
      const int at = Rows ? rc.first : rc.second;
      if (at >= First && at <= Last) source[rc] = m;
    }
    cells = Shift(cells, Rows, Dest, n * Count);
    for (int k = 0; k < Count; ++k)
      for (const auto& [rc, m] : source) {
        const int to = Dest + k * n + ((Rows ? rc.first : rc.second) - First);
        cells[Rows ? std::make_pair(to, rc.second) : std::make_pair(rc.first, to)] = m;
      }
  }

  void Check(std::vector<Saved>& saved) {
    // The engine holds what the model says.
    FormulaResults();
    ASSERT_EQ(static_cast<Integer>(sheets.size()), f.SheetCount()) << Where();
    const Integer active = f.GetActiveSheet();
    for (Integer n = 1; n <= f.SheetCount(); ++n) {
      f.SetActiveSheet(n);
      const MSheet& m = sheets[static_cast<size_t>(n - 1)];
      EXPECT_EQ(HexText(f.GetActiveSheetName()), HexText(m.Name)) << Where() << "sheet " << n;
      if (f.IsWorksheet(n)) {
        EXPECT_EQ(ExpectedByXlrd({{u"", EngineCells(f)}}), ExpectedByXlrd({{u"", m.Values}})) << Where() << "sheet " << n;
      }
    }
    f.SetActiveSheet(active);
    // It saves, and what it saved reads back the same.
    const std::string path = dir.File("walk" + std::to_string(seed) + "_" + std::to_string(step) + ".xls");
    try {
      f.Save(false, path, nullptr, nullptr, nullptr);
    } catch (const Exception& e) {
      FAIL() << Where() << "the workbook does not save: " << e.Message;
    }
    // A save of a changed workbook drops the formulas' results, for a spreadsheet to calculate.
    FormulaResults();
    const std::string after = Dump(f);
    TXLSFile back(nullptr);
    back.Connect();
    try {
      back.OpenFile(path);
    } catch (const Exception& e) {
      FAIL() << Where() << "the saved workbook does not open: " << e.Message;
    }
    back.SetActiveSheet(active);
    EXPECT_EQ(Dump(back), after) << Where() << "the saved workbook reads back otherwise";
    std::vector<MSheet> shown = sheets;
    std::string view;
    for (Integer n = 1; n <= f.SheetCount(); ++n) {
      if (!f.IsWorksheet(n)) {
        shown[static_cast<size_t>(n - 1)].Values.clear();
        continue;
      }
      f.SetActiveSheet(n);
      view += ViewByXlrd(f);
    }
    f.SetActiveSheet(active);
    saved.push_back({path, ExpectedByXlrd(shown), view});
    last = path;
  }

  // The results of formulas as the engine keeps them: a copied or moved formula, and every
  // formula of a changed workbook once saved, has none until a spreadsheet calculates it.
  void FormulaResults() {
    const Integer active = f.GetActiveSheet();
    for (Integer n = 1; n <= f.SheetCount(); ++n) {
      f.SetActiveSheet(n);
      if (!f.IsWorksheet(n)) continue;
      Cells& values = sheets[static_cast<size_t>(n - 1)].Values;
      for (auto it = values.begin(); it != values.end();) {
        if (f.GetCellFormula(it->first.first, it->first.second).empty()) {
          ++it;
          continue;
        }
        MCell m;
        if (ToModel(f.GetCellValue(it->first.first, it->first.second), m)) (it++)->second = m;
        else it = values.erase(it);
      }
    }
    f.SetActiveSheet(active);
  }

  Gen g;
  const TempDir& dir;
  unsigned seed;
  int step = 0;
  std::string op;
  TXLSFile f{nullptr};
  std::vector<MSheet> sheets;
  std::string last;  // the file the last check saved
  std::string bytesBefore;  // what a save wrote before a refused call
  bool nothingToRefuse = false;  // the refused call had nothing to do and may be accepted
  std::string dumpBefore, listsBefore;  // the workbook before the step
};

// xlrd's and olefile's reading of many files in one run of python, the answer kept between runs.
const char* OtherReadersScript =
    "import sys,xlrd,olefile,zlib\n"
    "def read(p):\n"
    "  o=olefile.OleFileIO(p, raise_defects=olefile.DEFECT_INCORRECT)\n"
    "  for e in o.listdir(streams=True, storages=False):\n"
    "    d=o.openstream(e).read()\n"
    "    print('stream', '/'.join(e).encode('utf-16-le').hex(), len(d), zlib.crc32(d) & 0xffffffff)\n"
    "  o.close()\n"
    "  b=xlrd.open_workbook(p)\n"
    "  for s in b.sheets():\n"
    "    print('sheet '+s.name.encode('utf-16-le').hex())\n"
    "    for r in range(s.nrows):\n"
    "      for c in range(s.ncols):\n"
    "        t=s.cell_type(r,c); v=s.cell_value(r,c)\n"
    "        if t in (2,3): print(r+1,c+1,'n','%.17g'%v)\n"
    "        elif t==1 and v!='': print(r+1,c+1,'s',v.encode('utf-16-le').hex())\n"
    "        elif t==4: print(r+1,c+1,'b',int(v))\n"
    "        elif t==5: print(r+1,c+1,'s',xlrd.error_text_from_code[v].encode('utf-16-le').hex())\n"
    "  b=xlrd.open_workbook(p, formatting_info=True)\n"
    "  for s in b.sheets():\n"
    "    print('view', s.name.encode('utf-16-le').hex(), s.panes_are_frozen, s.horz_split_pos, s.vert_split_pos, s.cooked_normal_view_mag_factor)\n"
    "    for r in sorted(s.rowinfo_map):\n"
    "      i=s.rowinfo_map[r]\n"
    "      if i.outline_level: print('rowlevel', r+1, i.outline_level)\n"
    "      if i.has_default_xf_index: print('rowxf', r+1, i.xf_index)\n"
    "    for c in sorted(s.colinfo_map):\n"
    "      i=s.colinfo_map[c]\n"
    "      if i.outline_level: print('collevel', c+1, i.outline_level)\n"
    "      print('colxf', c+1, i.xf_index)\n"
    "for p in sys.argv[1:]:\n"
    "  print('=== '+p)\n"
    "  try: read(p)\n"
    "  except Exception as e:\n    import traceback; t=traceback.extract_tb(e.__traceback__)[-1]; print('refused', type(e).__name__, e, t.name, t.lineno, t.line)\n";

std::map<std::string, std::string> ReadByOtherReaders(const std::vector<Saved>& files) {
  std::map<std::string, std::string> out;
  const std::string python = PythonWithXlrd();
  if (python.empty() || PythonWithOlefile() != python) {
    ADD_FAILURE() << "python3 with xlrd and olefile is not installed";
    return out;
  }
  std::vector<std::string> key{testsupport::ProgramIdentity(python), OtherReadersScript};
  std::string args;
  for (const Saved& s : files) {
    key.push_back(xlstest::ReadFileBytes(s.Path));
    args += " " + s.Path;
  }
  bool ok = true;
  const std::string text = testsupport::CachedOutput("python", testsupport::TestCacheKey(key), [&](bool& produced) {
    TempDir scratch;
    WriteFileBytes(scratch.File("read.py"), OtherReadersScript);
    int status = 0;
    std::string result = RunCommand(python + " " + scratch.File("read.py") + args + " 2>&1", status);
    produced = ok = status == 0;
    return result;
  });
  EXPECT_TRUE(ok) << text;
  // The answer names files by their place in the list, since a kept answer has other paths.
  std::istringstream lines(text);
  std::string line;
  int index = -1;
  while (std::getline(lines, line)) {
    if (line.rfind("=== ", 0) == 0) ++index;
    else if (index >= 0 && index < static_cast<int>(files.size())) out[files[static_cast<size_t>(index)].Path] += line + "\n";
  }
  return out;
}

TEST(WorkbookWalk, EveryCallKeepsTheWorkbookSavableAndReadableOrIsRefusedWithoutChange) {
  TempDir dir;
  std::vector<Saved> saved;
  const std::vector<std::pair<unsigned, std::string>> seeds = {
      {11, ""}, {23, ""}, {37, ""}, {41, "booleans_errors.xls"}, {53, "sheet_objects.xls"}, {79, "validations.xls"}, {67, "workbook_features.xls"}};
  for (const auto& [seed, start] : seeds) {
    Walk walk(seed, dir, start);
    walk.Run(WalkSteps, saved);
    if (HasFailure()) return;
  }
  if (WalkSteps >= 120) {
    EXPECT_GE(RefusedCallsDriven, RefusedCallCount) << "some refused calls were never driven";
  }
  const auto theirs = ReadByOtherReaders(saved);
  for (const Saved& s : saved) {
    const auto it = theirs.find(s.Path);
    ASSERT_NE(it, theirs.end()) << s.Path;
    std::string streams, cells, view;
    std::istringstream lines(it->second);
    std::map<std::string, std::string> listing;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("stream ", 0) == 0) {
        std::istringstream words(line.substr(7));
        std::string name, size, crc;
        words >> name >> size >> crc;
        listing[name] = size + " " + crc;
      } else if (line.rfind("view ", 0) == 0 || line.rfind("row", 0) == 0 || line.rfind("col", 0) == 0) {
        view += line + "\n";
      } else {
        cells += line + "\n";
      }
    }
    EXPECT_EQ(listing, EngineListing(xlstest::ReadFileBytes(s.Path))) << s.Path;
    EXPECT_EQ(cells, s.Xlrd) << s.Path;
    EXPECT_EQ(view, s.View) << s.Path;
  }
}

}  // namespace
