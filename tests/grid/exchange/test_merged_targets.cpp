// Blocks of cells written onto merged blocks: a merged block is one cell and holds one value,
// so a paste, a drop, a stream, a fill or an undo step that would put several values into one
// block is refused whole, the grid as it was, and a move keeps its source cells.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "ExchangeFixture.h"
#include "classlib/Clipbrd.h"
#include "classlib/DragDropMime.h"
#include "classlib/Streams.h"
#include "classlib/WinApi.h"
#include "grid/base/BaseGridUndoRedo.h"
#include "grid/tools/GridFilter.h"

namespace {

using namespace exchange;

// A grid of 6 x 8 cells named "c:r", with a 2 x 2 block based at (2, 2) showing "B".
std::unique_ptr<TRivErodovOzar> BlockGrid() {
  auto grid = MakeGrid(6, 8);
  grid->SetBounds(0, 0, 600, 400);
  grid->SetOptions(grid->Options() + goEditing + goRangeSelect);
  grid->DragDropSettings()->SetOleDropTarget(true);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 6; ++c) grid->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
  grid->MergeCells(2, 2, 2, 2);
  grid->SetCells(2, 2, "B");
  return grid;
}

// What each cell shows, and where the blocks are.
String Picture(TRivErodovOzar& Grid) {
  String s;
  for (int r = 0; r < Grid.RowCount(); ++r) {
    for (int c = 0; c < Grid.ColCount(); ++c) {
      s += Grid.Cells(c, r);
      if (Grid.IsMergedCell(c, r)) s += Grid.IsBaseCell(c, r) ? "[base]" : "[in]";
      s += "|";
    }
    s += "\n";
  }
  return s;
}

// The screen point in the middle of the cell itself, also of a cell in a merged block (whose
// rectangle is the whole block's): measured in the fixed row and column.
TPoint At(TRivErodovOzar& Grid, int ACol, int ARow) {
  const TRect cr = Grid.CellRect(ACol, 0), rr = Grid.CellRect(0, ARow);
  return Grid.ClientToScreen(TPoint{(cr.Left + cr.Right) / 2, (rr.Top + rr.Bottom) / 2});
}

// Drags Source's selection, pressed at its top-left cell, onto Target's cell Drop with a move;
// the effect the source saw (-1: no drag).
int DragMove(TRivErodovOzar& Source, TRivErodovOzar& Target, TPoint Drop) {
  int stopped = -1;
  Source.OnOleDragStop = [&](TObject*, int Effect) { stopped = Effect; };
  SetDoDragDropHook([&](IDataObject* Data, IDropSource* Src, DWORD OkEffects, DWORD& Effect) {
    auto mime = MimeFromDataObject(Data);
    auto dropped = DataObjectFromMime(*mime);
    IDropTarget* t = DropTargetOf(Target.Handle()).get();
    const TPoint pt = At(Target, Drop.X, Drop.Y);
    DWORD effect = OkEffects;
    t->DragEnter(dropped.get(), MK_LBUTTON_DRAG, pt, effect);
    t->DragOver(MK_LBUTTON_DRAG, pt, effect);
    Src->GiveFeedback(effect);
    Src->QueryContinueDrag(false, 0);
    t->Drop(dropped.get(), 0, pt, effect);
    Effect = effect;
    return DRAGDROP_S_DROP;
  });
  const TGridRect s = Source.Selection();
  const TRect cell = Source.CellRect(s.Left, s.Top);
  Source.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(cell.Left + 5, cell.Top + 5));
  Source.Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(cell.Left + 25, cell.Top + 11));
  SetDoDragDropHook(nullptr);
  Source.OnOleDragStop = nullptr;
  return stopped;
}

// Where a 2 x 2 block of values lands against the block at (2, 2) - (3, 3), and whether every
// value keeps a cell of its own there: dropped at the place, or pasted into a selection of
// that one cell (a selection inside the block widens to the whole block first).
struct Place {
  TPoint At;
  bool DropKept, PasteKept;
  const char* What;
};
const Place kPlaces[] = {
    {{2, 2}, false, false, "on the base: four values into one block"},
    {{1, 2}, false, false, "across the left half: two values into the block"},
    {{3, 1}, true, true, "over the top right cell: one value into the block, the base outside"},
    {{3, 3}, true, false, "its corner on the far cell: one value into the block, unless widened"},
    {{4, 4}, true, true, "beside the block"},
};

