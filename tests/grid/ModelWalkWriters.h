// The model walk's steps for the writers of many cells, and of one cell by its kind of value:
//   one cell: SetCellDate (a date, or the null date), SetCellTime, PasteCellText (a check box
//     cell takes the state the text says; one undo step), on the merged block's covered
//     cells (its base takes the value, hidden too) and over hidden rows and columns;
//     ClearSelectedCells of a disjunct cell selection (the list emptied, the current cell at
//     the first normal cell, no cell written)
//   fills and replacement: FormatFill and RandomFill (the normal cells or every shown cell;
//     the random values replayed from the program's generator seeded by the step), a fill
//     that would give the block two values refused whole; Replace of a text by another (which
//     may hold the first), over the shown rows or the hidden ones too, the shown columns or the
//     hidden ones too: the block is one cell, replaced once (one that starts among the fixed
//     columns is not searched); the count of cells changed compared too
//   the clipboard: CutToClipboard of the save range (with the fixed cells or without), the
//     editable cells emptied, perhaps pasted back by PasteFromClipboard as one undo step; a
//     text of its own pasted by PasteFromClipboard at the save range's start (a paste that
//     would give the block two values writes nothing); LoadBlockAtPointFromBinStream of a
//     rectangle saved by SaveRectToBinStream, as LoadAtPointFromBinStream is driven
//   files: SaveToFile with LoadFromFile and SaveToBinFile with LoadFromBinFile as their stream
//     round trips; SaveToFixed with LoadFromFixed of the normal cells over the cells that
//     stand (the block too: a load that would give it two values is refused whole);
//     SaveToXML (empty cells quoted) with LoadFromXML over the cells that stand, the block split
//     first (a record leaves covered cells out); both over contracted nodes (opened first, the
//     lines landing on the rows they hid too) and over a filter level that hid every record
//     (the header rows it lowered stand again first); a workbook's sheet (SaveToXLS or
//     SaveToXLSSheet of the grid or of drawn values, through the workbook engine) read whole by
//     LoadFromXLS or LoadFromXLSSheet (a sheet the workbook lacks refused), the block standing;
//     InsertFromCSV appending rows (not over hidden
//     rows, nodes or filter levels); TakeRowsRecord with PutRowsRecord, every row shown: the
//     sort's record taken out and given back whole, no cell changed (the grouping record is
//     not compared: no grouping stands between the walk's steps)
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/Random.h"
#include "classlib/SysUtils.h"
#include "classlib/Clipbrd.h"
#include "grid/model/RivErodovOzar.h"
#include "xls/GridSpreadsheetServer.h"

