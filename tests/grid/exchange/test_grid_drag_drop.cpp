// The grid in drag and drop: what drops of text, files, rich text, web addresses and cells do
// where they land, what the target allows while a drag passes over the grid, registration
// as a drop target, and cells dragged out of one grid into another.
#include <gtest/gtest.h>

#include <functional>

#include "ExchangeFixture.h"
#include "classlib/DragDropMime.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Picture.h"
#include "classlib/StringList.h"
#include "classlib/Streams.h"
#include "classlib/WinApi.h"

namespace {

using namespace exchange;

std::unique_ptr<TRivErodovOzar> DropGrid(int Cols = 6, int Rows = 12) {
  auto grid = MakeGrid(Cols, Rows);
  grid->SetBounds(0, 0, 600, 400);
  grid->SetOptions(grid->Options() + goEditing);
  grid->DragDropSettings()->SetOleDropTarget(true);
  return grid;
}

// The screen point in the middle of a cell.
TPoint At(TRivErodovOzar* Grid, int ACol, int ARow) {
  const TRect r = Grid->CellRect(ACol, ARow);
  return Grid->ClientToScreen(TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
}

TEST(GridDropTarget, TextFillsTheBlockFromTheCellAndSelectsIt) {
  struct Case {
    bool insertRows;
    int rowsAfter;
    const char* text;
    const char* secondRow;  // the first cell of the second row
  };
  // A cell holding a line break is copied as one quoted field: it is one row of the block.
  const Case cases[] = {
      {false, 12, "a\tb\r\nc\td\r\ne\tf", "c"},
      {true, 15, "a\tb\r\nc\td\r\ne\tf", "c"},
      {false, 12, "a\tb\r\n\"c\nc2\"\td\r\ne\tf\r\n", "c\r\nc2"},
      {true, 15, "a\tb\r\n\"c\nc2\"\td\r\ne\tf\r\n", "c\r\nc2"},
  };
  for (const Case& c : cases) {
    auto grid = DropGrid();
    grid->DragDropSettings()->OleInsertRows = c.insertRows;
    grid->SetCells(2, 5, "below");
    TGridRect reported{};
    grid->OnOleDropped = [&](TObject*, TGridRect& r) { reported = r; };
    grid->OleDropTargetObject()->DropText(At(grid.get(), 2, 5), c.text);
    SCOPED_TRACE(String(c.text) + (c.insertRows ? " inserting" : ""));
    EXPECT_EQ(grid->RowCount(), c.rowsAfter);
    EXPECT_EQ(grid->Cells(2, 5), "a");
    EXPECT_EQ(grid->Cells(3, 5), "b");
    EXPECT_EQ(grid->Cells(2, 6), c.secondRow);
    EXPECT_EQ(grid->Cells(3, 7), "f");
    // Inserted rows push what was there down; otherwise the drop writes over it.
    EXPECT_EQ(grid->Cells(2, 8), c.insertRows ? "below" : "");
    const TGridRect want{2, 5, 3, 7};
    EXPECT_EQ(grid->Selection(), want);
    EXPECT_EQ(reported, want);
  }
}

TEST(GridDropTarget, HandlersMayRefuseDrops) {
  auto grid = DropGrid();
  grid->OnOleDrop = [](TObject*, int, int, const String&, bool& Allow) { Allow = false; };
  grid->OleDropTargetObject()->DropText(At(grid.get(), 1, 1), "x");
  grid->OleDropTargetObject()->DropRTF(At(grid.get(), 1, 1), "{\\rtf1 x}");
  grid->OnOleDropURL = [](TObject*, int, int, const String&, bool& Allow) { Allow = false; };
  grid->OleDropTargetObject()->DropURL(At(grid.get(), 1, 1), "https://example.org/");
  EXPECT_EQ(grid->Cells(1, 1), "");
  grid->OnOleDropURL = nullptr;
  grid->OleDropTargetObject()->DropURL(At(grid.get(), 1, 2), "https://example.org/");
  EXPECT_EQ(grid->Cells(1, 2), "https://example.org/");
}

TEST(GridDropTarget, DropsRightOfAHiddenColumnLandInTheCellUnderThePoint) {
  auto source = MakeGrid(3, 3);
  source->SetCells(1, 1, "cell");
  TMemoryStream cells;
  source->SaveRectToBinStream(Rect(1, 1, 1, 1), &cells);
  auto grid = DropGrid();
  grid->SetCells(1, 1, "hidden");
  grid->SetCells(1, 2, "hidden");
  grid->SetCells(1, 3, "hidden");
  grid->HideColumn(1);
  // Display column 2 is real column 3.
  grid->OleDropTargetObject()->DropURL(At(grid.get(), 2, 1), "https://example.org/");
  grid->OleDropTargetObject()->DropRTF(At(grid.get(), 2, 2), "{\\rtf1 x}");
  grid->OleDropTargetObject()->DropStream(At(grid.get(), 2, 3), &cells);
  EXPECT_EQ(grid->Cells(3, 1), "https://example.org/");
  EXPECT_EQ(grid->Cells(3, 2), "{\\rtf1 x}");
  EXPECT_EQ(grid->Cells(3, 3), "cell");
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(grid->Cells(1, r), "hidden") << r;
}

TEST(GridDropTarget, OneDroppedFileReplacesTheTable) {
  const String csv = TempPath(".csv");
  WriteBytes(csv, "x,y\r\n1,2\r\n");
  auto grid = DropGrid();
  grid->SetCells(4, 9, "stale");
  TStringList two;
  two.Add(csv);
  two.Add(csv);
  grid->OleDropTargetObject()->DropFiles(At(grid.get(), 1, 1), &two);
  EXPECT_EQ(grid->Cells(0, 0), "") << "two files at once do nothing";
  EXPECT_EQ(grid->Cells(4, 9), "stale");

  TStringList one;
  one.Add(csv);
  grid->FDelimiter = ',';
  grid->OleDropTargetObject()->DropFiles(At(grid.get(), 1, 1), &one);
  EXPECT_EQ(grid->Cells(0, 0), "x");
  EXPECT_EQ(grid->Cells(1, 1), "2");
  EXPECT_EQ(grid->RowCount(), 2);
  grid->SetRowCount(12);
  EXPECT_EQ(grid->Cells(4, 9), "") << "the table before does not show through";
  std::remove(csv.c_str());
}

TEST(GridDropTarget, WhatMayDropWhereWhileDragging) {
  auto grid = DropGrid();
  grid->SetFixedRows(1);
  TGridDropTarget* target = grid->OleDropTargetObject();
  struct Case {
    const char* what;
    int col, row;
    TDropFormats formats;
    bool allow;
  };
  const Case cases[] = {
      {"text on a cell", 2, 3, TDropFormats{dfText}, true},
      {"text on the header", 2, 0, TDropFormats{dfText}, false},
      {"a column on the header", 2, 0, TDropFormats{dfCol}, true},
      {"a column on a cell", 2, 3, TDropFormats{dfCol}, false},
      {"a column on the fixed column", 0, 0, TDropFormats{dfCol}, false},
      {"a file on the header", 2, 0, TDropFormats{dfFile}, true},
      {"cells on the header", 2, 0, TDropFormats{dfGridCells}, true},
  };
  for (const Case& c : cases) {
    bool allow = true;
    target->DragMouseMove(At(grid.get(), c.col, c.row), allow, c.formats);
    EXPECT_EQ(allow, c.allow) << c.what;
    EXPECT_EQ(grid->ArwL->Visible(), c.allow && !c.formats.Contains(dfCol)) << c.what;
    EXPECT_EQ(grid->ArwD->Visible(), c.allow && c.formats.Contains(dfCol)) << c.what;
    EXPECT_EQ(grid->ArwU->Visible(), c.allow && c.formats.Contains(dfCol)) << c.what;
  }
  // The arrows are windows on the screen: the left one 10 pixels left of the cell's corner.
  bool shown = true;
  target->DragMouseMove(At(grid.get(), 2, 3), shown, TDropFormats{dfText});
  const TRect cell = grid->CellRect(2, 3);
  EXPECT_EQ((TPoint{grid->ArwL->Left(), grid->ArwL->Top()}), grid->ClientToScreen(TPoint{cell.Left - 10, cell.Top}));
  bool allow = true;
  grid->OnOleDragOver = [](TObject*, int, int, bool& Allow) { Allow = false; };
  target->DragMouseMove(At(grid.get(), 2, 3), allow, TDropFormats{dfText});
  EXPECT_FALSE(allow);
  target->DragMouseLeave();
  EXPECT_FALSE(grid->ArwL->Visible() || grid->ArwD->Visible() || grid->ArwU->Visible());
}

TEST(GridDropTarget, ColumnsScrollOncePerTimerTick) {
  auto grid = DropGrid(40, 12);
  grid->SetFixedCols(1);
  grid->SetLeftCol(1);
  TGridDropTarget* target = grid->OleDropTargetObject();
  const int beyond = grid->LeftCol() + grid->VisibleColCount();
  const TRect r = grid->CellRect(beyond, 3);
  const TPoint edge = grid->ClientToScreen(TPoint{r.Left + 1, (r.Top + r.Bottom) / 2});
  grid->SetTimerTicks(0);
  bool allow = true;
  for (int i = 0; i < 3; ++i) target->DragMouseMove(edge, allow, TDropFormats{dfText});
  EXPECT_EQ(grid->LeftCol(), 2) << "three moves within one tick scroll once";
  grid->SetTimerTicks(grid->TimerTicks() + 1);  // the grid's timer ticks
  target->DragMouseMove(grid->ClientToScreen(TPoint{grid->CellRect(grid->LeftCol() + grid->VisibleColCount(), 3).Left + 1,
                                                    (r.Top + r.Bottom) / 2}),
                        allow, TDropFormats{dfText});
  EXPECT_EQ(grid->LeftCol(), 3);
}

TEST(GridDropTarget, SwitchingTheTargetOffStopsDrops) {
  auto grid = DropGrid();
  const HWND wnd = grid->Handle();
  EXPECT_NE(DropTargetOf(wnd), nullptr);
  grid->DragDropSettings()->SetOleDropTarget(false);
  EXPECT_EQ(DropTargetOf(wnd), nullptr);
  EXPECT_EQ(grid->OleDropTargetObject(), nullptr);
  grid->DragDropSettings()->SetOleDropTarget(true);
  EXPECT_NE(DropTargetOf(wnd), nullptr);
  grid.reset();
  EXPECT_EQ(DropTargetOf(wnd), nullptr) << "a freed grid leaves no target behind";
}

// Cells dragged out of a grid with the mouse and dropped on another grid: the drag runs
// through the drag hook, which plays the window system's part and hands the offered data,
// as the window system's drag data, to the other grid's registered target.
TEST(GridDropSource, CellsDraggedOutLandInAnotherGridAndMoveClearsThem) {
  for (const bool withCells : {false, true}) {
    auto source = DropGrid();
    source->SetOptions(source->Options() - goEditing + goRangeSelect);
    source->DragDropSettings()->OleDropSource = true;
    source->Navigation()->AllowFmtClipboard = withCells;
    source->SetCells(1, 1, "p");
    source->SetCells(2, 1, "q");
    source->SetCells(1, 2, "r");
    source->SetCells(2, 2, "s");
    source->SetSelection(TGridRect{1, 1, 2, 2});
    auto target = DropGrid();
    int stopped = -1;
    source->OnOleDragStop = [&](TObject*, int Effect) { stopped = Effect; };

    SetDoDragDropHook([&](IDataObject* Data, IDropSource* Src, DWORD OkEffects, DWORD& Effect) {
      auto mime = MimeFromDataObject(Data);
      auto dropped = DataObjectFromMime(*mime);
      IDropTarget* t = DropTargetOf(target->Handle()).get();
      const TPoint pt = At(target.get(), 3, 4);
      DWORD effect = OkEffects;
      t->DragEnter(dropped.get(), MK_LBUTTON_DRAG, pt, effect);
      t->DragOver(MK_LBUTTON_DRAG, pt, effect);
      Src->GiveFeedback(effect);
      Src->QueryContinueDrag(false, 0);
      t->Drop(dropped.get(), 0, pt, effect);
      Effect = effect;
      return DRAGDROP_S_DROP;
    });
    const TRect cell = source->CellRect(1, 1);
    const int x = cell.Left + 5;
    const int y = cell.Top + 5;
    source->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, y));
    source->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(x + 20, y + 6));
    SetDoDragDropHook(nullptr);

