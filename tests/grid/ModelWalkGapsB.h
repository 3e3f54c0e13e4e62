// The model walk's steps for the editors a caller ends by a routine of its own, the controls
// in a cell's mark-up, and the span of a contracted node, each under the walk's states (the
// merged block standing, its base row hidden too, rows hidden by hand, by filter levels and by
// contracted nodes, hidden columns, tags left in). Routines driven:
//   RichToCell: the grid's rich edit, holding a text, written into any cell (a covered cell is
//     its block's, a hidden column's too), as plain text or as rich text (read back as rich
//     text and through RichPlainText, compared at once, then a plain text written over it the
//     same way: the other steps read cells as plain texts)
//   HideSpecialEditor: a drop-down editor (edit with a button, combo) opened by F2 on a data
//     cell, its value changed or not, ended by the routine (a covered cell writes its block),
//     validated at once, nothing left for the next move
//   EditFixedCell: the fixed-cell editor opened on a fixed cell, a text typed onto the end of
//     what it shows, ended as a person does: Enter or Escape (the edit stays) and the focus
//     going elsewhere
//   HideEditLinkEditor: a caller's TEditLink opened by F2, its value changed or left as it
//     showed (tagged and covered cells too), ended by the routine, as for HideSpecialEditor
//   EndCellControlEdit and CellControlComboSelect: a cell whose mark-up holds an edit or a
//     combo control (highlighted now and then), the control's editor opened, its value changed
//     and the edit ended by the routine, by the focus going or by Enter typed on the editor;
//     the combo's choice reported; the cell compared at once, then a plain text written over it
//   SetNodeSpan on a contracted node: a shorter span shows the rows it gives up, a longer one
//     hides the rows it takes on; a contracted node of span 0 (it reaches to the next node)
//     whose reach grows when the next node is removed
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ModelWalkEdits.h"
#include "classlib/RichEdit.h"
#include "classlib/StdCtrls.h"
#include "classlib/SysUtils.h"
#include "classlib/WinApi.h"
#include "grid/editing/GridEditLink.h"
#include "grid/editing/GridEditorControls.h"
#include "grid/editing/GridTransEdit.h"
#include "grid/base/HTMLTextOperations.h"
#include "grid/interaction/GridCellControlEditors.h"
#include "grid/model/RivErodovOzar.h"

namespace modelwalk {

// The grid on the walk's form with the focus for the step, off it again after (unless an edit
// left open keeps it there).
struct GapsOnForm {
  TRivErodovOzar& G;
  const bool Entered;
  explicit GapsOnForm(TRivErodovOzar& g) : G(g), Entered(EditorStage::Enter(g)) {}
  ~GapsOnForm() {
    if (Entered) EditorStage::Leave(G);
  }
};

// A key as typed on Target.
inline void GapsKey(TWinControl* Target, Word Vk, char Ch) {
  if (KeyInput(Target, WM_KEYDOWN, Vk) != 0 && Ch != 0) KeyInput(Target, WM_CHAR, static_cast<unsigned char>(Ch));
  KeyInput(Target, WM_KEYUP, Vk);
}

inline void GapsType(TWinControl* Target, const String& Text) {
  for (char ch : Text) GapsKey(Target, static_cast<Word>(std::toupper(static_cast<unsigned char>(ch))), ch);
}

// The grid and the model compared in the middle of a step, with the grid's rules.
template <class W>
void GapsCompare(W& w, const std::ostringstream& Name, const char* When) {
  std::string diff = w.Diff();
  for (const String& broken : w.G->CheckGridRules({}, w.M.LevelsKept, true)) diff += "rule broken: " + broken + "; ";
  if (!diff.empty()) ADD_FAILURE() << Name.str() << ", " << When << ": " << diff;
}

// A data cell an editor opens on, the block's cells half the time: false when the drawn cell
// holds a control (its keys are the control's) or is a block standing in a fixed column or row.
template <class W>
bool EditableCell(W& w, int& dc, int& r) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const int last = g.ColCount() - g.VisibleFixedRightCols();
  if (last <= g.FixedCols() || w.DataRows() <= 0) return false;
  dc = g.FixedCols() + w.Pick(last - g.FixedCols());
  r = g.FixedRows() + w.Pick(w.DataRows());
  if (m.Bc >= 0 && m.By > 0 && w.Pick(2) == 0) {
    const int c = m.Bc + w.Pick(m.Bx), d = m.Br + w.Pick(m.By);
    if (m.ColShown[static_cast<size_t>(c)] && g.DisplColIndex(c) >= g.FixedCols() && g.DisplColIndex(c) < last &&
        d >= g.FixedRows() && d < g.RowCount() - g.FixedFooters()) {
      dc = g.DisplColIndex(c);
      r = d;
    }
  }
  const int c = g.RealColIndex(dc);
  const auto control = [](const String& x) { return !KindOf(x).empty() && KindOf(x)[0] == '#'; };
  if (control(m.Shown[static_cast<size_t>(r)].Carried[static_cast<size_t>(c)])) return false;
  if (m.InBlock(c, r) && (w.BlockHoldsControls() || control(m.BaseRow().Carried[static_cast<size_t>(m.Bc)]))) return false;
  if (m.InBlock(c, r) && (g.DisplColIndex(m.Bc) < g.FixedCols() || m.Br < g.FixedRows())) return false;
  return CellInView(g, dc, r);
}