namespace modelwalk {

// Every occurrence of Orig in Text replaced by New, left to right.
inline String ReplacedAll(String Text, const String& Orig, const String& New) {
  if (Orig.empty()) return Text;
  for (size_t at = Text.find(Orig); at != String::npos; at = Text.find(Orig, at + New.size())) Text.replace(at, Orig.size(), New);
  return Text;
}

// A whole load opens the contracted nodes before it weighs what it writes onto the block (one
// marked contracted that hides no row stays so): the block holds the rows a node hid among its
// rows.
template <class W>
void OpenNodesForLoad(W& w) {
  if (w.M.Store.empty()) return;
  const bool byIds = w.M.Bc >= 0;
  if (byIds) w.KeepBlockIds();
  w.ExpandAllNodes();
  if (byIds) w.FollowBlockIds();
}

// A date, a time or a pasted text into one cell; or a disjunct cell selection cleared.
template <class W>
std::string OneCellWriterStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const int what = w.Pick(4);
  if (what == 3) {
    if (g.ColCount() <= g.FixedCols() || g.RowCount() <= g.FixedRows()) return "";
    for (int i = 0, n = 1 + w.Pick(3); i < n; ++i)
      g.SelectedCells()->Add(TDisjunctCellList::Packed(w.Pick(g.ColCount()), w.Pick(g.RowCount())));
    Name << "clear " << g.SelectedCells()->Count() << " selected cells";
    g.ClearSelectedCells();
    if (g.SelectedCells()->Count() != 0) ADD_FAILURE() << Name.str() << ": " << g.SelectedCells()->Count() << " cells left selected";
    // the current cell is the first normal cell (inside the block, when that stands there)
    const bool inBlock = m.InBlock(m.RealCol(g.FixedCols()), g.FixedRows());
    if (!inBlock && (g.Col() != g.FixedCols() || g.Row() != g.FixedRows()))
      ADD_FAILURE() << Name.str() << ": the current cell is (" << g.Col() << "," << g.Row() << ")";
    return Name.str();
  }
  // A write into a control's cell is the control's: a block over one is split first.
  if (m.Bc < 0 && w.Pick(2) == 0) w.MakeBlock(Name, 3, 2);
  if (m.Bc >= 0 && w.BlockHoldsControls()) w.Split(Name);
  const int rows = g.RowCount();
  // now and then the block's first shown cell, the stand-in of a hidden base
  int dc = w.Pick(g.ColCount()), r = w.Pick(rows);
  if (m.Bc >= 0 && m.By > 0 && w.Pick(2) == 0) {
    dc = w.FirstShownOfBlock() + w.Pick(2);
    r = m.Br + w.Pick(m.By);
    if (dc < 0 || dc >= g.ColCount()) return "";
  }
  const int c = g.RealColIndex(dc);
  if (what == 0) {
    const TDateTime v = w.Pick(4) == 0 ? 0.0 : 30000 + w.Pick(20000);
    const String t = v > 0 || g.ShowNullDates ? DateToStr(v) : String();
    Name << "date (" << dc << "," << r << ") " << t;
    g.SetCellDate(c, r, v);
    w.Write(false, dc, r, t);
  } else if (what == 1) {
    const TDateTime v = w.Pick(86400) / 86400.0;
    Name << "time (" << dc << "," << r << ") " << TimeToStr(v);
    g.SetCellTime(c, r, v);
    w.Write(false, dc, r, TimeToStr(v));
  } else {
    const String t = w.Pick(4) == 0 ? String("Y") : w.Text();
    Name << "paste cell text (" << dc << "," << r << ") " << t;
    g.PasteCellText(dc, r, t);
    m.Register(modelwalk::Step{w.Paste(false, dc, r, t)});
  }
  return Name.str();
}

