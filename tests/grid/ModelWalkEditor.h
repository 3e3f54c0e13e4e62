// The model walk's steps with the cell editor open while other routines run. Routines driven:
//   Tab in the last cell with AdvanceInsert (the editor open there or not, a text typed into it
//     or not): a row is appended and the editor opens on it; a text is typed and the editor
//     left open through the steps that follow, whose routines change rows and cells under it,
//     until a later step of this kind ends it with Enter, Escape, Up or Down (or a routine
//     ended it before). The typed text lands in the appended record, wherever it went, and
//     nowhere else; an edit that is validated is registered for undo and marks its record
//     modified; Escape stores nothing
//   OnCellValidate refusing the typed text (with a replacement or without) while rows are
//     inserted, removed (by RemoveRows and RemoveRowsEx), moved, swapped, sorted or filtered
//     under the open editor: the refused
//     text lands in no cell, and the record the editor was opened on keeps its text (or takes
//     the replacement) wherever that record went
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "ModelWalkEdits.h"
#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"
#include "classlib/SysUtils.h"
#include "grid/model/RivErodovOzar.h"

namespace modelwalk {

// The edit a Tab left open on an appended record: what was typed, into which record and
// column (by ids: rows and columns move under it), and what its end has done to the model.
struct EditorLeftOpen {
  bool Open = false;
  int RowId = 0, ColId = 0;
  String Old, Typed;
  bool Written = false, Validated = false;
  // Escape: the grid writes back the text the cell had when editing began (Began), also over
  // a text a routine wrote into the cell meanwhile; its hooks tell the model nothing then.
  bool Escaping = false;
  String Began;
};

template <class W>
Row* LeftOpenRecord(W& w, int& Col) {
  const EditorLeftOpen& e = w.LeftOpen;
  Col = -1;
  for (int c = 0; c < w.M.Cols(); ++c)
    if (w.M.ColIds[static_cast<size_t>(c)] == e.ColId) Col = c;
  Row* rec = w.M.FindRow(e.RowId);
  return Col < 0 ? nullptr : rec;
}

// What the grid's taking of the typed text does to the model: written back when the editor
// goes, the text lands in the record; validated when the edit ends, it is registered for undo
// and marks its record.
template <class W>
void StoreLeftOpenText(W& w) {
  int c = 0;
  if (Row* rec = LeftOpenRecord(w, c)) rec->Cells[static_cast<size_t>(c)] = w.LeftOpen.Typed;
}

template <class W>
void ValidateLeftOpenText(W& w, bool Written) {
  const EditorLeftOpen& e = w.LeftOpen;
  int c = 0;
  Row* rec = LeftOpenRecord(w, c);
  if (rec == nullptr) return;
  if (!Written) rec->Cells[static_cast<size_t>(c)] = e.Typed;
  w.M.Register(rec->Id, c, e.Old, e.Typed);
  if (w.G->FixedCols() > 0) rec->Modified = true;
}

// The hooks that tell the model when the grid takes the typed text. They may come inside any
// routine that ends the edit, before that routine moves anything.
template <class W>
void HookLeftOpen(W& w) {
  TRivErodovOzar& g = *w.G;
  g.OnSetEditText = [&w](TObject*, int, int, const String&) {
    EditorLeftOpen& e = w.LeftOpen;
    if (!e.Open || e.Escaping || e.Written) return;
    e.Written = true;
    StoreLeftOpenText(w);
  };
  g.OnCellValidate = [&w](TObject*, int, int, String&, bool&) {
    EditorLeftOpen& e = w.LeftOpen;
    if (!e.Open || e.Escaping || e.Validated) return;
    e.Validated = true;
    ValidateLeftOpenText(w, e.Written);
    e.Written = true;
  };
}

// A step that puts back a copy of the model taken before it ran keeps what the end of an edit
// left open did meanwhile (the routine under way ended it): the copy knew nothing of it.
template <class W>
void KeepLeftOpenEnd(W& w, const EditorLeftOpen& Before) {
  const EditorLeftOpen& e = w.LeftOpen;
  if (!e.Open || e.Escaping) return;
  if (e.Written && !Before.Written) StoreLeftOpenText(w);
  if (e.Validated && !Before.Validated) ValidateLeftOpenText(w, true);
}

// The edit left open is over (ended by this kind, or by a routine before): the hooks go, and so
// does the grid from the form.
template <class W>
void CloseLeftOpen(W& w) {
  TRivErodovOzar& g = *w.G;
  g.OnSetEditText = nullptr;
  g.OnCellValidate = nullptr;
  w.LeftOpen = EditorLeftOpen{};
  if (EditorOpen(g)) g.HideInplaceEdit();
  EditorStage::Leave(g);
}

// Run before every step: an edit left open that a routine has ended by now is let go.
template <class W>
void LetGoOfEndedEdit(W& w) {
  if (w.LeftOpen.Open && !EditorOpen(*w.G)) CloseLeftOpen(w);
}

// The edit left open ended by a key: Enter or an arrow stores the typed text, Escape nothing.
template <class W>
std::string EndLeftOpenStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  EditorLeftOpen& e = w.LeftOpen;
  static const Word ends[] = {VK_RETURN, VK_ESCAPE, VK_UP, VK_DOWN};
  static const char* const endNames[] = {"Enter", "Escape", "Up", "Down"};
  const int end = w.Pick(4);
  Name << "the editor left open on record " << e.RowId << " (typed '" << e.Typed << "') ended by " << endNames[end];
  e.Escaping = end == 1 && !e.Written;
  EditKey(g, ends[end]);
  if (e.Escaping) {
    int c = 0;
    if (Row* rec = LeftOpenRecord(w, c)) rec->Cells[static_cast<size_t>(c)] = e.Began;
  }
  // an arrow that keeps the editor open (no row that way) leaves it to Enter
  if (EditorOpen(g) && end != 1) EditKey(g, VK_RETURN);
  if (EditorOpen(g)) ADD_FAILURE() << Name.str() << ": the editor stays open";
  if (end != 1 && !e.Written && e.Typed != e.Old) ADD_FAILURE() << Name.str() << ": the typed text was not stored";
  CloseLeftOpen(w);
  return Name.str();
}