TEST(MergedTarget, ADragMoveThatCannotKeepItsCellsLeavesBothGrids) {
  for (const bool withCells : {false, true})
    for (const Place& place : kPlaces) {
      SCOPED_TRACE(::testing::Message() << (withCells ? "cells " : "text ") << place.What);
      auto source = MakeGrid(4, 4);
      source->SetBounds(0, 0, 400, 300);
      source->SetOptions(source->Options() + goRangeSelect);  // not editable: it may drag
      source->DragDropSettings()->OleDropSource = true;
      source->Navigation()->AllowFmtClipboard = withCells;
      source->SetCells(1, 1, "p");
      source->SetCells(2, 1, "q");
      source->SetCells(1, 2, "r");
      source->SetCells(2, 2, "s");
      source->SetSelection(TGridRect{1, 1, 2, 2});
      auto target = BlockGrid();
      const String before = Picture(*target);

      const int effect = DragMove(*source, *target, place.At);
      if (!place.DropKept) {
        EXPECT_EQ(effect, static_cast<int>(DROPEFFECT_NONE));
        EXPECT_EQ(Picture(*target), before);
        EXPECT_EQ(source->Cells(1, 1), "p");
        EXPECT_EQ(source->Cells(2, 1), "q");
        EXPECT_EQ(source->Cells(1, 2), "r");
        EXPECT_EQ(source->Cells(2, 2), "s");
        continue;
      }
      EXPECT_EQ(effect, static_cast<int>(DROPEFFECT_MOVE));
      // Every value shows in the target, the one that met the block as the block's.
      const TPoint p = place.At;
      const char* want[2][2] = {{"p", "q"}, {"r", "s"}};
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) EXPECT_EQ(target->Cells(p.X + i, p.Y + j), want[j][i]) << i << "," << j;
      EXPECT_TRUE(target->IsMergedCell(2, 2) && target->IsBaseCell(2, 2));
      EXPECT_EQ(source->Cells(1, 1), "");
      EXPECT_EQ(source->Cells(2, 2), "");
    }
}

TEST(MergedTarget, APasteThatCannotKeepItsValuesIsRefusedWhole) {
  for (const bool withCells : {false, true})
    for (const Place& place : kPlaces) {
      SCOPED_TRACE(::testing::Message() << (withCells ? "cells " : "text ") << place.What);
      auto from = MakeGrid(4, 4);
      from->SetCells(1, 1, "p");
      from->SetCells(2, 1, "q");
      from->SetCells(1, 2, "r");
      from->SetCells(2, 2, "s");
      from->Navigation()->AllowFmtClipboard = withCells;
      from->SetSelection(TGridRect{1, 1, 2, 2});
      from->CopySelectionToClipboard();

      auto grid = BlockGrid();
      TRivGridUndoRedo undo(nullptr);
      grid->SetUndoRedo(&undo);
      grid->Navigation()->AllowFmtClipboard = withCells;
      grid->SetCells(0, 7, "edited");
      undo.RegisterChange(0, 7, "0:7", "edited");
      const String before = Picture(*grid);
      grid->SetSelection(TGridRect{place.At.X, place.At.Y, place.At.X, place.At.Y});
      grid->PasteSelectionFromClipboard();
      if (place.PasteKept) {
        EXPECT_EQ(grid->Cells(place.At.X + 1, place.At.Y + 1), "s");
        grid->SetUndoRedo(nullptr);
        continue;
      }
      EXPECT_EQ(Picture(*grid), before);
      // Nothing was registered: undo takes back the edit before the paste.
      undo.Undo();
      EXPECT_EQ(grid->Cells(0, 7), "0:7");
      EXPECT_EQ(grid->Cells(2, 2), "B");
      grid->SetUndoRedo(nullptr);
    }
}

TEST(MergedTarget, OneValueForTheWholeBlockIsKept) {
  // A block larger than the pasted rectangle takes a value that every cell of it brings alike.
  for (const char* text : {"x\r\nx\r\n", "x\ty\r\nx\ty\r\n"}) {
    auto grid = BlockGrid();
    grid->SplitCells(2, 2);
    grid->MergeCells(2, 2, 3, 3);
    Clipboard()->SetAsText(text);
    grid->SetSelection(TGridRect{2, 2, 2, 2});
    const String before = Picture(*grid);
    grid->PasteSelectionFromClipboard();
    if (String(text) == "x\r\nx\r\n") {
      EXPECT_EQ(grid->Cells(2, 2), "x");
      EXPECT_EQ(grid->Cells(4, 4), "x");
    } else {
      EXPECT_EQ(Picture(*grid), before) << "x and y into one block";
    }
  }
}

