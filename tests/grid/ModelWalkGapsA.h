// The model walk's steps for the routines a person reaches by the mouse and by dropping, and the
// sort by the sort indexes, each under the walk's states (the merged block standing, its base
// row hidden too, rows hidden by hand, by filter levels and by contracted nodes, hidden
// columns, the footer row). Routines driven:
//   sorts: QuickSortIndexed over a run of data rows (SortIndexes set first: one or two real
//     columns, each either way), ClickSortRelease through a click on the sort row of the
//     header (a new column sorts in the first direction, the same column again the other way;
//     a grid with nodes sorts inside its nodes; a block over the sorted rows refuses it and the
//     header keeps its sort)
//   clicks: SimulateCellClick on plain cells, cells with check boxes, radio buttons, node
//     marks, covered cells of the block and the footer row (a click changes no cell: the
//     current cell goes to the cell clicked, the block's first shown cell for any of its cells);
//     ClickRadioGroup at the place of an item of a radio group, measured as the click handler
//     measures it (the item becomes the cell's text)
//   the platform's moves: a column or a row moved by the platform layer's own move of its size,
//     whose hooks (ColumnMoved with HandleColumnMoved, RowMoved with HandleRowMoved) then do
//     what the grid's MoveColumn and MoveRow do: the same model, the same refusals
//   drops: TGridDropTarget::DropFiles of a CSV file the grid was saved to, dropped on a cell of
//     the cleared grid: read as LoadFromCSV reads it (a merged block standing at the save, but
//     none over hidden rows: the clear would keep it for the drop, not followed yet)
//   the drop-down's own column grid: TRivColGrid::FillGrid from random items, over columns and
//     rows hidden and a merged block, its rules checked
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/Bitmap.h"
#include "classlib/Forms.h"
#include "classlib/StringList.h"
#include "classlib/SysUtils.h"
#include "grid/dropdown/RivCustomGridDropDown.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/paint/ControlLook.h"

namespace modelwalk {

// The platform layer's own move of a column (row): it moves the size and runs the hooks, as it
// does at the end of a drag. The grid's MoveColumn and MoveRow hide it.
struct PlatformMoves : TRivErodovOzar {
  using TCustomGrid::MoveColumn;
  using TCustomGrid::MoveRow;
  static void Column(TRivErodovOzar& Grid, int From, int To) {
    void (TCustomGrid::*move)(int, int) = &PlatformMoves::MoveColumn;
    (Grid.*move)(From, To);
  }
  static void Row(TRivErodovOzar& Grid, int From, int To) {
    void (TCustomGrid::*move)(int, int) = &PlatformMoves::MoveRow;
    (Grid.*move)(From, To);
  }
};

// QuickSortIndexed over a run of data rows, by one or two real columns set as sort indexes.
template <class W>
std::string IndexedSortStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (w.DataRows() < 2) return "";
  const int c = g.RealColIndex(w.Pick(g.ColCount()));
  const bool down = w.Pick(2) == 0;
  g.SortIndexes()->Clear();
  g.SortIndexes()->AddIndex(c, !down);
  Name << "indexed quick sort on column " << c << (down ? " down" : " up");
  if (w.Pick(2) == 0) {
    const int second = w.Pick(m.Cols());
    if (second != c) {
      const bool down2 = w.Pick(2) == 0;
      g.SortIndexes()->AddIndex(second, !down2);
      Name << " then " << second << (down2 ? " down" : " up");
    }
  }
  g.InitSortXRef();
  const int first = g.FixedRows() + w.Pick(w.DataRows() - 1);
  const int last = first + 1 + w.Pick(g.RowCount() - g.FixedFooters() - first - 1);
  Name << ", rows " << first << ".." << last;
  w.LevelsLeft();
  g.QuickSortIndexed(first, last);
  g.SortIndexes()->Clear();
  const bool refused = BlockIsTall(m) && m.By > 0 && m.Br <= last && m.Br + m.By - 1 >= first;
  if (!refused) AdoptRunSort(w, Name, c, first, last, down);
  return Name.str();
}

