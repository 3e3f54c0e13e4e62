// A random walk over the grid's features where they meet: cell edits, hidden rows and columns,
// structure edits, moves, a sort and its undo, filter levels, merged blocks and undo and redo,
// each step done to the grid and to a small model of what a person sees and what is stored,
// the two compared after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <vector>

#include "classlib/SysUtils.h"
#include "grid/model/RivErodovOzar.h"
#include "grid/base/BaseGridUndoRedo.h"
#include "grid/tools/GridFilter.h"



namespace modelwalk {

using Texts = std::vector<String>;

struct Row {
  int Id = 0;
  Texts Cells;  // by real column
};

// A row taken out of the grid: by hand (Level -1, Idx its real row) or by a filter level (Idx
// the display row it had then).
struct Stored {
  int Idx = 0;
  Row R;
  int Level = -1;
};

struct Step {
  int RowId, ColId;
  String Old, New;
};

struct Model {
  std::vector<int> ColIds;     // by real column
  std::vector<bool> ColShown;  // by real column
  std::vector<Row> Shown;      // by display row
  std::vector<Stored> Store;
  int Levels = 0;
  // One merged block at a time: real columns Bc .. Bc + Bx - 1, display rows Br .. Br + By - 1.
  int Bc = -1, Br = -1, Bx = 0, By = 0;
  int FilterFixed = 0;  // the header rows when the first level came, never filtered
  std::vector<Step> Steps;
  int Level = 0;  // steps 0 .. Level - 1 done
  int NextId = 1;
  int NextColId = 1;

  int Cols() const { return static_cast<int>(ColIds.size()); }
  int ShownCols() const { return static_cast<int>(std::count(ColShown.begin(), ColShown.end(), true)); }
  int RealCol(int d) const {
    for (int c = 0; c < Cols(); ++c)
      if (ColShown[c] && d-- == 0) return c;
    return -1;
  }
  Row NewRow() { return Row{NextId++, Texts(Cols())}; }
  bool IsHidden(int r) const {
    return std::any_of(Store.begin(), Store.end(), [r](const Stored& s) { return s.Idx == r; });
  }
  int Below(int r) const {
    return static_cast<int>(std::count_if(Store.begin(), Store.end(), [r](const Stored& s) { return s.Idx < r; }));
  }
  int RealRow(int d) const {
    if (Store.empty()) return d;
    int seen = 0;
    for (int r = 0;; ++r)
      if (!IsHidden(r) && ++seen > d) return r;
  }
  bool Covered(int c, int r) const {
    return Bc >= 0 && c >= Bc && c < Bc + Bx && r >= Br && r < Br + By && !(c == Bc && r == Br);
  }
  // What a shown cell reads: a covered cell reads its block's base cell.
  String Shows(int c, int r) const { return Covered(c, r) ? Shown[Br].Cells[Bc] : Shown[r].Cells[c]; }
  String AllCell(int c, int r) const {
    for (const Stored& s : Store)
      if (s.Idx == r) return s.R.Cells[c];
    return Shows(c, r - Below(r));
  }
  Row* FindRow(int Id) {
    for (Row& r : Shown)
      if (r.Id == Id) return &r;
    for (Stored& s : Store)
      if (s.R.Id == Id) return &s.R;
    return nullptr;
  }
  void Register(int RowId, int c, const String& Old, const String& New) {
    Steps.resize(Level);
    Steps.push_back({RowId, ColIds[c], Old, New});
    Level = static_cast<int>(Steps.size());
  }
  void Apply(const Step& s, bool Undoing) {
    Row* r = FindRow(s.RowId);
    auto c = std::find(ColIds.begin(), ColIds.end(), s.ColId);
    if (r == nullptr || c == ColIds.end()) return;
    int col = static_cast<int>(c - ColIds.begin());
    // written through the grid's cells: a covered cell writes its base
    for (int d = 0; d < static_cast<int>(Shown.size()); ++d)
      if (&Shown[d] == r && Covered(col, d)) {
        r = &Shown[Br];
        col = Bc;
      }
    r->Cells[col] = Undoing ? s.Old : s.New;
  }
};

class Walk {
 public:
  explicit Walk(unsigned Seed) : Rng(Seed) {
    const int cols = 4 + Pick(3), rows = 6 + Pick(5);
    G->SetColCount(cols);
    G->SetRowCount(rows);
    G->SetUndoRedo(U.get());
    for (int c = 0; c < cols; ++c) {
      M.ColIds.push_back(M.NextColId++);
      M.ColShown.push_back(true);
    }
    for (int r = 0; r < rows; ++r) {
      M.Shown.push_back(M.NewRow());
      for (int c = 0; c < cols; ++c) SetText(c, r, Text());
    }
    M.Steps.clear();
    M.Level = 0;
    U->Reset();
  }
  ~Walk() { G->SetUndoRedo(nullptr); }

