// The model walk's steps for the cell graphics, from one table of the kinds with the routine
// that puts each into a cell and the one that takes it out again. The graphics stay in their
// cells through every later step (moves, sorts, hides, filters, removals). Routines driven:
//   table (added at any shown row of any real column, hidden columns too, now and then at a
//     cell of the merged block or the cell standing in for its hidden base; taken out again by
//     their own routine): AddBitmap/RemoveBitmap, AddPicture/RemovePicture, AddIcon/RemoveIcon,
//     AddImageIdx/RemoveImageIdx, AddDataImage/RemoveDataImage, AddMultiImage/RemoveMultiImage
//     (these three with GridImages set, and doing nothing without), AddProgress/RemoveProgress,
//     AddProgressPie/RemoveProgressPie, AddRangeIndicator/RemoveRangeIndicator,
//     AddShape/RemoveShape, AddRating/RemoveRating, AddScrollBar/RemoveScrollBar,
//     AddColorComment/RemoveComment, AddRotated/RemoveRotated, AddBitButton/RemoveButton,
//     AddRadio/RemoveRadio, AddProgressEx and AddProgressFormatted/RemoveProgress,
//     AddRivProgress/RemoveRivProgress, AddFilePicture/RemoveFilePicture,
//     AddInterfacedCell/RemoveInterfacedCell, CreateCellGraphic (a graphic of no kind, replacing
//     what the cell held); the kinds that show an object get the caller's (marked "@": the
//     grid's streams of cells carry no such graphic) or one the grid makes through CreateBitmap,
//     CreatePicture, CreateIcon, CreateBitButton, CreateRadio, CreateFilePicture; a removal
//     leaves no graphic object in the cell
//   states and balloons: SetRadioIdx (-1 empties the cell's text), GetRadioIdx, CycleRadioGroup
//     (the next option becomes the group's text, a covered cell's the block's),
//     SetCheckBoxStateNotify (display row; a data box as its text), SetRadioButtonState (the
//     block's base answers for every cell of the block), AddBalloon (on an empty cell, or
//     carried by a check box or radio button; any other graphic keeps the cell as it was),
//     RemoveBalloon, IsBalloon
//   raw removal: RemoveCellGraphic, RemoveCellGraphicOfType of any kind (a cell of another kind
//     keeps its graphic)
// Where a graphic goes: a merged block is one cell, so a covered cell gives it to the block's
// base (hidden or not: the block shows it), unless the base holds a node, which is its own
// row's (the covered cell then holds it as its own, out of sight until the block is split);
// any other cell holds it as its own. A covered cell's removals take the block's graphic and
// its own, and its readers answer with the block's. A new graphic drops the marker the cell
// had. What the model compares is each cell's graphic kind, a comment's text, a button's
// caption and the marker fields; not compared: the colours, sizes, alignments, pictures and
// indexes a graphic keeps (a radio group's index is read back at once), a balloon carried by a
// check box, and a scroll bar's range kept by its text's height (only fixed ranges are made).
// A button and a bit button look alike to the model ("#b" and the caption), so the raw removal
// of either kind by RemoveCellGraphicOfType is not drawn (RemoveButton takes both).
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "classlib/Bitmap.h"
#include "classlib/InterfacedPersistent.h"
#include "classlib/ImgList.h"
#include "classlib/Picture.h"
#include "classlib/StringList.h"
#include "classlib/SysUtils.h"
#include "grid/base/RivObjLists.h"
#include "grid/model/RivErodovOzar.h"

