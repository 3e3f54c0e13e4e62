// Fixed-width text (caller-given widths or field positions) and the aligned plain-text table.
// Widths count characters, not bytes, so that a column of non-Latin text stays in line.
#include <algorithm>
#include <functional>

#include "classlib/Forms.h"
#include "classlib/TextCarets.h"
#include "grid/exchange/GridReadLimits.h"
#include "grid/model/RivErodovOzar.h"

namespace {

// Characters are code points: a character outside the Basic Multilingual Plane is one
// character, as every other reader of the file counts it.
size_t CharLength(const String& S) {
  return static_cast<size_t>(std::count_if(S.begin(), S.end(), [](char c) { return !IsUtf8Continuation(c); }));
}

// The byte offset of character N of S (its size when S is shorter).
size_t ByteOfChar(const String& S, size_t N) {
  size_t i = 0;
  for (; i < S.size(); ++i)
    if (!IsUtf8Continuation(S[i]) && N-- == 0) break;
  return i;
}

// The first Count characters of S, or S padded with spaces to Count characters.
String FitToWidth(const String& S, size_t Count) {
  const String cut = S.substr(0, ByteOfChar(S, Count));
  return cut + String(Count - std::min(Count, CharLength(cut)), ' ');
}

// The characters from 1-based From to just before To.
String CharRange(const String& Line, int From, int To) {
  const size_t a = static_cast<size_t>(std::max(1, From) - 1);
  const size_t b = static_cast<size_t>(std::max(1, To) - 1);
  if (b <= a) return String();
  const size_t first = ByteOfChar(Line, a);
  return Line.substr(first, ByteOfChar(Line, b) - first);
}

// The lines of a cell text (CR LF, CR or LF).
std::vector<String> TextLines(const String& S) {
  std::vector<String> lines(1);
  for (size_t i = 0; i < S.size(); ++i) {
    if (S[i] == '\r' || S[i] == '\n') {
      if (S[i] == '\r' && i + 1 < S.size() && S[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += S[i];
    }
  }
  return lines;
}

// A cell's text on one line: each line break becomes a space, so that every row of the grid
// stays one line of the file.
String OneLine(const String& S) {
  const std::vector<String> lines = TextLines(S);
  String out = lines[0];
  for (size_t i = 1; i < lines.size(); ++i) out += " " + lines[i];
  return out;
}

size_t LongestLine(const String& S) {
  size_t most = 0;
  for (const String& line : TextLines(S)) most = std::max(most, CharLength(line));
  return most;
}

}  // namespace

void TRivErodovOzar::SaveToFixed(const String& FileName, TIntList* positions) {
  const int hidden = SaveHiddenCells ? NumHiddenColumns() : 0;
  for (int c = SaveStartCol(); c <= SaveEndCol() + hidden; ++c) {
    if (c - SaveStartCol() < positions->Count()) continue;
    size_t most = 0;
    for (int r = SaveStartRow(); r <= SaveEndRow(); ++r) most = std::max(most, LongestLine(SavedCellText(SaveSourceCol(c), r)));
    positions->Add(static_cast<int>(most) + 1);
  }
  String out;
  ExportNotification(esExportStart, SaveStartRow());
  for (int r = SaveStartRow(); r <= SaveEndRow(); ++r) {
    ExportNotification(esExportNextRow, r);
    for (int c = SaveStartCol(); c <= SaveEndCol() + hidden; ++c) {
      const int width = std::max(0, positions->Items(c - SaveStartCol()));
      out += FitToWidth(OneLine(SavedCellText(SaveSourceCol(c), r)), static_cast<size_t>(width));
    }
    out += "\r\n";
  }
  ExportNotification(esExportDone, -1);
  try {
    WriteFileAtomically(FileName, out);
  } catch (const EStreamError&) {
    throw ERivGridError("Cannot Create file " + FileName);
  }
}

void TRivErodovOzar::LoadFromFixed(const String& FileName, TIntList* positions, bool DoTrim, int MaxRows) {
  String bytes;
  try {
    bytes = GridRead::ReadFileWithinLimits(FileName, true);
  } catch (const ETextFileLimit&) {
    throw;
  } catch (const EStreamError&) {
    throw ERivGridError("File " + FileName + " not found");
  }
  if (positions->Count() < 2) throw ERivGridError("Fixed-width fields need a start and an end position");
  std::vector<int> sorted;
  for (int i = 0; i < positions->Count(); ++i) sorted.push_back(positions->Items(i));
  std::sort(sorted.begin(), sorted.end());
  const int cols = FixedCols() + static_cast<int>(sorted.size()) - 1;
  const std::vector<String> lines = GridCSV::SplitTextLines(bytes);
  // The lines start below the header rows as they stand once the hidden rows went (a filter
  // level lowered them): weighed where they are written.
  const int startRow = SaveFixedCells ? 0 : FixedRowsOfWholeLoad();
  // Each line read, with its row, until MaxRows lines; each field with its display column.
  auto forEachField = [&](const std::function<void(int Col, int Row, const String& Field)>& Use) {
    int row = startRow;
    for (size_t i = 0; i < lines.size(); ++i, ++row) {
      for (size_t k = 1; k < sorted.size(); ++k) {
        String field = CharRange(lines[i], sorted[k - 1], sorted[k]);
        if (DoTrim) field = Trim(field);
        Use(SaveStartCol() + static_cast<int>(k) - 1, row, field);
      }
      if (MaxRows != -1 && static_cast<int>(i) + 1 >= std::max(1, MaxRows)) break;
    }
  };
  // Over the cells that stand, a load that would lose values under a merged block is refused
  // before any cell changes.
  OpenNodesForWholeLoad();
  if (FMergeCount > 0) {
    std::vector<TBlockWriteCell> cells;
    forEachField([&](int Col, int Row, const String& Field) {
      if (Col < std::min(cols, ColCount()) && Row < RowCount())
        cells.push_back({ToReal(GridIndex::DisplayCol(Col)).Value, Row, Field});
    });
    RequireBlockKeepsValues(cells);
  }
  // An edit still open ends first: written back later, it would land on a loaded cell.
  HideInplaceEdit();
  // The lines fill the rows from the top, the rows past them keep their cells; a row hidden
  // now would come back among the lines read, and one past them among rows of another file.
  DropHiddenRowsForWholeLoad();
  for (size_t i = 0; i < sorted.size(); ++i) positions->PutItem(static_cast<int>(i), sorted[i]);
  SetColCount(cols);
  forEachField([&](int Col, int Row, const String& Field) {
    if (Row >= RowCount()) SetRowCountForLoad(Row + 1);
    // Fields fill the shown columns; a hidden column keeps its cells.
    if (Col < ColCount()) StoreLoadedCellTextInBlock(ToReal(GridIndex::DisplayCol(Col)), Row, Field);
  });
  DoCellsChanged(Rect(0, 0, ColCount(), RowCount()));
  RecalcFooters();
}

// The aligned table: each column as wide as its longest text line plus one space; the further
// lines of multi-line cells go on continuation lines under their column.
void TRivErodovOzar::ASCIIText(const String& FileName, bool Append, String& out) {
  if (Append && FileExists(FileName))
    for (const String& line : GridCSV::SplitTextLines(ReadFileBytes(FileName))) out += line + "\r\n";
  const int c0 = SaveFixedCells ? 0 : FixedCols();
  const int r0 = SaveFixedCells ? 0 : FixedRows();
  const int last = ColCount() - 1 + (SaveHiddenCells ? NumHiddenColumns() : 0);
  // Without multi-line cells a text keeps to its row's line.
  auto cellLines = [this](const String& Text) {
    return Multilinecells ? TextLines(Text) : std::vector<String>{OneLine(Text)};
  };
  std::vector<size_t> widths;
  for (int c = c0; c <= last; ++c) {
    size_t most = 0;
    for (int r = r0; r < RowCount(); ++r)
      for (const String& line : cellLines(SavedCellText(SaveSourceCol(c), r))) most = std::max(most, CharLength(line));
    widths.push_back(most);
  }
  ExportNotification(esExportStart, r0);
  try {
    for (int r = r0; r < RowCount(); ++r) {
      ExportNotification(esExportNextRow, r);
      String line;
      size_t lineChars = 0;
      std::vector<String> more;
      std::vector<size_t> moreChars;
      for (int c = c0; c <= last; ++c) {
        const size_t w = widths[static_cast<size_t>(c - c0)];
        const GridIndex::RealCol source = SaveSourceCol(c);
        const String text = SavedCellText(source, r);
        const std::vector<String> parts = cellLines(text);
        TAlignment ha = taLeftJustify;
        TVAlignment va = vtaTop;
        // The look of the column whose text this is.
        ResolveCellAlignment(source.Value, r, ha, va);
        auto aligned = [&](const String& Text) {
          String t = Text;
          size_t n = CharLength(t);
          if (ha == taRightJustify && n < w) t = String(w - n, ' ') + t;
          else if (ha == taCenter && n < w) {
            // A space on both sides until the width is reached: an odd gap puts the text one
            // place to the right of the middle, and the column's one space after it is taken.
            const String side((w - n + 1) / 2, ' ');
            t = side + t + side;
          }
          n = CharLength(t);
          return t + String(w + 1 - std::min(w + 1, n), ' ');
        };
        for (size_t k = 1; k < parts.size(); ++k) {
          if (more.size() < k) {
            more.emplace_back();
            moreChars.push_back(0);
          }
          if (moreChars[k - 1] < lineChars) {
            more[k - 1] += String(lineChars - moreChars[k - 1], ' ');
            moreChars[k - 1] = lineChars;
          }
          const String piece = aligned(parts[k]);
          more[k - 1] += piece;
          moreChars[k - 1] += CharLength(piece);
        }
        const String piece = aligned(parts[0]);
        line += piece;
        lineChars += CharLength(piece);
      }
      out += line + "\r\n";
      for (const String& m : more) out += m + "\r\n";
    }
  } catch (...) {
    ExportNotification(esExportDone, -1);
    throw;
  }
  ExportNotification(esExportDone, -1);
}

void TRivErodovOzar::WriteASCII(const String& FileName, bool Unicode, bool Append) {
  // The hourglass until the file is written, also when an error ends the export.
  struct CursorRestorer {
    TCursor Before = Screen->Cursor();
    ~CursorRestorer() { Screen->SetCursor(Before); }
  } kept;
  Screen->SetCursor(crHourGlass);
  String text;
  try {
    ASCIIText(FileName, Append, text);
  } catch (...) {
    // What was built before the error is still written.
    WriteFileAtomically(FileName, GridCSV::FileBytes(text, Unicode));
    throw;
  }
  WriteFileAtomically(FileName, GridCSV::FileBytes(text, Unicode));
}

void TRivErodovOzar::SaveToASCII(const String& FileName, bool Unicode) { WriteASCII(FileName, Unicode, false); }

void TRivErodovOzar::AppendToASCII(const String& FileName, bool Unicode) { WriteASCII(FileName, Unicode, true); }
