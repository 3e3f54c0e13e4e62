// The grid's own line format: "C,R", then "cw i,w" per column, then "c,r,text" per non-empty
// cell. A multi-line text travels on one line with CR as #9, LF as #8 and #0 as #1; a reader
// decodes only texts holding a #8. A TAB in a multi-line text therefore comes back as a CR: the
// coding cannot tell them apart, and files written so far rely on it.
#include <algorithm>

#include "classlib/Forms.h"
#include "classlib/Streams.h"
#include "grid/base/ZudAzud.h"
#include "grid/exchange/GridReadLimits.h"
#include "grid/model/RivErodovOzar.h"

namespace {

// A text with a line break on one line. Texts with a lone LF are coded too, so that no line
// break of a cell ends a line of the file.
String EncodeCellLine(const String& S) {
  if (S.find('\r') != String::npos) return EncodeControlChars(S);
  if (S.find('\n') == String::npos) return S;
  String out = S;
  for (char& ch : out) {
    if (ch == '\n') ch = '\x08';
    else if (ch == '\0') ch = '\x01';
  }
  return out;
}

// The value of the leading digits, 0 without any (the file variant reads leniently).
int LeadingNumber(const String& S, size_t From = 0) {
  int64_t v = 0;
  for (size_t i = From; i < S.size() && S[i] >= '0' && S[i] <= '9'; ++i) {
    v = v * 10 + (S[i] - '0');
    if (v > 0x7FFFFFFF) return 0x7FFFFFFF;
  }
  return static_cast<int>(v);
}

void WriteWideLine(TStream* Stream, const String& Line) {
  WideString wide = Utf8ToWide(Line);
  wide += u"\r\n";
  String bytes;
  bytes.reserve(wide.size() * 2);
  for (char16_t ch : wide) {
    bytes += static_cast<char>(ch & 0xFF);
    bytes += static_cast<char>(ch >> 8);
  }
  Stream->WriteString(bytes);
}

// A line of 16-bit characters up to a CR (the character after it skipped) or the stream's end;
// false when nothing remains. A line longer than a loader takes is refused where it passes the
// limit, so that a stream of one endless line is not read into one cell.
bool ReadWideLine(TStream* Stream, String& Line) {
  WideString wide;
  uint8_t pair[2];
  bool any = false;
  while (Stream->Read(pair, 2) == 2) {
    any = true;
    if (wide.size() * 2 >= GridRead::kMostLineBytes) throw ERivGridError("Stream holds a line longer than 16 MB");
    const char16_t ch = static_cast<char16_t>(pair[0] | (pair[1] << 8));
    if (ch == u'\r') {
      Stream->Read(pair, 2);
      break;
    }
    wide += ch;
  }
  Line = WideToUtf8(wide);
  return any;
}

// Without SaveFixedCells the save range leaves out the fixed right columns and the footer rows:
// the loaders keep room for them after what they read, as the delimited loader keeps the footer
// rows, so that a grid reads its own file back at its own size.
int LoadRoomCols(const TRivErodovOzar& G) { return G.SaveFixedCells ? 0 : G.FixedRightCols(); }
int LoadRoomRows(const TRivErodovOzar& G) { return G.SaveFixedCells ? 0 : G.FixedFooters(); }

}  // namespace

void TRivErodovOzar::SaveToFile(const String& FileName, bool Unicode) {
  const int hidden = SaveHiddenCells ? NumHiddenColumns() : 0;
  String out = IntToStr(SaveColCount() + hidden) + "," + IntToStr(SaveRowCount()) + "\r\n";
  for (int i = SaveStartCol(); i <= SaveEndCol() + hidden; ++i)
    out += "cw " + IntToStr(i) + "," + IntToStr(GetAllColWidth(SaveSourceCol(i).Value)) + "\r\n";
  int lastProgress = -1;
  ExportNotification(esExportStart, SaveStartRow());
  for (int r = SaveStartRow(); r <= SaveEndRow(); ++r) {
    ExportNotification(esExportNextRow, r);
    for (int c = SaveStartCol(); c <= SaveEndCol() + hidden; ++c) {
      const String text = SavedCellText(SaveSourceCol(c), r);
      if (!text.empty()) out += IntToStr(c) + "," + IntToStr(r) + "," + EncodeCellLine(text) + "\r\n";
    }
    if (OnFileProgress) {
      // Counted from the save range's first row, so that a save without the fixed rows ends
      // at 100 as well.
      const int p = GridCSV::ProgressPercent(r - SaveStartRow(), std::max(1, SaveRowCount() - 1));
      if (p != lastProgress) {
        lastProgress = p;
        OnFileProgress(this, static_cast<int16_t>(p));
      }
    }
  }
  ExportNotification(esExportDone, -1);
  WriteFileAtomically(FileName, GridCSV::FileBytes(out, Unicode));
}