// The smart paste continues a series or repeats a block over the selection: where that would
// put two values into a block, it leaves the selection beyond the pasted values as it was.
TEST(MergedTarget, ASmartSeriesOrRepeatThatWouldLoseValuesIsNotWritten) {
  for (const char* text : {"1\r\n3\r\n", "p\r\nq\r\n"}) {
    SCOPED_TRACE(text);
    auto grid = BlockGrid();
    grid->SplitCells(2, 2);
    grid->MergeCells(2, 4, 1, 2);  // (2, 4) - (2, 5)
    grid->SetCells(2, 4, "B");
    grid->Navigation()->AllowSmartClipboard = true;
    Clipboard()->SetAsText(text);
    grid->SetSelection(TGridRect{2, 1, 2, 6});
    grid->PasteSelectionFromClipboard();
    EXPECT_EQ(grid->Cells(2, 2), String(text).substr(String(text).find('\n') + 1, 1));
    EXPECT_EQ(grid->Cells(2, 3), "2:3") << "nothing of the series or the repeat is written";
    EXPECT_EQ(grid->Cells(2, 4), "B");
    EXPECT_EQ(grid->Cells(2, 6), "2:6");
  }
}

TEST(MergedTarget, AStreamOrAFillThatCannotKeepItsValuesRaisesAndChangesNothing) {
  auto grid = BlockGrid();
  auto from = MakeGrid(4, 4);
  from->SetCells(0, 0, "p");
  from->SetCells(1, 0, "q");
  TMemoryStream cells;
  from->SaveRectToBinStream(TRect{0, 0, 1, 0}, &cells);
  const String before = Picture(*grid);
  cells.SetPosition(0);
  EXPECT_THROW(grid->LoadAtPointFromBinStream(TPoint{2, 3}, &cells), ERivGridError);
  EXPECT_EQ(Picture(*grid), before);
  EXPECT_THROW(grid->LinearFill(false), ERivGridError);
  EXPECT_THROW(grid->RandomFill(false, 1000000), ERivGridError);
  EXPECT_EQ(Picture(*grid), before);
  grid->TextFill(false, "t");
  EXPECT_EQ(grid->Cells(3, 3), "t");
  EXPECT_TRUE(grid->IsMergedCell(3, 3));
}

// The delimited, XML, fixed-width, sheet and the grid's own text loaders write over the cells
// that stand: one value for a block goes to its base, where the block shows it; two are
// refused with the grid as it was.
TEST(MergedTarget, LoadsOverABlockKeepEveryValueOrChangeNothing) {
  struct Case {
    const char* Rows[2];  // rows 2 and 3, columns 2 to 4, as "a,b,c"
    bool Kept;
    bool TextFormatOnly;  // a delimited line writes its empty fields too
  };
  const Case cases[] = {
      {{"v,v,y", "v,v,z"}, true, false},  // one value for all of the block
      {{"p,q,y", "r,s,z"}, false, false}, // four values into the block
      {{",,y", ",x,z"}, true, true},      // only the far cell of the block: the block shows x
  };
  const char* const ways[] = {"CSV ", "text file ", "text stream ", "XML ", "fixed width ", "sheet "};
  for (const int way : {0, 1, 2, 3, 4, 5})
    for (const Case& k : cases) {
      // only the grid's text format leaves out the empty fields
      if (way != 1 && way != 2 && k.TextFormatOnly) continue;
      SCOPED_TRACE(::testing::Message() << ways[way] << k.Rows[0] << " / " << k.Rows[1]);
      auto grid = BlockGrid();
      grid->SetDelimiter(',');
      // The file holds rows 0 to 4 and columns 0 to 4: the cells outside the block as they are.
      std::vector<std::vector<String>> cells(5, std::vector<String>(5));
      for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) cells[r][c] = grid->Cells(c, r);
      for (int r = 2; r < 4; ++r) {
        String row = k.Rows[r - 2];
        for (int c = 2; c < 5; ++c) {
          const size_t comma = row.find(',');
          cells[r][c] = row.substr(0, comma);
          row = comma == String::npos ? String() : row.substr(comma + 1);
        }
      }
      const String before = Picture(*grid);
      const String path = TempPath(way == 0 ? ".csv" : way == 3 ? ".xml" : ".txt");
      String file;
      TMemoryStream stream;
      auto wide = [&stream](const String& Line) {
        for (const char ch : Line + "\r\n") {
          const char16_t u = static_cast<unsigned char>(ch);
          stream.WriteBuffer(&u, 2);
        }
      };
      if (way == 0) {
        for (int r = 0; r < 5; ++r) {
          for (int c = 0; c < 5; ++c) file += (c > 0 ? "," : "") + cells[r][c];
          file += "\r\n";
        }
      } else if (way == 3) {  // one record a row, its fields as attributes (empty ones count)
        file = "<rows>";
        for (int r = 0; r < 5; ++r) {
          file += "<row";
          for (int c = 0; c < 5; ++c) file += " f" + IntToStr(c) + "=\"" + cells[r][c] + "\"";
          file += "/>";
        }
        file += "</rows>";
      } else if (way == 4) {  // five characters a field
        for (int r = 0; r < 5; ++r) {
          for (int c = 0; c < 5; ++c) file += cells[r][c] + String(5 - cells[r][c].size(), ' ');
          file += "\r\n";
        }
      } else {
        file = "6,8\r\n";
        wide("6,8");
        for (int r = 0; r < 5; ++r)
          for (int c = 0; c < 5; ++c)
            if (!cells[r][c].empty()) {
              file += IntToStr(c) + "," + IntToStr(r) + "," + cells[r][c] + "\r\n";
              wide(IntToStr(c) + "," + IntToStr(r) + "," + cells[r][c]);
            }
      }
      WriteBytes(path, file);
      stream.SetPosition(0);
      TIntList positions(0, 0);
      for (int i = 0; i < 6; ++i) positions.Add(1 + 5 * i);
      TRivErodovOzar::TSpreadsheetServer server;
      server.SheetNames = [](const String&) { return std::vector<String>{"Sheet1"}; };
      server.ReadSheet = [&cells](const String&, const String&) { return cells; };
      server.WriteSheet = [](const String&, const String&, const std::vector<std::vector<String>>&) {};
      TRivErodovOzar::SetSpreadsheetServer(server);
      auto load = [&] {
        if (way == 0) grid->LoadFromCSV(path, 0);
        else if (way == 1) grid->LoadFromFile(path);
        else if (way == 2) grid->LoadFromStream(&stream);
        else if (way == 3) grid->LoadFromXML(path);
        else if (way == 4) grid->LoadFromFixed(path, &positions, true, -1);
        else grid->LoadFromXLS("book.xls");
      };
      if (!k.Kept) {
        EXPECT_THROW(load(), ERivGridError);
        EXPECT_EQ(Picture(*grid), before);
      } else {
        load();
        EXPECT_TRUE(grid->IsMergedCell(2, 2) && grid->IsBaseCell(2, 2));
        const String& shown = cells[2][2].empty() ? (cells[3][3].empty() ? String("B") : cells[3][3]) : cells[2][2];
        EXPECT_EQ(grid->Cells(3, 3), shown);
        EXPECT_EQ(grid->Cells(4, 2), cells[2][4]);
        EXPECT_EQ(grid->Cells(4, 3), cells[3][4]);
      }
      TRivErodovOzar::SetSpreadsheetServer({});
      std::remove(path.c_str());
    }
}