    SCOPED_TRACE(withCells);
    EXPECT_EQ(target->Cells(3, 4), "p");
    EXPECT_EQ(target->Cells(4, 4), "q");
    EXPECT_EQ(target->Cells(3, 5), "r");
    EXPECT_EQ(target->Cells(4, 5), "s");
    EXPECT_EQ(stopped, static_cast<int>(DROPEFFECT_MOVE));
    EXPECT_EQ(source->Cells(1, 1), "") << "a move takes the cells along";
    EXPECT_EQ(source->Cells(2, 2), "");
  }
}

// Drags the selection of Source, pressed at its display cell Press, onto display cell Drop of
// Target (which may be Source itself) as the window system would; the effect it ends with.
DWORD DragSelection(TRivErodovOzar& Source, TPoint Press, TRivErodovOzar& Target, TPoint Drop) {
  DWORD ended = DROPEFFECT_NONE;
  SetDoDragDropHook([&](IDataObject* Data, IDropSource*, DWORD OkEffects, DWORD& Effect) {
    auto mime = MimeFromDataObject(Data);
    auto dropped = DataObjectFromMime(*mime);
    IDropTarget* t = DropTargetOf(Target.Handle()).get();
    const TPoint pt = At(&Target, Drop.X, Drop.Y);
    DWORD effect = OkEffects;
    t->DragEnter(dropped.get(), MK_LBUTTON_DRAG, pt, effect);
    t->DragOver(MK_LBUTTON_DRAG, pt, effect);
    t->Drop(dropped.get(), 0, pt, effect);
    Effect = ended = effect;
    return DRAGDROP_S_DROP;
  });
  const TRect cell = Source.CellRect(Press.X, Press.Y);
  Source.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(cell.Left + 5, cell.Top + 5));
  Source.Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(cell.Left + 25, cell.Top + 11));
  SetDoDragDropHook(nullptr);
  return ended;
}