// FormatFill, RandomFill or Replace.
template <class W>
std::string FillStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (m.Bc < 0 && w.Pick(2) == 0) w.MakeBlock(Name, 3, 2);
  if (m.Bc >= 0 && w.BlockHoldsControls()) w.Split(Name);
  const int what = w.Pick(3);
  if (what < 2) {
    const bool all = w.Pick(4) == 0;
    const int left = all ? 0 : g.FixedCols(), top = all ? 0 : g.FixedRows();
    const int right = all ? g.ColCount() - 1 : g.ColCount() - g.VisibleFixedRightCols() - 1;
    const int bottom = all ? g.RowCount() - 1 : g.RowCount() - g.FixedFooters() - 1;
    // the random values replayed from the seed the fill starts from
    const Cardinal seed = static_cast<Cardinal>(w.Pick(1 << 30));
    const int rnd = 1 + w.Pick(3);
    RandSeed = seed;
    std::vector<Model::Put> puts;
    for (int r = top; r <= bottom; ++r)
      for (int dc = left; dc <= right; ++dc)
        puts.push_back({m.RealCol(dc), r, what == 0 ? "b" + IntToStr(dc) + "c" + IntToStr(r) : IntToStr(Random(rnd))});
    RandSeed = seed;
    const bool keeps = m.Keeps(puts);
    Name << (what == 0 ? "format fill" : "random fill below " + IntToStr(rnd)) << (all ? " of every cell" : "");
    w.Expect(keeps, Name, [&] {
      if (what == 0) g.FormatFill(all, "b%dc%d");
      else g.RandomFill(all, rnd);
    });
    if (keeps)
      for (const Model::Put& p : puts) w.Write(false, w.DisplayOf(p.Col), p.Row, p.Value);
    return Name.str();
  }
  // Replace: the texts are of lower-case letters, so case plays no part.
  const String orig(1, "abcd"[w.Pick(4)]);
  const String with = w.Pick(3) == 0 ? orig + w.Text() : w.Pick(4) == 0 ? String() : w.Text();
  TFindParams params;
  const bool hiddenRows = w.Pick(2) == 0, hiddenCols = w.Pick(2) == 0;
  if (hiddenRows) params = params + fnIncludeHiddenRows;
  if (hiddenCols) params = params + fnIncludeHiddenColumns;
  if (w.Pick(2) == 0) params = params + fnMatchCase;
  Name << "replace '" << orig << "' by '" << with << "'" << (hiddenRows ? " in hidden rows too" : "")
       << (hiddenCols ? " in hidden columns too" : "");
  // The cells the search meets, each once: a merged block is one cell.
  std::set<String*> cells;
  const int fc = g.FixedCols(), lastCol = g.ColCount() - g.VisibleFixedRightCols() - 1;
  const auto colIn = [&](int c) {
    if (!hiddenCols && !m.ColShown[static_cast<size_t>(c)]) return false;
    const int at = hiddenCols ? c : w.DisplayOf(c);
    return at >= fc && at <= lastCol + (hiddenCols ? m.Cols() - m.ShownCols() : 0);
  };
  const int lastRow = g.RowCount() - g.FixedFooters() - 1;
  for (int d = 0; d <= lastRow; ++d) {
    if ((hiddenRows ? m.RealRow(d) : d) < g.FixedRows()) continue;
    for (int c = 0; c < m.Cols(); ++c)
      if (colIn(c) && !m.InBlock(c, d)) cells.insert(&m.Shown[static_cast<size_t>(d)].Cells[static_cast<size_t>(c)]);
  }
  if (m.Bc >= 0 && m.By > 0 && m.Br <= lastRow && (hiddenRows ? m.RealRow(m.Br) : m.Br) >= g.FixedRows()) {
    // searched where it starts: at its base column among every column, else at its first shown
    // cell (a block that starts among the fixed columns is not searched)
    const int first = hiddenCols ? m.Bc : w.FirstShownOfBlock();
    if (first >= fc && first <= lastCol + (hiddenCols ? m.Cols() - m.ShownCols() : 0))
      cells.insert(&m.BaseRow().Cells[static_cast<size_t>(m.Bc)]);
  }
  if (hiddenRows)
    for (Stored& s : m.Store) {
      if (s.Idx < g.FixedRows()) continue;
      // the block's rows by id, or the hidden rows between its shown ones
      const bool byIds = !m.BIds.empty();
      const bool blockRow = m.Bc >= 0 && (byIds ? std::find(m.BIds.begin(), m.BIds.end(), s.R.Id) != m.BIds.end()
                                                 : m.By > 1 && s.Idx > m.RealRow(m.Br) && s.Idx < m.RealRow(m.Br + m.By - 1));
      for (int c = 0; c < m.Cols(); ++c) {
        if (!colIn(c)) continue;
        // a hidden row of the block keeps a text that never shows: the block is its base
        if (blockRow && c >= m.Bc && c < m.Bc + m.Bx && !(byIds && s.R.Id == m.BIds[0] && c == m.Bc)) continue;
        cells.insert(&s.R.Cells[static_cast<size_t>(c)]);
      }
    }
  // A grid that shows no data cell (every data row hidden, say) finds nothing to replace, hidden
  // rows searched or not.
  if (g.RowCount() <= g.FixedRows() || g.ColCount() <= g.FixedCols()) cells.clear();
  int changed = 0;
  for (String* t : cells) {
    const String now = ReplacedAll(*t, orig, with);
    if (now == *t) continue;
    *t = now;
    ++changed;
  }
  const int count = g.Replace(orig, with, params);
  if (count != changed) ADD_FAILURE() << Name.str() << ": " << count << " cells changed vs " << changed;
  return Name.str();
}