// A block whose base row is hidden keeps its text there: a loader writing the block's one value
// onto its shown cells writes the hidden base, where the block reads it from, shown or not.
TEST(MergedTarget, ALoadOntoABlockWhoseBaseRowIsHiddenWritesTheHiddenBase) {
  for (const int way : {0, 1, 3}) {
    SCOPED_TRACE(way == 0 ? "CSV" : way == 1 ? "text file" : "XML");
    auto grid = BlockGrid();
    grid->SetDelimiter(',');
    grid->HideRow(2);  // display row 2 is now real row 3, standing in for the block's base
    const String path = TempPath(way == 0 ? ".csv" : way == 3 ? ".xml" : ".txt");
    String file = way == 3 ? "<rows>" : way == 1 ? IntToStr(grid->ColCount()) + "," + IntToStr(grid->RowCount()) + "\r\n" : "";
    for (int r = 0; r < grid->RowCount(); ++r) {
      if (way == 3) file += "<row";
      for (int c = 0; c < grid->ColCount(); ++c) {
        const String text = r == 2 && (c == 2 || c == 3) ? String("NEW") : grid->Cells(c, r);
        if (way == 0) file += (c > 0 ? "," : "") + text;
        else if (way == 1) file += IntToStr(c) + "," + IntToStr(r) + "," + text + "\r\n";
        else file += " f" + IntToStr(c) + "=\"" + text + "\"";
      }
      file += way == 0 ? "\r\n" : way == 3 ? "/>" : "";
    }
    if (way == 3) file += "</rows>";
    WriteBytes(path, file);
    if (way == 0) grid->LoadFromCSV(path, 0);
    else if (way == 1) grid->LoadFromFile(path);
    else grid->LoadFromXML(path);
    EXPECT_EQ(grid->Cells(2, 2), "NEW");
    EXPECT_EQ(grid->Cells(3, 2), "NEW");
    grid->UnHideRow(2);
    EXPECT_TRUE(grid->IsMergedCell(2, 2) && grid->IsBaseCell(2, 2));
    // A load of the whole grid takes the hidden row with the grid it replaces: the block
    // stands over the row read in its place and shows the value read.
    EXPECT_EQ(grid->NumHiddenRows(), 0);
    for (const auto& [c, r] : {std::pair{2, 2}, {3, 2}}) EXPECT_EQ(grid->Cells(c, r), "NEW") << c << "," << r;
    EXPECT_EQ(grid->Cells(2, 3), "2:4");
    EXPECT_TRUE(grid->CheckGridRules().empty());
    std::remove(path.c_str());
  }
}

