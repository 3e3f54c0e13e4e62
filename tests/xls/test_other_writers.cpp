// Workbooks as other programs write them. Starting from real workbooks (the fixtures LibreOffice
// made, with cells, formulas, names, links, comments, pictures, a chart sheet, merged cells,
// validations and conditional formats), each record the engine reads is changed the way other
// writers change it, and every variant goes through the workbook's load, the program's Excel
// open (the grid bridge), a save and a load of what was saved; the files saved are then read
// by xlrd, and a sample of them by LibreOffice headless. Each variant either loads as xlrd reads
// the same bytes and saves a workbook every reader opens, or is refused at load with the
// engine's message; what is saved stays in proportion to what was read.
//
// The variants, for the first record of each kind in each section: the record one byte past
// what a record may hold (8,225 bytes), shorter than its layout (one byte short, half, empty),
// given twice, moved to the start and to the end of its section, its ranges in reverse order
// (COLINFO, DIMENSIONS, MERGEDCELLS, page breaks, SHRFMLA, ARRAY, CONDFMT, HLINK), and
// overlapping another record of its kind (COLINFO, MERGEDCELLS, page breaks, and thousands of
// COLINFO records over the same columns).
//
// Record kinds covered: every id of the record factory: FORMULA, EOF, PRECISION, REFMODE,
// HEADER, FOOTER, EXTERNSHEET, NAME, VERTICALPAGEBREAKS, HORIZONTALPAGEBREAKS, NOTE, DATEMODE,
// EXTERNNAME (both ids), the four margins, PRINTGRIDLINES, FILEPASS, FONT, CONTINUE, WINDOW1,
// PANE, PLS, DEFCOLWIDTH, XCT, CRN, OBJ, TEMPLATE, COLINFO, GUTS, WSBOOL, HCENTER, VCENTER,
// BOUNDSHEET, PALETTE, STANDARDWIDTH, AUTOFILTERINFO, SCL, SETUP, MULRK, MULBLANK, OBPROJ,
// RSTRING, DBCELL, MSODRAWINGSELECTION, EXTSST, TABID, RECALCID, INDEX, BOOKBOOL, XF,
// MERGEDCELLS, MSODRAWINGGROUP, MSODRAWING, SST, LABELSST, SUPBOOK, CONDFMT, CF, DVAL, TXO,
// HLINK, CODENAME, DIMENSIONS, BLANK, NUMBER, LABEL, BOOLERR, STRING, ROW, ARRAY,
// DEFAULTROWHEIGHT, TABLE, WINDOW2, RK, STYLE, FORMAT, SHRFMLA, the hyperlink screen tip, BOF,
// the chart records BEGIN, END, AI and FBI; and the records of other kinds the fixtures hold
// (CODEPAGE, COUNTRY, DV, chart records and the rest), which the engine carries as they are.
// The ids the fixtures lack are put into them, after the record they belong to.
//
// `make test` runs the variants of one fixture and shows LibreOffice a few of the files; with
// ZORVAN_OTHER_WRITERS_FULL=1 (scripts/run-other-writers.sh) every fixture's variants run and
// LibreOffice reads every file saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "WorkbookTestHelpers.h"
#include "classlib/Streams.h"
#include "support/LibreOffice.h"
#include "xls/vavBiffAdapter.h"
#include "xls/vavRivGridExcel.h"

using namespace xlstest;