// Every cell named "c:r" by its real column.
void NameCells(TRivErodovOzar& Grid) {
  for (int r = 0; r < Grid.RowCount(); ++r)
    for (int c = 0; c < Grid.AllColCount(); ++c) Grid.SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
}

// The dragged rectangle is in shown columns: a move clears the cells the drag took, and a
// hidden column inside the rectangle keeps its cells.
TEST(GridDropSource, AMoveOutOfAGridWithAHiddenColumnClearsTheShownCellsItTook) {
  for (const bool withCells : {false, true}) {
    SCOPED_TRACE(withCells);
    auto source = DropGrid();
    source->SetOptions(source->Options() - goEditing + goRangeSelect);
    source->DragDropSettings()->OleDropSource = true;
    source->Navigation()->AllowFmtClipboard = withCells;
    NameCells(*source);
    source->HideColumn(1);
    source->SetSelection(TGridRect{1, 1, 2, 2});  // real columns 2 and 3
    auto target = DropGrid();
    ASSERT_EQ(DragSelection(*source, TPoint{1, 1}, *target, TPoint{3, 4}), static_cast<DWORD>(DROPEFFECT_MOVE));
    EXPECT_EQ(target->Cells(3, 4), "2:1");
    EXPECT_EQ(target->Cells(4, 5), "3:2");
    for (int r = 1; r <= 2; ++r) {
      EXPECT_EQ(source->Cells(1, r), "1:" + IntToStr(r)) << "the hidden column keeps its cells";
      EXPECT_EQ(source->Cells(2, r), "") << r;
      EXPECT_EQ(source->Cells(3, r), "") << r;
      EXPECT_EQ(source->Cells(4, r), "4:" + IntToStr(r));
    }
  }
}

