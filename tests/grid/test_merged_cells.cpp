// Merged cells of the base grid: the spans stored per cell, reading and writing through the
// base cell, the predicates, spans and extents, splitting, and the rectangles of cells and
// blocks, fixed, visible and scrolled out of view.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "BaseGridFixture.h"
#include "classlib/StringList.h"

using namespace testgrid;

namespace {

TEST(MergedCells, BlockStoresSpansAndSharesTheBaseText) {
  GridInWindow w;
  TTestGrid& g = *w.grid;
  g.SetCells(2, 2, "hidden");
  g.SetCells(1, 1, "base");
  g.MergeCells(1, 1, 3, 2);
  EXPECT_EQ(g.FMergeCount, 1);
  TCellProperties* base = g.GetCellProperties(1, 1);
  EXPECT_TRUE(base->IsBaseCell());
  EXPECT_EQ(base->CellSpanX(), 2);
  EXPECT_EQ(base->CellSpanY(), 1);
  TCellProperties* corner = g.GetCellProperties(3, 2);
  EXPECT_FALSE(corner->IsBaseCell());
  EXPECT_EQ(corner->CellSpanX(), 2);
  EXPECT_EQ(corner->CellSpanY(), 1);

  // Each of the six cells is repainted as the whole block: columns 1-3, rows 1-2.
  const TRect block = Rect(40, 20, 160, 60);
  ASSERT_EQ(g.Invalidated.size(), 6u);
  for (const TRect& r : g.Invalidated) EXPECT_EQ(r, block);

  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) {
      EXPECT_EQ(g.Cells(c, r), "base") << c << "," << r;
      EXPECT_EQ(g.BaseCell(c, r), Point(1, 1));
      EXPECT_TRUE(g.IsXMergedCell(c, r));
      EXPECT_TRUE(g.IsYMergedCell(c, r));
      EXPECT_EQ(g.CellSpan(c, r), Point(2, 1));
      EXPECT_EQ(g.CellRect(c, r), block);
    }
  EXPECT_EQ(g.GetRawCellText(2, 2), "hidden");  // kept, but not reachable through Cells

  g.Invalidated.clear();
  g.SetCells(3, 2, "written");
  EXPECT_EQ(g.GetRawCellText(1, 1), "written");
  EXPECT_EQ(g.GetRawCellText(3, 2), "");
  EXPECT_EQ(g.Cells(2, 1), "written");
  ASSERT_EQ(g.TextChanged.size(), 1u);
  EXPECT_EQ(g.TextChanged[0], Point(1, 1));
  ASSERT_EQ(g.Invalidated.size(), 1u);
  EXPECT_EQ(g.Invalidated[0], block);
}

TEST(MergedCells, PredicatesSpansAndExtents) {
  GridInWindow w;
  TTestGrid& g = *w.grid;
  g.MergeCells(1, 1, 3, 2);
  EXPECT_EQ(g.CellExt(2, 1), Point(1, 1));
  EXPECT_EQ(g.CellExt(1, 1), Point(2, 1));
  EXPECT_EQ(g.CellExt(3, 2), Point(0, 0));
  EXPECT_EQ(g.FullCell(3, 2), Rect(1, 1, 3, 2));
  EXPECT_EQ(g.FullCell(5, 5), Rect(5, 5, 5, 5));
  EXPECT_TRUE(g.IsBaseCell(1, 1));
  EXPECT_FALSE(g.IsBaseCell(2, 1));
  EXPECT_TRUE(g.IsBaseCell(5, 5));
  EXPECT_TRUE(g.IsMergedCell(1, 1));
  EXPECT_TRUE(g.IsMergedCell(2, 1));
  EXPECT_FALSE(g.IsMergedNonBaseCell(1, 1));
  EXPECT_TRUE(g.IsMergedNonBaseCell(3, 2));
  EXPECT_FALSE(g.IsMergedCell(5, 5));
  EXPECT_FALSE(g.IsXMergedCell(5, 5));
  EXPECT_EQ(g.CellSpan(5, 5), Point(0, 0));
  int bc = 0, br = 0;
  EXPECT_FALSE(g.ResolveBaseCell(3, 2, bc, br));
  EXPECT_EQ(Point(bc, br), Point(1, 1));
  EXPECT_TRUE(g.ResolveBaseCell(4, 4, bc, br));
  EXPECT_EQ(Point(bc, br), Point(4, 4));

  // A 1 x 1 block is a base cell with spans 0 and not merged; the count still grows.
  g.MergeCells(4, 5, 1, 1);
  EXPECT_EQ(g.FMergeCount, 2);
  EXPECT_EQ(g.GetCellProperties(4, 5)->CellSpanX(), 0);
  EXPECT_TRUE(g.IsBaseCell(4, 5));
  EXPECT_FALSE(g.IsMergedCell(4, 5));

  EXPECT_EQ(g.MinRowSpan(1), 1);
  EXPECT_EQ(g.MaxRowSpan(1), 1);
  EXPECT_EQ(g.MinRowSpan(4), g.RowCount());
  EXPECT_EQ(g.MaxRowSpan(4), 0);
  EXPECT_TRUE(g.RowSpanIdentical(1, 2));
  EXPECT_FALSE(g.RowSpanIdentical(3, 4));
  EXPECT_TRUE(g.ColSpanIdentical(1, 3));
  EXPECT_FALSE(g.ColSpanIdentical(1, 4));
  EXPECT_FALSE(g.ColSpanIdentical(4, 5));  // no merged block in either

  g.SetCol(3);
  g.SetRow(2);
  g.MoveToBaseCell();
  EXPECT_EQ(g.Col(), 1);
  EXPECT_EQ(g.Row(), 1);
}