namespace modelwalk {

// The model's mark of a graphic kind that carries no text of its own.
inline String GraphicMark(TCellType Type) { return "#?" + std::to_string(static_cast<int>(Type)); }
// The kinds whose graphic shows an object (a picture, a glyph, an option list): one the caller
// handed in stays the caller's, and the grid's streams of cells carry no such graphic.
inline bool GraphicHoldsObject(TCellType Type) {
  switch (Type) {
    case ctBitmap: case ctBitButton: case ctIcon: case ctRadio: case ctImages: case ctPicture: case ctFilePicture: return true;
    default: return false;
  }
}
// A radio group: a press on it chooses its next option, as a press on a check box is the box's.
inline bool IsRadioGroup(const String& c) { return KindOf(c) == GraphicMark(ctRadio) || KindOf(c) == GraphicMark(ctRadio) + "@"; }
// A press on a radio group or a rating chooses an option or a rate, which becomes the text.
inline bool PressChooses(const String& c) { return IsRadioGroup(c) || KindOf(c) == GraphicMark(ctRating); }

// Whether the model's mark C is a graphic of kind Type.
inline bool CarriesKind(const String& C, TCellType Type) {
  const String k = KindOf(C);
  if (k.empty()) return false;
  switch (Type) {
    case ctComment: return k[0] == 'n';
    case ctCheckBox: return k.compare(0, 2, "#c") == 0;
    case ctDataCheckBox: return k == "#d";
    case ctRadioButton: return k.compare(0, 2, "#r") == 0;
    case ctButton: return k.compare(0, 2, "#b") == 0;
    case ctNode: return IsNodeMark(k);
    case ctRotated: return k == "#t";
    default: return k == GraphicMark(Type) || k == GraphicMark(Type) + "@";
  }
}

// The objects the graphics show stay the caller's: they live as long as the program.
struct GraphicObjects {
  TBitmap* Bitmap = new TBitmap();
  TPicture* Picture = new TPicture();
  TIcon* Icon = new TIcon();
  TStringList* Options = [] {
    auto* l = new TStringList();
    l->Add("a");
    l->Add("b");
    l->Add("c");
    return l;
  }();
  TImageList* Images = new TImageList(nullptr);
  TFilePicture* FilePicture = new TFilePicture();
  TInterfacedPersistent* Interfaced = new TInterfacedPersistent();
};
inline GraphicObjects& Objects() {
  static GraphicObjects* o = new GraphicObjects();
  return *o;
}

// One kind of the table: how it is put into a cell (with a text: a comment, a caption or a
// rotated cell's text) and taken out, and what the model carries for it.
struct GraphicKind {
  const char* Name;
  TCellType Type;
  String Mark;          // the model's mark; a comment's and a button's carry the text
  bool Images;          // added only while the grid has GridImages
  bool WritesText;      // the cell's text becomes the added text
  // Create: the grid makes the object itself (the Create routine), else the caller's is given
  void (*Add)(TRivErodovOzar& g, int c, int d, const String& t, bool Create);
  void (*Remove)(TRivErodovOzar& g, int c, int d);
};

inline const std::vector<GraphicKind>& GraphicKinds() {
  static const std::vector<GraphicKind> kinds = {
      {"bitmap", ctBitmap, GraphicMark(ctBitmap), false, false,
       [](TRivErodovOzar& g, int c, int d, const String&, bool Create) { if (Create) g.CreateBitmap(c, d, true, haLeft, vaTop);
         else g.AddBitmap(c, d, Objects().Bitmap, true, haLeft, vaTop); },
       [](TRivErodovOzar& g, int c, int d) { g.RemoveBitmap(c, d); }},
      {"picture", ctPicture, GraphicMark(ctPicture), false, false,
       [](TRivErodovOzar& g, int c, int d, const String&, bool Create) { if (Create) g.CreatePicture(c, d, false, noStretch, 2, haLeft, vaTop);
         else g.AddPicture(c, d, Objects().Picture, false, noStretch, 2, haLeft, vaTop); },
       [](TRivErodovOzar& g, int c, int d) { g.RemovePicture(c, d); }},
      {"file picture", ctFilePicture, GraphicMark(ctFilePicture), false, false,
       [](TRivErodovOzar& g, int c, int d, const String&, bool Create) { if (Create) g.CreateFilePicture(c, d, false, noStretch, 2, haLeft, vaTop);
         else g.AddFilePicture(c, d, Objects().FilePicture, false, noStretch, 2, haLeft, vaTop); },
       [](TRivErodovOzar& g, int c, int d) { g.RemoveFilePicture(c, d); }},
      // an object the caller draws the cell with (it stays the caller's)
      {"interfaced object", ctInterface, GraphicMark(ctInterface), false, false,
       [](TRivErodovOzar& g, int c, int d, const String&, bool) { g.AddInterfacedCell(c, d, Objects().Interfaced); },
       [](TRivErodovOzar& g, int c, int d) { g.RemoveInterfacedCell(c, d); }},
      // a graphic of no kind yet, made by the grid: the cell carries nothing a person sees
      {"empty graphic", ctEmpty, "", false, false,
       [](TRivErodovOzar& g, int c, int d, const String&, bool) { g.CreateCellGraphic(c, d); },
       [](TRivErodovOzar&, int, int) {}},
      {"icon", ctIcon, GraphicMark(ctIcon), false, false,
       [](TRivErodovOzar& g, int c, int d, const String&, bool Create) { if (Create) g.CreateIcon(c, d, haRight, vaTop);
         else g.AddIcon(c, d, Objects().Icon, haRight, vaTop); },
       [](TRivErodovOzar& g, int c, int d) { g.RemoveIcon(c, d); }},
      {"image index", ctImageList, GraphicMark(ctImageList), true, false,
       [](TRivErodovOzar& g, int c, int d, const String&, bool) { g.AddImageIdx(c, d, 0, haLeft, vaTop); },
       [](TRivErodovOzar& g, int c, int d) { g.RemoveImageIdx(c, d); }},
      {"data image", ctDataImage, GraphicMark(ctDataImage), true, true,
       [](TRivErodovOzar& g, int c, int d, const String& t, bool) { g.AddDataImage(c, d, StrToInt(t), haLeft, vaTop); },
       [](TRivErodovOzar& g, int c, int d) { g.RemoveDataImage(c, d); }},
      {"images", ctImages, GraphicMark(ctImages), true, false,
       [](TRivErodovOzar& g, int c, int d, const String&, bool) { g.AddMultiImage(c, d, 0, haLeft, vaTop); },
       [](TRivErodovOzar& g, int c, int d) { g.RemoveMultiImage(c, d); }},
      // a bar's range lies where a marker would: 0 .. 100
      {"progress", ctProgress, GraphicMark(ctProgress) + "|m0,100", false, false,
       [](TRivErodovOzar& g, int c, int d, const String&, bool) { g.AddProgress(c, d, clRed, clWhite); },
       [](TRivErodovOzar& g, int c, int d) { g.RemoveProgress(c, d); }},
      // the same bar with text colours of its own, or with a format and a range of its own
      {"progress with text colours", ctProgress, GraphicMark(ctProgress) + "|m0,100", false, false,
       [](TRivErodovOzar& g, int c, int d, const String&, bool) { g.AddProgressEx(c, d, clRed, clBlack, clWhite, clBlue); },
       [](TRivErodovOzar& g, int c, int d) { g.RemoveProgress(c, d); }},
      {"formatted progress", ctProgress, GraphicMark(ctProgress) + "|m10,90", false, false,
       [](TRivErodovOzar& g, int c, int d, const String&, bool) { g.AddProgressFormatted(c, d, clRed, clBlack, clWhite, clBlue, "%d%%", 10, 90); },
       [](TRivErodovOzar& g, int c, int d) { g.RemoveProgress(c, d); }},
      {"multi-level progress", ctXPProgress, GraphicMark(ctXPProgress) + "|m0,50", false, false,
       [](TRivErodovOzar& g, int c, int d, const String&, bool) { g.AddRivProgress(c, d, 0, 50); },
       [](TRivErodovOzar& g, int c, int d) { g.RemoveRivProgress(c, d); }},
      {"progress pie", ctProgressPie, GraphicMark(ctProgressPie), false, false,
       [](TRivErodovOzar& g, int c, int d, const String&, bool) { g.AddProgressPie(c, d, clRed, 40); },
       [](TRivErodovOzar& g, int c, int d) { g.RemoveProgressPie(c, d); }},
      {"range indicator", ctRangeIndicator, GraphicMark(ctRangeIndicator), false, false,
       [](TRivErodovOzar& g, int c, int d, const String&, bool) { g.AddRangeIndicator(c, d, 100, clRed, clGreen, true); },
       [](TRivErodovOzar& g, int c, int d) { g.RemoveRangeIndicator(c, d); }},
      {"shape", ctShape, GraphicMark(ctShape), false, false,
       [](TRivErodovOzar& g, int c, int d, const String&, bool) { g.AddShape(c, d, csCircle, clRed, clBlack, haLeft, vaCenter); },
       [](TRivErodovOzar& g, int c, int d) { g.RemoveShape(c, d); }},
      {"rating", ctRating, GraphicMark(ctRating), false, false,
       [](TRivErodovOzar& g, int c, int d, const String&, bool) { g.AddRating(c, d, 5, clYellow, clGray); },
       [](TRivErodovOzar& g, int c, int d) { g.RemoveRating(c, d); }},
      // a fixed range (100, where a marker's start would be): one kept by the text's height
      // changes with every write
      {"scroll bar", ctScrollbar, GraphicMark(ctScrollbar) + "|m100,0", false, false,
       [](TRivErodovOzar& g, int c, int d, const String&, bool) { g.AddScrollBar(c, d, false); },
       [](TRivErodovOzar& g, int c, int d) { g.RemoveScrollBar(c, d); }},
      {"colour comment", ctComment, "", false, false,
       [](TRivErodovOzar& g, int c, int d, const String& t, bool) { g.AddColorComment(c, d, t, clRed); },
       [](TRivErodovOzar& g, int c, int d) { g.RemoveComment(c, d); }},
      // level angles only: a slanted text is taller, which the walk's row heights do not follow
      {"rotated", ctRotated, "#t", false, true,
       [](TRivErodovOzar& g, int c, int d, const String& t, bool) { g.AddRotated(c, d, static_cast<int16_t>(t.size() == 1 ? 180 : -360), t); },
       [](TRivErodovOzar& g, int c, int d) { g.RemoveRotated(c, d); }},
      // a button: "#b" and its caption, as the model writes AddButton's
      {"bit button", ctBitButton, "#b", false, false,
       [](TRivErodovOzar& g, int c, int d, const String& t, bool Create) { if (Create) g.CreateBitButton(c, d, 40, 16, t, haLeft, vaTop);
         else g.AddBitButton(c, d, 40, 16, t, Objects().Bitmap, haLeft, vaTop); },
       [](TRivErodovOzar& g, int c, int d) { g.RemoveButton(c, d); }},
      {"radio group", ctRadio, GraphicMark(ctRadio), false, false,
       [](TRivErodovOzar& g, int c, int d, const String&, bool Create) { if (Create) g.CreateRadio(c, d, 0, 1)->Assign(Objects().Options);
         else g.AddRadio(c, d, 0, 1, Objects().Options); },
       [](TRivErodovOzar& g, int c, int d) { g.RemoveRadio(c, d); }},
  };
  return kinds;
}

// Whether a graphic routine at (real column c, display row d) works on the block's base (shown
// or hidden): a covered cell's, unless the base holds a node.
inline bool WorksOnBase(Model& m, int c, int d) {
  return m.Covered(c, d) && !IsNodeMark(m.BaseRow().Carried[static_cast<size_t>(m.Bc)]);
}

// The cell a graphic routine at (real column c, display row d) changes in the model: the
// block's base for a covered cell (unless the base holds a node, which is its own row's),
// else the cell's own.
template <class W>
String& GraphicTarget(W& w, int c, int d) {
  Model& m = w.M;
  if (WorksOnBase(m, c, d))
    return m.BaseRow().Carried[static_cast<size_t>(m.Bc)];
  return m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)];
}

