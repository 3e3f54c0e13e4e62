// The model walk's steps for cells written or moved one by one and for the database loads:
//   the selection resizer: the handle dragged with the mouse and released, the selection's
//     texts repeated over the new area as one undo step (from the merged block and onto it
//     too: a repeat that would give the block two values writes nothing)
//   SwapCells of two cells (display rows, real columns), hidden columns too: a swap that would
//     cut the merged block or carry a node's cell away is refused; a node graphic brought into
//     column 0 (one a column's move left elsewhere) is a node again, counted; a cell of a
//     footer row standing takes part in no swap
//   LoadFromMDBSQL and LoadFromMDBTable of as many fields and records as the grid shows, from
//     a SQLite file made once for the test program: the names into the last fixed row, the
//     values into the shown columns, over hidden columns and rows and onto the merged block (a
//     load that would give the block two values is refused whole)
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "database/GridDatabaseServer.h"
#include "database/OdbcConnection.h"
#include "grid/model/RivErodovOzar.h"

namespace modelwalk {

// Whether the block reaches over more than one real row: its rows kept by id while some are
// hidden, else its shown rows.
inline bool BlockIsTall(const Model& M) {
  return M.Bc >= 0 && (!M.Store.empty() && !M.BIds.empty() ? M.BIds.size() > 1 : M.By > 1);
}

// A value written into the model's cell (real column, display row): a covered cell is its base.
inline void ModelWrite(Model& M, int ACol, int ARow, const String& Value) {
  if (M.Covered(ACol, ARow))
    M.BaseRow().Cells[static_cast<size_t>(M.Bc)] = Value;
  else
    M.Shown[static_cast<size_t>(ARow)].Cells[static_cast<size_t>(ACol)] = Value;
}

template <class W>
std::string ResizerStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const int fc = g.FixedCols(), fr = g.FixedRows();
  // The selection stands in the data rows; the drag may end on a footer row, and then stops at
  // the last data row above it.
  const int lastData = g.RowCount() - g.FixedFooters() - 1;
  if (g.ColCount() - fc < 1 || lastData < fr) return "";
  TGridRect from;
  from.Left = fc + w.Pick(g.ColCount() - fc);
  from.Top = fr + w.Pick(lastData - fr + 1);
  from.Right = std::min(from.Left + w.Pick(2), g.ColCount() - 1);
  from.Bottom = std::min(from.Top + w.Pick(2), lastData);
  const int right = std::min(from.Right + w.Pick(3), g.ColCount() - 1);
  const int dragTo = std::min(from.Bottom + w.Pick(3), g.RowCount() - 1);
  const int bottom = std::min(dragTo, lastData);
  if (!CellInView(g, from.Right, from.Bottom) || !CellInView(g, right, dragTo)) return "";
  Name << "resize the selection " << W::Describe(from) << " to (" << right << "," << dragTo << ")";
  g.SelectionRectangle = true;
  g.SelectionResizer = true;
  g.SetSelection(from);
  // The texts the selection shows, by display cell.
  std::vector<Texts> kept;
  for (int r = from.Top; r <= from.Bottom; ++r) {
    kept.emplace_back();
    for (int c = from.Left; c <= from.Right; ++c) kept.back().push_back(m.Shows(m.RealCol(c), r));
  }
  const TRect cell = g.CellRect(from.Right, from.Bottom);
  const auto x = [&g](int X) { return g.BiDiMode() == bdRightToLeft ? g.ClientWidth() - 1 - X : X; };
  const int hx = x(cell.Right - 3), hy = cell.Bottom - 3;
  // the target cell's own place, inside the block too
  const TPoint target = ShownCentre(g, right, dragTo);
  const int tx = target.X, ty = target.Y;
  g.Perform(WM_MOUSEMOVE, 0, MakeLParam(hx, hy));
  g.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(hx, hy));
  g.Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(tx, ty));
  g.Perform(WM_LBUTTONUP, 0, MakeLParam(tx, ty));
  g.SelectionResizer = false;
  g.SelectionRectangle = false;
  const TGridRect sel = g.Selection();
  // The area runs from the selection's top-left cell; dragged onto the block it takes all of it.
  const bool widened = m.Bc >= 0 && w.MeetsBlock(TGridRect{from.Left, from.Top, right, bottom});
  if (sel.Left != from.Left || sel.Top != from.Top || (widened ? sel.Right < right : sel.Right != right) ||
      (widened ? sel.Bottom < bottom : sel.Bottom != bottom)) {
    ADD_FAILURE() << Name.str() << ": the selection is " << W::Describe(sel);
    return Name.str();
  }
  // A selection on the block and an area over it repeat what the block shows, its one value:
  // a repeat that would put two values into it writes nothing.
  std::vector<Model::Put> puts;
  const int rows = from.Bottom - from.Top + 1, cols = from.Right - from.Left + 1;
  for (int r = sel.Top; r <= sel.Bottom; ++r)
    for (int c = sel.Left; c <= sel.Right; ++c)
      puts.push_back({m.RealCol(c), r, kept[static_cast<size_t>((r - from.Top) % rows)][static_cast<size_t>((c - from.Left) % cols)]});
  if (!m.Keeps(puts)) return Name.str();
  // one undo step, as a paste: each cell's change from the text it held when written
  Step undoStep;
  for (const Model::Put& p : puts) {
    String& cell = m.Covered(p.Col, p.Row) ? m.BaseRow().Cells[static_cast<size_t>(m.Bc)]
                                           : m.Shown[static_cast<size_t>(p.Row)].Cells[static_cast<size_t>(p.Col)];
    undoStep.push_back(Change{m.Shown[static_cast<size_t>(p.Row)].Id, m.ColIds[static_cast<size_t>(p.Col)], cell, p.Value});
    cell = p.Value;
  }
  m.Register(undoStep);
  return Name.str();
}