  int Pick(int n) { return n <= 0 ? 0 : static_cast<int>(Rng() % static_cast<unsigned>(n)); }
  String Text() {
    static const char* const letters = "abcd";
    String s;
    for (int i = 0, n = 1 + Pick(2); i < n; ++i) s += letters[Pick(4)];
    return s;
  }
  void SetText(int c, int r, const String& t) {
    G->SetCells(c, r, t);
    if (M.Covered(c, r))
      M.Shown[M.Br].Cells[M.Bc] = t;
    else
      M.Shown[r].Cells[c] = t;
  }
  int DataRows() const { return G->RowCount() - G->FixedRows(); }

  // One random step; the name says what was done, for the failure message.
  std::string Step() {
    std::ostringstream name;
    const bool filtered = M.Levels > 0;
    const int kind = Pick(18);
    // The block lives through edits, undo, redo and hidden columns; it is split before the rest.
    if (M.Bc >= 0 && kind != 0 && kind != 1 && kind != 2 && kind != 3 && kind != 14 && kind != 15) {
      name << "split (" << M.Bc << "," << M.Br << "); ";
      G->SplitCells(M.Bc, M.Br);
      M.Bc = -1;
      if (kind == 17) return name.str();
    }
    const int rows = G->RowCount();
    switch (kind) {
      case 0:
      case 1: {  // an edit by display cell, registered for undo
        const int dc = Pick(G->ColCount()), r = Pick(rows);
        const int c = G->RealColIndex(dc);
        const String old = G->Cells(c, r), t = Text();
        name << "edit (" << dc << "," << r << ") " << t;
        SetText(c, r, t);
        U->RegisterChange(c, r, old, t);
        M.Register(M.Shown[r].Id, c, old, t);
        break;
      }
      case 2: {  // hide a column
        const int dc = Pick(G->ColCount());
        const int c = G->RealColIndex(dc);
        name << "hide column " << c;
        G->HideColumn(c);
        if (M.ShownCols() > 1) M.ColShown[c] = false;
        break;
      }
      case 3: {  // show a column
        const int c = Pick(M.Cols());
        name << "show column " << c;
        G->UnHideColumn(c);
        M.ColShown[c] = true;
        break;
      }
      case 4: {  // hide a data row by hand
        if (filtered || DataRows() < 2) return "";
        const int d = G->FixedRows() + Pick(DataRows());
        const int r = G->RealRowIndex(d);
        name << "hide row " << d << " (real " << r << ")";
        G->HideRow(r);
        const int at = M.Below(r);
        M.Store.insert(M.Store.begin() + at, Stored{r, M.Shown[d], -1});
        M.Shown.erase(M.Shown.begin() + d);
        break;
      }
      case 5: {  // show hidden rows
        if (filtered || M.Store.empty()) return "";
        if (Pick(3) == 0) {
          name << "show all rows";
          G->UnHideRowsAll();
          while (!M.Store.empty()) UnHide(M.Store.front().Idx);
        } else {
          const int r = M.Store[Pick(static_cast<int>(M.Store.size()))].Idx;
          name << "show row " << r;
          G->UnHideRow(r);
          UnHide(r);
        }
        break;
      }
      case 6: {  // insert rows at a display row
        if (filtered) return "";
        const int d = 1 + Pick(rows), n = 1 + Pick(2);
        name << "insert " << n << " rows at " << d;
        // hidden rows from the new rows' place on keep their neighbours
        const int at = d < rows ? M.RealRow(d) : static_cast<int>(M.Shown.size() + M.Store.size());
        G->InsertRows(d, n);
        for (Stored& s : M.Store)
          if (s.Idx >= at) s.Idx += n;
        for (int i = 0; i < n; ++i) M.Shown.insert(M.Shown.begin() + d, M.NewRow());
        break;
      }
      case 7: {  // remove rows at a display row
        if (filtered || DataRows() < 3) return "";
        const int d = G->FixedRows() + Pick(DataRows() - 1);
        const int n = 1 + Pick(std::min(2, rows - d - 1));
        name << "remove " << n << " rows at " << d;
        std::vector<int> reals;
        for (int i = 0; i < n; ++i) reals.push_back(M.RealRow(d + i));
        G->RemoveRows(d, n);
        M.Shown.erase(M.Shown.begin() + d, M.Shown.begin() + d + n);
        // a hidden row moves up by the removed rows above it
        for (Stored& s : M.Store)
          s.Idx -= static_cast<int>(std::count_if(reals.begin(), reals.end(), [&s](int x) { return x < s.Idx; }));
        break;
      }
      case 8: {  // insert a column at a real column
        const int c = 1 + Pick(M.Cols());
        name << "insert column " << c;
        G->InsertCols(c, 1);
        M.ColIds.insert(M.ColIds.begin() + c, M.NextColId++);
        M.ColShown.insert(M.ColShown.begin() + c, true);
        for (Row& r : M.Shown) r.Cells.insert(r.Cells.begin() + c, String());
        for (Stored& s : M.Store) s.R.Cells.insert(s.R.Cells.begin() + c, String());
        break;
      }
      case 9: {  // remove a column at a real column
        if (M.Cols() < 4) return "";
        const int c = 1 + Pick(M.Cols() - 1);
        if (M.ColShown[c] && M.ShownCols() < 3) return "";
        name << "remove column " << c;
        G->RemoveCols(c, 1);
        M.ColIds.erase(M.ColIds.begin() + c);
        M.ColShown.erase(M.ColShown.begin() + c);
        for (Row& r : M.Shown) r.Cells.erase(r.Cells.begin() + c);
        for (Stored& s : M.Store) s.R.Cells.erase(s.R.Cells.begin() + c);
        break;
      }
      case 10: {  // move a data row
        if (filtered || DataRows() < 2) return "";
        const int from = G->FixedRows() + Pick(DataRows()), to = G->FixedRows() + Pick(DataRows());
        name << "move row " << from << " to " << to;
        G->MoveRow(from, to);
        Row moved = M.Shown[from];
        M.Shown.erase(M.Shown.begin() + from);
        M.Shown.insert(M.Shown.begin() + to, moved);
        break;
      }
      case 11: {  // move a column by display index
        if (G->ColCount() < 3) return "";
        const int from = 1 + Pick(G->ColCount() - 1), to = 1 + Pick(G->ColCount() - 1);
        const int rf = M.RealCol(from), rt = M.RealCol(to);
        name << "move column " << from << " to " << to;
        G->MoveColumn(from, to);
        auto move = [rf, rt](auto& v) {
          const typename std::decay_t<decltype(v)>::value_type x = v[rf];
          v.erase(v.begin() + rf);
          v.insert(v.begin() + rt, x);
        };
        move(M.ColIds);
        move(M.ColShown);
        for (Row& r : M.Shown) move(r.Cells);
        for (Stored& s : M.Store) move(s.R.Cells);
        break;
      }
      case 12: {  // a sort, then perhaps its undo
        if (filtered || DataRows() < 2) return "";
        const int dc = Pick(G->ColCount());
        const int c = G->RealColIndex(dc);
        const bool down = Pick(2) == 1;
        name << "sort on " << dc << (down ? " down" : " up");
        G->InitSortXRef();
        const std::vector<Row> before = M.Shown;
        G->Sort(c, down ? sdDescending : sdAscending);
        AdoptSort(c, down);
        if (Pick(2) == 0) {
          name << ", unsorted";
          G->QUnSort();
          M.Shown = before;
        }
        break;
      }
      case 13: {  // a filter level, or its removal
        if (M.Levels < 2 && Pick(3) != 0) {
          const int dc = Pick(G->ColCount());
          const int c = G->RealColIndex(dc);
          const String letter(1, "abcd"[Pick(4)]);
          if (M.Levels == 0) M.FilterFixed = G->FixedRows();
          const int fixed = M.FilterFixed;
          name << "filter " << c << " on " << letter;
          TFilterData* f = G->Filter()->Add();
          f->Column = static_cast<int16_t>(c);
          f->Condition = letter + "*";
          G->ApplyFilter();
          G->Filter()->Clear();
          std::vector<Row> kept;
          std::vector<int> gone;
          for (int r = 0; r < static_cast<int>(M.Shown.size()); ++r) {
            if (r < fixed || M.Shown[r].Cells[c].substr(0, 1) == letter)
              kept.push_back(M.Shown[r]);
            else
              M.Store.push_back(Stored{r, M.Shown[r], M.Levels});
          }
          M.Shown = kept;
          ++M.Levels;
        } else if (M.Levels > 0) {
          name << "remove filter level " << M.Levels;
          G->RemoveLastFilter();
          UnHideLevel();
        } else {
          return "";
        }
        break;
      }
      case 16: {  // swap two shown columns
        if (G->ColCount() < 3) return "";
        const int a = 1 + Pick(G->ColCount() - 1), b = 1 + Pick(G->ColCount() - 1);
        const int ra = M.RealCol(a), rb = M.RealCol(b);
        name << "swap columns " << a << " and " << b;
        G->SwapColumns(a, b);
        if (ra != rb) {
          for (Row& r : M.Shown) std::swap(r.Cells[ra], r.Cells[rb]);
          for (Stored& s : M.Store) std::swap(s.R.Cells[ra], s.R.Cells[rb]);
          std::swap(M.ColIds[ra], M.ColIds[rb]);
        }
        break;
      }
      case 17: {  // merge a block, the current cell inside it
        if (DataRows() < 2 || M.Cols() < 3) return "";
        const int c = 1 + Pick(M.Cols() - 2), r = G->FixedRows() + Pick(DataRows() - 1);
        const int sx = 1 + Pick(2);
        name << "merge (" << c << "," << r << ") " << sx << "x2";
        G->MergeCells(c, r, sx, 2);
        M.Bc = c;
        M.Br = r;
        M.Bx = sx;
        M.By = 2;
        if (!G->IsHiddenColumn(c + sx - 1)) {
          G->SetCol(G->DisplColIndex(c + sx - 1));
          G->SetRow(r + 1);
        }
        break;
      }
      case 14:
      case 15: {  // undo or redo
        if (kind == 14) {
          name << "undo";
          U->Undo();
          if (M.Level > 0) M.Apply(M.Steps[--M.Level], true);
        } else {
          name << "redo";
          U->Redo();
          if (M.Level < static_cast<int>(M.Steps.size())) M.Apply(M.Steps[M.Level++], false);
        }
        break;
      }
    }
    return name.str();
  }