// Tab in the last cell with AdvanceInsert on appends an empty row (no rows hidden): a new
// record, unmarked and enabled, whatever a row once cut off at that place held. The editor
// opens on it; a text is typed and the editor left open for the steps that follow.
template <class W>
std::string TabAppendStep(W& w, std::ostringstream& Name) {
  if (w.LeftOpen.Open) return EndLeftOpenStep(w, Name);
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  // A row cut off before with its flags would come back with them.
  // Under footer rows the last data row is the one above them, and the appended row goes in
  // between.
  const int footers = g.FixedFooters();
  if (m.CutFlagged || !m.Store.empty() || m.Levels > 0 || g.FixedRightCols() > 0 || g.RowCount() - footers <= g.FixedRows()) return "";
  const int rows = g.RowCount(), last = rows - footers - 1, dc = g.ColCount() - 1;
  if (dc < g.FixedCols() || m.InBlock(m.RealCol(dc), last) || (g.FixedCols() < g.ColCount() && m.InBlock(m.RealCol(g.FixedCols()), last))) return "";
  const int c = m.RealCol(dc);
  if (!m.Shown[static_cast<size_t>(last)].Carried[static_cast<size_t>(c)].empty()) return "";
  const bool open = w.Pick(2) == 0;
  const String before = open && w.Pick(2) == 0 ? w.Text() : String();
  const String typed = w.Text();
  Name << "tab from the last cell (" << dc << "," << last << ")" << (open ? " its editor open," : "")
       << (before.empty() ? "" : " typed " + before + ",") << " appending a row, typed " << typed << " there, left open";
  EditorStage::Enter(g);
  g.SetOptions(g.Options() + goTabs);
  g.Navigation()->SetAdvanceInsert(true);
  g.FocusCell(dc, last);
  // A cell the current cell cannot reach (the node column's, in a grid with nodes) is no
  // place to tab from: F2 would open the editor where the current cell stayed. Nor is the node
  // column's cell when the current cell is there already (the only shown column): the
  // appended row's cell in it cannot become current, so the editor stays on the last row.
  const bool nodeColumn = g.HasNodes() && g.RealColIndex(dc) == 0 && !g.Options().Contains(goRowSelect);
  if (nodeColumn || g.Col() != dc || g.Row() != last) {
    g.Navigation()->SetAdvanceInsert(false);
    g.SetOptions(g.Options() - goTabs);
    EditorStage::Leave(g);
    return Name.str() + " (not reached)";
  }
  String stored;
  if (open) {
    EditKey(g, VK_F2);
    if (!EditorOpen(g)) {
      g.Navigation()->SetAdvanceInsert(false);
      g.SetOptions(g.Options() - goTabs);
      EditorStage::Leave(g);
      return Name.str() + " (F2 opened nothing)";
    }
    EditKey(g, VK_END);
    stored = g.InplaceEditor()->Text() + before;
    EditType(g, before);
  }
  const String old = m.Shown[static_cast<size_t>(last)].Cells[static_cast<size_t>(c)];
  EditKey(g, VK_TAB);
  g.Navigation()->SetAdvanceInsert(false);
  g.SetOptions(g.Options() - goTabs);
  if (g.RowCount() != rows + 1) {
    ADD_FAILURE() << Name.str() << ": " << g.RowCount() << " rows";
    CloseLeftOpen(w);
    return Name.str();
  }
  // The text typed into the last cell is stored there by the Tab, as Enter stores it.
  if (open && stored != old) {
    m.Shown[static_cast<size_t>(last)].Cells[static_cast<size_t>(c)] = stored;
    m.Register(m.Shown[static_cast<size_t>(last)].Id, c, old, stored);
    if (g.FixedCols() > 0) m.Shown[static_cast<size_t>(last)].Modified = true;
  }
  w.InsertModelRows(last + 1, 1);
  if (g.Row() != last + 1 || !EditorOpen(g)) {
    ADD_FAILURE() << Name.str() << ": the editor is not open on the appended row (" << g.Col() << "," << g.Row() << ")";
    CloseLeftOpen(w);
    return Name.str();
  }
  EditorLeftOpen& e = w.LeftOpen;
  e.Open = true;
  e.RowId = m.Shown[static_cast<size_t>(last + 1)].Id;
  e.ColId = m.ColIds[static_cast<size_t>(g.RealColIndex(g.Col()))];
  e.Began = m.Shown[static_cast<size_t>(last + 1)].Cells[static_cast<size_t>(g.RealColIndex(g.Col()))];
  e.Old = g.InplaceEditor()->Text();
  e.Typed = e.Old + typed;
  HookLeftOpen(w);
  EditKey(g, VK_END);
  EditType(g, typed);
  return Name.str();
}