// A graphic taken out leaves no object in the cell (a marker it carried goes with it).
inline void LeavesNoTrace(TRivErodovOzar& g, const std::ostringstream& Name, int c, int d) {
  if (g.GetCellGraphicObject(c, d) != nullptr) ADD_FAILURE() << Name.str() << ": a graphic object stays in the cell";
}

// A cell for a graphic: any shown row of any real column, the merged block's cells half the
// time while one stands. A node's cell is left to the steps of nodes.
template <class W>
bool GraphicCell(W& w, std::ostringstream& Name, int& c, int& d) {
  Model& m = w.M;
  if (m.Bc < 0 && m.Store.empty() && w.Pick(4) == 0) {
    w.MakeBlock(Name, 2, 3);
  }
  if (m.Bc >= 0 && m.By > 0 && w.Pick(2) == 0) {
    c = m.Bc + w.Pick(m.Bx);
    d = m.Br + w.Pick(m.By);
  } else {
    c = w.Pick(m.Cols());
    d = w.Pick(w.G->RowCount());
  }
  return !IsNodeMark(m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)]) &&
         !(StandsIn(m, c, d) && IsNodeMark(m.BaseRow().Carried[static_cast<size_t>(m.Bc)]));
}

// A graphic of the table put into a cell, or the table's removal of a kind from a cell (one of
// another kind keeps its graphic). The image kinds come only while the grid has images.
template <class W>
std::string GraphicAddRemoveStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  const auto& kinds = GraphicKinds();
  int c = 0, d = 0;
  if (!GraphicCell(w, Name, c, d)) return Name.str().empty() ? "" : Name.str();
  const bool add = w.Pick(3) != 0;
  const GraphicKind* kind = &kinds[static_cast<size_t>(w.Pick(static_cast<int>(kinds.size())))];
  String& target = GraphicTarget(w, c, d);
  // a removal mostly of the kind the cell holds
  if (!add && w.Pick(3) != 0)
    for (const GraphicKind& k : kinds)
      if (CarriesKind(target, k.Type) || (k.Type == ctBitButton && CarriesKind(target, ctButton))) kind = &k;
  const String at = "(" + std::to_string(c) + "," + std::to_string(d) + ")" + (m.Covered(c, d) ? " covered" : "") +
                    (StandsIn(m, c, d) ? " standing in for the hidden base" : "") + (m.ColShown[static_cast<size_t>(c)] ? "" : " hidden column");
  if (!add) {
    Name << "remove " << kind->Name << " " << at;
    kind->Remove(g, c, d);
    // RemoveButton takes either button; the others their kind alone, from the block's base a
    // covered cell works on and from the cell itself
    auto goes = [&](const String& x) {
      return CarriesKind(x, kind->Type) || (kind->Type == ctBitButton && CarriesKind(x, ctButton));
    };
    String& own = m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)];
    if (WorksOnBase(m, c, d) && goes(m.BaseRow().Carried[static_cast<size_t>(m.Bc)])) m.BaseRow().Carried[static_cast<size_t>(m.Bc)].clear();
    if (goes(own)) {
      own.clear();
      LeavesNoTrace(g, Name, c, d);
    }
    return Name.str();
  }
  const bool images = kind->Images && w.Pick(3) != 0;
  const String text = kind->Type == ctDataImage ? IntToStr(w.Pick(3)) : kind->Type == ctComment ? "n" + w.Text() : w.Text();
  Name << kind->Name << " " << at << (kind->Images ? (images ? " with images" : " without images") : "")
       << (kind->WritesText || kind->Type == ctComment || kind->Type == ctBitButton ? " '" + text + "'" : "");
  // the kinds of a caller's object: made by the grid half the time (an image list is always the grid's)
  const bool callers = GraphicHoldsObject(kind->Type) && kind->Type != ctImages;
  const bool create = callers && w.Pick(2) == 0;
  if (create) Name << " made by the grid";
  if (images) g.SetGridImages(Objects().Images);
  kind->Add(g, c, d, text, create);
  g.SetGridImages(nullptr);
  if (kind->Images && !images) return Name.str();
  // a fresh graphic: the marker the cell had goes with the old one
  target = (kind->Type == ctComment ? text : kind->Type == ctBitButton ? "#b" + text : kind->Mark) + (callers && !create ? "@" : "");
  if (kind->WritesText) ModelWrite(m, c, d, text);
  if (kind->Type == ctRadio) {
    int idx = -5;
    if (!g.GetRadioIdx(c, d, idx) || idx != 1) ADD_FAILURE() << Name.str() << ": the group reads index " << idx;
  }
  return Name.str();
}