// A drop is written whatever the target's editing option says, so a move into a grid that
// is not editable does not lose the cells; rows moved inside one grid (which can only start
// a drag while not editable) arrive with their texts.
TEST(GridDropTarget, ADropIsWrittenIntoAGridThatIsNotEditable) {
  auto source = DropGrid();
  source->SetOptions(source->Options() - goEditing + goRangeSelect);
  source->DragDropSettings()->OleDropSource = true;
  NameCells(*source);
  source->SetSelection(TGridRect{1, 1, 2, 2});
  auto target = DropGrid();
  target->SetOptions(target->Options() - goEditing);
  ASSERT_EQ(DragSelection(*source, TPoint{1, 1}, *target, TPoint{3, 4}), static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_EQ(target->Cells(3, 4), "1:1");
  EXPECT_EQ(target->Cells(4, 5), "2:2");
  EXPECT_EQ(source->Cells(1, 1), "");

  auto grid = DropGrid();
  grid->SetOptions(grid->Options() - goEditing + goRowSelect);
  grid->DragDropSettings()->OleDropSource = true;
  grid->DragDropSettings()->OleInsertRows = true;
  grid->DragDropSettings()->OleRemoveRows = true;
  NameCells(*grid);
  grid->SetSelection(TGridRect{1, 2, grid->ColCount() - 1, 3});
  ASSERT_EQ(DragSelection(*grid, TPoint{2, 2}, *grid, TPoint{2, 7}), static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_EQ(grid->RowCount(), 12);
  // Rows 2 and 3 went in above row 7 and left their places: rows 4 to 6 moved up.
  for (const auto& [row, was] : std::vector<std::pair<int, int>>{{2, 4}, {4, 6}, {5, 2}, {6, 3}, {7, 7}})
    for (int c = 1; c < grid->ColCount(); ++c)
      EXPECT_EQ(grid->Cells(c, row), IntToStr(c) + ":" + IntToStr(was)) << c << "," << row;
}

// A drop lands as a paste does: title cells (fixed rows and columns) keep their texts, and a
// move whose cells could not all be written leaves its source cells in place.
TEST(GridDropTarget, ADropKeepsTheTitleCellsAndAMoveItCouldNotWriteLeavesItsSource) {
  struct Case {
    TPoint Drop;
    const char* Text;
    TPoint Written;  // a cell the drop writes, and its text
    const char* WrittenText;
  };
  const Case cases[] = {
      {TPoint{0, 3}, "a\tb", TPoint{1, 3}, "b"},
      {TPoint{2, 0}, "a\r\nb", TPoint{2, 1}, "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    auto grid = DropGrid();
    NameCells(*grid);
    grid->OleDropTargetObject()->DropText(At(grid.get(), c.Drop.X, c.Drop.Y), c.Text);
    EXPECT_EQ(grid->Cells(c.Drop.X, c.Drop.Y), IntToStr(c.Drop.X) + ":" + IntToStr(c.Drop.Y));
    EXPECT_EQ(grid->Cells(c.Written.X, c.Written.Y), c.WrittenText);
  }
  auto source = DropGrid();
  source->SetOptions(source->Options() - goEditing + goRangeSelect);
  source->DragDropSettings()->OleDropSource = true;
  NameCells(*source);
  source->SetSelection(TGridRect{1, 1, 2, 1});
  auto target = DropGrid();
  NameCells(*target);
  DragSelection(*source, TPoint{1, 1}, *target, TPoint{0, 4});
  EXPECT_EQ(target->Cells(0, 4), "0:4");
  EXPECT_EQ(target->Cells(1, 4), "2:1");
  EXPECT_EQ(source->Cells(1, 1), "1:1") << "its text went nowhere";
}

// A move within one grid onto a place that overlaps the dragged cells: the source's cells
// the drop did not write are emptied, the dropped ones stay.
TEST(GridDropSource, AMoveOntoAnOverlappingPlaceOfTheSameGridKeepsTheDroppedCells) {
  struct Case {
    TGridRect From;
    TPoint Drop;
  };
  for (const bool withCells : {false, true})
    for (const Case& k : {Case{TGridRect{1, 3, 1, 4}, TPoint{1, 4}}, Case{TGridRect{2, 2, 3, 3}, TPoint{1, 1}},
                          Case{TGridRect{1, 1, 2, 2}, TPoint{2, 2}}}) {
      SCOPED_TRACE(::testing::Message() << withCells << " from (" << k.From.Left << "," << k.From.Top << ") to ("
                                        << k.Drop.X << "," << k.Drop.Y << ")");
      auto grid = DropGrid();
      grid->SetOptions(grid->Options() - goEditing + goRangeSelect);
      grid->DragDropSettings()->OleDropSource = true;
      grid->Navigation()->AllowFmtClipboard = withCells;
      NameCells(*grid);
      grid->SetSelection(k.From);
      ASSERT_EQ(DragSelection(*grid, TPoint{k.From.Left, k.From.Top}, *grid, k.Drop),
                static_cast<DWORD>(DROPEFFECT_MOVE));
      const int dx = k.Drop.X - k.From.Left, dy = k.Drop.Y - k.From.Top;
      for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c) {
          String want = IntToStr(c) + ":" + IntToStr(r);
          if (k.From.Contains(c, r)) want = "";
          if (k.From.Contains(c - dx, r - dy)) want = IntToStr(c - dx) + ":" + IntToStr(r - dy);
          EXPECT_EQ(grid->Cells(c, r), want) << c << "," << r;
        }
    }
}

// A dragged text writes its rows as a pasted one does: a row of empty cells empties the
// target's cells too (the last field of the text, empty, is no field).
TEST(GridDropSource, ADraggedTextWritesItsEmptyRows) {
  using Rows = std::vector<std::vector<String>>;
  for (const Rows& block : {Rows{{""}, {"b"}}, Rows{{"", ""}, {"c", "d"}}, Rows{{"a", "b"}, {"", ""}, {"e", "f"}},
                            Rows{{"a", "b"}, {"", "x"}}, Rows{{""}, {""}}, Rows{{"a"}, {""}, {""}}}) {
    const int w = static_cast<int>(block[0].size()), h = static_cast<int>(block.size());
    SCOPED_TRACE(::testing::Message() << w << "x" << h << " starting '" << block[0][0] << "'");
    auto source = DropGrid();
    source->SetOptions(source->Options() - goEditing + goRangeSelect);
    source->DragDropSettings()->OleDropSource = true;
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) source->SetCells(1 + c, 1 + r, block[r][c]);
    source->SetSelection(TGridRect{1, 1, w, h});
    auto target = DropGrid();
    NameCells(*target);
    ASSERT_NE(DragSelection(*source, TPoint{1, 1}, *target, TPoint{2, 3}), static_cast<DWORD>(DROPEFFECT_NONE));
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) {
        const bool lastField = r == h - 1 && c == w - 1 && block[r][c].empty();
        EXPECT_EQ(target->Cells(2 + c, 3 + r), lastField ? IntToStr(2 + c) + ":" + IntToStr(3 + r) : block[r][c])
            << c << "," << r;
      }
  }
}

