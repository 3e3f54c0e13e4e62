// The model walk's steps for what a row or a cell holds besides its text and graphic kind:
// the rows' flags, the looks and captions a covered cell hands to its block's base, rotated
// text over a node, and cells in the grid's own format written onto a block whose base row is
// hidden. Routines driven:
//   row flags: SetRowModified, SetRowEnabled (display rows; each record keeps its own flags
//     through every later step: sorts, moves, hides, filters, inserts, removals), ClearModifiedRows
//   a covered cell's looks: SetCellBackColor, SetCellBackColorTo, SetCellFontColor,
//     SetCellFontStyle, SetCellFontName, SetCellFontSize, SetCellAlignment, SetCellReadOnly act on
//     the block's base (hidden base too), read back through every cell of the block
//   captions and rotation: SetButtonText on a button or on the block showing its base's,
//     GetButtonText; SetRotated (a node's cell too: the node goes); SetCellGraphicObject taking
//     a node's graphic off its cell (the node goes)
//   hidden base: a cell with a graphic written as the grid's own cells onto the block whose base
//     row is hidden, by a drop from the other grid and by LoadAtPointFromBinStream
//   the header's check box clicked with CheckAllCheck (the real mouse path): the column's boxes
//     take its state, the box a block shows for its hidden base too
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "classlib/Streams.h"
#include "classlib/SysUtils.h"
#include "grid/model/RivErodovOzar.h"

namespace modelwalk {

// A display row's modified or enabled flag set or cleared; now and then every modified mark
// cleared at once.
template <class W>
std::string RowFlagStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (w.Pick(12) == 0) {
    Name << "clear modified rows";
    g.ClearModifiedRows();
    for (Row* x : m.AllRows()) x->Modified = false;
    m.CutFlagged = false;
    return Name.str();
  }
  const int d = w.Pick(g.RowCount());
  const bool modified = w.Pick(2) == 0, on = w.Pick(3) != 0;
  Row& x = m.Shown[static_cast<size_t>(d)];
  if (modified) {
    Name << "row " << d << (on ? " modified" : " not modified");
    g.SetRowModified(d, on);
    x.Modified = on;
  } else {
    Name << "row " << d << (on ? " disabled" : " enabled");
    g.SetRowEnabled(d, !on);
    x.Disabled = on;
  }
  return Name.str();
}

// The real row of the block's base, hidden or not.
inline int BaseRealRow(const Model& m) {
  if (!m.BaseHidden()) return m.RealRow(m.Br);
  for (const Stored& s : m.Store)
    if (s.R.Id == m.BIds[0]) return s.Idx;
  return -1;
}

// A look set through a covered cell of the block: the block's base takes it, and every shown
// cell of the block reads it; the covered cell keeps none of its own.
template <class W>
std::string CoveredLooksStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (m.Bc < 0 && (!m.Store.empty() || !w.MakeBlock(Name, 2, 3))) return "";
  std::vector<std::pair<int, int>> covered, all;
  for (int d = m.Br; d < m.Br + m.By; ++d)
    for (int c = m.Bc; c < m.Bc + m.Bx; ++c) {
      all.emplace_back(c, d);
      if (m.Covered(c, d)) covered.emplace_back(c, d);
    }
  if (covered.empty()) return "";
  const auto [c, d] = covered[static_cast<size_t>(w.Pick(static_cast<int>(covered.size())))];
  const int real = BaseRealRow(m);
  // A colour no cell had before: the covered cell cannot hold it by chance.
  const TColor colour = static_cast<TColor>(0x10000 + ++w.LookCount);
  const String font = "Face" + IntToStr(w.LookCount);
  const int what = w.Pick(8);
  static const char* const names[] = {"back colour", "back colour to", "font colour", "font style", "font name", "font size", "alignment", "read-only"};
  Name << names[what] << " at covered (" << c << "," << d << ")" << (m.BaseHidden() ? ", base hidden" : "");
  const TFontStyles style{fsBold};
  const TAlignment align = taRightJustify;
  switch (what) {
    case 0: g.SetCellBackColor(c, d, colour); break;
    case 1: g.SetCellBackColorTo(c, d, colour); break;
    case 2: g.SetCellFontColor(c, d, colour); break;
    case 3: g.SetCellFontStyle(c, d, style); break;
    case 4: g.SetCellFontName(c, d, font); break;
    case 5: g.SetCellFontSize(c, d, 30); break;
    case 6: g.SetCellAlignment(c, d, align); break;
    default: g.SetCellReadOnly(c, d, true); break;
  }
  const auto holds = [&](const TCellProperties* p) {
    if (p == nullptr) return false;
    switch (what) {
      case 0: return p->BrushColor() == colour;
      case 1: return p->BrushColorTo() == colour;
      case 2: return p->FontColor() == colour;
      case 3: return p->FontStyle() == style;
      case 4: return p->FontName() == font;
      case 5: return p->FontSize() == 30;
      case 6: return p->Alignment() == align;
      default: return p->ReadOnly();
    }
  };
  if (!holds(m.BaseHidden() ? g.BlockBaseProps(m.Bc, m.Br) : g.HasCellProperties(m.Bc, m.Br) ? g.GetCellProperties(m.Bc, m.Br) : nullptr))
    ADD_FAILURE() << Name.str() << ": the block's base (" << m.Bc << ", real " << real << ") did not take it";
  if (what != 3 && what != 5 && what != 6 && what != 7 && holds(g.HasCellProperties(c, d) ? g.GetCellProperties(c, d) : nullptr))
    ADD_FAILURE() << Name.str() << ": the covered cell holds it as its own";
  for (const auto& [ac, ad] : all) {
    const bool reads = what == 0 ? g.GetCellBackColor(ac, ad) == colour
                       : what == 2 ? g.GetCellFontColor(ac, ad) == colour
                       : what == 3 ? g.GetCellFontStyle(ac, ad) == style
                       : what == 7 ? g.GetCellReadOnly(ac, ad)
                                   : true;
    if (!reads) ADD_FAILURE() << Name.str() << ": cell (" << ac << "," << ad << ") of the block does not read it";
  }
  // A read-only block would refuse the writes of later steps: the look is taken off again.
  if (what == 7) g.SetCellReadOnly(c, d, false);
  return Name.str();
}