// Makes (dc, r) the current cell with the focus on the grid; false when it cannot be.
inline bool EnterCell(TRivErodovOzar& g, int dc, int r) {
  TEdit* const park = EditorStage::Get().Park;
  if (g.Col() == dc && g.Row() == r) {
    park->SetFocus();
    g.SetFocus();
  }
  g.FocusCell(dc, r);
  return g.Col() == dc && g.Row() == r;
}

template <class W>
std::string RichToCellStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (g.RowCount() < 1) return "";
  int c = 0, d = 0;
  AnyCell(w, c, d);
  TRichEdit* rich = g.RichEdit();
  const auto write = [&](const String& t, bool plain) {
    rich->PlainText = plain;
    rich->Lines()->Clear();
    rich->Lines()->Add(t);
    g.RichToCell(c, d, rich);
    rich->PlainText = false;
  };
  const String t = w.Text();
  const bool plain = w.Pick(2) == 0;
  Name << "rich edit's " << (plain ? "plain" : "rich") << " text '" << t << "' into (" << c << "," << d << ")"
       << (m.ColShown[static_cast<size_t>(c)] ? "" : " hidden column") << (m.Covered(c, d) ? " covered" : "")
       << (StandsIn(m, c, d) ? " standing in for the hidden base" : "");
  if (plain) {
    write(t, true);
    ModelWrite(m, c, d, t);
    return Name.str();
  }
  write(t, false);
  const String rtf = g.Cells(c, d);
  if (!TRivErodovOzar::IsRichText(rtf)) ADD_FAILURE() << Name.str() << ": the cell reads \"" << rtf << "\"";
  if (g.RichPlainText(c, d) != t) ADD_FAILURE() << Name.str() << ": its plain text reads \"" << g.RichPlainText(c, d) << "\"";
  ModelWrite(m, c, d, rtf);
  GapsCompare(w, Name, "rich text in");
  const String again = w.Text();
  Name << ", then plain '" << again << "'";
  write(again, true);
  ModelWrite(m, c, d, again);
  return Name.str();
}

// An editor made in the test for edCustom cells: a plain edit, hooked up as an application does.
class WalkTextLink : public TEditLink {
 public:
  using TEditLink::TEditLink;
  TWinControl* GetEditControl() override { return Edit; }
  void CreateEditor(TWinControl* AParent) override {
    if (Edit == nullptr) {
      Edit = New<TEdit>(this);
      Edit->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { EditKeyDown(Sender, Key, Shift); };
      Edit->OnExit = [this](TObject* Sender) { FormExit(Sender); };
    }
    Edit->SetParent(AParent);
  }
  String GetEditorValue() override { return Edit != nullptr ? Edit->Text() : String(); }
  void SetEditorValue(const String& s) override {
    if (Edit != nullptr) Edit->SetText(s);
  }
  TEdit* Edit = nullptr;
};