// A dropped file replaces the table only once it has been read: one that fails to load
// leaves the grid as it was.
TEST(GridDropTarget, ADroppedFileThatFailsToLoadLeavesTheGrid) {
  const String csv = TempPath(".csv");
  WriteBytes(csv, "");
  const String xls = TempPath(".xls");
  WriteBytes(xls, "not a workbook");
  TRivErodovOzar::TSpreadsheetServer failing;
  failing.SheetNames = [](const String&) { return std::vector<String>{}; };
  failing.ReadSheet = [](const String&, const String&) -> std::vector<std::vector<String>> {
    throw ERivGridError("Workbook cannot be read");
  };
  failing.WriteSheet = [](const String&, const String&, const std::vector<std::vector<String>>&) {};
  TRivErodovOzar::SetSpreadsheetServer(failing);
  for (const String& name : {csv, xls}) {
    SCOPED_TRACE(name);
    auto grid = DropGrid();
    grid->SetCells(2, 3, "keep");
    TStringList one;
    one.Add(name);
    EXPECT_THROW(grid->OleDropTargetObject()->DropFiles(At(grid.get(), 1, 1), &one), Exception);
    EXPECT_EQ(grid->Cells(2, 3), "keep");
    EXPECT_EQ(grid->RowCount(), 12);
  }
  TRivErodovOzar::SetSpreadsheetServer({});
  std::remove(csv.c_str());
  std::remove(xls.c_str());
}

// Every data cell of a small grid dragged with its properties into a larger one lands as a
// block: the target keeps its size and the cells the block does not cover.
TEST(GridDropSource, AWholeGridOfCellsDropsAsABlock) {
  auto source = DropGrid(3, 3);
  source->SetOptions(source->Options() - goEditing + goRangeSelect);
  source->SaveFixedCells = false;
  source->DragDropSettings()->OleDropSource = true;
  source->Navigation()->AllowFmtClipboard = true;
  source->SetCells(1, 1, "p");
  source->SetCells(2, 2, "s");
  source->SetSelection(TGridRect{1, 1, 2, 2});
  auto target = DropGrid(6, 6);
  target->SetCells(5, 5, "keep");
  SetDoDragDropHook([&](IDataObject* Data, IDropSource*, DWORD OkEffects, DWORD& Effect) {
    auto mime = MimeFromDataObject(Data);
    auto dropped = DataObjectFromMime(*mime);
    IDropTarget* t = DropTargetOf(target->Handle()).get();
    const TPoint pt = At(target.get(), 3, 3);
    DWORD effect = OkEffects & DROPEFFECT_COPY;
    t->DragEnter(dropped.get(), MK_LBUTTON_DRAG, pt, effect);
    t->DragOver(MK_LBUTTON_DRAG, pt, effect);
    t->Drop(dropped.get(), 0, pt, effect);
    Effect = effect;
    return DRAGDROP_S_DROP;
  });
  const TRect cell = source->CellRect(1, 1);
  source->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(cell.Left + 5, cell.Top + 5));
  source->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(cell.Left + 25, cell.Top + 11));
  SetDoDragDropHook(nullptr);
  EXPECT_EQ(target->ColCount(), 6);
  EXPECT_EQ(target->RowCount(), 6);
  EXPECT_EQ(target->Cells(3, 3), "p");
  EXPECT_EQ(target->Cells(4, 4), "s");
  EXPECT_EQ(target->Cells(5, 5), "keep");
}

TEST(GridDropSource, APressOnTheSelectionWithoutADragSelectsTheCell) {
  auto grid = DropGrid();
  grid->SetOptions(grid->Options() - goEditing + goRangeSelect);
  grid->DragDropSettings()->OleDropSource = true;
  grid->SetSelection(TGridRect{1, 1, 3, 3});
  bool dragged = false;
  SetDoDragDropHook([&](IDataObject*, IDropSource*, DWORD, DWORD&) {
    dragged = true;
    return DRAGDROP_S_CANCEL;
  });
  const TRect cell = grid->CellRect(2, 2);
  grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(cell.Left + 4, cell.Top + 4));
  grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(cell.Left + 6, cell.Top + 5));
  grid->Perform(WM_LBUTTONUP, 0, MakeLParam(cell.Left + 6, cell.Top + 5));
  SetDoDragDropHook(nullptr);
  EXPECT_FALSE(dragged);
  const TGridRect one{2, 2, 2, 2};
  EXPECT_EQ(grid->Selection(), one);
}

// A press on a check box or radio button inside the selection is the control's, as on a
// button: no drag starts, and where the controls answer in a grid that is not editable the
// press switches it.
TEST(GridDropSource, APressOnAControlInTheSelectionStartsNoDrag) {
  struct Case {
    const char* Name;
    std::function<void(TRivErodovOzar&)> Add;
    std::function<bool(TRivErodovOzar&)> On;
  };
  const Case cases[] = {
      {"check box", [](TRivErodovOzar& g) { g.AddCheckBox(2, 2, false, false); },
       [](TRivErodovOzar& g) { return g.IsChecked(2, 2); }},
      {"radio button", [](TRivErodovOzar& g) { g.AddRadioButton(2, 2, false); },
       [](TRivErodovOzar& g) { return g.IsRadioButtonChecked(2, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto grid = DropGrid();
    grid->SetOptions(grid->Options() - goEditing + goRangeSelect);
    grid->DragDropSettings()->OleDropSource = true;
    grid->ControlLook()->SetCheckAlwaysActive(true);
    c.Add(*grid);
    grid->SetSelection(TGridRect{1, 1, 3, 3});
    bool dragged = false;
    SetDoDragDropHook([&](IDataObject*, IDropSource*, DWORD, DWORD&) {
      dragged = true;
      return DRAGDROP_S_CANCEL;
    });
    const TRect cell = grid->CellRect(2, 2);
    const int x = (cell.Left + cell.Right) / 2, y = (cell.Top + cell.Bottom) / 2;
    grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, y));
    grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(x + 20, y + 6));
    grid->Perform(WM_LBUTTONUP, 0, MakeLParam(x + 20, y + 6));
    SetDoDragDropHook(nullptr);
    EXPECT_FALSE(dragged);
    EXPECT_TRUE(c.On(*grid));
  }
}