TEST(MergedCells, SplitRestoresPlainCellsAndKeepsTheProperties) {
  GridInWindow w;
  TTestGrid& g = *w.grid;
  g.SetCells(2, 2, "own");
  g.MergeCells(1, 1, 3, 2);
  g.Invalidated.clear();
  g.SplitCells(2, 2);
  EXPECT_EQ(g.FMergeCount, 0);
  EXPECT_EQ(g.Invalidated.size(), 6u);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) {
      ASSERT_TRUE(g.HasCellProperties(c, r));
      EXPECT_TRUE(g.IsBaseCell(c, r));
      EXPECT_FALSE(g.IsMergedCell(c, r));
      EXPECT_EQ(g.GetCellProperties(c, r)->CellSpanX(), -1);
    }
  EXPECT_EQ(g.Cells(2, 2), "own");

  // Splitting a cell that is not merged makes its properties and changes no count.
  g.SplitCells(5, 6);
  EXPECT_TRUE(g.HasCellProperties(5, 6));
  EXPECT_EQ(g.FMergeCount, 0);
  g.MergeCells(4, 5, 1, 1);
  g.SplitCells(4, 5);  // a 1 x 1 block is a merge like any other
  EXPECT_EQ(g.FMergeCount, 0);
}

// A free of properties that meets a block only in part leaves the block whole (its properties
// hold it), one cell freed alone too; one that holds the whole block takes it, split as
// SplitCells leaves it.
TEST(MergedCells, FreeingPropertiesKeepsABlockMetInPart) {
  struct Case {
    const char* Name;
    int Col1, Row1, Col2, Row2;  // -1: FreeAllCellProperties
    bool Stays;
    bool OneCell = false;  // FreeCellProperties(Col1, Row1)
  } cases[] = {{"the covered corner", 3, 2, 4, 4, true},
               {"the base alone", 0, 0, 1, 1, true},
               {"the whole block", 1, 1, 3, 2, false},
               {"every cell", -1, 0, 0, 0, false},
               {"one covered cell freed", 2, 2, 2, 2, true, true},
               {"the base cell freed", 1, 1, 1, 1, true, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    GridInWindow w;
    TTestGrid& g = *w.grid;
    g.SetCells(2, 2, "own");
    g.SetCells(1, 1, "base");
    g.MergeCells(1, 1, 3, 2);
    g.GetCellProperties(0, 0)->SetCellObject(7);
    if (k.Col1 < 0) g.FreeAllCellProperties();
    else if (k.OneCell) g.FreeCellProperties(k.Col1, k.Row1);
    else g.FreeCellPropertiesRect(k.Col1, k.Row1, k.Col2, k.Row2);
    EXPECT_EQ(g.FMergeCount, k.Stays ? 1 : 0);
    for (int c = 1; c <= 3; ++c)
      for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(g.IsMergedCell(c, r), k.Stays) << c << "," << r;
        EXPECT_EQ(g.BaseCell(c, r), k.Stays ? Point(1, 1) : Point(c, r)) << c << "," << r;
      }
    EXPECT_EQ(g.Cells(2, 2), k.Stays ? "base" : "own");
    EXPECT_EQ(g.Cells(1, 1), "base");
    EXPECT_EQ(g.HasCellProperties(0, 0), k.Col1 > 0 || k.Row1 > 0) << "a plain cell in the rectangle is freed";
  }
}