// A drop-down editor or a caller's editor link opened by F2 on a data cell, its value changed
// or left, ended by HideSpecialEditor or HideEditLinkEditor.
template <class W>
std::string CallerEndsEditorStep(W& w, std::ostringstream& Name, bool Link) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  GapsOnForm onForm(g);
  int dc = 0, r = 0;
  if (!EditableCell(w, dc, r)) return "";
  const int c = g.RealColIndex(dc);
  // another cell to move on to, where the edit is validated
  const int last = g.ColCount() - g.VisibleFixedRightCols();
  if (last - g.FixedCols() < 2 || w.DataRows() < 2) return "";
  const int how = w.Pick(2);
  const TEditorType type = Link ? edCustom : how == 0 ? edEditBtn : edComboEdit;
  std::unique_ptr<WalkTextLink> link;
  if (Link) {
    link.reset(New<WalkTextLink>(nullptr));
    g.SetEditLink(link.get());
  }
  g.OnGetEditorType = [type](TObject*, int, int, TEditorType& AEditor) { AEditor = type; };
  struct Restore {
    TRivErodovOzar& G;
    ~Restore() {
      G.OnGetEditorType = nullptr;
      G.SetEditLink(nullptr);
    }
  } restore{g};
  const bool change = w.Pick(3) != 0;
  const String t = w.Text();
  Name << (Link ? "edit link" : how == 0 ? "edit-button editor" : "combo editor") << " at (" << dc << "," << r << ")"
       << (m.Covered(c, r) ? " covered" : m.InBlock(c, r) ? " base" : "") << (m.BaseHidden() && m.InBlock(c, r) ? ", base hidden" : "")
       << (change ? ", value '" + t + "'" : ", value left") << (Link ? ", HideEditLinkEditor" : ", HideSpecialEditor");
  if (!EnterCell(g, dc, r)) return Name.str() + " (not reached)";
  const String old = m.Shows(c, r);
  EditKey(g, VK_F2);
  TCustomEdit* edit = nullptr;
  TWinControl* shown = nullptr;
  if (Link) {
    shown = link->Edit;
    edit = link->Edit;
  } else if (how == 0) {
    shown = g.EditBtn;
  } else {
    shown = g.EditCombo;
  }
  if (shown == nullptr || !shown->Visible()) {
    ADD_FAILURE() << Name.str() << ": no editor opened";
    g.HideInplaceEdit();
    return Name.str();
  }
  const String showing = Link ? edit->Text() : how == 0 ? g.EditBtn->Text() : g.EditCombo->Text();
  if (showing != old) ADD_FAILURE() << Name.str() << ": the editor shows \"" << showing << "\", the cell \"" << old << "\"";
  if (change) {
    if (Link)
      edit->SetText(t);
    else if (how == 0)
      g.EditBtn->SetText(t);
    else
      g.EditCombo->SetText(t);
  }
  if (Link)
    g.HideEditLinkEditor(dc, r);
  else
    g.HideSpecialEditor(dc, r);
  if (shown->Visible()) ADD_FAILURE() << Name.str() << ": the editor stays";
  if (EditorOpen(g) || g.EditMode) ADD_FAILURE() << Name.str() << ": the grid is still editing";
  if (!change || t == old) return Name.str();
  ModelWrite(m, c, r, t);
  // The routine ends the edit: the value is validated at once, registered for undo at the
  // block's base, the row standing for the cell marked modified.
  const bool covered = m.Covered(c, r);
  if (covered)
    m.Register(m.BaseRow().Id, m.Bc, old, t);
  else
    m.Register(m.Shown[static_cast<size_t>(r)].Id, c, old, t);
  if (g.FixedCols() > 0) m.Shown[static_cast<size_t>(covered ? m.Br : r)].Modified = true;
  GapsCompare(w, Name, "editor ended");
  // Nothing is left pending for the move of the current cell, to a corner whose cells can be
  // current (not the node column of a grid with nodes) outside the block (which may cover
  // every data cell: then there is no move).
  const int lastRow = g.FixedRows() + w.DataRows() - 1;
  const int first = w.FirstCurrentColumn();
  if (first < 0 || first >= last) return Name.str();
  bool moved = false;
  for (const TPoint p : {TPoint{first, g.FixedRows()}, TPoint{last - 1, g.FixedRows()}, TPoint{first, lastRow}, TPoint{last - 1, lastRow}})
    if (!(p.X == dc && p.Y == r) && !m.InBlock(g.RealColIndex(p.X), p.Y) && !w.NodeColumnRefused(p.X)) {
      g.FocusCell(p.X, p.Y);
      moved = true;
      break;
    }
  if (moved && g.Col() == dc && g.Row() == r) ADD_FAILURE() << Name.str() << ": the current cell stays";
  return Name.str();
}