// A cell with looks read onto a covered cell writes the block's base and leaves the block whole.
TEST(MergedTarget, AStreamCellLandingInABlockWritesItsBase) {
  auto grid = BlockGrid();
  auto from = MakeGrid(4, 4);
  from->SetCells(0, 0, "p");
  from->SetCellBackColor(0, 0, clRed);
  from->SetCells(1, 0, "q");
  TMemoryStream cells;
  from->SaveRectToBinStream(TRect{0, 0, 1, 0}, &cells);
  cells.SetPosition(0);
  grid->LoadAtPointFromBinStream(TPoint{3, 3}, &cells);
  EXPECT_EQ(grid->Cells(2, 2), "p");
  EXPECT_EQ(grid->Cells(4, 3), "q");
  EXPECT_TRUE(grid->IsMergedCell(2, 2) && grid->IsBaseCell(2, 2));
  EXPECT_TRUE(grid->IsMergedNonBaseCell(3, 3));
  EXPECT_EQ(grid->BaseCell(3, 3), (TPoint{2, 2}));
}

// Cells dragged or copied from part of a merged block without its base carry that part as a
// block: it lands whole inside the place of the drop, and the cells around it keep their values.
TEST(MergedTarget, PartOfABlockLandsAsABlockInsideThePlaceOfTheDrop) {
  struct Case {
    const char* Name;
    TRect Part;       // of BlockGrid, whose block covers (2, 2) to (3, 3)
    TRect BlockThere;  // where the part of the block lands, dropped at (1, 4)
  };
  for (const Case& k : {Case{"its lower right cell only", TRect{3, 3, 4, 4}, TRect{1, 4, 1, 4}},
                        Case{"its right column", TRect{3, 2, 4, 3}, TRect{1, 4, 1, 5}},
                        Case{"its lower row", TRect{2, 3, 3, 4}, TRect{1, 4, 2, 4}}}) {
    SCOPED_TRACE(k.Name);
    auto source = BlockGrid();
    TMemoryStream cells;
    source->SaveRectToBinStream(k.Part, &cells);
    auto grid = MakeGrid(6, 8);
    grid->SetBounds(0, 0, 600, 400);
    grid->DragDropSettings()->SetOleDropTarget(true);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 6; ++c) grid->SetCells(c, r, "t" + IntToStr(c) + ":" + IntToStr(r));
    grid->OleDropTargetObject()->DropStream(At(*grid, 1, 4), &cells);
    for (const String& broken : grid->CheckGridRules()) ADD_FAILURE() << broken << "\n" << Picture(*grid);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 6; ++c) {
        const bool landed = c >= 1 && c <= 2 && r >= 4 && r <= 5;
        const bool block = c >= k.BlockThere.Left && c <= k.BlockThere.Right && r >= k.BlockThere.Top && r <= k.BlockThere.Bottom;
        if (!landed) {
          EXPECT_EQ(grid->Cells(c, r), "t" + IntToStr(c) + ":" + IntToStr(r)) << c << "," << r;
        }
        if (block) {
          EXPECT_EQ(grid->Cells(c, r), "B") << c << "," << r;
        }
        const bool merged = block && k.BlockThere.Right + k.BlockThere.Bottom > k.BlockThere.Left + k.BlockThere.Top;
        EXPECT_EQ(grid->IsMergedCell(c, r), merged) << c << "," << r;
      }
  }
}

// A step recorded before its cells became one block would put its values into the block: it
// is not applied, and the level stays.
TEST(MergedTarget, UndoAndRedoThatWouldLoseValuesUnderABlockAreRefused) {
  auto grid = MakeGrid(6, 8);
  grid->SetOptions(grid->Options() + goEditing);
  for (int r = 2; r < 4; ++r)
    for (int c = 2; c < 4; ++c) grid->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
  TRivGridUndoRedo undo(nullptr);
  grid->SetUndoRedo(&undo);
  Clipboard()->SetAsText("p\tq\r\nr\ts\r\n");
  grid->SetSelection(TGridRect{2, 2, 2, 2});
  grid->PasteSelectionFromClipboard();
  grid->MergeCells(2, 2, 2, 2);
  grid->SetCells(2, 2, "B");
  const int level = undo.Level();
  undo.Undo();
  EXPECT_EQ(undo.Level(), level);
  EXPECT_EQ(grid->Cells(2, 2), "B");
  grid->SplitCells(2, 2);
  undo.Undo();
  EXPECT_EQ(grid->Cells(3, 3), "3:3");
  grid->MergeCells(2, 2, 2, 2);
  const String before = Picture(*grid);
  undo.Redo();
  EXPECT_EQ(Picture(*grid), before);
  EXPECT_TRUE(undo.CanRedo());
  grid->SetUndoRedo(nullptr);
}