// A click on the sort row of the header: a column not sorted by sorts up, the sorted one turns.
template <class W>
std::string HeaderClickSortStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (g.FixedRows() < 1 || g.RowCount() <= 2 || w.DataRows() < 2 || g.ColCount() <= g.FixedCols()) return "";
  const int dc = g.FixedCols() + w.Pick(g.ColCount() - g.FixedCols());
  if (!CellInView(g, dc, 0)) return "";
  const int c = m.RealCol(dc);
  const int col = m.InBlock(c, 0) ? m.Bc : c;
  // a header's check box takes the click; the node column's cells are the nodes'
  const String& carried = m.InBlock(c, 0) ? m.BaseRow().Carried[static_cast<size_t>(m.Bc)] : m.Shown[0].Carried[static_cast<size_t>(c)];
  if (!carried.empty() || (c == 0 && m.NumNodes > 0)) return "";
  TSortSettings& s = *g.SortSettings();
  if (w.Pick(3) == 0) s.Column = col;  // clicked again: the other way
  const bool again = s.Column == col;
  const bool down = again && s.Direction == sdAscending;
  Name << "header click sorts on column " << col << (down ? " down" : " up") << (again ? " (again)" : "");
  w.LevelsLeft();
  g.InitSortXRef();
  const bool nodes = m.NumNodes > 0;
  const int footers = g.FixedFooters();
  const bool refused = !nodes && w.SortRefused(footers);
  const int oldColumn = s.Column;
  const auto click = [&] {
    s.SetShow(true);
    const TPoint at = ShownCentre(g, dc, 0);
    g.Perform(WM_MOUSEMOVE, 0, MakeLParam(at.X, at.Y));
    g.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(at.X, at.Y));
    g.Perform(WM_LBUTTONUP, 0, MakeLParam(at.X, at.Y));
    s.SetShow(false);
  };
  bool kept = refused;
  if (nodes) {
    const std::string sorted = GroupSortStep(w, Name, col, down, click);
    kept = sorted.size() > Name.str().size();
    if (kept) Name.str(sorted);
  } else {
    click();
    if (!refused) w.AdoptSort(col, down, footers);
  }
  // a refused sort leaves the header showing the sort it had
  if (kept ? s.Column != oldColumn : s.Column != col || (s.Direction == sdDescending) != down)
    ADD_FAILURE() << Name.str() << ": the header shows column " << s.Column << " direction " << static_cast<int>(s.Direction);
  return Name.str();
}

// A simulated click on a cell: nothing in the cells changes; on a data cell the current cell
// goes where the click landed (a block's first shown cell for any cell of it, none for a block
// that begins in the fixed cells).
template <class W>
std::string SimulatedClickStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (w.LeftOpen.Open) return EndLeftOpenStep(w, Name);
  if (g.RowCount() < 1 || g.ColCount() < 1) return "";
  // the cells that carry something, the block's and the footer row's come often
  std::vector<std::pair<int, int>> cells;
  for (int d = 0; d < g.RowCount(); ++d)
    for (int dc = 0; dc < g.ColCount(); ++dc) {
      const int c = m.RealCol(dc);
      const bool carries = !m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)].empty();
      if (carries || m.InBlock(c, d) || w.ReachesFooter(d)) cells.emplace_back(dc, d);
    }
  int dc = w.Pick(g.ColCount()), d = w.Pick(g.RowCount());
  if (!cells.empty() && w.Pick(3) != 0) std::tie(dc, d) = cells[static_cast<size_t>(w.Pick(static_cast<int>(cells.size())))];
  if (!CellInView(g, dc, d)) return "";
  const int c = m.RealCol(dc);
  Name << "simulated click on (" << dc << "," << d << ") '" << m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)] << "'"
       << (m.Covered(c, d) ? " covered" : "") << (w.ReachesFooter(d) ? " footer row" : "");
  const TPoint was{g.Col(), g.Row()};
  g.SimulateCellClick(dc, d);
  if (EditorOpen(g)) {
    Name << ", then Escape";
    EditKey(g, VK_ESCAPE);
  }
  // A block whose first shown cell is a fixed one is a title as a whole: a click on any of its
  // cells, as on any title, leaves the current cell where it was.
  TPoint want = g.ShownBaseCell(dc, d);
  if (want.X < g.FixedCols() || want.Y < g.FixedRows()) want = was;
  const bool data = d >= g.FixedRows() && dc >= g.FixedCols() && dc < g.ColCount() - g.VisibleFixedRightCols() && !w.ReachesFooter(d);
  if (data && (g.Col() != want.X || g.Row() != want.Y))
    ADD_FAILURE() << Name.str() << ": the current cell is (" << g.Col() << "," << g.Row() << "), not (" << want.X << "," << want.Y << ")";
  return Name.str();
}