// With picked rows a click on the selection without a drag flips its row under Ctrl, and
// otherwise picks its row alone, as a click anywhere else does.
TEST(GridDropSource, AClickOnTheSelectionPicksRowsAsAnyClickDoes) {
  auto grid = DropGrid();
  grid->SetOptions(grid->Options() - goEditing + goRangeSelect + goRowSelect);
  grid->MouseActions()->SetDisjunctRowSelect(true);
  grid->DragDropSettings()->OleDropSource = true;
  grid->SetSelection(TGridRect{1, 1, grid->ColCount() - 1, 3});
  grid->SetRowSelected(1, true);
  grid->SetRowSelected(3, true);
  std::vector<TShiftState> ups;
  grid->OnMouseUp = [&](TObject*, TMouseButton, TShiftState Shift, int, int) { ups.push_back(Shift); };
  auto click = [&](int ARow, bool Ctrl) {
    const TRect cell = grid->CellRect(2, ARow);
    const LPARAM at = MakeLParam(cell.Left + 4, cell.Top + 4);
    const WPARAM keys = Ctrl ? MK_CONTROL : 0;
    grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    grid->Perform(WM_LBUTTONUP, keys, at);
  };
  auto picked = [&] {
    std::vector<int> rows;
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
      if (grid->IsRowSelected(r)) rows.push_back(r);
    return rows;
  };
  click(3, true);
  EXPECT_EQ(picked(), (std::vector<int>{1}));
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_TRUE(ups[0].Contains(ssCtrl));
  click(2, false);
  EXPECT_EQ(picked(), (std::vector<int>{2}));
  const TGridRect row2{1, 2, grid->ColCount() - 1, 2};
  EXPECT_EQ(grid->Selection(), row2);
}

// What a drag out of the grid shows: the picture of the dragged cells keeps beside the mouse
// (the drop source moves it while the drag runs) and goes with the drag; a column dragged by
// its header shows the move button with the header's text.
TEST(GridDropSource, ThePictureOfTheCellsOrTheColumnsButtonFollowsTheDragAndGoesWithIt) {
  auto grid = DropGrid();
  grid->SetFixedRows(1);
  grid->SetOptions(grid->Options() - goEditing + goRangeSelect);
  grid->DragDropSettings()->OleDropSource = true;
  grid->DragDropSettings()->OleColumnDragDrop = true;
  grid->EnhRowColMove = false;
  grid->SetCells(3, 0, "head");
  struct Case {
    const char* what;
    bool showCells;
    TPoint press;
  };
  const TRect cell = grid->CellRect(1, 2);
  const TRect header = grid->CellRect(3, 0);
  const Case cases[] = {
      {"cells with their picture", true, TPoint{cell.Left + 5, cell.Top + 5}},
      {"a column with the move button", true, TPoint{header.Left + 8, header.Top + 5}},
      {"a column, the button following", false, TPoint{header.Left + 8, header.Top + 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grid->DragDropSettings()->ShowCells = c.showCells;
    grid->SetSelection(TGridRect{1, 2, 2, 3});
    bool seen = false;
    SetDoDragDropHook([&](IDataObject*, IDropSource* Src, DWORD, DWORD&) {
      seen = true;
      const bool column = c.press.Y < grid->RowHeights(0);
      TControl* shown = column ? static_cast<TControl*>(grid->MoveButton) : grid->MoveForm;
      EXPECT_NE(shown, nullptr);
      if (shown == nullptr) return DRAGDROP_S_CANCEL;
      EXPECT_TRUE(shown->Visible());
      if (column) {
        EXPECT_EQ(grid->MoveButton->Caption(), "head");
      }
      else {
        EXPECT_EQ(grid->MoveForm->Height(), grid->CellRect(1, 3).Bottom - grid->CellRect(1, 2).Top + 1);
        // The picture shows the cells as the grid draws them.
        auto* image = dynamic_cast<TImage*>(grid->MoveForm->Controls(0));
        EXPECT_NE(image, nullptr);
        if (image == nullptr) return DRAGDROP_S_CANCEL;
        TBitmap drawn;
        drawn.SetSize(grid->Width(), grid->Height());
        grid->PaintTo(drawn.Canvas());
        const TRect first = grid->CellRect(1, 2);
        for (const TPoint p : {TPoint{first.Left + 3, first.Top + 3}, TPoint{first.Right - 2, first.Bottom - 2}})
          EXPECT_EQ(image->Picture()->Bitmap()->Canvas()->Pixel(p.X - first.Left - 1, p.Y - first.Top - 1),
                    drawn.Canvas()->Pixel(p.X, p.Y));
      }
      // The window system reports the drag going on.
      Src->QueryContinueDrag(false, MK_LBUTTON_DRAG);
      TPoint mouse;
      GetCursorPos(mouse);
      if (column)
        EXPECT_EQ((TPoint{shown->Left(), shown->Top() + shown->Height()}), mouse) << "left and bottom edge at the mouse";
      else
        EXPECT_EQ((TPoint{shown->Left(), shown->Top()}), (TPoint{mouse.X + 4, mouse.Y + 4}));
      Src->QueryContinueDrag(true, 0);
      return DRAGDROP_S_CANCEL;
    });
    grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(c.press.X, c.press.Y));
    grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(c.press.X + 12, c.press.Y + 6));
    SetDoDragDropHook(nullptr);
    EXPECT_TRUE(seen);
    EXPECT_EQ(grid->MoveForm, nullptr);
    EXPECT_FALSE(grid->MoveButton->Visible());
    EXPECT_FALSE(grid->ArwL->Visible() || grid->ArwD->Visible() || grid->ArwU->Visible());
  }
}