// The fixed-cell editor on a fixed cell, a text typed onto its end, ended as a person does.
template <class W>
std::string FixedCellEditStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (g.ColCount() < 1 || g.RowCount() < 1 || (g.FixedRows() == 0 && g.FixedCols() == 0)) return "";
  int dc = 0, r = 0;
  if (g.FixedRows() > 0 && (g.FixedCols() == 0 || w.Pick(2) == 0)) {
    dc = w.Pick(g.ColCount());
    r = w.Pick(g.FixedRows());
  } else {
    dc = w.Pick(g.FixedCols());
    r = w.Pick(g.RowCount());
  }
  if (!CellInView(g, dc, r)) return "";
  const int c = g.RealColIndex(dc);
  GapsOnForm onForm(g);
  const int end = w.Pick(3);
  static const char* const endNames[] = {"Enter, then away", "Escape, then away", "away"};
  const String typed = w.Text();
  Name << "fixed-cell edit at (" << dc << "," << r << ")" << (m.Covered(c, r) ? " covered" : "") << ", typed " << typed << ", "
       << endNames[end];
  const String old = m.Shows(c, r);
  g.EditFixedCell(dc, r);
  TGridTransEdit* edit = g.EditTrans;
  if (edit == nullptr || !edit->Visible()) {
    ADD_FAILURE() << Name.str() << ": no edit opened";
    return Name.str();
  }
  if (edit->Text() != old) ADD_FAILURE() << Name.str() << ": the edit shows \"" << edit->Text() << "\", the cell \"" << old << "\"";
  GapsKey(edit, VK_END, 0);
  GapsType(edit, typed);
  const String expected = edit->Text();
  if (end == 0) GapsKey(edit, VK_RETURN, '\r');
  if (end == 1) GapsKey(edit, VK_ESCAPE, 27);
  if (!edit->Visible()) ADD_FAILURE() << Name.str() << ": the edit ended before the focus went";
  EditorStage::Get().Park->SetFocus();
  if (edit->Visible()) ADD_FAILURE() << Name.str() << ": the edit stays";
  if (expected != old) ModelWrite(m, c, r, expected);
  return Name.str();
}

template <class W>
std::string EditorEndsStep(W& w, std::ostringstream& Name) {
  if (w.LeftOpen.Open) return EndLeftOpenStep(w, Name);
  switch (w.Pick(4)) {
    case 0: return RichToCellStep(w, Name);
    case 1: return CallerEndsEditorStep(w, Name, false);
    case 2: return CallerEndsEditorStep(w, Name, true);
    default: return FixedCellEditStep(w, Name);
  }
}