// A button's caption changed (through a covered cell of the block, the base's button the block
// shows), or a cell's text rotated (a node's cell too: the node goes as RemoveNode takes it).
template <class W>
std::string CaptionRotateStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const int what = w.Pick(3);
  if (what == 0) {
    // A button given to the block's base, in view.
    if (m.Bc < 1 || m.By < 1 || m.BaseHidden()) return "";
    String& carried = m.BaseRow().Carried[static_cast<size_t>(m.Bc)];
    if (IsNodeMark(carried)) return "";
    const String caption = "b" + w.Text();
    Name << "button " << caption << " at the block's base (" << m.Bc << "," << m.Br << ")";
    g.AddButton(m.Bc, m.Br, 40, 16, caption, haLeft, vaTop);
    carried = "#b" + caption;
    return Name.str();
  }
  if (what == 1) {
    // every shown cell that shows a button, a covered one the block's
    std::vector<std::pair<int, int>> buttons;
    for (int d = 0; d < g.RowCount(); ++d)
      for (int dc = 0; dc < g.ColCount(); ++dc)
        if (KindOf(w.CarriedAt(false, dc, d)).compare(0, 2, "#b") == 0) buttons.emplace_back(dc, d);
    if (buttons.empty()) return "";
    const auto [dc, d] = buttons[static_cast<size_t>(w.Pick(static_cast<int>(buttons.size())))];
    const String caption = "c" + w.Text();
    Name << "button text (" << dc << "," << d << ") " << caption << (m.Covered(m.RealCol(dc), d) ? " covered" : "");
    g.SetButtonText(dc, d, caption);
    String& carried = w.CarriedAt(false, dc, d);
    // a glyph that is the caller's stays so ("@")
    carried = "#b" + caption + (KindOf(carried).back() == '@' ? "@" : "") + MarkOf(carried);
    if (g.GetButtonText(dc, d) != caption) ADD_FAILURE() << Name.str() << ": reads '" << g.GetButtonText(dc, d) << "'";
    return Name.str();
  }
  // Rotated text: on a node's cell half the time, else on a cell of no block.
  std::vector<int> nodes;
  for (int d = 0; d < g.RowCount(); ++d)
    if (IsNodeMark(m.Shown[static_cast<size_t>(d)].Carried[0]) && !m.InBlock(0, d)) nodes.push_back(d);
  int c = 0, d = 0;
  if (!nodes.empty() && w.Pick(2) == 0) {
    d = nodes[static_cast<size_t>(w.Pick(static_cast<int>(nodes.size())))];
    if (w.Pick(3) == 0) {
      // The node's graphic taken off its cell by the caller, who then owns it: the node goes,
      // and the marker it carried with it.
      Name << "graphic of node (0," << d << ") taken off";
      w.KeepBlockIds();
      std::unique_ptr<TObject> taken(g.GetCellGraphicObject(0, d));
      g.SetCellGraphicObject(0, d, nullptr);
      w.GraphicReplaces(0, d);
      w.FollowBlockIds();
      m.Shown[static_cast<size_t>(d)].Carried[0].clear();
      return Name.str();
    }
  } else {
    c = w.Pick(m.Cols());
    d = w.Pick(g.RowCount());
    if (m.InBlock(c, d)) return "";
  }
  // Level angles only: a slanted text is taller, which the walk's row heights do not follow.
  const int angle = 180 * w.Pick(3);
  Name << "rotate (" << c << "," << d << ") by " << angle << (IsNodeMark(m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)]) ? ", a node" : "");
  // A node that goes shows the rows it hid: the block is kept by its rows' ids meanwhile.
  w.KeepBlockIds();
  g.SetRotated(c, d, static_cast<int16_t>(angle));
  w.GraphicReplaces(c, d);
  w.FollowBlockIds();
  String& carried = m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)];
  carried = "#t" + MarkOf(carried);
  return Name.str();
}