// A drag OnOleDrag refuses becomes a range selection from the pressed cell.
TEST(GridDropSource, ARefusedDragSelectsARangeInstead) {
  auto grid = DropGrid();
  grid->SetOptions(grid->Options() - goEditing + goRangeSelect);
  grid->DragDropSettings()->OleDropSource = true;
  grid->SetSelection(TGridRect{1, 1, 2, 2});
  String dragged;
  grid->OnOleDrag = [&](TObject*, int, int, const String& Data, bool& Allow) {
    dragged = Data;
    Allow = false;
  };
  bool started = false;
  SetDoDragDropHook([&](IDataObject*, IDropSource*, DWORD, DWORD&) {
    started = true;
    return DRAGDROP_S_CANCEL;
  });
  grid->SetCells(2, 2, "pressed");
  const TRect cell = grid->CellRect(2, 2);
  const TRect far = grid->CellRect(4, 5);
  grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(cell.Left + 5, cell.Top + 5));
  grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(cell.Left + 12, cell.Top + 6));
  grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(far.Left + 5, far.Top + 5));
  grid->Perform(WM_LBUTTONUP, 0, MakeLParam(far.Left + 5, far.Top + 5));
  SetDoDragDropHook(nullptr);
  EXPECT_FALSE(started);
  EXPECT_EQ(dragged, "pressed") << "OnOleDrag sees the text of the cell the drag starts from";
  EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 4, 5}));
}


// A grid with whole rows picked for a drag out of it and back into it.
std::unique_ptr<TRivErodovOzar> RowDragGrid(bool InsertRows, bool RemoveRows) {
  auto grid = DropGrid();
  grid->SetOptions(grid->Options() - goEditing + goRowSelect);
  grid->DragDropSettings()->OleDropSource = true;
  grid->DragDropSettings()->OleInsertRows = InsertRows;
  grid->DragDropSettings()->OleRemoveRows = RemoveRows;
  NameCells(*grid);
  return grid;
}

std::vector<String> ColumnTexts(TRivErodovOzar& Grid, int ACol) {
  std::vector<String> texts;
  for (int r = 0; r < Grid.RowCount(); ++r) texts.push_back(Grid.Cells(ACol, r));
  return texts;
}

// "1:r" for each r, "" for -1.
std::vector<String> RowNames(std::initializer_list<int> Rows) {
  std::vector<String> texts;
  for (int r : Rows) texts.push_back(r < 0 ? String() : "1:" + IntToStr(r));
  return texts;
}