// A state set through its routine: a radio group's index, a check box by its display row, a
// radio button (the block's base for any cell of the block); or a balloon put in or taken out.
template <class W>
std::string GraphicStateStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  int c = 0, d = 0;
  if (!GraphicCell(w, Name, c, d)) return Name.str().empty() ? "" : Name.str();
  String& target = GraphicTarget(w, c, d);
  const String at = "(" + std::to_string(c) + "," + std::to_string(d) + ")" + (m.Covered(c, d) ? " covered" : "") +
                    (StandsIn(m, c, d) ? " standing in for the hidden base" : "");
  switch (w.Pick(6)) {
    case 5: {
      // the group's next option, after the one its index names (wrapping), becomes its text
      Name << "radio group cycled at " << at;
      int idx = -5;
      const bool group = IsRadioGroup(target) && g.GetRadioIdx(c, d, idx);
      g.CycleRadioGroup(c, d, false);
      if (!group) break;
      // below 0 the group keeps its choice in the text: the option after the one it shows
      int next = idx >= 0 ? idx + 1 : Objects().Options->IndexOf(m.Shows(c, d)) + 1;
      if (next >= Objects().Options->Count()) next = 0;
      ModelWrite(m, c, d, Objects().Options->Strings(next));
      int read = -5;
      if (idx >= -1 && (!g.GetRadioIdx(c, d, read) || read != next)) ADD_FAILURE() << Name.str() << ": reads index " << read << ", not " << next;
      break;
    }
    case 0: {
      const int idx = w.Pick(4) - 1;
      Name << "radio index " << idx << " at " << at;
      const bool group = IsRadioGroup(target);
      if (g.SetRadioIdx(c, d, idx) != group) ADD_FAILURE() << Name.str() << ": answered " << !group;
      if (!group) break;
      int read = -5;
      if (!g.GetRadioIdx(c, d, read) || read != idx) ADD_FAILURE() << Name.str() << ": reads " << read;
      if (idx == -1) ModelWrite(m, c, d, "");
      break;
    }
    case 1: {
      // as CheckAll does it for one row: the cell's own box, the hidden base's where it stands in
      const bool state = w.Pick(2) == 0;
      Name << "check box state " << state << " with notice at " << at;
      g.SetCheckBoxStateNotify(c, d, state);
      String& carried = StandsIn(m, c, d) ? m.BaseRow().Carried[static_cast<size_t>(m.Bc)] : m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)];
      if (IsPlainCheck(carried)) carried = PlainCheck(state, carried);
      else if (IsDataCheck(carried)) ModelWrite(m, c, d, state ? "Y" : "N");
      break;
    }
    case 2: {
      const bool state = w.Pick(2) == 0;
      Name << "radio button state " << state << " at " << at;
      String& carried = m.InBlock(c, d) ? m.BaseRow().Carried[static_cast<size_t>(m.Bc)] : m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)];
      if (g.SetRadioButtonState(c, d, state) != IsRadio(carried)) ADD_FAILURE() << Name.str() << ": answered " << !IsRadio(carried);
      if (IsRadio(carried)) carried = String(state ? "#r1" : "#r0") + MarkOf(carried);
      break;
    }
    case 3: {
      Name << "balloon at " << at;
      // a graphic of no kind (CreateCellGraphic's) is a graphic as any other: the cell keeps it
      // (the block's, for a covered cell that works on its base)
      const ::TCellGraphic* held = WorksOnBase(m, c, d) || StandsIn(m, c, d) ? g.ShownCellGraphic(c, d) : g.GetCellGraphic(c, d);
      const bool noKind = held != nullptr && (held->CellType == ctEmpty || held->CellType == ctNone);
      g.AddBalloon(c, d, "t" + w.Text(), w.Text(), biInfo);
      // an empty cell takes a balloon of its own; a check box or radio button carries it
      if (target.empty() && !noKind) target = GraphicMark(ctBalloon);
      break;
    }
    default: {
      Name << "remove balloon at " << at;
      // a check box or radio button that carries one keeps its kind; otherwise a balloon goes
      // as any kind does, from the block's base a covered cell works on and from the cell itself
      String title, text;
      TBalloonIcon icon = biNone;
      const bool control = IsPlainCheck(target) || IsDataCheck(target) || IsRadio(target);
      const bool carried = control && g.IsBalloon(c, d, title, text, icon);
      g.RemoveBalloon(c, d);
      if (carried) break;
      String& own = m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)];
      if (WorksOnBase(m, c, d) && CarriesKind(m.BaseRow().Carried[static_cast<size_t>(m.Bc)], ctBalloon)) m.BaseRow().Carried[static_cast<size_t>(m.Bc)].clear();
      if (CarriesKind(own, ctBalloon)) own.clear();
      break;
    }
  }
  return Name.str();
}