// One cell of the other grid carrying a comment or a check box written as the grid's own cells
// onto a cell of the block whose base row is hidden (the base row hidden by hand first when in
// view): the block's hidden base takes the text and the graphic, and the block shows them.
template <class W>
std::string HiddenBaseWriteStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (m.Bc < 0 && (!m.Store.empty() || !w.MakeBlock(Name, 2, 3))) return "";
  if (!m.BaseHidden()) {
    if (m.By < 2 || m.Br < g.FixedRows() || w.DataRows() < 2) return Name.str().empty() ? "" : Name.str();
    Name << "hide the block's base row: ";
    w.KeepBlockIds();
    w.HideByHand(m.Br, Name);
    w.FollowBlockIds();
    Name << "; ";
  }
  if (!m.BaseHidden() || m.By < 1 || IsNodeMark(m.BaseRow().Carried[static_cast<size_t>(m.Bc)])) return Name.str();
  std::vector<int> cols;
  for (int c = m.Bc; c < m.Bc + m.Bx; ++c)
    if (m.ColShown[static_cast<size_t>(c)] && w.DisplayOf(c) >= g.FixedCols()) cols.push_back(w.DisplayOf(c));
  if (cols.empty() || m.Br < g.FixedRows()) return Name.str();
  const int dc = cols[static_cast<size_t>(w.Pick(static_cast<int>(cols.size())))], d = m.Br + w.Pick(m.By);
  // the source: a data cell of the other grid given a comment or a check box
  TRivErodovOzar& t = *w.T;
  const int sc = t.FixedCols() + w.Pick(t.ColCount() - t.FixedCols()), sr = t.FixedRows() + w.Pick(t.RowCount() - t.FixedRows());
  if (w.Pick(2) == 0) {
    const String note = "n" + w.Text();
    t.AddComment(sc, sr, note);
    w.TC[static_cast<size_t>(sr)][static_cast<size_t>(sc)] = note;
  } else {
    const bool state = w.Pick(2) == 0;
    t.AddCheckBox(sc, sr, state, false);
    w.TC[static_cast<size_t>(sr)][static_cast<size_t>(sc)] = state ? "#c1" : "#c0";
  }
  const typename W::Block block = w.BlockOf(true, TGridRect{sc, sr, sc, sr});
  const bool drop = w.Pick(2) == 0;
  Name << (drop ? "drop cell (" : "binary stream cell (") << sc << "," << sr << ") '" << block.Carried[0][0] << "' of the other grid onto ("
       << dc << "," << d << ")";
  if (dc == 0) w.LevelsLeft();  // the cell's properties come with their own node level
  if (drop) {
    if (!CellInView(t, sc, sr) || !CellInView(g, dc, d)) return Name.str();
    t.Navigation()->AllowFmtClipboard = true;
    t.SetSelection(TGridRect{sc, sr, sc, sr});
    t.SetOptions(t.Options() - goEditing);
    const int effect = DragCells(t, sc, sr, g, dc, d, false);
    t.SetOptions(t.Options() + goEditing);
    // a press on a check box is the box's: no drag starts
    if (IsPlainCheck(block.Carried[0][0])) {
      if (effect != -1) ADD_FAILURE() << Name.str() << ": a drag from a check box started";
      return Name.str();
    }
    if (effect != static_cast<int>(DROPEFFECT_COPY)) ADD_FAILURE() << Name.str() << ": the drag ended with effect " << effect;
  } else {
    TMemoryStream cells;
    t.SaveRectToBinStream(TRect{sc, sr, sc, sr}, &cells);
    cells.SetPosition(0);
    g.LoadAtPointFromBinStream(TPoint{dc, d}, &cells);
  }
  w.Drop(false, block, dc, d, true);
  return Name.str();
}