void TRivErodovOzar::LoadFromFile(const String& FileName) {
  const String bytes = GridRead::ReadFileWithinLimits(FileName, true);
  const std::vector<String> lines = GridCSV::SplitTextLines(bytes);
  const int sc = SaveFixedCells ? 0 : FixedCols();
  const int sr = SaveFixedCells ? 0 : FixedRowsOfWholeLoad();
  Int64 cols = ColCount();
  Int64 rows = RowCount();
  bool fits = true;
  if (!lines.empty() && !lines[0].empty()) {
    const String& head = lines[0];
    const size_t comma = head.find(',');
    const int statedCols = LeadingNumber(head);
    const int statedRows = comma == String::npos ? 0 : LeadingNumber(head, comma + 1);
    const Int64 rest = static_cast<Int64>(bytes.size() - std::min(bytes.size(), head.size()));
    fits = GridRead::CountFitsInput(statedCols, rest) && GridRead::CountFitsInput(statedRows, rest);
    // With SaveHiddenCells the file counts hidden columns, which ColCount does not.
    const int hidden = SaveHiddenCells ? NumHiddenColumns() : 0;
    cols = sc + Int64{statedCols} - (statedCols > hidden ? hidden : 0);
    rows = sr + Int64{statedRows};
  }
  // Checked before the grid changes: the grid keeps its size for a file it refuses.
  if (cols == 0 || rows == 0 || !fits)
    throw ERivGridError("File contains no data or corrupt file " + FileName);
  if (!lines.empty() && !lines[0].empty()) {
    cols += LoadRoomCols(*this);
    rows += LoadRoomRows(*this);
  }
  // Over the cells that stand, a load that would lose values under a merged block is refused
  // before any cell changes (the rows contracted nodes hide come back first: they are rows the
  // load writes over).
  OpenNodesForWholeLoad();
  if (FMergeCount > 0) {
    const Int64 standingCols = std::min<Int64>(cols, SaveHiddenCells ? AllColCount() : ColCount());
    const Int64 standingRows = std::min<Int64>(rows, RowCount());
    std::vector<TBlockWriteCell> cells;
    for (size_t i = 1; i < lines.size(); ++i) {
      const String& line = lines[i];
      const size_t comma = line.find(',');
      if (line.compare(0, 2, "cw") == 0 || comma == String::npos) continue;
      const size_t second = line.find(',', comma + 1);
      if (second == String::npos) continue;
      const int c = LeadingNumber(line), r = LeadingNumber(line, comma + 1);
      if (c < standingCols && r < standingRows)
        cells.push_back({SaveSourceCol(c).Value, r, DecodeControlChars(line.substr(second + 1), Multilinecells)});
    }
    RequireBlockKeepsValues(cells);
  }
  // An edit still open ends first, validated in its own cell: written back later, it would
  // land on a cell just read.
  EndEditBeforeRowsMove(0);
  HideInplaceEdit();
  DropHiddenRowsForWholeLoad();
  SetColCount(static_cast<int>(cols));
  // Under the floating footer its row is a record that moves to the new last row with its undo
  // steps and row marks, as for a whole binary read; the data rows cut take their steps along.
  SetRowCount(static_cast<int>(rows));
  ForgetRowsPastCount();
  int lastProgress = -1;
  for (size_t i = 1; i < lines.size(); ++i) {
    const String& line = lines[i];
    const size_t comma = line.find(',');
    if (line.compare(0, 2, "cw") == 0) {
      // Width lines count columns as the cell lines do: every stored one with SaveHiddenCells,
      // and a hidden column keeps its width for when it is shown again.
      const int c = LeadingNumber(line, 3);
      if (comma != String::npos && c < (SaveHiddenCells ? AllColCount() : ColCount())) {
        const int width = LeadingNumber(line.substr(comma + 1, 255));
        const GridIndex::RealCol real = SaveSourceCol(c);
        if (IsHiddenColumn(real.Value))
          FAllColWidths[static_cast<size_t>(real.Value)] = static_cast<uint16_t>(std::min(width, 32767));
        else
          SetColWidths(DisplColFromReal(real.Value), width);
      }
      continue;
    }
    if (comma == String::npos) continue;
    const size_t second = line.find(',', comma + 1);
    if (second == String::npos) continue;
    const int c = LeadingNumber(line);
    const int r = LeadingNumber(line, comma + 1);
    // Positions are columns of the save range, as SaveToFile writes them: the shown columns,
    // or every stored one with SaveHiddenCells.
    if (c < (SaveHiddenCells ? AllColCount() : ColCount()) && r < RowCount())
      StoreLoadedCellTextInBlock(SaveSourceCol(c), r, DecodeControlChars(line.substr(second + 1), Multilinecells));
    if (OnFileProgress) {
      // A line for a row past the grid's (a file of another layout) is the end of the grid.
      const int p = GridCSV::ProgressPercent(std::min(r, RowCount() - 1), std::max(1, RowCount() - 1));
      if (p != lastProgress) {
        lastProgress = p;
        OnFileProgress(this, static_cast<int16_t>(p));
      }
    }
    if (Application != nullptr) Application->ProcessMessages();
  }
  DoCellsChanged(Rect(0, 0, ColCount(), RowCount()));
  RecalcFooters();
}