// Cells moved inside one grid: the source is cleared or removed where the moved cells are
// after the drop, and never where the drop wrote.
TEST(GridDropSource, AMoveInsideOneGridLeavesWhatTheDropWrote) {
  {
    SCOPED_TRACE("a block moved one cell down and right, over itself");
    auto grid = DropGrid();
    grid->SetOptions(grid->Options() - goEditing + goRangeSelect);
    grid->DragDropSettings()->OleDropSource = true;
    NameCells(*grid);
    grid->SetSelection(TGridRect{1, 1, 2, 2});
    ASSERT_EQ(DragSelection(*grid, TPoint{1, 1}, *grid, TPoint{2, 2}), static_cast<DWORD>(DROPEFFECT_MOVE));
    EXPECT_EQ(grid->Cells(2, 2), "1:1");
    EXPECT_EQ(grid->Cells(3, 2), "2:1");
    EXPECT_EQ(grid->Cells(2, 3), "1:2");
    EXPECT_EQ(grid->Cells(3, 3), "2:2");
    EXPECT_EQ(grid->Cells(1, 1), "");
    EXPECT_EQ(grid->Cells(2, 1), "");
    EXPECT_EQ(grid->Cells(1, 2), "");
  }
  {
    SCOPED_TRACE("cells moved up with rows inserted for them: the cells they came from go");
    auto grid = DropGrid();
    grid->SetOptions(grid->Options() - goEditing + goRangeSelect);
    grid->DragDropSettings()->OleDropSource = true;
    grid->DragDropSettings()->OleInsertRows = true;
    NameCells(*grid);
    grid->SetSelection(TGridRect{1, 5, 2, 6});
    ASSERT_EQ(DragSelection(*grid, TPoint{1, 5}, *grid, TPoint{1, 2}), static_cast<DWORD>(DROPEFFECT_MOVE));
    EXPECT_EQ(ColumnTexts(*grid, 1), RowNames({0, 1, 5, 6, 2, 3, 4, -1, -1, 7, 8, 9, 10, 11}));
    EXPECT_EQ(grid->Cells(3, 7), "3:5");
  }
  struct Case {
    const char* what;
    bool insertRows;
    int from, to;
    std::vector<String> after;
  };
  const Case cases[] = {
      {"rows written over others, removed from below", false, 7, 2, RowNames({0, 1, 7, 8, 4, 5, 6, 9, 10, 11})},
      {"rows written over themselves", false, 2, 3, RowNames({0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto grid = RowDragGrid(c.insertRows, true);
    grid->SetSelection(TGridRect{1, c.from, grid->ColCount() - 1, c.from + 1});
    ASSERT_EQ(DragSelection(*grid, TPoint{2, c.from}, *grid, TPoint{2, c.to}), static_cast<DWORD>(DROPEFFECT_MOVE));
    EXPECT_EQ(ColumnTexts(*grid, 1), c.after);
  }
}

// Picked rows moved up with rows inserted for them: the picks move with the inserted rows
// once, and the rows they came from go.
TEST(GridDropSource, PickedRowsMovedUpLeaveTheirPlaces) {
  auto grid = RowDragGrid(true, true);
  grid->MouseActions()->SetDisjunctRowSelect(true);
  grid->ClearRowSelect();
  grid->SetRowSelected(7, true);
  grid->SetRowSelected(8, true);
  grid->SetSelection(TGridRect{1, 7, grid->ColCount() - 1, 8});
  ASSERT_EQ(DragSelection(*grid, TPoint{2, 7}, *grid, TPoint{2, 2}), static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_EQ(ColumnTexts(*grid, 1), RowNames({0, 1, 7, 8, 2, 3, 4, 5, 6, 9, 10, 11}));
}

// Rows picked one by one with Ctrl are dragged from any of them, not only from the last one
// picked: the press on a picked row starts the drag instead of picking that row alone.
TEST(GridDropSource, PickedRowsAreDraggedFromAnyPickedRow) {
  for (const int from : {3, 6, 9}) {
    SCOPED_TRACE(from);
    auto grid = RowDragGrid(false, true);
    grid->MouseActions()->SetDisjunctRowSelect(true);
    for (const int r : {3, 6, 9}) {
      const TRect cell = grid->CellRect(2, r);
      const LPARAM at = MakeLParam(cell.Left + 4, cell.Top + 4);
      grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, at);
      grid->Perform(WM_LBUTTONUP, MK_CONTROL, at);
    }
    ASSERT_TRUE(grid->IsRowSelected(3) && grid->IsRowSelected(6) && grid->IsRowSelected(9));
    auto target = DropGrid();
    ASSERT_EQ(DragSelection(*grid, TPoint{2, from}, *target, TPoint{2, 1}), static_cast<DWORD>(DROPEFFECT_MOVE));
    EXPECT_EQ(ColumnTexts(*grid, 1), RowNames({0, 1, 2, 4, 5, 7, 8, 10, 11}));
    const std::vector<String> dropped = ColumnTexts(*target, 2);
    EXPECT_EQ(std::vector<String>(dropped.begin() + 1, dropped.begin() + 4), RowNames({3, 6, 9}));
  }
}

// On a right-to-left grid the arrow stands 10 pixels left of the cell where it is drawn.
TEST(GridDropTarget, OnARightToLeftGridTheArrowIsBesideTheCellWhereItShows) {
  auto grid = DropGrid();
  grid->SetBiDiMode(bdRightToLeft);
  ASSERT_TRUE(grid->UseRightToLeftAlignment());
  const TRect cell = grid->CellRect(2, 3);
  const int w = grid->ClientWidth();
  const TPoint pt = grid->ClientToScreen(TPoint{w - (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
  bool shown = true;
  grid->OleDropTargetObject()->DragMouseMove(pt, shown, TDropFormats{dfText});
  ASSERT_TRUE(shown);
  // The start of a right-to-left cell is its right edge: the arrow there points left.
  EXPECT_FALSE(grid->ArwL->Visible());
  EXPECT_EQ((TPoint{grid->ArwR->Left(), grid->ArwR->Top()}),
            grid->ClientToScreen(TPoint{w - (cell.Left - 10) - grid->ArwR->Width(), cell.Top}));
  grid->SetFixedRows(1);
  const TRect header = grid->CellRect(2, 0);
  const TPoint onHeader = grid->ClientToScreen(TPoint{w - (header.Left + header.Right) / 2, header.Top + 2});
  grid->OleDropTargetObject()->DragMouseMove(onHeader, shown, TDropFormats{dfCol});
  ASSERT_TRUE(shown);
  EXPECT_EQ((TPoint{grid->ArwD->Left(), grid->ArwD->Top()}),
            grid->ClientToScreen(TPoint{w - header.Left - grid->ArwD->Width(), header.Top - 8}));
}

// A drop on the cell being edited ends the edit first: the dropped text is what stays.
TEST(GridDropTarget, ADropOnTheCellBeingEditedEndsTheEditFirst) {
  auto grid = DropGrid();
  grid->SetCells(3, 4, "old");
  grid->FocusCell(3, 4);
  grid->SetEditorMode(true);
  ASSERT_TRUE(grid->EditorMode());
  grid->OleDropTargetObject()->DropText(At(grid.get(), 3, 4), "new");
  grid->SetEditorMode(false);
  EXPECT_EQ(grid->Cells(3, 4), "new");
}

}  // namespace

namespace {

// A move whose drop keeps only some of its cells (the rest fall past the target's edge) turns
// into a copy: the source keeps every cell, so that none is lost.
TEST(GridDropSource, AMoveWhoseDropFallsPastTheEdgeKeepsItsSourceCells) {
  for (const bool withCells : {false, true})
    for (const bool sameGrid : {false, true}) {
      SCOPED_TRACE(::testing::Message() << (withCells ? "cells" : "text") << (sameGrid ? ", same grid" : ""));
      auto source = DropGrid(4, 4);
      source->SetOptions(source->Options() - goEditing + goRangeSelect);
      source->DragDropSettings()->OleDropSource = true;
      source->Navigation()->AllowFmtClipboard = withCells;
      source->Navigation()->AllowClipboardColGrow = false;
      source->Navigation()->AllowClipboardRowGrow = false;
      NameCells(*source);
      source->SetSelection(TGridRect{1, 1, 2, 2});
      auto other = DropGrid(3, 3);
      other->Navigation()->AllowClipboardColGrow = false;
      other->Navigation()->AllowClipboardRowGrow = false;
      TRivErodovOzar& target = sameGrid ? *source : *other;
      const TPoint drop = sameGrid ? TPoint{3, 3} : TPoint{2, 2};
      EXPECT_EQ(DragSelection(*source, TPoint{1, 1}, target, drop), static_cast<DWORD>(DROPEFFECT_COPY));
      EXPECT_EQ(target.Cells(drop.X, drop.Y), "1:1");
      for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c)
          EXPECT_EQ(source->Cells(c, r), IntToStr(c) + ":" + IntToStr(r)) << c << "," << r;
    }
}

}  // namespace