// A cell whose mark-up holds an edit or a combo control: the control's editor opened, its
// value changed and the edit ended; the cell is compared at once, then written plain.
template <class W>
std::string CellControlStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  GapsOnForm onForm(g);
  int dc = 0, r = 0;
  if (!EditableCell(w, dc, r)) return "";
  const int c = g.RealColIndex(dc);
  const bool combo = w.Pick(2) == 0;
  // The tags left in stay away from the cell: it is highlighted here, on its own.
  const bool tagged = w.TagsIn.empty() && w.Pick(2) == 0;
  const String lead = w.Text(), old = w.Text(), value = w.Text();
  const String first = lead + " <CONTROL TYPE=\"" + (combo ? "COMBO" : "EDIT") + "\" ID=\"k\" WIDTH=\"40\" VALUE=\"" + old + "\">";
  // the control's new value written into the mark-up, as the grid's mark-up writer gives it
  String written = first;
  if (!SetHTMLControlValue(written, "k", value)) ADD_FAILURE() << "no control in " << first;
  const int end = w.Pick(3);
  static const char* const endNames[] = {"EndCellControlEdit", "the focus going", "Enter"};
  Name << (combo ? "combo" : "edit") << " control at (" << dc << "," << r << ")" << (m.Covered(c, r) ? " covered" : "")
       << (tagged ? " highlighted" : "") << ", '" << old << "' to '" << value << "' by " << endNames[end];
  if (!EnterCell(g, dc, r)) return Name.str() + " (not reached)";
  g.SetCells(c, r, first);
  ModelWrite(m, c, r, first);
  if (tagged) g.HilightInCell(false, c, r, lead.substr(0, 1));
  std::vector<String> chosen;
  g.OnControlComboList = [&](TObject*, int, int, const String&, const String&, const String&, TStrings* Values, bool& Edit, int&) {
    for (const char* x : {"a", "b", "c", "d"}) Values->Add(x);
    Values->Add(old);
    Values->Add(value);
    Edit = false;
  };
  g.OnControlComboSelect = [&](TObject*, int ARow, int ACol, int, const String& ID, const String& Item) {
    chosen.push_back(IntToStr(ACol) + "," + IntToStr(ARow) + " " + ID + " " + Item);
  };
  struct Restore {
    TRivErodovOzar& G;
    ~Restore() {
      G.OnControlComboList = nullptr;
      G.OnControlComboSelect = nullptr;
    }
  } restore{g};
  if (combo)
    g.ShowCellControlEditor(g.Cells(c, r), "COMBO", r, c, dc, g.CellRect(dc, r), old, "k");
  else
    g.ActivateHTMLControl(dc, r, "");
  TWinControl* editor = combo ? static_cast<TWinControl*>(g.ControlCombo()) : g.ControlEdit();
  const String again = w.Text();
  if (!g.ControlEditing() || editor == nullptr) {
    // Now and then the edit control of a cell finds no place to open at (a row too low to
    // show it; not followed here): the cell gets a plain text again. The highlight is no
    // reason: the control opens highlighted wherever it opens without the highlight.
    if (tagged && !combo) {
      g.UnHilightInCell(c, r);
      g.ActivateHTMLControl(dc, r, "");
      if (g.ControlEditing()) {
        ADD_FAILURE() << Name.str() << ": the control opens only once the highlight is out";
        g.EndCellControlEdit(nullptr);
      }
    }
    Name << " (no control editor), then '" << again << "'";
    g.SetCells(c, r, again);
    ModelWrite(m, c, r, again);
    return Name.str();
  }
  if (combo) {
    TControlCombo* box = g.ControlCombo();
    box->SetItemIndex(box->Items()->IndexOf(value));
    g.CellControlComboSelect(box);
    // the cell pressed is reported, by its real column (a covered one writes its block)
    const String want = IntToStr(c) + "," + IntToStr(r) + " k " + value;
    if (chosen.size() != 1 || chosen[0] != want)
      ADD_FAILURE() << Name.str() << ": the choice reported " << (chosen.empty() ? String("nothing") : chosen[0]) << ", not " << want;
  } else {
    g.ControlEdit()->SetText(value);
  }
  if (end == 0) {
    g.EndCellControlEdit(editor);
  } else if (end == 1) {
    EditorStage::Get().Park->SetFocus();
  } else {
    // typed on the editor, which has the focus: the edit ends and the grid takes the focus
    GapsKey(editor, VK_RETURN, '\r');
    if (!g.Focused()) ADD_FAILURE() << Name.str() << ": the grid has not the focus after Enter";
  }
  if (g.ControlEditing() || editor->Visible()) ADD_FAILURE() << Name.str() << ": the control editor stays";
  ModelWrite(m, c, r, written);
  if (tagged) {
    // the highlight comes out to the user's text with the control's new value
    g.UnHilightInCell(c, r);
    if (g.Cells(c, r) != written) ADD_FAILURE() << Name.str() << ": the highlight out, the cell reads \"" << g.Cells(c, r) << "\"";
  }
  GapsCompare(w, Name, "the control written");
  Name << ", then '" << again << "'";
  g.SetCells(c, r, again);
  ModelWrite(m, c, r, again);
  return Name.str();
}