// Fields pasted as text at display cell (Left, Top), as the grid's paste writes them: each
// field into a cell the paste may write (an editable one), but for an empty last field at the
// end of the text (a one-row text ends with a TAB); one undo step. A paste that would give
// the block two values writes nothing.
template <class W>
void PasteFields(W& w, const std::vector<Texts>& Fields, int Left, int Top, const std::vector<std::vector<bool>>& Writable) {
  Model& m = w.M;
  std::vector<Model::Put> puts;
  std::vector<std::pair<int, int>> at;
  for (size_t i = 0; i < Fields.size(); ++i)
    for (size_t j = 0; j < Fields[i].size(); ++j) {
      const bool lastField = Fields.size() > 1 && i + 1 == Fields.size() && j + 1 == Fields[i].size();
      if (lastField && Fields[i][j].empty()) continue;
      if (!Writable[i][j]) continue;
      const int dc = Left + static_cast<int>(j), r = Top + static_cast<int>(i);
      puts.push_back({m.RealCol(dc), r, Fields[i][j]});
      at.emplace_back(dc, r);
    }
  if (!m.Keeps(puts)) return;
  modelwalk::Step s;
  for (size_t k = 0; k < puts.size(); ++k) s.push_back(w.Paste(false, at[k].first, at[k].second, puts[k].Value));
  m.Register(s);
}

// The text the grid's copy makes of Fields: TABs between the fields, a one-row text ends with
// a TAB, a longer one has CR LF after every row.
inline String ClipboardTextOf(const std::vector<Texts>& Fields) {
  String text;
  for (const Texts& row : Fields) {
    for (size_t j = 0; j < row.size(); ++j) text += row[j] + (j + 1 < row.size() || Fields.size() == 1 ? "\t" : "");
    if (Fields.size() > 1) text += "\r\n";
  }
  return text;
}

// CutToClipboard of the save range (the fixed cells in it or not), perhaps pasted back by
// PasteFromClipboard; or a text of its own pasted by PasteFromClipboard at the save range's
// start; or a block through LoadBlockAtPointFromBinStream.
template <class W>
std::string ClipboardStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  // As the other writers of blocks: the block often stands, never over a control.
  if (m.Bc < 0 && w.Pick(2) == 0) w.MakeBlock(Name, 3, 2);
  if (m.Bc >= 0 && w.BlockHoldsControls()) w.Split(Name);
  const int what = w.Pick(3);
  if (what == 2) return w.BinaryStreamBlock(Name, true);
  g.Navigation()->AllowFmtClipboard = false;
  g.SaveFixedCells = w.Pick(2) == 0;
  struct Restore {
    TRivErodovOzar& G;
    ~Restore() { G.SaveFixedCells = true; }
  } restore{g};
  const int left = g.SaveStartCol(), top = g.SaveStartRow(), right = g.SaveEndCol(), bottom = g.SaveEndRow();
  if (right < left || bottom < top) return "";
  const auto writable = [&](int Width, int Height) {
    std::vector<std::vector<bool>> can(static_cast<size_t>(Height), std::vector<bool>(static_cast<size_t>(Width)));
    for (int i = 0; i < Height; ++i)
      for (int j = 0; j < Width; ++j) can[i][j] = g.IsEditable(g.RealColIndex(left + j), top + i);
    return can;
  };
  const String fixed = g.SaveFixedCells ? " with the fixed cells" : "";
  // A text paste whose lines reach the footer rows (the save range with the fixed cells holds
  // them) adds a row above them for each line that lands there: the footer rows stay last.
  const int first = g.RowCount() - g.FixedFooters();
  const auto grows = [&](int Lines) { return g.FixedFooters() > 0 && top < first ? std::max(0, top + Lines - first) : 0; };
  if (what == 0) {
    // An editor left open ends before the paste writes (the model takes its text through its
    // hooks), and the paste then writes over it.
    const bool back = w.Pick(2) == 0;
    Name << "cut to clipboard" << fixed << (back ? ", pasted back" : "");
    const typename W::Block block = w.BlockOf(false, TGridRect{left, top, right, bottom}, true);
    const std::vector<std::vector<bool>> can = writable(right - left + 1, bottom - top + 1);
    g.CutToClipboard();
    for (int r = top; r <= bottom; ++r)
      for (int dc = left; dc <= right; ++dc)
        if (can[r - top][dc - left]) w.Write(false, dc, r, String());
    if (back) {
      const int n = grows(bottom - top + 1);
      if (n > 0) Name << ", " << n << " line(s) past the footer";
      g.PasteFromClipboard();
      w.GrowAboveFooters(first, n);
      PasteFields(w, block.Cells, left, top, writable(right - left + 1, bottom - top + 1));
    }
    return Name.str();
  }
  const int cols = 1 + w.Pick(std::min(3, right - left + 1)), rows = 1 + w.Pick(std::min(2, bottom - top + 1));
  std::vector<Texts> fields(static_cast<size_t>(rows));
  for (Texts& row : fields)
    for (int j = 0; j < cols; ++j) row.push_back(w.Pick(4) == 0 ? String() : w.Text());
  const String text = ClipboardTextOf(fields);
  Name << "paste from clipboard" << fixed << " '" << text << "'";
  Clipboard()->SetAsText(text);
  const int n = grows(rows);
  if (n > 0) Name << ", " << n << " line(s) past the footer";
  g.PasteFromClipboard();
  w.GrowAboveFooters(first, n);
  PasteFields(w, fields, left, top, writable(cols, rows));
  return Name.str();
}