// A move within one grid whose drop gave a block its value keeps that value where the block's
// base lies among the dragged cells. As cells too: the dragged cells cut out of the block do
// not bring its merge along, so the drop lands as plain cells alike.
TEST(MergedTarget, AMoveKeepsTheValueABlockTookFromTheDrop) {
  for (const bool withCells : {false, true}) {
    SCOPED_TRACE(withCells);
    auto grid = BlockGrid();
    grid->SetOptions(grid->Options() - goEditing);
    grid->DragDropSettings()->OleDropSource = true;
    grid->Navigation()->AllowFmtClipboard = withCells;
    grid->SetSelection(TGridRect{2, 2, 3, 2});
    const int effect = DragMove(*grid, *grid, TPoint{3, 2});
    ASSERT_EQ(effect, static_cast<int>(DROPEFFECT_MOVE));
    EXPECT_EQ(grid->Cells(2, 2), "B") << Picture(*grid);
    EXPECT_EQ(grid->Cells(4, 2), "B");
  }
}

}  // namespace

namespace {

// A block reaching past the normal cells (into the header column or row, or the right fixed
// column) is not emptied by the replace: it stands, one cell, and the fields its cells take from
// the file must be one value, or the drop is refused with the grid as it was.
TEST(MergedTarget, ADroppedFileKeepsEveryValueOfABlockReachingPastTheNormalCells) {
  struct Case {
    const char* Name;
    int Col, Row, SpanX, SpanY;
    const char* Two;  // fields the block's cells take: two values
    const char* One;  // the same with one value; the block shows it
  };
  const Case cases[] = {
      {"header column", 0, 2, 2, 1, "a,b,c,d,e,f\r\ng,h,i,j,k,l\r\nm,n,o,p,q,r\r\n", "a,b,c,d,e,f\r\ng,h,i,j,k,l\r\nn,n,o,p,q,r\r\n"},
      {"header row", 2, 0, 1, 2, "a,b,c,d,e,f\r\ng,h,i,j,k,l\r\n", "a,b,i,d,e,f\r\ng,h,i,j,k,l\r\n"},
      {"right fixed column", 4, 1, 2, 1, "a,b,c,d,e,f\r\ng,h,i,j,k,l\r\n", "a,b,c,d,e,f\r\ng,h,i,j,l,l\r\n"},
  };
  for (const Case& k : cases) {
    for (const bool one : {false, true}) {
      SCOPED_TRACE(std::string(k.Name) + (one ? ", one value" : ", two values"));
      auto grid = BlockGrid();
      grid->SplitCells(2, 2);
      grid->SetFixedRightCols(1);
      grid->MergeCells(k.Col, k.Row, k.SpanX, k.SpanY);
      grid->SetCells(k.Col, k.Row, "B");
      const String before = Picture(*grid);
      const String path = TempPath(".csv");
      WriteBytes(path, one ? k.One : k.Two);
      TStringList files;
      files.Add(path);
      if (one) {
        grid->OleDropTargetObject()->DropFiles(At(*grid, 1, 1), &files);
        EXPECT_TRUE(grid->IsMergedCell(k.Col + k.SpanX - 1, k.Row + k.SpanY - 1));
        EXPECT_EQ(grid->Cells(k.Col, k.Row), grid->Cells(k.Col + k.SpanX - 1, k.Row + k.SpanY - 1));
        EXPECT_NE(grid->Cells(k.Col, k.Row), "B");
      } else {
        EXPECT_THROW(grid->OleDropTargetObject()->DropFiles(At(*grid, 1, 1), &files), ERivGridError);
        EXPECT_EQ(Picture(*grid), before);
      }
      EXPECT_TRUE(grid->CheckGridRules().empty());
      std::remove(path.c_str());
    }
  }
}

// A dropped file replaces the table: the normal cells go with their blocks before the fields
// arrive, so a block among them refuses nothing.
TEST(MergedTarget, ADroppedFileReplacesATableWithMergedBlocks) {
  const std::vector<std::vector<String>> table{{"a", "b", "c", "d"}, {"e", "f", "g", "h"}, {"i", "j", "k", "l"}, {"m", "n", "o", "p"}};
  TRivErodovOzar::TSpreadsheetServer server;
  server.SheetNames = [](const String&) { return std::vector<String>{"Sheet1"}; };
  server.ReadSheet = [&table](const String&, const String&) { return table; };
  server.WriteSheet = [](const String&, const String&, const std::vector<std::vector<String>>&) {};
  TRivErodovOzar::SetSpreadsheetServer(server);
  for (const char* suffix : {".csv", ".xls"}) {
    SCOPED_TRACE(suffix);
    auto grid = BlockGrid();
    const String path = TempPath(suffix);
    WriteBytes(path, "a,b,c,d\r\ne,f,g,h\r\ni,j,k,l\r\nm,n,o,p\r\n");
    TStringList one;
    one.Add(path);
    grid->OleDropTargetObject()->DropFiles(At(*grid, 1, 1), &one);
    EXPECT_EQ(grid->Cells(2, 2), "k");
    EXPECT_EQ(grid->Cells(3, 3), "p");
    EXPECT_FALSE(grid->IsMergedCell(3, 3));
    std::remove(path.c_str());
  }
  TRivErodovOzar::SetSpreadsheetServer({});
}

// A paste that inserts a row for each line puts it in at the row the line reaches; a row put in
// between the rows of a block belongs to the block: two values there are refused before any row
// goes in, one value is the block's.
TEST(MergedTarget, APasteInsertingRowsInsideABlockKeepsEveryValueOrChangesNothing) {
  struct Case {
    TPoint At;
    const char* Text;
    const char* Block;  // what the block shows afterwards; nullptr: refused
  };
  const Case cases[] = {
      {{1, 3}, "a\tb\tc\td\r\n", nullptr},  // b and c into the block's second row
      {{1, 3}, "a\tc\tc\td\r\n", "c"},      // one value for the block
      {{2, 2}, "\r\nx\ty\r\n", nullptr},    // below an empty line on the block's top row
      {{2, 2}, "x\ty\r\n", "B"},             // a row put in above the block
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Text);
    auto grid = BlockGrid();
    grid->Navigation()->ClipboardPasteAction = paInsert;
    Clipboard()->SetAsText(k.Text);
    grid->SetSelection(TGridRect{k.At.X, k.At.Y, k.At.X, k.At.Y});
    const String before = Picture(*grid);
    grid->PasteSelectionFromClipboard();
    if (k.Block == nullptr) {
      EXPECT_EQ(Picture(*grid), before);
      continue;
    }
    EXPECT_EQ(grid->RowCount(), 9);
    EXPECT_EQ(grid->Cells(3, 4), k.Block);
  }
}