// The contracted nodes shown above the footer rows whose spans hold no other node: the rows a
// span change shows or hides are theirs alone.
template <class W>
std::vector<int> LoneContractedNodes(W& w, int Footer, bool ZeroSpan) {
  Model& m = w.M;
  std::vector<int> nodeReals;
  const int all = static_cast<int>(m.Shown.size() + m.Store.size());
  for (int x = 0; x < all; ++x)
    if (const Row* row = w.RealRowOf(x); row != nullptr && IsNodeMark(row->Carried[0])) nodeReals.push_back(x);
  std::vector<int> found;
  for (int d = w.G->FixedRows(); d < static_cast<int>(m.Shown.size()); ++d) {
    const String& mark = m.Shown[static_cast<size_t>(d)].Carried[0];
    const int real = m.RealRow(d);
    if (!IsContracted(mark) || real >= Footer || (NodeSpan(mark) == 0) != ZeroSpan) continue;
    const int end = ZeroSpan ? Footer : std::min(real + std::max(NodeSpan(mark), 5), Footer);
    if (std::none_of(nodeReals.begin(), nodeReals.end(), [&](int x) { return x > real && x < end; })) found.push_back(d);
  }
  return found;
}

// A contracted node's span set shorter (the rows it gives up shown, those hidden by hand or a
// filter staying so) or longer (the shown rows it takes on hidden).
template <class W>
std::string ContractedSpanStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (w.DataRows() < 2) return "";
  const int all = static_cast<int>(m.Shown.size() + m.Store.size());
  const int footer = g.FixedFooters() > 0 ? m.RealRow(g.RowCount() - g.FixedFooters()) : all;
  const std::vector<int> nodes = LoneContractedNodes(w, footer, false);
  if (nodes.empty()) return "";
  const int d = nodes[static_cast<size_t>(w.Pick(static_cast<int>(nodes.size())))];
  const int real = m.RealRow(d);
  const int old = NodeSpan(m.Shown[static_cast<size_t>(d)].Carried[0]);
  const int span = 1 + w.Pick(std::min(5, footer - real));
  Name << "contracted node " << d << " (real " << real << ") span " << old << " set to " << span;
  const int oldLast = std::min(real + old, all) - 1, newLast = real + span - 1;
  w.KeepBlockIds();
  // the block loses no shown row to the rows taken on
  w.SplitIfHidesBlock([&](int x) { const int rx = m.RealRow(x); return rx > oldLast && rx <= newLast; }, Name);
  w.LevelsLeft();
  g.SetNodeSpan(d, span);
  String& mark = m.Shown[static_cast<size_t>(d)].Carried[0];
  mark = "#N" + std::to_string(span) + "+" + MarkOf(mark);
  if (span < old) {
    std::vector<int> back;
    for (const Stored& s : m.Store)
      if (s.Level == -2 && s.Idx > newLast && s.Idx <= oldLast) back.push_back(s.Idx);
    std::sort(back.begin(), back.end());
    for (int x : back) w.UnHide(x);
  } else {
    for (int x = oldLast + 1; x <= newLast; ++x) {
      if (m.IsHidden(x)) continue;
      const int at = x - m.Below(x);
      m.Store.insert(m.Store.begin() + m.Below(x), Stored{x, m.Shown[static_cast<size_t>(at)], -2});
      m.Shown.erase(m.Shown.begin() + at);
    }
  }
  w.FollowBlockIds();
  if (g.GetNodeSpan(m.Shown.size() > static_cast<size_t>(d) ? d : 0) != span && g.GetNodeSpan(d) != span)
    ADD_FAILURE() << Name.str() << ": span " << g.GetNodeSpan(d);
  w.OpenModelNodesHidingNone();
  return Name.str();
}