void TRivErodovOzar::SaveToStream(TStream* Stream) {
  WriteWideLine(Stream, IntToStr(SaveColCount()) + "," + IntToStr(SaveRowCount()));
  for (int i = 0; i < ColCount(); ++i) WriteWideLine(Stream, "cw " + IntToStr(i) + "," + IntToStr(ColWidths(i)));
  ExportNotification(esExportStart, SaveStartRow());
  for (int r = SaveStartRow(); r <= SaveEndRow(); ++r) {
    ExportNotification(esExportNextRow, r);
    for (int c = SaveStartCol(); c <= SaveEndCol(); ++c) {
      const String text = SavedCellText(ToReal(GridIndex::DisplayCol(c)), r);
      if (!text.empty())
        WriteWideLine(Stream, IntToStr(c - SaveStartCol()) + "," + IntToStr(r - SaveStartRow()) + "," +
                                  EncodeCellLine(text));
    }
  }
  ExportNotification(esExportDone, -1);
}

void TRivErodovOzar::LoadFromStream(TStream* Stream) {
  // The grid's lines are read once before anything changes, then again to load: a line longer
  // than a loader takes and, over the cells that stand, a load that would lose values under a
  // merged block refuse the stream with the grid as it was.
  {
    const Int64 at = Stream->Position();
    String text;
    const bool sized = ReadWideLine(Stream, text) && !text.empty();
    // A stream with its size is a whole grid: the rows contracted nodes hide come back first,
    // as rows it writes over.
    if (sized) OpenNodesForWholeLoad();
    Int64 cols = ColCount(), rows = RowCount();
    if (sized) {
      cols = std::min<Int64>(cols, Int64{StrToInt(CutBefore(text, ","))} + SaveStartCol());
      rows = std::min<Int64>(rows, Int64{StrToInt(text)} + SaveStartRow());
    }
    std::vector<TBlockWriteCell> cells;
    while (ReadWideLine(Stream, text)) {
      if (text.compare(0, 2, "cw") == 0) {
        // Read strictly as the load reads them, so that a malformed width refuses the stream
        // before the grid changes.
        String rest = text.substr(std::min<size_t>(3, text.size()));
        StrToInt(CutBefore(rest, ","));
        StrToInt(rest);
        continue;
      }
      const String cs = CutBefore(text, ",");
      const String rs = cs.empty() ? String() : CutBefore(text, ",");
      if (cs.empty() || rs.empty()) break;
      const int c = StrToInt(cs) + SaveStartCol(), r = StrToInt(rs) + SaveStartRow();
      if (FMergeCount > 0 && c >= 0 && c < cols && r >= 0 && r < rows)
        cells.push_back({ToReal(GridIndex::DisplayCol(c)).Value, r, DecodeControlChars(text, Multilinecells)});
    }
    Stream->SetPosition(at);
    if (FMergeCount > 0) RequireBlockKeepsValues(cells);
  }
  String line;
  const bool counted = ReadWideLine(Stream, line) && !line.empty();
  int cols = 0, rows = 0;
  if (counted) {
    String rest = line;
    cols = StrToInt(CutBefore(rest, ","));
    rows = StrToInt(rest);
    // Each 16-bit character after the first line counts as one byte of data here.
    const Int64 data = (Stream->Size() - Stream->Position()) / 2;
    if (!GridRead::CountFitsInput(cols, data) || !GridRead::CountFitsInput(rows, data))
      throw ERivGridError("Stream contains no data for a grid of " + line);
  }
  // An edit still open ends first, as for the file variant.
  EndEditBeforeRowsMove(0);
  HideInplaceEdit();
  if (counted) {
    DropHiddenRowsForWholeLoad();
    SetColCount(cols + SaveStartCol() + LoadRoomCols(*this));
    SetRowCount(rows + SaveStartRow() + LoadRoomRows(*this));
    ForgetRowsPastCount();
  }
  for (;;) {
    const Int64 start = Stream->Position();
    if (!ReadWideLine(Stream, line)) break;
    if (line.compare(0, 2, "cw") == 0) {
      String rest = line.substr(std::min<size_t>(3, line.size()));
      const int c = StrToInt(CutBefore(rest, ","));
      const int w = StrToInt(rest);
      if (c >= 0 && c < ColCount()) SetColWidths(c, w);
      continue;
    }
    String rest = line;
    const String cs = CutBefore(rest, ",");
    const String rs = cs.empty() ? String() : CutBefore(rest, ",");
    if (cs.empty() || rs.empty()) {
      // Not one of the grid's lines: left for the caller.
      Stream->SetPosition(start);
      break;
    }
    const int c = StrToInt(cs) + SaveStartCol();
    const int r = StrToInt(rs) + SaveStartRow();
    if (c >= 0 && c < ColCount() && r >= 0 && r < RowCount())
      StoreLoadedCellTextInBlock(ToReal(GridIndex::DisplayCol(c)), r, DecodeControlChars(rest, Multilinecells));
  }
  DoCellsChanged(Rect(0, 0, ColCount(), RowCount()));
  RecalcFooters();
}