// The raw removals: RemoveCellGraphic takes whatever the cell holds itself (its marker too) and
// the graphic of the block's base a covered cell works on; RemoveCellGraphicOfType only a
// graphic of the kind asked for, the block's base's too.
template <class W>
std::string RawGraphicRemovalStep(W& w, std::ostringstream& Name) {
  TRivErodovOzar& g = *w.G;
  Model& m = w.M;
  int c = 0, d = 0;
  if (!GraphicCell(w, Name, c, d)) return Name.str().empty() ? "" : Name.str();
  String& own = m.Shown[static_cast<size_t>(d)].Carried[static_cast<size_t>(c)];
  const String at = "(" + std::to_string(c) + "," + std::to_string(d) + ")" + (m.Covered(c, d) ? " covered" : "") +
                    (StandsIn(m, c, d) ? " standing in for the hidden base" : "");
  if (w.Pick(3) == 0) {
    Name << "remove cell graphic at " << at;
    g.RemoveCellGraphic(c, d);
    if (WorksOnBase(m, c, d)) m.BaseRow().Carried[static_cast<size_t>(m.Bc)].clear();
    own.clear();
    LeavesNoTrace(g, Name, c, d);
    return Name.str();
  }
  static const TCellType types[] = {ctBitmap, ctPicture, ctIcon, ctProgress, ctProgressPie, ctRangeIndicator, ctShape, ctRating,
                                    ctScrollbar, ctComment, ctRotated, ctRadio, ctBalloon, ctCheckBox, ctRadioButton, ctDataImage,
                                    ctFilePicture, ctInterface, ctXPProgress};
  // mostly the kind the cell holds (the model tells no button's kind from a bit button's: both
  // go by RemoveButton, in the table)
  TCellType type = types[w.Pick(static_cast<int>(std::size(types)))];
  String& target = GraphicTarget(w, c, d);
  if (w.Pick(2) == 0)
    for (TCellType t : types)
      if (CarriesKind(target, t)) type = t;
  Name << "remove cell graphic of kind " << static_cast<int>(type) << " at " << at;
  g.RemoveCellGraphicOfType(c, d, type);
  if (WorksOnBase(m, c, d) && CarriesKind(m.BaseRow().Carried[static_cast<size_t>(m.Bc)], type)) m.BaseRow().Carried[static_cast<size_t>(m.Bc)].clear();
  if (CarriesKind(own, type)) {
    own.clear();
    LeavesNoTrace(g, Name, c, d);
  }
  return Name.str();
}

template <class W>
std::string GraphicsStep(W& w, std::ostringstream& Name, int Kind) {
  switch (Kind) {
    case 0:
    case 1: return GraphicAddRemoveStep(w, Name);
    case 2: return GraphicStateStep(w, Name);
    default: return RawGraphicRemovalStep(w, Name);
  }
}

}  // namespace modelwalk