template <class W>
std::string SwapCellsStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  // The footer row's cells are left out: what a swap with them does is not settled here.
  const int rows = g.RowCount() - g.FixedFooters();
  const int c1 = w.Pick(m.Cols()), c2 = w.Pick(m.Cols()), r1 = w.Pick(rows), r2 = w.Pick(rows);
  Row& a = m.Shown[static_cast<size_t>(r1)];
  Row& b = m.Shown[static_cast<size_t>(r2)];
  Name << "swap cells (" << c1 << "," << r1 << ") and (" << c2 << "," << r2 << ")";
  if (c1 == 0 || c2 == 0) w.LevelsLeft();
  g.SwapCells(TGridCoord{c1, r1}, TGridCoord{c2, r2});
  // A node (its graphic in column 0) is the outline's, not a cell's: a swap that would carry
  // it away is refused. Its graphic copied into another column is a cell's like any other.
  if ((c1 == 0 && IsNodeMark(a.Carried[0])) || (c2 == 0 && IsNodeMark(b.Carried[0]))) return Name.str();
  // A footer row standing holds totals, not values: none of its cells trades places.
  if (w.ReachesFooter(r1) || w.ReachesFooter(r2)) {
    Name << ", refused (a footer row)";
    return Name.str();
  }
  // A header row's caption trades places with no record's value (two header cells do).
  if ((r1 < g.FixedRows()) != (r2 < g.FixedRows())) {
    Name << ", refused (a header row)";
    return Name.str();
  }
  const bool block = m.Bc >= 0 && (m.Bx > 1 || BlockIsTall(m));
  if (c1 == c2 && r1 == r2) return Name.str();
  if (block && (m.InBlock(c1, r1) || m.InBlock(c2, r2))) return Name.str();  // it would cut the block
  std::swap(a.Cells[static_cast<size_t>(c1)], b.Cells[static_cast<size_t>(c2)]);
  std::swap(a.Carried[static_cast<size_t>(c1)], b.Carried[static_cast<size_t>(c2)]);
  // the undo steps of the two cells go with them
  const int col1 = m.ColIds[static_cast<size_t>(c1)], col2 = m.ColIds[static_cast<size_t>(c2)];
  for (Step& s : m.Steps)
    for (Change& ch : s) {
      if (ch.RowId == a.Id && ch.ColId == col1) {
        ch.RowId = b.Id;
        ch.ColId = col2;
      } else if (ch.RowId == b.Id && ch.ColId == col2) {
        ch.RowId = a.Id;
        ch.ColId = col1;
      }
    }
  // a node's graphic brought into column 0 is a node again
  if (c1 == 0 || c2 == 0) RecountNodesAfterColumn0Moves(w);
  return Name.str();
}