// A click into a radio group at the place of one of its items, measured as the click handler
// measures them: the item becomes the cell's text.
template <class W>
std::string RadioGroupClickStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (w.LeftOpen.Open) return EndLeftOpenStep(w, Name);
  int c = 0, d = 0;
  if (!GraphicCell(w, Name, c, d)) return Name.str().empty() ? "" : Name.str();
  if (!m.ColShown[static_cast<size_t>(c)]) return Name.str().empty() ? "" : Name.str();
  const int dc = g.DisplColIndex(c);
  if (!CellInView(g, dc, d)) return Name.str().empty() ? "" : Name.str();
  String& target = GraphicTarget(w, c, d);
  const String at = "(" + std::to_string(dc) + "," + std::to_string(d) + ")" + (m.Covered(c, d) ? " covered" : "") +
                    (StandsIn(m, c, d) ? " standing in for the hidden base" : "");
  if (!IsRadioGroup(target)) {
    const int dir = w.Pick(2);
    Name << "radio group " << (dir == 0 ? "down" : "across") << " " << at << ", ";
    g.AddRadio(c, d, dir, 1, Objects().Options);
    target = GraphicMark(ctRadio) + "@";
  }
  const TPoint base = g.ShownBaseCell(dc, d);
  const int realCol = g.BaseCell(g.RealColIndex(base.X), base.Y).X;
  const ::TCellGraphic* graphic = g.ShownCellGraphic(realCol, base.Y);
  if (graphic == nullptr || graphic->CellType != ctRadio) {
    ADD_FAILURE() << Name.str() << ": no radio group at " << at;
    return Name.str();
  }
  TCanvas* canvas = MeasuringCanvas();
  TGridDrawState state;
  g.GetFontProperties(base.X, realCol, base.Y, state, canvas->Font(), canvas->Brush(), false);
  const int size = g.ControlLook()->ControlStyle() > RivGrid::csFlat ? 16 : g.ControlLook()->RadioSize();
  const TStrings& items = *Objects().Options;
  const int k = w.Pick(items.Count());
  int x = 0, y = 0;
  if (graphic->CellBoolean) {
    for (int i = 0; i < k; ++i) x += canvas->TextWidth(items.Strings(i)) + size;
    x += 1;
  } else {
    y = k * std::max(size, canvas->TextHeight("gh")) + 1;
  }
  Name << "radio group item " << k << " clicked at " << at;
  g.ClickRadioGroup(dc, d, x, y);
  ModelWrite(m, c, d, items.Strings(k));
  int idx = -5;
  if (!g.GetRadioIdx(c, d, idx) || idx != k) ADD_FAILURE() << Name.str() << ": the group reads index " << idx;
  return Name.str();
}

// A column or a row moved by the platform layer, its hooks doing the rest: the walk's own
// column and row moves, the grid's MoveColumn and MoveRow swapped for the platform's move.
template <class W>
std::string PlatformMoveStep(W& w, std::ostringstream& Name) {
  if (w.LeftOpen.Open) return EndLeftOpenStep(w, Name);
  const bool column = w.Pick(2) == 0;
  Name << "by the platform: ";
  w.PlatformMove = true;
  w.ForcedKind = column ? 11 : 10;
  const std::string moved = w.Step();
  w.ForcedKind = -1;
  w.PlatformMove = false;
  if (moved.empty()) return "";
  Name << moved;
  return Name.str();
}

