// The grid's settings objects: defaults, which setters report changes (and which do not), the
// setters' side effects and what Assign copies and keeps.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <tuple>

#include "classlib/Bitmap.h"
#include "grid/base/RivObj.h"
#include "grid/model/CellNode.h"
#include "grid/model/ColumnSize.h"
#include "grid/paint/ProgressAppearance.h"

namespace {

// One setter call and how many change events it should fire.
template <class T>
struct SetterCase {
  // Printed after a failed count so the failing case can be told apart from the others in the same
  // list.
  const char* name;
  // Cases run in list order on one shared object, so each sees the state the earlier ones left: a
  // "same" case repeats the value an earlier case or the default already set.
  std::function<void(T&)> set;
  // How many times OnChange should fire for this one call alone, not counting earlier cases.
  int events;
};

// The counter must be the variable the object's OnChange handler increments; otherwise every case
// reads whatever value was last written here.
template <class T>
void ExpectEvents(T& object, int& counter, const std::vector<SetterCase<T>>& cases) {
  for (const auto& c : cases) {
    // Reset before each call so that counts from earlier cases do not add into this one.
    counter = 0;
    c.set(object);
    EXPECT_EQ(counter, c.events) << c.name;
  }
}

// Run-time and design-time footers differ only in their captions and hints. Every other default is
// checked for both.
TEST(SearchFooter, DefaultsCaptionsOnlyAtDesignTime) {
  TSearchFooter design(nullptr, true), runtime(nullptr, false);
  EXPECT_EQ(design.FindNextCaption(), "Find &next");
  EXPECT_EQ(design.FindPrevCaption(), "Find &previous");
  EXPECT_EQ(design.MatchCaseCaption(), "Match case");
  EXPECT_EQ(design.HighLightCaption(), "Highlight");
  EXPECT_EQ(design.HintClose(), "Close");
  EXPECT_EQ(design.HintFindPrev(), "Find previous occurrence");
  EXPECT_EQ(design.HintFindNext(), "Find next occurrence");
  EXPECT_EQ(design.HintHighlight(), "Highlight occurrences");
  // At run time all eight caption and hint texts start empty.
  for (const String& text : {runtime.FindNextCaption(), runtime.FindPrevCaption(), runtime.MatchCaseCaption(),
                             runtime.HighLightCaption(), runtime.HintClose(), runtime.HintFindPrev(),
                             runtime.HintFindNext(), runtime.HintHighlight()})
    EXPECT_EQ(text, "");
  for (TSearchFooter* f : {&design, &runtime}) {
    EXPECT_TRUE(f->ShowFindPrev() && f->ShowFindNext() && f->ShowClose() && f->ShowHighLight() && f->ShowMatchCase());
    EXPECT_FALSE(f->Visible() || f->AutoThemeAdapt());
    EXPECT_EQ(f->Color(), 0xFFFFFF);
    EXPECT_EQ(f->ColorTo(), static_cast<TColor>(0xFF00000Fu));
    EXPECT_TRUE(f->AutoSearch);
    EXPECT_EQ(f->SearchColumn, -1);
    EXPECT_FALSE(f->SearchActiveColumnOnly || f->SearchMatchStart || f->SearchFixedCells || f->SearchHiddenRows ||
                 f->AlwaysHighLight);
    EXPECT_EQ(f->SearchDirection, sdTopBottom);
    EXPECT_EQ(f->LastSearch, "");
    ASSERT_NE(f->Font(), nullptr);
  }
}

// The Show setters and SetVisible compare before reporting, except SetShowClose. SetShowClose, the
// caption and hint setters, SetColor, SetColorTo, SetAutoThemeAdapt and SetFont report on every
// call, even with the current value. AutoSearch and SearchColumn are plain fields and never
// report.
TEST(SearchFooter, ChangeEvents) {
  TSearchFooter f(nullptr, true);
  int changes = 0;
  f.OnChange = [&](TObject*) { ++changes; };
  TFont bold;
  bold.SetStyle(TFontStyles{fsBold});
  // "ShowFindNext changed" depends on the default true checked above; "Visible changed" depends on
  // the preceding "Visible same" leaving it false.
  ExpectEvents<TSearchFooter>(f, changes,
                              {{"ShowFindNext same", [](auto& o) { o.SetShowFindNext(true); }, 0},
                               {"ShowFindNext changed", [](auto& o) { o.SetShowFindNext(false); }, 1},
                               {"ShowFindPrev same", [](auto& o) { o.SetShowFindPrev(true); }, 0},
                               {"ShowHighLight same", [](auto& o) { o.SetShowHighLight(true); }, 0},
                               {"ShowMatchCase changed", [](auto& o) { o.SetShowMatchCase(false); }, 1},
                               {"Visible same", [](auto& o) { o.SetVisible(false); }, 0},
                               {"Visible changed", [](auto& o) { o.SetVisible(true); }, 1},
                               {"ShowClose same", [](auto& o) { o.SetShowClose(true); }, 1},
                               {"caption same", [](auto& o) { o.SetFindNextCaption("Find &next"); }, 1},
                               {"hint", [](auto& o) { o.SetHintClose("x"); }, 1},
                               {"Color same", [](auto& o) { o.SetColor(0xFFFFFF); }, 1},
                               {"ColorTo", [](auto& o) { o.SetColorTo(clRed); }, 1},
                               {"AutoThemeAdapt", [](auto& o) { o.SetAutoThemeAdapt(false); }, 1},
                               {"Font", [&bold](auto& o) { o.SetFont(&bold); }, 1},
                               {"AutoSearch plain", [](auto& o) { o.AutoSearch = false; }, 0},
                               {"SearchColumn plain", [](auto& o) { o.SearchColumn = 3; }, 0}});
  // SetFont takes over the given font's style into the footer's own font object rather than
  // keeping the pointer.
  EXPECT_TRUE(f.Font()->Style().Contains(fsBold));
  EXPECT_NE(f.Font(), &bold);
}

// The target is built at run time with empty captions, so captions it shows after Assign came from
// the source.
TEST(SearchFooter, AssignCopiesAllButTheRunTimeState) {
  TSearchFooter source(nullptr, true), target(nullptr, false);
  source.AlwaysHighLight = true;
  source.SetColor(clRed);
  source.SetColorTo(clBlue);
  source.SetShowClose(false);
  source.SetVisible(true);
  source.SearchColumn = 4;
  source.SearchDirection = sdLeftRight;
  source.SearchHiddenRows = true;
  source.SearchMatchStart = true;
  source.SearchActiveColumnOnly = true;
  // Set through the font pointer; the target's own font must take the size over.
  source.Font()->SetSize(20);
  // Not copied:
  source.SetAutoThemeAdapt(true);
  source.AutoSearch = false;
  source.LastSearch = "abc";
  source.SearchFixedCells = true;
  int changes = 0;
  target.OnChange = [&](TObject*) { ++changes; };
  // Assign copies silently: the target's handler must not fire.
  target.Assign(&source);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(target.AlwaysHighLight);
  EXPECT_EQ(target.Color(), clRed);
  EXPECT_EQ(target.ColorTo(), clBlue);
  EXPECT_FALSE(target.ShowClose());
  EXPECT_TRUE(target.Visible());
  EXPECT_EQ(target.SearchColumn, 4);
  EXPECT_EQ(target.SearchDirection, sdLeftRight);
  EXPECT_TRUE(target.SearchHiddenRows && target.SearchMatchStart && target.SearchActiveColumnOnly);
  // The run-time target had empty captions, so these show captions are copied.
  EXPECT_EQ(target.FindNextCaption(), "Find &next");
  EXPECT_EQ(target.HintHighlight(), "Highlight occurrences");
  EXPECT_EQ(target.Font()->Size(), 20);
  // AutoThemeAdapt, AutoSearch, LastSearch and SearchFixedCells keep the target's own values.
  EXPECT_FALSE(target.AutoThemeAdapt());
  EXPECT_TRUE(target.AutoSearch);
  EXPECT_EQ(target.LastSearch, "");
  EXPECT_FALSE(target.SearchFixedCells);
  // The target keeps its own handler; Assign does not replace or clear it.
  ASSERT_TRUE(target.OnChange);
  // Anything else is ignored.
  TBands bands;
  // A source of another type leaves the target unchanged, including the red colour copied before.
  target.Assign(&bands);
  EXPECT_EQ(target.Color(), clRed);
}

TEST(Navigation, DefaultsSideEffectsAndAssign) {
  TNavigation n;
  EXPECT_TRUE(n.EditSelectAll && n.AllowCtrlEnter && n.AdvanceAutoEdit && n.CursorWalkAlwaysEdit &&
              n.ComboGetUpDown && n.SkipDisabledRows && n.SkipFixedCells && n.LeftRightRowSelect &&
              n.CopyHTMLTagsToClipboard && n.AllowClipboardRowGrow && n.AllowClipboardColGrow);
  EXPECT_FALSE(n.AllowInsertRow || n.AdvanceOnEnter || n.AdvanceInsert() || n.AdvanceAuto() || n.AlwaysEdit ||
               n.AllowFmtClipboard || n.KeepScrollOnSort || n.MoveScrollOnly || n.AppendOnArrowDown);
  EXPECT_EQ(n.AdvanceDirection(), adLeftRight);
  EXPECT_EQ(n.TabAdvanceDirection, adLeftRight);
  EXPECT_EQ(n.ClipboardPasteAction, paReplace);
  EXPECT_EQ(n.HomeEndKey, heFirstLastColumn);
  EXPECT_EQ(n.InsertPosition, pInsertBefore);

  int changes = 0;
  n.OnChange = [&](TObject*) { ++changes; };
  // SetAdvanceInsert and SetAdvanceDirection report only real changes. SetAdvanceAuto reports
  // nothing, yet switching it on also switches AdvanceOnEnter on.
  ExpectEvents<TNavigation>(n, changes,
                            {{"AdvanceInsert changed", [](auto& o) { o.SetAdvanceInsert(true); }, 1},
                             {"AdvanceInsert same", [](auto& o) { o.SetAdvanceInsert(true); }, 0},
                             {"AdvanceDirection changed", [](auto& o) { o.SetAdvanceDirection(adTopBottom); }, 1},
                             {"AdvanceDirection same", [](auto& o) { o.SetAdvanceDirection(adTopBottom); }, 0},
                             {"AdvanceAuto on", [](auto& o) { o.SetAdvanceAuto(true); }, 0},
                             {"AutoGotoWhenSorted", [](auto& o) { o.AutoGotoWhenSorted = true; }, 0}});
  EXPECT_TRUE(n.AdvanceOnEnter);
  // Switching AdvanceAuto off does not undo the AdvanceOnEnter it turned on.
  n.SetAdvanceAuto(false);
  EXPECT_TRUE(n.AdvanceOnEnter);  // left on

  TNavigation copy;
  int copyChanges = 0;
  copy.OnChange = [&](TObject*) { ++copyChanges; };
  n.KeepScrollOnSort = true;
  n.HomeEndKey = heFirstLastRow;
  n.EditSelectAll = false;
  // The copy already has a handler, which lets the test see that Assign neither fires nor replaces
  // it.
  copy.Assign(&n);
  EXPECT_EQ(copyChanges, 0);
  EXPECT_TRUE(copy.AdvanceInsert() && !copy.AdvanceAuto() && copy.AdvanceOnEnter);
  EXPECT_EQ(copy.AdvanceDirection(), adTopBottom);
  EXPECT_EQ(copy.HomeEndKey, heFirstLastRow);
  EXPECT_FALSE(copy.EditSelectAll);
  // KeepScrollOnSort is not copied; the copy keeps its default false although the source is true.
  EXPECT_FALSE(copy.KeepScrollOnSort);  // kept
  copy.SetAdvanceInsert(false);
  // The copy's own handler still fires for its own changes.
  EXPECT_EQ(copyChanges, 1);  // its own event stayed
  // The source's handler never fired: the setters in the cases list report nothing for their own
  // calls, and the copy's changes do not reach it.
  EXPECT_EQ(changes, 0);
}

TEST(MouseActions, DefaultsSideEffectsAndAssign) {
  TMouseActions m(nullptr);
  EXPECT_TRUE(m.AutoSizeColOnDblClick && m.PreciseNodeClick);
  EXPECT_FALSE(m.DirectEdit || m.DisjunctRowSelect() || m.DisjunctColSelect() || m.DisjunctCellSelect() ||
               m.HotmailRowSelect() || m.EditOnDblClickOnly() || m.RangeSelectAndEdit || m.CheckAllCheck);
  EXPECT_EQ(m.WheelAction(), waMoveSelection);
  EXPECT_EQ(m.WheelIncrement, 0);
  EXPECT_EQ(m.FixedRowsEdit, fceNone);

  // Three separate hooks: OnChange for reported changes, OnInvalidate from SetHotmailRowSelect,
  // OnDisableEdit from SetEditOnDblClickOnly.
  int changes = 0, invalidates = 0, disables = 0;
  m.OnChange = [&](TObject*) { ++changes; };
  m.OnInvalidate = [&](TObject*) { ++invalidates; };
  m.OnDisableEdit = [&](TObject*) { ++disables; };
  // Neither the Hotmail setter nor EditOnDblClickOnly reports through OnChange, even when switched
  // on or off; only WheelAction compares and reports.
  ExpectEvents<TMouseActions>(m, changes,
                              {{"WheelAction changed", [](auto& o) { o.SetWheelAction(waScroll); }, 1},
                               {"WheelAction same", [](auto& o) { o.SetWheelAction(waScroll); }, 0},
                               {"Hotmail off", [](auto& o) { o.SetHotmailRowSelect(false); }, 0},
                               {"EditOnDblClickOnly off", [](auto& o) { o.SetEditOnDblClickOnly(false); }, 0}});
  // SetHotmailRowSelect fires OnInvalidate even when switching off a value that was already off.
  EXPECT_EQ(invalidates, 1);  // also when switched off ...
  EXPECT_FALSE(m.DisjunctRowSelect() || m.CheckAllCheck);  // ... which clears nothing
  EXPECT_EQ(disables, 0);
  // OnDisableEdit fires only when double-click-only editing is switched on.
  m.SetEditOnDblClickOnly(true);
  EXPECT_EQ(disables, 1);
  // Switching Hotmail selection on also turns on DisjunctRowSelect and CheckAllCheck.
  m.SetHotmailRowSelect(true);
  EXPECT_EQ(invalidates, 2);
  EXPECT_TRUE(m.DisjunctRowSelect() && m.CheckAllCheck);

  // At run time the three disjunct selections may be on together ...
  m.SetDisjunctColSelect(true);
  m.SetDisjunctCellSelect(true);
  EXPECT_TRUE(m.DisjunctRowSelect() && m.DisjunctColSelect() && m.DisjunctCellSelect());
  // ... while designing one excludes the others.
  m.OnIsDesigning = [](TObject*, bool& designing) { designing = true; };
  m.SetDisjunctRowSelect(true);
  EXPECT_TRUE(m.DisjunctRowSelect());
  EXPECT_FALSE(m.DisjunctColSelect() || m.DisjunctCellSelect());
  // Turns row selection off directly, without the design-time handling of the other two
  // selections.
  m.SetDisjunctRowSelectDirect(false);
  EXPECT_FALSE(m.DisjunctRowSelect());

  // Assign copies SizeFixedCol, DirectEdit, CheckAllCheck, WheelIncrement and WheelAction.
  // SizeFixedRow, HotmailRowSelect and EditOnDblClickOnly stay at the copy's defaults, and the
  // copy gains no handlers.
  TMouseActions copy(nullptr);
  m.SizeFixedRow = true;
  m.SizeFixedCol = true;
  m.DirectEdit = true;
  m.WheelIncrement = 5;
  copy.Assign(&m);
  EXPECT_TRUE(copy.SizeFixedCol && copy.DirectEdit && copy.CheckAllCheck);
  EXPECT_EQ(copy.WheelIncrement, 5);
  EXPECT_EQ(copy.WheelAction(), waScroll);
  EXPECT_FALSE(copy.SizeFixedRow || copy.HotmailRowSelect() || copy.EditOnDblClickOnly());
  EXPECT_FALSE(copy.OnChange || copy.OnIsDesigning);
}

// SetGrid refuses the grid that owns the sync object, leaving Grid null; any other grid is taken.
TEST(SyncGrid, NeverCoupledToItsOwnerAndAssign) {
  std::unique_ptr<TStringGrid> owner(New<TStringGrid>(nullptr)), other(New<TStringGrid>(nullptr));
  TSyncGrid sync(owner.get());
  EXPECT_EQ(sync.Grid(), nullptr);
  EXPECT_FALSE(sync.ScrollVertical || sync.ScrollHorizontal || sync.SelectionRow || sync.SelectionColumn ||
               sync.MoveRow || sync.MoveColumn);
  sync.SetGrid(owner.get());
  EXPECT_EQ(sync.Grid(), nullptr);
  sync.SetGrid(other.get());
  sync.ScrollVertical = true;
  sync.MoveColumn = true;
  // The copy's owner is "other", the very grid the source points at.
  TSyncGrid copy(other.get());
  copy.Assign(&sync);
  EXPECT_EQ(copy.Grid(), nullptr);  // through the setter: other is copy's own owner
  EXPECT_TRUE(copy.ScrollVertical && copy.MoveColumn);
  // With no owner nothing is refused, so Assign carries the grid pointer over.
  TSyncGrid third(nullptr);
  third.Assign(&sync);
  EXPECT_EQ(third.Grid(), other.get());
}

// Colour and length setters report only while Active is on and the value changes; SetActive itself
// reports a change. Print is a plain field and never reports.
TEST(Bands, DefaultsEventsOnlyWhileActiveAndRowColours) {
  TBands b;
  EXPECT_FALSE(b.Active() || b.Print);
  EXPECT_EQ(b.PrimaryLength(), 1);
  EXPECT_EQ(b.SecondaryLength(), 1);
  EXPECT_EQ(b.TotalLength(), 2);
  EXPECT_EQ(b.PrimaryColor(), clInfoBk);
  EXPECT_EQ(b.SecondaryColor(), clWindow);
  int changes = 0;
  b.OnChange = [&](TObject*) { ++changes; };
  ExpectEvents<TBands>(b, changes,
                       {{"colour while inactive", [](auto& o) { o.SetPrimaryColor(clRed); }, 0},
                        {"length while inactive", [](auto& o) { o.SetPrimaryLength(2); }, 0},
                        {"Active on", [](auto& o) { o.SetActive(true); }, 1},
                        {"Active same", [](auto& o) { o.SetActive(true); }, 0},
                        {"length while active", [](auto& o) { o.SetSecondaryLength(3); }, 1},
                        {"length same", [](auto& o) { o.SetSecondaryLength(3); }, 0},
                        {"colour while active", [](auto& o) { o.SetSecondaryColor(clBlue); }, 1},
                        {"colour same", [](auto& o) { o.SetSecondaryColor(clBlue); }, 0},
                        {"Print plain", [](auto& o) { o.Print = true; }, 0}});
  // Primary length 2 (set while inactive) plus secondary length 3 gives 5.
  EXPECT_EQ(b.TotalLength(), 5);
  // Rows 0 and 1 take the primary colour, rows 2 to 4 the secondary. Row 5 starts the next cycle
  // of 5 again with the primary.
  const TColor expected[] = {clRed, clRed, clBlue, clBlue, clBlue, clRed};
  for (int row = 0; row < 6; ++row) EXPECT_EQ(b.RowColor(row), expected[row]) << row;

  TBands copy;
  int copyChanges = 0;
  copy.OnChange = [&](TObject*) { ++copyChanges; };
  // Assign copies the active state, Print, both lengths and both colours without firing the copy's
  // handler.
  copy.Assign(&b);
  EXPECT_EQ(copyChanges, 0);
  EXPECT_TRUE(copy.Active() && copy.Print);
  EXPECT_EQ(copy.TotalLength(), 5);
  EXPECT_EQ(copy.PrimaryColor(), clRed);
  EXPECT_EQ(copy.SecondaryColor(), clBlue);
}

// Lengths near the integer limit: the total holds at the limit instead of wrapping to a
// negative length, which would switch the bands off.
TEST(Bands, LengthsNearTheLimitKeepAPositiveTotal) {
  // INT_MAX primary plus the default secondary length of 1 would exceed the int range; the total
  // is held at INT_MAX.
  TBands b;
  b.SetPrimaryLength(INT_MAX);
  EXPECT_EQ(b.TotalLength(), INT_MAX);
  // Row 0 falls in the primary band, so the colour lookup still works with the held total.
  EXPECT_EQ(b.RowColor(0), b.PrimaryColor());
  TBands copy;
  copy.Assign(&b);
  // The copy keeps the held total rather than summing the lengths again into an overflow.
  EXPECT_EQ(copy.TotalLength(), INT_MAX);
}

// SetExpandGlyph stores a copy of the bitmap, so later changes to the caller's bitmap do not reach
// the node.
TEST(CellNode, DefaultsRepaintOnlyTheLookAndAssignCopiesGlyphs) {
  TCellNode node(nullptr);
  EXPECT_EQ(node.Color(), 0xC0C0C0);
  EXPECT_EQ(node.NodeType(), cnXP);
  EXPECT_EQ(node.NodeColor(), 0);
  EXPECT_FALSE(node.ExpandOne());
  EXPECT_TRUE(node.ShowTree() && node.ShowTreeFull());
  EXPECT_EQ(node.NodeIndent(), 12);
  EXPECT_EQ(node.TreeColor(), 0x808080);
  EXPECT_TRUE(node.ExpandGlyph()->Empty());
  TBitmap glyph(9, 9);
  node.SetExpandGlyph(&glyph);
  node.SetNodeType(cnLeaf);
  node.SetNodeIndent(20);
  glyph.SetWidth(3);  // the node keeps its own copy
  EXPECT_EQ(node.ExpandGlyph()->Width(), 9);
  TCellNode copy(nullptr);
  // Assign gives the copy its own glyph bitmap with the same size, not a shared pointer.
  copy.Assign(&node);
  EXPECT_EQ(copy.NodeType(), cnLeaf);
  EXPECT_EQ(copy.NodeIndent(), 20);
  EXPECT_EQ(copy.ExpandGlyph()->Width(), 9);
  EXPECT_NE(copy.ExpandGlyph(), node.ExpandGlyph());
}

TEST(ColumnSize, DefaultsStretchHookAndAssign) {
  TColumnSize size(nullptr);
  EXPECT_FALSE(size.Save || size.Stretch() || size.SynchWithGrid || size.SynchNormalCellsOnly);
  EXPECT_EQ(size.StretchColumn, -1);
  EXPECT_EQ(size.Location, clRegistry);
  EXPECT_EQ(size.Rows, arAll);
  int stretches = 0;
  size.OnStretch = [&](TObject*) { ++stretches; };
  // SetStretch calls OnStretch; the other fields here are plain and call nothing.
  size.SetStretch(true);
  EXPECT_EQ(stretches, 1);
  size.Key = "k";
  size.Location = clIniFile;
  size.Rows = arNormal;
  TColumnSize copy(nullptr);
  // Key, Location and Rows are copied along with the stretch flag.
  copy.Assign(&size);
  EXPECT_TRUE(copy.Stretch());
  EXPECT_EQ(copy.Key, "k");
  EXPECT_EQ(copy.Location, clIniFile);
  EXPECT_EQ(copy.Rows, arNormal);
  // Both of its flags start off.
  TSizeWhileTyping typing;
  EXPECT_FALSE(typing.Height || typing.Width);
}

TEST(ProgressAppearance, ChangesOnlyOnNewValuesAndAssignAlwaysReports) {
  TGridProgressAppearance a;
  EXPECT_EQ(a.CompleteColor(), 0x0000FF);
  EXPECT_EQ(a.UnCompleteColor(), clNone);
  EXPECT_EQ(a.Level2Color(), 0x53A9FF);
  EXPECT_EQ(a.Level1Perc(), 70);
  EXPECT_EQ(a.Steps(), 11);
  EXPECT_EQ(a.Style(), psXP);
  EXPECT_TRUE(a.ShowPercentage() && a.CompletionSmooth() && a.ShowGradient());
  int changes = 0;
  a.OnChange = [&](TObject*) { ++changes; };
  // SetLevel1Perc compares before reporting; 70 is the default, so only 60 counts as new.
  ExpectEvents<TGridProgressAppearance>(a, changes,
                                        {{"same percent", [](auto& o) { o.SetLevel1Perc(70); }, 0},
                                         {"new percent", [](auto& o) { o.SetLevel1Perc(60); }, 1},
                                         {"stacked", [](auto& o) { o.SetStacked(true); }, 1},
                                         {"style", [](auto& o) { o.SetStyle(psClassic); }, 1}});
  TGridProgressAppearance copy;
  int copyChanges = 0;
  copy.OnChange = [&](TObject*) { ++copyChanges; };
  copy.Assign(&a);
  // Assign reports once per call, as the second call with identical values shows.
  EXPECT_EQ(copyChanges, 1);
  EXPECT_EQ(copy.Level1Perc(), 60);
  EXPECT_EQ(copy.Style(), psClassic);
  copy.Assign(&a);
  EXPECT_EQ(copyChanges, 2);  // also when nothing differs
}

TEST(ProgressAppearance, PercentageOfAnEmptyRangeDividesNothing) {
  // Each tuple is value, min, max and expected percent. For example, 30 in 20..40 gives
  // (30-20)/(40-20)*100 = 50. With min equal to max there is no division: a value at or above it
  // gives 100, below it gives 0. Values outside the range give 0 or 100.
  const std::tuple<double, int, int, double> cases[] = {
      {50, 0, 100, 50}, {30, 20, 40, 50}, {5, 5, 5, 100}, {4, 5, 5, 0}, {150, 0, 100, 100}, {-5, 0, 100, 0}};
  for (auto [value, min, max, percent] : cases) EXPECT_EQ(ProgressPercentage(value, min, max), percent) << value;
}

TEST(ShowModified, ColourReportsAndAssignCopies) {
  TShowModified m;
  EXPECT_FALSE(m.Enabled);
  EXPECT_EQ(m.Color(), 0x00FFFF);
  int changes = 0;
  m.OnChange = [&](TObject*) { ++changes; };
  // SetColor reports the change; Enabled is a plain field, so only one event comes.
  m.SetColor(0x0000FF);
  m.Enabled = true;
  EXPECT_EQ(changes, 1);
  TShowModified copy;
  // Both the flag and the colour are copied.
  copy.Assign(&m);
  EXPECT_TRUE(copy.Enabled);
  EXPECT_EQ(copy.Color(), 0x0000FF);
}

}  // namespace