// A dropped text inserts rows for its lines; lines beyond them (after empty lines, which insert
// none) land on the rows that stand. Where those would lose values under a block, the drop is
// refused before a row goes in.
TEST(MergedTarget, ADropWithInsertedRowsThatWouldLoseValuesInsertsNothing) {
  struct Case {
    const char* Text;
    bool Kept;
    TPoint At = {2, 1};
  };
  const Case cases[] = {
      {"p\r\n\r\n\r\nq\tr\r\n", false},  // q and r onto the block's top row
      {"p\r\n\r\n\r\nq\tq\r\n", true},   // one value for the block
      {"p\tq\r\nr\ts\r\n", true},          // every line in a new row
      // rows put in between the block's rows belong to it: q and r into the block
      {"o\tq\tr\r\n", false, {1, 3}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Text);
    auto grid = BlockGrid();
    grid->DragDropSettings()->OleInsertRows = true;
    const String before = Picture(*grid);
    grid->OleDropTargetObject()->DropText(At(*grid, k.At.X, k.At.Y), k.Text);
    if (!k.Kept) {
      EXPECT_EQ(Picture(*grid), before);
      continue;
    }
    EXPECT_EQ(grid->RowCount(), 10);
    EXPECT_EQ(grid->Cells(2, 1), "p");
  }
}

}  // namespace

namespace {

// The 2 x 2 block at (3, 3) - (4, 4) with its second row or column hidden: by hand, by a filter,
// under a contracted node. Show brings every row and column back.
struct TBlockHiding {
  const char* Name;
  std::function<void(TRivErodovOzar&)> Hide, Show;
};
const auto kShowAll = [](TRivErodovOzar& G) {
  G.SetFilterActive(false);
  G.ExpandAll();
  G.UnHideRowsAll();
  G.UnHideColumnsAll();
};
const TBlockHiding kBlockHidings[] = {
    {"all shown", [](TRivErodovOzar&) {}, kShowAll},
    {"row hidden by hand", [](TRivErodovOzar& G) { G.HideRow(4); }, kShowAll},
    {"row hidden by a filter",
     [](TRivErodovOzar& G) {
       G.SetCells(6, 4, "h");
       TFilterData* f = G.Filter()->Add();
       f->Column = 6;
       f->Condition = "!h";
       G.SetFilterActive(true);
     },
     kShowAll},
    {"row under a contracted node",
     [](TRivErodovOzar& G) {
       G.AddNode(3, 2);
       G.ContractNode(3);
     },
     kShowAll},
    {"column hidden", [](TRivErodovOzar& G) { G.HideColumn(4); }, kShowAll},
    {"base row hidden", [](TRivErodovOzar& G) { G.HideRow(3); }, kShowAll},
    {"base column hidden", [](TRivErodovOzar& G) { G.HideColumn(3); }, kShowAll},
};

std::unique_ptr<TRivErodovOzar> HiddenBlockGrid(const TBlockHiding& Hiding) {
  auto grid = MakeGrid(7, 9);
  grid->SetBounds(0, 0, 700, 400);
  grid->SetOptions(grid->Options() + goEditing + goRangeSelect);
  grid->DragDropSettings()->SetOleDropTarget(true);
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 7; ++c) grid->SetCells(c, r, IntToStr(c) + ":" + IntToStr(r));
  grid->MergeCells(3, 3, 2, 2);
  grid->SetCells(3, 3, "B");
  Hiding.Hide(*grid);
  return grid;
}