// The drop-down's own grid filled from its items: a grid of the same kind, so under columns and
// rows hidden and a merged block its rules hold, and every item's texts land in its real row.
template <class W>
std::string ColGridFillStep(W& w, std::ostringstream& Name) {
  using namespace RivCustomGridDropDown;
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  form->SetBounds(0, 0, 400, 300);
  auto* dd = New<TCustomRivGridDropDown>(form.get());
  dd->SetParent(form.get());
  dd->SetBounds(10, 10, 200, 24);
  const int cols = 2 + w.Pick(3), items = 2 + w.Pick(5);
  for (int c = 0; c < cols; ++c) dd->Columns()->Add()->Header = "H" + std::to_string(c);
  std::vector<std::vector<String>> texts(static_cast<size_t>(items));
  for (auto& item : texts) {
    TDropDownItem* i = dd->Items()->Add();
    for (int c = 0; c < cols; ++c) {
      item.push_back(w.Text());
      i->Text()->Add(item.back());
    }
  }
  dd->ShowDropDown();
  dd->HideDropDown(true);
  TRivColGrid* grid = dd->RivColGrid();
  if (grid == nullptr) {
    ADD_FAILURE() << "the drop-down made no grid";
    return "drop-down grid";
  }
  Name << "drop-down grid of " << cols << " columns and " << items << " items filled";
  // new texts for the items, then the grid's state: hidden columns and rows, a block
  for (int r = 0; r < items; ++r)
    for (int c = 0; c < cols; ++c) {
      texts[static_cast<size_t>(r)][static_cast<size_t>(c)] = w.Text();
      dd->Items()->Items(r)->Text()->Put(c, texts[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    }
  if (w.Pick(2) == 0) {
    const int c = 1 + w.Pick(cols - 1);
    Name << ", column " << c << " hidden";
    grid->HideColumn(c);
  }
  int hiddenRow = -1;
  if (w.Pick(2) == 0) {
    hiddenRow = 1 + w.Pick(items);
    Name << ", row " << hiddenRow << " hidden";
    grid->HideRow(hiddenRow);
  }
  if (w.Pick(2) == 0 && grid->RowCount() > 2) {
    const int r = grid->FixedRows() + w.Pick(grid->RowCount() - grid->FixedRows() - 1);
    Name << ", block at display row " << r;
    grid->MergeCells(0, r, 1, 2);
  }
  grid->FillGrid();
  for (const String& broken : grid->CheckGridRules({}, true, true)) ADD_FAILURE() << Name.str() << ": rule broken: " << broken;
  if (grid->AllColCount() != cols) ADD_FAILURE() << Name.str() << ": " << grid->AllColCount() << " columns";
  // each item in its real row, but where the block made them one cell
  for (int r = 0; r < items && r + 1 < grid->AllRowCount(); ++r)
    for (int c = 0; c < std::min(cols, grid->AllColCount()); ++c) {
      const int real = r + 1, shown = grid->IsHiddenRow(real) ? -1 : grid->DisplRowIndex(real);
      if (shown >= 0 && grid->IsMergedCell(c, shown)) continue;
      if (grid->GetAllCell(c, real) != texts[static_cast<size_t>(r)][static_cast<size_t>(c)])
        ADD_FAILURE() << Name.str() << ": item " << r << " column " << c << " reads '" << grid->GetAllCell(c, real) << "', not '"
                      << texts[static_cast<size_t>(r)][static_cast<size_t>(c)] << "'";
    }
  for (int c = 0; c < cols; ++c)
    if (grid->GetAllCell(c, 0) != "H" + std::to_string(c)) ADD_FAILURE() << Name.str() << ": header " << c << " '" << grid->GetAllCell(c, 0) << "'";
  return Name.str();
}

template <class W>
std::string GapsAStep(W& w, std::ostringstream& Name, int Which) {
  if (Which == 0) {
    switch (w.Pick(4)) {
      case 0: return IndexedSortStep(w, Name);
      case 1: return HeaderClickSortStep(w, Name);
      case 2: return SimulatedClickStep(w, Name);
      default: return RadioGroupClickStep(w, Name);
    }
  }
  switch (w.Pick(8)) {
    // the CSV round trip leaves out a fixed footer row set by hand (MeetsFooter); a block
    // stands at the save, gone with the clear before the drop, but not over hidden rows: the
    // clear keeps such a block, which the model does not follow through the drop yet
    case 0: return w.FooterIn == 2 || (w.M.Bc >= 0 && !w.M.Store.empty()) ? "" : w.TextRoundTrip(Name, 3);
    case 1: return ColGridFillStep(w, Name);
    default: return PlatformMoveStep(w, Name);
  }
}

}  // namespace modelwalk
