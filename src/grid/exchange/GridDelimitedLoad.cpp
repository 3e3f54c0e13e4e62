// The grid's delimited-text loaders: LoadFromCSV fills the grid from the top, InsertFromCSV
// appends below the last row. One pass over the file's text, line by line, straight into the
// cells; the grid grows in steps of 1000 rows and is cut to the rows read at the end.
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "grid/base/BaseGridUndoRedo.h"
#include "grid/exchange/GridReadLimits.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/base/ZudAzud.h"

namespace {

// Counts the records of Text (the progress total): lines, a quoted line break joining two.
int64_t LineCount(std::string_view Text, char Delimiter) {
  int64_t n = 0;
  GridCSV::ForEachRecord(Text, Delimiter, [&n](size_t, size_t) {
    ++n;
    return true;
  });
  return n;
}

}  // namespace

void TRivErodovOzar::LoadFromCSV(const String& FileName, int MaxRows) { LoadDelimited(FileName, MaxRows, false); }

void TRivErodovOzar::InsertFromCSV(const String& FileName, int MaxRows) { LoadDelimited(FileName, MaxRows, true); }

void TRivErodovOzar::LoadDelimited(const String& FileName, int MaxRows, bool Append, bool ReplaceCells) {
  const String bytes = GridRead::ReadFileWithinLimits(FileName, true);
  String decoded;
  const std::string_view text = GridCSV::DecodeText(bytes, decoded);
  if (text.empty()) throw Exception("File is empty");

  const int c0 = SaveFixedCells ? 0 : FixedCols();
  const int r0 = SaveFixedCells ? 0 : Append ? FixedRows() : FixedRowsOfWholeLoad();
  const char delimiter = FDelimiter != 0 ? FDelimiter : GridCSV::DetectDelimiterOfText(text);
  GridCSV::TFieldRules rules;
  rules.JavaCSV = JavaCSV;
  const int hidden = SaveHiddenCells ? NumHiddenColumns() : 0;
  String oemLine;
  // Each line read, as the fields it brings and their row; stops after MaxRows lines.
  // Offset: where the line starts in the text.
  auto forEachLine = [&](int FirstRow, const std::function<bool(int Row, std::string_view Line, size_t Offset)>& Use) {
    bool first = true;
    int64_t read = 0;
    int row = FirstRow;
    GridCSV::ForEachRecord(text, delimiter, [&](size_t Begin, size_t End) {
      if (first) {
        first = false;
        if (!LoadFirstRow) return true;
      }
      if (MaxRows > 0 && read >= MaxRows) return false;
      std::string_view line = text.substr(Begin, End - Begin);
      if (OemConvert) {
        oemLine.assign(line);
        OemToStr(oemLine);
        line = oemLine;
      }
      ++read;
      return Use(row++, line, Begin);
    });
  };
  // Rows a load appends are new; over rows that stand, a load that would lose values under a
  // merged block is refused before anything changes.
  // Replacing, the normal cells are emptied with their blocks first: only blocks among the
  // fixed cells still stand when the fields arrive.
  auto emptied = [&](int Col, int Row) { return ReplaceCells && EmptiedByReplace(Col, Row); };
  if (!Append) OpenNodesForWholeLoad();
  if (!Append && FMergeCount > 0) {
    std::vector<TBlockWriteCell> cells;
    forEachLine(r0, [&](int Row, std::string_view Line, size_t) {
      if (Row >= RowCount()) return false;
      int c = c0;
      GridCSV::SplitLine(Line, delimiter, rules, [&](String&& Field) {
        if (c < ColCount() + hidden && !emptied(SaveSourceCol(c).Value, Row))
          cells.push_back({SaveSourceCol(c).Value, Row, std::move(Field)});
        ++c;
        return true;
      });
      return true;
    });
    RequireBlockKeepsValues(cells);
  }
  // An edit still open ends first, validated in its own cell: written back later, it would land
  // on a loaded cell.
  EndEditBeforeRowsMove(0);
  HideInplaceEdit();
  if (!Append) DropHiddenRowsForWholeLoad();
  if (ReplaceCells) ClearNormalCells();
  // The count before any row is read: the count the load ends with may cut data rows above the
  // footer row, and their undo steps go with them.
  const int rowsBeforeLoad = RowCount();

  int r = r0;
  // The rows cut off by the count, kept past the rows, end here (appending only).
  int cutRowsEnd = 0;
  if (Append) {
    int storedCols = 0;
    StoredExtent(storedCols, cutRowsEnd);
  }
  // A footer row stays the last row: it is put aside with its texts and cell properties (its
  // looks, its own blocks) and comes back below the appended rows. The blocks over several rows
  // stand aside meanwhile: one reaching down into the footer row no longer has its rows one
  // after another and leaves its text in each of its cells; the others come back as they were.
  // (A preview footer shows the current row; its grid's last row holds data.)
  TStringGridRow footerRow;
  int footerReal = -1;
  std::array<int, 2> footerMarks{0, 0};  // modified, enabled
  std::vector<TMergedBlock> tallBlocks;
  const bool footerAside = Append && FooterRowShown();
  if (Append) {
    r = RowCount();
    if (footerAside) {
      const int last = RowCount() - 1;
      if (FMergeCount > 0) tallBlocks = LiftTallMergedBlocks();
      footerReal = RealRowIndex(last);
      footerRow = StoreTakeRow(last);
      // The footer row's modified and enabled marks go aside with it: the first row read takes
      // its place as a new row.
      for (size_t k = 0; k < footerMarks.size(); ++k) {
        TIntList& marks = k == 0 ? *FModifiedRows : *FEnabledRows;
        if (footerReal >= marks.Count()) continue;
        footerMarks[k] = marks.Items(footerReal);
        marks.PutItem(footerReal, 0);
      }
      r = last;
    }
  }

  int64_t total = 0;
  if (OnFileProgress) {
    const int64_t lines = LineCount(text, delimiter);
    total = LoadFirstRow ? lines : lines - 1;
    if (MaxRows > 0) total = std::min<int64_t>(total, MaxRows);
    SetRowCountForLoad(static_cast<int>(lines) + r0 + FixedFooters() + (Append ? RowCount() : 0));
  }

  int64_t read = 0;
  int lastProgress = -1;
  // Lines whose quote does not close are read on their own; the load says so afterwards.
  FLoadWarning.clear();
  GridCSV::TLineCounter lineOf(text);
  size_t unclosedLines = 0;
  size_t firstUnclosed = 0;
  // The counts and the footer are put right also when a cell handler fails half way.
  // The footer row gets a row of its own even without fixed footer rows, so that it never
  // takes the place of the last row read.
  const int footerRows = FooterRowShown() ? std::max(FixedFooters(), 1) : FixedFooters();
  auto finish = [&] {
    FLoadWarning = GridCSV::UnclosedQuoteMessage(unclosedLines, firstUnclosed);
    if (!Append) DropUndoOfRowsCutUnderFooter(r + footerRows, rowsBeforeLoad);
    SetRowCountForLoad(r + footerRows);
    if (!Append) ForgetRowsPastCount();
    FMaxRowCount = RowCount();
    const int last = RowCount() - 1;
    // The footer row is emptied for the footer values: what its cells carried goes, freed.
    if (!footerAside && FooterRowShown()) ClearRowCellsFreeing(last);
    if (footerAside) {
      FreeRowProperties(last, last);
      StorePutRow(last, std::move(footerRow));
      const int lastReal = RealRowIndex(last);
      for (size_t k = 0; k < footerMarks.size(); ++k) {
        TIntList& marks = k == 0 ? *FModifiedRows : *FEnabledRows;
        if (footerMarks[k] == 0 && lastReal >= marks.Count()) continue;
        while (marks.Count() <= lastReal) marks.Add(0);
        marks.PutItem(lastReal, footerMarks[k]);
      }
      std::vector<int> newRealOf(static_cast<size_t>(std::max(AllRowCount(), footerReal + 1)));
      for (size_t i = 0; i < newRealOf.size(); ++i) newRealOf[i] = static_cast<int>(i);
      newRealOf[static_cast<size_t>(footerReal)] = lastReal;
      if (!tallBlocks.empty()) SetDownMergedBlocks(tallBlocks, newRealOf);
      if (footerReal != lastReal) {
        // Its pick and its cell controls go with it too, and its undo steps: left at its old
        // real row, an undo would write the footer's old text into the first row read. No
        // other row moves.
        RowPicksAndControlsRenumbered(newRealOf);
        if (FUndoRedo != nullptr) FUndoRedo->RowsRenumbered(newRealOf);
      }
    }
  };
  try {
    forEachLine(r, [&](int, std::string_view line, size_t offset) {
      if (r >= RowCount() - FixedFooters()) SetRowCountForLoad(r + 1000);
      // An appended row is a new one: a row the count once cut off there would come back with
      // its old cells, in hidden columns and past the line's last field too, and its flags.
      if (r < cutRowsEnd) ClearRows(r, 1);
      if (Append) ClearAppendedRowFlags(r);
      int c = c0;
      // A field ends at each delimiter: the row's texts are allocated once, not by doubling.
      if (delimiter != 0 && !line.empty())
        StoreReserveRow(r, c0 + static_cast<int>(std::count(line.begin(), line.end(), delimiter)) + 1);
      bool unclosed = false;
      GridCSV::SplitLine(
          line, delimiter, rules,
          [&](String&& Field) {
            if (c + 1 >= ColCount() + hidden) SetColCount(c + 1 - hidden);
            // As every loader of the grid: the file's columns are the save range's, hidden
            // columns among them only with SaveHiddenCells (a hidden column keeps its cells).
            StoreLoadedCellTextInBlock(SaveSourceCol(c), r, Field);
            ++c;
            return true;
          },
          &unclosed);
      if (unclosed) {
        const size_t at = lineOf.LineAt(offset);
        if (unclosedLines++ == 0) firstUnclosed = at;
      }
      ++r;
      ++read;
      if (OnFileProgress && total > 0) {
        const int p = GridCSV::ProgressPercent(read, total);
        if (p != lastProgress) {
          lastProgress = p;
          OnFileProgress(this, static_cast<int16_t>(p));
        }
      }
      return true;
    });
  } catch (...) {
    finish();
    throw;
  }
  finish();
  DoCellsChanged(Rect(0, 0, ColCount(), RowCount()));
  RecalcFooters();
  Invalidate();
}
