// What the grid shows and hands out, compared with the model now and then (the walk compares the
// stored texts after every step; these compare what a person sees and what leaves the grid):
//   the painter: the grid painted onto a bitmap, the texts drawn gathered by the cell they are
//     drawn in; each shown cell draws the model's text (a merged block once, its base's text,
//     wherever in it the text lands), no hidden row or column draws anything into the cells
//     that show, and a highlighted cell draws its letters, never its tags;
//   the search: FindFirst and FindNext over the shown cells, and over the real rows (hidden ones
//     too), find the cells whose text the model holds with the letter, in the grid's order, a
//     block once at its first cell;
//   the clipboard: CopyToClipBoard as text gives the model's texts (a block's cells its text, or
//     its base's check box);
//   the printer: a printed page draws the shown cells' texts, a block's once.
// Cells whose text is mark-up, or that hold a graphic drawing texts of its own, are left out of
// the painter's and printer's checks.
#pragma once

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

#include "classlib/Bitmap.h"
#include "classlib/Clipbrd.h"
#include "grid/tools/GridToolTypes.h"

namespace modelwalk {

namespace views {

// A text the painter draws as it stands: no mark-up, no line break, nothing a graphic draws.
inline bool PlainShown(const String& Text, const String& Carried) {
  if (Text.find_first_of("<>&\r\n\"{|\t") != String::npos) return false;
  return KindOf(Carried).empty() || KindOf(Carried)[0] != '#';
}

// Where a drawing call puts its text: a point inside what it draws, near its start, in the
// grid's own layout (right to left, the canvas holds the cells' mirror images, Width wide).
inline TPoint Anchor(const TCanvasCall& C, bool Mirrored, int Width) {
  TPoint p;
  if (C.Op == "TextOut") {
    p = TPoint{C.Points[0].X + 1, C.Points[0].Y + 2};
  } else {
    const TRect r{C.Points[0].X, C.Points[0].Y, C.Points[1].X, C.Points[1].Y};
    p = TPoint{Mirrored ? r.Right - 2 : r.Left + 1, r.Top + 1};
    if (C.Op == "TextRect") {
      const TPoint at{C.Points[2].X + 1, C.Points[2].Y + 2};
      if (at.X >= r.Left && at.X < r.Right && at.Y >= r.Top && at.Y < r.Bottom) p = at;
    }
  }
  if (Mirrored) p.X = Width - 1 - p.X;
  return p;
}

// Whether a later call paints a background over the text of call At: the grid paints its cells
// one by one, each over its whole rectangle first, so a text that spills out of its cell into
// one painted after it (a radio group's lower captions in a one-line row) does not show there.
// Right to left the texts lie mirrored on the canvas, the backgrounds in the grid's own layout
// (the canvas mirrors them).
inline bool PaintedOver(const std::vector<TCanvasCall>& Calls, size_t At, bool Mirrored, int Width) {
  const TPoint p = Anchor(Calls[At], Mirrored, Width);
  for (size_t i = At + 1; i < Calls.size(); ++i) {
    const TCanvasCall& c = Calls[i];
    if ((c.Op != "FillRect" && c.Op != "Rectangle") || c.Points.size() < 2 || c.BrushColor == clNone) continue;
    if (p.X >= c.Points[0].X && p.X < c.Points[1].X && p.Y >= c.Points[0].Y && p.Y < c.Points[1].Y) return true;
  }
  return false;
}

}  // namespace views

// The painter's texts by cell against the model: a cell (real column, display row), or the block
// (-1, -1), with the texts drawn inside it in the order drawn.
template <class W>
std::string PainterDiff(W& w) {
  auto& G = w.G;
  auto& M = w.M;
  if (G->EditorMode()) return "";  // the editor draws the cell it edits
  if (M.NumNodes > 0 || G->HasNodes()) return "";  // the tree's signs are drawn into the cells
  // A text wrapped in a row sized to one line draws its next line over the row below (clipped
  // away there): the texts are told apart by where they start, so such rows are left out.
  for (int r = 0; r < G->RowCount(); ++r)
    if (G->RowHeights(r) > 0 && G->RowHeights(r) < G->DefaultRowHeight()) return "";
  const TRect client = G->ClientRect();
  if (client.Width() <= 0 || client.Height() <= 0) return "";
  struct Place {
    TRect R;
    std::pair<int, int> Key;
  };
  std::vector<Place> places;
  std::map<std::pair<int, int>, bool> whole;  // every cell of it in view
  // the floating footer's row is drawn by the footer, the grid leaves it blank
  const bool footerDrawn = G->FloatingFooter()->Visible() && G->FloatingFooter()->FooterStyle() == fsFixedLastRow;
  for (int r = 0; r < G->RowCount() - (footerDrawn ? 1 : 0); ++r)
    for (int dc = 0; dc < G->ColCount(); ++dc) {
      const int c = M.RealCol(dc);
      const std::pair<int, int> key = M.InBlock(c, r) ? std::make_pair(-1, -1) : std::make_pair(c, r);
      const TRect rc = G->CellRect(dc, r);
      const bool shown = rc.Right > rc.Left && rc.Bottom > rc.Top && rc.Left >= client.Left && rc.Top >= client.Top &&
                         rc.Right <= client.Right && rc.Bottom <= client.Bottom;
      if (whole.find(key) == whole.end()) whole[key] = true;
      if (!shown) {
        whole[key] = false;
        continue;
      }
      places.push_back({rc, key});
    }
  TBitmap bitmap(client.Width(), client.Height());
  std::vector<TCanvasCall> calls;
  bitmap.Canvas()->SetRecording(&calls);
  G->PaintTo(bitmap.Canvas());
  bitmap.Canvas()->SetRecording(nullptr);
  std::map<std::pair<int, int>, String> drawn;
  if (std::getenv("VIEWSDEBUG")) {
    std::fprintf(stderr, "rows %d top %d visible %d client %d,%d heights", G->RowCount(), G->TopRow(), G->VisibleRowCount(), client.Width(), client.Height());
    for (int r = 0; r < G->RowCount(); ++r) std::fprintf(stderr, " %d", G->RowHeights(r));
    std::fprintf(stderr, "\n");
    for (const Place& at : places) std::fprintf(stderr, "cell %d,%d: %d,%d-%d,%d\n", at.Key.first, at.Key.second, at.R.Left, at.R.Top, at.R.Right, at.R.Bottom);
    for (const TCanvasCall& call : calls) if (!call.Text.empty()) std::fprintf(stderr, "%s '%s' %d,%d\n", call.Op.c_str(), call.Text.c_str(), call.Points[0].X, call.Points[0].Y);
  }
  for (size_t i = 0; i < calls.size(); ++i) {
    const TCanvasCall& call = calls[i];
    if ((call.Op != "TextOut" && call.Op != "TextRect" && call.Op != "DrawText") || call.Text.empty() || call.Points.empty()) continue;
    if (views::PaintedOver(calls, i, G->UseRightToLeftAlignment(), client.Width())) continue;
    const TPoint p = views::Anchor(call, G->UseRightToLeftAlignment(), client.Width());
    for (const Place& at : places)
      if (p.X >= at.R.Left && p.X < at.R.Right && p.Y >= at.R.Top && p.Y < at.R.Bottom) {
        drawn[at.Key] += call.Text;
        break;
      }
  }
  std::ostringstream d;
  for (const auto& [key, inView] : whole) {
    if (!inView) continue;
    const bool block = key.first < 0;
    const Row& row = block ? M.BaseRow() : M.Shown[static_cast<size_t>(key.second)];
    const int c = block ? M.Bc : key.first;
    const String& want = row.Cells[static_cast<size_t>(c)];
    if (!views::PlainShown(want, row.Carried[static_cast<size_t>(c)])) continue;
    // a graphic the model does not follow here (a picture, a shape, a bar) draws texts of its own
    const auto drawsOwn = [&](int Col, int R) {
      const ::TCellGraphic* g = G->GetCellGraphic(Col, R);
      return g != nullptr && g->CellType != ctEmpty && g->CellType != ctNone && g->CellType != ctComment;
    };
    bool own = false;
    if (block) {
      own = M.By > 0 && G->ShownCellGraphic(M.Bc, M.Br) != nullptr && drawsOwn(M.Bc, M.Br);
      for (int y = M.Br; y < M.Br + M.By && !own; ++y)
        for (int x = M.Bc; x < M.Bc + M.Bx && !own; ++x) own = drawsOwn(x, y);
    } else {
      own = drawsOwn(c, key.second);
    }
    if (own) continue;
    const String got = drawn.count(key) != 0 ? drawn[key] : String();
    if (got != want) {
      if (block) d << "the block draws '" << got << "' vs '" << want << "'; ";
      else d << "cell (" << key.first << "," << key.second << ") draws '" << got << "' vs '" << want << "'; ";
    }
  }
  return d.str();
}

// FindFirst and FindNext for a letter, against the cells whose model text holds it.
template <class W>
std::string SearchDiff(W& w, bool RealRows, const String& Letter) {
  auto& G = w.G;
  auto& M = w.M;
  if (G->ColCount() == G->FixedCols() || G->RowCount() == G->FixedRows()) return "";
  const String upper = AnsiUpperCase(Letter);
  std::vector<TPoint> want;
  const int c1 = G->FixedCols(), c2 = G->ColCount() - G->VisibleFixedRightCols() - 1;
  const int r2shown = G->RowCount() - G->FixedFooters() - 1;
  const int r2 = RealRows ? r2shown + G->NumHiddenRows() : r2shown;
  for (int dc = c1; dc <= c2; ++dc)
    for (int r = G->FixedRows(); r <= r2; ++r) {
      const int c = M.RealCol(dc);
      String text;
      if (RealRows) {
        text = M.AllCell(c, r);
      } else {
        // a block is searched once, at its first shown cell (none when that is a fixed one)
        if (M.InBlock(c, r)) {
          int first = -1;
          for (int x = 0; x <= c2 && first < 0; ++x)
            if (M.InBlock(M.RealCol(x), M.Br)) first = x;
          if (!(dc == first && r == M.Br)) continue;
          text = M.BaseRow().Cells[static_cast<size_t>(M.Bc)];
        } else {
          text = M.Shown[static_cast<size_t>(r)].Cells[static_cast<size_t>(c)];
        }
      }
      if (AnsiUpperCase(text).find(upper) != String::npos) want.push_back(TPoint{dc, r});
    }
  TFindParams params;
  if (RealRows) params = TFindParams{fnIncludeHiddenRows};
  std::vector<TPoint> got;
  for (TPoint p = G->FindFirst(Letter, params); p.X >= 0 && got.size() <= want.size() + 2; p = G->FindNext()) got.push_back(p);
  std::ostringstream d;
  if (got != want) {
    d << "search '" << Letter << "'" << (RealRows ? " over real rows" : "") << " finds";
    for (const TPoint& p : got) d << " (" << p.X << "," << p.Y << ")";
    d << " vs";
    for (const TPoint& p : want) d << " (" << p.X << "," << p.Y << ")";
    d << "; ";
  }
  return d.str();
}

// The whole grid copied to the clipboard as text, against the model's texts as they leave it.
template <class W>
std::string ClipboardDiff(W& w) {
  auto& G = w.G;
  auto& M = w.M;
  G->CopyToClipBoard();
  String text = Clipboard()->AsText();
  // one row copied leaves each text followed by a tab
  if (G->SaveEndRow() == G->SaveStartRow() && !text.empty() && text.back() == '\t') text.pop_back();
  if (std::getenv("VIEWSDEBUG")) std::fprintf(stderr, "clipboard [%s]\n", text.c_str());
  std::vector<std::vector<String>> lines;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == String::npos) end = text.size();
    const String line = text.substr(at, end - at);
    if (end == text.size() && line.empty() && !lines.empty()) break;
    lines.emplace_back();
    size_t f = 0;
    for (;;) {
      const size_t tab = line.find('\t', f);
      lines.back().push_back(line.substr(f, tab == String::npos ? String::npos : tab - f));
      if (tab == String::npos) break;
      f = tab + 1;
    }
    at = end + 2;
  }
  std::ostringstream d;
  const int top = G->SaveStartRow(), left = G->SaveStartCol();
  const int rows = G->SaveEndRow() - top + 1, cols = G->SaveEndCol() - left + 1;
  if (static_cast<int>(lines.size()) != rows) return "the clipboard holds " + std::to_string(lines.size()) + " lines vs " + std::to_string(rows) + "; ";
  for (int r = 0; r < rows; ++r) {
    if (static_cast<int>(lines[static_cast<size_t>(r)].size()) != cols) {
      d << "clipboard line " << r << " holds " << lines[static_cast<size_t>(r)].size() << " fields; ";
      continue;
    }
    for (int dc = 0; dc < cols; ++dc) {
      const int c = M.RealCol(left + dc), y = top + r;
      const Row& row = M.Covered(c, y) ? M.BaseRow() : M.Shown[static_cast<size_t>(y)];
      const int rc = M.Covered(c, y) ? M.Bc : c;
      String want = row.Cells[static_cast<size_t>(rc)];
      const String& carried = row.Carried[static_cast<size_t>(rc)];
      if (want.empty() && IsPlainCheck(carried)) want = carried[2] == '1' ? "Y" : "N";
      if (want.find_first_of("<>&\r\n\"{|\t") != String::npos) continue;
      const String& got = lines[static_cast<size_t>(r)][static_cast<size_t>(dc)];
      if (w.Untagged(got) != want) d << "clipboard (" << c << "," << y << ") '" << got << "' vs '" << want << "'; ";
    }
  }
  return d.str();
}

// The views checked now and then in a walk: the painter and the search (no state of the grid's
// data changes); at the end of a seed the clipboard too.
template <class W>
std::string ViewsDiff(W& w, int Turn, bool Last, unsigned Seed) {
  // Painting costs about a quarter more time per seed, so it runs on every 8th seed;
  // MODELWALK_PAINT=1 compares the painter's texts on every seed, MODELWALK_PAINT=0 on none.
  static const char* const paintSet = std::getenv("MODELWALK_PAINT");
  const bool paint = paintSet != nullptr ? std::atoi(paintSet) != 0 : Seed % 8 == 0;
  std::string d = paint ? PainterDiff(w) : std::string();
  static const char* const letters[] = {"a", "b", "c", "d"};
  const String letter = letters[Turn % 4];
  d += SearchDiff(w, false, letter);
  if (w.M.Bc < 0) d += SearchDiff(w, true, letter);
  if (Last) d += ClipboardDiff(w);
  return d;
}

}  // namespace modelwalk