// A SQLite file for the loads, made once for the test program and gone at its end.
class WalkDatabase {
 public:
  WalkDatabase() {
    InstallGridDatabaseServer();
    Path = (std::filesystem::temp_directory_path() / ("zorvan_walk_" + std::to_string(getpid()) + ".db")).string();
    Exec("CREATE TABLE IF NOT EXISTS seed (x TEXT)");
  }
  ~WalkDatabase() {
    std::error_code ec;
    std::filesystem::remove(Path, ec);
  }
  void Exec(const std::string& Sql) {
    TOdbcConnection connection;
    connection.Open("DRIVER={SQLite3};Database=" + Path);
    TOdbcStatement statement(connection);
    statement.ExecDirect(Sql);
  }
  static WalkDatabase& Get() {
    static WalkDatabase db;
    return db;
  }
  std::string Path;
};

template <class W>
std::string DatabaseStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  // The records drop the hidden rows, and the header rows a filter level lowered stand again:
  // the names go into the last of them, the records below them.
  const int fc = g.FixedCols(), fr = m.Levels > 0 && g.FixedRows() < m.FilterFixed ? m.FilterFixed : g.FixedRows();
  // The records fill the data rows: a footer row stays below them.
  const int fields = g.ColCount() - fc, records = g.RowCount() - fr - g.FixedFooters();
  if (fields < 1 || records < 1 || m.NumNodes > 0) return "";
  // What lands in the block is now and then one value, so that the load goes in.
  const bool oneValue = w.Pick(2) == 0;
  const String blockValue = w.Text();
  std::vector<Model::Put> puts;
  std::vector<String> names;
  for (int i = 0; i < fields; ++i) {
    names.push_back(w.Text() + std::to_string(i));
    if (fr > 0) puts.push_back({m.RealCol(fc + i), fr - 1, m.InBlock(m.RealCol(fc + i), fr - 1) && oneValue ? blockValue : names.back()});
  }
  if (fr > 0 && oneValue)
    for (int i = 0; i < fields; ++i) names[static_cast<size_t>(i)] = puts[static_cast<size_t>(i)].Value;
  std::string select;
  for (int r = 0; r < records; ++r) {
    select += r == 0 ? "SELECT " : " UNION ALL SELECT ";
    for (int i = 0; i < fields; ++i) {
      const int c = m.RealCol(fc + i);
      const String v = m.InBlock(c, fr + r) && oneValue ? blockValue : w.Text();
      puts.push_back({c, fr + r, v});
      select += (i > 0 ? ", '" : "'") + v + "'";
      if (r == 0) select += " AS " + names[static_cast<size_t>(i)];
    }
  }
  // The field names must differ: two cells of the block in the fixed row make them one value.
  for (int i = 0; i < fields; ++i)
    for (int j = 0; j < i; ++j)
      if (names[static_cast<size_t>(i)] == names[static_cast<size_t>(j)]) return "";
  WalkDatabase& db = WalkDatabase::Get();
  const bool table = w.Pick(2) == 0;
  Name << "load " << fields << " fields of " << records << " records " << (table ? "from a table" : "by a query");
  const bool keeps = m.Keeps(puts);
  w.Expect(keeps, Name, [&] {
    if (table) {
      db.Exec("DROP TABLE IF EXISTS walk");
      db.Exec("CREATE TABLE walk AS " + select);
      g.LoadFromMDBTable(db.Path, "walk");
    } else {
      g.LoadFromMDBSQL(db.Path, select);
    }
  });
  if (keeps) {
    // the records are the data rows: the rows still hidden go as the load starts
    w.DropHiddenForLoad();
    for (const Model::Put& p : puts) ModelWrite(m, p.Col, p.Row, p.Value);
  }
  return Name.str();
}

}  // namespace modelwalk