// A contracted node of span 0 reaches to the next node: that node removed, it reaches on to
// the one after (or the end), and the rows it takes on are hidden.
template <class W>
std::string ZeroSpanReachStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  if (w.DataRows() < 3 || g.FixedFooters() > 0 || w.FooterIn != 0) return "";
  // a span-0 node made here: a lone contracted node's span set to 0 while a node follows it
  const int all = static_cast<int>(m.Shown.size() + m.Store.size());
  std::vector<int> nodes;
  for (int d = g.FixedRows(); d < static_cast<int>(m.Shown.size()); ++d) {
    const String& mark = m.Shown[static_cast<size_t>(d)].Carried[0];
    if (IsContracted(mark) && NodeSpan(mark) == 0) nodes.push_back(d);
  }
  if (nodes.empty()) {
    std::vector<int> spanned = LoneContractedNodes(w, all, false);
    if (spanned.empty()) return "";
    const int d = spanned[static_cast<size_t>(w.Pick(static_cast<int>(spanned.size())))];
    const int real = m.RealRow(d);
    String& mark = m.Shown[static_cast<size_t>(d)].Carried[0];
    const int last = std::min(real + NodeSpan(mark), all) - 1;
    // the next row shown past its span, made a node (open, of span 1)
    int next = -1;
    for (int x = last + 1; x < all && next < 0; ++x)
      if (!m.IsHidden(x)) next = x;
    if (next < 0) return "";
    for (int x = real + 1; x <= next; ++x)
      if (const Row* row = w.RealRowOf(x); row == nullptr || IsNodeMark(row->Carried[0])) return "";
    const int nd = next - m.Below(next);
    if (m.InBlock(0, nd) || !m.Shown[static_cast<size_t>(nd)].Carried[0].empty()) return "";
    Name << "node at " << nd << " (real " << next << ") spanning 1, ";
    g.AddNode(next, 1);
    ++m.NumNodes;
    m.Shown[static_cast<size_t>(nd)].Carried[0] = "#N1-";
    Name << "contracted node " << d << " (real " << real << ") span 0";
    w.KeepBlockIds();
    w.SplitIfHidesBlock([&](int x) { const int rx = m.RealRow(x); return rx > last && rx < next; }, Name);
    w.LevelsLeft();
    g.SetNodeSpan(d, 0);
    mark = "#N0+" + MarkOf(mark);
    for (int x = last + 1; x < next; ++x) {
      if (m.IsHidden(x)) continue;
      const int at = x - m.Below(x);
      m.Store.insert(m.Store.begin() + m.Below(x), Stored{x, m.Shown[static_cast<size_t>(at)], -2});
      m.Shown.erase(m.Shown.begin() + at);
    }
    w.FollowBlockIds();
    return Name.str();
  }
  const int d = nodes[static_cast<size_t>(w.Pick(static_cast<int>(nodes.size())))];
  const int real = m.RealRow(d);
  // the next node shown reaches no further than the span-0 node's reach: it is the end of it
  const auto nextNode = [&](int From) {
    for (int k = From; k < static_cast<int>(m.Shown.size()); ++k)
      if (IsNodeMark(m.Shown[static_cast<size_t>(k)].Carried[0])) return k;
    return -1;
  };
  const int nd = nextNode(d + 1);
  // an open next node, with no hidden node before it
  if (nd < 0 || IsContracted(m.Shown[static_cast<size_t>(nd)].Carried[0])) return "";
  for (int x = real + 1; x < m.RealRow(nd); ++x)
    if (const Row* row = w.RealRowOf(x); row == nullptr || IsNodeMark(row->Carried[0])) return "";
  const int next = m.RealRow(nd);
  Name << "contracted node " << d << " (real " << real << ") of span 0, the next node " << nd << " (real " << next << ") removed";
  w.KeepBlockIds();
  w.LevelsLeft();
  g.RemoveNode(next);
  w.ExpandNodes({nd});
  m.Shown[static_cast<size_t>(nd)].Carried[0] = MarkOf(m.Shown[static_cast<size_t>(nd)].Carried[0]);
  m.NumNodes = std::max(0, m.NumNodes - 1);
  // its reach now ends at the node after (or the last row): the shown rows it takes on hide
  w.ReachOn(d, next);
  w.FollowBlockIds();
  return Name.str();
}

template <class W>
std::string CellControlsAndSpansStep(W& w, std::ostringstream& Name) {
  if (w.LeftOpen.Open) return EndLeftOpenStep(w, Name);
  switch (w.Pick(4)) {
    case 0:
    case 1: return CellControlStep(w, Name);
    case 2: return ContractedSpanStep(w, Name);
    default: return ZeroSpanReachStep(w, Name);
  }
}

template <class W>
std::string GapsBStep(W& w, std::ostringstream& Name, int Which) {
  return Which == 0 ? EditorEndsStep(w, Name) : CellControlsAndSpansStep(w, Name);
}

}  // namespace modelwalk