// A rectangle of values "v<i><j>" (Cols x Rows) written at a shown cell.
struct TRectWriter {
  const char* Name;
  std::function<void(TRivErodovOzar&, int Cols, int Rows, TPoint At)> Write;
};
std::unique_ptr<TRivErodovOzar> ValueSource(int Cols, int Rows) {
  auto from = MakeGrid(Cols + 1, Rows + 1);
  from->SetBounds(0, 0, 400, 300);
  from->SetOptions(from->Options() + goRangeSelect);
  from->DragDropSettings()->OleDropSource = true;
  for (int j = 0; j < Rows; ++j)
    for (int i = 0; i < Cols; ++i) from->SetCells(i + 1, j + 1, "v" + IntToStr(i) + IntToStr(j));
  from->SetSelection(TGridRect{1, 1, Cols, Rows});
  return from;
}
const TRectWriter kRectWriters[] = {
    {"paste",
     [](TRivErodovOzar& G, int Cols, int Rows, TPoint At) {
       ValueSource(Cols, Rows)->CopySelectionToClipboard();
       G.SetSelection(TGridRect{At.X, At.Y, At.X, At.Y});
       G.PasteSelectionFromClipboard();
     }},
    {"drop", [](TRivErodovOzar& G, int Cols, int Rows, TPoint At) { DragMove(*ValueSource(Cols, Rows), G, At); }},
    {"binary read at a point",
     [](TRivErodovOzar& G, int Cols, int Rows, TPoint At) {
       TMemoryStream cells;
       ValueSource(Cols, Rows)->SaveRectToBinStream(TRect{1, 1, Cols, Rows}, &cells);
       cells.SetPosition(0);
       try {
         G.LoadAtPointFromBinStream(At, &cells);
       } catch (const ERivGridError&) {
       }
     }},
};

}  // namespace

// Every writer of a rectangle at a shown cell weighs the real cells its values land on: a shown
// position stands for the real row and column under it, past the hidden ones, and the block is
// one cell whatever of it shows. Two values meeting in the block refuse the write whole; one
// becomes the block's value; the grid keeps its rules.
TEST(MergedTarget, ARectangleWrittenNextToABlockWithAHiddenRowOrColumnKeepsEveryValue) {
  const TPoint sizes[] = {{3, 2}, {2, 3}};
  for (const TRectWriter& w : kRectWriters)
    for (const TBlockHiding& h : kBlockHidings)
      for (const TPoint size : sizes)
        for (int y = 1; y <= 3; ++y)
          for (int x = 1; x <= 3; ++x) {
            SCOPED_TRACE(::testing::Message() << w.Name << ", " << h.Name << ", " << size.X << " x " << size.Y
                                              << " at " << x << "," << y);
            auto grid = HiddenBlockGrid(h);
            // Where each value lands, by real index, and the values the block meets.
            std::map<std::pair<int, int>, String> landing;
            std::set<String> intoBlock;
            for (int j = 0; j < size.Y; ++j)
              for (int i = 0; i < size.X; ++i) {
                const int c = grid->RealColIndex(x + i), r = grid->RealRowIndex(y + j);
                const String v = "v" + IntToStr(i) + IntToStr(j);
                if (c >= 3 && c <= 4 && r >= 3 && r <= 4)
                  intoBlock.insert(v);
                else
                  landing[{c, r}] = v;
              }
            const bool refused = intoBlock.size() > 1;
            w.Write(*grid, size.X, size.Y, TPoint{x, y});
            EXPECT_EQ(grid->CheckGridRules(), std::vector<String>());
            h.Show(*grid);
            EXPECT_EQ(grid->CheckGridRules(), std::vector<String>());
            EXPECT_EQ(grid->Cells(3, 3), intoBlock.size() == 1 ? *intoBlock.begin() : String("B"));
            EXPECT_EQ(grid->Cells(4, 4), grid->Cells(3, 3)) << "the block stands whole";
            for (const auto& [cell, v] : landing)
              EXPECT_EQ(grid->Cells(cell.first, cell.second),
                        refused ? IntToStr(cell.first) + ":" + IntToStr(cell.second) : v)
                  << cell.first << "," << cell.second;
          }
}
