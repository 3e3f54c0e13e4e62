// The model walk's steps for the cell editor worked through the keyboard, as a person edits:
// F2 or a typed character opens the editor on the current cell, a text is typed, and Enter,
// an arrow key or Escape ends it. Routines driven:
//   the editor through keys: F2 (the editor shows the cell's text, a block's value on any cell
//     of it, never a covered cell's own text) or a typed character (it replaces the text),
//     then Enter or Up or Down (the text is stored: into the block's base, hidden base too,
//     registered for undo at the block's base, the row marked modified) or Escape (nothing
//     changes); on a cell made read-only nothing opens and nothing changes; a block whose base
//     stands in a fixed column or row is no cell to edit
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <sstream>
#include <string>

#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/model/RivErodovOzar.h"

namespace modelwalk {

// The editor open and shown: the grid's editor mode alone may be on with no editor in sight.
inline bool EditorOpen(const TRivErodovOzar& g) {
  return g.EditorMode() && g.InplaceEditor() != nullptr && g.InplaceEditor()->Visible();
}

// A key as typed on the control that would have the focus: the editor while it is open, the
// grid otherwise. Its character follows a key-down nobody consumed.
inline void EditKey(TRivErodovOzar& g, Word Vk) {
  TWinControl* target = EditorOpen(g) ? static_cast<TWinControl*>(g.InplaceEditor()) : &g;
  const WPARAM down = KeyInput(target, WM_KEYDOWN, Vk);
  const char ch = Vk == VK_RETURN ? '\r' : Vk == VK_ESCAPE ? 27 : 0;
  if (down != 0 && ch != 0) KeyInput(target, WM_CHAR, static_cast<unsigned char>(ch));
  KeyInput(target, WM_KEYUP, Vk);
}

inline void EditType(TRivErodovOzar& g, const String& Text) {
  for (char ch : Text) {
    TWinControl* target = EditorOpen(g) ? static_cast<TWinControl*>(g.InplaceEditor()) : &g;
    const Word vk = static_cast<Word>(std::toupper(static_cast<unsigned char>(ch)));
    if (KeyInput(target, WM_KEYDOWN, vk) != 0) KeyInput(target, WM_CHAR, static_cast<unsigned char>(ch));
    KeyInput(target, WM_KEYUP, vk);
  }
}

// Keys reach a grid on a shown form with the focus, as a person types them. One form for the
// whole walk, the steps that leave an editor open and those that end theirs alike; when the
// grid leaves it, the focus goes to a control of the form's own, so that the form never keeps
// a grid the walk has freed as its focus.
struct EditorStage {
  std::unique_ptr<TForm> Form{New<TForm>(nullptr)};
  TEdit* Park = nullptr;
  EditorStage() {
    Form->SetBounds(0, 0, 1300, 1500);
    Park = New<TEdit>(Form.get());
    Park->SetParent(Form.get());
    Park->SetBounds(1250, 1450, 20, 20);
    Form->Show();
  }
  static EditorStage& Get() {
    static EditorStage stage;
    return stage;
  }
  // False when the grid stands there already (an editor left open on it keeps the focus).
  static bool Enter(TRivErodovOzar& g) {
    if (g.Parent() == Get().Form.get()) return false;
    g.SetParent(Get().Form.get());
    g.SetFocus();
    return true;
  }
  static void Leave(TRivErodovOzar& g) {
    if (g.Parent() != Get().Form.get()) return;
    Get().Park->SetFocus();
    g.SetParent(nullptr);
  }
};

// The editor opened on a data cell (now and then one of the merged block, its base row hidden
// by hand now and then), a text typed, the edit ended.
template <class W>
std::string EditorKeysStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  // Keys reach a grid on a shown form with the focus, as a person types them: the grid only
  // then follows the current cell's editability (a read-only cell switches editing off while
  // current), and an edit ends as the editor gives the focus back. An editor left open by an
  // earlier step is ended by this one as the current cell moves; the grid stays on the form
  // until that edit is let go of.
  struct OnForm {
    TRivErodovOzar& G;
    const bool Entered;
    explicit OnForm(TRivErodovOzar& g) : G(g), Entered(EditorStage::Enter(g)) {}
    ~OnForm() {
      if (Entered) EditorStage::Leave(G);
    }
  } onForm(g);
  TEdit* const park = EditorStage::Get().Park;
  if (m.Bc < 0 && m.Store.empty() && w.Pick(3) == 0 && w.MakeBlock(Name, 2, 3) && m.By > 1 && m.Br >= g.FixedRows() &&
      g.RowCount() - g.FixedRows() > 2 && w.Pick(2) == 0) {
    w.KeepBlockIds();
    w.HideByHand(m.Br, Name);
    w.FollowBlockIds();
    Name << "; ";
  }
  // The footer rows are fixed rows the current cell never enters: the edits are the data rows'.
  if (g.ColCount() <= g.FixedCols() || w.DataRows() <= 0) return "";
  int dc = g.FixedCols() + w.Pick(g.ColCount() - g.FixedCols());
  int r = g.FixedRows() + w.Pick(w.DataRows());
  // the block's shown cells half the time
  if (m.Bc >= 0 && m.By > 0 && w.Pick(2) == 0) {
    const int c = m.Bc + w.Pick(m.Bx), d = m.Br + w.Pick(m.By);
    if (m.ColShown[static_cast<size_t>(c)] && g.DisplColIndex(c) >= g.FixedCols() && d >= g.FixedRows() && d < g.RowCount() - g.FixedFooters()) {
      dc = g.DisplColIndex(c);
      r = d;
    }
  }
  const int c = g.RealColIndex(dc);
  // A cell with a control answers keys as the control: not an edit. A radio group is one too
  // (the grid's own or the caller's, the latter marked "@").
  const String radioGroup = "#?" + std::to_string(static_cast<int>(ctRadio));
  const auto control = [&](const String& x) {
    return IsPlainCheck(x) || IsDataCheck(x) || IsRadio(x) || IsNodeMark(x) || KindOf(x).compare(0, 2, "#b") == 0 ||
           KindOf(x) == radioGroup || KindOf(x) == radioGroup + "@";
  };
  if (control(m.Shown[static_cast<size_t>(r)].Carried[static_cast<size_t>(c)])) return "";
  if (m.InBlock(c, r) && (w.BlockHoldsControls() || control(m.BaseRow().Carried[static_cast<size_t>(m.Bc)]))) return "";
  // A block whose base stands in a fixed column (the columns before it hidden) or a fixed row
  // (the fixed rows grown over it) is a fixed cell: no editor opens on any cell of it.
  if (m.InBlock(c, r) && (g.DisplColIndex(m.Bc) < g.FixedCols() || m.Br < g.FixedRows())) return "";
  const bool covered = m.Covered(c, r);
  const bool readOnly = w.Pick(6) == 0;
  // Half of the edits start with F2, half with the typed character.
  const bool byF2 = w.Pick(2) == 0;
  const int end = w.Pick(4);  // Enter, Escape, Up, Down
  static const Word ends[] = {VK_RETURN, VK_ESCAPE, VK_UP, VK_DOWN};
  static const char* const endNames[] = {"Enter", "Escape", "Up", "Down"};
  const String typed = w.Text();
  Name << "editor at (" << dc << "," << r << ")" << (covered ? " covered" : m.InBlock(c, r) ? " base" : "")
       << (m.BaseHidden() && m.InBlock(c, r) ? ", base hidden" : "") << (readOnly ? ", read-only" : "") << (byF2 ? ", F2 " : ", typed ")
       << typed << ", " << endNames[end];
  // A cell is taken as read-only when it becomes current: it is made so first, and entered.
  // With no other cell to step to (a grid of one data cell, or the other cell refused), the
  // cell is entered again as the focus comes back to the grid.
  const auto enter = [&] {
    const int otherCol = dc == g.FixedCols() ? dc + 1 < g.ColCount() ? dc + 1 : dc : g.FixedCols();
    const int otherRow = r == g.FixedRows() ? r + 1 < g.RowCount() ? r + 1 : r : g.FixedRows();
    if (g.Col() == dc && g.Row() == r) {
      if (otherCol != dc || otherRow != r) g.FocusCell(otherCol, otherRow);
      if (g.Col() == dc && g.Row() == r) {
        park->SetFocus();
        g.SetFocus();
      }
    }
    g.FocusCell(dc, r);
  };
  if (readOnly) g.SetCellReadOnly(c, r, true);
  enter();
  if (g.Col() != dc || g.Row() != r) {
    if (readOnly) g.SetCellReadOnly(c, r, false);
    return Name.str() + " (not reached)";
  }
  // Read once the cell is entered: an editor left open by an earlier step ends as the current
  // cell moves, its text stored by then.
  const String old = m.Shows(c, r);
  String expected = typed;
  if (byF2) {
    EditKey(g, VK_F2);
    if (!readOnly) {
      if (!EditorOpen(g)) {
        ADD_FAILURE() << Name.str() << ": F2 opened no editor";
        return Name.str();
      }
      if (g.InplaceEditor()->Text() != old)
        ADD_FAILURE() << Name.str() << ": the editor shows \"" << g.InplaceEditor()->Text() << "\", the cell \"" << old << "\"";
      EditKey(g, VK_END);
      expected = g.InplaceEditor()->Text() + typed;
    }
  }
  EditType(g, typed);
  if (readOnly && EditorOpen(g)) ADD_FAILURE() << Name.str() << ": an editor opened on a read-only cell";
  EditKey(g, ends[end]);
  // an arrow that keeps the editor open (no row that way) leaves it to Enter
  if (EditorOpen(g)) EditKey(g, VK_RETURN);
  if (EditorOpen(g)) ADD_FAILURE() << Name.str() << ": the editor stays open";
  if (readOnly) {
    // entered again once editable, editing comes back on for the steps after
    g.SetCellReadOnly(c, r, false);
    enter();
    if (!g.Options().Contains(goEditing)) ADD_FAILURE() << Name.str() << ": editing stays off once the cell is editable again";
  }
  if (readOnly || end == 1 || expected == old) return Name.str();
  // The typed text is the cell's, a covered cell's the block's (its base, hidden too).
  if (covered)
    m.BaseRow().Cells[static_cast<size_t>(m.Bc)] = expected;
  else
    m.Shown[static_cast<size_t>(r)].Cells[static_cast<size_t>(c)] = expected;
  // The step undone is the block's value: its base's, wherever the block is by then.
  if (covered)
    m.Register(m.BaseRow().Id, m.Bc, old, expected);
  else
    m.Register(m.Shown[static_cast<size_t>(r)].Id, c, old, expected);
  // The row marked modified is the block's shown base row (its first shown row when the base
  // row is hidden): the block is edited as one cell, the one standing for it.
  if (g.FixedCols() > 0) m.Shown[static_cast<size_t>(covered ? m.Br : r)].Modified = true;
  return Name.str();
}

template <class W>
std::string EditsStep(W& w, std::ostringstream& Name, int Kind) {
  switch (Kind) {
    default: return EditorKeysStep(w, Name);
  }
}

}  // namespace modelwalk