// The header's check box of a column clicked with CheckAllCheck on: the header's box toggles
// (an undo step) and every data row's box the column shows takes its state (the hidden base's
// where a cell stands in for it), a data box as its text.
template <class W>
std::string HeaderCheckAllStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (g.FixedRows() < 1 || g.ColCount() <= g.FixedCols() || g.BiDiMode() == bdRightToLeft) return "";
  const int dc = g.FixedCols() + w.Pick(g.ColCount() - g.FixedCols());
  const int c = m.RealCol(dc);
  // column 0 holds the nodes, and the first shown column the row checks: a press there is theirs
  if (c == 0 || dc == 0 || m.InBlock(c, 0) || !CellInView(g, dc, 0)) return "";
  if (!IsPlainCheck(m.Shown[0].Carried[static_cast<size_t>(c)])) {
    const bool state = w.Pick(2) == 0;
    Name << "check box (" << dc << ",0)" << (state ? " ticked" : "") << ", ";
    g.AddCheckBox(c, 0, state, false);
    w.GraphicReplaces(c, 0);
    m.Shown[0].Carried[static_cast<size_t>(c)] = state ? "#c1" : "#c0";
  }
  Name << "click the header's check box of column " << dc;
  const TRect cell = g.CalcCellRect(dc, 0);
  const int x = cell.Left + 4, y = cell.Top + 4;
  g.MouseActions()->CheckAllCheck = true;
  g.Perform(WM_MOUSEMOVE, 0, MakeLParam(x, y));
  g.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, y));
  g.Perform(WM_LBUTTONUP, 0, MakeLParam(x, y));
  g.MouseActions()->CheckAllCheck = false;
  String& header = m.Shown[0].Carried[static_cast<size_t>(c)];
  const bool state = header[2] == '0';
  header = PlainCheck(state, header);
  m.Register(modelwalk::Step{Change{m.Shown[0].Id, m.ColIds[static_cast<size_t>(c)], state ? "N" : "Y", state ? "Y" : "N", true}});
  for (int d = g.FixedRows(); d < g.RowCount(); ++d) {
    // a covered cell's box is the block's, which shows in each of the block's columns: the
    // base's box takes the state whichever of them was clicked; where the block shows a box,
    // the plain box a covered row keeps under it is set too, as CheckAll sets it (a data box
    // kept there has the block's text, and is left alone)
    if (m.Covered(c, d) && !StandsIn(m, c, d)) {
      String& own = m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)];
      Row& base = m.BaseRow();
      String& block = base.Carried[static_cast<size_t>(m.Bc)];
      if (!IsPlainCheck(block) && !IsDataCheck(block)) continue;
      if (IsPlainCheck(own)) own = PlainCheck(state, own);
      if (IsPlainCheck(block)) block = PlainCheck(state, block);
      else base.Cells[static_cast<size_t>(m.Bc)] = state ? "Y" : "N";
      continue;
    }
    const String& shows = StandsIn(m, c, d) ? m.BaseRow().Carried[static_cast<size_t>(m.Bc)] : m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)];
    if (!IsPlainCheck(shows) && !IsDataCheck(shows)) continue;
    Row& x = StandsIn(m, c, d) ? m.BaseRow() : m.Shown[static_cast<size_t>(d)];
    String& carried = x.Carried[static_cast<size_t>(c)];
    if (IsPlainCheck(carried)) carried = PlainCheck(state, carried);
    else if (IsDataCheck(carried)) x.Cells[static_cast<size_t>(c)] = state ? "Y" : "N";
  }
  return Name.str();
}

template <class W>
std::string PropsStep(W& w, std::ostringstream& Name, int Kind) {
  switch (Kind) {
    case 0:
    case 1: return RowFlagStep(w, Name);
    case 2: return CoveredLooksStep(w, Name);
    case 3: return CaptionRotateStep(w, Name);
    case 4: return HiddenBaseWriteStep(w, Name);
    default: return HeaderCheckAllStep(w, Name);
  }
}

}  // namespace modelwalk