// A caller's own properties object given to a cell of a block takes the cell's place in it;
// none at all would leave the block covering a cell of no block, and is refused.
TEST(MergedCells, PropertiesGivenToACellOfABlockKeepItWhole) {
  struct Case {
    const char* Name;
    int Col, Row;
    bool None;
  } cases[] = {{"a new object for the base", 1, 1, false},
               {"a new object for a covered cell", 3, 2, false},
               {"none for the base", 1, 1, true},
               {"none for a covered cell", 2, 2, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    GridInWindow w;
    TTestGrid& g = *w.grid;
    g.SetCells(2, 2, "own");
    g.SetCells(1, 1, "base");
    g.MergeCells(1, 1, 3, 2);
    auto* given = k.None ? nullptr : new TCellProperties(&g, k.Col, k.Row);
    g.SetCellProperties(k.Col, k.Row, given);
    if (given != nullptr) {
      EXPECT_EQ(g.GetRawCellObject(k.Col, k.Row), given);
    }
    for (int c = 1; c <= 3; ++c)
      for (int r = 1; r <= 2; ++r) {
        EXPECT_TRUE(g.IsMergedCell(c, r)) << c << "," << r;
        EXPECT_EQ(g.BaseCell(c, r), Point(1, 1)) << c << "," << r;
        EXPECT_EQ(g.Cells(c, r), "base") << c << "," << r;
      }
    EXPECT_EQ(g.CellSpan(1, 1), Point(2, 1));
  }
}

// A row's or a column's string list writes the cells' texts and leaves their object slots to
// the cells' properties: a list that brings no object there (a shorter one, a cleared one)
// would take a block's cells out of it, one from another row or column would put the same
// properties into two slots, to be freed twice, and any other object would be read as
// properties.
TEST(MergedCells, StringListsOfRowsAndColumnsLeaveThePropertiesInTheirSlots) {
  TObject foreign;
  const struct {
    const char* Name;
    std::function<void(TTestGrid&)> Write;
    const char* Base;  // the block's text afterwards
  } cases[] = {
      {"a shorter list over the block's row", [](TTestGrid& g) {
         TStringList list;
         list.Add("a");
         g.Rows(1)->Assign(&list);
       }, ""},
      {"the block's row cleared", [](TTestGrid& g) { g.Rows(2)->Clear(); }, ""},
      {"a column of the block cleared", [](TTestGrid& g) { g.Cols(3)->Clear(); }, ""},
      {"the block's row into a row of plain cells", [](TTestGrid& g) { g.Rows(4)->Assign(g.Rows(1)); }, "base"},
      {"the block's column into a column of plain cells", [](TTestGrid& g) { g.Cols(5)->Assign(g.Cols(2)); }, "base"},
      {"a list holding an object of the caller's", [&](TTestGrid& g) {
         TStringList list;
         for (int c = 0; c < g.ColCount(); ++c) list.AddObject("x", &foreign);
         g.Rows(1)->Assign(&list);
       }, "x"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    GridInWindow w;
    TTestGrid& g = *w.grid;
    g.SetCells(1, 1, "base");
    g.MergeCells(1, 1, 3, 2);
    k.Write(g);
    std::set<TObject*> slots;
    int filled = 0;
    for (int c = 0; c < g.ColCount(); ++c)
      for (int r = 0; r < g.RowCount(); ++r)
        if (TObject* o = g.GetRawCellObject(c, r)) {
          ++filled;
          slots.insert(o);
          EXPECT_NE(o, &foreign) << c << "," << r;
        }
    EXPECT_EQ(filled, 6) << "the block's six cells hold properties, no other cell does";
    EXPECT_EQ(static_cast<int>(slots.size()), filled) << "no properties in two slots";
    for (int c = 1; c <= 3; ++c)
      for (int r = 1; r <= 2; ++r) {
        EXPECT_TRUE(g.IsMergedCell(c, r)) << c << "," << r;
        EXPECT_EQ(g.Cells(c, r), k.Base) << c << "," << r;
      }
  }
}

// The string grid's object slot written by a caller: the slots are the grid's, each holding
// its cell's properties. A properties object is taken as SetCellProperties takes it (in the
// block's cell's place), nil is refused in a block, and an object of any other class is
// refused (it would be read as properties and freed with them).
TEST(MergedCells, ObjectsWrittenIntoTheSlotsKeepTheBlockWhole) {
  enum TGiven { Foreign, Properties, None };
  struct Case {
    const char* Name;
    int Col, Row;
    TGiven Given;
  } cases[] = {{"a caller's object for the base", 1, 1, Foreign},
               {"a caller's object for a covered cell", 3, 2, Foreign},
               {"a caller's object for a plain cell", 5, 5, Foreign},
               {"a properties object for a covered cell", 2, 2, Properties},
               {"none for a covered cell", 3, 2, None}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    GridInWindow w;
    TTestGrid& g = *w.grid;
    g.SetCells(2, 2, "own");
    g.SetCells(1, 1, "base");
    g.MergeCells(1, 1, 3, 2);
    TObject* const before = g.GetRawCellObject(k.Col, k.Row);
    std::unique_ptr<TObject> foreign(k.Given == Foreign ? new TObject() : nullptr);
    auto* props = k.Given == Properties ? new TCellProperties(&g, k.Col, k.Row) : nullptr;
    g.SetObjects(k.Col, k.Row, k.Given == Foreign ? foreign.get() : props);
    EXPECT_EQ(g.Objects(k.Col, k.Row), props != nullptr ? props : before);
    for (int c = 1; c <= 3; ++c)
      for (int r = 1; r <= 2; ++r) {
        EXPECT_TRUE(g.IsMergedCell(c, r)) << c << "," << r;
        EXPECT_EQ(g.BaseCell(c, r), Point(1, 1)) << c << "," << r;
        EXPECT_EQ(g.Cells(c, r), "base") << c << "," << r;
      }
    EXPECT_EQ(g.CellSpan(1, 1), Point(2, 1));
  }
}

TEST(MergedCells, CellRectanglesFixedVisibleAndScrolledOut) {
  GridInWindow w;
  TTestGrid& g = *w.grid;
  g.SetColWidths(2, 50);
  g.SetRowHeights(1, 30);
  // Fixed column 0 and row 0, scrolling cells from the fixed sizes on.
  EXPECT_EQ(g.CalcCellRect(0, 0), Rect(0, 0, 40, 20));
  EXPECT_EQ(g.CalcCellRect(2, 1), Rect(80, 20, 130, 50));
  EXPECT_EQ(g.CalcCellRect(2, 1), g.PlatformCellRect(2, 1));
  EXPECT_EQ(g.CellRect(3, 2), g.PlatformCellRect(3, 2));
  EXPECT_EQ(g.CellSize(2, 1), Point(50, 30));

  g.SetLeftCol(3);
  g.SetTopRow(2);
  EXPECT_EQ(g.CalcCellRect(3, 2), Rect(40, 20, 80, 40));
  EXPECT_EQ(g.CalcCellRect(3, 2), g.PlatformCellRect(3, 2));
  EXPECT_EQ(g.CalcCellRect(0, 2), Rect(0, 20, 40, 40));  // fixed column: does not scroll
  EXPECT_EQ(g.CalcCellRect(3, 0), Rect(40, 0, 80, 20));  // fixed row
  // Scrolled out: left of and above the scrolling area.
  EXPECT_EQ(g.CalcCellRect(2, 2), Rect(-10, 20, 40, 40));
  EXPECT_EQ(g.CalcCellRect(1, 1), Rect(-50, -10, -10, 20));
  EXPECT_EQ(g.PlatformCellRect(1, 1), TRect{});
  EXPECT_EQ(g.CellRect(1, 1), TRect{});  // a plain cell out of view has none

  // A block partly scrolled out reaches under the fixed column.
  g.MergeCells(2, 2, 2, 2);
  EXPECT_EQ(g.CellRect(3, 3), Rect(-10, 20, 80, 60));
  EXPECT_EQ(g.CellSize(3, 3), Point(90, 40));
}

// Splitting a cell outside the grid changes nothing, as merging one does: no properties appear
// there (they would surface once the grid grows), the count of merges stays, and an index at
// the largest integer allocates nothing.
TEST(MergedCells, SplittingOutsideTheGridChangesNothing) {
  GridInWindow w;
  TTestGrid& g = *w.grid;
  g.MergeCells(1, 1, 2, 2);
  const TPoint outside[] = {{-1, 0}, {0, -1}, {6, 0}, {0, 8}, {2147483647, 1}, {1, 2147483647}};
  for (TPoint p : outside) {
    g.SplitCells(p.X, p.Y);
    EXPECT_FALSE(g.HasCellProperties(p.X, p.Y)) << p.X << "," << p.Y;
  }
  EXPECT_EQ(g.FMergeCount, 1);
  g.SetColCount(7);
  g.SetRowCount(9);
  EXPECT_FALSE(g.HasCellProperties(6, 0));
  EXPECT_FALSE(g.HasCellProperties(0, 8));
  EXPECT_TRUE(g.IsMergedCell(2, 2));
}

}  // namespace