// A plain data cell is edited, its value refused, and rows are inserted, removed, moved,
// swapped, sorted or filtered before the edit ends: the record keeps its text or takes the
// refusal's replacement, no cell takes the typed text, and no editor stays open over the
// record that takes its place.
template <class W>
std::string RefusedAsRowsMoveStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (w.LeftOpen.Open || m.Bc >= 0 || w.DataRows() < 2 || g.ColCount() <= g.FixedCols()) return "";
  const int dc = g.FixedCols() + w.Pick(g.ColCount() - g.FixedCols());
  // a footer row is no data row: the edit is of one above it
  const int d = g.FixedRows() + w.Pick(w.DataRows());
  const int c = m.RealCol(dc);
  const Row& rec = m.Shown[static_cast<size_t>(d)];
  // a cell with a control edits through it; a node's row and column take no editor
  for (const String& carried : rec.Carried)
    if (IsNodeMark(carried)) return "";
  if (!rec.Carried[static_cast<size_t>(c)].empty() || (c == 0 && m.NumNodes > 0)) return "";
  const int id = rec.Id, colId = m.ColIds[static_cast<size_t>(c)];
  // Not the removal of the selected rows: setting the selection moves the current cell, which
  // a refused value keeps where it is.
  static const int movers[] = {6, 7, 10, 12, 13, 18, 19};
  const int mover = movers[w.Pick(7)];
  const String replacement = w.Pick(2) == 0 ? String() : w.Text() + "r";
  const String typed = w.Text();
  Name << "edit of (" << dc << "," << d << ") typed " << typed << ", refused" << (replacement.empty() ? "" : " for " + replacement) << " as ";
  EditorStage::Enter(g);
  struct Off {
    TRivErodovOzar& G;
    ~Off() {
      G.OnCellValidate = nullptr;
      if (EditorOpen(G)) G.HideInplaceEdit();
      EditorStage::Leave(G);
    }
  } off{g};
  g.FocusCell(dc, d);
  if (g.Col() != dc || g.Row() != d) return Name.str() + "nothing (not reached)";
  EditKey(g, VK_F2);
  if (!EditorOpen(g)) return Name.str() + "nothing (F2 opened nothing)";
  int refusals = 0;
  // The refusal's replacement goes into the record the editor was opened on, found by its id
  // wherever the routine under way has put it by then.
  g.OnCellValidate = [&w, &refusals, replacement, id, colId](TObject*, int, int, String& Value, bool& Valid) {
    Valid = false;
    ++refusals;
    if (replacement.empty()) return;
    Value = replacement;
    Row* r = w.M.FindRow(id);
    for (int k = 0; r != nullptr && k < w.M.Cols(); ++k)
      if (w.M.ColIds[static_cast<size_t>(k)] == colId) r->Cells[static_cast<size_t>(k)] = replacement;
  };
  EditKey(g, VK_END);
  EditType(g, typed);
  w.ForcedKind = mover;
  const std::string moved = w.Step();
  w.ForcedKind = -1;
  Name << (moved.empty() ? "nothing moved" : moved);
  // Rows that did not move over the edited one leave the edit open: Escape takes it back.
  if (EditorOpen(g)) {
    Name << ", then Escape";
    EditKey(g, VK_ESCAPE);
    if (EditorOpen(g)) ADD_FAILURE() << Name.str() << ": the editor stays open";
  }
  if (refusals > 0) Name << " (" << refusals << " refusal" << (refusals > 1 ? "s)" : ")");
  return Name.str();
}

}  // namespace modelwalk