// Rows appended from a delimited file: one field a shown column from the first, the hidden
// columns empty in the new rows. Not over hidden rows, nodes or filter levels, where the rows
// appended would stand among rows the model keeps apart.
template <class W>
std::string InsertFromCSVStep(W& w, std::ostringstream& Name, const String& Path) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (!m.Store.empty() || m.NumNodes > 0 || m.Levels > 0) return "";
  const int lines = 1 + w.Pick(2), rows = g.RowCount();
  std::vector<Texts> fields(static_cast<size_t>(lines));
  String file;
  for (Texts& line : fields) {
    for (int dc = 0; dc < g.ColCount(); ++dc) {
      line.push_back(w.Pick(4) == 0 ? String() : w.Text());
      file += (dc > 0 ? "," : "") + line.back();
    }
    file += "\r\n";
  }
  Name << "insert " << lines << " rows from CSV";
  std::FILE* f = std::fopen(Path.c_str(), "wb");
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
  g.InsertFromCSV(Path);
  std::remove(Path.c_str());
  // The floating footer's row is put aside and comes back as the new last row, the lines read
  // above it. Footer rows set by hand stay where they are: the lines follow them, and as many
  // empty rows as there are footer rows end the grid.
  const int at = w.FooterIn == 1 ? rows - 1 : rows;
  for (int i = 0; i < lines; ++i) m.Shown.insert(m.Shown.begin() + at + i, m.NewRow());
  for (int i = 0; w.FooterIn == 2 && i < g.FixedFooters(); ++i) m.Shown.push_back(m.NewRow());
  for (int i = 0; i < lines; ++i)
    for (int dc = 0; dc < g.ColCount() && dc < static_cast<int>(fields[i].size()); ++dc)
      m.Shown[static_cast<size_t>(at + i)].Cells[static_cast<size_t>(m.RealCol(dc))] = fields[i][dc];
  return Name.str();
}