  void UnHide(int r) {
    auto it = std::find_if(M.Store.begin(), M.Store.end(), [r](const Stored& s) { return s.Idx == r; });
    if (it == M.Store.end()) return;
    const int at = r - M.Below(r);
    Row row = it->R;
    M.Store.erase(it);
    M.Shown.insert(M.Shown.begin() + std::min(at, static_cast<int>(M.Shown.size())), row);
  }

  void UnHideLevel() {
    const int level = --M.Levels;
    std::vector<Row> merged;
    std::vector<Row> old = M.Shown;
    std::vector<Stored> items, rest;
    for (const Stored& s : M.Store) (s.Level == level ? items : rest).push_back(s);
    size_t o = 0, i = 0;
    const size_t total = old.size() + items.size();
    for (size_t d = 0; d < total; ++d) {
      if (i < items.size() && items[i].Idx == static_cast<int>(d))
        merged.push_back(items[i++].R);
      else
        merged.push_back(old[o++]);
    }
    M.Shown = merged;
    M.Store = rest;
  }

  // The grid's sort may order equal keys either way: the model follows the grid's record of
  // where each row came from, and checks the rows hold what they did and are in order.
  void AdoptSort(int c, bool down) {
    const std::vector<Row> before = M.Shown;
    TIntList* xref = G->SortRowXRef();
    for (int d = G->FixedRows(); d < G->RowCount(); ++d) {
      const int real = G->RealRowIndex(d);
      const int from = real < xref->Count() ? xref->Items(real) : -1;
      const int was = from - M.Below(from);
      if (from < 0 || was < 0 || was >= static_cast<int>(before.size())) {
        ADD_FAILURE() << "sorted row " << d << " comes from no row";
        return;
      }
      M.Shown[d] = before[was];
    }
    for (int k = G->FixedRows() + 1; k < G->RowCount(); ++k) {
      const String& a = M.Shown[k - 1].Cells[c];
      const String& b = M.Shown[k].Cells[c];
      if (!(down ? a >= b : a <= b)) ADD_FAILURE() << "rows out of order after the sort: '" << a << "' then '" << b << "'";
    }
  }