namespace {

using TRecords = std::vector<TPlainRecord>;

bool FullPass() {
  const char* full = std::getenv("ZORVAN_OTHER_WRITERS_FULL");
  return full && *full && std::string(full) != "0";
}

// The ids of the record factory's table.
const std::vector<Word>& FactoryIds() {
  static const std::vector<Word> ids = {
      0x0006, 0x000A, 0x000E, 0x000F, 0x0014, 0x0015, 0x0017, 0x0018, 0x001A, 0x001B, 0x001C, 0x0022, 0x0023,
      0x0223, 0x0026, 0x0027, 0x0028, 0x0029, 0x002B, 0x002F, 0x0031, 0x003C, 0x003D, 0x0041, 0x004D, 0x0055,
      0x0059, 0x005A, 0x005D, 0x0060, 0x007D, 0x0080, 0x0081, 0x0083, 0x0084, 0x0085, 0x0092, 0x0099, 0x009D,
      0x00A0, 0x00A1, 0x00BD, 0x00BE, 0x00D3, 0x00D6, 0x00D7, 0x00DA, 0x00E0, 0x00E5, 0x00EB, 0x00EC, 0x00ED,
      0x00FC, 0x00FD, 0x00FF, 0x013D, 0x01AE, 0x01B0, 0x01B1, 0x01B2, 0x01B6, 0x01B8, 0x01BA, 0x01C1, 0x0200,
      0x0201, 0x0203, 0x0204, 0x0205, 0x0207, 0x0208, 0x020B, 0x0221, 0x0225, 0x0236, 0x023E, 0x027E, 0x0293,
      0x041E, 0x04BC, 0x0800, 0x0809, 0x1033, 0x1034, 0x1051, 0x1060};
  return ids;
}

// Where each section starts (its BOF) and ends (its EOF), by index in the record list.
struct TSection {
  size_t Bof, Eof;
};

std::vector<TSection> Sections(const TRecords& R) {
  std::vector<TSection> out;
  for (size_t i = 0; i < R.size(); ++i) {
    if (R[i].Id != BiffId::BOF) continue;
    size_t e = i + 1;
    while (e < R.size() && R[e].Id != 0x000A) ++e;
    out.push_back({i, std::min(e, R.size() - 1)});
    i = e;
  }
  return out;
}

// The stream of a record list, each BOUNDSHEET pointing at its sheet's BOF as other readers
// expect (a variant moves every record after the one it changed), padded to a full stream.
std::vector<Byte> StreamOfRecords(TRecords R) {
  std::vector<size_t> offsets;  // the BOF of every section after the globals
  size_t at = 0;
  for (const TPlainRecord& r : R) {
    if (r.Id == BiffId::BOF && at > 0) offsets.push_back(at);
    at += 4 + r.Data.size();
  }
  size_t sheet = 0;
  for (TPlainRecord& r : R)
    if (r.Id == 0x0085 && r.Data.size() >= 4 && sheet < offsets.size()) SetCardinal(r.Data, 0, static_cast<Cardinal>(offsets[sheet++]));
  std::vector<Byte> stream = JoinRecords(R);
  if (stream.size() < 4096) stream.resize(4096, 0);
  return stream;
}

// What the workbook did with one variant.
struct TResult {
  bool Loaded = false;
  std::string Message;  // the refusal
  std::string Saved;    // the compound file saved
};

// Load, the bridge's reading of every sheet, a save, and a load of what was saved.
TResult Exercise(const std::vector<Byte>& Stream, const std::string& What);
TResult Exercise(const std::vector<Byte>& Stream, const std::string& What) {
  TResult result;
  const std::string compound = CompoundWithStream(Stream);
  TXLSFile book(nullptr);
  book.Connect();
  TMemoryStream in;
  in.WriteBuffer(compound.data(), static_cast<Integer>(compound.size()));
  in.SetPosition(0);
  result.Message = MessageOf([&] { book.LoadFromStream(&in); });
  if (result.Message != "(no error)") {
    EXPECT_FALSE(result.Message.empty()) << What;
    EXPECT_EQ(result.Message.find("Logical Error"), std::string::npos) << What << ": " << result.Message;
    return result;
  }
  result.Loaded = true;
  // What the program's Excel open reads: every used cell's value, format and formula.
  for (Integer s = 1; s <= book.SheetCount(); ++s) {
    book.SetActiveSheet(s);
    if (!book.IsWorksheet(s)) continue;
    for (Integer r = 1; r <= std::min(book.MaxRow(), 300); ++r)
      for (Integer k = 1; k <= std::min(book.ColIndexCount(r), 60); ++k) {
        const Integer c = book.ColByIndex(r, k);
        MessageOf([&] {
          book.GetCellValue(r, c);
          book.GetCellFormat(r, c);
          book.GetCellFormula(r, c);
        });
      }
  }
  book.SetActiveSheet(1);
  TMemoryStream out;
  const std::string saved = MessageOf([&] { book.Save(false, "", nullptr, nullptr, &out); });
  EXPECT_EQ(saved, "(no error)") << What << ": a workbook that loaded does not save";
  if (saved != "(no error)") return result;
  result.Saved.assign(out.Bytes().begin(), out.Bytes().end());
  // In proportion to what was read: no record kind multiplies on the way through.
  const std::vector<Byte> written = StreamOf(result.Saved, u"Workbook");
  EXPECT_LE(written.size(), 2 * Stream.size() + 65536) << What;
  for (const TPlainRecord& r : PlainRecords(written)) EXPECT_LE(r.Data.size(), 8224u) << What << std::hex << " id " << r.Id;
  TXLSFile back(nullptr);
  back.Connect();
  TMemoryStream again;
  again.WriteBuffer(result.Saved.data(), static_cast<Integer>(result.Saved.size()));
  again.SetPosition(0);
  EXPECT_EQ(MessageOf([&] { back.LoadFromStream(&again); }), "(no error)") << What << ": the saved workbook does not load";
  EXPECT_EQ(back.SheetCount(), book.SheetCount()) << What;
  return result;
}

// What xlrd reads of a file, as one line: the sheets' names, cells, column widths and merged
// areas; "refused ..." when xlrd cannot read it. Run over many files in one python.
const char* kDigest =
    "import sys,xlrd,hashlib\n"
    "for p in sys.argv[1:]:\n"
    "  try:\n"
    "    b=xlrd.open_workbook(p,formatting_info=True)\n"
    "    d=[]\n"
    "    for s in b.sheets():\n"
    "      d.append((s.name,s.nrows,s.ncols,[(r,c,s.cell_type(r,c),repr(s.cell_value(r,c))) for r in range(s.nrows) for c in range(s.ncols) if s.cell_type(r,c)],\n"
    "                sorted((c,i.width,i.hidden) for c,i in s.colinfo_map.items()),sorted(s.merged_cells)))\n"
    "    print(p.split('/')[-1],hashlib.md5(repr(d).encode()).hexdigest())\n"
    "  except Exception as e:\n"
    "    print(p.split('/')[-1],'refused',type(e).__name__)\n";

std::map<std::string, std::string> XlrdDigests(const TempDir& Dir, const std::vector<std::string>& Names) {
  std::map<std::string, std::string> out;
  const std::string python = PythonWithXlrd();
  if (python.empty() || Names.empty()) return out;
  WriteFileBytes(Dir.File("digest.py"), kDigest);
  // A few hundred files to a python, so that the command line stays short.
  for (size_t first = 0; first < Names.size(); first += 200) {
    std::string command = python + " " + Dir.File("digest.py");
    for (size_t i = first; i < std::min(Names.size(), first + 200); ++i) command += " " + Dir.File(Names[i]);
    int status = 0;
    const std::string text = RunCommand(command + " 2>&1", status);
    EXPECT_EQ(status, 0) << text.substr(0, 2000);
    std::istringstream lines(text);
    std::string name, digest;
    while (lines >> name && std::getline(lines, digest)) out[name] = digest.substr(1);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// The variants

struct TVariant {
  std::string What;
  TRecords Records;
};

std::vector<Byte> Swap16(std::vector<Byte> d, size_t a, size_t b) {
  if (d.size() >= std::max(a, b) + 2) {
    std::swap(d[a], d[b]);
    std::swap(d[a + 1], d[b + 1]);
  }
  return d;
}

// The record's ranges in reverse order (first and last swapped), or nothing when it has none.
bool Reversed(const TPlainRecord& r, std::vector<Byte>& d) {
  d = r.Data;
  switch (r.Id) {
    case 0x007D: d = Swap16(d, 0, 2); return true;                      // COLINFO
    case 0x0200: d = Swap16(Swap16(Swap16(d, 0, 4), 2, 6), 8, 10); return true;  // DIMENSIONS (32-bit rows)
    case 0x04BC: case 0x0221: d = Swap16(d, 0, 2); if (d.size() > 5) std::swap(d[4], d[5]); return true;
    case 0x01B8: d = Swap16(Swap16(d, 0, 2), 4, 6); return true;        // HLINK
    case 0x00E5: {                                                       // MERGEDCELLS
      for (size_t at = 2; at + 8 <= d.size(); at += 8) d = Swap16(Swap16(d, at, at + 2), at + 4, at + 6);
      return true;
    }
    case 0x001A: case 0x001B: {                                          // page breaks: entries reversed
      const size_t n = d.size() >= 2 ? std::min<size_t>(GetWord(d, 0), (d.size() - 2) / 6) : 0;
      for (size_t i = 0; i < n / 2; ++i)
        std::swap_ranges(d.begin() + 2 + 6 * i, d.begin() + 8 + 6 * i, d.begin() + 2 + 6 * (n - 1 - i));
      return n > 1;
    }
    case 0x01B0: {                                                       // CONDFMT: bounds and ranges
      d = Swap16(Swap16(d, 4, 6), 8, 10);
      for (size_t at = 14; at + 8 <= d.size(); at += 8) d = Swap16(Swap16(d, at, at + 2), at + 4, at + 6);
      return true;
    }
    default: return false;
  }
}

// A record of the same kind whose ranges overlap this one's, or nothing.
bool Overlapping(const TPlainRecord& r, std::vector<Byte>& d) {
  d = r.Data;
  if (r.Id == 0x007D && d.size() >= 12) {
    SetWord(d, 0, static_cast<Word>(std::max(0, GetWord(d, 0) - 1)));
    SetWord(d, 2, static_cast<Word>(GetWord(d, 2) + 2));
    SetWord(d, 4, static_cast<Word>(GetWord(d, 4) + 700));
    return true;
  }
  if (r.Id == 0x00E5 || r.Id == 0x001A || r.Id == 0x001B) return true;  // the same ranges again
  return false;
}

std::vector<TVariant> Variants(const TRecords& R) {
  std::vector<TVariant> out;
  const std::vector<TSection> sections = Sections(R);
  for (size_t s = 0; s < sections.size(); ++s) {
    std::set<Word> seen;
    for (size_t i = sections[s].Bof; i <= sections[s].Eof; ++i) {
      const TPlainRecord& r = R[i];
      if (!seen.insert(r.Id).second) continue;
      char name[48];
      std::snprintf(name, sizeof name, "section %zu id 0x%04X", s, unsigned(r.Id));
      const std::string at = name;
      auto with = [&](const std::string& what, auto&& change) {
        TVariant v{at + " " + what, R};
        change(v.Records);
        out.push_back(std::move(v));
      };
      with("one byte past the limit", [&](TRecords& v) { v[i].Data.resize(8225, 0); });
      std::set<size_t> shorter;
      for (size_t n : {r.Data.size() - 1, r.Data.size() / 2, size_t{0}})
        if (n < r.Data.size() && shorter.insert(n).second)
          with("cut to " + std::to_string(n) + " bytes", [&](TRecords& v) { v[i].Data.resize(n); });
      if (r.Id != BiffId::BOF && r.Id != 0x000A) {
        with("twice", [&](TRecords& v) { v.insert(v.begin() + static_cast<long>(i) + 1, r); });
        if (i > sections[s].Bof + 1)
          with("first in its section", [&](TRecords& v) {
            v.erase(v.begin() + static_cast<long>(i));
            v.insert(v.begin() + static_cast<long>(sections[s].Bof) + 1, r);
          });
        if (i + 1 < sections[s].Eof)
          with("last in its section", [&](TRecords& v) {
            v.insert(v.begin() + static_cast<long>(sections[s].Eof), r);
            v.erase(v.begin() + static_cast<long>(i));
          });
      }
      std::vector<Byte> d;
      if (Reversed(r, d)) with("ranges reversed", [&](TRecords& v) { v[i].Data = d; });
      if (Overlapping(r, d)) with("overlapping another", [&](TRecords& v) { v.insert(v.begin() + static_cast<long>(i) + 1, {r.Id, d, 0}); });
      if (r.Id == 0x007D)
        with("3,000 times over every column", [&](TRecords& v) {
          TPlainRecord all{0x007D, Join({Bytes16(0), Bytes16(255), Bytes16(3000), Bytes16(15), Bytes16(0), Bytes16(0)}), 0};
          v.insert(v.begin() + static_cast<long>(i), 3000, all);
        });
    }
  }
  return out;
}

// A fixture's records with a record of every factory id it lacks: each after the record it
// belongs to (a formula's companions after a FORMULA, the screen tip after an HLINK), a
// TEMPLATE in the globals, the others in the first worksheet. A companion whose owner the
// fixture lacks is left to a fixture that has one.
TRecords WithEveryKind(TRecords R) {
  std::set<Word> present;
  for (const TPlainRecord& r : R) present.insert(r.Id);
  for (Word id : FactoryIds()) {
    if (present.count(id) || id == 0x002F) continue;  // FILEPASS refuses every file
    const std::vector<TSection> sections = Sections(R);
    std::vector<Byte> data(64, 0);
    if (id == 0x0204 || id == 0x00D6) data = Join({Bytes16(0), Bytes16(40), Bytes16(15), Bytes16(2), {0, 'o', 'k'}, Bytes16(0)});
    if (id == 0x0236) data = Join({Bytes16(0), Bytes16(0), {0, 0}, Bytes16(0), Bytes16(0xFFFF), Bytes16(0xFF), Bytes16(0xFFFF), Bytes16(0xFF)});
    Word after = 0;
    if (id == 0x0236 || id == 0x0221 || id == 0x0207) after = BiffId::FORMULA;
    if (id == 0x0800) after = 0x01B8;
    if (id == 0x04BC) after = BiffId::FORMULA;
    if (after && !present.count(after)) continue;  // a fixture with its owner holds it
    size_t at = sections.size() > 1 ? sections[1].Bof + 1 : 1;
    if (id == 0x0060) at = 1;
    bool found = after == 0;
    // One companion per formula: a FORMULA another companion follows is passed over.
    for (size_t i = 0; after && i < R.size(); ++i)
      if (R[i].Id == after && !(i + 1 < R.size() && (R[i + 1].Id == 0x0221 || R[i + 1].Id == 0x0236 || R[i + 1].Id == 0x0207))) {
        at = i + 1;
        found = true;
        break;
      }
    if (!found) continue;  // another fixture holds its owner
    if (id == 0x1060) {  // a chart record: into a chart sheet
      for (const TSection& section : sections)
        if (R[section.Bof].Data.size() >= 4 && GetWord(R[section.Bof].Data, 2) == 0x0020) at = section.Bof + 1;
    }
    R.insert(R.begin() + static_cast<long>(at), TPlainRecord{id, data, 0});
    // A record this fixture cannot hold where it was put (the fixture must still load) is left
    // to the other fixtures.
    const std::string compound = CompoundWithStream(StreamOfRecords(R));
    if (MessageOf([&] { LoadWorkbook(compound); }) != "(no error)") R.erase(R.begin() + static_cast<long>(at));
  }
  return R;
}

struct TPassFile {
  std::string What;  // the variant
  std::string Stem;  // <Stem>_in.xls as written, <Stem>.xls as saved
};

// Runs the variants of the fixtures (every Shards-th from the Shard-th, so that the quarters
// run as tests side by side), then xlrd over every input and every save, and LibreOffice over a
// sample of the saves (every one in the full pass).
void RunPass(const std::vector<std::string>& Fixtures, size_t LibreOfficeSample, size_t Shard, size_t Shards) {
  TempDir dir;
  std::vector<TPassFile> files;
  int loaded = 0, refused = 0;
  // The program's Excel open: one grid and bridge set up as the main window sets its own.
  std::unique_ptr<TRivErodovOzar> grid(New<TRivErodovOzar>(nullptr));
  grid->SetColCount(2);
  grid->SetRowCount(2);
  std::unique_ptr<TRivGridExcelIO> bridge(New<TRivGridExcelIO>(nullptr));
  bridge->SetRivErodovOzar(grid.get());
  bridge->SetGridStartRow(0);
  bridge->SetGridStartCol(0);
  for (const std::string& fixture : Fixtures) {
    const TRecords records = WithEveryKind(PlainRecords(StreamOf(Fixture(fixture), u"Workbook")));
    size_t index = 0;
    for (const TVariant& v : Variants(records)) {
      if (index++ % Shards != Shard) continue;
      const std::string what = fixture + " " + v.What;
      const std::vector<Byte> stream = StreamOfRecords(v.Records);
      const TResult result = Exercise(stream, what);
      if (!result.Loaded) {
        if (std::getenv("ZORVAN_OTHER_WRITERS_SHOW")) std::printf("%s: %s\n", what.c_str(), result.Message.c_str());
        ++refused;
        continue;
      }
      ++loaded;
      const std::string name = "v" + std::to_string(files.size());
      WriteFileBytes(dir.File(name + "_in.xls"), CompoundWithStream(stream));
      EXPECT_EQ(MessageOf([&] { bridge->XLSImport(dir.File(name + "_in.xls")); }), "(no error)") << what;
      WriteFileBytes(dir.File(name + ".xls"), result.Saved);
      files.push_back({what, name});
    }
  }
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, 0);

  // Where xlrd reads the variant itself, it reads the same from the save.
  std::vector<std::string> names;
  for (const TPassFile& f : files) names.insert(names.end(), {f.Stem + "_in.xls", f.Stem + ".xls"});
  const std::map<std::string, std::string> digests = XlrdDigests(dir, names);
  if (!digests.empty()) {
    for (const TPassFile& f : files) {
      const std::string input = digests.count(f.Stem + "_in.xls") ? digests.at(f.Stem + "_in.xls") : "";
      const std::string saved = digests.count(f.Stem + ".xls") ? digests.at(f.Stem + ".xls") : "(none)";
      // What xlrd itself cannot read of the variant is no measure of the save.
      if (input.empty() || input.find("refused") != std::string::npos) continue;
      EXPECT_EQ(saved, input) << f.What << ": the save reads otherwise than the file read";
    }
  }
  // LibreOffice reads the saves and writes them again, in one batch.
  std::vector<std::string> sample;
  const size_t step = std::max<size_t>(1, files.size() / std::max<size_t>(1, LibreOfficeSample));
  for (size_t i = 0; i < files.size() && sample.size() < LibreOfficeSample; i += step) sample.push_back(files[i].Stem + ".xls");
  const std::filesystem::path again = dir.Path / "libreoffice";
  if (!sample.empty() && testsupport::LibreOfficeConvert(dir.Path, sample, "xls:MS Excel 97", again)) {
    std::vector<std::string> written;
    for (const std::string& n : sample) {
      EXPECT_TRUE(std::filesystem::exists(again / n)) << n << ": LibreOffice could not read it";
      if (std::filesystem::exists(again / n)) written.push_back("libreoffice/" + n);
    }
    for (const auto& [name, digest] : XlrdDigests(dir, written)) EXPECT_EQ(digest.find("refused"), std::string::npos) << name;
  }
}

void RunQuarter(size_t Quarter) {
  if (FullPass()) {
    RunPass({"workbook_features.xls", "sheet_objects.xls", "formulas.xls", "validations.xls", "cells.xls",
             "rich_text.xls", "foreign_workbook.xls", "sheet_references.xls", "bridge_matrix.xls"},
            100000, Quarter, 4);
  } else {
    RunPass({"workbook_features.xls"}, 1, Quarter, 4);
  }
}

}  // namespace

// Records as other writers write them load and save, or are refused at load; the variants
// in four quarters.
TEST(OtherWriters, FirstQuarterOfTheVariants) { RunQuarter(0); }
TEST(OtherWriters, SecondQuarterOfTheVariants) { RunQuarter(1); }
TEST(OtherWriters, ThirdQuarterOfTheVariants) { RunQuarter(2); }
TEST(OtherWriters, FourthQuarterOfTheVariants) { RunQuarter(3); }