// The grid's own files saved and read again: the text format's file and the binary file
// (as their stream round trips), fixed-width text (the normal cells, read over the cells that
// stand, the block too) and XML records (every shown cell, empty ones quoted, read over the
// cells that stand); or rows appended from a delimited file by InsertFromCSV; or a workbook's
// sheet read whole (SheetStep).
template <class W>
std::string FilesStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const int what = w.Pick(7);
  if (what == 6) return SheetStep(w, Name);
  const String path = ::testing::TempDir() + "modelwalk_" + std::to_string(getpid()) + "_files";
  if (what == 5) {
    // The rows' record taken out and given back, as a workbook's sheet is while another
    // fills the grid: the sort's record comes back whole, and no cell changes.
    if (g.NumHiddenRows() > 0) return "";  // the record is taken with every row shown
    Name << "rows record taken and put back";
    std::vector<int> xref;
    for (int i = 0; i < g.SortRowXRef()->Count(); ++i) xref.push_back(g.SortRowXRef()->Items(i));
    const TGridRowsRecord record = g.TakeRowsRecord();
    if (g.SortRowXRef()->Count() != 0) ADD_FAILURE() << Name.str() << ": the sort's record stays after it was taken";
    g.PutRowsRecord(record);
    std::vector<int> back;
    for (int i = 0; i < g.SortRowXRef()->Count(); ++i) back.push_back(g.SortRowXRef()->Items(i));
    // a record of other rows than the grid's is not one of these rows: it is not kept
    if (static_cast<int>(xref.size()) != g.AllRowCount()) xref.clear();
    if (back != xref) ADD_FAILURE() << Name.str() << ": the sort's record came back with " << back.size() << " rows of " << xref.size();
    return Name.str();
  }
  if (what < 2) {
    // as their stream round trips: the block is split first
    if (m.Bc >= 0) w.Split(Name);
    return what == 0 ? w.TextRoundTrip(Name, 2) : w.BinaryRoundTrip(Name, true);
  }
  if (what == 4) return InsertFromCSVStep(w, Name, path);
  if (g.FixedRightCols() > 0) return "";
  // The saved texts of the cells written back, by display cell.
  const bool fixed = what == 2;
  // XML records leave out covered cells, which would move the fields after them: the block
  // is split first.
  if (!fixed && m.Bc >= 0) w.Split(Name);
  if (fixed && m.Bc < 0 && w.Pick(2) == 0) w.MakeBlock(Name, 3, 2);
  if (m.Bc >= 0 && w.BlockHoldsControls()) w.Split(Name);
  g.SaveFixedCells = !fixed;
  struct Restore {
    TRivErodovOzar& G;
    ~Restore() { G.SaveFixedCells = true; }
  } restore{g};
  const int left = g.SaveStartCol(), top = g.SaveStartRow(), right = g.SaveEndCol(), bottom = g.SaveEndRow();
  if (right < left || bottom < top) return "";
  const typename W::Block saved = w.BlockOf(false, TGridRect{left, top, right, bottom}, true);
  // A whole file read opens the contracted nodes first: its lines land on the display rows
  // from the top as they are then, the rows the nodes hid among them. The fixed-width lines
  // start below the header rows, those a filter level that hid every record lowered too: the
  // load puts them back first, and its lines land that much lower.
  const int lower = fixed && m.Levels > 0 && g.FixedRows() < m.FilterFixed ? m.FilterFixed - g.FixedRows() : 0;
  std::vector<Model::Put> puts;
  // (the fixed-width fields are read trimmed)
  for (int r = top; r <= bottom; ++r)
    for (int dc = left; dc <= right; ++dc)
      puts.push_back({m.RealCol(dc), r + lower, fixed ? Trim(saved.Cells[r - top][dc - left]) : saved.Cells[r - top][dc - left]});
  const int rows = g.RowCount();
  // (a node marked contracted that hides no row stays so); a block over the rows a node hid
  // holds them too
  OpenNodesForLoad(w);
  const bool keeps = m.Keeps(puts);
  if (fixed) {
    Name << "fixed-width file round trip";
    w.LevelsLeft();
    TIntList widths(0, 0), starts(0, 0);
    g.SaveToFixed(path, &widths);
    int at = 1;
    starts.Add(at);
    for (int i = 0; i < widths.Count(); ++i) starts.Add(at += widths.Items(i));
    w.Expect(keeps, Name, [&] { g.LoadFromFixed(path, &starts); });
  } else {
    Name << "XML file round trip";
    w.LevelsLeft();
    g.SaveToXML(path, "list", "record", nullptr, true);
    g.LoadFromXML(path);
  }
  std::remove(path.c_str());
  if (keeps) {
    // A whole file read: the rows still hidden go as the load starts. The XML records set the
    // row count.
    w.DropHiddenForLoad();
    // the rows the lines reach past the grid are added
    const int reach = puts.empty() ? 0 : puts.back().Row + 1;
    if (reach > static_cast<int>(m.Shown.size())) w.InsertModelRows(static_cast<int>(m.Shown.size()), reach - static_cast<int>(m.Shown.size()));
    for (const Model::Put& p : puts) w.Write(false, w.DisplayOf(p.Col), p.Row, p.Value);
    // The XML records set the count: the floating footer's row goes to the new last row.
    if (!fixed && g.FooterRowShown() && g.FixedFooters() > 0 && static_cast<int>(m.Shown.size()) > rows && rows > 0)
      std::rotate(m.Shown.begin() + rows - 1, m.Shown.end() - 1, m.Shown.end());
    if (!fixed) w.CutShownRows(rows);
    // the nodes of the rows cut went with them
    m.NumNodes = 0;
    for (Row* x : m.AllRows()) m.NumNodes += IsNodeMark(x->Carried[0]) ? 1 : 0;
    w.KeepModelNodes();
  }
  return Name.str();
}