  // Empty when the grid shows and stores what the model does.
  std::string Diff() {
    std::ostringstream d;
    if (G->RowCount() != static_cast<int>(M.Shown.size())) d << "RowCount " << G->RowCount() << " vs " << M.Shown.size() << "; ";
    if (G->ColCount() != M.ShownCols()) d << "ColCount " << G->ColCount() << " vs " << M.ShownCols() << "; ";
    if (G->AllColCount() != M.Cols()) d << "AllColCount " << G->AllColCount() << " vs " << M.Cols() << "; ";
    if (G->AllRowCount() != static_cast<int>(M.Shown.size() + M.Store.size()))
      d << "AllRowCount " << G->AllRowCount() << "; ";
    if (!d.str().empty()) return d.str();
    for (int c = 0; c < M.Cols(); ++c)
      if (G->IsHiddenColumn(c) == M.ColShown[c]) d << "column " << c << " hidden flag; ";
    for (int dc = 0; dc < G->ColCount(); ++dc)
      if (G->RealColIndex(dc) != M.RealCol(dc)) d << "RealColIndex(" << dc << "); ";
    for (int r = 0; r < G->RowCount(); ++r)
      for (int c = 0; c < M.Cols(); ++c)
        if (G->Cells(c, r) != M.Shows(c, r))
          d << "cell (" << c << "," << r << ") '" << G->Cells(c, r) << "' vs '" << M.Shows(c, r) << "'; ";
    for (int r = 0; r < G->RowCount(); ++r)
      for (int c = 0; c < M.Cols(); ++c) {
        const TPoint base = G->BaseCell(c, r);
        const TPoint want = M.Covered(c, r) ? TPoint{M.Bc, M.Br} : TPoint{c, r};
        if (base.X != want.X || base.Y != want.Y) d << "base of (" << c << "," << r << "); ";
      }
    if (M.Levels == 0) {
      for (int d2 = 0; d2 < G->RowCount(); ++d2)
        if (G->RealRowIndex(d2) != M.RealRow(d2)) d << "RealRowIndex(" << d2 << "); ";
      for (int r = 0; r < G->AllRowCount(); ++r) {
        if (G->IsHiddenRow(r) != M.IsHidden(r)) d << "row " << r << " hidden flag; ";
        for (int c = 0; c < M.Cols(); ++c)
          if (G->GetAllCell(c, r) != M.AllCell(c, r))
            d << "real cell (" << c << "," << r << ") '" << G->GetAllCell(c, r) << "' vs '" << M.AllCell(c, r) << "'; ";
      }
    }
    return d.str();
  }

  std::mt19937 Rng;
  std::unique_ptr<TRivErodovOzar> G{New<TRivErodovOzar>(nullptr)};
  std::unique_ptr<TRivGridUndoRedo> U{New<TRivGridUndoRedo>(nullptr)};
  Model M;
};

TEST(ModelWalk, TheGridShowsAndStoresWhatTheModelDoes) {
  for (unsigned seed = 1; seed <= 240; ++seed) {
    Walk w(seed);
    std::vector<std::string> done;
    for (int i = 0; i < 150; ++i) {
      const std::string step = w.Step();
      if (step.empty()) continue;
      done.push_back(step);
      const std::string diff = w.Diff();
      if (!diff.empty()) {
        std::string trail;
        for (size_t k = done.size() > 6 ? done.size() - 6 : 0; k < done.size(); ++k) trail += "\n  " + done[k];
        ADD_FAILURE() << "seed " << seed << ", after:" << trail << "\n" << diff;
        break;
      }
    }
  }
}

}  // namespace modelwalk