// A workbook's sheet read over the whole grid (LoadFromXLS, or LoadFromXLSSheet by its name),
// through the program's workbook engine: the grid's own cells saved by SaveToXLS or
// SaveToXLSSheet, or a sheet of drawn values saved from a grid of its own, as wide as the grid's
// shown columns and as many rows as it draws. The sheet's used range is what is read (from its
// first value to its last); its rows are the grid's rows from the start on (row 0, or the first
// normal cell without the fixed cells), the rows past them cut, and its cells empty the cells
// it covers. The contracted nodes open and the hidden rows go first, as for every whole load;
// a load that would give the block two values is refused whole. Now and then a sheet the
// workbook lacks is asked for: refused, nothing changed.
template <class W>
std::string SheetStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (m.Bc < 0 && w.Pick(2) == 0) w.MakeBlock(Name, 3, 2);
  if (m.Bc >= 0 && w.BlockHoldsControls()) w.Split(Name);
  g.SaveFixedCells = w.Pick(3) != 0;
  struct Restore {
    TRivErodovOzar& G;
    String Path;
    ~Restore() {
      G.SaveFixedCells = true;
      TRivErodovOzar::SetSpreadsheetServer({});
      std::remove(Path.c_str());
    }
  } restore{g, ::testing::TempDir() + "modelwalk_" + std::to_string(getpid()) + ".xls"};
  const String& path = restore.Path;
  InstallGridSpreadsheetServer();
  // (below the header rows a filter level that hid every record lowered: the load puts them
  // back first)
  const int header = m.Levels > 0 && g.FixedRows() < m.FilterFixed ? m.FilterFixed : g.FixedRows();
  const int c0 = g.SaveFixedCells ? 0 : g.FixedCols(), r0 = g.SaveFixedCells ? 0 : header;
  const int cols = g.ColCount() - c0;
  if (cols < 1) return "";
  const bool named = w.Pick(2) == 0;
  const String sheet = named ? String("walk") : String();
  const auto save = [&](TRivErodovOzar& From) {
    if (named) From.SaveToXLSSheet(path, sheet);
    else From.SaveToXLS(path);
  };
  // The values the sheet holds, row by row; the grid's own unless its used range is narrower
  // than its shown columns (an empty column at an edge): then drawn ones, a value in the first
  // cell and in the last, so that the used range is all of them.
  std::vector<Texts> values;
  // Under a footer row the sheet leaves a data row above it (a grid of the footer row alone
  // saves an empty delimited file, which the delimited round trip cannot read back).
  const int least = g.FixedFooters() > 0 ? header + 2 : 1;
  bool own = w.Pick(2) == 0 && g.RowCount() > r0 && r0 == (g.SaveFixedCells ? 0 : g.FixedRows());
  if (own) {
    const typename W::Block saved = w.BlockOf(false, TGridRect{c0, r0, g.ColCount() - 1, g.RowCount() - 1}, true);
    values = saved.Cells;
    for (Texts& row : values)
      for (String& t : row) t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
    // the used range: the empty rows at either end go; a narrower one is not this step's
    while (!values.empty() && std::all_of(values.back().begin(), values.back().end(), [](const String& t) { return t.empty(); })) values.pop_back();
    size_t top = 0;
    while (top < values.size() && std::all_of(values[top].begin(), values[top].end(), [](const String& t) { return t.empty(); })) ++top;
    values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(top));
    const auto used = [&values](int c) {
      return std::any_of(values.begin(), values.end(), [c](const Texts& row) { return !row[static_cast<size_t>(c)].empty(); });
    };
    own = !values.empty() && used(0) && used(cols - 1) && r0 + static_cast<int>(values.size()) >= least;
    if (own) {
      Name << "sheet round trip" << (named ? " by name" : "");
      save(g);
    }
  }
  if (!own) {
    // as many rows as the grid holds now and then, hidden ones counted: no row is cut
    const int all = static_cast<int>(m.Shown.size() + m.Store.size()) - r0;
    const int rows = std::max({1, least - r0, w.Pick(2) == 0 ? all + w.Pick(2) : 1 + w.Pick(std::max(1, static_cast<int>(m.Shown.size()) - r0 + 2))});
    values.assign(static_cast<size_t>(rows), Texts(static_cast<size_t>(cols)));
    for (Texts& row : values)
      for (String& t : row) t = w.Pick(4) == 0 ? String() : w.Text();
    values.front().front() = w.Text();
    values.back().back() = w.Text();
    Name << "sheet of " << rows << " rows" << (named ? " by name" : "");
    std::unique_ptr<TRivErodovOzar> from{New<TRivErodovOzar>(nullptr)};
    from->SetFixedCols(0);
    from->SetFixedRows(0);
    from->SetColCount(cols);
    from->SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) from->SetCells(c, r, values[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    save(*from);
  }
  if (!g.SaveFixedCells) Name << " without the fixed cells";
  // The count the load sets cuts the rows past the sheet's: a block among them is split first.
  if (m.Bc >= 0 && r0 + static_cast<int>(values.size()) < static_cast<int>(m.Shown.size() + m.Store.size())) w.Split(Name);
  if (named && w.Pick(6) == 0) {
    // a sheet the workbook lacks: nothing changes
    Name << ", another sheet asked for";
    bool raised = false;
    try {
      g.LoadFromXLSSheet(path, "nowhere");
    } catch (const ERivGridError&) {
      raised = true;
    }
    if (!raised) ADD_FAILURE() << Name.str() << ": a sheet the workbook lacks was read";
    return Name.str();
  }
  w.LevelsLeft();
  // the contracted nodes open before the values are weighed
  OpenNodesForLoad(w);
  const int rows = static_cast<int>(values.size());
  std::vector<Model::Put> puts;
  for (int i = 0; i < rows && r0 + i < static_cast<int>(m.Shown.size()); ++i)
    for (int j = 0; j < cols; ++j) puts.push_back({m.RealCol(c0 + j), r0 + i, values[static_cast<size_t>(i)][static_cast<size_t>(j)]});
  const bool keeps = m.Keeps(puts);
  w.Expect(keeps, Name, [&] {
    if (named) g.LoadFromXLSSheet(path, sheet);
    else g.LoadFromXLS(path);
  });
  if (!keeps) return Name.str();
  w.DropHiddenForLoad();
  // The count the sheet sets: rows cut at the end, or new ones added there; the floating
  // footer's row goes to the new last row.
  const int count = r0 + rows, now = static_cast<int>(m.Shown.size());
  const bool footerRow = g.FooterRowShown() && g.FixedFooters() > 0;
  if (count < now) {
    if (footerRow && count > 0) std::rotate(m.Shown.begin() + count - 1, m.Shown.end() - 1, m.Shown.end());
    w.CutShownRows(count);
  } else if (count > now) {
    w.InsertModelRows(footerRow ? now - 1 : now, count - now);
  }
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) w.Write(false, c0 + j, r0 + i, values[static_cast<size_t>(i)][static_cast<size_t>(j)]);
  // the nodes of the rows cut went with them
  m.NumNodes = 0;
  for (Row* x : m.AllRows()) m.NumNodes += IsNodeMark(x->Carried[0]) ? 1 : 0;
  w.KeepModelNodes();
  return Name.str();
}

template <class W>
std::string WritersStep(W& w, std::ostringstream& Name, int Which) {
  switch (Which) {
    case 0: return OneCellWriterStep(w, Name);
    case 1: return FillStep(w, Name);
    case 2: return ClipboardStep(w, Name);
    case 3: return FilesStep(w, Name);
    default: return "";
  }
}

}  // namespace modelwalk
